/*
 * Carries a digital window through its life: builds its controls and menus, restores its stored
 * settings, starts an engine for the chosen interface and winds all this down on closing. The
 * constructor ends with Form_Load, so a new window is already working before it is shown;
 * Form_Unload does its work once, from the close event or else from the destructor. Both windows
 * run this code and differ through the twin table and tests on the window number, while
 * program-wide globals hold their ports and mode numbers. The DigitalWindows functions at the end
 * create, find, place and show the windows.
 */
#include "digital/window/digital_window.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include "contest/contest_digital_modes.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/window/digital_twin.h"
#include "digital/window/grab_list.h"
#include "digital/window/rx_box.h"
#include "messages/digital_sending.h"
#include "platform/data_folder.h"
#include "radio/globals.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "station/station.h"
#include "platform/window_placement.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using TovoLoggerCommon::TraceEnd;
using TovoLoggerCommon::TraceLine;
using TovoLoggerCommon::TraceStart;

namespace {

// How long an activated window may keep the keyboard before Timer2 hands it back to the entry
// window. Showing the QTC panel or opening the Setup or Interface menu stops the count.
constexpr int kDigitalWindowTimer2Ms = 3000;
// The time an ending engine is given to let the digital port go, and how often it is looked at.
constexpr int kDigitalWindowPortReleaseMs = 2000;
// With a look every 50 ms the 2000 ms are over after about 40 looks. A longer step would make the
// port come back later by up to that step.
constexpr int kDigitalWindowPortPollMs = 50;
// The size a window opened for the first time takes, in pixels (never below its smallest).
constexpr int kDigitalWindowFirstWidth = 640;
constexpr int kDigitalWindowFirstHeight = 420;

// Upper and lower case do not matter, so "true" counts as well. Every other text, the empty one
// included, is false.
bool DigitalWindowIsTrue(const QString& value) { return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

// The fallback goes through the same test as a stored value, so it is given as text: with "False"
// a key that was never stored reads as false.
bool DigitalWindowFlag(const QString& key, const char* fallback) {
    return DigitalWindowIsTrue(GetSetting(key, QString::fromLatin1(fallback)));
}

QPushButton* DigitalWindowButton(QWidget* parent, const QString& name, const QString& caption, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A click on the button leaves the keyboard focus where it was, so the operator's typing is
    // not diverted.
    b->setFocusPolicy(Qt::NoFocus);
    // The caption always fits: a narrow design width grows to the caption's width.
    const int textWidth = b->fontMetrics().horizontalAdvance(caption) + 10;
    // With a design width of 48, a caption 45 pixels wide asks for 55 and the button grows; a
    // caption of 30 asks for 40 and the design width stands.
    b->setMinimumWidth(std::max(width, textWidth));
    b->setFixedHeight(height);
    return b;
}

QFrame* DigitalWindowFrame(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QLabel* DigitalWindowLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The settings the engines start from, set to the contest's one digital mode: the window's mode
// number, fldigi's modem and MMVARI's mode and speed.
void DigitalWindowTakeContestMode(int n, const QString& modeKey, const QString& loggedMode) {
    // With no modem name for the contest's mode nothing is stored at all, and the settings last
    // used stay in force.
    const QString modem = ContestDigitalModes::FldigiModem(loggedMode);
    if (modem.isEmpty()) return;
    // The floor of 1 keeps a result of 0 or less out of the setting; 0 is what Form_Unload puts in
    // the mode global of a closed window.
    SaveSetting(modeKey, std::max(1, FldigiEngine::DigitalModeOf(modem)));
    SaveSetting(n == 2 ? QStringLiteral("Fldigi2LastUsedMode") : QStringLiteral("Fldigi1LastUsedMode"), modem);
    static const QStringList bpsk = {QStringLiteral("PSK31"), QStringLiteral("PSK63"), QStringLiteral("PSK125"),
                                     QStringLiteral("PSK250")};
    // The place in the list is the speed number: PSK31 gives 0 and PSK125 gives 2, so the order of
    // the list is part of the stored setting. A mode not in the list, such as RTTY, gives -1 and
    // leaves both MMVARI settings alone.
    if (const int speed = static_cast<int>(bpsk.indexOf(loggedMode)); speed >= 0) {
        SaveSetting(n == 2 ? QStringLiteral("PSKMODE21") : QStringLiteral("PSKMODE1"), 4);
        SaveSetting(n == 2 ? QStringLiteral("PSKSpeed21") : QStringLiteral("PSKSpeed1"), speed);
    }
}

}  // namespace

// ================================================================ construction

DigitalWindow::DigitalWindow(int n, QWidget* parent)
    : QWidget(parent, Qt::Window), m_twin(TwinOf(n)) {
    setObjectName(m_twin.formName);
    // An accepted close deletes the object, so a pointer kept across a close must be able to
    // notice that, as the QPointer in the DigitalWindows slot does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(n == 2 ? QStringLiteral("Digital Interface 2") : QStringLiteral("Digital Interface"));
    // The controls come first because later steps use them: BuildMenus, for one, connects to
    // Timer2, which is made here. Form_Load comes last because it reads and sets controls and menu
    // entries from the steps before it.
    BuildControls();
    BuildMenus();
    BuildMenuCommands();
    ConnectEngineButtons();
    BuildAddRxCommands();
    BuildLayout();
    InitRxProcessing();
    ConnectTransmitControls();
    InstallMouseAndKeys();
    Form_Load();
}

DigitalWindow::~DigitalWindow() {
    // For a window destroyed without a close event. The child controls that Form_Unload reads
    // still exist here, since QWidget deletes its children only after this body has run.
    if (!m_unloaded) Form_Unload();
}

void DigitalWindow::BuildControls() {
    Figstxt = DigitalWindowFrame(this, QStringLiteral("Figstxt"));
    lblfigs = DigitalWindowLabel(Figstxt, QStringLiteral("lblfigs"), QStringLiteral("Letters/Figs"));
    lblmo = DigitalWindowLabel(Figstxt, QStringLiteral("lblmo"), QStringLiteral("MouseOver"));
    letfigs = DigitalWindowLabel(Figstxt, QStringLiteral("letfigs"), QString());
    MouseOver = DigitalWindowLabel(Figstxt, QStringLiteral("MouseOver"), QString());
    for (QLabel* value : {letfigs, MouseOver}) {
        value->setAutoFillBackground(true);
        value->setFixedHeight(17);
        value->setMinimumWidth(20);
    }
    Fracontainer = DigitalWindowFrame(this, QStringLiteral("Fracontainer"));
    // The arrays run from 0 to 4 in both windows, while box numbers and object names count on from
    // mainBase: in window 2, rtfRX[2] is box 7 and is named rtfRX7.
    for (int i = 0; i < 5; ++i) {
        rtfRX[i] = new RxBox(m_twin.mainBase + i, RxBox::kMainAreaLimit, this);
        rtfRX[i]->setObjectName(QStringLiteral("rtfRX%1").arg(m_twin.mainBase + i));
        Channelpause[i] = DigitalWindowLabel(this, QStringLiteral("Channelpause%1").arg(m_twin.mainBase + i), QString());
        Channelpause[i]->setFixedWidth(9);
        Channelpause[i]->setAutoFillBackground(true);
        QPalette p = Channelpause[i]->palette();
        // The label shows this green only because its background is filled automatically, as set
        // above; it has no text of its own.
        p.setColor(QPalette::Window, QColor(0, 0xFF, 0));
        Channelpause[i]->setPalette(p);
    }
    frQTC = new QGroupBox(QStringLiteral("Receive QTC"), this);
    frQTC->setObjectName(QStringLiteral("frQTC"));
    frQTC->setFixedWidth(SharedCode::TwipsToPixels(m_twin.n == 2 ? 3255 : 3135));
    auto* qtcGrid = new QGridLayout(frQTC);
    qtcGrid->setContentsMargins(4, 4, 4, 4);
    qtcGrid->setSpacing(2);
    for (int i = 0; i < 10; ++i) {
        // Pointers to the three column arrays let one loop fill them all: row 3 of column 1 is
        // QTCLinesB[3], with the object name QTCLinesB3.
        std::array<QLineEdit*, 10>* columns[3] = {&QTCLinesA, &QTCLinesB, &QTCLinesC};
        const char* names[3] = {"QTCLinesA", "QTCLinesB", "QTCLinesC"};
        for (int c = 0; c < 3; ++c) {
            auto* box = new QLineEdit(frQTC);
            box->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(names[c])).arg(i));
            box->setMinimumWidth(20);
            (*columns[c])[i] = box;
            qtcGrid->addWidget(box, i, c);
        }
    }
    // Spare width is shared 2 to 3 to 2: out of 70 pixels the middle column gets 30 and the outer
    // ones 20 each.
    qtcGrid->setColumnStretch(0, 2);
    qtcGrid->setColumnStretch(1, 3);
    qtcGrid->setColumnStretch(2, 2);
    BuildQTCPanel();
    Tuningind = DigitalWindowFrame(this, QStringLiteral("Tuningind"));
    Tuningind->setFrameShape(QFrame::Box);
    Tuningind->setFixedHeight(SharedCode::TwipsToPixels(300));
    rtfTx = new QTextEdit(this);
    rtfTx->setObjectName(QStringLiteral("rtfTx"));
    rtfTx->setAcceptRichText(true);
    rtfTx->setFixedHeight(SharedCode::TwipsToPixels(615));
    rtfTx->setMinimumWidth(40);
    Calltext = new QListWidget(this);
    Calltext->setObjectName(QStringLiteral("Calltext"));
    Calltext->setFixedWidth(SharedCode::TwipsToPixels(1365));
    Calltext->setFocusPolicy(Qt::NoFocus);
    const int buttonHeight = SharedCode::TwipsToPixels(270);
    ClearRx = DigitalWindowButton(this, QStringLiteral("ClearRx"), QStringLiteral("Clr RX"), 48, buttonHeight);
    Alignbtn = DigitalWindowButton(this, QStringLiteral("Alignbtn"), QStringLiteral("Align"), 48, buttonHeight);
    TXRXFrame = DigitalWindowFrame(this, QStringLiteral("TXRXFrame"));
    cmdTx = DigitalWindowButton(TXRXFrame, QStringLiteral("cmdTx"), QStringLiteral("TX"), 30, buttonHeight);
    cmdAbort = DigitalWindowButton(TXRXFrame, QStringLiteral("cmdAbort"), QStringLiteral("RX"), 30, buttonHeight);
    FldigiLockCtrl = DigitalWindowButton(TXRXFrame, QStringLiteral("FldigiLockCtrl"), QStringLiteral("Lock"), 36, buttonHeight);
    FldigiRevCtrl = DigitalWindowButton(TXRXFrame, QStringLiteral("FldigiRevCtrl"), QStringLiteral("Rev"), 36, buttonHeight);
    // Buttons 0 to 23 start without a caption and move into the three rows below. Buttons 24 to 26
    // have fixed captions and stay in the frame that also holds cmdTx and cmdAbort.
    for (int i = 0; i < 27; ++i) {
        QWidget* owner = i < 24 ? static_cast<QWidget*>(this) : TXRXFrame;
        const QString caption = i == 24 ? QStringLiteral("TX") : i == 25 ? QStringLiteral("RX") : i == 26 ? QStringLiteral("ESC") : QString();
        Macro[i] = DigitalWindowButton(owner, QStringLiteral("Macro%1").arg(i), caption, i < 24 ? 20 : 30, buttonHeight);
        // The Ignored policy drops the caption's width as a hint, so the equal stretch in the row
        // gives its eight buttons the same width, whatever their captions, down to their minimum
        // width.
        if (i < 24) Macro[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    for (int r = 0; r < 3; ++r) {
        MacroFrame[r] = DigitalWindowFrame(this, QStringLiteral("MacroFrame%1").arg(r + 1));
        auto* row = new QHBoxLayout(MacroFrame[r]);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (int i = 0; i < 8; ++i) {
            // Row 1, place 2 holds Macro[10]. The frame becomes the button's parent, so
            // SetupMacroRows hides eight buttons by hiding one frame.
            Macro[r * 8 + i]->setParent(MacroFrame[r]);
            row->addWidget(Macro[r * 8 + i], 1);
        }
    }
    Callsend = DigitalWindowButton(this, QStringLiteral("Callsend"), QStringLiteral("Grab"), 45, buttonHeight);
    cmdCLR = DigitalWindowButton(this, QStringLiteral("cmdCLR"), QStringLiteral("CLR"), 45, buttonHeight);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kDigitalWindowTimer2Ms);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &DigitalWindow::Timer2_Timer);
    // Makes a named, repeating timer that the window owns, with its interval set but not yet
    // running.
    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(ms);
        return t;
    };
    Timer1 = timer("Timer1", 2000);  // the form's spare timer: nothing handles it
    Calltimer = timer("Calltimer", 1000);
    SCQTimer = timer("SCQTimer", 0);
    SCQTimer->setSingleShot(true);
    TextOutputDateTimer = timer("TextOutputDateTimer", 60000);
    FldigiRxTextTimer = timer("FldigiRxTextTimer", 300);
    FldigiStatusTimer = timer("FldigiStatusTimer", m_twin.fldigiStatusMs);
    FldigiTRXStatus = timer("FldigiTRXStatus", m_twin.fldigiTrxMs);
    // Window 2 gets no such timer, so code that serves both windows has to look at the window
    // number before using it.
    if (m_twin.n == 1) MMTTYtimer = timer("MMTTYtimer", 500);

    // Clearing the list ends with the focus back in the entry window, so the operator can type on
    // at once.
    connect(cmdCLR, &QPushButton::clicked, this, [this] {
        Calltext->clear();
        CommonWithVemb::RefocusEntryWindow();
    });
    // The unique type refuses the connection where the same signal and slot are already joined, so
    // one click cannot run the slot twice through it.
    connect(ClearRx, &QPushButton::clicked, this, &DigitalWindow::ClearRx_Click, Qt::UniqueConnection);
    connect(Alignbtn, &QPushButton::clicked, this, &DigitalWindow::Alignbtn_Click, Qt::UniqueConnection);
}

void DigitalWindow::BuildMenus() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // Keeps the bar inside the window even on a platform with a system-wide menu bar. It is then
    // an ordinary child widget, for which the window has to leave room.
    MenuBar->setNativeMenuBar(false);
    // Every entry made here gets an object name besides its caption. Some captions differ between
    // the two windows, so a search by name works for both where a search by text would not.
    auto action = [this](QMenu* menu, const char* name, const QString& caption, bool checkable = false) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };
    mnusetup = MenuBar->addMenu(QStringLiteral("Setup"));
    mnusetup->setObjectName(QStringLiteral("mnusetup"));
    mnusettings = action(mnusetup, "mnusettings", QStringLiteral("Settings"));
    mnuAutoTRXUpdateSwitch = action(mnusetup, "mnuAutoTRXUpdateSwitch", QStringLiteral("Turn AutoTRXUpdate On"), true);
    mnuBringToForeground = action(mnusetup, "mnuBringToForeground", QStringLiteral("Bring to Foreground when made Active"), true);
    mnusound = mnusetup->addMenu(QStringLiteral("SoundCard"));
    mnusound->setObjectName(QStringLiteral("mnusound"));
    action(mnusound, "mnusoundmixer0", QStringLiteral("Receive Mixer"));
    action(mnusound, "mnusoundmixer1", QStringLiteral("Transmit Mixer"));
    mnusetupmmtty = action(mnusetup, "mnusetupmmtty", QStringLiteral("Setup MMTTY"));
    mnuAFCwithCQ = action(mnusetup, "mnuAFCwithCQ", QStringLiteral("AFC On/Off with CQ"), true);
    mnuNetOnOffwithRun = action(mnusetup, "mnuNetOnOffwithRun", QStringLiteral("Net On/Off with Run Change"), true);
    mnuHoverMode = action(mnusetup, "mnuHoverMode",
                          m_twin.n == 2 ? QStringLiteral("Hover Mode On/Off") : QStringLiteral("Turn Hover Mode On/Off"), true);
    mnuRtClick = action(mnusetup, "mnuRtClick", QStringLiteral("Rt Click = Return NOT Menu"), true);
    mnusendtxtfile = action(mnusetup, "mnusendtxtfile", QStringLiteral("Send Text File"));
    mnuTextOutput = action(mnusetup, "mnuTextOutput",
                           m_twin.n == 2 ? QStringLiteral("Output Main RX Windowl To Text File")
                                         : QStringLiteral("Output Main RX Window To Text File"),
                           true);
    QMenu* stacking = mnusetup->addMenu(QStringLiteral("Digital Call Stacking"));
    const QStringList stackCaptions = {QStringLiteral("Enable using First In First Out"),
                                       QStringLiteral("Enable using Last In First Out"),
                                       m_twin.n == 2 ? QStringLiteral("Enable using  FIFO Mults First")
                                                     : QStringLiteral("Enable using FIFO Mults First"),
                                       m_twin.n == 2 ? QStringLiteral("Disable") : QStringLiteral("Disabled")};
    // The place in stackCaptions is both the array index and the digit in the object name, so an
    // entry put in the middle would renumber those after it.
    for (int i = 0; i < 4; ++i) {
        mnuEnableDigCallstack[i] = stacking->addAction(stackCaptions[i]);
        mnuEnableDigCallstack[i]->setObjectName(QStringLiteral("mnuEnableDigCallstack%1").arg(i));
        mnuEnableDigCallstack[i]->setCheckable(true);
    }
    mnuEnableRXWinCallPause = action(mnusetup, "mnuEnableRXWinCallPause", QStringLiteral("Use RX Window Callsign Pause Routines"), true);
    mnuaddrxwin = mnusetup->addMenu(QStringLiteral("Add. RX Windows"));
    mnuaddrxwin->setObjectName(QStringLiteral("mnuaddrxwin"));
    mnuEnableAttachedRXWins = action(mnuaddrxwin, "mnuEnableAttachedRXWins", QStringLiteral("Enable Attached RX Windows"), true);
    mnuIntWinLayout = mnuaddrxwin->addMenu(QStringLiteral("Layout"));
    mnuIntWinLayout->setObjectName(QStringLiteral("mnuIntWinLayout"));
    const QStringList layouts = {QStringLiteral("Single Over Each Other"), QStringLiteral("Double Over Each Other"),
                                 QStringLiteral("Side by Side")};
    for (int i = 0; i < 3; ++i) {
        mnuLayoutIntRXWins[i] = mnuIntWinLayout->addAction(layouts[i]);
        mnuLayoutIntRXWins[i]->setObjectName(QStringLiteral("mnuLayoutIntRXWins%1").arg(i));
        mnuLayoutIntRXWins[i]->setCheckable(true);
    }
    mnuOpenRXWindows = action(mnuaddrxwin, "mnuOpenRXWindows", QStringLiteral("Open Add. RX Window (4 Avail.)"));

    mnumode = MenuBar->addMenu(QStringLiteral("Interface"));
    mnumode->setObjectName(QStringLiteral("mnumode"));
    const QStringList engines = {QStringLiteral("MMVARI"), QStringLiteral("MMTTY"), QStringLiteral("Fldigi"),
                                 QStringLiteral("OTHER (Tnc)"), m_twin.dxpMenuCaption};
    // Here too the position counts: entry 0 is MMVARI and entry 2 is Fldigi. Only the caption of
    // entry 4 comes from the twin table.
    for (int i = 0; i < 5; ++i) {
        mnumodedisplay[i] = mnumode->addAction(engines[i]);
        mnumodedisplay[i]->setObjectName(QStringLiteral("mnumodedisplay%1").arg(i));
    }
    mnuTNC = MenuBar->addMenu(QStringLiteral("TNC"));
    mnuTNC->setObjectName(QStringLiteral("mnuTNC"));
    BuildTncMenu();
    QMenu* help = MenuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelpHelp"));
    // The grab list's order, on its pop-up menu.
    auto* sort = new QMenu(QStringLiteral("Sort Order"), this);
    // Owned by the window, so it is deleted with it, but not added to the menu bar.
    sort->setObjectName(QStringLiteral("mnuSort"));
    const QStringList orders = m_twin.n == 2
                                   ? QStringList{QStringLiteral("Last in,First Out"), QStringLiteral("First In, First Out")}
                                   : QStringList{QStringLiteral("Last In, First Out"), QStringLiteral("First In,First Out")};
    for (int i = 0; i < 2; ++i) {
        mnuSortOrder[i] = sort->addAction(orders[i]);
        mnuSortOrder[i]->setObjectName(QStringLiteral("mnuSortOrder%1").arg(i));
        mnuSortOrder[i]->setCheckable(true);
    }
    // Opening a menu title keeps the keyboard here while the operator chooses.
    for (QMenu* m : {mnusetup, mnumode}) connect(m, &QMenu::aboutToShow, Timer2, &QTimer::stop);
}

// ================================================================ operations

std::shared_ptr<RadioInterface> DigitalWindow::DIRadio() const {
    // Window 1 follows the active radio while it is alone and keeps to the left radio once window
    // 2 is found loaded, so its answer can change when window 2 opens or closes. Window 2 has the
    // right radio in two-window operation and the left one otherwise. Callers must be ready for
    // null, which is the answer without a station.
    Station* s = gStation;
    if (!s) return nullptr;
    if (m_twin.n == 1) return DigitalWindows::Loaded(2) ? s->leftradio() : s->ActiveRadio();
    return gTwoWindow ? s->rightradio() : s->leftradio();
}

// Goes by the stored RadioNr, not by the window number: window 2 loaded without SO2R has RadioNr
// 1, so its other radio is the right one.
std::shared_ptr<RadioInterface> DigitalWindow::OtherRadio() const {
    Station* s = gStation;
    if (!s) return nullptr;
    return RadioNr == 2 ? s->leftradio() : s->rightradio();
}

bool DigitalWindow::IsOnCQFrequency() const {
    const auto radio = DIRadio();
    // The tests run from left to right, so with no radio or no spot manager the chain stops before
    // that pointer is used and the answer is false.
    return radio && gSpotManager && gSpotManager->IsCQFrequency(radio->Frequency());
}

bool DigitalWindow::IsSpotAtFrequency(const QString& call) const {
    const auto radio = DIRadio();
    if (!radio || !gSpotManager) return false;
    return gSpotManager->CheckForSpotAtFrequency(radio->Frequency(), call, true, QString()) != nullptr;
}

void DigitalWindow::DeleteTopGrabEntry() {
    CommonWithVemb::Guard(this, "DeleteTopGrabEntry", [&] {
        // Needs a selected row as well as entries; with none selected nothing is deleted. The
        // entry that goes is the top one, whichever row is selected.
        if (Calltext->count() > 0 && Calltext->currentRow() >= 0) {
            // takeItem only takes the item out of the list and leaves it to the caller, hence the
            // delete. The next row is worked out after the removal, from the shortened list.
            delete Calltext->takeItem(0);
            Calltext->setCurrentRow(DigitalGrabList::NextGrabIndex(Calltext, Calltext->currentRow()));
        }
    });
    CommonWithVemb::RefocusEntryWindow();
}

QString DigitalWindow::ReadTextFile(const QString& path) {
    // A relative path is taken from the data folder; the program's current folder is left alone.
    const QString full = QFileInfo(path).isAbsolute() ? path : Platform::DataFolder() + QLatin1Char('/') + path;
    QString text;
    QFile file(full);
    // A file that cannot be opened or that fails while being read gives an empty text, just as an
    // empty file does. Lines are joined by a carriage return with none after the last: lines A and
    // B become A, CR, B.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        QStringList lines;
        while (!in.atEnd()) lines << in.readLine();
        if (in.status() == QTextStream::Ok) text = lines.join(QLatin1Char('\r'));
    }
    CommonWithVemb::RefocusEntryWindow();
    return text;
}

void DigitalWindow::SetupMacroRows() {
    m_macroRowCount = GetSetting(QStringLiteral("NumberofMacros"), 24).toInt();
    // The converted height is used unless it falls below 17 pixels, which is the least a row gets.
    const int rowHeight = std::max(17, SharedCode::TwipsToPixels(270));
    for (QFrame* f : MacroFrame) f->setFixedHeight(rowHeight);
    // Shows the first rows up to the given number and records a height of 0 for each hidden one.
    // The list heights below are worked out from these records, so this has to run before them.
    auto rows = [&](int shown) {
        for (int r = 0; r < 3; ++r) {
            MacroFrame[r]->setVisible(r < shown);
            m_macroRowHeight[r] = r < shown ? rowHeight : 0;
        }
    };
    switch (m_macroRowCount) {
        case 0:
            rows(0);
            Calltext->setFixedHeight(rtfTx->height() + 2);
            break;
        case 8:
            rows(1);
            // With one row shown the third row's record is 0, so the list gets 95 - 0 - 10 = 85
            // pixels. With two rows it is still 0, and the list gets 95 - 0 + 3 = 98.
            Calltext->setFixedHeight(95 - m_macroRowHeight[2] - 10);
            break;
        case 16:
            rows(2);
            Calltext->setFixedHeight(95 - m_macroRowHeight[2] + 3);
            break;
        case 24:
            rows(3);
            Calltext->setFixedHeight(95);
            break;
        default:
            break;  // any other count keeps the rows as they are
    }
    // Rows that appear or vanish change the room left for the other controls, so the layout is
    // worked out again.
    Form_Resize();
}

// Paired with UnhookQTCLines: Form_Load hooks the lines once and Form_Unload unhooks them as one
// of its first steps.
void DigitalWindow::HookQTCLines() {
    m_qtcHooked = true;
    QTCLineWindowProcs(true);
}
void DigitalWindow::UnhookQTCLines() {
    m_qtcHooked = false;
    QTCLineWindowProcs(false);
}

QString DigitalWindow::WAEText(const QString& key) const {
    static const QStringList keys = {"WAERXReadyText", "WAEAllAgnText", "WAEAGNText", "WAESaveQTCText", "WAERUQRVText",
                                     "WAESendAllHeadingText", "WAESendAllEndingText", "WAESSaveQTCText", "WAESQTCSpacing"};
    // A key's place in this list is the place of its text in m_waeTexts, so both must keep the
    // same order. An unknown key gives -1, and a key asked for before the texts are read fails the
    // size test; either way the answer is an empty text.
    const qsizetype i = keys.indexOf(key);
    return i >= 0 && i < m_waeTexts.size() ? m_waeTexts[i] : QString();
}

void DigitalWindow::ShowQTCPanel(bool shown) {
    frQTC->setVisible(shown);
    // Hiding the panel lets the RX boxes update again. Showing it stops Timer2, since a pending
    // return of focus would take the keyboard away from the QTC lines; Form_Activate starts no new
    // count while the panel is open. The layout follows in both cases.
    if (!shown) UnlockRxUpdates();
    if (shown) Timer2->stop();
    Form_Resize();
}

// ================================================================ engine entry points


// ================================================================ load and unload

void DigitalWindow::Form_Load() {
    // The order counts: stored settings first, then the contest's mode, the choice of engine, its
    // start, the station's signals and the radio's mode. DigitalWindows::Loaded does not find this
    // window meanwhile, because its slot is filled only after the constructor has returned.
    const bool two = m_twin.n == 2;
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        TraceStart(m_twin.formName + QStringLiteral(" FormLoad Start"), TovoLoggerCommon::kTraceDigital);
        if (!two) m_isLoading = true;
        if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(m_twin.transmitOwner);
        // The global changes only when the manager has a port for this window; without a manager
        // or a port it keeps its earlier value.
        if (TovoPortManager* ports = ThePortManager())
            if (TovoPort* port = ports->DigitalPortForDigitalInterface(m_twin.n)) (two ? gDigitalPort2 : gDigitalPort1) = port;
        m_isUnloading = false;
        m_lastFldigiFrequency = QStringLiteral("0");
        frQTC->hide();
        if (two) HookQTCLines();
        gDuelingCQs = false;
        MMTTYLoaded = 0;
        FldigiLoaded = 0;
        m_splitRatio = 0.5;
        Macro[26]->hide();
        Tuningind->hide();
        if (!two) {
            Fracontainer->hide();
            Fracontainer->setFixedHeight(0);
        }
        DigitalMultiRx::Count(m_twin.n) = 0;
        RefreshOpenRxCaption();
        // Only window 2 in SO2R belongs to radio 2; in every other case the number is 1.
        RadioNr = two ? (gSO2R ? 2 : 1) : 1;
        // Found by name and radio, as the program's other per-radio windows are.
        setProperty("RadioNr", QString::number(RadioNr));
        // A window without a stored position is marked below as still to be placed, and
        // PlaceBesideEntryWindow then finds it a place.
        const bool placed = SharedCode::HasStoredPosition(this);
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        SharedCode::SaveWindowIsOpen(true, m_twin.formName);
        // Placed once the engine has fitted the controls, so that the size is the real one,
        // and before it shows: a window manager still framing a window may answer a resize
        // with a size asked for before it.
        m_firstPlacePending = !placed;
        // Ends in a Form_Resize, so it comes after the stored size and state have been restored.
        SetupMacroRows();
        if (!two) HookQTCLines();
        const bool attached = DigitalWindowFlag(QStringLiteral("EnableAttachedRXWins"), "False");
        mnuEnableAttachedRXWins->setChecked(attached);
        gAttachedRxWindowsOn = attached;
        mnuIntWinLayout->setEnabled(attached);
        const QString layout = GetSetting(QStringLiteral("IntRXLayout"), QStringLiteral("DoubleOver"));
        // Any text other than SingleOver and DualSidebySide ticks entry 1, the double layout,
        // which is also the default. The global below still gets the text as it was stored.
        const int layoutIndex = layout == QLatin1String("SingleOver") ? 0 : layout == QLatin1String("DualSidebySide") ? 2 : 1;
        for (int i = 0; i < 3; ++i) mnuLayoutIntRXWins[i]->setChecked(i == layoutIndex);
        gIntRxLayout = layout;
        const bool callPause = DigitalWindowFlag(QStringLiteral("EnableRXWinCallPause"), "False");
        mnuEnableRXWinCallPause->setChecked(callPause);
        // Both windows share this setting, so a window that is already open gets the same tick.
        if (DigitalWindow* other = DigitalWindows::Loaded(two ? 1 : 2)) other->mnuEnableRXWinCallPause->setChecked(callPause);
        // The active radio's entry window shows its transmit dot in dark red.
        if (gStation && gStation->ActiveRadio()) {
            // The entry window belongs to the active radio, not to this window's number. A cast of
            // a null pointer gives null, so a missing entry window, or one without such a dot, is
            // passed over.
            EntryWindowServices* entry = gStation->ActiveRadio()->RadioNr() == 2 ? gEntryWindow2 : gEntryWindow1;
            if (auto* w = dynamic_cast<QWidget*>(entry))
                if (auto* dot = w->findChild<QWidget*>(QStringLiteral("Reddot"))) {
                    QPalette p = dot->palette();
                    p.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
                    dot->setPalette(p);
                }
        }
        const QFont font = DigitalSetup::WindowFont();
        for (RxBox* box : rtfRX) box->setFont(font);
        // A contest worked in one digital mode opens the window in that mode, whatever ran last.
        const QString contestMode = ContestDigitalModes::CurrentOnlyMode();
        // Has to come before the mode number and the engine are read below, because it overwrites
        // the stored settings they start from.
        if (!contestMode.isEmpty()) DigitalWindowTakeContestMode(m_twin.n, m_twin.modeKey, contestMode);
        // Window 2 has its mode number before its engine starts; window 1 reads its own only after
        // the start.
        if (two) (two ? gDigitalMode2 : gDigitalMode1) = GetSetting(m_twin.modeKey, m_twin.modeDefault).toInt();

        m_portType = GetSetting(m_twin.typeKey, QStringLiteral("None"));
        // An engine named by the type setting wins outright and becomes the last used one. None
        // and Soundcard name no engine, so the last used one is taken, or Fldigi when there is
        // none yet.
        if (m_portType != QLatin1String("None") && m_portType != QLatin1String("Soundcard")) {
            InterfaceType = m_portType;
            SaveSetting(m_twin.lastUsedKey, InterfaceType);
        } else {
            InterfaceType = GetSetting(m_twin.lastUsedKey, QStringLiteral("Fldigi"));
            // A port engine without its port, or a sound-card engine that cannot run here, gives
            // way to one that runs (fldigi first). With none that runs a sound-card choice stays
            // and a port engine becomes MMVARI; the engine then says it is not available.
            if (!EngineRunsHere(m_twin.n, InterfaceType)) {
                // If this names Fldigi, a last used Dxp38 that cannot run becomes Fldigi, in the
                // stored setting too. If it is empty, Dxp38 becomes MMVARI, while MMTTY stays as
                // it is.
                QString runs = EngineThatRuns(m_twin.n);
                if (runs.isEmpty() && (InterfaceType == QLatin1String("Other") || InterfaceType == QLatin1String("Dxp38")))
                    runs = QStringLiteral("MMVARI");
                if (!runs.isEmpty()) {
                    InterfaceType = runs;
                    SaveSetting(m_twin.lastUsedKey, InterfaceType);
                }
            }
        }
        // An engine that runs only RTTY gives way to the preferred PSK engine in a PSK contest.
        const bool rttyOnly = InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Other") ||
                              InterfaceType == QLatin1String("Dxp38");
        // Without a contest mode, or with RTTY, the engine stays. Any preference other than MMVARI
        // counts as Fldigi. If the engine picked cannot run here either, the RTTY engine stays
        // even in a PSK contest.
        if (rttyOnly && !contestMode.isEmpty() && contestMode != QLatin1String("RTTY")) {
            const QString engine = PreferredInterface(m_twin.n, QStringLiteral("PSK")) == QLatin1String("MMVARI")
                                       ? QStringLiteral("MMVARI")
                                       : QStringLiteral("Fldigi");
            if (EngineRunsHere(m_twin.n, engine)) {
                InterfaceType = engine;
                SaveSetting(m_twin.lastUsedKey, InterfaceType);
            }
        }
        // Fldigi starts through the RTTY path together with the port engines; only MMVARI has its
        // own. A name that matches none of these starts no engine, and loading goes on.
        if (InterfaceType == QLatin1String("MMVARI"))
            InitPSKInterface();
        else if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("Other") ||
                 InterfaceType == QLatin1String("Dxp38") || InterfaceType == QLatin1String("Fldigi"))
            InitRTTYInterface();
        // Signals from the station are connected only now, so a change of contest or radio does
        // not reach this window through them before the engine start is over.
        ConnectStation();
        // Read after the engine start, so whatever stands under the key by then is what counts.
        if (!two) gDigitalMode1 = GetSetting(m_twin.modeKey, m_twin.modeDefault).toInt();
        (void)GetSetting(QStringLiteral("ClearGrabWindowonQSYALWAYS"), QStringLiteral("False"));
        (void)GetSetting(QStringLiteral("RXWindowaddtoGrab"), QStringLiteral("True"));

        // The radio takes the mode of its digital window; an Icom is given time first, on the
        // program's timers so that nothing else waits meanwhile.
        const auto radio = DIRadio();
        // Window 2 uses the number of the radio it really has, which without two-window operation
        // is the left one, and falls back to RadioNr when there is no radio.
        const int modeRadioNr = two ? (radio ? radio->RadioNr() : RadioNr) : RadioNr;
        // Holds the radio weakly, because the radio may be gone when the 2000 ms are over; then
        // nothing is sent. The window is the context of that timer call, so the call is dropped if
        // the window goes first.
        auto setMode = [modeRadioNr, weak = std::weak_ptr<RadioInterface>(radio)] {
            const auto r = weak.lock();
            if (r && gMode) r->SetMode(gMode->RadioMode(modeRadioNr, -1), false, true);
        };
        if (radio && radio->IsIcom() && !two)
            QTimer::singleShot(2000, this, setMode);
        else
            setMode();
        if (two) {
            Form_Resize();
            CommonWithVemb::RefocusEntryWindow();
        }
        if (!two) m_isLoading = false;
        if ((two ? gDigitalMode2 : gDigitalMode1) == 1) ReopenRxWindows();
        TraceEnd(QStringLiteral("DigitalInterface FormLoad End"), TovoLoggerCommon::kTraceDigital);
        if (!two) {
            Form_Resize();
            CommonWithVemb::RefocusEntryWindow();
        }
    });
    // Stands outside the guarded body, so lowering the flag does not depend on that body having
    // reached its own reset, which is for window 1 only.
    m_isLoading = false;
    emit Loaded();
}

void DigitalWindow::Form_Unload() {
    // A normal close comes here twice, from closeEvent and then from the destructor. The flag goes
    // up before the first step, so the second call, or one made from within a step, returns at
    // once.
    if (m_unloaded) return;
    m_unloaded = true;
    const bool two = m_twin.n == 2;
    // Every step runs: one that fails is reported and the next one still runs, so that a
    // closing window never leaves its radio, port or settings half done.
    auto step = [this](const char* name, const std::function<void()>& body) {
        CommonWithVemb::GuardAlways(this, "Form_Unload", body, QString::fromLatin1(name));
    };
    step("flags", [&] {
        m_isUnloading = true;
        m_sfcEnabled = false;
    });
    step("UnhookQTCLines", [&] { UnhookQTCLines(); });
    auto saveGeometry = [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
        SharedCode::SaveWindowState(this);
    };
    // Window 1 stores its geometry here, before its engine stops; window 2 does so further down,
    // after its engine and port have been dealt with.
    if (!two) step("SaveWindowPosition", saveGeometry);
    step("DigiOffset", [&] {
        m_autoOffset = false;
        if (const auto radio = DIRadio()) radio->SetDigiOffset(0);
    });
    step("TextOutput", [&] { StopTextOutputAtUnload(); });
    step("RX windows", [&] { CloseRxWindowsAtUnload(); });
    // A window whose engine could not start keeps the operator's choice for the next opening.
    step("LastUsedInterface", [&] {
        // The test for an empty name keeps an interface that was never chosen from wiping out the
        // stored one.
        if (!InterfaceType.isEmpty()) SaveSetting(m_twin.lastUsedKey, InterfaceType);
    });
    step("Engine stop", [&] {
        // Runs whatever the interface is, for both windows. The stops below depend on more: MMTTY
        // is disconnected only if it was loaded, and fldigi is unloaded only if it is the current
        // interface.
        UnloadPSKEngine();
        if (!two) {
            if (MMTTYLoaded == 1) DisconnectMMTTY();
            if (PSKLoaded) PSKLoaded = false;
            if (InterfaceType == QLatin1String("Fldigi")) UnloadFldigi();
        } else if (InterfaceType == QLatin1String("MMVARI")) {
            PSKLoaded = false;
        } else if (InterfaceType == QLatin1String("MMTTY")) {
            if (MMTTYLoaded == 1) DisconnectMMTTY();
        } else if (InterfaceType == QLatin1String("Fldigi")) {
            UnloadFldigi();
        }
    });
    step("Station", [&] { DisconnectStation(); });
    step("Digital port", [&] {
        // The flags belong to the port number: for port 3 they are IsCWPort3, IsPTTPort3 and
        // IsOtherPort3. If one is set, the logger needs the port itself and opens it again once
        // the engine has let go. Otherwise the port is closed at once. Without a port there is
        // nothing to do.
        TovoPortManager* ports = ThePortManager();
        TovoPort* port = ports ? ports->DigitalPortForDigitalInterface(m_twin.n) : nullptr;
        if (!port) return;
        (two ? gDigitalPort2 : gDigitalPort1) = port;
        const QString i = QString::number(port->PortNumber());
        const bool ownUse = DigitalWindowFlag(QStringLiteral("IsCWPort") + i, "False") ||
                            DigitalWindowFlag(QStringLiteral("IsPTTPort") + i, "False") ||
                            DigitalWindowFlag(QStringLiteral("IsOtherPort") + i, "False");
        if (ownUse)
            DigitalWindows::OpenPortOnceEngineGone(m_twin.n);
        else
            port->ClosePort();
    });
    // Must run before the DigitalModeNr step: it stores the mode global that step sets to 0, and
    // in the other order the operator's mode would be lost.
    step("SaveMMTTYSetups", [&] { SaveMMTTYSetups(); });
    if (two) step("SaveWindowPosition", saveGeometry);
    step("Timers", [&] {
        for (QTimer* t : {Timer2, TextOutputDateTimer, Calltimer, SCQTimer, FldigiRxTextTimer, FldigiTRXStatus, FldigiStatusTimer})
            t->stop();
    });
    step("DigitalModeNr", [&] {
        if (!two) {
            gDigitalMode1 = 0;
        } else {
            // With window 2 going, transmitting passes to window 1, provided that one is still
            // loaded.
            if (DigitalWindows::Loaded(1) && gDigitalLogger) gDigitalLogger->SetTransmittingDI(1);
            gDigitalMode2 = 0;
        }
    });
    TraceLine(m_twin.formName + QStringLiteral(" FormUnload End"), TovoLoggerCommon::kTraceDigital);
    emit Unloaded();
}

void DigitalWindow::PlaceBeforeFirstShow() {
    // Does nothing for a window with a stored position, for one already placed, since
    // PlaceBesideEntryWindow lowers the flag, or for one on the screen. That makes it fit to be
    // called on every opening.
    if (!m_firstPlacePending || isVisible()) return;
    // Its controls at the sizes they will show at (style, channel boxes), so that it is placed
    // at its real size. A window never shown keeps its controls' earlier sizes until each is
    // told that its size changed.
    ensurePolished();
    Form_Resize();
    for (QWidget* control : findChildren<QWidget*>()) control->updateGeometry();
    ApplyMinimumSize();
    PlaceBesideEntryWindow();
}

void DigitalWindow::PlaceBesideEntryWindow() {
    // A window opened for the first time goes beside its entry window, never over it nor over
    // any window's menu bar, wholly on the screen.
    m_firstPlacePending = false;
    // Window 2 goes beside the second entry window where there is one and beside the first
    // otherwise. With no entry window at all, this window's own screen and the top left corner of
    // its free area are used.
    EntryWindowServices* services = m_twin.n == 2 && gEntryWindow2 ? gEntryWindow2 : gEntryWindow1;
    auto* entry = dynamic_cast<QWidget*>(services);
    QScreen* screen = entry ? entry->screen() : this->screen();
    if (!screen) return;
    const QRect desk = screen->availableGeometry();
    const QSize frame = Platform::FrameExtra(this);  // the window manager's decoration
    // Room for several lines of received text and a full row of message buttons.
    const QSize size = this->size().expandedTo(QSize(kDigitalWindowFirstWidth, kDigitalWindowFirstHeight))
                           .expandedTo(minimumSize())
                           .boundedTo(desk.size() - frame);
    // The limits above apply in turn and the screen comes last: a window of 300 by 200 grows to
    // 640 by 420, but where the desk leaves room for only 592 by 370 it is cut to that.
    resize(size);
    // QRect counts right() as the last column inside: a frame at 100 that is 400 wide ends at 499,
    // and the + 1 puts this window at 500, level with the entry window's top.
    const QPoint wanted = entry ? QPoint(Platform::FrameOf(entry).right() + 1, Platform::FrameOf(entry).top()) : desk.topLeft();
    // The engine's window, opened with this one and nowhere stored, goes where this one leaves
    // room: on a small screen this window takes the one place that suits it.
    QWidget* engine = PSKEngine;
    // Only a visible engine window without a stored position is moved; one with a stored position
    // stays where it is.
    const bool engineAfter = engine && engine->isVisible() && !SharedCode::HasStoredPosition(engine);
    if (engineAfter) Platform::PlaceAfter(engine, this);
    SharedCode::PlaceNear(this, size, wanted);
    if (engineAfter) {
        Platform::PlaceAfter(engine, nullptr);
        Platform::PlaceAnew(engine, engine->size(), Platform::AvailableArea(engine).topLeft(), {}, {}, {Platform::FrameOf(this)});
    }
}

void DigitalWindow::SaveMMTTYSetups() {
    SaveSetting(m_twin.modeKey, m_twin.n == 2 ? gDigitalMode2 : gDigitalMode1);
    // isHidden tells whether the frame itself was hidden. isVisible would also be false whenever
    // the whole window is not on the screen, and the wrong state would be stored.
    SaveSetting(m_twin.letFigsVisibleKey, !Figstxt->isHidden());
    SaveSetting(m_twin.afcWithCqKey, mnuAFCwithCQ->isChecked());
    SaveSetting(m_twin.netWithRunKey, mnuNetOnOffwithRun->isChecked());
    if (m_twin.n == 1) SaveSetting(QStringLiteral("UseHoverMode"), m_isHoverMode);
}

void DigitalWindow::ConnectStation() {
    Station* s = gStation;
    // Without a station the flag stays down, so a later call can still connect. With the flag up a
    // repeated call does nothing.
    if (!s || m_stationConnected) return;
    // qOverload names the argument types, which picks one signal where several share the name
    // ContestChanged.
    connect(s, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
            &DigitalWindow::stn_ContestChanged, Qt::UniqueConnection);
    connect(s, &Station::ActiveRadioChanged, this, &DigitalWindow::stn_ActiveRadioChanged, Qt::UniqueConnection);
    m_stationConnected = true;
}

void DigitalWindow::DisconnectStation() {
    // Null for signal and slot cuts every connection from the station to this window, including
    // those made outside ConnectStation. Lowering the flag lets ConnectStation join them again.
    if (Station* s = gStation) disconnect(s, nullptr, this, nullptr);
    m_stationConnected = false;
}

void DigitalWindow::closeEvent(QCloseEvent* event) {
    // Unloading comes first, while the window and its controls still exist. Accepting the event
    // then lets the window be deleted, and the destructor finds the work done.
    Form_Unload();
    event->accept();
}

void DigitalWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Form_Resize();
    // Shown without being placed first (not by DigitalWindows::Show): placed as soon as it can be.
    if (m_firstPlacePending)
        QTimer::singleShot(0, this, [this] {
            // The delay of 0 puts this behind the event now being handled. The flag is tested
            // again because the window may have been placed in between.
            if (m_firstPlacePending) PlaceBesideEntryWindow();
        });
}

void DigitalWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A minimised window has no layout worth working out; it is done when the window comes back or
    // is maximised.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) Form_Resize();
}

bool DigitalWindow::event(QEvent* event) {
    // The handlers run before the base class sees the event and do not swallow it: each event is
    // passed on.
    if (event->type() == QEvent::WindowActivate) Form_Activate();
    if (event->type() == QEvent::WindowDeactivate) Form_Deactivate();
    return QWidget::event(event);
}

void DigitalWindow::Form_Activate() {
    if (m_unloaded) return;
    CommonWithVemb::Guard(this, "Form_Activate", [&] {
        if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(m_twin.transmitOwner);
        // Window 1 reports the focus only while window 2 is loaded too; alone it leaves the
        // station's number as it is. Window 2 reports 2 in two-window operation and 1 otherwise.
        if (Station* s = gStation) {
            if (m_twin.n == 1 && DigitalWindows::Loaded(2))
                s->SetFocusWindowNr(1);
            else if (m_twin.n == 2)
                s->SetFocusWindowNr(gTwoWindow ? 2 : 1);
        }
        // Starting a running timer begins its time anew, so each activation allows the full 3000
        // ms. With the QTC panel open no count starts, and the operator can fill in the lines
        // undisturbed.
        if (frQTC->isHidden()) Timer2->start();
    });
}

// Without the stop, a count begun here would pull the focus to the entry window after the operator
// had moved on to some other window.
void DigitalWindow::Form_Deactivate() { Timer2->stop(); }

void DigitalWindow::Timer2_Timer() {
    Timer2->stop();
    CommonWithVemb::RefocusEntryWindow();
}

// ================================================================ station events

void DigitalWindow::stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool clearSerialNumbers) {
    (void)contest, (void)clearSerialNumbers;
    if (m_unloaded) return;
    CommonWithVemb::Guard(this, "stn_ContestChanged", [&] {
        // The contest is asked for anew rather than taken from the signal's arguments. For a
        // contest other than WAE the texts read earlier stay as they are.
        if (CurrentContestIsWAE()) ReadWAETexts(true);
    });
}

void DigitalWindow::stn_ActiveRadioChanged(const std::shared_ptr<RadioInterface>& radio) {
    (void)radio;
    // A window that is hidden or already unloading is not brought up by a change of radio.
    if (m_unloaded || !isVisible()) return;
    CommonWithVemb::Guard(this, "stn_ActiveRadioChanged", [&] {
        Station* s = gStation;
        // Both windows read this one key, so the setting works for the two together.
        if (!s || !DigitalWindowFlag(QStringLiteral("DI1BringToForground"), "False")) return;
        const auto active = s->ActiveRadio();
        // Window 1 on its own has the active radio as its DIRadio, so each change concerns it;
        // with window 2 loaded it answers only when the left radio becomes active. Window 2
        // without two-window operation goes by radio number 2, because its DIRadio is then the
        // left one.
        const bool mine = m_twin.n == 1 ? DIRadio() == active
                                        : (gTwoWindow ? DIRadio() == active : (active && active->RadioNr() == 2));
        if (!mine) return;
        // The engines' own windows are never looked up or raised by title; this window comes up.
        if (m_twin.n == 2) activateWindow();
        // Window 2 has been activated before this point and window 1 is activated after it. Window
        // 2 with Fldigi gets no return of focus here.
        if (InterfaceType == QLatin1String("MMTTY") || InterfaceType == QLatin1String("MMVARI") ||
            (m_twin.n == 1 && InterfaceType == QLatin1String("Fldigi")))
            CommonWithVemb::RefocusEntryWindow();
        if (m_twin.n == 1) activateWindow();
    });
}

// ================================================================ the twins

namespace DigitalWindows {

namespace {
QPointer<DigitalWindow>& DigitalWindowsSlot(int n) {
    // One slot for each window number. A QPointer turns null by itself when its window is deleted,
    // so a slot never points to a destroyed window.
    static QPointer<DigitalWindow> windows[2];
    return windows[n == 2 ? 1 : 0];
}
}  // namespace

DigitalWindow* Loaded(int n) {
    // A window that reports itself as unloading counts as not loaded, although its object still
    // exists.
    DigitalWindow* w = DigitalWindowsSlot(n).data();
    return w && !w->IsUnloadingNow() ? w : nullptr;
}

DigitalWindow* Instance(int n) {
    // While an old window is still unloading, a new one is made and takes over the slot. The slot
    // is filled only after the constructor returns, so code run during construction must not ask
    // for the same number here, or it would make a second window.
    if (DigitalWindow* w = Loaded(n)) return w;
    auto* w = new DigitalWindow(n == 2 ? 2 : 1, WindowRegistry::Owner());
    DigitalWindowsSlot(n) = w;
    return w;
}

namespace {

// The window, made where it is not yet and, opened for the first time, placed before it shows.
DigitalWindow* Opened(int n) {
    // Placing has to happen before the caller shows the window, since PlaceBeforeFirstShow passes
    // over a visible one.
    DigitalWindow* w = Instance(n);
    if (w) w->PlaceBeforeFirstShow();
    return w;
}

}  // namespace

DigitalWindow* Show(int n) {
    DigitalWindow* w = Opened(n);
    if (!w) return nullptr;
    // showNormal also brings back a minimised or maximised window at its normal size, and raise
    // puts it above the others.
    w->showNormal();
    w->raise();
    return w;
}

void OpenPortOnceEngineGone(int n) {
    // The engine that held the port (fldigi's rig control, a TNC, MMTTY's keying) lets it go as
    // it ends; the logger takes it back for its own CW, PTT or other use 2000 ms later by the
    // program's clock, without holding up the closing window or anything else meanwhile.
    const QDateTime since = CW::UtcNow();
    // Belongs to the application and not to the window, which is closing and would take the timer
    // with it. Nothing else keeps a pointer to it, so it has to delete itself.
    auto* wait = new QTimer(QCoreApplication::instance());
    wait->setInterval(kDigitalWindowPortPollMs);
    QObject::connect(wait, &QTimer::timeout, wait, [wait, since, n] {
        // Goes by elapsed clock time and not by counting looks, so late timer ticks do not
        // lengthen the wait by more than their own delay.
        if (since.msecsTo(CW::UtcNow()) < kDigitalWindowPortReleaseMs) return;
        // deleteLater only marks the timer for deletion once control is back in the event loop, so
        // it can still be used in its own handler. Stopping it prevents another tick before that.
        wait->deleteLater();
        wait->stop();
        // The port as the manager has it now: a port set up anew meanwhile is the one opened.
        if (TovoPortManager* ports = ThePortManager())
            if (TovoPort* port = ports->DigitalPortForDigitalInterface(n)) port->OpenPort();
    });
    wait->start();
}

// Each window is registered under its formName with a function that makes and places it on demand.
// The number is captured by value, so each function keeps its own after the loop has ended.
// Showing the window is left to the caller, unlike in Show.
void Register() {
    // Opened by name (the Window menu) as by Show.
    for (int n : {1, 2}) WindowRegistry::Register(TwinOf(n).formName, [n]() -> QWidget* { return Opened(n); });
}

}  // namespace DigitalWindows
