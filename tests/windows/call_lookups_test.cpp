// The call-book reply, its description, the web look-up addresses and the master call-sign
// database check.

#include <gtest/gtest.h>

#include <QUrlQuery>
#include <vector>

#include "core/help_pages.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/logdb_fixture.h"
#include "windows/call_lookups.h"

namespace {

using Platform::MsgBoxRecorder;

// A reply as the library leaves it: 8-bit text, tags 181-210, blank padding.
QByteArray Reply(std::initializer_list<std::pair<int, const char*>> fields, const char* call = "W1AW") {
    // The call comes first with no tag in front, then each field as one tag byte followed by its
    // value, with no length or separator: {184, "HIRAM"} becomes byte 0xB8 and five letters. A
    // value therefore ends only where the next tag byte or the NUL comes.
    QByteArray r(call);
    for (const auto& [tag, value] : fields) r += char(tag) + QByteArray(value);
    // The NUL needs the count-and-character constructor; a "\0" literal would be read as an empty
    // C string and add nothing. The blanks after it must not end up in the last value.
    r += QByteArray(1, '\0') + QByteArray(40, ' ');
    return r;
}

// Knows one call, W1AW, and keeps only the latest request in asked, joined with "|", so a test can
// check what was handed over.
class FakeCallBook : public CallBookLookup {
public:
    bool IsAvailable() const override { return true; }
    int LookupCallSign(const QByteArray& folder, const QByteArray& call, int length, QByteArray& buffer) override {
        asked = folder + '|' + call + '|' + QByteArray::number(length);
        // For an unknown call the buffer is left as it came, so the 0 is the only sign that
        // nothing was found.
        if (call != "W1AW") return 0;
        buffer = Reply({{184, "HIRAM"}, {186, "MAXIM "}});
        return 1;
    }
    QByteArray asked;
};

class CallLookupsTest : public LogDbTest::LogDatabaseTest {
protected:
    // The call book and the list captured by the shell recorder are locals of the test body and
    // are gone by the time this runs, so both hooks are cleared here. The database handle is
    // dropped before the base class tears down its own part.
    void TearDown() override {
        SetCallBook(nullptr);
        TovoLoggerCommon::SetShellOpenRecorder(nullptr);
        DBInterface::gCallsDatabase.reset();
        LogDatabaseTest::TearDown();
    }
};

TEST_F(CallLookupsTest, ReplyFieldsAndTheirDescription) {
    Buckmaster b;
    b.SetSearchCall("W1AW");
    // Latin-1 values, a NUL ending a value, unknown tags (183, 209) skipped.
    b.ParseReply(Reply({{182, "E"},
                        {184, " HIRAM "},
                        {185, "P"},
                        {186, "MAXIM"},
                        {183, "skipped"},
                        {188, "225 MAIN ST"},
                        {191, "NEWINGTON"},
                        {192, "CT"},
                        {193, "06111"},
                        {194, "18640923"},
                        {198, "HARTFORD"},
                        {200, "41.7"},
                        {201, "72.7"},
                        {202, "FN31pr"},
                        {207, "w1aw@example.org"},
                        {208, "BUREAU \xC4X"},
                        {209, "x"},
                        {210, "http://example.org/"}},
                       " W1AW "));
    EXPECT_EQ(b.CallSign(), "W1AW");
    EXPECT_EQ(b.LicenseClass(), "Extra");
    EXPECT_EQ(b.FirstName(), "HIRAM");
    EXPECT_EQ(b.County(), "HARTFORD");
    EXPECT_DOUBLE_EQ(b.Latitude(), 41.7);
    // The reply counts west longitude as positive, so the sign is turned: "72.7" is read as -72.7.
    EXPECT_DOUBLE_EQ(b.Longitude(), -72.7);
    EXPECT_EQ(b.QSLManager(), "BUREAU");  // 196 (Ä) is a tag character and ends the value
    EXPECT_EQ(b.URL(), "http://example.org/");
    const QString d = b.LongDescription();
    EXPECT_TRUE(d.startsWith("W1AW - HIRAM P MAXIM\r225 MAIN ST\rNEWINGTON, CT 06111\r09/23/1864\r"
                             "Latitude: 41.7, Longitude:-72.7\rGrid: FN31pr\rEmail: w1aw@example.org\r"
                             "URL: http://example.org/\r"))
        << d.toStdString();
    EXPECT_TRUE(d.contains("Bearing = ")) << d.toStdString();

    Buckmaster none;
    none.SetSearchCall("ZZ9ZZ");
    EXPECT_EQ(none.LongDescription(), "ZZ9ZZ - Call not found.\r");

    Buckmaster atZero;  // no position: no heading
    // Zero in both fields counts as no position, and a field that the reply lacks leaves out its
    // whole line, label included.
    atZero.ParseReply(Reply({{200, "0"}, {201, "0"}}));
    EXPECT_FALSE(atZero.LongDescription().contains("Bearing")) << atZero.LongDescription().toStdString();
    EXPECT_FALSE(atZero.LongDescription().contains("Email:"));
}

TEST_F(CallLookupsTest, LicenceClassLetters) {
    const std::vector<std::pair<const char*, const char*>> table{{"E", "Extra"},     {"A", "Advanced"},
                                                                 {"G", "General"},   {"P", "Tech.Plus"},
                                                                 {"T", "Technician"}, {"N", "Novice"},
                                                                 {"X", ""}};
    for (const auto& [letter, name] : table) {
        Buckmaster b;
        b.ParseReply(Reply({{182, letter}}));
        EXPECT_EQ(b.LicenseClass(), QString::fromLatin1(name)) << letter;
    }
}

TEST_F(CallLookupsTest, LookupGoesThroughTheLibraryOrFallsBackToTheWebPage) {
    // Without the library: the message, and the call-book info opens the web page.
    Buckmaster b;
    EXPECT_EQ(b.LookupCall("W1AW"), 0);
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Hamcal32.dll not found in current directory"});
    QList<QUrl> opened;
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& u) { opened << u; });
    TovoLoggerCommon::ShowCallBookInfo("K1ABC/P");
    ASSERT_EQ(opened.size(), 1);
    // The slash of the call is percent-encoded so that K1ABC/P stays one path segment; a plain
    // slash would make P a further segment.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), "https://www.qrz.com/db/K1ABC%2FP");

    // With one: folder, call and length 500 handed over, the reply parsed.
    FakeCallBook book;
    SetCallBook(&book);
    MsgBoxRecorder::Clear();
    TovoLoggerCommon::ShowCallBookInfo("W1AW");
    EXPECT_EQ(book.asked, "./CallDB/|W1AW|500");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Buckmaster Information");
    // Two blanks stand between the names because the reply has no tag 185, and the empty middle
    // initial still gets its separator.
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith("W1AW - HIRAM  MAXIM\r"));
    Buckmaster unknown;
    EXPECT_EQ(unknown.LookupCall("ZZ9ZZ"), 0);
    EXPECT_EQ(unknown.LongDescription(), "ZZ9ZZ - Call not found.\r");
    EXPECT_EQ(unknown.LookupCall(""), 0);
}

TEST_F(CallLookupsTest, WebAddressesCarryTheTextEncoded) {
    QList<QUrl> opened;
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& u) { opened << u; });
    TovoLoggerCommon::ShowWebSearch("");
    TovoLoggerCommon::ShowCallLookupPage("");
    EXPECT_TRUE(opened.isEmpty());

    const QString text = QStringLiteral("a&b=c+d #e/f?g é");
    TovoLoggerCommon::ShowWebSearch(text);
    // The text tries to climb a folder and to start a query and a fragment. With "/", "?" and "#"
    // encoded, all of it stays in the one segment after /db/, and hasQuery and hasFragment are
    // false.
    TovoLoggerCommon::ShowCallLookupPage("../x?y#z");
    ASSERT_EQ(opened.size(), 2);
    const QUrlQuery query(opened[0]);
    EXPECT_EQ(opened[0].host(), "www.google.com");
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), text);
    EXPECT_EQ(query.queryItemValue("num"), "100");
    EXPECT_EQ(query.queryItemValue("sourceid"), "navclient");
    EXPECT_EQ(opened[1].host(), "www.qrz.com");
    EXPECT_EQ(opened[1].path(QUrl::FullyEncoded), "/db/..%2Fx%3Fy%23z");
    EXPECT_FALSE(opened[1].hasQuery());
    EXPECT_FALSE(opened[1].hasFragment());
}

TEST_F(CallLookupsTest, CallDatabaseFindsAPortableCallByItsBaseCall) {
    EXPECT_FALSE(DBInterface::IsMasterCallDatabaseOpen());
    // With no database open the check answers false, the same as for a call that is not in it;
    // IsMasterCallDatabaseOpen tells the two apart.
    EXPECT_FALSE(DBInterface::CheckCall("K1ABC"));
    auto db = DBInterface::Database::CreateEmpty(DataFile("Tovo_Calls.db"));
    db->Execute("create table Callsign (Call text collate nocase)");
    db->Execute("insert into Callsign (Call) values ('K1ABC'), ('O''NE')");
    DBInterface::gCallsDatabase = db;
    EXPECT_TRUE(DBInterface::IsMasterCallDatabaseOpen());
    // The base call is found on either side of the slash: K1ABC/P and DL/K1ABC both match the
    // stored K1ABC.
    for (const char* call : {"K1ABC", "K1ABC/P", "DL/K1ABC", "k1abc"}) EXPECT_TRUE(DBInterface::CheckCall(call)) << call;
    // Quotes are data, not SQL.
    for (const char* call : {"W1XYZ", "K1ABC' or '1'='1", "O'NE' --"}) EXPECT_FALSE(DBInterface::CheckCall(call)) << call;
    EXPECT_TRUE(DBInterface::CheckCall("O'NE"));
}

}  // namespace
