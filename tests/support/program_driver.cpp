#include "tests/support/program_driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>

#include "tests/support/program_process.h"
#include "tests/support/reserved_ports.h"

namespace EndToEnd {

ProgramDriver::ProgramDriver(QString home) : m_home(std::move(home)) {
    m_controlPath = QDir(m_home).absoluteFilePath(QStringLiteral("control.sock"));
    // The rotor's UDP ports, and the XML-RPC ports of the fldigi the digital windows 1 and 2 start.
    for (const quint16 fixed : {quint16(13010), quint16(12040), quint16(7362), quint16(7366)})
        if (const quint16 port = TestSupport::ReservedPort()) m_ports.append({fixed, port});
}

quint16 ProgramDriver::Port(quint16 fixed) const {
    for (const auto& [from, to] : m_ports)
        if (from == fixed) return to;
    return fixed;
}

ProgramDriver::~ProgramDriver() {
    m_socket.abort();
    TestSupport::KillProgram(m_process, m_home);
}

bool ProgramDriver::Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TOVO_TESTING"));  // the boxes are shown, as to an operator
    env.insert(QStringLiteral("TOVO_LOGGER_HOME"), m_home);
    // The window system's own settings (what a file dialog keeps) stay in the walk's folder: the
    // operator's, shared by every program on the machine behind one lock, are not touched, nor
    // waited for.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_home).absoluteFilePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("TOVO_TEST_CONTROL"), m_controlPath);
    QStringList moved;
    for (const auto& [from, to] : m_ports) moved << QStringLiteral("%1:%2").arg(from).arg(to);
    env.insert(QStringLiteral("TOVO_TEST_PORTS"), moved.join(QLatin1Char(',')));
    env.insert(m_environment);
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + m_program, {});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("not started: ") + m_process.errorString();
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && IsRunning()) {
        m_socket.abort();
        m_socket.connectToServer(m_controlPath);
        if (m_socket.waitForConnected(500)) return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("no control line at ") + m_controlPath;
    return false;
}

QString ProgramDriver::Ask(const QString& line) {
    if (m_socket.state() != QLocalSocket::ConnectedState) return {};
    m_socket.write(line.toUtf8() + '\n');
    m_socket.flush();
    // Every question is answered, in order, once the program's event loop gets to it; a busy
    // machine may take long. A question given up on would leave its late answer to be read as
    // the next one's, so the line is dropped instead, once the program has plainly hung.
    // The bound tells a hang from load, nothing more: a busy machine delays an answer, a hung
    // program never gives one. It checks no speed (that is bench/'s): an answer that took longer
    // than kSlowAskMs is reported, so that load which comes near the bound is seen, not hidden.
    constexpr qint64 kHungAskMs = 120000;
    constexpr qint64 kSlowAskMs = 10000;
    QElapsedTimer t;
    t.start();
    while (!m_socket.canReadLine()) {
        if (!m_socket.waitForReadyRead(200) && m_socket.state() != QLocalSocket::ConnectedState) return {};
        if (t.elapsed() > kHungAskMs || !IsRunning()) {
            m_error = QStringLiteral("no answer to \"%1\" within two minutes").arg(line);
            m_socket.abort();
            return {};
        }
    }
    if (t.elapsed() > kSlowAskMs)
        std::printf("[ slow     ] the program answered \"%s\" after %lld ms\n", qPrintable(line.left(60)), qint64(t.elapsed()));
    return QString::fromUtf8(m_socket.readLine()).trimmed();
}

void ProgramDriver::Key(const QString& sequence) { Ask(QStringLiteral("key ") + sequence); }
void ProgramDriver::Type(const QString& text) { Ask(QStringLiteral("type ") + text); }
void ProgramDriver::Click(const QString& name) { Ask(QStringLiteral("click ") + name); }
void ProgramDriver::RightClick(const QString& name) { Ask(QStringLiteral("rclick ") + name); }
void ProgramDriver::Press(const QString& sequence) { Ask(QStringLiteral("press ") + sequence); }
void ProgramDriver::Release(const QString& sequence) { Ask(QStringLiteral("release ") + sequence); }
void ProgramDriver::Tap(const QString& sequence) { Ask(QStringLiteral("tap ") + sequence); }
void ProgramDriver::ClickAt(const QString& name, int x, int y) {
    Ask(QStringLiteral("clickat %1 %2 %3").arg(name).arg(x).arg(y));
}

QJsonObject ProgramDriver::State() {
    m_last = QJsonDocument::fromJson(Ask(QStringLiteral("state")).toUtf8()).object();
    return m_last;
}

QJsonObject ProgramDriver::Text(const QString& objectName) {
    return QJsonDocument::fromJson(Ask(QStringLiteral("text ") + objectName).toUtf8()).object();
}

QJsonArray ProgramDriver::Windows() {
    return QJsonDocument::fromJson(Ask(QStringLiteral("windows")).toUtf8()).object().value(QStringLiteral("windows")).toArray();
}

bool ProgramDriver::Grab(const QString& windowName, const QString& file) {
    return Ask(QStringLiteral("grab ") + windowName + QLatin1Char(' ') + file) == QLatin1String("ok");
}

void ProgramDriver::Close(const QString& windowName) { Ask(QStringLiteral("close ") + windowName); }

void ProgramDriver::Move(const QString& windowName, int x, int y) {
    Ask(QStringLiteral("move %1 %2 %3").arg(windowName).arg(x).arg(y));
}

QJsonObject ProgramDriver::Stall() {
    return QJsonDocument::fromJson(Ask(QStringLiteral("stall")).toUtf8()).object();
}

QJsonObject ProgramDriver::Services() {
    return QJsonDocument::fromJson(Ask(QStringLiteral("services")).toUtf8()).object();
}

namespace {

// The program at work on what it was given: inputs waiting their turn, or one begun that has
// neither returned nor stopped in a box of its own (an export writing its file, a log opening).
bool AtWork(const QJsonObject& s) {
    const bool inBox = !s.value(QStringLiteral("modal")).toObject().isEmpty() ||
                       !s.value(QStringLiteral("popup")).toObject().isEmpty();
    return s.value(QStringLiteral("pending")).toInt() > 0 || (s.value(QStringLiteral("running")).toInt() > 0 && !inBox);
}

// An answer this slow means the program's event loop was held up by work of its own.
constexpr qint64 kSlowAnswerMs = 250;

}  // namespace

bool ProgramDriver::WaitFor(const std::function<bool(const QJsonObject&)>& test, int ms) {
    // The time allowed runs while the program is idle. On a slow or busy machine the program may
    // still be carrying out the inputs that bring the condition about: that time is the
    // machine's, not the wait's, up to a bound that still ends a wait on a program that hangs.
    // The idle time tells the fault: the program, with nothing left to do, never got there. The
    // bound on the whole wait only tells a hang (a program forever at work) from a busy machine
    // (a program slowly at work). It checks no speed (that is bench/'s): a wait that spent more
    // than kSlowWaitMs at work is reported, so that load which comes near the bound is seen.
    constexpr qint64 kHungWaitMs = 90000;
    constexpr qint64 kSlowWaitMs = 20000;
    const qint64 longest = std::max<qint64>(qint64(ms) * 6, kHungWaitMs);
    QElapsedTimer total;
    total.start();
    qint64 idle = 0;
    int pause = m_quickPolls ? 2 : 50;
    for (;;) {
        QElapsedTimer step;
        step.start();
        const QJsonObject& s = State();
        if (test(s)) {
            if (total.elapsed() - idle > kSlowWaitMs)
                std::printf("[ slow     ] a wait took %lld ms, %lld of them while the program was at work\n", qint64(total.elapsed()),
                            qint64(total.elapsed() - idle));
            return true;
        }
        const bool atWork = AtWork(s) || step.elapsed() > kSlowAnswerMs;
        QThread::msleep(pause);
        if (m_quickPolls) pause = qMin(pause * 2, total.elapsed() < 500 ? 10 : 50);
        if (!atWork) idle += step.elapsed();
        if (idle >= ms || total.elapsed() >= longest || !IsRunning()) return false;
    }
}

bool ProgramDriver::ChooseFile(const QString& path, int ms) {
    const auto inDialog = [](const QJsonObject& s) { return ModalClass(s) == QLatin1String("QFileDialog"); };
    const auto settled = [](const QJsonObject& s) { return s.value(QStringLiteral("pending")).toInt() == 0; };
    if (!WaitFor(
            [&](const QJsonObject& s) {
                return inDialog(s) && settled(s) && FocusName(s) == QLatin1String("fileNameEdit") &&
                       s.value(QStringLiteral("windowActive")).toObject().value(QStringLiteral("class")).toString() ==
                           QLatin1String("QFileDialog");
            },
            ms)) {
        m_error = QStringLiteral("no file dialog ready for a name");
        return false;
    }
    Key(QStringLiteral("Ctrl+A"));
    Type(path);
    if (!WaitFor([&](const QJsonObject& s) { return settled(s) && (!inDialog(s) || FocusText(s) == path); }, ms) ||
        !inDialog(m_last)) {
        m_error = QStringLiteral("the file dialog did not take the name: ") + FocusText(m_last);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        Key(QStringLiteral("Return"));
        // The dialog closes as the key is handled.
        if (!WaitFor(settled, ms)) break;
        if (!inDialog(m_last)) return true;
    }
    m_error = QStringLiteral("the file dialog stayed open");
    return false;
}

bool ProgramDriver::ChooseContest(const QString& key, int ms) {
    // The dialog's own loop runs inside the input that opened it, and keys typed let events run
    // between them: the inputs sent are taken once none waits and none runs beside that one.
    const int opener = State().value(QStringLiteral("running")).toInt();
    const auto settled = [opener](const QJsonObject& s) {
        return s.value(QStringLiteral("pending")).toInt() == 0 && s.value(QStringLiteral("running")).toInt() <= opener;
    };
    const auto shown = [&] { return Text(QStringLiteral("LogTypeCombo")).value(QStringLiteral("text")).toString(); };
    // The key goes into the box whole, at whatever pace the program takes the keys, and is
    // taken with Return only once the box shows it.
    Click(QStringLiteral("LogTypeCombo"));
    Key(QStringLiteral("Ctrl+A"));
    Type(key);
    if (!WaitFor([&](const QJsonObject& s) { return settled(s) && shown() == key; }, ms)) {
        m_error = QStringLiteral("the contest box did not take the key: ") + shown();
        return false;
    }
    Key(QStringLiteral("Return"));
    // Once Return is carried out the box shows the contest it took, or the one chosen before
    // where no contest has that key.
    if (!WaitFor([&](const QJsonObject& s) { return settled(s) && s.value(QStringLiteral("popup")).toObject().isEmpty(); }, ms) ||
        shown() != key) {
        m_error = QStringLiteral("the contest box shows ") + shown() + QStringLiteral(", not ") + key +
                  QStringLiteral(" (in front: ") + ModalClass(m_last) + QLatin1Char(' ') + ModalText(m_last) +
                  QStringLiteral(", list open: ") +
                  m_last.value(QStringLiteral("popup")).toObject().value(QStringLiteral("class")).toString() +
                  QStringLiteral(", inputs waiting: ") + QString::number(m_last.value(QStringLiteral("pending")).toInt()) +
                  QLatin1Char(')');
        return false;
    }
    return true;
}

bool ProgramDriver::MoveClock(const QString& argument) { return Ask(QStringLiteral("clock ") + argument) == QLatin1String("ok"); }

QString ProgramDriver::ModalClass(const QJsonObject& s) {
    return s.value(QStringLiteral("modal")).toObject().value(QStringLiteral("class")).toString();
}
QString ProgramDriver::ModalText(const QJsonObject& s) {
    const QJsonObject m = s.value(QStringLiteral("modal")).toObject();
    return m.value(QStringLiteral("title")).toString() + QStringLiteral(": ") + m.value(QStringLiteral("text")).toString();
}
QString ProgramDriver::ActiveClass(const QJsonObject& s) {
    return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("class")).toString();
}
QString ProgramDriver::FocusName(const QJsonObject& s) {
    return s.value(QStringLiteral("focus")).toObject().value(QStringLiteral("name")).toString();
}
QString ProgramDriver::FocusText(const QJsonObject& s) {
    return s.value(QStringLiteral("focus")).toObject().value(QStringLiteral("text")).toString();
}
bool ProgramDriver::InputsDone(const QJsonObject& s) {
    return s.value(QStringLiteral("pending")).toInt() == 0 && s.value(QStringLiteral("running")).toInt() == 0;
}

bool ProgramDriver::Signal(int signalNumber, int ms) {
    ::kill(pid_t(m_process.processId()), signalNumber);
    const bool ended = m_process.waitForFinished(ms);
    TestSupport::RemoveBlockIfKilled(m_process, m_home);
    return ended;
}

}  // namespace EndToEnd
