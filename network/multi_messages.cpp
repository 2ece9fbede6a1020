// What a computer does with each message kind that a peer sends it. Every message is read
// whole first (all its fields, numbers range-checked): a message that fails to read changes
// nothing.

#include <QFileInfo>
#include <cmath>

#include "audio-control/tovo_v5_wave.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/startup_settings.h"
#include "network/serial_numbers_table.h"
#include "network/globals.h"
#include "network/multi_message.h"
#include "network/multi_station.h"
#include "network/multi_station_services.h"
#include "network/packet.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"

using MultiMessage::FieldReader;
using TovoLoggerCommon::InfoWindowMessage;

namespace {

QString Num(qint64 n) { return QString::number(n); }

// Empty without a station or contest, and in that case a peer that asks is sent an empty name
// field.
QString ContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

// The manager's entry for this computer, or nullptr without a manager; callers then send 0 as the
// frequency.
MultiStation* OwnStation() {
    return gMultiOpManager ? gMultiOpManager->StationForStationNr(gMultiOpManager->MyStationNr()) : nullptr;
}

void RaiseStatusUpdate(MultiStation& sender) {
    if (!gStation) return;
    // Taking the weak pointer gives an empty pointer, not an exception, if the sender is not held
    // by a shared_ptr.
    std::shared_ptr<MultiStation> self = sender.weak_from_this().lock();
    gStation->RaiseStationStatusUpdate(self);
}

// Station numbers run 0-15.
int StationNumber(FieldReader& fields) { return int(fields.Number(0, 15)); }

void PlayAssistanceSound() {
    if (!gWaveControl) return;
    gWaveControl->SetPlayAuto(false);
    // The relative name is resolved against the program's working folder. The file and the play
    // mode are set before StartPlay.
    gWaveControl->SetPlayFileName(QFileInfo(QStringLiteral("ASSIST.WAV")).absoluteFilePath());
    gWaveControl->StartPlay();
}

const QString kUnableToSetTime =
    QStringLiteral("Unable to set the computer time on this PC. This is necessary for ReSync to function correctly.");

}  // namespace

// Picks the action by the message kind. The fields must be read in the order they were sent, and a
// read that fails throws MessageError out of this method. Values go into locals before they are
// used, which also fixes the order of reading: C++ does not fix the order in which the arguments
// of one call are evaluated. The raw message serves just the report of an unknown kind.
void MultiStation::Act(const QString& kind, FieldReader& fields, const QByteArray& message) {
    const QDateTime now = CW::UtcNow();
    auto* manager = gMultiOpManager;

    if (kind == QLatin1String("WHOAREU")) {
        // The blank before the number is part of the message; FieldReader::Number trims it on the
        // other side.
        SendData(QStringLiteral("IAM% ") + Num(MyStationNr()) + QLatin1Char('%'));
        if (manager) {
            // Besides the answer, the manager is told to send an echo request, this computer's
            // frequency (0 without an active radio) and the last QAT for the asking station.
            manager->SendEchoReq();
            const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
            manager->SendFreq(radio ? radio->Frequency() : 0);
            manager->SendLastQAT(m_stationnr);
        }
        // The question itself counts as a sign of life, so an ECHO arriving within the next 15
        // seconds does not raise the network status again.
        m_EchoReceived = now;
        if (gStation) gStation->RaiseNetworkStatus();
    } else if (kind == QLatin1String("IAM")) {
        // The number is read for its check alone: one outside 0 to 15 throws before STOPIAM is
        // sent.
        StationNumber(fields);
        SendData(QStringLiteral("STOPIAM%"));
    } else if (kind == QLatin1String("STOPIAM")) {
        // Last step of the exchange WHOAREU, IAM, STOPIAM: the peer has received our number.
        m_IsSendIAM = false;
    } else if (kind == QLatin1String("ECHO")) {
        // The date and time are not used, but both fields must be present or the message is
        // refused.
        fields.Text();
        fields.Text();
        // Raises the status for a first echo or after a silence: an echo 16 seconds after the last
        // one does so, one after 15 seconds does not. The test must come before the new time is
        // stored.
        if (!m_EchoReceived.isValid() || m_EchoReceived.secsTo(now) > 15) {
            if (gStation) gStation->RaiseNetworkStatus();
        }
        m_EchoReceived = now;
    } else if (kind == QLatin1String("ECHOREQ")) {
        // Both fields go back as plain text, unparsed, so the asker gets its own stamp unchanged.
        const QString date = fields.Text();
        const QString time = fields.Text();
        SendData(QStringLiteral("ECHO%") + date + QLatin1Char('%') + time + QLatin1Char('%'));
    } else if (kind == QLatin1String("STATUS")) {
        ReceiveStatus(fields);
    } else if (kind == QLatin1String("ReEditQSO") || kind == QLatin1String("ReSyncQSO") ||
               kind == QLatin1String("QSO") || kind == QLatin1String("CONFIRMED") ||
               kind == QLatin1String("CHECKSUM") || kind == QLatin1String("DELETEQS")) {
        // The reader is passed on with none of its fields taken, so ContactMessage starts at the
        // first one.
        if (gNetworkContacts) gNetworkContacts->ContactMessage(*this, kind, fields);
    } else if (kind == QLatin1String("RESETQSONRS")) {
        TovoLoggerCommon::ResetQSONrs(false);
    } else if (kind == QLatin1String("ReserveNr")) {
        const int nr = fields.Number32();
        // Frequency divides the wire number by 100 and this undoes it: "1402550" is read as
        // 14025.5 and passed on as 1402550.
        const double hundredths = fields.Frequency() * 100.0;
        TovoLoggerCommon::ReserveNrReceived(nr, hundredths);
    } else if (kind == QLatin1String("RejectNr")) {
        TovoLoggerCommon::RejectNrReceived(fields.Number32());
    } else if (kind == QLatin1String("QSONRS")) {
        const QString contest = fields.Text();
        // The count of numbers is not fixed, so they are collected up to the end. One bad entry
        // throws before the list is handed over, so no partial list gets through.
        QList<int> numbers;
        while (!fields.AtEnd()) numbers << fields.Number32();
        TovoLoggerCommon::QSONrsReceived(contest, numbers);
    } else if (kind == QLatin1String("CONTESTNAME")) {
        const int station = StationNumber(fields);
        const QString theirs = fields.Text();
        const QString ours = ContestName();
        // Compared exactly, including upper and lower case. A difference brings a warning and
        // changes nothing else.
        if (theirs != ours)
            MsgBox(QStringLiteral("Your contest is ") + ours + QStringLiteral(" but station ") + Num(station) +
                                 QStringLiteral(" is logging using ") + theirs,
                             vbCritical, QStringLiteral("Mismatched Contests"));
    } else if (kind == QLatin1String("REQCONTESTNAME")) {
        const int station = StationNumber(fields);
        // The answer goes to the station named in the field, which need not be the one this
        // message came from. An unknown number gets no answer.
        if (MultiStation* target = manager ? manager->StationForStationNr(station) : nullptr)
            target->SendData(QStringLiteral("CONTESTNAME%") + Num(MyStationNr()) + QLatin1Char('%') + ContestName() +
                             QLatin1Char('%'));
    } else if (kind == QLatin1String("PACKET") || kind == QLatin1String("DELETESPOT") ||
               kind == QLatin1String("ADDBLACKLISTCALL") || kind == QLatin1String("ADDSPOT") ||
               kind == QLatin1String("PACKETSTRING") || kind == QLatin1String("CLOSEPORT")) {
        ReceiveSpotMessage(kind, fields);
    } else if (kind == QLatin1String("STACKCALL")) {
        if (gNetworkContacts) gNetworkContacts->ContactMessage(*this, kind, fields);
    } else if (kind == QLatin1String("TIME")) {
        const QDateTime master = fields.TimeStamp();
        // TimeStamp accepts the "none" text and returns an invalid time without throwing. A clock
        // cannot be set from that, so it is refused here.
        if (!master.isValid()) throw MultiMessage::MessageError(QStringLiteral("TIME without a time"));
        // Only the master sets the clock, and only over its own connection.
        if (m_stationnr == 0 && !IsMyStation())
            ReceiveTime(master);
        else
            TovoLoggerCommon::TraceNetworkMessage(QStringLiteral("TIME"),
                                                  QStringLiteral("ignored from stn ") + Num(m_stationnr));
    } else if (kind == QLatin1String("CQFREQ")) {
        const double kHz = fields.Frequency();
        SetCQFrequency(kHz);
        RaiseStatusUpdate(*this);
        QString stamp = TovoLoggerCommon::FormatDateTime(now);
        // Listed like a spot, with "CQ-Frequency" in place of the call and our own call as the
        // spotter. The same frequency is given for sending and for listening, and the row is
        // entered as worked.
        Packet::AddRow(QStringLiteral("CQ-Frequency"), stamp, kHz, QStringLiteral("Station ") + Num(m_stationnr), kHz,
                       gStation ? gStation->MyCall() : QString(), true, false, nullptr);
    } else if (kind == QLatin1String("FUNCTIONKEY")) {
        // The radio number (1 or 2) and the key index (0 to 23) are checked here, before the
        // partner code sees them.
        const int radioNr = int(fields.Number(1, 2));
        const QString call = fields.Text();
        const int keyIndex = int(fields.Number(0, 23));
        if (gNetworkPartner) gNetworkPartner->SendPartnerFunctionKey(radioNr, call, keyIndex);
    } else if (kind == QLatin1String("FREQMODE")) {
        const double kHz = fields.Frequency();
        const QString mode = fields.Text();
        // This flag travels as the word "True" or "False"; a numeric "-1", as XMIT uses, would
        // refuse the message.
        const bool keepLeftActive = fields.WordFlag();
        ReceiveFreqMode(kHz, mode, keepLeftActive);
    } else if (kind == QLatin1String("REQCQFREQ")) {
        if (manager) {
            // Sends this computer's own CQ frequency, or 0 if it has no entry. PASSFREQ and FREQ
            // work the other way and store the peer's value in this object.
            MultiStation* own = OwnStation();
            manager->SendCQFreq(own ? own->CQFrequency() : 0);
        }
    } else if (kind == QLatin1String("PASSFREQ")) {
        // If the read throws, the assignment does not happen and the earlier frequency stays.
        m_PassFrequency = fields.Frequency();
        RaiseStatusUpdate(*this);
    } else if (kind == QLatin1String("FREQ")) {
        m_Freq = fields.Frequency();
        RaiseStatusUpdate(*this);
    } else if (kind == QLatin1String("REQPASSFREQ")) {
        if (manager) {
            MultiStation* own = OwnStation();
            manager->SendPassFreq(own ? own->PassFrequency() : 0);
        }
    } else if (kind == QLatin1String("QSODELETE") || kind == QLatin1String("LASTQAT")) {
        if (gNetworkContacts) gNetworkContacts->ContactMessage(*this, kind, fields);
    } else if (kind == QLatin1String("TALK")) {
        const QString text = fields.Text();
        if (gStation) emit gStation->MessageArrived(text, 255u);
        // The phrase may stand anywhere in the text, but its case must match.
        if (text.contains(QLatin1String("needs assistance"))) PlayAssistanceSound();
    } else if (kind == QLatin1String("XMIT")) {
        const bool transmitting = fields.NumericFlag();
        const bool forceStop = fields.NumericFlag();
        const QString caption = fields.Text();
        const bool isRun2 = fields.NumericFlag();
        ReceiveXmit(transmitting, forceStop, caption, isRun2);
    } else {
        // An unknown kind is shown with its full text and has no other effect. Latin-1 turns each
        // byte into one character, so the bytes are shown as they came.
        InfoWindowMessage(QStringLiteral("Error from Station # ") + Num(m_stationnr) + QStringLiteral(":\r\n") +
                          QString::fromLatin1(message));
    }
}

// Takes over a peer's periodic figures. The nine fields are read into locals first, because a bad
// one halfway would otherwise leave new and old values mixed in the members.
void MultiStation::ReceiveStatus(FieldReader& fields) {
    const double pass = fields.Frequency();
    const double freq = fields.Frequency();
    const bool running = fields.NumericFlag();
    const QString op = fields.Text();
    const int last10 = fields.Number16();
    const int last100 = fields.Number16();
    const QString mode = fields.Text();
    const QString operatorCategory = fields.Text();
    const QString transmitterCategory = fields.Text();

    m_PassFrequency = pass;
    m_Freq = freq;
    m_IsRunning = running;
    m_Operator = op;
    m_Last10 = last10;
    m_Last100 = last100;
    m_Mode = mode.size() == 2 ? mode : QStringLiteral("??");
    // Stamped with this computer's program time when the status arrives, not with a time from the
    // peer.
    if (m_IsRunning) m_LastCQ = CW::UtcNow();
    const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (ci && !m_categoryWarningShown &&
        (operatorCategory != ci->OperatorCategory() || transmitterCategory != ci->TransmitterCategory())) {
        // Set before the box opens, so a STATUS handled while it is open does not bring up a
        // second one. Nothing here clears it, so a station is warned about once.
        m_categoryWarningShown = true;
        MsgBox(QStringLiteral("The OPERATOR CATEGORY or TRANSMITTER CATEGORY for Station ") +
                         Num(m_stationnr) +
                         QStringLiteral(" is different than this station. This must be corrected."));
    }
}

// Handles the spot and cluster kinds that Act passes on. Fields are read before the cluster link
// or the spot store is tested, so a malformed message is refused even when there is nothing to act
// on.
void MultiStation::ReceiveSpotMessage(const QString& kind, FieldReader& fields) {
    if (kind == QLatin1String("PACKET")) {
        const QString line = fields.Text();
        if (gClusterLink && gClusterLink->HasTelnetClient()) gClusterLink->AppendTelnetText(line);
    } else if (kind == QLatin1String("DELETESPOT")) {
        const QString call = fields.Text();
        const double kHz = fields.Frequency();
        if (auto* store = PacketSpotManager::Current()) store->DeleteSpot(call, kHz);
    } else if (kind == QLatin1String("ADDBLACKLISTCALL")) {
        const QString call = fields.Text();
        // An empty call is a readable field, so the message is accepted but no row is added.
        if (!call.isEmpty()) TovoLoggerCommon::AddBlacklistRow(call);
    } else if (kind == QLatin1String("ADDSPOT")) {
        const QString call = fields.Text();
        // Parsed and written again, which refuses a malformed stamp before any row is added. The
        // "none" text comes out as the same "none" text.
        QString stamp = MultiMessage::TimeStampField(fields.TimeStamp());
        const double kHz = fields.Frequency();
        const QString comment = fields.Text();
        const double qsx = fields.Frequency();
        const QString spotter = fields.Text();
        const bool worked = fields.NumericFlag();
        Packet::AddRow(call, stamp, kHz, comment, qsx, spotter, worked, false, nullptr);
    } else if (kind == QLatin1String("PACKETSTRING")) {
        const QString text = fields.Text();
        // Replaces the last two characters with a fresh line end. The lower limit of 0 matters for
        // a text shorter than two characters, because left() with a negative count returns the
        // whole text.
        if (gClusterLink && gClusterLink->IsClusterWindowLoaded())
            gClusterLink->Output(text.left(std::max<qsizetype>(0, text.size() - 2)) + QStringLiteral("\r\n"),
                                 m_stationnr);
    } else if (kind == QLatin1String("CLOSEPORT")) {
        if (gClusterLink) gClusterLink->ClosePort();
    }
}

void MultiStation::ReceiveTime(const QDateTime& masterUtc) {
    bool applied = true;
    if (gProgramClock)
        applied = gProgramClock->SetProgramUtc(masterUtc);
    else
        CW::SetClockOffset(CW::SystemUtcNow().secsTo(masterUtc));
    if (applied) return;
    // Counted before the comparison, so refusals one to three are reported and the fourth and
    // later ones are silent. A success does not reset the count here.
    if (++m_clockRefusals > 3) return;
    InfoWindowMessage(kUnableToSetTime + QStringLiteral(" Exit and log on with Administrator privileges."));
    InfoWindowMessage(QStringLiteral("This message will be supressed after several warnings."));
    CommonWithVemb::WriteErrorLog(kUnableToSetTime);
}

// Follows a peer going on or off the air and, when the peer demands it, stops our own sending. The
// contest's category decides whether the demand applies to this computer.
void MultiStation::ReceiveXmit(bool transmitting, bool forceStop, const QString& caption, bool isRun2) {
    // Records just the change from sending to not sending, so repeated "off" messages do not move
    // the tick. It needs the old m_lastXmit and must stay above the next line.
    if (m_lastXmit && !transmitting) gLastTxEndTick = TovoLoggerCommon::TickCount();
    m_lastXmit = transmitting;
    if (!transmitting) {
        m_TransmitOnTS = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    } else {
        m_TransmitOnTS = CW::UtcNow();
        if (forceStop) {
            const auto ci = gStation ? gStation->CurrentContestInstance() : nullptr;
            // Stays true for a single-operator or multi-one entry, and also when no contest
            // instance is known.
            bool stop = true;
            if (ci && !ci->IsSingleOp() && !ci->IsMultiOne()) {
                if (ci->IsMultiTwo()) {
                    // With two run positions the demand counts for a computer in the same
                    // position: if both flags are true we stop, if they differ we carry on.
                    stop = isRun2 == gIsRun2;
                } else {
                    // gStation needs no test here, because ci came from it and is not null.
                    const auto radio = gStation->ActiveRadio();
                    const double ownTx = radio ? radio->TXFreq() : 0;
                    // Compares the band of the peer's last reported frequency with that of our
                    // transmit frequency: 14025 and 14200 kHz share a band and we stop, 14025 and
                    // 7010 do not. Casting to float ignores differences finer than single
                    // precision.
                    stop = float(TovoLoggerCommon::BandFromFreq(m_Freq)) ==
                           float(TovoLoggerCommon::BandFromFreq(ownTx));
                }
            }
            if (stop) {
                if (gSending) gSending->StopSending(false);
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Sending halted by ") + m_Operator +
                                                       QStringLiteral(" on stn ") + Num(m_stationnr),
                                                   true, true);
            }
        } else if (gNetworkPartner) {
            // The peer is sending without a demand to stop, so our sending goes on and a doubling
            // check is armed.
            gNetworkPartner->ArmDoublingCheck();
        }
    }
    // Comes last, so listeners find the transmit time and the stop already dealt with.
    if (gStation) gStation->RaiseIsTx(m_stationnr, IsTx(), caption);
}

// Tunes one of our radios to the partner's frequency and mode: the left one if our call is listed
// in the setting, otherwise the right one.
void MultiStation::ReceiveFreqMode(double kHz, const QString& mode, bool keepLeftActive) {
    if (!gStation) return;
    // Stations named in the setting (own calls, separated by ",") take the partner's key on
    // the left radio.
    const QStringList leftRadioCalls =
        CommonWithVemb::GetSetting(QStringLiteral("FreqMode Left Radio Calls"), QString())
            .toUpper()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString myCall = gStation->MyCall().toUpper();
    for (const QString& call : leftRadioCalls) {
        // Both sides are in upper case and blanks around an entry are trimmed, so the setting may
        // be written loosely.
        if (call.trimmed() != myCall) continue;
        const auto left = gStation->RadioFor(1);
        // A listed station without a left radio does nothing; the request does not fall through to
        // the right radio.
        if (!left) return;
        gStation->MakeRadioActive(1);
        // Compared as whole hundredths of a kHz, because floating values seldom match exactly:
        // 14025.5 and 14025.501 both give 1402550, and no command is sent.
        if (std::llround(left->Frequency() * 100.0) != std::llround(kHz * 100.0))
            left->SetFrequency(kHz, false, false, false, false);
        left->SetMode(mode, false, true);
        return;
    }
    const auto right = gStation->RadioFor(2);
    if (!right) return;
    const int pttDelay = gNetworkPartner ? gNetworkPartner->PTTDelay(2) : 0;
    if (right->Mode() != mode) {
        // The right radio is made active and given the delay before its mode is set. If the left
        // one is to stay active, focus goes back after the mode change, with a delay on either
        // side of the switch.
        gStation->MakeRadioActive(2);
        CW::Wait(pttDelay);
        right->SetMode(mode, false, true);
        if (keepLeftActive) {
            CW::Wait(pttDelay);
            gStation->MakeRadioActive(1);
            CW::Wait(pttDelay);
        }
    }
    // Setting the frequency does not switch the active radio. If the mode already matches, the
    // operator's current radio therefore stays active whatever keepLeftActive says.
    if (std::llround(right->Frequency() * 100.0) != std::llround(kHz * 100.0)) {
        right->SetFrequency(kHz, false, false, false, false);
        if (!keepLeftActive) CW::Wait(pttDelay);
    }
}
