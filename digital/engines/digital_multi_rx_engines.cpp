// The engine side of an additional receive window: its MMTTY control, its TNC or DXP-38 port,
// the received text, the TNC command box, the DXP-38 test mode and the pause label.

#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <exception>

#include "core/error_handler.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/dxp38_tuning_indicator.h"
#include "digital/engines/mmtty_control.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"

using CommonWithVemb::GetSetting;

namespace {

// How often a failed MMTTY start is retried, and the kicks of one retry.
constexpr int kMultiRxMaxRetries = 10;
// MmttyKick counts from here down to 0 inclusive, so one try posts at most 56 messages 100 ms
// apart. The engine thus has about 5.6 s to leave its starting state before the next try.
constexpr int kMultiRxKicks = 55;

}  // namespace

// WindowType picks the engine: "MMTTY" starts the control, "TNC" and "Dxp38" share the serial
// path, and other types do nothing. Call it once the window's settings are in the members, since
// the port name and the MMTTY path are taken from there.
void DigitalMultiRXWindow::InitRTTYInterface() {
    CommonWithVemb::Guard(this, "InitMMTTYorTNC", [&] {
        if (WindowType == QLatin1String("MMTTY")) {
            StartMmtty();
            return;
        }
        const bool tnc = WindowType == QLatin1String("TNC");
        if (!tnc && WindowType != QLatin1String("Dxp38")) return;
        if (TNCComPortName == QLatin1String("NONE")) {
            MsgBox(QStringLiteral("TNC setup is not configured correctly!"));
            mnuSetup_Click();
            return;
        }
        // The modem object exists before the port opens, because MSComm1_OnComm passes received
        // bytes through it from the first event on.
        if (!tnc) {
            Modem = std::make_unique<Dxp38TNC>();
            Modem->InitHostForm(this);
        }
        // OpenPort has already told the operator and opened the setup when it fails, so nothing is
        // added here and no modem or TNC is initialized.
        if (!OpenPort(tnc)) return;
        if (tnc) {
            if (TNCInitString->text() != QLatin1String("None") && !TNCInitString->text().isEmpty())
                SendCommand(Installed(gMultiRxMacroExpander).StringSubstitutions(TNCInitString->text()).toLatin1());
        } else {
            Modem->InitializeDXP38();
            // Set last: TNCCmdWnd_KeyPress takes Esc as the end of the test mode only while this
            // is true.
            IsDxp38Running = true;
        }
    });
}

// Opens the port with this window's stored settings, or opens it anew after a change of setup. A
// port error ends in the setup dialog and false; other exceptions pass to the caller's guard.
bool DigitalMultiRXWindow::OpenPort(bool tncType) {
    try {
        // The port object is made and connected once, then reused. Connecting at each opening
        // would run MSComm1_OnComm several times for one event.
        if (!MSComm1) {
            MSComm1 = new Platform::CommPort(this);
            connect(MSComm1, &Platform::CommPort::OnComm, this, [this] { MSComm1_OnComm(); });
        }
        if (MSComm1->PortOpen()) MSComm1->SetPortOpen(false);
        // The number starts after a three-letter prefix: "COM12" gives "12" and so 12. A name
        // without digits there gives 0.
        MSComm1->SetCommPort(TNCComPortName.mid(3).toInt());
        const QString speed = GetSetting(Key("RXWindowTNCBaudRate"), QStringLiteral("9600"));
        const QString parity = GetSetting(Key("RXWindowTNCParity"), QStringLiteral("N"));
        const QString data = GetSetting(Key("RXWindowTNCDataBits"), QStringLiteral("8"));
        const QString stop = GetSetting(Key("RXWindowTNCStopBits"), QStringLiteral("1"));
        MSComm1->SetSettings(DigitalMultiRx::PortSettingsText(speed, parity, data, stop));
        MSComm1->SetRThreshold(1);
        MSComm1->SetInputMode(Platform::comInputModeText);
        if (tncType) MSComm1->SetInputLen(0);
        const int handshaking =
            DigitalMultiRx::FlowControlHandshaking(GetSetting(Key("RXWindowTNCFlowCtrl"), QStringLiteral("None")));
        // A negative result means that there is no handshaking to set, and the port keeps what it
        // has.
        if (handshaking >= 0) MSComm1->SetHandshaking(handshaking);
        // Sets one control line from its setting. "Handshake" on either line selects RTS
        // handshaking and overrides the flow control chosen above; "Always On" raises the line,
        // and other values, the default "1" included, lower it.
        auto applyLine = [this](const char* name, bool rts) {
            const QString value = GetSetting(Key(name), QStringLiteral("1"));
            if (value == QLatin1String("Handshake")) {
                MSComm1->SetHandshaking(Platform::comRTS);
                return;
            }
            const bool on = value == QLatin1String("Always On");
            if (rts)
                MSComm1->SetRTSEnable(on);
            else
                MSComm1->SetDTREnable(on);
        };
        // A Dxp38 port opens with its lines already set, while a TNC gets them on the open port
        // below.
        if (!tncType) {
            applyLine("RXWindowTNCRTSControl", true);
            applyLine("RXWindowTNCDTRControl", false);
        }
        MSComm1->SetPortOpen(true);
        if (tncType) {
            applyLine("RXWindowTNCRTSControl", true);
            applyLine("RXWindowTNCDTRControl", false);
        }
        // Cleared only after the port opened without an error. Until then MSComm1_OnComm ignores
        // received data and SendCommand refuses to send.
        IsPortClosed = false;
        return true;
    } catch (const Platform::CommPortError&) {
        PortError();
        return false;
    }
}

void DigitalMultiRXWindow::PortError() {
    MsgBox(QStringLiteral("Port Error!! Check Setup!"));
    mnuSetup_Click();
}

// Lowers both lines and empties the input before closing. A port error here is swallowed, and
// IsPortClosed is set even then, so the window stops receiving and sending whatever the port
// reported.
void DigitalMultiRXWindow::ClosePort() {
    if (!MSComm1) {
        IsPortClosed = true;
        return;
    }
    try {
        MSComm1->SetRTSEnable(false);
        MSComm1->SetDTREnable(false);
        MSComm1->SetInBufferCount(0);
        if (MSComm1->PortOpen()) MSComm1->SetPortOpen(false);
    } catch (const std::exception&) {
    }
    IsPortClosed = true;
}

// Sends the bytes as they are. No line end is added, so a caller that needs a CR must include it.
void DigitalMultiRXWindow::SendCommand(const QByteArray& text) {
    // A closed port sends nothing: the operator is told on the status line, no box interrupts.
    if (!MSComm1 || !MSComm1->PortOpen() || IsPortClosed) {
        TovoLoggerCommon::StatusBarMessage(windowTitle() + QStringLiteral(": the port is closed, nothing was sent"), true,
                                           false, DINumber);
        return;
    }
    MSComm1->Output(text);
}

void DigitalMultiRXWindow::MSComm1_OnComm() {
    if (IsPortClosed || !MSComm1 || MSComm1->CommEvent() != Platform::comEvReceive) return;
    CommonWithVemb::Guard(this, "OnComm", [&] {
        // Read before the Processor check, so input is fetched even when nothing can show it.
        // Without a Dxp38 modem each byte becomes one Latin-1 character.
        const QByteArray data = MSComm1->Input();
        QString text = WindowType == QLatin1String("Dxp38") && Modem ? Modem->ReadRecievedChr(data)
                                                                    : QString::fromLatin1(data);
        if (!Processor) return;
        // One character at a time, as a serial control at RTTY speed delivered them: the
        // processor finds a call only at a word end, however the port chunked the text. A CR LF
        // pair stays one piece, so that it shows as one line end.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // "AB\r\nC" goes out as "A", "B", "\r\n", "C". A CR at the very end of the text goes
            // alone, as its LF could only come with the next event.
            const bool pair = text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
            QString piece = text.mid(i, pair ? 2 : 1);
            if (pair) ++i;
            Processor->RxComData(piece, RxIndex);
        }
    });
}

// Reads the setting afresh and overwrites the box with it, so the stored string is sent and not an
// unsaved edit.
void DigitalMultiRXWindow::mnuSendInit_Click() {
    TNCInitString->setText(GetSetting(Key("RXWindowTNCInitString"), QStringLiteral("None")));
    if (TNCInitString->text() == QLatin1String("None")) return;
    SendCommand(Installed(gMultiRxMacroExpander).StringSubstitutions(TNCInitString->text()).toLatin1());
}

// ================================================================ MMTTY

void DigitalMultiRXWindow::StartMmtty() {
    // A missing program only warns; the control is still created and started, and its status
    // reports tell the outcome.
    if (!QFileInfo::exists(MMTTYPath))
        MsgBox(QStringLiteral("MMTTY could not be found in this path: ") + MMTTYPath);
    Mmtty = gMmttyEngines ? gMmttyEngines->CreateMmttyControl(DINumber) : nullptr;
    if (!Mmtty) {
        setWindowTitle(QStringLiteral("DI%1 RX Window %2 - ").arg(DINumber).arg(SlotNumber) +
                       DigitalMMTYIo::MmttyNotAvailableText());
        return;
    }
    connect(Mmtty.get(), &MmttyControl::CharacterReceived, this, [this](int code) {
        QString ch = QString(QChar(char16_t(code)));
        if (Processor) Processor->RxComData(ch, RxIndex);
        // Only MMTTY text reaches the host's attached pane.
        if (HostWindow && gAttachedRxWindowsOn && HostWindow->IsContainerVisible()) {
            // Built afresh from the code, so the pane gets the received character whatever the
            // processor did with its own string.
            QString again = QString(QChar(char16_t(code)));
            HostWindow->FillIntRXWindow(again, RxIndex);
        }
    });
    connect(Mmtty.get(), &MmttyControl::Connected, this, [this] {
        if (Mmtty && Mmtty->IsConnected()) setWindowTitle(QStringLiteral("DI%1 RX Window %2").arg(DINumber).arg(SlotNumber));
    });
    // Only the low 16 bits are compared as a status: 0x10003 arrives as 3.
    connect(Mmtty.get(), &MmttyControl::StatusReported, this,
            [this](int code) { CommonWithVemb::Guard(this, "RxWinXMMROnDisconnect", [&] { RxWinXMMR_OnStatus(code & 0xFFFF); }); });
    Mmtty->SetStartEnabled(true);
    Mmtty->SetConnected(false);
    // Command line and title are set while disconnected, so that they are in place when
    // SetConnected(true) starts the engine.
    Mmtty->SetCommandLine(DigitalMultiRx::MmttyCommandLine(MMTTYPath, MMTTYSize, IsMMTTYOnTop, IsGiveMMTTYHelp));
    Mmtty->SetEngineTitle(QStringLiteral("DI%1 RX Window %2 RTTY Engine").arg(DINumber).arg(SlotNumber));
    Mmtty->SetConnected(true);
    // The control may be gone or replaced within the 900 ms. The weak pointer catches the first
    // case, the comparison with Mmtty the second; the window as timer context covers its own
    // destruction.
    QPointer<MmttyControl> control = Mmtty.get();
    QTimer::singleShot(900, this, [this, control] {
        if (!control || control != Mmtty.get()) return;
        control->PostMmttyMessage(MmttyMessages::kRegister, control->hWnd());
        UpdateMmttyCaption();
        control->PostMmttyMessage(MmttyMessages::kRegister, control->hWnd());
        CommonWithVemb::RefocusEntryWindow();
    });
}

void DigitalMultiRXWindow::UpdateMmttyCaption() {
    if (!Mmtty) return;
    setWindowTitle(Mmtty->IsConnected()  ? QStringLiteral("MMTTY Connected")
                   : Mmtty->IsStarting() ? QStringLiteral("Initializing MMTTY")
                                         : QStringLiteral("MMTTY Disconnected"));
}

// A failed start is handled in two ways. Without IsGiveMMTTYHelp it connects again at once, and a
// further failure report comes back here; with it, the counted retries of MmttyRetryStep run.
void DigitalMultiRXWindow::RxWinXMMR_OnStatus(int status) {
    if (!Mmtty) return;
    if (status == MmttyStatus::kCloseFailed) {
        setWindowTitle(QStringLiteral("MMTTY Failed to close"));
    } else if (status == MmttyStatus::kStateChanged) {
        UpdateMmttyCaption();
    } else if (status == MmttyStatus::kStartFailed) {
        if (!IsGiveMMTTYHelp) {
            setWindowTitle(QStringLiteral(" MMTTY FAILED TO INITIALIZE! Retrying..."));
            Mmtty->SetConnected(true);
            return;
        }
        // A failure reported during a retry starts no second chain. Clearing the flag makes the
        // pending MmttyKick stop early and move on to the next try.
        if (IsMMTTYRetryActive) {
            IsMMTTYRetryActive = false;
            return;
        }
        IsMMTTYRetryActive = true;
        MmttyRetryStep();
    }
}

// One retry: disconnect, after 500 ms connect again and kick the engine every 100 ms while
// it starts. A retry that ends unconnected starts the next one from the timer, so the
// retries never nest and stop after ten.
void DigitalMultiRXWindow::MmttyRetryStep() {
    if (!Mmtty) return;
    // The count rises in the timer below, so tries 1 to 10 run and the next call gives up. With
    // 500 ms of waiting and up to 5.6 s of kicks each, ten tries take about a minute.
    if (MMTTYInitRetries >= kMultiRxMaxRetries) {
        MsgBox(QStringLiteral("Unable to Initialize MMTTY."), vbOKOnly, QStringLiteral("Unable to Get MMTTY Started!"));
        return;
    }
    Mmtty->SetConnected(false);
    QTimer::singleShot(500, this, [this] {
        if (!Mmtty) return;
        ++MMTTYInitRetries;
        setWindowTitle(QStringLiteral(" MMTTY FAILED TO INITIALIZE! Retrying...#%1").arg(MMTTYInitRetries));
        Mmtty->SetConnected(true);
        MmttyKick(kMultiRxKicks);
    });
}

void DigitalMultiRXWindow::MmttyKick(int n) {
    if (!Mmtty) return;
    // Kicking ends when the count drops below 0, when a failure report cleared the flag, or when
    // the engine is no longer starting. The connection state then decides between done and another
    // try.
    if (n >= 0 && IsMMTTYRetryActive && Mmtty->IsStarting()) {
        setWindowTitle(QStringLiteral(" Retrying... Invoking Kick #%1 Try #%2").arg(MMTTYInitRetries).arg(n));
        Mmtty->PostMmttyMessage(MmttyMessages::kRegister, Mmtty->hWnd());
        QTimer::singleShot(100, this, [this, n] { MmttyKick(n - 1); });
        return;
    }
    IsMMTTYRetryActive = false;
    if (!Mmtty->IsConnected()) {
        IsMMTTYRetryActive = true;
        MmttyRetryStep();
    }
}

// ================================================================ DXP-38 test mode, command box, pause

void DigitalMultiRXWindow::mnuDXPTestMode_Click() {
    // This global also makes Form_KeyDown keep Esc from the entry window, so that the key can end
    // the test in the command box.
    gDxpTestMode = true;
    if (HostWindow) HostWindow->SetTimer2Enabled(false);
    if (Modem) Modem->HardwareReset();
    TNCCmdWnd->show();
    cmdCL->show();
    lblTNCCmds->show();
    // Laid out last, when the three test controls are already visible.
    Form_Resize();
}

void DigitalMultiRXWindow::TNCCmdWnd_KeyPress(int keyAscii) {
    if (keyAscii == 27 && IsDxp38Running) {
        gDxpTestMode = false;
        TNCCmdWnd->hide();
        cmdCL->hide();
        lblTNCCmds->hide();
        if (Modem) {
            if (GetSetting(QStringLiteral("DXP38TuningInd"), QStringLiteral("1")) == QLatin1String("0"))
                Modem->SetTuningindOn();
            else
                Modem->SetTuningindOff();
        }
        if (HostWindow) HostWindow->SetTimer2Enabled(true);
    }
    // Each key leaves at once as a single byte, not line by line; the Esc that ends the test is
    // sent too. Enter then empties the box for the next command.
    SendCommand(QByteArray(1, char(keyAscii)));
    if (keyAscii == 13) TNCCmdWnd->clear();
}

void DigitalMultiRXWindow::Channelpause_Click() {
    CommonWithVemb::Guard(this, "ChannelPause_Click", [&] {
        QPalette p = Channelpause->palette();
        IsPaused = !IsPaused;
        if (IsPaused) {
            // The normal background is kept for the way back and serves as text colour on the
            // yellow. Green stands in on resuming if no colour was ever saved.
            m_savedPauseColor = p.color(QPalette::Window);
            p.setColor(QPalette::Window, Qt::yellow);
            p.setColor(QPalette::WindowText, m_savedPauseColor);
        } else {
            p.setColor(QPalette::Window, m_savedPauseColor.isValid() ? m_savedPauseColor : QColor(Qt::green));
            p.setColor(QPalette::WindowText, Qt::black);
        }
        Channelpause->setPalette(p);
        if (Processor) Processor->SetPaused(RxIndex, IsPaused);
        CommonWithVemb::RefocusEntryWindow();
    });
}

bool DigitalMultiRXWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Channelpause && event->type() == QEvent::MouseButtonRelease) {
        Channelpause_Click();
        return true;
    }
    if (watched == TNCCmdWnd && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Esc and Enter, the keypad's included, are consumed after sending, so the box does not
        // act on them as well.
        if (key->key() == Qt::Key_Escape) {
            TNCCmdWnd_KeyPress(27);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TNCCmdWnd_KeyPress(13);
            return true;
        }
        // Only a character that fits one byte is sent: "é" (0xE9) goes out, "€" (0x20AC) does not
        // and is merely typed into the box.
        if (text.size() == 1 && text[0].unicode() < 256) {
            TNCCmdWnd_KeyPress(text[0].unicode());
            return false;  // the box shows the line being typed
        }
    }
    return QWidget::eventFilter(watched, event);
}
