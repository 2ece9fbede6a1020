// The score summary sheet: the file the operator asks for, line by line, and the ways it is
// not written.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "contests/contest_factory.h"
#include "contest/score.h"
#include "contest/score_summary_sheet.h"
#include "core/band_plan.h"
#include "core/mode.h"
#include "core/version.h"
#include "logdb/country_file.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "tests/contest/contest_fixture.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// QSO-party rules: a point per contact and one multiplier kind.
class PartyRules : public ContestRulesBase {
public:
    int Nummults() override { return 1; }
    QString ScoreSqlString() override { return QStringLiteral("TotalPoints * m1 as TotalScore"); }
    QString ScoreSummaryMultNames() override { return QStringLiteral("Mul"); }
    QString SpecialInstructions() override { return special; }
    // Read when the rules are asked, so a test can set it after the contest is in use. A non-empty
    // text is shown to the operator in a message box.
    QString special;
};

// Runs the sheet from log to file with recorded dialogs and message boxes: a test queues the
// answers, calls PrintScoreSummary and then reads the file and the recorded boxes. SetUp supplies
// station, log, country tables and clock; the test then picks a contest with UseCqWw or
// UseQsoParty before adding contacts.
class ScoreSummarySheetTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        // The country tables come from a fixture file under the source folder, so the environment
        // variable TOVO_SOURCE_DIR must be set for these tests.
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                                             QStringLiteral("/tests/contests_dx/fixtures/countries.dat")),
                                      rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        SetupContests::InstallHooks();
        // Fixes today's date, as the sheets are compared with stored texts.
        CW::SetUtcNowSource([] { return QDateTime(QDate(2026, 11, 30), QTime(12, 0), Qt::UTC); });
        gScore.reset();
        TovoLoggerCommon::SetContestModeSettings(contest.get());
        // The recorders keep their boxes, requests and answers between tests; counts such as "one
        // box" hold only from an empty start.
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        // The slash cannot be part of a file name; the suggested name checked below is
        // DL1ABCPScoreSummary.TXT.
        station->SetMyCall(QStringLiteral("DL1ABC/P"));
        station->Setname(QStringLiteral("Hans Muster"));
        station->SetStreet1(QStringLiteral("Hauptstr. 1"));
        station->SetCity(QStringLiteral("Bonn"));
        station->SetState(QStringLiteral("NRW"));
        station->SetZip(QStringLiteral("53111"));
        station->SetCountry(QStringLiteral("Germany"));
        station->SetGridSquare(QStringLiteral("jo30"));
        station->SetClub(QStringLiteral("Rhein Contest Group"));
        log->SetContestNR(1);
        log->SetStartDate(QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC));
        log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
        log->SetBandCategory(QStringLiteral("ALL"));
        log->SetModeCategory(QStringLiteral("CW"));
        log->SetPowerCategory(QStringLiteral("HIGH"));
        log->SetOverlayCategory(QStringLiteral("N/A"));
        log->SetOperators(QStringLiteral("DL1ABC"));
        log->SetSoapbox(QStringLiteral(" "));
        log->SetSentExchange(QStringLiteral("14"));
    }
    void TearDown() override {
        // The bonus values are globals, and the bonus block appears on the strength of them, so
        // one test's values would change another's sheet.
        gBonusStationCalls.clear();
        gBonusStationQsos = 0;
        gBonusPoints = 0;
        gScore.reset();
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        CW::SetUtcNowSource({});
        SetupContests::RemoveHooks();
        CountryTables::Invalidate();
        ContestStateTest::TearDown();
    }

    void UseCqWw() {
        auto registering = SetupContests::CreateContestObject(QStringLiteral("CQWWCW"));
        // The plug-in is initialized before LoadContest asks for the contest by its name.
        SetupContests::InitializeContestPlugIn(*registering);
        LoadContest(QStringLiteral("CQWWCW"));
        log->SetContestName(QStringLiteral("CQWWCW"));
    }

    void UseQsoParty() {
        UseContest(QStringLiteral("QSOPARTY"), QStringLiteral("3.0"));
        // Replaces the contest's rules with the test's own object, so that later changes to
        // rules->special reach the contest.
        contest->Setcontestobj(rules);
        log->SetContestName(QStringLiteral("QSOPARTY"));
        log->SetSubType(QStringLiteral("MIQP"));
        log->SetModeCategory(QStringLiteral("MIXED"));
    }

    // Takes the frequency in kHz and derives the band from it. A zone of 0 means none and leaves
    // the second multiplier flag clear. The row gets the name of the current contest, so the
    // contest must be chosen first.
    void Add(const char* ts, const char* call, double kHz, const char* mode, int points, int mult1, int zone = 0) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, Points, IsMultiplier1, "
                                   "IsMultiplier2, ZN, ContestNR, ContestName) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                    {QString::fromLatin1(ts), QString::fromLatin1(call), kHz, TovoLoggerCommon::BandFromFreq(kHz),
                     QString::fromLatin1(mode), points, mult1, zone > 0 ? 1 : 0, zone, contest->name()});
    }

    void AddCqWwLog() {
        // Ten points in all, with a new country and a new zone in each of the four contacts, on
        // three bands.
        Add("2026-11-28 00:01:00", "K1XX", 14025.4, "CW", 3, 1, 5);
        Add("2026-11-28 00:03:00", "JA1AA", 14026, "CW", 3, 1, 25);
        Add("2026-11-28 00:10:00", "I1AA", 7025, "CW", 1, 1, 15);
        Add("2026-11-28 00:12:00", "PY1AA", 21012.3, "CW", 3, 1, 11);
    }

    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        // A file that is missing or cannot be opened reads as empty, so a comparison with expected
        // text fails instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Golden(const QString& name) {
        QByteArray text = ReadFile(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/contest/golden/") + name);
        // The program version is filled in here, so the stored sheets need no change when it does.
        text.replace("{VERSION}", CommonWithVemb::VersionString().toLatin1());
        // Line ends are reduced to LF first and then expanded. Replacing LF alone would turn an
        // existing CR LF into CR CR LF; this way the stored file may have either form.
        text.replace("\r\n", "\n");
        text.replace("\n", "\r\n");
        return text;
    }
    // Writes the sheet into the file the dialog answers.
    QByteArray Print(const QString& name) {
        const QString path = DataFile(name);
        // The answer has to be queued before the call, since the dialog takes it while
        // PrintScoreSummary runs.
        FileDialogRecorder::QueueAnswer(path);
        DBInterface::PrintScoreSummary();
        return ReadFile(path);
    }

    std::shared_ptr<PartyRules> rules = std::make_shared<PartyRules>();
};

TEST_F(ScoreSummarySheetTest, CqWwLogGivesTheGoldenSheet) {
    UseCqWw();
    AddCqWwLog();
    const QString path = DataFile(QStringLiteral("sheet.txt"));
    FileDialogRecorder::QueueAnswer(path);

    DBInterface::PrintScoreSummary();

    EXPECT_EQ(ReadFile(path).toStdString(), Golden(QStringLiteral("cqww_summary.txt")).toStdString());
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Print Score Summary");
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, "DL1ABCPScoreSummary.TXT");
    EXPECT_TRUE(FileDialogRecorder::Requests()[0].save);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, path + " created.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbInformation);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Print Score Summary");
    // The running score was rebuilt from the log for the sheet.
    ASSERT_NE(gScore, nullptr);
    // SetUp left gScore null, so this table with its four contacts was made during printing.
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 4);
}

TEST_F(ScoreSummarySheetTest, QsoPartyLogWithBonusStationsGivesTheGoldenSheet) {
    UseQsoParty();
    rules->special = QStringLiteral("Send the log within 30 days.");
    Add("2026-11-28 16:00:00", "W8MSU", 7040, "CW", 2, 1);
    Add("2026-11-28 16:05:00", "K8AB", 14250, "USB", 1, 1);
    // A contact without a new multiplier: it adds points only.
    Add("2026-11-28 16:07:00", "N8XX", 14040, "CW", 2, 0);
    log->SetOverlayCategory(QStringLiteral("ROOKIE"));
    station->SetStreet2(QStringLiteral("c/o Radio Club"));
    // 130 characters: lines of 60, 60 and 10.
    log->SetSoapbox(QString(60, 'a') + QString(60, 'b') + QString(10, 'c'));
    gBonusStationCalls = QStringLiteral("W8MSU");
    gBonusStationQsos = 1;
    gBonusPoints = 100;

    EXPECT_EQ(Print(QStringLiteral("party.txt")).toStdString(), Golden(QStringLiteral("qsoparty_summary.txt")).toStdString());
    // The instructions come last, after the message that the file was created.
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Send the log within 30 days.");
}

TEST_F(ScoreSummarySheetTest, BonusBlockOnlyWithBonusCallsOrPoints) {
    UseQsoParty();
    Add("2026-11-28 16:00:00", "W8MSU", 7040, "CW", 2, 1);
    int n = 0;
    // A new file name per call (p1.txt, p2.txt, p3.txt) keeps the overwrite question from coming
    // up.
    const auto sheet = [&] { return QString::fromLatin1(Print(QStringLiteral("p%1.txt").arg(++n))); };
    EXPECT_FALSE(sheet().contains("Bonus Station Summary"));
    gBonusPoints = 50;  // points without calls: no call and QSO lines
    const QString text = sheet();
    EXPECT_TRUE(text.contains("\r\n\r\n\r\n      Bonus Station Summary\r\n             Bonus Points : 50\r\n\r\n\r\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Callsign(s)"));
    // Another contest's log never has the block.
    UseCqWw();
    // Calls and the 50 points from above are both set now, so only the contest can keep the block
    // away.
    gBonusStationCalls = QStringLiteral("W8MSU");
    EXPECT_FALSE(sheet().contains("Bonus"));
}

TEST_F(ScoreSummarySheetTest, CancelOrNoWriteNothing) {
    UseCqWw();
    AddCqWwLog();
    // No answer is queued, which the recorder treats as a cancelled dialog.
    DBInterface::PrintScoreSummary();  // the dialog cancelled
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(QDir(DataDir()).entryList({"*.TXT", "*.txt"}).isEmpty());

    const QString path = WriteDataFile(QStringLiteral("old.txt"), "old contents");
    FileDialogRecorder::QueueAnswer(path);
    MsgBoxRecorder::QueueAnswer(vbNo);
    DBInterface::PrintScoreSummary();
    EXPECT_EQ(ReadFile(path), "old contents");
    // Only the question was asked; no message claims that a file was created.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "File: " + path + " already exists.  Overwrite?");
    // The second button is the default, so simply pressing Enter means No and keeps the old file.
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbYesNo + vbDefaultButton2);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Save File");

    // The same path again, this time answered with Yes: the old contents are replaced from the
    // first line on.
    FileDialogRecorder::QueueAnswer(path);
    MsgBoxRecorder::QueueAnswer(vbYes);
    DBInterface::PrintScoreSummary();
    EXPECT_TRUE(ReadFile(path).startsWith("                  CQWWCW Summary Sheet\r\n"));
}

TEST_F(ScoreSummarySheetTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
    UseCqWw();
    AddCqWwLog();
    // A folder in the file's place: the sheet cannot replace it.
    const QString path = DataFile(QStringLiteral("sheet.txt"));
    // The folder counts as an existing file, so the overwrite question comes first and the failure
    // message second: two boxes.
    ASSERT_TRUE(QDir().mkpath(path));
    FileDialogRecorder::QueueAnswer(path);
    MsgBoxRecorder::QueueAnswer(vbYes);
    DBInterface::PrintScoreSummary();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[1].text.startsWith(path + " was not written")) << MsgBoxRecorder::Boxes()[1].text.toStdString();
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].style, vbCritical);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // No partly written or temporary file with the sheet's name may stay behind in the data
    // folder.
    EXPECT_EQ(QDir(DataDir()).entryList(QDir::Files).filter("sheet").size(), 0);

    // A missing folder: nothing is written either, and the operator is told.
    MsgBoxRecorder::Clear();
    // Nothing exists under this path, so there is no overwrite question and the error is the only
    // box.
    FileDialogRecorder::QueueAnswer(DataFile(QStringLiteral("missing/sheet.txt")));
    DBInterface::PrintScoreSummary();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
    // The missing folder is not created along the way.
    EXPECT_FALSE(QFileInfo::exists(DataFile(QStringLiteral("missing"))));
}

// The title is right-aligned in 25 + (length + 20) / 2 columns, halves to the even side.
TEST_F(ScoreSummarySheetTest, TitleWidthFollowsTheContestName) {
    UseCqWw();
    // CQWWCW: 25 + 26 / 2 = 38 columns, less the 20 characters of the title, leaves 18 blanks. The
    // rounding applies to the whole sum: WAE gives 36.5, which goes down to 36 and leaves 19,
    // while X gives 35.5, which goes up to 36 and leaves 21.
    const struct {
        const char* name;
        int blanks;
    } cases[] = {{"CQWWCW", 18}, {"ARRLDXCW", 17}, {"WAE", 19}, {"X", 21}};
    for (const auto& c : cases) {
        contest->Setname(QString::fromLatin1(c.name));
        // Builds the text directly from an empty score and a given date, so neither a dialog nor a
        // file takes part.
        const QString sheet = DBInterface::ScoreSummarySheet(Score(), QDate(2026, 11, 30));
        const QString title = sheet.section("\r\n", 0, 0);
        EXPECT_EQ(title, QString(c.blanks, ' ') + c.name + " Summary Sheet") << c.name;
    }
}

}  // namespace
