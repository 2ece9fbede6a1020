#pragma once
// One rotator controller on one serial port: its type, its commands, and the parsing of
// its replies into a heading.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "rotor-program/command_pacer.h"

class RotorPort;

// Controller type codes, as stored in the settings file.
enum RotorTypeCode : int {
    kRotorNone = 0,
    kRotorDCU1 = 1,
    kRotorM2Orion = 2,
    kRotorProsistel = 3,
    kRotorAlfaSpid = 4,
    kRotorYaesu = 5,
    kRotorRC2800PA = 6,
    kRotorEZ = 7,
    kRotorAlfaSpidROT2 = 8,
    kRotorProsistelC = 9,
    kRotorProsistelD = 10,
    kRotorRC2800PX = 11,
};
inline constexpr int kRotorTypeCount = 12;

// Names in code order, as the Setup dialog lists them.
QString RotorTypeName(int code);

class Rotor : public QObject {
    Q_OBJECT
public:
    explicit Rotor(QObject* parent = nullptr);

    int PortNumber() const { return m_portNumber; }
    void SetPortNumber(int n) { m_portNumber = n; }
    double Posn() const { return m_posn; }
    void SetPosn(double v) { m_posn = v; }
    double OldPosn() const { return m_oldPosn; }
    void SetOldPosn(double v) { m_oldPosn = v; }
    qint64 LastPositionTime() const { return m_lastPositionTime; }
    void SetLastPositionTime(qint64 t) { m_lastPositionTime = t; }
    double Azimuth() const { return m_azimuth; }
    void SetAzimuth(double v) { m_azimuth = v; }
    double Offset() const { return m_offset; }
    void SetOffset(double v) { m_offset = v; }
    bool Bidirectional() const { return m_bidirectional; }
    void SetBidirectional(bool b) { m_bidirectional = b; }
    int BidirectionalOffset() const { return m_bidirectionalOffset; }
    void SetBidirectionalOffset(int v) { m_bidirectionalOffset = v; }
    int RotorType() const { return m_rotorType; }
    void SetRotorType(int t) { m_rotorType = t; }
    RotorPort* CommPort() const { return m_commPort; }
    void SetCommPort(RotorPort* port);
    qint32 port() const { return m_port; }
    void Setport(qint32 p) { m_port = p; }
    const QByteArray& Message() const { return m_message; }
    void SetMessage(const QByteArray& m) { m_message = m; }
    const QString& Description() const { return m_description; }
    void SetDescription(const QString& d) { m_description = d; }
    const QString& StoredValue() const { return m_storedValue; }
    bool IsStopped() const { return m_isStopped; }

    void ClosePort();
    void OpenPort();
    void StopRotor();
    void CalibrateRotor();
    void GoAzi(double heading, double offset, bool bidirectional);
    void SaveINI();
    bool LoadINI();
    bool Initialize(int port);
    void InitializeIndividualRotor();
    QString Settings() const;
    void OnComm();
    void Poll();
    double RotorAzi(double heading, double offset, bool bidirectional);
    double DesiredAzi(double raw, double offset) const;
    void SendPosition();

    bool IsShowStopButton() const { return m_rotorType != kRotorDCU1; }
    bool IsShowProgress() const { return m_rotorType >= kRotorM2Orion && m_rotorType <= kRotorRC2800PX; }
    bool IsRotor() const { return m_rotorType != kRotorNone; }

    // The bytes of the turn command for a controller heading (without the pauses).
    QByteArray TurnCommand(double az) const;
    // True when every command has gone out to the controller.
    bool IsSent() const { return m_pacer.IsIdle(); }

signals:
    void Position(double heading);
    void Speed(double value);
    void setrun(bool turning);

private:
    void Write(const QByteArray& bytes);
    // Commands go out through the pacer, in order, with the gaps the controller needs.
    void Send(CommandPacer::Kind kind, CommandPacer::Steps steps, const QString& tag);
    void ReportHeading(double heading, double controllerValue);
    QString ReadChar();

    void HandleDCU1Message();
    void HandleM2OrionMessage();
    void HandleProsistelMessage();
    void HandleAlfaSpidMessage();
    void HandleAlfaSpidROT2Message();
    void HandleYaesuMessage();
    void HandleProsistelCMessage();
    void HandleM2Reply(const QString& reply);
    void HandleAlfaSpidPacket(int packetLength);
    CommandPacer::Steps ProsistelCTurn(double az) const;

    int m_portNumber = 0;
    double m_posn = 0;
    double m_oldPosn = 0;
    qint64 m_lastPositionTime = 0;
    double m_azimuth = 0;
    double m_offset = 0;
    bool m_bidirectional = false;
    int m_bidirectionalOffset = 0;
    int m_rotorType = kRotorNone;
    RotorPort* m_commPort = nullptr;
    qint32 m_port = 0;
    QByteArray m_message;
    QString m_description;
    QString m_storedValue;
    bool m_isStopped = false;
    bool m_seenHeadingReply = false;   // first "A=" reply with a state field seen
    double m_azimuthAtLastPoll = 0;    // RC2800P-A turning detection
    CommandPacer m_pacer;
};
