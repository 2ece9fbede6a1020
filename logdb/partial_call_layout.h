#pragma once
// The layout of the partial-call file, and its writer.
//
// The file begins with an index of 1,370 little-endian 32-bit offsets. Entry n =
// 37 x code(first) + code(second) of a pair of neighbouring characters, with code "A"-"Z"
// -> 0-25, "0"-"9" -> 26-35, "/" -> 36 and any other character -> 0; entry n is where the
// pair's section begins, entry n + 1 where it ends (entry 1,369 only closes the last one).
// A section holds every call in which the pair stands, each call followed by a NUL byte.
//
// The reader walks a section backwards from two bytes past its end, so what this writer
// puts down is made for that walk: each section is stored in descending order (the walk
// gives the calls ascending) and begins with two NUL bytes, so the walk's first two bytes
// are never the start of a call of the next section; two NUL bytes also close the file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace PartialCallLayout {

constexpr int kPairCount = 1369;
constexpr int kIndexEntries = kPairCount + 1;
constexpr qint64 kIndexBytes = 4 * kIndexEntries;

// The code of one character of a pair.
int CharacterCode(char16_t c);
// The index entry of the pair (first, second).
int PairEntry(char16_t first, char16_t second);

// The calls of a call-list file: one a line, "#" lines are comments, blanks trimmed, upper
// case, each once. An unreadable file gives no calls and error is set.
QStringList ReadCallList(const QString& path, QString* error = nullptr);

// The whole file for these calls (upper case, each once).
QByteArray Build(const QStringList& calls);

// Writes the file for the calls of the call-list file; false with error set on failure.
bool WriteFromCallList(const QString& callListPath, const QString& outPath, QString* error = nullptr);

}  // namespace PartialCallLayout
