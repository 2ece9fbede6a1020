#include "core/number_utils.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/errors.h"
#include "core/vb_compat.h"

namespace SharedCode {

QString DecimalSeparator() { return QLocale().toString(0.5).mid(1, 1); }

double LocaleVal(const QString& text) {
    const QString mark = DecimalSeparator();
    QString t = text;
    t.replace(QLatin1Char('.'), mark).replace(QLatin1Char(','), mark);
    return VB::CDbl(t);
}

int HexDigitValue(QChar character) {
    const char16_t c = character.unicode();
    if (c >= u'1' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

qint32 HexToLong(const QString& text) {
    qint64 value = 0;
    for (const QChar c : text) {
        value = value * 16 + HexDigitValue(c);
        if (value > std::numeric_limits<qint32>::max()) throw OverflowError();
    }
    return static_cast<qint32>(value);
}

}  // namespace SharedCode

namespace TovoLoggerCommon {

// The general form rounds the number's first 15 significant digits to two decimals. When the
// double is the nearest one to n / 100 and n has at most 15 digits, those digits are n's
// followed by zeros (the double lies far closer to n / 100 than half a step of the 15th
// digit), so the text is n with a point before its last two digits. No digit strings needed.
int WriteDotDecimal(double number, char16_t (&text)[20]) {
    if (!(std::fabs(number) < 1e12)) return 0;
    // Any nearby candidate will do: the test below decides.
    const qint64 hundredths = static_cast<qint64>(number * 100 + (number < 0 ? -0.5 : 0.5));
    if (static_cast<double>(hundredths) / 100 != number) return 0;
    quint64 rest = hundredths < 0 ? quint64(-hundredths) : quint64(hundredths);
    char16_t reversed[16];
    int n = 0;
    do {
        reversed[n++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest != 0 || n < 3);
    int length = 0;
    if (hundredths < 0) text[length++] = u'-';
    while (n > 0) {
        if (n == 2) text[length++] = u'.';
        text[length++] = reversed[--n];
    }
    return length;
}

QString DotDecimal(double number) {
    char16_t text[20];
    if (const int length = WriteDotDecimal(number, text)) return QString(reinterpret_cast<const QChar*>(text), length);
    return VB::FormatFixed(number, 2, QLatin1Char('.'));
}

double ParseDotDecimal(const QString& text) {
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char('.'))) throw TypeMismatchError();
    const std::string s = t.toStdString();
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != end) throw TypeMismatchError();
    return value;
}

QString LocaleDecimal(QString& text) {
    double value = 0;
    try {
        value = SharedCode::LocaleVal(text);
    } catch (const TypeMismatchError&) {
        return text;
    }
    text = VB::FormatFixed(value, 2, SharedCode::DecimalSeparator().at(0));
    return text;
}

}  // namespace TovoLoggerCommon
