/*
 * Handles a contest whose received exchange has two meanings: a province from a Spanish station, a
 * serial number from any other. IsEA makes that choice for each contact, and the province is kept
 * in Sect, the serial number in Exchange1, though both are typed into the same box. The methods
 * that store, show or check the exchange all have to choose the same field. IsMeEA separately
 * decides what the own station sends and which columns it sees.
 */
#include "contests/dx/c_king_ea.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kKingEaProvinces = QStringLiteral("CNCW");

// Four country prefixes count as Spain, so a station in EA8 sends a province and isn't a country
// multiplier.
bool KingEaIsSpain(const QString& countryPrefix) {
    static const QStringList spain = {"EA", "EA6", "EA8", "EA9"};
    return spain.contains(countryPrefix);
}
}  // namespace

void CKINGEA::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"KINGEACW", "KING OF SPAIN CW", "KING-OF-SPAIN-CW", "CW", 2, "Sect", "CountryPrefix", "N/A", 1, 1, "2.0"},
                          {"KINGEASSB", "KING OF SPAIN SSB", "KING-OF-SPAIN-SSB", "SSB", 2, "Sect", "CountryPrefix", "N/A", 1, 1,
                           "2.0"},
                      });
}

bool CKINGEA::IsMeEA() { return KingEaIsSpain(Api().MyCountryPrefix()); }

// Only the prefix stored in the contact is looked at, so it has to be set before any method that
// branches on this.
bool CKINGEA::IsEA(const ContactFields& contact) { return KingEaIsSpain(contact.CountryPrefix()); }

bool CKINGEA::IsQsoNumbersByBand() {
    // Without a station or an open contest instance the answer is false, which also keeps the next
    // line from following a null pointer.
    if (!gStation || !gStation->CurrentContestInstance()) return false;
    return gStation->CurrentContestInstance()->IsMultiMultiOrMultiTwo();
}

QString CKINGEA::DefaultContestExchange(ContestInstance&) {
    return IsMeEA() ? QStringLiteral("Province") : QStringLiteral("001");
}

QString CKINGEA::FrameText(Contact&) {
    return IsMeEA() ? QStringLiteral("Snt    Rcv    Exch") : QStringLiteral("Snt   SntNr    Rcv    Exch");
}

// A Spanish station sends one fixed text, any other the contact's own number in three digits, such
// as 007.
QString CKINGEA::SentExch(Contact& contact) { return IsMeEA() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString CKINGEA::RcvdExch(Contact& contact) { return IsEA(contact) ? contact.Sect() : contact.Exchange1(); }

void CKINGEA::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsEA(contact)) contact.SetSect(text);
    else contact.SetExchange1(text);
}

// Puts the stored exchange back into the box, from the same field that Exchange1Changed fills.
void CKINGEA::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(IsEA(contact) ? contact.Sect() : contact.Exchange1());
}

// A contact outside Spain gives 1 to everybody. A Spanish station gives 2 to another Spanish one
// and 3 to the rest.
int CKINGEA::ComputePoints(Contact& contact) {
    if (!IsEA(contact)) return 1;
    return IsMeEA() ? 2 : 3;
}

QString CKINGEA::MultSqlString(ContactFields& contact) {
    // No province yet means no condition; this is tested before the country.
    if (contact.Sect().isEmpty()) return QString();
    return IsEA(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CKINGEA::MultSqlString2(ContactFields& contact) {
    // Spots leave before the country is looked at, so no country condition is ever built for them.
    if (IsSpot(contact)) return QString();
    // Spain counts through its provinces in MultSqlString and is kept out of the countries here.
    if (IsEA(contact)) return kExit;
    return QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

void CKINGEA::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = exchangeField ? BoxText(exchangeField) : contact.Exchange1();
    // Sect gets the lookup's answer and not the typed text; an emptied box clears Sect without a
    // lookup.
    if (IsEA(contact)) contact.SetSect(text.isEmpty() ? QString() : DBInterface::ValidateInLookup(kKingEaProvinces, text));
    else contact.SetExchange1(text);
}

void CKINGEA::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A province stays the same from one contact to the next and can be taken from the log. A
    // serial number changes each time, so other stations get no prefill.
    if (!IsEA(contact) || contact.CallSign().isEmpty()) return;
    FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

QString CKINGEA::QsoErrorString(Contact& contact) {
    if (IsEA(contact)) {
        const QString key = contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kKingEaProvinces, contact.Sect());
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section!");
        // Storing the key gives each province one spelling, which MultSqlString needs because it
        // compares Sect as text.
        contact.SetSect(key);
        return QString();
    }
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Serial number needed");
    // A serial number only has to be numeric; no range is checked.
    return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Only numbers allowed");
}

void CKINGEA::EntryWindowInfo(LogItems& items) {
    // The sent number has a box only for stations that send one, matching the SntNr heading in
    // FrameText.
    AddColumns(items, IsMeEA() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                               : QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 700"));
}

// The offset is a fraction of a day: 0.5 is 12 hours after the weekend's start.
QDateTime CKINGEA::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

// Both forms show the two multiplier flags; SentNR is added only outside Spain.
void CKINGEA::LogInfo(LogItems& items) {
    AddColumns(items, IsMeEA() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, "
                                                "Exchange1 600, IsMultiplier1 400, CountryPrefix 500, IsMultiplier2 400, "
                                                "Points 500")
                               : QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, "
                                                "RCV 500, Exchange1 600, IsMultiplier1 400, CountryPrefix 500, "
                                                "IsMultiplier2 400, Points 500"));
}
