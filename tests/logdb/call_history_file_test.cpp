/*
 * Feeds small texts to the call history import and compares table CallHist with the rows expected,
 * then exports the table and checks the file byte for byte. Rows are compared as text joined by
 * "|", with "~" for Null, as the fixture's Row and Dump build them. File dialogs and message boxes
 * go to recorders: an answer must be queued before the call that asks, and the boxes are cleared
 * where a test counts only those of its next step. Bad input is tested in two forms, lines that
 * are skipped and reported, and a line that stops the whole import.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "contest/contest_instance.h"
#include "logdb/call_history_file.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/call_history_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// The birth date of a row whose file gives none or one that cannot be read, such as "no date" in
// the last directive case.
const char* const kUnknownBirth = "1900-01-01 00:00:00";

class CallHistoryFile : public CallHistoryTest::Fixture {
protected:
    void Import(const QByteArray& contents) {
        TovoLoggerCommon::ImportCallHistFromFile(WriteDataFile("hist.txt", contents));
    }
    // A missing file gives "<missing>", so a comparison with "" proves that the file exists and is
    // empty.
    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // ExportCallHistory asks for its file through the dialog, so the path is queued first.
    void Export(const QString& path) {
        FileDialogRecorder::QueueAnswer(path);
        TovoLoggerCommon::ExportCallHistory();
    }
    // A new row as the reader writes it, with the columns given.
    static QString NewRow(const QString& call, const QString& loc1 = "~", const QString& loc2 = "~",
                          const QString& name = "", const QString& sect = "", const QString& state = "",
                          const QString& user = "") {
        // The parts stand in the order of the fixture's RowText without the note. The defaults
        // show what the reader stores for absent fields: Null locators, empty texts and CK -1.
        return QStringList{call, loc1, loc2, name, "-1", sect, state, kUnknownBirth, "", "", user}.join('|');
    }
};

TEST_F(CallHistoryFile, LinesBecomeRowsByTheirDirectives) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList rows;
        int boxes = 0;  // the box that tells of skipped lines
    };
    // Joined with a space the two make 81 characters. The limit of 60 keeps the 40 a's, the space
    // and 19 b's.
    const QString forty(40, 'a'), fortyB(40, 'b');
    // Without an !!Order!! line the fields come as in the export header, with UserText eleventh,
    // hence the long runs of commas. A directive acts on the lines after it. CT has one section,
    // so the state gives the section, while TX has several and leaves it empty. DC is not among
    // the 50 states and is stored as Null. Repeated user text is recognised whatever its case, so
    // "FIRST" adds nothing to "first second".
    const Case cases[] = {
        {"default order", "K1ABC,Joe,fn31\n", {NewRow("K1ABC", "FN31", "~", "JOE")}},
        {"semicolons", "k1abc ; Joe ;FN31\r\n", {NewRow("K1ABC", "FN31", "~", "JOE")}},
        {"equals wins over commas and semicolons", "!!Order!!=Call=Name=UserText\nK1ABC=Joe,Bob=hi;there\n",
         {NewRow("K1ABC", "~", "~", "JOE,BOB", "", "", "hi;there")}},
        {"a US section gives its state", "!!Order!!,Call,Sect\nK1ABC,ct\nW6XYZ,scv\nDL1AA,DX\n",
         {NewRow("K1ABC", "~", "~", "", "CT", "CT"), NewRow("W6XYZ", "~", "~", "", "SCV", "CA"),
          NewRow("DL1AA", "~", "~", "", "DX", "")}},
        {"a one-section state maps to its section", "!!MapStateToSect!!\n!!Order!!,Call,State\nK1ABC,CT\nK5AB,TX\n",
         {NewRow("K1ABC", "~", "~", "", "CT", "CT"), NewRow("K5AB", "~", "~", "", "", "TX")}},
        {"only the 50 states", "!!Validate50State!!\n!!order!!, call ,STATE\nK3AB,DC\nK2AB,NY\n",
         {NewRow("K3AB", "~", "~", "", "", "~"), NewRow("K2AB", "~", "~", "", "", "NY")}},
        {"grids cut to four", "!!FourCharGridSq!!\nK1ABC,,FN31PR,SS31\n", {NewRow("K1ABC", "FN31")}},
        {"six-character grid kept", "K1ABC,,fn31pr,JJ00\n", {NewRow("K1ABC", "FN31PR", "JJ00")}},
        {"a new grid pushes the old one to Loc2", "K1ABC,,FN31\nK1ABC,,FN42\n", {NewRow("K1ABC", "FN42", "FN31")}},
        {"without the alternate grid", "!!NoLoc2AltGrid!!\nK1ABC,,FN31\nK1ABC,,FN42\n", {NewRow("K1ABC", "FN42")}},
        {"user text appended once", "K1ABC,JOE,,,,,,,,,first\nK1ABC,,,,,,,,,,second\nK1ABC,,,,,,,,,,FIRST\n",
         {NewRow("K1ABC", "~", "~", "JOE", "", "", "first second")}},
        {"user text up to 60", QByteArray("!!Order!!,Call,UserText\nK1ABC,") + forty.toLatin1() + "\nK1ABC," +
                                   fortyB.toLatin1() + "\n",
         {NewRow("K1ABC", "~", "~", "", "", "", (forty + ' ' + fortyB).left(60))}},
        {"last user text", "!!NoAppendUserText!!\n!!Order!!,Call,UserText\nK1ABC,one\nK1ABC,two\n",
         {NewRow("K1ABC", "~", "~", "", "", "", "two")}},
        {"a note read as user text is dropped", "!!Order!!,Call,UserText\nK1ABC,File import edit\n", {NewRow("K1ABC")}},
        {"comments, blanks and empty calls skipped", "# K9XX,NO\n   \n ,JOE\n!!Order!!,Name\nK8XX\n!!Order!!,Call\nK1ABC\n",
         {NewRow("K1ABC")}},
        {"an order line alone is data, and no call sign", "!!Order!!\n", {}, 1},
        {"check and birth date", "!!Order!!,Call,CK,BirthDate,Exch1,Misc\nK1ABC,85,1979-03-01,dok1, x \nK2AB,x,no date\n",
         {"K1ABC|~|~||85|||1979-03-01 00:00:00|DOK1|X|", NewRow("K2AB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxRecorder::Clear();
        db->ExecuteStrict("delete from CallHist");
        // OLD1 is in none of the expected lists: an import replaces the table's content, even in
        // the case where the file yields no row at all.
        db->ExecuteStrict("insert into CallHist (Call, Name) values ('OLD1', 'GONE')");
        Import(c.file);
        EXPECT_EQ(Dump(), c.rows);
        EXPECT_EQ(MsgBoxRecorder::Boxes().size(), size_t(c.boxes)) << MsgBoxRecorder::Texts().join('|').toStdString();
    }
}

TEST_F(CallHistoryFile, NotesTellHowARowWasWritten) {
    // The second K1ABC line brings a new grid and moves FN31 to Loc2, which has a note of its own;
    // the second K2AB line only adds a name.
    Import("K1ABC,JOE,FN31\nK2AB\nK2AB,BOB\nK1ABC,,FN42\n");
    EXPECT_TRUE(Row("K1ABC").endsWith("|File import Loc2 edit"));
    EXPECT_TRUE(Row("K2AB").endsWith("|File import edit"));
    // This import starts from an emptied table, so K2AB counts as a new row again and loses the
    // edit note.
    Import("K2AB\n");
    EXPECT_TRUE(Row("K2AB").endsWith("|File import data"));
}

TEST_F(CallHistoryFile, ImportKeepsTheTablesIndexesAndTheConnectionsCache) {
    const auto indexes = [&] {
        // Sorted by name, so that indexes dropped and created again in another order still give
        // the same text.
        return db->Scalar("select group_concat(sql, ';') from (select sql from sqlite_master where type = 'index' "
                          "and tbl_name = 'CallHist' order by name)").toString();
    };
    const QString before = indexes();
    // SQLite keeps cache_size for the connection, so a value changed for the import would stay in
    // force for the log's later work.
    const QVariant cache = db->Scalar("PRAGMA cache_size");
    // Makes sure there is an index on Locator1 to lose; two empty lists would be equal as well.
    ASSERT_TRUE(before.contains("Locator1"));
    Import("K1ABC,Joe,FN31\nK2AB,Bob,FN42\n");
    EXPECT_EQ(db->Scalar("select count(*) from CallHist").toInt(), 2);
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(db->Scalar("PRAGMA cache_size"), cache);
    // A search by locator, which that index can serve, must find the rows just imported.
    EXPECT_EQ(db->Scalar("select Call from CallHist where Locator1 = 'FN42'").toString(), "K2AB");
}

TEST_F(CallHistoryFile, ABadLineLeavesTheCallHistoryAsItWas) {
    db->ExecuteStrict("insert into CallHist (Call, Name) values ('OLD1', 'KEPT')");
    const QStringList before = Dump();
    QByteArray file = "!!Order!!,Name,Call\n";
    for (int i = 2; i <= 100; ++i) file += "NAME,K" + QByteArray::number(i) + "AB\n";
    file += "JOE\nK1ABC,JOE\n";  // line 101 has no call field
    const QString path = WriteDataFile("bad.txt", file);
    TovoLoggerCommon::ImportCallHistFromFile(path);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    const QString text = MsgBoxRecorder::Boxes()[0].text;
    EXPECT_TRUE(text.contains(path + ", line 101:")) << text.toStdString();
    // The mask lets the style carry other flags, such as buttons, beside the icon.
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style & vbCritical, vbCritical);

    MsgBoxRecorder::Clear();
    TovoLoggerCommon::ImportCallHistFromFile(DataFile("none.txt"));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "Call history file import aborted.\r\r Missing file: " + DataFile("none.txt") + "  ");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Missing Call History File");
    EXPECT_EQ(Dump(), before);

    // No file chosen: nothing happens.
    MsgBoxRecorder::Clear();
    // An empty path makes the import ask through the dialog, and no answer is queued. The single
    // request also shows that the two imports above, which were given a path, did not ask.
    TovoLoggerCommon::ImportCallHistFromFile(QString());
    ASSERT_EQ(FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(FileDialogRecorder::Requests()[0].title, "Open Files");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Dump(), before);
}

TEST_F(CallHistoryFile, AJunkFileImportsItsGoodLinesAndReportsTheSkippedOnes) {
    // A real-sized file gone bad: 3,000 stations, two lines of stray text, a 1 MB line and
    // 200 KB of binary junk in the middle.
    QByteArray file = "!!Order!!,Call,Name,Loc1,Loc2,Sect,State,CK,BirthDate,Exch1,Misc,UserText\r\n";
    // Counts lines from 1 as the import does; the order line is the first.
    int lineNr = 1;
    QStringList good;
    // The three letters are the base-26 digits of i, lowest first, which keeps the 3000 calls
    // distinct. For i = 5 the call is W5FAA, the row looked up below.
    auto station = [&](int i) {
        const QString call = QString("W%1%2%3%4").arg(i % 10).arg(QChar('A' + i % 26)).arg(QChar('A' + i / 26 % 26)).arg(
            QChar('A' + i / 676 % 26));
        good << call;
        file += call.toLatin1() + ",JOE,FN31,,CT,CT,85,,,,\r\n";
        ++lineNr;
    };
    for (int i = 0; i < 8; ++i) station(i);
    file += "HELLO WORLD,JOE\r\n";  // line 10
    ++lineNr;
    for (int i = 8; i < 17; ++i) station(i);
    file += "!!Order!!\r\n";  // line 20: no directive without fields, and no call sign
    ++lineNr;
    for (int i = 17; i < 1000; ++i) station(i);
    // The call itself is good, so this line is imported with its name cut and belongs in the list
    // of good calls.
    file += "K1BIG," + QByteArray(1024 * 1024, 'x') + "\r\n";
    const int bigLine = ++lineNr;
    good << "K1BIG";
    for (int i = 1000; i < 2000; ++i) station(i);
    // The fixed seed gives the same junk on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits by definition.
    quint32 seed = 4242;
    QByteArray junk(200 * 1024, '\0');
    for (char& b : junk) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    file += junk + "\r\n";
    // Line breaks that occur within the junk split it into lines of their own; the 1 is for the
    // break that ends it.
    lineNr += int(junk.count('\n')) + 1;
    for (int i = 2000; i < 3000; ++i) station(i);
    const QString path = WriteDataFile("junk.txt", file);

    TovoLoggerCommon::ImportCallHistFromFile(path);
    // The 3000 stations and K1BIG.
    EXPECT_EQ(Count("select count(*) from CallHist"), 3001);
    QStringList stored;
    auto rs = db->OpenRecordset("select Call from CallHist order by rowid", DBInterface::RecordsetKind::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) stored << rs.Field("Call").toString();
    // Equal lists in rowid order mean that the rows came in file order and that no piece of the
    // junk was taken for a call.
    EXPECT_EQ(stored, good);
    // The megabyte of x is cut to the 20 characters of Name, in upper case like other names.
    EXPECT_EQ(Row("K1BIG"), "K1BIG|~|~|" + QString(20, 'X') + "|-1|||1900-01-01 00:00:00||||File import data");
    EXPECT_EQ(Row("W5FAA"), "W5FAA|FN31|~|JOE|85|CT|CT|1900-01-01 00:00:00||||File import data");

    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u) << MsgBoxRecorder::Texts().join('|').toStdString();
    const auto& box = MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Call History File Import");
    EXPECT_EQ(box.style & vbInformation, vbInformation);
    EXPECT_TRUE(box.text.startsWith(path + "\r\r3001 lines imported, ")) << box.text.left(300).toStdString();
    // The two stray lines come first among the skipped ones, the junk's lines after them.
    EXPECT_TRUE(box.text.contains("Skipped because their call is not a call sign: lines 10, 20, "))
        << box.text.left(400).toStdString();
    // The junk may hold overlong lines too, so the wording can be singular or plural. The big line
    // comes before the junk and is therefore the first number in either form.
    EXPECT_TRUE(box.text.contains(" longer than the call history keeps, stored cut: line" +
                                  QString(box.text.contains("1 line holds") ? " " : "s ") + QString::number(bigLine)))
        << box.text.left(600).toStdString();
}

// Starts after the line that names the current contest, since that one varies. The comparison is
// exact, down to the blank at the end of the first sentence. The !!Order!! line at the end lets
// the import read an exported file without further help.
const QByteArray kHeaderAfterContest =
    "#\r\n"
    "# These comment lines do not have to be removed for import. \r\n"
    "#\r\n"
    "# Field names and size:\r\n"
    "# Call(15), Name(20), Loc1(6), Loc2(6), Sect(8), State(8), CK(#),\r\n"
    "#   Birthdate(date), Exch1(12), Misc(15), UserText(60),\r\n"
    "#   LastUpdateNote(export information, field ignored on import)\r\n"
    "#\r\n"
    "# It is not necessary to include all fields for import.\r\n"
    "#\r\n"
    "# Callsigns and import directive command lines may occur multiple\r\n"
    "# times in the import file. Import directives are:\r\n"
    "#  !!Order!! - defines the order of the input data that follows\r\n"
    "#  !!MapStateToSect!! - populate empty Sect from the State\r\n"
    "#  !!FourCharGridSq!! - truncates 6 character grid to 4\r\n"
    "#  !!NoLoc2AltGrid!! - disable the alternate grid (LOC2) feature during import\r\n"
    "#  !!AppendUserText!! - append additional user text (default)\r\n"
    "#  !!NoAppendUserText!! - last user text read is used\r\n"
    "#  !!Validate50State!! - ignore state data that isn't one of the 50 US states\r\n"
    "#\r\n"
    "!!Order!!, Call, Name, Loc1, Loc2, Sect, State, CK, BirthDate, Exch1, Misc, UserText, LastUpdateNote\r\n"
    "\r\n";

TEST_F(CallHistoryFile, TheWriterWritesTheFixedHeaderAndOneLinePerRow) {
    const QString path = DataFile("out.txt");
    Export(path);
    EXPECT_EQ(Read(path), "");  // an empty table gives an empty file
    EXPECT_EQ(FileDialogRecorder::Requests().back().title, "Save Call database to File");
    EXPECT_TRUE(FileDialogRecorder::Requests().back().save);

    Import("!!Order!!,Call,Name,Loc1,Sect,CK,BirthDate,Exch1,UserText\n"
           "K1ABC,Joe,FN31,CT,85,1979-03-01,DOK1,Old friend\n"
           "W6XYZ\n");
    // Written out, this call would start a line that reads as a directive on the next import. The
    // expected file holds only the two other rows.
    db->ExecuteStrict("insert into CallHist (Call) values ('!!order!!')");
    // An existing file is kept unless the operator says Yes.
    MsgBoxRecorder::Clear();
    // No answer is queued here, so the box does not return Yes and the file stays empty.
    Export(path);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, path + " already exists.  Overwrite?");
    EXPECT_EQ(Read(path), "");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Export(path);
    // Names are in upper case while user text keeps its case. The section CT has supplied the
    // state, Null locators become empty fields, and the unknown birth date is written as a plain
    // date.
    const QByteArray rows = "K1ABC,JOE,FN31,,CT,CT,85,1979-03-01,DOK1,,Old friend,File import data\r\n"
                            "W6XYZ,,,,,,-1,1900-01-01,,,,File import data\r\n";
    EXPECT_EQ(Read(path), "#\r\n# Current contest: CQWWCW\r\n" + kHeaderAfterContest + rows);

    // Sweepstakes leave the exchange out; a QSO party names its state.
    UseContest("SSCW");
    // Called directly, the writer replaces the file without asking. The 3 equals the rows in the
    // table, the one named !!order!! included.
    EXPECT_EQ(TovoLoggerCommon::WriteCallHistFile(path), 3);
    EXPECT_TRUE(Read(path).contains("K1ABC,JOE,FN31,,CT,CT,85,1979-03-01,,,Old friend"));
    UseContest("QSOPARTY");
    auto instance = std::make_shared<ContestInstance>();
    // The subtype stands before the contest's name in the header line.
    instance->SetSubType("NEQP");
    station.SetCurrentContestInstance(instance);
    TovoLoggerCommon::WriteCallHistFile(path);
    EXPECT_TRUE(Read(path).startsWith("#\r\n# Current contest: NEQP QSOPARTY\r\n#\r\n"));

    // A failing export leaves the file that was there.
    const QByteArray before = Read(path);
    // Without its table the export fails after the operator has already agreed to overwrite, so
    // the old content must not be given up before the new is complete.
    db->ExecuteStrict("drop table CallHist");
    MsgBoxRecorder::QueueAnswer(vbYes);
    Export(path);
    EXPECT_EQ(Read(path), before);
}

TEST_F(CallHistoryFile, ARealCallHistoryFileReadsBackAfterExport) {
    QFile wag("/usr/share/hamradio-files/WAG_call_history.txt");
    if (!wag.open(QIODevice::ReadOnly))
        TOVO_SKIP_WITHOUT_PEER() << "hamradio-files is not installed: /usr/share/hamradio-files/WAG_call_history.txt is missing";
    // The order line in front makes the file's lines read as call and exchange instead of call and
    // name.
    Import("!!Order!!,Call,Exch1\r\n" + wag.readAll());
    EXPECT_EQ(Count("select count(*) from CallHist"), 4066);
    EXPECT_EQ(Row("DA0A"), "DA0A|~|~||-1|||1900-01-01 00:00:00|N11|||File import data");
    const QStringList first = Dump();

    const QString path = DataFile("wag_export.txt");
    EXPECT_EQ(TovoLoggerCommon::WriteCallHistFile(path), 4066);
    const QByteArray exported = Read(path);
    EXPECT_TRUE(exported.startsWith("#\r\n# Current contest: CQWWCW\r\n" + kHeaderAfterContest));
    TovoLoggerCommon::ImportCallHistFromFile(path);
    // The export writes Null locators as empty fields and the unknown birth date as 1900-01-01,
    // and both must read back as they were. Dump leaves the notes out. The contest is still
    // CQWWCW, under which the exchange is written; a Sweepstakes export would lose it.
    EXPECT_EQ(Dump(), first);
}

}  // namespace
