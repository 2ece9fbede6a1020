#pragma once
// The multipliers-by-band window ("Multipliers"): for one kind of multiplier at a time
// (countries of a continent, CQ or IARU zones, sections, the contest's own keys, or a map of
// grid squares) every possible multiplier as a label with a row of cells, one per band and
// mode group, coloured where it has been worked. A logged contact colours its one cell; a
// change of view, filter or contest redraws in full. The labels and cells are one painted
// widget over MultsByBandModel::Picture.

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>

#include "windows/mults_by_band_model.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class Contact;
class Contest;
class ContestInstance;
class RadioInterface;
class Station;

class MultsGrid;

class MultsByBand : public QWidget {
    Q_OBJECT
public:
    using View = MultsByBandModel::View;
    static constexpr int kHelpContext = 9;

    explicit MultsByBand(QWidget* parent = nullptr);
    ~MultsByBand() override;

    // Redraws the view (a contact without a call) or colours the contact's cell.
    void ShowMults(const std::shared_ptr<Contact>& contact, bool focus);
    // Country → ZN → Sect → Other → Country.
    void NextView();
    // The Country view, then its next continent tab (wrapping).
    void NextContinent();

    View CurrentView() const { return m_view; }
    const MultsByBandModel::Picture& Picture() const { return m_picture; }
    // Full redraws since the window was made (a logged contact does not make one).
    int FullRedraws() const { return m_fullRedraws; }
    QString GridCenter() const { return m_gridCenter; }
    // The label index remembered by the last right click (-1: none).
    int PopupLabel() const { return m_popupLabel; }
    void SetPopupLabel(int index) { m_popupLabel = index; }
    // The pop-up menu's items enabled and shown for the remembered label (before it opens).
    void PreparePopupMenu();

    // A left click on a label: the map's centre, or the multiplier for the other windows.
    void Label_Click(int index);

    // ---- controls (design names) ----
    QRadioButton* optCountry = nullptr;
    QRadioButton* optZN = nullptr;
    QRadioButton* optSect = nullptr;
    QRadioButton* optOther = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QComboBox* BandCombo = nullptr;
    QComboBox* ModeCombo = nullptr;
    QPushButton* cmdReset = nullptr;
    MultsGrid* Frame1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QMenu* mnu_Popup = nullptr;
    QAction* mnu_ShowZones = nullptr;
    QAction* mnu_ShowCallsWorked = nullptr;
    QAction* mnu_SetGridCenter = nullptr;
    QAction* mnu_ShowBearing = nullptr;
    QAction* mnu_TurnAntenna = nullptr;
    QAction* mnu_SetRoverQTH = nullptr;
    QAction* mnu_MinimumBox = nullptr;
    QAction* mnu_Help = nullptr;

    // Menu handlers.
    void mnu_ShowZones_Click();
    void mnu_ShowCallsWorked_Click();
    void mnu_SetGridCenter_Click();
    void mnu_ShowBearing_Click();
    void mnu_TurnAntenna_Click();
    void mnu_SetRoverQTH_Click();
    void mnu_MinimumBox_Click();

    // A click on a continent tab (as the operator's click).
    void TabStrip1_Click(int index);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MultsGrid;

    void Form_Load();
    void Form_Unload();
    void FollowFocusRadio();
    void FocusRadio_RadioInterrupt();
    void Option_Click(View view);
    void Redraw(bool focus);
    void LayoutForView();
    void LayoutControls();
    static int OptionWidth(const QRadioButton* option);
    void UpdateScrollBar();
    void SetCaption();
    void MarkContact(const Contact& contact);
    void Refocus();

    // ---- state asked of the program ----
    bool GridFieldShown() const;
    double FocusBand() const;
    QString ActiveRadioMode() const;
    QString BandFilter() const;
    QString ModeFilter() const;
    // The session condition (" and TS >= ?") and its value, when multipliers count per session.
    QString ResetRule(QVariantList& params) const;
    Contest* CurrentContest() const;
    ContestInstance* CurrentLog() const;
    QString ContestName() const;
    QString SubType() const;
    int BandColumns() const;
    int ModeColumns() const;

    // ---- the views; each builds a new picture and keeps it only when it succeeds ----
    void ShowCountryMults(const QString& continent);
    void ShowCQZoneMults();
    void ShowIARUZoneMults();
    void ShowSectionMults(const QString& listType);
    void ShowOtherMults();
    void ShowGridSquares();
    // A picture of the current shape, cleared.
    MultsByBandModel::Picture NewPicture() const;

    // The saved queries of the views.
    void SaveQuery(const QString& name, const QString& sql);

    QPointer<Station> stn;
    std::shared_ptr<RadioInterface> m_focusRadio;
    MultsByBandModel::Picture m_picture;
    View m_view = View::Country;
    int m_gridsWorked = 0;
    int m_popupLabel = -1;
    QString m_gridCenter;
    int m_lastScroll = 0;
    double m_lastBand = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_minimumBox = false;
    int m_fullRedraws = 0;
};

// The painted labels and cells of the window (the frame of the classic window).
class MultsGrid : public QWidget {
    Q_OBJECT
public:
    explicit MultsGrid(MultsByBand* owner);
    // The horizontal offset in twips (the scroll bar's value).
    void SetOffset(int twips);
    int Offset() const { return m_offset; }
    // The height of the heading strip above the labels (twips; 0 without headings).
    void SetHeadingHeight(int twips);
    int HeadingHeight() const { return m_headingHeight; }
    // The line over the cells that says which band (and mode) each cell of a label is; it
    // takes the top of the heading strip.
    void SetLegend(const QString& legend);
    const QString& Legend() const { return m_legend; }
    static constexpr int kLegendHeight = 240;  // twips
    // The frame point (twips) of a widget point.
    QPoint ToTwips(const QPoint& pixels) const;
    // The widget rectangle (pixels) of a frame rectangle (twips).
    QRect ToPixels(const QRect& twips) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MultsByBand* m_owner;
    int m_offset = 0;
    int m_headingHeight = 0;
    QString m_legend;
};

namespace MultsByBandWindow {
// The one window, made and loaded (not shown) on first use.
MultsByBand* Instance();
// The window when it is loaded; nullptr otherwise.
MultsByBand* LoadedInstance();
// Registers "MultsByBand" in the window registry.
void Register();
}  // namespace MultsByBandWindow
