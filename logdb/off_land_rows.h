#pragma once
// A station at sea or in the air (/MM, /AM) is in no country, region or district, and its call
// names no prefix or area of its own: in every contest its contact counts no multiplier, and its
// stored row stands for none, so it never takes a multiplier from a later station on land of
// its home call's country, prefix or region. The one value it keeps is its zone, where the
// contest counts zones (a ship's zone counts in CQ WW): a condition that compares the zone
// column and nothing else.
//
// Both sides of a multiplier question read this: the contact's own condition (Contest's
// MultSqlString) and the rows a condition may find (the database's multiplier queries).

#include <QString>
#include <QStringView>

namespace DBInterface {

// True when the condition compares the zone column (ZN) and no other column.
bool IsZoneOnlyCondition(QStringView condition);

// True when a contact of this call counts for the condition: any call on land; a station at
// sea or in the air only for a zone-only condition.
bool OffLandCounts(const QString& call, QStringView condition);

// The condition a contact of askingCall asks, finding only the rows which may stand for it.
// A station on land: a zone-only condition as it is, any other one with
// "MobileOffLand(Call) = 0" added (once; alternatives at the top level are put in parentheses
// so that it holds for all of them). A station at sea or in the air asks only for what it
// counts (its zone, a value of its own that the contest gives it): as it is.
QString CountedStations(const QString& condition, const QString& askingCall);

}  // namespace DBInterface
