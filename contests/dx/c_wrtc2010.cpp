/*
 * Sorts multipliers by what Sect holds: a zone counts for the country, other text for itself, and
 * a call of letters only is looked up in Sect under its own name.
 */
#include "contests/dx/c_wrtc2010.h"

#include "core/call_checks.h"
#include "logdb/contact_fields.h"

using namespace DxRules;

void CWRTC2010::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"WRTC", "WRTC", "IARU-HF", "Both", 3, "Cty", "HQ", "N/A", 2, 1, nullptr}});
}

QString CWRTC2010::MultSqlString(ContactFields& contact) {
    if (TovoLoggerCommon::IsAllLetters(contact.CallSign())) return Equals(QStringLiteral("Sect"), contact.CallSign());
    // Only earlier contacts that carried a zone count for the country.
    if (IsZone(contact.Sect()))
        return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + QStringLiteral(" and val(Sect) > 0");
    return QString();
}

QString CWRTC2010::MultSqlString2(ContactFields& contact) {
    if (IsSpot(contact)) return QString();
    const QString sect = contact.Sect();
    // With nothing received there is nothing to sort yet; a zone, by contrast, is left to
    // MultSqlString.
    if (sect.isEmpty()) return kExit;
    return IsZone(sect) ? QString() : Equals(QStringLiteral("Sect"), sect);
}
