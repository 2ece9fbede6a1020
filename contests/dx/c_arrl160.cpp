#include "contests/dx/c_arrl160.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
const QString kArrl160Sections = QStringLiteral("Section");

// A call at sea or in the air sends its ITU region.
bool Arrl160IsMobile(const QString& call) { return IsMaritimeMobile(call) || IsAeroMobile(call); }

bool Arrl160IsRegion(const QString& text) {
    return text == QLatin1String("R1") || text == QLatin1String("R2") || text == QLatin1String("R3");
}

// The area's prefixes as the country file spells them (KH7 is Kure, KH7K; KC6 is Palau, T8).
bool Arrl160InArea(const QString& countryPrefix) {
    if (countryPrefix.isEmpty()) return false;
    for (const QString& prefix : ArrlAreaPrefixes())
        if (CountryFileSpelling(prefix) == countryPrefix) return true;
    return false;
}

QString Arrl160HistorySection(const CallHistory& history) {
    // ON names no section of its own: Ontario has four.
    return history.Sect() == QLatin1String("ON") ? QString() : history.Sect();
}
}  // namespace

bool CArrl160::IsARRL(const ContactFields& station) { return Arrl160InArea(station.CountryPrefix()); }

bool CArrl160::IsMeARRL() const { return Arrl160InArea(Api().MyCountryPrefix()); }

void CArrl160::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ARRL160", "ARRL 160M Contest", "ARRL-160", "CW", 2, "Sect", "N/A", "N/A", 2, 2, "3.0"}});
}

int CArrl160::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(1825); }

QString CArrl160::SentExch(Contact&) {
    // A station outside the area sends its report only; its Cabrillo line names its country in
    // the exchange column, as the line of a contact with such a station does.
    const QString sent = Api().ContestSentExch();
    return sent.trimmed().isEmpty() && !IsMeARRL() ? Api().MyCountryPrefix() : sent;
}

QString CArrl160::DefaultContestExchange(ContestInstance&) {
    // A station outside the ARRL area sends its report; its log names its country, as its
    // Cabrillo lines do.
    return IsMeARRL() ? Api().ARRLSection() : Api().MyCountryPrefix();
}

QDateTime CArrl160::StartOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Friday, 22.0 / 24.0); }

int CArrl160::ComputePoints(Contact& contact) {
    // A contact off 160 m is logged but scores nothing and counts no multiplier.
    if (!IsWorkable(contact)) return 0;
    if (!IsMeARRL()) return IsARRL(contact) ? 2 : 0;
    if (!IsARRL(contact)) return 5;
    return Arrl160IsMobile(contact.CallSign()) ? 5 : 2;
}

QString CArrl160::RcvdExch(Contact& contact) {
    // A mobile's region is what it sent; a station outside the area sends no exchange beyond the
    // report, and the Cabrillo line names its country instead of staying empty.
    if (Arrl160IsMobile(contact.CallSign())) return contact.Exchange1();
    if (IsARRL(contact)) return contact.Sect();
    return contact.Exchange1().isEmpty() ? contact.CountryPrefix() : contact.Exchange1();
}

void CArrl160::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsARRL(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void CArrl160::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(IsARRL(contact) ? contact.Sect() : contact.Exchange1());
}

void CArrl160::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (IsARRL(contact))
        contact.SetSect(DBInterface::ValidateInLookup(kArrl160Sections, text));
    else
        contact.SetExchange1(text);
}

void CArrl160::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    if (contact.IsUSVE()) PrefillFromCallHistory(contact, exchangeField, Arrl160HistorySection);
    if (exchangeField->text().isEmpty() && contact.IsVE())
        FillIfEmpty(exchangeField, DBInterface::ValidateInLookup(QStringLiteral("ARRL8VE"), contact.WPXPrefix()));
}

QString CArrl160::QsoErrorString(Contact& contact) {
    const bool area = IsARRL(contact);
    const bool mobile = Arrl160IsMobile(contact.CallSign());
    if (IsMeARRL()) {
        if (mobile)
            return Arrl160IsRegion(contact.Exchange1()) ? QString() : QStringLiteral("Only R1, R2 or R3 are allowed");
        if (!area) return contact.Exchange1().isEmpty() ? QString() : QStringLiteral("Please clear exchange field");
        const QString key = Api().ValidateViaLookup(kArrl160Sections, contact.Exchange1());
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section!!");
        contact.SetSect(key);
        return QString();
    }
    if (!area) return QStringLiteral("Only K, VE stations can be logged!");
    if (contact.Sect().isEmpty()) return QStringLiteral("Missing/Invalid Section!!");
    contact.SetSect(Api().ValidateViaLookup(kArrl160Sections, contact.Sect()));
    return QString();
}

QString CArrl160::MultSqlString(ContactFields& contact) {
    if (IsSpot(contact)) {
        if (!IsMeARRL()) return kExit;
        if (contact.CountryPrefix() == kUSA) return Equals(QStringLiteral("Exchange1"), contact.Exchange1());
        return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    }
    const bool mobile = Arrl160IsMobile(contact.CallSign());
    if (!IsWorkable(contact)) return kExit;
    if (IsARRL(contact)) {
        if (mobile || contact.Sect().isEmpty()) return kExit;
        return Equals(QStringLiteral("Sect"), contact.Sect());
    }
    if (mobile || !IsMeARRL()) return kExit;
    return LandCountryEquals(contact);
}

void CArrl160::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 400, CountryPrefix 500, Points 500"));
}

void CArrl160::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 700"));
}
