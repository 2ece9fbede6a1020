#include "core/date_utils.h"

#include <QLocale>

#include "core/day_number.h"

namespace TovoLoggerCommon {

namespace {
QDateTime OrZero(const QDateTime& dt) { return dt.isValid() ? dt : DayNumber::Zero(); }
}  // namespace

// The separators are always ":" and "-", whatever the locale. Written digit by digit: this is
// the form of every stored time stamp and journal line, and the pattern formatter is slow.
QString FormatDateTime(const QDateTime& dt) {
    const QDateTime t = OrZero(dt);
    const QDate d = t.date();
    const QTime h = t.time();
    if (d.year() < 1000 || d.year() > 9999) return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char16_t text[19];
    auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10) text[i] = char16_t(u'0' + value % 10);
    };
    put(0, d.year(), 4);
    text[4] = u'-';
    put(5, d.month(), 2);
    text[7] = u'-';
    put(8, d.day(), 2);
    text[10] = u' ';
    put(11, h.hour(), 2);
    text[13] = u':';
    put(14, h.minute(), 2);
    text[16] = u':';
    put(17, h.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

QString FormatDate(const QDateTime& dt) { return OrZero(dt).toString(QStringLiteral("yyyy-MM-dd")); }

QString ShortDateFormat() { return QLocale().dateFormat(QLocale::ShortFormat).left(127); }

bool IsSameHour(const QDateTime& a, const QDateTime& b) {
    const QDateTime x = OrZero(a), y = OrZero(b);
    return x.date() == y.date() && x.time().hour() == y.time().hour();
}

double UtcHours() {
    const QTime t = QDateTime::currentDateTimeUtc().time();
    return t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
}

QDateTime UtcTimeOfDay() {
    const QTime t = QDateTime::currentDateTimeUtc().time();
    return QDateTime(DayNumber::Zero().date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

}  // namespace TovoLoggerCommon

namespace SharedCode {

QString TimeStampForFileName(const QDateTime& dt) {
    const QDateTime v = dt.isValid() ? dt : DayNumber::Zero();
    return v.toString(QStringLiteral("HH mm ss")) + QStringLiteral(" - ") + v.toString(QStringLiteral("MM-dd-yy"));
}

QString WeekdayName(const QDateTime& dt) {
    static const char* const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QDate d = dt.isValid() ? dt.date() : DayNumber::Zero().date();
    return QString::fromLatin1(kNames[d.dayOfWeek() - 1]);
}

QDateTime SecondsAsTime(int seconds) { return DayNumber::ToDateTime(seconds / 86400.0); }

}  // namespace SharedCode
