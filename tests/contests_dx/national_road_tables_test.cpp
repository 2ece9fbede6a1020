// The Dutch, French, Belgian, Portuguese, Italian and Spanish national contests on the real
// road: the started program on a fresh data folder, the operator's keys, the log read back with
// sqlite3 and the Cabrillo file. The expected figures are the contests' rules worked by hand
// beside each row.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

// Adds nothing to the shared fixture except a suite name of its own, so the national contests are
// grouped and can be filtered together. The unnamed namespace blocks further down reopen this same
// namespace within the translation unit, which is why their tests can use the class by its bare
// name.
class NationalRoadTest : public TestSupport::RoadTableTest {};

// Runs PACC twice, because the rules differ with the operator's country: at home the multipliers
// are countries and call areas, abroad they are provinces. W1AB brings no multiplier since its
// call area K1 was already taken by K1AA on 20 m. The home score is 6 points x 5 multipliers = 30,
// the one from abroad 4 x 3 = 12.
TEST_F(NationalRoadTest, PaccFromTheNetherlandsAndFromAbroad) {
    TestSupport::RoadTableRunner road(home.path());
    // Row order matters: whether a contact shows a new multiplier or a dupe depends on the rows
    // before it, so moving or adding a row changes later flags and the totals. Refused rows are
    // not logged, but the dupe is: six contacts of 1 point plus the second K1AA at 0 give qsos=7.
    // The totals start afresh at each contest line.
    road.Run(R"(
me PA3ABC cq=14 itu=27 section=DX state=-
offered PACC
contest PACC proposed=ProvincieAfkorting sent=GR
# a Dutch station works everybody, 1 point each; countries once per band, the USA by call area
qso 14025 | CW | K1AA  | Exchange1Text=5     | 1 | 100 |
qso 14025 | CW | K2AA  | Exchange1Text=7     | 1 | 100 |
qso 14025 | CW | W1AB  | Exchange1Text=9     | 1 | 000 |
qso 14025 | CW | PA1AA | Exchange1Text=GR    | 1 | 100 |
qso 14025 | CW | PA2BB | Exchange1Text=XX    |   |     | Ongeldige provincie!!
qso 14025 | CW | DL1AA | Exchange1Text=12    | 1 | 100 |
qso 14025 | CW | DL2AA | Exchange1Text=0     |   |     | Ongeldig volgnummer!!
# a British station on 160 m may send two letters after its serial number; not on 80 m
qso 1825  | CW | G4AA  | Exchange1Text=123AB | 1 | 100 |
qso 3525  | CW | G4BB  | Exchange1Text=123AB |   |     | Ongeldig volgnummer!!
qso 1825  | CW | G4CC  | Exchange1Text=1A    |   |     | Ongeldig volgnummer!
# a dupe: the space bar offers the serial number again
qso 14025 | CW | K1AA  |                     | 0 | D   |
# K1 K2 PA DL on 20 m, G on 160 m
total points=6 m1=5 m2=0 m3=0
cabrillo score=30 qsos=7
cabhead START-OF-LOG: 3.0
cabhead CONTEST: PACC
cabline PA3ABC        599 GR     G4AA          599 123
cabline PA3ABC        599 GR     PA1AA         599 GR

me DL1ABC cq=14 itu=28
contest PACC proposed=001
# abroad: only Dutch stations, 1 point; provinces once per band
qso 14025 | CW | PA1AA | SectionText=GR | 1 | 100 |
qso 14025 | CW | PA3CC | SectionText=NH | 1 | 100 |
qso 14025 | CW | PA2BB | SectionText=GR | 1 | 000 |
qso 14025 | CW | PA4DD | SectionText=XX |   |     | Missing/Invalid Province!
qso 14025 | CW | F1AA  | SectionText=GR |   |     | Missing/Invalid Only PA stations!!
qso 7025  | CW | PA1AA | SectionText=GR | 1 | 100 |
total points=4 m1=3 m2=0 m3=0
cabrillo score=12 qsos=4
cabline DL1ABC        599 001    PA1AA         599 GR
)");
    // Checks what the boxes became in the log. The Points condition drops the zero-point dupe of
    // K1AA, which would otherwise give a second row. The letters in 123AB are cut away and leave
    // 123, the American calls store their call area K1 in Sect, and DL1AA and G4AA leave Sect
    // empty.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, NR, Sect from ZUZOR where Call in ('K1AA', 'W1AB', 'G4AA', 'DL1AA') "
                                      "and Points > 0 order by rowid")).trimmed(),
              QStringLiteral("K1AA|5|K1\nW1AB|9|K1\nDL1AA|12|\nG4AA|123|"));
    // A failed EXPECT_EQ above does not end the test, so Stop is still reached. Its result is
    // checked too, so a run whose rows all matched fails when Stop returns false.
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// Covers both REF contests, CW from France and SSB from Germany. The French points are
// 6+6+15+2+15+1+2+6+1 = 54, and 54 x (4 departments + 3 countries) = 378. From Germany it is 5
// points x 2 departments = 10.
TEST_F(NationalRoadTest, RefFromFranceAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // F6DD's 07 brings nothing new because F6AA's 7 was already stored as 07. DL4AA is typed key
    // by key to see the box itself change from 1tt to 100 before Return logs it; as the second
    // German station it adds a point but no country. The raw string ends only at a parenthesis
    // directly followed by a quote, so the brackets inside the messages do no harm.
    road.Run(R"(
me F5ABC cq=14 itu=27 section=DX state=-
offered REFCW
offered REFSSB
contest REFCW proposed=Department sent=75
# REF to REF: 6 on the own continent, 15 elsewhere; REF to others 1 and 2; departments and
# countries once per band
qso 14025 | CW | F6AA   | Exchange1Text=7  | 6  | 100 |
qso 14025 | CW | F6BB   | Exchange1Text=75 | 6  | 100 |
qso 14025 | CW | F6CC   | Exchange1Text=AB |    |     | A station in France sends its department number (01-95)
qso 14025 | CW | FY5AA  | Exchange1Text=97 |    |     | Overseas stations send their prefix as department (FY), not a number
qso 14025 | CW | FY5BB  | Exchange1Text=FY | 15 | 100 |
# another station in Antarctica is no REF station; an F call there is one
qso 14025 | CW | KC4AAA | Exchange1Text=5  | 2  | 010 |
qso 14025 | CW | FT5YJ  | Exchange1Text=FT | 15 | 100 |
qso 14025 | CW | DL1AA  | Exchange1Text=12 | 1  | 010 |
qso 14025 | CW | W1AA   | Exchange1Text=5  | 2  | 010 |
qso 14025 | CW | DL2AA  | Exchange1Text=XY |    |     | Only numbers allowed
qso 14025 | CW | DL3AA  |                  |    |     | Serial number needed
qso 14025 | CW | F6DD   | Exchange1Text=07 | 6  | 000 |
# a serial in cut numbers is its digits, as in the other CW contests
wait 3s
type dl4aa
key Space
focus Exchange1Text
type 1tt
field Exchange1Text 100
key Return
row Call=DL4AA Exchange1=100 Points=1
# departments 07 75 FY FT, countries CE9 DL K
total points=54 m1=4 m2=3 m3=0
cabrillo score=378 qsos=9
cabhead START-OF-LOG: 2.0
cabhead CONTEST: REF-CW

me DL1ABC cq=14 itu=28
contest REFSSB proposed=001
# abroad: only REF stations, 1 on the own continent and 3 elsewhere; departments once per band
qso 14200 | USB | F6AA  | Exchange1Text=7  | 1 | 100 |
qso 14200 | USB | FY5AA | Exchange1Text=FY | 3 | 100 |
qso 14200 | USB | DL2AA | Exchange1Text=5  |   |     | Only REF stations can be logged!
qso 14200 | USB | F6BB  | Exchange1Text=07 | 1 | 000 |
total points=5 m1=2 m2=0 m3=0
cabrillo score=10 qsos=3
cabhead CONTEST: REF-SSB
)");
    // Both logs lie in the one ZUZOR table, so F6AA appears twice, first from the CW contest and
    // last from the SSB one. A department is padded to two digits and written to both columns,
    // while the serial number of DL1AA stays in Exchange1 and leaves Sect empty.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Exchange1, Sect from ZUZOR where Call in ('F6AA', 'FT5YJ', 'DL1AA') "
                                      "order by rowid")).trimmed(),
              QStringLiteral("F6AA|07|07\nFT5YJ|FT|FT\nDL1AA|12|\nF6AA|07|07"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// Three logs: from Belgium, from Germany, and one from Germany without multipliers. The Belgian
// one gives 1+2+3+2 = 8 points x 4 = 32, where Germany counts twice because it was worked on two
// bands.
TEST_F(NationalRoadTest, UbaDxFromBelgiumAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // ON4BB shows the two counts working apart: its province LG was already taken by ON5AA, but
    // its prefix ON4 is new, hence 010. In the last log a plain product would give 2 x 0 = 0, so
    // the expected score of 2 pins down the special case.
    road.Run(R"(
me ON4ABC cq=14 itu=27 section=DX state=-
offered UBACW
offered UBASSB
contest UBACW proposed=001_Prov sent=001_AN
# from Belgium: 1 for Belgium, 2 for a listed country, 3 elsewhere; countries once per band
qso 14025 | CW | ON5AA | RcvNrText=12 Exchange1Text=LG | 1 | 100 |
qso 14025 | CW | DL1AA | RcvNrText=5                   | 2 | 100 |
qso 14025 | CW | W1AA  | RcvNrText=7                   | 3 | 100 |
qso 14025 | CW | F1AA  | RcvNrText=8 Exchange1Text=AN  |   |     | No ON province allowed
qso 14025 | CW | G4AA  |                               |   |     | Missing NR
qso 7025  | CW | DL1AA | RcvNrText=9                   | 2 | 100 |
total points=8 m1=4 m2=0 m3=0
cabrillo score=32 qsos=4
cabhead START-OF-LOG: 2.0
cabhead CONTEST: UBA-DX-CW
cabline ON4ABC        599 0001 AN ON5AA         599 0012 LG

me DL1ABC cq=14 itu=28
contest UBASSB proposed=001
# from abroad: 10 for Belgium, 3 for a listed country (the own one too), 1 elsewhere; provinces
# and listed countries as one count, Belgian prefixes as the other
qso 14200 | USB | ON5AA | RcvNrText=12 Exchange1Text=LG | 10 | 110 |
qso 14200 | USB | ON4BB | RcvNrText=3 Exchange1Text=LG  | 10 | 010 |
qso 14200 | USB | F1AA  | RcvNrText=5                   | 3  | 100 |
qso 14200 | USB | W1AA  | RcvNrText=6                   | 1  | 000 |
qso 14200 | USB | DL2AA | RcvNrText=7                   | 3  | 100 |
# 27 x (3 + 2)
total points=27 m1=3 m2=2 m3=0
cabrillo score=135 qsos=5
cabline DL1ABC        59  0001 ON5AA         59  0012 LG

# a log without any multiplier scores its points
contest UBACW
qso 14025 | CW | W1AA  | RcvNrText=1 | 1 | 000 |
qso 14025 | CW | JA1AA | RcvNrText=2 | 1 | 000 |
total points=2 m1=0 m2=0 m3=0
cabrillo score=2 qsos=2
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// Portugal's weighted score is worked from both sides: 13 x (4 + 5 x 2) = 182 at home and 13 x (3
// + 5 x 1) = 104 from abroad. The points are 13 each time, so the difference comes from the
// multipliers alone.
TEST_F(NationalRoadTest, PortugalFromPortugalAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // CT1AA is new as a country and as a district at once, hence 110. In the German log the sent
    // serial runs on from 001, so DL2AA, the second contact, gets 002 in its Cabrillo line. The
    // 160 m row stands after the totals and must be refused, not logged.
    road.Run(R"(
me CT1ABC cq=14 itu=37 section=DX state=-
offered PORTUGAL
# the contest takes single operators only: a new log offers nothing else
proposes PORTUGAL OperatorCategory=SINGLE-OP OperatorCategory.items=SINGLE-OP
contest PORTUGAL proposed=District sent=LX
# from Portugal: 5 for Portugal, the Azores and Madeira, 1 on the own continent, 2 elsewhere;
# countries and districts once per band
qso 14025 | CW | CT1AA | Exchange1Text=AV | 5 | 110 |
qso 14025 | CW | CU2AA | Exchange1Text=AC | 5 | 110 |
qso 14025 | CW | DL1AA | Exchange1Text=12 | 1 | 100 |
qso 14025 | CW | W1AA  | Exchange1Text=3  | 2 | 100 |
qso 14025 | CW | CT1BB | Exchange1Text=XX |   |     | Missing/Invalid District!
qso 14025 | CW | DL2AA | Exchange1Text=AB |   |     | Missing/Invalid NR
qso 3500  | CW | DL3AA | Exchange1Text=4  |   |     | 160 mtr qsos NOT allowed
# a district counts five times: 13 x (4 + 5 x 2)
total points=13 m1=4 m2=2 m3=0
cabrillo score=182 qsos=4
cabhead START-OF-LOG: 2.0
cabhead CONTEST: Portugal
cabline CT1ABC        599 LX    CT1AA         599 AV

me DL1ABC cq=14 itu=28
contest PORTUGAL proposed=001 OperatorCategory=SINGLE-OP
# from abroad: 10 for Portugal, 1 on the own continent (the own country too), 2 elsewhere
qso 14025 | CW | CT1AA | Exchange1Text=AV | 10 | 110 |
qso 14025 | CW | DL2AA | Exchange1Text=5  | 1  | 100 |
qso 14025 | CW | W1AA  | Exchange1Text=6  | 2  | 100 |
total points=13 m1=3 m2=1 m3=0
cabrillo score=104 qsos=3
cabline DL1ABC        599 002   DL2AA         599 005
qso 1825  | CW | CT1BB | Exchange1Text=AV |    |     | 160 mtr qsos NOT allowed
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// Italy scores 4 points x 2 countries = 8. From Germany the points are 10+10+0+0+1+3 = 24, and
// qsos=6 includes the dupe of I1AA as well as DL3AA, which earns no points.
TEST_F(NationalRoadTest, AriDxFromItalyAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // DL3AA shows that points and multipliers are independent: the own country gives 0 points but
    // is still a new country. Its 32767 is the highest number accepted, next to the refused 40000.
    // I1AA on LSB earns its 10 points again, yet RM is already counted on the band.
    road.Run(R"(
me I2ABC cq=15 itu=28 section=DX state=-
offered ARIDX
contest ARIDX proposed=Province sent=MI
# from Italy: only stations abroad, 1 on the own continent, 3 elsewhere; countries once per band
qso 14025 | CW | DL1AA | RcvNrText=5 | 1 | 100 |
qso 14025 | CW | W1AA  | RcvNrText=6 | 3 | 100 |
qso 14025 | CW | I1AA  | RcvNrText=7 |   |     | QSO with I or IS stations not allowed
qso 14025 | CW | F1AA  |             |   |     | Missing number
total points=4 m1=2 m2=0 m3=0
cabrillo score=8 qsos=2
cabhead START-OF-LOG: 2.0
cabhead CONTEST: ARI-DX
cabline I2ABC         599  MI   DL1AA         599 005

me DL1ABC cq=14 itu=28
contest ARIDX proposed=001
# from abroad: 10 for Italy, 0 for the own country, 1 on the own continent, 3 elsewhere;
# countries (never Italy) and provinces once per band; USB and LSB are two contacts
qso 14200 | USB | I1AA  | SectionText=RM    | 10 | 010 |
qso 14200 | LSB | I1AA  | SectionText=RM    | 10 | 000 |
qso 14200 | USB | I1AA  | SectionText=RM    | 0  | D   |
qso 14200 | USB | DL2AA | SectionText=40000 |    |     | The number should be < 32768.
qso 14200 | USB | DL3AA | SectionText=32767 | 0  | 100 |
qso 14200 | USB | F1AA  | SectionText=12    | 1  | 100 |
qso 14200 | USB | W1AA  | SectionText=3     | 3  | 100 |
qso 14200 | USB | F2AA  |                   |    |     | Missing number
# 24 x (3 + 1)
total points=24 m1=3 m2=1 m3=0
cabrillo score=96 qsos=6
cabline DL1ABC        59   002  I1AA          59    RM
)");
    // There are three I1AA rows because the dupe is logged as well. A province leaves NR at 0 and
    // goes to Sect, whereas a number is stored in both, as 32767 for DL3AA shows.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Mode, NR, Sect from ZUZOR where Call in ('I1AA', 'DL3AA') order by rowid"))
                  .trimmed(),
              QStringLiteral("I1AA|USB|0|RM\nI1AA|LSB|0|RM\nI1AA|USB|0|RM\nDL3AA|USB|32767|32767"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace

namespace {

// An EA8 station is on the Spanish side of the rules, so it is asked for a province and not a
// serial number. At home 7 x (2 + 1) = 21, from Germany 8 x (2 + 2) = 32.
TEST_F(NationalRoadTest, KingOfSpainFromTheCanariesAndFromGermany) {
    TestSupport::RoadTableRunner road(home.path());
    // EA3AA sends M, which EA1AA already brought on 20 m, so it earns its 2 points without a new
    // multiplier. From abroad the own country counts like any other, so DL2AA shows 010.
    road.Run(R"(
me EA8ABC cq=33 itu=36 section=DX state=-
offered KINGEACW
offered KINGEASSB
contest KINGEACW proposed=Province sent=TF
# from Spain: 2 for a Spanish station, 1 for any other; provinces, and countries outside Spain,
# once per band
qso 14025 | CW | EA1AA | Exchange1Text=M  | 2 | 100 |
qso 14025 | CW | EA8BB | Exchange1Text=GC | 2 | 100 |
qso 14025 | CW | EA6AA | Exchange1Text=XX |   |     | Missing/Invalid Section!
qso 14025 | CW | DL1AA | Exchange1Text=5  | 1 | 010 |
qso 14025 | CW | DL2AA | Exchange1Text=AB |   |     | Only numbers allowed
qso 14025 | CW | F1AA  |                  |   |     | Serial number needed
qso 14025 | CW | EA3AA | Exchange1Text=M  | 2 | 000 |
# 7 x (2 + 1)
total points=7 m1=2 m2=1 m3=0
cabrillo score=21 qsos=4
cabhead START-OF-LOG: 2.0
cabhead CONTEST: KING-OF-SPAIN-CW

me DL1ABC cq=14 itu=28
contest KINGEASSB proposed=001
# from abroad: 3 for a Spanish station (the Canaries too), 1 for any other, the own country too
qso 14200 | USB | EA1AA | Exchange1Text=M  | 3 | 100 |
qso 14200 | USB | EA8AA | Exchange1Text=TF | 3 | 100 |
qso 14200 | USB | F1AA  | Exchange1Text=7  | 1 | 010 |
qso 14200 | USB | DL2AA | Exchange1Text=8  | 1 | 010 |
total points=8 m1=2 m2=2 m3=0
cabrillo score=32 qsos=4
cabhead CONTEST: KING-OF-SPAIN-SSB
)");
    // Only a Spanish province reaches Sect; the serial number of DL1AA is kept in Exchange1 alone.
    EXPECT_EQ(road.Sql(QStringLiteral("select Call, Exchange1, Sect from ZUZOR where Call in ('EA8BB', 'DL1AA') order by rowid"))
                  .trimmed(),
              QStringLiteral("EA8BB|GC|GC\nDL1AA|5|"));
    EXPECT_TRUE(road.Stop());
}

}  // namespace
