// The entry window's digital sending: its own digital macros, the call in place of "!", the
// corrected call, the sent time, and the hand-over of the text to the digital window of the
// active radio; the transmitter on and off by hand.

#include <QStringList>

#include "contest/contest.h"
#include "core/call_sign.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "contest/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/message_sending.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

constexpr int kDigitalTrace = 1024;
const QString kCQFrequencyCall = QStringLiteral("CQ-Frequency");

// The setting holds the index of the key that plays the named role; the fallback applies when
// nothing is stored.
int DigitalKeyRole(const char* name, int fallback) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(name), fallback).toInt();
}

// Removes every occurrence of the macro, any letter case; true when there was one.
bool TakeMacro(QString& text, const QString& macro) {
    // Tested before removal because the result tells the caller whether to carry out the macro's
    // action, once however often it occurs.
    if (!text.contains(macro, Qt::CaseInsensitive)) return false;
    text.remove(macro, Qt::CaseInsensitive);
    return true;
}

EntryWindow* RadioEntryWindow(int radioNr) {
    return dynamic_cast<EntryWindow*>(radioNr == 2 ? gEntryWindow2 : gEntryWindow1);
}

// Empty outside multi-op mode, and also when the manager has no entry for this station.
QString OwnOperator() {
    if (!gMultiOpMode) return {};
    MultiStation* me = gMultiOpManager ? gMultiOpManager->StationForStationNr(gMultiOpManager->MyStationNr()) : nullptr;
    return me ? me->Operator() : QString();
}

// "{Baud:rate}": the rate goes to the digital window that owns transmit; the macro goes from
// the text. Without its closing "}" the macro stays and the rate is the rest of the text.
void TakeBaudRate(QString& text) {
    if (!text.contains(QLatin1String("{BAUD:"), Qt::CaseInsensitive)) return;
    const QString rate = TovoLoggerCommon::BaudMacroValue(text);
    // "{BAUD:75}TEST" gives the rate "75" and leaves "TEST". The macro is removed even when no
    // digital window owns transmit and the rate goes nowhere.
    text.remove(QStringLiteral("{Baud:") + rate + QLatin1Char('}'), Qt::CaseInsensitive);
    if (gTransmittingDI == 1 || gTransmittingDI == 2)
        gDigitalLogger->ChangeBaudRate(gTransmittingDI, DigitalSending::BaudHundredths(rate));
}

}  // namespace

// Macros that act at once are carried out and cut first, then the call is filled in and the rest
// expanded. What remains takes one of four ways: hand-over to the other radio, talk message,
// sending through the digital logger, or alignment. The caller's text is emptied on each of them,
// so it cannot be sent a second time.
void EntryWindow::SendRTTY(QString& text, const QString& caption, int index) {
    CommonWithVemb::Guard(QStringLiteral("EntryWindow"), "SendRTTY", [&] {
        Station* s = stn;
        if (!s || !gDigitalLogger) {
            text.clear();
            return;
        }
        IsAbortSend = false;
        IsSendTUInstead = false;
        const auto contact = s->ContactFor(m_radioNr);
        const int exchangeKey = DigitalKeyRole("ExchangeButton", 1);
        const int tuKey = DigitalKeyRole("TUButton", 2);

        if (TakeMacro(text, QStringLiteral("{GRAB}"))) gDigitalLogger->RouteGrabCall(false, false);
        if (TakeMacro(text, QStringLiteral("{ALT-T}"))) ToggleDigitalTransmit();
        // The current call is stored in the spot table before the wipe, while the box and contact
        // still hold it. Only then does the radio move to the CQ frequency. The macro is cut
        // whether or not a CQ spot was found on this band.
        if (text.contains(QLatin1String("{ALT-Q}"), Qt::CaseInsensitive)) {
            const auto radio = WindowRadio();
            PacketSpotManager* spots = PacketSpotManager::Current();
            const auto cqSpot = radio && spots ? spots->FindspotOnThisBand(kCQFrequencyCall, radio->Frequency()) : nullptr;
            if (cqSpot) {
                UpdateSpotTable(CallSign->text(), contact ? contact->Freq() : 0, contact ? contact->XmitFrequency() : 0,
                                contact.get());
                mnu_EditWipe_Click();
                IsAltQPressed = true;
                radio->QsyMainReceiver(cqSpot, true);
            }
            TakeMacro(text, QStringLiteral("{ALT-Q}"));
        }
        // Done here so that the steps below see the real call; a second pass before sending
        // catches a "!" brought in by the expansion.
        text.replace(QLatin1Char('!'), CallSign->text());

        // If K1AB was sent last and the box now holds K1ABC, the correction goes in front of the
        // TU message. The comparison uses the call noted by SetLastSentCall at the last send, so
        // once the corrected call has been noted it is not announced again.
        if (contact && RunBox->isChecked() && !CW::IsSending() && gSendCorrectedCall &&
            (index == tuKey || text == QLatin1String("QTC?")) &&
            contact->CallSign() != gDigitalLogger->LastSentCall(m_radioNr))
            text = QLatin1Char('\r') + TovoLoggerCommon::CorrectedCallPart(contact->CallSent(), contact->CallSign()) +
                   QLatin1Char(' ') + text;

        // Two key indexes packed into one number: with the defaults 4 and 1 this is 4 + 120 * 2 =
        // 244.
        const int hisCallPair = DigitalKeyRole("HisCallButton", 4) + 120 * (exchangeKey + 1);
        // A time already in MiscText is kept, so repeating the exchange does not change the time
        // the other station was given.
        if (gIsSentTimeExchange &&
            (index == exchangeKey || index == hisCallPair || text.contains(QLatin1String("{TIME2}"))) &&
            CallSign->text().size() > 2 && contact && contact->MiscText().isEmpty())
            if (const auto contest = s->CurrentContest()) contact->SetMiscText(contest->SetSentTimeForContact(*contact));

        // Read before the expansion, which may rewrite the text, and acted on only after the
        // expansion has succeeded.
        const bool handOver = DigitalSending::IsCtrlFHandOver(text);
        // {TX} and {RX} are the digital window's: with none loaded no engine would ever end a
        // keying, so they do not key the radio from here.
        if (!TovoLoggerCommon::IsDigitalWindowLoaded())
            for (const QString& macro : {QStringLiteral("{TX}"), QStringLiteral("{RX}")}) text.remove(macro, Qt::CaseInsensitive);
        if (!MessageSending::ExpandMessage(*this, text, QString())) {
            text.clear();
            return;
        }

        // Nothing is transmitted on this path. Focus moves only when the last sending was on the
        // other radio, and then only if the swap is unconditional, both calls are blank or this
        // window's contact is a dupe.
        if (handOver) {
            text.clear();
            if (m_radioNr != gLastSentRadioNr && gFocusOther) {
                const auto own = s->ContactFor(m_radioNr);
                if (gFocusOtherAlwaysSwap || s->AreBothCallsBlank() || (own && own->IsDupe())) SwapFocus();
            }
            SetDotColors(false);
            // The pending flag is cleared before SendInfo, so a send started from there does not
            // find it still set and trigger another.
            if (gCtrlFxPending) {
                gCtrlFxPending = false;
                EntryWindow* other = RadioEntryWindow(gLastSentRadioNr == 2 ? 1 : 2);
                if (gSO2R && gCTRLFXToggle && other) {
                    const auto focusContact = s->ContactFor(s->FocusWindowNr());
                    // The other window comes to the front only when no call is being worked in the
                    // focus window; its message goes out either way.
                    if (!focusContact || focusContact->CallSign().isEmpty()) other->activateWindow();
                    other->SendInfo(gOtherRadioFKeyIndex);
                }
            }
            return;
        }
        if (text.contains(QLatin1String("{MESSAGE}"), Qt::CaseInsensitive)) {
            SendTalkMessage(text);
            text.clear();
            return;
        }
        if (!text.contains(QLatin1String("{ALIGN}"), Qt::CaseInsensitive)) {
            // The call is noted as sent before the text is routed, as the corrected-call test of
            // the next send relies on it. LogByMacros must see the text before the baud and {SCQ}
            // macros are cut from it.
            text.replace(QLatin1Char('!'), CallSign->text());
            gDigitalLogger->SetLastSentCall(CallSign->text(), m_radioNr);
            MessageSending::LogByMacros(*this, text);
            TakeBaudRate(text);
            if (TakeMacro(text, QStringLiteral("{SCQ}"))) gPendingSCQ = true;
            // A message made only of macros, such as "{SCQ}" alone, has had its effect by now and
            // leaves nothing to route.
            if (!text.trimmed().isEmpty()) {
                const QString trace = QStringLiteral("EntryWindow-SendRTTY-OutputStringSent to DI");
                TovoLoggerCommon::TraceLine(trace + QLatin1Char(' '), kDigitalTrace);
                gDigitalLogger->RouteSendRequest(text, caption, index);
                TovoLoggerCommon::TraceLine(trace, kDigitalTrace);
            }
            text.clear();
            return;
        }
        // "{ALIGN}": nothing of the text goes out; the focus window's engine aligns.
        text.clear();
        // The engine is chosen by the focus window, but RouteAlign is given this window's radio.
        // For MMVARI, window 2 is addressed only in two-window operation; other engine types are
        // left alone.
        const int focusNr = s->FocusWindowNr() == 2 ? 2 : 1;
        const QString engine = gDigitalLogger->InterfaceType(focusNr);
        if (engine == QLatin1String("MMTTY") || engine == QLatin1String("Fldigi"))
            gDigitalLogger->RouteAlign(m_radioNr);
        else if (engine == QLatin1String("MMVARI"))
            gDigitalLogger->ClickEngineAlign(focusNr == 2 && gTwoWindow ? 2 : 1);
    });
}

// The active radio's receive state picks the direction. The station is switched before the digital
// window's TX or RX button, and the new state is recorded last.
void EntryWindow::ToggleDigitalTransmit() {
    Station* s = stn;
    const auto active = s ? s->ActiveRadio() : nullptr;
    if (!active || !gDigitalLogger) return;
    bool receiving;
    if (active->isRX()) {
        // Returns before any transmit state is changed, so the radio still counts as receiving and
        // the next toggle tries again.
        if (gMultiOpMode && gMultiOpManager && gMultiOpManager->IsSendingProhibited()) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Another station is already sending"), true, true,
                                               s->FocusWindowNr());
            ReadyGo = true;
            return;
        }
        s->SetXmit(true, OwnOperator());
        gDigitalLogger->RouteTXButton();
        receiving = false;
    } else {
        s->SetXmit(false, OwnOperator());
        gDigitalLogger->RouteRXButton();
        receiving = true;
    }
    gDigitalXmitOn = !receiving;
    // This window's radio need not be the active one, so both are marked; otherwise they could
    // disagree about the direction.
    active->SetisRX(receiving);
    if (const auto own = WindowRadio()) own->SetisRX(receiving);
}
