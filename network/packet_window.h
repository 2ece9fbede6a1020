#pragma once
// The cluster window: a tab for a packet TNC and a tab for a telnet node, each a scrolling
// coloured text of the received lines; a command line, twelve programmable buttons (table
// Lookup, list PACKET), a node chooser (list NODE) and a menu of cluster, filter and spot
// commands. Every received line goes through the cluster line processing; own spots and
// commands go to the cluster; idle links get a keep-alive; a click on a spot line tunes a radio.
//
// A button text of several commands joined by "{WAIT}" sends them 5 s apart from a timer, so
// the program keeps working in between. Received text is inserted as plain text.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTcpSocket;
class QTextEdit;
class QTimer;
class Contest;
class Station;
class TelnetInterface;

// The macro expander as the cluster window uses it: button captions and commands (which may
// name the other buttons' keys) and spot comments.
class ClusterMacroServices {
public:
    virtual ~ClusterMacroServices() = default;
    virtual QString Expand(const QString& text, const QStringList& buttonKeys) = 0;
};
// Unset: "{MYCALL}" becomes the station's call and every other text stays as it is.
inline ClusterMacroServices* gClusterMacros = nullptr;

class PacketWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 16;
    static constexpr int kTncTab = 0;
    static constexpr int kTelnetTab = 1;
    static constexpr int kFullCap = 48000;
    static constexpr int kLeastCap = 16000;
    // A turn of the telnet timer hands on at most this many lines, and stops taking more
    // once this many milliseconds have passed.
    static constexpr int kBatchLines = 100;
    static constexpr int kBatchMilliseconds = 10;

    explicit PacketWindow(QWidget* parent = nullptr);
    ~PacketWindow() override;

    // The one window, made and loaded (not shown) on first use; the loaded one, or nullptr.
    static PacketWindow* Instance();
    static PacketWindow* LoadedInstance();
    // Registers "PacketWindow" in the window registry and puts the window's services in place.
    static void Register();

    // ---- public members ----
    void EliminateDupeSkimmerSpots();
    void ClosePort();
    void Packet_PacketArrived(const QString& line);
    void PacketTab_Click(int previousTab);
    void stn_ContestChanged();
    void stn_LookupChanged();
    void stn_SpotsRefreshed() {}
    void Telnet_PacketArrived(const QString& line);
    void TelnetShowMessage(const QString& line, int lineClass);
    void LoadButtons();
    // Sends "dx <kHz with two decimals> <call> <comment>" to the cluster.
    void spot(const QString& call, double kHz, const QString& comment);
    // Sends a command line to the cluster (TNC or telnet, by the tab shown); station: the
    // networked station on whose behalf it goes (-1: this computer).
    void Output(const QString& text, bool addLineEnd, int station = -1);
    void PositionText();
    bool IsWarcFiltered() const;
    // The comment template chosen in the spot comment dialog.
    QString SpotCommentText;

    // ---- handlers ----
    void btn_Click(int index);
    void TelnetTimer_Timer();
    void StayAliveTimer_Timer();
    // A left click at that caret position of a text (Shift: the other radio).
    void TuneFromText(QTextEdit* text, int caret, bool shift);
    void ConnectTelnet();

    // The length above which the telnet text is cut.
    int TextCap() const { return m_cap; }
    // Commands still to go out after a "{WAIT}".
    int PendingCommands() const { return int(m_pendingParts.size()); }
    // The millisecond clock of the burst test (tests).
    void SetTickSource(std::function<qint64()> tick) { m_tick = std::move(tick); }
    TelnetInterface* Telnet() const { return m_telnet; }

    // ---- controls ----
    QTabWidget* PacketTab = nullptr;
    QTextEdit* PacketText = nullptr;
    QTextEdit* TelnetText = nullptr;
    QLineEdit* PacketEntry = nullptr;
    std::array<QPushButton*, 12> btn{};
    QComboBox* TelnetCombo = nullptr;
    QPushButton* CloseBtn = nullptr;
    QTimer* TelnetTimer = nullptr;
    QTimer* StayAliveTimer = nullptr;
    QTcpSocket* TelnetClient = nullptr;

    QMenu* mnu_Tools = nullptr;
    QAction* mnu_ShowFilters = nullptr;
    QAction* mnu_Configure = nullptr;
    QAction* mnu_EditNodes = nullptr;
    QAction* mnu_EditButtons = nullptr;
    QAction* mnu_ClosePort = nullptr;
    QAction* mnu_SpotComment = nullptr;
    QAction* mnu_Randomize = nullptr;
    QAction* mnu_AutoLogon = nullptr;
    QAction* mnu_SpotTimeout = nullptr;
    QAction* mnu_RemoveLeaveSelf = nullptr;
    QAction* mnu_RemoveAll = nullptr;
    QMenu* mnu_Filters = nullptr;
    QAction* mnu_AllowHF = nullptr;
    QAction* mnu_AllowWARC = nullptr;
    QAction* mnu_AllowVHF = nullptr;
    QAction* mnu_MyCountryOnly = nullptr;
    QAction* mnu_MyContinentOnly = nullptr;
    QAction* mnu_CallAreaOnly = nullptr;
    QAction* mnu_ContestModesOnly = nullptr;
    QAction* mnu_BlacklistSpots = nullptr;
    QAction* mnu_BlacklistSpotters = nullptr;
    QAction* mnu_ValidateSkimmer = nullptr;
    QAction* mnu_CallAreaList = nullptr;
    QAction* mnu_EditBadSpots = nullptr;
    QAction* mnu_EditBadSpotters = nullptr;
    QAction* mnu_SupressDupes = nullptr;
    QAction* mnu_SetFont = nullptr;
    QAction* mnu_Copy = nullptr;
    QAction* mnu_ARClusterHelp = nullptr;
    QAction* mnu_DrovanClusterHelp = nullptr;
    QAction* mnu_Help = nullptr;

    void mnu_Tools_Open();
    void mnu_SpotComment_Click();
    void mnu_SpotTimeout_Click();
    void mnu_CallAreaList_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // At its narrowest the twelve keys stand in two rows of six.
    QSize minimumSizeHint() const override;

private:
    // The keys in one row where the window is wide enough for them, else in two.
    void ArrangeKeys();
    QGridLayout* m_keys = nullptr;
    QLayout* m_commandRow = nullptr;
    int m_keyRows = 0;

    void Form_Load();
    void Form_Unload();
    void BuildMenu();
    void Subscribe();
    void SendNextPart();
    // scroll: the text is scrolled to the new line (a batch scrolls once at its end).
    void InsertLine(QTextEdit* text, const QString& line, int lineClass, bool scroll);
    // Starts a turn of the telnet timer at once when lines wait.
    void ScheduleTelnetTurn();
    void CutText(QTextEdit* text, int cap);
    void FilterToggled(QAction* item, void (*apply)(bool));
    bool CommandLineKey(int keyCode, int shift);
    void RefocusEntryWindow();
    QString Expand(const QString& text) const;
    QString NodeName() const;

    QPointer<Station> stn;
    TelnetInterface* m_telnet = nullptr;
    QTimer* m_waitTimer = nullptr;
    QStringList m_pendingParts;
    QString m_rememberedCall;
    int m_cap = kFullCap;
    qint64 m_lastDxLine = -1000000;
    bool m_minimizedNoticeShown = false;
    int m_packetIdleTicks = 0;
    int m_telnetIdleTicks = 0;
    bool m_autoLogon = false;
    bool m_loading = false;
    bool m_unloaded = false;
    bool m_inTelnetTurn = false;
    int m_telnetBatchLines = 0;
    std::function<qint64()> m_tick;
};
