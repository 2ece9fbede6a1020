#pragma once
// The keying object of the keying program: the settings the logger passes, the reading side
// of the shared block, sending and the keying events. Line keying runs on a keying thread of
// its own so the logger's calls are answered while CW goes out; every member is safe to call
// from both threads.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

#include "radio/cw/shared_block.h"

namespace Keylink {

class KeyClock;
class KeyingEngine;
class KeyingThread;
class KeylinkMain;
class KeyingPort;
class Winkey;

// The lines the engine keys and the footswitch it watches.
class KeyingHardware {
public:
    virtual ~KeyingHardware() = default;
    // False when the keying port's serial control is missing (the element passes untimed).
    virtual bool KeyDown() = 0;
    virtual bool KeyUp() = 0;
    virtual bool FootswitchPressed() = 0;
};

#define KEYLINK_PROPERTY(Type, Name, Init)                  \
public:                                                     \
    Type Name() const {                                     \
        std::lock_guard<std::recursive_mutex> l(m_mutex);   \
        return m_##Name;                                    \
    }                                                       \
    void Set##Name(const Type& v) {                         \
        std::lock_guard<std::recursive_mutex> l(m_mutex);   \
        m_##Name = v;                                       \
    }                                                       \
                                                            \
private:                                                    \
    Type m_##Name = Init;

class CWInt : public QObject, public KeyingHardware {
    Q_OBJECT
public:
    // The object maps the shared block, as its creation does; main may be null in tests.
    explicit CWInt(KeylinkMain* main, QObject* parent = nullptr);
    ~CWInt() override;

    KEYLINK_PROPERTY(int, FSPortAddress, 0)
    KEYLINK_PROPERTY(int, MainProgramProcess, 0)
    KEYLINK_PROPERTY(int, MainProgramThread, 0)
    KEYLINK_PROPERTY(int, CWPort, 0)
    KEYLINK_PROPERTY(int, CWPortAddress, 0)
    KEYLINK_PROPERTY(bool, IsCWWindowOpen, false)
    KEYLINK_PROPERTY(int, PTTDelay, 0)
    KEYLINK_PROPERTY(bool, IsLeadingZeroFilled, false)
    KEYLINK_PROPERTY(bool, IsPreventStopSending, false)
    KEYLINK_PROPERTY(bool, IsWinkeyTwoLeadPot, false)
    KEYLINK_PROPERTY(bool, IsRaiseSendingError, false)
    KEYLINK_PROPERTY(int, RadioNr, 1)
    KEYLINK_PROPERTY(bool, IsWinkeyAutospace, false)
    KEYLINK_PROPERTY(bool, IsWinkeySidetone, false)
    KEYLINK_PROPERTY(bool, IsWinkeyUse2ndOutput, false)
    KEYLINK_PROPERTY(bool, IsWinkeyPaddelOnlySidetone, false)
    KEYLINK_PROPERTY(bool, IsSendSentCharacter, false)
    KEYLINK_PROPERTY(QString, SentCharacters, {})
    KEYLINK_PROPERTY(QString, mode, {})
    KEYLINK_PROPERTY(int, CutNumberStyle, 0)
    KEYLINK_PROPERTY(bool, IgnoreWinkeyPot, false)
    KEYLINK_PROPERTY(int, XmitDelay, 0)
    KEYLINK_PROPERTY(int, LPT3, 0)
    KEYLINK_PROPERTY(int, LPT2, 0)
    KEYLINK_PROPERTY(int, LPT1, 0)
    KEYLINK_PROPERTY(QString, CallSent, {})
    KEYLINK_PROPERTY(int, HoldWPM, 0)
    KEYLINK_PROPERTY(double, weight, 0.5)
    KEYLINK_PROPERTY(QString, MyCall, {})
    KEYLINK_PROPERTY(QString, SendString, {})
    KEYLINK_PROPERTY(int, NumToSend, 0)
    KEYLINK_PROPERTY(int, ContestWordSpacing, 7)
    KEYLINK_PROPERTY(int, WinkeyKeyingMode, 0)
    KEYLINK_PROPERTY(bool, IsWinkey, false)

public:
    QString FSPortNumber() const;
    void SetFSPortNumber(const QString& v);
    KeyingPort* FSCommPort() const;
    QString AppPath() const;
    void SetAppPath(const QString& path);
    QString WinkeyPin5Func() const;
    void SetWinkeyPin5Func(const QString& v);
    QString WinkeyToneFreq() const;
    void SetWinkeyToneFreq(const QString& v);
    Winkey* WinKeyObj() const { return m_winkey; }
    void SetWinKeyObj(Winkey* w) { m_winkey = w; }
    bool IsMonitorOn() const;
    void SetIsMonitorOn(bool on);
    KeyingPort* CommPort() const;
    QString CallToSend() const;
    void SetCallToSend(const QString& call);
    bool IsSending() const;
    void SetIsSending(bool sending);
    int waitUnits() const { return m_waitUnits; }
    int wpm();
    void Setwpm(int speed);

    // Methods.
    void SetWPMPrivate(int speed);
    void waitunit(int waitUnits, double num, bool sleep);
    void sendstr(const QString& text, const QString& radiomode, int delay);
    void SendImmediate(const QString& text);
    void sendCW();
    // Line keying of one send; a send started later ends this one at its next element.
    void sendCW(quint64 send);
    void RaiseMessageCompleted() { emit MessageCompleted(); }
    void RaiseWinkeyManualSpeed(int speed) { emit WinkeyManualSpeed(speed); }
    void Initialize(int portNumber);
    void SetComPort(int portNumber);
    void SetFSComPort(int fsPortNumber);
    void RaiseOnComm(int index) { emit OnComm(index); }
    void RetrieveFromFileMap(bool updatewpm = true);
    QString RetrievePartialFromFileMap(bool updatewpm = true);
    void Tune();
    void TuneStop();
    void CloseCommPort();
    QString Version() const;
    int ProcessID() const;
    void RaiseCallFinished() { emit CallFinished(); }
    QString StringWithLeadingZeros(const QString& text) const { return text; }
    void StoppedSending();
    void WinkeyNotDetected() { emit WinkeyNotDetectedEvent(); }
    void RaiseSendingError() { emit SendingError(); }
    void RaisePaddleInterrupt() { emit PaddleInterrupt(); }
    void StopSending();
    void ExitProgram();
    void RaiseWinkeyVersionEvent(int num) { emit WinkeyVersion(QString::number(num)); }
    void RaiseTwoThirdsFull() { emit TwoThirdsFull(); }
    void ReversePaddles(bool on);
    void LeadTime(int v);
    void TailTime(int v);
    void CharExtension(int v);
    void KeyComp(int v);
    void HangTime(int v);
    void RaiseSentCharacter(const QString& text);
    void CWWindowOpen(bool open) { SetIsCWWindowOpen(open); }
    void RaiseFSOnDetected() { emit FSOnDetected(); }

    // Keying lines (the engine's hardware).
    bool KeyDown() override;
    bool KeyUp() override;
    bool FootswitchPressed() override;

    // The engine and its timing (tests run the engine synchronously in virtual time).
    KeyingEngine& Engine() { return *m_engine; }
    void SetClock(KeyClock* clock);
    void SetHardware(KeyingHardware* hardware);
    void SetSynchronousSending(bool on) { m_synchronous = on; }
    // Whether the logger asked for a stop since this send began.
    bool IsStopRequestedSinceStart() const;
    // Each sendstr starts a new send; keying of an older one ends at its next element.
    quint64 CurrentSend() const;
    bool IsCurrentSend(quint64 send) const;
    // The end of a send's keying: the sending state is cleared only while no later send has
    // begun, and the send's end is reported either way, once.
    void EndSend(quint64 send);
    // Blocks until the keying thread has nothing queued (tests and shut-down).
    void WaitUntilIdle();

signals:
    void CallFinished();
    void MessageCompleted();
    void OnComm(int index);
    void PaddleInterrupt();
    void SendingError();
    void Sleeping();
    void StoppedSendingEvent();
    void TwoThirdsFull();
    void WinkeyManualSpeed(int speed);
    void WinkeyVersion(const QString& version);
    void WinkeyNotDetectedEvent();
    void FSOnDetected();

private:
    void RunKeying(std::function<void()> task);
    void WriteSending(bool sending);

    mutable std::recursive_mutex m_mutex;
    KeylinkMain* m_main = nullptr;
    Winkey* m_winkey = nullptr;
    std::unique_ptr<Winkey> m_ownWinkey;
    KeyingPort* m_commPort = nullptr;
    KeyingPort* m_fsCommPort = nullptr;
    int m_FSPortNumber = 0;
    QString m_AppPath;
    int m_WinkeyPin5Func = 0;
    int m_WinkeyToneFreq = 0;
    bool m_IsMonitorOn = false;
    QString m_CallToSend;
    bool m_IsSending = false;
    int m_wpm = 0;
    int m_waitUnits = 0;
    quint32 m_stopsAtStart = 0;
    quint64 m_send = 0;
    bool m_synchronous = false;
    std::unique_ptr<KeyClock> m_ownClock;
    std::unique_ptr<KeyingEngine> m_engine;
    std::unique_ptr<KeyingThread> m_thread;
    KeyingHardware* m_hardware = this;
};

}  // namespace Keylink
