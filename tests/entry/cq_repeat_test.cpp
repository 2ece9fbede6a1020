// CQ repeat in the entry window: the CQ key arms the repeat, the end of sending starts the
// pause, the tick sends the CQ again and a stop ends the cycle; the dueling hand-over between
// the radios; the repeat-time box and the red dot. The timer's tick is raised by the test
// (virtual time); the real pause is walked in the program (tests/e2e/cq_repeat_walk_test.cpp).

#include <QPushButton>
#include <QTest>

#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/cq_repeat.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/message_sending.h"
#include "messages/globals.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

class CqRepeatTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        OpenLog("CQWWCW");
        MessageSending::Install();
        CqRepeat::Install();
        ASSERT_TRUE(CW::IsSharedMemoryOpen());
        Idle();
        CW::PutSendText(QString());
        w->RunBox->setChecked(true);
        SetKeys(w);
        gCQRepeat = true;
        // Long pauses: the test raises the ticks itself, the timer's own must not come between.
        gRepeatTime = 30000;
    }
    void TearDown() override {
        Idle();
        gEntryKeyTargets = EntryKeyTargets{};
        gSending = nullptr;
        gCQRepeat = false;
        gDuelingCQs = false;
        gSO2R = false;
        gRepeatTime = 1800;
        gDuelingCQTime = 0;
        gLastSentKey = -1;
        RadioCodes::IsSO2VDualRx = false;
        RoadTest::TearDown();
    }
    static void SetKeys(EntryWindow* window) {
        const char* messages[] = {"CQ TEST * TEST", "5NN #", "TU * TEST", "*"};
        for (int i = 0; i < 4; ++i) {
            window->sendBtn[i]->setText(QStringLiteral("K%1").arg(i + 1));
            window->sendBtn[i]->setProperty("Tag", QString::fromLatin1(messages[i]));
        }
    }
    // The keying program is done with what it had (the record's stop flag is on).
    static void Idle() { CW::UpdateRecord([](CW::ControlRecord& r) { r.stop = true; }); }
    static void Tick(EntryWindow* window) { emit window->RepeatTimer->Timer(); }
};

TEST_F(CqRepeatTest, TheCQGoesAgainAfterEachEndUntilItIsStopped) {
    w->SendInfo(0);
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST"));
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("0"));
    EXPECT_FALSE(w->RepeatTimer->Enabled());  // no pause while the CQ goes out
    EXPECT_FALSE(w->RepeatMode->isHidden());
    for (int round = 0; round < 2; ++round) {
        Idle();
        w->cwprt_StoppedSending();
        EXPECT_TRUE(w->RepeatTimer->Enabled()) << round;
        EXPECT_EQ(w->RepeatTimer->Interval(), 30000) << round;
        CW::PutSendText(QString());
        Tick(w);
        EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST")) << round;
        EXPECT_FALSE(w->RepeatTimer->Enabled()) << round;
    }
    // Esc: the repeat ends; the next end of sending starts no pause.
    w->btn_stop_Click();
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("-1"));
    EXPECT_TRUE(w->RepeatMode->isHidden());
    w->cwprt_StoppedSending();
    EXPECT_FALSE(w->RepeatTimer->Enabled());
    // Any other key is no CQ: it does not arm the repeat.
    w->SendInfo(2);
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("-1"));
}

TEST_F(CqRepeatTest, ATickThatCannotSendStopsOrWaits) {
    w->SendInfo(0);
    Idle();
    w->cwprt_StoppedSending();
    ASSERT_TRUE(w->RepeatTimer->Enabled());
    // Repeat switched off meanwhile: the tick sends nothing and the timer runs on.
    gCQRepeat = false;
    CW::PutSendText(QString());
    Tick(w);
    EXPECT_EQ(CW::GetSendText(), QString());
    EXPECT_TRUE(w->RepeatTimer->Enabled());
    // The other radio is active (not two receivers of one radio): the tick stops the timer.
    gCQRepeat = true;
    gStation->SetActiveRadio(gStation->RadioFor(2));
    Tick(w);
    EXPECT_EQ(CW::GetSendText(), QString());
    EXPECT_FALSE(w->RepeatTimer->Enabled());
}

// Not run: this fixture's radios are worked by hand and have no port, and the station swaps
// only radios with a port, so the hand-over cannot make the other radio active here. It needs
// the two bound radios of the key tests' start-up.
TEST_F(CqRepeatTest, DISABLED_DuelingCQsAlternateTheRadios) {
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    ASSERT_NE(w2, w);
    SetKeys(w2);
    Tune(2, 7025, "CW");
    gCQRepeat = false;
    gDuelingCQs = true;
    gSO2R = true;
    gDuelingCQTime = 30000;
    gStation->SetActiveRadio(gStation->RadioFor(1));
    w->SendInfo(0);
    EXPECT_EQ(gLastSentRadioNr, 1);
    const struct {
        int finished;       // the radio whose CQ ended
        const char* tag;    // the hand-over armed in the radio-2 window
        int next;           // the radio that calls next
    } steps[] = {{1, "32", 2}, {2, "64", 1}, {1, "32", 2}};
    for (const auto& s : steps) {
        Idle();
        for (EntryWindow* window : {w, w2}) window->cwprt_StoppedSending();
        EXPECT_EQ(w2->RepeatTimer->Tag(), QString::fromLatin1(s.tag)) << s.finished;
        EXPECT_TRUE(w2->RepeatTimer->Enabled()) << s.finished;
        EXPECT_EQ(w2->RepeatTimer->Interval(), gDuelingCQTime) << s.finished;
        CW::PutSendText(QString());
        Tick(w2);
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), s.next) << s.finished;
        EXPECT_EQ(gLastSentRadioNr, s.next) << s.finished;
        EXPECT_EQ(gLastSentKey, 0) << s.finished;
        EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST")) << s.finished;
    }
}

TEST_F(CqRepeatTest, TheRepeatTimeBoxTakesSecondsOrMilliseconds) {
    const struct {
        const char* typed;
        int ms;  // the repeat time afterwards
    } cases[] = {
        {"2", 2000}, {"2.5", 2500}, {"40", 40}, {"0", 40}, {"", 40}, {"40000", 40}, {"-3", 40}, {"32767", 32767},
        {"31.9", 31900},
    };
    gRepeatTime = 1800;
    for (const auto& c : cases) {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueInput(QString::fromLatin1(c.typed));
        EntryMenus::Click(*w, QStringLiteral("mnu_ConfigRepeatTime"));
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << c.typed;
        EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, QStringLiteral("Repeat time"));
        EXPECT_EQ(gRepeatTime, c.ms) << c.typed;
    }
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Repeat time"), 0), QStringLiteral("31900"));
    // The box offers the time in seconds; while transmitting it does not open.
    MsgBoxRecorder::Clear();
    EntryMenus::Click(*w, QStringLiteral("mnu_ConfigRepeatTime"));
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().answerText, QStringLiteral("31.9"));
    MsgBoxRecorder::Clear();
    gStation->ActiveRadio()->SetisRX(false);
    EntryMenus::Click(*w, QStringLiteral("mnu_ConfigRepeatTime"));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    gStation->ActiveRadio()->SetisRX(true);
}

TEST_F(CqRepeatTest, TheRedDotTogglesTheRepeatAndOpensTheRepeatTime) {
    w->show();
    gCQRepeat = false;
    w->MenuItem(QStringLiteral("mnu_ConfigCQRepeat"))->setChecked(false);
    QTest::mouseClick(w->Reddot, Qt::LeftButton);
    EXPECT_TRUE(gCQRepeat);
    EXPECT_TRUE(w->MenuItem(QStringLiteral("mnu_ConfigCQRepeat"))->isChecked());
    EXPECT_EQ(w->StatusPanels[0]->text(), QStringLiteral("CQ Repeat is on"));
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("CQ Repeat"), "x"), QStringLiteral("True"));
    EXPECT_EQ(w->RepeatMode->text(), QStringLiteral("R"));
    QTest::mouseClick(w->Reddot, Qt::LeftButton);
    EXPECT_FALSE(gCQRepeat);
    EXPECT_EQ(w->StatusPanels[0]->text(), QStringLiteral("CQ Repeat is off"));
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("CQ Repeat"), "x"), QStringLiteral("False"));
    // CQ repeat and dueling CQs do not run together: repeat on switches dueling off.
    gDuelingCQs = true;
    w->mnu_DuelingCQs[0]->setChecked(true);
    QTest::mouseClick(w->Reddot, Qt::LeftButton);
    EXPECT_TRUE(gCQRepeat);
    EXPECT_FALSE(gDuelingCQs);
    MsgBoxRecorder::Clear();
    QTest::mouseClick(w->Reddot, Qt::RightButton);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().text, QStringLiteral("Enter CQ repeat time in seconds or milliseconds"));
}

}  // namespace
