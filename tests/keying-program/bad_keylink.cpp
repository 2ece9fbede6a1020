// A keying program gone wrong, started by the logger's keying object in place of keylink: it
// takes the connection and answers with a frame that cannot be believed, then keeps sending.
//   TOVO_BAD_FRAME=long  a header announcing 4 GB, then junk (the default)
//   TOVO_BAD_FRAME=list  a small frame whose argument announces 4 G list entries
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaType>
#include <QTimer>

namespace {

QByteArray BadFrame(const QByteArray& mode) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    if (mode == "list") {
        QByteArray payload;
        QDataStream body(&payload, QIODevice::WriteOnly);
        body.setVersion(QDataStream::Qt_6_4);
        body << quint8(5) << quint32(0) << QString("CWInt") << QString("OnComm") << quint32(1)
             << quint32(QMetaType::QStringList) << qint8(0) << quint32(0xFFFFFFFFu);
        out << quint32(payload.size());
        bytes.append(payload);
    } else {
        out << quint32(0xFFFFFFFFu);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"server", "", "name"}, {"block", "", "name"}, {"fd-channel", "", "fd"}, {"parent", "", "pid"}});
    parser.process(app);
    QLocalServer server;
    QLocalServer::removeServer(parser.value("server"));
    if (!server.listen(parser.value("server"))) return 4;
    const QByteArray mode = qgetenv("TOVO_BAD_FRAME");
    QTimer flood;
    QObject::connect(&server, &QLocalServer::newConnection, &app, [&] {
        QLocalSocket* logger = server.nextPendingConnection();
        QObject::connect(logger, &QLocalSocket::disconnected, &app, &QCoreApplication::quit);
        logger->write(BadFrame(mode));
        // What follows the bad header: 64 KB every 10 ms, as long as the logger listens.
        QObject::connect(&flood, &QTimer::timeout, logger, [logger] { logger->write(QByteArray(64 * 1024, 'x')); });
        flood.start(10);
    });
    // Never outlives its test.
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    return app.exec();
}
