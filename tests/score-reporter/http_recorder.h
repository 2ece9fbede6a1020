#pragma once
// A small HTTP server on 127.0.0.1 that records each request and answers it with a fixed body.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace TestSupport {

struct RecordedRequest {
    QByteArray requestLine;                 // "POST /postscore.aspx HTTP/1.1"
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

class HttpRecorder : public QObject {
    Q_OBJECT
public:
    HttpRecorder();
    quint16 Port() const { return m_server.serverPort(); }
    QString Url(const QString& path) const;

    QList<RecordedRequest> requests;
    QByteArray answer = "Score received";

private:
    void Serve(class QTcpSocket* socket);
    QTcpServer m_server;
};

// Collects the URLs the program hands to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

}  // namespace TestSupport
