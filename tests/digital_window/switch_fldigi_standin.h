#pragma once
// A stand-in fldigi for the engine-switch and restart tests of window 1 and for the walks in
// the running program (which get its port through their own environment): a small program that
// notes its process id in its settings folder and waits, and a stand-in XML-RPC server that
// answers as fldigi only while that program runs (or not at all while it is told to be
// silent), keeps the modem it is given and ends the program when fldigi is told to terminate.
// The desktop has a sound server meanwhile (something answers on its socket), so the fldigi the
// window starts is given sound.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QString>
#include <csignal>
#include <mutex>
#include <sys/types.h>

#include "tests/digital_engines/fldigi_fake_server.h"

namespace SwitchTest {

class FldigiStandIn {
public:
    FldigiStandIn() {
        m_oldPorts = qgetenv("TOVO_TEST_PORTS");
        qputenv("TOVO_TEST_PORTS", QStringLiteral("7362:%1,7366:%1").arg(server.Port()).toUtf8());
        server.SetReply([this](const FldigiTest::RecordedCall& call) { return Reply(call); });
        m_oldPulse = qgetenv("PULSE_SERVER");
        if (m_soundFolder.isValid() && m_sound.listen(m_soundFolder.filePath(QStringLiteral("sound.sock"))))
            qputenv("PULSE_SERVER", "unix:" + m_sound.fullServerName().toUtf8());
    }
    ~FldigiStandIn() {
        qputenv("TOVO_TEST_PORTS", m_oldPorts);
        qputenv("PULSE_SERVER", m_oldPulse);
    }

    // The program's text (written by the test where it likes) and the file its pid goes to.
    static QByteArray Program() { return "#!/bin/sh\necho $$ > pid.txt\nexec sleep 120\n"; }
    // For a walk: the program written into the data folder (bin/fake-fldigi), where the logger
    // starts it as fldigi; it notes its pid in fldigi's settings folder. Empty if not written.
    QString InstallProgramIn(const QString& home) {
        const QString program = QDir(home).absoluteFilePath(QStringLiteral("bin/fake-fldigi"));
        QDir().mkpath(QFileInfo(program).absolutePath());
        QFile f(program);
        if (!f.open(QIODevice::WriteOnly) || f.write(Program()) < 0) return {};
        f.close();
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        SetPidFile(QDir(home).absoluteFilePath(QStringLiteral("fldigi1/pid.txt")));
        return program;
    }
    QString PidFile() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pidFile;
    }
    void SetPidFile(const QString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pidFile = path;
    }
    QString Modem() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_modem;
    }
    // The operator picks a modem in fldigi's own window (as fldigi names it: "QPSK63").
    void SetModem(const QString& modem) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_modem = modem;
    }
    void SetSilent(bool silent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_silent = silent;
    }
    // The process id of the running stand-in, 0 when none runs.
    qint64 Pid() {
        std::lock_guard<std::mutex> lock(m_mutex);
        QFile f(m_pidFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    FldigiTest::FakeServer server;

private:
    QByteArray Reply(const FldigiTest::RecordedCall& call) {
        using FldigiTest::FakeServer;
        std::lock_guard<std::mutex> lock(m_mutex);
        const QString& m = call.method;
        if (m == QLatin1String("fldigi.name"))
            return !m_silent && QFile::exists(m_pidFile) ? FakeServer::Untyped(QStringLiteral("fldigi")) : FakeServer::Http("", 503);
        if (m == QLatin1String("modem.set_by_name")) {
            m_modem = call.params.value(0).text;
            return FakeServer::Untyped(m_modem);
        }
        if (m == QLatin1String("modem.get_name")) return FakeServer::Untyped(m_modem);
        if (m == QLatin1String("text.get_rx_length")) return FakeServer::Answer(FldigiXmlRpc::Value::Int(0));
        if (m == QLatin1String("rx.get_data") || m == QLatin1String("tx.get_data") || m == QLatin1String("text.get_rx"))
            return FakeServer::Answer(FldigiXmlRpc::Value::Base64(QByteArray()));
        if (m == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(QStringLiteral("rx"));
        if (m == QLatin1String("fldigi.terminate")) {
            QFile f(m_pidFile);
            if (f.open(QIODevice::ReadOnly)) ::kill(pid_t(f.readAll().trimmed().toLongLong()), SIGTERM);
            QFile::remove(m_pidFile);
        }
        return FakeServer::Untyped(QString());
    }

    std::mutex m_mutex;
    QString m_pidFile;
    QString m_modem = QStringLiteral("RTTY");
    bool m_silent = false;
    QByteArray m_oldPorts;
    QByteArray m_oldPulse;
    QTemporaryDir m_soundFolder;
    QLocalServer m_sound;
};

}  // namespace SwitchTest
