#pragma once
// The single-byte code page of the program's files and checksums: Windows-1252.
// Characters without a code in it become "?", as the platform's conversion does.

#include <QByteArray>
#include <QString>

namespace Ansi {

// The character's one-byte code; '?' when it has none.
unsigned char Code(QChar c);
// Whether the character has a code of its own.
bool HasCode(QChar c);
QByteArray FromUnicode(const QString& text);
QString ToUnicode(const QByteArray& bytes);
QChar CharOf(unsigned char code);
// Text files written by hand or by other programs: UTF-8 when the bytes are valid UTF-8
// (a leading byte-order mark dropped), else this code page.
QString Utf8OrAnsi(const QByteArray& bytes);

}  // namespace Ansi
