// The RSGB 80 m club championship, low-power and postcode contests and the Bulgarian open
// contests on the real road: the started program on an empty data folder, the operator's keys,
// the log read back, the Cabrillo file and the printed log. The expected figures are the contests' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/road_table_runner.h"

namespace {

// Plays an operator's session through the running program: each test puts a RoadTableRunner on the
// fixture's folder and feeds it one table. Rows act in order, so a clock, me or contest row sets
// the conditions for the qso rows below it, and the total, cabrillo and print rows check what was
// logged since the last contest row. A qso row gives frequency, mode, call and typed fields, then
// the points with the multiplier flags or D for a dupe, or else the message that refuses the
// contact.
class RsgbShortRoadTest : public TestSupport::RoadTableTest {};

// A refused contact is not logged and uses no serial: GM3AA still goes out as 002 after its
// refusal. A dupe is logged for 0 points. So the first part has 1 + 1 + 0 = 2 points but 3
// Cabrillo contacts, and the low-power part has 15 + 10 + 5 + 5 + 0 = 35 points from 5. The
// printed log has one line more than it has contacts.
TEST_F(RsgbShortRoadTest, ClubChampionshipAndLowPower) {
    // The later contests share this runner and folder, yet each contest row starts its figures
    // afresh: the second RSGB80MCC ends at 1 point, not 3.
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
# a Monday evening in March: 20:00 to 21:30
clock 2026-03-02 20:05:00
me G4ABC cq=14 itu=27
offered RSGB80MCC RSGBLP
contest RSGB80MCC proposed=001
# every contact 1 point, serials up to 999
qso 3550 | CW | DL1AA | RcvNrText=999 | 1 | 000 |
qso 3550 | CW | GM3AA |               |   |     | Missing/Invalid Serial Number
qso 3550 | CW | GM3AA | RcvNrText=12  | 1 | 000 |
# once on each band and mode
qso 3550 | CW | GM3AA | RcvNrText=12  | 0 | D   |
total points=2
cabrillo score=2 qsos=3
cabhead CONTEST: RSGB-80M-CC
cabline G4ABC         599 001    DL1AA         599 999
print lines=4
printline    3550.0 CW    G4ABC        599  002  GM3AA           599  012  1

# from abroad only the United Kingdom's stations
me DL1ABC cq=14 itu=28
contest RSGB80MCC proposed=001
qso 3550 | CW | W1AW  | RcvNrText=5 |   |     | At least one RSGB-station needed in qso
qso 3550 | CW | G3XYZ | RcvNrText=5 | 1 | 000 |
total points=1
cabrillo score=1 qsos=1

# the low-power contest: a Tuesday, 09:00 to 12:00
clock 2026-03-03 09:05:00
me G4ABC cq=14 itu=27
contest RSGBLP proposed=001_Power sent=001_10W
# up to 10 W: 15 from /P and /M, else 10; more, and QRO: 5
qso 3550 | CW | G3AA/P | RcvNrText=1 PowerText=W5  | 15 | 000 |
qso 3550 | CW | G3BB   | RcvNrText=2 PowerText=10W | 10 | 000 |
qso 3550 | CW | G3CC   | RcvNrText=3 PowerText=100 | 5  | 000 |
qso 3550 | CW | G3DD   | RcvNrText=4 PowerText=QRO | 5  | 000 |
row Power=QRO NR=4
qso 3550 | CW | G3EE   | RcvNrText=5 PowerText=ABC |    |     | Wrong format for Power. Use W5, 1W5, 10W or QRO.
qso 3550 | CW | G3EE   | RcvNrText=5               |    |     | Missing power exchange
# once on each band
qso 3550 | CW | G3BB   | RcvNrText=6 PowerText=10W | 0  | D   |
total points=35
cabrillo score=35 qsos=5
cabhead CONTEST: RSGB-LOW-POWER
cabline G4ABC         599 001  10W    G3AA/P        599 001  W5
print lines=6
printline    3550.0 CW    G4ABC        599  002   10W  G3BB            599  002 10W  10
)");
    EXPECT_TRUE(road.Stop());
}

// The rows of one contest depend on each other, because what is received in one contact is sent in
// the next. In ROPOCO the typed b1 is stored as B1 and goes to GW3AAA; the refused rows after it
// pass nothing on. In the Bulgarian contests the first three characters received travel on: 011013
// from LZ3CC makes the next contact send 004 011, and the first contact sends 000.
TEST_F(RsgbShortRoadTest, PostcodeAndBulgarianOpenContests) {
    TestSupport::RoadTableRunner road(home.path());
    // The clock rows sit on both sides of the repeat window. In LZFIELD60 LZ2AA returns at 10:59,
    // 59 minutes after 10:00, for 0 points, while LZ2BB at 11:00 has its 60 and scores 1. In
    // LZOPEN 12:29 is too early and 12:30 counts. Moving one of these times changes the totals
    // below it.
    road.Run(R"(
# the postcode contest: Sunday 07:00 to 09:00, 80 m only, RSGB stations only
clock 2026-11-29 07:05:00
me G4ABC cq=14 itu=27 zip=SW1A
offered ROPOCO LZOPEN LZDOMESTIC LZFIELD60 RSGB80MCC RSGBLP
contest ROPOCO proposed=SW1A
# 10 a contact; the postcode received goes out in the next contact
qso 3550 | CW | G3XYZ  | CommentText=b1  | 10 | 000 |
row Comment=B1 Exchange1=SW1A
qso 3550 | CW | GW3AAA | CommentText=CF1 | 10 | 000 |
row Comment=CF1 Exchange1=B1
qso 7020 | CW | G3ZZZ  | CommentText=M1  |    |     | QSO on wrong band
qso 3550 | CW | G3ZZZ  |                 |    |     | Missing Postcode
qso 3550 | CW | DL1AA  | CommentText=X1  |    |     | Only RSGB stations may be worked
# once on each band
qso 3550 | CW | G3XYZ  | CommentText=B1  | 0  | D   |
total points=20
cabrillo score=20 qsos=3
cabhead CONTEST: RSGB-ROPOCO
cabline G4ABC         599 B1          GW3AAA        599 CF1
print lines=4
printline    3550.0 CW   G4ABC        599  B1            GW3AAA          599  CF1          10

# from abroad nothing counts
me DL1ABC cq=14 itu=28
contest ROPOCO proposed=SW1A
qso 3550 | CW | G3XYZ | CommentText=B1 | | | Sorry internal RSGB contest
total points=0

# the Bulgarian open contests: Sunday 00:00 to 15:00; a station again after 60 minutes in
# the field contest, on any band, counted by minute boundaries
clock 2026-11-29 10:00:00
me LZ1ABC cq=20 itu=28
contest LZFIELD60 proposed=001
qso 3520 | CW | LZ2AA | MiscText=001012 | 1 | 000 |
row SentNR=1 Exchange1=000
qso 3520 | CW | LZ2BB | MiscText=002034 | 1 | 000 |
row SentNR=2 Exchange1=001
at 10:59:50
qso 7020 | CW | LZ2AA | MiscText=011056 | 0 | 000 |
at 11:00:40
qso 7020 | CW | LZ2BB | MiscText=012078 | 1 | 000 |
qso 7020 | CW | LZ2CC | MiscText=12     |   |     | 4 to 6 character Exch needed
total points=3
cabrillo score=3 qsos=4
cabhead CONTEST: LZ-FIELD60
cabline LZ1ABC        002 001       LZ2BB         002 034
print lines=5
printline    3520.0 CW   LZ1ABC       002  001  LZ2BB            002 1

# the open contest: 30 minutes
clock 2026-11-29 12:00:00
contest LZOPEN proposed=001
qso 3520 | CW | LZ3CC | MiscText=001012 | 1 | 000 |
qso 3520 | CW | LZ3DD | MiscText=002012 | 1 | 000 |
wait 29m
qso 7020 | CW | LZ3CC | MiscText=011013 | 0 | 000 |
wait 12:30:00
qso 7020 | CW | LZ3DD | MiscText=012013 | 1 | 000 |
# dupes are logged as contacts of their own, without a point inside the window
qso 3520 | CW | LZ3DD | MiscText=013013 | 0 | 000 |
total points=3
cabrillo score=3 qsos=5
cabhead CONTEST: LZ-OPEN
cabline LZ1ABC        004 011       LZ3DD         012 013
print lines=6
printline    7020.0 CW   LZ1ABC       004  011  LZ3DD            012 1

# the domestic contest: letters pass the exchange box, and a word of 7 fails the last test
clock 2026-11-29 13:00:00
contest LZDOMESTIC proposed=001
qso 3520 | CW | LZ4EE | MiscText=ABCDEFG | | | Exchange must begin with 3 numbers
qso 3520 | CW | LZ4EE | MiscText=005PDV  | 1 | 000 |
row SentNR=1 Exchange1=000 MiscText=005PDV
total points=1
cabrillo score=1 qsos=1
cabhead CONTEST: LZ-OPEN-DOMESTIC
cabline LZ1ABC        001 000       LZ4EE         005 PDV
print lines=2
printline    3520.0 CW   LZ1ABC       001  000  LZ4EE            005 1
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
