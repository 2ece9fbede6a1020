#pragma once
// What the live fldigi walks ask of the fldigi the logger started, from outside as the operator's
// machine would: its process, its XML-RPC answers and the numbers it keeps in fldigi.prefs.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QString>
#include <QTcpSocket>

namespace FldigiLiveCalls {

// The process id of the fldigi started with this settings folder; 0 when there is none.
inline qint64 ProcessOf(const QString& configDir) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        const qsizetype at = args.indexOf("--config-dir");
        if (at >= 0 && QString::fromUtf8(args.value(at + 1)) == configDir) return pid;
    }
    return 0;
}

// A number fldigi keeps in its fldigi.prefs; the fallback when absent.
inline int Pref(const QString& configDir, const QString& name, int fallback = -1) {
    QFile prefs(QDir(configDir).absoluteFilePath(QStringLiteral("fldigi.prefs")));
    if (!prefs.open(QIODevice::ReadOnly)) return fallback;
    for (const QByteArray& line : prefs.readAll().split('\n'))
        if (line.startsWith(name.toUtf8() + ':')) return line.mid(name.size() + 1).trimmed().toInt();
    return fallback;
}

// One XML-RPC call to a fldigi on loopback; the answer's value text ("" when none came).
inline QString Call(quint16 port, const QString& method, const QString& text = QString()) {
    QTcpSocket s;
    s.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!s.waitForConnected(2000)) return {};
    const QByteArray params = text.isNull() ? QByteArray()
                                            : "<param><value><string>" + text.toHtmlEscaped().toUtf8() + "</string></value></param>";
    const QByteArray body = "<?xml version=\"1.0\"?><methodCall><methodName>" + method.toUtf8() + "</methodName><params>" +
                            params + "</params></methodCall>";
    s.write("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && !answer.contains("</methodResponse>"))
        if (s.waitForReadyRead(200)) answer += s.readAll();
    static const QRegularExpression value(QStringLiteral("<value>\\s*(?:<(?:string|i4|int|double)>)?([^<]*)"));
    return value.match(QString::fromUtf8(answer)).captured(1);
}

}  // namespace FldigiLiveCalls
