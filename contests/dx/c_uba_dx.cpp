/*
 * Scores the UBA DX contests from either side: a Belgian station counts countries only, while the
 * others count provinces and European countries together and Belgian prefixes apart. The province
 * a Belgian station sends is held in Exchange1 and copied to Sect when the box changes.
 * QsoErrorString, SpacePressed and the multiplier conditions read Exchange1, but the Cabrillo line
 * reads Sect, so the two have to stay alike.
 */
#include "contests/dx/c_uba_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/rules_kit.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
// The name of the lookup table, with the same text as the home prefix below but another use; the
// two are not interchangeable.
const QString kUbaDxProvinces = QStringLiteral("ON");
const QString kUbaDxHome = QStringLiteral("ON");
// How the provinces are written, as the operator is told when one is missing or misspelt.
const QString kUbaDxProvinceList = QStringLiteral("AN BR BW HT LB LG LU NM OV VB WV");
}  // namespace

void CUbaDx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"UBACW", "UBA DX CW", "UBA-DX-CW", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"UBASSB", "UBA DX SSB", "UBA-DX-SSB", "SSB", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CUbaDx::IsMeON() { return Api().MyCountryPrefix() == kUbaDxHome; }

bool CUbaDx::IsON(const ContactFields& contact) { return contact.CountryPrefix() == kUbaDxHome; }

bool CUbaDx::IsEUCountry(const ContactFields& contact) {
    // The country file spells Mount Athos otherwise than the rules do.
    static const QStringList spelled = [] {
        // Built on the first call and then kept, since the list does not depend on the contact.
        QStringList list;
        for (const QString& prefix : UBAEuropeanCountries()) list << CountryFileSpelling(prefix);
        return list;
    }();
    return !contact.CountryPrefix().isEmpty() && spelled.contains(contact.CountryPrefix());
}

// Belgian stations count countries only; the others the provinces and European countries
// first, the Belgian prefixes second.
QString CUbaDx::ScoreSummaryMultNames() { return IsMeON() ? QStringLiteral("DXC") : QStringLiteral("Pro,PFX"); }

// Has to agree with ScoreSummaryMultNames, and with MultSqlString2, which gives a Belgian station
// nothing.
int CUbaDx::Nummults() { return IsMeON() ? 1 : 2; }

QString CUbaDx::DefaultContestExchange(ContestInstance&) {
    return IsMeON() ? QStringLiteral("001 Prov") : QStringLiteral("001");
}

void CUbaDx::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

void CUbaDx::Exchange1Changed(Contact& contact, QLineEdit*) { contact.SetSect(contact.Exchange1()); }

// Belgium is tested before Europe, so it keeps its own value whether or not the list of European
// countries holds it. A Belgian station gets 1 for its own country, the others get 10 for it.
int CUbaDx::ComputePoints(Contact& contact) {
    if (IsMeON()) return IsON(contact) ? 1 : IsEUCountry(contact) ? 2 : 3;
    return IsON(contact) ? 10 : IsEUCountry(contact) ? 3 : 1;
}

ScoreValue CUbaDx::ComputeScore(int points, int mult1, int mult2, int mult3) {
    const int mults = mult1 + mult2 + mult3;
    // Without a multiplier the points stand alone and do not become 0: 50 points give 50, and with
    // 3 and 2 multipliers 250. The factors are converted first, so the product is not formed in
    // int.
    return mults == 0 ? double(points) : double(points) * double(mults);
}

// The number is required from everybody and checked first. A Belgian station must add a province
// found in the table, and any other must leave the box empty.
QString CUbaDx::QsoErrorString(Contact& contact) {
    if (contact.NR() < 1) return QStringLiteral("Missing NR");
    if (contact.CountryPrefix() == kUbaDxHome) {
        const QString exchange = contact.Exchange1();
        if (exchange.isEmpty()) return QStringLiteral("Missing ON province: ") + kUbaDxProvinceList;
        if (DBInterface::ValidateInLookup(kUbaDxProvinces, exchange).isEmpty())
            return exchange + QStringLiteral(" is no Belgian province: ") + kUbaDxProvinceList;
        return QString();
    }
    if (!contact.Exchange1().isEmpty()) return QStringLiteral("No ON province allowed");
    return QString();
}

QString CUbaDx::SentExch(Contact& contact) {
    const QString sent = contact.SNT() + QLatin1Char(' ') + Zeros(contact.SentNR(), 4);
    return IsMeON() ? sent + QLatin1Char(' ') + Api().MyState().right(2) : sent;
}

QString CUbaDx::RcvdExch(Contact& contact) {
    const QString received = contact.RCV() + QLatin1Char(' ') + Zeros(contact.NR(), 4);
    // The three blanks take the place of the separator and a two-letter province, so lines of both
    // kinds are equally long.
    return IsON(contact) ? received + QLatin1Char(' ') + contact.Exchange1() : received + QStringLiteral("   ");
}

void CUbaDx::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only a Belgian station sends a province, and a text already typed is left alone.
    if (!IsON(contact) || !exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    const QString value = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    // For a dupe the logged value is repeated unchecked. Otherwise it is not offered to a call
    // ending in /MM, nor when it reads as a number above 3; a province in letters reads as 0 and
    // passes.
    if (!isDupe && (contact.CallSign().endsWith(QLatin1String("/MM")) || VB::Val(value) > 3)) return;
    exchangeField->setText(value);
}

// A Belgian station counts each country, its own included. For the others a Belgian spot gives
// nothing here, as it carries no province, and a country outside Europe is no multiplier.
QString CUbaDx::MultSqlString(ContactFields& contact) {
    if (IsMeON()) return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    if (IsON(contact))
        return IsSpot(contact) ? kExit : Equals(QStringLiteral("Exchange1"), contact.Exchange1());
    if (IsEUCountry(contact)) return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    return kExit;
}

// The prefix comes from the call, so unlike the province it can be judged for a spot too.
QString CUbaDx::MultSqlString2(ContactFields& contact) {
    if (IsMeON() || !IsON(contact)) return kExit;
    return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
}

// 13.0 / 24.0 of a day is 13:00.
QDateTime CUbaDx::StartOfContest(const QDateTime& date) { return WeekendStart(date, 13.0 / 24.0); }

void CUbaDx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, RcvNrText 600, SntNrText 600, Exchange1Text 500"));
}

void CUbaDx::LogInfo(LogItems& items) {
    // A Belgian log has no second multiplier: no column for it.
    AddColumns(items, IsMeON() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, NR 600, "
                                                "SentNR 600, Exchange1 400, IsMultiplier1 400, Points 400")
                               : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, NR 600, "
                                                "SentNR 600, Exchange1 400, IsMultiplier1 400, IsMultiplier2 400, "
                                                "Points 400"));
}

// Builds the line from fixed widths, 13 for a call, 3 for a report, 4 for a number and 2 for a
// province, so a change to one width shifts all that follows.
QString CUbaDx::CabrilloString(Contact& contact) {
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 4), 4);
    if (IsMeON()) {
        const QString own = VB::Trim(TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" ")));
        line += ContestPlugInAPI::StrPad(own.size() == 2 ? own : QStringLiteral("??"), 2);
    }
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
            ContestPlugInAPI::StrPad(Zeros(contact.NR(), 4), 4);
    // The two places are kept blank for a station outside Belgium, so the line does not get
    // shorter.
    line += ContestPlugInAPI::StrPad(IsON(contact) ? contact.Sect() : QString(), 2);
    return line;
}
