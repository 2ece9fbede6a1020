#pragma once
// An additional receive window ("RX Window") of a digital window: a second decoder of its own -
// an MMTTY control, a TNC or a DXP-38 modem on a serial port of its own - whose text goes
// through its own received-text processor into its own box. Up to four per digital window,
// each in a slot 1-4 of that window; its settings are kept per window and slot.
//
// The digital window that opens it lives in a higher layer: what this window needs of it (and
// of its received-text processor) is the host contract DigitalMultiRxHost, which the digital
// window's side implements and hands over with InitializeHostForm.

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "digital/engines/dxp38_tnc.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTextEdit;
class Dxp38TuningIndicator;
class MmttyControl;
class DigitalMultiRXWindow;
namespace Platform {
class CommPort;
}

// The received-text processor of one additional window, as the window sees it.
class MultiRxProcessor {
public:
    virtual ~MultiRxProcessor() = default;
    // The entry of received text for the window's box (its RX index).
    virtual void RxComData(QString& text, int index) = 0;
    // The pause of the box: while paused the text is held back, at its end it is printed.
    virtual void SetPaused(int index, bool paused) = 0;
    // "FindCallsinGarbage": the mouse looks for known calls in garbled words.
    virtual bool FindCallsInGarbage() const { return false; }
    // The known call of the partial-call file that a garbled word under the mouse holds, looked
    // up by a pair of its characters; the word itself when it holds none.
    virtual QString MasterMatchinGarbage(const QString& word, const QString& pair) {
        (void)pair;
        return word;
    }
};

// What an additional receive window needs of the digital window that opened it.
class DigitalMultiRxHost {
public:
    virtual ~DigitalMultiRxHost() = default;
    // "DigitalInterface" or "DigitalIo2".
    virtual QString HostName() const = 0;
    // The window's received-text box, of the kind the host's processor prints into.
    virtual QTextEdit* CreateRxBox(int rxIndex, QWidget* parent) = 0;
    // A processor bound to the window's box (its found calls go to the host's grab list).
    virtual std::unique_ptr<MultiRxProcessor> CreateProcessor(DigitalMultiRXWindow& window, QTextEdit* box) = 0;
    // The host's layout (its attached panes follow the open windows).
    virtual void Form_Resize() = 0;
    // Whether the host shows its attached panes now.
    virtual bool IsContainerVisible() const = 0;
    // Received characters for the host's attached pane of RX index.
    virtual void FillIntRXWindow(QString& text, int rxIndex) = 0;
    // The host's Timer2, which gives the keyboard back to the entry window.
    virtual void SetTimer2Enabled(bool enabled) = 0;
    // The "Open Add. RX Window (n Avail.)" entries of the loaded digital windows.
    virtual void RefreshOpenCaptions() = 0;
};

// The macro expander, for a TNC's initialisation string (it lives with the messages).
class MultiRxMacroExpander {
public:
    virtual ~MultiRxMacroExpander() = default;
    virtual QString StringSubstitutions(const QString& text) = 0;
};
inline MultiRxMacroExpander* gMultiRxMacroExpander = nullptr;

// The additional windows of each digital window, per slot 0-3, with their open flags (1 while
// the slot's window is open) and counts.
inline std::array<QPointer<DigitalMultiRXWindow>, 4> gRxWindows1{};
inline std::array<QPointer<DigitalMultiRXWindow>, 4> gRxWindows2{};
inline std::array<int, 4> gRxWindowOpen1{};
inline std::array<int, 4> gRxWindowOpen2{};
inline int gRxWindowCount1 = 0;
inline int gRxWindowCount2 = 0;
// Attached panes on (setting "EnableAttachedRXWins") and their arrangement ("IntRXLayout"),
// shared by both digital windows.
inline bool gAttachedRxWindowsOn = false;
inline QString gIntRxLayout = QStringLiteral("DoubleOver");

namespace DigitalMultiRx {
// The slot lists of digital window n (1 or 2).
std::array<QPointer<DigitalMultiRXWindow>, 4>& Windows(int n);
std::array<int, 4>& OpenFlags(int n);
int& Count(int n);
// The menu caption for a count: "Open Add. RX Window (" + (4 - count) + " Avail.)".
QString OpenCaption(int count);
// The lowest free slot (0-3) of digital window n; -1 when all four are open.
int LowestFreeSlot(int n);
// The settings key of a per-window name: "Dig" + n + name + slot.
QString Key(int diNumber, const QString& name, int slot);
// The port settings text "speed,PARITY,data,stop" and the handshaking of a flow-control setting.
QString PortSettingsText(const QString& speed, const QString& parity, const QString& dataBits, const QString& stopBits);
int FlowControlHandshaking(const QString& flowControl);
// The MMTTY command line of an additional window.
QString MmttyCommandLine(const QString& path, const QString& size, bool onTop, bool giveHelp);
}  // namespace DigitalMultiRx

class DigitalMultiRXWindow : public QWidget, public Dxp38Host {
    Q_OBJECT
public:
    explicit DigitalMultiRXWindow(QWidget* parent = nullptr);
    ~DigitalMultiRXWindow() override;

    // Binds the window to its digital window and slot (1-4); before the window is first shown.
    void InitializeHostForm(DigitalMultiRxHost* frm, int interfaceNumber);
    // Loads the window (settings, controls, engine); show() runs it once.
    void Form_Load();
    void Form_Resize() override;
    void mnuClearRXWnd_Click();
    // Writes text to the window's serial port; a closed port sends nothing and says so.
    void SendCommand(const QByteArray& text) override;
    void InitRTTYInterface();
    void mnuDXPTestMode_Click() override;
    // The configuration frame and its buttons.
    void mnuSetup_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void mnuSendInit_Click();
    void Channelpause_Click();
    // A character typed in the TNC command box.
    void TNCCmdWnd_KeyPress(int keyAscii);
    // "Setup TNC" (initialise afterwards) and "Setup Dxp38" (not).
    void OpenTncSetup(bool initializeAfter);

    // ---- identity and state ----
    DigitalMultiRxHost* HostWindow = nullptr;
    int SlotNumber = 0;
    int DINumber = 0;
    int RxIndex = 0;
    QString WindowType = QStringLiteral("None");
    QString MMTTYPath;
    QString DefaultMMTTYPath;
    QString MMTTYSize = QStringLiteral("Normal");
    bool IsMMTTYOnTop = false;
    QString TNCComPortName = QStringLiteral("NONE");
    bool IsSendSpaceOnCallClick = false;
    bool IsRightClickEnter = false;
    bool IsGiveMMTTYHelp = false;
    bool IsDxp38Running = false;
    bool IsPortClosed = false;
    bool IsLoading = false;
    bool IsTuningIndHidden = false;
    int MMTTYInitRetries = 0;
    bool IsMMTTYRetryActive = false;
    bool IsPaused = false;
    std::unique_ptr<MultiRxProcessor> Processor;
    std::unique_ptr<Dxp38TNC> Modem;
    std::unique_ptr<MmttyControl> Mmtty;
    Platform::CommPort* MSComm1 = nullptr;
    bool IsConfigurationShown() const;

    // ---- controls ----
    QMenuBar* MenuBar = nullptr;
    QAction* mnuSetup = nullptr;
    QAction* mnuClearRX = nullptr;
    QAction* mnuClearTNC = nullptr;
    QAction* mnuSendInit = nullptr;
    QMenu* mnuTNC = nullptr;
    QTextEdit* rtfRX = nullptr;
    QLabel* Channelpause = nullptr;
    QLineEdit* TNCCmdWnd = nullptr;
    QLabel* lblTNCCmds = nullptr;
    QPushButton* cmdCL = nullptr;
    Dxp38TuningIndicator* TuningindBox = nullptr;
    QGroupBox* fraConfig = nullptr;
    QComboBox* SetWindowType = nullptr;
    QGroupBox* fraMMTTY = nullptr;
    QLineEdit* txtMMTTYPath = nullptr;
    QPushButton* cmdSelect = nullptr;
    std::array<QCheckBox*, 4> chkSize{};  // Normal, Menus (Medium1), Buttons (Medium2), Small
    QCheckBox* MMTTYOnTop = nullptr;
    QGroupBox* fraTNC = nullptr;
    QComboBox* TNCComPort = nullptr;
    QComboBox* TNCBaudRate = nullptr;
    QComboBox* TNCParity = nullptr;
    QComboBox* TNCDataBits = nullptr;
    QComboBox* TNCStopBits = nullptr;
    QComboBox* TNCFlowCtrl = nullptr;
    QComboBox* TNCRTSControl = nullptr;
    QComboBox* TNCDTRControl = nullptr;
    QLineEdit* TNCInitString = nullptr;
    QLabel* lblInitString = nullptr;
    QPushButton* cmdSetupDxp38 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- the DXP-38 host ----
    Dxp38TuningBox& Tuningind() override;
    void UnloadHostForm() override;
    void ShowHostForm() override;
    // The modem's waits run on the program's timers unless a test gives its own clock.
    Dxp38Clock& Clock() override { return m_clock ? *m_clock : ProgramDxp38Clock(); }
    void SetClock(Dxp38Clock* clock) { m_clock = clock; }

    // word clicks
    // The cleaned word under the mouse, kept between mouse events.
    QString HoverWord;
    // The box's mouse (button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; a point
    // of the box's viewport) and the window's key preview.
    void rtfRX_MouseMove(int shift, const QPoint& point);
    void rtfRX_MouseDown(int button, int shift, const QPoint& point);
    void rtfRX_Mouseup(int button, int shift, const QPoint& point);
    void rtfRX_DblClick();
    void Form_KeyDown(int& keyCode, int shift);

signals:
    void Loaded();
    void Unloaded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadSettings();
    void FillComPorts();
    void ShowTypeControls();
    void SetTypeParts(int typeIndex);
    void SizeBox_Click(int index);
    void Form_Unload();
    void ClosePort();
    bool OpenPort(bool tncType);
    void PortError();
    void MSComm1_OnComm();
    void StartMmtty();
    void UpdateMmttyCaption();
    void RxWinXMMR_OnStatus(int status);
    void MmttyRetryStep();
    void MmttyKick(int n);
    static void SelectEntry(QComboBox* box, const QString& value);
    QString Key(const char* name) const;

    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_resizing = false;
    QSize m_sizeBeforeFrame;
    QColor m_savedPauseColor;
    QHBoxLayout* m_rxRow = nullptr;
    Dxp38Clock* m_clock = nullptr;

    // word clicks
    // The box's mouse and the window's keys watched (at load, once the box exists).
    void InstallWordClicks();
    // The radio whose entry window a click (or a double click) goes to.
    int ClickTargetNr(bool doubleClick) const;
    QObject* m_wordClicks = nullptr;
};
