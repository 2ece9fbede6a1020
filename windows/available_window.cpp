/*
 * Builds a tool window that shows, per band and mode, where spotted stations are still to be
 * worked, with a spot list below it. Contest changes pick the button columns and band rows;
 * LayoutWindow places them, and the colouring, bolding and counting code works on the same button
 * grid. A timer drives UpdateCounts, which counts one band per tick from the spot store and
 * redraws the labels and caption from counters kept for the other bands. For the contact being
 * entered, ShowNeededMultsForContest paints the buttons in steps, where each step builds on the
 * colours left by the one before. Form_Load connects the station and radio signals, and
 * Form_Unload cuts them and saves the window's place.
 */
#include "windows/available_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/digital_window_active.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/sort_strings.h"
#include "core/widget_colors.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "platform/key_codes.h"
#include "radio/radio_interface.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "logdb/country.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "windows/available_services.h"
#include "windows/hidden_main_window.h"

using namespace AvailableWindow;

namespace {

// One key for the object name, the trace calls, the stored open flag and the window registry.
// Changing it would part the window from the flag stored under the old name.
const QString kName = QStringLiteral("AvailableMultsAndQs");
const QColor kBlack(0, 0, 0);

// Designed sizes and gaps, twips.
constexpr int kAvailableWindowDesignWidth = 4650;
constexpr int kAvailableWindowDesignHeight = 6705;
// All these lengths are twips and pass through Px before they reach a widget; mixing them with
// width() or x(), which are pixels, would misplace things.
constexpr int kButtonWidthHF = 615;
constexpr int kButtonWidthVhf = 810;
constexpr int kButtonHeight = 255;
constexpr int kRowGap = 50;
constexpr int kGroupStep = 300;
constexpr int kFirstRowTop = 300;
constexpr int kHeaderTop = 50;
constexpr int kMultLabelWidth = 500;
constexpr int kQLabelWidth = 900;
constexpr int kAvailableWindowMinWidth = 1530;

using AvailableWindowOne = WindowRegistry::OneWindow<AvailableMultsAndQs>;

int Px(int twips) { return SharedCode::TwipsToPixels(twips); }

// Null without a station or a contest, so callers test it. The raw pointer does not keep the
// contest alive and is fetched afresh for each use.
Contest* AvailableWindowCurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

// Rows of the band table that LayoutWindow hides unless the contest shows WARC bands or is a
// VHF/UHF one.
bool IsWarcRow(int row) { return row == 3 || row == 5 || row == 7; }

bool IsNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

struct LoggedRow {
    QString call;
    double band = 0;
    QString mode;
};

// The logged rows of the call: the Log window's partial-match rows when it is loaded, else
// the log itself.
QList<LoggedRow> LoggedRowsOfCall(const QString& call) {
    QList<LoggedRow> rows;
    // A loaded Log window decides alone: even if none of its rows match, the empty list is
    // returned and the database is not asked.
    if (const auto shown = LogWindow::DupeTableRowsIfLoaded()) {
        for (const LogWindow::DupeRow& r : *shown)
            if (r.call.compare(call, Qt::CaseInsensitive) == 0) rows.push_back({r.call, r.band, r.mode});
        return rows;
    }
    Contest* contest = AvailableWindowCurrentContest();
    if (!DBInterface::gLogDatabase || !contest) return rows;
    // The call is bound as a parameter, while the contest's own condition is appended as SQL text
    // after the "and", so that text must form a complete condition.
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select Call, Band, Mode from ZUZOR where Call = ? and ") + contest->SQLWhereString(), {call});
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Field(QStringLiteral("Call")).toString(), rs.Field(QStringLiteral("Band")).toDouble(),
                        rs.Field(QStringLiteral("Mode")).toString()});
    return rows;
}

struct WorkedBandMode {
    double band = 0;
    QString mode;
};

// The rows worked for the focus contact's multiplier condition, found as the logging road
// finds them (a ship's row stands for no land station's multiplier).
QList<WorkedBandMode> WorkedBandModes(const QString& condition) {
    QList<WorkedBandMode> records;
    // The focus call goes along with the condition; without a station or contact it is an empty
    // string.
    const auto focus = gStation ? gStation->FocusContact() : nullptr;
    auto rs = DBInterface::GetWorkedBandModes(condition, focus ? focus->CallSign() : QString());
    for (; !rs.Eof(); rs.MoveNext())
        records.push_back({rs.Field(QStringLiteral("Band")).toDouble(), rs.Field(QStringLiteral("Mode")).toString()});
    rs.Close();
    return records;
}

}  // namespace

// These colours are also the state of a button: light blue means a contact but no new multiplier,
// pink one new multiplier, green two or more. StepNeedColour and the summary compare against them,
// so the three must stay different from each other.
const QColor AvailableMultsAndQs::kLightBlue(134, 173, 247);
const QColor AvailableMultsAndQs::kPink(255, 176, 176);
const QColor AvailableMultsAndQs::kGreen(16, 192, 16);
const QColor AvailableMultsAndQs::kRed(255, 0, 0);

// Read from the palette at each call. This colour marks a button with nothing to offer, either not
// evaluated yet or already worked.
QColor AvailableMultsAndQs::ButtonFace() { return QGuiApplication::palette().color(QPalette::Button); }

// Creates the child widgets first and calls Form_Load last, because loading sets texts, colours
// and positions on buttons, labels and menu entries that must exist by then.
AvailableMultsAndQs::AvailableMultsAndQs(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    const QString tuneTip =
        QStringLiteral("Left-Click to tune left radio to this band, Right-Click to tune right radio.");
    // Buttons are numbered column by column: index = column * kRows + row. The rest of the code
    // recovers the place with i / kRows and i % kRows, so the creation order matters.
    for (int i = 0; i < kButtons; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("BandBtn%1").arg(i));
        b->setToolTip(tuneTip);
        // With no focus on the buttons or the list, key presses arrive at the window itself, where
        // keyPressEvent passes them on.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(true);
        BandBtn[size_t(i)] = b;
    }
    for (int r = 0; r < kRows; ++r) {
        auto* m = new QLabel(QStringLiteral("0"), this);
        m->setObjectName(QStringLiteral("Multlbl%1").arg(r));
        m->setAlignment(Qt::AlignCenter);
        m->setToolTip(QStringLiteral("Red indicates that the most mults are available on this band."));
        Multlbl[size_t(r)] = m;
        auto* q = new QLabel(QStringLiteral("0/0"), this);
        q->setObjectName(QStringLiteral("Qlbl%1").arg(r));
        q->setAlignment(Qt::AlignCenter);
        q->setToolTip(QStringLiteral("Red indicates that the most Qs are available on this band."));
        Qlbl[size_t(r)] = q;
    }
    lblMults = new QLabel(QStringLiteral("Mults"), this);
    lblMults->setAlignment(Qt::AlignCenter);
    lblQs = new QLabel(QStringLiteral("Qs"), this);
    lblQs->setAlignment(Qt::AlignCenter);
    // Starting texts only; ArrangeColumns replaces or hides them to suit the contest's mode
    // columns.
    const char* designed[kColumns] = {"CW", "SSB", "RTTY", "PSK"};
    for (int k = 0; k < kColumns; ++k) {
        auto* h = new QLabel(QString::fromLatin1(designed[k]), this);
        h->setObjectName(QStringLiteral("lblColumn%1").arg(k));
        h->setAlignment(Qt::AlignCenter);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        lblColumn[size_t(k)] = h;
    }
    MultList = new QTreeWidget(this);
    MultList->setObjectName(QStringLiteral("MultList"));
    MultList->setRootIsDecorated(false);
    MultList->setFocusPolicy(Qt::NoFocus);
    MultList->setHeaderLabels({QStringLiteral("Call"), QStringLiteral("Freq"), QStringLiteral("Dir"),
                               QStringLiteral("Mode"), QStringLiteral("TS v"), QString(), QStringLiteral("S/N"),
                               QStringLiteral("Mult?"), QStringLiteral("Spotter")});
    // Must follow setHeaderLabels, which creates the sections. The hidden column has a blank
    // heading.
    MultList->header()->hideSection(kColFreqKey);
    MultList->header()->setSectionsClickable(true);
    MultList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(MultList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        CommonWithVemb::Guard(this, "MultList_ColumnClick", [&] { MultList_ColumnClick(column); });
    });
    // Qt delivers mouse events of a scroll area to its viewport, so tracking and the filter go
    // there and not on the list itself. Tracking reports moves without a pressed button.
    MultList->viewport()->setMouseTracking(true);
    MultList->viewport()->installEventFilter(this);
    // QPushButton emits clicked for the left button only, while the tool tip offers a right-click
    // as well; an event filter sees both.
    for (QPushButton* b : BandBtn) b->installEventFilter(this);
    BuildOptionsMenu();
    PopupTimer = new QTimer(this);
    PopupTimer->setObjectName(QStringLiteral("PopupTimer"));
    PopupTimer->setSingleShot(true);
    // One shot after a millisecond, so the packet tools menu opens from the event loop once the
    // handler that started the timer has returned.
    PopupTimer->setInterval(1);
    connect(PopupTimer, &QTimer::timeout, this, [this] {
        PopupTimer->stop();
        CommonWithVemb::Guard(this, "PopupTimer_Timer", [&] { CurrentServices().ShowPacketToolsMenu(); });
    });

    UpdateTimer = new QTimer(this);
    UpdateTimer->setObjectName(QStringLiteral("UpdateTimer"));
    // Not single-shot: UpdateTimer_Timer stops it and UpdateCounts starts it again when the pass
    // is over, so the interval runs between passes and a slow pass cannot pile up ticks.
    UpdateTimer->setInterval(kUpdateIntervalMs);
    connect(UpdateTimer, &QTimer::timeout, this, &AvailableMultsAndQs::UpdateTimer_Timer);

    m_colours.fill(ButtonFace());
    // Each column as wide as its heading and a common value of its kind, and the window's first
    // width shows as many of them as fit beside an entry window on a small screen (a stored
    // size still wins; the list scrolls to the rest).
    const QStringList typical = {QStringLiteral("DL0ABC/P"), QStringLiteral("14025.0"), QStringLiteral("359\u00B0 #"),
                                 QStringLiteral("RTTY"), QStringLiteral("12-31 235959"), QString(),
                                 QStringLiteral("99 dB"), QStringLiteral("Yes - 9"), QStringLiteral("DL0ABC-#")};
    // Starts with what the list needs besides its columns: the frame on both sides and the
    // vertical scroll bar.
    int listWidth = 2 * MultList->frameWidth() + MultList->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < int(typical.size()) && c < MultList->columnCount(); ++c) {
        if (MultList->header()->isSectionHidden(c)) continue;
        // The 12 pixels leave room around the sample text. The wider of sample and heading wins on
        // the next line, so neither is cut off.
        const int value = MultList->fontMetrics().horizontalAdvance(typical.at(c)) + 12;
        MultList->setColumnWidth(c, std::max(value, MultList->header()->sectionSizeHint(c)));
        listWidth += MultList->columnWidth(c);
    }
    constexpr int kWidestFirstWidth = 480;
    // The upper bound takes the larger of the design width and 480 because std::clamp needs low <=
    // high. At 96 pixels per inch 4650 twips are 310 pixels, so the width lands between 310 and
    // 480; at a scale where the design width passes 480, both bounds are equal.
    resize(std::clamp(listWidth, Px(kAvailableWindowDesignWidth), std::max(Px(kAvailableWindowDesignWidth), kWidestFirstWidth)),
           Px(kAvailableWindowDesignHeight));
    setMinimumWidth(Px(kAvailableWindowMinWidth));
    Form_Load();
}

// A window destroyed without a close event, for example along with its parent, still gets its
// unload here; after a normal close the flag prevents a second run.
AvailableMultsAndQs::~AvailableMultsAndQs() {
    if (!m_unloaded) Form_Unload();
}

// ---- load and unload ----

void AvailableMultsAndQs::Form_Load() {
    setWindowTitle(QStringLiteral("Available Mult's & Q's"));
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        // A copy of the global, so that Form_Unload disconnects from the very station that was
        // connected here.
        stn = gStation;
        if (stn) {
            // ContestChanged is overloaded, so the wanted signature is named. The lambda drops the
            // arguments because the handler reads the current contest itself.
            connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                    [this] { stn_ContestChanged(); });
            connect(stn, &Station::SpotsRefreshed, this, &AvailableMultsAndQs::stn_SpotsRefreshed);
            connect(stn, &Station::SpotsCleared, this, &AvailableMultsAndQs::stn_SpotsRefreshed);
            connect(stn, &Station::WindowFocusSwapped, this, [this](int) { stn_WindowFocusSwapped(); });
            connect(stn, &Station::StationSpotted, this, &AvailableMultsAndQs::stn_StationSpotted);
            connect(stn, &Station::SpotDeleted, this, [this](const std::shared_ptr<PacketSpot>& spot) {
                if (spot) DeleteMult(spot->CallSign(), spot->Freq());
            });
            // A logged contact removes its own entry by call and frequency, as a deleted spot
            // does, without a full rebuild; a deleted contact below takes the full ReShowAll.
            connect(stn, &Station::ContactLogged, this, [this](const std::shared_ptr<Contact>& contact) {
                if (contact) DeleteMult(contact->CallSign(), contact->Freq());
            });
            connect(stn, &Station::ContactDeleted, this, [this] { ReShowAll(); });
            connect(stn, &Station::MultWorked, this, [this] { RemoveNonMults(); });
        }
        LoadOptions();
        FollowRadios();
        // Sets the columns, the band table and the button tags. It has to come before the size is
        // restored and the timer started, since layout reads m_columns and counting reads m_tags.
        stn_ContestChanged();
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        UpdateTimer->start();
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, kName);
        ReShowAll();
    });
}

// Reached from closeEvent or from the destructor. The flag is set before anything else, so a
// second call does nothing and the position is saved once.
void AvailableMultsAndQs::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    UpdateTimer->stop();
    if (m_focusRadio) disconnect(m_focusRadio, nullptr, this, nullptr);
    if (m_nonFocusRadio) disconnect(m_nonFocusRadio, nullptr, this, nullptr);
    if (stn) {
        // The empty text withdraws the summary of needed bands from whoever listens. It must be
        // sent while stn is still set; afterwards stn is null and the handlers fall back to their
        // no-station values.
        emit stn->NeededMults(QString());
        disconnect(stn, nullptr, this, nullptr);
    }
    stn = nullptr;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
    });
}

void AvailableMultsAndQs::closeEvent(QCloseEvent* event) {
    // Unload first, while the window still has its geometry and state to save. The base class then
    // accepts the event, and WA_DeleteOnClose deletes the window.
    Form_Unload();
    QWidget::closeEvent(event);
}

void AvailableMultsAndQs::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    // Keys typed here are handed to the shared handler and the focus goes back to the entry
    // window, so typing continues there. A key code of 0 has no translation and gets Qt's normal
    // treatment.
    if (gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        gToolWindowServices->RefocusEntryWindow();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- station and radio events ----

void AvailableMultsAndQs::FollowRadios() {
    if (m_focusRadio) disconnect(m_focusRadio, nullptr, this, nullptr);
    if (m_nonFocusRadio) disconnect(m_nonFocusRadio, nullptr, this, nullptr);
    m_focusRadio = stn ? stn->FocusRadio().get() : nullptr;
    m_nonFocusRadio = stn ? stn->NonFocusRadio().get() : nullptr;
    if (m_focusRadio)
        connect(m_focusRadio, &RadioInterface::RadioInterrupt, this, [this] {
            CommonWithVemb::Guard(this, "FocusRadio_RadioInterrupt", [&] { RadioInterrupt(true); });
        });
    // When one radio fills both roles it is connected just once, as the focus radio; a second
    // connection would run RadioInterrupt twice for one event.
    if (m_nonFocusRadio && m_nonFocusRadio != m_focusRadio)
        connect(m_nonFocusRadio, &RadioInterface::RadioInterrupt, this, [this] {
            CommonWithVemb::Guard(this, "NonFocusRadio_RadioInterrupt", [&] { RadioInterrupt(false); });
        });
}

void AvailableMultsAndQs::stn_ContestChanged() {
    CommonWithVemb::Guard(this, "stn_ContestChanged", [&] {
        // m_columns and m_kind come first: LayoutWindow depends on the column count and
        // SetBandTags on the band table chosen here.
        m_columns = ModeColumns();
        m_kind = CurrentBandRowKind();
        LayoutWindow();
        SetBandTags();
        m_bandMenuCaptions.clear();
        for (const BandRow& row : BandRows(m_kind)) m_bandMenuCaptions << QString::fromLatin1(row.menuCaption);
        // value(r) gives an empty text beyond the end of the list, so a short table blanks the
        // remaining menu entries instead of failing.
        for (int r = 0; r < kRows; ++r) mnu_Band[size_t(r)]->setText(m_bandMenuCaptions.value(r));
        ReShowAll();
    });
}

void AvailableMultsAndQs::stn_SpotsRefreshed() {
    CommonWithVemb::Guard(this, "stn_SpotsRefreshed", [&] {
        MarkCurrentBand();
        // Taken before the list is shown again, so that the view can return to the spot the user
        // was looking at. It may hold nothing, and then no scrolling is done.
        const auto first = FirstVisibleSpot();
        ReShowAll();
        if (first) ScrollToSpot(*first);
    });
}

void AvailableMultsAndQs::stn_WindowFocusSwapped() {
    CommonWithVemb::Guard(this, "stn_WindowFocusSwapped", [&] {
        const auto focus = stn ? stn->FocusRadio() : nullptr;
        const auto other = stn ? stn->NonFocusRadio() : nullptr;
        // The remembered bands follow the roles as the radios do, with 0 for a missing radio.
        // After the swap they must describe the new focus radio.
        m_lastFocusBand = focus ? focus->Band() : 0;
        m_lastNonFocusBand = other ? other->Band() : 0;
        FollowRadios();
        MarkCurrentBand();
        // With the option at 0 the list is left as it is, so a swap costs no rebuild.
        if (gShowBandsOption != 0) ReShowAll();
    });
}



// ---- layout ----

void AvailableMultsAndQs::SetBandTags() {
    const auto& rows = BandRows(m_kind);
    for (int i = 0; i < kButtons; ++i) {
        const double tag = rows[size_t(i % kRows)].tagKHz;
        m_tags[size_t(i)] = tag;
        BandBtn[size_t(i)]->setText(ButtonCaption(tag));
        BandBtn[size_t(i)]->setProperty("tag", tag);
    }
}

// Takes a row from 0 to kRows - 1 and reads the first column's tag. Bands are compared with ==,
// which works because both sides of RowBandMatches come out of BandFromFreq.
double AvailableMultsAndQs::RowBand(int row) const { return TovoLoggerCommon::BandFromFreq(m_tags[size_t(row)]); }

void AvailableMultsAndQs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CommonWithVemb::Guard(this, "Form_Resize", [&] { LayoutWindow(); });
}

// Decides which buttons are shown, sets their size, then lets ArrangeColumns set the x positions
// and finally sets the y positions. The order matters: ArrangeColumns centres by the button's
// width, and each placing step keeps the other coordinate.
void AvailableMultsAndQs::LayoutWindow() {
    if (isMinimized()) return;
    Contest* contest = AvailableWindowCurrentContest();
    const bool vhf = contest && contest->IsVhfUhf();
    // A VHF/UHF contest uses every row of its band table, so the WARC rows must not be hidden
    // there.
    const bool warc = contest && (contest->IsShowWARCBands() || contest->IsVhfUhf());
    const int buttonWidth = vhf ? kButtonWidthVhf : kButtonWidthHF;
    const int columns = m_columns.Count();
    for (int i = 0; i < kButtons; ++i) {
        const int column = i / kRows, row = i % kRows;
        const bool shown = column < columns && (warc || !IsWarcRow(row));
        // Counting and the summary later test isHidden, which reflects this choice even while the
        // whole window is off the screen; isVisible would be false then.
        BandBtn[size_t(i)]->setHidden(!shown);
        BandBtn[size_t(i)]->resize(Px(buttonWidth), Px(kButtonHeight));
        // There is one pair of count labels per row, so the first column's button decides for
        // them.
        if (column == 0) {
            Multlbl[size_t(row)]->setHidden(!shown);
            Qlbl[size_t(row)]->setHidden(!shown);
        }
    }
    // Works in twips and not below the minimum width, so the columns keep their distance in a
    // narrower window.
    ArrangeColumns(columns, std::max(SharedCode::PixelsToTwips(width()), kAvailableWindowMinWidth));

    // Rows 4, 6 and 8 close up on the rows above them; without the WARC rows no gap remains.
    std::array<int, kRows> top{};
    top[0] = kFirstRowTop;
    for (int row = 1; row < kRows; ++row) {
        top[size_t(row)] = top[size_t(row - 1)] + kButtonHeight + kRowGap;
        // Worked tops in twips: with WARC rows they run 300, 605, 910, 1215, 1515, 1820, 2120,
        // 2425, 2725. Without them row 4 takes row 3's place at 1215, row 6 goes to 1215 + 300 =
        // 1515 and row 8 to 1815, skipping the hidden rows 5 and 7.
        if (row == 4 || row == 6 || row == 8)
            top[size_t(row)] = warc ? top[size_t(row - 1)] + kGroupStep
                               : row == 4 ? top[3]
                                          : top[size_t(row - 2)] + kGroupStep;
    }
    for (int i = 0; i < kButtons; ++i) BandBtn[size_t(i)]->move(BandBtn[size_t(i)]->x(), Px(top[size_t(i % kRows)]));
    for (int row = 0; row < kRows; ++row) {
        Multlbl[size_t(row)]->move(Multlbl[size_t(row)]->x(), Px(top[size_t(row)]));
        Qlbl[size_t(row)]->move(Qlbl[size_t(row)]->x(), Px(top[size_t(row)]));
    }
    // QRect::bottom() is the last pixel inside the label, hence the + 1. Row 8 is the lowest shown
    // row in both layouts; the list takes the rest of the height, with a small minimum so that it
    // does not turn negative.
    const int listTop = Multlbl[8]->geometry().bottom() + 1 + Px(kRowGap);
    MultList->setGeometry(0, listTop, width(), std::max(height() - listTop, Px(kRowGap)));
}

void AvailableMultsAndQs::ArrangeColumns(int columns, int innerWidthTwips) {
    // The width is split into columns + 3 parts, leaving room for the labels at both sides. With
    // 4650 twips and 2 columns a part is 930: mult labels centre on 830, buttons on 1760 and 2690,
    // Q labels on 3820.
    const double part = double(innerWidthTwips) / (columns + 3);
    const auto centreAt = [](QWidget* w, double centreTwips, int widthTwips) {
        w->setGeometry(Px(int(centreTwips) - widthTwips / 2), w->y(), Px(widthTwips), Px(kButtonHeight));
    };
    for (int row = 0; row < kRows; ++row) {
        centreAt(Multlbl[size_t(row)], part - 100, kMultLabelWidth);
        centreAt(Qlbl[size_t(row)], part * (columns + 2) + 100, kQLabelWidth);
    }
    for (int k = 0; k < kColumns; ++k) {
        // Unused columns are parked on the first one; their buttons are hidden, so the overlap
        // does not show.
        const int place = k < columns ? k : 0;
        const double centre = part * (place + 2) - 100;
        for (int row = 0; row < kRows; ++row) {
            QPushButton* b = BandBtn[size_t(k * kRows + row)];
            b->move(Px(int(centre)) - b->width() / 2, b->y());
        }
    }
    lblMults->setGeometry(Multlbl[0]->x(), Px(kHeaderTop), Multlbl[0]->width(), Px(kButtonHeight));
    lblQs->setGeometry(Qlbl[0]->x(), Px(kHeaderTop), Qlbl[0]->width(), Px(kButtonHeight));

    QStringList headers;
    switch (m_columns.shape) {
    // A single column serves all modes and needs no heading, so the empty list hides every heading
    // label below.
    case ColumnShape::One: break;
    case ColumnShape::Two:
        headers = {CurrentDigitalModeGrouping() == 2 ? QStringLiteral("CW/DIG") : QStringLiteral("CW"),
                   QStringLiteral("SSB")};
        break;
    case ColumnShape::DigitalPair: headers = {QStringLiteral("RTTY"), QStringLiteral("PSK")}; break;
    case ColumnShape::Three: headers = {QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("Digital")}; break;
    case ColumnShape::Four:
        headers = {QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("RTTY"), QStringLiteral("PSK")};
        break;
    }
    for (int k = 0; k < kColumns; ++k) {
        QLabel* h = lblColumn[size_t(k)];
        h->setHidden(k >= headers.size());
        if (k >= headers.size()) continue;
        h->setText(headers.at(k));
        // "CW/DIG" is wider than an HF button, 720 against 615 twips. The offset (first->width() -
        // w) / 2 then turns negative and the heading overhangs the button equally on both sides.
        const int w = headers.at(k) == QLatin1String("CW/DIG") ? Px(720) : BandBtn[size_t(k * kRows)]->width();
        const QPushButton* first = BandBtn[size_t(k * kRows)];
        h->setGeometry(first->x() + (first->width() - w) / 2, Px(kHeaderTop), w, Px(kButtonHeight));
    }
}

// ---- counting ----

void AvailableMultsAndQs::UpdateTimer_Timer() {
    // Has to stop the timer first, because UpdateCounts returns at once while it is active. That
    // test also makes calls from elsewhere do nothing while a tick is pending.
    UpdateTimer->stop();
    UpdateCounts();
}

void AvailableMultsAndQs::UpdateCounts() {
    if (UpdateTimer->isActive()) return;
    TovoLoggerCommon::TraceStart(kName, TovoLoggerCommon::kTraceAvailable);
    // A return inside the lambda leaves only the lambda, so TraceEnd and the restart of the timer
    // below are still reached when there is nothing to count.
    const bool passed = CommonWithVemb::Guard(this, "UpdateCounts", [&] {
        PacketSpotManager* store = PacketSpotManager::Current();
        if (!store) return;
        if (store->count() == 0) {
            for (int row = 0; row < kRows; ++row) {
                Qlbl[size_t(row)]->setText(QStringLiteral("0/0"));
                Multlbl[size_t(row)]->setText(QStringLiteral("0"));
            }
            return;
        }
        Contest* contest = AvailableWindowCurrentContest();
        if (!contest) return;

        // The next row whose buttons are shown.
        const auto& rows = BandRows(m_kind);
        // m_currentBand remembers the band of the last pass, with 0 before the first one, where
        // 1.8 stands in as the starting place.
        int row = BandPosition(m_currentBand == 0 ? 1.8 : m_currentBand, rows);
        for (int step = 0; step < kRows; ++step) {
            // Moves one row on and wraps from the last to row 0, passing over hidden rows. If no
            // button is shown, the loop ends after kRows steps back where it began.
            row = row + 1 > kRows - 1 ? 0 : row + 1;
            if (!BandBtn[size_t(row)]->isHidden()) break;
        }
        const double band = RowBand(row);
        // Stored before any early return, so a band without spots does not hold up the round: the
        // next tick moves on.
        m_currentBand = band;
        m_multCount[size_t(row)] = m_qCount[size_t(row)] = m_spotCount[size_t(row)] = 0;
        Multlbl[size_t(row)]->setToolTip(QString());
        Qlbl[size_t(row)]->setText(QStringLiteral("0/0"));
        Multlbl[size_t(row)]->setText(QStringLiteral("0"));

        // The band's first spot, by the store's binary search.
        int index = store->FindSpotBelow(band * 1000);
        // The spot found can still belong to a lower band, so index moves up one. Store items are
        // numbered from 1 to count(), and the min keeps index on the last item when all spots lie
        // lower.
        if (store->item(index)->Band() < band) ++index;
        index = std::min(index, store->count());
        // No spot on this band: its counters and labels were already set to zero above, and the
        // common display waits for a later pass.
        if (store->item(index)->Band() != band) return;

        const QString names[3] = {contest->Multiplier1Name(), contest->Multiplier2Name(), contest->Multiplier3Name()};
        // The rule numbers are those of ShowNeededMults: 2 counts a multiplier once per mode, 3
        // once per band and mode.
        const bool perMode = contest->IsMultPer(1) == 2 || contest->IsMultPer(1) == 3;
        const auto log = stn ? stn->CurrentContestInstance() : nullptr;
        const QString category = log ? log->ModeCategory() : QString();
        const bool contestModesOnly = gSpotFilter && gSpotFilter->IsContestModesOnly();
        // k[n] is the number of entries in use in m_values[n]. The arrays are reused between
        // passes, so whatever lies beyond k[n] is left over from an earlier band and must not be
        // read.
        int k[3] = {0, 0, 0};
        for (int i = index;; ++i) {
            // The loop ends here, at the first spot of another band or past the last item. The
            // range test comes first so that item(i) is not asked for a number beyond the count.
            if (i > store->count() || store->item(i)->Band() != band) {
                for (int n = 0; n < 3; ++n) {
                    if (k[n] <= 0) continue;
                    // Several spots can offer the same multiplier, so the collected values are
                    // sorted and k[n] shrinks to the number of different ones: DL, G, DL becomes
                    // DL, DL, G and counts 2.
                    TovoLoggerCommon::QuickSortStrings(m_values[size_t(n)], 0, k[n] - 1);
                    k[n] = CountDistinct(k[n], m_values[size_t(n)]);
                }
                m_multCount[size_t(row)] += k[0] + k[1] + k[2];
                break;
            }
            PacketSpot& spot = *store->item(i);
            const bool passes = PassesModeOption(spot, category);
            if (spot.IsMult() && passes) {
                const bool flags[3] = {spot.IsMult1(), spot.IsMult2(), spot.IsMult3()};
                for (int n = 0; n < 3; ++n)
                    if (flags[n]) AddMultValue(m_values[size_t(n)], names[n], k[n], spot, perMode);
            }
            // CQ entries, busted calls and the own call count neither as contacts nor as spots.
            if (passes && !spot.IsCQ() && !spot.IsBust() && !spot.IsMyCall()) {
                const bool forCount = PassesModeOptionForCount(spot);
                // The first number is the subset still worth working, the second all counted
                // spots: ten spots of which three are dupes, and the rest workable, show as 7/10.
                if (spot.IsWorkable() && !spot.IsDupe() && forCount && (!contestModesOnly || spot.IsProperMode()))
                    ++m_qCount[size_t(row)];
                if (forCount) ++m_spotCount[size_t(row)];
            }
        }
        TovoLoggerCommon::CheckEscapeWhileSending();

        // Display: the labels, the rows offering most, and the caption.
        int mults = 0, qs = 0, bestMult = -1, bestQ = -1;
        // All rows are redrawn though just one was counted in this pass; the others show the
        // counters of their own last pass.
        for (int r = 0; r < kRows; ++r) {
            const bool multBand = contest->IsMultiplierBand(m_tags[size_t(r)]);
            QLabel* m = Multlbl[size_t(r)];
            QLabel* q = Qlbl[size_t(r)];
            m->setText(multBand ? QString::number(m_multCount[size_t(r)]) : QStringLiteral("0"));
            q->setText(QString::number(m_qCount[size_t(r)]) + QLatin1Char('/') + QString::number(m_spotCount[size_t(r)]));
            const bool visible = !BandBtn[size_t(r)]->isHidden();
            // Hidden rows and zero counts cannot win. The comparison is strict, so on a tie the
            // upper row keeps the red mark.
            if (visible && multBand && m_multCount[size_t(r)] > 0 &&
                (bestMult < 0 || m_multCount[size_t(r)] > m_multCount[size_t(bestMult)]))
                bestMult = r;
            if (visible && m_qCount[size_t(r)] > 0 && (bestQ < 0 || m_qCount[size_t(r)] > m_qCount[size_t(bestQ)]))
                bestQ = r;
            // The caption adds up bands that count for multipliers only, for the Qs as well as the
            // mults, so its Q figure can be lower than the sum of the rows.
            if (multBand) {
                mults += m_multCount[size_t(r)];
                qs += m_qCount[size_t(r)];
            }
        }
        // Colour and bold are set on every label, not just the winners, so that a row which led
        // before loses its mark.
        for (int r = 0; r < kRows; ++r) {
            for (QLabel* l : {Multlbl[size_t(r)], Qlbl[size_t(r)]}) {
                const bool red = (l == Multlbl[size_t(r)] && r == bestMult) || (l == Qlbl[size_t(r)] && r == bestQ);
                SetLabelColor(l, red ? kRed : kBlack);
                QFont f = l->font();
                f.setBold(red);
                l->setFont(f);
            }
        }
        // Built in three steps that depend on order: this text ends in " Qs",
        // SetStationModeCaption adds its part after that mark, and the spot total goes last, as in
        // "Available - 3 Mults 12 Qs  (Basic VFO Control) of 140 total spots".
        setWindowTitle(QStringLiteral("Available - ") + QString::number(mults) + QStringLiteral(" Mults ") +
                       QString::number(qs) + QStringLiteral(" Qs"));
        SetStationModeCaption();
        setWindowTitle(windowTitle() + QStringLiteral(" of ") + QString::number(store->count()) +
                       QStringLiteral(" total spots"));
    });
    TovoLoggerCommon::TraceEnd(kName, TovoLoggerCommon::kTraceAvailable);
    // After a failure the counters keep their values until the window is loaded again.
    if (passed) UpdateTimer->start();
}

void AvailableMultsAndQs::SetStationModeCaption() {
    QString caption = windowTitle();
    // Position counted from 1, so that 0 can mean not found. A title that ends in " Qs" is kept
    // whole by the next line; one with a longer tail loses it from the second character after the
    // mark.
    const qsizetype at = caption.indexOf(QLatin1String(" Qs"), 0, Qt::CaseInsensitive) + 1;  // 0: none
    caption = caption.left(at + 3);
    if (caption.size() < 3) return;
    // SO2V is tested first and wins if both flags are set; with neither, the caption gets no
    // addition.
    if (gSO2V)
        caption += m_advancedSO2V ? QStringLiteral("  (Advanced VFO Control)") : QStringLiteral("  (Basic VFO Control)");
    else if (gSO2R)
        caption += m_so2rFollowSpot ? QStringLiteral("  (Focus Follows Spot)") : QStringLiteral("  (No Spot Focus Change)");
    setWindowTitle(caption);
}

// Falls back to window 1 without a station, so that the mode can still be asked for.
int AvailableMultsAndQs::FocusRadioNr() const { return stn ? stn->FocusWindowNr() : 1; }

// Sets bold on the button that matches the focus radio's band and the mode in use. The radio's
// mode decides for CW and SSB; for digital the contact mode of the focus window does.
void AvailableMultsAndQs::MarkCurrentBand() {
    const auto radio = stn ? stn->FocusRadio() : nullptr;
    const double band = radio ? TovoLoggerCommon::BandFromFreq(radio->Frequency()) : 0;
    const bool digital = TovoLoggerCommon::IsDigitalWindowActive();
    const QString contactMode = gMode ? gMode->ContactMode(FocusRadioNr(), -1) : QString();
    const QString radioMode = radio ? radio->Mode() : QString();
    for (int i = 0; i < kButtons; ++i) {
        const int column = i / kRows;
        bool fits = false;
        switch (m_columns.shape) {
        case ColumnShape::One: fits = column == 0; break;
        case ColumnShape::DigitalPair:
            fits = digital && ((column == 0 && contactMode == QLatin1String("RTTY")) ||
                               (column == 1 && contactMode == QLatin1String("PSK31")));
            break;
        default:
            // Ending in "SB" covers both LSB and USB. The digital flag keeps the first two columns
            // plain while a digital window is active, whatever mode the radio reports.
            fits = (column == 0 && !digital && radioMode == QLatin1String("CW")) ||
                   (column == 1 && !digital && radioMode.endsWith(QLatin1String("SB"))) ||
                   (column == 2 && digital && contactMode == QLatin1String("RTTY")) ||
                   (column == 3 && digital && contactMode == QLatin1String("PSK31"));
            break;
        }
        QFont f = BandBtn[size_t(i)]->font();
        // A band of 0 means no radio or no known band, and then no button is bold.
        f.setBold(fits && band != 0 && RowBand(i % kRows) == band);
        BandBtn[size_t(i)]->setFont(f);
    }
}

// ---- needed bands ----

QColor AvailableMultsAndQs::ButtonColour(int index) const { return m_colours[size_t(index)]; }

// Keeps m_colours and the button's palette in step; the needed-band logic reads m_colours, so
// colours must be changed through here. Indexes outside the grid are ignored.
void AvailableMultsAndQs::SetColour(int index, const QColor& colour) {
    if (index < 0 || index >= kButtons) return;
    m_colours[size_t(index)] = colour;
    QPushButton* b = BandBtn[size_t(index)];
    QPalette p = b->palette();
    p.setColor(QPalette::Button, colour);
    b->setPalette(p);
}

void AvailableMultsAndQs::SetColours(int first, int last, const QColor& colour) {
    for (int i = first; i <= last; ++i) SetColour(i, colour);
}

// One more new multiplier lifts a button by a step: light blue to pink, pink to green. Green stays
// green, and the plain face colour stays as well, so a worked band is not marked as needed again.
void AvailableMultsAndQs::StepNeedColour(int index) {
    if (index < 0 || index >= kButtons) return;
    if (m_colours[size_t(index)] == kLightBlue) SetColour(index, kPink);
    else if (m_colours[size_t(index)] == kPink) SetColour(index, kGreen);
}

bool AvailableMultsAndQs::RowBandMatches(int row, double recordBand) const {
    // Turns a logged band in MHz into a frequency 100 kHz above it, so 14 gives 14100 and 1.8
    // gives 1900, and lets BandFromFreq name the band exactly as it does for the row's tag.
    return TovoLoggerCommon::BandFromFreq(100 + 1000 * recordBand) == RowBand(row);
}

bool AvailableMultsAndQs::ModesMatch(const QString& recordMode) const {
    const QString mode = gMode ? gMode->ContactMode(FocusRadioNr(), -1) : QString();
    // Compares the last two letters, so LSB and USB count as the same mode.
    return recordMode.right(2) == mode.right(2);
}

void AvailableMultsAndQs::ShowNeededMultsForContest() {
    CommonWithVemb::Guard(this, "ShowNeededMultsForContest", [&] {
        for (int i = 0; i < kButtons; ++i) BandBtn[size_t(i)]->setEnabled(true);
        // Start from plain buttons. Each early return below then leaves them plain, so colours of
        // the previous call do not linger.
        SetColours(0, kButtons - 1, ButtonFace());
        Contest* contest = AvailableWindowCurrentContest();
        const auto c = stn ? stn->FocusContact() : nullptr;
        // Nothing to evaluate without a call, or when the field holds a number such as 14025.
        if (!contest || !c || c->CallSign().isEmpty() || IsNumber(c->CallSign())) return;
        // Where one contact counts for all bands, a dupe has nothing left to offer anywhere.
        if (contest->IsAllBand() && c->IsDupe()) return;

        const QString first = contest->MultSqlString(*c);
        // The first multiplier lays down the base colours and takes out worked bands; the second
        // and third only step up from there, so this order must stay. Each step has its own Guard,
        // so a failure in one does not keep the next from running.
        CommonWithVemb::Guard(this, "ShowNeededMults", [&] { ShowNeededMults(first); });
        const QString second = contest->MultSqlString2(*c);
        CommonWithVemb::Guard(this, "ShowNeededMults2", [&] { ShowNeededMults2(second, 2); });
        const QString third = contest->MultSqlString3(*c);
        CommonWithVemb::Guard(this, "ShowNeededMults2", [&] { ShowNeededMults2(third, 3); });

        // The summary of the first column.
        QString line;
        // Indexes below kRows are the first column, so the line covers that column alone. With
        // captions 20, 15 and 10 for a green, a pink and a blue button it reads "2x: 20   Mul: 15
        // Q: 10"; each label is added with its first band.
        for (int i = 0; i < kRows; ++i) {
            if (BandBtn[size_t(i)]->isHidden() || m_colours[size_t(i)] != kGreen) continue;
            if (!line.contains(QLatin1String("2x:"))) line += QStringLiteral("2x:");
            line += QLatin1Char(' ') + BandBtn[size_t(i)]->text();
        }
        for (int i = 0; i < kRows; ++i) {
            if (BandBtn[size_t(i)]->isHidden() || m_colours[size_t(i)] != kPink) continue;
            if (!line.contains(QLatin1String("Mul:"))) line += (line.isEmpty() ? QString() : QStringLiteral("   ")) + QStringLiteral("Mul:");
            line += QLatin1Char(' ') + BandBtn[size_t(i)]->text();
        }
        for (int i = 0; i < kRows; ++i) {
            if (BandBtn[size_t(i)]->isHidden() || m_colours[size_t(i)] != kLightBlue) continue;
            if (!line.contains(QLatin1String("Q:"))) line += (line.isEmpty() ? QString() : QStringLiteral("   ")) + QStringLiteral(" Q:");
            line += QLatin1Char(' ') + BandBtn[size_t(i)]->text();
        }
        // Sent even when empty, which clears the previous call's summary.
        if (stn) emit stn->NeededMults(line);
    });
}

// Paints the buttons for the first multiplier and then takes away what the station was logged on.
// The condition is taken by value because it may be rewritten below.
void AvailableMultsAndQs::ShowNeededMults(QString condition) {
    Contest* contest = AvailableWindowCurrentContest();
    const auto c = stn ? stn->FocusContact() : nullptr;
    if (!contest || !c) return;
    const int last = m_columns.lastVisibleButton;
    const ColumnShape shape = m_columns.shape;
    // No multiplier to look up: every visible button starts as good for a contact only, and the
    // dupe part below takes out the worked ones.
    if (condition == QLatin1String("EXIT") || condition.isEmpty()) {
        SetColours(0, last, kLightBlue);
    } else {
        for (int i = 0; i <= last; ++i) BandBtn[size_t(i)]->setEnabled(true);
        // Assume a new multiplier everywhere; each worked record then turns the buttons it covers
        // back to light blue.
        SetColours(0, last, kPink);
        std::array<int, kRows> perRow{};
        // With several mode columns the mode test is taken out of the condition, so records of all
        // modes come back and each can be credited to its own column.
        if (shape != ColumnShape::One && condition.contains(QLatin1String("mode"), Qt::CaseInsensitive))
            condition = ConditionWithoutMode(condition);
        const QList<WorkedBandMode> records = WorkedBandModes(condition);
        if (records.isEmpty()) {
            update();
            return;
        }
        const int rule = contest->IsMultPer(1);
        const auto log = stn->CurrentContestInstance();
        const bool countRecords = log && log->ContestName() == QLatin1String("RSGBBERU");
        const auto focus = stn->FocusRadio();
        const QString radioMode = focus ? focus->Mode() : QString();
        for (const WorkedBandMode& record : records) {
            const int column = ModeColumn(record.mode, shape);
            // How far one worked record reaches: rules 0 and 4 cover all bands and modes, 1 the
            // band, 2 the mode, 3 the band together with the mode.
            switch (rule) {
            case 0:
            case 4: SetColours(0, last, kLightBlue); break;
            case 1:
                for (int i = 0; i < kRows; ++i) {
                    if (!RowBandMatches(i, record.band)) continue;
                    // For this contest the first two records on a band leave it pink, and the
                    // third turns it light blue. The band test above comes first, so the counter
                    // rises for matching rows only.
                    if (countRecords && ++perRow[size_t(i)] < 3) continue;
                    for (int k = 0; k < kColumns; ++k) SetColour(i + k * kRows, kLightBlue);
                }
                break;
            case 2:
                if (shape == ColumnShape::One) {
                    // The single column shows the mode in use, so a record matters only if its
                    // mode matches the radio's by the last two letters.
                    if (record.mode.right(2) == radioMode.right(2)) SetColours(0, 8, kLightBlue);
                } else if (column >= 0 && !(shape == ColumnShape::Two && IsDigitalMode(record.mode))) {
                    SetColours(column * kRows, column * kRows + 8, kLightBlue);
                }
                break;
            case 3:
                for (int i = 0; i < kRows; ++i) {
                    if (!RowBandMatches(i, record.band)) continue;
                    if (shape == ColumnShape::One) {
                        if (ModesMatch(record.mode)) SetColour(i, kLightBlue);
                    } else if (column >= 0) {
                        SetColour(column * kRows + i, kLightBlue);
                    }
                }
                break;
            default: break;
            }
        }
    }

    // Dupes: the bands and modes on which the station was logged already.
    const int dupeType = contest->DupeType();
    // Runs after the multiplier colours and overrides them: a band already logged with this
    // station is no use even if its multiplier colour was pink.
    for (const LoggedRow& row : LoggedRowsOfCall(c->CallSign())) {
        const int column = ModeColumn(row.mode, shape);
        for (int i = 0; i < kRows; ++i) {
            if (dupeType == 1) break;
            if (!RowBandMatches(i, row.band)) continue;
            // Type 3 takes out one mode on the band, type 2 the band in all mode columns.
            if (dupeType == 3) {
                if (shape == ColumnShape::One) {
                    if (ModesMatch(row.mode)) SetColour(i, ButtonFace());
                } else if (column >= 0) {
                    SetColour(column * kRows + i, ButtonFace());
                }
            } else if (dupeType == 2) {
                for (int k = 0; k < kColumns; ++k) SetColour(i + k * kRows, ButtonFace());
            }
        }
        if (dupeType == 1) SetColours(0, last, kLightBlue);
    }
    update();
}

// Raises the colours left by ShowNeededMults for multiplier 2 or 3. An empty or "EXIT" condition
// changes nothing. A button already pink from the first multiplier becomes green, a light blue one
// pink.
void AvailableMultsAndQs::ShowNeededMults2(const QString& condition, int multNr) {
    if (condition == QLatin1String("EXIT") || condition.isEmpty()) return;
    Contest* contest = AvailableWindowCurrentContest();
    if (!contest) return;
    const QList<WorkedBandMode> records = WorkedBandModes(condition);
    const int rule = contest->IsMultPer(multNr);
    const ColumnShape shape = m_columns.shape;
    const bool several = shape != ColumnShape::One;
    // A mark stands for a column where the multiplier is already worked; the unmarked ones step
    // up. In the single-column shape the other columns are left alone.
    const auto stepRow = [&](int i, const bool marks[kColumns], bool allColumnsUnmarked) {
        if (allColumnsUnmarked || !marks[0]) StepNeedColour(i);
        if (!several) return;
        for (int k = 1; k < kColumns; ++k)
            if (allColumnsUnmarked || !marks[k]) StepNeedColour(i + k * kRows);
    };
    for (int i = 0; i < kRows; ++i) {
        bool marks[kColumns] = {false, false, false, false};
        // Never worked before: each row steps up once in every column in use.
        if (records.isEmpty()) {
            stepRow(i, marks, true);
            continue;
        }
        // Under rule 4 a single worked record settles the multiplier for all bands and modes, so
        // no button steps up.
        if (rule == 4) break;
        for (const WorkedBandMode& record : records) {
            if (rule == 1) {
                if (RowBandMatches(i, record.band)) {
                    marks[0] = true;
                    break;
                }
                continue;
            }
            // Any other rule, 0 among them, takes no marks, and no branch after this loop applies
            // to it, so the colours stay.
            if (rule != 2 && rule != 3) break;
            if (rule == 3 && !RowBandMatches(i, record.band)) continue;
            if (!several) {
                if (ModesMatch(record.mode)) {
                    marks[0] = true;
                    break;
                }
                continue;
            }
            // In the two-column shape a digital record marks neither column.
            if (shape == ColumnShape::Two && IsDigitalMode(record.mode)) continue;
            const int column = ModeColumn(record.mode, shape);
            if (column >= 0) marks[column] = true;
        }
        if (rule == 1) {
            // The multiplier counts per band here, so an unworked band steps up in all its columns
            // whatever the mode.
            if (!marks[0]) stepRow(i, marks, true);
        } else if (rule == 2) {
            // The rule covers every row at once.
            for (int k = 0; k < (several ? kColumns : 1); ++k)
                if (!marks[k])
                    for (int r = 0; r < kRows; ++r) StepNeedColour(k * kRows + r);
            // Without this break the outer loop would repeat the step for every row, and light
            // blue would run through pink to green for a single multiplier.
            break;
        } else if (rule == 3) {
            stepRow(i, marks, false);
        }
    }
    update();
}

// ---- the one window ----

namespace AvailableWindow {

AvailableMultsAndQs* Instance() { return AvailableWindowOne::Instance(gMainWindow); }

AvailableMultsAndQs* LoadedInstance() { return AvailableWindowOne::Loaded(); }

// Enters the window under kName with a function that fetches it, so no window is built at
// registration.
void Register() {
    WindowRegistry::Register(kName, []() -> QWidget* { return Instance(); });
}

}  // namespace AvailableWindow
