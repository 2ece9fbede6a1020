// The sending half of radio control: the poll timer's tick, the poll of each make, the CI-V
// read rotation, the one writer every CAT command goes through, the lost-radio clock and
// message, and the radio trace lines.
//
// Nothing here waits: a command that must keep its gap after the previous one is held by the
// port's output scheduler and written from a timer, in order.

#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "platform/msg_box_async.h"
#include "radio/cw/shared_block.h"
#include "radio/frequency_manager.h"
#include "radio/globals.h"
#include "radio/output_scheduler.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

using RadioCodes::CatCode;

namespace {

// Timestamps in this file all come from here, so intervals compare like with like. Without a
// station the tick count stands in, which keeps the timing rules working.
qint64 RadioPollNow() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

QString RadioPollTrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Both ends are included, so 300 and 399 are CI-V types and 400 is not.
bool RadioPollIsCIV(int type) { return type >= 300 && type <= 399; }

// These types hold several poll commands in one text, each ended by a carriage return, and
// PollByType sends one of them per tick.
bool IsTenTecRotation(int type) {
    switch (type) {
        case 500: case 510: case 520: case 525: case 540: case 600: return true;
        default: return false;
    }
}

// One byte as a space and upper-case hex. The mask keeps a negative value to its low byte, and
// there is no zero padding: 254 gives " FE" and 5 gives " 5".
QString Hex(int byte) { return QLatin1Char(' ') + QString::number(byte & 0xFF, 16).toUpper(); }

}  // namespace

// ================================================================ timer tick

void RadioInterface::TimerPop() {
    // Only interface types 1 and 2 poll. Type 0 has no radio behind it, and type 3 writes through
    // the left radio, as OutputBody shows.
    if (m_interfaceType != 1 && m_interfaceType != 2) return;
    // The lost-radio message is waiting for the operator; the answer decides what follows.
    if (m_lostRadioReportOpen) return;
    GetInformation();
    if (m_interfaceType != 1 && m_interfaceType != 2) return;  // dropped by the lost-radio rule
    if (!RadioPollIsCIV(RadioType())) return;
    // While CW goes out through the CW port, the CI-V queue is left alone. GetInformation has
    // already run by now, so the lost-radio clock was still restarted on this tick.
    if (CWPort() && IsCWMode() && CW::IsSending() && (!m_isRx || IsNoPollRadio())) return;
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line) return;
    if (line->PortOpen() && !m_queueTickPending && m_cmdManager) {
        // The queue's one command of this tick leaves when the port's gap allows; what it
        // sends is chosen then, so a set queued meanwhile goes first.
        m_queueTickPending = true;
        // The entry can run after this radio is gone, so it holds a guarded pointer and both
        // lambdas test it before use.
        QPointer<RadioInterface> self(this);
        port->Scheduler().Send({[self] { return self ? qint64(self->m_outputMinDelay) : 0; },
                                [self]() -> bool {
                                    if (!self) return false;
                                    // Cleared before the checks below, so that a closed port or an
                                    // empty queue cannot leave the flag set and stop all later
                                    // queue output.
                                    self->m_queueTickPending = false;
                                    // The port is looked up again because it may have changed or
                                    // closed while the entry waited.
                                    TovoPort* p = self->CatPort();
                                    Platform::CommPort* l = p ? p->CommPort() : nullptr;
                                    if (!l || !l->PortOpen() || !self->m_cmdManager) return false;
                                    if (!self->m_cmdManager->TimerPop(l)) return false;
                                    self->m_lastQueueOutputTime = RadioPollNow();
                                    return true;
                                }});
    }
    if (!m_timer) return;
    // While a set command waits, the timer runs at the output gap to drain the queue quickly. The
    // countdown of 1 then grants one more fast tick: the first tick without a set command only
    // lowers it to 0, and the next one restores the poll interval.
    if (m_cmdManager && m_cmdManager->IsIcomSetCmdOnStack()) {
        if (m_timer->interval() != m_outputMinDelay) m_timer->setInterval(m_outputMinDelay);
        m_fastPollCountdown = 1;
    } else {
        // The interval is compared first because setting it on a running QTimer restarts the
        // timer, even with the same value.
        if (m_fastPollCountdown == 0 && m_timer->interval() != m_pollInterval) m_timer->setInterval(m_pollInterval);
        if (m_fastPollCountdown > 0) --m_fastPollCountdown;
    }
}

// ================================================================ poll

void RadioInterface::GetInformation() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "GetInformation", [&] { GetInformationBody(); });
}

// One poll: keep the lost-radio clock honest, apply a pending receive frequency, test for a lost
// radio, then send what the radio type needs. The order matters, since a radio found lost must not
// be polled again.
void RadioInterface::GetInformationBody() {
    if (!CatPort()) return;
    const bool sending = CW::IsSending();
    // A radio may well be silent while it transmits or while one of these windows is open.
    // Restarting the clock here keeps that silence from counting towards the timeout.
    if (sending || !m_isRx || SharedCode::IsFormLoaded(QStringLiteral("Configurer")) ||
        SharedCode::IsFormLoaded(QStringLiteral("MsgForm"))) {
        IsRadioTimeout(m_radioNr, false, false);
        m_lastReplyTime = RadioPollNow();
    }
    // This comes after the clock restart above. If it came first, a long CW message would add up
    // to a false lost-radio report.
    if (CWPort() && IsCWMode() && sending && (!m_isRx || IsNoPollRadio())) return;
    if (m_resetRxFreq) {
        SetFrequency(SplitFrequency(), false, true, false, true);
        m_resetRxFreq = false;
    }
    if (gSuspendRadioTimeout) SuspendRadioTimeout();
    if (m_interfaceType == 1 || m_interfaceType == 2) {
        // The setting is in seconds and the clock in milliseconds: a setting of 10 gives 10000,
        // and the radio counts as lost from 10001 on. Zero or less turns the report off.
        const qint64 limit = qint64(gTransceiverTimeout[m_radioNr == 2 ? 2 : 1]) * 1000;
        // Called even when the limit is off, because each call also uses up one step of a running
        // suspension.
        const qint64 elapsed = IsRadioTimeout(m_radioNr, true, false);
        if (limit > 0 && elapsed > limit && ReportLostRadio()) return;
    }
    PollByType(RadioType());
}

void RadioInterface::PollByType(int type) {
    const CatCode& poll = RadioCodes::Codes(m_radioNr).PollCode;
    if (type == 101) {
        // The slow Kenwood takes one command at a time; text after the last ";" is no command.
        QStringList commands = poll.ToText().split(QLatin1Char(';'));
        // "IF;FA;" splits into "IF", "FA" and an empty tail, and the tail is dropped here. A split
        // returns at least one element, so there is one to remove even for an empty text.
        commands.removeLast();
        for (const QString& command : commands) Output(CatCode::FromText(command + QLatin1Char(';')));
    } else if (type == 235) {
        FT900GetInformation();
    } else if (type == 290) {
        SendRotated(QLatin1Char(';'), m_ftdx9000PollIndex);
    } else if (IsTenTecRotation(type)) {
        SendRotated(QLatin1Char('\r'), m_tenTecPollIndex);
    } else if (RadioPollIsCIV(type)) {
        // A type 3 interface queues no reads of its own.
        if (m_interfaceType != 3) IcomGetInformation();
    } else {
        Output(poll);
    }
}

// Sends one command of the poll text per call and moves the caller's index on, so a full round
// takes as many ticks as there are commands. The index must outlive the call, which is why each
// rotation has its own member.
void RadioInterface::SendRotated(QChar separator, int& index) {
    const CatCode& poll = RadioCodes::Codes(m_radioNr).PollCode;
    if (!IsRadioCode(poll)) return;
    const QString text = poll.ToText();
    const QStringList commands = text.split(separator);
    // The number of separators is the number of complete commands. With "FA;FB;" the count is 2:
    // index 0 sends "FA;", index 1 sends "FB;", and index 2 wraps back to 0. The test also covers
    // an index left over from a longer poll text.
    if (index >= text.count(separator)) index = 0;
    const QString command = commands.value(index);
    ++index;
    Output(CatCode::FromText(command + separator));
}

// The follow-up is a separate output, so the scheduler keeps the gap between the two commands.
void RadioInterface::FT900GetInformation() {
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    Output(codes.PollCode);
    Output(codes.PollFollowUpCode);
}

// Queues one read from the rotation plus the frequency poll; nothing is written here. A tick can
// add two entries while TimerPop sends one, so reads go in through AddNoDupe instead of Add.
void RadioInterface::IcomGetInformation() {
    if (!m_cmdManager) return;
    // GetIcomVFOBFreq sets this count to 0, so the twelfth poll after it selects VFO A again. The
    // count then stops at 14 and the switch is not repeated until the next reset.
    if (m_icomCnt < 14) {
        ++m_icomCnt;
        // Outside SO2R both radios share the count. It is copied before the test for 12, so the
        // other radio goes on to 13 and does not make the switch a second time.
        if (!gSO2R)
            if (const auto other = OtherRadio()) other->SetIcomCnt(m_icomCnt);
        if (m_icomCnt == 12) GetIcomVFOAFreq();
    }
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    struct Read {
        const CatCode* code;
        int type;
    };
    const Read rotation[] = {{&codes.ReadModeCode, 4},     {&codes.ReadDataModeCode, 8}, {&codes.ReadSplitCode, 10},
                             {&codes.ReadRITFreqCode, 11}, {&codes.ReadRITStateCode, 12}, {&codes.ReadAFGainCode, 9}};
    // Six reads take turns, phases 0 to 5, one per poll. The clamp keeps a phase above 5 inside
    // the table, and the next line then wraps it to 0.
    Read read = rotation[qMin(m_pollPhase, 5)];
    m_pollPhase = m_pollPhase >= 5 ? 0 : m_pollPhase + 1;
    // A radio that lacks this read gets the mode read in its turn.
    if (!IsRadioCode(*read.code)) read = {&codes.ReadModeCode, 4};
    if (IsRadioCode(*read.code)) m_cmdManager->AddNoDupe(read.type, read.code->Data());
    if (IsRadioCode(codes.PollCode)) m_cmdManager->AddNoDupe(3, codes.PollCode.Data());
}

// Selects VFO A and then asks for the frequency. The select must be queued before the poll, or the
// answer would belong to the VFO selected earlier.
void RadioInterface::GetIcomVFOAFreq() {
    if (!CatPort()) return;
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    m_ignorePollsUntil = RadioPollNow() + 100;
    QueueIcomCommand(codes.RxVFOACode, 7);
    // Both radios' flags change when the command is queued, not when the radio has carried it out.
    m_isVFOA = true;
    if (const auto other = OtherRadio()) other->SetIsVFOA(true);
    QueueIcomCommand(codes.PollCode, 3);
    if (RadioType() == 390) QueueIcomCommand(codes.SplitOffCode, 15);
}

// The counterpart of GetIcomVFOAFreq. For type 390, split goes on before VFO B is selected here,
// while the other method turns it off after its poll.
void RadioInterface::GetIcomVFOBFreq() {
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    if (!active || !active->CmdManager() || !CatPort()) return;
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    if (RadioType() == 390) QueueIcomCommand(codes.SplitOnCode, 15);
    // Starts the count that brings the radio back to VFO A: IcomGetInformation does so on its
    // twelfth poll from here.
    m_icomCnt = 0;
    m_ignorePollsUntil = RadioPollNow() + 100;
    QueueIcomCommand(codes.RxVFOBCode, 7);
    m_isVFOA = false;
    if (const auto other = OtherRadio()) other->SetIsVFOA(false);
    QueueIcomCommand(codes.PollCode, 3);
}

// Icom commands wait in the command queue for a tick. Other radios, or one without a queue, go
// straight to Output, where the command type plays no part.
void RadioInterface::QueueIcomCommand(const CatCode& command, int commandType) {
    if (!IsIcom() || !m_cmdManager) {
        Output(command);
        return;
    }
    if (IsRadioCode(command)) m_cmdManager->Add(commandType, command.Data());
}

// ================================================================ output

OutputScheduler* RadioInterface::Scheduler() const {
    TovoPort* port = CatPort();
    return port ? &port->Scheduler() : nullptr;
}

void RadioInterface::Output(const CatCode& command) {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "Output", [&] { OutputBody(command); });
}

// Decides whether and in what form a command goes out, then hands it to SendPaced. A command that
// arrives with the port closed is dropped, not kept for later.
void RadioInterface::OutputBody(const CatCode& command) {
    if (m_interfaceType == 3) {
        // The comparison with this radio stops the left radio from passing a command to itself
        // without end.
        if (gStation && gStation->leftradio() && gStation->leftradio().get() != this) gStation->leftradio()->Output(command);
        return;
    }
    if (!IsRadioCode(command)) return;
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line || !line->PortOpen()) return;
    const int type = RadioType();
    CatCode out = command;
    if (type == 500) {
        const int hs = line->Handshaking();
        // CTS only matters when the port uses RTS handshaking. If the radio holds it low, the
        // command is dropped and the operator sees the reason in the status bar.
        if ((hs == Platform::comRTS || hs == Platform::comRTSXOnXOff) && !line->CTSHolding()) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Hardware flow control, COM port CTS is False"), true,
                                               false, 0);
            return;
        }
        const QString text = command.ToText();
        // After a VFO assignment the Orion needs a query before the next star command.
        if (m_orionVfoAssign && text.contains(QLatin1Char('*')))
            out = CatCode::FromText(QStringLiteral("?AF\r") + text);
        // Set from the command just handled, so the prefix applies only to the very next one. A
        // command without "*KV" clears the flag, even when it has no star and needed no prefix.
        m_orionVfoAssign = text.contains(QLatin1String("*KV"));
    }
    if (command.IsList() && (type == 260 || type == 271)) {
        ParseFT1000Output(command.Data());
        return;
    }
    // Queued in the order they are written, so the replies can be told apart by it.
    NoteFrequencyCommands(out);
    SendPaced(out);
}

// Hands the command to the port's scheduler by value, since the caller's copy may be gone when it
// is written. The gap is given as a function, not a number, because writing the previous command
// can change m_outputMinDelay.
void RadioInterface::SendPaced(const CatCode& command) {
    TovoPort* port = CatPort();
    if (!port) return;
    QPointer<RadioInterface> self(this);
    port->Scheduler().Send({[self] { return self ? qint64(self->m_outputMinDelay) : 0; },
                            [self, command]() -> bool {
                                if (!self) return false;
                                return CommonWithVemb::GuardValue(QStringLiteral("RadioInterface"), "Output", false,
                                                                  [&] { return self->WriteNow(command); });
                            }});
}

// Runs from the scheduler when the command's turn comes, so the port is checked afresh. False
// tells the scheduler that nothing was written.
bool RadioInterface::WriteNow(const CatCode& command) {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line || !line->PortOpen()) return false;
    const int type = RadioType();
    // The Eagle's gap depends on the command it follows.
    if (type == 510) m_outputMinDelay = command.ToText().startsWith(QLatin1Char('*')) ? 200 : 80;
    if (RadioPollIsCIV(type)) {
        line->Output(command.Data());
        m_lastQueueOutputTime = RadioPollNow();
    } else if (command.IsList()) {
        line->Output(command.Data());
        if (type == 280 || type == 233) m_isNewReplyExpected = true;
    } else if (type == 290) {
        FTDX9000Output(command.ToText());
    } else {
        line->Output(command.Data());
    }
    m_lastOutputTime = RadioPollNow();
    return true;
}

// Writes the command, then sets the gap that the next one must keep, judged by the first two
// letters.
void RadioInterface::FTDX9000Output(const QString& text) {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line) return;
    line->Output(text.toLatin1());
    const QString head = text.left(2);
    if (head == QLatin1String("IF") || head == QLatin1String("OF")) {
        m_outputMinDelay = 150;
    } else if (head == QLatin1String("FR") || head == QLatin1String("FT")) {
        m_outputMinDelay = 300;
    } else if (head == QLatin1String("FA") || head == QLatin1String("FB")) {
        // A frequency in a new MHz takes the radio a second to settle.
        const bool a = head == QLatin1String("FA");
        // The VFO values are in kHz. If the last FA went out at 14 MHz and VFO A is now 14025, the
        // floor gives 14 and the gap is 200; at 21200 it gives 21, the gap is 1000, and 21 is
        // remembered. A and B are remembered apart.
        const double mhz = std::floor((a ? m_vfoA : m_vfoB) / 1000);
        double& last = a ? m_lastFAMHz : m_lastFBMHz;
        m_outputMinDelay = mhz == last ? 200 : 1000;
        last = mhz;
    } else {
        m_outputMinDelay = 100;
    }
}

void RadioInterface::ParseFT1000Output(const QByteArray& bytes) {
    // The list is sent in blocks of five bytes, each with its own gap: ten bytes make two sends.
    // An empty list sends nothing, and a short tail goes out as it is.
    for (qsizetype i = 0; i < bytes.size(); i += 5) SendPaced(CatCode::FromList(bytes.mid(i, 5)));
}

void RadioInterface::OutputCatCmd() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "RadioInterface_OutputCatCmd", [&] {
        if (m_interfaceType != 1 && m_interfaceType != 2) return;
        RadioCodes::CatCode& slot = RadioCodes::Codes(m_radioNr).UserCatCode;
        if (RadioPollIsCIV(RadioType())) {
            // Each character of the macro's text is one byte of the frame.
            slot = CatCode::FromBytes(slot.ToText().toLatin1());
            QueueIcomCommand(slot, 7);
        } else {
            Output(slot);
        }
    });
}

// ================================================================ lost radio

qint64 RadioInterface::IsRadioTimeout(int, bool checkTimeout, bool suspendTimeout) {
    // One clock with three uses: start a suspension, restart the clock, or measure the silence
    // since the last restart. The fixed 200 means "not lost", as it lies below the smallest limit
    // of one second. The radio number is not used, because each radio object keeps its own clock.
    if (suspendTimeout) {
        // The next 30 calls each restart the clock, whatever they ask for. The call after those
        // measures from the thirtieth.
        m_suspendCount = 30;
        return 200;
    }
    const qint64 now = RadioPollNow();
    if (!m_clockStarted || !checkTimeout || m_suspendCount != 0) {
        m_clockStarted = true;
        m_clockStart = now;
        if (m_suspendCount > 0) --m_suspendCount;
        return 200;
    }
    const qint64 elapsed = now - m_clockStart;
    // A clock that has stepped back gives a negative time, which counts as no silence.
    return elapsed < 0 ? 200 : elapsed;
}

// The request is global, so whichever radio sees it first suspends both and clears the flag. When
// the station offers neither radio, this one suspends itself.
void RadioInterface::SuspendRadioTimeout() {
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    const auto second = gStation ? gStation->SecondRadio() : nullptr;
    if (active) active->IsRadioTimeout(active->RadioNr(), false, true);
    if (second && second != active) second->IsRadioTimeout(second->RadioNr(), false, true);
    if (!active && !second) IsRadioTimeout(m_radioNr, false, true);
    gSuspendRadioTimeout = false;
}

// Drops the radio and asks the operator what to do. It returns at once; true tells the caller that
// the radio is gone and the poll must end.
bool RadioInterface::ReportLostRadio() {
    if (m_interfaceType == 3) return false;
    const QString nr = QString::number(m_radioNr);
    // Name and port are read before KillRadio, which initializes the radio again and could change
    // what the message should say.
    const QString wasName = m_name;
    const TovoPort* port = CatPort();
    // Port numbers count from zero, so 2 is shown as COM3. COM0 means there was no port.
    const QString com = QString::number(port ? port->PortNumber() + 1 : 0);
    KillRadio();
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Radio # ") + nr + QStringLiteral(" (") + wasName + QStringLiteral(") on COM") +
                         com + QStringLiteral(" is not responding.") + crlf + crlf +
                         QStringLiteral("Restore the connection and click Retry below, OR ") + crlf + crlf +
                         QStringLiteral("Right-click on that radio's bandmap and choose 'Reset Radios' to restart "
                                        "the connection.");
    // The box must not stop the program: timers and serial traffic go on while it waits, and
    // this radio stays unpolled until the operator answers.
    m_lostRadioReportOpen = true;
    QPointer<RadioInterface> self(this);
    MsgBoxAsync(text, vbRetryCancel | vbCritical | vbSystemModal,
                QStringLiteral("Tovo Logger Lost Communication with Radio ") + nr, [self](int answer) {
                    if (!self) return;
                    // Cleared for either answer. After Cancel the interface type of 0 is what
                    // keeps TimerPop from polling.
                    self->m_lostRadioReportOpen = false;
                    if (answer != vbRetry || gIsShuttingDown) return;
                    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "ReportLostRadio", [&] {
                        // The control lines are set first, so that they are in place when the
                        // radios are set up again.
                        if (TovoPortManager* ports = ThePortManager()) ports->SetRTSDTR();
                        if (gRadioSetUp) gRadioSetUp->SetUpRadiosAndBandmaps();
                    });
                });
    return true;
}

// Turns this radio into one without an interface and gives it a usable state: a frequency, a fresh
// reply time and a restarted clock. During shutdown it does nothing.
void RadioInterface::KillRadio() {
    if (gIsShuttingDown) return;
    // With interface type 2 the right radio is dropped as well.
    if (m_interfaceType == 2 && gStation) {
        if (const auto right = gStation->rightradio(); right && right.get() != this) {
            right->SetRadioInterfaceType(0);
            // Zero would leave the radio without a place on any band, so the right one gets 21200
            // kHz and this one, further down, 14200. A known frequency is kept.
            if (right->Frequency() == 0) right->SetFrequency(21200, false, false, false, true);
        }
    }
    // Emitted while the interface type still has its old value, so directly connected slots run
    // before the radio is reset.
    emit RadioDied();
    // Must come before Initialize, so that it starts from "no interface".
    m_interfaceType = 0;
    Initialize(m_radioNr);
    if (Frequency() == 0) SetFrequency(14200, false, false, false, true);
    m_lastReplyTime = RadioPollNow();
    IsRadioTimeout(m_radioNr, false, false);
    InitiateInterrupt();
}

// With no radio to confirm a change, the requested frequency is taken as the actual one. The
// offsets are added first: 28200 with a transverter offset of 116000 and no digital offset gives
// 144200.
void RadioInterface::UpdateNoRadioFrequency() {
    if (m_interfaceType != 0) return;
    SetVFOAFrequency(m_requestedFrequency + m_trvrOffset + m_digiOffset);
    if (m_freqMgr) m_freqMgr->AddReplace(Mode(), m_vfoA, QString());
    m_isSplit = false;
    InitiateInterrupt();
}

// ================================================================ trace

QString RadioInterface::TraceRadioLog(const CatCode& value) const { return TraceRadioLog(QVariant(FormatString(value))); }

// Builds one trace entry, writes it and also returns it. With tracing off it returns an empty
// string before any formatting is done.
QString RadioInterface::TraceRadioLog(const QVariant& value) const {
    if (gTraceLevel == 0) return QString();
    // A string counts as already formatted, as it is when it comes from the CatCode overload.
    // Passing it through FormatString again would turn its characters into hex.
    const QString text = value.typeId() == QMetaType::QString ? value.toString() : FormatString(value);
    const qint64 now = RadioPollNow();
    // Times count from the first traced entry, which therefore shows 0; one 2500 ms later shows
    // 2.5.
    if (!m_traceStarted) {
        m_traceStarted = true;
        m_traceStart = now;
    }
    const QString seconds = QString::number(double(now - m_traceStart) / 1000, 'g', QLocale::FloatingPointShortest);
    const QString line = QStringLiteral("Time: ") + seconds + QStringLiteral("  ") + text + QStringLiteral("\r\n") +
                         QString(9, QLatin1Char(' ')) + QStringLiteral("RadioInterfaceType:") +
                         QString::number(m_interfaceType) + QStringLiteral("  RadioNr/Type: ") +
                         QString::number(m_radioNr) + QLatin1Char('/') + QString::number(RadioType()) +
                         QStringLiteral("  IsVFOA:") + RadioPollTrueFalse(m_isVFOA) + QStringLiteral("  IsSplit:") +
                         RadioPollTrueFalse(m_isSplit) + QStringLiteral("  IsRX:") + RadioPollTrueFalse(m_isRx) + QStringLiteral("\r\n");
    TovoLoggerCommon::TraceLine(line, TovoLoggerCommon::kTraceRadioControl);
    return line;
}

QString RadioInterface::FormatString(const CatCode& value) {
    switch (value.kind()) {
        case CatCode::Text: return FormatString(QVariant(value.ToText()));
        case CatCode::Bytes:
        // Bytes and lists look the same in the trace, as both are shown through their raw data.
        case CatCode::List: return FormatString(QVariant(value.Data()));
        default: return QStringLiteral("Unable to display value in FormatString()");
    }
}

// Integers come out in decimal; strings and byte arrays as hex, one group per byte, so that
// control characters stay visible. "IF;" becomes " 49 46 3B". Empty values get a text of their
// own, so they do not look like a blank entry.
QString RadioInterface::FormatString(const QVariant& value) {
    const QString unable = QStringLiteral("Unable to display value in FormatString()");
    switch (value.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
            return QString::number(value.toInt());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            if (bytes.isEmpty()) return QStringLiteral("Array with no elements");
            QString out;
            for (char b : bytes) out += Hex(static_cast<unsigned char>(b));
            return out;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            if (list.isEmpty()) return QStringLiteral("Array with no elements");
            QString out;
            for (const QVariant& v : list) {
                bool ok = false;
                const int n = v.toInt(&ok);
                // One element that is no number makes the whole list undisplayable, so a partial
                // dump is not mistaken for the full command.
                if (!ok) return unable;
                out += Hex(n);
            }
            return out;
        }
        case QMetaType::QString: {
            const QString text = value.toString();
            if (text.isEmpty()) return QStringLiteral("Null");
            QString out;
            for (char b : text.toLatin1()) out += Hex(static_cast<unsigned char>(b));
            return out;
        }
        default: return unable;
    }
}
