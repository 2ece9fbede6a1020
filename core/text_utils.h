#pragma once
// Cutting and cleaning text, and the null tests used on database fields.

#include <QString>
#include <QVariant>

// The line end of the files and texts the program writes.
inline const QString kCrLf = QStringLiteral("\r\n");

// 0-9 only: QChar::isDigit takes every script's digits, which no call or number holds.
inline bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// What SQLite's NOCASE compares: ASCII letters without regard to case, every other character
// as it stands (QString::toUpper would fold other scripts too, and the log's tables would
// then disagree with the database).
inline char16_t NoCaseUnit(char16_t u) { return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u; }
QString NoCaseKey(const QString& text);
// The order of SQLite's NOCASE: ASCII capitals as their small letters, then code units. Texts
// such as time stamps share long beginnings: the equal part is skipped, letters folded only
// where the texts differ.
int CompareNoCase(QStringView a, QStringView b);
// A text of the stored time stamp form ("2024-01-01 00:00:20") as one number, its digits plus
// 1; 0 for any other text. Two such numbers compare as CompareNoCase compares their texts.
quint64 TimeStampNumber(QStringView text);

namespace TovoLoggerCommon {

// The part before the first sep; the whole text when sep does not occur. A blank as sep
// trims the text before and the result after; any other sep trims nothing.
QString TextBefore(const QString& text, const QString& sep);

// The trimmed text up to and including the last sep at position 2 or later; "" when none
// (a sep in the first position does not count).
QString TextUpToLast(const QString& text, const QString& sep = QStringLiteral(" "));

// The trimmed text from that last sep to the end, trimmed (with a blank: the last word;
// with ":" the result starts with ":"); the whole trimmed text when there is none.
QString TextFromLast(const QString& text, const QString& sep = QStringLiteral(" "));

// Replaces the first occurrence of find, compared without regard to case.
void ReplaceFirst(QString& text, const QString& find, const QString& replacement);

bool IsNothing(const void* object);

// "" for null, else the value as text.
QString NullToEmpty(const QVariant& value);
// "" for null, else the value as text without surrounding blanks.
QString NullToTrimmed(const QVariant& value);

// A window handle as the rotor program and the radio-state document read it: an unsigned
// decimal number.
QString UnsignedHandle(quintptr handle);

}  // namespace TovoLoggerCommon

namespace SharedCode {

// Every occurrence of find replaced, over and over until nothing changes, so runs collapse
// (find "  ", replacement " " turns any run of blanks into one). A replacement that holds
// find is replaced in one pass only, so it cannot loop for ever.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

// The text without its first ch; "" when ch does not occur.
QString RemoveFirstChar(const QString& text, const QString& ch);
// The text without any ch.
QString RemoveChar(const QString& text, const QString& ch);

// / \ + _ : * ? " < > | each replaced by "~".
QString SafeFileName(const QString& text);

// Every character below code 32 removed; with keepLineBreaks, CR and LF stay.
QString StripControlChars(const QString& text, bool keepLineBreaks);

// The text when shorter than width; else up to and including the last blank at position 2
// to width; else the first width characters.
QString FirstWrappedLine(const QString& text, int width);

// Reads as a number and holds no letter (so "5E9" and "&H10" are refused).
bool IsPlainNumber(const QString& value);

}  // namespace SharedCode
