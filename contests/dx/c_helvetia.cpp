/*
 * Holds the rules of a contest centred on Swiss stations, where most decisions split on whether
 * the own station is Swiss. The received text goes into Exchange1 and is copied to Sect when the
 * field changes; Sect then feeds the canton check, the canton multiplier and the Cabrillo line.
 * QsoErrorString may write back to the contact, so it does more than report. The country of a
 * contact is taken from its country record, from the stored prefix or through LandCountryPrefix,
 * depending on the method.
 */
#include "contests/dx/c_helvetia.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {

const QString kHelvetiaSwiss = QStringLiteral("HB");
const QString kHelvetiaPoland = QStringLiteral("SP");
// Keeps the canton column of the Cabrillo line filled for stations outside Switzerland.
const QString kHelvetiaNoCanton = QStringLiteral("--");

// The prefix of the contact's country record.
QString HelvetiaCountryOf(const ContactFields& station) {
    // Without a country record the prefix stored in the contact itself is used, so the comparisons
    // below still have a value to work on.
    const ::Country* country = station.CountryObject();
    return country ? country->CountryPrefix() : station.CountryPrefix();
}

QString HelvetiaContinent(const ContactFields& station) {
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : station.Continent();
}

}  // namespace

void CHelvetia::RegisterContests(ContestPlugInAPI& api) {
    // CountryPrefix and Sect are the columns that MultSqlString and MultSqlString2 compare; a
    // change here has to be made there too.
    RegisterRows(api, {{"HELVETIA", "Helvetia", "HELVETIA", "Both", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CHelvetia::IsMeSwiss() { return Api().MyCountryPrefix() == kHelvetiaSwiss; }

// The own canton: the last two characters of the log's sent exchange ("001 ZH").
QString CHelvetia::OwnCanton() { return Api().ContestSentExch().right(2); }

bool CHelvetia::IsWorkable(ContactFields& contact) { return IsMeSwiss() || RulesKit::LandCountryPrefix(contact) == kHelvetiaSwiss; }

void CHelvetia::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

// The whole text is copied, not a canton picked out of it, so Sect holds exactly what was entered
// until a later check replaces it.
void CHelvetia::Exchange1Changed(Contact& contact, QLineEdit*) { contact.SetSect(contact.Exchange1()); }

// A Swiss station sends its canton after the number; the canton is the sent exchange's last two
// letters, so a bare "001" would send canton "01".
QString CHelvetia::DefaultContestExchange(ContestInstance&) {
    return IsMeSwiss() ? QStringLiteral("001 Canton") : QStringLiteral("001");
}

QString CHelvetia::SentExch(Contact& contact) {
    // Only the canton is taken from the log's exchange; the number comes from the contact. With
    // "001 ZH" and number 7 a Swiss station sends "0007 ZH", while a station abroad sends "007".
    if (IsMeSwiss()) return Zeros(contact.SentNR(), 4) + QLatin1Char(' ') + OwnCanton();
    return Zeros(contact.SentNR(), 3);
}

QString CHelvetia::RcvdExch(Contact& contact) {
    const QString country = HelvetiaCountryOf(contact);
    // Polish contacts are shown with Sect as well, because the text they may send in place of a
    // number is kept there.
    if (country == kHelvetiaSwiss || country == kHelvetiaPoland)
        return Zeros(contact.NR(), 4) + QLatin1Char(' ') + contact.Sect();
    return Zeros(contact.NR(), 4);
}

int CHelvetia::ComputePoints(Contact& contact) {
    // From abroad the score is flat, as only Swiss contacts are valid there. A Swiss log gets 1
    // point within Europe and 3 outside it.
    if (!IsMeSwiss()) return 3;
    return HelvetiaContinent(contact) == QLatin1String("EU") ? 1 : 3;
}

QString CHelvetia::MultSqlString(ContactFields& contact) {
    if (!IsMeSwiss()) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CHelvetia::MultSqlString2(ContactFields& contact) {
    // Sect can also hold the text of a Polish station, so the country is tested first; otherwise
    // that text would count as a canton.
    if (RulesKit::LandCountryPrefix(contact) != kHelvetiaSwiss) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CHelvetia::QsoErrorString(Contact& contact) {
    const QString country = HelvetiaCountryOf(contact);
    // Comes before the country checks, so a missing number is reported first. Polish stations are
    // exempt since they may send text instead.
    if (country != kHelvetiaPoland && contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    if (!IsMeSwiss()) {
        if (country != kHelvetiaSwiss) return QStringLiteral("You can only work swiss stations!!");
        const QString canton = Api().ValidateViaLookup(QStringLiteral("HELVETIA"), contact.Sect());
        if (canton.isEmpty()) return QStringLiteral("Missing/Invalid canton!");
        // The key found in the table replaces the typed text, so that the multiplier clause
        // compares one spelling of a canton.
        contact.SetSect(canton);
        return QString();
    }
    if (country == kHelvetiaSwiss) {
        if (Api().ValidateViaLookup(QStringLiteral("HELVETIA"), contact.Sect()).isEmpty())
            return QStringLiteral("Missing/Invalid canton!!");
        return QString();
    }
    // Reached only in a Swiss log for a contact outside Switzerland. Polish text passes as it is;
    // from other countries the exchange field has to stay empty.
    if (country != kHelvetiaPoland && !contact.Exchange1().isEmpty()) return QStringLiteral("No canton allowed");
    return QString();
}

void CHelvetia::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Fills only an empty field, so text already typed is kept.
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

void CHelvetia::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 600, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "Sect 400, IsMultiplier2 400"));
    // Countries count only for a Swiss station, so a log from abroad goes without these columns.
    if (IsMeSwiss()) AddColumns(items, QStringLiteral("CountryPrefix 500, IsMultiplier1 400"));
    AddColumns(items, QStringLiteral("Points 200"));
}

void CHelvetia::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, Exchange1Text 400"));
}

QString CHelvetia::CabrilloString(Contact& contact) {
    using P = ContestPlugInAPI;
    const QString blank = QStringLiteral(" ");
    QString line = P::CallPad(Api().MyCall(), 13) + blank + P::StrPad(contact.SNT(), 3) + blank;
    line += Zeros(contact.SentNR(), 4) + blank + (IsMeSwiss() ? OwnCanton() : kHelvetiaNoCanton) + blank;
    line += P::CallPad(contact.CallSign(), 13) + blank + P::StrPad(contact.RCV(), 3) + blank;
    line += Zeros(contact.NR(), 4) + blank;
    // A Polish contact also gets the dashes here: its text appears in RcvdExch but not in the
    // Cabrillo line.
    return line + (HelvetiaCountryOf(contact) == kHelvetiaSwiss ? contact.Sect() : kHelvetiaNoCanton);
}
