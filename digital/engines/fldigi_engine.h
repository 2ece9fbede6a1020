#pragma once
// fldigi as the decoding engine of a digital window: our own fldigi process, started with its own
// configuration folder in the data folder and an XML-RPC port of its own, and the window's three
// polls (received text, frequency and mode, transmit state).
//
// The engine starts and ends only the fldigi it started itself: another fldigi on the machine,
// even one titled like ours, is none of its business. Every wait (fldigi coming up, the pause after
// choosing the modem, the pause before ending it) is a timer continuation, so the program keeps
// running meanwhile, and no wait blocks it: fldigi is asked without waiting while it starts, and a
// fldigi that stops answering is asked the same way until it answers again.
//
// The window is the engine's host: the engine hands it what the polls find through FldigiHost,
// and reads from it the state of the window's radio.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "digital/engines/fldigi_xmlrpc.h"

// What a digital window gives its fldigi engine and takes from it.
class FldigiHost {
public:
    virtual ~FldigiHost() = default;

    // The window radio as the frequency poll needs it.
    struct RadioState {
        double radioFrequencyKHz = 0;  // the dial frequency (RadioInterface::RadioFrequency)
        double frequencyKHz = 0;       // the operating frequency (RadioInterface::Frequency)
        QString mode;                  // the radio's mode ("USB", "LSB", "RTTY", "AM" ...)
        double digiOffsetKHz = 0;      // the radio's DigiOffset
        bool autoTRXUpdate = false;    // gAutoTRXUpdate1/2
        bool captionFromRadio = false; // DisplayCaptionFreq is "Radio"
        bool digitalTransmitting = false;  // gDigitalTransmitting
    };
    // Asked at the start of each frequency poll; a radio without CAT takes its frequency here
    // (RadioInterface::UpdateNoRadioFrequency).
    virtual RadioState FldigiRadioState() = 0;
    // The radio's DigiOffset in kHz.
    virtual void FldigiSetDigiOffset(double kHz) = 0;
    // Received characters for the RX box of the given index (4 in window 1, 9 in window 2), one
    // character per call.
    virtual void PSKTextHandler(const QString& text, int rxIndex) = 0;
    // The caption after a frequency poll ("14070.15  DI1 Fldigi - BPSK31") and the caption
    // frequency in kHz (gCaptionFrequency1/2).
    virtual void FldigiCaption(const QString& caption, double captionFrequencyKHz) = 0;
    // fldigi's modem gave a known digital-mode number (already in gDigitalMode1/2); the Rev
    // button is usable with it or not.
    virtual void FldigiModeChanged(int digitalMode, bool revEnabled) = 0;
    // fldigi went to transmit ("tx" or "tune") while the window thought it received: transmit
    // flags, buttons and, when the logger did not start it, Station.SetXmit.
    virtual void FldigiTransmitStarted() = 0;
    // fldigi is back to receive after a transmission: flags, buttons, the radio's transmit state,
    // nClearTX when gDigitalTransmitting was set, and the end-of-transmission steps.
    virtual void FldigiTransmitEnded() = 0;
    // fldigi is up and polled: the window takes "Fldigi" as its InterfaceType and saves it.
    virtual void FldigiStarted() = 0;
    // fldigi could not be started or has been stopped: InterfaceType empty.
    virtual void FldigiStopped() = 0;
    // Our fldigi ended by itself (killed, crashed, closed by the operator) while it was the
    // window's engine: the engine has stopped its polls and lets go of it; the window tells the
    // operator, leaves transmit and can start fldigi again.
    virtual void FldigiLost() = 0;
    // A message for the operator's status line (a poll that failed, fldigi not answering).
    virtual void FldigiStatusMessage(const QString& text) = 0;
    // Where fldigi's window of that size (without the window manager's frame) opens when it has
    // no place of its own yet: its top-left on the screen; none leaves it to fldigi.
    virtual std::optional<QPoint> FldigiWindowPlace(const QSize& size) {
        (void)size;
        return std::nullopt;
    }
};

class FldigiEngine : public QObject {
    Q_OBJECT
public:
    // windowNr 1 (DigitalInterface) or 2 (DigitalIo2).
    FldigiEngine(int windowNr, FldigiHost* host, QObject* parent = nullptr);
    ~FldigiEngine() override;

    // The fixed XML-RPC port of the window's fldigi (moved under test) and its title.
    static quint16 PortFor(int windowNr);
    static QString TitleFor(int windowNr);
    // The fldigi configuration folder of the window in the data folder ("fldigi1", "fldigi2").
    static QString ConfigDirFor(int windowNr);
    // The program to start: the "Fldigi1Path"/"Fldigi2Path" setting when it names a program,
    // else fldigi on the search path; empty when there is none.
    static QString ProgramFor(int windowNr);
    // Writes fldigi_def.xml into the folder when it lacks one, so that fldigi skips its first-run
    // wizard (it would never open its port), and gives fldigi the sound this machine has: the
    // desktop's sound server (PulseAudio, or PipeWire's PulseAudio side) where it answers, else
    // the sound card, else none. A sound system already named stays (the operator's or fldigi's
    // choice), unless it is a sound server that does not answer: fldigi would stop at a box of its
    // own and never answer. What this program chose itself is chosen again at each start, so
    // "none" for want of a server gives way once the server answers. False when the folder cannot
    // be made or written.
    static bool PrepareConfigDir(const QString& dir);
    // What keeps the fldigi of this settings folder from hearing and sending, in the operator's
    // words and short enough for the status line; empty when its sound system looks usable.
    static QString SoundProblem(const QString& dir);
    // fldigi keeps its window's place in fldigi.prefs of its settings folder. A folder without
    // one (no file, no place, or fldigi's own first 50,50) gets the place given; a place fldigi
    // or the operator chose stays. False when the file cannot be written.
    static bool PlaceWindow(const QString& dir, const QPoint& topLeft);
    // The size of fldigi's window as the logger starts it (waterfall only).
    static QSize WindowSize(const QString& dir);
    // The modem fldigi ran last in the window (chosen again at its start).
    static QString LastModem(int windowNr);
    // The window's digital mode number for fldigi's modem name; 0 for a modem the table lacks.
    static int DigitalModeOf(const QString& modemName);
    // The digital mode number a window shows and logs from the moment it starts fldigi: that of
    // the modem fldigi will be set to; for a modem the table lacks, the number the window had
    // with it last (it stays while such a modem runs), else RTTY's.
    static int StartingDigitalMode(int windowNr);

    // Starts fldigi; returns at once. Ready when fldigi answers "fldigi.name": then the version is
    // asked (window 1), the last modem chosen, the mode read, rig control taken, the polls run and
    // the host told FldigiStarted. No answer within the start limit: a message, our process ended.
    void LoadFldigi();
    // Stops the polls, gives back rig control, stores the modem as the last one, ends fldigi and
    // then our process. Returns at once; Stopped() follows.
    void UnloadFldigi();

    // The polls, as the timers run them.
    void PollFldigiRxText();
    void FldigiUpdateFreq();
    void GetFldigiMode();
    void CheckFldigiTRXState();

    // The Lock and Rev buttons: the new state, after telling fldigi.
    bool FldigiLockCtrl_Click();
    bool FldigiRevCtrl_Click();

    // The client the window talks through; none until fldigi has answered (a port that does not
    // answer yet must not hold up the window's calls).
    clsFldigiXMLRPC* Client() { return m_starting ? nullptr : m_client.get(); }
    // Talks to the fldigi that answers on the port without starting or polling one: the
    // transmit path's calls then reach it (a stand-in server under test).
    void AttachClient(quint16 port) {
        m_client = std::make_unique<clsFldigiXMLRPC>();
        m_client->Initialize(port);
    }
    bool FldigiLoaded() const { return m_fldigiLoaded; }
    // What keeps the fldigi of the last start from hearing and sending (SoundProblem); empty
    // when its sound looked usable.
    QString SoundProblemText() const { return m_soundProblem; }
    bool IsStarting() const { return m_starting; }
    QString FldigiTrxState() const { return m_fldigiTrxState; }
    bool IsFldigiLockOn() const { return m_isFldigiLockOn; }
    bool IsFldigiRevOn() const { return m_isFldigiRevOn; }
    QString LastRigFrequencyText() const { return m_lastRigFrequencyText; }
    QString LastSidebandMode() const { return m_lastSidebandMode; }
    qint64 ProcessId() const;
    bool IsRunning() const;
    int WindowNr() const { return m_windowNr; }

    // Interval of each poll's timer.
    int RxTextInterval() const { return m_rxTextTimer.interval(); }
    int StatusInterval() const { return m_statusTimer.interval(); }
    int TrxStatusInterval() const { return m_trxStatusTimer.interval(); }
    // Whether any of the three polls is still armed.
    bool IsPolling() const {
        return m_rxTextTimer.isActive() || m_statusTimer.isActive() || m_trxStatusTimer.isActive();
    }

    // How long fldigi may take to answer after its start (tests shorten it).
    void SetStartLimitMs(int ms) { m_startLimitMs = ms; }
    static constexpr int kStartLimitMs = 30000;
    static constexpr int kReadyPollMs = 250;
    // How long one question asked without waiting (the port check, the start-up and silence
    // probes) may go unanswered.
    static constexpr int kProbeTimeoutMs = 1500;

signals:
    // The start ended: fldigi answers (true) or it gave up (false).
    void Started(bool ok);
    // UnloadFldigi finished: our fldigi process is gone.
    void Stopped();

private:
    using Answered = void (FldigiEngine::*)(const FldigiXmlRpc::Response&);
    // Asks "fldigi.name" without waiting; the answer goes to the member. One question at a time.
    void Ask(Answered then);
    bool Asking() const { return !m_question.isNull(); }
    static bool AnswersAsFldigi(const FldigiXmlRpc::Response& r);
    void PortChecked(const FldigiXmlRpc::Response& r);
    void StartProcess();
    void StartFailed(const QString& text);
    void ReadyAnswered(const FldigiXmlRpc::Response& r);
    void ProcessEnded();
    // A poll found the client silenced: asks whether fldigi answers again, telling the operator once.
    bool PollSilenced();
    void SilenceAnswered(const FldigiXmlRpc::Response& r);
    void ReadyPoll();
    void ContinueStart();
    void FinishStart();
    void FinishUnload();
    void EndProcess();
    void StopPolls();
    void Report(const QString& text);
    void ReportIfFailed(const QString& what);
    QString LastModeKey() const;
    QString LastModeNumberKey() const;
    int RxIndex() const { return m_windowNr == 2 ? 9 : 4; }

    int m_windowNr;
    FldigiHost* m_host;
    std::unique_ptr<clsFldigiXMLRPC> m_client;
    QProcess* m_process = nullptr;
    QTimer m_rxTextTimer;
    QTimer m_statusTimer;
    QTimer m_trxStatusTimer;
    QTimer m_readyTimer;
    QElapsedTimer m_startClock;
    int m_startLimitMs = kStartLimitMs;
    bool m_starting = false;
    bool m_unloading = false;
    bool m_fldigiLoaded = false;
    QString m_fldigiTrxState = QStringLiteral("receive");
    bool m_isFldigiLockOn = false;
    bool m_isFldigiRevOn = false;
    QString m_lastRigFrequencyText = QStringLiteral("0");
    QString m_lastSidebandMode;
    // The modem name the last mode reading gave.
    QString m_lastModemName;
    QString m_soundProblem;
    // One message per spell of failures: set when a poll failed, cleared by the next good one.
    bool m_pollFailing = false;
    // The last transmit-state poll got no answer.
    bool m_trxPollFailed = false;
    QPointer<FldigiXmlRpc::PendingCall> m_question;
    // The operator has been told that fldigi does not answer; cleared when it answers again.
    bool m_silenceTold = false;
};
