/*
 * Keeps a most-recent-first list of logs in nine settings and takes their colon-separated entries
 * apart. A change reads every slot into a list, edits a copy, writes back the slots that differ
 * and then calls the changed hook; nothing is cached between calls. The log database has to be
 * open for this: without it GetSetting shows a message box for each slot and SaveSetting writes
 * nothing.
 */
#include "core/recent_contests.h"

#include <QStringList>

#include "core/day_number.h"
#include "core/errors.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"

namespace TovoLoggerCommon {

QString RecentContestName(const QString& entry) { return TextBefore(entry, QStringLiteral(":")); }

// A failed parse ends as day zero instead of an exception; RemoveRecentContest relies on that to
// pass over such entries.
QDateTime RecentContestDate(const QString& entry) {
    try {
        const QString name = TextBefore(entry, QStringLiteral(":"));
        const QString dateText = TextBefore(entry.mid(name.size() + 1), QStringLiteral(":"));
        return VB::CDate(dateText);
    } catch (...) {
        return DayNumber::Zero();
    }
}

QString RecentContestDatabase(const QString& entry) {
    const QStringList fields = entry.split(QLatin1Char(':'));
    if (fields.size() < 3) throw SubscriptOutOfRangeError();
    // A trailing number is the contest number; everything between the date and it is the
    // path, so a path keeps all of its own colons.
    const bool hasNumber = fields.size() >= 4 && VB::IsNumeric(fields.last());
    // Name and date take the first two fields. "Test:1/2/2024:C:/logs/a.db:7" splits into five,
    // the last one numeric, so 5 - 2 - 1 = 2 fields, "C" and "/logs/a.db", are joined again. With
    // just three fields the third is the path even if it is numeric.
    const qsizetype pathFields = fields.size() - 2 - (hasNumber ? 1 : 0);
    return fields.mid(2, pathFields).join(QLatin1Char(':'));
}

QString RecentContestNr(const QString& entry) { return TextFromLast(entry, QStringLiteral(":")).mid(1); }

// ---------------------------------------------------------------- the list

namespace {

const QString kFree = QStringLiteral("None");

// An entry that carries a contest name before its first ":".
bool IsEntry(const QString& slot) { return slot.indexOf(QLatin1Char(':')) > 0; }

bool IsSameLog(const QString& slot, const QString& name, const QString& path, const QString& nr) {
    if (!IsEntry(slot)) return false;
    try {
        // The path is compared last because RecentContestDatabase throws on an entry of fewer than
        // three fields; it runs only once name and number match.
        return RecentContestName(slot) == name && RecentContestNr(slot) == nr && RecentContestDatabase(slot) == path;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes the slots that differ from what was read.
void Store(const QStringList& before, const QStringList& after) {
    // List positions count from 0 and the keys from 1, hence i + 1.
    for (int i = 0; i < kRecentContestSlots; ++i)
        if (before[i] != after[i]) CommonWithVemb::SaveSetting(RecentContestKey(i + 1), after[i]);
}

void ListChanged() {
    // Calling an empty std::function throws, so the hook is tested first.
    if (gRecentContestsChangedHook) gRecentContestsChangedHook();
}

}  // namespace

QString RecentContestKey(int slot) { return QStringLiteral("Recent Contest ") + QString::number(slot); }

QStringList RecentContests() {
    QStringList list;
    for (int i = 1; i <= kRecentContestSlots; ++i) list << CommonWithVemb::GetSetting(RecentContestKey(i), kFree);
    return list;
}

QString RecentContestDateText(const QDateTime& startDate) { return VB::FormatGeneralDate(startDate); }

void AddRecentContest(const QString& contestName, const QString& startDate, const QString& databasePath,
                      const QString& contestNr) {
    const QStringList before = RecentContests();
    int found = -1;
    for (int i = 0; i < kRecentContestSlots && found < 0; ++i)
        if (IsSameLog(before[i], contestName, databasePath, contestNr)) found = i;
    // Already on top: neither the settings nor the menus are touched.
    if (found == 0) return;

    QStringList after = before;
    QString entry;
    int last;  // the lowest slot (0-based) that receives the one above it
    if (found < 0) {
        entry = contestName + QLatin1Char(':') + startDate + QLatin1Char(':') + databasePath + QLatin1Char(':') +
                contestNr;
        // For a new log this is index 7, which moves into index 8, so the oldest entry drops out.
        last = kRecentContestSlots - 2;
    } else {
        // The stored entry is reused as it stands, so its old start date text survives and the
        // startDate argument is ignored.
        entry = before[found];
        last = found - 1;
    }
    // Each slot moves one down, from the bottom up; a free slot is not copied.
    for (int k = last; k >= 0; --k)
        if (after[k] != kFree) after[k + 1] = after[k];
    after[0] = entry;
    Store(before, after);
    ListChanged();
}

void RemoveRecentContest(const QString& contestName, const QDateTime& startDate) {
    const QStringList before = RecentContests();
    int found = -1;
    for (int i = 0; i < kRecentContestSlots && found < 0; ++i) {
        const QString& slot = before[i];
        if (!IsEntry(slot) || RecentContestName(slot) != contestName) continue;
        const QDateTime date = RecentContestDate(slot);
        if (date == DayNumber::Zero()) continue;  // no date: never matched
        // Compared in whole seconds, so a difference in milliseconds does not prevent a match.
        if (date.toSecsSinceEpoch() == startDate.toSecsSinceEpoch()) found = i;
    }
    if (found < 0) return;

    QStringList after = before;
    // Stops one short of the end because it reads k + 1; the last slot is then freed separately.
    for (int k = found; k < kRecentContestSlots - 1; ++k) after[k] = after[k + 1];
    after[kRecentContestSlots - 1] = kFree;
    Store(before, after);
    ListChanged();
}

}  // namespace TovoLoggerCommon
