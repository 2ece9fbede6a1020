// The section files the program ships in data/, read through the real loaders into a fresh
// database: every list whole, every value where the contest rules look for it.

#include <gtest/gtest.h>

#include "contest/rules_kit.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "logdb/shared_routines.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using Platform::MsgBoxRecorder;

// The folder comes from the environment. If TOVO_SOURCE_DIR is not set, the path is just "/data",
// and the tests that need the files fail on their first checks.
QString SourceDataDir() { return qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/data"); }

// The section files of data/: the *.sec files (any case) and the ARRL section list.
QStringList SectionFilesInData() {
    QStringList files = QDir(SourceDataDir()).entryList({QStringLiteral("*.sec")}, QDir::Files, QDir::Name);
    if (QFile::exists(SourceDataDir() + QStringLiteral("/ARRL Sections.txt"))) files << QStringLiteral("ARRL Sections.txt");
    return files;
}

// What a file should give, read here without the loader: the data lines of each list and
// group, and the lines the loader would skip or cut without a word.
struct FileContents {
    QMap<QPair<QString, QString>, int> rows;  // (Type, SubType) -> data lines
    QStringList malformed;
    QStringList header;                       // the apostrophe lines before the first type line
};

// Counts the data lines apart from the import, so the test has a number of its own to hold against
// the table. It shares the reading of lines and the cutting of list names with the loader code;
// the keys of rows therefore match Type and SubType as stored.
FileContents ReadSectionFile(const QString& path) {
    FileContents f;
    const QStringList lines = TovoLoggerCommon::ReadAnsiLines(path);
    QPair<QString, QString> list;
    bool inList = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString where = QStringLiteral("line %1: ").arg(i + 1) + line;
        // Ahead of the first list the import skips what it doesn't know, so a misspelled type line
        // would pass in silence. Here anything but a blank, an apostrophe line or a line beginning
        // with T is reported.
        if (!inList) {
            if (line.startsWith(QLatin1Char('\''))) f.header << line;
            else if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('T'))) f.malformed << where;
        }
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\''))) continue;
        // Found anywhere in the line and in either case, so a data line holding these characters
        // would start a list as well.
        if (line.contains(QStringLiteral("TYPE="), Qt::CaseInsensitive)) {
            // Takes the name uncut, from behind the five characters of "TYPE=" up to the first
            // blank. "Type=QSOPARTY, SubType=CA" gives "QSOPARTY," and is reported for its comma;
            // a name of 11 characters is reported because the loader would store the first 9.
            const QString name = line.mid(line.indexOf(QStringLiteral("TYPE="), 0, Qt::CaseInsensitive) + 5).section(' ', 0, 0);
            if (name.size() > 9 || name.isEmpty() || name.contains(QLatin1Char(','))) f.malformed << where;
            list = {TovoLoggerCommon::SectionListName(line), TovoLoggerCommon::SectionListGroup(line)};
            // The access itself creates the entry with 0 and leaves an existing count alone, so a
            // list continued under a second type line of the same name adds up.
            f.rows[list];  // a list without rows shows as 0
            inList = true;
            continue;
        }
        if (!inList) continue;
        // A leading blank leaves the abbreviation empty and the line is dropped; an apostrophe
        // breaks the statement of the documented import.
        if (line.front().isSpace() || line.contains(QLatin1Char('\''))) {
            // Reported and not counted: such a line fails the test as malformed, with its number
            // and text, which says more than a wrong row count.
            f.malformed << where;
            continue;
        }
        ++f.rows[list];
    }
    return f;
}

// Fixture that copies the shipped files into the test's data folder and runs the real loaders on
// the copies. The files in the source tree are thus read but not changed, and each test starts
// from its own database.
class ShippedSectionFiles : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // A failed copy is fatal on purpose: the test body does not run then, so it can't report
        // long lists of missing values that have one simple cause.
        for (const QString& name : SectionFilesInData())
            ASSERT_TRUE(QFile::copy(SourceDataDir() + '/' + name, DataFile(name))) << name.toStdString();
    }
    // The same path the program takes at opening: the steps in table order, then the ARRL list,
    // which has a loader of its own. A failing step does not stop the others.
    void LoadAll() {
        for (const auto& step : DBInterface::SectionListSteps()) {
            try {
                DBInterface::RunSectionListStep(step);
            } catch (const std::exception&) {
                // a list of another issue's file: the completeness check names it
            }
        }
        DBInterface::LoadARRLSectionsFile();
    }
    // Lists without a group may hold Null or an empty SubType, so both are counted as the empty
    // group. A null group is turned into an empty string first, because a comparison with Null
    // holds for no row in SQL.
    int RowCount(const QString& type, const QString& group) {
        return Count(QStringLiteral("select count(*) from Lookup where Type = ? and ifnull(SubType, '') = ?"),
                     {type, group.isNull() ? QStringLiteral("") : group});
    }
    // Looks up the Key for an abbreviation as the contest rules do; an empty result means the list
    // does not have it.
    static QString Key(const char* type, const char* abbreviation, const char* group = "") {
        return DBInterface::ValidateInLookup(QString::fromUtf8(type), QString::fromUtf8(abbreviation), QString::fromUtf8(group));
    }
};

TEST_F(ShippedSectionFiles, EveryFileLoadsWholeThroughTheLoaders) {
    // An empty list of files would let the loops below pass without checking anything, so it ends
    // the test here.
    const QStringList files = SectionFilesInData();
    ASSERT_FALSE(files.isEmpty());
    LoadAll();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join('\n').toStdString();

    QSet<QString> shipped;
    // Names are compared in upper case, since a shipped file may be written in another case than
    // its entry in the step table. A step whose file is not in data/ is passed over here;
    // EveryLoaderFindsItsFile deals with that.
    for (const QString& f : files) shipped << f.toUpper();
    for (const auto& step : DBInterface::SectionListSteps()) {
        if (*step.file && shipped.contains(QString::fromLatin1(step.file).toUpper())) {
            EXPECT_TRUE(DBInterface::IsSectionListLoaded(step)) << step.name << ": the check row is missing";
        }
    }

    // A whole number from 1900 to 2099. The word boundaries keep it from matching inside a longer
    // run of digits.
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d\\d\\b"));
    QSet<QString> types;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const FileContents f = ReadSectionFile(DataFile(name));
        EXPECT_TRUE(f.malformed.isEmpty()) << f.malformed.join('\n').toStdString();
        EXPECT_FALSE(f.header.isEmpty()) << "no leading apostrophe line";
        EXPECT_TRUE(f.header.join(' ').contains(year)) << "the header names no source year";
        ASSERT_FALSE(f.rows.isEmpty()) << "no list";
        // Compares per list and group: with 12 data lines under a type line there must be 12 rows.
        // Fewer mean that lines were lost, more that the list was loaded twice or that another
        // file writes to it as well.
        for (auto it = f.rows.begin(); it != f.rows.end(); ++it) {
            const auto& [type, group] = it.key();
            // Collected in a set, so a type that occurs in several groups or files is queried once
            // in the checks below.
            types << type;
            EXPECT_GT(it.value(), 0) << type.toStdString() << "/" << group.toStdString() << " is empty";
            EXPECT_EQ(RowCount(type, group), it.value()) << type.toStdString() << "/" << group.toStdString();
        }
    }

    QStringList repeated, tooLong;
    for (const QString& type : types) {
        // One abbreviation twice in the same group would leave open which Key a lookup gives. The
        // same code in two groups is fine, as LAKE is in both CA and OH.
        auto rs = db->OpenRecordset(QStringLiteral("select SubType, Abbreviation, count(*) from Lookup where Type = ? "
                                                   "group by SubType, Abbreviation having count(*) > 1"),
                                    DBInterface::RecordsetKind::Snapshot, {type});
        for (; !rs.Eof(); rs.MoveNext())
            repeated << type + '/' + rs.Field(0).toString() + ' ' + rs.Field(1).toString() + " x" + rs.Field(2).toString();
        // The sizes the table's values must keep to. A Null SubType has a Null length, which does
        // not make the condition true, so lists without a group are not reported for that.
        auto wide = db->OpenRecordset(QStringLiteral("select Abbreviation, Key, SubType from Lookup where Type = ? and "
                                                     "(length(Type) > 9 or length(SubType) > 9 or length(Key) > 255 "
                                                     "or Key = '' or Abbreviation = '')"),
                                      DBInterface::RecordsetKind::Snapshot, {type});
        for (; !wide.Eof(); wide.MoveNext()) tooLong << type + ' ' + wide.Field(0).toString();
    }
    EXPECT_TRUE(repeated.isEmpty()) << repeated.join('\n').toStdString();
    EXPECT_TRUE(tooLong.isEmpty()) << tooLong.join('\n').toStdString();
}

// Each file of the loader table must be in data/: a missing file fails. The lists still being
// written with their contests' rules are named below until they arrive, and a named file that
// is in data/ fails too, so the names only go.
TEST_F(ShippedSectionFiles, EveryLoaderFindsItsFile) {
    // Empty now, so every file the loaders name must be there. A name added here lifts that demand
    // for its file, and the test fails as soon as the file arrives.
    const QStringList stillBeingWritten = {
    };
    QSet<QString> seen;
    QStringList names;
    for (const auto& step : DBInterface::SectionListSteps())
        if (*step.file) names << QString::fromLatin1(step.file);
    // Added by hand because its loader is not in the step table.
    names << QStringLiteral("ARRL Sections.txt");
    for (const QString& name : names) {
        // Steps that share a file would otherwise report the same missing file several times.
        if (seen.contains(name)) continue;
        seen << name;
        const bool shipped = QFile::exists(SourceDataDir() + '/' + name);
        if (stillBeingWritten.contains(name))
            EXPECT_FALSE(shipped) << name.toStdString() << " is in data/: take it off the list of files still being written";
        else
            EXPECT_TRUE(shipped) << name.toStdString() << " is missing from data/";
    }
    // A name that no loader uses, for instance a misspelled one, would excuse nothing and stay
    // here for good, so it fails.
    for (const QString& name : stillBeingWritten) EXPECT_TRUE(seen.contains(name)) << name.toStdString();
}

TEST_F(ShippedSectionFiles, TheRulesFindTheirValues) {
    LoadAll();
    // One lookup per row: the abbreviation, searched in that type and group, must give the key. An
    // empty key means that the value must not be found, which guards the borders of a list: VER15
    // is known in AL and unknown in CA, prefecture 50 exists and 51 does not. Where the two values
    // differ, the abbreviation is another spelling of the key, such as VA3 for ON.
    const struct {
        const char* type;
        const char* abbreviation;
        const char* group;
        const char* key;
    } cases[] = {
        // QSO parties: the check row, a county of its party only, one code in two parties
        {"QSOPARTY", "VER15", "AL", "VER15"},
        {"QSOPARTY", "VER15", "CA", ""},
        {"QSOPARTY", "ALAM", "CA", "ALAM"},
        {"QSOPARTY", "ALAM", "OH", ""},
        {"QSOPARTY", "LAKE", "CA", "LAKE"},
        {"QSOPARTY", "LAKE", "OH", "LAKE"},
        {"QSOPARTY", "DAD", "FL", "DAD"},
        {"QSOPARTY", "ALL", "PA", "ALL"},
        {"QSOPARTY", "ALLWPA", "PA", "ALL"},
        {"QSOPARTY", "BARMA", "NEWE", "BARMA"},
        {"QSOPARTY", "AZPMA", "7QP", "AZPMA"},
        {"QSOPARTY", "UTEME", "7QP", "UTEME"},
        {"QSOPARTY", "AZPMA", "IN7QPNE", "AZPMA"},
        {"QSOPARTY", "MARI", "IN7QPNE", "MARI"},
        {"QSOPARTY", "NDCDE", "MAQP", "NDCDE"},
        {"QSOPARTY", "NJATL", "MARAC", "NJATL"},
        {"QSOPARTY", "HAL", "MCC", "HAL"},
        {"QSOPARTY", "VIS", "MCC", "VIS"},
        // the state and province lists
        {"50S13P", "VA3", "", "ON"},
        {"50S13P", "HI", "", "HI"},
        {"50S13P", "LB", "", "NL"},
        {"50SDC14P", "NY", "", "NY"},
        {"50SDC14P", "DC", "", "DC"},
        {"50SDC14P", "VO2", "", "LB"},
        {"50S14P", "DC", "", "MD"},
        {"9P", "VE3", "", "ON"},
        {"9P", "VE1", "", "MR"},
        {"9P", "VY1", "", "YT"},
        {"48S14P", "VE7", "", "BC"},
        {"48SDC14P", "DC", "", "DC"},
        {"48SDC14P", "VA3", "", "ON"},
        {"48SDC14P", "VO2", "", "LB"},
        {"48SDC14P", "HI", "", ""},
        {"48SDC14P", "AK", "", ""},
        {"48S14P", "HI", "", ""},
        {"49S8P", "HI", "", ""},
        {"49S8P", "VE9", "", "MR"},
        {"50SDC8P", "HI", "", "HI"},
        {"50S8P", "VY0", "", "NT"},
        {"50S13PCY0", "CY9", "", "CY9"},
        {"15S0P", "IN", "", "IN"},
        {"15S0P", "TX", "", ""},
        {"50SINInSt", "BARMA", "", "MA"},
        {"50SNEInSt", "MARI", "", "IN"},
        {"50S7QINST", "BARMA", "", "MA"},
        {"71SEC13WB", "VE3", "", "ON"},
        {"71SEC13WB", "EPA", "", "EPA"},
        {"ARRL8VE", "VE2", "", "QC"},
        {"ARRL8VE", "VE3", "", ""},
        {"SECTION", "GTA", "", "GTA"},
        {"SECTION", "GH", "", "GTA"},
        {"SECTION", "EMA", "", "EMA"},
        {"SECTION", "ON", "", ""},
        {"SECTION", "STX", "", "STX"},
        {"SECTION", "PR", "", "PR"},
        {"Section", "PAC", "", "PAC"},
        {"50SDC13P2", "VE3", "", "ON"},
        {"50SDC13P2", "KL7", "", "AK"},
        {"49S8P", "ON", "", "ON"},
        {"50SDC8P", "MA", "", "MA"},
        {"50SDC14PX", "HI", "", "HI"},
        {"50SDC14PX", "VA3", "", "ON"},
        {"50SDC14PX", "JAL", "", "JAL"},
        {"State", "DC", "", "DC"},
        {"State", "ON", "", ""},
        {"Province", "YK", "", "YT"},
        {"Province", "ON", "", "ON"},
        {"50SVER", "Ver23", "", "VER23"},
        // the exchange lists of the other regional contests
        {"UBASECT", "BRC", "", "BRC"},
        {"FYLKE", "OPP", "", "OPP"},
        {"FYLKE", "JAN", "", "JAN"},
        {"NRAU", "AA", "", "AA"},
        {"NRAU", "AB", "SM", "AB"},
        {"NRAU", "AB", "LA", ""},
        {"EARTTY", "M", "", "M"},
        {"EARTTY", "ML", "", "ML"},
        {"EAPSK", "AB", "", "AB"},
        {"EAPSK", "XX", "", ""},
        {"JA", "02", "", "AOMORI"},
        {"JA", "48", "", "OGASAWARA"},
        {"JA", "101", "", "SOYA"},
        {"IARU", "OVSV", "", "OVSV"},
        {"IARU", "R1", "", "R1"},
        {"0151", "01", "", "01"},
        {"0151", "51", "", "51"},
        {"0151", "52", "", ""},
        {"0099", "00", "", "00"},
        {"0099", "ML", "", "ML"},
        {"RDACUA2", "KA02", "", "KA-02"},
        {"RDACUA2", "KA-02", "", "KA-02"},
        {"BFRRChamp", "CT", "", "CT"},
        {"RCC", "RCC1000", "", "RCC1000"},
        {"UKDX", "BS", "", "BS"},
        {"UKDX", "bs", "", "BS"},
        {"UKDX", "ZZ", "", ""},
        {"IOTA", "NA211", "", "NA211"},
        {"RSGB", "PE", "", "PE"},
        {"RSGB", "ZZ", "", ""},
        {"OBLAST", "7T", "", "KR"},
        {"OBLAST", "3A", "", "MA"},
        {"OBLAST", "0Z", "", "KT"},
        {"RDAC", "RK01", "", "RK01"},
        {"RDACSPLO", "LO16", "", "LO16"},
        {"RFC", "001", "", "001"},
        {"Dresk", "AA1", "", "K1"},
        {"Dresk", "VA3", "", "VE3"},
        {"Dresk", "VO1", "", "VO1"},
        {"Dresk", "7K1", "", "JA1"},
        {"Dresk", "KL7", "", ""},
        {"CISDX", "3777", "", "3777"},
        {"CISDX", "3778", "", ""},
        {"UKRAINIAN", "CH", "", "CH"},
        {"UKRAINIAN", "SL", "", "SL"},
        {"KDAC", "A01", "", "A01"},
        {"RRTC", "AAA", "", "AAA"},
        {"NAUR", "AB", "", "AB"},
        {"BARTG", "CF2", "", "VE2"},
        {"BARTG", "ZL1", "", ""},
        {"Anatol", "TA1", "", "TA1"},
        {"Anatol", "YM3", "", "TA3"},
        {"Scand", "JW0", "", "JW0"},
        {"SAC", "OH1", "", "OH1"},
        {"SAC", "OJ0", "", "OJ0"},
        {"BARTG", "W6", "", "K6"},
        {"Years", "1985", "", "1985"},
        {"Years", "1919", "", ""},
        {"EUAREACDS", "ALBEBE", "", "ALBEBE"},
        {"WWPMC", "BEN", "", "BEN"},
        {"BARTG", "W4", "", "K4"},
        {"BARTG", "VO1", "", "VO1"},
        {"LZDX", "BU", "", "BU"},
        {"LZDX", "SF", "", "SF"},
        {"LZDX", "XX", "", ""},
        {"HADX", "ZA", "", "ZA"},
        {"HADX", "BP", "", "BP"},
        {"HADX", "XX", "", ""},
        {"YUDX", "YT0", "", "YT0"},
        {"YUDX", "YU1", "", "YU1"},
        {"YO", "AB", "", "AB"},
        {"YO", "B", "", "BU"},
        {"YO", "XX", "", ""},
        {"ExchPoint", "0101", "", "1"},
        {"ExchPoint", "1430", "", ""},
        {"DOK", "Z", "", "Z"},
        {"DOK", "b", "", "B"},
        {"DOK", "J", "", ""},
        {"HELVETIA", "AG", "", "AG"},
        {"HELVETIA", "zh", "", "ZH"},
        {"HELVETIA", "XX", "", ""},
        {"OKOMDX", "APA", "", "APA"},
        {"SPProv", "B", "", "B"},
        {"SPProv", "Z", "", "Z"},
        {"SPProv", "A", "", ""},
        {"WAE", "AA1", "", "K1"},
        {"WAE", "7K1", "", "JA1"},
        {"WAE", "VO1", "", "VE1"},
        {"WAE", "ZS6", "", "ZS6"},
        {"WAE", "PY2", "", "PY2"},
        {"XE", "AGS", "", "AGS"},
        {"XE", "CDMX", "", "DF"},
        {"YV", "YV1", "", "YV1"},
        {"0150", "01", "", "01"},
        {"0150", "50", "", "50"},
        // A number with fewer or more leading zeros is the same prefecture; 51 is none.
        {"0150", "1", "", "01"},
        {"0150", "001", "", "01"},
        {"0150", "51", "", ""},
        {"BRASIL", "ES", "", "ES"},
        {"BRASIL", "CVA", "", ""},
        {"HOLYLAND", "H03AK", "", "H03AK"},
        {"Provincie", "GR", "", "GR"},
        {"Provincie", "LB", "", "LB"},
        {"REF", "01", "", "01"},
        {"REF", "2A", "", "2A"},
        {"REF", "00", "", "00"},
        {"REF", "FY", "", "FY"},
        {"REF", "99", "", ""},
        {"ON", "AN", "", "AN"},
        {"ON", "WV", "", "WV"},
        {"CT", "AV", "", "AV"},
        {"CT", "VS", "", "VS"},
        {"ARI", "OG", "", "OG"},
        {"ARI", "RM", "", "RM"},
        {"CNCW", "SMR", "", "SMR"},
        {"CNCW", "TF", "", "TF"},
    };
    for (const auto& c : cases) {
        // Each failure reports the same source line, so the trace names the type, abbreviation and
        // group that tell the rows apart.
        SCOPED_TRACE(std::string(c.type) + " " + c.abbreviation + " " + c.group);
        EXPECT_EQ(Key(c.type, c.abbreviation, c.group), QString::fromUtf8(c.key));
    }
    // A Pennsylvania county tells its ARRL section through its longer form.
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "ALL", "PA"), "ALLWPA");
    // The search runs the other way here, from the key to an abbreviation. Both ALL and ALLWPA
    // have the key ALL, as the table above shows, and the longer one must win because it carries
    // the section.
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "YOR", "PA"), "YOREPA");
    // The Spanish lists count as loaded only while each province maps to itself.
    for (const char* type : {"EARTTY", "EAPSK"})
        EXPECT_EQ(Count("select count(*) from Lookup where Type = ? and Key <> Abbreviation", {type}), 0) << type;
    // Counts are pinned next to the single values, since the samples above would not notice a lost
    // or an extra row elsewhere in a list.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'EARTTY'"), 52);
    // The national lists of the Dutch, French, Belgian, Portuguese, Italian and Spanish contests.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'Provincie'"), 12);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'REF'"), 109);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'ON'"), 11);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CT'"), 20);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'ARI'"), 112);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CNCW'"), 53);
    // The ARRL sections, the states (with DC) and the provinces as the province upgrade writes them.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'SECTION' and Key = Abbreviation"), 85);
    // The 50 states and DC. A province left over in this list, or DC written twice, would change
    // the number.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'State'"), 51);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'Province'"), 15);
    // The condition leaves other spellings out of the count: ON with the key ON is counted, VA3
    // with the key ON is not.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = '50SDC14PX' and Key = Abbreviation"), 97);
}

TEST_F(ShippedSectionFiles, TheStatesFileReplacesEveryListItNames) {
    LoadAll();
    // Taken from the first load instead of being written as a number, so the test holds when the
    // shipped list changes.
    const int states = Count("select count(*) from Lookup where Type = '50S13P'");
    // A stray row in a list the file names, under group 9. The reload must remove it, so the count
    // has to return to the earlier value.
    DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation, SubType) values ('50S13P', 'XX', 'XX', '9')");
    // A list of the operator's own that the file does not name; the reload must not touch it.
    DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation) values ('OWNLIST', 'XX', 'XX')");
    // With this list gone the states file counts as not loaded, so the step imports it again.
    // Otherwise it would leave the table alone and the stray row would stay.
    DBInterface::ExecuteSQL("delete from Lookup where Type = '50SVER'");
    // Only this step runs again, so the result can be put down to the states file and to no other
    // loader.
    for (const auto& step : DBInterface::SectionListSteps())
        if (QLatin1String(step.name) == QLatin1String("LoadStatesAndProvincesSecFile")) DBInterface::RunSectionListStep(step);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = '50S13P'"), states);
    EXPECT_EQ(Key("50S13P", "XX"), "");
    EXPECT_EQ(Key("OWNLIST", "XX"), "XX");
    EXPECT_EQ(Key("50SVER", "Ver23"), "VER23");
}

// ---- cross-checks against the country file of Debian's hamradio-files ----

class ShippedListsAgainstCountryFile : public ShippedSectionFiles {
protected:
    // The order counts: the base class sets up the database and the files, then the country tables
    // held in memory are dropped, so that lookups use the country file imported next and not data
    // of an earlier test. The section lists come last. Without the installed country file the test
    // is skipped.
    void SetUp() override {
        ShippedSectionFiles::SetUp();
        if (!QFile::exists(QString::fromUtf8(kCountryFile))) TOVO_SKIP_WITHOUT_PEER() << "hamradio-files is not installed";
        CountryTables::Invalidate();
        CountryFile::ImportInto(*db, QString::fromUtf8(kCountryFile));
        LoadAll();
    }
    // Drops the country tables before the base class takes the database down, so the next test
    // does not work with countries of this one.
    void TearDown() override {
        CountryTables::Invalidate();
        ShippedSectionFiles::TearDown();
    }
    // Works on a new Country for each call, so nothing found for one prefix can carry over to the
    // next.
    static QString CountryOf(const QString& call) {
        Country c;
        c.FindCountry(call);
        return c.CountryPrefix();
    }
    static constexpr const char* kCountryFile = "/usr/share/hamradio-files/cty.dat";
};

TEST_F(ShippedListsAgainstCountryFile, EveryCallAreaPrefixIsOfItsCountry) {
    // Dresk: each prefix belongs to the country of its call area (VO and VY areas are Canada's).
    // BARTG and Anatol hold the same areas (Anatol with Turkey's, BARTG without New Zealand's).
    auto rs = db->OpenRecordset("select Abbreviation, Key from Lookup where Type in ('Dresk', 'BARTG', 'Anatol')",
                                DBInterface::RecordsetKind::Snapshot);
    QStringList wrong;
    // Counts the rows read. The check at the end needs more than 1000, because a list that failed
    // to load would give no wrong prefixes and seem to pass.
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString prefix = rs.Field(0).toString();
        // The key is a country with the digit of its call area, so dropping the last character
        // leaves the country: K1 becomes K and JA1 becomes JA. VO1 becomes VO and is then turned
        // into VE, the prefix under which the country file has Canada.
        QString country = rs.Field(1).toString().chopped(1);
        if (country == QLatin1String("VO") || country == QLatin1String("VY")) country = QStringLiteral("VE");
        // A bare prefix is not a call, so a made-up suffix completes it: AA1 is looked up as
        // AA1XYZ and must come out as K.
        const QString found = CountryOf(prefix + QStringLiteral("XYZ"));
        if (found != country) wrong << prefix + " -> " + found + ", listed " + rs.Field(1).toString();
    }
    EXPECT_GT(n, 1000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();

    // The Scandinavian prefixes and call areas are calls of the Scandinavian countries.
    wrong.clear();
    // These lists are tested for membership alone: it is enough that the country is one of the
    // Scandinavian set the contest rules use, whichever key the row has.
    auto scand = db->OpenRecordset("select Abbreviation from Lookup where Type in ('Scand', 'SAC')",
                                   DBInterface::RecordsetKind::Snapshot);
    n = 0;
    for (; !scand.Eof(); scand.MoveNext(), ++n) {
        const QString prefix = scand.Field(0).toString();
        if (!RulesKit::ScandinavianCountries().contains(CountryOf(prefix + QStringLiteral("XYZ")))) wrong << prefix;
    }
    EXPECT_GT(n, 500);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();

    // The Canadian district prefixes of the state and province lists are Canadian calls.
    wrong.clear();
    // The pattern takes two letters and a digit, such as VE3 or VY0, and so leaves out the state
    // and province codes of the same lists, such as NY or ON. The lists overlap, hence the
    // distinct.
    auto ve = db->OpenRecordset("select distinct Abbreviation from Lookup where Type in ('13P', '50S13P', '50SDC14P', "
                                "'48S14P', '48SDC14P', '9P', 'ARRL8VE') and Abbreviation glob '[A-Z][A-Z][0-9]'",
                                DBInterface::RecordsetKind::Snapshot);
    n = 0;
    for (; !ve.Eof(); ve.MoveNext(), ++n) {
        const QString prefix = ve.Field(0).toString();
        // Newfoundland, Labrador and the northern prefixes (VO and VY) must also come out as VE,
        // since the country file counts them as Canada.
        if (CountryOf(prefix + QStringLiteral("XYZ")) != QLatin1String("VE")) wrong << prefix;
    }
    EXPECT_GT(n, 15);
    // Sable and St. Paul are entities of their own: a list names them on purpose.
    wrong.removeAll(QStringLiteral("CY0"));
    // Taken out after the loop and by name, so any other prefix outside Canada still fails.
    wrong.removeAll(QStringLiteral("CY9"));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// The YU DX prefixes are calls of Serbia, whose WPX prefixes that contest counts.
TEST_F(ShippedListsAgainstCountryFile, TheYuDxPrefixesAreCallsOfSerbia) {
    auto rs = db->OpenRecordset("select Abbreviation from Lookup where Type = 'YUDX'", DBInterface::RecordsetKind::Snapshot);
    QStringList wrong;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString prefix = rs.Field(0).toString();
        if (CountryOf(prefix + QStringLiteral("XYZ")) != QLatin1String("YU")) wrong << prefix;
    }
    // An exact number, since the list is short: a lost prefix fails here, and an empty list can't
    // pass for a correct one.
    EXPECT_EQ(n, 20);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

}  // namespace
