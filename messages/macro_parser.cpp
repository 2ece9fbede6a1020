/*
 * Splits an operator's message into text, mark and macro tokens in one pass from left to right,
 * then checks those tokens for macros that cannot work as written. Tokenize looks names up in two
 * fixed tables: names that carry an argument match as a prefix, plain names must match whole.
 * CheckMacros walks the tokens, reports stray braces and unknown names itself and hands the
 * remaining macros to CheckArgument. The message is never changed: what cannot be read stays as
 * text or as an unknown macro, with its position, so that a caller can point at it.
 */
#include "messages/macro_parser.h"

#include <QSet>
#include <QStringList>

namespace Macros {
namespace {

// Names that take an argument between the name and "}", longest first so that "CATA1HEX"
// is not read as "CAT" and "PASSMSG" not as "PASS".
const QStringList& ArgumentNames() {
    // Tokenize takes the first name that fits, so a new name must stand before any shorter name it
    // begins with. The colon belongs to "BAUD:", so "{Baud:75}" gives the argument "75".
    static const QStringList names = {
        "CATDELAY", "CATA1HEX", "CATA2HEX", "CATA1ASC", "CATA2ASC", "CATI1HEX", "CATI2HEX", "CATI1ASC", "CATI2ASC",
        "VARYMSG1", "VARYMSG2", "CAT1HEX",  "CAT2HEX",  "CAT1ASC",  "CAT2ASC",  "PASSMSG",  "PGDELAY",  "BACKUP",
        "OTRSP",    "CTRLF",    "BAUD:",    "PASS"};
    return names;
}

// Names without an argument, compared whole and in upper case: "{mycall}" is found, "{MYCALL }"
// with its blank is not.
const QSet<QString>& PlainNames() {
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (const char* name :
             {"CLUSTER", "GRID", "GRIDSQUARE", "KMGRIDDISTANCE", "GRIDBEARING", "REVGRIDBEARING", "MYCALL", "PREVNR",
              "OPERATOR", "LRMHZ", "RRMHZ", "LDIGFQ", "ROVERQTH", "COUNTYLINE", "STOPTX", "RDIGFQ", "ADVSO2RON",
              "ADVSO2ROFF", "WIPE", "QSYCQ", "NAMEANDSPACE", "NAME", "CHNAME", "SENTRSTCUT", "SENTRST", "FREQ",
              "OTHERFREQ", "OTHERFREQCUT", "OTHERMHZ", "OTHERBAND", "TIMESTAMP", "LASTCALL", "LASTEXCH", "TOGGLE",
              "CLRRX", "DIGQTCR", "DIGQTCS", "PGUP", "PGDN", "RUN", "COMMENT", "S&P", "TX", "JUMPRX", "JUMPRXTX",
              "BEEP", "CALL", "CLEARRIT", "STEREOON", "STEREOOFF", "LOGTHENPOP", "LOGTHENGRAB", "STACKANOTHER",
              "CLRSTACK", "SOCALLSTACK", "ACTIVEAUDIOTOGGLE", "INACTIVEAUDIOTOGGLE", "ACTIVEAUDIOOFF",
              "INACTIVEAUDIOOFF", "ACTIVEAUDIOON", "INACTIVEAUDIOON", "TURNROTOR", "LONGPATH", "STOPROTOR",
              "ENABLEAFC", "DISABLEAFC", "ENABLENET", "DISABLENET", "ENTER", "ENTERLF", "ESC", "DATE", "DATE1",
              "TIME", "TIME1", "DAYTIME", "DATEGMT", "TIMEGMT", "PREVTIME", "TIME2", "EXCH", "END",
              // acted on by the senders and the cluster window
              "LOG", "FORCELOG", "FORCELOGNOTE", "MESSAGE", "CQ", "CONDJUMP", "SCQ", "ALIGN", "GRAB", "ALT-Q",
              "ALT-T", "WAIT"})
            n.insert(QString::fromLatin1(name));
        for (int i = 1; i <= 4; ++i) n.insert(QStringLiteral("ANTRX%1TOGGLE").arg(i));
        for (int i = 1; i <= 12; ++i) n.insert(QStringLiteral("F%1").arg(i));
        for (int i = 1; i <= 24; ++i) n.insert(QStringLiteral("DI%1").arg(i));
        // "CTRL-F" with the hyphen is a plain name; "CTRLF" without it is an argument name, so the
        // two never match each other.
        for (char c = 'A'; c <= 'Z'; ++c) n.insert(QStringLiteral("CTRL-") + QLatin1Char(c));
        return n;
    }();
    return names;
}

// The macros the digital windows act on in a message they send ({TX} is the language's own):
// return to receive, MMTTY's profiles, the grab-list deletions, the QTC header of the WAE panel.
// The grab-list deletions are matched as written, in upper case.
const QSet<QString>& DigitalWindowNames() {
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (const char* name : {"RX", "DELALL", "DELTOP", "DELSEL", "QTC"}) n.insert(QString::fromLatin1(name));
        for (int i = 0; i <= 8; ++i) n.insert(QStringLiteral("PROFILE%1").arg(i));
        return n;
    }();
    return names;
}

// Expects a macro token, since it cuts the first and last character off as braces. The spelling
// tests need the text as written because t.name is already in upper case.
bool IsDigitalWindowMacro(const MacroToken& t) {
    const QString inner = t.text.mid(1, t.text.size() - 2);
    // The file macro is read in two spellings only: "{FILE:" and "{file:".
    if (inner.startsWith(QLatin1String("FILE:")) || inner.startsWith(QLatin1String("file:"))) return inner.size() > 5;
    if (!DigitalWindowNames().contains(t.name)) return false;
    const bool asWritten = t.name.startsWith(QLatin1String("DEL"));
    // "{rx}" passes like "{RX}", but "{delall}" does not, because its inner text differs from the
    // upper-case name.
    return !asWritten || inner == t.name;
}

bool IsUpperHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }
// Takes both cases, for the CAT bytes; the "{H" form in Tokenize uses the upper-case test instead.
bool IsHexDigit(QChar c) { return IsUpperHexDigit(c.toUpper()); }

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Adds at most one problem for each macro, placed at its opening brace. Names without a branch
// here pass unchecked, whatever their argument.
void CheckArgument(const MacroToken& t, QList<MacroProblem>& problems) {
    const auto problem = [&](const QString& message) { problems << MacroProblem{t.position, message}; };
    const QString& name = t.name;
    if (name.startsWith(QLatin1String("CAT")) && name.endsWith(QLatin1String("HEX"))) {
        QString digits = t.argument;
        // Blanks and "/" only separate bytes: "FE/FE 5" leaves "FEFE5", five digits, and is
        // reported as odd. An empty argument leaves none and passes.
        digits.remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
        for (QChar c : digits)
            if (!IsHexDigit(c)) {
                problem(Quoted(QLatin1Char('{') + name) + QStringLiteral(" holds ") + Quoted(QString(c)) +
                        QStringLiteral(", which is not a hexadecimal digit."));
                return;
            }
        if (digits.size() % 2 != 0)
            problem(Quoted(QLatin1Char('{') + name) +
                    QStringLiteral(" needs an even number of hexadecimal digits (blanks and \"/\" not counted)."));
    } else if (name == QLatin1String("CATDELAY") || name == QLatin1String("PGDELAY")) {
        bool ok = false;
        // Only ok matters here, not the value. Blanks around the number are allowed; an empty
        // argument fails.
        t.argument.trimmed().toInt(&ok);
        if (!ok)
            problem(Quoted(QLatin1Char('{') + name) +
                    QStringLiteral(" needs a number of 50 ms steps (0-20); this one waits nothing."));
    } else if (name == QLatin1String("CTRLF")) {
        const QString& a = t.argument;
        // The size test comes first because front() and back() must not be called on an empty
        // string. With one digit both look at the same character.
        const bool digits = (a.size() == 1 || a.size() == 2) && a.front().isDigit() && a.back().isDigit();
        if (!digits)
            problem(QStringLiteral("\"{CTRLF\" needs one or two digits before \"}\" ({CTRLF3}); this one stays in "
                                   "the text and blocks later \"{CTRLF\" macros."));
    } else if (name.startsWith(QLatin1String("VARYMSG"))) {
        // The whole macro is split, braces included: "{VARYMSG1&A&B&2&}" gives "{VARYMSG1", "A",
        // "B", "2" and "}". A "&" inside a variant therefore raises the count.
        const QStringList fields = t.text.split(QLatin1Char('&'));
        if (fields.size() != 5) {
            problem(Quoted(QLatin1Char('{') + name) +
                    QStringLiteral(" needs five fields split by \"&\": the name, variant A, variant B, the modulus "
                                   "and \"}\" (found %1).")
                        .arg(fields.size()));
            // Leaving here keeps fields[3] below within the list.
            return;
        }
        bool ok = false;
        const double m = fields[3].trimmed().toDouble(&ok);
        // Fractions near the ends are let through: 5.4 passes, 5.5 is reported.
        if (!ok || m < -0.5 || m >= 5.5)
            problem(QStringLiteral("The modulus of ") + Quoted(QLatin1Char('{') + name) +
                    QStringLiteral(" must be a number from 0 to 5."));
    }
}

}  // namespace

// Argument names match by their beginning, so the name may be given with its argument: "cat1asc
// FA;" counts as a macro name.
bool IsMacroName(const QString& name) {
    const QString upper = name.toUpper();
    if (PlainNames().contains(upper)) return true;
    for (const QString& n : ArgumentNames())
        if (upper.startsWith(n)) return true;
    return false;
}

// Every character lands in exactly one token, in order, which keeps positions and lengths in step
// with the message. An empty message gives an empty list.
QList<MacroToken> Tokenize(const QString& message) {
    QList<MacroToken> tokens;
    QString pending;
    qsizetype pendingAt = 0;
    // Must run before a mark or macro is added, and once at the end, or the collected text would
    // come out of order or be lost.
    const auto flush = [&] {
        if (pending.isEmpty()) return;
        tokens << MacroToken{MacroToken::Text, pending, {}, {}, pendingAt, pending.size(), true};
        pending.clear();
    };
    const auto addText = [&](qsizetype at, const QString& text) {
        if (pending.isEmpty()) pendingAt = at;
        pending += text;
    };
    qsizetype i = 0;
    while (i < message.size()) {
        const QChar c = message[i];
        if (c == u'#' || c == u'*' || c == u'!') {
            flush();
            tokens << MacroToken{MacroToken::Mark, QString(c), {}, {}, i, 1, true};
            ++i;
            continue;
        }
        if (c != u'{') {
            addText(i, QString(c));
            ++i;
            continue;
        }
        // A rotation macro's variants may hold macros: it ends at "&}".
        const QString rest = message.mid(i + 1, 8).toUpper();
        const bool rotation = rest == QLatin1String("VARYMSG1") || rest == QLatin1String("VARYMSG2");
        qsizetype end = -1;
        if (rotation) {
            // The search finds the "&"; one step further makes end the index of the "}", as in the
            // other branch.
            end = message.indexOf(QLatin1String("&}"), i);
            if (end >= 0) ++end;
        } else {
            end = message.indexOf(QLatin1Char('}'), i + 1);
            const qsizetype inner = message.indexOf(QLatin1Char('{'), i + 1);
            // In "{AB{MYCALL}" the first brace becomes text along with "AB", and "{MYCALL}" is
            // still read as a macro.
            if (inner >= 0 && end > inner) end = -1;  // another macro starts first
        }
        if (end < 0) {
            // Only the brace itself becomes text; scanning goes on right behind it, so marks and
            // macros that follow are still found.
            addText(i, QString(c));
            ++i;
            continue;
        }
        flush();
        MacroToken t;
        t.kind = MacroToken::Macro;
        t.position = i;
        t.length = end - i + 1;
        t.text = message.mid(i, t.length);
        const QString content = message.mid(i + 1, end - i - 1);
        // Four upper-case digits must follow the "H": "{H0D0A}" gives the name "H" and the
        // argument "0D0A", while "{h0d0a}" goes on to the name tables.
        if (content.size() >= 5 && content[0] == u'H' && IsUpperHexDigit(content[1]) && IsUpperHexDigit(content[2]) &&
            IsUpperHexDigit(content[3]) && IsUpperHexDigit(content[4])) {
            t.name = QStringLiteral("H");
            t.argument = content.mid(1);
        } else {
            const QString upper = content.toUpper();
            for (const QString& n : ArgumentNames())
                if (upper.startsWith(n)) {
                    t.name = n;
                    t.argument = content.mid(n.size());
                    break;
                }
            if (t.name.isEmpty()) {
                t.name = upper;
                // Only this path can clear known; the "H" form and the argument names keep its
                // default of true.
                t.known = PlainNames().contains(upper);
            }
        }
        tokens << t;
        i = end + 1;
    }
    flush();
    return tokens;
}

// Problems come in message order, because the tokens do and each adds its own before the next is
// looked at.
QList<MacroProblem> CheckMacros(const QString& message, MacroSet set) {
    QList<MacroProblem> problems;
    for (const MacroToken& t : Tokenize(message)) {
        if (t.kind == MacroToken::Text) {
            // Tokenize leaves a "{" in a text token only when it found no end for it, so each one
            // here is a problem. Text tokens are unbroken runs, so t.position + k is its place in
            // the message.
            for (qsizetype k = 0; k < t.text.size(); ++k)
                if (t.text[k] == u'{')
                    problems << MacroProblem{t.position + k, QStringLiteral("This \"{\" has no \"}\" to close it.")};
            continue;
        }
        if (t.kind != MacroToken::Macro) continue;
        // The digital windows' own macros arrive with known false, and are let through only for a
        // message of that set.
        if (!t.known && !(set == MacroSet::DigitalWindow && IsDigitalWindowMacro(t))) {
            problems << MacroProblem{t.position, Quoted(t.text) +
                                                     QStringLiteral(" is not a macro; it is sent as written.")};
            continue;
        }
        CheckArgument(t, problems);
    }
    return problems;
}

}  // namespace Macros
