/*
 * Builds the one or two entry windows and carries them from program start to program end. The
 * constructor creates the controls and runs Form_Initialize, where the first window also starts
 * the program and the station. Form_Load then brings up timers, ports, keying and the other
 * windows, and window 2 leaves it early because window 1 owns the shared equipment. Layout is
 * reckoned in twips from the current contest's fields and runs again on a resize or a contest
 * change. The windows find each other through gEntryWindow1 and gEntryWindow2. gIsShuttingDown and
 * m_isUnloaded decide which unload steps run and keep them to one pass.
 */
#include "entry/entry_window.h"
#include "entry/status_colours.h"
#include "logdb/contact_persistence.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "entry/entry_network.h"
#include "digital/window/digital_window.h"
#include "core/digital_window_active.h"
#include "core/help_pages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "contests/user_def_contest.h"
#include "contest/contest.h"
#include "contest/contest_digital_modes.h"
#include "core/mode.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "windows/about_window.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/program_services.h"
#include "station/scheduler.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "station/opened_logs.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "windows/band_map.h"
#include "entry/entry_keys.h"
#include "entry/globals.h"
#include "entry/notes_sessions.h"
#include "network/serial_numbers_table.h"  // logging road
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/database_init.h"
#include "logdb/log_queries.h"
#include "logdb/logged_calls.h"
#include "network/globals.h"
#include "network/tovo_interface.h"
#include "platform/comm_port_array.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "platform/msg_box_async.h"
#include "platform/test_ports.h"
#include "platform/window_placement.h"
#include "radio/cw/shared_block.h"
#include "radio/frequency_manager.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/hidden_main_window.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using SharedCode::kTwipsPerPixel;

namespace {

// An on/off setting ("True"/"False", any case).
bool IsOn(const QString& key) { return GetSetting(key, false).toUpper() == QStringLiteral("TRUE"); }

// Rounds to the nearest pixel instead of cutting off. Left, Top, WidthOf and HeightOf convert
// whole pixels back, so a twip value written to a control and then read again can differ by up to
// half a pixel.
int Px(int twips) { return qRound(double(twips) / kTwipsPerPixel); }

// Window frame in twips around the client area: side borders, and caption plus borders.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 465;

void SetLeft(QWidget* w, int twips) { w->move(Px(twips), w->y()); }
void SetTop(QWidget* w, int twips) { w->move(w->x(), Px(twips)); }
// The size setters keep at least one pixel, because the layout arithmetic can give zero or a
// negative number in a very small window.
void SetWidth(QWidget* w, int twips) { w->resize(std::max(1, Px(twips)), w->height()); }
void SetHeight(QWidget* w, int twips) { w->resize(w->width(), std::max(1, Px(twips))); }
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), std::max(1, Px(width)), std::max(1, Px(height)));
}
// A bold value of -1 leaves the weight as it is, 0 clears it and 1 sets it, so a caller can change
// the size alone.
void SetFontSize(QWidget* w, double points, int bold = -1) {
    QFont f = w->font();
    f.setPointSizeF(points);
    if (bold >= 0) f.setBold(bold != 0);
    w->setFont(f);
}
void SetForeColor(QWidget* w, const QColor& color) {
    // The status line is written every few contacts of a rescore, mostly in the colour it has.
    const QPalette& current = w->palette();
    // An equal colour counts only when the widget has a palette of its own. A colour inherited
    // from the parent may look the same now but would change with the parent, so it is still set
    // explicitly.
    if (w->testAttribute(Qt::WA_SetPalette) && current.color(QPalette::WindowText) == color &&
        current.color(QPalette::Text) == color)
        return;
    QPalette p = current;
    p.setColor(QPalette::WindowText, color);
    // Labels draw with WindowText and line edits with Text. Setting both roles lets one helper
    // serve either kind of control.
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// The About window shown while window 1 loads; gone once the load ends, whichever way.
QPointer<About> gSplash;
// Deletes a splash still standing before it makes a new one. The pointer is a QPointer, which
// turns null when the window is destroyed, so deleting through it again does nothing.
void ShowSplash() {
    delete gSplash;
    gSplash = new About;
    gSplash->setAttribute(Qt::WA_ShowWithoutActivating);
    gSplash->show();
}
void UnloadSplash() { delete gSplash; }
// Its destructor runs on every way out of the load body, early return and exception included.
// LoadWindows has normally removed the splash before then, and the second removal finds a null
// pointer.
struct SplashEnd {
    ~SplashEnd() { UnloadSplash(); }
};

}  // namespace

// ================================================================ creation

EntryWindow::EntryWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(kEntryWindowName);
    TovoLoggerCommon::SetHelpContext(this, 1);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setMouseTracking(true);
    CreateControls();
    EntryKeys::InstallKeyPreview(this);  // keyboard
    BandMaps::InstallWheelZoom(this);    // the wheel zooms the band map of the window's radio
    // Comes last because Form_Initialize fills the function keys and clears the boxes, so every
    // control must exist. It also decides whether this object is window 1 or window 2.
    Form_Initialize();
}

EntryWindow::~EntryWindow() {
    if (!m_isUnloaded) {
        // Deleted without a close (program end): the unload still runs, once.
        m_isUnloaded = true;
        const bool shutting = gIsShuttingDown;
        // With the flag raised, the unload takes its program-end branches: timers are released,
        // and closing window 2 neither swaps radios nor moves the focus. The former value is put
        // back afterwards.
        gIsShuttingDown = true;
        CommonWithVemb::Guard(kEntryWindowName, "Form_Unload", [&] { m_radioNr == 2 ? UnloadWindow2() : UnloadWindow1(); });
        gIsShuttingDown = shutting;
    }
    // The globals are raw pointers, so each is cleared when it still names this window. A pointer
    // that already names another window is left alone.
    if (gEntryWindow1 == this) gEntryWindow1 = nullptr;
    if (gEntryWindow2 == this) gEntryWindow2 = nullptr;
}

// A marker is a step that is also remembered in m_marker, from which Form_Load builds its error
// report. Step writes to the list only, so a step taken after a marker does not change the tag of
// a later report.
void EntryWindow::Marker(const QString& marker) {
    m_marker = marker;
    m_steps << marker;
}

void EntryWindow::Step(const QString& step) { m_steps << step; }

// Records the step with the prefix "skip " and also writes a trace line, so the list tells a step
// that was passed over from one that ran.
void EntryWindow::Skip(const QString& step) {
    m_steps << QStringLiteral("skip ") + step;
    TovoLoggerCommon::TraceLine(QStringLiteral("EntryWindow %1: %2 not available, skipped").arg(m_radioNr).arg(step),
                                TovoLoggerCommon::kTraceGeneral);
}

void EntryWindow::SetRadioNr(int nr) {
    // The number is kept twice, as an int for the window's own code and as text in the RadioNr
    // property. Change it only here, so that the two stay equal.
    m_radioNr = nr;
    setProperty("RadioNr", QString::number(nr));
}

void EntryWindow::SetGridSquareText(const QString& text) {
    if (GridSquareText) GridSquareText->setText(text);
}

void EntryWindow::SetExchange1Text(const QString& text) {
    if (Exchange1Text) Exchange1Text->setText(text);
}

QString EntryWindow::ReceivedNumberText() const { return RcvNrText ? RcvNrText->text() : QString(); }

void EntryWindow::SetReceivedNumberText(const QString& text) {
    if (RcvNrText) RcvNrText->setText(text);
}

void EntryWindow::NextTab() {
    // focusWidget gives the child of this window that last had the focus, even while another
    // window is active. Without such a child the tab step starts at the call field.
    QWidget* from = focusWidget();
    NextTab(from && isAncestorOf(from) ? from : CallSign, false);
}

bool EntryWindow::CallShowsSingleNewMultColor() const { return CallSign && CallColor() == gColorRed; }

// These names are the object names of the boxes, the keys of m_fields and the names by which a
// contest's layout items find their box. A new exchange box must be added here, or
// PlaceContestFields throws when a contest asks for it.
const QStringList& EntryWindow::ExchangeFieldNames() {
    static const QStringList names = {"SNTText",       "RCVText",     "SntNrText",      "RcvNrText", "NameText",
                                      "Exchange1Text", "SectionText", "CQZoneText",     "PowerText", "GridSquareText",
                                      "SSExchange",    "CommentText", "MiscText"};
    return names;
}

QLineEdit* EntryWindow::ExchangeField(const QString& name) const { return m_fields.value(name, nullptr); }

// Creates every control once, at a design position in twips. Most of these positions are
// provisional, since LayoutEntryControls and PlaceContestFields place them again for the real
// window size and contest. The menus come first because the layout takes the menu bar.
void EntryWindow::CreateControls() {
    setFont(QFont(QStringLiteral("Arial"), 8));
    CreateMenus();
    client = new QWidget(this);
    client->setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(client);

    const QFont fieldFont(QStringLiteral("Arial"), 11, QFont::Bold);
    const QFont smallFont(QStringLiteral("MS Sans Serif"), 8);
    auto button = [&](const QString& caption, int left, int top, int width, int height) {
        auto* b = new QPushButton(caption, client);
        b->setFont(smallFont);
        // The buttons never take the focus, so a mouse click leaves the keyboard in the call or
        // exchange box the operator was typing in.
        b->setFocusPolicy(Qt::NoFocus);
        Place(b, left, top, width, height);
        return b;
    };
    auto label = [&](const QString& caption, int left, int top, int width, int height) {
        auto* l = new QLabel(caption, client);
        l->setFont(smallFont);
        Place(l, left, top, width, height);
        return l;
    };

    // The design size counts the frame, while resize sets the client area: 7845 - 120 = 7725 twips
    // wide and 4755 - 465 = 4290 twips high.
    resize(Px(7845 - kFrameWidth), Px(4755 - kFrameHeight));

    CallFrame = new QGroupBox(client);
    CallFrame->setObjectName(QStringLiteral("CallFrame"));
    CallFrame->setFont(QFont(QStringLiteral("MS Sans Serif"), 10, QFont::Bold));
    Place(CallFrame, 0, 0, 1775, 735);
    CallSign = new QLineEdit(CallFrame);
    CallSign->setAccessibleName(QStringLiteral("Call"));
    CallSign->setObjectName(QStringLiteral("CallSign"));
    CallSign->setMaxLength(15);
    CallSign->setFont(fieldFont);
    Place(CallSign, 45, 290, 1655, 390);

    ZUZORFrame = new QGroupBox(client);
    ZUZORFrame->setObjectName(QStringLiteral("ZUZORFrame"));
    ZUZORFrame->setToolTip(QStringLiteral("No info yet..."));
    Place(ZUZORFrame, 1800, 50, 3555, 675);
    // All exchange boxes start hidden on the same spot. PlaceContestFields later spreads out and
    // shows those the current contest uses.
    for (const QString& name : ExchangeFieldNames()) {
        auto* field = new QLineEdit(ZUZORFrame);
        field->setObjectName(name);
        field->setFont(fieldFont);
        Place(field, 50, 240, 615, 390);
        field->hide();
        m_fields.insert(name, field);
    }
    // What the operator types into all contest long: no window opened anew covers it.
    Platform::KeepClear(CallFrame);
    Platform::KeepClear(ZUZORFrame);
    // The named members point at the same boxes as the map and own nothing. The index operator
    // would insert a null pointer for a misspelt name, so each name here must be one of
    // ExchangeFieldNames.
    SNTText = m_fields["SNTText"];
    RCVText = m_fields["RCVText"];
    SntNrText = m_fields["SntNrText"];
    RcvNrText = m_fields["RcvNrText"];
    NameText = m_fields["NameText"];
    Exchange1Text = m_fields["Exchange1Text"];
    SectionText = m_fields["SectionText"];
    CQZoneText = m_fields["CQZoneText"];
    PowerText = m_fields["PowerText"];
    GridSquareText = m_fields["GridSquareText"];
    SSExchange = m_fields["SSExchange"];
    CommentText = m_fields["CommentText"];
    MiscText = m_fields["MiscText"];

    Wipe = button(QStringLiteral("&Wipe"), 480, 720, 600, 305);
    LogIt = button(QStringLiteral("Log It"), 1080, 720, 600, 305);
    EditBtn = button(QStringLiteral("Edit"), 1680, 720, 600, 305);
    Mark = button(QStringLiteral("&Mark"), 2280, 720, 600, 305);
    Store = button(QStringLiteral("St&ore"), 2880, 720, 600, 305);
    SpotIt = button(QStringLiteral("S&pot It"), 3480, 720, 600, 305);
    Buck = button(QStringLiteral("Buck"), 4080, 720, 600, 305);
    btn_stop = button(QStringLiteral("Esc: Stop"), 50, 1050, 1035, 305);
    const int lefts[4] = {1087, 2124, 3161, 4200};
    const int tops[3] = {1050, 1360, 1680};
    // Twelve keys fill three rows of four. Key index 6 has row 1 and column 2, so F7 starts at
    // left 3165 and top 1360; index 11 has row 2 and column 3, so F12 starts at 4200 and 1680.
    for (int i = 0; i < 12; ++i) {
        const int row = i / 4, col = i % 4;
        const int left = (col == 2 && row > 0) ? 3165 : lefts[col];
        sendBtn[i] = button(QStringLiteral("F%1").arg(i + 1), left, tops[row], 1035, 305);
    }
    RunBox = new QCheckBox(QStringLiteral("Running"), client);
    RunBox->setObjectName(QStringLiteral("RunBox"));
    RunBox->setFont(smallFont);
    RunBox->setFocusPolicy(Qt::NoFocus);
    Place(RunBox, 120, 1360, 1035, 305);
    CWSpeed = new QLineEdit(client);
    CWSpeed->setFont(smallFont);
    Place(CWSpeed, 120, 1680, 375, 285);
    CWUpDown1 = new QSpinBox(client);
    CWUpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    Place(CWUpDown1, 480, 1680, 255, 285);
    // Both the text box and the up-down control must exist before they are connected.
    ConnectCWSpeedControls();
    for (QWidget* w : std::initializer_list<QWidget*>{CWSpeed, CWUpDown1})
        w->setToolTip(QStringLiteral("CW speed in words per minute (Page Up / Page Down change it)"));
    CWSpeed->setAccessibleName(QStringLiteral("CW speed (wpm)"));
    CWUpDown1->setAccessibleName(QStringLiteral("CW speed up or down"));

    RunLabel = label(QStringLiteral("Ru"), 50, 770, 270, 200);
    RunLabel->setFont(QFont(QStringLiteral("Small Fonts"), 6));
    SetForeColor(RunLabel, Qt::white);
    RepeatMode = label(QStringLiteral("R"), 325, 770, 200, 200);
    // Each dot's box is as wide as its large glyph, about the centre the two dots always had.
    Greendot = label(QStringLiteral("\u25CF"), 0, 680, 300, 300);
    Reddot = label(QStringLiteral("\u25CF"), 220, 680, 300, 300);
    Greendot->setObjectName(QStringLiteral("Greendot"));
    Reddot->setObjectName(QStringLiteral("Reddot"));
    // A screen reader says what a dot means, not its glyph.
    Greendot->setAccessibleName(QStringLiteral("Keyboard goes to this radio"));
    Reddot->setAccessibleName(QStringLiteral("Transmit radio"));
    SetForeColor(Greendot, QColor(0, 160, 0));
    SetForeColor(Reddot, Qt::red);
    lbl_Dupe = label(QStringLiteral("Dupe!"), 4450, 280, 900, 330);
    lbl_Split = label(QStringLiteral("Split"), 4665, 285, 900, 330);
    CWSpeedLabel = label(QStringLiteral("wpm"), 740, 1680, 340, 285);
    CWSpeedLabel->setObjectName(QStringLiteral("CWSpeedLabel"));
    CWSpeedLabel->setToolTip(CWSpeed->toolTip());
    // The Run / S&P mark is read on the green dot: it stands in front of the dots.
    RunLabel->raise();
    RepeatMode->raise();
    lbl_Dupe->setObjectName(QStringLiteral("lbl_Dupe"));
    lbl_Split->setObjectName(QStringLiteral("lbl_Split"));
    for (QLabel* l : {lbl_Dupe, lbl_Split}) {
        l->setFont(QFont(QStringLiteral("MS Sans Serif"), 13, QFont::Bold));
        l->hide();
    }
    FuncKeyDesc = label(QString(), 4800, 2115, 1395, 240);
    FuncKeyDesc->setAlignment(Qt::AlignCenter);
    SetForeColor(FuncKeyDesc, Qt::blue);
    BearingInfo = label(QString(), 60, 2415, 7000, 240);
    BearingInfo->setObjectName(QStringLiteral("BearingInfo"));
    SuspectPrefix = label(QStringLiteral("Suspect portable prefix."), 60, 2415, 3000, 240);
    SetForeColor(SuspectPrefix, Qt::red);
    SuspectPrefix->hide();
    UserInfo = label(QString(), 60, 2760, 7000, 255);
    QTCinfo = label(QString(), 480, 2160, 4000, 240);
    lbl_QTC = label(QStringLiteral("QTC"), 5400, 3240, 840, 435);
    lbl_QTC->hide();
    Prompt = label(QString(), 60, 2160, 3000, 240);
    Prompt->hide();

    StatusBar1 = new QWidget(client);
    auto* bar = new QHBoxLayout(StatusBar1);
    bar->setContentsMargins(1, 0, 1, 0);
    bar->setSpacing(2);
    for (QLabel*& panel : StatusPanels) {
        panel = new QLabel(StatusBar1);
        // The number comes from the panel's address within the array: the first panel gives 0 + 1,
        // hence StatusPanel1. This works only while the loop runs by reference over contiguous
        // elements.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(&panel - StatusPanels.data() + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFont(smallFont);
        bar->addWidget(panel);
    }
    // The function keys the operator clicks and the status line that says what became of a
    // contact are kept clear as well.
    for (QPushButton* key : sendBtn) Platform::KeepClear(key);
    Platform::KeepClear(StatusBar1);
    ConnectEntryFields();  // call field and exchange fields
    ConnectFunctionKeys();
}

void EntryWindow::Form_Initialize() {
    // Only the first window's creation starts the program; clearing the flag for a later
    // second window would leave it cleared for the rest of the run.
    const bool isSecond = gEntryWindow1 && gEntryWindow1 != this;
    // The first window has already set gEntryWindow1, so a later one takes number 2 and returns
    // before any of the program start below. Whoever created it still has to call Form_Load.
    if (isSecond) {
        SetRadioNr(2);
        gTwoWindow = true;
        gEntryWindow2 = this;
        Step(QStringLiteral("Form_Initialize 2"));
        EntryNetwork::ShowMenuStates(*this);
        return;
    }
    gIsStartupComplete = false;
    // This wait cursor stays up across the constructor and is taken back near the end of window
    // 1's Form_Load, or in its error branch.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetRadioNr(1);
    gEntryWindow1 = this;
    if (gIsShuttingDown) return;
    CommonWithVemb::Guard(kEntryWindowName, "Form_Initialize", [&] {
        TovoLoggerCommon::TraceScope trace(QStringLiteral("EntryWindow Form_Initialize"),
                                           TovoLoggerCommon::kTraceGeneral);
        Step(QStringLiteral("Program_Initialize"));
        Installed(gProgramServices).Program_Initialize();
        if (gIsShuttingDown) {
            // The start was ended (a refused database, a declined upgrade): nothing loaded, so
            // nothing to unload or save.
            m_isUnloaded = true;
            return;
        }
        // The window connects to the station before InitializeStation runs, so a contest change
        // raised during that call already reaches stn_ContestChanged.
        stn = gStation;
        if (stn)
            connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                    &EntryWindow::stn_ContestChanged, Qt::UniqueConnection);
        ConnectLoggingRoad();  // logging road
        ConnectWipeAndStack();
        Step(QStringLiteral("Station.Initialize"));
        Installed(gProgramServices).InitializeStation();
        gQTCState = QStringLiteral("QSO");
        Step(QStringLiteral("LoadButtons"));
        LoadButtons(false, true, false);
        Step(QStringLiteral("GetMyNetworkedNumber"));
        (new EntryNetwork(*this))->GetMyNetworkedNumber();
        Step(QStringLiteral("LoadFunctionKeysAndCallHist"));
        LoadFunctionKeysAndCallHist(false);
        const auto instance = stn ? stn->CurrentContestInstance() : nullptr;
        Prompt->setText(QStringLiteral("0") + (instance ? QStringLiteral(" ") + instance->SentExchange() : QString()));
        Step(QStringLiteral("mnu_EditWipe"));
        CallSign->clear();
        for (QLineEdit* f : m_fields) f->clear();
        CPULoadTimer = new QTimer(this);
        // CPULoadTimer_Timer acts on every fourth tick once it is counting, so one measurement
        // covers 4 x 2500 = 10000 ms when the program keeps up.
        CPULoadTimer->setInterval(2500);
        connect(CPULoadTimer, &QTimer::timeout, this, &EntryWindow::CPULoadTimer_Timer);
        CPULoadTimer->start();
    });
}

// ================================================================ load

void EntryWindow::SetUpTimers() {
    // Runs at the start of each window's load, so both windows have their own timer objects.
    // ConnectRepeatControls follows the creation of RepeatTimer for that reason.
    TimerGlobal = std::make_unique<TovoTimerGlobal>();
    TimerGlobal->OpenTovoTimers();
    RepeatTimer = new TovoLoggerCTimer(this);
    RepeatTimer->SetInterval(1800);
    RepeatTimer->SetTag(QStringLiteral("-1"));
    GMTTimer = new TovoLoggerCTimer(this);
    // GMTTimer_Timer drops a tick that comes less than 700 ms after the last accepted one, and
    // ScheduleTimer_Timer one that comes within 42 ms. Intervals below those limits would lose
    // ticks.
    GMTTimer->SetInterval(1000);
    ScheduleTimer = new TovoLoggerCTimer(this);
    ScheduleTimer->SetInterval(60);
    ConnectFocusEvents();
    ConnectRepeatControls();
    // Window 2 keeps its clock and schedule timers unconnected. Its clock work is done when window
    // 1's GMTTimer_Timer calls it; a connection of its own would only offer it extra ticks.
    if (m_radioNr == 2) return;
    // Window 1's ticks drive both windows.
    connect(GMTTimer, &TovoLoggerCTimer::Timer, this, &EntryWindow::GMTTimer_Timer);
    connect(ScheduleTimer, &TovoLoggerCTimer::Timer, this, &EntryWindow::ScheduleTimer_Timer);
    CommPortEventTimer = new QTimer(this);
    // CWPrt_OnComm stores the port index and starts this one-shot, so the port is served from the
    // event loop and not inside the keying object's signal.
    CommPortEventTimer->setInterval(1);
    CommPortEventTimer->setSingleShot(true);
    connect(CommPortEventTimer, &QTimer::timeout, this, &EntryWindow::CommPortEventTimer_Timer);
}

void EntryWindow::ReleaseTimers() {
    // The loop goes over the addresses of the members so that each member itself becomes null. The
    // tick handlers test the pointer before they use it, and a second call of ReleaseTimers finds
    // nothing to delete.
    for (TovoLoggerCTimer** t : {&RepeatTimer, &GMTTimer, &ScheduleTimer}) {
        if (!*t) continue;
        (*t)->SetEnabled(false);
        delete *t;
        *t = nullptr;
    }
    // These are children of the window and are deleted with it, so stopping them is enough. Those
    // that were never created are null and passed over.
    for (QTimer* t : {CPULoadTimer, DeleteSpotTimer, CommPortEventTimer})
        if (t) t->stop();
    TimerGlobal.reset();
}

// Loads either window. The order in the body matters: timers, menus and options, serial controls
// and port settings, the keying program, window 2, then the windows of the last session, and at
// the end the network and broadcast parts. A window whose start was ended in Form_Initialize is
// marked unloaded and skips all of it.
void EntryWindow::Form_Load() {
    if (m_isUnloaded) return;
    auto body = [&] {
            const SplashEnd splashEnd;
            Marker(QStringLiteral("Start"));
            SetUpTimers();
            // A measurement nominally takes 10000 ms, so the watch allows 100 ms of delay before
            // it sheds spots. ShedSpots compares the limit with exactly 10100 to decide whether to
            // report the number removed, so the two places must change together.
            CPULoadLimit = 10100;
            {
                TovoLoggerCommon::TraceScope trace(QStringLiteral("EntryWindow Form_Load"),
                                                   TovoLoggerCommon::kTraceGeneral);
                hide();
                SaveSetting(QStringLiteral("Record QSOs"), false);
                if (m_radioNr == 0) SetRadioNr(1);
                if (m_radioNr == 1) {
                    TovoLoggerCommon::CloseKeylinkWindow();
                    ShowSplash();
                }
                Marker(QStringLiteral("Before Setting up 2nd Entry Window"));
                // Runs for both windows, whatever its name suggests. Window 1 gets its station
                // connections and radios here too, and its own position and size replace the "2"
                // ones later, in LoadWindows.
                SetUpSecondEntryWindow();
                Marker(QStringLiteral("After Setting up 2nd Entry Window"));
                InitializeMenusAndOptions();
                SetForeColor(lbl_Dupe, Qt::red);
                mnu_ConfigRun2->setChecked(IsOn(QStringLiteral("IsRun2")));
                mnu_ConfigDontAutoSP->setChecked(IsOn(QStringLiteral("Dont Auto SP")));
                mnu_ConfigDoNotRunCq->setChecked(IsOn(QStringLiteral("Dont Run CQ")));
                InitializeMenuArrays();
                mnu_ConfigDontWorkNonMults->setChecked(IsOn(QStringLiteral("DontWorkNonMults")));
                if (m_radioNr == 1 && !gTovoInterface) {
                    Installed(gProgramServices).InstallTovoInterface(std::make_unique<TovoInterface>());
                    Step(QStringLiteral("TovoInterface"));
                }
                SetFontSize(Reddot, 18);
                SetFontSize(Greendot, 18);
                SetFontSize(RepeatMode, 7, 1);
                SetFontSize(RunLabel, 7, 1);
                Marker(QStringLiteral("Before LoadRecentContests in SO2R, SO2V"));
                // Window 2 is done here, because ports, keying program and restored windows belong
                // to window 1's load. The return leaves the whole body, so window 2 touches
                // neither gIsStartupComplete nor the main window, nor the cursor.
                if (m_radioNr == 2) {
                    ConnectKeyingEvents();
                    SetCutNumberStyle();
                    SetUpSecondEntryWindow();
                    LoadRecentContests();
                    return;
                }

                GMTTimer->SetEnabled(true);
                if (!DeleteSpotTimer) {
                    DeleteSpotTimer = new QTimer(this);
                    // Nominal ticks lie 50 ms less than a minute apart, so none of the clock's
                    // minutes falls between two of them. That matters because, with a spot timeout
                    // above 4, the handler works only in minutes divisible by five.
                    DeleteSpotTimer->setInterval(59950);
                    connect(DeleteSpotTimer, &QTimer::timeout, this, &EntryWindow::DeleteSpotTimer_Timer);
                }
                DeleteSpotTimer->start();
                if (EntryNetwork* net = EntryNetwork::First()) net->StartStatsTimer();
                Marker(QStringLiteral("Before IsShuttingDown Test. IsShutting down = ") +
                       (gIsShuttingDown ? QStringLiteral("True") : QStringLiteral("False")));
                if (gIsShuttingDown) return;
                gIsPortsViaKeyingProgram = false;
                // The array is created and connected once, and its signal carries an index from 0.
                // CommPortDev_OnComm adds one to find the port: index 2 reaches item 3 of the port
                // manager.
                if (!CommPortDev) {
                    CommPortDev = new Platform::CommPortArray(this);
                    connect(CommPortDev, &Platform::CommPortArray::OnComm, this, &EntryWindow::CommPortDev_OnComm);
                }
                // The ports are handed their serial controls before the settings are read, so
                // GetSettings works on ports that already have a control.
                if (TovoPortManager* ports = ThePortManager()) ports->newFrom(*CommPortDev);
                Marker(QStringLiteral("Before GetSettings"));
                if (TovoPortManager* ports = ThePortManager()) ports->GetSettings();
                Marker(QStringLiteral("After GetSettings"));
                // Replaces the right-hand contact that SetUpSecondEntryWindow put here with the
                // one that belongs to this window's radio.
                if (stn) m_contact = stn->CurrentContact(m_radioNr);
                if (stn) {
                    stn->SetXmit(false, QString());
                    TovoLoggerCommon::StatusBarMessage(stn->MyCall() + QStringLiteral(" - ") + stn->name(), false,
                                                       false, m_radioNr);
                }
                // SetUpKeying makes up to two attempts to start the keying program. When both fail
                // the load stops, and the raised gIsShuttingDown keeps LoadFirstEntryWindow from
                // showing a half-loaded window.
                if (!SetUpKeying()) {
                    MsgBox(QStringLiteral("The wrong version (or no version) of Keylink.exe is installed in ") +
                               Platform::DataFolder() +
                               QStringLiteral(" Replace it with the correct version and restart the program."),
                           vbCritical, QStringLiteral("A fatal error occurred."));
                    gIsShuttingDown = true;
                    QCoreApplication::quit();
                    return;
                }
                Marker(QStringLiteral("After Keylink setup"));
                if (gTwoWindow && !gEntryWindow2) {
                    Step(QStringLiteral("Create EntryWindow 2"));
                    // The constructor finds gEntryWindow1 taken, so the new object numbers itself
                    // 2 and sets gEntryWindow2. Its Form_Load then returns through the window 2
                    // branch above.
                    auto* second = new EntryWindow;
                    second->Form_Load();
                }
                InitializeKeying();
                // Serial events of the keying program's ports arrive through this signal. The
                // unique connection keeps one event from being handled twice.
                if (CWInt* cw = KeyingObject())
                    connect(cw, &CWInt::OnComm, this, &EntryWindow::CWPrt_OnComm, Qt::UniqueConnection);
                ConnectKeyingEvents();
                SetCutNumberStyle();
                // Window 2 was loaded before InitializeKeying ran, so its keying events are
                // connected once more now that the keying object is set up.
                if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2)) second->ConnectKeyingEvents();
                Marker(QStringLiteral("Before LoadWindows"));
                LoadWindows();
                Marker(QStringLiteral("After LoadWindows"));
                Step(QStringLiteral("OTRSP ports"));
                if (TovoPortManager* ports = ThePortManager()) ports->ReopenOTRSPPorts();
                // The parallel ports of the right radio first: the left one may share its port.
                if (stn && stn->rightradio()) stn->rightradio()->InitializeParallelPort();
                if (stn && stn->leftradio()) stn->leftradio()->InitializeParallelPort();
                if (stn) stn->ClearPTT();
                if (DBInterface::CheckStarredPrefixes())
                    MsgBox(QStringLiteral("Mandatory CTY.DAT upgrade is required. Get a copy of CTY.DAT from the "
                                          "Internet and reload with Tools/Reload CTY.DAT."));
                Marker(QStringLiteral("After CTY.DAT check"));
                const QString myCall = stn ? stn->MyCall() : QString();
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("This database is for: ") + myCall, false, false,
                                                   m_radioNr);
                // A database that still carries the placeholder call asks for the station's own
                // call. A file of the given name in the data folder turns the question off.
                if (myCall == QStringLiteral("QQ0QQQ") &&
                    !QFileInfo::exists(Platform::DataPath(QStringLiteral("I am QQ0QQQ.txt")))) {
                    Step(QStringLiteral("ChangeStation"));
                    if (gEntryWindowHooks.ChangeStation)
                        gEntryWindowHooks.ChangeStation(*this);
                    else
                        Skip(QStringLiteral("ChangeStation dialog"));
                    // The status line names the call the operator just entered, not the placeholder.
                    if (stn && stn->MyCall() != myCall)
                        TovoLoggerCommon::StatusBarMessage(QStringLiteral("This database is for: ") + stn->MyCall(), false,
                                                           false, m_radioNr);
                }
                mnu_ConfigSpotAllQs->setChecked(false);
                mnuToolTune->setChecked(false);
                // Compared in upper case, so "True" and "true" both switch the mode on. A missing
                // setting counts as off.
                gMultiOpMode = GetSetting(QStringLiteral("MultiOp Mode"), QStringLiteral("False")).toUpper() ==
                               QStringLiteral("TRUE");
                if (gMultiOpMode && !gIsShuttingDown)
                    if (EntryNetwork* net = EntryNetwork::First()) net->SetUpMultiOp();
                Marker(QStringLiteral("After SetUpMultiOp"));
                // Started only here, after ports, keying and windows are in place, because its
                // tick reads the ports, the active radio and the focus window.
                ScheduleTimer->SetEnabled(true);
                PlaceWindowControls();
                Marker(QStringLiteral("After PlaceWindowControls"));
                if (gTwoWindow && gEntryWindow2) {
                    if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2)) {
                        second->show();
                        Step(QStringLiteral("Show EntryWindow 2"));
                    }
                }
                LayoutEntryControls();
                Step(QStringLiteral("LayoutEntryControls"));
                // The red dot shows on the active radio's window from the start.
                SetDotColors(false);
                if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2); second && second != this)
                    second->SetDotColors(false);
                // The green dot too: only the window that takes the keys shows it.
                if (EntryWindow* keys = TovoLoggerCommon::FocusEntryWindow()) keys->SetDotColors(true);
            }
            // Until this is set, SecondEntryWindow shows window 2 without giving it the keyboard.
            // Afterwards, opening window 2 is an ordinary show.
            gIsStartupComplete = true;
            // What the contest files of the data folder could not say as written.
            UserDefContest::ShowRegistrationProblems();
            Step(QStringLiteral("MainWindow"));
            MainWindow* mainWindow = LoadMainWindow();
            // Networked mode started before the window that receives its wake-up datagrams.
            if (EntryNetwork* net = EntryNetwork::First()) net->BindWakeUpSocket();
            // The broadcasts leave through the hidden window's socket; this may start the
            // rotor program and the score reporter.
            if (auto* broadcaster = dynamic_cast<TovoInterface*>(gTovoInterface)) {
                // The main window may be missing, in which case the broadcaster is initialized
                // with no socket. That is why this has to follow LoadMainWindow.
                broadcaster->Initialize(mainWindow ? mainWindow->UDPClient : nullptr);
                Step(QStringLiteral("TovoInterface.Initialize"));
            }
            if (mainWindow) mainWindow->BindRotorListener(Platform::FixedPort(13010));
            Marker(QStringLiteral("After RotorWinsock.Bind"));
            if (gPortManager && stn && stn->ActiveRadio()) gPortManager->SetActiveRadio(stn->ActiveRadio()->RadioNr());
            Marker(QStringLiteral("After WaveControl Setup"));
            // Takes back the wait cursor set in Form_Initialize. Only window 1 gets this far,
            // which matches the single place that set it.
            QApplication::restoreOverrideCursor();
            if (TovoPortManager* ports = ThePortManager()) {
                CommonWithVemb::Guard(kEntryWindowName, "KickWinkey", [&] { ports->KickWinkey(); });
            }
            // A country file placed in the data folder after the last import is offered.
            if (DBInterface::IsCountryFileOutOfDate()) CountryFile::ImportCountryFile(true, this);
    };
    // When IsCompiled says no, the body runs without the catch below and an exception leaves
    // Form_Load unreported.
    if (!CommonWithVemb::IsCompiled()) {
        body();
        return;
    }
    // Caught here rather than through Guard: the report's tag is the marker of the last step
    // begun, known only once the load has failed.
    try {
        body();
    } catch (...) {
        // A failed body never reached its own restore, so the wait cursor is taken back here
        // before the error is reported.
        QApplication::restoreOverrideCursor();
        // The tag names the last marker passed. If reading the port settings throws, for instance,
        // the report says "Form_Load - Before GetSettings".
        CommonWithVemb::ErrorHandler(kEntryWindowName, QStringLiteral("Form_Load - ") + m_marker, QString(),
                                     std::current_exception());
    }
}

// Prepares whichever window calls it: geometry, station connections, radios and contact. Window 2
// runs it twice during its load, so each step has to stand being repeated.
void EntryWindow::SetUpSecondEntryWindow() {
    CommonWithVemb::Guard(kEntryWindowName, "SetUpSecondEntryWindow", [&] {
        Step(QStringLiteral("SetUpSecondEntryWindow"));
        PlaceWindowControls();
        SharedCode::RestoreWindowPosition(this, QStringLiteral("2"));
        SharedCode::RestoreWindowSize(this, QStringLiteral("2"));
        SharedCode::RestoreWindowState(this, QStringLiteral("2"));
        SharedCode::SaveWindowIsOpen(true, QStringLiteral("EntryWindow2"));
        stn = gStation;
        if (stn) {
            // The connection may exist already, from Form_Initialize or from an earlier run of
            // this method. Without the unique flag one contest change would be handled several
            // times.
            connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                    &EntryWindow::stn_ContestChanged, Qt::UniqueConnection);
            ConnectLoggingRoad();  // logging road
            ConnectWipeAndStack();
                ActiveRadio = stn->ActiveRadio();
            SecondRadio = stn->SecondRadio();
            m_contact = stn->RightContact();
            ConnectRadioEvents();
        }
        LastControl = CallSign;
        if (stn)  // exchange fields
            connect(stn, &Station::MultClicked, this, &EntryWindow::stn_MultClicked, Qt::UniqueConnection);
        mnu_EnterSendsMessages->setChecked(IsOn(QStringLiteral("Enter Mode")));
        mnuToolTune->setChecked(false);
    });
}

// ================================================================ restore at start

void EntryWindow::LoadWindows() {
    CommonWithVemb::Guard(kEntryWindowName, "LoadWindows", [&] {
        Step(QStringLiteral("LoadWindows"));
        Skip(QStringLiteral("Log window"));
        // Window 1's own stored position takes over from the one SetUpSecondEntryWindow applied.
        // The size follows only after the recent contests are loaded, just before the window is
        // shown.
        SharedCode::RestoreWindowPosition(this);
        LastControl = CallSign;
        mnu_EnterSendsMessages->setChecked(IsOn(QStringLiteral("Enter Mode")));
        UnloadSplash();
        LoadRecentContests();
        SharedCode::RestoreWindowSize(this);
        show();
        Step(QStringLiteral("Show EntryWindow 1"));
        activateWindow();
        CallSign->setFocus();
        // Done once the window is up with the focus in the call field, and before ReopenWindows
        // brings back the band maps.
        SetUpRadiosAndBandmaps();
        Step(QStringLiteral("SetUpRadiosAndBandmaps"));
        ReopenWindows();
    });
}

// Brings back the windows recorded as open when the program last ended. The first list comes
// before entry window 2 and the second after it. Within the second list DigitalInterface must stay
// ahead of DigitalIo2, because the second digital window is skipped unless the first is already
// loaded.
void EntryWindow::ReopenWindows() {
    const QStringList before = {"SuperCheckPartial", "AvailableMultsAndQs", "ScoreSummary", "InfoWindow",
                                "Log",               "MultsByBand",         "VisibleDupesheet 2", "VisibleDupesheet 1"};
    const QStringList after = {"GraphicalBandMap 2", "GraphicalBandMap 1", "DigitalInterface", "DigitalIo2",
                               "PacketWindow"};
    auto reopen = [&](const QString& section) {
        if (!SharedCode::WasWindowOpen(section)) return;
        if (gSO1V && section.startsWith(QStringLiteral("VisibleDupesheet"))) return;
        if (section == QStringLiteral("DigitalIo2") && !gTwoWindow) return;
        // A digital window comes back only while its port type is set up; the second one
        // also needs the first.
        const QString none = QStringLiteral("None");
        if (section == QStringLiteral("DigitalInterface") && GetSetting(QStringLiteral("Digital 1 Type"), none) == none) {
            Skip(QStringLiteral("Reopen ") + section);
            return;
        }
        if (section == QStringLiteral("DigitalIo2") &&
            (GetSetting(QStringLiteral("Digital 2 Type"), none) == none || !TovoLoggerCommon::IsDigitalWindowLoaded(1))) {
            Skip(QStringLiteral("Reopen ") + section);
            return;
        }
        // A false result means the window could not be shown. It is noted as skipped and the
        // remaining windows are still tried.
        if (WindowRegistry::Show(section))
            Step(QStringLiteral("Reopen ") + section);
        else
            Skip(QStringLiteral("Reopen ") + section);
    };
    for (const QString& s : before) reopen(s);
    if (!gSO1V) {
        // Creates and loads window 2 if there is none yet. One already created during Form_Load is
        // only shown.
        TovoLoggerCommon::SecondEntryWindow();
        Step(QStringLiteral("Reopen EntryWindow 2"));
    }
    for (const QString& s : after) reopen(s);
}

// ================================================================ layout

int EntryWindow::Left(const QWidget* w) { return w->x() * kTwipsPerPixel; }
int EntryWindow::Top(const QWidget* w) { return w->y() * kTwipsPerPixel; }
int EntryWindow::WidthOf(const QWidget* w) { return w->width() * kTwipsPerPixel; }
int EntryWindow::HeightOf(const QWidget* w) { return w->height() * kTwipsPerPixel; }
int EntryWindow::ScaleWidth() const { return width() * kTwipsPerPixel; }
// Adds the fixed frame allowance instead of measuring the real frame. A client area of 7725 twips
// gives 7845, the design width.
int EntryWindow::OuterWidth() const { return width() * kTwipsPerPixel + kFrameWidth; }
int EntryWindow::OuterHeight() const { return height() * kTwipsPerPixel + kFrameHeight; }

// Leaves a gap of 40 twips: a box at 50 that is 615 wide puts the next one at 705.
// PlaceContestFields counts the same 40 in its width sum, so both must change together.
int EntryWindow::NextControlLeft(QWidget* control) const { return Left(control) + WidthOf(control) + 40; }

// Copies the call field's font of this window to the text boxes of the given window, which may be
// another one. Each box's font is copied and changed attribute by attribute, so properties not
// listed here stay as they were.
void EntryWindow::ApplyEntryFont(EntryWindow* window) {
    if (!window) return;
    const QFont source = CallSign->font();
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // The CW speed box keeps its small font. The up-down control holds a line edit of its own,
        // which findChildren also returns, and it is recognized by its parent.
        if (box == window->CWSpeed || box->parent() == window->CWUpDown1) continue;
        QFont f = box->font();
        f.setFamily(source.family());
        f.setPointSizeF(source.pointSizeF());
        f.setBold(source.bold());
        f.setItalic(source.italic());
        f.setUnderline(source.underline());
        f.setStrikeOut(source.strikeOut());
        box->setFont(f);
        SetForeColor(box, Qt::black);
    }
    QFont caption = window->CallFrame->font();
    // The frame caption does not follow the point size of the boxes. Arial becomes MS Sans Serif
    // at 12 points, Consolas keeps its family at 14, and other families keep theirs at 12.
    if (source.family() == QStringLiteral("Arial")) {
        caption.setFamily(QStringLiteral("MS Sans Serif"));
        caption.setPointSizeF(12);
    } else {
        caption.setFamily(source.family());
        caption.setPointSizeF(source.family() == QStringLiteral("Consolas") ? 14 : 12);
    }
    caption.setBold(source.bold());
    caption.setItalic(source.italic());
    window->CallFrame->setFont(caption);
}

// Works down the window from the call field. Each row is placed from the real top and height of
// the one above, and the info lines are placed upwards from the status bar. What is left between
// the two decides which rows are shown, so the order of the steps must stay.
void EntryWindow::LayoutEntryControls() {
    const int scaleWidth = WidthOf(client);
    // "Dupe!" and "Split" end inside the window, however wide their bold font draws them.
    for (QLabel* mark : {lbl_Dupe, lbl_Split}) {
        SetWidth(mark, std::max(900, mark->sizeHint().width() * kTwipsPerPixel));
        // For a mark 900 wide both terms give the same left edge, 950 from the right. A mark 1200
        // wide starts 1250 from the right instead, so that its end still lies 50 inside.
        SetLeft(mark, std::min(scaleWidth - 950, scaleWidth - WidthOf(mark) - 50));
    }
    // The text height of the call font, but never below what a text box of that font needs,
    // so the typed call is never clipped.
    const int textHeight = QFontMetrics(CallSign->font()).height() * kTwipsPerPixel - 100;
    SetHeight(CallSign, std::max(textHeight, CallSign->sizeHint().height() * kTwipsPerPixel));
    SetHeight(CallFrame, Top(CallSign) + HeightOf(CallSign) + 100);
    SetHeight(ZUZORFrame, HeightOf(CallFrame) - 50);
    PlaceContestFields();

    const int logTop = Top(CallFrame) + HeightOf(CallFrame) + 50;
    for (QWidget* b : {static_cast<QWidget*>(LogIt), static_cast<QWidget*>(EditBtn), static_cast<QWidget*>(Mark),
                       static_cast<QWidget*>(Store), static_cast<QWidget*>(SpotIt), static_cast<QWidget*>(Buck)})
        SetTop(b, logTop);
    SetTop(RepeatMode, logTop + 50);
    SetTop(RunLabel, logTop + 50);
    SetTop(Reddot, logTop - 50);
    SetTop(Greendot, logTop - 50);
    SetTop(btn_stop, logTop + HeightOf(LogIt) + 25);
    SetTop(RunBox, Top(btn_stop) + HeightOf(btn_stop));
    SetTop(CWSpeed, Top(RunBox) + HeightOf(RunBox));
    SetTop(CWUpDown1, Top(CWSpeed));
    SetTop(CWSpeedLabel, Top(CWSpeed));
    // The caption takes the room up to the first function key; its font shrinks to fit there.
    SetWidth(CWSpeedLabel, std::max(1, Left(sendBtn[8]) - Left(CWSpeedLabel) - 15));
    QFont captionFont = CWSpeedLabel->font();
    // Shrinks in half-point steps until the caption fits and stops at 5 points even if it still
    // does not, which also guarantees that the loop ends.
    while (captionFont.pointSizeF() > 5 &&
           QFontMetrics(captionFont).horizontalAdvance(CWSpeedLabel->text()) > CWSpeedLabel->width())
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    CWSpeedLabel->setFont(captionFont);
    for (int i = 0; i < 12; ++i) {
        const int row = i / 4;
        // The first key row lines up with the stop button and each further row lies one button
        // height lower. Index 9 is in row 2 and so lies two heights below.
        SetTop(sendBtn[i], Top(btn_stop) + row * HeightOf(sendBtn[0]));
    }

    // Status bar at the bottom of the client area.
    const int barHeight = 255;
    Place(StatusBar1, 0, HeightOf(client) - barHeight, scaleWidth, barHeight);
    if (m_radioNr == 2) {
        StatusPanels[1]->hide();
        StatusPanels[2]->hide();
    } else {
        StatusPanels[1]->setFixedWidth(Px(1300));
        StatusPanels[2]->setFixedWidth(Px(1300));
    }
    const int barTop = Top(StatusBar1);
    int offset = 250;
    if (barTop - (Top(SpotIt) + HeightOf(SpotIt)) > 1700) {
        SetTop(UserInfo, barTop - 250);
        SetForeColor(UserInfo, QColor(0x00, 0x80, 0xFF));
        SetFontSize(UserInfo, 10, 1);
        UserInfo->show();
        offset = 500;
    } else {
        UserInfo->hide();
        SetTop(UserInfo, barTop - 250);
    }
    SetTop(SuspectPrefix, barTop - offset);
    SetTop(BearingInfo, barTop - offset);
    SetTop(FuncKeyDesc, barTop - offset);
    SetLeft(FuncKeyDesc, scaleWidth - WidthOf(FuncKeyDesc) - 150);

    const int bearingTop = Top(BearingInfo);
    // The 1230 twips cover the stop button's column and a right margin. With a client width of
    // 7725 a key is (7725 - 1230) / 4 = 1623 wide, and four keys starting at 1087 end at 7579.
    const int keyWidth = (scaleWidth - 1230) / 4;
    for (int i = 0; i < 12; ++i) {
        SetWidth(sendBtn[i], keyWidth);
        // Each key is placed from its left neighbour, which already has its new width and place,
        // so the loop must run upwards. The first key of a row keeps its left edge.
        if (i % 4 != 0) SetLeft(sendBtn[i], Left(sendBtn[i - 1]) + WidthOf(sendBtn[i]));
        // A key is hidden when its lower edge would reach the bearing line. Keys of one row share
        // top and height, so a row disappears as a whole.
        sendBtn[i]->setVisible(bearingTop > Top(sendBtn[i]) + HeightOf(sendBtn[i]));
    }
    IsFuncKeyRowHidden = Top(sendBtn[4]) + HeightOf(sendBtn[4]) > bearingTop;
    FuncKeyDesc->setVisible(IsFuncKeyRowHidden && mnu_EnterSendsMessages->isChecked());
    // Must follow the placing of the button row and of the bearing line, since it compares the two
    // to decide whether the buttons fit.
    PlaceWindowControls();
    // isHidden tells whether a control was hidden itself. isVisible would be false for every child
    // while the window is not yet shown, and a layout made during the load would then hide the
    // controls that depend on this one.
    btn_stop->setVisible(!sendBtn[0]->isHidden());
    RunBox->setVisible(bearingTop > Top(RunBox) + HeightOf(RunBox));
    const auto radio = stn ? stn->RadioFor(m_radioNr) : nullptr;
    const bool isCW = radio && radio->Mode() == QStringLiteral("CW");
    CWSpeed->setVisible(!RunBox->isHidden() && isCW);
    CWUpDown1->setVisible(!CWSpeed->isHidden());
    CWSpeedLabel->setVisible(!CWSpeed->isHidden());
    SetTop(QTCinfo, bearingTop - 255);
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    QTCinfo->setVisible(contest && contest->name().contains(QStringLiteral("WAE")));
    SetTop(lbl_QTC, Top(Buck) - 30);
    SetLeft(lbl_QTC, Left(Buck) + WidthOf(Buck) + 200);
    SetFontSize(lbl_QTC, 13.5);
}

// Sizes the call field and the contest's exchange boxes with one common factor and puts the boxes
// side by side. It shows boxes but hides none: after a contest change ResetExchangeBoxes must run
// first, or boxes of the contest before stay on view.
void EntryWindow::PlaceContestFields() {
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    const LogItems items = contest ? contest->EntryWindowInfo() : LogItems();
    double factor = double(OuterWidth() - 320) / 5050.0;
    // Boxes whose design widths add up to more than the window's width are narrowed together
    // until the last one ends inside the window, instead of running past its edge.
    int designWidth = 1655, fixedWidth = 100 + 50 + 100 + 60;
    for (int i = 0; i < items.Count(); ++i) designWidth += items.Item(i).ItemWidth();
    // The fixed part is 100 round the call field, 50 before the first box, 100 after the last and
    // 60 to spare, plus 40 between neighbours. Five boxes give 310 + 160 = 470.
    fixedWidth += 40 * std::max(0, items.Count() - 1);
    // With five boxes of 4500 in all and a client width of 7725, the limit is (7725 - 470) / 6155
    // = 1.18, below the 1.49 from the window width, so the boxes are narrowed. A client no wider
    // than the fixed part is left out, as it would give a zero or negative factor.
    if (WidthOf(client) > fixedWidth) factor = std::min(factor, double(WidthOf(client) - fixedWidth) / designWidth);
    SetWidth(CallSign, qRound(1655 * factor));
    QWidget* previous = CallSign;
    QLineEdit* last = nullptr;
    for (const LogItem& item : items) {
        QLineEdit* field = ExchangeField(item.Name());
        // A contest may name only boxes listed in ExchangeFieldNames. Any other name ends the
        // layout with an exception instead of quietly leaving a box out.
        if (!field) throw std::runtime_error("The entry window has no field " + item.Name().toStdString());
        SetWidth(field, qRound(item.Width() * factor));
        SetLeft(field, last ? NextControlLeft(last) : 50);
        SetTop(field, Top(SNTText));
        SetHeight(field, HeightOf(CallSign));
        field->show();
        // The tab order is chained in the contest's own order, starting from the call field, so it
        // follows what the operator sees from left to right.
        setTabOrder(previous, field);
        previous = field;
        last = field;
    }
    SetWidth(CallFrame, WidthOf(CallSign) + 100);
    SetLeft(ZUZORFrame, Left(CallFrame) + WidthOf(CallFrame));
    // A contest without exchange boxes leaves the frame as wide as the call field.
    SetWidth(ZUZORFrame, last ? Left(last) + WidthOf(last) + 100 : WidthOf(CallSign));
    ShowContestFrameText();
}

void EntryWindow::PlaceWindowControls() {
    // Reads the tops as they stand now, so a caller that moves the button row or the bearing line
    // has to do that first.
    const bool logVisible = Top(BearingInfo) >= Top(LogIt) + HeightOf(LogIt);
    for (QWidget* b : {static_cast<QWidget*>(LogIt), static_cast<QWidget*>(EditBtn), static_cast<QWidget*>(Mark),
                       static_cast<QWidget*>(Store), static_cast<QWidget*>(SpotIt), static_cast<QWidget*>(Buck)})
        b->setVisible(logVisible);
    // Wipe stays in the window's controls (its access key keeps working), out of sight when
    // its row does not fit.
    SetTop(Wipe, logVisible ? Top(LogIt) : 10000);
}

void EntryWindow::Form_Resize() {
    // The resize call below can raise another resize event while this one is still at work. The
    // flag drops the nested call, and the outer one goes on to lay out the controls.
    if (m_inResize) return;
    m_inResize = true;
    if (BearingInfo->text().isEmpty()) BearingInfo->setText(QStringLiteral("Bearing information appears here."));
    if (UserInfo->text().isEmpty())
        UserInfo->setText(QStringLiteral("Call history UserText appears here given adequate window height."));
    CommonWithVemb::Guard(kEntryWindowName, "Form_Resize", [&] {
        if (isMinimized()) {
            if (m_radioNr == 1) {
                // Minimizing window 1 takes the other visible top-level windows along, except the
                // hidden main window. Each gets a mark, so the restore brings back only what was
                // hidden here and not a window hidden for some other reason. GMTTimer_Timer also
                // calls Form_Resize when it first finds the window minimized.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != this && w != gMainWindow && w->isVisible()) {
                        w->setProperty("HiddenByMinimize", true);
                        w->hide();
                    }
                m_isMinimized = true;
            }
            return;
        }
        if (m_isMinimized) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->property("HiddenByMinimize").toBool()) {
                    // An invalid QVariant removes the property, so the mark does not carry over to
                    // the next restore.
                    w->setProperty("HiddenByMinimize", QVariant());
                    w->showNormal();
                }
            m_isMinimized = false;
        }
        // Leaves 1050 twips below the call frame. A frame 735 high at the top gives an outer
        // height of 1785, which is 1320 for the client area once the frame allowance is taken off.
        const int minHeight = Top(CallFrame) + HeightOf(CallFrame) + 1050;
        const int newWidth = std::max(OuterWidth(), kMinWidth);
        const int newHeight = std::max(OuterHeight(), minHeight);
        setMinimumSize(Px(kMinWidth - kFrameWidth), Px(minHeight - kFrameHeight));
        if (newWidth != OuterWidth() || newHeight != OuterHeight())
            resize(Px(newWidth - kFrameWidth), Px(newHeight - kFrameHeight));
        SetWidth(BearingInfo, OuterWidth() - 250);
        SetWidth(UserInfo, OuterWidth() - 250);
        LayoutEntryControls();
    });
    m_inResize = false;
}

void EntryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void EntryWindow::mouseMoveEvent(QMouseEvent* event) {
    // Moving the mouse over the window drops a wait cursor still standing. Qt ignores the call
    // when no override cursor is set.
    QApplication::restoreOverrideCursor();
    QWidget::mouseMoveEvent(event);
}

// ================================================================ status line

void EntryWindow::SetStatusBarText(const QString& text, const QString& picturePath) {
    // A refusal stays readable until the operator acts on it.
    if (!HeldRefusal.isEmpty() && text != HeldRefusal) return;
    // The picture is the red marker of an urgent message.
    StatusPanels[0]->setText(text);
    // The path is not loaded. Only whether it is empty counts: an empty one gives the plain
    // colour, any other the refusal colour.
    SetForeColor(StatusPanels[0], picturePath.isEmpty() ? EntryStatusColours::Plain() : EntryStatusColours::Refusal());
}

void EntryWindow::HoldStatusBarText(const QString& text, const QString& picturePath) {
    // The former hold goes first, because SetStatusBarText turns away any text that differs from
    // the held one. The new hold is set after the text is on the panel. Holding an empty text
    // leaves nothing held.
    HeldRefusal.clear();
    SetStatusBarText(text, picturePath);
    HeldRefusal = text;
}

QString EntryWindow::CallOrSpot() const {
    const QString call = CallSign->text().trimmed();
    return call.isEmpty() ? CallFrameCall() : call;  // never the frame's "CQ-Frequency" (call field)
}

QString EntryWindow::CallSignText() const { return CallSign ? CallSign->text() : QString(); }

// ================================================================ contest change

void EntryWindow::ResetExchangeBoxes() {
    // SNTText is the anchor of the exchange row: PlaceContestFields takes its top for every box.
    // All boxes are hidden here, and the new contest's layout then shows its own.
    Place(SNTText, 50, 240, WidthOf(SNTText), HeightOf(SNTText));
    SetTop(RCVText, 240);
    SetLeft(RCVText, NextControlLeft(SNTText));
    SetLeft(SntNrText, NextControlLeft(RCVText));
    SetLeft(RcvNrText, NextControlLeft(SntNrText));
    for (QLineEdit* f : m_fields) f->hide();
    Prompt->hide();
    SetWidth(SectionText, 615);
}

void EntryWindow::PlaceSplitLabels() {
    const int frameRight = Left(ZUZORFrame) + WidthOf(ZUZORFrame);
    for (QLabel* l : {lbl_Split, lbl_Dupe}) {
        // Beside the exchange boxes only where the mark, at the size it is drawn there, ends
        // inside the window: a wide exchange row (Sweepstakes) leaves too little room for it.
        SetFontSize(l, 14);
        const int width = std::max(WidthOf(l), l->sizeHint().width() * kTwipsPerPixel);
        // With the exchange frame ending at 5355 and a mark 900 wide, 5355 + 200 + 900 = 6455 fits
        // a client width of 7725. If the frame ended at 7000 the sum would be 8100, and the mark
        // would move beside the Buck button in a smaller font.
        if (frameRight + 200 + width <= WidthOf(client)) {
            SetWidth(l, width);
            l->move(Px(frameRight + 200), Px(280));
        } else {
            SetFontSize(l, 10);
            l->move(Px(Left(Buck) + WidthOf(Buck)), Px(Top(Buck) - 30));
        }
    }
}

namespace {

// The count of logs opened that each radio's window last started afresh for.
int gOpenedLogsSeen[3] = {0, 0, 0};

// Another log was opened: nothing of the contact in progress in the log before, nor what the
// window kept of it, enters the new log's first contact (the station started its contact
// afresh). The boxes are emptied without their change handlers: the contest's layout and
// pre-fill that follow fill them as for a fresh log.
void StartAfreshForAnotherLog(EntryWindow& w) {
    const int radio = w.RadioNr() == 2 ? 2 : 1;
    int& seen = gOpenedLogsSeen[radio];
    // A contest change within the same log leaves the count as it was, so the contact in progress
    // and the window's notes about it stay.
    if (seen == StationLogs::OpenedLogCount()) return;
    // The count is taken over before the quick-edit test, so a window that was editing at that
    // moment is not emptied by a later contest change in the same log.
    seen = StationLogs::OpenedLogCount();
    if (gQuickEditRadioNr == w.RadioNr()) return;  // the quick edit ends as its own key says
    QList<QLineEdit*> boxes{w.CallSign};
    for (const QString& name : EntryWindow::ExchangeFieldNames())
        if (QLineEdit* box = w.ExchangeField(name)) boxes << box;
    for (QLineEdit* box : boxes) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    if (w.lbl_Dupe) w.lbl_Dupe->hide();
    gQTCState = QStringLiteral("QSO");
    // Otherwise the clock's tip would go on showing the time since a contact of the log before.
    gLastLoggedContact[radio].reset();
    w.WipedContact.reset();
    w.LastReceivedNr = 0;
    w.LastTypedGrid.clear();
    w.ExchangeTyped = false;
    w.IsExchangeAlreadySent = false;
    w.IsTUAlreadySent = false;
    w.ConfirmedError.clear();
    w.HeldRefusal.clear();
    w.RefusalAtLastAct.clear();
}

}  // namespace

// Both windows are connected to this signal and each handles it, so work for the whole station is
// limited to window 1 by its number. Leftovers of another log are cleared first, then the boxes
// are laid out, and what depends on the layout or on the logged calls follows.
void EntryWindow::stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool clearSerialNumbers) {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("EntryWindow handling stn_ContestChanged"),
                                       TovoLoggerCommon::kTraceGeneral);
    CommonWithVemb::Guard(kEntryWindowName, "stn_ContestChanged", [&] {
        Step(QStringLiteral("stn_ContestChanged"));
        StartAfreshForAnotherLog(*this);
        // The value 2.0 stands for no session start: the clock tick skips CheckTourStart while it
        // is set.
        ResetDupesTime = 2.0;
        // The saved query of the current log (the QTC queries read it).
        if (DBInterface::gLogDatabase && stn && stn->CurrentContestInstance()) DBInterface::CreateCurrentContest();
        // The new log's running score: the one of the log before would go on counting into
        // its claimed score.
        ScoreFramework::RebuildScore(true);
        if (m_radioNr == 1) {
            if (gEntryWindowHooks.ResetQSONrs)
                gEntryWindowHooks.ResetQSONrs(true);
            else
                Skip(QStringLiteral("ResetQSONrs"));
        }
        // The three calls depend on each other. The old contest's boxes are hidden, those of the
        // new one are placed and set the width of the exchange frame, and the Split and Dupe marks
        // are fitted beside that frame.
        ResetExchangeBoxes();
        PlaceContestFields();
        PlaceSplitLabels();
        LoadButtons(false, true, false);
        const auto instance = stn ? stn->CurrentContestInstance() : nullptr;
        if (!gMultiOpMode && m_radioNr == 1 && instance && instance->IsMultiTwo())
            MsgBox(QStringLiteral("To have MULTI-TWO transmitter number recorded correctly, you must be in "
                                  "Networked-computer mode. Be sure to set your station number (Alt-Ctl-M) for "
                                  "Cabrillo."),
                   vbCritical, QStringLiteral("Warning!"));
        if (instance) {
            // Trimmed and in upper case, so the spelling of the stored category does not matter. A
            // category outside the list clears the digital mode of both radios, not just of this
            // window's.
            const QString modeCategory = instance->ModeCategory().trimmed().toUpper();
            if (!QStringList{"RTTY", "PSK", "DIGITAL", "MIXED"}.contains(modeCategory)) {
                gDigitalMode1 = 0;
                gDigitalMode2 = 0;
            }
            // A contest worked in one digital mode takes this window's open digital window (and
            // its engine) into that mode, as the window would open in it.
            const QString only = ContestDigitalModes::OnlyMode(contest ? contest->name() : QString());
            const int r = m_radioNr == 2 ? 2 : 1;
            if (!only.isEmpty() && (modeCategory == QLatin1String("PSK") || modeCategory == QLatin1String("RTTY")) &&
                DigitalWindows::Loaded(r) && TovoLoggerCommon::DigitalModeName(r == 2 ? gDigitalMode2 : gDigitalMode1) != only)
                ReInitializeDigitalPortorLoad(only);
        }
        const bool grid = !GridSquareText->isHidden();
        SetForeColor(BearingInfo, grid ? Qt::blue : Qt::black);
        SetFontSize(BearingInfo, grid ? 10 : 8, grid ? 1 : 0);
        StopRecording(false);
        DBInterface::LoadLoggedCalls();
        if (clearSerialNumbers) {
            if (gEntryWindowHooks.ResetQSONrs)
                gEntryWindowHooks.ResetQSONrs(true);
            else
                Skip(QStringLiteral("ResetQSONrs"));
        }
        if (!(contest && contest->name().contains(QStringLiteral("WAE")))) QTCinfo->hide();
        // In a WAE log every row says whether it is a contact or QTC traffic.
        else if (const auto contact = stn ? stn->CurrentContact(m_radioNr) : nullptr)
            contact->SetExchange1(gQTCState);
        // A multi-two entry chooses its run station in any contest, a multi-one entry only where
        // the contest's name starts with CQWW. The choice is made once, by window 1.
        if (m_radioNr == 1 && instance &&
            (instance->IsMultiTwo() || (instance->IsMultiOne() && contest && contest->name().startsWith("CQWW"))))
            if (EntryNetwork* net = EntryNetwork::First()) net->ChooseRunStation();
    });
}

// ================================================================ shut-down

void EntryWindow::closeEvent(QCloseEvent* event) {
    // A close that comes after the unload is accepted at once, without questions and without a
    // second unload.
    if (m_isUnloaded) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
    emit Closed(m_radioNr);
    if (m_radioNr == 2) {
        // The window is still inside its own event handler, so its deletion waits for the event
        // loop. The destructor then finds m_isUnloaded set and does not unload again.
        deleteLater();
    } else if (gIsShuttingDown) {
        QCoreApplication::quit();
    }
}

// Returns false to keep the program open. Window 2 closes without questions. For window 1 a typed
// call is dealt with first: Cancel stays, Yes must really log it, and No goes on to the exit
// question.
bool EntryWindow::Form_QueryUnload() {
    if (m_radioNr == 2) return true;
    Step(QStringLiteral("QueryUnload"));
    const QString caption = windowTitle();
    const QString call = CallSign->text();
    if (!call.isEmpty()) {
        const int answer = MsgBox(QStringLiteral("You have an unlogged contact (") + call +
                                      QStringLiteral("). Do want to log it before exiting ") +
                                      CommonWithVemb::kProgramTitle + QStringLiteral("?"),
                                  vbQuestion | vbYesNoCancel, caption, this);
        if (answer == vbCancel) return false;
        if (answer == vbYes) {
            const bool isQTC = m_contact && m_contact->IsQTC();
            bool logged = false;
            if (gEntryWindowHooks.LogContact) {
                logged = gEntryWindowHooks.LogContact(*this, true, isQTC);
            } else {
                Skip(QStringLiteral("LogContact"));
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("The contact could not be logged."), true, true,
                                                   m_radioNr);
            }
            // A contact that was not logged keeps the program open with the call in the field.
            if (!logged || !CallSign->text().isEmpty()) return false;
        }
    }
    if (MsgBox(QStringLiteral("Do you really want to exit ") + CommonWithVemb::kProgramTitle + QStringLiteral("?"),
               vbQuestion | vbYesNo, caption, this) == vbNo)
        return false;
    // A lost-radio message still up must not outlive the program.
    CloseMsgBoxes(QStringLiteral("Tovo Logger Lost Communication with Radio 1"));
    CloseMsgBoxes(QStringLiteral("Tovo Logger Lost Communication with Radio 2"));
    if (gIsShuttingDown) return true;
    // Raised only after every question is answered, so a refused exit leaves the running program
    // as it was. The unload that follows depends on it, and so does closeEvent when it decides to
    // quit.
    gIsShuttingDown = true;
    if (gMultiOpMode) {
        gMultiOpMode = false;
        if (EntryNetwork* net = EntryNetwork::First()) net->CloseAll();
    }
    return true;
}

void EntryWindow::Form_Unload() {
    if (m_isUnloaded) return;
    // Set before the work starts, so a close or a deletion that comes in during the unload does
    // not begin it again.
    m_isUnloaded = true;
    gSuspendRadioTimeout = true;
    CommonWithVemb::Guard(kEntryWindowName, "Form_Unload", [&] { m_radioNr == 2 ? UnloadWindow2() : UnloadWindow1(); });
}

void EntryWindow::SaveGeometry() {
    const QString suffix = m_radioNr == 2 ? QStringLiteral("2") : QString();
    // A minimized or maximized frame is not the size the operator chose, so the last normal
    // geometry stays stored. The suffix "2" is the one under which SetUpSecondEntryWindow reads it
    // back.
    if (isMinimized() || isMaximized()) return;
    SharedCode::SaveWindowPosition(this, suffix);
    SharedCode::SaveWindowSize(this, suffix);
}

void EntryWindow::UnloadWindow2() {
    Step(QStringLiteral("Unload 2"));
    // At program end only the timers go, and gTwoWindow keeps its value for the setting saved
    // below. Closed by the operator while the program runs, the window switches two-window working
    // off and hands everything to window 1.
    if (gIsShuttingDown) {
        ReleaseTimers();
        Step(QStringLiteral("Release timers"));
    } else {
        gTwoWindow = false;
        if (gStation) {
            gStation->SetFocusWindowNr(1);
            // Radio 2 is about to lose its window, so if it is the active radio the two are
            // swapped and radio 1 takes over.
            if (gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == 2) {
                gStation->SwapRadios();
                Step(QStringLiteral("SwapRadios"));
            }
        }
        if (DigitalWindow* digital2 = DigitalWindows::Loaded(2)) {
            digital2->close();
            Step(QStringLiteral("Unload DigitalIo2"));
        } else {
            Skip(QStringLiteral("Unload DigitalIo2"));
        }
        if (auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1)) first->CallSign->setFocus();
    }
    SaveSetting(QStringLiteral("TwoWindow"), gTwoWindow);
    SaveGeometry();
    Step(QStringLiteral("Save EntryWindow2"));
    if (gEntryWindow2 == this) gEntryWindow2 = nullptr;
}

// Takes the station down in order of dependence. Sending stops and the radios are saved and closed
// while their ports still work, the open windows are recorded before they are unloaded, and the
// keying program ends after window 2 is gone. The serial controls are released last of the
// equipment.
void EntryWindow::UnloadWindow1() {
    Step(QStringLiteral("CloseTovoTimers"));
    if (TimerGlobal) TimerGlobal->CloseTovoTimers();
    Step(QStringLiteral("StopSending"));
    if (gSending)
        gSending->StopSending(false);
    else
        Skip(QStringLiteral("StopSending"));
    Step(QStringLiteral("StopStartedRotorProgram"));
    if (gTovoInterface && gTovoInterface->IsStartRotorProgram()) gTovoInterface->StopRotorProgram(16);
    Step(QStringLiteral("OTRSP ports"));
    if (TovoPortManager* ports = ThePortManager()) ports->CloseOTRSPPorts();
    Step(QStringLiteral("Save radios"));
    if (gStation) {
        for (int nr : {1, 2}) {
            const auto radio = gStation->RadioFor(nr);
            // Each radio's band memories go back to the log database while it is open.
            if (radio && radio->FreqMgr())
                CommonWithVemb::Guard(kEntryWindowName, "UnloadWindow1", [&] { radio->FreqMgr()->Release(); });
            // A manual radio that never got a frequency this run keeps the stored one.
            if (!radio || !radio->IsNoRadio() || radio->Frequency() <= 0) continue;
            // Twelve significant digits keep the whole frequency. The default of six would turn
            // 14025.125 into 14025.1.
            SaveSetting(QStringLiteral("Radio%1Freq").arg(nr), QString::number(radio->Frequency(), 'g', 12));
            SaveSetting(QStringLiteral("Radio%1Mode").arg(nr), radio->Mode());
        }
    }
    Skip(QStringLiteral("CloseTransactionLog"));
    Step(QStringLiteral("Save EntryWindow"));
    SaveGeometry();
    Step(QStringLiteral("Transmit off"));
    if (gStation) gStation->SetXmit(false, QString());
    Step(QStringLiteral("ClosePort"));
    // The active radio sends its closing command and closes its station port.
    if (gStation && gStation->ActiveRadio()) gStation->ActiveRadio()->ClosePort();
    Step(QStringLiteral("StopReportingProgram"));
    if (gTovoInterface) gTovoInterface->StopReportingProgram();
    Step(QStringLiteral("Open states"));
    // Must come before WindowRegistry::UnloadAll, or every window would be recorded as closed.
    // Here only closed states are written, and the stored state of a visible window stays as it
    // is.
    for (const char* section : {"Log", "InfoWindow", "SuperCheckPartial", "PacketWindow", "AvailableMultsAndQs",
                                "ScoreSummary", "DigitalInterface", "DigitalIo2", "MultsByBand"})
        if (!SharedCode::IsFormVisible(QString::fromUtf8(section)))
            SharedCode::SaveWindowIsOpen(false, QString::fromUtf8(section));
    for (const char* section : {"GraphicalBandMap 1", "GraphicalBandMap 2", "VisibleDupesheet 1", "VisibleDupesheet 2"})
        SharedCode::SaveWindowIsOpen(false, QString::fromUtf8(section));
    // The four names were just set to closed, and those loaded now are set to open again. The
    // name, a space and the radio number make up the keys ReopenWindows looks for, such as
    // "GraphicalBandMap 1".
    for (const QString& radioNr : {QStringLiteral("1"), QStringLiteral("2")})
        for (const QString& name : {QStringLiteral("GraphicalBandMap"), QStringLiteral("VisibleDupesheet")})
            if (SharedCode::IsFormLoadedForRadio(name, radioNr)) SharedCode::SaveWindowIsOpen(true, name + QStringLiteral(" ") + radioNr);
    TovoLoggerCommon::NetworkTraceFileClose();
    Step(QStringLiteral("CloseSharedMemory"));
    // The logger lets go of the shared block before ExitKeying, which afterwards removes the block
    // if the keying program was unable to give it back.
    CW::CloseSharedMemory();
    Step(QStringLiteral("Unload windows"));
    WindowRegistry::UnloadAll();
    if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2)) {
        // The unload runs first and clears gEntryWindow2 itself. The deletion then skips the
        // unload in the destructor, because the window is already marked.
        second->Form_Unload();
        delete second;
        Step(QStringLiteral("Unload EntryWindow 2"));
    }
    Step(QStringLiteral("Keylink exit"));
    ExitKeying();
    // The serial controls go with this window.
    if (TovoPortManager* ports = ThePortManager()) {
        // The ports are closed while they still have their controls. The pointers are cleared
        // afterwards because the port array is a child of this window and is destroyed with it,
        // while the port manager may live on.
        ClosePorts();
        for (const auto& port : *ports) port->SetCommPort(nullptr);
    }
    stn = nullptr;
    ActiveRadio.reset();
    SecondRadio.reset();
    Step(QStringLiteral("Unload MainWindow"));
    UnloadMainWindow();
    Step(QStringLiteral("Timers off"));
    for (TovoLoggerCTimer* t : {RepeatTimer, GMTTimer, ScheduleTimer})
        if (t) t->SetEnabled(false);
    // Without a program end the timers are only switched off and the objects kept. The destructor
    // raises the flag itself, so an unload that starts there also releases them.
    if (!gIsShuttingDown) return;
    ReleaseTimers();
    TovoLoggerCommon::CloseKeylinkWindow();
    Step(QStringLiteral("End"));
}

// ================================================================ second window, start

namespace TovoLoggerCommon {

// Returns window 2, creating and loading it on the first call. A window that already exists is
// only shown, so repeated calls do not make a third one.
EntryWindow* SecondEntryWindow() {
    auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2);
    if (!second) {
        second = new EntryWindow;
        second->SetRadioNr(2);
        second->Form_Load();
    }
    // Opened by the start, window 2 comes up beside window 1 without taking the keyboard:
    // a newcomer's first keys belong to radio 1.
    if (!gIsStartupComplete && !second->isVisible())
        second->ShowWithoutTakingKeyboard();
    else
        second->show();
    return second;
}

}  // namespace TovoLoggerCommon

namespace EntryWindowStart {

QWidget* LoadFirstEntryWindow() {
    TovoLoggerCommon::ReturnKeyboardToEntryWindow();
    auto* window = new EntryWindow;
    window->Form_Load();
    // LoadWindows normally shows the window. This catches a load that failed before that point and
    // leaves the window hidden when the program is ending.
    if (!window->isVisible() && !gIsShuttingDown) window->show();
    return window;
}

void Install() {
    // logging road: the contact record asks which window edits a logged contact
    ContactHooks::QuickEditRadioNr = [] { return gQuickEditRadioNr; };
    // the exchange sent on from the last contact is read from the boxes the first window shows
    LogQueryHooks::IsEntryFieldVisible = [](const QString& fieldName) {
        // The window is looked up at each call and not when the hook is installed, so Install may
        // run before any entry window exists. Until then no field counts as visible.
        const auto* window = dynamic_cast<EntryWindow*>(gEntryWindow1);
        const QWidget* box = window ? window->findChild<QWidget*>(fieldName) : nullptr;
        // Asks whether the box would show if the window did, so a hidden or minimized entry window
        // does not make the contest's boxes count as absent.
        return box && box->isVisibleTo(window);
    };
    NotesSessions::Install();
}

}  // namespace EntryWindowStart
