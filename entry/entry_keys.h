#pragma once
// The keyboard of the entry window: the key preview (an event filter on the window and its
// fields), the program-wide key flags and the targets of key commands whose work is done by
// other parts of the program (messages and recordings, radios, spots, other windows).
//
// A target left empty makes its key do nothing; keys of other windows' commands are looked up
// by the name of their chord ("Ctrl+Alt+R", "Alt+F9", "Ctrl+Shift+J") so that each part fills
// in its own keys; a chord with no target goes to `Unhandled` (tests record there).

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "network/serial_numbers_table.h"
#include "messages/globals.h"

class EntryWindow;
class QLineEdit;
class QWidget;

// The key being handled must not reach the focused field as a typed character.
inline bool gSuppressKeyPress = false;
// A message was sent from the other entry window (the end of sending then leaves the focus).
inline bool gSentOnOtherWindow = false;
// The message being sent does not start CQ repeat.
inline bool gNoCQRepeat = false;
// SO2V: the sub-receiver audio follows the focus.
inline bool gIsSO2VSubRx = false;

// A cluster spot at the radio's frequency.
struct SpotFacts {
    QString Call, Sect, Exchange1, GridSquare, MiscText, name, Comment;
    int NR = 0;
};

struct EntryKeyTargets {
    using Action = std::function<void(EntryWindow&, int& KeyCode, int Shift)>;

    // ---- function-key messages and recordings ----
    // Sends the message of a key index (0-11, a pair, 13 sends nothing) with an extra text.
    std::function<void(EntryWindow&, int keyIndex, const QString& text)> SendInfo;
    // Starts or ends the voice-keyer recording of message 1-4.
    std::function<void(EntryWindow&, int messageNr)> RecDVKPulse;
    // The end of btn_stop.Click (after it left a quick edit): stops all sending.
    std::function<void(EntryWindow&)> StopClick;

    // ---- what the keys ask of the station and other windows ----
    std::function<bool()> IsCWWindowLoaded;
    std::function<bool()> IsCWWindowVisible;
    // EntryWindow.SwapFocus.
    std::function<void(EntryWindow&)> SwapFocus;
    // EntryWindow.SetDotColors.
    std::function<void(EntryWindow&, bool)> SetDotColors;

    // ---- enter-sends-message ----
    // The network: unset when there is no multi-op manager.
    // Stores the CQ-frequency self spot of the active radio.
    std::function<void(EntryWindow&)> AddCQFrequencySelfSpot;
    // StackManager.DisplayCall.
    std::function<QString()> StackDisplayCall;

    // ---- Space pre-fill ----
    std::function<void(EntryWindow&)> ReserveSerialNr;
    // The network's call stack (calls a partner passed to this computer): empty?, pop the
    // first call (its call). Unset: empty.
    std::function<bool()> IsStackEmpty;
    std::function<QString(EntryWindow&)> PopStackedCall;
    // Log.RefreshDupeTable.
    std::function<void(const QString& call)> RefreshDupeTable;
    // Log window's partial-match list: the "Call" and "Power" of its current row.
    std::function<std::optional<std::pair<QString, QString>>()> DupeListCurrentRow;
    std::function<std::optional<SpotFacts>(EntryWindow&)> SpotAtFrequency;
    // EntryWindow.ShowCallInfoLine.
    std::function<void(EntryWindow&)> ShowCallInfoLine;
    // Country.BearingDescription of a section or call.
    std::function<QString(const QString&)> BearingDescription;
    // The call frame's caption and whether it is in the grey of an offered spot call.
    std::function<QString(EntryWindow&)> CallFrameCall;

    // ---- the commands of other keys, by chord name ----
    QHash<QString, Action> Actions;
    std::function<void(EntryWindow&, const QString& chord, int& KeyCode, int Shift)> Unhandled;
};
inline EntryKeyTargets gEntryKeyTargets;

namespace EntryKeys {

// The chord name of a key: modifiers in the order Ctrl, Alt, Shift, then the key ("Ctrl+Alt+R",
// "Shift+PageUp", "Num+", "F5", "'").
QString ChordName(int keyCode, int shift);

// Puts a key preview on the window (at its creation).
void InstallKeyPreview(EntryWindow* window);

// Runs the command of a chord; false when nothing is registered for it.
bool RunAction(EntryWindow& window, const QString& chord, int& KeyCode, int Shift);

// The key preview of an entry window: installed on the window and every field, it gives each
// key to the window's key handling before the field sees it, delivers a typed character only
// when the handling lets it through, and runs the field's own character filter.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    explicit KeyPreview(EntryWindow* window);
    // Installs the preview on the window and all its children.
    void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the window's key-down; true when the key was cancelled.
    bool KeyDown(class QKeyEvent* event);
    EntryWindow* m_window;
    // A key handled at its shortcut check, not to be handled again at its press.
    struct Pending {
        int key = 0;
        int modifiers = 0;
        bool cancelled = false;
        bool valid = false;
    } m_pending;
    // The event seen last, so that its way up through the parents is not handled again.
    struct Last {
        const QEvent* event = nullptr;
        int type = 0;
        class QWidget* widget = nullptr;
    } m_last;
};

// Makes a window hand its key presses to the entry window that has the focus (the log, score,
// info and statistics windows with handleAll true; the packet and CW windows with false, so
// that Enter keeps its own meaning there). A key the entry window cancels goes no further.
void ForwardKeysToEntryWindow(QWidget* window, bool handleAll);

}  // namespace EntryKeys

namespace TovoLoggerCommon {

// The entry window that has the keyboard focus (Station.FocusWindow); nullptr when none.
EntryWindow* FocusEntryWindow();
// From now on a window of the program closing with the keyboard hands it to that window.
void ReturnKeyboardToEntryWindow();
// A key of another window, handled by the focus entry window's HandleKey.
void HandleKeyInFocusWindow(int& KeyCode, int Shift, bool HandleAll);
// The band map's and check window's keys: the focus entry window's key-down, then the
// keyboard focus goes back to that window.
void ForwardKeyToEntryWindow(int& KeyCode, int Shift);

}  // namespace TovoLoggerCommon
