// Action macros: they act at the moment the message is expanded (log, wipe, call stack,
// self spots, notes, rotor, QTC mode, digital-engine options, passing a station to another
// networked computer, QSO replay) and leave the text.

#include <algorithm>
#include <cmath>

#include "core/date_utils.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "logdb/globals.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/macro_services.h"
#include "messages/macro_steps.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/packet.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"

namespace Macros::Steps {
namespace {

// The radio whose entry window the macros act on: the active one (radio 1 when none is active).
int ActiveWindowNr() { return std::max(ActiveRadioNr(), 1); }

// Null when gSpotManager is unset or of another type; the callers test for that and report the
// operation as not available.
PacketSpotManager* Spots() { return dynamic_cast<PacketSpotManager*>(gSpotManager); }

void ClickWAEQTCMode() { WindowOperations().WAEQTCMode(); }

}  // namespace

// Handles the first {CTRLF in the text and only when one or two digits and the closing brace
// follow directly; otherwise the text stays as it is. The stored index counts from zero:
// "{CTRLF3}" stores 2.
void CtrlF(QString& text) {
    const qsizetype at = text.indexOf(QLatin1String("{CTRLF"), 0, Qt::CaseInsensitive);
    if (at < 0) return;
    // Both tests check the length first, so a text that ends in the middle of the macro counts as
    // no match instead of being read past its end.
    const auto isDigit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    const auto isClose = [&](qsizetype i) { return i < text.size() && text[i] == u'}'; };
    if (isDigit(at + 6) && isClose(at + 7)) {
        gOtherRadioFKeyIndex = text[at + 6].digitValue() - 1;
        text.remove(at, 8);
    } else if (isDigit(at + 6) && isDigit(at + 7) && isClose(at + 8)) {
        // Numbers above 12 are held to 12: "{CTRLF15}" stores 11, as "{CTRLF12}" does.
        gOtherRadioFKeyIndex = std::min(text.mid(at + 6, 2).toInt(), 12) - 1;
        text.remove(at, 9);
    }
}

void StopTx(QString& text) {
    if (!Take(text, "{STOPTX}")) return;
    if (gSending)
        gSending->StopSending(false);
    else
        NotAvailable(QStringLiteral("StopSending"));
}

void Wipe(QString& text) {
    if (!Take(text, "{WIPE}")) return;
    if (EntryWindowServices* w = FocusWindow()) w->EditWipe();
}

void DigitalAndQtc(QString& text) {
    if (Take(text, "{CLRRX}")) WindowOperations().RouteClearRX();
    // Each click of the QTC-mode menu steps QSO -> receive QTC -> send QTC -> QSO.
    if (Take(text, "{DIGQTCR}") && gQTCState != QLatin1String("RQTC")) {
        // The target is one click after QSO, so from SQTC two clicks are needed (SQTC -> QSO ->
        // RQTC), with a pause between them. Take stands first in the condition so that the macro
        // is taken even when the mode is already right.
        if (gQTCState != QLatin1String("QSO")) {
            ClickWAEQTCMode();
            CW::Wait(200);
        }
        ClickWAEQTCMode();
    }
    if (Take(text, "{DIGQTCS}") && gQTCState != QLatin1String("SQTC")) {
        // Here the extra click is needed from QSO (QSO -> RQTC -> SQTC); from RQTC the single
        // click below is enough.
        if (gQTCState != QLatin1String("RQTC")) {
            ClickWAEQTCMode();
            CW::Wait(200);
        }
        ClickWAEQTCMode();
    }
}

// The steps run in this order whatever the order in the text. {RUN} is found even behind
// {COMMENT}, but an {S&P} behind {COMMENT} has gone into the note by the time it is looked for.
void RunCommentSP(QString& text) {
    if (Take(text, "{RUN}")) {
        if (const auto radio = ActiveRadio()) {
            QString time = TovoLoggerCommon::FormatDateTime(CW::UtcNow());
            Packet::AddRow(QStringLiteral("CQ-Frequency"), time, radio->Frequency(), QStringLiteral("Self Spotted"),
                           radio->SplitFrequency(), gStation ? gStation->MyCall() : QString(), true, false, nullptr);
        }
        // Set even when no radio is active and no row was added.
        gRunModeRequested = true;
    }
    const qsizetype at = text.indexOf(QLatin1String("{COMMENT}"), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // Everything after the nine characters of "{COMMENT}" becomes the note, up to the end of
        // the text, and is cut from the message.
        const QString note = text.mid(at + 9);
        text.truncate(at);
        WindowOperations().EditNote(note);
    }
    if (Take(text, "{S&P}"))
        if (const auto radio = ActiveRadio()) {
            // Looks for the label that {RUN} gives its row, at the frequency the radio has now.
            if (PacketSpotManager* spots = Spots())
                spots->DeleteSpot(QStringLiteral("CQ-Frequency"), radio->Frequency());
            else
                NotAvailable(QStringLiteral("DeleteSpot"));
        }
}

// Several of these macros in one message act in the order of the code, not in the order they are
// written.
void LogAndStack(QString& text) {
    if (Take(text, "{LOGTHENPOP}")) WindowOperations().LogThenPop(ActiveWindowNr());
    if (Take(text, "{LOGTHENGRAB}")) WindowOperations().LogThenGrab(ActiveWindowNr());
    if (Take(text, "{STACKANOTHER}")) WindowOperations().StackAnother(ActiveWindowNr());
    if (Take(text, "{CLRSTACK}"))
        if (const auto radio = ActiveRadio()) {
            if (PacketSpotManager* spots = Spots())
                spots->DeleteStackedCallsatFrequency(radio->Frequency());
            else
                NotAvailable(QStringLiteral("DeleteStackedCallsatFrequency"));
        }
    if (Take(text, "{SOCALLSTACK}")) WindowOperations().SOCallStack(ActiveWindowNr());
}

void Backup(QString& text) {
    const qsizetype at = text.indexOf(QLatin1String("{BACKUP"), 0, Qt::CaseInsensitive);
    // Unless contacts are being broadcast, the macro stays in the text and the replay offset is
    // unchanged.
    if (at < 0 || !gTovoInterface || !gTovoInterface->IsBroadcastContact()) return;
    TovoLoggerCommon::BackupMacro(text, at + 8);
}

void RotorAndDigital(QString& text) {
    if (Take(text, "{TURNROTOR}")) WindowOperations().TurnRotor(ActiveWindowNr(), false);
    if (Take(text, "{LONGPATH}")) WindowOperations().TurnRotor(ActiveWindowNr(), true);
    if (Take(text, "{STOPROTOR}")) WindowOperations().StopRotor(ActiveWindowNr());
    const struct {
        const char* macro;
        bool afc;
        int status;
    } options[] = {{"{ENABLEAFC}", true, 0}, {"{DISABLEAFC}", true, 1}, {"{ENABLENET}", false, 0}, {"{DISABLENET}", false, 1}};
    for (const auto& o : options) {
        // Take comes first, so the macro is taken even when gTransmittingDI is neither 1 nor 2 and
        // no option is set.
        if (!Take(text, o.macro) || (gTransmittingDI != 1 && gTransmittingDI != 2)) continue;
        if (o.afc)
            WindowOperations().SetAFCStatus(gTransmittingDI, o.status);
        else
            WindowOperations().SetNetStatus(gTransmittingDI, o.status);
    }
}

void MultiComputer(QString& text) {
    if (!gMultiOpMode || gIsShuttingDown) return;
    auto* manager = dynamic_cast<MultiOpManager*>(gMultiOpManager);
    static const int bandKHz[] = {1800, 3500, 7000, 14000, 21000, 28000};
    if (Has(text, "{PASS ")) {
        for (int n = 0; n <= 15; ++n) {
            // The closing brace is part of the search, so "{PASS 1}" does not match inside "{PASS
            // 14}" or "{PASS 1800}". Each loop stops at its first hit, so one call handles at most
            // one station number and one band.
            const QString macro = QStringLiteral("{PASS %1}").arg(n);
            if (!text.contains(macro, Qt::CaseInsensitive)) continue;
            // The search ignores case but this replace does not, hence the upper-casing, which
            // changes the whole message and not just the macro. Without a manager the macro is
            // replaced by nothing.
            text = text.toUpper().replace(macro, manager ? manager->PassOrCQFrequencyString(n) : QString());
            break;
        }
        for (int kHz : bandKHz) {
            const QString macro = QStringLiteral("{PASS %1}").arg(kHz);
            if (!text.contains(macro, Qt::CaseInsensitive)) continue;
            text = text.toUpper().replace(macro, manager ? manager->PassOrCQFrequencyStringForFreq(kHz) : QString());
            break;
        }
    }
    if (Has(text, "{PASSMSG ")) {
        for (int n = 0; n <= 15; ++n) {
            const QString macro = QStringLiteral("{PASSMSG %1}").arg(n);
            if (!text.contains(macro, Qt::CaseInsensitive)) continue;
            // Removed without regard to case, so unlike {PASS} the rest of the message keeps its
            // letters.
            text.remove(macro, Qt::CaseInsensitive);
            WindowOperations().PassCurrentLastQSO(manager ? manager->StationForStationNr(n) : nullptr);
            break;
        }
        for (int kHz : bandKHz) {
            const QString macro = QStringLiteral("{PASSMSG %1}").arg(kHz);
            if (!text.contains(macro, Qt::CaseInsensitive)) continue;
            text.remove(macro, Qt::CaseInsensitive);
            WindowOperations().PassCurrentLastQSO(manager ? manager->StationForFreq(kHz) : nullptr);
            break;
        }
    }
}

}  // namespace Macros::Steps

namespace TovoLoggerCommon {

// argumentPosition is the index just after "{BACKUP "; without a closing brace the argument runs
// to the end of the text.
void BackupMacro(QString& text, qsizetype argumentPosition) {
    const qsizetype close = text.indexOf(QLatin1Char('}'), argumentPosition);
    const QString argument = close < 0 ? text.mid(argumentPosition) : text.mid(argumentPosition, close - argumentPosition);
    bool ok = false;
    const double value = argument.trimmed().toDouble(&ok);
    // Positive numbers add up over calls: "{BACKUP 500}" twice gives 1000. Zero, a negative number
    // or a word such as STOP sets the offset back to 0.
    if (ok && value > 0)
        gQsoReplayOffsetMs += std::int32_t(std::lround(value));
    else
        gQsoReplayOffsetMs = 0;
    const QString upper = argument.toUpper();
    QString command = QStringLiteral("QSOREPLAY:");
    if (upper == QLatin1String("STOP")) {
        command += QStringLiteral("STOP");
    } else if (upper == QLatin1String("LASTTX")) {
        // The distance back to the last end of transmission, plus 60: if that was 4000 ago,
        // "QSOREPLAY:4060" is sent. It is not kept in gQsoReplayOffsetMs, which is 0 here, so the
        // status bar shows realtime.
        command += QString::number(TickCount() - gLastTxEndMs + 60);
    } else if (upper == QLatin1String("SETTX")) {
        // Makes the present moment the point from which a later LASTTX measures.
        gLastTxEndMs = TickCount();
        command += QStringLiteral("0");
    } else {
        // Sends the accumulated offset, not the argument: the second "{BACKUP 500}" sends 1000.
        command += QString::number(gQsoReplayOffsetMs);
    }
    // The macro is rebuilt from its untrimmed argument so that it matches the text; every copy
    // with the same argument goes, though the offset was changed only once.
    text.remove(QStringLiteral("{BACKUP ") + argument + QLatin1Char('}'), Qt::CaseInsensitive);
    StatusBarMessage(gQsoReplayOffsetMs != 0
                         ? QStringLiteral("Playing ") + QString::number(gQsoReplayOffsetMs) + QStringLiteral(" msec behind")
                         : QStringLiteral("Playing realtime"));
    if (gTovoInterface) gTovoInterface->BroadcastContact(command);
}

}  // namespace TovoLoggerCommon
