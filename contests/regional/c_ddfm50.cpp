/*
 * Implements the rules of a 6 m contest in which French stations also send a department. A single
 * test of country prefix and call decides who counts as French, and the entry check uses it to
 * demand or forbid the department. Locator and department then feed the two multiplier conditions,
 * whose counts are added and multiplied by the points. The sent exchange has to end in the
 * four-character locator, because the Cabrillo line cuts it from there.
 */
#include "contests/regional/c_ddfm50.h"

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/grid_square.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

bool Ddfm50IsFrench(const QString& countryPrefix, const QString& call) {
    return REFCountries().contains(countryPrefix) ||
           (countryPrefix == QLatin1String("CE9") && call.startsWith(QLatin1Char('F')));
}

// A number as the Cabrillo line writes it: three columns, a longer one whole, and a blank.
QString Ddfm50Number(int value) { return LeftIn(QString::number(value), 3) + QLatin1Char(' '); }

}  // namespace

void CDDFM50::RegisterContests(ContestPlugInAPI& api) {
    // GridSquare, Sect and N/A name the three multiplier slots in the order of MultSqlString,
    // MultSqlString2 and the unused third.
    RegisterRows(api, {{"DDFM50", "DDFM 50 MHz", "DDFM50", "BOTH", 2, "GridSquare", "Sect", "N/A", 1, 1, "2.0"}});
}

QDateTime CDDFM50::StartOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666); }
// Both times count from the same Friday at 00:00: 22 hours to the start, then 1.75 days or 42
// hours more, 64 in all, which is Sunday 16:00. A new start hour has to be entered in both
// methods.
QDateTime CDDFM50::EndOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666 + 1.75); }

int CDDFM50::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(50100); }

QString CDDFM50::DefaultContestExchange(ContestInstance&) { return QStringLiteral("001 ") + Api().MyGridSquare().left(4); }

QString CDDFM50::SpecialInstructions() {
    return QStringLiteral("DDFM50 contest: test version. Please report any fault in its scoring or log file, with your "
                          "log, to the Tovo Logger Users Group.");
}

bool CDDFM50::IsREF(const ContactFields& contact) const { return Ddfm50IsFrench(contact.CountryPrefix(), contact.CallSign()); }

bool CDDFM50::IsMeREF() const { return Ddfm50IsFrench(Api().MyCountryPrefix(), Api().MyCall()); }

QString CDDFM50::MultSqlString(ContactFields& contact) { return Equals(QStringLiteral("GridSquare"), contact.GridSquare()); }

QString CDDFM50::MultSqlString2(ContactFields& contact) {
    // Without this exit, contacts that carry no department would be compared on an empty text and
    // could count as a multiplier.
    if (contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

ScoreValue CDDFM50::ComputeScore(int points, int mult1, int mult2, int) {
    // The operands are converted first so that the arithmetic runs in ScoreValue, not int. 100
    // points with 30 locators and 12 departments give 100 * 42 = 4200.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
}

QString CDDFM50::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    QString grid = contact.GridSquare();
    if (!Api().IsValidGrid(grid, 4)) return QStringLiteral("Grid range is: AA00 - RR99");
    const QString department = contact.Sect();
    // Outside the French entities an empty department is the valid case, and the checks below no
    // longer apply.
    if (!IsREF(contact)) return department.isEmpty() ? QString() : QStringLiteral("Department not allowed");
    const bool france = contact.CountryPrefix() == QLatin1String("F");
    if (Api().ValidateViaLookup(QStringLiteral("REF"), department).isEmpty()) return QStringLiteral("Missing/Invalid department");
    // Mainland France (F) uses numeric departments and the other French entities do not, so a code
    // known to the lookup can still be refused for the wrong country.
    if (!IsNumber(department) && france) return QStringLiteral("Invalid department, must be a 2-digit nr");
    if (IsNumber(department) && !france) return QStringLiteral("Invalid department");
    return QString();
}

QString CDDFM50::SentExch(Contact&) { return Api().ContestSentExch().trimmed(); }

QString CDDFM50::RcvdExch(Contact& contact) { return contact.GridSquare() + QLatin1Char(' ') + contact.Sect(); }

void CDDFM50::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 470, SntNrText 500, RCVText 470, RcvNrText 500, GridSquareText 800, "
                                     "SectionText 400"));
}

void CDDFM50::LogInfo(LogItems& items) {
    // IsMultiplier1 follows the locator and IsMultiplier2 the department, matching the two
    // multiplier conditions.
    AddColumns(items, QStringLiteral("TS 1700, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, RCV 500, NR 500, "
                                     "GridSquare 500, IsMultiplier1 400, Sect 400, IsMultiplier2 400, Points 200"));
}

QString CDDFM50::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The running number comes from the contact, since the stored exchange holds only a fixed one;
    // right(4) takes just the locator from it, "JN18" from "001 JN18".
    return api.CallPad(api.MyCall(), 13) + QLatin1Char(' ') + api.StrPad(contact.SNT(), 3) + QLatin1Char(' ') +
           Ddfm50Number(contact.SentNR()) + QLatin1Char(' ') + api.ContestSentExch().right(4) + QLatin1Char(' ') +
           api.CallPad(contact.CallSign(), 13) + QLatin1Char(' ') + api.StrPad(contact.RCV(), 3) + QLatin1Char(' ') +
           Ddfm50Number(contact.NR()) + QLatin1Char(' ') + contact.GridSquare() + QLatin1Char(' ') + contact.Sect();
}
