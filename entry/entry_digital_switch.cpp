// The entry window's side of the digital engines: a radio entering or leaving a digital mode
// starts, keeps or ends the engine of its digital window, and a change between Run and S&P
// switches the engines' AFC and NET.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "contest/contest.h"
#include "contest/contest_digital_modes.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/window/digital_window.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "station/station.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

TovoPortManager* EntrySwitchPorts() { return dynamic_cast<TovoPortManager*>(gPortManager); }

int EntrySwitchDigitalPortCount() {
    TovoPortManager* ports = EntrySwitchPorts();
    return ports ? ports->DigitalCount() : 0;
}

TovoPort*& EntrySwitchDigitalPort(int r) { return r == 2 ? gDigitalPort2 : gDigitalPort1; }

// gDigitalPort1/2 := the port manager's digital port of the window, when it has one.
void EntrySwitchTakeDigitalPort(int r) {
    TovoPortManager* ports = EntrySwitchPorts();
    if (!ports || ports->DigitalCount() < 1) return;
    if (TovoPort* port = ports->DigitalPortForDigitalInterface(r)) EntrySwitchDigitalPort(r) = port;
}

int& EntrySwitchModeNr(int r) { return r == 2 ? gDigitalMode2 : gDigitalMode1; }

// MMVARI's mode-list entry for the radio mode the RTTY mode uses on radio r.
int EntrySwitchRttyEntry(int r) {
    const QString mode = gMode ? gMode->RTTYRadioMode(r) : QString();
    static const QStringList upper = {QStringLiteral("USB"), QStringLiteral("RTTY-R"), QStringLiteral("PSK"),
                                      QStringLiteral("AFSK-R"), QStringLiteral("CW-R")};
    static const QStringList lower = {QStringLiteral("LSB"), QStringLiteral("RTTY"), QStringLiteral("PSK-R"),
                                      QStringLiteral("AFSK"), QStringLiteral("CW")};
    if (upper.contains(mode)) return 6;
    if (lower.contains(mode)) return 5;
    return 0;
}

void EntrySwitchSelectMode(DigitalWindow* w, int entry) {
    if (!w || !w->PSKEngine) return;
    QComboBox& list = w->PSKEngine->ModeSelect(0);
    if (entry < 0 || entry >= list.count()) return;
    list.setCurrentIndex(entry);
    w->PSKEngine->ModeSelect_Click(0);
    // The engine takes its new mode as it takes one it reports itself: the window's mode
    // number, its buttons and the radio's mode follow, so that RTTY typed while the engine
    // runs PSK does not leave the window working as PSK.
    w->PSKEngine->MMVARI_ModeChanged(0, entry, list.currentText());
}

bool EntrySwitchMmvariLoaded(DigitalWindow* w) { return w && w->PSKEngine && w->PSKLoaded; }

// The speed of a BPSK mode in hundredths of a baud; 0 for any other mode.
int EntrySwitchPskBaud(const QString& logged) {
    if (logged == QLatin1String("PSK31")) return 3125;
    if (logged == QLatin1String("PSK63")) return 6250;
    if (logged == QLatin1String("PSK125")) return 12500;
    if (logged == QLatin1String("PSK250")) return 25000;
    return 0;
}

}  // namespace

void EntryWindow::ReInitializeDigitalPortorLoad(const QString& mode) {
    const int r = RadioNr() == 2 ? 2 : 1;
    // "RTTY", "PSK" (the contest's PSK mode, PSK31 where it has none) or a PSK modem by name
    // ("PSK63", "BPSK63"): the logged mode and fldigi's modem for it.
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const QString logged = ContestDigitalModes::ModeOfCommand(mode, contest ? contest->name() : QString());
    if (logged.isEmpty()) return;
    const bool psk = logged != QLatin1String("RTTY");
    const QString modem = ContestDigitalModes::FldigiModem(logged);
    const int modeNr = psk ? std::max(1, FldigiEngine::DigitalModeOf(modem)) : 1;
    const QString preferred = DigitalWindow::PreferredInterface(r, psk ? QStringLiteral("PSK") : QStringLiteral("RTTY"));
    if (preferred.isEmpty()) return;
    const int k = psk ? 4 : EntrySwitchRttyEntry(r);
    const QString lastUsedKey = r == 2 ? QStringLiteral("DI2LastUsedInterface") : QStringLiteral("DI1LastUsedInterface");
    const QString modeKey = r == 2 ? QStringLiteral("DigitalMode2") : QStringLiteral("DigitalMode");
    const QString pskModeKey = r == 2 ? QStringLiteral("PSKMODE21") : QStringLiteral("PSKMODE1");
    const QString lastModeKey = r == 2 ? QStringLiteral("Fldigi2LastUsedMode") : QStringLiteral("Fldigi1LastUsedMode");
    auto pair = [&](const QString& engine, int m) {
        SaveSetting(lastUsedKey, engine);
        SaveSetting(modeKey, m);
        EntrySwitchModeNr(r) = m;
    };
    // The settings of a window that is about to open; false when the preferred engine is none
    // the windows know.
    auto prepare = [&]() -> bool {
        if (psk && preferred == QLatin1String("MMVARI")) {
            pair(QStringLiteral("MMVARI"), modeNr);
            SaveSetting(pskModeKey, 4);
        } else if (psk && preferred == QLatin1String("FLDIGI")) {
            pair(QStringLiteral("Fldigi"), modeNr);
            SaveSetting(lastModeKey, modem);
        } else if (!psk && preferred == QLatin1String("MMTTY")) {
            pair(QStringLiteral("MMTTY"), 1);
        } else if (!psk && preferred == QLatin1String("MMVARI")) {
            pair(QStringLiteral("MMVARI"), 1);
            SaveSetting(pskModeKey, k);
        } else if (!psk && preferred == QLatin1String("FLDIGI")) {
            // fldigi keeps the modem it last ran: RTTY must be chosen here or it comes up in PSK.
            pair(QStringLiteral("Fldigi"), 1);
            SaveSetting(lastModeKey, QStringLiteral("RTTY"));
        } else if (!psk && (preferred == QLatin1String("Other") || preferred == QLatin1String("Dxp38"))) {
            pair(preferred, 1);
        } else {
            return false;
        }
        return true;
    };

    DigitalWindow* w = DigitalWindows::Loaded(r);
    const bool open = r == 1 ? w != nullptr : (gTwoWindow && w != nullptr);
    if (open) {
        // Case A: the open window switches to the preferred engine.
        EntrySwitchTakeDigitalPort(r);
        if (psk && preferred == QLatin1String("FLDIGI")) {
            pair(QStringLiteral("Fldigi"), modeNr);
            SaveSetting(lastModeKey, modem);
            w->PSKRTTYSwap(2, 1);
        } else if (psk && preferred == QLatin1String("MMVARI")) {
            if (!EntrySwitchMmvariLoaded(w)) {
                pair(QStringLiteral("MMVARI"), modeNr);
                SaveSetting(pskModeKey, 4);
                w->PSKRTTYSwap(1, 1);
            }
            EntrySwitchSelectMode(w, 4);
            // MMVARI's PSK runs at the modem's speed (62.5 baud for PSK63).
            if (const int baud = EntrySwitchPskBaud(logged)) w->ChangeBaudRate(baud);
        } else if (!psk && preferred == QLatin1String("MMVARI")) {
            if (!EntrySwitchMmvariLoaded(w)) {
                pair(QStringLiteral("MMVARI"), 1);
                SaveSetting(pskModeKey, k);
                w->PSKRTTYSwap(1, 1);
            }
            EntrySwitchSelectMode(w, k);
        } else if (!psk && preferred == QLatin1String("MMTTY")) {
            pair(QStringLiteral("MMTTY"), 1);
            w->PSKRTTYSwap(0, 1);
        } else if (!psk && preferred == QLatin1String("FLDIGI")) {
            pair(QStringLiteral("Fldigi"), 1);
            SaveSetting(lastModeKey, QStringLiteral("RTTY"));
            w->PSKRTTYSwap(2, 1);
        } else if (!psk && (preferred == QLatin1String("Other") || preferred == QLatin1String("Dxp38"))) {
            pair(preferred, 1);
            w->PSKRTTYSwap(3, 1);
        }
        return;
    }
    const QString none = QStringLiteral("None");
    if (r == 1) {
        // Case B: the settings the window's load reads, then the window.
        if (!prepare()) return;
        if (GetSetting(QStringLiteral("Digital 1 Type"), none) != none)
            if (QAction* item = MenuItem(QStringLiteral("mnu_WindowDigitalInterface1"))) item->trigger();
        return;
    }
    // Case C: radio 2's window is not open.
    if (EntrySwitchDigitalPortCount() == 1 && gTwoWindow && DigitalWindows::Loaded(1)) {
        gDigitalMode2 = gDigitalMode1;
        return;
    }
    if (!((gTwoWindow && gSO2V) || gSO2R)) return;
    EntrySwitchTakeDigitalPort(2);
    if (!prepare()) return;
    if (GetSetting(QStringLiteral("Digital 2 Type"), none) != none) DigitalWindows::Show(2);
    LoadButtons(false, true, false);
}

void EntryWindow::CloseDigitalPortforModeChange() {
    const int r = RadioNr() == 2 ? 2 : 1;
    const auto radio = WindowRadio();
    auto clearOffset = [&] {
        if (radio) radio->SetDigiOffset(0);
    };
    DigitalWindow* w = DigitalWindows::Loaded(r);
    if (r == 1 && !w) return;
    if (r == 2 && !(gTwoWindow && w)) {
        if (EntrySwitchDigitalPortCount() == 1 && gTwoWindow && DigitalWindows::Loaded(1)) {
            gDigitalMode2 = 0;
            clearOffset();
        }
        return;
    }
    const QString engine = w->InterfaceType;
    TovoPort* port = EntrySwitchDigitalPort(r);
    MmttyControl* mmtty = w->Mmtty ? w->Mmtty->Control() : nullptr;
    const QString mmttyPort = mmtty ? mmtty->KeyingPort() : QString();
    if (engine != QLatin1String("Fldigi")) {
        const bool shared = (port && (port->IsCWPort() || port->IsPTTPort())) || mmttyPort == QLatin1String("EXTFSK") ||
                            GetSetting(r == 2 ? QStringLiteral("MMVARI2Type") : QStringLiteral("MMVARI1Type"),
                                       QStringLiteral("AFSK")) == QLatin1String("FSK");
        bool aboveCom8 = false;
        if (!mmttyPort.isEmpty()) {
            bool ok = false;
            const int number = mmttyPort.mid(3).toInt(&ok);
            aboveCom8 = ok && number > 8;
        }
        if (!shared || aboveCom8) {
            EntrySwitchModeNr(r) = 0;
            clearOffset();
            return;
        }
    }
    // The engine held the port: it ends, and the logger takes its port back once the engine
    // has let it go.
    const bool known = engine == QLatin1String("MMTTY") || engine == QLatin1String("MMVARI") ||
                       engine == QLatin1String("Fldigi") || engine == QLatin1String("Other") ||
                       engine == QLatin1String("Dxp38");
    if (engine == QLatin1String("MMTTY")) {
        w->SaveEngineSetups();
        if (mmtty) mmtty->SetKeyingPort(QString());
        if (w->Mmtty) w->Mmtty->ReleaseEngine();
        w->MMTTYLoaded = 0;
    } else if (engine == QLatin1String("MMVARI")) {
        w->PSKLoaded = false;
        if (w->PSKEngine) w->PSKEngine->Unload();
    } else if (engine == QLatin1String("Fldigi")) {
        w->UnloadFldigi();
    }
    if (known) {
        QTimer::singleShot(2000, this, [r] {
            if (TovoPort* p = EntrySwitchDigitalPort(r)) p->OpenPort();
            EntrySwitchModeNr(r) = 0;
        });
    }
    clearOffset();
}

void EntryWindow::DigitalRunboxChange() {
    if (!TovoLoggerCommon::IsDigitalWindowLoaded()) return;
    // The Running box decides: a click has changed it before the label follows.
    const bool run = IsRunning();
    const bool afcOption = GetSetting(QStringLiteral("MMTTYTurnAFCoffWithSP"), QStringLiteral("False")) == QLatin1String("True");
    const int focus = gStation ? gStation->FocusWindowNr() : RadioNr();
    DigitalWindow* w1 = DigitalWindows::Loaded(1);
    DigitalWindow* w2 = DigitalWindows::Loaded(2);
    auto netOption = [](DigitalWindow* w) { return w && w->mnuNetOnOffwithRun && w->mnuNetOnOffwithRun->isChecked(); };
    // One window's switches; routeNr is the number the routes pick the window by.
    auto apply = [&](DigitalWindow* w, bool net, int routeNr) {
        if (!w) return;
        if (w->InterfaceType == QLatin1String("MMVARI")) {
            if (!w->PSKEngine) return;
            if (afcOption) run ? w->PSKEngine->AFCon() : w->PSKEngine->AFCoff();
            if (net) w->PSKEngine->NetTriggerswitch(run ? 0 : 1);
        } else if (w->InterfaceType == QLatin1String("MMTTY") || w->InterfaceType == QLatin1String("Fldigi")) {
            if (!gDigitalLogger) return;
            if (afcOption) run ? gDigitalLogger->RouteAFCOn(routeNr) : gDigitalLogger->RouteAFCOff(routeNr);
            if (net) run ? gDigitalLogger->RouteNetOff(routeNr) : gDigitalLogger->RouteNetOn(routeNr);
        }
    };
    const bool bothInSo1v = gIsNeverShow2ndWindow && w2;
    if (focus == 2 && w2) {
        apply(w2, netOption(w2), 2);
    } else {
        // Window 1's NET option decides for window 2 as well in SO1V.
        const bool net = netOption(w1);
        apply(w1, net, focus == 2 ? 2 : 1);
        if (focus != 2 && bothInSo1v) apply(w2, net, 2);
    }
    if (GetSetting(QStringLiteral("MMTTYSendHamDefault"), QStringLiteral("False")) == QLatin1String("True")) {
        auto hamDefault = [](DigitalWindow* w) {
            if (w && w->Mmtty && w->Mmtty->Control()) w->Mmtty->Control()->PostMmttyMessage(MmttyMessages::kHamDefault, 0);
        };
        if (focus == 2) {
            hamDefault(w2 ? w2 : w1);
        } else {
            hamDefault(w1);
            if (bothInSo1v) hamDefault(w2);
        }
    }
}

void EntryWindow::DigitalAfcOffOnTypedCall(const QString& call) {
    if (call.isEmpty()) return;
    auto afcOff = [](DigitalWindow* w, int routeNr) {
        if (!w || !w->mnuAFCwithCQ || !w->mnuAFCwithCQ->isChecked()) return;
        if (w->InterfaceType == QLatin1String("MMVARI")) {
            if (w->PSKEngine) w->PSKEngine->AFCoff();
        } else if (w->InterfaceType == QLatin1String("MMTTY") || w->InterfaceType == QLatin1String("Fldigi")) {
            if (gDigitalLogger) gDigitalLogger->RouteAFCOff(routeNr);
        }
    };
    if (RunLabel && RunLabel->text() == QLatin1String("Ru")) afcOff(DigitalWindows::Loaded(1), RadioNr());
    afcOff(DigitalWindows::Loaded(2), 2);
}

void EntryWindow::ActiveRadio_DigitalXmitStopped() {
    Station* s = gStation;
    if (!s) return;
    const bool otherSent = gLastSentRadioNr != m_radioNr;
    if (otherSent && gFocusOther && gFocusOtherAlwaysSwap) {
        SwapFocus();
    } else if (otherSent && gFocusOther) {
        if (s->AreBothCallsBlank()) SwapFocus();
        const auto own = s->ContactFor(m_radioNr);
        if (own && own->IsDupe()) SwapFocus();
    }
    SetDotColors(false);
    if (!gCtrlFxPending) return;
    gCtrlFxPending = false;
    if (!gSO2R || !gCTRLFXToggle) return;
    auto* other = dynamic_cast<EntryWindow*>(s->OtherEntryWindow(gLastSentRadioNr));
    if (!other) return;
    const auto focusContact = s->ContactFor(s->FocusWindowNr());
    if (!focusContact || focusContact->CallSign().isEmpty()) other->activateWindow();
    other->SendInfo(gOtherRadioFKeyIndex);
}
