#pragma once
// What the call field and the exchange boxes of an entry window need of the windows and
// subsystems around them. Each service is optional: a member left empty stands for "not
// there" (window not loaded, nothing to send, no call history) and its step is skipped.

#include <QColor>
#include <QString>
#include <functional>

#include "windows/check_window_services.h"

class Contact;
class EntryWindow;

// A spot found at the radio's frequency, as the call frame shows it.
struct CallFrameSpot {
    QString call;
    bool isDupe = false;
    int multCount = 0;  // the multiplier count cached with the spot
    bool isWorkable = true;
};

struct EntryFieldHooks {
    // The Enter-sends-message hint and key colours of the window.
    std::function<void(EntryWindow&)> RefreshEsmHint;
    // Sends a function-key message: key index (a pair is first + second * 120 + 120) and text.
    std::function<void(EntryWindow&, int keyIndex, const QString& text)> SendInfo;
    // Reserves the window's serial number for its current contact.
    std::function<void(EntryWindow&)> ReserveSerialNr;
    // After a wiped log: last and reserved numbers of both radios 0, numbers per band emptied.
    std::function<void()> ClearSerialNumbers;
    // Space in the call field: on to the exchange, filling it in.
    std::function<void(EntryWindow&)> SpacePressed;
    // The exchange pre-fill of Tab.
    std::function<void(EntryWindow&)> TabPressed;
    // The Log window's partial-call table, while it is loaded.
    std::function<void(const QString& call)> LogRefreshDupeTable;
    // The network's call stack targets, when another computer is this one's stack target.
    std::function<void(EntryWindow&, Contact&)> StackCall;
    // The call changed in the window of the active radio: the keying program's shared call
    // text (own call, call, speed, reserved number) and, keying through a WinKey, its held
    // speed and its correction of a call being sent.
    std::function<void(EntryWindow&, const QString& call)> KeyingCallChanged;
    // The call of the last contact logged from that radio.
    std::function<QString(int radioNr)> LastLoggedCall;
    // The speaker click of the station hardware.
    std::function<void()> SpeakerClick;
};
inline EntryFieldHooks gEntryFieldHooks;

// A call was typed since the last message was sent (the message senders read it).
inline bool gCallTypedSinceSend = false;

class QWidget;

namespace EntryFields {
// Text colour of a control (its text and window text).
void SetTextColor(QWidget* w, const QColor& color);
// The one-line sweepstakes exchange rebuilt from the contact's parsed fields.
QString SweepstakesExchange(const Contact& contact, bool nameForPrecedence);
}  // namespace EntryFields

namespace TovoLoggerCommon {
// Puts the text into the info line of that radio's entry window (0: the focus window); with
// click the speaker clicks.
void SetInfoLine(const QString& text, bool click, int radioNr);
}  // namespace TovoLoggerCommon
