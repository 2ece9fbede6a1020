// The operator's Tools and Config commands in the started program: the operator's call with
// Ctrl+O, rescoring the whole log or its last hours, adding a call to a country, and the
// windows brought back onto a small screen.

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "config/configuration_targets.h"
#include "config/configurer.h"
#include "core/band_plan.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "entry/performance_benchmark.h"
#include "entry/send_cw_window.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/edit_lookup_table.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/modal_dialog.h"
#include "windows/band_map.h"
#include "tests/support/peer_skip.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// The tests run on an open CQWWRTTY log with the keyboard focus in the call field, because they
// send their keys there and the shortcuts need an active window.
class StationToolsWalk : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // After a failed ASSERT in the base SetUp there may be no window or database to go on
        // with.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWWRTTY");
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryKeyTargets = EntryKeyTargets{};
        gOperator.clear();
        RoadTest::TearDown();
    }
    // Writes a row straight into the table, without the scoring a logged contact gets. The
    // frequency follows from the band in MHz: 14 gives 14 * 1000 + 85 = 14085.
    void AddRow(const QString& ts, const QString& call, int zone, double band) {
        db->ExecuteStrict("insert into ZUZOR (TS, Call, Band, Mode, Freq, Zn, ContestNR) values (?, ?, ?, 'RTTY', ?, ?, ?)",
                          {ts, call, band, band * 1000 + 85, zone, kLogNr});
    }
    // Points and multiplier flags of the log's rows in time order.
    QStringList Scores() const {
        QStringList rows;
        // Gives one text per row, the points and three flags. Joining with || yields NULL as soon
        // as one part is NULL, so the third flag, which may be unset, is read as 0.
        auto rs = db->OpenRecordset("select Points || '/' || IsMultiplier1 || '/' || IsMultiplier2 || '/' || "
                                    "ifnull(IsMultiplier3, 0) as v from ZUZOR where ContestNR = ? order by TS, Call",
                                    {kLogNr});
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field("v").toString();
        return rows;
    }
    // Sets values that a rescore has to replace. The times are compared as text, which works
    // because they are written year first; the default lies before the rows the tests add.
    void Scramble(const QString& from = "1900-01-01") {
        db->ExecuteStrict("update ZUZOR set Points = 99, IsMultiplier1 = 1, IsMultiplier2 = 1 where ContestNR = ? "
                          "and TS > ?",
                          {kLogNr, from});
    }
    // Message boxes are left out. The third part is the answer as the box gave it back, before the
    // program trims or checks it.
    QStringList Inputs() const {
        QStringList texts;
        for (const auto& box : MsgBoxRecorder::Boxes())
            if (box.isInput) texts << box.title + "|" + box.text + "|" + box.answerText;
        return texts;
    }
};

TEST_F(StationToolsWalk, CtrlOAsksUntilTheCallIsLongEnoughWithoutSlash) {
    gOperator = "N5OLD";
    // "AB" is too short and "K1/AB" has a slash, so the box comes again each time; " k1ab " passes
    // once trimmed and is stored in capitals.
    MsgBoxRecorder::QueueInput("AB");
    MsgBoxRecorder::QueueInput("K1/AB");
    MsgBoxRecorder::QueueInput(" k1ab ");
    QTest::keyClick(w->CallSign, Qt::Key_O, Qt::ControlModifier);
    const QString prompt = "Operator Change|Enter Operator Call (Min 3 characters, no slash allowed)|";
    EXPECT_EQ(Inputs(), QStringList({prompt + "AB", prompt + "K1/AB", prompt + " k1ab "}));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 3u);
    EXPECT_EQ(gOperator, "K1AB");
    EXPECT_EQ(CommonWithVemb::GetSetting("Operator", ""), "K1AB");

    // Cancel keeps a valid call; an invalid one is asked for again.
    struct Case {
        const char* before;
        QStringList answers;
        int boxes;
        const char* after;
    };
    // An empty answer is Cancel. With K1AB in force one box is enough; with AB, which is too
    // short, the box returns and takes w1xyz.
    const Case cases[] = {{"K1AB", {""}, 1, "K1AB"}, {"AB", {"", "w1xyz"}, 2, "W1XYZ"}};
    for (const Case& c : cases) {
        gOperator = c.before;
        MsgBoxRecorder::Clear();
        for (const QString& a : c.answers) MsgBoxRecorder::QueueInput(a);
        EntryMenus::Click(*w, "mnu_ConfigOperator");
        EXPECT_EQ(int(MsgBoxRecorder::Boxes().size()), c.boxes) << c.before;
        EXPECT_EQ(gOperator, c.after);
    }
}

TEST_F(StationToolsWalk, RescoreGivesBackTheScoresOfAScrambledLog) {
    AddRow("2026-05-30 06:00:00", "DL1ABC", 14, 14);
    AddRow("2026-05-30 07:00:00", "DL2XYZ", 14, 14);
    AddRow("2026-05-30 08:00:00", "JA1AA", 25, 14);
    AddRow("2026-05-30 11:00:00", "DL1ABC", 14, 7);
    AddRow("2026-05-30 11:30:00", "DL1ABC", 14, 14);  // a dupe
    w->MenuItem("mnu_ToolsRescoreContest")->trigger();
    // The rows came in unscored, so this first rescore supplies the scores that the later ones are
    // measured against.
    const QStringList scored = Scores();
    ASSERT_EQ(scored.size(), 5);
    EXPECT_NE(scored[0], scored[1]) << scored.join(' ').toStdString();  // a new multiplier, then none
    Scramble();
    // Without this check a Scramble that changed nothing would let the next comparison pass.
    ASSERT_NE(Scores(), scored);
    w->MenuItem("mnu_ToolsRescoreContest")->trigger();
    EXPECT_EQ(Scores(), scored);

    // Last N hours: text, 0 and Cancel change nothing; 2 hours reach back to 10:00.
    Scramble();
    const QStringList scrambled = Scores();
    for (const char* answer : {"abc", "0", ""}) {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueInput(answer);
        w->MenuItem("mnu_ToolsRescoreLastNHours")->trigger();
        EXPECT_EQ(Inputs(), QStringList({QString("Rescore|Enter number of hours to rescore|") + answer}));
        EXPECT_EQ(Scores(), scrambled) << answer;
        // A refused answer must not leave a wait cursor standing.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput("2");
    w->MenuItem("mnu_ToolsRescoreLastNHours")->trigger();
    // Rows 3 and 4, at 11:00 and 11:30, lie within the two hours; the others keep their scrambled
    // 99. Row 4 is a dupe of the 06:00 contact, so it gets its old score back only if the rescore
    // still takes account of contacts before the span.
    EXPECT_EQ(Scores().mid(0, 3), scrambled.mid(0, 3));
    EXPECT_EQ(Scores().mid(3), scored.mid(3));
    // Offered again in this window (also from the networked-computer menu), 4 in the other.
    EXPECT_EQ(EntryMenuTools::RescoreHours(*w), 2);
    MsgBoxRecorder::Clear();
    w->MenuItem("mnu_MultiRescoreLastHours")->trigger();  // the preset comes back as the answer
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].answerText, "2");
    EntryWindow* second = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(second, nullptr);
    // The number of hours is kept for each window; the second was not asked and still offers 4.
    EXPECT_EQ(EntryMenuTools::RescoreHours(*second), 4);
}

TEST_F(StationToolsWalk, RescoreOfAScrambledLogGivesBackTheRowsLoggedContactByContact) {
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "sqlite3 is not installed (scripts/install-deps installs it)";
    // New countries and zones per band, repeats, a dupe, and states of K and VE.
    struct Contact {
        double kHz;
        const char* call;
        const char* zone;
        const char* state;
    };
    const Contact contacts[] = {
        {14085, "DL1ABC", "14", ""}, {14085, "DL2XYZ", "14", ""}, {14085, "JA1AA", "25", ""},  {7085, "DL1ABC", "14", ""},
        {14085, "W1AW", "5", "CT"},  {14085, "DL1ABC", "14", ""}, {21085, "VE3AA", "4", "ON"}, {14085, "K2XX", "5", "NY"},
        {7085, "JA1AA", "25", ""},   {21085, "W1AW", "5", "CT"},  {14085, "VE3BB", "4", "ON"}, {7085, "DL2XYZ", "14", ""}};
    for (const Contact& c : contacts) {
        // The 90 seconds between contacts give each its own time, so sorting by TS gives the order
        // of logging.
        now = now.addSecs(90);
        Tune(1, c.kHz, "RTTY");
        EXPECT_TRUE(Log(c.call, {{w->CQZoneText, c.zone}, {w->SectionText, c.state}}))
            << c.call << " " << c.kHz << " " << Status().toStdString();
    }
    auto rows = [&] {
        QStringList list;
        // quote writes a NULL as the word NULL, so one empty column does not blank the whole
        // joined row, and NULL and an empty text stay different.
        auto rs = db->OpenRecordset(
            "select quote(TS) || quote(Call) || quote(Band) || quote(CountryPrefix) || quote(ZN) || quote(Sect) || "
            "quote(Points) || quote(IsMultiplier1) || quote(IsMultiplier2) || quote(IsMultiplier3) || "
            "quote(ContactType) as v from ZUZOR where ContestNR = ? order by TS, Call",
            {kLogNr});
        for (; !rs.Eof(); rs.MoveNext()) list << rs.Field("v").toString();
        return list;
    };
    const QStringList logged = rows();
    ASSERT_EQ(logged.size(), int(std::size(contacts))) << MsgBoxRecorder::Texts().join('|').toStdString();

    // A separate process makes the changes, so nothing the program holds in memory learns of them.
    // 1 - x turns each flag round, so all of them are wrong afterwards; a fixed value would have
    // left some right.
    ASSERT_EQ(QProcess::execute(sqlite3, {DBInterface::gDatabaseName,
                                          QString("update ZUZOR set Points = 7, IsMultiplier1 = 1 - ifnull(IsMultiplier1, 0), "
                                                  "IsMultiplier2 = 1 - ifnull(IsMultiplier2, 0), IsMultiplier3 = 1 - "
                                                  "ifnull(IsMultiplier3, 0), ContactType = 'X' where ContestNR = %1")
                                              .arg(kLogNr)}),
              0);
    ASSERT_NE(rows(), logged);
    w->MenuItem("mnu_ToolsRescoreContest")->trigger();
    EXPECT_EQ(rows(), logged);
}

TEST_F(StationToolsWalk, AddCallToCountryStoresBoundValuesAndTheLookUpFindsTheCall) {
    CountryFile::ImportInto(*db, qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    w->CallSign->setText("XX9XX");
    ASSERT_NE(w->contact()->CountryPrefix(), "DL");
    const int prefixes = db->Scalar("select count(*) from Prefixes").toInt();
    w->CallSign->setText("XX9XX");
    MsgBoxRecorder::QueueInput("dl");
    w->MenuItem("mnu_ToolsAddCallToCountry")->trigger();
    EXPECT_EQ(Inputs(), QStringList({"Add call to callsign list|Enter country prefix for XX9XX|dl"}));
    EXPECT_EQ(db->Scalar("select count(*) from Prefixes").toInt(), prefixes + 1);
    // The typed dl is put in capitals before it is stored, and the look-up of the whole call then
    // gives DL.
    EXPECT_EQ(db->Scalar("select MasterPrefix from Prefixes where Prefix = 'XX9XX'").toString(), "DL");
    EXPECT_EQ(w->CallSign->text(), "XX9XX");
    EXPECT_EQ(w->contact()->CountryPrefix(), "DL");

    // An unknown country is asked for: No adds nothing, Yes its country row first.
    const int countries = db->Scalar("select count(*) from CTYDAT").toInt();
    // The same input is given twice. No leaves the tables alone and Yes adds the country and the
    // call, so one more country after both rounds proves both answers. The apostrophes would end a
    // text in SQL put together by hand, so these values have to be bound.
    for (int answer : {vbNo, vbYes}) {
        MsgBoxRecorder::Clear();
        w->CallSign->setText("ZZ0'Q");
        MsgBoxRecorder::QueueInput("q9'");
        MsgBoxRecorder::QueueAnswer(answer);
        w->MenuItem("mnu_ToolsAddCallToCountry")->trigger();
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text, "Country prefix Q9' does not exist in database. Add it?");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[1].style, vbYesNo | vbDefaultButton2);
    }
    EXPECT_EQ(db->Scalar("select count(*) from CTYDAT").toInt(), countries + 1);
    EXPECT_EQ(db->Scalar("select IsStarred from CTYDAT where MasterPrefix = ?", {"Q9'"}).toInt(), 0);
    EXPECT_EQ(db->Scalar("select MasterPrefix from Prefixes where Prefix = ?", {"ZZ0'Q"}).toString(), "Q9'");
}

TEST_F(StationToolsWalk, TheSectionEditorOpensOnItsList) {
    QString caption;
    // The action opens a modal dialog and returns only when it closes, so what is to happen inside
    // has to be set up beforehand; the reject is what lets the test go on.
    TestSupport::OnModalDialog<QDialog>([&](QDialog* d) {
        caption = qobject_cast<EditLookupTable*>(d) ? d->windowTitle() : QString("another dialog");
        d->reject();
    });
    w->MenuItem("mnu_ToolsChangeSection")->trigger();
    EXPECT_EQ(caption, "Change ARRL Section Abbreviations");
}

// Ctrl+K: the Send CW window says what a key typed into it does, and its Exit is in sight.
TEST_F(StationToolsWalk, TheSendCwWindowSaysWhatItDoesAndShowsItsExit) {
    w->mnu_WindowCWKey_Click();
    CWWindow* cw = CWWindow::Instance();
    ASSERT_NE(cw, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cw));
    EXPECT_EQ(cw->windowTitle(), "Send CW");
    // geometry is in the coordinates of the parent, so it can be held directly against the
    // window's own rect.
    EXPECT_TRUE(cw->rect().contains(cw->ExitBtn->geometry())) << cw->ExitBtn->x() << "," << cw->ExitBtn->y();
    ASSERT_NE(cw->lblHint, nullptr);
    EXPECT_TRUE(cw->lblHint->isVisible());
    EXPECT_TRUE(cw->lblHint->text().contains("sent as CW"));
    EXPECT_TRUE(cw->rect().contains(cw->lblHint->geometry()));
    // A label narrower than its size hint would cut the text off.
    EXPECT_GE(cw->lblHint->width(), cw->lblHint->sizeHint().width());
    EXPECT_FALSE(cw->CWText->geometry().intersects(cw->ExitBtn->geometry()));
    QTest::mouseClick(cw->ExitBtn, Qt::LeftButton);
    // The window goes only after events have been worked off, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !CWWindow::IsLoaded(); }, 2000));
}

// Config > Change Band Plan: each item opens the editor on its own list, and the band plan
// takes up what the operator wrote there as soon as it closes.
TEST_F(StationToolsWalk, TheBandPlanItemsEditTheirSubBands) {
    const struct {
        int index;
        const char* caption;
        const char* type;
    } items[] = {{0, "Change CW Sub Bands", "CWBANDS"},
                 {1, "Change SSB Sub Bands", "SSBBANDS"},
                 {2, "Change Digital Sub Bands", "DIGIBANDS"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.caption);
        QString opened;
        auto* waiting = TestSupport::OnModalDialog<QDialog>([&](QDialog* d) {
            const auto* editor = qobject_cast<EditLookupTable*>(d);
            opened = editor ? d->windowTitle() + "|" + editor->Typ : QString("another dialog");
            // The row is written while the editor is open, as if the operator had entered it
            // there. 14080 lies between 14075 and 14095, so the check after the loop passes only
            // if the band lists are loaded again once the editor closes.
            if (item.index == 2)
                db->ExecuteStrict("insert into Lookup (Type, Abbreviation, Key) values ('DIGIBANDS', '14075', '14095')");
            d->reject();
        });
        w->MenuItem("mnu_ChangeSubBands", item.index)->trigger();
        EXPECT_EQ(opened, QString(item.caption) + "|" + item.type);
        // If no dialog came up, the helper is still waiting and would catch the dialog of the next
        // item, with references to variables that are gone.
        if (opened.isEmpty()) delete waiting;
    }
    EXPECT_TRUE(TovoLoggerCommon::IsInDigitalSubBand(14080));
    // The band lists outlive this test, so the row goes and they are loaded once more.
    db->ExecuteStrict("delete from Lookup where Type = 'DIGIBANDS'");
    TovoLoggerCommon::LoadBandLists();
}

TEST_F(StationToolsWalk, ConfigureWithTheSecondWindowNeverShownUnloadsWhatBelongsToRadio2) {
    ConfigWiring::Install();
    const bool neverShown = gIsNeverShow2ndWindow;
    // Opens the configuration and leaves it by reject, so the program acts on the flag set here
    // and not on a choice made in the dialog.
    auto configure = [&](bool never) {
        gIsNeverShow2ndWindow = never;
        bool shown = false;
        TestSupport::OnModalDialog<Configurer>([&](Configurer* d) {
            shown = true;
            d->reject();
        });
        w->MenuItem("mnu_ToolsConfigure")->trigger();
        EXPECT_TRUE(shown);
        // deleteLater takes effect only when control returns to the event loop; sending these
        // events now removes the closed windows before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    configure(false);
    ASSERT_NE(gEntryWindow2, nullptr);
    ASSERT_NE(BandMaps::Show(1), nullptr);
    ASSERT_NE(BandMaps::Show(2), nullptr);
    configure(true);
    EXPECT_EQ(gEntryWindow2, nullptr);
    EXPECT_EQ(BandMaps::Of(2), nullptr);
    EXPECT_NE(BandMaps::Of(1), nullptr);
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
    gIsNeverShow2ndWindow = neverShown;
}

TEST_F(StationToolsWalk, FindAllWindowsBringsWindowsOntoASmallScreen) {
    QWidget lost;
    lost.setObjectName("LostWindow");
    lost.resize(100, 100);
    lost.show();
    lost.move(3000, 2500);
    QWidget near;
    near.show();
    near.move(100, 50);
    // Read back after the move, since the window system may place a window elsewhere than asked;
    // only staying put counts.
    const QPoint nearBefore = near.pos();
    // The Send CW window, open far off: it is closed and opens next time at the top left.
    CWWindow::ShowFrom(*w);
    ASSERT_TRUE(CWWindow::IsLoaded());
    CWWindow::Instance()->move(2500, 2000);
    EntryMenus::Click(*w, "mnu_ConfigFindAllWindows");
    // Whole-number division makes this (666, 533).
    EXPECT_EQ(lost.pos(), QPoint(10000 / 15, 8000 / 15));
    EXPECT_EQ(near.pos(), nearBefore);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(CWWindow::IsLoaded());
    CWWindow::ShowFrom(*w);
    ASSERT_TRUE(CWWindow::IsLoaded());
    EXPECT_EQ(CWWindow::Instance()->pos(), QPoint(20, 20));
    CWWindow::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StationToolsWalk, TheBenchmarkRunsOnlyOnItsDatabaseAndTakesBackWhatItLogged) {
    for (const char* call : {"DL1ABC", "W1AW", "JA1XYZ", "VE3AA", "G4BBB"})
        db->ExecuteStrict("insert into TestCalls (CallSign) values (?)", {call});
    // The log already holds one of the calls, and a last row "XX1XX" that is the operator's.
    AddRow("2026-05-30 09:00:00", "W1AW", 5, 14);
    AddRow("2026-05-30 10:00:00", "XX1XX", 5, 14);
    const QVariantList before = Column("Call || ' ' || TS");
    const QString path = DBInterface::gDatabaseName;

    // Another own call, or a path without "QZX": the key does nothing.
    struct Case {
        const char* call;
        QString path;
    };
    const QString dir = QFileInfo(path).path() + "/";
    // Only the name in the global changes while the open log stays the same one, so the guard can
    // be tried without a second database.
    const QString benchPath = dir + "QZX" + QFileInfo(path).fileName();
    // Each case misses one condition: a path without QZX, the call QQ8BX instead of QQ8BM, and qzx
    // in small letters, because the match minds the case.
    for (const Case& c : {Case{"QQ8BM", path}, Case{"QQ8BX", benchPath}, Case{"QQ8BM", dir + "qzx.db"}}) {
        gStation->SetMyCall(c.call);
        DBInterface::gDatabaseName = c.path;
        EXPECT_FALSE(PerformanceBenchmark::IsBenchmarkDatabase()) << c.call;
        QTest::keyClick(w->CallSign, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(Column("Call || ' ' || TS"), before);
    }

    gStation->SetMyCall("QQ8BM");
    DBInterface::gDatabaseName = benchPath;
    const QString report = PerformanceBenchmark::RunBenchmark(*w, 0);
    DBInterface::gDatabaseName = path;
    // There is one line for each typed character: DL1ABC 6, W1AW 4, JA1XYZ 6, VE3AA 5 and G4BBB 5,
    // 26 in all, against one line per call for the logging.
    EXPECT_EQ(report.count("character entry msec: "), 6 + 4 + 6 + 5 + 5);
    EXPECT_EQ(report.count("log contact msec: "), 5);
    EXPECT_EQ(report.count("Paint bandmap msec: "), 5);
    EXPECT_TRUE(report.contains("\r\nDL1ABC - D - character entry msec: ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\r\nG4BBB - ")) << report.toStdString();
    EXPECT_TRUE(report.contains("Contest: CQWWRTTY - ")) << report.toStdString();
    EXPECT_TRUE(report.contains("\r\nRAM: ")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("CW Sending errors: 0")) << report.toStdString();
    // The log holds exactly its rows of before.
    EXPECT_EQ(Column("Call || ' ' || TS"), before);
}

TEST_F(StationToolsWalk, TheBenchmarkReportHasNoAverageWithoutTestCalls) {
    gStation->SetMyCall("QQ8BM");
    const QString path = DBInterface::gDatabaseName;
    DBInterface::gDatabaseName = QFileInfo(path).path() + "/QZX" + QFileInfo(path).fileName();
    const QString report = PerformanceBenchmark::RunBenchmark(*w, 0);
    DBInterface::gDatabaseName = path;
    // With no calls there is nothing to divide by, so both averages are written as a dash; the
    // band map is painted five times all the same.
    EXPECT_EQ(report.count("Average time: -\r\n"), 2) << report.toStdString();
    EXPECT_EQ(report.count("Paint bandmap msec: "), 5);
}

}  // namespace
