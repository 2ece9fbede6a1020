#pragma once
// The bands and modes each contest runs on, one row a contest key, filled from the contest's
// rules. A contact on another band or in another mode is logged for the record (and written
// to the Cabrillo file) but scores 0 and stands for no multiplier; Contest::NotCounted asks
// this table. A contest without a row (a user-defined one), and a row whose bands read "own",
// keep the contest's own set: the WARC bands unless it shows them, and the HF bands outside
// its multiplier bands.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace ContestBandsModes {

// The kinds of mode a contest may take; a contact's mode belongs to exactly one.
enum ModeKind : unsigned {
    kCW = 1,
    kPhone = 2,
    kDigital = 4,
    kAllModes = kCW | kPhone | kDigital,
};

struct Row {
    const char* key;
    // Band names separated by blanks: "160 80 60 40 30 20 17 15 12 10 6 4 2"; "160-10" the
    // six contest bands 160, 80, 40, 20, 15 and 10 m, "80-10" those without 160 m, "6up" 6 m
    // and every higher band, "222up" 1.25 m and higher, "all" every band, "own" the contest's
    // own set (kept where the contest's bands are not known for sure).
    const char* bands;
    // "CW", "PH" (phone), "DIG" (every digital mode) or "all", separated by blanks.
    const char* modes;
    // The multiplier kinds (bit 0 the first) for which the contest's own rules give a station
    // at sea or in the air (/MM, /AM) a value of its own, that no station on land sends. In
    // every other contest such a station counts no multiplier but its zone where the contest
    // counts zones (see logdb/off_land_rows.h); the reason stands beside the row.
    unsigned offLandKinds = 0;
};

// The table, in the factory's order.
const std::vector<Row>& Table();

// The row of a contest key; nullptr for a key without one.
const Row* Find(const QString& key);

// A row's bands as a set of band indices (bit i for index i, 1 = 160 m ... 26); ownSet when
// the row keeps the contest's own set.
struct Bands {
    bool ownSet = true;
    quint32 mask = 0;
};
Bands BandsOf(const Row& row);
// A row's modes as ModeKind bits.
unsigned ModesOf(const Row& row);

// The kind of a contact's mode ("CW", "USB", "RTTY", "PSK63", "FT8" ...); 0 for no mode.
unsigned KindOfMode(const QString& mode);

// An SQL condition on column Mode that holds for a row of one of those kinds or without a
// mode ("" when every kind counts).
QString ModeCondition(unsigned kinds);

}  // namespace ContestBandsModes
