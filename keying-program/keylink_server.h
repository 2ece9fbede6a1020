#pragma once
// The keying program's end of the link: it listens on a local socket for the logger, carries
// out calls, gets and puts on the keying and keyer objects, and sends their events back.
// Ports the logger lends arrive as descriptors on a datagram socket inherited at start.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>

#include "radio/cw/keying_protocol.h"

class QLocalServer;
class QLocalSocket;

namespace Keylink {

class CWInt;
class KeylinkMain;

class KeylinkServer : public QObject {
    Q_OBJECT
public:
    KeylinkServer(CWInt& cw, KeylinkMain& main, int fdChannel, QObject* parent = nullptr);
    ~KeylinkServer() override;
    bool Listen(const QString& name);

signals:
    // The logger went away: the program ends.
    void Disconnected();

private:
    using Handler = std::function<QVariant(const QVariantList&)>;
    void Register();
    void OnReadyRead();
    void Handle(const KeyingProtocol::Message& m);
    void SendEvent(const QString& name, const QVariantList& args = {});

    CWInt& m_cw;
    KeylinkMain& m_main;
    int m_fdChannel;
    QLocalServer* m_server;
    QLocalSocket* m_socket = nullptr;
    QByteArray m_buffer;
    QHash<QString, Handler> m_handlers;  // "Object.Kind.member"
};

}  // namespace Keylink
