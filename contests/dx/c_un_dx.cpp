/*
 * Handles contacts between stations that send a district and stations that send a serial number.
 * The worked station's country picks which kind is expected while logging; in a line read from a
 * file the shape of the text picks it. Either way the result lands in Sect or NR, from which
 * RcvdExch rebuilds the exchange. The own station's side governs what is sent, the columns shown
 * and the points table.
 */
#include "contests/dx/c_un_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {

// The country prefixes of the stations that send a district.
const QStringList& UnDxDistrictCountries() {
    static const QStringList countries = {"UN", "UO", "UP", "UQ"};
    return countries;
}

// Names the lookup that checks districts; MultWindowType returns the same name.
const QString kUnDxDistricts = QStringLiteral("KDAC");

}  // namespace

void CUNDXC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"UNDX", "UN DX", "UN DX Contest", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CUNDXC::IsMeUNStation() const { return UnDxDistrictCountries().contains(Api().MyCountryPrefix()); }

bool CUNDXC::IsUNStation(const ContactFields& contact) {
    // The contact's own prefix is only a fallback for a missing country object.
    const ::Country* country = contact.CountryObject();
    return UnDxDistrictCountries().contains(country ? country->CountryPrefix() : contact.CountryPrefix());
}

QString CUNDXC::DefaultContestExchange(ContestInstance&) {
    // A placeholder the operator replaces with the own district.
    return IsMeUNStation() ? QStringLiteral("District") : QStringLiteral("001");
}

QString CUNDXC::FrameText(Contact&) {
    return IsMeUNStation() ? QStringLiteral(" Snt         Rcv      Exch ")
                           : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

QString CUNDXC::SentExch(Contact& contact) {
    return IsMeUNStation() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CUNDXC::RcvdExch(Contact& contact) { return IsUNStation(contact) ? contact.Sect() : Zeros(contact.NR(), 3); }

// Takes up to six characters from offset 48, counted from 0. A line under 49 characters has
// nothing there and gives an empty string. Blanks are kept, unlike in SetRcvdExch.
QString CUNDXC::SetSentExch(const QString& text) { return text.size() < 49 ? QString() : text.mid(48, 6); }

void CUNDXC::SetRcvdExch(const QString& text, Contact& contact) {
    // The call lies at offsets 55 to 67, the exchange at 73 to 78. On a shorter line mid() returns
    // what is there or an empty string.
    contact.SetCallSign(VB::Trim(text.mid(55, 13)));
    contact.SetExchange1(VB::Trim(text.mid(73, 6)));
    // The received exchange decides by its shape: a district from a district station, a
    // serial number from any other, whichever side the own station is on.
    if (IsNumber(contact.Exchange1()))
        contact.SetNR(WholeVal(contact.Exchange1()));
    else
        contact.SetSect(contact.Exchange1());
}

void CUNDXC::Exchange1Changed(Contact& contact, QLineEdit*) {
    // The entry window has stored the trimmed box text in Exchange1.
    const QString text = contact.Exchange1();
    // The country decides here, so the call must be resolved before the exchange is typed; only
    // the field of that kind is written.
    if (IsUNStation(contact))
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

void CUNDXC::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only a district can be foretold; a serial number changes with every contact.
    if (!IsUNStation(contact) || contact.CallSign().isEmpty()) return;
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    // An exchange already in the log ends the search, for portable stations too.
    if (!earlier.isEmpty()) {
        FillIfEmpty(exchangeField, earlier);
        return;
    }
    // A portable station may be away from its usual district.
    if (!IsPortable1(contact)) PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
}

QString CUNDXC::QsoErrorString(Contact& contact) {
    if (IsUNStation(contact)) {
        const QString key = contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kUnDxDistricts, contact.Sect());
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section!");
        // Keeps the table's key in place of the typed form, so one district is not counted under
        // two spellings.
        contact.SetSect(key);
        return QString();
    }
    if (contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid NR");
    return QString();
}

int CUNDXC::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const bool un = IsUNStation(contact);
    // An entrant with a district gets 2 for another such station, 3 on the own continent and 5
    // elsewhere.
    if (IsMeUNStation()) {
        if (un) return 2;
        return ContinentOf(contact) == api.MyContinent() ? 3 : 5;
    }
    // For the other entrants the continent is tested before the country. A DL station gets 10 for
    // UN, 5 for JA, 2 for DL and 3 for F.
    if (un) return 10;
    if (!api.IsSameContinent(contact)) return 5;
    return RulesKit::LandCountryPrefix(contact) == api.MyCountryPrefix() ? 2 : 3;
}

QString CUNDXC::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + BandClause(contact.Freq());
}

QString CUNDXC::MultSqlString2(ContactFields& contact) {
    if (!IsUNStation(contact)) return kExit;
    // A contact read from a file carries its district only as typed.
    const QString exchange = contact.Exchange1();
    // Building the condition can therefore change the contact: an empty Sect is filled from the
    // exchange. A numeric exchange is left out, since it is no district.
    if (contact.Sect().isEmpty() && !exchange.isEmpty() && !IsNumber(exchange)) contact.SetSect(exchange);
    return Equals(QStringLiteral("Sect"), contact.Sect()) + BandClause(contact.Freq());
}

void CUNDXC::LogInfo(LogItems& items) {
    // The sent serial is shown only to entrants who send one.
    if (IsMeUNStation())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600,"
                                         "IsMultiplier2 500, IsMultiplier1 500, Points 600"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, Exchange1 600,"
                                         "IsMultiplier2 500, IsMultiplier1 500, Points 600"));
}

void CUNDXC::EntryWindowInfo(LogItems& items) {
    if (IsMeUNStation())
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900"));
    else
        AddColumns(items, QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 900"));
}
