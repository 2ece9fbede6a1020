#pragma once
// The entry window: one per radio, where the operator types calls and exchanges. Window 1's
// creation drives the start of the whole program (its initialisation runs the program
// initialisation, its load brings up timers, keying, radios and the other windows); closing
// it ends the program, closing window 2 returns the station to one window.
//
// The geometry rules work in twips as the stored layouts do; a widget's pixel geometry is the
// twips value divided by 15 (96 dpi).
//
// Subsystems that are not part of the window (logging a contact, the station dialog, the
// keying object, the function-key messages ...) plug in through EntryWindowHooks; a step
// whose service is missing is skipped with a trace line.

#include <QPointer>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/station_services.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QAction;
class QTimer;
class Contest;
class PacketSpot;
class Contact;
class Station;
class RadioInterface;
class TovoLoggerCTimer;
class TovoTimerGlobal;

class EntryWindow;
namespace Platform {
class CommPortArray;
}

// ---- logging road ----
// The window's logging road (EntryWindow::LogContact); true when the contact was logged.
bool LogContactOfWindow(EntryWindow& window, bool resetRX, bool force);
namespace DBInterface {
class Recordset;
}
namespace TovoLoggerCommon {
void ResetQSONrs(bool send);
}
// ---- end logging road ----

// Services of other subsystems that the entry window's start, end and contest change call.
struct EntryWindowHooks {
    // Logs the window's contact (resetRX, force); the logging road. false when refused.
    std::function<bool(EntryWindow&, bool, bool)> LogContact = LogContactOfWindow;
    // The station-data dialog (Tools > Change Station).
    std::function<void(EntryWindow&)> ChangeStation;
    // Resets the serial numbers (send).
    std::function<void(bool)> ResetQSONrs = TovoLoggerCommon::ResetQSONrs;
    // ---- logging road ----
    // The Log window's recordset of the current log, in which logged contacts are added;
    // unset or nullptr: the road opens its own on the log.
    std::function<DBInterface::Recordset*()> LogRecordset;
    // ---- end logging road ----
};
inline EntryWindowHooks gEntryWindowHooks;

// What the radio events ask of windows that are not in this program yet; unset: skipped.
struct EntryRadioTargets {
    // Shows the contact again in the window's fields.
    std::function<void(EntryWindow&, Contact&)> ShowContact;
    // Forgets the remembered received time of the RTTY exchange.
    std::function<void()> ClearExchangeTime;
};
inline EntryRadioTargets gEntryRadioTargets;

class EntryWindow : public QWidget, public EntryWindowServices {
    Q_OBJECT
public:
    // Creates the window object (Form.Initialize): the first becomes radio 1 and runs the
    // program initialisation; any later one while one exists becomes radio 2.
    explicit EntryWindow(QWidget* parent = nullptr);
    ~EntryWindow() override;

    // ---- lifecycle ----
    void Form_Initialize();
    // Loads the window (before it is first shown).
    void Form_Load();
    void SetUpSecondEntryWindow();
    void InitializeMenusAndOptions();
    void InitializeMenuArrays();
    // Restores the program's windows at start (window 1's load).
    void LoadWindows();
    void ReopenWindows();
    // The exit question; true when the window may close.
    bool Form_QueryUnload();
    void Form_Unload();
    // Runs the contest-dependent resets; also called directly to re-apply the layout.
    void stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool clearSerialNumbers);

    // ---- layout ----
    void LayoutEntryControls();
    void PlaceContestFields();
    void PlaceWindowControls();
    void ApplyEntryFont(EntryWindow* window);
    void Form_Resize();
    // The left edge for the field after that control (twips).
    int NextControlLeft(QWidget* control) const;

    // ---- EntryWindowServices ----
    void SetStatusBarText(const QString& text, const QString& picturePath) override;
    void HoldStatusBarText(const QString& text, const QString& picturePath) override;
    QString CallOrSpot() const override;
    bool IsCallsStacked() const override { return CallsStacked; }
    void SetLastRxFreq(double kHz) override { LastRxFreq = kHz; }
    QString CallSignText() const override;
    QLineEdit* CallSignField() const override { return CallSign; }
    void EditWipe() override { mnu_EditWipe_Click(); }
    void SetReadyGo(bool ready) override { ReadyGo = ready; }
    void SetGridSquareText(const QString& text) override;
    void SetExchange1Text(const QString& text) override;
    QString ReceivedNumberText() const override;
    bool CallShowsSingleNewMultColor() const override;
    void SetReceivedNumberText(const QString& text) override;
    void NextTab() override;
    // ---- call field and exchange fields (call_field.cpp, exchange_fields.cpp) ----
    void SetDupeColor() override;
    void SetMultColor() override { SetMultColor(false); }
    void SetMultColor(bool ignoreCallLength);
    // The dupe and colour step every entry field's change runs.
    void CheckDupeAndColor(bool keepColor);
    void SetCallFrameColor(const struct CallFrameSpot& spot);
    void SetCallFrameCall(const QString& call);
    // Stacks a call the digital window grabbed: a local spot at the radio's frequency, shown in
    // the call frame as the next station to work (Running only).
    void DigitalCallStack(const QString& call);
    QString CallFrameCall() const;
    QString CallOrLastCall() const;
    QString CallForLookup() const;
    // The colour of the call text.
    QColor CallColor() const;
    void SetCallColor(const QColor& color);
    void CallSign_Change();
    void CallSign_GotFocus();
    void CallSign_LostFocus();
    void ExchangeField_Change(QLineEdit* box);
    void ExchangeField_GotFocus(QLineEdit* box);
    // Shown beside the window the operator is in, which keeps the keyboard (the second window
    // opened by the start).
    void ShowWithoutTakingKeyboard();
    // While the window is shown that way, a box of it taking the focus hands the keyboard
    // straight back; true when it did.
    bool HandKeyboardBack();
    // The selection a box takes when it gets the focus (also after a pre-fill while it has
    // it, so that typing replaces the pre-filled value); false for a box without one.
    bool SelectExchangeText(QLineEdit* box);
    void SectionText_LostFocus();
    void SetDefaultZones();
    QString AdjustedFrameText();
    // The exchange frame's caption: the text, then one caption over each box it names (redone
    // whenever a box comes, goes, moves or changes width).
    void SetExchangeCaption(const QString& text);
    QString ExchangeCaption() const { return m_exchangeCaption; }
    void PlaceExchangeCaptions();
    // The caption of a contest's own frame text (AdjustedFrameText's words); empty without a
    // contest or a contact.
    void ShowContestFrameText();
    void ShowCallInfoLine();
    void SetFieldBackColor(const QColor& color);
    void PopulateExchangeBox(const QString& text);
    void PopulateNameBox(const QString& text);
    void PopulateMiscBox(const QString& text);
    void PopulateSectBox(const QString& text);
    void PopulateGridSqBox(const QString& text);
    void stn_MultClicked(const QString& text);
    void stn_NeededMults() {}
    // Connects the change and focus handlers of the call field and the boxes (at creation).
    void ConnectEntryFields();
    // The boxes of the received exchange that the window may fill in itself (from the call
    // history, a spot, the call's zones) while ExchangeTyped is clear.
    std::array<QLineEdit*, 8> ExchangeBoxes() const;
    bool SettingProspectiveCall = false;
    bool ExchangeTyped = false;
    bool IsWiping = false;
    bool SkipCheckUpdate = false;
    int CallSelStart = 0;
    double SpotLocalCallFreq = 0;
    QString LastTypedGrid;
    QString LastInfoGrid;
    // ---- end call field and exchange fields ----

    // ---- state ----
    int RadioNr() const { return m_radioNr; }
    void SetRadioNr(int nr);
    bool IsExchangeAlreadySent = false;
    bool IsTUAlreadySent = false;
    bool IsFuncKeyRowHidden = false;
    double ResetDupesTime = 2.0;
    int TourDurationMin = 0;
    int CPULoadLimit = 0;
    QWidget* LastControl = nullptr;
    std::shared_ptr<Contact> contact() const { return m_contact; }

    // The progress marker of the load (the tag of its errors), and every marker and step of
    // this window's lifecycle in the order taken (shown in the trace; tests read it).
    const QString& ProgressMarker() const { return m_marker; }
    const QStringList& Steps() const { return m_steps; }
    void ClearSteps() { m_steps.clear(); }

    // Twips geometry of a control of this window.
    static int Left(const QWidget* w);
    static int Top(const QWidget* w);
    static int WidthOf(const QWidget* w);
    static int HeightOf(const QWidget* w);
    // Inner width and outer size of the window, in twips.
    int ScaleWidth() const;
    int OuterWidth() const;
    int OuterHeight() const;
    // The window's minimum outer size by the resize rules.
    static constexpr int kMinWidth = 5370;

    // ---- station ports and keying (entry_ports.cpp) ----
    // Window 1's serial controls; the port manager gives element i to COM port i + 1.
    Platform::CommPortArray* CommPortDev = nullptr;
    // A serial event of one of them, routed by the port's role.
    void CommPortDev_OnComm(int index);
    // The keying program is started and set up with the station ports; false when it cannot be.
    bool SetUpKeying();
    // The keying object's properties, the ports' line functions and the keyer settings.
    void InitializeKeying();
    // Closes the keyer's host mode and the CW ports, tells the keying program to exit and
    // lets go of the keying object.
    static void ExitKeying();
    // Closes every station port (end of the run).
    static void ClosePorts();
    // The active radio has a parallel port that is not a voice keyer.
    bool HasKeyingParallelPort() const;
    // ---- end station ports and keying ----

    // ---- keyboard: dispatcher, field filters, Space/Tab, enter-sends-message
    //      (entry_keys.cpp, key_filters.cpp, entry_navigation.cpp, enter_sends_message.cpp) ----
    void HandleKey(int& KeyCode, int Shift, bool& HandleAll);
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    void Form_KeyUp(int& KeyCode, int Shift);
    void CallSign_KeyUp();
    // The KeyPress filter of an entry field (KeyAscii 0 drops the character).
    void Field_KeyPress(QLineEdit* field, int& KeyAscii);
    static int CutNumberToDigit(int keyCode);
    QWidget* NextTab(QWidget* aCtl, bool TestVariable);
    QLineEdit* NextAnyTab(QWidget* control);
    void TabPressed();
    void SpacePressed();
    int EsmNextKey();
    void ShowEsmHint();
    void ClearEsmHint();
    // The ESM menu item's click, run after the item has inverted its tick.
    void mnu_EnterSendsMessages_Click();
    // The exchange or TU state after a message of that key index went out.
    void NoteMessageSent(int keyIndex);
    // Re-reads the enter-sends-message settings.
    void LoadEsmSettings();
    bool IsESM() const;
    bool IsWindowsKeyDown = false;
    bool IsSelectCallOnFocus = false;
    bool CallsStacked = false;
    bool NoCallPopped = false;
    bool ReadyGo = false;
    int LastKeyIndex = 0;
    int RecordingKeyNr = 0;
    bool IsDVKRecording = false;
    QString LastQTCTime;
    QString LastQTCText;
    std::shared_ptr<struct EsmSettings> Esm;
    // ---- end keyboard ----

    // ---- wave message and contact recording (voice_recording_commands.cpp) ----
    // Starts recording the wave file that key 1-12's message names, or ends the recording
    // in progress (whatever key ends it).
    void RecordMessage(int keyNr);
    // F1-F12 in a phone contest: opens the key's wave file in the desktop's program; true
    // when it did.
    bool CheckForRecordMessage(int keyCode);
    // "temp.wav" stands for the contact recording in the contest's recording folder.
    void StartRecording(const QString& name);
    // save: the recording is kept under the name of the window's contact.
    void StopRecording(bool save);
    void SetMessageRecordFormat();
    void StartRecordAndReport();
    void StopRecordAndReport();
    void mnu_RecordQSOs_Click();
    // The file of the message recording in progress (RecordingKeyNr above).
    QString RecordingFileName;
    // ---- end recording ----

    // ---- controls (design names) ----
    QMenuBar* menuBar = nullptr;
    QMenu* mnu_File = nullptr;
    QMenu* mnu_Edit = nullptr;
    QMenu* mnu_View = nullptr;
    QMenu* mnu_Tools = nullptr;
    QMenu* mnu_Config = nullptr;
    QMenu* mnu_Window = nullptr;
    QMenu* mnu_Help = nullptr;
    QAction* mnu_ViewSetFont = nullptr;
    QAction* mnu_EnterSendsMessages = nullptr;
    QAction* mnu_ConfigRun2 = nullptr;
    QAction* mnu_ConfigDontAutoSP = nullptr;
    QAction* mnu_ConfigDoNotRunCq = nullptr;
    QAction* mnu_ConfigDontWorkNonMults = nullptr;
    QAction* mnu_ConfigSpotAllQs = nullptr;
    QAction* mnuToolTune = nullptr;
    std::array<QAction*, 2> mnu_DuelingCQs{};
    QList<QAction*> mnu_FileImportDynamic;
    QList<QAction*> mnu_FileExportDynamic;
    // ---- menus (entry/entry_menus.cpp, entry/log_db_commands.cpp) ----
    QAction* mnuSetLogType = nullptr;
    QAction* mnu_FileOpenLog = nullptr;
    std::array<QAction*, 9> mnu_FileContests{};
    // Any menu item by its control name (and index within its control array).
    QAction* MenuItem(const QString& name, int index = -1) const;
    // The window's control or menu item of that name; nullptr when none.
    QObject* ControlNamed(const QString& name) const;
    // The two log captions and the recent-log items of the File menu.
    void LoadRecentContests();
    void OpenLogDialog();
    void mnu_WAEQTCMode_Click();
    void mnu_WindowCWKey_Click();
    void mnu_StopRotor_Click();
    // The text with blanks appended until it is as wide as the control in the frame's font.
    QString PadToControlWidth(const QString& text, const QWidget* control) const;
    // ---- end menus ----

    QWidget* client = nullptr;  // everything below the menu bar
    QGroupBox* CallFrame = nullptr;
    QLineEdit* CallSign = nullptr;
    QGroupBox* ZUZORFrame = nullptr;
    QLineEdit *SNTText = nullptr, *RCVText = nullptr, *SntNrText = nullptr, *RcvNrText = nullptr,
              *NameText = nullptr, *Exchange1Text = nullptr, *SectionText = nullptr, *CQZoneText = nullptr,
              *PowerText = nullptr, *GridSquareText = nullptr, *SSExchange = nullptr, *CommentText = nullptr,
              *MiscText = nullptr;
    QPushButton *Wipe = nullptr, *LogIt = nullptr, *EditBtn = nullptr, *Mark = nullptr, *Store = nullptr,
                *SpotIt = nullptr, *Buck = nullptr, *btn_stop = nullptr;
    std::array<QPushButton*, 12> sendBtn{};
    QCheckBox* RunBox = nullptr;
    QLineEdit* CWSpeed = nullptr;
    QSpinBox* CWUpDown1 = nullptr;
    // "wpm" after the CW speed box: what its number is.
    QLabel* CWSpeedLabel = nullptr;
    QLabel *RunLabel = nullptr, *RepeatMode = nullptr, *Greendot = nullptr, *Reddot = nullptr, *lbl_Dupe = nullptr,
           *lbl_Split = nullptr, *FuncKeyDesc = nullptr, *BearingInfo = nullptr, *SuspectPrefix = nullptr,
           *UserInfo = nullptr, *QTCinfo = nullptr, *lbl_QTC = nullptr, *Prompt = nullptr;
    QWidget* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{};

    // The exchange text box of that name; nullptr when the window has none.
    QLineEdit* ExchangeField(const QString& name) const;
    static const QStringList& ExchangeFieldNames();

    // Timers of the timer library.
    std::unique_ptr<TovoTimerGlobal> TimerGlobal;
    TovoLoggerCTimer* RepeatTimer = nullptr;
    TovoLoggerCTimer* GMTTimer = nullptr;
    TovoLoggerCTimer* ScheduleTimer = nullptr;

    // ---- radio binding and typed radio commands (radio_binding.cpp, call_field_commands.cpp) ----
    // The radio of this window, and the other one.
    std::shared_ptr<RadioInterface> WindowRadio() const;
    std::shared_ptr<RadioInterface> OtherRadio() const;
    // Binds the radios at start; a radio without CAT control comes back at its saved
    // frequency and mode. 0, or the error of the radio that failed.
    int SetUpRadiosAndBandmaps();
    // Tunes the radio (the focus radio when none) to a typed frequency, or sets its split
    // frequency; asks for the frequency when the text is empty. The frequency set, if any.
    std::optional<double> SetFrequency(bool split, const QString& text, std::shared_ptr<RadioInterface> radio);
    // Enter with a frequency or a mode typed in the call field (Alt: the split frequency);
    // false when the text is another command.
    bool RunRadioCommand(int Shift);
    // Ctrl+Enter with a number in the call field: the split frequency.
    void SetSplitFromCallField();
    // ---- call-field commands, forced logging, WAE QTC traffic (call_field_commands.cpp,
    //      qtc_traffic.cpp) ----
    // Enter with a command typed in the call field (cluster, time, operator, rover, county
    // line, bonus stations); false when the text is no such command.
    bool RunCallFieldCommand();
    // "T" and four digits: the time of the Log window's current row.
    void ChangeLoggedTime(const QString& text);
    // Ctrl+Alt+Enter: logs the typed contact whatever the checks say.
    void ForceLogContact();
    // Enter in the QTC states (Alt held: the last line again).
    void QTCEnter(int Shift);
    // The "Toggle WAE QTC Mode" command (Ctrl+Z).
    void WAEQTCModeCommand();
    void ToggleQTCMode();
    void SetUpForQTCsOrNot(Contact& contact);
    int GetTotalQTCToSend();
    // Fills the contact as the next QTC line to send; the line's text ("" none).
    QString NextQTCLine(Contact& contact);
    int QTCsToSend = 0;
    int QTCsSent = 0;
    int LastQTCGroupNr = 0;
    QString PreviousQTCState = QStringLiteral("QSO");
    // ---- end call-field commands ----
    // The window's reaction to an event of its radio (frequency, mode or split changed).
    void RadioInterrupt();
    void ActiveRadio_ModeChange();
    // The unlogged call is wiped after a QSY in S&P (spotted in the band map first).
    void WipeOnQSY();
    // Running and split: the receiver goes back to the transmit frequency after a contact.
    void ResetRxFreqAfterLog();
    void stn_PTTEvent();
    void stn_VFOFreqsSwapped();
    // The poll ticks of radio 1 and radio 2 (window 1 holds both timers).
    QTimer* Radio1Timer = nullptr;
    QTimer* Radio2Timer = nullptr;
    void RadioTimer_Timer(int radioNr);
    // Frequencies (kHz) of the window radio at the last event.
    double LastTXFreq = 0;
    double LastRxFreq = 0;
    double LastChangedRadioFreq = 0;
    // Both radios' readings as this window last took them; while Dueling CQs is on, a later
    // reading of the radio not transmitting that differs is the operator tuning it away.
    double LastRadio1Freq = 0;
    double LastRadio2Freq = 0;
    void NoteRadioFrequencies();
    // Why a contact logged from this window now would count nothing (its radio's band or the
    // mode it would be logged in is outside the contest); "" when it counts, and in a window
    // the operator does not log from.
    QString NotCountedHere() const;
    double GrabClearFreq = 0;
    bool IsVFOBWarningShown = false;
    // ---- end radio binding ----

    // ---- sending a function-key message, CW and the keying events (message_sending.cpp) ----
    // Sends the message of a key index (0-11; a pair: first + 120 x (second + 1)); a text that
    // is not empty is sent instead of the key's message. A send asked for while another one is
    // still on its way (a wait for the radios, a stop's PTT release) follows it, in order.
    void SendInfo(int index, const QString& text = QString());
    void SendCW(const QString& message, int index, const QString& caption);
    // Stops every transmission of this window (keepRepeat: the CQ repeat keeps running).
    void StopSending(bool keepRepeat = false);
    void StopRepeat();
    void cwprt_StoppedSending();
    void CWPrt_CallFinished();
    void CWPrt_FSOnDetected();
    void CWPrt_SendingError();
    void CWPrt_PaddleInterrupt();
    void CWPrt_WinkeyVersion(const QString& version);
    void CWPrt_WinkeyNotDetected();
    // The keying object's events reach this window (both windows hold the one object).
    void ConnectKeyingEvents();
    QString PreviousExchangeText(const QString& text);
    void SendTalkMessage(const QString& text);
    void EndVoiceTransmit();

    // ---- voice keyer (voice_sending.cpp; SendSSB in message_sending.cpp) ----
    // The phone sender: wave files through the audio control, or a hardware voice keyer for
    // a message without a real file.
    void SendSSB(const QString& message, int index, const QString& caption);
    // Builds the wave list of an expanded message ("!", "#", "@" spoken) and plays it;
    // unparsed is the message as the key holds it, for the error log.
    void PlayVoiceMessage(const QString& text, const QString& unparsed = QString());
    QString ExpandVoiceMarker(const QString& text, QChar marker);
    QString SpokenListeningFreq() const;
    int SerialNumberToSend() const;
    void StartWavePlayback(const QString& list);
    void StopWavePlayback();
    // The schedule tick's look at the audio control: a message that stopped playing ends.
    void CheckWavePlaybackEnded();
    // The parallel-port voice keyer's message pins of a function key (0-11).
    void SetDVKPin(int index, bool state);
    // Starts (message 1-4) or ends the recording of a parallel-port voice-keyer message.
    void RecDVKPulse(int messageNr);
    bool IsAdvancedNumberCheckDone = false;
    bool HasAdvancedNumbers = false;
    QString AdvancedNumberOperator;
    bool IsError12Retried = false;
    // ---- end voice keyer ----
    // CW asked for while CW was being keyed, unexpanded, joined by one blank.
    QString PendingCWText;
    QString StoredExchangeText;
    int SendingErrorCount = 0;
    int LastRequestedKey = -1;
    int LastMessageKey = -1;
    bool IsAbortSend = false;
    bool IsSendTUInstead = false;
    // ---- end sending ----

    // ---- function-key buttons (function_keys.cpp) ----
    // Fills F1-F12 from the message set of the window's mode: the Run keys while Running, the
    // S&P keys otherwise, the other style's while Shift is held. Nothing changes when set and
    // style are those shown, unless forced. useStoredShift: the Shift state of the last call.
    void LoadButtons(bool shift, bool force) override { LoadButtons(shift, force, false); }
    void LoadButtons(bool shift, bool force, bool useStoredShift);
    void sendBtn_Click(int index);
    // A mouse button went down on a button (2: the right one opens the set's editor).
    void sendBtn_MouseDown(int index, int button, int shift, int x, int y);
    void EditCWKeys();
    void EditSSBKeys();
    void EditDigitalKeys();
    // The message editor for "CW", "SSB" or "Digi", modal.
    void OpenMessageEditor(const QString& mode);
    void mnu_EditSendButtons_Click(int index);
    // Kinds 0 phone, 1 CW, 2 digital.
    void mnu_ImportFunctionkeysfromFile_Click(int index);
    void mnu_ExportFunctionkeystoFile_Click(int index);
    // The current contest's message files into the sets; loadCallHist: then the offer to
    // import its call-history file.
    void LoadFunctionKeysAndCallHist(bool loadCallHist);
    // "Toggle CTRLFx Macro".
    void mnuCTRLFx_Toggle_Click();
    // ---- end function-key buttons ----

    // ---- Run and S&P (run_state.cpp) ----
    // The radio was moved to the run frequency by a key command.
    bool IsAltQPressed = false;
    bool IsRunning() const override;
    void RunBox_Click();
    void RunBox_MouseUpx();
    void RunBox_MouseUp();
    void RunLabel_Click();
    void RunLabel_Change();
    // Makes the run label clickable (once).
    void ConnectRunLabel();
    // The automatic Run/S&P decision at each radio event.
    void SetRunBox();
    void ClearCQFrequency();
    // Stores the band's "CQ-Frequency" pseudo spot at rxKHz with its QSX and comment.
    void AddCQFrequencySpot(double rxKHz, double txKHz, const QString& comment);
    // ---- end Run and S&P ----

    // ---- spotting, look-ups and rotor (spotting.cpp) ----
    // Records a local spot of the call (0 kHz: the window radio's frequencies).
    void UpdateSpotTable(const QString& call, double freq, double splitFreq, Contact* contact);
    // Sends a cluster spot of the call in the window, else of the last contact logged here.
    void SpotItCommand(bool askComment, const QString& text);
    void SpotIt_Click() { SpotItCommand(false, QString()); }
    void Store_Click();
    void Mark_Click();
    void Buck_Click();
    // "Show ..." cluster look-ups of the View menu (index 0-5).
    void mnu_ShowArray_Click(int index);
    QString SpotOrCQ() const;
    void TurnRotor(bool isLongPath = false);
    void stn_SpotSelected(const std::shared_ptr<PacketSpot>& spot, int radioNr, bool makeActive);
    void stn_SpotsRefreshed();
    // ---- end spotting ----

    // ---- timers (entry_timers.cpp) ----
    // The one-second clock: window 1's tick also runs window 2's.
    void GMTTimer_Timer();
    // Announces the next tour when the current one has run its length.
    void CheckTourStart();
    void ScheduleTimer_Timer();
    // Sheds spots when the program falls behind with more than 500 of them stored.
    void CPULoadTimer_Timer();
    void DeleteSpotTimer_Timer();
    // A serial event of a port the keying program owns: handled on the next 1 ms tick.
    void CWPrt_OnComm(int index);
    void CommPortEventTimer_Timer();
    QTimer* CPULoadTimer = nullptr;
    QTimer* DeleteSpotTimer = nullptr;
    QTimer* CommPortEventTimer = nullptr;
    // Millisecond-clock values of the last clock and scheduler ticks that ran.
    qint64 LastClockTick = 0;
    qint64 LastScheduleTick = 0;
    bool HasClockTicked = false;
    bool HasScheduleTicked = false;
    QString LastSentText;
    int LastFocusLine = 0;
    QString LastRadioCaption;
    bool WasMinimized = false;
    qint64 CPULoadTime = 0;
    int CPULoadCount = 0;
    int CommPortEventIndex = -1;
    // The window's caption for its radio (rover and county-line suffixes included).
    QString RadioCaption() const;
    // ---- two-radio focus (two_radio_focus.cpp) ----
    void SwapFocus();
    void stn_WindowFocusSwapped(int radioNr);
    void stn_ActiveRadioChanged(const std::shared_ptr<RadioInterface>& radio);
    void SetDotColors(bool greenDot);
    // ---- SO2R operating modes (so2r_modes.cpp) ----
    void mnu_DuelingCQs_Click(int index);
    void SetDuelingCQTime();
    void mnu_ARFF_Click();
    void mnu_ConfigARFF_AB_Click();
    void mnu_ConfigFocusOther_Click();
    void mnu_FocusOtherAlwaysSwap_Click();
    void mnu_ConfigDualRx_Click();
    void mnu_ConfigToggleSO2RMode_Click();
    // The SO2R menu's check marks from the options (window load).
    void ShowSO2ROptions();
    bool FocusOtherBeforeDueling = false;
    // ---- beacons (beacons.cpp) ----
    void mnu_ToolsBeacon_Click();
    // Names the beacon on a beacon frequency (kHz; 0: the focus radio's, at slot starts only).
    void ShowBeacon(double kHz);
    // ---- end timers, focus, SO2R modes, beacons ----
    // ---- CW speed, Tune and footswitch (cw_speed_tune.cpp, foot_switch.cpp) ----
    // The CW speed of the active (true) or inactive radio raised or lowered by step, kept
    // within 8-98 wpm.
    void IncreaseCWSpeed(int step, bool active);
    void DecreaseCWSpeed(int step, bool active);
    // The active radio's speed: the keying record, a Winkey, the speed box and the status line.
    void SetActiveCWSpeed(int speed, bool resetFocus);
    // The same for this window's radio (the arrows beside the speed box).
    void SetMyCWSpeed(int speed, bool resetFocus);
    // The inactive radio's speed and its window's speed box (nothing with one VFO).
    void SetInActiveCWSpeed(int speed, bool resetFocus);
    // A speed typed in the box is taken from 11 to 98 wpm.
    void CWSpeed_Change();
    void CWUpDown1_DownClick();
    void CWUpDown1_UpClick();
    // The Winkey's speed knob; steps of 1 wpm are the knob's jitter and are ignored.
    void CWPrt_WinkeyManualSpeed(int speed);
    void mnu_ConfigAutoSendThreshold_Click();
    // Tune on or off: the carrier in CW, the radio's mode back afterwards. The waits around
    // the mode change and for the PTT delay continue from timers.
    void mnuToolTune_Click();
    // The footswitch, polled by the schedule tick: only its edges act.
    void FootSwitch();
    bool ReadFootSwitch();
    void FootSwitchPtt();
    int LastPotSpeed = 0;
    QString TuneSavedMode;
    QDateTime LastTuneSwitch;
    bool IsFootSwitchDown = false;
    QString FootSwitchFunction;
    // Counts Tune clicks: a step left pending by an earlier click does not run after a later one.
    int TuneClicks = 0;
    // Tune off left the radio's mode to come back; a Tune on before that keeps the saved mode.
    bool IsTuneModePending = false;
    // A footswitch press that stopped a phone message holds until its release, which then
    // stops sending and toggles nothing.
    bool IsFootSwitchPhoneHold = false;
    bool IsInSpeedChange = false;
    // The arrows and the box are connected once, when the window is built.
    void ConnectCWSpeedControls();
    // ---- end CW speed, Tune and footswitch ----
    // ---- tuning, station and tool keys (tuning_keys.cpp, station_keys.cpp) ----
    // The keying program's cut-number style from the "Cut Numbers" option.
    void SetCutNumberStyle();
    // Ctrl+Alt+D: "Dual Rx always on", or the sub receiver's dual receive in SO2V.
    void ToggleDualRxOption();
    // Alt+F12 outside SO2R: the SO2V radio's dual receive with the option's tick.
    void ToggleSO2VDualRx();
    // Alt+minus: the grid field steps through the typed grid and the call history's locators.
    void CycleGridSquare();
    // The receive frequency that Ctrl+S left (kHz).
    double SavedRxFreq = 0;
    int GridCycleIndex = 0;
    // ---- end tuning, station and tool keys ----

    // ==== logging road and serial numbers ====
    // Logs the window's contact (a QSO party splits it per county); the caller reads LogFailed.
    void LogContact(bool force, bool resetRx);
    // Checks, writes and follows up one contact.
    void LogContact2(bool force, bool resetRx, const QString& roverQTH, bool followOn);
    // The refusal dialogue: a first refusal only warns in the status line; true when the
    // operator chose to log the invalid contact anyway.
    bool ConfirmInvalidQSO(const QString& text, const QString& title, bool ask);
    // The operator pressed a key in the window: a refusal the status line held is let go, and
    // kept as the one the operator answered.
    void OperatorActed();
    // The refusal the status line holds until the operator acts: what the program would show
    // there meanwhile (the serial number's sent exchange each second) waits ("" none).
    QString HeldRefusal;
    // The refusal the status line held as the operator last acted: an Enter then asks whether
    // to log anyway, however soon the program wrote over it.
    QString RefusalAtLastAct;
    void LogIt_Click();
    // The macros reach these through their window operations (macro_window_operations.cpp).
    void LogThenPop();
    void LogThenGrab();
    void UpdateContactCounts();
    void ReserveSerialNr();
    void ShowSentNr();
    void RemoveUnusedSerialNrFromQSONrs();
    void mnu_ToolsBumpNR_Click();
    void CompleteCountyAbbreviation(QString& county, QString& statePrefix);
    // True when it wrote the county's row.
    bool LogInStateCounty(Contact& contact, const QString& county, const QString& ownLocation, bool& loggedOne,
                          bool resetRx, bool force);
    void stn_ContactLogged(const std::shared_ptr<Contact>& contact);
    void stn_LogTableRefreshed();
    void stn_ContactChanged(const std::shared_ptr<Contact>& contact);
    void stn_ContactDeleted(const QString& call, double frequency);
    void stn_RejectedQSONr(int radioNr);
    // The spot at this window's radio frequency, or none: the call frame shows it.
    void stn_SpotAtFrequency(const std::shared_ptr<PacketSpot>& spot, int radioNr);
    bool LogFailed = false;
    QDateTime LastLoggedTime;
    int LastReceivedNr = 0;
    double LastLoggedBand = 0;
    QDateTime BandChangeTime;
    // The Enter-sends-message key chosen after a call was popped from the stack
    // (a function-key index; 12 none).
    int PoppedEsmKey = 12;
    // The contest error the operator chose to log anyway in the current attempt ("" none).
    QString ConfirmedError;
    // ==== end logging road ====

    // ---- wipe, undo and quick edit (wipe_undo.cpp) ----
    // Edit > Wipe: clears the window for the next contact (also after every logged one).
    void mnu_EditWipe_Click();
    // The Wipe button: on an empty window with no calls stacked it brings the last wiped
    // contact back, otherwise it keeps a copy and wipes.
    void Wipe_Click();
    void ClearEntryFields();
    // Shows the Log window's current row (the last own contact when at the end) for editing
    // in this window, with the contact in progress held aside.
    void QuickEdit();
    void mnu_EditQuickEditBack_Click();
    void mnu_EditQuickEditFwd_Click();
    // Ends a quick edit: the held contact is the window's again.
    void RestoreHeldContact();
    // Enter in quick edit: writes the edited contact back into its row and ends the edit.
    void SaveQuickEdit();
    void ShowContactInFields(Contact& contact);
    void RefreshFieldsFromContact(Contact& contact);
    void mnu_EditLastContact_Click();
    void mnu_EditCurrentContact_Click();
    // "Esc: Stop": leaves a quick edit, ends a recording, then stops all sending.
    void btn_stop_Click();
    std::shared_ptr<Contact> HoldCurrentContact;
    std::shared_ptr<Contact> WipedContact;
    // ---- call stack and preload (call_stack.cpp) ----
    // Pops the call waiting at the run frequency into the call field, or swaps it with the
    // typed one, or (nothing framed) stacks the typed call.
    void SOCallStack(bool reportError, bool executeInSP);
    // Stacks the typed call at the run frequency (Running only).
    void StackAnother();
    void MarkCQFrequency();
    void DropOwnFrameSpot();
    bool IsCallAtFrequency();
    // Completes the typed call with a prospective one ("Auto Completion Mode").
    void SetProspectiveCall(const QString& text, bool callChanged);
    void stn_CallStacked(const std::shared_ptr<Contact>& contact);
    void stn_CallSelectedForPreload(const QString& call);
    void stn_CheckCallSelectedForPreload(const QString& call);
    void stn_SpotSelectedForPreload(const std::shared_ptr<PacketSpot>& spot, int radioNr);
    int ProspectLen = 0;
    // ---- notes and session dupes (notes_sessions.cpp) ----
    void mnu_EditNote_Click();
    // Sets the session start and length from "start/duration" typed in SNTText.
    void ResetDupes();
    // ---- end wipe, call stack, notes ----

    // ---- digital message sending (digital_transmit.cpp) ----
    // Hands a message to the digital window of the active radio after the digital sender's own
    // macros; text is empty on return.
    void SendRTTY(QString& text, const QString& caption, int index);
    // The digital transmitter on or off by hand.
    void ToggleDigitalTransmit();
    // ---- end digital message sending ----

    // ---- received text clicked in a digital window (digital_element.cpp) ----
    // A received exchange element: into the exchange box that last had the focus when it holds
    // text, else into the first empty field after the call.
    void stn_NextDigitalElementReceived(const QString& text);
    // One of the boxes a clicked exchange element may go to.
    bool IsDigitalElementBox(const QWidget* box) const;
    // ---- end received text clicked ----
    // ---- CQ repeat (cq_repeat.cpp) ----
    // The repeat timer's tick: the CQ again, or the dueling hand-over to the other radio.
    void RepeatTimer_Timer();
    void mnu_ConfigCQRepeat_Click();
    void mnu_ConfigRepeatTime_Click();
    // The red transmit dot: right button the repeat time, any other CQ repeat on/off.
    void Reddot_MouseDown(Qt::MouseButton button);
    // The repeat timer's tick and the red dot's clicks reach this window (at its load).
    void ConnectRepeatControls();
    // ---- end CQ repeat ----

signals:
    void Closed(int radioNr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void mnu_ViewSetFont_Click();

private:
    void CreateControls();
    void CreateMenus();
    void Marker(const QString& marker);
    void Step(const QString& step);
    // A step whose service is not in this program yet.
    void Skip(const QString& step);
    void ResetExchangeBoxes();
    void PlaceSplitLabels();
    void SaveGeometry();
    void UnloadWindow1();
    void UnloadWindow2();
    void SetUpTimers();
    void ReleaseTimers();
    // The station's focus and active-radio events (two_radio_focus.cpp).
    void ConnectFocusEvents();

    friend class EntryMenus;  // menus
    QHash<QString, QAction*> m_menuItems;  // menus

    int m_radioNr = 0;
    // A queued call may reach the window after the station is gone (at the end of the program).
    QPointer<Station> stn;
    std::shared_ptr<Contact> m_contact;
    std::shared_ptr<RadioInterface> ActiveRadio, SecondRadio;
    QString m_marker;
    QStringList m_steps;
    QHash<QString, QLineEdit*> m_fields;
    // Each caption word and the box it stands over, in tab order from the call field.
    QList<QPair<QLineEdit*, QString>> ExchangeCaptionWords(const QString& text);
    QString m_exchangeCaption;
    QList<QLabel*> m_captionLabels;
    bool m_placingCaptions = false;
    bool m_isMinimized = false;
    // The window that keeps the keyboard while this one is shown without taking it.
    QPointer<QWidget> m_keyboardKeeper;
    // The station's focus moves to this window's radio; the window counts the times it took it
    // (its "KeyboardTaken" property).
    void TakeStationFocus();
    bool m_isUnloaded = false;
    bool m_inResize = false;
    bool m_radiosSetUp = false;
    // ---- radio events ----
    void ConnectRadioEvents();
    void SetRunStateLook(bool running);
    void ReplaceFreshContact();
    void WipeWindowForQSY();
    std::shared_ptr<Contact> m_freshContact;
    QList<QMetaObject::Connection> m_radioConnections;
    bool m_lastSplit = false;
    QString m_lastContactMode;
    // The function-key row: the set shown (offset 0 Run rows, 12 S&P rows; -1 none yet), the
    // mode it was filled for and the Shift state last used.
    void ConnectFunctionKeys();
    void EditKeysOf(const QString& mode);
    int m_loadedOffset = -1;
    QString m_loadedMode;
    bool m_storedShift = false;
    int m_altQCount = 0;
    QString m_lastRunLabel;
    // wipe, quick edit, call stack
    void ConnectWipeAndStack();
    std::shared_ptr<DBInterface::Recordset> m_quickEditRs;
    // ==== digital engine switching ====
public:
    void SetSpotLocalCallFreq(double kHz) override { SpotLocalCallFreq = kHz; }
    // The radio entered a digital mode ("RTTY" or "PSK"): the digital window of this radio
    // takes the preferred engine, or its settings are prepared and it is opened.
    void ReInitializeDigitalPortorLoad(const QString& mode) override;
    // The radio left digital mode: the engine ends when it shares the logger's digital port,
    // which the logger opens again 2 s later.
    void CloseDigitalPortforModeChange() override;
    // The run label changed: AFC and NET of the digital windows follow Run and S&P.
    void DigitalRunboxChange();
    void DigitalRunboxChangeOnFocus();
    // A call typed while running: the digital windows' AFC goes off when their "AFC On/Off
    // with CQ" option is on, so that the engine stays on the station being worked.
    void DigitalAfcOffOnTypedCall(const QString& call);
    // A digital transmission of the active radio ended: focus, dots and a pending hand-over
    // of a function key to the other radio.
    void ActiveRadio_DigitalXmitStopped();
private:
    // ==== end digital engine switching ====
    // ==== logging road ====
    void ConnectLoggingRoad();
    void LogQsoPartyContact(bool force, bool resetRx);
    void AfterContactLogged(const std::shared_ptr<Contact>& copy, bool isMult);
    // ==== end logging road ====
};

namespace TovoLoggerCommon {
// The second entry window: created (radio 2) and shown when absent; returned.
EntryWindow* SecondEntryWindow();
// The keyboard focus to the other entry window (window 2 made when needed); errors ignored.
void FocusOtherEntryWindow();
// 2 for radio 1, else 1.
int OtherRadioNr(int radioNr);
// The bearing label of that radio's entry window (0: the focus window); click asks for the
// speaker click.
void SetBearingInfo(const QString& text, bool click, int radioNr);
}

namespace EntryWindowStart {
// Creates, loads and shows the first entry window (the program start's loader).
QWidget* LoadFirstEntryWindow();
// Installs what the contact record and the notes sessions ask of the entry windows.
void Install();
}  // namespace EntryWindowStart
