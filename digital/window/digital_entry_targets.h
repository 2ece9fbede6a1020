#pragma once
// What the digital windows need of the entry windows, which live above them: for the transmit
// path the entry window's digital message sender, its transmit dot, its CQ-repeat timer and the
// keyboard state of the last send; for the grab list the call box, the call stack and the band
// map; for the QTC panel the QTC mode and the QTC rows. Implemented by the entry windows and installed once at
// start-up; used before that it throws ObjectNotSetError.

#include <QColor>
#include <QString>

#include "core/station_services.h"

class Contact;

class DigitalEntryTargets {
public:
    virtual ~DigitalEntryTargets() = default;

    // ---- the entry window of radio 1 or 2; nothing when it is not open ----
    // The window's digital message sender (macros, logging, the hand-over to a digital window).
    virtual void SendRTTY(int radioNr, QString& text, const QString& caption, int index) = 0;
    // A click on the window's send button of the key index.
    virtual void PressSendButton(int radioNr, int index) = 0;
    // The transmit dot's colour.
    virtual void SetRedDot(int radioNr, const QColor& colour) = 0;
    // The repeat timer after a transmission: a numeric Tag of 0 or more enables it, a negative
    // one disables it, anything else leaves it as it is.
    virtual void RearmRepeat(int radioNr) = 0;
    // The dueling-CQ hand-over arms the window: repeat indicator "D", the timer's Tag, interval
    // and enabled.
    virtual void ArmDuelingRepeat(int radioNr, const QString& tag, int intervalMs) = 0;
    // The keyboard focus swaps to the other entry window once.
    virtual void SwapFocus(int radioNr) = 0;
    // The window is minimised; false when it is not open.
    virtual bool IsMinimized(int radioNr) const = 0;
    // The window is enabled and visible.
    virtual bool IsEnabledAndVisible(int radioNr) const = 0;
    // The window becomes the active window.
    virtual void Activate(int radioNr) = 0;

    // ---- the entry windows' keyboard state since the last message ----
    // A call was typed since the last send.
    virtual bool CallTypedSinceSend() const = 0;
    // A function key was passed on to the other entry window; cleared once its end is seen.
    virtual bool SentOnOtherWindow() const = 0;
    virtual void ClearSentOnOtherWindow() = 0;

    // ---- the grab list: the entry window that takes radio 1's or 2's calls ----
    // (radio 2's is the second entry window only in two-window mode)
    virtual bool HasGrabWindow(int radioNr) const = 0;
    // Its "Running" box is ticked.
    virtual bool IsRunning(int radioNr) const = 0;
    // The text of its call box.
    virtual QString CallText(int radioNr) const = 0;
    // It holds calls stacked by the digital call stack.
    virtual bool CallsStacked(int radioNr) const = 0;
    // Stacks a call as the next station to work.
    virtual void DigitalCallStack(int radioNr, const QString& call) = 0;
    // Wipes the entry fields and puts the call in the call box.
    virtual void WipeAndFillCall(int radioNr, const QString& call) = 0;
    // A blank typed into the call box (moves on to the exchange and fills it).
    virtual void TypeBlankInCall(int radioNr) = 0;
    // Stores the call in the band map.
    virtual void StoreInBandMap(int radioNr) = 0;

    // ---- the QTC panel: the radio's own entry window ----
    virtual bool Exists(int radioNr) const = 0;
    // One step of the entry window's WAE QTC mode ("Toggle WAE QTC Mode").
    virtual void StepQTCMode(int radioNr) = 0;
    // The entry window's fields and the contact follow the QTC mode.
    virtual void SetUpForQTCsOrNot(int radioNr, Contact& contact) = 0;
    virtual QString CallSignText(int radioNr) const = 0;
    virtual void SetCallSignText(int radioNr, const QString& call) = 0;
    // The contact as one QTC row of the log, written through the log window's recordset and
    // sent to the networked computers when they log everything; false when it was refused.
    virtual bool LogQTC(int radioNr, Contact& contact) = 0;
    // The number of the last QTC group sent in the current log (0 when none).
    virtual int LastSentQTCNr(Contact& contact) = 0;
};
inline DigitalEntryTargets* gDigitalEntryTargets = nullptr;

class DigitalWindowState;
namespace DigitalWindows {
// The digital windows' answer to the radios: a window is starting a transmission, or one is on
// the air (installed at start-up as gDigitalWindowState).
DigitalWindowState& TransmitState();
}  // namespace DigitalWindows
