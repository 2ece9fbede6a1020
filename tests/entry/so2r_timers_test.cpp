// Two entry windows on two radios: the clock tick that drives both, the tour clock, the two
// dots, the SO2R options from the keyboard, and the beacon that sends at a given moment.

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "core/day_number.h"
#include "core/recent_contests.h"
#include "core/status_trace.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "entry/so2r_modes.h"
#include "timer-library/tovo_logger_timer.h"
#include "logdb/contact.h"
#include "windows/log_window.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/telnet_interface.h"
#include "timer-library/tovo_logger_timer.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/entry/started_program_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// The program started with two windows on two radios worked by hand, a fixed UTC clock and
// a millisecond clock the test moves.
class So2rTimersTest : public TestSupport::StartedProgramTest {
protected:
    // The clock source, the settings and the wiring have to be in place before SharedCode::Main,
    // which starts the program from them; written later they would come too late for this start.
    void SetUp() override {
        StartedProgramTest::SetUp();
        now = QDateTime(QDate(2026, 5, 30), QTime(12, 0, 0), Qt::UTC);
        // The lambda reads the member at each call, so a test moves the UTC clock just by
        // assigning now. It holds this, so TearDown puts an empty source in its place.
        CW::SetUtcNowSource([this] { return now; });
        SetIni("Configurer", "IsNeverShow2ndWindow", "False");
        SetIni("Configurer", "TwoWindow", "True");
        EntryWiring::Install();
        ASSERT_TRUE(SharedCode::Main());
        w1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
        w2 = dynamic_cast<EntryWindow*>(gEntryWindow2);
        ASSERT_TRUE(w1 && w2);
        ASSERT_TRUE(gSO2R);
        // The test's clock goes on from the program's own, which counts from the start of the
        // test run: a clock tick the start had (it lasts over a second on a busy machine) lies
        // before it. A fixed start that the run's clock has passed went back behind that tick,
        // and every tick after it counted as one too soon and did nothing.
        ms = gStation->Milliseconds();
        gStation->SetMillisecondClock([this] { return ms; });
        w1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w1));
        w1->CallSign->setFocus();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        for (int r : {0, 1, 2}) {
            gLastLoggedContact[r].reset();
            gReservedQSONr[r] = 0;
        }
        gSO2RSoundMode = 0;
        gARFFDelay = 0;
        // The log is unloaded while the program still runs. The base TearDown then ends the
        // program with the hook tables still filled, and they are emptied only after that.
        LogWindow::UnloadLog();
        StartedProgramTest::TearDown();
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        TovoLoggerCommon::gRecentContestsChangedHook = nullptr;
        TovoLoggerCommon::ResetTrace();
        gTwoWindow = false;
        CW::SetUtcNowSource({});
    }
    // One clock tick of window 1, a second after the last.
    void Tick() {
        // The handler is called directly, so no test waits for a real timer. Only the millisecond
        // clock moves here; a test that needs another UTC time sets now itself.
        ms += 1000;
        w1->GMTTimer_Timer();
    }
    QString Status(EntryWindow* w) const { return w->StatusPanels[0]->text(); }
    static QColor DotColor(QLabel* dot) { return dot->palette().color(QPalette::WindowText); }

    QDateTime now;
    qint64 ms = 0;
    EntryWindow* w1 = nullptr;
    EntryWindow* w2 = nullptr;
};

TEST_F(So2rTimersTest, WindowOnesClockTickDrivesBothWindowsAndSkipsABurst) {
    QSignalSpy clock(gStation, &Station::GMTTimer);
    ASSERT_FALSE(w2->GMTTimer->Enabled());
    w2->setWindowTitle("stale");
    w2->CallSign->setText("DL1ABC");
    gReservedQSONr[2] = 7;
    Tick();
    EXPECT_EQ(clock.count(), 1);
    EXPECT_EQ(w2->windowTitle(), w2->RadioCaption());
    EXPECT_EQ(w2->SntNrText->text(), "7");

    // A tick 500 ms after the last does nothing at all.
    w2->setWindowTitle("stale");
    ms += 500;
    w1->GMTTimer_Timer();
    EXPECT_EQ(clock.count(), 1);
    EXPECT_EQ(w2->windowTitle(), "stale");
    // This is 700 ms after the last tick that counted, but only 200 ms after the dropped one. That
    // it counts shows that a dropped tick does not move the moment the gap is measured from;
    // otherwise a steady burst could hold the clock still.
    ms += 200;
    w1->GMTTimer_Timer();
    EXPECT_EQ(clock.count(), 2);
    EXPECT_EQ(w2->windowTitle(), w2->RadioCaption());
}

TEST_F(So2rTimersTest, ATourIsAnnouncedAtItsEndAndATourWithoutLengthNever) {
    w1->ResetDupesTime = DayNumber::FromDateTime(now);
    w1->TourDurationMin = 30;
    now = QDateTime(QDate(2026, 5, 30), QTime(12, 29, 59), Qt::UTC);
    Tick();
    EXPECT_FALSE(Status(w1).contains("Session")) << Status(w1).toStdString();
    now = now.addSecs(1);
    Tick();
    EXPECT_EQ(Status(w1), "Session begins now at  12:30:00. Duration = 30 minutes.");
    now = QDateTime(QDate(2026, 5, 30), QTime(12, 59, 0), Qt::UTC);
    TovoLoggerCommon::StatusBarMessage(QString());
    Tick();
    EXPECT_EQ(Status(w1), "");
    // The tick comes three seconds late, yet the message says 13:00:00: the new start is the old
    // one plus the length, 12:30 plus 30 minutes, so late ticks do not add up to a drift.
    now = QDateTime(QDate(2026, 5, 30), QTime(13, 0, 3), Qt::UTC);
    Tick();
    EXPECT_EQ(Status(w1), "Session begins now at  13:00:00. Duration = 30 minutes.");

    // A tour of no length has no next session, however often the clock ticks.
    w1->TourDurationMin = 0;
    // With a length of 0 the next start would be the present one again, already past, and each
    // tick would find a tour due. The start must stay untouched, hence the exact comparison of
    // doubles.
    const double start = w1->ResetDupesTime;
    TovoLoggerCommon::StatusBarMessage(QString());
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(Status(w1), "");
    EXPECT_EQ(w1->ResetDupesTime, start);
}

TEST_F(So2rTimersTest, TheTipCountsTheTimeSinceTheLastContact) {
    auto last = std::make_shared<Contact>();
    last->SetTimestamp(now);
    gLastLoggedContact[1] = last;
    now = now.addSecs(65);
    Tick();
    EXPECT_EQ(w1->ZUZORFrame->toolTip(), "Time since last QSO: 00:01:05");
}

TEST_F(So2rTimersTest, SpotsAgeOnlyAtMinutesEndingInZeroOrFiveUnlessTheyLiveFourMinutes) {
    // Notes the arguments of each DeleteOldSpots call as text, so -1 and false become "-1 0"; the
    // two look-ups find nothing.
    struct Store : SpotStoreServices {
        std::shared_ptr<PacketSpot> CheckForSpotAtFrequency(double, const QString&, bool, const QString&) override {
            return nullptr;
        }
        std::shared_ptr<PacketSpot> CheckForCallStackedAtFrequency(double, const QString&, bool,
                                                                   const QString&) override {
            return nullptr;
        }
        void DeleteOldSpots(int age, bool keepOwn) override { calls << QString("%1 %2").arg(age).arg(keepOwn); }
        QStringList calls;
    } store;
    SpotStoreServices* real = gSpotManager;
    // This store lives on the stack, so the global must get the real one back before the test
    // returns. The checks in between are EXPECTs, which do not leave the function early.
    gSpotManager = &store;
    const int timeout = gPacketTimeout;
    struct Case {
        int lifetime;
        int minute;
        bool ages;
    };
    // With a lifetime of 60 minutes, minutes 10 and 15 age the spots, 12 and 59 do not. A spot
    // meant to live 4 minutes could outstay its time by longer than that if it waited for the next
    // such minute.
    for (const Case c : {Case{60, 10, true}, Case{60, 15, true}, Case{60, 12, false}, Case{60, 59, false},
                         Case{4, 12, true}, Case{4, 59, true}}) {
        gPacketTimeout = c.lifetime;
        now = QDateTime(QDate(2026, 5, 30), QTime(12, c.minute, 30), Qt::UTC);
        store.calls.clear();
        w1->DeleteSpotTimer_Timer();
        EXPECT_EQ(store.calls, c.ages ? QStringList{"-1 0"} : QStringList{}) << c.lifetime << " min at :" << c.minute;
    }
    gPacketTimeout = timeout;
    gSpotManager = real;
}

TEST_F(So2rTimersTest, ALateCpuMeasurementShedsSpotsOnlyAboveFiveHundred) {
    PacketSpotManager* spots = PacketSpotManager::Current();
    ASSERT_NE(spots, nullptr);
    spots->SetIsAllowingSpots(true);
    // The spots lie 6 seconds apart and begin an hour ago, so 600 of them fill the hour. Each has
    // its own call and its own kHz, which keeps them apart in the store. The oldest time is set to
    // match the first spot.
    const auto fill = [&](int n) {
        for (int i = 0; i < n; ++i) {
            auto spot = std::make_shared<PacketSpot>();
            spot->SetCallSign(QString("K%1AB").arg(i));
            spot->SetFreq(14000 + i);
            spot->SetTimestamp(now.addSecs(-3600 + 6 * i));
            spots->Add(spot, false);
        }
        spots->SetOldestSpotTS(now.addSecs(-3600));
    };
    // One measurement spans four ticks after the first.
    const auto measure = [&](int tickMs) {
        for (int i = 0; i < 4; ++i) {
            ms += tickMs;
            w1->CPULoadTimer_Timer();
        }
    };
    fill(600);
    w1->CPULoadTimer_Timer();
    // Four ticks of 2500 ms make 10 seconds, which counts as on time; four of 3000 ms make 12
    // seconds, which counts as late.
    measure(2500);
    EXPECT_EQ(spots->count(), 600) << "on time";
    measure(3000);
    // A tenth of the hour is 360 seconds, so at 6 seconds a spot numbers 0 to 59 go and 540 stay.
    // Number 60, exactly 360 seconds after the first, is kept.
    EXPECT_EQ(spots->count(), 540) << "late: the oldest tenth of the hour goes";
    // Positions count from 1; going from the last one down keeps the positions still to come
    // valid.
    for (int i = spots->count(); i >= 1; --i) spots->Remove(i);
    fill(400);
    measure(3000);
    EXPECT_EQ(spots->count(), 400) << "late, but few spots";
}

// A cluster link that fell more than 100000 characters behind loses what it holds at the next
// on-time measurement, and so do the oldest spots; at 100000 nothing is flushed.
TEST_F(So2rTimersTest, ATelnetBacklogOverAHundredThousandIsFlushed) {
    PacketSpotManager* spots = PacketSpotManager::Current();
    ASSERT_NE(spots, nullptr);
    spots->SetIsAllowingSpots(true);
    for (const int backlog : {120000, 100000}) {
        SCOPED_TRACE(backlog);
        for (int i = spots->count(); i >= 1; --i) spots->Remove(i);
        for (int i = 0; i < 600; ++i) {
            auto spot = std::make_shared<PacketSpot>();
            spot->SetCallSign(QString("K%1TN").arg(i));
            spot->SetFreq(14000 + i);
            spot->SetTimestamp(now.addSecs(-3600 + 6 * i));
            spots->Add(spot, false);
        }
        spots->SetOldestSpotTS(now.addSecs(-3600));
        TelnetInterface link;
        link.OnComm(0, QString(backlog, QLatin1Char('x')));  // the first call only learns the processors
        // The second call measures what the link still holds and enters it in
        // gTelnetBacklogMinimum, where the timer's measurement finds it.
        link.OnComm(0);
        ASSERT_EQ(gTelnetBacklogMinimum, backlog);
        w1->CPULoadTimer_Timer();
        for (int i = 0; i < 4; ++i) {
            ms += 2500;  // on time
            w1->CPULoadTimer_Timer();
        }
        const bool flushed = backlog > 100000;
        EXPECT_EQ(link.commstring.isEmpty(), flushed);
        EXPECT_EQ(spots->count(), flushed ? 540 : 600);
        // The minimum is set back after the measurement, flushed or not, so an old backlog does
        // not count again.
        EXPECT_EQ(gTelnetBacklogMinimum, kTelnetBacklogNone);
    }
}

TEST_F(So2rTimersTest, TheRedDotFollowsTheActiveRadioAndTheGreenDotTheFocus) {
    const auto radio2 = gStation->RadioFor(2);
    radio2->SetCWSpeed(33);
    gStation->SwapRadios();
    ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), 2);
    EXPECT_TRUE(w1->Reddot->isHidden());
    EXPECT_FALSE(w2->Reddot->isHidden());
    EXPECT_EQ(DotColor(w2->Reddot), QColor(192, 0, 0)) << "receiving";
    // The keying program now keys radio 2 at its speed.
    CWInt* cw = KeyingObject();
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(cw->RadioNr(), 2);
    EXPECT_EQ(CW::Record().speed, 33);

    ms += 10000;  // past the swap guard
    gStation->SwapRadios();
    ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
    EXPECT_FALSE(w1->Reddot->isHidden());
    EXPECT_TRUE(w2->Reddot->isHidden());
    EXPECT_EQ(cw->RadioNr(), 1);

    // The focus moves to window 2: its green dot shows, window 1's goes.
    w1->SwapFocus();
    EXPECT_EQ(gStation->FocusWindowNr(), 2);
    // The station's focus number changes at once, but the dots follow the activation of the
    // windows, which arrives as events; so they are given up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w2->Greendot->isHidden() && w1->Greendot->isHidden(); }, 2000));
    EXPECT_EQ(w1->RunLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    w2->SwapFocus();
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w1->Greendot->isHidden() && w2->Greendot->isHidden(); }, 2000));
}

TEST_F(So2rTimersTest, SO2RModesFromTheKeyboardExcludeEachOtherAndAreSaved) {
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QTest::keyClick(w1->CallSign, k, m);
        QCoreApplication::processEvents();
    };
    key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(gFocusOther);
    EXPECT_EQ(Status(w2), "Focus Other is on");

    // Dueling CQs switches Focus Other off but remembers that it was on, and sets a repeat time of
    // 10. The second Ctrl+B brings Focus Other back and the repeat time to 1800.
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(gDuelingCQs);
    EXPECT_EQ(Status(w1), "Dueling CQs is On");
    EXPECT_EQ(Status(w2), "Dueling CQs is On");
    EXPECT_EQ(w1->RepeatMode->text(), "D");
    EXPECT_EQ(gRepeatTime, 10);
    EXPECT_FALSE(gFocusOther);
    EXPECT_FALSE(w1->MenuItem("mnu_SO2RFocusOther")->isChecked());

    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(gDuelingCQs);
    EXPECT_TRUE(gFocusOther) << "dueling gives back what it displaced";
    EXPECT_EQ(gRepeatTime, 1800);

    key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(gARFF);
    EXPECT_FALSE(gFocusOther);
    EXPECT_TRUE(w1->MenuItem("mnu_SO2RAdvanced")->isChecked());
    EXPECT_TRUE(w2->MenuItem("mnu_SO2RAdvanced")->isChecked());
    EXPECT_EQ(Status(w2), "Adv.SO2R is On");

    // Three steps go once round: through the two automatic modes and back to Manual, which is
    // sound mode 0.
    for (const char* expected : {"SO2R Mode = Auto", "SO2R Mode = One-Rig Auto", "SO2R Mode = Manual"}) {
        key(Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(Status(w1), expected);
    }
    EXPECT_EQ(gSO2RSoundMode, 0);

    // ARFF is asked for with the opposite default, so "True" can only come from the saved setting.
    EXPECT_EQ(CommonWithVemb::GetSetting("ARFF", "False"), "True");
    EXPECT_EQ(CommonWithVemb::GetSetting("Focus Other", "False"), "False");
    EXPECT_EQ(CommonWithVemb::GetSetting("Dueling CQs", "False"), "False");
}

TEST_F(So2rTimersTest, DelayEntriesInSecondsOrMilliseconds) {
    struct Case {
        const char* typed;
        int dueling;
        qint64 advanced;  // from 1234 ms before
    };
    // "0.5" is taken as seconds, 0.5 * 1000 = 500 ms, while "250" is already milliseconds. "32" is
    // accepted for dueling but refused as an advanced delay, which keeps its 1234. An empty answer
    // and 0 set dueling to 10 and leave the advanced delay as it was.
    for (const Case c : {Case{"0.5", 500, 500}, Case{"250", 250, 250}, Case{"32", 32, 1234}, Case{"", 10, 1234},
                         Case{"0", 10, 1234}}) {
        MsgBoxRecorder::QueueInput(c.typed);
        EntryMenus::Click(*w1, "mnu_DuelingCQs", 1);
        EXPECT_EQ(gDuelingCQTime, c.dueling) << c.typed;
        gARFFDelay = 1234;
        MsgBoxRecorder::QueueInput(c.typed);
        w1->MenuItem("mnu_SO2RAdvancedDelay")->trigger();
        EXPECT_EQ(gARFFDelay, c.advanced) << c.typed;
    }
    EXPECT_EQ(CommonWithVemb::GetSetting("Dueling CQ Time", 0), "10");
}

TEST_F(So2rTimersTest, OneWindowOrOneRadio) {
    // Dueling with one window reads off; in SO1V the focus stays.
    w2->close();
    ASSERT_FALSE(gTwoWindow);
    EntryMenus::Click(*w1, "mnu_DuelingCQs", 0);
    EXPECT_EQ(Status(w1), "Dueling CQs is Off");
    // With gSO1V set, SwapFocus neither moves the focus nor makes the missing window 2. The flag
    // is off again before FocusOtherEntryWindow below, which is to make that window.
    gSO1V = true;
    w1->SwapFocus();
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
    EXPECT_EQ(gEntryWindow2, nullptr);
    gSO1V = false;

    // The first focus move to the other window makes it again.
    TovoLoggerCommon::FocusOtherEntryWindow();
    EXPECT_TRUE(gTwoWindow);
    // w2 still points to the window closed above, so the new one is taken from the global.
    auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->RadioNr(), 2);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(So2rTimersTest, TheBeaconOnTheAirAtThatMoment) {
    const auto radio = gStation->FocusRadio();
    // The menu command tunes the focus radio to its band's beacon frequency in CW.
    radio->SetFrequency(14025, false, false, false, true);
    // The beacons take turns in slots of ten seconds, 18 to a round of three minutes. 12:01:37 is
    // 97 seconds into a round, which is slot 9, and on 14100 that is 4S7B, counting from 4U1UN as
    // 0.
    now = QDateTime(QDate(2026, 5, 30), QTime(12, 1, 37), Qt::UTC);
    w1->MenuItem("mnu_ToolsBeacon")->trigger();
    EXPECT_EQ(radio->Frequency(), 14100);
    EXPECT_EQ(radio->Mode(), "CW");
    EXPECT_EQ(Status(w1), "4S7B 14100 100w/10w/1w/100mw");
    EXPECT_TRUE(w1->BearingInfo->text().startsWith("4S7B Beacon ")) << w1->BearingInfo->text().toStdString();

    struct Case {
        QTime at;
        double kHz;
        const char* status;
    };
    // Each higher beacon band runs one place behind the one below it. At 12:01:37 slot 9 gives 9 -
    // 2 = 7 on 21150, RR9O; at 12:02:10 slot 13 gives 13 - 1 = 12 on 18110, 4X6TU; at 0:00 on
    // 28200, 0 - 4 wraps round 18 to 14, CS3B. 14100.5 is no beacon frequency.
    for (const Case& c : {Case{QTime(0, 0, 0), 14100, "4U1UN 14100 100w/10w/1w/100mw"},
                          Case{QTime(0, 0, 0), 28200, "CS3B 28200 100w/10w/1w/100mw"},
                          Case{QTime(12, 0, 5), 28200, "CS3B 28200 100w/10w/1w/100mw"},
                          Case{QTime(12, 1, 37), 21150, "RR9O 21150 100w/10w/1w/100mw"},
                          Case{QTime(12, 2, 10), 18110, "4X6TU 18110 100w/10w/1w/100mw"},
                          Case{QTime(12, 1, 37), 14100.5, ""}}) {
        now = QDateTime(QDate(2026, 5, 30), c.at, Qt::UTC);
        TovoLoggerCommon::StatusBarMessage(QString());
        w1->ShowBeacon(c.kHz);
        EXPECT_EQ(Status(w1), c.status) << c.at.toString().toStdString() << " " << c.kHz;
    }

    // The clock names a new beacon only as a slot begins, and only on a beacon frequency.
    radio->SetFrequency(14100, false, false, false, true);
    // 12:01:37 lies inside a slot and stays silent; 12:01:40 is 100 seconds into the round, the
    // start of slot 10, ZS6DN. The kHz is not used here, because the tick goes by the radio's
    // frequency.
    for (const Case& c : {Case{QTime(12, 1, 37), 0, ""}, Case{QTime(12, 1, 40), 0, "ZS6DN 14100 100w/10w/1w/100mw"}}) {
        now = QDateTime(QDate(2026, 5, 30), c.at, Qt::UTC);
        TovoLoggerCommon::StatusBarMessage(QString());
        Tick();
        EXPECT_EQ(Status(w1), c.status) << c.at.toString().toStdString();
    }
    // No beacon sends in this band, so the command leaves the radio where it is.
    radio->SetFrequency(7025, false, false, false, true);
    TovoLoggerCommon::StatusBarMessage(QString());
    w1->MenuItem("mnu_ToolsBeacon")->trigger();
    EXPECT_EQ(radio->Frequency(), 7025);
    EXPECT_EQ(Status(w1), "");
}

}  // namespace

