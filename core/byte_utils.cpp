/*
 * Cuts and joins byte arrays and renders text or bytes as hexadecimal, each function working on
 * its arguments alone.
 */
#include "core/byte_utils.h"

#include "core/ansi_text.h"
#include "core/errors.h"

namespace SharedCode {

QByteArray MidBytes(const QByteArray& bytes, int start, int count) {
    // A negative start throws even when count is 0, because this test comes first.
    if (start < 0) throw SubscriptOutOfRangeError();
    if (start >= bytes.size() || count <= 0) return {};
    // The count is cut to what is left: from 5 bytes, start 3 and count 4 give the last 2.
    return bytes.mid(start, qMin<qsizetype>(count, bytes.size() - start));
}

QByteArray ConcatBytes(const QByteArray& a, const QByteArray& b) { return a + b; }

}  // namespace SharedCode

namespace TovoLoggerCommon {

QString HexDump(const QVariant& value) {
    QByteArray bytes;
    switch (value.metaType().id()) {
        case QMetaType::QString:
            bytes = Ansi::FromUnicode(value.toString());
            break;
        case QMetaType::QByteArray:
            bytes = value.toByteArray();
            break;
        default:
            return QString();
    }
    QString out;
    out.reserve(bytes.size() * 3);
    static const char kHex[] = "0123456789ABCDEF";
    // The unsigned type keeps the shift in 0 to 15 for bytes from 0x80 up; a negative value would
    // index outside the digits.
    for (unsigned char b : bytes) {
        out += QLatin1Char(' ');
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 15]);
    }
    return out;
}

}  // namespace TovoLoggerCommon
