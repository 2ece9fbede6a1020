#include <gtest/gtest.h>

#include <QTabWidget>
#include <functional>
#include <utility>

#include "network/packet_window.h"

#include <QCheckBox>
#include <QPushButton>

#include "contest/globals.h"
#include "tests/support/fake_log_window.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/contact_logging.h"
#include "platform/ini_file.h"

#include "entry/logging_road.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/text_contrast.h"

namespace LoggingRoadTest {
namespace {

using Boxes = QList<std::pair<QLineEdit*, QString>>;


// Three contacts with calls from two prefixes on two bands follow one path from typing to score.
// DL1ABC and K1ABC bring new prefixes and DL1XYZ repeats DL1, so the multiplier flags are 1, 0, 1
// and the total is 2.
TEST_F(RoadTest, ARunOfContactsIsLoggedWithSerialNumbersMultipliersAndScore) {
    OpenLog("CQWPXCW");
    ASSERT_FALSE(w->SntNrText->isHidden());
    EXPECT_TRUE(Log("DL1ABC", {{w->RcvNrText, "5"}}));
    // Steps of 40 seconds give the stamps 12:00:00, 12:00:40 and 12:01:20. With equal stamps
    // Column would fall back to the order of the calls.
    now = now.addSecs(40);
    EXPECT_TRUE(Log("DL1XYZ", {{w->RcvNrText, "17"}}));
    now = now.addSecs(40);
    // The band is changed before the call is typed. The row must take it from the radio: 7012.5
    // kHz is stored as band 7, and 14025 kHz as band 14.
    Tune(1, 7012.5, "CW");
    EXPECT_TRUE(Log("K1ABC", {{w->RcvNrText, "3"}}));

    EXPECT_EQ(Texts(Column("Call")), (QStringList{"DL1ABC", "DL1XYZ", "K1ABC"}));
    EXPECT_EQ(Texts(Column("TS")),
              (QStringList{"2026-05-30 12:00:00", "2026-05-30 12:00:40", "2026-05-30 12:01:20"}));
    EXPECT_EQ(Texts(Column("Band")), (QStringList{"14", "14", "7"}));
    EXPECT_EQ(Texts(Column("Mode")), (QStringList{"CW", "CW", "CW"}));
    EXPECT_EQ(Numbers(Column("SentNR")), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Numbers(Column("NR")), (QList<int>{5, 17, 3}));
    EXPECT_EQ(Texts(Column("WPXPrefix")), (QStringList{"DL1", "DL1", "K1"}));
    EXPECT_EQ(Numbers(Column("IsMultiplier1")), (QList<int>{1, 0, 1}));
    EXPECT_EQ(Numbers(Column("ContestNR")), (QList<int>{kLogNr, kLogNr, kLogNr}));
    // The contest's point values are not fixed here, only that each contact earns some. The total
    // is then compared with the sum of the stored points, so a change of the values alone does not
    // break the test.
    for (int points : Numbers(Column("Points"))) EXPECT_GT(points, 0);
    EXPECT_EQ(Texts(Column("Freq")), (QStringList{"14025", "14025", "7012.5"}));

    // The score follows, and the status bar shows it.
    ASSERT_NE(gScore, nullptr);
    const auto total = gScore->TotalRow();
    EXPECT_EQ(total->ValidQs(), 3);
    EXPECT_EQ(total->Mult1(), 2);
    EXPECT_EQ(total->TotalPoints(), Column("Points")[0].toInt() + Column("Points")[1].toInt() +
                                        Column("Points")[2].toInt());
    EXPECT_EQ(w->StatusPanels[1]->text(), gScore->ScoreBreakdown());
    EXPECT_EQ(w->StatusPanels[2]->text(), gScore->ScoreString());

    // The window is ready for the next contact; the last number stays visible.
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    EXPECT_TRUE(w->RcvNrText->text().isEmpty());
    // The box still shows 3 although the reservation is already released to 0. The next number is
    // taken only when ReserveSerialNr runs again, which Type calls after setting the call.
    EXPECT_EQ(w->SntNrText->text(), "3");
    EXPECT_EQ(gReservedQSONr[1], 0);
    ASSERT_NE(gLastLoggedContact[1], nullptr);
    EXPECT_EQ(gLastLoggedContact[1]->CallSign(), "K1ABC");
    EXPECT_EQ(w->LastLoggedBand, 7);
    EXPECT_FALSE(gIsLoggedSwapDone);
}

// The hook and the button must give the same result as a direct LogContact. The hook's return
// value tells whether the contact was logged, and the row count confirms it.
TEST_F(RoadTest, TheEnterKeysHookAndTheLogItButtonReachTheRoad) {
    OpenLog("CQWPXCW");
    Type("DL1ABC", {{w->RcvNrText, "5"}});
    EXPECT_TRUE(gEntryWindowHooks.LogContact(*w, true, false));
    EXPECT_EQ(Rows(), 1);
    // Type leaves boxes it is not given as they are. The number box is empty here because logging
    // the contact before cleared it.
    Type("DL1ABC");  // no number: the contest refuses it
    EXPECT_FALSE(gEntryWindowHooks.LogContact(*w, true, false));
    EXPECT_EQ(Rows(), 1);
    now = now.addSecs(20);
    Type("DL3ABC", {{w->RcvNrText, "8"}});
    w->LogIt->click();
    EXPECT_EQ(Rows(), 2);
}

TEST_F(RoadTest, NetworkedComputersGetEachContactAndMayRefuseNonMultipliers) {
    OpenLog("CQWPXCW");
    FakeNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    EXPECT_TRUE(Log("DL1ABC", {{w->RcvNrText, "5"}}));
    EXPECT_EQ(network.sent, QStringList{"DL1ABC"});
    EXPECT_EQ(network.sentTo, QList<int>{-1});
    EXPECT_EQ(network.oldTimestamps.value(0), QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));

    // Only multipliers on this computer (the menu item keeps the option in memory and in the
    // settings file): DL1 is worked already.
    gDontWorkNonMults = true;
    CommonWithVemb::SaveSetting("DontWorkNonMults", true);
    now = now.addSecs(20);
    // DL1XYZ has the prefix DL1, already counted with DL1ABC, so it is no multiplier. This refusal
    // opens its box on the first attempt, without the red warning that a contest error gets first.
    EXPECT_FALSE(Log("DL1XYZ", {{w->RcvNrText, "6"}}));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "This contact cannot be logged because it is not a multiplier.\rTo log non-mults on this computer, "
              "uncheck the non-mults option in the Config/Networked-computer Tools menu.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Don't work non-mults option selection!");
    // The new prefix K1 still passes with the option on. The list of sent calls shows that the
    // refused contact was not announced.
    EXPECT_TRUE(Log("K1ABC", {{w->RcvNrText, "7"}}));
    EXPECT_EQ(network.sent, (QStringList{"DL1ABC", "K1ABC"}));
}

// Each contact waits for the road: it asks the operator and the non-mults option of memory,
// which start-up, Ctrl+O and the menu item keep, never of the settings file. A file changed
// behind the program's back changes neither.
TEST_F(RoadTest, TheRoadTakesTheOperatorAndTheNonMultsOptionFromMemoryNotFromTheSettingsFile) {
    OpenLog("CQWPXCW");
    FakeNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    gOperator = "K1OP";
    gDontWorkNonMults = false;
    // Both file entries contradict memory: W9XX against K1OP, and True against false. If logging
    // read the file, the operator column would show W9XX, or DL1XYZ would be refused for its
    // repeated prefix.
    Platform::IniFile ini(gIniFilePath);
    ini.Write("Configurer", "Operator", "W9XX");
    ini.Write("Configurer", "DontWorkNonMults", "True");
    EXPECT_TRUE(Log("DL1ABC", {{w->RcvNrText, "5"}}));
    now = now.addSecs(20);
    EXPECT_TRUE(Log("DL1XYZ", {{w->RcvNrText, "6"}})) << "a non-multiplier, with the option off in memory";
    EXPECT_EQ(Texts(Column("Operator")), (QStringList{"K1OP", "K1OP"}));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// The other computers get a contact as soon as its row is committed, before its journal line and
// the score, and as it is stored: the same record the journal keeps.
TEST_F(RoadTest, ANetworkedContactGoesOutOnceItsRowIsCommittedBeforeJournalAndScore) {
    OpenLog("CQWPXCW");
    QStringList events;
    // The callback runs before the base class records the call, so the event list catches the
    // state of the database at the very moment of sending.
    struct OrderedNetwork : FakeNetwork {
        std::function<void(Contact&)> onSend;
        void SendQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override {
            onSend(contact);
            FakeNetwork::SendQSO(contact, stationNr, oldTimestamp);
        }
    } network;
    QStringList records;
    network.onSend = [&](Contact& c) {
        // One row and a transaction depth of 0 together show that the row is committed. A row
        // count alone would also be 1 inside a transaction that is still open on this connection.
        events << QStringLiteral("sent, rows %1, open transactions %2").arg(Rows()).arg(db->TransactionDepth());
        records << ContactHooks::QSOString(c);
    };
    // std::exchange installs the recording hook and hands back the previous one, which is kept to
    // be restored after logging.
    const auto journal = std::exchange(ContactHooks::WriteTransactionLog, [&](const QString& line) {
        events << QStringLiteral("journal");
        // Drops the first two %-separated fields of the journal line and keeps the rest. A line of
        // the form a%b%DL1ABC%1%K1OP%1 leaves DL1ABC%1%K1OP%1, which can be compared with the
        // record taken at sending.
        records << line.section(QLatin1Char('%'), 2);
    });
    // This short record holds the call, points, operator and multiplier flag. If points or flag
    // were worked out only after sending, the sent record and the journal's would differ.
    const auto record = std::exchange(ContactHooks::QSOString, [](const Contact& c) {
        return c.CallSign() + '%' + QString::number(c.Points()) + '%' + c.Operator() + '%' +
               QString::number(c.IsMultiplier1());
    });
    const auto score = std::exchange(ContactHooks::RebuildScore, [&] { events << QStringLiteral("score"); });
    gMultiOpManager = &network;
    gMultiOpMode = true;
    gOperator = "K1OP";  // as Ctrl+O leaves it
    CommonWithVemb::SaveSetting("Operator", "K1OP");
    const bool logged = Log("DL1ABC", {{w->RcvNrText, "5"}});
    // The hooks are restored before the first ASSERT, which leaves the test on failure. Otherwise
    // the global hooks would keep lambdas that refer to local lists already destroyed.
    ContactHooks::WriteTransactionLog = journal;
    ContactHooks::QSOString = record;
    ContactHooks::RebuildScore = score;
    ASSERT_TRUE(logged);
    EXPECT_EQ(events, (QStringList{"sent, rows 1, open transactions 0", "journal", "score"}));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], records[1]);
    EXPECT_TRUE(records[0].startsWith("DL1ABC%")) << records[0].toStdString();
    EXPECT_TRUE(records[0].contains("%K1OP%")) << records[0].toStdString();
    EXPECT_EQ(network.sent, QStringList{"DL1ABC"});  // once
}

// The refusal stands out from the status line's grey as typed text must, on the grey the line
// is drawn on here and on the darker grey of a classic desktop theme.
TEST_F(RoadTest, ARefusalReadsOnTheGreyOfTheStatusLine) {
    OpenLog("CQWPXCW");
    Type("DL1ABC");
    w->LogContact(false, true);
    ASSERT_TRUE(w->LogFailed);
    ASSERT_EQ(Status(), "Missing/Invalid Serial Number");
    const QPalette& line = w->StatusPanels[0]->palette();
    const QColor text = line.color(QPalette::WindowText);
    EXPECT_NE(text, line.color(QPalette::Window));
    // Red must be more than twice the stronger of green and blue. For example 160, 70, 70 passes
    // because 160 exceeds 140, while 150, 80, 80 fails against 160. This keeps a darker shade
    // chosen for contrast from turning brown or grey.
    EXPECT_GT(text.red(), 2 * std::max(text.green(), text.blue())) << "still a red: " << text.name().toStdString();
    for (const QColor& grey : {line.color(QPalette::Window), QColor(212, 208, 200)})
        EXPECT_GE(TextContrast::Ratio(text, grey), TextContrast::kTyped)
            << text.name().toStdString() << " on " << grey.name().toStdString();
}

// The contests worked in PSK63 alone, without a digital window: a fresh log takes PSK63 as the
// contact's mode (not its category's "PSK") and the caption names it on the radio's USB; the
// call field's mode commands set the PSK modem ("PSK31" by the log's name, "psk" the contest's
// PSK63); a contact in another mode is refused in the contest's words and with the way to set
// its mode; in PSK63 it is logged as PSK63.
TEST_F(RoadTest, AContestOfOneDigitalModeLogsThatModeAndItsRefusalSaysHowToSetIt) {
    struct Case {
        const char* contest;
        const char* call;
        const char* exchange;  // into the first exchange box shown, where the contest asks for one first
        const char* refusal;   // the contest's own words
    };
    const Case cases[] = {
        {"EUPSKDX", "I1AA", "ALBEBE", "Wrong Mode, PSK63 Only"},
        {"EPCWWDX", "K1AA", "", "Wrong Mode PSK63 Only"},
        {"EPCRUDX", "DL1AA", "", "Wrong Mode! BPSK63 only."},
        {"EPCPSK63QP", "DL4AA", "", "Wrong Mode PSK63 Only"},
    };
    // The logs are numbered 21 to 24, apart from kLogNr. Rows and Column read only kLogNr, so this
    // test queries its own rows.
    int logNr = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest);
        // Clears the modem mode left by the contest before, so that the PSK63 expected below comes
        // from the newly opened log and not from the last typed command.
        gDigitalMode1 = 0;
        Tune(1, 14070, "USB");
        // OpenLog does not fit here, since it writes mode category CW and the fixed number kLogNr.
        // The row is inserted by hand with category PSK.
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                                   "PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values "
                                   "(?, '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', 'PSK', 'FIXED', '001', 'NONE', ?)"),
                    {QString::fromLatin1(c.contest), ++logNr});
        gStation->ContestChanged(QString::fromLatin1(c.contest), logNr);
        ASSERT_EQ(gStation->CurrentContest()->name(), c.contest);
        EXPECT_EQ(gMode->ContactMode(1, -1), "PSK63");
        EXPECT_TRUE(w->RadioCaption().contains(" PSK63 on USB ")) << w->RadioCaption().toStdString();

        // Types into the call field and presses Enter as an operator would. An empty field
        // afterwards is the sign that the text was taken as a command and not kept as a call.
        const auto command = [&](const char* typed) {
            w->CallSign->setFocus();
            w->CallSign->clear();
            QTest::keyClicks(w->CallSign, QString::fromLatin1(typed));
            QTest::keyClick(w->CallSign, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(w->CallSign->text(), "") << typed << " was no command";
        };
        // Makes one attempt to log. Exchange1Text is filled only when the case brings an exchange,
        // which the test for a non-empty C string decides.
        const auto attempt = [&] {
            Type(QString::fromLatin1(c.call));
            if (*c.exchange) w->Exchange1Text->setText(QString::fromLatin1(c.exchange));
            w->LogContact(false, true);
        };
        command("PSK31");
        EXPECT_EQ(gMode->ContactMode(1, -1), "PSK31");
        attempt();
        EXPECT_TRUE(w->LogFailed);
        // The status holds the contest's own words followed by the hint on setting the mode. This
        // is a first attempt, so no box may have opened.
        EXPECT_EQ(Status(), QString::fromLatin1(c.refusal) + " - enter PSK63 in the call box");
        EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();
        w->CallSign->clear();
        w->Exchange1Text->clear();

        command("psk");
        EXPECT_EQ(gMode->ContactMode(1, -1), "PSK63");
        EXPECT_EQ(gDigitalMode1, 3);
        // Only the EUPSKDX case carries an exchange, so only that one goes on to a logged row. The
        // others end with the check that the mode is back at PSK63.
        if (*c.exchange) {
            MsgBoxRecorder::Clear();
            attempt();
            EXPECT_FALSE(w->LogFailed) << Status().toStdString();
            EXPECT_EQ(db->Scalar(QStringLiteral("select Mode from ZUZOR where ContestNR = ? and Call = ?"),
                                 {logNr, QString::fromLatin1(c.call)})
                          .toString(),
                      "PSK63");
        }
        MsgBoxRecorder::Clear();
    }
    // RoadTest's TearDown does not reset this global, so the test does it itself.
    gDigitalMode1 = 0;
}

// Follows one contact without a number through three attempts: a red warning, a box answered No,
// and a box answered Yes. Only the last writes a row, and the error text becomes its comment.
TEST_F(RoadTest, AContestErrorWarnsFirstThenAsksAndYesLogsItWithTheNoteOnTheLoggedContact) {
    OpenLog("CQWPXCW");
    // The other radio's window has the focus: the note must still go on this contact.
    gStation->SetFocusWindowNr(2);
    // Window 2 starts with an empty comment, so any text found there later can only have come from
    // logging in window 1.
    gStation->ContactFor(2)->SetComment(QString());
    Type("DL1ABC");
    const QString error = "Missing/Invalid Serial Number";

    w->LogContact(false, true);
    EXPECT_TRUE(w->LogFailed);
    EXPECT_EQ(Status(), error);
    EXPECT_TRUE(StatusIsRed());
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();

    // The answer is queued before the call because the box is opened and answered inside
    // LogContact. No leaves the log empty and the typed contact in place, so the next attempt
    // needs no retyping.
    MsgBoxRecorder::QueueAnswer(vbNo);
    w->LogContact(false, true);
    EXPECT_TRUE(w->LogFailed);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Can't log contact!");
    EXPECT_EQ(box.style, vbYesNo | vbDefaultButton2);
    EXPECT_EQ(box.text, error +
                            "\r\n\r\nThe program detected the above error.  It should be fixed before submitting "
                            "\r\nyour log or it may be rejected by the contest sponsors. The error message above "
                            "will appear in the contact comment. Use View/Notes in the entry window to find these "
                            "contacts in your log .\r\n\r\nDo you want to log this invalid QSO anyway?");
    EXPECT_EQ(Rows(), 0);

    MsgBoxRecorder::QueueAnswer(vbYes);
    w->LogContact(false, true);
    EXPECT_FALSE(w->LogFailed);
    EXPECT_EQ(Texts(Column("Comment")), QStringList{error});
    EXPECT_TRUE(gStation->ContactFor(2)->Comment().isEmpty());

    // A note is added to a comment already there.
    now = now.addSecs(30);
    // The number 0 is refused with the same text as an empty box.
    Type("DL2ABC", {{w->RcvNrText, "0"}});
    w->StatusPanels[0]->setText("Fed. Rep. of Germany");  // the new call's line
    gStation->ContactFor(1)->SetComment("heard on the beam");
    w->LogContact(false, true);
    EXPECT_TRUE(w->LogFailed);
    // The Yes is queued only now, after the first attempt at this call has given its warning.
    MsgBoxRecorder::QueueAnswer(vbYes);
    w->LogContact(false, true);
    EXPECT_FALSE(w->LogFailed) << MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(Rows(), 2);
    // The error is appended after a comma without a space: "heard on the beam,Missing/Invalid
    // Serial Number".
    EXPECT_EQ(Texts(Column("Comment")).value(1), "heard on the beam," + error);
}

// The rules' own error text stays empty throughout, so these refusals come from the checks made
// apart from the contest's QsoErrorString.
TEST_F(RoadTest, TheChecksRefuseWithTheirMessages) {
    auto rules = std::make_shared<TestRules>();
    UseRules("ROADTEST", rules);
    // When status is set, the first attempt only warns and box belongs to the repeated attempt.
    // When status is empty, box opens at once, as it does for a missing mode, a zero frequency or
    // a frequency out of band.
    struct Case {
        const char* call;
        const char* nr;
        double kHz;
        const char* mode;
        bool logs;
        const char* status;  // warning of a first attempt ("" none)
        const char* box;     // box of the (first or repeated) attempt ("" none)
        const char* title;
    };
    // The serial number is tested on both sides of its limit: 32767 is logged and 32768 is
    // refused. OBRU is accepted although it has no digit, while ABCDEF and 12345 are refused with
    // different texts.
    const Case cases[] = {
        {"DL1ABC", "1", 14025, "", false, "", "The radio mode is not set. The radio may not be connected.", "Error"},
        {"DL1ABC", "1", 0, "CW", false, "", "The frequency is 0.  The radio may not be connected.", "Error"},
        {"DL1ABC", "1", 12000, "CW", false, "",
         "The frequency 12000.00 is out of band.  The radio may not be connected.", "Error"},
        {"DL1ABC", "32768", 14025, "CW", false, "Serial Number Exceeds 32767", "Serial Number Exceeds 32767",
         "Can't log contact!"},
        {"DL1ABC", "32767", 14025, "CW", true, "", "", ""},
        {"ABCDEF", "1", 14025, "CW", false, "Missing/Invalid Callsign", "Missing/Invalid Callsign",
         "Can't log contact!"},
        {"12345", "1", 14025, "CW", false, "Callsign", "Callsign", "Can't log contact!"},
        {"OBRU", "1", 14025, "CW", true, "", "", ""},
    };
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.nr + " " + std::to_string(c.kHz));
        now = now.addSecs(10);
        Tune(1, c.kHz, c.mode);
        MsgBoxRecorder::Clear();
        // Box list and status are emptied for each case, so that a text or box of the case before
        // cannot satisfy this one's checks.
        w->StatusPanels[0]->clear();
        const bool logged = Log(c.call, {{w->RcvNrText, c.nr}});
        EXPECT_EQ(logged, c.logs);
        if (c.logs) ++rows;
        EXPECT_EQ(Rows(), rows);
        if (!c.logs && QString(c.status).size()) {
            // Warned in red only; the same attempt again escalates to the box.
            EXPECT_EQ(Status(), c.status);
            EXPECT_TRUE(StatusIsRed());
            EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
            w->LogContact(false, true);
            EXPECT_TRUE(w->LogFailed);
        }
        // The style is vbCritical alone, without the Yes and No of a contest error, so the
        // operator cannot log such a contact by answering the box.
        if (QString(c.box).size()) {
            ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, c.box);
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, c.title);
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
        } else {
            EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
        }
        EXPECT_EQ(Rows(), rows);
        // A refused contact keeps its fields for the operator to correct.
        if (!c.logs) {
            EXPECT_EQ(w->CallSign->text(), c.call);
        }
        // A refused contact stays in the window, so both the boxes and the contact object are
        // emptied by hand before the next case.
        w->CallSign->clear();
        w->RcvNrText->clear();
        gStation->ContactFor(1)->ClearFields();
    }
    // Of the eight cases only two were logged: DL1ABC with 32767, then OBRU with 1.
    EXPECT_EQ(Numbers(Column("NR")), (QList<int>{32767, 1}));
}

// The contact is dated 3600 seconds before the clock, so 12:00:00 becomes 11:00:00. Ordinary
// logging would have stamped it with the current time.
TEST_F(RoadTest, AQuickEditedContactKeepsItsTimeStamp) {
    auto rules = std::make_shared<TestRules>();
    UseRules("ROADTEST", rules);
    Type("DL1ABC", {{w->RcvNrText, "4"}});
    // Marks radio 1's contact as the one under quick edit. This is set after Type, so the serial
    // number is still reserved in the ordinary way; ResetNumbers puts it back to 0 after the test.
    gQuickEditRadioNr = 1;
    const auto contact = gStation->ContactFor(1);
    contact->SetCallSign("DL1ABC");
    contact->SetTimestamp(now.addSecs(-3600));
    contact->SetContestNR(kLogNr);
    w->LogContact(false, true);
    EXPECT_FALSE(w->LogFailed);
    EXPECT_EQ(Texts(Column("TS")), QStringList{"2026-05-30 11:00:00"});
}

// With the run box off, LogThenPop reports failure and writes nothing. The typed contact survives
// that, so checking the box and calling again logs it.
TEST_F(RoadTest, LogThenPopLogsOnlyInARunningWindowAndChoosesTheNextKey) {
    auto rules = std::make_shared<TestRules>();
    UseRules("ROADTEST", rules);
    Type("DL1ABC", {{w->RcvNrText, "4"}});
    w->RunBox->setChecked(false);
    w->LogThenPop();
    EXPECT_TRUE(w->LogFailed);
    EXPECT_EQ(Rows(), 0);

    w->RunBox->setChecked(true);
    w->LogThenPop();
    EXPECT_FALSE(w->LogFailed);
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(w->NoCallPopped);
    EXPECT_EQ(w->PoppedEsmKey, 2);  // nothing stacked: the TU key
}

TEST_F(RoadTest, AStackedCallerOfAContestThatSendsTheTimeGetsTheClockWhileADigitalWindowIsOpen) {
    OpenLog("ANARTSRTTY");
    // Opening this contest must have switched on the sent-time exchange, which the time checks
    // below depend on.
    ASSERT_TRUE(gIsSentTimeExchange);
    // The digital window as the entry window finds it: a top-level window of that name.
    QWidget digital;
    digital.setObjectName(QStringLiteral("DigitalInterface"));
    // The space bar the road gives the popped caller looks into the Log window.
    TestSupport::FakeLogWindow logWindow;
    now = QDateTime(QDate(2026, 5, 30), QTime(9, 30, 0), Qt::UTC);
    // Starts from 0, so that 930 can only have been set while the stacked caller was brought in.
    gSentTimeHHMM[1] = 0;
    w->RunBox->setChecked(true);
    Type("W1AA", {{w->CQZoneText, "5"}, {w->Exchange1Text, "0929"}});
    // Stacks W6AA. LogThenPop then logs W1AA first and moves W6AA into the emptied call field.
    w->SetCallFrameCall(QStringLiteral("W6AA"));
    w->LogThenPop();
    ASSERT_FALSE(w->LogFailed);
    ASSERT_EQ(w->CallSign->text(), "W6AA");
    // The exchange about to go out to the next caller carries the program's time.
    EXPECT_EQ(w->contact()->MiscText(), "0930");
    // The number is hours times 100 plus minutes: 9 * 100 + 30 = 930. The contact's text keeps
    // four digits, so it reads "0930".
    EXPECT_EQ(gSentTimeHHMM[1], 930);
    now = now.addSecs(30);
    w->CQZoneText->setText("3");
    w->Exchange1Text->setText("0930");
    // LogContact is called directly because the popped call is already in the field. Log would
    // type the call again and so hide a failure of the pop.
    w->LogContact(false, true);
    ASSERT_FALSE(w->LogFailed);
    EXPECT_EQ(Texts(Column("Call")), (QStringList{"W1AA", "W6AA"}));
    EXPECT_EQ(Texts(Column("MiscText")).value(1), "0930");
    // The next test's contest starts without this one's sent time.
    gIsSentTimeExchange = false;
    gSentTimeHHMM[1] = 0;
}

// The spot store as the road sees it: no spot anywhere; worked stations noted.
class FakeSpots : public SpotStoreServices {
public:
    std::shared_ptr<PacketSpot> CheckForSpotAtFrequency(double, const QString&, bool, const QString&) override {
        return nullptr;
    }
    std::shared_ptr<PacketSpot> CheckForCallStackedAtFrequency(double, const QString&, bool,
                                                               const QString&) override {
        return nullptr;
    }
    void StationWorked(Contact& contact) override { worked << contact.CallSign(); }
    QStringList worked;
};

// With the run box off, a contact is sent to the cluster and stored as a spot. With it on, neither
// happens, but the spot store still hears of both stations worked.
TEST_F(RoadTest, AnSAndPContactIsSpottedOnceARunningOneNever) {
    auto rules = std::make_shared<TestRules>();
    UseRules("ROADTEST", rules);
    // The cluster window on its TNC tab, the TNC recording what goes out.
    struct RecordingTnc : PacketInterfaceServices {
        void Output(const QString& text) override {
            // Keeps only lines that begin with "dx ", so other text sent to the TNC does not
            // disturb the count of spots.
            if (text.startsWith("dx ")) sent << text;
        }
        QStringList sent;
    } tnc;
    // The previous interface is kept and put back at the end of the test, as RoadTest's TearDown
    // does not touch this pointer.
    PacketInterfaceServices* const oldTnc = gPacketInterface;
    gPacketInterface = &tnc;
    // The unique_ptr takes over the window and deletes it when the test ends. It is declared after
    // tnc, so the window goes before the TNC it was using.
    std::unique_ptr<PacketWindow> packet(PacketWindow::Instance());
    packet->PacketTab->setCurrentIndex(PacketWindow::kTncTab);
    const QStringList& toCluster = tnc.sent;
    FakeSpots spots;
    gSpotManager = &spots;
    QStringList stored;
    ContactLoggingHooks::AddSpotRow = [&](const ContactLoggingHooks::SpotRow& spot, Contact&) { stored << spot.call; };
    w->mnu_ConfigSpotAllQs->setChecked(true);

    w->RunBox->setChecked(false);
    EXPECT_TRUE(Log("DL1ABC", {{w->RcvNrText, "1"}}));
    ASSERT_EQ(toCluster.size(), 1);
    EXPECT_TRUE(toCluster[0].startsWith("dx 14025.00 DL1ABC")) << toCluster[0].toStdString();
    EXPECT_EQ(stored, QStringList{"DL1ABC"});

    w->RunBox->setChecked(true);
    now = now.addSecs(20);
    EXPECT_TRUE(Log("DL2ABC", {{w->RcvNrText, "2"}}));
    // Still one line and one stored spot, both from DL1ABC: the running contact added nothing.
    EXPECT_EQ(toCluster.size(), 1);
    EXPECT_EQ(stored, QStringList{"DL1ABC"});
    EXPECT_EQ(spots.worked, (QStringList{"DL1ABC", "DL2ABC"}));
    gPacketInterface = oldTnc;
}

// ---------------------------------------------------------------- QSO-party county splitting

class CountyTest : public RoadTest {
protected:
    // The boxes are set before UseRules, because opening the log lays out the fields from them.
    // The rules stay in a member shared with the contest, so a test can still change the error
    // text after opening.
    void UseParty(const QString& subType, const QString& stationCategory = QStringLiteral("FIXED")) {
        rules = std::make_shared<TestRules>();
        rules->boxes = QStringLiteral("Exchange1Text 900, RcvNrText 600");
        UseRules("QSOPARTY", rules, subType, stationCategory);
        ASSERT_FALSE(w->Exchange1Text->isHidden());
    }
    // The type must equal the contest name that UseParty gives. The first word of the key is the
    // state: AUT with key "AL Autauga" leads to Sect AL.
    void County(const QString& abbreviation, const QString& key, const QString& subType) {
        db->Execute(QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values ('QSOPARTY', ?, ?, ?)"),
                    {key, abbreviation, subType});
    }
    std::shared_ptr<TestRules> rules;
};

// AUT/BAL becomes two rows, at 12:00:00 and 12:00:02. Each holds one county in its exchange and
// the full text in its comment, and both share sent number 1 and received number 5.
TEST_F(CountyTest, TwoCountiesWriteTwoContactsTwoSecondsApart) {
    County("AUT", "AL Autauga", "MARAC");
    County("BAL", "AL Baldwin", "MARAC");
    UseParty("MARAC");
    EXPECT_TRUE(Log("W4ABC", {{w->Exchange1Text, "AUT/BAL"}, {w->RcvNrText, "5"}}));
    EXPECT_EQ(Texts(Column("Call")), (QStringList{"W4ABC", "W4ABC"}));
    EXPECT_EQ(Texts(Column("TS")), (QStringList{"2026-05-30 12:00:00", "2026-05-30 12:00:02"}));
    EXPECT_EQ(Texts(Column("Exchange1")), (QStringList{"AUT", "BAL"}));
    EXPECT_EQ(Texts(Column("MiscText")), (QStringList{"AUT", "BAL"}));
    EXPECT_EQ(Texts(Column("Sect")), (QStringList{"AL", "AL"}));
    EXPECT_EQ(Texts(Column("Comment")), (QStringList{"AUT/BAL", "AUT/BAL"}));
    EXPECT_EQ(Numbers(Column("SentNR")), (QList<int>{1, 1}));
    EXPECT_EQ(Numbers(Column("NR")), (QList<int>{5, 5}));
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // With new numbers for the follow-on contacts, and a county nobody knows left out.
    gCountyLineIncrementNrs = true;
    now = now.addSecs(60);
    MsgBoxRecorder::Clear();
    // The unknown XYZ is skipped with a box and takes neither a number nor a time slot. BAL
    // therefore follows AUT by two seconds, with sent numbers 2 and 3, and the received number
    // also rises from 9 to 10.
    EXPECT_TRUE(Log("K4XYZ", {{w->Exchange1Text, "AUT/XYZ/BAL"}, {w->RcvNrText, "9"}}));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"The county exchange 'XYZ' is not logged because it is incorrect!"});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Invalid Exchange Not Logged");
    // mid(2) passes over the two rows of the first exchange.
    EXPECT_EQ(Texts(Column("Exchange1")).mid(2), (QStringList{"AUT", "BAL"}));
    EXPECT_EQ(Numbers(Column("SentNR")).mid(2), (QList<int>{2, 3}));
    EXPECT_EQ(Numbers(Column("NR")).mid(2), (QList<int>{9, 10}));
    EXPECT_EQ(Texts(Column("TS")).mid(2), (QStringList{"2026-05-30 12:01:00", "2026-05-30 12:01:02"}));
}

// The second part, BEN, lacks the state, so it takes the OR of ORBAK and is looked up as ORBEN.
TEST_F(CountyTest, ASevenStatePrefixCompletesTheNextCounty) {
    County("ORBAK", "OR Baker", "7QP");
    County("ORBEN", "OR Benton", "7QP");
    UseParty("7QP");
    EXPECT_TRUE(Log("W7ABC", {{w->Exchange1Text, "ORBAK/BEN"}}));
    EXPECT_EQ(Texts(Column("Exchange1")), (QStringList{"ORBAK", "ORBEN"}));
    EXPECT_EQ(Texts(Column("Sect")), (QStringList{"OR", "OR"}));
}

// Each of the rover's two counties is paired with both counties of the other station: AUT with CHI
// and CLA, then BAL with CHI and CLA. The four rows lie two seconds apart, from 12:00:00 to
// 12:00:06.
TEST_F(CountyTest, ARoverOnACountyLineWorkingACountyLineWritesFourContacts) {
    for (const char* c : {"AUT", "BAL", "CHI", "CLA"}) County(c, QStringLiteral("AL ") + c, "MARAC");
    UseParty("MARAC", "ROVER");
    ASSERT_TRUE(gStation->CurrentContestInstance()->IsRoverMode());
    // The blank after the comma must not reach the log: RoverLocation is expected to read "BAL".
    gCountyLine = "AUT, BAL";
    EXPECT_TRUE(Log("W4ABC", {{w->Exchange1Text, "CHI/CLA"}}));
    EXPECT_EQ(Texts(Column("RoverLocation")), (QStringList{"AUT", "AUT", "BAL", "BAL"}));
    EXPECT_EQ(Texts(Column("Exchange1")), (QStringList{"CHI", "CLA", "CHI", "CLA"}));
    EXPECT_EQ(Texts(Column("TS")), (QStringList{"2026-05-30 12:00:00", "2026-05-30 12:00:02", "2026-05-30 12:00:04",
                                                "2026-05-30 12:00:06"}));
}

TEST_F(CountyTest, ARefusedContactEndsTheSplit) {
    County("AUT", "AL Autauga", "MARAC");
    County("BAL", "AL Baldwin", "MARAC");
    UseParty("MARAC");
    // Set after the log is opened, this reaches the contest at once because it uses the same rules
    // object.
    rules->error = "Missing county";
    EXPECT_FALSE(Log("W4ABC", {{w->Exchange1Text, "AUT/BAL"}}));
    EXPECT_EQ(Status(), "Missing county");
    EXPECT_EQ(Rows(), 0);
    // Yes once logs the whole exchange, each contact with the note.
    MsgBoxRecorder::QueueAnswer(vbYes);
    // One Yes must cover both counties: two rows are written with a single box. Each comment holds
    // the whole exchange, then the error, as in "AUT/BAL,Missing county".
    w->LogContact(false, true);
    EXPECT_FALSE(w->LogFailed);
    EXPECT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Texts(Column("Exchange1")), (QStringList{"AUT", "BAL"}));
    EXPECT_EQ(Texts(Column("Comment")), (QStringList{"AUT/BAL,Missing county", "AUT/BAL,Missing county"}));
}

}  // namespace
}  // namespace LoggingRoadTest
