// The voice keyer's wave lists: numbers as number words, spelled calls and frequencies, the
// marks of a message and the tidying of a list, and the keyer's message pins.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "messages/voice_keyer.h"

namespace {

using VoiceKeyer::CleanWaveList;
using VoiceKeyer::DVKPins;
using VoiceKeyer::ExpandMarker;
using VoiceKeyer::FirstFile;
using VoiceKeyer::HasAdvancedNumberFiles;
using VoiceKeyer::LettersFolder;
using VoiceKeyer::SpelledFiles;
using VoiceKeyer::SpokenFrequency;
using VoiceKeyer::SpokenNumberFiles;

// "L/1.wav,L/hundred.wav" -> "1,hundred"
QString VoiceFileNames(const QString& list) {
    QStringList names;
    // Empty entries are skipped, so an empty list gives "", as the table rows without words
    // expect.
    for (QString f : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        EXPECT_TRUE(f.startsWith(QLatin1String("L/")) && f.endsWith(QLatin1String(".wav"))) << f.toStdString();
        // Two characters go in front and four behind, six in all: "L/hundred.wav" has 13, so the 7
        // from position 2 stay, "hundred".
        names << f.mid(2, f.size() - 6);
    }
    return names.join(QLatin1Char(','));
}

// Up to 20 a number is one file; above that its tens and ones are separate files. The thousands
// are built by the same rule before their word, so 21000 is 20,1,thousand, and a zero hundreds
// digit adds nothing. Blanks around the digits do not count, and a number that cannot be spoken
// gives an empty list.
TEST(VoiceKeyerLists, SerialNumbersAreSpokenAsNumberWords) {
    const struct {
        const char* digits;
        const char* words;
    } cases[] = {
        {"7", "7"},
        {"007", "0,0,7"},  // zero-filled numbers are spoken digit by digit
        {"19", "19"},
        {"10", "10"},
        {"20", "20"},
        {"42", "40,2"},
        {"125", "1,hundred,20,5"},
        {"300", "3,hundred"},
        {"305", "3,hundred,5"},  // "05" is the one-digit number 5
        {"1000", "1,thousand"},
        {"1012", "1,thousand,12"},
        {"2345", "2,thousand,3,hundred,40,5"},
        {"10000", "10,thousand"},
        {"15015", "15,thousand,15"},
        {"20100", "20,thousand,1,hundred"},
        {"21000", "20,1,thousand"},
        {"30000", "30,thousand"},
        {"32767", "30,2,thousand,7,hundred,60,7"},
        {"33000", ""},   // beyond the serial numbers' range
        {"123456", ""},  // too long
        {" 42 ", "40,2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoiceFileNames(SpokenNumberFiles(QStringLiteral("L/"), QString::fromLatin1(c.digits))), QString::fromLatin1(c.words))
            << c.digits;
}

TEST(VoiceKeyerLists, CharactersFrequenciesAndMarks) {
    EXPECT_EQ(VoiceFileNames(SpelledFiles(QStringLiteral("L/"), QStringLiteral("PA/K1?-"))), QStringLiteral("P,A,STROKE,K,1,QUERY,POINT"));
    EXPECT_EQ(SpelledFiles(QStringLiteral("L/"), QString()), QString());
    // A whole frequency gets no decimal part. In 14025.5 the decimal point becomes "-", which the
    // speller turns into POINT, so the two functions must agree on that character.
    EXPECT_EQ(SpokenFrequency(7003.0), QStringLiteral("7003"));
    EXPECT_EQ(SpokenFrequency(14025.5), QStringLiteral("14025-5"));
    EXPECT_EQ(VoiceFileNames(SpelledFiles(QStringLiteral("L/"), SpokenFrequency(14025.5))), QStringLiteral("1,4,0,2,5,POINT,5"));
    // The mark's files between the pieces; empty pieces leave empty entries for the tidying.
    EXPECT_EQ(ExpandMarker(QStringLiteral("CQ.WAV,!,TEST.WAV"), u'!', QStringLiteral("K.wav,1.wav")),
              QStringLiteral("CQ.WAV,,K.wav,1.wav,,TEST.WAV,"));
    // The mark is the whole list here, so the pieces on both sides are empty; tidying removes
    // their commas and leaves the one file.
    EXPECT_EQ(CleanWaveList(ExpandMarker(QStringLiteral("!"), u'!', QStringLiteral("K.wav"))), QStringLiteral("K.wav"));
    // Without the mark the list comes back as it was, with no comma added at the end.
    EXPECT_EQ(ExpandMarker(QStringLiteral("CQ.WAV"), u'#', QStringLiteral("1.wav")), QStringLiteral("CQ.WAV"));
}

TEST(VoiceKeyerLists, CleaningAList) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CQ.WAV , , TEST.WAV", "CQ.WAV,TEST.WAV"},
        {",,,A.WAV,,,,B.WAV,,", "A.WAV,B.WAV"},
        {"\"MY FILE.WAV\",B.WAV", "MY FILE.WAV,B.WAV"},
        {"-,A.WAV,-,B.WAV", "A.WAV,B.WAV"},  // a leading "-," drops every "-,"
        {"A.WAV,-,B.WAV", "A.WAV,-,B.WAV"},
        {"  A.WAV  ", "A.WAV"},
        {",", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanWaveList(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(FirstFile(QStringLiteral(" CQ.WAV ,B.WAV")), QStringLiteral("CQ.WAV"));
}

// Makes the 30 files one at a time (two words, 0 to 20, seven tens) and asks before each, so an
// incomplete set must say no. The files stay empty: their presence decides, not their sound data.
TEST(VoiceKeyerLists, AdvancedNumbersNeedEveryNumberFile) {
    QTemporaryDir dir;
    const QString letters = dir.path() + QLatin1Char('/');
    QStringList names{"hundred", "thousand"};
    for (int i = 0; i <= 20; ++i) names << QString::number(i);
    for (int i = 30; i <= 90; i += 10) names << QString::number(i);
    for (const QString& n : names) {
        EXPECT_FALSE(HasAdvancedNumberFiles(letters)) << n.toStdString();
        QFile f(letters + n + QStringLiteral(".wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(HasAdvancedNumberFiles(letters));
    // The current folder gives way to the second argument, with a slash added; a named folder
    // keeps its path, with backslashes turned into slashes.
    EXPECT_EQ(LettersFolder(QStringLiteral(".\\"), QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(LettersFolder(QStringLiteral("voice\\op1\\"), QStringLiteral("/data")), QStringLiteral("voice/op1/"));
}

TEST(VoiceKeyerLists, KeyerPinsOfTheFunctionKeys) {
    // Place k holds the pins of key index k, counted from 0: index 4 sets pins 4 and 6 together,
    // and 7 to 11 set none.
    const QList<QList<int>> pins{{3}, {4}, {5}, {6}, {4, 6}, {4, 5}, {4, 5, 6}, {}, {}, {}, {}, {}};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(DVKPins(k), pins[k]) << k;
    EXPECT_TRUE(DVKPins(-1).isEmpty());
}

}  // namespace
