#pragma once
// Dates and times as SQL literals, file names and display texts. Date-times are UTC
// QDateTimes; the fixed patterns here never depend on the user's settings.

#include <QDateTime>
#include <QString>

namespace TovoLoggerCommon {

// "yyyy-mm-dd hh:nn:ss" on a 24-hour clock with ":" always ("2014-09-01 13:05:09"): the
// form of every time stamp in SQL and in files.
QString FormatDateTime(const QDateTime& dt);
// The 19 characters of FormatDateTime written into text, for a year of four digits; false
// (text untouched) for any other year, whose form only FormatDateTime gives.
bool WriteDateTime(const QDateTime& dt, char16_t (&text)[19]);
// "yyyy-mm-dd".
QString FormatDate(const QDateTime& dt);
// The user's short-date pattern (at most 127 characters).
QString ShortDateFormat();

// Both in the same clock hour of the same day.
bool IsSameHour(const QDateTime& a, const QDateTime& b);
// The current UTC time of day in decimal hours (milliseconds ignored).
double UtcHours();
// The current UTC time of day without a date (on day 0, 1899-12-30).
QDateTime UtcTimeOfDay();

}  // namespace TovoLoggerCommon

namespace SharedCode {

// "hh mm ss - mm-dd-yy" for file names: 1 September 2014 13:05:09 gives "13 05 09 - 09-01-14".
QString TimeStampForFileName(const QDateTime& dt);
// "Sun" ... "Sat".
QString WeekdayName(const QDateTime& dt);
// An elapsed time as a time value: seconds / 86400 days after day 0.
QDateTime SecondsAsTime(int seconds);

}  // namespace SharedCode
