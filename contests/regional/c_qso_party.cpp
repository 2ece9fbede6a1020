/*
 * Runs all state, province and regional QSO parties through one rules class, picking the party's
 * behaviour from the subtype of the open log. Nearly every method asks Party() and compares the
 * code with fixed lists, and many also split on whether the own station lies inside the party's
 * area, which InState decides. Received text goes through Exchange1Changed, which turns it into a
 * county, state or DX value and leaves the result in Exchange1, Sect and MiscText. The dupe
 * clause, the error check and the exchange display read those fields, so they depend on that step
 * having run first.
 */
#include "contests/regional/c_qso_party.h"

#include <QLineEdit>
#include <QStringList>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "logdb/country.h"
#include "core/globals.h"
#include "core/region_tables.h"
#include "core/text_utils.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"
#include "platform/msg_box.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Name of the county lookup table shared by all parties. Lookups pass a party code along with it
// to select that party's list, and the code MARAC selects the list covering all states.
const QString kQsoPartyCounties = QStringLiteral("QSOPARTY");

// The comparison is exact and case-sensitive. An empty text matches none of the lists used here,
// so with no log open each party test simply fails.
bool QsoPartyIn(const QString& text, std::initializer_list<const char*> set) {
    for (const char* one : set)
        if (text == QLatin1String(one)) return true;
    return false;
}

// The own sections of the seventh call area and of New England.
bool QsoPartySevenQpSection(const QString& section) {
    // These are ARRL sections, not states: Washington appears as WWA and EWA. IsQsoMyState lists
    // the same area by state, so a change to the area has to be made in both places.
    return QsoPartyIn(section, {"WWA", "EWA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ"});
}
// Massachusetts is split into the sections EMA and WMA here, while the lists of received states
// use MA.
bool QsoPartyNewEnglandSection(const QString& section) {
    return QsoPartyIn(section, {"CT", "EMA", "WMA", "RI", "VT", "NH", "ME"});
}

// Written as an exclusion list, so a party that is not named exchanges a signal report. This also
// makes the answer true for the empty party code when no log is open.
bool QsoPartyHasRst(const QString& party) {
    return !QsoPartyIn(party, {"AZ", "CA", "CO", "MAQP", "MD", "MI", "MN", "NC", "NM", "PA", "OH", "OR", "VA", "WI"});
}
bool QsoPartyHasNr(const QString& party) {
    return QsoPartyIn(party, {"AZ", "CA", "MAQP", "MI", "MO", "OH", "OR", "PA", "VA"});
}
bool QsoPartyHasName(const QString& party) { return QsoPartyIn(party, {"CO", "MD", "MN", "NM"}); }

// What a station outside the US and Canada sends as its location: "DX" in most parties, its
// country prefix in the others.
QString QsoPartyDxExchange(const QString& party, const QString& prefix) {
    if (QsoPartyIn(party, {"AL", "AR", "BC", "CA", "GA", "HI", "IA", "IN", "KS", "MAQP", "MARAC", "ME", "MI", "MN",
                           "MO", "MT", "NEWE", "NC", "ND", "NH", "NJ", "NY", "OH", "PA", "SC", "WI", "7QP"}))
        return QStringLiteral("DX");
    return prefix;
}

// The sent county of a station inside the party's area, which only its operator knows: no
// party's county list holds it, so a log that keeps it never sends a county it is not in.
const QString kQsoPartyCountyPlaceholder = QStringLiteral("COUNTY");

// The text after the call's last "/" ("" without one).
QString QsoPartyCallSuffix(const QString& call) {
    const int slash = call.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : call.mid(slash + 1);
}

}  // namespace

// ================================================================ registration and constants

void CQSOPartyNR::RegisterContests(ContestPlugInAPI& api) {
    // A single row serves every party. The individual party is not registered here but comes from
    // the log's subtype through Party().
    RegisterRows(api, {{"QSOPARTY", "QSO Party", "QSO-PARTY", "Both", 3, "Sect", "Mul", "N/A", 2, 1, "2.0"}});
}

// The subtype is read afresh on each call rather than kept, so the rules follow the log when
// another one is opened.
QString CQSOPartyNR::Party() const {
    // Asked with no log open too (the log dialog's list type): no party then.
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SubType() : QString();
}

QString CQSOPartyNR::MyCountryPrefix() const {
    const auto country = gStation ? gStation->MyCountry() : nullptr;
    return country ? country->CountryPrefix() : QString();
}

bool CQSOPartyNR::IsRST() const { return QsoPartyHasRst(Party()); }

bool CQSOPartyNR::IsNR() const { return QsoPartyHasNr(Party()); }

bool CQSOPartyNR::IsName() const { return QsoPartyHasName(Party()); }

// In the listed parties a county is a multiplier only for entrants outside the area. In the others
// it counts for everybody.
bool CQSOPartyNR::IsCountyAMult() {
    if (!QsoPartyIn(Party(), {"AK", "AL", "AZ", "CA", "CT", "DE", "FL", "GA", "ID", "KS", "NEWE", "NV", "OR", "SC",
                              "7QP"}))
        return true;
    return !MyStateContest();
}

QString CQSOPartyNR::FrameText(Contact&) {
    QString text;
    if (IsRST()) text += QStringLiteral("Snt    Rcv");
    if (IsRST() && IsNR()) text += QStringLiteral("     ");
    if (IsNR()) text += QStringLiteral("SentNR  RcvNR");
    if (IsName()) text += Party() == QLatin1String("MD") ? QStringLiteral("  C,M,Q,S   ") : QStringLiteral("  Name      ");
    return text + QStringLiteral("     Exch");
}

// Entrants outside the area have one multiplier type whatever the party. Inside it, the listed
// parties use a second one, and ScoreSummaryMultNames builds its heading from this number.
int CQSOPartyNR::Nummults() {
    if (!MyStateContest()) return 1;
    return QsoPartyIn(Party(), {"BC", "CO", "HI", "IA", "IL", "KY", "MAQP", "ME", "MT", "NM", "NY", "OK", "PA", "SC",
                                "SD", "VT", "WI", "WV"})
               ? 2
               : 1;
}

QString CQSOPartyNR::ScoreSummaryMultNames() {
    switch (Nummults()) {
    case 1: return QStringLiteral("Mul");
    case 2: return QStringLiteral("Mul, Mt2");
    default: return QStringLiteral("Mul, Mt2, Mt3");
    }
}

// Builds the proposed sent exchange as optional serial number, optional name, then location. A
// Texas entry in the CO party gets "MYNAME TX", and an Ohio entry in the OH party gets "001
// COUNTY". The party comes from the log passed in, not from Party(), so the method also works for
// a log that is not the current one.
QString CQSOPartyNR::DefaultContestExchange(ContestInstance& log) {
    const QString party = log.SubType();
    const QString state = gStation ? gStation->MyState() : QString();
    // Every Maine entry counts as an in-state one, but only a station in Maine has a county.
    const bool sendsCounty = party == QLatin1String("ME") ? state == party
                                                          : InState(party) && party != QLatin1String("IN7QPNE");
    QString location;
    if (sendsCounty)
        location = kQsoPartyCountyPlaceholder;
    else if (party == QLatin1String("PA"))
        location = gStation ? gStation->ARRLSection() : QString();
    else if (state.isEmpty())
        location = QsoPartyDxExchange(party, MyCountryPrefix());
    else
        location = state;
    // Maryland returns early because it puts an entry category where other parties have a number
    // or name. STD is one of the four categories that NameChanged accepts on the receiving side.
    if (party == QLatin1String("MD")) return QStringLiteral("STD ") + location;
    QString text = QsoPartyHasNr(party) ? QStringLiteral("001 ") : QString();
    if (QsoPartyHasName(party)) text += QStringLiteral("MYNAME ");
    return text + location;
}

// The text 001 in the stored exchange is a placeholder for the contact's own serial number, so
// number 27 turns "001 TX" into "027 TX". An exchange without 001 is returned unchanged. Every
// occurrence is replaced, so the digits must not appear elsewhere in the text.
QString CQSOPartyNR::SentExch(Contact& contact) {
    QString text = Api().ContestSentExch();
    return text.replace(QStringLiteral("001"), Zeros(contact.SentNR(), 3));
}

void CQSOPartyNR::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetExchange1(text);
    contact.SetSect(text);
}

// Adds conditions to the dupe search, so a contact is a dupe only if the county matches as well.
// Without a received exchange no condition is added.
QString CQSOPartyNR::DupeSqlString(ContactFields& contact) {
    const QString county = contact.Exchange1();
    if (county.isEmpty()) return QString();
    // A station counts again from every other county it sends.
    QString clause = QStringLiteral(" and ") + Equals(QStringLiteral("exchange1"), county) + QLatin1Char(' ');
    // In these parties a county of a neighbouring party can be stored in Exchange1 as just its
    // state. Two counties of one state would then look alike, and the full code in MiscText keeps
    // them apart.
    const QString misc = contact.MiscText();
    if (!misc.isEmpty() && QsoPartyIn(Party(), {"IN", "7QP", "NEWE"}) && MyStateContest())
        clause += QStringLiteral(" and ") + Equals(QStringLiteral("MiscText"), misc) + QLatin1Char(' ');
    return clause;
}

int CQSOPartyNR::MinimumOffTime() { return Party() == QLatin1String("CA") ? 15 : 30; }

bool CQSOPartyNR::IsQsoNumbersByBand() { return QsoPartyIn(Party(), {"AZ", "CA", "MO"}) && Api().IsMultiMulti(); }

// The zero-multiplier rule is repeated here in SQL, so any change to the formula must be made in
// both methods or the two totals will differ.
QString CQSOPartyNR::ScoreSqlString() {
    // ComputeScore's score: the bonus and the power factor are the log's, the same in every row.
    return QStringLiteral("(case when m1 + m2 + m3 = 0 then 1 else m1 + m2 + m3 end * TotalPoints + %1) * %2 as TotalScore")
        .arg(BonusPoints())
        .arg(PowerMultiplier());
}

// With no multiplier yet the points count once instead of giving zero. The bonus is added before
// the power factor and so is multiplied too: 3 multipliers, 200 points, a bonus of 100 and factor
// 2 give (600 + 100) * 2 = 1400. Each operand is converted first, so the product is formed in
// ScoreValue and not in int.
ScoreValue CQSOPartyNR::ComputeScore(int points, int mult1, int mult2, int mult3) {
    int mults = mult1 + mult2 + mult3;
    if (mults == 0) mults = 1;
    BonusPoints();
    return (ScoreValue(mults) * ScoreValue(points) + ScoreValue(gBonusPoints)) * ScoreValue(PowerMultiplier());
}

// Only Delaware and Vermont weight the score by power. In those two a power text other than the
// four named gives 0, and with it a total score of 0.
int CQSOPartyNR::PowerMultiplier() {
    if (!QsoPartyIn(Party(), {"DE", "VT"})) return 1;
    const QString power = Api().ContestPower();
    if (power == QLatin1String("HIGH")) return 1;
    if (power == QLatin1String("LOW") || power == QLatin1String("MEDIUM")) return 2;
    if (power == QLatin1String("QRP")) return 3;
    return 0;
}

QString CQSOPartyNR::SpecialInstructions() {
    return QStringLiteral("Note: QSO parties can have unusual rules.  Special point assigments ") + kCrLf +
           QStringLiteral("for specific stations, bonus points of any kind, ") + kCrLf +
           QStringLiteral("bonus mults of any kind, vhf rules, etc. have not been ") + kCrLf +
           QStringLiteral("implemented.  Please check your score and adjust for these special rules. ");
}

void CQSOPartyNR::CurrentBonusStationCalls() {
    MsgBox(QStringLiteral("The current bonus station callsigns are: ") + gBonusStationCalls + QStringLiteral("\r\r") +
               QStringLiteral("To update the bonus station callsigns enter BONUS in the Entrywindow callsign box and "
                              "press Enter."),
           vbOKOnly);
}

// Accepts only the literal text DX. For anything else both the display text and the section stay
// as they were, and Exchange1Changed then ends with no valid key.
void CQSOPartyNR::ApplyDXExchange(Contact& contact, const QString& received, QString& display) {
    if (received != QLatin1String("DX")) return;
    display = QStringLiteral("DX");
    contact.SetSect(QStringLiteral("DX"));
}

// Cuts at the first slash, unlike QsoPartyCallSuffix, which looks for the last one. For "AB/CD/E"
// this gives "AB" and the other gives "E".
QString CQSOPartyNR::TextBeforeSlash(const QString& text) {
    const int slash = text.indexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.left(slash);
}

// A section equal to the country prefix marks a DX station, so that test has to come first. After
// it, a US, Hawaiian or Alaskan prefix is enough even with an empty section, while any other
// prefix needs a section that is filled and not DX.
bool CQSOPartyNR::HasUSSection(ContactFields& object) {
    const QString sect = object.Sect(), prefix = object.CountryPrefix();
    if (sect == prefix) return false;
    return prefix == kUSA || prefix == QLatin1String("KH6") || prefix == QLatin1String("KL") ||
           (!sect.isEmpty() && sect != QLatin1String("DX"));
}

// The same test as HasUSSection with Canada added to the prefixes that count without a section.
bool CQSOPartyNR::HasUSVESection(ContactFields& object) {
    const QString sect = object.Sect(), prefix = object.CountryPrefix();
    if (sect == prefix) return false;
    return prefix == kUSA || prefix == kCanada || prefix == QLatin1String("KH6") || prefix == QLatin1String("KL") ||
           (!sect.isEmpty() && sect != QLatin1String("DX"));
}

// Callers take an empty result to mean that the text is no county of the current party. Empty
// input is answered without a lookup.
QString CQSOPartyNR::CountyKey(const QString& text) const {
    if (text.isEmpty()) return QString();
    return DBInterface::ValidateInLookup(kQsoPartyCounties, text, Party());
}

// True only for an in-area entry working a station whose prefix lies outside the party's country.
// A call with a slash is never judged, since its suffix may name the county it is operating from.
bool CQSOPartyNR::IsOutsidePartyCountry(ContactFields& contact) const {
    const QString call = contact.CallSign();
    // An entry outside the area works only the area's own stations; the rest count nothing there.
    if (!InState(Party()) || call.isEmpty() || call.contains(QLatin1Char('/'))) return false;
    const QString prefix = contact.CountryPrefix();
    if (QsoPartyIn(Party(), {"BC", "MCC", "ON"})) return !QsoPartyIn(prefix, {"VE", "CY0", "CY9"});
    // For the US parties, Alaska, Hawaii, Puerto Rico and the Virgin Islands belong to the home
    // country, so only prefixes beyond these five count as outside.
    return !QsoPartyIn(prefix, {"K", "KL", "KH6", "KP4", "KP2"});
}

// Stops text from a foreign station from being taken as a county merely because it matches a
// county code.
QString CQSOPartyNR::CountyKeyOf(ContactFields& contact, const QString& text) const {
    return IsOutsidePartyCountry(contact) ? QString() : CountyKey(text);
}

// The list searched depends on the party and on the own location. Because StateListType is asked
// for it, the first lookup in a session may also bring up that method's notice.
QString CQSOPartyNR::StateKey(const QString& text) const {
    if (text.isEmpty()) return QString();
    return DBInterface::ValidateInLookup(StateListType(), text, QString());
}

// ================================================================ in-state operation

bool CQSOPartyNR::MyStateContest() { return InState(Party()); }

// Decides whether the own station is inside the given party's area. Multi-state parties go by ARRL
// section, since the area covers several states, and MARAC goes by country prefix.
bool CQSOPartyNR::InState(const QString& party) const {
    const QString section = gStation ? gStation->ARRLSection() : QString();
    const QString prefix = MyCountryPrefix();
    if (party == QLatin1String("MARAC")) return QsoPartyIn(prefix, {"K", "KL", "KH6"});
    if (party == QLatin1String("NEWE")) return QsoPartyNewEnglandSection(section);
    if (party == QLatin1String("MAQP"))
        return QsoPartyIn(section, {"DE", "SNJ", "NNJ", "MDC", "WNY", "NLI", "NNY", "ENY", "EPA", "WPA", "VA", "WV"});
    if (party == QLatin1String("MCC")) return section == QLatin1String("MAR") || QsoPartyIn(prefix, {"CY0", "CY9"});
    // Maine treats every entrant as inside, wherever the station is. Code that needs to know
    // whether the operator really is in Maine must compare the state itself, as
    // DefaultContestExchange does.
    if (party == QLatin1String("ME")) return true;
    if (party == QLatin1String("7QP")) return QsoPartySevenQpSection(section);
    if (party == QLatin1String("IN7QPNE"))
        return QsoPartySevenQpSection(section) || QsoPartyNewEnglandSection(section) || section == QLatin1String("IN");
    const QString state = gStation ? gStation->MyState() : QString();
    // The check for an empty party matters: with no log and no station state, two empty strings
    // would otherwise compare as equal and report an in-state entry.
    return !party.isEmpty() && state == party;
}

// Tells whether a received exchange names the party's own area as a state. Exchange1Changed
// refuses such a value as a state because stations there send a county: in the OH party an Ohio
// entry that receives plain OH, when it is no county code, ends with section ERR.
bool CQSOPartyNR::IsQsoMyState(const QString& myState, const QString& exchange, const QString& countryPrefix) {
    const QString party = Party();
    const QString state = TovoLoggerCommon::StateFromSection(exchange, countryPrefix);
    if (party == QLatin1String("HI")) return state == QLatin1String("HI") || exchange == QLatin1String("KH6");
    if (party == QLatin1String("MD")) return exchange == QLatin1String("MDC");
    if (party == QLatin1String("ME")) return exchange == QLatin1String("ME");
    if (party == QLatin1String("NEWE")) return QsoPartyIn(state, {"CT", "MA", "RI", "VT", "NH", "ME"});
    if (party == QLatin1String("MAQP")) return QsoPartyIn(state, {"DE", "MD", "DC", "NJ", "NY", "PA", "VA", "WV"});
    if (party == QLatin1String("MCC")) return QsoPartyIn(exchange, {"NB", "NS", "PE", "PEI", "MAR", "CY0", "CY9"});
    if (party == QLatin1String("7QP")) return QsoPartyIn(state, {"WA", "OR", "WY", "MT", "ID", "UT", "NV", "AZ"});
    if (party == QLatin1String("PA")) return state == QLatin1String("PA");
    return exchange == myState;
}

// Entrants inside the area may work everybody. Those outside may work only the area's country, and
// this checks the prefix, not the state, so it does not prove that a station is really in the
// area. A call ending in /R passes before any prefix is looked at.
bool CQSOPartyNR::IsWorkable(ContactFields& contact) {
    if (MyStateContest()) return true;
    if (contact.CallSign().endsWith(QLatin1String("/R"))) return true;
    const QString party = Party(), prefix = contact.CountryPrefix();
    if (party == QLatin1String("AK")) return prefix == QLatin1String("KL");
    if (party == QLatin1String("BC") || party == QLatin1String("ON")) return prefix == kCanada;
    if (party == QLatin1String("HI")) return prefix == QLatin1String("KH6");
    if (party == QLatin1String("MARAC")) return QsoPartyIn(prefix, {"K", "KL", "KH6"});
    if (party == QLatin1String("MCC")) return QsoPartyIn(prefix, {"VE", "CY0", "CY9"});
    return prefix == kUSA;
}

// Returns the name of the state list for this party and location. It also shows a one-time notice,
// so a plain lookup can open a message box.
QString CQSOPartyNR::StateListType() const {
    const QString party = Party();
    const QString type = StateListOf(party, InState(party));
    // The in-state entries of the three parties of one weekend, once per opened database.
    if (gQsoPartyNoticeShown || !InState(party)) return type;
    const QString user = QStringLiteral("User Information");
    if (party == QLatin1String("IN")) {
        // The flag is set before the box opens, so a further call made while the box is showing
        // does not open a second one.
        gQsoPartyNoticeShown = true;
        MsgBox(QStringLiteral("Counties logged from the NEWE and 7QP QSO parties will be automatically mapped to the "
                              "correct state.\rLog the complete NEWE and 7QP county exchange if you want to submit "
                              "a log to the other QSO parties."),
               vbInformation, user);
    } else if (party == QLatin1String("7QP")) {
        gQsoPartyNoticeShown = true;
        MsgBox(QStringLiteral("Counties logged from the IN and NEWE QSO parties will be automatically mapped to the "
                              "correct state.\rLog the complete IN and NEWE county exchange if you want to submit a "
                              "log to the other QSO parties."),
               vbInformation, user);
    } else if (party == QLatin1String("NEWE")) {
        gQsoPartyNoticeShown = true;
        MsgBox(QStringLiteral("Counties logged from the IN and 7QP QSO parties will be automatically mapped to the "
                              "correct state.\rLog the complete IN and 7QP county exchanges if you want to submit a "
                              "log to the other QSO parties."),
               vbInformation, user);
    } else if (party == QLatin1String("IN7QPNE")) {
        gQsoPartyNoticeShown = true;
        MsgBox(QStringLiteral("This contest is not designed for In-State users of the IN, NEWE, or 7QP QSO Party.\r\r"
                              "Open the correct QSO party contest (IN, NEWE, or 7QP)."),
               vbCritical, QStringLiteral("Incorrect QSO Party Selection, In-State User"));
    }
    return type;
}

// ================================================================ exchange entry

void CQSOPartyNR::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only an empty exchange box is filled, so typed text is never overwritten. The steps below
    // run from the most specific source to the least, and the first one that fills the box ends
    // the method.
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString party = Party();
    const QString call = contact.CallSign();
    const QString prefix = contact.CountryPrefix();
    const bool inState = MyStateContest();
    // An empty candidate yields false without touching the box, which lets the next step try.
    auto put = [&](const QString& text) { return !text.isEmpty() && FillIfEmpty(exchangeField, text); };

    // 1. A county signed after the call.
    const QString suffix = QsoPartyCallSuffix(call);
    // A one-character suffix such as /P or /7 is too short to be looked up as a county.
    if (call.contains(QLatin1Char('/')) && suffix.length() >= 2 && put(CountyKey(suffix))) return;
    // 2. A Canadian station's province, found by its prefix.
    if (contact.IsVE()) {
        // The province is looked up from the WPX prefix. The exclusions below cover stations of
        // the party's own area, whose county cannot be known from the prefix: in the ON party an
        // Ontario station gets no suggestion here.
        const QString province = StateKey(contact.WPXPrefix());
        bool wanted = !province.isEmpty();
        if (party == QLatin1String("ON") || party == QLatin1String("BC")) wanted = wanted && province != party;
        if (party == QLatin1String("MCC")) wanted = wanted && !QsoPartyIn(province, {"NB", "NS", "PE"});
        if (party == QLatin1String("PA")) wanted = wanted && province != QLatin1String("ON");
        if (wanted && put(province)) return;
    }
    // 3. The Maritimes party's islands.
    if (party == QLatin1String("MCC")) {
        if (prefix == QLatin1String("CY0") && put(QStringLiteral("HAL"))) return;
        if (prefix == QLatin1String("CY9") && put(QStringLiteral("VIS"))) return;
    }
    // From outside the area only stations inside it are worked, and they send counties, so the
    // state and DX guesses that follow would be of no use.
    if (!inState) return;
    // 4. Alaska, Hawaii and the Caribbean possessions send their state as a section.
    QString possession;
    // Pennsylvania works with ARRL sections, so Hawaii is PAC here but HI in the general case
    // below. Hawaii and Alaska leave out their own prefix because their own stations send a
    // county.
    if (party == QLatin1String("PA")) {
        if (prefix == QLatin1String("KH6")) possession = QStringLiteral("PAC");
        else if (prefix == QLatin1String("KL")) possession = QStringLiteral("AK");
        else if (prefix == QLatin1String("KP4")) possession = QStringLiteral("PR");
        else if (prefix == QLatin1String("KP2")) possession = QStringLiteral("VI");
    } else if (party == QLatin1String("HI")) {
        if (prefix == QLatin1String("KL")) possession = QStringLiteral("AK");
    } else if (party == QLatin1String("AK")) {
        if (prefix == QLatin1String("KH6")) possession = QStringLiteral("HI");
    } else if (party != QLatin1String("IN7QPNE") && party != QLatin1String("MARAC")) {
        if (prefix == QLatin1String("KH6")) possession = QStringLiteral("HI");
        else if (prefix == QLatin1String("KL")) possession = QStringLiteral("AK");
    }
    if (!possession.isEmpty() && put(possession)) return;
    // 5. DX stations.
    const bool alaskaOrHawaii = prefix == QLatin1String("KH6") || prefix == QLatin1String("KL");
    // Calls with a slash are skipped because a portable station may be operating from somewhere
    // other than its prefix suggests.
    if (!call.contains(QLatin1Char('/')) && !alaskaOrHawaii) {
        QString dx;
        if (party == QLatin1String("MARAC")) {
            if (!contact.IsUS()) dx = QsoPartyDxExchange(party, prefix);
        } else if (!contact.IsUSVE()) {
            // The Maritimes' islands and Pennsylvania's Caribbean sections are no DX there.
            const bool ownArea = (party == QLatin1String("MCC") && QsoPartyIn(prefix, {"CY0", "CY9"})) ||
                                 (party == QLatin1String("PA") && QsoPartyIn(prefix, {"KP2", "KP4"}));
            if (!ownArea) dx = QsoPartyDxExchange(party, prefix);
        }
        if (!dx.isEmpty() && put(dx)) return;
    }
    // 6. The call history's state, for stations outside the party's area.
    if (party == QLatin1String("MARAC") || !contact.IsUS()) return;
    // The callback returns an empty string when the history is not valid or places the station in
    // the party's own area. Such a station has to send a county, and filling in its state would
    // suggest a wrong exchange.
    PrefillFromCallHistory(contact, exchangeField, [&](const CallHistory& history) -> QString {
        if (!history.CallHistoryValid()) return QString();
        const QString state = history.State();
        if (party == QLatin1String("NEWE"))
            return QsoPartyIn(state, {"CT", "MA", "RI", "VT", "NH", "ME"}) ? QString() : state;
        if (party == QLatin1String("MAQP"))
            return QsoPartyIn(state, {"DE", "NJ", "MD", "NY", "PA", "VA", "WV"}) ? QString() : state;
        if (party == QLatin1String("7QP"))
            return QsoPartyIn(state, {"WA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ"}) ? QString() : state;
        if (party == QLatin1String("IN7QPNE"))
            return QsoPartyIn(state, {"WA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ", "CT", "MA", "RI", "VT", "NH",
                                      "ME", "IN"})
                       ? QString()
                       : state;
        // Compares sections instead of states, as Pennsylvania itself is covered by EPA and WPA.
        if (party == QLatin1String("PA"))
            return QsoPartyIn(history.Sect(), {"EPA", "WPA"}) ? QString() : history.Sect();
        return state == party ? QString() : state;
    });
}

// Turns the received text into a checked value held in key. Steps 3 and 4 run only while key is
// empty, so a county wins over a state and a state over DX. At the end a found key replaces
// Exchange1. Without one the typed text stays and the section becomes ERR, which QsoErrorString
// reports. For entrants outside the area steps 3 to 5 do not apply, so only a county is accepted.
void CQSOPartyNR::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString party = Party();
    const QString call = contact.CallSign();
    const QString prefix = contact.CountryPrefix();
    const QString typed = contact.Exchange1();
    const QString first = FirstCounty(typed);
    const bool inState = MyStateContest();
    auto boxHoldsDx = [&] { return exchangeField && exchangeField->text() == QLatin1String("DX"); };

    // 1.
    contact.SetSect(QString());
    // Both fields are cleared first because the steps below set them only in some cases. Otherwise
    // a corrected exchange could keep the section or full county of the earlier text.
    contact.SetMiscText(QString());
    // 2. A county of the party counts as the party's state.
    QString key = CountyKeyOf(contact, first);
    // The excluded parties span several states or, for PA, several sections, so the party code
    // would be no usable section. Steps 5 and 6 derive it from the county instead.
    if (!key.isEmpty() && !QsoPartyIn(party, {"7QP", "IN7QPNE", "MAQP", "MARAC", "NEWE", "PA"})) contact.SetSect(party);
    // 3. The state of a station outside the area, worked from inside.
    if (key.isEmpty() && inState && party != QLatin1String("MARAC") &&
        !IsQsoMyState(Api().MyState(), first, prefix) &&
        (contact.IsUSVEKLKH6KP4KP2() || call.contains(QLatin1Char('/')))) {
        // New Jersey reads two letters as a state and longer text from a station in the home
        // country as a county of another state. The other parties go straight to the state list.
        if (party != QLatin1String("NJ") || first.length() == 2 || IsOutsidePartyCountry(contact)) {
            key = StateKey(first);
            contact.SetSect(key);
        } else {
            // A longer New Jersey exchange of a US station is a county of another state, from the
            // all-states list.
            const QString county = DBInterface::ValidateInLookup(kQsoPartyCounties, first, QStringLiteral("MARAC"));
            if (!county.isEmpty()) {
                key = county;
                // Codes in the all-states list begin with the state, so the first two letters
                // serve as the section.
                contact.SetSect(first.left(2));
            }
        }
    }
    // 4. DX stations, worked from inside.
    if (key.isEmpty() && inState) {
        // An empty call counts as not foreign, since nothing is known about its country yet.
        // Puerto Rico and the Virgin Islands do count as foreign in this step.
        const bool foreign = !call.isEmpty() && !QsoPartyIn(prefix, {"K", "KH6", "KL", "VE"});
        QString display;
        if (QsoPartyIn(party, {"AL", "AR", "BC", "CA", "GA", "HI", "IA", "IN", "KS", "MI", "MN", "MO", "MT", "NC", "ND",
                               "NH", "NJ", "NY", "OH", "SC", "WI"})) {
            if (foreign) ApplyDXExchange(contact, first, display);
        } else if (party == QLatin1String("MAQP")) {
            // Here a foreign station is entered as DX whatever was typed, and its country prefix
            // becomes the section. The box is rewritten only if it differs, because setText moves
            // the cursor to the end and clears the undo history.
            if (foreign) {
                display = QStringLiteral("DX");
                if (exchangeField && exchangeField->text() != display) exchangeField->setText(display);
                contact.SetSect(prefix);
            }
        } else if (party == QLatin1String("MARAC")) {
            if (!call.isEmpty() && !QsoPartyIn(prefix, {"K", "KH6", "KL"})) ApplyDXExchange(contact, first, display);
        } else if (party == QLatin1String("MCC")) {
            // A DX station is accepted here only by its own country prefix. The prefixes CY0 and
            // CY9 are left out because they belong to the party's area.
            if (first == prefix && !QsoPartyIn(prefix, {"CY0", "CY9"})) display = first;
        } else if (party == QLatin1String("PA")) {
            if (!contact.IsUSVEKLKH6KP4KP2() && !call.isEmpty()) ApplyDXExchange(contact, first, display);
        } else {
            // The remaining parties expect the country prefix from DX stations, and the three
            // named below also take the word DX.
            if (first == prefix) display = first;
            if (QsoPartyIn(party, {"ME", "NEWE", "7QP"}) && boxHoldsDx()) display = QStringLiteral("DX");
        }
        // If no rule matched, display is still empty and so is key, which leads to the ERR section
        // in the last step.
        key = display;
    }
    // 5. The counties of the multi-state parties carry their state.
    if (!key.isEmpty() && inState && !boxHoldsDx()) {
        // County codes of these two parties end in the state, so the last two letters become the
        // section. A state found in step 3 is no county, fails the lookup and passes on to the
        // later steps.
        if (party == QLatin1String("MAQP") || party == QLatin1String("NEWE")) {
            const QString county = CountyKeyOf(contact, key);
            if (!county.isEmpty()) {
                contact.SetSect(county.right(2));
                contact.SetMiscText(key);
                contact.SetExchange1(key);
                return;
            }
        } else if (party == QLatin1String("7QP") || party == QLatin1String("MARAC")) {
            // Here the state comes first in the code, so the first two letters are taken. The
            // return skips the remaining steps, which would otherwise put the typed text in
            // MiscText instead of the key.
            const QString county = CountyKeyOf(contact, key);
            if (!county.isEmpty()) {
                contact.SetSect(county.left(2));
                contact.SetMiscText(key);
                return;
            }
        } else if (party == QLatin1String("PA")) {
            // A county's long form ends in its ARRL section ("ALLWPA").
            const QString full = DBInterface::ValidateKeyInLookup(kQsoPartyCounties, key, party);
            // The last three letters of "ALLWPA" give the section WPA. The length check keeps the
            // section found earlier when the lookup yields nothing or only a short text.
            if (full.length() > 3) contact.SetSect(full.right(3));
        }
    }
    // 6. The full county code of the multi-party entries.
    if (!key.isEmpty()) {
        if (inState && QsoPartyIn(party, {"IN", "7QP", "NEWE", "MARAC"})) {
            // Keeps the text as received while Exchange1 gets the key, which may be only a state.
            // RcvdExch shows this longer form and DupeSqlString compares it.
            contact.SetMiscText(first);
        } else if (!inState && party == QLatin1String("IN7QPNE")) {
            QString state;
            // For an outside entry in the combined contest, the key's length tells the party:
            // three or four letters mean Indiana, five mean one of the other two.
            if (key.length() == 3 || key.length() == 4) {
                state = QStringLiteral("IN");
            } else if (key.length() == 5) {
                // Counties whose three letters end in another state's code count by their first two.
                if (QsoPartyIn(key, {"AZPMA", "AZYMA", "ORUMA", "UTEME"}))
                    state = key.left(2);
                else if (QsoPartyIn(key.right(2), {"CT", "ME", "MA", "NH", "RI", "VT"}))
                    state = key.right(2);
                else if (QsoPartyIn(key.left(2), {"AZ", "ID", "MT", "NV", "OR", "UT", "WA", "WY"}))
                    state = key.left(2);
            }
            if (!state.isEmpty()) {
                contact.SetSect(state);
                contact.SetMiscText(key);
            }
        }
    }
    // 7.
    if (!key.isEmpty())
        contact.SetExchange1(key);
    else
        contact.SetSect(QStringLiteral("ERR"));
}

// Used by Maryland only, where the name box holds an entry category. The first letter decides, in
// upper case only, and the full word replaces it: C becomes CLUB, and running again on CLUB gives
// CLUB, so the result is stable. Any other text empties the box and stores ERR, which
// QsoErrorString rejects.
void CQSOPartyNR::NameChanged(Contact& contact, QLineEdit* nameField) {
    if (Party() != QLatin1String("MD")) return;
    const QString text = nameField ? nameField->text() : contact.name();
    QString category;
    // The code of a default QChar is 0, so an empty text reaches the default branch without its
    // first character being read.
    switch (text.isEmpty() ? QChar().unicode() : text.at(0).unicode()) {
    case 'C': category = QStringLiteral("CLUB"); break;
    case 'M': category = QStringLiteral("MOBILE"); break;
    case 'Q': category = QStringLiteral("QRP"); break;
    case 'S': category = QStringLiteral("STD"); break;
    default: break;
    }
    if (nameField && nameField->text() != category) nameField->setText(category);
    contact.Setname(category.isEmpty() ? QStringLiteral("ERR") : category);
}

// Reports the first problem found, or an empty string for a valid contact. It relies on the ERR
// marks left by Exchange1Changed and NameChanged and does not look the exchange up again.
QString CQSOPartyNR::QsoErrorString(Contact& contact) {
    const QString party = Party();
    const QString invalid = QStringLiteral("Missing/Invalid Exchange");
    if (contact.Exchange1().isEmpty() || contact.Sect() == QLatin1String("ERR")) return invalid;
    if (party == QLatin1String("MD") && (contact.name().isEmpty() || contact.name() == QLatin1String("ERR")))
        return invalid;
    // The Maritimes' stations send their county, never their province.
    if (party == QLatin1String("MCC") && QsoPartyIn(contact.Exchange1(), {"PE", "NS", "NB"})) return invalid;
    // A serial number of 0 stands for none received, so it is an error only in parties that
    // exchange numbers.
    if (IsNR() && contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

QString CQSOPartyNR::RcvdExch(Contact& contact) {
    QString text;
    // Two spaces are appended and the result is cut to five characters, so 599 fills the whole
    // width while 59 takes four.
    if (IsRST()) text += (contact.RCV() + QStringLiteral("  ")).left(5);
    if (IsNR()) text += Zeros(contact.NR(), 3) + QLatin1Char(' ');
    const QString exchange = contact.Exchange1(), misc = contact.MiscText();
    // The full code is shown only when it is longer than Exchange1, for example when a five-letter
    // county was reduced to its two-letter state.
    const bool fullCounty = QsoPartyIn(Party(), {"IN", "MARAC", "NEWE", "7QP"}) && misc.length() > exchange.length();
    return text + (fullCounty ? misc : exchange);
}

// The columns are added under the same three tests and in the same order as the headings in
// FrameText, so a change to one needs the matching change in the other.
void CQSOPartyNR::EntryWindowInfo(LogItems& items) {
    const QString party = Party();
    if (IsRST()) AddColumns(items, QStringLiteral("SNTText 450, RCVText 450"));
    if (IsNR()) AddColumns(items, QStringLiteral("SntNrText 600, RcvNrText 600"));
    if (IsName())
        AddColumns(items, party == QLatin1String("MD") ? QStringLiteral("NameText 900") : QStringLiteral("NameText 1100"));
    AddColumns(items, party == QLatin1String("MARAC") ? QStringLiteral("Exchange1Text 1400")
                                                       : QStringLiteral("Exchange1Text 1200"));
}

// Gives a station signing a county or a mobile suffix the party's own country, whatever country
// its call suggested. IsWorkable and the prefix tests in Exchange1Changed judge by this value.
void CQSOPartyNR::FixPortableCountry(ContactFields& contact) {
    const QString call = contact.CallSign();
    if (!call.contains(QLatin1Char('/'))) return;
    const QString suffix = QsoPartyCallSuffix(call);
    // At least three letters are required here, against two in SpacePressed, so a two-letter
    // suffix never changes the country.
    const bool county = suffix.length() >= 3 && !CountyKey(suffix).isEmpty();
    // Only a single-letter suffix qualifies, so a call ending in /M does and one ending in /MM
    // keeps its country.
    const bool mobile = suffix.length() == 1 && (call.contains(QLatin1String("/M")) || call.contains(QLatin1String("/R")));
    if (!county && !mobile) return;
    contact.SetCountryPrefix(QsoPartyIn(Party(), {"BC", "MCC", "ON"}) ? kCanada : kUSA);
}
