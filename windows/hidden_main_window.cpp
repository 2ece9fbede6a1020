/*
 * Keeps an off-screen window that owns the program's UDP sockets, the wave control and the graph
 * settings menu. LoadMainWindow creates it, publishes it through globals, then restores its
 * position and sets up sound. From then on the sockets' readyRead signals drive the work: a slot
 * drains its socket and passes the content to the status bar, the multi-op manager, the rotor
 * windows or the keying object. The destructor withdraws the globals that still point here.
 */
#include "windows/hidden_main_window.h"

#include <QAction>
#include <QEvent>
#include <QHostAddress>
#include <QMenu>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>

#include "audio-control/tovo_v5_wave.h"
#include "windows/rate_graph.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/program_services.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "network/globals.h"
#include "radio/globals.h"
#include "radio/keylink_interface.h"
#include "radio/sound_module.h"

namespace {

// Every datagram waiting on the socket, as the single-byte text the peers send.
QStringList PendingDatagrams(QUdpSocket* socket) {
    // Drains the whole queue, because QUdpSocket does not emit readyRead again for later datagrams
    // while one is left unread. The sender address is lost here, so slots that need it read the
    // socket themselves.
    QStringList out;
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket->receiveDatagram();
        if (d.isValid()) out << QString::fromLatin1(d.data());
    }
    return out;
}

}  // namespace

// The sockets, wave control and menu are children of the window, so Qt deletes them with it. The
// sockets are only created and connected here; none is bound yet.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent),
      RotorWinsock(new QUdpSocket(this)),
      UDPClient(new QUdpSocket(this)),
      MultiUDPSock(new QUdpSocket(this)),
      KeylinkOutgoing(new QUdpSocket(this)),
      KeylinkIncoming(new QUdpSocket(this)),
      TovoWave(new TovoV5WAVELib::TovoV5Wave(this)),
      mnu_Graph(new QMenu(QStringLiteral("Graphing Settings (global popup menu)"), this)) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(CommonWithVemb::kProgramTitle);
    setAttribute(Qt::WA_DontShowOnScreen);
    RotorWinsock->setObjectName(QStringLiteral("RotorWinsock"));
    UDPClient->setObjectName(QStringLiteral("UDPClient"));
    MultiUDPSock->setObjectName(QStringLiteral("MultiUDPSock"));
    KeylinkOutgoing->setObjectName(QStringLiteral("KeylinkOutgoing"));
    KeylinkIncoming->setObjectName(QStringLiteral("KeylinkIncoming"));
    TovoWave->setObjectName(QStringLiteral("TovoWave"));
    mnu_Graph->setObjectName(QStringLiteral("mnu_Graph"));

    connect(UDPClient, &QUdpSocket::readyRead, this, &MainWindow::UDPClient_DataArrival);
    connect(MultiUDPSock, &QUdpSocket::readyRead, this, &MainWindow::MultiUDPSock_DataArrival);
    connect(RotorWinsock, &QUdpSocket::readyRead, this, &MainWindow::RotorWinsock_DataArrival);
    connect(KeylinkIncoming, &QUdpSocket::readyRead, this, &MainWindow::KeylinkIncoming_DataArrival);

    AddGraphItem(QStringLiteral("30 minutes"), [] { gGraphMinutes = 30; });
    AddGraphItem(QStringLiteral("60 minutes"), [] { gGraphMinutes = 60; });
    for (int bars : {6, 10, 15, 20})
        AddGraphItem(QStringLiteral("%1 bars").arg(bars), [bars] { gGraphBars = bars; });
    // The position in this array is the value stored in gGraphAverage: choosing "20 min moving
    // avg" stores 3. Reordering the captions changes what a stored number means.
    const QString averages[] = {QStringLiteral("Raw QSO count"), QStringLiteral("Hourly rate (Q's/hr)"),
                                QStringLiteral("10 min moving avg"), QStringLiteral("20 min moving avg"),
                                QStringLiteral("30 min moving avg")};
    for (int i = 0; i < 5; ++i) AddGraphItem(averages[i], [i] { gGraphAverage = i; });
}

MainWindow::~MainWindow() {
    // Each global is cleared only if it still refers to this object, so a replacement installed
    // meanwhile survives. TovoWave is still alive here, since child objects are deleted after this
    // body has run.
    if (gWaveControl == TovoWave) gWaveControl = nullptr;
    if (gMainWindow == this) gMainWindow = nullptr;
    if (gDatagramSender == this) gDatagramSender = nullptr;
}

void MainWindow::AddGraphItem(const QString& caption, std::function<void()> set) {
    QAction* item = mnu_Graph->addAction(caption);
    item->setCheckable(true);
    // The setter runs before GraphApplyOptions, so the options are applied with the new value
    // already in the global.
    connect(item, &QAction::triggered, this, [set = std::move(set)] {
        set();
        Graphing::GraphApplyOptions();
    });
    // Keeps creation order: indexes 0-1 are the minutes, 2-5 the bar counts and 6-10 the averages.
    m_graphItems << item;
}

QList<QAction*> MainWindow::GraphMenuItems() const { return m_graphItems; }

void MainWindow::Form_Load() {
    using SharedCode::PixelsToTwips;
    using SharedCode::TwipsToPixels;
    // Reads a coordinate in twips. Text that is not a number falls back to the current position,
    // fractions are cut off and negatives become 0: "1500.7" gives 1500 and "-120" gives 0.
    auto stored = [](const QString& key, int current) {
        const QString text = CommonWithVemb::ReadIni(QStringLiteral("EntryWindow"), key, QString::number(current));
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return std::max(0, ok ? static_cast<int>(value) : current);
    };
    const int top = stored(QStringLiteral("Top"), PixelsToTwips(y()));
    const int left = stored(QStringLiteral("Left"), PixelsToTwips(x()));
    move(TwipsToPixels(left), TwipsToPixels(top));
    // The millisecond count used here is 64 bits wide and never wraps, so the program has no
    // reason to refuse a start after a long uptime.
}

void MainWindow::Initialize() {
    // Published first, so the control is already in place when the sound module does its set-up.
    gWaveControl = TovoWave;
    if (SoundModule* sound = SoundModules::Current()) sound->SetUpWaveControl();
    TovoWave->SetRecordFileName(QString());
}

bool MainWindow::BindRotorListener(quint16 port) {
    // A bound socket must be closed before it can be bound again, so this allows a change of port.
    // If bind fails, the result is false and the rotor listener stays closed.
    RotorWinsock->close();
    return RotorWinsock->bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Passes minimising and restoring of this window on to the first entry window, if there is
    // one.
    if (QWidget* entry = Installed(gProgramServices).FirstEntryWindow()) entry->setWindowState(windowState());
}

void MainWindow::UDPClient_DataArrival() {
    for (const QString& text : PendingDatagrams(UDPClient))
        CommonWithVemb::GuardAlways(this, "UPDClient_DataArrival",
                                    [&] { TovoLoggerCommon::StatusBarMessage(text, false, false, 0); });
}

void MainWindow::MultiUDPSock_DataArrival() {
    while (MultiUDPSock->hasPendingDatagrams()) {
        const QNetworkDatagram d = MultiUDPSock->receiveDatagram();
        if (!d.isValid()) continue;
        QHostAddress sender = d.senderAddress();
        // An IPv4 sender may come as an IPv4-mapped IPv6 address.
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        // Without this, toString would give a mapped sender with its "::ffff:" prefix rather than
        // the plain dotted form.
        if (isV4) sender = QHostAddress(v4);
        const QString text = QString::fromLatin1(d.data());
        CommonWithVemb::GuardAlways(this, "MultiUDPSock_DataArrival",
                                    [&] { MultiUDPDatagramArrived(text, sender.toString()); });
    }
}

void MainWindow::MultiUDPDatagramArrived(const QString& datagram, const QString& senderAddress) {
    // The datagram must be a bare number. IsNumeric is tested before the conversion below, so
    // other text is dropped quietly.
    if (!gMultiOpMode || !gMultiOpManager || !VB::IsNumeric(datagram)) return;
    gMultiOpManager->CheckForReConnect(VB::CInt(VB::CDbl(datagram)), senderAddress);
}

void MainWindow::RotorWinsock_DataArrival() {
    for (const QString& text : PendingDatagrams(RotorWinsock))
        CommonWithVemb::GuardAlways(this, "UPDClient_DataArrival", [&] { RotorHeadingArrived(text); });
}

// Expects a description, "@", the heading and one closing character. "Tower 1 @135°" has its "@"
// at 8, giving "Tower 1" and "135°", which is chopped to 135. Chopping one character is enough
// because Latin-1 decoding turns each byte into one character.
void MainWindow::RotorHeadingArrived(const QString& datagram) {
    const int at = datagram.indexOf(QLatin1Char('@'));
    if (at < 0) throw SubscriptOutOfRangeError();
    const QString description = datagram.left(at).trimmed();
    QString headingText = datagram.mid(at + 1);
    headingText.chop(1);  // the degree sign
    const int heading = VB::CInt(VB::CDbl(headingText));
    if (!gRotorFormManager) return;

    int slot = gRotorFormManager->GetIndex(description);
    // A negative slot means an unknown rotor. It gets a window only when gDisplayAllRotors is set,
    // and Load runs just this once, before the first heading is drawn.
    if (slot < 0) {
        if (!gDisplayAllRotors) return;
        slot = gRotorFormManager->Add(description);
        if (slot < 0 || slot >= kRotorFormCount || !gRotorForms[slot]) return;
        gRotorForms[slot]->Load(description);
    }
    if (slot >= kRotorFormCount || !gRotorForms[slot]) return;
    gRotorForms[slot]->SetAziText(QString::number(heading));
    gRotorForms[slot]->SetBearingLine(heading);
}

void MainWindow::KeylinkIncoming_DataArrival() {
    // Read and dropped unless the keying program's link is the program's keying object.
    auto* link = dynamic_cast<KeylinkInterface*>(gCWInt);
    // The loop runs even without a link, since unread datagrams would hold back further readyRead
    // signals. HandleMessage gets the raw bytes, not converted text.
    while (KeylinkIncoming->hasPendingDatagrams()) {
        const QNetworkDatagram d = KeylinkIncoming->receiveDatagram();
        if (link && d.isValid()) link->HandleMessage(d.data(), d.senderAddress());
    }
}

void MainWindow::SendToIP(const QString& ip, int port, const QString& data) {
    const QByteArray bytes = data.toLatin1();
    // Sending from the multi-op socket means that replies to the source port arrive in
    // MultiUDPSock_DataArrival. A failed write returns -1, which differs from the size and is
    // reported in the info window; the caller gets no result.
    const qint64 sent = MultiUDPSock->writeDatagram(bytes, QHostAddress(ip), static_cast<quint16>(port));
    if (sent != bytes.size())
        TovoLoggerCommon::InfoWindowStatus(QStringLiteral("SendToIP Error IP/port ") + ip + QLatin1Char('/') +
                                           QString::number(port) + QLatin1Char(' ') +
                                           QString::number(static_cast<int>(MultiUDPSock->error())) +
                                           QLatin1Char(' ') + MultiUDPSock->errorString());
}

MainWindow* LoadMainWindow() {
    if (!gMainWindow) {
        gMainWindow = new MainWindow;
        // The globals and the registry's owner are set before Form_Load and Initialize, so code
        // reached from those can already find the window. Later calls return the same window
        // without loading it again.
        gDatagramSender = gMainWindow;
        WindowRegistry::SetOwner(gMainWindow);
        gMainWindow->Form_Load();
        gMainWindow->Initialize();
    }
    return gMainWindow;
}

void UnloadMainWindow() {
    // The window has no parent, so it must be deleted here. Calling this with nothing loaded is
    // harmless.
    delete gMainWindow;
    gMainWindow = nullptr;
}
