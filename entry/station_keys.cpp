// The keys that choose the transmitting radio and the typing window, switch dual receive and
// stereo, switch between Run and S&P, toggle operating options, and reach windows and tools.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <memory>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/call_sign.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/call_field_commands.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/key_commands.h"
#include "entry/so2r_modes.h"
#include "logdb/call_history.h"
#include "logdb/contact_persistence.h"
#include "windows/log_window.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "network/globals.h"
#include "network/multi_station.h"
#include "network/packet_window.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"

namespace {

using RadioPtr = std::shared_ptr<RadioInterface>;

// Binds key chords to actions in the shared table gEntryKeyTargets, where each action receives the
// entry window it is to work on. InstallStationKeys fills the table through Register and Menu; the
// handlers then run one at a time as keys arrive. State is shared through globals such as
// gStation, gSO2R, gSO2V, gStereo and gDualRx, and a handler that lacks its station or radio
// returns without a message. The two dual receive commands are methods of EntryWindow and both end
// in ShareDualRxOption, which expects gDualRx to hold its new value already.
const QString kDualRxItem = QStringLiteral("mnu_ConfigDualRx");

// Gives null for a null pointer and for a service object that is not an EntryWindow, so callers
// test the result or hand it to GiveKeyboard, which accepts null.
EntryWindow* StationKeysAsEntryWindow(EntryWindowServices* s) { return dynamic_cast<EntryWindow*>(s); }

// CW being sent, a voice message playing or a digital transmission pressed.
bool IsBusy() { return CW::IsSending() || gWavePlaying || gDigitalXmitOn; }

// The focus returns to the control last used in that window, or to the call field when none is
// recorded. A null window is ignored.
void GiveKeyboard(EntryWindow* w) {
    if (!w) return;
    // show() alone keeps a minimized window minimized, so it is restored first.
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->activateWindow();
    (w->LastControl ? w->LastControl : w->CallSign)->setFocus();
}

// Ctrl+Left (radio 1) and Ctrl+Right (radio 2): that radio transmits and its window types.
void ChooseRadio(EntryWindow& w, int nr) {
    // A digital transmission does not block this key, unlike PauseKey, which tests IsBusy().
    if (CW::IsSending() || gWavePlaying) return;
    Station* stn = gStation;
    if (!stn) return;
    if (nr == 2) TovoLoggerCommon::SecondEntryWindow();
    const RadioPtr target = nr == 1 ? stn->leftradio() : stn->rightradio();
    const RadioPtr own = w.WindowRadio();
    // A swap is needed when the chosen radio is not the active one; with gSO2V also when the
    // active radio is not this window's own. Example: with radio 1 active, Ctrl+Right gives target
    // 2, so the radios swap; with radio 2 already active in its own window, nothing is swapped.
    RadioPtr active = stn->ActiveRadio();
    if (target && active && (active != target || (gSO2V && active != own))) {
        // A CI-V rig worked as two swaps its VFOs once more to land on this window's one.
        if (gSO2V && active->IsIcom() && active != own) stn->SwapRadios();
        stn->SwapRadios();
        // Spots are looked up at the target's own frequency, and just for an empty call field, so
        // a call being typed is left out of it.
        if (w.CallSign->text().isEmpty()) stn->CheckForSpotAtFrequency(target->Frequency(), nr);
    }
    // Radio 1 transmits through digital window 1 only; radio 2 through window 2, else window 1.
    if (TovoLoggerCommon::IsDigitalWindowLoaded(nr == 1 ? 1 : 0) && gDigitalLogger)
        gDigitalLogger->SetTransmittingDI(nr == 1 ? 1 : (TovoLoggerCommon::IsDigitalWindowLoaded(2) ? 2 : 1));
    // This stands outside the swap test: choosing the radio that already transmits still makes its
    // number the focus window.
    stn->SetFocusWindowNr(nr);
    CommonWithVemb::RefocusEntryWindow();
}

// Alternates between the radios instead of naming one, then moves the keyboard to the window of
// whichever radio is active afterwards. It does nothing while CW, voice or a digital transmission
// is running.
void PauseKey(EntryWindow& w) {
    Station* stn = gStation;
    if (IsBusy() || !stn) return;
    TovoLoggerCommon::SecondEntryWindow();
    const RadioPtr active = stn->ActiveRadio();
    if (active && active->IsIcom() && gSO2V && active != w.WindowRadio()) stn->SwapRadios();
    stn->SwapRadios();
    // The pointer fetched earlier still refers to the radio from before the swap, so the active
    // one is asked for again.
    const RadioPtr now = stn->ActiveRadio();
    if (now) GiveKeyboard(StationKeysAsEntryWindow(stn->EntryWindowFor(now->RadioNr())));
}

// Moves the keyboard without calling SwapRadios, which sets it apart from PauseKey. A window whose
// number is not 2 counts as the first one.
void OtherWindowKeyboard(EntryWindow& w) {
    Station* stn = gStation;
    if (!stn || gSO1V) return;
    if (w.RadioNr() != 2) {
        stn->SetFocusWindowNr(1);
        GiveKeyboard(TovoLoggerCommon::SecondEntryWindow());
    } else {
        stn->SetFocusWindowNr(2);
        GiveKeyboard(StationKeysAsEntryWindow(gEntryWindow1));
    }
}

void BackslashKey(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    // Without a radio or a control port the model is 0, so the test below lets the key through.
    const int model = radio && radio->CommPort() ? radio->CommPort()->RadioType() : 0;
    // The refusal needs all three: gSO2V, one of these two models, and something being sent. In
    // other setups the focus can be swapped in the middle of a message.
    if (gSO2V && (model == 181 || model == 182) && IsBusy()) return;
    w.SwapFocus();
    if (gDuelingCQs && TovoLoggerCommon::IsDigitalWindowLoaded()) {
        // The flag is set before the menu handler is called, so the handler already runs with it
        // set.
        gSuspendDigitalDueling = true;
        w.mnu_DuelingCQs_Click(0);
    }
}

void DigitalTransmitToggle(EntryWindow& w) { w.ToggleDigitalTransmit(); }

// The digital window must be loaded, but the keyer is told that the call is finished even when
// gDigitalLogger is null.
void GrabCall(EntryWindow&) {
    if (!TovoLoggerCommon::IsDigitalWindowLoaded()) return;
    if (gDigitalLogger) gDigitalLogger->RouteGrabCall(false, false);
    if (CWInt* cw = KeyingObject()) cw->CallFinished();
}

// Backquote: SO2R stereo on the controller (and pin 5 of the radio's control port); with one
// rig, its dual receive.
void StereoKey(EntryWindow& w) {
    if (!gSO2R) {
        if (const RadioPtr radio = w.WindowRadio()) radio->ToggleDualReceive();
        return;
    }
    Station* stn = gStation;
    TovoPortManager* ports = ThePortManager();
    // Both pointers are tested before gStereo is flipped, so a refused key leaves the flag in step
    // with the controller.
    if (!stn || !ports) return;
    gStereo = !gStereo;
    ports->SetStereo(stn->FocusWindowNr(), gStereo);
    // With a DVK on this window's radio the controller has been switched but the pin stays as it
    // is. The pin belongs to the active radio, which may be the other window's.
    if (ports->IsDVKFor(w.RadioNr())) return;
    const RadioPtr active = stn->ActiveRadio();
    if (active && active->RadioControlPort()) active->RadioControlPort()->PinSet(5, gStereo);
}

void RunKey(EntryWindow& w) {
    // setChecked() does not emit clicked(), so the click handler is called by hand, after the box
    // has its new state.
    w.RunBox->setChecked(!w.RunBox->isChecked());
    w.RunBox_Click();
    w.ClearCQFrequency();
}

void RunSPAutoToggleKey(EntryWindow& w) {
    // The flag has a negative sense: going from false to true turns the automatic change off and
    // shows the "disabled" text.
    gIsRunSPAutoToggleOff = !gIsRunSPAutoToggleOff;
    TovoLoggerCommon::StatusBarMessage(gIsRunSPAutoToggleOff ? QStringLiteral("Run/S&P auto-toggle disabled")
                                                             : QStringLiteral("S&P and Run Mode enabled"),
                                       false, false, w.RadioNr());
}

void CutNumbersKey(EntryWindow& w) {
    gCutNumbers = !gCutNumbers;
    TovoLoggerCommon::StatusBarMessage(gCutNumbers ? QStringLiteral("Cut Numbers is ON")
                                                   : QStringLiteral("Cut Numbers is OFF"),
                                       false, false, w.RadioNr());
    // Must follow the flip of gCutNumbers, which SetCutNumberStyle reads to choose between a style
    // and off.
    w.SetCutNumberStyle();
}

void RoverKey(EntryWindow& w) {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (log && log->IsRoverMode()) {
        TovoLoggerCommon::ChangeRoverQTH();
        return;
    }
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Ignored, contest category is not Rover."), false, false,
                                       w.RadioNr());
}

void PacketWindowKey() {
    PacketWindow* packet = PacketWindow::LoadedInstance();
    // A hidden or disabled packet window is left alone; the key does not bring it up.
    if (!packet || !packet->isVisible() || !packet->isEnabled()) return;
    packet->showNormal();
    packet->activateWindow();
    packet->setFocus();
}

void CallHistoryNameKey(EntryWindow& w) {
    if (!gCallHistoryLookup) return;
    CallHistory history;
    // The call field is read as a number: Val takes the leading digits, so "123" is looked up as
    // "123" and text without a leading number as "0". The name found replaces what was typed.
    history.Lookup(QString::number(VB::Val(w.CallSign->text())));
    w.CallSign->setText(history.name());
}

void CPULoadLimitKey(EntryWindow& w, int& KeyCode) {
    // Cleared before the test of the radio number, so the key is consumed in window 2 as well,
    // although nothing else happens there.
    KeyCode = 0;
    if (w.RadioNr() == 2) return;
    const QString answer = InputBox(QStringLiteral("Input Packet Processing CPU Load Limit (enter 1.005 to 1.25)"),
                                    QStringLiteral("CPU Load Limit Adjust"), QStringLiteral("1.01"), &w);
    const double value = VB::Val(answer) * 10000;
    // The limit is kept in ten-thousandths: 1.01 becomes 10100. In binary, 1.005 times 10000 can
    // fall just under 10050, so the test is "above 10049" and lround gives 10050. A cancelled box
    // reads as 0 and is refused.
    if (value > 10049 && value <= 12500) {
        w.CPULoadLimit = int(std::lround(value));
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("CPU Load Limit set to ") + answer, false, false, w.RadioNr());
    }
    // Shown in both cases; after a refused answer it reports the limit still in force.
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("CPU Load Limit set to ") + QString::number(w.CPULoadLimit / 10000.0),
                                       false, false, w.RadioNr());
}

// The other window's tick follows "Dual Rx", which is saved.
void ShareDualRxOption(EntryWindow& w) {
    EntryWindow* other = gStation ? StationKeysAsEntryWindow(gStation->OtherEntryWindow(w.RadioNr())) : nullptr;
    // QAction::setChecked() does not emit triggered(), so setting the tick does not run the other
    // window's command as a click would.
    if (other && other != &w)
        if (QAction* item = other->MenuItem(kDualRxItem)) item->setChecked(gDualRx);
    // Saved even when there is no other window to update.
    CommonWithVemb::SaveSetting(QStringLiteral("Dual Rx"), gDualRx);
}

void Register(const char* chord, EntryKeyTargets::Action action) {
    gEntryKeyTargets.Actions.insert(QString::fromLatin1(chord), std::move(action));
}

// The item name is captured by value, because the action outlives this call.
void Menu(const char* chord, const char* item) {
    const QString name = QString::fromLatin1(item);
    Register(chord, [name](EntryWindow& w, int&, int) { EntryMenus::Click(w, name); });
}

}  // namespace

// 0 means no cut numbers, so the zero-based setting is shifted by one: gCutNumberStyle 0 is sent
// as 1, and 2 as 3.
void EntryWindow::SetCutNumberStyle() {
    if (CWInt* cw = KeyingObject()) cw->SetCutNumberStyle(gCutNumbers ? gCutNumberStyle + 1 : 0);
}

// Without a sub receiver for SO2V the menu command does the work. With one, this flips the saved
// option and brings the radio into line. Switching the option off does not retune the radio.
void EntryWindow::ToggleDualRxOption() {
    if (gSO1V) return;
    if (!gIsSO2VSubRx) {
        EntryMenus::Click(*this, kDualRxItem);
        return;
    }
    const RadioPtr radio = WindowRadio();
    if (!radio) return;
    // In diversity the radio's dual receive is switched by itself; gDualRx, the ticks and the
    // saved setting keep their values.
    if (radio->IsDiversity()) {
        radio->ToggleDualReceive();
        return;
    }
    QAction* item = MenuItem(kDualRxItem);
    gDualRx = !gDualRx;
    if (item) item->setChecked(gDualRx);
    TovoLoggerCommon::StatusBarMessageBoth(gDualRx ? QStringLiteral("Dual Rx Always On enabled")
                                                   : QStringLiteral("Dual Rx Always On disabled"));
    // The radio takes the receive setting with a retune to its own frequency.
    if (gDualRx && !radio->IsDualReceive()) radio->SetFrequency(radio->Frequency(), true, false, false, true);
    ShareDualRxOption(*this);
}

// Follows the radio's present state rather than the option, and works in window 1 only. If the
// option is on while the radio's dual receive is off, gDualRx stays true and the radio is switched
// on.
void EntryWindow::ToggleSO2VDualRx() {
    const RadioPtr radio = WindowRadio();
    if (!gIsSO2VSubRx || m_radioNr != 1 || !radio) return;
    if (radio->IsDiversity()) {
        radio->ToggleDualReceive();
        return;
    }
    // Read before ToggleDualReceive below; read afterwards it would give the opposite value.
    gDualRx = !radio->IsDualReceive();
    if (QAction* item = MenuItem(kDualRxItem)) item->setChecked(gDualRx);
    TovoLoggerCommon::StatusBarMessageBoth(gDualRx ? QStringLiteral("Dual Rx Always On enabled")
                                                   : QStringLiteral("Dual Rx Always On disabled"));
    radio->ToggleDualReceive();
    ShareDualRxOption(*this);
}

void EntryWindow::CycleGridSquare() {
    if (!gCallHistoryLookup || !GridSquareText || GridSquareText->isHidden()) return;
    CallHistory history;
    history.Lookup(TovoLoggerCommon::NormalizedCall(CallSign->text()));
    QStringList grids;
    for (const QString& grid : {LastTypedGrid, history.Locator1(), history.Locator2()})
        if (!grid.isEmpty()) grids << grid;
    // The index moves on before it is used. With two grids it goes from 0 to 1, then 2 is past the
    // end and it returns to 0. With no grids it is 0 and the field is emptied.
    if (++GridCycleIndex >= grids.size()) GridCycleIndex = 0;
    // The grid typed by the operator stays first in the list.
    const QString typed = LastTypedGrid;
    GridSquareText->setText(grids.isEmpty() ? QString() : grids.at(GridCycleIndex));
    // Puts back the typed grid in case the field's change handling took the text just set for
    // typing.
    LastTypedGrid = typed;
}

namespace TovoLoggerCommon {
int Run1Run2Val() { return gIsRun2 ? 2 : 1; }
}  // namespace TovoLoggerCommon

namespace EntryKeyCommands {

void InstallStationKeys() {
    // The hook receives the function, not a value, so gIsRun2 is read afresh at each call.
    ContestPlugInHooks::gRun1Run2Val = TovoLoggerCommon::Run1Run2Val;

    Register("Ctrl+Left", [](EntryWindow& w, int&, int) { ChooseRadio(w, 1); });
    Register("Ctrl+Right", [](EntryWindow& w, int&, int) { ChooseRadio(w, 2); });
    Register("Pause", [](EntryWindow& w, int&, int) { PauseKey(w); });
    Register("Ctrl+Alt+226", [](EntryWindow& w, int&, int) { OtherWindowKeyboard(w); });
    Register("\\", [](EntryWindow& w, int&, int) { BackslashKey(w); });
    Register("Alt+T", [](EntryWindow& w, int&, int) { DigitalTransmitToggle(w); });
    Register("Alt+G", [](EntryWindow& w, int&, int) { GrabCall(w); });

    Register("Ctrl+Alt+D", [](EntryWindow& w, int&, int) { w.ToggleDualRxOption(); });
    // In SO2R the radio is switched directly and gDualRx is not changed; otherwise the SO2V
    // command also updates and saves the option.
    Register("Alt+F12", [](EntryWindow& w, int&, int) {
        const RadioPtr radio = w.WindowRadio();
        if (!gSO2R)
            w.ToggleSO2VDualRx();
        else if (radio)
            radio->ToggleDualReceive();
    });
    Register("`", [](EntryWindow& w, int&, int) { StereoKey(w); });

    Register("Alt+U", [](EntryWindow& w, int&, int) { RunKey(w); });
    Register("Alt+F11", [](EntryWindow& w, int&, int) { RunSPAutoToggleKey(w); });
    Menu("Alt+R", "mnu_ConfigCQRepeat");
    Register("Ctrl+G", [](EntryWindow& w, int&, int) { CutNumbersKey(w); });
    Menu("Ctrl+Shift+L", "mnu_SO2RToggleCtrlFx");
    Menu("Ctrl+Shift+M", "mnu_ConfigAutoSendThreshold");
    Register("Ctrl+H", [](EntryWindow& w, int&, int) { RoverKey(w); });

    Register("Ctrl+Tab", [](EntryWindow&, int&, int) { PacketWindowKey(); });
    Register("Ctrl+P", [](EntryWindow& w, int&, int) { w.SpotItCommand(true, QString()); });
    Register("Ctrl+D", [](EntryWindow&, int&, int) { LogWindow::Instance()->mnu_EditDelete_Click(); });
    Register("Ctrl+Shift+D", [](EntryWindow&, int&, int) { DBInterface::UnDeleteContact(); });
    Register("Alt+X", [](EntryWindow& w, int&, int) { CallHistoryNameKey(w); });
    Register("Alt+-", [](EntryWindow& w, int&, int) { w.CycleGridSquare(); });
    Register("Alt+\\", [](EntryWindow& w, int& KeyCode, int) { CPULoadLimitKey(w, KeyCode); });
}

}  // namespace EntryKeyCommands
