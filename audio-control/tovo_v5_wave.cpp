/*
 * Joins the record, play and pass-through engines behind one QObject. The setters keep values in
 * atomics; StartRecord and StartSO2R read them into a format and device numbers, so a changed
 * setting counts from the next start, except the SO2R routing, which is forwarded at once. The
 * engines report back through hooks that write the level and playing state or emit signals. The
 * file names, the error text and the play queue share m_textMutex, which is released before an
 * engine is called or a signal is emitted.
 */
#include "audio-control/tovo_v5_wave.h"

#include "audio-control/wave_device.h"
#include "audio-control/wave_in.h"
#include "audio-control/wave_out.h"
#include "audio-control/wave_pass.h"

namespace TovoV5WAVELib {

TovoV5Wave::TovoV5Wave(QObject* parent) : TovoV5Wave(DefaultAudioBackend(), DefaultAudioMixer(), parent) {}

TovoV5Wave::TovoV5Wave(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioMixer> mixer, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_mixer(std::move(mixer)) {
    // The hooks capture this, so the engine must not outlive the control. Levels go straight into
    // the atomic and not through the setter, so metering does not mark the control modified.
    m_waveIn = std::make_unique<CWaveIn>(
        m_backend, CWaveIn::Hooks{[this](int level) { m_recordPeakLevel = level; },
                                  [this](const QString& name) { ReportSaveFailed(name); }});
    m_waveOut = std::make_unique<CWaveOut>(
        m_backend, CWaveOut::Hooks{[this] { return TakeNextPlayFile(); },
                                   [this] { return m_playDeviceIndex.load(); },
                                   [this](bool mute) {
                                       MuteLine(*m_mixer, m_playDeviceIndex, m_playMuteDeviceSourceIndex, mute);
                                   },
                                   [this](int playing) { m_isPlaying = playing; },
                                   [this] { emit PlayDone(); }});
    m_wavePass = std::make_unique<CWavePass>(m_backend);
}

TovoV5Wave::~TovoV5Wave() {
    // The engines end their threads before the signals and properties they use go.
    m_wavePass.reset();
    m_waveOut.reset();
    // CWaveIn's destructor joins the save workers, and one that fails still calls ReportSaveFailed
    // here.
    m_waveIn.reset();
}

void TovoV5Wave::SetRecordBitsPerSample(int v) { m_recordBitsPerSample = v; Modified(); }
void TovoV5Wave::SetRecordSamplesPerSecond(int v) { m_recordSamplesPerSecond = v; Modified(); }
void TovoV5Wave::SetPlayAuto(bool v) { m_playAuto = v; Modified(); }
void TovoV5Wave::SetRecordChannels(int v) { m_recordChannels = v; Modified(); }
void TovoV5Wave::SetRecordDeviceIndex(int v) { m_recordDeviceIndex = v; Modified(); }
void TovoV5Wave::SetRecordDeviceSourceIndex(int v) { m_recordDeviceSourceIndex = v; Modified(); }
void TovoV5Wave::SetPlayDeviceIndex(int v) { m_playDeviceIndex = v; Modified(); }
void TovoV5Wave::SetPlayMuteDeviceSourceIndex(int v) { m_playMuteDeviceSourceIndex = v; Modified(); }
void TovoV5Wave::SetRecordMaxLengthSeconds(int v) { m_recordMaxLengthSeconds = v; Modified(); }
void TovoV5Wave::SetSO2RBitsPerSample(int v) { m_so2rBitsPerSample = v; Modified(); }
void TovoV5Wave::SetSO2RSamplesPerSecond(int v) { m_so2rSamplesPerSecond = v; Modified(); }
void TovoV5Wave::SetSO2RChannels(int v) { m_so2rChannels = v; Modified(); }
void TovoV5Wave::SetSO2RDeviceIndex(int v) { m_so2rDeviceIndex = v; Modified(); }
void TovoV5Wave::SetSO2RDeviceSourceIndex(int v) { m_so2rDeviceSourceIndex = v; Modified(); }
void TovoV5Wave::SetIsPlaying(int v) { m_isPlaying = v; Modified(); }
void TovoV5Wave::SetRecordPeakLevel(int v) { m_recordPeakLevel = v; Modified(); }

void TovoV5Wave::SetSO2RRouting(int v) {
    m_so2rRouting = v;
    m_wavePass->SetRouting(v);
    Modified();
}

QString TovoV5Wave::PlayFileName() const {
    std::lock_guard lock(m_textMutex);
    return m_playFileName;
}

// A value may itself hold several names: with a.wav waiting, putting b.wav,c.wav leaves
// a.wav,b.wav,c.wav queued, while PlayFileName returns just b.wav,c.wav.
void TovoV5Wave::SetPlayFileName(const QString& v) {
    {
        std::lock_guard lock(m_textMutex);
        m_playFileName = v;
        m_playQueue = m_playQueue.isEmpty() ? v : m_playQueue + QLatin1Char(',') + v;
    }
    Modified();
    // Called after the lock is released, because the play engine fetches names through
    // TakeNextPlayFile, which takes the same non-recursive mutex.
    if (m_playAuto) StartPlay();
}

QString TovoV5Wave::RecordFileName() const {
    std::lock_guard lock(m_textMutex);
    return m_recordFileName;
}

void TovoV5Wave::SetRecordFileName(const QString& v) {
    {
        std::lock_guard lock(m_textMutex);
        m_recordFileName = v;
    }
    Modified();
}

QString TovoV5Wave::FileSaveErrorString() const {
    std::lock_guard lock(m_textMutex);
    return m_fileSaveErrorString;
}

void TovoV5Wave::SetFileSaveErrorString(const QString& v) {
    {
        std::lock_guard lock(m_textMutex);
        m_fileSaveErrorString = v;
    }
    Modified();
}

// Cuts the first non-empty name off the queue. From ,a.wav,,b.wav the first pass drops the empty
// entry, the second returns a.wav and leaves ,b.wav. An empty result means that the queue is used
// up.
QString TovoV5Wave::TakeNextPlayFile() {
    std::lock_guard lock(m_textMutex);
    // Empty entries (",," or a trailing ",") name nothing and are passed over.
    while (!m_playQueue.isEmpty()) {
        const qsizetype comma = m_playQueue.indexOf(QLatin1Char(','));
        const QString name = comma < 0 ? m_playQueue : m_playQueue.left(comma);
        m_playQueue = comma < 0 ? QString() : m_playQueue.mid(comma + 1);
        if (!name.isEmpty()) return name;
    }
    return {};
}

void TovoV5Wave::ReportSaveFailed(const QString& fileName) {
    {
        std::lock_guard lock(m_textMutex);
        m_fileSaveErrorString = QString(fileName.constData(), fileName.size());  // not shared with the worker
    }
    // The text is stored before the signal goes out, so a receiver finds the failed name in
    // FileSaveErrorString.
    emit FileSaveError();
}

int TovoV5Wave::Init() { return Done; }

int TovoV5Wave::StartRecord() {
    const PcmFormat format{m_recordChannels, m_recordSamplesPerSecond, m_recordBitsPerSample};
    return m_waveIn->Start(format, m_recordDeviceIndex, m_recordDeviceSourceIndex, m_recordMaxLengthSeconds);
}

int TovoV5Wave::StopRecord() {
    // Cleared before the stop, since the save worker started there may fail at once and its error
    // text must not be wiped.
    SetFileSaveErrorString(QString());
    return m_waveIn->Stop(RecordFileName());
}

int TovoV5Wave::StartPlay() { return m_waveOut->StartPlay(); }

int TovoV5Wave::StopPlay() {
    {
        // The queue is emptied first, so that an engine asking for its next file while it is being
        // stopped gets none.
        std::lock_guard lock(m_textMutex);
        m_playQueue.clear();
    }
    return m_waveOut->StopPlay();
}

QString TovoV5Wave::GetDeviceList() { return m_backend->OutputDevices().join(QLatin1Char(',')); }

QString TovoV5Wave::GetRecordingSourceListForDevice(int deviceIndex) {
    if (deviceIndex < 0 || deviceIndex >= m_backend->OutputDevices().size()) return {};
    return m_backend->InputDevices().join(QLatin1Char(','));
}

QString TovoV5Wave::GetPlaySourceListForDevice(int deviceIndex) {
    return m_mixer->PlaybackLines(deviceIndex).join(QLatin1Char(','));
}

int TovoV5Wave::StartSO2R() {
    const PcmFormat format{m_so2rChannels, m_so2rSamplesPerSecond, m_so2rBitsPerSample};
    // Sent before the start, since a routing still at its default has never been forwarded by the
    // setter.
    m_wavePass->SetRouting(m_so2rRouting);
    return m_wavePass->Start(format, m_so2rDeviceIndex, m_so2rDeviceSourceIndex);
}

int TovoV5Wave::StopSO2R() { return m_wavePass->Stop(); }

int TovoV5Wave::SetSoundOut(int deviceIndex, int state) {
    // The namespace is spelled out because the member of the same name hides the free function.
    return TovoV5WAVELib::SetSoundOut(*m_mixer, deviceIndex, state);
}

int TovoV5Wave::SetSoundIn(int deviceIndex, int portIndex, int state) {
    return TovoV5WAVELib::SetSoundIn(*m_mixer, deviceIndex, portIndex, state);
}

bool TovoV5Wave::WaitForSaves(int timeoutMs) { return m_waveIn->WaitForSaves(timeoutMs); }

}  // namespace TovoV5WAVELib
