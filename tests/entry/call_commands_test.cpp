// Commands typed into the call field and Enter in the WAE QTC states, by the operator's keys
// on the merged program: the time of a logged contact, forced logging, the rover, county-line
// and bonus-station commands, and QTC groups sent and received.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <QFile>
#include <QTemporaryDir>

#include "contest/cabrillo_file.h"
#include "contest/contest_plugin_api.h"
#include "entry/call_field_commands.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "contests/dx/c_wae.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/log_queries.h"
#include "windows/log_window.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::Numbers;
using LoggingRoadTest::RoadTest;
using LoggingRoadTest::TestRules;
using LoggingRoadTest::Texts;
using Platform::MsgBoxRecorder;

// Drives the entry window by key events and compares log rows, message boxes, the status line and
// the text handed to SendInfo. A test first opens a log with OpenLog or UseRules, then calls
// Ready, then issues commands. Commands change process-wide globals, so TearDown puts these back
// for the next test.
class CallCommandsTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal failure in RoadTest::SetUp only returns from that function. Without this check
        // the wiring would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        // Takes the place of the real sender, so a test can compare the exact text. The lambda
        // holds `this`; TearDown replaces the whole target struct before the fixture is gone.
        gEntryKeyTargets.SendInfo = [this](EntryWindow&, int, const QString& text) { sent << text; };
    }
    void TearDown() override {
        // The log window and the hooks go before RoadTest::TearDown, which undoes what they were
        // built on. The base call therefore has to stay last.
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        ContactHooks::QTCState = nullptr;
        ContactHooks::IsQTCSntRcvd = nullptr;
        LogQueryHooks::SetQTCInfo = nullptr;
        gQTCState = "QSO";
        gBonusStationCalls.clear();
        gWAEConfirmString = "R";
        gQTCColorLimit = 10;
        RoadTest::TearDown();
    }
    // The log is opened, its window shown, and the keyboard is in the call field.
    void Ready() {
        // Showing the log window can take the activation away, so the entry window is activated a
        // second time after it. Without an active window QApplication::focusWidget() is null and
        // the Return in Command would have no widget to go to.
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        LogWindow::ShowLog();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
        // Drops the boxes and sent lines that opening the log may have left, so that tests can
        // compare complete lists from here on.
        MsgBoxRecorder::Clear();
        sent.clear();
    }
    // Replaces whatever is in the call field, types the text and presses Return. Return goes to
    // the widget that has the focus after typing, which need not be the call field any more.
    // Lower-case input comes out in capitals: "roverqth" is left standing as "ROVERQTH".
    void Command(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        w->CallSign->setFocus();
        w->CallSign->clear();
        QTest::keyClicks(w->CallSign, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
        QCoreApplication::processEvents();
    }
    // Adds one county to the Lookup table, with the abbreviation serving as its key too. The
    // subType has to match the party given to UseRules, "NEWE" in the test below.
    void County(const QString& abbreviation, const QString& subType) {
        db->Execute(QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values ('QSOPARTY', ?, ?, ?)"),
                    {abbreviation, abbreviation, subType});
    }
    // Texts in the order they were sent, since Ready or since the test last cleared the list.
    QStringList sent;
};

// ---------------------------------------------------------------- the time of a logged contact

TEST_F(CallCommandsTest, TheTimeCommandRewritesOnlyTheCurrentRowsTimeAndRefusesImpossibleOrTakenTimes) {
    // The clock starts at 12:00:00 and moves 40 seconds between the contacts, so K1ABC at 12:00:40
    // is the current row that the command changes.
    OpenLog("CQWPXCW");
    Ready();
    KeyInContact("dl1abc", "5");
    now = now.addSecs(40);
    KeyInContact("k1abc", "7");
    struct Case {
        const char* typed;
        QStringList times;  // the log's times afterwards, by time
        const char* statusPart;
        const char* fieldAfter;
    };
    // The refused times come first because the accepted one changes the log for good. T2575 is
    // wrong in hour and minute, T1260 in the minute alone. T0715 keeps the date and sets the
    // seconds to zero: 12:00:40 becomes 07:15:00. A refused command stays in the field for
    // correction, an accepted one is cleared.
    const Case cases[] = {
        {"T2575", {"2026-05-30 12:00:00", "2026-05-30 12:00:40"}, "No such time", "T2575"},
        {"T1260", {"2026-05-30 12:00:00", "2026-05-30 12:00:40"}, "No such time", "T1260"},
        {"T0715", {"2026-05-30 07:15:00", "2026-05-30 12:00:00"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Command(c.typed);
        EXPECT_EQ(Texts(Column("TS")), c.times);
        // An empty statusPart matches any status, so the accepted case is judged by the times and
        // the emptied field.
        EXPECT_TRUE(Status().contains(c.statusPart)) << Status().toStdString();
        EXPECT_EQ(w->CallSign->text(), c.fieldAfter);
    }
    // K1ABC was logged second but now stands at 07:15:00, so it sorts ahead of DL1ABC at 12:00:00.
    EXPECT_EQ(Texts(Column("Call")), (QStringList{"K1ABC", "DL1ABC"}));

    // The same station again, moved onto the time of its first contact: refused, not lost.
    now = now.addSecs(40);
    // This contact gets 12:01:20. Moved to 07:15:00 it would have the same call and time as the
    // K1ABC row already moved there.
    KeyInContact("k1abc", "9");
    Command("T0715");
    EXPECT_EQ(Texts(Column("TS")), (QStringList{"2026-05-30 07:15:00", "2026-05-30 12:00:00", "2026-05-30 12:01:20"}));
    EXPECT_TRUE(Status().contains("K1ABC already has a contact logged at 2026-05-30 07:15:00")) << Status().toStdString();
}

// ---------------------------------------------------------------- forced logging and plain commands

TEST_F(CallCommandsTest, CtrlAltEnterLogsByForceAndCommandsOutsideTheirLogsDoLittle) {
    // With an error set, these rules object to the contact, so a plain Enter logs nothing and only
    // the forced key can get it into the log.
    auto rules = std::make_shared<TestRules>();
    rules->error = "Missing number";
    UseRules("FORCETEST", rules);
    Ready();
    Command("k1abc");  // refused: the checks stand
    EXPECT_EQ(Rows(), 0);
    // Command is not used here because it would clear the field: the call to be forced is the one
    // left standing by the refused Enter.
    w->CallSign->setFocus();
    QTest::keyClick(w->CallSign, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(Column("Call")), QStringList{"K1ABC"});
    EXPECT_EQ(Texts(Column("Comment")), QStringList{"Forced QSO"});

    // Outside a QSO party BONUS asks nothing; outside a rover log ROVERQTH is refused.
    MsgBoxRecorder::Clear();
    // BONUS is taken and cleared without a word, while ROVERQTH stays in the field with a reason
    // on the status line.
    Command("bonus");
    EXPECT_EQ(w->CallSign->text(), "");
    Command("roverqth");
    EXPECT_EQ(w->CallSign->text(), "ROVERQTH");
    EXPECT_EQ(Status(), "Not Rover Mode, Change Contest Category.");
    Command("countyline");
    // The list covers everything since the Clear above, so its single entry also proves that BONUS
    // and ROVERQTH opened no box.
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"The current contest is not QSOParty"});
    EXPECT_TRUE(gCountyLine.isEmpty());
    // Still the one forced contact: none of the command words was logged as a call.
    EXPECT_EQ(Rows(), 1);

    // OPON asks for the operator as Ctrl+O does.
    const QString oldOperator = gOperator;
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput("dl9op");
    Command("opon");
    EXPECT_EQ(gOperator, "DL9OP");
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, "Operator Change");
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    // CallCommandsTest::TearDown does not reset gOperator, so the test puts it back itself.
    gOperator = oldOperator;
}

// ---------------------------------------------------------------- rover, county line, bonus

TEST_F(CallCommandsTest, AVhfRoverMovesTheStationWithAGridSquare) {
    auto rules = std::make_shared<TestRules>();
    UseRules("VHFROVER", rules, "NONE", "ROVER");
    Ready();
    // Joins the square, both coordinates and the rover location into one string, so a single
    // comparison shows that a refused square changed none of them.
    auto station = [&] {
        return db->Scalar("select GridSquare || ' ' || round(Latitude, 2) || ' ' || round(Longitude, 2) || ' ' || "
                          "RoverQTH from Station")
            .toString();
    };
    // The command opens its boxes while it runs, so the answers have to be queued before it: first
    // the typed square, then the reply to the question about it.
    MsgBoxRecorder::QueueInput("fn42");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Command("roverqth");
    // The coordinates are the middle of the square, with west longitude positive. FN42 covers 42
    // to 43 north and 70 to 72 west, which gives 42.5 and 71.0.
    EXPECT_EQ(station(), "FN42 42.5 71.0 FN42");
    EXPECT_EQ(gStation->RoverQTH(), "FN42");
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // A six-character square refused: nothing changes but the status line.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput("FN31PR");
    MsgBoxRecorder::QueueAnswer(vbNo);
    Command("roverqth");
    EXPECT_EQ(station(), "FN42 42.5 71.0 FN42");
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, "Manual Entry Required");
    EXPECT_EQ(Status(), "RoverQth, input ignored.");
    // Accepted, the station takes the six characters, the rover location the first four.
    MsgBoxRecorder::QueueInput("FN31PR");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Command("roverqth");
    EXPECT_TRUE(station().startsWith("FN31PR 41.")) << station().toStdString();
    EXPECT_TRUE(station().endsWith(" FN31")) << station().toStdString();
}

TEST_F(CallCommandsTest, AQsoPartyRoverOnACountyLineLogsEachCountyAndSetsBonusStations) {
    County("MID", "NEWE");
    County("ESS", "NEWE");
    auto rules = std::make_shared<TestRules>();
    rules->boxes = QStringLiteral("Exchange1Text 900, RcvNrText 600");
    UseRules("QSOPARTY", rules, "NEWE", "ROVER");
    Ready();

    // One answer to the county-line question, with the boxes it must bring up and the value
    // gCountyLine must have afterwards.
    struct Case {
        const char* answer;
        QStringList titles;  // the boxes shown after the question
        const char* list;
    };
    // One unknown element is enough to refuse a line: the third answer names two valid counties
    // and still leaves the list empty. The accepted answer comes last because the caption and
    // logging checks after the loop need its line in force.
    const Case cases[] = {
        // Split at "/" first: "ESS,MID" is one unknown element.
        {"MID/ESS,MID", {"Invalid County Abbreviation", "Single Valid County Entered"}, ""},
        {"mid,xyz", {"Invalid County Abbreviation", "Single Valid County Entered"}, ""},
        // Cut to 50 characters: the county after the cut is gone, the one cut in half unknown.
        {"MID,ESS,                                        ,MID", {"Invalid County Abbreviation"}, ""},
        {"MID, ESS", {"County Line Automation - Increment Serial Numbers"}, "MID,ESS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueInput(c.answer);
        Command("countyline");
        QStringList titles;
        for (const auto& box : MsgBoxRecorder::Boxes())
            if (!box.isInput) titles << box.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(gCountyLine, c.list);
        // The location is set even where no line results: the first three answers leave
        // gCountyLine empty, yet the rover stands in MID.
        EXPECT_EQ(gStation->RoverQTH(), "MID");
    }
    EXPECT_FALSE(gCountyLineIncrementNrs);  // the question's default is No
    EXPECT_TRUE(w->RadioCaption().contains("   County Line: MID,ESS")) << w->RadioCaption().toStdString();

    // The next contact is logged from both counties.
    EXPECT_TRUE(Log("W1ABC", {{w->Exchange1Text, "MID"}, {w->RcvNrText, "3"}}));
    // One Log call produced two rows, in the order in which the counties stand in gCountyLine.
    EXPECT_EQ(Texts(Column("RoverLocation")), (QStringList{"MID", "ESS"}));

    // The bonus stations the summary sheet prints; no answer keeps them.
    MsgBoxRecorder::QueueInput("w1bon, k1bon/m");
    Command("bonus");
    EXPECT_EQ(gBonusStationCalls, "W1BON, K1BON/M");
    MsgBoxRecorder::QueueInput("");
    Command("bonus");
    EXPECT_EQ(gBonusStationCalls, "W1BON, K1BON/M");
    // The question repeats the current list, so the operator sees what an empty answer will keep.
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.contains("are: W1BON, K1BON/M"));
}

// ---------------------------------------------------------------- quick edit

TEST_F(CallCommandsTest, EnterInQuickEditRewritesThatRowAndRecountsAMultiplier) {
    OpenLog("CQWPXCW");
    Ready();
    KeyInContact("dl1abc", "5");
    now = now.addSecs(40);
    KeyInContact("k1abc", "7");
    // Time, call and number of all rows in one string. Comparing it after the edit shows that
    // K1ABC's number changed and that DL1ABC's row and both times did not.
    const QString before = Texts(Column("TS || Call || NR")).join(",");
    // The spy has to exist before the edit, as it records only signals emitted after its
    // construction.
    QSignalSpy recount(gStation, &Station::ContactDeleted);
    w->CallSign->setFocus();
    QTest::keyClick(w->CallSign, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(w->CallSign->text(), "K1ABC");
    // Holds the number of the radio whose window is in quick edit; it goes back to 0 once Enter
    // has stored the row.
    ASSERT_EQ(gQuickEditRadioNr, 1);
    w->RcvNrText->setFocus();
    // Selects the old 7 so that typing replaces it instead of adding to it.
    w->RcvNrText->selectAll();
    QTest::keyClicks(w->RcvNrText, "77");
    QTest::keyClick(w->RcvNrText, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Texts(Column("TS || Call || NR")).join(","), QString(before).replace("K1ABC7", "K1ABC77"));
    EXPECT_EQ(gQuickEditRadioNr, 0);
    EXPECT_NE(w->CallFrame->title(), "QuickEdit");
    // The number of signals is left open and the last one is examined. It carries "XYZZY$" as its
    // call, not the K1ABC that was edited.
    ASSERT_GE(recount.count(), 1);
    EXPECT_EQ(recount.last().at(0).toString(), "XYZZY$");
}

// ---------------------------------------------------------------- WAE QTC traffic

class QtcTrafficTest : public CallCommandsTest {
protected:
    // OpenWae replaces the current country tables for the whole process. They are dropped here so
    // that the next test does not resolve calls through the small file.
    void TearDown() override {
        CallCommandsTest::TearDown();
        CountryTables::Invalidate();
    }
    // The WAE rules themselves; calls resolve to their countries (and continents) through the
    // small country file of the tests.
    void OpenWae(const QString& continent) {
        // Opens a WAE log for a station on the given continent, which decides what Ctrl+Z does:
        // "NA" sends QTCs, "EU" receives them. TOVO_SOURCE_DIR must point to the source tree,
        // since the country file is read from there.
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                                             QStringLiteral("/tests/logdb/fixtures/country_small.dat")),
                                      rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        auto rules = std::make_shared<CWAE>();
        UseRules("WAECW", rules);
        // A bare country holding just the continent. Tests later turn the station European by
        // changing this same object, without reopening the log.
        auto own = std::make_shared<Country>();
        own->SetContinent(continent);
        gStation->SetMyCountry(own);
        Ready();
    }
    // Contact i is DLiABC, logged i minutes after the start with received number 100 + i. The QTC
    // lines expected below follow from this: contact 1 becomes "1201 DL1ABC 101".
    void LogContacts(int n) {
        for (int i = 1; i <= n; ++i) {
            now = now.addSecs(60);
            ASSERT_TRUE(Log(QStringLiteral("DL%1ABC").arg(i), {{w->RcvNrText, QString::number(100 + i)}}))
                << i << " rows " << Rows() << " " << Status().toStdString() << " " << MsgBoxRecorder::Texts().join("|").toStdString();
        }
    }
    // Toggles between contacts and QTC traffic, so the same call both starts a group and leaves
    // it. Focus is set first because a preceding Enter may have left it in another field.
    void CtrlZ() {
        w->CallSign->setFocus();
        QTest::keyClick(w->CallSign, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // Moves the clock ten seconds before the key, so that successive QTC lines get times of their
    // own.
    void Enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        now = now.addSecs(10);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
        QCoreApplication::processEvents();
    }
    // One column of the sent QTC rows in time order, so that position i means the same row in
    // lists of different columns. The column name goes into the SQL as text and cannot be a bound
    // value.
    QStringList Sqtc(const char* column) {
        QStringList values;
        auto rs = db->OpenRecordset(QStringLiteral("select ") + column +
                                        " as v from ZUZOR where Exchange1 = 'SQTC' order by TS",
                                    QVariantList{});
        for (; !rs.Eof(); rs.MoveNext()) values << rs.Field("v").toString();
        return values;
    }
};

TEST_F(QtcTrafficTest, AStationOutsideEuropeSendsNumberedGroupsThatBecomeLogRows) {
    OpenWae("NA");
    LogContacts(12);
    MsgBoxRecorder::QueueInput("5");
    CtrlZ();
    ASSERT_EQ(gQTCState, "SQTC");
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(MsgBoxRecorder::Boxes().back().title, "Enter QTC Count");
    // The call field is empty after logging, so the last station worked, DL12ABC, is offered.
    // Eleven other contacts could be reported, but the limit of ten per station caps the maximum.
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.startsWith("Enter number of QTC's to send. MAX = 10 for DL12ABC."));
    EXPECT_EQ(Status(), "QTC 1/5");
    EXPECT_EQ(sent, QStringList{"QTC 1/5"});
    EXPECT_EQ(w->CallSign->text(), "DL12ABC");
    EXPECT_TRUE(w->lbl_QTC->isVisible());

    for (int i = 0; i < 5; ++i) Enter();
    EXPECT_EQ(Sqtc("Call"), QStringList(5, "DL12ABC"));
    // SNT is the time of the reported contact, RCV its call and SentNR the number received from
    // it. NR counts the lines within the group, and MiscText holds group number and group size,
    // here 1/5.
    EXPECT_EQ(Sqtc("SNT"), (QStringList{"1201", "1202", "1203", "1204", "1205"}));
    EXPECT_EQ(Sqtc("RCV"), (QStringList{"DL1ABC", "DL2ABC", "DL3ABC", "DL4ABC", "DL5ABC"}));
    EXPECT_EQ(Sqtc("SentNR"), (QStringList{"101", "102", "103", "104", "105"}));
    EXPECT_EQ(Sqtc("NR"), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Sqtc("MiscText"), QStringList(5, "1/5"));
    // The announcement "QTC 1/5" plus one text for each of the five lines.
    ASSERT_EQ(sent.size(), 6);
    EXPECT_EQ(sent[1], "1201 DL1ABC 101");
    EXPECT_EQ(w->CallSign->text(), "DL12ABC");

    // Alt+Enter repeats the last line without logging; the group is complete.
    Enter(Qt::AltModifier);
    EXPECT_EQ(sent.last(), "1205 DL5ABC 105");
    Enter();
    EXPECT_EQ(Sqtc("Call").size(), 5);
    EXPECT_EQ(Status(), "No QTC to send.");

    // Back to contacts, then the next group is group 2.
    CtrlZ();
    EXPECT_EQ(gQTCState, "QSO");
    EXPECT_FALSE(w->lbl_QTC->isVisible());
    MsgBoxRecorder::QueueInput("2");
    w->CallSign->setText("DL12ABC");
    CtrlZ();
    EXPECT_EQ(Status(), "QTC 2/2");
    // Ten per station less the five already sent to DL12ABC leaves five.
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.contains("MAX = 5 for DL12ABC."));
}

// Two QTC lines to one station keyed within one second are two rows of the log, each with a
// second of its own, and both go to the networked computers.
TEST_F(QtcTrafficTest, TwoQtcLinesInOneSecondAreBothStoredAndSent) {
    OpenWae("NA");
    LogContacts(3);
    // A local object behind a global pointer: the pointer is reset at the end of the test, before
    // the object goes out of scope.
    LoggingRoadTest::FakeNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    MsgBoxRecorder::QueueInput("2");
    CtrlZ();
    ASSERT_EQ(Status(), "QTC 1/2");
    // The clock stands still between the two lines.
    for (int i = 0; i < 2; ++i) {
        // Enter() is avoided here because it moves the clock ten seconds, which would hide the
        // clash of times.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(Sqtc("RCV"), (QStringList{"DL1ABC", "DL2ABC"}));
    const QStringList times = Sqtc("TS");
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(DBInterface::SqlToDateTime(times[0]).secsTo(DBInterface::SqlToDateTime(times[1])), 1) << times.join(' ').toStdString();
    // Both entries carry the call of the station that takes the QTCs, not the calls reported in
    // the lines.
    EXPECT_EQ(network.sent, (QStringList{"DL3ABC", "DL3ABC"}));
    gMultiOpManager = nullptr;
    gMultiOpMode = false;
}

TEST_F(QtcTrafficTest, TheLimitOfTenQtcsPerStationAndTheEuropeanToggle) {
    OpenWae("NA");
    LogContacts(20);
    // Stores n QTCs as already sent to the call, one a minute from 11:00. The minute is written as
    // "0" and one digit, so n may be at most 10.
    auto exchanged = [&](const char* call, int n) {
        for (int i = 0; i < n; ++i)
            db->Execute("insert into ZUZOR (TS, Call, Exchange1, MiscText, ContestNR, ContactType) values "
                        "(?, ?, 'SQTC', '1/10', ?, '')",
                        {QStringLiteral("2026-05-30 11:0%1:00").arg(i), call, kLogNr});
    };
    exchanged("DL1ABC", 7);
    exchanged("DL2ABC", 10);
    MsgBoxRecorder::QueueInput("5");
    w->CallSign->setText("DL1ABC");
    CtrlZ();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().back().text.contains("MAX = 3 for DL1ABC.")) << MsgBoxRecorder::Texts().join("|").toStdString();
    // Five were asked for, but 10 - 7 leaves three, so the group is cut to three.
    EXPECT_EQ(w->QTCsToSend, 3);
    CtrlZ();
    ASSERT_EQ(gQTCState, "QSO");

    w->CallSign->setText("DL2ABC");
    CtrlZ();
    // DL2ABC has had its ten, so Ctrl+Z does not leave the contact state at all.
    EXPECT_EQ(gQTCState, "QSO");
    EXPECT_EQ(Status(), "No QTC's to send");

    // A European station receives: QSO, RQTC, QSO; in CW it asks for the QTCs.
    gStation->MyCountry()->SetContinent("EU");
    w->CallSign->clear();
    sent.clear();
    CtrlZ();
    EXPECT_EQ(gQTCState, "RQTC");
    EXPECT_EQ(sent, QStringList{"QTC?"});
    CtrlZ();
    EXPECT_EQ(gQTCState, "QSO");
}

TEST_F(QtcTrafficTest, PhoneLinesCountTheirPlaceAndShowFourDigitNumbers) {
    OpenWae("NA");
    // Two minutes past the start, which is where the 1202 in the expected line comes from.
    now = now.addSecs(120);
    ASSERT_TRUE(Log("DL1ABC", {{w->RcvNrText, "42"}}));
    Tune(1, 14200, "USB");
    gStation->CurrentContestInstance()->SetModeCategory("SSB");
    w->QTCsToSend = 10;
    // One line counts as sent, so the next is "(2 of 10)". The received number 42 is filled up to
    // 0042, unlike the CW lines, which send 101 as it is.
    w->QTCsSent = 1;
    w->CallSign->setText("OH2XYZ");
    Contact line;
    line.SetCallSign("OH2XYZ");
    EXPECT_EQ(w->NextQTCLine(line), "1202 DL1ABC 0042 (2 of 10)");
    EXPECT_EQ(line.MiscText(), "1/10");
    // Nothing left to send.
    w->QTCsSent = 10;
    // The test changes nothing but QTCsSent between the two calls: once it reaches QTCsToSend, the
    // line is empty.
    EXPECT_EQ(w->NextQTCLine(line), "");
}

TEST_F(QtcTrafficTest, TheCabrilloFileHoldsTheSentAndReceivedQtcLinesInTimeOrder) {
    OpenWae("NA");
    Tune(1, 14025, "CW");
    LogContacts(3);
    MsgBoxRecorder::QueueInput("2");
    CtrlZ();
    ASSERT_EQ(Status(), "QTC 1/2");
    Enter();
    Enter();
    ASSERT_EQ(Sqtc("Call").size(), 2);
    CtrlZ();
    ASSERT_EQ(gQTCState, "QSO");

    // The same station in Europe takes a QTC from a station outside: series, time, call, number.
    gStation->MyCountry()->SetContinent("EU");
    w->CallSign->clear();
    CtrlZ();
    ASSERT_EQ(gQTCState, "RQTC");
    ASSERT_TRUE(w->MiscText->isVisible());
    // A received line is filled in by hand: sender, series, then time, call and number of the
    // contact reported.
    w->CallSign->setText("K1XYZ");
    w->MiscText->setText("7/1");
    w->SNTText->setText("1130");
    w->RCVText->setText("OH2AB");
    w->SntNrText->setText("42");
    w->SntNrText->setFocus();
    Enter();
    ASSERT_EQ(db->Scalar("select count(*) from ZUZOR where Exchange1 = 'RQTC'").toInt(), 1) << Status().toStdString();

    // File > Generate Cabrillo File.
    QTemporaryDir home;
    const QString path = home.filePath("wae.log");
    // Answers are used up in the order they are queued, so this order has to follow that of the
    // boxes.
    MsgBoxRecorder::QueueAnswer(vbOK);   // the sent-exchange reminder
    MsgBoxRecorder::QueueAnswer(vbYes);  // the category question
    MsgBoxRecorder::QueueAnswer(vbCancel);
    CabrilloFile::GenerateCabrilloFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << MsgBoxRecorder::Texts().join("|").toStdString();
    QStringList lines;
    // Splitting at the line feed leaves one more character at the end of a line, which chopped(1)
    // removes. Trailing blanks remain and are part of the comparison.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("QSO:") || line.startsWith("QTC:")) lines << QString::fromLatin1(line).chopped(1);
    const QString own = gStation->MyCall().leftJustified(14);
    // The QTC rows were stored at 12:03:10, 12:03:20 and 12:03:30, so all three show 1203 and keep
    // that order. The receiving station comes first: DL3ABC in the lines sent, the own call in the
    // line received. Numbers are filled up to four digits.
    EXPECT_EQ(lines, (QStringList{
                         "QSO: 14025 CW 2026-05-30 1201 " + own + "599 0001   DL1ABC        599 0101 ",
                         "QSO: 14025 CW 2026-05-30 1202 " + own + "599 0002   DL2ABC        599 0102 ",
                         "QSO: 14025 CW 2026-05-30 1203 " + own + "599 0003   DL3ABC        599 0103 ",
                         "QTC: 14025 CW 2026-05-30 1203 DL3ABC        1/2        " + own + "1201 DL1ABC        0101",
                         "QTC: 14025 CW 2026-05-30 1203 DL3ABC        1/2        " + own + "1202 DL2ABC        0102",
                         "QTC: 14025 CW 2026-05-30 1203 " + own + "7/1        K1XYZ         1130 OH2AB         0042",
                     }));
}

TEST_F(QtcTrafficTest, TheWaeSubmenuKeepsItsSettingsWithinBounds) {
    OpenWae("NA");
    // 0 and 11 lie just outside the accepted range and "x" is no number; all three leave the old
    // limit of 10 in place.
    for (const char* answer : {"0", "11", "x"}) {
        MsgBoxRecorder::QueueInput(answer);
        EntryMenus::Click(*w, "mnu_ConfigQTC_Number");
        EXPECT_EQ(gQTCColorLimit, 10) << answer;
    }
    MsgBoxRecorder::QueueInput("7");
    EntryMenus::Click(*w, "mnu_ConfigQTC_Number");
    EXPECT_EQ(gQTCColorLimit, 7);
    MsgBoxRecorder::QueueInput("TU");
    EntryMenus::Click(*w, "mnu_WAEQTCConfirm");
    EXPECT_EQ(gWAEConfirmString, "TU");
}

}  // namespace
