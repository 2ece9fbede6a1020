// CQ repeat in the entry window: the CQ key arms the repeat, the keying program's report of
// the end starts the pause, the tick sends the CQ again and a stop ends the cycle; dueling CQs
// between two radios switched by an SO2R box; the repeat-time box and the red dot. The timer's
// tick is raised by the test (virtual time); the real pause is walked in the program
// (tests/e2e/cq_repeat_walk_test.cpp).
//
// The keying program runs as in the program (tests/entry/keying_peer.h): the end of a message
// is its report, after the test's stop request.

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/cq_repeat.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/message_sending.h"
#include "entry/so2r_modes.h"
#include "logdb/message_files.h"
#include "messages/globals.h"
#include "platform/ini_file.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/entry/keying_peer.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/civ_radio.h"
#include "tests/support/pty_pair.h"

namespace {

using LoggingRoadTest::RoadTest;
using LoggingRoadTest::StoreCwKeys;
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
        ASSERT_TRUE(keyer.Attach(w));
        Idle();
        CW::PutSendText(QString());
        w->RunBox->setChecked(true);
        SetKeys();
        EntryMenus::Click(*w, QStringLiteral("mnu_ConfigCQRepeat"));
        ASSERT_TRUE(gCQRepeat);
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
    static void SetKeys() { StoreCwKeys({"CQ TEST * TEST", "5NN #", "TU * TEST", "*"}); }
    // The keying block says nothing is keyed (the record's stop flag is on).
    static void Idle() { CW::UpdateRecord([](CW::ControlRecord& r) { r.stop = true; }); }
    static void Tick(EntryWindow* window) { emit window->RepeatTimer->Timer(); }

    LoggingRoadTest::KeyingPeer keyer;
};

TEST_F(CqRepeatTest, TheCQGoesAgainAfterEachEndUntilItIsStopped) {
    keyer.Mark();
    w->SendInfo(0);
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST"));
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("0"));
    EXPECT_FALSE(w->RepeatTimer->Enabled());  // no pause while the CQ goes out
    EXPECT_FALSE(w->RepeatMode->isHidden());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(keyer.End()) << round;  // its report reaches the window
        EXPECT_TRUE(w->RepeatTimer->Enabled()) << round;
        EXPECT_EQ(w->RepeatTimer->Interval(), 30000) << round;
        CW::PutSendText(QString());
        keyer.Mark();
        Tick(w);
        EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST")) << round;
        EXPECT_FALSE(w->RepeatTimer->Enabled()) << round;
    }
    // A call typed in reply while the CQ is keyed, or Esc: the CQ stops and the repeat ends; the
    // end that follows starts no pause. F1 starts the cycle again.
    const struct {
        const char* how;
        std::function<void()> stop;
    } stops[] = {
        {"a call typed", [&] { QTest::keyClicks(w->CallSign, QStringLiteral("K1ABC")); }},
        {"Esc", [&] { w->btn_stop_Click(); }},
    };
    for (const auto& c : stops) {
        ASSERT_TRUE(keyer.Taken()) << c.how;
        const quint32 requests = CW::StopRequests();
        c.stop();
        EXPECT_GT(CW::StopRequests(), requests) << c.how;
        EXPECT_FALSE(w->RepeatTimer->Enabled()) << c.how;
        EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("-1")) << c.how;
        EXPECT_TRUE(w->RepeatMode->isHidden()) << c.how;
        ASSERT_TRUE(keyer.Ended()) << c.how;
        EXPECT_FALSE(w->RepeatTimer->Enabled()) << c.how;
        w->CallSign->clear();
        keyer.Mark();
        w->SendInfo(0);
        EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("0")) << c.how;
    }
    ASSERT_TRUE(keyer.End());
    w->btn_stop_Click();
    // Any other key is no CQ: it does not arm the repeat.
    keyer.Mark();
    w->SendInfo(2);
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("TU * TEST"));
    EXPECT_EQ(w->RepeatTimer->Tag(), QStringLiteral("-1"));
    ASSERT_TRUE(keyer.End());
    EXPECT_FALSE(w->RepeatTimer->Enabled());
}

TEST_F(CqRepeatTest, ATickThatCannotSendStopsOrWaits) {
    keyer.Mark();
    w->SendInfo(0);
    ASSERT_TRUE(keyer.End());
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

// Two radios on one keyboard (SO2R) switched by an SO2R box that speaks OTRSP on a serial line:
// radios worked by hand (no CAT), or two CI-V rigs on lines of their own.
enum class Rigs { WorkedByHand, OnCat };

class CqDuelingTest : public CqRepeatTest, public ::testing::WithParamInterface<Rigs> {
protected:
    void BeforeStart() override {
        ASSERT_TRUE(box.IsOpen());
        Platform::IniFile ini(DataFile(QStringLiteral("Tovo Logger.ini")));
        const auto set = [&](const QString& key, const QString& value) { ini.Write(QStringLiteral("Ports"), key, value); };
        ini.Write(QStringLiteral("Configurer"), QStringLiteral("SO2R"), QStringLiteral("True"));
        set(QStringLiteral("IsOtherPort5"), QStringLiteral("True"));
        set(QStringLiteral("IsMK2RPort5"), QStringLiteral("True"));
        set(QStringLiteral("TwoRadioProtocol5"), QStringLiteral("OTRSP"));
        set(QStringLiteral("PortSpeed5"), QStringLiteral("9600"));
        set(QStringLiteral("PortStopBits5"), QStringLiteral("1"));
        set(QStringLiteral("PortDevice5"), box.SlaveName());
        if (GetParam() != Rigs::OnCat) return;
        const qint64 hz[] = {14025000, 7025000};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(cat[i].IsOpen());
            rig[i] = std::make_unique<TestSupport::CivRadio>(cat[i], 0x6A);
            rig[i]->SetFrequency(hz[i]);
            rig[i]->SetMode(0x03, 0x01);  // CW
            const QString n = QString::number(i);
            set(QStringLiteral("RadioType") + n, QStringLiteral("397"));
            set(QStringLiteral("RadioName") + n, QStringLiteral("IC-7800"));
            set(QStringLiteral("IcomCode") + n, QString::number(0x6A));
            set(QStringLiteral("PortSpeed") + n, QStringLiteral("19200"));
            set(QStringLiteral("PortDevice") + n, cat[i].SlaveName());
            set(QStringLiteral("AssociatedRadionr") + n, QString::number(i + 1));
        }
    }
    void TearDown() override {
        CqRepeatTest::TearDown();
        for (auto& r : rig) r.reset();
    }
    // The radio the box was last told to transmit on ("TX1", "TX2").
    QString BoxTransmitter() {
        heard += box.Read(1 << 20, 10);
        static const QRegularExpression tx(QStringLiteral("TX[12]\\r"));
        QString last;
        for (auto it = tx.globalMatch(QString::fromLatin1(heard)); it.hasNext();) last = it.next().captured().trimmed();
        return last;
    }
    static int Transmitting() {
        int nr = 0;
        for (int r : {1, 2})
            if (!gStation->RadioFor(r)->isRX()) nr = nr ? -1 : r;
        return nr;
    }

    // A CQ for radio 2 asked for while radio 1 keys: radio 1 keeps the transmitter until the
    // stop request for its message has gone out, then radio 2 is active and sends the CQ.
    void ExpectTheCqStopsRadio1AndGoesOutOnRadio2(quint32 stopsBefore) {
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
        EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX1"));
        EXPECT_GT(CW::StopRequests(), stopsBefore);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return CW::GetSendText() == QLatin1String("CQ TEST * TEST") && Transmitting() == 2; }, 20000));
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 2);
        EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX2"));
        EXPECT_EQ(gLastSentRadioNr, 2);
    }

    TestSupport::PtyPair box;
    TestSupport::PtyPair cat[2];
    std::unique_ptr<TestSupport::CivRadio> rig[2];
    QByteArray heard;
};

TEST_P(CqDuelingTest, TheCQAlternatesBetweenTheRadiosUntilEsc) {
    ASSERT_TRUE(gSO2R);
    ASSERT_FALSE(gSO1V);
    const auto radio1 = gStation->leftradio();
    const auto radio2 = gStation->rightradio();
    ASSERT_EQ(radio1->IsNoRadio(), GetParam() == Rigs::WorkedByHand);
    ASSERT_EQ(radio2->IsNoRadio(), GetParam() == Rigs::WorkedByHand);
    ASSERT_EQ(radio1->CommPort() != nullptr, GetParam() == Rigs::OnCat);
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    ASSERT_NE(w2, w);
    SetKeys();
    Tune(2, 7025, "CW");
    // The operator's menu: dueling CQs on (CQ repeat goes off), a long delay so that only the
    // test's ticks hand over.
    w->mnu_DuelingCQs_Click(0);
    ASSERT_TRUE(gDuelingCQs);
    EXPECT_FALSE(gCQRepeat);
    MsgBoxRecorder::QueueInput(QStringLiteral("30"));
    w->mnu_DuelingCQs_Click(1);
    ASSERT_EQ(gDuelingCQTime, 30000);
    ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), 1);

    keyer.Mark();
    w->SendInfo(0);
    EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST"));
    EXPECT_EQ(gLastSentRadioNr, 1);
    EXPECT_EQ(Transmitting(), 1);
    EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX1"));
    // The radio-2 window arms every hand-over: "32" when radio 1 finished, "64" when radio 2 did.
    const struct {
        int finished;  // the radio whose CQ ended
        const char* tag;
        int next;  // the radio that calls next
    } steps[] = {{1, "32", 2}, {2, "64", 1}, {1, "32", 2}};
    for (const auto& s : steps) {
        ASSERT_TRUE(keyer.End()) << s.finished;  // its report reaches both windows
        EXPECT_EQ(w2->RepeatTimer->Tag(), QString::fromLatin1(s.tag)) << s.finished;
        EXPECT_TRUE(w2->RepeatTimer->Enabled()) << s.finished;
        EXPECT_EQ(w2->RepeatTimer->Interval(), 30000) << s.finished;
        EXPECT_FALSE(w->RepeatTimer->Enabled()) << s.finished;
        EXPECT_EQ(Transmitting(), 0) << s.finished;
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), s.finished);
        CW::PutSendText(QString());
        keyer.Mark();
        Tick(w2);
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), s.next) << s.finished;
        EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX%1").arg(s.next)) << s.finished;
        EXPECT_EQ(Transmitting(), s.next) << s.finished;
        EXPECT_EQ(gLastSentRadioNr, s.next) << s.finished;
        EXPECT_EQ(gLastSentKey, 0) << s.finished;
        EXPECT_EQ(CW::GetSendText(), QStringLiteral("CQ TEST * TEST")) << s.finished;
        EXPECT_FALSE(w2->RepeatTimer->Enabled()) << s.finished;
    }

    // Esc on the keyboard's window while radio 2 calls ends the cycle on both windows: the
    // end of this CQ hands over no more.
    ASSERT_TRUE(keyer.Taken());
    w->btn_stop_Click();
    ASSERT_TRUE(keyer.Ended());
    for (EntryWindow* window : {w, w2}) {
        EXPECT_FALSE(window->RepeatTimer->Enabled());
        EXPECT_EQ(window->RepeatTimer->Tag(), QStringLiteral("-1"));
    }
    EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 2);

    // F1 on radio 1 starts the cycle again there.
    keyer.Mark();
    w->SendInfo(0);
    EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
    EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX1"));
    ASSERT_TRUE(keyer.End());
    ASSERT_EQ(w2->RepeatTimer->Tag(), QStringLiteral("32"));
    ASSERT_TRUE(w2->RepeatTimer->Enabled());

    // The operator sends something else on radio 1 while the hand-over waits; it falls due
    // while that is still keyed: the transmitter is not switched under the running message,
    // the radio-2 CQ stops it first and takes the transmitter after the stop.
    keyer.Mark();
    w->SendInfo(2);
    ASSERT_TRUE(keyer.Taken());
    ASSERT_TRUE(CW::IsRecordSending());
    const quint32 stops = CW::StopRequests();
    Tick(w2);
    ExpectTheCqStopsRadio1AndGoesOutOnRadio2(stops);
    EXPECT_EQ(gLastSentKey, 0);
}

// The first CQ after a logged contact goes out on the other radio at once while the operator
// stays on this one; when it is asked for while this radio still keys (the TU after the
// contact), the transmitter is not switched under that message: the CQ stops it first.
TEST_P(CqDuelingTest, TheFirstCQAfterALoggedContactCallsOnTheOtherRadio) {
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    Tune(2, 7025, "CW");
    w->mnu_DuelingCQs_Click(0);
    ASSERT_TRUE(gDuelingCQs);
    ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
    keyer.Mark();
    w->SendInfo(2);
    ASSERT_TRUE(keyer.Taken());
    ASSERT_TRUE(CW::IsRecordSending());
    EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX1"));
    // What logging a contact leaves behind.
    gLastLoggedTime = CW::UtcNow();
    gIsLoggedSwapDone = false;

    const quint32 stops = CW::StopRequests();
    keyer.Mark();
    w->SendInfo(0);
    EXPECT_TRUE(gIsLoggedSwapDone);
    ExpectTheCqStopsRadio1AndGoesOutOnRadio2(stops);

    // Once only: the next CQ from this window calls on its own radio.
    ASSERT_TRUE(keyer.Taken());
    w->btn_stop_Click();
    ASSERT_TRUE(keyer.Ended());
    keyer.Mark();
    w->SendInfo(0);
    EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
    EXPECT_EQ(BoxTransmitter(), QStringLiteral("TX1"));
    EXPECT_EQ(gLastSentRadioNr, 1);
}

// Tuning the radio that waits for its turn ends the duel; where the radios were tuned before
// the duel began does not, though a window only takes both radios' readings when its own radio
// reports: a window whose radio had not reported since the other radio got its frequency (at
// the start, radio 2's first reading) once ended the duel at its radio's first report after
// the first CQ, so that the CQ never came back to radio 1.
class CqDuelingTuneTest : public CqDuelingTest {
protected:
    void SetUp() override {
        CqDuelingTest::SetUp();
        So2rModes::Install();
    }
};

TEST_P(CqDuelingTuneTest, OnlyTuningTheWaitingRadioWhileTheDuelRunsEndsIt) {
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    // Window A takes the readings at a report of radio 1; radio 2 is tuned after it, with no
    // report of radio 1 since.
    w->RadioInterrupt();
    Tune(2, 21025, "CW");
    w->mnu_DuelingCQs_Click(0);
    ASSERT_TRUE(gDuelingCQs);
    // The next reports of both radios (the ends of the first CQs).
    for (EntryWindow* window : {w, w2}) window->RadioInterrupt();
    EXPECT_TRUE(gDuelingCQs);
    // The operator tunes radio 2 while radio 1 holds the transmitter.
    Tune(2, 21030, "CW");
    w->RadioInterrupt();
    EXPECT_FALSE(gDuelingCQs);
}

INSTANTIATE_TEST_SUITE_P(ByHand, CqDuelingTuneTest, ::testing::Values(Rigs::WorkedByHand));

INSTANTIATE_TEST_SUITE_P(Rigs, CqDuelingTest, ::testing::Values(Rigs::WorkedByHand, Rigs::OnCat),
                         [](const auto& info) { return info.param == Rigs::OnCat ? "OnCat" : "WorkedByHand"; });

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
