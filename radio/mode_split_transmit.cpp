// Mode, split and transmit of a radio: the mode command of each make (with the CI-V narrow
// filters and the queue), split by command or by moving the transmit VFO, PTT by CAT command
// or by the station's hardware lines, and the mode and default frequency of a radio worked
// by hand.

#include "contest/contest.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "radio/cw/cw_timing.h"
#include "radio/frequency_manager.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using Slot = CatCode RadioCodeSet::*;

namespace {

QString ModeSplitTransmitTrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool IsCIV(int type) { return type >= 300 && type <= 399; }

// The mode command of a mode text (any letter case); nullptr for a text without one. The
// narrow and wide sideband and CW slots are the CI-V radios' own; the IC-735 and the Omni VI
// take the plain ones.
Slot ModeSlot(const QString& mode, int type, bool narrow) {
    const QString m = mode.toUpper();
    const bool civ = type >= 300 && type <= 398 && type != 320;
    if (m == QLatin1String("CW") || m == QLatin1String("CW-R"))
        return civ && narrow ? &RadioCodeSet::CWNarrowCode : &RadioCodeSet::CWModeCode;
    if (m == QLatin1String("USB"))
        return civ ? (narrow ? &RadioCodeSet::SSBNarrowCode : &RadioCodeSet::SSBWideCode) : &RadioCodeSet::USBModeCode;
    if (m == QLatin1String("LSB"))
        return civ ? (narrow ? &RadioCodeSet::LSBNarrowCode : &RadioCodeSet::LSBWideCode) : &RadioCodeSet::LSBModeCode;
    if (m == QLatin1String("AM")) return &RadioCodeSet::AMModeCode;
    if (m == QLatin1String("FM")) return &RadioCodeSet::FMModeCode;
    return RadioCodes::DigitalModeSlot(m);
}

}  // namespace

// ================================================================ mode

QString RadioInterface::SetMode(const QString& mode, bool force, bool queue) {
    QString result = mode;
    if (mode.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0)
        result = Frequency() < 8000 ? QStringLiteral("LSB") : QStringLiteral("USB");
    CommonWithVemb::Guard("EntryWindow", QStringLiteral("RadioInterface.SetMode for radio ") + QString::number(m_radioNr),
                          [&] {
                              TraceRadioLog(QStringLiteral("SetMode() Enter, Mode = ") + mode);
                              SetModeBody(result, force, queue);
                          });
    return result;
}

void RadioInterface::SetModeBody(QString text, bool force, bool queue) {
    if (m_interfaceType == 0) {
        m_mode = text.toUpper();
        if (m_freqMgr) m_freqMgr->AddReplace(m_mode, m_vfoA, QString());
        InitiateInterrupt();
        emit ModeChange();
        return;
    }
    if (text == QLatin1String("CW") && gIsReverseCW[m_radioNr == 2 ? 2 : 1]) text = QStringLiteral("CW-R");
    if (text == m_mode && !force) return;

    const int type = RadioType();
    CatCode command;
    if (const Slot slot = ModeSlot(text, type, m_isBandwidthNarrow))
        command = CodeSet().*slot;
    else
        TraceRadioLog(QStringLiteral("SetMode() Radio mode not found"));
    // The Orion's second VFO is its sub receiver.
    if (type == 500 && m_interfaceType == 3 && command.IsText())
        command = CatCode::FromText(command.ToText().replace(QLatin1String("MM"), QLatin1String("SM")));

    if (IsCIV(type)) {
        // A queued mode and the reads still waiting must not overtake the new mode.
        if (m_cmdManager) {
            m_cmdManager->RemoveAll(6);
            m_cmdManager->RemoveAll(4);
            m_cmdManager->RemoveAll(3);
        }
        if (queue && m_cmdManager) {
            if (IsRadioCode(command)) m_cmdManager->Add(6, command.Data(), QString(), true);
        } else {
            Output(command);
        }
    } else if (type >= 200 && type <= 299 && m_interfaceType == 3 && command.IsList() && command.Data().size() >= 4) {
        QByteArray bytes = command.Data();
        bytes[3] = static_cast<char>(bytes[3] | 0x80);
        Output(CatCode::FromList(bytes));
    } else {
        Output(command);
    }
    m_mode = text.toUpper();
    emit ModeChange();
    TraceRadioLog(QStringLiteral("SetMode() Exit"));
}

// ================================================================ split

void RadioInterface::SetSplit(bool on) {
    TraceRadioLog(QStringLiteral("SetSplit() Enter set Split = ") + ModeSplitTransmitTrueFalse(on) + QStringLiteral(" and IsVfoA = ") +
                  ModeSplitTransmitTrueFalse(m_isVFOA));
    if (m_interfaceType == 0) {
        m_isSplit = on;
        InitiateInterrupt();
        return;
    }
    const RadioCodeSet& codes = CodeSet();
    const int type = RadioType();
    if (IsRadioCode(codes.SplitOnCode)) {
        bool exchanged = false;
        if (m_interfaceType == 3) {
            // On these rigs the second VFO's split is the main VFO's split undone.
            exchanged = IsCIV(type) ? IsRadioCode(codes.DualRxOnCode) : (type == 260 || type == 270 || type == 271);
        }
        const Slot slot = (on != exchanged) ? &RadioCodeSet::SplitOnCode : &RadioCodeSet::SplitOffCode;
        if (IsCIV(type))
            QueueSlot(slot, 15);
        else
            SendSlot(slot);
    } else if (m_isVFOA) {
        SendSlot(on ? &RadioCodeSet::TxVFOBCode : &RadioCodeSet::TxVFOACode);
    } else {
        SendSlot(on ? &RadioCodeSet::TxVFOACode : &RadioCodeSet::TxVFOBCode);
    }
    m_isSplit = on;
    const bool so2v = m_interfaceType == 2 || m_interfaceType == 3;
    const auto other = so2v ? OtherRadio() : nullptr;
    if (other && other.get() != this) other->SetIsSplit(on);
    InitiateInterrupt();
    if (other && other.get() != this) other->InitiateInterrupt();
    TraceRadioLog(QStringLiteral("SetSplit() Exit"));
}

// ================================================================ transmit

void RadioInterface::SetXmit(bool transmit) {
    TovoPortManager* ports = ThePortManager();
    if (m_interfaceType == 0) {
        if (ports) ports->SetXmit(transmit, m_radioNr, m_controlPort.get());
        m_isRx = !transmit;
        return;
    }
    const TovoPort* port = CatPort();
    const int type = RadioType();
    if (m_isRx == transmit && port) {
        const auto catPtt = [&] {
            if (transmit) {
                SendSlot(&RadioCodeSet::TXCode);
                if (IsCIV(type)) CW::Wait(50);
            } else {
                SendSlot(&RadioCodeSet::RXCode);
            }
            m_isRx = !transmit;
        };
        const bool kenwoodCodec = type == 120 || type == 145;
        const QString mode = gMode ? gMode->ContactMode(m_radioNr, -1) : Mode();
        if (mode == QLatin1String("CW") || mode == QLatin1String("CW-R")) {
            // The Orion keys its own transmitter for CW.
            if (port->IsPTTviaRadioCw() && type != 500) catPtt();
        } else if (mode == QLatin1String("USB") || mode == QLatin1String("LSB") || mode == QLatin1String("AM") ||
                   mode == QLatin1String("FM")) {
            if (port->IsPTTviaRadioSsb()) {
                if (kenwoodCodec) {
                    SendSlot(transmit ? (m_isRadioCodec ? &RadioCodeSet::VoiceCodecOnCode : &RadioCodeSet::TXCode)
                                      : &RadioCodeSet::RXCode);
                    m_isRx = !transmit;
                } else {
                    catPtt();
                }
            }
        } else {
            if (port->IsDigitalAccPtt()) {
                SendSlot(transmit ? &RadioCodeSet::DataTXCode : &RadioCodeSet::RXCode);
                m_isRx = !transmit;
            } else if (port->IsPTTviaRadioDigital() && kenwoodCodec && m_isRadioCodec) {
                SendSlot(transmit ? &RadioCodeSet::VoiceCodecOnCode : &RadioCodeSet::RXCode);
                m_isRx = !transmit;
            }
            if (m_isRx == transmit && port->IsPTTviaRadioDigital() && type != 500) catPtt();
        }
    }
    // The hardware lines follow unless a command switched the radio (or nothing changed), and
    // always when the port asks for both.
    const bool both = port && port->IsHdwAndSoftPtt();
    if (!both && m_isRx == !transmit) return;
    if (ports) ports->SetXmit(transmit, m_radioNr, m_controlPort.get());
    m_isRx = !transmit;
}

// ================================================================ manual radio

void RadioInterface::SetManualRadioMode(bool forceFrequency) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    QString mode = contest ? contest->Mode() : QString();
    if (mode.isEmpty() || mode.compare(QLatin1String("BOTH"), Qt::CaseInsensitive) == 0) mode = QStringLiteral("USB");
    m_mode = mode;
    if (gMode) m_mode = gMode->RadioMode(m_radioNr, -1);
    if (m_mode == QLatin1String("BOTH")) m_mode = QStringLiteral("USB");
    if (!forceFrequency && m_vfoA != 0) return;

    // The default of each mode for radio 1, radio 2 on the same rig and radio 2 as a rig of its own.
    struct Defaults {
        double radio1, radio2, radio2SO2R;
    };
    static const QStringList digital = {"RTTY", "RTTY-R", "PSK", "PSK-R", "AFSK", "AFSK-R"};
    Defaults d{14200, 14230, 21300};
    if (m_mode == QLatin1String("CW"))
        d = {14025, 14035, 21025};
    else if (digital.contains(m_mode))
        d = {14070, 14080, 21070};
    double kHz;
    if (m_radioNr == 1)
        kHz = d.radio1;
    else if (m_radioNr == 2)
        kHz = gSO2R ? d.radio2SO2R : d.radio2;
    else
        return;
    SetFrequency(kHz, true, false, false, true);
    if (m_radioNr == 2 && !gSO2R)
        SetVFOBFrequency(kHz);
    else
        SetVFOAFrequency(kHz);
}
