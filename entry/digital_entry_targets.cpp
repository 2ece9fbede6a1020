// The entry windows as the digital windows' transmit path reaches them.

#include "entry/digital_entry_targets.h"

#include <QLabel>
#include <QString>

#include "core/station_services.h"
#include "core/widget_colors.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "timer-library/tovo_logger_timer.h"

namespace {
// Any number other than 2 means window 1. The result is null while that global is null or holds
// something other than an EntryWindow, so callers test it before use.
EntryWindow* DigitalTargetWindow(int radioNr) {
    return dynamic_cast<EntryWindow*>(radioNr == 2 ? gEntryWindow2 : gEntryWindow1);
}
}  // namespace

EntryDigitalTargets& EntryDigitalTargets::Instance() {
    // Built on the first call and shared from then on, so callers may keep the reference.
    static EntryDigitalTargets targets;
    return targets;
}

// With a window present the text is worked on in place and normally comes back empty; without one
// it is left as it was.
void EntryDigitalTargets::SendRTTY(int radioNr, QString& text, const QString& caption, int index) {
    if (EntryWindow* w = DigitalTargetWindow(radioNr)) w->SendRTTY(text, caption, index);
}

void EntryDigitalTargets::PressSendButton(int radioNr, int index) {
    if (EntryWindow* w = DigitalTargetWindow(radioNr)) w->sendBtn_Click(index);
}

void EntryDigitalTargets::SetRedDot(int radioNr, const QColor& colour) {
    if (EntryWindow* w = DigitalTargetWindow(radioNr); w && w->Reddot) SetLabelColor(w->Reddot, colour);
}

// The tag decides: "-1", which StopRepeat leaves behind, switches the timer off, and zero or above
// switches it on. A tag that is not a number leaves the timer in its present state.
void EntryDigitalTargets::RearmRepeat(int radioNr) {
    EntryWindow* w = DigitalTargetWindow(radioNr);
    if (!w || !w->RepeatTimer) return;
    bool ok = false;
    const int tag = w->RepeatTimer->Tag().toInt(&ok);
    if (ok) w->RepeatTimer->SetEnabled(tag >= 0);
}

// Tag and interval go in before the timer is enabled, because RepeatTimer_Timer reads the tag when
// it ticks. Tag "33", for example, has the 32 bit set, so the tick passes the CQ from radio 1 to
// radio 2 with key 33 % 32 = 1.
void EntryDigitalTargets::ArmDuelingRepeat(int radioNr, const QString& tag, int intervalMs) {
    EntryWindow* w = DigitalTargetWindow(radioNr);
    if (!w) return;
    if (w->RepeatMode) {
        w->RepeatMode->setVisible(true);
        w->RepeatMode->setText(QStringLiteral("D"));
    }
    if (w->RepeatTimer) {
        w->RepeatTimer->SetTag(tag);
        w->RepeatTimer->SetInterval(intervalMs);
        w->RepeatTimer->SetEnabled(true);
    }
}

void EntryDigitalTargets::SwapFocus(int radioNr) {
    if (EntryWindow* w = DigitalTargetWindow(radioNr)) w->SwapFocus();
}

// False also when there is no window, so it does not prove that one is open.
bool EntryDigitalTargets::IsMinimized(int radioNr) const {
    EntryWindow* w = DigitalTargetWindow(radioNr);
    return w && w->isMinimized();
}

bool EntryDigitalTargets::IsEnabledAndVisible(int radioNr) const {
    EntryWindow* w = DigitalTargetWindow(radioNr);
    return w && w->isEnabled() && w->isVisible();
}

void EntryDigitalTargets::Activate(int radioNr) {
    if (EntryWindow* w = DigitalTargetWindow(radioNr)) w->activateWindow();
}

// These flags are globals shared by both entry windows, which is why no radio number is asked for.
bool EntryDigitalTargets::CallTypedSinceSend() const { return gCallTypedSinceSend; }
bool EntryDigitalTargets::SentOnOtherWindow() const { return gSentOnOtherWindow; }
void EntryDigitalTargets::ClearSentOnOtherWindow() { gSentOnOtherWindow = false; }

