#pragma once
// The info window ("Info"): the spot at the radio's frequency, the country, sun times and
// propagation lines, the rates section (four rates against the hourly goal, the rate graph,
// the goal buttons), the band-change counter and band timer of contests that limit band
// changes, the run indicator of multi-operator logs, the voice-recording level, the operator,
// a status line and the message list. With networked computers it lists the stations (one
// row each, with a menu to talk to, pass a contact to, connect or disconnect them) and
// settles which computer gives way when two start to transmit together.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class Contact;
class GraphPicture;
class MultiOpManager;
class MultiStation;
class PacketSpot;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class RadioInterface;
class Station;

class InfoWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1150;
    static constexpr int kRefreshIntervalMs = 60000;
    static constexpr int kDoublingCheckMs = 100;
    static constexpr int kMaxStations = 16;
    static constexpr int kMessageLimit = 40000;
    static constexpr int kMessageKeep = 37000;

    explicit InfoWindow(QWidget* parent = nullptr);
    ~InfoWindow() override;

    // ---- rates, goals, caption ----
    void UpdateRates();
    // The goal of the current UTC hour, looked up once per hour.
    int GoalForHour();
    // Makes the next GoalForHour look the goal up again.
    void ForgetGoal() { m_goalHour = -1; }
    void UpdateCaption();
    void SetBandChangesColor(int count);
    void SetInitialBandChangeCount();
    // After each logged contact.
    void CountBandChange(Contact& contact);
    int BandChangeCount() const { return m_bandChangeCount; }
    void ShowBandChangeControls();
    // The one-second part of the band changes, the band timer and the run indicator.
    void GMTTimer_Timer();

    // ---- lines and messages ----
    void stn_MessageArrived(const QString& text, quint32 colour);
    void stn_WWVArrived(const QString& text);
    void ShowSpot(const std::shared_ptr<PacketSpot>& spot);
    void ct_CallsignChanged();
    void stn_RecordLevel(int level);
    // The message list as plain text.
    QString MessageText() const;

    // ---- layout and View menu ----
    void LayoutSections();
    QSize minimumSizeHint() const override;
    // Flips a View item and saves its setting ("CallframeSpotVisible" ...).
    void FlipViewItem(QAction* item);
    // The reverse-beacon spot page of the own call.
    static QUrl RbnSpotPage(const QString& myCall);

    // ---- networked station list ----
    void RefreshStationList();
    void EnsureStationRows(int n);
    void RemoveStationRows();
    void StationStatusUpdate(const MultiStation& station);
    void ColourStationFreq(const MultiStation& station);
    void RefreshOtherStationRows();
    void stn_IsTx(int stationNr, bool transmitting, const QString& caption);
    // The doubling check's tick (the one-shot ChekForDoubling timer).
    void ChekForDoubling_Timer();
    void PassCurrentLastQSO(MultiStation* station);
    // The station the File menu acts on (the last pressed glyph) and its menu.
    void NetStatus_MouseDown(int stationNr, Qt::MouseButton button);
    void StationPassFreq_Click(int stationNr);
    int MenuStation() const { return m_menuStation; }
    int StationRowCount() const { return int(m_rows.size()); }
    bool StationListShown() const;

    // The glyph of station n's status cell.
    static QString StationGlyph(int n);

    // ---- controls (design names) ----
    std::array<QLabel*, 5> Label1{};
    QGroupBox* RatesFrame = nullptr;
    QLineEdit* Last10 = nullptr;
    QLineEdit* Last100 = nullptr;
    QLineEdit* OneHour = nullptr;
    QLineEdit* ClockHour = nullptr;
    QLabel* HourLbl = nullptr;
    QLabel* ClockHourLbl = nullptr;
    GraphPicture* InfoRateGraph = nullptr;
    QLabel* lblRate = nullptr;
    QLabel* lblGoal = nullptr;
    QPushButton* SetGoal = nullptr;
    QPushButton* EditGoals = nullptr;
    QLineEdit* BandChanges = nullptr;
    QLabel* BandChangelbl = nullptr;
    QGroupBox* TimeOnBandFrame = nullptr;
    QLabel* TimeOnBand = nullptr;
    QLabel* Run1Run2 = nullptr;
    QLabel* Operator = nullptr;
    QLabel* Status = nullptr;
    QProgressBar* RecLevel2 = nullptr;
    QTextEdit* MsgTextBox = nullptr;
    QGroupBox* StationList = nullptr;
    struct StationRow {
        QLabel* NetStatus = nullptr;
        QLabel* StationName = nullptr;
        QPushButton* StationPassFreq = nullptr;
        QCheckBox* StationRun = nullptr;
        QLabel* StationLast10 = nullptr;
        QLabel* StationLast100 = nullptr;
        QLabel* StationFreq = nullptr;
        QLabel* StationOperator = nullptr;
    };
    const StationRow* Row(int n) const { return n >= 0 && n < int(m_rows.size()) ? &m_rows[size_t(n)] : nullptr; }
    QTimer* RefreshTimer = nullptr;
    QTimer* ChekForDoubling = nullptr;

    QMenu* mnu_View = nullptr;
    QAction* mnu_CallframeSpot = nullptr;
    QAction* mnu_CountryInfo = nullptr;
    QAction* mnu_SunriseSunset = nullptr;
    QAction* mnu_Messages = nullptr;
    QAction* mnu_WWVMessages = nullptr;
    QAction* mnu_RatesSection = nullptr;
    QAction* mnu_MultiUserSection = nullptr;
    QAction* mnu_ViewHelp = nullptr;
    QAction* mnu_ClearMessages = nullptr;
    QAction* mnu_ShowRBN = nullptr;

    QMenu* mnu_File = nullptr;
    QAction* mnu_CallForHelp = nullptr;
    QAction* mnu_FileHelp = nullptr;
    QAction* mnu_SendMessage = nullptr;
    QAction* mnu_CallStackTarget = nullptr;
    QAction* mnu_PassQSO = nullptr;
    QAction* mnu_ShowStatus = nullptr;
    QAction* mnu_CloseConnection = nullptr;
    QAction* mnu_OpenConnection = nullptr;
    QAction* mnu_PreventReconnect = nullptr;

    QMenu* mnu_Graphing = nullptr;
    std::array<QAction*, 5> mnu_GraphItem{};  // 60 and 30 minutes, no, fast, slow averaging

    // Prepares the File menu for station n (false: no such station).
    bool PrepareFileMenu(int stationNr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void BuildControls();
    void BuildMenus();
    void ApplyGraphSettings();
    void SelectGraphItem(int index, bool save);
    void DrawRateGraph();
    void ColourRateBox(QLineEdit* box, int target);
    void SetBoxColour(QWidget* box, const QColor& colour);
    void FollowContact(const std::shared_ptr<Contact>& contact);
    void FollowRadios();
    void ShowContactLines(const Contact& contact);
    void ShowSpotLine(const PacketSpot& spot);
    void ShowViewMenu(const QPoint& globalPos);
    void Refocus();
    void ResetBandChanges();
    void EditGoals_Click();
    void SetGoal_Click();
    void mnu_SendMessage_Click();
    void mnu_ShowStatus_Click();
    void mnu_OpenConnection_Click();
    void mnu_CloseConnection_Click();
    void SetStationCellsVisible(StationRow& row, bool visible);
    void PlaceStatusAndMessages(int y);
    MultiOpManager* Manager() const;
    MultiStation* MenuTarget() const;

    QPointer<Station> stn;
    QPointer<Contact> ct;
    QPointer<RadioInterface> leftradio;
    QPointer<RadioInterface> rightradio;
    std::vector<StationRow> m_rows;
    int m_menuStation = -1;
    int m_bandChangeCount = 0;
    int m_countHour = -1;
    QDateTime m_lastBandChange;
    int m_goalHour = -1;
    int m_cachedGoal = 0;
    int m_goal = 0;
    bool m_unloaded = false;
    bool m_layingOut = false;
    int GoalButtonWidth() const;

public:
    // Set by the goal import dialog.
    QString strGoalBand = QStringLiteral(" ");
    QString dbname;
};

namespace InfoWindowRegistry {
// The one window, made and loaded (not shown) on first use.
InfoWindow* Instance();
// The window when it is loaded; nullptr otherwise.
InfoWindow* LoadedInstance();
// Registers "InfoWindow" in the window registry.
void Register();
}  // namespace InfoWindowRegistry
