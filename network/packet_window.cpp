/*
 * Shows the cluster text of two links, a TNC port and a telnet connection, on two tabs, and sends
 * commands typed or bound to twelve keys. Received lines come in as signals of the two interface
 * objects, go through Packet::ProcessClusterLine and are appended in the colour of the class it
 * returns. Telnet bytes are taken in as they arrive, but their lines are handed on in bounded
 * batches by one timer, whose turn flag tells the receiving slots to leave scrolling to the end.
 * Commands meet in Output, which picks the link by the visible tab and, in multi-operator mode,
 * lets the networked master alone use telnet. Form_Load and Form_Unload bracket the life of
 * timers, links and signal connections, with m_loading holding back saved settings and m_unloaded
 * stopping late timer turns.
 */
#include "network/packet_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/mode.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "network/multi_station_services.h"
#include "network/telnet_interface.h"
#include "logdb/lookup_list_files.h"
#include "network/globals.h"
#include "network/packet.h"
#include "network/packet_interface.h"
#include "network/packet_spot_manager.h"
#include "network/rotor_commands.h"
#include "network/spot_comment_dialog.h"
#include "network/spot_filter.h"
#include "network/telnet_interface.h"
#include "platform/comm_port.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"

namespace {

// Also the name under which the window registry, the open-window record and the stored font know
// this window, so changing it loses those saved settings.
const QString kName = QStringLiteral("PacketWindow");
const QString kPacketWindowCrLf = QStringLiteral("\r\n");
const QString kMinimizedNotice = QStringLiteral("(Telnet messages are suppressed while window is minimized.)");

// The QPointer turns null when the widget is destroyed, so callers test it instead of holding a
// pointer that outlives the window.
QPointer<PacketWindow>& TheInstance() {
    static QPointer<PacketWindow> instance;
    return instance;
}

// The comparison ignores case, so "True" and "TRUE" both count as on, and any other text counts as
// off.
bool IsOn(const QString& key, const char* fallback) {
    return CommonWithVemb::GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QLatin1String("TRUE");
}

// The rich-text colour of a line class (blue-green-red 0, 16711680, 16711935, 255).
QColor ClassColor(int lineClass) {
    // The numbers above hold blue in the top byte: 16711680 is FF0000 in hexadecimal, which gives
    // QColor(0, 0, 255) here.
    switch (lineClass) {
    case Packet::kDxSpotLine: return QColor(0, 0, 255);
    case Packet::kPropagationLine: return QColor(255, 0, 255);
    case Packet::kMessageLine: return QColor(255, 0, 0);
    default: return QColor(0, 0, 0);
    }
}

// Leading blanks are trimmed before the search, so the result is empty only for a blank text. Only
// a space ends the word; a tab inside the text stays part of it.
QString PacketWindowFirstWord(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// The number at the start of the text, as the classic Val reads it (0 when none).
double Val(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// The window's services for the lists and the spot filter.
class WindowServices : public PacketWindowServices {
public:
    // Asks LoadedInstance, because Instance would create the window just to answer the question.
    bool IsLoaded() const override { return PacketWindow::LoadedInstance() != nullptr; }
    // Unlike its neighbours, this call goes through Instance and so opens the window when there is
    // none.
    void LoadButtons() override { PacketWindow::Instance()->LoadButtons(); }
    void RefreshLookupData() override {
        if (PacketWindow* w = PacketWindow::LoadedInstance()) w->stn_LookupChanged();
    }
};
// Register hands out the address of this object, so it has to live as long as the program,
// independent of whether a window is open.
WindowServices gWindowServices;

// The cluster link as the other computers of the network reach it: lines the master passes
// on go into the telnet client's received text, and the commands of the others go out
// through the cluster window as if typed here.
class ClusterLink : public ClusterLinkServices {
public:
    bool HasTelnetClient() const override { return TelnetInterface::Current() != nullptr; }
    void AppendTelnetText(const QString& text) override {
        // Appending schedules no turn of the telnet timer, unlike bytes arriving at the socket, so
        // this text waits for the turn that is due anyway.
        if (TelnetInterface* telnet = TelnetInterface::Current()) telnet->commstring += text;
    }
    bool IsClusterWindowLoaded() const override { return PacketWindow::LoadedInstance() != nullptr; }
    void Output(const QString& text, int sendingStationNr) override {
        // No line end is added, because a station that is not the master already puts one on the
        // text when Output passes it to SendPacketMessage.
        if (PacketWindow* w = PacketWindow::LoadedInstance()) w->Output(text, false, sendingStationNr);
    }
    void ClosePort() override {
        if (PacketWindow* w = PacketWindow::LoadedInstance()) w->ClosePort();
    }
};
ClusterLink gClusterLinkServices;

}  // namespace

// ---------------------------------------------------------------- construction

PacketWindow::PacketWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    setObjectName(kName);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    // Closing destroys the object, so closeEvent must do the unloading first; the next Instance
    // call then builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before Form_Load runs, so that code called back during loading finds this window and
    // does not create a second one.
    TheInstance() = this;
    m_tick = [] { return TovoLoggerCommon::TickCount(); };

    PacketTab = new QTabWidget(this);
    PacketTab->setObjectName(QStringLiteral("PacketTab"));
    // Both the text and its viewport are watched, since keys reach the edit itself while mouse
    // events reach the viewport. Undo is off because the text grows and is cut all the time and
    // would otherwise pile up history. The built-in context menu is off because a right click
    // opens the Tools menu.
    for (QTextEdit** text : {&PacketText, &TelnetText}) {
        *text = new QTextEdit(this);
        (*text)->setReadOnly(true);
        (*text)->setUndoRedoEnabled(false);
        (*text)->setAcceptRichText(false);
        (*text)->setContextMenuPolicy(Qt::NoContextMenu);
        (*text)->installEventFilter(this);
        (*text)->viewport()->installEventFilter(this);
    }
    PacketText->setObjectName(QStringLiteral("PacketText"));
    TelnetText->setObjectName(QStringLiteral("TelnetText"));
    // The order of these two calls fixes the tab indexes that kTncTab and kTelnetTab are compared
    // with.
    PacketTab->addTab(PacketText, QStringLiteral("Packet"));
    PacketTab->addTab(TelnetText, QStringLiteral("Telnet"));

    PacketEntry = new QLineEdit(this);
    PacketEntry->setObjectName(QStringLiteral("PacketEntry"));
    PacketEntry->setToolTip(QStringLiteral("Enter packet commands here."));
    PacketEntry->setContextMenuPolicy(Qt::NoContextMenu);
    PacketEntry->installEventFilter(this);
    TelnetCombo = new QComboBox(this);
    TelnetCombo->setObjectName(QStringLiteral("TelnetCombo"));
    TelnetCombo->installEventFilter(this);
    CloseBtn = new QPushButton(QStringLiteral("Close Port"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(PacketEntry, 1);
    commandRow->addWidget(TelnetCombo);
    commandRow->addWidget(CloseBtn);
    m_commandRow = commandRow;
    m_keys = new QGridLayout;
    m_keys->setSpacing(0);
    // Twelve is also written out in ArrangeKeys, and minimumSizeHint pairs the keys as six and
    // six; a different number has to be changed in all of these places.
    for (int i = 0; i < 12; ++i) {
        btn[size_t(i)] = new QPushButton(this);
        btn[size_t(i)]->setObjectName(QStringLiteral("btn_%1").arg(i));
        // A click must not take the keyboard focus away from where the operator is typing.
        btn[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        // The filter catches the right mouse button, which opens the button list for editing.
        btn[size_t(i)]->installEventFilter(this);
        connect(btn[size_t(i)], &QPushButton::clicked, this, [this, i] { btn_Click(i); });
    }
    ArrangeKeys();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The window may be made narrower than one row of keys: they then take two rows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(PacketTab, 1);
    layout->addLayout(commandRow);
    layout->addLayout(m_keys);

    TelnetTimer = new QTimer(this);
    TelnetTimer->setObjectName(QStringLiteral("TelnetTimer"));
    StayAliveTimer = new QTimer(this);
    StayAliveTimer->setObjectName(QStringLiteral("StayAliveTimer"));
    // One tick a minute, so the idle counters of StayAliveTimer_Timer count minutes.
    StayAliveTimer->setInterval(60000);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    // The length of one {WAIT} pause in a key's command: five seconds.
    m_waitTimer->setInterval(5000);
    m_waitTimer->setObjectName(QStringLiteral("WaitTimer"));
    // The window owns the socket; Form_Load lends it to the TelnetInterface, while Output and the
    // keep-alive write to it directly.
    TelnetClient = new QTcpSocket(this);
    TelnetClient->setObjectName(QStringLiteral("TelnetClient"));

    connect(TelnetTimer, &QTimer::timeout, this, &PacketWindow::TelnetTimer_Timer);
    connect(StayAliveTimer, &QTimer::timeout, this, &PacketWindow::StayAliveTimer_Timer);
    connect(m_waitTimer, &QTimer::timeout, this, &PacketWindow::SendNextPart);
    connect(CloseBtn, &QPushButton::clicked, this, &PacketWindow::ClosePort);
    // The signal gives the new index, while PacketTab_Click takes the tab that was left; with two
    // tabs that is the other one.
    connect(PacketTab, &QTabWidget::currentChanged, this, [this](int) {
        PacketTab_Click(PacketTab->currentIndex() == kTncTab ? kTelnetTab : kTncTab);
    });
    // The activated signal comes from a choice of the operator and not from setCurrentIndex, so
    // refilling the list does not overwrite the saved node.
    connect(TelnetCombo, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!m_loading) CommonWithVemb::SaveSetting(QStringLiteral("Telnet Port"), TelnetCombo->currentText());
    });
    // Arriving bytes are only taken in; the telnet timer's next turn hands the lines on.
    connect(TelnetClient, &QTcpSocket::readyRead, this, [this] {
        CommonWithVemb::Guard(this, "TelnetClient_DataArrival", [&] {
            m_telnet->Receive();
            ScheduleTelnetTurn();
        });
    });
    connect(TelnetClient, &QTcpSocket::disconnected, this, [this] {
        CommonWithVemb::Guard(this, "TelnetClient_Close", [&] {
            // Read before ClosePort, so that the messages below do not depend on what closing
            // leaves in the interface.
            const QString host = m_telnet->RemoteHost();
            m_telnet->ClosePort();
            TovoLoggerCommon::StatusBarMessage(host + QStringLiteral(" connection closed"));
            // The title belongs to the visible tab; when the TNC tab is shown, PacketTab_Click
            // sets the telnet title on the next switch.
            if (PacketTab->currentIndex() == kTelnetTab)
                setWindowTitle(QStringLiteral("Telnet Window - Disconnected from: ") + host);
        });
    });
    // A bad node must not stop the operating: the error goes to the status line and the
    // error log, never into a box.
    connect(TelnetClient, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The remote end hanging up is no fault: the disconnected signal follows and its handler
        // reports the closed connection.
        if (error == QAbstractSocket::RemoteHostClosedError) return;
        const QString text = QStringLiteral("A Telnet Communications Error Occurred: Error: ") +
                             QString::number(int(error)) + QStringLiteral(" ") + TelnetClient->errorString();
        TovoLoggerCommon::StatusBarMessage(text, true);
        CommonWithVemb::WriteErrorLog(QStringLiteral("PacketWindow.TelnetClient_Error: ") + text);
    });

    // The menu has to exist before Form_Load, which sets the check marks of its actions.
    BuildMenu();
    Form_Load();
}

PacketWindow::~PacketWindow() {
    // Covers a window that is destroyed without having been closed, for example together with its
    // parent. After a close the flag is already set and nothing runs twice.
    if (!m_unloaded) Form_Unload();
    // Cleared here, before the base classes are torn down, so that LoadedInstance does not hand
    // out a half-destroyed window. The comparison leaves a newer window's entry alone.
    if (TheInstance() == this) TheInstance() = nullptr;
}

PacketWindow* PacketWindow::Instance() {
    QPointer<PacketWindow>& instance = TheInstance();
    // The result of new is not lost: the constructor stores itself in the pointer that "instance"
    // refers to, and the owner window is the parent.
    if (!instance) new PacketWindow(WindowRegistry::Owner());
    return instance;
}

PacketWindow* PacketWindow::LoadedInstance() { return TheInstance().data(); }

// The factory and both service objects work without an open window, so this can run before the
// first one is created.
void PacketWindow::Register() {
    WindowRegistry::Register(kName, []() -> QWidget* { return Instance(); });
    gPacketWindowServices = &gWindowServices;
    gClusterLink = &gClusterLinkServices;
}

void PacketWindow::BuildMenu() {
    mnu_Tools = new QMenu(QStringLiteral("Tools"), this);
    mnu_Tools->setObjectName(QStringLiteral("mnu_Tools"));
    // Creates one action and stores it through the reference, so members can be checked or renamed
    // later. The handler runs under Guard with the tag "<name>_Click". Qt emits triggered after
    // the check mark has flipped, so a handler reads the new state from isChecked; setChecked from
    // code does not emit it, so updating the marks runs no handler.
    auto add = [this](QMenu* menu, QAction*& item, const char* name, const char* caption, bool checkable,
                      std::function<void()> handler) {
        item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromUtf8(name));
        item->setCheckable(checkable);
        const QString tag = QString::fromUtf8(name) + QStringLiteral("_Click");
        connect(item, &QAction::triggered, this, [this, tag, handler] { CommonWithVemb::Guard(this, tag, handler); });
    };
    add(mnu_Tools, mnu_ShowFilters, "mnu_ShowFilters", "Why don't I see spots? (Show packet filters)", false, [this] {
        gSuspendRadioTimeout = true;
        TovoLoggerCommon::ShowSpotFilterDescription();
    });
    add(mnu_Tools, mnu_Configure, "mnu_Configure", "Configure Ports, Telnet Address, Other", false, [] {
        if (gToolWindowServices) gToolWindowServices->ShowConfiguration();
    });
    add(mnu_Tools, mnu_EditNodes, "mnu_EditNodes", "Edit Telnet Cluster List", false, [this] {
        TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change Telnet Cluster List"), QStringLiteral("NODE"),
                                              QStringLiteral("Display Name"), QStringLiteral("IP Address or DNS Name"),
                                              QString(), false, this);
        // This window listens to the event too: stn_LookupChanged refills the node list from the
        // edited table.
        if (gStation) gStation->RaiseLookupChanged();
    });
    add(mnu_Tools, mnu_EditButtons, "mnu_EditButtons", "Change Packet/Telnet Buttons", false, [this] {
        TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change Packet/Telnet Buttons"), QStringLiteral("PACKET"),
                                              QStringLiteral("Button Label"), QStringLiteral("String to send"),
                                              QString(), false, this);
        LoadButtons();
    });
    add(mnu_Tools, mnu_ClosePort, "mnu_ClosePort", "Close port", false, [this] { ClosePort(); });
    add(mnu_Tools, mnu_SpotComment, "mnu_SpotComment", "Specify Comment for All Spots", false,
        [this] { mnu_SpotComment_Click(); });
    add(mnu_Tools, mnu_Randomize, "mnu_Randomize", "Add small random offsets to incoming cw spots", true, [this] {
        gIsRandomizeSpots = mnu_Randomize->isChecked();
        CommonWithVemb::SaveSetting(QStringLiteral("IsRandomizeSpots"), gIsRandomizeSpots);
    });
    add(mnu_Tools, mnu_AutoLogon, "mnu_AutoLogon", "Auto Logon", true, [this] {
        m_autoLogon = mnu_AutoLogon->isChecked();
        CommonWithVemb::SaveSetting(QStringLiteral("Packet Telnet Auto Logon"), m_autoLogon);
    });
    add(mnu_Tools, mnu_SpotTimeout, "mnu_SpotTimeout", "Packet Spot Timeout", false, [this] { mnu_SpotTimeout_Click(); });
    add(mnu_Tools, mnu_RemoveLeaveSelf, "mnu_RemoveLeaveSelf", "Remove Packet Spots, Leave Self Spots", false, [] {
        // Age 0 is needed here, because a negative age means the spot time-out. The event
        // afterwards tells the other listeners that the spots are gone.
        if (gSpotManager) gSpotManager->DeleteOldSpots(0, true);
        if (gStation) gStation->RaiseSpotsCleared();
    });
    add(mnu_Tools, mnu_RemoveAll, "mnu_RemoveAll", "Remove all spots", false, [] {
        if (gSpotManager) gSpotManager->DeleteOldSpots(0, false);
        if (gStation) gStation->RaiseSpotsCleared();
    });

    mnu_Filters = mnu_Tools->addMenu(QStringLiteral("Packet Filters"));
    mnu_Filters->setObjectName(QStringLiteral("mnu_Filters"));
    // The item is a pointer to the member pointer, because the action does not exist until "add"
    // creates it in the loop below. The last field is the SpotFilter setter that the check mark
    // drives.
    struct FilterItem {
        QAction** item;
        const char* name;
        const char* caption;
        void (SpotFilter::*set)(bool);
    };
    const FilterItem filters[] = {
        {&mnu_AllowHF, "mnu_AllowHF", "Allow HF", &SpotFilter::SetIsAllowHF},
        {&mnu_AllowWARC, "mnu_AllowWARC", "Allow WARC", &SpotFilter::SetIsAllowWARC},
        {&mnu_AllowVHF, "mnu_AllowVHF", "Allow VHF", &SpotFilter::SetIsAllowVHF},
        {&mnu_MyCountryOnly, "mnu_MyCountryOnly", "Allow spots from my country only", &SpotFilter::SetIsMyCountryOnly},
        {&mnu_MyContinentOnly, "mnu_MyContinentOnly", "Allow spots from my continent only",
         &SpotFilter::SetIsMyContinentOnly},
        {&mnu_CallAreaOnly, "mnu_CallAreaOnly", "Allow only spots from specified call area(s)",
         &SpotFilter::SetIsCallAreaListOnly},
        {&mnu_ContestModesOnly, "mnu_ContestModesOnly", "Allow spots for this contest's mode(s) only",
         &SpotFilter::SetIsContestModesOnly},
        {&mnu_BlacklistSpots, "mnu_BlacklistSpots", "Filter Blacklisted Packet Spot Calls ",
         &SpotFilter::SetIsBlacklistSpots},
        {&mnu_BlacklistSpotters, "mnu_BlacklistSpotters", "Filter Spots from Blacklisted Spotters",
         &SpotFilter::SetIsBlacklistSpotters},
        {&mnu_ValidateSkimmer, "mnu_ValidateSkimmer", "Validate Skimmer Calls", &SpotFilter::SetIsShowSkimmerSPCalls},
    };
    for (const FilterItem& f : filters) {
        // Copies of the two table fields, because the handler outlives the local table. The item
        // pointer stays valid, as it points to a member of this window.
        QAction** item = f.item;
        auto set = f.set;
        add(mnu_Filters, *item, f.name, f.caption, true, [this, item, set] {
            // Switching on the contest mode filter may first show a notice about digital sub-bands
            // set to zero. It only informs; the filter is set either way.
            const bool on = (*item)->isChecked();
            if (on && *item == mnu_ContestModesOnly && TovoLoggerCommon::IsDigitalContest() &&
                TovoLoggerCommon::IsDigitalSubBandMissing())
                MsgBox(QStringLiteral("The Mode Category includes Digital mode and the Digital HF contest Sub-Band "
                                      "frequencies are set to zero.") +
                           kPacketWindowCrLf + kPacketWindowCrLf +
                           QStringLiteral(" No Digital spots will appear in the Bandmap or Available windows on "
                                          "these bands until this is corrected."),
                       vbInformation, QStringLiteral("Filter By Contest Mode Enabled Information"));
            if (!gSpotFilter) return;
            (gSpotFilter->*set)(on);
            // The order matters: the filter is changed and saved first, then the stored spots are
            // weighed against the new setting.
            gSpotFilter->SaveSettings();
            if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteUnusableSpots();
        });
    }
    // Hidden but kept as an action, since mnu_Tools_Open sets its check mark along with the
    // others.
    mnu_ValidateSkimmer->setVisible(false);
    add(mnu_Filters, mnu_CallAreaList, "mnu_CallAreaList", "Enter call area list", false,
        [this] { mnu_CallAreaList_Click(); });
    add(mnu_Filters, mnu_EditBadSpots, "mnu_EditBadSpots", "Edit Packet Spot Blacklist", false, [this] {
        TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Enter Bad Packet Spot Calls"), QStringLiteral("BADSPOTS"),
                                              QStringLiteral("Callsign"), QStringLiteral("Comment"), QString(), false,
                                              this);
        if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteUnusableSpots();
    });
    add(mnu_Filters, mnu_EditBadSpotters, "mnu_EditBadSpotters", "Edit Spotter Blacklist", false, [this] {
        TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Enter Blacklisted Spotters"), QStringLiteral("BADSPOTTR"),
                                              QStringLiteral("Spotter Call"), QStringLiteral("Comment"), QString(),
                                              false, this);
        if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteUnusableSpots();
    });
    QMenu* bands = mnu_Filters->addMenu(QStringLiteral("Change Band Plan for mode filter"));
    bands->setObjectName(QStringLiteral("mnu_ChangeBandPlan"));
    // A throwaway variable for the reference that "add" needs; these actions belong to their menu
    // and are not touched again.
    QAction* item = nullptr;
    add(bands, item, "mnu_ChangeCWBands", "Change CW Bands", false, [] { TovoLoggerCommon::ChangeCWSubBands(); });
    add(bands, item, "mnu_ChangeSSBBands", "Change SSB Bands", false, [] { TovoLoggerCommon::ChangeSSBSubBands(); });
    add(bands, item, "mnu_ChangeDigitalBands", "Change Digital Bands", false,
        [] { TovoLoggerCommon::ChangeDigitalSubBands(); });

    // The handler is empty because the check mark itself is the state: TelnetShowMessage reads it
    // for each repeated line. It is not saved as a setting here.
    add(mnu_Tools, mnu_SupressDupes, "mnu_SupressDupes", "Supress Duplicate Skimmer Spots", true, [] {});
    add(mnu_Tools, mnu_SetFont, "mnu_SetFont", "Set &Font", false, [this] {
        // The font is chosen on the TNC text and copied to the telnet text, so both tabs look the
        // same; when ChooseFont returns false both stay as they were.
        if (!SharedCode::ChooseFont(PacketText, kName)) return;
        TelnetText->setFont(PacketText->font());
    });
    add(mnu_Tools, mnu_Copy, "mnu_Copy", "Copy", false, [this] {
        QTextEdit* text = PacketTab->currentIndex() == kTelnetTab ? TelnetText : PacketText;
        // Qt separates the lines of a selection by the paragraph separator U+2029, which other
        // programs would not show as a line break, hence the change to a line feed.
        QGuiApplication::clipboard()->setText(text->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar(10)));
    });
    // The two cluster-program help pages are the operator's to set; none is opened by default.
    auto openSetting = [](const QString& key) {
        const QString address = CommonWithVemb::GetSetting(key, QString()).trimmed();
        if (!address.isEmpty()) TovoLoggerCommon::ShellOpen(address);
    };
    add(mnu_Tools, mnu_ARClusterHelp, "mnu_ARClusterHelp", "AR Cluster Help", false,
        [openSetting] { openSetting(QStringLiteral("Cluster Help Page 1")); });
    add(mnu_Tools, mnu_DrovanClusterHelp, "mnu_DrovanClusterHelp", "Drovan Cluster Help", false,
        [openSetting] { openSetting(QStringLiteral("Cluster Help Page 2")); });
    add(mnu_Tools, mnu_Help, "mnu_Help", "Help", false, [] {
        if (gToolWindowServices) gToolWindowServices->ShowHelpPage(kHelpContext);
    });
    // Filter settings can change outside this menu, so the marks are read afresh each time it
    // opens.
    connect(mnu_Tools, &QMenu::aboutToShow, this, &PacketWindow::mnu_Tools_Open);
}

void PacketWindow::mnu_Tools_Open() {
    // Without a filter the marks keep their last state. With one, the filter is the source and the
    // menu just mirrors it, including the current call areas in the caption of the list entry.
    if (!gSpotFilter) return;
    const SpotFilter& f = *gSpotFilter;
    mnu_AllowHF->setChecked(f.IsAllowHF());
    mnu_AllowWARC->setChecked(f.IsAllowWARC());
    mnu_AllowVHF->setChecked(f.IsAllowVHF());
    mnu_MyCountryOnly->setChecked(f.IsMyCountryOnly());
    mnu_MyContinentOnly->setChecked(f.IsMyContinentOnly());
    mnu_CallAreaOnly->setChecked(f.IsCallAreaListOnly());
    mnu_ContestModesOnly->setChecked(f.IsContestModesOnly());
    mnu_BlacklistSpots->setChecked(f.IsBlacklistSpots());
    mnu_BlacklistSpotters->setChecked(f.IsBlacklistSpotters());
    mnu_ValidateSkimmer->setChecked(f.IsShowSkimmerSPCalls());
    mnu_CallAreaList->setText(QStringLiteral("Enter call areas (currently ") + f.CallAreaList() + QStringLiteral(")"));
}

// ---------------------------------------------------------------- load and unload

void PacketWindow::Form_Load() {
    setWindowTitle(QStringLiteral("Packet Window"));
    // While this is set, PacketTab_Click does not save the tab and TelnetCombo does not save the
    // node, so restoring the window does not write settings back.
    m_loading = true;
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        TovoLoggerCommon::TraceScope trace(QStringLiteral("PacketWindow Form_Load"), TovoLoggerCommon::kTracePacket);
        TelnetTimer->setInterval(1000);
        TelnetTimer->start();
        StayAliveTimer->start();
        LoadButtons();
        m_cap = kFullCap;
        // The slots are connected before the interface is initialized below, so lines that come in
        // during its start are not missed.
        if (PacketInterface* tnc = PacketInterface::Current())
            connect(tnc, &PacketInterface::PacketArrived, this, &PacketWindow::Packet_PacketArrived);
        m_telnet = new TelnetInterface(this);
        // The interface works on the window's own socket and timer. Both must be handed over
        // before anything connects or a batch is taken.
        m_telnet->SetCommPort(TelnetClient);
        m_telnet->SetTelnetTimer(TelnetTimer);
        connect(m_telnet, &TelnetInterface::LineArrived, this, &PacketWindow::Telnet_PacketArrived);
        connect(m_telnet, &TelnetInterface::RepeatArrived, this, &PacketWindow::TelnetShowMessage);
        if (gPacketInterface) gPacketInterface->Initialize();
        mnu_Tools_Open();
        mnu_Randomize->setChecked(gIsRandomizeSpots);
        // The starting size, used when no size is stored; the restore calls after it override it.
        // At 1440 twips to the inch, 9000 by 4500 twips are 6.25 by 3.125 inches.
        resize(SharedCode::TwipsToPixels(9000), SharedCode::TwipsToPixels(4500));
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        QFont terminal(QStringLiteral("Terminal"), 9);
        terminal.setStyleHint(QFont::TypeWriter);
        terminal.setFixedPitch(true);
        // The fixed-pitch font is the default, on which a stored font is then laid. Cluster lines
        // are set in columns, which a proportional font would put out of line.
        for (QTextEdit* text : {PacketText, TelnetText}) {
            text->setFont(terminal);
            SharedCode::RestoreFont(text, kName);
        }
        // Any stored value other than the telnet tab falls back to the TNC tab, so a damaged
        // setting cannot select a tab that does not exist.
        const int tab = CommonWithVemb::GetSetting(QStringLiteral("Packet Tab"), 0).toInt() == kTelnetTab ? kTelnetTab
                                                                                                           : kTncTab;
        {
            // With signals blocked the change of tab does not run PacketTab_Click. The explicit
            // call below does so exactly once, also when the index was already right and no signal
            // would have come.
            const QSignalBlocker block(PacketTab);
            PacketTab->setCurrentIndex(tab);
        }
        PacketTab_Click(tab == kTncTab ? kTelnetTab : kTncTab);
        SharedCode::SaveWindowIsOpen(true, kName);
        stn_LookupChanged();
        m_autoLogon = IsOn(QStringLiteral("Packet Telnet Auto Logon"), "False");
        mnu_AutoLogon->setChecked(m_autoLogon);
        Subscribe();
    });
    m_loading = false;
    // In multi-operator mode only the networked master logs on, since it holds the telnet link for
    // the others. The zero timer puts the click off until the constructor has returned and events
    // are handled again. It presses the last key (index 11) on the telnet tab and the second
    // (index 1) on the TNC tab, so the logon commands must sit on those keys.
    if (m_autoLogon && (!gMultiOpMode || IsNetworkedMaster()))
        QTimer::singleShot(0, this, [this] { btn_Click(PacketTab->currentIndex() == kTelnetTab ? 11 : 1); });
}

void PacketWindow::Subscribe() {
    // The station is remembered so that Form_Unload disconnects from the same object, even if
    // gStation has been replaced since.
    stn = gStation;
    if (!stn) return;
    connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
            [this](const std::shared_ptr<Contest>&, bool) { stn_ContestChanged(); });
    connect(stn, &Station::LookupChanged, this, &PacketWindow::stn_LookupChanged);
    connect(stn, &Station::SpotsRefreshed, this, &PacketWindow::stn_SpotsRefreshed);
}

void PacketWindow::closeEvent(QCloseEvent* event) {
    // Runs before the base class accepts the close, as the window is deleted afterwards and its
    // position and size must still be readable.
    Form_Unload();
    QWidget::closeEvent(event);
}

void PacketWindow::Form_Unload() {
    if (m_unloaded) return;
    // Set before anything is stopped: a telnet turn that is running when the window closes sees it
    // and does not start the timer again.
    m_unloaded = true;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        TelnetTimer->stop();
        StayAliveTimer->stop();
        m_waitTimer->stop();
        if (m_telnet) m_telnet->ClosePort();
        if (gPacketInterface) gPacketInterface->ClosePort();
        // The interface object can outlive this window, so its signals are cut here and not left
        // to destruction.
        if (PacketInterface* tnc = PacketInterface::Current()) disconnect(tnc, nullptr, this, nullptr);
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowState(this);
        SharedCode::SaveWindowSize(this);
    });
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

void PacketWindow::changeEvent(QEvent* event) {
    // Restoring the window arms the notice again, so it appears once for each time the window is
    // minimized.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) m_minimizedNoticeShown = false;
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- station events and lists

void PacketWindow::stn_ContestChanged() {
    LoadButtons();
    stn_LookupChanged();
}

void PacketWindow::stn_LookupChanged() {
    // The old value is put back at the end, not false, because Form_Load calls this while it is
    // still loading itself.
    const bool loading = m_loading;
    m_loading = true;
    // Taken from the setting rather than from the list, which is about to be cleared.
    const QString node = NodeName();
    TelnetCombo->clear();
    if (DBInterface::gLogDatabase) {
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select Abbreviation from Lookup where Type = 'NODE' order by Abbreviation"));
        for (; !rs.Eof(); rs.MoveNext()) TelnetCombo->addItem(rs.Field(0).toString());
    }
    // A node that is no longer in the table gives index -1, which shows no selection; the saved
    // setting stays unchanged.
    TelnetCombo->setCurrentIndex(TelnetCombo->findText(node));
    m_loading = loading;
}

QString PacketWindow::NodeName() const { return CommonWithVemb::GetSetting(QStringLiteral("Telnet Port"), QString()); }

QString PacketWindow::Expand(const QString& text) const {
    QStringList keys;
    // The raw commands of the keys go along, so that the macro expander can refer to them. Without
    // an expander only {MYCALL} is replaced, in upper or lower case, and it becomes empty when
    // there is no station.
    for (QPushButton* b : btn) keys << b->property("Key").toString();
    if (gClusterMacros) return gClusterMacros->Expand(text, keys);
    QString out = text;
    return out.replace(QStringLiteral("{MYCALL}"), gStation ? gStation->MyCall() : QString(), Qt::CaseInsensitive);
}

void PacketWindow::LoadButtons() {
    try {
        // A button without a command is not shown: a blank button would say nothing of itself.
        for (QPushButton* b : btn) {
            // The keys are blanked first, so an edited list with fewer entries leaves no old
            // command behind, and a missing database leaves them hidden.
            b->setText(QString());
            b->setProperty("Key", QString());
            b->setToolTip(QString());
            b->hide();
        }
        if (!DBInterface::gLogDatabase) return;
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select Abbreviation, Key from Lookup where Type = 'PACKET' order by AutoNR"));
        // Rows fill the keys in AutoNR order until either runs out; entries after the twelfth are
        // not shown.
        for (size_t i = 0; i < btn.size() && !rs.Eof(); ++i, rs.MoveNext()) {
            const QString key = rs.Field(1).toString();
            // The command is stored unexpanded and expanded on each click, so macros take their
            // values at the moment of sending. The label is expanded now and stays so until the
            // next load.
            btn[i]->setProperty("Key", key);
            btn[i]->setText(Expand(rs.Field(0).toString()));
            btn[i]->setToolTip(QStringLiteral("Send ") + key);
            btn[i]->show();
        }
    } catch (const std::exception&) {
        // A list that cannot be read leaves the buttons empty.
    }
}

void PacketWindow::EliminateDupeSkimmerSpots() { mnu_SupressDupes->setChecked(true); }

// Without a filter nothing is held back, so the answer is false.
bool PacketWindow::IsWarcFiltered() const { return gSpotFilter && !gSpotFilter->IsAllowWARC(); }

// ---------------------------------------------------------------- sending

void PacketWindow::btn_Click(int index) {
    CommonWithVemb::Guard(this, "Btn_Click", [&] {
        if (index < 0 || index >= int(btn.size())) return;
        const QString text = Expand(btn[size_t(index)]->property("Key").toString());
        // A command such as "A{WAIT}B" splits into "A" and "B": A goes out at once, B after five
        // seconds. The marker itself is not sent, and its case does not matter.
        static const QRegularExpression wait(QStringLiteral("\\{WAIT\\}"), QRegularExpression::CaseInsensitiveOption);
        const QStringList parts = text.split(wait);
        // A command without a pause goes out directly, but only while nothing is pending;
        // otherwise it would overtake the parts of an earlier key.
        if (parts.size() == 1 && m_pendingParts.isEmpty()) {
            Output(parts.first(), true);
            RefocusEntryWindow();
            return;
        }
        // Parts wait their turn behind the ones still pending; the pause after each is a
        // timer, not a frozen window.
        m_pendingParts += parts;
        // A running timer means that SendNextPart will come by itself; calling it now would cut
        // the current pause short.
        if (!m_waitTimer->isActive()) SendNextPart();
    });
}

void PacketWindow::SendNextPart() {
    // The timer is started after the last part as well, so this empty turn ends each sequence and
    // gives the focus back to the entry window.
    if (m_pendingParts.isEmpty()) {
        RefocusEntryWindow();
        return;
    }
    Output(m_pendingParts.takeFirst(), true);
    m_waitTimer->start();
}

// Sends one command by the link of the visible tab. A station number below zero stands for this
// computer; another value names the computer that the master sends for. The caller learns nothing
// of a failure.
void PacketWindow::Output(const QString& text, bool addLineEnd, int station) {
    try {
        if (PacketTab->currentIndex() == kTncTab) {
            // A command counts as traffic, so the keep-alive starts counting again from zero.
            m_packetIdleTicks = 0;
            if (!gPacketInterface) return;
            gPacketInterface->Output(text);
            // The TNC takes a bare carriage return, the telnet link a carriage return and line
            // feed.
            if (addLineEnd) gPacketInterface->Output(QStringLiteral("\r"));
            return;
        }
        const QString lineEnd = addLineEnd ? kPacketWindowCrLf : QString();
        if (!gMultiOpMode || IsNetworkedMaster()) {
            m_telnetIdleTicks = 0;
            // Returns at once when connected. Otherwise the command itself opens the connection,
            // so no separate step is needed first.
            ConnectTelnet();
            // Checked again because the attempt may have failed; the command is then not sent,
            // though the line still appears in the text below.
            if (TelnetClient->state() == QAbstractSocket::ConnectedState) {
                TelnetClient->write((text + lineEnd).toLatin1());
                TelnetClient->flush();
            }
            // The echo needs its line end even when none is sent. In a network the line is headed
            // by the station name, and text from another computer already carries its own line
            // end, so a second one would leave a blank line.
            QString shown = text + kPacketWindowCrLf;
            if (gMultiOpMode && gMultiOpManager)
                shown = QStringLiteral("[") + gMultiOpManager->StationName(station) + QStringLiteral("] ") +
                        (station < 0 ? text + kPacketWindowCrLf : text);
            InsertLine(TelnetText, shown, Packet::kOtherLine, true);
            return;
        }
        // This computer is not the master, so the command travels to the master over the network
        // and is echoed here under this station's own name.
        if (gMultiOpManager) gMultiOpManager->SendPacketMessage(text + kPacketWindowCrLf);
        InsertLine(TelnetText,
                   QStringLiteral("[") + (gMultiOpManager ? gMultiOpManager->StationName(-1) : QString()) +
                       QStringLiteral("] ") + text + kPacketWindowCrLf,
                   Packet::kOtherLine, true);
    } catch (const std::exception&) {
        // A command that cannot go out is dropped; the links report their own errors.
    }
}

void PacketWindow::ConnectTelnet() {
    // 7 is the state treated as connected throughout this class; PacketTab_Click shows the host in
    // the title for the same value.
    if (m_telnet->State() == 7) return;
    setWindowTitle(QStringLiteral("Telnet Window - Connecting to Host: ") + NodeName());
    m_telnet->Initialize();
    // Called for its refresh of the title. The argument has no effect.
    PacketTab_Click(kTncTab);
    // The status bar holds one line: the node and why, and the socket state for the record.
    const int state = m_telnet->State();
    if (state != 7)
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Telnet failed! ") + NodeName() + QStringLiteral(": ") +
                                               m_telnet->FailureReason() + QStringLiteral(" (Winsock State = ") +
                                               QString::number(state) + QStringLiteral(")"),
                                           true, true);
}

void PacketWindow::spot(const QString& call, double kHz, const QString& comment) {
    // Builds the cluster command from its parts, for example "dx 14025.1 K1ABC CQ", and lets
    // Output choose the link. Macros in the comment are replaced, the call is sent as given.
    Output(QStringLiteral("dx ") + TovoLoggerCommon::DotDecimal(kHz) + QStringLiteral(" ") + call + QStringLiteral(" ") +
               Expand(comment),
           true);
}

void PacketWindow::ClosePort() {
    CommonWithVemb::Guard(this, "ClosePort", [&] {
        // A station that does not hold the link asks for it to be closed over the network, and
        // then closes its own side like any other.
        if (gMultiOpMode && gMultiOpManager && !IsNetworkedMaster()) gMultiOpManager->SendClosePort();
        if (PacketTab->currentIndex() == kTelnetTab) {
            m_telnet->ClosePort();
            PacketTab_Click(kTncTab);
        } else if (gPacketInterface) {
            gPacketInterface->ClosePort();
        }
    });
}

// ---------------------------------------------------------------- receiving

void PacketWindow::CutText(QTextEdit* text, int cap) {
    QTextDocument* doc = text->document();
    // characterCount includes the final paragraph mark of the document, which an empty text has
    // too, hence the minus one.
    if (doc->characterCount() - 1 <= cap) return;
    // Whole lines go, the first 8000 characters and the rest of the line they end in.
    QTextCursor cursor(doc);
    const QTextBlock block = doc->findBlock(8000);
    // If the line around character 8000 is the last one, there is no following line to cut up to
    // and the text is left whole.
    if (!block.isValid() || !block.next().isValid()) return;
    // The cursor starts at 0 and selects up to the start of the next line. If character 8000 lies
    // in a line that begins at 7970 and the next line begins at 8050, characters 0 to 8049 go and
    // the text starts with a complete line.
    cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void PacketWindow::InsertLine(QTextEdit* text, const QString& line, int lineClass, bool scroll) {
    QString plain = line;
    // Pairs are replaced before single carriage returns. In the other order "\r\n" would become
    // two line feeds and put a blank line after each line.
    plain.replace(kPacketWindowCrLf, QStringLiteral("\n")).replace(QChar(13), QChar(10));
    // A cursor of its own leaves the visible cursor and a selection of the operator alone, unless
    // the line is to scroll.
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // The colour is set for each insertion; otherwise the text would take on the format of the
    // line before it.
    format.setForeground(ClassColor(lineClass));
    format.setFontWeight(QFont::Normal);
    cursor.insertText(plain, format);
    // A batch of the telnet timer scrolls once at its end.
    if (!scroll) return;
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
}

void PacketWindow::Telnet_PacketArrived(const QString& line) {
    CommonWithVemb::Guard(this, "Packet_PacketArrived", [&] {
        // Comes before the test for a minimized window, so lines are still processed as cluster
        // data while their display is suppressed.
        const int lineClass = Packet::ProcessClusterLine(line);
        if (isMinimized()) {
            if (!m_minimizedNoticeShown) {
                m_minimizedNoticeShown = true;
                InsertLine(TelnetText, kMinimizedNotice + kPacketWindowCrLf, Packet::kOtherLine, true);
            }
            return;
        }
        const qint64 now = m_tick();
        // A line within 200 ms of the last DX line lowers the cap by 800 characters, down to
        // kLeastCap; a longer gap restores the full cap at once. Three quick lines in a row thus
        // take off 2400, and a shorter text is cheaper to lay out during a flood of spots.
        m_cap = now - m_lastDxLine < 200 ? std::max(kLeastCap, m_cap - 800) : kFullCap;
        // Updated after the cap is worked out; earlier, a DX line would measure its distance to
        // itself and always count as quick.
        if (line.startsWith(QLatin1String("DX"))) m_lastDxLine = now;
        CutText(TelnetText, m_cap);
        InsertLine(TelnetText, line, lineClass, !m_inTelnetTurn);
        // Tells TelnetTimer_Timer that the text has grown and has to be scrolled once the batch is
        // done.
        if (m_inTelnetTurn) ++m_telnetBatchLines;
    });
}

void PacketWindow::TelnetShowMessage(const QString& line, int lineClass) {
    // Repeated lines are for display only: they are not passed to ProcessClusterLine here, so
    // hiding them changes nothing but the text.
    if (mnu_SupressDupes->isChecked()) return;
    InsertLine(TelnetText, line, lineClass, !m_inTelnetTurn);
    if (m_inTelnetTurn) ++m_telnetBatchLines;
}

void PacketWindow::Packet_PacketArrived(const QString& line) {
    CommonWithVemb::Guard(this, "Packet_PacketArrived", [&] {
        const int lineClass = Packet::ProcessClusterLine(line);
        // The cap is the one the telnet lines last set, so a flood there shortens this text too.
        // Each line scrolls at once, as the single scroll of a batch covers the telnet text alone.
        CutText(PacketText, m_cap);
        InsertLine(PacketText, line, lineClass, true);
    });
}

void PacketWindow::PositionText() {
    // The hidden tab is moved as well, so it shows its newest lines when it comes to the front.
    for (QTextEdit* text : {PacketText, TelnetText}) {
        text->moveCursor(QTextCursor::End);
        text->ensureCursorVisible();
    }
}

// ---------------------------------------------------------------- timers

void PacketWindow::ScheduleTelnetTurn() {
    // A turn that is running decides at its own end when the next one comes, so nothing is
    // scheduled from inside it.
    if (m_unloaded || !m_telnet || !m_telnet->HasLine() || m_inTelnetTurn) return;
    // A turn is already due at once, and restarting the timer for each packet of bytes would gain
    // nothing.
    if (TelnetTimer->isActive() && TelnetTimer->interval() == 0) return;
    // Starting with 0 also changes the interval; TelnetTimer_Timer puts the one-second tick back.
    TelnetTimer->start(0);
}

void PacketWindow::TelnetTimer_Timer() {
    // Stopped for the length of the turn, so that events handled inside it cannot start a second
    // turn within the first.
    TelnetTimer->stop();
    TelnetTimer->setInterval(1000);
    m_inTelnetTurn = true;
    int taken = 0;
    const bool ok = CommonWithVemb::Guard(this, "TelnetTimer_Timer", [&] {
        // The TNC is polled on the same tick and before the telnet lines, even when there is no
        // telnet interface.
        if (gPacketInterface) gPacketInterface->OnComm(true);
        if (!m_telnet) return;
        // One bounded batch a turn: the keys, clicks and paints queued meanwhile come next,
        // and the text is laid out and scrolled once for the whole batch.
        struct EditBlock {
            QTextCursor cursor;
            explicit EditBlock(QTextDocument* document) : cursor(document) { cursor.beginEditBlock(); }
            // Ending the block in the destructor closes it also when TakeLines throws; an open
            // block would hold back the layout of the text.
            ~EditBlock() { cursor.endEditBlock(); }
        };
        {
            // The inner scope ends the edit block before the scrolling below, which needs the
            // finished layout to find the end of the text.
            EditBlock block(TelnetText->document());
            m_telnetBatchLines = 0;
            taken = m_telnet->TakeLines(kBatchLines, kBatchMilliseconds);
        }
        // A turn without new lines leaves the view alone, so an operator who has scrolled back is
        // not pulled to the end every second.
        if (m_telnetBatchLines > 0) {
            TelnetText->moveCursor(QTextCursor::End);
            TelnetText->ensureCursorVisible();
        }
    });
    // Reset outside the guarded part, so a failed turn does not leave later lines unscrolled for
    // good.
    m_inTelnetTurn = false;
    if (!ok) TelnetTimer->setInterval(1000);
    // The window may have been closed during the batch, and a restart would then run on a window
    // being deleted.
    if (m_unloaded) return;
    // More lines waiting: the next turn comes as soon as the queued events are done. Lines held
    // back (CW being sent on a single processor) wait for the next tick instead.
    if (ok && taken > 0 && m_telnet && m_telnet->HasLine()) TelnetTimer->setInterval(0);
    TelnetTimer->start();
}

void PacketWindow::StayAliveTimer_Timer() {
    CommonWithVemb::Guard(this, "StayAliveTimer_Timer", [&] {
        // Output resets these counters, received lines do not. After nine ticks without a command,
        // about nine minutes, a bare line end goes out to keep the link from being dropped as
        // idle.
        ++m_packetIdleTicks;
        ++m_telnetIdleTicks;
        if (m_packetIdleTicks >= 9) {
            m_packetIdleTicks = 0;
            TovoPortManager* ports = ThePortManager();
            TovoPort* port = ports ? ports->PacketPort() : nullptr;
            if (port && port->CommPort() && port->CommPort()->PortOpen() && gPacketInterface)
                gPacketInterface->Output(QStringLiteral("\r"));
        }
        if (m_telnetIdleTicks >= 9) {
            m_telnetIdleTicks = 0;
            // An idle tick does not open a connection; it just feeds one that exists.
            if (TelnetClient->state() == QAbstractSocket::ConnectedState) {
                TelnetClient->write("\r\n");
                TelnetClient->flush();
            }
        }
    });
}

// ---------------------------------------------------------------- tabs

void PacketWindow::PacketTab_Click(int) {
    // The parameter is unused; the title, the node list and the saved setting follow the tab that
    // is current now. Callers can therefore pass any value to refresh the title.
    CommonWithVemb::Guard(this, "PacketTab_Click", [&] {
        const QString timeout = QString::number(gPacketTimeout);
        if (PacketTab->currentIndex() == kTelnetTab) {
            if (m_telnet && m_telnet->State() == 7)
                setWindowTitle(QStringLiteral("Telnet Window - Host: ") + m_telnet->RemoteHost() +
                               QStringLiteral(" - Timeout ") + timeout + QStringLiteral(" minutes"));
            else
                setWindowTitle(QStringLiteral("Telnet Window - Disconnected from: ") +
                               (m_telnet ? m_telnet->RemoteHost() : QString()));
            TelnetCombo->show();
        } else {
            TovoPortManager* ports = ThePortManager();
            TovoPort* port = ports ? ports->PacketPort() : nullptr;
            if (!port)
                setWindowTitle(QStringLiteral("No Packet Port Defined"));
            else
                setWindowTitle(QStringLiteral("Packet Window - Com") + QString::number(port->PortNumber() + 1) +
                               QStringLiteral(" - Timeout ") + timeout + QStringLiteral(" minutes"));
            TelnetCombo->hide();
        }
        // During Form_Load the entry is not visible yet, and the focus then stays where it is.
        if (PacketEntry->isVisible()) PacketEntry->setFocus();
        if (!m_loading) CommonWithVemb::SaveSetting(QStringLiteral("Packet Tab"), PacketTab->currentIndex());
    });
}

// ---------------------------------------------------------------- menu commands

void PacketWindow::mnu_SpotComment_Click() {
    gSuspendRadioTimeout = true;
    SpotCommentDialog dialog(SpotCommentText, this);
    dialog.exec();
    // The result of the dialog is not looked at: whatever SpotCommentText holds afterwards is
    // trimmed and becomes the template.
    SpotCommentText = SpotCommentText.trimmed();
    gSpotCommentTemplate = SpotCommentText;
}

void PacketWindow::mnu_SpotTimeout_Click() {
    const QString answer = InputBox(QStringLiteral("Enter packet spot timeout in minutes"),
                                    QStringLiteral("Packet Spot Timeout"), QString::number(gPacketTimeout), this);
    const double value = Val(answer);
    // An empty answer and a text without a number both read as 0, so the old time-out stays.
    if (value == 0) return;
    // Clamped while still a double, before the cast, as a huge entry would not fit an int. 0.4
    // rounds to 0 and becomes 1, and so does -5.
    gPacketTimeout = int(std::clamp(std::round(value), 1.0, 14400000.0));
    CommonWithVemb::SaveSetting(QStringLiteral("Packet Timeout"), gPacketTimeout);
    // The new time-out is applied to the stored spots at once, own spots included, and the call
    // after it shows it in the title.
    if (gSpotManager) gSpotManager->DeleteOldSpots(gPacketTimeout, false);
    PacketTab_Click(PacketTab->currentIndex());
}

void PacketWindow::mnu_CallAreaList_Click() {
    if (!gSpotFilter) return;
    const QString answer =
        InputBox(QStringLiteral("Enter list of callareas to pass, separated by spaces.  E.g. K1 K2 VE3"),
                 QStringLiteral("Call Area Filter (enter one space, then ok to clear)"), gSpotFilter->CallAreaList(), this);
    // An empty answer changes nothing, so the list is cleared by entering a blank, which trimming
    // turns into an empty list. "k1 ve3 " is stored as "K1 VE3".
    if (answer.isEmpty()) return;
    gSpotFilter->SetCallAreaList(answer.trimmed().toUpper());
    gSpotFilter->SaveSettings();
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteUnusableSpots();
}

// ---------------------------------------------------------------- clicks and keys

void PacketWindow::RefocusEntryWindow() {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

void PacketWindow::TuneFromText(QTextEdit* text, int caret, bool shift) {
    CommonWithVemb::Guard(this, "TuneFromText", [&] {
        const QString all = text->toPlainText();
        // Looks back from the click for the line end before it. The index is held to the last
        // character, as a click past the end gives a position one beyond it. The first line of the
        // text has no line end before it, so a click there just returns the focus.
        const qsizetype lf = caret > 0 ? all.lastIndexOf(QChar(10), std::min<qsizetype>(caret, all.size() - 1)) : -1;
        if (lf < 0) {
            RefocusEntryWindow();
            return;
        }
        qsizetype end = all.indexOf(QChar(10), lf + 1);
        // The last line may have no line end yet.
        if (end < 0) end = all.size();
        const QString line = all.mid(lf + 1, end - lf - 1);
        const QString first = PacketWindowFirstWord(line);
        // Two kinds of line are accepted: a spot that starts with "DX", and a listing that starts
        // with a frequency, known by its decimal point. Other lines do nothing.
        if (first != QLatin1String("DX") && !first.contains(QLatin1Char('.'))) return;
        double kHz = 0;
        QString spotter;
        if (first.contains(QLatin1Char('.'))) {
            kHz = Val(first);
            const qsizetype after = line.indexOf(first) + first.size();
            // In a listing the call is the first word after the frequency, looked for in the next
            // 30 characters.
            m_rememberedCall = PacketWindowFirstWord(line.mid(after + 1, 30));
        } else {
            // Works by the fixed columns of a spot line. In "DX de K1ABC:     14025.1  DL1XYZ" the
            // text from column 14 starts with "14025.1", 7 characters long, so the call is looked
            // for from column 25 and gives "DL1XYZ". The colon at 11 makes the spotter the 5
            // characters from column 6, "K1ABC".
            const QString frequency = PacketWindowFirstWord(line.mid(14));
            kHz = Val(frequency);
            m_rememberedCall = PacketWindowFirstWord(line.mid(frequency.size() + 18));
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            spotter = colon > 6 ? line.mid(6, colon - 6) : QString();
            // Without a colon, or with fewer than three characters before it, the filter gets this
            // placeholder instead of a spotter call.
            if (spotter.size() < 3) spotter = QStringLiteral("NoSpotter");
        }
        // At or below 1800 kHz, or without a station, no radio is tuned, but the call stays
        // remembered for a double click.
        if (kHz > 1800 && gStation) {
            const auto radio = shift ? gStation->NonFocusRadio() : gStation->FocusRadio();
            const double q = Packet::ParseQSXOffset(line.left(80));
            // The filter decides just the message: a spot that it would reject still tunes the
            // radio, because the operator asked for it.
            const bool usable = !gSpotFilter || gSpotFilter->IsUseableSpot(m_rememberedCall.toUpper(), kHz, q, spotter,
                                                                          QStringLiteral("NoComment"));
            TovoLoggerCommon::StatusBarMessage(usable ? QString() : QStringLiteral("You clicked on a filtered telnet spot!"),
                                               !usable);
            if (radio) {
                // A radio left in split from an earlier spot would transmit on the wrong
                // frequency, so split is ended before tuning to a spot that names no other one.
                if (q == 0 && radio->IsSplit()) radio->SetSplit(false);
                radio->SetFrequency(kHz, !shift, false, false, true);
                if (q > 0) radio->SetSplitFrequency(q);
                // The mode follows the new frequency, for the radio that was tuned and not
                // necessarily the one in focus.
                if (const auto contest = gStation->CurrentContest()) contest->SetMode(kHz, radio->RadioNr());
            }
        }
        RefocusEntryWindow();
    });
}

// Handles the keys that mean something special in the command line; true tells eventFilter that
// the key is used up.
bool PacketWindow::CommandLineKey(int keyCode, int shift) {
    using namespace Platform;
    const bool ctrl = shift & kCtrlMask, alt = shift & kAltMask;
    if (keyCode == VK::Return && !ctrl && !alt) {
        Output(PacketEntry->text(), true);
        PacketEntry->clear();
        return true;
    }
    if (ctrl && !alt && (keyCode == 'C' || keyCode == 'Z')) {
        // Sends the control characters 3 and 26, the places of C and Z in the alphabet, so in this
        // line the chords do not copy or undo.
        Output(QString(QChar(keyCode == 'C' ? 3 : 26)), true);
        return true;
    }
    if (keyCode == VK::Escape && (shift & kShiftMask)) {
        // Shift+Escape puts the escape character into the line, to be sent with the rest on
        // Return.
        PacketEntry->setText(PacketEntry->text() + QChar(27));
        return true;
    }
    if (ctrl && alt && keyCode == '2') {
        // The @ is appended at the end of the line, wherever the cursor stood.
        PacketEntry->setText(PacketEntry->text() + QLatin1Char('@'));
        PacketEntry->end(false);
        return true;
    }
    return false;
}

bool PacketWindow::eventFilter(QObject* watched, QEvent* event) {
    using namespace Platform;
    const bool isText = watched == PacketText || watched == TelnetText;
    const bool isViewport = watched == PacketText->viewport() || watched == TelnetText->viewport();
    if (isViewport) {
        auto* textEdit = watched == PacketText->viewport() ? PacketText : TelnetText;
        // The single click before it has already run TuneFromText and remembered the call; the
        // double click hands that call to the entry window. Returning true keeps the text from
        // selecting a word.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (gToolWindowServices && !m_rememberedCall.isEmpty()) gToolWindowServices->SetFocusCall(m_rememberedCall);
            return true;
        }
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (press || release) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (press && mouse->button() == Qt::RightButton) {
                mnu_Tools->popup(mouse->globalPosition().toPoint());
                return true;
            }
            // The TNC text tunes on the press, the telnet text on the release.
            const bool tunes = mouse->button() == Qt::LeftButton && (textEdit == PacketText ? press : release);
            if (tunes) {
                const int caret = textEdit->cursorForPosition(mouse->position().toPoint()).position();
                TuneFromText(textEdit, caret, mouse->modifiers() & Qt::ShiftModifier);
            }
        }
        // Clicks go on to the text after tuning, so that lines can still be selected with the
        // mouse.
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == PacketEntry &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        mnu_Tools->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        for (QPushButton* b : btn)
            if (watched == b) {
                // Triggers the menu action, so a right click on a key follows the same path as the
                // menu, reloading of the keys included.
                mnu_EditButtons->trigger();
                return true;
            }
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const KeyStroke k = KeyStrokeFromEvent(*static_cast<QKeyEvent*>(event));
    const bool ctrl = k.Shift & kCtrlMask;
    if ((k.KeyCode == VK::Prior || k.KeyCode == VK::Next) && !ctrl) {
        // The focus moves to the telnet text, while this key press itself still goes to the widget
        // that had it.
        TelnetText->setFocus();
        return false;
    }
    if (k.KeyCode == VK::Tab && ctrl) {
        RefocusEntryWindow();
        return true;
    }
    // Comes before the test for command keys, which would otherwise pass Ctrl+C and Ctrl+Z on to
    // the entry window.
    if (watched == PacketEntry && CommandLineKey(k.KeyCode, k.Shift)) return true;
    // Leaves the key to the widget before the chord test below, so "2" together with Ctrl or Alt
    // is not taken for a command.
    if (k.KeyCode == '2') return false;
    if (k.KeyCode == VK::Semicolon || k.KeyCode == VK::Equals || k.KeyCode == VK::Apostrophe) {
        if (watched != PacketEntry) PacketEntry->setFocus();
        return false;
    }
    if (watched == TelnetCombo && k.KeyCode == VK::Escape) {
        // Escape carries no modifier and is no function key, so the command test below would miss
        // it; it is passed on here for the node list.
        if (gToolWindowServices) gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        return true;
    }
    // The operator's command keys (function keys, Ctrl and Alt chords) work here as in the
    // entry window; plain typing stays in the command line.
    const bool command = (k.KeyCode >= VK::F1 && k.KeyCode <= VK::F24) || (k.Shift & (kCtrlMask | kAltMask));
    if (command && gToolWindowServices && k.KeyCode != 0) {
        gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
        return true;
    }
    if (isText) {
        // Typing into the texts goes nowhere; the keys go back to the entry window.
        RefocusEntryWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PacketWindow::ArrangeKeys() {
    // Starts with the left and right margins of 2 pixels each; the keys have no spacing between
    // them. Twelve keys of 50 pixels need 604, so a window of 604 takes one row and one of 603
    // takes two rows of six.
    int oneRow = 4;
    for (QPushButton* key : btn) oneRow += key->minimumSizeHint().width();
    const int rows = width() >= oneRow ? 1 : 2;
    // Resizing calls this for every step, and the keys are laid out again only when the number of
    // rows changes.
    if (rows == m_keyRows) return;
    m_keyRows = rows;
    // This takes the key out of the grid but not out of the window, which still owns it.
    for (QPushButton* key : btn) m_keys->removeWidget(key);
    // Old stretch factors must go: after a change from one row to two, the empty columns 6 to 11
    // would otherwise still claim half the width.
    for (int c = 0; c < 12; ++c) m_keys->setColumnStretch(c, 0);
    const int columns = 12 / rows;
    // With six columns, key 7 lands in row 1, column 1; with twelve, the row is 0 throughout.
    for (int i = 0; i < 12; ++i) m_keys->addWidget(btn[size_t(i)], i / columns, i % columns);
    for (int c = 0; c < columns; ++c) m_keys->setColumnStretch(c, 1);
}

void PacketWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeKeys();
}

QSize PacketWindow::minimumSizeHint() const {
    int keys = 4, keyHeight = 0;
    // Reckoned for two rows whatever the present arrangement, or a window with one row could not
    // be made narrow enough to change. Keys c and c + 6 share a column, so the wider one counts:
    // 40 and 55 give 55.
    for (int c = 0; c < 6; ++c) keys += std::max(btn[size_t(c)]->minimumSizeHint().width(), btn[size_t(c + 6)]->minimumSizeHint().width());
    for (QPushButton* key : btn) keyHeight = std::max(keyHeight, key->minimumSizeHint().height());
    const int width = std::max({keys, PacketTab->minimumSizeHint().width() + 4, m_commandRow->minimumSize().width() + 4});
    // Margins of 4, the tabs, the command row and two rows of keys, plus the two gaps between
    // these three parts of the layout.
    const int height = 4 + PacketTab->minimumSizeHint().height() + m_commandRow->minimumSize().height() + 2 * keyHeight +
                       2 * layout()->spacing();
    return QSize(width, height);
}
