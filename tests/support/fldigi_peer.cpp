/*
 * Builds a private fldigi set-up in layers and drives it over XML-RPC. The constructor looks for
 * the programs, makes the folder and starts the X display, then the sound server; StartStation
 * puts a fldigi on top of both. A failed step leaves its reason in m_skip or m_error, and
 * StartStation goes no further unless both are empty. Text goes out and decoded text comes back
 * through StationCall, which opens a new connection to m_stationPort for each call. The destructor
 * ends the station before the two servers it depends on.
 */
#include "tests/support/fldigi_peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include "tests/support/reserved_ports.h"

namespace TestSupport {

namespace {

// Waits for a condition another process brings about, asking at short intervals.
template <typename Test>
bool FldigiPeerWait(Test test, int timeoutMs) {
    // The condition is asked before the clock is read, so even a timeout of 0 gives it one try. A
    // slow test can overrun the limit, because the time is looked at only between tries. The sleep
    // runs no event loop, so nothing that depends on Qt events advances here.
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (test()) return true;
        if (t.elapsed() >= timeoutMs) return false;
        QThread::msleep(50);
    }
}

// Truncating replaces an earlier file of the same name, and a write that takes fewer bytes than
// given counts as a failure.
bool FldigiPeerWriteFile(const QString& path, const QByteArray& contents) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contents) == contents.size();
}

}  // namespace

// A missing program ends the constructor before the folder exists: m_dir stays null, Folder() is
// empty and no process has been started. Only the first missing program is named.
FldigiPeer::FldigiPeer() {
    for (const char* program : {"Xvfb", "pulseaudio", "fldigi"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_skip = QStringLiteral("%1 is not installed (scripts/packages.txt lists it)").arg(QLatin1String(program));
            return;
        }
    }
    // A short path: the sound server's socket path must fit a Unix socket address.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tovo-fldigi-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no test folder");
        return;
    }
    QDir(Folder()).mkpath(QStringLiteral("run"));
    // XDG_RUNTIME_DIR has to belong to the user alone (mode 0700), and this folder is handed to
    // the programs as exactly that.
    QFile::setPermissions(Folder() + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!StartXvfb() || !StartPulse()) return;
}

// The station is asked over XML-RPC to quit by itself first. The port is 0 until StartStation has
// chosen one, so a peer that never got that far skips the call. The sound server and the display
// go last because fldigi is a client of both.
FldigiPeer::~FldigiPeer() {
    if (m_stationPort && m_station.state() != QProcess::NotRunning)
        StationCall(QStringLiteral("fldigi.terminate"), "<param><value><i4>0</i4></value></param>");
    End(m_station);
    End(m_pulse);
    End(m_xvfb);
}

// Goes from gentle to hard: a wait, then terminate, then kill, with up to 5 s after each signal.
// Only the station gets 3 s at the start, since it has just been asked to quit; the servers have
// had no such request, so their wait is 0. A process that was never started returns at once.
void FldigiPeer::End(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    if (p.waitForFinished(p.processId() && &p == &m_station ? 3000 : 0)) return;
    p.terminate();  // by its process id
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

QString FldigiPeer::Folder() const { return m_dir ? m_dir->path() : QString(); }

QString FldigiPeer::PulseSocket() const { return Folder() + QStringLiteral("/run/pulse.sock"); }

quint16 FldigiPeer::FreePort() { return ReservedPort(); }

// The process id spreads the first try over 90 to 489, so parallel test runs seldom begin at the
// same number: id 1234 gives 90 + 34, display :124. Both the lock file and the socket are looked
// at, as either one marks a number as taken.
bool FldigiPeer::StartXvfb() {
    // A display number nobody holds; should another run take it first, the next one.
    for (int n = 90 + int(QCoreApplication::applicationPid() % 400); n < 1000; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        m_xvfb.setProcessChannelMode(QProcess::MergedChannels);
        m_xvfb.setStandardOutputFile(Folder() + QStringLiteral("/xvfb.log"));
        m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A program that cannot be launched at all would fail the same way on the next number, so
        // this leaves the loop for the error below.
        if (!m_xvfb.waitForStarted(5000)) break;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        FldigiPeerWait([&] { return QFile::exists(socket) || m_xvfb.state() == QProcess::NotRunning; }, 10000);
        if (m_xvfb.state() != QProcess::NotRunning && QFile::exists(socket)) {
            m_display = QStringLiteral(":%1").arg(n);
            return true;
        }
        // The same QProcess is used for the next number, and it cannot start again while its old
        // process is running.
        End(m_xvfb);
    }
    m_error = QStringLiteral("Xvfb did not start");
    return false;
}

// Needs Folder() and its run subfolder to exist. The script makes "air" the default for playing
// and its monitor the default for recording, so a client that names no device both sends into and
// listens to the same sink.
bool FldigiPeer::StartPulse() {
    const QString config = Folder() + QStringLiteral("/pulse.pa");
    const QByteArray script = "load-module module-native-protocol-unix socket=" + PulseSocket().toUtf8() +
                              " auth-anonymous=1\n"
                              "load-module module-null-sink sink_name=air\n"
                              "set-default-sink air\n"
                              "set-default-source air.monitor\n";
    if (!FldigiPeerWriteFile(config, script)) {
        m_error = QStringLiteral("cannot write ") + config;
        return false;
    }
    // HOME and the runtime folder point into the test folder, which keeps the user's own
    // PulseAudio settings and socket out of play. An inherited display or server address is
    // dropped for the same reason.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Folder());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder() + QStringLiteral("/run"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    m_pulse.setProcessEnvironment(env);
    m_pulse.setProcessChannelMode(QProcess::MergedChannels);
    m_pulse.setStandardOutputFile(Folder() + QStringLiteral("/pulse.log"));
    // With -n the default script is not loaded, so the modules come from our file alone. An idle
    // time of -1 keeps the server up while no fldigi is connected, as between the constructor and
    // StartStation.
    m_pulse.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("-F"), config, QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes")});
    if (!m_pulse.waitForStarted(5000) ||
        !FldigiPeerWait([&] { return QFile::exists(PulseSocket()) || m_pulse.state() == QProcess::NotRunning; }, 15000) ||
        m_pulse.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("pulseaudio did not start (see %1/pulse.log)").arg(Folder());
        return false;
    }
    return true;
}

// The folder may be the station's or one for a fldigi started elsewhere; both then meet on the
// same sound server, because the socket path is written into the settings. The folder is made if
// needed, and existing settings files are replaced.
bool FldigiPeer::PrepareConfigDir(const QString& dir) const {
    if (!QDir().mkpath(dir)) return false;
    const QByteArray defs = "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:" +
                            PulseSocket().toUtf8() + "</PULSESERVER></FLDIGI_DEFS>\n";
    const QByteArray prefs =
        "; FLTK preferences file format 1.0\n; vendor: w1hkj.com\n; application: fldigi\n\n[.]\n\n"
        "version:4.1.23\ndual_channels:YES\nafc_enabled:0\n";
    return FldigiPeerWriteFile(dir + QStringLiteral("/fldigi_def.xml"), defs) &&
           FldigiPeerWriteFile(dir + QStringLiteral("/fldigi.prefs"), prefs);
}

// A failure here sets m_error, which makes Ready() false, so a second call on the same peer
// returns at once.
bool FldigiPeer::StartStation(int timeoutMs) {
    if (!Ready()) return false;
    const QString dir = Folder() + QStringLiteral("/station");
    if (!PrepareConfigDir(dir)) {
        m_error = QStringLiteral("cannot write the station's settings");
        return false;
    }
    // Stored before the start because the wait below already calls StationText, which connects to
    // this port.
    m_stationPort = FreePort();
    const quint16 arq = FreePort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), Folder());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder() + QStringLiteral("/run"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_station.setProcessEnvironment(env);
    m_station.setWorkingDirectory(dir);
    m_station.setProcessChannelMode(QProcess::MergedChannels);
    m_station.setStandardOutputFile(Folder() + QStringLiteral("/station.log"));
    m_station.start(QStringLiteral("fldigi"), {QStringLiteral("--xmlrpc-server-port"), QString::number(m_stationPort),
                                               QStringLiteral("--arq-server-port"), QString::number(arq),
                                               QStringLiteral("--config-dir"), dir, QStringLiteral("-ti"),
                                               QStringLiteral("Station")});
    // A launched process is not enough: the station counts as up when fldigi.name returns some
    // text. Until its server listens, StationCall gives an empty answer and the question is put
    // again.
    if (!m_station.waitForStarted(5000) ||
        !FldigiPeerWait([&] { return m_station.state() == QProcess::NotRunning || !StationText(QStringLiteral("fldigi.name")).isEmpty(); },
                        timeoutMs) ||
        m_station.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("the station's fldigi did not answer (see %1/station.log)").arg(Folder());
        return false;
    }
    return true;
}

// Blocks for up to 2 s to connect and about 2 s more for the answer. A refused connection, a
// timeout and an incomplete answer all come back as an empty array, so callers treat empty as
// failure.
QByteArray FldigiPeer::StationCall(const QString& method, const QByteArray& paramsXml) const {
    QTcpSocket s;
    s.connectToHost(QHostAddress(QHostAddress::LocalHost), m_stationPort);
    if (!s.waitForConnected(2000)) return {};
    const QByteArray body = "<?xml version=\"1.0\"?><methodCall><methodName>" + method.toUtf8() +
                            "</methodName><params>" + paramsXml + "</params></methodCall>";
    s.write("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        if (!s.waitForReadyRead(200) && s.state() != QAbstractSocket::ConnectedState) break;
        answer += s.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0) continue;
        static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
        const auto m = length.match(QString::fromLatin1(answer.left(end)));
        // The body counts as whole by its length, not by the connection closing. With the blank
        // line found at 100 and a Content-Length of 50, the answer must have reached 154 bytes.
        if (m.hasMatch() && answer.size() - end - 4 >= m.captured(1).toLongLong()) return answer.mid(end + 4);
    }
    return {};
}

QString FldigiPeer::StationText(const QString& method, const QByteArray& paramsXml) const {
    // The type tag is optional, so "<value>rx</value>" gives "rx" and "<value><i4>5</i4></value>"
    // gives "5". An empty answer matches nothing and gives an empty text.
    static const QRegularExpression value(QStringLiteral("<value>\\s*(?:<(?:string|i4|int|double)>)?([^<]*)"));
    return value.match(QString::fromUtf8(StationCall(method, paramsXml))).captured(1);
}

QString FldigiPeer::StationReceived() const {
    static const QRegularExpression data(QStringLiteral("<base64>([^<]*)</base64>"));
    const auto m = data.match(QString::fromLatin1(StationCall(QStringLiteral("rx.get_data"))));
    return QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
}

bool FldigiPeer::StationSend(const QString& text) const {
    // The text travels inside XML, so "a<b" must go as "a&lt;b". The ^r added after it is fldigi's
    // own mark for going back to receive.
    const QByteArray escaped = text.toHtmlEscaped().toUtf8();
    if (StationCall(QStringLiteral("text.add_tx"), "<param><value><string>" + escaped + "^r</string></value></param>").isEmpty())
        return false;
    return !StationCall(QStringLiteral("main.tx")).isEmpty();
}

// The waits run the event loop, so heard() may depend on signals handled in this thread. Each wait
// is cut to the time left: with 10 s allowed and 8.5 s gone, the pause after a copy is 1.5 s, not
// 3 s.
bool FldigiPeer::StationRepeatUntil(const QString& text, const std::function<bool()>& heard, int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    const auto left = [&] { return int(qMax<qint64>(0, timeoutMs - t.elapsed())); };
    while (left() > 0) {
        if (!StationSend(text)) return false;
        // Out once the station has been seen sending and is back in receive; the receiving side
        // then has the copy, or its last letters, in a moment.
        bool sending = false;
        const bool done = QTest::qWaitFor(
            [&] {
                if (heard()) return true;
                const QString trx = StationText(QStringLiteral("main.get_trx_status"));
                sending = sending || trx == QLatin1String("tx");
                // The status also reads "rx" before the sending has begun, so "rx" counts only
                // after "tx" has been seen.
                return sending && trx == QLatin1String("rx");
            },
            left());
        if (!done) return heard();
        if (heard() || QTest::qWaitFor(heard, qMin(3000, left()))) return true;
    }
    return heard();
}

}  // namespace TestSupport
