/*
 * Serves three RTTY contests from one class. IsDRCGWWRTTY separates one of them, which drops the
 * time check, the time columns and the continent factor, from the other two. ComputePoints scores
 * the zone pair and also writes the continent and, for longer calls, the area into the contact, so
 * it changes the contact as well as rating it. A contact is offered either as a country or as a
 * call area, never as both, because IsBARTG sends it one way or the other. Where continents count,
 * they multiply the sum of countries and areas.
 */
#include "contests/dx/c_anarts.h"

#include <QLineEdit>
#include <algorithm>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
const QString kAnartsAreaList = QStringLiteral("BARTG");

void AnartsFillArea(ContactFields& contact) {
    // A contact that fails IsBARTG gets an empty Sect, which wipes an area left over from an
    // earlier call sign.
    contact.SetSect(IsBARTG(contact) ? CallAreaFromLookup(contact, kAnartsAreaList) : QString());
}

void AnartsFillContinent(ContactFields& contact) {
    // Without a country object the continent already in the contact stays.
    if (const ::Country* country = contact.CountryObject()) contact.SetContinent(country->Continent());
}
}  // namespace

void CAnarts::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ANARTSRTTY", "Anarts WW RTTY Contest", "Anarts-RTTY", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "2.0"},
                       {"DLDCRTTY", "DRCG Long Distance Contest", "LDC-RTTY", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "2.0"},
                       {"DRCGWWRTTY", "DRCG WW RTTY Contest", "DRCG-WW-RTTY", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "3.0"}});
}

QString CAnarts::DefaultContestExchange(ContestInstance&) { return Api().MyZone(); }

int CAnarts::IsMultPer(int m) {
    if (m == 1 || m == 2) return 1;
    return m == 3 ? 4 : 0;
}

QString CAnarts::SentExch(Contact& contact) {
    return Zeros(contact.SentNR(), 4) + QLatin1Char(' ') + ZerosText(contact.MiscText(), 4);
}

QString CAnarts::RcvdExch(Contact& contact) {
    return Zeros(contact.NR(), 4) + QLatin1Char(' ') + ZerosText(contact.Exchange1(), 4);
}

QString CAnarts::ScoreSqlString() {
    return IsDRCGWWRTTY() ? QStringLiteral("((m1 + m2) * TotalPoints) as TotalScore")
                          : QStringLiteral("((m1 + m2) * TotalPoints)* mults2 as TotalScore");
}

QString CAnarts::ScoreSummaryMultNames() {
    return IsDRCGWWRTTY() ? QStringLiteral("DXC,Are") : QStringLiteral("DXC,Are,Con");
}

QString CAnarts::FrameText(Contact&) {
    return IsDRCGWWRTTY() ? QStringLiteral("Snt      Rcv     CQ-Zone") : QStringLiteral("Snt      Rcv     CQ-Zone      Time");
}

int CAnarts::ComputePoints(Contact& contact) {
    const int points = ZonePairPoints(Api().CQZone(), contact.ZN());
    AnartsFillContinent(contact);
    // Call signs of one or two characters leave Sect as it is; MultSqlString2 tries again when it
    // finds Sect empty.
    if (contact.CallSign().length() > 2) AnartsFillArea(contact);
    if (!IsDRCGWWRTTY()) return points;
    const double kHz = contact.Freq();
    // Both ranges include their ends. A zone pair worth 10 gives 30 on 3580, 20 on 7040 and 10 on
    // 14080.
    if (kHz >= 3500.0 && kHz <= 4000.0) return 3 * points;
    if (kHz >= 7000.0 && kHz <= 7400.0) return 2 * points;
    return points;
}

QString CAnarts::MultSqlString(ContactFields& contact) {
    // These contacts count by call area in MultSqlString2 instead of by country.
    if (IsBARTG(contact)) return kExit;
    return LandCountryEquals(contact);
}

QString CAnarts::MultSqlString2(ContactFields& contact) {
    if (contact.Sect().isEmpty()) AnartsFillArea(contact);
    // A prefix the area list does not hold has no area to count.
    if (!IsBARTG(contact) || contact.Sect().isEmpty()) return kExit;
    ContestPlugInAPI& api = Api();
    // The own area is not a multiplier. It is looked up in the same list that fills Sect, so that
    // the two values can be compared.
    if (contact.Sect() == api.ValidateViaLookup(kAnartsAreaList, api.MyCallArea())) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CAnarts::MultSqlString3(ContactFields& contact) {
    if (IsDRCGWWRTTY()) return kExit;
    return ContinentCondition(contact, true);
}

ScoreValue CAnarts::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Converting each operand first keeps the sum and the product out of plain int. 100 points
    // with 10 countries and 2 areas give 1200.
    if (IsDRCGWWRTTY()) return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
    // The continents multiply; before the first one is counted the score query takes one, and
    // so does the claimed score instead of showing 0.
    return ScoreTimesContinents(points, mult1, mult2, std::max(mult3, 1));
}

QString CAnarts::QsoErrorString(Contact& contact) {
    if (IsDRCGWWRTTY()) return QString();
    const QString invalid = QStringLiteral("Invalid Time");
    QString message;
    // The raw text is tested before the cleaned text replaces it, so an error found here stands
    // even if cleaning brings the value into range. 2400 itself passes, 2401 does not.
    if (WholeVal(contact.Exchange1()) > 2400) message = invalid;
    // The cleaned time stays in the contact whatever the checks say.
    contact.SetExchange1(CleanedTime(contact.Exchange1()));
    if (WholeVal(contact.Exchange1()) > 2400) message = invalid;
    return message;
}

QString CAnarts::SetSentTimeForContact(Contact&) { return SentTimeForFocusWindow(); }

void CAnarts::CallsignChanged(Contact& contact) { AnartsFillContinent(contact); }

void CAnarts::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit* zoneField, QLineEdit*) {
    if (!zoneField || !zoneField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    // A zone of 0 is not written, so the field stays empty for the operator to fill.
    if (contact.Country().CQZone() == 0) return;
    zoneField->setText(CqZoneFromCall(contact));
}

void CAnarts::LogInfo(LogItems& items) {
    const bool anarts = !IsDRCGWWRTTY();
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500"));
    // The columns are added in pieces so that the two times stand between the reports and the
    // zone.
    if (anarts) AddColumns(items, QStringLiteral("Exchange1 600, MiscText 500"));
    AddColumns(items, QStringLiteral("ZN 500, CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500"));
    if (anarts) AddColumns(items, QStringLiteral("Continent 500, IsMultiplier3 500"));
    AddColumns(items, QStringLiteral("Points 500"));
}

void CAnarts::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, CQZoneText 600"));
    if (!IsDRCGWWRTTY()) AddColumns(items, QStringLiteral("Exchange1Text 700"));
}

QString CAnarts::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const bool anarts = !IsDRCGWWRTTY();
    QString line = api.CallPad(api.MyCall(), 12) + api.StrPad(contact.SNT(), 3) + ZerosText(api.ContestSentExch(), 2) +
                   QLatin1Char(' ');
    // MiscText carries the sent time and Exchange1 the received one, so this one goes before the
    // worked call sign and the other closes the line.
    if (anarts) line += api.StrPad(ZerosText(contact.MiscText(), 4), 4);
    line += api.CallPad(contact.CallSign(), 12) + api.StrPad(contact.RCV(), 3) + Zeros(contact.ZN(), 2);
    if (anarts) line += QLatin1Char(' ') + api.StrPad(ZerosText(contact.Exchange1(), 4), 5);
    return line;
}
