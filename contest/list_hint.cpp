/*
 * Turns a refusal of a listed value into one that also shows how the list writes its entries. A
 * Watch on the stack puts itself in a file-level pointer; NoteLookup stores the type of a failed
 * look-up in it, and WithHint later builds the hint from that list's abbreviations and appends it
 * in parentheses. The watch must exist before the look-ups run and be asked before it goes out of
 * scope.
 */
#include "contest/list_hint.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "logdb/lookup_table.h"

namespace ListHint {

namespace {

// The outermost living watch, null when nobody listens. A nested watch leaves it alone, so an
// inner scope that ends does not stop the outer one from listening.
Watch* gWatch = nullptr;

QString CountWord(int n);

}  // namespace

QString Named(const QString& refusal) {
    // In "Missing/Invalid HA county!" a slash follows "Missing", so the match starts at "Invalid"
    // and captures "HA county"; the exclamation mark ends the capture.
    static const QRegularExpression invalid(QStringLiteral("(?:Invalid|Missing) ([A-Za-z ]+)"));
    const auto m = invalid.match(refusal);
    if (!m.hasMatch()) return QString();
    // Leading words in capitals are dropped while another word follows, so "HA county" gives
    // "county" but a lone "ITU" stays and becomes "itu".
    QStringList words = m.captured(1).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (words.size() > 1 && words.first() == words.first().toUpper()) words.removeFirst();
    // One value is put there: "Missing/Invalid Oblasts" asks for an oblast.
    if (!words.isEmpty() && words.last().size() > 4 && words.last().endsWith(QLatin1Char('s')) &&
        !words.last().endsWith(QLatin1String("ss")))
        words.last().chop(1);
    return words.join(QLatin1Char(' ')).toLower();
}

namespace {

QString CountWord(int n) {
    static const char* const words[] = {"", "one", "two", "three", "four", "five", "six"};
    return n > 0 && n < 7 ? QString::fromLatin1(words[n]) : QString::number(n);
}

}  // namespace

Watch::Watch() : m_outer(gWatch) {
    if (!m_outer) gWatch = this;
}

Watch::~Watch() {
    if (gWatch == this) gWatch = nullptr;
}

void NoteLookup(const QString& type, bool found) {
    if (!gWatch) return;
    // A later hit clears the failure only when it is in the same list; a hit in another list says
    // nothing about the value that failed.
    if (!found)
        gWatch->m_failedType = type;
    else if (type.compare(gWatch->m_failedType, Qt::CaseInsensitive) == 0)
        gWatch->m_failedType.clear();
}

QString Watch::WithHint(const QString& refusal) const {
    // A nested watch holds no failed type of its own, and a refusal that already ends with a hint
    // must not get a second one.
    if (m_outer || refusal.isEmpty() || m_failedType.isEmpty() || !HintIn(refusal).isEmpty()) return refusal;
    if (Named(refusal).isEmpty()) return refusal;
    const QString hint = Hint(refusal, m_failedType);
    return hint.isEmpty() ? refusal : refusal.trimmed() + QStringLiteral(" (") + hint + QLatin1Char(')');
}

QString Hint(const QString& refusal, const QString& type) {
    const QStringList entries = DBInterface::LookupAbbreviations(type);
    if (entries.isEmpty()) return QString();
    const QString& first = entries.first();
    qsizetype shortest = first.size(), longest = first.size();
    bool letters = true, digits = true;
    for (const QString& e : entries) {
        shortest = std::min(shortest, e.size());
        longest = std::max(longest, e.size());
        for (const QChar c : e) {
            letters = letters && c.isLetter();
            digits = digits && c.isDigit();
        }
    }
    QString how;
    // Entries of mixed characters get no length text, only the example. Lengths of 2 and 3 give
    // "two or three letters", 1 and 4 give "one to four letters".
    if ((letters || digits) && shortest > 0) {
        how = CountWord(int(shortest));
        if (longest != shortest)
            how += (longest == shortest + 1 ? QStringLiteral(" or ") : QStringLiteral(" to ")) + CountWord(int(longest));
        how += letters ? (longest == 1 ? " letter" : " letters") : (longest == 1 ? " digit" : " digits");
    }
    QString text = Named(refusal);
    if (!text.isEmpty()) text += QStringLiteral(", ");
    if (!how.isEmpty()) text += how + QLatin1Char(' ');
    return text + QStringLiteral("such as ") + first;
}

QString HintIn(const QString& refusal) {
    static const QRegularExpression hint(QStringLiteral("\\(([^()]*such as [^()]*)\\)\\s*$"));
    const auto m = hint.match(refusal);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace ListHint
