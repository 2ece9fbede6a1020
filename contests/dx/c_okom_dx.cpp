/*
 * Runs a contest with two sides, stations with the prefix OK or OM and everyone else. IsMeOKOM
 * tells the operator's side and IsOKOM the worked station's, and the exchange, points, multipliers
 * and columns are chosen by these two answers. A received district belongs in Sect and a serial
 * number in Exchange1. QsoErrorString checks the exchange and stores a district as the lookup
 * gives it.
 */
#include "contests/dx/c_okom_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/lookup_table.h"
#include "station/station.h"

using namespace DxRules;

namespace {

bool OkomPrefix(const QString& prefix) { return prefix == QLatin1String("OK") || prefix == QLatin1String("OM"); }

QString OkomContinent(const ContactFields& station) {
    // The country object is preferred for the continent; the station's own field is used only when
    // no country is attached.
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : station.Continent();
}

}  // namespace

void COKOMDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"OKOMDX", "OK-OM DX", "OK-OM-DX", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"}});
}

bool COKOMDX::IsOKOM(const ContactFields& contact) { return OkomPrefix(contact.CountryPrefix()); }

bool COKOMDX::IsMeOKOM() {
    // With no station set, or no country known for it, the operator is treated as outside OK and
    // OM.
    const auto own = gStation ? gStation->MyCountry() : nullptr;
    return own && OkomPrefix(own->CountryPrefix());
}

QString COKOMDX::DefaultContestExchange(ContestInstance&) {
    return IsMeOKOM() ? QStringLiteral("Enter Section") : QStringLiteral("001");
}

QString COKOMDX::SentExch(Contact& contact) { return IsMeOKOM() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString COKOMDX::RcvdExch(Contact& contact) {
    return IsOKOM(contact) ? contact.Sect() : ZerosText(contact.Exchange1(), 3);
}

void COKOMDX::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsOKOM(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void COKOMDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(IsOKOM(contact) ? contact.Sect() : contact.Exchange1());
}

QString COKOMDX::FrameText(Contact&) {
    return IsMeOKOM() ? QStringLiteral("Snt     Rcv     Nr") : QStringLiteral("Snt   SntNR   Rcv     Exch");
}

// The two answers must differ, so a contact is workable when exactly one side is OK or OM.
bool COKOMDX::IsWorkable(ContactFields& contact) { return IsMeOKOM() != IsOKOM(contact); }

// A valid contact is worth 1 or 3 points by the continent of the side outside OK and OM: the
// worked station's for an OK or OM operator, the operator's own otherwise. An OK operator gets 1
// for a European station and 3 for a Japanese one.
int COKOMDX::ComputePoints(Contact& contact) {
    if (IsMeOKOM()) {
        if (IsOKOM(contact)) return 0;
        return OkomContinent(contact) == QLatin1String("EU") ? 1 : 3;
    }
    if (!IsOKOM(contact)) return 0;
    return Api().MyContinent() == QLatin1String("EU") ? 1 : 3;
}

QString COKOMDX::MultSqlString(ContactFields& contact) {
    // A pair that may not work each other counts nothing.
    if (!IsWorkable(contact)) return QString();
    // The multiplier follows the operator's side: prefixes for OK and OM, districts for the
    // others.
    if (IsMeOKOM()) return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void COKOMDX::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (IsOKOM(contact))
        contact.SetSect(DBInterface::ValidateInLookup(QStringLiteral("OKOMDX"), text));
    else
        contact.SetExchange1(text);
}

void COKOMDX::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only an empty box is filled, so the recalled exchange cannot overwrite what was typed.
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    // A district is offered again, a serial number is not.
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!IsNumber(logged)) exchangeField->setText(logged);
}

QString COKOMDX::QsoErrorString(Contact& contact) {
    if (IsMeOKOM()) {
        // A contact between two OK or OM stations is not refused here; ComputePoints gives it 0.
        if (!IsOKOM(contact) && !IsNumber(contact.Exchange1())) return QStringLiteral("Only numbers allowed");
        return QString();
    }
    if (!IsOKOM(contact)) return QStringLiteral("Only OM, OK stations can be logged!");
    const QString district = Api().ValidateViaLookup(QStringLiteral("OKOMDX"), contact.Exchange1());
    if (district.isEmpty()) return QStringLiteral("Missing/Invalid Section!!");
    // The lookup's spelling replaces the typed one, so that MultSqlString compares a district in a
    // single form.
    contact.SetSect(district);
    return QString();
}

void COKOMDX::LogInfo(LogItems& items) {
    // The columns differ by side: the sent number is listed only for operators who send one, the
    // WPX prefix only for those who count it.
    if (IsMeOKOM())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 500, WPXPrefix 500, "
                                         "IsMultiplier1 400, Points 500"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 400, RCV 500, Exchange1 600, "
                                         "IsMultiplier1 400, Points 500"));
}

void COKOMDX::EntryWindowInfo(LogItems& items) {
    if (IsMeOKOM())
        AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 700"));
    else
        AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, Exchange1Text 700"));
}
