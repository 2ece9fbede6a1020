#pragma once
// The band map ("Band Map"): for one radio a narrow window with the radio's frequency, split,
// RIT/XIT and mode on top, and below a frequency scale around the receive frequency with the
// spots of the spot store at their frequencies, coloured by what they are worth. Clicking
// tunes the radio; the pop-up menu removes, blacklists and looks up spots, turns the rotor,
// sends cluster commands and sets radio options. gBandMap1 follows the left radio,
// gBandMap2 the right one.
//
// The picture is a layout computed by PaintBandMap (windows/band_map_layout.h) and drawn by
// paintEvent; the paint timer makes a burst of spot and radio events one paint.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

#include "windows/band_map_layout.h"

class QAction;
class QFrame;
class QImage;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class PacketSpot;
class RadioInterface;
class Station;
class TovoLoggerCTimer;
class Contest;

class GraphicalBandMap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2;
    static constexpr int kPaintIntervalMs = 250;
    static constexpr int kPaintGuardMs = 175;
    static constexpr int kButtons = 12;

    // What a paint drew: the window's picture in twips.
    struct Picture {
        int lineX = 720;
        int lineTop = BandMapLayout::kLineTop;
        int lineBottom = BandMapLayout::kDesignHeight - 500;
        int arrowLeft = 600;
        int rxArrowTop = -1;   // -1: not drawn yet
        int txArrowTop = -1;   // -1: hidden
        QList<BandMapLayout::Tick> ticks;
        QList<BandMapLayout::SpotLabel> labels;
    };

    explicit GraphicalBandMap(QWidget* parent = nullptr);
    ~GraphicalBandMap() override;

    // ---- set-up ----
    void InitRadio(const std::shared_ptr<RadioInterface>& radio);
    void InitWindow();
    int RadioNr() const;
    std::shared_ptr<RadioInterface> BandmapRadio() const { return m_radio.lock(); }

    // ---- painting ----
    void SchedulePaintBandMap();
    void PaintBandMap();
    void PaintBandMapTimer_Timer();
    void DrawTXFreq(double low, double tx);
    QString FullDescription() const;
    void SetScale(double n);
    int Scale() const { return m_scale; }
    double LowEdge() const { return m_low; }
    double HighEdge() const { return m_high; }
    const Picture& CurrentPicture() const { return m_picture; }
    // Paints done so far (each PaintBandMap that drew).
    int PaintCount() const { return m_paintCount; }
    // The receive arrow's image ("bluearrow.bmp", else a built-in one).
    const QImage& ArrowImage() const;
    int SelectedLabel() const { return m_selectedLabel; }

    // ---- radio and station events ----
    void BandMapRadio_RadioInterrupt();
    void BandmapRadio_ModeChange();
    void UpdateRadioPanel();
    void ShowRitXitLabels();
    void ShowBandwidthButton();
    void ShowActiveState();
    void stn_ActiveRadioChanged();

    // ---- actions ----
    void mnu_ZoomIn_Click();
    void mnu_ZoomOut_Click();
    void LoadButtons();
    void EditButtons();
    // A click on a programmable button.
    void Btn_Click(int index);
    void lbl_Mode_Click();
    void GetSpots_Click();
    void FindCallsign();
    void GoToBandEdge(bool top);
    void SetTransceiverTimeout();
    void SetPacketSpotTimeout();
    // The programmable buttons are shown (setting "Bandmap Radio Buttons").
    bool IsShowingButtons() const { return m_showButtons; }

    // ---- controls (design names) ----
    QFrame* FrameRadio1 = nullptr;
    QLabel* lbl_Frequency = nullptr;
    QLabel* lbl_SplitFrequency = nullptr;
    QLabel* lbl_RITFrequency = nullptr;
    QLabel* lbl_RIT = nullptr;
    QLabel* lbl_XIT = nullptr;
    QLabel* lbl_Mode = nullptr;
    QPushButton* GetSpots = nullptr;
    QPushButton* btn_Bandwidth = nullptr;
    std::array<QPushButton*, kButtons> RadioButton{};
    TovoLoggerCTimer* PaintBandMapTimer = nullptr;
    QTimer* Popuptimer = nullptr;

    QMenu* mnu_Popup = nullptr;
    QAction* mnu_RemoveSpot = nullptr;
    QAction* mnu_BlacklistSpot = nullptr;
    QAction* mnu_BlacklistSpotter = nullptr;
    QAction* mnu_ZoomIn = nullptr;
    QAction* mnu_ZoomOut = nullptr;
    QAction* mnu_BottomOfBand = nullptr;
    QAction* mnu_TopOfBand = nullptr;
    QAction* mnu_RemoveBandSpotsKeepOwn = nullptr;
    QAction* mnu_RemoveBandSpots = nullptr;
    QAction* mnu_RemoveAllSpotsKeepOwn = nullptr;
    QAction* mnu_RemoveAllSpots = nullptr;
    QAction* mnu_TurnRotor = nullptr;
    QAction* mnu_ShowLast10 = nullptr;
    QAction* mnu_ShowBuckPacket = nullptr;
    QAction* mnu_ShowStation = nullptr;
    QAction* mnu_ShowQSL = nullptr;
    QAction* mnu_ShowSun = nullptr;
    QAction* mnu_ShowBuckInternet = nullptr;
    QAction* mnu_ShowBuckLocal = nullptr;
    QAction* mnu_TransceiverOffset = nullptr;
    QAction* mnu_TransceiverTimeout = nullptr;
    QMenu* mnu_FilterCodes = nullptr;
    QAction* mnu_FindCallsign = nullptr;
    QAction* mnu_BringToForeground = nullptr;
    QAction* mnu_ResetRadios = nullptr;
    QAction* mnu_PacketTimeout = nullptr;
    QAction* mnu_PacketTools = nullptr;
    QAction* mnu_ShowFilters = nullptr;
    QAction* mnu_Help = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void BuildMenu();
    void Form_Unload();
    void ConnectStation();
    void ConnectRadio(const std::shared_ptr<RadioInterface>& radio);
    void LayoutPanel();
    int PanelHeight() const;
    int InnerHeight() const;
    int InnerWidth() const;
    BandMapLayout::LabelContext LabelContextNow() const;
    void DrawScale(double low);
    void DrawSpots(double low, double high);
    void PlaceRxArrow(double f0);
    void stn_StationSpotted(const std::shared_ptr<PacketSpot>& spot);
    void Refocus();

    // ---- clicks ----
    int LabelAt(const QPoint& twips) const;
    int FrequencyLabelAt(const QPoint& twips) const;
    bool IsBusySending() const;
    bool RefuseWhileSending();
    void TuneTo(double kHz);
    void FinishTuningClick(double kHz);
    void Background_Click(const QPoint& twips);
    void FreqLbl_Click(int tick);
    void Callsign_Click(int label);
    void OpenMenu(int label);
    void MenuClosed();
    QString SelectedCall() const;
    QString SelectedSpotter() const;
    std::shared_ptr<PacketSpot> SelectedSpot() const;
    void PanelLabel_Click(QObject* label);

    // ---- menu commands ----
    void mnu_RemoveSpot_Click();
    void mnu_BlacklistSpot_Click();
    void mnu_BlacklistSpotter_Click();
    void mnu_TurnRotor_Click();
    void ClusterCommand(const QString& text);
    void SetTransceiverOffsets();
    void RemoveSpots(bool allBands, bool keepOwn);

    std::weak_ptr<RadioInterface> m_radio;
    QPointer<Station> stn;
    int m_scale = 50;
    double m_low = 0;
    double m_high = 0;
    double m_oldfreq = 0;
    double m_oldQSXFreq = 0;
    int m_oldFreqBand = 0;
    double m_oldCQFreq = 0;
    int m_selectedLabel = -1;
    bool m_shift = false;
    bool m_painting = false;
    bool m_resized = false;
    double m_lastPaintedFreq = 0;
    double m_lastLow = -1;
    int m_lastScale = -1;
    int m_lastDigits = 0;
    qint64 m_lastTick = 0;
    int m_paintCount = 0;
    bool m_activeStateKnown = false;
    bool m_active = false;
    bool m_showButtons = false;
    bool m_unloaded = false;
    int m_modeStep = 0;
    QString m_lastSearch;
    std::array<QStringList, kButtons> m_buttonLabels;
    std::array<QString, kButtons> m_buttonLastSent;
    Picture m_picture;
};

// The two band maps; nullptr while closed.
inline GraphicalBandMap* gBandMap1 = nullptr;
inline GraphicalBandMap* gBandMap2 = nullptr;

namespace BandMaps {
// Band map n (1 or 2), created when absent, bound to its radio (left for 1, right for 2),
// initialised and its radio event run once; not shown. nullptr without a station.
GraphicalBandMap* Open(int n);
// Open(n) and shown in normal state.
GraphicalBandMap* Show(int n);
// The band map of that radio number when it exists.
GraphicalBandMap* Of(int n);
// Window > Bandmap: map 1, then map 2 unless the second window is never shown, refocus.
void ShowFromMenu();
// The set-up of the radios: a map whose section was open at the last exit is made and
// bound to its radio.
void BindToRadios();
// Zooms the band map of the radio of an entry window (other: the other radio's) one step.
void Zoom(int entryRadioNr, bool other, bool in);
// The zoom routine of the mouse wheel: n > 0 one step in, n < 0 one step out, only while
// the map's section says it is open and the map exists.
void WheelZoom(int mapNr, int n);
// Schedules a paint of every existing map.
void ScheduleAll();
// Registers "GraphicalBandMap 1" and "GraphicalBandMap 2" in the window registry.
void Register();

// The wheel's sum of one entry window: n whole notches (120 each) out of the deltas,
// the remainder kept with the sign of the sum.
int WheelNotches(int& sum, int delta);
// Installs the wheel path on an entry window: every wheel event that reaches it adds to its
// sum and zooms the band map of its "RadioNr"; events go on as before.
void InstallWheelZoom(QWidget* entryWindow);
}  // namespace BandMaps

namespace TovoLoggerCommon {
// Tunes the radio to the next spot of the call above its frequency (wrapping round);
// tells the operator when there is none or no other.
void FindSpotByCall(const QString& call, RadioInterface& radio);
}  // namespace TovoLoggerCommon
