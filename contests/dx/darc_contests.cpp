/*
 * Small helpers for contest rules that work with DOK districts, Cabrillo lines and printed logs.
 * They hold no state; each result comes from the arguments, apart from the district lookup.
 */
#include "contests/dx/darc_contests.h"

#include <QDateTime>

#include "contest/contest_plugin_api.h"
#include "core/call_checks.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

namespace DarcContests {

// For example, b25 gives B.
QString DokDistrict(const QString& dok) { return TovoLoggerCommon::FirstLetter(dok).toUpper(); }

bool IsKnownDistrict(const QString& district) {
    // Empty text is refused before the lookup is asked.
    return !district.isEmpty() && !DBInterface::ValidateInLookup(QStringLiteral("DOK"), district).isEmpty();
}

QString CabrilloTransmitter(ContestPlugInAPI& api, Contact& contact) {
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) return VB::NumberText(contact.ContactNetworkedCompNr());
    if (category == QLatin1String("MULTI-TWO")) return QString::number(contact.Run1Run2());
    // Empty text lets callers append the result without testing the category.
    return QString();
}

QString PrintLineHead(const Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // A frequency of 14025.0 gets two leading blanks to fill nine places. The mode is padded or
    // cut to exactly four.
    return ts.toString(QStringLiteral("yyyyMMdd HHmm")) + VB::FormatFixed(contact.Freq(), 1).rightJustified(9) +
           QLatin1Char(' ') + contact.Mode().leftJustified(4, QLatin1Char(' '), true);
}

}  // namespace DarcContests
