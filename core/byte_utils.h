#pragma once
// Byte arrays of the serial protocols, and the hexadecimal dump of diagnostic traces.

#include <QByteArray>
#include <QVariant>

namespace SharedCode {

// At most count bytes from index start; empty when start lies beyond the last byte.
// Throws SubscriptOutOfRangeError for a negative start.
QByteArray MidBytes(const QByteArray& bytes, int start, int count);
QByteArray ConcatBytes(const QByteArray& a, const QByteArray& b);

}  // namespace SharedCode

namespace TovoLoggerCommon {

// " 41 42" for the text "AB": each character's Windows-1252 code (or each byte of a byte
// array) as a blank and two upper-case hexadecimal digits; "" for any other value.
QString HexDump(const QVariant& value);

}  // namespace TovoLoggerCommon
