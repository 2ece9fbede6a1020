#pragma once
// One computer of the station network, this computer included: what this computer knows of
// it (number, name, address, operator, frequencies, run and transmit state, echo times), the
// TCP connection to it, the framing of outgoing messages and the reading of the received
// byte stream into messages. Socket waits are state signals with time-outs; nothing here
// runs a nested event loop.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include <QTcpSocket>
class QTimer;
namespace MultiMessage {
class FieldReader;
}

class MultiStation : public QObject, public std::enable_shared_from_this<MultiStation> {
    Q_OBJECT
public:
    // Socket states as the status texts number them.
    enum SocketState {
        kClosed = 0,
        kOpen = 1,
        kListening = 2,
        kPending = 3,
        kResolvingHost = 4,
        kHostResolved = 5,
        kConnecting = 6,
        kConnected = 7,
        kClosing = 8,
        kError = 9,
    };
    static constexpr int kBasePort = 12070;
    static constexpr int kFirstClientPort = 12086;
    // The receive buffer never holds more than this while no "~" arrives.
    static constexpr int kMaxBuffer = 64 * 1024;
    // Socket state waits.
    static constexpr int kStateWaitMs = 10000;
    static constexpr int kConnectWaitMs = 1000;
    // A connected peer that has not answered an echo and has said nothing for longer than
    // this (two echo ticks and a half) is stalled: its connection outlived a cut of the
    // network and waits for TCP's retransmission back-off. The Info window's rule of two
    // minutes is not waited for.
    static constexpr int kStallSecs = 25;
    // A peer whose program runs answers an echo at once. Silence counts against a peer only
    // once an echo has gone unanswered this long: right after a step of this computer's clock
    // (a time correction) every peer looks silent, and the echo just sent is not unanswered.
    static constexpr int kEchoAnswerSecs = 5;
    // A fresh connection to a stalled peer is up when the peer answers on it within this.
    static constexpr int kReachWaitMs = 5000;
    // Failed fresh connections on the echo ticks before only a wake-up datagram starts one.
    static constexpr int kReachAttempts = 3;

    explicit MultiStation(QObject* parent = nullptr);
    ~MultiStation() override;

    // ---- properties ----
    bool IsPreventReconnectAttempts() const { return m_IsPreventReconnectAttempts; }
    void SetIsPreventReconnectAttempts(bool v) { m_IsPreventReconnectAttempts = v; }
    QDateTime LastCQ() const { return m_LastCQ; }
    void SetLastCQ(const QDateTime& v) { m_LastCQ = v; }
    bool IsRunning() const { return m_IsRunning; }
    void SetIsRunning(bool v) { m_IsRunning = v; }
    bool IsCallStackTarget() const { return m_IsCallStackTarget; }
    void SetIsCallStackTarget(bool v) { m_IsCallStackTarget = v; }
    const QString& Operator() const { return m_Operator; }
    void SetOperator(const QString& v) { m_Operator = v; }
    const QString& ComputerName() const { return m_ComputerName; }
    void SetComputerName(const QString& v) { m_ComputerName = v; }
    int Last10() const { return m_Last10; }
    void SetLast10(int v) { m_Last10 = v; }
    int Last100() const { return m_Last100; }
    void SetLast100(int v) { m_Last100 = v; }
    QDateTime EchoSent() const { return m_EchoSent; }
    // An echo sent now; the first one since the peer last said anything starts its wait.
    void SetEchoSent(const QDateTime& v);
    QDateTime TransmitOnTS() const { return m_TransmitOnTS; }
    void SetTransmitOnTS(const QDateTime& v) { m_TransmitOnTS = v; }
    // Invalid (0) after the connection closed.
    QDateTime EchoReceived() const { return m_EchoReceived; }
    void SetEchoReceived(const QDateTime& v) { m_EchoReceived = v; }
    const QString& name() const { return m_name; }
    void Setname(const QString& v) { m_name = v; }
    // Read as its absolute value; stored with its sign (negative: kept from the last CQ).
    double PassFrequency() const;
    double StoredPassFrequency() const { return m_PassFrequency; }
    void SetPassFrequency(double kHz) { m_PassFrequency = kHz; }
    double Freq() const { return m_Freq; }
    void SetFreq(double kHz) { m_Freq = kHz; }
    const QString& Mode() const { return m_Mode; }
    void SetMode(const QString& v) { m_Mode = v; }
    double CQFrequency() const { return m_CQFrequency; }
    // Keeps the old CQ frequency as a provisional pass frequency when none is set; stamps LastCQ.
    void SetCQFrequency(double kHz);
    int stationnr() const { return m_stationnr; }
    void Setstationnr(int v) { m_stationnr = v; }
    int SocketIndex() const { return m_SocketIndex; }
    void SetSocketIndex(int v) { m_SocketIndex = v; }
    bool IsSendIAM() const { return m_IsSendIAM; }
    void SetIsSendIAM(bool v) { m_IsSendIAM = v; }
    int StnRemotePort() const { return m_StnRemotePort; }
    void SetStnRemotePort(int v) { m_StnRemotePort = v; }
    QTcpSocket* Connection() const { return m_connection; }
    // Binds the socket to this peer: its received bytes come to DataArrival. The socket stays
    // its owner's (a socket OpenConnection makes is this object's child).
    void SetConnection(QTcpSocket* socket);
    const QString& IPAddress() const { return m_IPAddress; }
    void SetIPAddress(const QString& v) { m_IPAddress = v; }
    int FailureCount() const { return m_failureCount; }

    // ---- operations ----
    // Connects to the peer's listening port (12070 + its number) from LastPort + own number.
    void OpenConnection();
    // The peer's connection has just been bound to an accepted socket.
    void ConnectionRequest(int index);
    QString StationDescription() const;
    void CloseConnection();
    void SetClientConnection();
    int MyStationNr() const;
    // Frames and sends one message; a peer that is not connected gets nothing.
    void SendData(const QString& text);
    // Adds data to the receive buffer and handles at most one complete message; the length of
    // that message while another complete one waits, else 0.
    int DataArrival(const QByteArray& data);
    bool IsTx() const;
    QString PassOrCQFrequencyString() const;
    double PassOrCQFrequency() const;
    QString ConnectionStatus();
    QString RemotePort() const;
    QString LongConnectionStatus();
    QString DescriptionForWinsockState() const;
    bool IsWorking() const;
    bool Isconnected() const;
    bool IsMyStation() const;
    QString StatusString();
    bool IsReconnectable() const;
    // Connected, yet silent past kStallSecs with an echo unanswered past kEchoAnswerSecs.
    bool IsStalled() const;
    // A fresh connection to a stalled peer, beside the one it has: once the peer answers on
    // it, it becomes the peer's connection and the older ones are closed; the peer's
    // greeting then resynchronises the logs. Nothing while one is under way.
    void ReachAgain();
    bool IsReaching() const { return m_reach != nullptr; }
    // Fresh connections that failed since the peer last answered.
    int ReachFailures() const { return m_reachFailures; }
    // A wake-up datagram of the peer arrived: the peer's program runs and the network
    // carries its datagrams. Returns since when it has kept waking this computer up while
    // stalled (the first such datagram's time).
    QDateTime WokenUp();
    // The checksum of this peer's contacts of the ten-minute slice, sent as CHECKSUM.
    void StnCheckSum(const QDateTime& start, const QDateTime& end);

    // The socket's state as numbered above.
    int WinsockState() const;
    // The whole receive buffer (bytes not yet handled).
    const QByteArray& ReceiveBuffer() const { return m_buffer; }
    // The transmit state of the peer's last XMIT.
    bool LastXmitState() const { return m_lastXmit; }
    bool IsCategoryWarningShown() const { return m_categoryWarningShown; }
    int ClockRefusals() const { return m_clockRefusals; }

signals:
    // OpenConnection has ended (connected or not).
    void ConnectionAttemptEnded(bool connected);

private:
    // An echo went out that nothing from the peer has followed yet.
    bool IsEchoOutstanding() const;
    // ... and the first such echo went out kEchoAnswerSecs ago or longer.
    bool IsEchoOverdue() const;
    void HandleMessage(const QByteArray& message);
    // Acts on a message, an error reported and logged (DataArrival, at once or after long work).
    void Receive(const QByteArray& message);
    void ReadConnection();
    void StartConnect();
    void ConnectAttemptDone(bool connected);
    void ConnectError(int error);
    void CountFailure();
    void ReachAnswered();
    void ReachFailed();
    void FlushPending();
    void DropPending();
    void Act(const QString& kind, MultiMessage::FieldReader& fields, const QByteArray& message);
    void ReceiveXmit(bool transmitting, bool forceStop, const QString& caption, bool isRun2);
    void ReceiveFreqMode(double kHz, const QString& mode, bool keepLeftActive);
    void ReceiveTime(const QDateTime& masterUtc);
    void ReceiveStatus(MultiMessage::FieldReader& fields);
    void ReceiveSpotMessage(const QString& kind, MultiMessage::FieldReader& fields);

    QString m_IPAddress;
    QPointer<QTcpSocket> m_connection;
    int m_stationnr = 0;
    double m_CQFrequency = 0;
    double m_PassFrequency = 0;
    double m_Freq = 0;
    QString m_Mode;
    QString m_Operator;
    int m_Last10 = 0;
    int m_Last100 = 0;
    bool m_IsCallStackTarget = false;
    bool m_IsRunning = false;
    QString m_name;
    QDateTime m_EchoSent;
    QDateTime m_EchoReceived;
    // The first echo sent since the peer last said anything.
    QDateTime m_firstUnansweredEcho;
    QDateTime m_LastCQ;
    bool m_IsPreventReconnectAttempts = false;
    QDateTime m_TransmitOnTS;
    QString m_ComputerName;
    int m_failureCount = 0;
    int m_SocketIndex = 0;
    int m_StnRemotePort = 0;
    bool m_IsSendIAM = false;

    QByteArray m_buffer;
    bool m_lastXmit = false;
    bool m_categoryWarningShown = false;
    int m_clockRefusals = 0;

    QTimer* m_connectTimer = nullptr;
    QTimer* m_sendWaitTimer = nullptr;
    QStringList m_pending;
    bool m_connecting = false;

    // The fresh connection under way to a stalled peer, and its wait for an answer.
    QPointer<QTcpSocket> m_reach;
    QTimer* m_reachTimer = nullptr;
    int m_reachFailures = 0;
    // The first wake-up datagram of the peer while it was stalled; invalid otherwise.
    QDateTime m_wokenWhileStalled;
};
