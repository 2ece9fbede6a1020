#pragma once
// Hamlib's rigctl as a peer for our CAT bytes. socat links two pseudo-terminals; rigctl opens
// one end as its radio's serial port, and on the other end a small responder of ours plays
// the radio: it answers the reads the backend makes (identity, frequency, mode, the CI-V
// echo and FB) and records every byte rigctl writes. A test then finds the command that
// rigctl wrote for an act among its own reads and compares it with ours.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>

namespace TestSupport {

// Two linked pseudo-terminals, each with a device path (EndA(), EndB()).
class SocatPtyPair {
public:
    SocatPtyPair();
    ~SocatPtyPair();
    SocatPtyPair(const SocatPtyPair&) = delete;
    SocatPtyPair& operator=(const SocatPtyPair&) = delete;

    static QString Socat();  // the program, empty when not installed
    bool IsOpen() const { return m_open; }
    QString EndA() const { return m_dir.path() + QStringLiteral("/a"); }
    QString EndB() const { return m_dir.path() + QStringLiteral("/b"); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    bool m_open = false;
};

class HamlibRig {
public:
    // How the responder splits what rigctl writes into commands.
    enum Framing {
        Semicolon,       // Kenwood, Elecraft, Flex and Yaesu text commands
        CarriageReturn,  // Ten-Tec and Alinco
        FiveByteBlocks,  // older Yaesu: four parameter bytes and the instruction byte
        CIV,             // FE FE ... FD frames
    };

    static QString Rigctl();  // empty when libhamlib-utils is not installed
    // Why a test cannot run here, or empty.
    static QString Unavailable();

    // Answers by command: the whole command text with its terminator (Semicolon and
    // CarriageReturn), or the instruction byte alone (FiveByteBlocks). CI-V needs none: the
    // responder echoes each frame and answers as a radio with two receivers would.
    using Answers = std::map<QByteArray, QByteArray>;

    HamlibRig(int model, Framing framing, Answers answers = {});

    // Runs `rigctl -m <model> -r <end A> <command>`; returns every byte rigctl wrote, as soon
    // as `done` holds for them (or what came within timeoutMs).
    QByteArray Run(const QStringList& command, const std::function<bool(const QByteArray&)>& done,
                   int timeoutMs = 8000);
    // Runs the command until rigctl has written `expected` as a whole command.
    bool Writes(const QStringList& command, const QByteArray& expected, QByteArray* written = nullptr);

    // Splits what rigctl wrote into its commands.
    QList<QByteArray> Commands(const QByteArray& written) const;

private:
    QByteArray Answer(const QByteArray& command);

    int m_model;
    Framing m_framing;
    Answers m_answers;
    // The CI-V radio's main and sub frequencies (BCD, five bytes); an exchange swaps them.
    QByteArray m_civFreq[2];
};

}  // namespace TestSupport
