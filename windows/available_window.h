#pragma once
// The available window ("Available - … Mults … Qs"): a grid of band buttons, one row a band
// and one column a mode, between the counters of the new multipliers (left) and of the
// needed contacts and spots (right) that the stored spots offer per band. A timer recounts
// one band row per tick. While a call is typed the buttons show on which bands and modes that
// station is still worth working, and a one-line summary goes to the check window's caption.
// Under the grid sits the list of usable spots.

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "windows/available_counts.h"
#include "windows/available_list.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class PacketSpot;
class QTimer;
class QTreeWidget;
class RadioInterface;
class Station;
class Contest;

class AvailableMultsAndQs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 6;
    static constexpr int kUpdateIntervalMs = 666;

    // The need colours of the band buttons.
    static const QColor kLightBlue;
    static const QColor kPink;
    static const QColor kGreen;
    static const QColor kRed;
    // The buttons' face colour (nothing needed, or no call).
    static QColor ButtonFace();

    explicit AvailableMultsAndQs(QWidget* parent = nullptr);
    ~AvailableMultsAndQs() override;

    // ---- needed bands for the focus contact ----
    void ShowNeededMultsForContest();
    // The need colour (back colour) of a band button.
    QColor ButtonColour(int index) const;
    // Light blue becomes pink, pink green; any other colour stays.
    void StepNeedColour(int index);

    // ---- counting ----
    // The update timer's tick: the timer stops and one band row is recounted.
    void UpdateTimer_Timer();
    void UpdateCounts();
    // Bolds the buttons of the focus radio's band and mode.
    void MarkCurrentBand();
    // The station mode (SO2V, SO2R options) added to the caption.
    void SetStationModeCaption();

    // The grid's shape and band rows as laid out for the current contest.
    const AvailableWindow::ModeColumnsInfo& Columns() const { return m_columns; }
    double RowBand(int row) const;
    // The captions of the options menu's nine band entries.
    const QStringList& BandMenuCaptions() const { return m_bandMenuCaptions; }

    // The options of the station-mode caption (the options menu sets them).
    bool IsAdvancedSO2V() const { return m_advancedSO2V; }
    void SetIsAdvancedSO2V(bool on) { m_advancedSO2V = on; }
    bool IsSO2RFollowSpot() const { return m_so2rFollowSpot; }
    void SetIsSO2RFollowSpot(bool on) { m_so2rFollowSpot = on; }

    // ---- spot list ----
    // The spot of a row: the store's spot of the row's call and band; nullptr when none.
    std::shared_ptr<PacketSpot> SpotForRow(const QTreeWidgetItem* row) const;
    // The selected row; nullptr when none.
    QTreeWidgetItem* SelectedRow() const;
    // The list's sort column and order (Qt::DescendingOrder at first, on "TS").
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    void MultList_ColumnClick(int column);
    // The list's mouse handlers (pos in the list's viewport).
    void MultList_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);
    void MultList_DblClick();
    void MultList_MouseMove(const QPoint& pos);
    // The radio number the last left click on the list tuned (0: none yet).
    int TargetRadioNr() const { return m_targetRadioNr; }
    bool IsToolTipsOn() const { return m_showToolTips; }

    // ---- band buttons ----
    void BandBtn_MouseDown(int index, Qt::MouseButton button);
    // Takes the radio to the button's band and mode.
    void TuneRadioToBand(int index, RadioInterface& radio);

    // ---- options menu ----
    // Enables and checks the entries for the station mode and the WARC filter.
    void PrepareOptionsMenu();
    // Pops the options menu up (not waiting for it).
    void PopupOptionsMenu();
    QMenu* mnu_Options = nullptr;
    QAction* mnu_DeleteSpot = nullptr;
    QAction* mnu_BlacklistSpot = nullptr;
    QAction* mnu_BlacklistSpotter = nullptr;
    QAction* mnu_AdvSO2V = nullptr;
    QAction* mnu_RightClickQSY = nullptr;
    QAction* mnu_SO2RFollowSpot = nullptr;
    QAction* mnu_TurnRotor = nullptr;
    QAction* mnu_ShowToolTips = nullptr;
    QAction* mnu_ShowQsAndMults = nullptr;
    QAction* mnu_ShowFocus = nullptr;
    QAction* mnu_ShowNonFocus = nullptr;
    QAction* mnu_ShowAllBands = nullptr;
    std::array<QAction*, AvailableWindow::kRows> mnu_Band{};
    // "All Modes", "CW Mode", "SSB Mode", "RTTY Mode", "PSK Mode", "Radio Mode", "Contest Mode Category".
    std::array<QAction*, 7> mnu_Mode{};
    QAction* mnu_PacketTools = nullptr;
    QAction* mnu_Help = nullptr;
    QTimer* PopupTimer = nullptr;

    // ---- controls (design names) ----
    std::array<QPushButton*, AvailableWindow::kButtons> BandBtn{};
    std::array<QLabel*, AvailableWindow::kRows> Multlbl{};
    std::array<QLabel*, AvailableWindow::kRows> Qlbl{};
    QLabel* lblMults = nullptr;
    QLabel* lblQs = nullptr;
    std::array<QLabel*, AvailableWindow::kColumns> lblColumn{};
    QTreeWidget* MultList = nullptr;
    QTimer* UpdateTimer = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void stn_ContestChanged();
    void stn_SpotsRefreshed();
    void stn_WindowFocusSwapped();
    void FollowRadios();
    void SetBandTags();
    void LayoutWindow();
    void ArrangeColumns(int columns, int innerWidthTwips);
    // Empties and refills the spot list.
    void ReShowAll();
    void AddToMultList(const std::shared_ptr<PacketSpot>& spot);
    void AddToList(const std::shared_ptr<PacketSpot>& spot);
    void DeleteMult(const QString& call, double kHz);
    void RemoveNonMults();
    void RemoveRowForSpot(const PacketSpot& spot);
    void RemoveRow(QTreeWidgetItem* row);
    std::shared_ptr<PacketSpot> FirstVisibleSpot() const;
    void ScrollToSpot(const PacketSpot& spot);
    void UpdateWarcFilter();
    void SelectRowAt(const QPoint& pos);
    void SetSorted(bool on);
    void stn_StationSpotted(const std::shared_ptr<PacketSpot>& spot);
    // The one sort after the spots of a turn, keeping the selected position.
    void SortSpottedRows();
    void RadioInterrupt(bool focus);
    void BuildOptionsMenu();
    void LoadOptions();
    void ModeEntry_Click(int entry);
    void BandEntry_Click(int bit, QAction* entry);
    void mnu_DeleteSpot_Click();
    void mnu_BlacklistSpot_Click();
    void mnu_BlacklistSpotter_Click();
    void mnu_TurnRotor_Click();
    void RestoreBlacklistCaptions();
    static const char* const kModeEntries[7];

    void ShowNeededMults(QString condition);
    void ShowNeededMults2(const QString& condition, int multNr);
    void SetColour(int index, const QColor& colour);
    void SetColours(int first, int last, const QColor& colour);
    bool RowBandMatches(int row, double recordBand) const;
    bool ModesMatch(const QString& recordMode) const;
    // The focus window's radio number.
    int FocusRadioNr() const;

    QPointer<Station> stn;
    QPointer<RadioInterface> m_focusRadio;
    QPointer<RadioInterface> m_nonFocusRadio;
    AvailableWindow::ModeColumnsInfo m_columns;
    AvailableWindow::BandRowKind m_kind = AvailableWindow::BandRowKind::HF;
    std::array<double, AvailableWindow::kButtons> m_tags{};
    std::array<QColor, AvailableWindow::kButtons> m_colours;
    QStringList m_bandMenuCaptions;
    double m_currentBand = 0;
    std::array<int, AvailableWindow::kRows> m_multCount{};
    std::array<int, AvailableWindow::kRows> m_qCount{};
    std::array<int, AvailableWindow::kRows> m_spotCount{};
    std::array<QStringList, 3> m_values;
    double m_lastFocusBand = 0;
    double m_lastNonFocusBand = 0;
    bool m_advancedSO2V = false;
    bool m_so2rFollowSpot = false;
    bool m_unloaded = false;
    bool m_showQsAndMults = true;
    bool m_rightClickQSY = false;
    bool m_showToolTips = true;
    bool m_warcFiltered = false;
    bool m_sorted = true;
    bool m_sortPending = false;
    int m_selectedIndex = 0;
    int m_sortColumn = AvailableWindow::kColTS;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_targetRadioNr = 0;
    QString m_lastRadioMode;
};

namespace AvailableWindow {
// The one window, made and loaded (not shown) on first use.
AvailableMultsAndQs* Instance();
// The window when it is loaded; nullptr otherwise.
AvailableMultsAndQs* LoadedInstance();
// Registers "AvailableMultsAndQs" in the window registry.
void Register();
}  // namespace AvailableWindow
