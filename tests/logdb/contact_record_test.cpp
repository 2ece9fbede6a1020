/*
 * Takes a contact through its use in the log, against a test database: defaults, change marks, the
 * country look-up, the write to ZUZOR, the read back, copying, clearing and the length check.
 * Tests that store build a contact with Make, store it with Log and read the row with Column or
 * Count. What a store sends elsewhere shows up in the fixture's lists journal, scored and
 * loggedEvents. These lists gather over the stores of a test, so a test that checks them in steps
 * has to clear them in between.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "tests/logdb/contact_log_fixture.h"

namespace {

using ContactTest::ContactLogTest;

class ContactRecord : public ContactLogTest {};

TEST_F(ContactRecord, NewContactStartsEmptyAndReportsDefaultByMode) {
    Contact c;
    // 1899-12-30 is day zero of the OLE date format, so this is how a time that was not set reads.
    EXPECT_EQ(c.Timestamp(), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(c.Band(), 0);
    EXPECT_FALSE(c.IsChanged());
    EXPECT_TRUE(c.IsEmpty());
    struct Case {
        const char* mode;
        const char* report;
    } cases[] = {{"CW", "599"}, {"RTTY", "599"}, {"PSK31", "599"}, {"USB", "59"}, {"FM", "59"}};
    for (const auto& k : cases) {
        c.SetMode(k.mode);
        EXPECT_EQ(c.SNT(), k.report) << k.mode;
        EXPECT_EQ(c.RCV(), k.report) << k.mode;
        // SNT and RCV work out the default when asked and do not store it. That is why the same
        // contact moves from 599 to 59 when the loop changes its mode from PSK31 to USB.
        EXPECT_EQ(c.BaseSNT(), "");
    }
    c.SetSNT("579");
    EXPECT_EQ(c.SNT(), "579");
}

TEST_F(ContactRecord, SettersMarkTheContactChangedOnlyForStoredFieldsThatDiffer) {
    struct Case {
        const char* what;
        std::function<void(Contact&)> set;
        // False for an equal value, but also for ContestNR, RoverLocation and CallSent, which
        // leave the mark alone even when the value differs. RadioNr 0.4 is true although it rounds
        // to the held 0: the value is compared before it is rounded.
        bool marks;
    } cases[] = {
        {"Sect", [](Contact& c) { c.SetSect("CT"); }, true},
        {"NR", [](Contact& c) { c.SetNR(12); }, true},
        {"same NR", [](Contact& c) { c.SetNR(0); }, false},
        {"case differs", [](Contact& c) { c.Setname("joe"); }, true},
        {"Freq", [](Contact& c) { c.SetFreq(7010); }, true},
        {"RadioNr 0.4 (held 0)", [](Contact& c) { c.SetRadioNr(0.4); }, true},
        {"CountryPrefix raw", [](Contact& c) { c.SetCountryPrefix("DL"); }, true},
        {"ContestNR", [](Contact& c) { c.SetContestNR(7); }, false},
        {"RoverLocation", [](Contact& c) { c.SetRoverLocation("FN31"); }, false},
        {"CallSent", [](Contact& c) { c.SetCallSent("DL1OWN"); }, false},
        {"same call", [](Contact& c) { c.SetCallSign(""); }, false},
    };
    for (const auto& k : cases) {
        Contact c;
        c.Setname("Joe");
        // Setname has just set the mark itself; without this reset the false cases would fail.
        c.SetIsChanged(false);
        k.set(c);
        EXPECT_EQ(c.IsChanged(), k.marks) << k.what;
    }
    Contact c;
    c.SetRadioNr(2.5);
    EXPECT_EQ(c.RadioNr(), 2);  // halves to the even neighbour
    c.SetRadioNr(1.5);
    EXPECT_EQ(c.RadioNr(), 2);
    c.SetFreq(7025.4);
    EXPECT_EQ(c.Band(), 7);
}

TEST_F(ContactRecord, CallChangeFindsCountryRaisesEventAndSetsWpxPrefix) {
    Contact c;
    // The spy has to exist before the first call is set. The signal carries the old call, then the
    // new one.
    QSignalSpy spy(&c, &Contact::CallsignChanged);
    c.SetCallSign("DL1ABC");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), "");
    EXPECT_EQ(spy[0][1].toString(), "DL1ABC");
    EXPECT_EQ(c.CountryPrefix(), "DL");
    EXPECT_EQ(c.WPXPrefix(), "DL1");
    c.SetCallSign("DL1ABC");
    EXPECT_EQ(spy.count(), 1);
    // The setter ignores an equal call, but CallChanged raises the event even for equal arguments:
    // the comparison belongs to the setter, and a direct caller has to make its own.
    c.CallChanged("DL1ABC", "DL1ABC");
    EXPECT_EQ(spy.count(), 2);
    c.SetCallSign("XX9XX");  // no country
    EXPECT_EQ(c.CountryPrefix(), "");
}

// Compares the stored row with what the contact holds: reports not set become the mode's default,
// the name is cut to 20 characters and the country comes from the call.
TEST_F(ContactRecord, ToRowWritesDefaultsAndWriteRules) {
    auto c = Make("K1ABC", "2024-02-01 10:00:00", 14025, "CW");
    c->Setname("Bartholomew Montgomery");  // 22 characters
    c->SetCountryPrefix("XX");              // raw text: written only without look-ups
    ASSERT_TRUE(Log(*c));
    const QString ts = "2024-02-01 10:00:00";
    struct Case {
        const char* column;
        QVariant expected;
    } cases[] = {
        {"SNT", "599"},      {"RCV", "599"},       {"Operator", " "},      {"MiscText", " "},
        {"Continent", " "},  {"CountryPrefix", "K"}, {"Name", "Bartholomew Montgome"},
        {"Band", 14.0},      {"Freq", 14025.0},    {"ContestNR", 1},       {"WPXPrefix", "K1"},
        {"IsMultiplier1", 1}, {"IsMultiplier2", 1}, {"IsMultiplier3", 0},   {"ContactType", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(Column(k.column, "K1ABC", ts), k.expected) << k.column;
    // A grid that was not set goes in as Null, while Operator, MiscText and Continent above go in
    // as one blank.
    EXPECT_TRUE(Column("GridSquare", "K1ABC", ts).isNull());
    EXPECT_EQ(c->name().size(), 22);  // the contact keeps its whole name

    auto phone = Make("DL2XYZ", "2024-02-01 10:01:00", 14200, "USB");
    phone->SetCountryPrefix("XX");
    // With noLookup the raw XX is stored, where K1ABC above got K from its call. The report
    // default is filled in all the same.
    ASSERT_TRUE(Log(*phone, /*noLookup=*/true));
    EXPECT_EQ(Column("SNT", "DL2XYZ", "2024-02-01 10:01:00"), "59");
    EXPECT_EQ(Column("CountryPrefix", "DL2XYZ", "2024-02-01 10:01:00"), "XX");
}

TEST_F(ContactRecord, EditedRowKeepsItsGridWhenTheContactHasNone) {
    auto c = Make("K1ABC", "2024-02-01 10:00:00");
    c->SetGridSquare("FN31");
    ASSERT_TRUE(Log(*c));
    auto rs = db->OpenRecordset("select * from ZUZOR where Call = 'K1ABC'");
    Contact edited;
    edited.FromRow(rs, true);
    edited.SetGridSquare("");
    edited.Setname("Al");
    // Opens the row the recordset stands on; ToRow then changes it in place, and the checks below
    // read the table straight afterwards.
    rs.Edit();
    ASSERT_TRUE(edited.ToRow(&rs, true, false, true));
    EXPECT_EQ(Column("GridSquare", "K1ABC", "2024-02-01 10:00:00"), "FN31");
    EXPECT_EQ(Column("Name", "K1ABC", "2024-02-01 10:00:00"), "Al");
    ASSERT_EQ(journal.size(), 2);
    // A journal line is the kind, a time and the record, joined by %. A new contact carries the
    // fixed time 1900-01-01 00:00:00, a re-edit the time of its row.
    EXPECT_EQ(journal[0], "QSO%1900-01-01 00:00:00%rec K1ABC");
    EXPECT_EQ(journal[1], "ReEditQSO%2024-02-01 10:00:00%rec K1ABC");
}

// A batch keeps the very lines single stores write and hands them over in one write on
// Flush, CR LF between them; a batch closed without Flush (rolled back) writes nothing.
TEST_F(ContactRecord, ABatchWritesTheSingleStoresLinesOnceOnFlush) {
    {
        // While this object lives, stores hand their journal lines to it instead of writing them,
        // so the journal stays empty until Flush.
        ContactStoreBatch batch;
        Logged("K1ABC", "2024-02-01 10:00:00");
        Logged("DL2XYZ", "2024-02-01 10:01:00");
        EXPECT_TRUE(journal.isEmpty());
        batch.Flush();
    }
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0], "QSO%1900-01-01 00:00:00%rec K1ABC\r\nQSO%1900-01-01 00:00:00%rec DL2XYZ");
    {
        ContactStoreBatch rolledBack;
        Logged("I1ABC", "2024-02-01 10:02:00");
    }
    {
        ContactStoreBatch empty;
        empty.Flush();
    }
    EXPECT_EQ(journal.size(), 1);
}

TEST_F(ContactRecord, FromRowReadsTheRowAndClearsTheChangeMark) {
    db->Execute("insert into ZUZOR (TS, Call, Freq, Mode, SNT, CountryPrefix, Name, GridSquare, ContestNR, "
                "ContestName, IsMultiplier3, RadioNr) values ('2024-02-01 10:00:00', 'I1ABC', 7012, 'CW', '579', "
                "'I', 'Gino', 'JN45', 1, 'OTHER', 1, 2)");
    db->Execute("insert into ZUZOR (TS, Call, Freq, Mode, ContestNR) values ('2024-02-01 10:01:00', 'XX9XX', "
                "14000, 'CW', 1)");
    auto rs = db->OpenRecordset("select * from ZUZOR order by TS");
    Contact c;
    QSignalSpy grids(&c, qOverload<Contact*>(&Contact::GridChanged));
    QSignalSpy calls(&c, &Contact::CallsignChanged);
    c.FromRow(rs, true);
    EXPECT_FALSE(c.IsChanged());
    EXPECT_EQ(c.CallSign(), "I1ABC");
    EXPECT_EQ(c.CountryPrefix(), "I");
    EXPECT_EQ(c.RawCountryPrefix(), "I");
    // The insert gives no Band; 7 follows from Freq 7012.
    EXPECT_EQ(c.Band(), 7);
    EXPECT_EQ(c.BaseSNT(), "579");
    EXPECT_EQ(c.BaseRCV(), "");
    EXPECT_EQ(c.ContestName(), "OTHER");  // the row's own name replaces the contest's
    EXPECT_EQ(c.IsMultiplier3(), 1);
    EXPECT_EQ(c.RadioNr(), 2);
    EXPECT_EQ(c.Run1Run2(), 1);
    EXPECT_EQ(c.RadioInterfaced(), 1);
    EXPECT_EQ(grids.count(), 1);
    c.FromRow(rs, true);  // same row, same call: no new look-up or event; the grid again
    EXPECT_EQ(grids.count(), 2);
    EXPECT_EQ(calls.count(), 1);

    rs.MoveNext();
    c.FromRow(rs, false);  // without the look-up the previous country stays
    EXPECT_EQ(c.CallSign(), "XX9XX");
    EXPECT_EQ(c.CountryPrefix(), "I");
    EXPECT_EQ(c.GridSquare(), "");
    EXPECT_EQ(c.ContestName(), "TEST");  // a Null column leaves the current contest's name
    Contact fresh;
    fresh.FromRow(rs, true);
    EXPECT_EQ(fresh.CountryPrefix(), "");  // no country for this call
}

TEST_F(ContactRecord, FromRowFindsColumnsOfEachColumnSetInAnyLetterCase) {
    db->Execute("insert into ZUZOR (TS, Call, Freq, Mode, MiscText, Run1Run2, ContestNR) values "
                "('2024-02-01 10:00:00', 'I1ABC', 7012, 'CW', 'AB', 2, 1)");
    // The columns both shorter selects share. Mode is left out so that older can add it and noMode
    // can lack it; MiscText and Run1Run2 are in neither.
    const QString required =
        "Freq, Band, QSXFreq, SNT, RCV, CountryPrefix, StationPrefix, QTH, Name, Comment, NR, Sect, Prec, CK, ZN, "
        "SentNR, Points, IsMultiplier1, IsMultiplier2, Power, WPXPrefix, Exchange1, RadioNr, Operator, GridSquare";
    // An older log's columns, spelt in other letter cases: the columns it lacks keep their defaults.
    auto older = db->OpenRecordset("select ts as ts, Call as CALL, Mode as mode, " + required + " from ZUZOR");
    auto full = db->OpenRecordset("select * from ZUZOR");
    auto noMode = db->OpenRecordset("select TS, Call, " + required + " from ZUZOR");
    Contact c;
    // The second round repeats the reads after the contact has met the other column sets and a
    // failed read, so column positions wrongly kept from those would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Read first so that the contact holds AB and 2; the older set then has to bring back the
        // defaults, not leave these values.
        c.FromRow(full, false);
        EXPECT_EQ(c.MiscText(), "AB");
        EXPECT_EQ(c.Run1Run2(), 2);
        c.FromRow(older, false);
        EXPECT_EQ(c.CallSign(), "I1ABC");
        EXPECT_EQ(c.Mode(), "CW");
        EXPECT_EQ(c.Timestamp(), QDateTime(QDate(2024, 2, 1), QTime(10, 0), Qt::UTC));
        EXPECT_EQ(c.Freq(), 7012);
        EXPECT_EQ(c.MiscText(), "");
        EXPECT_EQ(c.Run1Run2(), 1);
        // A column every log has is missing: the read fails as the recordset's look-up does.
        try {
            c.FromRow(noMode, false);
            ADD_FAILURE() << "read without Mode";
        } catch (const DBInterface::DatabaseError& e) {
            EXPECT_EQ(e.Number(), DBInterface::DbErrNumber::ItemNotFound);
        }
    }
}

// Under WAEDC the first multiplier flag holds a weight that depends on the band: 4 at 3.5 MHz, 3
// at 7, 2 at 14, 21 and 28, and 0 at 1.8. Code that reads it as a yes or no flag would lose the
// weight.
TEST_F(ContactRecord, WaeMultiplierWeightsAndQtcRows) {
    SetContest("WAEDC", 2);
    struct Case {
        double kHz;
        int weight;
    } cases[] = {{3510, 4}, {7010, 3}, {14010, 2}, {21010, 2}, {28010, 2}, {1810, 0}};
    // Runs on through both loops, so the rows get 10:00 to 10:05, then 11:06 and 11:07. The extra
    // arguments of arg pad it to two digits: 3 becomes 03.
    int minute = 0;
    for (const auto& k : cases) {
        auto c = Make("DL1ABC", QString("2024-02-01 10:%1:00").arg(minute++, 2, 10, QChar('0')), k.kHz);
        c->SetExchange1("QSO");
        ASSERT_TRUE(Log(*c));
        EXPECT_EQ(c->IsMultiplier1(), k.weight) << k.kHz;
    }
    for (const char* traffic : {"SQTC", "RQTC"}) {
        auto q = Make("UA3ABC", QString("2024-02-01 11:%1:00").arg(minute++, 2, 10, QChar('0')), 14010);
        q->SetExchange1(traffic);
        // Set beforehand to show that storing a QTC row resets the flag, not merely that it stays
        // 0.
        q->SetIsMultiplier1(1);
        ASSERT_TRUE(Log(*q));
        EXPECT_EQ(q->IsMultiplier1() + q->IsMultiplier2() + q->IsMultiplier3(), 0) << traffic;
    }
    // Without look-ups the flags the contact holds are kept.
    auto imported = Make("VK2ABC", "2024-02-01 12:00:00");
    imported->SetIsMultiplier2(1);
    ASSERT_TRUE(Log(*imported, true));
    EXPECT_EQ(Column("IsMultiplier2", "VK2ABC", "2024-02-01 12:00:00"), 1);
    EXPECT_EQ(Column("IsMultiplier1", "VK2ABC", "2024-02-01 12:00:00"), 0);
}

TEST_F(ContactRecord, DupeScoresNothingAndRaisesNoLoggedEvent) {
    Logged("K1ABC", "2024-02-01 10:00:00");
    auto dupe = Make("K1ABC", "2024-02-01 10:05:00");
    // Points given beforehand are taken back to 0 when the store finds the dupe.
    dupe->SetPoints(3);
    ASSERT_TRUE(Log(*dupe));
    EXPECT_EQ(dupe->Points(), 0);
    EXPECT_EQ(dupe->ContactType(), "D");
    EXPECT_EQ(Column("ContactType", "K1ABC", "2024-02-01 10:05:00"), "D");
    EXPECT_EQ(scored, QStringList{"K1ABC"});
    EXPECT_EQ(loggedEvents, QStringList{"K1ABC"});

    rules->workable = false;
    auto other = Make("W1XYZ", "2024-02-01 10:06:00");
    // IsDupe also sets the contact type. When the rules call the station not workable it returns
    // false yet leaves N, so the return value alone does not tell this contact from an ordinary
    // one.
    EXPECT_FALSE(other->IsDupe());
    EXPECT_EQ(other->ContactType(), "N");

    // While this hook gives SQTC, IsDupe returns false before it sets a type; the X set next would
    // reveal a write.
    ContactHooks::QTCState = [] { return QStringLiteral("SQTC"); };
    other->SetContactType("X");
    EXPECT_FALSE(other->IsDupe());
    EXPECT_EQ(other->ContactType(), "X");  // not touched while QTCs are exchanged
}

TEST_F(ContactRecord, ScoreStepByCase) {
    struct Case {
        const char* what;
        // False means there is no score yet: the store then rebuilds it once and adds nothing.
        bool hasScore;
        // Whether the add hands back a score row. If it does not, the add still counts, but one
        // rebuild follows it.
        bool addGivesRow;
        // The number QuickEditRadioNr returns. With 1 the store rebuilds the score, adds nothing
        // and raises no logged event.
        int quickEdit;
        int rebuilds;
        int added;
        int events;
    } cases[] = {
        {"added", true, true, 0, 0, 1, 1},
        {"no score row back", true, false, 0, 1, 1, 1},
        {"no score yet", false, true, 0, 1, 0, 1},
        {"quick edit in the focus window", true, true, 1, 1, 0, 0},
    };
    int minute = 0;
    for (const auto& k : cases) {
        hasScore = k.hasScore;
        addGivesRow = k.addGivesRow;
        // A copy for the hook to capture by value, since the hook is still set when this pass of
        // the loop has ended.
        const int quick = k.quickEdit;
        ContactHooks::QuickEditRadioNr = [quick] { return quick; };
        rebuilds = 0;
        scored.clear();
        loggedEvents.clear();
        // Gives K0ABC at 10:00, K1ABC at 10:01 and so on. The calls must differ, as a dupe would
        // not be added to the score and would raise no event.
        auto c = Make(QString("K%1ABC").arg(minute), QString("2024-02-01 10:%1:00").arg(minute, 2, 10, QChar('0')));
        ++minute;
        ASSERT_TRUE(Log(*c)) << k.what;
        EXPECT_EQ(rebuilds, k.rebuilds) << k.what;
        EXPECT_EQ(scored.size(), k.added) << k.what;
        EXPECT_EQ(loggedEvents.size(), k.events) << k.what;
    }
}

TEST_F(ContactRecord, RowRefusedForItsKeyIsReportedOnceAndLeavesJournalAndScoreAlone) {
    Platform::MsgBoxRecorder::Clear();
    Logged("K1ABC", "2024-02-01 10:00:00");
    journal.clear();
    scored.clear();
    loggedEvents.clear();
    // Two attempts but one box: the second refusal still returns false and is not shown again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto again = Make("K1ABC", "2024-02-01 10:00:00");
        EXPECT_FALSE(Log(*again, true)) << attempt;
    }
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(scored.isEmpty());
    EXPECT_TRUE(loggedEvents.isEmpty());
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 1);
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = Platform::MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Important But Non-Fatal Error Occurred");
    // 3022 is the DAO error number for a duplicate key.
    EXPECT_TRUE(box.text.startsWith("Error 3022 - ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("If importing an ADIF file")) << box.text.toStdString();
}

TEST_F(ContactRecord, ToRowWithoutRecordsetWritesNothing) {
    auto c = Make("K1ABC", "2024-02-01 10:00:00");
    EXPECT_FALSE(c->ToRow(nullptr, true, false, false));
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(Count("select count(*) from ZUZOR"), 0);
}

TEST_F(ContactRecord, CopyFromTakesStoredReportsAndFollowsTheCall) {
    auto a = Make("DL1ABC", "2024-02-01 10:00:00", 7010, "CW");
    a->Setname("Hans");
    a->SetGridSquare("JO62");
    a->SetRadioNr(2);
    a->SetContactNetworkedCompNr(3);
    // Cleared so that the mark found on b below comes from the fields that differed, not from a.
    a->SetIsChanged(false);
    Contact b;
    b.CopyFrom(*a);
    EXPECT_TRUE(b.IsChanged());  // fields differed
    EXPECT_EQ(b.BaseSNT(), "");
    EXPECT_EQ(b.CountryPrefix(), "DL");
    EXPECT_EQ(b.RawCountryPrefix(), "DL");
    EXPECT_EQ(b.Band(), 7);
    EXPECT_TRUE(b.IsEqual(*a));
    EXPECT_EQ(b.Timestamp(), a->Timestamp());
    EXPECT_EQ(b.ContactNetworkedCompNr(), 3);
    Contact same;
    same.CopyFrom(b);
    // Cleared between two copies of the same contact: the second finds no field that differs, so
    // the mark it leaves is the one b holds.
    same.SetIsChanged(false);
    same.CopyFrom(b);
    EXPECT_TRUE(same.IsChanged());  // taken from b
}

TEST_F(ContactRecord, ClearFieldsKeepsTheLoggingContext) {
    auto c = Make("DL1ABC", "2024-02-01 10:00:00", 7010, "CW");
    c->Setname("Hans");
    c->SetOperator("DL1OWN");
    c->ClearFields();
    EXPECT_EQ(c->CallSign(), "");
    EXPECT_EQ(c->Mode(), "CW");
    EXPECT_EQ(c->Freq(), 7010);
    EXPECT_EQ(c->Operator(), "DL1OWN");
    EXPECT_EQ(c->Run1Run2(), 1);
    EXPECT_TRUE(c->IsEmpty());
    // In this contest a cleared contact gets NR -1, and IsEmpty then returns false. Code that
    // tests for a blank contact has to allow for it.
    SetContest("WAEDC", 2);
    c->ClearFields();
    EXPECT_EQ(c->NR(), -1);
    EXPECT_FALSE(c->IsEmpty());
}

// The fields that are too long pile up on one contact, and the check names the first in its own
// order, call before report before comment, whichever was set last.
TEST_F(ContactRecord, ErrorCheckDataNamesTheFirstFieldTooLong) {
    Contact c;
    EXPECT_EQ(c.ErrorCheckData(), "");
    c.SetComment(QString(61, 'x'));
    EXPECT_EQ(c.ErrorCheckData(), "Comment");
    c.SetSNT("59959959959");  // 11 characters
    EXPECT_EQ(c.ErrorCheckData(), "SentText");
    c.SetCallSign("DL1ABCDEFGHIJKL");  // 15: fits
    EXPECT_EQ(c.ErrorCheckData(), "SentText");
    c.SetCallSign("DL1ABCDEFGHIJKLM");
    EXPECT_EQ(c.ErrorCheckData(), "Callsign");
    // A new contact, because the call of the old one is still too long and would be named first.
    Contact r;
    r.SetRoverLocation("FN31PR/ABCD");
    EXPECT_EQ(r.ErrorCheckData(), "Rover QTH");
}

}  // namespace
