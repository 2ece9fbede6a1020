// The Cabrillo file: the menu command's checks, the header and the export, driven with
// scripted answers as an operator would answer the boxes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "contest/cabrillo_file.h"
#include "contests/contest_factory.h"
#include "contest/score.h"
#include "core/band_plan.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "core/version.h"
#include "entry/globals.h"
#include "logdb/country_file.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/contest/contest_fixture.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// The status line of the first entry window, recorded.
class StatusLine : public EntryWindowServices {
public:
    // Texts are appended and not replaced, so a test can check the whole sequence of progress
    // messages as well as the last one.
    QStringList texts;
    void SetStatusBarText(const QString& text, const QString&) override { texts << text; }
    QString CallOrSpot() const override { return {}; }
    void SetDupeColor() override {}
    void SetMultColor() override {}
};

// Rules of a contest whose Cabrillo format the test chooses.
class FormatRules : public ContestRulesBase {
public:
    // UseRules sets this for each test. With 0 the menu command refuses the contest.
    int format = 1;
    QString special;
    // The sent exchange the contest proposes to the own station ("" for a report only).
    QString proposal = QStringLiteral("001");
    int CabrilloFormat() override { return format; }
    QString DefaultContestExchange(ContestInstance&) override { return proposal; }
    QString SpecialInstructions() override { return special; }
};

// The fixture provides a German station and a single-operator CW log. A test picks its contest
// with UseBuiltIn or UseRules, adds contacts, queues the answers to the boxes it expects and only
// then calls the export, since the boxes are answered from the queue while it runs.
class CabrilloFileTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        CtyRowList rows;
        // The country data comes from a fixture in the source tree, so the results do not shift
        // with the country file a user has installed. TOVO_SOURCE_DIR has to be set in the
        // environment for it to be found.
        CountryFile::LoadCountryLines(CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                                             QStringLiteral("/tests/contests_dx/fixtures/countries.dat")),
                                      rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        SetupContests::InstallHooks();
        gScore.reset();
        // A plain pointer to a member of this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        gEntryWindow1 = &status;
        gCountyLine.clear();
        // Answers and requests are kept in global recorders; anything left by an earlier test
        // would answer the first box of this one.
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        // Stands in for starting a text editor and notes the path instead. The function captures
        // this fixture, so TearDown resets it.
        CabrilloFile::OpenInTextEditor = [this](const QString& path) { edited << path; };

        station->SetMyCall(QStringLiteral("DL1ABC"));
        // Takes no argument, so the call sign and the country tables have to be in place first. It
        // is called again whenever a test changes the call.
        station->InitCountry();
        station->SetClub(QStringLiteral("Rhein Contest Group"));
        station->Setname(QStringLiteral("Hans Muster"));
        station->SetStreet1(QStringLiteral("Hauptstr. 1"));
        station->SetCity(QStringLiteral("Bonn"));
        station->SetState(QStringLiteral("NRW"));
        station->SetZip(QStringLiteral("53111"));
        station->SetCountry(QStringLiteral("Germany"));

        // The same number that AddRow writes to each contact, which ties the contacts to this log.
        log->SetContestNR(1);
        log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
        log->SetAssistedCategory(QStringLiteral("NON-ASSISTED"));
        log->SetBandCategory(QStringLiteral("ALL"));
        log->SetModeCategory(QStringLiteral("CW"));
        log->SetPowerCategory(QStringLiteral("HIGH"));
        log->SetStationCategory(QStringLiteral("FIXED"));
        log->SetTimeCategory(QStringLiteral("24-HOURS"));
        log->SetTransmitterCategory(QStringLiteral("ONE"));
        log->SetOverlayCategory(QStringLiteral("N/A"));
        log->SetOperators(QStringLiteral("DL1ABC"));
        log->SetSoapbox(QStringLiteral("Fine conditions on 20 m."));
        // A value that passes the check of the sent exchange, so tests of other matters are not
        // stopped there.
        log->SetSentExchange(QStringLiteral("14"));
    }

    // Undoes what SetUp and the tests put into globals. gIniFilePath is set by only one test but
    // is cleared after each, and the base fixture goes last.
    void TearDown() override {
        CabrilloFile::OpenInTextEditor = nullptr;
        gIniFilePath.clear();
        gEntryWindow1 = nullptr;
        gCountyLine.clear();
        gScore.reset();
        SetupContests::RemoveHooks();
        CountryTables::Invalidate();
        ContestStateTest::TearDown();
    }

    // Registers a built-in contest as start-up does and makes it the current contest and log.
    void UseBuiltIn(const QString& name) {
        // This object only serves to register the contest, which comes first so that LoadContest
        // can then load it by name.
        auto registering = SetupContests::CreateContestObject(name);
        SetupContests::InitializeContestPlugIn(*registering);
        LoadContest(name);
        // The log carries a contest name of its own beside that of the contest object, so both are
        // given the same one.
        log->SetContestName(name);
    }

    // A contest of that name with rules of the given Cabrillo format (no row in table Contest).
    std::shared_ptr<FormatRules> UseRules(const QString& name, int format) {
        // The contest and the caller share this one object, so a test can still change its format,
        // proposal or special text after this call and the export sees the new value.
        auto rules = std::make_shared<FormatRules>();
        rules->format = format;
        contest->Setname(name);
        contest->Setcontestobj(rules);
        log->SetContestName(name);
        return rules;
    }

    // Kept as plain values and C strings so that a contact can be written as one braced list. The
    // frequency is in kHz, and interfaced is 0 for a contact whose frequency was typed in.
    struct Row {
        const char* ts;
        const char* call;
        double kHz;
        int zone;
        int points;
        int interfaced;
        const char* snt;
        const char* rcv;
    };

    // Writes one contact straight to the table, past the logging code, so points and multiplier
    // flags are exactly what the test gives and nothing is worked out from the call.
    void AddRow(const Row& r) {
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ?"), {1});
        rs.AddNew();
        rs.SetField("TS", QString::fromLatin1(r.ts));
        rs.SetField("Call", QString::fromLatin1(r.call));
        rs.SetField("Freq", r.kHz);
        rs.SetField("QSXFreq", r.kHz);
        // Derived from the frequency, so a row cannot hold a band that contradicts it.
        rs.SetField("Band", TovoLoggerCommon::BandFromFreq(r.kHz));
        rs.SetField("Mode", "CW");
        rs.SetField("SNT", QString::fromLatin1(r.snt));
        rs.SetField("RCV", QString::fromLatin1(r.rcv));
        rs.SetField("ZN", r.zone);
        rs.SetField("Points", r.points);
        // Both multiplier flags are set on each contact, so n contacts bring 2n multipliers to the
        // claimed score.
        rs.SetField("IsMultiplier1", 1);
        rs.SetField("IsMultiplier2", 1);
        rs.SetField("RadioInterfaced", r.interfaced);
        rs.SetField("RadioNr", 1);
        rs.SetField("Run1Run2", 1);
        rs.SetField("ContestNR", 1);
        rs.SetField("ContestName", contest->name());
        rs.Update();
    }

    // Five contacts of a CQ WW CW weekend, logged out of time order; one typed in.
    void AddCqWwLog() {
        // The times run 00:10, 00:01, 00:15, 00:03, 00:12, so the expected file comes out right
        // only if the export sorts by time. One contact has reports of its own, 579 and 559, and
        // the others leave them blank.
        const Row rows[] = {
            {"2026-11-28 00:10:00", "I1AA", 7025, 15, 1, 1, "", ""},
            {"2026-11-28 00:01:00", "K1XX", 14025.4, 5, 3, 1, "", ""},
            {"2026-11-28 00:15:00", "DL2XX", 28020, 14, 0, 1, "579", "559"},
            {"2026-11-28 00:03:00", "JA1AA", 14026, 25, 3, 1, "", ""},
            {"2026-11-28 00:12:00", "PY1AA", 21012.3, 11, 3, 0, "", ""},
        };
        for (const Row& r : rows) AddRow(r);
    }

    // The answers of a run through the checks that says yes to everything, then Cancel to the
    // offer to edit the file.
    static void AnswerTheChecks() {
        // The answers are used in the order they are queued. Only the two checks are covered here;
        // a test that goes on to the export adds the answer to the edit offer after this call.
        MsgBoxRecorder::QueueAnswer(vbOK);   // the sent-exchange reminder
        MsgBoxRecorder::QueueAnswer(vbYes);  // the category question
    }

    // A file that cannot be opened gives the same empty result as an empty file, so tests that a
    // file was not written ask QFile::exists instead.
    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    // Reads the expected file and puts the running program's version into it, so a new version
    // number does not break the comparison.
    static QByteArray Golden(const QString& name) {
        QByteArray text = ReadFile(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/contest/golden/") + name);
        text.replace("{VERSION}", CommonWithVemb::VersionString().toLatin1());
        // The line ends are first reduced to LF and then turned into CRLF. Going straight to CRLF
        // would double the CR of lines that already have one, and the golden file may be checked
        // out with either ending.
        text.replace("\r\n", "\n");
        text.replace("\n", "\r\n");
        return text;
    }

    QStringList Titles() const {
        QStringList titles;
        for (const auto& box : MsgBoxRecorder::Boxes()) titles << box.title;
        return titles;
    }

    StatusLine status;
    // The paths handed to the editor hook; it stays empty when the edit offer is cancelled.
    QStringList edited;
};

// ---------------------------------------------------------------- the whole file

TEST_F(CabrilloFileTest, CqWwCwLogGivesTheGoldenFile) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    AddCqWwLog();
    const QString path = DataFile(QStringLiteral("DL1ABC.LOG"));
    // These answers go to the first two boxes, the exchange reminder and the category question;
    // the OK queued next reaches the edit offer at the end.
    AnswerTheChecks();
    MsgBoxRecorder::QueueAnswer(vbOK);  // edit the file

    CabrilloFile::GenerateCabrilloFile(path);

    const QByteArray written = ReadFile(path);
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(written.toStdString(), Golden(QStringLiteral("cqww_cw.log")).toStdString());
    EXPECT_EQ(Titles(), QStringList({"Check your sent exchange!", "Check your catgeory !",
                                     "Entry Window - Export Cabrillo File"}));
    // This contest is asked in the long form, which also names the assisted, transmitter and
    // station categories. A contest without a stored version gets the shorter text checked in
    // CategoryQuestionAndRefusal.
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text,
              "Your category is SINGLE-OP NON-ASSISTED ONE Transmitter ALL Band CW Mode HIGH Power FIXED Station "
              "\r\n\r\nAre you sure this a valid category for this contest and this is the category you intended to "
              "enter ?");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[2].text,
              "Export complete.  Click OK to edit your Cabrillo output file (" + path +
                  ") before sending.  The most frequent problem is that the SENT EXCHANGE was not set properly in the "
                  "contest selection dialog.");
    EXPECT_EQ(edited, QStringList{path});
    EXPECT_EQ(status.texts.last(), "Exported 5 contacts to " + path);
    // The points are 1 + 3 + 0 + 3 + 3 = 10, and five contacts with two multiplier flags each make
    // 10 multipliers, so the score is 10 * 10 = 100. The export stores it in the log.
    EXPECT_EQ(log->ClaimedScore(), 100);
    // Nothing of the export stays open: a statement left stepping would hold back every
    // contact logged afterwards from the file.
    EXPECT_EQ(DBInterface::gLogDatabase->ActiveStatements(), QStringList());
}

TEST_F(CabrilloFileTest, FileChosenInTheSaveDialog) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    AddCqWwLog();
    const QString path = DataFile(QStringLiteral("chosen.log"));
    // The file dialog and the message boxes have separate queues, so it does not matter that this
    // answer is queued ahead of those to the checks.
    FileDialogRecorder::QueueAnswer(path);
    AnswerTheChecks();
    MsgBoxRecorder::QueueAnswer(vbCancel);

    CabrilloFile::GenerateCabrilloFile();

    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    const auto& request = FileDialogRecorder::Requests()[0];
    EXPECT_EQ(request.title, "Cabrillo Export");
    // The proposed name is the station's call with the extension LOG.
    EXPECT_EQ(request.fileName, "DL1ABC.LOG");
    EXPECT_EQ(request.filter, "LOG (Cabrillo) Files (*.LOG)|*.LOG|All files (*.*)|*.*");
    EXPECT_TRUE(request.save);
    // The same golden file as with a path given directly: how the file was chosen does not change
    // its contents.
    EXPECT_EQ(ReadFile(path), Golden(QStringLiteral("cqww_cw.log")));
    EXPECT_TRUE(edited.isEmpty()) << "Cancel leaves the file alone";
}

// ---------------------------------------------------------------- stops before any file

TEST_F(CabrilloFileTest, CancelledDialogWritesNothing) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    AddCqWwLog();
    // ExportCabrilloToFile is called directly here, which skips the menu's checks. The caller
    // supplies the contacts, so their order in the file comes from the order by in this query.
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    // No path is given and no answer is queued, which the recorder treats as a cancelled dialog.
    // The dialog is asked for once and no box follows.
    EXPECT_FALSE(CabrilloFile::ExportCabrilloToFile(rs));
    EXPECT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(QDir(DataDir()).entryList({"*.LOG", "*.log"}).isEmpty());
}

TEST_F(CabrilloFileTest, ExistingFileIsOverwrittenOnlyOnYes) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    AddCqWwLog();
    const QString path = WriteDataFile(QStringLiteral("old.log"), "old contents");
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));

    MsgBoxRecorder::QueueAnswer(vbNo);
    // On No the export returns false before it touches the file, so the old contents are still
    // there.
    EXPECT_FALSE(CabrilloFile::ExportCabrilloToFile(rs, path));
    EXPECT_EQ(ReadFile(path), "old contents");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, path + " already exists.  Overwrite?");
    // The second button, No, is the default, so pressing Enter without reading keeps the existing
    // file.
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbYesNo + vbDefaultButton2);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, CommonWithVemb::kProgramTitle);

    // Clearing also makes the next box number 0 again. The recordset from the refused attempt is
    // used once more, so a refusal has to leave it able to deliver all five contacts.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbYes);
    // The first answer allows overwriting, this one declines the offer to edit the file.
    MsgBoxRecorder::QueueAnswer(vbCancel);
    EXPECT_TRUE(CabrilloFile::ExportCabrilloToFile(rs, path));
    EXPECT_EQ(ReadFile(path), Golden(QStringLiteral("cqww_cw.log")));
}

TEST_F(CabrilloFileTest, EmptyLogAndUnwritableFile) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    DBInterface::Recordset empty = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    const QString path = DataFile(QStringLiteral("empty.log"));
    // Without contacts the export stops before it creates a file, so no header without contacts is
    // left on disk.
    EXPECT_FALSE(CabrilloFile::ExportCabrilloToFile(empty, path));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Nothing to export"});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Cabrillo Export");
    EXPECT_FALSE(QFile::exists(path));

    AddCqWwLog();
    MsgBoxRecorder::Clear();
    // A new recordset is opened, since the earlier one was taken while the table was still empty.
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    // The folder does not exist, so opening the file for writing fails and the export has to
    // report it.
    const QString bad = DataFile(QStringLiteral("no such folder/x.log"));
    EXPECT_FALSE(CabrilloFile::ExportCabrilloToFile(rs, bad));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Error opening " + bad + " -- Export aborted"});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Open Error");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
}

// ---------------------------------------------------------------- the export's other paths

TEST_F(CabrilloFileTest, UnknownVersionGivesAnEmptyHeaderLine) {
    UseRules(QStringLiteral("ODDVERSION"), 1);
    // Only 2.0 and 3.0 are seen to give a header in these tests; with 1.0 the header text is
    // empty, yet its line end is still written.
    contest->SetCabrilloVersion(QStringLiteral("1.0"));
    AddRow({"2026-11-28 00:01:00", "K1XX", 14025, 5, 3, 1, "", ""});
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    const QString path = DataFile(QStringLiteral("odd.log"));
    MsgBoxRecorder::QueueAnswer(vbCancel);
    ASSERT_TRUE(CabrilloFile::ExportCabrilloToFile(rs, path));
    const QByteArray text = ReadFile(path);
    // The file therefore opens with a bare line end, followed at once by the contact.
    EXPECT_TRUE(text.startsWith("\r\nQSO: 14025 CW 2026-11-28 0001 DL1ABC ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\nEND-OF-LOG:\r\n"));
    // One line end each for the empty header, the single contact and END-OF-LOG, 3 in all.
    EXPECT_EQ(text.count("\r\n"), 3);
}

TEST_F(CabrilloFileTest, ProgressEveryHundredContacts) {
    UseRules(QStringLiteral("TEST"), 1);
    // The contacts are a minute apart, from 00:00 to 04:09, so they stay within one day. The
    // pointer from qPrintable lives only until the end of this call expression, so the row has to
    // be passed on directly and not kept in a variable.
    for (int i = 0; i < 250; ++i)
        AddRow({qPrintable(QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC)
                               .addSecs(60 * i)
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                "K1XX", 14025, 5, 3, 1, "", ""});
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    const QString path = DataFile(QStringLiteral("many.log"));
    ASSERT_TRUE(CabrilloFile::ExportCabrilloToFile(rs, path));
    // Progress is shown at full hundreds only: 250 contacts give messages at 100 and 200, and the
    // remaining 50 appear just in the closing total.
    EXPECT_EQ(status.texts, QStringList({"Exporting contact #100", "Exporting contact #200",
                                         "Exported 250 contacts to " + path}));
    // The line end in front is part of the search text, so QSO: is counted at the start of a line
    // only. The header before the first contact makes that one count too.
    EXPECT_EQ(ReadFile(path).count("\r\nQSO: "), 250);
}

TEST_F(CabrilloFileTest, TypedInContactsKeepTheirFrequencyOutsideTheListedContests) {
    EXPECT_TRUE(CabrilloFile::IsNonInterfacedRadioChecked(QStringLiteral("CQWWCW")));
    EXPECT_TRUE(CabrilloFile::IsNonInterfacedRadioChecked(QStringLiteral("SSSSB")));
    EXPECT_FALSE(CabrilloFile::IsNonInterfacedRadioChecked(QStringLiteral("GACW")));
    UseBuiltIn(QStringLiteral("GACW"));
    // The 0 marks the contact as typed in. GACW is not on the list, so the file shows its own
    // frequency, with 21012.3 written as 21012.
    AddRow({"2026-11-28 00:12:00", "PY1AA", 21012.3, 11, 3, 0, "", ""});
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR order by TS"));
    const QString path = DataFile(QStringLiteral("gacw.log"));
    ASSERT_TRUE(CabrilloFile::ExportCabrilloToFile(rs, path));
    EXPECT_TRUE(ReadFile(path).contains("\r\nQSO: 21012 CW 2026-11-28 0012 DL1ABC "));
}

// ---------------------------------------------------------------- header

TEST_F(CabrilloFileTest, Version2HeaderWithSecondStreetLine) {
    UseBuiltIn(QStringLiteral("GACW"));
    station->SetStreet2(QStringLiteral("Hinterhaus"));
    // The blanks around the section are trimmed, as the ARRL-SECTION line below shows.
    station->SetARRLSection(QStringLiteral(" DX "));
    // With an empty soapbox the header has no line for it; the expected text goes from OPERATORS
    // straight to NAME.
    log->SetSoapbox(QString());
    // In the 2.0 form the category is one line in the order operator, band, power, mode. A filled
    // second street adds an ADDRESS line of its own. The claimed score is 0 because no contact was
    // exported.
    EXPECT_EQ(CabrilloFile::CabrilloString(*station),
              "START-OF-LOG: 2.0\r\n"
              "ARRL-SECTION: DX\r\n"
              "CALLSIGN: DL1ABC\r\n"
              "CLUB: Rhein Contest Group\r\n"
              "CONTEST: GACW\r\n"
              "CATEGORY: SINGLE-OP ALL HIGH CW\r\n"
              "CLAIMED-SCORE: 0\r\n"
              "OPERATORS: DL1ABC\r\n"
              "NAME: Hans Muster\r\n"
              "ADDRESS: Hauptstr. 1\r\n"
              "ADDRESS: Hinterhaus\r\n"
              "ADDRESS: Bonn, NRW 53111\r\n"
              "ADDRESS: Germany\r\n"
              "CREATED-BY: " +
                  CommonWithVemb::VersionString());
    EXPECT_EQ(CabrilloFile::CabrilloEndString(), "END-OF-LOG:");
}

TEST_F(CabrilloFileTest, SectionLineOfTheOwnStation) {
    UseBuiltIn(QStringLiteral("CQWWCW"));
    station->SetARRLSection(QStringLiteral("  CT "));
    // A 3.0 header names the section in a LOCATION line where the 2.0 header has ARRL-SECTION. The
    // value is trimmed in the same way.
    EXPECT_TRUE(CabrilloFile::CabrilloString(*station).contains("\r\nLOCATION: CT\r\n"));

    // in the United States without a section: told to enter it, and no LOCATION line
    station->SetARRLSection(QString());
    station->SetMyCall(QStringLiteral("W1XYZ"));
    // The country has to be worked out again after the new call, or the station would still count
    // as German and the section would not be asked for.
    station->InitCountry();
    const QString header = CabrilloFile::CabrilloString(*station);
    EXPECT_FALSE(header.contains("LOCATION"));
    // The header is still built after the error box, only without LOCATION, so CALLSIGN directly
    // follows the first line.
    EXPECT_TRUE(header.startsWith("START-OF-LOG: 3.0\r\nCALLSIGN: W1XYZ\r\n"));
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Enter your ARRL Section in the Station dialog and re-run"});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
}

TEST_F(CabrilloFileTest, QsoPartyContestAndEmailLines) {
    UseRules(QStringLiteral("QSOPARTY"), 1);
    contest->SetCabrilloName(QStringLiteral("QSO-PARTY"));
    // The copy goes to the current folder, as the target has no path. QFile::copy does not replace
    // a file that is already there.
    QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Default Settings.txt", "Default Settings.txt");
    // Set before the address is saved, so that the setting goes to a file in the test's data
    // folder and not to a user's own settings.
    gIniFilePath = DataFile(QStringLiteral("Tovo Logger.ini"));
    TovoLoggerCommon::LoadDefaultSettings();
    CommonWithVemb::SaveSetting(QStringLiteral("emailAddress"), QStringLiteral("hans@example.org"));
    const struct {
        const char* subtype;
        const char* contestLine;
        bool email;
    } cases[] = {{"NY", "CONTEST: NY-QSO-PARTY", true}, {"FL", "CONTEST: FCG-FQP", false},
                 {"OH", "CONTEST: OH-QSO-PARTY", false}};
    for (const auto& k : cases) {
        log->SetSubType(QString::fromLatin1(k.subtype));
        const QString header = CabrilloFile::CabrilloString(*station);
        EXPECT_TRUE(header.contains(QLatin1String("\r\n") + k.contestLine + "\r\n")) << k.subtype;
        EXPECT_EQ(header.contains("\r\nEMAIL: hans@example.org\r\n"), k.email) << k.subtype;
    }
}

// ---------------------------------------------------------------- the menu's checks

TEST_F(CabrilloFileTest, ContestWithoutCabrilloIsRefused) {
    UseRules(QStringLiteral("TEST"), 0);
    // No answers are queued: the refusal comes before the exchange reminder and the category
    // question, so it is the only box.
    CabrilloFile::GenerateCabrilloFile(DataFile(QStringLiteral("x.log")));
    EXPECT_EQ(MsgBoxRecorder::Texts(),
              QStringList{"Cabrillo not supported for this contest.\r\n\r\nPlease use:  Export to File (Generic)..."});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Cabrillo Export Error");
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("x.log"))));
}

TEST_F(CabrilloFileTest, SentExchangeMustBeSet) {
    const struct {
        const char* contest;
        const char* exchange;
        bool accepted;
    } cases[] = {{"TEST", "", false}, {"TEST", "   ", false}, {"TEST", "?", false},
                 {"DX", "?", true},   {"TEST", " 14 ", true}};
    for (const auto& k : cases) {
        // A refused case leaves the two queued answers unused; without clearing, they would answer
        // the boxes of the next case.
        MsgBoxRecorder::Clear();
        UseRules(QString::fromLatin1(k.contest), 1);
        log->SetSentExchange(QString::fromLatin1(k.exchange));
        AnswerTheChecks();
        EXPECT_EQ(CabrilloFile::ConfirmCabrilloExport(), k.accepted) << k.contest << " '" << k.exchange << "'";
        if (!k.accepted) {
            // An empty one is also told what goes there.
            ASSERT_EQ(MsgBoxRecorder::Texts().size(), 1);
            // Only the beginning is compared, because the message for an empty exchange goes on
            // with advice. The value is shown trimmed, so three blanks appear as ''.
            EXPECT_TRUE(MsgBoxRecorder::Texts()[0].startsWith("Invalid Sent Exchange value: '" +
                                                              QString::fromLatin1(k.exchange).trimmed() +
                                                              "'.  Use File, Open Log in Database to correct."))
                << MsgBoxRecorder::Texts()[0].toStdString();
            EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Export Cabrillo Exchange Validation");
        }
    }
    // A side that sends a report only is proposed nothing and keeps the empty exchange.
    MsgBoxRecorder::Clear();
    // The rules proposed 001 up to here, which made an empty exchange an error. With nothing
    // proposed, the same empty exchange is accepted.
    UseRules(QStringLiteral("TEST"), 1)->proposal.clear();
    log->SetSentExchange(QString());
    AnswerTheChecks();
    EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport());
}

TEST_F(CabrilloFileTest, SweepstakesPrecedenceAgainstTheCategories) {
    UseRules(QStringLiteral("SSCW"), 2);
    // The first letter of the exchange is held against the log's categories. In the rows that
    // pass, A goes with low power, B with high, Q with QRP, U with assisted, M with multi-operator
    // and S with a school station.
    const struct {
        const char* exchange;
        const char* op;
        const char* power;
        const char* assisted;
        const char* stationCat;
        const char* reason;  // "" when no question is asked
    } cases[] = {
        {"A 68 NM", "SINGLE-OP", "LOW", "NON-ASSISTED", "FIXED", ""},
        {"B 68 NM", "SINGLE-OP", "HIGH", "NON-ASSISTED", "FIXED", ""},
        {"Q 68 NM", "SINGLE-OP", "QRP", "NON-ASSISTED", "FIXED", ""},
        {"U 68 NM", "SINGLE-OP", "HIGH", "ASSISTED", "FIXED", ""},
        {"M 68 NM", "MULTI-OP", "HIGH", "ASSISTED", "FIXED", ""},
        {"S 68 NM", "SINGLE-OP", "HIGH", "NON-ASSISTED", "SCHOOL", ""},
        {"A 68 WMA", "SINGLE-OP", "HIGH", "NON-ASSISTED", "FIXED",
         " is inconsistent with Operator Category, Power Category, or Assisted Category."},
        {"Q 68 NM", "SINGLE-OP", "QRP", "ASSISTED", "FIXED",
         " is inconsistent with Operator Category, Power Category, or Assisted Category."},
        {"U 68 NM", "MULTI-OP", "HIGH", "ASSISTED", "FIXED", " is inconsistent with Assisted Category."},
        {"M 68 NM", "SINGLE-OP", "HIGH", "NON-ASSISTED", "FIXED", " is inconsistent with Operator Category."},
        {"S 68 NM", "SINGLE-OP", "HIGH", "NON-ASSISTED", "FIXED", " is inconsistent with Station Category."},
        {"A 68 NM", "CHECKLOG", "HIGH", "NON-ASSISTED", "FIXED", ""},
    };
    for (const auto& k : cases) {
        const QString exchange = QString::fromLatin1(k.exchange);
        log->SetSentExchange(exchange);
        log->SetOperatorCategory(QString::fromLatin1(k.op));
        log->SetPowerCategory(QString::fromLatin1(k.power));
        log->SetAssistedCategory(QString::fromLatin1(k.assisted));
        log->SetStationCategory(QString::fromLatin1(k.stationCat));
        // An empty reason begins with its terminating zero, so this is true only for rows that
        // expect a question.
        const bool asked = *k.reason != 0;
        // Each row is run with both answers. Where no question is asked, the answer is not queued
        // and both runs have to give the same result.
        for (int answer : {vbYes, vbNo}) {
            MsgBoxRecorder::Clear();
            // Queued ahead of the answers to the two checks, because the precedence question is
            // the first box shown.
            if (asked) MsgBoxRecorder::QueueAnswer(answer);
            AnswerTheChecks();
            const bool goesOn = CabrilloFile::ConfirmCabrilloExport();
            EXPECT_EQ(goesOn, !asked || answer == vbYes) << k.exchange << " " << k.op;
            if (asked) {
                const auto& box = MsgBoxRecorder::Boxes()[0];
                EXPECT_EQ(box.text, "Sent Exchange Precedence " + exchange.left(1) + k.reason +
                                        " Use File, Open Log in Database to correct. Do you want to continue to "
                                        "generate Cabrillo ?");
                EXPECT_EQ(box.style, vbYesNo + vbExclamation);
                // Yes leads on to the exchange reminder and the category question, 3 boxes in all;
                // No stops after the first.
                EXPECT_EQ(MsgBoxRecorder::Boxes().size(), answer == vbYes ? 3u : 1u);
            } else {
                EXPECT_EQ(Titles(), QStringList({"Check your sent exchange!", "Check your catgeory !"})) << k.exchange;
            }
        }
    }
}

TEST_F(CabrilloFileTest, SweepstakesExchangeForm) {
    UseRules(QStringLiteral("SSSSB"), 2);
    // A check log is not asked about its precedence, as the last row of the test above shows. So
    // only the form of the exchange decides here; otherwise 'A 05 WMA' with high power would raise
    // that question too.
    log->SetOperatorCategory(QStringLiteral("CHECKLOG"));
    const struct {
        const char* exchange;
        // Accepted are a capital precedence letter, two digits and a section. 'WMA1' passes with
        // four characters, while 'N' is too short, 'NMXYZ' too long and '12' has no letters. 'B 6
        // NM' lacks a digit, X is no precedence, and a lower-case b is refused.
        bool valid;
    } cases[] = {{"B 68 NM", true},  {"A 05 WMA", true},  {"A 05 WMA1", true},  {"B NM 68", false},
                 {"B 68 N", false},  {"X 68 NM", false},  {"B 6 NM", false},    {"B 68 NMXYZ", false},
                 {"B 68 12", false}, {"b 68 NM", false}};
    for (const auto& k : cases) {
        MsgBoxRecorder::Clear();
        log->SetSentExchange(QString::fromLatin1(k.exchange));
        AnswerTheChecks();
        EXPECT_EQ(CabrilloFile::ConfirmCabrilloExport(), k.valid) << k.exchange;
        if (!k.valid) {
            EXPECT_EQ(MsgBoxRecorder::Texts(),
                      QStringList{"Invalid Sent Exchange value: '" + QString::fromLatin1(k.exchange) +
                                  "'.  Use File, Open Log in Database to correct. Format must be 'B 68 NM'"})
                << k.exchange;
        }
    }
}

// The export refuses a sent exchange that still holds the new log's placeholder, saying what
// to put there; a department 59 is no report.
TEST_F(CabrilloFileTest, APlaceholderNeverGoesOutADepartmentIsNoReport) {
    auto rules = UseRules(QStringLiteral("TEST"), 1);
    rules->proposal = QStringLiteral("Your Oblast");
    log->SetSentExchange(QStringLiteral("Your Oblast"));
    // No answers are queued: an exchange equal to the contest's proposal is refused in the first
    // box, before the reminder.
    EXPECT_FALSE(CabrilloFile::ConfirmCabrilloExport());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains(QLatin1String("put your own oblast")))
        << MsgBoxRecorder::Boxes()[0].text.toStdString();

    // With this proposal the exchange is a department number, so 59 and 5 are ordinary values and
    // no box may take them for a signal report.
    rules->proposal = QStringLiteral("Department");
    for (const char* sent : {"59", "5"}) {
        MsgBoxRecorder::Clear();
        log->SetSentExchange(QString::fromLatin1(sent));
        AnswerTheChecks();
        EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport()) << sent;
        for (const auto& box : MsgBoxRecorder::Boxes()) EXPECT_FALSE(box.text.contains(QLatin1String("contains 59"))) << sent;
    }
    // A report ahead of the exchange is still pointed out.
    MsgBoxRecorder::Clear();
    log->SetSentExchange(QStringLiteral("599 59"));
    // One more OK than usual, because the hint about the report comes ahead of the two checks.
    MsgBoxRecorder::QueueAnswer(vbOK);
    AnswerTheChecks();
    EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport());
    ASSERT_FALSE(MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.contains(QLatin1String("contains 59 or 5N")));
}

TEST_F(CabrilloFileTest, ReportInTheSentExchangeAndRoverReminders) {
    UseRules(QStringLiteral("TEST"), 1);
    log->SetSentExchange(QStringLiteral("5NN 14"));
    MsgBoxRecorder::QueueAnswer(vbOK);
    AnswerTheChecks();
    EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport());
    // The hint about the report, the exchange reminder and the category question. The hint does
    // not stop the export, it only informs.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 3u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "Your sent exchange: '5NN 14' contains 59 or 5N.\r\n\r\nIf this is the RST, use File, Open Log in "
              "Database and remove the RST from the 'Sent Exchange' box.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbInformation);
    // The closing advice shared by the three forms of the reminder: for a plain exchange, for a
    // rover and for a county line.
    const QString advice =
        "\r\n\r\nRST will be added if needed for this contest.  Place a 001 in the correct position if serial number "
        "is required for this contest (EXCEPT ARRL SS!).  If the sent exchange is not correct, use File, Open Log in "
        "Database and correct it!";
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text,
              "Your Cabrillo log will be generated using the following SENT EXCHANGE:\r\n\r\n5NN 14" + advice);

    log->SetSentExchange(QStringLiteral("FN42"));
    // A rover's reminder refers to the Rover Location field and does not quote the exchange FN42.
    // That exchange contains neither 59 nor 5N, so the reminder is box 0 here.
    log->SetStationCategory(QStringLiteral("ROVER"));
    MsgBoxRecorder::Clear();
    AnswerTheChecks();
    EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport());
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "Your Cabrillo log will be generated using the Rover Location field from your log. " + advice);

    // The station is still a rover, but a county line takes precedence: the reminder changes to
    // the county-line text and quotes the sent exchange again.
    gCountyLine = QStringLiteral("MIDD,ESSE");
    MsgBoxRecorder::Clear();
    AnswerTheChecks();
    EXPECT_TRUE(CabrilloFile::ConfirmCabrilloExport());
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "Your Cabrillo log will be generated as a county line log using the following SENT EXCHANGE:\r\n\r\nFN42" +
                  advice);
}

TEST_F(CabrilloFileTest, CategoryQuestionAndRefusal) {
    // a contest without a stored version is asked in the old form
    UseRules(QStringLiteral("TEST"), 1);
    // OK for the reminder, then No to the category question. The third box only tells where to
    // correct the category and has no answer queued.
    MsgBoxRecorder::QueueAnswer(vbOK);
    MsgBoxRecorder::QueueAnswer(vbNo);
    EXPECT_FALSE(CabrilloFile::ConfirmCabrilloExport());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 3u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text,
              "Your category is SINGLE-OP ALL Band CW Mode HIGH Power \r\n\r\nAre you sure this a valid category for "
              "this contest and this is the category you intended to enter ?");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].style, vbYesNo + vbQuestion);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[2].text, "Correct the category using File->Open Log in Database");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[2].title, "Correct your category");

    // refused: no file is written
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueAnswer(vbOK);
    MsgBoxRecorder::QueueAnswer(vbNo);
    // A contact is added so that the log is not empty; otherwise the absent file could also come
    // from the export finding nothing to write.
    AddRow({"2026-11-28 00:01:00", "K1XX", 14025, 5, 3, 1, "", ""});
    CabrilloFile::GenerateCabrilloFile(DataFile(QStringLiteral("refused.log")));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("refused.log"))));
}

TEST_F(CabrilloFileTest, SpecialInstructionsFollowTheExport) {
    auto rules = UseRules(QStringLiteral("TEST"), 1);
    // The default is an empty text; once it is filled, the export ends with a box showing it.
    rules->special = QStringLiteral("Send the log within five days.");
    AddRow({"2026-11-28 00:01:00", "K1XX", 14025, 5, 3, 1, "", ""});
    AnswerTheChecks();
    MsgBoxRecorder::QueueAnswer(vbCancel);
    CabrilloFile::GenerateCabrilloFile(DataFile(QStringLiteral("note.log")));
    EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("note.log"))));
    // The note is the last box and comes after the edit offer, even when that offer was answered
    // with Cancel.
    EXPECT_EQ(Titles().last(), "Special Note");
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Send the log within five days.");
}

}  // namespace
