#pragma once
// The digital window: the operator's workplace for RTTY, PSK and the other sound-card or modem
// modes. One class built twice: window 1 (form "DigitalInterface", radio 1's entry window) and
// window 2 (form "DigitalIo2", radio 2's); everything that differs between the two comes from
// the twin table (digital_twin.h). The engines that decode and send are reached through the
// engine entry points below, which say "not available" until an engine is built in.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "digital/window/digital_twin.h"

class QAction;
class QBoxLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QTimer;
class QVBoxLayout;
class RadioInterface;
class RxBox;
class Contest;
class Dxp38TNC;
class FldigiEngine;
class MmttyAdapter;
class PskEngineWindow;
class DigitalMouseJoins;
class DigitalMouseKeys;
class QPoint;
class DigitalMultiRxHost;

class DigitalWindow : public QWidget {
    Q_OBJECT
public:
    // Makes and loads window n (1 or 2).
    explicit DigitalWindow(int n, QWidget* parent = nullptr);
    ~DigitalWindow() override;

    int WindowNr() const { return m_twin.n; }
    const DigitalTwin& Twin() const { return m_twin; }

    // ---- public members other parts read ----
    QString InterfaceType;   // "MMVARI", "MMTTY", "Fldigi", "Other", "Dxp38"; "" with no engine
    int RadioNr = 1;         // radio number handed to the radio-mode rules
    int MMTTYLoaded = 0;
    bool PSKLoaded = false;
    int FldigiLoaded = 0;
    int GrabWindSortOrder = 0;
    bool CallSignSpace = false;
    bool ShortSquelchTail = false;
    bool AltGBandmap = false;
    int X = 0;

    // ---- operations ----
    std::shared_ptr<RadioInterface> DIRadio() const;
    std::shared_ptr<RadioInterface> OtherRadio() const;
    bool IsOnCQFrequency() const;
    bool IsSpotAtFrequency(const QString& call) const;
    void DeleteTopGrabEntry();
    QString ReadTextFile(const QString& path);
    void SetupMacroRows();
    void HookQTCLines();
    void UnhookQTCLines();
    void LoadRTTYini();
    void LoadPSKini();
    // Lays the window out for its engine, rows, channels and panel (the resize handler).
    void Form_Resize();
    // Shows or hides the QTC panel and lays the window out again.
    void ShowQTCPanel(bool shown);

    // ---- engine entry points: no engine is built in yet ----
    void InitPSKInterface();
    void InitRTTYInterface();
    void UnloadFldigi();

    // ==== received text, call detection and grab list ====
    // The entry of received text: an engine's characters for RX box index (0-24).
    void RxComData(QString& text, int index);
    // A sound-card engine's received text for a channel's box.
    void PSKTextHandler(const QString& text, int index);
    // An attached pane's text: its line ends become blanks.
    void FillIntRXWindow(const QString& text, int index);
    // The processor of the window's received text (made at load).
    std::shared_ptr<class DigitalProcessing> RxProcessor;
    // Reads the processor's options again (at load and after the setup dialog).
    void ReadRxProcessingSettings();
    // The grab list: a recognised call offered by the processor (the window's rules decide
    // whether it is listed), a garbled-text find withdrawn.
    void CalltextList(const QString& call);
    void RemoveCallfromList(const QString& call);
    // Moves the selected call into the entry window (or stacks it).
    void GrabCallsign(bool insertPressed, bool altDown);
    // "Clear List" and "Clear Selected Call" of the grab list's pop-up menu.
    void mnuCallTextClear_Click();
    void mnuCalltextCallClear_Click();
    // A click in an RX box put a call into the entry window; Calltimer clears it once the
    // entry window's call box is empty again.
    bool IsCallClicked = false;
    void Calltimer_Timer();
    // The grab list's pop-up menu.
    QMenu* mnuCallClear = nullptr;
    // The "TX" mark: shown on the window that owns transmit.
    QLabel* TxDot = nullptr;

    // ==== transmit path, message buttons and transmit controls ====
    // The window's transmit operations: every text it puts on the air passes through them.
    void XmitMsg(QString& text, const QString& caption, int index);
    void XmitOn(const QString& caption);
    void XmitOff();
    void AbortXmit();
    // The TX and RX buttons.
    void cmdTx_Click();
    void cmdAbort_Click();
    // The steps of the end of a transmission, run in each engine's own order: focus (F),
    // deferred "{END}" macros (M), repeat re-arm (R; dot window 0 colours no dot), the dueling
    // hand-over (D) when due, the radio told and a pending SCQ started (N).
    void EndStepF(int windowRadioNr);
    void EndStepM();
    void EndStepR(int dotWindowNr, int timerWindowNr);
    bool IsDuelingHandOverDue();
    void EndStepD();
    void EndStepN();
    // The steps of the end of a transmission in the order of an engine adapter: "MMTTY1",
    // "MMTTY2", "Fldigi" or "TNC" (see EndStepOrder); dot and timer windows name step R's.
    static QString EndStepOrder(const QString& adapter);
    void RunEndSteps(const QString& adapter, int windowRadioNr, int dotWindowNr, int timerWindowNr);
    // The message buttons: (re)loads set setName ("SoundcardPSK", "SoundcardRTTY", "Other",
    // "Other1", "Dxp38") from Lookup; a button's mouse-down (button 1 left, 2 right).
    void LoadMacros(const QString& setName);
    void macro_Mousedown(int index, int button, int shift, int x, int y);
    // The window's current button set (chosen when the engine starts; by engine while unset).
    QString MacroSetName;
    QString CurrentMacroSet() const;
    // Captions and messages of buttons 0-26 as the last LoadMacros left them.
    std::array<QString, 27> MacroCaption;
    std::array<QString, 27> MacroMessage;
    // The TX box's text has already gone to the engine.
    bool TXBufAlreadySent = false;
    // A pause label was clicked (cleared when a box is un-paused).
    bool BtnClicked = false;
    // The TX box: a typed character (as a key code), and its "Clear TX" menu items.
    void rtfTx_KeyPress(int keyAscii);
    void mnucleartx_Click();
    // "Send Text File": the file's lines as one transmission.
    void SendTextFile(const QString& path);
    // The semi-automatic CQ.
    void SCQStart();
    void SCQTimer_Timer();
    // The pause labels of the RX boxes (index: RX index); control "True", "False" or "".
    void Channelpause_Click(int index);
    void ChannelpauseRtn(int index, const QString& control);
    bool ChannelPaused(int index) const;
    // Writes the bytes unchanged to the window's digital port (none: nothing).
    void SendCommand(const QByteArray& text);
    // The window's transmit flags, which its engine sides read and set as well (the send guard
    // is gSendGuard1 / gSendGuard2 by window number):
    // - IsWindowTransmitting: the window keyed, or its engine reported transmit; cleared when
    //   the transmission ends.
    // - XmitStopRequested: XmitOff asked MMTTY to stop after the queued text; a message ending in
    //   {RX} does not ask again until MMTTY's end of transmission clears it.
    // - AbortRequested: AbortXmit ran; the end of transmission that follows unkeys the window's
    //   own radio and clears it. A new keying lets go of a request made in receive.
    // - IsFldigiTransmitting: XmitOn started fldigi's transmission, so fldigi's report of it
    //   keys nothing more; fldigi's end of transmission clears it.
    bool IsWindowTransmitting() const { return m_isWindowTransmitting; }
    bool XmitStopRequested() const { return m_xmitStopRequested; }
    bool AbortRequested() const { return m_abortRequested; }
    bool IsFldigiTransmitting() const { return m_isFldigiTransmitting; }
    void SetIsWindowTransmitting(bool on) { m_isWindowTransmitting = on; }
    void SetXmitStopRequested(bool on) { m_xmitStopRequested = on; }
    void SetAbortRequested(bool on) { m_abortRequested = on; }
    void SetIsFldigiTransmitting(bool on) { m_isFldigiTransmitting = on; }
    // The longest wait on an engine that should report (hold, stop, a text-file line), in ms.
    int EngineWaitLimitMs = 3000;
    // The keying type of the window ("MMTTY1Type" / "MMTTY2Type", "AFSK" or "FSK").
    QString KeyingType() const;

    // ==== engines joined to the window ====
    // The Lock and Rev buttons: fldigi's frequency lock and reverse, MMTTY's AFC and HAM.
    void FldigiLockCtrl_Click();
    void FldigiRevCtrl_Click();
    // MMTTY's keying port emptied and the engine disconnected (the window closes).
    void DisconnectMMTTY();
    // The window's side of the fldigi and MMTTY engines (digital_window_engines.h); the fldigi
    // side lives from the engine's start to the end of its process.
    class FldigiJoin;
    class MmttyJoin;
    FldigiJoin* FldigiSide() const { return m_fldigiJoin; }
    // fldigi is up to send; otherwise the operator reads why nothing goes out.
    bool FldigiCanSend();
    MmttyJoin* MmttySide() const { return m_mmttyJoin; }
    // The engine the window runs, by InterfaceType; null while that engine is not running.
    FldigiEngine* Fldigi = nullptr;        // "Fldigi"
    MmttyAdapter* Mmtty = nullptr;         // "MMTTY"
    PskEngineWindow* PSKEngine = nullptr;  // "MMVARI"
    Dxp38TNC* Dxp38 = nullptr;             // "Dxp38"
    // ---- TNC and DXP-38 on the digital port, the MMVARI engine window ----
    // The port's events (receive only): the text, through the modem's parser for a DXP-38,
    // goes to the window's RX box one character at a time.
    void OnComm();
    // The TNC's command prompt came back: the transmission has ended.
    void TNCCmdPromptFound();
    // DTR off and unsent output dropped, DTR on again 600 ms later on the modem's clock.
    void DTRReset();
    // Window 1's entry into the modem's test mode (window 2 has none).
    void mnuDXPTestMode_Click();
    // "Setup TNC": the setup dialog with only its TNC settings, the modem set up again after Save.
    void mnuSetupTNC_Click();
    // The "Other" (TNC) or "Dxp38" engine on the window's digital port: the port opened as a
    // TNC port and, for the DXP-38, the modem object made, bound and set up. Returns the button
    // set to load ("" when the engine did not start).
    QString StartSerialEngine(const QString& engine);
    // The modem object gone and its port closed.
    void StopSerialEngine();
    // The window's digital port (nullptr: none configured).
    class TovoPort* DigitalPort() const;
    class DigitalWindowDxp38Host& Dxp38HostAdapter();
    class DigitalWindowMmvariHost& MmvariHostAdapter();
    // The MMVARI engine window unloaded and closed (the window's unload, an engine switch).
    void UnloadPSKEngine();
    // How often the TNC's prompt was seen (tests follow the received-text processing).
    int TncPromptCount() const { return m_tncPromptCount; }
    // The TNC menu's items by design name.
    QAction* mnuTNCItem(const QString& name) const;
    // The frame's call to build the TNC menu's items.
    void BuildTncMenu();

    // ==== engine switching, AFC/NET/REV, Align and Clear RX ====
    void TurnMTYAFCOn();
    void TurnMTYAFCOff();
    void TurnMTYNetOn();
    void TurnMTYNetOff();
    void Alignbtn_Click();
    void ClearRx_Click();
    // MMTTY's reverse bit (the load turns it off and on again).
    void TurnMTYRevOn();
    void TurnMTYRevOff();
    // 0 on, 1 off, anything else nothing; MMVARI through its own window.
    void SetAFCStatus(int state);
    void SetNetStatus(int state);
    // Changes the engine: 0 MMTTY, 1 MMVARI, 2 fldigi, 3 the engine of the digital port. A
    // forced switch restarts the engine already running. The waits before fldigi starts
    // continue on a timer; IsSwitchingEngine tells that one is still to come.
    void PSKRTTYSwap(int target, int force);
    bool IsSwitchingEngine() const;
    // The Interface menu's entries by the engines set up for the window.
    void SetInterfaceMenu();
    // Whether engine ("MMVARI", "MMTTY", "Fldigi", "Other", "Dxp38") can run for window n here
    // (DigitalSetup::EngineRunsHere).
    static bool EngineRunsHere(int n, const QString& engine);
    // The engine a window starts when its stored one cannot run here: the first of fldigi,
    // MMVARI and MMTTY that can ("" when none can).
    static QString EngineThatRuns(int n);
    // The engine the entry window's change to "RTTY" or "PSK" asks window n for ("MMTTY",
    // "MMVARI", "FLDIGI", "Other", "Dxp38"; "" for another mode): the stored preference, or
    // fldigi where the preferred sound-card engine cannot run and fldigi can.
    static QString PreferredInterface(int n, const QString& mode);
    // The status line says which engine the window now starts.
    void ShowEngineInStatus(const QString& engine);
    // The "TX" mark of the window that owns transmit: shown while the window has an engine that
    // can transmit, in the window's text colour (the TX button turns red on the air).
    void ShowTxMark(bool owner);
    // The macro speed, in hundredths of a baud (4545 = 45.45 baud).
    void ChangeBaudRate(int hundredthsOfBaud);
    // "Clear RX" and "Empty RX Window Buffer" of the RX boxes' pop-up menu.
    void mnuClearRX_Click();
    void mnuClrRXBuffer_Click();
    // The engine switches the window saved to settings on a switch, close or dialog.
    void SaveEngineSetups() { SaveMMTTYSetups(); }

    // ==== mouse and keyboard on the received text ====
    // The word last found under the mouse, the call hover mode put into the call box, and the
    // RX index of the box last under the mouse (-1 none yet).
    QString Txt;
    QString HoverCall;
    int MouseIndex = -1;
    // The RX boxes' mouse handlers (index: RX index; button: 1 left, 2 right, 4 middle; shift:
    // 1 Shift, 2 Ctrl, 4 Alt; point: in the box's viewport, pixels).
    void rtfRX_MouseMove(int index, int shift, const QPoint& point);
    void rtfRX_MouseDown(int index, int button, int shift, const QPoint& point);
    void rtfRX_Mouseup(int index, int button, int shift, const QPoint& point);
    void rtfRX_DblClick(int index);
    // The mouse over the letters/figures strip ends the pause of the box last under the mouse.
    void Figstxt_MouseMove();
    // The word of an RX box under a point of its viewport.
    static QString RichWordOver(const QTextEdit* rch, const QPoint& point);
    static QString LettersFigsSwap(const QString& text);
    // The window's key preview (KeyCode 0: the key is used up).
    void Form_KeyDown(int& KeyCode, int Shift);
    // The window-update lock of a press in an RX box while the QTC panel is open: one box at a
    // time, released at the next release of a button, when that box's pause ends, or when the
    // panel closes.
    void LockRxUpdates(int index);
    void UnlockRxUpdates();
    RxBox* UpdatesLockedBox() const;
    // The operator's scroll of a main-area box (a QAbstractSlider action).
    void RxBoxWindowProc(int index, int action);
    void HookRxBoxes();
    void UnhookRxBoxes();
    // The QTC line boxes show no edit menu while hooked.
    void QTCLineWindowProcs(bool hooked);
    // A value of any ini file, trailing blanks removed; fallback when the key is missing.
    static QString ReadPrivateIni(const QString& file, const QString& section, const QString& key,
                                  const QString& fallback);
    // What the mouse and keys use of the window's other parts (pauses, grab list, processor,
    // QTC panel, RX box menu).
    DigitalMouseJoins& MouseJoins();

    // ==== WAE QTC panel ====
    // The panel's controls besides the line boxes: the group header, one button per line
    // ("AGN # n" receiving, "Snd # n" sending) and the panel's own buttons.
    QLineEdit* QTCHeader = nullptr;
    std::array<QPushButton*, 10> QTCAgn{};
    QPushButton* RXReady = nullptr;
    QPushButton* AllAgn = nullptr;
    QPushButton* cmdSaveQTC = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* ClearQTC = nullptr;
    // The line the operator put the caret in (-1 none); the receive panel's closing text went
    // out; the send panel's group went out.
    int QTCLineNum = -1;
    bool msgsent = false;
    bool QTCSent = false;
    // Opens the receive panel for the contact in hand, the send panel, and hides either.
    void mnuRxQTC_Click(const std::shared_ptr<class Contact>& contact);
    void mnuSndQTC_Click();
    void HideRQTC();
    // The send panel's group header ("QTC: group/count") for the receiving station's call.
    void addSQTCHeader(class Contact& contact, const QString& header, const QString& call);
    // A received line (usually one clicked in an RX box) as a QTC or the group header.
    void AddRXQTC(const QString& text);
    // The line of RX box rxIndex (the window's own RX index) that holds the end of the
    // selection, taken as a received QTC.
    void SelectRXLineAsQTC(int rxIndex);
    // Paints line i's boxes and button by what they hold.
    void CheckQTCLine(int i);
    // The panel's buttons (ctrlHeld: Save QTC clicked with Ctrl, which saves despite red fields).
    void RXReady_Click();
    void AllAgn_Click();
    void QTCAgn_Click(int i);
    void cmdSaveQTC_Click(bool ctrlHeld = false);
    void cmdCancel_Click();
    void ClearQTC_Click();
    // The contact the receive panel opened with.
    std::shared_ptr<class Contact> QTCContact() const { return m_qtcContact; }
    // The radio of the entry window the panel works with: window 1 the focused one, window 2
    // its own (radio 2's in two-window mode, else radio 1's); 0 when that window does not exist.
    int QTCEntryRadioNr() const;

    // ==== menus, text output and the setup dialog ====
    // The menu commands of the window, by their entries; other parts run some of them (the
    // settings loads, a right click on a message button).
    void mnusettings_Click();
    // A right click on a message button: the setup dialog opens at the message buttons with
    // this window's set.
    void OpenSetupOnMessages();
    void mnumodedisplay_Click(int index);
    void mnuAutoTRXUpdateSwitch_Click();
    void mnuBringToForeground_Click();
    void mnuAFCwithCQ_Click();
    void mnuNetOnOffwithRun_Click();
    void mnuHoverMode_Click();
    void mnuRtClick_Click();
    void mnuEnableRXWinCallPause_Click();
    void mnusoundmixer_Click(int index);
    void mnusendtxtfile_Click();
    void mnuPastetext_Click();
    void mnuSortOrder_Click(int index);
    void mnuEnableDigCallstack_Click(int index);
    void mnuHelpHelp_Click();
    // The daily text output of the main RX box: the menu's toggle, a start that leaves a
    // running output alone (the settings loads), and the minute check for a new UTC day.
    void mnuTextOutput_Click();
    void StartTextOutput();
    void TextOutputDateTimer_Timer();
    bool IsTextOutputOn() const;
    // The output file of the current UTC day ("MMDDYYYY" + the window's file suffix).
    QString TextOutputPath() const;
    // Received text of RX box index for the output file of its window: only the main-area
    // boxes b and b+4 of a window whose output runs; a failure to write is ignored.
    void PrintToTextOutput(const QString& text, int index);
    // The mixer's device number for entry index (0 receive, 1 transmit).
    int MixerDeviceNumber(int index) const;
    // Pop-up menus of the RX boxes, the TX box, the grab list, and the empty one.
    QMenu* mnudigitalif = nullptr;
    QMenu* mnuDigitalTX = nullptr;
    QAction* mnuPastetext = nullptr;
    QMenu* mnuNomenu = nullptr;

    // ==== additional RX windows ====
    // The menu "Add. RX Windows": attached panes on/off (for both windows), the arrangement,
    // and one more additional window in the lowest free slot.
    void mnuEnableAttachedRXWins_Click();
    // Applies a toggle made in the other window to this one.
    void EnableAttachedRXWinsSettings(bool state);
    void mnuLayoutIntRXWins_Click(int index);
    void mnuOpenRXWindows_Click();
    // Opens again the additional windows that were open when the window last closed.
    void ReopenRxWindows();
    // An additional window's characters as they go to the attached pane of RX index.
    Q_SIGNAL void AttachedRxText(const QString& text, int rxIndex);
    // The entry "Open Add. RX Window (n Avail.)" with the window's count.
    void RefreshOpenRxCaption();
    int RxWindowCount() const;
    // What the additional windows of this window are opened with.
    DigitalMultiRxHost* MultiRxHost();
    // The unload's end of the additional windows: each open one is remembered and closed.
    void CloseRxWindowsAtUnload();
    // "Clr RX"'s part for the additional windows: each open one emptied.
    void ClearRxWindows();
    // The pointer onto a pane's frame (k 1-4) or onto the mouse-over field lets the box it
    // paused print again, except during QTC traffic.
    void FraRX_MouseMove(int k);
    void MouseOver_MouseMove();
    // attached panes
    // Arranges the panes of the open additional windows in the container ("IntRXLayout":
    // "SingleOver", "DoubleOver" or "DualSidebySide") and sets the container's height.
    void SetupRXWindowcontrols();
    // Pane k (index k - 1): its frame, its pause label and its box (RX index attached base + k - 1).
    std::array<QFrame*, 4> FraRX{};
    std::array<QLabel*, 4> ChannelpausePane{};
    std::array<RxBox*, 4> rtfRXPane{};
    // The pane's box of an RX index of this window; nullptr for any other index.
    RxBox* AttachedRxBox(int index) const;

    // ---- controls (design names) ----
    QMenuBar* MenuBar = nullptr;
    QFrame* Figstxt = nullptr;
    QLabel* lblfigs = nullptr;
    QLabel* lblmo = nullptr;
    QLabel* letfigs = nullptr;
    QLabel* MouseOver = nullptr;
    QFrame* Fracontainer = nullptr;
    // Main-area RX boxes and their pause labels, by local index 0-4 (RX index mainBase + i).
    std::array<RxBox*, 5> rtfRX{};
    std::array<QLabel*, 5> Channelpause{};
    QGroupBox* frQTC = nullptr;
    std::array<QLineEdit*, 10> QTCLinesA{}, QTCLinesB{}, QTCLinesC{};
    QFrame* Tuningind = nullptr;
    QTextEdit* rtfTx = nullptr;
    QListWidget* Calltext = nullptr;
    QPushButton* ClearRx = nullptr;
    QPushButton* Alignbtn = nullptr;
    QFrame* TXRXFrame = nullptr;
    QPushButton* cmdTx = nullptr;
    QPushButton* cmdAbort = nullptr;
    QPushButton* FldigiLockCtrl = nullptr;
    QPushButton* FldigiRevCtrl = nullptr;
    std::array<QFrame*, 3> MacroFrame{};
    std::array<QPushButton*, 27> Macro{};
    QPushButton* Callsend = nullptr;
    QPushButton* cmdCLR = nullptr;

    // Menus.
    QMenu* mnusetup = nullptr;
    QAction* mnusettings = nullptr;
    QAction* mnuAutoTRXUpdateSwitch = nullptr;
    QAction* mnuBringToForeground = nullptr;
    QMenu* mnusound = nullptr;
    QAction* mnusetupmmtty = nullptr;
    QAction* mnuAFCwithCQ = nullptr;
    QAction* mnuNetOnOffwithRun = nullptr;
    QAction* mnuHoverMode = nullptr;
    QAction* mnuRtClick = nullptr;
    QAction* mnusendtxtfile = nullptr;
    QAction* mnuTextOutput = nullptr;
    std::array<QAction*, 4> mnuEnableDigCallstack{};
    QAction* mnuEnableRXWinCallPause = nullptr;
    QMenu* mnuaddrxwin = nullptr;
    QAction* mnuEnableAttachedRXWins = nullptr;
    QMenu* mnuIntWinLayout = nullptr;
    std::array<QAction*, 3> mnuLayoutIntRXWins{};
    QAction* mnuOpenRXWindows = nullptr;
    QMenu* mnumode = nullptr;
    std::array<QAction*, 5> mnumodedisplay{};
    QMenu* mnuTNC = nullptr;
    std::array<QAction*, 2> mnuSortOrder{};

    // ---- state read by tests and later parts ----
    bool IsLoadingNow() const { return m_isLoading; }
    bool IsUnloadingNow() const { return m_isUnloading; }
    // Opened for the first time: placed beside its entry window at its real size, before it
    // shows (DigitalWindows::Show and the Window menu call it).
    void PlaceBeforeFirstShow();
    int MacroRowCount() const { return m_macroRowCount; }
    int MacroRowHeight(int row) const { return row >= 1 && row <= 3 ? m_macroRowHeight[row - 1] : 0; }
    bool IsHoverMode() const { return m_isHoverMode; }
    bool IsRightClickReturn() const { return m_isRightClickReturn; }
    bool IsClearGrabOnCQ() const { return m_isClearGrabOnCQ; }
    bool SFCEnabled() const { return m_sfcEnabled; }
    // The SFC offset as the window keeps it (text on window 1's RTTY side, a number otherwise).
    QString SFCOffsetText() const { return m_sfcOffset; }
    bool AutoOffset() const { return m_autoOffset; }
    QString WAEText(const QString& key) const;
    QString PortType() const { return m_portType; }
    int ChannelCount() const { return m_channels; }
    double SplitRatio() const { return m_splitRatio; }
    bool StationConnected() const { return m_stationConnected; }
    QTimer* Timer2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Calltimer = nullptr;
    QTimer* SCQTimer = nullptr;
    QTimer* TextOutputDateTimer = nullptr;
    QTimer* FldigiRxTextTimer = nullptr;
    QTimer* FldigiStatusTimer = nullptr;
    QTimer* FldigiTRXStatus = nullptr;
    QTimer* MMTTYtimer = nullptr;

    // The SFC text as read from a setting: a leading "B" becomes "+", a leading "A" "-".
    static QString SFCText(const QString& stored);
    // Its numeric value in hertz (0 when it is no number).
    static double SFCValue(const QString& stored);
    // A colour setting as stored ("&H00BBGGRR" or a decimal number) as a colour.
    static QColor ColourSetting(const QString& key, const QString& fallback);

signals:
    // The window has finished loading and unloading (tests and the trace follow them).
    void Loaded();
    void Unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool clearSerialNumbers);
    void stn_ActiveRadioChanged(const std::shared_ptr<RadioInterface>& radio);
    void Timer2_Timer();

private:
    void BuildControls();
    void BuildMenus();
    void BuildLayout();
    void Form_Load();
    void Form_Unload();
    void Form_Activate();
    void Form_Deactivate();
    void ConnectStation();
    void DisconnectStation();
    void ReadWAETexts(bool contestChange);
    void ReadSharedSettings(bool rttySide);
    void ApplyEngineControls();
    void ApplyMinimumSize();
    void SaveMMTTYSetups();
    void SetCallStackMenu();
    void SetSortOrder(int order);
    bool CurrentContestIsWAE() const;
    void PlaceChannelBoxes();
    // The first opening's place: beside the entry window, wholly on screen.
    void PlaceBesideEntryWindow();

    // ==== state: received text, call detection and grab list ====
    void InitRxProcessing();
    void ShowCallClearMenu(const QPoint& at);
    std::shared_ptr<class DigitalWindowRxHost> m_rxHost;

    // ==== state: transmit path, message buttons and transmit controls ====
    void ConnectTransmitControls();
    void ReloadButtonsKeepingDeferredText();
    bool& StartingFlag() const;
    void AfterPttDelay(std::function<void()> next);
    void XmitOnThen(const QString& caption, std::function<void()> next);
    // Waits on the program's timers until done() holds or EngineWaitLimitMs has passed.
    void WaitForEngine(std::function<bool()> done, const QString& what, std::function<void()> next);
    QString TransmitEngine() const;
    void TransmitText(QString& text, const QString& caption, int index);
    void XmitMsgMmvari(QString& text, const QString& caption, int index);
    void XmitMsgMmtty(QString& text, const QString& caption, int index);
    void XmitMsgFldigi(QString& text, const QString& caption, int index);
    void XmitMsgSerial(QString& text, const QString& caption);
    void AfcAtCQPoint(const QString& text, int index, bool fldigiRunBox);
    void AfcAtTUPoint(const QString& text, int index, bool fldigiRunBox);
    bool SendToDigitalPort(const QByteArray& bytes, bool byteByByte);
    void SerialTransmitEnded();
    void ReleaseSerialRadio();
    void DuelingHandOver();
    void RunAfterSendMacros();
    int EntryRadioOfWindow() const;
    void ColourButton(QPushButton* button, const QColor& colour, bool bold);
    void SendTextLines(QStringList lines, int next);
    bool m_isWindowTransmitting = false;
    bool m_xmitStopRequested = false;
    bool m_abortRequested = false;
    bool m_isFldigiTransmitting = false;
    bool m_txWaitPending = false;
    std::array<QColor, 10> m_pauseColour{};

    // ==== state: engines joined to the window ====
    friend class DigitalWindowDxp38Host;
    friend class DigitalWindowMmvariHost;
    std::shared_ptr<class DigitalWindowDxp38Host> m_dxp38Host;
    std::shared_ptr<class DigitalWindowTncSetupHost> m_tncSetupHost;
    std::shared_ptr<class DigitalWindowMmvariHost> m_mmvariHost;
    std::shared_ptr<class DigitalWindowTuningBox> m_tuningBox;
    int m_tncPromptCount = 0;
    FldigiJoin* m_fldigiJoin = nullptr;
    MmttyJoin* m_mmttyJoin = nullptr;
    void InitFldigiBranch();
    void InitMmttyBranch();
    void ContinueMmttyBranch();
    void ConnectEngineButtons();
    void ReleaseMmttyForSwap();

    // ==== state: engine switching, AFC/NET/REV, Align and Clear RX ====
    // The step of PSKRTTYSwap after an engine change: last-used engine, grab list, Clr RX,
    // auto offset, the radio's mode, layout.
    void FinishEngineSwap(int target);
    void UnloadMmvariEngine();
    QTimer* m_swapTimer = nullptr;

    // ==== state: mouse and keyboard on the received text ====
    // Installs the RX boxes' mouse handlers, the key preview and the scroll procedures.
    void InstallMouseAndKeys();
    DigitalMouseKeys* m_mouseKeys = nullptr;
    QPointer<RxBox> m_updatesLockedBox;

    // ==== state: WAE QTC panel ====
    void BuildQTCPanel();
    void QTCCaptions(bool receive);
    void QTCBoxGotFocus(int column, int i);
    void QTCBoxLostFocus(int column, int i);
    void QTCBoxMouseDown(int column, int i);
    void QTCHeaderMouseDown();
    void QTCHeaderLostFocus();
    void QTCEmptyPanel();
    void QTCSendText(const QString& text);
    void QTCStepEntryMode();
    void QTCStatus(const QString& text, bool red);
    QObject* m_qtcBoxWatcher = nullptr;
    std::shared_ptr<class Contact> m_qtcContact;
    int m_qtcKeptWidth = 0;
    // Runs a panel button's work with the window's starting flag held and its radio made
    // active (group buttons of window 2: only in two-window mode).
    void QTCSending(bool twoWindowOnly, const std::function<void()>& body);

    // ==== state: menus, text output and the setup dialog ====
    struct MenuState;
    std::shared_ptr<MenuState> m_menuState;
    // Connects the menu entries to their commands (before the load reads any setting).
    void BuildMenuCommands();
    void OpenSetup(bool atMessages);
    // Writes the stop line and closes the output file, leaving the setting as it is.
    void CloseTextOutput();
    // The unload's end of a running output.
    void StopTextOutputAtUnload();
    bool OpenTextOutput();
    friend class DigitalWindowSetupHost;

    // ==== state: additional RX windows ====
    std::shared_ptr<DigitalMultiRxHost> m_multiRxHost;
    void OpenRxWindowInSlot(int slot);
    void ApplyAttachedState(bool on);
    void ReadRxLayoutChecks();
    // Connects the menu entries and the mouse handlers (before the load).
    void BuildAddRxCommands();
    void EndMousePause();
    // attached panes
    void BuildAttachedPanes();
    class QGridLayout* m_paneGrid = nullptr;

    const DigitalTwin& m_twin;
    bool m_isLoading = false;
    bool m_isUnloading = false;
    bool m_unloaded = false;
    bool m_isHoverMode = false;
    bool m_isRightClickReturn = false;
    bool m_isClearGrabOnCQ = false;
    bool m_sfcEnabled = false;
    QString m_sfcOffset = QStringLiteral("0");
    bool m_autoOffset = false;
    bool m_stationConnected = false;
    int m_macroRowCount = 24;
    int m_macroRowHeight[3] = {0, 0, 0};
    // Opened for the first time and not placed yet.
    bool m_firstPlacePending = false;
    int m_channels = 1;
    double m_splitRatio = 0.5;
    QString m_portType = QStringLiteral("None");
    QString m_lastFldigiFrequency = QStringLiteral("0");
    QStringList m_waeTexts;
    QColor m_rxTextColour;
    QColor m_rxBackColour;
    QBoxLayout* m_rxArea = nullptr;
    QVBoxLayout* m_leftColumn = nullptr;
    bool m_qtcHooked = false;
    // The window owns transmit (its "TX" mark is due while it has an engine that can run).
    bool m_txOwner = false;
};

namespace DigitalWindows {

// The loaded window n, or nullptr.
DigitalWindow* Loaded(int n);
// Window n, made and loaded when needed (not shown).
DigitalWindow* Instance(int n);
// Window n shown in normal state; nullptr when it cannot be made.
DigitalWindow* Show(int n);
// Both window names in the program's window registry.
void Register();
// Opens window n's digital port for the logger's own use once its engine has had 2000 ms (by the
// program's clock) to let it go; returns at once.
void OpenPortOnceEngineGone(int n);

}  // namespace DigitalWindows
