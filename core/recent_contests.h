#pragma once
// One entry of the recently used logs in the settings: contest name, start date, database
// path and contest number separated by ":" (older entries lack the number). The path may
// itself hold ":" (a drive letter, or any ":" of a file name).
//
// The list is the nine settings "Recent Contest 1" ... "Recent Contest 9", slot 1 the most
// recent log; a free slot reads "None".

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace TovoLoggerCommon {

QString RecentContestName(const QString& entry);
// The start date read with the user's settings; day 0 (DayNumber::Zero) when it cannot be read.
QDateTime RecentContestDate(const QString& entry);
// The database path, with every ":" inside it kept. Throws SubscriptOutOfRangeError for
// an entry of fewer than three fields.
QString RecentContestDatabase(const QString& entry);
// The text after the last ":".
QString RecentContestNr(const QString& entry);

inline constexpr int kRecentContestSlots = 9;
// The settings key of a slot: "Recent Contest " + slot (1-9).
QString RecentContestKey(int slot);
// The nine slots in order ("None" for a free one).
QStringList RecentContests();
// A start date as the list writes it: the user's date format (with the time only when the
// value has one).
QString RecentContestDateText(const QDateTime& startDate);

// Puts the log first in the list. A log is known by contest name, number and database path
// (the start date is not compared); one already in slot 1 changes nothing.
void AddRecentContest(const QString& contestName, const QString& startDate, const QString& databasePath,
                      const QString& contestNr);
// Takes the log with that contest name and start date out of the list (the first such slot);
// the later slots move up and the last one becomes free.
void RemoveRecentContest(const QString& contestName, const QDateTime& startDate);

// Rebuilds the entry windows' File menus after the list changed; the entry windows set it.
inline std::function<void()> gRecentContestsChangedHook;

}  // namespace TovoLoggerCommon
