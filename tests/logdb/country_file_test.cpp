/*
 * Imports country files into a test database and checks the tables CTYDAT, Prefixes and CtyPrefix,
 * the stored file date and the look-ups that rest on them. ImportInto is called directly and
 * throws on a bad file. ImportCountryFile takes wl_cty.dat from the data folder or asks for a
 * file, and reports through a message box, the status line or the error log. A failed import has
 * to leave tables, date and look-ups as they were. The look-ups use a copy of the tables held in
 * memory, which belongs to one database file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "core/date_utils.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/database_init.h"
#include "logdb/lookup_table.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

// Returns nothing if the file cannot be opened, so these tests need TOVO_SOURCE_DIR to point at
// the source tree.
QByteArray FixtureBytes() {
    QFile f(qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/logdb/fixtures/country_small.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using TestSupport::StatusWindow;

class CountryFileImport : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // The copy of the tables outlives a test, so one left by an earlier test could answer for
        // this new database.
        CountryTables::Invalidate();
        fixture = WriteDataFile(QStringLiteral("wl_cty.dat"), FixtureBytes());
        gStation = &station;
        gEntryWindow1 = &window;
    }
    void TearDown() override {
        // Both globals point at members of this object and must not outlive it.
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        CountryTables::Invalidate();
        LogDatabaseTest::TearDown();
    }
    Station station;
    StatusWindow window;
    struct Counts {
        // Rows in CTYDAT, Prefixes and CtyPrefix, in this order.
        int countries, prefixes, overrides;
        bool operator==(const Counts&) const = default;
    };
    Counts TableCounts() {
        return {Count(QStringLiteral("select count(*) from CTYDAT")), Count(QStringLiteral("select count(*) from Prefixes")),
                Count(QStringLiteral("select count(*) from CtyPrefix"))};
    }
    // Gives the values of the first row, or an empty list if there is none, so callers check the
    // size before they use an index.
    QVariantList Row(const QString& sql, const QVariantList& params) {
        auto rs = db->OpenRecordset(sql, DBInterface::RecordsetKind::Snapshot, params);
        QVariantList values;
        if (!rs.Eof())
            for (int k = 0; k < rs.FieldCount(); ++k) values << rs.Field(k);
        return values;
    }
    static Country Find(const char* call) {
        Country c;
        c.FindCountry(QString::fromUtf8(call));
        return c;
    }
    QString fixture;
};

const QVariant kNull = QVariant(QMetaType(QMetaType::Int));

TEST_F(CountryFileImport, FillsTheThreeTablesAndRecordsTheFileDate) {
    CountryFile::ImportInto(*db, fixture);
    // These counts belong to country_small.dat and have to change with it.
    EXPECT_EQ(TableCounts(), (Counts{11, 88, 9}));

    // Sicily lies east of Greenwich, yet its longitude and GMT correction are negative: the table
    // counts east as negative.
    EXPECT_EQ(Row(QStringLiteral("select Name, CQZone, IARUZone, Continent, Latitude, Longitude, GMTCorrection, IsStarred "
                                 "from CTYDAT where MasterPrefix = ?"),
                  {QStringLiteral("IT9")}),
              (QVariantList{QStringLiteral("Sicily"), 15, 28, QStringLiteral("EU"), 37.5, -14.0, -1.0, 1}));
    struct PrefixCase {
        const char* prefix;
        QVariantList row;  // MasterPrefix, IsCall, CQZone, IARUZone, IsStarred
    };
    const PrefixCase prefixes[] = {
        {"IT9", {QStringLiteral("IT9"), 0, kNull, kNull, 1}},
        {"I1DUP", {QStringLiteral("DL"), 1, kNull, kNull, 0}},  // the first of the two is kept
        {"I2ZON", {QStringLiteral("I"), 1, kNull, 8, 0}},
        {"3H0", {QStringLiteral("BY"), 0, 23, 42, 0}},
        {"XO", {QStringLiteral("VE"), 0, kNull, kNull, 0}},  // second line of a country
    };
    for (const PrefixCase& c : prefixes) {
        const QVariantList row =
            Row(QStringLiteral("select MasterPrefix, IsCall, CQZone, IARUZone, IsStarred from Prefixes where Prefix = ?"),
                {QString::fromUtf8(c.prefix)});
        ASSERT_EQ(row.size(), c.row.size()) << c.prefix;
        // Nulls are matched as Null and other values as text, so a zone that comes back as another
        // number type still compares equal.
        for (int k = 0; k < row.size(); ++k)
            EXPECT_EQ(row[k].isNull() ? QVariant() : row[k].toString(), c.row[k].isNull() ? QVariant() : c.row[k].toString())
                << c.prefix << " column " << k;
    }
    // Zone-override entries, the first one over two lines, one item without zones.
    EXPECT_EQ(Row(QStringLiteral("select CQZone, IARUZone from CtyPrefix where MasterPrefix = 'K' and Prefix = 'K7'"), {}),
              (QVariantList{3, 6}));
    const QVariantList bare =
        Row(QStringLiteral("select CQZone, IARUZone from CtyPrefix where MasterPrefix = 'UA0' and Prefix = 'UA0B'"), {});
    ASSERT_EQ(bare.size(), 2);
    EXPECT_TRUE(bare[0].isNull() && bare[1].isNull());

    const QDateTime fileTime = QFileInfo(fixture).lastModified().toUTC();
    const QDateTime stored = DBInterface::SqlToDateTime(DBInterface::GetCountryFileDate());
    // The stored date may lie up to a second after the file's, but not before it. If 10:00:00.250
    // were cut down to 10:00:00, the file would count as newer than its own import.
    EXPECT_GE(stored, fileTime);
    EXPECT_LT(stored, fileTime.addSecs(1));
    // The start-up check then finds nothing newer to import.
    EXPECT_FALSE(DBInterface::IsCountryFileOutOfDate());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(CountryFileImport, LookUpsFollowEachImport) {
    // This look-up also runs while the tables are empty, so the checks below fail if what it found
    // is kept past the import.
    EXPECT_TRUE(Find("DL1ABC").CountryPrefix().isEmpty());  // nothing imported yet
    CountryFile::ImportInto(*db, fixture);
    const Country w6 = Find("W6XYZ");
    EXPECT_EQ(w6.CountryPrefix(), QStringLiteral("K"));
    EXPECT_EQ(w6.CQZone(), 3);
    EXPECT_EQ(w6.IARUZone(), 6);
    EXPECT_EQ(Find("DL1ABC").CQZone(), 14);

    // A second import replaces everything; the look-ups see the new file at once.
    QByteArray changed = FixtureBytes();
    // The fixture gives Germany zone 14, so a 40 can only come from the new file.
    changed.replace("Fed. Rep. of Germany:     14:", "Fed. Rep. of Germany:     40:");
    CountryFile::ImportInto(*db, WriteDataFile(QStringLiteral("wl_cty.dat"), changed));
    // The same counts as after one import: the old rows were replaced, not added to.
    EXPECT_EQ(TableCounts(), (Counts{11, 88, 9}));
    EXPECT_EQ(Find("DL1ABC").CQZone(), 40);
}

// The import keeps the rows it wrote as the look-ups' copy; that copy serves the file it was
// written to, also through a later connection, never another database file.
TEST_F(CountryFileImport, TheImportedCopyServesOnlyItsOwnFile) {
    const QString other = DataFile("other.db");
    {
        // Another database whose Germany lies in zone 40, written before the import below.
        DBInterface::CreateTemplateDatabase(other);
        auto second = DBInterface::Database::Open(other);
        CountryFile::ImportInto(*second, fixture);
        // Changed in the table directly, after the import kept its copy with zone 14. A look-up
        // that gives 40 must therefore have read this file's table.
        second->ExecuteStrict(QStringLiteral("UPDATE CTYDAT SET CQZone = 40 WHERE MasterPrefix = 'DL'"));
    }
    CountryTables::Invalidate();
    CountryFile::ImportInto(*db, fixture);
    EXPECT_EQ(Find("DL1ABC").CQZone(), 14);

    // The look-ups work on whichever database this reference names. An answer of 14 here would
    // come from the copy that belongs to the first file.
    DBInterface::gLogDatabaseRef = DBInterface::Database::Open(other);
    EXPECT_EQ(Find("DL1ABC").CQZone(), 40);
    // Back on the first file through a new connection: its own tables again.
    DBInterface::gLogDatabaseRef = DBInterface::Database::Open(DBInterface::gDatabaseName);
    EXPECT_EQ(Find("DL1ABC").CQZone(), 14);
    // Puts the fixture's own connection back before TearDown.
    DBInterface::gLogDatabaseRef = db;
}

TEST_F(CountryFileImport, FailedImportKeepsTheOldTables) {
    CountryFile::ImportInto(*db, fixture);
    const Counts before = TableCounts();
    const QString date = DBInterface::GetCountryFileDate();
    // Each of these ends the import halfway through the file.
    const char* const tails[] = {
        "Zed:  1: 2: EU: 0: 0: 0: ZZ:\n    ZZ,=ZZ1A(4;\n",   // a bracket without its end
        "#K K1(5);\n",                                     // an override entry without ":"
        "#K: K2(x)[8];\n",                                 // a zone that is not a number
        "#K: K2(5)[8\n;\n",                                // an override without its "]"
        "#BY: BY1(24), BY1(23);\n",                        // the same pair twice
        "#VK: VK1(30),\n    VK2(30)\n",                    // the file ends inside the entry
    };
    for (const char* tail : tails) {
        // Zulu stands first and the broken text last, so the import has good entries behind it
        // when it fails. Finding Z9 afterwards would show that part of the refused file had
        // stayed.
        const QString path = WriteDataFile(QStringLiteral("broken.dat"), "Zulu: 1: 1: AF: 0: 0: 0: Z9:\n Z9;\n" + FixtureBytes() + tail);
        EXPECT_ANY_THROW(CountryFile::ImportInto(*db, path)) << tail;
        EXPECT_EQ(TableCounts(), before) << tail;
        // The look-ups must be as untouched as the tables, not just the row counts.
        EXPECT_TRUE(Find("Z91A").CountryPrefix().isEmpty()) << tail;
    }
    EXPECT_EQ(DBInterface::GetCountryFileDate(), date);

    // Through the entry window's menu: reported under its handler, tables as they were.
    WriteDataFile(QStringLiteral("wl_cty.dat"), FixtureBytes() + tails[0]);
    // With true the import takes wl_cty.dat from the data folder without asking. The error does
    // not reach the caller; it goes to the log under the menu handler's name.
    CountryFile::ImportCountryFile(true);
    EXPECT_EQ(TableCounts(), before);
    QFile log(DataFile(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("mnu_ReloadCTYDAT_Click"));
}

TEST_F(CountryFileImport, RandomAndCutFilesAreRefusedWithTheReasonShown) {
    using Platform::FileDialogRecorder;
    using Platform::MsgBoxRecorder;
    CountryFile::ImportInto(*db, fixture);
    const Counts before = TableCounts();
    const QString date = DBInterface::GetCountryFileDate();
    const QByteArray whole = FixtureBytes();
    // Cut right after the marker: inside a country's prefix list, a bracket, a header line and
    // a zone-override entry.
    auto cutAfter = [&](const char* marker) {
        const qsizetype at = whole.indexOf(marker);
        // A marker that is not in the fixture gives index -1, and the cut would fall in the wrong
        // place.
        EXPECT_GE(at, 0) << marker;
        return whole.left(at + qsizetype(qstrlen(marker)));
    };
    QByteArray random(6000, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(37);
    for (char& c : random) c = static_cast<char>(generator.bounded(256));
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;  // in the box and on the status line; "" for the plain refusal
    } cases[] = {
        {"random bytes", random, ""},
        {"random bytes after a header line", "Zulu: 1: 1: AF: 0: 0: 0: Z9:\n" + random, ""},
        {"cut inside a prefix list", cutAfter("VD,VE,VG,\n"), "ends inside the entry of VE: the file is cut short"},
        {"cut inside a bracket", cutAfter("=I3ZON(5"), "lacks its ')'"},
        {"cut inside a header line", cutAfter("Australia:                30:  55"), "the file is cut short"},
        {"cut inside an override entry", cutAfter("#K: K1(5)[8], K6(3)[6],\n"), "ends inside the zone override entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Box and status line still hold the previous case; once emptied, they can only show this
        // one.
        MsgBoxRecorder::Clear();
        window.text.clear();
        window.picture.clear();
        const QString path = WriteDataFile(QStringLiteral("download.dat"), c.bytes);
        // The answer must be queued before the import, which asks for a file when called with
        // false.
        FileDialogRecorder::QueueAnswer(path);
        CountryFile::ImportCountryFile(false);
        EXPECT_EQ(TableCounts(), before);
        EXPECT_EQ(DBInterface::GetCountryFileDate(), date);
        EXPECT_EQ(Find("DL1ABC").CQZone(), 14);
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        const QString box = MsgBoxRecorder::Boxes()[0].text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Invalid wl_cty.dat file"))) << box.toStdString();
        EXPECT_TRUE(window.text.startsWith(QStringLiteral("Reload of ") + path + QStringLiteral(" failed: ")))
            << window.text.toStdString();
        EXPECT_FALSE(window.picture.isEmpty());  // red
        // Looks at the first character: for an empty reason that is the terminating zero, and the
        // checks of the longer text are skipped.
        if (*c.reason) {
            EXPECT_TRUE(box.contains(QString::fromUtf8(c.reason))) << box.toStdString();
            EXPECT_TRUE(box.endsWith(QStringLiteral("The country list in the database is unchanged.")));
            EXPECT_TRUE(window.text.contains(QString::fromUtf8(c.reason))) << window.text.toStdString();
        }
    }
}

TEST_F(CountryFileImport, OperatorChoosesTheFile) {
    using Platform::FileDialogRecorder;
    using Platform::MsgBoxRecorder;
    CountryFile::ImportInto(*db, fixture);
    const Counts before = TableCounts();

    // Not a country file: refused before anything is deleted.
    FileDialogRecorder::QueueAnswer(WriteDataFile(QStringLiteral("notes.dat"), "just some\ntext;\n#and a hash line\n"));
    CountryFile::ImportCountryFile(false);
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, QStringLiteral("Country File Import"));
    EXPECT_EQ(FileDialogRecorder::Requests()[0].filter, QStringLiteral("DAT files|*.DAT|All files (*.*)|*.*"));
    EXPECT_EQ(FileDialogRecorder::Requests()[0].fileName, QStringLiteral("wl_cty.dat"));
    // This is the whole text: no reason follows it, as it does for a file that is cut short.
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{QStringLiteral("Invalid wl_cty.dat file")});
    EXPECT_EQ(TableCounts(), before);

    // A path that does not exist.
    MsgBoxRecorder::Clear();
    const QString missing = DataFile(QStringLiteral("gone.dat"));
    FileDialogRecorder::QueueAnswer(missing);
    CountryFile::ImportCountryFile(false);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral("Invalid filename: ") + missing);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("File open error"));

    // Cancelled: nothing happens. A good file is imported.
    MsgBoxRecorder::Clear();
    // No answer is queued, which stands for a cancelled dialog.
    CountryFile::ImportCountryFile(false);
    QByteArray one = "Zulu: 1: 1: AF: 0: 0: 0: Z9:\n Z9;\n";
    FileDialogRecorder::QueueAnswer(WriteDataFile(QStringLiteral("one.dat"), one));
    CountryFile::ImportCountryFile(false);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    // One country and its one prefix take the place of the eleven countries, and the nine
    // overrides are gone too.
    EXPECT_EQ(TableCounts(), (Counts{1, 1, 0}));
    EXPECT_EQ(window.text, QStringLiteral("Reload of ") + DataFile(QStringLiteral("one.dat")) + QStringLiteral(" complete. "));
    // No picture marks success; a failed import shows one.
    EXPECT_TRUE(window.picture.isEmpty());
    EXPECT_EQ(Find("Z91A").CountryPrefix(), QStringLiteral("Z9"));
}

TEST_F(CountryFileImport, ZoneQueriesForALoggedContact) {
    CountryFile::ImportInto(*db, fixture);
    using ZoneQuery = void (*)(const DBInterface::Recordset&, int&, int&);
    struct Case {
        const char* what;
        ZoneQuery query;
        const char* call;
        const char* countryPrefix;
        const char* wpx;
        // An expected 0 means that there is no such zone to give, which is not an error. The entry
        // of I2ZON has an IARU zone alone, so cq stays 0 and iaru becomes 8.
        int cq, iaru;  // after starting from 0, 0
    };
    const Case cases[] = {
        {"country", DBInterface::GetCountryZones, "DL1ABC", "DL", "DL1", 14, 28},
        {"whole call", DBInterface::GetCallZones, "I3ZON", "I", "I3", 5, 8},
        {"whole call, IARU only", DBInterface::GetCallZones, "I2ZON", "I", "I2", 0, 8},
        {"not a listed call", DBInterface::GetCallZones, "I1ABC", "I", "I1", 0, 0},
        {"prefix", DBInterface::GetPrefixZones, "3H0X", "BY", "3H0", 23, 42},
        {"prefix without zones", DBInterface::GetPrefixZones, "BY1AA", "BY", "BY1", 0, 0},
        {"Canadian district", DBInterface::GetCtyPrefixZones, "VA3XYZ", "VE", "VA3", 4, 4},
        {"US call area", DBInterface::GetCtyPrefixZones, "W6XYZ", "K", "W6", 3, 6},
        {"Asiatic Russian area and letter", DBInterface::GetCtyPrefixZones, "UA9AA", "UA9", "UA9", 17, 30},
    };
    for (const Case& c : cases) {
        const QString call = QString::fromUtf8(c.call);
        // Leaves the row of this case as the only one, so that the recordset opens on it.
        db->Execute(QStringLiteral("delete from ZUZOR"));
        // Country and WPX prefix are written straight into the row, so no look-up of the call has
        // a part in the zones found.
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, CountryPrefix, WPXPrefix, ContestNR) "
                                   "values ('2024-03-20 10:00:00', ?, ?, ?, 0)"),
                    {call, QString::fromUtf8(c.countryPrefix), QString::fromUtf8(c.wpx)});
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR"));
        int cq = 0, iaru = 0;
        c.query(rs, cq, iaru);
        EXPECT_EQ(cq, c.cq) << c.what;
        EXPECT_EQ(iaru, c.iaru) << c.what;
    }

    // Now the country is unknown and the WPX prefix empty. A call without an entry leaves zeros,
    // but here both queries throw, and with different exception types, so a caller has to be ready
    // for both.
    db->Execute(QStringLiteral("update ZUZOR set CountryPrefix = 'XX', WPXPrefix = ''"));
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR"));
    int cq = 0, iaru = 0;
    EXPECT_THROW(DBInterface::GetCountryZones(rs, cq, iaru), DatabaseError);
    EXPECT_THROW(DBInterface::GetPrefixZones(rs, cq, iaru), InvalidCallError);
}

}  // namespace
