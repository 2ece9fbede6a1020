/*
 * Compares, cuts and cleans texts without keeping any state between calls. NoCaseKey and
 * CompareNoCase disregard case for ASCII letters only. TextUpToLast and TextFromLast share one
 * search for the last separator, so both cut a text at the same place. ReplaceFirst edits its
 * argument in place; the other functions leave theirs unchanged.
 */
#include "core/text_utils.h"

#include <algorithm>

#include "core/vb_compat.h"

QString NoCaseKey(const QString& text) {
    // Keys are mostly folded already (country prefixes, calls): those are shared, not copied.
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && NoCaseUnit(s[i]) == s[i]) ++i;
    if (i == n) return text;
    QString key = text;
    // The non-const data() detaches key from text, so the caller's string is not folded with it.
    char16_t* k = reinterpret_cast<char16_t*>(key.data());
    for (; i < n; ++i) k[i] = NoCaseUnit(k[i]);
    return key;
}

quint64 TimeStampNumber(QStringView t) {
    if (t.size() != 19) return 0;
    quint64 digits = 0;
    for (qsizetype i = 0; i < 19; ++i) {
        const char16_t c = t[i].unicode();
        const char16_t separator = i == 4 || i == 7 ? u'-' : i == 10 ? u' ' : i == 13 || i == 16 ? u':' : 0;
        if (separator) {
            if (c != separator) return 0;
        } else {
            if (c < u'0' || c > u'9') return 0;
            digits = digits * 10 + (c - u'0');
        }
    }
    // The 1 keeps a stamp made up of zeros apart from the 0 for a text of another form.
    // "2024-01-01 00:00:20" gives 20240101000021; month or hour ranges are not checked.
    return digits + 1;
}

int CompareNoCase(QStringView a, QStringView b) {
    // Folding to small letters matters for the order: "_" (95) comes before "a" (97) but would
    // come after "A" (65).
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const char16_t* s = a.utf16();
    const char16_t* t = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0;; ++i) {
        // Resumes behind letters that differ only in case. "K1ab" and "K1AC" first stop at index
        // 2, where both fold to "a", then at index 3, where "b" before "c" gives -1.
        i = std::mismatch(s + i, s + n, t + i).first - s;
        if (i == n) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
        const char16_t x = lower(s[i]), y = lower(t[i]);
        if (x != y) return x < y ? -1 : 1;
    }
}

namespace TovoLoggerCommon {

QString TextBefore(const QString& text, const QString& sep) {
    const bool blank = sep == QLatin1String(" ");
    // Trimming first keeps a leading blank from being taken as the separator: " K1 ABC" gives
    // "K1", not "".
    const QString t = blank ? VB::Trim(text) : text;
    const qsizetype pos = t.indexOf(sep);
    if (pos < 0) return t;
    return blank ? VB::Trim(t.left(pos)) : t.left(pos);
}

namespace {
// 1-based position of the last sep at position 2 or later in t; 0 when none.
qsizetype LastSepPosition(const QString& t, const QString& sep) {
    if (sep.size() != 1) return 0;
    // The position counts from 1, so it is also the length up to and including sep. "K1 ABC" with
    // a blank gives 3: TextUpToLast returns "K1 " and TextFromLast "ABC".
    for (qsizetype k = t.size(); k >= 2; --k)
        if (t[k - 1] == sep[0]) return k;
    return 0;
}
}  // namespace

QString TextUpToLast(const QString& text, const QString& sep) {
    const QString t = VB::Trim(text);
    const qsizetype k = LastSepPosition(t, sep);
    return k ? t.left(k) : QString();
}

QString TextFromLast(const QString& text, const QString& sep) {
    const QString t = VB::Trim(text);
    const qsizetype k = LastSepPosition(t, sep);
    return k ? VB::Trim(QStringView(t).mid(k - 1)) : t;
}

void ReplaceFirst(QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return;
    const qsizetype pos = text.indexOf(find, 0, Qt::CaseInsensitive);
    if (pos >= 0) text.replace(pos, find.size(), replacement);
}

bool IsNothing(const void* object) { return object == nullptr; }

QString NullToEmpty(const QVariant& value) { return VB::CStr(value); }

QString NullToTrimmed(const QVariant& value) { return VB::Trim(VB::CStr(value)); }

QString UnsignedHandle(quintptr handle) { return QString::number(quint64(handle)); }

}  // namespace TovoLoggerCommon

namespace SharedCode {

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
    if (find.isEmpty()) return text;
    QString result = text;
    if (replacement.contains(find)) return result.replace(find, replacement);
    while (result.contains(find)) result.replace(find, replacement);
    return result;
}

QString RemoveFirstChar(const QString& text, const QString& ch) {
    const qsizetype pos = ch.isEmpty() ? -1 : text.indexOf(ch);
    // Returns "" when nothing is found, whereas RemoveChar then hands back the whole text.
    if (pos < 0) return QString();
    return text.left(pos) + text.mid(pos + ch.size());
}

QString RemoveChar(const QString& text, const QString& ch) {
    if (ch.isEmpty()) return text;
    QString result = text;
    return result.remove(ch);
}

// Different texts can end up as the same name: "A/B" and "A:B" both become "A~B".
QString SafeFileName(const QString& text) {
    static const QString kUnsafe = QStringLiteral("/\\+_:*?\"<>|");
    QString result = text;
    for (QChar& c : result)
        if (kUnsafe.contains(c)) c = QLatin1Char('~');
    return result;
}

QString StripControlChars(const QString& text, bool keepLineBreaks) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // A tab is removed even with keepLineBreaks, while code 127 and above stay.
        if (c.unicode() >= 32 || (keepLineBreaks && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))))
            result += c;
    }
    return result;
}

QString FirstWrappedLine(const QString& text, int width) {
    // A text of exactly width characters is still cut at a blank: "AB CD" with width 5 gives "AB
    // ".
    if (text.size() < width) return text;
    for (qsizetype k = qMin<qsizetype>(width, text.size()); k >= 2; --k)
        if (text[k - 1] == QLatin1Char(' ')) return text.left(k);
    return text.left(width);
}

bool IsPlainNumber(const QString& value) {
    if (!VB::IsNumeric(value)) return false;
    // Upper-casing first lets one range test catch small letters too, such as the "e" in "5e9".
    for (QChar c : value.toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return false;
    return true;
}

}  // namespace SharedCode
