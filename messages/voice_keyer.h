#pragma once
// The voice keyer's wave lists: the files that speak a call, a number or a frequency, built
// from one recorded file per character or number word in the letters folder, and the tidying
// of a list before it is played. A list is file names joined by ",".

#include <QList>
#include <QString>

namespace VoiceKeyer {

// One file per character: the character itself, or "QUERY" for "?", "STROKE" for "/" and
// "POINT" for "-", each followed by ".wav", in the letters folder.
QString SpelledFiles(const QString& letters, const QString& text);

// A serial number spoken as number words ("1", "hundred", "20", "5"); one to five digits
// (digits beginning with "0" are spoken digit by digit). Longer numbers, and five-digit
// numbers from 33000, give an empty list.
QString SpokenNumberFiles(const QString& letters, const QString& digits);
QString OneNumber(const QString& letters, const QString& digits);
QString TwoNumber(const QString& letters, const QString& digits);
QString ThreeNumber(const QString& letters, const QString& digits);
QString FourNumber(const QString& letters, const QString& digits);
QString FiveNumber(const QString& letters, const QString& digits);

// Every number-word file exists in the letters folder.
bool HasAdvancedNumberFiles(const QString& letters);

// A frequency in kHz as it is spoken: one decimal, without a ".0"; the point becomes "-".
QString SpokenFrequency(double kHz);

// Each piece of the text between the markers followed by ",", with the files followed by ","
// between two pieces.
QString ExpandMarker(const QString& text, QChar marker, const QString& files);

// Blanks around commas, empty entries, double quotes and a leading "-," run removed.
QString CleanWaveList(const QString& list);

// The first file of a list (the text before the first ",", trimmed).
QString FirstFile(const QString& list);

// The parallel-port keyer's message pins of a function key (0-11).
QList<int> DVKPins(int keyIndex);

// The folder the letters files lie in: the setting as expanded, "\" read as "/", and the
// program's folder for "." or "./".
QString LettersFolder(const QString& expanded, const QString& programFolder);

}  // namespace VoiceKeyer
