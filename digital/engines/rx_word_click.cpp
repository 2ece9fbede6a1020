/*
 * Turns a mouse position in received text into a word, and decides what a click or double click on
 * it does to an entry window. A viewport point becomes a character index, the index a word, and
 * the caller hands that word with the key state to MouseUp or DoubleClick in an RxClick. Both act
 * only through the RxClickEntry and RxClickHost they are given and keep nothing between calls. The
 * rule sets built here switch single steps on or off, while the order of the steps stays fixed.
 */
#include "digital/engines/rx_word_click.h"

#include <cstring>

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include "core/call_checks.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"

namespace {

// Raw document text separates paragraphs with U+2029 and soft line breaks with U+2028, so these
// must end a word just as CR and LF do.
bool RxWordIsLineEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

bool RxWordIsDelimiter(QChar c, bool rqtc, bool withSlash) {
    if (RxWordIsLineEnd(c) || c == QLatin1Char(' ') || c == QLatin1Char('-')) return true;
    if (rqtc) return c == QLatin1Char('/');
    if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('.')) return true;
    return withSlash && c == QLatin1Char('/');
}

// One pass of the word search around 0-based position `at`.
QString RxWordPass(const QString& text, int at, bool rqtc, bool withSlash) {
    // 1-based positions as the search was laid down: p is the character under the mouse.
    const int p = at + 1;
    // Example: in "CQ TEST K" with at = 5, p is 6, i stops at 3 and j at 8 (the two spaces), and
    // mid(3, 4) gives "TEST".
    const int n = int(text.size());
    int i = p;
    while (i >= 1 && !RxWordIsDelimiter(text[i - 1], rqtc, withSlash)) --i;
    if (i <= 1) i = 0;
    int j = p;
    while (j <= n && !RxWordIsDelimiter(text[j - 1], rqtc, withSlash)) ++j;
    // With a delimiter under the mouse neither scan moves, so i and j both equal p and there is no
    // word.
    if (j - 1 < i + 1) return {};
    QString word = text.mid(i, j - 1 - i).trimmed();
    word.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    word.remove(QChar::ParagraphSeparator).remove(QChar::LineSeparator);
    return word;
}

// The check gets a copy, so the caller's word stays as it is whatever the check does to its
// argument.
bool RxWordIsValidCall(const QString& word) {
    QString copy = word;
    return TovoLoggerCommon::IsValidCall(copy);
}

// MouseUp and DoubleClick test this before ScrubWord runs, so the limits of 3 and 12 apply to the
// word as it was clicked.
bool RxWordHasCallLength(const QString& word) { return word.size() >= 3 && word.size() <= 12; }

}  // namespace

// With radio 1's entry window a word containing the own call is refused for an empty box, and last
// in first out decides which call is stacked. With the other entry window the own call is taken
// and a plain stacking click always stacks the old call. Exchange clicks keep their default and
// are allowed in both cases.
RxClickRules RxClickRules::DigitalWindow1(bool radio1Entry) {
    RxClickRules r;
    r.ctrlClick = true;
    r.ctrlClickCQZone = true;
    r.altStack = true;
    r.altStackReplaces = radio1Entry;
    r.hoverConfirm = true;
    r.resetGrabSelectionOnConfirm = radio1Entry;
    r.emptyCallTakesOwnCall = !radio1Entry;
    r.emptyCallRemovesFromGrab = radio1Entry;
    r.emptyCallDeletesSpot = true;
    r.stackAlwaysOld = !radio1Entry;
    r.stackRemovesFromGrab = true;
    r.setsCallClicked = true;
    r.gridTestAfterSwap = true;
    r.dblStacks = true;
    r.dblWipes = true;
    r.dblCaptionAfterWipe = false;
    r.dblFocusesCall = true;
    r.dblCallClickedAfter = true;
    return r;
}

// altStackReplaces keeps its default of false, so an Alt-click here only stacks the word and never
// changes the call box.
RxClickRules RxClickRules::DigitalWindow2(bool twoWindow) {
    RxClickRules r;
    r.ctrlClick = true;
    r.ctrlClickCQZone = false;
    r.altStack = true;
    r.hoverConfirm = true;
    r.hoverConfirmNeedsHoverCall = true;
    r.emptyCallDeletesSpot = true;
    r.stackRemovesFromGrab = true;
    r.setsCallClicked = true;
    r.exchangeAllowed = twoWindow;
    r.gridTestAfterSwap = true;
    r.dblStacks = true;
    r.dblWipes = true;
    r.dblCaptionAfterWipe = true;
    r.dblFocusesCall = false;
    r.dblCallClickedFirst = true;
    return r;
}

// The Ctrl, Alt and hover steps stay off and the click mark is not set. Stacking in MouseUp still
// works, as it depends on the click's stackEnabled and the Run state, not on a rule.
RxClickRules RxClickRules::AdditionalRxWindow(int entryRadioNr) {
    RxClickRules r;
    r.emptyCallTakesOwnCall = entryRadioNr == 2;
    r.dblFocusesCall = true;
    return r;
}

namespace RxWordClick {

// The first pass keeps "/" inside the word, so a call with a suffix survives if it is valid as a
// whole. Otherwise a second pass splits at "/" and returns only the part under the mouse.
QString WordAt(const QString& text, int at, bool rqtc) {
    if (at <= 0 || at >= text.size()) return {};
    if (RxWordIsLineEnd(text[at - 1])) return {};
    const QString whole = RxWordPass(text, at, rqtc, rqtc);
    if (rqtc || RxWordIsValidCall(whole)) return whole;
    return RxWordPass(text, at, rqtc, true);
}

// The scroll offsets turn the viewport point into document coordinates, which hitTest expects.
// characterCount includes the closing paragraph separator, so the last usable index is
// characterCount() - 2.
int CharacterIndexAt(const QTextEdit* box, const QPoint& viewportPoint) {
    if (!box) return -1;
    const QPointF documentPoint(viewportPoint.x() + box->horizontalScrollBar()->value(),
                                viewportPoint.y() + box->verticalScrollBar()->value());
    const int at = box->document()->documentLayout()->hitTest(documentPoint, Qt::ExactHit);
    return at >= 0 && at < box->document()->characterCount() - 1 ? at : -1;
}

// toRawText keeps one character per document position, so the index from the hit test fits the
// string without conversion.
QString RichWordOver(const QTextEdit* box, const QPoint& viewportPoint, bool rqtc) {
    const int at = CharacterIndexAt(box, viewportPoint);
    if (at < 0) return {};
    return WordAt(box->document()->toRawText(), at, rqtc);
}

QString CleanHoverWord(const QString& word) {
    QString w = word.trimmed();
    w.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    w.remove(QLatin1Char('\n'));
    QString out;
    out.reserve(w.size());
    for (QChar c : w) {
        const ushort u = c.unicode();
        // Codes 36 to 46 run from "$" to ".", which leaves out "#" (35) and "/" (47). Example:
        // "(TEST)," becomes "TEST".
        if (u == 34 || (u >= 36 && u <= 46)) continue;
        out += c;
    }
    return out;
}

// The two 25-character tables are matched by index and must stay the same length. J is in neither,
// so it is kept, as are lower-case letters and punctuation. Example: "TOO" becomes "599", and
// "599" becomes "TOO".
QString LettersFigsSwap(const QString& text) {
    static const char* const kLetters = "ABCDEFGHIKLMNOPQRSTUVWXYZ";
    static const char* const kFigures = "-?:$3!&#8().,9014'57;2/6\"";
    static const char* const kDigitLetters = "PQWERTYUIO";
    QString out = text;
    for (QChar& c : out) {
        const char a = c.toLatin1();
        if (a >= '0' && a <= '9') {
            c = QLatin1Char(kDigitLetters[a - '0']);
            continue;
        }
        // toLatin1 gives 0 for a character outside Latin-1. Without the test for 0, strchr would
        // find the table's terminator and the character would be replaced by a null.
        if (const char* at = a ? std::strchr(kLetters, a) : nullptr) c = QLatin1Char(kFigures[at - kLetters]);
    }
    return out;
}

QString ScrubWord(const QString& word) {
    QString w = word;
    w.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return w.trimmed().toUpper();
}

// The empty test is needed because contains() is true for an empty string, which would make every
// word count as the own call.
bool ContainsOwnCall(const QString& text, const QString& myCall) {
    return !myCall.isEmpty() && text.contains(myCall);
}

bool IsCallWord(const QString& word) { return !word.isEmpty() && RxWordIsValidCall(word); }

void ExchangeElement(const RxClickRules& rules, const RxClick& click, RxClickEntry& e) {
    // Shift must be the only key held; Shift with Ctrl or Alt leaves the word unswapped.
    const bool swapped = click.lettersFigs && click.shift == 1;
    QString r = swapped ? LettersFigsSwap(click.word) : click.word;
    if (!swapped || rules.gridTestAfterSwap) {
        // The grid test comes before the call test, so a word that passes both is still handed on
        // as a grid square when that field is shown and a call is entered.
        const bool grid = TovoLoggerCommon::IsValidGridSquare(r, int(r.size()));
        if (grid && e.IsGridSquareShown() && !e.CallText().isEmpty()) {
            e.NextDigitalElementReceived(r);
            return;
        }
    }
    if (RxWordIsValidCall(r) || r == e.CallText()) return;
    // A report run together with the number is cut off: "599001" becomes "001". A lone "599" has
    // only three characters and is passed on whole.
    if (r.contains(QStringLiteral("599")) && r.size() > 3) r.remove(QStringLiteral("599"));
    r.remove(QLatin1Char(':'));
    // A click beside the words (or on nothing but "599" and ":") would empty a field the
    // operator filled: nothing to pass then.
    if (r.isEmpty()) return;
    e.NextDigitalElementReceived(r);
}

// The steps are tried in order and a step that applies usually ends the click, so moving one
// changes what the later ones see. The call box text is read once at the start, so `call` remains
// the old call even after SetCallText.
void MouseUp(const RxClickRules& rules, const RxClick& click, RxClickEntry& e, RxClickHost& host) {
    QString word = click.word.toUpper();
    const QString myCall = host.MyCall();
    const bool valid = RxWordIsValidCall(word);
    const bool own = ContainsOwnCall(word, myCall);
    const bool stackMode = click.stackEnabled && e.IsRunChecked();
    const QString call = e.CallText();
    auto callClicked = [&] {
        if (rules.setsCallClicked) host.SetCallClicked();
    };
    auto cleanUpSpot = [&](const QString& w) {
        if (e.IsCallsStacked()) host.DeleteSpotOfCall(w);
    };
    auto space = [&] {
        if (click.sendSpace) e.CallSignKeyPress(32);
    };

    // 1. Ctrl: the word into the field that last had the focus.
    if (rules.ctrlClick && (click.shift & 2)) {
        host.SetCallClicked();
        e.SetLastControlText(ScrubWord(word), rules.ctrlClickCQZone);
        return;
    }
    // 2. Alt in stack mode: the word onto the call stack.
    if (rules.altStack && (click.shift & 4) && stackMode) {
        // An Alt-click outside stack mode does not come here and goes on as a plain click.
        const bool v = valid && !own;
        const bool differs = word != call && word != e.CallFrameCaption();
        const bool hovered = word == call && host.IsHoverMode();
        // Example for altStackReplaces, with A in the box and B clicked: last in first out stacks
        // B and leaves A; otherwise A is stacked and B goes into the box.
        if (v && ((differs && (!rules.altStackReplaces || click.lastInFirstOut)) || hovered)) {
            e.DigitalCallStack(word);
        } else if (rules.altStackReplaces && v && !click.lastInFirstOut) {
            host.SetCallClicked();
            if (RxWordHasCallLength(word)) {
                const QString old = call;
                word = ScrubWord(word);
                cleanUpSpot(word);
                e.DigitalCallStack(old);
                e.SetCallText(word);
                host.RemoveFromGrabList(word);
            }
        }
        return;
    }
    // 3. The call hover mode put into the call box is confirmed.
    if (rules.hoverConfirm) {
        const QString hover = host.HoverCall();
        if (!rules.hoverConfirmNeedsHoverCall || !hover.isEmpty()) {
            // The box is compared with the hover call, not with the clicked word, so a click on
            // any word confirms.
            if (!call.isEmpty() && call == hover) {
                cleanUpSpot(word);
                callClicked();
                host.RemoveFromGrabList(hover);
                space();
                if (rules.resetGrabSelectionOnConfirm) host.ResetGrabSelection();
                return;
            }
            if (rules.hoverConfirmNeedsHoverCall && !call.isEmpty()) {
                callClicked();
                return;
            }
        }
    }
    // 4. An empty call box takes a call.
    if (call.isEmpty()) {
        if (valid && (rules.emptyCallTakesOwnCall || !own)) {
            callClicked();
            if (RxWordHasCallLength(word)) {
                word = ScrubWord(word);
                if (rules.emptyCallDeletesSpot) cleanUpSpot(word);
                e.SetCallText(word);
                space();
                if (rules.emptyCallRemovesFromGrab) host.RemoveFromGrabList(word);
            }
        }
        // This return also covers words that are no call, so nothing reaches the exchange while
        // the call box is empty.
        return;
    }
    // 5. and 6. Stack mode: a second call is stacked.
    if (valid && stackMode) {
        // Once the exchange is sent the contact in the box is left alone and the clicked call only
        // joins the stack.
        if (e.IsExchangeAlreadySent()) {
            e.DigitalCallStack(word);
            return;
        }
        if (word != call && !own) {
            callClicked();
            if (RxWordHasCallLength(word)) {
                const QString old = call;
                word = ScrubWord(word);
                cleanUpSpot(word);
                if (click.lastInFirstOut || rules.stackAlwaysOld) {
                    e.DigitalCallStack(old);
                    e.SetCallText(word);
                } else {
                    e.DigitalCallStack(word);
                }
                if (rules.stackRemovesFromGrab) host.RemoveFromGrabList(word);
                space();
            }
        }
        return;
    }
    // 7. Anything else goes to the exchange.
    if (rules.exchangeAllowed) ExchangeElement(rules, click, e);
}

// No call check is made here: any word of 3 to 12 characters that is not a number is taken as the
// call.
void DoubleClick(const RxClickRules& rules, const RxClick& click, RxClickEntry& e, RxClickHost& host) {
    QString word = click.word;
    if (rules.dblCallClickedFirst) host.SetCallClicked();
    // Reports and serial numbers such as "599" or "001" would pass the length test, so they are
    // turned away first.
    if (!word.isEmpty() && VB::IsNumeric(word)) return;
    if (rules.dblStacks && e.IsCallsStacked() && click.stackEnabled && RxWordHasCallLength(word)) {
        const QString old = e.CallText();
        word = ScrubWord(word);
        if (e.IsCallsStacked()) host.DeleteSpotOfCall(word);
        e.DigitalCallStack(old);
        e.SetCallText(word);
        host.RemoveFromGrabList(word);
        return;
    }
    // Reached only when the word was not stacked, so with this rule a stacking double click leaves
    // the mark unset, while a word of unsuitable length still sets it.
    if (rules.dblCallClickedAfter) host.SetCallClicked();
    if (!RxWordHasCallLength(word)) return;
    word = ScrubWord(word);
    if (!rules.dblCaptionAfterWipe) e.ClearCallFrameCaption();
    if (rules.dblWipes) e.EditWipe();
    if (rules.dblCaptionAfterWipe) e.ClearCallFrameCaption();
    if (rules.dblFocusesCall) e.FocusCall();
    // The call is written after the wipe, so that the wipe cannot take the new call with it.
    e.SetCallText(word);
    if (click.sendSpace) e.CallSignKeyPress(32);
}

}  // namespace RxWordClick
