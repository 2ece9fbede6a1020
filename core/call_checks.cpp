/*
 * Decides whether typed text can be a call sign and classifies single keys and letters. IsCall
 * runs its tests from simple to costly: length and shape, then the master call database, then the
 * pattern checker, whose message is compared with a list of rejections. The database, the checker
 * and the current band and mode are reached through the functions held by CallChecks, and a
 * function that is not set is skipped.
 */
#include "core/call_checks.h"

#include "core/text_utils.h"

#include "core/call_sign.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"

namespace TovoLoggerCommon {

namespace {


bool IsCallCharacter(QChar c) { return c == u'/' || IsAsciiDigit(c) || (c >= u'A' && c <= u'Z'); }

// The pattern checker's messages that mean the text is not a call. The last two are about
// shapes that special-event calls have.
bool IsRejectingMessage(const QString& message, bool specialEventShapes) {
    static const QString kRejecting[] = {
        QStringLiteral("Error - Call too short!"),
        QStringLiteral("Warning - Call too short?"),
        QStringLiteral("Warning - Call too long?"),
        QStringLiteral("Error - Starts with 3 characters!"),
        QStringLiteral("Error - Starts with 2 numbers!"),
        QStringLiteral("Error - Starts with number then 3 characters!"),
        QStringLiteral("Error - Maybe missing portable, or parts of 2 calls?"),
        QStringLiteral("Error - Ends in a number!"),
        QStringLiteral("Warning - More than 3 characters in suffix?"),
    };
    // The count cuts off the end of the list, so the two special-event messages must stay last and
    // a new message needs both counts raised.
    const int count = specialEventShapes ? 7 : 9;
    for (int i = 0; i < count; ++i)
        if (message == kRejecting[i]) return true;
    return false;
}

// Twelve significant digits keep band values in plain notation, such as 1.8 and 241000.
QString BandText(double band) { return QString::number(band, 'g', 12); }

}  // namespace

CallCheckServices& CallChecks() {
    static CallCheckServices services;
    return services;
}

bool IsMobileOffLand(const QString& call) {
    return call.endsWith(QLatin1String("/MM")) || call.endsWith(QLatin1String("/AM"));
}

// Only upper-case letters pass, so callers must convert first. The last line concerns texts of
// exactly three characters without a slash: one that ends in a digit may hold no other digit, so
// "K1A" and "AB1" pass while "A12" and "1A2" fail.
bool IsCallCharacters(const QString& text) {
    for (QChar c : text)
        if (!IsCallCharacter(c)) return false;
    if (text.contains(u'/') || text.size() > 3) return true;
    if (text.size() < 3) return true;
    return (!IsAsciiDigit(text[0]) || !IsAsciiDigit(text[2])) && (!IsAsciiDigit(text[1]) || !IsAsciiDigit(text[2]));
}

bool IsCallFormat(const QString& text) {
    return text.size() >= 3 && text.size() <= 10 && HasDigitInFirstSix(text) &&
           IsCallCharacters(text);
}

namespace {

bool IsCall(QString& text, bool specialEventShapes) {
    if (VB::IsNumeric(text) || text.size() > 10 || text.size() < 3) return false;
    // A locator-shaped text is not a call, even where it could be one.
    if (IsValidGridSquare(text, static_cast<int>(text.size()))) return false;
    const QString upper = text.toUpper();
    if (!HasDigitInFirstSix(upper) || !IsCallCharacters(upper)) return false;

    const CallCheckServices& services = CallChecks();
    // A hit in the database accepts the call without asking the pattern checker. A miss decides
    // nothing and the checks go on.
    if (services.isMasterCallDatabaseOpen && services.checkCall &&
        services.isMasterCallDatabaseOpen() && services.checkCall(text))
        return true;

    QString c = text;
    const qsizetype p = text.indexOf(u'/');
    if (p >= 0) {
        const QString first = text.left(p);
        const qsizetype q = text.indexOf(u'/', p + 1);
        const QString second = q < 0 ? text.mid(p + 1) : text.mid(p + 1, q - p - 1);
        // The longer of the first two parts is taken as the call: "DL/K1ABC" and "K1ABC/P" both
        // give "K1ABC". On equal length the second part wins, and a third part is ignored.
        c = first.size() > second.size() ? first : second;
    }
    // Without a pattern checker the shape tests above are enough.
    if (!services.checkcallsign) return true;
    const QString band = services.activeContactBand ? BandText(services.activeContactBand())
                                                    : QString();
    const QString mode = services.focusContactMode ? services.focusContactMode() : QString();
    return !IsRejectingMessage(services.checkcallsign(c, band, mode), specialEventShapes);
}

}  // namespace

bool IsValidCall(QString& text) { return IsCall(text, false); }

bool IsCallOfAnyShape(QString& text) { return IsCall(text, true); }

bool IsPunctuation(const QString& key) {
    static const QString kPunctuation = QStringLiteral("!@#$%^&()-_=+`~[]{};':\",.<>");
    // This is a substring search, so an empty key counts as punctuation and so does a run in list
    // order such as "!@". The slash, which calls may contain, is not in the list.
    return key.isEmpty() || kPunctuation.contains(key);
}

bool IsPunctuationNotSign(const QString& key) {
    return IsPunctuation(key) && !key.startsWith(u'+') && !key.startsWith(u'-');
}

// Compares the whole text by character code, so it is meant for one upper-case character: "a"
// fails, and "AB" passes while "ZA" does not.
bool IsLetter(const QString& text) {
    return QString::compare(text, QLatin1String("A")) >= 0 &&
           QString::compare(text, QLatin1String("Z")) <= 0;
}

// The letter is tested in upper case but returned as written: "1aB" gives "a".
QString FirstLetter(const QString& text) {
    for (QChar c : text)
        if (IsLetter(QString(c.toUpper()))) return QString(c);
    return QString();
}

// Empty text gives true, as no character fails the test.
bool IsAllLetters(const QString& text) {
    for (QChar c : text)
        if (!IsLetter(QString(c.toUpper()))) return false;
    return true;
}

}  // namespace TovoLoggerCommon
