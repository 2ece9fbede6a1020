// The operator's tuning and receiver commands on a radio: tune to a spot, step bands, tune by
// the VFO or by RIT, RIT and XIT, the VFO exchange of every make, the sub receiver and, in
// SO2V, which receiver the operator hears. Most flags set here are provisional: the radio's
// next report overwrites them, which is why the RIT and XIT toggles only poll.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "logdb/packet_spot.h"
#include "radio/frequency_manager.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using TovoLoggerCommon::BandFromFreq;

namespace {

// The tick count stands in while no station exists. Timestamps kept from this clock are later
// compared with it again, so every interval in these commands should be measured through this
// function.
qint64 TuneNow() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

QString TuningOperationsTrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

void TraceRx(const QString& text) { TovoLoggerCommon::TraceLine(text, TovoLoggerCommon::kTraceRadioControl); }

// The receiver choices' trace of the dual-receive flag, followed by Dual Rx always on after
// dualRxLabel when one is given.
void TraceDualFlags(bool isDualReceive, const char* dualRxLabel = nullptr) {
    QString text = QStringLiteral("IsDualReceive = ") + TuningOperationsTrueFalse(isDualReceive);
    if (dualRxLabel) text += QLatin1String(dualRxLabel) + TuningOperationsTrueFalse(gDualRx);
    TraceRx(text);
}

// The modes tuned by the CW and digital step; the rest take the phone step.
bool IsNarrowStepMode(const QString& mode) {
    // The match is exact and case-sensitive. A mode that is not in the list, such as "PKT" or
    // "FM", falls through to the phone increment.
    static const QStringList modes = {"CW", "CW-R", "RTTY", "RTTY-R", "PSK", "PSK-R", "AFSK", "AFSK-R"};
    return modes.contains(mode);
}

bool IsOneOf(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Packed BCD of a value 0-99.
char Bcd(int pair) { return static_cast<char>((pair / 10 % 10) * 16 + pair % 10); }

CatCode Text(const QString& text) { return CatCode::FromText(text); }

// The dual-receiver rigs whose receiver switching sends the sub receiver with a 300 ms pause.
bool IsPausedSubRxMake(int type) { return IsOneOf(type, {145, 181, 182, 610, 611}); }
bool IsFT1000Make(int type) { return IsOneOf(type, {260, 270, 271}); }
bool IsFT2000Make(int type) { return IsOneOf(type, {281, 285, 290}); }
bool IsCivDualMake(int type) { return IsOneOf(type, {360, 370, 373, 374, 394, 397}); }

constexpr int kSubRxPauseMs = 300;
// Added to the present time by HoldPolls, so a report from before a receiver switch cannot undo
// the flags set with it.
constexpr int kHoldPollsMs = 550;
constexpr int kVFOReadCheckMs = 50;
// Together with the 50 ms check interval this gives about thirty looks at the VFO readings before
// the wait is given up.
constexpr int kVFOReadLimitMs = 1500;

}  // namespace

// ================================================================ spots and bands

void RadioInterface::QsyMainReceiver(const std::shared_ptr<PacketSpot>& spot, bool makeActive) {
    // Without a spot nothing happens, not even the Enter trace.
    if (!spot) return;
    TraceRadioLog(QStringLiteral("QsyMainReceiver() Enter"));
    // A failure here leaves the radio where it is; the operator simply tunes again.
    try {
        const double rx = spot->Freq();
        // A spot is split only when it names a listening frequency that differs from its own. Freq
        // 14195 with QSX 14200 is split; QSX 0 or QSX 14195 is simplex.
        const bool split = spot->QSXFreq() > 0 && spot->QSXFreq() != rx;
        if (IsNoRadio()) {
            SetFrequency(rx, false, false, false, true);
        } else if (gSO2R) {
            // With two radios the split flag is passed along whichever radio is active, and the
            // frequency is set without using makeActive.
            SetFrequency(rx, false, split, false, true);
        } else {
            const auto active = gStation ? gStation->ActiveRadio() : nullptr;
            // A split spot on the radio that is already active is tuned as an activating change,
            // even if the caller passed makeActive as false.
            if (split && active && active->RadioNr() == m_radioNr)
                SetFrequency(rx, true, true, false, true);
            else
                SetFrequency(rx, makeActive, false, false, true);
        }
        if (gMode && gStation && gStation->CurrentContest()) gStation->CurrentContest()->SetMode(rx, m_radioNr);
        // In SO2V a spot that is not being made active leaves the split state alone, because both
        // objects share one rig. The operator gets the status message further down instead.
        if (makeActive || !gSO2V) {
            if (split) {
                // The transmit frequency goes out after the receive frequency has been set, and
                // the flag is raised here without waiting for a report.
                SetSplitFrequency(spot->QSXFreq());
                m_isSplit = true;
            } else if (m_isSplit) {
                // A split left over from the previous station would put the transmitter on the
                // wrong frequency for a simplex spot, so it is dropped.
                SetSplit(false);
            }
        }
        if (gStation) {
            // The station is handed the result of copy() rather than the caller's spot object, and
            // then SelectSpot is told which radio it belongs to.
            gStation->SetSelectedSpot(spot->copy());
            gStation->SelectSpot(m_radioNr, false);
        }
        if (split && gSO2V && !makeActive) {
            const auto active = gStation ? gStation->ActiveRadio() : nullptr;
            // The message is addressed to the active radio, because that is where the operator is
            // working; this radio's number is used when none is active.
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Split required to work ") + spot->CallSign(), true, false,
                                               active ? active->RadioNr() : m_radioNr);
        }
        TraceRadioLog(QStringLiteral("QsyMainReceiver() Exit"));
    } catch (...) {
    }
}

void RadioInterface::BandUp(bool makeActive) { BandStep(true, makeActive); }
void RadioInterface::BandDown(bool makeActive) { BandStep(false, makeActive); }

// Steps one band from the present frequency, prefers the frequency remembered for that band and
// mode, and in SO2R steps on again when the result lands on the other radio's band.
void RadioInterface::BandStep(bool up, bool makeActive) {
    const QString name = up ? QStringLiteral("BandUp()") : QStringLiteral("BandDown()");
    TraceRadioLog(name + QStringLiteral(" Enter"));
    // In SO2R the other radio's band is skipped. The skipped frequency stays a local value:
    // the radio never goes there, so neither its band outputs nor its rotor windows may.
    const auto other = gSO2R ? OtherRadio() : nullptr;
    double from = Frequency();
    double target = from;
    bool remembered = false;
    // Three passes bound the search. With the other radio on 20 m, a first target on 20 m becomes
    // the start of the second pass, which goes one band further. If the third target still
    // collides it is used as it is.
    for (int pass = 0; pass < 3; ++pass) {
        const double step = up ? TovoLoggerCommon::BandUpFrequency(from, Mode())
                               : TovoLoggerCommon::BandDownFrequency(from, Mode());
        const QString contactMode = gMode ? gMode->ContactMode(m_radioNr, -1) : Mode();
        // The lookup uses the contact mode, which may differ from the mode the radio reports, and
        // it may find nothing; then the plain band step is the target.
        const auto memory = m_freqMgr ? m_freqMgr->BandModeFrequencyFor(step, contactMode) : nullptr;
        // Overwritten on each pass, so after the loop it describes the target that was really
        // chosen and not a skipped band.
        remembered = memory != nullptr;
        target = memory ? memory->Frequency : step;
        // The search ends at once when there is no other radio or when OtherRadio() returns this
        // same object, since its own band must not block the step.
        if (!other || other.get() == this || BandFromFreq(target) != BandFromFreq(other->Frequency())) break;
        from = std::max(target, 1800.0);
    }
    // 1800 kHz is the floor for the final frequency as well as for a repeated step, so a lower
    // target is raised to 1800.
    SetFrequency(std::max(target, 1800.0), false, false, false, true);
    // The mode is sent only along with a remembered frequency on a radio being made active. A
    // plain band step leaves the mode as it was.
    if (makeActive && remembered) SetMode(gMode ? gMode->RadioMode(m_radioNr, -1) : Mode(), true, true);
    // The transmit frequency of the old band is useless on the new one, so split ends with the
    // band change.
    if (m_isSplit) SetSplit(false);
    TraceRadioLog(name + QStringLiteral(" Exit"));
}

// ================================================================ tuning and RIT

void RadioInterface::TuneUp(bool largeStep) { TuneStep(true, largeStep); }
void RadioInterface::TuneDown(bool largeStep) { TuneStep(false, largeStep); }

// One key press becomes either a RIT step or a VFO step. SetRITOnOrOff decides which, so it has to
// run before m_isRITOn is tested.
void RadioInterface::TuneStep(bool up, bool largeStep) {
    if (!CommPort()) return;
    const double step = IsNarrowStepMode(Mode()) ? gCWUpDownIncrement : gSSBUpDownIncrement;
    // An increment of zero in the settings turns the tuning keys off for that group of modes.
    if (step == 0) return;
    // Each direction has its own timestamp, so reversing the direction is not held up by the last
    // step the other way.
    qint64& last = up ? m_lastTuneUp : m_lastTuneDown;
    const qint64 now = TuneNow();
    // A CI-V bus takes a retune only so fast; faster key repeats are dropped.
    if (IsIcom() && last != 0 && now - last < kCivTuneIntervalMs) return;
    // Stamped only for steps that are carried out. Stamping dropped repeats too would let a held
    // key postpone the next retune for as long as it repeats.
    last = now;
    gSuspendRadioTimeout = true;
    SetRITOnOrOff();
    // The value is in kHz. An increment of 0.02 with a large step down gives 5 * 0.02 * -1 = -0.1,
    // which is 100 Hz lower.
    const double delta = (largeStep ? 5 * step : step) * (up ? 1 : -1);
    if (m_isRITOn) {
        StepRIT(delta);
        return;
    }
    SetFrequency(Frequency() + delta, false, true, false, false);
}

// Makes RIT follow the entry window: on while it reports running, off otherwise or when there is
// no window. A command goes out only on a change, and radios lacking either code are left alone.
void RadioInterface::SetRITOnOrOff() {
    const RadioCodeSet& c = CodeSet();
    if (!IsRadioCode(c.RITOnCode) || !IsRadioCode(c.RITOffCode)) return;
    const EntryWindowServices* window = gStation ? gStation->EntryWindowFor(m_radioNr) : nullptr;
    if (window && window->IsRunning()) {
        if (!m_isRITOn) {
            Output(c.RITOnCode);
            // Set at once, because TuneStep reads the flag straight after this call and cannot
            // wait for the radio's report.
            m_isRITOn = true;
        }
    } else if (m_isRITOn) {
        Output(c.RITOffCode);
        m_isRITOn = false;
    }
}

// Moves the RIT offset by step kHz. Some makes take the new total offset, others only the size and
// direction of the change, so both forms are prepared first and the radio type picks one.
void RadioInterface::StepRIT(double step) {
    const int type = RadioType();
    // The new total in Hz, rounded so that binary fractions do not lose a hertz: 0.12 + 0.02 kHz
    // gives 140.
    const int h = static_cast<int>(std::lround((m_ritFrequency + step) * 1000));
    const QString sign = h < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // Sign plus at least four digits: 140 becomes "+0140", -35 becomes "-0035", and zero carries a
    // plus.
    const QString signedHz = sign + QString::number(std::abs(h)).rightJustified(4, QLatin1Char('0'));
    // The size of the change alone; its sign is carried by the RU or RD in front.
    const int stepHz = static_cast<int>(std::lround(std::abs(step) * 1000));
    const QString direction = step > 0 ? QStringLiteral("RU") : QStringLiteral("RD");
    if (type == 397) {
        // The frame has room for four BCD digits. An offset beyond them is refused before anything
        // is sent, and m_ritFrequency keeps its old value.
        if (h > 9999 || h < -9999) return;
        const int a = std::abs(h);
        QByteArray frame("\xFE\xFE", 2);
        frame += static_cast<char>(RadioCodes::IcomAddress[m_radioNr == 2 ? 2 : 1] & 0xFF);
        // The length is given explicitly because the bytes include a zero, which would otherwise
        // end the string early.
        frame += QByteArray("\xE0\x21\x00", 3);
        // The low pair of digits goes first: 1234 Hz is sent as 0x34 0x12, followed by the sign
        // byte.
        frame += Bcd(a % 100);
        frame += Bcd(a / 100 % 100);
        frame += h < 0 ? '\x01' : '\x00';
        frame += '\xFD';
        m_ignorePollsUntil = TuneNow() + 1100;
        if (m_cmdManager) m_cmdManager->Add(13, frame);
    } else if (type == 181 || type == 182) {
        Output(Text(QStringLiteral("RO") + signedHz + QLatin1Char(';')));
    } else if (type == 610 || type == 611) {
        Output(Text(QStringLiteral("ZZRF") + signedHz + QLatin1Char(';')));
    } else if (IsOneOf(type, {118, 120, 130, 145})) {
        // Relative step in five digits: 20 Hz up is "RU00020;". The next branch sends the same
        // command with four digits.
        Output(Text(direction + QString::number(stepHz).rightJustified(5, QLatin1Char('0')) + QLatin1Char(';')));
    } else if (type == 281 || type == 285) {
        Output(Text(direction + QString::number(stepHz).rightJustified(4, QLatin1Char('0')) + QLatin1Char(';')));
    } else if (type >= 100 && type <= 199) {
        const QString one = step > 0 ? QStringLiteral("ru;") : QStringLiteral("rd;");
        Output(Text(one.repeated(std::abs(step) < 30 ? 2 : 10)));
    } else if (type == 500) {
        // Takes the total offset without padding, so 140 Hz is "*RMR140" with VFO A in use and
        // "*RMS140" otherwise.
        Output(Text((m_isVFOA ? QStringLiteral("*RMR") : QStringLiteral("*RMS")) + QString::number(h) + QLatin1Char('\r')));
    } else if (IsOneOf(type, {230, 240, 250, 260, 270, 271})) {
        Output(CatCode::FromList(YaesuClarifierCmd(m_ritFrequency + step)));
    } else {
        // For a type without a RIT command above, the step moves the operating frequency instead.
        SetFrequency(Frequency() + step, false, true, false, true);
    }
    // Kept as a running total, so a quick second step builds on this one before the radio has
    // reported it.
    m_ritFrequency += step;
    m_ignoreSwapsUntil = 1;
}

void RadioInterface::ToggleRIT() {
    TraceRadioLog(QStringLiteral("ToggleRIT() Enter"));
    const RadioCodeSet& c = CodeSet();
    if (!IsRadioCode(c.RITOnCode) || !IsRadioCode(c.RITOffCode)) return;
    // Chosen from the last known state. The flag itself is not changed here; the poll that follows
    // brings the new state back.
    Output(m_isRITOn ? c.RITOffCode : c.RITOnCode);
    GetInformation();
}

void RadioInterface::ClearRIT() {
    // CI-V commands pass through the command queue, while other makes are written directly. The
    // offset held here is left for the next report to correct.
    if (IsIcom())
        QueueIcomCommand(CodeSet().ClearRITCode, 13);
    else
        Output(CodeSet().ClearRITCode);
}

void RadioInterface::ToggleXIT() {
    TraceRadioLog(QStringLiteral("ToggleXIT() Enter"));
    const RadioCodeSet& c = CodeSet();
    if (!IsRadioCode(c.XITOnCode) || !IsRadioCode(c.XITOffCode)) return;
    Output(m_isXITOn ? c.XITOffCode : c.XITOnCode);
    GetInformation();
    // The Orion does not report XIT: the flag is ours.
    if (RadioType() == 500 && CommPort()) m_isXITOn = !m_isXITOn;
}

// ================================================================ VFO exchange

void RadioInterface::SwapVFOFreqs() {
    TraceRadioLog(QStringLiteral("SwapVFOFreqs() Enter"));
    if (!CommPort()) return;
    const int type = RadioType();
    const RadioCodeSet& c = CodeSet();
    // The Yaesu types in this list have branches of their own further down; the rest of the 200
    // range uses the swap code when one is defined.
    const bool yaesuBySwapCode = type >= 200 && type <= 299 && !IsOneOf(type, {204, 205, 225, 233, 240, 250, 280});
    if ((type >= 100 && type <= 199) || yaesuBySwapCode) {
        if (IsRadioCode(c.SwapVFOsCode))
            Output(c.SwapVFOsCode);
        else
            SwapVFOsByRetuning();
    } else if (type == 204 || type == 205) {
        // These radios exchange by selecting the VFO that is not in use, so the direction depends
        // on m_isVFOA being current.
        Output(m_isVFOA ? c.RxVFOBCode : c.RxVFOACode);
    } else if (IsOneOf(type, {225, 233, 280})) {
        SwapVFOsManual();
    } else if (type == 240 || type == 250) {
        Output(c.RxVFOBCode);
    } else if (IsOneOf(type, {500, 610, 611})) {
        Output(c.SwapVFOsCode);
    } else if (IsOneOf(type, {510, 525, 600})) {
        SwapVFOsByRetuning();
    } else if (type >= 300 && type <= 399) {
        if (IsRadioCode(c.SwapVFOsCode))
            QueueIcomCommand(c.SwapVFOsCode, 7);
        else
            SwapVFOsManualIcom();
    }
    // Polled after every branch, because most of them send commands without updating the
    // frequencies held here.
    GetInformation();
    TraceRadioLog(QStringLiteral("SwapVFOFreqs() Exit"));
}

// Exchanges the contents of the two VFOs through the one that is selected: write the other's mode
// and frequency, swap, write the old values, swap back. The two swap commands must stay paired, or
// the radio ends on the wrong VFO.
void RadioInterface::SwapVFOsManual() {
    const auto other = OtherRadio();
    if (!other) return;
    // Mode and frequency are saved first because the calls below replace them.
    const QString mode = Mode();
    const double kHz = Frequency();
    TraceRadioLog(QStringLiteral("SwapVFOsManual() Enter"));
    SetMode(other->Mode(), false, true);
    SetFrequency(other->Frequency(), true, false, false, true);
    SendSlot(&RadioCodeSet::SwapVFOsCode);
    other->SetMode(mode, false, true);
    other->SetFrequency(kHz, true, false, false, true);
    SendSlot(&RadioCodeSet::SwapVFOsCode);
    TraceRadioLog(QStringLiteral("SwapVFOsManual() Exit"));
}

// For radios without a swap command: each object is simply retuned to what the other one had.
// Without a second object there is nothing to exchange and no command is sent.
void RadioInterface::SwapVFOsByRetuning() {
    const auto other = OtherRadio();
    if (!other) return;
    TraceRadioLog(QStringLiteral("SwapVFOsManual() Enter"));
    const QString mode = Mode();
    const double kHz = Frequency();
    SetMode(other->Mode(), false, true);
    TraceRadioLog(QStringLiteral("Calling SetFrequency with ") + QString::number(other->Frequency()));
    SetFrequency(other->Frequency(), true, false, false, true);
    // This type needs the other object's VFO selected while its mode is sent. Interface type 2
    // goes to VFO B and back to A; type 3 does the reverse.
    const bool ft100 = RadioType() == 200;
    if (ft100) {
        TraceRadioLog(QStringLiteral("Changing VFO before sending OtherRadio.Mode - ") + mode);
        if (m_interfaceType == 2) SendSlot(&RadioCodeSet::RxVFOBCode);
        if (m_interfaceType == 3) SendSlot(&RadioCodeSet::RxVFOACode);
    }
    other->SetMode(mode, false, true);
    if (ft100) {
        TraceRadioLog(QStringLiteral("Changing VFO after sending OtherRadio.Mode"));
        if (m_interfaceType == 2) SendSlot(&RadioCodeSet::RxVFOACode);
        if (m_interfaceType == 3) SendSlot(&RadioCodeSet::RxVFOBCode);
    }
    TraceRadioLog(QStringLiteral("Calling SetFrequency again with ") + QString::number(kHz));
    other->SetFrequency(kHz, false, false, false, true);
    TraceRadioLog(QStringLiteral("SwapVFOsManual() Exit"));
}

// The CI-V exchange without a swap code. With this object on VFO A at 14025 and the other on B at
// 14040, A is written with 14040, B is selected and written with 14025, and A is selected again.
void RadioInterface::SwapVFOsManualIcom() {
    TraceRadioLog(QStringLiteral("SwapVFOsManual() Enter"));
    const QString mode = Mode();
    const double kHz = Frequency();
    // Two separate radios have no common pair of VFOs to exchange, so nothing is sent in SO2R.
    if (gSO2R) return;
    const auto other = OtherRadio();
    if (!other || !(gSO2V || gSO1V)) return;
    const int address = CatPort() ? CatPort()->IcomCode() : RadioCodes::IcomAddress[m_radioNr == 2 ? 2 : 1];
    const double otherKHz = other->Frequency();
    // Interface type 3 is the object that works on VFO B; this flips which VFO is written first
    // and which is selected last.
    const bool second = m_interfaceType == 3;
    SetMode(other->Mode(), false, false);
    Output(CatCode::FromBytes(IcomBCDByte(otherKHz, 5, address)));
    if (second) {
        // Both objects get the same picture of the VFO just written, so neither shows a stale
        // frequency until the next poll.
        m_vfoB = otherKHz;
        other->SetVFOBFrequency(other->Frequency());
        SendSlot(&RadioCodeSet::RxVFOACode);
    } else {
        SetVFOAFrequency(otherKHz);
        other->SetVFOAFrequency(other->Frequency());
        SendSlot(&RadioCodeSet::RxVFOBCode);
    }
    // The other VFO is selected by now, so this mode and the frequency after it land there.
    other->SetMode(mode, false, false);
    Output(CatCode::FromBytes(IcomBCDByte(kHz, 5, address)));
    if (second) {
        SetVFOAFrequency(kHz);
        other->SetVFOAFrequency(kHz);
        SendSlot(&RadioCodeSet::RxVFOBCode);
    } else {
        m_vfoB = kHz;
        other->SetVFOBFrequency(kHz);
        SendSlot(&RadioCodeSet::RxVFOACode);
    }
    TraceRadioLog(QStringLiteral("SwapVFOsManualIcom() Exit"));
}

// Both objects are marked before the command is queued, since they may stand for the two VFOs of
// one rig.
void RadioInterface::SetIcomVFOA(int radioNr) {
    if (gStation) {
        for (const auto& r : {gStation->leftradio(), gStation->rightradio()})
            if (r) r->SetIsVFOA(true);
    }
    QueueIcomCommand(RadioCodes::Codes(radioNr == 2 ? 2 : 1).RxVFOACode, 7);
}

// Collects both VFO readings from a radio whose answer carries just the selected VFO: wait for one
// reading, select VFO B, wait for both, then return to VFO A. The waits run on a timer, so the
// call returns before the sequence is finished.
void RadioInterface::GetFreqWithToggleCmd() {
    if (!CommPort() || RadioType() != 233) return;
    AwaitVFOReadings(false, TuneNow(), [this] {
        SendSlot(&RadioCodeSet::RxVFOBCode);
        AwaitVFOReadings(true, TuneNow(), [this] {
            if (!m_isVFOA) SendSlot(&RadioCodeSet::RxVFOACode);
        });
    });
}

// Checks the readings and either runs next or arms the timer to look again. The original start
// time is handed on with each check; a fresh one would make the limit slide and the wait endless.
void RadioInterface::AwaitVFOReadings(bool needBoth, qint64 start, std::function<void()> next) {
    // Zero stands for a VFO that has not been read yet.
    const bool read = needBoth ? (m_vfoA != 0 && m_vfoB != 0) : (m_vfoA != 0 || m_vfoB != 0);
    const qint64 now = TuneNow();
    // A clock that went backwards (a wrapped counter) ends the wait too.
    if (read || now - start >= kVFOReadLimitMs || now < start) {
        // Runs after a timeout as well as after a reading, so a silent radio cannot leave the
        // toggle sequence half done.
        next();
        return;
    }
    if (!m_vfoReadTimer) m_vfoReadTimer = OutputScheduler::MakeWakeTimer();
    m_vfoReadTimer->Start(kVFOReadCheckMs, [this, needBoth, start, next = std::move(next)]() mutable {
        AwaitVFOReadings(needBoth, start, std::move(next));
    });
}

// ================================================================ sub receiver

void RadioInterface::ToggleDualReceive() {
    // The object with interface type 3 leaves the toggle to its partner, so one rig is not
    // switched twice.
    if (!CommPort() || m_interfaceType == 3) return;
    const int type = RadioType();
    const RadioCodeSet& c = CodeSet();
    const auto other = OtherRadio();
    const auto mirrorDual = [&] {
        if (m_interfaceType != 1 && other && other.get() != this) other->SetIsDualReceive(m_isDualReceive);
    };
    if (IsOneOf(type, {181, 182, 610, 611})) {
        // From diversity the first press goes to plain dual receive, with the sub receiver still
        // on. Another press then turns it off.
        if (m_isDiversity) {
            Output(c.DiversityOffCode);
            m_isDiversity = false;
            Output(c.DualRxOnCode);
            m_isDualReceive = true;
        } else {
            Output(m_isDualReceive ? c.DualRxOffCode : c.DualRxOnCode);
            m_isDualReceive = !m_isDualReceive;
        }
        mirrorDual();
    } else if (IsFT1000Make(type)) {
        const bool wasOff = !m_isDualReceive;
        m_isDualReceive = !m_isDualReceive;
        // A five-byte command block whose fourth byte is 1 for on and 0 for off, taken from the
        // state before the flag was flipped.
        QByteArray block(5, '\0');
        block[3] = wasOff ? '\x01' : '\x00';
        block[4] = '\x83';
        Output(CatCode::FromList(block));
    } else if (IsFT2000Make(type)) {
        const bool radio1Active = gStation && gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == 1;
        // The flag stays untouched for this family. The radio's FR reply sets it, which keeps a
        // refused command from leaving a wrong state.
        if (m_isDualReceive)
            Output(gSO1V || radio1Active ? c.RxVFOACode : c.RxVFOBCode);
        else
            Output(c.DualRxOnCode);
    } else if (IsOneOf(type, {325, 331, 391})) {
        QueueIcomCommand(c.MainBandCode, 7);
    } else if (IsOneOf(type, {360, 370, 373, 374, 390, 394, 395, 397})) {
        // Flipped first, so the code is chosen by the new state.
        m_isDualReceive = !m_isDualReceive;
        QueueIcomCommand(m_isDualReceive ? c.DualRxOnCode : c.DualRxOffCode, 7);
    } else if (type == 500) {
        if (m_isDiversity) {
            Output(c.DiversityOffCode);
            m_isDiversity = false;
            Output(c.DualRxOnCode);
            Output(c.DualRxOnCode);
            m_isDualReceive = true;
        } else if (m_isDualReceive) {
            m_isDualReceive = false;
            if (m_isVFOA || gSO1V)
                Output(c.DualRxOffCode);
            else
                Output(Text(QStringLiteral("*UCSSS\r")));
        } else {
            m_isDualReceive = true;
            Output(Text(QStringLiteral("*KVABA\r")));
            Output(Text(QStringLiteral("*KVABA\r")));
            Output(c.DualRxOnCode);
            Output(c.DualRxOnCode);
        }
        mirrorDual();
    }
}

// Clears the dual-receive flag as well. Callers that test it next therefore send the sub receiver
// command again instead of relying on the state diversity left behind.
void RadioInterface::DiversityOff() {
    if (!m_isDiversity) return;
    TraceRx(QStringLiteral("Diversity is On, turning diversity Off"));
    SendSlot(&RadioCodeSet::DiversityOffCode);
    m_isDiversity = false;
    m_isDualReceive = false;
}

// The flag is raised without waiting for a report, and the types that need it get a pause in the
// output so the next command does not arrive during the switch.
void RadioInterface::SubReceiverOn() {
    SendSlot(&RadioCodeSet::DualRxOnCode);
    m_isDualReceive = true;
    if (IsPausedSubRxMake(RadioType())) HoldOutput(kSubRxPauseMs);
}

namespace {

// Applies a flag to the other object of a rig worked as two.
template <typename Setter>
void Mirror(RadioInterface& radio, Setter set) {
    // Interface type 1 has no partner object to keep in step, and an OtherRadio() that returns the
    // radio itself is skipped.
    if (radio.RadioInterfaceType() == 1) return;
    const auto other = radio.OtherRadio();
    if (other && other.get() != &radio) set(*other);
}

void HoldPolls(RadioInterface& radio, qint64 now) {
    radio.SetIgnorePollsUntil(now + kHoldPollsMs);
    if (const auto other = radio.OtherRadio()) other->SetIgnorePollsUntil(now + kHoldPollsMs);
}

// A CI-V rig with two receivers: dual receive on, then the main or the sub band selected; the
// polls wait until the rig has switched.
void CivSelectReceiver(RadioInterface& radio, bool mainBand) {
    const RadioCodeSet& c = radio.CodeSet();
    // The hold starts before the commands are queued, so no report of the old state is taken in
    // between.
    HoldPolls(radio, TuneNow());
    if (!radio.IsDualReceive()) radio.QueueIcomCommand(c.DualRxOnCode, 7);
    radio.QueueIcomCommand(mainBand ? c.MainBandCode : c.SubBandCode, 7);
    radio.SetIsDualReceive(true);
    radio.SetIsVFOA(mainBand);
    Mirror(radio, [mainBand](RadioInterface& o) { o.SetIsDualReceive(true), o.SetIsVFOA(mainBand); });
}

// The Orion's receive-VFO command ("*KVABA" or "*KVABB"), and which VFO the radio now calls A.
void OrionReceiveVfo(RadioInterface& radio, QChar vfo, bool isVFOA) {
    // The letter goes into the command and isVFOA into the flags, independently. RxLeftOn and
    // RxLeftOff both send B but pass true and false.
    radio.Output(Text(QStringLiteral("*KVAB") + vfo + QLatin1Char('\r')));
    radio.SetIsVFOA(isVFOA);
    Mirror(radio, [isVFOA](RadioInterface& o) { o.SetIsVFOA(isVFOA); });
}

}  // namespace

void RadioInterface::RxLeftOn() {
    TraceRx(QStringLiteral("RxLeftOn() entry"));
    if (IsNoRadio()) return;
    const int type = RadioType();
    if (IsPausedSubRxMake(type) || IsFT1000Make(type)) {
        // Has to come before the dual-receive test, because it clears that flag and so forces the
        // sub receiver on again.
        if (IsPausedSubRxMake(type)) DiversityOff();
        if (!m_isDualReceive) SubReceiverOn();
    } else if (IsFT2000Make(type)) {
        SubReceiverOn();
        // Split is dropped on both objects once the sub receiver is on for this family.
        m_isSplit = false;
        Mirror(*this, [](RadioInterface& o) { o.SetIsSplit(false); });
    } else if (IsCivDualMake(type)) {
        CivSelectReceiver(*this, true);
    } else if (type == 500) {
        OrionReceiveVfo(*this, QLatin1Char('B'), true);
    }
}

void RadioInterface::RxLeftOff() {
    TraceRx(QStringLiteral("RxLeftOff() entry"));
    if (IsNoRadio()) return;
    const int type = RadioType();
    const RadioCodeSet& c = CodeSet();
    if (IsPausedSubRxMake(type) || IsFT1000Make(type)) {
        if (IsPausedSubRxMake(type)) DiversityOff();
        TraceDualFlags(m_isDualReceive);
        if (!m_isDualReceive) SubReceiverOn();
    } else if (IsFT2000Make(type)) {
        // Here the left side going off means listening to VFO B alone, so the dual-receive flag
        // falls with it.
        Output(c.RxVFOBCode);
        m_isDualReceive = false;
    } else if (IsCivDualMake(type)) {
        CivSelectReceiver(*this, false);
    } else if (type == 500) {
        OrionReceiveVfo(*this, QLatin1Char('B'), false);
    }
}

void RadioInterface::RxRightOn() {
    TraceRx(QStringLiteral("RxRightOn() entry"));
    if (IsNoRadio()) return;
    const int type = RadioType();
    const RadioCodeSet& c = CodeSet();
    if (IsPausedSubRxMake(type) || IsFT1000Make(type)) {
        if (IsPausedSubRxMake(type)) DiversityOff();
        TraceDualFlags(m_isDualReceive, "  IsDualRx = ");
        // Sent even when the flag already says on, unlike in RxLeftOn.
        SubReceiverOn();
    } else if (IsFT2000Make(type)) {
        SubReceiverOn();
        m_isSplit = false;
        Mirror(*this, [](RadioInterface& o) { o.SetIsSplit(false); });
    } else if (IsCivDualMake(type)) {
        CivSelectReceiver(*this, false);
    } else if (type == 500) {
        OrionReceiveVfo(*this, QLatin1Char('A'), true);
        m_isDualReceive = true;
        Output(c.DualRxOnCode);
        Mirror(*this, [](RadioInterface& o) { o.SetIsDualReceive(true); });
    }
}

void RadioInterface::RxRightOff() {
    TraceRx(QStringLiteral("RxRightOff() entry"));
    if (IsNoRadio()) return;
    const int type = RadioType();
    const RadioCodeSet& c = CodeSet();
    if (IsPausedSubRxMake(type) || IsFT1000Make(type)) {
        const bool paused = IsPausedSubRxMake(type);
        TraceDualFlags(m_isDualReceive, " IsDualRx =  ");
        // The sub receiver stays on when the operator wants dual receive at all times, or when a
        // rig of the paused group is in diversity, which needs both receivers.
        if (!gDualRx && !(paused && m_isDiversity)) {
            TraceRx(QStringLiteral("Turning off SubRx"));
            Output(c.DualRxOffCode);
            if (paused) HoldOutput(kSubRxPauseMs);
            m_isDualReceive = false;
            Mirror(*this, [](RadioInterface& o) { o.SetIsDualReceive(false); });
        }
        TraceDualFlags(m_isDualReceive, "  IsDualRx = ");
        // With dual receive wanted at all times, the on command is repeated here to restore it if
        // the radio was switched by hand.
        if (gDualRx) SubReceiverOn();
    } else if (IsFT2000Make(type)) {
        Output(c.RxVFOACode);
        m_isDualReceive = false;
    } else if (IsCivDualMake(type)) {
        HoldPolls(*this, TuneNow());
        // The main band is selected in both cases; the sub receiver is switched off afterwards,
        // and only without the permanent dual setting.
        QueueIcomCommand(c.MainBandCode, 7);
        if (!gDualRx) {
            QueueIcomCommand(c.DualRxOffCode, 7);
            m_isDualReceive = false;
            Mirror(*this, [](RadioInterface& o) { o.SetIsDualReceive(false); });
        }
        m_isVFOA = true;
        Mirror(*this, [](RadioInterface& o) { o.SetIsVFOA(true); });
    } else if (type == 500) {
        OrionReceiveVfo(*this, QLatin1Char('A'), true);
        if (!gDualRx) {
            m_isDualReceive = false;
            Output(c.DualRxOffCode);
        }
        // The value is captured after the possible change above, so the partner gets the final
        // state in both cases.
        Mirror(*this, [dual = m_isDualReceive](RadioInterface& o) { o.SetIsDualReceive(dual); });
    }
}
