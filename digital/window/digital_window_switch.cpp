// The window's engine switches: changing the engine, the AFC, NET and reverse switches of the
// running engine, Align (the tuned signal moved to a fixed tone by retuning the radio) and
// Clr RX (the received text scrolled out of sight, kept in the box).

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_engines.h"
#include "digital/window/rx_box.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

// Switches the digital window from one engine to another and passes operator commands to the
// engine that InterfaceType names. PSKRTTYSwap unloads the old engine, records and starts the new
// one, and finishes in FinishEngineSwap, which resets the list, the boxes and the radio's offset
// and mode. Starts that must wait run from the single-shot m_swapTimer, and while it is active
// further switches are refused. Align changes the engine's tone and the radio's frequency together
// so that the received signal stays tuned.
bool SwitchSettingOn(const QString& key, const char* fallback) {
    return CommonWithVemb::GetSetting(key, QString::fromLatin1(fallback)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// +1 for the upper-sideband group, -1 for the lower, 0 for any other radio mode.
int SwitchSideband(const QString& mode) {
    // Plain RTTY and AFSK belong to the lower group but plain PSK to the upper, so the "-R" forms
    // sit on opposite sides. Matching is exact and case-sensitive, and a mode such as "FM" gives
    // 0, at which Align stops.
    static const QStringList upper = {QStringLiteral("USB"), QStringLiteral("RTTY-R"), QStringLiteral("PSK"),
                                      QStringLiteral("AFSK-R"), QStringLiteral("CW-R")};
    static const QStringList lower = {QStringLiteral("LSB"), QStringLiteral("RTTY"), QStringLiteral("PSK-R"),
                                      QStringLiteral("AFSK"), QStringLiteral("CW")};
    if (upper.contains(mode)) return 1;
    if (lower.contains(mode)) return -1;
    return 0;
}

// The box's lines from the first one shown to its last.
int SwitchLinesFromFirstVisible(const RxBox& box) {
    // A wrapped paragraph counts once for each line it takes on screen, and a block that has no
    // lines laid out yet counts as one. With 40 lines in total and the first visible at 30, the
    // result is 10.
    int total = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        total += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return std::max(0, total - box.FirstVisibleLine());
}

}  // namespace

// ================================================================ AFC, NET, reverse

void DigitalWindow::TurnMTYAFCOn() {
    // Despite the name, this serves Fldigi as well as MMTTY. If InterfaceType names an engine
    // whose object does not exist, the call does nothing.
    if (InterfaceType == QLatin1String("MMTTY")) {
        if (Mmtty) Mmtty->TurnMTYAFCOn();
    } else if (InterfaceType == QLatin1String("Fldigi")) {
        if (Fldigi && Fldigi->Client()) Fldigi->Client()->bSetAFCStatus(true);
    }
}

void DigitalWindow::TurnMTYAFCOff() {
    if (InterfaceType == QLatin1String("MMTTY")) {
        if (Mmtty) Mmtty->TurnMTYAFCOff();
    } else if (InterfaceType == QLatin1String("Fldigi")) {
        if (Fldigi && Fldigi->Client()) Fldigi->Client()->bSetAFCStatus(false);
    }
}

void DigitalWindow::TurnMTYNetOn() {
    if (InterfaceType == QLatin1String("MMTTY")) {
        if (Mmtty) Mmtty->TurnMTYNetOn();
    } else if (InterfaceType == QLatin1String("Fldigi") && Fldigi) {
        // fldigi's NET is its frequency lock; the engine keeps the flag the Lock button shows.
        if (Fldigi->IsFldigiLockOn()) {
            if (Fldigi->Client()) Fldigi->Client()->bSetLockStatus(true);
        } else {
            // The button's click handler serves both directions, so it is called only when the
            // flag is off. Calling it with the lock already on would release it; in that case the
            // state is just sent to fldigi again.
            Fldigi->FldigiLockCtrl_Click();
        }
        // The same colouring as the Lock button's own click, so that the two never disagree.
        if (FldigiLockCtrl) DigitalEngines::ColourButton(FldigiLockCtrl, MmttyColour::PaleGreen);
    }
}

void DigitalWindow::TurnMTYNetOff() {
    if (InterfaceType == QLatin1String("MMTTY")) {
        if (Mmtty) Mmtty->TurnMTYNetOff();
    } else if (InterfaceType == QLatin1String("Fldigi") && Fldigi) {
        if (!Fldigi->IsFldigiLockOn()) {
            if (Fldigi->Client()) Fldigi->Client()->bSetLockStatus(false);
        } else {
            // The mirror of TurnMTYNetOn: the click is used only while the lock is on, because
            // otherwise it would switch the lock on.
            Fldigi->FldigiLockCtrl_Click();
        }
        if (FldigiLockCtrl) DigitalEngines::ColourButton(FldigiLockCtrl, MmttyColour::ButtonFace);
    }
}

void DigitalWindow::TurnMTYRevOn() {
    if (InterfaceType == QLatin1String("MMTTY") && Mmtty) Mmtty->TurnMTYRevOn();
}

void DigitalWindow::TurnMTYRevOff() {
    if (InterfaceType == QLatin1String("MMTTY") && Mmtty) Mmtty->TurnMTYRevOff();
}

void DigitalWindow::SetAFCStatus(int state) {
    // State 0 means on and 1 means off, the reverse of the usual reading. Other values are
    // ignored.
    if (state != 0 && state != 1) return;
    if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Fldigi")) {
        state == 0 ? TurnMTYAFCOn() : TurnMTYAFCOff();
    } else if (InterfaceType == QLatin1String("MMVARI") && PSKEngine) {
        state == 0 ? PSKEngine->AFCon() : PSKEngine->AFCoff();
    }
}

void DigitalWindow::SetNetStatus(int state) {
    if (state != 0 && state != 1) return;
    if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Fldigi")) {
        state == 0 ? TurnMTYNetOn() : TurnMTYNetOff();
    } else if (InterfaceType == QLatin1String("MMVARI") && PSKEngine) {
        // NetTriggerswitch takes 1 for on, so the state is inverted here: 0 becomes 1 and 1
        // becomes 0.
        PSKEngine->NetTriggerswitch(state == 0 ? 1 : 0);
    }
}

// ================================================================ Align

void DigitalWindow::Alignbtn_Click() {
    // The local-spot option is off while the radio is retuned, so that the retune does not
    // spot; afterwards it is what the operator had chosen.
    const bool spotWas = gSpotAllCallsLocally;
    if (m_twin.n == 1) gSpotAllCallsLocally = false;
    CommonWithVemb::Guard(this, "Alignbtn_Click", [&] {
        const bool mmtty = InterfaceType == QLatin1String("MMTTY") && Mmtty;
        const bool fldigi = InterfaceType == QLatin1String("Fldigi") && Fldigi && Fldigi->Client();
        if (!mmtty && !fldigi) return;
        // Mode 1 has its own target for each engine; every other mode uses the "Other" key, even
        // under MMTTY. The fldigi keys both fall back to 1500.
        const int modeNr = m_twin.n == 2 ? gDigitalMode2 : gDigitalMode1;
        QString key = QStringLiteral("DigitalFLDIGIAlignFreqOther");
        QString fallback = QStringLiteral("1500");
        if (modeNr == 1 && mmtty) {
            key = QStringLiteral("DigitalMMTTYAlignFreq");
            fallback = QStringLiteral("2125");
        } else if (modeNr == 1) {
            key = QStringLiteral("DigitalFLDIGIAlignFreqRTTY");
        }
        // The cast cuts off decimals, so "1500.7" gives 1500, and text that is not a number gives
        // 0.
        const int target = static_cast<int>(CommonWithVemb::GetSetting(key, fallback).toDouble());
        const auto radio = DIRadio();
        if (!radio) return;
        const double frequency = radio->Frequency();
        // The present tone has to be read before the new one is sent below, because the correction
        // is the distance between the two.
        const int current = mmtty ? Mmtty->MarkFreq() : Fldigi->Client()->iGetModemCarrier();
        const int side = SwitchSideband(radio->Mode());
        // With an unknown sideband the direction of the correction is unknown too, so nothing has
        // been changed yet when this returns.
        if (side == 0) return;
        // Tones are in Hz and the radio's frequency in kHz. On USB at 14080.0 with a tone of 1600
        // and a target of 1500, the correction is +0.1, giving 14080.1; the signal stays at
        // 14081.6 because 14080.0 + 1.6 equals 14080.1 + 1.5. On the lower sideband the sign is
        // reversed.
        const double correction = side * (current - target) / 1000.0;
        double newFrequency = frequency + correction;
        if (mmtty) {
            const int shift = Mmtty->ShiftFreq();
            // Both tones move together so that the shift is kept: a target of 2125 with a shift of
            // 170 puts the space tone at 2295.
            if (MmttyControl* control = Mmtty->Control()) {
                control->PostMmttyMessage(MmttyMessages::kMarkTone, target);
                control->PostMmttyMessage(MmttyMessages::kSpaceTone, target + shift);
            }
            if (m_autoOffset) {
                // With the automatic offset on, the frequency is read back after the offset is set
                // and replaces the one calculated above. In mode "RTTY" with a target of 2125 the
                // offset is -2.125; with reverse on and a shift of 170 it is -2.295.
                radio->SetDigiOffset(side * (Mmtty->RevOn() ? target + shift : target) / 1000.0);
                newFrequency = radio->Frequency();
            }
        } else {
            Fldigi->Client()->iSetModemCarrier(target);
        }
        // The entry window that spots for this window: radio 2's only in two-window mode.
        EntryWindowServices* entry = m_twin.n == 2 && gTwoWindow ? gEntryWindow2 : gEntryWindow1;
        // The entry window gets the new frequency before the radio is told to move to it.
        if (entry) entry->SetSpotLocalCallFreq(newFrequency);
        radio->SetFrequency(newFrequency, true, false, false, true);
    });
    // This is outside the guarded block so that the early returns in it also restore the option.
    // For window 2 the option was not touched.
    gSpotAllCallsLocally = spotWas;
}

// ================================================================ Clear RX

void DigitalWindow::ClearRx_Click() {
    CommonWithVemb::Guard(this, "ClearRx_Click", [&] {
        for (int i = 0; i < 5; ++i) {
            RxBox* box = rtfRX[i];
            if (!box || box->isHidden()) continue;
            // Just enough blank lines are added to push out what is in view, so the number depends
            // on where the box is scrolled to. Hidden boxes are left alone.
            const int lines = SwitchLinesFromFirstVisible(*box);
            if (lines > 0) {
                QString blanks = QStringLiteral("  \r\n").repeated(lines);
                // The blanks take the same path as received text. Adding mainBase is the reverse
                // of the subtraction in RxBoxFor, which leads back to this box.
                RxComData(blanks, m_twin.mainBase + i);
            }
            box->ScrollToEnd();
            if (QScrollBar* bar = box->verticalScrollBar()) bar->setValue(bar->value() + bar->singleStep());
        }
        if (InterfaceType == QLatin1String("Fldigi") && Fldigi && Fldigi->Client()) Fldigi->Client()->nClearRX();
        ClearRxWindows();
    });
    CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::mnuClearRX_Click() {
    // Window 1 only scrolls its text out of sight and starts Timer2, while window 2 really empties
    // its first box.
    if (m_twin.n == 1) {
        ClearRx_Click();
        if (Timer2) Timer2->start();
    } else if (RxBox* box = rtfRX[0]) {
        box->clear();
    }
    CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::mnuClrRXBuffer_Click() {
    // Unlike ClearRx_Click, this deletes the text, and it does so in hidden boxes as well.
    for (RxBox* box : rtfRX)
        if (box) box->clear();
}

// ================================================================ engine switching

bool DigitalWindow::IsSwitchingEngine() const { return m_swapTimer && m_swapTimer->isActive(); }

void DigitalWindow::UnloadMmvariEngine() {
    // The engine window goes with its unload, so that no other part takes the unloaded one
    // for a running engine.
    UnloadPSKEngine();
    PSKLoaded = false;
}


// Targets 0, 1 and 2 stand for MMTTY, MMVARI and Fldigi, and 3 for the engine on the window's
// digital port. A nonzero force starts MMTTY or MMVARI again although it is already the current
// engine; targets 2 and 3 do not look at it.
void DigitalWindow::PSKRTTYSwap(int target, int force) {
    if (IsSwitchingEngine()) return;  // one switch at a time: the pending one finishes first
    const bool one = m_twin.n == 1;
    // The old name is kept because take overwrites InterfaceType, and the branches below decide by
    // the old engine what has to be unloaded.
    const QString was = InterfaceType;
    // Each engine start reads the engine it starts from the stored last engine, in both windows.
    auto take = [this](const QString& engine) {
        InterfaceType = engine;
        CommonWithVemb::SaveSetting(m_twin.lastUsedKey, engine);
    };
    for (RxBox* box : rtfRX)
        if (box) box->clear();
    auto later = [this](int ms, std::function<void()> next) {
        if (!m_swapTimer) {
            m_swapTimer = new QTimer(this);
            m_swapTimer->setSingleShot(true);
        }
        // The timer is reused, so the handler of the previous switch is removed first. Otherwise
        // that earlier start would run again together with the new one.
        m_swapTimer->disconnect();
        connect(m_swapTimer, &QTimer::timeout, this, [next] { next(); });
        m_swapTimer->start(ms);
    };
    switch (target) {
    case 0:
        if (was == QLatin1String("MMVARI")) UnloadMmvariEngine();
        if (was == QLatin1String("Fldigi")) UnloadFldigi();
        // Returning here also skips FinishEngineSwap, so the grab list and the radio's mode stay
        // as they are.
        if ((was == QLatin1String("MMTTY") && force == 0) || was == QLatin1String("Other")) return;
        take(QStringLiteral("MMTTY"));
        InitRTTYInterface();
        break;
    case 1:
        if (was == QLatin1String("MMTTY")) {
            ReleaseMmttyForSwap();
        } else if (was == QLatin1String("Fldigi")) {
            UnloadFldigi();
        } else if ((was.isEmpty() || was == QLatin1String("None")) && PSKLoaded) {
            UnloadMmvariEngine();
        }
        if (was == QLatin1String("MMVARI") && force == 0) return;
        take(QStringLiteral("MMVARI"));
        InitPSKInterface();
        if (!one) MMTTYLoaded = 0;
        break;
    case 2: {
        // fldigi is found as its engine finds it: the path set up, else fldigi on the search path.
        if (FldigiEngine::ProgramFor(m_twin.n).isEmpty()) {
            MsgBox(QStringLiteral("Fldigi.exe cannot be found. Check the Fldigi path or Set the Fldigi path in the Main "
                                  "Setup Area's Digital Tab."));
            return;
        }
        // A fldigi that has ended is started again.
        if (was == QLatin1String("Fldigi") && Fldigi) {
            // Fldigi is already the engine, so it is only told to go back to its last modem;
            // nothing is unloaded or started.
            if (Fldigi && Fldigi->Client()) Fldigi->Client()->sSetModembyName(FldigiEngine::LastModem(m_twin.n));
            return;
        }
        if (was == QLatin1String("MMTTY")) {
            ReleaseMmttyForSwap();
        } else if (was == QLatin1String("MMVARI") && PSKLoaded) {
            UnloadMmvariEngine();
        }
        // The old engine gets a second to go before fldigi starts. Until the timer fires,
        // InterfaceType and the stored setting still name the old engine, since take runs inside
        // the delayed step.
        later(1000, [this, take] {
            take(QStringLiteral("Fldigi"));
            InitRTTYInterface();
            FinishEngineSwap(2);
        });
        // The delayed step calls FinishEngineSwap itself. A break here would run it at once as
        // well, before the new engine exists.
        return;
    }
    case 3: {
        bool waitForFldigi = false;
        if (was == QLatin1String("MMTTY")) {
            ReleaseMmttyForSwap();
        } else if (was == QLatin1String("Fldigi")) {
            UnloadFldigi();
            // Only window 1 waits after unloading fldigi; in the other cases the start below runs
            // immediately.
            waitForFldigi = one;
        } else if (was == QLatin1String("MMVARI") && PSKLoaded) {
            UnloadMmvariEngine();
        }
        auto start = [this, take] {
            // A port type that names a device, such as "Dxp38", becomes the engine name.
            // "Soundcard" and "None" name no engine, so InterfaceType keeps its value.
            if (m_portType != QLatin1String("Soundcard") && m_portType != QLatin1String("None")) take(m_portType);
            InitRTTYInterface();
            FinishEngineSwap(3);
        };
        if (waitForFldigi) {
            later(300, start);
        } else {
            start();
        }
        return;
    }
    default:
        break;
    }
    FinishEngineSwap(target);
}

void DigitalWindow::FinishEngineSwap(int target) {
    (void)target;
    CommonWithVemb::Guard(this, "PSKRTTYSwap", [&] {
        if (m_twin.n == 2) CommonWithVemb::SaveSetting(m_twin.lastUsedKey, InterfaceType);
        if (Calltext) Calltext->clear();
        ClearRx_Click();
        // The option is read again before the radio is touched, because the offset is reset to 0
        // only when the automatic offset is off.
        m_autoOffset = SwitchSettingOn(m_twin.autoOffsetKey, "False");
        if (mnuAutoTRXUpdateSwitch) mnuAutoTRXUpdateSwitch->setChecked(m_autoOffset);
        const auto radio = DIRadio();
        if (radio && !m_autoOffset) radio->SetDigiOffset(0);
        // The radio's mode is set last, after the offset has been settled, and only if both a
        // radio and the mode object exist.
        if (radio && gMode) radio->SetMode(gMode->RadioMode(RadioNr, -1), false, true);
        Form_Resize();
    });
    CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::SetInterfaceMenu() {
    const bool one = m_twin.n == 1;
    for (int i = 1; i <= 4; ++i)
        if (mnumodedisplay[i]) mnumodedisplay[i]->setVisible(false);
    auto show = [&](int i, bool shown) {
        if (mnumodedisplay[i]) mnumodedisplay[i]->setVisible(shown);
    };
    // Only an engine that can run here is offered: MMVARI and MMTTY where their engines exist,
    // fldigi where its program is found (the path set up, else on the search path).
    show(0, EngineRunsHere(m_twin.n, QStringLiteral("MMVARI")));
    show(2, EngineRunsHere(m_twin.n, QStringLiteral("Fldigi")));
    show(1, EngineRunsHere(m_twin.n, QStringLiteral("MMTTY")));
    const QString type = CommonWithVemb::GetSetting(m_twin.typeKey, QStringLiteral("None"));
    // The lines below apply only to a device on the digital port. There item 1 is withdrawn, and
    // in window 2 item 2 as well: with "Dxp38" and all engines able to run, window 1 shows items
    // 0, 2 and 4, and window 2 shows 0 and 4.
    if (type == QLatin1String("None") || type == QLatin1String("Soundcard")) return;
    if (type == QLatin1String("Other")) show(3, true);
    if (type == QLatin1String("Dxp38")) show(4, true);
    show(1, false);
    if (!one) show(2, false);
}

bool DigitalWindow::EngineRunsHere(int n, const QString& engine) { return DigitalSetup::EngineRunsHere(n, engine); }

QString DigitalWindow::EngineThatRuns(int n) {
    // The order of this list is the order of preference, and the first engine that can run wins.
    // If none can, the result is an empty string.
    for (const char* engine : {"Fldigi", "MMVARI", "MMTTY"})
        if (EngineRunsHere(n, QString::fromLatin1(engine))) return QString::fromLatin1(engine);
    return {};
}

QString DigitalWindow::PreferredInterface(int n, const QString& mode) {
    // The stored choice is spelt "FLDIGI" while InterfaceType uses "Fldigi", so a case-sensitive
    // comparison of the two fails. Modes other than RTTY and PSK have no preference and return an
    // empty string.
    QString preferred;
    if (mode == QLatin1String("RTTY"))
        preferred = CommonWithVemb::GetSetting(QStringLiteral("PreferredRTTYInterface"), QStringLiteral("FLDIGI"));
    else if (mode == QLatin1String("PSK"))
        preferred = CommonWithVemb::GetSetting(QStringLiteral("PreferredPSKInterface"), QStringLiteral("FLDIGI"));
    else
        return {};
    // A preferred engine that cannot run here gives way to fldigi when fldigi can: the operator's
    // choice stays stored for a station where it runs.
    const bool sound = preferred == QLatin1String("MMVARI") || preferred == QLatin1String("MMTTY");
    // If fldigi cannot run either, the preferred name is returned unchanged, so a result does not
    // prove that the engine can run here.
    if (sound && !EngineRunsHere(n, preferred) && EngineRunsHere(n, QStringLiteral("Fldigi"))) return QStringLiteral("FLDIGI");
    return preferred;
}

void DigitalWindow::ShowEngineInStatus(const QString& engine) {
    // The status line follows the engine in use; an engine's own later word (not available, an
    // error) takes its place.
    QString text;
    if (engine == QLatin1String("Fldigi"))
        text = Fldigi ? QStringLiteral("Fldigi: starting") : QString();
    else if (engine == QLatin1String("Other"))
        text = QStringLiteral("TNC on the digital port");
    else if (engine == QLatin1String("Dxp38"))
        text = QStringLiteral("DXP-38 on the digital port");
    else if (!engine.isEmpty() && EngineRunsHere(m_twin.n, engine))
        text = engine;
    // An empty text leaves the status line as it was, for example when the engine is "Fldigi" but
    // its object has not been created.
    if (!text.isEmpty()) TovoLoggerCommon::StatusBarMessage(text, false, false, m_twin.n);
}

void DigitalWindow::ChangeBaudRate(int hundredthsOfBaud) {
    if (InterfaceType == QLatin1String("MMTTY")) {
        const int modeNr = m_twin.n == 2 ? gDigitalMode2 : gDigitalMode1;
        // The MMTTY rate is changed only when the engine reports itself loaded and the window is
        // in digital mode 1.
        if (!Mmtty || Mmtty->MMTTYLoaded() != 1 || modeNr != 1) return;
        if (MmttyControl* control = Mmtty->Control()) {
            control->PostMmttyMessage(MmttyMessages::kBaudRateFirst, hundredthsOfBaud);
            control->PostMmttyMessage(MmttyMessages::kBaudRate, hundredthsOfBaud);
        }
    } else if (InterfaceType == QLatin1String("MMVARI") && PSKEngine) {
        QComboBox& speed = PSKEngine->Speed(0);
        // The rate arrives as a whole number, so 4545 means 45.45 baud. The list holds text, which
        // is compared as numbers with a tiny tolerance, so "45.45" and "45.450" both match despite
        // binary rounding.
        const double wanted = hundredthsOfBaud / 100.0;
        for (int i = 0; i < speed.count(); ++i) {
            bool ok = false;
            const double value = speed.itemText(i).toDouble(&ok);
            if (ok && std::abs(value - wanted) < 1e-9) {
                speed.setCurrentText(speed.itemText(i));
                break;
            }
        }
        // This runs even if no list entry matched, and the speed already selected then stays in
        // place.
        PSKEngine->Speed_Click(0);
    }
}
