/*
 * Turns date-times into fixed texts for storage, journal lines and file names, and answers small
 * questions about the clock. An invalid date-time is replaced by DayNumber::Zero() before its
 * fields are read, so it comes out as 1899-12-30 00:00:00. FormatDateTime tries WriteDateTime
 * first and uses the pattern formatter only when that refuses the year. ShortDateFormat alone asks
 * the user's locale.
 */
#include "core/date_utils.h"

#include <QLocale>

#include "core/day_number.h"

namespace TovoLoggerCommon {

namespace {
QDateTime OrZero(const QDateTime& dt) { return dt.isValid() ? dt : DayNumber::Zero(); }
}  // namespace

// The separators are always ":" and "-", whatever the locale. Written digit by digit: this is
// the form of every stored time stamp and journal line, and the pattern formatter is slow.
bool WriteDateTime(const QDateTime& dt, char16_t (&text)[19]) {
    int year, month, day, hour, minute, second;
    if (dt.isValid() && dt.timeSpec() == Qt::UTC) {
        // A UTC time's fields follow from its instant by plain arithmetic on the proleptic
        // Gregorian calendar, far cheaper than asking the date and the time apart.
        const qint64 ms = dt.toMSecsSinceEpoch();
        qint64 days = ms / 86400000;
        qint64 msOfDay = ms % 86400000;
        // Division truncates towards zero, so an instant before 1970 leaves a negative rest: -1 ms
        // becomes day -1 with 86399999 ms, which is 1969-12-31 23:59:59.
        if (msOfDay < 0) {
            msOfDay += 86400000;
            --days;
        }
        // Years are counted from 1 March, which puts the leap day last. For 1970-01-01, z is
        // 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and marchMonth 10, giving
        // day 1, month 1 and year 369 + 1600 + 1.
        const qint64 z = days + 719468;  // days since 0000-03-01
        const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
        const qint64 dayOfEra = z - era * 146097;
        const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const qint64 marchMonth = (5 * dayOfYear + 2) / 153;
        day = int(dayOfYear - (153 * marchMonth + 2) / 5 + 1);
        month = int(marchMonth < 10 ? marchMonth + 3 : marchMonth - 9);
        // January and February close the March-based year, so they belong to the next calendar
        // year.
        const qint64 y = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        if (y < 1000 || y > 9999) return false;
        year = int(y);
        const int secondOfDay = int(msOfDay / 1000);
        hour = secondOfDay / 3600;
        minute = secondOfDay / 60 % 60;
        second = secondOfDay % 60;
    } else {
        // Other time specs keep their own clock fields; nothing is converted to UTC here.
        const QDateTime t = OrZero(dt);
        const QDate d = t.date();
        if (d.year() < 1000 || d.year() > 9999) return false;
        const QTime h = t.time();
        year = d.year();
        month = d.month();
        day = d.day();
        hour = h.hour();
        minute = h.minute();
        second = h.second();
    }
    // Fills from the last digit backwards, which pads with zeros: 9 in two digits gives "09".
    auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10) text[i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    text[4] = u'-';
    put(5, month, 2);
    text[7] = u'-';
    put(8, day, 2);
    text[10] = u' ';
    put(11, hour, 2);
    text[13] = u':';
    put(14, minute, 2);
    text[16] = u':';
    put(17, second, 2);
    return true;
}

QString FormatDateTime(const QDateTime& dt) {
    char16_t text[19];
    // The buffer has no terminating zero, so the length must be passed.
    if (WriteDateTime(dt, text)) return QString(reinterpret_cast<const QChar*>(text), 19);
    return OrZero(dt).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FormatDate(const QDateTime& dt) { return OrZero(dt).toString(QStringLiteral("yyyy-MM-dd")); }

QString ShortDateFormat() { return QLocale().dateFormat(QLocale::ShortFormat).left(127); }

bool IsSameHour(const QDateTime& a, const QDateTime& b) {
    // Compares clock hours, not distance: 13:59 and 14:01 differ.
    const QDateTime x = OrZero(a), y = OrZero(b);
    return x.date() == y.date() && x.time().hour() == y.time().hour();
}

double UtcHours() {
    const QTime t = QDateTime::currentDateTimeUtc().time();
    // 13:30:36 gives 13 + 0.5 + 0.01 = 13.51.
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
    // Qt counts Monday as 1 and Sunday as 7; an invalid date would give 0, hence the replacement
    // above.
    return QString::fromLatin1(kNames[d.dayOfWeek() - 1]);
}

// 90000 seconds are 1.0417 days, giving 1899-12-31 01:00.
QDateTime SecondsAsTime(int seconds) { return DayNumber::ToDateTime(seconds / 86400.0); }

}  // namespace SharedCode
