/*
 * Plays the radio's end of a CI-V line on the master side of a pseudo-terminal. A thread collects
 * bytes, cuts them into frames, echoes each one, records it and answers those for its own address
 * from the state the test has set. The test changes and reads that state from its own thread, so
 * one mutex guards it; writes to the line happen outside the lock. The receive buffer belongs to
 * the thread alone and needs no lock.
 */
#include "tests/support/civ_radio.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/pty_pair.h"

namespace TestSupport {

namespace {

// A frame is two preamble bytes, destination, source, command, optional data and one end byte.
constexpr char kPreamble = char(0xFE);
constexpr char kEnd = char(0xFD);
constexpr int kController = 0xE0;

// Reads one byte as two decimal digits: 0x25 gives 2 * 10 + 5 = 25. The cast keeps bytes from 0x80
// up from turning negative where char is signed.
int Bcd2(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return (b >> 4) * 10 + (b & 0x0F);
}

// Walks from the last byte because the lowest digits come first: 00 50 02 14 00 builds 0, 14,
// 1402, 140250 and then 14025000. No bytes give 0.
qint64 FromBcd(const QByteArray& bytes) {
    qint64 value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) value = value * 100 + Bcd2(bytes[i]);
    return value;
}

}  // namespace

// Writes exactly the asked number of bytes, two digits each: 14025000 in 5 bytes becomes 00 50 02
// 14 00. Digits that do not fit are dropped, and the value must not be negative.
QByteArray CivRadio::Bcd(qint64 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) {
        const int two = int(value % 100);
        out += char(((two / 10) << 4) | (two % 10));
        value /= 100;
    }
    return out;
}

CivRadio::CivRadio(PtyPair& pty, int address, int frequencyBytes)
    : m_fd(pty.MasterFd()), m_address(address), m_frequencyBytes(frequencyBytes) {
    // Started in the body, when all members exist, because Run uses them at once. The descriptor
    // is borrowed, so the PtyPair must outlive this object.
    m_thread = std::thread([this] { Run(); });
}

// Run sees the flag after at most one 10 ms poll when the line is idle. The join must come before
// the members go, since the thread still uses them.
CivRadio::~CivRadio() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void CivRadio::SetFrequency(qint64 hz, int vfo) {
    std::lock_guard lock(m_mutex);
    m_freq[vfo ? 1 : 0] = hz;
}
void CivRadio::SetMode(int modeByte, int filterByte) {
    std::lock_guard lock(m_mutex);
    m_mode = modeByte;
    m_filter = filterByte;
}
void CivRadio::SetDataMode(int value) {
    std::lock_guard lock(m_mutex);
    m_dataMode = value;
}
void CivRadio::SetSplit(bool on) {
    std::lock_guard lock(m_mutex);
    m_split = on;
}
void CivRadio::SetRit(int hz, bool on) {
    std::lock_guard lock(m_mutex);
    m_ritHz = hz;
    m_ritOn = on;
}
void CivRadio::SetAFLevel(int level) {
    std::lock_guard lock(m_mutex);
    m_level = level;
}
// Replaces any count left for that command instead of adding to it; 0 ends the refusals.
void CivRadio::Refuse(int commandByte, int times) {
    std::lock_guard lock(m_mutex);
    m_refuse[commandByte] = times;
}
qint64 CivRadio::Frequency(int vfo) const {
    std::lock_guard lock(m_mutex);
    return m_freq[vfo ? 1 : 0];
}
int CivRadio::ModeByte() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}
bool CivRadio::Split() const {
    std::lock_guard lock(m_mutex);
    return m_split;
}
QList<QByteArray> CivRadio::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}
int CivRadio::ReceivedCount(int commandByte) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    // Byte 4, after the preamble and the two addresses, is the command. Frames for other addresses
    // count too.
    for (const QByteArray& f : m_received) n += f.size() > 4 && static_cast<unsigned char>(f[4]) == commandByte;
    return n;
}

void CivRadio::SendTransceive(qint64 hz) {
    QByteArray frame;
    {
        std::lock_guard lock(m_mutex);
        // The new frequency is stored before the frame goes out, so a read prompted by the frame
        // gets the same value.
        m_freq[m_vfo] = hz;
        frame = QByteArray(2, kPreamble) + char(0x00) + char(m_address) + char(0x00) + Bcd(hz, m_frequencyBytes) + kEnd;
    }
    Write(frame);
}

void CivRadio::Write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from there; an error drops
        // the rest.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) return;
        done += n;
    }
}

void CivRadio::Run() {
    while (!m_stop) {
        pollfd p{m_fd, POLLIN, 0};
        // The short timeout lets the loop look at m_stop even when nothing arrives.
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
        char chunk[256];
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n <= 0) continue;
        m_buffer.append(chunk, n);
        // One read may bring several frames, or only part of one.
        for (;;) {
            const qsizetype start = m_buffer.indexOf(QByteArray(2, kPreamble));
            if (start < 0) {
                m_buffer.clear();
                break;
            }
            const qsizetype end = m_buffer.indexOf(kEnd, start);
            if (end < 0) {
                // An unfinished frame stays in the buffer from its preamble on, and the next read
                // completes it.
                m_buffer.remove(0, start);
                break;
            }
            const QByteArray frame = m_buffer.mid(start, end - start + 1);
            m_buffer.remove(0, end + 1);
            Handle(frame);
        }
    }
}

void CivRadio::Handle(const QByteArray& frame) {
    // The bus repeats what the controller wrote.
    Write(frame);
    // Six bytes is the shortest frame with a command; below that data[0] would not exist.
    if (frame.size() < 6) return;
    QByteArray answer;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the address check, so frames for other radios are kept as well.
        m_received << frame;
        if (static_cast<unsigned char>(frame[2]) != m_address) return;
        const QByteArray data = frame.mid(4, frame.size() - 5);
        const int command = static_cast<unsigned char>(data[0]);
        if (auto it = m_refuse.find(command); it != m_refuse.end() && it->second > 0) {
            // A refused frame never reaches Answer, so a refused set leaves the state unchanged.
            --it->second;
            answer = QByteArray(1, char(0xFA));
        } else {
            answer = Answer(data);
        }
        answer = QByteArray(2, kPreamble) + char(kController) + char(m_address) + answer + kEnd;
    }
    Write(answer);
}

// Called with the lock held: the data of the answer to a frame's data, after its effect.
QByteArray CivRadio::Answer(const QByteArray& data) const {
    auto* self = const_cast<CivRadio*>(this);
    const int command = static_cast<unsigned char>(data[0]);
    const QByteArray args = data.mid(1);
    const QByteArray ok(1, char(0xFB));
    // A missing argument gives -1, which no byte value can equal.
    const auto sub = [&](int i) { return args.size() > i ? static_cast<unsigned char>(args[i]) : -1; };
    switch (command) {
        case 0x03: return data.left(1) + Bcd(m_freq[m_vfo], m_frequencyBytes);
        case 0x04: return data.left(1) + char(m_mode) + char(m_filter);
        case 0x00:
        case 0x05: self->m_freq[m_vfo] = FromBcd(args); return ok;
        case 0x06:
            self->m_mode = sub(0);
            if (args.size() > 1) self->m_filter = sub(1);
            return ok;
        case 0x07:
            if (sub(0) == 0x00 || sub(0) == 0xD0) self->m_vfo = 0;
            if (sub(0) == 0x01 || sub(0) == 0xD1) self->m_vfo = 1;
            // Exchanges the contents only; the selected VFO stays selected.
            if (sub(0) == 0xB0) std::swap(self->m_freq[0], self->m_freq[1]);
            return ok;
        case 0x0F:
            // No argument means a read, an argument means a set.
            if (args.isEmpty()) return data.left(1) + char(m_split ? 1 : 0);
            self->m_split = sub(0) == 1;
            return ok;
        case 0x1A:
            if (sub(0) == 0x06 && args.size() == 1) return data.left(2) + char(m_dataMode) + char(m_dataMode ? 1 : 0);
            if (sub(0) == 0x06) self->m_dataMode = sub(1);
            return ok;
        case 0x21:
            // The offset goes out as magnitude and then sign: -150 Hz answers 50 01 01.
            if (sub(0) == 0x00 && args.size() == 1)
                return data.left(2) + Bcd(std::abs(m_ritHz), 2) + char(m_ritHz < 0 ? 1 : 0);
            if (sub(0) == 0x01 && args.size() == 1) return data.left(2) + char(m_ritOn ? 1 : 0);
            return ok;
        case 0x14:
            // Hundreds come first here, unlike in a frequency: level 128 answers 01 28.
            if (sub(0) == 0x01 && args.size() == 1) return data.left(2) + char(m_level / 100) + Bcd(m_level % 100, 1);
            return ok;
        default: return ok;
    }
}

}  // namespace TestSupport
