/*
 * Plays the part of sound hardware with plain byte arrays. Each opened stream has a thread of its
 * own, and backend, streams and test code meet in one State, guarded by its mutex and signalled
 * through a single condition variable. FeedInput appends bytes that a started capture cuts into
 * blocks; Write queues buffers that the playback thread adds to the played bytes before reporting
 * them done. Stream handlers run with the mutex released. The mixer is separate: a map of levels
 * and mutes under its own lock, with a log of successful changes.
 */
#include "audio-control/fake_audio.h"

#include <chrono>
#include <deque>
#include <thread>

namespace TovoV5WAVELib {

namespace {

using State = FakeAudioBackend::State;

// The input belongs to the State, not to the stream, so bytes fed before Start wait there until a
// capture runs.
class FakeCapture : public CaptureStream {
public:
    explicit FakeCapture(std::shared_ptr<State> s) : m_s(std::move(s)), m_thread([this] { Run(); }) {}
    // Quitting delivers nothing more; bytes not yet taken stay in the State. The lock is given up
    // before the join because Run needs it to see m_quit.
    ~FakeCapture() override {
        {
            std::lock_guard lock(m_s->mutex);
            m_quit = true;
        }
        m_s->changed.notify_all();
        m_thread.join();
    }

    bool Start(int blockBytes, BlockHandler onBlock) override {
        std::lock_guard lock(m_s->mutex);
        if (m_s->failStart) return false;
        if (m_running) return true;
        m_blockBytes = blockBytes;
        m_s->captureBlockBytes = blockBytes;
        m_handler = std::move(onBlock);
        m_running = true;
        m_s->changed.notify_all();
        return true;
    }

    // Run does the delivering, so the last bytes also arrive on the stream's thread. Must not be
    // called from the block handler: it would wait for that handler to return.
    bool Stop() override {
        std::unique_lock lock(m_s->mutex);
        if (!m_running) return true;
        // What is left, less than a block, arrives now, as a device returns its part-filled buffer.
        m_flush = true;
        m_s->changed.notify_all();
        // Run clears m_flush once the input is empty. m_inCallback is tested too, since newly fed
        // input can start another block before this thread wakes.
        m_s->changed.wait(lock, [this] { return !m_flush && !m_inCallback; });
        m_running = false;
        m_s->captureBlockBytes = 0;
        m_handler = nullptr;
        return true;
    }

private:
    // Delivers whole blocks while running and whatever is left when flushing. With blocks of 4
    // bytes and 10 fed, two blocks go out at once and the last 2 bytes wait for Stop.
    void Run() {
        std::unique_lock lock(m_s->mutex);
        for (;;) {
            m_s->changed.wait(lock, [this] {
                return m_quit || m_flush || (m_running && m_s->input.size() >= m_blockBytes);
            });
            if (m_quit) return;
            // An empty input gets past the wait only during a flush, so everything has been
            // delivered and Stop can go on.
            if (m_s->input.isEmpty()) {
                m_flush = false;
                m_s->changed.notify_all();
                continue;
            }
            const QByteArray block = m_s->input.left(m_blockBytes);
            m_s->input.remove(0, block.size());
            // Copied under the lock because the call below runs without it, which lets the handler
            // use the backend's own methods.
            BlockHandler handler = m_handler;
            m_inCallback = true;
            // Counted in the State as well, because WaitInputTaken cannot see a stream's
            // m_inCallback.
            ++m_s->inputCallbacks;
            lock.unlock();
            handler(block);
            lock.lock();
            m_inCallback = false;
            --m_s->inputCallbacks;
            m_s->changed.notify_all();
        }
    }

    std::shared_ptr<State> m_s;
    bool m_quit = false, m_running = false, m_inCallback = false, m_flush = false;
    int m_blockBytes = 2048;
    BlockHandler m_handler;
    // Declared last so that the fields Run uses are initialised before the thread starts.
    std::thread m_thread;
};

class FakePlayback : public PlaybackStream {
public:
    FakePlayback(std::shared_ptr<State> s, int device, std::function<void()> onDone)
        : m_s(std::move(s)), m_device(device), m_onDone(std::move(onDone)), m_thread([this] { Run(); }) {}
    // Buffers still queued are dropped without a done call and taken off the count, which is
    // shared by the backend's streams.
    ~FakePlayback() override {
        {
            std::lock_guard lock(m_s->mutex);
            m_quit = true;
            m_s->queued -= int(m_queue.size());
            m_queue.clear();
        }
        m_s->changed.notify_all();
        m_thread.join();
    }

    bool Write(const QByteArray& buffer) override {
        std::lock_guard lock(m_s->mutex);
        // A refused buffer never enters the queue, so no done call follows for it.
        if (m_s->failWrite) return false;
        m_queue.push_back(buffer);
        ++m_s->queued;
        m_s->changed.notify_all();
        return true;
    }

    // Waits out a done call already under way, so none can arrive after the return. Calling it
    // from the done handler would wait for itself.
    bool Reset() override {
        std::unique_lock lock(m_s->mutex);
        m_s->queued -= int(m_queue.size());
        m_queue.clear();
        m_s->changed.wait(lock, [this] { return !m_inCallback; });
        return true;
    }

private:
    void Run() {
        std::unique_lock lock(m_s->mutex);
        for (;;) {
            // Holding the output keeps the next buffer from starting but does not keep the thread
            // from quitting.
            m_s->changed.wait(lock, [this] { return m_quit || (!m_queue.empty() && !m_s->holdOutput); });
            if (m_quit) return;
            // Recorded before the done call, so the handler already finds the buffer in Played.
            m_s->played[m_device] += m_queue.front();
            m_queue.pop_front();
            --m_s->queued;
            m_inCallback = true;
            lock.unlock();
            m_onDone();
            lock.lock();
            m_inCallback = false;
            m_s->changed.notify_all();
        }
    }

    std::shared_ptr<State> m_s;
    int m_device;
    std::function<void()> m_onDone;
    std::deque<QByteArray> m_queue;
    bool m_quit = false, m_inCallback = false;
    std::thread m_thread;
};

}  // namespace

FakeAudioBackend::FakeAudioBackend(QStringList outputs, QStringList inputs) : m_state(std::make_shared<State>()) {
    m_state->outputs = std::move(outputs);
    m_state->inputs = std::move(inputs);
}

// The filter is later called with the State's mutex held, so it must not call back into the
// backend. An empty function accepts every format.
void FakeAudioBackend::SetFormatFilter(std::function<bool(bool, const PcmFormat&)> accepts) {
    std::lock_guard lock(m_state->mutex);
    m_state->accepts = std::move(accepts);
}
void FakeAudioBackend::SetFailOpen(bool input, bool fail) {
    std::lock_guard lock(m_state->mutex);
    (input ? m_state->failOpenInput : m_state->failOpenOutput) = fail;
}
void FakeAudioBackend::SetFailStart(bool fail) {
    std::lock_guard lock(m_state->mutex);
    m_state->failStart = fail;
}
void FakeAudioBackend::SetFailWrite(bool fail) {
    std::lock_guard lock(m_state->mutex);
    m_state->failWrite = fail;
}
void FakeAudioBackend::SetHoldOutput(bool hold) {
    std::lock_guard lock(m_state->mutex);
    m_state->holdOutput = hold;
    // Releasing the hold must wake the playback threads, which may be waiting with full queues.
    m_state->changed.notify_all();
}

void FakeAudioBackend::FeedInput(const QByteArray& pcm) {
    std::lock_guard lock(m_state->mutex);
    m_state->input += pcm;
    m_state->changed.notify_all();
}

// Less than one block may remain: with blocks of 2048 and 5000 bytes fed, it succeeds at 904 left.
// With no running capture the block size is 0, so the input must be empty.
bool FakeAudioBackend::WaitInputTaken(int timeoutMs) {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        const int block = m_state->captureBlockBytes;
        return m_state->input.size() < std::max(block, 1) && m_state->inputCallbacks == 0;
    });
}

// Kept under the number used at opening, so sound played on -1 is not found under 0.
QByteArray FakeAudioBackend::Played(int device) const {
    std::lock_guard lock(m_state->mutex);
    return m_state->played.value(device);
}

// Success does not mean that the done handler of the last buffer has returned.
bool FakeAudioBackend::WaitPlayed(int device, qsizetype bytes, int timeoutMs) {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return m_state->played.value(device).size() >= bytes; });
}

// Sums the open streams; a buffer whose done call is running no longer counts.
int FakeAudioBackend::BuffersQueued() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->queued;
}
int FakeAudioBackend::OpenCount(bool input) const {
    std::lock_guard lock(m_state->mutex);
    return input ? m_state->openInputs : m_state->openOutputs;
}
int FakeAudioBackend::LastDevice(bool input) const {
    std::lock_guard lock(m_state->mutex);
    return input ? m_state->lastInputDevice : m_state->lastOutputDevice;
}
PcmFormat FakeAudioBackend::LastFormat(bool input) const {
    std::lock_guard lock(m_state->mutex);
    return input ? m_state->lastInputFormat : m_state->lastOutputFormat;
}

QStringList FakeAudioBackend::OutputDevices() {
    std::lock_guard lock(m_state->mutex);
    return m_state->outputs;
}
QStringList FakeAudioBackend::InputDevices() {
    std::lock_guard lock(m_state->mutex);
    return m_state->inputs;
}

bool FakeAudioBackend::IsOutputFormatSupported(int device, const PcmFormat& format) {
    std::lock_guard lock(m_state->mutex);
    // -1 passes even when the list is empty, so the default device always exists here.
    if (device < -1 || device >= m_state->outputs.size()) return false;
    return !m_state->accepts || m_state->accepts(false, format);
}
bool FakeAudioBackend::IsInputFormatSupported(int device, const PcmFormat& format) {
    std::lock_guard lock(m_state->mutex);
    if (device < -1 || device >= m_state->inputs.size()) return false;
    return !m_state->accepts || m_state->accepts(true, format);
}

std::unique_ptr<CaptureStream> FakeAudioBackend::OpenInput(int device, const PcmFormat& format) {
    {
        std::lock_guard lock(m_state->mutex);
        // A refused opening leaves the count and the last device and format as they were. The
        // format filter is not asked here.
        if (m_state->failOpenInput || device < -1 || device >= m_state->inputs.size()) return nullptr;
        ++m_state->openInputs;
        m_state->lastInputDevice = device;
        m_state->lastInputFormat = format;
    }
    return std::make_unique<FakeCapture>(m_state);
}

std::unique_ptr<PlaybackStream> FakeAudioBackend::OpenOutput(int device, const PcmFormat& format,
                                                             std::function<void()> onBufferDone) {
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->failOpenOutput || device < -1 || device >= m_state->outputs.size()) return nullptr;
        ++m_state->openOutputs;
        m_state->lastOutputDevice = device;
        m_state->lastOutputFormat = format;
    }
    return std::make_unique<FakePlayback>(m_state, device, std::move(onBufferDone));
}

void FakeAudioMixer::AddDevice(int device, std::vector<double> outputLevels, double offLevel, std::vector<Line> lines) {
    std::lock_guard lock(m_mutex);
    m_devices[device] = Device{std::move(outputLevels), offLevel, std::move(lines)};
}

// The caller must hold m_mutex, and the pointer is good only while it does. Line -1 gives the
// output levels; an unknown device or line gives nullptr.
std::vector<double>* FakeAudioMixer::Find(int device, int line) {
    auto it = m_devices.find(device);
    if (it == m_devices.end()) return nullptr;
    if (line == -1) return &it->output;
    if (line < 0 || line >= int(it->lines.size())) return nullptr;
    return &it->lines[size_t(line)].levels;
}

std::vector<double> FakeAudioMixer::Levels(int device, int line) const {
    std::lock_guard lock(m_mutex);
    auto* levels = const_cast<FakeAudioMixer*>(this)->Find(device, line);
    return levels ? *levels : std::vector<double>{};
}

bool FakeAudioMixer::Muted(int device, int line) const {
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(device);
    // The output volume, line -1, has no mute state and reads as not muted.
    return it != m_devices.end() && line >= 0 && line < int(it->lines.size()) && it->lines[size_t(line)].muted;
}

QStringList FakeAudioMixer::Changes() const {
    std::lock_guard lock(m_mutex);
    return m_changes;
}

QStringList FakeAudioMixer::PlaybackLines(int device) {
    std::lock_guard lock(m_mutex);
    QStringList names;
    auto it = m_devices.find(device);
    if (it != m_devices.end())
        for (const Line& l : it->lines) names << l.name;
    return names;
}

bool FakeAudioMixer::SetLineMute(int device, int line, bool mute) {
    std::lock_guard lock(m_mutex);
    auto it = m_devices.find(device);
    if (it == m_devices.end() || line < 0 || line >= int(it->lines.size())) return false;
    it->lines[size_t(line)].muted = mute;
    m_changes << QStringLiteral("mute %1 %2 %3").arg(device).arg(line).arg(mute ? 1 : 0);
    return true;
}

bool FakeAudioMixer::ChannelLevels(int device, int line, std::vector<double>& levels, double& offLevel) {
    std::lock_guard lock(m_mutex);
    auto* found = Find(device, line);
    if (!found) return false;
    levels = *found;
    // Find has succeeded, so the index cannot add a device. The lower end is one value for the
    // whole device, whatever the line.
    offLevel = m_devices[device].offLevel;
    return true;
}

bool FakeAudioMixer::SetChannelLevels(int device, int line, const std::vector<double>& levels) {
    std::lock_guard lock(m_mutex);
    auto* found = Find(device, line);
    // The channel count is fixed by AddDevice; a list of another length changes and logs nothing.
    if (!found || found->size() != levels.size()) return false;
    *found = levels;
    QStringList values;
    for (double v : levels) values << QString::number(v);
    // Setting 0.5 and 1 on the output of device 0 logs "levels 0 -1 0.5,1".
    m_changes << QStringLiteral("levels %1 %2 %3").arg(device).arg(line).arg(values.join(','));
    return true;
}

}  // namespace TovoV5WAVELib
