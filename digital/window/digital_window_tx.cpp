// The digital window's transmit path: every text the window puts on the air passes through
// XmitMsg, XmitOn, XmitOff and AbortXmit, which hand it to the engine the window runs; and the
// steps that restore the operating state when a transmission has ended.
//
// Waits (the PTT delay, the MMVARI hold, window 2's MMTTY stop, the dueling hand-over's pause)
// are continuations on the program's timers: the program keeps running meanwhile, and a wait on
// an engine that never reports gives up after EngineWaitLimitMs with a word on the status line.

#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/engines/tnc_port.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window.h"
#include "digital/window/rx_box.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "platform/comm_port.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "station/station.h"

using TovoLoggerCommon::TraceLine;

namespace {

const QColor kTxDotOn(0xFF, 0, 0);
const QColor kTxDotOff(0xC0, 0, 0);
const QColor kTxButtonRed(0xFF, 0, 0);
const QColor kTxButtonGreen(0, 0xC0, 0);
// Milliseconds between handing a message with {RX} to MMTTY and asking it to stop, used in
// XmitMsgMmtty. The next constant is the dueling hand-over's pause outside SO2R, and the last is
// the interval at which WaitForEngine asks again.
constexpr int kTxMmttyRxDelayMs = 400;
constexpr int kTxHandOverSettleMs = 350;
constexpr int kTxEnginePollMs = 10;

// Removes every occurrence of the macro, any letter case; true when there was one.
bool TxTakeMacro(QString& text, const QString& macro) {
    // The check has to come before the removal, because the caller's text is edited in place and
    // afterwards nothing tells that the macro was there. "{tx}" counts like "{TX}", and a text
    // holding it twice loses both.
    if (!text.contains(macro, Qt::CaseInsensitive)) return false;
    text.remove(macro, Qt::CaseInsensitive);
    return true;
}

// Takes out {PROFILE0} to {PROFILE8} in any letter case. In the MMTTY path CheckForProfiles must
// see the text before this runs, since the macros are gone afterwards.
void TxRemoveProfiles(QString& text) {
    for (int i = 0; i <= 8; ++i) text.remove(QStringLiteral("{PROFILE%1}").arg(i), Qt::CaseInsensitive);
}

int TxCQButton() { return CommonWithVemb::GetSetting(QStringLiteral("CQButton"), 0).toInt(); }

// Answers 0 when there is no station or no active radio. Callers rely on that: TxRedDot and
// SerialTransmitEnded skip their work for 0.
int TxActiveRadioNr() {
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    return active ? active->RadioNr() : 0;
}

void TxStationSetXmit(bool on, const QString& caption) {
    if (gStation) gStation->SetXmit(on, caption);
}

void TxRedDot(int radioNr, const QColor& colour) {
    if (radioNr > 0) Installed(gDigitalEntryTargets).SetRedDot(radioNr, colour);
}

// The file macros "{file:" and "{FILE:" (these two spellings only), each replaced by the named
// file's lines. A macro without its closing brace is dropped with the rest of the text; the
// search goes on after the inserted text, so a file that names itself cannot loop.
void TxExpandFileMacros(QString& text, const std::function<QString(const QString&)>& read) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype lower = text.indexOf(QLatin1String("{file:"), from);
        const qsizetype upper = text.indexOf(QLatin1String("{FILE:"), from);
        // Takes the nearer of the two spellings, where -1 means not found. With "{file:" at 12 and
        // "{FILE:" at 4 the result is 4; with one of them at -1 the other wins, and with both at
        // -1 the loop ends.
        qsizetype at = lower < 0 ? upper : (upper < 0 ? lower : std::min(lower, upper));
        if (at < 0) return;
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        if (close < 0) {
            text.truncate(at);
            return;
        }
        // 6 is the length of "{file:". For "{file:a.txt}" at position 0 the brace is at 11, so the
        // name is the 5 characters from 6 on, and the replacement covers all 12 characters.
        const QString name = text.mid(at + 6, close - at - 6);
        const QString contents = read(name);
        text.replace(at, close - at + 1, contents);
        from = at + contents.size();
    }
}

}  // namespace

// ================================================================ shared helpers

bool& DigitalWindow::StartingFlag() const { return m_twin.n == 2 ? gStartingXmit2 : gStartingXmit1; }

QString DigitalWindow::TransmitEngine() const { return InterfaceType; }

// Read from the settings at each call, so a changed keying type counts from the next transmission.
// Without a stored value the window counts as AFSK, which makes the key-on steps enable the
// radio's data codec.
QString DigitalWindow::KeyingType() const {
    return CommonWithVemb::GetSetting(m_twin.n == 2 ? QStringLiteral("MMTTY2Type") : QStringLiteral("MMTTY1Type"),
                                      QStringLiteral("AFSK"));
}

// The entry window that belongs to this digital window. Window 2 maps to entry window 2 only while
// gTwoWindow is set; with a single entry window both digital windows work with number 1.
int DigitalWindow::EntryRadioOfWindow() const { return m_twin.n == 2 && gTwoWindow ? 2 : 1; }

// An invalid QColor means "back to the default palette". The weight is set on each call, so a
// caller that wants to keep it passes the button's present bold state, as AbortXmit does.
void DigitalWindow::ColourButton(QPushButton* button, const QColor& colour, bool bold) {
    if (!button) return;
    QPalette p = button->palette();
    if (colour.isValid()) {
        p.setColor(QPalette::Button, colour);
        button->setPalette(p);
    } else {
        button->setPalette(QPalette());
    }
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

// With no active radio or a delay of 0, next runs before this returns; otherwise it runs later
// from the event loop. Callers must be right in both cases, so their closures hold copies rather
// than references to locals, and nothing after the call may count on next having run. The window
// is the timer's context, so Qt drops the call if the window is destroyed first.
void DigitalWindow::AfterPttDelay(std::function<void()> next) {
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    const int delay = active ? active->PTTDelay() : 0;
    if (delay <= 0) {
        next();
        return;
    }
    QTimer::singleShot(delay, this, std::move(next));
}

// Runs next once, either at once when done() already holds, or from a later poll when done() turns
// true or the time limit has passed. next therefore cannot take its call as proof that the engine
// is ready, and must check its pointers again.
void DigitalWindow::WaitForEngine(std::function<bool()> done, const QString& what, std::function<void()> next) {
    if (done()) {
        next();
        return;
    }
    // The bound runs on the program's clock, which a test moves.
    const QDateTime since = CW::UtcNow();
    // The function holds a shared pointer to itself so that it can schedule its next poll. That
    // cycle would keep it alive for good, hence the reset once the wait is over. The timer runs a
    // copy of the function, so the reset does not destroy the closure being executed.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, done, what, next, since, poll] {
        if (done()) {
            next();
        } else if (since.msecsTo(CW::UtcNow()) >= EngineWaitLimitMs) {
            // The engine never reported: go on as if it had, and say so (last, so that what
            // the going on shows does not cover it).
            next();
            TovoLoggerCommon::StatusBarMessage(what + QStringLiteral(" did not answer: going on"), true, false,
                                               m_twin.n);
        } else {
            QTimer::singleShot(kTxEnginePollMs, this, *poll);
            return;
        }
        *poll = nullptr;  // ends the self-reference
    };
    QTimer::singleShot(kTxEnginePollMs, this, *poll);
}

// Turns the running engine's AFC on before a CQ goes out. It needs message index 0, the letters
// "CQ" somewhere in the text, the menu switch checked and the matching entry window in run mode;
// if one is missing, nothing changes.
void DigitalWindow::AfcAtCQPoint(const QString& text, int index, bool fldigiRunBox) {
    if (index != 0 || !text.contains(QLatin1String("CQ"), Qt::CaseInsensitive) || !mnuAFCwithCQ->isChecked()) return;
    // The condition groups as (fldigiRunBox or window 1) ? 1 : the window's own entry radio. The
    // Fldigi path thus looks at entry window 1's run state from either digital window.
    const int radio = fldigiRunBox || m_twin.n == 1 ? 1 : EntryRadioOfWindow();
    EntryWindowServices* entry = gStationView ? gStationView->EntryWindowFor(radio) : nullptr;
    if (!entry || !entry->IsRunning()) return;
    if (InterfaceType == QLatin1String("MMVARI") && PSKEngine) PSKEngine->AFCon();
    if (InterfaceType == QLatin1String("MMTTY") && Mmtty) Mmtty->MMTTYAFCWithCQ(0);
    if (InterfaceType == QLatin1String("Fldigi") && Fldigi && Fldigi->Client()) Fldigi->Client()->bSetAFCStatus(true);
}

// Counterpart for message index 2, called after the text has been handed to the engine, while the
// CQ point comes before it. The menu switch and the run state still decide, since the call goes
// through AfcAtCQPoint with arguments that pass its first two tests.
void DigitalWindow::AfcAtTUPoint(const QString& text, int index, bool fldigiRunBox) {
    if (index != 2 || !text.contains(QLatin1String("TU"), Qt::CaseInsensitive)) return;
    // The same switch as at the CQ point, with the TU text standing in for "CQ".
    QString asCQ = QStringLiteral("CQ");
    AfcAtCQPoint(asCQ, 0, fldigiRunBox);
}

// The global is emptied before its text runs. A second call arriving while the macros work then
// finds nothing to repeat, and any deferred text those macros leave behind survives for a later
// call.
void DigitalWindow::RunAfterSendMacros() {
    if (gFollowOnText.isEmpty()) return;
    const QString deferred = gFollowOnText;
    gFollowOnText.clear();
    (void)TovoLoggerCommon::StringSubstitutions(deferred);
}

// False means that there is no comm port behind the window, and XmitOff leaves the button colours
// alone then. Empty bytes with a port present count as success. With byteByByte each byte is a
// separate Output call, which the TNC path uses; the DXP-38 text goes out in one piece.
bool DigitalWindow::SendToDigitalPort(const QByteArray& bytes, bool byteByByte) {
    TovoPort* port = m_twin.n == 2 ? gDigitalPort2 : gDigitalPort1;
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line) return false;
    if (bytes.isEmpty()) return true;
    if (byteByByte)
        for (char c : bytes) line->Output(QByteArray(1, c));
    else
        line->Output(bytes);
    return true;
}

// The buttons reloaded at the end of a TNC or DXP-38 transmission: the message's deferred
// "{END}" text is still to run afterwards, so the reload does not discard it.
void DigitalWindow::ReloadButtonsKeepingDeferredText() {
    const QString deferred = gFollowOnText;
    LoadMacros(CurrentMacroSet());
    gFollowOnText = deferred;
}

void DigitalWindow::SendCommand(const QByteArray& text) { SendToDigitalPort(text, false); }

// ================================================================ XmitMsg

void DigitalWindow::XmitMsg(QString& text, const QString& caption, int index) {
    CommonWithVemb::Guard(this, "XmitMsg", [&] {
        // "!" must be replaced before "^" becomes "!". With the partner call ABC, "! TU^" turns
        // into "ABC TU!"; in the other order the literal mark would become a second call.
        text.replace(QLatin1Char('!'), QTCPartnerCall);
        text.replace(QLatin1Char('^'), QLatin1Char('!'));
        // Files are read in after the two replacements above, so "!" and "^" inside a file stay as
        // written. The macros handled from here on, such as {DELALL}, {TX} and {RX}, do work from
        // within a file.
        TxExpandFileMacros(text, [this](const QString& name) { return ReadTextFile(name); });
        if (text.contains(QLatin1String("CQ"), Qt::CaseInsensitive) && IsClearGrabOnCQ()) Calltext->clear();
        if (text.contains(QLatin1String("{DELALL}"))) {
            Calltext->clear();
            text.remove(QStringLiteral("{DELALL}"));
        }
        if (text.contains(QLatin1String("{DELTOP}"))) {
            DeleteTopGrabEntry();
            text.remove(QStringLiteral("{DELTOP}"));
        }
        if (text.contains(QLatin1String("{DELSEL}"))) {
            // takeItem hands the item over to the caller, so it has to be deleted here. After
            // {DELALL} or a clear on CQ the list has no current row, and {DELSEL} then deletes
            // nothing.
            if (Calltext->currentRow() >= 0) delete Calltext->takeItem(Calltext->currentRow());
            text.remove(QStringLiteral("{DELSEL}"));
        }
        // A message made up of nothing but list macros has done its work by now and must not key
        // the transmitter.
        if (text.isEmpty()) return;
        TransmitText(text, caption, index);
    });
}

// Picks the path by the engine the window runs; with another or an empty InterfaceType the text is
// dropped. The serial path gets no index because it has no AFC points.
void DigitalWindow::TransmitText(QString& text, const QString& caption, int index) {
    if (InterfaceType == QLatin1String("MMVARI"))
        XmitMsgMmvari(text, caption, index);
    else if (InterfaceType == QLatin1String("MMTTY"))
        XmitMsgMmtty(text, caption, index);
    else if (InterfaceType == QLatin1String("Fldigi"))
        XmitMsgFldigi(text, caption, index);
    else if (InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38"))
        XmitMsgSerial(text, caption);
}

void DigitalWindow::XmitMsgMmvari(QString& text, const QString& caption, int index) {
    const bool two = m_twin.n == 2;
    AfcAtCQPoint(text, index, false);
    if (gDigitalEntryTargets && !gDigitalEntryTargets->IsMinimized(EntryRadioOfWindow()) && rtfRX[0])
        rtfRX[0]->setFocus();
    bool rx = false;
    // Window 1 takes {RX} out before the wait, window 2 only after it. A message of just "{RX}" is
    // thus empty in window 1 and stops the engine at once, while in window 2 it still waits for
    // the hold to end.
    if (!two) rx = TxTakeMacro(text, QStringLiteral("{RX}"));
    TxRemoveProfiles(text);
    const QString tuText = text;
    // The part that follows the hold: text first, then the TX command, then the stop, so that a
    // message carrying both {TX} and {RX} has its text queued before the engine is told to start
    // and to finish. The closure owns copies of what it needs, since the caller's text may be gone
    // when it runs.
    auto rest = [this, two, rx, caption, index, tuText](QString queued) {
        bool tx = false;
        bool stop = rx;
        if (!queued.isEmpty()) {
            tx = TxTakeMacro(queued, QStringLiteral("{TX}"));
            if (two) stop = TxTakeMacro(queued, QStringLiteral("{RX}"));
            if (PSKEngine) PSKEngine->SendTXString(queued);
        }
        // Window 1 does not repeat the TX command while gDigitalXmitOn is set; its text simply
        // joins the running transmission. Window 2 passes the command on each time.
        if (tx && (two || !gDigitalXmitOn)) {
            TraceLine(QStringLiteral("Send TX Command To PSKEngine"), TovoLoggerCommon::kTraceDigital);
            if (PSKEngine) PSKEngine->cmbTX_Click(caption, true);
        }
        if (stop) {
            if (!two) TraceLine(QStringLiteral("Send RX Command To PSKEngine"), TovoLoggerCommon::kTraceDigital);
            if (PSKEngine) PSKEngine->StopTX();
        }
        AfcAtTUPoint(tuText, index, false);
    };
    if (text.isEmpty() || !PSKEngine) {
        rest(text);
        return;
    }
    // The engine window can be closed during the wait. The QPointer then turns null, which ends
    // the wait, and rest tests PSKEngine again before each use.
    const QPointer<PskEngineWindow> engine(PSKEngine);
    WaitForEngine([engine] { return !engine || !engine->holdTX; }, QStringLiteral("MMVARI"),
                  [rest, queued = text] { rest(queued); });
}

void DigitalWindow::XmitMsgMmtty(QString& text, const QString& caption, int index) {
    const bool two = m_twin.n == 2;
    if (Mmtty) Mmtty->CheckForProfiles(text);
    if (!text.isEmpty()) {
        if (text.contains(QLatin1String("CQ"), Qt::CaseInsensitive)) {
            gDuelingInterrupted = false;
            gLastSentKey = 0;
        }
        AfcAtCQPoint(text, index, false);
        // Raised for a text that will be sent and lowered at the end of rest, so it also covers
        // the PTT delay in between. Code that returns early from here on has to lower it, or
        // TransmitState keeps reporting a starting transmission.
        StartingFlag() = true;
    }
    auto rest = [this, two, index, queued = text]() mutable {
        // {RX} must be noted before it is stripped, because MMTTY gets the text without it and the
        // return to receive is carried out here by XmitOff.
        const bool rx = queued.contains(QLatin1String("{RX}"), Qt::CaseInsensitive);
        TxTakeMacro(queued, QStringLiteral("{TX}"));
        TxTakeMacro(queued, QStringLiteral("{RX}"));
        const QString tuText = queued;
        TxRemoveProfiles(queued);
        // Text typed into the transmit box goes out behind the message unless it has been sent
        // already.
        if (!rtfTx->toPlainText().isEmpty() && !TXBufAlreadySent) queued += rtfTx->toPlainText();
        if (!two)
            TraceLine(QStringLiteral("Send message Buffer to MMTTY Msg=") + queued, TovoLoggerCommon::kTraceDigital);
        if (Mmtty && Mmtty->Control()) Mmtty->SendText(queued);
        // The stop flag is tested twice: now, and again when the delay is over. An XmitOff that
        // came in between has set the flag, so the delayed call does not ask for a second stop.
        if (rx && !m_xmitStopRequested)
            QTimer::singleShot(kTxMmttyRxDelayMs, this, [this] {
                if (!m_xmitStopRequested) XmitOff();
            });
        // Window 2 looks for "TU" in the text with the typed text added, window 1 in the message
        // alone.
        AfcAtTUPoint(two ? queued : tuText, index, false);
        StartingFlag() = false;
    };
    // A {TX} message that arrives while the window is already transmitting skips the PTT delay and
    // the radio steps, and its text is handed straight to MMTTY.
    if (text.contains(QLatin1String("{TX}"), Qt::CaseInsensitive) && !m_isWindowTransmitting) {
        const QString cap = caption;
        AfterPttDelay([this, two, cap, rest]() mutable {
            if (const auto radio = DIRadio()) {
                radio->MakeActiveRadio();
                if (KeyingType() == QLatin1String("AFSK")) radio->EnableDataCodec();
            }
            TxStationSetXmit(true, cap);
            m_abortRequested = false;
            if (!two) gDigitalTransmitting = true;
            rest();
        });
        return;
    }
    rest();
}

void DigitalWindow::XmitMsgFldigi(QString& text, const QString& caption, int index) {
    if (!FldigiCanSend()) return;
    TxRemoveProfiles(text);
    if (text.contains(QLatin1String("CQ"), Qt::CaseInsensitive)) {
        gDuelingInterrupted = false;
        gLastSentKey = 0;
    }
    AfcAtCQPoint(text, index, true);
    // A message without {TX} (one from a message file written before it was needed) adds its text
    // to what fldigi is sending. In receive that text would wait in fldigi and go out ahead of
    // the next message keyed; it is keyed now instead and fldigi returns to receive after it.
    const bool keyed = text.contains(QLatin1String("{TX}"), Qt::CaseInsensitive);
    // Three sources are asked, because the window's own flags and fldigi's reported state need not
    // change together. Any one of them saying "transmit" is enough to treat the text as an
    // addition.
    const bool sending = m_isWindowTransmitting || m_isFldigiTransmitting ||
                         (Fldigi && Fldigi->FldigiTrxState() == QLatin1String("transmit"));
    // With fldigi in receive, "TEST" is keyed and gets a closing return to receive. The same text
    // during a transmission is just appended, without an end of its own. A blank text keys
    // nothing.
    const bool keyForIt = !keyed && !sending && !text.trimmed().isEmpty();
    auto rest = [this, index, keyForIt, queued = text]() mutable {
        const bool rx = keyForIt || queued.contains(QLatin1String("{RX}"), Qt::CaseInsensitive);
        TxTakeMacro(queued, QStringLiteral("{TX}"));
        TxTakeMacro(queued, QStringLiteral("{RX}"));
        const QString tuText = queued;
        if (!rtfTx->toPlainText().isEmpty() && !TXBufAlreadySent) queued += rtfTx->toPlainText();
        if (FldigiRxTextTimer) FldigiRxTextTimer->start();
        if (Fldigi && Fldigi->Client()) Fldigi->Client()->sAddStringtoTXBuffer(queued);
        // Must follow the text: for fldigi XmitOff appends "^R" to the same buffer, and fldigi
        // acts on it when it gets there. Put in first, it would end the transmission ahead of the
        // message.
        if (rx) XmitOff();
        AfcAtTUPoint(tuText, index, true);
    };
    if (keyed || keyForIt)
        XmitOnThen(caption, rest);
    else
        rest();
}

void DigitalWindow::XmitMsgSerial(QString& text, const QString& caption) {
    const bool dxp = InterfaceType == QLatin1String("Dxp38");
    if (text.contains(QString(QChar(128)) + QChar(6))) {
        DTRReset();
    }
    TxRemoveProfiles(text);
    TxStationSetXmit(false, QString());
    const bool tx = TxTakeMacro(text, QStringLiteral("{TX}"));
    const bool rx = TxTakeMacro(text, QStringLiteral("{RX}"));
    // Runs directly, or after the key-on steps when the message had {TX}. toLatin1 yields one byte
    // for each character, so characters outside Latin-1 cannot be sent this way.
    auto rest = [this, dxp, rx, queued = text] {
        SendToDigitalPort(queued.toLatin1(), !dxp);
        if (!rx) return;
        XmitOff();
        // A TNC is finished later, when its "cmd:" prompt arrives and TNCCmdPromptFound does the
        // closing steps. The DXP-38 path does them here, right after the stop.
        if (!dxp) return;
        gDigitalTransmitting = false;
        SerialTransmitEnded();
    };
    if (tx)
        XmitOnThen(caption, rest);
    else
        rest();
}

// The closing steps of a TNC or DXP-38 transmission: deferred text, the dot, the repeat and a
// pending semi-automatic CQ.
void DigitalWindow::SerialTransmitEnded() {
    // XmitOff has normally run the deferred text already, so this finds work only if those macros
    // left new text behind.
    RunAfterSendMacros();
    const int active = TxActiveRadioNr();
    if (active > 0 && gDigitalEntryTargets) {
        gDigitalEntryTargets->SetRedDot(active, kTxDotOff);
        gDigitalEntryTargets->RearmRepeat(active);
    }
    if (gPendingSCQ) SCQStart();
}

// ================================================================ XmitOn

void DigitalWindow::XmitOn(const QString& caption) { XmitOnThen(caption, [] {}); }

// Keys the transmitter by port type and then runs next, which usually sends the text. If fldigi
// cannot send, the port is absent or the port type is none of the three, next is not called and
// the message is dropped. The call may return before anything is keyed, because of the PTT delay.
void DigitalWindow::XmitOnThen(const QString& caption, std::function<void()> next) {
    if (InterfaceType == QLatin1String("Fldigi") && !FldigiCanSend()) return;
    gDigitalTransmitting = true;
    // An abort asked for before (Esc stops the digital window in receive too) does not concern
    // this transmission: its end tells the whole station, not only the window's radio.
    m_abortRequested = false;
    StartingFlag() = true;
    const bool two = m_twin.n == 2;
    const QString type = PortType();
    TovoPort* port = two ? gDigitalPort2 : gDigitalPort1;
    // The starting flag drops before next runs. By then the branches below have raised
    // gDigitalXmitOn, so TransmitState goes from starting to transmitting without a gap.
    auto done = [this, next] {
        StartingFlag() = false;
        next();
    };
    if (type == QLatin1String("Soundcard")) {
        if (two) {
            const auto radio = DIRadio();
            TraceLine(QStringLiteral("XmitOn() TX PTT ON Command for radio ") + QString::number(radio ? radio->RadioNr() : RadioNr),
                      TovoLoggerCommon::kTraceDigital);
        }
        AfterPttDelay([this, two, caption, done] {
            gDigitalXmitOn = true;
            m_isWindowTransmitting = true;
            if (const auto radio = DIRadio()) {
                radio->MakeActiveRadio();
                // AFSK sends its tones through the radio's data input, so the codec is needed
                // there. Window 1 with fldigi enables it whatever the keying type says.
                if (KeyingType() == QLatin1String("AFSK") || (!two && InterfaceType == QLatin1String("Fldigi")))
                    radio->EnableDataCodec();
            }
            TxStationSetXmit(true, caption);
            // MMTTY and fldigi are told to transmit only after the radio and the station are
            // switched. Another engine on a sound card port gets no start command here.
            if (InterfaceType == QLatin1String("MMTTY") && Mmtty && Mmtty->Control()) {
                Mmtty->Control()->SetTransmit(true);
            } else if (InterfaceType == QLatin1String("Fldigi")) {
                m_isFldigiTransmitting = true;
                ColourButton(cmdTx, kTxButtonRed, cmdTx->font().bold());
                ColourButton(cmdAbort, QColor(), cmdAbort->font().bold());
                if (Fldigi && Fldigi->Client()) Fldigi->Client()->StartTX();
            }
            done();
        });
        return;
    }
    if (type == QLatin1String("Other")) {
        // Window 1 gives up before the PTT delay when there is no port; window 2 makes the same
        // test after it, once its radio has been made active.
        if (!two && !(port && port->CommPort())) {
            StartingFlag() = false;
            return;
        }
        AfterPttDelay([this, two, caption, done, port] {
            if (const auto radio = DIRadio()) radio->MakeActiveRadio();
            // The expanded text is written back into slot 24. Another key-on before the slot is
            // loaded again therefore expands this result, not the macro as the operator wrote it.
            MacroMessage[24] = TovoLoggerCommon::StringSubstitutions(MacroMessage[24]);
            if (two && !(port && port->CommPort())) {
                StartingFlag() = false;
                return;
            }
            SendToDigitalPort(MacroMessage[24].toLatin1(), false);
            ColourButton(Macro[25], QColor(), false);
            ColourButton(Macro[24], QColor(), true);
            TxStationSetXmit(true, caption);
            ColourButton(Macro[24], kTxButtonRed, true);
            ColourButton(Macro[25], QColor(), false);
            TxRedDot(TxActiveRadioNr(), kTxDotOn);
            gDigitalTransmitting = true;
            gDigitalXmitOn = true;
            m_isWindowTransmitting = true;
            done();
        });
        return;
    }
    if (type == QLatin1String("Dxp38")) {
        AfterPttDelay([this, caption, done] {
            if (Dxp38) Dxp38->PTTOn();
            if (const auto radio = DIRadio()) radio->MakeActiveRadio();
            TxStationSetXmit(true, caption);
            TxRedDot(TxActiveRadioNr(), kTxDotOn);
            gDigitalTransmitting = true;
            gDigitalXmitOn = true;
            m_isWindowTransmitting = true;
            done();
        });
        return;
    }
    StartingFlag() = false;
}

// ================================================================ XmitOff

void DigitalWindow::ReleaseSerialRadio() {
    // Window 1 always releases through the station. Window 2 does so too after a normal end, but
    // after an abort it takes just its own radio out of transmit. The abort flag is used up here,
    // so the next end is a normal one again.
    if (m_twin.n == 1) {
        if (const auto radio = DIRadio()) radio->SetisRX(true);
        TxStationSetXmit(false, QString());
    } else if (m_abortRequested) {
        if (const auto radio = DIRadio()) radio->SetXmit(false);
        m_abortRequested = false;
    } else {
        TxStationSetXmit(false, QString());
    }
}

void DigitalWindow::XmitOff() {
    // A failure inside is not the operator's business: the transmission ends regardless.
    try {
        const bool two = m_twin.n == 2;
        if (InterfaceType == QLatin1String("MMTTY")) {
            // Tells a delayed stop from XmitMsgMmtty that the stop has been requested. It stays
            // set here; AbortXmit clears it.
            m_xmitStopRequested = true;
            if (Mmtty && Mmtty->Control()) Mmtty->Control()->StopTransmit(1);
            gDigitalTransmitting = false;
            if (two) {
                // This polls without blocking, so XmitOff returns at once. For MMTTY nothing in
                // this function lowers m_isWindowTransmitting; if it stays raised, the time limit
                // still brings the keyboard back to the entry window.
                WaitForEngine([this] { return !m_isWindowTransmitting; }, QStringLiteral("MMTTY"), [this] {
                    const auto radio = DIRadio();
                    TraceLine(QStringLiteral("XmitOff() TX PTT OFF Command for radio ") +
                                  QString::number(radio ? radio->RadioNr() : RadioNr),
                              TovoLoggerCommon::kTraceDigital);
                    CommonWithVemb::RefocusEntryWindow();
                });
            }
            // MMTTY skips the hand-over test below. Its end sequence "FMRDN" has a D step that
            // makes the same test when the transmission is really over.
            return;
        }
        if (InterfaceType == QLatin1String("Fldigi")) {
            // The transmission goes on after this returns, until fldigi has sent what stands
            // before "^R". That is why the transmit flags are not lowered in this branch.
            if (Fldigi && Fldigi->Client()) Fldigi->Client()->sAddStringtoTXBuffer(two ? QStringLiteral("^R") : QStringLiteral(" ^R"));
        } else if (InterfaceType == QLatin1String("Other")) {
            // The reload comes before slot 25 is expanded, so that the expansion works on freshly
            // loaded macros and is not overwritten by them.
            ReloadButtonsKeepingDeferredText();
            MacroMessage[25] = TovoLoggerCommon::StringSubstitutions(MacroMessage[25]);
            if (SendToDigitalPort(MacroMessage[25].toLatin1(), false)) {
                ColourButton(Macro[24], QColor(), false);
                ColourButton(Macro[25], QColor(), true);
            }
            ReleaseSerialRadio();
            rtfTx->clear();
            if (two) Timer2->start();
            // The deferred macros run while the transmit flags are still raised, so code they
            // reach sees the window as transmitting. The transmit box is already empty, so typed
            // text cannot be picked up a second time.
            RunAfterSendMacros();
            gDigitalTransmitting = false;
            gDigitalXmitOn = false;
            m_isWindowTransmitting = false;
        } else if (InterfaceType == QLatin1String("Dxp38")) {
            ReloadButtonsKeepingDeferredText();
            if (Dxp38) Dxp38->PTTOff();
            ReleaseSerialRadio();
            rtfTx->clear();
            RunAfterSendMacros();
            gDigitalTransmitting = false;
            gDigitalXmitOn = false;
            m_isWindowTransmitting = false;
        }
        if (IsDuelingHandOverDue()) {
            TxStationSetXmit(false, QString());
            DuelingHandOver();
        } else {
            CommonWithVemb::RefocusEntryWindow();
        }
    } catch (const std::exception&) {
    }
}

// ================================================================ AbortXmit

void DigitalWindow::AbortXmit() {
    CommonWithVemb::Guard(this, "AbortXmit", [&] {
        const bool two = m_twin.n == 2;
        // Set for each engine, but read by ReleaseSerialRadio for window 2. If no serial release
        // uses it up, the next key-on clears it.
        m_abortRequested = true;
        if (InterfaceType == QLatin1String("MMVARI")) {
            if (PSKEngine) PSKEngine->AbortTX();
            CommonWithVemb::RefocusEntryWindow();
            gDigitalTransmitting = false;
            Timer2->start();
        } else if (InterfaceType == QLatin1String("MMTTY")) {
            if (!two) TraceLine(QStringLiteral("DI1-AbortXmit-StopTX Sent to MMTTY"), TovoLoggerCommon::kTraceDigital);
            if (Mmtty && Mmtty->Control()) Mmtty->Control()->StopTransmit(0);
            if (!two) TraceLine(QStringLiteral("DI1-AbortXmit-StopTX Sent to MMTTY"), TovoLoggerCommon::kTraceDigital);
            gDigitalTransmitting = false;
            gDigitalXmitOn = false;
            m_isWindowTransmitting = false;
            // Without this the flag from an earlier XmitOff would keep the next message's {RX}
            // from scheduling its stop.
            m_xmitStopRequested = false;
            rtfTx->clear();
        } else if (InterfaceType == QLatin1String("Fldigi")) {
            if (Fldigi && Fldigi->Client()) Fldigi->Client()->AbortTX();
            TxRedDot(two ? TxActiveRadioNr() : 1, kTxDotOff);
            rtfTx->clear();
            if (Fldigi && Fldigi->Client()) Fldigi->Client()->nClearTX();
            if (FldigiRxTextTimer) FldigiRxTextTimer->start();
            Timer2->start();
        } else if (InterfaceType == QLatin1String("Other")) {
            TxStationSetXmit(false, QString());
            if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(m_twin.n);
            // A copy is passed, so slot 26 keeps its text whatever SendRTTY does with its
            // argument.
            QString escape = MacroMessage[26];
            Installed(gDigitalEntryTargets).SendRTTY(EntryRadioOfWindow(), escape, QString(), 0);
            ColourButton(Macro[24], QColor(), Macro[24]->font().bold());
            ColourButton(Macro[25], kTxButtonGreen, Macro[25]->font().bold());
            TxRedDot(two ? TxActiveRadioNr() : 1, kTxDotOff);
            gDigitalTransmitting = false;
            rtfTx->clear();
            Timer2->start();
        } else if (InterfaceType == QLatin1String("Dxp38")) {
            TxStationSetXmit(false, QString());
            if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(m_twin.n);
            ColourButton(cmdTx, QColor(), cmdTx->font().bold());
            ColourButton(cmdAbort, kTxButtonGreen, cmdAbort->font().bold());
            DTRReset();
            if (Dxp38) Dxp38->PTTOff();
            TxRedDot(two ? TxActiveRadioNr() : 1, kTxDotOff);
            gDigitalTransmitting = false;
            rtfTx->clear();
            Timer2->start();
        }
        // This settles the weights for every engine: Abort bold, TX normal. The colouring above
        // can therefore leave the weights as they were.
        for (auto [button, bold] : {std::pair{cmdTx, false}, std::pair{cmdAbort, true}}) {
            QFont f = button->font();
            f.setBold(bold);
            button->setFont(f);
        }
        CommonWithVemb::RefocusEntryWindow();
    });
}

// ================================================================ end of transmission

void DigitalWindow::EndStepF(int windowRadioNr) {
    DigitalEntryTargets& entry = Installed(gDigitalEntryTargets);
    Station* s = gStation;
    if (!s) return;
    const int active = TxActiveRadioNr();
    // A message sent on the other window must not move the keyboard. The mark is cleared when this
    // window's radio is the active one, but the focus steps below are skipped either way.
    if (entry.SentOnOtherWindow()) {
        if (active == windowRadioNr) entry.ClearSentOnOtherWindow();
        return;
    }
    if (gTwoWindow && active > 0 && entry.IsEnabledAndVisible(active) && s->AreBothCallsBlank() && !gFocusOther &&
        (!RadioCodes::IsSO2VDualRx || active == s->FocusWindowNr()))
        entry.Activate(active);
    // Swaps the focus when the last message went out from another radio than this window's.
    // gFocusOtherAlwaysSwap does it even with a call typed; otherwise both call fields must be
    // blank, so that typing is not interrupted.
    if (gLastSentRadioNr != windowRadioNr) {
        if (gFocusOther && gFocusOtherAlwaysSwap)
            entry.SwapFocus(windowRadioNr == 2 ? 2 : 1);
        else if (gFocusOther && s->AreBothCallsBlank())
            entry.SwapFocus(windowRadioNr == 2 ? 2 : 1);
    }
}

void DigitalWindow::EndStepM() { RunAfterSendMacros(); }

// A number other than 1 or 2 skips its half, so a caller can rearm the repeat without touching a
// dot, or the reverse.
void DigitalWindow::EndStepR(int dotWindowNr, int timerWindowNr) {
    DigitalEntryTargets& entry = Installed(gDigitalEntryTargets);
    if (dotWindowNr == 1 || dotWindowNr == 2) entry.SetRedDot(dotWindowNr, kTxDotOff);
    if (timerWindowNr == 1 || timerWindowNr == 2) entry.RearmRepeat(timerWindowNr);
}

// Due when the last key sent was the CQ button, dueling is on and uninterrupted, and no call has
// been typed. With the default button 0, a CQ message that set gLastSentKey to 0 matches. If no
// entry window has the focus, its call field counts as empty.
bool DigitalWindow::IsDuelingHandOverDue() {
    if (gLastSentKey != TxCQButton() || !gDuelingCQs || gDuelingInterrupted) return false;
    if (gDigitalEntryTargets && gDigitalEntryTargets->CallTypedSinceSend()) return false;
    const int focus = gStation ? gStation->FocusWindowNr() : 0;
    EntryWindowServices* w = (focus == 1 || focus == 2) && gStationView ? gStationView->EntryWindowFor(focus) : nullptr;
    return !w || w->CallSignText().isEmpty();
}

void DigitalWindow::EndStepD() {
    if (IsDuelingHandOverDue()) DuelingHandOver();
}

// The dueling-CQ hand-over: the radio that has just finished keeps the keyboard, the other one
// is armed to call (repeat timer Tag: the CQ key + 32 from radio 1, + 64 from radio 2, as the
// entry window's repeat timer reads it), after a settling pause outside SO2R.
void DigitalWindow::DuelingHandOver() {
    Station* s = gStation;
    if (!s) return;
    DigitalEntryTargets& entry = Installed(gDigitalEntryTargets);
    // Held through the settling pause and lowered in arm, so the radio swap rule sees a starting
    // transmission while the radios change over.
    StartingFlag() = true;
    const bool fromRadio1 = TxActiveRadioNr() == 1 && (m_twin.n == 2 || s->FocusWindowNr() == 1);
    if (const auto next = fromRadio1 ? s->rightradio() : s->leftradio()) next->MakeActiveRadio();
    entry.Activate(fromRadio1 ? 1 : 2);
    const int target = fromRadio1 ? 2 : 1;
    // With CQ button 2 the tag is "34" when radio 1 has finished and "66" when radio 2 has.
    const QString tag = QString::number(TxCQButton() + (fromRadio1 ? 32 : 64));
    auto arm = [this, target, tag] {
        if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(target);
        // Dueling is tested again because the operator can switch it off during the pause. The
        // starting flag is lowered in either case.
        if (gDigitalEntryTargets && gDuelingCQs) gDigitalEntryTargets->ArmDuelingRepeat(target, tag, gDuelingCQTime);
        StartingFlag() = false;
    };
    if (gSO2R)
        arm();
    else
        QTimer::singleShot(kTxHandOverSettleMs, this, arm);
}

void DigitalWindow::EndStepN() {
    if (const auto radio = DIRadio()) emit radio->DigitalXmitStopped();
    if (gPendingSCQ) SCQStart();
}

// Each adapter's order of the steps: F focus, M deferred macros, R repeat re-arm, D dueling
// hand-over, N notify and pending SCQ, "n" the SCQ half of N only.
QString DigitalWindow::EndStepOrder(const QString& adapter) {
    // The TNC order matches what TNCCmdPromptFound does by direct calls. An unknown adapter name
    // gives an empty order, and RunEndSteps then does nothing.
    if (adapter == QLatin1String("MMTTY1") || adapter == QLatin1String("MMTTY2")) return QStringLiteral("FMRDN");
    if (adapter == QLatin1String("Fldigi")) return QStringLiteral("MRFN");
    if (adapter == QLatin1String("TNC")) return QStringLiteral("MRn");
    return {};
}

void DigitalWindow::RunEndSteps(const QString& adapter, int windowRadioNr, int dotWindowNr, int timerWindowNr) {
    CommonWithVemb::Guard(this, "RunEndSteps", [&] {
        // The letters are case-sensitive: "N" and "n" are different steps. All steps share one
        // Guard call, so a step that throws keeps the later ones from running.
        for (QChar step : EndStepOrder(adapter)) {
            switch (step.unicode()) {
                case 'F': EndStepF(windowRadioNr); break;
                case 'M': EndStepM(); break;
                case 'R': EndStepR(dotWindowNr, timerWindowNr); break;
                case 'D': EndStepD(); break;
                case 'N': EndStepN(); break;
                case 'n':
                    if (gPendingSCQ) SCQStart();
                    break;
                default: break;
            }
        }
    });
}

// ================================================================ semi-automatic CQ

void DigitalWindow::SCQStart() {
    // Clearing the pending mark makes the request count once, although several end paths test it.
    // A timer that is already running starts its interval afresh.
    SCQTimer->setInterval(gRepeatTime);
    SCQTimer->start();
    gPendingSCQ = false;
    if (m_twin.n == 1) CommonWithVemb::RefocusEntryWindow();
}

void DigitalWindow::SCQTimer_Timer() {
    CommonWithVemb::Guard(this, "SCQTimer_Timer", [&] {
        // Stopped before the button is pressed, so one request gives one CQ. If the press leads to
        // a new SCQStart, stopping afterwards would cancel that one.
        SCQTimer->stop();
        Installed(gDigitalEntryTargets).PressSendButton(EntryRadioOfWindow(), TxCQButton());
        if (m_twin.n == 1) CommonWithVemb::RefocusEntryWindow();
    });
}

// ================================================================ the radios' view

namespace {
// Whether a digital window is starting or running a transmission, for the radio swap rule. An
// engine side raises its send guard while it starts a send or handles the engine's own transmit
// report; the window may make its radio active then as while it starts a message itself.
class TxDigitalWindowState : public DigitalWindowState {
public:
    bool IsStartingTransmit() const override {
        return gStartingXmit1 || gStartingXmit2 || gSendGuard1 || gSendGuard2;
    }
    // One flag serves both windows. XmitOnThen raises it after the PTT delay, so during the delay
    // it is IsStartingTransmit that answers.
    bool IsTransmitting() const override { return gDigitalXmitOn; }
};
}  // namespace

namespace DigitalWindows {
DigitalWindowState& TransmitState() {
    // The object holds no data and reads the globals on each call, so a caller may keep the
    // reference and still get current answers.
    static TxDigitalWindowState state;
    return state;
}
}  // namespace DigitalWindows
