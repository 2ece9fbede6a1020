// The UA2 QSO Party, the Russian YL-OM contest, the EPC PSK63 party, the Belarusian and
// Ukrainian championships and the OBRU contest on the real road: the started program on an
// empty data folder, its shipped Kaliningrad district, oblast, Belarusian region and
// Ukrainian oblast lists, an operator's keys, the log read back with sqlite3, the Cabrillo
// file and the printed log. The expected figures are the rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Drives one long operator session, written as a text table, through a single runner and checks
// what each step leaves behind. The fixture adds nothing of its own; its base supplies the data
// folder. Lines such as clock, me and contest set the stage for the rows below them until another
// such line replaces them. Contacts pile up within a contest, so a row's points, multiplier flags
// and serial depend on the rows above it. The total, cabrillo and print lines look back on that
// log, so moving or dropping a row changes figures further down.
class Ua2YlOmEpcRoadTest : public TestSupport::RoadTableTest {};

// The totals follow from the rows. UA2 party: 5 + 1 + 1 = 7, with the dupe adding 0 but still
// among the four exported contacts. EPC: 5 + 1 + 5 = 11 points times two multipliers, EPC123 on 20
// m and again on 40 m, gives 22. The championship counts its oblasts inside the points, so 12 + 2
// + 12 + 0 + 12 = 38 is already the score, although m1 is 3. Belarus works the same way: 4 + 2 +
// 4, then 4 + 2, then 4 make 20, with two dupes at 0 among its eight contacts.
TEST_F(Ua2YlOmEpcRoadTest, Ua2PartyYlOmEpcPartyBelarusianAndUkrainianChampionshipsAndObru) {
    // One runner serves the whole test, so the contests follow one another on the same data folder
    // and the offered lines show which contests the present call and date bring up. It is a local
    // of the test while the folder belongs to the fixture, so the runner is gone before the folder
    // is. A new contest block must therefore set its own clock and me line if it needs other ones
    // than the block above left in force.
    TestSupport::RoadTableRunner road(home.path());
    // A qso row gives frequency, mode, call and typed fields, then the expected points and three
    // multiplier flags, or blanks there and a message when the contact is refused. Refused rows
    // take no serial: UA3AA goes out as 002 right after RA2FA. For OBRU the row 55N37O against the
    // own 12N34W is 43 degrees of latitude plus 71 of longitude plus 50, so 164; 70N37O is 58 + 71
    // + 150 = 279, and the OBRU station 164 + 300 = 464. A bracket directly followed by a double
    // quote would end the table early.
    road.Run(R"(
clock 2026-07-11 13:30:00
me DL1ABC cq=14 itu=28
offered UA2QP BFRRCHCW BFRRCHSSB UKRCHRTTY UKRCHCW UKRCHSSB UKRRTTYOPN UKRCUPLP OBRU
contest UA2QP proposed=001
# a district of the shipped list: 5 points, the list's key kept as the district
qso 14025 | CW | RA2FA | Exchange1Text=KA02 | 5 | 000 |
row Sect=KA-02 Exchange1=KA02 SentNR=1
qso 14025 | CW | UA3AA | Exchange1Text=12 | 1 | 000 |
row NR=12
qso 21025 | CW | RA2FB | Exchange1Text=KA03 |  |  | No contest on this band!
qso 14025 | CW | RA2FC | Exchange1Text=KA99 |  |  | Missing/Invalid RDA!
qso 14025 | CW | UA3BB | Exchange1Text=0    |  |  | Missing/Invalid NR
qso 14025 | CW | UA3AA | Exchange1Text=12 | 0 | D |
# another band: a new contact
qso 7025  | CW | UA3AA | Exchange1Text=13 | 1 | 000 |
total points=7 m1=0 m2=0 m3=0
cabrillo score=7 qsos=4 note=yes
cabhead CONTEST: UA2-QP
cabline DL1ABC        599 001    RA2FA         599 KA02
cabline DL1ABC        599 002    UA3AA         599 12

# from Kaliningrad every contact is worth 1; the district is sent, no serial
me RA2FX cq=15 itu=29
contest UA2QP proposed=KA00 sent=KA03
qso 14025 | CW | RA2FA | Exchange1Text=KA02 | 1 | 000 |
row Sect=KA02
qso 14025 | CW | UA3AA | Exchange1Text=5 | 1 | 000 |
total points=2 m1=0 m2=0 m3=0
cabrillo score=2 qsos=2 note=yes
cabline RA2FX         599 KA03    RA2FA         599 KA02

# a man may work women only; the contest's row gives no points a contact
me UA3AA cq=16 itu=29
offered RUSYLOM EPCPSK63QP
contest RUSYLOM proposed=73
qso 3525 | CW | UA3BB | Exchange1Text=88 | 0 | 000 |
qso 3525 | CW | UA3CC | Exchange1Text=73 |  |  | You must work YL's only
total points=0 m1=0 m2=0 m3=0

# EPC: a member is worth 5 and a multiplier once per band, a serial 1; score 11 x 2
me DL1ABC cq=14 itu=28
contest EPCPSK63QP sent=EPC7
logmode PSK63
qso 14070 | RTTY | DL2AA | Exchange1Text=EPC123 | 5 | 100 |
qso 14071 | RTTY | DL3AA | Exchange1Text=012    | 1 | 000 |
qso 7070  | RTTY | DL2AA | Exchange1Text=EPC123 | 5 | 100 |
logmode off
qso 14072 | RTTY | DL4AA | Exchange1Text=EPC9 |  |  | Wrong Mode PSK63 Only - enter PSK63 in the call box
total points=11 m1=2 m2=0 m3=0
cabrillo score=22 qsos=3
cabhead CONTEST: EPC-PSK63
cabline DL1ABC        599 EPC00007 DL2AA         599 EPC123

# the Ukrainian championship on Saturday: sessions of two hours from 00:00; the space bar
# gives the oblast the call tells and moves on to the serial after two letters
clock 2026-07-18 00:05:00
me UR5EAA cq=16 itu=29
contest UKRCHCW proposed=Oblast_001 sent=KV_001
type us5uaa
key Space
field Exchange1Text KO
focus RcvNrText
key Ctrl+W
type ur5oaa
key Space
field Exchange1Text
focus Exchange1Text
key Ctrl+W
# a new oblast 12, a known one 2
qso 7025 | CW | UT5UAA | RcvNrText=1 | 12 | 100 |
row Sect=KV Exchange1=KV NR=1 SentNR=1
qso 7025 | CW | UT5UAB | RcvNrText=2 | 2  | 000 |
qso 7025 | CW | US5UAA | RcvNrText=3 | 12 | 100 |
qso 7025 | CW | UR5EBB | Exchange1Text=123 RcvNrText=4 |  |  | Missing/Invalid District
qso 7025 | CW | UR5EBB | Exchange1Text=XX RcvNrText=4  |  |  | Missing/Invalid District!
qso 7025 | CW | UT5UAA | RcvNrText=5 | 0 | D |
# the next session: the station and its oblast count again
wait 02:00:00
qso 7025 | CW | UT5UAA | RcvNrText=6 | 12 | 100 |
total points=38 m1=3 m2=0 m3=0
cabrillo score=38 qsos=5
cabhead CONTEST: UKR-CHAMP-CW
cabline UR5EAA        KV     001  UT5UAA        KV   001
print
printline CW    UR5EAA          KV  001  UT5UAA             KV  001

# the open RTTY championship admits everybody: an oblast counts in each country, and an
# oblast typed with its serial in one box leaves the serial in the received-number box
clock 2026-07-18 18:05:00
me DL1ABC cq=14 itu=28
contest UKRRTTYOPN proposed=DL_001
type ur5oaa
key Space
type KV123
field Exchange1Text KV
field RcvNrText 123
key Ctrl+W
qso 14085 | RTTY | UR5OAA | Exchange1Text=KV123 | 12 | 100 |
row Sect=KV Exchange1=KV NR=123
qso 14085 | RTTY | DL2AA  | Exchange1Text=KV RcvNrText=7 | 12 | 100 |
qso 14085 | RTTY | DL3AA  | Exchange1Text=KV RcvNrText=8 | 2  | 000 |
total points=26 m1=2 m2=0 m3=0
cabrillo score=26 qsos=3
cabhead CONTEST: UKR-CHAMP-RTTY
cabline DL1ABC        DL     001  UR5OAA        KV   123

# OBRU on Sunday morning: the difference of the coordinates in degrees plus 50, north of 66
# plus 150, the station OBRU 300 more; bad coordinates are refused
clock 2026-07-19 09:00:00
contest OBRU proposed=001_LatNLonO sent=001_12N34W
qso 14025 | CW | UA3AA | Exchange1Text=55N37O RcvNrText=1 | 164 | 000 |
row Exchange1=55N37O NR=1 SentNR=1
qso 14025 | CW | UA9AA | Exchange1Text=70N37O RcvNrText=2 | 279 | 000 |
qso 14025 | CW | OBRU  | Exchange1Text=55N37O RcvNrText=3 | 464 | 000 |
qso 14025 | CW | UA3BB | Exchange1Text=55N190O RcvNrText=4 |  |  | Invalid Received Coordinates
qso 14025 | CW | UA3BB | Exchange1Text=55N37O RcvNrText=0  |  |  | Missing/Invalid Serial Number
total points=907 m1=0 m2=0 m3=0
cabrillo score=907 qsos=3
cabhead CONTEST: OBRU
cabline DL1ABC        001   12N34W   UA3AA         001   55N37O
print
printline 20260719 0900   14 CW    DL1ABC        001 12N34W     UA3AA            001   55N37O    164
# own coordinates the contest would refuse from another station are refused at OK, saying
# what to put there; the log then sends good ones
box The sent exchange "001 12X34W" is one this contest refuses from another station (Invalid Received Coordinates): put your own latnlono there | OK
contest OBRU sent=001_12X34W then=001_12N34W
qso 14025 | CW | UA3AA | Exchange1Text=55N37O RcvNrText=1 | 164 | 000 |

# Belarus on Sunday: sessions of 30 minutes from 04:00; a region new on the band in the
# session 4, else 2; the check window open or closed changes nothing
clock 2026-07-26 04:05:00
me EW1AA cq=16 itu=29
contest BFRRCHCW proposed=001_District sent=001_CT
qso 3550 | CW | EU1AA | Exchange1Text=MI RcvNrText=1 | 4 | 100 |
row Sect=MI NR=1 SentNR=1 Exchange1=MI
qso 3550 | CW | EW2BB | Exchange1Text=MI RcvNrText=2 | 2 | 000 |
qso 7010 | CW | EU1AA | Exchange1Text=MI RcvNrText=3 | 4 | 100 |
qso 3550 | CW | EU1AA | Exchange1Text=MI RcvNrText=4 | 0 | D |
qso 3550 | CW | EU4DD | Exchange1Text=XX RcvNrText=5 |  |  | Missing/Invalid District!
qso 3550 | CW | EU4DD | Exchange1Text=12 RcvNrText=5 |  |  | Missing/Invalid District
# the next session: the call and its region are new again on the band
wait 04:30:00
# the check window open from here to the end
window mnu_WindowCheck CallsText
qso 3550 | CW | EU1AA | Exchange1Text=MI RcvNrText=5 | 4 | 100 |
qso 3550 | CW | EW2BB | Exchange1Text=MI RcvNrText=6 | 2 | 000 |
qso 3550 | CW | EU1AA | Exchange1Text=MI RcvNrText=7 | 0 | D |
# 22:31 UTC is 01:31 of Monday in Minsk: the printed line's date moves on with its time
at 22:31:00
qso 3550 | CW | EV3CC | Exchange1Text=BR RcvNrText=6 | 4 | 100 |
total points=20 m1=4 m2=0 m3=0
cabrillo score=20 qsos=8
cabhead CONTEST: BFRR-CHAMP-CW
cabline EW1AA         001  CT     EU1AA         001  MI
print
printline 20260727 0131   3550.0 CW    EW1AA
printline CT  EV3CC            006    BR
)");
}

}  // namespace
