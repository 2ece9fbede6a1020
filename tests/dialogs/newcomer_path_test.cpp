// A newcomer's first start: the placeholder own call opens the station dialog, then a new
// CQ WW CW log is made and the entry window works on it.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/new_log_dialog.h"
#include "core/recent_contests.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "config/station_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

using DialogTest::StartedProgramTest;

class NewcomerPathTest : public StartedProgramTest {};

TEST_F(NewcomerPathTest, StationDialogThenNewCqwwCwLogThenTheEntryWindowOnIt) {
    PrepareCountries();
    DialogCommands::InstallStationDialogHook();
    bool stationDialogShown = false;
    WhenShown<StationDialog>([&](StationDialog& d) {
        stationDialogShown = true;
        EXPECT_EQ(d.CallSign->text(), "QQ0QQQ");
        d.CallSign->clear();
        QTest::keyClicks(d.CallSign, "k1 ab,c");  // the blank and the comma never arrive
        EXPECT_EQ(d.CallSign->text(), "K1ABC");
        d.NameText->setText("Pat Newcomer");
        d.City->setText("Boston");
        d.ARRLSection->clear();
        QTest::keyClicks(d.ARRLSection, "ema");
        d.Latitude->setText("42.36");
        d.Longitude->setText("71.06");
        d.CQZone->setText("5");
        d.IARUZone->setText("8");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(stationDialogShown);
    EXPECT_TRUE(Boxes().filter("validated").isEmpty()) << Boxes().join("\n").toStdString();

    // The station row as a reader of the file sees it.
    EXPECT_EQ(Sql("select Call from Station").toString(), "K1ABC");
    EXPECT_EQ(Sql("select ARRLSection from Station").toString(), "EMA");
    EXPECT_EQ(Sql("select Name from Station").toString(), "Pat Newcomer");
    EXPECT_DOUBLE_EQ(Sql("select Longitude from Station").toDouble(), 71.06);
    EXPECT_EQ(Sql("select GridSquare from Station").toString(), "FN42LI");
    EXPECT_EQ(Sql("select CQZone from Station").toInt(), 5);
    EXPECT_EQ(Count("select count(*) from Station"), 1);
    EXPECT_EQ(gOperator, "K1ABC");  // the placeholder's operator becomes the new call

    // File > New log: CQ WW CW with its defaults and the zone as sent exchange.
    WhenShown<LogTypeSelectionDialog>([&](LogTypeSelectionDialog& d) {
        EXPECT_TRUE(d.Option1[0]->isChecked());
        EXPECT_TRUE(d.NewContest->isVisibleTo(&d));
        EXPECT_FALSE(d.PreviousContest->isVisibleTo(&d));
        const int index = d.LogTypeCombo->findText("CQWWCW");
        ASSERT_GE(index, 0);
        d.LogTypeCombo->setCurrentIndex(index);
        d.LogTypeCombo_Click();
        EXPECT_EQ(d.SentExchange->text(), "5");
        EXPECT_EQ(d.ModeCategory->currentText(), "CW");
        EXPECT_EQ(d.Operators->text(), "K1ABC");
        d.StartDateText->setText("2026-11-28");
        d.PowerCategory->setCurrentIndex(d.PowerCategory->findText("LOW"));
        QTest::mouseClick(d.OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(DialogCommands::NewLog(w));

    const int nr = Sql("select ContestNR from ContestInstance where ContestName = 'CQWWCW'").toInt();
    EXPECT_EQ(nr, 1);  // the template holds logs 0 (DX) and -1 (DELETEDQS)
    EXPECT_EQ(Count("select count(*) from ContestInstance where ContestName = 'CQWWCW'"), 1);
    EXPECT_EQ(Sql("select StartDate from ContestInstance where ContestNR = 1").toString(), "2026-11-28 00:00:00");
    const QString version = Sql("select CabrilloVersion from Contest where Name = 'CQWWCW'").toString();
    const QString expectedOperator = version == "2.0" ? "SINGLE-OP-ASSISTED" : "SINGLE-OP";
    EXPECT_EQ(Sql("select OperatorCategory from ContestInstance where ContestNR = 1").toString(), expectedOperator);
    EXPECT_EQ(Sql("select BandCategory from ContestInstance where ContestNR = 1").toString(), "ALL");
    EXPECT_EQ(Sql("select PowerCategory from ContestInstance where ContestNR = 1").toString(), "LOW");
    EXPECT_EQ(Sql("select ModeCategory from ContestInstance where ContestNR = 1").toString(), "CW");
    EXPECT_EQ(Sql("select SentExchange from ContestInstance where ContestNR = 1").toString(), "5");
    EXPECT_EQ(Sql("select Operators from ContestInstance where ContestNR = 1").toString(), "K1ABC");

    // Settings, recent logs, and the program on the new log.
    EXPECT_EQ(CommonWithVemb::GetSetting("Contest Type", "DX"), "CQWWCW");
    EXPECT_EQ(CommonWithVemb::GetSetting("Contest NR", "0"), "1");
    const QString recent = TovoLoggerCommon::RecentContests().first();
    EXPECT_EQ(TovoLoggerCommon::RecentContestName(recent), "CQWWCW");
    EXPECT_EQ(TovoLoggerCommon::RecentContestNr(recent), "1");
    EXPECT_EQ(TovoLoggerCommon::RecentContestDatabase(recent), DBInterface::gDatabaseName);
    EXPECT_EQ(gStation->CurrentContest()->name(), "CQWWCW");
    EXPECT_EQ(gStation->CurrentContestInstance()->ContestNR(), 1);
    EXPECT_EQ(gStation->CurrentContestInstance()->PowerCategory(), "LOW");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->ExchangeField("CQZoneText")->isHidden());  // the zone field of CQ WW
}

}  // namespace
