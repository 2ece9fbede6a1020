/*
 * Answers the logger's questions about a contest (columns, entry checks, points, multipliers,
 * score, dupes, printed lines) from one shared settings record, UdcSettings, instead of rules
 * fixed in code. Many settings are comma lists of words and numbers that are interpreted again on
 * each call, so the record has to be filled before the answers mean anything. Points go through
 * the bonus lists first, then through either the word rules or the distance rules. Multiplier
 * rules become SQL conditions, with kExit as the answer for a contact that gives no multiplier.
 * Some methods do more than answer: a few rewrite a setting in capitals, and the section check,
 * the distance points and some multiplier words write to the contact itself.
 */
#include "contests/c_user_choice.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "contest/contest.h"
#include "core/call_checks.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/user_def_contest.h"
#include "contests/dx/rules_kit.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"

using namespace RulesKit;
using UserDefContest::UdcSettings;

namespace {

// Decides throughout the rule lists what is a word and what is a number; pairs are recognised by
// this test and not by their position.
bool Numeric(const QString& text) { return VB::IsNumeric(text); }
int Number16(const QString& text) { return VB::ClampInt16(VB::Val(text)); }
// A negative count gives an empty string, so a width from the settings can be passed as it is.
QString Blanks(qsizetype n) { return QString(std::max<qsizetype>(n, 0), QLatin1Char(' ')); }
// Blanks that bring the value, counted up to n characters, to the width; at least one.
QString Pad(const QString& value, int width, qsizetype n) {
    // The value itself is not cut. With width 8 and n 6, a value of 4 characters gets 4 blanks and
    // fills 8 places, while one of 10 characters counts as 6, gets 2 blanks and takes 12.
    const qsizetype fill = width - std::min(value.size(), n);
    return fill > 0 ? Blanks(fill) : QStringLiteral(" ");
}
// A single blank counts as no entry, as the empty text does; two or more blanks count as an entry.
bool EmptyOrBlank(const QString& text) { return text.isEmpty() || text == QLatin1String(" "); }

// A word with its number at position i of a rule list: a part that is no number followed by
// one that is.
bool IsPair(const QStringList& parts, int i) { return !Numeric(parts[i]) && Numeric(parts[i + 1]); }

// The band words of the rules and whether one names the band of the frequency.
bool BandWordApplies(const QString& word, double kHz, bool distanceMode) {
    // The word has to be in a list before the frequency is looked at, so an arbitrary word that
    // happens to look like a wavelength is not taken for a band.
    static const QStringList words = {"160M", "80M", "40M", "20M", "15M", "10M", "6M",
                                      "4M",   "2M",  "70CM", "23CM", "13CM", "9CM"};
    // These two are accepted for distance rules alone; in ordinary rules they are unknown words
    // and award nothing.
    static const QStringList distanceWords = {"6CM", "3CM"};
    if (!words.contains(word) && !(distanceMode && distanceWords.contains(word))) return false;
    // The wavelength comes as a bare number, so it is tried with both units: a length of 40
    // matches "40M", a length of 70 matches "70CM".
    const QString length = QString::number(TovoLoggerCommon::WavelengthFromFreq(kHz));
    return word == length + QLatin1Char('M') || word == length + QStringLiteral("CM");
}

// The whole number of a numeric exchange or misc text for the "EXCHANGE, *" and "MISC, *" forms.
bool StarForm(const QStringList& parts, int i, Contact& c, int& points) {
    // The caller guarantees that i + 1 exists. With "EXCHANGE, *" and a received exchange of "14"
    // the contact is worth 14 points.
    const QString word = parts[i].trimmed().toUpper();
    if (parts[i + 1].trimmed() != QLatin1String("*")) return false;
    const QString value = word == QLatin1String("EXCHANGE") ? c.Exchange1()
                          : word == QLatin1String("MISC")   ? c.MiscText()
                                                            : QString();
    // A word other than the two leaves the value empty and ends here as well. `points` stays
    // untouched on a false answer, so the caller can go on with the list.
    if (value.isEmpty() || !Numeric(value)) return false;
    points = Number16(value);
    return true;
}

QString FirstWord(const QString& exchange) { return TovoLoggerCommon::TextBefore(exchange, QStringLiteral(" ")).trimmed(); }
QString LastWord(const QString& exchange) { return TovoLoggerCommon::TextFromLast(exchange, QStringLiteral(" ")).trimmed(); }

// Gives null for an object of another kind, and the callers test for that: the fields of a full
// contact, such as its call history, are not available on the others.
Contact* AsContact(ContactFields& object) {
    return object.FieldsKind() == ContactFields::Kind::Contact ? dynamic_cast<Contact*>(&object) : nullptr;
}

}  // namespace

// ================================================================ registration and plain answers

void CUserChoice::RegisterContests(ContestPlugInAPI& api) {
    // The settings are read at the moment of registration. PointsPerContact may be a whole rule
    // list; here it is passed on as one number, while ComputePoints reads the list itself.
    const UserDefContest::Settings& s = UdcSettings;
    api.AddChgContest(s.Name, s.DisplayName, s.CabrilloName, s.Mode, s.DupeType, s.MultiplierName[0],
                      s.MultiplierName[1], s.MultiplierName[2], s.Period, VB::ValInt(s.PointsPerContact),
                      s.CabrilloVersion);
}

QString CUserChoice::MultWindowType() const { return UdcSettings.MultWindowType; }
bool CUserChoice::IsShowMyCountryStations() { return UdcSettings.ShowMyCountryStations; }
bool CUserChoice::IsShowWARCBands() { return UdcSettings.ShowWarcBands; }
QString CUserChoice::ZoneType() { return UdcSettings.ZoneType; }
// The proposed text is ignored: the setting alone decides.
QString CUserChoice::SetSentExch(const QString&) { return UdcSettings.SetSentExch; }
int CUserChoice::Nummults() { return UdcSettings.NumMults; }
bool CUserChoice::IsCQZoneMultContest() { return UdcSettings.CQZoneMultContest; }
QString CUserChoice::FrameText(Contact&) { return UdcSettings.FrameText; }
int CUserChoice::CabrilloFormat() { return UdcSettings.CabrilloFormat; }
QString CUserChoice::DefaultContestExchange(ContestInstance&) { return UdcSettings.DefaultContestExchange; }
QString CUserChoice::SpecialInstructions() { return UdcSettings.SpecialInstructions; }
// Zero or a negative setting means that none was given, and 30 is used.
int CUserChoice::MinimumOffTime() { return UdcSettings.MinimumOffTime > 0 ? UdcSettings.MinimumOffTime : 30; }
bool CUserChoice::UsesWAECountries() { return UdcSettings.UsesWAECountries; }
QString CUserChoice::ScoreSummaryMultNames() { return UdcSettings.ScoreSummaryMultNames.trimmed(); }
QString CUserChoice::GenericPrintStringHeader() { return UdcSettings.GenericPrintStringHeader; }

// The same for each contact: it comes from the contest's setup and not from the contact passed in.
QString CUserChoice::SentExch(Contact&) { return Api().ContestSentExch(); }
// The received exchange lives in the section field. SetRcvdExch writes the same field, trimmed, so
// the two must stay a pair.
QString CUserChoice::RcvdExch(Contact& contact) { return contact.Sect(); }
void CUserChoice::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text.trimmed()); }

// ================================================================ shared helpers

QString CUserChoice::CallAreaAndLetterFor(const QString& call) {
    // A slash fourth from the end means a three-letter suffix such as "/ANT". The digit in such a
    // call says nothing about the area, so there is no answer.
    if (call.size() >= 4 && call[call.size() - 4] == QLatin1Char('/')) return QString();
    for (qsizetype i = 0; i < call.size(); ++i) {
        // The first digit and the character after it: "UA3ABC" gives "3A". A digit at the very end
        // gives just itself, and a call without digits gives the empty text.
        if (call[i].isDigit()) return call.mid(i, 2);
    }
    return QString();
}

bool CUserChoice::IsUAPrefixCall(const ContactFields& contact) {
    // Compares the first two characters as they are, so the call has to be in capitals.
    static const QStringList prefixes = {"UA", "UB", "UC", "UD", "UE", "UF", "UG", "UH", "UI"};
    return prefixes.contains(contact.CallSign().left(2));
}

bool CUserChoice::IsOblastStation(const ContactFields& contact) {
    static const QStringList prefixes = {"UA", "UA2", "UA9", "R1MV", "R1FJ"};
    const Country* country = contact.CountryObject();
    // The country object's prefix is preferred; the prefix stored with the contact is the fallback
    // when there is no such object.
    const QString prefix = country ? country->CountryPrefix() : contact.CountryPrefix();
    if (prefixes.contains(prefix)) return true;
    const QString call = contact.CallSign();
    // These calls and the "/ANT" calls below count whatever country the contact was given, which
    // is why they are tested after the prefix list and not instead of it.
    if (call.startsWith(QLatin1String("R1AN")) || call.startsWith(QLatin1String("RI1AN"))) return true;
    return call.endsWith(QLatin1String("/ANT")) && (call.startsWith(QLatin1Char('R')) || IsUAPrefixCall(contact));
}

QString CUserChoice::SentExchangeWord(const QString& sentExchange, int k) {
    // k counts from 0: for "599 14 AB", k = 1 gives "14". Each blank splits, so two blanks in a
    // row make an empty word between them, and a k past the end gives the empty text.
    return sentExchange.split(QLatin1Char(' ')).value(k).trimmed();
}

int CUserChoice::ConvertZone(ContactFields& contact) { return DxRules::ConvertZone(contact); }

// An empty list adds no condition at all.
QString CUserChoice::MultForSql(const QString& list) {
    if (list.isEmpty()) return QString();
    const QStringList items = list.split(QLatin1Char(','));
    // The parentheses hold the alternatives together, so that the leading "and" applies to the
    // whole list: "UA, UR" becomes one "and" term with two comparisons joined by "or". Items are
    // trimmed, hence blanks after the commas do no harm.
    QString text = QStringLiteral(" and (CountryPrefix  = ") + DBInterface::SqlText(items[0].trimmed());
    for (int i = 1; i < items.size(); ++i)
        text += QStringLiteral(" or CountryPrefix  = ") + DBInterface::SqlText(items[i].trimmed());
    return text + QStringLiteral(") ");
}

bool CUserChoice::StringExistsInFile(const QString& text, const QString& fileName) {
    const QString path = UserDefContest::BonusFilePath(fileName);
    QFile file(path);
    // An empty path is treated like a file that cannot be opened: no bonus, and the scoring goes
    // on with the ordinary rules.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // The points are computed for contact after contact, so a missing file is reported through
        // a once-only check instead of filling the error log.
        if (UserDefContest::NoteMissingBonusFileOnce(fileName.trimmed()))
            CommonWithVemb::WriteErrorLog(QStringLiteral("User Defined contest, BonusPoints2 error! ") + fileName.trimmed() +
                                          QStringLiteral(" cannot be read"));
        return false;
    }
    const QString content = QString::fromLatin1(file.readAll());
    // A whole entry: the call is not the tail of a longer one.
    const QRegularExpression entry(QStringLiteral("(?<![A-Za-z0-9/])") + QRegularExpression::escape(text) +
                                   QLatin1Char(','));
    // The comma right after the call closes the match: "K1AB" is not found in "K1ABC,", nor
    // "K1ABC" in "DK1ABC,". An empty text is refused, since its pattern would be a mere comma.
    return !text.isEmpty() && entry.match(content).hasMatch();
}

QString CUserChoice::Lookup(const QString& type, const QString& abbreviation) {
    return Api().ValidateViaLookup(type, abbreviation);
}

// True where the section follows from the call's area, so that QsoErrorString can compare the
// entered section with the one the call leads to.
bool CUserChoice::HasCallDerivedSection(const ContactFields& contact) const {
    const QString type = UdcSettings.MultWindowType;
    return (type == QLatin1String("OBLAST") && IsOblastStation(contact)) ||
           (type == QLatin1String("LU-PROVIN") && contact.CountryPrefix() == QLatin1String("LU"));
}

// ================================================================ exchange entry and checks

void CUserChoice::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    // Only the exact default "001" makes the field a serial number. Text that is not numeric goes
    // to the section even in such a contest.
    if (UdcSettings.DefaultContestExchange == QLatin1String("001") && Numeric(text))
        contact.SetNR(VB::ValInt(text));
    else
        contact.SetSect(text);
}

// Fills the exchange box from the best source at hand: an earlier contact in the log, then the
// call history, then the Lookup list. The later sources are tried just while the box is still
// empty.
void CUserChoice::SpacePressed(Contact& contact, bool, QLineEdit* box, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!box) return;
    const QString call = contact.CallSign();
    const QString old = Api().LogGetColumn(call, QStringLiteral("Exchange1"));
    // An earlier exchange ends the search even if it is not used, and it replaces what the box
    // holds.
    if (!old.isEmpty()) {
        const QString& dce = UdcSettings.DefaultContestExchange;
        // Where the exchange contains a serial number, a numeric one from an earlier contact is
        // that contact's number and would be wrong for this one, so the box is left as it is.
        const bool numbered = dce.startsWith(QLatin1String("001")) || dce.endsWith(QLatin1String("001"));
        if (!(numbered && Numeric(old))) box->setText(old);
        return;
    }
    const auto history = contact.CallHist();
    // Unlike the log's exchange, the history does not overwrite what was already typed.
    if (gCallHistoryLookup && box->text().isEmpty() && history) box->setText(history->Sect());
    if (!box->text().isEmpty()) return;
    const QString type = UdcSettings.MultWindowType;
    if (type == QLatin1String("OBLAST") && IsOblastStation(contact)) {
        box->setText(Lookup(type, CallAreaAndLetterFor(call)));
    } else if (type == QLatin1String("LU-PROVIN") && contact.CountryPrefix() == QLatin1String("LU")) {
        // For these stations the exchange kept in the history goes before the one derived from the
        // call area.
        const QString fromHistory = history ? history->Exchange1() : QString();
        box->setText(!fromHistory.isEmpty() ? fromHistory : Lookup(type, CallAreaAndLetterFor(call)));
    } else {
        // With nothing derivable from the call, the section the contact already holds is looked
        // up, which puts the list's own form in the box.
        box->setText(Lookup(type, contact.Sect()));
    }
}

// An empty answer means that the contact passes. The named rules are compared as whole words and
// return at once; any other rule text falls through to the section check at the end.
QString CUserChoice::QsoErrorString(Contact& contact) {
    // The setting itself is changed to capitals, so the rule may be written in either case.
    UdcSettings.QsoErrorString = UdcSettings.QsoErrorString.toUpper();
    const QString rule = UdcSettings.QsoErrorString.trimmed();
    const QString exchange = contact.Exchange1();
    if (rule.isEmpty()) return QString();
    // An empty exchange passes here; NUMERIC_NOT_EMPTY is the rule that demands one.
    if (rule == QLatin1String("NUMERIC"))
        return !exchange.isEmpty() && !Numeric(exchange) ? QStringLiteral("Only numeric value must be entered !") : QString();
    if (rule == QLatin1String("NUMERIC_NOT_EMPTY")) {
        if (exchange.isEmpty()) return QStringLiteral("Numeric value is required !");
        return Numeric(exchange) ? QString() : QStringLiteral("Only numeric value must be entered !");
    }
    // Twelve characters pass, thirteen do not, and an empty exchange is accepted.
    if (rule == QLatin1String("ANY")) return exchange.size() > 12 ? QStringLiteral("12 characters max !") : QString();
    if (rule == QLatin1String("ANY_NOT_EMPTY")) return exchange.isEmpty() ? QStringLiteral("Invalid Exchange !") : QString();
    if (rule == QLatin1String("GRID")) {
        QString grid = contact.GridSquare();
        if (grid.isEmpty()) return QStringLiteral("Grid required");
        // The length chooses the check, four or six characters. Any other length is refused
        // without asking the validity check.
        if (grid.size() == 4) return Api().IsValidGrid(grid, 4) ? QString() : QStringLiteral("Grid range is: AA00 - RR99");
        if (grid.size() == 6)
            return Api().IsValidGrid(grid, 6) ? QString() : QStringLiteral("Grid range is: AA00AA - RR99XX");
        return QStringLiteral("Grid range is: AA00 - RR99");
    }
    // A section check against the Lookup list of the multiplier window's type.
    const QString type = UdcSettings.MultWindowType;
    // Without a multiplier window there is no list to check against, so each section passes.
    if (type == QLatin1String("OFF")) return QString();
    QString expected;
    if (HasCallDerivedSection(contact)) {
        expected = Lookup(type, CallAreaAndLetterFor(contact.CallSign()));
        // The entered section has to equal the one the call's area leads to. A different one
        // clears the result and is then handled like a section missing from the list.
        if (expected != contact.Sect()) expected.clear();
    } else {
        expected = Lookup(type, contact.Sect());
    }
    if (expected.isEmpty()) {
        // OR_EMPTY is searched for inside the rule text, so it can be joined to other words. It
        // excuses an empty section but not a wrong one.
        if (!rule.contains(QLatin1String("OR_EMPTY"))) return QStringLiteral("Missing/Invalid Section!");
        if (!contact.Sect().isEmpty()) return QStringLiteral("Invalid Section!");
    }
    // A passing check also writes: the section is replaced by the form the list returned. A caller
    // that only wants to know whether the contact is valid still gets a changed contact.
    contact.SetSect(expected);
    return QString();
}

bool CUserChoice::IsWorkable(ContactFields& contact) {
    const QString prefix = contact.CountryPrefix();
    // A call of no country cannot be worked; a station at sea or in the air is of none, yet
    // may be.
    if (prefix.isEmpty() && !TovoLoggerCommon::IsMobileOffLand(contact.CallSign())) return false;
    // No rule means that each call which got past the country test is workable.
    if (UdcSettings.IsWorkable.trimmed().isEmpty()) return true;
    UdcSettings.IsWorkable = UdcSettings.IsWorkable.toUpper();
    const QString rule = UdcSettings.IsWorkable;
    const QString continent = ContinentOf(contact);
    // A station at sea or in the air is of no country the rule names.
    const QString land = RulesKit::LandCountryPrefix(contact);
    if (rule == QLatin1String("ANY")) return true;
    if (rule == QLatin1String("MYCOUNTRYONLY")) return land == Api().MyCountryPrefix();
    if (rule == QLatin1String("MYCONTINENTONLY")) return continent == Api().MyContinent();
    if (rule == QLatin1String("EXCEPTMYCOUNTRY")) return land != Api().MyCountryPrefix();
    static const QList<std::pair<QString, QString>> continents = {{"ASIAONLY", "AS"}, {"NAONLY", "NA"}, {"SAONLY", "SA"},
                                                                  {"EUONLY", "EU"},   {"AFONLY", "AF"}, {"OCONLY", "OC"}};
    for (const auto& [word, code] : continents)
        if (rule == word) return continent == code;
    // A rule that is none of the words above is read as a list of country prefixes: "K, VE" admits
    // those two. The comparison is of whole items, so "K" does not admit "KL".
    const QStringList items = rule.split(QLatin1Char(','));
    return !land.isEmpty() && std::any_of(items.begin(), items.end(), [&](const QString& item) { return item.trimmed() == land; });
}

// The first columns are the same for each contest; the settings add theirs after them, in the
// order they are written there.
void CUserChoice::LogInfo(LogItems& items) {
    items.Add(LogItemCode::TS, 1500);
    items.Add(LogItemCode::Callsign, 1200);
    items.Add(LogItemCode::Freq, 900);
    if (Api().IsRoverMode()) items.Add(LogItemCode::RoverLocation, 800);
    items.Add(LogItemCode::Mode, 500);
    static const QList<std::pair<QString, LogItemCode>> columns = {
        {"SentReport", LogItemCode::SNT},         {"SentNR", LogItemCode::SentNR},
        {"ReceiveReport", LogItemCode::RCV},      {"NR", LogItemCode::NR},
        {"IsMultiplier1", LogItemCode::IsMultiplier1}, {"IsMultiplier2", LogItemCode::IsMultiplier2},
        {"IsMultiplier3", LogItemCode::IsMultiplier3}, {"CountryPrefix", LogItemCode::CountryPrefix},
        {"GridSquare", LogItemCode::GridSquare},  {"Exchange1", LogItemCode::Exchange1},
        {"MiscText", LogItemCode::MiscText},      {"Points", LogItemCode::Points},
        {"opname", LogItemCode::Name},            {"Comment", LogItemCode::Comment}};
    // The outer loop runs over the settings, not over the table, which keeps the user's order and
    // widths. Names must match in case, and unknown ones add no column.
    for (const UserDefContest::Field& f : UserDefContest::Pairs(UdcSettings.LogInfo)) {
        for (const auto& [name, code] : columns)
            if (f.name == name) items.Add(code, f.width);
    }
}

void CUserChoice::EntryWindowInfo(LogItems& items) {
    static const QStringList fields = {"SNTText",       "SntNrText",   "RCVText",  "RcvNrText", "GridSquareText",
                                       "Exchange1Text", "CommentText", "NameText", "MiscText"};
    for (const UserDefContest::Field& f : UserDefContest::Pairs(UdcSettings.EntryWindowInfo)) {
        // The test comes before LogItemCodeOf, so a name that is not an entry field is skipped and
        // never turned into a code.
        if (fields.contains(f.name)) items.Add(LogItemCodeOf(f.name), f.width);
    }
    // A contest run in sessions starts its first session from the plan in the file.
    SessionWindowServices* window = gSessionWindow;
    // Without a session window, or with a blank plan, nothing is started. The plan's text is set
    // before ResetDupes is called, so it is in place when the session begins.
    if (!UdcSettings.MultipleSessions.trimmed().isEmpty() && window && window->ResetDupesTime() == 2.0) {
        window->SetSNTText(UdcSettings.MultipleSessions);
        window->ResetDupes();
    }
}

QString CUserChoice::SetSentTimeForContact(Contact&) {
    if (!UdcSettings.SetSentTimeForContact) return QString();
    return RulesKit::SentTimeForFocusWindow();
}

// ================================================================ points

int CUserChoice::ComputePoints(Contact& contact) {
    const QString call = contact.CallSign();
    // Fewer than three characters is not yet a call and is worth nothing, whatever the rules say.
    if (call.size() < 3) return 0;
    const QStringList bonus = UdcSettings.BonusPoints.split(QLatin1Char(','));
    if (!UdcSettings.BonusPoints.isEmpty() && bonus.size() >= 2) {
        for (int i = 0; i + 1 < bonus.size(); ++i) {
            // The scan moves one item at a time and skips positions that are no word and number.
            // In "K1ABC,10,DL,5" the position holding "10,DL" is passed over, and "DL,5" is found
            // next.
            if (!IsPair(bonus, i)) continue;
            const QString word = bonus[i].trimmed();
            const QString upper = word.toUpper();
            // A word can name a full call, a country or the last two characters of the call, so
            // "/P" gives the bonus to portable stations. "/QRP" is longer than two characters and
            // needs its own test.
            if (call == word || (!word.isEmpty() && RulesKit::LandCountryPrefix(contact) == word) || call.right(2) == upper ||
                (upper == QLatin1String("/QRP") && call.endsWith(QLatin1String("/QRP"))))
                return Number16(bonus[i + 1]);
        }
    }
    const QStringList bonusFile = UdcSettings.BonusPoints2.split(QLatin1Char(','));
    // Here the number comes first and the file name second, the reverse of the bonus list above:
    // "5,calls.txt" gives 5 points to a call found in the file.
    if (!UdcSettings.BonusPoints2.isEmpty() && bonusFile.size() >= 2 && !Numeric(bonusFile[1]) && Numeric(bonusFile[0]) &&
        StringExistsInFile(call, bonusFile[1]))
        return Number16(bonusFile[0]);
    const QStringList parts = UdcSettings.PointsPerContact.split(QLatin1Char(','));
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // VHF and UHF contests count by distance. Without a station or a current contest the word
    // rules are used.
    if (contest && contest->IsVhfUhf()) return DistancePoints(contact, parts);
    return RulePoints(contact, parts);
}

// Whether a rule word that is not a band word holds for the contact; no answer when the word is
// none of them. Distance rules know only the country, continent, SSB/CW and field words.
std::optional<bool> CUserChoice::ContactWordApplies(const QString& w, Contact& c, bool distanceRule) {
    // No answer and false are different results: after false the word is known and the pair is
    // finished, while after no answer the caller tries the word as a band.
    const QString mode = c.Mode();
    if (w == QLatin1String("MYCOUNTRY")) return Api().IsSameCountry(c);
    // Only a match is answered. Another country's prefix cannot be told from an unknown word here,
    // so it falls through to the end.
    if (!w.isEmpty() && w == RulesKit::LandCountryPrefix(c)) return true;
    if (w == QLatin1String("SAMECONTINENT")) return Api().IsSameContinent(c);
    if (w == QLatin1String("OTHERCONTINENT")) return !Api().IsSameContinent(c);
    // Matches by the ending, so USB and LSB count as well as SSB.
    if (w == QLatin1String("SSB")) return mode.endsWith(QLatin1String("SB"));
    if (w == QLatin1String("CW")) return mode == QLatin1String("CW");
    if (w == QLatin1String("ISMISC")) return !EmptyOrBlank(c.MiscText());
    if (w == QLatin1String("ISCOMMENT")) return !c.Comment().isEmpty();
    if (w == QLatin1String("ISEXCH")) return !EmptyOrBlank(c.Exchange1());
    // The words below are unknown to distance rules, where a pair such as "FM,2" has no effect.
    if (distanceRule) return std::nullopt;
    if (w == QLatin1String("FM")) return mode == QLatin1String("FM");
    if (w == QLatin1String("PSK")) return mode.contains(QLatin1String("PSK"));
    if (w == QLatin1String("RTTY")) return mode == QLatin1String("RTTY");
    // Wider than the RTTY and PSK words together with their own pairs: one entry covers both,
    // including modes that merely contain either name.
    if (w == QLatin1String("DIGI")) return mode.contains(QLatin1String("RTTY")) || mode.contains(QLatin1String("PSK"));
    if (w == QLatin1String("EXCHISNUM")) return !c.Exchange1().isEmpty() && Numeric(c.Exchange1());
    if (w == QLatin1String("MISCISNUM")) return !c.MiscText().isEmpty() && Numeric(c.MiscText());
    if (w == QLatin1String("EXCHISNOTNUM")) return !c.Exchange1().isEmpty() && !Numeric(c.Exchange1());
    return std::nullopt;
}

int CUserChoice::RulePoints(Contact& c, const QStringList& parts) {
    // A single item is a flat value: "3" gives 3 points for each contact.
    if (parts.size() == 1) return VB::ValLong(parts[0]);
    int bandPoints = 0;
    bool bandApplied = false;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (!IsPair(parts, i)) {
            int points = 0;
            // A pair with "*" has no number, so IsPair refuses it and it is looked for here. Its
            // value ends the scan like a contact word does.
            if (StarForm(parts, i, c, points)) return points;
            continue;
        }
        const QString w = parts[i].trimmed().toUpper();
        const int n = Number16(parts[i + 1]);
        if (const std::optional<bool> applies = ContactWordApplies(w, c, false)) {
            // A word about the contact ends the scan, while a band word is only remembered. With
            // "40M,2,SAMECONTINENT,1" a 40 m contact on the same continent earns 1, although the
            // band came first; one with another continent earns 2.
            if (*applies) return n;
        } else if (BandWordApplies(w, c.Freq(), false)) {
            // When several band words apply, the last one in the list stays.
            bandPoints = n;
            bandApplied = true;
        }
    }
    // With no rule applying, or with a band value of 0, the contact is worth 1. A contact word
    // with 0 has returned its 0 above.
    return bandApplied && bandPoints != 0 ? bandPoints : 1;
}

int CUserChoice::DistancePoints(Contact& c, const QStringList& parts) {
    const QString grid = c.GridSquare();
    const QString myGrid = Api().MyGridSquare();
    // The own square is settled before the distance and before the rule words. The dash takes the
    // place of a bearing, as there is none.
    if (grid == myGrid) {
        c.SetMiscText(QStringLiteral("-"));
        return 1;
    }
    // Only squares of four or six characters can be measured; others count as 0 km.
    const double km = grid.size() == 4 || grid.size() == 6 ? c.KMDistance(myGrid) : 0.0;
    // Adding a half before rounding lifts a part of a kilometre to the next whole one: 123.4 km
    // becomes 123.9 and then 124 points.
    qint64 points = qint64(VB::Round(km + 0.5));
    if (parts.size() >= 2) {
        qint64 factor = 0;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            if (!IsPair(parts, i)) {
                int fixed = 0;
                if (StarForm(parts, i, c, fixed)) return fixed;
                continue;
            }
            const QString w = parts[i].trimmed().toUpper();
            const int n = Number16(parts[i + 1]);
            // The words that decide end the scan with their own points, before any band factor.
            if (const std::optional<bool> applies = ContactWordApplies(w, c, true)) {
                // This return also skips the bearing at the end, so MiscText keeps what it held.
                if (*applies) return n;
            } else if (BandWordApplies(w, c.Freq(), true)) {
                // As in RulePoints, a later band word replaces an earlier one. The factor is
                // applied after the loop, because a contact word further on may still decide.
                factor = n;
            }
        }
        // With 124 points and a factor of 3 the contact earns 372. A factor of 0 or less leaves
        // the distance as it is.
        if (factor > 0) points *= factor;
        // Applies where there is a rule list: a contact without a measurable distance still earns
        // a point.
        if (points == 0) points = 1;
    }
    // The bearing is written for six-character squares alone, as three digits: 45 degrees becomes
    // "045". It replaces the contact's misc text.
    if (grid.size() == 6) {
        const QString from = gStation ? gStation->GridSquare() : myGrid;
        c.SetMiscText(VB::FormatZeros(VB::Round(TovoLoggerCommon::GridBearing(from, grid)), 3));
    }
    // The product was formed in 64 bits; it is limited before the cast so that it cannot wrap into
    // another value.
    return int(std::clamp<qint64>(points, INT32_MIN, INT32_MAX));
}

// ================================================================ multipliers and score

QString CUserChoice::MultCondition(ContactFields& contact, int m) {
    // Multipliers are numbered from 1 and the settings arrays from 0, so m must be 1, 2 or 3.
    const int k = m - 1;
    if (UdcSettings.MultSqlString[k] == QLatin1String("N/A")) return kExit;
    UdcSettings.MultSqlString[k] = UdcSettings.MultSqlString[k].toUpper();
    const QString rule = UdcSettings.MultSqlString[k];
    const QString prefix = contact.CountryPrefix();
    // The country and section limits are checked before the rule words, so an excluded contact
    // leaves without any word writing to it.
    if (!UdcSettings.CountMultOnlyFor[k].isEmpty() && !UdcSettings.CountMultOnlyFor[k].contains(prefix)) return kExit;
    if (!UdcSettings.DoNotCountMultOnlyFor[k].isEmpty() && UdcSettings.DoNotCountMultOnlyFor[k].contains(prefix))
        return kExit;
    if (!UdcSettings.CountMultOnlyForSec[k].isEmpty() && !UdcSettings.CountMultOnlyForSec[k].contains(contact.Sect()))
        return kExit;
    bool final = false;
    QString condition = MultWordCondition(contact, m, rule, final);
    // A final condition goes out without the band, country and session parts added below.
    if (condition == kExit || final) return condition;
    // BAND is a modifier that may stand anywhere in the rule. With it the same country counts
    // again on another band; without it, once.
    if (rule.contains(QLatin1String("BAND"))) condition += BandClause(contact.Freq());
    // The contact itself has already passed this list; the same limit in the SQL keeps contacts of
    // other countries from being found as earlier ones.
    if (!UdcSettings.CountMultOnlyFor[k].isEmpty()) condition += MultForSql(UdcSettings.CountMultOnlyFor[k]);
    LimitToSession(condition, contact);
    return condition;
}

// The condition of the first rule word the rule holds; "EXIT" when the contact lacks what the
// word needs or is the own value. `final`: the answer stands as it is, without band, country
// list or session limits.
QString CUserChoice::MultWordCondition(ContactFields& c, int m, const QString& rule, bool& final) {
    // The words are searched for inside the rule text and the first hit decides, so the order of
    // the tests is part of the rules. Moving one can change what an existing contest counts.
    const bool notMe = UdcSettings.DoNotCountMeAsMult[m - 1];
    const QString sent = Api().ContestSentExch();
    // Only the first and the last word of the sent exchange are taken for the own value; one in
    // the middle is not noticed.
    auto ownWord = [&](const QString& value) { return FirstWord(sent) == value || LastWord(sent) == value; };
    // The own value is refused only when the setting for this multiplier says so; otherwise it
    // counts like any other.
    auto unlessOwn = [&](bool own, const QString& condition) { return notMe && own ? kExit : condition; };
    const QString prefix = c.CountryPrefix();

    // Recognised for the first multiplier alone. For the second and third the word is passed over
    // and the rest of the rule is searched.
    if (m == 1 && rule.contains(QLatin1String("FIRSTQSO"))) {
        if (prefix.isEmpty()) return kExit;
        return unlessOwn(Api().MyCountryPrefix() == prefix, Equals(QStringLiteral("Continent"), QStringLiteral(" ")));
    }
    if (rule.contains(QLatin1String("COUNTRY"))) {
        if (prefix.isEmpty()) return kExit;
        return unlessOwn(Api().MyCountryPrefix() == prefix, Equals(QStringLiteral("CountryPrefix"), prefix));
    }
    if (rule.contains(QLatin1String("CQZONE"))) {
        // The zone comes from the country's data and not from what was received, so a contact
        // without a country object, or with zone 0, gives no multiplier.
        const Country* country = c.CountryObject();
        if (!country || country->CQZone() == 0) return kExit;
        const int zone = country->CQZone();
        return unlessOwn(gStation && gStation->CQZone() == zone, Equals(QStringLiteral("ZN"), zone));
    }
    if (rule.contains(QLatin1String("IARUZONE"))) {
        if (c.MiscText().isEmpty()) return kExit;
        // The own zone is compared as a number, but the log is searched for the two-digit text,
        // zone 8 as "08".
        return unlessOwn(gStation && gStation->IARUZone() == VB::Val(c.MiscText()),
                         Equals(QStringLiteral("MiscText"), Zeros(ConvertZone(c), 2)));
    }
    if (rule.contains(QLatin1String("SECTION"))) {
        const QString sect = c.Sect();
        if (sect.isEmpty()) return kExit;
        const QString type = UdcSettings.MultWindowType;
        // Both provinces are derived from the calls, not from the exchange. The own province is
        // refused here whatever DoNotCountMeAsMult says, since this branch does not use that
        // setting.
        if (m == 1 && type == QLatin1String("LU-PROVIN") && prefix == QLatin1String("LU")) {
            const QString theirs = Lookup(type, CallAreaAndLetterFor(c.CallSign()));
            const QString mine = Lookup(type, CallAreaAndLetterFor(Api().MyCall()));
            // Set before the return so that the caller hands the condition on without further
            // limits.
            final = true;
            return theirs != mine ? Equals(QStringLiteral("Sect"), sect) : kExit;
        }
        if (notMe && ownWord(sect)) return kExit;
        // The list serves as a check of validity; the condition below searches for the section as
        // the contact holds it, not for the list's answer.
        const QString expected = type == QLatin1String("OBLAST") && IsOblastStation(c)
                                     ? Lookup(QStringLiteral("OBLAST"), CallAreaAndLetterFor(c.CallSign()))
                                     : Lookup(type, sect);
        return expected.isEmpty() ? kExit : Equals(QStringLiteral("Sect"), sect);
    }
    const QString grid = c.GridSquare();
    // Has to stand before GRID, because "SGRID" contains that word and would otherwise be treated
    // as the full square.
    if (rule.contains(QLatin1String("SGRID"))) {
        if (grid.isEmpty()) return kExit;
        // The first four characters decide: "JO60AB" searches for "JO60%", so "JO60XY" in the log
        // makes it no new multiplier.
        return unlessOwn(ownWord(grid), QStringLiteral("GridSquare like ") + DBInterface::SqlText(grid.left(4) + QLatin1Char('%')));
    }
    if (rule.contains(QLatin1String("GRID"))) {
        if (grid.isEmpty()) return kExit;
        return unlessOwn(ownWord(grid), Equals(QStringLiteral("GridSquare"), grid));
    }
    if (rule.contains(QLatin1String("COMMENT"))) {
        if (c.Comment().isEmpty()) return kExit;
        return unlessOwn(ownWord(c.Comment()), Equals(QStringLiteral("Comment"), c.Comment()));
    }
    if (rule.contains(QLatin1String("MISC"))) {
        if (EmptyOrBlank(c.MiscText())) return kExit;
        return unlessOwn(ownWord(c.MiscText()), Equals(QStringLiteral("MiscText"), c.MiscText()));
    }
    if (rule.contains(QLatin1String("WPXPREFIX"))) {
        const QString wpx = c.WPXPrefix();
        if (wpx.isEmpty()) return kExit;
        // The own prefix is recognised by the start of the own call, as no prefix is worked out
        // for it here.
        return unlessOwn(Api().MyCall().startsWith(wpx), Equals(QStringLiteral("WPXPrefix"), wpx));
    }
    if (rule.contains(QLatin1String("CALLSIGN"))) {
        // A call that has a suffix is first copied to MiscText, and the condition then searches
        // the Call column for that text. Asking for the condition thus changes the contact.
        if (!TovoLoggerCommon::CallSuffix(c.CallSign()).isEmpty()) c.SetMiscText(c.CallSign());
        return Equals(QStringLiteral("Call"), c.MiscText());
    }
    if (rule.contains(QLatin1String("CALLHIST"))) {
        Contact* contact = AsContact(c);
        const auto history = contact ? contact->CallHist() : nullptr;
        // The tests run from the plain switch to the history search, and the null test must stay
        // before Lookup. Only a call the history knows counts, so an object that is no full
        // contact is refused.
        if (!gCallHistoryLookup || TovoLoggerCommon::CallSuffix(c.CallSign()).isEmpty() || !history ||
            !history->Lookup(c.CallSign()))
            return kExit;
        // Done after the tests have passed, so a refused contact keeps its misc text.
        c.SetMiscText(c.CallSign());
        return Equals(QStringLiteral("Call"), c.MiscText());
    }
    if (rule.contains(QLatin1String("EXCHANGE"))) {
        if (c.Exchange1().isEmpty()) return kExit;
        return unlessOwn(ownWord(c.Exchange1()), Equals(QStringLiteral("Exchange1"), c.Exchange1()));
    }
    // A rule without any known word gives no multiplier rather than an unrestricted condition.
    return kExit;
}

// Multipliers that count anew in each session look only at the contact's own session.
void CUserChoice::LimitToSession(QString& condition, ContactFields& contact) { RulesKit::LimitToSession(condition, contact); }

int CUserChoice::IsMultPer(int multNr) {
    int scope = UdcSettings.IsMultPer;
    // A value for the single multiplier goes before the general one, and 0 means that none is set.
    // With 1 in general and 3 for the second, multiplier 2 gets 3 and the others 1.
    if (multNr >= 1 && multNr <= 3 && UdcSettings.IsMultNPer[multNr - 1] != 0) scope = UdcSettings.IsMultNPer[multNr - 1];
    // An out-of-range value becomes 0; there is no return to the general setting.
    return scope >= 0 && scope <= 4 ? scope : 0;
}

int CUserChoice::MultiplierBands() {
    const int set = UdcSettings.MultiplierBands;
    // Settings 1 to 4 become 1000 to 1003; anything else is answered like 1.
    return set >= 1 && set <= 4 ? 999 + set : 1000;
}

namespace {
// ComputeScore and ScoreSqlString share this test, so the score shown and the one the database
// computes agree on whether multipliers take part.
bool MultipliersInUse() {
    const UserDefContest::Settings& s = UdcSettings;
    return s.IsMultPer != 0 || s.MultMult[0] != 0 || s.MultMult[1] != 0 || s.MultMult[2] != 0;
}
}  // namespace

ScoreValue CUserChoice::ComputeScore(int points, int mult1, int mult2, int mult3) {
    if (!MultipliersInUse()) return points;
    // Each count is weighted by its own factor and the results are added: counts 10, 5 and 0 with
    // factors 1, 2 and 0 give 20, so 100 points score 2000. The arithmetic is in 64 bits from the
    // first product on.
    const qint64 m = qint64(mult1) * UdcSettings.MultMult[0] + qint64(mult2) * UdcSettings.MultMult[1] +
                     qint64(mult3) * UdcSettings.MultMult[2];
    // Before the first multiplier the points stand as they are instead of being multiplied to 0.
    return ScoreValue(qint64(points) * (m == 0 ? 1 : m));
}

QString CUserChoice::ScoreSqlString() {
    return MultipliersInUse() ? QStringLiteral(" m1 * TotalPoints as TotalScore ")
                              : QStringLiteral(" TotalPoints as TotalScore");
}

// ================================================================ dupes, times and lines

QString CUserChoice::DupeSqlString(ContactFields& object) {
    Contact* c = AsContact(object);
    if (!c) return QString();
    // Each clause starts with "and" because it extends a condition the caller already has. It
    // narrows the search: with 3, an earlier contact in another mode does not match. Other
    // settings add nothing.
    switch (UdcSettings.DupeSqlString) {
    case 1: return QStringLiteral(" and ") + Equals(QStringLiteral("sect"), c->Sect());
    case 2: return QStringLiteral(" and ") + Equals(QStringLiteral("exchange1"), c->Exchange1()) + QLatin1Char(' ');
    case 3: return QStringLiteral(" and ") + Equals(QStringLiteral("Mode"), c->Mode()) + QLatin1Char(' ');
    case 4: return QStringLiteral(" and ") + Equals(QStringLiteral("GridSquare"), c->GridSquare()) + QLatin1Char(' ');
    default: return QString();
    }
}

QString CUserChoice::DigitalModeSqlString(ContactFields& contact) {
    return UdcSettings.DigitalModeSqlString ? DigitalGroupClause(contact.Mode()) : QString();
}

namespace {
QDateTime FromDayHour(const QDateTime& date, const UserDefContest::DayHour& dh) {
    // The day is taken in UTC and cut to midnight, so the time of day of the given date has no
    // effect on the result.
    const QDateTime midnight(date.toUTC().date(), QTime(0, 0), Qt::UTC);
    const int back = VB::Weekday(midnight, dh.day);
    // The hours may have a fraction, hence the step through milliseconds: 12.5 hours are
    // 45,000,000.
    return midnight.addDays(-back).addMSecs(qRound64(dh.hours * 3600000.0));
}
}  // namespace

QDateTime CUserChoice::StartOfContest(const QDateTime& date) {
    // No start set gives the zero day of Visual Basic dates, early enough to leave out no contact.
    if (UdcSettings.StartOfContest.isEmpty()) return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    if (const auto dh = UserDefContest::DayHourOf(UdcSettings.StartOfContest)) return FromDayHour(date, *dh);
    // A start that is given but cannot be read as day and hour falls back to the weekend's
    // Saturday.
    return SaturdayOfContestWeekend(date);
}

QDateTime CUserChoice::EndOfContest(const QDateTime& date) {
    if (const auto dh = UserDefContest::DayHourOf(UdcSettings.EndOfContest)) return FromDayHour(date, *dh);
    // Without a readable end the contest lasts two days from its start, so this depends on
    // StartOfContest's own fallbacks.
    return StartOfContest(date).addDays(2);
}

bool CUserChoice::IsQsoNumbersByBand() {
    // 1 numbers by band for everyone, 2 only in the multi-multi category; other values never do.
    if (UdcSettings.QsoNumbersByBand == 1) return true;
    return UdcSettings.QsoNumbersByBand == 2 && Api().IsMultiMulti();
}

QString CUserChoice::CabrilloString(Contact& c) {
    ContestPlugInAPI& api = Api();
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13);
    const QString sent = api.ContestSentExch();
    // The settings give the order and widths of the fields. An unknown name adds nothing, not even
    // its width, so the columns after it move to the left.
    for (const UserDefContest::Field& f : UserDefContest::Pairs(UdcSettings.CabrilloString)) {
        // A negative width is raised to 0 before it reaches the padding functions.
        const int width = std::max(f.width, 0);
        const QString& n = f.name;
        QString value;
        if (n == QLatin1String("Space")) {
            line += Blanks(width);
            continue;
        }
        // A rover sends the place it is at, which can differ from contact to contact, so it is
        // taken from the contact and not from the contest's setup.
        if (n == QLatin1String("SentExch")) value = api.IsRoverMode() ? c.RoverLocation() : sent;
        else if (n == QLatin1String("SNT")) value = c.SNT();
        else if (n == QLatin1String("CallSign")) value = c.CallSign();
        else if (n == QLatin1String("RCV")) value = c.RCV();
        else if (n == QLatin1String("RcvNr")) value = Zeros(c.NR(), 3);
        else if (n == QLatin1String("SentNr") || n == QLatin1String("SentNR")) value = Zeros(c.SentNR(), 3);
        else if (n == QLatin1String("GridSquare")) value = c.GridSquare();
        else if (n == QLatin1String("Exchange1")) value = c.Exchange1();
        else if (n == QLatin1String("Comment")) value = c.Comment();
        else if (n == QLatin1String("Name")) value = c.name();
        else if (n == QLatin1String("Misc")) value = c.MiscText();
        else if (n.startsWith(QLatin1String("SentExchPart")) && n.size() == 13 && n[12] >= QLatin1Char('1') &&
                 n[12] <= QLatin1Char('3'))
            value = SentExchangeWord(sent, n[12].digitValue() - 1);
        else
            continue;
        // Calls have a padding function of their own, here as for the own call at the start of the
        // line.
        line += n == QLatin1String("CallSign") ? ContestPlugInAPI::CallPad(value, width)
                                               : ContestPlugInAPI::StrPad(value, width);
    }
    // The transmitter's number closes the line, and the two categories take it from different
    // fields. No blank is put before it, so the widths in the settings have to leave the gap.
    if (api.IsMultiMulti()) line += VB::NumberText(c.ContactNetworkedCompNr());
    else if (api.IsMultiTwo()) line += QString::number(c.Run1Run2());
    return line;
}

QString CUserChoice::GenericPrintString(Contact& c) {
    // The time is converted to UTC before the date is formed, as the day can differ from the local
    // one.
    const QDateTime ts = c.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(c.Freq(), 1), 9);
    // Exactly four characters: a longer mode is cut and a shorter one filled up, which keeps the
    // columns after it in place.
    line += QLatin1Char(' ') + c.Mode().left(4).leftJustified(4, QLatin1Char(' '));
    line += QLatin1Char(' ') + LeftIn(gStation ? gStation->MyCall() : Api().MyCall(), 12);
    const QString sent = Api().ContestSentExch();
    for (const UserDefContest::Field& f : UserDefContest::Pairs(UdcSettings.GenericPrintString)) {
        const int width = f.width;
        const QString& n = f.name;
        // `counted` limits how much of the value is set against the width, not how much is
        // printed: a comment longer than 19 characters appears in full and pushes the rest of the
        // line to the right.
        auto after = [&](const QString& lead, const QString& v, qsizetype counted) { line += lead + v + Pad(v, width, counted); };
        // Pad gives at least one blank, so a value as long as its column still stands apart: "599"
        // in width 3 takes four places.
        auto rightAligned = [&](const QString& v) { line += Pad(v, width, v.size()) + v; };
        if (n == QLatin1String("SNT")) rightAligned(c.SNT().left(3));
        else if (n == QLatin1String("RCV")) rightAligned(c.RCV().left(3));
        else if (n == QLatin1String("CallSign")) after(QStringLiteral("  "), c.CallSign(), c.CallSign().size());
        else if (n == QLatin1String("RcvNr")) line += QStringLiteral("  ") + Zeros(c.NR(), 3);
        else if (n == QLatin1String("SentNr") || n == QLatin1String("SentNR")) line += QStringLiteral("  ") + Zeros(c.SentNR(), 3);
        else if (n == QLatin1String("SentExch")) after(QStringLiteral(" "), sent.trimmed(), 6);
        else if (n.startsWith(QLatin1String("SentExchPart")) && n.size() == 13 && n[12] >= QLatin1Char('1') &&
                 n[12] <= QLatin1Char('3'))
            after(QStringLiteral(" "), SentExchangeWord(sent, n[12].digitValue() - 1), 6);
        else if (n == QLatin1String("GridSquare")) after(QStringLiteral("  "), c.GridSquare(), 6);
        else if (n == QLatin1String("Exchange1")) after(QStringLiteral(" "), c.Exchange1(), 6);
        else if (n == QLatin1String("Name")) after(QStringLiteral(" "), c.name(), 6);
        else if (n == QLatin1String("Comment")) after(QStringLiteral(" "), c.Comment(), 19);
        else if (n == QLatin1String("Misc")) after(QStringLiteral(" "), c.MiscText(), 19);
        else if (n == QLatin1String("Points")) rightAligned(QString::number(c.Points()));
        else if (n.startsWith(QLatin1String("Multiplier")) && n.size() == 11) {
            // The name is "Multiplier" and one digit, at index 10. A digit other than 1 to 3
            // counts as no multiplier and leaves blanks.
            const int flag = n[10] == QLatin1Char('1')   ? c.IsMultiplier1()
                             : n[10] == QLatin1Char('2') ? c.IsMultiplier2()
                             : n[10] == QLatin1Char('3') ? c.IsMultiplier3()
                                                         : 0;
            // "Yes" ends at the right edge of the column: width 6 gives three blanks and the word.
            // Below 4 there is no room for a gap, so one blank is put in regardless.
            line += flag != 0 ? (width < 4 ? QStringLiteral(" ") : Blanks(width - 3)) + QStringLiteral("Yes") : Blanks(width);
        }
    }
    return line;
}
