/*
 * Lets hamlib's rigctl talk to a scripted radio and records what it writes. Run starts rigctl on
 * the terminal side of a PtyPair and reads the master side; Commands cuts the bytes into commands
 * by the chosen framing, and Answer supplies the reply to each. Writes builds on Run to look for
 * one expected command. CI-V replies come from built-in rules and the two stored frequencies, the
 * other framings from the map given to the constructor. SocatPtyPair stands apart and offers two
 * linked device paths.
 */
#include "tests/support/hamlib_rig.h"
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace TestSupport {

// ================================================================ socat pair

QString SocatPtyPair::Socat() { return QStandardPaths::findExecutable(QStringLiteral("socat")); }

// Each early return leaves m_open false, so IsOpen() tells whether the pair can be used.
SocatPtyPair::SocatPtyPair() {
    const QString socat = Socat();
    if (socat.isEmpty() || !m_dir.isValid()) return;
    // Raw mode without echo passes bytes unchanged both ways; a terminal's usual line handling
    // would alter carriage returns and send input back.
    m_socat.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + EndA(), QStringLiteral("pty,raw,echo=0,link=") + EndB()});
    if (!m_socat.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    // A started socat has not necessarily made its links yet, so both paths are polled for up to 5
    // s.
    while (t.elapsed() < 5000) {
        if (QFileInfo::exists(EndA()) && QFileInfo::exists(EndB())) {
            m_open = true;
            return;
        }
        QThread::msleep(10);
    }
}

// Runs before the members are destroyed, so socat is stopped while the folder with its links still
// exists.
SocatPtyPair::~SocatPtyPair() {
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(2000)) m_socat.kill();
        m_socat.waitForFinished(2000);
    }
}

// ================================================================ rigctl and the responder

QString HamlibRig::Rigctl() { return QStandardPaths::findExecutable(QStringLiteral("rigctl")); }

QString HamlibRig::Unavailable() {
    if (Rigctl().isEmpty()) return QStringLiteral("hamlib's rigctl is not installed (package libhamlib-utils): skipped");
    if (SocatPtyPair::Socat().isEmpty()) return QStringLiteral("socat is not installed: skipped");
    return {};
}

HamlibRig::HamlibRig(int model, Framing framing, Answers answers)
    : m_model(model), m_framing(framing), m_answers(std::move(answers)) {
    // CI-V sends a frequency as BCD with the lowest digits first: 00 50 02 14 00 read from the
    // back is 00 14 02 50 00, or 14025000 Hz.
    m_civFreq[0] = QByteArray::fromHex("0050021400");  // 14.025000 MHz
    m_civFreq[1] = QByteArray::fromHex("0060021400");  // 14.026000 MHz
}

// Each command keeps its terminator, so the sizes add up to the bytes used, which Run relies on.
// An unfinished tail is left out: "FA;IF" gives only "FA;", and 12 bytes in five-byte blocks give
// two commands.
QList<QByteArray> HamlibRig::Commands(const QByteArray& written) const {
    QList<QByteArray> commands;
    QByteArray current;
    for (int i = 0; i < written.size(); ++i) {
        current.append(written[i]);
        const char c = written[i];
        const bool end = (m_framing == Semicolon && c == ';') || (m_framing == CarriageReturn && c == '\r') ||
                         (m_framing == FiveByteBlocks && current.size() == 5) ||
                         (m_framing == CIV && static_cast<quint8>(c) == 0xFD);
        if (end) {
            commands << current;
            current.clear();
        }
    }
    return commands;
}

// An empty result means the radio stays silent, as for a command the map does not hold. For
// five-byte blocks only the last byte is looked up, so the four parameter bytes make no
// difference.
QByteArray HamlibRig::Answer(const QByteArray& command) {
    if (m_framing == FiveByteBlocks) {
        const auto it = m_answers.find(command.right(1));
        return it == m_answers.end() ? QByteArray() : it->second;
    }
    if (m_framing != CIV) {
        const auto it = m_answers.find(command);
        return it == m_answers.end() ? QByteArray() : it->second;
    }
    if (command.size() < 5) return {};
    // The echo of the shared bus, then the radio's answer to the controller.
    const QByteArray body = command.mid(4, command.size() - 5);
    // The reply swaps the addresses: it goes to E0 and comes from whichever radio address the
    // command named. For FE FE 94 E0 03 FD the answer is that frame again, followed by FE FE E0 94
    // 03 00 50 02 14 00 FD.
    QByteArray reply = QByteArray::fromHex("FEFEE0");
    reply.append(command[2]);
    const auto frame = [&](const QByteArray& data) { return reply + data + QByteArray::fromHex("FD"); };
    QByteArray answer = command;
    const quint8 cmd = body.isEmpty() ? 0 : static_cast<quint8>(body[0]);
    if (cmd == 0x03)
        answer += frame(QByteArray::fromHex("03") + m_civFreq[0]);
    else if (cmd == 0x04)
        answer += frame(QByteArray::fromHex("040101"));
    else if (body == QByteArray::fromHex("07B0")) {
        // The exchange lasts as long as this object, also over several Run calls: after it, a
        // frequency read (03) gives 14.026 MHz until the next exchange.
        std::swap(m_civFreq[0], m_civFreq[1]);
        answer += frame(QByteArray::fromHex("FB"));
    } else if (body == QByteArray::fromHex("18"))
        answer += frame(QByteArray::fromHex("1801"));
    else if (body.size() == 1 && cmd == 0x0F)
        answer += frame(QByteArray::fromHex("0F00"));
    else if (body.size() == 2 && (cmd == 0x1A || cmd == 0x1C || cmd == 0x15 || cmd == 0x16))
        answer += frame(body + QByteArray::fromHex("00"));
    else if (cmd == 0x25 || cmd == 0x26)
        answer += frame(QByteArray::fromHex("FA"));  // not on this radio
    else
        answer += frame(QByteArray::fromHex("FB"));
    return answer;
}

QByteArray HamlibRig::Run(const QStringList& command, const std::function<bool(const QByteArray&)>& done,
                          int timeoutMs) {
    // rigctl opens the terminal side of a pseudo-terminal and the responder plays the radio on
    // its other side: no relay between them to be slow on a busy machine.
    PtyPair pair;
    if (!pair.IsOpen()) return {};
    const int fd = pair.MasterFd();

    QProcess rigctl;
    // Short waits: the responder answers at once, and the test ends as soon as the command is seen.
    rigctl.start(Rigctl(), QStringList{QStringLiteral("-m"), QString::number(m_model), QStringLiteral("-r"),
                                       pair.SlaveName(), QStringLiteral("-C"),
                                       QStringLiteral("timeout=200,retry=0,post_write_delay=0,write_delay=0")} +
                               command);
    // One buffer keeps everything for done() and the caller; the other holds only bytes not yet
    // answered, so no command is answered twice.
    QByteArray written;
    QByteArray pending;
    QElapsedTimer t;
    t.start();
    qint64 exitedAt = -1;
    if (rigctl.waitForStarted(5000)) {
        while (t.elapsed() < timeoutMs && !done(written)) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    written.append(buffer, n);
                    pending.append(buffer, n);
                    const QList<QByteArray> commands = Commands(pending);
                    int used = 0;
                    for (const QByteArray& c : commands) used += c.size();
                    // A command split over two reads waits here: after "FA;IF" three bytes are
                    // removed and "IF" stays until its semicolon arrives.
                    pending.remove(0, used);
                    for (const QByteArray& c : commands) {
                        const QByteArray answer = Answer(c);
                        if (!answer.isEmpty()) (void)::write(fd, answer.constData(), static_cast<size_t>(answer.size()));
                    }
                    continue;
                }
            }
            // What rigctl wrote last may still be on its way through socat.
            if (rigctl.state() == QProcess::NotRunning) {
                if (exitedAt < 0)
                    exitedAt = t.elapsed();
                else if (t.elapsed() - exitedAt > 300)
                    break;
            }
        }
    }
    // The loop may end with rigctl still at work, since done() can hold before it has finished; it
    // must be gone before its QProcess is destroyed.
    rigctl.kill();
    rigctl.waitForFinished(3000);
    return written;
}

// The match is on a whole command with its terminator, so expecting "FA;" is not met by
// "FA00014025000;". The bytes are handed back through written on failure too, which lets a test
// show what came instead.
bool HamlibRig::Writes(const QStringList& command, const QByteArray& expected, QByteArray* written) {
    const auto seen = [&](const QByteArray& bytes) { return Commands(bytes).contains(expected); };
    const QByteArray all = Run(command, seen);
    if (written) *written = all;
    return seen(all);
}

}  // namespace TestSupport
