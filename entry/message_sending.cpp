// Sending a function-key message from an entry window: the one entry point SendInfo (partner
// forwarding, the network interlock, the other radio, key pairs, the transmit focus, CQs and
// the dueling hand-over, dispatch by mode), the CW sender, stopping, and the keying program's
// events in both entry windows.
//
// Nothing here lets window events run in the middle of a send: where the radios need time (a
// stop before a swap, the second VFO of one radio, the dueling hand-over, PTT release after a
// stop) the rest continues from a timer, and every send asked for meanwhile waits behind it
// and runs afterwards, in the order asked.

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/call_sign.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/widget_colors.h"
#include "entry/enter_sends_message.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "digital/window/digital_window.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/message_sending.h"
#include "entry/send_cw_window.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/macro_steps.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/sound_module.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"

namespace {

using CommonWithVemb::GetSetting;

const QString kSenderName = QStringLiteral("EntryWindow");

// ---- the order of sends ----
// Waits begun by a send or a stop that are not over yet; while any is, sends wait.
int gSendHolds = 0;
// New sends join at the back. The rest of a send already under way goes to the front, so it
// finishes before the next one begins.
std::deque<std::function<void()>> gSendWaiting;

// The hold count is tested again after each entry, because an entry may begin a wait of its own.
// With three sends queued and the first one starting a wait, the loop stops with two left, and the
// end of that wait calls here again. An entry is taken off the queue before it runs, so it may
// itself add to the queue.
void DrainWaiting() {
    while (gSendHolds == 0 && !gSendWaiting.empty()) {
        auto next = std::move(gSendWaiting.front());
        gSendWaiting.pop_front();
        next();
    }
}

// Runs the step ms later (0: once the events queued now have run), holding the sends.
void Later(int ms, std::function<void()> step) {
    // The hold is given back only after the step has run. A step that calls Later again raises the
    // count from 1 to 2, and its own end lowers it to 1, so nothing is drained until the second
    // timer is done too.
    ++gSendHolds;
    QTimer::singleShot(ms, [step = std::move(step)] {
        step();
        if (--gSendHolds == 0) DrainWaiting();
    });
}

// Continues the send being made after every wait begun so far, then ms more; it goes ahead
// of the sends that wait.
void Continue(int ms, std::function<void()> step) {
    // With no wait open the step gets its timer at once. Otherwise its delay starts only when the
    // open waits are over: after a stop that takes 150 ms, a step with 100 ms runs about 250 ms
    // from now.
    if (gSendHolds == 0)
        Later(ms, std::move(step));
    else
        gSendWaiting.push_front([ms, step = std::move(step)] { Later(ms, step); });
}

// Key roles are zero-based button positions. The setting is asked for at each call and not cached
// in these helpers.
int KeyRole(const char* name, int fallback) { return GetSetting(QString::fromLatin1(name), fallback).toInt(); }
int CQKey() { return KeyRole("CQButton", 0); }
int ExchangeKey() { return KeyRole("ExchangeButton", 1); }
int TUKey() { return KeyRole("TUButton", 2); }
int MyCallKey() { return KeyRole("MyCallButton", 3); }

// CW is being keyed. Without the keying block (it could not be opened) nothing is.
bool CWKeying() { return CW::gTuneOn || (CW::IsSharedMemoryOpen() && CW::IsRecordSending()); }

// These states are program-wide: the answer does not tell which radio is transmitting, so callers
// compare the active radio's number as well.
bool IsTransmitting() { return CWKeying() || gWavePlaying || gDigitalXmitOn; }

MultiOpManager* Network() { return dynamic_cast<MultiOpManager*>(gMultiOpManager); }

// Any number other than 2 gives window 1, and the result is nullptr when that window does not
// exist. Callers looking for the other window therefore test the result, and some also compare it
// with their own window.
EntryWindow* MessageSendingWindowOf(int radioNr) {
    return dynamic_cast<EntryWindow*>(radioNr == 2 ? gEntryWindow2 : gEntryWindow1);
}

bool IsCW(const QString& mode) { return mode == QLatin1String("CW") || mode == QLatin1String("CW-R"); }
bool IsPhone(const QString& mode) {
    return mode == QLatin1String("USB") || mode == QLatin1String("LSB") || mode == QLatin1String("AM") ||
           mode == QLatin1String("FM");
}
// The match is exact and case-sensitive. SendSteps20On hands the message to a sender only when one
// of the three mode tests succeeds, so a new mode has to be added to one of them.
bool IsDigital(const QString& mode) {
    static const QStringList kDigital{"RTTY",  "PSK31", "PSK63",  "PSK125", "PSK250", "QPSK31", "QPSK63", "QPSK125",
                                      "QPSK250", "FSK", "GMSK",   "DOMINO", "HELL",   "FMHELL", "HELL80", "MT63",
                                      "THOR",  "THRB",  "THRBX",  "OLIVIA", "MFSK8",  "MFSK16"};
    return kDigital.contains(mode);
}

// Without a mode object the text is empty, which none of the mode tests accepts.
QString ContactMode(int radioNr) { return gMode ? gMode->ContactMode(radioNr, -1) : QString(); }

// Only the macro "{WIPE}", any letter case, with blanks around it.
bool IsWipeOnly(const QString& message) {
    return message.trimmed().compare(QLatin1String("{WIPE}"), Qt::CaseInsensitive) == 0;
}

// A key outside 0 to 11, such as the -1 that stands for no second key, gives an empty text instead
// of reading past the button array.
QString ButtonTag(const EntryWindow& w, int key) {
    return key >= 0 && key < 12 && w.sendBtn[key] ? w.sendBtn[key]->property("Tag").toString() : QString();
}
QString ButtonCaption(const EntryWindow& w, int key) {
    return key >= 0 && key < 12 && w.sendBtn[key] ? w.sendBtn[key]->text() : QString();
}
// The list has twelve entries even when buttons are missing, so that an entry's position remains
// its key index for the macro expander.
QStringList ButtonTags(const EntryWindow& w) {
    QStringList tags;
    for (int i = 0; i < 12; ++i) tags << ButtonTag(w, i);
    return tags;
}

// Removes each occurrence, not just the first, and tells whether there was one: "TEST {cq}" with
// the macro {CQ} becomes "TEST " and gives true.
bool TakeAnyCase(QString& text, const QString& macro) {
    if (!text.contains(macro, Qt::CaseInsensitive)) return false;
    text.remove(macro, Qt::CaseInsensitive);
    return true;
}

// The Running box on, with the run label "Ru", the box's text blue and white fields.
void RunModeOn(EntryWindow& w) {
    if (!w.RunBox->isChecked()) w.RunBox->setChecked(true);
    if (w.RunLabel) w.RunLabel->setText(QStringLiteral("Ru"));
    SetLabelColor(w.RunBox, Qt::blue);
    w.SetFieldBackColor(Qt::white);
}

// What a send carries from one step to the next when it has to wait.
struct SendRun {
    // The run is copied into timers and into the queue, where it can outlast the window. This
    // pointer turns null when the window is destroyed, so delayed steps test it before going on.
    QPointer<EntryWindow> window;
    // One number holds one key or a pair: index = k + 120 * (k2 + 1). Index 2 is key 2 alone, with
    // k2 = -1; index 242 gives k = 2 and k2 = 1, so key 2 is sent first and key 1 after it.
    int index = -1;
    // When this is not empty, it replaces the message stored on key k.
    QString text;
    int k = -1;
    int k2 = -1;
    QString caption;
    QString message;
    bool isCQ = false;
    // True only for a CQ sent while CQ repeat is on. It decides the repeat timer's tag and whether
    // a CQ may be dropped while something is still being sent.
    bool repeatArmed = false;
};

void SendSteps8To16(SendRun run);
void SendSteps16b(SendRun run);
void SendSteps17On(SendRun run);
void SendSteps20On(SendRun run);

// Steps 1-7: who sends, the interlock, the other radio.
void SendSteps1To7(SendRun run) {
    EntryWindow& w = *run.window;
    Station* stn = gStation;
    if (run.index < 0) return;
    run.k = run.index % 120;
    run.k2 = run.index / 120 - 1;
    // With both receivers of one radio in use, the other window's repeating CQ is ended before
    // this window sends.
    if (RadioCodes::IsSO2VDualRx && gCQRepeat)
        if (EntryWindow* other = MessageSendingWindowOf(w.RadioNr() == 2 ? 1 : 2)) other->StopRepeat();
    // A window without this property gives 0, which means no forwarding. The send ends here only
    // when the network call returns true; otherwise this station sends the message itself.
    const int target = w.property("StackTargetRadioNr").toInt();
    MultiOpManager* net = Network();
    if (gMultiOpMode && net && net->MyStationNr() > 0 && (target == 1 || target == 2) &&
        net->SendFunctionKeyToCallStackTarget(target, run.index, w.CallOrSpot()))
        return;
    // A key that only wipes needs no transmitter, so it is handled ahead of the network interlock
    // and is not recorded as a requested key. Pairs, with an index of 120 or more, do not take
    // this path.
    if (run.index < 12 && IsWipeOnly(ButtonTag(w, run.index))) {
        w.mnu_EditWipe_Click();
        return;
    }
    // This records the request even if the interlock then refuses it, whereas LastMessageKey is
    // set only once there is a message to send.
    w.LastRequestedKey = run.index;
    // A send refused by the interlock is dropped, not queued. ReadyGo is raised except when the
    // contest instance is single-operator.
    if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsSendingProhibited()) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Another station is already sending"), true, true, 0);
        const auto ci = stn ? stn->CurrentContestInstance() : nullptr;
        if (ci && ci->IsSingleOp()) return;
        w.ReadyGo = true;
        return;
    }
    const auto active = stn ? stn->ActiveRadio() : nullptr;
    // The other radio is transmitting and this key is not a CQ: the transmission is stopped first.
    // While dueling CQs are on, this cuts off only a CQ, so an exchange being sent on the other
    // radio is left to finish here.
    if (active && active->RadioNr() != w.RadioNr() && (!gDuelingCQs || gLastSentKey == CQKey()) &&
        IsTransmitting() && run.k != CQKey()) {
        w.StopSending(false);
        // StopSending may have begun waits for PTT release. Even with 0 ms the remaining steps run
        // after those waits, and still ahead of other queued sends.
        Continue(0, [run] {
            if (run.window) SendSteps8To16(run);
        });
        return;
    }
    SendSteps8To16(run);
}

// Steps 8-16: the message, pairs, the transmit focus.
void SendSteps8To16(SendRun run) {
    EntryWindow& w = *run.window;
    Station* stn = gStation;
    // There are twelve buttons, so an index such as 15, or 135 with k = 15, ends here.
    if (run.k > 11) return;
    // The number is reserved before the message reaches the senders, because SendCW and SendSSB
    // pass the reserved number on to the keying control string. A pair counts if either of its
    // keys is the exchange key.
    if (run.k == ExchangeKey() || run.k2 == ExchangeKey()) w.ReserveSerialNr();
    run.caption = ButtonCaption(w, run.k);
    if (run.index > 100) run.caption += QLatin1Char('+') + ButtonCaption(w, run.k2);
    if (gMultiOpMode && gDontWorkNonMults && run.k == CQKey()) return;
    run.message = run.text.isEmpty() ? ButtonTag(w, run.k) : run.text;
    if (run.k2 >= 0) {
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        const QString mode = active ? active->Mode() : QString();
        const QString second = ButtonTag(w, run.k2);
        // On phone a pair becomes a comma-separated list of files, and EMPTY.WAV entries are left
        // out. With "EMPTY.WAV" and "TU.WAV" the message is first cleared, then becomes ",TU.WAV",
        // and losing the leading comma makes it "TU.WAV".
        if (mode.endsWith(QLatin1String("SB")) && !TovoLoggerCommon::IsDigitalWindowLoaded()) {
            if (run.message.contains(QLatin1String("EMPTY.WAV"), Qt::CaseInsensitive)) run.message.clear();
            if (!second.contains(QLatin1String("EMPTY.WAV"), Qt::CaseInsensitive))
                run.message += QLatin1Char(',') + second;
            if (run.message.startsWith(QLatin1Char(','))) run.message.remove(0, 1);
        } else if (mode.startsWith(QLatin1String("CW"))) {
            QString separator = GetSetting(QStringLiteral("CallExchSeparator"), QStringLiteral(" "));
            // An empty setting would run the two messages together into one word, so a blank takes
            // its place.
            if (separator.isEmpty()) separator = QStringLiteral(" ");
            run.message += separator + second;
        } else {
            run.message += QLatin1Char(' ') + second;
        }
    }
    // An empty key leaves LastMessageKey and the radios as they were.
    if (run.message.trimmed().isEmpty()) return;
    w.LastMessageKey = run.index;
    // Cleared for each message; only SendSteps16b sets it again, when this message really made the
    // radios swap.
    gRadiosSwappedForMessage = false;
    const auto active = stn ? stn->ActiveRadio() : nullptr;
    // The message has to go out on this window's radio, so the radios are swapped unless one radio
    // with one VFO is in use. Anything being transmitted is stopped before the swap, except when a
    // digital window is loaded.
    if (stn && active && active->RadioNr() != w.RadioNr() && !gSO1V) {
        if (IsTransmitting() && !TovoLoggerCommon::IsDigitalWindowLoaded()) {
            w.StopSending(false);
            Continue(0, [run] {
                if (run.window) SendSteps16b(run);
            });
            return;
        }
        SendSteps16b(run);
        return;
    }
    SendSteps17On(run);
}

// Step 16 after the stop: the swap, and in SO2V the wait for radio 1's next reading.
void SendSteps16b(SendRun run) {
    Station* stn = gStation;
    if (!stn) return;
    stn->SwapRadios();
    gRadiosSwappedForMessage = true;
    // Without a second radio the swap changes the VFO of radio 1, whose frequency must be read
    // again before the CQ steps use it. With a minimum delay of 50 ms the wait is 4 * 50 + 150 =
    // 350 ms for an Icom and 3 * 50 + 100 = 250 ms for others.
    if (!gSO2R) {
        const auto radio1 = stn->leftradio();
        if (radio1) {
            radio1->TimerPop();
            const int wait = radio1->IsIcom() ? 4 * radio1->OutputMinDelay() + 150 : 3 * radio1->OutputMinDelay() + 100;
            Continue(wait, [run] {
                if (run.window) SendSteps17On(run);
            });
            return;
        }
    }
    SendSteps17On(run);
}

// Steps 17-19: CQs.
void SendSteps17On(SendRun run) {
    EntryWindow& w = *run.window;
    Station* stn = gStation;
    // The macro turns a message on any key into a CQ. LastMessageKey then names the CQ key, while
    // run.k and run.index still name the key that was pressed.
    if (TakeAnyCase(run.message, QStringLiteral("{CQ}"))) {
        w.LastMessageKey = CQKey();
        run.isCQ = true;
    }
    run.repeatArmed = false;
    if (run.isCQ || run.k == CQKey()) {
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        if (active) w.AddCQFrequencySpot(active->Frequency(), active->SplitFrequency(), QStringLiteral("Self Spotted"));
        // Repeat is taken from the setting at this moment; changing it while the run waits does
        // not alter this send.
        run.repeatArmed = gCQRepeat;
        MultiOpManager* net = Network();
        if (gMultiOpMode && net) {
            if (MultiStation* me = net->MyStation()) me->SetCQFrequency(active ? active->SplitFrequency() : 0);
            net->SendStatus(w.RunBox->isChecked() ? 1 : 0);
        }
        if (!w.RunBox->isChecked()) w.RunBox->setChecked(true);
        if (gDuelingCQs) {
            EntryWindow* other = MessageSendingWindowOf(w.RadioNr() == 2 ? 1 : 2);
            // As a click on it: the other radio's frequency becomes its CQ frequency, so the
            // next report of that radio keeps it running (and its hand-over armed).
            if (other && other != &w && !other->RunBox->isChecked()) {
                other->RunBox->setChecked(true);
                other->RunBox_Click();
            }
            const QDateTime now = CW::UtcNow();
            // Shortly after a logged contact the CQ is handed to the other radio. The limit is
            // inclusive: a CQ 15 seconds after logging is handed over, one after 16 seconds stays
            // on this radio.
            if (other && other != &w && gLastLoggedTime.isValid() && gLastLoggedTime.secsTo(now) <= 15 &&
                !gIsLoggedSwapDone) {
                // This has to be set before the other window sends. Its SendInfo comes through
                // these same steps with the same CQ key and would otherwise hand the CQ straight
                // back.
                gIsLoggedSwapDone = true;
                // The swap the swap keys make: never under CW still being keyed; the other
                // window's send then stops what is keyed and swaps after the stop.
                if (const auto otherRadio = w.RadioNr() == 2 ? stn->leftradio() : stn->rightradio())
                    otherRadio->MakeActiveRadio();
                w.activateWindow();
                QPointer<EntryWindow> handOver(other);
                const int key = run.k;
                // With one radio the VFO change needs time, so the other window's send follows
                // after 350 ms, ahead of the queued sends. With two radios it is asked for at
                // once. Either way this window sends nothing itself.
                if (!gSO2R) {
                    Continue(350, [handOver, key] {
                        if (handOver) handOver->SendInfo(key);
                    });
                } else {
                    other->SendInfo(key);
                }
                return;
            }
        }
        if (gDontRunCQ) w.RunBox_Click();
        if (gMultiOpMode && net && active) net->SendCQFreq(active->SplitFrequency());
        // 0 stands for no known CQ frequency. The text put in the call frame below is also what
        // focusOther looks for, to tell a free frequency from a waiting call.
        gCQFrequency = active ? active->SplitFrequency() : 0;
        w.SetCallFrameCall(QStringLiteral("CQ-Frequency"));
    }
    SendSteps20On(run);
}

// SO2R with one transmitter at a time: while the window's other radio transmits, "First One
// Wins" refuses the digital message and "Last One Wins" ends the other transmission.
bool DigitalLockoutAllows(EntryWindow& w) {
    const QString prefix = QString::number(w.RadioNr());
    const TovoLoggerCommon::TraceScope scope(prefix + QStringLiteral("EntryWindow-SendInfo-Start SO2R Lockout"), 1024);
    // If there is no other radio, or it is receiving, there is nothing to lock out. Setting 1
    // refuses this message, setting 2 aborts the digital transmissions, and with other values both
    // radios may transmit.
    const auto other = gStation ? gStation->RadioFor(w.RadioNr() == 2 ? 1 : 2) : nullptr;
    if (!other || other->isRX()) return true;
    if (gSO2RSingleTxLockout == 1) return false;
    if (gSO2RSingleTxLockout == 2 && gDigitalLogger) {
        // Both states are read before the first abort, so that the abort of window 1 cannot change
        // whether window 2 gets one.
        const bool loaded[] = {TovoLoggerCommon::IsDigitalWindowLoaded(1), TovoLoggerCommon::IsDigitalWindowLoaded(2)};
        for (int nr : {1, 2}) {
            if (!loaded[nr - 1]) continue;
            const TovoLoggerCommon::TraceScope abort(
                prefix + QStringLiteral("EntryWindow-SendInfo-LOWSO2RLockout DI%1AbortMessage").arg(nr), 1024);
            gDigitalLogger->AbortXmit(nr);
        }
    }
    return true;
}

// Steps 20-27: the repeat timer, the active radio, dispatch, the sent flags.
void SendSteps20On(SendRun run) {
    EntryWindow& w = *run.window;
    Station* stn = gStation;
    // The timer is off while the message goes out, and the tag tells cwprt_StoppedSending what to
    // do at its end. An armed CQ on key 0 gets "0" and the timer is started again; "-1" leaves it
    // off.
    if (w.RepeatTimer) {
        w.RepeatTimer->SetEnabled(false);
        w.RepeatTimer->SetInterval(gRepeatTime);
        w.RepeatTimer->SetTag(run.repeatArmed ? QString::number(run.index) : QStringLiteral("-1"));
    }
    if (stn) stn->MakeRadioActive(w.RadioNr());
    // The TU key leaves the QTC modes by stepping the mode on until it is neither RQTC nor SQTC.
    // The limit of three clicks keeps the loop from running on if the state does not change.
    if (run.k == TUKey() && !TovoLoggerCommon::IsDigitalWindowLoaded())
        for (int i = 0; i < 3 && (gQTCState == QLatin1String("RQTC") || gQTCState == QLatin1String("SQTC")); ++i)
            w.mnu_WAEQTCMode_Click();
    const QString mode = ContactMode(w.RadioNr());
    const auto startRepeat = [&] {
        if (!w.RepeatTimer) return;
        w.RepeatTimer->SetEnabled(true);
        w.RepeatTimer->SetInterval(GetSetting(QStringLiteral("Repeat time"), 3000).toInt());
    };
    // Moves the focus to the other entry window while this message is sent. Both calls must be
    // blank, no Ctrl-key send may be pending, and the focus must be on the active radio. A message
    // that is empty once its macros are removed does not move the focus.
    const auto focusOther = [&] {
        if (!gFocusOther || !stn || !stn->AreBothCallsBlank() || gCtrlKeyToOtherRadio || gCtrlFxPending) return;
        if (TovoLoggerCommon::RemoveAllMacros(run.message).isEmpty()) return;
        const auto active = stn->ActiveRadio();
        if (!active || stn->FocusWindowNr() != active->RadioNr()) return;
        const QString frame = w.CallFrameCall();
        if (!gEnterMode || gFillExchange || frame.isEmpty() || frame == QLatin1String("CQ-Frequency"))
            TovoLoggerCommon::FocusOtherEntryWindow();
    };
    if (IsCW(mode)) {
        // A repeated CQ that comes due while CW is still being keyed is dropped. SendCW would
        // otherwise add it to the pending text and send it again after the current message.
        if (run.repeatArmed && CWKeying()) return;
        focusOther();
        bool flagged = false;
        if (run.k != CQKey() && run.message.contains(QLatin1String("{CTRLF"), Qt::CaseInsensitive)) {
            // The flag must be up before SendCW runs: when the text expands to nothing, SendCW
            // calls cwprt_StoppedSending directly, and that handler looks at this flag.
            gCtrlFxPending = true;
            flagged = true;
        }
        w.SendCW(run.message, run.index, run.caption);
        if (flagged) startRepeat();
        gCtrlKeyToOtherRadio = false;
    } else if (IsDigital(mode)) {
        if (run.repeatArmed && !gSO2R && gDigitalXmitOn) return;
        if (gSO2R && !DigitalLockoutAllows(w)) return;
        focusOther();
        if (stn && stn->ActiveRadio()) gLastSentRadioNr = stn->ActiveRadio()->RadioNr();
        const bool flagged = run.k != CQKey() && run.message.contains(QLatin1String("{CTRLF"), Qt::CaseInsensitive);
        if (flagged) gCtrlFxPending = true;
        QString text = run.message;
        w.SendRTTY(text, run.caption, run.index);
        if (flagged) startRepeat();
        gCtrlKeyToOtherRadio = false;
    } else if (IsPhone(mode)) {
        TovoPortManager* ports = ThePortManager();
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        TovoPort* activeLpt = ports && active ? ports->LPTPortFor(active->RadioNr()) : nullptr;
        // The active radio's parallel-port voice keyer is started by its pin here. The pin is
        // released about 100 ms later by the step that SendSSB leaves behind.
        if (ports && ports->LPTPortFor(w.RadioNr()) && activeLpt && activeLpt->IsDVK() &&
            (run.message.contains(QLatin1String("EMPTY.WAV"), Qt::CaseInsensitive) ||
             run.message.trimmed() == QLatin1String(","))) {
            w.SetDVKPin(run.index, true);
            if (run.repeatArmed) startRepeat();
        }
        focusOther();
        w.SendSSB(run.message, run.index, run.caption);
    }
    if (gRunModeRequested) {
        RunModeOn(w);
        gRunModeRequested = false;
    }
    gDuelingInterrupted = false;
    if (SoundModule* sound = SoundModules::Current(); sound && stn) sound->SetSO2RAudioRouting(stn->FocusWindowNr());
    // The whole index is stored, not just the first key. A pair such as 120 therefore does not
    // equal CQ key 0 in the dueling tests that compare this value.
    gLastSentKey = run.index;
    w.SetDotColors(false);
    if (stn && stn->ActiveRadio()) gLastSentRadioNr = stn->ActiveRadio()->RadioNr();
    // TU counts as sent only after the exchange, so the exchange is tested first. For the pair
    // exchange 1 and TU 2, index 361, both flags are set by the one message.
    if (!w.CallSign->text().isEmpty()) {
        if (run.k == ExchangeKey() || run.k2 == ExchangeKey()) w.IsExchangeAlreadySent = true;
        if (w.IsExchangeAlreadySent && (run.k == TUKey() || run.k2 == TUKey())) w.IsTUAlreadySent = true;
    }
    if (w.RepeatMode) w.RepeatMode->setVisible(run.repeatArmed || gDuelingCQs);
}

// The expansion with the abort and TU-instead flags; false: nothing is to be sent.
bool Expand(EntryWindow& w, QString& text, const QString& prefixForTU) {
    // Both flags are raised while the macros are expanded, so leftovers from an earlier message
    // are cleared first.
    w.IsAbortSend = false;
    w.IsSendTUInstead = false;
    const QStringList tags = ButtonTags(w);
    text = TovoLoggerCommon::StringSubstitutions(text, tags);
    // The expansion asked for the TU message instead. The first text is discarded and the TU key's
    // message, after the given prefix, is expanded in its place.
    if (w.IsSendTUInstead && !text.isEmpty()) {
        w.IsSendTUInstead = false;
        text = TovoLoggerCommon::StringSubstitutions(prefixForTU + ButtonTag(w, TUKey()), tags);
    }
    // Tested last, so an abort raised by either expansion counts. True can still come with an
    // empty text, which callers have to check themselves.
    if (w.IsAbortSend) {
        w.IsAbortSend = false;
        text.clear();
        return false;
    }
    return true;
}

// The logging macros: removed; true when the contact is to be logged (force, note).
struct LogMacros {
    bool log = false;
    bool force = false;
    bool note = false;
};
LogMacros TakeLogMacros(QString& text) {
    LogMacros m;
    // The closing brace is part of each name, so {FORCELOG} is not found inside {FORCELOGNOTE} and
    // the two can be told apart.
    m.note = text.contains(QLatin1String("{FORCELOGNOTE}"), Qt::CaseInsensitive);
    if (m.note) text.remove(QLatin1String("{FORCELOGNOTE}"), Qt::CaseInsensitive);
    m.force = text.contains(QLatin1String("{FORCELOG}"), Qt::CaseInsensitive);
    if (m.force) text.remove(QLatin1String("{FORCELOG}"), Qt::CaseInsensitive);
    // Evaluated on its own line because the || below stops at the first true value; written inside
    // it, {LOG} could stay in the text and be sent when it follows a forced macro.
    const bool plain = TakeAnyCase(text, QStringLiteral("{LOG}"));
    m.log = plain || m.force || m.note;
    return m;
}

void LogWithMacros(EntryWindow& w, const LogMacros& m) {
    const auto contact = gStation ? gStation->ContactFor(w.RadioNr()) : nullptr;
    // A forced contact is marked in its comment, but a comment the operator has entered is kept.
    if ((m.force || m.note) && contact && contact->Comment().isEmpty())
        contact->SetComment(QStringLiteral("Forced logging with macro"));
    // The note variant opens the note first and then logs with force, whether or not {FORCELOG}
    // was there too.
    if (m.note) {
        w.mnu_EditNote_Click();
        w.LogContact(true, true);
    } else {
        w.LogContact(m.force, true);
    }
}

}  // namespace

namespace {

// Starts the send now, or, while a message is still being expanded (or its CAT pauses run),
// as soon as that is over, ahead of the sends that wait.
void StartSend(const SendRun& run) {
    // A queued send whose window has since been destroyed is dropped.
    if (!run.window) return;
    // The send goes back to the front, and the empty 20 ms wait creates the hold whose end drains
    // the queue and tries again. This repeats until the expansion is over. Without the hold, the
    // loop in DrainWaiting would take the same send again at once.
    if (Macros::IsExpansionBusy()) {
        gSendWaiting.push_front([run] { StartSend(run); });
        Later(20, [] {});
        return;
    }
    CommonWithVemb::Guard(kSenderName, "SendInfo", [&] { SendSteps1To7(run); });
}

}  // namespace

void EntryWindow::SendInfo(int index, const QString& text) {
    SendRun run;
    run.window = this;
    run.index = index;
    run.text = text;
    // A send asked for during a wait lines up behind those asked for before it, which keeps the
    // operator's order.
    if (gSendHolds > 0)
        gSendWaiting.push_back([run] { StartSend(run); });
    else
        StartSend(run);
}

void EntryWindow::SendTalkMessage(const QString& text) {
    QString rest = text;
    rest.remove(QLatin1String("{MESSAGE}"), Qt::CaseInsensitive);
    if (MultiOpManager* net = Network()) net->SendMessage(rest);
}

// The message is expanded, queued if CW is already being keyed, and otherwise handed to the keyer
// after the control string and port settings are in place. Logging by macro comes last, after the
// text has gone to the keyer. Exceptions from these steps end in one message box.
void EntryWindow::SendCW(const QString& message, int index, const QString& caption) {
    Station* s = stn;
    if (!s) return;
    IsAbortSend = false;
    IsSendTUInstead = false;
    const auto contact = s->ContactFor(m_radioNr);
    // Taken before the macros are expanded, since it is compared with the call the keyer last
    // sent.
    const QString callBefore = contact ? contact->CallSign() : QString();
    if (message.isEmpty()) return;
    if (m_radioNr == 2) {
        if (s->rightradio()) s->SetActiveRadio(s->rightradio());
    } else if (!s->ActiveRadio()) {
        s->SetActiveRadio(s->leftradio());
    }
    const auto active = s->ActiveRadio();
    if (!active) return;
    const int activeNr = active->RadioNr();
    // The message is only the call macro, but the call field is blank and this radio has no logged
    // call to fall back on, so there is nothing to send.
    if (message.trimmed() == QLatin1String("!") && CallSign->text().isEmpty() &&
        (!gLastLoggedContact[activeNr] || gLastLoggedContact[activeNr]->CallSign().isEmpty()))
        return;
    QString text = message;
    if (active->IsWinKey()) text.replace(QLatin1Char('~'), QStringLiteral("|||"));
    CWInt* cw = KeyingObject();
    try {
        QString correctedPrefix;
        if (contact && gSendCorrectedCall && cw) {
            const QString sent = cw->CallSent();
            // A prefix exists only if a call was sent for this contact and the keyer's record
            // differs from the call now entered. CorrectedCallPart supplies the part to repeat.
            if (contact->CallSign() != sent && !contact->CallSent().isEmpty())
                correctedPrefix = TovoLoggerCommon::CorrectedCallPart(contact->CallSent(), contact->CallSign()) + QLatin1Char(' ');
        }
        // The correction goes in front of the closing message only: the TU key, "QTC?" or a
        // message that logs and pops the next call. It needs run mode and an idle keyer.
        if (RunBox->isChecked() && !CWKeying() && gSendCorrectedCall &&
            (index == TUKey() || message == QLatin1String("QTC?") ||
             text.contains(QLatin1String("{LOGTHENPOP}"), Qt::CaseInsensitive)) &&
            !correctedPrefix.isEmpty())
            text = correctedPrefix + text;
        if (contact) {
            const QString name = s->CurrentContest() ? s->CurrentContest()->name() : QString();
            if (name == QLatin1String("LZOPEN") || name == QLatin1String("LZFIELD60") ||
                name == QLatin1String("LZDOMESTIC"))
                text = PreviousExchangeText(text);
        }
        // This prefix is used by Expand only if the expansion switches to the TU message, because
        // the text that already carries the correction is then thrown away.
        const QString tuPrefix = (contact && callBefore != (cw ? cw->CallSent() : QString()) && gSendCorrectedCall)
                                     ? correctedPrefix
                                     : QString();
        if (!Expand(*this, text, tuPrefix)) return;
        if (text.contains(QLatin1String("{MESSAGE}"), Qt::CaseInsensitive)) {
            SendTalkMessage(text);
            return;
        }
        if (CWKeying()) {
            // The unexpanded message is queued, because cwprt_StoppedSending passes it through
            // SendCW again and the macros are expanded at that time. Two messages "TU" and "QRZ"
            // are stored as "TU QRZ".
            if (!text.isEmpty()) {
                if (!PendingCWText.isEmpty()) PendingCWText += QLatin1Char(' ');
                PendingCWText += message;
            }
            return;
        }
        const auto last = gLastLoggedContact[activeNr];
        const QString myCall = s->MyCall();
        // With no call entered, the control string names the last logged call and its sent number.
        // With a call entered it carries the active contact's call and the number reserved for
        // this radio.
        if (CallSign->text().isEmpty()) {
            // Sending the own call answers the station shown in the call frame, so that call is
            // copied to the entry field first. A gray call, or the call stack's display text, is
            // not taken over.
            if (index == MyCallKey() && CallColor() != QColor(Qt::gray) && gEntryKeyTargets.StackDisplayCall &&
                CallFrameCall() != gEntryKeyTargets.StackDisplayCall()) {
                CallSign->setText(CallOrSpot());
                if (!(gEntryKeyTargets.IsCWWindowVisible && gEntryKeyTargets.IsCWWindowVisible())) {
                    if (cw) cw->SetIsCWWindowOpen(false);
                    activateWindow();
                }
            }
            const auto own = gLastLoggedContact[m_radioNr == 2 ? 2 : 1];
            CW::SetCWControlString(myCall, last ? last->CallSign() : QString(), active->CWSpeed(),
                                   own ? own->SentNR() : 0, true);
        } else {
            const auto activeContact = s->ActiveContact();
            CW::SetCWControlString(myCall, activeContact ? activeContact->CallSign() : QString(), active->CWSpeed(),
                                   gReservedQSONr[m_radioNr == 2 ? 2 : 1], true);
        }
        // Nothing will be keyed, so no end-of-sending event follows. The handler is called
        // directly to let the pending Ctrl-key message go to the other radio.
        if (text.isEmpty()) {
            if (gCtrlFxPending && gSO2R && gCTRLFXToggle) cwprt_StoppedSending();
            return;
        }
        if (text.trimmed().isEmpty()) return;
        // This is a notice only; the send goes on, and logging macros in the message still take
        // effect.
        if (active->CWPortSelection() == 0)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("No CW port is set in Config"), true, false, m_radioNr);
        TovoPortManager* ports = ThePortManager();
        if (cw) {
            cw->SetIsWinkey(active->IsWinKey());
            cw->SetCWPort(active->CWPortSelection());
            // Port objects count from 0 and the keying object from 1, so port number 0 is passed
            // as 1. StopSending adds the same 1 when it compares the CW port.
            if (TovoPort* port = ports ? ports->CWPortFor(m_radioNr) : nullptr) cw->SetComPort(port->PortNumber() + 1);
            cw->SetCWPortAddress(ports ? ports->CWAdjPortAddress(m_radioNr) : 0);
            // The setting is in percent and the keyer takes a fraction: 50 becomes 0.5.
            cw->Setweight(gCWWeight / 100.0);
            if (TovoPort* fs = ports ? ports->FSPort_() : nullptr) {
                if (fs->FSFunction() == QLatin1String("Band Lockout") || fs->FSFunction() == QLatin1String("Normal")) {
                    cw->SetFSPortNumber(QString::number(fs->PortNumber() + 1));
                    cw->SetFSPortAddress(fs->PortAddress());
                    cw->SetFSComPort(fs->PortNumber() + 1);
                }
            }
        }
        if (CWKeying()) return;
        const bool quickEdit = gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr;
        LogMacros logging;
        if (text.contains(QLatin1String("{LOG}"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("{FORCELOG"), Qt::CaseInsensitive)) {
            // While a logged contact of this radio is being edited, a CW message with a logging
            // macro is neither sent nor logged. Quick-edit radio 0 means that no contact is being
            // edited.
            if (quickEdit) return;
            logging = TakeLogMacros(text);
        }
        // A message made only of logging macros is empty by now. It skips the transmitter but
        // still logs below.
        if (!text.trimmed().isEmpty()) {
            s->SetXmit(true, caption);
            CW::PutSendText(text);
            if (cw) cw->sendstr(text, QStringLiteral("CW"), active->PTTDelay());
        }
        if (logging.log) LogWithMacros(*this, logging);
        // Remembers which call went out, for the corrected-call comparison in later messages. The
        // call counts as sent when the text holds "!" or the entered call followed by a blank.
        if (contact && (text.contains(QLatin1Char('!')) || text.contains(CallSign->text() + QLatin1Char(' '))))
            contact->SetCallSent(contact->CallSign());
    } catch (...) {
        MsgBox(QStringLiteral("Error sending CW.  Check port selection in the Configuration dialog."), vbCritical,
               QStringLiteral("Error Sending CW"));
    }
}

// Works like SendCW up to the control string, then either starts a hardware voice keyer or plays
// sound files. A delay for PTT goes between keying the transmitter and the playback, and other
// sends are held during it.
void EntryWindow::SendSSB(const QString& message, int index, const QString& caption) {
    CommonWithVemb::Guard(kSenderName, "SendSSB", [&] {
        Station* s = stn;
        if (!s || message.isEmpty()) return;
        QString text = message;
        if (!Expand(*this, text, QString())) return;
        if (text.contains(QLatin1String("{MESSAGE}"), Qt::CaseInsensitive)) {
            SendTalkMessage(text);
            return;
        }
        if (text.trimmed().isEmpty()) return;
        const auto own = m_radioNr == 2 ? s->rightradio() : s->leftradio();
        if (own) s->SetActiveRadio(own);
        const auto active = s->ActiveRadio();
        if (!active) return;
        // The control record, as for CW: the own call, the call and the number being sent.
        const int nr = m_radioNr == 2 ? 2 : 1;
        if (CallSign->text().isEmpty()) {
            if (index == MyCallKey() && CallColor() != QColor(Qt::gray) && gEntryKeyTargets.StackDisplayCall &&
                CallFrameCall() != gEntryKeyTargets.StackDisplayCall()) {
                CallSign->setText(CallOrSpot());
                activateWindow();
            }
            const auto last = gLastLoggedContact[nr];
            const auto activeContact = s->ActiveContact();
            CW::SetCWControlString(s->MyCall(), activeContact ? activeContact->CallSign() : QString(), active->CWSpeed(),
                                   last ? last->SentNR() : 0, true);
        } else {
            const auto activeContact = s->ActiveContact();
            CW::SetCWControlString(s->MyCall(), activeContact ? activeContact->CallSign() : QString(), active->CWSpeed(),
                                   gReservedQSONr[nr], true);
        }
        LogMacros logging;
        const bool quickEdit = gQuickEditRadioNr != 0 && gQuickEditRadioNr == m_radioNr;
        if (text.contains(QLatin1String("LOG"), Qt::CaseInsensitive) && !quickEdit) logging = TakeLogMacros(text);
        // File names keep their letter case: the folders here tell "CQ.wav" from "CQ.WAV".
        text = text.trimmed();
        TovoPortManager* ports = ThePortManager();
        QString commasOnly = text;
        commasOnly.remove(QLatin1Char(','));
        // Either EMPTY.WAV or a list of nothing but commas means there is no file to play. The
        // keyer's messages count from 1, so key 0 starts message 1; message 0 is what StopSending
        // uses as the stop.
        if (text.contains(QLatin1String("EMPTY.WAV"), Qt::CaseInsensitive) || commasOnly.isEmpty()) {
            // A hardware voice keyer plays the key's message.
            const bool started = ports && ports->SetDVK(m_radioNr, index + 1);
            if (!started && ports && ports->LPTPortFor(m_radioNr)) {
                const QPointer<EntryWindow> self(this);
                const int radioNr = m_radioNr;
                // Ends the start pulse of the parallel-port keyer. The wait holds other sends, so
                // the next one cannot touch the pins before the pulse is over. The port is looked
                // up again because it may have changed meanwhile.
                Continue(100, [self, radioNr, index] {
                    TovoPortManager* pm = ThePortManager();
                    TovoPort* lpt = pm ? pm->LPTPortFor(radioNr) : nullptr;
                    if (self && lpt && lpt->IsDVK()) self->SetDVKPin(index, false);
                });
            }
            if (logging.log) LogWithMacros(*this, logging);
            // No CW is keyed here, so the handler of the keying object's CallFinished event is
            // called directly to move the entry on.
            CWPrt_CallFinished();
            return;
        }
        s->SetXmit(true, caption);
        int wait = 0;
        // The radio needs its PTT delay before the sound starts. If the active radio's other port
        // drives a voice keyer, the delay is at least 100 ms: a setting of 30 becomes 100, a
        // setting of 150 stays 150.
        if (ports && ports->OtherPort(m_radioNr)) {
            TovoPort* cat = ports->RadioPortFor(active->RadioNr());
            if (cat && cat->PTTDelay() > 0) {
                TovoPort* activeOther = ports->OtherPort(active->RadioNr());
                wait = activeOther && activeOther->IsDVK() ? std::max(100, cat->PTTDelay()) : cat->PTTDelay();
            }
        }
        const QPointer<EntryWindow> self(this);
        // This may run from a timer, outside the Guard around SendSSB, so it has its own. It also
        // finds the active radio again instead of keeping the one from before the wait.
        auto play = [self, text, message, logging] {
            if (!self) return;
            EntryWindow& w = *self;
            CommonWithVemb::Guard(kSenderName, "SendSSB", [&] {
                const auto active = gStation ? gStation->ActiveRadio() : nullptr;
                // EndVoiceTransmit undoes this and the microphone mute when the sending stops.
                if (active && !TovoLoggerCommon::IsDVKFor(w.RadioNr())) active->EnableVoiceCodec();
                if (SoundModule* sound = SoundModules::Current()) sound->SelectPlayDevice(w.RadioNr());
                const QString folder = Platform::DataFolder();
                // File names in messages may be relative, so the data folder has to be the current
                // folder before playback.
                if (QDir::current() != QDir(folder)) QDir::setCurrent(folder);
                w.PlayVoiceMessage(text, message);
                if (active && gIsMuteMic) active->MuteMic();
                if (logging.log) LogWithMacros(w, logging);
                w.CWPrt_CallFinished();
            });
        };
        if (wait > 0)
            Continue(wait, play);
        else
            play();
    });
}

// Fills in the serial number for contests that repeat an earlier exchange. A "#" is treated as
// {EXCH}; text with neither comes back unchanged. The result goes through the keyer's cut-number
// style at the end.
QString EntryWindow::PreviousExchangeText(const QString& text) {
    if (text.isEmpty()) return text;
    QString t = text;
    t.replace(QLatin1String("#"), QLatin1String("{EXCH}"), Qt::CaseInsensitive);
    if (!t.contains(QLatin1String("{EXCH}"))) return text;
    const QString serial = QStringLiteral("%1").arg(gReservedQSONr[m_radioNr == 2 ? 2 : 1], 3, 10, QLatin1Char('0'));
    // Serial 7 becomes "007" and the finished text is kept. A reserved number of 0 gives "000",
    // meaning no number is reserved, and then the stored text from the last numbered exchange is
    // sent in place of this message.
    if (serial != QLatin1String("000")) {
        t.replace(QLatin1String("{EXCH}"), CW::CutNumber(0, serial, true));
        StoredExchangeText = t;
    } else {
        t = StoredExchangeText;
        if (!gSO2R)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Sending stored exchange: ") + t, false, false, m_radioNr);
    }
    CWInt* cw = KeyingObject();
    return CW::CutNumber(cw ? cw->CutNumberStyle() : 0, t, false);
}

// Clears what would start a new message, stops voice keyers and digital sending, then ends CW,
// sound and PTT in the release step. That step may have to wait, so callers who want to send next
// must use Continue and not go on directly.
void EntryWindow::StopSending(bool keepRepeat) {
    CommonWithVemb::Guard(kSenderName, "StopSending", [&] {
        Station* s = stn;
        // Keeps cwprt_StoppedSending from taking this stop for the end of a dueling CQ and
        // starting the other radio's. The next message sent clears it.
        gDuelingInterrupted = true;
        // Text still pending here would be sent by cwprt_StoppedSending as soon as the keyer
        // reports that it has stopped.
        PendingCWText.clear();
        TovoPortManager* ports = ThePortManager();
        const auto own = WindowRadio();
        if (own && own->Mode().endsWith(QLatin1String("SB")) && ports) ports->SetDVK(m_radioNr, 0);
        {
            // The parallel-port voice keyer's stop pulse on pin 2.
            const auto act = s ? s->ActiveRadio() : nullptr;
            TovoPort* lpt = act && ports ? ports->LPTPortFor(act->RadioNr()) : nullptr;
            if (lpt && lpt->IsDVK())
                if (const auto pins = act->RadioControlPort()) {
                    pins->PinSet(2, true);
                    // A plain timer, not Later: the pulse ends on its own and does not hold the
                    // sends.
                    QTimer::singleShot(100, [pins] { pins->PinSet(2, false); });
                }
        }
        if (RadioCodes::IsSO2VDualRx && gCQRepeat)
            if (EntryWindow* other = MessageSendingWindowOf(m_radioNr == 2 ? 1 : 2); other && other != this) other->StopRepeat();
        const auto active = s ? s->ActiveRadio() : nullptr;
        // The transmission may belong to the other window, so that one is stopped as well. The
        // active radio is its own, so it does not pass the stop back.
        if (active && active->RadioNr() != m_radioNr) {
            EntryWindow* other = m_radioNr == 1 ? TovoLoggerCommon::SecondEntryWindow() : MessageSendingWindowOf(1);
            if (other && other != this) other->StopSending(keepRepeat);
        }
        if (!keepRepeat) StopRepeat();
        if (TovoLoggerCommon::IsDigitalWindowLoaded() && gDuelingCQs) mnu_DuelingCQs_Click(0);
        // A digital transmission stops too, and the focus window's semi-automatic CQ with it.
        if ((TovoLoggerCommon::IsDigitalWindowLoaded(1) && gDigitalMode1 > 0) || TovoLoggerCommon::IsDigitalWindowLoaded(2)) {
            const auto activeNow = s ? s->ActiveRadio() : nullptr;
            if (gDigitalLogger) gDigitalLogger->AbortXmit(activeNow ? activeNow->RadioNr() : 0);
            const int focusNr = s && s->FocusWindowNr() == 2 && gTwoWindow ? 2 : 1;
            if (DigitalWindow* digital = DigitalWindows::Loaded(focusNr)) digital->SCQTimer->stop();
        }
        const auto contact = s ? s->ActiveContact() : nullptr;
        // The control string is reset with sent number 0, and with a speed of 30 if there is no
        // active radio.
        CW::SetCWControlString(s ? s->MyCall() : QString(), contact ? contact->CallSign() : QString(),
                               active ? active->CWSpeed() : 30, 0, true);
        // PTT by CAT in CW on a keying parallel port: the radio needs a moment before PTT goes off.
        bool waited = false;
        int wait = 0;
        if (active && active->RadioNr() == m_radioNr && own && own->IsCWMode() && ports) {
            TovoPort* lpt = ports->LPTPortFor(m_radioNr);
            TovoPort* cat = ports->RadioPortFor(m_radioNr);
            // The port number is zero-based and the CW port selection one-based, so port 0 matches
            // selection 1.
            if (lpt && active->CWPortSelection() == lpt->PortNumber() + 1 && cat && cat->IsPTTviaRadioCw()) {
                wait = 150;
                // Tells the release step that the radio has had its pause, so the 200 ms CW pause
                // there is not added to these 150 ms.
                waited = true;
            }
        }
        const QPointer<EntryWindow> self(this);
        const int radioNr = m_radioNr;
        // Station, ports and radio are fetched again because this may run 150 ms later. The radio
        // number is copied so that the PTT part still works if the window has gone.
        auto release = [self, radioNr, waited] {
            Station* st = gStation;
            TovoPortManager* pm = ThePortManager();
            const auto act = st ? st->ActiveRadio() : nullptr;
            if (act && pm) {
                if (TovoPort* cwPort = pm->CWPortFor(act->RadioNr()); cwPort && cwPort->IsWinKey())
                    if (CWInt* cw = KeyingObject()) cw->StopSending();
            }
            TovoPort* cat = pm ? pm->RadioPortFor(radioNr) : nullptr;
            int tail = 0;
            bool stopVoice = false;
            // A wave message stops whether or not the radio has a CAT port.
            if (self && act) {
                const QString mode = ContactMode(act->RadioNr());
                if (gWavePlaying || mode == QLatin1String("LSB") || mode == QLatin1String("USB") ||
                    mode == QLatin1String("FM"))
                    self->StopWavePlayback();
            }
            if (act && cat) {
                const QString mode = ContactMode(act->RadioNr());
                const int type = cat->RadioType();
                if (mode == QLatin1String("LSB") || mode == QLatin1String("USB") || mode == QLatin1String("FM")) {
                    // Only these radio types get the command that stops the radio's own voice
                    // message; the end step also checks that the radio has such a command.
                    static const QList<int> kVoiceCode{120, 145, 202, 245, 281, 283, 285, 290};
                    stopVoice = kVoiceCode.contains(type) || type == 182 || type == 181;
                    if (type == 181 && cat->IsPTTviaRadioSsb()) tail = 200;
                } else if (IsCW(mode)) {
                    if (type == 181 && cat->IsPTTviaRadioCw() && !waited) tail = 200;
                } else if (type == 181 && cat->IsPTTviaRadioDigital()) {
                    tail = 200;
                }
            }
            // Ends the transmission, with PTT off as the last act. When it is delayed by Later,
            // the sends are held too, so a new message cannot start first and then have its PTT
            // taken away.
            auto end = [radioNr, stopVoice] {
                Station* st2 = gStation;
                if (stopVoice && st2)
                    if (const auto r = st2->RadioFor(radioNr); r && r->CodeSet().StopVoiceCode.HasCommand())
                        r->SendSlot(&RadioCodes::RadioCodeSet::StopVoiceCode);
                if (st2) st2->SetXmit(false, QString());
            };
            (void)self;
            if (tail > 0)
                Later(tail, end);
            else
                end();
        };
        if (wait > 0)
            Later(wait, release);
        else
            release();
    });
}

// Each entry window with keying events connected gets this signal, so the code runs for both
// radios after one message. Focus and dueling rules choose their window by radio number, and from
// the activeNr test on only the active radio's window continues.
void EntryWindow::cwprt_StoppedSending() {
    CommonWithVemb::Guard(kSenderName, "cwprt_StoppedSending", [&] {
        Station* s = stn;
        if (!s) return;
        gLastTxEndMs = TovoLoggerCommon::TickCount();
        SoundModule* sound = SoundModules::Current();
        if (PendingCWText.isEmpty() && sound) sound->SetSO2RAudioRouting(m_radioNr);
        const auto active = s->ActiveRadio();
        const int activeNr = active ? active->RadioNr() : 0;
        EntryWindow* other = MessageSendingWindowOf(m_radioNr == 2 ? 1 : 2);
        if (other == this) other = nullptr;
        if (m_radioNr == 1 && gSO2R && active && active->IsCWMode()) {
            SetStatusBarText(QString(), QString());
            if (other) other->SetStatusBarText(QString(), QString());
        }
        // Focus rules.
        if (gCtrlKeyToOtherRadio) {
            if (activeNr == m_radioNr) gCtrlKeyToOtherRadio = false;
        } else {
            if (other && other->isVisible()) {
                EntryWindow* activeWindow = MessageSendingWindowOf(activeNr);
                if (activeWindow && activeWindow->isEnabled() && activeWindow->isVisible() && s->AreBothCallsBlank() &&
                    !gFocusOther && (!RadioCodes::IsSO2VDualRx || activeNr == s->FocusWindowNr()))
                    activeWindow->activateWindow();
            }
            // Only the window that did not send last may swap. If both did, the second swap would
            // undo the first.
            if (m_radioNr != gLastSentRadioNr && gFocusOther) {
                const auto contact = s->ContactFor(m_radioNr);
                if (gFocusOtherAlwaysSwap || s->AreBothCallsBlank() || (contact && contact->IsDupe())) SwapFocus();
            }
        }
        // Dueling hand-over: the radio-2 window arms the other radio's CQ.
        if (gLastSentKey == CQKey() && gDuelingCQs && !gDuelingInterrupted &&
            (m_radioNr == 2 || (active && active->Mode().endsWith(QLatin1String("SB"))))) {
            s->SetXmit(false, QString());
            if (RepeatTimer) {
                // The tag carries the CQ key plus a mark for the active radio: with CQ key 0 it is
                // 32 when radio 1 is active and 64 otherwise. Both are non-negative and lie above
                // the twelve plain keys.
                RepeatTimer->SetTag(QString::number(CQKey() + (activeNr == 1 ? 32 : 64)));
                RepeatTimer->SetInterval(gDuelingCQTime);
                RepeatTimer->SetEnabled(true);
            }
            // The hand-over ends the handling here, so pending text and the Ctrl-key message are
            // not looked at.
            return;
        }
        if (!gFollowOnText.isEmpty()) {
            const QString followOn = TovoLoggerCommon::StringSubstitutions(gFollowOnText, ButtonTags(*this));
            // Cleared before it is acted on, so the other window, which gets the same event, does
            // not carry it out again.
            gFollowOnText.clear();
            if (followOn.contains(QLatin1String("{MESSAGE}"), Qt::CaseInsensitive)) SendTalkMessage(followOn);
            if (followOn.contains(QLatin1String("{CONDJUMP}"), Qt::CaseInsensitive)) {
                int key = 19;
                bool all = true;
                HandleKey(key, 0, all);
            }
        }
        if (activeNr != m_radioNr) return;
        if (PendingCWText.isEmpty()) {
            const bool windowLoaded = CWWindow::IsLoaded();
            const bool windowTyping = windowLoaded && !CWWindow::Instance()->SendString.isEmpty();
            // An open CW window with text left to send keeps the transmitter on. Without that
            // window, PTT goes off as soon as nothing is being keyed.
            if (windowLoaded ? !windowTyping : !CWKeying()) s->SetXmit(false, QString());
        } else {
            const QString queued = PendingCWText;
            // Emptied before SendCW runs: if something is being keyed, SendCW appends to this
            // text, and the old part would then go out twice.
            PendingCWText.clear();
            SendCW(queued, 0, queued);
            if (sound) sound->SetSO2RAudioRouting(s->FocusWindowNr());
            StopRepeat();
        }
        SetDotColors(false);
        // Starts the pause before the next repeat. Tag "0" turns the timer on, "-1" turns it off,
        // and a tag that is not a number also turns it off.
        if (RepeatTimer) {
            bool ok = false;
            const int tag = RepeatTimer->Tag().toInt(&ok);
            RepeatTimer->SetEnabled(ok && tag >= 0);
        }
        if (gCtrlFxPending) {
            // Cleared before the other window sends, because its message may raise the flag again
            // for a step of its own.
            gCtrlFxPending = false;
            if (gSO2R && gCTRLFXToggle && other) {
                const auto focusContact = s->ContactFor(s->FocusWindowNr());
                // The other window gets the focus only if the operator has not begun a call in the
                // focus window.
                if (!focusContact || focusContact->CallSign().isEmpty()) other->activateWindow();
                other->SendInfo(gOtherRadioFKeyIndex);
            }
        }
        EndVoiceTransmit();
    });
}

// Takes back the voice codec and microphone mute that SendSSB set for playback. A radio with a
// hardware voice keyer never had the codec switched on, and in modes other than sideband nothing
// is changed.
void EntryWindow::EndVoiceTransmit() {
    if (TovoLoggerCommon::IsDVKFor(m_radioNr)) return;
    if (!ContactMode(m_radioNr).endsWith(QLatin1String("SB"))) return;
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    if (!active) return;
    active->DisableVoiceCodec();
    if (gIsMuteMic) active->ResetMic();
}

// Moves the entry on once the call has been sent, in Enter mode only. It acts while running, or
// when the exchange is to be filled in, and only in the active radio's window.
void EntryWindow::CWPrt_CallFinished() {
    CommonWithVemb::Guard(kSenderName, "CWPrt_CallFinished", [&] {
        if (!gEnterMode) return;
        // If the last used field holds a text other than the call, the operator has gone on to
        // another field and is left alone. The texts are compared, not the fields.
        if (LastControl && qobject_cast<QLineEdit*>(LastControl) &&
            static_cast<QLineEdit*>(LastControl)->text() != CallSign->text())
            return;
        if (!RunBox->isChecked() && !gFillExchange) return;
        const QString call = CallSign->text();
        if (call.size() < 2) return;
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        if (!active || active->RadioNr() != m_radioNr) return;
        // A question mark means the call is still incomplete, so the cursor goes back to the call
        // field instead of on to the exchange.
        if (isActiveWindow() && call.contains(QLatin1Char('?'))) {
            CallSign_GotFocus();
            return;
        }
        if (TovoLoggerCommon::IsDigitalWindowLoaded() && (m_radioNr == 1 ? gDigitalMode1 : gDigitalMode2) > 0) return;
        // Acts like the space key only when the focus is in this window and the call has a suffix.
        if (stn->FocusWindowNr() == m_radioNr && EnterSendsMessage::CallSuffixLength(call) > 0) SpacePressed();
    });
}

void EntryWindow::CWPrt_FSOnDetected() { btn_stop_Click(); }
void EntryWindow::CWPrt_SendingError() { ++SendingErrorCount; }
// Sending by paddle ends the repeat only; pending text is kept.
void EntryWindow::CWPrt_PaddleInterrupt() { StopRepeat(); }
void EntryWindow::CWPrt_WinkeyVersion(const QString& version) {
    if (stn) stn->MessageArrived(QStringLiteral("Winkey Version = ") + version, 0);
}
void EntryWindow::CWPrt_WinkeyNotDetected() {
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Winkey not detected !"), true, false, m_radioNr);
}

// May be called again at any time, since unique connections keep a handler from running twice for
// one event. Without a keying object nothing is connected, so it has to be called once that object
// exists.
void EntryWindow::ConnectKeyingEvents() {
    CWInt* cw = KeyingObject();
    if (!cw) return;
    connect(cw, &CWInt::StoppedSending, this, &EntryWindow::cwprt_StoppedSending, Qt::UniqueConnection);
    connect(cw, &CWInt::CallFinished, this, &EntryWindow::CWPrt_CallFinished, Qt::UniqueConnection);
    connect(cw, &CWInt::FSOnDetected, this, &EntryWindow::CWPrt_FSOnDetected, Qt::UniqueConnection);
    connect(cw, &CWInt::SendingError, this, &EntryWindow::CWPrt_SendingError, Qt::UniqueConnection);
    connect(cw, &CWInt::PaddleInterrupt, this, &EntryWindow::CWPrt_PaddleInterrupt, Qt::UniqueConnection);
    connect(cw, &CWInt::WinkeyVersion, this, &EntryWindow::CWPrt_WinkeyVersion, Qt::UniqueConnection);
    connect(cw, &CWInt::WinkeyNotDetected, this, &EntryWindow::CWPrt_WinkeyNotDetected, Qt::UniqueConnection);
    connect(cw, &CWInt::WinkeyManualSpeed, this, &EntryWindow::CWPrt_WinkeyManualSpeed, Qt::UniqueConnection);
}

namespace {

// Lets code outside the entry windows ask whether anything is being sent and stop it, without
// knowing which window is sending.
class EntrySendingServices : public SendingServices {
public:
    bool IsSending() const override { return IsTransmitting(); }
    void StopSending(bool keepRepeat) override {
        // The focus window is stopped, or window 1 when there is no station or the focus window is
        // not open. Starting from either is enough, because StopSending passes the stop to the
        // active radio's window.
        EntryWindow* w = MessageSendingWindowOf(gStation ? gStation->FocusWindowNr() : 1);
        if (!w) w = MessageSendingWindowOf(1);
        if (w) w->StopSending(keepRepeat);
    }
};

}  // namespace

namespace MessageSending {

void Install() {
    // Static, so the pointer stored in gSending stays good after this function returns. A second
    // call stores the same object again.
    static EntrySendingServices services;
    gSending = &services;
    gEntryKeyTargets.SendInfo = [](EntryWindow& w, int keyIndex, const QString& text) { w.SendInfo(keyIndex, text); };
    gEntryKeyTargets.StopClick = [](EntryWindow& w) { w.StopSending(false); };
    gEntryKeyTargets.RecDVKPulse = [](EntryWindow& w, int messageNr) { w.RecDVKPulse(messageNr); };
    gEntryKeyTargets.IsCWWindowLoaded = [] { return CWWindow::IsLoaded(); };
    gEntryKeyTargets.IsCWWindowVisible = [] { return CWWindow::IsVisibleNow(); };
}

// Gives other senders the same expansion and abort handling as SendCW; on false the text is empty
// and must not be sent.
bool ExpandMessage(EntryWindow& w, QString& text, const QString& prefixForTU) { return Expand(w, text, prefixForTU); }

void LogByMacros(EntryWindow& w, QString& text) {
    if (!text.contains(QLatin1String("{LOG}"), Qt::CaseInsensitive) &&
        !text.contains(QLatin1String("{FORCELOG"), Qt::CaseInsensitive))
        return;
    // The macros are taken out before the quick-edit test, so they are not sent as text even when
    // nothing may be logged. Unlike in SendCW, the rest of the message still goes out.
    const LogMacros logging = TakeLogMacros(text);
    if (gQuickEditRadioNr != 0 && gQuickEditRadioNr == w.RadioNr()) return;
    if (logging.log) LogWithMacros(w, logging);
}

}  // namespace MessageSending
