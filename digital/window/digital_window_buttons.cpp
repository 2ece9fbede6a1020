// The digital window's own transmit controls: the 27 message buttons and their sets, the TX and
// RX buttons, the typed-text box, "Clear TX", "Send Text File" and the pause labels of the RX
// boxes. What they send goes through XmitMsg, XmitOn, XmitOff and AbortXmit.

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/widget_colors.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "logdb/message_files.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "platform/data_folder.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

const QColor kButtonsGreen(0, 0xC0, 0);
const QColor kButtonsRed(0xFF, 0, 0);
const QColor kButtonsDotOff(0xC0, 0, 0);
// Button indexes run from 0 to 26. LoadMacros fills 0 to 23 as ordinary messages, while
// macro_Mousedown gives 24 (TX) and 25 (RX) their own handling and sends the message of 26 like
// that of 0 to 23.
constexpr int kButtonsLastIndex = 26;
// The message buttons' own least width (pixels), as the window makes them.
constexpr int kButtonsLeastWidth = 20;

// Maps a set name to the row kind under which its messages are stored. "Other1" counts only in
// window 1, so the same name in window 2 gives -1, which LoadMacros takes as "leave the buttons as
// they are".
int ButtonsKindOf(const QString& setName, int windowNr) {
    if (setName == QLatin1String("SoundcardPSK")) return TovoLoggerCommon::kPSKButtons;
    if (setName == QLatin1String("SoundcardRTTY")) return TovoLoggerCommon::kRTTY1Buttons;
    if (setName == QLatin1String("Other") || (windowNr == 1 && setName == QLatin1String("Other1")))
        return TovoLoggerCommon::kRTTY2Buttons;
    if (setName == QLatin1String("Dxp38")) return TovoLoggerCommon::kRTTY3Buttons;
    return -1;
}

// A row whose caption starts with '#' is a comment in the stored set. It takes up no button, so
// button numbers count only the rows for which this is false.
bool ButtonsIsComment(const TovoLoggerCommon::MacroRow& row) { return row.caption.startsWith(QLatin1Char('#')); }

// The window's controls as the operator works them: mouse on the message buttons and pause
// labels, keys and focus in the TX box.
class ButtonsInput : public QObject {
public:
    // The window is the QObject parent, so the filter is deleted together with the window that m_w
    // points to.
    explicit ButtonsInput(DigitalWindow* w) : QObject(w), m_w(w) {}

protected:
    // Runs before the watched widget sees the event. Returning false lets the widget handle it as
    // well, returning true keeps it from the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_w->rtfTx) {
            if (event->type() == QEvent::KeyPress) {
                const QString typed = static_cast<QKeyEvent*>(event)->text();
                // Keys without text, such as arrows or a bare Shift, give an empty string and are
                // not passed on. Of a key event with several characters only the first is used.
                // The filter returns false below, so the box still does its own editing with the
                // key.
                if (!typed.isEmpty()) m_w->rtfTx_KeyPress(typed.at(0).unicode());
            } else if (event->type() == QEvent::FocusIn) {
                m_w->Timer2->stop();
            } else if (event->type() == QEvent::FocusOut && m_w->WindowNr() == 2) {
                // Timer2 rests while the TX box has the focus. Only window 2 starts it again on
                // leaving the box; in window 1 other steps do so, such as cmdAbort_Click or
                // mnucleartx_Click.
                m_w->Timer2->start();
            }
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i <= kButtonsLastIndex; ++i)
            if (watched == m_w->Macro[size_t(i)]) {
                const int button = mouse->button() == Qt::RightButton ? 2 : mouse->button() == Qt::LeftButton ? 1 : 4;
                const QPoint at = mouse->position().toPoint();
                // Message buttons act on the press, not on the release. Qt keeps Shift, Ctrl and
                // Alt from bit 25 upwards, so the shift by 25 turns them into 1, 2 and 4; Ctrl
                // with Shift arrives as 3.
                m_w->macro_Mousedown(i, button, int(mouse->modifiers() >> 25), at.x(), at.y());
                // The right button opens the setup and ends here. Left and other presses go on to
                // the QPushButton, which still shows itself pressed.
                return button == 2;
            }
        for (size_t i = 0; i < m_w->Channelpause.size(); ++i)
            if (watched == m_w->Channelpause[i]) {
                // The labels are numbered from 0 within the window, but the pause methods take the
                // box number counted over both windows, so mainBase is added here and taken off
                // again in ChannelpauseRtn.
                m_w->Channelpause_Click(m_w->Twin().mainBase + int(i));
                return true;
            }
        return false;
    }

private:
    DigitalWindow* m_w;
};

}  // namespace

// ================================================================ wiring

void DigitalWindow::ConnectTransmitControls() {
    // Call this once, after the controls exist. A second call would add another filter and further
    // connections, and one left click would then run macro_Mousedown twice.
    auto* input = new ButtonsInput(this);
    for (QPushButton* b : Macro) b->installEventFilter(input);
    for (QLabel* l : Channelpause) l->installEventFilter(input);
    rtfTx->installEventFilter(input);
    connect(cmdTx, &QPushButton::clicked, this, [this] { cmdTx_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    connect(SCQTimer, &QTimer::timeout, this, [this] { SCQTimer_Timer(); });
}

// ================================================================ message buttons

QString DigitalWindow::CurrentMacroSet() const {
    // A set name already chosen wins over the engine's default. InitRTTYInterface clears
    // MacroSetName before it calls this, so that a newly started engine gets its own set. With no
    // name and an unknown engine the result is empty, and LoadMacros then does nothing.
    if (!MacroSetName.isEmpty()) return MacroSetName;
    if (InterfaceType == QLatin1String("MMVARI")) return QStringLiteral("SoundcardPSK");
    if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Fldigi"))
        return QStringLiteral("SoundcardRTTY");
    if (InterfaceType == QLatin1String("Other")) return QStringLiteral("Other");
    if (InterfaceType == QLatin1String("Dxp38")) return QStringLiteral("Dxp38");
    return {};
}

// Reads the stored rows of a set, fills or completes them where needed, and copies them into
// MacroCaption, MacroMessage and the buttons. It also clears gFollowOnText at the end, so a caller
// that still needs the deferred text must save it first, as macro_Mousedown does.
void DigitalWindow::LoadMacros(const QString& setName) {
    CommonWithVemb::Guard(this, "LoadMacros", [&] {
        const int kind = ButtonsKindOf(setName, m_twin.n);
        if (kind < 0) return;
        const bool tnc = kind == TovoLoggerCommon::kRTTY2Buttons;
        QList<TovoLoggerCommon::MacroRow> rows = TovoLoggerCommon::MacroRows(kind);
        // A set of nothing but the blank rows an earlier start made for it holds nothing of the
        // operator's: it is made anew like an empty one.
        const bool blank = std::all_of(rows.cbegin(), rows.cend(), [](const TovoLoggerCommon::MacroRow& row) {
            static const QStringList tail{QStringLiteral("TX"), QStringLiteral("RX"), QStringLiteral("ESC")};
            return row.message == QLatin1String("*") && (row.caption.trimmed().isEmpty() || tail.contains(row.caption));
        });
        // all_of is true for an empty list, so a set without rows takes this path too. One row
        // with another message or caption is enough to keep the whole stored set.
        if (blank) {
            rows.clear();
            // A new set starts with the digital messages of the entry window's function keys, in
            // their order (Run keys, then S&P keys), so each button shows what it sends.
            QList<TovoLoggerCommon::MacroRow> keys;
            for (const auto& row : TovoLoggerCommon::MacroRows(TovoLoggerCommon::kDigitalButtons))
                if (!ButtonsIsComment(row)) keys << row;
            // A TNC set stores rows for all 27 buttons, the others only the 24 message rows. In
            // those the last three buttons keep the captions they already have.
            const int count = tnc ? 27 : 24;
            for (int i = 0; i < count; ++i) {
                // With 10 usable function keys in a TNC set, buttons 0 to 9 take them, 10 to 23
                // get a blank caption with "*", and 24 to 26 become TX, RX and ESC. Function keys
                // past the 24th are left out.
                if (i < 24 && i < keys.size()) {
                    rows << keys[i];
                    continue;
                }
                const QString caption = i == 24 ? QStringLiteral("TX") : i == 25 ? QStringLiteral("RX")
                                                              : i == 26         ? QStringLiteral("ESC")
                                                                                : QStringLiteral(" ");
                rows << TovoLoggerCommon::MacroRow{caption, QStringLiteral("*")};
            }
            // The new rows are stored at once, so the next load finds them and does not build the
            // set again unless it is still blank.
            TovoLoggerCommon::ReplaceMacroRows(kind, rows);
        }
        QList<TovoLoggerCommon::MacroRow> usable;
        for (const auto& row : rows)
            if (!ButtonsIsComment(row)) usable << row;
        // Exactly 26 usable rows means a TNC set that ends at RX. An ESC row is added and stored,
        // and "-" marks its message as empty. The count leaves out comment rows, since they fill
        // no button.
        if (usable.size() == 26 && usable.last().caption != QLatin1String("ESC")) {
            rows << TovoLoggerCommon::MacroRow{QStringLiteral("ESC"), QStringLiteral("-")};
            TovoLoggerCommon::ReplaceMacroRows(kind, rows);
            usable << rows.last();
        }
        // The buttons end at index 26: rows past it are not shown.
        for (int i = 0; i <= kButtonsLastIndex; ++i) {
            const bool has = i < usable.size();
            QString message = has ? usable[i].message : QString();
            // "-" and a single space both stand for a button without a message. The stored message
            // becomes an empty string and the tooltip reads "Empty", while the caption is still
            // shown.
            const bool empty = message == QLatin1String("-") || message == QLatin1String(" ");
            MacroCaption[size_t(i)] = has ? usable[i].caption : QString();
            // Buttons beyond the last row get an empty caption and message too, so nothing of a
            // longer set shown earlier can still be sent. This must come before the skip for index
            // 24 and up.
            MacroMessage[size_t(i)] = empty ? QString() : message;
            if (!has && i >= 24) continue;  // the TNC row buttons keep their own captions
            Macro[size_t(i)]->setText(MacroCaption[size_t(i)]);
            Macro[size_t(i)]->setToolTip(empty ? QStringLiteral("Empty") : message);
        }
        // Every caption fits its button, as the window's other buttons do: the rows, and with them
        // the window's smallest size, are never narrower than their captions.
        bool changed = false;
        for (int i = 0; i < 24; ++i) {
            QPushButton* b = Macro[size_t(i)];
            // The 6 pixels are room around the text. A caption 40 pixels wide needs 46, one of 10
            // pixels would need 16 and gets the least width of 20.
            const int least = std::max(kButtonsLeastWidth, b->fontMetrics().horizontalAdvance(b->text()) + 6);
            if (b->minimumWidth() == least) continue;
            b->setMinimumWidth(least);
            changed = true;
        }
        // LoadMacros runs twice for each message button press, so the window's smallest size is
        // worked out again only when some button's width really changed.
        if (changed) ApplyMinimumSize();
        // The shared message texts follow window 1 only. Window 2 keeps its messages in its own
        // MacroMessage, so loading its set does not replace those of window 1.
        if (m_twin.n == 1)
            for (size_t i = 0; i < gDigitalMacroText.size(); ++i) gDigitalMacroText[i] = MacroMessage[i];
        gFollowOnText.clear();
    });
}

// Handles a press on one of the 27 buttons. It reloads the set so that the newest stored text is
// sent, settles which radio may transmit, acts by button index, then loads the set again.
// StartingFlag is true from the first load to the end, and the early return must lower it as well.
void DigitalWindow::macro_Mousedown(int index, int button, int shift, int x, int y) {
    (void)shift, (void)x, (void)y;
    if (index < 0 || index > kButtonsLastIndex) return;
    CommonWithVemb::Guard(this, "macro_Mousedown", [&] {
        if (button == 2) {
            OpenSetupOnMessages();
            return;
        }
        Station* s = gStation;
        // The window is named as the transmitting one before anything is sent, ahead of the radio
        // checks and the transmit calls below.
        if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(m_twin.n);
        LoadMacros(CurrentMacroSet());
        StartingFlag() = true;
        gFollowOnText.clear();
        if (gSO2R) {
            const auto other = OtherRadio();
            // The two-radio lockout matters only while the other radio is not receiving. With
            // setting 1 the press is dropped; with setting 2 the running transmission is aborted
            // and this press goes on. Any other value lets both go ahead.
            if (other && !other->isRX()) {
                if (gSO2RSingleTxLockout == 1) {
                    StartingFlag() = false;
                    return;
                }
                if (gSO2RSingleTxLockout == 2) {
                    const int first = m_twin.n;
                    // This window is aborted first and the other one after it: pressed in window
                    // 2, the order is 2, then 1. A window that is not loaded is passed over.
                    for (int nr : {first, first == 1 ? 2 : 1})
                        if (DigitalWindow* w = DigitalWindows::Loaded(nr)) w->AbortXmit();
                }
            }
        }
        // With both windows open, window 1 belongs to the left radio, so that radio is made active
        // before the TX, RX or message step picks it up.
        if (m_twin.n == 1 && DigitalWindows::Loaded(2) && s && s->leftradio()) s->leftradio()->MakeActiveRadio();
        if (index == 24) {
            if (rtfTx->toPlainText().isEmpty()) {
                rtfTx->clear();
                XmitOn(QString());
                rtfTx->setFocus();
            } else {
                // Transmission is switched on before the text in the box is handed over, and the
                // text stays in the box with the cursor put at its end, ready for more typing.
                XmitOn(QString());
                QString text = rtfTx->toPlainText();
                XmitMsg(text, QString(), 24);
                rtfTx->setFocus();
                rtfTx->moveCursor(QTextCursor::End);
            }
        } else if (index == 25) {
            rtfTx->clear();
            XmitOff();
            ColourButton(Macro[24], QColor(), Macro[24]->font().bold());
            ColourButton(Macro[25], kButtonsGreen, Macro[25]->font().bold());
            const auto active = s ? s->ActiveRadio() : nullptr;
            if (active) Installed(gDigitalEntryTargets).SetRedDot(active->RadioNr(), kButtonsDotOff);
        } else {
            // Window 1 alone follows the active radio and falls back to 1 without a station or
            // radio. With window 2 loaded, window 1 sends on radio 1. Window 2 sends on radio 2
            // when gTwoWindow is set, otherwise on 1.
            int radio = 1;
            if (m_twin.n == 1) {
                if (DigitalWindows::Loaded(2)) {
                    if (s) s->SetFocusWindowNr(1);
                    if (s && s->leftradio()) s->leftradio()->MakeActiveRadio();
                } else {
                    const auto active = s ? s->ActiveRadio() : nullptr;
                    radio = active && active->RadioNr() == 2 ? 2 : 1;
                }
            } else if (gTwoWindow) {
                if (s) s->SetFocusWindowNr(2);
                if (s && s->rightradio()) s->rightradio()->MakeActiveRadio();
                radio = 2;
            }
            QString message = MacroMessage[size_t(index)];
            Installed(gDigitalEntryTargets).SendRTTY(radio, message, MacroCaption[size_t(index)], 0);
        }
        // The deferred "{END}" text of the message just sent stays for its end of transmission.
        const QString deferred = gFollowOnText;
        // Loading the set clears gFollowOnText, hence the copy taken before and put back after.
        // Without it the "{END}" part of the message would be lost before the transmission ends.
        LoadMacros(CurrentMacroSet());
        gFollowOnText = deferred;
        StartingFlag() = false;
    });
}

// ================================================================ TX and RX buttons

void DigitalWindow::cmdTx_Click() {
    // Starts transmitting by hand. MMVARI is driven through its own TX button routine; the
    // RTTY-side engines go through XmitOn for an empty box and XmitMsg for a filled one.
    CommonWithVemb::Guard(this, "cmdTx_Click", [&] {
        const bool two = m_twin.n == 2;
        Timer2->stop();
        if (!two) TXBufAlreadySent = false;
        const bool boxEmpty = rtfTx->toPlainText().isEmpty();
        auto showTransmit = [this] {
            ColourButton(cmdAbort, QColor(), false);
            ColourButton(cmdTx, kButtonsRed, true);
            rtfTx->setFocus();
        };
        if (InterfaceType == QLatin1String("MMVARI")) {
            if (boxEmpty) {
                rtfTx->clear();
                gDigitalTransmitting = true;
            }
            if (PSKEngine) PSKEngine->BtnTX_OnLButtonClick();
            if (!boxEmpty) rtfTx->moveCursor(QTextCursor::End);
            showTransmit();
        } else if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Fldigi") ||
                   InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38")) {
            // Window 1 shows the red TX button before the engine is started, window 2 only after
            // the text has been handed over. Both end with the focus in the TX box.
            if (!two) showTransmit();
            TXBufAlreadySent = true;
            if (boxEmpty) {
                if (InterfaceType == QLatin1String("Fldigi") && Fldigi && Fldigi->Client()) Fldigi->Client()->nClearTX();
                rtfTx->clear();
                XmitOn(QString());
            } else {
                // The text gets the transmit mark in front, so "CQ TEST" in the box goes out as
                // "{TX}CQ TEST". The box itself is not changed.
                QString text = QStringLiteral("{TX}") + rtfTx->toPlainText();
                XmitMsg(text, QString(), 0);
                rtfTx->moveCursor(QTextCursor::End);
            }
            if (two) showTransmit();
        }
        // Stopped a second time, so that the timer is at rest on leaving whatever the focus
        // changes and engine calls above did to it.
        Timer2->stop();
    });
}

// Ends transmission by hand, in the steps each engine needs, then clears the TX box, starts Timer2
// and gives the focus back to the entry window. The last step runs for an unknown engine too.
void DigitalWindow::cmdAbort_Click() {
    CommonWithVemb::Guard(this, "cmdAbort_Click", [&] {
        const bool two = m_twin.n == 2;
        auto showReceive = [this] {
            ColourButton(cmdTx, QColor(), false);
            ColourButton(cmdAbort, kButtonsGreen, true);
        };
        if (InterfaceType == QLatin1String("MMVARI")) {
            showReceive();
            if (rtfRX[0]) rtfRX[0]->setFocus();
            if (PSKEngine) PSKEngine->cmbRX_Click();
            if (!rtfTx->toPlainText().isEmpty()) rtfTx->clear();
            Timer2->start();
        } else if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Other") ||
                   InterfaceType == QLatin1String("Dxp38")) {
            showReceive();
            if (two)
                XmitOff();
            else
                AbortXmit();
            rtfTx->clear();
            Timer2->start();
        } else if (InterfaceType == QLatin1String("Fldigi")) {
            // In window 1 the transmit flags drop before fldigi is told to stop, so code that runs
            // during the calls below already sees the window as not transmitting.
            if (!two) {
                gDigitalXmitOn = false;
                m_isWindowTransmitting = false;
            }
            showReceive();
            clsFldigiXMLRPC* client = Fldigi ? Fldigi->Client() : nullptr;
            if (client) client->StopTX();
            if (FldigiRxTextTimer) FldigiRxTextTimer->start();
            rtfTx->clear();
            Timer2->start();
            if (gStation) gStation->SetXmit(false, QString());
            TXBufAlreadySent = false;
            const auto radio = DIRadio();
            if (radio) radio->SetisRX(true);
            // fldigi's own text buffer is emptied last, after StopTX and after the radio is marked
            // as receiving. Clearing rtfTx alone would leave text that fldigi had already been
            // given.
            if (client) client->nClearTX();
            gDigitalTransmitting = false;
            if (radio) radio->DisableDataCodec();
        }
        CommonWithVemb::RefocusEntryWindow();
    });
}

// ================================================================ the TX box

void DigitalWindow::rtfTx_KeyPress(int keyAscii) {
    // Sends typed characters while the operator types. For MMTTY and fldigi a key counts only
    // during transmission; before that it merely stays in the box, and cmdTx_Click sends the box
    // as a whole.
    CommonWithVemb::Guard(this, "rtfTx_KeyPress", [&] {
        if (InterfaceType == QLatin1String("MMVARI")) {
            if (PSKEngine) PSKEngine->SendTXChar(keyAscii);
        } else if (InterfaceType == QLatin1String("MMTTY")) {
            if (!gDigitalTransmitting) return;
            TXBufAlreadySent = true;
            if (Mmtty && Mmtty->Control()) Mmtty->Control()->PostMmttyMessage(MmttyMessages::kSendCharacter, keyAscii);
        } else if (InterfaceType == QLatin1String("Fldigi")) {
            if (!gDigitalTransmitting) return;
            TXBufAlreadySent = true;
            if (Fldigi && Fldigi->Client()) Fldigi->Client()->sAddStringtoTXBuffer(QString(QChar(keyAscii)));
        } else if (InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38")) {
            // Escape is not sent to the TNC as a typed character. Only in window 1 with
            // gDxpTestMode on does it go out, as the single byte 27, which also ends that mode and
            // restarts Timer2.
            if (keyAscii == 27) {
                if (m_twin.n == 1 && gDxpTestMode) {
                    SendCommand(QByteArray(1, char(27)));
                    gDxpTestMode = false;
                    Timer2->start();
                }
                return;
            }
            // The TNC gets upper case: a typed "a" goes out as "A", although the box still shows
            // what was typed.
            SendCommand(QString(QChar(keyAscii)).toUpper().toLatin1());
        }
    });
}

void DigitalWindow::mnucleartx_Click() {
    rtfTx->clear();
    if (m_twin.n == 1) Timer2->start();
    CommonWithVemb::RefocusEntryWindow();
}

// ================================================================ Send Text File

void DigitalWindow::SendTextFile(const QString& path) {
    // The program's current folder stays as it is: a relative name is taken from the data folder.
    const QString full = QFileInfo(path).isAbsolute() ? path : Platform::DataFolder() + QLatin1Char('/') + path;
    QFile file(full);
    // A file that cannot be opened sends nothing; the focus simply returns to the entry window.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        CommonWithVemb::RefocusEntryWindow();
        return;
    }
    QStringList lines;
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString all = decode(file.readAll());
    file.close();
    lines = all.split(QLatin1Char('\n'));
    // A line end at the end of the file leaves an empty last piece after the split, which is no
    // line of its own. "CQ\nTEST\n" splits into "CQ", "TEST" and "", and becomes "{TX}CQ" and
    // "TEST", each closed with a carriage return, followed by "{RX}".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].endsWith(QLatin1Char('\r'))) lines[i].chop(1);
        lines[i] = (i == 0 ? QStringLiteral("{TX}") : QString()) + lines[i] + QLatin1Char('\r');
    }
    lines << QStringLiteral("{RX}");
    SendTextLines(lines, 0);
}

// Sends the lines from index next onwards. The list is taken by value because the fldigi branch
// leaves this method and resumes later with its own copy of the list and the next index.
void DigitalWindow::SendTextLines(QStringList lines, int next) {
    CommonWithVemb::Guard(this, "SendTextFile", [&] {
        for (int i = next; i < lines.size(); ++i) {
            QString line = lines[i];
            const bool tx = line.contains(QLatin1String("{TX}")) || line.contains(QLatin1String("{tx}"));
            const bool rx = line.contains(QLatin1String("{RX}"));
            // The marks are only orders to this loop, so they are taken out before sending. The
            // closing "{RX}" line becomes empty and, for MMTTY and fldigi, only switches the
            // transmission off.
            for (const char* m : {"{TX}", "{tx}", "{RX}"}) line.remove(QString::fromLatin1(m));
            if (InterfaceType == QLatin1String("MMVARI")) {
                if (tx) {
                    if (gStation) gStation->SetXmit(true, QString());
                    if (PSKEngine) PSKEngine->cmbTX_Click(QString(), false);
                }
                if (PSKEngine) PSKEngine->SendTXString(line);
                if (rx && PSKEngine) PSKEngine->StopTX();
            } else if (InterfaceType == QLatin1String("MMTTY")) {
                if (tx) XmitOn(QString());
                if (Mmtty && Mmtty->Control() && !line.isEmpty()) Mmtty->SendText(line);
                if (rx) XmitOff();
            } else if (InterfaceType == QLatin1String("Fldigi")) {
                if (tx) XmitOn(QString());
                clsFldigiXMLRPC* client = Fldigi ? Fldigi->Client() : nullptr;
                if (client && !line.isEmpty()) client->sAddStringtoTXBuffer(line);
                if (rx) XmitOff();
                // Window 1 lets fldigi take the line up before the next one, within a bound.
                if (m_twin.n == 1 && client && !rx && i + 1 < lines.size()) {
                    // The QPointer turns null if the engine is deleted during the wait. The
                    // condition then yields true without touching it, and the resumed call looks
                    // up Fldigi afresh.
                    const QPointer<FldigiEngine> engine(Fldigi);
                    WaitForEngine(
                        [engine] {
                            return !engine || !engine->Client() ||
                                   engine->Client()->sGetTRXStatus().compare(QLatin1String("tx"), Qt::CaseInsensitive) == 0;
                        },
                        QStringLiteral("Fldigi"), [this, lines, i] { SendTextLines(lines, i + 1); });
                    return;
                }
            } else if (InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38")) {
                if (gStation) gStation->SetXmit(false, QString());
                if (tx) XmitOn(QString());
                SendToDigitalPort(line.toLatin1(), true);
                if (rx) {
                    XmitOff();
                    gDigitalTransmitting = false;
                }
            }
        }
    });
}

// ================================================================ pause labels

bool DigitalWindow::ChannelPaused(int index) const {
    // Without a received-text processor no box counts as paused.
    return RxProcessor && RxProcessor->RxPaused(index);
}

void DigitalWindow::Channelpause_Click(int index) {
    BtnClicked = !BtnClicked;
    ChannelpauseRtn(index, QString());
}

// The control text decides: "True" pauses, an empty text toggles, and anything else ends the
// pause. The index counts over both windows and is brought down to the window's own label; an
// index outside the window's labels is ignored.
void DigitalWindow::ChannelpauseRtn(int index, const QString& control) {
    CommonWithVemb::Guard(this, "ChannelpauseRtn", [&] {
        const int local = index - m_twin.mainBase;
        if (m_twin.n == 2 && index < 5) return;
        if (local < 0 || local >= int(Channelpause.size()) || !Channelpause[size_t(local)]) return;
        QLabel* label = Channelpause[size_t(local)];
        // The pause itself is the received-text processor's: it holds the box's text meanwhile
        // and prints what it held when the pause ends.
        bool paused = RxProcessor && RxProcessor->RxPaused(index);
        auto setPaused = [&](bool on) {
            paused = on;
            if (RxProcessor) RxProcessor->pausevar(on, index);
        };
        const bool pauseOn = control == QLatin1String("True");
        if (paused && pauseOn) return;
        // The colour is noted only while the label is not paused. Noting it during a pause would
        // save the yellow, and the label could not return to its own colour.
        if (!paused) m_pauseColour[size_t(local)] = label->palette().color(QPalette::Window);
        QPalette p = label->palette();
        if (pauseOn || (control.isEmpty() && !paused)) {
            setPaused(true);
            p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0));
            p.setColor(QPalette::WindowText, m_pauseColour[size_t(local)]);
            if (m_twin.n == 1 && frQTC->isHidden()) Timer2->stop();
        } else {
            setPaused(false);
            // If updates of this very box are locked, they are released with the pause. A lock on
            // another box stays.
            if (m_updatesLockedBox && m_updatesLockedBox->Index() == index) UnlockRxUpdates();
            p.setColor(QPalette::Window, m_pauseColour[size_t(local)]);
            p.setColor(QPalette::WindowText, Qt::black);
            BtnClicked = false;
        }
        label->setPalette(p);
        if (m_twin.n == 2 && frQTC->isHidden()) {
            Timer2->stop();
            CommonWithVemb::RefocusEntryWindow();
        }
    });
}
