// The first entry window's station ports and keying object: the serial controls of COM1-COM8,
// the keying program started at load and set up with the ports, the SO2R controller at start,
// and the end of keying at unload.

#include <QCoreApplication>
#include <QLineEdit>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "digital/window/digital_window.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "network/serial_numbers_table.h"
#include "network/globals.h"
#include "platform/comm_port.h"
#include "platform/comm_port_array.h"
#include "platform/data_folder.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"

namespace {

const QString kName = QStringLiteral("EntryWindow");

// The keying object lives from window 1's load to its unload.
std::unique_ptr<CWInt>& KeyingObjectOwner() {
    static std::unique_ptr<CWInt> owner;
    return owner;
}

void WriteStartRecord(int radioNr) {
    CW::SetCWControlString(QStringLiteral("Tovo"), QString(), 30, gReservedQSONr[radioNr == 2 ? 2 : 1], true);
}

}  // namespace

void EntryWindow::CommPortDev_OnComm(int index) {
    CommonWithVemb::Guard(kName, QStringLiteral("CommPortDev_OnComm - %1").arg(index), [&] {
        if (index < 0 || index > 7) return;
        TovoPortManager* manager = ThePortManager();
        TovoPort* port = manager ? manager->item(index + 1) : nullptr;
        if (!port) return;
        // The first role of the port that fits takes the event.
        if (port->IsPacketPort()) {
            if (gPacketInterface)
                CommonWithVemb::Guard(kName, "MSComm2_OnComm", [&] { gPacketInterface->OnComm(false); });
            return;
        }
        // A digital port belongs to the digital window it is associated with; while that
        // window is not loaded its events are dropped.
        if (port->IsDigitalPort()) {
            if (DigitalWindow* window = DigitalWindows::Loaded(port->AssociatedDigWndNr())) window->OnComm();
            return;
        }
        if (port->IsMK2RPort() && port->IsOtherPort()) {
            port->MK2ROnComm();
            return;
        }
        Platform::CommPort* line = port->CommPort();
        const int event = line ? line->CommEvent() : 0;
        if (port->IsRadioPort()) {
            // What arrived, or the driver's read error, goes to the radio the port serves
            // (radio 1 for a shared port, which hands its replies on to the second VFO).
            const auto radio = stn ? stn->RadioFor(port->AssociatedRadioNr() == 2 ? 2 : 1) : nullptr;
            if ((event == Platform::comEvReceive || event == Platform::comReadError) && radio) radio->OnComm();
            return;
        }
        // A DSR, CD or ring line change on a port open to outside interrupts: the foot switch.
        if (port->IsAllowExtInterrupts() &&
            (event == Platform::comEvDSR || event == Platform::comEvCD || event == Platform::comEvRing))
            stn_PTTEvent();
    });
}

bool EntryWindow::SetUpKeying() {
    CW::SetSharedMemoryName(CW::StationBlockName(Platform::DataFolder()));
    CW::RemoveStaleSharedMemory();
    CW::OpenSharedMemory();
    Marker(QStringLiteral("Setting up Keylink"));
    WriteStartRecord(m_radioNr);
    auto& owner = KeyingObjectOwner();
    for (int attempt = 0; attempt < 2 && !owner; ++attempt) {
        auto keying = std::make_unique<CWInt>();
        try {
            keying->Start();
            owner = std::move(keying);
        } catch (const KeyingLinkError& e) {
            CommonWithVemb::WriteErrorLog(QStringLiteral("Keylink start: ") + QString::fromLocal8Bit(e.what()));
        }
    }
    gCWInt = owner.get();
    return owner != nullptr;
}

void EntryWindow::InitializeKeying() {
    CWInt* cw = KeyingObject();
    TovoPortManager* ports = ThePortManager();
    if (!cw) return;
    cw->SetMainProgramProcess(static_cast<int>(QCoreApplication::applicationPid()));
    cw->SetMainProgramThread(static_cast<int>(CallSign->effectiveWinId()));
    cw->SetAppPath(Platform::DataFolder());
    cw->SetContestWordSpacing(gContestWordSpacing ? 6 : 7);
    cw->CWWindowOpen(false);
    const auto left = stn ? stn->leftradio() : nullptr;
    cw->SetCWPort(left ? left->CWPortSelection() : 0);
    cw->SetCWPortAddress(ports ? ports->CWAdjPortAddress(left ? left->RadioNr() : 1) : 0);
    if (TovoPort* cwPort = ports ? ports->CWPortFor(m_radioNr) : nullptr) cw->SetPTTDelay(cwPort->PTTDelay());
    Marker(QStringLiteral("Before CWPORT.Initialize"));
    cw->Initialize(0);
    Marker(QStringLiteral("After CWPORT.Initialize"));
    if (ports) ports->SetRTSDTR();
    Marker(QStringLiteral("After SetRTSDTR"));
    WriteStartRecord(m_radioNr);
    cw->Setweight(gCWWeight / 100.0);
    cw->SetIsLeadingZeroFilled(gLeadingZeroFilled);
    const int speed = CommonWithVemb::GetSetting(QStringLiteral("CW Speed 1"), 30).toInt();
    cw->Setwpm(speed);
    cw->WinKeyObj()->SetManualSpeed(speed);
}

void EntryWindow::ExitKeying() {
    CWInt* cw = KeyingObject();
    if (!cw) return;
    CommonWithVemb::Guard(kName, "ExitKeying", [&] {
        if (cw->IsRunning() && cw->IsWinkey()) {
            if (cw->WinKeyObj()->IsCommPortOpen()) {
                cw->WinKeyObj()->HostClose();
                // Answered only once the close has gone out to the keyer.
                cw->Version();
            }
            if (TovoPortManager* ports = ThePortManager()) {
                for (int radio : {1, 2})
                    if (TovoPort* port = ports->CWPortFor(radio)) port->ClosePort();
            }
        }
        if (cw->IsRunning()) cw->ExitProgram();
    });
    // The keying program's controls go with the keying object.
    if (TovoPortManager* ports = ThePortManager()) {
        for (const auto& port : *ports) {
            if (!port->CommPort() || !cw->IsLentPort(port->CommPort())) continue;
            port->ClosePort();
            port->SetCommPort(nullptr);
        }
    }
    if (gCWInt == KeyingObjectOwner().get()) gCWInt = nullptr;
    KeyingObjectOwner().reset();
    // A keying program that had to be killed could not give the block back; the logger let go
    // of it before, so nobody else would.
    CW::RemoveAbandonedBlock(CW::SharedMemoryName());
}

void EntryWindow::ClosePorts() {
    if (TovoPortManager* ports = ThePortManager())
        for (const auto& port : *ports) port->ClosePort();
}

bool EntryWindow::HasKeyingParallelPort() const {
    TovoPortManager* ports = ThePortManager();
    if (!ports || !ActiveRadio) return false;
    TovoPort* lpt = ports->LPTPortFor(ActiveRadio->RadioNr());
    return lpt && !lpt->IsDVK();
}
