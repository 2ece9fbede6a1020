#pragma once
// The audio record/play control: records and plays WAV files on chosen sound devices and
// passes a sound card's input to its output for two-radio operation. Methods report
// failures only by their numeric result codes; nothing is thrown to the caller.
//
// Calls are made from the host's thread. PlayDone and FileSaveError may be emitted on the
// control's worker threads: connect with the default (queued across threads) connection.
// IsPlaying, RecordPeakLevel and FileSaveErrorString may be read at any time.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

#include "audio-control/audio_device.h"

namespace TovoV5WAVELib {

class CWaveIn;
class CWaveOut;
class CWavePass;

class TovoV5Wave : public QObject {
    Q_OBJECT

public:
    // Result codes of the methods.
    enum Result : int {
        Done = 0,
        AlreadyRecording = 2,
        RecordFormatRefused = 3,
        RecordDeviceNotOpened = 4,  // also: pass-through devices cannot be opened
        RecordNotStarted = 5,       // also: pass-through cannot be started
        NotRecording = 6,
        RecordDeviceNotStopped = 7,
        SaveNotHandedOver = 8,      // also: StartPlay, the file cannot be read as WAV
        RecordInputNotSelected = 9,
        PlayFormatRefused = 10,
        PlayDeviceNotOpened = 11,
        PlayNotStarted = 12,
        PlayDeviceNotStopped = 13,
        NotAPlayDevice = 14,
    };
    static constexpr int kVersionMajor = 3;
    static constexpr int kVersionMinor = 1;

    // On the default sound system (Qt Multimedia unless SetDefaultAudioSystem chose another).
    explicit TovoV5Wave(QObject* parent = nullptr);
    TovoV5Wave(std::shared_ptr<AudioBackend> backend, std::shared_ptr<AudioMixer> mixer, QObject* parent = nullptr);
    ~TovoV5Wave() override;

    // Properties. Every put marks the control modified.
    int RecordBitsPerSample() const { return m_recordBitsPerSample; }
    void SetRecordBitsPerSample(int v);
    int RecordSamplesPerSecond() const { return m_recordSamplesPerSecond; }
    void SetRecordSamplesPerSecond(int v);
    QString PlayFileName() const;
    // Appends the name to the play queue; starts playing when PlayAuto is on.
    void SetPlayFileName(const QString& v);
    QString RecordFileName() const;
    void SetRecordFileName(const QString& v);
    bool PlayAuto() const { return m_playAuto; }
    void SetPlayAuto(bool v);
    int RecordChannels() const { return m_recordChannels; }
    void SetRecordChannels(int v);
    int RecordDeviceIndex() const { return m_recordDeviceIndex; }
    void SetRecordDeviceIndex(int v);
    int RecordDeviceSourceIndex() const { return m_recordDeviceSourceIndex; }
    void SetRecordDeviceSourceIndex(int v);
    int PlayDeviceIndex() const { return m_playDeviceIndex; }
    void SetPlayDeviceIndex(int v);
    int PlayMuteDeviceSourceIndex() const { return m_playMuteDeviceSourceIndex; }
    void SetPlayMuteDeviceSourceIndex(int v);
    int RecordMaxLengthSeconds() const { return m_recordMaxLengthSeconds; }
    void SetRecordMaxLengthSeconds(int v);
    int SO2RBitsPerSample() const { return m_so2rBitsPerSample; }
    void SetSO2RBitsPerSample(int v);
    int SO2RSamplesPerSecond() const { return m_so2rSamplesPerSecond; }
    void SetSO2RSamplesPerSecond(int v);
    int SO2RChannels() const { return m_so2rChannels; }
    void SetSO2RChannels(int v);
    int SO2RDeviceIndex() const { return m_so2rDeviceIndex; }
    void SetSO2RDeviceIndex(int v);
    int SO2RDeviceSourceIndex() const { return m_so2rDeviceSourceIndex; }
    void SetSO2RDeviceSourceIndex(int v);
    int SO2RRouting() const { return m_so2rRouting; }
    // Also changes the routing of a running pass-through at once.
    void SetSO2RRouting(int v);
    QString FileSaveErrorString() const;
    void SetFileSaveErrorString(const QString& v);
    int IsPlaying() const { return m_isPlaying; }
    void SetIsPlaying(int v);
    int RecordPeakLevel() const { return m_recordPeakLevel; }
    void SetRecordPeakLevel(int v);
    bool IsModified() const { return m_modified; }

    // Methods.
    int Init();
    int StartRecord();
    int StopRecord();
    int StartPlay();
    int StopPlay();
    QString GetDeviceList();
    QString GetRecordingSourceListForDevice(int deviceIndex);
    QString GetPlaySourceListForDevice(int deviceIndex);
    int StartSO2R();
    int StopSO2R();
    int SetSoundOut(int deviceIndex, int state);
    int SetSoundIn(int deviceIndex, int portIndex, int state);

    // Waits until every recording handed to a save worker has been written (or has failed);
    // false on timeout. For a caller that wants to use a file it has just recorded.
    bool WaitForSaves(int timeoutMs);

signals:
    void PlayDone();
    void FileSaveError();

private:
    QString TakeNextPlayFile();
    void ReportSaveFailed(const QString& fileName);
    void Modified() { m_modified = true; }

    std::shared_ptr<AudioBackend> m_backend;
    std::shared_ptr<AudioMixer> m_mixer;

    // Read by the workers, hence atomic.
    std::atomic<int> m_recordBitsPerSample{8};
    std::atomic<int> m_recordSamplesPerSecond{8000};
    std::atomic<bool> m_playAuto{false};
    std::atomic<int> m_recordChannels{1};
    std::atomic<int> m_recordDeviceIndex{-1};
    std::atomic<int> m_recordDeviceSourceIndex{-1};
    std::atomic<int> m_playDeviceIndex{-1};
    std::atomic<int> m_playMuteDeviceSourceIndex{-1};
    std::atomic<int> m_recordMaxLengthSeconds{30};
    std::atomic<int> m_so2rBitsPerSample{8};
    std::atomic<int> m_so2rSamplesPerSecond{8000};
    std::atomic<int> m_so2rChannels{2};
    std::atomic<int> m_so2rDeviceIndex{-1};
    std::atomic<int> m_so2rDeviceSourceIndex{-1};
    std::atomic<int> m_so2rRouting{0};
    std::atomic<int> m_isPlaying{0};
    std::atomic<int> m_recordPeakLevel{0};
    std::atomic<bool> m_modified{false};

    mutable std::mutex m_textMutex;
    QString m_playFileName;
    QString m_recordFileName;
    QString m_fileSaveErrorString;
    QString m_playQueue;

    std::unique_ptr<CWaveIn> m_waveIn;
    std::unique_ptr<CWaveOut> m_waveOut;
    std::unique_ptr<CWavePass> m_wavePass;
};

}  // namespace TovoV5WAVELib
