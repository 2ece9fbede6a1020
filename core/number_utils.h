#pragma once
// Numbers between the user's decimal mark and the point that SQL literals, files and the
// network use.

#include <QString>

namespace SharedCode {

// The user's decimal mark ("." or ",").
QString DecimalSeparator();

// The number in text written with "." or "," as decimal mark (neither is read as a
// grouping mark). Throws TypeMismatchError when the text is no number.
double LocaleVal(const QString& text);

// A flag as a check box's value: 1 (checked) or 0.
inline int BoolToCheck(bool value) { return value ? 1 : 0; }

// The worth of one hexadecimal digit: "1"-"9" their value, "A"-"F" (either case) 10-15;
// any other character, "0" included, 0.
int HexDigitValue(QChar character);

// Hexadecimal text as a 32-bit number, each character worth HexDigitValue in its place;
// "" gives 0. Throws OverflowError when the value leaves the 32-bit range.
qint32 HexToLong(const QString& text);

}  // namespace SharedCode

namespace TovoLoggerCommon {

// Two decimals and a point, whatever the user's settings: 14 gives "14.00", 1.8 "1.80".
QString DotDecimal(double number);
// DotDecimal's text written into text when the number is a whole count of hundredths as
// near as a double holds it (14025.37, -3.5, 0: every frequency and band); its length, or 0
// for any other number, whose rounding only DotDecimal gives.
int WriteDotDecimal(double number, char16_t (&text)[20]);

// Reads a number written with a point ("14.05", "14.5", "-3.50") whatever the user's
// settings. Throws TypeMismatchError for a text without "." or that is no number.
double ParseDotDecimal(const QString& text);

// A number text written with either mark, rewritten with two decimals in the user's form
// ("14.50" becomes "14,50" where the user writes a comma); text takes the new form and it
// is also returned. A text that is no number stays as it is.
QString LocaleDecimal(QString& text);

}  // namespace TovoLoggerCommon
