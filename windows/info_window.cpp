/*
 * Shows a contest operator's side panel: spot, country, sun and propagation lines, QSO rates with
 * a goal and graph, band-change limits, the other stations on the network, and incoming messages.
 * Form_Load hooks the window to the global station, the current contact and two radios, and their
 * signals plus a refresh timer drive the updates. Rates and band changes come from the log, and
 * the goal is cached for the hour until m_goalHour is set to -1. Visibility lives in saved
 * settings: menu items write them, and LayoutSections reads them back to stack the sections from
 * top to bottom. Form_Unload must cut the signal connections before the pointers are cleared, and
 * m_unloaded keeps it to one run.
 */
#include "windows/info_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "windows/import_goals.h"
#include "windows/rate_graph.h"
#include "contest/score.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/widget_colors.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "logdb/packet_spot.h"
#include "platform/key_codes.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "windows/hidden_main_window.h"
#include "windows/info_rates.h"

namespace {

// Serves as object name, as key for the saved open flag and as registry name, so the three stay in
// step.
const QString kInfoWindowName = QStringLiteral("InfoWindow");
const QColor kLineBlue(0, 0, 255);
const QColor kInfoWindowBlack(0, 0, 0);
const QColor kInfoWindowRed(255, 0, 0);

// Design sizes here and in the layout code are in twips and have to pass through InfoWindowPx
// before they reach a widget. At 15 twips a pixel the opening size would be 510 by 378 pixels.
constexpr int kInfoWindowDesignWidth = 7650;
constexpr int kInfoWindowDesignHeight = 5670;
constexpr int kLineHeight = 240;
constexpr int kRatesHeight = 1800;
// Two lines of messages; the box scrolls to the others.
constexpr int kMinimumMessagesHeight = 500;

// The settings behind the View items, in menu order.
const char* const kViewSettings[] = {"CallframeSpotVisible", "CountryInfoVisible", "SunriseSunsetVisible",
                                     "MessagesVisible",      "WWVMessagesVisible", "RatesSectionVisible",
                                     "MultiUserSectionVisible"};

using InfoWindowOne = WindowRegistry::OneWindow<InfoWindow>;

int InfoWindowPx(int twips) { return SharedCode::TwipsToPixels(twips); }

// A setting that was never saved counts as on, because the default is "True". The comparison
// ignores case, and a value other than "true", such as "1" or "yes", counts as off.
bool InfoWindowSettingOn(const char* key) {
    return CommonWithVemb::GetSetting(QString::fromLatin1(key), QStringLiteral("True")).toUpper() ==
           QLatin1String("TRUE");
}

// Read-only and without focus, so that a click on a figure can't pull the keyboard away from the
// entry window.
QLineEdit* RateBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFocusPolicy(Qt::NoFocus);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

QLabel* Caption(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A message line that says what it will show while it has nothing to show: an empty line
// would only be a blank band over the rates.
class InfoLine : public QLabel {
public:
    // The hint is kept as a dynamic property apart from the label's text, so text() stays empty
    // while the hint is on screen.
    InfoLine(const QString& placeholder, QWidget* parent) : QLabel(parent) {
        setProperty("placeholderText", placeholder);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        const QString placeholder = property("placeholderText").toString();
        // The hint gives way as soon as the label has text. An empty hint, as the fifth label has,
        // draws nothing.
        if (!text().isEmpty() || placeholder.isEmpty()) return;
        QPainter painter(this);
        // Grey that still reads (7:1 on the window's background), set apart by its slant.
        painter.setPen(QColor(0x59, 0x59, 0x59));
        // Slants a copy of the font for the painter, which leaves the label's own font upright for
        // real text.
        QFont slanted = font();
        slanted.setItalic(true);
        painter.setFont(slanted);
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, placeholder);
    }
};

// A Windows colour value 0x00BBGGRR.
QColor FromWindowsColour(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

}  // namespace

// The order matters: Form_Load sets checks on the menu items, lays out the controls and starts
// RefreshTimer, so the controls, menus and timers have to exist before it runs.
InfoWindow::InfoWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kInfoWindowName);
    // Closing deletes the object, so closeEvent is where the state gets saved, and the destructor
    // finds that work done.
    setAttribute(Qt::WA_DeleteOnClose);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    BuildControls();
    BuildMenus();
    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    RefreshTimer->setInterval(kRefreshIntervalMs);
    connect(RefreshTimer, &QTimer::timeout, this, [this] { UpdateRates(); });
    ChekForDoubling = new QTimer(this);
    ChekForDoubling->setObjectName(QStringLiteral("ChekForDoubling"));
    ChekForDoubling->setSingleShot(true);
    connect(ChekForDoubling, &QTimer::timeout, this, [this] { ChekForDoubling_Timer(); });
    // Comes before Form_Load, which asks for the saved position and size, so a restored size
    // replaces this one.
    resize(InfoWindowPx(kInfoWindowDesignWidth), InfoWindowPx(kInfoWindowDesignHeight));
    Form_Load();
}

// Covers a window that is destroyed without a close event, for instance by its parent. After a
// normal close m_unloaded is set and nothing runs twice.
InfoWindow::~InfoWindow() {
    if (!m_unloaded) Form_Unload();
}

// Creates the child widgets. Those inside RatesFrame get their final places here, because that
// frame has a fixed size; the outer ones are placed by LayoutSections whenever the window or the
// View settings change.
void InfoWindow::BuildControls() {
    const char* const placeholders[5] = {"Spot at the radio's frequency", "Country and bearing of the call",
                                         "Sunrise and sunset there", "Propagation (WWV / WCY)", ""};
    // The index is the line's meaning for the rest of the class: 0 spot, 1 country, 2 sun, 3
    // propagation. Index 4 has no hint, and LayoutSections keeps it hidden.
    for (int i = 0; i < 5; ++i) {
        Label1[size_t(i)] = new InfoLine(QString::fromLatin1(placeholders[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // Spot and propagation text comes from outside; as plain text, markup in it is shown as
        // written and not interpreted.
        Label1[size_t(i)]->setTextFormat(Qt::PlainText);
    }
    RatesFrame = new QGroupBox(QStringLiteral("Rates - Q's/hour"), this);
    RatesFrame->setObjectName(QStringLiteral("RatesFrame"));
    Last10 = RateBox(RatesFrame, "Last10");
    Last100 = RateBox(RatesFrame, "Last100");
    OneHour = RateBox(RatesFrame, "OneHour");
    ClockHour = RateBox(RatesFrame, "ClockHour");
    // Four boxes of one frame: each says which rate it shows.
    Last10->setAccessibleName(QStringLiteral("Rate of the last 10 contacts, Q's per hour"));
    Last100->setAccessibleName(QStringLiteral("Rate of the last 100 contacts, Q's per hour"));
    OneHour->setAccessibleName(QStringLiteral("Contacts in the last 60 minutes"));
    ClockHour->setAccessibleName(QStringLiteral("Contacts in this clock hour"));
    HourLbl = Caption(RatesFrame, QString(), "HourLbl");
    ClockHourLbl = Caption(RatesFrame, QString(), "ClockHourLbl");
    auto* last10Lbl = Caption(RatesFrame, QStringLiteral("Last 10"));
    auto* last100Lbl = Caption(RatesFrame, QStringLiteral("Last 100"));
    InfoRateGraph = new GraphPicture(RatesFrame);
    InfoRateGraph->setObjectName(QStringLiteral("InfoRateGraph"));
    lblRate = Caption(InfoRateGraph, QStringLiteral("Last 60 min"), "lblRate");
    lblGoal = Caption(InfoRateGraph, QString(), "lblGoal");
    // Boxes in a row under their labels, the graph under them.
    const int boxW = 700, boxH = 300, gap = 100, labelTop = 200, boxTop = 420;
    // Both arrays run in the same left-to-right order, since the loop pairs a caption with its box
    // by index.
    QWidget* labels[] = {last10Lbl, last100Lbl, HourLbl, ClockHourLbl};
    QLineEdit* boxes[] = {Last10, Last100, OneHour, ClockHour};
    for (int i = 0; i < 4; ++i) {
        // The boxes start at 100, 900, 1700 and 2500 twips. The last one ends at 3200, which
        // leaves a margin inside the 3400 twips that LayoutSections gives the frame.
        boxes[i]->setGeometry(InfoWindowPx(100 + i * (boxW + gap)), InfoWindowPx(boxTop), InfoWindowPx(boxW), InfoWindowPx(boxH));
        // Each caption centred over its box, sharing the gaps on both sides: "Last 100" shows
        // whole without running into the hour's caption next to it.
        auto* caption = static_cast<QLabel*>(labels[i]);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Measured in the real font, so a wide font makes the caption wider than its box. The
        // width used is the greater of the box and the text "Last 100" plus 2 pixels.
        const int width = std::max(InfoWindowPx(boxW), caption->fontMetrics().horizontalAdvance(QStringLiteral("Last 100")) + 2);
        caption->setGeometry(boxes[i]->geometry().center().x() - width / 2 + 1, InfoWindowPx(labelTop), width, InfoWindowPx(200));
    }
    // In twips the graph starts at 420 + 300 + 60 = 780 and is 1800 - 420 - 300 - 140 = 940 high,
    // so it ends at 1720, inside the 1800 of the frame. Its width of 3100 spans the four boxes and
    // their three gaps.
    InfoRateGraph->setGeometry(InfoWindowPx(100), InfoWindowPx(boxTop + boxH + 60), InfoWindowPx(4 * boxW + 3 * gap), InfoWindowPx(kRatesHeight - boxTop - boxH - 140));
    lblRate->move(InfoWindowPx(40), InfoWindowPx(20));
    lblGoal->move(InfoWindowPx(1800), InfoWindowPx(20));

    SetGoal = new QPushButton(QStringLiteral("Import Goals"), this);
    SetGoal->setObjectName(QStringLiteral("SetGoal"));
    EditGoals = new QPushButton(QStringLiteral("Edit Goals"), this);
    EditGoals->setObjectName(QStringLiteral("EditGoals"));
    // Without focus of their own, the buttons leave the keyboard where it was when they are
    // clicked.
    for (QPushButton* b : {SetGoal, EditGoals}) b->setFocusPolicy(Qt::NoFocus);
    connect(SetGoal, &QPushButton::clicked, this, [this] { SetGoal_Click(); });
    connect(EditGoals, &QPushButton::clicked, this, [this] { EditGoals_Click(); });

    BandChangelbl = Caption(this, QStringLiteral("Band Chgs"), "BandChangelbl");
    BandChanges = new QLineEdit(this);
    BandChanges->setObjectName(QStringLiteral("BandChanges"));
    BandChanges->setReadOnly(true);
    BandChanges->setAlignment(Qt::AlignCenter);
    BandChanges->setFocusPolicy(Qt::NoFocus);
    BandChanges->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    TimeOnBandFrame = new QGroupBox(QStringLiteral("10 min band timer"), this);
    TimeOnBandFrame->setObjectName(QStringLiteral("TimeOnBandFrame"));
    TimeOnBand = Caption(TimeOnBandFrame, QStringLiteral("00:00"), "TimeOnBand");
    TimeOnBand->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    // GMTTimer_Timer colours this label through its palette, and a QLabel doesn't paint that
    // background unless it is told to fill it.
    TimeOnBand->setAutoFillBackground(true);
    TimeOnBand->setAlignment(Qt::AlignCenter);
    TimeOnBand->setGeometry(InfoWindowPx(60), InfoWindowPx(220), InfoWindowPx(1300), InfoWindowPx(420));
    Run1Run2 = Caption(this, QString(), "Run1Run2");
    Run1Run2->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    Operator = Caption(this, QString(), "Operator");
    Operator->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    for (QLabel* l : {Run1Run2, Operator}) SetLabelColor(l, kLineBlue);
    Status = Caption(this, QString(), "Status");
    RecLevel2 = new QProgressBar(this);
    RecLevel2->setObjectName(QStringLiteral("RecLevel2"));
    RecLevel2->setOrientation(Qt::Vertical);
    // stn_RecordLevel clamps to the same 0 to 100; change both together.
    RecLevel2->setRange(0, 100);
    RecLevel2->setValue(0);
    RecLevel2->setTextVisible(false);
    RecLevel2->setToolTip(QStringLiteral("DVK record level"));
    MsgTextBox = new QTextEdit(this);
    MsgTextBox->setObjectName(QStringLiteral("MsgTextBox"));
    MsgTextBox->setReadOnly(true);
    MsgTextBox->setAcceptRichText(false);
    MsgTextBox->setAccessibleName(QStringLiteral("Messages from the network"));

    // The title doubles as the column headings of the station rows, lined up with spaces, so a
    // change to the columns means spacing it anew.
    StationList = new QGroupBox(
        QStringLiteral("    Station                         Pass    Run  Last 10    100         Current Freq  Op/Message"),
        this);
    StationList->setObjectName(QStringLiteral("StationList"));
    StationList->hide();

    // Right clicks open the View menu; clicks give the focus back to the entry window.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[0], Label1[1], Label1[2], Label1[3], Label1[4], Last10,
                                                      Last100, OneHour, ClockHour, HourLbl, ClockHourLbl, Operator,
                                                      Status, BandChanges, BandChangelbl, TimeOnBand, Run1Run2,
                                                      RatesFrame, InfoRateGraph, MsgTextBox->viewport(), StationList,
                                                      last10Lbl, last100Lbl})
        w->installEventFilter(this);
    // The text box needs two filters: mouse presses arrive at its viewport, which is in the list
    // above, while key presses arrive at the box itself.
    MsgTextBox->installEventFilter(this);
}

// Builds three popup menus. View switches sections on and off, File acts on the station picked in
// the station list, and Graphing picks the graph's time span and averaging.
void InfoWindow::BuildMenus() {
    mnu_View = new QMenu(QStringLiteral("View"), this);
    mnu_View->setObjectName(QStringLiteral("mnu_View"));
    const char* captions[] = {"Callframe Spot", "CountryInfo", "Sunrise/Sunset", "Messages",
                              "WWV Messages",   "Rates Section", "Multi-User Section"};
    // Captions, items, kViewSettings and the item list in Form_Load are matched by index. A new
    // entry goes to the same place in the four lists, and both loop limits of 7 have to grow with
    // it.
    QAction** items[] = {&mnu_CallframeSpot, &mnu_CountryInfo, &mnu_SunriseSunset, &mnu_Messages,
                         &mnu_WWVMessages,   &mnu_RatesSection, &mnu_MultiUserSection};
    for (int i = 0; i < 7; ++i) {
        QAction* a = mnu_View->addAction(QString::fromLatin1(captions[i]));
        a->setCheckable(true);
        // The action carries the name of its setting, which is how FlipViewItem can serve the
        // whole group.
        a->setData(QString::fromLatin1(kViewSettings[i]));
        // Uses triggered, which setChecked doesn't emit, so setting the checks in Form_Load writes
        // nothing back to the settings.
        connect(a, &QAction::triggered, this, [this, a] { FlipViewItem(a); });
        *items[i] = a;
    }
    mnu_View->addSeparator();
    mnu_ViewHelp = mnu_View->addAction(QStringLiteral("Help"));
    connect(mnu_ViewHelp, &QAction::triggered, this, [] { TovoLoggerCommon::ShowHelpPage(kHelpContext); });
    mnu_ClearMessages = mnu_View->addAction(QStringLiteral("Clear Message Window"));
    connect(mnu_ClearMessages, &QAction::triggered, this, [this] { MsgTextBox->clear(); });
    mnu_ShowRBN = mnu_View->addAction(QStringLiteral("Show RBN spots of this station (internet)"));
    connect(mnu_ShowRBN, &QAction::triggered, this, [this] {
        CommonWithVemb::Guard(this, "mnu_ShowRBN_Click",
                              [&] { TovoLoggerCommon::ShellOpen(RbnSpotPage(stn ? stn->MyCall() : QString())); });
    });
    // Qt hides the menu before it triggers the chosen item, and LayoutSections reads the saved
    // settings. Laying out straight away would use the old value; the zero timer waits until
    // FlipViewItem has saved the new one. A menu dismissed without a choice also passes here and
    // gives the focus back.
    connect(mnu_View, &QMenu::aboutToHide, this, [this] {
        // After the triggered item has run.
        QTimer::singleShot(0, this, [this] {
            LayoutSections();
            Refocus();
        });
    });

    mnu_File = new QMenu(QStringLiteral("File"), this);
    mnu_File->setObjectName(QStringLiteral("mnu_File"));
    mnu_CallForHelp = mnu_File->addAction(QStringLiteral("Call for Help"));
    mnu_FileHelp = mnu_File->addAction(QStringLiteral("Help"));
    mnu_SendMessage = mnu_File->addAction(QStringLiteral("Send Message"));
    mnu_CallStackTarget = mnu_File->addAction(QStringLiteral("Target for Call Stacking"));
    mnu_CallStackTarget->setCheckable(true);
    mnu_PassQSO = mnu_File->addAction(QStringLiteral("Pass current/last QSO"));
    mnu_ShowStatus = mnu_File->addAction(QStringLiteral("Show Status"));
    mnu_CloseConnection = mnu_File->addAction(QStringLiteral("Close Connection"));
    mnu_OpenConnection = mnu_File->addAction(QStringLiteral("Open Connection"));
    mnu_PreventReconnect = mnu_File->addAction(QStringLiteral("Prevent Automatic Reconnect Attempts"));
    mnu_PreventReconnect->setCheckable(true);
    connect(mnu_CallForHelp, &QAction::triggered, this, [this] {
        CommonWithVemb::Guard(this, "mnu_CallForHelp_Click", [&] {
            // Manager() is null when no multi-op manager of the expected type exists, and then
            // nothing is sent.
            if (MultiOpManager* net = Manager())
                net->SendMessage(QString::number(m_menuStation) + QStringLiteral(" needs assistance."));
        });
    });
    connect(mnu_FileHelp, &QAction::triggered, this, [] { TovoLoggerCommon::ShowHelpPage(kHelpContext); });
    connect(mnu_SendMessage, &QAction::triggered, this, [this] { mnu_SendMessage_Click(); });
    // For a checkable action the argument is the state after the click, so it can be handed on as
    // it is. MenuTarget() may give null, in which case the click changes no station.
    connect(mnu_CallStackTarget, &QAction::triggered, this, [this](bool on) {
        if (MultiStation* s = MenuTarget()) s->SetIsCallStackTarget(on);
    });
    connect(mnu_PassQSO, &QAction::triggered, this, [this] {
        CommonWithVemb::Guard(this, "mnu_PassQSO_Click", [&] { PassCurrentLastQSO(MenuTarget()); });
    });
    connect(mnu_ShowStatus, &QAction::triggered, this, [this] { mnu_ShowStatus_Click(); });
    connect(mnu_CloseConnection, &QAction::triggered, this, [this] { mnu_CloseConnection_Click(); });
    connect(mnu_OpenConnection, &QAction::triggered, this, [this] { mnu_OpenConnection_Click(); });
    connect(mnu_PreventReconnect, &QAction::triggered, this, [this](bool on) {
        if (MultiStation* s = MenuTarget()) s->SetIsPreventReconnectAttempts(on);
        RefreshStationList();
    });

    mnu_Graphing = new QMenu(QStringLiteral("Graphing"), this);
    mnu_Graphing->setObjectName(QStringLiteral("mnu_Graphing"));
    const char* graph[] = {"60 minutes", "30 minutes", "No averaging", "Fast moving avg", "Slow moving avg"};
    // The loop index is captured by value and is the item number that SelectGraphItem expects: 0
    // and 1 are time spans, 2 to 4 are kinds of averaging.
    for (int i = 0; i < 5; ++i) {
        QAction* a = mnu_Graphing->addAction(QString::fromLatin1(graph[i]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            // The choice has to be stored before UpdateRates draws the graph, or the redraw would
            // still use the old one.
            SelectGraphItem(i, true);
            UpdateRates();
        });
        mnu_GraphItem[size_t(i)] = a;
    }
}

// ---- load and unload ----

void InfoWindow::Form_Load() {
    setWindowTitle(QStringLiteral("Info"));
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        // No hour equals -1, so the first GoalForHour call looks the goal up and doesn't use the
        // cache.
        m_goalHour = -1;
        // A date long before any contest stands for "no band change yet";
        // SetInitialBandChangeCount recognises it by testing for a time before 1999.
        m_lastBandChange = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
        // May be null, in which case the window opens without live data. That is why later uses of
        // stn test it first.
        stn = gStation;
        if (stn) {
            // Another contest can bring other limits and another set of contacts, so the count is
            // rebuilt first and the controls, figure and colour follow from it.
            connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this, [this] {
                CommonWithVemb::Guard(this, "stn_ContestChanged", [&] {
                    SetInitialBandChangeCount();
                    ShowBandChangeControls();
                    BandChanges->setText(QString::number(std::max(m_bandChangeCount, 0)));
                    SetBandChangesColor(m_bandChangeCount);
                    UpdateCaption();
                });
            });
            connect(stn, &Station::ContactLogged, this, [this](const std::shared_ptr<Contact>& c) {
                CommonWithVemb::Guard(this, "stn_ContactLogged", [&] {
                    // The rates come first, and CountBandChange then overwrites the band-change
                    // box if this contact raised the count.
                    UpdateRates();
                    if (gScore)
                        RatesFrame->setTitle(QStringLiteral("Rates - 1 mult = ") +
                                             QString::number(double(gScore->QsPerMult()), 'f', 1) +
                                             QStringLiteral(" Q's"));
                    if (c) CountBandChange(*c);
                });
            });
            // A deletion can touch a contact from earlier in the hour, so the count is made again
            // from the log and not lowered by one. Edits and a Run1/Run2 switch are handled in the
            // same way below.
            connect(stn, &Station::ContactDeleted, this, [this] {
                CommonWithVemb::Guard(this, "stn_ContactDeleted", [&] { ResetBandChanges(); });
            });
            connect(stn, &Station::ContactChanged, this, [this] {
                CommonWithVemb::Guard(this, "stn_ContactChanged", [&] { ResetBandChanges(); });
            });
            connect(stn, &Station::Run1Run2Changed, this, [this] {
                CommonWithVemb::Guard(this, "stn_ContactDeleted", [&] { ResetBandChanges(); });
            });
            connect(stn, &Station::GMTTimer, this, [this] { GMTTimer_Timer(); });
            connect(stn, &Station::SpotSelected, this,
                    [this](const std::shared_ptr<PacketSpot>& spot, int, bool) { ShowSpot(spot); });
            connect(stn, &Station::SpotAtFrequency, this,
                    [this](const std::shared_ptr<PacketSpot>& spot, int) { ShowSpot(spot); });
            connect(stn, &Station::WindowFocusSwapped, this, [this](int) {
                CommonWithVemb::Guard(this, "stn_WindowFocusSwapped", [&] {
                    // ct_CallsignChanged reads ct and the active radio, so FollowContact has to
                    // point ct at the newly focused contact before it is called.
                    FollowContact(stn->FocusContact());
                    FollowRadios();
                    ct_CallsignChanged();
                });
            });
            connect(stn, &Station::WWVArrived, this, &InfoWindow::stn_WWVArrived);
            connect(stn, &Station::MessageArrived, this, &InfoWindow::stn_MessageArrived);
            connect(stn, &Station::RecordLevel, this, &InfoWindow::stn_RecordLevel);
            connect(stn, &Station::NetworkStatus, this, [this] {
                CommonWithVemb::Guard(this, "stn_NetworkStatus", [&] {
                    RefreshStationList();
                    if (!gMultiOpMode) LayoutSections();
                });
            });
            connect(stn, &Station::NetworkStationsChanged, this, [this] { RemoveStationRows(); });
            connect(stn, &Station::StationStatusUpdate, this, [this](const std::shared_ptr<MultiStation>& s) {
                if (s) StationStatusUpdate(*s);
            });
            connect(stn, &Station::IsTx, this, &InfoWindow::stn_IsTx);
            connect(stn, &Station::LeftContactChanged, this, [this] {
                if (stn) FollowContact(stn->FocusContact());
            });
            // Starts on the left contact; WindowFocusSwapped and LeftContactChanged later move it
            // to the contact that has the focus.
            FollowContact(stn->LeftContact());
            FollowRadios();
        }
        // Restored ahead of LayoutSections, which works out its positions from the current width
        // and height.
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        QAction* items[] = {mnu_CallframeSpot, mnu_CountryInfo, mnu_SunriseSunset, mnu_Messages,
                            mnu_WWVMessages,   mnu_RatesSection, mnu_MultiUserSection};
        for (int i = 0; i < 7; ++i) items[i]->setChecked(InfoWindowSettingOn(kViewSettings[i]));
        // Sets the global graph span and averaging, which the first UpdateRates below needs for
        // its drawing.
        ApplyGraphSettings();
        SetLabelColor(Label1[0], kLineBlue);
        LayoutSections();
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, kInfoWindowName);
        // Marks the hour as unknown. If the count returns early because there is no contest, or
        // one without band limits, the next GMTTimer_Timer sees a different hour and sets it.
        m_countHour = -1;
        SetInitialBandChangeCount();
        MsgTextBox->setFont(QFont(QStringLiteral("Arial")));
        // Fills the boxes at once; the timer's first tick comes a full interval later.
        UpdateRates();
        RefreshTimer->start();
    });
}

// Reached from closeEvent or from the destructor. The flag goes up first, so a second call returns
// at once, and signals are cut before the state is saved so that no handler works on a window that
// is going away.
void InfoWindow::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    RefreshTimer->stop();
    ChekForDoubling->stop();
    if (stn) disconnect(stn, nullptr, this, nullptr);
    if (ct) disconnect(ct, nullptr, this, nullptr);
    for (RadioInterface* r : {leftradio.data(), rightradio.data()})
        if (r) disconnect(r, nullptr, this, nullptr);
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
    });
    stn = nullptr;
    ct = nullptr;
}

void InfoWindow::closeEvent(QCloseEvent* event) {
    // Saves while the window is still whole; once the event is accepted, Qt::WA_DeleteOnClose lets
    // Qt delete the object.
    Form_Unload();
    QWidget::closeEvent(event);
}

// Moves the signal connections from the old contact to a new one. Disconnecting first also means
// that following the same contact twice doesn't run its handlers twice. A null contact just stops
// the following.
void InfoWindow::FollowContact(const std::shared_ptr<Contact>& contact) {
    if (ct) disconnect(ct, nullptr, this, nullptr);
    // Takes the bare pointer out of the shared one, so this window doesn't keep the contact alive.
    ct = contact.get();
    if (!ct) return;
    connect(ct, &Contact::CallsignChanged, this, [this] {
        CommonWithVemb::Guard(this, "ct_CallsignChanged", [&] { ct_CallsignChanged(); });
    });
    connect(ct, qOverload<Contact*>(&Contact::GridChanged), this, [this] {
        CommonWithVemb::Guard(this, "ct_GridChanged", [&] {
            // A new grid rewrites the country line alone. With no callsign there is nothing to
            // describe, and the line keeps its text.
            if (ct && !ct->CallSign().isEmpty()) Label1[1]->setText(ct->Description());
        });
    });
    connect(ct, qOverload<Contact*, bool>(&Contact::UpdateRates), this, [this] { UpdateRates(); });
}

// Called on load and whenever the focus swaps, since the radios behind numbers 1 and 2 may have
// changed. Old connections are dropped before the new pointers are stored; afterwards the old
// radios could no longer be reached from here.
void InfoWindow::FollowRadios() {
    for (RadioInterface* r : {leftradio.data(), rightradio.data()})
        if (r) disconnect(r, nullptr, this, nullptr);
    leftradio = stn ? stn->RadioFor(1).get() : nullptr;
    rightradio = stn ? stn->RadioFor(2).get() : nullptr;
    for (RadioInterface* r : {leftradio.data(), rightradio.data()})
        if (r)
            connect(r, &RadioInterface::RadioInterrupt, this, [this] {
                CommonWithVemb::Guard(this, "Radio_RadioInterrupt", [&] {
                    // A radio event matters to this window just in multi-op mode, where the
                    // station rows are refreshed.
                    if (gMultiOpMode) RefreshOtherStationRows();
                });
            });
}

void InfoWindow::Refocus() {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

// ---- rates ----

void InfoWindow::UpdateRates() {
    // Goes by the menu check. While the rates section is off, this also skips the window caption,
    // the operator's call and the own station's rates, because they are refreshed further down.
    if (!mnu_RatesSection->isChecked()) return;
    CommonWithVemb::Guard(this, "UpdateRates", [&] {
        TovoLoggerCommon::TraceScope trace(QStringLiteral("UpdateRates"), 2048);
        // One time for the four boxes, so that a minute turning over halfway can't make them
        // disagree.
        const QDateTime now = CW::UtcNow();
        // Needed before the boxes are coloured, since ColourRateBox compares with m_goal.
        m_goal = GoalForHour();
        EditGoals->setText(QStringLiteral("Goal = ") + QString::number(m_goal));
        // Repeated between the steps, so that the check doesn't have to wait until the whole set
        // of figures is done.
        TovoLoggerCommon::CheckEscapeWhileSending();
        // In the default rounding mode nearbyint sends halves to the even neighbour: 62.5 gives 62
        // and 63.5 gives 64.
        const int last10 = int(std::nearbyint(InfoRates::RateOfLastQsos(10, now)));
        Last10->setText(QString::number(last10));
        // A negative target means the goal of the current hour.
        ColourRateBox(Last10, -1);
        TovoLoggerCommon::CheckEscapeWhileSending();
        const int last100 = int(std::nearbyint(InfoRates::RateOfLastQsos(100, now)));
        Last100->setText(QString::number(last100));
        ColourRateBox(Last100, -1);
        TovoLoggerCommon::CheckEscapeWhileSending();
        OneHour->setText(QString::number(InfoRates::QsosInLastMinutes(60, now)));
        // The caption is the UTC start of the window: at 14:25 it reads 13:25.
        HourLbl->setText(now.addSecs(-3600).toString(QStringLiteral("hh:mm")));
        ColourRateBox(OneHour, -1);
        TovoLoggerCommon::CheckEscapeWhileSending();
        const int minute = now.time().minute();
        // The extra minute takes in the one now running. At 14:25 it asks for 26 minutes, and at
        // 14:00 for 1 and not 0.
        ClockHour->setText(QString::number(InfoRates::QsosInLastMinutes(minute + 1, now)));
        ClockHourLbl->setText(QStringLiteral("%1:00").arg(now.time().hour(), 2, 10, QLatin1Char('0')));
        // The hour is not over, so the goal is scaled to the part that has passed. With a goal of
        // 120 at minute 29, the box is compared with 120 * 30 / 60 = 60.
        ColourRateBox(ClockHour, int(std::nearbyint(double(m_goal) * (minute + 1) / 60.0)));
        BandChanges->setText(QString::number(std::max(m_bandChangeCount, 0)));
        SetBandChangesColor(m_bandChangeCount);
        UpdateCaption();
        Operator->setText(TovoLoggerCommon::OperatorCall());
        if (gMultiOpMode) {
            if (MultiOpManager* net = Manager())
                if (MultiStation* own = net->MyStation()) {
                    own->SetLast10(last10);
                    own->SetLast100(last100);
                }
        }
        TovoLoggerCommon::CheckEscapeWhileSending();
        DrawRateGraph();
    });
}

// Looks the goal up once an hour and answers from the cache in between. Callers that change the
// goals set m_goalHour to -1 to force a new lookup.
int InfoWindow::GoalForHour() {
    const QDateTime now = CW::UtcNow();
    const int hour = now.time().hour();
    if (hour == m_goalHour) return m_cachedGoal;
    // Stored before the lookup, so one that fails is not tried again on each refresh but waits for
    // the next hour or a reset.
    m_goalHour = hour;
    try {
        // The key is day and hour as dhh, the form the goal editor asks for: day 2 at 14 hours
        // gives 2 * 100 + 14 = 214.
        const int code = InfoRates::ContestDayNumber(now) * 100 + hour;
        // With no goal found the previous one stays in force.
        if (const auto goal = InfoRates::GoalAtOrBefore(code)) m_cachedGoal = *goal;
    } catch (...) {
        // The goal found before stays.
    }
    return m_cachedGoal;
}

// Zero is a real target here; just a negative value selects the hour's goal.
void InfoWindow::ColourRateBox(QLineEdit* box, int target) {
    SetBoxColour(box, InfoRates::RateBoxColour(box->text(), target < 0 ? m_goal : target));
}

// Sets two roles because line edits paint their background from Base and labels from Window; with
// one alone, half of the callers would see no colour.
void InfoWindow::SetBoxColour(QWidget* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
}

void InfoWindow::DrawRateGraph() {
    // Takes its own current time, a little later than the one used for the boxes.
    Graphing::GraphUpdateGraph(InfoRateGraph, m_goal, CW::UtcNow());
    lblRate->setText(gGraphMinutes == 30 ? QStringLiteral("Last 30 min") : QStringLiteral("Last 60 min"));
    lblGoal->setText(QString::number(m_goal));
    // A goal of 0 means none is set, so its label is hidden.
    lblGoal->setVisible(m_goal > 0);
}

void InfoWindow::ApplyGraphSettings() {
    // 30 picks the second item, and 12 leaves the span and the checks untouched. Other values,
    // including a missing setting or text that is not a number, fall back to 60 minutes and are
    // saved that way.
    const int minutes = CommonWithVemb::GetSetting(QStringLiteral("GraphMinutes"), 60).toInt();
    if (minutes == 30)
        SelectGraphItem(1, true);
    else if (minutes != 12)
        SelectGraphItem(0, true);
    const int average = CommonWithVemb::GetSetting(QStringLiteral("GraphAverage"), 1).toInt();
    // Maps the saved value to a menu index: 2 becomes item 3, 3 becomes item 4, and the rest
    // become item 2, no averaging. SelectGraphItem holds the reverse mapping, so change the two
    // together.
    SelectGraphItem(average == 2 ? 3 : average == 3 ? 4 : 2, true);
}

// Treats the menu as two exclusive groups, items 0 and 1 and items 2 to 4, and a choice in one
// leaves the other alone. An index above 4 would clear the averaging checks.
void InfoWindow::SelectGraphItem(int index, bool save) {
    if (index <= 1) {
        gGraphMinutes = index == 0 ? 60 : 30;
        // Set outright, not toggled: a click on the item already checked has just unchecked it,
        // and this puts the mark back.
        mnu_GraphItem[0]->setChecked(index == 0);
        mnu_GraphItem[1]->setChecked(index == 1);
        if (save) CommonWithVemb::SaveSetting(QStringLiteral("GraphMinutes"), gGraphMinutes);
        return;
    }
    // Items 2, 3 and 4 are stored as 1, 2 and 3.
    gGraphAverage = index == 3 ? 2 : index == 4 ? 3 : 1;
    for (int i = 2; i < 5; ++i) mnu_GraphItem[size_t(i)]->setChecked(i == index);
    if (save) CommonWithVemb::SaveSetting(QStringLiteral("GraphAverage"), gGraphAverage);
}

void InfoWindow::UpdateCaption() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    const auto radio = stn ? stn->ActiveRadio() : nullptr;
    bool rst = false;
    try {
        // If the contest's own code throws, the caption is built as for a contest without RST, so
        // a failing contest can't block it.
        rst = contest && contest->IsRSTContest();
    } catch (...) {
        rst = false;
    }
    // Without a focused window the number could be below 1; radio 1 is then used to find the last
    // QSO number.
    const int focusRadio = stn ? std::max(stn->FocusWindowNr(), 1) : 1;
    // The caption gets the number of the next contact: after number 41 it is built with 42.
    setWindowTitle(InfoRates::CaptionText(stn ? stn->MyCall() : QString(), rst, radio ? radio->Mode() : QString(),
                                          log ? log->SentExchange() : QString(),
                                          TovoLoggerCommon::LastQSONrFor(focusRadio) + 1));
}

void InfoWindow::EditGoals_Click() {
    CommonWithVemb::Guard(this, "EditGoals_Click", [&] {
        TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change QSO Goals by Hour"), QStringLiteral("Goal"),
                                              QStringLiteral("Hour (dhh)"), QStringLiteral("Goal (Q's)"), QString(),
                                              false, this);
        // Drops the cached goal; otherwise an edit for this hour would not show until the next one
        // began.
        m_goalHour = -1;
        UpdateRates();
        Refocus();
    });
}

void InfoWindow::SetGoal_Click() {
    CommonWithVemb::Guard(this, "SetGoal_Click", [&] {
        // Has to happen before the dialog, since exec() holds this method until the dialog is
        // closed.
        if (stn && stn->ActiveRadio()) stn->ActiveRadio()->SuspendRadioTimeout();
        ImportGoals dialog(this);
        dialog.exec();
        // Copied while the dialog still exists. The result of exec() isn't looked at, so the goal
        // is looked up again after a cancel too.
        strGoalBand = dialog.strGoalBand;
        m_goalHour = -1;
        UpdateRates();
    });
}

// ---- band changes ----

void InfoWindow::SetBandChangesColor(int count) {
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    // A limit of 0 stands for "no limit", and a missing contest is treated the same way.
    const int max = log ? log->BandChangeCountMax() : 0;
    SetBoxColour(BandChanges, InfoRates::BandChangesColour(count, max));
}

// Throws the running count away and builds it again from the log, for changes that can't be
// followed by adding one.
void InfoWindow::ResetBandChanges() {
    m_countHour = -1;
    SetInitialBandChangeCount();
    BandChanges->setText(QString::number(std::max(m_bandChangeCount, 0)));
    SetBandChangesColor(m_bandChangeCount);
}

// Counts the band changes of the current hour from the log. The count is 0 without a contest or
// database, and also in a contest with neither a limit nor a timer, where reading the log would
// serve no purpose.
void InfoWindow::SetInitialBandChangeCount() {
    m_bandChangeCount = 0;
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!log || !contest || !DBInterface::gLogDatabase) return;
    if (log->BandChangeCountMax() == 0 && log->BandChangeTimerDuration() == 0) return;
    try {
        const QDateTime now = CW::UtcNow();
        m_countHour = now.time().hour();
        // The contacts below are judged in time order, so bands remembered from an earlier pass
        // have to go first. The "order by TS" in the query matters for the same reason.
        log->ClearLastQSOBands();
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select * from ZUZOR where ") + contest->SQLWhereString() + QStringLiteral(" order by TS"),
            QVariantList{});
        for (; !rs.Eof(); rs.MoveNext()) {
            // The query brings the contest's whole log; the hour is picked out here, row by row.
            if (!TovoLoggerCommon::IsSameHour(DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS"))), now)) continue;
            Contact c;
            c.FromRow(rs, true);
            if (log->IsCountableBandChange(c)) {
                ++m_bandChangeCount;
                if (m_lastBandChange < QDateTime(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC)) m_lastBandChange = c.Timestamp();
            }
        }
        BandChanges->setText(QString::number(m_bandChangeCount));
    } catch (const std::exception& e) {
        // The count reached before the error stays in m_bandChangeCount, though the box isn't
        // updated here.
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Err 0 - ") + QString::fromUtf8(e.what()));
    }
}

// Carries the count forward by one logged contact, without reading the log again.
void InfoWindow::CountBandChange(Contact& contact) {
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!log) return;
    // Uses the contact's own hour and not the clock's. A contact stamped 14:00 after a count for
    // hour 13 starts again from 0.
    const int hour = contact.Timestamp().time().hour();
    if (hour != m_countHour) {
        m_bandChangeCount = 0;
        m_countHour = hour;
    }
    // Exactly one contact in the log means that this is the contest's first, so a count left from
    // before can't apply. This relies on the contact being stored before the signal arrives.
    if (DBInterface::gLogDatabase && contest &&
        DBInterface::gLogDatabase->Scalar(QStringLiteral("select count(*) from ZUZOR where ") + contest->SQLWhereString())
                .toInt() == 1)
        m_bandChangeCount = 0;
    // In this contest a multiplier is exempt. The return comes before IsCountableBandChange, which
    // is therefore not asked about such a contact.
    if (log->ContestName() == QLatin1String("9ACW") && DBInterface::IsMultiplier(contact)) return;
    if (!log->IsCountableBandChange(contact)) return;
    ++m_bandChangeCount;
    // Restarts the band timer, since GMTTimer_Timer measures from this moment.
    m_lastBandChange = contact.Timestamp();
    BandChanges->setText(QString::number(m_bandChangeCount));
    SetBandChangesColor(m_bandChangeCount);
}

// Shows the timer and the count according to what the contest limits. LayoutSections hides these
// controls and calls this last, so the decision on what is seen is made here.
void InfoWindow::ShowBandChangeControls() {
    const auto log = stn ? stn->CurrentContestInstance() : nullptr;
    const int duration = log ? log->BandChangeTimerDuration() : 0;
    const int max = log ? log->BandChangeCountMax() : 0;
    if (!InfoWindowSettingOn("RatesSectionVisible")) {
        for (QWidget* w : {static_cast<QWidget*>(TimeOnBandFrame), static_cast<QWidget*>(BandChangelbl),
                           static_cast<QWidget*>(BandChanges)})
            w->hide();
        return;
    }
    const QString name = log ? log->ContestName() : QString();
    TimeOnBandFrame->setVisible(duration > 0);
    if (duration > 0) {
        // The log pointer is good at this point: without a log the duration is 0 and this branch
        // isn't entered. A duration of 10 in ARIDX, or in IARU as multi-one, gives "10 min B/M
        // timer", elsewhere "10 min band timer".
        const bool bm = name == QLatin1String("ARIDX") || (name == QLatin1String("IARU") && log->IsMultiOne());
        TimeOnBandFrame->setTitle(QString::number(duration) +
                                  (bm ? QStringLiteral(" min B/M timer") : QStringLiteral(" min band timer")));
    }
    BandChangelbl->setText(name == QLatin1String("IOTA") || name == QLatin1String("SPDX") ? QStringLiteral("B/M Chgs")
                                                                                           : QStringLiteral("Band Chgs"));
    BandChangelbl->setVisible(max > 0);
    BandChanges->setVisible(max > 0);
}

void InfoWindow::GMTTimer_Timer() {
    CommonWithVemb::Guard(this, "stn_GMTTimer", [&] {
        const QDateTime now = CW::UtcNow();
        const auto log = stn ? stn->CurrentContestInstance() : nullptr;
        // A new hour clears the count even when nobody logs a contact. CountBandChange does the
        // same by the contact's time, and both use m_countHour, so whichever runs first does the
        // reset.
        if (now.time().hour() != m_countHour) {
            m_countHour = now.time().hour();
            m_bandChangeCount = 0;
            BandChanges->setText(QStringLiteral("0"));
            SetBandChangesColor(0);
        }
        const int duration = log ? log->BandChangeTimerDuration() : 0;
        if (duration > 0) {
            // Time runs from the last countable change, which CountBandChange sets. The returned
            // text and colour belong together.
            const InfoRates::BandTimer timer = InfoRates::BandTimerFor(duration, m_lastBandChange.secsTo(now));
            TimeOnBand->setText(timer.text);
            SetBoxColour(TimeOnBand, timer.colour);
        }
        if (gMultiOpMode && log) {
            // Multi-two shows which run station this is. Multi-one shows RUN or MULT, and there
            // the label appears just in the contests for which IsCQWWMS is true.
            if (log->IsMultiTwo()) {
                Run1Run2->setText(ContestPlugInAPI().Run1Run2Val() == 2 ? QStringLiteral("Run2") : QStringLiteral("Run1"));
                // LayoutSections hides this label on each pass, and this line brings it back at
                // the next tick.
                Run1Run2->setVisible(mnu_RatesSection->isChecked());
            } else if (log->IsMultiOne()) {
                Run1Run2->setText(ContestPlugInAPI().Run1Run2Val() == 2 ? QStringLiteral("MULT") : QStringLiteral("RUN"));
                Run1Run2->setVisible(log->IsCQWWMS() && mnu_RatesSection->isChecked());
            }
            Run1Run2->raise();
            // Keeps the x set by LayoutSections and hangs the label 765 twips below the top of the
            // operator's call.
            Run1Run2->move(Run1Run2->x(), Operator->y() + InfoWindowPx(765));
        }
        if (gMultiOpMode) {
            // Brings the list up soon after it is switched on. The rows are filled before the
            // layout, because the layout uses the list's height.
            if (!StationList->isVisible() && mnu_MultiUserSection->isChecked()) {
                RefreshStationList();
                LayoutSections();
            } else if ((QDateTime::currentMSecsSinceEpoch() / 1000) % 20 == 0) {
                // Runs on ticks that fall in a second divisible by 20; with one tick a second that
                // is once in 20 seconds.
                RefreshStationList();
            }
        }
    });
}

// ---- lines and messages ----

void InfoWindow::ShowSpot(const std::shared_ptr<PacketSpot>& spot) {
    CommonWithVemb::Guard(this, "stn_SpotSelected", [&] {
        // CQ entries don't describe a spotted station, so the lines stay as they are.
        if (!spot || spot->IsCQ()) return;
        const auto contact = stn ? stn->ActiveContact() : nullptr;
        // Once two characters of a call are typed, the country and sun lines belong to that call
        // and a spot must not overwrite them. The spot line itself is updated either way.
        if (!contact || contact->CallSign().size() < 2) {
            Label1[1]->setText(spot->Country().Description());
            const QString sun = spot->Country().SunDescription();
            Label1[2]->setText(sun);
            // The colour hangs on the wording: a description that speaks of "minutes" is shown in
            // red. If that text is changed or translated, this test and the one in
            // ShowContactLines have to follow.
            SetLabelColor(Label1[2], sun.contains(QLatin1String("minutes")) ? kInfoWindowRed : kInfoWindowBlack);
        }
        ShowSpotLine(*spot);
    });
}

void InfoWindow::ShowSpotLine(const PacketSpot& spot) {
    Label1[0]->setText(spot.CallSign() + QStringLiteral(" - ") + spot.SpotDescription(CW::UtcNow()));
}

void InfoWindow::ct_CallsignChanged() {
    // When the call is wiped, the lines keep the last station's details.
    if (!ct || ct->CallSign().isEmpty()) return;
    ShowContactLines(*ct);
    const auto radio = stn ? stn->ActiveRadio() : nullptr;
    // Looks for a spot of this call at the active radio's frequency. If there is none, the spot
    // line keeps its earlier text.
    if (gSpotManager && radio)
        if (const auto spot = gSpotManager->CheckForSpotAtFrequency(radio->Frequency(), ct->CallSign(), false, {}))
            ShowSpotLine(*spot);
}

void InfoWindow::ShowContactLines(const Contact& contact) {
    Label1[1]->setText(contact.Description());
    const QString sun = contact.Country().SunDescription();
    Label1[2]->setText(sun);
    SetLabelColor(Label1[2], sun.contains(QLatin1String("minutes")) ? kInfoWindowRed : kInfoWindowBlack);
}

void InfoWindow::stn_WWVArrived(const QString& text) { Label1[3]->setText(text); }

// Adds a time-stamped line at the end of the message box, trims the oldest text when the box has
// grown too long, and scrolls to the newest line. Texts that IsListedMessage rejects leave no
// trace.
void InfoWindow::stn_MessageArrived(const QString& text, quint32 colour) {
    CommonWithVemb::Guard(this, "stn_MessageArrived", [&] {
        if (!InfoRates::IsListedMessage(text)) return;
        // A cursor of its own, so the text goes to the end wherever the reader has clicked or
        // selected.
        QTextCursor cursor(MsgTextBox->document());
        cursor.movePosition(QTextCursor::End);
        QTextCharFormat format = cursor.charFormat();
        // The values are 0x00BBGGRR: 0 is black, 255 is red and 16711680 (0xFF0000) is blue. Black
        // is normal at 10 points, the two others bold at 12. With another value the format found
        // at the cursor is kept.
        if (colour == 0 || colour == 255 || colour == 16711680) {
            format.setForeground(FromWindowsColour(colour));
            format.setFontWeight(colour == 0 ? QFont::Normal : QFont::Bold);
            format.setFontPointSize(colour == 0 ? 10 : 12);
        }
        QTextBlockFormat block = cursor.blockFormat();
        block.setAlignment(Qt::AlignLeft);
        cursor.setBlockFormat(block);
        QString line = CW::UtcNow().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text;
        const bool dot = text == QLatin1String(".");
        // A lone "." gets no line end, and a message that already contains a line break gets no
        // extra one.
        if (!dot && !text.contains(QLatin1Char('\n'))) line += QLatin1Char('\n');
        // Peers and the cluster write these: always plain text.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Has to follow the replacement of the pair above; the other way round, a "\r\n" would
        // turn into two line breaks.
        line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(line, format);
        // A dot skips the trimming and scrolling; the next full message takes care of both.
        if (dot) return;
        // The document counts its closing paragraph mark as a character, hence the 1 taken off.
        const int length = MsgTextBox->document()->characterCount() - 1;
        if (length > kMessageLimit) {
            QTextCursor cut(MsgTextBox->document());
            cut.setPosition(0);
            // Selects from the start up to the last kMessageKeep characters and removes that.
            // Trimming well below the limit spares a cut at each message, and kMessageKeep must
            // not exceed kMessageLimit, or this position could be negative. The cut goes by
            // characters, so the first line left may be a partial one.
            cut.setPosition(length - kMessageKeep, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        MsgTextBox->moveCursor(QTextCursor::End);
        MsgTextBox->verticalScrollBar()->setValue(MsgTextBox->verticalScrollBar()->maximum());
    });
}

QString InfoWindow::MessageText() const { return MsgTextBox->toPlainText(); }

// Levels outside 0 to 100 are pinned to the ends, since QProgressBar ignores a value out of its
// range.
void InfoWindow::stn_RecordLevel(int level) { RecLevel2->setValue(std::clamp(level, 0, 100)); }

// The setting supplies the host, and its path and query are replaced here. An empty call still
// gives a valid URL, with an empty "c" item.
QUrl InfoWindow::RbnSpotPage(const QString& myCall) {
    QUrl url(CommonWithVemb::GetSetting(QStringLiteral("RBN Spot Host"), QStringLiteral("https://www.reversebeacon.net")));
    url.setPath(QStringLiteral("/dxsd1/dxsd1.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("0"));
    query.addQueryItem(QStringLiteral("c"), myCall);
    query.addQueryItem(QStringLiteral("t"), QStringLiteral("dx"));
    url.setQuery(query);
    return url;
}

// ---- layout and View menu ----

void InfoWindow::FlipViewItem(QAction* item) {
    // The check has already flipped when triggered arrives, so this saves the new state. The
    // layout follows from the menu's aboutToHide handler.
    CommonWithVemb::SaveSetting(item->data().toString(), item->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void InfoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        // Includes the hidden lines, whose geometry LayoutSections leaves alone.
        for (QLabel* l : Label1) l->resize(std::max(0, width() - l->x()), l->height());
        LayoutSections();
    });
}

// The goal buttons are as wide as their captions need.
int InfoWindow::GoalButtonWidth() const {
    // The wider caption sets the width for both buttons, with 1150 twips as the least. The caption
    // of EditGoals contains the goal, so its need varies.
    return std::max({InfoWindowPx(1150), SetGoal->sizeHint().width(), EditGoals->sizeHint().width()});
}

// Smaller than it opens, it still shows every line and section whole: the messages box, which
// scrolls, shrinks to a few lines, and the rates section keeps its boxes, goal buttons and
// level bar side by side.
QSize InfoWindow::minimumSizeHint() const {
    // These sums mirror LayoutSections and PlaceStatusAndMessages and must change with them. With
    // the sections on and no station list, the height in twips is 4 * 265 + 1825 + 265 + 500 =
    // 3650.
    const int gap = InfoWindowPx(25);
    int height = 0;
    for (const char* line : {"CallframeSpotVisible", "CountryInfoVisible", "SunriseSunsetVisible", "WWVMessagesVisible"})
        if (InfoWindowSettingOn(line)) height += InfoWindowPx(kLineHeight) + gap;
    // With the rates section shown and goal captions that fit 1150 twips, the width is 3400 + 100
    // + 2400 + 300 = 6200 twips. Wider captions raise the 2400.
    int width = InfoWindowPx(4 * 800 + 200);
    if (InfoWindowSettingOn("RatesSectionVisible")) {
        height += InfoWindowPx(kRatesHeight) + gap;
        const int besideRates = std::max(InfoWindowPx(2400), 2 * GoalButtonWidth() + InfoWindowPx(50));
        width += InfoWindowPx(100) + besideRates + InfoWindowPx(300);
    }
    if (StationListShown()) height += StationList->height() + gap;
    height += InfoWindowPx(kLineHeight) + gap;
    if (InfoWindowSettingOn("MessagesVisible")) height += InfoWindowPx(kMinimumMessagesHeight);
    return {width, height};
}

// Stacks the sections downwards with y as the running top edge; a hidden section adds nothing to
// it, so the ones below move up. Visibility is read from the saved settings, which must therefore
// be written before this is called.
void InfoWindow::LayoutSections() {
    // Stops a layout from starting inside another one, should moving or showing a child lead back
    // here.
    if (m_layingOut) return;
    m_layingOut = true;
    const int lineH = InfoWindowPx(kLineHeight);
    int y = 0;
    const char* lineSettings[] = {"CallframeSpotVisible", "CountryInfoVisible", "SunriseSunsetVisible",
                                  "WWVMessagesVisible"};
    for (int i = 0; i < 4; ++i) {
        QLabel* line = Label1[size_t(i)];
        if (InfoWindowSettingOn(lineSettings[i])) {
            line->setGeometry(InfoWindowPx(60), y, std::max(0, width() - InfoWindowPx(60)), lineH);
            line->show();
            y += lineH + InfoWindowPx(25);
        } else {
            line->hide();
        }
    }
    Label1[4]->hide();
    QWidget* rateParts[] = {RatesFrame, Operator, SetGoal, EditGoals, RecLevel2};
    if (InfoWindowSettingOn("RatesSectionVisible")) {
        const int top = y;
        // Right edge of the rates frame: four boxes at a pitch of 800 twips plus 200 for margins.
        // The controls beside the frame are measured from it.
        const int right = InfoWindowPx(4 * 800 + 200);
        RatesFrame->setGeometry(0, top, right, InfoWindowPx(kRatesHeight));
        Operator->setGeometry(right + InfoWindowPx(100), top + InfoWindowPx(75), InfoWindowPx(2400), InfoWindowPx(400));
        const int goalWidth = GoalButtonWidth();
        SetGoal->setGeometry(right + InfoWindowPx(100), top + InfoWindowPx(1430), goalWidth, InfoWindowPx(330));
        EditGoals->setGeometry(SetGoal->x() + goalWidth + InfoWindowPx(50), top + InfoWindowPx(1430), goalWidth, InfoWindowPx(330));
        // Tied to the window's right edge, unlike its neighbours, so it moves when the window is
        // widened.
        RecLevel2->setGeometry(width() - InfoWindowPx(250), top + InfoWindowPx(85), InfoWindowPx(150), InfoWindowPx(1300));
        // The middle of the level bar, which starts at 85 and is 1300 high. The timer frame, 760
        // high, starts 380 above it and so is centred on the bar.
        const int centre = top + InfoWindowPx(85) + InfoWindowPx(650);
        TimeOnBandFrame->setGeometry(right + InfoWindowPx(1200), centre - InfoWindowPx(380), InfoWindowPx(1420), InfoWindowPx(760));
        const int middle = TimeOnBandFrame->x() + TimeOnBandFrame->width() / 2;
        BandChangelbl->setGeometry(right + InfoWindowPx(100), centre - InfoWindowPx(330), InfoWindowPx(1000), InfoWindowPx(220));
        BandChanges->setGeometry(right + InfoWindowPx(100), centre - InfoWindowPx(100), InfoWindowPx(1000), InfoWindowPx(430));
        (void)middle;
        Run1Run2->setGeometry(right + InfoWindowPx(100), centre - InfoWindowPx(800), InfoWindowPx(1200), InfoWindowPx(400));
        for (QWidget* w : rateParts) w->show();
        // Hidden for the moment: ShowBandChangeControls at the end shows the ones the contest
        // needs, and Run1Run2 waits for the next GMTTimer_Timer.
        for (QWidget* w : {static_cast<QWidget*>(BandChangelbl), static_cast<QWidget*>(BandChanges),
                           static_cast<QWidget*>(TimeOnBandFrame), static_cast<QWidget*>(Run1Run2)})
            w->hide();
        y = top + RatesFrame->height() + InfoWindowPx(25);
    } else {
        for (QWidget* w : rateParts) w->hide();
        for (QWidget* w : {static_cast<QWidget*>(BandChangelbl), static_cast<QWidget*>(BandChanges),
                           static_cast<QWidget*>(TimeOnBandFrame), static_cast<QWidget*>(Run1Run2)})
            w->hide();
    }
    // Moved and widened even while hidden, so it is in place when it appears; just a list that is
    // shown pushes y down.
    StationList->move(0, y);
    StationList->resize(width(), StationList->height());
    if (StationListShown()) y += StationList->height() + InfoWindowPx(25);
    PlaceStatusAndMessages(y);
    // Has to come after the rates block, which hides the band controls in both of its branches.
    ShowBandChangeControls();
    m_layingOut = false;
}

// The status line is placed whatever the settings say, and the messages box gets the height that
// is left.
void InfoWindow::PlaceStatusAndMessages(int y) {
    Status->setGeometry(InfoWindowPx(60), y, std::max(0, width() - InfoWindowPx(60)), InfoWindowPx(kLineHeight));
    y += Status->height() + InfoWindowPx(25);
    if (InfoWindowSettingOn("MessagesVisible")) {
        // Keeps two lines even when less room is left; the box then runs past the window's lower
        // edge and is not squeezed to nothing.
        MsgTextBox->setGeometry(0, y, width(), std::max(InfoWindowPx(kMinimumMessagesHeight), height() - y));
        MsgTextBox->show();
    } else {
        MsgTextBox->hide();
    }
}

void InfoWindow::ShowViewMenu(const QPoint& globalPos) { mnu_View->popup(globalPos); }

// Handles clicks on the bare window. Clicks on the controls come through eventFilter, which
// follows the same pattern.
void InfoWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) ShowViewMenu(event->globalPosition().toPoint());
    else Refocus();
    event->accept();
}

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    // Keys typed here are handed to the entry window's handling. A code of 0 means that the key
    // has no translation, and Qt's normal handling takes it.
    if (gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sorts presses from the widgets it is installed on, from the most specific to the general:
// station rows, then the graph, then the rest. Returning true ends the event here, and false lets
// the widget handle it as well.
bool InfoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (const StationRow& row : m_rows) {
            if (watched == row.NetStatus) {
                // The station number travels as a property on the widget, so the click can be
                // matched to a station without relying on the row's position.
                NetStatus_MouseDown(row.NetStatus->property("station").toInt(), mouse->button());
                return true;
            }
            if (watched == row.StationRun) {
                if (mouse->button() == Qt::RightButton) {
                    ShowViewMenu(mouse->globalPosition().toPoint());
                } else {
                    RefreshStationList();
                    Refocus();
                }
                return true;
            }
            // Just the right button is taken here. A left click drops out of the loop to the
            // general rule below, which gives the focus back.
            if (watched == row.StationPassFreq && mouse->button() == Qt::RightButton) {
                ShowViewMenu(mouse->globalPosition().toPoint());
                return true;
            }
        }
        if (watched == InfoRateGraph && mouse->button() == Qt::RightButton) {
            if (gMainWindow) {
                // exec() returns once the menu is closed, so the update after it already draws
                // with the new choice.
                gMainWindow->mnu_Graph->exec(mouse->globalPosition().toPoint());
                UpdateRates();
            }
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            ShowViewMenu(mouse->globalPosition().toPoint());
            return true;
        }
        // The messages box keeps a left click, so that its text can be selected; elsewhere the
        // click returns the focus to the entry window.
        if (watched != MsgTextBox->viewport()) Refocus();
        return false;
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == MsgTextBox || watched == Last10 || watched == Last100 || watched == OneHour ||
         watched == ClockHour || watched == BandChanges)) {
        // Typing here changes nothing; the keys are dropped.
        if (watched != MsgTextBox) Refocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Gives null both when there is no manager and when the global holds another type, so callers have
// to test the result.
MultiOpManager* InfoWindow::Manager() const { return dynamic_cast<MultiOpManager*>(gMultiOpManager); }

// ---- the one window ----

namespace InfoWindowRegistry {

InfoWindow* Instance() { return InfoWindowOne::Instance(gMainWindow); }

InfoWindow* LoadedInstance() { return InfoWindowOne::Loaded(); }

// Files a way to open the window under the same name that Form_Load uses for the open flag.
// Nothing is created here; the function runs when the registry calls it.
void Register() {
    WindowRegistry::Register(kInfoWindowName, []() -> QWidget* { return Instance(); });
}

}  // namespace InfoWindowRegistry
