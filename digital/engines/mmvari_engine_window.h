#pragma once
// The MMVARI engine window of a digital window: instance 1 ("PSKEngine") serves digital
// window 1, instance 2 ("PSKEngine2") digital window 2. It hosts the modem and its displays,
// sets the modem up from the settings, and runs the transmit and receive road between the
// modem and its digital window. What it needs of the digital window and the station is the
// host contract MmvariHost, which the digital window implements.

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "digital/engines/mmvari_control.h"

class MMVARIRXBrowser;
class QMenu;
class QMenuBar;
class QImage;
class QKeyEvent;
class RadioInterface;
class TovoPort;

// What the engine window needs of its digital window and the station. Every call concerns
// the host's own digital window unless it names a window number.
class MmvariHost {
public:
    virtual ~MmvariHost() = default;

    // ---- received text ----
    // The digital window's PSKTextHandler: channels 0-3 (window 2: 5-8); 0 / 5 is box 0.
    virtual void PSKTextHandler(const QString& text, int channel) = 0;
    // No longer called: the engine window owns its multi-channel browser. Kept with empty
    // bodies so that hosts written against the earlier contract still build.
    virtual bool IsBrowserLoaded() const { return false; }
    virtual void RecieveDatafromMMVARI(const QString&, int) {}
    virtual void UnloadBrowser() {}
    // The digital window's receive boxes boxA and boxB exchange their text with its colours
    // (the swap buttons). A host whose boxes are not joined yet keeps them as they are.
    virtual void SwapRxBoxes(int boxA, int boxB) {
        (void)boxA;
        (void)boxB;
    }

    // ---- the digital window's buttons and TX box ----
    // transmitting: RX button plain and TX bold; otherwise RX bold and TX plain.
    virtual void ShowTransmitButtons(bool transmitting) = 0;
    // Digital window windowNr's TX button back to the button face, its RX button &HC000.
    virtual void ColourReceiveButtons(int windowNr) = 0;
    virtual void ClearTransmitBox() = 0;
    virtual void FocusTransmitBox() = 0;
    // The entry window the TX box defers to (window 2 in two-window mode: radio 2's).
    virtual bool IsEntryWindowMinimised() const = 0;

    // ---- program-wide state of the window ----
    virtual int PSKChannelCount() const = 0;          // gPSKChannelCount
    virtual QString KeyingType() const = 0;           // gMMVARIType1 / gMMVARIType2
    virtual int DigitalModeCode() const = 0;          // gDigitalMode1 / gDigitalMode2
    virtual void SetDigitalModeCode(int code) = 0;
    // The window's digital port (port manager: DigitalPortForDigitalInterface); nullptr: none.
    virtual TovoPort* DigitalPort() = 0;
    virtual bool IsShuttingDown() const = 0;
    virtual void SetDigitalXmitOn(bool on) = 0;       // gDigitalXmitOn
    virtual void SetDigitalTransmitting(bool on) = 0; // gDigitalTransmitting
    virtual void SetSendGuard(bool on) = 0;           // gSendGuard1 / gSendGuard2
    virtual void SetTransmittingDI(int windowNr) = 0; // DigitalLoggerIf.SetTransmittingDI
    virtual void SetFocusWindowNr(int nr) = 0;        // Station's focus window number

    // ---- station ----
    virtual RadioInterface* WindowRadio() = 0;        // see the window radio rule
    virtual RadioInterface* ActiveRadio() = 0;
    virtual void MakeActiveRadio(RadioInterface* radio) = 0;
    virtual void StationSetXmit(bool transmitting, const QString& caption) = 0;
    // EntryWindow.SetDotColors on entry window 1 or 2; colour -1 calls it without a colour.
    virtual void SetDotColors(int entryWindowNr, int colour) = 0;
    virtual void RefocusEntryWindow() = 0;
    virtual void FocusActiveWindow() = 0;             // focus to Station.ActiveWindow
    // A key pressed in the engine window, for the entry window's key handler (HandleAll False;
    // window 2 in two-window mode: radio 2's entry window).
    virtual void ForwardKey(QKeyEvent* event) = 0;

    // ---- the digital end of transmission, its steps run for this window ----
    virtual void EndStepM() = 0;
    // Repeat re-arm on the repeat timer of entry window timerWindowNr, no dot coloured.
    virtual void EndStepR(int timerWindowNr) = 0;
    // Focus, compared with the window radio's number.
    virtual void EndStepF(int windowRadioNr) = 0;
    virtual void EndStepN() = 0;
    virtual bool IsDuelingHandOverDue() = 0;
    virtual void EndStepD() = 0;

    // ---- modes, tuning and align ----
    // DigitalInterface.LoadMacros(name) and the window's set name (gMacroSetName1/2) = name.
    virtual void LoadButtonSet(const QString& name) = 0;
    // The digital window's auto-offset option (gAutoTRXUpdate1 / gAutoTRXUpdate2).
    virtual bool IsAutoTRXUpdate() const = 0;
    // The digital window's caption frequency in kHz (gCaptionFrequency1 / gCaptionFrequency2).
    virtual void SetCaptionFrequency(double kHz) = 0;
    // The entry window's self-spotting option (gSelfSpotOnTune).
    virtual bool IsSelfSpotOnTune() const = 0;
    virtual void SetSelfSpotOnTune(bool on) = 0;
    // The spot-local frequency of the entry window the window serves (window 2 in two-window
    // mode: radio 2's), kHz.
    virtual void SetSpotLocalFrequency(double kHz) = 0;
};

// The setup dialog's picture for the clock calibration: black, 8595 x 3495 twips, one pixel
// per spectrum point; the engine window scrolls it down a row per spectrum and draws the new
// row on top.
class MmvariClockSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidthTwips = 8595;
    static constexpr int kHeightTwips = 3495;
    explicit MmvariClockSurface(QWidget* parent = nullptr);
    QImage& Picture() { return *m_picture; }
    void Clear();
    // One spectrum: the picture moves down a row and the values (palette colours) fill row 0.
    void AddRow(const QList<QRgb>& colours);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QImage> m_picture;
};

class PskEngineWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kChannels = 4;

    PskEngineWindow(int instance, MmvariHost& host, QWidget* parent = nullptr);
    ~PskEngineWindow() override;

    int Instance() const { return m_instance; }
    // The loaded engine window of digital window n (1 or 2); nullptr when none is loaded.
    static PskEngineWindow* LoadedWindow(int n);
    bool IsLoaded() const { return m_loaded; }
    MmvariHost& Host() const { return m_host; }
    // The modem; a silent stand-in that sends nothing when MMVARI is not available.
    MmvariModem& Modem() const { return *m_modem; }
    bool IsModemAvailable() const { return m_available; }

    // The form load: takes the installed modem (none: the status line says "MMVARI: not
    // available" once), sets it up from the settings and shows the window.
    void Load();
    // The form unload.
    void Unload();
    void Initialize();
    void SavePSKSettings();
    void SetDigitalMode();
    void SetFSKSettings();
    void setHW();
    int GetViewIndex() const;

    // ---- transmit and receive ----
    void SendTXString(const QString& text);
    void SendTXChar(int code);
    void cmbTX_Click(const QString& message, bool fromButton);
    void BtnTX_OnLButtonClick();
    void StopTX();
    void cmbRX_Click();
    void BtnTXOFF_OnLButtonClick();
    void BtnTX_Tone();  // BtnTX event 10
    void AbortTX();
    void AFCon();
    void AFCoff();
    void BtnAFC_PushedToggled(int channel);
    // state: 1 True, 0 False, anything else leaves the button.
    void NetTriggerswitch(int state);
    void BtnNET_OnLButtonClick();

    // ---- the modem's events ----
    void MMVARI_TransmitSwitched(int on);       // 12
    void MMVARI_TransmitState(int state);       // 13
    void MMVARI_TxToneMoved(int hz);            // 18
    void MMVARI_NetChanged(int state);          // 20
    void MMVARI_TextReceived(int channel, const QString& text);  // 22
    void MMVARI_PeriodicUpdate(int a, int b);   // 10
    void MMVARI_SpeedChanged(int channel);      // 15
    void MMVARI_RxToneMoved(int channel, int hz);  // 19
    void MMVARI_ModeChanged(int channel, int modeIndex, const QString& name);  // 21

    // ---- modes, tuning and align ----
    void ModeSelect_Click(int ch);
    void Speed_Click(int ch);
    void FillSpeedList(int ch);
    void Alignbtn_OnLButtonClick();
    // One tick of the UpdateFreq timer.
    void UpdateFreq_Tick();
    // The speed entries of an engine mode name; known False (list empty) for a name the
    // window does not recognise.
    static QStringList SpeedList(const QString& modeName, bool* known = nullptr);
    // The digital-mode code event 21 gives for the engine's mode index and the text of
    // Speed(0); 0 for an index outside 0-10.
    static int ModeCodeForModeIndex(int modeIndex, const QString& speedText);
    // The code event 15 gives for a channel's mode and speed texts; current when they say none.
    static int ModeCodeForSpeed(const QString& modeText, const QString& speedText, int current);
    // 1 for the upper radio-mode group, -1 for the lower, 0 for neither.
    static int RadioModeGroup(const QString& radioMode);
    // The window radio's dial frequency in whole Hz (0 for none).
    static qint64 DialFrequencyHz(double kHz);
    qint64 DialFreqHz = 0;
    double CaptionFrequency = 0;

    // ---- spectrum, filters and multi-channel receive ----
    // The left and right edges (Hz) of span item (0-5) around the align tone; the user-defined
    // item takes lower and upper.
    static QPair<int, int> SpanEdges(int item, int alignFreq, int lower, int upper);
    void mnuFFTWidth_Click(int item);
    // "FFT Type" item 0-3, "FFT Scale" item 0-1.
    void mnuFFTType_Click(int item);
    void mnuFFTScale_Click(int item);
    void mnuWaterfallAGC_Click();
    void mnuChannelMarkers_Click();
    void mnuShowAudioFreqOnly_Click();
    void mnuAlignAfterLeftClick_Click();
    void mnuTurnOffBPF_Click();  // the popup's "Turn Off Bandpass Filter"
    bool IsWaterfallAGC = false;
    QMenuBar* MenuBar() const { return m_menuBar; }
    QMenu* Popup() const { return m_popup; }
    // Band-pass item 1-4 (presets around p101(0)) or 5 (the dragged edges).
    void mnuBPF_Click(int item);
    void mnuBPFOnOff_Click();
    void XMMVView_ButtonDown(double hz, int x);
    void XMMVView_Moved(double hz, int x);
    void XMMVView_ButtonUp(double hz, int x);
    struct ChannelSlot {
        int low = 0, high = 0, centre = 0;
    };
    // The slots of count browser channels between the search band's edges.
    static QList<ChannelSlot> MultiRXSlots(int lower, int upper, int count, int* spacing = nullptr);
    // The frequency text of a browser channel: dial Hz plus or minus the tone, with a "." after
    // the MHz digits; the tone itself when the mode is in neither group.
    static QString MultiRXFrequencyText(qint64 dialHz, int toneHz, int group);
    void ControlMultiRXFrequency(int channel, int hz);
    // A right click at hz: deletes the notch under the pointer, or marks hz for the popup.
    // Returns True when the popup is to be shown.
    bool XMMVView_RightClick(double hz);
    bool IsDeleteAllNotchesEnabled() const;
    void mnuSetNotch_Click();
    void mnuDeleteAllNotches_Click();
    void mnuTXCarrierHere_Click();
    void mnuRXFreqHere_Click(int ch);  // "RX 1 Freq Here" .. "RX 3 Freq Here"
    // Swap(i): channel 0 and channel k (i 0-2, instance 2 5-7) exchange their settings.
    void Swap_Click(int i);
    void ResetMultiRX();
    // "Open MultiRX Browser" / "Close MultiRX Browser".
    void mnuMultiChanRX_Click();
    void SetupMultiRXWindows();
    QString MultiRXMenuCaption = QStringLiteral("Open MultiRX Browser");
    MMVARIRXBrowser* Browser() const;
    bool IsBrowserLoaded() const;
    // The setting menus of multi-channel receive, each an input box that asks until the answer
    // is a number in range.
    void mnuSetNumberOfRXChannels_Click();
    void mnuMultiRXAFCLevel_Click();
    void mnuMultiRXAFCSearch_Click();
    void mnuSearchLowerFrq_Click();
    void mnuSearchUpperFrq_Click();
    // The clock calibration the setup dialog starts: the modem's RX clock goes to clockLabel and
    // each spectrum is drawn into waterfall until the dialog ends the measurement.
    void mnuSetClock(QLabel* clockLabel, MmvariClockSurface* waterfall);
    void MMVARI_SpectrumReady(int a);  // 16
    double MouseFreq = 0;
    double ClickedFreq = 0;
    bool XmviewMouseDown = false;
    bool XmviewDragging = false;
    double XmviewStdragFreq = 0;
    double XmviewEndragFreq = 0;
    bool MultiRXFormLoaded = false;
    int ChannelSpacing = 0;
    int BPFIndex = 0;  // the marked band-pass item, 0 none
    bool IsBPFCustomEnabled = false;
    QList<ChannelSlot> ChannelSlots;
    XMMVBtn& Alignbtn() const { return *m_alignBtn; }

    // ---- the window's controls and state ----
    XMMVView& View() const { return *m_view; }
    XMMVLvl& Level(int ch) const { return *m_levels[ch]; }
    XMMVBtn& BtnTX() const { return *m_btnTX; }
    XMMVBtn& BtnTXOFF() const { return *m_btnTXOFF; }
    XMMVBtn& BtnAFC(int ch) const { return *m_btnAFC[ch]; }
    XMMVBtn& BtnNET() const { return *m_btnNET; }
    QComboBox& ModeSelect(int ch) const { return *m_modeSelect[ch]; }
    QComboBox& Speed(int ch) const { return *m_speed[ch]; }
    QComboBox& CBTX() const { return *m_cbTX; }
    QComboBox& CBRX() const { return *m_cbRX; }
    QLabel& AFreq(int ch) const { return *m_afreq[ch]; }
    QLabel& Gain(int ch) const { return *m_gain[ch]; }
    QLabel& TXFreq() const { return *m_txFreq; }
    bool IsChannelRowShown(int row) const { return m_rowShown[row]; }
    QTimer& Timer1() { return m_timer1; }
    QTimer& Timer2() { return m_timer2; }
    QTimer& UpdateFreq() { return m_updateFreq; }

    bool holdTX = false;
    bool HoldRX = false;
    bool IsRetuningChannel = false;
    bool IsLoading = false;
    bool IsAborted = false;
    bool IsBPFOn = false;
    bool UseMultiRX = false;
    bool IsTNCSoftwareControl = false;
    bool IsAlignAfterLeftClick = false;
    bool IsShowChannelMarkers = true;
    bool IsShowAudioFreqOnly = false;
    bool IsOnTop = false;
    bool IsATCOn = false;
    bool IsSpeed0Enabled = true;
    bool IsTXCarrierHereEnabled = true;
    bool IsMultiChannelMenuShown = true;
    bool IsShiftMenuShown = false;
    bool IsDemodulatorMenuShown = false;
    QString BPFCaption;
    QString PortStr = QStringLiteral("NONE");
    int PTTPortNumber = 0;
    int PTTLine = 0;
    QString FSKPortType;
    QString CWIDText;
    QString DisplayCaptionFreq;
    QString SoundCardText;  // gPSKSoundCard1 / gPSKSoundCard2 as the modem gets it
    qint32 EngineHandle = 0;
    int Alignfreq = 0;
    int RttyShift = 170;
    std::array<int, kChannels> ReceiveFreq{};
    int TotalMultiRxChannels = 0;
    int SpectrumUBoundry = 2700;
    int SpectrumLBoundry = 250;
    double dblF1 = 0, dblF2 = 3000;
    int ViewIndex = 0;   // the marked "FFT Type" item
    int SpanIndex = 4;   // the marked span item
    int FFTScale = 0;

    // The sound-card text the modem gets (p22) from the stored "PSKSoundCardNum" text and the
    // counts of wave input and output devices.
    static QString SoundCardFromSetting(const QString& stored, int inputCount, int outputCount);
    // Minimum height of the window in twips for a channel count.
    static int MinimumHeightTwips(int channelCount);
    static constexpr int kMinimumWidthTwips = 6490;
    // The colour a "PSKWaterfallColor" key falls back to: the setup dialog's default palette.
    static int DefaultWaterfallColour(int index);

signals:
    // The window is closing (its unload ran).
    void Unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    // Marks, captions and enabled states of the menus from the window's state.
    void RefreshMenus();
    void ConnectModem();
    void SetUpPTTPort();
    int ChannelCountForSetUp() const;
    void StartTransmitting(const QString& message, bool fromButton);
    void StartFromTXButton();
    // Waits the active radio's PTT delay on the program clock, then runs next.
    template <class F>
    void AfterPTTDelay(F&& next);
    QString Key(const char* one, const char* two) const;
    QString ChannelKey(const char* stem, int ch, int firstOne, int firstTwo) const;
    void LayoutControls();
    bool IsAutoOffsetOn() const;
    bool IsShiftTermUsed() const;
    // The window radio's digital offset from the tone rx, as event 10 sets it.
    void UpdateDigiOffset(RadioInterface& radio, int rx, int shift);
    void SetRadioModeForDigital();
    bool IsRTTY() const { return m_host.DigitalModeCode() == 1; }

    int m_instance;
    MmvariHost& m_host;
    std::unique_ptr<MmvariModem> m_modem;
    bool m_available = false;
    bool m_loaded = false;
    bool m_pttWaitPending = false;
    XMMVView* m_view = nullptr;
    std::array<XMMVLvl*, kChannels> m_levels{};
    std::array<XMMVView*, kChannels> m_channelViews{};  // 1..3
    std::array<QWidget*, kChannels> m_rows{};            // 0..2 for channels 1..3
    std::array<bool, kChannels> m_rowShown{};
    QWidget* m_topFrame = nullptr;
    XMMVBtn* m_btnTX = nullptr;
    XMMVBtn* m_btnTXOFF = nullptr;
    XMMVBtn* m_btnNET = nullptr;
    XMMVBtn* m_alignBtn = nullptr;
    std::array<XMMVBtn*, kChannels> m_btnAFC{};
    std::array<QComboBox*, kChannels> m_modeSelect{};
    std::array<QComboBox*, kChannels> m_speed{};
    std::array<QLabel*, kChannels> m_afreq{};
    std::array<QLabel*, kChannels> m_gain{};
    QLabel* m_txFreq = nullptr;
    QComboBox* m_cbRX = nullptr;
    QComboBox* m_cbTX = nullptr;
    QPointer<MMVARIRXBrowser> m_browser;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_popup = nullptr;
    QMenu* m_multiMenu = nullptr;
    QPointer<QLabel> m_clockLabel;
    QPointer<MmvariClockSurface> m_clockSurface;
    QTimer m_updateFreq;
    QTimer m_timer1;
    QTimer m_timer2;
};
