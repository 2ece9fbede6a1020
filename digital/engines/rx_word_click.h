#pragma once
// Words of received text under the mouse, and what a click or double click on one does to an
// entry window. The digital windows' RX boxes and the additional RX windows share this code;
// what differs between them is data (RxClickRules). The entry window is reached through a small
// interface (RxClickEntry) that the entry windows implement and the program installs, because
// the entry windows live above every window that shows received text.

#include <QPoint>
#include <QString>

class QTextEdit;

// One entry window as the received-text windows use it.
class RxClickEntry {
public:
    virtual ~RxClickEntry() = default;
    // The call box.
    virtual QString CallText() const = 0;
    virtual void SetCallText(const QString& text) = 0;
    virtual void FocusCall() = 0;
    // The call frame's caption (it shows a stacked call).
    virtual QString CallFrameCaption() const = 0;
    virtual void ClearCallFrameCaption() = 0;
    virtual bool IsRunChecked() const = 0;
    virtual bool IsCallsStacked() const = 0;
    virtual bool IsExchangeAlreadySent() const = 0;
    virtual bool IsGridSquareShown() const = 0;
    // The sent-exchange box.
    virtual QString SentExchangeText() const = 0;
    virtual void DigitalCallStack(const QString& call) = 0;
    // A key typed into the call box (32: the space that moves on from the call).
    virtual void CallSignKeyPress(int keyAscii) = 0;
    virtual void NextDigitalElementReceived(const QString& text) = 0;
    // The text into the entry field that last had the focus, when that is the call box or an
    // exchange box (withCQZone: the zone box counts); false when it was none of them.
    virtual bool SetLastControlText(const QString& text, bool withCQZone) = 0;
    // The entry window's key dispatcher; the key code it leaves (0: the key is used up).
    virtual int HandleKey(int keyCode, int shift, bool handleAll) = 0;
    virtual void EditWipe() = 0;
    // The "Toggle WAE QTC Mode" and "CW Key" commands.
    virtual void WAEQTCModeClick() = 0;
    virtual void WindowCWKeyClick() = 0;
};

// The entry windows for the received-text windows.
class RxClickEntries {
public:
    virtual ~RxClickEntries() = default;
    // The entry window of radio 1 or 2; create: the radio-2 window is made and shown when it
    // does not exist. nullptr when there is none (or for another number).
    virtual RxClickEntry* EntryFor(int radioNr, bool create) = 0;
};
inline RxClickEntries* gRxClickEntries = nullptr;

// What a click needs of the window the text is in.
class RxClickHost {
public:
    virtual ~RxClickHost() = default;
    // A click put a call into the entry window (hover mode leaves the call box alone for a while).
    virtual void SetCallClicked() {}
    // The call hover mode put into the call box ("" none), and whether hover mode is on.
    virtual QString HoverCall() const { return {}; }
    virtual bool IsHoverMode() const { return false; }
    virtual void RemoveFromGrabList(const QString& call) { (void)call; }
    virtual void ResetGrabSelection() {}
    // The spot of that call at the window radio's receive frequency is deleted, when there is one.
    virtual void DeleteSpotOfCall(const QString& call) { (void)call; }
    virtual QString MyCall() const = 0;
};

// Where the windows that take clicks differ.
struct RxClickRules {
    // Ctrl-click puts the cleaned word into the entry field that last had the focus.
    bool ctrlClick = false;
    bool ctrlClickCQZone = true;
    // Alt-click stacks the word (stack mode only).
    bool altStack = false;
    // The Alt-stack of a word differing from the call box holds only with last in first out;
    // otherwise the word replaces the call box and the old call is stacked.
    bool altStackReplaces = false;
    // A click confirms the call hover mode put into the call box.
    bool hoverConfirm = false;
    // Only a non-empty hover call is tested; a different one ends the click there.
    bool hoverConfirmNeedsHoverCall = false;
    bool resetGrabSelectionOnConfirm = false;
    // The entry window takes a word containing the own call into its empty call box.
    bool emptyCallTakesOwnCall = false;
    bool emptyCallRemovesFromGrab = false;
    bool emptyCallDeletesSpot = false;
    // A click that stacks always stacks the old call and shows the clicked one.
    bool stackAlwaysOld = false;
    bool stackRemovesFromGrab = false;
    bool setsCallClicked = false;
    // Clicks that are no call go to the exchange.
    bool exchangeAllowed = true;
    // The grid test also runs on a letters/figures swapped word.
    bool gridTestAfterSwap = false;

    // The double click: stacks the old call when calls are stacked, wipes the entry window
    // first (the caption after the wipe), gives the call box the focus, and sets the click
    // mark before the number test or after it.
    bool dblStacks = false;
    bool dblWipes = false;
    bool dblCaptionAfterWipe = false;
    bool dblFocusesCall = true;
    bool dblCallClickedFirst = false;
    bool dblCallClickedAfter = false;

    // Digital window 1 (radio1Entry: its entry window is radio 1's), digital window 2 (twoWindow:
    // two entry windows are in use), an additional RX window clicking into that radio's entry window.
    static RxClickRules DigitalWindow1(bool radio1Entry);
    static RxClickRules DigitalWindow2(bool twoWindow);
    static RxClickRules AdditionalRxWindow(int entryRadioNr);
};

// The settings and key state of one click.
struct RxClick {
    QString word;             // the word under the mouse, as shown
    int shift = 0;            // 1 Shift, 2 Ctrl, 4 Alt
    bool lettersFigs = false; // the window reads a Shift-click as the other teleprinter shift
    bool stackEnabled = false;  // "EnableDigCallstack"
    bool lastInFirstOut = false;
    bool sendSpace = false;     // "DigitalSendSpaceonCallClick"
};

namespace RxWordClick {

// The word at position `at` (0-based; the character under the mouse) of a text, as the RX
// boxes find it: a valid call is taken whole with its "/", any other word is split at "/";
// in the received-QTC mode (rqtc) "-" and "/" split and "(", ")", "," and "." do not. "" when
// `at` is 0 or less or the character before it ends a line.
QString WordAt(const QString& text, int at, bool rqtc);
// The character of a text box under a point of its viewport; -1 off the text.
int CharacterIndexAt(const QTextEdit* box, const QPoint& viewportPoint);
// The word of a text box under a point of its viewport.
QString RichWordOver(const QTextEdit* box, const QPoint& viewportPoint, bool rqtc);
// The word as the mouse labels show it: trimmed, CR LF to CR, LF and " $ % & ' ( ) * + , - .
// removed ("#" and "/" stay).
QString CleanHoverWord(const QString& word);
// The other teleprinter shift's reading: letters to figures, digits to letters, the rest kept.
QString LettersFigsSwap(const QString& text);
// CR and LF removed, trimmed, upper case.
QString ScrubWord(const QString& word);
// Whether the text contains the own call (exact case; an empty own call is in no text).
bool ContainsOwnCall(const QString& text, const QString& myCall);
// Whether a word is a valid call (an empty word is none).
bool IsCallWord(const QString& word);
// The hover word of a word that is no call while the search for known calls in garbled text is
// on: match(pair) is asked for the word's pairs of characters - from the first on, every second,
// in upper case - and answers the known call it found in the word, or the word itself. The last
// answer that is a valid call wins when it has two or more characters, else the last non-empty
// answer; the word stays when every answer was empty.
template <class PairMatch>
QString CallInGarbage(const QString& word, PairMatch&& match) {
    QString found;
    QString last;
    for (qsizetype j = 0; j < word.size(); j += 2) {
        last = match(word.mid(j, 2).toUpper());
        if (IsCallWord(last)) found = last;
    }
    if (found.size() >= 2) return found;
    return last.isEmpty() ? word : last;
}

// The decision of a left or middle click in received text (the target entry window is known).
void MouseUp(const RxClickRules& rules, const RxClick& click, RxClickEntry& e, RxClickHost& host);
// The exchange element of a click on a word that is no call, with a call in the call box.
void ExchangeElement(const RxClickRules& rules, const RxClick& click, RxClickEntry& e);
// A double click on a word.
void DoubleClick(const RxClickRules& rules, const RxClick& click, RxClickEntry& e, RxClickHost& host);

}  // namespace RxWordClick
