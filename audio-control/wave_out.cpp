/*
 * Plays queued WAV files by feeding the output device in chunks. StartPlay takes a name and
 * PlayLocked opens the device and writes the first chunks; each completion is posted to the
 * worker, where BufferDone writes one more chunk until the file ends and the next name is taken.
 * m_mutex guards the playback state, and the methods ending in Locked need it held. They pass
 * raiseDone outward so that playDone can follow the unlock.
 */
#include "audio-control/wave_out.h"

namespace TovoV5WAVELib {

CWaveOut::CWaveOut(std::shared_ptr<AudioBackend> backend, Hooks hooks)
    : m_backend(std::move(backend)), m_hooks(std::move(hooks)), m_worker(std::make_unique<MessageWorker>()) {}

CWaveOut::~CWaveOut() {
    {
        // Released before the worker goes, because a BufferDone running there needs this mutex.
        std::lock_guard lock(m_mutex);
        CloseLocked();
        m_stopped = true;
    }
    m_worker.reset();  // notifications still queued find their playback gone
}

bool CWaveOut::IsStopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

int CWaveOut::StartPlay() {
    bool raiseDone = false;
    int code = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) return 0;
        const QString name = m_hooks.takeNextFile();
        if (name.isEmpty()) return 0;
        code = PlayLocked(name, raiseDone);
    }
    if (raiseDone) m_hooks.playDone();
    return code;
}

void CWaveOut::CloseLocked() {
    if (!m_stream) return;
    m_stopping = true;
    // Raised before Reset, so completions of the old stream no longer match in BufferDone.
    ++m_generation;
    m_stream->Reset();
    m_stream.reset();
    m_queued = 0;
}

int CWaveOut::FailLocked(int code, bool& raiseDone) {
    m_stopped = true;
    m_hooks.setPlaying(0);
    m_hooks.muteLine(false);  // the line a previous file muted must not stay muted
    raiseDone = true;
    return code;
}

// Code 14 returns before any playing state is set and without raiseDone, so EndIfFinishedLocked
// must end playing itself; the later failures go through FailLocked.
int CWaveOut::PlayLocked(const QString& name, bool& raiseDone) {
    CloseLocked();
    if (!m_device.SelectPlayDevice(*m_backend, m_hooks.playDeviceIndex())) return 14;
    const int device = m_device.OutputNumber();
    m_stopped = false;
    m_hooks.setPlaying(1);

    CWave wave;
    try {
        wave.Load(name);
    } catch (const WaveFileError&) {
        return FailLocked(8, raiseDone);
    }
    if (!m_backend->IsOutputFormatSupported(device, wave.Format())) return FailLocked(10, raiseDone);

    m_wave = std::move(wave);
    const quint64 generation = ++m_generation;
    // Posted rather than called directly: BufferDone locks m_mutex, which is already held here
    // while chunks are written.
    auto onDone = [this, generation] { m_worker->Post([this, generation] { BufferDone(generation); }); };
    m_stream = m_backend->OpenOutput(device, m_wave.Format(), onDone);
    if (!m_stream) m_stream = m_backend->OpenOutput(device, m_wave.Format(), onDone);
    if (!m_stream) return FailLocked(11, raiseDone);

    m_hooks.muteLine(true);
    m_stopping = false;
    m_position = 0;
    m_end = m_wave.Buffer().Data().size();
    m_queued = 0;
    // A 20,000-byte file queues 3 x 4096 = 12,288 bytes here; BufferDone later writes 4096 and
    // then the last 3616.
    while (m_queued < kBuffers && m_position < m_end)
        if (!WriteChunkLocked()) break;
    if (m_queued == 0 && m_end > 0) return FailLocked(12, raiseDone);
    // A file without samples queues nothing, so no notification would ever end it.
    if (m_end == 0) m_worker->Post([this, generation] { BufferDone(generation); });
    return 0;
}

bool CWaveOut::WriteChunkLocked() {
    const qsizetype n = std::min<qsizetype>(kChunkBytes, m_end - m_position);
    if (!m_stream->Write(m_wave.Buffer().Data().mid(m_position, n))) return false;
    m_position += n;
    ++m_queued;
    return true;
}

void CWaveOut::BufferDone(quint64 generation) {
    bool raiseDone = false;
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation) return;
        // The notification posted for a file without samples arrives with nothing queued, hence
        // the test.
        if (m_queued > 0) --m_queued;
        // A write that fails ends the feeding; the file then ends with what was queued.
        if (m_position < m_end && !WriteChunkLocked()) m_position = m_end;
        EndIfFinishedLocked(raiseDone);
    }
    if (raiseDone) m_hooks.playDone();
}

void CWaveOut::EndIfFinishedLocked(bool& raiseDone) {
    if (m_position < m_end || m_queued > 0 || m_stopping || m_stopped) return;
    const QString next = m_hooks.takeNextFile();
    if (!next.isEmpty()) {
        const int code = PlayLocked(next, raiseDone);
        // A device that has gone away (14) ends playing here; other failures already did.
        if (code != 14) return;
    }
    m_stopped = true;
    m_hooks.setPlaying(0);
    m_hooks.muteLine(false);
    raiseDone = true;
}

int CWaveOut::StopPlay() {
    int code = 0;
    {
        std::lock_guard lock(m_mutex);
        // The stream stays open until the next CloseLocked. Even when Reset fails, the state
        // becomes stopped and 13 is only reported.
        m_stopping = true;
        m_position = m_end;
        m_queued = 0;
        ++m_generation;
        if (m_stream && !m_stream->Reset()) code = 13;
        m_stopped = true;
        m_hooks.setPlaying(0);
        m_hooks.muteLine(false);
    }
    m_hooks.playDone();
    return code;
}

}  // namespace TovoV5WAVELib
