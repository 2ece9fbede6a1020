/*
 * Accepts loopback connections one after another on a background thread and takes a single XML-RPC
 * request from each. The request is parsed and stored under a mutex, then handed to the current
 * reply function, whose bytes go back as they are before the socket closes. The test thread reads
 * the stored calls and swaps the reply through the same mutex. The static builders at the end make
 * complete HTTP answers for a reply function to return.
 */
#include "fldigi_fake_server.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FldigiTest {

namespace {

// The request's method and parameters; the parameters are read by the client's own response
// reader, wrapped as an answer.
RecordedCall FldigiFakeParseCall(const QByteArray& body) {
    RecordedCall call;
    static const QRegularExpression name(QStringLiteral("<methodName>([^<]*)</methodName>"));
    const QString text = QString::fromUtf8(body);
    call.method = name.match(text).captured(1);
    // A request without a params element keeps an empty list. The 9 below is the length of the
    // closing tag, so with from 50 and to 120 the slice is 79 bytes and includes it.
    const qsizetype from = body.indexOf("<params>");
    const qsizetype to = body.indexOf("</params>");
    if (from >= 0 && to > from) {
        const QByteArray wrapped = "<methodResponse>" + body.mid(from, to + 9 - from) + "</methodResponse>";
        call.params = FldigiXmlRpc::DecodeResponse(wrapped).params;
    }
    return call;
}

}  // namespace

FakeServer::FakeServer(Reply reply) : m_reply(std::move(reply)) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
    addr.sin_port = 0;
    ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listenFd, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // The thread starts last because Run() uses the listening socket as soon as it begins.
    m_thread = std::thread([this] { Run(); });
}

FakeServer::~FakeServer() {
    // Joining comes before the closes, since Run() uses both the listening socket and the held
    // list without a lock.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_heldFds) ::close(fd);
    if (m_listenFd >= 0) ::close(m_listenFd);
}

void FakeServer::SetReply(Reply reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = std::move(reply);
}

std::vector<RecordedCall> FakeServer::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

QStringList FakeServer::Methods() const {
    QStringList out;
    for (const auto& c : Calls()) out << c.method;
    return out;
}

int FakeServer::Count(const QString& method) const { return int(Methods().count(method)); }

void FakeServer::ClearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

void FakeServer::Run() {
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The short timeout brings the loop back to check m_stop even when no client connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        QByteArray data;
        qsizetype need = -1;
        qsizetype headerEnd = -1;
        while (!m_stop) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, n);
            if (headerEnd < 0) {
                headerEnd = data.indexOf("\r\n\r\n");
                if (headerEnd >= 0) {
                    static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
                    // With no length header the capture is empty and converts to 0, so the request
                    // counts as complete once its headers are in.
                    need = length.match(QString::fromLatin1(data.left(headerEnd))).captured(1).toLongLong();
                }
            }
            // The 4 is the blank line's "\r\n\r\n". With headerEnd 120 and need 200, reading ends
            // at 324 bytes.
            if (headerEnd >= 0 && data.size() - headerEnd - 4 >= need) break;
        }
        if (headerEnd < 0) {
            ::close(fd);
            continue;
        }
        const RecordedCall call = FldigiFakeParseCall(data.mid(headerEnd + 4));
        Reply reply;
        {
            // The call is stored before the answer goes out, so a client that has its answer finds
            // the call in Calls(). The reply is copied and run after the lock is released, so it
            // may itself call SetReply() or Calls() without deadlock.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(call);
            reply = m_reply;
        }
        const QByteArray answer = reply ? reply(call) : QByteArray();
        if (answer.isEmpty()) {
            m_heldFds.push_back(fd);  // silence: the client must give up by itself
            continue;
        }
        qsizetype sent = 0;
        // One write may take only part of the answer, so the loop goes on from what was sent.
        while (sent < answer.size()) {
            const ssize_t n = ::write(fd, answer.constData() + sent, size_t(answer.size() - sent));
            if (n <= 0) break;
            sent += n;
        }
        ::close(fd);
    }
}

QByteArray FakeServer::Http(const QByteArray& body, int status) {
    // The length counts bytes, not characters, so UTF-8 text beyond ASCII is measured correctly.
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error") +
           "\r\nServer: fake\r\nContent-Type: text/xml\r\nContent-length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

QByteArray FakeServer::Params(const QByteArray& valuesXml) {
    return Http("<?xml version=\"1.0\"?>\r\n<methodResponse><params>" + valuesXml + "</params></methodResponse>\r\n");
}

QByteArray FakeServer::Answer(const FldigiXmlRpc::Value& v) {
    // The client's own writer makes the value; the call wrapper around it is cut away.
    const QByteArray call = FldigiXmlRpc::EncodeCall(QStringLiteral("x"), {v});
    const qsizetype from = call.indexOf("<param>");
    // Searching for the last closing tag and adding its 8 characters keeps the whole element.
    const qsizetype to = call.lastIndexOf("</param>") + 8;
    return Params(call.mid(from, to - from));
}

QByteArray FakeServer::Untyped(const QString& text) {
    // Escaping keeps characters such as < and & from breaking the XML.
    return Params("<param>\n\t<value>" + text.toHtmlEscaped().toUtf8() + "</value>\n</param>");
}

QByteArray FakeServer::Fault(int code, const QString& text) {
    // The fault travels with HTTP status 200; only the body marks the error.
    return Http("<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
                "<member><name>faultCode</name><value><i4>" +
                QByteArray::number(code) +
                "</i4></value></member>"
                "<member><name>faultString</name><value>" +
                text.toHtmlEscaped().toUtf8() + "</value></member></struct></value></fault></methodResponse>");
}

}  // namespace FldigiTest
