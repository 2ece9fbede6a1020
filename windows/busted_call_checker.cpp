/*
 * Loads pairs of message and pattern lines from a text file, turns each pattern into a short byte
 * string, and tests calls against those strings. ComPat must run before the first test; until then
 * there are no patterns and a call on a known band is "OK". CompilePattern walks a pattern and
 * hands what follows "[" to CompileClass, which moves the shared position past "]". Checkcallsign
 * builds one key from call, band and mode and runs Fits over the patterns in file order, so
 * earlier pairs win. Patterns and messages sit in two lists joined only by index.
 */
#include "windows/busted_call_checker.h"

#include <QFile>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

// The characters a pattern line may hold. ComPat replaces others with "?", which keeps control
// bytes out of the compiled form, where kRange must not be mistaken for a class member.
const QString kPatternFile = QStringLiteral("callsign.pat");
const QString kConfigurationError = QStringLiteral("Configuration Error");
const QString kAllowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!*+-=:[]");

// Codes of the compiled form.
enum : unsigned char {
    kLiteral = 1,
    kClass = 2,
    kNotClass = 3,
    // The four repeat kinds stand three apart, so base plus type gives the code and Fits can
    // divide it back: "+D" is 10 + 1 = 11, and (11 - 4) / 3 = 2 means one or more, (11 - 4) % 3 =
    // 1 means digit. Changing a value breaks that arithmetic.
    kOne = 4,        // + 0 letter, 1 digit, 2 letter or digit
    kOptional = 7,
    kOneOrMore = 10,
    kNoneOrMore = 13,
    kRange = 16,
    kEnd = 17,
};

// Knows only upper-case ASCII letters; the key is upper-cased before it gets here.
bool IsOfType(int type, char16_t c) {
    const bool letter = c >= u'A' && c <= u'Z';
    const bool digit = c >= u'0' && c <= u'9';
    return type == 0 ? letter : type == 1 ? digit : letter || digit;
}

void ShowBadPattern(const QString& error, const QString& pattern, qsizetype position) {
    MsgBox(QStringLiteral("Bad Pattern: ") + error + QStringLiteral(" pattern: ") + pattern +
               QStringLiteral(" at byte: ") + QString::number(position),
           vbCritical, kConfigurationError);
}

// A line without its line end.
QString ReadLine(QFile& file) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

}  // namespace

// Writes code, member count, members. "[A-C5]" becomes kClass, 4, kRange, "A", "C", "5": a range
// takes three bytes, and the count is in bytes, not in members as typed. On an error nothing is
// added to out.
void BustedCallChecker::CompileClass(const QString& pattern, qsizetype& i, std::string& out) {
    const qsizetype n = pattern.size();
    unsigned char code = kClass;
    if (i < n && pattern[i] == QLatin1Char('!')) {
        code = kNotClass;
        ++i;
    }
    std::string members;
    bool plainBefore = false;
    while (i < n && pattern[i] != QLatin1Char(']')) {
        const char c = pattern[i].toLatin1();
        // A "-" makes a range only between two members. At the start, before "]" or right after a
        // finished range it is an ordinary member.
        if (c == '-' && plainBefore && i + 1 < n && pattern[i + 1] != QLatin1Char(']')) {
            const char from = members.back();
            members.pop_back();
            members += static_cast<char>(kRange);
            members += from;
            members += pattern[i + 1].toLatin1();
            i += 2;
            plainBefore = false;
            continue;
        }
        members += c;
        plainBefore = true;
        ++i;
    }
    if (i >= n) {
        ShowBadPattern(QStringLiteral("Unterminated class"), pattern, i + 1);
        return;
    }
    ++i;  // past "]"
    // The count is stored in one byte, so 255 is the most it can hold.
    if (members.size() >= 256) {
        ShowBadPattern(QStringLiteral("Class too large"), pattern, i);
        return;
    }
    if (members.empty()) {
        ShowBadPattern(QStringLiteral("Empty class"), pattern, i);
        return;
    }
    out += static_cast<char>(code);
    out += static_cast<char>(members.size());
    out += members;
}

std::string BustedCallChecker::CompilePattern(const QString& pattern) {
    std::string out;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('[')) {
            ++i;
            CompileClass(pattern, i, out);
            continue;
        }
        const int kind = QStringLiteral(":-+*").indexOf(c);
        if (kind < 0) {
            out += static_cast<char>(kLiteral);
            out += c.toLatin1();
            ++i;
            continue;
        }
        // In the order of ":-+*", so the index found above picks the base.
        static const unsigned char kBase[] = {kOne, kOptional, kOneOrMore, kNoneOrMore};
        const QChar type = i + 1 < n ? pattern[i + 1] : QChar();
        // Steps over sign and type even when the type is bad, so the loop always gets on. At the
        // end of the pattern i may pass n, which ends the loop.
        i += 2;
        const int offset = QStringLiteral("ADN").indexOf(type);
        if (type.isNull() || offset < 0)
            ShowBadPattern(QStringLiteral("Unknown : type"), pattern, i + 1);
        else
            out += static_cast<char>(kBase[kind] + offset);
    }
    out += static_cast<char>(kEnd);
    return out;
}

// Walks the compiled elements and the key side by side without ever going back. "*NA" cannot fit
// "AB=4C": *N takes "AB" and the literal "A" then meets "=". Reaching kEnd is success even with
// key characters left.
bool BustedCallChecker::Fits(const std::string& compiled, const QString& key) {
    const qsizetype n = key.size();
    qsizetype pos = 0;
    size_t e = 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(compiled[k]); };
    while (e < compiled.size()) {
        const unsigned char code = at(e);
        if (code == kEnd) return true;
        if (code == kLiteral) {
            if (pos >= n || key[pos].unicode() != at(e + 1)) return false;
            ++pos;
            e += 2;
        } else if (code == kClass || code == kNotClass) {
            const size_t count = at(e + 1);
            const size_t first = e + 2, last = first + count;
            // Set before the members are tested, so that each way on from here continues at the
            // next element.
            e = last;
            if (pos >= n) {
                // At the end of the key an excluding class still fits, since no forbidden
                // character follows; it takes nothing.
                if (code == kNotClass) continue;
                return false;
            }
            const char16_t c = key[pos].unicode();
            bool member = false;
            for (size_t k = first; k < last && !member;) {
                if (at(k) == kRange && k + 2 < last) {
                    member = c >= at(k + 1) && c <= at(k + 2);
                    k += 3;
                } else {
                    member = c == at(k);
                    ++k;
                }
            }
            if (member != (code == kClass)) return false;
            ++pos;
        } else if (code >= kOne && code < kRange) {
            const int group = (code - kOne) / 3, type = (code - kOne) % 3;
            const bool fits = pos < n && IsOfType(type, key[pos].unicode());
            // Groups 0 and 2 demand a first character. Groups 0 and 1 then take at most one,
            // groups 2 and 3 as many as fit.
            if (group == 0 || group == 2) {
                if (!fits) return false;
            }
            if (group == 0 || group == 1) {
                if (fits) ++pos;
            } else {
                while (pos < n && IsOfType(type, key[pos].unicode())) ++pos;
            }
            ++e;
        } else {
            return false;
        }
    }
    return false;
}

QString BustedCallChecker::Checkcallsign(const QString& call, const QString& band, const QString& mode) {
    static const QStringList kBands = {QStringLiteral("1.8"), QStringLiteral("3.5"), QStringLiteral("7"),
                                       QStringLiteral("14"),  QStringLiteral("21"),  QStringLiteral("28")};
    const qsizetype bandClass = kBands.indexOf(band);
    if (bandClass < 0) return QString();
    const QString m = mode.toUpper();
    const QChar modeClass = m == QLatin1String("CW") || m == QLatin1String("CW-R")    ? QLatin1Char('C')
                            : m == QLatin1String("USB") || m == QLatin1String("LSB") ? QLatin1Char('S')
                                                                                     : QLatin1Char('O');
    // N0CALL on 14 in CW gives "N0CALL=4C": "14" has index 3, plus 1. A pattern can use the "=" to
    // tie itself to the end of the call.
    const QString key = (call + QLatin1Char('=') + QString::number(bandClass + 1) + modeClass).toUpper();
    for (size_t i = 0; i < m_patterns.size(); ++i)
        if (Fits(m_patterns[i], key)) return m_messages[static_cast<qsizetype>(i)];
    return QStringLiteral("OK");
}

void BustedCallChecker::ComPat() {
    // Emptied before the file is opened, so a failed load leaves no pairs of an earlier one.
    m_patterns.clear();
    m_messages.clear();
    m_patterns.reserve(200);
    m_messages.reserve(200);
    QStringList wrongLines;
    CommonWithVemb::Guard(QStringLiteral("BustedCallChecker"), "ComPat", [&] {
        const QString path = SharedCode::FindFileIgnoringCase(Platform::DataFolder(), kPatternFile);
        QFile file(path.isEmpty() ? Platform::DataPath(kPatternFile) : path);
        if (!file.open(QIODevice::ReadOnly)) throw FileError::NotFound(file.fileName());
        while (!file.atEnd()) {
            const QString message = ReadLine(file);
            // A "!" marks a remark only where a message line is due; in a pattern line it is an
            // ordinary character.
            if (message.startsWith(QLatin1Char('!'))) continue;
            // The message was the last line, so it has no pattern and is dropped; the pairs before
            // it stay.
            if (file.atEnd()) {
                MsgBox(QStringLiteral("Odd number of lines in CALLSIGN.PAT file."), vbCritical, kConfigurationError);
                break;
            }
            QString pattern = ReadLine(file);
            bool wrong = false;
            for (QChar& c : pattern) {
                if (kAllowed.contains(c)) continue;
                c = QLatin1Char('?');
                wrong = true;
            }
            if (wrong) wrongLines << pattern;
            // Both lists grow together here; Checkcallsign relies on equal indexes.
            m_messages << message;
            m_patterns.push_back(CompilePattern(pattern.trimmed().toUpper()));
        }
    });
    // One message for every line with wrong characters, not one box per character.
    if (!wrongLines.isEmpty())
        MsgBox(QStringLiteral("Possible error in pattern file(see ?): ") + wrongLines.join(kCrLf), vbCritical,
               kConfigurationError);
}
