/*
 * Converts between texts, numbers and dates by one set of rules. Texts take two routes to a
 * number: Val strips blanks and reads the longest leading number, while LocaleNumber checks the
 * whole text against the default locale and rewrites it to ASCII; both end in RadixValue or
 * ParseDecimal. In the other direction FormatFixed and NumberText start from the 15 digits of
 * ScientificDigits. CDate and FormatGeneralDate handle dates and share day zero as the date of a
 * time that stands alone.
 */
#include "core/vb_compat.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "core/day_number.h"
#include "core/errors.h"

namespace VB {

namespace {

constexpr double kMaxDouble = std::numeric_limits<double>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads the digits of an &H or &O form starting at `pos`, with the classic typing: a value
// up to FFFF is a signed 16-bit value (&HFFFF is -1), up to FFFFFFFF a signed 32-bit value;
// anything larger gives 0. `end` receives the position after the digits.
double RadixValue(QStringView s, qsizetype pos, int radix, qsizetype* end) {
    quint64 value = 0;
    bool tooBig = false;
    qsizetype i = pos;
    for (; i < s.size(); ++i) {
        const int d = HexValue(s[i]);
        if (d < 0 || d >= radix) break;
        // Once the value has passed 32 bits the remaining digits are still consumed but no longer
        // added, so that `end` lands after them and `value` cannot wrap round.
        if (tooBig) continue;
        value = value * unsigned(radix) + unsigned(d);
        if (value > 0xFFFFFFFFull) tooBig = true;
    }
    if (end) *end = i;
    if (tooBig) return 0.0;
    // The cast to a signed type turns the upper half negative: &H8000 gives -32768 and &HFFFFFFFF
    // gives -1, while &H10000 is past 16 bits and stays 65536.
    if (value <= 0xFFFF) return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// Decimal number in `s` (ASCII, point as decimal mark) from `pos`: sign, digits, fraction,
// exponent. Returns false when no digit was found. The value saturates at the double range.
bool ParseDecimal(const std::string& s, size_t pos, double* value, size_t* end) {
    size_t i = pos;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string mantissa;
    int intDigits = 0;  // significant integer digits (leading zeros dropped)
    int leadingFractionZeros = 0;
    bool sawDigit = false, sawPoint = false, sawNonZero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            sawDigit = true;
            if (c != '0') sawNonZero = true;
            // Zeros count once a non-zero digit has come: "0120" has three integer digits, and
            // "0.0012" has none but two leading fraction zeros.
            if (!sawPoint && sawNonZero) ++intDigits;
            if (sawPoint && !sawNonZero) ++leadingFractionZeros;
            mantissa += c;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (!sawDigit) return false;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        // An exponent letter counts only with a digit behind it. "5E" and "5E+" therefore read as
        // 5, and `end` stays on the letter.
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j)
                if (exponent < 1000000) exponent = exponent * 10 + (s[j] - '0');
            if (expNegative) exponent = -exponent;
            i = j;
        }
    }
    if (end) *end = i;
    // A zero mantissa leaves here because it has no magnitude to judge: "0E999" is 0, not a
    // saturated value. The sign is dropped too, so "-0" gives a plain 0.
    if (!sawNonZero) {
        *value = 0.0;
        return true;
    }
    // Decimal magnitude decides the direction of a saturation without parsing the digits.
    const long long magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
    double v;
    // "12.5E3" has magnitude 2 + 3 = 5 and "0.005" has -2. Doubles end near 1.8E+308 and 4.9E-324,
    // so beyond 400 either way the outcome is certain; from_chars settles the rest.
    if (magnitude > 400) {
        v = kMaxDouble;
    } else if (magnitude < -400) {
        v = 0.0;
    } else {
        std::string number = mantissa + "e" + std::to_string(exponent);
        const auto r = std::from_chars(number.data(), number.data() + number.size(), v);
        // from_chars leaves `v` unset when the result is out of range, so the sign of the
        // magnitude has to tell overflow from underflow.
        if (r.ec == std::errc::result_out_of_range) v = magnitude > 0 ? kMaxDouble : 0.0;
        else if (r.ec != std::errc()) v = 0.0;
        if (std::isinf(v)) v = kMaxDouble;
    }
    *value = negative ? -v : v;
    return true;
}

QChar FirstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }

// The user's number text turned into the plain ASCII form ParseDecimal reads: group
// separators dropped, the decimal mark a point. Returns false when it is no number.
bool LocaleNumber(QStringView text, double* value) {
    const QLocale locale;
    const QChar decimal = FirstChar(locale.decimalPoint(), QLatin1Char('.'));
    const QChar group = FirstChar(locale.groupSeparator(), QLatin1Char(','));
    qsizetype b = 0, e = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    const QStringView t = text.mid(b, e - b);
    if (t.isEmpty()) return false;
    if (t.size() >= 2 && t[0] == QLatin1Char('&')) {
        const QChar kind = t[1].toUpper();
        const int radix = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (radix == 0 || t.size() == 2) return false;
        qsizetype end = 0;
        const double v = RadixValue(t, 2, radix, &end);
        // The radix form must fill the whole text: "&H1G" is refused here, though Val reads it as
        // 1.
        if (end != t.size()) return false;
        *value = v;
        return true;
    }
    std::string ascii;
    ascii.reserve(size_t(t.size()));
    bool sawDigit = false, sawDecimal = false, inExponent = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            sawDigit = true;
            ascii += char(u);
        } else if (i == 0 && (u == '+' || u == '-')) {
            ascii += char(u);
        } else if (!inExponent && c == decimal && !sawDecimal) {
            // With a comma as decimal mark and a point between groups, "1.234,5" becomes "1234.5".
            // A second decimal mark fits no branch and makes the text no number.
            sawDecimal = true;
            ascii += '.';
        } else if (!inExponent && !sawDecimal && sawDigit && c == group && decimal != group) {
            // grouping inside the integer part is ignored
        } else if (!inExponent && sawDigit && (u == 'e' || u == 'E' || u == 'd' || u == 'D')) {
            inExponent = true;
            ascii += 'e';
            if (i + 1 < t.size() && (t[i + 1] == QLatin1Char('+') || t[i + 1] == QLatin1Char('-')))
                ascii += char(t[++i].unicode());
            if (i + 1 >= t.size() || !(t[i + 1].unicode() >= '0' && t[i + 1].unicode() <= '9')) return false;
        } else {
            return false;
        }
    }
    if (!sawDigit) return false;
    size_t end = 0;
    double v = 0;
    if (!ParseDecimal(ascii, 0, &v, &end) || end != ascii.size()) return false;
    *value = v;
    return true;
}

// The 15 significant decimal digits of |value| as "%.14e" writes them (correctly rounded),
// and the decimal exponent of the first one.
int ScientificDigits(double value, char (&digits)[15]) {
    char buf[32];
    // For 14.5 this writes "1.45000000000000e+01": the digits stand at index 0 and 2 to 15, the
    // letter at 16 and the sign at 17. Infinity and NaN do not have this layout, so callers must
    // deal with them first.
    const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    // d.dddddddddddddde[+-]x...
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    const char* p = buf + 17;
    const bool negative = *p++ == '-';
    int exponent = 0;
    for (; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    return negative ? -exponent : exponent;
}

// 15 significant decimal digits of |value| and the position of the decimal point
// relative to them (value = 0.DIGITS * 10^point).
void SignificantDigits(double value, std::string* digits, int* point) {
    char d[15];
    *point = ScientificDigits(value, d) + 1;
    digits->assign(d, sizeof d);
}

}  // namespace

QString Trim(QStringView text) { return RTrim(LTrim(text)); }

QString LTrim(QStringView text) {
    qsizetype b = 0;
    while (b < text.size() && text[b] == QLatin1Char(' ')) ++b;
    return text.mid(b).toString();
}

QString RTrim(QStringView text) {
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' ')) --e;
    return text.left(e).toString();
}

// Gathers the non-blank ASCII characters first and then reads from their start, so "1 E 3" gives
// 1000 and "&H F F" gives 255.
double Val(QStringView text) {
    // Blanks, tabs and line feeds are skipped wherever they stand.
    std::string s;
    s.reserve(size_t(qMin<qsizetype>(text.size(), 4096)));
    qsizetype firstSignificant = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == ' ' || u == '\t' || u == '\n') continue;
        if (firstSignificant < 0) firstSignificant = i;
        // The characters collected before this one still count: "12é3" gives 12.
        if (u >= 128) break;  // cannot be part of a number
        s += char(u);
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = char(s[1] & ~0x20);
        if (kind == 'H' || kind == 'O') {
            const QString digits = QString::fromLatin1(s.data() + 2, qsizetype(s.size()) - 2);
            return RadixValue(digits, 0, kind == 'H' ? 16 : 8, nullptr);
        }
        return 0.0;
    }
    double v = 0.0;
    return ParseDecimal(s, 0, &v, nullptr) ? v : 0.0;
}

int ValInt(QStringView text) { return ClampInt16(Val(text)); }

int ValLong(QStringView text) {
    const double r = std::nearbyint(Val(text));
    // The limits are compared as doubles before the cast, because converting an out-of-range
    // double to int is undefined. The lowest int is written as a difference since 2147483648 does
    // not fit an int.
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return int(r);
}

bool IsNumeric(QStringView text) {
    double v;
    return LocaleNumber(text, &v);
}

double CDbl(QStringView text) {
    double v = 0;
    if (!LocaleNumber(text, &v)) throw TypeMismatchError();
    return v;
}

double CDbl(const QVariant& value) {
    // An empty or null variant is 0, but a non-null one holding the text "" goes on to the text
    // form and throws.
    if (!value.isValid() || value.isNull()) return 0.0;
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? -1.0 : 0.0;
        case QMetaType::QString:
            return CDbl(QStringView(value.toString()));
        case QMetaType::QByteArray:
            return CDbl(QStringView(QString::fromLatin1(value.toByteArray())));
        case QMetaType::QDateTime:
            return DayNumber::FromDateTime(value.toDateTime());
        default:
            break;
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok) throw TypeMismatchError();
    return v;
}

double Round(double value, int decimals) {
    if (decimals <= 0) return std::nearbyint(value);
    // 0.125 to two decimals scales to 12.5, goes to the even 12 and returns 0.12, whereas
    // FormatFixed gives "0.13".
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // When the scaling overflows, the value comes back unrounded instead of turning into infinity
    // or NaN.
    if (!std::isfinite(scaled)) return value;
    return std::nearbyint(scaled) / scale;
}

int CInt(double value) {
    const double r = std::nearbyint(value);
    // The range is tested after rounding, so 32767.4 passes and 32767.5, which rounds to 32768,
    // throws. Negating the whole test also catches NaN, for which both comparisons are false.
    if (!(r >= -32768.0 && r <= 32767.0)) throw OverflowError();
    return int(r);
}

int CLng(double value) {
    const double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw OverflowError();
    return int(r);
}

int ClampInt16(double value) {
    // NaN would fail both limit tests below and reach the cast to int, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    if (r >= 32767.0) return 32767;
    if (r <= -32768.0) return -32768;
    return int(r);
}

QString FormatFixed(double value, int decimals, QChar decimalMark) {
    if (!std::isfinite(value)) value = std::isnan(value) ? 0.0 : (value > 0 ? kMaxDouble : -kMaxDouble);
    if (decimals < 0) decimals = 0;
    char digits[15];
    const int point = ScientificDigits(value, digits) + 1;
    // The digits at or above the last decimal to keep, rounded half away from zero; the
    // first place takes a carry out of the top digit.
    const int keep = point + decimals;
    QVarLengthArray<char, 64> kept;
    kept.append('0');
    if (keep >= int(sizeof digits)) {
        kept.append(digits, sizeof digits);
        while (kept.size() < 1 + keep) kept.append('0');
    } else if (keep >= 0) {
        kept.append(digits, keep);
        // Half is judged on the decimal digits, not on the binary value: 1.005 is stored slightly
        // lower, but its 15 digits begin 1005, so two decimals give "1.01".
        if (digits[keep] >= '5') {
            qsizetype i = kept.size() - 1;
            // Nines turn to zero while the carry moves left: 9.99 with one decimal goes from "099"
            // to "100", which prints as "10.0".
            for (; i > 0 && kept[i] == '9'; --i) kept[i] = '0';
            if (i > 0)
                ++kept[i];
            else
                kept[0] = '1';
        }
    }
    qsizetype first = 0;
    while (first < kept.size() && kept[first] == '0') ++first;
    // Tested after rounding, so that a small negative value does not print a minus before zeros.
    const bool isZero = first == kept.size();
    const qsizetype significant = kept.size() - first;
    // The width leaves room for a zero before the decimal mark: 0.125 with two decimals keeps the
    // digits "13", gets width 3 and has its first place filled, giving "0.13".
    const qsizetype width = std::max<qsizetype>(significant, decimals + 1);
    const bool minus = value < 0 && !isZero;
    QString out(width + (decimals > 0 ? 1 : 0) + (minus ? 1 : 0), Qt::Uninitialized);
    QChar* o = out.data();
    if (minus) *o++ = QLatin1Char('-');
    for (qsizetype i = 0; i < width; ++i) {
        if (i == width - decimals) *o++ = decimalMark;
        const qsizetype from = i - (width - significant);
        *o++ = QLatin1Char(from < 0 ? '0' : kept[first + from]);
    }
    return out;
}

QString FormatZeros(double value, int digits) {
    QString s = FormatFixed(value, 0);
    const bool negative = s.startsWith(QLatin1Char('-'));
    // The sign comes off before the padding so that the zeros go between it and the digits. -0.4
    // already formats as "0" and gives "000" for three digits.
    if (negative) s.remove(0, 1);
    if (s.size() < digits) s.prepend(QString(digits - s.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + s : s;
}

QString NumberText(double value) {
    if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
    std::string digits;
    int point = 0;
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 comes out as "0.3".
    SignificantDigits(value, &digits, &point);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const QChar mark = FirstChar(QLocale().decimalPoint(), QLatin1Char('.'));
    const QString d = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    QString out;
    const int exponent = point - 1;
    // Plain notation covers the exponents -4 to 14: 0.0001 is written out, while 0.00001 becomes
    // "1E-05" and a 1 with 15 zeros "1E+15".
    if (exponent >= 15 || exponent <= -5) {
        out = d.left(1);
        if (d.size() > 1) out += mark + d.mid(1);
        out += QStringLiteral("E%1%2").arg(exponent < 0 ? '-' : '+').arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (point <= 0) {
        out = QLatin1Char('0') + QString(mark) + QString(-point, QLatin1Char('0')) + d;
    } else if (point >= d.size()) {
        out = d + QString(point - d.size(), QLatin1Char('0'));
    } else {
        out = d.left(point) + mark + d.mid(point);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString CStr(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            return NumberText(value.toDouble());
        case QMetaType::QDateTime:
            return FormatGeneralDate(value.toDateTime());
        case QMetaType::QDate:
            return FormatGeneralDate(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray());
        default:
            return value.toString();
    }
}

int Weekday(const QDate& date, int firstDayOfWeek) {
    if (firstDayOfWeek == 0) firstDayOfWeek = vbSunday;
    if (firstDayOfWeek < vbSunday || firstDayOfWeek > vbSaturday) throw InvalidCallError();
    // An invalid date counts as day zero, whose own date is valid, so the call repeats only once.
    if (!date.isValid()) return Weekday(DayNumber::Zero().date(), firstDayOfWeek);
    const int sundayFirst = date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 ... Sunday 7
    // 2014-10-25, a Saturday, has sundayFirst 7. Counted from vbMonday it is (7 - 2 + 7) % 7 + 1 =
    // 6; the added 7 keeps the remainder from going negative.
    return (sundayFirst - firstDayOfWeek + 7) % 7 + 1;
}

int Weekday(const QDateTime& dt, int firstDayOfWeek) {
    return Weekday(dt.isValid() ? dt.date() : DayNumber::Zero().date(), firstDayOfWeek);
}

namespace {

// The locale's long time pattern without its time-zone part.
QString GeneralTimePattern(const QLocale& locale) {
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        // A pattern "h:mm:ss AP t" loses its t here and the blank left behind in simplified().
        // Letters inside quotes are literal text and stay.
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.simplified();
}

}  // namespace

QString FormatGeneralDate(const QDateTime& dt) {
    const QLocale locale;
    const QDateTime v = dt.isValid() ? dt : DayNumber::Zero();
    const bool hasDate = v.date() != DayNumber::Zero().date();
    // Less than a second after midnight counts as midnight. Day zero without a time still shows
    // its date, through the last return.
    const bool hasTime = v.time().msecsSinceStartOfDay() >= 1000;
    const QString date = locale.toString(v.date(), locale.dateFormat(QLocale::ShortFormat));
    const QString time = locale.toString(v.time(), GeneralTimePattern(locale));
    if (hasDate && hasTime) return date + QLatin1Char(' ') + time;
    if (hasTime) return time;
    return date;
}

namespace {

int ExpandYear(const QString& y) {
    const int v = y.toInt();
    // The length of the text decides, not its value: "0014" stays the year 14, while "14" becomes
    // 2014 and "85" becomes 1985.
    if (y.size() > 2) return v;
    return v < 30 ? 2000 + v : 1900 + v;
}

bool ParseTime(const QString& text, QTime* time) {
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    if (m.captured(2).isEmpty() && m.captured(4).isEmpty()) return false;  // "13" alone is no time
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        // With a day half given the hour must be 1 to 12. 12 AM becomes 0, 12 PM stays 12 and 1 PM
        // becomes 13.
        if (h < 1 || h > 12) return false;
        if (ampm.startsWith(QLatin1Char('A'))) h = h == 12 ? 0 : h;
        else h = h == 12 ? 12 : h + 12;
    }
    const QTime t(h, mi, s);
    if (!t.isValid()) return false;
    *time = t;
    return true;
}

// Order of day, month and year in the locale's short date pattern, e.g. "MDY" or "DMY".
QString DateOrder(const QLocale& locale) {
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    const qsizetype m = pattern.indexOf(QLatin1Char('M'));
    const qsizetype y = pattern.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0) return QStringLiteral("MDY");
    QList<QPair<qsizetype, QChar>> parts{{d, 'D'}, {m, 'M'}, {y, 'Y'}};
    std::sort(parts.begin(), parts.end());
    return QString(parts[0].second) + parts[1].second + parts[2].second;
}

QDate DateFromFields(const QStringList& f, const QString& order) {
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == QLatin1Char('D')) day = f[i].toInt();
        else if (order[i] == QLatin1Char('M')) month = f[i].toInt();
        else year = ExpandYear(f[i]);
    }
    return QDate(year, month, day);
}

}  // namespace

QDateTime CDate(QStringView textView) {
    const QString text = textView.toString().trimmed();
    static const QRegularExpression dateRe(
        QStringLiteral("^(\\d{1,4})([/.\\-])(\\d{1,2})\\2(\\d{1,4})\\.?(?:(?:\\s+|T)(.+))?$"));
    QTime time(0, 0);
    const auto m = dateRe.match(text);
    if (m.hasMatch()) {
        if (!m.captured(5).isEmpty() && !ParseTime(m.captured(5), &time)) throw TypeMismatchError();
        const QStringList fields{m.captured(1), m.captured(3), m.captured(4)};
        QDate date;
        if (fields[0].size() >= 3) {
            date = QDate(fields[0].toInt(), fields[1].toInt(), fields[2].toInt());
        } else {
            // The user's order first; a day above 12 in the month's place still reads,
            // as the classic conversion does.
            for (const QString& order : {DateOrder(QLocale()), QStringLiteral("MDY"), QStringLiteral("DMY")}) {
                // A three-digit year is not accepted in any of these orders. If no order yields a
                // valid date, the check after the loop throws.
                if (fields[order.indexOf(QLatin1Char('Y'))].size() == 3) continue;
                // Under a "DMY" locale "10/25/2014" fails with month 25, and the "MDY" pass then
                // gives 25 October. A text that fits both, such as "3/4/2014", keeps the locale's
                // order.
                date = DateFromFields(fields, order);
                if (date.isValid()) break;
            }
        }
        if (!date.isValid()) throw TypeMismatchError();
        // UTC is only a label here: the date and clock time stay as written, with no conversion.
        return QDateTime(date, time, Qt::UTC);
    }
    if (ParseTime(text, &time)) return QDateTime(DayNumber::Zero().date(), time, Qt::UTC);
    const QLocale locale;
    // Texts in neither numeric shape, such as those with month names, are tried against the
    // locale's own formats, first with a time and then as a date alone.
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dt = locale.toDateTime(text, format);
        if (dt.isValid()) return QDateTime(dt.date(), dt.time(), Qt::UTC);
        const QDate d = locale.toDate(text, format);
        if (d.isValid()) return QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    throw TypeMismatchError();
}

}  // namespace VB
