/*
 * Handles a contest where a name and a location are exchanged and each contact can bring a country
 * and a call area. The typed location is kept in Sect, which the call area condition compares, so
 * a change to how Sect is filled changes the multipliers. The space bar offers a location worked
 * out from the call or found in the log.
 */
#include "contests/dx/c_tara_psk.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"

using namespace DxRules;

void CTaraPSKR::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"TARAPSK", "TARA PSK Rumble", "TARAPSKR", "PSK", 2, "CountryPrefix", "Section", "N/A", 1, 1, "2.0"}});
}

QString CTaraPSKR::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CTaraPSKR::RcvdExch(Contact& contact) { return contact.Exchange1(); }

// Only the name is required; a contact with no location is accepted.
QString CTaraPSKR::QsoErrorString(Contact& contact) {
    return contact.name().trimmed().isEmpty() ? QStringLiteral("Missing/Invalid Name") : QString();
}

void CTaraPSKR::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) { contact.SetSect(BoxText(exchangeField)); }

QString CTaraPSKR::LocationFromCall(ContactFields& contact) {
    if (!IsBARTG(contact)) return contact.CountryPrefix();
    // The call area of a station away from home is the one it sends.
    if (!IsPlainHomeCall(contact.CallSign())) return QString();
    // The last character of the WPX prefix is taken as the area: country prefix K with W6 gives
    // K6. VO and VY prefixes stay whole, since with country prefix VE a VY2 would turn into VE2.
    const QString wpx = contact.WPXPrefix();
    if (wpx.startsWith(QLatin1String("VO")) || wpx.startsWith(QLatin1String("VY"))) return wpx;
    return contact.CountryPrefix() + wpx.right(1);
}

void CTaraPSKR::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*,
                             QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    // A dupe repeats what was logged before. A call away from home does so too, as its area cannot
    // be told from the call.
    if (isDupe || !IsPlainHomeCall(contact.CallSign()))
        exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    else
        exchangeField->setText(LocationFromCall(contact));
}

QString CTaraPSKR::MultSqlString(ContactFields& contact) {
    return QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CTaraPSKR::MultSqlString2(ContactFields& contact) {
    const bool areas = IsBARTG(contact);
    // An empty Sect is filled in the contact itself, before the condition below reads it. Stations
    // of countries without call areas get no second multiplier, as their country already counts as
    // the first.
    if (contact.Sect().isEmpty()) contact.SetSect(areas ? CallAreaFromLookup(contact, QStringLiteral("BARTG")) : QString());
    return areas ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

void CTaraPSKR::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Name 900, "
                                     "CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500, Points 500"));
}

void CTaraPSKR::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, NameText 900, Exchange1Text 600"));
}
