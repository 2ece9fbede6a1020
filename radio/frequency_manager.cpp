/*
 * Keeps a radio's remembered frequencies in a vector and finds them by the band worked out from
 * the frequency together with the normalised mode. Refresh feeds the stored rows through
 * AddReplace, so loaded and newly tuned frequencies pass the same mode filter and the same
 * one-per-band-and-mode rule. WriteBack deletes the radio's rows and inserts the current list in
 * their place. Release calls it at most once, and only if a Refresh has found an open log, so
 * Initialize has to come before changes that are to be kept.
 */
#include "radio/frequency_manager.h"

#include <QStringList>
#include <QVariant>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "logdb/globals.h"

namespace {

const QStringList& KeptModes() {
    static const QStringList modes = {"CW", "LSB", "USB", "RTTY", "PSK31"};
    return modes;
}

// Band values are compared as the stored single-precision values were.
bool SameBand(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

// True when the frequency maps to a nonzero band and the lower edge of its sub-band maps to that
// same band.
bool IsInsideItsBand(double kHz) {
    const double band = TovoLoggerCommon::BandFromFreq(kHz);
    const double edge = TovoLoggerCommon::SubBandLowEdge(kHz, QString());
    return band != 0 && SameBand(band, TovoLoggerCommon::BandFromFreq(edge));
}

}  // namespace

double BandModeFrequency::Band() const { return TovoLoggerCommon::BandFromFreq(Frequency); }

QString FrequencyManager::NormalizedMode(const QString& mode, double kHz) {
    QString m = mode.toUpper();
    // The frequency overrides the sideband given: "LSB" at 14200 is kept as "USB", and "USB" at
    // 7100 as "LSB".
    if (m == QLatin1String("CW-R"))
        m = QStringLiteral("CW");
    else if (m.endsWith(QLatin1String("SB")))
        m = kHz < 8000 ? QStringLiteral("LSB") : QStringLiteral("USB");
    return KeptModes().contains(m) ? m : QString();
}

FrequencyManager::~FrequencyManager() {
    // WriteBack throws on failure, and an exception leaving a destructor would end the program, so
    // the release runs inside the guard.
    CommonWithVemb::GuardAlways(QStringLiteral("FrequencyManager"), "FrequencyManager_Terminate", [&] { Release(); });
}

void FrequencyManager::Initialize(int radioNr) {
    m_radioNr = radioNr;
    Refresh();
}

void FrequencyManager::Refresh() {
    m_memories.clear();
    auto db = DBInterface::gLogDatabase;
    if (!db) return;
    m_loaded = true;
    DBInterface::Recordset rs = db->OpenRecordset(
        QStringLiteral("select * from BandModeFrequency where RadioNr = ? order by Frequency"),
        QVariantList{m_radioNr});
    // Rows come in ascending order, so of two rows for one band and mode, such as CW at 14025 and
    // 14040, the higher one remains.
    for (; !rs.Eof(); rs.MoveNext())
        AddReplace(rs.Field(QStringLiteral("Mode")).toString(), rs.Field(QStringLiteral("Frequency")).toDouble());
}

FrequencyManager::MemoryPtr FrequencyManager::BandModeFrequencyFor(double kHz, const QString& mode) const {
    const QString m = NormalizedMode(mode, kHz);
    if (m.isEmpty()) return nullptr;
    const double band = TovoLoggerCommon::BandFromFreq(kHz);
    for (const MemoryPtr& memory : m_memories)
        if (SameBand(memory->Band(), band) && memory->Mode == m) return memory;
    return nullptr;
}

FrequencyManager::MemoryPtr FrequencyManager::AddReplace(const QString& mode, double kHz, const QString& sKey) {
    const QString m = NormalizedMode(mode, kHz);
    if (m.isEmpty()) return nullptr;
    if (MemoryPtr memory = BandModeFrequencyFor(kHz, m)) {
        // The shared object is changed in place: holders of its pointer see the new frequency, and
        // its Key stays as it was.
        memory->Frequency = kHz;
        memory->Mode = m;
        return nullptr;
    }
    auto memory = std::make_shared<BandModeFrequency>();
    memory->Mode = m;
    memory->Frequency = kHz;
    memory->Key = sKey;
    m_memories.push_back(memory);
    return memory;
}

void FrequencyManager::WriteBack() {
    auto db = DBInterface::gLogDatabase;
    if (!db || db->IsReadOnly()) return;
    DBInterface::OneTransaction(*db, [&] {
        db->ExecuteStrict(QStringLiteral("delete from BandModeFrequency where RadioNr = ?"), {m_radioNr});
        for (const MemoryPtr& memory : m_memories) {
            // The delete above has already removed the old rows, so a memory skipped here
            // disappears from the table.
            if (!IsInsideItsBand(memory->Frequency)) continue;
            db->ExecuteStrict(QStringLiteral("insert into BandModeFrequency (RadioNr, Mode, Frequency) values (?, ?, ?)"),
                              {m_radioNr, memory->Mode, memory->Frequency});
        }
    });
}

void FrequencyManager::Release() {
    if (m_released) return;
    // Set before writing, so that a write-back that throws is not tried again by the destructor.
    m_released = true;
    // A manager that never read its rows has nothing of its own to write over them.
    if (m_loaded) WriteBack();
}

FrequencyManager::MemoryPtr FrequencyManager::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return m_memories[static_cast<size_t>(index - 1)];
}

void FrequencyManager::Remove(int index) {
    if (index >= 1 && index <= count()) m_memories.erase(m_memories.begin() + (index - 1));
}
