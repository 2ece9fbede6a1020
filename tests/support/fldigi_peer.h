#pragma once
// A live set-up for tests of the fldigi engine: a private X display (Xvfb), a private sound server
// (pulseaudio with a null sink "air" whose monitor is the default source, so what one fldigi
// sends the other hears) and a second fldigi as the station at the other end, driven over its
// XML-RPC port. Everything lives in a temporary folder and is ended by its process id when the
// peer goes. One station per test program: each fldigi start costs seconds.
//
// SkipReason() names a missing program (the test skips with it); Error() a set-up that failed
// although the programs are there (the test fails with it).

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace TestSupport {

class FldigiPeer {
public:
    FldigiPeer();
    ~FldigiPeer();
    FldigiPeer(const FldigiPeer&) = delete;
    FldigiPeer& operator=(const FldigiPeer&) = delete;

    QString SkipReason() const { return m_skip; }
    QString Error() const { return m_error; }
    bool Ready() const { return m_skip.isEmpty() && m_error.isEmpty(); }

    // The test folder (HOME and XDG_RUNTIME_DIR of the programs started here).
    QString Folder() const;
    // DISPLAY for a fldigi the program under test starts (":N").
    QString Display() const { return m_display; }
    // The sound server's socket.
    QString PulseSocket() const;

    // Writes fldigi_def.xml (no update check, PulseAudio on our server) and fldigi.prefs (the
    // FLTK header, version 4.1.23, dual channels, AFC off) into a fldigi settings folder.
    bool PrepareConfigDir(const QString& dir) const;

    // Starts the station's fldigi and waits until it answers (at most timeoutMs).
    bool StartStation(int timeoutMs = 30000);
    quint16 StationPort() const { return m_stationPort; }
    // One XML-RPC call to the station: the answer's body, empty when none came within 2 s.
    // paramsXml is the inside of <params>, e.g. "<param><value><string>x</string></value></param>".
    QByteArray StationCall(const QString& method, const QByteArray& paramsXml = {}) const;
    // The text of the station's answer value (typed or untyped string, or a number's digits).
    QString StationText(const QString& method, const QByteArray& paramsXml = {}) const;
    // What the station has decoded since the last asking (fldigi's UTF-8 text).
    QString StationReceived() const;
    // Sends the text in the station's modem and returns to receive when it is sent.
    bool StationSend(const QString& text) const;
    // As a station repeats a call nobody answered: sends the text, and again each time it has
    // gone out, until heard() holds (the other side has one clean copy) or timeoutMs has passed.
    // Audio between two programs on a busy machine may garble a copy; the next one may be clean.
    bool StationRepeatUntil(const QString& text, const std::function<bool()>& heard, int timeoutMs) const;

    // A free TCP port on loopback, given back at once.
    static quint16 FreePort();

private:
    bool StartXvfb();
    bool StartPulse();
    void End(QProcess& p);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_skip;
    QString m_error;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_pulse;
    QProcess m_station;
    quint16 m_stationPort = 0;
};

// Sets an environment variable for the test's time (the fldigi the program starts reads its
// display, home and port from there).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace TestSupport
