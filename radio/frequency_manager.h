#pragma once
// The last frequency a radio used on every band in each of five modes ("CW", "LSB", "USB",
// "RTTY", "PSK31"), so that a band or mode change can return to where the operator was. One
// manager per radio number; it loads its rows of table BandModeFrequency when initialised and
// writes them all back when released. The write-back is one transaction: a failure leaves the
// rows stored before.

#include <QString>
#include <memory>
#include <vector>

class BandModeFrequency {
public:
    QString Mode;
    double Frequency = 0;  // kHz
    QString Key;
    // The band of the frequency (MHz).
    double Band() const;
};

class FrequencyManager {
public:
    using MemoryPtr = std::shared_ptr<BandModeFrequency>;

    FrequencyManager() = default;
    // Writes the memories back unless that was done already.
    ~FrequencyManager();
    FrequencyManager(const FrequencyManager&) = delete;
    FrequencyManager& operator=(const FrequencyManager&) = delete;

    // The mode under which a memory is kept: "CW-R" is "CW", a mode ending in "SB" is "LSB"
    // below 8000 kHz and "USB" from there; empty for a mode that is never stored.
    static QString NormalizedMode(const QString& mode, double kHz);

    int RadioNr() const { return m_radioNr; }
    void Initialize(int radioNr);
    // Reads the radio's rows again (in frequency order).
    void Refresh();
    // The memory of the frequency's band in the mode; nullptr when there is none.
    MemoryPtr BandModeFrequencyFor(double kHz, const QString& mode) const;
    // Stores the frequency for its band and mode: an existing memory is overwritten and
    // nullptr returned, a new one is appended and returned; nullptr for a mode not kept.
    MemoryPtr AddReplace(const QString& mode, double kHz, const QString& sKey = {});
    // Replaces the radio's rows by the memories that lie inside a band, as one transaction.
    // Failures are thrown.
    void WriteBack();
    // Writes back once; later releases (and the destructor) do nothing.
    void Release();

    int count() const { return static_cast<int>(m_memories.size()); }
    // 1-based, as the collection counts.
    MemoryPtr item(int index) const;
    void Remove(int index);
    auto begin() const { return m_memories.begin(); }
    auto end() const { return m_memories.end(); }

private:
    int m_radioNr = 0;
    bool m_released = false;
    bool m_loaded = false;
    std::vector<MemoryPtr> m_memories;
};
