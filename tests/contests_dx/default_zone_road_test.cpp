// The zone the window fills in from the call, on the real road: the started program on a fresh
// data folder, the operator's keys, the log read back with sqlite3. Enter straight from the
// call box logs the zone of the call's country and call area; a zone box the operator emptied
// is refused as empty, with nothing written, and the zone he then copies is the one logged.
// So in every contest whose entry window shows the zone box, its rules' own check or not.

#include <gtest/gtest.h>

#include "tests/support/road_table_runner.h"

namespace {

class DefaultZoneRoad : public TestSupport::RoadTableTest {};

TEST_F(DefaultZoneRoad, AnUntouchedZoneBoxLogsTheCallsZoneAnEmptiedOneIsRefused) {
    TestSupport::RoadTableRunner road(home.path());
    road.Run(R"(
me K1ZZE cq=5 itu=8 section=EMA state=MA
contest CQWWCW sent=5
# Enter straight from the call box: the CQ zone of the call's country and call area
type w6abc
key Return
row Call=W6ABC ZN=3
wait 3s
type ve7abc
key Return
row Call=VE7ABC ZN=3
wait 3s
type ua9aaa
key Return
row Call=UA9AAA ZN=17
wait 3s
type ua0aaa
key Return
row Call=UA0AAA ZN=18
wait 3s
type ua0faa
key Return
row Call=UA0FAA ZN=19
wait 3s
type k1abc
key Return
row Call=K1ABC ZN=5
# The space bar fills in 14; the operator, who did not copy a zone, empties the box
wait 3s
type f5abc/m
key Space
field CQZoneText 14
key Backspace
field CQZoneText
key Return
status Missing/Invalid Zone
row Call=K1ABC
# and logs the zone he then copies
type 15
field CQZoneText 15
wait 3s
key Return
row Call=F5ABC/M ZN=15 ContactType=
focus CallSign

contest IARU sent=8
type w3abc
key Return
row Call=W3ABC Sect=08
wait 3s
type w3xyz
key Space
field SectionText 08
key Backspace
field SectionText
key Return
status Section
row Call=W3ABC
type 7
wait 3s
key Return
row Call=W3XYZ Sect=07
# emptied with Delete: no character typed, still the operator's own box
wait 3s
type w4abc
key Space
field SectionText 08
key Delete
field SectionText
key Return
status Section
row Call=W3XYZ
type 8
wait 3s
key Return
row Call=W4ABC Sect=08

# A contest whose points come from the CQ zones: the zone box's default is the CQ zone too,
# and an emptied box, which these rules would take as zone 0, is refused all the same
contest DRCGWWRTTY sent=5
type w1abc
key Return
row Call=W1ABC ZN=5
wait 3s
type dl1abc
key Space
field CQZoneText 14
key Backspace
field CQZoneText
key Return
status Missing/Invalid Zone
row Call=W1ABC
type 14
wait 3s
key Return
row Call=DL1ABC ZN=14
)");
    EXPECT_TRUE(road.Stop());
}

}  // namespace
