#pragma once
// The contests whose points or multipliers are reckoned from the own position (distance
// contests, the VHF locator contests), one key a line of the table. Their own position is the
// own locator of the station data, else the square the log sends; a log of such a contest
// with neither is not opened, and the operator is told where to set it.

#include <QString>
#include <QStringList>

namespace OwnPosition {

// The contest keys that need the own position.
const QStringList& Keys();
bool Needed(const QString& contestKey);

// The first grid square (4 or 6 characters) among the words of a sent exchange; "" when none.
QString GridIn(const QString& sent);

// "" when a log of that contest sending `sent` has an own position (or needs none); else why
// not and where to set it.
QString Refusal(const QString& contestKey, const QString& sent);

}  // namespace OwnPosition
