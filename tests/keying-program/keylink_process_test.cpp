// The logger's keying object driving the real keylink process.
#include <signal.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>

#include "radio/cw/keying_protocol.h"
#include "radio/cw/shared_block.h"
#include "platform/comm_port.h"
#include "radio/keying_link.h"
#include "tests/support/pty_pair.h"
#include "tests/keying-program/keying_fixture.h"

namespace {

class KeylinkProcessTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        CW::SetBlockSide(CW::BlockSide::Logger);
        CW::SetSharedMemoryName(KeyingTest::UniqueBlockName());
        CW::RemoveStaleSharedMemory();
        ASSERT_TRUE(CW::OpenSharedMemory());
        CW::SetCWControlString("Tovo", "", 30, 1, true);
    }
    void TearDown() override {
        cw.reset();
        CW::CloseSharedMemory();
        ProgramStateTest::TearDown();
    }
    // ms only bounds a wait that fails: a loaded machine may hold a process for seconds.
    static bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    static bool Alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

    std::unique_ptr<CWInt> cw = std::make_unique<CWInt>();
};

TEST_F(KeylinkProcessTest, SendsReportsAndExits) {
    cw->Start();
    ASSERT_TRUE(cw->IsRunning());
    cw->SetContestWordSpacing(7);
    cw->Setweight(0.5);
    cw->SetCWPort(0);
    cw->Initialize(0);
    cw->Setwpm(5);
    EXPECT_EQ(cw->wpm(), 8);
    cw->Setwpm(40);
    EXPECT_EQ(cw->Version(), "1.0.0");
    EXPECT_EQ(cw->ProcessID(), cw->KeylinkPid());

    QSignalSpy stopped(cw.get(), &CWInt::StoppedSending);
    QSignalSpy completed(cw.get(), &CWInt::MessageCompleted);
    CW::SetCWControlString("Tovo", "DL1ABC", 40, 5);
    CW::PutSendText("TEST");
    cw->sendstr("TEST", "CW", 0);
    ASSERT_TRUE(WaitFor([&] { return completed.count() > 0; }));
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(CW::IsSending());
    EXPECT_EQ(CW::GetSentText(), "TEST");

    const qint64 pid = cw->KeylinkPid();
    QElapsedTimer t;
    t.start();
    // It ends by itself after its three seconds: the logger lets it go, nothing kills it.
    cw->ExitProgram();
    ASSERT_TRUE(WaitFor([&] { return !Alive(pid); }));
    EXPECT_GE(t.elapsed(), 2500);
}

// Esc then at once an F key: the stopped message ends with its one report, and the new one is
// keyed from its start with its own.
TEST_F(KeylinkProcessTest, AStopFollowedAtOnceByANewSendKeysTheNewMessage) {
    cw->Start();
    cw->SetContestWordSpacing(7);
    cw->Setweight(0.5);
    cw->SetCWPort(0);
    cw->Initialize(0);
    QStringList order;
    QObject::connect(cw.get(), &CWInt::StoppedSending, [&] { order << "StoppedSending"; });
    QObject::connect(cw.get(), &CWInt::MessageCompleted, [&] { order << "MessageCompleted"; });
    CW::SetCWControlString("Tovo", "DL1ABC", 40, 5);
    CW::PutSendText("TEST TEST");
    cw->sendstr("TEST TEST", "CW", 0);
    ASSERT_TRUE(WaitFor([&] { return CW::GetSentText().size() >= 2; }));
    CW::SetCWControlString("Tovo", "DL1ABC", 40, 5, true);
    cw->StopSending();
    CW::PutSendText("TU");
    CW::SetCWControlString("Tovo", "DL1ABC", 40, 5);
    cw->sendstr("TU", "CW", 0);
    ASSERT_TRUE(WaitFor([&] { return order.size() >= 4; })) << order.join(' ').toStdString();
    WaitFor([] { return false; }, 100);  // nothing more may follow
    EXPECT_EQ(order, QStringList({"StoppedSending", "MessageCompleted", "StoppedSending", "MessageCompleted"}));
    EXPECT_EQ(CW::GetSentText(), "TU");
    EXPECT_FALSE(CW::IsSending());
}

TEST_F(KeylinkProcessTest, ADeadKeyingProgramIsRestartedOnceWithItsSettings) {
    cw->Start();
    cw->Setweight(0.7);
    cw->Initialize(0);
    QSignalSpy restarted(cw.get(), &CWInt::Restarted);
    QSignalSpy lost(cw.get(), &CWInt::Lost);
    const qint64 first = cw->KeylinkPid();
    ::kill(static_cast<pid_t>(first), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return restarted.count() == 1; }));
    EXPECT_NE(cw->KeylinkPid(), first);
    EXPECT_DOUBLE_EQ(cw->weight(), 0.7);

    ::kill(static_cast<pid_t>(cw->KeylinkPid()), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return lost.count() == 1; }));
    EXPECT_EQ(restarted.count(), 1);
    EXPECT_THROW(cw->wpm(), KeyingLinkError);
}

// A get asked for later: its answer comes from the event loop and reflects what was put
// before it, also when it arrives while a call waits for its own answer; a keying program that
// is stopped (too slow) or gone fails it once, with the reason, and a late answer is dropped.
TEST_F(KeylinkProcessTest, AGetAskedForLaterIsAnsweredOrFailedExactlyOnce) {
    cw->Start();
    cw->SetIsWinkey(true);
    QVariantList answers;
    QStringList failures;
    const auto ask = [&](QObject* context) {
        cw->GetLater("IsWinkey", context, [&](const QVariant& v) { answers << v; }, [&](const QString& why) { failures << why; });
    };
    QObject asker;
    ask(&asker);
    EXPECT_TRUE(answers.isEmpty());
    // The answer comes while this call waits for its own: kept for after it.
    EXPECT_EQ(cw->Version(), "1.0.0");
    ASSERT_TRUE(WaitFor([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QVariantList{true});
    // An asker gone before the answer hears nothing.
    {
        QObject gone;
        ask(&gone);
    }
    cw->SetIsWinkey(false);
    ask(&asker);
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.last(), QVariant(false));

    // Stopped: no answer in time. Continued: its late answer is not taken for a new question's.
    const qint64 pid = cw->KeylinkPid();
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
    QElapsedTimer t;
    t.start();
    ask(&asker);
    ASSERT_TRUE(WaitFor([&] { return !failures.isEmpty(); }));
    EXPECT_GE(t.elapsed(), CWInt::kReplyTimeoutMs / 2);  // it waited, not failed at once
    EXPECT_TRUE(failures.last().contains("No answer")) << failures.last().toStdString();
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    cw->SetIsWinkey(true);
    ask(&asker);
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers.last(), QVariant(true));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(answers.size(), 3);
    EXPECT_EQ(failures.size(), 1);

    // Gone for good (the second death), with a question open and one asked after.
    QSignalSpy lost(cw.get(), &CWInt::Lost);
    ::kill(static_cast<pid_t>(cw->KeylinkPid()), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return cw->Restarts() == 1; }));
    ::kill(static_cast<pid_t>(cw->KeylinkPid()), SIGSTOP);
    ask(&asker);
    ::kill(static_cast<pid_t>(cw->KeylinkPid()), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return lost.count() == 1 && failures.size() == 2; })) << failures.size();
    ask(&asker);
    EXPECT_EQ(failures.size(), 2);  // never from inside the asking call
    ASSERT_TRUE(WaitFor([&] { return failures.size() == 3; }));
    EXPECT_EQ(answers.size(), 3);
}

TEST_F(KeylinkProcessTest, TheLoggersPortIsLentWhileOpen) {
    TestSupport::PtyPair pty;
    Platform::CommPort::SetDeviceFor(3, pty.SlaveName());
    cw->Start();
    cw->Initialize(3);
    Platform::CommPort* port = cw->CommPort();
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(cw->Get("CommPortOpen").toBool());
    port->SetPortOpen(true);
    EXPECT_TRUE(cw->Get("CommPortOpen").toBool());
    // CAT bytes stay with the logger.
    port->Output(QByteArray("FA;"));
    EXPECT_EQ(pty.Read(3), QByteArray("FA;"));
    port->SetPortOpen(false);
    EXPECT_FALSE(cw->Get("CommPortOpen").toBool());
    Platform::CommPort::ClearDeviceMap();
}

TEST_F(KeylinkProcessTest, AStaleKeyingProgramIsEndedAtStart) {
    cw->Start();
    const qint64 stale = cw->KeylinkPid();
    // A crashed logger leaves its keying program behind; the next start ends it.
    auto second = std::make_unique<CWInt>();
    second->Start();
    EXPECT_TRUE(WaitFor([&] { return !Alive(stale) || cw->Restarts() > 0; }));
    EXPECT_TRUE(second->IsRunning());
    second.reset();
}

// A frame announcing 4 GB used to make keylink keep everything sent after it.
TEST_F(KeylinkProcessTest, KeylinkDropsAConnectionThatSendsAnOversizedFrame) {
    const QString server = QStringLiteral("tovo-keylink-test-%1").arg(QCoreApplication::applicationPid());
    QProcess keylink;
    keylink.setProcessChannelMode(QProcess::ForwardedChannels);
    keylink.start(CWInt::KeylinkPath(), {"--server", server, "--block", CW::SharedMemoryName()});
    ASSERT_TRUE(keylink.waitForStarted(5000));
    QLocalSocket link;
    ASSERT_TRUE(WaitFor([&] {
        link.connectToServer(server);
        return link.waitForConnected(100);
    }));

    // A sound call first: it is answered.
    KeyingProtocol::Message version;
    version.id = 1;
    version.object = "CWInt";
    version.member = "Version";
    link.write(KeyingProtocol::Encode(version));
    QByteArray got;
    std::optional<KeyingProtocol::Message> reply;
    ASSERT_TRUE(WaitFor([&] {
        got += link.readAll();
        if (!reply) reply = KeyingProtocol::TakeFrame(got);
        return reply.has_value();
    }));
    EXPECT_EQ(reply->args.value(0).toString(), "1.0.0");

    // Then 4 GB announced, and 64 KB after it every few milliseconds: the connection is
    // dropped at the header and the program ends, as it does when its logger goes away.
    QByteArray header;
    QDataStream(&header, QIODevice::WriteOnly) << quint32(0xFFFFFFFFu);
    link.write(header);
    const QByteArray chunk(64 * 1024, 'x');
    int sent = 0;
    const bool dropped = WaitFor([&] {
        if (link.state() == QLocalSocket::ConnectedState && sent < 1000) {
            link.write(chunk);
            ++sent;
        }
        return link.state() == QLocalSocket::UnconnectedState;
    });
    EXPECT_TRUE(dropped) << sent << " chunks taken";
    // The wait above runs the event loop, which may already have seen the program end; waiting
    // for a program that has ended answers false.
    EXPECT_TRUE(keylink.state() == QProcess::NotRunning || keylink.waitForFinished(30000));
    EXPECT_EQ(keylink.exitStatus(), QProcess::NormalExit);
}

// The logger's side: a keying program that answers with frames that cannot be believed is
// ended and started again once, as after a crash; the second time it is given up.
TEST_F(KeylinkProcessTest, AKeyingProgramSendingBadFramesIsRestartedThenGivenUp) {
    const QString stand_in = QCoreApplication::applicationDirPath() + "/bad_keylink";
    ASSERT_TRUE(QFile::exists(stand_in));
    struct Case {
        const char* mode;
        bool awaiting;  // the bad frame comes while a call waits for its answer
    } cases[] = {{"long", false}, {"list", false}, {"long", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.awaiting ? ", awaiting an answer" : ", between calls"));
        qputenv("TOVO_KEYLINK", stand_in.toLocal8Bit());
        qputenv("TOVO_BAD_FRAME", c.mode);
        cw = std::make_unique<CWInt>();
        QSignalSpy restarted(cw.get(), &CWInt::Restarted);
        QSignalSpy lost(cw.get(), &CWInt::Lost);
        cw->Start();
        const qint64 first = cw->KeylinkPid();
        if (c.awaiting) {
            // Refused for its bad frame (the refusal names it), not given up on after the wait.
            try {
                cw->Version();
                ADD_FAILURE() << "a bad frame was taken for an answer";
            } catch (const KeyingLinkError& e) {
                EXPECT_TRUE(QString::fromLocal8Bit(e.what()).startsWith("No answer from the keying program for CWInt.Version: "))
                    << e.what();
            }
        }
        ASSERT_TRUE(WaitFor([&] { return lost.count() == 1; }));
        EXPECT_EQ(restarted.count(), 1);
        EXPECT_FALSE(Alive(first));
        EXPECT_THROW(cw->wpm(), KeyingLinkError);
        cw.reset();
    }
    qunsetenv("TOVO_KEYLINK");
    qunsetenv("TOVO_BAD_FRAME");
}

}  // namespace
