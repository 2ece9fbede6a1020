/*
 * Shows the contest's multipliers in a small tool window and marks which have been worked on each
 * band and mode. The window translates the chosen view, band and mode into a shape for a picture
 * of labels and cells; the painted frame draws that picture and turns mouse clicks back into label
 * indexes. Loads, clicks, band changes and deletions lead to a full rebuild, while a freshly
 * logged contact is marked in the existing picture. Layout is worked out in twips and converted to
 * pixels when it reaches Qt. Nothing is drawn until loading has finished, and keyboard focus is
 * handed back to the entry window.
 */
#include "windows/mults_by_band_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/report_viewer.h"
#include "core/band_plan.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "network/packet_spot_manager.h"
#include "network/rotor_commands.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "windows/hidden_main_window.h"

using namespace MultsByBandModel;

namespace {

// One name serves as object name, as key for the saved open state and as registry entry, so the
// three stay in step.
const QString kMultsByBandWindowName = QStringLiteral("MultsByBand");
// Turns pixels into twips by multiplication: a width of 600 pixels is 9000 twips.
constexpr int kTwips = 15;  // per pixel

using MultsByBandWindowOne = WindowRegistry::OneWindow<MultsByBand>;

int MultsByBandWindowPx(int twips) { return SharedCode::TwipsToPixels(twips); }

}  // namespace

// ================================================================ the painted frame

MultsGrid::MultsGrid(MultsByBand* owner) : QWidget(owner), m_owner(owner) {
    setObjectName(QStringLiteral("Frame1"));
    // Qt fills the frame with the window colour before each paint. paintEvent relies on this,
    // since it does not clear old labels itself.
    setAutoFillBackground(true);
}

// The offset is the scroll position in twips. Labels keep their places in the picture; drawing and
// hit testing both apply the offset, so they agree.
void MultsGrid::SetOffset(int twips) {
    m_offset = twips;
    update();
}

// Sets the strip above the labels that holds the legend and the group headings. Vertical zero of
// the picture lies just under it.
void MultsGrid::SetHeadingHeight(int twips) {
    m_headingHeight = twips;
    update();
}

void MultsGrid::SetLegend(const QString& legend) {
    m_legend = legend;
    update();
}

// Reverses ToPixels for hit testing. With an offset of 500 and a heading height of 240, a click at
// pixel (10, 20) becomes (150 + 500, 300 - 240), which is (650, 60) in the picture.
QPoint MultsGrid::ToTwips(const QPoint& pixels) const {
    return QPoint(pixels.x() * kTwips + m_offset, pixels.y() * kTwips - m_headingHeight);
}

// Offset and heading height shift the position but not the size. A negative top therefore lands
// inside the heading strip, which is how the group headings are placed.
QRect MultsGrid::ToPixels(const QRect& twips) const {
    return QRect(MultsByBandWindowPx(twips.left() - m_offset), MultsByBandWindowPx(twips.top() + m_headingHeight), MultsByBandWindowPx(twips.width()), MultsByBandWindowPx(twips.height()));
}

// Draws from the finished picture without asking the log, so scrolling needs a repaint but no
// rebuild. Later items cover earlier ones: legend, headings, then each label followed by its
// cells.
void MultsGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Picture& picture = m_owner->m_picture;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    p.setFont(font);
    const QColor background = palette().color(QPalette::Window);
    // The legend stands still over the scrolled labels; the group headings take the strip's rest.
    const int legendHeight = m_legend.isEmpty() ? 0 : kLegendHeight;
    if (legendHeight > 0) {
        p.setPen(Qt::black);
        p.drawText(QRect(MultsByBandWindowPx(Picture::kLeft), 0, std::max(0, width() - MultsByBandWindowPx(Picture::kLeft)),
                         MultsByBandWindowPx(legendHeight)),
                   Qt::AlignLeft | Qt::AlignVCenter, m_legend);
    }
    // What the legend leaves of the strip. A heading drawn at minus this height starts right under
    // the legend: m_headingHeight - groupHeight equals legendHeight.
    const int groupHeight = m_headingHeight - legendHeight;
    for (const Heading& h : picture.Headings()) {
        // A heading is anchored at its right edge and reaches 1200 twips to the left, so with
        // right at 3000 it covers 1800 to 3000.
        const QRect r = ToPixels(QRect(h.right - 1200, -groupHeight, 1200, groupHeight));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, h.caption);
    }
    for (const Label& label : picture.Labels()) {
        const QRect r = ToPixels(label.place);
        // An invalid colour means that the label has no background of its own and the frame shows
        // through.
        if (label.back.isValid()) p.fillRect(r, label.back);
        p.setPen(kLabelText);
        if (label.boxed) {
            p.drawText(r, Qt::AlignCenter, label.caption);
            p.setPen(Qt::black);
            // With a one pixel pen, drawRect reaches one pixel past the rectangle on the right and
            // at the bottom. Taking that pixel off keeps the border within the filled area.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, label.caption);
        }
        // Cells of the whole picture lie in one list, and a label owns a run of it: firstCell 12
        // with cellCount 4 means cells 12 to 15.
        for (int j = 0; j < label.cellCount; ++j) {
            const Cell& cell = picture.Cells()[label.firstCell + j];
            const QRect c = ToPixels(cell.place);
            // Worked wins over shaded. A shaded cell that is not worked takes the window colour,
            // so just its outline stands out.
            p.fillRect(c, cell.worked ? kWorkedCell : cell.shaded ? background : kUnworked);
            p.setPen(Qt::black);
            p.drawRect(c.adjusted(0, 0, -1, -1));
        }
    }
}

// Finds the label under the pointer and acts by button: right opens the menu, left runs
// Label_Click, another button on a label does nothing.
void MultsGrid::mousePressEvent(QMouseEvent* event) {
    const auto index = m_owner->m_picture.LabelAt(ToTwips(event->position().toPoint()));
    if (!index) {
        // A click on the frame itself only gives the keyboard back.
        m_owner->Refocus();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The label is noted before the menu opens, because popup() returns at once and the chosen
        // action runs later, when the click position is gone.
        m_owner->SetPopupLabel(*index);
        m_owner->PreparePopupMenu();
        m_owner->mnu_Popup->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) m_owner->Label_Click(*index);
}

// ================================================================ the window

MultsByBand::MultsByBand(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(kMultsByBandWindowName);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    // Closing deletes the window. closeEvent runs Form_Unload before that, and the destructor does
    // so when the window goes away without being closed.
    setAttribute(Qt::WA_DeleteOnClose);

    // Builds one view button. The clicked signal comes from a user's click or from click(), not
    // from setChecked(), so the code can set the shown button without starting a redraw. Without a
    // focus policy the buttons leave the keyboard alone.
    auto option = [this](const char* name, const QString& caption, View view) {
        auto* b = new QRadioButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QRadioButton::clicked, this, [this, view] { Option_Click(view); });
        return b;
    };
    optCountry = option("optCountry", QStringLiteral("Country"), View::Country);
    optZN = option("optZN", QStringLiteral("ZN"), View::Zone);
    optSect = option("optSect", QStringLiteral("Sect"), View::Section);
    optOther = option("optOther", QStringLiteral("Other"), View::Other);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setFocusPolicy(Qt::NoFocus);
    for (const QString& tab : ContinentTabs()) TabStrip1->addTab(tab);
    // Every click counts, a click on the selected tab too.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        // The index is -1 when the click hits no tab.
        if (index >= 0) TabStrip1_Click(index);
    });
    // The filter lets the window see the mouse release on the tabs, where it returns the keyboard
    // to the entry window.
    TabStrip1->installEventFilter(this);

    BandCombo = new QComboBox(this);
    BandCombo->setObjectName(QStringLiteral("BandCombo"));
    BandCombo->addItems(BandChoices());
    BandCombo->setFocusPolicy(Qt::NoFocus);
    ModeCombo = new QComboBox(this);
    ModeCombo->setObjectName(QStringLiteral("ModeCombo"));
    ModeCombo->addItems(ModeChoices());
    ModeCombo->setFocusPolicy(Qt::NoFocus);
    // This signal also fires when code changes the index. The m_loaded test keeps the choices
    // restored in Form_Load from drawing too early; the mode list does the same.
    connect(BandCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loaded) CommonWithVemb::Guard(this, "BandCombo_Click", [&] { Redraw(true); });
    });
    connect(ModeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loaded) CommonWithVemb::Guard(this, "ModeCombo_Click", [&] { Redraw(true); });
    });
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    cmdReset->setFocusPolicy(Qt::NoFocus);
    // Asks for no redraw itself: each list whose index really changes triggers one through its own
    // signal. If both already stand at the first entry, just the keyboard is handed back.
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        BandCombo->setCurrentIndex(0);
        ModeCombo->setCurrentIndex(0);
        Refocus();
    });

    Frame1 = new MultsGrid(this);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // The scroll bar counts in twips like the picture, so a step of 500 is about 33 pixels and a
    // page of 5000 about 333.
    HScroll1->setSingleStep(500);
    HScroll1->setPageStep(5000);
    HScroll1->setFocusPolicy(Qt::NoFocus);
    HScroll1->hide();
    // Scrolling moves the frame's offset and repaints; the picture and its counts stay as they
    // are.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
        Frame1->SetOffset(value);
        m_lastScroll = value;
    });

    mnu_Popup = new QMenu(this);
    mnu_Popup->setObjectName(QStringLiteral("mnu_Popup"));
    // Adds a menu entry that calls the given member function inside Guard, with the procedure name
    // passed along to it.
    auto item = [this](const char* name, const QString& caption, void (MultsByBand::*handler)(),
                       const char* procedure) {
        QAction* a = mnu_Popup->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, handler, procedure] {
            CommonWithVemb::Guard(this, procedure, [&] { (this->*handler)(); });
        });
        return a;
    };
    mnu_ShowZones = item("mnu_ShowZones", QStringLiteral("Show Zones/Countries"), &MultsByBand::mnu_ShowZones_Click,
                         "mnu_ShowZones_Click");
    mnu_ShowCallsWorked = item("mnu_ShowCallsWorked", QStringLiteral("Show Calls Worked"),
                               &MultsByBand::mnu_ShowCallsWorked_Click, "mnu_ShowCallsWorked_Click");
    mnu_SetGridCenter = item("mnu_SetGridCenter", QStringLiteral("Set Grid Center"),
                             &MultsByBand::mnu_SetGridCenter_Click, "mnu_SetGridCenter_Click");
    mnu_ShowBearing = item("mnu_ShowBearing", QStringLiteral("Show Bearing to Grid"),
                           &MultsByBand::mnu_ShowBearing_Click, "mnu_ShowBearing_Click");
    mnu_TurnAntenna = item("mnu_TurnAntenna", QStringLiteral("Turn Antenna to Grid"),
                           &MultsByBand::mnu_TurnAntenna_Click, "mnu_ShowBearing_Click");
    mnu_SetRoverQTH = item("mnu_SetRoverQTH", QStringLiteral("Set Rover QTH"), &MultsByBand::mnu_SetRoverQTH_Click,
                           "mnu_SetRoverQTH_Click");
    mnu_MinimumBox = item("mnu_MinimumBox", QStringLiteral("Minimum Grid Square Box"),
                          &MultsByBand::mnu_MinimumBox_Click, "mnu_MinimumBox_Click");
    // Qt flips the check mark by itself on a click. The handler and PreparePopupMenu set it again
    // from m_minimumBox, which is the value that counts.
    mnu_MinimumBox->setCheckable(true);
    mnu_Help = mnu_Popup->addAction(QStringLiteral("Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    connect(mnu_Help, &QAction::triggered, this, [] {
        if (gToolWindowServices) gToolWindowServices->ShowHelpPage(kHelpContext);
    });

    // The opening size comes before Form_Load, so that a size restored there replaces it.
    resize(MultsByBandWindowPx(9000), MultsByBandWindowPx(5000));
    Form_Load();
}

// Covers destruction without a close event, for instance by the parent. After a normal close
// m_unloaded is set and the settings are not saved twice.
MultsByBand::~MultsByBand() {
    if (!m_unloaded) Form_Unload();
}

// Restores the saved state and connects the station's signals, with m_loaded still false so that
// the restoring draws nothing. It does not call Redraw: the first picture comes from the resize
// event Qt delivers before the window is shown.
void MultsByBand::Form_Load() {
    setWindowTitle(QStringLiteral("Multipliers"));
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        stn = gStation;
        FollowFocusRadio();
        // The band the window opens on is no change of band.
        m_lastBand = FocusBand();
        // Without a saved centre the first four characters of the station's own square are used.
        // Cutting and upper-casing apply to a saved value too, so fn31pr becomes FN31.
        m_gridCenter = CommonWithVemb::GetSetting(QStringLiteral("Grid Center"), stn ? stn->GridSquare().left(4) : QString())
                           .left(4)
                           .toUpper();
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, kMultsByBandWindowName);
        // The clamp keeps a saved number within the existing tabs: -1 becomes 0, and a number past
        // the end becomes the last tab.
        const int tab = std::clamp(CommonWithVemb::GetSetting(QStringLiteral("Continent"), 4).toInt(), 0,
                                   int(ContinentTabs().size()) - 1);
        // The tab set here is no click: nothing is drawn before the load has finished.
        TabStrip1->setCurrentIndex(tab);
        const int view = CommonWithVemb::GetSetting(QStringLiteral("Mults for Countries"), 1).toInt();
        // Saved views run from 1 to 4; another number, such as 0, falls back to Country.
        m_view = view >= 1 && view <= 4 ? View(view) : View::Country;
        const int band = CommonWithVemb::GetSetting(QStringLiteral("MultsBandChoice"), 0).toInt();
        const int mode = CommonWithVemb::GetSetting(QStringLiteral("MultsModeChoice"), 0).toInt();
        // A saved index that the list does not hold selects the first entry. The same rule applies
        // to the mode below.
        BandCombo->setCurrentIndex(band >= 0 && band < BandCombo->count() ? band : 0);
        ModeCombo->setCurrentIndex(mode >= 0 && mode < ModeCombo->count() ? mode : 0);
        (m_view == View::Country ? optCountry
         : m_view == View::Zone  ? optZN
         : m_view == View::Section ? optSect
                                   : optOther)
            ->setChecked(true);
        if (stn) {
            // Passes the contact itself, so ShowMults can add its mark without reading the log
            // again.
            connect(stn, &Station::ContactLogged, this,
                    [this](const std::shared_ptr<Contact>& contact) { ShowMults(contact, true); });
            // A deletion needs a full rebuild: another contact may still count for the same
            // multiplier, so the mark cannot simply be taken away.
            connect(stn, &Station::ContactDeleted, this, [this] { Redraw(true); });
            connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                    [this] { Redraw(true); });
            // The radio signal has to be moved to the radio that now has focus. The redraw passes
            // false, so swapping windows does not call Refocus from here.
            connect(stn, &Station::WindowFocusSwapped, this, [this] {
                CommonWithVemb::Guard(this, "stn_WindowFocusSwapped", [&] {
                    FollowFocusRadio();
                    if (GridFieldShown()) Redraw(false);
                });
            });
        }
    });
    // Set last, after the restored values and the connections are in place. From here on resizes,
    // list changes and logged contacts may draw.
    m_loaded = true;
    Refocus();
}

// Saves the window's state and cuts its connections. It is reached from closeEvent and from the
// destructor, so the flag is tested and set before anything else and a second call does nothing.
void MultsByBand::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    // The radio is shared and can outlive this window, so its signals are cut before the pointer
    // is released.
    if (m_focusRadio) disconnect(m_focusRadio.get(), nullptr, this, nullptr);
    m_focusRadio.reset();
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowSize(this);
        CommonWithVemb::SaveSetting(QStringLiteral("Continent"), TabStrip1->currentIndex());
        CommonWithVemb::SaveSetting(QStringLiteral("Mults for Countries"), int(m_view));
        CommonWithVemb::SaveSetting(QStringLiteral("MultsModeChoice"), ModeCombo->currentIndex());
        CommonWithVemb::SaveSetting(QStringLiteral("MultsBandChoice"), BandCombo->currentIndex());
    });
    // After this no station signal reaches the closing window, and the null pointer makes later
    // queries fall back to their empty answers.
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

// Unloads first, while the window still has the position and size to be saved; the base class
// handles the event after that.
void MultsByBand::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Moves the RadioInterrupt connection to the station's present focus radio. It can be called
// repeatedly: the old connection is cut first, so one interrupt does not run the handler twice.
void MultsByBand::FollowFocusRadio() {
    if (m_focusRadio) disconnect(m_focusRadio.get(), nullptr, this, nullptr);
    // Stays null without a station or a focus radio; the window then simply gets no band changes.
    m_focusRadio = stn ? stn->FocusRadio() : nullptr;
    if (!m_focusRadio) return;
    connect(m_focusRadio.get(), &RadioInterface::RadioInterrupt, this, [this] {
        CommonWithVemb::Guard(this, "FocusRadio_RadioInterrupt", [&] { FocusRadio_RadioInterrupt(); });
    });
}

// An interrupt need not mean a new band, so the band is compared with the last one seen before
// anything is redrawn.
void MultsByBand::FocusRadio_RadioInterrupt() {
    if (!m_focusRadio) return;
    const double band = TovoLoggerCommon::BandFromFreq(m_focusRadio->Frequency());
    // A frequency outside the known bands gives 0 and leaves m_lastBand alone. Tuning from a band
    // to 0 and back to the same band therefore redraws nothing.
    if (band == 0 || band == m_lastBand) return;
    // Updated even when the current choice does not follow the radio, so that the next comparison
    // starts from the real band.
    m_lastBand = band;
    // A rebuild is needed when the grid field is shown, as the map follows the radio's band, or
    // when the list says Current.
    if (GridFieldShown() || BandCombo->currentText() == QLatin1String("Current")) Redraw(true);
}

// Gives the keyboard back to the entry window, so the operator can go on typing after using the
// mouse here. It does nothing until the window services exist.
void MultsByBand::Refocus() {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

// The number of label rows depends on the frame's height, so a new size needs a rebuilt picture
// and not just a repaint.
void MultsByBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        // Before loading ends the restored view is not complete, and a minimised window has no
        // useful size to lay out.
        if (!m_loaded || isMinimized()) return;
        LayoutControls();
        // False keeps the entry window from being activated over and over while the border is
        // dragged.
        Redraw(false);
    });
}

// Keys pressed here are meant for the entry window: focus goes there first, then the key is handed
// on with its shift state. A key without a code, or one pressed before the services exist, gets
// Qt's usual handling.
void MultsByBand::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    if (gToolWindowServices && k.KeyCode != 0) {
        Refocus();
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MultsByBand::mousePressEvent(QMouseEvent* event) {
    Refocus();
    QWidget::mousePressEvent(event);
}

// The release is observed but not swallowed; the tab bar still receives it through the base class
// result.
bool MultsByBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TabStrip1 && event->type() == QEvent::MouseButtonRelease) Refocus();
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- views and clicks

void MultsByBand::Option_Click(View view) {
    CommonWithVemb::Guard(this, "Option_Click", [&] {
        // The section list of a grid contest is its map (but for one contest that shows both).
        if (view == View::Section && GridFieldShown() && ContestName() != QLatin1String("VHFHELV26")) {
            // setChecked does not send clicked, so this does not run Option_Click a second time.
            // The button is moved so that it matches the view really drawn.
            view = View::Other;
            optOther->setChecked(true);
        }
        // Set before the redraw, because ShowMults and the layout both choose by m_view.
        m_view = view;
        Redraw(true);
    });
}

// Steps from Country to Zone, Section, Other and back. It uses click() so that the rules of
// Option_Click apply: in most grid contests the step from Zone asks for Section and ends on Other,
// and the next one goes to Country.
void MultsByBand::NextView() {
    switch (m_view) {
    case View::Country: optZN->click(); break;
    case View::Zone: optSect->click(); break;
    case View::Section: optOther->click(); break;
    case View::Other: optCountry->click(); break;
    }
}

void MultsByBand::NextContinent() {
    if (m_view != View::Country) {
        optCountry->setChecked(true);
        m_view = View::Country;
    }
    // The remainder wraps round: with 7 tabs, index 6 leads to 7 % 7 = 0. Coming from another view
    // also moves on by one tab.
    TabStrip1_Click((TabStrip1->currentIndex() + 1) % TabStrip1->count());
}

void MultsByBand::TabStrip1_Click(int index) {
    CommonWithVemb::Guard(this, "TabStrip1_Click", [&] {
        // Selected before the redraw, since ShowCountryMults is given the name of the current tab.
        TabStrip1->setCurrentIndex(index);
        optCountry->setChecked(true);
        m_view = View::Country;
        // Another continent has its own labels, so the view starts again at the left edge.
        HScroll1->setValue(0);
        Redraw(true);
    });
}

// A contact with an empty call sign is the agreed sign for a full rebuild in ShowMults. True for
// focus also returns the keyboard to the entry window.
void MultsByBand::Redraw(bool focus) { ShowMults(std::make_shared<Contact>(), focus); }

// On the grid map a click makes that square the new centre; in the other views it passes the
// caption to the station, which announces it.
void MultsByBand::Label_Click(int index) {
    CommonWithVemb::Guard(this, "Label1_Click", [&] {
        if (index < 0 || index >= m_picture.Labels().size()) return;
        // The caption is copied, because the redraw below replaces the labels it comes from.
        const QString caption = m_picture.Labels()[index].caption;
        if (m_view == View::Other && GridFieldShown()) {
            // Map captions contain a line break. Taking it out turns FN, break, 31 into FN31. A
            // centre chosen this way is not written to the settings, unlike one typed in through
            // the menu.
            m_gridCenter = QString(caption).remove(QLatin1Char('\n'));
            Redraw(false);
        } else if (stn) {
            stn->RaiseMultClicked(caption);
        }
    });
    Refocus();
}

// ---------------------------------------------------------------- program state

bool MultsByBand::GridFieldShown() const {
    // The entry window decides whether this counts as a grid contest: it does when its GridSquare
    // field is shown. Without the services the answer is no.
    return gToolWindowServices && gToolWindowServices->EntryFieldShown(QStringLiteral("GridSquare"), nullptr);
}

// The result is 0 without a station or a focus radio; callers must take 0 as no band.
double MultsByBand::FocusBand() const {
    const auto radio = stn ? stn->FocusRadio() : nullptr;
    return radio ? TovoLoggerCommon::BandFromFreq(radio->Frequency()) : 0;
}

QString MultsByBand::ActiveRadioMode() const {
    // The mode comes from the active radio, whereas FocusBand uses the focus radio. The two need
    // not be the same radio.
    const auto radio = stn ? stn->ActiveRadio() : nullptr;
    return radio ? radio->Mode() : QString();
}

// Returns a piece of SQL that mnu_ShowCallsWorked_Click appends to its condition.
QString MultsByBand::BandFilter() const { return MultsByBandModel::BandFilter(BandCombo->currentText(), FocusBand()); }

QString MultsByBand::ModeFilter() const {
    return MultsByBandModel::ModeFilter(ModeCombo->currentText(), ActiveRadioMode());
}

// The pointer is borrowed and may be null. Fetch it anew for each use and do not keep it, since
// the contest can change while the window is open. CurrentLog follows the same rule.
Contest* MultsByBand::CurrentContest() const { return stn ? stn->CurrentContest().get() : nullptr; }

ContestInstance* MultsByBand::CurrentLog() const { return stn ? stn->CurrentContestInstance().get() : nullptr; }

QString MultsByBand::ContestName() const {
    const Contest* contest = CurrentContest();
    return contest ? contest->name() : QString();
}

QString MultsByBand::SubType() const {
    const ContestInstance* log = CurrentLog();
    return log ? log->SubType() : QString();
}

// No contest gives 0 columns, which LayoutForView takes as the sign to draw no cells.
int MultsByBand::BandColumns() const {
    const Contest* contest = CurrentContest();
    if (!contest) return 0;
    return MultsByBandModel::BandColumns(GridFieldShown(), contest->IsMultPer(1), BandCombo->currentText(),
                                         contest->MultiplierBands());
}

int MultsByBand::ModeColumns() const {
    const Contest* contest = CurrentContest();
    // One column rather than 0, so that a single mode is the neutral value when bands and modes
    // are multiplied.
    if (!contest) return 1;
    return MultsByBandModel::ModeColumns(ModeCombo->currentText(), contest->IsMultPer(1),
                                         TovoLoggerCommon::IsMultiModeContest(), ContestName(), SubType());
}

// ---------------------------------------------------------------- ShowMults

void MultsByBand::ShowMults(const std::shared_ptr<Contact>& contact, bool focus) {
    // Covers signals that arrive while loading, after unloading or while the window is minimised.
    if (!m_loaded || m_unloaded || isMinimized()) return;
    CommonWithVemb::Guard(this, "ShowMults", [&] {
        // Decides between the two ways of drawing: no contact or an empty call sign means rebuild
        // everything, a call sign means add this one contact.
        const bool full = !contact || contact->CallSign().isEmpty();
        if (full) {
            // Hidden while labels and cells are replaced, and shown again at the end once the
            // picture is complete.
            Frame1->hide();
            Frame1->setEnabled(false);
        }
        // Runs before the drawing, because it sets the frame and the picture's shape, from which
        // MarkContact later takes its column counts.
        LayoutForView();
        if (full) {
            ++m_fullRedraws;
            switch (m_view) {
            case View::Country:
                ShowCountryMults(ContinentTabs().value(TabStrip1->currentIndex()));
                break;
            case View::Zone: {
                const Contest* contest = CurrentContest();
                // IARU zones are drawn by their own procedure; another zone type, or no contest at
                // all, gives the CQ zones.
                if (contest && contest->ZoneType() == QLatin1String("IARU"))
                    ShowIARUZoneMults();
                else
                    ShowCQZoneMults();
                break;
            }
            case View::Section:
                if (const Contest* contest = CurrentContest()) ShowSectionMults(contest->MultWindowType());
                break;
            case View::Other:
                // The map comes first when the grid field is shown. Otherwise the sub-type names a
                // list, and with an empty sub-type or NONE there is nothing to list, so the
                // picture is emptied.
                if (GridFieldShown())
                    ShowGridSquares();
                else if (!SubType().isEmpty() && SubType() != QLatin1String("NONE"))
                    ShowOtherMults();
                else
                    m_picture.Clear();
                break;
            }
        } else {
            MarkContact(*contact);
        }
        // Comes after the drawing, as the title shows the counts of the finished picture.
        SetCaption();
        if (focus) Refocus();
        Frame1->setEnabled(true);
        Frame1->show();
        // Needs the finished picture too: its right edge decides whether a scroll bar is wanted.
        UpdateScrollBar();
        Frame1->update();
    });
}

// Adds one logged contact to the picture already drawn. It first returns for contacts the view
// does not count, then builds the text that serves as label caption in this view, and marks each
// label with that caption.
void MultsByBand::MarkContact(const Contact& contact) {
    const QString name = ContestName();
    if ((name == QLatin1String("NAQPCW") || name == QLatin1String("NAQPSSB") || name == QLatin1String("NAQPRTTY")) &&
        contact.CountryPrefix() == QLatin1String("HI"))
        return;
    const bool grid = GridFieldShown();
    // The map shows one band: the band the list names, else the focus radio's.
    if (grid && BandCombo->currentText() != BandText(contact.Band()) &&
        contact.Band() != FocusBand())
        return;
    // The section view of a QSO party takes contacts from these prefixes alone, compared without
    // regard to case; sub-type PA accepts two more.
    if (m_view == View::Section && name == QLatin1String("QSOPARTY")) {
        QStringList countries{"K", "KH6", "KL", "VE"};
        if (SubType() == QLatin1String("PA")) countries << QStringLiteral("KP2") << QStringLiteral("KP4");
        if (!countries.contains(contact.CountryPrefix(), Qt::CaseInsensitive)) return;
    }
    // What the drawn view counts, a logged contact counts too.
    if (!BandPasses(BandCombo->currentText(), contact.Band(), FocusBand()) ||
        !ModePasses(ModeCombo->currentText(), contact.Mode(), ActiveRadioMode()))
        return;
    // Must match the label's caption exactly, because that is how the label is found.
    QString key;
    switch (m_view) {
    case View::Country:
        key = contact.CountryPrefix();
        break;
    case View::Zone: {
        const Contest* contest = CurrentContest();
        // IARU zones use the received section text, others the zone number without a leading zero,
        // so zone 5 looks for the caption 5.
        key = contest && contest->ZoneType() == QLatin1String("IARU") ? contact.Sect() : QString::number(contact.ZN());
        break;
    }
    case View::Section:
        key = contact.Sect();
        break;
    case View::Other:
        // The square is cut to four characters and put through GridCaption, so that it has the
        // same form as the map's captions. Outside the map, sub-type NEQE reads the miscellaneous
        // text and the rest read the exchange.
        if (grid)
            key = GridCaption(contact.GridSquare().left(4).toUpper());
        else
            key = SubType() == QLatin1String("NEQE") ? contact.MiscText() : contact.Exchange1();
        break;
    }
    // A contact without the needed information marks nothing.
    if (key.isEmpty()) return;
    // Column counts come from the drawn picture, so the indexes computed below fit the cells it
    // really holds.
    const int columns = m_picture.shape().bandColumns;
    const int modes = m_picture.shape().modeColumns;
    const QString own = stn ? stn->GridSquare().left(4) : QString();
    // One caption can belong to more than one label, for example when a multiplier is listed in
    // two groups; each is marked.
    for (int index : m_picture.LabelsWithCaption(key)) {
        // A boxed label is a map square that is coloured as a whole and has no band cells.
        if (m_picture.Labels()[index].boxed) {
            const bool isOwn = QString(key).remove(QLatin1Char('\n')) == own;
            // The station's own square keeps its own colour. The count in the title rises just
            // when MarkLabel reports true.
            if (m_picture.MarkLabel(index, isOwn ? kOwnGrid : kWorked)) ++m_gridsWorked;
            continue;
        }
        const int band = BandColumn(contact.Band(), columns);
        // A band without a column in this picture gives an index at or past the end and is
        // skipped.
        if (band >= columns) continue;
        m_picture.MarkCell(index, band, ModeColumn(contact.Mode(), modes));
    }
}

void MultsByBand::SetCaption() {
    // The map counts squares and has no list to compare them with, so it gets a title of its own.
    if (m_view == View::Other && GridFieldShown()) {
        setWindowTitle(QStringLiteral("Grid Square Map - ") + QString::number(m_gridsWorked) +
                       QStringLiteral(" grids worked on the current \"band\""));
        return;
    }
    QString caption = QStringLiteral("Multipliers");
    switch (m_view) {
    case View::Country: caption += QStringLiteral(" - ") + ContinentTabs().value(TabStrip1->currentIndex()); break;
    case View::Zone: {
        const Contest* contest = CurrentContest();
        caption += contest && contest->ZoneType() == QLatin1String("IARU") ? QStringLiteral(" - IARU Zones")
                                                                            : QStringLiteral(" - CQ Zones");
        break;
    }
    case View::Section: caption += QStringLiteral(" - Sections"); break;
    case View::Other: caption += QStringLiteral(" - County/Other"); break;
    }
    const MultsByBandModel::Picture::Shape& s = m_picture.shape();
    // With a known list the title gives the possible total: 6 band columns, 2 mode columns and 40
    // entries make 480. Without a list the number worked stands alone.
    if (m_picture.ListSize() > 0)
        caption += QStringLiteral(" - ") + QString::number(m_picture.WorkedCount()) + QStringLiteral(" of ") +
                   QString::number(s.bandColumns * s.modeColumns * m_picture.ListSize());
    else
        caption += QStringLiteral(" - ") + QString::number(m_picture.WorkedCount()) + QStringLiteral(" worked");
    setWindowTitle(caption);
}

// ---------------------------------------------------------------- layout

namespace {
// These heights are in twips, like the rest of the layout: 360 is 24 pixels, 240 is 16 and 255 is
// 17.
constexpr int kTabHeight = 360;
constexpr int kHeadingHeight = 240;
constexpr int kScrollHeight = 255;
}  // namespace

// Each option as wide as its caption needs, at least its design width.
int MultsByBand::OptionWidth(const QRadioButton* option) { return std::max(MultsByBandWindowPx(950), option->sizeHint().width()); }

// Smaller than it opens, it keeps its options, lists and button in one row under the grid, and
// the grid a few rows high: the grid scrolls sideways to the columns that no longer fit.
QSize MultsByBand::minimumSizeHint() const {
    // Adds up the bottom row as LayoutControls places it: left margin, the four options, then the
    // lists and the button, which end 2800 twips after the options. A change to one must be made
    // in the other.
    int width = MultsByBandWindowPx(70);
    for (const QRadioButton* b : {optCountry, optZN, optSect, optOther}) width += OptionWidth(b);
    width += MultsByBandWindowPx(2100 + 700 + 70);
    constexpr int kRowsShown = 3;
    // The size hint is in pixels and is multiplied by 15 to compare it with the design height. A
    // hint of 30 pixels gives 450 twips and wins over 360.
    const int tabHeight = m_view == View::Country ? std::max(kTabHeight, TabStrip1->sizeHint().height() * kTwips) : 0;
    const int headingHeight = (m_view == View::Section ? kHeadingHeight - 50 : 0) + MultsGrid::kLegendHeight;
    // Three rows of at least 240 twips, also before a shape has been set. On the map with squares
    // 525 high this gives 1575.
    const int rows = kRowsShown * std::max(240, m_picture.shape().labelHeight);
    // The fixed parts mirror LayoutControls from the bottom up: 350 for the option row, 100 of
    // gap, the scroll bar, and 50 between it and the frame.
    return {width, MultsByBandWindowPx(tabHeight + headingHeight + rows + 50 + kScrollHeight + 100 + 350)};
}

// Places the controls from the bottom edge upwards and gives the frame what is left. At a height
// of 400 pixels, or 6000 twips, the options start at 5650 and the scroll bar at 5295; the frame
// ends at 5245 with the bar and at 5550 without it.
void MultsByBand::LayoutControls() {
    const int innerW = width() * kTwips, innerH = height() * kTwips;
    const int optTop = innerH - 350;
    // This row is added up in pixels, since the option widths come from Qt in pixels; the sum is
    // turned into twips afterwards for the lists and the button.
    int leftPx = MultsByBandWindowPx(70);
    for (QRadioButton* b : {optCountry, optZN, optSect, optOther}) {
        const int w = OptionWidth(b);
        b->setGeometry(leftPx, MultsByBandWindowPx(optTop), w, MultsByBandWindowPx(300));
        leftPx += w;
    }
    const int left = leftPx * kTwips;
    BandCombo->setGeometry(MultsByBandWindowPx(left), MultsByBandWindowPx(optTop - 80), MultsByBandWindowPx(1100), MultsByBandWindowPx(330));
    ModeCombo->setGeometry(MultsByBandWindowPx(left + 1150), MultsByBandWindowPx(optTop - 80), MultsByBandWindowPx(900), MultsByBandWindowPx(330));
    cmdReset->setGeometry(MultsByBandWindowPx(left + 2100), MultsByBandWindowPx(optTop - 50), MultsByBandWindowPx(700), MultsByBandWindowPx(330));
    const int scrollTop = optTop - 100 - kScrollHeight;
    HScroll1->setGeometry(0, MultsByBandWindowPx(scrollTop), width(), MultsByBandWindowPx(kScrollHeight));
    // The tabs as high as their captions need; the grid starts under them.
    const int tabHeight = std::max(kTabHeight, TabStrip1->sizeHint().height() * kTwips);
    TabStrip1->setGeometry(MultsByBandWindowPx(70), 0, MultsByBandWindowPx(std::max(0, innerW - 140)), MultsByBandWindowPx(tabHeight));
    // The continent tabs belong to the country view; in the others the frame starts at the top
    // edge.
    TabStrip1->setVisible(m_view == View::Country);
    int frameTop = 0;
    if (m_view == View::Country) frameTop = tabHeight;
    const Contest* contest = CurrentContest();
    const bool vhf = BandCombo->currentText() == QLatin1String("VHF") ||
                     (BandCombo->currentText() == QLatin1String("Auto") && contest && contest->MultiplierBands() == 1003);
    // The map has no band cells, so it gets an empty legend and with it no legend strip.
    const bool cells = !(m_view == View::Other && GridFieldShown());
    Frame1->SetLegend(cells ? MultsByBandModel::CellLegend(BandColumns(), ModeColumns(), vhf) : QString());
    // The legend's line, and under it the group headings of the section view.
    const int headingHeight = (m_view == View::Section ? kHeadingHeight - 50 : 0) +
                              (Frame1->Legend().isEmpty() ? 0 : MultsGrid::kLegendHeight);
    // Depends on whether the scroll bar is showing, which is why UpdateScrollBar calls this method
    // again after switching it.
    const int bottom = HScroll1->isVisible() ? scrollTop - 50 : scrollTop + kScrollHeight;
    // The frame keeps at least 200 twips, even when the window is too low for all its parts.
    const int frameHeight = std::max(200, bottom - frameTop);
    Frame1->setGeometry(MultsByBandWindowPx(70), MultsByBandWindowPx(frameTop), MultsByBandWindowPx(std::max(0, innerW - 140)), MultsByBandWindowPx(frameHeight));
    // The same height shifts both the drawing and the hit test, so clicks keep matching the
    // labels.
    Frame1->SetHeadingHeight(headingHeight);
}

void MultsByBand::LayoutForView() {
    // First, because the frame and heading heights read below are set there.
    LayoutControls();
    MultsByBandModel::Picture::Shape s;
    // Just the part under the heading strip is available for label rows.
    s.frameHeight = Frame1->height() * kTwips - Frame1->HeadingHeight();
    s.bandColumns = BandColumns();
    s.modeColumns = ModeColumns();
    s.withCells = true;
    // The usual row height; the map replaces it further down.
    s.labelHeight = 240;
    const QString name = ContestName();
    switch (m_view) {
    case View::Country: s.labelWidth = 550; break;
    case View::Zone: {
        const Contest* contest = CurrentContest();
        s.labelWidth = contest && contest->IsCQZoneMultContest() ? 200 : 250;
        break;
    }
    case View::Section:
        // Some contests have longer section names and need wider labels. The tests below replace
        // this default by contest name.
        s.labelWidth = 450;
        if (name == QLatin1String("HOLYLAND") || name == QLatin1String("IOTA")) s.labelWidth = 600;
        if (name == QLatin1String("IARU") || name == QLatin1String("WRTC")) s.labelWidth = 800;
        if (name == QLatin1String("EPC-UKR-DX")) s.labelWidth = 700;
        break;
    case View::Other:
        s.labelWidth = 800;
        if (GridFieldShown()) {
            // Map squares are coloured as a whole. The small box is 330 by 495 twips, or 22 by 33
            // pixels, the normal one 525 by 525, or 35 by 35.
            s.withCells = false;
            s.labelWidth = m_minimumBox ? 330 : 525;
            s.labelHeight = m_minimumBox ? 495 : 525;
        }
        break;
    }
    // Nothing is drawn when the contest has no multipliers of the kind.
    if (s.bandColumns == 0) s.withCells = false;
    m_picture.SetShape(s);
}

// Shows the scroll bar when the labels reach past the window's width, the map excepted, and brings
// the frame's offset in line with it.
void MultsByBand::UpdateScrollBar() {
    const int innerW = width() * kTwips;
    const bool grid = m_view == View::Other && GridFieldShown();
    const bool wide = !grid && m_picture.LastRight() > innerW;
    // The controls are laid out again just on a change, because the frame gains or loses the bar's
    // height.
    if (wide != HScroll1->isVisible()) {
        HScroll1->setVisible(wide);
        LayoutControls();
    }
    HScroll1->setMaximum(m_picture.Span());
    // A picture that fits must not stay shifted by the scroll position of a wider one.
    if (!wide) HScroll1->setValue(0);
    // Set directly, since valueChanged stays silent when the value has not changed.
    Frame1->SetOffset(HScroll1->value());
}

// Starts an empty picture in the shape LayoutForView has set, leaving the one on screen untouched.
MultsByBandModel::Picture MultsByBand::NewPicture() const {
    MultsByBandModel::Picture picture;
    picture.SetShape(m_picture.shape());
    return picture;
}

// ---------------------------------------------------------------- pop-up menu

void MultsByBand::PreparePopupMenu() {
    // Run before each opening of the menu, so the entries fit the current view, contest and rover
    // state.
    const bool grid = GridFieldShown();
    const bool other = m_view == View::Other;
    mnu_ShowZones->setEnabled(m_view == View::Zone || m_view == View::Country);
    // In the Other view the worked calls are offered on the map and, without a map, for QSO
    // parties.
    mnu_ShowCallsWorked->setEnabled(m_view == View::Zone || m_view == View::Country || m_view == View::Section ||
                                    (other && (grid || ContestName() == QLatin1String("QSOPARTY"))));
    // These three need a caption that is a grid square, which just the map has.
    for (QAction* a : {mnu_SetGridCenter, mnu_ShowBearing, mnu_TurnAntenna}) a->setEnabled(other && grid);
    const ContestInstance* log = CurrentLog();
    const bool rover = log && log->IsRoverMode();
    // For a rover the position can come from a map square or, when no grid field is shown, from a
    // label of the Section or Other view.
    mnu_SetRoverQTH->setEnabled(rover && ((other && grid) || (!grid && (m_view == View::Section || other))));
    mnu_MinimumBox->setVisible(grid);
    mnu_MinimumBox->setChecked(m_minimumBox);
}

namespace {

// One line of the calls-worked list: time, frequency, call and mode.
QString CallsWorkedLine(const DBInterface::Recordset& rs) {
    // The recordset must stand on a row with TS, Freq, Call and Mode. The frequency always gets
    // two decimals, so 14025.1 is written as 14025.10.
    const QDateTime ts = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS")));
    return ts.toString(TovoLoggerCommon::ShortDateFormat() + QStringLiteral(" hh:mm:ss")) + QLatin1Char(' ') +
           QString::number(rs.Field(QStringLiteral("Freq")).toDouble(), 'f', 2) + QLatin1Char(' ') +
           rs.Field(QStringLiteral("Call")).toString() + QLatin1Char(' ') + rs.Field(QStringLiteral("Mode")).toString();
}

}  // namespace

// Works both ways: in the zone view it lists the countries of the zone, in the country view the
// zones of the prefix.
void MultsByBand::mnu_ShowZones_Click() {
    // The picture may have been redrawn since the menu opened, so the stored index is checked
    // again before use.
    if (m_popupLabel < 0 || m_popupLabel >= m_picture.Labels().size()) return;
    const Contest* contest = CurrentContest();
    // A column name cannot be bound as a parameter, so one of two fixed names is put into the SQL
    // text, while the caption is bound.
    const QString zone = contest && contest->IsCQZoneMultContest() ? QStringLiteral("CQZone") : QStringLiteral("IARUZone");
    const QString caption = m_picture.Labels()[m_popupLabel].caption.trimmed();
    QStringList lines;
    if (m_view == View::Zone) {
        // Union drops duplicates, so a prefix found in both tables is listed once. The zone is
        // bound twice, once for each half.
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("Select distinct MasterPrefix from prefixes where ") + zone +
                QStringLiteral(" = ? Union Select distinct MasterPrefix from ctydat where ") + zone + QStringLiteral(" = ?"),
            DBInterface::RecordsetKind::Snapshot, {caption.toInt(), caption.toInt()});
        for (; !rs.Eof(); rs.MoveNext()) lines << rs.Field(0).toString();
        MsgBox(lines.join(QLatin1Char('\n')), vbOKOnly, QStringLiteral("Countries for ") + zone + QLatin1Char(' ') + caption,
               this);
    } else if (m_view == View::Country) {
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("Select distinct ") + zone +
                QStringLiteral(" as ZN from prefixes where masterprefix = ? Union Select distinct ") + zone +
                QStringLiteral(" as ZN from ctydat where masterprefix = ?"),
            DBInterface::RecordsetKind::Snapshot, {caption, caption});
        for (; !rs.Eof(); rs.MoveNext())
            if (rs.Field(0).toInt() != 0) lines << rs.Field(0).toString();
        MsgBox(lines.join(QLatin1Char('\n')), vbOKOnly, zone + QStringLiteral("s for prefix ") + caption, this);
    }
    Refocus();
}

// Looks up the contacts behind a label. The view supplies the first condition, to which the
// contest's own condition and the band and mode choices are added, so the report follows the lists
// in the window.
void MultsByBand::mnu_ShowCallsWorked_Click() {
    if (m_popupLabel < 0 || m_popupLabel >= m_picture.Labels().size()) return;
    const Contest* contest = CurrentContest();
    if (!contest) return;
    const QString caption = m_picture.Labels()[m_popupLabel].caption;
    QString heading, condition;
    QVariantList params;
    const bool grid = GridFieldShown();
    switch (m_view) {
    case View::Country:
        heading = QStringLiteral("Prefix: ") + caption;
        // Each view's condition ends in "and", so the text from SQLWhereString, which follows
        // directly, must be a condition and not empty.
        condition = QStringLiteral("countryprefix = ? and ");
        params << caption;
        break;
    case View::Section:
        heading = QStringLiteral("Section: ") + caption;
        condition = QStringLiteral("Sect = ? and ");
        params << caption;
        break;
    case View::Zone:
        heading = QStringLiteral("Zone ") + caption;
        if (contest->ZoneType() == QLatin1String("IARU")) {
            bool number = false;
            const int n = caption.toInt(&number);
            condition = QStringLiteral("sect = ? and ");
            // Numeric zones are searched with two digits, so the caption 8 looks for 08 and 28
            // stays 28. A caption that is not a number is used as it stands.
            params << (number ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : caption);
        } else {
            condition = QStringLiteral("ZN = ? and ");
            params << caption.toInt();
        }
        break;
    case View::Other:
        if (grid) {
            const QString square = QString(caption).remove(QLatin1Char('\n'));
            heading = QStringLiteral("Section: ") + square;
            // Compares the first four characters, so a contact logged with a six-character square
            // such as FN31PR is found under FN31.
            condition = QStringLiteral("left(GridSquare,4) = ? and ");
            params << square;
        } else {
            heading = QStringLiteral("County: ") + caption;
            condition = QStringLiteral("Exchange1 = ? and ");
            params << caption;
        }
        break;
    }
    // The pieces are joined without anything in between, so a filter that is not empty has to
    // bring its own spaces and its own "and".
    auto rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("Select * from zuzor where ") + condition +
                                                           contest->SQLWhereString() + BandFilter() + ModeFilter() +
                                                           QStringLiteral(" Order by ts"),
                                                       DBInterface::RecordsetKind::Snapshot, params);
    QStringList lines{QStringLiteral("Calls Worked for ") + heading};
    // An empty result still gives a report, with None under the heading.
    if (rs.Eof()) lines << QStringLiteral("None");
    for (; !rs.Eof(); rs.MoveNext()) lines << CallsWorkedLine(rs);
    LogCheck::ShowReportText(lines.join(QLatin1Char('\n')), false);
}

void MultsByBand::mnu_SetGridCenter_Click() {
    const QString answer = InputBox(QStringLiteral("Enter desired center grid square"), QStringLiteral("Enter grid square"),
                                    m_gridCenter, this);
    // An empty answer leaves the centre as it was.
    if (answer.isEmpty()) return;
    if (answer.size() < 4) {
        MsgBox(QStringLiteral("Grid square must be 4 characters long"), vbExclamation, QStringLiteral("Grid Square Error"),
               this);
        return;
    }
    // A longer entry is cut and upper-cased, so fn31pr is stored as FN31.
    m_gridCenter = answer.left(4).toUpper();
    Redraw(true);
    // Written at once, so the centre is there the next time the window loads.
    CommonWithVemb::SaveSetting(QStringLiteral("Grid Center"), m_gridCenter);
}

void MultsByBand::mnu_ShowBearing_Click() {
    if (m_popupLabel < 0 || m_popupLabel >= m_picture.Labels().size()) return;
    const QString square = QString(m_picture.Labels()[m_popupLabel].caption).remove(QLatin1Char('\n'));
    // A temporary contact that is not logged; it just carries the square for which the bearing
    // text is wanted.
    Contact contact;
    contact.SetGridSquare(square);
    MsgBox(square + QStringLiteral(":   ") + contact.GridBearingDescription(), vbSystemModal | vbInformation,
           square + QStringLiteral(" Bearing"), this);
}

void MultsByBand::mnu_TurnAntenna_Click() {
    if (m_popupLabel < 0 || m_popupLabel >= m_picture.Labels().size() || !stn) return;
    const QString square = QString(m_picture.Labels()[m_popupLabel].caption).remove(QLatin1Char('\n'));
    const float bearing = TovoLoggerCommon::GridBearing(stn->GridSquare(), square);
    // The rotor command takes the bearing as text in whole degrees: 47.6 is sent as 48. The focus
    // window's number goes along with it.
    TovoLoggerCommon::mnu_TurnRotorClick(QString::number(std::lround(bearing)), stn->FocusWindowNr(), false);
}

void MultsByBand::mnu_SetRoverQTH_Click() {
    if (m_popupLabel < 0 || m_popupLabel >= m_picture.Labels().size() || !stn) return;
    const Label& label = m_picture.Labels()[m_popupLabel];
    // A map square gives its caption without the line break; another label gives at most the first
    // ten characters of its trimmed caption.
    const QString location =
        label.boxed ? QString(label.caption).remove(QLatin1Char('\n')) : label.caption.trimmed().left(10);
    stn->SetRoverQTH(location);
    stn->SetGridSquare(location);
    // Latitude and longitude are derived from the same location, so that the station's position
    // and its square change together.
    stn->SetLatitude(TovoLoggerCommon::LatFromGridSquare(location));
    stn->SetLongitude(TovoLoggerCommon::LongFromGridSquare(location));
    // Comes after the four setters, so the station already holds the new location.
    stn->ToRow();
    // Spots are redone last, when the station has its new position; there may be no spot manager.
    if (PacketSpotManager* spots = PacketSpotManager::Current()) spots->ReSpotAll();
}

// Switches between the two map box sizes. The redraw is needed because LayoutForView picks the
// size, and Form_Unload does not save the choice.
void MultsByBand::mnu_MinimumBox_Click() {
    m_minimumBox = !m_minimumBox;
    mnu_MinimumBox->setChecked(m_minimumBox);
    Redraw(true);
}

// ================================================================ registry

namespace MultsByBandWindow {

MultsByBand* Instance() { return MultsByBandWindowOne::Instance(gMainWindow); }

MultsByBand* LoadedInstance() { return MultsByBandWindowOne::Loaded(); }

// Registers a function under the window's name. The window is requested when that function is
// called, not at registration.
void Register() {
    WindowRegistry::Register(kMultsByBandWindowName, []() -> QWidget* { return Instance(); });
}

}  // namespace MultsByBandWindow
