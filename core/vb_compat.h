#pragma once
// The conversion and formatting rules the whole program relies on: how a text reads as a
// number, how numbers round and are padded, what weekday a date has, and how a date-time
// looks in the user's general format. One place, so that every window, contest rule and
// file writer reads "the numeric value of" a text the same way.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace VB {

// Weekday numbers and the first day of the week.
inline constexpr int vbSunday = 1;
inline constexpr int vbMonday = 2;
inline constexpr int vbTuesday = 3;
inline constexpr int vbWednesday = 4;
inline constexpr int vbThursday = 5;
inline constexpr int vbFriday = 6;
inline constexpr int vbSaturday = 7;

// Blanks only (not tabs or line breaks) are cut.
QString Trim(QStringView text);
QString LTrim(QStringView text);
QString RTrim(QStringView text);

// The numeric value of a text: the longest leading number ("12A" gives 12, "A12" gives 0,
// "" gives 0). Blanks, tabs and line feeds anywhere are skipped ("1 2" gives 12); only "."
// is a decimal mark, whatever the user's settings; an exponent (E or D) and the forms
// &Hhex and &Ooctal are read. Never fails: a value beyond the range of a double gives
// the largest double of its sign, a too-small one 0.
double Val(QStringView text);

// Val rounded half to even and kept inside the 16-bit (ValInt) or 32-bit (ValLong) range:
// a long digit string gives the limit of its sign, never an error.
int ValInt(QStringView text);
int ValLong(QStringView text);

// Whether the text reads as a number with the user's settings: blanks around it, a sign,
// digits with the user's group separators, the user's decimal mark, an exponent, or the
// &H / &O forms.
bool IsNumeric(QStringView text);

// The number a text reads as with the user's settings (group separators ignored).
// Throws TypeMismatchError when the text is no number (IsNumeric false); a value beyond
// the range of a double gives the largest double of its sign.
double CDbl(QStringView text);
inline double CDbl(const QString& text) { return CDbl(QStringView(text)); }

// A variant as a number: numbers as they are, booleans -1/0, texts by CDbl, empty 0.
// Throws TypeMismatchError for anything else.
double CDbl(const QVariant& value);

// Rounding half to even ("banker's rounding"): 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double Round(double value, int decimals = 0);

// Rounded half to even into the 16-bit (CInt) or 32-bit (CLng) range; throws
// OverflowError outside it.
int CInt(double value);
int CLng(double value);

// Kept inside the 16-bit range (rounded half to even first).
int ClampInt16(double value);

// The value formatted with a pattern of zeros such as "000": at least `digits` integer
// digits, rounded half away from zero ("-005", "1234").
QString FormatZeros(double value, int digits);

// The value with exactly `decimals` decimals and at least one integer digit, no grouping,
// rounded half away from zero on its 15 significant digits (as "0.00" formats): 1.8 gives
// "1.80", 0.125 gives "0.13", -0.001 gives "0.00".
QString FormatFixed(double value, int decimals, QChar decimalMark = QLatin1Char('.'));

// A number as text the way the user writes it: up to 15 significant digits, the user's
// decimal mark, no grouping, no trailing zeros ("14.5", "1E+20").
QString NumberText(double value);

// A variant as text: empty/null give "", booleans "True"/"False", numbers as NumberText,
// date-times in the general format.
QString CStr(const QVariant& value);

// Weekday of a date, 1 for `firstDayOfWeek` up to 7 (Weekday(d, vbSaturday) is 1 on a
// Saturday and 7 on a Friday).
int Weekday(const QDate& date, int firstDayOfWeek = vbSunday);
int Weekday(const QDateTime& dt, int firstDayOfWeek = vbSunday);

// The user's general date-and-time format: short date and long time; the date alone when
// the time is midnight, the time alone on day 0 (1899-12-30).
QString FormatGeneralDate(const QDateTime& dt);

// A date text as the user writes it ("10/25/2014", "25.10.14"), or ISO ("2014-10-25"),
// optionally followed by a time ("13:05", "1:05:09 PM"), or a time alone (on day 0).
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999. The result is UTC.
// Throws TypeMismatchError for a text that is no date.
QDateTime CDate(QStringView text);

}  // namespace VB
