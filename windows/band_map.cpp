// The band map window: its controls, the painting from the layout, the paint timer, the radio
// panel and the events of the radio and the station. Clicks, menus and zoom are in
// band_map_actions.cpp.

#include "windows/band_map.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/widget_colors.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/country.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/hidden_main_window.h"

using namespace BandMapLayout;

namespace {

const QString kBandMapName = QStringLiteral("GraphicalBandMap");

// Rounds to the nearest pixel, so going to pixels and back through Tw can change a twip value
// slightly; Tw itself is exact.
int BandMapPx(int twips) { return int(std::lround(twips / double(SharedCode::kTwipsPerPixel))); }
int Tw(int pixels) { return pixels * SharedCode::kTwipsPerPixel; }
// Position and size are rounded separately, so the right and bottom edges follow from the rounded
// width and height, not from the rounded twip edges.
QRect PxRect(const QRect& t) { return QRect(BandMapPx(t.left()), BandMapPx(t.top()), BandMapPx(t.width()), BandMapPx(t.height())); }

// A child widget does not fill its own background by default, so the palette colour would stay
// unseen without autoFillBackground.
void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The receive arrow drawn here when "bluearrow.bmp" is missing or unreadable: a blue
// triangle pointing right at the scale line.
QImage BuiltInArrow(const QColor& colour) {
    // The alpha channel and the transparent fill let the map show through around the triangle.
    QImage image(BandMapPx(kArrowWidth), BandMapPx(kArrowHeight), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const int w = image.width(), h = image.height();
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w - 1, h / 2), QPoint(0, h - 1)}));
    return image;
}

// Made on first use and then shared by the band map windows; the reference is writable so that
// LoadArrowImage can replace the picture for all of them.
QImage& RxArrowImage() {
    static QImage image = BuiltInArrow(QColor(0, 0, 255));
    return image;
}

// The transmit arrow is the same shape in red and, unlike the receive arrow, is not read from a
// file.
const QImage& TxArrowImage() {
    static const QImage image = BuiltInArrow(QColor(255, 0, 0));
    return image;
}

// The shipped picture, else the built-in one: a lost file leaves the map working.
void LoadArrowImage() {
    // QImage gives a null image when the file is missing or cannot be decoded, and that is the
    // test for the fallback.
    QImage file(Platform::DataPath(QStringLiteral("bluearrow.bmp")));
    RxArrowImage() = file.isNull() ? BuiltInArrow(QColor(0, 0, 255)) : file;
}

}  // namespace

// ---------------------------------------------------------------- creation

GraphicalBandMap::GraphicalBandMap(QWidget* parent) : QWidget(parent) {
    setObjectName(kBandMapName);
    setWindowTitle(QStringLiteral("Band Map"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so Form_Unload runs from closeEvent and is called again from the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetBackground(this, kWindowBackground);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    TovoLoggerCommon::TraceScope trace(QStringLiteral("GraphicalBandMap Form_Initialize"), TovoLoggerCommon::kTraceBandmap);
    CreateControls();
    BuildMenu();
    ConnectStation();
    // No radio is connected during construction, so this call takes the plain clamp in SetScale;
    // the bounds that depend on frequency and window size come later, from resizeEvent or a band
    // change.
    SetScale(VB::Val(CommonWithVemb::GetSetting(QStringLiteral("Bandmap Step Size"), QStringLiteral("50"))));
    // Load: the paint timer, no label selected.
    PaintBandMapTimer = new TovoLoggerCTimer(this);
    PaintBandMapTimer->SetInterval(kPaintIntervalMs);
    // Periodic, though one tick is normally enough: the handler switches the timer off when it
    // paints and leaves it running when it came too soon after the previous paint.
    PaintBandMapTimer->SetEventType(etPeriodic);
    connect(PaintBandMapTimer, &TovoLoggerCTimer::Timer, this, [this] { PaintBandMapTimer_Timer(); });
    // -1 stands for no label; an index of 0 or more stops PaintBandMap.
    m_selectedLabel = -1;
    resize(BandMapPx(kDesignWidth), BandMapPx(kDesignHeight));
}

GraphicalBandMap::~GraphicalBandMap() { Form_Unload(); }

// Builds the radio panel. Positions are in twips relative to FrameRadio1, and the window and its
// panel own the controls through Qt's parent links.
void GraphicalBandMap::CreateControls() {
    FrameRadio1 = new QFrame(this);
    FrameRadio1->setObjectName(QStringLiteral("FrameRadio1"));
    FrameRadio1->setFrameShape(QFrame::Box);
    SetBackground(FrameRadio1, Qt::white);
    auto label = [this](const char* name, const QString& text, const QRect& twips) {
        auto* l = new QLabel(text, FrameRadio1);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(PxRect(twips));
        // The labels' events go through this window's eventFilter first, as do those of the panel
        // and the radio buttons.
        l->installEventFilter(this);
        l->setCursor(Qt::ArrowCursor);
        return l;
    };
    lbl_Frequency = label("lbl_Frequency", QString(), QRect(60, 30, 1560, 300));
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(12);
    big.setBold(true);
    lbl_Frequency->setFont(big);
    lbl_SplitFrequency = label("lbl_SplitFrequency", QString(), QRect(1680, 75, 1200, 240));
    SetLabelColor(lbl_SplitFrequency, QColor(255, 0, 0));
    lbl_RIT = label("lbl_RIT", QStringLiteral("RIT"), QRect(60, 360, 400, 240));
    lbl_XIT = label("lbl_XIT", QStringLiteral("XIT"), QRect(500, 360, 400, 240));
    lbl_RITFrequency = label("lbl_RITFrequency", QString(), QRect(940, 360, 1000, 240));
    lbl_Mode = label("lbl_Mode", QString(), QRect(60, 630, 700, 240));
    GetSpots = new QPushButton(QStringLiteral("SH/DX"), FrameRadio1);
    GetSpots->setObjectName(QStringLiteral("GetSpots"));
    GetSpots->setGeometry(PxRect(QRect(800, 600, 800, 270)));
    // A click must not move the keyboard focus onto the button.
    GetSpots->setFocusPolicy(Qt::NoFocus);
    connect(GetSpots, &QPushButton::clicked, this, [this] { GetSpots_Click(); });
    btn_Bandwidth = new QPushButton(QStringLiteral("Nar"), FrameRadio1);
    btn_Bandwidth->setObjectName(QStringLiteral("btn_Bandwidth"));
    btn_Bandwidth->setGeometry(PxRect(QRect(1650, 600, 700, 270)));
    btn_Bandwidth->setFocusPolicy(Qt::NoFocus);
    connect(btn_Bandwidth, &QPushButton::clicked, this, [this] {
        CommonWithVemb::Guard(this, "btn_Bandwidth_Click", [&] {
            if (const auto radio = BandmapRadio()) {
                radio->ToggleBandwidth();
                // The panel is refreshed by hand, so the new bandwidth shows without waiting for
                // the radio's next event.
                BandmapRadio_ModeChange();
            }
            Refocus();
        });
    });
    // The buttons start hidden; LayoutPanel places and shows them when the setting asks for them.
    // Each click handler carries its own index.
    for (int i = 0; i < kButtons; ++i) {
        auto* b = new QPushButton(FrameRadio1);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { Btn_Click(i); });
        RadioButton[size_t(i)] = b;
    }
    FrameRadio1->installEventFilter(this);
    Popuptimer = new QTimer(this);
    Popuptimer->setObjectName(QStringLiteral("Popuptimer"));
    Popuptimer->setSingleShot(true);
    Popuptimer->setInterval(1);
}

// Takes the global station once, at construction. Without one the window gets no station events
// and stn stays null, which the later methods check for.
void GraphicalBandMap::ConnectStation() {
    stn = gStation;
    if (!stn) return;
    connect(stn, &Station::StationSpotted, this, &GraphicalBandMap::stn_StationSpotted);
    // Both signals have the same signature, so one loop connects them to a scheduled repaint.
    for (auto signal : {&Station::SpotsCleared, &Station::SpotsRefreshed})
        connect(stn, signal, this, [this] { SchedulePaintBandMap(); });
    connect(stn, &Station::SpotSelected, this, [this] { SchedulePaintBandMap(); });
    // A VFO swap repaints at once instead of waiting for the paint timer.
    connect(stn, &Station::VFOFreqsSwapped, this, [this] { PaintBandMap(); });
    connect(stn, &Station::ContactDeleted, this, [this](const QString& call, double kHz) {
        // The store has to hear of the deletion first, because the paint that follows takes its
        // labels from the store.
        if (PacketSpotManager* store = PacketSpotManager::Current()) store->ContactDeleted(call, kHz);
        PaintBandMap();
    });
    connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
            [this] { LoadButtons(); });
    connect(stn, &Station::ActiveRadioChanged, this, [this] { stn_ActiveRadioChanged(); });
}

// Moves the window to another radio. The old radio's connections go first, so it no longer drives
// this map, and connecting the same radio twice does not double its events. Null leaves the window
// without a radio.
void GraphicalBandMap::ConnectRadio(const std::shared_ptr<RadioInterface>& radio) {
    if (const auto old = BandmapRadio()) disconnect(old.get(), nullptr, this, nullptr);
    m_radio = radio;
    if (!radio) return;
    connect(radio.get(), &RadioInterface::RadioInterrupt, this, [this] { BandMapRadio_RadioInterrupt(); });
    connect(radio.get(), &RadioInterface::ModeChange, this, [this] { BandmapRadio_ModeChange(); });
    // Clears the reference when the radio goes away; the methods then find no radio and return
    // early.
    connect(radio.get(), &QObject::destroyed, this, [this] { m_radio.reset(); });
}

void GraphicalBandMap::InitRadio(const std::shared_ptr<RadioInterface>& radio) {
    ConnectRadio(radio);
    setProperty("RadioNr", QString::number(RadioNr()));
    if (!radio) return;
    setWindowTitle(radio->Description());
    // Emitting the radio's own signal fills the panel through the connection just made, so
    // ConnectRadio has to come first. Other listeners to this radio's ModeChange are called as
    // well.
    emit radio->ModeChange();
}

// Falls back to 1, so the number does not tell whether a radio is connected.
int GraphicalBandMap::RadioNr() const {
    const auto radio = BandmapRadio();
    return radio ? radio->RadioNr() : 1;
}

// Runs its body once. The timer stops first so that no tick paints during the unload, then the
// position is saved, and the radio is released last because its number is part of the saved names.
void GraphicalBandMap::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    if (PaintBandMapTimer) CommonWithVemb::Guard(this, "Form_Unload", [&] { PaintBandMapTimer->SetEnabled(false); });
    if (const auto radio = BandmapRadio()) {
        // The radio number keeps the two windows' saved places apart, for example " 1" and " 2".
        // Without a radio nothing is saved.
        const QString suffix = QStringLiteral(" ") + QString::number(radio->RadioNr());
        CommonWithVemb::Guard(this, "Form_Unload", [&] {
            SharedCode::SaveWindowPosition(this, suffix);
            SharedCode::SaveWindowSize(this, suffix);
            SharedCode::SaveWindowState(this, suffix);
        });
    }
    // The globals are cleared only when they point at this window, so the other radio's map stays
    // registered.
    if (gBandMap1 == this) gBandMap1 = nullptr;
    if (gBandMap2 == this) gBandMap2 = nullptr;
    m_radio.reset();
}

void GraphicalBandMap::closeEvent(QCloseEvent* event) {
    // Saves while the window still exists with its final position and size, before the base class
    // accepts the close.
    Form_Unload();
    QWidget::closeEvent(event);
}

void GraphicalBandMap::Refocus() {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

// ---------------------------------------------------------------- sizes

int GraphicalBandMap::InnerHeight() const { return Tw(height()); }
// Sizes are handed out in twips, the unit of the layout functions and of m_picture; pixels come
// back in when controls are placed and in paintEvent.
int GraphicalBandMap::InnerWidth() const { return Tw(width()); }
int GraphicalBandMap::PanelHeight() const { return Tw(FrameRadio1->height()); }

// Sets the panel's height and, with it, where the scale line starts. It has to run before anything
// that uses lineTop or PanelHeight, such as SetScale and the arrow placement.
void GraphicalBandMap::LayoutPanel() {
    int panelHeight = 900;
    m_picture.lineTop = kLineTop;
    if (m_showButtons) {
        // Four buttons a row, each a quarter of the panel wide, under the radio's labels.
        const int w = InnerWidth() / 4;
        for (int i = 0; i < kButtons; ++i) {
            QPushButton* b = RadioButton[size_t(i)];
            // Example: button 5 falls in column 1 of row 1, so it sits at x = w and y = 900 + 300
            // = 1200. The 300 pitch leaves 15 twips under each 285 high button.
            b->setGeometry(PxRect(QRect((i % 4) * w, 900 + (i / 4) * 300, w, 285)));
            b->show();
        }
        // The height is read back from the placed button, so panel and scale line follow the pixel
        // rounding. The panel ends 20 twips under the last row and the line starts 100 below that.
        const QRect last = RadioButton[kButtons - 1]->geometry();
        panelHeight = Tw(last.y() + last.height()) + 20;
        m_picture.lineTop = panelHeight + 100;
    } else {
        for (QPushButton* b : RadioButton) b->hide();
    }
    FrameRadio1->setGeometry(0, 0, width(), BandMapPx(panelHeight));
}

void GraphicalBandMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A minimized window keeps its old layout.
    if (isMinimized()) return;
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        // Drops a pending paint, which would otherwise run with the old layout; a new one is
        // scheduled at the end.
        if (PaintBandMapTimer) PaintBandMapTimer->SetEnabled(false);
        if (Tw(width()) < kMinWidth) {
            // This resize brings a new resizeEvent that does the layout, hence the return. The
            // extra pixel matters when the conversion rounds down: the width would still be under
            // the limit, and resizing to the same size again would bring no further event.
            resize(BandMapPx(kMinWidth) + 1, height());
            return;
        }
        // Read at each resize, so a changed setting takes effect with the next one.
        m_showButtons = CommonWithVemb::GetSetting(QStringLiteral("Bandmap Radio Buttons"), QStringLiteral("False"))
                            .toUpper() == QLatin1String("TRUE");
        LoadButtons();
        LayoutPanel();
        // The same step is bounded again, since the window and panel heights have changed;
        // LayoutPanel must have set the panel height by now.
        SetScale(m_scale);
        // Makes the next PaintBandMap rebuild the ticks even if frequency, low edge and step are
        // unchanged.
        m_resized = true;
        const auto radio = BandmapRadio();
        if (!radio) return;
        const double f0 = radio->Frequency();
        // The low edge is kept from falling below the lower edge that EdgesOf gives for this
        // frequency.
        m_low = std::max(ResizeLowEdge(f0, InnerHeight(), m_picture.lineTop, m_scale), EdgesOf(f0).low);
        // PaintBandMap moves the arrow only when the frequency has changed, so a resize has to
        // place it here, after m_low is set.
        PlaceRxArrow(f0);
        SchedulePaintBandMap();
    });
}

// ---------------------------------------------------------------- scale and painting

void GraphicalBandMap::SetScale(double n) {
    const auto radio = BandmapRadio();
    if (!radio) {
        // Without a radio there is no frequency to bound by: the step is limited to 1 through
        // kMaxScale, so 0 becomes 1, and it is not saved.
        m_scale = std::max(1, int(RoundEven(std::min(double(kMaxScale), n))));
        return;
    }
    m_scale = BoundedScale(n, radio->Frequency(), InnerHeight(), PanelHeight());
    CommonWithVemb::SaveSetting(QStringLiteral("BandMap Step SIze"), m_scale);
}

// Events ask for a paint here instead of painting themselves. However many ask before the tick,
// they share the one paint it makes, so a burst of spots costs little.
void GraphicalBandMap::SchedulePaintBandMap() {
    if (!BandmapRadio() || !PaintBandMapTimer) return;
    CommonWithVemb::Guard(this, "SchedulePaintBandMap", [&] {
        PaintBandMapTimer->SetEnabled(false);
        PaintBandMapTimer->SetEnabled(true);
    });
}

void GraphicalBandMap::PaintBandMapTimer_Timer() {
    CommonWithVemb::Guard(this, "PaintBandMapTimer_Timer", [&] {
        if (!BandmapRadio()) return;
        const qint64 now = TovoLoggerCommon::TickCount();
        // Too soon after the last timed paint, the timer is left on. Taking the absolute
        // difference keeps a tick count that has jumped far back from blocking the paints.
        if (std::abs(now - m_lastTick) < kPaintGuardMs) return;  // the next tick tries again
        m_lastTick = now;
        // Switched off before painting, so a request that arrives during the paint switches it on
        // again and is not lost.
        PaintBandMapTimer->SetEnabled(false);
        UpdateRadioPanel();
        ShowActiveState();
        PaintBandMap();
    });
}

// Builds m_picture from the radio and the spots and then asks for a repaint; the drawing itself is
// in paintEvent. Calls are refused while a label's menu is open, because new labels would make the
// selected index point at another spot.
void GraphicalBandMap::PaintBandMap() {
    if (m_selectedLabel >= 0) return;  // its menu is open
    const auto radio = BandmapRadio();
    // m_painting turns away a nested call while the picture is half built.
    if (!radio || m_painting) return;
    const double f0 = radio->Frequency();
    // A frequency under 30, such as 0, leaves the last picture standing.
    if (f0 < 30) return;
    m_painting = true;
    const bool ok = CommonWithVemb::Guard(this, "PaintBandMap", [&] {
        const int digits = DigitCount(f0);
        // The line and the arrow move sideways with the number of digits in the frequency.
        if (digits != m_lastDigits) {
            m_picture.lineX = LineX(digits);
            m_picture.arrowLeft = ArrowLeft(digits);
            // The accepted frequencies start at 30, so 0.0001 matches none of them and forces both
            // the arrow and the scale to be redone below.
            m_lastPaintedFreq = 0.0001;
            m_lastDigits = digits;
        }
        // Cleared on each paint and set again only while the radio is split; otherwise the arrow
        // would stay after split ends.
        m_picture.txArrowTop = -1;
        ShowRitXitLabels();
        ShowActiveState();
        const int h = InnerHeight();
        const Range range = VisibleRange(f0, h, m_picture.lineTop, m_scale);
        m_low = range.low;
        m_high = range.high;
        // DrawScale reads lineBottom, so it is set first; the line ends 500 twips above the
        // window's lower edge.
        m_picture.lineBottom = h - 500;
        // 0 means nothing painted yet. The small offset makes the next comparison differ: 14025 is
        // compared with 14025.0001, so the arrow is placed.
        if (m_lastPaintedFreq == 0) m_lastPaintedFreq = f0 + 0.0001;
        if (f0 != m_lastPaintedFreq) PlaceRxArrow(f0);
        // The ticks are kept from the last paint unless something they depend on has changed. The
        // spots are laid out anew each time, as they can change while the scale stands still.
        if (m_low != m_lastLow || m_scale != m_lastScale || f0 != m_lastPaintedFreq || m_resized) {
            DrawScale(m_low);
            m_resized = false;
        }
        m_lastLow = m_low;
        m_lastScale = m_scale;
        // Stored after the comparisons above, which need the previous values.
        m_lastPaintedFreq = f0;
        if (radio->IsSplit()) DrawTXFreq(m_low, radio->SplitFrequency());
        DrawSpots(m_low, m_high);
        // Where the scale lies, in twips, for whoever reads the window from outside (a test
        // that clicks a frequency).
        setProperty("ScaleLow", m_low);
        setProperty("ScaleStep", m_scale);
        setProperty("LineX", m_picture.lineX);
        setProperty("LineTop", m_picture.lineTop);
        ++m_paintCount;
        update();
    });
    (void)ok;
    setEnabled(true);
    // Cleared outside the guarded block, so a paint that stopped halfway does not block the later
    // ones.
    m_painting = false;
}

// Works from m_low, which the caller must have brought up to date for this frequency.
void GraphicalBandMap::PlaceRxArrow(double f0) { m_picture.rxArrowTop = RxArrowTop(f0, m_low, m_picture.lineTop, m_scale); }

void GraphicalBandMap::DrawTXFreq(double low, double tx) {
    const auto radio = BandmapRadio();
    // -1 means no arrow; paintEvent and the tool tip skip negative positions.
    m_picture.txArrowTop = radio ? TxArrowTop(tx, radio->Frequency(), low, m_picture.lineTop, m_scale) : -1;
}

void GraphicalBandMap::DrawScale(double low) {
    TovoLoggerCommon::CheckEscapeWhileSending();
    m_picture.ticks = ScaleTicks(low, m_picture.lineTop, m_picture.lineBottom, InnerHeight(), m_scale);
}

// Collects what the labels need to know about the station, the contest and the time. Without a
// station, country or contest the matching fields keep their defaults.
LabelContext GraphicalBandMap::LabelContextNow() const {
    LabelContext c;
    if (stn) {
        if (const auto country = stn->MyCountry()) c.ownCountryPrefix = country->CountryPrefix();
        c.ownIsUSVE = stn->IsUSVE();
        c.myCall = stn->MyCall();
        if (const auto contest = stn->CurrentContest()) {
            c.contestName = contest->name();
            c.showMyCountryStations = contest->IsShowMyCountryStations();
        }
    }
    c.showNonWorkable = gShowNonWorkableSpots;
    c.now = CW::UtcNow();
    const QTime t = c.now.time();
    // The time of day as a fraction of hours: 13:30:36 gives 13 + 0.5 + 0.01 = 13.51. It comes
    // from the same reading as c.now, so the two agree.
    c.utcHours = t.hour() + t.minute() / 60.0 + t.second() / 3600.0;
    return c;
}

void GraphicalBandMap::DrawSpots(double low, double high) {
    QList<PacketSpot*> spots;
    if (PacketSpotManager* store = PacketSpotManager::Current()) {
        spots.reserve(store->count());
        for (const auto& s : store->Spots()) spots << s.get();
    }
    TovoLoggerCommon::CheckEscapeWhileSending();
    // The whole list is replaced, so a label index is good only until the next call.
    m_picture.labels = SpotLabels(spots, low, high, m_picture.lineX, m_picture.lineTop, m_scale, InnerWidth(),
                                  LabelContextNow());
    // What the labels say and in which colour, for whoever reads the window from outside.
    QStringList shown;
    shown.reserve(m_picture.labels.size());
    // Each entry is the label's text, a bar and the colour as Qt names it, for example
    // "TEST|#ff0000".
    for (const SpotLabel& l : m_picture.labels) shown << l.text + QLatin1Char('|') + ColourValue(l.colour).name();
    setProperty("SpotLabels", shown);
}

const QImage& GraphicalBandMap::ArrowImage() const { return RxArrowImage(); }

// Draws from the stored picture alone, so uncovering the window needs no new layout. The order
// matters: backgrounds, scale, spot labels, and the arrows last, on top.
void GraphicalBandMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kWindowBackground);
    const Picture& pic = m_picture;
    const int x = pic.lineX;
    // TextBackground: white right of the line.
    p.fillRect(QRect(BandMapPx(x), FrameRadio1->height(), width() - BandMapPx(x), height() - FrameRadio1->height()), Qt::white);
    // Without a radio or a placed receive arrow the window shows just its backgrounds.
    if (!BandmapRadio() || pic.rxArrowTop < 0) return;
    p.setPen(Qt::black);
    p.drawLine(BandMapPx(x), BandMapPx(pic.lineTop), BandMapPx(x), BandMapPx(pic.lineBottom));
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(8);
    p.setFont(small);
    for (const Tick& t : pic.ticks) {
        const QColor c = ColourValue(t.colour);
        p.setPen(c);
        // Labelled ticks reach 125 twips left of the line, the others 75.
        p.drawLine(BandMapPx(x - (t.labelled ? 125 : 75)), BandMapPx(t.y), BandMapPx(x), BandMapPx(t.y));
        if (!t.labelled) continue;
        p.drawText(PxRect(FrequencyLabelRect(t, x)), Qt::AlignRight | Qt::AlignVCenter, t.text);
        // Reached for labelled ticks only. The red stroke crosses the line, from 100 twips left of
        // it to 200 right.
        if (t.redMark) {
            p.setPen(QColor(255, 0, 0));
            p.drawLine(BandMapPx(x - 100), BandMapPx(t.y), BandMapPx(x + 200), BandMapPx(t.y));
        }
    }
    for (int i = 0; i < pic.labels.size(); ++i) {
        const SpotLabel& l = pic.labels[i];
        p.setPen(Qt::black);
        p.drawLine(BandMapPx(l.lineFrom.x()), BandMapPx(l.lineFrom.y()), BandMapPx(l.lineTo.x()), BandMapPx(l.lineTo.y()));
        // A fresh copy for each label, so bold or underline does not carry over to the next.
        QFont f = small;
        f.setBold(l.bold);
        f.setUnderline(i == m_selectedLabel);
        f.setItalic(i == m_selectedLabel);
        p.setFont(f);
        p.setPen(ColourValue(l.colour));
        p.drawText(PxRect(l.rect), Qt::AlignLeft | Qt::AlignVCenter, l.text);
    }
    // The image is scaled into this rectangle, so a picture file of another size still fits.
    const QRect arrow(BandMapPx(pic.arrowLeft), BandMapPx(pic.rxArrowTop), BandMapPx(kArrowWidth), BandMapPx(kArrowHeight));
    p.drawImage(arrow, RxArrowImage());
    if (pic.txArrowTop >= 0)
        p.drawImage(QRect(BandMapPx(pic.arrowLeft), BandMapPx(pic.txArrowTop), BandMapPx(kArrowWidth), BandMapPx(kArrowHeight)), TxArrowImage());
}

bool GraphicalBandMap::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The mouse position is turned into twips to compare it with the picture. A label wins
        // over the receive arrow, and that over the transmit arrow, where they overlap.
        const QPoint t(Tw(help->pos().x()), Tw(help->pos().y()));
        QString tip;
        const auto radio = BandmapRadio();
        const QRect arrow(m_picture.arrowLeft, m_picture.rxArrowTop, kArrowWidth, kArrowHeight);
        const QRect tx(m_picture.arrowLeft, m_picture.txArrowTop, kArrowWidth, kArrowHeight);
        if (const int i = LabelAt(t); i >= 0)
            tip = m_picture.labels[i].toolTip;
        else if (radio && arrow.contains(t))
            tip = QStringLiteral("The radio is tuned to: ") + VB::FormatFixed(radio->Frequency(), 2);
        else if (radio && m_picture.txArrowTop >= 0 && tx.contains(t))
            tip = QStringLiteral("The QSX freq is: ") + VB::FormatFixed(radio->TXFreq(), 2);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Reported as handled in both cases, so QWidget's own tool tip handling does not run.
        return true;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------- radio panel

void GraphicalBandMap::UpdateRadioPanel() {
    const auto radio = BandmapRadio();
    if (!radio) return;
    const double f = radio->Frequency();
    lbl_Frequency->setText(VB::FormatFixed(f, 2));
    SetLabelColor(lbl_Frequency, ColourValue(FrequencyColour(f)));
    lbl_SplitFrequency->setVisible(radio->IsSplit());
    lbl_SplitFrequency->setText(VB::FormatFixed(radio->SplitFrequency(), 2));
    SetLabelColor(lbl_SplitFrequency, ColourValue(FrequencyColour(radio->SplitFrequency())));
    lbl_RITFrequency->setText(VB::FormatFixed(radio->RITFrequency(), 2));
    const QString mode = radio->Mode();
    lbl_Mode->setText(mode);
    // Marks the sideband that is unusual for the frequency: LSB at 14200 and USB at 3700 turn red,
    // LSB at 7100 stays black. Between 8000 and 10000 both turn red.
    const bool wrongSideband = (mode == QLatin1String("LSB") && f > 8000) || (mode == QLatin1String("USB") && f < 10000);
    SetLabelColor(lbl_Mode, wrongSideband ? QColor(255, 0, 0) : QColor(0, 0, 0));
    // The caption tells the present bandwidth, not what a click will switch to.
    btn_Bandwidth->setText(radio->IsBandwidthNarrow() ? QStringLiteral("Nar") : QStringLiteral("Wide"));
    SetLabelColor(lbl_RIT, radio->IsRITOn() ? QColor(255, 0, 0) : QColor(0, 0, 0));
    SetLabelColor(lbl_XIT, radio->IsXITOn() ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void GraphicalBandMap::ShowRitXitLabels() {
    const auto radio = BandmapRadio();
    // Starts from all labels shown and then hides, so the result does not depend on what an
    // earlier call left hidden.
    for (QLabel* l : {lbl_RIT, lbl_XIT, lbl_RITFrequency}) l->show();
    if (!radio || !radio->CommPort()) {
        for (QLabel* l : {lbl_RIT, lbl_XIT, lbl_RITFrequency}) l->hide();
        return;
    }
    const RadioCodes::RadioCodeSet& c = RadioCodes::Codes(radio->RadioNr());
    const int type = radio->RadioType();
    // One of the two codes is enough to count the function as present.
    const bool rit = radio->IsRadioCode(c.RITOnCode) || radio->IsRadioCode(c.RITOffCode);
    const bool xit = radio->IsRadioCode(c.XITOnCode) || radio->IsRadioCode(c.XITOffCode);
    if (type == 397) lbl_XIT->hide();
    // With XIT alone, the RIT label and the offset go and XIT stays; with RIT alone, only the XIT
    // label goes. Type 397 loses the XIT label whatever its codes are.
    if (!rit) {
        lbl_RIT->hide();
        lbl_RITFrequency->hide();
        if (!xit) lbl_XIT->hide();
    } else if (!xit) {
        lbl_XIT->hide();
    }
    if ((type == 270 || type == 271 || type == 281 || type == 285) && radio->RadioInterfaceType() == 3)
        for (QLabel* l : {lbl_RIT, lbl_XIT, lbl_RITFrequency}) l->hide();
}

void GraphicalBandMap::ShowBandwidthButton() {
    const auto radio = BandmapRadio();
    // Without a radio the type is 0, which hides the button and keeps the branch that asks the
    // radio for its mode from being reached.
    const int type = radio ? radio->RadioType() : 0;
    bool shown = true;
    if (type == 0 || type == 204 || type == 225 || type == 233 || type == 280) shown = false;
    else if (type == 235) shown = !radio->IsSSBMode();
    btn_Bandwidth->setVisible(shown);
}

void GraphicalBandMap::ShowActiveState() {
    const auto radio = BandmapRadio();
    const bool active = radio && stn && stn->ActiveRadio() == radio;
    // Called with each paint, so an unchanged state returns before the picture file is read again.
    // m_activeStateKnown lets the first call through even when the state equals m_active's
    // starting value.
    if (m_activeStateKnown && active == m_active) return;
    m_activeStateKnown = true;
    m_active = active;
    LoadArrowImage();
    const QColor colour = active ? ActiveColour() : QColor(Qt::white);
    SetBackground(FrameRadio1, colour);
    for (QLabel* l : {lbl_Frequency, lbl_SplitFrequency, lbl_RITFrequency, lbl_RIT, lbl_XIT, lbl_Mode})
        SetBackground(l, colour);
    FrameRadio1->update();
    update();
}

// Put together from what the controls hold. UpdateRadioPanel fills the split label even while it
// is hidden, so its frequency appears here without split too.
QString GraphicalBandMap::FullDescription() const {
    return windowTitle() + QStringLiteral(" - ") + lbl_Frequency->text() + QStringLiteral(" (") +
           lbl_SplitFrequency->text() + QStringLiteral(") ") + lbl_Mode->text();
}

// ---------------------------------------------------------------- events

void GraphicalBandMap::BandMapRadio_RadioInterrupt() {
    CommonWithVemb::Guard(this, "RadioInterrupt", [&] {
        const auto radio = BandmapRadio();
        if (!radio) return;
        TovoLoggerCommon::TraceLine(QStringLiteral("BandMapRadio_RadioInterrupt  Radio Nr = ") +
                                        QString::number(radio->RadioNr()),
                                    TovoLoggerCommon::kTraceBandmap);
        // The panel is refreshed before the frequency test, because mode, RIT or bandwidth may
        // have changed while both frequencies stayed the same.
        UpdateRadioPanel();
        setWindowTitle(radio->Description());
        ShowBandwidthButton();
        ShowRitXitLabels();
        const double f = radio->Frequency(), qsx = radio->SplitFrequency();
        if (f == m_oldfreq && qsx == m_oldQSXFreq) return;
        // The whole thousands of the frequency, 14 for 14025 and 18 for 18100. When they change,
        // the step is bounded again, as its limits depend on the frequency.
        const int mhz = int(std::floor(f / 1000));
        if (mhz != m_oldFreqBand) {
            m_oldFreqBand = mhz;
            SetScale(m_scale);
        }
        SchedulePaintBandMap();
        // A change of the split frequency alone repaints but does not look for a spot.
        if (f != m_oldfreq && stn) stn->CheckForSpotAtFrequency(f, radio->RadioNr());
        // Remembered last, since the tests above compare with the previous values.
        m_oldfreq = f;
        m_oldQSXFreq = qsx;
    });
}

void GraphicalBandMap::BandmapRadio_ModeChange() {
    const auto radio = BandmapRadio();
    if (!radio) return;
    TovoLoggerCommon::TraceLine(QStringLiteral("BandmapRadio_ModeChange   Radio Nr = ") + QString::number(radio->RadioNr()),
                                TovoLoggerCommon::kTraceBandmap);
    lbl_Mode->setText(radio->Mode());
    ShowRitXitLabels();
    UpdateRadioPanel();
}

void GraphicalBandMap::stn_StationSpotted(const std::shared_ptr<PacketSpot>& spot) {
    if (!spot || !BandmapRadio()) return;
    // A spot outside the range last painted would not be seen, so it causes no repaint.
    if (spot->Freq() < m_low || spot->Freq() > m_high) return;
    if (spot->IsCQ()) {
        // Repeated CQ spots on one frequency cause a single repaint; other spots in between do not
        // reset the remembered frequency.
        if (spot->Freq() == m_oldCQFreq) return;
        m_oldCQFreq = spot->Freq();
    }
    SchedulePaintBandMap();
}

void GraphicalBandMap::stn_ActiveRadioChanged() {
    CommonWithVemb::Guard(this, "stn_ActiveRadioChanged", [&] {
        // A hidden window is not brought forward; its colours catch up with the next paint.
        if (!isVisible()) return;
        const auto radio = BandmapRadio();
        if (radio && stn && stn->ActiveRadio() == radio && mnu_BringToForeground->isChecked()) {
            if (isEnabled()) {
                raise();
                activateWindow();
            }
            // activateWindow has taken the keyboard focus, so with gSO2V set it is handed back to
            // the entry window.
            if (gSO2V) Refocus();
        }
        ShowActiveState();
    });
}
