/*
 * Moves text between the packet port and the cluster window. Initialize reopens the port with its
 * settings; OnComm then gathers received text in commstring and cuts lines from it. Port events
 * bring in characters, while a timer call only releases a waiting line. A finished line goes
 * through RaisePacketArrived, which sends it to the networked computers if this one is the master
 * and then emits it here. Output goes the other way and opens the port if it is closed.
 */
#include "network/packet_interface.h"

#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "network/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/tovo_port_manager.h"

namespace TovoLoggerCommon {

bool IsNetworkedMaster() { return !gIsShuttingDown && gMultiOpMode && gMultiOpManager && gMultiOpManager->IsMaster(); }

}  // namespace TovoLoggerCommon

PacketInterface::PacketInterface(QObject* parent) : QObject(parent) {}

PacketInterface* PacketInterface::Current() { return dynamic_cast<PacketInterface*>(gPacketInterface); }

TovoPort* PacketInterface::Port() {
    TovoPortManager* ports = ThePortManager();
    return ports ? ports->PacketPort() : nullptr;
}

void PacketInterface::Initialize() {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("PacketInterface.Initialize"), TovoLoggerCommon::kTracePacket);
    const int portSetting = CommonWithVemb::GetSetting(QStringLiteral("Packet Port"), 0).toInt();
    TovoPort* port = Port();
    try {
        if (!port || !port->CommPort()) return;
        Platform::CommPort* control = port->CommPort();
        // The port may still be open from an earlier call; it is closed so that the settings below
        // are made on a closed port.
        if (control->PortOpen()) control->SetPortOpen(false);
        control->SetInputLen(0);
        control->SetInputMode(Platform::comInputModeText);
        control->SetRThreshold(1);
        port->SetPortSettings();
        port->OpenPort();
    } catch (const Platform::CommPortError& e) {
        // Port numbers count from zero here: number 2 is shown as Com 3.
        SharedCode::SystemModalMsgBox(e.Description() + QStringLiteral(": Com ") +
                                          QString::number(port ? port->PortNumber() + 1 : portSetting),
                                      vbCritical, QStringLiteral("Error Opening Packet Port"));
    }
}

void PacketInterface::ClosePort() {
    TovoPort* port = Port();
    if (port && port->CommPort() && port->CommPort()->PortOpen()) port->ClosePort();
}

void PacketInterface::OnComm(bool fromTimer) {
    TovoPort* port = Port();
    if (!fromTimer && port && port->CommPort() && port->CommPort()->CommEvent() == Platform::comEvReceive) {
        QString text = port->CommPort()->InputText();
        text.remove(QChar(7)).remove(QChar(0)).remove(QChar(10)).replace(QLatin1Char('\''), QLatin1Char('-'));
        commstring += text;
    }
    // Lines wait while CW is sent, so the keying keeps its timing.
    if (CW::IsSending()) {
        TovoLoggerCommon::CheckEscapeWhileSending();
        return;
    }
    // With "A", CR, "B", CR in the buffer, this call raises A and leaves B with its CR for the
    // next. Text without a CR keeps waiting.
    const qsizetype cr = commstring.indexOf(QChar(13));
    if (cr < 0) return;
    const QString line = commstring.left(cr) + QStringLiteral("\r\n");
    // Cut out before the line is raised, so a slot that re-enters OnComm cannot get it twice.
    commstring.remove(0, cr + 1);
    RaisePacketArrived(line);
}

void PacketInterface::RaisePacketArrived(const QString& line) {
    if (IsNetworkedMaster()) gMultiOpManager->SendPacketString(line);
    emit PacketArrived(line);
}

void PacketInterface::Output(const QString& text) {
    TovoPort* port = Port();
    if (!port || !port->CommPort()) {
        MsgBox(QStringLiteral("No packet port defined"), vbCritical, QStringLiteral("Packet send error"));
        return;
    }
    try {
        if (!port->CommPort()->PortOpen()) port->OpenPort();
        port->CommPort()->Output(text);
    } catch (const Platform::CommPortError& e) {
        MsgBox(QStringLiteral("Error # ") + QString::number(e.Number()) + QStringLiteral(" - ") + e.Description(),
                         vbCritical, QStringLiteral("A communications error occurred"));
    }
}
