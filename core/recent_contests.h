#pragma once
// One entry of the recently used logs in the settings: contest name, start date, database
// path and contest number separated by ":" (older entries lack the number). The path may
// itself hold ":" (a drive letter, or any ":" of a file name).

#include <QDateTime>
#include <QString>

namespace TovoLoggerCommon {

QString RecentContestName(const QString& entry);
// The start date read with the user's settings; day 0 (DayNumber::Zero) when it cannot be read.
QDateTime RecentContestDate(const QString& entry);
// The database path, with every ":" inside it kept. Throws SubscriptOutOfRangeError for
// an entry of fewer than three fields.
QString RecentContestDatabase(const QString& entry);
// The text after the last ":".
QString RecentContestNr(const QString& entry);

}  // namespace TovoLoggerCommon
