// The digital window's side of a TNC or DXP-38 modem on its serial digital port: the engine
// start on the port, the port's receive events, the end of a TNC transmission at the "cmd:"
// prompt, the DTR reset, the "TNC" menu and the modem's test mode.

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/dxp38_tuning_indicator.h"
#include "digital/engines/tnc_port.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_serial_engines.h"
#include "messages/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "station/station.h"

namespace {

const QString kTncNoPortText = QStringLiteral("You need a Digital port configured for use with a TNC");

// The handshaking a TNC port's flow-control setting asks for; "None" (or anything else) keeps it.
int TncHandshaking(const QString& flow, int current) {
    if (flow == QLatin1String("Xon/Xoff")) return Platform::comXOnXoff;
    if (flow == QLatin1String("RTS")) return Platform::comRTS;
    if (flow == QLatin1String("Xon/RTS")) return Platform::comRTSXOnXOff;
    return current;
}

bool TncPortIsOpen(TovoPort* port) { return port && port->CommPort() && port->CommPort()->PortOpen(); }

}  // namespace

// ================================================================ the tuning box

void DigitalWindowTuningBox::Cls() { m_indicator.Cls(); }
void DigitalWindowTuningBox::Scale(double left, double top, double right, double bottom) {
    m_indicator.Scale(left, top, right, bottom);
}
void DigitalWindowTuningBox::Print(double x, double y, const QString& text) { m_indicator.Print(x, y, text); }
void DigitalWindowTuningBox::Line(double x1, double y1, double x2, double y2, const QColor& color) {
    m_indicator.Line(x1, y1, x2, y2, color);
}
void DigitalWindowTuningBox::SetVisible(bool visible) {
    m_indicator.setVisible(visible);
    m_frame.setVisible(visible);
}

// ================================================================ the modem's host

DigitalWindowDxp38Host::DigitalWindowDxp38Host(DigitalWindow& window) : m_window(window) {}
DigitalWindowDxp38Host::~DigitalWindowDxp38Host() = default;

void DigitalWindowDxp38Host::SendCommand(const QByteArray& text) {
    TovoPort* port = m_window.DigitalPort();
    if (!TncPortIsOpen(port)) throw Platform::CommPortError(Platform::comPortNotOpen, QStringLiteral("Port is closed"));
    port->CommPort()->Output(text);
}

Dxp38TuningBox& DigitalWindowDxp38Host::Tuningind() { return *m_window.m_tuningBox; }

void DigitalWindowDxp38Host::Form_Resize() { m_window.Form_Resize(); }

void DigitalWindowDxp38Host::mnuDXPTestMode_Click() {
    if (m_window.WindowNr() != 1) {
        Dxp38Host::mnuDXPTestMode_Click();  // window 2 has no test-mode entry
        return;
    }
    m_window.mnuDXPTestMode_Click();
}

void DigitalWindowDxp38Host::UnloadHostForm() { m_window.StopSerialEngine(); }

void DigitalWindowDxp38Host::ShowHostForm() {
    // The modem comes back from its reset out of test mode, as a freshly loaded window has it.
    gDxpTestMode = false;
    CommonWithVemb::Guard(&m_window, "ShowHostForm", [&] {
        if (m_window.InterfaceType == QLatin1String("Dxp38")) m_window.StartSerialEngine(m_window.InterfaceType);
        m_window.Form_Resize();
    });
}

Dxp38Clock& DigitalWindowDxp38Host::Clock() { return m_clock ? *m_clock : Dxp38Host::Clock(); }

// ================================================================ "Setup TNC"

void DigitalWindowTncSetupHost::SaveEngineSettings(int) {}
QString DigitalWindowTncSetupHost::MacroSetName(int) const {
    return m_window.InterfaceType == QLatin1String("Dxp38") ? QStringLiteral("Dxp38") : QStringLiteral("Other");
}
void DigitalWindowTncSetupHost::RestartDigitalWindows() {}
void DigitalWindowTncSetupHost::ReinitialiseDxp38(int) {
    CommonWithVemb::Guard(&m_window, "mnuSetupTNC_Click", [&] {
        if (m_window.Dxp38) m_window.Dxp38->InitializeDXP38();
    });
    m_window.Timer2->start();
}

// ================================================================ the window's side

TovoPort* DigitalWindow::DigitalPort() const {
    TovoPortManager* ports = ThePortManager();
    return ports ? ports->DigitalPortForDigitalInterface(m_twin.n) : nullptr;
}

DigitalWindowDxp38Host& DigitalWindow::Dxp38HostAdapter() {
    if (!m_tuningBox) {
        auto* indicator = new Dxp38TuningIndicator(Tuningind);
        indicator->setObjectName(QStringLiteral("Tuningindicator"));
        auto* layout = new QVBoxLayout(Tuningind);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(indicator);
        m_tuningBox = std::make_shared<DigitalWindowTuningBox>(*Tuningind, *indicator);
    }
    if (!m_dxp38Host) m_dxp38Host = std::make_shared<DigitalWindowDxp38Host>(*this);
    return *m_dxp38Host;
}

QString DigitalWindow::StartSerialEngine(const QString& engine) {
    const bool dxp = engine == QLatin1String("Dxp38");
    gDigitalPortType[m_twin.n] = CommonWithVemb::GetSetting(m_twin.typeKey, QStringLiteral("None"));
    TovoPort* port = DigitalPort();
    if (!port) {
        MsgBox(kTncNoPortText, vbCritical);
        // Without its port the modem cannot be driven at all; a TNC's buttons still come up.
        if (dxp) return {};
    }
    StopSerialEngine();
    if (port) {
        if (Platform::CommPort* line = port->CommPort()) {
            const QString stem = QStringLiteral("Digital %1 ").arg(m_twin.n);
            auto setting = [&](const char* key, const char* fallback) {
                return CommonWithVemb::GetSetting(stem + QString::fromLatin1(key), QString::fromLatin1(fallback));
            };
            line->SetSettings(QStringList{setting("Baud Rate", "9600"), setting("Parity", "N"), setting("DataBits", "8"),
                                          setting("StopBits", "1")}
                                  .join(QLatin1Char(',')));
            line->SetRThreshold(1);
            line->SetInputMode(Platform::comInputModeText);
            line->SetHandshaking(TncHandshaking(setting("FlowControl", "None"), line->Handshaking()));
        }
        port->OpenPort();
        (m_twin.n == 2 ? gDigitalPort2 : gDigitalPort1) = port;
    }
    if (dxp) {
        Dxp38 = new Dxp38TNC(this);
        Dxp38->InitHostForm(&Dxp38HostAdapter());
        // A port that would not open is reported here; the engine is still the modem, so the
        // operator can set the port up and reset it from the menu.
        CommonWithVemb::Guard(this, "InitializeDXP38", [&] { Dxp38->InitializeDXP38(); });
    }
    MMTTYLoaded = 0;
    LoadRTTYini();
    InterfaceType = engine;
    CommonWithVemb::SaveSetting(m_twin.lastUsedKey, InterfaceType);
    setWindowTitle(QStringLiteral("DI%1 RTTY Mode - ").arg(m_twin.n) + gDigitalPortType[m_twin.n]);
    return dxp ? QStringLiteral("Dxp38") : QStringLiteral("Other");
}

void DigitalWindow::StopSerialEngine() {
    if (Dxp38) {
        Dxp38TNC* modem = Dxp38;
        Dxp38 = nullptr;
        delete modem;
    }
    if (TovoPort* port = DigitalPort()) port->ClosePort();
}

void DigitalWindow::OnComm() {
    CommonWithVemb::GuardAlways(this, "OnComm", [&] {
        if (m_twin.n == 1 && (m_unloaded || DigitalWindows::Loaded(1) != this)) return;
        TovoPort* port = DigitalPort();
        Platform::CommPort* line = port ? port->CommPort() : nullptr;
        if (!line) return;
        const bool dxp = gDigitalPortType[m_twin.n] == QLatin1String("Dxp38");
        if (dxp && !Dxp38 && line->CommEvent() == Platform::comEvReceive) {
            line->Input();  // framed modem bytes without their parser would only show as noise
            return;
        }
        const std::optional<QString> text = TncReceivedText(*line, dxp ? Dxp38 : nullptr);
        if (!text) return;
        // One character at a time, as a serial control at RTTY speed delivered them: the
        // received-text processing sees every word end however the port chunked the text. A
        // CR LF pair stays one piece, so that it shows as one line end.
        const int index = m_twin.mainBase + 4;
        const QString& all = *text;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const bool pair = all[i] == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n');
            QString piece = all.mid(i, pair ? 2 : 1);
            if (pair) ++i;
            RxComData(piece, index);
        }
    });
}

void DigitalWindow::TNCCmdPromptFound() {
    ++m_tncPromptCount;
    CommonWithVemb::Guard(this, "TNCCmdPromptFound", [&] {
        gDigitalTransmitting = false;
        Macro[24]->setPalette(QPalette());
        QPalette green = Macro[25]->palette();
        green.setColor(QPalette::Button, QColor(0, 0xC0, 0));
        Macro[25]->setPalette(green);
        EndStepM();
        const int active = gStation && gStation->ActiveRadio() ? gStation->ActiveRadio()->RadioNr() : 0;
        if (active == 1 || active == 2) EndStepR(active, active);
        // The CQ repeat that "{SCQ}" asked for starts now that the transmission is over.
        if (gPendingSCQ) SCQStart();
    });
}

void DigitalWindow::DTRReset() {
    TovoPort* port = DigitalPort();
    if (!port || !port->CommPort()) return;
    ::DTRReset(*port->CommPort(), Dxp38HostAdapter().Clock());
}

void DigitalWindow::mnuDXPTestMode_Click() {
    if (m_twin.n != 1) return;
    gDxpTestMode = true;
    Timer2->stop();
    if (Dxp38) Dxp38->HardwareReset();
    Form_Resize();
}

void DigitalWindow::mnuSetupTNC_Click() {
    if (!m_tncSetupHost) m_tncSetupHost = std::make_shared<DigitalWindowTncSetupHost>(*this);
    DigitalSetup::OpenForTnc(*m_tncSetupHost, m_twin.n, this);
}

QAction* DigitalWindow::mnuTNCItem(const QString& name) const {
    return mnuTNC ? mnuTNC->findChild<QAction*>(name) : nullptr;
}

void DigitalWindow::BuildTncMenu() {
    mnuTNC->clear();
    auto item = [this](QMenu* menu, const char* name, const char* caption, bool restartTimer, std::function<void()> run) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, name, restartTimer, run] {
            CommonWithVemb::Guard(this, name, run);
            if (restartTimer) Timer2->start();
        });
        return a;
    };
    auto modem = [this](Dxp38MenuItem command) {
        return [this, command] {
            const QString status = RunDxp38MenuItem(Dxp38, command, TncPortIsOpen(DigitalPort()));
            if (!status.isEmpty()) TovoLoggerCommon::StatusBarMessage(status, false, false, RadioNr);
        };
    };
    auto sub = [this](const char* caption) {
        QMenu* m = mnuTNC->addMenu(QString::fromLatin1(caption));
        return m;
    };
    item(mnuTNC, "mnuTNCTX", "TX", true, [this] { cmdTx_Click(); });
    item(mnuTNC, "mnuTNCRX", "RX", true, [this] { cmdAbort_Click(); });
    item(mnuTNC, "mnuTNCAbort", "Abort", true, [this] { AbortXmit(); });
    QMenu* tuning = sub("Tuning Indicator");
    item(tuning, "mnuTuningIndOn", "On", true, modem(Dxp38MenuItem::TuningIndicatorOn));
    item(tuning, "mnuTuningIndOff", "Off", true, modem(Dxp38MenuItem::TuningIndicatorOff));
    QMenu* echo = sub("Echo");
    item(echo, "mnuEchoOn", "On", true, modem(Dxp38MenuItem::EchoOn));
    item(echo, "mnuEchoOff", "Off", true, modem(Dxp38MenuItem::EchoOff));
    QMenu* tones = sub("Tones");
    item(tones, "mnuTonesNormal", "Normal", true, modem(Dxp38MenuItem::TonesNormal));
    item(tones, "mnuTonesReverse", "Reverse", true, modem(Dxp38MenuItem::TonesReverse));
    QMenu* gain = sub("RF Gain");
    item(gain, "mnuRFGain0", "0", true, modem(Dxp38MenuItem::RFGain0));
    item(gain, "mnuRFGain6", "+6 db", true, modem(Dxp38MenuItem::RFGain6));
    item(gain, "mnuRFGain12", "+12 db", true, modem(Dxp38MenuItem::RFGain12));
    QMenu* filter = sub("Filter ");
    item(filter, "mnuFilterNarrow", "Narrow 55hz", false, modem(Dxp38MenuItem::FilterNarrow));
    item(filter, "mnuFilterMid", "Mid 75hz", false, modem(Dxp38MenuItem::FilterMid));
    item(filter, "mnuFilterWide", "Wide 100hz", false, modem(Dxp38MenuItem::FilterWide));
    // Timer2 runs again only after a save, which the dialog's opener sees.
    item(mnuTNC, "mnuSetupTNC", "Setup TNC", false, [this] { mnuSetupTNC_Click(); });
    item(mnuTNC, "mnuHardResetTNC", "Hard Reset TNC", true, modem(Dxp38MenuItem::HardReset));
    // Opening the menu keeps the keyboard here while the operator chooses.
    connect(mnuTNC, &QMenu::aboutToShow, Timer2, &QTimer::stop, Qt::UniqueConnection);
}
