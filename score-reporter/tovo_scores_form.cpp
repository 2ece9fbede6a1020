/*
 * Receives score documents as UDP datagrams, keeps the latest valid one and posts it over HTTP, on
 * a countdown or at a button press. A datagram passes ReceiveDatagrams, ReceiveDatagram and
 * HandleDatagram into m_lastScoreXml; PostScore encodes it from there, and ReplyFinished puts the
 * answer into m_lastResponse. The setup dialog works on the same m_settings, which posting and the
 * countdown read afresh each time. m_reply marks the current exchange, so that signals of a
 * replaced one are ignored. Load relies on the widgets built before it, and Unload does its work
 * once.
 */
#include "score-reporter/tovo_scores_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSaveFile>
#include <QUdpSocket>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "platform/window_placement.h"
#include "score-reporter/common.h"
#include "score-reporter/score_posting.h"
#include "score-reporter/tovo_udp_monitor_setup_form.h"

using namespace ScorePosting;

namespace {

// Names of the HTTP exchange's states, by state code.
const QStringList kStateNames = {
    "", "Resolving Host", "Host Resolved", "Connecting", "Connected", "Requesting", "Request Sent",
    "Receiving Response", "Response Received", "Disconnecting", "Disconnected", "Error",
    "Response Completed"};
// The values are positions in kStateNames, so the list and these codes must be changed together.
enum InetState { icRequesting = 5, icRequestSent = 6, icReceivingResponse = 7, icResponseReceived = 8,
                 icError = 11, icResponseCompleted = 12 };

// The reporter runs on whatever happens: a failing step is skipped and the next one runs.
template <class Step>
void IgnoringErrors(Step&& step) {
    // A return inside the step leaves only the step, not the method around it. What the step did
    // before an exception stays done.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A dotted address as it stands, otherwise the first IPv4 address of the host of that name.
QHostAddress ResolveAddress(const QString& text) {
    const QString name = text.trimmed();
    QHostAddress address;
    // A literal IPv6 address ends here with a null address; it is not looked up as a host name.
    if (address.setAddress(name)) return address.protocol() == QAbstractSocket::IPv4Protocol ? address : QHostAddress();
    if (name.isEmpty()) return {};
    // The lookup blocks until it is answered. It is reached only from Load, at start-up, not while
    // scores are being handled.
    for (const QHostAddress& a : QHostInfo::fromName(name).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    return {};
}

// The report files hold the exact bytes that came in; texts are kept one character per byte.
bool WriteLines(const QString& path, const QStringList& lines) {
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the earlier report in place. The result of write needs no check of its own, because
    // commit returns false after a write error.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray data;
    for (const QString& line : lines) data += line.toLatin1() + "\r\n";
    f.write(data);
    return f.commit();
}

// The posting address as it may be shown: never with a password in it.
QString Shown(const QString& url) {
    const QUrl u(url);
    return u.isValid() && !u.password().isEmpty() ? u.toString(QUrl::RemovePassword) : url;
}

}  // namespace

TovoScoresForm::TovoScoresForm(const QString& commandLine, QWidget* parent) : QWidget(parent) {
    setWindowTitle("Tallyfeeder");
    btnRun = new QPushButton("Send Score", this);
    btnRXRun = new QPushButton("Get Scores", this);
    SetupButton = new QPushButton("Setup", this);
    ShowResponse = new QPushButton(this);
    ShowResponse->setFixedWidth(12);
    ShowResponse->setToolTip("Save the last exchange and show the response");
    CountdownLabel = new QLabel(this);
    InetStateLabel = new QLabel(this);
    for (QLabel* l : {CountdownLabel, InetStateLabel}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(90);
    }
    Label1 = new QLabel("Ver 2.2", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRun);
    buttons->addWidget(btnRXRun);
    buttons->addWidget(SetupButton);
    buttons->addWidget(ShowResponse);
    auto* labels = new QHBoxLayout;
    labels->addWidget(CountdownLabel);
    labels->addWidget(InetStateLabel, 1);
    labels->addWidget(Label1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(labels);

    connect(btnRun, &QPushButton::clicked, this, &TovoScoresForm::btnRun_Click);
    connect(btnRXRun, &QPushButton::clicked, this, &TovoScoresForm::btnRXRun_Click);
    connect(SetupButton, &QPushButton::clicked, this, &TovoScoresForm::SetupButton_Click);
    connect(ShowResponse, &QPushButton::clicked, this, &TovoScoresForm::ShowResponse_Click);

    Inet1 = new QNetworkAccessManager(this);
    // Load comes last because it may change the text of btnRun, restores the geometry of the
    // finished window and can show message boxes above it.
    Load(commandLine);
}

TovoScoresForm::~TovoScoresForm() {
    UploadTimer.stop();
    if (m_reply) {
        // Abort emits finished at once. Without the disconnect, ReplyFinished would run on a form
        // that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TovoScoresForm::Load(const QString& commandLine) {
    m_isSending = false;
    UploadTimer.setInterval(1000);
    connect(&UploadTimer, &QTimer::timeout, this, &TovoScoresForm::UploadTimer_Timer);
    // The timer ticks until Unload. Sending is switched on and off by m_isSending alone, and a
    // tick without it does nothing.
    UploadTimer.start();

    // This picks the settings file, so it must stay ahead of the first ReadIni.
    Common::ResolveIniPath(commandLine);
    m_settings.ListeningPort = Common::ReadIni(kSection, "DestinationPort", "12060");
    const QString ips = Common::ReadIni(kSection, "DestinationIPs", "127.0.0.1");
    m_settings.UpdateTime = Common::ReadIni(kSection, "UpdateTime", "5");
    m_settings.ScorePostURL = Common::ReadIni(kSection, "ScorePostURL", kDefaultScorePostURL);
    m_settings.ScoreReadURL = Common::ReadIni(kSection, "ScoreReadURL", kDefaultScoreReadURL);
    // Text that is no number gives 0, which means no proxy of its own.
    m_settings.UseProxy = Common::ReadIni(kSection, "UseProxy", "0").trimmed().toInt();
    m_settings.ProxyAddress = Common::ReadIni(kSection, "ProxyAddress", "");

    // One address on the former host is enough to reset both. They are written back so that the
    // next start finds the new ones and does not show the notice again.
    if (m_settings.ScorePostURL.contains(kFormerScoreServiceHost, Qt::CaseInsensitive) ||
        m_settings.ScoreReadURL.contains(kFormerScoreServiceHost, Qt::CaseInsensitive)) {
        MsgBox("The score posting URL is being reset to the new site of the score service: " + kDefaultScorePostURL,
               vbInformation, "Tallyfeeder", this);
        m_settings.ScorePostURL = kDefaultScorePostURL;
        m_settings.ScoreReadURL = kDefaultScoreReadURL;
        Common::WriteIni(kSection, "ScorePostURL", m_settings.ScorePostURL);
        Common::WriteIni(kSection, "ScoreReadURL", m_settings.ScoreReadURL);
    }

    // A missing key counts as "True", so a first run starts out sending. As m_countdown is still
    // 0, the first tick takes it to -1 and tries to post without waiting for a full interval.
    m_isSending = Common::ReadIni(kSection, "WasSendRunning", "True").trimmed().toUpper() == "TRUE";
    if (m_isSending) btnRun->setText("Stop Send");

    // The entries have two uses: the first is the local address to listen on, and all of them name
    // accepted senders. With no entry ListeningIP is empty, which OpenUdpListener reports as a
    // failure.
    const QStringList entries = ips.split(' ', Qt::SkipEmptyParts);
    m_settings.ListeningIP = entries.value(0);

    // Either key is enough to count as placed. The null default tells a missing key from a saved
    // 0.
    const bool placed = !Common::ReadIni(kWindowSection, "Left", QString()).trimmed().isEmpty() ||
                        !Common::ReadIni(kWindowSection, "Top", QString()).trimmed().isEmpty();
    Common::RestoreWindowPosition(this, kWindowSection);
    Common::RestoreWindowSize(this, kWindowSection);
    // At its first run it opens clear of the logger's call and exchange boxes.
    if (!placed) Platform::PlaceAnew(this, size(), Platform::AvailableArea(this).topLeft());
    Common::RestoreWindowState(this, kWindowSection);

    // Names are resolved once, here. An entry that gives no IPv4 address is left out, and its host
    // is not accepted as a sender in this run.
    for (const QString& entry : entries) {
        const QHostAddress a = ResolveAddress(entry);
        if (!a.isNull()) m_acceptedSenders << a;
    }
    const QString failure = OpenUdpListener(m_settings.ListeningIP, m_settings.ListeningPort);
    if (!failure.isEmpty())
        MsgBox("Tallyfeeder cannot listen for score broadcasts on port \"" + m_settings.ListeningPort +
                   "\" of address \"" + m_settings.ListeningIP + "\": " + failure +
                   ".\nNo score will be received. Check DestinationPort and DestinationIPs in section [" + kSection +
                   "] of " + Common::gIniFilePath + ".",
               vbExclamation, "Tallyfeeder", this);
}

QString TovoScoresForm::OpenUdpListener(const QString& address, const QString& port) {
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    // 65534 passes and 65535 does not. Empty text or trailing letters clear ok, and the range
    // makes the later cast to 16 bits lossless.
    if (!ok || number <= 0 || number >= 0xFFFF) return "the port must be a number from 1 to 65534";
    const QHostAddress local = ResolveAddress(address);
    if (local.isNull()) return "the address \"" + address + "\" is no IPv4 address or known host name";
    auto* socket = new QUdpSocket(this);
    // Sharing the address lets other programs that share it too listen on the same port.
    if (!socket->bind(local, static_cast<quint16>(number),
                      QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        // The reason is copied before the socket that holds it is deleted.
        const QString reason = socket->errorString();
        delete socket;
        return reason;
    }
    connect(socket, &QUdpSocket::readyRead, this, &TovoScoresForm::ReceiveDatagrams);
    // Set only after a successful bind, so a null m_socket means that listening never began.
    m_socket = socket;
    return {};
}

bool TovoScoresForm::IsListening() const {
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

quint16 TovoScoresForm::ListeningPort() const { return IsListening() ? m_socket->localPort() : 0; }

bool TovoScoresForm::AcceptsSender(const QHostAddress& sender) const {
    if (sender.isNull()) return false;
    // This computer is accepted even when DestinationIPs does not name it.
    if (sender.isLoopback()) return true;
    // The tolerant comparison also matches a sender reported as an IPv4 address mapped into IPv6.
    for (const QHostAddress& a : m_acceptedSenders)
        if (a.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4)) return true;
    return false;
}

void TovoScoresForm::ReceiveDatagrams() {
    // All waiting datagrams are read in one go, since Qt does not signal readyRead again while one
    // is left unread. The state is checked each round because a stop datagram closes the window,
    // and Unload then closes this socket in the middle of the loop.
    while (m_socket && m_socket->state() == QAbstractSocket::BoundState && m_socket->hasPendingDatagrams())
        ReceiveDatagram(m_socket->receiveDatagram());
}

void TovoScoresForm::ReceiveDatagram(const QNetworkDatagram& datagram) {
    if (!datagram.isValid() || !AcceptsSender(datagram.senderAddress())) return;
    // One character per byte: the document is posted with exactly the bytes the logger sent.
    HandleDatagram(QString::fromLatin1(datagram.data()));
}

void TovoScoresForm::HandleDatagram(const QString& text) {
    // Text with the root name in it is handled as a score and nothing else, so a stop request
    // inside it has no effect. If it is not well formed, the previous document stays the one to
    // post.
    if (text.contains(kScoreRoot)) {
        if (IsScoreDocument(text)) m_lastScoreXml = text;
        return;
    }
    if (text.contains(kStopDatagram)) {
        close();
        QCoreApplication::processEvents();
    }
}

void TovoScoresForm::ApplyProxy() {
    if (m_settings.UseProxy == 0) {
        // DefaultProxy leaves the choice to the application-wide setting, which main takes from
        // the desktop.
        Inet1->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        return;
    }
    QString address = m_settings.ProxyAddress.trimmed();
    if (!address.contains("://")) address = "http://" + address;
    const QUrl u(address);
    Inet1->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u.host(), static_cast<quint16>(u.port(8080)),
                                  u.userName(), u.password()));
}

void TovoScoresForm::PostScore() {
    IgnoringErrors([&] {
        m_postBody = m_lastScoreXml;
        // With no document yet, m_postBody stays empty and an exchange still under way is left
        // alone.
        if (m_postBody.isEmpty()) {
            InetStateLabel->setText("No Data");
            return;
        }
        m_postBody = PostBodyFor(m_postBody);
        if (m_reply && m_reply->isRunning()) {
            QNetworkReply* earlier = m_reply;
            // The disconnect keeps the abort from reaching ReplyFinished. That method would
            // otherwise schedule the deletion, so it is done here.
            earlier->disconnect(this);
            earlier->abort();
            earlier->deleteLater();
            m_reply = nullptr;
            QCoreApplication::processEvents();
        }
        ApplyProxy();
        QNetworkRequest request{QUrl(m_settings.ScorePostURL)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        Inet1_StateChanged(icRequesting);
        // The conversion loses nothing: the encoded body holds only ASCII characters.
        QNetworkReply* reply = Inet1->post(request, m_postBody.toLatin1());
        m_reply = reply;
        // The lambdas hold their own reply and compare it with m_reply, so a late signal cannot
        // change the label of a newer exchange. Qt gives a total of -1 when the size is unknown,
        // which does not count as sent.
        connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
            if (reply == m_reply && total > 0 && sent == total) Inet1_StateChanged(icRequestSent);
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            if (reply == m_reply) Inet1_StateChanged(icReceivingResponse);
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { ReplyFinished(reply); });
    });
}

void TovoScoresForm::ReplyFinished(QNetworkReply* reply) {
    // Deletion waits for the event loop, so the reply can still be read below. It comes before the
    // comparison so that a replaced reply is released too.
    reply->deleteLater();
    if (reply != m_reply) return;
    m_reply = nullptr;
    IgnoringErrors([&] {
        // An answer from the server, whatever its status, is a completed response.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // An HTTP error such as status 500 sets error() as well, but its body is kept as the
        // response. Only an exchange without any status ends here, and m_lastResponse then keeps
        // the earlier answer.
        if (reply->error() != QNetworkReply::NoError && !answered) {
            Inet1_StateChanged(icError);
            return;
        }
        Inet1_StateChanged(icResponseReceived);
        m_lastResponse = QString::fromLatin1(reply->readAll());
        Inet1_StateChanged(icResponseCompleted);
    });
}

void TovoScoresForm::Inet1_StateChanged(int state) {
    // A code outside the list gives an empty text.
    InetStateLabel->setText(kStateNames.value(state));
}

void TovoScoresForm::UploadTimer_Timer() {
    IgnoringErrors([&] {
        if (!m_isSending) return;
        // From 300, the 300th tick reaches 0 and posts, so posts come one update time apart.
        m_countdown -= 1;
        CountdownLabel->setText(QString::number(m_countdown));
        if (m_countdown > 0) return;
        // PostScore handles its own exceptions, so the countdown below is set anew even after a
        // failed post. Left at 0 or less, it would post at every tick.
        PostScore();
        bool ok = false;
        const long minutes = m_settings.UpdateTime.trimmed().toLong(&ok);
        // An update time of 5 gives 300 seconds. 546 gives 32760 and still fits, while 547 gives
        // 32820 and falls back, as does 0.
        const long seconds = ok ? 60 * minutes : 0;
        // The countdown is a 16-bit number: an update time that is no number, or too large or too
        // small, falls back to five minutes for the rest of the run.
        if (!ok || seconds > 32767 || seconds < 60) {
            m_countdown = 300;
            m_settings.UpdateTime = "5";
        } else {
            m_countdown = static_cast<int>(seconds);
        }
    });
}

// With an update time set, the button turns timed sending on or off. With "Manual" or an empty
// time it posts once and leaves sending off. The outcome is stored as WasSendRunning, which Load
// reads at the next start.
void TovoScoresForm::btnRun_Click() {
    IgnoringErrors([&] {
        CountdownLabel->clear();
        if (!m_settings.UpdateTime.isEmpty() && m_settings.UpdateTime != "Manual") {
            if (m_isSending) {
                btnRun->setText("Send Score");
                m_isSending = false;
            } else {
                btnRun->setText("Stop Send");
                m_isSending = true;
                // The next tick takes this to -1 and posts, so sending starts within about a
                // second.
                m_countdown = 0;
            }
        } else {
            PostScore();
            btnRun->setText("Send Score");
            m_isSending = false;
            CountdownLabel->setText("Manual");
        }
        Common::WriteIni(kSection, "WasSendRunning", m_isSending ? "True" : "False");
    });
}

void TovoScoresForm::btnRXRun_Click() {
    // The reading address comes from a settings file: only a web page is handed to the browser.
    if (IsWebUrl(m_settings.ScoreReadURL)) QDesktopServices::openUrl(QUrl(m_settings.ScoreReadURL.trimmed()));
}

void TovoScoresForm::SetupButton_Click() {
    // A closed dialog lives on until the next click or Unload, and is replaced here so that its
    // fields are filled from the current settings. Deleting it also clears the QPointer.
    delete m_setup;
    m_setup = new TovoUDPMonitorSetupForm(m_settings, this);
    // open returns at once, so datagrams and the countdown carry on while the dialog is up.
    m_setup->open();
}

// Null until Setup is first clicked, and again after Unload.
TovoUDPMonitorSetupForm* TovoScoresForm::SetupDialog() const { return m_setup; }

void TovoScoresForm::ShowResponse_Click() {
    IgnoringErrors([&] {
        // The last exchange is saved in the data folder, never in whatever folder we were started from.
        Platform::EnsureDataFolder();
        const QString report = Platform::DataPath("scorereport.txt");
        const QString html = Platform::DataPath("scorereportresponse.html");
        // The raw document can be newer than the posted body, because datagrams replace it between
        // posts.
        WriteLines(report, {"===================Raw XML===================", m_lastScoreXml,
                            "===================posted===================", "to:" + Shown(m_settings.ScorePostURL),
                            m_postBody, "===================response===================", m_lastResponse});
        // The browser is started only when the page was written in full.
        if (WriteLines(html, {m_lastResponse})) QDesktopServices::openUrl(QUrl::fromLocalFile(html));
    });
}

void TovoScoresForm::closeEvent(QCloseEvent* event) {
    Unload();
    event->accept();
}

void TovoScoresForm::Unload() {
    // The window can be told to close more than once; only the first time saves the placement and
    // shuts things down.
    if (m_unloaded) return;
    m_unloaded = true;
    UploadTimer.stop();
    IgnoringErrors([&] {
        Common::SaveWindowPosition(this, kWindowSection);
        Common::SaveWindowState(this, kWindowSection);
        Common::SaveWindowSize(this, kWindowSection);
    });
    delete m_setup;
    // The socket is closed but not deleted, as ReceiveDatagrams may still be looping on it. Its
    // parent, the form, deletes it.
    if (m_socket) m_socket->close();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}
