/*
 * Starts a private Xvfb and then openbox on it, both as child processes owned by the object. The
 * constructor runs the whole sequence: check the programs, make a temporary folder, start the
 * server, start the window manager. Each step needs the one before it, and the first failure
 * leaves its reason in m_missing or m_error and ends the sequence. The destructor takes the two
 * processes down in reverse order. Readiness is judged by files that appear, the X socket for the
 * server and a touched file for openbox, while watching that the process has not ended.
 */
#include "tests/support/window_manager_display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace TestSupport {

namespace {

// Waits for what another process brings about, asking at short intervals.
template <typename Test>
bool DesktopWait(Test test, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (test()) return true;
        if (t.elapsed() >= timeoutMs) return false;
        QThread::msleep(20);
    }
}

}  // namespace

WindowManagerDisplay::WindowManagerDisplay(const QSize& screen) {
    // An absent program goes to m_missing rather than m_error, so a caller can tell it from a
    // failed start.
    for (const char* program : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_missing = QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(QLatin1String(program));
            return;
        }
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/tovo-desktop-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no folder for the desktop");
        return;
    }
    if (StartServer(screen)) StartWindowManager();
}

WindowManagerDisplay::~WindowManagerDisplay() {
    // The window manager is a client of the server, so it ends first, while its display still
    // exists.
    End(m_manager);
    End(m_server);
}

void WindowManagerDisplay::SetWindowManagerHeld(bool held) {
    // A process that is not running has process id 0, and kill() with 0 would signal the whole
    // process group of the test itself.
    if (m_manager.state() == QProcess::NotRunning || held == m_held) return;
    m_held = held;
    ::kill(pid_t(m_manager.processId()), held ? SIGSTOP : SIGCONT);
}

void WindowManagerDisplay::End(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    // A process stopped by SIGSTOP does not act on SIGTERM until it is continued; without this the
    // wait below would use up its 5 seconds.
    if (&p == &m_manager) SetWindowManagerHeld(false);
    p.terminate();  // by its own process id
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// Process id 4321 gives 500 + 321 = 821 as the first number, and up to 40 numbers are tried from
// there, those skipped as taken included.
bool WindowManagerDisplay::StartServer(const QSize& screen) {
    // A display number nobody holds, well above those a desktop or a remote login uses; should
    // another test take it first, the server refuses it and the next one is tried.
    for (int n = 500 + int(QCoreApplication::applicationPid() % 2000), tries = 0; tries < 40; ++n, ++tries) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(socket)) continue;
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(m_dir->filePath(QStringLiteral("xvfb.log")));
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A program that cannot be launched at all would fail the same way on every number, so the
        // loop ends here.
        if (!m_server.waitForStarted(5000)) break;
        DesktopWait([&] { return QFile::exists(socket) || m_server.state() == QProcess::NotRunning; }, 10000);
        if (m_server.state() != QProcess::NotRunning && QFile::exists(socket)) {
            m_display = QStringLiteral(":%1").arg(n);
            return true;
        }
        End(m_server);
    }
    m_error = QStringLiteral("Xvfb did not start");
    return false;
}

bool WindowManagerDisplay::StartWindowManager() {
    // The window manager's settings and caches in the test's folder; it tells it is ready by
    // running its start-up command once it manages the screen.
    const QString ready = m_dir->filePath(QStringLiteral("ready"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir->filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath(QStringLiteral("data")));
    m_manager.setProcessEnvironment(env);
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.setStandardOutputFile(m_dir->filePath(QStringLiteral("openbox.log")));
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                QStringLiteral("touch ") + ready});
    // The state is asked once more after the wait, because the wait also ends with true when
    // openbox has exited.
    if (!m_manager.waitForStarted(5000) ||
        !DesktopWait([&] { return QFile::exists(ready) || m_manager.state() == QProcess::NotRunning; }, 15000) ||
        m_manager.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("openbox did not start on ") + m_display;
        return false;
    }
    return true;
}

}  // namespace TestSupport
