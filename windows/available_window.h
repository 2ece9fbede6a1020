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

class QLabel;
class QPushButton;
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
};

namespace AvailableWindow {
// The one window, made and loaded (not shown) on first use.
AvailableMultsAndQs* Instance();
// The window when it is loaded; nullptr otherwise.
AvailableMultsAndQs* LoadedInstance();
// Registers "AvailableMultsAndQs" in the window registry.
void Register();
}  // namespace AvailableWindow
