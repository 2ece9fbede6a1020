// The real program with radio 1 set up as an FT-2000 on a pseudo-terminal, played by a small
// scripted radio of the test: the entry window's caption follows the radio's VFO, and a
// frequency typed into the call field tunes the radio with its own "FA" command.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>
#include <atomic>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

// An FT-2000 on the master side of a pty: answers IF, OI, FR, FT and AG0 from its state and
// takes FA/FB commands. Runs on a thread of its own so that it answers while the test waits.
class YaesuWalkRadio {
public:
    YaesuWalkRadio() { m_thread = std::thread([this] { Run(); }); }
    ~YaesuWalkRadio() {
        m_stop = true;
        m_thread.join();
    }
    QString Device() const { return m_pty.SlaveName(); }
    void Set(int hzA, char mode) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hzA = hzA;
        m_mode = mode;
    }
    QByteArray Heard() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    static QByteArray Reply(const char* code, int hz, char mode) {
        return QByteArray(code) + "001" + QByteArray::number(hz).rightJustified(8, '0') + "+000000" + mode + "00000;";
    }
    void Run() {
        QByteArray pending;
        while (!m_stop) {
            pollfd p{m_pty.MasterFd(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(m_pty.MasterFd(), buf, sizeof buf);
            if (n <= 0) continue;
            pending.append(buf, int(n));
            for (qsizetype end; (end = pending.indexOf(';')) >= 0;) {
                const QByteArray command = pending.left(end + 1);
                pending.remove(0, end + 1);
                QByteArray answer;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_heard += command;
                    if (command == "IF;") answer = Reply("IF", m_hzA, m_mode);
                    else if (command == "OI;") answer = Reply("OI", 7040000, '2');
                    else if (command == "FR;") answer = "FR0;";
                    else if (command == "FT;") answer = "FT0;";
                    else if (command == "AG0;") answer = "AG0100;";
                    else if (command.startsWith("FA") && command.size() > 3) m_hzA = command.mid(2, command.size() - 3).toInt();
                }
                if (!answer.isEmpty()) m_pty.Write(answer);
            }
        }
    }

    TestSupport::PtyPair m_pty;
    std::mutex m_mutex;
    int m_hzA = 14025120;
    char m_mode = '3';
    QByteArray m_heard;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

using YaesuFollowWalk = EndToEnd::ProgramWalk;

TEST_F(YaesuFollowWalk, AnFT2000IsFollowedAndTunedFromTheCallField) {
    YaesuWalkRadio radio;
    BindRadio(1, 281, "FT-2000", radio.Device());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(CaptionShows(program, "14025.12 CW FT-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // The operator turns the dial and switches to USB: the caption follows.
    radio.Set(14026500, '2');
    EXPECT_TRUE(CaptionShows(program, "14026.50 USB FT-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // A frequency typed into the call field tunes the radio.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("14030"));
    program.Key(QStringLiteral("Return"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && !radio.Heard().contains("FA14030000;")) QThread::msleep(50);
    EXPECT_TRUE(radio.Heard().contains("FA14030000;")) << radio.Heard().right(200).toStdString();
    EXPECT_TRUE(CaptionShows(program, "14030.00 USB FT-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
