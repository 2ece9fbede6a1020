#pragma once
// The WinKeyer driver: opens the keyer's host mode, detects its revision, loads the keyer
// settings, feeds the text to send into the keyer's buffer with the in-text macros expanded,
// corrects a call still waiting in the buffer, and turns the bytes the keyer sends back
// (echoed characters, status, speed-pot readings) into the keying object's events.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace Keylink {

class CWInt;
class KeylinkMain;
class KeyingPort;

class Winkey : public QObject {
    Q_OBJECT
public:
    explicit Winkey(KeylinkMain* main, QObject* parent = nullptr);

    KeyingPort* CommPort() const { return m_commPort; }
    void SetCommPort(KeyingPort* port) { m_commPort = port; }
    CWInt* CWIntObj() const { return m_cw; }
    void SetCWIntObj(CWInt* cw) { m_cw = cw; }

    QString NextChar;
    QString EchoStr;
    QString CallBeingSent;
    int CallBegin = -1;
    int MinSpeed = 0;
    int Rev = 0;
    int SpeedRange = 0;
    bool ReversePaddles = false;
    int LeadTime = 0;
    int TailTime = 0;
    int CharExtension = 0;
    int KeyComp = 0;
    int HangTime = 0;
    int PosCount = 1;
    bool IsSendingCall = false;

    // The keyer's revision (0 until it answers) and the port of the last init.
    static inline int gRevision = 0;
    static inline int gLastInitPort = 0;

    void SetManualSpeed(int speed) { m_manualSpeed = speed; }
    int ManualSpeed() const { return m_manualSpeed; }
    void reinit(int portNumber);
    void init(int portNumber, bool closeFirst = false);
    void init2();
    void GetPot();
    void LoadDefaults();
    void SetLeadTail();
    void SetCharExtension();
    void SetkeyComp();
    void SetPaddleSpeed(int minSpeed, int range);
    void term();
    void PutInt(int value);
    void PutChar(const QString& text);
    void OnComm();
    int HandleData();
    void sendCW(const QString& text, bool initial = true);
    void SetBufPTT(bool on, bool disablePttPin);
    void SetBufWPM(int speed);
    void SetWPM(int speed);
    void HostClose();
    void CancelWPM();
    void StoppedSending();
    void StopSending();
    void ClearBuf();
    void CallChanged();
    void Tune();
    void SetSidetone();
    void SetPinConfig();
    void SetPinAndBufWPM(int speed);
    void SendKeepAlive();

    bool IsPortOpen() const;
    QString Leftover() const { return m_leftover; }
    int PinByte() const { return m_currentPin; }

    // Replaces the pauses of the set-up (tests shorten them); the default lets events run.
    static void SetPauseFunction(std::function<void(int ms)> pause);

private:
    void Pause(int ms);
    void SetMode(int extra);
    void SetWeight();
    void Write(const QByteArray& bytes, const char* what);
    void HandleStatus(int s);
    void OpenPort(int portNumber, int pauseBefore, int pauseAfter);

    KeylinkMain* m_main;
    KeyingPort* m_commPort = nullptr;
    CWInt* m_cw = nullptr;
    int m_manualSpeed = 0;
    QString m_leftover;
    bool m_potSeen = false;
    int m_configuredPin = 0;
    int m_currentPin = 0;
    bool m_pttPin = false;
    bool m_echoSeen = false;
    bool m_paddleActive = false;
    bool m_sendPending = false;
    int m_feedPos = 1;
    int m_bufSpeed = 0;
    bool m_revisionExpected = false;
};

}  // namespace Keylink
