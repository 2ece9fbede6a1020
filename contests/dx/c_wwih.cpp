/*
 * Scores each contact by distance class and asks for two multipliers, the country first and the CQ
 * zone second. The zone is kept in ZN, where 0 means none. Missing zones come from the country
 * data: SpacePressed offers one in the entry field, and MultSqlString2 writes one into the contact
 * itself. QsoErrorString refuses what is left without a zone.
 */
#include "contests/dx/c_wwih.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

void CWWIH::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"WWIH", "WW Iron Ham", "WW-IH", "BOTH", 3, "CountryPrefix", "ZN", "N/A", 1, 3, "2.0"}});
}

QString CWWIH::DefaultContestExchange(ContestInstance&) { return Api().MyZone(); }
QString CWWIH::SentExch(Contact&) { return Api().ContestSentExch(); }
// Pads to two digits: zone 5 becomes "005" and then "05", zone 14 becomes "0014" and then "14".
QString CWWIH::RcvdExch(Contact& contact) { return (QStringLiteral("00") + QString::number(contact.ZN())).right(2); }
void CWWIH::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(VB::Trim(text)); }

QString CWWIH::QsoErrorString(Contact& contact) {
    if (TovoLoggerCommon::WavelengthFromFreq(contact.Freq()) == 160) return QStringLiteral("No contest on this band!");
    // Valid zones are 1 to 40; 0 means that none was entered.
    if (contact.ZN() > 40 || contact.ZN() == 0) return QStringLiteral("Missing/Invalid Zone");
    return QString();
}

void CWWIH::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit* zoneField, QLineEdit*) {
    if (contact.CallSign().isEmpty()) return;
    const int zone = contact.Country().CQZone();
    // A country without a zone leaves the field alone, and a zone already typed is kept.
    if (zone != 0) FillIfEmpty(zoneField, QString::number(zone));
}

int CWWIH::ComputePoints(Contact& contact) {
    // Tested first, so a maritime mobile station earns 3 whatever country or continent its call
    // suggests.
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    // Has to precede the continent test, which a station of the own country would normally pass as
    // well, for 2 points instead of 1.
    if (Api().IsSameCountry(contact)) return 1;
    if (Api().IsSameContinent(contact)) return 2;
    return 3;
}

QString CWWIH::MultSqlString(ContactFields& contact) {
    return LandCountryEquals(contact);
}

// A spot keeps the zone it carries; a logged contact without one takes its country's.
QString CWWIH::MultSqlString2(ContactFields& contact) {
    // This changes the contact, not just the query. The country object is checked first because a
    // call may have none.
    if (!IsSpot(contact) && contact.ZN() == 0 && contact.CountryObject()) contact.SetZN(contact.CountryObject()->CQZone());
    // If no zone could be found, kExit is returned, so no condition is built that would match rows
    // with zone 0.
    return contact.ZN() != 0 ? Equals(QStringLiteral("ZN"), contact.ZN()) : kExit;
}

QString CWWIH::GenericPrintStringHeader() {
    return QStringLiteral(
        "Date     Time    Freq     Mode MyCall        Rst  Nr Zn  Call             RST Zn       M1 M2 Pts R Comment");
}

QString CWWIH::GenericPrintString(Contact& contact) {
    const QString zone = QString::number(contact.Country().CQZone());
    // A contact that is no multiplier gets blanks of the same width, four and three, which keeps
    // the points under their heading.
    QString mults = contact.IsMultiplier1() ? RightIn(contact.CountryPrefix(), 4) : QString(4, QLatin1Char(' '));
    mults += contact.IsMultiplier2() ? RightIn(zone, 3) : QString(3, QLatin1Char(' '));
    return ZoneReportPrintLine(Api(), contact, mults);
}

void CWWIH::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 350, SNT 500, RCV 500, IsMultiplier2 350,"
                                     "ZN 500, IsMultiplier1 350, CountryPrefix 500, Points 500"));
}

void CWWIH::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, CQZoneText 600")); }
