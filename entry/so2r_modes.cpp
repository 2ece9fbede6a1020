// The SO2R and Config menu options that decide what the other radio does while the operator
// works one: Dueling CQs, Advanced SO2R (with its anti-bounce delay), Focus on Other Radio
// (and its Always Swap variant), Dual Rx always on and the sound-card routing mode. At most
// one of the first three is on after any of their commands.

#include "entry/so2r_modes.h"

#include <QAction>
#include <QLabel>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/sound_module.h"

namespace {

// Runs the menu commands of the two-radio modes and keeps four things in step: the program-wide
// mode flag, the check mark in this window, the mark in the other window and the saved setting.
// The mode commands invert the item's check mark and take the new state from there, so marks and
// flags have to agree before a click. Dueling CQs, Advanced SO2R and Focus on Other Radio call
// each other's commands to switch one another off, which makes the order of flag changes and
// nested calls matter. Install links these commands to menu items and keys.
const QString kAdvanced = QStringLiteral("mnu_SO2RAdvanced");
const QString kFocusOther = QStringLiteral("mnu_SO2RFocusOther");
const QString kAlwaysSwap = QStringLiteral("mnu_SO2RFocusOtherAlwaysSwap");
const QString kDualRx = QStringLiteral("mnu_ConfigDualRx");

// The other entry window; with a single window, the window itself.
EntryWindow& OtherWindow(EntryWindow& w) {
    Station* stn = gStation;
    // OtherEntryWindow's result may be null or of another type, and both cases fall back to w.
    // Callers can therefore use the reference without a test, but must compare addresses if
    // touching their own window would be wrong.
    auto* other = stn ? dynamic_cast<EntryWindow*>(stn->OtherEntryWindow(w.RadioNr())) : nullptr;
    return other ? *other : w;
}

// Inverts the item's check mark and returns the new state.
bool Toggle(EntryWindow& w, const QString& item) {
    QAction* a = w.MenuItem(item);
    // A missing item reads as off, so the calling command goes on to clear its flag and save the
    // setting as off.
    if (!a) return false;
    a->setChecked(!a->isChecked());
    return a->isChecked();
}

void Check(EntryWindow& w, const QString& item, bool on) {
    if (QAction* a = w.MenuItem(item)) a->setChecked(on);
}

// The value typed into a delay box, in seconds or milliseconds as the box says.
QString DelayPreset(qint64 ms) { return QString::number(double(ms) / 1000.0); }

}  // namespace

// Index 1 opens the delay box and any other index toggles the mode. The other mode commands pass 0
// while gDuelingCQs is set, to switch it off.
void EntryWindow::mnu_DuelingCQs_Click(int index) {
    if (index == 1) {
        SetDuelingCQTime();
        return;
    }
    CommonWithVemb::Guard(kEntryWindowName, "mnu_DuelingCQs", [&] {
        const bool on = !mnu_DuelingCQs[0]->isChecked();
        mnu_DuelingCQs[0]->setChecked(on);
        gDuelingCQs = on;
        if (on) {
            if (gCQRepeat) EntryMenus::Click(*this, QStringLiteral("mnu_ConfigCQRepeat"));
            if (gARFF) mnu_ARFF_Click();
            // Noted before the next line switches Focus on Other Radio off, because the off path
            // reads it to decide whether to bring that mode back.
            FocusOtherBeforeDueling = gFocusOther;
            if (gFocusOther) mnu_ConfigFocusOther_Click();
            // Tuning the other radio ends the duel from now on: where the radios were tuned
            // before, while a window had no report of its own radio, is no move.
            NoteRadioFrequencies();
            OtherWindow(*this).NoteRadioFrequencies();
        }
        if (gDuelingCQs && gTwoWindow) {
            TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("Dueling CQs is On"));
            RepeatMode->setText(QStringLiteral("D"));
            // Only the working value changes. The saved Repeat Time is left alone, so the off path
            // can read it back, with 1800 when none was saved.
            gRepeatTime = 10;
        } else {
            TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("Dueling CQs is Off"));
            if (FocusOtherBeforeDueling && !gFocusOther) mnu_ConfigFocusOther_Click();
            // Written after the Focus on Other Radio command above, which sets the same label
            // itself, so the repeat state decides what is left showing.
            RepeatMode->setText(gCQRepeat ? QStringLiteral("R") : QString());
            gRepeatTime = CommonWithVemb::GetSetting(QStringLiteral("Repeat Time"), 1800).toInt();
        }
        CommonWithVemb::SaveSetting(QStringLiteral("Dueling CQs"), gDuelingCQs);
        gSuspendDigitalDueling = false;
    });
}

void EntryWindow::SetDuelingCQTime() {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_DuelingCQs", [&] {
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        // The box does not open while the active radio is transmitting.
        if (active && !active->isRX()) return;
        const QString answer = InputBox(QStringLiteral("Enter Dueling CQ delay time in seconds or milliseconds"),
                                        QStringLiteral("Dueling CQ Time"), DelayPreset(gDuelingCQTime), this);
        double value = VB::Val(answer);
        // Values below 32 are taken as seconds and the rest as milliseconds: 2.5 becomes 2500 and
        // 400 stays 400. The limit also keeps converted seconds within the 16-bit range checked
        // next, as 31.9 gives 31900.
        if (value < 32) value *= 1000;
        const double rounded = std::round(value);
        // Thrown before the assignment, so an entry such as 40000 leaves both the current delay
        // and the saved one unchanged.
        if (rounded > std::numeric_limits<qint16>::max() || rounded < std::numeric_limits<qint16>::min())
            throw std::overflow_error("Overflow");
        // A delay of zero is never stored; anything that rounds to 0 becomes 10 ms.
        gDuelingCQTime = rounded == 0 ? 10 : int(rounded);
        CommonWithVemb::SaveSetting(QStringLiteral("Dueling CQ Time"), gDuelingCQTime);
    });
}

void EntryWindow::mnu_ARFF_Click() {
    const bool on = Toggle(*this, kAdvanced);
    gARFF = on;
    if (on) {
        if (gDuelingCQs) mnu_DuelingCQs_Click(0);
        if (gFocusOther) mnu_ConfigFocusOther_Click();
    }
    EntryWindow& other = OtherWindow(*this);
    if (gTwoWindow && on) {
        // Only the marks of the other window are moved. The flags are shared by both windows, so
        // running its commands as well would toggle the modes a second time.
        Check(other, kAdvanced, true);
        if (other.mnu_DuelingCQs[0]) other.mnu_DuelingCQs[0]->setChecked(false);
        Check(other, kFocusOther, false);
    } else {
        Check(other, kAdvanced, false);
    }
    TovoLoggerCommon::StatusBarMessageBoth(on && gTwoWindow ? QStringLiteral("Adv.SO2R is On")
                                                            : QStringLiteral("Adv.SO2R is Off"));
    CommonWithVemb::SaveSetting(QStringLiteral("ARFF"), on);
}

void EntryWindow::mnu_ConfigARFF_AB_Click() {
    // Asking for the delay implies wanting the mode, so it is switched on first, and it stays on
    // even if the delay is then left unchanged.
    if (!gARFF) mnu_ARFF_Click();
    gSuspendRadioTimeout = true;
    const QString answer = InputBox(QStringLiteral("Enter ARFF Anti Bounce time in seconds or milliseconds"),
                                    QStringLiteral("ARFF_AB"), DelayPreset(gARFFDelay), this);
    const double value = VB::Val(answer);
    // Text that Val cannot read counts as 0, so it leaves the delay alone, as does an entry of 0
    // or 32.
    if (value == 0 || value == 32) return;
    // Same split as the dueling delay: 0.25 becomes 250 ms and 500 stays 500 ms.
    const double ms = value < 32 ? value * 1000 : value;
    const double rounded = std::round(ms);
    // An entry beyond 32 bits is dropped without a message. The check comes before the conversion
    // because casting a double that does not fit is undefined.
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min()) return;
    gARFFDelay = qint64(rounded);
}

void EntryWindow::mnu_ConfigFocusOther_Click() {
    bool on = Toggle(*this, kFocusOther);
    // With gSO1V set the mode cannot be turned on. The mark just set is taken back and the rest
    // runs as a switch-off, including the saved setting.
    if (gSO1V) {
        Check(*this, kFocusOther, false);
        on = false;
    }
    // Must be set before Dueling CQs is switched off below. That off path restores Focus on Other
    // Radio when it finds the flag clear, and would click this item again.
    gFocusOther = on;
    if (on) {
        if (gDuelingCQs) mnu_DuelingCQs_Click(0);
        if (gARFF) mnu_ARFF_Click();
    }
    EntryWindow& other = OtherWindow(*this);
    if (gTwoWindow && on) {
        Check(other, kFocusOther, true);
        if (other.mnu_DuelingCQs[0]) other.mnu_DuelingCQs[0]->setChecked(false);
        Check(other, kAdvanced, false);
    } else {
        Check(other, kFocusOther, false);
    }
    TovoLoggerCommon::StatusBarMessageBoth(on ? QStringLiteral("Focus Other is on") : QStringLiteral("Focus Other is off"));
    // Set after the nested commands, since switching Dueling CQs off writes this label too.
    RepeatMode->setText(on ? QStringLiteral("R") : QString());
    CommonWithVemb::SaveSetting(QStringLiteral("Focus Other"), on);
}

void EntryWindow::mnu_FocusOtherAlwaysSwap_Click() {
    const bool on = Toggle(*this, kAlwaysSwap);
    gFocusOtherAlwaysSwap = on;
    EntryWindow& other = OtherWindow(*this);
    // OtherWindow returns this window when there is no second one. Without the address test, a
    // click with gTwoWindow off would clear the mark just set.
    if (&other != this) Check(other, kAlwaysSwap, gTwoWindow && on);
    CommonWithVemb::SaveSetting(QStringLiteral("Focus Other Always Swap"), on);
}

void EntryWindow::mnu_ConfigDualRx_Click() {
    const bool on = Toggle(*this, kDualRx);
    // The flag changes before the retune below, which is how the radio picks the setting up.
    gDualRx = on;
    const QString text = on ? QStringLiteral("Dual Rx always on enabled") : QStringLiteral("Dual Rx always on disabled");
    TovoLoggerCommon::StatusBarMessage(text);
    // The radio takes the receive setting with a retune to its own frequency.
    if (const auto r = WindowRadio()) r->SetFrequency(r->Frequency(), true, false, false, true);
    // With gSO2V set, the second window's mark follows and the message goes to both windows.
    if (gSO2V) {
        EntryWindow& other = OtherWindow(*this);
        if (&other != this) Check(other, kDualRx, on);
        TovoLoggerCommon::StatusBarMessageBoth(text);
    }
    CommonWithVemb::SaveSetting(QStringLiteral("Dual Rx"), on);
}

void EntryWindow::mnu_ConfigToggleSO2RMode_Click() {
    // Each call moves one step round the cycle 0, 1, 2 and back to 0. A value outside it stays as
    // it is, yet the routing below is still applied.
    switch (gSO2RSoundMode) {
    case 0:
        gSO2RSoundMode = 1;
        TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("SO2R Mode = Auto"));
        break;
    case 1:
        gSO2RSoundMode = 2;
        TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("SO2R Mode = One-Rig Auto"));
        break;
    case 2:
        gSO2RSoundMode = 0;
        TovoLoggerCommon::StatusBarMessageBoth(QStringLiteral("SO2R Mode = Manual"));
        break;
    default:
        break;
    }
    // The routing is requested after the mode has changed. With no sound module loaded, only the
    // mode number moves on.
    if (SoundModule* sound = SoundModules::Current()) sound->SetSO2RAudioRouting(m_radioNr);
}

// Copies the shared flags into this window's menu. The commands work out the new state from the
// check mark, so a window whose marks lag behind the flags would switch the wrong way on its first
// click.
void EntryWindow::ShowSO2ROptions() {
    Check(*this, kAdvanced, false);
    if (mnu_DuelingCQs[0]) mnu_DuelingCQs[0]->setChecked(gDuelingCQs);
    Check(*this, kAdvanced, gARFF);
    Check(*this, kFocusOther, gFocusOther);
    Check(*this, kAlwaysSwap, gFocusOtherAlwaysSwap);
    // A Focus on Other Radio setting left on is not valid with gSO1V, so mark, flag and saved
    // value are all cleared.
    if (gSO1V && gFocusOther) {
        Check(*this, kFocusOther, false);
        gFocusOther = false;
        CommonWithVemb::SaveSetting(QStringLiteral("Focus Other"), false);
    }
}

namespace So2rModes {

void Install() {
    // The names used as keys here are also the ones Toggle and Check look up through MenuItem, so
    // both uses must stay the same. Each handler is given the window it acts on and captures
    // nothing, so one table can serve either window.
    auto& items = gEntryMenuTargets.Items;
    items.insert(QStringLiteral("mnu_DuelingCQs"), [](EntryWindow& w, int index) { w.mnu_DuelingCQs_Click(index); });
    items.insert(kAdvanced, [](EntryWindow& w, int) { w.mnu_ARFF_Click(); });
    items.insert(QStringLiteral("mnu_SO2RAdvancedDelay"), [](EntryWindow& w, int) { w.mnu_ConfigARFF_AB_Click(); });
    items.insert(kFocusOther, [](EntryWindow& w, int) { w.mnu_ConfigFocusOther_Click(); });
    items.insert(kAlwaysSwap, [](EntryWindow& w, int) { w.mnu_FocusOtherAlwaysSwap_Click(); });
    items.insert(kDualRx, [](EntryWindow& w, int) { w.mnu_ConfigDualRx_Click(); });
    items.insert(QStringLiteral("mnu_SO2RSoundcard"), [](EntryWindow& w, int) { w.mnu_ConfigToggleSO2RMode_Click(); });
    items.insert(QStringLiteral("mnu_ToolsBeacon"), [](EntryWindow& w, int) { w.mnu_ToolsBeacon_Click(); });

    auto& keys = gEntryKeyTargets.Actions;
    // The keys go through the menu click rather than calling the method directly, so key and menu
    // item share one route.
    keys.insert(QStringLiteral("Ctrl+Shift+I"), [](EntryWindow& w, int&, int) { EntryMenus::Click(w, kAdvanced); });
    keys.insert(QStringLiteral("Ctrl+Shift+N"),
                [](EntryWindow& w, int&, int) { EntryMenus::Click(w, QStringLiteral("mnu_SO2RAdvancedDelay")); });
    keys.insert(QStringLiteral("Ctrl+Shift+K"), [](EntryWindow& w, int&, int) { EntryMenus::Click(w, kFocusOther); });
    gEntryKeyTargets.SwapFocus = [](EntryWindow& w) { w.SwapFocus(); };
    gEntryKeyTargets.SetDotColors = [](EntryWindow& w, bool greenDot) { w.SetDotColors(greenDot); };
}

}  // namespace So2rModes
