// The national contests of the Netherlands, Belgium, Norway and Spain beside the log: who
// counts, the exchange checks in their order (the Dutch texts as the operator reads them),
// regions, sections and printed lines.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Calls the contest rules directly through IContest instead of typing into a started program. In
// each test a text table first sets the station, the contest and the lookup values and puts
// contacts through the checks; the assertions after it then question the contest that the table
// named last. Contacts from Make get only call, time, frequency and mode, so a test fills in
// whatever else a print method is to show.
class NationalRulesTest : public DxRulesTest::RulesHarness {
protected:
    // Fetches the object anew at each call, since a table may switch contests: after the table of
    // UbaFromAbroad it answers for UBAWINTER. The pointer is not checked, and the tests call this
    // only after a Run with a contest line.
    IContest& Rules() { return *contest->contestobj(); }
};

TEST_F(NationalRulesTest, PaBekerCountsDutchRegions) {
    // The lookup line lists the regions the check can find: 52 is a number but not among them. The
    // DL1AA row carries a region that passes elsewhere, so only the country can refuse it. The
    // second me line follows the contest line and sets the exchange sent.
    Run(R"(
me PA1ABC
contest PABEKERCW
me PA1ABC sent=12
lookup 0151 07=07 12=12 51=51
# one point a Dutch contact, each region once per band
qso 10:00 | 3550 | CW | PA2AA | Sect=7   | 1 | 100 |
cab 12 / 07
qso 10:01 | 3550 | CW | PA3AA | Sect=07  | 1 | 000 |
qso 10:02 | 7020 | CW | PA3AA | Sect=51  | 1 | 100 |
# the first failing check answers
qso 10:03 | 3550 | CW | DL1AA | Sect=7   |   |     | Alleen PA stations
qso 10:03 | 3550 | CW | PA4AA |          |   |     | QSL regio is leeg
qso 10:03 | 3550 | CW | PA4AA | Sect=X7  |   |     | QSL regio is geen getal
qso 10:03 | 3550 | CW | PA4AA | Sect=52  |   |     | Geen geldig QSL regio (01-51)
total points=3 m1=2 m2=0 m3=0 score=6
)");
    auto dl = Make(QStringLiteral("DL1AA"), QStringLiteral("10:05"), 3550, QStringLiteral("CW"));
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    // ComputePoints has to answer 0 by itself, even for a contact that IsWorkable turns down.
    EXPECT_EQ(Rules().ComputePoints(*dl), 0);
    auto pa = Make(QStringLiteral("PA5AA"), QStringLiteral("10:05"), 3550, QStringLiteral("CW"));
    // Asked before SetSect: without a region there is no multiplier to look for, so the SQL must
    // be empty.
    EXPECT_EQ(Rules().MultSqlString(*pa), QString());
    pa->SetSect(QStringLiteral("07"));
    pa->SetPoints(1);
    pa->SetIsMultiplier1(1);
    // The two reports differ, so swapped sent and received columns would show.
    pa->SetSNT(QStringLiteral("599"));
    pa->SetRCV(QStringLiteral("579"));
    EXPECT_EQ(Rules().GenericPrintString(*pa),
              QStringLiteral("20261128 1005  3.5  PA5AA           599 R12     579 R07     07    1"));
    // Without the flag the region leaves the multiplier column but stays in the exchange as R07.
    pa->SetIsMultiplier1(0);
    pa->SetContactType(QStringLiteral("D"));
    pa->SetPoints(0);
    EXPECT_EQ(Rules().GenericPrintString(*pa),
              QStringLiteral("20261128 1005  3.5  PA5AA           599 R12     579 R07           0  dupe"));
}

TEST_F(NationalRulesTest, UbaFromBelgiumCountsSectionsAndCountries) {
    // DL1AA is given Sect=ABC, yet its Cabrillo line ends in blanks; the quotes make those blanks
    // part of the expected text. The score is 6 x (1 + 1) = 12.
    Run(R"(
me ON4ABC
contest UBASPRING
me ON4ABC sent=001_ACC
lookup UBASECT ACC=ACC ALT=ALT
# three points a contact; sections first, foreign countries second
qso 10:00 | 3550 | CW | ON5AA | NR=1 Sect=ALT SentNR=1 | 3 | 100 |
cab99 "ON4ABC        599  001 ACC  ON5AA         599 001  ALT  "
qso 10:01 | 3550 | CW | DL1AA | NR=2 Sect=ABC SentNR=2 | 3 | 010 |
cab99 "ON4ABC        599  002 ACC  DL1AA         599 002     "
qso 10:02 | 3550 | CW | ON6AA | NR=3 Sect=XYZ          |   |     | Not a valid Section
qso 10:02 | 3550 | CW | ON6AA | NR=3                   |   |     | Empty section
qso 10:02 | 3550 | CW | ON6AA | NR=3 Sect=0            |   |     | Missing/Invalid qsonr!!
total points=6 m1=1 m2=1 m3=0 score=12
)");
    EXPECT_EQ(Rules().ScoreSqlString(), QStringLiteral("(m1 + m2)  * TotalPoints as TotalScore"));
    EXPECT_EQ(Rules().Nummults(), 2);
}

TEST_F(NationalRulesTest, UbaFromAbroad) {
    Run(R"(
me DL1ABC
contest UBASPRING
me DL1ABC sent=001
lookup UBASECT ACC=ACC
# foreign to foreign is refused outside the winter contest
qso 10:00 | 3550 | CW | F1AA  | NR=1 Sect=5            |   |     | Only ON stations allowed
qso 10:01 | 3550 | CW | ON5AA | NR=1 Sect=ACC SentNR=1 | 3 | 100 |
cab99 "DL1ABC        599  001      ON5AA         599 001  ACC  "
total points=3 m1=1 m2=0 m3=0 score=3
contest UBAWINTER
me DL1ABC sent=001
# in winter a foreign pair counts, with the serial in Sect
qso 10:02 | 3550 | CW | F1AA  | Sect=12 SentNR=2       | 3 | 000 |
cab99 "DL1ABC        599  002      F1AA          599  012"
qso 10:03 | 3550 | CW | F1AB  | Sect=1X                |   |     | Invalid qsonr!!
qso 10:03 | 3550 | CW | F1AB  |                        |   |     | Missing qsonr!!
)");
    // Only m1 enters the formula here, while the Belgian log adds m2. The text is compared
    // exactly, both blanks before the asterisk included.
    EXPECT_EQ(Rules().ScoreSqlString(), QStringLiteral("m1  * TotalPoints as TotalScore"));
    auto f = Make(QStringLiteral("F1AA"), QStringLiteral("10:05"), 3550, QStringLiteral("CW"));
    EXPECT_TRUE(Rules().IsWorkable(*f));
}

TEST_F(NationalRulesTest, UbaPrintedSerials) {
    Run(R"(
me ON4ABC
contest UBAON
me ON4ABC sent=001_Section
)");
    auto c = Make(QStringLiteral("ON5AA"), QStringLiteral("10:05"), 3550, QStringLiteral("CW"));
    c->SetSect(QStringLiteral("ALT"));
    c->SetNR(7);
    c->SetPoints(3);
    c->SetIsMultiplier1(1);
    // The printed serial is filled with zeros to three digits in a column four wide: 12 gives 012
    // after an extra blank, 1234 fills the column, and the rest of the line stays in place.
    const struct {
        int serial;
        const char* line;
    } cases[] = {
        {12, "20261128 1005   3550.0 CW  ON4ABC       599  012  ???  ON5AA           599   007    ALT    ALT  3"},
        {1234, "20261128 1005   3550.0 CW  ON4ABC       599 1234  ???  ON5AA           599   007    ALT    ALT  3"},
    };
    for (const auto& k : cases) {
        // The contact keeps the last serial, 1234, after the loop, and the Cabrillo check below
        // relies on that.
        c->SetSentNR(k.serial);
        EXPECT_EQ(Rules().GenericPrintString(*c), QString::fromLatin1(k.line)) << k.serial;
    }
    // the own section is still the default: the Cabrillo line says so
    EXPECT_TRUE(Rules().CabrilloString(*c).startsWith(QStringLiteral("ON4ABC        599  1234 ???  ON5AA"))) << Rules().CabrilloString(*c).toStdString();
}

}  // namespace
