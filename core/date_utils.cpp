#include "core/date_utils.h"

#include <QLocale>

#include "core/day_number.h"

namespace TovoLoggerCommon {

namespace {
QDateTime OrZero(const QDateTime& dt) { return dt.isValid() ? dt : DayNumber::Zero(); }
}  // namespace

// QDateTime::toString with a pattern is locale-free: the separators are always ":" and "-".
QString FormatDateTime(const QDateTime& dt) {
    return OrZero(dt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
