// Message rotation ("{VARYMSG1"/"{VARYMSG2"), button captions, macro stripping and the small
// text helpers around the macro language.

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "contest/contest_instance.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/globals.h"
#include "messages/macro_expander.h"

namespace TovoLoggerCommon {

// Replaces the first match of name in text with one of two alternatives and counts the use. The
// macro has the form {VARYMSG1&A&B&3&}: A is the usual text, B the other one, 3 the modulo. Only
// the first match is handled in a call. The counter belongs to the caller and must live on between
// calls, or the rotation starts again.
void SelectMessage(QString& text, const QString& name, std::int32_t& counter) {
    CommonWithVemb::Guard("EntryWindow", "SelectMessage", [&] {
        const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
        if (at < 0) return;
        const QString head = text.left(at);
        const QString rest = text.mid(at);
        const qsizetype close = rest.indexOf(QLatin1String("&}"));
        QString macro, tail;
        if (close >= 0) {
            macro = rest.left(close + 2);
            tail = rest.mid(close + 2);
        } else {
            // With no closing "&}" just the first character of the match is cut out and the rest
            // of the text stays; the check below then reports the format.
            macro = rest.left(1);
            tail = rest.mid(1);
        }
        if (!macro.endsWith(QLatin1String("&}")) || !macro.startsWith(QLatin1String("{VARYMSG"), Qt::CaseInsensitive)) {
            text = head + tail;
            StatusBarMessage(QStringLiteral("Improper macro format"));
            return;
        }
        // {VARYMSG1&A&B&3&} splits into "{VARYMSG1", "A", "B", "3" and "}", hence five fields. An
        // "&" inside an alternative adds a field and the macro is refused.
        const QStringList fields = macro.split(QLatin1Char('&'));
        if (fields.size() != 5) {
            text = head + tail;
            StatusBarMessage(QStringLiteral("Wrong number of macro fields"));
            return;
        }
        bool ok = false;
        const double value = fields[3].trimmed().toDouble(&ok);
        // A fraction is rounded, so 2.5 counts as 3. Text that is no number becomes -1 and falls
        // to the range check, which puts in the first alternative and leaves the counter alone.
        const long long m = ok ? std::llround(value) : -1;
        if (m < 0 || m > 5) {
            text = head + fields[1] + tail;
            StatusBarMessage(QStringLiteral("Modulo value must be 0 - 5"));
            return;
        }
        // Counts before choosing: with modulo 3 and a counter starting at 0, uses 1 and 2 send A
        // and use 3 sends B. Modulo 1 always gives B, 0 always A. At its maximum the counter stays
        // put instead of overflowing.
        if (counter != std::numeric_limits<std::int32_t>::max()) ++counter;
        const bool second = m != 0 && counter % m == 0;
        text = head + (second ? fields[2] : fields[1]) + tail;
    });
}

namespace {

// "{ROVERQTH}" and "{COUNTYLINE}" as the expander fills them.
void RoverAndCountyLine(QString& text) {
    // A county line wins over the rover location, whose macro is then just removed.
    if (!gCountyLine.isEmpty()) {
        text.remove(QLatin1String("{ROVERQTH}"), Qt::CaseInsensitive);
        static const QRegularExpression commas(QStringLiteral(",+"));
        // Works on a copy, so gCountyLine keeps its commas; "ABC,,DEF" shows as "ABC/DEF".
        text.replace(QLatin1String("{COUNTYLINE}"), QString(gCountyLine).replace(commas, QStringLiteral("/")),
                     Qt::CaseInsensitive);
        return;
    }
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    text.replace(QLatin1String("{ROVERQTH}"), ci && ci->IsRoverMode() ? gStation->RoverQTH() : QString(),
                 Qt::CaseInsensitive);
    text.remove(QLatin1String("{COUNTYLINE}"), Qt::CaseInsensitive);
}

}  // namespace

QString CaptionSubstitution(const QString& text) {
    if (text.isEmpty()) return {};
    return CommonWithVemb::GuardValue("EntryWindow", "CaptionSubstitution - ", QString(), [&] {
        QString caption = text;
        // Each macro is expanded by itself, not the whole caption, so other macros in the caption
        // remain as written.
        for (const QString& macro : {QStringLiteral("{MYCALL}"), QStringLiteral("{GRID}"), QStringLiteral("{EXCH}")})
            if (caption.contains(macro, Qt::CaseInsensitive))
                caption.replace(macro, StringSubstitutions(macro), Qt::CaseInsensitive);
        RoverAndCountyLine(caption);
        return caption;
    });
}

QString RemoveAllMacros(const QString& text) {
    if (text.isEmpty()) return {};
    return CommonWithVemb::GuardValue(
        "EntryWindow", QString(QStringLiteral("RemoveAllMacros - ") + text), QString(), [&] {
            QString out = text;
            for (;;) {
                const qsizetype open = out.indexOf(QLatin1Char('{'));
                // Stops at an opening brace at position 1023 or later, and leaves an unclosed one
                // in place.
                if (open < 0 || open >= 1023) break;
                const qsizetype close = out.indexOf(QLatin1Char('}'), open);
                if (close < 0) break;
                // Takes out all copies of this macro at once, whatever their case. The match ends
                // at the first "}", so "{A{B}C}" leaves "C}".
                out.remove(out.mid(open, close - open + 1), Qt::CaseInsensitive);
            }
            return out;
        });
}

QString TextBetween(const QString& text, const QString& startMark, const QString& endMark) {
    const qsizetype at = text.indexOf(startMark);
    // A missing start mark gives an empty result, but a missing end mark gives everything after
    // the start mark.
    if (at < 0 || startMark.isEmpty()) return {};
    const QString rest = text.mid(at + startMark.size());
    const qsizetype end = endMark.isEmpty() ? -1 : rest.indexOf(endMark);
    return end < 0 ? rest : rest.left(end);
}

QString BaudMacroValue(const QString& text) {
    // Upper-casing lets "{baud:45}" match too; the value returned is upper case as well.
    return TextBetween(text.toUpper(), QStringLiteral("{BAUD:"), QStringLiteral("}"));
}

QString TrimMessageEnd(const QString& text) {
    const auto trimBlanks = [](QString& t) {
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    };
    QString out = text;
    trimBlanks(out);
    // Blanks are trimmed again after each control character, so mixed endings such as " \r\n \r\n"
    // go completely.
    while (out.endsWith(QLatin1Char('\t')) || out.endsWith(QLatin1Char('\r')) || out.endsWith(QLatin1Char('\n'))) {
        out.chop(1);
        trimBlanks(out);
    }
    // A comma left at the end gets exactly one blank back: "F12,  \r\n" becomes "F12, ".
    if (out.endsWith(QLatin1Char(','))) out += QLatin1Char(' ');
    return out;
}

}  // namespace TovoLoggerCommon
