/*
 * Scores contacts that carry a serial number and a time, and fills the contact fields on which the
 * area and continent multipliers rest. ComputePoints always gives one point, but on the way it
 * writes the call area to Sect and sets the continent. MultSqlString2 does the area lookup itself
 * when Sect is still empty, so it can change the contact it is asked about. QsoErrorString also
 * writes, replacing the typed time by its cleaned form.
 */
#include "contests/dx/c_bartg_spring.h"

#include <algorithm>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
const QString kBartgSpringAreaList = QStringLiteral("BARTG");

// Stations outside the call-area countries get an empty Sect, which also removes an area left from
// an earlier call.
void BartgSpringFillArea(ContactFields& contact) {
    contact.SetSect(IsBARTG(contact) ? CallAreaFromLookup(contact, kBartgSpringAreaList) : QString());
}

// Without a country object the continent keeps its former value.
void BartgSpringFillContinent(ContactFields& contact) {
    if (const ::Country* country = contact.CountryObject()) contact.SetContinent(country->Continent());
}
}  // namespace

void CBARTGSpring::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"BARTGSRTTY", "BARTG Spring Contest", "BARTG-RTTY", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "2.0"}});
}

// The value 1 counts per band and 4 once in the contest, so a continent worked again on another
// band adds nothing.
int CBARTGSpring::IsMultPer(int m) {
    if (m >= 0 && m <= 2) return 1;
    return m == 3 ? 4 : 0;
}

QString CBARTGSpring::SentExch(Contact& contact) {
    return Zeros(contact.SentNR(), 4) + QLatin1Char(' ') + ZerosText(contact.MiscText(), 4);
}

QString CBARTGSpring::RcvdExch(Contact& contact) {
    return Zeros(contact.NR(), 4) + QLatin1Char(' ') + ZerosText(contact.Exchange1(), 4);
}

// The continents multiply; before the first one is counted the score query takes one, and so
// does the claimed score instead of showing 0.
ScoreValue CBARTGSpring::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // With 100 points, 20 countries, 5 areas and no continent yet, the last factor becomes 1 and
    // the score is (20 + 5) * 100 = 2500.
    return ScoreTimesContinents(points, mult1, mult2, std::max(mult3, 1));
}

int CBARTGSpring::ComputePoints(Contact& contact) {
    // A call of one or two characters is too short for the area lookup and leaves Sect as it was;
    // the continent is set at any length.
    if (contact.CallSign().length() > 2) BartgSpringFillArea(contact);
    BartgSpringFillContinent(contact);
    return 1;
}

// The area is not renewed here; it waits for ComputePoints or MultSqlString2.
void CBARTGSpring::CallsignChanged(Contact& contact) { BartgSpringFillContinent(contact); }

QString CBARTGSpring::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CBARTGSpring::MultSqlString2(ContactFields& contact) {
    // An area that is already present is kept, not looked up again.
    if (contact.Sect().isEmpty()) BartgSpringFillArea(contact);
    // A prefix the area list does not hold has no area to count.
    if (!IsBARTG(contact) || contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CBARTGSpring::MultSqlString3(ContactFields& contact) { return ContinentCondition(contact, true); }

QString CBARTGSpring::QsoErrorString(Contact& contact) {
    QString message;
    // Each later check overwrites the message, so with no number and no time the text is "Missing
    // Time".
    if (contact.NR() == 0) message = QStringLiteral("Missing/Invalid Serial Number");
    // The cleaned time stays in the contact whatever the checks say.
    contact.SetExchange1(CleanedTime(contact.Exchange1()));
    if (contact.Exchange1().isEmpty()) message = QStringLiteral("Missing Time");
    // The time is read as a whole number, and 2400 is the highest that passes.
    if (WholeVal(contact.Exchange1()) > 2400) message = QStringLiteral("Invalid Time");
    return message;
}

QString CBARTGSpring::SetSentTimeForContact(Contact&) { return SentTimeForFocusWindow(); }

void CBARTGSpring::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "MiscText 600, Exchange1 600, CountryPrefix 600, IsMultiplier1 500, Sect 500, "
                                     "IsMultiplier2 500, Continent 500, IsMultiplier3 500, Points 500"));
}

void CBARTGSpring::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, Exchange1Text 600"));
}

QString CBARTGSpring::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QChar blank = QLatin1Char(' ');
    // Both halves have the same order: call, report, four-digit serial number, time. MiscText
    // holds the time sent and Exchange1 the time received.
    QString line = api.CallPad(api.MyCall(), 10) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 4), 4) +
                   ZerosText(contact.MiscText(), 4) + blank + api.CallPad(contact.CallSign(), 10) +
                   api.StrPad(contact.RCV(), 3) + api.StrPad(Zeros(contact.NR(), 4), 4) +
                   ZerosText(contact.Exchange1(), 4) + blank;
    const QString category = api.OperatorCategory();
    // The line already ends in a blank, so the number of the station can follow directly; other
    // categories add nothing.
    if (category == QLatin1String("MULTI-MULTI")) line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO")) line += QString::number(contact.Run1Run2());
    return line;
}
