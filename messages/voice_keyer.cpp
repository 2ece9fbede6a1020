/*
 * Builds comma-joined wave lists from text and numbers, and tidies lists that were put together
 * elsewhere. SpokenNumberFiles picks a function by the number of digits. The larger number
 * functions name the files for their leading part and hand the remaining digits to a smaller one,
 * so a number is spoken from left to right. The functions keep no state between calls; apart from
 * the existence test in HasAdvancedNumberFiles they work on text alone.
 */
#include "messages/voice_keyer.h"

#include <QFileInfo>
#include <QStringList>

namespace VoiceKeyer {

namespace {

// The folder is put directly in front of the name, so it must already end with its separator.
QString File(const QString& letters, const QString& name) { return letters + name + QStringLiteral(".wav"); }

// A digit's value; anything else counts as 0.
int Digit(QChar c) { return c.isDigit() ? c.digitValue() : 0; }

// Leaves out empty parts, so a number function can pass an empty text for a silent rest without
// leaving a stray comma.
QString Join(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QLatin1Char(','));
}

}  // namespace

QString SpelledFiles(const QString& letters, const QString& text) {
    QStringList files;
    for (QChar c : text) {
        QString name(c);
        // "?" and "/" cannot stand in a Windows file name, so these characters are recorded under
        // words. "A/?" gives the files A, STROKE and QUERY.
        if (c == u'?') name = QStringLiteral("QUERY");
        else if (c == u'/') name = QStringLiteral("STROKE");
        else if (c == u'-') name = QStringLiteral("POINT");
        files << File(letters, name);
    }
    return files.join(QLatin1Char(','));
}

QString OneNumber(const QString& letters, const QString& digits) {
    QStringList files;
    for (QChar c : digits) files << File(letters, QString(c));
    return files.join(QLatin1Char(','));
}

QString TwoNumber(const QString& letters, const QString& digits) {
    const int a = Digit(digits.at(0));
    const QString b = digits.mid(1, 1);
    // A leading zero inside a longer number is silent: the "05" of 105 is spoken as "5".
    if (a == 0) return OneNumber(letters, b);
    if (a == 1) return File(letters, digits.left(2));
    // Tens and units are separate files: "42" gives 40 and 2, while "40" gives just 40.
    return Join({File(letters, QString::number(a) + QLatin1Char('0')), b == QLatin1String("0") ? QString() : File(letters, b)});
}

QString ThreeNumber(const QString& letters, const QString& digits) {
    if (Digit(digits.at(0)) == 0) return TwoNumber(letters, digits.mid(1));
    const QString rest = digits.mid(1, 2);
    // "305" gives 3, hundred, 5. The "00" test is needed because TwoNumber would turn "00" into a
    // spoken 0 after the hundred.
    return Join({File(letters, digits.left(1)), File(letters, QStringLiteral("hundred")),
                 rest == QLatin1String("00") ? QString() : TwoNumber(letters, rest)});
}

QString FourNumber(const QString& letters, const QString& digits) {
    if (Digit(digits.at(0)) == 0) return ThreeNumber(letters, digits.mid(1));
    const QString rest = digits.mid(1, 3);
    // "2045" gives 2, thousand, then ThreeNumber drops the zero of "045" and TwoNumber adds 40 and
    // 5.
    return Join({File(letters, digits.left(1)), File(letters, QStringLiteral("thousand")),
                 rest == QLatin1String("000") ? QString() : ThreeNumber(letters, rest)});
}

QString FiveNumber(const QString& letters, const QString& digits) {
    // The first two digits are the thousands: 12000 gives 12, thousand; 25300 gives 20, 5,
    // thousand, 3, hundred.
    const int n = Digit(digits.at(0)) * 10 + Digit(digits.at(1));
    if (n == 0) return FourNumber(letters, digits.mid(1));
    QString thousands;
    if ((n >= 10 && n <= 20) || n == 30)
        thousands = File(letters, digits.left(2));
    else if (n >= 21 && n <= 29)
        thousands = Join({File(letters, QStringLiteral("20")), File(letters, digits.mid(1, 1))});
    else if (n == 31 || n == 32)
        thousands = Join({File(letters, QStringLiteral("30")), File(letters, digits.mid(1, 1))});
    else
        return {};
    const QString rest = digits.mid(2, 3);
    return Join({thousands, File(letters, QStringLiteral("thousand")),
                 rest == QLatin1String("000") ? QString() : ThreeNumber(letters, rest)});
}

QString SpokenNumberFiles(const QString& letters, const QString& digits) {
    const QString d = digits.trimmed();
    if (d.isEmpty()) return {};
    // Must come before the switch, because the functions for longer numbers drop leading zeros.
    // "007" is spoken as 0, 0, 7.
    if (d.startsWith(QLatin1Char('0')) || d.size() == 1) return OneNumber(letters, d);
    switch (d.size()) {
    case 2: return TwoNumber(letters, d);
    case 3: return ThreeNumber(letters, d);
    case 4: return FourNumber(letters, d);
    case 5: return FiveNumber(letters, d);
    default: return {};
    }
}

bool HasAdvancedNumberFiles(const QString& letters) {
    QStringList names;
    for (int i = 0; i <= 20; ++i) names << QString::number(i);
    for (int i = 30; i <= 90; i += 10) names << QString::number(i);
    names << QStringLiteral("hundred") << QStringLiteral("thousand");
    // 30 names are tried: 0 to 20, the tens from 30 to 90, and the two words. The first missing
    // file ends the search.
    for (const QString& name : names)
        if (!QFileInfo::exists(File(letters, name).trimmed())) return false;
    return true;
}

QString SpokenFrequency(double kHz) {
    QString text = QString::number(kHz, 'f', 1);
    // The text has exactly one decimal, so a final "0" means ".0" and both characters go: 14025.0
    // becomes "14025", 14025.5 becomes "14025-5". SpelledFiles reads that "-" as POINT.
    if (text.endsWith(QLatin1Char('0'))) text.chop(2);
    text.replace(QLatin1Char('.'), QLatin1Char('-'));
    text.replace(QLatin1Char(','), QLatin1Char('-'));
    return text;
}

QString ExpandMarker(const QString& text, QChar marker, const QString& files) {
    if (!text.contains(marker)) return text;
    const QStringList pieces = text.split(marker);
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        // With marker "#" and files "x.wav", "a#b" becomes "a,x.wav,b,". The trailing comma, and
        // the double ones left by empty pieces, are what CleanWaveList can take out.
        if (i > 0) out += files + QLatin1Char(',');
        out += pieces[i] + QLatin1Char(',');
    }
    return out;
}

QString CleanWaveList(const QString& list) {
    QString t = list;
    // A replacement can form the same pattern again ("a,  b" becomes "a, b"), hence the loop.
    // Double commas come last, because removing blanks can bring two commas together, as in "a,
    // ,b".
    for (const char* from : {", ", " ,", ",,"}) {
        const QString f = QLatin1String(from);
        while (t.contains(f)) t.replace(f, QStringLiteral(","));
    }
    t.remove(QLatin1Char('"'));
    if (t.startsWith(QLatin1String("-,"))) t.remove(QLatin1String("-,"));
    if (t.startsWith(QLatin1Char(','))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t.trimmed();
}

QString FirstFile(const QString& list) { return list.section(QLatin1Char(','), 0, 0).trimmed(); }

QList<int> DVKPins(int keyIndex) {
    // Indexes 0 to 3 name one pin, and 4 to 6 combine pin 4 with others. From 7 on the list is
    // empty.
    switch (keyIndex) {
    case 0: return {3};
    case 1: return {4};
    case 2: return {5};
    case 3: return {6};
    case 4: return {4, 6};
    case 5: return {4, 5};
    case 6: return {4, 5, 6};
    default: return {};
    }
}

QString LettersFolder(const QString& expanded, const QString& programFolder) {
    QString folder = expanded;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The backslashes are already turned, so ".\" is recognised here as well.
    if (folder == QLatin1String(".") || folder == QLatin1String("./")) {
        folder = programFolder;
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    }
    return folder;
}

}  // namespace VoiceKeyer
