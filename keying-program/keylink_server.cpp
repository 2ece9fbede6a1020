/*
 * Carries out the logger's requests on the Qt event loop. Bytes from the one accepted socket
 * gather in m_buffer, are cut into frames and looked up in m_handlers, a table of small functions
 * that act on the keying object, the keyer object or the lent ports. The result or the error text
 * goes back under the request's id, and signals of the keying object leave as event frames on the
 * same socket. The table is filled before listening starts and refers to the objects directly, so
 * they must outlive the server.
 */
#include "keying-program/keylink_server.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "keying-program/cw_int.h"
#include "keying-program/keylink_main.h"
#include "keying-program/winkey.h"
#include "radio/cw/shared_block.h"

namespace Keylink {

using KeyingProtocol::Kind;
using KeyingProtocol::Message;

namespace {
// Storing and lookup both build the key here, so they can't drift apart. The kind is part of it
// because one name can have several handlers: getting wpm and putting it differ only in the middle
// number.
QString Key(const QString& object, Kind kind, const QString& member) {
    return object + QChar('.') + QString::number(static_cast<int>(kind)) + QChar('.') + member;
}
}  // namespace

KeylinkServer::KeylinkServer(CWInt& cw, KeylinkMain& main, int fdChannel, QObject* parent)
    : QObject(parent), m_cw(cw), m_main(main), m_fdChannel(fdChannel), m_server(new QLocalServer(this)) {
    Register();
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // The first socket stays in m_socket, which is never set back to null. A later connection
        // is refused even after the first has closed; by then Disconnected has told main to end
        // the program.
        QLocalSocket* s = m_server->nextPendingConnection();
        if (m_socket) {
            s->abort();  // one logger only
            s->deleteLater();
            return;
        }
        m_socket = s;
        connect(s, &QLocalSocket::readyRead, this, &KeylinkServer::OnReadyRead);
        connect(s, &QLocalSocket::disconnected, this, &KeylinkServer::Disconnected);
    });
    connect(&cw, &CWInt::CallFinished, this, [this] { SendEvent("CallFinished"); });
    connect(&cw, &CWInt::MessageCompleted, this, [this] { SendEvent("MessageCompleted"); });
    connect(&cw, &CWInt::OnComm, this, [this](int i) { SendEvent("OnComm", {i}); });
    connect(&cw, &CWInt::PaddleInterrupt, this, [this] { SendEvent("PaddleInterrupt"); });
    connect(&cw, &CWInt::SendingError, this, [this] { SendEvent("SendingError"); });
    connect(&cw, &CWInt::Sleeping, this, [this] { SendEvent("Sleeping"); });
    connect(&cw, &CWInt::StoppedSendingEvent, this, [this] { SendEvent("StoppedSending"); });
    connect(&cw, &CWInt::TwoThirdsFull, this, [this] { SendEvent("TwoThirdsFull"); });
    connect(&cw, &CWInt::WinkeyManualSpeed, this, [this](int s) { SendEvent("WinkeyManualSpeed", {s}); });
    connect(&cw, &CWInt::WinkeyVersion, this, [this](const QString& v) { SendEvent("WinkeyVersion", {v}); });
    connect(&cw, &CWInt::WinkeyNotDetectedEvent, this, [this] { SendEvent("WinkeyNotDetected"); });
    connect(&cw, &CWInt::FSOnDetected, this, [this] { SendEvent("FSOnDetected"); });
}

KeylinkServer::~KeylinkServer() = default;

bool KeylinkServer::Listen(const QString& name) {
    // On Unix a socket file left by a crashed run would make listen fail, so it is removed first.
    // The access option must be set before listen to take effect; it admits only the user running
    // the program.
    QLocalServer::removeServer(name);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(name);
}

// With no logger connected an event is dropped, not queued. The flush pushes the bytes out now,
// since the code that raised the signal may work on before control returns to the event loop.
void KeylinkServer::SendEvent(const QString& name, const QVariantList& args) {
    if (!m_socket) return;
    Message m;
    m.kind = Kind::Event;
    m.object = "CWInt";
    m.member = name;
    m.args = args;
    m_socket->write(KeyingProtocol::Encode(m));
    m_socket->flush();
}

// One read can bring part of a frame or several. Complete frames are handled in order, and an
// incomplete rest waits in m_buffer for the next readyRead.
void KeylinkServer::OnReadyRead() {
    m_buffer.append(m_socket->readAll());
    try {
        while (auto m = KeyingProtocol::TakeFrame(m_buffer)) Handle(*m);
    } catch (const KeyingProtocol::BadFrame& e) {
        // The rest of the stream can't be framed: the connection goes, and with it the program;
        // the logger starts a new one as it does after a crash.
        CW::LogError(QStringLiteral("Keylink: bad frame from the logger (%1): connection dropped")
                         .arg(QString::fromLocal8Bit(e.what())));
        m_buffer.clear();
        m_socket->abort();
    }
}

// A handler reports failure by throwing: the reply is then marked failed and carries the error
// text in member. An unknown member is thrown inside the try so that it takes the same path.
void KeylinkServer::Handle(const Message& m) {
    Message reply;
    reply.kind = Kind::Reply;
    reply.id = m.id;
    const auto it = m_handlers.find(Key(m.object, m.kind, m.member));
    try {
        if (it == m_handlers.end()) throw std::runtime_error(("Unknown member " + m.object + "." + m.member).toStdString());
        reply.args = {it.value()(m.args)};
    } catch (const std::exception& e) {
        reply.failed = true;
        reply.member = QString::fromLocal8Bit(e.what());
        CW::LogError(QStringLiteral("%1.%2: Error - %3").arg(m.object, m.member, reply.member));
    }
    // An id of 0 means that no reply is sent; a failure then shows only in the log.
    if (m.id != 0 && m_socket) {
        m_socket->write(KeyingProtocol::Encode(reply));
        m_socket->flush();
    }
}

// Each handler turns a QVariantList into a typed call. The keying object is held by reference,
// which works because main declares cw ahead of the server and so destroys it later. Registering
// the same object, kind and name again replaces the earlier handler without notice.
void KeylinkServer::Register() {
    auto get = [this](const QString& object, const QString& name, Handler h) { m_handlers[Key(object, Kind::Get, name)] = std::move(h); };
    auto put = [this](const QString& object, const QString& name, Handler h) { m_handlers[Key(object, Kind::Put, name)] = std::move(h); };
    auto call = [this](const QString& object, const QString& name, Handler h) { m_handlers[Key(object, Kind::Call, name)] = std::move(h); };
    CWInt& c = m_cw;
    // A missing argument becomes an empty QVariant, which converts to 0, false or an empty string,
    // so a short argument list doesn't fail. Members with another default must test the list size
    // themselves.
    auto arg = [](const QVariantList& a, int i) { return i < a.size() ? a[i] : QVariant(); };

// CW_PROP(wpm, toInt) registers a get that returns c.wpm() and a put that calls c.Setwpm() with
// the first argument as an int. A property listed below therefore needs both methods, spelled in
// exactly that way.
#define CW_PROP(Name, Conv)                                                                       \
    get("CWInt", #Name, [&c](const QVariantList&) { return QVariant::fromValue(c.Name()); });     \
    put("CWInt", #Name, [&c, arg](const QVariantList& a) { c.Set##Name(arg(a, 0).Conv()); return QVariant(); });
    CW_PROP(FSPortNumber, toString) CW_PROP(FSPortAddress, toInt) CW_PROP(MainProgramProcess, toInt)
    CW_PROP(MainProgramThread, toInt) CW_PROP(CWPort, toInt) CW_PROP(CWPortAddress, toInt)
    CW_PROP(IsCWWindowOpen, toBool) CW_PROP(PTTDelay, toInt) CW_PROP(IsLeadingZeroFilled, toBool)
    CW_PROP(IsPreventStopSending, toBool) CW_PROP(IsWinkeyTwoLeadPot, toBool) CW_PROP(IsRaiseSendingError, toBool)
    CW_PROP(RadioNr, toInt) CW_PROP(IsWinkeyAutospace, toBool) CW_PROP(IsWinkeySidetone, toBool)
    CW_PROP(IsWinkeyUse2ndOutput, toBool) CW_PROP(IsWinkeyPaddelOnlySidetone, toBool)
    CW_PROP(IsSendSentCharacter, toBool) CW_PROP(SentCharacters, toString) CW_PROP(mode, toString)
    CW_PROP(CutNumberStyle, toInt) CW_PROP(AppPath, toString) CW_PROP(WinkeyPin5Func, toString)
    CW_PROP(IgnoreWinkeyPot, toBool) CW_PROP(WinkeyToneFreq, toString) CW_PROP(XmitDelay, toInt)
    CW_PROP(LPT3, toInt) CW_PROP(LPT2, toInt) CW_PROP(LPT1, toInt) CW_PROP(IsMonitorOn, toBool)
    CW_PROP(CallSent, toString) CW_PROP(HoldWPM, toInt) CW_PROP(weight, toDouble) CW_PROP(MyCall, toString)
    CW_PROP(SendString, toString) CW_PROP(NumToSend, toInt) CW_PROP(ContestWordSpacing, toInt)
    CW_PROP(WinkeyKeyingMode, toInt) CW_PROP(CallToSend, toString) CW_PROP(IsSending, toBool)
    CW_PROP(IsWinkey, toBool) CW_PROP(wpm, toInt)
#undef CW_PROP
    get("CWInt", "waitUnits", [&c](const QVariantList&) { return QVariant(c.waitUnits()); });
    get("CWInt", "CommPortOpen", [&c](const QVariantList&) { return QVariant(c.CommPort() && c.CommPort()->IsOpen()); });

// The argument expressions are pasted into the lambda's body, so a and arg in the list below are
// the lambda's own names and must be renamed together with it.
#define CW_VOID(Name, ...) call("CWInt", #Name, [&c, arg](const QVariantList& a) { Q_UNUSED(a); c.Name(__VA_ARGS__); return QVariant(); });
    // RetrieveFromFileMap tests for an empty list first, because its default is true and arg alone
    // would give false.
    CW_VOID(SetWPMPrivate, arg(a, 0).toInt())
    CW_VOID(waitunit, arg(a, 0).toInt(), arg(a, 1).toDouble(), arg(a, 2).toBool())
    CW_VOID(sendstr, arg(a, 0).toString(), arg(a, 1).toString(), arg(a, 2).toInt())
    CW_VOID(SendImmediate, arg(a, 0).toString())
    CW_VOID(sendCW)
    CW_VOID(RaiseMessageCompleted)
    CW_VOID(RaiseWinkeyManualSpeed, arg(a, 0).toInt())
    CW_VOID(Initialize, arg(a, 0).toInt())
    CW_VOID(SetComPort, arg(a, 0).toInt())
    CW_VOID(SetFSComPort, arg(a, 0).toInt())
    CW_VOID(RaiseOnComm, arg(a, 0).toInt())
    CW_VOID(RetrieveFromFileMap, a.isEmpty() ? true : arg(a, 0).toBool())
    CW_VOID(Tune) CW_VOID(TuneStop) CW_VOID(CloseCommPort) CW_VOID(RaiseCallFinished)
    CW_VOID(StoppedSending) CW_VOID(WinkeyNotDetected) CW_VOID(RaiseSendingError) CW_VOID(RaisePaddleInterrupt)
    CW_VOID(StopSending) CW_VOID(ExitProgram) CW_VOID(RaiseTwoThirdsFull)
    CW_VOID(RaiseWinkeyVersionEvent, arg(a, 0).toInt())
    CW_VOID(ReversePaddles, arg(a, 0).toBool()) CW_VOID(LeadTime, arg(a, 0).toInt())
    CW_VOID(TailTime, arg(a, 0).toInt()) CW_VOID(CharExtension, arg(a, 0).toInt())
    CW_VOID(KeyComp, arg(a, 0).toInt()) CW_VOID(HangTime, arg(a, 0).toInt())
    CW_VOID(RaiseSentCharacter, arg(a, 0).toString()) CW_VOID(CWWindowOpen, arg(a, 0).toBool())
#undef CW_VOID
    // The event-raising members keep their interface names too.
    m_handlers[Key("CWInt", Kind::Call, "CallFinished")] = m_handlers[Key("CWInt", Kind::Call, "RaiseCallFinished")];
    m_handlers[Key("CWInt", Kind::Call, "SendingError")] = m_handlers[Key("CWInt", Kind::Call, "RaiseSendingError")];
    m_handlers[Key("CWInt", Kind::Call, "PaddleInterrupt")] = m_handlers[Key("CWInt", Kind::Call, "RaisePaddleInterrupt")];
    m_handlers[Key("CWInt", Kind::Call, "OnComm")] = m_handlers[Key("CWInt", Kind::Call, "RaiseOnComm")];
    call("CWInt", "RetrievePartialFromFileMap",
         [&c, arg](const QVariantList& a) { return QVariant(c.RetrievePartialFromFileMap(a.isEmpty() ? true : arg(a, 0).toBool())); });
    call("CWInt", "Version", [&c](const QVariantList&) { return QVariant(c.Version()); });
    call("CWInt", "ProcessID", [&c](const QVariantList&) { return QVariant(c.ProcessID()); });
    call("CWInt", "StringWithLeadingZeros", [&c, arg](const QVariantList& a) { return QVariant(c.StringWithLeadingZeros(arg(a, 0).toString())); });

    // Ports lent by the logger: the descriptor waits on the datagram channel.
    call("Host", "LendPort", [this, arg](const QVariantList& a) {
        // The descriptor is taken before the port is looked up, so a failed receive changes no
        // port. Each call takes one descriptor, so descriptors must be sent in the order of the
        // calls.
        const int fd = KeyingProtocol::ReceiveFd(m_fdChannel);
        if (fd < 0) throw std::runtime_error("No port descriptor received");
        m_main.CommPortFor(arg(a, 0).toInt())->Lend(fd);
        return QVariant(true);
    });
    call("Host", "ReturnPort", [this, arg](const QVariantList& a) {
        m_main.CommPortFor(arg(a, 0).toInt())->Lend(-1);
        return QVariant();
    });

    // The keyer object is fetched on each call, not once here, because Register runs in the
    // constructor, before the logger can have called Initialize. The exception reaches the logger
    // as a failed reply.
    auto wk = [&c]() -> Winkey& {
        if (!c.WinKeyObj()) throw std::runtime_error("No Winkey object: Initialize first");
        return *c.WinKeyObj();
    };
// These are plain data fields: a put changes the value in memory and sends nothing to the keyer. A
// new LeadTime, for example, goes out only when SetLeadTail is called afterwards.
#define WK_FIELD(Name, Conv)                                                                           \
    get("Winkey", #Name, [wk](const QVariantList&) { return QVariant::fromValue(wk().Name); });        \
    put("Winkey", #Name, [wk, arg](const QVariantList& a) { wk().Name = arg(a, 0).Conv(); return QVariant(); });
    WK_FIELD(NextChar, toString) WK_FIELD(EchoStr, toString) WK_FIELD(CallBeingSent, toString)
    WK_FIELD(CallBegin, toInt) WK_FIELD(MinSpeed, toInt) WK_FIELD(Rev, toInt) WK_FIELD(SpeedRange, toInt)
    WK_FIELD(ReversePaddles, toBool) WK_FIELD(LeadTime, toInt) WK_FIELD(TailTime, toInt)
    WK_FIELD(CharExtension, toInt) WK_FIELD(KeyComp, toInt) WK_FIELD(HangTime, toInt)
    WK_FIELD(PosCount, toInt) WK_FIELD(IsSendingCall, toBool)
#undef WK_FIELD
    get("Winkey", "CommPortOpen", [wk](const QVariantList&) { return QVariant(wk().IsPortOpen()); });
#define WK_VOID(Name, ...) call("Winkey", #Name, [wk, arg](const QVariantList& a) { Q_UNUSED(a); wk().Name(__VA_ARGS__); return QVariant(); });
    // The reply waits until the member returns. With true as its second argument, init pauses 1000
    // + 600 + 1000 ms, so its reply takes about 2.6 s. A missing second argument means false for
    // init but true for sendCW.
    WK_VOID(SetManualSpeed, arg(a, 0).toInt()) WK_VOID(reinit, arg(a, 0).toInt())
    WK_VOID(init, arg(a, 0).toInt(), arg(a, 1).toBool()) WK_VOID(init2) WK_VOID(GetPot) WK_VOID(LoadDefaults)
    WK_VOID(SetLeadTail) WK_VOID(SetCharExtension) WK_VOID(SetkeyComp)
    WK_VOID(SetPaddleSpeed, arg(a, 0).toInt(), arg(a, 1).toInt()) WK_VOID(term) WK_VOID(PutInt, arg(a, 0).toInt())
    WK_VOID(PutChar, arg(a, 0).toString()) WK_VOID(OnComm)
    WK_VOID(sendCW, arg(a, 0).toString(), a.size() < 2 ? true : arg(a, 1).toBool())
    WK_VOID(SetBufPTT, arg(a, 0).toBool(), arg(a, 1).toBool()) WK_VOID(SetBufWPM, arg(a, 0).toInt())
    WK_VOID(SetWPM, arg(a, 0).toInt()) WK_VOID(HostClose) WK_VOID(CancelWPM) WK_VOID(StoppedSending)
    WK_VOID(StopSending) WK_VOID(ClearBuf) WK_VOID(CallChanged) WK_VOID(Tune) WK_VOID(SetSidetone)
    WK_VOID(SetPinConfig) WK_VOID(SetPinAndBufWPM, arg(a, 0).toInt()) WK_VOID(SendKeepAlive)
#undef WK_VOID
    call("Winkey", "HandleData", [wk](const QVariantList&) { return QVariant(wk().HandleData()); });
}

}  // namespace Keylink
