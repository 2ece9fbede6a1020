// The blacklist, the telnet clusters and the packet buttons saved to and loaded from files.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "core/date_utils.h"
#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "logdb/lookup_list_files.h"
#include "logdb/shared_routines.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace {

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

// Exports the lists of table Lookup to files and imports them again, checking the bytes written,
// the rows read back and what the operator is told. A queued answer stands in for the file dialog,
// the recorder catches message boxes, and the status text is read from a fake entry window. The
// packet window is replaced by this class, which counts the reloads and refreshes asked of it. The
// fixture connects these objects to the program through global pointers, so they have to be in
// place before a routine runs.
class RecordingPacketWindow : public PacketWindowServices {
public:
    bool IsLoaded() const override { return loaded; }
    void LoadButtons() override { ++buttonLoads; }
    void RefreshLookupData() override { ++refreshes; }
    bool loaded = true;
    int buttonLoads = 0, refreshes = 0;
};

// Gives each test a fresh log database plus the globals the list routines use. The pointers refer
// to members of the fixture and are taken back in TearDown, before those members are destroyed.
class ListFileTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        // The database has to be open before the delete below can run.
        LogDatabaseTest::SetUp();
        // These tests bring their own cluster nodes in place of the shipped example.
        DBInterface::ExecuteSQL("delete from Lookup where Type = 'NODE'");
        gStation = &station;
        gEntryWindow1 = &window;
        // The blacklist import writes this operator into the key of each row, so the expected rows
        // begin with DL1OP.
        gOperator = "DL1OP";
        gPacketWindowServices = &packet;
    }
    void TearDown() override {
        gPacketWindowServices = nullptr;
        gOperator.clear();
        gStation = nullptr;
        gEntryWindow1 = nullptr;
        LogDatabaseTest::TearDown();
    }
    // "Abbreviation|Key" of the Type's rows in order.
    QStringList Rows(const QString& type) {
        // AutoNR gives the order of insertion, so comparing these lists also checks that the order
        // of the lines in the file is kept.
        QStringList rows;
        auto rs = db->OpenRecordset("select Abbreviation, Key from Lookup where Type = ? order by AutoNR",
                                    DBInterface::RecordsetKind::Snapshot, {type});
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(0).toString() + "|" + rs.Field(1).toString();
        return rows;
    }
    void Add(const QString& type, const QString& abbreviation, const QString& key) {
        // The values are bound as parameters and stored untouched, so a test can put in
        // apostrophes or surrounding blanks that an import might have altered.
        DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values (?, ?, ?)", {type, abbreviation, key});
    }
    QByteArray Read(const QString& path) {
        QFile f(path);
        // The marker keeps a file that was never written apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Runs a routine with the dialog answered by path.
    void WithFile(const QString& path, void (*routine)()) {
        // The answer must be queued first, because the routine asks for its file while it runs.
        FileDialogRecorder::QueueAnswer(path);
        routine();
    }

    Station station;
    TestSupport::StatusWindow window;
    RecordingPacketWindow packet;
};

TEST_F(ListFileTest, ExportedListsImportAsTheSameRows) {
    // Formatted with the program's own short date format, since the import stamps blacklist rows
    // with the current date in that form.
    const QString today = QDate::currentDate().toString(TovoLoggerCommon::ShortDateFormat());
    // The blanks around this call are missing in the expected file, so the export trims them. The
    // old key is not exported either: after the import it is the operator and today's date.
    Add("BADSPOTS", " K1BAD ", "W1XX 1/1/2020");
    Add("BADSPOTS", "O'BRIEN", "W1XX 1/1/2020");  // an apostrophe is a value like any other
    Add("BADSPOTS", "DL0BAD", "W1XX 1/1/2020");
    Add("NODE", "DX1", "NODE.EXAMPLE:7300");
    Add("NODE", "DX2", "HOST:23");
    // A new database already has packet buttons. They are removed so that the file holds just the
    // two added below.
    DBInterface::ExecuteSQL("delete from Lookup where Type = 'PACKET'");
    Add("PACKET", "Show DX", "SH/DX 20");
    // The comma inside the command is deliberate. The line is split at its first comma, so the
    // rest comes back whole as SET/FILTER a,b.
    Add("PACKET", "Filter", "SET/FILTER a,b");

    // Each case holds one list with its export and import routine, the exact bytes of the file
    // with CR LF line ends, both status texts and the rows expected afterwards.
    const struct {
        const char* file;
        void (*exporter)();
        void (*importer)();
        const char* type;
        QByteArray contents;
        const char* exportStatus;
        const char* importStatus;
        QStringList rows;
    } cases[] = {
        {"Blacklist.txt", TovoLoggerCommon::ExportBlacklist, TovoLoggerCommon::ImportBlacklist, "BADSPOTS",
         "K1BAD\r\nO'BRIEN\r\nDL0BAD\r\n", "3 blacklist calls exported", "3 blacklist calls imported",
         {"K1BAD|DL1OP " + today, "O'BRIEN|DL1OP " + today, "DL0BAD|DL1OP " + today}},
        {"Clusters.txt", TovoLoggerCommon::ExportTelnetClusters, TovoLoggerCommon::ImportTelnetClusters, "NODE",
         "DX1,NODE.EXAMPLE:7300\r\nDX2,HOST:23\r\n", "2 telnet clusters exported", "2 telnet clusters imported",
         {"DX1|NODE.EXAMPLE:7300", "DX2|HOST:23"}},
        {"buttons.mc", TovoLoggerCommon::ExportPacketButtons, TovoLoggerCommon::ImportPacketButtons, "PACKET",
         "Show DX,SH/DX 20\r\nFilter,SET/FILTER a,b\r\n", "Packet/Telnet buttons exported",
         "Packet/Telnet buttons imported", {"Show DX|SH/DX 20", "Filter|SET/FILTER a,b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = DataFile(c.file);
        WithFile(path, c.exporter);
        EXPECT_EQ(Read(path), c.contents);
        EXPECT_EQ(window.text, c.exportStatus);
        // Emptying the list between export and import makes sure that the rows checked below come
        // from the file.
        DBInterface::ExecuteSQL("delete from Lookup where Type = ?", {c.type});
        WithFile(path, c.importer);
        EXPECT_EQ(Rows(c.type), c.rows);
        EXPECT_EQ(window.text, c.importStatus);
    }
    EXPECT_EQ(packet.buttonLoads, 2);  // after the clusters and after the buttons
    EXPECT_EQ(packet.refreshes, 1);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();

    const auto& requests = FileDialogRecorder::Requests();
    // One dialog for each of the three exports and three imports. They alternate, so even
    // positions are saves and odd ones are opens: 3 is the cluster import and 5 the button import.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0].title, "Save Blacklist Calls File");
    EXPECT_EQ(requests[0].filter, "Blacklist file (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_EQ(requests[0].fileName, "Blacklist.txt");
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[3].title, "Open Telnet Clusters File");
    EXPECT_FALSE(requests[3].save);
    EXPECT_EQ(requests[5].title, "Import Packet/Telnet Button File");
    EXPECT_EQ(requests[5].filter, "Macro files (*.mc)|*.mc|All files (*.*)|*.*");
}

TEST_F(ListFileTest, ImportedLinesAreReadAsTheirListsSay) {
    // Clusters skip # lines and blank lines, accept =, ; or comma, and are stored in capitals;
    // "a=b;c" splits at the = and a blank name is dropped. Buttons split at the first comma, keep
    // their letter case, drop lines without a comma or a name, and treat # as ordinary text. The
    // button case also shows that an import replaces the list, because the buttons of the new
    // database are gone afterwards.
    const struct {
        void (*importer)();
        const char* type;
        QByteArray contents;
        QStringList rows;
    } cases[] = {
        {TovoLoggerCommon::ImportTelnetClusters, "NODE",
         "# my nodes\r\ndx1=node.example:7300\r\n\r\ndx2;host:23\r\ndx3,host:24\r\na=b;c\r\n =x\r\n",
         {"DX1|NODE.EXAMPLE:7300", "DX2|HOST:23", "DX3|HOST:24", "A|B;C"}},
        {TovoLoggerCommon::ImportPacketButtons, "PACKET", "a,b,c\r\nno comma\r\n,x\r\n# Kept,as it is\r\n\r\n",
         {"a|b,c", "# Kept|as it is"}},
        {TovoLoggerCommon::ImportBlacklist, "BADSPOTS", "# none\r\nk1abc\r\n\r\n",
         {"K1ABC|DL1OP " + QDate::currentDate().toString(TovoLoggerCommon::ShortDateFormat())}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WithFile(WriteDataFile("list.txt", c.contents), c.importer);
        EXPECT_EQ(Rows(c.type), c.rows);
    }
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("\n").toStdString();
}

TEST_F(ListFileTest, ALineWithoutDelimiterLeavesTheListAsItWas) {
    Add("NODE", "OLD", "OLD.NODE:23");
    packet.loaded = true;
    window.text = "before";
    const QString path = WriteDataFile("Clusters.txt", "dx1=node.example:7300\r\nnodelimiter\r\ndx2=h:1\r\n");
    WithFile(path, TovoLoggerCommon::ImportTelnetClusters);
    EXPECT_EQ(Rows("NODE"), QStringList{"OLD|OLD.NODE:23"});
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text,
              "No delimiter found in one of the lines to import.\r\nPlease update the file to import and try again.\r\n"
              "Line 2 of " + path + ": nothing was imported.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
    // The packet window counts as loaded here, so a zero means that the failed import asked for no
    // reload.
    EXPECT_EQ(packet.buttonLoads, 0);
    EXPECT_EQ(window.text, "");  // cleared at the start, nothing imported

    // A missing file is told; a cancelled dialog does nothing.
    MsgBoxRecorder::Clear();
    WithFile(DataFile("gone.txt"), TovoLoggerCommon::ImportBlacklist);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"File not found: " + DataFile("gone.txt")});
    MsgBoxRecorder::Clear();
    // An empty path is how the dialog reports a cancel. Neither the import nor the export may show
    // a box or touch the list.
    WithFile("", TovoLoggerCommon::ImportPacketButtons);
    WithFile("", TovoLoggerCommon::ExportPacketButtons);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Rows("NODE"), QStringList{"OLD|OLD.NODE:23"});
    // The buttons that came with the new database have survived the cancelled import.
    EXPECT_FALSE(Rows("PACKET").isEmpty());
}

// With no rows the file is still created, with no bytes in it. The old status text is cleared, but
// no message about zero exported calls takes its place.
TEST_F(ListFileTest, AnEmptyListExportsAnEmptyFileWithoutStatus) {
    window.text = "before";
    WithFile(DataFile("Blacklist.txt"), TovoLoggerCommon::ExportBlacklist);
    EXPECT_EQ(Read(DataFile("Blacklist.txt")), "");
    EXPECT_EQ(window.text, "");
}

}  // namespace
