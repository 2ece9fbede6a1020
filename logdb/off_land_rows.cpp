#include "logdb/off_land_rows.h"

#include <QHash>

#include "core/call_checks.h"

namespace DBInterface {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The words of SQL that name no column.
bool IsKeyword(QStringView word) {
    static const char* const kKeywords[] = {"and", "or", "not", "like", "in", "escape", "is", "null", "between", "glob"};
    for (const char* k : kKeywords)
        if (word.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

// The columns of what a station sends, which a station at sea has as any other: its zone and
// its grid square.
bool IsSentColumn(QStringView word) {
    return word.compare(QLatin1String("ZN"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("GridSquare"), Qt::CaseInsensitive) == 0;
}

// Words a condition may hold besides the sent columns: where and how the contact was made,
// and the functions that cut a value.
bool IsNeutralWord(QStringView word) {
    static const char* const kNeutral[] = {"Band", "Mode", "Freq", "left", "substr", "upper", "lower", "trim", "mid"};
    for (const char* k : kNeutral)
        if (word.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool IsSentValueCondition(QStringView condition) {
    bool zone = false;
    bool quoted = false;
    for (qsizetype i = 0; i < condition.size();) {
        const QChar c = condition[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            ++i;
            continue;
        }
        // A number's digits and letters ("1e3") are no column.
        if (c.isDigit()) {
            while (i < condition.size() && (IsWordChar(condition[i]) || condition[i] == u'.')) ++i;
            continue;
        }
        if (!IsWordStart(c)) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < condition.size() && IsWordChar(condition[i])) ++i;
        const QStringView word = condition.mid(start, i - start);
        if (IsKeyword(word) || IsNeutralWord(word)) continue;
        if (!IsSentColumn(word)) return false;
        zone = true;
    }
    return zone;
}

bool OffLandCounts(const QString& call, QStringView condition) {
    return !TovoLoggerCommon::IsMobileOffLand(call) || IsSentValueCondition(condition);
}

// The condition a station on land asks.
static QString StationsOnLand(const QString& condition);

QString CountedStations(const QString& condition, const QString& askingCall) {
    if (TovoLoggerCommon::IsMobileOffLand(askingCall)) return condition;
    // Asked for each multiplier question of a rescore, mostly with conditions asked before:
    // the answers of the last conditions are kept (they depend on the condition alone).
    thread_local QHash<QString, QString> answers;
    if (const auto known = answers.constFind(condition); known != answers.cend()) return *known;
    if (answers.size() >= 4096) answers.clear();
    return *answers.insert(condition, StationsOnLand(condition));
}

static QString StationsOnLand(const QString& condition) {
    if (condition.contains(QLatin1String(TovoLoggerCommon::kMobileOffLandFunction), Qt::CaseInsensitive) ||
        IsSentValueCondition(condition))
        return condition;
    const QString bare = condition.trimmed();
    // Alternatives outside parentheses get their own: the added condition holds for all of them.
    bool alternatives = false;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < bare.size() && !alternatives; ++i) {
        const QChar ch = bare.at(i);
        if (ch == QLatin1Char('\'')) quoted = !quoted;
        if (quoted) continue;
        if (ch == QLatin1Char('(')) ++depth;
        else if (ch == QLatin1Char(')')) --depth;
        else if (depth == 0 && ch == QLatin1Char(' ') && QStringView(bare).mid(i, 4).compare(u" or ", Qt::CaseInsensitive) == 0)
            alternatives = true;
    }
    return (alternatives ? QLatin1Char('(') + bare + QLatin1Char(')') : bare) + QStringLiteral(" and ") +
           QLatin1String(TovoLoggerCommon::kMobileOffLandFunction) + QStringLiteral("(Call) = 0");
}

}  // namespace DBInterface
