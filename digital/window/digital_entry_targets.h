#pragma once
// What the digital windows' transmit path needs of the entry windows, which live above them:
// the entry window's digital message sender, its transmit dot, its CQ-repeat timer and the
// keyboard state of the last send. Implemented by the entry windows and installed once at
// start-up; used before that it throws ObjectNotSetError.

#include <QColor>
#include <QString>

#include "core/station_services.h"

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
};
inline DigitalEntryTargets* gDigitalEntryTargets = nullptr;

class DigitalWindowState;
namespace DigitalWindows {
// The digital windows' answer to the radios: a window is starting a transmission, or one is on
// the air (installed at start-up as gDigitalWindowState).
DigitalWindowState& TransmitState();
}  // namespace DigitalWindows
