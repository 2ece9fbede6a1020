/*
 * Turns host names into IPv4 addresses, lists the local ones and downloads a web resource to a
 * file or into text. A look-up goes through one process-wide replaceable resolver, with the
 * system's look-up used while that is empty. A download runs a nested event loop until the reply
 * finishes, so the caller waits while its thread's other events are still handled.
 */
#include "core/network_helpers.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "core/status_trace.h"

namespace SharedCode {

namespace {

HostResolver& Resolver() {
    static HostResolver resolver;
    return resolver;
}

// Blocks the calling thread until the look-up ends; a name with only IPv6 addresses gives "".
QString SystemLookup(const QString& name) {
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError) return {};
    for (const QHostAddress& a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return {};
}

}  // namespace

bool IsIPAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < 0 || value > 255) return false;
    }
    return true;
}

QString ResolveIPAddress(const QString& host) { return IsIPAddress(host) ? host : HostAddress(host); }

void SetHostResolver(HostResolver resolver) { Resolver() = std::move(resolver); }

QString HostAddress(const QString& hostName) {
    const QString found = Resolver() ? Resolver()(hostName) : SystemLookup(hostName);
    if (!found.isEmpty()) return found;
    const qsizetype dot = hostName.indexOf(QLatin1Char('.'));
    // No dot, or a leading one, leaves no shorter name to try, which ends the recursion.
    if (dot <= 0) return {};
    // Cuts at the first dot, so "a.b.example" is retried once as "a", never as "a.b".
    return HostAddress(hostName.left(dot));
}

QString DottedAddress(const QString& fourByteText) {
    QStringList parts;
    for (const QChar c : fourByteText.left(4)) parts << QString::number(c.unicode());
    return parts.join(QLatin1Char('.'));
}

// Success with a path and an empty resource also return "", so only *error tells them from a
// failure.
QString DownloadUrl(const QString& url, const QString& path, QString* error, const DownloadProgress& progress) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QString();
    };
    if (error) error->clear();

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VB Project"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    std::unique_ptr<QSaveFile> file;
    if (!path.isEmpty()) {
        file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly)) return fail(path + QStringLiteral(": ") + file->errorString());
    }

    QByteArray text;
    std::int64_t total = 0;
    bool writeFailed = false;
    bool statusOk = true;
    QNetworkReply* reply = manager.get(request);
    // Blocks of 2048 bytes: a short block only at the end.
    auto take = [&](bool atEnd) {
        // The body of an error page is neither stored nor counted as progress.
        if (!statusOk) return;
        // A 5000-byte resource reports 2048, 4096 and, from the final call, 5000.
        while (reply->bytesAvailable() >= 2048 || (atEnd && reply->bytesAvailable() > 0)) {
            const QByteArray block = reply->read(2048);
            if (block.isEmpty()) break;
            total += block.size();
            if (progress)
                progress(total);
            else
                TovoLoggerCommon::StatusBarMessage(QString::number(total) + QStringLiteral(" bytes read."));
            if (file) {
                if (file->write(block) != block.size()) writeFailed = true;
            } else {
                text += block;
            }
        }
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) statusOk = false;
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { take(false); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Entering the loop after the finished signal has passed would wait forever.
    if (!reply->isFinished()) loop.exec();
    // Picks up the last bytes, which the readyRead handler leaves while they are fewer than 2048.
    take(true);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString why;
    // Tested before the network error, since Qt reports one for statuses such as 404 too; a reply
    // without an HTTP status skips this test.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        why = url + QStringLiteral(": HTTP status ") + QString::number(status.toInt()) + QLatin1Char(' ') +
              reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    else if (reply->error() != QNetworkReply::NoError)
        why = url + QStringLiteral(": ") + reply->errorString();
    else if (writeFailed)
        why = path + QStringLiteral(": ") + (file ? file->errorString() : QString());
    reply->deleteLater();
    if (!why.isEmpty()) {
        if (file) file->cancelWriting();
        return fail(why);
    }
    if (file) {
        // Only here does the temporary file replace the one at path.
        if (!file->commit()) return fail(path + QStringLiteral(": ") + file->errorString());
        return {};
    }
    return QString::fromLatin1(text);
}

}  // namespace SharedCode

namespace TovoLoggerCommon {

QStringList LocalIPAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol) addresses << a.toString();
        }
    }
    return addresses;
}

}  // namespace TovoLoggerCommon
