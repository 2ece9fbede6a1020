/*
 * Keeps two sorts of record in one log, ordinary contacts and QTC reports, told apart by
 * Exchange1; points, checks, screen layout and Cabrillo lines branch on it. The multiplier key
 * lives in the contact's Sect: ComputePoints and MultSqlString both have it written first, and the
 * condition then compares it with the rows already logged. Who may work whom depends on RTTY or
 * not and on the own continent, which IsWorkable settles for both the multiplier query and the
 * error check. QsoErrorString turns an empty Exchange1 into "QSO", so it should run before code
 * that reads the kind.
 */
#include "contests/dx/c_wae.h"

#include "contest/contest_plugin_api.h"
#include "contests/dx/darc_contests.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {

const QString kWaeQso = QStringLiteral("QSO");
const QString kWaeReceivedQtc = QStringLiteral("RQTC");
const QString kWaeSentQtc = QStringLiteral("SQTC");
const QString kWaeEurope = QStringLiteral("EU");

// The countries whose call areas count in their place.
const QStringList& WaeCallAreaCountries() {
    static const QStringList prefixes = {"K", "VE", "VK", "ZL", "ZS", "JA", "PY"};
    return prefixes;
}

// The country object decides when there is one; the contact's own continent field is only the
// fallback.
QString WaeContinent(const ContactFields& station) {
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : station.Continent();
}

// The call area: the country prefix and the area digit its WPX prefix ends in.
QString WaeCallArea(const ContactFields& station) {
    // Country "K" with WPX prefix "W6" gives "K6", and so does "N6": only the last character of
    // the WPX prefix is used. Without a WPX prefix the bare country is the key.
    const QString country = station.CountryPrefix();
    // A prefix that already ends in a digit names its area; appending another digit would spoil
    // it.
    if (!country.isEmpty() && country.back().isDigit()) return country;
    const QString wpx = station.WPXPrefix();
    return wpx.isEmpty() ? country : country + wpx.back();
}

}  // namespace

void CWAE::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"WAECW", "WAECW", "DARC-WAEDC-CW", "CW", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"},
                          {"WAESSB", "WAESSB", "DARC-WAEDC-SSB", "SSB", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"},
                          {"WAERTTY", "WAERTTY", "DARC-WAEDC-RTTY", "RTTY", 3, "CountryPrefix", "N/A", "N/A", 1, 1,
                           "2.0"},
                      });
}

bool CWAE::IsMeEuropean() const { return Api().MyContinent() == kWaeEurope; }

QString CWAE::MultWindowType() const {
    if (IsRttyContest() || IsMeEuropean()) return QStringLiteral("WAE");
    return QStringLiteral("Other");
}

bool CWAE::IsShowMyCountryStations() { return IsRttyContest() || IsMeEuropean(); }

QString CWAE::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CWAE::RcvdExch(Contact& contact) { return QString::number(contact.NR()); }

// In CW and SSB exactly one end must be in Europe. A station whose continent is unknown counts as
// non-European here, so a European may work it and others may not.
bool CWAE::IsWorkable(ContactFields& contact) {
    if (IsRttyContest()) return true;
    const bool european = WaeContinent(contact) == kWaeEurope;
    return IsMeEuropean() ? !european : european;
}

int CWAE::ComputePoints(Contact& contact) {
    // The key goes into the row with the points: the multiplier checks of later contacts
    // compare with it, and the checks while typing need not have run on this very record.
    StoreMultiplierKey(contact);
    // A QTC record earns its point on whatever band it was passed; the band test below is for
    // ordinary contacts alone.
    if (contact.Exchange1() != kWaeQso) return 1;
    const double band = contact.Band();
    // Bands are in MHz. An ordinary contact on another band, such as 1.8, stays in the log with 0
    // points.
    return band == 3.5 || band == 7 || band == 14 || band == 21 || band == 28 ? 1 : 0;
}

QString CWAE::MultSqlString(ContactFields& contact) {
    // The key must be in Sect before the condition is built from it. It is stored even when the
    // station turns out not to be workable.
    StoreMultiplierKey(contact);
    if (!IsWorkable(contact)) return kExit;
    // QTC rows carry a key in Sect too, since ComputePoints stores it for every record; without
    // the "QSO" test they would make a country look worked already.
    return Equals(QStringLiteral("Sect"), contact.Sect()) + QStringLiteral(" and Exchange1 = 'QSO'");
}

void CWAE::StoreMultiplierKey(ContactFields& contact) {
    const QString country = contact.CountryPrefix();
    if (!IsRttyContest() && !IsMeEuropean()) {
        // Clearing Sect for stations outside Europe also removes a key left from an earlier call
        // of this method.
        contact.SetSect(WaeContinent(contact) == kWaeEurope ? country : QString());
    } else if (WaeCallAreaCountries().contains(country)) {
        contact.SetSect(WaeCallArea(contact));
    } else if (country == QLatin1String("UA8") || country == QLatin1String("UA9") || country == QLatin1String("UA0")) {
        const QString wpx = contact.WPXPrefix();
        // The three prefixes share the stem "UA", and the digit comes from the call, not from the
        // country: "UA9" with WPX prefix "RA0" gives "UA0". With no WPX prefix the key is just
        // "UA".
        contact.SetSect(QStringLiteral("UA") + (wpx.isEmpty() ? QString() : QString(wpx.back())));
    } else {
        contact.SetSect(country);
    }
}

// The framework has weighted m1 by band already.
ScoreValue CWAE::ComputeScore(int points, int mult1, int, int) { return ScoreValue(points) * ScoreValue(mult1); }

// Two full days after the start, so the end follows any change to StartOfContest.
QDateTime CWAE::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(2); }

QString CWAE::QsoErrorString(Contact& contact) {
    // Written back to the contact, not just assumed here, because the points and the Cabrillo line
    // read the kind again.
    if (contact.Exchange1().isEmpty()) contact.SetExchange1(kWaeQso);
    const QString kind = contact.Exchange1();
    QString error;
    if (kind == kWaeQso) {
        // Only a negative number is refused; 0 passes.
        if (contact.NR() < 0) error = QStringLiteral("No/Invalid serial number.");
    } else if (kind == kWaeReceivedQtc) {
        // Every failing check replaces the message of an earlier one: the last decides.
        if (WaeContinent(contact) == Api().MyContinent()) error = QStringLiteral("Cant Send QTC to Same Continent");
        const QString call = contact.RCV();
        if (call.size() <= 2) error = QStringLiteral("Missing/invalid QTC callsign");
        // In an ordinary contact RCV holds the report. A "599" left there is long enough to pass
        // the length check, so it is caught by its start.
        if (call.startsWith(QLatin1String("59"))) error = QStringLiteral("Missing/invalid QTC callsign");
        const QString time = contact.SNT();
        if (time.size() != 4) error = QStringLiteral("Missing/invalid QTC QSO time.");
        // "0000" is midnight and valid although its value is 0; other four-character text with the
        // value 0 is no time.
        if (time != QLatin1String("0000") && WholeVal(time) == 0) error = QStringLiteral("Missing/invalid QTC QSO time.");
        const QString series = contact.MiscText();
        // The series needs three characters and a slash: "3/10" passes, while "12" fails both
        // tests and ends with the second message.
        if (series.size() < 3) error = QStringLiteral("Invalid series");
        if (!series.contains(QLatin1Char('/'))) error = QStringLiteral("Invalid series.");
    } else if (kind == kWaeSentQtc) {
        // A sent QTC reports a contact already logged: never tested for workability.
        return IsNumber(contact.RCV()) ? QStringLiteral("Invalid sent QTC callsign.") : QString();
    } else {
        // An unknown kind is accepted without any check, workability included.
        return QString();
    }
    // Comes last on purpose of order: for a contact or a received QTC this message replaces
    // whatever the field checks found.
    if (!IsWorkable(contact)) error = QStringLiteral("Not a workable station.");
    return error;
}

void CWAE::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Exchange1 500, MiscText 500, SNT 500, RCV 1200, "
                                     "SentNR 500, NR 500, IsMultiplier1 400, Points 500"));
}

void CWAE::EntryWindowInfo(LogItems& items) {
    // There may be no contact in focus; the layout for ordinary contacts then applies. Both QTC
    // kinds end in "QTC", so one test covers them.
    const auto focus = Api().FocusContact();
    if (focus && focus->Exchange1().endsWith(QLatin1String("QTC")))
        AddColumns(items, QStringLiteral("MiscText 600, SNTText 700, RCVText 1200, SntNrText 700"));
    else
        AddColumns(items, QStringLiteral("SNTText 500, SntNrText 800, RCVText 500, RcvNrText 800"));
}

QString CWAE::FrameText(Contact& contact) {
    // These captions stand over the fields that EntryWindowInfo lays out for the same kind, so
    // change the two together.
    const QString kind = contact.Exchange1();
    if (kind == kWaeReceivedQtc || kind == kWaeSentQtc)
        return QStringLiteral("N/N     Time         Call                        Nr");
    return QStringLiteral("Snt    SentNR       Rcv        Nr");
}

QString CWAE::CabrilloString(Contact& contact) {
    using P = ContestPlugInAPI;
    const QString own = Api().MyCall();
    const QString kind = contact.Exchange1();
    if (kind == kWaeQso) {
        QString line = P::CallPad(own, 13) + P::StrPad(contact.SNT(), 3) + Zeros(contact.SentNR(), 4) +
                       QStringLiteral("   ");
        // A last word of five characters in the sent exchange goes to the sponsor split after its second.
        const QString last = TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" "));
        // "AB123" goes out as "AB-123"; a last word of another length is left out of the line.
        if (last.size() == 5) line += last.left(2) + QLatin1Char('-') + P::StrPad(last.right(3), 3);
        line += P::CallPad(contact.CallSign(), 13) + P::StrPad(contact.RCV(), 3) + Zeros(contact.NR(), 4) +
                QLatin1Char(' ');
        return line + DarcContests::CabrilloTransmitter(Api(), contact);
    }
    // In a QTC record these fields describe the reported contact: its time, its call and its
    // number. Both directions end with the same part.
    const QString reported = P::StrPad(contact.SNT(), 4) + P::CallPad(contact.RCV(), 13) + Zeros(contact.SentNR(), 4);
    // The station that received the QTC comes first and the one that sent it after the series, so
    // the two calls change places between the kinds.
    if (kind == kWaeReceivedQtc)
        return P::CallPad(own, 13) + P::StrPad(contact.MiscText(), 10) + P::CallPad(contact.CallSign(), 13) + reported;
    if (kind == kWaeSentQtc)
        return P::CallPad(contact.CallSign(), 13) + P::StrPad(contact.MiscText(), 10) + P::CallPad(own, 13) + reported;
    // A record of another kind gives an empty line.
    return QString();
}
