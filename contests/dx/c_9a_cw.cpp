/*
 * Scores and describes the 9ACW contest on top of the shared DxRules helpers. Points depend first
 * on which side is Croatian, then on the continent and on whether the frequency reaches 14000 kHz,
 * while the single multiplier is the worked country prefix. The own country is read through Api()
 * on every scoring call, so no copy of it is kept here.
 */
#include "contests/dx/c_9a_cw.h"

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"

using namespace DxRules;

void C9ACW::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"9ACW", "9A CW", "9A-CW", "CW", 2, "CountryPrefix", "N/A", "N/A", 1, 2, "2.0"}});
}

// Adding a half before the cast rounds to the nearest millisecond, 50399712 after midnight.
QDateTime C9ACW::StartOfContest(const QDateTime& date) {
    // The date less its weekday (Saturday 1) plus 1.58333: the Saturday plus 0.58333 days.
    return SaturdayOfContestWeekend(date).addMSecs(qint64((1.58333 - 1.0) * 86400000.0 + 0.5));
}

QString C9ACW::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString C9ACW::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

QString C9ACW::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
}

int C9ACW::ComputePoints(Contact& contact) {
    const bool high = contact.Freq() >= 14000;
    const bool meIn9A = Api().MyCountryPrefix() == kCroatia;
    // Tested before the continent, so a Croatian station brings 10 points below 14000 kHz and 6
    // from there up even when it shares the own continent.
    if (!meIn9A && RulesKit::LandCountryPrefix(contact) == kCroatia) return high ? 6 : 10;
    const bool sameContinent = Api().IsSameContinent(contact);
    if (!meIn9A) return sameContinent ? (high ? 1 : 2) : (high ? 3 : 6);
    return sameContinent ? (high ? 2 : 4) : (high ? 6 : 10);
}

QString C9ACW::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

void C9ACW::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 600, RCV 500, NR 600,"
                                     "CountryPrefix 600, IsMultiplier1 500, Points 500"));
}

void C9ACW::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, SntNrText 700, RCVText 600, RcvNrText 700"));
}
