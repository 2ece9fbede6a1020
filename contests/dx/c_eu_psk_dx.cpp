/*
 * Runs a PSK63 contest in which the exchange is either a serial number or an area code.
 * Exchange1Changed sorts the typed text: a number goes to NR with Sect empty, and other text is
 * looked up and stored in Sect and Exchange1 with NR at 0. Sect then feeds the area multiplier.
 * IsSpecialCase ties checks and scoring together by picking out the Asian stations that are
 * treated as European, for the contact and for the entrant alike.
 */
#include "contests/dx/c_eu_psk_dx.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
// The same list name that MultWindowType returns, so a change has to be made in both places.
const QString kEuPskAreaCodes = QStringLiteral("EUAREACDS");
const QString kEuPskAreaPrompt = QStringLiteral("your EU area code");
}  // namespace

void CEUPSKDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"EUPSKDX", "EU-PSK-DX", "EU-PSK-DX", "PSK", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"}});
}

// Needs three things to agree: the country, the letter after the first digit of the call, and the
// first two letters of the exchange. UN7MAA sending EK01 qualifies, as 7 is the first digit and M
// is in IMO; with a serial number the same station does not.
bool CEUPSKDX::IsSpecialCase(const QString& countryPrefix, const QString& call, const QString& exchange) {
    QString letters;
    QString code;
    if (countryPrefix == QLatin1String("UA9")) {
        letters = QStringLiteral("AFGSWX");
        code = QStringLiteral("ER");
    } else if (countryPrefix == QLatin1String("UN")) {
        letters = QStringLiteral("IMO");
        code = QStringLiteral("EK");
    } else {
        return false;
    }
    int digit = 0;
    while (digit < call.size() && !call.at(digit).isDigit()) ++digit;
    // Covers a call without a digit, an empty call and a call that ends in its first digit, as
    // none has a letter to read at digit + 1.
    if (digit + 1 >= call.size()) return false;
    return letters.contains(call.at(digit + 1).toUpper()) && exchange.left(2).toUpper() == code;
}

bool CEUPSKDX::IsSpecialCase(ContactFields& contact) const {
    return IsSpecialCase(contact.CountryPrefix(), contact.CallSign(), contact.Exchange1());
}

bool CEUPSKDX::IsMeSpecialCase() const {
    ContestPlugInAPI& api = Api();
    // The entrant's own status depends on the sent exchange as well as the call, so changing that
    // exchange can change the points of every contact.
    return IsSpecialCase(api.MyCountryPrefix(), api.MyCall(), api.ContestSentExch());
}

bool CEUPSKDX::IsEuropeanEntrant() const { return Api().MyContinent() == QLatin1String("EU"); }

bool CEUPSKDX::IsQsoNumbersByBand() {
    // Without a station or an open log the answer is false.
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log && log->IsMultiMulti();
}

QString CEUPSKDX::RcvdExch(Contact& contact) { return contact.Exchange1(); }

QString CEUPSKDX::FrameText(Contact&) {
    return IsEuropeanEntrant() ? QStringLiteral("Snt    Rcv     Exchange") : QStringLiteral("Snt    Rcv  SentNr Exchange");
}

void CEUPSKDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsEuropeanEntrant() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                                          : QStringLiteral("SNTText 450, RCVText 450, SntNrText 600, Exchange1Text 700"));
}

void CEUPSKDX::LogInfo(LogItems& items) {
    AddColumns(items, IsEuropeanEntrant()
                          ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, NR 600, "
                                           "CountryPrefix 600, IsMultiplier1 500, Sect 600, IsMultiplier2 500, Points 500")
                          : QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 600, "
                                           "NR 600, CountryPrefix 600, IsMultiplier1 500, Sect 600, IsMultiplier2 500, "
                                           "Points 500"));
}

QString CEUPSKDX::DefaultContestExchange(ContestInstance&) {
    // The prompt asks for a code to be filled in, while 001 is a marker: SentExch replaces an
    // exchange that starts with it by the contact's serial.
    if (IsEuropeanEntrant() || IsMeSpecialCase()) return kEuPskAreaPrompt;
    return QStringLiteral("001");
}

QString CEUPSKDX::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    // A European station sends its area code; a ship or an aircraft off Europe is in none.
    const bool european = ContinentOf(contact) == QLatin1String("EU") && !IsMaritimeMobile(contact.CallSign()) &&
                          !IsAeroMobile(contact.CallSign());
    // The tests do not return early, so a later one overwrites an earlier message and a wrong mode
    // wins over any exchange error.
    QString error;
    if (exchange.isEmpty()) error = QStringLiteral("Missing/Invalid Exchange");
    if (!exchange.isEmpty() && IsNumber(exchange) && european) error = QStringLiteral("Missing Area Code");
    if (!IsNumber(exchange) && !european && !IsSpecialCase(contact))
        error = QStringLiteral("Missing Serial Number");
    if (contact.Mode() != QLatin1String("PSK63")) error = QStringLiteral("Wrong Mode, PSK63 Only");
    return error;
}

void CEUPSKDX::Exchange1Changed(Contact& contact, QLineEdit*) {
    const QString exchange = contact.Exchange1();
    if (IsNumber(exchange)) {
        contact.SetNR(WholeVal(exchange));
        // Clearing Sect matters when a code is replaced by a number: MultSqlString2 would
        // otherwise still count the old area.
        contact.SetSect(QString());
        return;
    }
    const QString key = exchange.isEmpty() ? QString() : Api().ValidateViaLookup(kEuPskAreaCodes, exchange);
    contact.SetSect(key);
    contact.SetExchange1(key);
    contact.SetNR(0);
}

void CEUPSKDX::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Text already typed is never overwritten.
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString earlier = isDupe ? Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")) : QString();
    // A serial changes with each contact, so an earlier one is dropped; an area code is offered
    // again.
    exchangeField->setText(IsNumber(earlier) ? QString() : earlier);
}

QString CEUPSKDX::SentExch(Contact& contact) {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    const QString sent = log ? log->SentExchange() : Api().ContestSentExch();
    return sent.startsWith(QLatin1String("001")) ? Zeros(contact.SentNR(), 3) : sent;
}

int CEUPSKDX::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString continent = ContinentOf(contact);
    // Each path in this block returns, so the rules further down are for other entrants.
    if (IsMeSpecialCase()) {
        if (continent == QLatin1String("AS")) return IsSpecialCase(contact) ? 2 : 3;
        if (continent == QLatin1String("EU")) return 2;
        if (api.IsSameCountry(contact)) return IsSpecialCase(contact) ? 1 : 2;
        // Another continent scores as it does for every other entrant.
        return 3;
    }
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    // Has to precede the country and continent tests: for an ordinary entrant in UN, a
    // special-case UN station is worth 5, not the 1 of the same country.
    if (!IsEuropeanEntrant() && (continent == QLatin1String("EU") || IsSpecialCase(contact))) return 5;
    if (api.IsSameCountry(contact)) return 1;
    if (api.IsSameContinent(contact)) return 2;
    return 3;
}

QString CEUPSKDX::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CEUPSKDX::MultSqlString2(ContactFields& contact) {
    // A contact with a serial number has no area, so it gets kExit instead of a condition on an
    // empty Sect.
    return contact.Sect().isEmpty() ? kExit : Equals(QStringLiteral("Sect"), contact.Sect());
}
