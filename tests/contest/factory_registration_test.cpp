// Opening a log database registers every built-in contest and runs the section-list loaders.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <stdexcept>

#include "contests/contest_factory.h"
#include "core/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "tests/support/dx_contest_rows.h"
#include "tests/support/program_state_fixture.h"

namespace {

using SetupContests::SectionLoadResult;

// Gives each test a database name in the data folder and the contest hooks in place. The names,
// handles, loaders and hooks are globals of SetupContests and DBInterface, shared by all tests of
// one process, so SetUp puts them in a known state and TearDown puts them back. No database is
// open when a test body starts; the body opens it with Database_Initialize, directly or through
// NewDatabaseRows.
class RegistrationTest : public TestSupport::ProgramStateTest {
protected:
    // The base SetUp runs first because the paths below come from its DataFile. The hooks must be
    // in place before a test opens the database, since the contests are registered during that
    // opening.
    void SetUp() override {
        ProgramStateTest::SetUp();
        SetupContests::InstallHooks();
        // Drops what an earlier test in the same process may have left open or remembered, before
        // the new name is set.
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        DBInterface::gDatabaseName = DataFile("ham.db");
        gIniFilePath = DataFile("Tovo Logger.ini");
        // The settings name the same file, ham.db, as gDatabaseName above. Each line holds a
        // section, a key and a value separated by commas and ends in CR LF.
        WriteDataFile("Default Settings.txt", "Configurer, Database Name, ./ham.db\r\n"
                                              "Network, IsBroadcastContact, False\r\n"
                                              "General, Version, 140\r\n");
    }
    // A new database made by the program, read with sqlite3: the lines the query prints.
    QStringList NewDatabaseRows(const QString& sql) {
        // Creates the file and fills it: registration happens within this call, so the caller
        // needs no further step before querying.
        DBInterface::Database_Initialize();
        // EXPECT is used in this helper because the ASSERT macros of GoogleTest return without a
        // value and so compile only in void functions. After a failure the helper therefore
        // carries on and the caller's comparison fails as well.
        EXPECT_TRUE(DBInterface::gLogDatabase);
        // The program lets go of the file before another process opens it, so the tool reads what
        // was really stored and meets no handle of this process.
        DBInterface::CloseLogDatabaseHandles();
        const QString tool = QStandardPaths::findExecutable("sqlite3");
        EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 tool is missing (scripts/install-deps installs it)";
        QProcess p;
        p.start(tool, {DataFile("ham.db"), sql});
        // Waits at most 10000 ms, so a hanging tool fails the test instead of blocking the run.
        EXPECT_TRUE(p.waitForFinished(10000));
        // In its default list mode sqlite3 prints one row per line with the columns joined by a
        // vertical bar, which is the form of the expected strings in the tests. The output ends in
        // a newline; SkipEmptyParts drops the empty piece that the split leaves after it.
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // Undoes the globals first and calls the base class last, the reverse of SetUp, so the
    // database is closed before the base class ends its own part.
    void TearDown() override {
        // Tests may replace or clear loaders in the shared list; without this the next test would
        // run with those replacements.
        SetupContests::RestoreSectionLoaders();
        // A test may have stored a lambda that captures its local variables by reference. Those
        // variables are gone once the test body ends, so the callback must not survive into a
        // later test.
        SetupContests::gUserDefinedContests = {};
        SetupContests::RemoveHooks();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        ProgramStateTest::TearDown();
    }

    // Reads one contest through the program's own open database, unlike NewDatabaseRows, which
    // closes it and asks the outside tool. The database must be open when this is called. The name
    // is bound as a parameter, so it needs no quoting.
    QStringList ContestRow(const QString& name) {
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            "select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
            "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name = ?",
            DBInterface::RecordsetKind::Snapshot, {name});
        QStringList values;
        // An unknown name gives an empty list. Compared with an eleven-column expected row it
        // fails the test, so a missing contest can't pass unnoticed.
        if (rs.Eof()) return values;
        // The limit of 11 matches the number of columns in the select above; both must change
        // together. Numbers are turned into text, which is why the expected rows hold strings such
        // as "32000".
        for (int i = 0; i < 11; ++i) values << rs.Field(i).toString();
        return values;
    }
    // Takes a query with a single number as its result, such as a count; the log database must be
    // open.
    int Count(const QString& sql) { return DBInterface::gLogDatabase->Scalar(sql).toInt(); }
};

// Follows one opening of a new database through its visible effects: the general logging rows, the
// callback for user-defined contests, the report of the section-list steps, and finally the stored
// names as the outside tool sees them. The order matters, because the rows are read through the
// open handle before it is closed for the tool.
TEST_F(RegistrationTest, OpeningANewDatabaseListsTheGeneralLoggingContests) {
    bool userDefinedRegistered = false;
    // Must be set before the database is opened, as the callback is run during registration. The
    // flag is the only trace it leaves.
    SetupContests::gUserDefinedContests.registerAll = [&] { userDefinedRegistered = true; };
    DBInterface::Database_Initialize();
    ASSERT_TRUE(DBInterface::gLogDatabase);

    // Each row lists the columns in the order ContestRow selects them. All ten share DupeType 3,
    // Period 32000, one point and version 2.0; they differ in names, mode and first multiplier.
    // The key need not match the Cabrillo name: DXSATELLIT is stored with DXSATELLITE.
    const QStringList rows[] = {
        {"DX", "General Logging", "DX", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1", "2.0"},
        {"DXSERIAL", "General Serial", "DXSerial", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1", "2.0"},
        {"DXPEDITION", "DXPedition", "DXPEDITION", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1", "2.0"},
        {"DXSATELLIT", "DXSatellite", "DXSATELLITE", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1", "2.0"},
        {"VHFDX", "General VHF logging", "VHFDX", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1", "2.0"},
        {"VHFSERIAL", "VHF Serial logging", "VHFSerial", "Both", "3", "CountryPrefix", "N/A", "N/A", "32000", "1",
         "2.0"},
        {"RSGBAFS-C", "RSGB AFS CW", "RSGB-AFS-CW", "CW", "3", "N/A", "N/A", "N/A", "32000", "1", "2.0"},
        {"RSGBAFS-S", "RSGB AFS SSB", "RSGB-AFS-SSB", "SSB", "3", "N/A", "N/A", "N/A", "32000", "1", "2.0"},
        {"RSGBCLUB", "RSGB CLUB CALLS", "RSGB-CLUB-CALLS", "SSB", "3", "N/A", "N/A", "N/A", "32000", "1", "2.0"},
        {"MINITESTCW", "Mini Test CW", "Mini-Test-CW", "CW", "3", "Sect", "N/A", "N/A", "32000", "1", "2.0"},
    };
    // The first column is the key, so each expected row supplies its own lookup name.
    for (const QStringList& row : rows) EXPECT_EQ(ContestRow(row.first()), row);
    EXPECT_TRUE(userDefinedRegistered);

    // The section-list steps ran, in order. The data folder has no section file: each file's
    // step failed with the missing-file message, the fixed rows and upgrades were made.
    const auto& report = SetupContests::LastSectionLoadReport();
    // The report has one entry per step, indexed 0 to 59. ASSERT stops the test on a different
    // size, because the fixed index 24 below and the loop depend on it. A step added or moved
    // changes these numbers.
    ASSERT_EQ(report.size(), 60);
    EXPECT_EQ(report.first().name, "LoadARISecFile");
    // A step in the middle is named as well, so a change of order between the first and the last
    // step can be noticed.
    EXPECT_EQ(report.at(24).name, "AddGridAndOperatorColumns");
    EXPECT_EQ(report.last().name, "Load0151SecFile");
    // The report and the list of loaders run in parallel: entry i of one describes step i of the
    // other. The loader tells whether the step needs a file, the report tells how it ended.
    for (int i = 0; i < report.size(); ++i) {
        const auto& step = report.at(i);
        // Adds the step's name to any failure in this pass; without it a failed check would not
        // say which of the 60 steps it concerns.
        SCOPED_TRACE(step.name.toStdString());
        const QString file = SetupContests::SectionLoaders().at(i).file;
        // A step without a file works on the database alone, so it succeeds even though the data
        // folder holds no section files.
        if (file.isEmpty()) {
            EXPECT_EQ(step.result, SectionLoadResult::Loaded);
        } else {
            EXPECT_EQ(step.result, SectionLoadResult::Failed);
            // Only the start and the end of the message are compared, which leaves the folder
            // between them free to differ from run to run.
            EXPECT_TRUE(step.error.startsWith("Missing file in program directory: ")) << step.error.toStdString();
            EXPECT_TRUE(step.error.endsWith(file)) << step.error.toStdString();
        }
    }

    // What the operator finds in the file with the database's own tool.
    DBInterface::CloseLogDatabaseHandles();
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(tool.isEmpty());
    QProcess p;
    // The pattern matches DX anywhere in the name, so ARIDX and VHFDX appear beside DX and
    // DXSERIAL. Sorting in the query makes the output order fixed.
    p.start(tool, {DataFile("ham.db"), "select Name, CabrilloVersion from Contest where Name like '%DX%' order by Name"});
    ASSERT_TRUE(p.waitForFinished(10000));
    // The whole list is compared, not just the general logging rows. A new contest with DX in its
    // name must therefore be added here, at its sorted place and with its Cabrillo version.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"ARIDX|2.0", "ARRLDXCW|3.0", "ARRLDXSSB|3.0", "CISDXCW|2.0", "CISDXQPSK|2.0", "CISDXRTTY|2.0", "CISDXSSB|2.0",
                           "CQMMDX|3.0", "CVADXCW|3.0", "CVADXSSB|3.0", "DLDXRTTY|2.0", "DX|2.0", "DXPEDITION|2.0",
                           "DXSATELLIT|2.0", "DXSERIAL|2.0", "EPCRUDX|2.0", "EPCWWDX|2.0", "EUPSKDX|3.0", "HADX|2.0",
                           "JIDXCW|2.0", "JIDXSSB|2.0", "JTDX|2.0", "JTDXRTTY|2.0", "LZDX|2.0", "NAURYZDX|3.0", "OKDXRTTY|2.0",
                           "OKOMDX|2.0", "RUSDXPSK|3.0", "RUSDXRTTY|3.0", "RUSSIANDX|3.0", "SPDX|2.0", "SPDXRTTY|2.0",
                           "TRCDX|2.0", "UKDXCW|2.0", "UKDXRTTY|2.0", "UKDXSSB|2.0", "UKRAINDX|2.0", "UNDX|2.0", "VHFDX|2.0",
                           "YOHFDX|2.0", "YUDX|2.0"}));
}

// This and the similar tests below pass their query to NewDatabaseRows and compare the complete
// output. A missing row, a changed column or another order fails the test. 9ACW comes first
// because SQLite compares text by byte value by default, and digits come before letters. The
// comparison is case-sensitive, so WWIH must keep BOTH where HBC has Both.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheContinentAndBandTableContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('CQSASSB', 'HBC', 'CQMMDX', 'OCEANIACW', 'OCEANIASSB', '9ACW', 'WWIH') order by Name"),
              (QStringList{
                  "9ACW|9A CW|9A-CW|CW|2|CountryPrefix|N/A|N/A|1|2|2.0",
                  "CQMMDX|CQ MM DX|CQMMDX|CW|2|WPXPrefix|CountryPrefix|N/A|2|2|3.0",
                  "CQSASSB|CQ SA SSB|CQSA-SSB|SSB|2|CountryPrefix|Continent|N/A|2|2|3.0",
                  "HBC|HBC|HBC|Both|3|Sect|N/A|N/A|2|1|3.0",
                  "OCEANIACW|Oceania DX  CW|Oceania-DX-CW|CW|2|WPXPrefix|N/A|N/A|2|2|2.0",
                  "OCEANIASSB|Oceania DX SSB|Oceania-DX-SSB|SSB|2|WPXPrefix|N/A|N/A|2|2|2.0",
                  "WWIH|WW Iron Ham|WW-IH|BOTH|3|CountryPrefix|ZN|N/A|1|3|2.0",
              }));
}

// The three LOTW rows agree in all but their names and mode, with StateProvince and CountryPrefix
// as multipliers. The two CQ160 rows have the same multipliers but DupeType 1 where LOTW has 2, so
// one can't be copied from the other.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheStateAndProvinceExchangeContests) {
    // ARRL10M is no class registered at start: its row comes with the new database.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('CQ160CW', 'CQ160SSB', 'ARRL10M', 'ARRL160', 'ARRLRTTY', 'TARARTTY', 'RAC', 'LOTWCW', 'LOTWSSB', "
                   "'LOTWRTTY') order by Name"),
              (QStringList{
                  "ARRL10M|ARRL 10M Contest|ARRL-10|Both|3|CountryPrefix|N/A|N/A|2|1|3.0",
                  "ARRL160|ARRL 160M Contest|ARRL-160|CW|2|Sect|N/A|N/A|2|2|3.0",
                  "ARRLRTTY|ARRL RTTY Roundup|ARRL-RTTY|RTTY|2|Sect|CountryPrefix|N/A|1|1|3.0",
                  "CQ160CW|CQ 160M CW Contest|CQ-160-CW|CW|1|StateProvince|CountryPrefix|N/A|2|1|3.0",
                  "CQ160SSB|CQ 160M SSB Contest|CQ-160-SSB|SSB|1|StateProvince|CountryPrefix|N/A|2|1|3.0",
                  "LOTWCW|LOTW CW Contest|LOTW-CW|CW|2|StateProvince|CountryPrefix|N/A|2|1|2.0",
                  "LOTWRTTY|LOTW RTTY Contest|LOTW-RTTY|RTTY|2|StateProvince|CountryPrefix|N/A|2|1|2.0",
                  "LOTWSSB|LOTW SSB Contest|LOTW-SSB|SSB|2|StateProvince|CountryPrefix|N/A|2|1|2.0",
                  "RAC|RAC|RAC|Both|3|Sect|N/A|N/A|2|1|2.0",
                  "TARARTTY|TARA RTTY Melee|TARARTTY|RTTY|2|CountryPrefix|N/A|N/A|1|1|2.0",
              }));
}

// Names and mode need not agree: RUSDXPSK is stored with mode RTTY, while EPCRUDX has PSK.
// RUSDXPSK also has DupeType 3 where RUSDXRTTY has 2. RUSSIANDX goes by RDXC in its Cabrillo
// column, so its key can't be used in its place.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRussianOblastContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('RUSSIANDX', 'RUSDXRTTY', 'RUSDXPSK', 'KPC', 'CQM', 'RDAC', 'DRUZHBA', 'VESKCUP', 'EPCRUDX') "
                   "order by Name"),
              (QStringList{
                  "CQM|CQ M|CQ-M|BOTH|3|CountryPrefix|N/A|N/A|1|1|3.0",
                  "DRUZHBA|DRUZHBA|DRUZHBA|SSB|2|CountryPrefix|Sect|N/A|1|1|3.0",
                  "EPCRUDX|EPC RU DX|EPC-RU-DX|PSK|2|CountryPrefix|GridSquare|Sect|1|1|2.0",
                  "KPC|KULIKOVO POLYE|KPC|CW|2|Sect|N/A|N/A|1|1|3.0",
                  "RDAC|RDAC|RDAC|Both|3|CountryPrefix|Sect|N/A|1|1|2.0",
                  "RUSDXPSK|RUS DX PSK|RUS-DX-PSK|RTTY|3|CountryPrefix|Sect|N/A|1|1|3.0",
                  "RUSDXRTTY|RUS DX RTTY|RUS-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|3.0",
                  "RUSSIANDX|RUSSIAN DX|RDXC|Both|3|CountryPrefix|Sect|N/A|1|1|3.0",
                  "VESKCUP|Vesk Cup|ALRS-VESK-CUP|Both|3|CountryPrefix|Sect|N/A|1|1|3.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheRttyCallAreaAndScandinavianContests) {
    // The registered name SartgNYRTY is stored upper-cased; its display name keeps its case.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('SARTGNYRTY', 'SARTGRTTY', 'EARTTY', 'EAPSK', 'JARTSWWRTY', 'ANATOLRTTY', 'DLDXRTTY', 'SACCW', "
                   "'SACSSB') order by Name"),
              (QStringList{
                  "ANATOLRTTY|Anatolian RTTY Contest|ANATOL-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0",
                  "DLDXRTTY|DL-DX RTTY|DL-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0",
                  "EAPSK|EA PSK|EA-PSK|RTTY|2|CountryPrefix|Sect|MiscText|1|1|2.0",
                  "EARTTY|EA RTTY|EA-RTTY|RTTY|2|CountryPrefix|Sect|MiscText|1|1|2.0",
                  "JARTSWWRTY|JARTS WW RTTY Contest|JARTS-WW-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0",
                  "SACCW|SAC CW|SAC-CW|CW|2|CountryPrefix|N/A|N/A|2|3|2.0",
                  "SACSSB|SAC SSB|SAC-SSB|SSB|2|CountryPrefix|N/A|N/A|2|3|2.0",
                  "SARTGNYRTY|SartgNYRTY|SARTG-NY-RTTY|RTTY|2|CountryPrefix|WPXPrefix|N/A|1|1|3.0",
                  "SARTGRTTY|SARTG RTTY Contest|SARTG-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0",
              }));
}

// File > New lists the Contest rows: every contest the program has rules for is there from the
// first start, also those whose rules write their rows only when the contest is loaded.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheCisRegionContests) {
    // UKRAINDIGI and UKRAINRTTY agree in every column but the key, and RRTC and RRTCT share the
    // Cabrillo name RRTC. Only the key tells such rows apart, so a lookup by display or Cabrillo
    // name would be ambiguous. NALVOCUP has GC as its Cabrillo name.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('CISDXCW', 'CISDXSSB', 'CISDXRTTY', 'CISDXQPSK', 'UKRAINDX', 'UKRAINDIGI', 'UKRAINRTTY', 'RRTC', "
                   "'RRTCT', 'UNDX', 'NALVOCUP', 'NAURYZDX') order by Name"),
              (QStringList{
                  "CISDXCW|CIS DX CW|CISDX-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "CISDXQPSK|CIS QPSK63 DX|CIS-QPSK63-DX|RTTY|2|SECT|N/A|N/A|1|1|2.0",
                  "CISDXRTTY|CIS DX RTTY|CISDX-RTTY|RTTY|2|SECT|N/A|N/A|1|1|2.0",
                  "CISDXSSB|CIS DX SSB|CISDX-SSB|SSB|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "NALVOCUP|Nalvo Cup|GC|CW|2|Zone|N/A|N/A|2|1|3.0",
                  "NAURYZDX|NAURYZDX|NAURYZDX|Both|3|Sect|HQ|N/A|2|1|3.0",
                  "RRTC|RRTC|RRTC|Both|3|Sect|N/A|N/A|2|1|3.0",
                  "RRTCT|RRTCT|RRTC|Both|3|CountryPrefix|N/A|N/A|2|1|3.0",
                  "UKRAINDIGI|UKRAINIAN DIGI|UKRAINIAN-DIGI|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UKRAINDX|UKRAINIAN DX|UKRAINIAN-DX|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UKRAINRTTY|UKRAINIAN DIGI|UKRAINIAN-DIGI|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UNDX|UN DX|UN DX Contest|Both|3|CountryPrefix|Sect|N/A|1|1|2.0",
              }));
}

// Compares the factory's own key list with the table, so a newly built rules class is covered
// without naming it here. The tests with fixed rows check the contents; this one checks that the
// row is present.
TEST_F(RegistrationTest, ANewDatabaseOffersEveryContestThatHasRules) {
    DBInterface::Database_Initialize();
    ASSERT_TRUE(DBInterface::gLogDatabase);
    QStringList missing;
    // Counts the keys that were really checked, for the lower bound after the loop.
    int built = 0;
    for (const SetupContests::FactoryKey& k : SetupContests::FactoryKeys()) {
        // A key may be listed while its class is not built; such a key is passed over and does not
        // count as missing.
        if (!SetupContests::IsClassBuilt(QString::fromLatin1(k.className))) continue;
        ++built;
        // The count must be exactly one, so a key stored twice is reported in the same list as a
        // key that is absent.
        if (DBInterface::gLogDatabase->Scalar("select count(*) from Contest where Name = ?", {QString::fromLatin1(k.key)})
                .toInt() != 1)
            missing << QString::fromLatin1(k.key);
    }
    // Guards the loop itself: if nearly all keys were skipped, the list of missing names would be
    // empty and the test would pass without having checked much.
    EXPECT_GE(built, 20);
    // The message names all the failing keys at once, because the loop collects them and does not
    // stop at the first.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
}

// BAR75RTTYS and BARTGRTTYS share the Cabrillo name BARTG-SPRINT and differ in key and display
// name. OKDXRTTY stands apart from the other three: it has no third multiplier and Period 1, where
// they have Continent and 2.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRttyZoneAndTimeContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('OKDXRTTY', 'BARTGRTTYS', 'DMCRTTY', 'BAR75RTTYS') order by Name"),
              (QStringList{
                  "BAR75RTTYS|BARTG Sprint75 Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "BARTGRTTYS|BARTG Sprint Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "DMCRTTY|DMC RTTY|DMC-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "OKDXRTTY|OK DX RTTY Contest|OK-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0",
              }));
}

// The two numbered 160 m contests are not twins: RSGB1ST160 has mode BOTH with DupeType 3,
// RSGB2ND160 has CW with 2. In the sorted output RSGB160CW precedes RSGB1ST160 because the digit 6
// sorts before the letter S.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheBritishContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('UKDXCW', 'UKDXSSB', 'UKDXRTTY', 'IOTA', 'RSGB2128', 'RSGB160CW', 'RSGB1ST160', 'RSGB2ND160') "
                              "order by Name"),
              (QStringList{
                  "IOTA|IOTA|RSGB-IOTA|Both|3|Sect|N/A|N/A|1|1|3.0",
                  "RSGB160CW|RSGB 160 CW|RSGB-1.8-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "RSGB1ST160|RSGB 160 1-st|RSGB-1st1.8|BOTH|3|CountryPrefix|SECT|N/A|1|1|2.0",
                  "RSGB2128|RSGB 21/28 MHz|RSGB-21/28|Both|3|CountryPrefix|N/A|N/A|1|1|2.0",
                  "RSGB2ND160|RSGB 160 2-nd|RSGB-2nd1.8|CW|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UKDXCW|UKDX CW|UKDX-CW|CW|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UKDXRTTY|UKDX RTTY|UKDX-RTTY|RTTY|2|CountryPrefix|SECT|N/A|1|1|2.0",
                  "UKDXSSB|UKDX SSB|UKDX-SSB|SSB|2|CountryPrefix|SECT|N/A|1|1|2.0",
              }));
}

// Registration has to be repeatable: a second run over a filled table must find the existing rows
// and not add new ones. The database stays open throughout, as both counts go through its handle.
TEST_F(RegistrationTest, RegisteringAgainKeepsOneRowPerContest) {
    DBInterface::Database_Initialize();
    // The total is taken from the table and not written as a number, so the test holds when
    // contests are added.
    const int rows = Count("select count(*) from Contest");
    // Registers directly, without opening the database again, so the second pass meets the rows
    // the first one made.
    SetupContests::RegisterBuiltInContests();
    EXPECT_EQ(Count("select count(*) from Contest"), rows);
    // The unchanged total alone would not notice one row replacing another; this pins a single
    // contest to one row.
    EXPECT_EQ(Count("select count(*) from Contest where Name = 'DX'"), 1);
}

// Exercises the runner of the section-list steps by itself, with small lambdas in place of the
// real loaders. No database is opened, which works because the steps that would need one are
// cleared first.
TEST_F(RegistrationTest, AFailingSectionLoaderDoesNotStopTheOthers) {
    // SectionLoaders hands out the shared list, so this loop changes the real entries; TearDown
    // restores them.
    for (auto& loader : SetupContests::SectionLoaders()) loader.load = nullptr;  // steps that do nothing
    QStringList ran;
    // Replaces the step of that name and leaves its place in the order as it was. ASSERT is used
    // because the later checks mean nothing if the replacement did not take.
    ASSERT_TRUE(SetupContests::SetSectionLoader("LoadARISecFile", [&] { ran << "ARI"; }));
    // The step records its run before it throws, so the list shows that it was reached and the
    // report shows how it ended.
    ASSERT_TRUE(SetupContests::SetSectionLoader("LoadCNCWSecFile", [&] {
        ran << "CNCW";
        throw std::runtime_error("CNCW.sec is damaged");
    }));
    // This step is the last of the list. Its run proves that the steps after the failing one are
    // still carried out.
    ASSERT_TRUE(SetupContests::SetSectionLoader("Load0151SecFile", [&] { ran << "0151"; }));
    // An unknown name is refused with false and is not added as a new step.
    EXPECT_FALSE(SetupContests::SetSectionLoader("LoadNoSuchSecFile", [] {}));

    SetupContests::LoadSectionLists();
    // The order follows the list of steps, where ARI is at 0, CNCW at 5 and 0151 at 59. The
    // cleared steps leave no entry here.
    EXPECT_EQ(ran, (QStringList{"ARI", "CNCW", "0151"}));
    const auto& report = SetupContests::LastSectionLoadReport();
    // The indexes are the places of the steps in the loader list, so inserting a step means
    // changing them too.
    EXPECT_EQ(report.at(0).result, SectionLoadResult::Loaded);
    EXPECT_EQ(report.at(5).result, SectionLoadResult::Failed);
    // The text of the exception is kept in the report, which lets the failure be told apart from a
    // missing file.
    EXPECT_EQ(report.at(5).error, "CNCW.sec is damaged");
    // Step 6 was cleared above. A step without a loader gets its own result, neither Loaded nor
    // Failed, and it keeps its place, so later indexes do not shift.
    EXPECT_EQ(report.at(6).result, SectionLoadResult::NotLoaded);
    EXPECT_EQ(report.at(59).result, SectionLoadResult::Loaded);
}

// Goes through the same steps as NewDatabaseRows, but written out in the test body, where ASSERT
// can be used: a database that does not open or a missing tool ends the test at once.
TEST_F(RegistrationTest, ANewDatabaseHoldsThePskAndClubMemberContests) {
    DBInterface::Database_Initialize();
    ASSERT_TRUE(DBInterface::gLogDatabase);
    // The handle is released before sqlite3 starts, so the tool works on a file this process no
    // longer holds.
    DBInterface::CloseLogDatabaseHandles();
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(tool.isEmpty());
    QProcess p;
    p.start(tool, {DataFile("ham.db"),
                   "select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('EPCWWDX', 'EUPSKDX', 'TARAPSK', 'SCCRTTY', 'WWPMC') order by Name"});
    ASSERT_TRUE(p.waitForFinished(10000));
    // WWPMC passes no Cabrillo version: the registration's own default applies.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{
                  "EPCWWDX|EPC WW DX|EPC-WW-DX|PSK|2|CountryPrefix|N/A|N/A|1|1|2.0",
                  "EUPSKDX|EU-PSK-DX|EU-PSK-DX|PSK|2|CountryPrefix|Sect|N/A|1|1|3.0",
                  "SCCRTTY|SCC RTTY|SCC-RTTY|RTTY|2|Sect|N/A|N/A|1|1|2.0",
                  "TARAPSK|TARA PSK Rumble|TARAPSKR|PSK|2|CountryPrefix|Section|N/A|1|1|2.0",
                  "WWPMC|WWPMC|WWPMC|Both|3|Sect|N/A|N/A|1|1|2.0",
              }));
}

// YOHFDX turns its parts round in the other names, YO DX HF and YO-DX-HF, so they can't be derived
// from the key. HADX is stored with SECT and BOTH in capitals while LZDX has Sect and Both, and
// the comparison keeps that difference.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheBalkanAndBlackSeaContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('LZDX', 'BSCI', 'HADX', 'YUDX', 'TRCDX', 'YOHFDX') order by Name"),
              (QStringList{
                  "BSCI|BSCI|BSCI-HF|Both|3|CountryPrefix|Sect|N/A|2|1|2.0",
                  "HADX|HA DX|HA-DX|BOTH|3|SECT|N/A|N/A|1|1|2.0",
                  "LZDX|LZ DX|LZ-DX|Both|3|Sect|N/A|N/A|2|1|2.0",
                  "TRCDX|TRCDX|TRCDX|Both|3|Zone|CountryPrefix|N/A|2|1|2.0",
                  "YOHFDX|YO DX HF|YO-DX-HF|Both|3|CountryPrefix|Sect|N/A|1|1|2.0",
                  "YUDX|YU DX|YU-DX|CW|2|Sect|N/A|N/A|2|1|2.0",
              }));
}

// The Commonwealth contests: both rows are in table Contest, though File > New leaves Jubile out.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheCommonwealthContests) {
    // Both rows give five points per contact. They differ in mode, and only RSGBBERU has a second
    // multiplier, Sect.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('RSGBJUBILE', 'RSGBBERU') order by Name"),
              (QStringList{
                  "RSGBBERU|RSGB BERU|RSGB-BERU|CW|2|CountryPrefix|Sect|N/A|1|5|2.0",
                  "RSGBJUBILE|RSGB Jubile|RSGB-Jubile|Both|2|CountryPrefix|N/A|N/A|1|5|2.0",
              }));
}

// In the NAQP rows the second multiplier is the name NA, which is not the same as the N/A that
// fills an unused column. SPRINTLADD and SPRINTNS share the Cabrillo name NS-SPRINT-CW, so their
// key and display name are what separate them.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheArrlDomesticAndNorthAmericanContests) {
    // The Sweepstakes is no class registered at start: its rows come with the new database.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                   "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                   "('SSCW', 'SSSSB', 'RRCW', 'RRSSB', 'RRRTTY', 'ARRL-SCR', 'SPRINTCW', 'SPRINTSSB', 'SPRINTRTTY', "
                   "'SPRINTLADD', 'SPRINTNS', 'NAQPCW', 'NAQPSSB', 'NAQPRTTY') order by Name"),
              (QStringList{
                  "ARRL-SCR|ARRL School RoundUp|ARRL-SCR|Both|1|Sect|Mul|N/A|2|1|3.0",
                  "NAQPCW|NA QSO CW|NAQP-CW|CW|2|Sect|NA|N/A|1|1|2.0",
                  "NAQPRTTY|NA QSO RTTY|NAQP-RTTY|RTTY|2|Sect|NA|N/A|1|1|2.0",
                  "NAQPSSB|NA QSO SSB|NAQP-SSB|SSB|2|Sect|NA|N/A|1|1|2.0",
                  "RRCW|ARRL RR CW|ARRL-RR-CW|CW|2|Sect|N/A|N/A|2|2|3.0",
                  "RRRTTY|ARRL RR RTTY|ARRL-RR-RTTY|RTTY|2|Sect|N/A|N/A|2|2|3.0",
                  "RRSSB|ARRL RR SSB|ARRL-RR-SSB|SSB|2|Sect|N/A|N/A|2|2|3.0",
                  "SPRINTCW|NA Sprint CW|NA-SPRINT-CW|CW|2|Sect|N/A|N/A|2|2|2.0",
                  "SPRINTLADD|NS with Same-Band Dupes Allowed|NS-SPRINT-CW|CW|2|Sect|N/A|N/A|2|2|2.0",
                  "SPRINTNS|NS with No Same-Band Dupes Allowed|NS-SPRINT-CW|CW|2|Sect|N/A|N/A|2|2|2.0",
                  "SPRINTRTTY|NA Sprint RTTY|NA-SPRINT-RTTY|RTTY|2|Sect|N/A|N/A|2|2|2.0",
                  "SPRINTSSB|NA Sprint SSB|NA-SPRINT-SSB|SSB|2|Sect|N/A|N/A|2|2|2.0",
                  "SSCW|ARRL SS CW|ARRL-SS-CW|CW|1|Sect|N/A|N/A|2|2|3.0",
                  "SSSSB|ARRL SS SSB|ARRL-SS-SSB|SSB|1|Sect|N/A|N/A|2|2|3.0",
              }));
}

// Four of these rows, OKDXRTTY, BARTGRTTYS, DMCRTTY and BAR75RTTYS, are also checked in the zone
// and time test above; a change to one must be made in both places. BARTGRTTYS and BARTGSRTTY
// differ by the order of two letters and are the Sprint and the Spring contest. DRCGWWRTTY is the
// one row here with version 3.0.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRttyZonePairAndSentTimeContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('DRESKRTTY', 'OKDXRTTY', 'ANARTSRTTY', 'DLDCRTTY', 'DRCGWWRTTY', 'BARTGRTTYS', 'DMCRTTY', "
                              "'BAR75RTTYS', 'BARTGSRTTY') order by Name"),
              (QStringList{
                  "ANARTSRTTY|Anarts WW RTTY Contest|Anarts-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "BAR75RTTYS|BARTG Sprint75 Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "BARTGRTTYS|BARTG Sprint Contest|BARTG-SPRINT|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "BARTGSRTTY|BARTG Spring Contest|BARTG-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "DLDCRTTY|DRCG Long Distance Contest|LDC-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "DMCRTTY|DMC RTTY|DMC-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|2.0",
                  "DRCGWWRTTY|DRCG WW RTTY Contest|DRCG-WW-RTTY|RTTY|2|CountryPrefix|Sect|Continent|2|1|3.0",
                  "DRESKRTTY|Dresk RTTY Contest|DRESK-RTTY|RTTY|2|CountryPrefix|Sect|N/A|2|1|2.0",
                  "OKDXRTTY|OK DX RTTY Contest|OK-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheWaeGermanSwissCzechSlovakAndPolishContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('WAECW', 'WAESSB', 'WAERTTY', 'WAG', 'DARC10M', 'DARC10MDIG', 'HELVETIA', 'OKOMDX', "
                              "'SPDX', 'SPDXRTTY') order by Name"),
              (QStringList{
                  "DARC10M|DARC 10M|DARC-10M|Both|2|CountryPrefix|Sect|N/A|2|1|2.0",
                  "DARC10MDIG|DARC 10M DIGI|DARC-10M-DIGI|RTTY|2|CountryPrefix|N/A|N/A|2|1|2.0",
                  "HELVETIA|Helvetia|HELVETIA|Both|2|CountryPrefix|Sect|N/A|1|1|2.0",
                  "OKOMDX|OK-OM DX|OK-OM-DX|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "SPDX|SP DX|SP-DX|Both|3|CountryPrefix|N/A|N/A|1|3|2.0",
                  "SPDXRTTY|SPDX RTTY|SP-DX-RTTY|RTTY|3|CountryPrefix|Sect|Continent|1|3|2.0",
                  "WAECW|WAECW|DARC-WAEDC-CW|CW|3|CountryPrefix|N/A|N/A|1|1|2.0",
                  "WAERTTY|WAERTTY|DARC-WAEDC-RTTY|RTTY|3|CountryPrefix|N/A|N/A|1|1|2.0",
                  "WAESSB|WAESSB|DARC-WAEDC-SSB|SSB|3|CountryPrefix|N/A|N/A|1|1|2.0",
                  "WAG|WAG|WAG|BOTH|3|CountryPrefix|N/A|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheAsianAndLatinAmericanContests) {
    // All Asian comes with the template on the side of a station outside Asia; its rules name
    // the own side's multiplier when the contest is loaded.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('XERTTY', 'YV', 'JIDXCW', 'JIDXSSB', 'ALLASIACW', 'ALLASIASSB', 'CVADXCW', 'CVADXSSB', "
                              "'JTDX', 'JTDXRTTY', 'HOLYLAND') order by Name"),
              (QStringList{
                  "ALLASIACW|AA CW|AA-CW|CW|2|WPXPrefix|N/A|N/A|2|1|2.0",
                  "ALLASIASSB|AA SSB|AA-SSB|SSB|2|WPXPrefix|N/A|N/A|2|1|2.0",
                  "CVADXCW|CVA DX CW|CVA-DX-CW|CW|2|Sect|CountryPrefix|N/A|2|2|3.0",
                  "CVADXSSB|CVA DX SSB|CVA-DX-SSB|SSB|2|Sect|CountryPrefix|N/A|2|2|3.0",
                  "HOLYLAND|HOLYLAND DX|HOLYLAND-DX|BOTH|3|Sect|CountryPrefix|N/A|1|1|2.0",
                  "JIDXCW|JIDX CW|JIDX-CW|CW|2|Sect|ZN|CountryPrefix|1|1|2.0",
                  "JIDXSSB|JIDX SSB|JIDX-SSB|SSB|2|Sect|ZN|CountryPrefix|1|1|2.0",
                  "JTDX|JT DX|JT-DX|Both|3|CountryPrefix|Sect|N/A|1|1|2.0",
                  "JTDXRTTY|JT DX RTTY|JT-DX-RTTY|RTTY|2|CountryPrefix|Sect|N/A|1|1|2.0",
                  "XERTTY|Mexico RTTY Contest|XE-RTTY|RTTY|2|Countryprefix|Sect|N/A|1|1|2.0",
                  "YV|YV|YV|Both|3|CountryPrefix|Sect|N/A|1|1|2.0",
              }));
}

// Every row the worldwide contests' rules register, as their rules give it, is in a new
// database: All Asian, ARRL 10 m and ARRL DX from the template, the others from their classes.
TEST_F(RegistrationTest, ANewDatabaseHoldsEveryWorldwideContestRow) {
    // The names go into the query, the expected rows into the comparison. Keeping them apart lets
    // a contest be asked for without its row being demanded.
    QStringList names;
    QStringList expected;
    // A contest whose class is still being written may hold a row of another origin (PACC's
    // comes with the province-list upgrade); its class rewrites it once written.
    QStringList waiting;
    for (const auto& row : TestSupport::DxContestRows()) {
        // Each key is put in single quotes so that the joined list can stand in the SQL condition:
        // DX and FD would become 'DX', 'FD'.
        names << QStringLiteral("'") + QString::fromLatin1(row.key) + QStringLiteral("'");
        if (TestSupport::DxClassesStillBeingWritten().contains(QString::fromLatin1(row.className)))
            waiting << QString::fromLatin1(row.key);
        else
            expected << QString::fromLatin1(row.row);
    }
    // Fixes the size of the shared table of rows. Without it, entries lost from that table would
    // simply go unchecked.
    EXPECT_EQ(names.size(), 118);
    // No exact list is compared here, because a waiting contest may or may not have a row. The two
    // loops below check each direction instead.
    const QStringList found = NewDatabaseRows(
        "select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, Multiplier3Name, "
        "Period, PointsPerContact, CabrilloVersion from Contest where Name in (" +
        names.join(QStringLiteral(", ")) + ") order by Name");
    // First direction: each row the rules give must be in the database, equal in every column. The
    // message carries the row, so all absent ones can be read from a single run.
    for (const QString& row : expected)
        EXPECT_TRUE(found.contains(row)) << "missing or different: " << row.toStdString();
    int checked = 0;
    for (const QString& row : found) {
        // The part before the first bar is the key: a row that starts with PACC| gives PACC. Rows
        // of waiting contests are skipped, whatever they hold.
        if (waiting.contains(row.section(QLatin1Char('|'), 0, 0))) continue;
        ++checked;
        // Second direction: a stored row that differs from the rules is shown in its stored form,
        // beside the expected form printed by the first loop.
        EXPECT_TRUE(expected.contains(row)) << "not as the rules give it: " << row.toStdString();
    }
    // Equal counts rule out a row that is stored twice, which both loops would accept since they
    // only test for membership.
    EXPECT_EQ(checked, expected.size());
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheNationalContestsOfSixCountries) {
    // Portugal registers in mixed case; the table keeps the key upper-cased.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('PACC', 'REFCW', 'REFSSB', 'UBACW', 'UBASSB', 'PORTUGAL', 'ARIDX', 'KINGEACW', 'KINGEASSB') "
                              "order by Name"),
              (QStringList{
                  "ARIDX|ARI DX INT|ARI-DX|BOTH|2|CountryPrefix|N/A|N/A|1|1|2.0",
                  "KINGEACW|KING OF SPAIN CW|KING-OF-SPAIN-CW|CW|2|Sect|CountryPrefix|N/A|1|1|2.0",
                  "KINGEASSB|KING OF SPAIN SSB|KING-OF-SPAIN-SSB|SSB|2|Sect|CountryPrefix|N/A|1|1|2.0",
                  "PACC|PACC|PACC|Both|3|CountryPrefix|N/A|N/A|1|1|3.0",
                  "PORTUGAL|Portugal|Portugal|BOTH|3|CountryPrefix|Sect|N/A|1|1|2.0",
                  "REFCW|REF CW|REF-CW|CW|2|Sect|CountryPrefix|N/A|1|1|2.0",
                  "REFSSB|REF SSB|REF-SSB|SSB|2|Sect|CountryPrefix|N/A|1|1|2.0",
                  "UBACW|UBA DX CW|UBA-DX-CW|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "UBASSB|UBA DX SSB|UBA-DX-SSB|SSB|2|Sect|N/A|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheCwClubAndMemberNumberContests) {
    // The DIG phone contest registers phone, which tunes the radio and filters the spots.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('CWOPS', 'CWOPSOPEN', 'FOCBWQP', 'FOCCW', 'ARCI', 'QCWAQSO', 'AGCW', 'DIGCW', 'DIGSSB', "
                              "'HSCCW', 'XMAS', 'CWJFMM') order by Name"),
              (QStringList{
                  "AGCW|AG CW|AG-CW|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "ARCI|ARCI QRP Contest|ARCI|BOTH|3|CountryPrefix|Sect|N/A|2|1|2.0",
                  "CWJFMM|CWJF MM|CWJF-MM|CW|2|WPXPrefix|N/A|N/A|2|2|2.0",
                  "CWOPS|CWOPS|CW-Ops|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "CWOPSOPEN|CWOPSOPEN|CWOPS-Open|CW|2|Sect|N/A|N/A|1|1|3.0",
                  "DIGCW|DIG CW|DIG-CW|CW|2|Sect|CountryPrefix|N/A|2|2|2.0",
                  "DIGSSB|DIG SSB|DIG-SSB|SSB|2|Sect|CountryPrefix|N/A|2|2|2.0",
                  "FOCBWQP|FOCBWQP|FOC-BWQP|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "FOCCW|FOC|FOC|CW|2|CountryPrefix|Continent|N/A|2|2|2.0",
                  "HSCCW|HSC CW|HSC-CW|CW|2|N/A|N/A|N/A|1|0|2.0",
                  "QCWAQSO|QCWAQSO|QCWAQSO|BOTH|3|Sect|N/A|N/A|1|1|3.0",
                  "XMAS|XMAS|XMAS|BOTH|2|WPXprefix|Sect|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheClubAndAsiaPacificContests) {
    // EQSO passes no Cabrillo version: the registration's own default stands.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('NAVAL', 'CLARA', 'APSCW', 'APSSSB', 'JADOMESTIC', 'EQSO') order by Name"),
              (QStringList{
                  "APSCW|Asia Pacific Sprint CW|AP-Sprint-CW|CW|2|WPXprefix|N/A|N/A|1|1|2.0",
                  "APSSSB|Asia Pacific Sprint SSB|AP-Sprint-SSB|SSB|2|WPXprefix|N/A|N/A|1|1|2.0",
                  "CLARA|CLARA|CLARA|BOTH|3|Sect|CountryPrefix|N/A|1|0|2.0",
                  "EQSO|EQSO|EQSO|BOTH|3|Sect|N/A|N/A|1|1|2.0",
                  "JADOMESTIC|JA DOMESTIC|JA-DOMESTIC|Both|2|Sect|N/A|N/A|1|1|2.0",
                  "NAVAL|NAVAL|NAVAL|Both|3|Sect|N/A|N/A|1|1|2.0",
              }));
}

// Several names here can't be guessed from the key: REGIOVHF is displayed as WANLC with the
// Cabrillo name NED-LOC, and VHFHGOB is displayed as VHF HB OB. UKSMG alone fills all three
// multipliers, the third with Comment, and it alone has version 3.0.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheLocatorContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('VHFREG1', 'VHFHGOB', 'VHFNAC', 'VHFHELV26', 'UKSMG', 'DDFM50', 'REGIOVHF') order by Name"),
              (QStringList{
                  "DDFM50|DDFM 50 MHz|DDFM50|BOTH|2|GridSquare|Sect|N/A|1|1|2.0",
                  "REGIOVHF|WANLC|NED-LOC|BOTH|2|Gridsquare|CountryPrefix|N/A|1|1|2.0",
                  "UKSMG|UKSMG 50 MHz Summer|UKSMG|BOTH|2|CountryPrefix|GridSquare|Comment|1|1|3.0",
                  "VHFHELV26|VHF Helvetia 26|VHF-HELVETIA-26|BOTH|2|Sect|N/A|N/A|1|1|2.0",
                  "VHFHGOB|VHF HB OB|VHF-HB-OB|BOTH|3|N/A|N/A|N/A|1|1|2.0",
                  "VHFNAC|NAC|NAC|BOTH|2|SECT|N/A|N/A|1|1|2.0",
                  "VHFREG1|VHF Region 1|VHF-REG-1|BOTH|2|N/A|N/A|N/A|1|1|2.0",
              }));
}

// RUCUPRTTY has a Cabrillo name with a space in it, RUCup RTTY, and Period 1 where the others have
// 2. The RFC and RFCHAMP keys begin alike, so the sorted output places RFCDIGI between RFCCW and
// RFCHAMPCW.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRussianChampionshipsCupsAndClubContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('RFCHAMPCW', 'RFCHAMPSSB', 'RUCUPRTTY', 'ASRUCHAMP', 'RCCCUP', 'RFCCW', 'RFCSSB', 'RFCDIGI') "
                              "order by Name"),
              (QStringList{
                  "ASRUCHAMP|Asiatic Russia Championship|AS-CHAMP|BOTH|3|Sect|MiscText|N/A|2|1|3.0",
                  "RCCCUP|RCC Cup|RCC-CUP|Both|3|Sect|RCC|N/A|2|1|3.0",
                  "RFCCW|RFC CW|RFC-CW|CW|2|Sect|N/A|N/A|2|1|3.0",
                  "RFCDIGI|RFC DIGI|RFC-DIGI|BOTH|3|Sect|N/A|N/A|2|1|3.0",
                  "RFCHAMPCW|RFChamp CW|RF-Champ-CW|CW|2|Sect|MiscText|N/A|2|1|2.0",
                  "RFCHAMPSSB|RFChamp SSB|RF-Champ-SSB|SSB|2|Sect|MiscText|N/A|2|1|2.0",
                  "RFCSSB|RFC SSB|RFC-SSB|SSB|2|Sect|N/A|N/A|2|1|3.0",
                  "RUCUPRTTY|RUCUP RTTY|RUCup RTTY|RTTY|2|Sect|MiscText|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsFieldDayAndTheGridContests) {
    // Field Day registers only when loaded: its row comes with the new database.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('FD', 'ARRLVHFJAN', 'ARRLVHFJUN', 'ARRLVHFSEP', 'CQWWVHF', 'ARRLUHFAUG', 'TARAGRID', "
                              "'BREVANT') order by Name"),
              (QStringList{
                  "ARRLUHFAUG|ARRL UHF Aug|ARRL-UHF-AUG|BOTH|2|GridSquare|N/A|N/A|1|1|3.0",
                  "ARRLVHFJAN|ARRL VHF Jan|ARRL-VHF-JAN|BOTH|2|GridSquare|N/A|N/A|1|1|3.0",
                  "ARRLVHFJUN|ARRL VHF Jun|ARRL-VHF-JUN|BOTH|2|GridSquare|N/A|N/A|1|1|3.0",
                  "ARRLVHFSEP|ARRL VHF Sep|ARRL-VHF-SEP|BOTH|2|GridSquare|N/A|N/A|1|1|3.0",
                  "BREVANT|BREVANT 160|BREVANT|CW|2|N/A|N/A|N/A|1|1|2.0",
                  "CQWWVHF|CQ WW VHF|CQ-VHF|BOTH|2|GridSquare|N/A|N/A|1|1|3.0",
                  "FD|Field Day|ARRL-FIELD-DAY|Both|3|N/A|N/A|N/A|2|1|3.0",
                  "TARAGRID|Tara Grid Dip|TARA_GRID_DIP|BOTH|2|GridSquare|N/A|N/A|1|1|2.0",
              }));
}

// The four NRAU rows give two points per contact and have Period 2. SYLRA is stored with zero
// points. NRAU10M sorts before NRAUCW because digits come before letters, although the query names
// it later.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheBalticNordicAndRussianAreaContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('BALTIC', 'SYLRA', 'MAKRORTTY', 'NRAUCW', 'NRAUSSB', 'NRAU10M', 'NRAUVHF', 'VHFCFO', 'VHFVESKCUP') order by Name"),
              (QStringList{
                  "BALTIC|BALTIC|BALTIC-CONTEST|Both|3|CountryPrefix|N/A|N/A|1|1|2.0",
                  "MAKRORTTY|MAKROTHEN RTTY|MAKROTHEN-RTTY|RTTY|2|N/A|N/A|N/A|1|1|2.0",
                  "NRAU10M|NRAU 10M|NRAU-10M|BOTH|3|Sect|CountryPrefix|N/A|2|2|2.0",
                  "NRAUCW|NRAU CW|NRAU-CW|CW|2|Sect|N/A|N/A|2|2|2.0",
                  "NRAUSSB|NRAU SSB|NRAU-SSB|SSB|2|Sect|N/A|N/A|2|2|2.0",
                  "NRAUVHF|NRAU VHF|NRAU-VHF|BOTH|3|Sect|CountryPrefix|N/A|2|2|2.0",
                  "SYLRA|SYLRA|SYLRA|BOTH|3|CountryPrefix|N/A|N/A|1|0|2.0",
                  "VHFCFO|VHF CFO|VHF-CFO|BOTH|2|N/A|N/A|N/A|1|1|2.0",
                  "VHFVESKCUP|VHF VESK CUP|VHF-VESKCUP|BOTH|2|N/A|N/A|N/A|1|1|2.0",
              }));
}

TEST_F(RegistrationTest, ANewDatabaseHoldsTheStateQsoParties) {
    // One row serves every party; the log's subtype names the party.
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name = "
                              "'QSOPARTY'"),
              (QStringList{"QSOPARTY|QSO Party|QSO-PARTY|Both|3|Sect|Mul|N/A|2|1|2.0"}));
}

// The two European Sprint rows have no multipliers and differ in names and mode, while EUHFC and
// KVP count Sect. The brackets in KVP(Slovenian) belong to the display name alone; its key and
// Cabrillo name stay KVP.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheEuropeanContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('EUSCW', 'EUSSSB', 'EUHFC', 'KVP') order by Name"),
              (QStringList{
                  "EUHFC|EUHFC|EUHFC|Both|3|Sect|N/A|N/A|1|1|2.0",
                  "EUSCW|European Sprint CW|EU-Sprint-CW|CW|2|N/A|N/A|N/A|1|1|2.0",
                  "EUSSSB|European Sprint SSB|EU-Sprint-SSB|SSB|2|N/A|N/A|N/A|1|1|2.0",
                  "KVP|KVP(Slovenian)|KVP|Both|3|Sect|N/A|N/A|1|1|2.0",
              }));
}

// UBASPRING has DupeType 2 and UBAWINTER 3, though they otherwise differ only in their names. The
// multiplier is SECT in the UBA rows and Sect in the PABEKER rows, and the PABEKER rows have
// DupeType 3 with a single mode.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheNationalContestsOfTheLowCountriesNorwayAndSpain) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('PABEKERCW', 'PABEKERSSB', 'UBAON', 'UBASPRING', 'UBAWINTER') order by Name"),
              (QStringList{
                  "PABEKERCW|PABEKER CW|PABEKER-CW|CW|3|Sect|N/A|N/A|1|1|2.0",
                  "PABEKERSSB|PABEKER SSB|PABEKER-SSB|SSB|3|Sect|N/A|N/A|1|1|2.0",
                  "UBAON|UBA ON|UBA-ON|BOTH|3|SECT|N/A|N/A|1|1|2.0",
                  "UBASPRING|UBA spring|UBA-SPRING|BOTH|2|SECT|CountryPrefix|N/A|1|1|2.0",
                  "UBAWINTER|UBA winter|UBA-WINTER|BOTH|3|SECT|CountryPrefix|N/A|1|1|2.0",
              }));
}

// The two NRRL rows are unlike each other: NRRLVINTER has mode BOTH and no multiplier, NRRLFYLKE
// has CW and Sect. Both have a space in the display name and none in the Cabrillo name.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheNorwegianAndSpanishContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('NRRLVINTER', 'NRRLFYLKE', 'CNCW', 'CME') order by Name"),
              (QStringList{
                  "CME|CME|CME|SSB|2|Sect|N/A|N/A|1|1|2.0",
                  "CNCW|CNCW|CNCW|CW|3|Sect|MiscText|N/A|1|1|2.0",
                  "NRRLFYLKE|NRRL FYLKE|NRRLFYLKE|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "NRRLVINTER|NRRL VINTER|NRRLVINTER|BOTH|3|N/A|N/A|N/A|1|1|2.0",
              }));
}

// Neither contest has a multiplier, so all three columns hold N/A as text; an empty column would
// show as two bars side by side and fail the comparison.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRsgbShortContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('RSGB80MCC', 'RSGBLP') order by Name"),
              (QStringList{
                  "RSGB80MCC|RSGB 80M CC|RSGB-80M-CC|Both|3|N/A|N/A|N/A|1|1|2.0",
                  "RSGBLP|RSGB LOW POWER|RSGB-LOW-POWER|CW|2|N/A|N/A|N/A|1|1|2.0",
              }));
}

// The three LZ rows carry DupeType 4, where ROPOCO has 2, so the four can't share one set of
// registration values although mode, multipliers and points agree.
TEST_F(RegistrationTest, ANewDatabaseHoldsThePostcodeAndBulgarianOpenContests) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('ROPOCO', 'LZOPEN', 'LZDOMESTIC', 'LZFIELD60') order by Name"),
              (QStringList{
                  "LZDOMESTIC|LZ OPEN DOMESTIC|LZ-OPEN-DOMESTIC|CW|4|N/A|N/A|N/A|1|1|2.0",
                  "LZFIELD60|LZ FIELD60|LZ-FIELD60|CW|4|N/A|N/A|N/A|1|1|2.0",
                  "LZOPEN|LZ OPEN|LZ-OPEN|CW|4|N/A|N/A|N/A|1|1|2.0",
                  "ROPOCO|RSGB ROPOCO|RSGB-ROPOCO|CW|2|N/A|N/A|N/A|1|1|2.0",
              }));
}

// A single row, with N/A in all multiplier columns and version 3.0. The exact comparison also
// fails when nothing is stored under the key, because the tool then prints no line at all.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheUa2QsoParty) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('UA2QP') order by Name"),
              (QStringList{
                  "UA2QP|UA2 QSO Party|UA2-QP|Both|3|N/A|N/A|N/A|1|1|3.0",
              }));
}

// The display name of EPCPSK63QP ends in a space, which the test requires: the output is split at
// line ends and not trimmed, so the space before the bar has to match. RUSYLOM is stored with zero
// points per contact.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheRussianYlOmContestAndTheEpcPsk63Party) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('RUSYLOM', 'EPCPSK63QP') order by Name"),
              (QStringList{
                  "EPCPSK63QP|EPC PSK63 QP |EPC-PSK63|PSK|2|MiscText|N/A|N/A|1|1|2.0",
                  "RUSYLOM|RUSSIAN YL OM|RUSSIAN-YL-OM|BOTH|3|N/A|N/A|N/A|1|0|2.0",
              }));
}

// The two rows agree in all columns apart from the names and the mode, so a value changed for one
// of them alone shows up here.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheBelarusianChampionships) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('BFRRCHCW', 'BFRRCHSSB') order by Name"),
              (QStringList{
                  "BFRRCHCW|BFRR CHAMP CW|BFRR-CHAMP-CW|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "BFRRCHSSB|BFRR CHAMP SSB|BFRR-CHAMP-SSB|SSB|2|Sect|N/A|N/A|1|1|2.0",
              }));
}

// UKRCHRTTY and UKRRTTYOPN share the Cabrillo name UKR-CHAMP-RTTY and are told apart by key and
// display name. UKRCUPLP sorts after the UKRCH rows and before UKRRTTYOPN.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheUkrainianChampionshipsAndCup) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('UKRCHRTTY', 'UKRCHCW', 'UKRCHSSB', 'UKRRTTYOPN', 'UKRCUPLP') order by Name"),
              (QStringList{
                  "UKRCHCW|UKR CHAMP CW|UKR-CHAMP-CW|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "UKRCHRTTY|UKR CHAMP RTTY|UKR-CHAMP-RTTY|RTTY|2|Sect|N/A|N/A|1|1|2.0",
                  "UKRCHSSB|UKR CHAMP SSB|UKR-CHAMP-SSB|SSB|2|Sect|N/A|N/A|1|1|2.0",
                  "UKRCUPLP|UKR CUP LP|UKR-CUP-LP|CW|2|Sect|N/A|N/A|1|1|2.0",
                  "UKRRTTYOPN|UKR CHAMP RTTY OPEN|UKR-CHAMP-RTTY|RTTY|2|Sect|N/A|N/A|1|1|2.0",
              }));
}

// Key, display name and Cabrillo name are all OBRU, so this row would not reveal two of them being
// swapped; the remaining columns fix mode CW, no multipliers, and one point per contact.
TEST_F(RegistrationTest, ANewDatabaseHoldsTheObruContest) {
    EXPECT_EQ(NewDatabaseRows("select Name, DisplayName, CabrilloName, Mode, DupeType, Multiplier1Name, Multiplier2Name, "
                              "Multiplier3Name, Period, PointsPerContact, CabrilloVersion from Contest where Name in "
                              "('OBRU') order by Name"),
              (QStringList{
                  "OBRU|OBRU|OBRU|CW|2|N/A|N/A|N/A|1|1|2.0",
              }));
}

}  // namespace
