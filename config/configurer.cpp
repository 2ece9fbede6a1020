/*
 * Builds the dialog's frame, loads the stored settings into the tabs and, on OK, checks, stores
 * and applies them. The constructor runs BuildFrame before Form_Load, because loading fills the
 * controls that the tab builders make. Form_Load puts a copy of the live port manager, or a new
 * one, into m_ports, and OK moves it out to become the running manager. cmdOk_Click depends on its
 * order: nothing is stored until ValidateConfigControls passes, the ports are replaced before the
 * radios are set up, and the advice boxes come after the dialog is accepted.
 */
#include "config/configurer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "config/configuration_targets.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/tovo_port_manager.h"

namespace {

const QString kConfigurationError = QStringLiteral("Configuration Error");

void Status(const QString& text) { TovoLoggerCommon::StatusBarMessage(text, false, false, 0); }

// The value of a box that must hold a number ("." or "," as the decimal mark, blanks
// around it); nothing when it holds none. Storing such a box converts it, so a box that is
// no number must be refused before anything is stored.
std::optional<double> NumberIn(const QLineEdit* box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    try {
        return SharedCode::LocaleVal(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool Between(const QLineEdit* box, double low, double high) {
    const std::optional<double> v = NumberIn(box);
    return v && *v >= low && *v <= high;
}

bool NotNegative(const QLineEdit* box) {
    const std::optional<double> v = NumberIn(box);
    return v && *v >= 0;
}

}  // namespace

Configurer::Configurer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Configurer"));
    setWindowTitle(QStringLiteral("Configurer"));
    setModal(true);
    BuildFrame();
    Form_Load();
}

Configurer::~Configurer() {
    // The override cursor belongs to the whole application, so a dialog destroyed while busy would
    // leave the wait cursor behind.
    if (m_busy) QApplication::restoreOverrideCursor();
}

void Configurer::ShowConfigurer(QWidget* parent) {
    // The dialog lives on the stack and is destroyed when this method returns, so the caller
    // cannot read its controls or m_saved afterwards.
    Configurer dialog(parent);
    dialog.exec();
}

ConfigurationTargets& Configurer::Targets() {
    return Installed(gConfigurationTargets);
}

void Configurer::BuildFrame() {
    auto* layout = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    mnu_HelpMenu = menuBar->addMenu(QStringLiteral("Help"));
    mnu_HelpMenu->setObjectName(QStringLiteral("mnu_HelpMenu"));
    mnu_Help = mnu_HelpMenu->addAction(QStringLiteral("Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    connect(mnu_Help, &QAction::triggered, this, &Configurer::mnu_Help_Click);
    layout->setMenuBar(menuBar);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The order of the addTab calls must follow enum Tab, because setCurrentIndex is given those
    // values: kAudio is 8, the ninth tab added.
    SSTab1->addTab(BuildHardwareTab(), QStringLiteral("Hardware"));
    SSTab1->addTab(BuildFilesTab(), QStringLiteral("Files"));
    SSTab1->addTab(BuildFunctionKeysTab(), QStringLiteral("Function Keys"));
    SSTab1->addTab(BuildDigitalModesTab(), QStringLiteral("Digital Modes"));
    SSTab1->addTab(BuildOtherTab(), QStringLiteral("Other"));
    SSTab1->addTab(BuildWinkeyTab(), QStringLiteral("Winkey"));
    SSTab1->addTab(BuildModeControlTab(), QStringLiteral("Mode Control"));
    SSTab1->addTab(BuildAntennasTab(), QStringLiteral("Antennas"));
    SSTab1->addTab(BuildAudioTab(), QStringLiteral("Audio"));
    // Clicks on a tab go to the tab bar and not to this dialog; the filter brings them to
    // SSTab1_MouseDown.
    SSTab1->tabBar()->installEventFilter(this);
    layout->addWidget(SSTab1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(false);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one. With
    // this off the key reaches keyPressEvent, which swallows it.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setAutoDefault(false);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(HelpBtn);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &Configurer::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Configurer::cmdCancel_Click);
    connect(HelpBtn, &QPushButton::clicked, this, &Configurer::HelpBtn_Click);
}

void Configurer::Form_Load() {
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        // 1. The antenna grid on table Antennas.
        if (AntennaTable) AntennaTable->select();
        // 2.
        StartRotorProgram->setChecked(Targets().IsStartRotorProgram());
        // 3.
        FillRadioLists();
        // 4. A sound device that is gone opens the dialog where it is chosen.
        SetUpSO2R();
        SSTab1->setCurrentIndex(m_audioDeviceChanged ? kAudio : kHardware);
        // 5.
        GetModeControlSettings();
        // 6.
        GetCurrentSettings();
        // 7.
        EnableRadio2Output();
        // 8. The working port manager and the station mode.
        if (TovoPortManager* live = ThePortManager())
            m_ports = TovoPortManager::CopyFrom(*live);
        else
            m_ports = std::make_unique<TovoPortManager>();
        // m_working owns nothing. It keeps the manager's address after cmdOk_Click has moved
        // m_ports away, and holds good only as long as the new owner keeps the manager.
        m_working = m_ports.get();
        LoadPortControls(*m_working);
    });
}

// Walks an array of pointers to member functions in the order given. GetModeControlSettings is not
// among them, so reloading the whole dialog takes a call to that as well, as in Form_Load.
void Configurer::GetCurrentSettings() {
    // Each step on its own: one that fails (a stored list position the list lacks) is skipped.
    for (void (Configurer::*step)() : {&Configurer::GetFilesSettings, &Configurer::GetFunctionKeySettings,
                                       &Configurer::GetOtherSettings, &Configurer::GetWinkeySettings,
                                       &Configurer::GetRotorDisplaySettings, &Configurer::GetDigitalSettings,
                                       &Configurer::GetTelnetSettings, &Configurer::GetAudioSettings}) {
        // The try is inside the loop: when the second step throws, the rest of that step is lost,
        // but steps three to eight still run.
        try {
            (this->*step)();
        } catch (const std::exception&) {
        }
    }
}

// ---------------------------------------------------------------- validation

bool Configurer::ValidateConfigControls() {
    // Shows the message and gives false, so a failed check can report and leave in one return
    // statement.
    auto refuse = [](const QString& message) {
        MsgBox(message, vbCritical, kConfigurationError);
        return false;
    };
    // 1. Rotor names go into the rotor program's XML commands.
    if (AntennaTable) {
        const int ports = AntennaTable->record().indexOf(QStringLiteral("Ports"));
        for (int row = 0; ports >= 0 && row < AntennaTable->rowCount(); ++row) {
            // The model also returns edited values that are not yet submitted, so a name changed
            // in the grid but not stored is checked as well.
            const QString names = AntennaTable->data(AntennaTable->index(row, ports)).toString();
            if (names.contains(QLatin1Char('>')) || names.contains(QLatin1Char('<')) || names.contains(QLatin1Char('&')))
                return refuse(QStringLiteral("Rotor name has illegal character >, < or &"));
        }
    }
    // 2, 3.
    if (!Between(RepeatTimeText, 100, 32767)) return refuse(QStringLiteral("Repeat Time is not between 100 and 32767"));
    if (!Between(CWWeightText, 30, 70)) return refuse(QStringLiteral("CW Weight is not between 30 and 70"));
    // 4-13: a hardware terminal unit needs its serial settings.
    for (int n = 0; n < 2; ++n) {
        const DigitalInterfaceControls& d = Digital[n];
        const QString type = d.TuType->currentText();
        if (type == QLatin1String("None") || type == QLatin1String("Soundcard")) continue;
        const QString suffix = QStringLiteral(" for Digital Interface %1").arg(n + 1);
        const std::pair<QComboBox*, const char*> lists[] = {{d.BaudRate, "Select a Baud Rate"},
                                                            {d.Parity, "Select Parity"},
                                                            {d.DataBits, "Select Data Bits"},
                                                            {d.StopBits, "Select Stop Bits"},
                                                            {d.FlowCtrl, "Select Flow Control"}};
        // The first empty list in the order above decides the message: with no parity chosen for
        // the second interface it reads "Select Parity for Digital Interface 2".
        for (const auto& [list, text] : lists)
            if (list->currentText().isEmpty()) return refuse(QString::fromLatin1(text) + suffix);
    }
    // 14-16.
    const std::pair<QLineEdit*, const char*> tolerances[] = {{SSBTuningToleranceText, "SSB"},
                                                             {CWTuningToleranceText, "CW"},
                                                             {RTTYTuningToleranceText, "RTTY"}};
    for (const auto& [box, mode] : tolerances)
        if (!Between(box, 0, 20000))
            return refuse(QString::fromLatin1(mode) + QStringLiteral(" Tuning Tolerance is not between 0 and 20000"));
    // 17-19.
    if (!NotNegative(SSBUpDownIncrementText)) return refuse(QStringLiteral("SSB Up/Down Tuning Increment not > 0"));
    if (!NotNegative(CWUpDownIncrementText)) return refuse(QStringLiteral("CW Up/Down Tuning Increment not > 0"));
    if (!NotNegative(PgUpPgDnIncrementText)) return refuse(QStringLiteral("PgUp/PgDn Tuning Increment not > 0"));
    // 20.
    if (!Between(CwSpeedKeyIncrement, 1, 40) || !Between(CwSpeedKeyIncrement2, 1, 40))
        return refuse(QStringLiteral("CW Speed Increment Range is 1 to 40"));
    // The spot lifetime is stored as a number too.
    if (!Between(PacketTimeoutText, 0, 2147483647))
        return refuse(QStringLiteral("Packet Spot Timeout is not between 0 and 2147483647"));
    return true;
}

// ---------------------------------------------------------------- OK, Cancel, Help

void Configurer::SetBusy(bool busy) {
    // setOverrideCursor and restoreOverrideCursor work on a stack and must be paired. Ignoring a
    // repeated state keeps them so, even though cmdOk_Click calls SetBusy(false) more than once on
    // its way out.
    if (busy == m_busy) return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Configurer::Keyer(const QString& member, const QVariant& value) { Targets().SetKeyerOption(member, value); }

// For options whose failure must not stop the ones after them; only exceptions derived from
// std::exception are swallowed.
void Configurer::KeyerIgnoringErrors(const QString& member, const QVariant& value) {
    try {
        Keyer(member, value);
    } catch (const std::exception&) {
    }
}

void Configurer::cmdOk_Click() {
    // 1.
    if (!ValidateConfigControls()) return;
    CommonWithVemb::Guard(this, "CmdOk_Click", [&] {
        ConfigurationTargets& targets = Targets();
        // 2.
        SetBusy(true);
        Status(QStringLiteral("Saving Settings"));
        SaveCurrentSettings();
        // 3.
        Status(QStringLiteral("Saving port settings"));
        // A raw pointer for the calls that follow, because the next line empties m_ports. The
        // manager is handed over to the program before its settings are saved and its devices
        // applied.
        TovoPortManager* ports = m_working;
        targets.ReplacePortManager(std::move(m_ports));
        ports->SaveSettings();
        ports->ApplyPortDevices();
        ports->CheckIcomRadioAddr();
        // 4-8.
        SaveStationMode();
        SaveFilePaths();
        SaveKeyerAndOtherGlobals();
        SaveAudioSettings();
        SaveModeControl();
        // 9.
        targets.InitializeParallelPort(2);
        targets.InitializeParallelPort(1);
        // 10.
        Status(QStringLiteral("Initializing Packet Window"));
        if (targets.IsPacketWindowLoaded()) targets.InitializePacketInterface();
        targets.ClearPTT();
        // 11. A radio that cannot be set up keeps the dialog open; everything is stored.
        Status(QStringLiteral("Setting up radios & bandmaps"));
        // Anything but 0 is a failure. The return leaves only the lambda, so m_saved stays false,
        // accept is not reached and steps 12 to 20 do not run.
        if (targets.SetUpRadiosAndBandmaps() != 0) {
            SetBusy(false);
            return;
        }
        // 12.
        SaveRotorDisplayOptions();
        Status(QStringLiteral("Deleting old spots"));
        targets.DeleteOldSpots(gPacketTimeout, false);
        // 13.
        if (AntennaTable) AntennaTable->submitAll();
        targets.InitAntennaMap();
        // The flag is both set live and stored, because IsStartRotorProgram asks the interface
        // when there is one and the setting otherwise. Step 16 reads it back, so a box ticked now
        // starts the rotor program in this same OK.
        targets.SetIsStartRotorProgram(StartRotorProgram->isChecked());
        CommonWithVemb::SaveSetting(QStringLiteral("IsStartRotorProgram"), StartRotorProgram->isChecked());
        // 14.
        targets.SetRTSDTR();
        // 15.
        Status(QStringLiteral("Refreshing Spots"));
        targets.SpotsRefreshed();
        // 16.
        if (targets.IsStartRotorProgram()) targets.StartRotorProgram();
        if (targets.IsBroadcastScore()) targets.StartReportingProgram();
        // 17.
        m_saved = true;
        // accept hides the dialog and ends its event loop, but exec returns only after this
        // handler is done, so the object is still there for the steps below.
        accept();
        SetBusy(false);
        // 18-20.
        ShowAdviceBoxes();
        targets.ClearCachedMode();
        targets.ReopenOTRSPPorts();
    });
    // Covers ways out of the block above that left the wait cursor set; otherwise it does nothing.
    SetBusy(false);
}

// The checks are independent, so more than one box may appear. The boxes only inform: what the
// operator answers is not read.
void Configurer::ShowAdviceBoxes() {
    ConfigurationTargets& targets = Targets();
    if (targets.IsDvkRadioPttEnabled(1) || targets.IsDvkRadioPttEnabled(2))
        MsgBox(QStringLiteral("An LPT DVK and PTT are both enabled. Since the program is unaware when the \r"
                              "DVK message ends, it does not activate PTT even though it is configured.  \r"
                              "It is not necessary to disable PTT, in SSB mode when a DVK is selected."),
               vbInformation, QStringLiteral("Configuration Information"));
    // Asked only now because it tests the radios as OK has just set them up.
    if (AreRadioModesInvalid())
        MsgBox(QStringLiteral("The Configurer, Mode tab, RTTY & PSK radio mode selections are not valid for "
                              "the selected radio(s). To correct, re-visit the Configurer Mode tab and "
                              "select one of the available radio modes for RTTY & PSK.\r\r"
                              "To disable the radio mode change, choose  'No Change' in the dropdown "
                              "selector boxes."),
               vbInformation, QStringLiteral("Invalid RTTY or PSK Radio Modes Selected"));
    // RadioType gives 0 when radio 1 has no port, so the box cannot appear then.
    if (gSO2V && targets.RadioType(1) == 390)
        MsgBox(QStringLiteral("The IC-775 firmware lacks basic radio control to implement SO2V correctly. "
                              "The radio does not send the Sub frequency to the program. If you tune with the Sub VFO "
                              "knob, the program will not track the SUB frequency change.\r\r"
                              "It is recommended that users select SO1V mode."),
               vbInformation, QStringLiteral("IC-775 Radio Limitation"));
    if (HasUnassignedDigitalPort())
        MsgBox(QStringLiteral("One of the configured Digital Ports does not have a Digital Interface associated\r"
                              "with it. This will cause unexpected results when using the Digital Interfaces.  \r"
                              "To correct this, Click Setup for each digital port and select the  \r"
                              "Digital Window Number that this port will be associated with."),
               vbCritical, QStringLiteral("Digital Interface Not Assigned"));
}

// Goes through reject, as Esc and the window's close button do in a QDialog, so the antenna grid
// is submitted on these ways out too.
void Configurer::cmdCancel_Click() { reject(); }

void Configurer::reject() {
    // Grid rows are the table's as the operator leaves them; closing leaves the last one too.
    if (AntennaTable) AntennaTable->submitAll();
    QDialog::reject();
}

void Configurer::HelpBtn_Click() { TovoLoggerCommon::ShowHelpPage(kHelpContext); }

void Configurer::mnu_Help_Click() { TovoLoggerCommon::ShowHelpPage(kHelpContext); }

// shift is compared for equality and not as a bit test, so Alt+Shift+H is not taken. A false
// return lets keyPressEvent go on with the key.
bool Configurer::Form_KeyDown(int keyCode, int shift) {
    if (keyCode != 'H' || shift != Platform::kAltMask) return false;
    TovoLoggerCommon::ShowHelpPage(-1);
    return true;
}

void Configurer::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke key = Platform::KeyStrokeFromEvent(*event);
    if (Form_KeyDown(key.KeyCode, key.Shift)) {
        event->accept();
        return;
    }
    // Enter does not close the dialog: only OK does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Configurer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) mnu_HelpMenu->popup(event->globalPosition().toPoint());
    QDialog::mousePressEvent(event);
}

// Runs on the press, before the tab bar switches, because eventFilter calls it and then lets the
// event through.
void Configurer::SSTab1_MouseDown(int button) {
    EnableControls();
    if (button == Qt::RightButton) mnu_HelpMenu->popup(QCursor::pos());
}

bool Configurer::eventFilter(QObject* watched, QEvent* event) {
    // The key-code boxes come first, and true ends the matter: the box itself does not get an
    // event that was taken here.
    if (eventFilterKeyCodeBox(watched, event)) return true;
    // A press on a station-mode option is reported but not consumed, so the radio button still
    // gets it and changes afterwards.
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i)
            if (watched == so2r[i]) so2r_MouseDown(i);
    if (watched == SSTab1->tabBar() && event->type() == QEvent::MouseButtonPress)
        SSTab1_MouseDown(static_cast<QMouseEvent*>(event)->button());
    return QDialog::eventFilter(watched, event);
}
