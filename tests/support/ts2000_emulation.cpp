/*
 * Builds a radio out of outside programs: rigctld with hamlib's dummy rig holds the state,
 * rigctlcom connects to it over loopback TCP and speaks the TS-2000 protocol on one end of a socat
 * pseudo-terminal pair. The program under test opens the other end, given by RadioDevice. Start
 * brings the parts up in that order, since each needs the one before it, and leaves the reason in
 * m_error when it returns false. Query and Reads go to the daemon through rigctl, past the serial
 * line, so they show what the radio's state really became.
 */
#include "tests/support/ts2000_emulation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include "tests/support/hamlib_rig.h"
#include "tests/support/reserved_ports.h"

namespace TestSupport {

namespace {

QString Program(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Asks politely first and kills after two seconds; the last wait collects the killed process and
// returns at once when it has already ended.
void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(2000)) p.kill();
    p.waitForFinished(2000);
}

// Whether the process has the device (a link to a pseudo-terminal) open.
bool HoldsDevice(qint64 pid, const QString& device) {
    // The links under /proc name the real terminal, so the device's own link is resolved before
    // comparing; a device that does not exist gives an empty path and counts as not held.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (pid <= 0 || target.isEmpty()) return false;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // QDir::System is needed because the links to terminals are device files, which QDir::Files
    // alone leaves out.
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target) return true;
    return false;
}

}  // namespace

Ts2000Emulation::Ts2000Emulation() = default;

// The serial side goes first, as it is a client of the daemon.
Ts2000Emulation::~Ts2000Emulation() {
    Stop(m_com);
    Stop(m_daemon);
}

QString Ts2000Emulation::Unavailable() {
    for (const char* name : {"rigctld", "rigctlcom", "rigctl"})
        if (Program(name).isEmpty())
            return QStringLiteral("hamlib's %1 is not installed (package libhamlib-utils): skipped").arg(QLatin1String(name));
    if (SocatPtyPair::Socat().isEmpty()) return QStringLiteral("socat is not installed: skipped");
    return {};
}

bool Ts2000Emulation::Start(double kHz, const QString& mode) {
    m_port = ReservedPort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free loopback port");
        return false;
    }
    // Error output is merged in so that the failure text below can quote it.
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.start(Program("rigctld"), {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                                        QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(m_port),
                                        QStringLiteral("-P"), QStringLiteral("RIG")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("rigctld did not start");
        return false;
    }
    // The daemon answers once it listens.
    QElapsedTimer t;
    t.start();
    bool up = false;
    while (!up && t.elapsed() < 8000) {
        up = Dummy({QStringLiteral("V"), QStringLiteral("VFOA")});
        if (!up) QThread::msleep(50);
    }
    // Every VFO gets the narrow passband: the TS-2000's start-up commands select VFO B for a
    // moment, and a split reads the other VFO too. VFO A is the current one at the end.
    for (const char* vfo : {"VFOB", "Sub", "Main", "VFOA"})
        up = up && Dummy({QStringLiteral("V"), QString::fromLatin1(vfo), QStringLiteral("M"), mode, QStringLiteral("500")});
    // The rig takes whole hertz: 14025.0 kHz is sent as 14025000.
    if (!up || !Dummy({QStringLiteral("F"), QString::number(qRound64(kHz * 1000))})) {
        m_error = QStringLiteral("rigctld does not answer: ") + QString::fromLocal8Bit(m_daemon.readAll());
        return false;
    }
    m_pair = std::make_unique<SocatPtyPair>();
    if (!m_pair->IsOpen()) {
        m_error = QStringLiteral("socat did not make the pseudo-terminal pair");
        return false;
    }
    m_com.setProcessChannelMode(QProcess::MergedChannels);
    QStringList comArguments{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                             QStringLiteral("127.0.0.1:") + QString::number(m_port), QStringLiteral("-R"),
                             m_pair->EndA(), QStringLiteral("-S"), QStringLiteral("9600")};
    // With recording on, the output goes to a file and readAll has nothing to return, which is why
    // the failure text further down also joins CommandsHeard. The redirection must be set before
    // the start.
    if (m_record && m_logDir.isValid()) {
        comArguments << QStringLiteral("-vvvv");
        m_com.setStandardOutputFile(m_logDir.filePath(QStringLiteral("rigctlcom.log")));
    }
    m_com.start(Program("rigctlcom"), comArguments);
    if (!m_com.waitForStarted(5000)) {
        m_error = QStringLiteral("rigctlcom did not start");
        return false;
    }
    // rigctlcom opens its end after it has connected to the daemon; bytes the program sends
    // before would go unanswered.
    t.restart();
    // Ends on whichever comes first: the device is open, the process has ended, or 30 seconds have
    // passed; the two checks below tell these apart.
    while (!HoldsDevice(m_com.processId(), m_pair->EndA()) && m_com.state() != QProcess::NotRunning && t.elapsed() < 30000)
        QThread::msleep(20);
    if (m_com.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("rigctlcom ended: ") + QString::fromLocal8Bit(m_com.readAll()) + CommandsHeard().join(QString());
        return false;
    }
    if (!HoldsDevice(m_com.processId(), m_pair->EndA())) {
        m_error = QStringLiteral("rigctlcom never opened ") + m_pair->EndA();
        return false;
    }
    return true;
}

// An empty result can mean a failed run as well as a command that printed nothing.
QString Ts2000Emulation::Query(const QStringList& arguments) {
    QString output;
    return RunRigctl(arguments, &output) ? output.trimmed() : QString();
}

// Keeps the first line only, for reads that answer with several, such as a mode followed by its
// passband.
QString Ts2000Emulation::Reads(const QString& read) {
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]+"));
    const QStringList lines = Query({read}).split(lineEnd, Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

// Each call is a rigctl process of its own, connected to the daemon's port, so Start must have
// chosen that port. It blocks for up to eight seconds, and output is left untouched on a timeout.
bool Ts2000Emulation::RunRigctl(const QStringList& arguments, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program("rigctl"),
            QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                        QStringLiteral("127.0.0.1:") + QString::number(m_port)} + arguments);
    if (!p.waitForFinished(8000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Empty unless recording was on; the log is read afresh at each call, so later calls also see
// newer commands.
QStringList Ts2000Emulation::CommandsHeard() const {
    QFile log(m_logDir.filePath(QStringLiteral("rigctlcom.log")));
    if (!m_record || !log.open(QIODevice::ReadOnly)) return {};
    // Its verbose log names each command it handles: "handle_ts2000: cmd=MD3;".
    static const QByteArray mark = "handle_ts2000: cmd=";
    QStringList commands;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (const qsizetype at = line.indexOf(mark); at >= 0)
            commands << QString::fromLatin1(line.mid(at + mark.size()).trimmed());
    return commands;
}

// Empty until Start has got as far as making the pair.
QString Ts2000Emulation::RadioDevice() const { return m_pair ? m_pair->EndB() : QString(); }

// Looks at rigctlcom alone, not at the daemon.
bool Ts2000Emulation::IsRunning() const { return m_com.state() != QProcess::NotRunning; }

}  // namespace TestSupport
