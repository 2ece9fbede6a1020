// What a radio's band drives outward: the antenna code for the band decoder (the SO2R
// controller and the data pins of the radio's parallel port), the parallel-port objects
// themselves, and the rotor bearing windows of the antenna in use.

#include <QStringList>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "platform/msg_box.h"
#include "platform/port_io.h"
#include "radio/cw/printer_port.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

namespace {

// The rotor names of an antenna's rotor-name text.
QStringList RotorNames(const QString& text) {
    // Blank parts are dropped and the rest trimmed, so "A, ,B " gives A and B, and empty text
    // gives an empty list.
    QStringList names;
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty()) names << name.trimmed();
    return names;
}

}  // namespace

// Picks the band's first antenna and passes its code outward, but only when the band has changed
// since the last call or the caller forces it.
void RadioInterface::setLPTPort(bool forced) {
    const double kHz = m_isSplit ? SplitFrequency() : Frequency();
    const float band = static_cast<float>(TovoLoggerCommon::BandFromFreq(kHz));
    if (band == m_lastOutputBand && !forced) return;
    // Remembered before the activity check below, so a radio that was inactive at a band change
    // needs a forced call to drive its outputs on that same band.
    m_lastOutputBand = band;
    if (!gSO2R && !IsActive()) return;

    // Asking with -1 starts at the head of the band's list, so a band change drops an antenna
    // chosen earlier with NextAntenna.
    m_antennaCode = gAntennaMap ? gAntennaMap->NextAntennaForBand(-1, kHz) : -1;
    TovoPortManager* ports = ThePortManager();
    // The port manager gets the code before the parallel-port checks, so it is told even when this
    // radio has no control port or its port serves as DVK.
    if (ports) ports->SetAntenna(m_radioNr, m_antennaCode);
    if (!m_controlPort) return;
    const TovoPort* lpt = ports ? ports->LPTPortFor(m_radioNr) : nullptr;
    if (lpt && lpt->IsDVK()) return;
    if (m_antennaPort) m_antennaPort->SetAntennaCode(m_antennaCode);
}

// Moves on from the current antenna within the band of Frequency() and returns the new one's name.
// While CW is being sent or the radio is not receiving, nothing is switched and the result is an
// empty string.
QString RadioInterface::NextAntenna() {
    if (CW::IsSending() || !m_isRx) return {};
    if (gAntennaMap) m_antennaCode = gAntennaMap->NextAntennaForBand(m_antennaCode, Frequency());
    m_currentRotorDesc = gAntennaMap ? gAntennaMap->PortFor(m_antennaCode) : QString();
    if (TovoPortManager* ports = ThePortManager()) ports->SetAntenna(m_radioNr, m_antennaCode);
    if (m_antennaPort) m_antennaPort->SetAntennaCode(m_antennaCode);
    // Sent whatever the broadcast setting: the operator chose this antenna by hand.
    BroadcastInfo(false);
    return gAntennaMap ? gAntennaMap->AntennaNameFor(m_antennaCode) : QStringLiteral("No Antenna Defined");
}

void RadioInterface::InitializeParallelPort() {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "InitializeParallelPort", [&] {
        TovoPortManager* ports = ThePortManager();
        TovoPort* lpt = ports ? ports->LPTPortFor(m_radioNr) : nullptr;
        if (!lpt) return;
        // An existing PrinterPort is kept on a repeated call; any other control port object is
        // replaced.
        if (!std::dynamic_pointer_cast<PrinterPort>(m_controlPort)) m_controlPort = std::make_shared<PrinterPort>();
        // Both radios on one port: one object keeps the port's registers for both.
        if (m_radioNr == 1) {
            // Sharing works only if radio 2 already holds a PrinterPort, so radio 2 has to be
            // initialized before radio 1; otherwise radio 1 keeps an object of its own.
            const TovoPort* lpt2 = ports->LPTPortFor(2);
            const auto other = OtherRadio();
            if (lpt2 && lpt2->PortNumber() == lpt->PortNumber() && other &&
                std::dynamic_pointer_cast<PrinterPort>(other->RadioControlPort()))
                m_controlPort = other->RadioControlPort();
        }
        // Holds the failure until the catch block is left. A port error skips the remaining steps
        // of the try block, so pins may be only partly set when the message appears.
        std::string openFailure;
        try {
            const int separate = ports->SeparateAntennaPort();
            // A separate antenna port applies to radio 2 alone; in the other cases antenna code
            // and control pins go through one object.
            if (separate > 0 && m_radioNr == 2) {
                auto antennaPort = std::make_shared<PrinterPort>();
                antennaPort->SetBasePort(separate);
                antennaPort->SetAll(false);
                m_antennaPort = antennaPort;
            } else {
                m_antennaPort = m_controlPort;
            }
            auto pins = std::static_pointer_cast<PrinterPort>(m_controlPort);
            pins->SetBasePort(LPTPortSelection());
            pins->SetAll(false);
            pins->PinSet(14, true);
            if (!ports->IsDVKFor(m_radioNr)) pins->PinSet(3, false);
        } catch (const Platform::PortIOError& e) {
            openFailure = e.what();
        }
        // The port's device cannot be opened: on this system that is a matter of the user's rights.
        if (!openFailure.empty()) {
            // Selections 9, 10 and 11 name parport0, parport1 and parport2; a lower number also
            // gives parport0.
            const QString device = QStringLiteral("/dev/parport%1").arg(qMax(0, LPTPortSelection() - 9));
            MsgBox(QStringLiteral("Tovo Logger cannot open ") + device + QStringLiteral(".\r\n") +
                       QStringLiteral("Add your user to the group lp (sudo adduser <user> lp) and log in again.\r\n") +
                       QStringLiteral("Then restart Tovo Logger."),
                   vbCritical, QStringLiteral("LPT Port Inoperative"));
        }
    });
}

// Replaces the rotor windows of the previous antenna by those of m_antennaCode. On a band change
// that code must already be the new band's, so setLPTPort has to run first.
void RadioInterface::setRotorForms() {
    const double kHz = m_isSplit ? SplitFrequency() : Frequency();
    bool forced = false;
    // A changed display setting forces a pass on an unchanged band, so that windows open or close
    // without waiting for a band change.
    if (gDisplayMyRotors != m_lastDisplayMyRotors) {
        m_lastDisplayMyRotors = gDisplayMyRotors;
        forced = true;
    }
    const float band = static_cast<float>(TovoLoggerCommon::BandFromFreq(kHz));
    if (band == m_lastRotorBand && !forced) return;
    m_lastRotorBand = band;

    if (!gDisplayAllRotors && gRotorFormManager) {
        // m_currentRotorDesc still names the old antenna's rotors here. It is overwritten further
        // down, so the windows must be removed first or the old names would be lost.
        for (const QString& name : RotorNames(m_currentRotorDesc)) {
            const int slot = gRotorFormManager->Remove(name);
            if (slot >= 0 && slot < kRotorFormCount && gRotorForms[slot]) gRotorForms[slot]->Unload();
        }
    }
    if (gDisplayMyRotors && !gDisplayAllRotors && gRotorFormManager) {
        m_currentRotorDesc = gAntennaMap ? gAntennaMap->PortFor(m_antennaCode) : QString();
        for (const QString& name : RotorNames(m_currentRotorDesc)) {
            // PortFor gives "-1" when no antenna is defined, which is not a rotor.
            if (name == QLatin1String("-1")) continue;
            const int slot = gRotorFormManager->Add(name);
            // A negative slot means the manager took no further rotor; the name is logged and
            // skipped, and the rest are still tried.
            if (slot < 0) {
                CommonWithVemb::WriteErrorLog(QStringLiteral("setLPTport: MAXROTORS exceeded"));
                continue;
            }
            if (slot < kRotorFormCount && gRotorForms[slot]) gRotorForms[slot]->Load(name);
        }
    }
    CommonWithVemb::RefocusEntryWindow();
}
