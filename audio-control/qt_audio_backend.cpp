/*
 * Connects the audio interfaces to Qt Multimedia. Opening picks a device by number, translates the
 * format and makes a stream whose Qt objects live on a StreamThread; the stream's methods hand
 * their work to that thread, so its fields need no lock. Capture reads when the source signals
 * data and cuts it into blocks, while playback queues buffers that a timer feeds to the sink and
 * reports when played. Samples of 24 bits pass through Qt as 32-bit ones. The default backend and
 * mixer are shared and made on first request.
 */
#include "audio-control/qt_audio_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <deque>
#include <mutex>

namespace TovoV5WAVELib {

// Puts each sample in the upper three bytes of a little-endian 32-bit one, which keeps sign and
// loudness: 56 34 12 becomes 00 56 34 12. One or two bytes over at the end are dropped.
QByteArray Expand24To32(const QByteArray& in) {
    const qsizetype n = in.size() / 3;
    QByteArray out(n * 4, Qt::Uninitialized);
    const char* s = in.constData();
    char* d = out.data();
    for (qsizetype i = 0; i < n; ++i, s += 3, d += 4) {
        d[0] = 0;
        d[1] = s[0];
        d[2] = s[1];
        d[3] = s[2];
    }
    return out;
}

// The reverse of Expand24To32: the lowest byte of each sample is cut off without rounding.
QByteArray Pack32To24(const QByteArray& in) {
    const qsizetype n = in.size() / 4;
    QByteArray out(n * 3, Qt::Uninitialized);
    const char* s = in.constData();
    char* d = out.data();
    for (qsizetype i = 0; i < n; ++i, s += 4, d += 3) {
        d[0] = s[1];
        d[1] = s[2];
        d[2] = s[3];
    }
    return out;
}

namespace {

// On false, q may be partly filled and must not be used. 24 bits map to Int32, so the streams must
// convert the samples themselves.
bool ToQtFormat(const PcmFormat& f, QAudioFormat& q) {
    q.setSampleRate(f.samplesPerSecond);
    q.setChannelCount(f.channels);
    switch (f.bitsPerSample) {
    case 8: q.setSampleFormat(QAudioFormat::UInt8); break;
    case 16: q.setSampleFormat(QAudioFormat::Int16); break;
    case 24:
    case 32: q.setSampleFormat(QAudioFormat::Int32); break;
    default: return false;
    }
    return f.channels > 0 && f.samplesPerSecond > 0;
}

// A number outside the list gives a null device, which the callers test for. The list is read anew
// at each call, so a number refers to the devices present at that moment.
QAudioDevice Pick(const QList<QAudioDevice>& list, const QAudioDevice& fallback, int n) {
    if (n == -1) return fallback;
    return n >= 0 && n < list.size() ? list[n] : QAudioDevice();
}
QAudioDevice OutputDevice(int n) {
    return Pick(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput(), n);
}
QAudioDevice InputDevice(int n) {
    return Pick(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput(), n);
}

QStringList Names(const QList<QAudioDevice>& list) {
    QStringList names;
    for (const QAudioDevice& d : list) names << d.description();
    return names;
}

// A thread with an event loop that owns a stream's Qt objects.
class StreamThread {
public:
    // The context object is moved to the thread so that functions invoked on it run there.
    explicit StreamThread(const char* name) {
        m_context.moveToThread(&m_thread);
        m_thread.setObjectName(QString::fromLatin1(name));
        m_thread.start();
    }
    ~StreamThread() {
        m_thread.quit();
        m_thread.wait();
    }
    QObject* Context() { return &m_context; }
    template <class F>
    void RunBlocking(F f) {
        // A blocking call queued to the thread it is made from would never return, so there the
        // function runs directly.
        if (QThread::currentThread() == &m_thread) f();
        else QMetaObject::invokeMethod(&m_context, std::move(f), Qt::BlockingQueuedConnection);
    }
    template <class F>
    void Post(F f) {
        QMetaObject::invokeMethod(&m_context, std::move(f), Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_context;
};

class QtCaptureStream : public CaptureStream {
public:
    QtCaptureStream(const QAudioDevice& device, const PcmFormat& format, const QAudioFormat& qtFormat)
        : m_format(format), m_thread("wave in") {
        // Created on the stream's thread because Qt objects belong to the thread that makes them.
        // The captured references stay valid, as the caller is blocked meanwhile.
        m_thread.RunBlocking([&] { m_source = new QAudioSource(device, qtFormat); });
    }
    // Unlike Stop, this delivers nothing more: bytes not yet handed over are lost.
    ~QtCaptureStream() override {
        m_thread.RunBlocking([this] {
            if (m_io) m_source->stop();
            delete m_source;
        });
    }

    bool Start(int blockBytes, BlockHandler onBlock) override {
        bool ok = false;
        m_thread.RunBlocking([&] {
            // m_io being set marks a running stream; a second Start keeps the first handler and
            // block size.
            if (m_io) {
                ok = true;
                return;
            }
            m_blockBytes = blockBytes;
            m_onBlock = std::move(onBlock);
            // Remainders of an earlier run must not be put in front of the new sound.
            m_raw.clear();
            m_pending.clear();
            m_io = m_source->start();
            ok = m_io && m_source->error() == QAudio::NoError;
            if (!ok) {
                m_source->stop();
                m_io = nullptr;
                m_onBlock = nullptr;
                return;
            }
            // The context makes Drain run on the stream's thread, and lets Stop remove just this
            // connection.
            QObject::connect(m_io, &QIODevice::readyRead, m_thread.Context(), [this] { Drain(false); });
        });
        return ok;
    }

    bool Stop() override {
        m_thread.RunBlocking([this] {
            if (!m_io) return;
            // Must come before stop(): m_io belongs to the source, and the handler is still needed
            // for the last bytes.
            Drain(true);
            QObject::disconnect(m_io, nullptr, m_thread.Context(), nullptr);
            m_source->stop();
            m_io = nullptr;
            m_onBlock = nullptr;
        });
        return true;
    }

private:
    // Reads what has arrived and passes it on in blocks. With blocks of 2048 and 5000 bytes
    // pending, two go out and 904 stay, to be sent by a flush or joined with later data.
    void Drain(bool flush) {
        if (!m_io || !m_onBlock) return;
        const QByteArray raw = m_io->readAll();
        if (m_format.bitsPerSample == 24) {
            m_raw += raw;
            // A read may end inside a 32-bit sample: of 10 bytes, 8 are packed into 6 and 2 wait
            // in m_raw for the next read.
            const qsizetype whole = m_raw.size() - m_raw.size() % 4;
            m_pending += Pack32To24(m_raw.left(whole));
            m_raw.remove(0, whole);
        } else {
            m_pending += raw;
        }
        while (m_pending.size() >= m_blockBytes) {
            m_onBlock(m_pending.left(m_blockBytes));
            m_pending.remove(0, m_blockBytes);
        }
        if (flush && !m_pending.isEmpty()) {
            m_onBlock(m_pending);
            m_pending.clear();
        }
    }

    PcmFormat m_format;
    StreamThread m_thread;
    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    BlockHandler m_onBlock;
    int m_blockBytes = 2048;
    QByteArray m_raw;
    QByteArray m_pending;
};

class QtPlaybackStream : public PlaybackStream {
public:
    QtPlaybackStream(const QAudioDevice& device, const PcmFormat& format, const QAudioFormat& qtFormat,
                     std::function<void()> onDone)
        : m_format(format), m_qtFormat(qtFormat), m_onDone(std::move(onDone)), m_thread("wave out") {
        m_thread.RunBlocking([&] {
            m_sink = new QAudioSink(device, qtFormat);
            m_timer = new QTimer;
            m_timer->setInterval(10);
            QObject::connect(m_timer, &QTimer::timeout, m_thread.Context(), [this] { Pump(); });
        });
    }
    ~QtPlaybackStream() override {
        // Runs after the writes already posted, so none of them can reach a deleted sink.
        m_thread.RunBlocking([this] {
            delete m_timer;
            if (m_io) m_sink->stop();
            delete m_sink;
        });
    }

    bool Write(const QByteArray& buffer) override {
        QByteArray bytes = m_format.bitsPerSample == 24 ? Expand24To32(buffer) : buffer;
        // Queued, not awaited: true means accepted, and a device failure shows only as an early
        // done call. The timer may be started only from its own thread.
        m_thread.Post([this, bytes] {
            m_queue.push_back({bytes, 0, 0});
            Pump();
            if (!m_queue.empty() && !m_timer->isActive()) m_timer->start();
        });
        return true;
    }

    // Writes posted earlier by the same caller run first and are dropped too. Clearing m_io makes
    // the next Pump start the sink again with fresh counts.
    bool Reset() override {
        m_thread.RunBlocking([this] {
            m_queue.clear();
            m_timer->stop();
            if (m_io) m_sink->stop();
            m_io = nullptr;
        });
        return true;
    }

private:
    struct Pending {
        QByteArray bytes;
        qsizetype written;
        qint64 endPushed;  // bytes pushed to the sink when its last byte went in
    };

    // Feeds the sink as far as it takes data and reports the buffers it has played.
    void Pump() {
        // Pushed bytes and played time are both counted from this start, so that they can be
        // compared below.
        if (!m_io) {
            m_io = m_sink->start();
            m_pushed = 0;
            m_startUSecs = m_sink->processedUSecs();
        }
        if (!m_io || (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError)) {
            // A device that has failed plays nothing more: its buffers are given back, so
            // playback ends instead of waiting for ever.
            m_io = nullptr;
            // m_io is already cleared, so a later Write tries to start the sink again.
            while (!m_queue.empty()) {
                m_queue.pop_front();
                m_onDone();
            }
            m_timer->stop();
            return;
        }
        // Buffers go in strictly by order: one taken only in part ends the loop, and its rest goes
        // in at a later tick before anything behind it.
        for (Pending& p : m_queue) {
            if (p.written == p.bytes.size()) continue;
            const qint64 room = m_sink->bytesFree();
            if (room <= 0) break;
            const qint64 n = m_io->write(p.bytes.constData() + p.written, std::min<qint64>(room, p.bytes.size() - p.written));
            if (n <= 0) break;
            p.written += n;
            m_pushed += n;
            if (p.written < p.bytes.size()) break;
            p.endPushed = m_pushed;
        }
        // Played time as bytes, to compare with endPushed. At 44100 Hz, 16-bit stereo, two buffers
        // of 17640 bytes end at 17640 and 35280; after 150 ms, 26460 bytes have played, so only
        // the first is done.
        const qint64 played = m_qtFormat.bytesForDuration(m_sink->processedUSecs() - m_startUSecs);
        // An idle sink with an empty buffer has played everything, even if the time converted to
        // bytes falls short of the last endPushed.
        const bool drained = m_sink->state() == QAudio::IdleState && m_sink->bytesFree() >= m_sink->bufferSize();
        while (!m_queue.empty()) {
            const Pending& p = m_queue.front();
            if (p.written < p.bytes.size() || (p.endPushed > played && !drained)) break;
            // Removed before the done call, so the handler may Reset the stream; the loop then
            // finds the queue empty and ends.
            m_queue.pop_front();
            m_onDone();
        }
        // The sink stays started, so the next Write goes on with the same counts.
        if (m_queue.empty()) m_timer->stop();
    }

    PcmFormat m_format;
    QAudioFormat m_qtFormat;
    std::function<void()> m_onDone;
    StreamThread m_thread;
    QAudioSink* m_sink = nullptr;
    QTimer* m_timer = nullptr;
    QIODevice* m_io = nullptr;
    std::deque<Pending> m_queue;
    qint64 m_pushed = 0;
    qint64 m_startUSecs = 0;
};

}  // namespace

QStringList QtAudioBackend::OutputDevices() { return Names(QMediaDevices::audioOutputs()); }
QStringList QtAudioBackend::InputDevices() { return Names(QMediaDevices::audioInputs()); }

bool QtAudioBackend::IsOutputFormatSupported(int device, const PcmFormat& format) {
    QAudioFormat q;
    const QAudioDevice d = OutputDevice(device);
    // For 24-bit sound this asks the device about 32-bit samples, the form in which it would be
    // opened.
    return ToQtFormat(format, q) && !d.isNull() && d.isFormatSupported(q);
}

bool QtAudioBackend::IsInputFormatSupported(int device, const PcmFormat& format) {
    QAudioFormat q;
    const QAudioDevice d = InputDevice(device);
    return ToQtFormat(format, q) && !d.isNull() && d.isFormatSupported(q);
}

std::unique_ptr<CaptureStream> QtAudioBackend::OpenInput(int device, const PcmFormat& format) {
    QAudioFormat q;
    const QAudioDevice d = InputDevice(device);
    // Whether the device supports the format is not asked here; a source that cannot start makes
    // Start return false.
    if (!ToQtFormat(format, q) || d.isNull()) return nullptr;
    return std::make_unique<QtCaptureStream>(d, format, q);
}

std::unique_ptr<PlaybackStream> QtAudioBackend::OpenOutput(int device, const PcmFormat& format,
                                                           std::function<void()> onBufferDone) {
    QAudioFormat q;
    const QAudioDevice d = OutputDevice(device);
    if (!ToQtFormat(format, q) || d.isNull()) return nullptr;
    return std::make_unique<QtPlaybackStream>(d, format, q, std::move(onBufferDone));
}

namespace {
// Guards both pointers below. Callers get their own shared reference, so an object in use outlives
// its replacement.
std::mutex gDefaultMutex;
std::shared_ptr<AudioBackend> gDefaultBackend;
std::shared_ptr<AudioMixer> gDefaultMixer;
}  // namespace

std::shared_ptr<AudioBackend> DefaultAudioBackend() {
    std::lock_guard lock(gDefaultMutex);
    // Made only when asked for, so a backend put in place beforehand keeps this one from being
    // created.
    if (!gDefaultBackend) gDefaultBackend = std::make_shared<QtAudioBackend>();
    return gDefaultBackend;
}

std::shared_ptr<AudioMixer> DefaultAudioMixer() {
    std::lock_guard lock(gDefaultMutex);
    if (!gDefaultMixer) gDefaultMixer = std::make_shared<UnavailableMixer>();
    return gDefaultMixer;
}

// Affects later requests only. A null pointer brings back the built-in choice at the next request.
void SetDefaultAudioSystem(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioMixer> mixer) {
    std::lock_guard lock(gDefaultMutex);
    gDefaultBackend = std::move(backend);
    gDefaultMixer = std::move(mixer);
}

}  // namespace TovoV5WAVELib
