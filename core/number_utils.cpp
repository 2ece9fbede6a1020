#include "core/number_utils.h"

#include <QLocale>
#include <charconv>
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

}  // namespace SharedCode

namespace TovoLoggerCommon {

QString DotDecimal(double number) { return VB::FormatFixed(number, 2, QLatin1Char('.')); }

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
