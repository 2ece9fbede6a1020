/*
 * Scores an RTTY contest with a CQ zone as exchange and two multiplier counts, one by country
 * prefix and one for Czech contacts. The Czech count rests on a marker: ComputePoints and
 * MultSqlString2 put OK in Sect, and the condition looks for that value. The score is the points
 * times the sum of both counts.
 */
#include "contests/dx/c_ok_dx_rtty.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
const QString kOkDxRttyCzech = QStringLiteral("OK");
}  // namespace

void COKDXRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"OKDXRTTY", "OK DX RTTY Contest", "OK-DX-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 1, 1,
                        "2.0"}});
}

QString COKDXRTTY::DefaultContestExchange(ContestInstance&) { return Api().MyZone(); }
QString COKDXRTTY::SentExch(Contact&) { return Api().ContestSentExch(); }
QString COKDXRTTY::RcvdExch(Contact& contact) { return PaddedZone(contact.ZN()); }

void COKDXRTTY::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit* zoneField, QLineEdit*) {
    // A zone already typed is left alone, and without a call there is nothing to derive one from.
    if (!zoneField || !zoneField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    if (contact.Country().CQZone() == 0) return;
    zoneField->setText(CqZoneFromCall(contact));
}

int COKDXRTTY::ComputePoints(Contact& contact) {
    // The Czech count compares Sect with the country prefix, so a Czech contact keeps it there
    // for the contacts logged after it to find.
    if (RulesKit::LandCountryPrefix(contact) == kOkDxRttyCzech) contact.SetSect(kOkDxRttyCzech);
    const bool sameContinent = Api().IsSameContinent(contact);
    // Contacts below 14000 kHz are worth three times as much, 3 against 1 and 6 against 2; 14000
    // itself belongs to the upper group.
    if (contact.Freq() < 14000.0) return sameContinent ? 3 : 6;
    return sameContinent ? 1 : 2;
}

QString COKDXRTTY::MultSqlString(ContactFields& contact) {
    return QStringLiteral(" ") + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString COKDXRTTY::MultSqlString2(ContactFields& contact) {
    if (RulesKit::LandCountryPrefix(contact) != kOkDxRttyCzech) return kExit;
    contact.SetSect(kOkDxRttyCzech);
    return Equals(QStringLiteral("Sect"), kOkDxRttyCzech);
}

ScoreValue COKDXRTTY::ComputeScore(int points, int mult1, int mult2, int) {
    // Each operand is converted before the arithmetic, so neither sum nor product is formed as
    // int. 1500 points with 40 and 12 multipliers give 1500 * 52 = 78000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
}

void COKDXRTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, ZN 500, CountryPrefix 600, "
                                     "IsMultiplier1 500, IsMultiplier2 500, Points 500"));
}

void COKDXRTTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, CQZoneText 600"));
}

QString COKDXRTTY::QsoErrorString(Contact& contact) {
    // CQ zones run from 1 to 40.
    if (contact.ZN() == 0 || contact.ZN() > 40) return QStringLiteral("Missing/Invalid Zone");
    return QString();
}
