// Section files into table Lookup: the file format, the all-or-nothing import and the
// loaders that run when a database is opened.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "logdb/shared_routines.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using Platform::MsgBoxRecorder;

// Fixture that turns table Lookup into lists of strings, so a test can state the content, order
// and duplicates of the rows in one comparison. AddRow writes straight to the table, past the
// import, to set up the old state; Import then runs the code under test, and Rows or Dump tells
// what it left.
class SectionListTest : public LogDbTest::LogDatabaseTest {
protected:
    // Every row of table Lookup of these Types, in order: "Type|Key|Abbreviation|SubType".
    QStringList Rows(const QString& where = "1 = 1") {
        QStringList rows;
        // The condition is pasted into the statement as it stands, so a caller passes complete SQL
        // with its own quotes. Sorting by AutoNR gives the order in which the rows were written,
        // which the tests rely on to tell old rows from new ones.
        auto rs = db->OpenRecordset("select Type, Key, Abbreviation, SubType from Lookup where " + where +
                                        " order by AutoNR",
                                    DBInterface::RecordsetKind::Snapshot);
        // A Null SubType and an empty one both end in a bare bar, as in "YO|BH|BH|", so these
        // strings do not tell the two apart.
        for (; !rs.Eof(); rs.MoveNext())
            rows << QStringList{rs.Field(0).toString(), rs.Field(1).toString(), rs.Field(2).toString(),
                                rs.Field(3).toString()}
                        .join('|');
        return rows;
    }
    void AddRow(const QString& type, const QString& key, const QString& abbreviation, const QString& group = {}) {
        DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation, SubType) values (?, ?, ?, ?)",
                                {type, key, abbreviation, group});
    }
    // The defaults are the strict form: the type line must carry SUBTYPE= (the group after it may
    // be empty), old rows are replaced and values are upper-cased. A test switches off the part it
    // is about.
    bool Import(const QString& path, const QString& type, bool subtypeRequired = true, bool replace = true,
                bool upperCase = true) {
        return TovoLoggerCommon::ImportSectionFile(nullptr, path, type, subtypeRequired, replace, upperCase);
    }
    // The operator's view of the table, with the database's own tool.
    QString Dump() {
        // Without the tool both dumps of a test are the same text, so comparing them passes and
        // the check on Rows alone decides.
        const QString tool = QStandardPaths::findExecutable("sqlite3");
        if (tool.isEmpty()) return "sqlite3 missing";
        QProcess p;
        p.start(tool, {DataFile("ham.db"), ".dump Lookup"});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(SectionListTest, TheFileGivesOneRowPerDataLine) {
    // An empty type takes whatever list the file names, as the case with ABCDEFGHIJK shows;
    // otherwise the name must match, without regard to case ("ari" takes TYPE=ARI). The expected
    // rows put Key before Abbreviation, the reverse of the file: "AB x ALBA" has AB as its first
    // word and ALBA as its last and gives "YO|ALBA|AB|". A single word serves as both.
    const struct Case {
        const char* what;
        const char* contents;
        const char* type;
        bool upperCase;
        bool result;
        QStringList rows;
    } cases[] = {
        {"first word and last word", "TYPE=YO SUBTYPE=\r\nAB ALBA\r\nBH\r\nAB x ALBA\r\n", "YO", true, true,
         {"YO|ALBA|AB|", "YO|BH|BH|", "YO|ALBA|AB|"}},
        {"lines before the type line, comments, blanks and tabs",
         "Sections of the test\r\nTYPE=ARI SUBTYPE=north\r\n' comment\r\n\r\n  \t \r\n\tog\tx\tOGLIASTRA \r\n", "ari",
         true, true, {"ARI|OGLIASTRA|OG|NORTH"}},
        {"as written without upper-casing", "TYPE=RSGB SUBTYPE=\nPe Perth\n", "RSGB", false, true, {"RSGB|Perth|Pe|"}},
        {"an apostrophe is part of a value", "TYPE=PROVINCIE SUBTYPE=\r\nN'H N'HOLLAND\r\n", "PROVINCIE", true, true,
         {"PROVINCIE|N'HOLLAND|N'H|"}},
        {"a later type line starts a list of its own group", "TYPE=QSOPARTY SUBTYPE=AL\nAUT\nTYPE=QSOPARTY SUBTYPE=CA\nALAM\n",
         "QSOPARTY", true, true, {"QSOPARTY|AUT|AUT|AL", "QSOPARTY|ALAM|ALAM|CA"}},
        {"names end at 9 characters and at a blank", "TYPE=ABCDEFGHIJK SUBTYPE=LONGGROUPNAME\nX\n", "", true, true,
         {"ABCDEFGHI|X|X|LONGGROUP"}},
        {"the comma after the name belongs to it", "Type=QSOPARTY, SubType=CA\nALAM\n", "QSOPARTY", true, false, {}},
        {"no type line", "AB ALBA\nthe end\n", "YO", true, false, {}},
        {"another list than expected", "TYPE=NAUR SUBTYPE=\nAB\n", "YO", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, since the refused cases expect no rows at all and would otherwise
        // find those of the case before.
        DBInterface::ExecuteSQL("delete from Lookup");
        const QString path = WriteDataFile("test.sec", c.contents);
        EXPECT_EQ(Import(path, c.type, true, true, c.upperCase), c.result);
        EXPECT_EQ(Rows(), c.rows);
    }
    // The name runs up to the blank, so the comma stays in it and "QSOPARTY," does not equal the
    // expected "QSOPARTY". That is why the case with the comma is refused.
    EXPECT_EQ(TovoLoggerCommon::SectionListName("Type=QSOPARTY, SubType=CA"), "QSOPARTY,");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();
}

TEST_F(SectionListTest, ReplacingTakesTheGroupOrTheWholeListOfAStatesFile) {
    // Two groups of one list, two lists that the states file will name and one that it will not:
    // each import below must clear its own part and leave the rest.
    AddRow("QSOPARTY", "OLD", "OLD", "AL");
    AddRow("QSOPARTY", "KEEP", "KEEP", "CA");
    AddRow("STATE", "XX", "XX", "1");
    AddRow("PROVINCE", "YY", "YY");
    AddRow("SECTION", "STAY", "STAY");

    ASSERT_TRUE(Import(WriteDataFile("party.sec", "TYPE=QSOPARTY SUBTYPE=AL\nNEW\n"), "QSOPARTY"));
    // Only group AL was cleared: OLD is gone and KEEP of group CA stands. KEEP comes first because
    // it is the older row.
    EXPECT_EQ(Rows("Type = 'QSOPARTY'"), (QStringList{"QSOPARTY|KEEP|KEEP|CA", "QSOPARTY|NEW|NEW|AL"}));

    // Without a group the whole list goes; a states file replaces every list it names.
    const QString states = WriteDataFile("StatesAndProvinces.sec", "TYPE=STATE SUBTYPE=1\nCT\nTYPE=PROVINCE\nON\n");
    // With no group required, the second type line may lack SUBTYPE= and is still taken. XX and YY
    // go because the file names their lists; SECTION is not named, so STAY remains.
    ASSERT_TRUE(Import(states, "", false));
    EXPECT_EQ(Rows("Type in ('STATE', 'PROVINCE', 'SECTION')"),
              (QStringList{"SECTION|STAY|STAY|", "STATE|CT|CT|1", "PROVINCE|ON|ON|"}));

    // Without replace the rows are added.
    ASSERT_TRUE(Import(WriteDataFile("more.sec", "TYPE=SECTION\nMORE\n"), "SECTION", false, false));
    EXPECT_EQ(Rows("Type = 'SECTION'"), (QStringList{"SECTION|STAY|STAY|", "SECTION|MORE|MORE|"}));
}

TEST_F(SectionListTest, ABadLineLeavesTheTableAsItWasAndNamesTheLine) {
    // Two rows that a replacing import deletes. They must be there after the failure, so the
    // delete and the inserts have to stand or fall together.
    AddRow("YO", "OLD", "AB");
    AddRow("YO", "OLD2", "BH");
    QByteArray contents = "TYPE=YO SUBTYPE=\r\n";
    for (int i = 2; i <= 56; ++i) contents += "A" + QByteArray::number(i) + " COUNTY" + QByteArray::number(i) + "\r\n";
    contents += "TYPE=NAUR SUBTYPE=\r\nAB\r\n";  // line 57: another list
    const QString path = WriteDataFile("YO.sec", contents);
    const QString before = Dump();

    EXPECT_FALSE(Import(path, "YO"));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Error importing " + path);
    EXPECT_EQ(box.style, vbCritical);
    EXPECT_EQ(box.text, "Invalid Type: NAUR found in file. Aborting\r\nLine 57 of " + path + ": nothing was imported.");
    // The dump also covers what Rows leaves out, such as AutoNR, so old rows written again under
    // new numbers would show here.
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Rows("Type = 'YO'"), (QStringList{"YO|OLD|AB|", "YO|OLD2|BH|"}));
}

TEST_F(SectionListTest, AMissingFileOrGroupIsTold) {
    // A null contents stands for a file that must not exist. In the second case TYPE=YO names the
    // expected list, but the line has no SUBTYPE= while Import asks for one, so the file is
    // refused at its first line.
    const struct {
        const char* file;
        const char* contents;
        const char* text;
        int style;
        const char* title;
    } cases[] = {
        {"none.sec", nullptr, "Missing file in program directory: %1  ", vbOKOnly, "Tovo Logger"},
        {"nogroup.sec", "TYPE=YO\nAB\n",
         "First line of file must identify the type of file.  E.g. Type=QSOPARTY, SubType=CA  The name can be up to 9 "
         "characters.",
         vbCritical, "File error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The recorder keeps its boxes until it is cleared; without this the second case would
        // count two.
        MsgBoxRecorder::Clear();
        const QString path = c.contents ? WriteDataFile(c.file, c.contents) : DataFile(c.file);
        EXPECT_FALSE(Import(path, "YO"));
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QString::fromUtf8(c.text).replace("%1", path));
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, c.style);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, c.title);
    }
    EXPECT_TRUE(Rows("Type = 'YO'").isEmpty());
}

TEST_F(SectionListTest, TheSectionFileDialogAsksForSecFiles) {
    // The answer must be queued before the call, since the recorder takes the operator's place.
    // The recorded request then tells what the dialog would have shown.
    Platform::FileDialogRecorder::QueueAnswer(DataFile("x.sec"));
    EXPECT_EQ(TovoLoggerCommon::ChooseSectionFile("Import Section List", false), DataFile("x.sec"));
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    const auto& r = Platform::FileDialogRecorder::Requests()[0];
    EXPECT_EQ(r.filter, "SEC (Section) Files (*.SEC)|*.SEC|All files (*.*)|*.*");
    EXPECT_EQ(r.title, "Import Section List");
    EXPECT_EQ(r.fileName, "");
    EXPECT_FALSE(r.save);
}

// ---- the loaders ----

class SectionLoaderTest : public SectionListTest {
protected:
    // A small file for every loader, holding the row that tells its list is loaded.
    void WriteEveryFile() {
        // Keyed by file name, because several steps may read the same file: the first of them
        // writes the type line and the later ones add just their check row beneath it.
        QMap<QString, QByteArray> files;
        for (const auto& step : DBInterface::SectionListSteps()) {
            if (!*step.file) continue;
            QByteArray& f = files[step.file];
            // A step without a type of its own still needs a list name in its file, so the type of
            // its check row is used. The check abbreviation stands alone on its line and thereby
            // becomes both Key and Abbreviation.
            const QByteArray type = *step.type ? QByteArray(step.type) : QByteArray(step.checkType);
            if (f.isEmpty()) f = "TYPE=" + type + " SUBTYPE=" + step.checkGroup + "\r\n";  // one list per file
            f += QByteArray(step.checkAbbreviation) + "\r\n";
        }
        for (auto it = files.begin(); it != files.end(); ++it) WriteDataFile(it.key(), it.value());
        // The ARRL list has its own loader outside the step table, so the loop above does not
        // write its file.
        WriteDataFile("ARRL Sections.txt", "TYPE=SECTION\r\nGTA\r\nONT ON\r\n");
    }
    void RunAll() {
        for (const auto& step : DBInterface::SectionListSteps()) {
            // A step that fails throws. The exception is dropped here so that one missing file
            // does not keep the later lists from loading; the tests judge by the table and the
            // boxes.
            try {
                DBInterface::RunSectionListStep(step);
            } catch (const std::exception&) {
            }
        }
        DBInterface::LoadARRLSectionsFile();
    }
    const DBInterface::SectionListStep& Step(const char* name) {
        for (const auto& step : DBInterface::SectionListSteps())
            if (QLatin1String(step.name) == QLatin1String(name)) return step;
        // A misspelled step name ends the test with that name instead of running some other step.
        throw std::runtime_error(name);
    }
    int Count(const QString& where) { return db->Scalar("select count(*) from Lookup where " + where).toInt(); }
};

TEST_F(SectionLoaderTest, EveryListLoadsOnceAndIsThenLeftAlone) {
    // Pins the size of the step table: whoever adds or removes a step has to change this number
    // too.
    ASSERT_EQ(DBInterface::SectionListSteps().size(), 60u);
    WriteEveryFile();
    RunAll();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();
    for (const auto& step : DBInterface::SectionListSteps()) {
        if (step.check == DBInterface::SectionCheck::Upgrade) continue;
        EXPECT_TRUE(DBInterface::IsSectionListLoaded(step)) << step.name;
    }
    EXPECT_EQ(DBInterface::ValidateInLookup("SECTION", "GTA"), "GTA");
    EXPECT_EQ(DBInterface::ValidateInLookup("CT", "VS"), "VS");  // one file, two loaders

    // The operator's edits stay: a second opening imports nothing.
    AddRow("ARI", "EDITED", "ZZ");
    // The whole table is compared, not just the ARI rows, so a second import of any list would
    // show as changed or added rows.
    const QStringList before = Rows();
    RunAll();
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SectionLoaderTest, AMissingFileIsToldAndLeavesTheListMissing) {
    // A list missing from both the data folder and the installation (a damaged or partial
    // install): the load report tells it, no box does. Every list ships, so one of them stands
    // for such a list under a name no folder holds.
    DBInterface::SectionListStep missing = Step("LoadARISecFile");
    // The change is made to a copy, so the step table itself keeps the real file name for the
    // other tests.
    missing.file = "NotInstalled.sec";
    const DBInterface::SectionListStep* unshipped = &missing;
    try {
        DBInterface::RunSectionListStep(*unshipped);
        // Reached only if the step returns without throwing, which would mean the missing file
        // went unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Missing file in program directory: " + DataFile(QString::fromLatin1(unshipped->file)));
    }
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << unshipped->file;
    EXPECT_FALSE(DBInterface::IsSectionListLoaded(*unshipped));

    // A party file of the wrong list takes nothing away from the old list.
    AddRow("QSOPARTY", "OLD", "OLD", "AL");
    // The file is there but its first line names NAUR. The step must throw before the old rows are
    // lost, although the list lacks its check row and therefore counts as not loaded.
    WriteDataFile("QSOPARTY.sec", "TYPE=NAUR SUBTYPE=\nAB\n");
    EXPECT_THROW(DBInterface::RunSectionListStep(Step("LoadQSOPARTYSecFile")), std::exception);
    EXPECT_EQ(Rows("Type = 'QSOPARTY'"), QStringList{"QSOPARTY|OLD|OLD|AL"});
}

TEST_F(SectionLoaderTest, ListsThatAreOutOfDateLoadAgain) {
    WriteEveryFile();
    // These four overwrite the small files just written, so the expected rows below can be given
    // in full.
    WriteDataFile("REF.sec", "TYPE=REF SUBTYPE=\n01\n02\n");
    WriteDataFile("OBLAST.sec", "TYPE=OBLAST SUBTYPE=\n7T OBL\n");
    WriteDataFile("EARTTY.sec", "TYPE=EARTTY SUBTYPE=\nAB\n");
    WriteDataFile("QSOPARTY.sec", "TYPE=QSOPARTY SUBTYPE=AL\nVER15\nTYPE=QSOPARTY SUBTYPE=CA\nALAM\n");
    AddRow("REF", "01", "01");
    // Row 01 alone would look like a loaded list; it is the 99 that must bring about the new
    // import, after which 02 is there and 99 is gone.
    AddRow("REF", "99", "99");           // an old list
    AddRow("OBLAST", "ST", "7T");        // an old mapping
    AddRow("EARTTY", "ALBA", "AB");      // does not map to itself
    AddRow("QSOPARTY", "VER15", "VER15", "CA");  // the check row in another group
    // No type line of the file names group XX, yet STRAY must go as well: this loader clears the
    // whole QSOPARTY list, where the plain import with a group clears that group alone.
    AddRow("QSOPARTY", "STRAY", "STRAY", "XX");
    RunAll();
    EXPECT_EQ(Rows("Type = 'REF'"), (QStringList{"REF|01|01|", "REF|02|02|"}));
    EXPECT_EQ(Rows("Type = 'OBLAST'"), QStringList{"OBLAST|OBL|7T|"});
    EXPECT_EQ(Rows("Type = 'EARTTY'"), QStringList{"EARTTY|AB|AB|"});
    EXPECT_EQ(Rows("Type = 'QSOPARTY'"), (QStringList{"QSOPARTY|VER15|VER15|AL", "QSOPARTY|ALAM|ALAM|CA"}));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SectionLoaderTest, TheFixedListsAndUpgrades) {
    // In the order in which the loader writes them, because the rows are compared as an ordered
    // list further down.
    const QStringList provinces = {"AB", "NB", "NS", "QC", "ON", "MB", "SK", "BC", "NT", "NF", "LB", "NU", "YT", "PEI"};
    // Provinces filed under State: the upgrade must take YT and ON out, keep NY and add DC behind
    // it.
    AddRow("State", "YT", "YT");
    AddRow("State", "ON", "ON");
    AddRow("State", "NY", "NY");
    AddRow("Province", "YK", "YK");
    AddRow("Provincie", "GRO", "GR");
    RunAll();

    QStringList rtty;
    for (const QString& p : provinces) rtty << "CQWWRTTYS|" + p + "|" + p + "|";
    EXPECT_EQ(Rows("Type = 'CQWWRTTYS'"), rtty);
    EXPECT_EQ(Rows("Type = 'State'"), (QStringList{"State|NY|NY|", "State|DC|DC|"}));
    // One row more than the 14 provinces above: the old abbreviation YK stays valid and now leads
    // to YT.
    EXPECT_EQ(Count("Type = 'Province'"), 15);
    EXPECT_EQ(DBInterface::ValidateInLookup("Province", "YK"), "YT");
    EXPECT_EQ(Count("Type = 'Provincie'"), 12);
    EXPECT_EQ(DBInterface::ValidateInLookup("Provincie", "GR"), "GR");
    EXPECT_EQ(db->Scalar("select DupeType from Contest where Name = 'PACC'").toInt(), 2);
    EXPECT_TRUE(db->HasColumn("ZUZOR", "GridSquare"));
    EXPECT_TRUE(db->HasColumn("ZUZOR", "Operator"));

    // The province lists count as loaded from now on: the operator's edits stay.
    AddRow("CQWWRTTYS", "VE3", "ON3");
    // An added row and a changed Key leave all 14 abbreviations in place, so the list still counts
    // as loaded and both edits survive the next run.
    DBInterface::ExecuteSQL("update Lookup set Key = 'VE1' where Type = 'CQWWRTTYS' and Abbreviation = 'NS'");
    AddRow("Province", "XX", "XX");
    const QStringList edited = Rows();
    RunAll();
    EXPECT_EQ(Rows(), edited);

    // A list that lost one of its 14 provinces is written again.
    DBInterface::ExecuteSQL("delete from Lookup where Type = 'CQWWRTTYS' and Abbreviation = 'PEI'");
    // The rewrite covers the whole list: besides the return of PEI, the added VE3 row and the Key
    // VE1 of the earlier edits are gone.
    RunAll();
    EXPECT_EQ(Rows("Type = 'CQWWRTTYS'"), rtty);
}

}  // namespace
