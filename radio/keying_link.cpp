/*
 * Starts the keylink program as a child process, sends it numbered messages over a local socket
 * and passes serial descriptors over a separate socket pair. Puts and plain calls are written at
 * once, while gets and calls with a result wait in Await, or finish from the event loop when asked
 * through GetLater. Both ways of reading share one byte buffer, so m_awaiting decides which of
 * them may take frames. Settings are journaled as they are sent. If the child dies for the first
 * time, it is launched again, the journal is replayed and the open ports are lent afresh.
 */
#include "radio/keying_link.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include "platform/comm_port.h"
#include "platform/data_folder.h"
#include "radio/cw/shared_block.h"

using KeyingProtocol::Kind;
using KeyingProtocol::Message;

namespace {

QString PidFile() { return Platform::DataPath(QStringLiteral("keylink.pid")); }

// The pid file may outlive its process and the system may have given the number to another
// program, so the name in /proc is compared too. A pid that no longer exists has no comm file and
// gives false.
bool IsKeylinkProcess(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "keylink";
}

// Members whose effect must be repeated when the keying program is started again.
bool IsSetUpCall(const QString& object, const QString& member) {
    // Calls such as sendstr and Tune are left out, so a restart does not repeat them on the air.
    static const QStringList cw{"Initialize", "SetComPort", "SetFSComPort", "CWWindowOpen", "ReversePaddles",
                                "LeadTime", "TailTime", "CharExtension", "KeyComp", "HangTime", "SetWPMPrivate"};
    static const QStringList wk{"SetManualSpeed", "init"};
    return object == "CWInt" ? cw.contains(member) : object == "Winkey" && wk.contains(member);
}

}  // namespace

Winkey::Winkey(CWInt& owner) : m_owner(owner) {}

// The getters block until the answer is in and throw KeyingLinkError after kReplyTimeoutMs; the
// members below that return nothing are only written to the socket.
bool Winkey::IsCommPortOpen() { return m_owner.Get("CommPortOpen", "Winkey").toBool(); }
int Winkey::Rev() { return m_owner.Get("Rev", "Winkey").toInt(); }
int Winkey::CallBegin() { return m_owner.Get("CallBegin", "Winkey").toInt(); }
QString Winkey::CallBeingSent() { return m_owner.Get("CallBeingSent", "Winkey").toString(); }
void Winkey::SetManualSpeed(int speed) { m_owner.Invoke("SetManualSpeed", {speed}, "Winkey"); }
void Winkey::reinit(int portNumber) { m_owner.Invoke("reinit", {portNumber}, "Winkey"); }
// Together with SetManualSpeed, this is a Winkey call that IsSetUpCall accepts, so it is repeated
// after a restart.
void Winkey::init(int portNumber, bool closeFirst) { m_owner.Invoke("init", {portNumber, closeFirst}, "Winkey"); }
void Winkey::term() { m_owner.Invoke("term", {}, "Winkey"); }
void Winkey::PutChar(const QString& text) { m_owner.Invoke("PutChar", {text}, "Winkey"); }
void Winkey::PutInt(int value) { m_owner.Invoke("PutInt", {value}, "Winkey"); }
void Winkey::sendCW(const QString& text, bool initial) { m_owner.Invoke("sendCW", {text, initial}, "Winkey"); }
void Winkey::SetBufPTT(bool on, bool disable) { m_owner.Invoke("SetBufPTT", {on, disable}, "Winkey"); }
void Winkey::SetBufWPM(int speed) { m_owner.Invoke("SetBufWPM", {speed}, "Winkey"); }
void Winkey::SetWPM(int speed) { m_owner.Invoke("SetWPM", {speed}, "Winkey"); }
void Winkey::HostClose() { m_owner.Invoke("HostClose", {}, "Winkey"); }
void Winkey::CancelWPM() { m_owner.Invoke("CancelWPM", {}, "Winkey"); }
void Winkey::StopSending() { m_owner.Invoke("StopSending", {}, "Winkey"); }
void Winkey::ClearBuf() { m_owner.Invoke("ClearBuf", {}, "Winkey"); }
void Winkey::CallChanged() { m_owner.Invoke("CallChanged", {}, "Winkey"); }
void Winkey::Tune() { m_owner.Invoke("Tune", {}, "Winkey"); }
void Winkey::SetPinConfig() { m_owner.Invoke("SetPinConfig", {}, "Winkey"); }
void Winkey::SetPinAndBufWPM(int speed) { m_owner.Invoke("SetPinAndBufWPM", {speed}, "Winkey"); }
void Winkey::SendKeepAlive() { m_owner.Invoke("SendKeepAlive", {}, "Winkey"); }

// The Winkey gets a reference to an object still being built; its constructor just stores it and
// must not call through it.
CWInt::CWInt(QObject* parent) : QObject(parent), m_winkey(*this) {}

CWInt::~CWInt() {
    if (m_process) {
        // Without this, the end brought about below would reach OnProcessFinished and start a new
        // keying program during destruction.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            // The child has 3 s to end on its own before it is killed; the wait after that lets
            // QProcess collect it.
            if (!m_process->waitForFinished(3000)) m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    if (m_fdChannel >= 0) ::close(m_fdChannel);
    QFile::remove(PidFile());
}

QString CWInt::KeylinkPath() {
    const QByteArray env = qgetenv("TOVO_KEYLINK");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/keylink");
}

void CWInt::EndStaleKeyingProgram() {
    QFile f(PidFile());
    if (!f.open(QIODevice::ReadOnly)) return;
    const qint64 pid = f.readAll().trimmed().toLongLong();
    f.close();
    // Unreadable content converts to 0. Zero and negative numbers must not reach kill, where they
    // address process groups instead of one process.
    if (pid > 0 && IsKeylinkProcess(pid)) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        QElapsedTimer t;
        t.start();
        while (IsKeylinkProcess(pid) && t.elapsed() < 2000) QThread::msleep(20);
        // The name is checked again, so the hard kill goes only to a keylink that outlasted the 2
        // s of polling.
        if (IsKeylinkProcess(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    QFile::remove(PidFile());
}

// A live process is not enough: between its start and the connection, or after DropBadPeer has
// aborted the socket, nothing can be sent.
bool CWInt::IsRunning() const {
    return m_process && m_process->state() == QProcess::Running && m_socket &&
           m_socket->state() == QLocalSocket::ConnectedState;
}

qint64 CWInt::KeylinkPid() const { return m_process ? m_process->processId() : 0; }

void CWInt::Start() {
    // This has to come first, because Launch overwrites the pid file, the record by which the
    // earlier process is found.
    EndStaleKeyingProgram();
    Launch();
}

void CWInt::Launch() {
    // One end stays here for lending ports; the other is inherited by the child, which learns its
    // number from --fd-channel. The kept end is marked close-on-exec so the child does not hold it
    // as well.
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0) throw KeyingLinkError("Cannot create the port channel");
    ::fcntl(pair[0], F_SETFD, FD_CLOEXEC);
    if (m_fdChannel >= 0) ::close(m_fdChannel);
    m_fdChannel = pair[0];

    // The restart count makes the name new for each launch: process 4321 uses tovo-keylink-4321-0
    // first and tovo-keylink-4321-1 after a restart, so the new connection cannot meet the dead
    // program's socket.
    const QString server = QStringLiteral("tovo-keylink-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_restarts);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the logger's port mapping through its environment, port 3 as TOVO_COM3, so
    // both resolve a number to the same device.
    for (const auto& [number, device] : Platform::CommPort::DeviceMap())
        env.insert(QStringLiteral("TOVO_COM%1").arg(number), device);
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(QDir::currentPath());
    m_process->start(KeylinkPath(), {"--server", server, "--block", CW::SharedMemoryName(), "--fd-channel",
                                     QString::number(pair[1]), "--parent",
                                     QString::number(QCoreApplication::applicationPid())});
    // The child's end of the pair may be closed here only after the child has started, since it
    // inherits the descriptor at that moment.
    const bool started = m_process->waitForStarted(5000);
    ::close(pair[1]);
    if (!started) throw KeyingLinkError("The keying program could not be started: " + m_process->errorString());
    QFile pid(PidFile());
    // A failed write is tolerated: keying works without the file, but a later run could not find
    // this process.
    if (pid.open(QIODevice::WriteOnly | QIODevice::Truncate)) pid.write(QByteArray::number(m_process->processId()));

    m_socket = std::make_unique<QLocalSocket>();
    QElapsedTimer t;
    t.start();
    // The child needs time to open its server, so connecting is retried for about 5 s, and given
    // up early if the process has ended.
    while (t.elapsed() < 5000) {
        m_socket->connectToServer(server);
        if (m_socket->waitForConnected(200)) break;
        if (m_process->state() != QProcess::Running) break;
        QThread::msleep(20);
    }
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        m_process->kill();
        m_process->waitForFinished(1000);
        throw KeyingLinkError("The keying program does not answer");
    }
    // Half a frame left by a former process would spoil the framing of the new one's first
    // message.
    m_buffer.clear();
    // The handlers are connected only now, so a failure during launch is reported by the exception
    // alone and not also by OnProcessFinished.
    connect(m_socket.get(), &QLocalSocket::readyRead, this, &CWInt::OnReadyRead);
    connect(m_process.get(), &QProcess::finished, this, &CWInt::OnProcessFinished);
}

void CWInt::OnProcessFinished() {
    // After ExitProgram the end is expected, and neither a restart nor Lost follows.
    if (m_exiting) return;
    CW::LogError(QStringLiteral("The keying program ended unexpectedly (exit code %1)").arg(m_process->exitCode()));
    // A program started anew never heard those questions.
    FailAllLater(QStringLiteral("The keying program ended"));
    if (m_restarts >= 1) {
        emit Lost();
        return;
    }
    // Counted before Launch, which builds the server name from it. A second death then finds 1 and
    // ends in Lost.
    ++m_restarts;
    // Let go of the dead process's objects only after its signal handlers are done.
    m_socket.release()->deleteLater();
    m_process.release()->deleteLater();
    try {
        Launch();
        const std::vector<Message> journal = m_journal;
        // Send is used because Put and Invoke would journal each message again. Settings go before
        // the ports, in their recorded order.
        for (const Message& m : journal) Send(m);
        // The ports stayed open in the logger, but the new process holds none of their
        // descriptors.
        for (const auto& [number, port] : m_ports)
            if (port->PortOpen()) LendPort(port.get());
        emit Restarted();
    } catch (const KeyingLinkError& e) {
        CW::LogError(QString::fromLocal8Bit(e.what()));
        emit Lost();
    }
}

void CWInt::Send(const Message& m) {
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        throw KeyingLinkError("The keying program is not running");
    m_socket->write(KeyingProtocol::Encode(m));
    // Flushing pushes the bytes out now, without waiting for the caller to return to the event
    // loop.
    m_socket->flush();
}

// A repeated put replaces the old value in its old place, while set-up calls are appended each
// time. Put A=1, LeadTime(10), Put A=2, LeadTime(20) leaves A=2, LeadTime(10), LeadTime(20), so
// the replay ends with the latest values.
void CWInt::Journal(const Message& m) {
    if (m.kind == Kind::Put) {
        for (Message& j : m_journal) {
            if (j.kind == Kind::Put && j.object == m.object && j.member == m.member) {
                j = m;
                return;
            }
        }
        m_journal.push_back(m);
    } else if (m.kind == Kind::Call && IsSetUpCall(m.object, m.member)) {
        m_journal.push_back(m);
    }
}

void CWInt::Put(const QString& name, const QVariant& value, const QString& object) {
    Message m;
    m.kind = Kind::Put;
    m.object = object;
    m.member = name;
    m.args = {value};
    // Journaling comes before sending, so a value put after the child has died, when Send throws,
    // is still replayed by the restart.
    Journal(m);
    Send(m);
}

void CWInt::Invoke(const QString& name, const QVariantList& args, const QString& object) {
    Message m;
    m.kind = Kind::Call;
    m.object = object;
    m.member = name;
    m.args = args;
    Journal(m);
    Send(m);
}

QVariant CWInt::Get(const QString& name, const QString& object) {
    Message m;
    m.kind = Kind::Get;
    m.object = object;
    m.member = name;
    return Await(m);
}

// Calls made this way are not journaled, even for a member that IsSetUpCall would accept.
QVariant CWInt::CallWithResult(const QString& name, const QVariantList& args, const QString& object) {
    Message m;
    m.kind = Kind::Call;
    m.object = object;
    m.member = name;
    m.args = args;
    return Await(m);
}

// Sends the question under a fresh id and reads the socket directly until the reply with that id
// arrives. It blocks the calling thread without running the event loop, and throws on refusal, bad
// frame or timeout.
QVariant CWInt::Await(Message m) {
    m.id = m_nextId++;
    Send(m);
    // The socket's own signal must not take the reply away while we wait for it.
    m_awaiting = true;
    // The destructor runs on return and on every throw, so the flag cannot stay set and silence
    // OnReadyRead. Whatever was read but not used is handed over from the event loop, as no new
    // readyRead may come for it.
    struct Done {
        CWInt* self;
        ~Done() {
            self->m_awaiting = false;
            if (!self->m_pendingFrames.empty() || !self->m_buffer.isEmpty())
                QTimer::singleShot(0, self, &CWInt::OnReadyRead);
        }
    } done{this};
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (m_socket) m_buffer.append(m_socket->readAll());
        for (;;) {
            std::optional<Message> frame;
            try {
                frame = KeyingProtocol::TakeFrame(m_buffer);
            } catch (const KeyingProtocol::BadFrame& e) {
                DropBadPeer(e);
                throw KeyingLinkError(QStringLiteral("No answer from the keying program for %1.%2: %3")
                                          .arg(m.object, m.member, QString::fromLocal8Bit(e.what())));
            }
            if (!frame) break;
            if (frame->kind == Kind::Reply && frame->id == m.id) {
                // A refusal carries its reason in the member field.
                if (frame->failed) throw KeyingLinkError(frame->member);
                // A reply without arguments yields an invalid QVariant, which the callers'
                // conversions turn into 0, false or an empty string.
                return frame->args.value(0);
            }
            // Events and later answers that arrive meanwhile are delivered once this call has
            // returned; other replies are those of calls that gave up waiting.
            if (frame->kind == Kind::Event || (frame->kind == Kind::Reply && m_later.count(frame->id)))
                m_pendingFrames.push_back(*frame);
        }
        // The limit covers the whole wait, not each read: if an event arrives after 1200 ms, 1800
        // ms remain for the reply.
        const qint64 left = kReplyTimeoutMs - t.elapsed();
        if (left <= 0 || !m_socket || !m_socket->waitForReadyRead(static_cast<int>(left)))
            throw KeyingLinkError(QStringLiteral("No answer from the keying program for %1.%2").arg(m.object, m.member));
    }
}

void CWInt::GetLater(const QString& name, QObject* context, std::function<void(const QVariant&)> answered,
                     std::function<void(const QString&)> failed, const QString& object) {
    Message m;
    m.kind = Kind::Get;
    m.object = object;
    m.member = name;
    m.id = m_nextId++;
    // Registered before sending, so each way of ending finds the entry by id. Whichever comes
    // first removes it, and the others then find nothing.
    m_later[m.id] = Later{context, std::move(answered), std::move(failed), object + QLatin1Char('.') + name};
    const quint32 id = m.id;
    try {
        Send(m);
    } catch (const KeyingLinkError& e) {
        // Never from inside the asking call: the asker may not be ready for it yet.
        QTimer::singleShot(0, this, [this, id, why = QString::fromLocal8Bit(e.what())] { FailLater(id, why); });
        return;
    }
    // The timer is not cancelled when an answer arrives; it simply no longer finds the id.
    QTimer::singleShot(kReplyTimeoutMs, this, [this, id] {
        if (const auto it = m_later.find(id); it != m_later.end())
            FailLater(id, QStringLiteral("No answer from the keying program for ") + it->second.what);
    });
}

void CWInt::Answer(const Message& reply) {
    const auto it = m_later.find(reply.id);
    // The question has already ended, for instance by timeout, so a late reply is dropped.
    if (it == m_later.end()) return;
    if (reply.failed) {
        FailLater(reply.id, reply.member);
        return;
    }
    // The entry is taken out before the callback runs, because the callback may ask again and
    // change m_later. If context is gone, the entry is still removed but nothing is called.
    Later later = std::move(it->second);
    m_later.erase(it);
    if (later.context && later.answered) later.answered(reply.args.value(0));
}

void CWInt::FailLater(quint32 id, const QString& reason) {
    const auto it = m_later.find(id);
    if (it == m_later.end()) return;
    Later later = std::move(it->second);
    m_later.erase(it);
    if (later.context && later.failed) later.failed(reason);
}

void CWInt::FailAllLater(const QString& reason) {
    // The ids are fixed now, so questions asked before the timer fires, perhaps to the restarted
    // program, are not failed with the old ones.
    std::vector<quint32> ids;
    for (const auto& [id, later] : m_later) ids.push_back(id);
    // After the restart is done: an asker may well use this object again.
    QTimer::singleShot(0, this, [this, ids, reason] {
        for (const quint32 id : ids) FailLater(id, reason);
    });
}

void CWInt::OnReadyRead() {
    if (m_awaiting) return;
    if (m_socket) m_buffer.append(m_socket->readAll());
    std::vector<Message> frames;
    // Frames set aside by Await are older than those in the buffer and go first. Swapping them out
    // leaves the member empty for a handler that itself calls Await.
    frames.swap(m_pendingFrames);
    try {
        while (auto frame = KeyingProtocol::TakeFrame(m_buffer))
            if (frame->kind == Kind::Event || frame->kind == Kind::Reply) frames.push_back(*frame);
    } catch (const KeyingProtocol::BadFrame& e) {
        // Frames taken before the bad one are still delivered below.
        DropBadPeer(e);
    }
    for (const Message& f : frames) {
        if (f.kind == Kind::Event) Dispatch(f);
        else Answer(f);
    }
}

void CWInt::DropBadPeer(const KeyingProtocol::BadFrame& error) {
    CW::LogError(QStringLiteral("Bad frame from the keying program (%1): it is ended")
                     .arg(QString::fromLocal8Bit(error.what())));
    // Once a frame is bad, the start of the next one cannot be found, so the rest is discarded.
    m_buffer.clear();
    if (m_socket) m_socket->abort();
    // Its end is handled as a crash: the program is started again with its settings.
    if (m_process && m_process->state() != QProcess::NotRunning) m_process->kill();
}

void CWInt::Dispatch(const Message& m) {
    // Names that match nothing below are ignored, and a missing argument reads as 0 or an empty
    // string.
    const QString& e = m.member;
    if (e == "CallFinished") emit CallFinished();
    else if (e == "MessageCompleted") emit MessageCompleted();
    else if (e == "OnComm") emit OnComm(m.args.value(0).toInt());
    else if (e == "PaddleInterrupt") emit PaddleInterrupt();
    else if (e == "SendingError") emit SendingError();
    else if (e == "Sleeping") emit Sleeping();
    else if (e == "StoppedSending") emit StoppedSending();
    else if (e == "TwoThirdsFull") emit TwoThirdsFull();
    else if (e == "WinkeyManualSpeed") emit WinkeyManualSpeed(m.args.value(0).toInt());
    else if (e == "WinkeyVersion") emit WinkeyVersion(m.args.value(0).toString());
    else if (e == "WinkeyNotDetected") emit WinkeyNotDetected();
    else if (e == "FSOnDetected") emit FSOnDetected();
}

void CWInt::SetCWPort(int port) { Put(QStringLiteral("CWPort"), port); }

// Creates the control on first use and keeps it in m_ports, so the pointer stays valid as long as
// this object. Keying and footswitch share one control if their numbers are equal. Serial events
// are passed on with an index from zero: port 3 emits OnComm(2).
Platform::CommPort* CWInt::PortFor(int portNumber) {
    auto& slot = m_ports[portNumber];
    if (!slot) {
        slot = std::make_unique<Platform::CommPort>();
        slot->SetCommPort(portNumber);
        Platform::CommPort* port = slot.get();
        connect(port, &Platform::CommPort::PortOpenChanged, this, [this, port](bool open) {
            // The exception is caught here because it must not travel through Qt's signal delivery
            // into whoever opened or closed the port.
            try {
                if (open) LendPort(port);
                else CallWithResult("ReturnPort", {port->PortNumber()}, "Host");
            } catch (const KeyingLinkError& e) {
                CW::LogError(QString::fromLocal8Bit(e.what()));
            }
        });
        // Serial events of the lent ports reach the logger as the keying object's events.
        connect(port, &Platform::CommPort::OnComm, this, [this, port] { emit OnComm(port->PortNumber() - 1); });
    }
    return slot.get();
}

void CWInt::LendPort(Platform::CommPort* port) {
    // A closed port has nothing to lend; PortOpenChanged brings it here again once it opens.
    if (port->Handle() < 0 || m_fdChannel < 0) return;
    if (!KeyingProtocol::SendFd(m_fdChannel, port->Handle())) throw KeyingLinkError("Cannot lend the port");
    // The descriptor travels on its own channel without a number, so this call names the port it
    // belongs to. Waiting for the answer finishes one loan before the next and turns a refusal
    // into an exception.
    CallWithResult("LendPort", {port->PortNumber()}, "Host");
}

// Compares addresses with the controls made by PortFor, whether they are open or not.
bool CWInt::IsLentPort(const Platform::CommPort* port) const {
    for (const auto& [number, lent] : m_ports)
        if (lent.get() == port) return true;
    return false;
}

Platform::CommPort* CWInt::CommPort() { return m_cwPort > 0 ? PortFor(m_cwPort) : nullptr; }

// Null until SetFSComPort has accepted a number from 1 to 8.
Platform::CommPort* CWInt::FSCommPort() {
    if (m_fsPort < 1 || m_fsPort > 8) return nullptr;
    return PortFor(m_fsPort);
}

void CWInt::Initialize(int portNumber) {
    Invoke("Initialize", {portNumber});
    // Zero or less is still sent but leaves the local choice alone: after Initialize(3) and
    // Initialize(0), CommPort still returns port 3. If Invoke throws, the number is not taken over
    // either.
    if (portNumber > 0) m_cwPort = portNumber;
}

void CWInt::SetComPort(int portNumber) {
    Invoke("SetComPort", {portNumber});
    if (portNumber > 0) m_cwPort = portNumber;
}

void CWInt::SetFSComPort(int fsPortNumber) {
    Invoke("SetFSComPort", {fsPortNumber});
    // A number such as 9 is passed on to the keying program, but the earlier footswitch port stays
    // selected here.
    if (fsPortNumber >= 1 && fsPortNumber <= 8) m_fsPort = fsPortNumber;
}

void CWInt::CloseCommPort() {
    // Closing through the control lets the handler set up in PortFor send ReturnPort.
    if (Platform::CommPort* port = CommPort(); port && port->PortOpen()) port->SetPortOpen(false);
}

void CWInt::ExitProgram() {
    // Set before the call, so that the end it causes is not taken for a crash.
    m_exiting = true;
    Invoke("ExitProgram");
}

namespace TovoLoggerCommon {

// Needs no CWInt object, since the pid file alone identifies the process.
void CloseKeylinkWindow() { CWInt::EndStaleKeyingProgram(); }

}  // namespace TovoLoggerCommon
