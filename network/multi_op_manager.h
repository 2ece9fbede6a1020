#pragma once
// The network of logging computers as the rest of the program sees it: which station number
// this computer has, one MultiStation per computer of the StationIP list, the connections,
// one send operation per message, the routing of received bytes to the right peer, talk
// messages and the transmit interlock. One object exists while networked-computer mode is on.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <vector>

#include "core/station_services.h"

class Contact;
class MultiStation;
class QTcpServer;
class QTcpSocket;
class QTimer;

// The first entry window's sockets of the network: the listening socket (server element 0),
// the accepted connections (server elements 1 up) and the outgoing connections (client
// element n goes to station n).
struct MultiSocketArrays {
    QPointer<QTcpServer> server;
    std::map<int, QPointer<QTcpSocket>> accepted;
    std::array<QPointer<QTcpSocket>, 16> client{};
    // Owner of the sockets made for the arrays.
    QPointer<QObject> owner;
    // Called for every client socket GetFreeWinsock makes (the window wires its events).
    std::function<void(QTcpSocket*, int index)> clientCreated;
};

class MultiOpManager : public QObject, public MultiOpServices {
    Q_OBJECT
public:
    static constexpr int kBasePort = 12070;
    static constexpr int kFirstClientPort = 12086;
    // Outgoing local ports stay below this.
    static constexpr int kPortLimit = 65536;
    // How often a stalled peer gets a wake-up datagram (the echo tick sends one every 10 s).
    static constexpr int kWakeUpMs = 2000;

    explicit MultiOpManager(MultiSocketArrays* baseWinsock = nullptr, QObject* parent = nullptr);
    ~MultiOpManager() override;

    // ---- properties ----
    int LastPort() const override { return m_LastPort; }
    void SetLastPort(int port) override { m_LastPort = port; }
    int MyStationNr() const override { return m_MyStationNr; }
    void SetMyStationNr(int n) { m_MyStationNr = n; }
    int OtherStationNr() const { return m_OtherStationNr; }
    bool IsStartupComplete() const { return m_IsStartupComplete; }
    void SetIsStartupComplete(bool v) { m_IsStartupComplete = v; }
    MultiSocketArrays* BaseWinsock() const { return m_BaseWinsock; }
    QString LocalAddress() const override;

    // ---- the collection ----
    MultiStation* Add(std::shared_ptr<MultiStation> station);
    int count() const { return int(m_Collection.size()); }
    // 0-based.
    MultiStation* item(int index) const;
    void Remove(int index);
    const std::vector<std::shared_ptr<MultiStation>>& Stations() const { return m_Collection; }

    // ---- finding this computer and the peers ----
    void Connect();
    void FindMyStationNr();
    MultiStation* StationForStationNr(int stationNr) override;
    MultiStation* StationForIndex(int socketIndex) const;
    MultiStation* StationForIP(const QString& ip) const;
    MultiStation* StationForFreq(double kHz) const;
    std::shared_ptr<MultiStation> CreateStation(const QString& abbreviation, const QString& ip,
                                                const QString& computerName);
    static int StationForPort(int port);
    MultiStation* stnForRemotePortandIP(int port, const QString& ip) const;
    MultiStation* MyStation() { return StationForStationNr(m_MyStationNr); }
    bool IsMaster() const override { return m_MyStationNr == 0; }
    QString StationName(int stationNr) const override;

    // ---- sockets ----
    // A peer connected to the listening socket; socket is the accepted connection (server
    // element index).
    void ConnectionRequest(QTcpSocket* socket, int index);
    // Bytes received on a socket of the network.
    void DataArrival(QTcpSocket* socket, const QByteArray& data, int index);
    // The client socket of station n (sockets 0-15 are made on first use).
    QTcpSocket* GetFreeWinsock(int n);
    // An error of client socket index. 10048 (local port in use) moves LastPort on by 16
    // and connects again, while the ports stay below kPortLimit; false when it gave up.
    bool ClientSocketError(int index, int number, const QString& description);
    void CloseAll();
    void ReConnect();
    // Besides resuming the reconnection attempts, a wake-up datagram of a peer whose
    // connection is lost or stalled makes that connection again at once.
    void CheckForReConnect(int stationNr, const QString& senderAddress) override;
    // The echo tick's look at the stalled peers: each pair's lower-numbered computer starts a
    // fresh connection (so that a pair makes one), the other only once the Info window shows
    // the peer as not working; either stops after a few failures until the peer's wake-up
    // datagram comes.
    void ReachStalledPeers();
    // The connections of that peer other than its current one are closed (they outlived a
    // cut of the network).
    void CloseFormerConnections(MultiStation& peer);

    // ---- sending ----
    void SendAll(const QString& text) override;
    void SendQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override;
    void SendReEditQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override;
    void SendReSyncQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp);
    void DeleteQSO(Contact& contact) override;
    void SendReserveNr(int nr, double kHz) override;
    void RejectNr(int nr);
    void SendQSONrs(int stationNr) override;
    void ResetQSONrs();
    void DeleteQsForStation(const QDateTime& start, int stationNr);
    void SendConfirmation(int stationNr, const QDateTime& start, const QDateTime& end, qint64 checksum);
    void SendCheckSum(const QDateTime& start, const QDateTime& end, qint64 checksum, int stationNr);
    void SendLastQAT(int stationNr) override;
    void SendTime();
    void SendEchoReq() override;
    void SendIAM();
    void SendStatus(std::optional<int> running = std::nullopt);
    void SendFreq(double kHz) override;
    void SendCQFreq(double kHz) override;
    void SetMyCQFrequency(double kHz) override { SendCQFreq(kHz); }
    void RequestCQFrequency();
    void SendPassFreq(double kHz) override;
    void RequestPassFrequency();
    void SetXmit(bool transmitting, const QString& caption) override;
    void SendPacketString(const QString& line) override;
    void SendPacketMessage(const QString& text) override;
    void SendClosePort() override;
    void SendDeleteSpot(const QString& call, double kHz) override;
    void AddSpot(const QString& call, const QString& timeText, double kHz, const QString& comment, double qsxKHz,
                 const QString& spotter, bool isWorked) override;
    void SendBlacklist(const QString& call) override;
    void StackCall(Contact& contact);
    void SendFreqToCallStackTarget(int radioNr);
    bool SendFunctionKeyToCallStackTarget(int radioNr, int keyIndex, const QString& call);
    void SendMultiuserBroadcast();
    // A wake-up datagram to each stalled peer.
    void SendWakeUpsToStalledPeers();
    // A talk message: a target (station number or "*"), a blank, the text. False when it
    // is addressed to this computer (nothing sent).
    bool SendMessage(const QString& text);

    // ---- state ----
    QString PassOrCQFrequencyString(int stationNr);
    QString PassOrCQFrequencyStringForFreq(double kHz);
    double MyPassFrequency();
    double MyCQFrequency();
    QString ConnectionStatus();
    void CheckSums(const QDateTime& start, const QDateTime& end);
    bool IsStackingForOtherStations() const override;
    bool IsStationWorking(int stationNr) override;
    // May this computer transmit now? True: another computer's transmission forbids it.
    bool IsSendingProhibited() override;

    static QString ModeGroup(const QString& mode);
    static QString ActiveModeGroup();

    // The address this computer's network sockets use (the listening socket's local
    // address): the test setting, else the first address of an interface that is up and not
    // the loop-back; the loop-back when there is none.
    static QString ListeningLocalIP();
    static QString LocalHostName();

private:
    // Bytes waiting on an accepted socket that is not bound to a peer yet.
    void UnboundData(QTcpSocket* socket, const QByteArray& data, int index);
    bool IsThisComputer(const QString& abbreviation, const QString& resolvedKey) const;
    void SendTo(int stationNr, const QString& text);
    void SendWakeUp(const MultiStation& peer);
    // Of a pair, the computer that makes the connection again after a cut.
    bool ReconnectsFirst(const MultiStation& peer) const;

    std::vector<std::shared_ptr<MultiStation>> m_Collection;
    MultiSocketArrays* m_BaseWinsock = nullptr;
    int m_MyStationNr = 0;
    int m_OtherStationNr = 0;
    int m_LastPort = kFirstClientPort;
    bool m_IsStartupComplete = false;
    std::map<QTcpSocket*, QByteArray> m_unbound;
    // Connections that a later one of the same peer replaced (compared, never followed).
    std::map<QTcpSocket*, int> m_formerlyBound;
    // Whether each peer (by number) counted as working when last looked at: a peer that falls
    // silent sends nothing that would redraw the station lists, so the echo tick looks.
    std::map<int, bool> m_shownWorking;
    QTimer* m_wakeUpTimer = nullptr;
};
