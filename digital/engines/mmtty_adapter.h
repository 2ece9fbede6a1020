#pragma once
// A digital window's side of the MMTTY engine: the handlers of the control's events, the
// switch word (AFC, NET, REV) and its flags, MMTTY.INI, the profile macros, MMTTY's setup and
// exit, the start-up retries and the window caption. One adapter per digital window; what it
// needs of the window is the host contract MmttyHost, which the window implements.

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "digital/engines/mmtty_control.h"

class RadioInterface;

// The window's buttons the adapter colours, and their colours.
enum class MmttyButton { Tx, Rx, Afc };
enum class MmttyColour {
    ButtonFace,  // the system button face: off
    PaleGreen,   // (192, 255, 192): an engine button that is on
    Green,       // (0, 192, 0): receiving
    Red,         // transmitting
};

// What the adapter needs of its digital window. Window 1 works for radio 1, window 2 for
// radio 2; every call concerns the host's own window unless it says otherwise.
class MmttyHost {
public:
    virtual ~MmttyHost() = default;

    // ---- what the window shows ----
    virtual void SetCaption(const QString& caption) = 0;
    // Received text into the window's received-text entry (DigitalProcessing.RxComData) with
    // the window's RX index, 4 for window 1 and 9 for window 2.
    virtual void RxComData(const QString& text, int rxIndex) = 0;
    // cmdTx, cmdAbort, and FldigiLockCtrl (captioned "AFC" under MMTTY).
    virtual void ColourButton(MmttyButton button, MmttyColour colour) = 0;
    // Window 2's Align button.
    virtual void SetAlignEnabled(bool enabled) = 0;
    // TXBufAlreadySent False and the TX box rtfTx emptied.
    virtual void ClearTransmitBox() = 0;
    // LoadRTTYini: the window's RTTY-side settings (also the AFC flag from "MMTTYAFC1"/"MMTTYAFC2").
    virtual void LoadRTTYini() = 0;

    // ---- window state ----
    virtual QString PortType() const = 0;            // gDigitalPortType of the window
    virtual QString MmttyPath() const = 0;           // "MMTTY1 Path" / "MMTTY2 Path"
    virtual QString KeyingType() const = 0;          // gMMTTYType1 / gMMTTYType2: "AFSK" or "FSK"
    virtual bool IsGiveMMTTYHelp() const = 0;
    virtual bool IsLoading() const = 0;
    virtual bool IsUnloading() const = 0;
    virtual bool IsAborted() const = 0;
    virtual void SetIsAborted(bool on) = 0;
    virtual void SetIsTransmitting(bool on) = 0;
    virtual void SetIsStopRequested(bool on) = 0;
    virtual bool IsAutoTRXUpdate() const = 0;        // gAutoTRXUpdate1 / gAutoTRXUpdate2
    virtual bool IsSfcEnabled() const = 0;           // gSfcEnabled1 / gSfcEnabled2
    virtual QString SfcFrequencyText() const = 0;    // Hz
    virtual QString DisplayCaptionFreq() const = 0;  // "Exact" (default) or "Radio"

    // ---- the digital transmit state of the window's layer ----
    virtual void SetDigitalXmitOn(bool on) = 0;      // gDigitalXmitOn
    virtual void SetDigitalTransmitting(bool on) = 0;  // gDigitalTransmitting
    virtual void SetSendGuard(bool on) = 0;          // gSendGuard1 / gSendGuard2

    // ---- station ----
    virtual RadioInterface* WindowRadio() = 0;       // DIRadio
    virtual RadioInterface* ActiveRadio() = 0;       // Station.ActiveRadio
    virtual void StationSetXmit(bool transmitting, const QString& caption) = 0;
    virtual bool IsMultiComputer() const = 0;
    // EntryWindow.SetDotColors on the entry window of radio 1 or 2.
    virtual void SetDotColors(int entryWindowNr) = 0;
    virtual void RefocusEntryWindow() = 0;
    // The window's digital port closed (TovoPort.ClosePort) when it has one.
    virtual void CloseDigitalPort() = 0;
    virtual void EnableTimer2() = 0;

    // ---- the digital end of transmission, its steps run for this window ----
    virtual void EndStepF() = 0;  // focus
    virtual void EndStepM() = 0;  // deferred "{END}" macros
    // Repeat re-arm: the red dot of entry window dotWindowNr, the repeat timer of timerWindowNr.
    virtual void EndStepR(int dotWindowNr, int timerWindowNr) = 0;
    // Whether the dueling-CQ hand-over's conditions hold now, and the hand-over itself. A
    // hand-over of window 2 holds its send guard until it ends; the host then lets it go.
    virtual bool IsDuelingHandOverDue() = 0;
    virtual void EndStepD() = 0;
    virtual void EndStepN() = 0;  // notify the radio, start a pending SCQ
};

class MmttyAdapter : public QObject {
    Q_OBJECT
public:
    MmttyAdapter(int windowNr, MmttyHost& host, QObject* parent = nullptr);
    ~MmttyAdapter() override;

    int WindowNr() const { return m_windowNr; }
    MmttyControl* Control() const { return m_control.get(); }

    // The command line of property 11: path, size switch of "MMTTY Window Size" ("Normal" -r,
    // "Small" -t, "Medium1" -s, "Medium2" -u; any other size none), " -a" unless on top, " -Z".
    static QString CommandLine(const QString& path, const QString& windowSize, bool onTop);

    // The engine start of the window's MMTTY branch, from setting the command line on: takes
    // the installed engine's control, starts it, registers, loads the RTTY side and (window 1)
    // MMTTY.INI. Without an engine the status line says so once and nothing else changes:
    // false, and the window keeps no engine.
    bool StartEngine(const QString& commandLine);
    // Takes the installed engine's control unless the window has one; without an engine the
    // status line says "MMTTY: not available" and the answer is false.
    bool AcquireEngine();
    // Drops the control (the window switched engine); MMTTYLoaded 0.
    void ReleaseEngine();

    // ---- window operations ----
    void UpdateMMTTYCaption();
    QString CheckForProfiles(QString& message);
    void CloseMMTTY();
    void MMTTYtimer_Timer();
    void mnusetupmmtty_Click();
    void FldigiLockCtrl_Click();  // "AFC"
    void FldigiRevCtrl_Click();   // "HAM"
    void TurnMTYAFCOn() { SetMMTTYSwitch(0, SwitchBits(), MmttyMessages::kAfcBit); }
    void TurnMTYAFCOff() { SetMMTTYSwitch(1, SwitchBits(), MmttyMessages::kAfcBit); }
    void TurnMTYNetOn() { SetMMTTYSwitch(0, SwitchBits(), MmttyMessages::kNetBit); }
    void TurnMTYNetOff() { SetMMTTYSwitch(1, SwitchBits(), MmttyMessages::kNetBit); }
    void TurnMTYRevOn() { SetMMTTYSwitch(0, SwitchBits(), MmttyMessages::kRevBit); }
    void TurnMTYRevOff() { SetMMTTYSwitch(1, SwitchBits(), MmttyMessages::kRevBit); }
    // The window's message to MMTTY (method 33), its profile macros taken out first.
    void SendText(QString text);

    // ---- module routines of DigitalMMTYIo, for this window ----
    void SetMMTTYSwitch(int action, int bits, int bit);
    void MMTTYAFCWithCQ(int action);
    void ExitMMTTY();
    void SetupMMTTY();
    void MMTTYAFCSetup();

    // ---- the control's events ----
    void XMMR_Connected();                          // 9
    void XMMR_Character(int code);                  // 10
    void XMMR_TransmitState(int state);             // 11
    void XMMR_Status(int code);                     // 12
    void XMMR_FrequencyBlock(const QList<qint32>& block);  // 13
    void XMMR_Value(int value);                     // 15 (window 1)
    void XMMR_Switches(int word);                   // 16
    void XMMR_Text(const QString& text);            // 23 (window 1)

    // ---- window members ----
    int MMTTYLoaded() const { return m_loaded; }
    bool MMTTYConnected() const { return m_connected; }
    int MarkFreq() const { return m_markFreq; }
    int SpaceFreq() const { return m_spaceFreq; }
    int ShiftFreq() const { return m_shiftFreq; }
    const QList<qint32>& MMTTYFreqBlock() const { return m_freqBlock; }
    int MMTTYInitRetries() const { return m_initRetries; }
    bool IsMMTTYRetryActive() const { return m_retryActive; }
    // A kick or the end of a retry is still to come from the timer.
    bool IsRetryPending() const { return m_retryTimer.isActive(); }
    bool IsHamDefaultAfterTx() const { return m_hamDefaultAfterTx; }
    qint32 MMTTYhWnd() const { return m_engineWindow; }
    int PrevSwitchBits() const;
    // The window's switch word and flags (DigitalMMTYIo's globals of this window).
    int& SwitchBits();
    bool& AfcOn();
    bool& NetOn();
    bool& RevOn();
    double& CaptionFrequency();
    // The RX index of the window's received text.
    int RxIndex() const { return m_windowNr == 1 ? 4 : 9; }
    QTimer& MMTTYtimer() { return m_mmttyTimer; }

private:
    void Connect();
    MmttyControl& Engine() const;
    QString WindowTag() const;
    void StartFailed();
    void KickStep();
    // The steps back to receive; true when a hand-over now holds the send guard.
    bool BackToReceive();
    // Window 1's handlers show an error's description; window 2's report it to the error log.
    template <class F>
    void Handle(const char* name, bool showErrors, F&& body);

    int m_windowNr;
    MmttyHost& m_host;
    std::unique_ptr<MmttyControl> m_control;
    int m_loaded = 0;
    bool m_connected = false;
    int m_markFreq = 0;
    int m_spaceFreq = 0;
    int m_shiftFreq = 0;
    QList<qint32> m_freqBlock;
    int m_initRetries = 0;
    bool m_retryActive = false;
    int m_kick = 0;  // the kicks left in the current retry
    QTimer m_retryTimer;
    bool m_hamDefaultAfterTx = false;
    qint32 m_engineWindow = 0;
    int m_prevSwitchBits = 0;  // window 1's member; window 2 uses gMMTTYPrevBits2
    QTimer m_mmttyTimer;
};

// The module routines by their names, for callers that hold the window's adapter; window 2's
// twins (suffix 2) are the same routines on window 2's adapter.
namespace DigitalMMTYIo {
inline void SetMMTTYSwitch(MmttyAdapter& form, int action, int bits, int bit) { form.SetMMTTYSwitch(action, bits, bit); }
inline void MMTTYAFCWithCQ(MmttyAdapter& form, int action) { form.MMTTYAFCWithCQ(action); }
inline void ExitMMTTY(MmttyAdapter& form) { form.ExitMMTTY(); }
inline void SetupMMTTY(MmttyAdapter& form) { form.SetupMMTTY(); }
inline void MMTTYAFCSetup(MmttyAdapter& form) { form.MMTTYAFCSetup(); }
}  // namespace DigitalMMTYIo
