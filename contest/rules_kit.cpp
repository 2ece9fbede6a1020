/*
 * Gives contest rules a shared set of helpers for judging calls, reading exchanges, building SQL
 * conditions and laying out log columns. Most condition builders return text that stands alone,
 * while ModeClause, DigitalGroupClause and BandClause begin with " and " and must follow another
 * condition. kExit in place of a condition means the contact counts nothing, and InSession hands
 * it through untouched. SetUpSessions raises gMultsEverySession, after which LimitToSession
 * narrows conditions to the contact's own session. The prefix lists are fixed tables, and
 * CountryFileSpelling turns the older spellings in them into those of the country file.
 */
#include "contest/rules_kit.h"

#include <algorithm>
#include <charconv>

#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "contest/log_items.h"
#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/region_tables.h"
#include "core/date_utils.h"
#include "core/errors.h"
#include "core/number_utils.h"
#include "core/startup_settings.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "radio/cw/cw_timing.h"
#include "station/station.h"

namespace RulesKit {

// The test is case-sensitive and looks at the very end of the call, so "K1ABC/MM" matches and
// "K1ABC/MM/P" does not.
bool IsMaritimeMobile(const QString& call) { return call.endsWith(QLatin1String("/MM")); }
bool IsAeroMobile(const QString& call) { return call.endsWith(QLatin1String("/AM")); }
// Everything that is not a logged or entered contact counts as a spot here, whatever its kind.
bool IsSpot(const ContactFields& object) { return object.FieldsKind() != ContactFields::Kind::Contact; }

// Empty when no country was found for the station, so callers must be ready for an empty
// continent.
QString ContinentOf(const ContactFields& station) {
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : QString();
}

// Compares the last two characters with the slash included, so "/MM", "/AM" and "/QRP" do not
// count as portable.
bool IsPortable1(ContactFields& contact) {
    const QString end = contact.CallSign().right(2);
    return end == QLatin1String("/P") || end == QLatin1String("/M") || end == QLatin1String("/A");
}

bool IsPlainHomeCall(const QString& call) {
    const QString c = call.trimmed();
    return !c.isEmpty() && !c.contains(QLatin1Char('/'));
}

// Takes the IARU zone from the country record, and for a US station without a zone of its own
// works it out from the call district. "K5ZD" has the WPX prefix "K5", whose last character gives
// zone 7; a "W1" station gets 8. A station without a country gets 0.
int ConvertZone(ContactFields& contact) {
    const Country* country = contact.CountryObject();
    const int zone = country ? country->IARUZone() : 0;
    // Only prefix K spans several zones by district. A record that already carries a specific zone
    // wins over the district rule.
    if (contact.CountryPrefix() != QLatin1String("K") || (country && country->IsSpecificIARUZone())) return zone;
    const QString prefix = TovoLoggerCommon::WPXPrefix(contact.CallSign());
    if (prefix.isEmpty()) return zone;
    const QChar district = prefix.back();
    if (QStringLiteral("123489").contains(district)) return 8;
    if (district == QLatin1Char('5') || district == QLatin1Char('0')) return 7;
    // Districts 6 and 7 end up here, and so does a prefix that does not end in a digit.
    return 6;
}

QString Zeros(double value, int digits) { return VB::FormatZeros(value, digits); }

// Text that is not numeric comes back unchanged, so an exchange such as a state or a name can pass
// through without being spoiled.
QString ZerosText(const QString& text, int digits) {
    if (!VB::IsNumeric(text)) return text;
    return VB::FormatZeros(VB::CDbl(text), digits);
}

bool IsNumber(const QString& text) { return VB::IsNumeric(text); }

int WholeVal(const QString& text) { return VB::ValLong(text); }

// Accepts ASCII 0 to 9 only. QChar::isDigit would also take digits of other scripts, and IsNumeric
// is meant for numbers in a wider sense; here a sign, a decimal point or an empty text gives
// false.
bool IsDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Judges the part before the first slash: at least three characters, a capital letter at both ends
// and a digit somewhere between. "K1ABC/7" passes on "K1ABC"; "DL/K1ABC" fails because "DL" is too
// short, and "9A1A" fails because it starts with a digit. Lower-case text never passes, so the
// caller has to raise it first.
bool IsCallLike(const QString& word) {
    const QString call = word.section(QLatin1Char('/'), 0, 0);
    if (call.size() <= 2) return false;
    auto letter = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (!letter(call.front()) || !letter(call.back())) return false;
    for (int i = 1; i < call.size() - 1; ++i)
        if (call[i].isDigit()) return true;
    return false;
}

// Peels words off the end of an exchange, one per call, until it returns false. From "599 05 CT"
// it gives word "CT" and leaves "599 05". When only blanks are left, both arguments stay as they
// were.
bool TakeLastWord(QString& rest, QString& word) {
    const QString text = rest.trimmed();
    if (text.isEmpty()) return false;
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    word = text.mid(blank + 1);
    // With several blanks between words one stays at the end of rest; the trim at the next call
    // removes it. A single word has no blank, so rest becomes empty and the next call ends the
    // loop.
    rest = blank < 0 ? QString() : text.left(blank);
    return true;
}

QString ExchangeFirstWord(const QString& text) { return text.trimmed().section(QLatin1Char(' '), 0, 0); }

QString ExchangeLastWord(const QString& text) {
    const QString t = text.trimmed();
    // Without a blank lastIndexOf gives -1, the start becomes 0 and the whole text is the last
    // word.
    return t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
}

// The conditions are built for every contact a rescore scores, several times: each in one piece.
QString Equals(const QString& column, const QString& value) {
    // The quick path below copies the value as it is, so a value with a quote mark must go through
    // SqlText, or it would end the SQL literal early.
    if (value.contains(QLatin1Char('\''))) return column + QStringLiteral(" = ") + DBInterface::SqlText(value);
    // Written in place: the rules build one for each multiplier test of each contact.
    QString s(column.size() + 5 + value.size(), Qt::Uninitialized);
    // The string was made uninitialized with room for exactly five extra characters: blank, equals
    // sign, blank and the two quotes. Column "Sect" with value "CT" fills 4 + 5 + 2 = 11. Any
    // change to the text written here must change that count too, or the string holds garbage or
    // is overrun.
    QChar* out = std::copy_n(column.constData(), column.size(), s.data());
    for (const char c : {' ', '=', ' ', '\''}) *out++ = QLatin1Char(c);
    out = std::copy_n(value.constData(), value.size(), out);
    *out = QLatin1Char('\'');
    return s;
}

// Builds a LIKE condition on a literal beginning. The wildcards % and _ and the escape character
// itself get a backslash in front, so the value "A_" becomes the pattern "A\_%" and matches only
// texts that really start with "A_". An empty value gives "%", which matches any text that is not
// null.
QString StartsWith(const QString& column, const QString& value) {
    QString pattern;
    pattern.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return column + QStringLiteral(" like ") + DBInterface::SqlText(pattern) + QStringLiteral(" escape '\\'");
}

// A mobile off land counts for no country, which an empty prefix expresses. LandCountryEquals is
// the matching condition for the log and applies the same test.
QString LandCountryPrefix(const ContactFields& station) {
    return TovoLoggerCommon::IsMobileOffLand(station.CallSign()) ? QString() : station.CountryPrefix();
}

// Two sides have to agree: the station itself must be on land, else kExit, and the logged rows
// that carry its prefix must be too. The second half runs the SQL function on each row's Call, so
// an earlier maritime contact does not use up the country.
QString LandCountryEquals(const ContactFields& station) {
    if (TovoLoggerCommon::IsMobileOffLand(station.CallSign())) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), station.CountryPrefix()) + QStringLiteral(" and ") +
           QLatin1String(TovoLoggerCommon::kMobileOffLandFunction) + QStringLiteral("(Call) = 0");
}

// Finds earlier contacts with the same state or province, held to the sender's side of the border.
// A K station sending a value found only on the Canadian list gets kExit, as does a Canadian one
// sending a value found only on the US list.
QString RegionEquals(const QString& column, const QString& region, const ContactFields& station) {
    const QString prefix = station.CountryPrefix();
    const bool us = prefix == kUSA || prefix == QLatin1String("KL") || prefix == QLatin1String("KH6");
    const bool canada = prefix == kCanada;
    const bool american = TovoLoggerCommon::IsUSRegion(region);
    const bool canadian = TovoLoggerCommon::IsCanadianRegion(region);
    // A value of the other country's list only counts nothing; one on both lists (NFL is
    // Northern Florida and Newfoundland) is the sender's own.
    if ((us && canadian && !american) || (canada && american && !canadian)) return kExit;
    // K, KL and KH6 share one list of regions, so a value logged under one of the three prefixes
    // also counts as worked for the other two.
    if (us)
        return Equals(column, region) +
               QStringLiteral(" and (CountryPrefix = 'K' or CountryPrefix = 'KL' or CountryPrefix = 'KH6')");
    // Any other station counts for its own country, whatever list its value also spells (a
    // Mexican state).
    return Equals(column, region) + QStringLiteral(" and ") + Equals(QStringLiteral("CountryPrefix"), prefix);
}

// Unlike ZerosText this pads only pure digits; "1.5" or "-5" is numeric but stays as typed.
QString NumberForm(const QString& text, int digits) { return IsDigits(text) ? ZerosText(text, digits) : text; }

// Numbers need no quotes. Sixteen characters hold any 32-bit value, at most eleven with the sign,
// so the error code of to_chars can be ignored. to_chars writes no terminating zero, hence the
// copy up to end.
QString Equals(const QString& column, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    Q_UNUSED(ec);
    QString s(column.size() + 3 + (end - digits), Qt::Uninitialized);
    QChar* out = std::copy_n(column.constData(), column.size(), s.data());
    for (const char c : {' ', '=', ' '}) *out++ = QLatin1Char(c);
    for (const char* d = digits; d != end; ++d) *out++ = QLatin1Char(*d);
    return s;
}

// USB, LSB and SSB all end in "SB" and are searched as one mode, since a contact on either
// sideband dupes the other. Other modes must match exactly.
QString ModeClause(const QString& mode) {
    if (mode.endsWith(QLatin1String("SB"))) return QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB')");
    return QStringLiteral(" and ") + Equals(QStringLiteral("Mode"), mode);
}

// Two groups only: CW, and the listed digital modes together. Any mode other than CW, a phone mode
// included, gets the digital group, so the caller must ask only in contests where that fits.
QString DigitalGroupClause(const QString& mode) {
    if (mode == QLatin1String("CW")) return QStringLiteral(" and Mode = 'CW'");
    return QStringLiteral(" and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')");
}

// The band number goes into the SQL text through DotDecimal, because SQL reads a dot and not a
// comma as the decimal sign.
QString BandClause(double kHz) {
    return QStringLiteral(" and band = ") + TovoLoggerCommon::DotDecimal(TovoLoggerCommon::BandFromFreq(kHz));
}

// Also fills in the object's continent from its country when it is still empty, so the call
// changes the contact. Without a country the condition looks for an empty continent.
QString ContinentCondition(ContactFields& object, bool leadingBlank) {
    if (object.Continent().isEmpty()) object.SetContinent(ContinentOf(object));
    return (leadingBlank ? QStringLiteral(" ") : QString()) + Equals(QStringLiteral("Continent"), object.Continent());
}

// Both ends belong to the range, so an end that is also the next range's start would count a
// contact twice.
QString TsWithin(const QDateTime& from, const QDateTime& to) {
    return QStringLiteral("TS >= ") + DBInterface::SqlDateTime(from) + QStringLiteral(" and TS <= ") +
           DBInterface::SqlDateTime(to);
}

QDateTime ClockHourStart(const QDateTime& at) {
    const QDateTime utc = at.toUTC();
    return QDateTime(utc.date(), QTime(utc.time().hour(), 0), Qt::UTC);
}

// One second short of the next hour, to suit the inclusive bounds of TsWithin: 14:37:20 gives
// 14:00:00 to 14:59:59, and 15:00:00 falls into the next hour.
QDateTime ClockHourEnd(const QDateTime& at) { return ClockHourStart(at).addSecs(59 * 60 + 59); }

// Steps back zero to six days in UTC, then adds the offset in days, where 0.5 means noon. For a
// Monday (1) and a wanted Saturday (6) back is (1 - 6 + 7) % 7 = 2. The added 7 keeps the
// remainder from going negative.
QDateTime WeekdayOnOrBefore(const QDateTime& date, Qt::DayOfWeek weekday, double offsetDays) {
    const QDate day = date.toUTC().date();
    const int back = (day.dayOfWeek() - int(weekday) + 7) % 7;
    return QDateTime(day.addDays(-back), QTime(0, 0), Qt::UTC).addMSecs(std::llround(offsetDays * 86400000.0));
}

QDateTime WeekendStart(const QDateTime& date, double offsetDays) {
    return WeekdayOnOrBefore(date, Qt::Saturday, offsetDays);
}

// This is the Friday before the last Saturday. During a weekend it gives the day just before it,
// but for a date that is itself a Friday the last Saturday lies six days back, and the result is
// the Friday a week earlier.
QDateTime FridayBefore(const QDateTime& date, double offsetDays) {
    return WeekdayOnOrBefore(date, Qt::Saturday, offsetDays - 1.0);
}

QString CallHistoryState(const Contact& contact) {
    const auto history = contact.CallHist();
    return history ? history->State() : QString();
}

// Never overwrites what the operator typed. The value function runs only when a history record
// exists, and true means that text was really put into the box.
bool PrefillFromCallHistory(const Contact& contact, QLineEdit* box,
                            const std::function<QString(const CallHistory&)>& value) {
    if (!gCallHistoryLookup || !box || !box->text().isEmpty()) return false;
    const auto history = contact.CallHist();
    if (!history) return false;
    const QString text = value(*history);
    // The check for empty text is needed because FillIfEmpty reports success for an empty text as
    // well.
    return !text.isEmpty() && FillIfEmpty(box, text);
}

// Returns the time to send and also remembers it for the entry window that has the focus, so the
// two agree. It is kept as a number: "0905" is stored as 905, and readers have to put the leading
// zero back.
QString SentTimeForFocusWindow() {
    const QString hhmm = CW::UtcNow().toString(QStringLiteral("HHmm"));
    const int window = gStation ? gStation->FocusWindowNr() : 1;
    // The bounds guard the array: for another window number the text is still returned, but
    // nothing is remembered.
    if (window >= 0 && window <= 2) gSentTimeHHMM[window] = hhmm.toInt();
    return hhmm;
}

// A blank typed into the box counts as content and blocks the filling.
bool FillIfEmpty(QLineEdit* box, const QString& text) {
    if (!box || !box->text().isEmpty()) return false;
    box->setText(text);
    return true;
}

QString BoxText(const QLineEdit* box) { return box ? box->text() : QString(); }

// Like the lists after it, built on the first call and then handed out by reference. The entries
// are compared as whole prefixes, so every spelling a rule may meet must be listed by itself.
const QStringList& BARTGCountries() {
    static const QStringList countries = {kUSA, kCanada, "JA", "VK"};
    return countries;
}

const QStringList& UKCountries() {
    static const QStringList uk = {"G", "GD", "GI", "GJ", "GM", "GM/s", "GU", "GW"};
    return uk;
}

const QStringList& CISCountries() {
    static const QStringList cis = {"4J", "EK", "ER", "EU", "EY", "EX", "EZ", "UA", "UA2", "UA9", "UK", "UN", "UR"};
    return cis;
}

// Not interchangeable with SweepstakesCountries: only this list has KC6, KH7 and KP3, and only the
// other has KH0, KH5K and KH7K.
const QStringList& ArrlAreaPrefixes() {
    static const QStringList area = {"K",   "VE",  "KL",  "KC6", "KG4", "KH1", "KH2", "KH3", "KH4", "KH5",
                                     "KH6", "KH7", "KH8", "KH9", "KP1", "KP2", "KP3", "KP4", "KP5"};
    return area;
}

// Mostly separate records for Russian call areas. CountryFileSpelling folds nearly all of them
// into UA, UA2 or UA9, so a station's country prefix from the country file will not tell them
// apart.
const QStringList& CQMRussia() {
    static const QStringList russia = {"RA",  "R1N", "R4P", "R4S", "R4U", "R4W", "R4Y", "R6E",  "R6I",
                                       "R6J", "R6P", "R6Q", "R6W", "R6X", "R6Y", "R2F", "RA9",  "R9W",
                                       "R9X", "R9Z", "R0F", "R0O", "R0Q", "R0W", "R0Y", "R1MV", "R1FJ"};
    return russia;
}

const QStringList& BSCICountries() {
    static const QStringList members = {"OE", "ZA", "EU", "LZ", "E7", "HA", "DL", "4L", "I",  "Z3", "ER", "SP",
                                        "UA", "YO", "OM", "S5", "TA", "UR", "9A", "4O", "OK", "HB", "YU"};
    return members;
}

const QStringList& ScandinavianCountries() {
    static const QStringList scandinavia = {"JW", "JX", "LA", "OH", "OH0", "OJ0", "OX", "OY", "OZ", "SM", "TF"};
    return scandinavia;
}

const QStringList& SweepstakesCountries() {
    static const QStringList area = {"K",   "VE",   "KG4", "KH0", "KH1", "KH2", "KH3", "KH4", "KH5", "KH5K",
                                     "KH6", "KH7K", "KH8", "KH9", "KL",  "KP1", "KP2", "KP4", "KP5"};
    return area;
}

const QStringList& NsSprintIslandCountries() {
    static const QStringList islands = {"KH6", "9Y", "PJ4", "P4", "PJ2"};
    return islands;
}

const QStringList& REFCountries() {
    static const QStringList prefixes = {"F",    "TK",   "FG",   "FH",   "FJ",   "FM",   "FP",   "FS",   "FW",   "FY",
                                         "FK",   "FK/c", "TX0",  "FO",   "FO/a", "FO/c", "FT/m", "FR",   "FR/g", "FR/j",
                                         "FR/t", "FT5X", "FT5Y", "FT5Z", "FT5W", "FT8X", "FT8Y", "FT8Z", "FT8W"};
    return prefixes;
}

const QStringList& UBAEuropeanCountries() {
    static const QStringList countries = {"5B", "9A",  "9H",  "CT", "CT3", "CU", "DL", "EA", "EA6", "EA8", "EI", "ES",
                                          "F",  "FG",  "FM",  "FR", "FY",  "G",  "GD", "GI", "GJ",  "GM",  "GU", "GW",
                                          "I",  "HA",  "IS",  "LX", "LY",  "LZ", "OE", "OH", "OH0", "OJ0", "OK", "OM",
                                          "OZ", "PA",  "S5",  "SM", "SP",  "SV", "SV5", "SV9", "SY", "TK",  "YO", "YL"};
    return countries;
}

// Australia stands here by its call areas VK1 to VK8, and plain "VK" is not in the list. A lookup
// by the country prefix alone therefore misses mainland Australia.
const QStringList& AsiaPacificCountries() {
    static const QStringList countries = {
        "3D2", "4W", "1S", "9M0", "9M2", "9M6", "9M8", "9V", "BV", "BV9", "BY", "BS", "C2", "DU", "FK", "FW", "H4", "HL",
        "HS", "JA", "JD/o", "JD/m", "KH2", "KH9", "KH0", "P29", "T2", "T30", "T33", "T8", "UA0", "V6", "V7", "V8", "VK1",
        "VK2", "VK3", "VK4", "VK5", "VK6", "VK7", "VK8", "VK9L", "VK9M", "VK9N", "VK9W", "VR", "XU", "XV", "3W", "XX9",
        "YB", "YJ", "ZL", "ZL9"};
    return countries;
}

// The Scandinavian list with ES, LY and YL added, but without OJ0.
const QStringList& NRAUCountries() {
    static const QStringList countries = {"ES", "JW", "JX", "LA", "LY", "OH", "OH0", "OX", "OY", "OZ", "SM", "TF", "YL"};
    return countries;
}

const QStringList& BalticCountries() {
    static const QStringList countries = {"ES", "LY", "YL"};
    return countries;
}

// Pairs each list with a readable name. Lists that have a function come from it, so a change there
// shows up here; those spelled out in place have to be kept in step by hand. The result is a fresh
// copy on every call.
std::vector<FixedPrefixList> FixedCountryPrefixLists() {
    return {
        {QStringLiteral("the USA, Canada and Croatia"), {kUSA, kCanada, kCroatia}},
        {QStringLiteral("IsBARTG"), BARTGCountries()},
        {QStringLiteral("the UK's countries"), UKCountries()},
        {QStringLiteral("the CIS countries"), CISCountries()},
        {QStringLiteral("the Nalvo Cup's special-station groups"), {"RA", "RA9", "UN", "ER", "YO"}},
        {QStringLiteral("the Scandinavian contests' countries"), ScandinavianCountries()},
        {QStringLiteral("the ARRL area"), ArrlAreaPrefixes()},
        {QStringLiteral("CQ-M's Russia"), CQMRussia()},
        {QStringLiteral("the BSCI member countries"), BSCICountries()},
        {QStringLiteral("the Commonwealth contests' groups"), {"G", "GM", "GW", "GU", "GJ", "GI", "GD", "VE", "VK", "ZL", "ZS", "CE9", "1S", "VP8/g", "VP8/h", "VP8/o", "VP8/s"}},
        {QStringLiteral("the Sweepstakes' workable countries"), SweepstakesCountries()},
        {QStringLiteral("the NS sprints' stations beside North America"), NsSprintIslandCountries()},
        {QStringLiteral("the REF stations' entities"), REFCountries()},
        {QStringLiteral("the UBA DX contest's European countries"), UBAEuropeanCountries()},
        {QStringLiteral("the Asia-Pacific Sprint's countries"), AsiaPacificCountries()},
        {QStringLiteral("the RFC contests' countries"), {"4J", "ES", "LY", "YL", "EK", "ER", "EU", "EY", "EX", "EZ", "UA", "UA2", "UA9", "UK", "UN", "UR"}},
        {QStringLiteral("the Russian championships' and cup's stations"), {"UA", "UA2", "UA9", "R1MV", "R1FJ"}},
        {QStringLiteral("the NRAU-Baltic member countries"), NRAUCountries()},
        {QStringLiteral("the Baltic states"), BalticCountries()},
    };
}

// One lookup, not a chain: "R4W" gives "UA", and a prefix without an alias, such as "K", comes
// back unchanged. The keys are case-sensitive, so "FR/g" must be written just so.
QString CountryFileSpelling(const QString& rulesPrefix) {
    static const QHash<QString, QString> aliases = {
        {"RA", "UA"}, {"RA9", "UA9"}, {"R2F", "UA2"}, {"FR/g", "FT/g"}, {"FR/j", "FT/j"}, {"FR/t", "FT/t"},
        {"KH7", "KH7K"},
        {"KC6", "T8"},
        // Russian call-area records of older country lists, folded into European and Asiatic Russia.
        {"R1N", "UA"}, {"R4P", "UA"}, {"R4S", "UA"}, {"R4U", "UA"}, {"R4W", "UA"}, {"R4Y", "UA"}, {"R6E", "UA"},
        {"R6I", "UA"}, {"R6J", "UA"}, {"R6P", "UA"}, {"R6Q", "UA"}, {"R6W", "UA"}, {"R6X", "UA"}, {"R6Y", "UA"},
        {"R9W", "UA9"}, {"R9X", "UA9"}, {"R9Z", "UA9"}, {"R0F", "UA9"}, {"R0O", "UA9"}, {"R0Q", "UA9"}, {"R0W", "UA9"},
        {"R0Y", "UA9"},
        // The French southern lands by their old prefixes, Chesterfield by TX0, the Marquesas
        // and Mount Athos as the country file spells them.
        {"FT5W", "FT/w"}, {"FT5X", "FT/x"}, {"FT5Z", "FT/z"}, {"FT8W", "FT/w"}, {"FT8X", "FT/x"}, {"FT8Z", "FT/z"},
        {"TX0", "FK/c"}, {"FT/m", "FO/m"}, {"SY", "SV/a"},
        // Australia by its call areas, and Asia-Pacific entities by older or narrower prefixes.
        {"VK1", "VK"}, {"VK2", "VK"}, {"VK3", "VK"}, {"VK4", "VK"}, {"VK5", "VK"}, {"VK6", "VK"}, {"VK7", "VK"},
        {"VK8", "VK"}, {"P29", "P2"}, {"BV9", "BV9P"}, {"BS", "BS7"}, {"9M0", "1S"}, {"9M8", "9M6"}, {"XV", "3W"},
        {"VK9Y", "VK9C"},
    };
    return aliases.value(rulesPrefix, rulesPrefix);
}

const QStringList& DeletedEntityPrefixes() {
    // FT5Y and FT8Y: the French Antarctic bases, which the country file counts as Antarctica
    // (CE9); an F call there is a REF station by its call.
    // UA0: Asiatic Russia's district 0, which the file counts within UA9; the rules that name
    // it as a country test the district by the call's WPX prefix.
    // T9 and 4N: Bosnia's and Yugoslavia's old prefixes, which the locator contests' field
    // tables still name.
    static const QStringList deleted = {"R1MV", "KP3", "KH5K", "FT5Y", "FT8Y", "UA0", "T9", "4N"};
    // None of these has an alias in CountryFileSpelling, which hands them back as they are.
    return deleted;
}

// The first row that holds the frequency wins, with both ends included, so the order of the rows
// matters where ranges touch or overlap. A frequency outside all rows scores 0.
int PointsFromBandTable(double kHz, std::initializer_list<BandPoints> table) {
    for (const BandPoints& row : table)
        if (kHz >= row.fromKHz && kHz <= row.toKHz) return row.points;
    return 0;
}

// Builds the transmitter column at the end of a log line, with its leading blank. Categories
// without a transmitter number get an empty text, and then even the blank is left out.
QString TransmitterText(ContestPlugInAPI& api, Contact& contact, TransmitterTail kind) {
    if (kind == TransmitterTail::None) return QString();
    // Comes first because a multi-multi station is told apart by computer number. In the other
    // categories this kind falls through and is treated like a run number counted from zero.
    if (kind == TransmitterTail::NetworkedNr && api.IsMultiMulti())
        return QLatin1Char(' ') + VB::NumberText(contact.ContactNetworkedCompNr());
    if (!api.IsMultiOneOrTwo()) return QString();
    // Run1Run2 prints the stored number as it is; the other kinds print one less, so a stored 1
    // becomes 0.
    const int run = kind == TransmitterTail::Run1Run2 ? contact.Run1Run2() : contact.Run1Run2() - 1;
    return QLatin1Char(' ') + QString::number(run);
}

// Sets up the contest's sessions only while the window's reset time still reads 2.0; with another
// value, or without a window, nothing changes and false is returned.
bool SetUpSessions(const QString& firstStart, Hhmm length) {
    SessionWindowServices* window = gSessionWindow;
    if (!window || window->ResetDupesTime() != 2.0) return false;
    window->SetSNTText(firstStart + QLatin1Char('/') + QString::number(length.value));
    window->ResetDupes();
    // Without this flag LimitToSession returns at once and multipliers count over the whole log.
    gMultsEverySession = true;
    return true;
}

// Pads on the left to n characters. Like LeftIn it never cuts, so a longer value pushes the
// following columns out of line.
QString RightIn(const QString& value, int n) { return value.rightJustified(n, QLatin1Char(' ')); }
QString LeftIn(const QString& value, int n) { return value.leftJustified(n, QLatin1Char(' ')); }

// Reads entries of a column name and a width, parted by commas, with any amount of blank space
// between the two. The first bad entry throws, and the columns before it have already been added
// by then.
void AddColumns(LogItems& items, const QString& columns) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& entry : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.trimmed().split(blanks);
        const int code = parts.size() == 2 ? LogItemCodeOf(parts[0]) : -1;
        bool ok = false;
        const int width = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
        if (code < 0 || !ok) throw TovoError(ErrNumber::TypeMismatch, QStringLiteral("Unknown column: ") + entry);
        items.Add(code, width);
    }
}

void RegisterRows(ContestPlugInAPI& api, std::initializer_list<ContestRow> rows) {
    for (const ContestRow& r : rows) {
        if (r.cabrilloVersion) {
            api.AddChgContest(r.name, r.displayName, r.cabrilloName, r.mode, r.dupeType, r.multiplier1Name,
                              r.multiplier2Name, r.multiplier3Name, r.period, r.pointsPerContact,
                              QString::fromLatin1(r.cabrilloVersion));
        } else {
            // A row without a Cabrillo version makes the shorter call rather than passing an empty
            // version.
            api.AddChgContest(r.name, r.displayName, r.cabrilloName, r.mode, r.dupeType, r.multiplier1Name,
                              r.multiplier2Name, r.multiplier3Name, r.period, r.pointsPerContact);
        }
    }
}

// Multipliers that count anew in each session look only at the contact's own session. The
// sessions run back from the current one's start in steps of the session length; without a
// length there is no earlier session to step into, and the whole log before the start counts.
void LimitToSession(QString& condition, ContactFields& contact) {
    // Leaves the condition as it is when the contest has no sessions or no source for the session
    // start is installed.
    if (!gMultsEverySession || !DBInterface::gResetDupesTimeSource) return;
    const QDateTime start = DBInterface::gResetDupesTimeSource();
    // 1 January 1900 stands for a start that was never set, so it must not be taken as the start
    // of a real session.
    static const QDateTime kNoSession(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    if (!start.isValid() || start == kNoSession) return;
    const QDateTime at = contact.Timestamp();
    auto ts = [](const QDateTime& t) { return DBInterface::SqlText(TovoLoggerCommon::FormatDateTime(t)); };
    // A contact after the start belongs to the running session, as does one without a valid time.
    // That range needs no upper end, since the session is still open.
    if (!at.isValid() || at > start) {
        condition += QStringLiteral(" and TS > ") + ts(start);
        return;
    }
    const int minutes = DBInterface::gTourDurationMinSource ? DBInterface::gTourDurationMinSource() : 0;
    if (minutes <= 0) return;
    // Widened to 64 bits before multiplying: as a plain int the milliseconds would overflow from
    // about 35,800 minutes on.
    const qint64 length = qint64(minutes) * 60000;
    const qint64 behind = at.msecsTo(start);
    // Rounds up to whole sessions. With a start at 20:00, a length of 60 minutes and a contact at
    // 18:30, behind is 90 minutes and steps is 2, so the range runs from 18:00 to 19:00. Rounding
    // down would give 19:00 to 20:00 and miss the contact's own session.
    const qint64 steps = behind <= 0 ? 0 : (behind + length - 1) / length;
    const QDateTime from = start.addMSecs(-steps * length);
    const QDateTime to = steps == 0 ? start : from.addMSecs(length);
    condition += QStringLiteral(" and TS > ") + ts(from) + QStringLiteral(" and TS < ") + ts(to);
}

// Works on a copy and leaves the caller's condition alone. Empty text and kExit are passed back as
// they are, because a time limit added to them would start with a stray "and" or hide the marker
// from the caller.
QString InSession(const QString& condition, ContactFields& contact) {
    if (condition.isEmpty() || condition == kExit) return condition;
    QString limited = condition;
    LimitToSession(limited, contact);
    return limited;
}

}  // namespace RulesKit

// The one way the kit rules reach the plug-in API: it throws when no API object is attached, so
// the callers below need no null test. They must not be used before the object is set, for example
// in a constructor.
ContestPlugInAPI& KitRulesBase::Api() const {
    ContestPlugInAPI* api = ApiObject();
    if (!api) throw ObjectNotSetError();
    return *api;
}

QString KitRulesBase::ContestName() const { return Api().ContestName(); }
bool KitRulesBase::ContestNameHas(const QString& part) const { return Api().ContestNameHas(part); }
