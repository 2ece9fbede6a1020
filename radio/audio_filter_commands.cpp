// A radio's receive audio, antenna connectors, filters, USB audio codec and microphone gain,
// switched by CAT. CI-V radios take these through their command queue.

#include <QStringList>
#include <algorithm>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using Slot = CatCode RadioCodeSet::*;

namespace {

bool IsAnyOf(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Pads but does not shorten: 7 gives "007", while 1000 would stay four digits, so AFGainToggle
// limits the gain to 999 first.
QString Three(int value) { return QString::number(value).rightJustified(3, QLatin1Char('0')); }

// The models whose codec switching is a CAT command; the others only keep the flag.
bool IsCodecCommandModel(int type) { return IsAnyOf(type, {325, 346, 393, 394}); }

// Kinds of antenna switching by model.
enum class AntennaKind { None, Plain, K3, Alternating, AlternatingQueued, PlainQueued };

// Decides by model and connector how a switch is sent, and whether that model has the connector at
// all: type 181 gives K3 for port 2 but None for port 3.
AntennaKind AntennaKindFor(int type, int port) {
    // This check also protects the slot tables and the alternation flags, which are indexed by
    // port number for the other kinds.
    if (port < 1 || port > 4) return AntennaKind::None;
    if (IsAnyOf(type, {100, 101, 180, 245})) return port <= 2 ? AntennaKind::Plain : AntennaKind::None;
    if (type == 181) return port <= 2 ? AntennaKind::K3 : AntennaKind::None;
    if (IsAnyOf(type, {120, 130, 145, 281, 285, 500})) return port <= 2 ? AntennaKind::Alternating : AntennaKind::None;
    if (type == 290) return AntennaKind::Alternating;
    if (type == 610 || type == 611) return port <= 3 ? AntennaKind::Alternating : AntennaKind::None;
    if (IsAnyOf(type, {344, 345, 390})) return port <= 2 ? AntennaKind::PlainQueued : AntennaKind::None;
    if (IsAnyOf(type, {360, 370, 373, 374, 394})) return port <= 2 ? AntennaKind::AlternatingQueued : AntennaKind::None;
    if (type == 381 || type == 397) return AntennaKind::AlternatingQueued;
    return AntennaKind::None;
}

// Place 0 is a null member pointer so that ports 1-4 index directly; it must not be applied to a
// code set.
const Slot kAntSlots[5] = {nullptr, &RadioCodeSet::Ant1Code, &RadioCodeSet::Ant2Code, &RadioCodeSet::Ant3Code,
                           &RadioCodeSet::Ant4Code};
const Slot kAntRxSlots[5] = {nullptr, &RadioCodeSet::Ant1RxAntCode, &RadioCodeSet::Ant2RxAntCode,
                             &RadioCodeSet::Ant3RxAntCode, &RadioCodeSet::Ant4RxAntCode};

}  // namespace

// ================================================================ audio

void RadioInterface::AFGainToggle(int setAudio) {
    // Does nothing while the radio transmits or keys CW, or when no radio is set.
    if (!m_isRx || IsKeyingCW() || IsNoRadio()) return;
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "AFGainToggle", [&] {
        // The flag is set to the opposite of the state wanted, because the rest toggles it: 1
        // pretends the radio is muted and so brings the gain back, 2 ends muted, and other values
        // simply toggle.
        if (setAudio == 1) m_mute = true;
        if (setAudio == 2) m_mute = false;
        const int type = RadioType();
        // Muted now: the command brings the gain back; otherwise it sets the gain to 0.
        const bool restore = m_mute;
        // Keeps the number at three digits, which the text commands and the digit packing below
        // rely on.
        const int gain = std::clamp(m_afGain, 0, 999);
        if (type >= 610 && type <= 625) {
            Output(CatCode::FromText(QStringLiteral("ZZAG") + (restore ? Three(gain) : QStringLiteral("000")) + ';'));
        } else if (IsAnyOf(type, {118, 120, 130, 145, 202, 245, 281, 283, 285, 290})) {
            // A gain of 45 goes out as "AG0045;", the muted state as "AG0000;".
            Output(CatCode::FromText(QStringLiteral("AG0") + (restore ? Three(gain) : QStringLiteral("000")) + ';'));
        } else if (type == 181 || type == 182) {
            Output(CatCode::FromText(QStringLiteral("AG") + (restore ? Three(gain) : QStringLiteral("000")) + ';'));
        } else if (type == 500) {
            Output(CatCode::FromText(QStringLiteral("*UM") + QString::number(restore ? gain : 0) + '\r'));
        } else if (type == 525) {
            QByteArray bytes("*U");
            // This model takes the gain as one raw byte instead of digits, so only the low eight
            // bits are sent.
            bytes += static_cast<char>(restore ? gain & 0xFF : 0);
            bytes += '\r';
            Output(CatCode::FromList(bytes));
        } else if (type >= 300 && type <= 399) {
            // A CI-V frame: two FE bytes, the radio's address, the sender E0, the command with its
            // data, and FD as the end mark.
            QByteArray frame("\xFE\xFE", 2);
            frame += static_cast<char>(RadioCodes::IcomAddress[m_radioNr == 2 ? 2 : 1] & 0xFF);
            frame += QByteArray("\xE0\x14\x01", 3);
            if (restore) {
                // The level travels as packed decimal, two digits to a byte: 128 becomes the bytes
                // 01 and 28 hex, since 2 * 16 + 8 is 40.
                const QString digits = Three(gain);
                frame += static_cast<char>(digits.at(0).digitValue());
                frame += static_cast<char>(digits.at(1).digitValue() * 16 + digits.at(2).digitValue());
            } else {
                frame += '\x00';
            }
            frame += '\xFD';
            QueueIcomCommand(CatCode::FromBytes(frame), 9);
        } else {
            // A model without a gain command leaves here, before the flip of m_mute at the end.
            return;
        }
        // Reached only after a branch has handed over its command, so the flag follows what was
        // asked of the radio; no reply is awaited.
        m_mute = !m_mute;
    });
}

// ================================================================ antennas

void RadioInterface::RadioAntRxAnt(int antennaPort) {
    // Antennas are not switched while the radio transmits or keys CW.
    if (!m_isRx || IsKeyingCW() || IsNoRadio()) return;
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "RadioAntRxAnt", [&] {
        const AntennaKind kind = AntennaKindFor(RadioType(), antennaPort);
        const RadioCodeSet& c = CodeSet();
        const auto alternate = [&]() -> const CatCode& {
            // The port's flag tells which command is next: false the plain one, true the RxAnt
            // one. If port 1 starts at false and was also the last port used, it sends Ant1Code,
            // then Ant1RxAntCode. After a visit to port 2 the flag is turned back first, so port 1
            // sends Ant1RxAntCode once more.
            bool& flag = m_antennaAlternate[antennaPort];
            // Coming back from another port repeats the command that port sent last.
            if (antennaPort != m_lastAntennaPort) flag = !flag;
            const CatCode& command = flag ? c.*kAntRxSlots[antennaPort] : c.*kAntSlots[antennaPort];
            flag = !flag;
            return command;
        };
        switch (kind) {
            case AntennaKind::None:
                break;
            case AntennaKind::Plain:
                Output(c.*kAntSlots[antennaPort]);
                break;
            case AntennaKind::K3: {
                const CatCode& plain = c.*kAntSlots[antennaPort];
                const CatCode& rx = c.*kAntRxSlots[antennaPort];
                // Both commands go out as one text, the antenna selection ahead of the RxAnt part.
                Output(CatCode::FromText(plain.ToText() + rx.ToText()));
                break;
            }
            case AntennaKind::Alternating:
                Output(alternate());
                break;
            case AntennaKind::PlainQueued:
                QueueIcomCommand(c.*kAntSlots[antennaPort], 7);
                break;
            case AntennaKind::AlternatingQueued:
                QueueIcomCommand(alternate(), 7);
                break;
        }
        // Recorded even when the model has no such connector and nothing was sent, so such a
        // request also counts as another port for the alternation.
        m_lastAntennaPort = antennaPort;
    });
}

// ================================================================ filters

void RadioInterface::ToggleBandwidth() {
    const QString mode = gMode ? gMode->RadioMode(m_radioNr, -1) : Mode();
    const bool civ = RadioType() >= 300 && RadioType() <= 399;
    // In these modes a CI-V radio gets no filter command, yet the flag still flips and ModeChange
    // is still emitted. Other radios take the digital filter codes for them.
    static const QStringList soundCard = {"PSK", "PSK-R", "AFSK", "AFSK-R"};
    // Narrow now means the next step is wide; the value is taken before the flag changes, since
    // both the command and the new flag depend on it.
    const bool wide = m_isBandwidthNarrow;
    if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R")) {
        wide ? SetCWWide() : SetCWNarrow();
    } else if (mode == QLatin1String("LSB")) {
        wide ? SetLSBWide() : SetLSBNarrow();
    } else if (mode == QLatin1String("USB")) {
        wide ? SetUSBWide() : SetUSBNarrow();
    } else if (!(soundCard.contains(mode) && civ)) {
        wide ? SetDigitalWide() : SetDigitalNarrow();
    }
    m_isBandwidthNarrow = !wide;
    emit ModeChange();
}

// Takes two slots because the code sets differ: CI-V radios have separate codes for LSB, while the
// others use one SSB code for both sidebands.
void RadioInterface::SendOrQueueFilter(Slot civSlot, Slot otherSlot) {
    if (IsIcom())
        QueueSlot(civSlot, 6);
    else
        SendSlot(otherSlot);
}

void RadioInterface::SetCWNarrow() { SendOrQueueFilter(&RadioCodeSet::CWNarrowCode, &RadioCodeSet::CWNarrowCode); }
void RadioInterface::SetCWWide() { SendOrQueueFilter(&RadioCodeSet::CWWideCode, &RadioCodeSet::CWWideCode); }
// Only LSB names different slots for the two kinds of radio; putting the SSB slot in both places
// would send CI-V radios the code that SetUSBNarrow uses.
void RadioInterface::SetLSBNarrow() { SendOrQueueFilter(&RadioCodeSet::LSBNarrowCode, &RadioCodeSet::SSBNarrowCode); }
void RadioInterface::SetLSBWide() { SendOrQueueFilter(&RadioCodeSet::LSBWideCode, &RadioCodeSet::SSBWideCode); }
// For CI-V radios the SSB slot serves as the USB code, so there is no USB slot of its own.
void RadioInterface::SetUSBNarrow() { SendOrQueueFilter(&RadioCodeSet::SSBNarrowCode, &RadioCodeSet::SSBNarrowCode); }
void RadioInterface::SetUSBWide() { SendOrQueueFilter(&RadioCodeSet::SSBWideCode, &RadioCodeSet::SSBWideCode); }
void RadioInterface::SetDigitalNarrow() {
    SendOrQueueFilter(&RadioCodeSet::DigiNarrowCode, &RadioCodeSet::DigiNarrowCode);
}
void RadioInterface::SetDigitalWide() { SendOrQueueFilter(&RadioCodeSet::DigiWideCode, &RadioCodeSet::DigiWideCode); }

// ================================================================ codec

void RadioInterface::EnableVoiceCodec() {
    // Acts only if the radio's codec is in use and the port keys SSB through the radio. A codec
    // already on is left alone, so repeated calls queue one command.
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "EnableVoiceCodec", [&] {
        const TovoPort* port = CatPort();
        if (!m_isRadioCodec || IsNoRadio() || !port || !port->IsPTTviaRadioSsb() || m_isCodecOn) return;
        // Set for every model that passes the checks, including those without a codec command, for
        // which the flag is the whole effect.
        m_isCodecOn = true;
        if (IsCodecCommandModel(RadioType())) QueueSlot(&RadioCodeSet::VoiceCodecOnCode, 16);
    });
}

void RadioInterface::DisableVoiceCodec() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "DisableVoiceCodec", [&] {
        const TovoPort* port = CatPort();
        // Unlike enabling, this does not look at m_isCodecOn, so the off command is queued even if
        // the flag says the codec is already off.
        if (!m_isRadioCodec || IsNoRadio() || !port || !port->IsPTTviaRadioSsb()) return;
        m_isCodecOn = false;
        if (IsCodecCommandModel(RadioType())) QueueSlot(&RadioCodeSet::VoiceCodecOffCode, 16);
    });
}

void RadioInterface::EnableDataCodec() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "EnableDataCodec", [&] {
        const TovoPort* port = CatPort();
        // Voice and data share m_isCodecOn: with the voice codec on, this call does nothing until
        // one of the two disable methods has cleared the flag.
        if (!m_isRadioCodec || IsNoRadio() || !port || !port->IsPTTviaRadioDigital() || m_isCodecOn) return;
        m_isCodecOn = true;
        if (IsCodecCommandModel(RadioType())) QueueSlot(&RadioCodeSet::DataCodecOnCode, 16);
    });
}

void RadioInterface::DisableDataCodec() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "DisableDataCodec", [&] {
        const TovoPort* port = CatPort();
        // The condition is the port's digital PTT setting, where the voice pair tests the SSB one;
        // a port with just one of them set responds to one pair only.
        if (!m_isRadioCodec || IsNoRadio() || !port || !port->IsPTTviaRadioDigital()) return;
        m_isCodecOn = false;
        if (IsCodecCommandModel(RadioType())) QueueSlot(&RadioCodeSet::DataCodecOffCode, 16);
    });
}

// ================================================================ microphone

void RadioInterface::MuteMic() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "MuteMic", [&] {
        if (IsNoRadio() || !CommPort()) return;
        const int type = RadioType();
        // The gain asked for first comes back as a reply that sets MicLevel, to restore later.
        if (type == 181 || type == 182) {
            // The query must precede the zero command. In the other order the reply would report
            // 0, and ResetMic would find no level to restore.
            Output(CatCode::FromText(QStringLiteral("MG;")));
            Output(CatCode::FromText(QStringLiteral("MG000;")));
        } else if (type == 500) {
            // The same order within one text: first the query, then the zero level.
            Output(CatCode::FromText(QStringLiteral("?TM\r*TM0\r")));
        } else if (type == 610 || type == 611) {
            Output(CatCode::FromText(QStringLiteral("ZZMG;")));
            Output(CatCode::FromText(QStringLiteral("ZZMG000;")));
        }
    });
}

void RadioInterface::ResetMic() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "ResetMic", [&] {
        // A level of 0 or below counts as nothing to restore, so no command is sent, for instance
        // when no gain has been reported yet.
        if (IsNoRadio() || !CommPort() || m_micLevel <= 0) return;
        const int type = RadioType();
        // Pads to three digits by taking the right end: 5 gives "005", 45 gives "0045" and then
        // "045", and 100 stays "100".
        const QString level = (QStringLiteral("00") + QString::number(m_micLevel)).right(3);
        if (type == 181 || type == 182) {
            Output(CatCode::FromText(QStringLiteral("MG") + level + ';'));
        } else if (type == 500) {
            // This command carries the level without padding, so 45 is sent as 45 and not 045.
            const CatCode command = CatCode::FromText(QStringLiteral("*TM") + QString::number(m_micLevel) + '\r');
            Output(command);
            Output(command);
        } else if (type == 610 || type == 611) {
            Output(CatCode::FromText(QStringLiteral("ZZMG") + level + ';'));
        }
    });
}
