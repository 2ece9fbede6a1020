// The CW speed of each radio as the operator sets it (Page keys, the speed box and its arrows,
// a Winkey's knob), the Tune carrier, and the CW auto-send threshold. A new speed reaches the
// radio object, the shared control record the keying program reads at its next element, and a
// Winkey.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

namespace {

using RadioPtr = std::shared_ptr<RadioInterface>;

constexpr int kMinKeyedSpeed = 8;
constexpr int kMaxKeyedSpeed = 98;
// A typed speed below this is taken for the first digit of a longer one.
constexpr int kMinTypedSpeed = 11;
// The radio needs this long to settle after a mode change before the carrier, and before the
// mode goes back after it.
constexpr int kTuneModeSettleMs = 700;

EntryWindow* AsEntryWindow(EntryWindowServices* s) { return dynamic_cast<EntryWindow*>(s); }

// The keying program reads the speed from the record while it keys; the call and number go
// with it, so they are refreshed from the same state the senders use.
void RefreshKeyingRecord(EntryWindow& w) {
    Station* stn = gStation;
    const RadioPtr active = stn ? stn->ActiveRadio() : nullptr;
    if (!active || active != stn->FocusRadio()) return;
    const int own = w.RadioNr() == 2 ? 2 : 1;
    QString call;
    int number = 0;
    if (w.CallSign->text().isEmpty()) {
        const auto last = gLastLoggedContact[active->RadioNr() == 2 ? 2 : 1];
        const auto mine = gLastLoggedContact[own];
        if (last) call = last->CallSign();
        if (mine) number = mine->SentNR();
    } else {
        if (const auto contact = stn->ActiveContact()) call = contact->CallSign();
        number = gReservedQSONr[own];
    }
    CW::SetCWControlString(stn->MyCall(), call, active->CWSpeed(), number);
}

void SetWinkeySpeed(int speed) {
    if (CWInt* cw = KeyingObject()) {
        try {
            cw->WinKeyObj()->SetWPM(speed);
        } catch (...) {
            // A keyer that does not answer keeps its speed; the radio and the box still change.
        }
    }
}

void ShowSpeedIn(EntryWindow* window, int speed) {
    if (window && window->CWSpeed) window->CWSpeed->setText(QString::number(speed));
}

void ShowActiveSpeed() {
    const RadioPtr active = gStation ? gStation->ActiveRadio() : nullptr;
    if (active) TovoLoggerCommon::StatusBarMessage(QStringLiteral("CW Speed = ") + QString::number(active->CWSpeed()));
}

// Runs a later Tune step unless the operator clicked Tune again meanwhile.
void AfterTuneWait(EntryWindow& w, int ms, std::function<void(EntryWindow&)> step) {
    const int click = w.TuneClicks;
    QTimer::singleShot(std::max(ms, 0), &w, [&w, click, step = std::move(step)] {
        if (click != w.TuneClicks) return;
        CommonWithVemb::Guard(kEntryWindowName, "mnuToolTune_Click", [&] { step(w); });
    });
}

// The keying object keys for this window's CW port, as the active radio's keyer. A keying
// program that fails to answer is reported, and the radio's side of Tune still goes on: the
// mode must come back and the carrier state must not stay set, or polling and sending would
// wait for it for ever.
void SetUpTuneKeying(EntryWindow& w, const RadioPtr& active) {
    CWInt* cw = KeyingObject();
    if (!cw || !active) return;
    CommonWithVemb::Guard(kEntryWindowName, "mnuToolTune_Click", [&] {
        TovoPortManager* ports = ThePortManager();
        cw->SetIsWinkey(active->IsWinKey());
        cw->SetCWPort(active->CWPortSelection());
        if (TovoPort* port = ports ? ports->CWPortFor(w.RadioNr()) : nullptr) cw->SetComPort(port->PortNumber() + 1);
        cw->SetCWPortAddress(ports ? ports->CWAdjPortAddress(w.RadioNr()) : 0);
    });
}

// The carrier on or off, when the active radio has a CW port.
void KeyCarrier(const RadioPtr& active, bool on) {
    CWInt* cw = KeyingObject();
    if (!cw || !active || active->CWPortSelection() == 0) return;
    CommonWithVemb::Guard(kEntryWindowName, "mnuToolTune_Click", [&] { on ? cw->Tune() : cw->TuneStop(); });
}

// Transmit on or off; a keying program that does not answer the station's question about
// its keyer is reported without ending the Tune sequence half way.
void SetTuneXmit(bool on) {
    if (gStation) CommonWithVemb::Guard(kEntryWindowName, "mnuToolTune_Click", [&] { gStation->SetXmit(on, QString()); });
}

RadioPtr ActiveRadioNow() { return gStation ? gStation->ActiveRadio() : nullptr; }

void SetRadioMode(const RadioPtr& radio, const QString& mode) {
    if (!radio || mode.isEmpty()) return;
    radio->SetMode(mode, true, true);
    radio->SetMode(mode);
}

void EndTuneClick(EntryWindow& w) {
    w.SetDotColors(false);
    w.LastTuneSwitch = QDateTime::currentDateTimeUtc();
}

void TuneOn(EntryWindow& w) {
    const RadioPtr active = ActiveRadioNow();
    CW::gTuneOn = true;
    // A Tune off whose mode change is still to come left the mode of before the first Tune.
    if (!w.IsTuneModePending) w.TuneSavedMode = active ? active->Mode() : QString();
    w.IsTuneModePending = false;
    int settle = 0;
    if (active && !active->IsCWMode()) {
        SetRadioMode(active, QStringLiteral("CW"));
        settle = kTuneModeSettleMs;
    }
    AfterTuneWait(w, settle, [](EntryWindow& w) {
        const RadioPtr active = ActiveRadioNow();
        SetUpTuneKeying(w, active);
        SetTuneXmit(true);
        AfterTuneWait(w, active ? active->PTTDelay() : 0, [](EntryWindow& w) {
            KeyCarrier(ActiveRadioNow(), true);
            EndTuneClick(w);
        });
    });
}

void TuneOff(EntryWindow& w) {
    const RadioPtr active = ActiveRadioNow();
    SetUpTuneKeying(w, active);
    KeyCarrier(active, false);
    SetTuneXmit(false);
    if (w.TuneSavedMode.startsWith(QLatin1String("CW")) || w.TuneSavedMode.isEmpty()) {
        CW::gTuneOn = false;
        EndTuneClick(w);
        return;
    }
    // The carrier counts as sending until the mode is back, so polling leaves the radio alone.
    w.IsTuneModePending = true;
    AfterTuneWait(w, kTuneModeSettleMs, [](EntryWindow& w) {
        w.IsTuneModePending = false;
        SetRadioMode(ActiveRadioNow(), w.TuneSavedMode);
        CW::gTuneOn = false;
        EndTuneClick(w);
    });
}

}  // namespace

// ================================================================ speed

void EntryWindow::SetActiveCWSpeed(int speed, bool resetFocus) {
    Station* s = gStation;
    const RadioPtr active = s ? s->ActiveRadio() : nullptr;
    if (!active) return;
    active->SetCWSpeed(speed);
    RefreshKeyingRecord(*this);
    if (active->IsWinKey()) SetWinkeySpeed(speed);
    ShowSpeedIn(AsEntryWindow(s->EntryWindowFor(active->RadioNr())), speed);
    if (resetFocus && isEnabled() && LastControl) LastControl->setFocus();
    ShowActiveSpeed();
}

void EntryWindow::SetMyCWSpeed(int speed, bool resetFocus) {
    Station* s = gStation;
    const RadioPtr mine = WindowRadio();
    if (!s || !mine) return;
    mine->SetCWSpeed(speed);
    RefreshKeyingRecord(*this);
    const RadioPtr active = s->ActiveRadio();
    if (active && active == s->FocusRadio() && active->IsWinKey()) SetWinkeySpeed(speed);
    ShowSpeedIn(this, speed);
    if (resetFocus && isEnabled() && LastControl) LastControl->setFocus();
    ShowActiveSpeed();
}

void EntryWindow::SetInActiveCWSpeed(int speed, bool resetFocus) {
    (void)resetFocus;
    Station* s = gStation;
    if (gSO1V || !s) return;
    const RadioPtr inactive = s->InActiveRadio();
    if (!inactive) return;
    inactive->SetCWSpeed(speed);
    ShowSpeedIn(AsEntryWindow(s->EntryWindowFor(inactive->RadioNr())), speed);
}

void EntryWindow::IncreaseCWSpeed(int step, bool active) {
    const RadioPtr radio = gStation ? (active ? gStation->ActiveRadio() : gStation->InActiveRadio()) : nullptr;
    if (!radio) return;
    const int speed = std::min(radio->CWSpeed() + step, kMaxKeyedSpeed);
    if (active)
        SetActiveCWSpeed(speed, true);
    else
        SetInActiveCWSpeed(speed, true);
}

void EntryWindow::DecreaseCWSpeed(int step, bool active) {
    const RadioPtr radio = gStation ? (active ? gStation->ActiveRadio() : gStation->InActiveRadio()) : nullptr;
    if (!radio) return;
    const int speed = std::max(radio->CWSpeed() - step, kMinKeyedSpeed);
    if (active)
        SetActiveCWSpeed(speed, true);
    else
        SetInActiveCWSpeed(speed, true);
}

void EntryWindow::CWSpeed_Change() {
    if (IsInSpeedChange) return;
    IsInSpeedChange = true;
    CommonWithVemb::Guard(kEntryWindowName, "CWSpeed_Change", [&] {
        // Rounded half to even, as the box's number always was.
        const double value = std::nearbyint(VB::Val(CWSpeed->text()));
        if (value < kMinTypedSpeed || value > kMaxKeyedSpeed) return;
        const RadioPtr mine = WindowRadio();
        if (!mine) return;
        if (mine->CWSpeed() != int(value)) SetActiveCWSpeed(int(value), false);
        ShowSpeedIn(this, mine->CWSpeed());
    });
    IsInSpeedChange = false;
}

void EntryWindow::CWUpDown1_DownClick() {
    const RadioPtr mine = WindowRadio();
    if (mine) SetMyCWSpeed(std::max(mine->CWSpeed() - gCWPgUpDnKeybdIncr, kMinKeyedSpeed), false);
}

void EntryWindow::CWUpDown1_UpClick() {
    const RadioPtr mine = WindowRadio();
    if (mine) SetMyCWSpeed(std::min(mine->CWSpeed() + gCWPgUpDnKeybdIncr, kMaxKeyedSpeed), false);
}

void EntryWindow::CWPrt_WinkeyManualSpeed(int speed) {
    Station* s = gStation;
    if (!s || s->FocusWindowNr() != m_radioNr) return;
    if (std::abs(speed - LastPotSpeed) <= 1) return;
    LastPotSpeed = speed;
    SetActiveCWSpeed(std::max(speed, kMinKeyedSpeed), false);
}

void EntryWindow::ConnectCWSpeedControls() {
    connect(CWSpeed, &QLineEdit::textChanged, this, [this] { CWSpeed_Change(); });
    // The arrows are all the control shows: it rests in the middle of its range, and a step
    // either way is one click.
    CWUpDown1->setRange(0, 2);
    CWUpDown1->setValue(1);
    CWUpDown1->setWrapping(false);
    connect(CWUpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        if (value == 1) return;
        {
            const QSignalBlocker blocker(CWUpDown1);
            CWUpDown1->setValue(1);
        }
        CommonWithVemb::Guard(kEntryWindowName, value > 1 ? "CWUpDown1_UpClick" : "CWUpDown1_DownClick", [&] {
            if (value > 1)
                CWUpDown1_UpClick();
            else
                CWUpDown1_DownClick();
        });
    });
}

// ================================================================ auto-send and Tune

void EntryWindow::mnu_ConfigAutoSendThreshold_Click() {
    gSuspendRadioTimeout = true;
    const int current = CommonWithVemb::GetSetting(QStringLiteral("AutoSend Threshold"), 0).toInt();
    const QString answer = InputBox(
        QStringLiteral("Number of characters entered after the last prefix number character before sending starts, "
                       "or zero to disable"),
        QStringLiteral("AutoSend Threshold"), QString::number(current), this);
    // The box gives nothing back for Cancel.
    if (answer.isEmpty()) return;
    const double value = std::nearbyint(VB::Val(answer));
    if (value < -32768 || value > 32767) return;
    gAutoSendThreshold = int(value);
    CommonWithVemb::SaveSetting(QStringLiteral("AutoSend Threshold"), gAutoSendThreshold);
}

void EntryWindow::mnuToolTune_Click() {
    ++TuneClicks;
    mnuToolTune->setChecked(!mnuToolTune->isChecked());
    TovoPortManager* ports = ThePortManager();
    if (!ports || !ports->CWPortFor(m_radioNr)) {
        mnuToolTune->setChecked(false);
        MsgBox(QStringLiteral("No CW port defined"), vbExclamation, QStringLiteral("No CW Port"), this);
        return;
    }
    if (mnuToolTune->isChecked())
        TuneOn(*this);
    else
        TuneOff(*this);
}
