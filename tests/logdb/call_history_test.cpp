/*
 * Checks what is remembered about a station between contacts. A CallHistory record reads its row
 * from CallHist and sums it up as text, DBInterface::AddToCallHist carries logged contacts into
 * that table, and a second table keeps a file name per contest. The update tests write a row to
 * ZUZOR, pass its recordset on and compare the resulting history row as one text joined with bars.
 * The contest in force decides how the log columns are used, so it is chosen before each step.
 */
#include <gtest/gtest.h>

#include "logdb/call_history.h"
#include "radio/cw/cw_timing.h"
#include "tests/logdb/call_history_fixture.h"

namespace {

using CallHistoryTest::Fixture;

class CallHistoryRecord : public Fixture {
protected:
    // The clock source outlives a test, so it is emptied here; a day fixed by one test would
    // otherwise set the ages in the next.
    void TearDown() override {
        CW::SetUtcNowSource({});
        Fixture::TearDown();
    }
};

TEST_F(CallHistoryRecord, LookupReadsTheTableOnlyForAnotherCall) {
    db->ExecuteStrict("insert into CallHist (Call, Name, CK, Sect, BirthDate) values ('K1ABC', ' JOE ', 85, 'CT', "
                      "'1979-03-01 00:00:00')");
    CallHistory h;
    EXPECT_EQ(h.CK(), -1);
    EXPECT_GE(h.Age(), 100);  // a new record's zero date
    ASSERT_TRUE(h.Lookup("K1ABC"));
    EXPECT_EQ(h.name(), "JOE");  // trimmed
    EXPECT_EQ(h.CK(), 85);
    EXPECT_EQ(h.BirthDate().date(), QDate(1979, 3, 1));

    // The same call again is answered from memory, a hit as a miss.
    db->ExecuteStrict("update CallHist set Name = 'BOB'");
    EXPECT_TRUE(h.Lookup("K1ABC"));
    EXPECT_EQ(h.name(), "JOE");
    // A miss keeps the call asked for but puts name, check and birth date back to their defaults,
    // so nothing of JOE is left.
    EXPECT_FALSE(h.Lookup("X0XXXX"));
    EXPECT_EQ(h.CallSign(), "X0XXXX");
    EXPECT_TRUE(h.name().isEmpty());
    EXPECT_EQ(h.CK(), -1);
    EXPECT_EQ(h.BirthDate().date(), QDate(1900, 1, 1));
    db->ExecuteStrict("insert into CallHist (Call, Name) values ('X0XXXX', 'LATE')");
    EXPECT_FALSE(h.Lookup("X0XXXX"));
    // The miss in between replaced K1ABC as the remembered call, so this lookup reads the table
    // again and finds BOB.
    ASSERT_TRUE(h.Lookup("K1ABC"));
    EXPECT_EQ(h.name(), "BOB");
    EXPECT_TRUE(h.CallHistoryValid());

    // A failing table is reported and counts as not found.
    db->ExecuteStrict("drop table CallHist");
    // The call must differ from K1ABC, which would be answered from memory without touching the
    // dropped table.
    EXPECT_FALSE(h.Lookup("W2XYZ"));
    EXPECT_FALSE(h.CallHistoryValid());
}

TEST_F(CallHistoryRecord, SummariesShowWhatIsKnown) {
    CW::SetUtcNowSource([] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC); });
    // The full text repeats equal values; noGrid drops the locators and writes a value shared by
    // state, section and exchange once. State CA, section SCV and exchange CA give CA SCV CA in
    // full, but CA SCV in noGrid.
    struct Case {
        const char *name, *loc1, *loc2;
        int ck;
        const char *state, *sect, *exchange, *misc;
        QDate birth;
        const char *full, *noGrid;
    };
    const QDate unknown(1900, 1, 1);
    // Each known part is followed by a blank. A check of -1 is left out, but 0 is shown. On the
    // fixed day, 15 June 2026, a birth on 1 March 1979 gives 47 years and one on 16 June 1979
    // still 46, a day before the birthday.
    const Case cases[] = {
        {"", "", "", 85, "CT", "CT", "", "", QDate(1979, 3, 1), "CK 85 CT CT Age 47 ", "CK 85 CT Age 47 "},
        {"JOE", "FN31", "FN42", -1, "CA", "SCV", "CA", "X", unknown, "JOE FN31 FN42 CA SCV CA X ", "JOE CA SCV X "},
        {"ANN", "", "", 0, "", "EMA", "EMA", "", QDate(1979, 6, 16), "ANN CK 0 EMA EMA Age 46 ", "ANN CK 0 EMA Age 46 "},
        {"", "", "", -1, "", "", "", "", unknown, "", ""},
    };
    for (const Case& c : cases) {
        CallHistory h;
        h.Setname(c.name);
        h.SetLocator1(c.loc1);
        h.SetLocator2(c.loc2);
        h.SetCK(c.ck);
        h.SetState(c.state);
        h.SetSect(c.sect);
        h.SetExchange1(c.exchange);
        h.SetMiscText(c.misc);
        h.SetBirthDate(QDateTime(c.birth, QTime(0, 0), Qt::UTC));
        EXPECT_EQ(h.Description(), c.full);
        EXPECT_EQ(h.DescriptionNoGridSq(), c.noGrid);
    }
}

class AddToCallHist : public Fixture {
protected:
    struct LogRow {
        const char *call, *grid, *sect, *name, *exchange;
        int ck;
    };
    // Logs the contact and passes its row to AddToCallHist.
    void Add(const LogRow& r) {
        // The counter becomes the minute of the timestamp, 12:01 for the first contact, so the
        // select below finds just the new row. It must stay below 60 to give a real time.
        ++m_nr;
        db->ExecuteStrict("insert into ZUZOR (TS, Call, Band, ContestNR, GridSquare, Sect, Name, Exchange1, CK) "
                          "values (?, ?, 14, 0, ?, ?, ?, ?, ?)",
                          {QString("2026-06-01 12:%1:00").arg(m_nr, 2, 10, QChar('0')), r.call, r.grid, r.sect,
                           r.name, r.exchange, r.ck});
        auto rs = db->OpenRecordset("select * from ZUZOR where TS = ?", DBInterface::RecordsetKind::Snapshot,
                                    {QString("2026-06-01 12:%1:00").arg(m_nr, 2, 10, QChar('0'))});
        DBInterface::AddToCallHist(rs);
    }
    int m_nr = 0;
};

// The steps build on each other: each starts from the K1ABC row left by the one before. Empty
// values in a contact leave the stored ones alone, and a new grid becomes Locator1 and pushes the
// old one to Locator2.
TEST_F(AddToCallHist, LoggedContactsKeepTheHistoryUpToDate) {
    const char* edited = "Log update edit fields";
    const char* same = "Log update no change";
    struct Step {
        const char *contest, *adifName;
        LogRow row;
        const char* expected;  // the row after the step, notes last
    };
    const Step steps[] = {
        {"CQWWCW", "", {"K1ABC", "FN31", "CT", "JOE", "", 0},
         "K1ABC|FN31|~|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},  // the grid fills an empty Locator1
        {"CQWWCW", "", {"K1ABC", "FN42", "CT", "JOE", "", 0}, "K1ABC|FN42|FN31|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},
        {"CQWWCW", "", {"K1ABC", "FN31", "CT", "JOE", "", 0}, "K1ABC|FN31|FN42|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},
        {"CQWWCW", "", {"K1ABC", "FN31", "CT", "JOE", "", 0}, "K1ABC|FN31|FN42|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},
        // DX and ERR are no sections; DX is no exchange.
        {"CQWWCW", "", {"K1ABC", "", "DX", "", "DX", 0}, "K1ABC|FN31|FN42|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},
        {"CQWWCW", "", {"K1ABC", "", "ERR", "", "", 0}, "K1ABC|FN31|FN42|JOE|~|CT|~|1900-01-01 00:00:00|~|~|~|"},
        // A contest whose section column holds states fills State.
        {"NAQPCW", "STATE", {"K1ABC", "", "MA", "", "", 0}, "K1ABC|FN31|FN42|JOE|~|CT|MA|1900-01-01 00:00:00|~|~|~|"},
        {"NAQPCW", "", {"K1ABC", "", "EMA", "BOB", "", 85}, "K1ABC|FN31|FN42|BOB|~|EMA|MA|1900-01-01 00:00:00|~|~|~|"},
        // The check only in sweepstakes and roundups.
        {"SSCW", "", {"K1ABC", "", "", "", "", 85}, "K1ABC|FN31|FN42|BOB|85|EMA|MA|1900-01-01 00:00:00|~|~|~|"},
        {"RRCW", "", {"K1ABC", "", "", "", "", 86}, "K1ABC|FN31|FN42|BOB|86|EMA|MA|1900-01-01 00:00:00|~|~|~|"},
    };
    // One note per step in the same order, so both arrays must grow together. Filling an empty
    // State or check expects the note of no change, while replacing check 85 by 86 expects the
    // edit note.
    const char* notes[] = {edited, edited, edited, same, same, same, same, edited, same, edited};
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i);
        UseContest(s.contest, {}, s.adifName);
        Add(s.row);
        EXPECT_EQ(Row("K1ABC"), QString(s.expected) + notes[i++]);
    }
}

TEST_F(AddToCallHist, AnAlternateGridAloneBecomesThePrimaryOne) {
    db->ExecuteStrict("insert into CallHist (Call, Locator2, BirthDate, LastUpdateNote) values ('W2XYZ', 'FN20', "
                      "'1950-01-01 00:00:00', 'File import data')");
    // FN20 moves to Locator1 and leaves Locator2 as an empty text, shown as nothing between the
    // bars, where a column without a value shows as ~.
    Add({"W2XYZ", "FN20", "", "", "", 0});
    EXPECT_EQ(Row("W2XYZ"), "W2XYZ|FN20||~|~|~|~|1950-01-01 00:00:00|~|~|~|Log update edit fields");
    Add({"N3Q", "", "", "", "", 0});
    EXPECT_EQ(Row("N3Q"), "N3Q|~|~|~|~|~|~|1900-01-01 00:00:00|~|~|~|Log update new entry");
}

TEST_F(Fixture, CallHistoryFileNamesCountTheSubtypeOnlyInQsoParties) {
    // The subtype is passed by reference and comes back empty for a contest that is not a QSO
    // party, so the calls need variables, not literals.
    QString subtype = "XX";
    DBInterface::SetCallHistFileName("CQWWCW", subtype, "/tmp/ww.txt");
    EXPECT_EQ(subtype, "");
    QString other = "YY";
    EXPECT_EQ(DBInterface::GetCallHistFileName("CQWWCW", other), "/tmp/ww.txt");
    EXPECT_EQ(other, "");
    EXPECT_EQ(db->Scalar("select SubType from CallHistFileName where Name = 'CQWWCW'").toString(), "");
    DBInterface::SetCallHistFileName("CQWWCW", subtype, "/tmp/ww2.txt");
    EXPECT_EQ(Count("select count(*) from CallHistFileName"), 1);

    QString ca = "CA", tx = "TX", nv = "NV";
    DBInterface::SetCallHistFileName("QSOPARTY", ca, "ca.txt");
    DBInterface::SetCallHistFileName("QSOPARTY", tx, "tx.txt");
    EXPECT_EQ(DBInterface::GetCallHistFileName("QSOPARTY", ca), "ca.txt");
    EXPECT_EQ(DBInterface::GetCallHistFileName("QSOPARTY", tx), "tx.txt");
    // A subtype without a stored file gives an empty name, not the file of another state.
    EXPECT_EQ(DBInterface::GetCallHistFileName("QSOPARTY", nv), "");
    EXPECT_EQ(tx, "TX");
    EXPECT_EQ(DBInterface::GetCallHistFileName("CQWWCW", other), "/tmp/ww2.txt");
    // A name with an apostrophe is a value like any other.
    DBInterface::SetCallHistFileName("QSOPARTY", nv, "/tmp/o'neil.txt");
    EXPECT_EQ(DBInterface::GetCallHistFileName("QSOPARTY", nv), "/tmp/o'neil.txt");
}

}  // namespace
