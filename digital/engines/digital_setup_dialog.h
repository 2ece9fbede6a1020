#pragma once
// The "Digital Setup" dialog: one modal window in which the operator sets up the two digital
// windows and their engines, and edits the digital message buttons. It computes nothing for
// the engines: it writes the settings store and the button rows of table Lookup, and each
// engine and window reads them when it next starts or reloads.

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QVariant>
#include <QFont>
#include <QString>
#include <QStringList>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class MmvariClockSurface;
class MmvariLevelStrip;
class QTabWidget;
class QWidget;

// What the dialog's openers need of a digital window. The digital windows implement it.
class DigitalSetupHost {
public:
    virtual ~DigitalSetupHost() = default;
    // Before the dialog reads them: the window's MMVARI window settings (when that window is
    // loaded) and its MMTTY settings go to the settings store.
    virtual void SaveEngineSettings(int windowNr) = 0;
    // The window's button-set name: "SoundcardPSK", "SoundcardRTTY", "Other" or "Dxp38".
    virtual QString MacroSetName(int windowNr) const = 0;
    // After Save: every loaded digital window re-reads its button count and restarts its
    // engine, which reads the engine settings again.
    virtual void RestartDigitalWindows() = 0;
    // After Save from a "Setup TNC" opener: the window's DXP-38 modem is initialised again and
    // its poll timer restarted.
    virtual void ReinitialiseDxp38(int windowNr) = 0;
};

// The openers. Each shows the dialog modally and returns whether it was saved.
namespace DigitalSetup {
// A digital window's "Settings" menu.
bool OpenFromSettingsMenu(DigitalSetupHost& host, int windowNr, QWidget* parent = nullptr);
// A right click on a digital window's message button: the dialog opens at its messages with
// the window's button set.
bool OpenAtMessages(DigitalSetupHost& host, int windowNr, QWidget* parent = nullptr);
// "Setup TNC" of a digital or receive window: only the DXP-38 settings are offered.
bool OpenForTnc(DigitalSetupHost& host, int windowNr, QWidget* parent = nullptr);

// The stored form of a shift-compensation offset: "-170" is "A170", "+85" is "B85".
QString EncodeShiftOffset(QString text);
QString DecodeShiftOffset(QString text);
// The receive font's family from its stored name: "8", "10" or "12" means "MS Sans Serif", and
// a family this desktop does not have means the desktop's general font.
QString WindowFontName(const QString& stored);
// The digital windows' receive font: family, size and weight as stored.
QFont WindowFont();
// Colours are kept as the 32-bit value 0x00BBGGRR.
QColor ColorFromValue(qint64 value);
qint64 ValueFromColor(const QColor& color);

// The button sets: entry text of the set list, Lookup type, message-file kind, rows.
struct MacroSet {
    const char* entry;
    const char* type;
    const char* setName;
    int kind;
    int rows;
};
const MacroSet* MacroSetByEntry(const QString& entry);
const MacroSet* MacroSetByName(const QString& setName);
// Every macro the message editor offers, in its order.
QStringList MacroList();

// The engine can run for digital window n on this station: MMVARI and MMTTY only where their
// engines exist (and MMTTY's path is set), fldigi where its program is found, the TNC ("Other")
// and the DXP-38 ("Dxp38") where the window's digital port is of that type.
bool EngineRunsHere(int n, const QString& engine);

// The dialog's own way of storing a setting: while a dialog is open, the value the setting had
// before the dialog first wrote it is kept, so that Cancel can put it back.
void KeptSaveSetting(const QString& key, const QVariant& value);
}  // namespace DigitalSetup

// The level strip of the MMVARI tab: 255 units wide, signal level 0 at the left; six bars mark
// where each waterfall colour begins. A press picks a bar, a move drags it, the release stores.
class MmvariLevelStrip : public QWidget {
    Q_OBJECT
public:
    explicit MmvariLevelStrip(QWidget* parent = nullptr);
    int Level(int bar) const { return m_levels[bar - 1]; }  // bar 1-6
    void SetLevel(int bar, int level);
    void SetBarColour(int bar, qint64 colour);
    int Picked() const { return m_picked; }
    // The pointer at x units with the left button (or another button).
    void Press(double x, bool left = true);
    void Move(double x, bool left = true);
    void Release();
    // "A 10A 60..." as stored.
    QString LevelText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_levels[6] = {10, 60, 134, 192, 220, 240};
    qint64 m_colours[6] = {};
    int m_picked = 0;
};

class DigitalInterfaceSetup : public QDialog {
    Q_OBJECT
public:
    explicit DigitalInterfaceSetup(QWidget* parent = nullptr);
    ~DigitalInterfaceSetup() override;
    // Closing without Save (Cancel, Escape, the window's close) marks the dialog cancelled for
    // its opener and puts back every setting the dialog wrote.
    void done(int result) override;
    // The settings the dialog wrote while open, with what each held before.
    QMap<QString, QString>& Journal() { return m_journal; }
    // The dialog now open; none when there is none.
    static DigitalInterfaceSetup* Open() { return s_open; }

    // Message Setup: the editor's own operations.
    void LoadButtonSet(const QString& entry);
    void SaveButton(int index, const QString& entry);
    void ClearButtons();
    void LoadMacroList();
    // Chooses a set as the set list's click does.
    void Macrotype_Click(const QString& text);
    void Macro_Click(int index);
    void Macrosave_Click();
    void Combo1_DblClick(const QString& macro);
    void Combo2_Click(const QString& text);
    void cmbIOMacros_Click(int index);
    void cmdSave_Click();

    // Controls of the table-driven settings, by their key (nullptr for another key).
    QCheckBox* CheckFor(const QString& key) const;
    QLineEdit* BoxFor(const QString& key) const;
    QComboBox* ListFor(const QString& key) const;
    QPushButton* ColorButtonFor(const QString& key) const;
    qint64 ColorValue(const QString& key) const;
    // The options of a setting by their stored value (nullptr for another).
    QRadioButton* OptionFor(const QString& key, const QString& value) const;

    QTabWidget* Tabs = nullptr;
    QPushButton* cmdSave[5] = {};
    QLineEdit* txtFontName = nullptr;
    QLineEdit* txtFontSize = nullptr;
    QPushButton* cmdSetFont = nullptr;
    QCheckBox* chkWindowSize[4] = {};
    QCheckBox* chkHighlight[2] = {};
    QLabel* lblHighlightColor = nullptr;

    QComboBox* Macrotype = nullptr;
    QPushButton* Macro[27] = {};
    QWidget* fraMessageSetup = nullptr;
    QLineEdit* MacroCaption = nullptr;
    QPlainTextEdit* Macrotext = nullptr;
    QPushButton* Macrosave = nullptr;
    QListWidget* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* cmbIOMacros[2] = {};

    // ---- the "MMVARI Setup" tab and the graphical clock adjustment ----
    // Index w: digital window w + 1.
    QComboBox* DIInputList[2] = {};   // "Input Soundcard #" / "MMVARI Soundcard #"
    QComboBox* DIOutputList[2] = {};  // "Output Soundcard #"
    QRadioButton* InputChannel[2][3] = {};  // "Mono", "Left", "Right"
    QComboBox* RXFifoList[2] = {};
    QComboBox* TXFifoList[2] = {};
    QComboBox* list3[2] = {};  // RX clock
    QScrollBar* VScroll1[2] = {};
    QComboBox* list4[2] = {};  // TX offset
    QScrollBar* VScroll3[2] = {};
    QPushButton* Command2[2] = {};  // "Graphical Adjustment"
    QPushButton* ColorBox[18] = {};
    QPushButton* cmdDefaultColors = nullptr;
    MmvariLevelStrip* picLevel = nullptr;
    QComboBox* cmbMMVARIChannels = nullptr;
    QSlider* sldAFCSearch = nullptr;
    QLineEdit* txtSenseLevel = nullptr;
    QSpinBox* udSenseLevel = nullptr;
    QSlider* sldSquelch = nullptr;
    QCheckBox* chkHPF = nullptr;
    QSlider* sldDigitalOutput = nullptr;
    QLineEdit* txtDigitalOutput = nullptr;
    QCheckBox* chkMFSKCenter = nullptr;
    QCheckBox* chkMFSKMetric = nullptr;
    QCheckBox* chkCWID = nullptr;
    QLineEdit* txtCWID = nullptr;
    QLineEdit* txtSpectrumLower = nullptr;
    QLineEdit* txtSpectrumUpper = nullptr;
    QCheckBox* chkTNCPTT = nullptr;
    QLabel* RXClockFreq = nullptr;
    MmvariClockSurface* Waterfall = nullptr;
    QPushButton* Command1[2] = {};  // "+", "-"
    QPushButton* Command3 = nullptr;  // "Click To Save RX Sample Frequency"
    void DIInput_Click(int w);
    void DIOutput_Click(int w);
    void list3_Click(int w);
    void VScroll1_Change(int w);
    void list4_Click(int w);
    void VScroll3_Change(int w);
    void Color_Click(int index);
    void Default_Click();
    void Command2_Click(int w);
    void Command1_Click(int which);
    void Command3_Click();
    void CWIDEnable_Click();
    void SpectrumLower_Change();
    void SpectrumUpper_LostFocus();
    void SaveColors();
    void LoadLevelSettings();
    qint64 PaletteColour(int index) const { return m_mmvariColours[index]; }
    int RXClockBase(int w) const { return m_rxClockBase[w]; }
    int ClockWindow() const { return m_clockWindow; }
    QString HeldCWID() const { return m_mmvariCWID; }
    // The sound-card text of window w from its two lists.
    QString SoundCardText(int w) const;

    // Editor state, open to tests.
    QString CaptionBuffer(int index) const { return m_captionBuf[index]; }
    QString TextBuffer(int index) const { return m_textBuf[index]; }
    QString HeldButtonCount() const { return m_numberOfMacros; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneralTab(QWidget* page);
    void BuildMessageTab(QWidget* page);
    void BuildWaeTab(QWidget* page);
    void BuildDxp38Tab(QWidget* page);
    QPushButton* MakeSaveButton(int index, QWidget* page);
    void Form_Load();
    void Form_Activate();
    void LoadSettings();
    void SaveQTCTexts();
    void SetColorButton(const QString& key, qint64 value);
    void ColorButton_Click(const QString& key);
    void SetFont_Click();
    void WindowSize_Click(int index);
    void Highlight_Click(int index);
    void UseMasterDta_Click(bool useMaster);
    void Qsy_Click(bool always);
    void Dxp38Frequencies_Change();
    QString WindowSizeValue() const;
    void BuildMmvariTab(QWidget* page);
    void BuildClockTab(QWidget* page);
    void LoadSoundCardLists();
    void LoadMmvariSettings();
    void SaveMmvariSettings();

    std::map<QString, QCheckBox*> m_checks;
    std::map<QString, QLineEdit*> m_boxes;
    std::map<QString, QComboBox*> m_lists;
    std::map<QString, QPushButton*> m_colorButtons;
    std::map<QString, qint64> m_colors;
    std::map<QString, std::map<QString, QRadioButton*>> m_options;

    bool m_loading = false;
    bool m_isWae = false;
    QString m_windowSizeHeld;
    QString m_squelchTail;
    QString m_numberOfMacros;
    QString m_chosenSet;
    int m_chosenButton = 0;
    QString m_captionBuf[27];
    QString m_textBuf[27];
    // The MMVARI tab's state: palette values, clock bases, the window under adjustment.
    qint64 m_mmvariColours[18] = {};
    int m_rxClockBase[2] = {11025, 11025};
    int m_txClockBase[2] = {0, 0};
    int m_clockWindow = 0;
    int m_afcSearchHeld = 50;
    QString m_channelCountHeld = QStringLiteral("2");
    QString m_mmvariCWID;
    int m_inputDeviceCount = 0;
    int m_outputDeviceCount = 0;
    QMap<QString, QString> m_journal;
    static inline DigitalInterfaceSetup* s_open = nullptr;
    int m_enginesNotHere = 0;
};
