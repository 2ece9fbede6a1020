#pragma once
// The DXP-38 hardware RTTY modem on a serial port: its command set, the set-up built from the
// settings, the reply parser and the tuning indicator.
//
// Every command byte crosses the wire as a frame of two bytes, 0x80 and the byte; a command's
// parameters follow as one more frame each. The modem answers with the same frames (0x80 and a
// status code) and sends its received RTTY and test-mode screens unframed. The object holds no
// port of its own: the window that drives the modem (its host) gives it an output path and the
// display controls it draws on, through the host contract below.
//
// The modem's waits (the 250 ms before PTT off, the reset cycle) are timer continuations on the
// host's clock, so the port, the windows and the rest of the program run on while they last.

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// True while the modem is in its test mode. The host windows set it and clear it; the modem
// object only reads it.
inline bool gDxpTestMode = false;

// Where the modem's waits run: the program's timers, or a test's clock.
class Dxp38Clock {
public:
    virtual ~Dxp38Clock() = default;
    // Runs due once ms milliseconds have passed, unless context is destroyed before.
    virtual void After(int ms, QObject* context, std::function<void()> due) = 0;
};

// The program's timers.
Dxp38Clock& ProgramDxp38Clock();

// The picture box a host shows the tuning indicator in ("Tuningind"), with the drawing
// operations of a picture box.
class Dxp38TuningBox {
public:
    virtual ~Dxp38TuningBox() = default;
    // Clears the drawing.
    virtual void Cls() = 0;
    // The user coordinates from now on: x from left to right, y from top to bottom.
    virtual void Scale(double left, double top, double right, double bottom) = 0;
    // Prints text with its top-left corner at the current position (x, y).
    virtual void Print(double x, double y, const QString& text) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, const QColor& color) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The host-window contract: the digital window or extra receive window that owns the modem's
// port. It hands each received chunk of its port to the modem object's ReadRecievedChr and
// shows only the text that comes back.
class Dxp38Host {
public:
    virtual ~Dxp38Host();

    // Writes the bytes to the host's serial port unchanged (a closed port throws).
    virtual void SendCommand(const QByteArray& text) = 0;
    // The tuning indicator's picture box.
    virtual Dxp38TuningBox& Tuningind() = 0;
    // Lays the window out again (the tuning indicator was shown or hidden).
    virtual void Form_Resize() = 0;
    // The host's entry into the modem's test mode, when the modem shows its test prompt. A host
    // without one (digital window 2) keeps this default, which fails like a call of a missing
    // procedure: the error reaches the host's port event, which drops that received text.
    virtual void mnuDXPTestMode_Click();
    // The reset cycle's unload of the host window: its own unload handling runs and its serial
    // port closes. The host may destroy its modem object here.
    virtual void UnloadHostForm() = 0;
    // The reset cycle's show of the host window again: its load starts its engine anew, which
    // opens the port, makes a new modem object and runs InitializeDXP38.
    virtual void ShowHostForm() = 0;
    // The clock the modem's waits run on (the program's timers unless a test gives its own).
    virtual Dxp38Clock& Clock() { return ProgramDxp38Clock(); }

    // Whether a reset cycle of this host is under way (from its start until the host has been
    // shown again). The cycle belongs to the host, not to the modem object, so it survives the
    // unload that ends that object.
    bool IsResetRunning() const { return m_resetRunning; }

private:
    friend class Dxp38TNC;
    // Starts the cycle: after firstWaitMs (0: at once, in the caller) 80 09 goes out, then the
    // unload after 3000 ms and the show 5000 ms after that. False when one is already running.
    bool StartResetCycle(int firstWaitMs);
    void ResetCycleSendReset();
    void ResetCycleUnload();
    void ResetCycleShow();

    bool m_resetRunning = false;
    // The context of the cycle's pending steps: they die with the host.
    std::unique_ptr<QObject> m_resetContext;
};

class Dxp38TNC : public QObject {
    Q_OBJECT
public:
    // The waits of the modem's sequences, in ms.
    static constexpr int kPttOffWaitMs = 250;
    static constexpr int kResetAnswerWaitMs = 1500;
    static constexpr int kResetUnloadWaitMs = 3000;
    static constexpr int kResetShowWaitMs = 5000;

    // The frame byte.
    static constexpr char kFrame = '\x80';

    explicit Dxp38TNC(QObject* parent = nullptr);
    ~Dxp38TNC() override;

    // Keeps host as HostForm and clears BypassSearch.
    void InitHostForm(Dxp38Host* host);
    Dxp38Host* HostForm() const { return m_host; }
    // Passes the bytes to the host's SendCommand (no host: ObjectNotSetError).
    void SendCommand(const QByteArray& cmdData);

    // The set-up sequence from the settings; PTT off follows 250 ms later, then the tuning
    // indicator's centre is read. A failing command stops the sequence there.
    void InitializeDXP38();
    // The reset cycle: 80 09 at once, the host unloaded 3000 ms later and shown again 5000 ms
    // after that. Nothing when one is already running for the host.
    void HardwareReset();
    // Takes one received chunk as it arrived and returns the text to show.
    QString ReadRecievedChr(const QByteArray& data);

    // Fixed commands.
    void SetFSKMode();
    void SetRTTYMode();
    void PTTOn();
    void PTTOff();
    void Figures();
    void Letters();
    void SetEchoOn();
    void SetEchoOff();
    void SetToneSenseNormal();
    void SetToneSenseReverse();
    void SetTuningindOn();
    void SetTuningindOff();
    void SetRFGainOff();
    void SetRFGainMid();
    void SetRFGainHigh();
    void SetFilterWidthNarrow();
    void SetFilterWidthMid();
    void SetFilterWidthWide();

    // Commands from the settings; a value outside a switch's list sends nothing.
    void SetEcho();
    void SetToneSense();
    void SetTuningInd();
    void SetUSOS();
    void SetFSKPolarity();
    void SetDiddles();
    void SetRFGain();
    void SetFilterWidth();
    void SetSquelchLevel();
    void SetPTTDelay();
    void SetPTToffDelay();
    void SetBaudRate();
    void SetToneFreqs();

    // A setting's value as the one byte of two BCD digits: the last two decimal digits of the
    // rounded number ("5" gives 0x05, "20" 0x20, "150" 0x50).
    static char TwoDigitBcd(const QString& value);
    // The frames of a command byte and its parameter bytes.
    static QByteArray Frames(const QByteArray& bytes);

    // The parser's state (tests).
    const QByteArray& TempString() const { return m_tempString; }
    const QString& SearchStr() const { return m_searchStr; }
    bool TNCTrap() const { return m_tncTrap; }
    bool FreqCount() const { return m_freqCount; }
    bool BypassSearch() const { return m_bypassSearch; }
    int TuningIndCenter() const { return m_tuningIndCenter; }

private:
    Dxp38Host& Host() const;
    void Send(std::initializer_list<unsigned char> bytes);
    void DrawTuningIndicator(int offset);

    Dxp38Host* m_host = nullptr;
    QByteArray m_tempString;
    bool m_tncTrap = false;
    bool m_freqCount = false;
    QString m_searchStr;
    bool m_bypassSearch = false;
    int m_tuningIndCenter = 0;
};
