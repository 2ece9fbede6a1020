#pragma once
// The main configuration dialog: nine tabs (ports and station mode, files, function keys,
// digital modes, other options, Winkey, mode control, antennas, audio), OK, Cancel and Help.
// It edits a working copy of the port manager and about a hundred settings; OK checks the
// whole dialog first, then stores everything, hands the keyer options to the keying program
// and sets the radios, band maps, packet port and spot store up again, in a fixed order, each
// through its owner (ConfigurationTargets). Cancel stores nothing; only the antenna grid
// writes the table Antennas as the operator leaves a row.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSqlTableModel;
class QTabWidget;
class QTableView;
class QAction;
class TovoPort;
class TovoPortManager;
class ConfigurationTargets;
class DropDownComboBox;

class Configurer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13;
    enum Tab { kHardware, kFiles, kFunctionKeys, kDigitalModes, kOther, kWinkey, kModeControl, kAntennas, kAudio };

    explicit Configurer(QWidget* parent = nullptr);
    ~Configurer() override;

    // Loads the dialog and shows it modally (the Config menu's "Configure Ports, Mode
    // Control, Audio, Other" and the packet window's "Configure Ports, Telnet Address, Other").
    static void ShowConfigurer(QWidget* parent);

    // Runs every check in order; the first that fails shows its box and gives false.
    bool ValidateConfigControls();
    void SaveCurrentSettings();
    void GetCurrentSettings();
    void EnableControls();
    // Alt+H opens the active window's help page; true when the key was taken.
    bool Form_KeyDown(int keyCode, int shift);
    TovoPortManager& WorkingPortManager() { return *m_ports; }
    // OK was pressed and its processing ran to the unload.
    bool IsSaved() const { return m_saved; }

    // ---- frame ----
    QTabWidget* SSTab1;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* HelpBtn;
    QMenuBar* menuBar;
    QMenu* mnu_HelpMenu;
    QAction* mnu_Help;

    // ---- Hardware: the port grid, row i the port with port number i (COM1-COM8, LPT1-LPT3) ----
    static constexpr int kComRows = 8;
    static constexpr int kRows = 11;
    QComboBox* RadioCombo[kComRows];
    // The grid's "Digital" column (the digital interfaces' own controls are Digital[]).
    QCheckBox* DigitalPort[kComRows];
    QCheckBox* Packet[kComRows];
    QCheckBox* Other[kRows];
    QPushButton* Adv[kRows];
    QLabel* Description[kRows];
    QComboBox* TelnetCombo;
    QPushButton* EditTelnetList;

    // Fills the grid and the station-mode options from a port manager.
    void LoadPortControls(TovoPortManager& manager);
    // No port of the working manager has a radio.
    bool NoRadioPorts() const;
    // Some digital port feeds no digital window.
    bool HasUnassignedDigitalPort() const;

    // ---- Hardware: station mode (SO2V, SO2R, SO1V) and the SO2R radio assignment ----
    QRadioButton* so2r[3];
    QMenu* mnu_SO2R;
    QAction* mnu_SO2RManualManual;
    QAction* mnu_SO2RLeftManualRightAuto;
    QAction* mnu_SO2RLeftAutoRightManual;
    QAction* mnu_SO2RLeftAuto1RightAuto2;
    QAction* mnu_SO2RLeftAuto2RightAuto1;
    // Enables and captions the SO2R menu for the radio ports and applies the current choice.
    void SetUpSO2RMenu();

    // ---- Files ----
    QLineEdit* CallDatabasePathText;
    QLineEdit* WavFilePathText;
    QLineEdit* LettersFilePathText;

    // ---- Function Keys ----
    QComboBox* CQKeyBox;
    QComboBox* ExchangeKeyBox;
    QComboBox* EndofQSOKeyBox;
    QComboBox* MyCallKeyBox;
    QComboBox* HisCallKeyBox;
    QComboBox* QSOB4KeyBox;
    QComboBox* AgainKeyBox;
    QComboBox* NextCallKeyBox;
    QLineEdit* InsKeycodeText;
    QLineEdit* TULogKeycodeText;
    QLineEdit* CallExchSeparatorText;
    QCheckBox* SendCorrectedCallCheckBox;
    QCheckBox* SendPartialCalls;
    QCheckBox* SendLeadingZeros;
    QCheckBox* StopSendingCQ;
    QCheckBox* FillExchange;
    QCheckBox* WorkDupes;
    QCheckBox* ContestSpacing;
    QCheckBox* CutNumbers;
    QComboBox* CutNumberStyle;

    // ---- Other ----
    QLineEdit* PacketTimeoutText;
    QLineEdit* SSBTuningToleranceText;
    QLineEdit* CWTuningToleranceText;
    QLineEdit* RTTYTuningToleranceText;
    QLineEdit* DefaultNrSpotsText;
    QLineEdit* RepeatTimeText;
    QLineEdit* CWWeightText;
    QLineEdit* SSBUpDownIncrementText;
    QLineEdit* CWUpDownIncrementText;
    QLineEdit* PgUpPgDnIncrementText;
    QLineEdit* CwSpeedKeyIncrement;
    QLineEdit* CwSpeedKeyIncrement2;
    QCheckBox* AutoCompletionMode;
    QCheckBox* DXSpider;
    QCheckBox* RevCWModeRadio1;
    QCheckBox* RevCWModeRadio2;
    QCheckBox* IsKeepTransactionLogCheckbox;
    QCheckBox* MuteMic;
    QCheckBox* IsStartReportingApp;
    QCheckBox* ScoreSumTotalsOnly;
    QCheckBox* ClearPopulatedExch;

    // ---- Digital Modes: interface 1 at index 0, interface 2 at index 1 ----
    struct DigitalInterfaceControls {
        QComboBox* TuType;
        QComboBox* BaudRate;
        QComboBox* Parity;
        QComboBox* DataBits;
        QComboBox* StopBits;
        QComboBox* FlowCtrl;
        QGroupBox* MMTTYFrame;
        QLabel* MMTTYModeLabel;
        QLabel* MMTTYPathLabel;
        QRadioButton* MMTTYMode[2];   // AFSK, FSK
        QLineEdit* txtMmttyPath;
        QPushButton* MMTTYSelect;
        QGroupBox* MMVARIFrame;
        QRadioButton* MMVARIMode[2];  // AFSK, FSK
        QComboBox* cmbMMVARIFSKPortType;
        QLabel* FSKPortLabel;
        QGroupBox* FldigiFrame;
        QLabel* FldigiPathLabel;
        QLineEdit* txtFldigiPath;
        QPushButton* FldigiSelect;
    };
    DigitalInterfaceControls Digital[2];
    // The four "Select" buttons: MMTTY of interface 1 and 2, fldigi of interface 1 and 2.
    QPushButton* cbMMTTY1Path[4];

    // ---- Winkey ----
    QComboBox* WinkeyKeyingMode;
    QComboBox* WinkeyToneFrequency;
    QComboBox* WinkeyPin5Function;
    QComboBox* HangTime;
    QLineEdit* WinkeyLeadTimeText;
    QLineEdit* WinkeyTailTimeText;
    QLineEdit* WinkeyCharExtensionText;
    QLineEdit* WinkeyKeyComp;
    QCheckBox* WinkeySidetone;
    QCheckBox* WinkeyPaddleOnlySidetone;
    QCheckBox* WinkeyUse2ndOutput;
    QCheckBox* WinkeyAutospace;
    QCheckBox* Winkey2PinPot;
    QCheckBox* ReversePaddles;
    QCheckBox* IgnoreSpeedPot;

    // ---- Antennas ----
    QSqlTableModel* AntennaTable;
    QTableView* AntennaGrid;
    QCheckBox* DisplayMyRotors;
    QCheckBox* DisplayNetworkRotors;
    QCheckBox* StartRotorProgram;

    // ---- Mode Control: the mode a contact is logged in, and the mode each radio is put in ----
    QRadioButton* LogMode[5];
    QComboBox* LogModeCombo;
    DropDownComboBox* RadioModeCombo1;  // RTTY, radio 1 / VFO A
    DropDownComboBox* RadioModeCombo2;  // PSK, radio 1 / VFO A
    DropDownComboBox* RadioModeCombo3;  // RTTY, radio 2 / VFO B
    DropDownComboBox* RadioModeCombo4;  // PSK, radio 2 / VFO B
    // A chosen digital radio mode that a radio, as set up by OK, has no command for. Only the
    // operator's own choices count: one picked in a list while this dialog is open, or one
    // stored from an earlier choice (a default is not stored); a default the radio cannot
    // carry out is no choice of the operator's and asks nothing of him.
    bool AreRadioModesInvalid();
    bool m_radioModePicked[4] = {false, false, false, false};  // RadioModeCombo1-4, by the operator

    // ---- Audio: sound devices and lines of the voice keyer and recorder, SO2R audio ----
    QComboBox* FiveDollarSO2R;
    QComboBox* OutputDeviceCombo;
    QComboBox* PlaybackMutingCombo;
    QComboBox* OutputDeviceComboRadio2;
    QComboBox* PlaybackMutingComboRadio2;
    QLabel* Radio2OutputLabel;
    QLabel* Radio2MuteLabel;
    QComboBox* MessageRecordingCombo;
    QComboBox* MessageRecordingPortCombo;
    QComboBox* QSORecordingCombo;
    QComboBox* QSORecordingPortCombo;
    QComboBox* RecordChannels;
    QComboBox* RecordSamplesPerSecond;
    QComboBox* RecordBitsPerSample;
    QLineEdit* MaxRecordingLength;
    QCheckBox* RadioCodecCheck1;
    QCheckBox* RadioCodecCheck2;
    QGroupBox* RxFrame;
    QComboBox* RxDeviceCombo;
    QComboBox* LeftPortCombo;
    QComboBox* RightPortCombo;
    // Fills the device lists from the audio control and selects the stored devices; a stored
    // device that is gone gives one message and marks the dialog to open on this tab.
    void SetUpSO2R();
    bool IsAudioDeviceChanged() const { return m_audioDeviceChanged; }

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void HelpBtn_Click();
    void mnu_Help_Click();
    // Any mouse button on the tab control (right: the Help pop-up as well).
    void SSTab1_MouseDown(int button);
    void RttyTuType_Click(int interfaceIndex);
    void MMTTYMode_Click(int interfaceIndex, int option);
    void MMVARIMode_Click(int interfaceIndex, int option);
    void cbMMTTY1Path_Click(int index);
    void IsStartReportingApp_Click();
    void RadioCombo_Click(int row);
    void Digital_Click(int row);
    void Packet_Click(int row);
    void Other_Click(int row);
    void Adv_Click(int row);
    void EditTelnetList_Click();
    // A mouse button on a station-mode option, before the option changes.
    void so2r_MouseDown(int index);
    void mnu_SO2R_Click(QAction* item);
    // The list (1-4) is about to open: it offers the modes the dialog's radio model has.
    void RadioModeCombo_DropDown(int list);
    // The SO2R audio option's rule.
    void FiveDollarSO2R_Click();

public:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    QWidget* BuildHardwareTab();
    QWidget* BuildFilesTab();
    QWidget* BuildFunctionKeysTab();
    QWidget* BuildDigitalModesTab();
    QWidget* BuildOtherTab();
    QWidget* BuildWinkeyTab();
    QWidget* BuildAntennasTab();
    QWidget* BuildModeControlTab();
    QWidget* BuildAudioTab();
    void Form_Load();
    // The key-code boxes show the code of the key pressed; true when the event was taken.
    bool eventFilterKeyCodeBox(QObject* watched, QEvent* event);

    // GetCurrentSettings, one tab each.
    void GetFilesSettings();
    void GetFunctionKeySettings();
    void GetOtherSettings();
    void GetWinkeySettings();
    void GetRotorDisplaySettings();
    void GetDigitalSettings();
    void GetTelnetSettings();
    void GetModeControlSettings();
    void GetAudioSettings();
    // The radio-2 output group follows the SO2R audio option.
    void EnableRadio2Output();
    // The line lists of a device list's selected device.
    void FillLineLists(QComboBox* deviceList);
    // The port whose radio model a mode list or codec box stands for (nullptr for none) and
    // the radio number it serves there.
    TovoPort* ModelPortFor(int radioNr, int* modelRadioNr) const;
    void FillTelnetList();

    // SaveCurrentSettings parts.
    void SaveFunctionKeyAndOtherSettings();
    void SaveDigitalSettings();
    // OK steps of the tabs (numbers as the OK runs them).
    void SaveStationMode();         // 4
    void SaveFilePaths();           // 5
    void SaveKeyerAndOtherGlobals(); // 6
    void SaveAudioSettings();       // 7
    void SaveModeControl();         // 8
    void SaveRotorDisplayOptions(); // 12
    void ShowAdviceBoxes();         // 18
    // The keying object's member, with errors passed on or ignored.
    void Keyer(const QString& member, const QVariant& value);
    void KeyerIgnoringErrors(const QString& member, const QVariant& value);

    ConfigurationTargets& Targets();
    void SetBusy(bool busy);
    // The file dialog of a "Select" button; the chosen path, or "" when none.
    QString SelectProgram(const QString& fileName, const QString& filter);
    void FillRadioLists();

    std::unique_ptr<TovoPortManager> m_ports;
    // The working copy, also after OK has handed it over.
    TovoPortManager* m_working = nullptr;
    bool m_isLoading = false;
    bool m_audioDeviceChanged = false;
    bool m_saved = false;
    bool m_busy = false;
};
