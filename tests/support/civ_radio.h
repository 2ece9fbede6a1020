#pragma once
// A CI-V radio of our own on the master side of a pseudo-terminal, for tests in-process and of
// the real program. It repeats every frame on the bus as a radio does, answers the reads
// addressed to it (frequency, mode, data mode, split, RIT, AF level), acknowledges sets with
// FB (or refuses them with FA when told to), and sends transceive frequency frames on demand.
// It runs on a thread of its own, so the program under test is served while the test waits.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace TestSupport {

class PtyPair;

class CivRadio {
public:
    // address: the radio's CI-V address; frequencyBytes: 5, or 4 for the oldest models.
    CivRadio(PtyPair& pty, int address, int frequencyBytes = 5);
    ~CivRadio();
    CivRadio(const CivRadio&) = delete;
    CivRadio& operator=(const CivRadio&) = delete;

    // The radio's state, as the operator's hand sets it.
    void SetFrequency(qint64 hz, int vfo = 0);
    void SetMode(int modeByte, int filterByte = 1);
    void SetDataMode(int value);
    void SetSplit(bool on);
    void SetRit(int hz, bool on);
    void SetAFLevel(int level);
    // The next `times` frames with that command byte are refused with FA.
    void Refuse(int commandByte, int times);

    qint64 Frequency(int vfo = 0) const;
    int ModeByte() const;
    bool Split() const;
    // Every frame the controller wrote, in order.
    QList<QByteArray> Received() const;
    int ReceivedCount(int commandByte) const;

    // Sends a transceive frequency frame (addressed to every controller) and takes it as the
    // new frequency of the selected VFO.
    void SendTransceive(qint64 hz);

    // The frequency as CI-V BCD bytes, least significant first.
    static QByteArray Bcd(qint64 value, int bytes);

private:
    void Run();
    void Handle(const QByteArray& frame);
    void Write(const QByteArray& bytes);
    QByteArray Answer(const QByteArray& data) const;

    int m_fd;
    int m_address;
    int m_frequencyBytes;
    mutable std::mutex m_mutex;
    qint64 m_freq[2] = {14025000, 14025000};
    int m_vfo = 0;
    int m_mode = 1, m_filter = 1, m_dataMode = 0, m_level = 128, m_ritHz = 0;
    bool m_split = false, m_ritOn = false;
    std::map<int, int> m_refuse;
    QList<QByteArray> m_received;
    QByteArray m_buffer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace TestSupport
