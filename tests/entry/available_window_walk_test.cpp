// Needed bands in the running program: the operator opens the available and check windows
// from the Window menu, types a call, and the band buttons show where the station is still
// worth working while the check window's caption carries the summary.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "station/scheduler.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "windows/available_window.h"
#include "windows/check_window.h"

namespace {

// The first multiplier counts per band on the rows marked M1, the second per band on those
// marked M2. The first condition carries a mode clause that the grid of several mode columns
// takes out (and with it only that clause: "Band" holds "and").
class NeedRules : public LoggingRoadTest::TestRules {
public:
    QString MultSqlString(ContactFields&) override {
        return QStringLiteral("Band > 0 and Comment = 'M1' and Mode = 'CW'");
    }
    QString MultSqlString2(ContactFields&) override { return QStringLiteral("Comment = 'M2'"); }
    QString MultSqlString3(ContactFields&) override { return QStringLiteral("EXIT"); }
    int IsMultPer(int k) override { return k == 3 ? 0 : 1; }
};

class NeededBandsTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        UseRules(QStringLiteral("NEEDTEST"), std::make_shared<NeedRules>());
        // A mixed log with the digital modes apart: four mode columns, dupes per band.
        db->Execute(QStringLiteral("update Contest set Mode = 'BOTH', DupeType = 2 where Name = 'NEEDTEST'"));
        db->Execute(QStringLiteral("update ContestInstance set ModeCategory = 'MIXED+DIG' where ContestNR = ?"), {kLogNr});
        gStation->ContestChanged(QStringLiteral("NEEDTEST"), kLogNr);
    }
    void TearDown() override {
        delete AvailableWindow::LoadedInstance();
        delete CheckWindow::LoadedInstance();
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    void Row(const QString& call, double kHz, double band, const QString& comment) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Comment) "
                                   "values (?, ?, ?, ?, 'CW', ?, ?)"),
                    {QStringLiteral("2026-05-30 10:%1:00").arg(++minute, 2, 10, QLatin1Char('0')), call, kHz, band,
                     kLogNr, comment});
    }
    int minute = 0;
};

TEST_F(NeededBandsTest, TypedCallColoursTheBandButtonsAndTheCheckCaption) {
    Row("DL1AA", 14025, 14, "M1");  // the first multiplier, worked on 20 m only
    for (const auto& [kHz, band] : std::initializer_list<std::pair<double, double>>{
             {1830, 1.8}, {3530, 3.5}, {14030, 14}, {21030, 21}, {28030, 28}})
        Row("F5AA", kHz, band, "M2");  // the second, new on 40 m and the WARC bands
    Row("DL2ZZ", 21025, 21, "");      // the typed station itself, on 15 m

    w->MenuItem("mnu_WindowAvailableMultsAndQs")->trigger();
    w->MenuItem("mnu_WindowCheck")->trigger();
    AvailableMultsAndQs* available = AvailableWindow::LoadedInstance();
    SuperCheckPartial* check = CheckWindow::LoadedInstance();
    ASSERT_NE(available, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(available->isVisible());
    EXPECT_EQ(available->Columns().shape, AvailableWindow::ColumnShape::Four);

    w->CallSign->setFocus();
    QTest::keyClicks(w->CallSign, "DL2ZZ");
    for (int i = 0; i < 20; ++i) gScheduler->TimerPop();

    const QColor face = AvailableMultsAndQs::ButtonFace();
    for (int i = 0; i < AvailableWindow::kButtons; ++i) {
        const int row = i % AvailableWindow::kRows;
        const QColor expected = row == 4                                   ? AvailableMultsAndQs::kLightBlue
                                : row == 6                                 ? face  // logged on 15 m
                                : row == 2 || row == 3 || row == 5 || row == 7 ? AvailableMultsAndQs::kGreen
                                                                           : AvailableMultsAndQs::kPink;
        EXPECT_EQ(available->ButtonColour(i), expected) << "button " << i;
    }
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList());
    const QString summary = QStringLiteral("2x: 40   Mul: 160 80 10    Q: 20");
    EXPECT_EQ(check->windowTitle(), QStringLiteral("Check - ") + summary);

    // Closing the window takes the summary away.
    available->close();
    EXPECT_EQ(check->windowTitle(), QStringLiteral("Check - "));
}

}  // namespace
