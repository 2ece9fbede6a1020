// The ARRL Sweepstakes and roundups, the North American Sprint and the North American QSO
// Party on the real road: the started program on an empty data folder, the operator's keys,
// the log read back with sqlite3 and the Cabrillo file. The expected figures are the
// contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// The fixture adds no members; it gives the suite its own name. The data folder `home` that each
// test hands to its runner comes from the base class.
class ArrlSprintRoadTest : public TestSupport::RoadTableTest {};

// A qso line gives kHz, mode, call, the text for each box, then the expected points, multiplier
// flags and error. D in place of the flags marks a duplicate. A refused contact has blank points
// and flags and is not in the log, whereas duplicates and unworkable stations are: the 9 contacts
// of SSCW include the second K1AA and XE1AA with 0 points, but none of the four refused K5AA
// tries.
TEST_F(ArrlSprintRoadTest, SweepstakesFromConnecticut) {
    TestSupport::RoadTableRunner road(home.path());
    // The lines run in order and build on each other: K1AA on 14025 is a duplicate only because of
    // the first contact, and a row line looks at the contact logged just before it. Seven contacts
    // of 2 points make 14, and CT, STX, EMA, PR, WCF and SV make the 6 sections. Reading
    // A_123_33_SV from the right gives SV, then 33 as check, 123 as serial and A as precedence.
    // SSSSB starts with an empty log, so CT counts again there: 4 points x 2 sections is 8.
    road.Run(R"(
clock 2026-11-07 21:30:00
me W1AW cq=5 itu=8 section=CT state=CT
# a new database offers every contest of the family
offered SSCW
offered SSSSB
offered RRCW
offered RRSSB
offered RRRTTY
offered ARRL-SCR
offered SPRINTCW
offered SPRINTSSB
offered SPRINTRTTY
offered SPRINTLADD
offered SPRINTNS
offered NAQPCW
offered NAQPSSB
offered NAQPRTTY
contest SSCW proposed=A_CK_CT sent=A_98_CT
# 2 points a contact; the sections count once in the contest; the box is read right to left
qso 7025 | CW | K1AA  | SSExchange=12_A_72_CT     | 2 | 100 |
row NR=12 Prec=A CK=72 Sect=CT
# 72 is first taken for the serial, then 12A replaces it; the rightmost check wins
qso 7025 | CW | K2AA  | SSExchange=12A_72_CT_15   | 2 | 000 |
row NR=12 Prec=A CK=15 Sect=CT
# a check joined to its section
qso 7025 | CW | K3AA  | SSExchange=7B_05STX       | 2 | 100 |
row NR=7 Prec=B CK=5 Sect=STX
# a serial above 10000 is kept as 10000
qso 7025 | CW | K4AA  | SSExchange=12345_Q_99_EMA | 2 | 100 |
row NR=10000 Prec=Q CK=99 Sect=EMA
# Puerto Rico and Guantanamo Bay are workable; 5CT is tried as a section and left out
qso 7025 | CW | KP4AA | SSExchange=44Q_5CT_12_PR  | 2 | 100 |
row NR=44 Prec=Q CK=12 Sect=PR ContactType=
qso 7025 | CW | KG4AA | SSExchange=3U_01_WCF      | 2 | 100 |
row ContactType=
# Mexico is not: the contact is marked unworkable and counts for nothing
qso 7025 | CW | XE1AA | SSExchange=9A_10_CT       | 0 | 000 |
row ContactType=N
# a three-digit check is a serial number
qso 7025 | CW | K5AA  | SSExchange=5A_123_SV      |   |     | Missing/Invalid Check
qso 7025 | CW | K5AA  | SSExchange=A_72_CT        |   |     | Missing/Invalid Serial Number
qso 7025 | CW | K5AA  | SSExchange=5_72_CT        |   |     | Missing/Invalid Precedence
qso 7025 | CW | K5AA  | SSExchange=5A_72_5CT      |   |     | Missing/Invalid Section
qso 7025 | CW | K6AA  | SSExchange=A_123_33_SV    | 2 | 100 |
row NR=123 Prec=A CK=33 Sect=SV
# once in the contest, whatever the band
qso 14025 | CW | K1AA | SSExchange=13A_72_CT      | 0 | D   |
total points=14 m1=6
# 14 x 6; the precedence A stands for a low-power single operator
box inconsistent with Operator Category | Yes
cabrillo score=84 qsos=9
cabhead CONTEST: ARRL-SS-CW
cabline W1AW       0001 A 98 CT  K1AA       0012 A 72 CT
cabline W1AW       0004 A 98 CT  K4AA       10000 Q 99 EMA
cabline W1AW       0003 A 98 CT  K3AA       0007 B 05 STX

contest SSSSB proposed=A_CK_CT sent=A_98_CT
qso 14250 | USB | K1AA | SSExchange=1A_10_CT  | 2 | 100 |
qso 14250 | USB | K2AA | SSExchange=2B_11_ENY | 2 | 100 |
qso 21250 | USB | K1AA | SSExchange=3A_10_CT  | 0 | D   |
total points=4 m1=2
box inconsistent with Operator Category | Yes
cabrillo score=8 qsos=3
cabhead CONTEST: ARRL-SS-SSB
)");
    // The result of Stop is tested as well, so that a program that does not stop properly fails
    // the test even when the lines above matched.
    EXPECT_TRUE(road.Stop());
}

// The check in the own sent exchange decides how a contact is valued, so RRCW and RRRTTY are each
// played twice: with 72 a contact counts only with a rookie, with 25 an old timer still brings 1
// point. The checks 23 and 24 lie on either side of the limit, which makes BOB_23 worth 0 and
// AL_24 worth 2 in the first log. A contact worth 0 brings no multiplier either, hence 000 for PA.
TEST_F(ArrlSprintRoadTest, RookieRoundupFromARookieAndAnOldTimer) {
    TestSupport::RoadTableRunner road(home.path());
    // In the first log six contacts of 2 points make 12, and CT, NY, AL, ON and DX make 5
    // multipliers; CT on 3525 scores but is not new. The log holds 8 contacts, with the duplicate
    // and the 0-point K3AA. Opening RRCW again with another sent exchange begins an empty log,
    // otherwise K1AA would be a duplicate at once. There 1 + 2 + 1 points x 3 states is 12. In
    // RTTY the first log gives 4 x 2, the second 3 x 2.
    road.Run(R"(
clock 2026-08-15 18:30:00
me W1AW cq=5 itu=8 section=CT state=CT
# the check "CK" stands in for the own one and never goes out: an old timer's log gives his
contest RRCW proposed=TABLES_CK_CT sent=TABLES_72_CT
# 2 points with a rookie (first licensed 2024 to 2026), nothing with anyone else
qso 7025 | CW | K1AA  | SSExchange=SUE_25_CT | 2 | 100 |
row Name=SUE CK=25 Sect=CT
qso 7025 | CW | K2AA  | SSExchange=AL_24_NY  | 2 | 100 |
row Name=AL CK=24 Sect=NY
qso 7025 | CW | K3AA  | SSExchange=BOB_23_PA | 0 | 000 |
qso 7025 | CW | K4AA  | SSExchange=JOE_26_AL | 2 | 100 |
row Name=JOE CK=26 Sect=AL
# a Canadian station counts the province of its call
qso 7025 | CW | VE3AA | SSExchange=ANN_25_QC | 2 | 100 |
row Name=ANN Sect=ON
qso 7025 | CW | K5AA  | SSExchange=PAT_25_DX | 2 | 100 |
row Sect=DX
qso 7025 | CW | K6AA  | SSExchange=26_CA     |   |     | Missing Name
qso 7025 | CW | K6AA  | SSExchange=MAX_CA    |   |     | Missing/Invalid Check
qso 7025 | CW | K6AA  | SSExchange=MAX_26    |   |     | Missing/Invalid State/Prov
# a state left of the state already read is no name
qso 7025 | CW | K7AA  | SSExchange=OR_25_WA  |   |     | Missing Name
# once per band
qso 7025 | CW | K1AA  | SSExchange=SUE_25_CT | 0 | D   |
qso 3525 | CW | K1AA  | SSExchange=SUE_25_CT | 2 | 000 |
total points=12 m1=5
# 12 x 5
cabrillo score=60 qsos=8
cabhead CONTEST: ARRL-RR-CW
cabline W1AW       TABLES 72 CT  K1AA                SUE 25 CT

# a rookie's own log: 1 point with an old timer, also with the check 23
contest RRCW sent=TABLES_25_CT
qso 7025 | CW | K1AA | SSExchange=SUE_99_CT | 1 | 100 |
qso 7025 | CW | K2AA | SSExchange=BOB_25_NY | 2 | 100 |
qso 7025 | CW | K3AA | SSExchange=JIM_23_PA | 1 | 100 |
qso 7025 | CW | K1AA | SSExchange=SUE_99_CT | 0 | D   |
total points=4 m1=3
cabrillo score=12 qsos=4
cabline W1AW       TABLES 25 CT  K1AA                SUE 99 CT

contest RRSSB proposed=TABLES_CK_CT sent=TABLES_72_CT
qso 14250 | USB | K1AA | SSExchange=SUE_25_CT | 2 | 100 |
qso 14250 | USB | K2AA | SSExchange=BOB_24_NY | 2 | 100 |
qso 14250 | USB | K1AA | SSExchange=SUE_25_CT | 0 | D   |
cabrillo score=8 qsos=3
cabhead CONTEST: ARRL-RR-SSB

# RTTY: the check in the number box, the state in the exchange box
contest RRRTTY proposed=TABLES_CK_CT sent=TABLES_72_CT
qso 14080 | RTTY | K1AA | RcvNrText=25 NameText=SUE Exchange1Text=CT | 2 | 100 |
row Name=SUE CK=25 Sect=CT
qso 14080 | RTTY | K2AA | RcvNrText=20 NameText=BOB Exchange1Text=NY | 0 | 000 |
qso 14080 | RTTY | K3AA | RcvNrText=26 NameText=JOE Exchange1Text=DX | 2 | 100 |
# a number box of 0 is the check 0
qso 14080 | RTTY | K5AA | RcvNrText=0 NameText=AL Exchange1Text=GA   | 0 | 000 |
row CK=0
qso 14080 | RTTY | K4AA | RcvNrText=25 Exchange1Text=GA              |   |     | Missing Name
qso 14080 | RTTY | K1AA | RcvNrText=25 NameText=SUE Exchange1Text=CT | 0 | D   |
total points=4 m1=2
cabrillo score=8 qsos=5
cabhead CONTEST: ARRL-RR-RTTY

contest RRRTTY sent=TABLES_25_CT
qso 14080 | RTTY | K1AA | RcvNrText=99 NameText=SUE Exchange1Text=CT | 1 | 100 |
qso 14080 | RTTY | K2AA | RcvNrText=24 NameText=BOB Exchange1Text=NY | 2 | 100 |
qso 14080 | RTTY | K1AA | RcvNrText=99 NameText=SUE Exchange1Text=CT | 0 | D   |
cabrillo score=6 qsos=3
)");
    // Stop comes after the last Cabrillo check, since the script needs the running program up to
    // that point.
    EXPECT_TRUE(road.Stop());
}

// The contests in this script differ mainly in when a call or a multiplier counts again. In
// ARRL-SCR a new band does not help K1AA on CW, but a change to phone does. SPRINTCW takes a call
// once per band and a section once in the contest. SPRINTLADD and SPRINTNS count sections per
// band, and only SPRINTLADD lets K1AA return on 7025 after K2AA. The same calls recur in the logs
// so that these differences show.
TEST_F(ArrlSprintRoadTest, SchoolRoundupAndTheSprints) {
    TestSupport::RoadTableRunner road(home.path());
    // Where a row gives no section or exchange, the program has to fill the box from the call, and
    // the row line below it shows the result. KH6AA gives KH6 in SPRINTCW, which is no multiplier,
    // but HI in SPRINTNS, which is one. SPRINTLADD has 4 points and MA and NY on 7 MHz plus MA on
    // 14 MHz, so 4 x 3 is 12; SPRINTNS adds HI and reaches 4 x 4. In both logs the fifth contact
    // is the duplicate without points.
    road.Run(R"(
clock 2026-02-09 13:30:00
me W1AW cq=5 itu=8 section=CT state=CT
contest ARRL-SCR proposed=I_CT
# 2 points on CW, 1 on phone; a call once per mode group; (QTH, country) pairs, clubs and
# schools are the multipliers
qso 7025  | CW  | K1AA  | MiscText=C Exchange1Text=MA | 2 | 110 |
qso 14250 | USB | K1AA  | MiscText=C Exchange1Text=MA | 1 | 000 |
qso 14025 | CW  | K1AA  | MiscText=C Exchange1Text=MA | 0 | D   |
qso 14025 | CW  | K2AA  | MiscText=S Exchange1Text=NY | 2 | 101 |
# the space bar: AK for Alaska, the country prefix abroad, the province of a Canadian call
qso 14025 | CW  | KL7AA | MiscText=I                  | 2 | 100 |
row Exchange1=AK
qso 14025 | CW  | DL1AA | MiscText=I                  | 2 | 100 |
row Exchange1=DL
qso 14025 | CW  | VE3AA | MiscText=S                  | 2 | 101 |
row Exchange1=ON
qso 14025 | CW  | K3AA  | MiscText=X Exchange1Text=PA |   |     | Invalid Class Exchange
qso 14025 | CW  | K4AA  | Exchange1Text=GA            |   |     | Missing Class Exchange
total points=11 m1=5 m2=1 m3=2
# (5 + 2 x 1 + 5 x 2) x 11
cabrillo score=187 qsos=7 note=yes
cabnote Manual editing of the Cabrillo header will be required.
cabline W1AW          599 I CT   K1AA          599 C MA
cabline W1AW          59  I CT   K1AA          59  C MA

contest SPRINTCW proposed=001_TABLES_CT
# 1 point a contact; the sections once in the contest
qso 7025  | CW | K1AA  | RcvNrText=5 NameText=BOB SectionText=MA  | 1 | 100 |
qso 7025  | CW | K2AA  | RcvNrText=7 NameText=JIM SectionText=MA  | 1 | 000 |
qso 7025  | CW | VE3AA | RcvNrText=3 NameText=ANN SectionText=ON  | 1 | 100 |
qso 7025  | CW | K3AA  | NameText=AL SectionText=PA               |   |     | Missing/Invalid Serial Number
qso 7025  | CW | K4AA  | RcvNrText=9 NameText=JOE SectionText=ZZ  |   |     | Missing/Invalid Section
# a station abroad sends its country prefix (the space bar puts it in) and is no multiplier
qso 7025  | CW | DL1AA | RcvNrText=4 NameText=HANS                | 1 | 000 |
row Sect=DL
qso 7025  | CW | G3AA  | RcvNrText=4 NameText=TOM SectionText=DL  |   |     | Invalid country prefix as section
qso 7025  | CW | KH6AA | RcvNrText=6 NameText=KAI                 | 1 | 000 |
row Sect=KH6
# DX from a US station passes the section test, but names no section to count
qso 7025  | CW | K5AA  | RcvNrText=8 NameText=SAM SectionText=DX  | 1 | 000 |
qso 14025 | CW | K1AA  | RcvNrText=9 NameText=BOB SectionText=MA  | 1 | 000 |
qso 14025 | CW | K1AA  | RcvNrText=9 NameText=BOB SectionText=MA  | 0 | D   |
total points=7 m1=2
cabrillo score=14 qsos=8
cabhead CONTEST: NA-SPRINT-CW
cabline W1AW          1 TABLES     CT  K1AA          5 BOB        MA  0

contest SPRINTSSB proposed=001_TABLES_CT
qso 14250 | USB | K1AA | RcvNrText=1 NameText=BOB SectionText=MA | 1 | 100 |
qso 14250 | USB | K2AA | RcvNrText=2 NameText=JIM SectionText=NY | 1 | 100 |
qso 14250 | USB | K1AA | RcvNrText=3 NameText=BOB SectionText=MA | 0 | D   |
cabrillo score=4 qsos=3

contest SPRINTRTTY proposed=001_TABLES_CT
qso 14080 | RTTY | K1AA  | RcvNrText=1 NameText=BOB SectionText=MA | 1 | 100 |
qso 14080 | RTTY | KH6AA | RcvNrText=2 NameText=KAI                | 1 | 000 |
qso 14080 | RTTY | K1AA  | RcvNrText=3 NameText=BOB SectionText=MA | 0 | D   |
cabrillo score=2 qsos=3

# the NS sprint that allows a station again on a band once another came in between
contest SPRINTLADD proposed=001_TABLES_CT
qso 7025  | CW | K1AA | RcvNrText=1 NameText=BOB SectionText=MA | 1 | 100 |
qso 7025  | CW | K2AA | RcvNrText=2 NameText=JIM SectionText=NY | 1 | 100 |
qso 7025  | CW | K1AA | RcvNrText=3 NameText=BOB SectionText=MA | 1 | 000 |
qso 7025  | CW | K1AA | RcvNrText=4 NameText=BOB SectionText=MA | 0 | D   |
# the sections count per band
qso 14025 | CW | K1AA | RcvNrText=5 NameText=BOB SectionText=MA | 1 | 100 |
total points=4 m1=3
cabrillo score=12 qsos=5
cabhead CONTEST: NS-SPRINT-CW

contest SPRINTNS proposed=001_TABLES_CT
qso 7025  | CW | K1AA  | RcvNrText=1 NameText=BOB SectionText=MA | 1 | 100 |
qso 7025  | CW | K2AA  | RcvNrText=2 NameText=JIM SectionText=NY | 1 | 100 |
qso 7025  | CW | K1AA  | RcvNrText=3 NameText=BOB SectionText=MA | 0 | D   |
qso 14025 | CW | K1AA  | RcvNrText=4 NameText=BOB SectionText=MA | 1 | 100 |
# Hawaii sends HI (the space bar puts it in) and counts
qso 14025 | CW | KH6AA | RcvNrText=5 NameText=KAI                | 1 | 100 |
row Sect=HI
total points=4 m1=4
cabrillo score=16 qsos=5
)");
    // The six contests share one started program, so it is stopped once, after the last of them.
    EXPECT_TRUE(road.Stop());
}

// The second me line changes the station in the middle of the script and stands before the contest
// line that it is meant for. From Connecticut a German station is worth 1 point without a
// multiplier; from Germany it is logged with 0 points and ContactType N. Such a contact still
// counts among the contacts of the Cabrillo file.
TEST_F(ArrlSprintRoadTest, NorthAmericanQsoPartyFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    // An empty section is filled from the call where the call tells it, as ON for VE3AA. K2AA does
    // not reveal its state and is refused, while DL1AA passes with an empty section. XE2AA sends
    // CA, yet it brings neither a state nor a second Mexico, so both flags stay 0. Seven points x
    // (MA, ON, AK, HI + XE) is 35, and the duplicate makes the eighth contact. The European log
    // has 2 points x 2 multipliers, with DL2AA and the duplicate among its 4 contacts.
    road.Run(R"(
clock 2026-01-10 18:30:00
me W1AW cq=5 itu=8 section=CT state=CT
contest NAQPCW proposed=Tables_CT
# 1 point a contact; states and provinces, and the other North American countries, per band
qso 14025 | CW | K1AA  | NameText=BOB SectionText=MA  | 1 | 100 |
# the space bar: the province of a Canadian call, AK, HI, the prefix of a North American country
qso 14025 | CW | VE3AA | NameText=ANN                 | 1 | 100 |
row Sect=ON
qso 14025 | CW | XE1AA | NameText=JOSE                | 1 | 010 |
row Sect=XE
# Mexico counts by its prefix only, whatever its section box holds
qso 14025 | CW | XE2AA | NameText=LUIS SectionText=CA | 1 | 000 |
qso 14025 | CW | KL7AA | NameText=TOM                 | 1 | 100 |
row Sect=AK
qso 14025 | CW | KH6AA | NameText=KAI                 | 1 | 100 |
row Sect=HI
# a station abroad is logged with no section and counts nothing
qso 14025 | CW | DL1AA | NameText=HANS                | 1 | 000 |
row Sect=
qso 14025 | CW | K2AA  | NameText=JIM                 |   |     | Missing/Invalid Section
qso 14025 | CW | K2AA  | SectionText=NY               |   |     | Missing/Invalid Name
qso 14025 | CW | K1AA  | NameText=BOB SectionText=MA  | 0 | D   |
total points=7 m1=4 m2=1
# 7 x (4 + 1)
cabrillo score=35 qsos=8
cabhead CONTEST: NAQP-CW
cabline W1AW            Tables     CT  K1AA            BOB        MA
cabline W1AW            Tables     CT  XE1AA           JOSE       XE

contest NAQPSSB proposed=Tables_CT
qso 14250 | USB | K1AA  | NameText=BOB SectionText=MA | 1 | 100 |
qso 14250 | USB | VE3AA | NameText=ANN                | 1 | 100 |
qso 14250 | USB | K1AA  | NameText=BOB SectionText=MA | 0 | D   |
cabrillo score=4 qsos=3

contest NAQPRTTY proposed=Tables_CT
qso 14080 | RTTY | K1AA  | NameText=BOB SectionText=MA | 1 | 100 |
qso 14080 | RTTY | VE3AA | NameText=ANN                | 1 | 100 |
qso 14080 | RTTY | K1AA  | NameText=BOB SectionText=MA | 0 | D   |
cabrillo score=4 qsos=3

# from Europe only North American stations are workable
me DL1ABC cq=14 itu=28 section=DX state=-
contest NAQPCW
qso 14025 | CW | K1AA  | NameText=BOB SectionText=MA | 1 | 100 |
row ContactType=
qso 14025 | CW | DL2AA | NameText=HANS               | 0 | 000 |
row ContactType=N
qso 14025 | CW | VE3AA | NameText=ANN                | 1 | 100 |
qso 14025 | CW | K1AA  | NameText=BOB SectionText=MA | 0 | D   |
total points=2 m1=2
cabrillo score=4 qsos=4
)");
    // Both station setups ran in the same program, so this one result covers the change of station
    // too.
    EXPECT_TRUE(road.Stop());
}

}  // namespace
