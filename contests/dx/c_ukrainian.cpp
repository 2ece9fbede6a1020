/*
 * Applies one set of rules to several editions, choosing by the contest's name and by whether the
 * own and the worked station are Ukrainian. A received exchange ends up either as a serial in NR
 * or as an oblast in Sect, and the multiplier condition, the entry box and the error check build
 * on that split. For an empty exchange box, the oblast is sought in the log, then in the call
 * history, and last in the call itself. Scoring takes separate paths for the DX edition and the
 * others.
 */
#include "contests/dx/c_ukrainian.h"

#include <QHash>
#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/call_checks.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {

const QString kUkrainianCountry = QStringLiteral("UR");
const QString kUkrainianOblasts = QStringLiteral("UKRAINIAN");

}  // namespace

void CUkrainian::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"UKRAINDX", "UKRAINIAN DX", "UKRAINIAN-DX", "BOTH", 3, "CountryPrefix", "SECT", "N/A", 1, 1,
                           "2.0"},
                          {"UKRAINDIGI", "UKRAINIAN DIGI", "UKRAINIAN-DIGI", "BOTH", 3, "CountryPrefix", "SECT", "N/A",
                           1, 1, "2.0"},
                          {"UKRAINRTTY", "UKRAINIAN DIGI", "UKRAINIAN-DIGI", "BOTH", 3, "CountryPrefix", "SECT", "N/A",
                           1, 1, "2.0"},
                      });
}

bool CUkrainian::IsMeUkrainian() const { return Api().MyCountryPrefix() == kUkrainianCountry; }

bool CUkrainian::ISUKRAINIAN(const ContactFields& contact) {
    // The country object wins over the prefix stored in the contact, which serves only when there
    // is no object.
    const ::Country* country = contact.CountryObject();
    return (country ? country->CountryPrefix() : contact.CountryPrefix()) == kUkrainianCountry;
}

// Works on the call's letters alone and gives an empty string when nothing fits. The fourth
// character normally decides: a call beginning UR5E gives "DN".
QString CUkrainian::OblastFromCall(const QString& call) {
    const QString c = call.trimmed();
    if (!IsPlainHomeCall(c)) return QString();
    // UU9 has to be tested before UU, which would otherwise claim it for "KR". Both are settled by
    // prefix, before the length check.
    if (c.startsWith(QLatin1String("UU9"))) return QStringLiteral("SL");
    if (c.startsWith(QLatin1String("UU"))) return QStringLiteral("KR");
    // Guards the read of the fourth character below.
    if (c.size() < 4) return QString();
    const QChar fourth = c.at(3);
    // The letter U is shared by two codes, and the second character separates them: UR5U gives
    // "KO", UT5U gives "KV".
    if (fourth == QLatin1Char('U')) {
        const QChar second = c.at(1);
        return second == QLatin1Char('S') || second == QLatin1Char('R') ? QStringLiteral("KO") : QStringLiteral("KV");
    }
    static const QHash<QChar, QString> byLetter = {
        {'A', "SU"}, {'B', "TE"}, {'C', "CH"}, {'D', "ZA"}, {'E', "DN"}, {'F', "OD"}, {'G', "HE"},
        {'H', "PO"}, {'I', "DO"}, {'J', "SL"}, {'K', "RI"}, {'L', "HA"}, {'M', "LU"}, {'N', "VI"},
        {'P', "VO"}, {'Q', "ZP"}, {'R', "CR"}, {'S', "IF"}, {'T', "HM"}, {'V', "KI"}, {'W', "LV"},
        {'X', "ZH"}, {'Y', "CN"}, {'Z', "NI"},
    };
    // A character without an entry, such as O or a digit, yields an empty string, which callers
    // take as "unknown".
    return byLetter.value(fourth);
}

QString CUkrainian::DefaultContestExchange(ContestInstance&) {
    // A placeholder the operator replaces with the own oblast.
    return IsMeUkrainian() ? QStringLiteral("Your Oblast") : QStringLiteral("001");
}

QString CUkrainian::FrameText(Contact&) {
    return IsMeUkrainian() ? QStringLiteral("Snt     Rcv     Exch") : QStringLiteral("Snt    SntNR   Rcv   Exch");
}

// The argument is ignored, so both multipliers follow the same rule within an edition.
int CUkrainian::IsMultPer(int) { return IsDigi() ? 3 : 1; }

QString CUkrainian::SentExch(Contact& contact) {
    return IsMeUkrainian() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CUkrainian::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

// Sorts by the shape of the exchange, not by the worked station's country. Setting one of NR and
// Sect resets the other, so a corrected entry leaves no trace of the first one.
void CUkrainian::Exchange1Changed(Contact& contact, QLineEdit*) {
    const QString exchange = contact.Exchange1();
    if (IsNumber(exchange)) {
        contact.SetNR(WholeVal(exchange));
        contact.SetSect(QString());
        return;
    }
    const QString key = exchange.isEmpty() ? QString() : Api().ValidateViaLookup(kUkrainianOblasts, exchange);
    // An unknown oblast leaves NR, Sect and Exchange1 as they were; QsoErrorString looks the text
    // up again and reports it.
    if (key.isEmpty()) return;
    contact.SetSect(key);
    contact.SetExchange1(key);
    // UpdateContactInfoFromContact shows Sect only while NR is 0.
    contact.SetNR(0);
}

void CUkrainian::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

void CUkrainian::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*,
                              QLineEdit*) {
    // The order ranks the sources: what the station sent before, then the call history, then the
    // guess from its call, which is made for Ukrainian stations only.
    PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Exchange1"));
    PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
    if (ISUKRAINIAN(contact)) FillIfEmpty(exchangeField, OblastFromCall(contact.CallSign()));
}

QString CUkrainian::QsoErrorString(Contact& contact) {
    const bool ukrainian = ISUKRAINIAN(contact);
    const QString exchange = contact.Exchange1();
    // The lookup is made only for a Ukrainian station with some text; in the other cases the key
    // stays empty.
    const QString key = ukrainian && !exchange.isEmpty() ? Api().ValidateViaLookup(kUkrainianOblasts, exchange) : QString();
    // A station at sea or in the air is in no oblast, whatever its home call: it sends a number.
    const QString noNumber = TovoLoggerCommon::IsMobileOffLand(contact.CallSign())
                                 ? QStringLiteral("Missing/Invalid Number!! A station at sea sends a serial number, not an oblast")
                                 : QStringLiteral("Missing/Invalid Number!!");
    if (IsMeUkrainian()) {
        if (ukrainian) return key.isEmpty() ? QStringLiteral("Missing/Invalid Oblasts!!") : QString();
        return IsNumber(exchange) ? QString() : noNumber;
    }
    if (ukrainian) {
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Oblast");
        // Stores the table's key rather than the typed text, so that the oblast condition compares
        // one spelling.
        contact.SetSect(key);
    } else if (!IsNumber(exchange)) {
        return noNumber;
    }
    static const QStringList digitalModes = {"RTTY", "PSK31", "PSK63", "PSK125"};
    if (IsDigi() && !digitalModes.contains(contact.Mode())) return QStringLiteral("Wrong Mode!! Only RTTY/PSK");
    return QString();
}

int CUkrainian::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const bool meUkrainian = IsMeUkrainian();
    const bool ukrainian = ISUKRAINIAN(contact);
    if (IsDxEdition()) {
        // Each return narrows what is left: the continent test below is reached only for stations
        // outside Ukraine that are not in an overseas entrant's own country.
        if (meUkrainian && ukrainian) return 1;
        if (!meUkrainian && ukrainian) return 10;
        if (!meUkrainian && api.IsSameCountry(contact)) return 1;
        return api.IsSameContinent(contact) ? 2 : 3;
    }
    // The condition groups as (Ukrainian or same continent): 1 point, otherwise 3.
    if (meUkrainian) return ukrainian || api.IsSameContinent(contact) ? 1 : 3;
    int points = 3;
    if (ukrainian)
        points = api.MyContinent() == QLatin1String("EU") ? 5 : 10;
    else if (api.IsSameCountry(contact) || api.IsSameContinent(contact))
        points = 1;
    // Replaces whatever was set above, and must come before the doubling: a station at sea on 3580
    // gets 5 * 2 = 10. A Ukrainian station worked there from outside Europe gets 10 * 2 = 20.
    if (IsMaritimeMobile(contact.CallSign())) points = 5;
    // 80 m counts double.
    if (contact.Freq() > 3500 && contact.Freq() < 4000) points *= 2;
    return points;
}

QString CUkrainian::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CUkrainian::MultSqlString2(ContactFields& contact) {
    // Entrants in Ukraine get an empty condition, as oblasts are no multiplier for them. For the
    // others, a station outside Ukraine ends in kExit, so its Sect is not tested.
    if (IsMeUkrainian()) return QString();
    return ISUKRAINIAN(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

void CUkrainian::LogInfo(LogItems& items) {
    // The Ukrainian side has neither a sent serial nor an oblast multiplier, so those columns are
    // left out.
    if (IsMeUkrainian())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 500,"
                                         "CountryPrefix 500, IsMultiplier1 400, Points 500"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 400, RCV 500,"
                                         "Exchange1 500, CountryPrefix 500, IsMultiplier1 400, Sect 500,"
                                         "IsMultiplier2 400, Points 500"));
}

void CUkrainian::EntryWindowInfo(LogItems& items) {
    if (IsMeUkrainian())
        AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600"));
    else
        AddColumns(items, QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 615"));
}
