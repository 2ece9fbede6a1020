#pragma once
// The messages between the logger and the keying program: calls, property gets and puts,
// their replies and the keying object's events, each a length-prefixed frame on a local socket.
// Serial ports that the logger owns are lent to the keying program as file descriptors on a
// second, datagram socket.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class QLocalSocket;

namespace KeyingProtocol {

enum class Kind : quint8 { Call = 1, Get = 2, Put = 3, Reply = 4, Event = 5 };

struct Message {
    Kind kind = Kind::Call;
    quint32 id = 0;       // non-zero when a reply is awaited
    QString object;       // "CWInt", "Winkey" or "Host"
    QString member;       // member or event name; the error text in a failed reply
    QVariantList args;    // arguments; a reply's result is args[0]
    bool failed = false;  // a reply whose call threw
};

QByteArray Encode(const Message& m);
// Takes one whole frame off the front of buffer, if there is one.
std::optional<Message> TakeFrame(QByteArray& buffer);

// Sends a file descriptor (with one byte of payload) on a datagram socket; returns success.
bool SendFd(int channel, int fd);
// Receives one file descriptor sent with SendFd; -1 when none is waiting.
int ReceiveFd(int channel);

}  // namespace KeyingProtocol
