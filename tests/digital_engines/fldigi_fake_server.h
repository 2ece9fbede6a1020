#pragma once
// A stand-in for fldigi's XML-RPC server on loopback, in a thread of its own so that the client
// under test can block on its socket. Each call is recorded; a reply function gives the HTTP
// answer, or nothing to stay silent (the connection is held open until the server goes).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "digital/engines/fldigi_xmlrpc.h"

namespace FldigiTest {

struct RecordedCall {
    QString method;
    QList<FldigiXmlRpc::Value> params;
};

class FakeServer {
public:
    using Reply = std::function<QByteArray(const RecordedCall& call)>;

    explicit FakeServer(Reply reply = {});
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    quint16 Port() const { return m_port; }
    void SetReply(Reply reply);
    std::vector<RecordedCall> Calls() const;
    QStringList Methods() const;
    int Count(const QString& method) const;
    void ClearCalls();

    // HTTP answers.
    static QByteArray Http(const QByteArray& body, int status = 200);
    static QByteArray Params(const QByteArray& valuesXml);  // methodResponse with these <param> values
    static QByteArray Answer(const FldigiXmlRpc::Value& v);  // one typed value
    static QByteArray Untyped(const QString& text);          // <value>text</value>, as fldigi 4.1.23
    static QByteArray Fault(int code, const QString& text);

private:
    void Run();

    int m_listenFd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    Reply m_reply;
    std::vector<RecordedCall> m_calls;
    std::vector<int> m_heldFds;
    std::thread m_thread;
};

}  // namespace FldigiTest
