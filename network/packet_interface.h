#pragma once
// The link to a packet-radio TNC on the station port with the packet role: a DX cluster
// reached over the air. Command text goes out unchanged; received characters become lines
// (a CR ends one, LF is dropped), raised one per call as PacketArrived for the cluster window.
// One object serves the whole run (gPacketInterface).

#include <QObject>
#include <QString>

#include "core/station_services.h"

class TovoPort;

class PacketInterface : public QObject, public PacketInterfaceServices {
    Q_OBJECT
public:
    explicit PacketInterface(QObject* parent = nullptr);

    // gPacketInterface when it is this class; nullptr otherwise.
    static PacketInterface* Current();

    // Received text not yet split into lines.
    QString commstring;

    void Initialize() override;
    void ClosePort() override;
    void OnComm(bool fromTimer) override;
    void Output(const QString& text) override;
    // Passes a complete line to the other computers (on the network master) and raises it.
    void RaisePacketArrived(const QString& line);

signals:
    void PacketArrived(const QString& line);

private:
    static TovoPort* Port();
};

namespace TovoLoggerCommon {
// This computer forwards its cluster lines to the others: networked-computer mode on, the
// program not closing, and this computer the master (station 0).
bool IsNetworkedMaster();
}  // namespace TovoLoggerCommon
using TovoLoggerCommon::IsNetworkedMaster;
