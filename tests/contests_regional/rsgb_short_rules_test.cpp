// The RSGB 80 m club championship and low-power contest beside the log: the United Kingdom
// rule, serials and power reports, points, periods, the Cabrillo and printed lines. Every
// figure is worked by hand from the contests' rules.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_rsgb_short.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Checks the two contests' rules objects without the running program. Run plays a table of
// contacts through the harness, for points, refusals and totals; the other tests call LoadContest
// and then ask the rules directly for periods, printed lines and exchanges, mostly on contacts
// built by Worked. The own station, the loaded contest and the log come from the harness and are
// shared by a test's steps, so SetMe and LoadContest come before the lines that show the own call.
class RsgbShortRulesTest : public DxRulesTest::RulesHarness {
protected:
    // Fetches the rules at each call instead of keeping a reference, so it follows the contest
    // loaded last. A contest has to be loaded first, since the pointer is dereferenced here.
    IContest& Rules() { return *contest->contestobj(); }
    // Builds a contact by hand, without scoring it or putting it in the log. The two reports
    // differ on purpose, so a line that swaps the sent and received sides does not match.
    std::shared_ptr<Contact> Worked(const QString& call, const QString& when, int sent, int nr) {
        auto c = Make(call, when, 3550, QStringLiteral("CW"));
        c->SetSNT(QStringLiteral("599"));
        c->SetRCV(QStringLiteral("579"));
        c->SetSentNR(sent);
        c->SetNR(nr);
        return c;
    }
};

// A refusal leaves no trace: GM3AA is turned away twice and then still counts as new, and the
// total is 1 + 1 = 2 from four rows.
TEST_F(RsgbShortRulesTest, ClubChampionshipFromTheUnitedKingdom) {
    Run(R"(
me G4ABC
contest RSGB80MCC
qso 19:05 | 3550 | CW | DL1AA | NR=999  | 1 | 000 |
# four digits do not fit the serial; 0 is none
qso 19:06 | 3550 | CW | GM3AA | NR=1000 |   |     | Missing/Invalid Serial Number
qso 19:06 | 3550 | CW | GM3AA | NR=0    |   |     | Missing/Invalid Serial Number
qso 19:07 | 3550 | CW | GM3AA | NR=12   | 1 | 000 |
# no multipliers: the score is the contacts
total points=2 score=2
)");
}

// With a German own call only the worked station can meet the rule, so G3XYZ scores and W1AW does
// not.
TEST_F(RsgbShortRulesTest, ClubChampionshipNeedsOneStationInTheUnitedKingdom) {
    Run(R"(
me DL1ABC
contest RSGB80MCC
# the station rule wins over the bad serial
qso 19:05 | 3550 | CW | W1AW  | NR=0 |   |     | At least one RSGB-station needed in qso
qso 19:06 | 3550 | CW | G3XYZ | NR=5 | 1 | 000 |
total points=1 score=1
)");
}

// W1AW is outside the United Kingdom, so this contact can score only if the own call from Shetland
// meets the rule; the same W1AW is refused from Germany.
TEST_F(RsgbShortRulesTest, ClubChampionshipFromShetlandCountsAsUnitedKingdom) {
    Run(R"(
me GM4SHE
contest RSGB80MCC
qso 19:05 | 3550 | CW | W1AW | NR=5 | 1 | 000 |
total points=1 score=1
)");
}

// The hour of the given date plays no part: 08:00 before the start and 23:00 after the end both
// give that Monday's own period. The day and the hour are found separately, so Wednesday 1 April
// goes back to Monday 30 March but takes April's 19:00.
TEST_F(RsgbShortRulesTest, ClubChampionshipPeriodFollowsTheGivenDate) {
    LoadContest(QStringLiteral("RSGB80MCC"));
    const auto at = [](int y, int m, int d, int h, int n = 0) { return QDateTime(QDate(y, m, d), QTime(h, n), Qt::UTC); };
    const struct {
        QDateTime given;
        QDateTime start;
    } cases[] = {
        // a Sunday gives the Monday six days before; March is at 20:00
        {at(2026, 3, 8, 10), at(2026, 3, 2, 20)},
        // a Monday gives itself
        {at(2026, 3, 30, 8), at(2026, 3, 30, 20)},
        {at(2026, 2, 2, 23), at(2026, 2, 2, 20)},
        // April and January: 19:00
        {at(2026, 4, 6, 8), at(2026, 4, 6, 19)},
        {at(2026, 1, 11, 8), at(2026, 1, 5, 19)},
        // the month of the date asked about decides, whatever the computer's date is
        {at(2026, 4, 1, 8), at(2026, 3, 30, 19)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules().StartOfContest(c.given), c.start) << c.given.toString(Qt::ISODate).toStdString();
        // The end is asked with the given date, not with the start just found, so it has to reach
        // the same Monday by itself: 20:00 gives 21:30 and 19:00 gives 20:30.
        EXPECT_EQ(Rules().EndOfContest(c.given), c.start.addSecs(90 * 60)) << c.given.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(RsgbShortRulesTest, ClubChampionshipLines) {
    SetMe(QStringLiteral("G4ABC"));
    LoadContest(QStringLiteral("RSGB80MCC"));
    auto c = Worked(QStringLiteral("GM3AA"), QStringLiteral("2026-03-02 20:15"), 7, 12);
    // The contact was never scored, and the printed line ends with its points, so they are set by
    // hand.
    c->SetPoints(1);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("G4ABC         599 007    GM3AA         579 012  "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20260302 2015   3550.0 CW    G4ABC        599  007  GM3AA           579  012  1"));
    EXPECT_EQ(Rules().SentExch(*c), QStringLiteral("007"));
    EXPECT_EQ(Rules().RcvdExch(*c), QStringLiteral("012"));
    // MULTI-TWO logs write the run, MULTI-MULTI logs the networked computer
    c->SetRun1Run2(2);
    // The category is changed after the first line was made, and the same contact then gives a
    // different line: the 2 lands behind the two blanks that end the line above.
    log->SetOperatorCategory(QStringLiteral("MULTI-TWO"));
    EXPECT_TRUE(Rules().CabrilloString(*c).endsWith(QStringLiteral("012  2")));
}

// The W stands where the decimal point would: W5 is 0.5 W and 1W5 is 1.5 W. 10W lies on the limit
// and still earns 10, a lower-case w is refused, and the accepted rows add up to 15 + 10 + 5 + 5 +
// 15 = 50.
TEST_F(RsgbShortRulesTest, LowPowerPointsAndChecks) {
    Run(R"(
me G4ABC sent=001_10W
contest RSGBLP
# up to 10 W: 15 from /P and /M, else 10; more, and QRO: 5
qso 09:05 | 3550 | CW | G3AA/P | NR=1 Power=W5    | 15 | 000 |
qso 09:06 | 3550 | CW | G3BB   | NR=2 Power=10W   | 10 | 000 |
qso 09:07 | 3550 | CW | G3CC   | NR=3 Power=100   | 5  | 000 |
qso 09:08 | 3550 | CW | G3DD   | NR=4 Power=QRO   | 5  | 000 |
qso 09:09 | 3550 | CW | G3EE   | NR=5 Power=5w    |    |     | Wrong format for Power. Use W5, 1W5, 10W or QRO.
qso 09:09 | 3550 | CW | G3EE   | NR=5             |    |     | Missing power exchange
qso 09:10 | 3550 | CW | G3FF   | NR=1000 Power=QRO |   |     | Missing/Invalid Serial Number
qso 09:11 | 3550 | CW | G3GG/M | NR=6 Power=1W5   | 15 | 000 |
total points=50 score=50
)");
}

TEST_F(RsgbShortRulesTest, LowPowerPeriodAndLines) {
    // The 10W given here comes back as the sent power in both lines below, while their serial 008
    // is the contact's own and not the 001 of this exchange.
    SetMe(QStringLiteral("G4ABC sent=001_10W"));
    LoadContest(QStringLiteral("RSGBLP"));
    // a log started on a Sunday: the Tuesday before, 09:00 to 12:00; a Monday: the next day
    const QDateTime tuesday(QDate(2026, 3, 3), QTime(9, 0), Qt::UTC);
    // Sunday the 8th goes back five days but Monday the 2nd goes forward one. 15:00 is past the
    // 12:00 end, so Tuesday the 3rd also shows that a finished contest is not moved to another
    // week.
    for (const QDate day : {QDate(2026, 3, 8), QDate(2026, 3, 2), QDate(2026, 3, 3)}) {
        EXPECT_EQ(Rules().StartOfContest(QDateTime(day, QTime(15, 0), Qt::UTC)), tuesday) << day.toString().toStdString();
        EXPECT_EQ(Rules().EndOfContest(QDateTime(day, QTime(15, 0), Qt::UTC)), tuesday.addSecs(3 * 3600));
    }
    // an unreadable power is refused, and would count as more than 10 W
    auto odd = Worked(QStringLiteral("G3AA"), QStringLiteral("2026-03-03 09:30"), 1, 1);
    odd->SetPower(QStringLiteral("ABC"));
    // G3AA is not portable, so a power up to 10 W would have given 10 here.
    EXPECT_EQ(Rules().ComputePoints(*odd), 5);
    auto c = Worked(QStringLiteral("G3GG/M"), QStringLiteral("2026-03-03 09:11"), 8, 6);
    c->SetPower(QStringLiteral("1W5"));
    c->SetPoints(15);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("G4ABC         599 008  10W    G3GG/M        579 006  1W5  "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20260303 0911   3550.0 CW    G4ABC        599  008   10W  G3GG/M          579  006 1W5  15"));
    // The proposal keeps the word Power although the own station sends 10W.
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("001 Power"));
}

}  // namespace
