#include "core/cty_lines.h"

#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"

namespace {

// A line that could not be loaded: red on the status line of the focus window, with a beep,
// and in the error log.
void ReportLineFailure(const QString& text) {
    TovoLoggerCommon::StatusBarMessage(text, true, true);
    CommonWithVemb::WriteErrorLog(text);
}

// The trimmed text before the first ":" of rest; rest continues after that ":".
QString TakeField(QString& rest) {
    const qsizetype p = rest.indexOf(u':');
    if (p < 0) throw InvalidCallError(QStringLiteral("Country header line without its ':' field ends"));
    const QString field = VB::Trim(QStringView(rest).left(p));
    rest = rest.mid(p + 1);
    return field;
}

// The number inside the bracket that opens the entry's part at `open`; the entry is cut
// before that bracket.
int TakeBracketNumber(QString& entry, QChar open, QChar close) {
    const qsizetype p = entry.indexOf(open);
    const qsizetype q = entry.indexOf(close, p + 1);
    if (q < 0) {
        throw InvalidCallError(QStringLiteral("Country file entry '%1' lacks its '%2'").arg(entry, QString(close)));
    }
    const int value = VB::ValInt(QStringView(entry).mid(p + 1, q - p - 1));
    entry.truncate(p);
    return value;
}

}  // namespace

// ---------------------------------------------------------------- CtyRowSink

bool CtyRowSink::AddCountry(const CountryRecord& row) {
    const QString key = NoCaseKey(row.masterPrefix);
    if (m_masterPrefixes.contains(key)) return false;
    StoreCountry(row);
    m_masterPrefixes.insert(key);
    return true;
}

bool CtyRowSink::AddPrefix(const PrefixRecord& row) {
    const QString key = NoCaseKey(row.prefix);
    if (m_prefixes.contains(key)) return false;
    StorePrefix(row);
    m_prefixes.insert(key);
    return true;
}

bool CtyRowSink::AddZoneOverride(const ZoneOverrideRecord& row) {
    const QString key = NoCaseKey(row.masterPrefix) + QChar(0) + NoCaseKey(row.prefix);
    if (m_overrides.contains(key)) return false;
    StoreZoneOverride(row);
    m_overrides.insert(key);
    return true;
}

namespace TovoLoggerCommon {

CtyCountryLine ParseCtyCountryLine(const QString& line) {
    CtyCountryLine c;
    QString rest = line;
    c.name = TakeField(rest);
    c.cqZone = VB::Val(TakeField(rest));
    c.iaruZone = VB::Val(TakeField(rest));
    c.continent = TakeField(rest);
    c.latitude = VB::Val(TakeField(rest));
    c.longitude = VB::Val(TakeField(rest));
    c.gmtCorrection = VB::Val(TakeField(rest));
    const qsizetype p = rest.indexOf(u':');
    c.masterPrefix = VB::Trim(p < 0 ? QStringView(rest) : QStringView(rest).left(p));
    return c;
}

CtyPrefixEntry ParseCtyPrefixEntry(const QString& text) {
    CtyPrefixEntry e;
    QString entry = VB::Trim(text);
    // The square bracket is read first: a round bracket written after it goes with it.
    if (entry.contains(u'[')) e.iaruZone = TakeBracketNumber(entry, u'[', u']');
    if (entry.contains(u'(')) e.cqZone = TakeBracketNumber(entry, u'(', u')');
    // Whole calls are stored in the form in which a look-up normalises a logged call.
    entry = NormalizedCall(entry);
    e.isCall = entry.contains(u'=');
    e.prefix = entry.remove(u'=');
    return e;
}

QString AddCtyCountry(const QString& headerLine, CtyRowSink& ctydat) {
    CtyCountryLine c;
    try {
        c = ParseCtyCountryLine(headerLine);
    } catch (const std::exception&) {
        ReportLineFailure(QStringLiteral("Err loading country:  - skipping."));
        return {};
    }
    CountryRecord row;
    const bool starred = c.masterPrefix.startsWith(u'*');
    row.masterPrefix = starred ? c.masterPrefix.mid(1) : c.masterPrefix;
    row.isStarred = starred ? 1 : 0;
    row.name = c.name;
    row.cqZone = c.cqZone;
    row.iaruZone = c.iaruZone;
    row.continent = c.continent;
    row.latitude = c.latitude;
    row.longitude = c.longitude;
    row.gmtCorrection = c.gmtCorrection;
    bool stored = false;
    try {
        stored = ctydat.AddCountry(row);
    } catch (const std::exception&) {
        stored = false;
    }
    if (!stored) ReportLineFailure(QStringLiteral("Err loading country: ") + c.masterPrefix + QStringLiteral(" - skipping."));
    return c.masterPrefix;
}

void AddCtyPrefixes(const QString& prefixLine, const QString& masterPrefix, CtyRowSink& prefixes) {
    QString rest = prefixLine;
    if (rest.endsWith(u';')) rest[rest.size() - 1] = u',';
    const bool starred = masterPrefix.startsWith(u'*');
    while (!rest.isEmpty()) {
        const qsizetype p = rest.indexOf(u',');
        const CtyPrefixEntry e = ParseCtyPrefixEntry(p < 0 ? rest : rest.left(p));
        rest = p < 0 ? QString() : rest.mid(p + 1);

        PrefixRecord row;
        row.prefix = e.prefix;
        row.masterPrefix = starred ? masterPrefix.mid(1) : masterPrefix;
        row.isStarred = starred ? 1 : 0;
        row.isCall = e.isCall;
        row.cqZone = e.cqZone;
        row.iaruZone = e.iaruZone;
        // An empty entry (",," in a line) would match every call: the table refuses it.
        try {
            if (row.prefix.isEmpty()) throw InvalidCallError(QStringLiteral("Empty prefix"));
            prefixes.AddPrefix(row);  // a prefix stored already is dropped without a word
        } catch (const std::exception&) {
            ReportLineFailure(QStringLiteral("Error loading prefix: ") + e.prefix + QStringLiteral(" - bypassed."));
        }
    }
}

}  // namespace TovoLoggerCommon
