// Retuning a radio: what every make shares. A logged frequency comes in; the transverter and
// digital offsets come off to give the dial frequency, which is checked and handed to the
// branch of the radio's make (frequency_text.cpp, frequency_yaesu.cpp, frequency_civ.cpp).
// The frequency encoders of the binary protocols are here too.

#include <QtMath>
#include <cmath>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/frequency_manager.h"
#include "radio/output_scheduler.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

using RadioCodes::CatCode;
using TovoLoggerCommon::BandFromFreq;

namespace {

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The makes whose branch is in frequency_text.cpp.
bool IsTextMake(int type) {
    if (type >= 100 && type <= 199) return true;
    switch (type) {
        case 500: case 510: case 520: case 525: case 540: case 600: case 610: case 611: return true;
        default: return false;
    }
}

bool IsYaesuMake(int type) { return type >= 200 && type <= 290; }
bool IsCIVMake(int type) { return type >= 300 && type <= 399; }

// Packed BCD of a two-digit value.
char PackedPair(qint64 pair) { return static_cast<char>(((pair / 10) % 10) * 16 + pair % 10); }

}  // namespace

bool RadioInterface::IsKeyingCW() { return CW::IsSending() && (CW::gTuneOn || CW::IsSharedMemoryOpen()); }

// ================================================================ SetFrequency

void RadioInterface::SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB,
                                  bool removeQueuedCommands) {
    FrequencyRequest r;
    r.requested = kHz;
    r.makeActive = makeActive;
    r.leaveSplit = leaveSplit;
    r.switchVFO = switchToVfoB;
    r.replaceQueued = removeQueuedCommands;
    CommonWithVemb::Guard("EntryWindow", "RadioInterface.SetFrequency", [&] { SetFrequencyBody(r); });
}

void RadioInterface::SetFrequencyBody(FrequencyRequest r) {
    TraceRadioLog(QStringLiteral("SetFrequency() Enter, Frequency = ") + VB::NumberText(r.requested) +
                  QStringLiteral("  MakeActive = ") + TrueFalse(r.makeActive) + QStringLiteral("  IsLeaveSplit = ") +
                  TrueFalse(r.leaveSplit));
    m_requestedFrequency = r.requested;
    if (BandFromFreq(m_lastVFOAReading) != BandFromFreq(r.requested)) SetTransceiverOffset(r.requested);
    r.dial = r.requested - Offsets();
    r.stored = r.requested;

    // A band change under the CW being keyed would move the signal mid-message. Both sides
    // are logged frequencies: a dial frequency behind a transverter is on another band than
    // the radio's logged frequency every time.
    // The operator hears of it: the contacts that follow would be logged on the band left.
    if (BandFromFreq(r.requested) != BandFromFreq(Frequency()) && IsActive() && IsKeyingCW()) {
        TovoLoggerCommon::RefusalMessage(QStringLiteral("Can't QSY while sending"), true, RadioNr());
        return;
    }

    if (m_interfaceType != 0) {
        if (IsIcom()) {
            if (r.dial >= 2000000) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Freq Error, exceeds defined radio"), true, false, 0);
                return;
            }
        } else if (r.dial >= 90000000) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Freq Error, input ignored"), true, false, 0);
            return;
        }
    }
    if (r.dial < 1800) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Freq less than 1800, input ignored"), true, false, 0);
        return;
    }

    // The radio's report of the band change it was told to make is taken at its first arrival.
    if (m_interfaceType == 1 || m_interfaceType == 2)
        m_lastVFOAReading = r.stored;
    else if (m_interfaceType == 3)
        m_lastVFOBReading = r.stored;
    if (gStation)
        if (EntryWindowServices* w = gStation->EntryWindowFor(m_radioNr)) w->SetLastRxFreq(r.stored);

    if (m_interfaceType == 0) {
        SetVFOAFrequency(r.requested);
        if (m_freqMgr) m_freqMgr->AddReplace(Mode(), r.requested, QString());
        m_isSplit = false;
        InitiateInterrupt();
        return;
    }
    const int type = RadioType();
    if (IsTextMake(type))
        SetFrequencyText(r);
    else if (IsYaesuMake(type))
        SetFrequencyYaesu(r);
    else if (IsCIVMake(type))
        SetFrequencyCIV(r);
    else
        MsgBox(QStringLiteral("Invalid Radio Type!"), vbOKOnly);
}

// ================================================================ SetSplitFrequency

void RadioInterface::SetSplitFrequency(double kHz) {
    TraceRadioLog(QStringLiteral("SetSplitFrequency() Enter   Frequency = ") + VB::NumberText(kHz));
    if (!TovoLoggerCommon::IsInsideBand(kHz)) {
        TovoLoggerCommon::StatusBarMessage(VB::FormatFixed(kHz, 1) + QStringLiteral(" is not within band limits"), true,
                                           true, 0);
        return;
    }
    if (m_interfaceType == 0) {
        SetVFOBFrequency(kHz);
        SetSplit(true);
        TraceRadioLog(QStringLiteral("SetSplitFrequency() Exit"));
        return;
    }
    FrequencyRequest r;
    r.requested = kHz;
    if (BandFromFreq(m_lastVFOAReading) != BandFromFreq(kHz)) SetTransceiverOffset(kHz);
    r.dial = kHz - Offsets();
    r.stored = kHz;
    if (BandFromFreq(kHz) != BandFromFreq(SplitFrequency()) && IsActive() && IsKeyingCW()) return;

    const int type = RadioType();
    if (IsTextMake(type))
        SetSplitFrequencyText(r);
    else if (IsYaesuMake(type))
        SetSplitFrequencyYaesu(r);
    else if (IsCIVMake(type))
        SetSplitFrequencyCIV(r);
    TraceRadioLog(QStringLiteral("SetSplitFrequency() Exit"));
}

// ================================================================ shared rules

void RadioInterface::ApplySwapRule(bool makeActive) {
    if (makeActive && !IsActive() && !gSO2R && gStation) gStation->SwapRadiosWithoutSettingFrequency();
}

void RadioInterface::QueueSlot(CatCode RadioCodes::RadioCodeSet::*slot, int commandType) {
    const CatCode& command = CodeSet().*slot;
    if (m_cmdManager && IsRadioCode(command)) m_cmdManager->Add(commandType, command.Data(), QString(), true);
}

void RadioInterface::HoldOutput(int ms) {
    OutputScheduler* scheduler = Scheduler();
    if (!scheduler) return;
    // A marker in the line of commands: it "writes" nothing once ms have passed since the last
    // write, and the next command keeps its own gap from there.
    const int minDelay = m_outputMinDelay;
    scheduler->Send({[ms, minDelay] { return qint64(qMax(0, ms - minDelay)); }, [] { return true; }});
}

void RadioInterface::SetTransceiverOffset(double kHz) {
    if (SharedCode::IsFormLoaded(QStringLiteral("DigitalInterface")) &&
        CommonWithVemb::GetSetting(QStringLiteral("DigitalSFCEnabled1"), false).toUpper() == QLatin1String("TRUE"))
        return;
    if (SharedCode::IsFormLoaded(QStringLiteral("DigitalIo2")) &&
        CommonWithVemb::GetSetting(QStringLiteral("DigitalSFCEnabled2"), false).toUpper() == QLatin1String("TRUE"))
        return;
    // The offsets are rows of the log's Lookup table; without a log there is nothing to look up.
    if (!DBInterface::gLogDatabaseRef) return;
    m_trvrOffset = DBInterface::GetTransverterOffset(static_cast<int>(std::llround(BandFromFreq(kHz))));
    if (m_radioNr == 1 && !gSO2R)
        if (const auto other = OtherRadio(); other && other.get() != this) other->SetTrvrOffset(m_trvrOffset);
}

// ================================================================ encoders

QString RadioInterface::BCDString(double kHz) {
    const qint64 n = std::llround(kHz * 100);
    qint64 first = n / 1000000;
    // A nine-digit count (1 GHz and up) keeps the first two of its three leading digits.
    while (first > 99) first /= 10;
    QString text;
    text += QChar(uchar(PackedPair(n % 100)));
    text += QChar(uchar(PackedPair(n / 100 % 100)));
    text += QChar(uchar(PackedPair(n % 1000000 / 10000)));
    text += QChar(uchar(PackedPair(first)));
    return text;
}

QByteArray RadioInterface::BCDByte(double kHz, int trailer) {
    QByteArray bytes = BCDString(kHz).toLatin1();
    bytes += static_cast<char>(trailer & 0xFF);
    return bytes;
}

QString RadioInterface::IcomBCDString(double kHz) const {
    if (kHz < 100) return QString();
    const qint64 h = std::llround(kHz * 1000);
    const qint64 t = h / 10;
    const qint64 pairs[5] = {(t % 10) * 10, h / 100 % 100, h / 10000 % 100, h / 1000000 % 100, h / 100000000 % 100};
    const int count = RadioType() == 320 ? 4 : 5;
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(uchar(PackedPair(pairs[i])));
    return text;
}

QByteArray RadioInterface::IcomBCDByte(double kHz, int command, int address) const {
    const QString bcd = IcomBCDString(kHz);
    if (bcd.isEmpty()) return QByteArray();
    QByteArray frame("\xFE\xFE", 2);
    frame += static_cast<char>(address & 0xFF);
    frame += '\xE0';
    frame += static_cast<char>(command & 0xFF);
    frame += bcd.toLatin1();
    frame += '\xFD';
    return frame;
}

QByteArray RadioInterface::YaesuClarifierCmd(double offsetKHz) {
    const qint32 n = static_cast<qint32>(std::llround(std::abs(offsetKHz) * 100));
    QByteArray bytes;
    bytes += static_cast<char>(RadioCodes::BCDDigitPair(n, 0));
    bytes += static_cast<char>(RadioCodes::BCDDigitPair(n, 1));
    bytes += offsetKHz > 0 ? '\x00' : '\xFF';
    bytes += '\xFF';
    bytes += '\x09';
    return bytes;
}

QString RadioInterface::BandSelectCommand(double kHz) {
    struct Band {
        double mhz;
        const char* command;
    };
    static const Band bands[] = {{1.8, "BS00;"}, {3.5, "BS01;"}, {5, "BS02;"},  {7, "BS03;"},
                                 {10, "BS04;"},  {14, "BS05;"},  {18, "BS06;"}, {21, "BS07;"},
                                 {24, "BS08;"},  {28, "BS09;"},  {50, "BS10;"}};
    const double band = BandFromFreq(kHz);
    for (const Band& b : bands)
        if (b.mhz == band) return QString::fromLatin1(b.command);
    return QStringLiteral("BS11;");
}

void RadioInterface::SendFT817Frequency(double dialKHz) {
    if (dialKHz < 0.1) return;
    const QString digits = QString::number(std::llround(dialKHz * 1000)).rightJustified(9, QLatin1Char('0'));
    QByteArray block;
    for (int i = 0; i < 8; i += 2) block += static_cast<char>(digits.mid(i, 2).toInt(nullptr, 16));
    block += '\x01';
    Output(CatCode::FromList(block));
    SetVFOAFrequency(dialKHz + Offsets());
}
