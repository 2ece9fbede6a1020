#pragma once
// The classic day number: days since 1899-12-30 00:00, the fraction being the time of day.
// Procedures that compute with it (contest periods, ages, "start + 1.5 days") convert
// here and nowhere else. A negative number counts whole days back from 1899-12-30 while
// its fraction still counts the time forward from midnight (-1.25 is 1899-12-29 06:00).

#include <QDateTime>

namespace DayNumber {

// 1899-12-30 00:00 UTC, the day number 0 (also what a date that was never set reads as).
QDateTime Zero();

// The day number of a date-time; an invalid date-time gives 0. Times are taken as they
// stand (a UTC date-time gives UTC days); milliseconds are kept.
double FromDateTime(const QDateTime& dt);

// The UTC date-time of a day number, rounded to the millisecond.
QDateTime ToDateTime(double days);

// Only the time-of-day fraction of a date-time (0 <= f < 1).
double TimeFraction(const QDateTime& dt);

}  // namespace DayNumber
