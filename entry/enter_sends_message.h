#pragma once
// Enter-sends-message: which function key Enter sends next, decided from the entry window's
// state alone, the key-index encoding of the roles, and the Enter, Alt+Enter, TU-and-log and
// Insert keys. A function-key button carries its message in its "Tag" property.

#include <QString>

class EntryWindow;

// The roles of the function keys (key indexes 0-11 = F1-F12, 12 = none) and the settings read
// with them.
struct EsmSettings {
    bool enterMode = false;  // "Enter Mode"
    int CQButton = 0, ExchangeButton = 1, TUButton = 2, MyCallButton = 3, HisCallButton = 4;
    int DupeButton = 5, AgainButton = 7, NextCallButton = 12;
    int InsKeycode = 186, TULogKeycode = 222;
    bool workDupes = true, fillExchange = true, cqRepeat = false, partnerLogging = true;

    // The pair "HisCall then Exchange" as one key index.
    int Pair() const { return PairIndex(HisCallButton, ExchangeButton); }
    static int PairIndex(int first, int second) { return first + second * 120 + 120; }
    // The first and the second key of a pair index (the second is -1 for a single key).
    static int FirstKey(int index) { return index % 120; }
    static int SecondKey(int index) { return index / 120 - 1; }
    // Reads the settings.
    static EsmSettings Read();
};

namespace EnterSendsMessage {

// Key index meaning "log it, send nothing".
constexpr int kLogIt = 13;
constexpr int kNone = 12;

// What the next-key decision looks at.
struct State {
    bool anyFieldFocused = false;  // LastControl set
    bool onCallField = false;      // LastControl is the call field
    bool running = false;          // RunBox ticked
    QString call;                  // the call field's text
    bool exchangeSent = false;
    bool tuSent = false;
    bool dupeShown = false;        // lbl_Dupe visible
    bool error = false;            // the contest refuses the contact as entered
    bool activeRadioSSB = false;
    bool hisCallEmpty = false;     // the HisCall key's message is blank
    bool callsStacked = false;
    bool noCallPopped = false;
    QString nextCallMessage;       // the NextCall key's message
};

// The key index Enter sends next.
int NextKey(const State& state, const EsmSettings& settings);

// Enter with HandleAll (Shift: Ctrl held performs the after-send steps without sending).
void Enter(EntryWindow& window, int Shift);
// Alt+Enter and the TU-and-log key; false when the key is neither.
bool TULogKey(EntryWindow& window, int KeyCode, int Shift);
// Insert and the key that acts like it; false when the key is neither.
bool Insert(EntryWindow& window, int KeyCode, int Shift);

// The number of characters after the call-area digits of the call's main part (the longest of
// its parts between slashes); 0 for an empty text. Auto-send and the HisCall and MyCall keys
// count with it.
int CallSuffixLength(const QString& call);

}  // namespace EnterSendsMessage
