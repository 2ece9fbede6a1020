#pragma once
// The logger's keying object: it starts the keying program (keylink) as a child process and
// speaks to it over a local socket. Property puts and calls without a result go out at once
// and in order; gets and calls with a result wait for the answer. The keying program's events
// arrive as this object's signals.
//
// Serial ports: the logger keeps every port it uses for CAT. For a keying or footswitch port it
// lends the open port's descriptor to the keying program, which then only flips DTR/RTS and
// reads DSR on it; CAT bytes never cross the link and keying edges never wait for the logger.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/station_services.h"
#include "radio/globals.h"
#include "radio/cw/keying_protocol.h"

class QLocalSocket;
namespace Platform {
class CommPort;
}

class KeyingLinkError : public std::runtime_error {
public:
    explicit KeyingLinkError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

class CWInt;

// The keying program's keyer object, reached through CWInt::WinKeyObj.
class Winkey : public QObject {
    Q_OBJECT
public:
    explicit Winkey(CWInt& owner);

    bool IsCommPortOpen();
    int Rev();
    int CallBegin();
    QString CallBeingSent();
    void SetManualSpeed(int speed);
    void reinit(int portNumber);
    void init(int portNumber, bool closeFirst = false);
    void term();
    void PutChar(const QString& text);
    void PutInt(int value);
    void sendCW(const QString& text, bool initial = true);
    void SetBufPTT(bool on, bool disablePttPin);
    void SetBufWPM(int speed);
    void SetWPM(int speed);
    void HostClose();
    void CancelWPM();
    void StopSending();
    void ClearBuf();
    void CallChanged();
    void Tune();
    void SetPinConfig();
    void SetPinAndBufWPM(int speed);
    void SendKeepAlive();

private:
    CWInt& m_owner;
};

class CWInt : public QObject, public KeyingServices {
    Q_OBJECT
public:
    explicit CWInt(QObject* parent = nullptr);
    ~CWInt() override;

    // Ends a keying program left running by a crashed run (its pid file in the data folder).
    static void EndStaleKeyingProgram();
    // The keying program beside the logger, or $TOVO_KEYLINK.
    static QString KeylinkPath();

    // Starts the keying program and connects to it; throws KeyingLinkError when it cannot.
    void Start();
    bool IsRunning() const;
    qint64 KeylinkPid() const;
    // Times the keying program was restarted after it died (at most once).
    int Restarts() const { return m_restarts; }

    // Generic members, by their interface names.
    QVariant Get(const QString& name, const QString& object = QStringLiteral("CWInt"));
    void Put(const QString& name, const QVariant& value, const QString& object = QStringLiteral("CWInt"));
    void Invoke(const QString& name, const QVariantList& args = {}, const QString& object = QStringLiteral("CWInt"));
    QVariant CallWithResult(const QString& name, const QVariantList& args = {},
                            const QString& object = QStringLiteral("CWInt"));
    // A get that does not wait: answered runs with the value once the keying program's answer
    // is in, failed with the reason when it refuses, is not running or ends, or gives no answer
    // within kReplyTimeoutMs. Exactly one of them runs, from the event loop, and neither once
    // context is gone. The answer reflects everything put before the question.
    void GetLater(const QString& name, QObject* context, std::function<void(const QVariant&)> answered,
                  std::function<void(const QString&)> failed, const QString& object = QStringLiteral("CWInt"));

#define TOVO_LINK_PROPERTY(Type, Name, Conv)                       \
    Type Name() { return Get(QStringLiteral(#Name)).Conv(); }      \
    void Set##Name(Type v) { Put(QStringLiteral(#Name), QVariant::fromValue(v)); }
    TOVO_LINK_PROPERTY(QString, FSPortNumber, toString)
    TOVO_LINK_PROPERTY(int, FSPortAddress, toInt)
    TOVO_LINK_PROPERTY(int, MainProgramProcess, toInt)
    TOVO_LINK_PROPERTY(int, MainProgramThread, toInt)
    TOVO_LINK_PROPERTY(int, CWPortAddress, toInt)
    TOVO_LINK_PROPERTY(bool, IsCWWindowOpen, toBool)
    TOVO_LINK_PROPERTY(int, PTTDelay, toInt)
    TOVO_LINK_PROPERTY(bool, IsLeadingZeroFilled, toBool)
    TOVO_LINK_PROPERTY(bool, IsPreventStopSending, toBool)
    TOVO_LINK_PROPERTY(bool, IsWinkeyTwoLeadPot, toBool)
    TOVO_LINK_PROPERTY(bool, IsRaiseSendingError, toBool)
    TOVO_LINK_PROPERTY(int, RadioNr, toInt)
    TOVO_LINK_PROPERTY(bool, IsWinkeyAutospace, toBool)
    TOVO_LINK_PROPERTY(bool, IsWinkeySidetone, toBool)
    TOVO_LINK_PROPERTY(bool, IsWinkeyUse2ndOutput, toBool)
    TOVO_LINK_PROPERTY(bool, IsWinkeyPaddelOnlySidetone, toBool)
    TOVO_LINK_PROPERTY(bool, IsSendSentCharacter, toBool)
    TOVO_LINK_PROPERTY(QString, SentCharacters, toString)
    TOVO_LINK_PROPERTY(QString, mode, toString)
    TOVO_LINK_PROPERTY(int, CutNumberStyle, toInt)
    TOVO_LINK_PROPERTY(QString, AppPath, toString)
    TOVO_LINK_PROPERTY(QString, WinkeyPin5Func, toString)
    TOVO_LINK_PROPERTY(bool, IgnoreWinkeyPot, toBool)
    TOVO_LINK_PROPERTY(QString, WinkeyToneFreq, toString)
    TOVO_LINK_PROPERTY(int, XmitDelay, toInt)
    TOVO_LINK_PROPERTY(int, LPT3, toInt)
    TOVO_LINK_PROPERTY(int, LPT2, toInt)
    TOVO_LINK_PROPERTY(int, LPT1, toInt)
    TOVO_LINK_PROPERTY(bool, IsMonitorOn, toBool)
    TOVO_LINK_PROPERTY(QString, CallSent, toString)
    TOVO_LINK_PROPERTY(int, HoldWPM, toInt)
    TOVO_LINK_PROPERTY(double, weight, toDouble)
    TOVO_LINK_PROPERTY(QString, MyCall, toString)
    TOVO_LINK_PROPERTY(QString, SendString, toString)
    TOVO_LINK_PROPERTY(int, NumToSend, toInt)
    TOVO_LINK_PROPERTY(int, ContestWordSpacing, toInt)
    TOVO_LINK_PROPERTY(int, WinkeyKeyingMode, toInt)
    TOVO_LINK_PROPERTY(QString, CallToSend, toString)
    TOVO_LINK_PROPERTY(bool, IsSending, toBool)
    TOVO_LINK_PROPERTY(bool, IsWinkey, toBool)
    TOVO_LINK_PROPERTY(int, wpm, toInt)
#undef TOVO_LINK_PROPERTY
    int CWPort() { return Get(QStringLiteral("CWPort")).toInt(); }
    void SetCWPort(int port) override;
    int waitUnits() override { return Get(QStringLiteral("waitUnits")).toInt(); }

    // The serial controls of the keying and footswitch ports. They are the logger's own
    // ports; opening one lends it to the keying program.
    Platform::CommPort* CommPort();
    Platform::CommPort* FSCommPort();
    // The control is one of the ports lent through this object (they go with it).
    bool IsLentPort(const Platform::CommPort* port) const;
    Winkey* WinKeyObj() { return &m_winkey; }

    void SetWPMPrivate(int speed) { Invoke("SetWPMPrivate", {speed}); }
    void sendstr(const QString& text, const QString& radiomode, int delay) { Invoke("sendstr", {text, radiomode, delay}); }
    void SendImmediate(const QString& text) { Invoke("SendImmediate", {text}); }
    void Initialize(int portNumber);
    void SetComPort(int portNumber);
    void SetFSComPort(int fsPortNumber);
    void RetrieveFromFileMap(bool updatewpm = true) { Invoke("RetrieveFromFileMap", {updatewpm}); }
    QString RetrievePartialFromFileMap(bool updatewpm = true) {
        return CallWithResult("RetrievePartialFromFileMap", {updatewpm}).toString();
    }
    void Tune() { Invoke("Tune"); }
    void TuneStop() { Invoke("TuneStop"); }
    void CloseCommPort();
    QString Version() override { return CallWithResult("Version").toString(); }
    qint64 ProcessID() { return CallWithResult("ProcessID").toLongLong(); }
    void StopSending() { Invoke("StopSending"); }
    // The keying program ends about 3 s later.
    void ExitProgram();
    void ReversePaddles(bool on) { Invoke("ReversePaddles", {on}); }
    void LeadTime(int v) { Invoke("LeadTime", {v}); }
    void TailTime(int v) { Invoke("TailTime", {v}); }
    void CharExtension(int v) { Invoke("CharExtension", {v}); }
    void KeyComp(int v) { Invoke("KeyComp", {v}); }
    void HangTime(int v) { Invoke("HangTime", {v}); }
    void CWWindowOpen(bool open) { Invoke("CWWindowOpen", {open}); }

    // How long a get or a call with a result waits for its answer.
    static constexpr int kReplyTimeoutMs = 3000;

signals:
    void CallFinished();
    void MessageCompleted();
    void OnComm(int index);
    void PaddleInterrupt();
    void SendingError();
    void Sleeping();
    void StoppedSending();
    void TwoThirdsFull();
    void WinkeyManualSpeed(int speed);
    void WinkeyVersion(const QString& version);
    void WinkeyNotDetected();
    void FSOnDetected();
    // The keying program died and was started again; it died again and is gone for good.
    void Restarted();
    void Lost();

private:
    void Launch();
    QVariant Await(KeyingProtocol::Message m);
    void Send(const KeyingProtocol::Message& m);
    // Ends a question asked for later with its answer (a reply frame) or with a reason.
    void Answer(const KeyingProtocol::Message& reply);
    void FailLater(quint32 id, const QString& reason);
    void FailAllLater(const QString& reason);
    void OnReadyRead();
    void Dispatch(const KeyingProtocol::Message& m);
    void OnProcessFinished();
    // The keying program sent what cannot be framed: it is ended, as if it had crashed.
    void DropBadPeer(const KeyingProtocol::BadFrame& error);
    void Journal(const KeyingProtocol::Message& m);
    Platform::CommPort* PortFor(int portNumber);
    void LendPort(Platform::CommPort* port);

    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_buffer;
    // Events, and answers to questions asked for later, that came while a call waited for its
    // own answer; delivered in their order once it has returned.
    std::vector<KeyingProtocol::Message> m_pendingFrames;
    struct Later {
        QPointer<QObject> context;
        std::function<void(const QVariant&)> answered;
        std::function<void(const QString&)> failed;
        QString what;
    };
    std::map<quint32, Later> m_later;
    quint32 m_nextId = 1;
    int m_fdChannel = -1;
    int m_restarts = 0;
    bool m_exiting = false;
    bool m_awaiting = false;
    int m_cwPort = 0;
    int m_fsPort = 0;
    std::map<int, std::unique_ptr<Platform::CommPort>> m_ports;
    // What the keying program has been told, replayed when it is started again.
    std::vector<KeyingProtocol::Message> m_journal;
    Winkey m_winkey;
};

// The program's keying object, when it is the keying program's (tests may install other
// keying services).
inline CWInt* KeyingObject() { return dynamic_cast<CWInt*>(gCWInt); }

namespace TovoLoggerCommon {

// Ends a keying program left running by an earlier run (known by its pid file).
void CloseKeylinkWindow();

}  // namespace TovoLoggerCommon
