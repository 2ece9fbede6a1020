/*
 * Checks the list of logged calls kept in memory, the N+1 suggestions drawn from it, and the
 * reverse lookup that finds calls by name, section or exchange. Rows are written straight to the
 * log and call history tables, so the list does not know them until LoadLoggedCalls reads the log,
 * or until the next user does so after MarkLoggedCallsNotLoaded. AddLoggedCall changes only the
 * list and not the log. The reverse lookup finds rows that were never loaded into the list.
 */
#include <gtest/gtest.h>

#include "logdb/logged_calls.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "windows/reverse_lookup.h"

namespace {

class LoggedCallsTest : public ContactTest::ContactLogTest {
protected:
    // The matcher is a global; without the reset the next test would start with this one's copied
    // call.
    void TearDown() override {
        gCallMatcher.reset();
        ContactLogTest::TearDown();
    }
    // The keys of fields become column names and the values are bound, so apostrophes and percent
    // signs go in unchanged. Columns, marks and values grow in the same loop and stay in step.
    // Contest number 1 is the current log. The minute goes up with each row, so the times differ.
    void Row(const QString& call, int contestNr = 1, const QVariantMap& fields = {}) {
        QString columns = QStringLiteral("TS, Call, Freq, Band, ContestNR"), marks = QStringLiteral("?, ?, 14025, 14, ?");
        QVariantList values = {QStringLiteral("2026-03-07 10:%1:00").arg(++minute, 2, 10, QLatin1Char('0')), call,
                               contestNr};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            columns += QStringLiteral(", ") + it.key();
            marks += QStringLiteral(", ?");
            values << it.value();
        }
        db->Execute(QStringLiteral("insert into ZUZOR (") + columns + QStringLiteral(") values (") + marks +
                        QStringLiteral(")"),
                    values);
    }
    void History(const QString& call, const QVariantMap& fields) {
        QString columns = QStringLiteral("Call"), marks = QStringLiteral("?");
        QVariantList values = {call};
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            columns += QStringLiteral(", ") + it.key();
            marks += QStringLiteral(", ?");
            values << it.value();
        }
        db->Execute(QStringLiteral("insert into CallHist (") + columns + QStringLiteral(") values (") + marks +
                        QStringLiteral(")"),
                    values);
    }
    static QStringList Sorted(QStringList l) {
        l.sort();
        return l;
    }
    int minute = 0;
};

TEST_F(LoggedCallsTest, TheListHoldsTheCurrentLogsCallsOnce) {
    Row("K1ABC");
    Row("W9XYZ");
    Row("K1ABC");
    Row("DL1XX", 2);  // another log
    DBInterface::LoadLoggedCalls();
    EXPECT_EQ(Sorted(DBInterface::LoggedCalls()), (QStringList{"K1ABC", "W9XYZ"}));
    EXPECT_TRUE(DBInterface::IsLoggedCall("K1ABC"));
    EXPECT_FALSE(DBInterface::IsLoggedCall("k1abc"));  // exact
    EXPECT_FALSE(DBInterface::IsLoggedCall("DL1XX"));

    // Adding a call already listed changes nothing: two calls loaded plus N0NE make three.
    DBInterface::AddLoggedCall("K1ABC");
    DBInterface::AddLoggedCall("N0NE");
    EXPECT_EQ(DBInterface::LoggedCalls().size(), 3);
    EXPECT_EQ(DBInterface::LoggedCalls().last(), "N0NE");
    EXPECT_EQ(DBInterface::LoggedCallsContaining("1A"), QStringList{"K1ABC"});
    EXPECT_TRUE(DBInterface::LoggedCallsContaining("xyz").isEmpty());  // letter case counts

    // It grows past its first room of 1,001 calls; a search sees the calls added since the last.
    for (int i = 0; i < 1500; ++i) DBInterface::AddLoggedCall(QStringLiteral("Q%1X").arg(i));
    EXPECT_EQ(DBInterface::LoggedCalls().size(), 1503);
    EXPECT_TRUE(DBInterface::IsLoggedCall("Q1499X"));
    // Matches come in the order in which the calls were added, not in alphabetical order.
    EXPECT_EQ(DBInterface::LoggedCallsContaining("99X"), (QStringList{"Q99X", "Q199X", "Q299X", "Q399X", "Q499X",
                                                                     "Q599X", "Q699X", "Q799X", "Q899X", "Q999X",
                                                                     "Q1099X", "Q1199X", "Q1299X", "Q1399X", "Q1499X"}));
    DBInterface::AddLoggedCall("K1AAA1A");  // the pair twice: listed once
    EXPECT_EQ(DBInterface::LoggedCallsContaining("1A"), (QStringList{"K1ABC", "K1AAA1A"}));
    EXPECT_EQ(DBInterface::LoggedCallsContaining("A1A"), QStringList{"K1AAA1A"});
    EXPECT_EQ(DBInterface::LoggedCallsContaining("N").size(), 1);  // one character: N0NE

    // Forgotten (a new database, another contest), the next user reads the log again.
    DBInterface::MarkLoggedCallsNotLoaded();
    // While the list is not loaded the added call is dropped. The next user reads the table, so
    // the 1500 calls that were added only in memory are gone as well.
    DBInterface::AddLoggedCall("Q1Q");  // not loaded: the log is read by the next user
    EXPECT_EQ(Sorted(DBInterface::LoggedCalls()), (QStringList{"K1ABC", "W9XYZ"}));
}

TEST_F(LoggedCallsTest, NPlus1LoggedCallsShareTheFirstOrLastTwoCharacters) {
    gCallMatcher = std::make_shared<CallMatcher>();
    gCallMatcher->SetCopiedCall("K1ABC");
    EXPECT_EQ(DBInterface::AppendNPlus1LoggedCalls({"X1X"}), QStringList{"X1X"});  // nothing logged
    for (const char* call : {"W1ABC", "K1ABD", "K1ABC", "K1AB", "K2ABC", "K3ABX", "N1XBC"}) Row(call);
    // The rows went straight into the table, so the list has to be read again before the search
    // can find them.
    DBInterface::LoadLoggedCalls();
    // K1ABC itself, K1AB (length) and N1XBC (two differences) are no N+1 calls; K3ABX holds
    // neither end of the copied call.
    EXPECT_EQ(DBInterface::AppendNPlus1LoggedCalls({"X1X"}), (QStringList{"X1X", "K1ABD", "K2ABC", "W1ABC"}));
}

TEST_F(LoggedCallsTest, ReverseLookupTakesTypedTextAsItStands) {
    Row("K1OB", 1, {{"Name", "O'Brien"}, {"Exchange1", "100%"}});
    // This row is the trap: its name and exchange would fit if a typed character were taken as a
    // wildcard.
    Row("K1OX", 1, {{"Name", "OXBrien"}, {"Exchange1", "1000"}});
    Row("W9K1A", 1, {{"Name", "O'Brien"}});
    Row("K1ZZ", 2, {{"Name", "O'Brien"}});  // another log
    DBInterface::ReverseLookupTexts texts;
    texts.name = "O'Brien";
    auto rs = DBInterface::ReverseLookup(true, false, "K1", texts, "name");
    // ExchData holds the value of the field asked for. That field may be given in another letter
    // case: here it is name, further down Name.
    EXPECT_EQ(rs.FieldNames(), (QStringList{"Call", "ExchData"}));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Call").toString(), "K1OB");
    EXPECT_EQ(rs.Field("ExchData").toString(), "O'Brien");
    // With the leading wildcard the call may stand anywhere.
    EXPECT_EQ(DBInterface::ReverseLookup(false, false, "K1", texts, "Name").RecordCount(), 2);

    texts = {};
    texts.exchange1 = "100%";
    rs = DBInterface::ReverseLookup(true, false, "K1", texts, "Exchange1");
    ASSERT_EQ(rs.RecordCount(), 1);  // "%" is no wildcard: 1000 does not fit
    EXPECT_EQ(rs.Field("Call").toString(), "K1OB");
    // As a wildcard the underscore would let 1_0 fit 100%; taken as typed it fits nothing.
    texts.exchange1 = "1_0";
    EXPECT_EQ(DBInterface::ReverseLookup(true, false, "K1", texts, "Exchange1").RecordCount(), 0);
}

TEST_F(LoggedCallsTest, ReverseLookupInTheSectionAlsoReadsTheCallHistoryByState) {
    Row("K1AA", 1, {{"Sect", "CT"}, {"Name", "ANN"}});
    History("K1BB", {{"Sect", "CT"}, {"Name", "BOB"}});
    // This history row has no section. It is found through its state, and ExchData then shows the
    // state.
    History("K1CC", {{"State", "CT"}, {"Name", "CY"}});
    History("K1DD", {{"Sect", "ME"}, {"Name", "DAN"}});
    DBInterface::ReverseLookupTexts texts;
    texts.sect = "CT";
    // An empty text is no condition, so calls with different names are all listed.
    texts.name = "";
    auto rs = DBInterface::ReverseLookup(true, true, "K1", texts, "Sect");
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field("Call").toString() + "=" + rs.Field("ExchData").toString();
    EXPECT_EQ(Sorted(rows), (QStringList{"K1AA=CT", "K1BB=CT", "K1CC=CT"}));
    EXPECT_EQ(DBInterface::ReverseLookup(true, false, "K1", texts, "Sect").RecordCount(), 1);  // the log only

    // Other fields typed become columns and conditions.
    texts.name = "BO";
    rs = DBInterface::ReverseLookup(true, true, "K1", texts, "Sect");
    EXPECT_EQ(rs.FieldNames(), (QStringList{"Call", "Name", "ExchData"}));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Field("Name").toString(), "BOB");
}

}  // namespace
