/*
 * Sorts the received exchange into a serial number or a state or province, and judges it by the
 * country of the station worked. Exchange1Changed leaves either NR or Sect set, and QsoErrorString
 * and MultSqlString rely on that split. What is sent, and with it the window and log layout,
 * depends instead on whether the operator's own station is in the USA or Canada.
 */
#include "contests/dx/c_tara_rtty.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
bool TaraRttyIsUSVE(const ContactFields& station) {
    return station.CountryPrefix() == kUSA || station.CountryPrefix() == kCanada;
}
}  // namespace

void CTaraRtty::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"TARARTTY", "TARA RTTY Melee", "TARARTTY", "RTTY", 2, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

QString CTaraRtty::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CTaraRtty::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

QString CTaraRtty::FrameText(Contact&) {
    return Api().IsUSVE() ? QStringLiteral("Snt    Rcv    Exch") : QStringLiteral("Snt    Rcv     SntNr    Exch");
}

QString CTaraRtty::SentExch(Contact& contact) {
    return Api().IsUSVE() ? Api().ContestSentExch() : QString::number(contact.SentNR());
}

void CTaraRtty::EntryWindowInfo(LogItems& items) {
    AddColumns(items, Api().IsUSVE() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600")
                                     : QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, Exchange1Text 600"));
}

void CTaraRtty::LogInfo(LogItems& items) {
    AddColumns(items, Api().IsUSVE() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, "
                                                      "Exchange1 600, IsMultiplier1 400")
                                     : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, "
                                                      "SentNR 600, Exchange1 600, IsMultiplier1 400"));
}

// A number clears Sect and a text sets NR to 0, so the two forms never stand together. A text
// found in neither table empties Exchange1 as well, which QsoErrorString then reports as a missing
// exchange.
void CTaraRtty::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = VB::Trim(BoxText(exchangeField));
    if (IsNumber(text)) {
        contact.SetNR(WholeVal(text));
        contact.SetSect(QString());
        return;
    }
    // A state first, then a province.
    QString key = text.isEmpty() ? QString() : DBInterface::ValidateInLookup(QStringLiteral("State"), text);
    if (key.isEmpty() && !text.isEmpty()) key = DBInterface::ValidateInLookup(QStringLiteral("Province"), text);
    contact.SetSect(key);
    contact.SetExchange1(key);
    contact.SetNR(0);
}

QString CTaraRtty::QsoErrorString(Contact& contact) {
    const bool usve = TaraRttyIsUSVE(contact);
    // A maritime mobile station with a USA or Canada prefix passes with whatever it sent, so this
    // must precede the checks on the exchange.
    if (usve && IsMaritimeMobile(contact.CallSign())) return QString();
    // A station of the USA or Canada with a number is refused here, and one of another country
    // with a state on the next line.
    if ((usve && contact.NR() != 0) || contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid Exch");
    if (!usve && !contact.Sect().isEmpty()) return QStringLiteral("Missing/Invalid Exch");
    if (contact.Sect().isEmpty() && !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid Section");
    return QString();
}

QString CTaraRtty::MultSqlString(ContactFields& contact) {
    // The USA and Canada count by state or province and not as countries; without one the
    // condition is empty.
    if (TaraRttyIsUSVE(contact))
        return contact.Sect().isEmpty() ? QString() : RegionEquals(QStringLiteral("Sect"), contact.Sect(), contact);
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

// The text is taken as it stands, without the table lookup of Exchange1Changed, and goes to Sect
// or NR by the station's country and not by its form.
void CTaraRtty::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetExchange1(text);
    if (contact.IsUSVE())
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}
