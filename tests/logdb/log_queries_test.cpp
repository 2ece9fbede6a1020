// The smaller log queries of contest rules, the entry window and the WAE QTC handling.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "entry/globals.h"
#include "logdb/contact_persistence.h"
#include "logdb/log_queries.h"
#include "platform/msg_box.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/loaded_digital_window.h"

namespace {

using Platform::MsgBoxRecorder;

// Runs the log queries against small logs that each test builds itself, then compares counts,
// texts and flags with values that can be worked out from the rows. Rows go in through Put or
// through Make and Log, which let a test choose points, exchange, mode and time. Several queries
// also depend on state outside the log: the current contest, the own station's country, the QTC
// globals and the hooks into the entry window. A test therefore sets that state before the query
// and may change it between two calls on the same rows. TearDown puts the globals and the two
// entry window hooks back.
class LogQueriesTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        // The base class goes first because it sets up the log that the tests write to. The
        // remembered exchange is not part of that log, so it is reset by itself; the last exchange
        // test expects to start from "000".
        ContactLogTest::SetUp();
        MsgBoxRecorder::Clear();
        DBInterface::ResetLastExchange();
    }
    void TearDown() override {
        // The tests install lambdas that capture their own local lists by reference. The hooks are
        // dropped here because those locals are gone once the test body ends, and a later call
        // would reach dead objects.
        LogQueryHooks::IsEntryFieldVisible = nullptr;
        LogQueryHooks::SetQTCInfo = nullptr;
        // Tests set this limit between 1 and 3, so each one has to leave the same starting value
        // for the next.
        gQTCColorLimit = 10;
        gUnsentQTCCount = 0;
        gQTCRadioNr = 0;
        MsgBoxRecorder::Clear();
        ContactLogTest::TearDown();
    }
    // A contact with its own points and exchange, stored as it is.
    void Put(const QString& call, const QString& ts, int points, const QString& mode = QStringLiteral("CW"),
             double kHz = 14025, const QString& exchange1 = {}) {
        auto c = Make(call, ts, kHz, mode);
        c->SetPoints(points);
        c->SetExchange1(exchange1);
        Log(*c, true);
    }
};

TEST_F(LogQueriesTest, RecentlyWorkedByMinuteBoundariesOrExactMinutes) {
    // From 10:00:30 to 10:03:29 the clock passes 10:01, 10:02 and 10:03, which makes three minute
    // boundaries in 179 seconds. The odd seconds are chosen so that the two ways of measuring
    // disagree at a limit of 3.
    Put(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:30"), 1);
    const QDateTime now = At("2026-03-07 10:03:29");  // 2 min 59 s later, 3 minute boundaries
    EXPECT_TRUE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("14025"), now, 3, true, false, false));
    // With the first flag false the same contact falls outside a limit of 3 and needs 4, so this
    // pair of checks pins the edge between the two modes.
    EXPECT_FALSE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("14025"), now, 3, false, false, false));
    EXPECT_TRUE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("14025"), now, 4, false, false, false));
    // Another band, unless any band counts.
    EXPECT_FALSE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("7025"), now, 3, true, false, false));
    EXPECT_TRUE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("7025"), now, 3, true, true, false));
    // An empty call matches nothing, even with the any band flag set.
    EXPECT_FALSE(DBInterface::IsRecentlyWorked(QString(), QStringLiteral("14025"), now, 3, true, true, false));
    // The time asked about lies 30 seconds before the contact, so a contact later than that time
    // is not "recently worked".
    EXPECT_FALSE(DBInterface::IsRecentlyWorked(QStringLiteral("DL1AAA"), QStringLiteral("14025"),
                                               At("2026-03-07 10:00:00"), 3, true, false, false));
}

TEST_F(LogQueriesTest, CountsListedCallsAndExchangesWithCaps) {
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:00:00"), 1);
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:01:00"), 1, QStringLiteral("CW"), 7025);
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:02:00"), 0);  // a dupe never counts
    Put(QStringLiteral("K1ZZ"), QStringLiteral("2026-03-07 10:03:00"), 1, QStringLiteral("USB"), 14250, QStringLiteral("ME"));
    Put(QStringLiteral("N1XX"), QStringLiteral("2026-03-07 10:04:00"), 1, QStringLiteral("RTTY"), 14085, QStringLiteral("ME"));

    // The four scored contacts are W1AW twice in CW, on 20 and 40 m, K1ZZ in USB and N1XX in RTTY.
    // For "W1AW, K1ZZ" that gives 3, or 2 with one per call, or 2 with a total cap of 2. Giving
    // 14025 kHz also yields 2, because K1ZZ on 14250 counts too: the frequency selects the band
    // and not the exact spot. Lists work with or without a blank after the comma.
    const struct {
        QString list;
        int mode, cap;
        double kHz;
        int perItem, expected;
    } cases[] = {
        {QStringLiteral("W1AW, K1ZZ"), 0, 0, 0, 0, 3},
        {QStringLiteral("W1AW, K1ZZ"), 0, 0, 0, 1, 2},
        {QStringLiteral("W1AW, K1ZZ"), 0, 2, 0, 0, 2},
        {QStringLiteral("W1AW, K1ZZ"), 0, 0, 14025, 0, 2},
        {QStringLiteral("W1AW,K1ZZ,N1XX"), 1, 0, 0, 0, 2},
        {QStringLiteral("W1AW,K1ZZ,N1XX"), 2, 0, 0, 0, 1},
        {QStringLiteral("W1AW,K1ZZ,N1XX"), 5, 0, 0, 0, 1},
        {QString(), 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBInterface::CountQSOsWithCalls(c.list, c.mode, c.cap, c.kHz, c.perItem), c.expected)
            << c.list.toStdString() << " mode " << c.mode << " cap " << c.cap << " per item " << c.perItem;
    // The exchange ME is held by one USB and one RTTY contact, so 2 count without a mode and mode
    // 3 keeps one of them.
    EXPECT_EQ(DBInterface::CountQSOsWithExchange1(QStringLiteral("ME"), 0, 0, 0, 0), 2);
    EXPECT_EQ(DBInterface::CountQSOsWithExchange1(QStringLiteral("ME"), 3, 0, 0, 0), 1);
}

TEST_F(LogQueriesTest, CountsDXCountriesAndRoverLocations) {
    // Unlike Put, this sets the country prefix itself, so the expected countries follow from the
    // values given here and not from a look-up of the call.
    auto put = [&](const QString& call, const QString& ts, const QString& prefix, int points, const QString& rover) {
        auto c = Make(call, ts);
        c->SetCountryPrefix(prefix);
        c->SetPoints(points);
        c->SetRoverLocation(rover);
        Log(*c, true);
    };
    put(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"), QStringLiteral("DL"), 1, QStringLiteral("A"));
    put(QStringLiteral("DL2BBB"), QStringLiteral("2026-03-07 10:01:00"), QStringLiteral("DL"), 1, QStringLiteral("A"));
    put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:02:00"), QStringLiteral("K"), 1, QStringLiteral("B"));
    put(QStringLiteral("VE3AA"), QStringLiteral("2026-03-07 10:03:00"), QStringLiteral("VE"), 1, QStringLiteral("B"));
    put(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:04:00"), QStringLiteral("I"), 0, QStringLiteral("C"));
    put(QStringLiteral("UA3AA"), QStringLiteral("2026-03-07 10:05:00"), QStringLiteral("UA"), 1, QStringLiteral("C"));

    EXPECT_EQ(DBInterface::CountDXCountriesBefore(At("2026-03-07 10:06:00")), 2);
    // Contacts less than one second before the time are left out.
    EXPECT_EQ(DBInterface::CountDXCountriesBefore(At("2026-03-07 10:05:01")), 1);
    // The argument is the least number of scored contacts a location needs. A and B have two each;
    // C has two rows but one of them has zero points, so C drops out at 2 and nothing reaches 3.
    EXPECT_EQ(DBInterface::CountRoverLocations(0), 3);
    EXPECT_EQ(DBInterface::CountRoverLocations(2), 2);
    EXPECT_EQ(DBInterface::CountRoverLocations(3), 0);
}

TEST_F(LogQueriesTest, OperatorsCountsAndFirstContact) {
    auto c = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    c->SetOperator(QStringLiteral("DL1OP"));
    Log(*c);
    c = Make(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00"));
    c->SetOperator(QStringLiteral("DL2OP"));
    c->SetSentNR(12);
    Log(*c);
    // This row belongs to contest 2 and is the earliest of all. It counts among all log rows, but
    // must not show up in the count, the operators or the first contact time of contest 1.
    AddContact(QStringLiteral("2026-03-07 09:00:00"), QStringLiteral("K1ZZ"), 14, 2);

    EXPECT_EQ(DBInterface::GetContestOperators(1), QStringLiteral("DL1OP, DL2OP"));
    // A contest without contacts gives an empty string.
    EXPECT_EQ(DBInterface::GetContestOperators(9), QString());
    EXPECT_EQ(DBInterface::CountLogRows(), 3);
    EXPECT_EQ(DBInterface::CountContestQSOs(1), 2);

    auto maxNr = DBInterface::GetMaxSentNrByBand();
    maxNr.MoveFirst();
    EXPECT_EQ(maxNr.Field(QStringLiteral("maxnr")).toInt(), 12);

    // The recordset is already limited to contest 1 and sorted by time, so its first row is the
    // 10:00 contact and not the 09:00 one from contest 2.
    auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = 1 order by TS"));
    EXPECT_EQ(DBInterface::FirstContactTime(rs), At("2026-03-07 10:00:00"));
}

TEST_F(LogQueriesTest, LastExchangeIsSentOnInTheContestsThatAskForIt) {
    EXPECT_EQ(DBInterface::GetLastExchange(), QString());  // not such a contest
    SetContest(QStringLiteral("ROPOCO"), 2);
    log->SetSentExchange(QStringLiteral("001 {lastexch}"));
    // Nothing has been received yet, so there is no exchange to pass on and the start value is
    // sent.
    EXPECT_EQ(DBInterface::GetLastExchange(), QStringLiteral("000"));

    QStringList visible{QStringLiteral("Exchange1Text")};
    // The hook reads the list by reference, so assigning a new list to it later in the test
    // changes which fields count as visible without installing the hook again.
    LogQueryHooks::IsEntryFieldVisible = [&](const QString& f) { return visible.contains(f); };
    auto c = Make(QStringLiteral("YO3AA"), QStringLiteral("2026-03-07 10:00:00"));
    c->SetExchange1(QStringLiteral("YO3ZZ"));
    Log(*c);
    EXPECT_EQ(DBInterface::GetLastExchange(), QStringLiteral("YO3ZZ"));

    // An empty column gives the remembered text.
    c = Make(QStringLiteral("YO3BB"), QStringLiteral("2026-03-07 10:01:00"));
    Log(*c);
    EXPECT_EQ(DBInterface::GetLastExchange(), QStringLiteral("YO3ZZ"));

    SetContest(QStringLiteral("LZOPEN"), 2);
    // Both the number and the Misc field are visible now. The contact holds 5 and ABCDE, and the
    // answer is ABC: the text is taken rather than the number, cut to three characters.
    visible = QStringList{QStringLiteral("RcvNrText"), QStringLiteral("MiscText")};
    c = Make(QStringLiteral("LZ1AA"), QStringLiteral("2026-03-07 10:02:00"));
    c->SetNR(5);
    c->SetMiscText(QStringLiteral("ABCDE"));
    Log(*c);
    EXPECT_EQ(DBInterface::GetLastExchange(), QStringLiteral("ABC"));
}

TEST_F(LogQueriesTest, QTCLimitCountsTheTrafficOfTheOwnSide) {
    SetContest(QStringLiteral("WAEDC"), 2);
    station->SetMyCountry(std::make_shared<Country>());
    // FindCountry fills the station's country from a call. DL1OWN puts the own station in Europe;
    // a later call on the same object moves it to the other side.
    station->MyCountry()->FindCountry(QStringLiteral("DL1OWN"));
    gQTCColorLimit = 2;
    // The word in Exchange1 marks a row as QTC traffic. One RQTC and two SQTC rows give each side
    // a different count, so counting the wrong kind would show.
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:00:00"), 0, QStringLiteral("CW"), 14025, QStringLiteral("RQTC"));
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:01:00"), 0, QStringLiteral("CW"), 14025, QStringLiteral("SQTC"));
    Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:02:00"), 0, QStringLiteral("CW"), 14025, QStringLiteral("SQTC"));
    Contact spot;
    spot.SetCallSign(QStringLiteral("W1AW"));
    // A European station receives QTCs: one RQTC row is below the limit.
    EXPECT_FALSE(DBInterface::IsQTCSntRcvd(spot));
    // One RQTC row against a limit of 1 is enough: the limit is reached at equality, not just when
    // it is passed.
    gQTCColorLimit = 1;
    EXPECT_TRUE(DBInterface::IsQTCSntRcvd(spot));

    gQTCColorLimit = 2;
    station->MyCountry()->FindCountry(QStringLiteral("K1OWN"));
    EXPECT_TRUE(DBInterface::IsQTCSntRcvd(spot));  // outside Europe: the two SQTC rows

    SetContest(QStringLiteral("WAERTTY"), 2);
    gQTCColorLimit = 3;
    EXPECT_TRUE(DBInterface::IsQTCSntRcvd(spot));  // same continent as the own station
    // DL1AAA is on another continent than K1OWN and has no QTC rows, so neither reason applies.
    spot.SetCallSign(QStringLiteral("DL1AAA"));
    EXPECT_FALSE(DBInterface::IsQTCSntRcvd(spot));
    // The text Busy in place of a call is reported as done whatever the log holds.
    spot.SetCallSign(QStringLiteral("Busy"));
    EXPECT_TRUE(DBInterface::IsQTCSntRcvd(spot));
}

TEST_F(LogQueriesTest, QTCCountShowsTheLabelAndWarnsOverTheLimit) {
    SetContest(QStringLiteral("WAEDC"), 2);
    station->SetMyCountry(std::make_shared<Country>());
    station->MyCountry()->FindCountry(QStringLiteral("DL1OWN"));
    QStringList labels;
    LogQueryHooks::SetQTCInfo = [&](const QString& t) { labels << t; };
    // The minute is padded to two digits, so i = 3 gives 10:03:00 and the eleven rows have
    // distinct, valid times.
    for (int i = 0; i < 11; ++i)
        Put(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:%1:00").arg(i, 2, 10, QLatin1Char('0')), 0,
            QStringLiteral("CW"), 14025, QStringLiteral("RQTC"));
    EXPECT_EQ(DBInterface::CountQTCsWithCall(QStringLiteral("W1AW")), 11);
    // Each count sends one label through the hook, so the last entry belongs to the call just
    // made. With no QTC state set yet, the unsent part reads -1 and no warning appears, although
    // there are eleven rows.
    EXPECT_EQ(labels.last(), QStringLiteral("QTCs: 11/-1 (Exch/Unsent)"));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());

    // The rows stay the same from here on. The QTC state, the radio number and the unsent count
    // are what turn the label into its three-part form and bring up the warning.
    ContactHooks::QTCState = [] { return QStringLiteral("RQTC"); };
    gQTCRadioNr = 2;
    gUnsentQTCCount = 4;
    // Either digital window counts; here radio 2's.
    const TestSupport::LoadedDigitalWindow digital(2);
    EXPECT_EQ(DBInterface::CountQTCsWithCall(QStringLiteral("W1AW")), 11);
    EXPECT_EQ(labels.last(), QStringLiteral("QTCs: 11/4/4 (Exch/Unsent/Available)"));
    // Stops the test if the box is missing, because the next lines index into the list.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral(" QTCs >= Limit"));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Limit exceeded!"));
}

TEST_F(LogQueriesTest, UnsentQTCsAreTheContactsNoQTCReportsYet) {
    // Each contact gets its own sent number, since a QTC row refers to a contact by that number
    // together with its call.
    auto qso = [&](const QString& call, const QString& ts, int sentNr) {
        auto c = Make(call, ts);
        c->SetExchange1(QStringLiteral("QSO"));
        c->SetSentNR(sentNr);
        Log(*c, true);
    };
    qso(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"), 1);
    qso(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00"), 2);
    qso(QStringLiteral("OK1XX"), QStringLiteral("2026-03-07 10:02:00"), 3);
    qso(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:03:00"), 4);
    // A QTC row reporting the contact with I1ABC (its serial number in NR, its call in RCV).
    auto q = Make(QStringLiteral("W1AW"), QStringLiteral("2026-03-07 10:04:00"));
    q->SetExchange1(QStringLiteral("SQTC"));
    q->SetNR(2);
    q->SetRCV(QStringLiteral("I1ABC"));
    Log(*q, true);
    DBInterface::CreateCurrentContest();

    Contact to;
    to.SetCallSign(QStringLiteral("W1AW"));
    // Of the four contacts, I1ABC is already reported by the SQTC row with NR 2, and W1AW is the
    // station the QTCs would go to, so its own contact is not offered. DL1AAA and OK1XX remain, in
    // log order.
    auto rs = DBInterface::GetUnsentQTCs(to);
    QStringList calls;
    for (; !rs.Eof(); rs.MoveNext()) calls << rs.Field(QStringLiteral("Call")).toString();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("DL1AAA"), QStringLiteral("OK1XX")}));
}

}  // namespace
