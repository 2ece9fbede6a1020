// Sending a function-key message from the entry window in CW: which keys send what into the
// keying block, the queue of messages asked for while CW is being keyed, Esc dropping it, and
// a send asked for while another one waits for the radios going out after it, never inside it.
// The keying program runs as in the program (tests/entry/keying_peer.h): "being keyed" is it
// keying a message, the end of a message is its report after the test's stop request.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_keys.h"
#include "entry/message_sending.h"
#include "logdb/message_files.h"
#include "messages/globals.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/entry/keying_peer.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using LoggingRoadTest::StoreCwKeys;

class MessageSendingTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        OpenLog("CQWWCW");
        MessageSending::Install();
        ASSERT_TRUE(CW::IsSharedMemoryOpen());
        ASSERT_TRUE(keyer.Attach(w));
        SetKeyingIdle();
        CW::PutSendText(QString());
        w->RunBox->setChecked(true);
        StoreCwKeys({"CQ TEST * TEST", "5NN #", "TU * TEST", "*", "!", "{WIPE}", " {wipe} ", "{MESSAGE} 3 hello", "AGN?"});
    }
    void TearDown() override {
        SetKeyingIdle();
        gEntryKeyTargets = EntryKeyTargets{};
        gSending = nullptr;
        gSO1V = true;
        gDuelingCQs = false;
        gLastSentKey = -1;
        RoadTest::TearDown();
    }
    // The keying block says nothing is keyed (the record's stop flag is on).
    static void SetKeyingIdle() {
        CW::UpdateRecord([](CW::ControlRecord& r) { r.stop = true; });
    }

    LoggingRoadTest::KeyingPeer keyer;
};

TEST_F(MessageSendingTest, KeysSendTheirMessagesIntoTheKeyingBlock) {
    CommonWithVemb::SaveSetting(QStringLiteral("CallExchSeparator"), QStringLiteral("/"));
    w->CallSign->setText(QStringLiteral("K1ABC"));
    const struct {
        int index;
        const char* sent;  // the block's text afterwards ("-": unchanged)
        int lastRequested;
    } cases[] = {
        {-1, "-", -1},                   // does nothing at all
        {0, "CQ TEST * TEST", 0},        // the own call and serial are the keying program's
        {13, "-", 13},                   // no such key: asked for, nothing sent
        {119, "-", 119},
        {4 + 120 * 2, "!/5NN #", 244},   // his call and the exchange as one message
        {7, "-", 7},                     // a talk message keys nothing
    };
    for (const auto& c : cases) {
        CW::PutSendText(QStringLiteral("-"));
        w->LastRequestedKey = -1;
        keyer.Mark();
        w->SendInfo(c.index);
        EXPECT_EQ(CW::GetSendText(), QString::fromLatin1(c.sent)) << c.index;
        EXPECT_EQ(w->LastRequestedKey, c.lastRequested) << c.index;
        if (CW::GetSendText() != QLatin1String("-")) {
            ASSERT_TRUE(keyer.End()) << c.index;
        }
    }
    EXPECT_TRUE(w->IsExchangeAlreadySent);
    // "{WIPE}" alone on a key, any case and blanks around it: the window is wiped, nothing sent.
    for (int key : {5, 6}) {
        w->CallSign->setText(QStringLiteral("K1ABC"));
        CW::PutSendText(QStringLiteral("-"));
        w->SendInfo(key);
        EXPECT_EQ(w->CallSign->text(), QString()) << key;
        EXPECT_EQ(CW::GetSendText(), QStringLiteral("-")) << key;
    }
}

TEST_F(MessageSendingTest, KeysPressedWhileKeyingWaitForTheEndAndEscDropsThem) {
    keyer.Mark();
    w->SendInfo(0);
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST"));
    ASSERT_TRUE(keyer.Taken());
    ASSERT_TRUE(CW::IsRecordSending());
    w->SendInfo(1);
    w->SendInfo(8);
    EXPECT_EQ(w->PendingCWText, QStringLiteral("5NN # AGN?"));
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST"));
    // The keying program reports the end: the queue goes out as one message, expanded now.
    ASSERT_TRUE(keyer.End());
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("5NN # AGN?"));
    EXPECT_TRUE(w->PendingCWText.isEmpty());

    keyer.Mark();
    ASSERT_TRUE(keyer.Taken());
    ASSERT_TRUE(CW::IsRecordSending());
    w->SendInfo(2);
    EXPECT_EQ(w->PendingCWText, QStringLiteral("TU * TEST"));
    w->btn_stop_Click();
    EXPECT_TRUE(w->PendingCWText.isEmpty());
    EXPECT_FALSE(CW::IsRecordSending());  // the stop flag is written
    // The keying program stops and reports the end: nothing queued goes out.
    ASSERT_TRUE(keyer.Ended());
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("5NN # AGN?"));
}

TEST_F(MessageSendingTest, ASendAskedForWhileTheRadiosSettleFollowsInOrder) {
    // Two VFOs of one radio: the window's radio is not the active one, so the send first swaps
    // and waits for radio 1's next reading, from a timer.
    gSO1V = false;
    gSO2R = false;
    const auto radio1 = gStation->RadioFor(1);
    const auto radio2 = gStation->RadioFor(2);
    ASSERT_TRUE(radio1 && radio2);
    radio1->SetOutputMinDelay(100);
    gStation->SetActiveRadio(radio2);
    gLastSentKey = -1;
    w->SendInfo(0);
    EXPECT_EQ(w->LastRequestedKey, 0);
    EXPECT_EQ(gLastSentKey, -1);  // not yet: the radios settle first, from a timer
    w->SendInfo(8);               // waits behind it
    EXPECT_EQ(w->LastRequestedKey, 0);
    QList<int> started;
    const auto note = [&] {
        if (started.isEmpty() || started.last() != gLastSentKey) started << gLastSentKey;
    };
    // Until F9 has begun (the radios' waits run on timers), and a while longer for anything after.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000 && gLastSentKey != 8) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        note();
    }
    for (t.restart(); t.elapsed() < 300;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        note();
    }
    // F1 finished its steps first, then F9 began and finished.
    EXPECT_EQ(started, (QList<int>{-1, 0, 8}));
    EXPECT_EQ(w->LastRequestedKey, 8);
}

TEST_F(MessageSendingTest, BothWindowsHearTheEndOfACQAndTheRadio2WindowArmsTheDuelingCQ) {
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    ASSERT_NE(w2, w);
    gDuelingCQs = true;
    gDuelingInterrupted = false;
    gLastSentKey = 0;  // the CQ key
    gStation->SetActiveRadio(gStation->RadioFor(1));
    for (EntryWindow* window : {w, w2}) {
        window->RepeatTimer->SetEnabled(false);
        window->RepeatTimer->SetTag(QStringLiteral("-1"));
    }
    // The keying program's one event reaches both windows.
    if (CWInt* cw = KeyingObject())
        emit cw->StoppedSending();
    else
        for (EntryWindow* window : {w, w2}) window->cwprt_StoppedSending();
    EXPECT_EQ(w2->RepeatTimer->Tag(), QStringLiteral("32"));  // CQ key + 32: radio 1 was active
    EXPECT_TRUE(w2->RepeatTimer->Enabled());
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("-1"));
    EXPECT_FALSE(w->RepeatTimer->Enabled());
    // After an interruption (Esc) neither window hands over.
    w2->RepeatTimer->SetEnabled(false);
    w2->RepeatTimer->SetTag(QStringLiteral("-1"));
    gDuelingInterrupted = true;
    w2->cwprt_StoppedSending();
    EXPECT_FALSE(w2->RepeatTimer->Enabled());
}

}  // namespace
