/*
 * Scores a serial number contest in which South America is worth most. IsSA and IsMeSA decide the
 * bonus in ComputePoints, and IsSA also limits the country multiplier. The continent is the second
 * multiplier; it is stored on the contact by SpacePressed or, failing that, by MultSqlString2.
 */
#include "contests/dx/c_cq_sa.h"

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

void CCQSA::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"CQSASSB", "CQ SA SSB", "CQSA-SSB", "SSB", 2, "CountryPrefix", "Continent", "N/A", 2, 2, "3.0"}});
}

bool CCQSA::IsMeSA() const { return Api().MyContinent() == QLatin1String("SA"); }
bool CCQSA::IsSA(const ContactFields& station) { return ContinentOf(station) == QLatin1String("SA"); }

QString CCQSA::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString CCQSA::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

// Zero stands for a number not yet received, so it can never be logged as a valid serial.
QString CCQSA::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
}

void CCQSA::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    const QString continent = ContinentOf(contact);
    contact.SetMiscText(continent);
    contact.SetContinent(continent);
}

// The 10 points are only for stations outside South America. Within it, the own country gives 1, a
// neighbour 2 and other continents 3.
int CCQSA::ComputePoints(Contact& contact) {
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    if (IsSA(contact) && !IsMeSA()) return 10;
    if (Api().IsSameCountry(contact)) return 1;
    if (Api().IsSameContinent(contact)) return 2;
    return 3;
}

QString CCQSA::MultSqlString(ContactFields& contact) {
    if (!IsSA(contact)) return kExit;
    return LandCountryEquals(contact);
}

QString CCQSA::MultSqlString2(ContactFields& contact) {
    // A contact that never went through SpacePressed has no continent yet, so it is filled in
    // before the query uses it.
    if (contact.Continent().isEmpty()) contact.SetContinent(ContinentOf(contact));
    return Equals(QStringLiteral("Continent"), contact.Continent());
}

void CCQSA::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, NR 500, MiscText 500,"
                                     "IsMultiplier2 400, CountryPrefix 600, IsMultiplier1 400, Points 500"));
}

void CCQSA::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 470, RCVText 470, SntNrText 500, RcvNrText 500"));
}
