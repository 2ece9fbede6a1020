/*
 * Runs the rotor program's main window: headings come in from the mouse, the heading box, the
 * preset buttons and UDP commands, and go out through a Rotor's GoAzi. RotorPanel paints from the
 * form's state and hands mouse points to the Form_Mouse handlers. Form_Load has to follow
 * construction, since it reads the settings, fills the port slots, creates the RotorManager and
 * starts the polling timer. The selected rotor's signals come back through ShowHeading to the
 * label, title and compass line. Rotor port numbers run from 1 to 16, while the menu entries, port
 * slots and handlers count from 0.
 */
#include "rotor-program/rotor_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <cmath>

#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "platform/window_placement.h"
#include "rotor-program/about_rotor.h"
#include "rotor-program/pro_c_config.h"
#include "rotor-program/rotor.h"
#include "rotor-program/rotor_command.h"
#include "rotor-program/rotor_manager.h"
#include "rotor-program/rotor_module.h"
#include "rotor-program/rotor_port.h"
#include "rotor-program/setup_dialog.h"

using namespace RotorModule;

namespace {

const QString kRotorFormName = QStringLiteral("RotorForm");
constexpr double kPi = 3.14159265358979323846;

// Layout in twips.
constexpr double kCircleLeft = 120, kCircleTop = 120, kCircleSize = 520;
// Just under the circle's radius of 520 / 2 = 260, so the bearing line stops 10 twips inside the
// edge.
constexpr double kLineLength = 250;
// A diameter: paintEvent halves it for the radius that drawEllipse wants.
constexpr double kDotSize = 60;

// Rounds to the nearest whole pixel for widget geometry. Painting uses its own unrounded
// conversion, so a shape and a widget at the same twips can differ by a fraction of a pixel.
int Px(double twips) { return static_cast<int>(std::lround(twips / RotorForm::kTwips)); }

// A preset the operator has not set: the ten spread evenly round the compass from north, so
// that each button turns somewhere else and says where.
QString DefaultPresetHeading(int index) { return QString::number(index * 36); }

}  // namespace

// The window's surface: paints the compass and passes the mouse on in twips.
class RotorPanel : public QWidget {
public:
    // The form is both the Qt parent, which deletes the panel, and the source of the state painted
    // here. The panel keeps no copy, so a change to the form's colour or line end shows only after
    // m_panel->update().
    explicit RotorPanel(RotorForm* form) : QWidget(form), m_form(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A rotor without a progress display gets an empty surface here; SetRotor sets the flag
        // and asks for the repaint.
        if (!m_form->m_compassVisible) return;
        const QRectF square = m_form->CircleSquare();
        // Keeps the fractions, which antialiasing can draw, where Px would round them away.
        const auto px = [](QPointF t) { return QPointF(t.x() / RotorForm::kTwips, t.y() / RotorForm::kTwips); };
        p.setPen(Qt::black);
        p.setBrush(m_form->m_circleColor);
        p.drawEllipse(QRectF(px(square.topLeft()), px(square.bottomRight())));
        const QPointF c = px(m_form->CircleCentre());
        p.setBrush(Qt::black);
        const double dot = kDotSize / RotorForm::kTwips / 2;
        p.drawEllipse(c, dot, dot);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(c, px(m_form->m_lineEnd));
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Qt reports pixels, while the circle and the angle arithmetic are in twips, so both
        // coordinates are scaled up before the form sees them.
        m_form->Form_MouseDown(e->position().x() * RotorForm::kTwips, e->position().y() * RotorForm::kTwips);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_form->Form_MouseMove(e->position().x() * RotorForm::kTwips, e->position().y() * RotorForm::kTwips);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_form->Form_MouseUp(e->position().x() * RotorForm::kTwips, e->position().y() * RotorForm::kTwips);
    }

private:
    RotorForm* m_form;
};

RotorForm::RotorForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("RotorForm");
    setWindowTitle("Tovo Rotor Control");
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_idleColor = QColor(0xFD, 0xFE, 0xDE);
    m_circleColor = m_idleColor;
    BuildWindow();
    BuildMenus();
    // Set last, so whoever reaches the form through this pointer finds its widgets and menus
    // already built.
    gRotorForm = this;
}

// Clears the globals before Qt deletes the form's children, which happens after this body. Each is
// cleared only if it still belongs to this form, so a form created later, or a manager with
// another parent, is left alone.
RotorForm::~RotorForm() {
    if (gRotorForm == this) gRotorForm = nullptr;
    if (gRotorManager && gRotorManager->parent() == this) gRotorManager = nullptr;
}

void RotorForm::BuildWindow() {
    m_panel = new RotorPanel(this);
    setCentralWidget(m_panel);
    // The panel has no layout and so offers no size of its own. This fixed size is what
    // Form_Load's sizeHint builds on, and widgets placed beyond it would be cut off.
    m_panel->setFixedSize(Px(3900), Px(1500));

    AziLabel = new QLabel("000", m_panel);
    AziLabel->setGeometry(Px(780), Px(80), Px(900), Px(330));
    QFont big = AziLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    AziLabel->setFont(big);
    AziLabel->setToolTip("Rotor bearing. Click on circle to turn.");
    AziLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    Offset = new QLabel(m_panel);
    Offset->setGeometry(Px(780), Px(400), Px(900), Px(220));
    Offset->setVisible(false);

    Azimuth = new QLineEdit(m_panel);
    Azimuth->setGeometry(Px(1740), Px(90), Px(700), Px(330));
    // Limits typing to digits and points, but still lets through an empty box or "1.2.3", and
    // setText bypasses it. TurnToBox therefore checks the number again.
    Azimuth->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), Azimuth));
    Azimuth->setToolTip("Type a heading and press enter to turn the rotor.");

    GoBtn = new QPushButton("Turn", m_panel);
    GoBtn->setGeometry(Px(2500), Px(60), Px(640), Px(390));
    GoBtn->setToolTip("Click to turn rotor to heading in textbox. You may also press enter to turn the rotor.");
    connect(GoBtn, &QPushButton::clicked, this, &RotorForm::GoBtn_Click);

    StopBtn = new QPushButton("&Stop", m_panel);
    StopBtn->setGeometry(Px(3180), Px(60), Px(640), Px(390));
    StopBtn->setToolTip("Press to stop rotor. You may also press Alt-S or Esc to stop the rotor.");
    connect(StopBtn, &QPushButton::clicked, this, &RotorForm::StopBtn_Click);

    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(DefaultPresetHeading(i), m_panel);
        // Two rows of five, 750 twips from one button to the next. Button 7 has column 7 % 5 = 2,
        // so it sits at x = 120 + 1500 = 1620 in the lower row.
        b->setGeometry(Px(120 + (i % 5) * 750), Px(i < 5 ? 720 : 1080), Px(720), Px(340));
        connect(b, &QPushButton::clicked, this, [this, i] { Preset_Click(i); });
        // Lets eventFilter see the right-click that opens the preset menu, and the function keys
        // while a preset button has the focus.
        b->installEventFilter(this);
        Preset[static_cast<size_t>(i)] = b;
    }
    Preset[0]->setToolTip("Click to turn rotor. Right-click to set heading value.");

    // Key presses go first to the widget with the focus, so the filter sits on each of these for
    // F1 to F10, Enter and Esc to work wherever the focus is. The form filters its own events too.
    for (QObject* w : {static_cast<QObject*>(Azimuth), static_cast<QObject*>(GoBtn), static_cast<QObject*>(StopBtn),
                       static_cast<QObject*>(m_panel), static_cast<QObject*>(this)})
        w->installEventFilter(this);

    StatusPanel1 = new QLabel;
    StatusPanel2 = new QLabel;
    statusBar()->addWidget(StatusPanel1, 1);
    statusBar()->addPermanentWidget(StatusPanel2);
    statusBar()->setSizeGripEnabled(false);

    RotorTimer = new QTimer(this);
    // One poll round a second. The timer is only prepared here; Form_Load starts it once there are
    // rotors to poll.
    RotorTimer->setInterval(1000);
    connect(RotorTimer, &QTimer::timeout, this, &RotorForm::RotorTimer_Timer);

    for (int i = 0; i < 2; ++i) {
        auto* s = new QUdpSocket(this);
        RotorWinsock[static_cast<size_t>(i)] = s;
        // Socket 0 receives commands and socket 1 only sends heading reports, so just the first
        // has its incoming data handled. Errors are handled for both.
        if (i == 0) connect(s, &QUdpSocket::readyRead, this, [this] { RotorWinsock_DataArrival(0); });
        connect(s, &QUdpSocket::errorOccurred, this, [this, i] { RotorWinsock_Error(i); });
    }

    // Points the line north until the first position report, so the first paint has a valid end
    // point.
    m_lineEnd = BearingLineEnd(0, CircleCentre());
}

void RotorForm::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    Mnu_FileAlwaysOnTop = file->addAction("Always on Top");
    Mnu_FileAlwaysOnTop->setCheckable(true);
    connect(Mnu_FileAlwaysOnTop, &QAction::triggered, this, &RotorForm::Mnu_FileAlwaysOnTop_Click);
    mnu_FileExit = file->addAction("Exit");
    connect(mnu_FileExit, &QAction::triggered, this, &QWidget::close);

    QMenu* tools = menuBar()->addMenu("&Tools");
    mnu_ToolsSetup = tools->addAction("Setup Rotors");
    connect(mnu_ToolsSetup, &QAction::triggered, this, &RotorForm::mnu_ToolsSetup_Click);
    tools->addSeparator();
    mnu_SetupSetOffset = tools->addAction("Set Current Antenna Offset");
    connect(mnu_SetupSetOffset, &QAction::triggered, this, &RotorForm::mnu_SetupSetOffset_Click);
    mnu_ToolsBidirectional = tools->addAction("Set Current Antenna Bidirectionality");
    mnu_ToolsBidirectional->setCheckable(true);
    connect(mnu_ToolsBidirectional, &QAction::triggered, this, &RotorForm::mnu_ToolsBidirectional_Click);
    mnu_ToolsCalibrate = tools->addAction("Calibrate Rotor");
    connect(mnu_ToolsCalibrate, &QAction::triggered, this, &RotorForm::mnu_ToolsCalibrate_Click);
    mnu_ToolsProsistelC = tools->addAction("Prosistel C Config");
    connect(mnu_ToolsProsistelC, &QAction::triggered, this, &RotorForm::mnu_ToolsProsistelC_Click);
    mnu_ToolsSetRotationLimits = tools->addAction("Set Rotation Limits");
    connect(mnu_ToolsSetRotationLimits, &QAction::triggered, this, &RotorForm::mnu_ToolsSetRotationLimits_Click);
    tools->addSeparator();
    // One hidden entry for each port: entry i stands for port i + 1. UpdateRotorList fills in the
    // texts and shows those with a rotor, so the entries are never added or removed later.
    for (int i = 0; i < 16; ++i) {
        QAction* a = tools->addAction(QString());
        a->setCheckable(true);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { mnu_Rotors_Click(i); });
        mnu_Rotors[static_cast<size_t>(i)] = a;
    }

    // Not part of the menu bar: Preset_MouseDown pops it up at the mouse pointer, after noting in
    // m_menuPreset which button it is for.
    mnuButton = new QMenu("Button", this);
    mnu_ButtonSetCurrent = mnuButton->addAction("Set Button to Current Position");
    connect(mnu_ButtonSetCurrent, &QAction::triggered, this, &RotorForm::mnu_ButtonSetCurrent_Click);
    mnu_ButtonSetSpecific = mnuButton->addAction("Set Button to a Specific Heading");
    connect(mnu_ButtonSetSpecific, &QAction::triggered, this, &RotorForm::mnu_ButtonSetSpecific_Click);

    QMenu* help = menuBar()->addMenu("&Help");
    mnu_HelpHelp = help->addAction("Help");
    connect(mnu_HelpHelp, &QAction::triggered, this, &RotorForm::mnu_HelpHelp_Click);
    mnu_HelpAbout = help->addAction("About");
    connect(mnu_HelpAbout, &QAction::triggered, this, &RotorForm::mnu_HelpAbout_Click);
}

// Second stage of start-up, run after the constructor. The order matters: the settings path comes
// before the first ReadIni, the ports and the manager before UpdateRotorList, which uses both, and
// the timer last. A return or an error inside the Trap body leaves only that body, as in the other
// handlers here.
void RotorForm::Form_Load() {
    Trap(kRotorFormName, "Form_Load", [this] {
        gIniFilePath = QDir(Platform::DataFolder()).filePath("TovoRotor.ini");
        // The shipped settings go in place at the first run only.
        QFile::rename(gIniFilePath + ".init", gIniFilePath);
        // Noted before the position is restored. One stored coordinate is enough to count as
        // placed; only with neither does the window get a fresh place, further down, once its size
        // is final.
        const bool placed = !ReadIni(objectName(), "Top").trimmed().isEmpty() || !ReadIni(objectName(), "Left").trimmed().isEmpty();
        RestoreWindowPosition(this, QString());
        const bool onTop = ReadIni("RotorForm", "AlwaysOnTop").toUpper() == "TRUE";
        Mnu_FileAlwaysOnTop->setChecked(onTop);
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        for (int i = 0; i < 10; ++i)
            Preset[static_cast<size_t>(i)]->setText(ReadIni("Buttons", QString("Button %1").arg(i), DefaultPresetHeading(i)));
        // Fills empty slots only, so a port put in earlier through SetRotorComm is kept.
        for (size_t i = 0; i < m_comm.size(); ++i)
            if (!m_comm[i]) m_comm[i] = CreateSerialPort();
        LoadSettings();
        // Created once, with the form as parent, which therefore deletes it. The destructor relies
        // on this parentage to decide whether to clear the global.
        if (!gRotorManager) {
            gRotorManager = new RotorManager(this);
            gRotorManager->Initialize();
        }
        UpdateRotorList();
        IsDragging = false;
        m_circleColor = m_idleColor;
        mnu_ToolsBidirectional->setChecked(false);
        // A fixed single border: the window keeps the size of its controls.
        adjustSize();
        // Comes after adjustSize and before PlaceAnew, which needs the final size to choose a
        // place.
        setFixedSize(sizeHint());
        // At its first run it opens clear of the logger's call and exchange boxes.
        if (!placed) Platform::PlaceAnew(this, size(), Platform::AvailableArea(this).topLeft());
        m_loaded = true;
        // Started last, so the first poll comes a second after the ports and rotors have been set
        // up.
        RotorTimer->start();
    });
}

// Counts from 0, so index 0 is the slot for port number 1. Gives null for an index out of range or
// an empty slot. The form keeps ownership, so callers must not delete the result.
RotorPort* RotorForm::RotorComm(int index) const {
    return index >= 0 && index < static_cast<int>(m_comm.size()) ? m_comm[static_cast<size_t>(index)].get() : nullptr;
}

// Takes ownership and destroys the port that was in the slot. With an index out of range the new
// port is destroyed instead. The rotors are handed their ports in UpdateRotorList, so run that
// after a swap.
void RotorForm::SetRotorComm(int index, std::unique_ptr<RotorPort> port) {
    if (index >= 0 && index < static_cast<int>(m_comm.size())) m_comm[static_cast<size_t>(index)] = std::move(port);
}

// Rebuilds rotors, menu entries, allowed senders and the command socket from the settings. It runs
// at start-up and again whenever the setup dialog closes, so each step has to bear repeating.
void RotorForm::UpdateRotorList() {
    Trap(kRotorFormName, "UpdateRotorList", [this] {
        // The stored value is a port number from 1 to 16, and 0 stands for nothing stored.
        const int stored = static_cast<int>(Val(ReadIni("Rotors", "Selected Rotor", "0")));
        Rotor* selected = nullptr;
        Rotor* last = nullptr;
        int counted = 0;
        for (int j = 0; j < 16; ++j) {
            Rotor* rotor = gRotorManager->Item(j + 1);
            RotorPort* port = m_comm[static_cast<size_t>(j)].get();
            rotor->SetCommPort(port);
            // The number is assigned only while the port is closed, so a rebuild leaves an open
            // connection's number alone.
            if (port && !port->PortOpen()) port->SetCommPort(j + 1);
            rotor->SetPortNumber(j + 1);
            rotor->LoadINI();
            QAction* entry = mnu_Rotors[static_cast<size_t>(j)];
            if (rotor->RotorType() != kRotorNone) {
                entry->setVisible(true);
                entry->setText(rotor->Description());
                entry->setChecked(stored == j + 1);
                if (stored == j + 1) selected = rotor;
                last = rotor;
                ++counted;
            } else {
                entry->setVisible(false);
                entry->setChecked(false);
                entry->setText(QString());
            }
            // Runs for ports without a rotor too, and after LoadINI, so that Initialize works from
            // the settings just read.
            rotor->Initialize(j + 1);
        }
        // With no stored choice, a single configured rotor is picked by itself. With two or more,
        // none is guessed.
        if (stored == 0 && counted == 1) selected = last;
        m_allowedSenders = ResolveHosts(AllowedSenders);
        // The socket must be closed first, because a socket that is already bound cannot be bound
        // again.
        CloseCommandSocket();
        BindCommandSocket();
        SetRotor(selected ? selected->PortNumber() - 1 : 1);
    });
}

void RotorForm::CloseCommandSocket() { RotorWinsock[0]->close(); }

// Binds the command socket exclusively. If the port is taken, the failure is logged and shown on
// the status line but not thrown, so the window can still turn rotors by hand.
void RotorForm::BindCommandSocket() {
    if (gRotorManager && gRotorManager->StartPort() != kCommandPort) gRotorManager->SetStartPort(kCommandPort);
    const int port = CommandPort();
    if (!RotorWinsock[0]->bind(QHostAddress::Any, static_cast<quint16>(port), QUdpSocket::DontShareAddress)) {
        qWarning().noquote() << "TovoRotor: cannot receive commands on UDP port" << port << "-"
                             << RotorWinsock[0]->errorString();
        ShowStatus(QString("UDP port %1 is in use: no commands from the logger").arg(port));
    }
    // Port 0 lets the system choose a free port for sending. An existing binding is kept, so
    // rebuilding the rotor list does not change the port the reports come from.
    if (RotorWinsock[1]->state() != QAbstractSocket::BoundState) RotorWinsock[1]->bind(QHostAddress::Any, 0);
}

// The port really bound, which is 0 while the command socket is closed or its bind failed.
quint16 RotorForm::CommandSocketPort() const { return RotorWinsock[0]->localPort(); }

void RotorForm::RotorWinsock_DataArrival(int index) {
    QUdpSocket* socket = RotorWinsock[static_cast<size_t>(index)];
    // Reads until nothing is waiting: Qt does not signal readyRead again while an earlier datagram
    // is still unread, so taking just one for each signal could stall the commands.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid()) break;
        RotorWinsock_Datagram(datagram.data(), datagram.senderAddress(), index);
    }
}

void RotorForm::RotorWinsock_Datagram(const QByteArray& data, const QHostAddress& sender, int index) {
    // Anyone on the network could turn the antennas or end the program: only the logger's
    // hosts are obeyed.
    if (!SenderAllowed(sender, m_allowedSenders)) {
        qWarning().noquote() << "TovoRotor: command from" << sender.toString() << "dropped: sender not allowed";
        return;
    }
    // Latin-1 gives each byte exactly one character, so decoding cannot fail whatever the datagram
    // holds; the parser decides whether it is a command.
    HandleRotorXML(QString::fromLatin1(data), index);
}

void RotorForm::RotorWinsock_Error(int index) {
    QUdpSocket* socket = RotorWinsock[static_cast<size_t>(index)];
    OutsideInput fromNetwork;
    if (index == 0 && socket->error() == QAbstractSocket::ConnectionRefusedError) {
        // The message box runs its own event loop, in which more socket errors can arrive. The
        // flag is set before the box opens, so they do not stack up further boxes.
        if (m_closingBoxShown) return;
        m_closingBoxShown = true;
        MsgBox("Tovo Logger was restarted. You must also restart this rotor program.", vbCritical,
               "Tovo Rotor Closing", this);
        close();
        return;
    }
    RotorErrorHandler(kRotorFormName, QString("Winsock - %1").arg(index),
                      RotorError(static_cast<int>(socket->error()), socket->errorString()));
}

// Carries out one command. Registration and program stop need no rotor and are handled first; the
// other kinds must name one, and are logged and dropped if it is not found.
void RotorForm::HandleRotorXML(const QString& text, int /*index*/) {
    OutsideInput fromNetwork;
    BringToFront(this);
    Trap(kRotorFormName, "HandleRotorXML", [&] {
        QString why;
        const std::optional<RotorCommand> cmd = ParseRotorCommand(text, &why);
        if (!cmd) {
            qInfo().noquote() << "TovoRotor: datagram dropped:" << why;
            return;
        }
        if (cmd->kind == RotorCommand::Kind::RegisterWindow) {
            gRotorManager->SetHwnd(cmd->hwnd);
            return;
        }
        if (cmd->kind == RotorCommand::Kind::StopProgram) {
            // Goes through closeEvent, so the window position is saved and the manager's CloseAll
            // runs as when the operator closes the window.
            close();
            return;
        }
        // A rotor can be addressed in three ways: "Tower" is looked up as a name, "3" as port 3,
        // and "*" means the rotor selected in the window. A number with a fraction, such as "3.5",
        // matches nothing.
        const QString& name = cmd->rotor;
        Rotor* found = nullptr;
        if (!name.isEmpty() && !IsNumeric(name)) found = gRotorManager->RotorNamed(name);
        if (!found && IsNumeric(name)) {
            const double port = Val(name);
            if (port == std::floor(port)) found = gRotorManager->RotorFor(static_cast<int>(port));
        }
        if (name == "*") found = m_selectedRotor;
        m_foundRotor = found;
        if (!found) {
            qInfo().noquote() << "TovoRotor: command for unknown rotor" << name << "dropped";
            return;
        }
        if (cmd->kind == RotorCommand::Kind::Stop) {
            gRotorManager->StopRotor(found->PortNumber());
            return;
        }
        // Stored on the rotor as well as passed to GoAzi, because later turns from the heading
        // box, compass or presets reuse the rotor's own offset and bidirectional setting.
        found->SetOffset(cmd->offset);
        found->SetBidirectional(cmd->bidirectional);
        // The heading box belongs to the selected rotor, so a command for another one must not
        // overwrite it.
        if (m_selectedRotor && found->PortNumber() == m_selectedRotor->PortNumber())
            Azimuth->setText(FormatNumber(cmd->heading));
        found->GoAzi(cmd->heading, cmd->offset, cmd->bidirectional);
    });
}

// Sends the rotor's position to the reporting hosts. The heading sent is the rotor's own Posn(),
// not the argument, and each host gets one datagram at the first address it resolves to.
void RotorForm::positionfor(double /*heading*/, int port) {
    Rotor* named = gRotorManager->Item(port);
    Rotor* rotor = gRotorManager->RotorFor(port);
    if (!named || !rotor) return;
    const QByteArray report = HeadingReport(named->Description(), rotor->Posn());
    QStringList unresolved;
    for (const QString& host : ReportingHosts) {
        const QList<QHostAddress> addresses = ResolveHosts({host});
        if (addresses.isEmpty()) {
            unresolved << host;
            continue;
        }
        RotorWinsock[1]->writeDatagram(report, addresses.first(), static_cast<quint16>(ReportPort()));
    }
    // Thrown only after the loop, so one unknown host does not keep the report from the others.
    // There is no Trap here, so the caller has to be ready for the error.
    if (!unresolved.isEmpty())
        throw RotorError(11001, "Host not found: " + unresolved.join(' '));
}

void RotorForm::SetRun(bool turning) {
    m_circleColor = turning ? TurningColor() : m_idleColor;
    m_panel->update();
}

// Makes rotor the one whose signals drive the window. Returning early for the same rotor prevents
// a second set of connections, which would run each slot twice. The old rotor is cut off first, so
// its reports cannot mix with the new one's. Null simply deselects.
void RotorForm::ConnectSelectedRotor(Rotor* rotor) {
    if (m_selectedRotor == rotor) return;
    if (m_selectedRotor) QObject::disconnect(m_selectedRotor, nullptr, this, nullptr);
    m_selectedRotor = rotor;
    if (!rotor) return;
    connect(rotor, &Rotor::Position, this, &RotorForm::SelectedRotor_Position);
    connect(rotor, &Rotor::Speed, this, &RotorForm::SelectedRotor_Speed);
    connect(rotor, &Rotor::setrun, this, &RotorForm::SetRun);
}

// Selects the rotor behind menu entry index, which it finds by the entry's text, so
// UpdateRotorList must have filled the texts in. If none is found, the old rotor is still
// disconnected, but the controls stay as they were and nothing is stored.
void RotorForm::SetRotor(int index) {
    Trap(kRotorFormName, "SetRotor", [&] {
        if (index < 0 || index >= 16) return;
        Rotor* rotor = gRotorManager->RotorNamed(mnu_Rotors[static_cast<size_t>(index)]->text());
        ConnectSelectedRotor(rotor);
        if (!rotor) return;
        Azimuth->setText(FormatNumber(rotor->Azimuth()));
        StopBtn->setVisible(rotor->IsShowStopButton());
        AziLabel->setVisible(rotor->IsShowProgress());
        m_compassVisible = rotor->IsShowProgress();
        m_panel->update();
        mnu_ToolsCalibrate->setVisible(rotor->RotorType() == kRotorM2Orion);
        mnu_ToolsProsistelC->setVisible(rotor->RotorType() == kRotorProsistelC);
        mnu_Rotors[static_cast<size_t>(rotor->PortNumber() - 1)]->setChecked(true);
        // Stored as a port number counted from 1, the form UpdateRotorList compares with at the
        // next start.
        WriteIni("Rotors", "Selected Rotor", QString::number(rotor->PortNumber()));
    });
}

// With the present layout both coordinates are 120 + 520 / 2 = 380.
QPointF RotorForm::CircleCentre() const {
    return {std::round(kCircleLeft + kCircleSize / 2), std::round(kCircleTop + kCircleSize / 2)};
}

QRectF RotorForm::CircleSquare() const { return {kCircleLeft, kCircleTop, kCircleSize, kCircleSize}; }

// Converts a compass heading, clockwise from north, to screen coordinates, where y grows downward.
// From centre (380, 380), heading 0 gives an angle of 180 degrees and so the point (380, 130),
// straight up; heading 90 gives (630, 380), to the right.
QPointF RotorForm::BearingLineEnd(double heading, QPointF centre) {
    const double a = kPi / 180 * (180 - heading);
    return {centre.x() + kLineLength * std::sin(a), centre.y() + kLineLength * std::cos(a)};
}

void RotorForm::SetBearingLine(double heading) {
    m_lineEnd = BearingLineEnd(heading, CircleCentre());
    m_panel->update();
}

// The inverse of BearingLineEnd: the compass heading from the centre to a point. Since atan covers
// only -90 to 90, the half of the circle is settled by hand. Around (380, 380), the point (480,
// 280) gives 45, (480, 480) gives -45 + 180 = 135, and (280, 280) gives -45 + 360 = 315.
double RotorForm::CompassAngle(double x, double y, double cx, double cy) {
    const double dx = x - cx;
    double dy = cy - y;
    // Avoids dividing by zero level with the centre. The tiny positive value counts as just above
    // it, giving practically 90 to the right and 270 to the left; the centre itself gives 0.
    if (dy == 0) dy = 0.0001;
    const double a = std::atan(dx / dy) * 180 / kPi;
    if (y > cy) return a + 180;
    return x >= cx ? a : a + 360;
}

void RotorForm::ShowHeading(double heading) {
    if (!m_selectedRotor) return;
    AziLabel->setText(FormatWhole(heading) + QChar(0xB0));
    setWindowTitle(m_selectedRotor->Description() + " @ " + AziLabel->text());
    // Read back from the label, so the line agrees with the whole degrees on show rather than with
    // the raw heading.
    SetBearingLine(Val(AziLabel->text()));
    const double offset = m_selectedRotor->Offset();
    const int flipped = m_selectedRotor->BidirectionalOffset();
    // The label moves up to make room for a second line. An offset of 45 shows as "+45", with "
    // (R)" added while BidirectionalOffset is not zero; with neither, the label moves back down.
    if (offset != 0 || flipped != 0) {
        AziLabel->move(AziLabel->x(), Px(30));
        QString text = offset > 0 ? "+" + FormatWhole(offset) : offset < 0 ? FormatWhole(offset) : QString();
        if (flipped != 0) text += " (R)";
        Offset->setText(text);
        Offset->setVisible(true);
    } else {
        AziLabel->move(AziLabel->x(), Px(80));
        Offset->setVisible(false);
    }
}

// Only the first report fills the heading box; later ones would overwrite what the operator is
// typing. Choosing another rotor does not set the flag again.
void RotorForm::SelectedRotor_Position(double heading) {
    ShowHeading(heading);
    if (m_firstHeading) {
        m_firstHeading = false;
        Azimuth->setText(FormatWhole(heading));
    }
}

void RotorForm::SelectedRotor_Speed(double value) { StatusPanel2->setText(FormatNumber(value)); }

void RotorForm::ShowStatusText(const QString& text) { StatusPanel1->setText(text); }

// Needs a selected rotor, which GoBtn_Click checks before calling. Headings up to 450 are
// accepted, a quarter turn past the full circle. The text is left selected, so the next heading
// typed replaces it, before the focus goes back to the logger.
void RotorForm::TurnToBox() {
    const QString text = Azimuth->text();
    const double heading = Val(text);
    if (!IsNumeric(text) || heading < 0 || heading > 450) {
        MsgBox("Invalid rotor heading specified", vbExclamation, "Invalid Heading", this);
        return;
    }
    m_selectedRotor->GoAzi(heading, m_selectedRotor->Offset(), m_selectedRotor->Bidirectional());
    Azimuth->setFocus();
    Azimuth->selectAll();
    ReturnFocusToLogger();
}

void RotorForm::GoBtn_Click() {
    Trap(kRotorFormName, "GoBtn_Click", [this] {
        if (m_selectedRotor) TurnToBox();
    });
}

void RotorForm::StopBtn_Click() {
    Trap(kRotorFormName, "StopBtn_Click", [this] {
        if (!m_selectedRotor) return;
        gRotorManager->StopRotor(m_selectedRotor->PortNumber());
        Azimuth->setFocus();
        ReturnFocusToLogger();
    });
}

void RotorForm::Preset_Click(int index) {
    Trap(kRotorFormName, "Preset_Click", [&] {
        if (!m_selectedRotor) return;
        const int heading = static_cast<int>(Val(Preset[static_cast<size_t>(index)]->text()));
        m_selectedRotor->GoAzi(heading, m_selectedRotor->Offset(), m_selectedRotor->Bidirectional());
        Azimuth->setText(QString::number(heading));
        ReturnFocusToLogger();
    });
}

// The index is kept in m_menuPreset because the menu's actions do not carry it. popup returns at
// once, and the chosen action runs later.
void RotorForm::Preset_MouseDown(int index, Qt::MouseButton button) {
    Trap(kRotorFormName, "Preset_MouseDown", [&] {
        if (button == Qt::LeftButton) return;
        m_menuPreset = index;
        mnuButton->popup(QCursor::pos());
    });
}

// Changes the button and the settings together. The key matches the one Form_Load reads, so the
// heading returns at the next start.
void RotorForm::SetPresetHeading(int index, int heading) {
    Preset[static_cast<size_t>(index)]->setText(QString::number(heading));
    WriteIni("Buttons", QString("Button %1").arg(index), QString::number(heading));
}

void RotorForm::mnu_ButtonSetCurrent_Click() {
    const bool compass = m_selectedRotor && m_selectedRotor->IsShowProgress();
    // Takes the reported heading when the rotor shows one, otherwise the number in the heading
    // box, which is then the nearest thing to a position.
    const double heading = compass ? Val(AziLabel->text()) : Val(Azimuth->text());
    SetPresetHeading(m_menuPreset, static_cast<int>(RoundHalfAway(heading)));
}

void RotorForm::mnu_ButtonSetSpecific_Click() {
    const QString current = Preset[static_cast<size_t>(m_menuPreset)]->text();
    const QString answer = InputBox("Enter heading for button", "Enter Heading", current, this);
    // An empty answer is what a cancelled box returns: the preset keeps its heading.
    if (answer.isEmpty()) return;
    SetPresetHeading(m_menuPreset, static_cast<int>(RoundHalfAway(Val(answer))));
}

void RotorForm::Mnu_FileAlwaysOnTop_Click() {
    const bool on = Mnu_FileAlwaysOnTop->isChecked();
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag makes Qt hide the window, so it has to be shown again. One that was
    // hidden before stays hidden.
    if (wasVisible) show();
    ShowStatus(on ? "Always On Top ON" : "Always On Top OFF");
    WriteIni("RotorForm", "AlwaysOnTop", on ? "TRUE" : "FALSE");
}

void RotorForm::mnu_ToolsSetup_Click() {
    Trap(kRotorFormName, "mnu_ToolsSetup_Click", [this] {
        auto* dialog = new Setup(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, so the reload hangs on the finished signal. That comes for OK
        // and Cancel alike, and either way the rotors are rebuilt from the stored settings.
        connect(dialog, &QDialog::finished, this, [this] { UpdateRotorList(); });
        dialog->open();
    });
}

void RotorForm::mnu_SetupSetOffset_Click() {
    Trap(kRotorFormName, "mnu_SetupSetOffset_Click", [this] {
        if (!m_selectedRotor) return;
        const QString answer =
            InputBox("Enter antenna offset in degrees", "Enter Offset", FormatNumber(m_selectedRotor->Offset()), this);
        if (answer.isEmpty()) return;
        const double value = Val(answer);
        // The upper end is left out because 180 and -180 are the same direction: -180 is accepted
        // and 180 refused.
        if (!IsNumeric(answer) || value < -180 || value >= 180) {
            MsgBox("Invalid value. Must be -180 <= value < 180", vbExclamation, "Error entering data", this);
            return;
        }
        m_selectedRotor->SetOffset(value);
        // Shows the same heading again, so the new offset appears at once instead of at the next
        // position report.
        ShowHeading(Val(AziLabel->text()));
    });
}

void RotorForm::mnu_ToolsBidirectional_Click() {
    if (m_selectedRotor) m_selectedRotor->SetBidirectional(mnu_ToolsBidirectional->isChecked());
}

void RotorForm::mnu_ToolsCalibrate_Click() {
    Trap(kRotorFormName, "mnu_ToolsCalibrate_Click", [this] {
        if (m_selectedRotor) m_selectedRotor->CalibrateRotor();
    });
}

void RotorForm::mnu_ToolsProsistelC_Click() {
    auto* dialog = new proCconfig(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void RotorForm::mnu_ToolsSetRotationLimits_Click() {
    Trap(kRotorFormName, "mnu_ToolsSetRotationLimits_Click", [this] {
        const QString answer = InputBox("Enter # of degrees to avoid at limits of rotation", "Rotation Limits",
                                        QString::number(RotationLimit), this);
        if (answer.isEmpty()) return;
        const double value = Val(answer);
        // Both ends are allowed, and a fraction is rounded, so 12.5 becomes 13. A refused value
        // leaves the old limit in force, and that is what gets written below.
        if (IsNumeric(answer) && value >= 0 && value <= 30)
            RotationLimit = static_cast<int>(RoundHalfAway(value));
        else
            MsgBox("Invalid limit entered. Must be in the range 0-30", vbExclamation, "Rotation Limit Error", this);
        WriteIni("Other", "Rotation Limit", QString::number(RotationLimit));
    });
}

void RotorForm::mnu_Rotors_Click(int index) {
    // The entries are separate check boxes with no exclusive group, so the others are cleared by
    // hand. The chosen one is then set again, because clicking an entry already checked would have
    // unchecked it.
    for (QAction* a : mnu_Rotors) a->setChecked(false);
    mnu_Rotors[static_cast<size_t>(index)]->setChecked(true);
    SetRotor(index);
    if (m_selectedRotor) setWindowTitle(m_selectedRotor->Description() + " @ " + AziLabel->text());
}

void RotorForm::mnu_HelpHelp_Click() {
    // The help page is written beside the settings on first use and opened in the browser.
    const QString path = QDir(Platform::DataFolder()).filePath("TovoRotor Help.html");
    // An existing page is never rewritten, so a change to HelpPage reaches a data folder that
    // already has one only after the old file is deleted.
    if (!QFile::exists(path)) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(HelpPage().toUtf8());
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString RotorForm::HelpPage() {
    return QStringLiteral(
        "<html><head><title>Tovo Rotor</title></head><body><h1>Tovo Rotor</h1>"
        "<p>Tovo Rotor turns up to sixteen antenna rotators, one on each serial port COM1 to COM16, "
        "on command from Tovo Logger or from this window.</p>"
        "<h2>Setting up</h2><p>Tools &gt; Setup Rotors: pick each port's controller type and give the "
        "rotor a name. The logger addresses rotors by that name. Settings are kept in TovoRotor.ini in "
        "the data folder; [Ports] ComN=/dev/ttyUSB0 names the device behind a port.</p>"
        "<h2>Turning</h2><p>Type a heading and press Enter, click the compass, or use the ten preset "
        "buttons (F1 to F10). Right-click a preset to change it. Esc or Alt-S stops the rotor.</p>"
        "<h2>The logger</h2><p>Commands arrive on UDP port 12040 from this computer and from the hosts in "
        "[Rotors] Allowed Senders (default: the hosts in RotorReportingIP). Headings are reported to UDP port "
        "13010 of every host in RotorReportingIP.</p></body></html>");
}

void RotorForm::mnu_HelpAbout_Click() {
    auto* about = new AboutRotor(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void RotorForm::RotorTimer_Timer() {
    // Polling is the program's own doing: a failing controller is reported on the status
    // line and the others go on being polled.
    OutsideInput notTheOperator;
    Trap(kRotorFormName, "RotorTimer_Timer", [this] {
        if (!gRotorManager) return;
        // Each rotor's poll has its own Trap, so an error ends only that poll and the loop goes on
        // to the next port.
        for (int port = 1; port <= 16; ++port) {
            Rotor* rotor = gRotorManager->RotorFor(port);
            if (rotor && rotor->RotorType() != kRotorNone) Trap(kRotorFormName, "Poll", [rotor] { rotor->Poll(); });
        }
    });
}

void RotorForm::Form_MouseDown(double x, double y) {
    IsDragging = true;
    SetRun(true);
    Azimuth->setFocus();
    if (!CircleSquare().contains(QPointF(x, y))) return;
    const QPointF c = CircleCentre();
    const double angle = CompassAngle(x, y, c.x(), c.y());
    SetBearingLine(angle);
    Azimuth->setText(FormatWhole(angle));
}

// Acts only between press and release. Outside the circle's square the line and the box keep the
// last heading from inside it.
void RotorForm::Form_MouseMove(double x, double y) {
    if (!IsDragging) return;
    if (!CircleSquare().contains(QPointF(x, y))) return;
    const QPointF c = CircleCentre();
    const double angle = CompassAngle(x, y, c.x(), c.y());
    SetBearingLine(angle);
    Azimuth->setText(FormatWhole(angle));
}

// Letting go inside the circle's square starts the turn. GoBtn_Click reads the heading box, which
// the press or drag has filled. Letting go outside sends no turn, so dragging off the compass
// cancels it.
void RotorForm::Form_MouseUp(double x, double y) {
    SetBearingLine(Val(Azimuth->text()));
    IsDragging = false;
    if (!CircleSquare().contains(QPointF(x, y))) return;
    GoBtn_Click();
}

// Handles preset right-clicks and the window's shortcut keys ahead of the widget concerned.
// Returning true stops the event there; anything else goes on to Qt's normal handling.
bool RotorForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 10; ++i)
            if (watched == Preset[static_cast<size_t>(i)]) {
                const auto button = static_cast<QMouseEvent*>(event)->button();
                if (button != Qt::LeftButton) {
                    Preset_MouseDown(i, button);
                    // Keeps the press from the button. A left press is passed on and becomes an
                    // ordinary click.
                    return true;
                }
            }
    }
    // Put off until the event loop is free again, because the line edit has yet to handle this
    // focus event, and the mouse click that may have caused it would clear the selection.
    if (event->type() == QEvent::FocusIn && watched == Azimuth) QTimer::singleShot(0, Azimuth, &QLineEdit::selectAll);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // F1 is preset 0, so F3 gives Preset_Click(2). With Shift, Ctrl or Alt held the key is
        // swallowed and nothing turns.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F10) {
            if (mods == Qt::NoModifier) Preset_Click(key->key() - Qt::Key_F1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            GoBtn_Click();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // SetRotor hides the button for a rotor without a stop function, and Esc then does
            // nothing, though the key is still consumed.
            if (StopBtn->isVisible()) StopBtn_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void RotorForm::changeEvent(QEvent* event) {
    // When the window becomes active the heading box gets the focus, and eventFilter then selects
    // its text, so a heading can be typed straight away.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Azimuth->setFocus();
    QMainWindow::changeEvent(event);
}

// The timer is stopped before the manager closes down, so no poll can reach a rotor that has just
// been closed. The close is always accepted.
void RotorForm::closeEvent(QCloseEvent* event) {
    SaveWindowPosition(this, QString());
    RotorTimer->stop();
    if (gRotorManager) gRotorManager->CloseAll();
    event->accept();
}
