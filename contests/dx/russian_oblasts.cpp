/*
 * Decides whether a station counts as Russian, which oblast its call gives and whether it was
 * worked too recently, and reads calls and exchanges from fixed-column lines. What differs between
 * contests arrives in a read-only Rules. IsRussian accepts a station by country prefix or by call;
 * OblastFor tries the fixed codes before the list. OblastFor does not ask IsRussian, so the caller
 * has to settle that first.
 */
#include "contests/dx/russian_oblasts.h"

#include "contest/rules_kit.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/log_queries.h"
#include "logdb/lookup_table.h"
#include "radio/cw/cw_timing.h"

namespace RussianOblasts {

namespace {

// An empty list matches nothing, so a contest turns a rule off by leaving its list empty. The
// comparison is case-sensitive.
bool OblastStartsWithAny(const QString& call, const QStringList& beginnings) {
    for (const QString& b : beginnings)
        if (call.startsWith(b)) return true;
    return false;
}

bool OblastIsAntSuffix(const Rules& rules, const QString& call) {
    return call.endsWith(QLatin1String("/ANT")) && OblastStartsWithAny(call, rules.antSuffixCalls);
}

// The character at the 1-based position (length - 3), the fourth from the end: "/" for a call
// ending in "/" and three characters. A call of fewer than four characters has none there.
bool OblastHasSlashFourthFromEnd(const QString& call) { return call.size() >= 4 && call.at(call.size() - 4) == QLatin1Char('/'); }

}  // namespace

const QStringList& USeriesAndR() {
    static const QStringList calls = {"UA", "UB", "UC", "UD", "UE", "UF", "UG", "UH", "UI", "R"};
    return calls;
}

// mid(0, 9) takes the nine U beginnings, so "R" has to stay last in USeriesAndR, and another U
// beginning there needs this count raised.
bool IsUSeriesCall(const QString& call) { return call.size() >= 2 && USeriesAndR().mid(0, 9).contains(call.left(2)); }

bool IsPortableCall(const QString& call) {
    return call.endsWith(QLatin1String("/P")) || call.endsWith(QLatin1String("/M")) || call.endsWith(QLatin1String("/A"));
}

bool IsRussian(const Rules& rules, const QString& countryPrefix, const QString& call) {
    // The rules' prefixes are converted to the country file's spelling, the form the station's
    // prefix is compared in.
    for (const QString& prefix : rules.russianPrefixes)
        if (countryPrefix == RulesKit::CountryFileSpelling(prefix)) return true;
    return OblastStartsWithAny(call, rules.antarcticCalls) || OblastIsAntSuffix(rules, call);
}

bool IsRussian(const Rules& rules, ContactFields& station) {
    // A station at sea or in the air is in no oblast, whatever its call's prefix says.
    if (RulesKit::LandCountryPrefix(station).isEmpty()) return false;
    return IsRussian(rules, station.CountryPrefix(), station.CallSign());
}

QString OblastFromList(const QString& call) {
    qsizetype digit = 0;
    while (digit < call.size() && !call.at(digit).isDigit()) ++digit;
    // UA3ABC gives "3A". A call without a digit leaves the pair empty and the list is not asked.
    const QString pair = call.mid(digit, 2);
    return pair.isEmpty() ? QString() : DBInterface::ValidateInLookup(QStringLiteral("OBLAST"), pair, QString());
}

// The order decides. UA1ABC/ANT has its slash fourth from the end, so the slash tests would leave
// it without an oblast; the Antarctic tests must run before them. Nationality is not checked:
// K3ABC would ask the list for "3A" just as UA3ABC does.
QString OblastFor(const Rules& rules, const QString& countryPrefix, const QString& call) {
    if (call.size() < rules.minimumLength) return QString();
    if (countryPrefix == QLatin1String("UA2")) return QStringLiteral("KA");
    if (countryPrefix == QLatin1String("R1MV")) return QStringLiteral("MV");
    if (countryPrefix == QLatin1String("R1FJ")) return QStringLiteral("FJ");
    if (OblastStartsWithAny(call, rules.antarcticOblastCalls)) return QStringLiteral("AN");
    if (rules.antSuffixGivesAN && OblastIsAntSuffix(rules, call)) return QStringLiteral("AN");
    if (call.contains(QLatin1Char('/'))) {
        const bool portable = IsPortableCall(call);
        // Under PortableHasNone UA3ABC/P has no oblast and UA3ABC/1 is read as "3A"; under
        // OnlyPortableKeepsIt it is the other way round.
        if (rules.slash == SlashRule::PortableHasNone && portable) return QString();
        if (rules.slash == SlashRule::OnlyPortableKeepsIt && !portable) return QString();
        // IsPortableCall does not match "/QRP", so under PortableHasNone only this test keeps
        // UA3ABC/QRP from being read as "3A".
        if (OblastHasSlashFourthFromEnd(call)) return QString();
    }
    return OblastFromList(call);
}

QString OblastFor(const Rules& rules, ContactFields& station) {
    return OblastFor(rules, station.CountryPrefix(), station.CallSign());
}

bool WorkedWithinMinutes(Contact& contact, int minutes) {
    const QDateTime at = contact.Timestamp().isValid() ? contact.Timestamp() : CW::UtcNow();
    return DBInterface::IsRecentlyWorked(contact.CallSign(), QString::number(contact.Freq(), 'f', 3), at, minutes, true,
                                         false, false);
}

void ShowMinutesRule(const QString& text) { TovoLoggerCommon::StatusBarMessage(text, true, false); }

QString Column(const QString& line, int position, int length) {
    // Positions count from 1 and mid from 0: position 56 with length 13 takes indexes 55 to 67. A
    // line ending inside the field gives the part it has.
    if (line.size() < position) return QString();
    return line.mid(position - 1, length).trimmed();
}

void ReadReceivedColumns(const QString& line, Contact& contact, bool asSect, int callColumn, int receivedColumn) {
    contact.SetCallSign(Column(line, callColumn, 13));
    contact.SetExchange1(Column(line, receivedColumn, 6));
    // Only one of Sect and NR is written; the other keeps the value it had.
    if (asSect)
        contact.SetSect(contact.Exchange1());
    else
        contact.SetNR(VB::ValLong(contact.Exchange1()));
}

}  // namespace RussianOblasts
