// Phone messages from the entry window on a fake sound card: a message naming a wave file and
// the other station's call, spelled from letter files spoken by espeak-ng, plays exactly those
// samples in order (compared with sox's joining of the same files) and ends on the first
// schedule tick after playback; start failures, a missing file, and the parallel-port keyer.

#include <cstdio>
#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "entry/entry_keys.h"
#include "entry/message_sending.h"
#include "messages/globals.h"
#include "platform/port_io.h"
#include "radio/cw/printer_port.h"
#include "radio/globals.h"
#include "radio/sound_module.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using LoggingRoadTest::RoadTest;
using TovoV5WAVELib::FakeAudioBackend;
using TovoV5WAVELib::FakeAudioMixer;

bool HaveTools() {
    return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

bool RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
    if (out) *out = p.readAllStandardOutput();
    return true;
}

class VoiceSendingTest : public RoadTest {
protected:
    void SetUp() override {
        backend = std::make_shared<FakeAudioBackend>();
        TovoV5WAVELib::SetDefaultAudioSystem(backend, std::make_shared<FakeAudioMixer>());
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        OpenLog(QStringLiteral("CQWWSSB"));
        gMode->SetLogModeRule(0);  // the radio's own mode is logged
        Tune(1, 14250, QStringLiteral("USB"));
        ASSERT_EQ(gMode->ContactMode(1, -1), QStringLiteral("USB"));
        SoundModules::Install();
        MessageSending::Install();
        ASSERT_NE(gWaveControl, nullptr);
        if (w->ScheduleTimer) w->ScheduleTimer->SetEnabled(false);  // the test ticks by hand
        gLettersFilePath = DataFile(QStringLiteral("letters")) + QLatin1Char('/');
        QDir().mkpath(gLettersFilePath);
        const char* messages[] = {"CQ.wav,!", "MISSING.WAV,CQ.wav", "CQ.wav", "#", "", "", "EMPTY.WAV", "", "", "", "", ""};
        for (int i = 0; i < 12; ++i) {
            w->sendBtn[i]->setText(QStringLiteral("K%1").arg(i + 1));
            w->sendBtn[i]->setProperty("Tag", QString::fromLatin1(messages[i]));
        }
    }
    void TearDown() override {
        gWavePlaying = false;
        gEntryKeyTargets = EntryKeyTargets{};
        gSending = nullptr;
        Platform::SetPortIO(nullptr);
        RoadTest::TearDown();
        TovoV5WAVELib::SetDefaultAudioSystem(nullptr, nullptr);
    }
    // A wave file of espeak-ng speaking the text.
    QString Speak(const QString& path, const QString& text) {
        EXPECT_TRUE(RunTool(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text})) << path.toStdString();
        return path;
    }
    static bool WaitFor(const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    QStringList ErrorLogLines() const {
        QFile f(DataFile(QStringLiteral("ErrorLog.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    QString Status() const { return w->StatusPanels[0]->text(); }

    std::shared_ptr<FakeAudioBackend> backend;
};

TEST_F(VoiceSendingTest, ACallWithAStrokePlaysTheLetterFilesInOrderAndEndsOnTheNextTick) {
    if (!HaveTools()) TOVO_SKIP_WITHOUT_PEER() << "espeak-ng or sox is not installed";
    const QString letters = gLettersFilePath;
    const QStringList files{Speak(DataFile(QStringLiteral("CQ.wav")), QStringLiteral("CQ contest")),
                            Speak(letters + QStringLiteral("K.wav"), QStringLiteral("kilo")),
                            Speak(letters + QStringLiteral("1.wav"), QStringLiteral("one")),
                            Speak(letters + QStringLiteral("STROKE.wav"), QStringLiteral("stroke")),
                            Speak(letters + QStringLiteral("W.wav"), QStringLiteral("whiskey"))};
    QByteArray expected;
    ASSERT_TRUE(RunTool(QStringLiteral("sox"), QStringList(files) << QStringLiteral("-t") << QStringLiteral("raw") << QStringLiteral("-"),
                    &expected));
    ASSERT_GT(expected.size(), 10000);

    w->CallSign->setText(QStringLiteral("K1/W"));
    backend->SetHoldOutput(true);
    w->SendInfo(0);
    EXPECT_TRUE(gWavePlaying);
    EXPECT_TRUE(gWaveControl->IsPlaying());
    EXPECT_FALSE(gWaveControl->PlayAuto());
    gLastTxEndMs = -1;
    w->ScheduleTimer_Timer();  // a tick while it plays changes nothing
    // The tick turns its timer back on; a timed tick must not see the end before the test does.
    if (w->ScheduleTimer) w->ScheduleTimer->SetEnabled(false);
    EXPECT_TRUE(gWavePlaying);
    EXPECT_EQ(gLastTxEndMs, -1);

    backend->SetHoldOutput(false);
    const int device = backend->LastDevice(false);
    ASSERT_TRUE(backend->WaitPlayed(device, expected.size(), 10000));
    ASSERT_TRUE(WaitFor([] { return !gWaveControl->IsPlaying(); }, 5000));
    EXPECT_EQ(backend->Played(device), expected);
    EXPECT_TRUE(gWavePlaying);  // until the next tick sees it
    EXPECT_EQ(gLastTxEndMs, -1);
    w->CheckWavePlaybackEnded();
    EXPECT_FALSE(gWavePlaying);
    EXPECT_NE(gLastTxEndMs, -1);  // the message ended
}

TEST_F(VoiceSendingTest, StopStopsThePlayingMessageOnARadioWithoutCAT) {
    if (!HaveTools()) TOVO_SKIP_WITHOUT_PEER() << "espeak-ng is not installed";
    Speak(DataFile(QStringLiteral("CQ.wav")), QStringLiteral("CQ contest"));
    backend->SetHoldOutput(true);
    w->SendInfo(2);
    ASSERT_TRUE(gWaveControl->IsPlaying());
    gLastTxEndMs = -1;
    w->btn_stop_Click();
    EXPECT_TRUE(WaitFor([] { return !gWaveControl->IsPlaying(); }, 2000));
    w->CheckWavePlaybackEnded();
    EXPECT_FALSE(gWavePlaying);
    EXPECT_NE(gLastTxEndMs, -1);
}

TEST_F(VoiceSendingTest, AMissingFirstFileOrAMissingCallPlaysNothing) {
    QFile cq(DataFile(QStringLiteral("CQ.wav")));
    ASSERT_TRUE(cq.open(QIODevice::WriteOnly));
    cq.close();
    w->SendInfo(1);  // "MISSING.WAV,CQ.wav": CQ.wav exists, the first file does not
    EXPECT_FALSE(gWavePlaying);
    EXPECT_EQ(backend->OpenCount(false), 0);
    const QStringList log = ErrorLogLines();
    ASSERT_GE(log.size(), 10);
    EXPECT_TRUE(log[log.size() - 10].endsWith(QLatin1String(" - SSB Message Error: File not found. ")));
    // The last line cuts the list at ", ", which a tidied list no longer holds.
    EXPECT_EQ(log.last(), QStringLiteral("Can't find this file - MISSING.WAV,CQ.wav"));
    EXPECT_TRUE(log.contains(QStringLiteral("Unparsed function key string - MISSING.WAV,CQ.wav")));
    EXPECT_TRUE(Status().contains(QLatin1String("File not found: MISSING.WAV")));

    // "!" with an empty call field.
    w->CallSign->clear();
    w->SendInfo(0);
    EXPECT_FALSE(gWavePlaying);
    EXPECT_EQ(Status(), QStringLiteral("No call entered"));
    // "#" with an empty letters folder.
    w->SendInfo(3);
    EXPECT_TRUE(Status().startsWith(QLatin1String("User programmable letters path is empty: ")));
    EXPECT_EQ(backend->OpenCount(false), 0);
}

TEST_F(VoiceSendingTest, AStartThatFailsWithError12IsRetriedOncePerWindow) {
    if (!HaveTools()) TOVO_SKIP_WITHOUT_PEER() << "espeak-ng is not installed";
    Speak(DataFile(QStringLiteral("CQ.wav")), QStringLiteral("CQ"));
    backend->SetFailWrite(true);
    w->SendInfo(2);
    EXPECT_EQ(backend->OpenCount(false), 2);  // the start and its one retry
    EXPECT_FALSE(gWavePlaying);
    EXPECT_EQ(Status(), QStringLiteral("Err 12 - Error starting playback - CQ.wav"));
    w->SendInfo(2);
    EXPECT_EQ(backend->OpenCount(false), 3);  // the retry is used up
    EXPECT_EQ(ErrorLogLines().filter(QStringLiteral("TovoStartPlay, error 12 playing CQ.wav")).size(), 3);

    // The failed list is not left behind in the control: the next message plays only itself.
    backend->SetFailWrite(false);
    w->SendInfo(2);
    EXPECT_TRUE(gWavePlaying);
    ASSERT_TRUE(WaitFor([] { return !gWaveControl->IsPlaying(); }, 5000));
    QFile f(DataFile(QStringLiteral("CQ.wav")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(backend->Played(backend->LastDevice(false)).size(), f.size() - 44);
}

TEST_F(VoiceSendingTest, TheParallelPortKeyerGetsItsPinsFor100Milliseconds) {
    Platform::FakePortIO io;
    Platform::SetPortIO(&io);
    TovoPortManager* ports = ThePortManager();
    ASSERT_NE(ports, nullptr);
    TovoPort* lpt = ports->item(9);
    ASSERT_NE(lpt, nullptr);
    lpt->SetAssociatedRadioNr(1);
    lpt->SetIsOtherPort(true);
    lpt->SetIsDVK(true);
    auto pins = std::make_shared<PrinterPort>();
    pins->SetBasePortAddress(888);
    gStation->RadioFor(1)->SetRadioControlPort(pins);
    const auto dataWrites = [&] {
        QList<int> values;
        for (const auto& wr : io.writes)
            if (wr.address == 888) values << wr.value;
        return values;
    };

    QElapsedTimer t;
    t.start();
    w->SendInfo(6);  // F7: "EMPTY.WAV"
    EXPECT_EQ(dataWrites(), (QList<int>{0x04, 0x0C, 0x1C}));  // pins 4, 5, 6 up together
    EXPECT_FALSE(gWavePlaying);
    ASSERT_TRUE(WaitFor([&] { return dataWrites().size() == 6; }, 2000));
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_EQ(dataWrites().mid(3), (QList<int>{0x18, 0x10, 0x00}));

    // Recording keyer message 2: the record line (control bit 5) and a pulse on pin 4.
    io.writes.clear();
    w->RecDVKPulse(2);
    EXPECT_TRUE(w->IsDVKRecording);
    EXPECT_EQ(Status(), QStringLiteral("Recording DVK message #2"));
    EXPECT_EQ(pins->RegC() & 0x20, 0x20);
    EXPECT_EQ(dataWrites(), QList<int>{0x04});
    ASSERT_TRUE(WaitFor([&] { return dataWrites().size() == 2; }, 2000));
    w->RecDVKPulse(1);  // the next pulse ends the recording
    EXPECT_FALSE(w->IsDVKRecording);
    EXPECT_EQ(pins->RegC() & 0x20, 0);
    EXPECT_EQ(Status(), QStringLiteral("DVK Recording Ended"));
}

}  // namespace

namespace {

// A PulseAudio server of the test's own in a temporary folder, the default server of this
// process and the tools it starts from then on: an operator's own sound server is never touched,
// and a machine without a desktop session (./test's) runs the test too.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const QString& folder) : m_socket(folder + QStringLiteral("/pulse.sock")) {
        QFile config(folder + QStringLiteral("/pulse.pa"));
        if (!config.open(QIODevice::WriteOnly) ||
            config.write("load-module module-native-protocol-unix socket=" + m_socket.toUtf8() + " auth-anonymous=1\n") < 0)
            return;
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DISPLAY"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(folder + QStringLiteral("/pulse.log"));
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), config.fileName(), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes")});
        if (!m_server.waitForStarted(5000)) return;
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(m_socket) && m_server.state() == QProcess::Running && t.elapsed() < 15000)
            m_server.waitForFinished(50);
        if (!QFile::exists(m_socket) || m_server.state() != QProcess::Running) return;
        m_oldServer = qgetenv("PULSE_SERVER");
        m_hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + m_socket.toUtf8());
        m_up = true;
    }
    ~PrivateSoundServer() {
        if (m_up) {
            if (m_hadServer)
                qputenv("PULSE_SERVER", m_oldServer);
            else
                qunsetenv("PULSE_SERVER");
        }
        if (m_server.state() == QProcess::NotRunning) return;
        m_server.terminate();  // by its process id
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    bool Up() const { return m_up; }

private:
    QString m_socket;
    QProcess m_server;
    QByteArray m_oldServer;
    bool m_hadServer = false;
    bool m_up = false;
};

// The same letter files through the real sound system into a PulseAudio null sink, recorded
// from its monitor with parecord, on a sound server of the test's own.
TEST(VoiceThroughPulseAudio, TheLetterFilesReachANullSinkInOrder) {
    if (!HaveTools() || QStandardPaths::findExecutable(QStringLiteral("parecord")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "espeak-ng, sox, parecord or pulseaudio is not installed";
    // The sound server's script names its socket unquoted: a folder without spaces.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tovo-voice-XXXXXX"));
    const PrivateSoundServer server(dir.path());
    ASSERT_TRUE(server.Up()) << "pulseaudio did not start: " << dir.filePath(QStringLiteral("pulse.log")).toStdString();
    ASSERT_TRUE(RunTool(QStringLiteral("pactl"), {QStringLiteral("info")})) << "the test's sound server does not answer";
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QStringList files;
    for (const auto& [name, text] : {std::pair{"CQ.wav", "CQ contest"}, std::pair{"K.wav", "kilo"},
                                     std::pair{"STROKE.wav", "stroke"}, std::pair{"W.wav", "whiskey"}}) {
        ASSERT_TRUE(RunTool(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path(name), QString::fromLatin1(text)}));
        files << path(name);
    }
    // Each file's samples as sox reads them.
    QList<QByteArray> expected;
    for (const QString& file : files) {
        expected << QByteArray();
        ASSERT_TRUE(RunTool(QStringLiteral("sox"), {file, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")}, &expected.back()));
    }
    QByteArray module;
    ASSERT_TRUE(RunTool(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                                  QStringLiteral("sink_name=tovo_voice_test"), QStringLiteral("rate=22050"),
                                                  QStringLiteral("channels=1"), QStringLiteral("format=s16le")},
                        &module));
    RunTool(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), QStringLiteral("tovo_voice_test")});
    // The sound server adds silence before, between and after the files (it holds about two
    // seconds of sound before the player learns that a file has played, and only then does the
    // next one go out) and within one where the busy machine kept the player from filling its
    // buffer in time. Without those silent samples, every sound sample of the files comes, whole,
    // unchanged and in order.
    const auto sounds = [](const QByteArray& pcm) {
        QByteArray out;
        out.reserve(pcm.size());
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
            if (pcm[i] != 0 || pcm[i + 1] != 0) out.append(pcm.constData() + i, 2);
        return out;
    };
    QByteArray expectedSounds;
    for (const QByteArray& file : expected) expectedSounds += sounds(file);
    ASSERT_GT(expectedSounds.size(), 20000);
    const auto until = [](const std::function<bool()>& test, int ms) {
        QElapsedTimer t;
        t.start();
        while (!test() && t.elapsed() < ms) QTest::qWait(20);
        return test();
    };
    QProcess recorder;
    recorder.start(QStringLiteral("parecord"),
                   {QStringLiteral("-d"), QStringLiteral("tovo_voice_test.monitor"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                    path("recorded.raw")});
    ASSERT_TRUE(recorder.waitForStarted(5000));
    // Sound played before the recorder takes in the sink's silence would be missing from the
    // recording.
    ASSERT_TRUE(until([&] { return QFileInfo(path("recorded.raw")).size() > 4096; }, 10000)) << "parecord does not record";
    {
        TovoV5WAVELib::TovoV5Wave wave(TovoV5WAVELib::DefaultAudioBackend(), std::make_shared<FakeAudioMixer>());
        wave.SetPlayFileName(files.join(QLatin1Char(',')));
        EXPECT_EQ(wave.StartPlay(), 0);
        QElapsedTimer t;
        t.start();
        while (wave.IsPlaying() && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(wave.IsPlaying());
    }
    // The recorder writes what it has taken in some time after the server played it.
    const auto heard = [&] {
        QFile f(path("recorded.raw"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    until([&] { return sounds(heard()).contains(expectedSounds); }, 10000);
    recorder.terminate();
    recorder.waitForFinished(5000);
    RunTool(QStringLiteral("pactl"), {QStringLiteral("unload-module"), QString::fromLatin1(module).trimmed()});
    const QByteArray recorded = heard();
    const QByteArray heardSounds = sounds(recorded);
    EXPECT_GE(heardSounds.indexOf(expectedSounds), 0)
        << "heard " << heardSounds.size() / 2 << " sound samples of " << recorded.size() / 2 << ", the files have "
        << expectedSounds.size() / 2;
    std::printf("[ measured ] %lld of the %lld samples recorded were silence\n", qint64((recorded.size() - heardSounds.size()) / 2),
                qint64(recorded.size() / 2));
}

}  // namespace
