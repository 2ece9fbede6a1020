/*
 * Converts between Unicode text and Windows-1252 bytes, one UTF-16 unit to one byte. Both
 * directions share the table for 0x80 to 0x9F: Lookup searches it to encode, CharOf indexes it to
 * decode.
 */
#include "core/ansi_text.h"

#include <QStringDecoder>

namespace Ansi {

namespace {
// 0x80-0x9F; the five codes the code page leaves unassigned map to the same C1 control.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside the table a code equals the character's own value. The euro sign stands first in the
// table and gives 0x80, while U+0080 is not in it and gives -1.
int Lookup(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}
}  // namespace

unsigned char Code(QChar c) {
    const int code = Lookup(c);
    return code < 0 ? '?' : static_cast<unsigned char>(code);
}

bool HasCode(QChar c) { return Lookup(c) >= 0; }

QByteArray FromUnicode(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = static_cast<char>(Code(text[i]));
    return out;
}

QChar CharOf(unsigned char code) {
    if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

QString ToUnicode(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = CharOf(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString Utf8OrAnsi(const QByteArray& bytes) {
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    // One invalid sequence rejects UTF-8 for the whole text, so encodings are not mixed.
    if (!utf8.hasError()) return text;
    return ToUnicode(bytes);
}

}  // namespace Ansi
