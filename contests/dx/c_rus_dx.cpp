/*
 * Answers the contest engine's questions for four contest variants: what is sent, what a received
 * exchange means, and how contacts score and multiply. Nearly every answer branches on the
 * variant, read from the current contest's name, and on whether the own or the other station is
 * Russian, which is settled by one shared rule set. The typed exchange lands in the contact's
 * Sect, NR or ZN when it changes or is set from text; the error check and the multiplier queries
 * may write Sect too. The displayed exchange and the oblast multiplier are then read back from
 * those fields, so a change in where a value is stored must be made on both sides.
 */
#include "contests/dx/c_rus_dx.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {

// The one rule set behind all Russian and oblast tests here, so they can't disagree. It is built
// on the first call and then kept. The values are positional: their order must match the fields of
// Rules.
const RussianOblasts::Rules& RusDxRules() {
    static const RussianOblasts::Rules rules = {
        {"UA", "UA2", "UA9", "R1MV", "R1FJ"},
        {"R1AN", "RI1AN"},
        RussianOblasts::USeriesAndR(),
        {"R1AN"},
        true,
        RussianOblasts::SlashRule::PortableHasNone,
        0,
    };
    return rules;
}

const QString kRusDxTenMinutes = QStringLiteral("You cannot work this station yet (10 minutes rule).");

}  // namespace

// The first text of each row is the name the variant tests compare with, so renaming one changes
// its rules. RUSDXPSK has RTTY as its mode, yet IsRttyContest stays false for it, because that
// test looks at the name.
void CRusDx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"RUSSIANDX", "RUSSIAN DX", "RDXC", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"},
                          {"RUSDXRTTY", "RUS DX RTTY", "RUS-DX-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"},
                          {"RUSDXPSK", "RUS DX PSK", "RUS-DX-PSK", "RTTY", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"},
                          {"KPC", "KULIKOVO POLYE", "KPC", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "3.0"},
                      });
}

bool CRusDx::IsRussianStation(ContactFields& station) const { return RussianOblasts::IsRussian(RusDxRules(), station); }

bool CRusDx::IsMeRussianStation() const {
    return RussianOblasts::IsRussian(RusDxRules(), Api().MyCountryPrefix(), Api().MyCall());
}

QString CRusDx::OblastFor(ContactFields& station) const { return RussianOblasts::OblastFor(RusDxRules(), station); }

// Calls under four characters are refused before any lookup, and stations that are not Russian
// before their oblast is asked for. The oblast comes from the call, not from the exchange
// received.
bool CRusDx::IsHOFRL(ContactFields& station) const {
    static const QStringList distinguished = {"AR", "BR", "MO", "NN", "NV", "PS", "RO", "SM", "TV", "TL", "MA"};
    if (station.CallSign().size() < 4 || !IsRussianStation(station)) return false;
    return distinguished.contains(OblastFor(station));
}

// FrameText and EntryWindowInfo both ask this, which keeps the captions in step with the boxes
// below them.
bool CRusDx::IsThreeBoxLayout() const { return !IsKpc() && (IsMeRussianStation() || IsRttyContest()); }

QString CRusDx::DefaultContestExchange(ContestInstance& log) {
    // Asked while the log is being made: its own contest decides, not the one loaded before.
    const QString name = log.ContestName().isEmpty() ? ContestName() : log.ContestName();
    const bool kpc = name == QLatin1String("KPC");
    const QString country = Api().MyCountryPrefix();
    const QString call = Api().MyCall();
    const QString fixed = RussianOblasts::OblastFor(RusDxRules(), country, call);
    // These stations get the oblast found from their own call. The test stands before the KPC and
    // RTTY cases, so it holds for them as well.
    if (country == QLatin1String("UA2") || country == QLatin1String("R1MV") || country == QLatin1String("R1FJ") ||
        fixed == QLatin1String("AN"))
        return fixed;
    // OBL is a placeholder and not an oblast: QsoErrorString takes an oblast of exactly two
    // characters.
    if (IsMeRussianStation()) return kpc ? QStringLiteral("001") : QStringLiteral("OBL");
    if (name.contains(QLatin1String("RTTY"))) return QString::number(Api().CQZone());
    return QStringLiteral("001");
}

// A Russian station, or anyone in RTTY, sends the same stored exchange in every contact. Otherwise
// the exchange is the contact's own serial number, written with four digits.
QString CRusDx::SentExch(Contact& contact) {
    if (IsMeRussianStation() || IsRttyContest()) return Api().ContestSentExch();
    return Zeros(contact.SentNR(), 4);
}

QString CRusDx::SetSentExch(const QString& text) {
    return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6);
}

QString CRusDx::RcvdExch(Contact& contact) {
    if (IsRussianStation(contact)) return contact.Sect();
    if (IsRttyContest()) return QString::number(contact.ZN());
    return Zeros(contact.NR(), 4);
}

void CRusDx::SetRcvdExch(const QString& text, Contact& contact) {
    const bool meRussian = IsMeRussianStation();
    RussianOblasts::ReadReceivedColumns(text, contact, meRussian);
    if (!meRussian && IsRttyContest()) {
        // The zone is taken over from NR into ZN, where RcvdExch looks for it. NR must be cleared
        // after the copy, not before, or the zone would be lost; clearing it keeps the zone from
        // standing as a serial number.
        contact.SetZN(contact.NR());
        contact.SetNR(0);
    }
}

// Stores the typed exchange in the field the other methods read. Outside KPC a serial number goes
// to NR, while an oblast, or any text in RTTY, goes to Sect.
void CRusDx::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (!IsKpc()) {
        if (!IsRttyContest() && !IsRussianStation(contact))
            contact.SetNR(WholeVal(text));
        else
            contact.SetSect(text);
        return;
    }
    // KP is a word and not a number, so it is kept in Sect and NR is left as it was.
    if (text == QLatin1String("KP")) {
        contact.SetSect(text);
        return;
    }
    contact.SetNR(WholeVal(text));
    // A KPC serial number says nothing about the oblast, so for the distinguished oblasts Sect is
    // filled from the call.
    if (IsHOFRL(contact)) contact.SetSect(OblastFor(contact));
}

// Returns an empty text when the contact may be logged. It also has a side effect: a valid oblast
// is copied into Sect on the way out.
QString CRusDx::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (IsKpc()) {
        QString message;
        const QString mode = contact.Mode();
        if (TovoLoggerCommon::WavelengthFromFreq(contact.Freq()) != 20 ||
            (mode != QLatin1String("CW") && mode != QLatin1String("CW-R")))
            message = QStringLiteral("QSO on 20 meters CW only for this contest!");
        // An exchange error replaces the band or mode message set above, so one message is shown
        // at a time and the exchange comes first.
        if (exchange.isEmpty())
            message = QStringLiteral("Missing serial # or KP.");
        else if (exchange != QLatin1String("KP") && !IsNumber(exchange))
            message = QStringLiteral("Invalid Exchange, enter serial # or KP.");
        return message;
    }
    const bool maritime = IsMaritimeMobile(contact.CallSign());
    // A maritime mobile station is held to a number even when its call is Russian, as it gives no
    // oblast.
    if (!IsRussianStation(contact) || maritime) {
        if (exchange.isEmpty() || !IsNumber(exchange)) return QStringLiteral("Missing/Invalid NR");
        // Zones 1 to 40 pass; 0 and 41 are refused.
        if (IsRttyContest() && (VB::Val(exchange) > 40 || VB::Val(exchange) == 0))
            return QStringLiteral("Missing/Invalid Zone");
    } else if (IsNumber(exchange) || exchange.size() != 2) {
        return QStringLiteral("Missing/Invalid Oblast");
    }
    QString message;
    // The ten minutes rule applies to PSK alone, and a dupe is not tested against it.
    if (IsPskContest() && !contact.IsDupe() && RussianOblasts::WorkedWithinMinutes(contact, 10))
        message = kRusDxTenMinutes;
    if (exchange.size() == 2 && !IsNumber(exchange)) contact.SetSect(exchange);
    return message;
}

// The variants are tested in turn and the first match decides. RTTY and PSK look just at country
// and continent; the main contest and KPC also ask who is Russian.
int CRusDx::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    if (IsRttyContest()) return api.IsSameContinent(contact) ? 5 : 10;
    if (IsPskContest()) {
        const int base = api.IsSameCountry(contact) ? 1 : api.IsSameContinent(contact) ? 3 : 5;
        const double band = TovoLoggerCommon::BandFromFreq(contact.Freq());
        // The three low bands count double: a contact with another country on the own continent is
        // worth 3 points on 14 MHz and 6 on 7 MHz.
        return band == 1.8 || band == 3.5 || band == 7 ? 2 * base : base;
    }
    const bool meRussian = IsMeRussianStation();
    const bool russian = IsRussianStation(contact);
    const bool ownContinent = ContinentOf(contact) == api.MyContinent();
    if (IsMainContest()) {
        if (IsMaritimeMobile(contact.CallSign())) return 5;
        if (meRussian) {
            // A Russian contact on another continent and with another country prefix fails both
            // tests and falls through to 5 points.
            if ((russian && ownContinent) || LandCountryPrefix(contact) == api.MyCountryPrefix()) return 2;
            return ownContinent ? 3 : 5;
        }
        if (russian) return 10;
        if (LandCountryPrefix(contact) == api.MyCountryPrefix()) return 2;
        return ownContinent ? 3 : 5;
    }
    if (!IsKpc()) return 0;
    // The KP exchange outranks the tests of country and oblast below, so it brings 30 points
    // whoever sends it.
    if (contact.Exchange1() == QLatin1String("KP")) return 30;
    if (contact.CountryPrefix() == QLatin1String("LY") || IsHOFRL(contact)) return 3;
    if (meRussian) return russian && ownContinent ? 1 : 2;
    return russian ? 2 : 1;
}

QString CRusDx::MultSqlString(ContactFields& contact) {
    if (IsKpc()) return kExit;
    return LandCountryEquals(contact);
}

// The oblast multiplier. Sect is settled first, from the typed exchange, then from an earlier
// contact, and last from the call, because the returned condition compares Sect.
QString CRusDx::MultSqlString2(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign()) || !IsRussianStation(contact)) return kExit;
    const QString exchange = contact.Exchange1();
    // A spot has no received exchange, so its Exchange1 is not used. The length and number tests
    // keep serial numbers and KPC's longer reports out of Sect, but a two-letter KP passes.
    if (!IsSpot(contact) && exchange.size() == 2 && !IsNumber(exchange)) contact.SetSect(exchange);
    if (contact.Sect().isEmpty() && !TovoLoggerCommon::CallSuffix(contact.CallSign()).isEmpty()) {
        // What the station sent in an earlier contact is preferred to the oblast derived from its
        // call.
        const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
        contact.SetSect(!earlier.isEmpty() ? earlier : OblastFor(contact));
    }
    // In KPC just the distinguished oblasts go on to a condition, though Sect has been filled by
    // then.
    if (IsKpc() && !IsHOFRL(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

// Adds the mode to the dupe condition in PSK, so a station worked in one mode is no dupe in
// another. The leading "and" is needed because the text continues an existing condition.
QString CRusDx::DupeSqlString(ContactFields& contact) {
    if (!IsPskContest() || IsSpot(contact)) return QString();
    return QStringLiteral(" and ") + Equals(QStringLiteral("Mode"), contact.Mode()) + QLatin1Char(' ');
}

// The main contest numbers by band for both the multi-one and multi-two classes, the other
// variants for multi-two alone.
bool CRusDx::IsQsoNumbersByBand() { return IsMainContest() ? Api().IsMultiOneOrTwo() : Api().IsMultiTwo(); }

void CRusDx::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit* zoneField,
                          QLineEdit*) {
    if (IsKpc() || IsMaritimeMobile(contact.CallSign())) return;
    if (IsRussianStation(contact)) {
        const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
        // An exchange already logged overwrites the box. Without one, call history is tried first
        // and the oblast from the call comes last.
        if (!earlier.isEmpty()) {
            if (exchangeField) exchangeField->setText(earlier);
        } else {
            PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
            FillIfEmpty(exchangeField, OblastFor(contact));
        }
    } else if (IsRttyContest() && BoxText(zoneField).isEmpty() && !contact.CallSign().isEmpty()) {
        const QString zone = CqZoneFromCall(contact);
        if (!zone.isEmpty() && exchangeField) exchangeField->setText(zone);
    }
    if (IsPskContest() && !isDupe && RussianOblasts::WorkedWithinMinutes(contact, 10))
        RussianOblasts::ShowMinutesRule(QStringLiteral("You can not work this station yet (10 minutes rule)."));
}

QDateTime CRusDx::StartOfContest(const QDateTime& date) {
    // The second value is a part of a day: 0.5 is 12:00, and 0.875 times 24 hours is 21:00.
    if (IsMainContest()) return WeekendStart(date, 0.5);
    if (IsPskContest()) return WeekendStart(date, 0.875);
    return WeekendStart(date);
}

// Must agree with ComputeScore: in KPC both leave the multipliers out.
QString CRusDx::ScoreSqlString() {
    return IsKpc() ? QStringLiteral("TotalPoints as TotalScore") : QStringLiteral("(m1 + m2) * TotalPoints as TotalScore");
}

ScoreValue CRusDx::ComputeScore(int points, int mult1, int mult2, int mult3) {
    if (IsKpc()) return ScoreValue(points);
    return DxRulesBase::ComputeScore(points, mult1, mult2, mult3);
}

// KPC still returns two names, both blank, as Nummults is 2 for all variants.
QString CRusDx::ScoreSummaryMultNames() { return IsKpc() ? QStringLiteral(" , ") : QStringLiteral("DXC, OBL"); }

QString CRusDx::FrameText(Contact&) {
    return IsThreeBoxLayout() ? QStringLiteral(" Snt         Rcv      Exch ")
                              : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

QString CRusDx::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString sent;
    // The stored exchange is cut to what follows its last blank, leaving the oblast or zone
    // without a report before it.
    if ((!IsKpc() && IsMeRussianStation()) || IsRttyContest())
        sent = TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" ")).toUpper().trimmed();
    else if (IsKpc() && api.ContestSentExch() == QLatin1String("KP"))
        sent = QStringLiteral("KP");
    else
        sent = Zeros(contact.SentNR(), 3);
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(sent, 5) + QLatin1Char(' ') +
                   api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(ZerosText(contact.Exchange1(), IsRttyContest() ? 2 : 3), 5);
    // The closing column tells transmitters apart: the computer number in multi-multi, the run
    // number in multi-two, and nothing in other classes.
    if (api.IsMultiMulti())
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (api.IsMultiTwo())
        line += QString::number(contact.Run1Run2());
    return line;
}

// Each entry is a column name and its width. SentNR is listed where the own station sends a serial
// number, and KPC has no multiplier columns.
void CRusDx::LogInfo(LogItems& items) {
    if (IsRttyContest())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 500,"
                                         "IsMultiplier1 500, IsMultiplier2 500, Points 600"));
    else if (IsKpc())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 600, SNT 500, SentNR 600, RCV 500,"
                                         "Exchange1 500, Points 600"));
    else if (IsMeRussianStation())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 600, SNT 500, RCV 500, Exchange1 500,"
                                         "IsMultiplier2 500, IsMultiplier1 500, Points 600"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 600, SNT 500, SentNR 600, RCV 500,"
                                         "Exchange1 500, IsMultiplier2 500, IsMultiplier1 500, Points 600"));
}

void CRusDx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsThreeBoxLayout() ? QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 600")
                                         : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 600"));
}
