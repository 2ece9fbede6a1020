// Retuning a Yaesu radio (types 200 to 290): the make's branches of SetFrequency and
// SetSplitFrequency. The request has been checked and the dial frequency computed
// (frequency_setting.cpp); here the model's frequency command goes out, the VFO of the path
// records the frequency, and the VFO selection, split and dual receive follow as the model
// needs. The radio's next report overwrites what is recorded here.
//
// Frequency commands by model: a hex-pair block (FT-100, FT-80C, FT-757GXII), the BCD text
// block (FT-840, FT-890, FT-900, FT-990), the BCD byte block with the main (0x0A) or sub
// (0x8A) VFO instruction (FT-920, FT-1000 family), the FT-817 family's block, and the "FA"/
// "FB" text of the FT-450 and FT-950/FT-2000 family.

#include <QString>
#include <cmath>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;

namespace {

// Worked out by exclusion: true when neither of the other two operating flags is set.
bool IsSO2V() { return !gSO2R && !gSO1V; }

// The station's clock is used when there is a station and the tick count otherwise. Whatever
// compares against m_ignorePollsUntil has to use the same clock.
qint64 NowMs() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

// The hex-pair block: the frequency in whole Hz as nine decimal digits; the digit pairs
// 7-8, 5-6, 3-4 and 1-2 each read as a hexadecimal number (packed BCD of 10 Hz, least
// significant first), then the set-frequency instruction 10.
CatCode HexPairBlock(double dialKHz) {
    const QString digits = QString::number(std::llround(dialKHz * 1000)).rightJustified(9, QLatin1Char('0'));
    QByteArray block;
    // 14025.25 kHz is 14025250 Hz, padded to "014025250". The pairs at 6, 4, 2 and 0 are "25",
    // "25", "40" and "01", giving the bytes 25 25 40 01 in hexadecimal; the ninth digit, single
    // hertz, is dropped.
    for (int at : {6, 4, 2, 0}) block += static_cast<char>(digits.mid(at, 2).toInt(nullptr, 16));
    block += '\x0A';
    return CatCode::FromText(QString::fromLatin1(block));
}

// The BCD text block of the FT-840 family and the FT-990.
CatCode BCDTextBlock(double dialKHz) {
    // 7025.5 kHz counts 702550 units of 10 Hz, so BCDString gives 50 25 70 00 in hexadecimal, and
    // the instruction 10 closes the block. Nothing in it names a VFO: the radio has to be on the
    // right one before it is sent.
    return CatCode::FromText(RadioInterface::BCDString(dialKHz) + QChar(10));
}

// The same four BCD bytes as the text block, but the trailer tells main from sub VFO, so callers
// can set a VFO without selecting it first.
CatCode BCDByteBlock(double dialKHz, int trailer) {
    return CatCode::FromList(RadioInterface::BCDByte(dialKHz, trailer));
}

// "FA"/"FB" with the frequency in Hz, at least eight digits.
CatCode VfoText(const char* code, double dialKHz) {
    // 7025 kHz is 7025000 Hz and is padded to "07025000"; nine digits and more go out in full.
    return CatCode::FromText(QString::fromLatin1(code) +
                             QString::number(std::llround(dialKHz * 1000)).rightJustified(8, QLatin1Char('0')) +
                             QLatin1Char(';'));
}

}  // namespace

void RadioInterface::SetFrequencyYaesu(const FrequencyRequest& r) {
    const int type = RadioType();
    const bool second = m_interfaceType == 3;
    // Taken once, before the branches below change the VFO and split flags, so those changes
    // cannot alter the decision halfway through.
    const bool follows = TransmitFollows(r);
    const auto other = OtherRadio();
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    // False when there is no station or no active radio, in which case the returns to the other
    // VFO that depend on it are not sent.
    const bool otherActive = active && active->RadioNr() != m_radioNr;
    // A value this object takes, also written to the other object when `when` holds.
    const auto setVFOA = [&](bool on, bool when) {
        m_isVFOA = on;
        if (when && other && other.get() != this) other->SetIsVFOA(on);
    };

    switch (type) {
        case 200: {
            // Short waits on the radio: the first report after a retune is ignored.
            const bool focusTest = gSO2R || (gStation && gStation->FocusWindowNr() == 1);
            const bool stationMirror = !gSO2R && other && other.get() != this;
            // Far beyond the radio's range the block is built for 470 MHz instead.
            const double dial = r.dial > 2147483.647 ? 470000 : r.dial;
            if (IsVFOBPath()) {
                TraceRadioLog(QStringLiteral("Selecting VFOB and sending the frequency string to VFOB"));
                // The hex-pair block names no VFO, so the selection has to go out ahead of it.
                SendSlot(&RadioCodeSet::RxVFOBCode);
                // Set before the frequency goes out, so that a report still carrying the old
                // frequency does not undo the retune. At a clock of 10000 ms, reports are ignored
                // until 10350.
                m_ignorePollsUntil = NowMs() + 350;
                Output(HexPairBlock(dial));
                SetVFOBFrequency(r.stored);
                // When transmit follows, the radio stays on VFO B with split off, and both objects
                // are told so that they agree about the one radio.
                if (IsSO2V() && follows) {
                    SendSlot(&RadioCodeSet::SplitOffCode);
                    m_isSplit = false;
                    m_isVFOA = false;
                    if (stationMirror) {
                        other->SetIsVFOA(false);
                        other->SetIsSplit(false);
                    }
                } else if (focusTest && !r.makeActive) {
                    // VFO B was selected only to set its frequency. With the focus in window 1, or
                    // under gSO2R, reception goes back to VFO A unless the request makes this
                    // radio active.
                    SendSlot(&RadioCodeSet::RxVFOACode);
                    setVFOA(true, stationMirror);
                }
            } else {
                SendSlot(&RadioCodeSet::RxVFOACode);
                m_ignorePollsUntil = NowMs() + 350;
                TraceRadioLog(QStringLiteral("Sending the frequency string to VFOA"));
                Output(HexPairBlock(dial));
                SetVFOAFrequency(r.stored);
                if (follows) {
                    SendSlot(&RadioCodeSet::SplitOffCode);
                    m_isSplit = false;
                    m_isVFOA = true;
                    if (stationMirror) {
                        other->SetIsSplit(false);
                        other->SetIsVFOA(true);
                    }
                } else if (!focusTest && !r.makeActive) {
                    // The mirror of the VFO B case: reception returns to B only when neither gSO2R
                    // nor focus in window 1 calls for A.
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                    setVFOA(false, stationMirror);
                }
            }
            ApplySwapRule(r.makeActive);
            break;
        }
        case 202:
            // The FT-450 goes by the object, not by the VFO it receives on.
            if (second) {
                // The selection is sent only when the flag says the radio is on the other VFO,
                // which spares a command on a plain retune.
                if (m_isVFOA) SendSlot(&RadioCodeSet::RxVFOBCode);
                // The band is selected before the frequency is set. A dial frequency on the 14 MHz
                // band sends "BS05;", and a band outside the table sends "BS11;".
                Output(CatCode::FromText(BandSelectCommand(r.dial)));
                Output(VfoText("FB", r.dial));
                SetVFOBFrequency(r.stored);
                setVFOA(false, IsSO2V());
                if (follows) SendSlot(&RadioCodeSet::TxVFOBCode);
            } else {
                if (!m_isVFOA) SendSlot(&RadioCodeSet::RxVFOACode);
                Output(CatCode::FromText(BandSelectCommand(r.dial)));
                Output(VfoText("FA", r.dial));
                SetVFOAFrequency(r.stored);
                setVFOA(true, IsSO2V());
                if (follows) SendSlot(&RadioCodeSet::TxVFOACode);
            }
            break;
        case 204:
        case 205:
            // These types go by the radio number, not by the interface type or the receiving VFO.
            // The selection precedes the block because the block carries no VFO.
            if (m_radioNr == 2) {
                SendSlot(&RadioCodeSet::RxVFOBCode);
                SetVFOBFrequency(r.stored);
            } else {
                SendSlot(&RadioCodeSet::RxVFOACode);
                SetVFOAFrequency(r.stored);
            }
            Output(HexPairBlock(r.dial));
            GetInformation();
            break;
        case 210:
        case 230:
        case 235:
            if (second) {
                SendSlot(&RadioCodeSet::RxVFOBCode);
                Output(BCDTextBlock(r.dial));
                SetVFOBFrequency(r.stored);
                m_isVFOA = false;
                if (!r.leaveSplit) SendSlot(&RadioCodeSet::SplitOffCode);
                // Setting VFO B meant receiving on it. If another radio is active and this request
                // does not take over, reception goes back to VFO A and the flag with it.
                if (otherActive && !r.makeActive) {
                    SendSlot(&RadioCodeSet::RxVFOACode);
                    m_isVFOA = true;
                }
            } else {
                SendSlot(&RadioCodeSet::RxVFOACode);
                Output(BCDTextBlock(r.dial));
                SetVFOAFrequency(r.stored);
                m_isVFOA = true;
                if (!r.leaveSplit) SendSlot(&RadioCodeSet::SplitOffCode);
                // Under gSO2R there is no return to VFO B, since the other radio does not depend
                // on this one's VFO.
                if (otherActive && !gSO2R && !r.makeActive) {
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                    m_isVFOA = false;
                }
            }
            break;
        case 220:
        case 225:
        case 233:
            // Only type 233 acts on switchVFO. The VFO change has to precede the frequency below,
            // whose block does not say which VFO it is for.
            if (type == 233 && r.switchVFO) {
                if (second && m_isVFOA) {
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                    // The swap hands the keyboard to the entry window of the radio now active.
                    if (gStation) gStation->SwapRadiosWithoutSettingFrequency();
                }
                if (m_interfaceType == 2 && !m_isVFOA) SendSlot(&RadioCodeSet::RxVFOACode);
            }
            // Sends the frequency and records it with the offsets added back, so this case has no
            // recording step of its own. Dial values under 0.1 kHz are ignored there.
            SendFT817Frequency(r.dial);
            break;
        case 240:
            if (second) {
                // The instruction byte addresses the VFO, so the frequency can go first; the
                // receive selection changes only when transmit follows.
                Output(BCDByteBlock(r.dial, 0x8A));
                SetVFOBFrequency(r.stored);
                if (follows) {
                    m_isVFOA = false;
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                }
            } else {
                Output(BCDByteBlock(r.dial, 0x0A));
                SetVFOAFrequency(r.stored);
                if (follows) {
                    m_isVFOA = true;
                    SendSlot(&RadioCodeSet::RxVFOACode);
                }
            }
            break;
        case 245:
        case 281:
        case 283:
        case 285:
        case 290: {
            // Type 245 is excluded and selects the receive VFO even when dual receive is set to be
            // always on.
            const bool dualRx = type != 245 && gIsDualRxAlwaysOn;
            if (IsVFOBPath()) {
                Output(VfoText("FB", r.dial));
                SetVFOBFrequency(r.stored);
                if (follows) {
                    setVFOA(false, m_interfaceType != 1);
                    // With dual receive always on, its command takes the place of the receive
                    // selection, so both receivers stay in use. The transmit VFO is selected
                    // separately after it.
                    SendSlot(dualRx ? &RadioCodeSet::DualRxOnCode : &RadioCodeSet::RxVFOBCode);
                    SendSlot(&RadioCodeSet::TxVFOBCode);
                }
            } else {
                Output(VfoText("FA", r.dial));
                SetVFOAFrequency(r.stored);
                if (follows) {
                    setVFOA(true, m_interfaceType != 1);
                    SendSlot(dualRx ? &RadioCodeSet::DualRxOnCode : &RadioCodeSet::RxVFOACode);
                    SendSlot(&RadioCodeSet::TxVFOACode);
                }
            }
            break;
        }
        case 250:
            if (second) {
                if (follows) {
                    m_isVFOA = false;
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                }
                // The text block goes to whichever VFO is selected. An inactive radio is therefore
                // switched to VFO B for the write and back to A straight afterwards.
                if (IsActive()) {
                    Output(BCDTextBlock(r.dial));
                } else {
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                    Output(BCDTextBlock(r.dial));
                    SendSlot(&RadioCodeSet::RxVFOACode);
                }
                SetVFOBFrequency(r.stored);
                if (otherActive && !r.makeActive) SendSlot(&RadioCodeSet::RxVFOACode);
            } else {
                if (follows) {
                    m_isVFOA = true;
                    SendSlot(&RadioCodeSet::RxVFOACode);
                }
                // Under gSO2R the block is written directly even when the radio is inactive, with
                // no detour through a VFO selection.
                if (IsActive() || gSO2R) {
                    Output(BCDTextBlock(r.dial));
                } else {
                    SendSlot(&RadioCodeSet::RxVFOACode);
                    Output(BCDTextBlock(r.dial));
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                }
                SetVFOAFrequency(r.stored);
                if (otherActive && !gSO2R && !r.makeActive) SendSlot(&RadioCodeSet::RxVFOBCode);
            }
            GetInformation();
            break;
        case 260:
        case 270:
        case 271:
            if (second) {
                Output(BCDByteBlock(r.dial, 0x8A));
                SetVFOBFrequency(r.stored);
                if (IsSO2V() && follows) {
                    // Here the split switch is what moves transmit to the sub VFO. The operator is
                    // not working split, so m_isSplit is cleared although the command says on.
                    SendSlot(&RadioCodeSet::SplitOnCode);
                    m_isSplit = false;
                    SendSlot(&RadioCodeSet::DualRxOnCode);
                    m_isDualReceive = true;
                    m_isVFOA = false;
                }
                if (r.makeActive) {
                    // The step above may have switched dual receive on already; the flag keeps the
                    // command from going out twice.
                    if (!m_isDualReceive) {
                        SendSlot(&RadioCodeSet::DualRxOnCode);
                        m_isDualReceive = true;
                    }
                    m_isVFOA = false;
                }
            } else {
                Output(BCDByteBlock(r.dial, 0x0A));
                SetVFOAFrequency(r.stored);
                if (follows) {
                    SendSlot(&RadioCodeSet::SplitOffCode);
                    m_isSplit = false;
                    m_isVFOA = true;
                    // This needs gIsDualRxAlwaysOn false and the step below needs it true, so dual
                    // receive is never switched off and on in one retune.
                    if (!gIsDualRxAlwaysOn && IsSO2V()) {
                        SendSlot(&RadioCodeSet::DualRxOffCode);
                        m_isDualReceive = false;
                    }
                }
                if (gIsDualRxAlwaysOn && (gSO2R || r.makeActive)) {
                    SendSlot(&RadioCodeSet::DualRxOnCode);
                    m_isDualReceive = true;
                }
            }
            ApplySwapRule(r.makeActive);
            break;
        case 280:
            // SendFT817Frequency names no VFO, so when transmit follows, the selection is sent
            // before it. Otherwise the frequency goes to the VFO in use.
            if (second) {
                if (follows) {
                    m_isVFOA = false;
                    SendSlot(&RadioCodeSet::RxVFOBCode);
                }
            } else if (follows) {
                m_isVFOA = true;
                SendSlot(&RadioCodeSet::RxVFOACode);
            }
            SendFT817Frequency(r.dial);
            GetInformation();
            break;
        default:
            break;
    }
}

void RadioInterface::SetSplitFrequencyYaesu(const FrequencyRequest& r) {
    const int type = RadioType();
    const bool second = m_interfaceType == 3;
    const auto other = OtherRadio();
    // The test for this same object matters: a radio without a separate partner must not be sent
    // its own mode again.
    const bool modesDiffer = other && other.get() != this && other->Mode() != Mode();
    const auto copyModeWithForce = [&] {
        if (modesDiffer) other->SetMode(Mode(), true, true);
    };
    const auto sendModeCommand = [&] {
        // "CW-R" is sent as plain CW. A mode outside this list, such as "PSK31", sends nothing and
        // leaves the VFO's mode alone.
        const QString mode = Mode();
        if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R"))
            SendSlot(&RadioCodeSet::CWModeCode);
        else if (mode == QLatin1String("USB"))
            SendSlot(&RadioCodeSet::USBModeCode);
        else if (mode == QLatin1String("LSB"))
            SendSlot(&RadioCodeSet::LSBModeCode);
        else if (mode == QLatin1String("RTTY"))
            SendSlot(&RadioCodeSet::RTTYModeCode);
        else if (mode == QLatin1String("AM"))
            SendSlot(&RadioCodeSet::AMModeCode);
        else if (mode == QLatin1String("FM"))
            SendSlot(&RadioCodeSet::FMModeCode);
    };
    // The transmit frequency goes to VFO A for the second VFO and to VFO B otherwise.
    const auto first = second ? &RadioCodeSet::RxVFOACode : &RadioCodeSet::RxVFOBCode;
    // The selection that restores the receive VFO. Cases that send first have to send back as
    // well, or the radio is left listening on the transmit frequency.
    const auto back = second ? &RadioCodeSet::RxVFOBCode : &RadioCodeSet::RxVFOACode;

    switch (type) {
        case 200:
        case 204:
        case 205:
            // Mode and frequency both go to the selected VFO, so they have to stand between the
            // two selections. Split is switched on last, when the transmit VFO is ready.
            SendSlot(first);
            sendModeCommand();
            Output(HexPairBlock(r.dial));
            SendSlot(back);
            SendSlot(&RadioCodeSet::SplitOnCode);
            break;
        case 202:
            SendSlot(first);
            Output(CatCode::FromText(BandSelectCommand(r.dial)));
            Output(VfoText(second ? "FA" : "FB", r.dial));
            SendSlot(back);
            if (second || m_interfaceType == 2) copyModeWithForce();
            // No split command is used for this type: transmitting on one VFO while receiving on
            // the other is the split.
            SendSlot(second ? &RadioCodeSet::TxVFOACode : &RadioCodeSet::TxVFOBCode);
            break;
        case 210:
        case 230:
        case 235:
            SendSlot(first);
            SetMode(Mode(), false, true);
            // With the trailer 0x0A these are the same five bytes as BCDTextBlock gives, and they
            // apply to the VFO selected above.
            Output(BCDByteBlock(r.dial, 0x0A));
            SendSlot(back);
            SendSlot(&RadioCodeSet::SplitOnCode);
            break;
        case 225:
        case 233:
            SendSlot(&RadioCodeSet::RxVFOBCode);
            sendModeCommand();
            // Passes the logged frequency, because SetFrequency takes the offsets off itself. With
            // offsets of 116000, 144200 gives the dial 28200; passing r.dial would take them off
            // twice and be refused as below 1800.
            SetFrequency(r.requested, true, false, false, true);
            // The nested call records the frequency under VFO A, so VFO B is set here, and for
            // interface types 2 and 3 in the other object too.
            SetVFOBFrequency(r.stored);
            if ((m_interfaceType == 2 || m_interfaceType == 3) && other && other.get() != this)
                other->SetVFOBFrequency(r.stored);
            SendSlot(&RadioCodeSet::RxVFOACode);
            SendSlot(&RadioCodeSet::SplitOnCode);
            break;
        case 240:
            // The instruction byte addresses the transmit VFO directly, main for the second object
            // and sub otherwise, so reception is not disturbed and no selection is needed.
            Output(BCDByteBlock(r.dial, second ? 0x0A : 0x8A));
            SendSlot(&RadioCodeSet::SplitOnCode);
            break;
        case 245:
        case 281:
        case 283:
        case 285:
        case 290:
            Output(VfoText(second ? "FA" : "FB", r.dial));
            if (second || m_interfaceType == 2) copyModeWithForce();
            SendSlot(second ? &RadioCodeSet::TxVFOACode : &RadioCodeSet::TxVFOBCode);
            break;
        case 250: {
            SendSlot(first);
            // The frequency and the split switch in one write.
            QByteArray both = BCDTextBlock(r.dial).Data();
            // The split command follows the five frequency bytes, so the radio has the frequency
            // before it goes into split.
            both += CodeSet().SplitOnCode.Data();
            Output(CatCode::FromText(QString::fromLatin1(both)));
            SendSlot(back);
            break;
        }
        case 260:
        case 270:
        case 271:
            Output(BCDByteBlock(r.dial, second ? 0x0A : 0x8A));
            if (second || m_interfaceType == 2) copyModeWithForce();
            // For the second object transmit belongs on the main VFO, which is the split-off
            // position of the switch; for the others it belongs on the sub VFO, the split-on
            // position.
            SendSlot(second ? &RadioCodeSet::SplitOffCode : &RadioCodeSet::SplitOnCode);
            break;
        case 280:
            SendSlot(first);
            SendFT817Frequency(r.dial);
            SendSlot(back);
            SendSlot(&RadioCodeSet::SplitOnCode);
            break;
        default:  // the FT-847 takes no split frequency
            break;
    }
    // Types 240 and 250 copy the mode here, since their cases above do not. Interface type 1 is
    // left out.
    if ((type == 240 || type == 250) && m_interfaceType != 1 && gStation)
        if (const auto secondRadio = gStation->SecondRadio(); secondRadio && secondRadio.get() != this)
            secondRadio->SetMode(Mode(), false, true);
    // Both objects are marked as split, even after SplitOffCode was sent for the second one: the
    // flag records how the operator works, not the position of the radio's switch.
    if (type == 260 || type == 270 || type == 271) {
        m_isSplit = true;
        if (other && other.get() != this) other->SetIsSplit(true);
    }
}
