#include "core/recent_contests.h"

#include <QStringList>

#include "core/day_number.h"
#include "core/errors.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"

namespace TovoLoggerCommon {

QString RecentContestName(const QString& entry) { return TextBefore(entry, QStringLiteral(":")); }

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
    const qsizetype pathFields = fields.size() - 2 - (hasNumber ? 1 : 0);
    return fields.mid(2, pathFields).join(QLatin1Char(':'));
}

QString RecentContestNr(const QString& entry) { return TextFromLast(entry, QStringLiteral(":")).mid(1); }

}  // namespace TovoLoggerCommon
