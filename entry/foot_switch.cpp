// The footswitch, read on every schedule tick of the active radio's window. Only its edges
// act: a press as Enter, Space, a function key, a radio switch or a push-to-talk, and for the
// push-to-talk functions the release too. A press that stops a phone message is held until
// the release arrives at a later tick; nothing waits in between.

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "platform/key_codes.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"

using namespace Platform;

namespace {

const QString kNormal = QStringLiteral("Normal");
const QString kBandLockout = QStringLiteral("Band Lockout");

// The key as the operator would press it, to whatever has the keyboard focus.
void PressKey(Qt::Key key, const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target) return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

bool PressFunctionKey(const QString& function) {
    static const QHash<QString, Qt::Key> keys = {
        {QStringLiteral("F1"), Qt::Key_F1},   {QStringLiteral("F2"), Qt::Key_F2},
        {QStringLiteral("F3"), Qt::Key_F3},   {QStringLiteral("F4"), Qt::Key_F4},
        {QStringLiteral("F11"), Qt::Key_F11}, {QStringLiteral("F12"), Qt::Key_F12},
    };
    const auto it = keys.find(function);
    if (it == keys.end()) return false;
    PressKey(it.value());
    return true;
}

}  // namespace

bool EntryWindow::ReadFootSwitch() {
    TovoPortManager* ports = ThePortManager();
    if (!ports) return false;
    const auto radio = WindowRadio();
    const QString function = ports->IsAnyFSOn(radio ? radio->RadioControlPort().get() : nullptr);
    if (function.isEmpty()) return false;
    FootSwitchFunction = function;
    return true;
}

void EntryWindow::FootSwitch() {
    const bool pressed = ReadFootSwitch();
    if (pressed == IsFootSwitchDown) return;
    if (IsFootSwitchDown) {
        if (FootSwitchFunction == kBandLockout || FootSwitchFunction == kNormal) FootSwitchPtt();
        IsFootSwitchDown = false;
        FootSwitchFunction.clear();
        return;
    }
    const QString function = FootSwitchFunction;
    if (function == QLatin1String("ESM Enter")) {
        int key = VK::Return;
        bool all = true;
        HandleKey(key, 0, all);
    } else if (function == QLatin1String("Typing Focus")) {
        PressKey(Qt::Key_Space, QStringLiteral(" "));
    } else if (function == QLatin1String("Switch Radios")) {
        // Not while CW goes out: the press waits for a tick after the sending.
        if (CW::IsSending()) return;
        Station* s = stn ? stn.data() : gStation;
        int key = VK::F1 + 9;
        int shift = 4;  // Alt+F10
        if (!gSO1V) {
            shift = 2;  // Ctrl + the arrow toward the other radio
            key = (s && s->ActiveRadio() && s->ActiveRadio() == s->leftradio()) ? VK::Right : VK::Left;
        }
        bool all = true;
        HandleKey(key, shift, all);
    } else if (function == kBandLockout) {
        FootSwitchPtt();
    } else if (PressFunctionKey(function)) {
    } else if (function == kNormal) {
        CommonWithVemb::RefocusEntryWindow();
        FootSwitchPtt();
    }
    IsFootSwitchDown = true;
}

void EntryWindow::FootSwitchPtt() {
    Station* s = stn ? stn.data() : gStation;
    const auto active = s ? s->ActiveRadio() : nullptr;
    if (!IsFootSwitchDown) {
        if (!active || active->isRX()) {
            StopSending(false);
        } else if (active->Mode().endsWith(QLatin1String("SB"))) {
            // The release, at a later tick, finishes what the press began.
            StopWavePlayback();
            IsFootSwitchPhoneHold = true;
            return;
        } else if (RepeatMode && RepeatMode->text() == QLatin1String("R")) {
            btn_stop_Click();
        } else {
            StopSending(false);
        }
    } else if (IsFootSwitchPhoneHold) {
        IsFootSwitchPhoneHold = false;
        const QString repeat = RepeatMode ? RepeatMode->text() : QString();
        if (repeat == QLatin1String("R") || repeat == QLatin1String("D")) btn_stop_Click();
        StopSending(false);
        SetDotColors(false);
        return;
    }
    ToggleDigitalTransmit();
    SetDotColors(false);
}
