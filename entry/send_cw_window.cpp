/*
 * Sends what the operator types as CW, key by key. The event filter on the text box passes each
 * character to CWText_KeyPress, which either queues it or hands it to SendTyped, and that feeds a
 * Winkey or keys the line of a port. Keys wait in m_heldKeys until the keyer type is known and
 * while the radio settles after PTT; SendHeldKeys then sends them in the order typed. There is one
 * window at a time: ShowFrom loads or shows it again, Ctrl+K hides or closes it, and closing stops
 * all sending.
 */
#include "entry/send_cw_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "network/serial_numbers_table.h"
#include "network/globals.h"
#include "platform/key_codes.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

namespace {

// The guarded pointer turns null by itself when the window is deleted, so the static helpers can
// test it at any time.
QPointer<CWWindow>& Loaded() {
    static QPointer<CWWindow> window;
    return window;
}

const QString kFormName = QStringLiteral("CWWindow");

// Falls back to the first entry window when there is no station or no focused window; the result
// can still be null.
EntryWindow* FocusEntryWindow() {
    EntryWindowServices* s = gStation ? gStation->FocusWindow() : nullptr;
    if (auto* w = dynamic_cast<EntryWindow*>(s)) return w;
    return dynamic_cast<EntryWindow*>(gEntryWindow1);
}

EntryWindow* FirstEntryWindow() { return dynamic_cast<EntryWindow*>(gEntryWindow1); }

}  // namespace

CWWindow* CWWindow::Instance() { return Loaded().data(); }
bool CWWindow::IsLoaded() { return Loaded() != nullptr; }
bool CWWindow::IsVisibleNow() { return Loaded() && Loaded()->isVisible(); }

CWWindow::CWWindow(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Send CW"));
    // Closing deletes the window, so position and size have to be saved in the close event.
    setAttribute(Qt::WA_DeleteOnClose);
    CWText = new QPlainTextEdit(this);
    CWText->setAccessibleName(QStringLiteral("Text to send in CW"));
    CWText->setObjectName(QStringLiteral("CWText"));
    CWText->installEventFilter(this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setDefault(true);
    // The button takes no focus, so the typed keys keep reaching the text box and its filter.
    ExitBtn->setFocusPolicy(Qt::NoFocus);
    connect(ExitBtn, &QPushButton::clicked, this, &CWWindow::ExitBtn_Click);
    // A key typed here goes out on the air at once: the window says so before the first one.
    lblHint = new QLabel(QStringLiteral("Each key typed here is sent as CW at once. Enter, Esc or Ctrl+K ends."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    // Wide enough for the hint beside the button, with 16 pixels for the gaps, and three button
    // rows high.
    setMinimumSize(lblHint->sizeHint().width() + ExitBtn->sizeHint().width() + 16, 3 * ExitBtn->sizeHint().height());
    // Never started: its tick would run the key handling with character 0.
    CWTimer = new QTimer(this);
    CWTimer->setInterval(2);
    CWTimer->setSingleShot(true);
    connect(CWTimer, &QTimer::timeout, this, [this] {
        int k = 0;
        CWText_KeyPress(k);
    });
    resize(600, 100);
}

CWWindow::~CWWindow() {
    // A window made by ResetWindowPosition is not the registered one, and must not clear the
    // pointer to another.
    if (Loaded() == this) Loaded() = nullptr;
}

void CWWindow::ShowFrom(EntryWindow& entryWindow) {
    CWWindow* w = Loaded();
    const bool loadedBefore = w != nullptr;
    if (!w) {
        w = new CWWindow(&entryWindow);
        Loaded() = w;
        QString why;
        const bool loaded = CommonWithVemb::Guard(kFormName, "Form_Load", [&] {
            // The text of the error is kept for the status line, then the exception goes on so
            // that the guard still handles it.
            try {
                w->Form_Load();
            } catch (const std::exception& e) {
                why = QString::fromLocal8Bit(e.what());
                throw;
            }
        });
        if (!loaded) {
            // Not kept half loaded (a later Ctrl+K would show it as it is): the next one loads
            // it afresh. The operator learns why nothing opened.
            w->m_unloading = true;
            delete w;
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Send CW: ") + why, true, true, 0);
            return;
        }
    }
    CommonWithVemb::Guard(kFormName, "Form_Load", [&] {
        // A window loaded just now has already reported itself open in Form_Load; one that was
        // merely hidden has to do it again.
        if (CWInt* cw = KeyingObject(); cw && loadedBefore) cw->CWWindowOpen(true);
        // The first key after each showing has to switch the radio to transmit, which the Winkey
        // path checks by this flag.
        w->m_pttPending = true;
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        w->raise();
        w->activateWindow();
        w->CWText->setFocus();
    });
}

void CWWindow::Form_Load() {
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    CWInt* cw = KeyingObject();
    Station* stn = gStation;
    const auto active = stn ? stn->ActiveRadio() : nullptr;
    const auto focus = stn ? stn->FocusRadio() : nullptr;
    if (cw) cw->CWWindowOpen(true);
    const int focusNr = focus ? focus->RadioNr() : 1;
    // The array is used at 1 and 2, and a missing focus radio counts as 1. The number passed on is
    // the next to send: 41 in the last contact gives 42, no contact gives 1.
    const auto last = gLastLoggedContact[focusNr == 2 ? 2 : 1];
    CW::SetCWControlString(stn ? stn->MyCall() : QString(), QString(), active ? active->CWSpeed() : 30,
                           (last ? last->SentNR() : 0) + 1, true);
    if (EntryWindow* entry = FirstEntryWindow()) CWText->setFont(entry->CallSign->font());
    // The window is up without waiting for the keying program to say whether it feeds a
    // Winkey; keys typed before the answer wait for it.
    CWIsWinkey = false;
    // Without a keying object no answer will come, so the question counts as settled at once.
    m_keyerKnown = cw == nullptr;
    if (cw)
        cw->GetLater(
            QStringLiteral("IsWinkey"), this, [this](const QVariant& isWinkey) { KeyerAnswered(isWinkey.toBool()); },
            [this](const QString& why) { KeyerUnknown(why); });
}

void CWWindow::KeyerAnswered(bool isWinkey) {
    // The answer can arrive while the window is closing, when nothing may be sent any more.
    if (m_unloading) return;
    CommonWithVemb::Guard(kFormName, "Form_Load", [&] {
        CWIsWinkey = isWinkey;
        CWInt* cw = KeyingObject();
        if (CWIsWinkey && cw) {
            const auto active = gStation ? gStation->ActiveRadio() : nullptr;
            cw->SetHoldWPM(active ? active->CWSpeed() : 30);
            cw->WinKeyObj()->sendCW(QString(), true);
            m_pttPending = true;
        }
    });
    // Set outside the guard, so keys do not stay held if preparing the Winkey fails. CWIsWinkey
    // must be settled by now, since SendTyped chooses its path by it.
    m_keyerKnown = true;
    SendHeldKeys();
}

void CWWindow::KeyerUnknown(const QString& reason) {
    if (m_unloading) return;
    // Keys sent the wrong way (a Winkey's characters as line keying) would be worse than none:
    // the window goes, and says why.
    CommonWithVemb::ErrorHandler(kFormName, QStringLiteral("Form_Load"), QString(),
                                 std::make_exception_ptr(KeyingLinkError(reason)));
    // Emptied first, so that closing cannot let any of the waiting keys go out.
    m_heldKeys.clear();
    close();
    // After the unloading, which stops all sending and with it clears the status line.
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Send CW: ") + reason, true, true, 0);
}

// KeyAscii carries the answer back: 0 tells the event filter to drop the key, any other value lets
// the character appear in the text box.
void CWWindow::CWText_KeyPress(int& KeyAscii) {
    // 11 is the control character of Ctrl+K, K being the eleventh letter. It belongs to the
    // window, not to the text.
    if (KeyAscii == 11) {
        KeyAscii = 0;
        return;
    }
    CommonWithVemb::Guard(kFormName, "CWText_KeyPress", [&] {
        if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsSendingProhibited()) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Another station is already sending"), true, true, 0);
            KeyAscii = 0;
            return;
        }
        if (IsHoldingKeys()) {
            // KeyAscii is left as it is, so the character shows in the box at once though it is
            // sent later.
            m_heldKeys.push_back(KeyAscii);
            return;
        }
        SendTyped(KeyAscii);
    });
}

void CWWindow::SendHeldKeys() {
    // The hold is tested again for each key, because sending one may start a new PTT delay; the
    // rest then waits for the next call.
    while (!m_heldKeys.empty() && !IsHoldingKeys() && !m_unloading) {
        const int k = m_heldKeys.front();
        // Taken off the queue before it is sent, so a key that fails or is prohibited is dropped
        // instead of blocking those behind it.
        m_heldKeys.pop_front();
        CommonWithVemb::Guard(kFormName, "CWText_KeyPress", [&] {
            if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsSendingProhibited()) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Another station is already sending"), true, true, 0);
                return;
            }
            SendTyped(k);
        });
    }
}

// Switches the station to transmit and runs the given step, at once if the radio has no PTT delay,
// otherwise when the delay is over.
void CWWindow::TransmitThen(const std::function<void()>& next) {
    Station* stn = gStation;
    const auto active = stn ? stn->ActiveRadio() : nullptr;
    if (stn) stn->SetXmit(true, QString());
    const int delay = active ? active->PTTDelay() : 0;
    if (delay <= 0) {
        next();
        return;
    }
    // The radio gets its PTT delay without the program standing still; keys typed meanwhile
    // go after this one.
    m_pttSettling = true;
    // Tied to this window, so the timer does nothing once the window is deleted. If it is merely
    // closing, the step is skipped.
    QTimer::singleShot(delay, this, [this, next] {
        m_pttSettling = false;
        if (!m_unloading) CommonWithVemb::Guard(kFormName, "CWText_KeyPress", next);
        SendHeldKeys();
    });
}

// Does nothing without a keying object or a station. Errors thrown here reach the guard of the
// caller.
void CWWindow::SendTyped(int KeyAscii) {
    CWInt* cw = KeyingObject();
    Station* stn = gStation;
    if (!cw || !stn) return;
    cw->CWWindowOpen(true);
    const auto active = stn->ActiveRadio();
    const QString ch = KeyAscii ? QString(QChar(KeyAscii)) : QString();
    if (CWIsWinkey) {
        // Takes back the last character both in the shared text and in the Winkey, which gets the
        // backspace itself.
        if (KeyAscii == 8 && !SendString.isEmpty()) {
            SendString.chop(1);
            CW::PutSendText(SendString);
            cw->WinKeyObj()->PutChar(QString(QChar(8)));
            return;
        }
        const auto put = [this, KeyAscii, ch] {
            // The shared text gets the previous character and the new one, then SendString keeps
            // only the new one: after C, typing Q puts "CQ" and leaves "Q".
            SendString += ch;
            CW::PutSendText(SendString);
            if (KeyAscii == 0) return;
            SendString = ch;
            // Fetched again instead of captured, since this may run after the PTT delay, when the
            // earlier pointer could be out of date.
            CWInt* keyer = KeyingObject();
            if (!keyer) return;
            keyer->SetIsSending(true);
            keyer->WinKeyObj()->PutChar(ch.toUpper());
        };
        if (m_pttPending && active && active->isRX()) {
            // Cleared before the delay starts, so the keys that follow go straight to the Winkey
            // without another switch to transmit.
            m_pttPending = false;
            TransmitThen(put);
            return;
        }
        put();
        return;
    }
    // In line keying a backspace only shortens the shared text; no character goes to the port.
    if (KeyAscii == 8 && !SendString.isEmpty()) {
        SendString.chop(1);
        CW::PutSendText(SendString);
        return;
    }
    TovoPortManager* ports = ThePortManager();
    const int radioNr = cw->RadioNr();
    TovoPort* port = ports ? ports->CWPortFor(radioNr) : nullptr;
    if (!port) throw std::runtime_error("the radio has no CW port");
    // The keying object numbers ports one higher than PortNumber, so 2 becomes 3.
    cw->SetComPort(port->PortNumber() + 1);
    cw->SetCWPort(port->PortNumber() + 1);
    cw->SetCWPortAddress(ports->CWAdjPortAddress(radioNr));
    // While a text is going out the character is added to it and no second send is started: with C
    // still going, Q makes it "CQ". Once sending has ended, the new character replaces the old
    // text.
    if (CW::IsRecordSending()) {
        SendString += ch;
        CW::PutSendText(SendString);
        return;
    }
    if (KeyAscii != 0) SendString = ch;
    CW::PutSendText(SendString);
    CW::SetCWControlString(stn->MyCall(), QString(), active ? active->CWSpeed() : 30, 0, false);
    const auto start = [] {
        if (CWInt* keyer = KeyingObject()) keyer->sendstr(QString(), QStringLiteral("CW"), 0);
    };
    // Tested for every key here, without m_pttPending, so a radio that has fallen back to receive
    // is switched to transmit again.
    if (active && active->isRX()) {
        TransmitThen(start);
        return;
    }
    start();
}

// True means the key was dealt with here and must not go to the entry window's key handling.
bool CWWindow::Form_KeyDown(int KeyCode, int Shift) {
    if (KeyCode == 'K' && Shift == Platform::kCtrlMask) {
        HideOrUnload();
        return true;
    }
    if (KeyCode == Platform::VK::Backslash || KeyCode == Platform::VK::Pause) {
        gSuppressKeyPress = true;
        return true;
    }
    return false;
}

// Ctrl+K lets a text that is still going out finish: the window is then only hidden and transmit
// stays on. If nothing is being sent, transmit ends and the window closes.
void CWWindow::HideOrUnload() {
    CWText->clear();
    m_heldKeys.clear();
    hide();
    m_pttPending = true;
    CWInt* cw = KeyingObject();
    if (cw) cw->CWWindowOpen(false);
    SendString.clear();
    if (CW::IsSending()) return;
    if (gStation) gStation->SetXmit(false, QString());
    close();
}

void CWWindow::ExitBtn_Click() { close(); }

// Runs once per window. Code that sets m_unloading beforehand skips all of this, including the
// stop of sending and the saving of the position.
void CWWindow::Form_Unload() {
    if (m_unloading) return;
    m_unloading = true;
    if (EntryWindow* first = FirstEntryWindow()) first->StopSending(false);
    SendString.clear();
    m_heldKeys.clear();
    if (CWInt* cw = KeyingObject()) cw->CWWindowOpen(false);
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowSize(this);
    // Gives the keyboard back to the entry window that has the focus, so the operator can go on
    // logging.
    if (EntryWindow* entry = FocusEntryWindow()) entry->activateWindow();
}

void CWWindow::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

void CWWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The text box over the window but for a row at the foot: the hint, and Exit in reach of
    // the mouse.
    const int margin = 4;
    const QSize exit = ExitBtn->sizeHint();
    const int row = std::max(exit.height(), lblHint->sizeHint().height());
    // With a height of 100, a row of 24 and the margin of 4, the row starts at 72 and the text box
    // is 68 high. The lower bounds of 0 keep a very small window from giving negative sizes.
    const int top = std::max(0, height() - row - margin);
    CWText->setGeometry(0, 0, width(), std::max(0, top - margin));
    ExitBtn->setGeometry(std::max(0, width() - exit.width() - margin), top, exit.width(), row);
    lblHint->setGeometry(margin, top, std::max(0, ExitBtn->x() - 2 * margin), row);
}

bool CWWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != CWText || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Platform::KeyStroke stroke = Platform::KeyStrokeFromEvent(*key);
    if (stroke.KeyCode == Platform::VK::Return || stroke.KeyCode == Platform::VK::Escape) {
        // With Shift, Ctrl or Alt held, Enter and Esc are treated like other keys and do not close
        // the window.
        if (stroke.Shift == 0) {
            ExitBtn_Click();
            return true;
        }
    }
    if (Form_KeyDown(stroke.KeyCode, stroke.Shift)) {
        // Returns at once after Ctrl+K, since the window may just have been closed. Backslash and
        // Pause go on to the suppress test below, which drops them.
        if (stroke.KeyCode == 'K') return true;
    } else if (stroke.KeyCode != 0) {
        // Cleared before the entry window sees the key, so that a flag left by an earlier key
        // cannot swallow this one. Whatever HandleKey sets is tested below.
        gSuppressKeyPress = false;
        if (EntryWindow* entry = FocusEntryWindow()) {
            int code = stroke.KeyCode;
            bool handleAll = false;
            entry->HandleKey(code, stroke.Shift, handleAll);
        }
    }
    if (gSuppressKeyPress) {
        gSuppressKeyPress = false;
        return true;
    }
    // Keys without a character are left to the text box, such as the arrows, but F1 to F12 end
    // here because the entry window has already had them.
    if (stroke.KeyAscii == 0) return stroke.KeyCode >= Platform::VK::F1 && stroke.KeyCode <= Platform::VK::F12;
    int k = stroke.KeyAscii;
    CWText_KeyPress(k);
    if (k == 0) return true;
    // Backspace is left to the text box, which deletes the character itself. Other characters are
    // inserted here, just as they were sent.
    if (k == 8) return false;
    CWText->insertPlainText(QString(QChar(k)));
    return true;
}

void CWWindow::ResetWindowPosition() {
    // Closed first, because closing saves the old position, which would otherwise overwrite the
    // one saved below.
    if (CWWindow* w = Loaded()) w->close();
    auto* w = new CWWindow(FirstEntryWindow());
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->setGeometry(20, 20, 600, 100);
    SharedCode::SaveWindowPosition(w);
    SharedCode::SaveWindowSize(w);
    // This window exists only to have its geometry saved and is not registered as the loaded one.
    // The flag makes its close skip Form_Unload, which would stop sending; closing then deletes
    // it.
    w->m_unloading = true;
    w->close();
}
