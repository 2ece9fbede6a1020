/*
 * Runs outside tools, makes sample data and WAV files, and sets up the fixture that the audio
 * control's tests share. RunTool starts a child and collects its output through a pipe, and Soxi
 * turns that into one comparable string. The fixture builds the fakes first, then the control on
 * top of them, and then attaches the event counters; teardown destroys the control before the
 * rest.
 */
#include "tests/audio-control/audio_test_support.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace AudioTest {

ToolResult RunTool(const QString& program, const QStringList& args) {
    // posix_spawn rather than QProcess: the child runs nothing but exec, which keeps
    // ThreadSanitizer builds of these tests sound.
    std::vector<QByteArray> storage{program.toLocal8Bit()};
    for (const QString& a : args) storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    // argv points into the buffers held by storage, so storage is filled completely first and has
    // to stay alive until the spawn.
    for (QByteArray& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    ToolResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end before reading; while it held one, read() would never
    // report end of file.
    close(out[1]);
    QByteArray text;
    char buf[4096];
    // Reads to end of file before waiting, so a child with more output than the pipe holds cannot
    // block. A failed spawn skips the loop, and an interrupted read is retried.
    for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n > 0) text.append(buf, n);
        else if (errno != EINTR) break;
    }
    close(out[0]);
    if (spawned != 0) return r;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by a signal has no exit code and reports -1, the same as one that was never
    // started.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = QString::fromLocal8Bit(text).trimmed();
    return r;
}

bool SoxAvailable() {
    return !QStandardPaths::findExecutable("sox").isEmpty() && !QStandardPaths::findExecutable("soxi").isEmpty();
}

QString Soxi(const QString& option, const QString& path) {
    const ToolResult r = RunTool("soxi", {option, path});
    // The text matches no number a test expects, so a failing soxi shows up by name in the
    // comparison.
    return r.exitCode == 0 ? r.out : QStringLiteral("soxi failed");
}

QByteArray Pattern(qsizetype bytes, int seed) {
    QByteArray b(bytes, Qt::Uninitialized);
    // With seed 3 the bytes run 3, 10, 17 and so on; byte 36 is 255 and byte 37 wraps to 6. The
    // values repeat after 256 bytes.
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
        // The condition is tested before the clock, so one that already holds succeeds even with a
        // timeout of 0.
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(1);
    }
    return true;
}

void EventCounter::Attach(TovoV5Wave& control) {
    // Connected without a receiver object, the lambdas run directly in the raising thread, which
    // is why the counters are atomic.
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
    // Ends the control while the fakes and the counters its signals write to still exist.
    control.reset();
    TestSupport::ProgramStateTest::TearDown();
}

}  // namespace AudioTest
