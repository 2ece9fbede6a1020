// The keyer driver against a scripted WinKeyer on a pseudo-terminal.
#include <QElapsedTimer>

#include "keying-program/keylink_main.h"
#include "keying-program/winkey.h"
#include "tests/keying-program/keying_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

// The values are ints so that bytes above 0x7F, such as 0x80 | 20, can be written plainly; the
// cast narrows each one to a char.
QByteArray Hex(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v) b.append(static_cast<char>(x));
    return b;
}

class WinkeyTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(pty.IsOpen());
        CW::SetBlockSide(CW::BlockSide::KeyingProgram);
        CW::SetSharedMemoryName(KeyingTest::UniqueBlockName());
        ASSERT_TRUE(CW::OpenSharedMemory());
        // Port 5 is mapped to the terminal's slave side, so init(5) in the tests talks to the
        // script at the other end. The mapping is global and is cleared in TearDown.
        Platform::CommPort::SetDeviceFor(5, pty.SlaveName());
        // The driver's pauses become one round of event processing, so a test does not wait them
        // out and bytes can still arrive.
        Keylink::Winkey::SetPauseFunction([](int) { QCoreApplication::processEvents(); });
        // The revision is global and would otherwise carry over from a test that had already
        // detected a keyer.
        Keylink::Winkey::gRevision = 0;
        form = std::make_unique<Keylink::KeylinkMain>();
        cw = std::make_unique<Keylink::CWInt>(form.get());
        cw->Initialize(0);
        cw->Setweight(0.5);
        cw->SetContestWordSpacing(7);
        cw->SetIsWinkey(true);
        cw->SetWPMPrivate(30);
        wk = cw->WinKeyObj();
        QObject::connect(cw.get(), &Keylink::CWInt::WinkeyVersion, [this](const QString& v) { events << "Version " + v; });
        QObject::connect(cw.get(), &Keylink::CWInt::CallFinished, [this] { events << "CallFinished"; });
        QObject::connect(cw.get(), &Keylink::CWInt::WinkeyManualSpeed, [this](int s) { events << QString("Pot %1").arg(s); });
        QObject::connect(cw.get(), &Keylink::CWInt::PaddleInterrupt, [this] { events << "PaddleInterrupt"; });
        QObject::connect(cw.get(), &Keylink::CWInt::StoppedSendingEvent, [this] { events << "StoppedSending"; });
        QObject::connect(cw.get(), &Keylink::CWInt::MessageCompleted, [this] { events << "MessageCompleted"; });
    }
    void TearDown() override {
        // The driver goes before the form, because it was built with a pointer to that form. From
        // here on wk, which came from cw, must not be used.
        cw.reset();
        form.reset();
        Keylink::Winkey::SetPauseFunction({});
        Platform::CommPort::ClearDeviceMap();
        CW::CloseSharedMemory();
        CW::SetBlockSide(CW::BlockSide::Logger);
        ProgramStateTest::TearDown();
    }
    static void RunEvents(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Everything the driver wrote to the keyer so far.
    QByteArray Sent() {
        // Events run first so that the driver can finish writing. The bytes returned are used up,
        // so each comparison covers just what was written since the last call.
        RunEvents(30);
        return pty.Read(1, 100) + pty.Read(100000, 20);
    }
    // Opens host mode and answers with revision 23; returns what init wrote.
    QByteArray OpenKeyer() {
        // The opening bytes are collected before the answer is written. What the driver sends in
        // reply to the revision stays unread, which is why the tests call Sent() once more before
        // their own steps.
        wk->init(5);
        const QByteArray open = Sent();
        pty.Write(Hex({23}));
        RunEvents(100);
        return open;
    }
    // Fills the shared block as the logging side would: the call and 30 WPM first, then the text.
    // In the text, "!" stands for the call, as the speed test's expected bytes show.
    void Record(const QString& call, const QString& text) {
        CW::SetCWControlString("K1ABC", call, 30, 7, false);
        CW::PutSendText(text);
    }

    TestSupport::PtyPair pty;
    std::unique_ptr<Keylink::KeylinkMain> form;
    std::unique_ptr<Keylink::CWInt> cw;
    // Borrowed from cw, which owns the keyer object.
    Keylink::Winkey* wk = nullptr;
    // The driver's signals as text in the order they came, so a test can check their sequence as
    // well as their presence.
    QStringList events;
};

TEST_F(WinkeyTest, OpenDetectsTheRevisionAndLoadsTheSettings) {
    EXPECT_EQ(OpenKeyer(), Hex({0x13, 0x13, 0x13, 0x13, 0x00, 0x02}));
    EXPECT_TRUE(form->WinkeyInit.isActive() || Keylink::Winkey::gRevision == 23);
    // The settings follow only after the revision has arrived. The weight 0.5 from SetUp appears
    // here as 0x03, 50.
    EXPECT_EQ(Sent(), Hex({0x0E, 0x04, 0x05, 10, 45, 0xFF, 0x01, 0x00, 0x09, 0x05, 0x04, 0, 0, 0x10, 0, 0x11, 0,
                           0x03, 50, 0x07}));
    EXPECT_EQ(wk->Rev, 23);
    EXPECT_EQ(events, QStringList{"Version 23"});
    // A tick after detection only stops the timer; it must not open the keyer again.
    form->WinkeyInit_Timer();
    EXPECT_FALSE(form->WinkeyInit.isActive());

    // Only the answer to host open is a revision: a lone byte later does not rerun the set-up.
    pty.Write(Hex({23}));
    EXPECT_EQ(Sent(), QByteArray());
    EXPECT_EQ(events.size(), 1);
}

TEST_F(WinkeyTest, SpeedMessageWithCallCorrectionAbortAndClose) {
    OpenKeyer();
    Sent();
    wk->SetWPM(28);
    EXPECT_EQ(Sent(), Hex({0x02, 28}));

    Record("DL1ABC", "! 5NN");
    cw->sendCW();
    // The message begins with the 30 WPM of the record, not the 28 set just before. Eight fill
    // positions follow the call, so a correction has room to make it longer.
    EXPECT_EQ(Sent(), Hex({0x0A, 0x16, 0x00, 0x16, 0x02, 0x00, 0x1C, 30}) + "DL1ABC" + Hex({0x16, 0x03, 8}) + " 5NN");
    EXPECT_EQ(wk->CallBegin, 1);
    // The call takes positions 1 to 6, the fill 7 to 14 and " 5NN" 15 to 18, so the next free
    // position is 19.
    EXPECT_EQ(wk->PosCount, 19);
    EXPECT_EQ(events.last(), "MessageCompleted");

    // The operator deletes the last character while the call waits in the buffer.
    CW::SetCWControlString("K1ABC", "DL1AB", 30, 7);
    wk->CallChanged();
    // The dropped C was the sixth letter: the pointer goes to 6, one fill position overwrites it,
    // and the pointer returns to 19, where further text would go.
    EXPECT_EQ(Sent(), Hex({0x16, 0x01, 6, 0x16, 0x03, 1, 0x16, 0x02, 19}));
    EXPECT_EQ(wk->CallBeingSent, "DL1AB");

    // The keyer echoes the call: the call is finished.
    pty.Write("DL1AB");
    RunEvents(100);
    EXPECT_TRUE(events.contains("CallFinished"));
    EXPECT_EQ(cw->CallSent(), "DL1AB");

    wk->StopSending();
    EXPECT_EQ(Sent(), Hex({0x0A}));
    wk->HostClose();
    EXPECT_EQ(Sent(), Hex({0x00, 0x03}));
    wk->term();
    // term() sends the host close again, even after HostClose(), and then closes the port.
    EXPECT_EQ(Sent(), Hex({0x00, 0x03}));
    EXPECT_FALSE(wk->IsPortOpen());
}

TEST_F(WinkeyTest, SpeedStepsCostOneCommandPerRun) {
    OpenKeyer();
    Sent();
    Record("", "<<E>T");
    cw->sendCW();
    // Each sign is a step of 2 WPM. The two "<" are added up before E, from 30 to 34 in one
    // command, and ">" takes 2 off again, giving 32 before T.
    EXPECT_EQ(Sent(), Hex({0x0A, 0x16, 0x00, 0x16, 0x02, 0x00, 0x1C, 30, 0x1C, 34}) + "E" + Hex({0x1C, 32}) + "T");
}

TEST_F(WinkeyTest, KeyerBytesBecomeEvents) {
    OpenKeyer();
    Sent();
    events.clear();
    wk->MinSpeed = 10;
    pty.Write(Hex({0x80 | 15}));  // the first pot reading only arms the pot
    RunEvents(60);
    pty.Write(Hex({0x80 | 20}));
    RunEvents(60);
    // The pot reports its distance above MinSpeed: 10 + 20 gives 30. The earlier reading of 15
    // left no event.
    EXPECT_EQ(events, QStringList{"Pot 30"});

    // Two bytes in one read are never a revision.
    pty.Write(Hex({23, 24}));
    EXPECT_EQ(Sent(), QByteArray());

    // Paddle break-in while sending stops the send and clears the keyer's buffer.
    Record("DL1ABC", "TEST");
    // The driver must believe it is sending, because the break-in is expected to stop a running
    // message.
    cw->SetIsSending(true);
    events.clear();
    pty.Write(Hex({0xC0 | 0x02}));
    RunEvents(100);
    EXPECT_EQ(Sent(), Hex({0x0A}));
    EXPECT_FALSE(CW::IsRecordSending());
    // The stop is signalled twice before the interrupt; the exact list fixes both the number and
    // the order.
    EXPECT_EQ(events, (QStringList{"StoppedSending", "StoppedSending", "PaddleInterrupt"}));
}

TEST_F(WinkeyTest, SilentKeyerIsReopenedOnceThenReported) {
    bool notDetected = false;
    QObject::connect(cw.get(), &Keylink::CWInt::WinkeyNotDetectedEvent, [&] { notDetected = true; });
    wk->init(5);
    // Takes away the bytes of the first opening, so that the next comparison sees only those of
    // the second.
    Sent();
    // The test calls the timer's handler itself instead of waiting. The first tick opens the keyer
    // again, the second changes nothing that is checked, and the third reports the missing keyer
    // and stops the timer.
    form->WinkeyInit_Timer();  // 5 s: re-open
    EXPECT_EQ(Sent(), Hex({0x13, 0x13, 0x13, 0x13, 0x00, 0x02}));
    form->WinkeyInit_Timer();
    EXPECT_FALSE(notDetected);
    form->WinkeyInit_Timer();
    EXPECT_TRUE(notDetected);
    EXPECT_FALSE(form->WinkeyInit.isActive());
}

TEST(KeylinkForm, CommPortForLoadsElementsOnDemand) {
    Keylink::KeylinkMain form;
    EXPECT_EQ(form.ElementCount(), 1);
    Keylink::KeyingPort* p = form.CommPortFor(3);
    // The form starts with one element, so port 3 gets the new one at index 1. Asking for port 3
    // again must return the same object and not load a third.
    EXPECT_EQ(form.ElementCount(), 2);
    EXPECT_EQ(p->PortNumber(), 3);
    EXPECT_EQ(p->Index(), 1);
    EXPECT_EQ(form.CommPortFor(3), p);
}

}  // namespace
