// The start of the RTTY-side engines (InitRTTYInterface) and the engine buttons both sound-card
// RTTY engines share: Lock/AFC and Rev/HAM.

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <exception>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_engines.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "digital/window/rx_box.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {
}  // namespace

namespace DigitalEngines {

// Changes only the Button colour of the widget's palette. The background must be filled by the
// widget itself for the colour to show, hence the auto-fill. A null button is ignored.
void ColourButton(QWidget* button, MmttyColour colour) {
    if (!button) return;
    QPalette p = button->palette();
    switch (colour) {
        // Off means the application's present button colour and not a fixed grey, so the button
        // matches its neighbours under any colour scheme.
        case MmttyColour::ButtonFace: p.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button)); break;
        case MmttyColour::PaleGreen: p.setColor(QPalette::Button, QColor(192, 255, 192)); break;
        case MmttyColour::Green: p.setColor(QPalette::Button, QColor(0, 192, 0)); break;
        case MmttyColour::Red: p.setColor(QPalette::Button, QColor(255, 0, 0)); break;
    }
    button->setAutoFillBackground(true);
    button->setPalette(p);
}

// A null button gives an invalid QColor, which equals none of the colours set above.
QColor ButtonColour(const QWidget* button) { return button ? button->palette().color(QPalette::Button) : QColor(); }

}  // namespace DigitalEngines

void DigitalWindow::ConnectEngineButtons() {
    connect(FldigiLockCtrl, &QPushButton::clicked, this, [this] { FldigiLockCtrl_Click(); });
    connect(FldigiRevCtrl, &QPushButton::clicked, this, [this] { FldigiRevCtrl_Click(); });
}

// Lets MMTTY go so that another engine can take its place. The setups are saved while the adapter
// still exists, then the link is cut and the engine released. deleteLater puts off the deletion
// until the event loop runs, and the pointer is cleared at once, so later checks of Mmtty find
// none.
void DigitalWindow::ReleaseMmttyForSwap() {
    SaveMMTTYSetups();
    DisconnectMMTTY();
    if (Mmtty) {
        Mmtty->ReleaseEngine();
        Mmtty->deleteLater();
        Mmtty = nullptr;
    }
}

void DigitalWindow::FldigiLockCtrl_Click() {
    CommonWithVemb::Guard(this, "FldigiLockCtrl_Click", [&] {
        if (InterfaceType == QLatin1String("MMTTY")) {
            if (Mmtty) Mmtty->FldigiLockCtrl_Click();
        } else if (InterfaceType == QLatin1String("Fldigi") && Fldigi) {
            // fldigi's engine returns the new state, and the button is coloured from that answer:
            // pale green for on, the normal face for off. For MMTTY the click is just passed to
            // its adapter.
            const bool on = Fldigi->FldigiLockCtrl_Click();
            DigitalEngines::ColourButton(FldigiLockCtrl, on ? MmttyColour::PaleGreen : MmttyColour::ButtonFace);
        }
    });
}

void DigitalWindow::FldigiRevCtrl_Click() {
    CommonWithVemb::Guard(this, "FldigiRevCtrl_Click", [&] {
        if (InterfaceType == QLatin1String("MMTTY")) {
            if (Mmtty) Mmtty->FldigiRevCtrl_Click();
        } else if (InterfaceType == QLatin1String("Fldigi") && Fldigi) {
            const bool on = Fldigi->FldigiRevCtrl_Click();
            DigitalEngines::ColourButton(FldigiRevCtrl, on ? MmttyColour::PaleGreen : MmttyColour::ButtonFace);
        }
    });
}

// Starts the engine last used in this window: it reads the stored choice, sets the digital mode,
// starts the matching branch, then brings the menu, status and message buttons into line. The body
// is shared by both windows, which differ in how exceptions are treated.
void DigitalWindow::InitRTTYInterface() {
    const bool two = m_twin.n == 2;
    auto body = [&] {
        // A control left from an earlier start is hidden and made ready to start again before the
        // settings are read. Window 2 also marks it as not connected.
        if (Mmtty && Mmtty->Control()) {
            MmttyControl* control = Mmtty->Control();
            control->SetVisible(false);
            control->SetStartEnabled(true);
            if (two) control->SetConnected(false);
        }
        const QString trace = m_twin.formName + QStringLiteral(" InitRTTYInterface");
        TovoLoggerCommon::TraceStart(trace, TovoLoggerCommon::kTraceDigital);
        (void)GetSetting(QStringLiteral("DigitalTextHighlighting"), QStringLiteral("Foreground"));
        m_portType = GetSetting(m_twin.typeKey, QStringLiteral("None"));
        gDigitalPortType[m_twin.n] = m_portType;
        // Without a stored choice the window falls back to MMVARI, for which none of the branches
        // below starts anything.
        InterfaceType = GetSetting(m_twin.lastUsedKey, QStringLiteral("MMVARI"));
        // fldigi comes back in its last modem: the window shows and logs that one from now on,
        // not RTTY until fldigi answers many seconds later.
        const int modeNr = InterfaceType == QLatin1String("Fldigi") ? FldigiEngine::StartingDigitalMode(m_twin.n) : 1;
        (two ? gDigitalMode2 : gDigitalMode1) = modeNr;
        // The mode is saved before the engine starts, so the stored value already fits the engine
        // chosen. It is 1 for all engines but fldigi, whose last modem decides.
        SaveSetting(m_twin.modeKey, modeNr);
        if (InterfaceType == QLatin1String("MMTTY"))
            InitMmttyBranch();
        else if (InterfaceType == QLatin1String("Fldigi"))
            InitFldigiBranch();
        else if (InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38"))
            StartSerialEngine(InterfaceType);
        SetInterfaceMenu();
        ShowEngineInStatus(InterfaceType);
        // The connection must follow InitFldigiBranch, as the test needs the engine to exist by
        // now.
        if (InterfaceType == QLatin1String("Fldigi") && Fldigi)
            connect(Fldigi, &FldigiEngine::Started, this, [this, engine = QPointer<FldigiEngine>(Fldigi)](bool ok) {
                // A report is dropped if the start failed, the engine is gone, or the window has
                // meanwhile taken another engine; otherwise an old engine could announce itself as
                // running.
                if (!ok || !engine || engine != Fldigi) return;
                // A fldigi without sound is running but deaf: the operator reads that, not "running".
                const QString sound = engine->SoundProblemText();
                TovoLoggerCommon::StatusBarMessage(sound.isEmpty() ? QStringLiteral("Fldigi: running") : sound, !sound.isEmpty(),
                                                   false, m_twin.n);
            });
        ShowTxMark(m_txOwner);
        // The message buttons of the engine's set.
        MacroSetName.clear();
        MacroSetName = CurrentMacroSet();
        if (!MacroSetName.isEmpty()) LoadMacros(MacroSetName);
        TovoLoggerCommon::TraceEnd(trace, TovoLoggerCommon::kTraceDigital);
    };
    // In window 1 an exception passes on to the caller; only window 2 catches it here.
    if (!two) {
        body();
        return;
    }
    // Window 2 tells the operator what went wrong and stays open.
    try {
        body();
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), vbOKOnly | vbCritical);
    }
}
