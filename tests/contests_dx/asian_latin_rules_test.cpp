// The Asian and Latin-American contests over small tables of contacts worked by hand from
// their rules: the cases the road tables leave out (print lines, the Cabrillo reader, the
// contest periods, the space bar, the state a Brazilian call implies).

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/dx/c_cva_dx.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using AsianLatinRulesTest = RulesHarness;

// Builds the stamps for the period tests, always in UTC so that the time zone of the machine
// cannot shift a result. Many tests below use 2026-11-28, a Saturday.
QDateTime Utc(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// Writes a contact as a Cabrillo line and reads the same line back. Writer and reader must agree
// on fixed columns, so moving a field in one of them breaks the other.
TEST_F(AsianLatinRulesTest, JtDxReadsBackItsOwnCabrilloLine) {
    Run(R"(
contest JTDX
me DL1ABC cq=14 itu=28 sent=599_14
qso 00:01 | 14025 | CW | JA1ABC | Exchange1=5 | 3 | 100 |
)");
    auto contact = Make(QStringLiteral("JA1ABC"), QStringLiteral("00:02"), 14025, QStringLiteral("CW"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetExchange1(QStringLiteral("5"));
    // The framework's head fills columns 1-30; the rules' fields follow.
    const QString head = QStringLiteral("QSO: 14025 CW 2026-11-28 0002 ");
    // The positions 48, 55 and 73 used below count from the start of the whole line and hold only
    // if the head is exactly 30 characters long.
    ASSERT_EQ(head.size(), 30);
    const QString line = head + contest->contestobj()->CabrilloString(*contact);
    // The own call fills 14 columns from 30, the report 4, and the sent zone starts at 48. The
    // other call starts at 55 and its zone at 73. The received 5 is padded to 05.
    EXPECT_EQ(line, QStringLiteral("QSO: 14025 CW 2026-11-28 0002 DL1ABC        599 14     JA1ABC        599 05    "));
    EXPECT_EQ(line.mid(48, 2), QStringLiteral("14"));
    EXPECT_EQ(line.mid(55, 6), QStringLiteral("JA1ABC"));
    EXPECT_EQ(line.mid(73, 2), QStringLiteral("05"));
    // The sent exchange comes back as a field of six characters, with its trailing blanks kept.
    EXPECT_EQ(contest->contestobj()->SetSentExch(line), QStringLiteral("14    "));
    Contact read;
    contest->contestobj()->SetRcvdExch(line, read);
    EXPECT_EQ(read.CallSign(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(read.Exchange1(), QStringLiteral("05"));
    // The reader fills the numeric zone as well as the text, so 05 becomes 5.
    EXPECT_EQ(read.ZN(), 5);
    EXPECT_EQ(contest->contestobj()->RcvdExch(read), QStringLiteral("05"));
    // A line without a number there leaves zone 0.
    Contact empty;
    // Built by hand with the same columns, so XX lands at 73 where the zone is expected. The text
    // is kept as it was read.
    contest->contestobj()->SetRcvdExch(head + QStringLiteral("DL1ABC        599 14     JA1ABC        599 XX"), empty);
    EXPECT_EQ(empty.Exchange1(), QStringLiteral("XX"));
    EXPECT_EQ(empty.ZN(), 0);
}

// An empty error text means that the contact is accepted. The range of zones is tried at both
// ends: 1 and 40 pass, 0 and 41 do not.
TEST_F(AsianLatinRulesTest, JtDxZonesAndPeriod) {
    Run(R"(
contest JTDXRTTY
me DL1ABC cq=14 itu=28 sent=14
qso 00:01 | 14085 | RTTY | F5ABC  | Exchange1=40 | 2 | 100 |
)");
    const struct {
        const char* exchange;
        const char* error;
    } cases[] = {{"40", ""}, {"1", ""}, {"41", "Missing/Invalid Zone"}, {"0", "Missing/Invalid Zone"},
                 {"", "Missing/Invalid NR"}, {"2A", "Missing/Invalid NR"}};
    // A fresh contact for each case keeps the exchange of one case from reaching the next.
    for (const auto& c : cases) {
        auto contact = Make(QStringLiteral("F5XYZ"), QStringLiteral("00:02"), 14085, QStringLiteral("RTTY"));
        contact->SetExchange1(QString::fromLatin1(c.exchange));
        EXPECT_EQ(contest->contestobj()->QsoErrorString(*contact).toStdString(), c.error) << c.exchange;
    }
    // The stamp, Sunday 10:00, lies after the end of the 24 hours, and both calls still answer
    // with the period of that same weekend.
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 28, 0));
    EXPECT_EQ(contest->contestobj()->EndOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 29, 0));
}

// 999 and 1000 are the two sides of the step from three digits to four. Both must fit the same
// field, or the columns behind it would shift.
TEST_F(AsianLatinRulesTest, YvPrintsSerialsOfThreeAndFourDigits) {
    Run(R"(
contest YV
me DL1ABC cq=14 itu=28
)");
    auto contact = Make(QStringLiteral("PY1ABC"), QStringLiteral("13:05"), 14025, QStringLiteral("CW"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetSentNR(999);
    contact->SetNR(1000);
    // The country and the points in the expected print line come from these fields, which are set
    // by hand because this contact is not run through the table.
    contact->SetCountryPrefix(QStringLiteral("PY"));
    contact->SetIsMultiplier1(true);
    contact->SetPoints(5);
    // The print line sets serials to the right in four places, so 999 gets a blank in front. The
    // Cabrillo line sets them to the left, with the blank behind.
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*contact).toStdString(),
              "20261128 1305  14025.0 CW   DL1ABC       599  999  PY1ABC          599 1000  PY             5");
    EXPECT_EQ(contest->contestobj()->CabrilloString(*contact).toStdString(), "DL1ABC        599 999    PY1ABC        599 1000 ");
}

// The call area is the key the multiplier test itself stores in Sect: the logged row keeps it
// even when nothing judged the contact before the Enter, so the next contact of the area on
// the band is no new multiplier.
TEST_F(AsianLatinRulesTest, TheCallAreaTheMultiplierTestFindsIsStoredWithTheRow) {
    // The second contact is another station in YV4, so its 000 comes from the stored area and not
    // from a repeated call. YY4ABC on 40 m brings the country and the area again on the new band,
    // which makes two of each.
    Run(R"(
contest YV
me YV5ABC cq=9 itu=12
qso 13:00 | 14025 | CW  | YV4ABC | NR=1 | 1 | 110 |
qso 13:01 | 14200 | USB | YV4XYZ | NR=2 | 1 | 000 |
qso 13:02 | 7025  | CW  | YY4ABC | NR=3 | 1 | 110 |
total points=3 m1=2 m2=2
)");
}

TEST_F(AsianLatinRulesTest, JidxSpaceBarOffersTheZoneOfTheCall) {
    Run(R"(
contest JIDXCW
me JA1ABC cq=25 itu=45 sent=10
)");
    // For the United States the digit in the call selects the zone: 6 gives 3, 1 gives 5 and 0
    // gives 4. VE8 leaves the box empty, so the operator has to type the zone.
    const struct {
        const char* call;
        const char* box;
    } cases[] = {{"W6XYZ", "3"}, {"K1XYZ", "5"}, {"W0XYZ", "4"}, {"VE8XYZ", ""}, {"DL1ABC", "14"}};
    for (const auto& c : cases) {
        auto contact = Make(QString::fromLatin1(c.call), QStringLiteral("07:01"), 14025, QStringLiteral("CW"));
        // SpacePressed takes a pointer to each of the four entry boxes; the zone of this contest
        // goes into the exchange box.
        QLineEdit exchange, section, zone, grid;
        contest->contestobj()->SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
        EXPECT_EQ(exchange.text().toStdString(), c.box) << c.call;
    }
    // A maritime mobile station can be a new zone, never a new country.
    auto mm = Make(QStringLiteral("DL1ABC/MM"), QStringLiteral("07:02"), 14025, QStringLiteral("CW"));
    // The zone is set by hand because the second condition is built from this field. For the
    // country the contest answers EXIT in place of a condition.
    mm->SetZN(14);
    EXPECT_EQ(contest->contestobj()->MultSqlString(*mm), QStringLiteral("EXIT"));
    EXPECT_EQ(contest->contestobj()->MultSqlString2(*mm), QStringLiteral("ZN = 14 "));
    // Saturday 07:00 UTC for 30 hours.
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 28, 7));
    // Saturday 07:00 plus 30 hours is Sunday 13:00.
    EXPECT_EQ(contest->contestobj()->EndOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 29, 13));
}

// The space bar abroad reads the call history of the contact being entered, not the station's
// active contact: in SO2R the other window may be working another station.
TEST_F(AsianLatinRulesTest, JidxSpaceBarReadsTheHistoryOfTheContactHandedIn) {
    Run(R"(
contest JIDXCW
me DL1ABC cq=14 itu=28 sent=14
)");
    // The switch is global to the process, so its value is kept here and put back at the end.
    const bool lookup = gCallHistoryLookup;
    gCallHistoryLookup = true;
    auto other = Make(QStringLiteral("JA2XYZ"), QStringLiteral("07:00"), 14025, QStringLiteral("CW"));
    other->CallHist()->SetSect(QStringLiteral("20"));
    other->CallHist()->SetCallHistoryValid(true);
    // Both radios get the contact with prefecture 20. Whichever active contact the code might read
    // by mistake, the box would show 20 and not the expected 10.
    station->SetCurrentContact(1, other);
    station->SetCurrentContact(2, other);
    auto contact = Make(QStringLiteral("JA1XYZ"), QStringLiteral("07:01"), 14025, QStringLiteral("CW"));
    contact->CallHist()->SetSect(QStringLiteral("10"));
    contact->CallHist()->SetCallHistoryValid(true);
    QLineEdit exchange, section, zone, grid;
    contest->contestobj()->SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(exchange.text(), QStringLiteral("10"));
    // The check above is an EXPECT, so this line is reached even when it fails. An ASSERT would
    // leave the function first and carry the changed switch into later tests.
    gCallHistoryLookup = lookup;
}

// The table walks over the band edges: 2000 kHz still brings 3 points, 4000 kHz still 2, and 4001
// kHz drops to 1. JA1 counts on 160 m and again on 80 m, since prefixes count per band.
TEST_F(AsianLatinRulesTest, AllAsianBandEdgesAndTheAgeOfNone) {
    Run(R"(
contest ALLASIASSB
me DL1ABC cq=14 itu=28 sent=45
# 2000 kHz is 160 m, 3500 and 4000 kHz 80 m, 4001 kHz another band
qso 00:01 | 2000  | LSB | JA1ABC | Exchange1=0  | 3 | 100 |
qso 00:02 | 3500  | LSB | JA1ABC | Exchange1=40 | 2 | 100 |
qso 00:03 | 4000  | LSB | JA2ABC | Exchange1=40 | 2 | 100 |
qso 00:04 | 4001  | LSB | JA3ABC | Exchange1=40 | 1 | 100 |
qso 00:05 | 14200 | USB | JA1ABC/MM | Exchange1=40 |   |     | /MM stations give no points!
)");
    // An age of 0 is a valid exchange and is shown with two digits.
    auto contact = Make(QStringLiteral("JA1ABC"), QStringLiteral("00:06"), 14200, QStringLiteral("USB"));
    contact->SetExchange1(QStringLiteral("0"));
    EXPECT_EQ(contest->contestobj()->RcvdExch(*contact), QStringLiteral("00"));
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 28, 0));
    // The period runs 48 hours, from Saturday 00:00 to Monday 00:00.
    EXPECT_EQ(contest->contestobj()->EndOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 30, 0));
}

// From Asia a maritime mobile contact is logged and scored, while the table above, run from
// Germany, refuses one.
TEST_F(AsianLatinRulesTest, AllAsianInAsiaKeepsNoPrefixOutsideAsia) {
    Run(R"(
contest ALLASIACW
me JA1ABC cq=25 itu=45 sent=40
qso 00:01 | 14010 | CW | DL1ABC    | Exchange1=30 | 3 | 100 |
# a maritime mobile call scores by its country but is never a multiplier
qso 00:02 | 14010 | CW | VU2ABC/MM | Exchange1=30 | 1 | 000 |
)");
    auto contact = Make(QStringLiteral("DL2ABC"), QStringLiteral("00:03"), 14010, QStringLiteral("CW"));
    // The prefix is set first so that there is something for the check below to clear.
    contact->SetWPXPrefix(QStringLiteral("DL2"));
    contact->SetExchange1(QStringLiteral("30"));
    // QsoErrorString does more than judge the contact: it also empties the prefix of this station
    // outside Asia. The call must therefore come before the next check.
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*contact), QString());
    EXPECT_EQ(contact->WPXPrefix(), QString());
}

// The first letter after the digit can decide the state: PU2K gives SP and PU2J nothing, PY0F
// gives PE and PY0S RN. PU1 without a suffix has no such letter and gives an empty state.
TEST_F(AsianLatinRulesTest, CvaStateFromTheCall) {
    const struct {
        const char* call;
        const char* prefix;
        const char* state;
    } cases[] = {{"PU2KAB", "PU2", "SP"}, {"PU2JAB", "PU2", ""},  {"PU7QAB", "PU7", ""},  {"PY0FXX", "PY0", "PE"},
                 {"PY0SXX", "PY0", "RN"}, {"PU3ABC", "PU3", "RS"}, {"PR8ABC", "PR8", "MA"}, {"PU8WAB", "PU8", "PA"},
                 {"PU0FAB", "PU0", "PE"}, {"PU0AAB", "PU0", ""},  {"PY1ABC", "PY1", "RJ"}, {"PU1", "PU1", ""}};
    for (const auto& c : cases) {
        // The lookup is static and needs no loaded contest, just a contact with its call and its
        // prefix set.
        Contact contact;
        contact.SetCallSign(QString::fromLatin1(c.call));
        contact.SetWPXPrefix(QString::fromLatin1(c.prefix));
        EXPECT_EQ(CCVADX::GetPYStateFromCall(contact).toStdString(), c.state) << c.call;
    }
}

TEST_F(AsianLatinRulesTest, CvaStartsSaturdayEvening) {
    LoadContest(QStringLiteral("CVADXCW"));
    // The start depends only on the date: on Saturday morning it lies ahead.
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 28, 10)), Utc(2026, 11, 28, 21));
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 29, 20)), Utc(2026, 11, 28, 21));
    // The end is 24 hours after the start, Sunday 21:00.
    EXPECT_EQ(contest->contestobj()->EndOfContest(Utc(2026, 11, 29, 20)), Utc(2026, 11, 29, 21));
}

// The start is the latest Friday 22:00 that is not after the stamp. An hour before this Friday's
// start the answer is therefore still the contest of the week before.
TEST_F(AsianLatinRulesTest, HolylandStartsFridayEvening) {
    LoadContest(QStringLiteral("HOLYLAND"));
    const struct {
        QDateTime stamp;
        QDateTime start;
    } cases[] = {
        {Utc(2026, 11, 28, 10), Utc(2026, 11, 27, 22)},  // Saturday
        {Utc(2026, 11, 29, 15), Utc(2026, 11, 27, 22)},  // Sunday, before the end
        {Utc(2026, 11, 27, 23), Utc(2026, 11, 27, 22)},  // Friday after the start: this contest
        {Utc(2026, 11, 27, 21), Utc(2026, 11, 20, 22)},  // Friday before the start: the week before
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contest->contestobj()->StartOfContest(c.stamp), c.start) << c.stamp.toString().toStdString();
        // 42 hours after Friday 22:00 is Sunday 16:00. The end follows the start found for the
        // same stamp, so for the last case it lies days before the stamp.
        EXPECT_EQ(contest->contestobj()->EndOfContest(c.stamp), c.start.addSecs(42 * 3600));
    }
}

TEST_F(AsianLatinRulesTest, MexicoRttyRunsSaturdayToSunday) {
    LoadContest(QStringLiteral("XERTTY"));
    // Sunday morning lies inside the period, which runs 24 hours from Saturday 18:00.
    EXPECT_EQ(contest->contestobj()->StartOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 28, 18));
    EXPECT_EQ(contest->contestobj()->EndOfContest(Utc(2026, 11, 29, 10)), Utc(2026, 11, 29, 18));
}

}  // namespace
}  // namespace DxRulesTest
