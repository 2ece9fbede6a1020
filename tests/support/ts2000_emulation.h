#pragma once
// Hamlib's dummy radio seen as a Kenwood TS-2000: rigctld serves the dummy on a loopback port,
// and rigctlcom speaks the TS-2000's CAT protocol for it on one end of a socat pseudo-terminal
// pair; the program's radio opens the other end (RadioDevice()). Dummy() turns the dummy as
// the operator's hand would (`rigctl F 14026500`, `M CW 500`).
//
// Hamlib 4.5's rigctlcom answers "IF;" only when the dummy reports its PTT (rigctld -P RIG),
// and it ends with a memory fault on "IF;" while the dummy's passband is wider than about
// 2.4 kHz (its FM start-up mode has 15 kHz) on the VFO it reads, which after the TS-2000's
// start-up commands may be VFO B: Start() therefore puts every VFO of the dummy in a mode with
// a 500 Hz passband before rigctlcom runs, and every mode change here names a narrow passband.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

class SocatPtyPair;

class Ts2000Emulation {
public:
    Ts2000Emulation();
    ~Ts2000Emulation();
    Ts2000Emulation(const Ts2000Emulation&) = delete;
    Ts2000Emulation& operator=(const Ts2000Emulation&) = delete;

    // Before Start(): rigctlcom logs every command it receives, for CommandsHeard(). Hamlib
    // 4.5's emulation answers a mode command ("MD3;") without passing it on to the dummy, so a
    // mode the program sets is seen only there.
    void RecordCommands() { m_record = true; }
    // The TS-2000 commands rigctlcom received so far, in order ("FA00014100000;", "MD3;").
    QStringList CommandsHeard() const;

    // Why it cannot run here, or empty.
    static QString Unavailable();
    // Starts both programs with the dummy on kHz in mode (a hamlib mode name: LSB, USB, CW,
    // CWR, RTTY, RTTYR); false with the reason in Error().
    bool Start(double kHz, const QString& mode);
    // Runs `rigctl -m 2 -r 127.0.0.1:<port>` with the arguments; false when it fails.
    bool Dummy(const QStringList& arguments) { return RunRigctl(arguments, nullptr); }
    // The same, returning what rigctl printed (trimmed); empty when it fails. `f` reads the
    // dummy's frequency in Hz, `m` its mode and passband on two lines.
    QString Query(const QStringList& arguments);
    // The first line of what rigctl printed for one read: Reads("f") is the frequency in Hz,
    // Reads("m") the mode, Reads("s") whether split is on; empty when rigctl failed.
    QString Reads(const QString& read);
    // Sets the dummy's mode with a 500 Hz passband.
    bool SetMode(const QString& mode) { return Dummy({QStringLiteral("M"), mode, QStringLiteral("500")}); }
    // The device the program's radio port opens.
    QString RadioDevice() const;
    // rigctlcom still runs (it has not ended on a reply it could not make).
    bool IsRunning() const;
    QString Error() const { return m_error; }

private:
    bool RunRigctl(const QStringList& arguments, QString* output);

    std::unique_ptr<SocatPtyPair> m_pair;
    QProcess m_daemon;
    QProcess m_com;
    int m_port = 0;
    bool m_record = false;
    QTemporaryDir m_logDir;
    QString m_error;
};

}  // namespace TestSupport
