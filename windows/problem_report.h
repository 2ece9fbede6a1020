#pragma once
// The problem report: the operator's description and a snapshot of the program's state,
// mailed to the support mailbox over SMTP from inside the program.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/support_mailbox.h"

class QDateTime;
class QTcpSocket;

namespace TovoLoggerCommon {

// The last data received on the mail socket; emptied before the dialogue and after each
// accepted reply.
inline QString gMailReply;

// Parts of the report that belong to windows of their own; each answers "" while its window
// is not there.
struct ProblemReportSources {
    std::function<QString()> BandMapDescription[2];  // band maps 1 and 2, "" when closed
    std::function<QString()> TelnetText;            // the packet window's telnet text
    std::function<QString()> PacketText;            // the packet window's packet text
};
inline ProblemReportSources gProblemReportSources;

// The socket the mailer talks through; what arrives on it replaces gMailReply.
QTcpSocket& MailSocket();

// Asks for the addresses (when not yet saved) and the description, then mails the report.
// "Mail Sent" or "Mail not sent" on the status line.
void EmailProblemReport(const QString& note);

// The SMTP dialogue. "server" may carry a port ("host:2525"); 25 otherwise. True when the
// server took the message. A refused or missing reply ends it with a "Mail Error" box.
bool SendProblemReportMail(QTcpSocket& socket, const QString& server, const QString& senderName,
                           const QString& envelopeSender, const QString& headerSender, const QString& headerRecipient,
                           const QString& envelopeRecipient, const QString& subject, const QString& body);

// False when the reply with that code came; true (after a box) on a refused reply or when
// none came within the wait (50 seconds).
bool WaitForSmtpReply(const QString& code);
// Tests shorten the wait; 0 restores the 50 seconds.
void SetSmtpReplyTimeout(int ms);

// The message as the report sends it: the header lines and the pieces of the snapshot.
QStringList ProblemReportPieces(const QString& senderName, const QString& headerSender,
                                const QString& headerRecipient, const QString& subject, const QString& body,
                                const QDateTime& now);
// "Mon, 14 Dec 2026 07:50:00 +0100": the date of the mail header, with the computer's offset.
QString MailDateText(const QDateTime& local);
// The data phase of a message: every line ended by CR LF and a leading "." doubled, so no
// line of the report can end the message early.
QByteArray SmtpData(const QString& message);

// The ini path, CR, and the first 500,000 characters of the ini file.
QString IniFileText();

}  // namespace TovoLoggerCommon

namespace SharedCode {

// The processor's speed in percent of a 2.4 GHz reference machine.
float ProcessorSpeedPercent();
QString OSVersionName();
// Bytes of physical memory.
quint64 TotalPhysicalMemory();

}  // namespace SharedCode
