#pragma once
// A station at sea or in the air (/MM, /AM) is in no country, region or district, and its call
// names no prefix or area of its own: nothing read from its call counts for it, and its stored
// row stands for no such multiplier, so it never takes one from a later station on land of its
// home call's country, prefix or region. What it sends counts as any station's where the
// contest counts what is sent: its zone (a ship's zone counts in CQ WW) and its grid square (a
// ship's grid counts in the VHF contests): a condition that compares those columns and
// nothing else (besides the band and mode).
//
// Both sides of a multiplier question read this: the contact's own condition (Contest's
// MultSqlString) and the rows a condition may find (the database's multiplier queries).

#include <QString>
#include <QStringView>

namespace DBInterface {

// True when the condition compares the sent columns (ZN, GridSquare) and no other column but
// the band and mode.
bool IsSentValueCondition(QStringView condition);

// True when a contact of this call counts for the condition: any call on land; a station at
// sea or in the air only for a condition on what is sent.
bool OffLandCounts(const QString& call, QStringView condition);

// The condition a contact of askingCall asks, finding only the rows which may stand for it.
// A station on land: a condition on what is sent as it is, any other one with
// "MobileOffLand(Call) = 0" added (once; alternatives at the top level are put in parentheses
// so that it holds for all of them). A station at sea or in the air asks only for what it
// counts (what it sends, a value of its own that the contest gives it): as it is.
QString CountedStations(const QString& condition, const QString& askingCall);

}  // namespace DBInterface
