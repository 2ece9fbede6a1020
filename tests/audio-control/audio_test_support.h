#pragma once
// Shared pieces of the audio control's tests: sox as an independent judge of WAV files,
// sample makers, and waiting for the control's worker threads.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "tests/support/program_state_fixture.h"

namespace AudioTest {

using namespace TovoV5WAVELib;

// Runs sox or soxi; the exit code is checked by the test.
struct ToolResult {
    int exitCode = -1;
    QString out;
};
ToolResult RunTool(const QString& program, const QStringList& args);
bool SoxAvailable();
// soxi's answer for one option (-r rate, -c channels, -b bits, -s samples, -D seconds).
QString Soxi(const QString& option, const QString& path);

// Distinct sample bytes: byte i of the result is (i * 7 + seed) & 0xff.
QByteArray Pattern(qsizetype bytes, int seed = 0);
// A WAV file of the format with the given data, written by our writer.
QString WriteWave(const QString& path, const PcmFormat& format, const QByteArray& data);

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// Counts the control's events from whatever thread raises them.
struct EventCounter {
    std::atomic<int> playDone{0};
    std::atomic<int> fileSaveError{0};
    void Attach(TovoV5Wave& control);
};

// A control on a fake sound system: devices "Speakers A", "Speakers B", inputs "Mic 1", "Mic 2".
class AudioControlTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<FakeAudioBackend> backend;
    std::shared_ptr<FakeAudioMixer> mixer;
    std::unique_ptr<TovoV5Wave> control;
    EventCounter events;
};

}  // namespace AudioTest
