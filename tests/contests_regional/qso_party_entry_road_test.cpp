// The state QSO parties on the real road: File > New offers the parties, proposes the sent
// exchange by where the station is, shows the multi-party notices once per database; the space
// bar proposes counties, provinces, islands and DX; county lines log a row per county. The
// points, multipliers and Cabrillo lines have tables of their own ("-" leaves them unchecked).

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Each test gives one table to a runner of its own. The steps of a table build on each other: the
// station, the open log, the contacts already logged and the notices already shown carry over to
// the following lines, so moving a line can change what later ones expect.
class QsoPartyEntryRoadTest : public TestSupport::RoadTableTest {};

// The same party is entered from both sides because the side decides what is accepted. From
// Connecticut the state OH is refused and only counties pass; from Pennsylvania the province QC
// and the value DX are logged as well. The Maritimes come last, with islands that the space bar
// fills in by itself.
TEST_F(QsoPartyEntryRoadTest, PennsylvaniaAndTheMaritimesFromBothSides) {
    TestSupport::RoadTableRunner road(home.path());
    // A box line stands before the step that raises the message and names the answer to it. A qso
    // line gives what is typed, then points, multipliers and the refusal text; a row line checks
    // fields of the row logged last. For ALL/BUT two rows are announced, with a pair of values in
    // each column, and the row checked is BUT. ALL was logged by the same line, which is why K3MM
    // from ALL is a dupe afterwards. With ALL/ZZZ the known county is still logged after the
    // message, while ZZZ alone is refused without a box.
    road.Run(R"(
clock 2026-10-10 17:00:00
me W1AW cq=5 itu=8 section=CT state=CT
offered QSOPARTY
# from Connecticut: a serial and the own section
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=PA proposed=001_CT
# a county signed after the call is proposed by the space bar
qso 7040 | CW | K3ABC/CHE | RcvNrText=5 | - | - |
row Exchange1=CHE NR=5 ContactType=
# a mobile on a county line: a row per county, the second one no dupe
rows 2
qso 7040 | CW | K3MM | RcvNrText=6 Exchange1Text=ALL/BUT | - - | - - |
row Exchange1=BUT ContactType=
# from the first county again: a dupe
qso 7040 | CW | K3MM | RcvNrText=7 Exchange1Text=ALL | - | D |
# a county the party does not have: the box refuses it, the known one is logged
box The county exchange 'ZZZ' is not logged because it is incorrect! | OK
qso 7040 | CW | K3NN | RcvNrText=8 Exchange1Text=ALL/ZZZ | - | - |
row Exchange1=ALL
qso 7040 | CW | K3PP | RcvNrText=9 Exchange1Text=ZZZ | | | Missing/Invalid Exchange
# an out-of-state entry takes only counties
qso 7040 | CW | K3PP | RcvNrText=9 Exchange1Text=OH | | | Missing/Invalid Exchange
qso 7040 | CW | K3PP | RcvNrText=9 | | | Missing/Invalid Exchange

# from Pennsylvania: the operator puts the own county for the placeholder; states, provinces
# and DX count
me W3AA cq=5 itu=8 section=EPA state=PA
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=PA proposed=001_COUNTY sent=001_BUC
# a Canadian call's province by its prefix; DX; the county's section from its long form
qso 7040 | CW | VE2AA | RcvNrText=1 | - | - |
row Exchange1=QC Sect=QC
qso 7040 | CW | DL2AA | RcvNrText=2 | - | - |
row Exchange1=DX Sect=DX
qso 7040 | CW | K3ABC | RcvNrText=3 Exchange1Text=ALL | - | - |
row Exchange1=ALL Sect=WPA
qso 7040 | CW | K3ABD | Exchange1Text=CHE | | | Missing/Invalid Serial Number

# the Maritimes from outside: only Canada and its islands are workable
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=MCC
qso 7040 | CW | CY0AA | | - | - |
row Exchange1=HAL Sect=MCC ContactType=
qso 7040 | CW | VE1AA | Exchange1Text=NS | | | Missing/Invalid Exchange
qso 7040 | CW | VE1AA | Exchange1Text=VIS | - | - |
row Exchange1=VIS ContactType=
qso 7040 | CW | K3ABC | Exchange1Text=HAL | - | - |
row ContactType=N
)");
    EXPECT_TRUE(road.Stop());
}

// New York from inside: the dialog asks for the own county; a county line's refused county
// leaves nothing in the next contact; a Canadian's value is its province, never the county of
// the same letters, which stays for the New Yorker who is there.
TEST_F(QsoPartyEntryRoadTest, NewYorkFromInsideCountyLinesAndCanadians) {
    TestSupport::RoadTableRunner road(home.path());
    // After MON/XYZ the row holds MON, and the text as typed stays in Comment. The next contact
    // must show an empty Comment, which proves that nothing was carried over. ONT is then typed
    // for three stations: VE3DEF and DL2ABC are refused and have to send ON and DX, while K2DEF
    // gets the county with Sect=NY. The refused attempts log nothing, so the second try with the
    // right value is not a dupe.
    road.Run(R"(
clock 2026-10-17 15:00:00
me W2ABC cq=5 itu=8 section=ENY state=NY
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=NY proposed=COUNTY sent=ALB
box The county exchange 'XYZ' is not logged because it is incorrect! | OK
qso 7040 | CW | N2XY | Exchange1Text=MON/XYZ | - | 110 |
row Exchange1=MON Comment=MON/XYZ
qso 7040 | CW | N2MOB/M | Exchange1Text=ALB | - | 100 |
row Call=N2MOB/M Exchange1=ALB Comment=
qso 7040 | CW | VE3DEF | Exchange1Text=ONT | | | Missing/Invalid Exchange
qso 7040 | CW | VE3DEF | Exchange1Text=ON | - | 100 |
row Exchange1=ON Sect=ON
qso 7040 | CW | K2DEF | Exchange1Text=ONT | - | 100 |
row Exchange1=ONT Sect=NY
qso 7040 | CW | DL2ABC | Exchange1Text=ONT | | | Missing/Invalid Exchange
qso 7040 | CW | DL2ABC | Exchange1Text=DX | - | - |
row Exchange1=DX Sect=DX
)");
    EXPECT_TRUE(road.Stop());
}

// The three parties share a weekend, so one station can meet counties of all of them. The test
// follows the one-time notice through a second log and a reopened database, then the combined
// entry, and at the end a station for which the combined entry is wrong.
TEST_F(QsoPartyEntryRoadTest, TheIndianaSevenAreaAndNewEnglandWeekend) {
    TestSupport::RoadTableRunner road(home.path());
    // The state comes out of the county code in three ways: AZPMA has it in front and gives AZ,
    // BARMA has it at the end and gives MA, and MARI has none and counts as IN. Sect receives the
    // state and MiscText keeps the full code. In the last step the Connecticut station gets two
    // boxes, the participant question and then the error, in that order. The error is only a
    // message: the contest line after it still opens the combined log.
    road.Run(R"(
clock 2026-05-02 17:00:00
me W9AA cq=4 itu=8 section=IN state=IN
# an Indiana entry hears once that other parties' counties are mapped
box as an IN-STATE participant | OK
box Counties logged from the NEWE and 7QP QSO parties will be automatically mapped | OK
contest QSOPARTY SectionCombo=IN proposed=COUNTY sent=MARI
qso 7040 | CW | W9XX | Exchange1Text=MARI | - | - |
row Exchange1=MARI Sect=IN MiscText=MARI
qso 7040 | CW | DL2AA | | - | - |
row Exchange1=DX Sect=DX
qso 7040 | CW | W9XX | Exchange1Text=MARI | - | D |
# a second Indiana log in the same database: no notice
box as an IN-STATE participant | OK
contest QSOPARTY SectionCombo=IN sent=MARI
# the database opened again: the notice once more
box Counties logged from the NEWE and 7QP QSO parties will be automatically mapped | OK
opendb

# the combined entry from outside: the counties of the three parties carry their state
me W4AA cq=5 itu=8 section=GA state=GA
opendb
box a correct participant | OK
contest QSOPARTY SectionCombo=IN7QPNE
qso 7040 | CW | W7AA | Exchange1Text=AZPMA | - | - |
row Exchange1=AZPMA Sect=AZ MiscText=AZPMA
qso 7040 | CW | W1AA | Exchange1Text=BARMA | - | - |
row Exchange1=BARMA Sect=MA MiscText=BARMA
qso 7040 | CW | W9BB | Exchange1Text=MARI | - | - |
row Exchange1=MARI Sect=IN MiscText=MARI

# and from inside one of them: an error (the station moves while an Ohio log is open)
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=OH
me W1AW cq=5 itu=8 section=CT state=CT
box an INCORRECT participant | OK
box This contest is not designed for In-State users of the IN, NEWE, or 7QP QSO Party. | OK
contest QSOPARTY SectionCombo=IN7QPNE
)");
    EXPECT_TRUE(road.Stop());
}

// Every party proposes the sent exchange its rules ask for: a serial number where the party
// exchanges one ("001", which each contact's serial replaces), a name box's placeholder, Maryland's
// station category, Pennsylvania's section from outside, then the own state; inside the party's
// area (New England, the county hunters' party of every US station) the county placeholder. From
// Massachusetts, also once a Mid-Atlantic log is open.
TEST_F(QsoPartyEntryRoadTest, EveryPartyProposesTheExchangeItsRulesAskFor) {
    TestSupport::RoadTableRunner road(home.path());
    // A proposes line checks the text offered for a party, and the one contest line near the end
    // opens a log. MA is the plain answer. It becomes 001_MA with a serial, MYNAME_MA with a name,
    // STD_MA for Maryland and 001_EMA for Pennsylvania, which wants the section. NEWE and MARAC
    // give COUNTY because Massachusetts lies inside both. The last three lines repeat the question
    // with the Mid-Atlantic log open; the answers must not change, as an open log of one party may
    // not leak into the proposal for another.
    road.Run(R"(
clock 2026-10-10 17:00:00
me W1ZZC cq=5 itu=8 section=EMA state=MA
proposes QSOPARTY SectionCombo=AL SentExchange=MA
proposes QSOPARTY SectionCombo=7QP SentExchange=MA
proposes QSOPARTY SectionCombo=AK SentExchange=MA
proposes QSOPARTY SectionCombo=AR SentExchange=MA
proposes QSOPARTY SectionCombo=AZ SentExchange=001_MA
proposes QSOPARTY SectionCombo=BC SentExchange=MA
proposes QSOPARTY SectionCombo=CA SentExchange=001_MA
proposes QSOPARTY SectionCombo=CO SentExchange=MYNAME_MA
proposes QSOPARTY SectionCombo=CT SentExchange=MA
proposes QSOPARTY SectionCombo=DE SentExchange=MA
proposes QSOPARTY SectionCombo=FL SentExchange=MA
proposes QSOPARTY SectionCombo=GA SentExchange=MA
proposes QSOPARTY SectionCombo=HI SentExchange=MA
proposes QSOPARTY SectionCombo=IA SentExchange=MA
proposes QSOPARTY SectionCombo=ID SentExchange=MA
proposes QSOPARTY SectionCombo=IL SentExchange=MA
proposes QSOPARTY SectionCombo=IN SentExchange=MA
proposes QSOPARTY SectionCombo=IN7QPNE SentExchange=MA
proposes QSOPARTY SectionCombo=KS SentExchange=MA
proposes QSOPARTY SectionCombo=KY SentExchange=MA
proposes QSOPARTY SectionCombo=LA SentExchange=MA
proposes QSOPARTY SectionCombo=MAQP SentExchange=001_MA
proposes QSOPARTY SectionCombo=MARAC SentExchange=COUNTY
proposes QSOPARTY SectionCombo=MCC SentExchange=MA
proposes QSOPARTY SectionCombo=MD SentExchange=STD_MA
proposes QSOPARTY SectionCombo=ME SentExchange=MA
proposes QSOPARTY SectionCombo=MI SentExchange=001_MA
proposes QSOPARTY SectionCombo=MN SentExchange=MYNAME_MA
proposes QSOPARTY SectionCombo=MO SentExchange=001_MA
proposes QSOPARTY SectionCombo=MS SentExchange=MA
proposes QSOPARTY SectionCombo=MT SentExchange=MA
proposes QSOPARTY SectionCombo=NC SentExchange=MA
proposes QSOPARTY SectionCombo=ND SentExchange=MA
proposes QSOPARTY SectionCombo=NE SentExchange=MA
proposes QSOPARTY SectionCombo=NEWE SentExchange=COUNTY
proposes QSOPARTY SectionCombo=NH SentExchange=MA
proposes QSOPARTY SectionCombo=NJ SentExchange=MA
proposes QSOPARTY SectionCombo=NM SentExchange=MYNAME_MA
proposes QSOPARTY SectionCombo=NV SentExchange=MA
proposes QSOPARTY SectionCombo=NY SentExchange=MA
proposes QSOPARTY SectionCombo=OH SentExchange=001_MA
proposes QSOPARTY SectionCombo=OK SentExchange=MA
proposes QSOPARTY SectionCombo=ON SentExchange=MA
proposes QSOPARTY SectionCombo=OR SentExchange=001_MA
proposes QSOPARTY SectionCombo=PA SentExchange=001_EMA
proposes QSOPARTY SectionCombo=SC SentExchange=MA
proposes QSOPARTY SectionCombo=SD SentExchange=MA
proposes QSOPARTY SectionCombo=TN SentExchange=MA
proposes QSOPARTY SectionCombo=TX SentExchange=MA
proposes QSOPARTY SectionCombo=VA SentExchange=001_MA
proposes QSOPARTY SectionCombo=VT SentExchange=MA
proposes QSOPARTY SectionCombo=WA SentExchange=MA
proposes QSOPARTY SectionCombo=WI SentExchange=MA
proposes QSOPARTY SectionCombo=WV SentExchange=MA
box as an OUT-OF-STATE participant | OK
contest QSOPARTY SectionCombo=MAQP proposed=001_MA
proposes QSOPARTY SectionCombo=MAQP SentExchange=001_MA
proposes QSOPARTY SectionCombo=NC SentExchange=MA
proposes QSOPARTY SectionCombo=MAQP SentExchange=001_MA
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
