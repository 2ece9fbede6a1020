#pragma once
// Spots that do not come from a cluster: the beacon list (typed "BEACONS") and the prepared
// test spots of table PacketSpotTest (typed "LOADSPOTS").
//
// A beacon file: lines that are empty or begin with "#" are skipped; the first other line is
// a time offset in hours for the beacons' time stamps; every further line is one beacon,
// "call=kHz=grid=comment" (";" in place of "=" when the line has no "="). The own earlier
// beacons (spotter: own call + "/B") are replaced, all or nothing.

#include <QString>

namespace DBInterface {

// Asks for the beacon file and puts its beacons into PacketSpots.
void ImportBeaconsFile();
// The beacons of a file, without asking; the number added, or -1 when it stopped (and said why).
int ImportBeacons(const QString& path);
// Copies the test spots into PacketSpots with the current time.
void LoadTestSpots();

}  // namespace DBInterface
