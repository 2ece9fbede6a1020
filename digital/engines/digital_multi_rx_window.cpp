/*
 * Builds and runs one additional receive window and keeps the slot bookkeeping that such windows
 * share. InitializeHostForm must bind host and slot before the first show, because showEvent runs
 * Form_Load, which reads the settings, has the host make the text box and processor, marks the
 * slot open and calls InitRTTYInterface unless the type is None. The configuration frame stores
 * choices for the next load, so a save normally ends by closing the window. Form_Unload frees the
 * slot and runs once per load, whether a close, the destructor or the modem's host calls reach it.
 */
#include "digital/engines/digital_multi_rx_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "digital/engines/digital_setup_globals.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/settings_store.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/dxp38_tuning_indicator.h"
#include "digital/engines/engine_windows.h"
#include "digital/engines/mmtty_control.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// The position is the index in SetWindowType, and SetTypeParts tests 1, 2 and 3 as numbers. The
// texts are stored as settings and compared by name, so neither the order nor the spelling can
// change alone.
const QStringList kMultiRxTypes = {QStringLiteral("None"), QStringLiteral("MMTTY"), QStringLiteral("TNC"),
                                   QStringLiteral("Dxp38")};
// Same order as the chkSize boxes, whose captions differ: box 1 reads "Menus" but stores
// "Medium1". MmttyCommandLine compares these same texts.
const QStringList kMultiRxSizes = {QStringLiteral("Normal"), QStringLiteral("Medium1"), QStringLiteral("Medium2"),
                                   QStringLiteral("Small")};

// Letter case does not matter; any other text, empty included, counts as false.
bool MultiRxIsTrue(const QString& value) { return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0; }

}  // namespace

// ================================================================ shared state

namespace DigitalMultiRx {

// Any n other than 2 selects the lists of the first digital window, so a DINumber still at 0 does
// too. The references lead to the globals themselves, and a write through them is a write to the
// shared state.
std::array<QPointer<DigitalMultiRXWindow>, 4>& Windows(int n) { return n == 2 ? gRxWindows2 : gRxWindows1; }
std::array<int, 4>& OpenFlags(int n) { return n == 2 ? gRxWindowOpen2 : gRxWindowOpen1; }
int& Count(int n) { return n == 2 ? gRxWindowCount2 : gRxWindowCount1; }

// With one window open the caption reads "Open Add. RX Window (3 Avail.)".
QString OpenCaption(int count) { return QStringLiteral("Open Add. RX Window (%1 Avail.)").arg(4 - count); }

// Flags 1,0,1,0 give 1. The result counts from 0 while InitializeHostForm takes slots from 1, so 1
// has to be added before it is passed on.
int LowestFreeSlot(int n) {
    const auto& flags = OpenFlags(n);
    for (int j = 0; j < 4; ++j)
        if (flags[size_t(j)] != 1) return j;
    return -1;
}

// Window 2, "RxWindowType" and slot 3 give "Dig2RxWindowType3". The parts are filled in one after
// another, so name must not contain a percent marker of its own.
QString Key(int diNumber, const QString& name, int slot) {
    return QStringLiteral("Dig%1%2%3").arg(diNumber).arg(name).arg(slot);
}

// 9600, "n", 8 and 1 give "9600,N,8,1". Nothing is checked here: an empty part simply leaves its
// field empty between the commas.
QString PortSettingsText(const QString& speed, const QString& parity, const QString& dataBits, const QString& stopBits) {
    return speed + QLatin1Char(',') + parity.toUpper() + QLatin1Char(',') + dataBits + QLatin1Char(',') + stopBits;
}

// Matches the exact entries of the TNCFlowCtrl box. "None" and unknown text both give -1, which is
// no handshaking value, so a caller has to test for it before setting the port.
int FlowControlHandshaking(const QString& flowControl) {
    if (flowControl == QLatin1String("Xon/Xoff")) return Platform::comXOnXoff;
    if (flowControl == QLatin1String("RTS")) return Platform::comRTS;
    if (flowControl == QLatin1String("Xon/RTS")) return Platform::comRTSXOnXOff;
    return -1;  // left as it is
}

// Path "mmtty.exe" with size "Small", not on top and without help gives "mmtty.exe -t -a". An
// unknown size adds no switch at all.
QString MmttyCommandLine(const QString& path, const QString& size, bool onTop, bool giveHelp) {
    QString line = path;
    if (size == QLatin1String("Normal")) line += QStringLiteral(" -r");
    else if (size == QLatin1String("Small")) line += QStringLiteral(" -t");
    else if (size == QLatin1String("Medium1")) line += QStringLiteral(" -s");
    else if (size == QLatin1String("Medium2")) line += QStringLiteral(" -u");
    // This switch is the reverse of the setting: it is added when on top is off.
    if (!onTop) line += QStringLiteral(" -a");
    if (giveHelp) line += QStringLiteral(" -Z");
    return line;
}

}  // namespace DigitalMultiRx

// ================================================================ the window

DigitalMultiRXWindow::DigitalMultiRXWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // A close therefore destroys the object, and pointers to the window have to be guarded ones,
    // such as the QPointer slot lists. Code that wants the window back later must hide it instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RX Window"));
    BuildControls();
}

// A window destroyed together with its parent gets no closeEvent; without this its slot would stay
// marked as open.
DigitalMultiRXWindow::~DigitalMultiRXWindow() {
    if (m_loaded && !m_unloaded) Form_Unload();
}

// Needs DINumber and SlotNumber. Form_Load sets DINumber before it reads any setting; before that
// the keys would begin with "Dig0".
QString DigitalMultiRXWindow::Key(const char* name) const {
    return DigitalMultiRx::Key(DINumber, QString::fromLatin1(name), SlotNumber);
}

// Runs once, from the constructor, before host and slot are known. So rtfRX is not made here, the
// port list stays empty and no setting is read; Form_Load does all of that.
void DigitalMultiRXWindow::BuildControls() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    MenuBar = new QMenuBar(this);
    top->setMenuBar(MenuBar);
    QMenu* file = MenuBar->addMenu(QStringLiteral("Setup"));
    mnuSetup = file->addAction(QStringLiteral("RX Window Configuration"));
    mnuSetup->setObjectName(QStringLiteral("mnuSetup"));
    mnuClearRX = MenuBar->addAction(QStringLiteral("Clear RX"));
    mnuClearRX->setObjectName(QStringLiteral("mnuClearRX"));
    mnuClearTNC = MenuBar->addAction(QStringLiteral("Clear TNC Cmd Window"));
    mnuClearTNC->setObjectName(QStringLiteral("mnuClearTNC"));
    mnuSendInit = MenuBar->addAction(QStringLiteral("Send Initialization String"));
    mnuSendInit->setObjectName(QStringLiteral("mnuSendInit"));
    mnuTNC = MenuBar->addMenu(QStringLiteral("TNC"));
    mnuTNC->setObjectName(QStringLiteral("mnuTNC"));
    // The modem is looked up at the click and not captured, so an entry does nothing while there
    // is no modem and always reaches the current one. The member pointer lets one lambda serve the
    // simple modem commands.
    auto modemItem = [this](QMenu* menu, const QString& caption, void (Dxp38TNC::*op)()) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, op] {
            CommonWithVemb::Guard(this, "mnuTNC_Click", [&] {
                if (Modem) (Modem.get()->*op)();
            });
        });
    };
    QMenu* tuning = mnuTNC->addMenu(QStringLiteral("Tuning Indicator"));
    modemItem(tuning, QStringLiteral("On"), &Dxp38TNC::SetTuningindOn);
    modemItem(tuning, QStringLiteral("Off"), &Dxp38TNC::SetTuningindOff);
    QMenu* echo = mnuTNC->addMenu(QStringLiteral("Echo"));
    modemItem(echo, QStringLiteral("On"), &Dxp38TNC::SetEchoOn);
    modemItem(echo, QStringLiteral("Off"), &Dxp38TNC::SetEchoOff);
    QMenu* tones = mnuTNC->addMenu(QStringLiteral("Tones"));
    modemItem(tones, QStringLiteral("Normal"), &Dxp38TNC::SetToneSenseNormal);
    modemItem(tones, QStringLiteral("Reverse"), &Dxp38TNC::SetToneSenseReverse);
    QMenu* gain = mnuTNC->addMenu(QStringLiteral("RF Gain"));
    modemItem(gain, QStringLiteral("0"), &Dxp38TNC::SetRFGainOff);
    modemItem(gain, QStringLiteral("+6 db"), &Dxp38TNC::SetRFGainMid);
    modemItem(gain, QStringLiteral("+12 db"), &Dxp38TNC::SetRFGainHigh);
    QMenu* filter = mnuTNC->addMenu(QStringLiteral("Filter"));
    modemItem(filter, QStringLiteral("Narrow 55hz"), &Dxp38TNC::SetFilterWidthNarrow);
    modemItem(filter, QStringLiteral("Mid 75hz"), &Dxp38TNC::SetFilterWidthMid);
    modemItem(filter, QStringLiteral("Wide 100hz"), &Dxp38TNC::SetFilterWidthWide);
    connect(mnuTNC->addAction(QStringLiteral("Setup TNC")), &QAction::triggered, this, [this] { OpenTncSetup(true); });
    modemItem(mnuTNC, QStringLiteral("Hard Reset TNC"), &Dxp38TNC::HardwareReset);
    connect(mnuSetup, &QAction::triggered, this, [this] { mnuSetup_Click(); });
    connect(mnuClearRX, &QAction::triggered, this, [this] { mnuClearRXWnd_Click(); });
    connect(mnuClearTNC, &QAction::triggered, this, [this] { TNCCmdWnd->clear(); });
    connect(mnuSendInit, &QAction::triggered, this, [this] { mnuSendInit_Click(); });

    // The received text with its pause label.
    auto* rxRow = new QHBoxLayout;
    Channelpause = new QLabel(this);
    Channelpause->setObjectName(QStringLiteral("Channelpause"));
    Channelpause->setFixedWidth(10);
    // Without this the label would not paint the Window colour of its palette, and the green would
    // not show.
    Channelpause->setAutoFillBackground(true);
    QPalette green = Channelpause->palette();
    green.setColor(QPalette::Window, Qt::green);
    Channelpause->setPalette(green);
    // A QLabel has no click signal, so its mouse events have to be watched by the window.
    Channelpause->installEventFilter(this);
    rxRow->addWidget(Channelpause);
    top->addLayout(rxRow, 1);
    // Kept so that Form_Load can put the received-text box beside the pause label once the host
    // has made it.
    m_rxRow = rxRow;

    TuningindBox = new Dxp38TuningIndicator(this);
    TuningindBox->setObjectName(QStringLiteral("Tuningind"));
    TuningindBox->hide();
    top->addWidget(TuningindBox);

    auto* cmdRow = new QHBoxLayout;
    lblTNCCmds = new QLabel(QStringLiteral("TNC Cmds:"), this);
    TNCCmdWnd = new QLineEdit(this);
    TNCCmdWnd->setObjectName(QStringLiteral("TNCCmdWnd"));
    TNCCmdWnd->setToolTip(QStringLiteral("This window is used to send commands to the connected TNC."));
    // The filter sees each key before the line edit does.
    TNCCmdWnd->installEventFilter(this);
    cmdCL = new QPushButton(QStringLiteral("CL"), this);
    cmdCL->setObjectName(QStringLiteral("cmdCL"));
    connect(cmdCL, &QPushButton::clicked, this, [this] { TNCCmdWnd->clear(); });
    cmdRow->addWidget(lblTNCCmds);
    cmdRow->addWidget(TNCCmdWnd, 1);
    cmdRow->addWidget(cmdCL);
    top->addLayout(cmdRow);

    // The configuration frame.
    fraConfig = new QGroupBox(QStringLiteral("RX Window Configuration"), this);
    fraConfig->setObjectName(QStringLiteral("fraConfig"));
    auto* cfg = new QVBoxLayout(fraConfig);
    SetWindowType = new QComboBox(fraConfig);
    SetWindowType->setObjectName(QStringLiteral("SetWindowType"));
    SetWindowType->addItems(kMultiRxTypes);
    cfg->addWidget(SetWindowType);
    auto* note = new QLabel(QStringLiteral("Any Changes will require closing and reopening of window to take effect."), fraConfig);
    note->setStyleSheet(QStringLiteral("color: red"));
    note->setWordWrap(true);
    cfg->addWidget(note);
    fraMMTTY = new QGroupBox(QStringLiteral("MMTTY Settup"), fraConfig);
    auto* mm = new QGridLayout(fraMMTTY);
    txtMMTTYPath = new QLineEdit(fraMMTTY);
    txtMMTTYPath->setObjectName(QStringLiteral("txtMMTTYPath"));
    cmdSelect = new QPushButton(QStringLiteral("Select"), fraMMTTY);
    mm->addWidget(txtMMTTYPath, 0, 0, 1, 3);
    mm->addWidget(cmdSelect, 0, 3);
    const QStringList sizeCaptions = {QStringLiteral("Normal"), QStringLiteral("Menus"), QStringLiteral("Buttons"),
                                      QStringLiteral("Small")};
    for (int i = 0; i < 4; ++i) {
        chkSize[size_t(i)] = new QCheckBox(sizeCaptions[i], fraMMTTY);
        chkSize[size_t(i)]->setObjectName(QStringLiteral("chkSize%1").arg(i));
        mm->addWidget(chkSize[size_t(i)], 1, i);
        // The clicked signal comes from the user only, not from setChecked, so neither
        // LoadSettings nor the unchecking in SizeBox_Click comes back here.
        connect(chkSize[size_t(i)], &QCheckBox::clicked, this, [this, i] { SizeBox_Click(i); });
    }
    MMTTYOnTop = new QCheckBox(QStringLiteral("On Top"), fraMMTTY);
    MMTTYOnTop->setObjectName(QStringLiteral("MMTTYOnTop"));
    mm->addWidget(MMTTYOnTop, 2, 0);
    cfg->addWidget(fraMMTTY);
    fraTNC = new QGroupBox(QStringLiteral("TNC Setup"), fraConfig);
    auto* tnc = new QGridLayout(fraTNC);
    auto combo = [this, tnc](const char* name, const QString& caption, const QStringList& items, int row) {
        auto* box = new QComboBox(fraTNC);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        tnc->addWidget(new QLabel(caption, fraTNC), row, 0);
        tnc->addWidget(box, row, 1);
        return box;
    };
    // Left empty here; FillComPorts fills it at each load.
    TNCComPort = combo("TNCComPort", QStringLiteral("Port"), {}, 0);
    TNCBaudRate = combo("TNCBaudRate", QStringLiteral("Speed"),
                        {"110", "300", "1200", "2400", "4800", "9600", "19200", "38400", "56000", "128000", "256000"}, 1);
    TNCParity = combo("TNCParity", QStringLiteral("Parity"), {"E", "M", "N", "O", "S"}, 2);
    TNCStopBits = combo("TNCStopBits", QStringLiteral("Stop Bits"), {"1", "1.5", "2"}, 3);
    TNCDataBits = combo("TNCDataBits", QStringLiteral("Data Bits"), {"4", "5", "6", "7", "8"}, 4);
    // FlowControlHandshaking compares these texts exactly, so an entry renamed here must be
    // renamed there as well.
    TNCFlowCtrl = combo("TNCFlowCtrl", QStringLiteral("Flow Control"), {"None", "Xon/Xoff", "RTS", "Xon/RTS"}, 5);
    // cmdSave_Click looks for the text "Handshake" in this box and the next one to check that the
    // two agree.
    TNCRTSControl = combo("TNCRTSControl", QStringLiteral("RTS"), {"Always On", "Always Off", "Handshake"}, 6);
    TNCDTRControl = combo("TNCDTRControl", QStringLiteral("DTR"), {"Always On", "Always Off", "Handshake"}, 7);
    lblInitString = new QLabel(QStringLiteral("Initialization String"), fraTNC);
    TNCInitString = new QLineEdit(fraTNC);
    TNCInitString->setObjectName(QStringLiteral("TNCInitString"));
    tnc->addWidget(lblInitString, 8, 0);
    tnc->addWidget(TNCInitString, 8, 1);
    cmdSetupDxp38 = new QPushButton(QStringLiteral("Setup Dxp38"), fraTNC);
    cmdSetupDxp38->setObjectName(QStringLiteral("cmdSetupDxp38"));
    tnc->addWidget(cmdSetupDxp38, 9, 1);
    cfg->addWidget(fraTNC);
    auto* buttons = new QHBoxLayout;
    cmdSave = new QPushButton(QStringLiteral("Save"), fraConfig);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), fraConfig);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    cfg->addLayout(buttons);
    fraConfig->hide();
    top->addWidget(fraConfig);

    // Choices stored at once, without Save.
    connect(SetWindowType, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The activated signal comes only from a choice by the user, so loading the settings does
        // not write them back. WindowType is left alone: the running window keeps its type until
        // the next load, and Cancel does not undo what is stored here.
        SaveSetting(Key("RxWindowType"), kMultiRxTypes.value(i));
        SetTypeParts(i);
    });
    connect(MMTTYOnTop, &QCheckBox::clicked, this, [this](bool on) {
        IsMMTTYOnTop = on;
        SaveSetting(Key("RxWindowMMTTYonTop"), on);
    });
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        const QString chosen = TovoLoggerCommon::FileDialog(QStringLiteral("(*.exe)|mmtty.exe|All files (*.*)|*.*"),
                                                          QStringLiteral("MMTTY.exe"), false, QStringLiteral("Open Files"));
        // An empty result keeps the path already in the box. A chosen path is stored only when
        // Save is pressed.
        if (!chosen.isEmpty()) txtMMTTYPath->setText(chosen);
    });
    connect(cmdSetupDxp38, &QPushButton::clicked, this, [this] { OpenTncSetup(false); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// The host is not owned and is used again in Form_Unload, so it must outlive the window's loaded
// state. The slot is checked only later, in Form_Load.
void DigitalMultiRXWindow::InitializeHostForm(DigitalMultiRxHost* frm, int interfaceNumber) {
    HostWindow = frm;
    SlotNumber = interfaceNumber;
}

// Asks whether the frame itself was hidden. isVisible would also be false whenever the whole
// window is off the screen, and would give the wrong answer then.
bool DigitalMultiRXWindow::IsConfigurationShown() const { return !fraConfig->isHidden(); }

void DigitalMultiRXWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again each time a hidden window returns, so the flags limit the load to the
    // first show and to a show after an unload.
    if (!m_loaded || m_unloaded) Form_Load();
}

void DigitalMultiRXWindow::Form_Load() {
    // Checked before any state changes, so a first load that fails here marks no slot, and
    // Form_Unload then has nothing to undo.
    if (!HostWindow || SlotNumber < 1 || SlotNumber > 4) throw ObjectNotSetError();
    m_loaded = true;
    m_unloaded = false;
    // Restoring the size below can raise resize events; while this is set Form_Resize ignores them
    // and does not save a half-loaded window.
    IsLoading = true;
    // Any host name other than "DigitalIo2" counts as the first digital window.
    DINumber = HostWindow->HostName() == QLatin1String("DigitalIo2") ? 2 : 1;
    // The fallback for a slot without a path of its own: first the path set for its digital
    // window, then mmtty.exe in the current directory.
    DefaultMMTTYPath = GetSetting(DINumber == 2 ? QStringLiteral("MMTTY2 Path") : QStringLiteral("MMTTY1 Path"),
                                  QDir::currentPath() + QStringLiteral("/mmtty.exe"));
    // The two digits are joined, not added: window 2 with slot 3 gives 23. Indexes run 11-14 and
    // 21-24, so the two digital windows never share one.
    RxIndex = QStringLiteral("%1%2").arg(DINumber).arg(SlotNumber).toInt();
    // A window loaded again after UnloadHostForm still has its box, and keeps it with the text in
    // it.
    if (!rtfRX) {
        rtfRX = HostWindow->CreateRxBox(RxIndex, this);
        rtfRX->setObjectName(QStringLiteral("rtfRX%1").arg(RxIndex));
        rtfRX->setReadOnly(true);
        m_rxRow->addWidget(rtfRX, 1);
    }
    Channelpause->setObjectName(QStringLiteral("Channelpause%1").arg(RxIndex));
    // This flag is a global, so loading one additional window clears it for the whole program.
    gDxpTestMode = false;
    // Has to follow the box and DINumber: it sets the font and colour of rtfRX and builds its keys
    // from the window number.
    LoadSettings();
    IsDxp38Running = false;
    // On a second load the new processor, bound to the same box, replaces the old one, which is
    // destroyed by the assignment.
    Processor = HostWindow->CreateProcessor(*this, rtfRX);
    InstallWordClicks();
    Mmtty.reset();
    FillComPorts();
    IsPortClosed = false;
    auto& flags = DigitalMultiRx::OpenFlags(DINumber);
    flags[size_t(SlotNumber - 1)] = 1;
    // Counted afresh from the flags instead of adding one, so a slot already marked is not counted
    // twice. Flags 1,0,1,0 give 2.
    int count = 0;
    for (int f : flags) count += f == 1 ? 1 : 0;
    DigitalMultiRx::Count(DINumber) = count;
    HostWindow->RefreshOpenCaptions();
    setWindowTitle(QStringLiteral("DI%1 RX Window %2").arg(DINumber).arg(SlotNumber));
    setObjectName(QStringLiteral("DigitalMultiRXWindow%1%2").arg(DINumber).arg(SlotNumber));
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    ShowTypeControls();
    if (WindowType != QLatin1String("None")) InitRTTYInterface();
    IsLoading = false;
    // A window without a type has nothing to receive with, so it opens straight into its
    // configuration frame.
    if (WindowType == QLatin1String("None")) mnuSetup_Click();
    // The earlier calls were ignored while loading, so this one saves the restored geometry and
    // sets the Dxp38 command line. With the configuration frame open it returns at once.
    Form_Resize();
    if (gAttachedRxWindowsOn) {
        HostWindow->Form_Resize();
        // The load usually runs inside the show event, so minimising waits until control is back
        // in the event loop. With this window as context the call is dropped if the window is gone
        // by then.
        QTimer::singleShot(0, this, [this] { showMinimized(); });
    }
    emit Loaded();
}

void DigitalMultiRXWindow::SelectEntry(QComboBox* box, const QString& value) {
    // A stored value that is none of the entries leaves the box unselected; the load goes on.
    box->setCurrentIndex(box->findText(value));
}

void DigitalMultiRXWindow::LoadSettings() {
    fraConfig->hide();
    WindowType = GetSetting(Key("RxWindowType"), QStringLiteral("None"));
    const qsizetype type = kMultiRxTypes.indexOf(WindowType);
    // A stored type that is not in the list leaves the box at its present entry.
    if (type >= 0) SetWindowType->setCurrentIndex(int(type));
    SetTypeParts(SetWindowType->currentIndex());
    MMTTYSize = GetSetting(Key("RxWindowMMTTYSize"), QStringLiteral("Normal"));
    const qsizetype sizeIndex = kMultiRxSizes.indexOf(MMTTYSize);
    // "Medium2" has index 2 and checks the third box; an unknown size checks Normal, while
    // MMTTYSize keeps the stored text.
    for (int i = 0; i < 4; ++i) chkSize[size_t(i)]->setChecked(i == (sizeIndex < 0 ? 0 : int(sizeIndex)));
    SelectEntry(TNCBaudRate, GetSetting(Key("RXWindowTNCBaudRate"), QStringLiteral("9600")));
    SelectEntry(TNCParity, GetSetting(Key("RXWindowTNCParity"), QStringLiteral("N")));
    SelectEntry(TNCDataBits, GetSetting(Key("RXWindowTNCDataBits"), 8));
    SelectEntry(TNCStopBits, GetSetting(Key("RXWindowTNCStopBits"), 1));
    SelectEntry(TNCFlowCtrl, GetSetting(Key("RXWindowTNCFlowCtrl"), QStringLiteral("None")));
    TNCInitString->setText(GetSetting(Key("RXWindowTNCInitString"), QStringLiteral("None")));
    SelectEntry(TNCRTSControl, GetSetting(Key("RXWindowTNCRTSControl"), QStringLiteral("None")));
    SelectEntry(TNCDTRControl, GetSetting(Key("RXWindowTNCDTRControl"), QStringLiteral("None")));
    rtfRX->setFont(DigitalSetup::WindowFont());
    const int back = GetSetting(QStringLiteral("DigiRXBackcolor"), kDigiRXBackColourDefault).toInt();
    QPalette p = rtfRX->palette();
    // The stored number holds red in its lowest byte, then green, then blue: 255 gives pure red
    // and 16711680 pure blue.
    p.setColor(QPalette::Base, QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
    rtfRX->setPalette(p);
    // This setting and the next two have no window or slot in their names, so all additional
    // windows share them.
    IsRightClickEnter = MultiRxIsTrue(GetSetting(QStringLiteral("Digital1RightClick"), QStringLiteral("False")));
    IsGiveMMTTYHelp = MultiRxIsTrue(GetSetting(QStringLiteral("GiveMMTTYHelp"), QStringLiteral("False")));
    IsSendSpaceOnCallClick = MultiRxIsTrue(GetSetting(QStringLiteral("DigitalSendSpaceonCallClick"), QStringLiteral("False")));
    IsMMTTYOnTop = MultiRxIsTrue(GetSetting(Key("RxWindowMMTTYonTop"), QStringLiteral("False")));
    MMTTYOnTop->setChecked(IsMMTTYOnTop);
    MMTTYPath = GetSetting(Key("RxWindowMMTTYPath"), DefaultMMTTYPath);
    txtMMTTYPath->setText(MMTTYPath);
}

// Rebuilt at each load, with NONE at index 0 and COMn at index n. The star is part of the entry's
// text, and cmdSave_Click looks for it to refuse the port. An exception leaves the list as far as
// it got and lets the load go on.
void DigitalMultiRXWindow::FillComPorts() {
    try {
        TNCComPort->clear();
        TNCComPort->addItem(QStringLiteral("NONE"));
        for (int n = 1; n <= 16; ++n)
            TNCComPort->addItem(QStringLiteral("COM%1").arg(n) + (DigitalMMTYIo::ComPortExists(n) ? QString() : QStringLiteral("*")));
        TNCComPortName = GetSetting(Key("RXWindowTNCComPortName"), QStringLiteral("NONE"));
        if (TNCComPortName == QLatin1String("NONE")) {
            TNCComPort->setCurrentIndex(0);
            return;
        }
        // A port in use shows only its marked entry: the stored one then stays unselected.
        TNCComPort->setCurrentIndex(TNCComPort->findText(TNCComPortName));
    } catch (const std::exception&) {
    }
}

// The index is that of kMultiRxTypes. None, or no selection at -1, disables both groups. For Dxp38
// the initialization string gives way to the setup button.
void DigitalMultiRXWindow::SetTypeParts(int typeIndex) {
    const bool mmtty = typeIndex == 1;
    const bool serial = typeIndex == 2 || typeIndex == 3;
    fraMMTTY->setEnabled(mmtty);
    fraTNC->setEnabled(serial);
    lblInitString->setVisible(typeIndex != 3);
    TNCInitString->setVisible(typeIndex != 3);
    cmdSetupDxp38->setVisible(typeIndex == 3);
}

// Makes the four check boxes act as one choice: checking Small stores "Small" and clears the other
// three. Unchecking a box leaves MMTTYSize as it was, so the same size is stored again.
void DigitalMultiRXWindow::SizeBox_Click(int index) {
    if (chkSize[size_t(index)]->isChecked()) {
        MMTTYSize = kMultiRxSizes[index];
        for (int i = 0; i < 4; ++i)
            if (i != index) chkSize[size_t(i)]->setChecked(false);
    }
    SaveSetting(Key("RxWindowMMTTYSize"), MMTTYSize);
}

// Goes by the loaded WindowType and not by the entry in the configuration box, so a new choice
// there changes these controls only after the next load.
void DigitalMultiRXWindow::ShowTypeControls() {
    const bool tnc = WindowType == QLatin1String("TNC");
    const bool dxp = WindowType == QLatin1String("Dxp38");
    TNCCmdWnd->setVisible(tnc || dxp);
    cmdCL->setVisible(tnc || dxp);
    lblTNCCmds->setVisible(tnc || dxp);
    if (!dxp) TuningindBox->hide();
    mnuSendInit->setVisible(tnc);
    mnuClearTNC->setVisible(tnc);
    // The entry of a menu in the menu bar is its action, so that is what has to be hidden, not the
    // QMenu.
    mnuTNC->menuAction()->setVisible(dxp);
}

void DigitalMultiRXWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void DigitalMultiRXWindow::Form_Resize() {
    // Each case would save a wrong geometry: a minimised window, one still being restored, one
    // resized for the configuration frame, or one not loaded and so without valid keys and type.
    if (isMinimized() || IsLoading || IsConfigurationShown() || !m_loaded || m_unloaded) return;
    CommonWithVemb::Guard(this, "FormResize", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
        if (WindowType == QLatin1String("Dxp38")) {
            // The command line is shown only while the modem is in its test mode.
            TNCCmdWnd->setVisible(gDxpTestMode);
            cmdCL->setVisible(gDxpTestMode);
            lblTNCCmds->setVisible(gDxpTestMode);
            if (gDxpTestMode) {
                TNCCmdWnd->clear();
                TuningindBox->hide();
            }
        }
    });
}

void DigitalMultiRXWindow::mnuClearRXWnd_Click() {
    // There is no box before the first load.
    if (rtfRX) rtfRX->clear();
}

// ================================================================ configuration frame

void DigitalMultiRXWindow::mnuSetup_Click() {
    // Must be read before the resize at the end; cmdSave_Click and cmdCancel_Click go back to this
    // size.
    m_sizeBeforeFrame = size();
    if (WindowType == QLatin1String("TNC") || WindowType == QLatin1String("Dxp38")) {
        TNCCmdWnd->hide();
        cmdCL->hide();
        if (TuningindBox->isVisible()) {
            // Tells cmdSave_Click to bring the indicator back.
            IsTuningIndHidden = true;
            TuningindBox->hide();
        }
    }
    if (rtfRX) rtfRX->hide();
    Channelpause->hide();
    fraConfig->show();
    // Integer division gives 290 by 459. The frame is shown first so that Form_Resize ignores this
    // resize and does not save the frame's size as the window's own.
    resize(4350 / 15, 6890 / 15);
}

void DigitalMultiRXWindow::cmdSave_Click() {
    CommonWithVemb::Guard(this, "cmdSave_Click", [&] {
        // Stored before the serial checks, so the path is kept even when they refuse the rest.
        MMTTYPath = txtMMTTYPath->text();
        SaveSetting(Key("RxWindowMMTTYPath"), MMTTYPath);
        const QString type = kMultiRxTypes.value(SetWindowType->currentIndex());
        if (type == QLatin1String("TNC") || type == QLatin1String("Dxp38")) {
            // The star is the mark FillComPorts adds. Returning here leaves the frame open for
            // another choice.
            if (TNCComPort->currentText().contains(QLatin1Char('*'))) {
                MsgBox(QStringLiteral("Com Port is already in Use"));
                return;
            }
            const bool rtsHs = TNCRTSControl->currentText() == QLatin1String("Handshake");
            const bool dtrHs = TNCDTRControl->currentText() == QLatin1String("Handshake");
            // True when exactly one of the two is "Handshake": "Always On" with "Handshake" is
            // refused, "Always On" with "Always Off" passes.
            if (rtsHs != dtrHs) {
                MsgBox(QStringLiteral("If either RTS or DTR are Handshake, both must be Handshake"),
                                 vbCritical, QStringLiteral("Error"));
                return;
            }
            // Written only after both checks, so a refusal stores none of the serial settings. A
            // box with nothing selected stores empty text.
            SaveSetting(Key("RXWindowTNCComPortName"), TNCComPort->currentText());
            SaveSetting(Key("RXWindowTNCBaudRate"), TNCBaudRate->currentText());
            SaveSetting(Key("RxWindowTNCDataBits"), TNCDataBits->currentText());
            SaveSetting(Key("RxWindowTNCFlowCtrl"), TNCFlowCtrl->currentText());
            SaveSetting(Key("RXWindowTNCParity"), TNCParity->currentText().toUpper());
            SaveSetting(Key("RxWindowTNCStopBits"), TNCStopBits->currentText());
            SaveSetting(Key("RxWindowTNCInitString"), TNCInitString->text());
            SaveSetting(Key("RxWindowTNCRTSControl"), TNCRTSControl->currentText());
            SaveSetting(Key("RxWindowTNCDTRControl"), TNCDTRControl->currentText());
            TNCCmdWnd->hide();
        }
        // The size is invalid until mnuSetup_Click has run once; resizing to it would be wrong
        // then.
        if (m_sizeBeforeFrame.isValid()) resize(m_sizeBeforeFrame);
        if (IsTuningIndHidden) TuningindBox->show();
        if (rtfRX) rtfRX->show();
        Channelpause->show();
        fraConfig->hide();
        MsgBox(QStringLiteral("This window needs to be closed and reopened before changes take effect."),
                         vbOKOnly, QStringLiteral("Settings"));
        // A running modem is reset instead, and the return skips the delayed close below.
        if (IsDxp38Running && Modem) {
            Modem->HardwareReset();
            return;
        }
        // The port is closed before the window. If the user closes the window within the half
        // second, the timer call is dropped with it.
        QTimer::singleShot(500, this, [this] {
            ClosePort();
            close();
        });
    });
}

// Puts the view back only. Type, size and on top were stored when clicked and stay stored.
void DigitalMultiRXWindow::cmdCancel_Click() {
    if (m_sizeBeforeFrame.isValid()) resize(m_sizeBeforeFrame);
    if (rtfRX) rtfRX->show();
    Channelpause->show();
    fraConfig->hide();
    // The resize above came while the frame still counted as shown and was ignored, so the work is
    // done here once the frame is hidden.
    Form_Resize();
}

namespace {

// The setup dialog in its TNC-only mode, opened from an additional window: a Save of "Setup
// TNC" initialises the window's modem again; "Setup Dxp38" leaves it.
class MultiRxTncSetupHost : public DigitalSetupHost {
public:
    // Keeps a reference to the window, which must stay alive as long as this object does.
    MultiRxTncSetupHost(DigitalMultiRXWindow& window, bool initializeAfter)
        : m_window(window), m_initializeAfter(initializeAfter) {}
    // Does nothing, like RestartDigitalWindows: a setup opened from an additional window must not
    // touch the digital window's engine.
    void SaveEngineSettings(int) override {}
    QString MacroSetName(int) const override { return QStringLiteral("Dxp38"); }
    void RestartDigitalWindows() override {}
    // The interface number is ignored because the window has one modem of its own. With "Setup
    // Dxp38", or before a modem exists, nothing happens.
    void ReinitialiseDxp38(int) override {
        if (m_initializeAfter && m_window.Modem) m_window.Modem->InitializeDXP38();
    }

private:
    DigitalMultiRXWindow& m_window;
    bool m_initializeAfter;
};

}  // namespace

void DigitalMultiRXWindow::OpenTncSetup(bool initializeAfter) {
    CommonWithVemb::Guard(this, "mnuSetupTNC_Click", [&] {
        // Lives on the stack, so the dialog may use it only until OpenForTnc returns.
        MultiRxTncSetupHost host(*this, initializeAfter);
        DigitalSetup::OpenForTnc(host, DINumber, this);
    });
}

// ================================================================ unload

void DigitalMultiRXWindow::closeEvent(QCloseEvent* event) {
    // Done while the object is still whole; the delete that follows the close finds it already
    // unloaded.
    Form_Unload();
    QWidget::closeEvent(event);
}

void DigitalMultiRXWindow::Form_Unload() {
    if (!m_loaded || m_unloaded) return;
    // Set before anything else, so a call that comes back here during the unload returns at once,
    // and resize events no longer save.
    m_unloaded = true;
    CommonWithVemb::GuardAlways(this, "FormUnload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
        // Keeps a minimised window, such as the load makes with attached panes on, from being
        // remembered as minimised.
        if (!isMinimized()) SharedCode::SaveWindowState(this);
    });
    auto& count = DigitalMultiRx::Count(DINumber);
    // Count and flag must both be updated before the captions are refreshed. The test keeps the
    // count from going below zero.
    if (count > 0) --count;
    DigitalMultiRx::OpenFlags(DINumber)[size_t(SlotNumber - 1)] = 0;
    if (HostWindow) HostWindow->RefreshOpenCaptions();
    // Released here and not left to the destructor, because a window that is only hidden can be
    // loaded again.
    if (Mmtty) {
        Mmtty->SetConnected(false);
        Mmtty.reset();
    }
    if (gAttachedRxWindowsOn && HostWindow) {
        HostWindow->Form_Resize();
        HostWindow->Form_Resize();
    }
    IsPortClosed = true;
    if (MSComm1 && MSComm1->PortOpen()) {
        // A port that fails to close must not stop the unload: the failure is dropped and Unloaded
        // is still emitted.
        try {
            MSComm1->SetPortOpen(false);
        } catch (const std::exception&) {
        }
    }
    emit Unloaded();
}

// ================================================================ the DXP-38 host

Dxp38TuningBox& DigitalMultiRXWindow::Tuningind() { return *TuningindBox; }

// Hides and does not close, since a close would delete the object that ShowHostForm brings back.
void DigitalMultiRXWindow::UnloadHostForm() {
    ClosePort();
    Form_Unload();
    hide();
}

void DigitalMultiRXWindow::ShowHostForm() {
    // The same slot is taken again: the unload freed it and the load marks it.
    Form_Load();
    // The load has already run, so the show event finds the window loaded and does not load it a
    // second time.
    show();
}
