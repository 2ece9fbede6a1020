#pragma once
// The program's door to outside programs on this computer or the local network: XML
// documents (a contact, the radio state, the application state, the score) sent as UDP
// datagrams to the targets the settings name, the rotor program's commands, and the start and
// stop of the two companion programs that live beside the logger, the rotor program
// (tovorotor) and the score reporter (tallyfeeder).
//
// A target list is either "Use_Default" (the addresses of "DestinationIPs" at the default
// port) or blank-separated "address:port" entries. A malformed entry is told once per setting
// value, on the status line and in the error log; the entries before it are still served.

#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUdpSocket>
#include <memory>
#include <vector>

#include "core/station_services.h"

class TovoInterface : public BroadcastServices {
public:
    TovoInterface();
    ~TovoInterface() override;
    TovoInterface(const TovoInterface&) = delete;
    TovoInterface& operator=(const TovoInterface&) = delete;

    // ---- properties ----
    bool IsBroadcastRadio() const override { return m_isBroadcastRadio; }
    void SetIsBroadcastRadio(bool on) { m_isBroadcastRadio = on; }
    bool IsBroadcastAppInfo() const override { return m_isBroadcastAppInfo; }
    void SetIsBroadcastAppInfo(bool on) { m_isBroadcastAppInfo = on; }
    bool IsBroadcastContact() const override { return m_isBroadcastContact; }
    void SetIsBroadcastContact(bool on) { m_isBroadcastContact = on; }
    bool IsBroadcastScore() const override { return m_isBroadcastScore; }
    void SetIsBroadcastScore(bool on) override { m_isBroadcastScore = on; }
    bool IsBroadcastAllQsos() const override { return m_isBroadcastAllQsos; }
    void SetIsBroadcastAllQsos(bool on) { m_isBroadcastAllQsos = on; }
    bool IsBroadcastRotorCommands() const { return m_isBroadcastRotorCommands; }
    void SetIsBroadcastRotorCommands(bool on) { m_isBroadcastRotorCommands = on; }
    bool IsStartRotorProgram() const override { return m_isStartRotorProgram; }
    void SetIsStartRotorProgram(bool on) override { m_isStartRotorProgram = on; }
    int RotorStartPort() const { return m_rotorStartPort; }
    void SetRotorStartPort(int port) { m_rotorStartPort = port; }
    // The socket every datagram leaves through (the hidden main window's; replies arriving on
    // it are shown on the status line). Without one the object sends through its own.
    QUdpSocket* UDPSocket() const { return m_socket; }
    void SetUDPSocket(QUdpSocket* socket) { m_socket = socket; }

    // Keeps the socket and reads the settings (and the score reporter's own settings file);
    // starts the companion programs that are to run with the logger.
    void Initialize(QUdpSocket* socket);

    void Broadcast(const QString& document) override;
    void BroadcastRadio(const QString& document) override;
    void BroadcastApp(const QString& document) override;
    void BroadcastContact(const QString& document) override;
    void BroadcastScore(const QString& document) override;

    void NewGoAzi(double bearing, const QString& rotor, double offset, bool bidirectional, double band) override;
    void NewStopRotor(const QString& rotor, double band) override;
    void RegisterEntryWindow(int radioNr) override;
    void StartRotorProgram() override;
    void StopRotorProgram(int radioNr) override;
    void StartReportingProgram() override;
    void StopReportingProgram() override;

    // A window handle as the rotor program reads it (TovoLoggerCommon::UnsignedHandle).
    static QString UnsignedHandle(quintptr handle);

private:
    struct Target {
        QHostAddress address;
        quint16 port = 0;
    };
    // One target list as its setting gave it.
    struct TargetList {
        QString key;    // the setting, which also names it in the format message
        QString value;  // its text
        bool useDefault = true;
        std::vector<Target> targets;  // the well-formed entries before a malformed one
        bool malformed = false;
    };
    TargetList ReadTargets(const QString& key) const;
    // The list's targets, or with "Use_Default" the given addresses at the given port.
    void SendToList(const TargetList& list, const QString& document, const std::vector<QHostAddress>& defaults,
                    int defaultPort);
    void SendTo(const QString& document, const QHostAddress& address, int port);
    // The format message of a malformed list, once per setting value.
    void ReportMalformed(const TargetList& list);

    bool m_isBroadcastRadio = false;
    bool m_isBroadcastAppInfo = false;
    bool m_isBroadcastContact = false;
    bool m_isBroadcastScore = false;
    bool m_isBroadcastAllQsos = false;
    bool m_isBroadcastRotorCommands = false;
    bool m_isStartRotorProgram = false;
    int m_rotorStartPort = 12040;
    QPointer<QUdpSocket> m_socket;  // the hidden window's, gone with it
    std::unique_ptr<QUdpSocket> m_ownSocket;

    std::vector<QHostAddress> m_destinations;  // "DestinationIPs"
    int m_defaultPort = 12060;                 // "DestinationPort"
    std::vector<QHostAddress> m_scoreDestinations;  // the score reporter's listening addresses
    int m_scorePort = 12060;
    TargetList m_radioTargets, m_appTargets, m_contactTargets, m_scoreTargets, m_rotorTargets;
    QStringList m_reported;  // "key=value" of each malformed list already told
};

namespace TovoLoggerCommon {

// The folder of the companion programs: beside the logger unless a test names another.
QString CompanionProgramFolder();
void SetCompanionProgramFolder(const QString& folder);
// The companion programs, and whether each runs: a running one holds its lock in the data
// folder.
QString RotorProgramPath();
QString ScoreReporterPath();
bool IsRotorProgramRunning();
bool IsScoreReporterRunning();
// Starts an outside program on its own, in the data folder, with the arguments as given
// (never through a shell); its process id, 0 when it did not start.
qint64 StartOutsideProgram(const QString& path, const QStringList& arguments = {});
// Brings a running rotor program to the front (any command does); false when none runs.
bool ActivateRotorProgram();
// Ends a running rotor program (known by its lock file) and waits 200 ms.
void CloseRotorWindow();

}  // namespace TovoLoggerCommon
