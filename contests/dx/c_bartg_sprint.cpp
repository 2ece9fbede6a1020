/*
 * Serves three related contests from one class and tells them apart by the contest name, which is
 * asked from the API whenever it matters. The name selects the width of the serial number, the
 * start and length, the entry fields and the Cabrillo layout, while points, multipliers and score
 * are the same for all three. ComputePoints fills Sect and Continent from the call. The queries
 * for areas and continents repeat that step if the field is still empty, so they may change the
 * contact.
 */
#include "contests/dx/c_bartg_sprint.h"

#include <algorithm>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
// These names must match the first column of the rows in RegisterContests. A name that matches
// none gets an empty serial number, the captions with reports and the three-digit Cabrillo line.
const QString kBartgSprintKey = QStringLiteral("BARTGRTTYS");
const QString kBartgSprintDmc = QStringLiteral("DMCRTTY");
const QString kBartgSprint75 = QStringLiteral("BAR75RTTYS");
const QString kBartgSprintList = QStringLiteral("BARTG");

// Sect of a station of the four call-area countries: its area from the list; "" for others.
void BartgSprintFillArea(ContactFields& contact) {
    contact.SetSect(IsBARTG(contact) ? CallAreaFromLookup(contact, kBartgSprintList) : QString());
}

// A contact without a country object keeps the continent it had.
void BartgSprintFillContinent(ContactFields& contact) {
    if (const ::Country* country = contact.CountryObject()) contact.SetContinent(country->Continent());
}
}  // namespace

void CBARTGSprint::RegisterContests(ContestPlugInAPI& api) {
    // Sprint and Sprint75 share the third column, BARTG-SPRINT, so the code compares the first
    // column to tell them apart.
    RegisterRows(api, {{"BARTGRTTYS", "BARTG Sprint Contest", "BARTG-SPRINT", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "2.0"},
                       {"DMCRTTY", "DMC RTTY", "DMC-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "Continent", 2, 1, "2.0"},
                       {"BAR75RTTYS", "BARTG Sprint75 Contest", "BARTG-SPRINT", "RTTY", 2, "CountryPrefix", "Sect",
                        "Continent", 2, 1, "2.0"}});
}

// The continents multiply; before the first continent is counted the score query takes one,
// so the claimed score does too instead of showing 0.
ScoreValue CBARTGSprint::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // With 60 points, 10 countries and 2 areas, three continents give (10 + 2) * 60 * 3 = 2160,
    // and none yet gives 720.
    return ScoreTimesContinents(points, mult1, mult2, std::max(mult3, 1));
}

QString CBARTGSprint::QsoErrorString(Contact& contact) {
    // A serial number of 0 means none was received; nothing else is checked, not even the DMC
    // report.
    return contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
}

int CBARTGSprint::ComputePoints(Contact& contact) {
    // Calls of one or two characters leave both fields untouched, but the contact still earns its
    // point.
    if (contact.CallSign().length() > 2) {
        BartgSprintFillArea(contact);
        BartgSprintFillContinent(contact);
    }
    return 1;
}

QString CBARTGSprint::MultSqlString(ContactFields& contact) {
    return LandCountryEquals(contact);
}

QString CBARTGSprint::MultSqlString2(ContactFields& contact) {
    if (contact.Sect().isEmpty()) BartgSprintFillArea(contact);
    // Stations outside the call-area countries end in kExit whatever Sect holds.
    return IsBARTG(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CBARTGSprint::MultSqlString3(ContactFields& contact) {
    // A continent already set is kept, so the country is consulted only for an empty one.
    if (contact.Continent().isEmpty()) BartgSprintFillContinent(contact);
    return Equals(QStringLiteral("Continent"), contact.Continent());
}

QString CBARTGSprint::Serial(int number) {
    const QString name = Api().ContestName();
    // Serial number 7 becomes 0007 in Sprint and DMC, and 007 in Sprint75.
    if (name == kBartgSprintKey || name == kBartgSprintDmc) return Zeros(number, 4);
    if (name == kBartgSprint75) return Zeros(number, 3);
    return QString();
}

QString CBARTGSprint::SentExch(Contact& contact) { return Serial(contact.SentNR()); }
QString CBARTGSprint::RcvdExch(Contact& contact) { return Serial(contact.NR()); }

QDateTime CBARTGSprint::StartOfContest(const QDateTime& date) {
    // The last argument is a fraction of a day: 17.0 / 24.0 is 17:00 on Sunday, and 0.5 below is
    // Saturday 12:00.
    if (Api().ContestName() == kBartgSprint75) return WeekdayOnOrBefore(date, Qt::Sunday, 17.0 / 24.0);
    return WeekendStart(date, 0.5);
}

QDateTime CBARTGSprint::EndOfContest(const QDateTime& date) {
    // Four hours from 17:00 end at 21:00 on the same Sunday; the other two contests run until
    // Sunday 12:00.
    if (Api().ContestName() == kBartgSprint75) return StartOfContest(date).addSecs(4 * 3600);
    return StartOfContest(date).addDays(1);
}

void CBARTGSprint::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 600, NR 600, CountryPrefix 600, "
                                     "IsMultiplier1 500, Sect 500, IsMultiplier2 500, Continent 500, IsMultiplier3 500, "
                                     "Points 500"));
}

void CBARTGSprint::EntryWindowInfo(LogItems& items) {
    // The report fields are added before the serial numbers, in the order of the captions in
    // FrameText.
    if (Api().ContestName() == kBartgSprintDmc) AddColumns(items, QStringLiteral("SNTText 500, RCVText 500"));
    AddColumns(items, QStringLiteral("SntNrText 700, RcvNrText 700"));
}

QString CBARTGSprint::FrameText(Contact&) {
    const QString name = Api().ContestName();
    if (name == kBartgSprintKey || name == kBartgSprint75) return QStringLiteral("SntNR     RcvNR");
    return QStringLiteral("Snt    Rcv    SntNR     RcvNR");
}

QString CBARTGSprint::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString name = api.ContestName();
    const QString blank = QStringLiteral(" ");
    QString line;
    if (name == kBartgSprintKey) {
        // Sprint pads both calls to ten characters and writes no reports.
        line = api.CallPad(api.MyCall(), 10) + blank + Zeros(contact.SentNR(), 4) + blank + api.CallPad(contact.CallSign(), 10) +
               blank + api.StrPad(Zeros(contact.NR(), 4), 4) + blank;
    } else if (name == kBartgSprintDmc) {
        // DMC leaves the calls unpadded and puts a report before each serial number.
        line = api.MyCall() + blank + api.StrPad(contact.SNT(), 3) + Zeros(contact.SentNR(), 4) + blank + contact.CallSign() +
               blank + api.StrPad(contact.RCV(), 3) + Zeros(contact.NR(), 4) + blank;
    } else {
        // Sprint75 also leaves the calls unpadded, and its serial numbers have three digits as in
        // Serial().
        line = api.MyCall() + blank + Zeros(contact.SentNR(), 3) + blank + contact.CallSign() + blank +
               Zeros(contact.NR(), 3) + blank;
    }
    // All three layouts end in a blank, so the number for the two multi-transmitter categories can
    // be appended without a separator.
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO")) line += QString::number(contact.Run1Run2());
    return line;
}
