// The expander over a started program: station, a CQ WW log with a logged contact, serial
// numbers and two radios. Text macros, the pass structure, rotation, the size guard, bad
// macros and the action macros that work on the log and the windows.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include "core/status_trace.h"
#include "messages/cat_macro_queue.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/macro_parser.h"
#include "entry/macro_window_operations.h"
#include "messages/macro_services.h"
#include "messages/message_wiring.h"
#include "network/packet_window.h"
#include "platform/comm_port.h"
#include "radio/tovo_port.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// The network's contact broadcast as the QSO-replay macro uses it.
class ExpansionBroadcasts : public BroadcastServices {
public:
    bool IsBroadcastRadio() const override { return false; }
    bool IsBroadcastContact() const override { return on; }
    void BroadcastContact(const QString& document) override { sent << document; }
    bool on = true;
    QStringList sent;
};

class ExpansionSending : public SendingServices {
public:
    bool IsSending() const override { return false; }
    void StopSending(bool keepRepeat) override { stops << keepRepeat; }
    QList<bool> stops;
};

class ExpansionWindows : public EntryMacroWindowOperations {
public:
    void EditNote(const QString& note) override { notes << note; }
    QStringList notes;
};

// Every window operation, as "<operation> <radio>", in order.
class RecordingWindowOperations : public MacroWindowOperations {
public:
    void FocusOtherEntryWindow() override { calls << "FocusOtherEntryWindow"; }
    void SecondEntryWindow() override { calls << "SecondEntryWindow"; }
    void FocusEntryWindow(int radioNr) override { Record("FocusEntryWindow", radioNr); }
    void StackAnother(int radioNr) override { Record("StackAnother", radioNr); }
    void SOCallStack(int radioNr) override { Record("SOCallStack", radioNr); }
    void LogThenPop(int radioNr) override { Record("LogThenPop", radioNr); }
    void LogThenGrab(int radioNr) override { Record("LogThenGrab", radioNr); }
    void TurnRotor(int radioNr, bool longPath) override { Record(longPath ? "TurnRotorLong" : "TurnRotor", radioNr); }
    void StopRotor(int radioNr) override { Record("StopRotor", radioNr); }
    void ResumeRepeat(int radioNr) override { Record("ResumeRepeat", radioNr); }
    void SetAltQPressed(int radioNr) override { Record("SetAltQPressed", radioNr); }
    void WAEQTCMode() override { calls << "WAEQTCMode"; }
    void EditNote(const QString& note) override { calls << "EditNote " + note; }
    void RouteClearRX() override { calls << "RouteClearRX"; }
    void SetAFCStatus(int digitalWindow, int status) override { Record("SetAFCStatus", digitalWindow * 10 + status); }
    void SetNetStatus(int digitalWindow, int status) override { Record("SetNetStatus", digitalWindow * 10 + status); }
    void PassCurrentLastQSO(MultiStation*) override { calls << "PassCurrentLastQSO"; }
    void Record(const char* operation, int number) { calls << QString::fromLatin1(operation) + ' ' + QString::number(number); }
    QStringList calls;
};

class ExpansionTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        OpenLog("CQWWCW");
        gStation->SetMyCall("DL1ABC");
        gStation->SetGridSquare("JO62");
        gStation->SetPacketNode("DB0ABC");
        gSO2R = true;
        gSO1V = gSO2V = false;
        Tune(2, 7005.0, "CW");
        // One contact logged from radio 1, the next one being typed.
        EXPECT_TRUE(Log("K1ABC", {{w->CQZoneText, "5"}})) << Status().toStdString();
        Tune(1, 14025.5, "CW");
        gStation->CurrentContestInstance()->SetSentExchange("001 MA");
        gMacroWindowOperations = &windows;
        gTovoInterface = &broadcasts;
        gSending = &sending;
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        Macros::CatMacroQueue::Instance().Clear();
        gMacroWindowOperations = nullptr;
        gClusterMacros = nullptr;
        gTovoInterface = nullptr;
        gSending = nullptr;
        gFollowOnText.clear();
        gRadiosSwappedForMessage = false;
        gVaryMsgCount1 = gVaryMsgCount2 = 0;
        gQsoReplayOffsetMs = 0;
        gOtherRadioFKeyIndex = -1;
        gRunModeRequested = false;
        gLeadingZeroFilled = false;
        gSO2R = false;
        gSO1V = true;
        RoadTest::TearDown();
    }
    // A log of another contest, opened in place of the CQ WW CW one.
    void OpenOtherLog(const QString& contest, int nr) {
        db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, "
                                   "BandCategory, PowerCategory, ModeCategory, StationCategory, SentExchange, "
                                   "SubType, ContestNR) values (?, '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', "
                                   "'MIXED', 'FIXED', '001 MA', 'NONE', ?)"),
                    {contest, nr});
        gStation->ContestChanged(contest, nr);
    }
    static QString Expand(const QString& text, const QStringList& keys = {}) {
        return TovoLoggerCommon::StringSubstitutions(text, keys);
    }

    ExpansionWindows windows;
    ExpansionBroadcasts broadcasts;
    ExpansionSending sending;
};

TEST_F(ExpansionTest, TextMacrosGiveTheStationsContactsRadiosAndClock) {
    w->CallSign->setText("W1AW");
    const auto contact = gStation->ContactFor(1);
    ASSERT_NE(contact, nullptr);
    contact->SetCallSign("W1AW");
    contact->Setname("HIRAM");
    contact->SetSNT("599");
    contact->SetGridSquare("FN31");
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"", ""},
        {"5NN #", "5NN #"},                       // CW: the keying program fills in the number
        {"CQ * TEST", "CQ * TEST"},               // "*" only while a macro is left
        {"CQ * {MYCALL}", "CQ DL1ABC DL1ABC"},
        {"{mycall}{GRID} via {CLUSTER}", "DL1ABCJO62 via DB0ABC"},
        {"{H0D0A}", "\r\n"},
        {"{h0d0a}", "{h0d0a}"},
        {"{H0d0a}", "{H0d0a}"},
        {"{EXCH}", "# MA"},
        {"TU {exch}", "TU # MA"},
        {"TU {NAMEX}", "TU {NAMEX}"},             // no macro: kept as written
        {"{FREQ}", "14025R5"},
        {"{OTHERFREQ}", "7005R0"},
        {"{OTHERFREQCUT}", "05"},
        {"{OTHERMHZ} {OTHERBAND}", "7 40"},
        {"{LRMHZ}/{RRMHZ}", "14/7"},
        {"{CALL} {NAMEANDSPACE}{SENTRSTCUT}", "W1AW HIRAM 5NN"},
        {"{SENTRST} {NAME}", "599 HIRAM"},
        {"{LASTCALL} {PREVNR}", "K1ABC 001"},
        {"{GRIDSQUARE} {KMGRIDDISTANCE}", "FN31 6240"},
        {"{CTRL-A}{ENTERLF}{ESC}", "\x01\r\n\x1b"},
        {"{TIMEGMT} {TIME2}", "12:00:00 1200"},
        {"A{TOGGLE}B", "AB"},
        {"{ROVERQTH}{COUNTYLINE}X", "X"},
    };
    for (const Row& row : rows) EXPECT_EQ(Expand(QString::fromLatin1(row.in)), QString::fromLatin1(row.out)) << row.in;

    contact->SetSNT("579");
    contact->Setname("");
    EXPECT_EQ(Expand("{NAMEANDSPACE}{SENTRSTCUT}"), "57N");
    gCountyLine = "WAS,,KIN";
    EXPECT_EQ(Expand("{ROVERQTH}{COUNTYLINE}"), "WAS/KIN");
    Tune(2, 144300.0, "CW");
    EXPECT_EQ(Expand("{OTHERFREQCUT}"), "300");
    // The cluster window's buttons are expanded the same way, "{F1}" naming its other buttons.
    MessageWiring::Install();
    ASSERT_NE(gClusterMacros, nullptr);
    EXPECT_EQ(gClusterMacros->Expand("SH/DX {F2}", {"", "{MYCALL} 5"}), "SH/DX DL1ABC 5");
    // The call field empty: {CALL} falls back to the last logged call.
    w->CallSign->clear();
    contact->SetCallSign("");
    EXPECT_EQ(Expand("{CALL}"), "K1ABC");
}

TEST_F(ExpansionTest, TheSerialNumberIsFilledInOnlyOutsideCWAndPhone) {
    OpenOtherLog("CQWWRTTY", 8);
    w->CallSign->setText("W1AW");
    gReservedQSONr[1] = 7;
    Tune(1, 14085.0, "RTTY");
    gLeadingZeroFilled = true;
    EXPECT_EQ(Expand("5NN #"), "5NN 007");
    EXPECT_EQ(Expand("{EXCH}"), "007 MA");  // 001 MA became # MA, then the number
    gLeadingZeroFilled = false;
    EXPECT_EQ(Expand("5NN #"), "5NN 7");
    // An empty call field: the number last sent.
    EXPECT_TRUE(Log("DL1XYZ", {{w->CQZoneText, "14"}})) << Status().toStdString();
    EXPECT_EQ(Expand("#"), "7");  // the logged contact took the reserved number
    // Outside CW the size guard keeps the whole grown text, without braces.
    const QString grown = Expand("{F1}", {"X{F1}"});
    EXPECT_EQ(grown, QString(1021, QLatin1Char('X')) + "F1");
}

TEST_F(ExpansionTest, EndSplitsPassesRepeatAndTheSizeGuardEndsSelfInclusion) {
    gFollowOnText = "EARLIER";
    EXPECT_EQ(Expand("TU"), "TU");
    EXPECT_EQ(gFollowOnText, "EARLIER");
    EXPECT_EQ(Expand("{END}ABC"), "");
    EXPECT_EQ(gFollowOnText, "ABC");
    EXPECT_EQ(Expand("A{end}B{END}C"), "A");
    EXPECT_EQ(gFollowOnText, "B");
    EXPECT_EQ(Expand("A{END}{CONDJUMP}X"), "A");
    EXPECT_EQ(gFollowOnText, "");
    gRadiosSwappedForMessage = true;
    Expand("A{END}{CONDJUMP}X");
    EXPECT_EQ(gFollowOnText, "{CONDJUMP}X");

    // {F1} pulls in F2's message, whose macro is expanded in the next pass.
    const QStringList keys = {"CQ {F2}", "TEST {MYCALL}"};
    EXPECT_EQ(Expand("{F1}", keys), "CQ TEST DL1ABC");
    // A message that includes itself grows past 1024 characters, loses its braces and, in CW,
    // is cut to 255 characters.
    const QString grown = Expand("{F1}", {"X{F1}"});
    EXPECT_EQ(grown, QString(255, QLatin1Char('X')));
}

TEST_F(ExpansionTest, RotationCountsPerNameAndReportsBadForms) {
    QStringList sent;
    for (int i = 0; i < 6; ++i) sent << Expand("{VARYMSG1&CQ {MYCALL}&TEST&2&}");
    EXPECT_EQ(sent, QStringList({"CQ DL1ABC", "TEST", "CQ DL1ABC", "TEST", "CQ DL1ABC", "TEST"}));
    EXPECT_EQ(gVaryMsgCount1, 6);
    struct Row {
        int modulus;
        const char* firstFour;
    };
    for (const Row& row : {Row{0, "AAAA"}, Row{1, "BBBB"}, Row{3, "AABA"}}) {
        gVaryMsgCount2 = 0;
        QString got;
        for (int i = 0; i < 4; ++i) got += Expand(QStringLiteral("{VARYMSG2&A&B&%1&}").arg(row.modulus));
        EXPECT_EQ(got, row.firstFour) << row.modulus;
    }
    // Each name its own counter, whichever stands first.
    gVaryMsgCount1 = 1;
    gVaryMsgCount2 = 0;
    EXPECT_EQ(Expand("{VARYMSG2&a&b&2&} {VARYMSG1&c&d&2&}"), "a d");
    gVaryMsgCount1 = 2147483647;
    Expand("{VARYMSG1&a&b&2&}");
    EXPECT_EQ(gVaryMsgCount1, 2147483647);
}

TEST_F(ExpansionTest, BadMacrosGiveTheirResultAStatusLineAndTheParsersPlace) {
    struct Row {
        const char* in;
        const char* out;
        const char* status;  // "" none
        bool red;
        qsizetype problemAt;  // -1 none
    };
    const Row rows[] = {
        {"CQ {CAT1ASC FA;", "", "Error: CatAsc macro command end terminator missing.", true, 3},
        {"{CAT2HEX FE", "", "Error: CatHex macro command end terminator missing.", true, 0},
        {"{CAT1HEX FEF} TEST", " TEST",
         "Error: Cat macro command does not contain an even number of hex characters when spaces are removed.", true, 0},
        {"{OTRSP RX1", "", "Error: OTRSP macro command end terminator missing.", true, 0},
        {"{CATDELAY 2", "", "Error: CatDelay macro command end terminator missing.", true, 0},
        {"{PGUP}{PGDELAY 2", "", "Error: PgDelay macro command end terminator missing.", true, 6},
        {"{CATA2ASC X;", "", "Error: CATA2 macro command end terminator not found.", true, 0},
        {"{VARYMSG1&CQ TEST&TEST&7&}", "CQ TEST", "Modulo value must be 0 - 5", false, 0},
        {"{VARYMSG1&A&B&}", "", "Wrong number of macro fields", false, 0},
        {"{VARYMSG1&A&B&2", "VARYMSG1&A&B&2", "Improper macro format", false, 0},
        {"{CTRLF} X", "{CTRLF} X", "", false, 0},
        {"TU {NAMEX}", "TU {NAMEX}", "", false, 3},
        {"{CATDELAY x}OK", "OK", "", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        w->StatusPanels[0]->clear();
        QFile::remove("ErrorLog.txt");
        EXPECT_EQ(Expand(QString::fromLatin1(row.in)), QString::fromLatin1(row.out));
        EXPECT_EQ(Status(), QString::fromLatin1(row.status));
        if (*row.status) {
            EXPECT_EQ(StatusIsRed(), row.red);
        }
        // The errors of CAT, OTRSP and delay macros go to the error log as well.
        QFile log("ErrorLog.txt");
        const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        EXPECT_EQ(row.red && logged.contains(row.status), row.red);
        // with the place the message went wrong
        if (row.red && row.problemAt >= 0) {
            EXPECT_TRUE(logged.contains(QStringLiteral("character %1: ").arg(row.problemAt + 1).toLatin1()))
                << logged.constData();
        }
        const QList<Macros::MacroProblem> problems = Macros::CheckMacros(QString::fromLatin1(row.in));
        if (row.problemAt < 0) {
            EXPECT_TRUE(problems.isEmpty());
        } else {
            ASSERT_FALSE(problems.isEmpty());
            EXPECT_EQ(problems.first().position, row.problemAt);
        }
    }
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join("|").toStdString();
}

TEST_F(ExpansionTest, ActionMacrosWorkOnTheLogAndTheWindows) {
    // {LOGTHENPOP} twice logs the contact once (a Run-mode macro).
    w->RunBox->setChecked(true);
    const int before = Rows();
    Type("K2XYZ", {{w->CQZoneText, "5"}});
    EXPECT_EQ(Expand("TU{LOGTHENPOP} {LOGTHENPOP}"), "TU ");
    EXPECT_EQ(Rows(), before + 1);

    struct CtrlRow {
        const char* in;
        const char* out;
        int index;
    };
    for (const CtrlRow& row : {CtrlRow{"{CTRLF3}", "", 2}, CtrlRow{"{CTRLF11}", "", 10},
                               CtrlRow{"{CTRLF15}x", "x", 11}, CtrlRow{"{CTRLF}", "{CTRLF}", -1}}) {
        gOtherRadioFKeyIndex = -1;
        EXPECT_EQ(Expand(row.in), row.out);
        EXPECT_EQ(gOtherRadioFKeyIndex, row.index) << row.in;
    }

    // QSO replay on the contact broadcast.
    broadcasts.sent.clear();
    EXPECT_EQ(Expand("{BACKUP 5000}"), "");
    EXPECT_EQ(Expand("{backup 5000}"), "");
    EXPECT_EQ(broadcasts.sent, QStringList({"QSOREPLAY:5000", "QSOREPLAY:10000"}));
    EXPECT_EQ(Status(), "Playing 10000 msec behind");
    Expand("{BACKUP STOP}");
    EXPECT_EQ(broadcasts.sent.last(), "QSOREPLAY:STOP");
    EXPECT_EQ(Status(), "Playing realtime");
    // The time since the last transmission ended, on a clock that never wraps.
    Expand("{BACKUP SETTX}");
    EXPECT_EQ(broadcasts.sent.last(), "QSOREPLAY:0");
    Expand("{BACKUP LASTTX}");
    const qint64 sinceTx = broadcasts.sent.last().mid(10).toLongLong();
    EXPECT_GE(sinceTx, 60);
    EXPECT_LT(sinceTx, 60 + 5000);
    broadcasts.on = false;
    EXPECT_EQ(Expand("{BACKUP 5000}"), "{BACKUP 5000}");

    // The note ends the message; what follows "{COMMENT}" is not sent.
    EXPECT_EQ(Expand("TU{COMMENT} {MYCALL} was loud"), "TU");
    EXPECT_EQ(windows.notes, QStringList({" DL1ABC was loud"}));  // the own call filled in before

    w->CallSign->setText("W9XYZ");
    EXPECT_EQ(Expand("{STOPTX}{WIPE}{RUN}{ENABLEAFC}!"), "!");
    EXPECT_EQ(sending.stops, QList<bool>({false}));
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    EXPECT_TRUE(gRunModeRequested);

    // Multi-computer macros only in multi-computer mode; then the text is upper case.
    EXPECT_EQ(Expand("qrv {PASS 2}"), "qrv {PASS 2}");
    gMultiOpMode = true;
    EXPECT_EQ(Expand("qrv {pass 2}"), "QRV ");
}

TEST_F(ExpansionTest, WindowMacrosActOnTheEntryWindowOfTheActiveRadio) {
    RecordingWindowOperations operations;
    gMacroWindowOperations = &operations;
    gStation->SetActiveRadio(gStation->RadioFor(2));
    const int focusNr = gStation->FocusWindowNr();
    struct Row {
        const char* macro;
        QStringList calls;
    };
    const Row rows[] = {
        {"{LOGTHENPOP}", {"LogThenPop 2"}},
        {"{LOGTHENGRAB}", {"LogThenGrab 2"}},
        {"{STACKANOTHER}", {"StackAnother 2"}},
        {"{SOCALLSTACK}", {"SOCallStack 2"}},
        {"{TURNROTOR}", {"TurnRotor 2"}},
        {"{LONGPATH}", {"TurnRotorLong 2"}},
        {"{STOPROTOR}", {"StopRotor 2"}},
        {"{QSYCQ}", {"SetAltQPressed " + QString::number(focusNr)}},
        {"{JUMPRX}", {"FocusOtherEntryWindow"}},
        {"{DIGQTCR}", {"WAEQTCMode"}},
        {"{CAT2ASC A;}", {"ResumeRepeat 2"}},
        // The second window is asked for first; the focus then goes to the entry window of
        // the active radio (the radios stay as they are while the recording fake opens no window).
        {"{JUMPRXTX}", {"SecondEntryWindow", "FocusEntryWindow 2"}},
    };
    for (const Row& row : rows) {
        operations.calls.clear();
        EXPECT_EQ(Expand(row.macro), "") << row.macro;
        EXPECT_EQ(operations.calls, row.calls) << row.macro;
    }
    // Nothing installed is a fault of the program's wiring, not a macro to skip.
    gMacroWindowOperations = nullptr;
    EXPECT_THROW(Macros::WindowOperations(), ObjectNotSetError);
}

TEST_F(ExpansionTest, CaptionsPageStepsAndRadioOperationsThatAreNotThereYet) {
    EXPECT_EQ(TovoLoggerCommon::CaptionSubstitution("CQ {MYCALL}"), "CQ DL1ABC");
    EXPECT_EQ(TovoLoggerCommon::CaptionSubstitution("{CALL} {exch}"), "{CALL} # MA");
    EXPECT_EQ(TovoLoggerCommon::CaptionSubstitution(""), "");

    // Two "{PGUP}" go at once: one step down; "{PGDN}" steps up.
    Tune(1, 14025, "CW");
    EXPECT_EQ(Expand("{PGUP}{pgup}"), "");
    EXPECT_DOUBLE_EQ(gStation->leftradio()->Frequency(), 14025 - gPageStepKHz);
    EXPECT_EQ(Expand("{PGDN}"), "");
    EXPECT_DOUBLE_EQ(gStation->leftradio()->Frequency(), 14025);

    // Operations whose radio part is missing are traced and the macro goes.
    EXPECT_EQ(Expand("{CLEARRIT}{ANTRX2TOGGLE}{ACTIVEAUDIOOFF}x"), "x");
    EXPECT_EQ(Expand("{ADVSO2RON}"), "");
    EXPECT_TRUE(gAdvancedSO2R);
    EXPECT_EQ(Expand("{ADVSO2ROFF}"), "");
    EXPECT_FALSE(gAdvancedSO2R);
}

TEST_F(ExpansionTest, AKeyingTextTakesOnlyTheCallsLettersDigitsAndSlashes) {
    // Radio 1 a TS-2000 on a pseudo-terminal.
    TestSupport::PtyPair pty;
    Platform::CommPort line;
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(130);
    port->SetPortSpeed("9600");
    port->SetCommPort(&line);
    line.SetDeviceName(pty.SlaveName());
    port->SetPortSettings();
    line.SetPortOpen(true);
    const auto radio = gStation->leftradio();
    radio->SetCommPort(port);
    radio->SetRadioInterfaceType(1);
    const auto restore = qScopeGuard([&] {
        radio->SetRadioInterfaceType(0);
        radio->SetCommPort(nullptr);
        line.SetPortOpen(false);
    });
    const auto sent = [&] {
        QByteArray got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 250) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (const QByteArray more = pty.Read(1, 5); !more.isEmpty()) {
                got += more;
                quiet.restart();
            }
        }
        return got;
    };
    // A ";" typed into the call field must not add commands of its own.
    w->CallSign->setText("k1abc/p;FA1;");
    gReservedQSONr[1] = 12;
    EXPECT_EQ(Expand("{CAT1ASC KY # !;}"), "");
    // (The "/" kept from the call separates commands as anywhere in the argument: the two
    // halves go out back to back, still one keying command on the line.)
    EXPECT_EQ(sent(), "KY 12 K1ABCPFA1;");
    // An empty call field: no call, and the number last sent.
    w->CallSign->clear();
    EXPECT_EQ(Expand("{CAT1ASC KY # !;}"), "");
    EXPECT_EQ(sent(), "KY 1 ;");
    // Outside CW the marks stay as written.
    Tune(1, 14230, "USB");
    OpenOtherLog("CQWWSSB", 9);
    EXPECT_EQ(Expand("{CAT1ASC KY !;}"), "");
    EXPECT_EQ(sent(), "KY !;");
}

}  // namespace
