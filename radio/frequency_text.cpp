// Retuning the radios that take text commands (Kenwood, Elecraft, Flex, Ten-Tec Orion and
// Eagle, Alinco DX-77) and the Ten-Tec radios with short byte commands (Jupiter, Omni VII,
// Argonaut): their branches of SetFrequency and SetSplitFrequency.

#include <cmath>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using Request = RadioInterface::FrequencyRequest;

namespace {

// Rounds to the nearest hertz instead of truncating, because a decimal kHz value may lie just
// under the intended one in binary.
qint64 Hertz(double kHz) { return std::llround(kHz * 1000); }

// "FA00014025000;": the prefix, the frequency in Hz in eleven digits and ";".
CatCode ElevenDigits(const char* prefix, double kHz) {
    // 7025.5 kHz is 7025500 Hz and becomes "00007025500". Padding only adds digits; a longer
    // number would not be cut.
    return CatCode::FromText(QLatin1String(prefix) + QString::number(Hertz(kHz)).rightJustified(11, QLatin1Char('0')) +
                             QLatin1Char(';'));
}

// "*AF14.02500" and CR: the frequency in MHz with five decimals and two integer digits at least.
CatCode StarFrequency(QChar vfo, double kHz) {
    QString mhz = VB::FormatFixed(kHz / 1000, 5);
    // 1850 kHz formats as "1.85000" with the point at index 1, so one zero makes it "01.85000";
    // "14.02500" already has its two digits.
    if (mhz.indexOf(QLatin1Char('.')) < 2) mhz.prepend(QLatin1Char('0'));
    return CatCode::FromText(QStringLiteral("*") + vfo + QStringLiteral("F") + mhz + QLatin1Char('\r'));
}

// "*", the VFO letter, the frequency in Hz as four bytes (most significant first), CR.
CatCode SevenBytes(char vfo, double kHz) {
    const quint32 hz = static_cast<quint32>(Hertz(kHz));
    QByteArray bytes;
    bytes += '*';
    bytes += vfo;
    // 14025 kHz is 14025000 Hz, hexadecimal 00D60128, so the loop appends 00, D6, 01 and 28 in
    // that order.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((hz >> shift) & 0xFF);
    bytes += '\r';
    return CatCode::FromList(bytes);
}

// Six is a minimum width, not a fixed one: 14025 kHz gives the eight digits 14025000.
QString SixDigits(double kHz) { return QString::number(Hertz(kHz)).rightJustified(6, QLatin1Char('0')); }

// Copies the flag as it stands now, so call it after the radio's own SetIsVFOA. It does nothing
// when there is no other object or the other is this one.
void MirrorIsVFOA(RadioInterface& radio) {
    if (const auto other = radio.OtherRadio(); other && other.get() != &radio) other->SetIsVFOA(radio.IsVFOA());
}

// Elecraft K3 and KX3 (with the pauses their receivers need) and the TS-990.
void DualReceiverKenwood(RadioInterface& radio, const Request& r, bool pauses) {
    // The pause is a marker in the output queue and does not block the caller. With a minimum
    // output delay of 50 ms, HoldOutput makes the marker wait 250 ms and leaves the rest to the
    // gap before the next command.
    const auto pause = [&] {
        if (pauses) radio.HoldOutput(300);
    };
    if (radio.IsVFOBPath()) {
        // The radio is sent the dial frequency while the object records the logged one. With
        // offsets of 116000 kHz, a request for 144200 sends 28200 and stores 144200.
        radio.Output(ElevenDigits("FB", r.dial));
        radio.SetVFOBFrequency(r.stored);
        if (gSO2V && radio.TransmitFollows(r)) {
            // Diversity goes off before transmit moves to VFO B. Clearing the flag here also lets
            // the dual-receive step below run in the same call when makeActive is set.
            if (radio.IsDiversity()) {
                radio.SendSlot(&RadioCodeSet::DiversityOffCode);
                radio.SetIsDiversity(false);
            }
            radio.SendSlot(&RadioCodeSet::TxVFOBCode);
            radio.SetIsVFOA(false);
        }
        if (!radio.IsDiversity() && r.makeActive) {
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            pause();
            radio.SetIsDualReceive(true);
        }
    } else {
        radio.Output(ElevenDigits("FA", r.dial));
        radio.SetVFOAFrequency(r.stored);
        if (radio.TransmitFollows(r)) {
            radio.SendSlot(&RadioCodeSet::TxVFOACode);
            radio.SetIsVFOA(true);
            // This switch-off needs gDualRx false and the switch-on below needs it true, so one
            // retune never sends both.
            if (!radio.IsDiversity() && !gDualRx && gSO2V) {
                radio.SendSlot(&RadioCodeSet::DualRxOffCode);
                pause();
                radio.SetIsDualReceive(false);
            }
        }
        // Under gSO2R dual receive is switched on even for a request that does not make the radio
        // active; otherwise makeActive is required.
        if (!radio.IsDiversity() && gDualRx && (gSO2R || r.makeActive)) {
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            pause();
            radio.SetIsDualReceive(true);
        }
    }
    // The swap comes last, when the frequency and VFO state are already recorded. It happens only
    // if the request makes an inactive radio active and gSO2R is off.
    radio.ApplySwapRule(r.makeActive);
}

void Flex(RadioInterface& radio, const Request& r) {
    if (radio.IsVFOBPath()) {
        radio.Output(ElevenDigits("ZZFB", r.dial));
        radio.SetVFOBFrequency(r.stored);
        // Dual receive is decided before diversity is cleared below, the reverse of
        // DualReceiverKenwood. A request that ends diversity therefore does not switch dual
        // receive on in the same call.
        if (!radio.IsDiversity() && r.makeActive) {
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            radio.SetIsDualReceive(true);
        }
        if (gSO2V && radio.TransmitFollows(r)) {
            if (radio.IsDiversity()) {
                radio.SendSlot(&RadioCodeSet::DiversityOffCode);
                radio.SetIsDiversity(false);
            }
            radio.SendSlot(&RadioCodeSet::TxVFOBCode);
            radio.SetIsVFOA(false);
        }
    } else {
        radio.Output(ElevenDigits("ZZFA", r.dial));
        radio.SetVFOAFrequency(r.stored);
        if (!radio.IsDiversity() && gDualRx && (gSO2R || r.makeActive)) {
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            radio.SetIsDualReceive(true);
        }
        if (radio.TransmitFollows(r)) {
            radio.SendSlot(&RadioCodeSet::TxVFOACode);
            radio.SetIsVFOA(true);
            if (!radio.IsDiversity() && !gDualRx && gSO2V) {
                radio.SendSlot(&RadioCodeSet::DualRxOffCode);
                radio.SetIsDualReceive(false);
            }
        }
    }
    radio.ApplySwapRule(r.makeActive);
}

void Kenwood(RadioInterface& radio, const Request& r) {
    if (radio.IsVFOBPath()) {
        radio.Output(ElevenDigits("FB", r.dial));
        radio.SetVFOBFrequency(r.stored);
        // Without gSO2V only the frequency goes to VFO B; the receive and transmit selection stays
        // where it is.
        if (gSO2V && radio.TransmitFollows(r)) {
            radio.SendSlot(&RadioCodeSet::RxVFOBCode);
            radio.SendSlot(&RadioCodeSet::TxVFOBCode);
            radio.SetIsVFOA(false);
        }
    } else {
        radio.Output(ElevenDigits("FA", r.dial));
        radio.SetVFOAFrequency(r.stored);
        if (radio.TransmitFollows(r)) {
            // When the radio is already on VFO A without split, both selections are left out and
            // an ordinary retune costs a single "FA" command.
            if (!radio.IsVFOA() || radio.IsSplit()) {
                radio.SendSlot(&RadioCodeSet::RxVFOACode);
                radio.SendSlot(&RadioCodeSet::TxVFOACode);
            }
            radio.SetIsVFOA(true);
        }
    }
    radio.ApplySwapRule(r.makeActive);
}

// The Orion and the Eagle: star commands with the frequency in MHz.
void OrionEagle(RadioInterface& radio, const Request& r, bool orion) {
    // Higher dial frequencies are dropped before anything is sent or recorded by this branch. The
    // limit applies to the dial, so a transverter band passes if its offset brings it to 30000 or
    // below.
    if (r.dial > 30000) return;
    // With VFO A in use the whole sub-band has to end by 30000, not just the frequency itself.
    if (radio.IsVFOA() && TovoLoggerCommon::SubBandHighEdge(r.dial, QString()) > 30000) return;
    // Interface type 1 keeps the VFO flag to itself; the other types pass it on to the other radio
    // object.
    const bool mirror = radio.RadioInterfaceType() != 1;
    if (radio.IsVFOBPath()) {
        radio.Output(StarFrequency(QLatin1Char('B'), r.dial));
        radio.SetVFOBFrequency(r.stored);
        if (gSO2V && radio.TransmitFollows(r)) {
            radio.SendSlot(&RadioCodeSet::RxVFOBCode);
            if (orion) {
                radio.SetIsVFOA(false);
                // The mirror reads this radio's flag, so it has to follow SetIsVFOA.
                if (mirror) MirrorIsVFOA(radio);
                radio.SendSlot(&RadioCodeSet::DualRxOnCode);
                radio.SendSlot(&RadioCodeSet::DualRxOnCode);
                radio.SetIsDualReceive(true);
            }
        }
    } else {
        radio.Output(StarFrequency(QLatin1Char('A'), r.dial));
        radio.SetVFOAFrequency(r.stored);
        if (radio.TransmitFollows(r)) {
            radio.SendSlot(&RadioCodeSet::RxVFOACode);
            if (orion) {
                radio.SetIsVFOA(true);
                if (mirror) MirrorIsVFOA(radio);
                if (!radio.IsDiversity() && !gDualRx && gSO2V) {
                    radio.SendSlot(&RadioCodeSet::DualRxOffCode);
                    radio.SendSlot(&RadioCodeSet::DualRxOffCode);
                    radio.SetIsDualReceive(false);
                }
            } else if (mirror) {
                MirrorIsVFOA(radio);
            }
        }
        if (orion && !radio.IsDiversity() && gDualRx && (gSO2R || r.makeActive)) {
            radio.Output(CatCode::FromText(QStringLiteral("*KVABA\r")));
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            radio.SendSlot(&RadioCodeSet::DualRxOnCode);
            radio.SetIsDualReceive(true);
        }
    }
    if (!r.leaveSplit) radio.SetIsSplit(false);
    if (!orion) radio.GetInformation();
}

// Jupiter, Omni VII and Argonaut.
void TenTecBinary(RadioInterface& radio, const Request& r) {
    if (radio.IsVFOBPath()) {
        radio.SetVFOBFrequency(r.stored);
        radio.Output(SevenBytes('B', r.dial));
    } else {
        radio.SetVFOAFrequency(r.stored);
        radio.Output(SevenBytes('A', r.dial));
    }
    // Split is switched off for either VFO as soon as transmit follows the request; no VFO
    // selection is sent here.
    if (radio.TransmitFollows(r)) radio.SendSlot(&RadioCodeSet::SplitOffCode);
    radio.GetInformation();
}

void AlincoDX77(RadioInterface& radio, const Request& r) {
    const bool vfoB = radio.IsVFOBPath();
    // The letter names the VFO the radio is not receiving on for the path taken.
    const QChar letter = (vfoB == radio.IsVFOA()) ? QLatin1Char('A') : QLatin1Char('B');
    // Four zeros go in front and the last eleven characters are kept: "14025000" becomes
    // "000014025000" and then "00014025000".
    radio.Output(CatCode::FromText(QStringLiteral("AL0") + letter + (QStringLiteral("0000") + SixDigits(r.dial)).right(11) +
                                   QLatin1Char('\r')));
    if (vfoB)
        radio.SetVFOBFrequency(r.stored);
    else
        radio.SetVFOAFrequency(r.stored);
    // Receive is moved to the VFO of the path and split ended, so that transmit lands on the new
    // frequency too. When transmit does not follow, the selection is left alone.
    if (radio.TransmitFollows(r)) {
        radio.SendSlot(vfoB ? &RadioCodeSet::RxVFOBCode : &RadioCodeSet::RxVFOACode);
        radio.SetIsVFOA(!vfoB);
        if (gSO2V) MirrorIsVFOA(radio);
        radio.SendSlot(&RadioCodeSet::SplitOffCode);
    }
    if (!r.leaveSplit) radio.SetIsSplit(false);
    radio.GetInformation();
}

}  // namespace

void RadioInterface::SetFrequencyText(const FrequencyRequest& r) {
    const int type = RadioType();
    switch (type) {
        case 181: case 182: DualReceiverKenwood(*this, r, true); return;
        case 145: DualReceiverKenwood(*this, r, false); return;
        case 610: case 611: Flex(*this, r); return;
        case 500: OrionEagle(*this, r, true); return;
        case 510: OrionEagle(*this, r, false); return;
        case 520: case 525: case 540: TenTecBinary(*this, r); return;
        case 600: AlincoDX77(*this, r); return;
        default: break;
    }
    // Types 145, 181 and 182 also lie in this range, so the switch has to take them out first.
    if (type >= 100 && type <= 199) Kenwood(*this, r);
}

void RadioInterface::SetSplitFrequencyText(const FrequencyRequest& r) {
    const int type = RadioType();
    // An object of interface type 3 puts its split frequency on VFO A, the others on VFO B; the
    // choices of prefix, letter and transmit code below follow from this.
    const bool second = m_interfaceType == 3;
    const auto other = OtherRadio();
    const bool modesDiffer = other && other->Mode() != Mode();
    const auto copyModeWithForce = [&] {
        if (other) other->SetMode(Mode(), true, true);
    };
    // The types from 100 to 199 less the three with their own branch. Only these have the receive
    // VFO moved around the mode change below.
    const bool kenwood = type >= 100 && type <= 199 && type != 145 && type != 181 && type != 182;
    if (kenwood || type == 145 || type == 181 || type == 182 || type == 610 || type == 611) {
        const bool flex = type == 610 || type == 611;
        Output(ElevenDigits(second ? (flex ? "ZZFA" : "FA") : (flex ? "ZZFB" : "FB"), r.dial));
        if (second ? modesDiffer : (m_interfaceType == 2 && modesDiffer)) {
            // Receive is moved to the split VFO before the mode is copied and moved back
            // afterwards, so the mode change falls between the two selections. Interface type 1
            // never comes here.
            if (kenwood) SendSlot(second ? &RadioCodeSet::RxVFOACode : &RadioCodeSet::RxVFOBCode);
            copyModeWithForce();
            if (kenwood) SendSlot(second ? &RadioCodeSet::RxVFOBCode : &RadioCodeSet::RxVFOACode);
        }
        // Type 140 is put into split with its split command; the others get there by selecting the
        // transmit VFO.
        if (type == 140)
            SendSlot(&RadioCodeSet::SplitOnCode);
        else
            SendSlot(second ? &RadioCodeSet::TxVFOACode : &RadioCodeSet::TxVFOBCode);
        return;
    }
    switch (type) {
        case 500: case 510: Output(StarFrequency(second ? QLatin1Char('A') : QLatin1Char('B'), r.dial)); break;
        case 520: case 525: case 540: Output(SevenBytes(second ? 'A' : 'B', r.dial)); break;
        case 600: Output(CatCode::FromText(QStringLiteral("AL0A") + SixDigits(r.dial) + QLatin1Char('\r'))); break;
        default: return;
    }
    // Type 600 is left out of the mode copy. For the rest, the second radio's mode is set only
    // when it differs, which saves needless commands.
    if (type != 600 && gStation) {
        const auto secondRadio = gStation->SecondRadio();
        if (secondRadio && secondRadio->Mode() != Mode()) secondRadio->SetMode(Mode(), false, true);
    }
    SendSlot(&RadioCodeSet::SplitOnCode);
    m_isSplit = true;
    if (type == 500 || type == 510) GetInformation();
}
