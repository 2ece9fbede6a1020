#include "tests/audio-control/audio_test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace AudioTest {

ToolResult RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(30000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return r;
}

bool SoxAvailable() {
    return !QStandardPaths::findExecutable("sox").isEmpty() && !QStandardPaths::findExecutable("soxi").isEmpty();
}

QString Soxi(const QString& option, const QString& path) {
    const ToolResult r = RunTool("soxi", {option, path});
    return r.exitCode == 0 ? r.out : QStringLiteral("soxi failed");
}

QByteArray Pattern(qsizetype bytes, int seed) {
    QByteArray b(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i) b[i] = char((i * 7 + seed) & 0xff);
    return b;
}

QString WriteWave(const QString& path, const PcmFormat& format, const QByteArray& data) {
    CWave w;
    w.SetFormat(format);
    w.SetData(data);
    w.Save(path);
    return path;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(1);
    }
    return true;
}

void EventCounter::Attach(TovoV5Wave& control) {
    QObject::connect(&control, &TovoV5Wave::PlayDone, [this] { ++playDone; });
    QObject::connect(&control, &TovoV5Wave::FileSaveError, [this] { ++fileSaveError; });
}

void AudioControlTest::SetUp() {
    TestSupport::ProgramStateTest::SetUp();
    backend = std::make_shared<FakeAudioBackend>(QStringList{"Speakers A", "Speakers B"}, QStringList{"Mic 1", "Mic 2"});
    mixer = std::make_shared<FakeAudioMixer>();
    control = std::make_unique<TovoV5Wave>(backend, mixer);
    events.Attach(*control);
}

void AudioControlTest::TearDown() {
    control.reset();
    TestSupport::ProgramStateTest::TearDown();
}

}  // namespace AudioTest
