/*
 * Asks the operator for an address, a mail server and a description, then mails them with a text
 * snapshot of the running program. The SMTP dialogue reads as straight-line code but keeps events
 * running while it waits: the handler on the mail socket puts arriving data in gMailReply, and the
 * wait loops until a reply code shows there. Each command goes out only after the one before it
 * was accepted. The dialogue therefore needs a socket that fills gMailReply, as MailSocket() does.
 */
#include "windows/problem_report.h"
#include "core/text_utils.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTimer>

#include <sys/sysinfo.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "logdb/contact.h"
#include "network/packet_spot_manager.h"
#include "platform/msg_box.h"
#include "radio/globals.h"

namespace TovoLoggerCommon {

namespace {

const QString kTitle = QStringLiteral("Email Problem Report");
const QString kMailError = QStringLiteral("Mail Error");
constexpr int kDefaultReplyTimeoutMs = 50000;
int gReplyTimeoutMs = kDefaultReplyTimeoutMs;

QString Source(const std::function<QString()>& f) { return f ? f() : QString(); }

// The keying program answers over its link; a report goes on without it.
QString KeyingFact(bool version) {
    try {
        if (!gCWInt) return {};
        return version ? gCWInt->Version() : QString::number(gCWInt->waitUnits());
    } catch (...) {
        return {};
    }
}

// "host" or "host:port".
void SplitServer(const QString& server, QString* host, quint16* port) {
    *host = server.trimmed();
    *port = 25;
    // Only a single colon, and not in first place, can introduce a port, so an address with
    // several colons, such as a bare IPv6 one, stays whole. "host:2525" gives "host" and 2525;
    // "host:0" or "host:mail" is left as it is with port 25.
    const qsizetype colon = host->lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && host->count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const uint p = host->mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536) {
            *port = quint16(p);
            host->truncate(colon);
        }
    }
}

}  // namespace

QTcpSocket& MailSocket() {
    // The static initialiser runs once, so the handler is connected once however often the socket
    // is asked for. The application object must exist by then, as it owns the socket.
    static QTcpSocket* socket = [] {
        auto* s = new QTcpSocket(qApp);
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] { gMailReply = QString::fromLatin1(s->readAll()); });
        return s;
    }();
    return *socket;
}

void SetSmtpReplyTimeout(int ms) { gReplyTimeoutMs = ms > 0 ? ms : kDefaultReplyTimeoutMs; }

bool WaitForSmtpReply(const QString& code) {
    QElapsedTimer started;
    started.start();
    auto box = [](const QString& text) {
        MsgBox(text, vbInformation, kMailError);
        return true;
    };
    // Each pass looks at the buffer first and then waits about 20 ms at most. A code that is
    // neither the expected one nor 550 or 450 stays there until new data replaces it or the time
    // runs out.
    for (;;) {
        if (!gMailReply.isEmpty()) {
            const QString got = gMailReply.left(3);
            if (got == code) {
                // The used reply must go, or the next wait would take it as its own: the 250 for
                // HELO would also pass for the answer to "mail from".
                gMailReply.clear();
                return false;
            }
            if (got == QLatin1String("550"))
                return box(QStringLiteral("SMTP service error: 550 permanent error.") + kCrLf +
                           QStringLiteral("Server said: ") + gMailReply);
            if (got == QLatin1String("450"))
                return box(QStringLiteral("SMTP service error: 450 transient error.") + kCrLf +
                           QStringLiteral("Server said: ") + gMailReply);
            if (started.elapsed() > gReplyTimeoutMs)
                return box(QStringLiteral("SMTP service error, impromper response code. Code should have been: ") +
                           code + QStringLiteral(" Code recieved: ") + gMailReply);
        } else if (started.elapsed() > gReplyTimeoutMs) {
            return box(QStringLiteral("SMTP service error, timed out while waiting for response"));
        }
        // The program goes on working while the server thinks; a reply wakes the wait.
        QEventLoop loop;
        // The timer ends the loop even when nothing arrives, so the elapsed time is checked again.
        // Timer and connection are both bound to the local loop and end with it, so connections do
        // not pile up on the socket.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        QObject::connect(&MailSocket(), &QTcpSocket::readyRead, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        loop.exec();
    }
}

QString MailDateText(const QDateTime& local) {
    // The sign is taken apart from the magnitude so that the remainder cannot be negative: an
    // offset of -12600 seconds is -210 minutes and gives "-0330". The C locale keeps day and month
    // names English, as a mail header requires.
    const int offset = local.offsetFromUtc() / 60;
    const int a = qAbs(offset);
    const QString zone = QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', a / 60, a % 60);
    return QLocale::c().toString(local, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone;
}

QByteArray SmtpData(const QString& message) {
    QString text = message;
    // CR LF has to be folded before lone CRs; the other way round each CR LF would become two line
    // ends. Lone CRs do occur, as IniFileText puts one after the path.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // ".5 W" goes out as "..5 W", and the receiving server takes the extra dot off again.
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.'))) line.prepend(QLatin1Char('.'));
    return lines.join(kCrLf).toLatin1();
}

QString IniFileText() {
    QString text = gIniFilePath + QLatin1Char('\r');
    QFile file(gIniFilePath);
    if (!file.exists()) {
        MsgBox(gIniFilePath + QStringLiteral(" not found."), vbCritical, QStringLiteral("File not found"));
        return text;
    }
    if (!file.open(QIODevice::ReadOnly)) return text;
    return text + QString::fromLatin1(file.read(500000));
}

QStringList ProblemReportPieces(const QString& senderName, const QString& headerSender,
                                const QString& headerRecipient, const QString& subject, const QString& body,
                                const QDateTime& now) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const auto instance = gStation ? gStation->CurrentContestInstance() : nullptr;
    QStringList p;
    // This piece has to stay first: the empty line after the subject ends the mail header, and
    // everything behind it is body.
    p << QStringLiteral("From: \"") + senderName + QStringLiteral("\" <") + headerSender + QLatin1Char('>') + kCrLf +
             QStringLiteral("Date: ") + MailDateText(now) + kCrLf + QStringLiteral("X-Mailer: Tovo Logger") + kCrLf +
             QStringLiteral("To: ") + headerRecipient + kCrLf + QStringLiteral("Subject: ") + subject + kCrLf + kCrLf +
             body + kCrLf + kCrLf;
    p << CommonWithVemb::RunTimeVersionDescription() + kCrLf + kCrLf;
    p << QStringLiteral("Keylink Version: ") + KeyingFact(true) + kCrLf;
    p << QStringLiteral("Contest: ") + (contest ? contest->name() + QStringLiteral(" - ") + contest->Version() : QString()) +
             kCrLf;
    p << QStringLiteral("Keylink.exe speed measure: ") + KeyingFact(false) + QStringLiteral(", (Pentium II 233 = 149137)") +
             kCrLf + kCrLf;
    p << QStringLiteral("Operating System: ") + SharedCode::OSVersionName() + kCrLf + kCrLf;
    p << QStringLiteral("RAM: ") + QLocale::c().toString(SharedCode::TotalPhysicalMemory()) + QStringLiteral(" bytes") +
             kCrLf + kCrLf;
    const auto active = gStation ? gStation->ActiveContact() : nullptr;
    p << QStringLiteral("Current Contact (ADIF Format): ") + kCrLf + (active ? active->ADIFString() : QString()) +
             kCrLf + kCrLf;
    p << QStringLiteral("Current Contest (Cabrillo Format): ") + kCrLf + (instance ? instance->CabrilloString() : QString()) +
             kCrLf;
    p << QStringLiteral("Processor performance measure (of 2.4 GHz P4): ") +
             QString::number(SharedCode::ProcessorSpeedPercent()) + QStringLiteral("%") + kCrLf;
    // Unlike the labelled pieces above, which stay with an empty value, the window texts are left
    // out altogether when empty.
    const QString map1 = Source(gProblemReportSources.BandMapDescription[0]);
    const QString map2 = Source(gProblemReportSources.BandMapDescription[1]);
    if (!map1.isEmpty()) p << map1 + kCrLf;
    if (!map2.isEmpty()) p << map2 + kCrLf + kCrLf;
    p << IniFileText() + kCrLf;
    const QString telnet = Source(gProblemReportSources.TelnetText);
    const QString packet = Source(gProblemReportSources.PacketText);
    if (!telnet.isEmpty()) p << QStringLiteral("Telnet Text: ") + telnet + kCrLf + kCrLf;
    if (!packet.isEmpty()) p << QStringLiteral("Packet Text: ") + packet + kCrLf + kCrLf;
    const PacketSpotManager* spots = PacketSpotManager::Current();
    p << QStringLiteral("Packet Spots in PacketSpotManager: ") + kCrLf +
             (spots ? spots->FullDescription() : QString()) + kCrLf + kCrLf;
    return p;
}

bool SendProblemReportMail(QTcpSocket& socket, const QString& server, const QString& senderName,
                           const QString& envelopeSender, const QString& headerSender, const QString& headerRecipient,
                           const QString& envelopeRecipient, const QString& subject, const QString& body) {
    gMailReply.clear();
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        MsgBox(QString::number(int(socket.state())), vbOKOnly, QString());
        return false;
    }
    QString host;
    quint16 port = 25;
    SplitServer(server, &host, &port);
    socket.connectToHost(host, port);
    StatusBarMessage(QStringLiteral("Connecting...."));

    // Sends one command and waits for its code; true means go on, the reverse of WaitForSmtpReply.
    // On failure the socket is aborted, which leaves it unconnected and ready for the next report.
    auto step = [&](const QString& text, const char* code) {
        if (!text.isEmpty()) {
            socket.write(text.toLatin1());
            socket.flush();
        }
        if (WaitForSmtpReply(QString::fromLatin1(code))) {
            socket.abort();
            return false;
        }
        return true;
    };
    const QString myCall = gStation ? gStation->MyCall() : QString();
    // The server speaks first, so nothing is sent here. connectToHost returns before the
    // connection stands, so this wait also covers connecting, and a host that cannot be reached
    // ends as a timeout.
    if (!step(QString(), "220")) return false;
    if (!step(QStringLiteral("HELO ") + myCall + kCrLf, "250")) return false;
    StatusBarMessage(QStringLiteral("Connected"));
    StatusBarMessage(QStringLiteral("Sending Message"));
    if (!step(QStringLiteral("mail from: <") + envelopeSender + QStringLiteral(">") + kCrLf, "250")) return false;
    if (!step(QStringLiteral("rcpt to: <") + envelopeRecipient + QStringLiteral(">") + kCrLf, "250")) return false;
    if (!step(QStringLiteral("data") + kCrLf, "354")) return false;
    const QStringList pieces =
        ProblemReportPieces(senderName, headerSender, headerRecipient, subject, body, QDateTime::currentDateTime());
    QByteArray data = SmtpData(pieces.join(QString()));
    // The closing "." counts only on a line of its own, so the data before it must end with CR LF.
    if (!data.endsWith("\r\n")) data += "\r\n";
    socket.write(data);
    if (!step(QStringLiteral(".") + kCrLf, "250")) return false;
    const bool quitRefused = !step(QStringLiteral("quit") + kCrLf, "221");
    StatusBarMessage(QStringLiteral("Disconnecting"));
    socket.disconnectFromHost();
    // disconnectFromHost may leave the socket closing for a while; the abort makes it unconnected
    // at once, which the check at the start of the next report demands.
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.abort();
    // The message was taken at the "." already; a refused good-bye loses nothing.
    (void)quitRefused;
    return true;
}

// The address and the server are saved as soon as they are given, so cancelling a later question
// does not lose them. An empty answer ends the method before anything is sent.
void EmailProblemReport(const QString& note) {
    QString address = CommonWithVemb::GetSetting(QStringLiteral("emailAddress"), QString());
    if (address.isEmpty()) {
        address = InputBox(QStringLiteral("Please enter your email address:"), kTitle);
        if (address.isEmpty()) return;
        CommonWithVemb::SaveSetting(QStringLiteral("emailAddress"), address);
    }
    QString server = CommonWithVemb::GetSetting(QStringLiteral("smtpAddress"), QString());
    if (server.isEmpty()) {
        server = InputBox(QStringLiteral("Please enter your smtp (outgoing mail server) address:"), kTitle);
        if (server.isEmpty()) return;
        CommonWithVemb::SaveSetting(QStringLiteral("smtpAddress"), server);
    }
    const QString description =
        InputBox(QStringLiteral("Enter a long description of your problem (or cancel to not send email):"), kTitle);
    if (description.isEmpty()) return;

    QString sender = QStringLiteral("Unknown Call ");
    QString subject;
    if (gStation) {
        sender = gStation->MyCall() + QStringLiteral(" - ") + gStation->name();
        if (const auto contest = gStation->CurrentContest()) {
            // Note "Crash", contest "Field" and version 2.1 give "Crash (Field) - 2.1"; without a
            // note it is "Field - 2.1". Without a contest the subject stays empty.
            subject = note.isEmpty() ? contest->name() : note + QStringLiteral(" (") + contest->name() + QLatin1Char(')');
            subject += QStringLiteral(" - ") + contest->Version();
        }
    }
    const bool sent = SendProblemReportMail(MailSocket(), server, sender, address, address, kSupportMailbox,
                                            kSupportMailbox, subject, description);
    StatusBarMessage(sent ? QStringLiteral("Mail Sent") : QStringLiteral("Mail not sent"), !sent);
}

}  // namespace TovoLoggerCommon

namespace SharedCode {

float ProcessorSpeedPercent() {
    QElapsedTimer t;
    t.start();
    // The loop must really run: a counter the optimiser may not drop.
    volatile std::uint32_t steps = 0;
    for (std::uint32_t i = 0; i < 9790000u; ++i) steps = steps + 1;
    // The minimum of 1 ms prevents a division by zero. The result comes to 24900 / ms: a run of
    // 249 ms gives 100 percent, one of 83 ms gives 300.
    const qint64 ms = std::max<qint64>(1, t.elapsed());
    return float(99600.0 / (4.0 * double(ms)));
}

QString OSVersionName() { return QSysInfo::prettyProductName(); }

quint64 TotalPhysicalMemory() {
    struct sysinfo info {};
    // totalram counts units of mem_unit bytes; widening it before the multiplication keeps the
    // product from overflowing where long has 32 bits. A failed call reports 0.
    if (sysinfo(&info) != 0) return 0;
    return quint64(info.totalram) * info.mem_unit;
}

}  // namespace SharedCode
