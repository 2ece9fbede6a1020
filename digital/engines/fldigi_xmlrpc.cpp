/*
 * Talks XML-RPC to an fldigi on this machine. EncodeCall and DecodeResponse turn values into XML
 * and back, and the HTTP helpers wrap the request and decide when an answer is whole. Submit
 * carries one call while the caller waits, PendingCall does the same from the event loop and
 * reports through Done. Submit serves clsFldigiXMLRPC, whose calls pass through Exchange, which
 * stops asking a silent fldigi, and mostly through Call, which checks the answer and sets
 * m_lastCallOk. Failed requests give empty, zero or false, so that flag tells a failure from a
 * real value. Receive text also depends on the version and transmit state asked for earlier.
 */
#include "digital/engines/fldigi_xmlrpc.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <limits>

#include "platform/msg_box.h"

namespace FldigiXmlRpc {

// The factories fill only the field that belongs to their type; the others keep their defaults.
// Readers must look at type before they trust a field.
Value Value::Int(qint64 v) {
    Value x;
    x.type = Type::Int;
    x.intValue = v;
    return x;
}
Value Value::Boolean(bool v) {
    Value x;
    x.type = Type::Boolean;
    // A boolean shares intValue with the integers, as exactly 0 or 1, so callers test intValue !=
    // 0 for both.
    x.intValue = v ? 1 : 0;
    return x;
}
Value Value::String(const QString& v) {
    Value x;
    x.type = Type::String;
    x.text = v;
    return x;
}
Value Value::Double(double v) {
    Value x;
    x.type = Type::Double;
    x.doubleValue = v;
    return x;
}
Value Value::Base64(const QByteArray& v) {
    Value x;
    x.type = Type::Base64;
    x.bytes = v;
    return x;
}
// Linear search by exact name; with duplicate names the first one wins. A missing name gives a
// default Value, which lets DecodeResponse read a fault that lacks its code or text without a
// separate check.
Value Value::Member(const QString& name) const {
    for (const auto& m : members)
        if (m.first == name) return m.second;
    return {};
}

namespace {

// Writes one <value> and calls itself for array items and struct members, so nesting is as deep as
// the value given. Each writeStartElement needs its own writeEndElement here, while
// writeTextElement closes itself.
void FldigiRpcWriteValue(QXmlStreamWriter& w, const Value& v) {
    w.writeStartElement(QStringLiteral("value"));
    switch (v.type) {
        case Value::Type::Int:
            w.writeTextElement(QStringLiteral("i4"), QString::number(v.intValue));
            break;
        case Value::Type::Boolean:
            w.writeTextElement(QStringLiteral("boolean"), v.intValue ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Value::Type::String:
            // The stream writer escapes markup characters, so text with < or & may be passed in as
            // it is.
            w.writeTextElement(QStringLiteral("string"), v.text);
            break;
        case Value::Type::Double:
            // Fixed notation with six decimals, because XML-RPC has no exponent form: 14070.15
            // goes out as 14070.150000. Digits beyond the sixth decimal are rounded away.
            w.writeTextElement(QStringLiteral("double"), QString::number(v.doubleValue, 'f', 6));
            break;
        case Value::Type::Base64:
            w.writeTextElement(QStringLiteral("base64"), QString::fromLatin1(v.bytes.toBase64()));
            break;
        case Value::Type::Array:
            w.writeStartElement(QStringLiteral("array"));
            w.writeStartElement(QStringLiteral("data"));
            for (const Value& item : v.items) FldigiRpcWriteValue(w, item);
            w.writeEndElement();
            w.writeEndElement();
            break;
        case Value::Type::Struct:
            w.writeStartElement(QStringLiteral("struct"));
            for (const auto& m : v.members) {
                w.writeStartElement(QStringLiteral("member"));
                w.writeTextElement(QStringLiteral("name"), m.first);
                FldigiRpcWriteValue(w, m.second);
                w.writeEndElement();
            }
            w.writeEndElement();
            break;
        // A value without a type leaves an empty <value> element, which FldigiRpcReadValue would
        // read back as an empty string.
        case Value::Type::None:
            break;
    }
    w.writeEndElement();
}

// A reader failure with the reader's own words.
struct FldigiRpcBadXml {
    QString text;
};

// Leaves the parser from any depth by throwing; DecodeResponse catches it. The reader's own error
// text comes before the given one, since broken XML is usually the reason an expected element was
// not found.
[[noreturn]] void FldigiRpcFail(QXmlStreamReader& r, const QString& what) {
    throw FldigiRpcBadXml{r.hasError() ? r.errorString() : what};
}

// Moves to the next start element inside the current one; false at the current one's end.
bool FldigiRpcNextChild(QXmlStreamReader& r) {
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) return true;
        if (r.isEndElement()) return false;
        // Whitespace between elements is layout and is skipped, as are comments. Other text where
        // only elements belong makes the answer unparsable.
        if (r.isCharacters() && !r.isWhitespace()) FldigiRpcFail(r, QStringLiteral("unexpected text"));
    }
    // Reached when the document stops before the current element is closed, and also after a
    // syntax error, as the reader then reports atEnd too.
    FldigiRpcFail(r, QStringLiteral("unexpected end of document"));
}

// Steps into the next child and insists on its name. On return the reader stands on that start
// tag, which is where FldigiRpcReadValue and readElementText must begin.
void FldigiRpcExpect(QXmlStreamReader& r, const char* name) {
    if (!FldigiRpcNextChild(r) || r.name() != QLatin1String(name))
        FldigiRpcFail(r, QStringLiteral("expected <%1>").arg(QLatin1String(name)));
}

// Skips to the end of the current element, which must hold nothing more.
void FldigiRpcCloseElement(QXmlStreamReader& r) {
    // Used after the one child an element may have. It consumes the end tag, so each level must
    // call it exactly once or the levels above lose their place.
    if (FldigiRpcNextChild(r)) FldigiRpcFail(r, QStringLiteral("unexpected <%1>").arg(r.name()));
}

// Reads a <value> whose start tag was just read.
Value FldigiRpcReadValue(QXmlStreamReader& r) {
    // Leaves the reader on the matching </value> on each successful path, and calls itself for
    // arrays and structs. The callers rely on this position when they look for the next sibling or
    // close the parent.
    Value v;
    QString untyped;
    // A value without a type element is a string; fldigi 4.1.23 answers text that way.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isCharacters()) {
            // Text is gathered because it may come in several pieces. If a type element follows,
            // what was gathered is only layout and is dropped.
            untyped += r.text();
            continue;
        }
        // This end tag is </value> itself, so the closing step at the bottom must not run for an
        // untyped string. An empty <value> gives an empty string here.
        if (r.isEndElement()) return Value::String(untyped);
        if (r.isStartElement()) break;
    }
    const QString type = r.name().toString();
    if (type == QLatin1String("array")) {
        v.type = Value::Type::Array;
        FldigiRpcExpect(r, "data");
        // The loop ends by consuming </data>, so one closing step remains for </array> and the
        // common one below for </value>. An empty array passes through with no items.
        while (FldigiRpcNextChild(r)) {
            if (r.name() != QLatin1String("value")) FldigiRpcFail(r, QStringLiteral("expected <value> in array"));
            v.items.append(FldigiRpcReadValue(r));
        }
        FldigiRpcCloseElement(r);  // </array>
    } else if (type == QLatin1String("struct")) {
        v.type = Value::Type::Struct;
        // Here the loop itself consumes </struct>. Each member must hold its name first and then
        // its value; the other order is refused.
        while (FldigiRpcNextChild(r)) {
            if (r.name() != QLatin1String("member")) FldigiRpcFail(r, QStringLiteral("expected <member>"));
            FldigiRpcExpect(r, "name");
            const QString name = r.readElementText();
            FldigiRpcExpect(r, "value");
            v.members.append({name, FldigiRpcReadValue(r)});
            FldigiRpcCloseElement(r);  // </member>
        }
    } else {
        // Reads to the end tag of the type element and consumes it. A child element inside a plain
        // type is an error, which hasError picks up on the next line.
        const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r.hasError()) FldigiRpcFail(r, {});
        bool ok = true;
        if (type == QLatin1String("i4") || type == QLatin1String("int")) {
            v.type = Value::Type::Int;
            v.intValue = text.trimmed().toLongLong(&ok);
            // Parsed as 64 bits and then limited to the 32 bits XML-RPC allows, so 2147483648 is
            // refused instead of wrapping to a negative number. The cast in RequestRPCLong relies
            // on this.
            if (ok && (v.intValue < std::numeric_limits<qint32>::min() || v.intValue > std::numeric_limits<qint32>::max()))
                ok = false;
        } else if (type == QLatin1String("boolean")) {
            v.type = Value::Type::Boolean;
            const QString t = text.trimmed();
            // Only the digits count; a word such as "true" makes the answer unparsable.
            ok = t == QLatin1String("0") || t == QLatin1String("1");
            v.intValue = t == QLatin1String("1") ? 1 : 0;
        } else if (type == QLatin1String("string")) {
            v.type = Value::Type::String;
            v.text = text;
        } else if (type == QLatin1String("double")) {
            v.type = Value::Type::Double;
            v.doubleValue = text.trimmed().toDouble(&ok);
        } else if (type == QLatin1String("base64")) {
            v.type = Value::Type::Base64;
            // Strict decoding: a character outside the base64 alphabet refuses the whole answer,
            // where the default mode would skip it and give altered bytes. The outer whitespace is
            // trimmed first for that reason.
            auto decoded = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            ok = bool(decoded);
            v.bytes = decoded.decoded;
        } else {
            FldigiRpcFail(r, QStringLiteral("unknown value type <%1>").arg(type));
        }
        // The value is cut to 40 characters to keep the message short when a long text was
        // expected to be something else.
        if (!ok) FldigiRpcFail(r, QStringLiteral("bad %1 value '%2'").arg(type, text.left(40)));
    }
    FldigiRpcCloseElement(r);  // </value>
    return v;
}

}  // namespace

// Builds the request body as UTF-8 bytes. Each argument gets its own <param>, in the order given;
// with no arguments the empty params element is still written.
QByteArray EncodeCall(const QString& method, const QList<Value>& args) {
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("methodCall"));
    w.writeTextElement(QStringLiteral("methodName"), method);
    w.writeStartElement(QStringLiteral("params"));
    for (const Value& a : args) {
        w.writeStartElement(QStringLiteral("param"));
        FldigiRpcWriteValue(w, a);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return body;
}

// Turns an answer body into a Parsed, Fault or Unparsable outcome and throws nothing of the
// parser's to the caller. It does not set reached, since it knows nothing of the connection;
// FldigiTakeAnswer adds that.
Response DecodeResponse(const QByteArray& body) {
    Response resp;
    QXmlStreamReader r(body);
    try {
        if (!FldigiRpcNextChild(r) || r.name() != QLatin1String("methodResponse"))
            FldigiRpcFail(r, QStringLiteral("expected <methodResponse>"));
        if (!FldigiRpcNextChild(r)) FldigiRpcFail(r, QStringLiteral("empty methodResponse"));
        if (r.name() == QLatin1String("fault")) {
            FldigiRpcExpect(r, "value");
            const Value fault = FldigiRpcReadValue(r);
            FldigiRpcCloseElement(r);
            resp.outcome = Response::Outcome::Fault;
            // A fault without these members still counts as a fault, with code 0 and empty text,
            // because Member returns a default Value.
            resp.faultCode = int(fault.Member(QStringLiteral("faultCode")).intValue);
            const Value s = fault.Member(QStringLiteral("faultString"));
            resp.faultString = s.text;
        } else if (r.name() == QLatin1String("params")) {
            while (FldigiRpcNextChild(r)) {
                if (r.name() != QLatin1String("param")) FldigiRpcFail(r, QStringLiteral("expected <param>"));
                FldigiRpcExpect(r, "value");
                resp.params.append(FldigiRpcReadValue(r));
                FldigiRpcCloseElement(r);  // </param>
            }
            // Set only after the last param was read, so Parsed means the whole list was
            // understood. The list may be empty; Call is what insists on exactly one.
            resp.outcome = Response::Outcome::Parsed;
        } else {
            FldigiRpcFail(r, QStringLiteral("unexpected <%1>").arg(r.name()));
        }
    } catch (const FldigiRpcBadXml& bad) {
        // Params read before the error are thrown away, so a half-read answer cannot be taken for
        // a short one.
        resp = {};
        resp.outcome = Response::Outcome::Unparsable;
        resp.parserText = bad.text;
    }
    return resp;
}

namespace {

// The HTTP answer read so far: complete once the headers are in and the body is as long as they say
// (or the server closed the connection after a body without a length).
struct FldigiHttpAnswer {
    int status = 0;
    QByteArray body;
    bool complete = false;
    bool malformed = false;
};

// Called again with all bytes so far each time more arrive, so it keeps no state. While complete
// is false the other fields must not be used, though status may already be filled in.
FldigiHttpAnswer FldigiParseHttp(const QByteArray& data, bool closed) {
    FldigiHttpAnswer a;
    // Nothing is judged before the blank line that ends the headers, so even an answer that is not
    // HTTP shows as malformed only once that line has come.
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0) return a;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    // "HTTP/1.1 200 OK" splits into three parts, and the second is the status. Trimming removes
    // the carriage return left by splitting at the line feed.
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/")) {
        a.malformed = true;
        a.complete = true;
        return a;
    }
    a.status = statusLine[1].toInt();
    // -1 means that no length was given, which differs from a stated length of 0: that one
    // completes at once with an empty body.
    qsizetype length = -1;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Header names are compared in lower case, as HTTP does not distinguish case in them. If
        // the header is repeated, the last one counts.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") length = line.mid(colon + 1).trimmed().toLongLong();
    }
    const QByteArray body = data.mid(headerEnd + 4);
    if (length >= 0) {
        // Bytes beyond the stated length are cut off. If the server closes before the length is
        // reached, the answer stays incomplete, so a truncated body is reported as no answer and
        // is not parsed.
        if (body.size() >= length) {
            a.body = body.left(length);
            a.complete = true;
        }
    } else if (closed) {
        a.body = body;
        a.complete = true;
    }
    return a;
}

}  // namespace

namespace {

// Each call has a connection of its own, and "Connection: close" asks the server to end it after
// answering. Content-Length counts the encoded bytes, not characters, so it has to be taken from
// the finished body.
QByteArray FldigiHttpRequest(quint16 port, const QString& method, const QList<Value>& args) {
    const QByteArray body = EncodeCall(method, args);
    return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUser-Agent: Tovo Logger\r\nContent-Type: text/xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The call's outcome once the bytes read so far make a whole answer; false while more may come.
bool FldigiTakeAnswer(const QByteArray& data, bool closed, Response& out) {
    // Shared by the waiting and the event-driven call, so both judge an answer alike. When this
    // returns false, out is left untouched.
    const FldigiHttpAnswer a = FldigiParseHttp(data, closed);
    if (!a.complete) return false;
    out = {};
    out.reached = true;
    if (a.malformed) {
        out.outcome = Response::Outcome::Unparsable;
        out.parserText = QStringLiteral("not an HTTP answer");
    } else if (a.status != 200) {
        // With a status other than 200 the body is ignored, and the number is kept for the caller.
        out.outcome = Response::Outcome::HttpError;
        out.httpStatus = a.status;
    } else {
        out = DecodeResponse(a.body);
        // Has to be set again, because the line before replaced the whole response.
        out.reached = true;
    }
    return true;
}

}  // namespace

// Blocks the calling thread until an answer, a failure or the time limit. A failure gives an empty
// response whose reached flag tells whether a connection was made; Exchange decides by it whether
// fldigi is silent or simply not there.
Response Submit(quint16 port, const QString& method, const QList<Value>& args, int timeoutMs) {
    Response none;
    if (port == 0) return none;
    QElapsedTimer clock;
    clock.start();
    // Connecting, sending and reading share one time limit. The floor of 1 ms matters because Qt
    // takes -1 as waiting without end: with a limit of 1000 and 1200 ms gone, the plain difference
    // would be -200.
    auto left = [&] { return std::max<qint64>(1, timeoutMs - clock.elapsed()); };
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(int(left()))) return none;
    // From here on each early return says that something accepted the connection but gave no whole
    // answer.
    none.reached = true;
    socket.write(FldigiHttpRequest(port, method, args));
    while (socket.bytesToWrite() > 0) {
        if (clock.elapsed() >= timeoutMs || !socket.waitForBytesWritten(int(left()))) return none;
    }
    QByteArray data;
    for (;;) {
        data += socket.readAll();
        // Read after readAll, so the last bytes sent before a close are tried once with closed
        // set. That is what completes a body without a length.
        const bool closed = socket.state() != QAbstractSocket::ConnectedState;
        Response answer;
        if (FldigiTakeAnswer(data, closed, answer)) return answer;
        if (closed || clock.elapsed() >= timeoutMs) return none;
        // A wait that fails because the server closed goes round once more to take up what is
        // left; only a connection still open past the limit ends here.
        if (!socket.waitForReadyRead(int(left())) && socket.state() == QAbstractSocket::ConnectedState &&
            clock.elapsed() >= timeoutMs)
            return none;
    }
}

// Makes one call without blocking and reports through Done. The object deletes itself afterwards,
// so a holder should keep it in a QPointer. The request is encoded here, so the arguments need not
// outlive the constructor.
PendingCall::PendingCall(quint16 port, const QString& method, const QList<Value>& args, int timeoutMs, QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this)), m_request(FldigiHttpRequest(port, method, args)) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Finish(m_none); });
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        // Noted in the fallback response, so that a later timeout reports a connection without an
        // answer, as Submit does.
        m_none.reached = true;
        m_socket->write(m_request);
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { Read(false); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { Read(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The server closing after its answer is the end of a good exchange.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            Read(true);
            return;
        }
        // Other socket errors, such as a refused connection, end the call at once without waiting
        // for the timer.
        Finish(m_none);
    });
    // Started from the event loop, so that whoever made the call has connected to Done first.
    QTimer::singleShot(0, this, [this, port, timeoutMs] {
        if (m_finished) return;
        if (port == 0) {
            Finish(m_none);
            return;
        }
        // One timer covers connecting, sending and reading. It is not restarted when data arrives,
        // so a server that trickles bytes cannot stretch the limit.
        m_timer.start(timeoutMs);
        m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    });
}

void PendingCall::Read(bool closed) {
    // A close can be signalled both as an error and as a disconnect, so a second arrival after the
    // end must do nothing.
    if (m_finished) return;
    m_data += m_socket->readAll();
    Response answer;
    if (FldigiTakeAnswer(m_data, closed, answer))
        Finish(answer);
    else if (closed)
        Finish(m_none);
}

void PendingCall::Finish(const Response& response) {
    // The single exit of the call: whichever of answer, error and timeout comes first wins, and
    // Done is emitted once.
    if (m_finished) return;
    m_finished = true;
    m_timer.stop();
    // The signals are cut before abort, as closing the socket would otherwise call Read again from
    // inside this method.
    m_socket->disconnect(this);
    m_socket->abort();
    emit Done(response);
    // Deletion is put off to the event loop because this usually runs inside a signal of the
    // socket, which is a child of this object.
    deleteLater();
}

}  // namespace FldigiXmlRpc

using FldigiXmlRpc::Response;
using FldigiXmlRpc::Value;

// ---- transport routines ----

Response clsFldigiXMLRPC::Exchange(const QString& method, const QList<Value>& args) {
    // Once fldigi has been found silent, calls return at once while the flag stands. Otherwise
    // each poll would block the program for the full m_timeoutMs.
    if (m_silenced) return {};
    Response resp = FldigiXmlRpc::Submit(m_port, method, args, m_timeoutMs);
    // Only a connection that was accepted but gave no whole answer silences the client. A refused
    // one does not, and neither does a fault or an HTTP error, since in those cases fldigi did
    // reply.
    if (resp.outcome == Response::Outcome::NoAnswer && resp.reached) m_silenced = true;
    return resp;
}

// The common path for calls with a single result. It wants exactly one param of the expected type,
// where None accepts any type. Otherwise it returns a default Value, which the wrappers pass on as
// 0, false or empty text, and m_lastCallOk stays false.
Value clsFldigiXMLRPC::Call(const QString& method, const QList<Value>& args, Value::Type expected) {
    const Response resp = Exchange(method, args);
    m_lastCallOk = false;
    if (resp.outcome != Response::Outcome::Parsed || resp.params.size() != 1) return {};
    if (expected != Value::Type::None && resp.params[0].type != expected) return {};
    m_lastCallOk = true;
    return resp.params[0];
}

namespace {
// The 16-bit numbers of the old interface: an answer that does not fit is no answer.
int FldigiRpcNarrow16(const Value& v, bool& ok) {
    // Clears ok but does not set it, so an earlier failure survives. 40000 gives 0 with ok false,
    // as does the default Value of a failed call.
    if (v.type != Value::Type::Int || v.intValue < -32768 || v.intValue > 32767) {
        ok = false;
        return 0;
    }
    return int(v.intValue);
}
// Text that travels as bytes is fldigi's UTF-8.
QString FldigiRpcBytesText(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
}  // namespace

void clsFldigiXMLRPC::PutRPCCommand(const QString& method) { Call(method, {}, Value::Type::None); }

// Sends the text as base64 of its UTF-8 bytes, whereas PutRPCString puts it into the XML as
// characters.
void clsFldigiXMLRPC::PutRPCBytes(const QString& method, const QString& text) {
    Call(method, {Value::Base64(text.toUtf8())}, Value::Type::None);
}

void clsFldigiXMLRPC::PutRPCString(const QString& method, const QString& text) {
    Call(method, {Value::String(text)}, Value::Type::None);
}

void clsFldigiXMLRPC::PutRPCDouble(const QString& method, double value) {
    Call(method, {Value::Double(value)}, Value::Type::None);
}

int clsFldigiXMLRPC::PutRPCInteger(const QString& method, int value) {
    // The value must lie within -32768 to 32767, since it is narrowed to 16 bits before sending.
    // The answer goes through the same range check and can turn m_lastCallOk false after Call had
    // set it.
    const Value v = Call(method, {Value::Int(qint16(value))}, Value::Type::Int);
    bool ok = m_lastCallOk;
    const int n = FldigiRpcNarrow16(v, ok);
    m_lastCallOk = ok;
    return n;
}

bool clsFldigiXMLRPC::PutRPCBoolean(const QString& method, bool value) {
    return Call(method, {Value::Boolean(value)}, Value::Type::Boolean).intValue != 0;
}

// Decodes with the receive stream's decoder, which remembers an unfinished UTF-8 sequence. If one
// reading ends with byte C3 and the next begins with A4, the second one yields the whole "ä". Use
// it for receive text only, or bytes of another text would mix in.
QString clsFldigiXMLRPC::PutRPC2Integer(const QString& method, qint32 first, qint32 second) {
    return m_rxDecoder.decode(Call(method, {Value::Int(first), Value::Int(second)}, Value::Type::Base64).bytes);
}

qint32 clsFldigiXMLRPC::RequestRPCLong(const QString& method) {
    // For counts that may pass 32767, such as the length of the receive text. The reader has
    // already refused numbers beyond 32 bits, so the cast loses nothing.
    return qint32(Call(method, {}, Value::Type::Int).intValue);
}

int clsFldigiXMLRPC::RequestRPCInteger(const QString& method) {
    const Value v = Call(method, {}, Value::Type::Int);
    bool ok = m_lastCallOk;
    const int n = FldigiRpcNarrow16(v, ok);
    m_lastCallOk = ok;
    return n;
}

double clsFldigiXMLRPC::RequestRPCDouble(const QString& method) {
    return Call(method, {}, Value::Type::Double).doubleValue;
}

bool clsFldigiXMLRPC::RequestRPCBoolean(const QString& method) {
    // fldigi 4.1.23 reports its switches (AFC, lock, reverse, squelch) as an int 0 or 1; any other
    // number is no answer.
    const Value v = Call(method, {}, Value::Type::None);
    // Checked first, because the default Value of a failed call must not be taken for a switch
    // that is off. Callers that need the difference look at m_lastCallOk.
    if (!m_lastCallOk) return false;
    if (v.type == Value::Type::Boolean) return v.intValue != 0;
    if (v.type == Value::Type::Int && (v.intValue == 0 || v.intValue == 1)) return v.intValue != 0;
    m_lastCallOk = false;
    return false;
}

QString clsFldigiXMLRPC::RequestRPCString(const QString& method) {
    return Call(method, {}, Value::Type::String).text;
}

// The caller names the decoder, since receive and transmit text are separate streams and each may
// stop in the middle of a character. A failed call feeds it no bytes, so a pending partial
// character is kept.
QString clsFldigiXMLRPC::RequestRPCBytes(const QString& method, QStringDecoder& stream) {
    return stream.decode(Call(method, {}, Value::Type::Base64).bytes);
}

// ---- members ----

QString clsFldigiXMLRPC::FldigiModemNames(int index) const { return m_modemNames.value(index); }

void clsFldigiXMLRPC::SetFldigiModemNames(int index, const QString& name) {
    // Positions count from 1 and end at kModemNameCapacity; others are ignored silently, so
    // AGetModemNames can store without checking.
    if (index >= 1 && index <= kModemNameCapacity) m_modemNames[index] = name;
}

bool clsFldigiXMLRPC::bIsRunning() {
    // A failed call gives an empty name, so no answer, a fault and an empty name all count as not
    // running. This waits for the answer like other calls.
    m_programName = RequestRPCString(QStringLiteral("fldigi.name"));
    return !m_programName.isEmpty();
}

QString clsFldigiXMLRPC::sGetName() { return RequestRPCString(QStringLiteral("fldigi.name")); }

QString clsFldigiXMLRPC::sGetVersion() {
    const QString answer = RequestRPCString(QStringLiteral("fldigi.version"));
    QString digits = answer;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    // "0" records that the version was asked without result, while an empty m_versionDigits means
    // never asked. UsesOlderRxText treats the two differently. The caller still gets the empty
    // text, not the "0".
    m_versionDigits = digits.isEmpty() ? QStringLiteral("0") : digits;
    // The digits alone cannot order versions (4.1.23 gives 4123, below 3.20.22's 32022), so the
    // parts are kept for the comparison.
    m_versionParts.clear();
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d+)[.,](\\d+)(?:[.,](\\d+))?"));
    const auto m = parts.match(answer);
    // "4.1.23" gives {4, 1, 23}, and "4.2" gives {4, 2, 0} because the absent third group converts
    // to 0. Text that follows the numbers is ignored.
    if (m.hasMatch()) m_versionParts = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    return digits;
}

bool clsFldigiXMLRPC::UsesOlderRxText() const {
    if (m_versionDigits.isEmpty()) return false;  // never asked: the newer reader
    if (m_versionDigits == QLatin1String("0")) return true;  // asked, no answer: the older one
    // Lists compare part by part from the left: {3, 20, 21} is older, {3, 20, 22} is not, and {4,
    // 1, 23} is newer by its first part. An answer without recognisable parts falls through to the
    // newer reader.
    if (m_versionParts.size() == 3) return m_versionParts < QList<int>{3, 20, 22};
    return false;
}

QString clsFldigiXMLRPC::sGetNameVersion() { return RequestRPCString(QStringLiteral("fldigi.Name_version")); }
QString clsFldigiXMLRPC::sGetConfigDirectory() { return RequestRPCString(QStringLiteral("fldigi.config_dir")); }
QString clsFldigiXMLRPC::sGetModemName() { return RequestRPCString(QStringLiteral("modem.get_name")); }

void clsFldigiXMLRPC::AGetModemNames() {
    // Uses Exchange directly, as the messages below distinguish a failed call from a wrong number
    // of params, which Call would merge into one failure. It therefore has to maintain
    // m_lastCallOk itself.
    const Response resp = Exchange(QStringLiteral("modem.get_names"), {});
    m_lastCallOk = false;
    const QString prefix = QStringLiteral("RequestRPCArray Error - ");
    if (resp.outcome != Response::Outcome::Parsed) {
        ::MsgBox(prefix + QStringLiteral("Double Weird, unknown response status '%1'.").arg(int(resp.outcome)),
                         vbOKOnly);
        return;
    }
    if (resp.params.size() != 1) {
        ::MsgBox(prefix + QStringLiteral("Expecting one return parameter, received '%1'.").arg(resp.params.size()),
                         vbOKOnly);
        return;
    }
    // An answer of another type ends without a message; m_lastCallOk stays false and the stored
    // names are unchanged.
    if (resp.params[0].type != Value::Type::Array) return;
    m_lastCallOk = true;
    int index = 1;
    for (const Value& item : resp.params[0].items) {
        const QString name = item.type == Value::Type::Base64 ? FldigiRpcBytesText(item.bytes) : item.text;
        // Empty names do not use up a position: "BPSK31", "", "CW" are stored at 1 and 2. The
        // index is therefore not fldigi's position in its list.
        if (name.isEmpty()) continue;
        SetFldigiModemNames(index++, name);
    }
}

int clsFldigiXMLRPC::iGetModemId() { return RequestRPCInteger(QStringLiteral("modem.get_id")); }
int clsFldigiXMLRPC::iGetModemMaxId() { return RequestRPCInteger(QStringLiteral("modem.get_max_id")); }
void clsFldigiXMLRPC::sSetModembyName(const QString& ModemName) { PutRPCString(QStringLiteral("modem.set_by_name"), ModemName); }
int clsFldigiXMLRPC::iSetModembyID(int ModemID) { return PutRPCInteger(QStringLiteral("modem.set_by_id"), ModemID); }
int clsFldigiXMLRPC::iSetModemCarrier(int ModemCarrier) { return PutRPCInteger(QStringLiteral("modem.set_carrier"), ModemCarrier); }
int clsFldigiXMLRPC::iIncModemCarrier(int Increment) { return PutRPCInteger(QStringLiteral("modem.inc_carrier"), Increment); }
int clsFldigiXMLRPC::iGetModemCarrier() { return RequestRPCInteger(QStringLiteral("modem.get_carrier")); }
int clsFldigiXMLRPC::iGetModemAFCRange() { return RequestRPCInteger(QStringLiteral("modem.get_afc_search_range")); }
int clsFldigiXMLRPC::iSetModemAFCRange(int AFCRange) { return PutRPCInteger(QStringLiteral("modem.set_afc_search_range"), AFCRange); }
int clsFldigiXMLRPC::iIncModemAFCRange(int Increment) { return PutRPCInteger(QStringLiteral("modem.inc_afc_search_range"), Increment); }

// Asks fldigi for its current modem each time, so a bandwidth call costs two exchanges. For other
// modems, or when the name cannot be read, the bandwidth methods return 0 without sending their
// request, and m_lastCallOk then describes the name request.
bool clsFldigiXMLRPC::BandwidthAllowed() {
    const QString modem = sGetModemName();
    return modem == QLatin1String("CW") || modem.contains(QLatin1String("HELL"));
}

int clsFldigiXMLRPC::iGetModemRXBandwidth() {
    return BandwidthAllowed() ? RequestRPCInteger(QStringLiteral("modem.get_bandwidth")) : 0;
}
int clsFldigiXMLRPC::iSetModemRXBandwidth(int BandWidth) {
    return BandwidthAllowed() ? PutRPCInteger(QStringLiteral("modem.set_bandwidth"), BandWidth) : 0;
}
int clsFldigiXMLRPC::iIncModemRXBandwidth(int Increment) {
    return BandwidthAllowed() ? PutRPCInteger(QStringLiteral("modem.inc_bandwidth"), Increment) : 0;
}

double clsFldigiXMLRPC::dGetModemQuality() { return RequestRPCDouble(QStringLiteral("modem.get_quality")); }
void clsFldigiXMLRPC::ModemSearchUp() { PutRPCCommand(QStringLiteral("modem.search_up")); }
void clsFldigiXMLRPC::ModemSearchDown() { PutRPCCommand(QStringLiteral("modem.search_down")); }
QString clsFldigiXMLRPC::sGetStatus1() { return RequestRPCString(QStringLiteral("main.get_status1")); }
QString clsFldigiXMLRPC::sGetStatus2() { return RequestRPCString(QStringLiteral("main.get_status2")); }
QString clsFldigiXMLRPC::sGetSideBand() { return RequestRPCString(QStringLiteral("main.get_sideband")); }
void clsFldigiXMLRPC::sSetWFSideBand(const QString& SideBand) { PutRPCString(QStringLiteral("main.set_wf_sideband"), SideBand); }
double clsFldigiXMLRPC::dGetRFCarrierFrequency() { return RequestRPCDouble(QStringLiteral("main.get_frequency")); }

void clsFldigiXMLRPC::dSetRigRFCarrierFrequency(double Frequency) {
    // A frequency of 4 or less, zero included, is dropped without a call, and m_lastCallOk keeps
    // the result of the call before.
    if (Frequency > 4) PutRPCDouble(QStringLiteral("main.set_rig_frequency"), Frequency);
}

void clsFldigiXMLRPC::dIncRFCarrierFrequency(double FrequencyIncrement) {
    PutRPCDouble(QStringLiteral("main.inc_frequency"), FrequencyIncrement);
}

bool clsFldigiXMLRPC::bGetAFCStatus() { return RequestRPCBoolean(QStringLiteral("main.get_afc")); }
bool clsFldigiXMLRPC::bSetAFCStatus(bool state) { return PutRPCBoolean(QStringLiteral("main.set_afc"), state); }
bool clsFldigiXMLRPC::bToggleAFCStatus() { return PutRPCBoolean(QStringLiteral("main.toggle_afc"), false); }
bool clsFldigiXMLRPC::bGetSquelchStatus() { return RequestRPCBoolean(QStringLiteral("main.get_squelch")); }
bool clsFldigiXMLRPC::bSetSquelchStatus(bool state) { return PutRPCBoolean(QStringLiteral("main.set_squelch"), state); }
bool clsFldigiXMLRPC::bToggleSquelchStatus() { return PutRPCBoolean(QStringLiteral("main.toggle_squelch"), false); }
double clsFldigiXMLRPC::dGetSquelchLevel() { return RequestRPCDouble(QStringLiteral("main.get_squelch_level")); }
void clsFldigiXMLRPC::dSetSquelchLevel(double SquelchLevel) { PutRPCDouble(QStringLiteral("main.set_squelch_level"), SquelchLevel); }
void clsFldigiXMLRPC::dIncSquelchLevel(double Increment) { PutRPCDouble(QStringLiteral("main.inc_squelch_level"), Increment); }
bool clsFldigiXMLRPC::bGetReverseStatus() { return RequestRPCBoolean(QStringLiteral("main.get_reverse")); }
bool clsFldigiXMLRPC::bSetReverseStatus(bool state) { return PutRPCBoolean(QStringLiteral("main.set_reverse"), state); }
bool clsFldigiXMLRPC::bToggleReverseStatus() { return PutRPCBoolean(QStringLiteral("main.toggle_reverse"), false); }
bool clsFldigiXMLRPC::bGetLockStatus() { return RequestRPCBoolean(QStringLiteral("main.get_lock")); }
bool clsFldigiXMLRPC::bSetLockStatus(bool state) { return PutRPCBoolean(QStringLiteral("main.set_lock"), state); }
bool clsFldigiXMLRPC::bToggleLockStatus() { return PutRPCBoolean(QStringLiteral("main.toggle_lock"), false); }

QString clsFldigiXMLRPC::sGetTRXStatus() {
    // The state is kept because sGetRXText picks its source by it. A failed call stores an empty
    // state, and the newer reader then returns no text until a later status call succeeds.
    m_lastTRXStatus = RequestRPCString(QStringLiteral("main.get_trx_status"));
    return m_lastTRXStatus;
}

void clsFldigiXMLRPC::StartTX() { PutRPCCommand(QStringLiteral("main.tx")); }
void clsFldigiXMLRPC::StopTX() { PutRPCCommand(QStringLiteral("main.rx")); }
void clsFldigiXMLRPC::Tune() { PutRPCCommand(QStringLiteral("main.tune")); }
void clsFldigiXMLRPC::StartRSID() { PutRPCCommand(QStringLiteral("main.rsid")); }
void clsFldigiXMLRPC::AbortTX() { PutRPCCommand(QStringLiteral("main.abort")); }
int clsFldigiXMLRPC::iGetMaxMacroNumber() { return RequestRPCInteger(QStringLiteral("main.get_max_macro_id")); }

void clsFldigiXMLRPC::iExecuteMacroNumber(int MacroId) {
    // Asks for the highest macro number first and drops a larger one silently. If that question
    // fails the limit is 0, so ids above 0 are not run.
    if (MacroId <= iGetMaxMacroNumber()) PutRPCInteger(QStringLiteral("main.run_macro"), MacroId);
}

QString clsFldigiXMLRPC::sGetLogFrequency() { return RequestRPCString(QStringLiteral("log.get_frequency")); }
QString clsFldigiXMLRPC::sGetLogTimeOn() { return RequestRPCString(QStringLiteral("log.get_time_on")); }
QString clsFldigiXMLRPC::sGetLogTimeOff() { return RequestRPCString(QStringLiteral("log.get_time_off")); }
QString clsFldigiXMLRPC::sGetLogCallsign() { return RequestRPCString(QStringLiteral("log.get_call")); }
QString clsFldigiXMLRPC::sGetLogName() { return RequestRPCString(QStringLiteral("log.get_name")); }
QString clsFldigiXMLRPC::sGetLogRSTIn() { return RequestRPCString(QStringLiteral("log.get_rst_in")); }
QString clsFldigiXMLRPC::sGetLogRSTOut() { return RequestRPCString(QStringLiteral("log.get_rst_out")); }
QString clsFldigiXMLRPC::sGetLogSerialNum() { return RequestRPCString(QStringLiteral("log.get_serial_number")); }
QString clsFldigiXMLRPC::sGetLogState() { return RequestRPCString(QStringLiteral("log.get_state")); }
QString clsFldigiXMLRPC::sGetLogProvince() { return RequestRPCString(QStringLiteral("log.get_province")); }
QString clsFldigiXMLRPC::sGetLogCountry() { return RequestRPCString(QStringLiteral("log.get_country")); }
QString clsFldigiXMLRPC::sGetLogQTH() { return RequestRPCString(QStringLiteral("log.get_qth")); }
QString clsFldigiXMLRPC::sGetLogBand() { return RequestRPCString(QStringLiteral("log.get_band")); }
QString clsFldigiXMLRPC::sGetLogSideband() { return RequestRPCString(QStringLiteral("log.get_sideband")); }
QString clsFldigiXMLRPC::sGetLogNotes() { return RequestRPCString(QStringLiteral("log.get_notes")); }
QString clsFldigiXMLRPC::sGetLogGrid() { return RequestRPCString(QStringLiteral("log.get_locator")); }
QString clsFldigiXMLRPC::sGetLogAzimuth() { return RequestRPCString(QStringLiteral("log.get_az")); }
void clsFldigiXMLRPC::nClearLogFields() { PutRPCCommand(QStringLiteral("log.clear")); }
void clsFldigiXMLRPC::sSetLogCallsign(const QString& call) { PutRPCString(QStringLiteral("log.set_call"), call); }
int clsFldigiXMLRPC::iGetNumCharactersinRXBuffer() { return RequestRPCLong(QStringLiteral("text.get_rx_length")); }

// Reads the text added since the last call by position. With m_rxTextPosition at 120 and a length
// of 150 it asks for 30 characters from 120, then remembers 150.
QString clsFldigiXMLRPC::sGetRXTextold() {
    const qint32 length = iGetNumCharactersinRXBuffer();
    const qint32 count = length - m_rxTextPosition;
    const QString text = PutRPC2Integer(QStringLiteral("text.get_rx"), m_rxTextPosition, count);
    m_rxTextPosition = length;
    // Done after the reading, so the text just fetched is not lost. nClearRX also sets the
    // position back to 0, which the next call needs to begin at the start of the emptied buffer.
    if (length > 30000) nClearRX();
    return text;
}

// The position, the decoder's partial character and fldigi's buffer belong together: clearing the
// buffer alone would leave the older reader asking from a position past its end.
void clsFldigiXMLRPC::nClearRX() {
    m_rxTextPosition = 0;
    m_rxDecoder.resetState();
    PutRPCCommand(QStringLiteral("text.clear_rx"));
}

void clsFldigiXMLRPC::sAddStringtoTXBuffer(const QString& TXString) { PutRPCString(QStringLiteral("text.add_tx"), TXString); }
void clsFldigiXMLRPC::sAddByteStringtoTXBuffer(const QString& TXString) { PutRPCBytes(QStringLiteral("text.add_tx_bytes"), TXString); }
void clsFldigiXMLRPC::nClearTX() { PutRPCCommand(QStringLiteral("text.clear_tx")); }
bool clsFldigiXMLRPC::bGetAutoSpotterStatus() { return RequestRPCBoolean(QStringLiteral("spot.get_auto")); }
bool clsFldigiXMLRPC::bSetAutoSpotterStatus(bool state) { return PutRPCBoolean(QStringLiteral("spot.set_auto"), state); }
bool clsFldigiXMLRPC::bToggleAutoSpotterStatus() { return PutRPCBoolean(QStringLiteral("spot.toggle_auto"), false); }
int clsFldigiXMLRPC::iGetNumCallsSpotted() { return RequestRPCInteger(QStringLiteral("spot.pskrep.get_count")); }

// Only stores the port and starts both text streams afresh; no connection is opened, so success
// here says nothing about fldigi. Port 0 makes each later call fail at once.
void clsFldigiXMLRPC::Initialize(quint16 port) {
    m_port = port;
    m_rxTextPosition = 0;
    m_rxDecoder.resetState();
    m_txDecoder.resetState();
}

QString clsFldigiXMLRPC::ConvertFldigiModeToADIF(const QString& modemName) {
    // Built on the first call and shared afterwards. Keys are compared exactly, case included, so
    // "DomEX11" gives "DOMINO" but "DOMEX11" would not.
    static const QMap<QString, QString> table = [] {
        QMap<QString, QString> t;
        auto add = [&t](std::initializer_list<const char*> names, const char* mode) {
            for (const char* n : names) t.insert(QString::fromLatin1(n), QString::fromLatin1(mode));
        };
        add({"BPSK31"}, "PSK31");
        add({"BPSK63"}, "PSK63");
        add({"BPSK125"}, "PSK125");
        add({"BPSK250"}, "PSK250");
        add({"QPSK31"}, "QPSK31");
        add({"QPSK63"}, "QPSK63");
        add({"QPSK125"}, "QPSK125");
        add({"QPSK250"}, "QPSK250");
        add({"DomEX4", "DomEX5", "DomEX8", "DomEX11", "DomEX22"}, "DOMINO");
        add({"FELDHELL", "SLOWHELL", "HELLX5", "HELLX9"}, "HELL");
        add({"FSK-HELL", "FSK-H105"}, "FMHELL");
        add({"HELL80"}, "HELL80");
        add({"MFSK-8"}, "MFSK8");
        add({"MFSK-4", "MFSK-11", "MFSK-16", "MFSK-22", "MFSK-31", "MFSK-32", "MFSK-64"}, "MFSK16");
        add({"MT63-500", "MT63-1XX", "MT63-2XX"}, "MT63");
        add({"THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22"}, "THOR");
        add({"THROB1", "THROB2", "THROB4"}, "THRB");
        add({"THRBX1", "THRBX2", "THRBX4"}, "THRBX");
        return t;
    }();
    const auto it = table.constFind(modemName);
    if (it != table.constEnd()) return *it;
    // Olivia names are matched by content because they may carry tones and bandwidth:
    // "OLIVIA-8-500" gives "OLIVIA". A name known to neither step is returned unchanged, so "RTTY"
    // stays "RTTY".
    if (modemName.contains(QLatin1String("OLIVIA"))) return QStringLiteral("OLIVIA");
    return modemName;
}

void clsFldigiXMLRPC::FldigiTerminate() { PutRPCInteger(QStringLiteral("fldigi.terminate"), 0); }
void clsFldigiXMLRPC::nReleaseRigControl() { PutRPCCommand(QStringLiteral("rig.release_control")); }
void clsFldigiXMLRPC::nTakeRigControl() { PutRPCCommand(QStringLiteral("rig.take_control")); }

// Depends on two earlier calls: sGetVersion decides between the older and newer reader, and
// sGetTRXStatus supplies the state used below. While sending it returns the transmitted text, so
// the caller sees both directions through one method. In another state it asks nothing and returns
// empty text.
QString clsFldigiXMLRPC::sGetRXText() {
    if (UsesOlderRxText()) return sGetRXTextold();
    if (m_lastTRXStatus == QLatin1String("rx")) return RequestRPCBytes(QStringLiteral("rx.get_data"), m_rxDecoder);
    if (m_lastTRXStatus == QLatin1String("tx") || m_lastTRXStatus == QLatin1String("tune"))
        return RequestRPCBytes(QStringLiteral("tx.get_data"), m_txDecoder);
    return {};
}

// Reads the same source with the same decoder as sGetRXText does while sending, so a character
// split between two readings is completed by whichever method reads next.
QString clsFldigiXMLRPC::sGetTXText() { return RequestRPCBytes(QStringLiteral("tx.get_data"), m_txDecoder); }
