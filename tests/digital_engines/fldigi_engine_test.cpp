// The fldigi engine against a stand-in fldigi: a small program that notes its arguments and
// waits, and a stand-in XML-RPC server that plays fldigi's side. The host is a recorder.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <mutex>

#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/fldigi_engine.h"
#include "fldigi_fake_server.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/event_loop_gaps.h"
#include "tests/support/fldigi_peer.h"

#include <csignal>
#include <sys/types.h>

namespace {

using FldigiTest::FakeServer;
using FldigiTest::RecordedCall;
using FldigiXmlRpc::Value;

// Records what the engine hands its window.
class FldigiRecordingHost : public FldigiHost {
public:
    RadioState radio;
    QString received;
    QList<int> rxIndexes;
    QStringList captions;
    double captionFrequency = 0;
    QList<double> offsets;
    QList<std::pair<int, bool>> modes;
    int transmitStarted = 0;
    int transmitEnded = 0;
    int started = 0;
    int stopped = 0;
    int lost = 0;
    QStringList messages;

    RadioState FldigiRadioState() override { return radio; }
    void FldigiSetDigiOffset(double kHz) override {
        offsets << kHz;
        radio.digiOffsetKHz = kHz;
    }
    void PSKTextHandler(const QString& text, int rxIndex) override {
        EXPECT_EQ(text.size(), 1);
        received += text;
        rxIndexes << rxIndex;
    }
    void FldigiCaption(const QString& caption, double kHz) override {
        captions << caption;
        captionFrequency = kHz;
    }
    void FldigiModeChanged(int digitalMode, bool revEnabled) override { modes << std::make_pair(digitalMode, revEnabled); }
    void FldigiTransmitStarted() override { ++transmitStarted; }
    void FldigiTransmitEnded() override { ++transmitEnded; }
    void FldigiStarted() override { ++started; }
    void FldigiStopped() override { ++stopped; }
    void FldigiLost() override { ++lost; }
    void FldigiStatusMessage(const QString& text) override { messages << text; }
};

// fldigi's side of the conversation, with the state the tests change.
struct FldigiFakeState {
    std::mutex mutex;
    bool answering = true;  // false: HTTP errors, as a fldigi that is going
    QString modem = QStringLiteral("RTTY");
    QString trx = QStringLiteral("rx");
    QByteArray rxData;
    QByteArray txData;
    int carrier = 1500;
    QString status1 = QStringLiteral("45 /170 ");
    QStringList pidFiles;  // "fldigi.terminate" ends the stand-in program noted there
    bool foreignRunning = false;  // another fldigi holds the port before ours starts
};

QByteArray FldigiFakeReply(FldigiFakeState& s, const RecordedCall& call) {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.answering) return FakeServer::Http("", 503);
    const QString& m = call.method;
    if (m == QLatin1String("fldigi.name")) {
        // Only once the stand-in program runs, unless another fldigi is played.
        bool running = s.foreignRunning;
        for (const QString& path : s.pidFiles) running = running || QFile::exists(path);
        return running ? FakeServer::Untyped(QStringLiteral("fldigi")) : FakeServer::Http("", 503);
    }
    if (m == QLatin1String("fldigi.version")) return FakeServer::Untyped(QStringLiteral("4.1.23"));
    if (m == QLatin1String("modem.set_by_name")) {
        s.modem = call.params.value(0).text;
        return FakeServer::Untyped(s.modem);
    }
    if (m == QLatin1String("modem.get_name")) return FakeServer::Untyped(s.modem);
    if (m == QLatin1String("modem.get_carrier")) return FakeServer::Answer(Value::Int(s.carrier));
    if (m == QLatin1String("main.get_status1")) return FakeServer::Untyped(s.status1);
    if (m == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(s.trx);
    if (m == QLatin1String("rx.get_data") || m == QLatin1String("tx.get_data")) {
        QByteArray& source = m == QLatin1String("rx.get_data") ? s.rxData : s.txData;
        const QByteArray data = source;
        source.clear();
        return FakeServer::Answer(Value::Base64(data));
    }
    if (m == QLatin1String("fldigi.terminate")) {
        for (const QString& path : s.pidFiles) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) ::kill(pid_t(f.readAll().trimmed().toLongLong()), SIGTERM);
            QFile::remove(path);
        }
        return FakeServer::Untyped(QString());
    }
    if (m == QLatin1String("main.set_lock") || m == QLatin1String("main.set_reverse"))
        return FakeServer::Answer(call.params.value(0));
    return FakeServer::Untyped(QString());
}

class FldigiEngineTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        m_oldPorts = qgetenv("TOVO_TEST_PORTS");
        qputenv("TOVO_TEST_PORTS", QStringLiteral("7362:%1,7366:%1").arg(server.Port()).toUtf8());
        server.SetReply([this](const RecordedCall& call) { return FldigiFakeReply(fake, call); });
        // The stand-in program notes its arguments where it runs (its settings folder) and waits.
        program = WriteDataFile(QStringLiteral("bin/fake-fldigi"),
                                "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\necho $$ > pid.txt\nexec sleep 120\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), program);
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi2Path"), program);
        gDigitalMode1 = gDigitalMode2 = 0;
        fake.pidFiles = {DataFile(QStringLiteral("fldigi1/pid.txt")), DataFile(QStringLiteral("fldigi2/pid.txt"))};
    }
    void TearDown() override {
        engine.reset();
        qputenv("TOVO_TEST_PORTS", m_oldPorts);
        SettingsFixture::TearDown();
    }

    // Starts the engine of the window and waits for its start to end.
    bool Start(int windowNr) {
        engine = std::make_unique<FldigiEngine>(windowNr, &host);
        QSignalSpy started(engine.get(), &FldigiEngine::Started);
        engine->LoadFldigi();
        if (!QTest::qWaitFor([&] { return !started.isEmpty(); }, 20000)) return false;
        return started.first().first().toBool();
    }

    bool Unload() {
        QSignalSpy stopped(engine.get(), &FldigiEngine::Stopped);
        engine->UnloadFldigi();
        return QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 20000);
    }

    static bool ProcessGone(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) != 0; }

    FakeServer server;
    FldigiFakeState fake;
    FldigiRecordingHost host;
    std::unique_ptr<FldigiEngine> engine;
    QString program;
    QByteArray m_oldPorts;
};

TEST_F(FldigiEngineTest, StartsOurFldigiWithItsOwnFolderAndPortThenStoresTheModemAndEndsIt) {
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
    // The desktop's sound server answers.
    QLocalServer sound;
    ASSERT_TRUE(sound.listen(DataFile(QStringLiteral("pulse.sock"))));
    TestSupport::ScopedEnv pulse("PULSE_SERVER", "unix:" + DataFile(QStringLiteral("pulse.sock")).toUtf8());
    ASSERT_TRUE(Start(1));
    const QString dir = DataFile(QStringLiteral("fldigi1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir + "/args.txt"); }, 5000));
    QFile args(dir + "/args.txt");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"--xmlrpc-server-port", QString::number(server.Port()), "--config-dir", QDir(dir).absolutePath(), "--wo", "-ti",
                           "Fldigi Engine 1"}));
    QFile defs(dir + "/fldigi_def.xml");
    ASSERT_TRUE(defs.open(QIODevice::ReadOnly));
    // No update check, and the desktop's sound server.
    EXPECT_EQ(defs.readAll().trimmed(),
              QByteArray("<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>"));

    // The start: version (window 1), the last modem, its mode, rig control, then the polls.
    const QStringList methods = server.Methods();
    const QStringList order = {"fldigi.name", "fldigi.version", "modem.set_by_name", "modem.get_name", "rig.take_control"};
    qsizetype at = -1;
    for (const QString& m : order) {
        const qsizetype next = methods.indexOf(m, at + 1);
        EXPECT_GT(next, at) << m.toStdString() << " in " << methods.join(',').toStdString();
        at = next;
    }
    EXPECT_EQ(fake.modem, QStringLiteral("BPSK31"));
    EXPECT_EQ(gDigitalMode1, 2);
    ASSERT_FALSE(host.modes.isEmpty());
    EXPECT_EQ(host.modes.first(), std::make_pair(2, false));
    EXPECT_EQ(host.started, 1);
    EXPECT_TRUE(engine->FldigiLoaded());
    EXPECT_EQ(engine->RxTextInterval(), 200);
    EXPECT_EQ(engine->StatusInterval(), 400);
    EXPECT_EQ(engine->TrxStatusInterval(), 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count(QStringLiteral("main.get_trx_status")) >= 2; }, 5000));

    // Closing: rig control back, the modem stored, fldigi asked to end, then our process ended.
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.modem = QStringLiteral("BPSK63");
    }
    const qint64 pid = engine->ProcessId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Unload());
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY")), QStringLiteral("BPSK63"));
    const QStringList end = server.Methods();
    EXPECT_LT(end.lastIndexOf(QStringLiteral("rig.release_control")), end.lastIndexOf(QStringLiteral("fldigi.terminate")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessGone(pid); }, 5000));
    EXPECT_FALSE(engine->FldigiLoaded());
    EXPECT_EQ(host.stopped, 1);
    // No poll after the end: none is armed, and pending events start none.
    const int calls = int(server.Calls().size());
    EXPECT_FALSE(engine->IsPolling());
    QCoreApplication::processEvents();
    EXPECT_FALSE(engine->IsPolling());
    EXPECT_EQ(int(server.Calls().size()), calls);
}

TEST_F(FldigiEngineTest, WindowTwoHasItsOwnPortTitleFolderAndPaceAndKeepsAFolderItFinds) {
    WriteDataFile(QStringLiteral("fldigi2/fldigi_def.xml"), "<FLDIGI_DEFS><AUDIOIO>1</AUDIOIO></FLDIGI_DEFS>");
    ASSERT_TRUE(Start(2));
    const QString dir = DataFile(QStringLiteral("fldigi2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir + "/args.txt"); }, 5000));
    QFile args(dir + "/args.txt");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList list = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(list.value(1), QString::number(server.Port()));  // 7366, moved for the test
    EXPECT_EQ(list.value(6), QStringLiteral("Fldigi Engine 2"));
    QFile defs(dir + "/fldigi_def.xml");
    ASSERT_TRUE(defs.open(QIODevice::ReadOnly));
    EXPECT_EQ(defs.readAll(), QByteArray("<FLDIGI_DEFS><AUDIOIO>1</AUDIOIO></FLDIGI_DEFS>"));
    // Window 2 does not ask the version; its status poll runs every 600 ms, its transmit poll 500.
    EXPECT_EQ(server.Count(QStringLiteral("fldigi.version")), 0);
    EXPECT_EQ(engine->StatusInterval(), 600);
    EXPECT_EQ(engine->TrxStatusInterval(), 500);
    EXPECT_EQ(gDigitalMode2, 1);  // the default last modem, RTTY
    EXPECT_EQ(gDigitalMode1, 0);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.rxData = "RST";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.received == QLatin1String("RST"); }, 5000));
    EXPECT_EQ(host.rxIndexes, (QList<int>{9, 9, 9}));
    ASSERT_TRUE(Unload());
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Fldigi2LastUsedMode"), QStringLiteral("x")), QStringLiteral("RTTY"));
}

TEST_F(FldigiEngineTest, AFldigiThatNeverAnswersIsGivenUpWithAMessageAndEnded) {
    fake.answering = false;
    engine = std::make_unique<FldigiEngine>(1, &host);
    engine->SetStartLimitMs(1500);
    QSignalSpy started(engine.get(), &FldigiEngine::Started);
    engine->LoadFldigi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->ProcessId() > 0; }, 5000));
    const qint64 pid = engine->ProcessId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 15000));
    EXPECT_FALSE(started.first().first().toBool());
    EXPECT_GE(server.Count(QStringLiteral("fldigi.name")), 3);  // asked every 250 ms meanwhile
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts()[0].startsWith(QStringLiteral("Fldigi did not answer on port ")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ProcessGone(pid); }, 5000));
    EXPECT_FALSE(engine->FldigiLoaded());
    EXPECT_EQ(host.stopped, 1);
    EXPECT_EQ(host.started, 0);
}

TEST_F(FldigiEngineTest, AnotherFldigiOnThePortIsLeftAloneAndOursIsNotStarted) {
    fake.foreignRunning = true;
    EXPECT_FALSE(Start(1));
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts()[0],
              QStringLiteral("Another fldigi already answers on port %1. Close it, then choose Fldigi again.").arg(server.Port()));
    EXPECT_EQ(engine->ProcessId(), 0);
    EXPECT_EQ(server.Methods(), QStringList{QStringLiteral("fldigi.name")});
    EXPECT_EQ(host.stopped, 1);
}

TEST_F(FldigiEngineTest, AMissingProgramIsNamedAndNothingStarts) {
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), DataFile(QStringLiteral("no/fldigi")));
    EXPECT_FALSE(Start(1));
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts()[0],
              QStringLiteral("Fldigi could not be found in this path: ") + DataFile(QStringLiteral("no/fldigi")));
    EXPECT_EQ(engine->ProcessId(), 0);
    EXPECT_TRUE(server.Calls().empty());
}

TEST_F(FldigiEngineTest, TheFrequencyPollSetsSidebandAndFrequencyOnlyOnChangeAndComputesOffsetAndCaption) {
    ASSERT_TRUE(Start(1));
    struct Case {
        const char* name;
        double dialKHz;
        const char* mode;
        const char* modem;
        bool autoTRX;
        bool captionFromRadio;
        const char* sideband;  // sent by this pass, or nullptr
        bool frequencySent;
        double offset;         // the DigiOffset set with autoTRX
        const char* caption;
    };
    // One pass after the other: sideband and frequency go only when they changed.
    const Case cases[] = {
        {"PSK on USB", 14070.150, "USB", "BPSK31", false, false, "USB", true, 0, "14071.65  DI1 Fldigi - BPSK31"},
        {"RTTY on LSB, the shift after the slash", 14080.0, "LSB", "RTTY", true, false, "LSB", true,
         -(1500.0 - 85) / 1000, "14080.00  DI1 Fldigi - RTTY"},
        {"RTTY on USB, same frequency", 14080.0, "USB", "RTTY", true, false, "USB", false, (1500.0 + 85) / 1000,
         "14080.00  DI1 Fldigi - RTTY"},
        {"AM sends no sideband; 1 Hz exact", 7100.001, "AM", "BPSK31", false, false, nullptr, true, 0,
         "7100.00  DI1 Fldigi - BPSK31"},
        {"back on USB after AM: sideband kept", 14070.150, "USB", "BPSK31", false, true, nullptr, true, 0,
         "14070.15  DI1 Fldigi - BPSK31"},
        {"LSB with no frequency", 0, "LSB", "BPSK31", false, false, "LSB", false, 0, "0.00  DI1 Fldigi - BPSK31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.modem = QString::fromLatin1(c.modem);
        }
        host.radio.radioFrequencyKHz = host.radio.frequencyKHz = c.dialKHz;
        host.radio.mode = QString::fromLatin1(c.mode);
        host.radio.autoTRXUpdate = c.autoTRX;
        host.radio.captionFromRadio = c.captionFromRadio;
        host.radio.digiOffsetKHz = c.autoTRX ? 0 : 0.5;
        host.offsets.clear();
        host.captions.clear();
        server.ClearCalls();
        // Two passes without the event loop between them: the engine's own timer cannot add one.
        engine->FldigiUpdateFreq();
        engine->FldigiUpdateFreq();
        QStringList sidebands;
        QList<double> frequencies;
        for (const auto& call : server.Calls()) {
            if (call.method == QLatin1String("main.set_wf_sideband")) sidebands << call.params.value(0).text;
            if (call.method == QLatin1String("main.set_rig_frequency")) frequencies << call.params.value(0).doubleValue;
        }
        EXPECT_EQ(sidebands, c.sideband ? QStringList{QString::fromLatin1(c.sideband)} : QStringList());
        if (c.frequencySent)
            EXPECT_EQ(frequencies, (QList<double>{double(std::llround(c.dialKHz * 1000))}));
        else
            EXPECT_TRUE(frequencies.isEmpty());
        ASSERT_FALSE(host.offsets.isEmpty());
        // Without automatic update a DigiOffset left from before goes back to 0.
        EXPECT_DOUBLE_EQ(host.offsets.last(), c.offset);
        ASSERT_EQ(host.captions.size(), 2);
        EXPECT_EQ(host.captions.last(), QString::fromLatin1(c.caption));
    }
    // While the logger transmits the frequency poll leaves fldigi alone.
    host.radio.digitalTransmitting = true;
    host.radio.radioFrequencyKHz = 3580.0;
    server.ClearCalls();
    engine->FldigiUpdateFreq();
    EXPECT_TRUE(server.Calls().empty());
}

TEST_F(FldigiEngineTest, TransmitStateChangesReachTheHostOnceAndTuneCountsAsTransmit) {
    ASSERT_TRUE(Start(1));
    for (const char* state : {"tune", "tx"}) {
        SCOPED_TRACE(state);
        const int startedBefore = host.transmitStarted;
        const int endedBefore = host.transmitEnded;
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.trx = QString::fromLatin1(state);
            fake.txData = "TU";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FldigiTrxState() == QLatin1String("transmit"); }, 5000));
        // What fldigi sends is read from its transmit text meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.received.endsWith(QLatin1String("TU")); }, 5000));
        EXPECT_GT(server.Count(QStringLiteral("tx.get_data")), 0);
        {
            // The last characters went out after the last reading while transmitting.
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.trx = QStringLiteral("rx");
            fake.txData = " 73";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->FldigiTrxState() == QLatin1String("receive"); }, 5000));
        EXPECT_TRUE(host.received.endsWith(QLatin1String("TU 73"))) << host.received.toStdString();
        const int polls = server.Count(QStringLiteral("main.get_trx_status"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count(QStringLiteral("main.get_trx_status")) >= polls + 2; }, 5000));
        EXPECT_EQ(host.transmitStarted, startedBefore + 1);
        EXPECT_EQ(host.transmitEnded, endedBefore + 1);
    }
}

TEST_F(FldigiEngineTest, AFailingReceivePollIsReportedOnceAndReceptionGoesOn) {
    ASSERT_TRUE(Start(1));
    host.messages.clear();  // what the start said about the sound
    engine->Client()->SetCallTimeoutMs(500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count(QStringLiteral("rx.get_data")) >= 1; }, 5000));
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.answering = false;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.messages.isEmpty(); }, 10000));
    server.ClearCalls();
    // The polls go on, and the spell of failures is told once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count(QStringLiteral("main.get_trx_status")) >= 3; }, 10000));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Error rxtextstatus")});
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.answering = true;
        fake.rxData = "CQ";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.received.endsWith(QLatin1String("CQ")); }, 5000));
    // A new spell of failures is told again.
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.answering = false;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.messages.size() == 2; }, 5000));
}

TEST_F(FldigiEngineTest, LockAndRevToggleFldigisSwitches) {
    ASSERT_TRUE(Start(1));
    server.ClearCalls();
    EXPECT_TRUE(engine->FldigiLockCtrl_Click());
    EXPECT_FALSE(engine->FldigiLockCtrl_Click());
    EXPECT_TRUE(engine->FldigiRevCtrl_Click());
    std::vector<std::pair<QString, bool>> sent;
    for (const auto& call : server.Calls())
        if (call.method.startsWith(QLatin1String("main.set_"))) sent.emplace_back(call.method, call.params.value(0).intValue != 0);
    EXPECT_EQ(sent, (std::vector<std::pair<QString, bool>>{
                        {"main.set_lock", true}, {"main.set_lock", false}, {"main.set_reverse", true}}));
    EXPECT_FALSE(engine->IsFldigiLockOn());
    EXPECT_TRUE(engine->IsFldigiRevOn());
}

// A program that takes the connection on fldigi's port and never answers: the start is refused at
// once, and the window keeps answering throughout (no wait of the window on the port).
TEST_F(FldigiEngineTest, APortHeldBySilenceIsRefusedWithoutStoppingTheWindow) {
    server.SetReply([](const RecordedCall&) { return QByteArray(); });
    engine = std::make_unique<FldigiEngine>(1, &host);
    QSignalSpy started(engine.get(), &FldigiEngine::Started);
    TestSupport::EventLoopGaps gaps;
    engine->LoadFldigi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 15000));
    // The bound tells the fault from load. The fault, a wait on the port, holds the window for the
    // probe's whole time-out (1500 ms, FldigiEngine's probe limit) and the gap shows it all; a
    // machine busy with other builds and tests holds any thread for a fraction of that (the
    // former 100 ms bound was crossed by load alone). 500 ms lies between the two, a third of
    // the fault. How quickly an idle window answers is a speed target: bench/, not this test.
    constexpr qint64 kProbeTimeoutMs = 1500;
    EXPECT_LT(gaps.LongestMs(), kProbeTimeoutMs / 3);
    EXPECT_FALSE(started.first().first().toBool());
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{QStringLiteral("Another program holds port %1 and does not answer as fldigi. Close it, then choose "
                                         "Fldigi again.")
                              .arg(server.Port())});
    EXPECT_EQ(engine->ProcessId(), 0);
    EXPECT_EQ(host.stopped, 1);
}

// fldigi that stops answering costs the window one call's time-out; it is then asked without
// waiting until it answers, the operator is told once, and the polls take up again.
TEST_F(FldigiEngineTest, AFldigiThatFallsSilentIsAskedWithoutWaitingUntilItAnswers) {
    ASSERT_TRUE(Start(1));
    // The time-out is the size of the fault looked for below: a call the window waits for holds
    // it that long. A whole second (it was 300 ms) keeps the fault twice the bound on the gaps.
    constexpr int kCallTimeoutMs = 1000;
    engine->Client()->SetCallTimeoutMs(kCallTimeoutMs);
    server.SetReply([](const RecordedCall&) { return QByteArray(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->Client()->Silenced(); }, 5000));
    TestSupport::EventLoopGaps gaps;
    const int before = int(server.Calls().size());
    // A second question comes only once the first has gone unanswered for its whole second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(server.Calls().size()) >= before + 2; }, 10000));
    // The bound tells the fault from load: each call waited for would hold the window the whole
    // time-out (1000 ms); a busy machine holds any thread for a fraction of that (the former
    // 100 ms bound was crossed by load alone). Half the time-out lies between the two.
    EXPECT_LT(gaps.LongestMs(), kCallTimeoutMs / 2);
    // Only the questions asked without waiting reach the port meanwhile.
    const auto calls = server.Calls();
    for (size_t i = size_t(before); i < calls.size(); ++i) EXPECT_EQ(calls[i].method, QStringLiteral("fldigi.name"));
    EXPECT_EQ(host.messages.count(QStringLiteral("Fldigi does not answer on port %1").arg(server.Port())), 1)
        << host.messages.join('|').toStdString();
    server.SetReply([this](const RecordedCall& call) { return FldigiFakeReply(fake, call); });
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.rxData = "QRZ";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.received.endsWith(QLatin1String("QRZ")); }, 10000));
    EXPECT_FALSE(engine->Client()->Silenced());
}

// Our fldigi ends by itself (killed): the host hears it at once, the polls stop and the engine
// has let go of the process and the client.
TEST_F(FldigiEngineTest, AFldigiThatEndsByItselfIsReportedAtOnce) {
    ASSERT_TRUE(Start(1));
    QSignalSpy stopped(engine.get(), &FldigiEngine::Stopped);
    const qint64 pid = engine->ProcessId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.lost == 1; }, 5000));
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_FALSE(engine->FldigiLoaded());
    EXPECT_FALSE(engine->IsPolling());
    EXPECT_EQ(engine->Client(), nullptr);
    EXPECT_EQ(engine->ProcessId(), 0);
    EXPECT_EQ(host.stopped, 0);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
}

// fldigi's settings folder gets the sound this machine has: the desktop's sound server where it
// answers, else the sound card, else none (fldigi told to use a server that is not there stops at
// a box of its own and never answers). A choice already made stays, unless it is a server that is
// not there.
TEST_F(FldigiEngineTest, TheSettingsFolderGetsTheSoundThisMachineHasAndKeepsAChoiceThatWorks) {
    QLocalServer sound;
    const QByteArray live = DataFile(QStringLiteral("pulse.sock")).toUtf8();
    ASSERT_TRUE(sound.listen(QString::fromUtf8(live)));
    const QByteArray missing = DataFile(QStringLiteral("no-pulse.sock")).toUtf8();
    const bool card = !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System | QDir::Files).isEmpty();
    const QByteArray withoutServer = card ? "<AUDIOIO>1</AUDIOIO>" : "<AUDIOIO>3</AUDIOIO>";
    struct Case {
        const char* name;
        QByteArray before;  // empty: no file
        bool serverAnswers;
        QByteArray after;
    };
    const Case cases[] = {
        {"new folder, sound server", {}, true, "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>\n"},
        {"new folder, no sound server", {}, false,
         "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES>" + withoutServer + "</FLDIGI_DEFS>\n"},
        {"left by an earlier start", "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES></FLDIGI_DEFS>\n", true,
         "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>\n"},
        {"server gone", "<FLDIGI_DEFS>\n<AUDIOIO>2</AUDIOIO>\n<MYCALL>K1XYZ</MYCALL>\n</FLDIGI_DEFS>", false,
         "<FLDIGI_DEFS>\n" + withoutServer + "\n<MYCALL>K1XYZ</MYCALL>\n</FLDIGI_DEFS>"},
        {"own server answers", "<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:" + live + "</PULSESERVER></FLDIGI_DEFS>", false,
         "<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:" + live + "</PULSESERVER></FLDIGI_DEFS>"},
        {"operator chose PortAudio", "<FLDIGI_DEFS><AUDIOIO>1</AUDIOIO><PORTINDEVICE>hw:1</PORTINDEVICE></FLDIGI_DEFS>", true,
         "<FLDIGI_DEFS><AUDIOIO>1</AUDIOIO><PORTINDEVICE>hw:1</PORTINDEVICE></FLDIGI_DEFS>"},
        {"operator chose none", "<FLDIGI_DEFS>\n<AUDIOIO>3</AUDIOIO>\n<MYCALL>K1XYZ</MYCALL>\n</FLDIGI_DEFS>", true,
         "<FLDIGI_DEFS>\n<AUDIOIO>3</AUDIOIO>\n<MYCALL>K1XYZ</MYCALL>\n</FLDIGI_DEFS>"},
    };
    TestSupport::ScopedEnv runtime("XDG_RUNTIME_DIR", DataFile(QStringLiteral("run")).toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ScopedEnv pulse("PULSE_SERVER", "unix:" + (c.serverAnswers ? live : missing));
        const QString dir = DataFile(QStringLiteral("sound/") + QString::fromLatin1(c.name));
        if (!c.before.isEmpty()) WriteDataFile(QStringLiteral("sound/%1/fldigi_def.xml").arg(QLatin1String(c.name)), c.before);
        ASSERT_TRUE(FldigiEngine::PrepareConfigDir(dir));
        QFile defs(dir + QStringLiteral("/fldigi_def.xml"));
        ASSERT_TRUE(defs.open(QIODevice::ReadOnly));
        EXPECT_EQ(defs.readAll(), c.after);
    }
}

// A start on a desktop whose sound server was down gave fldigi no sound; the next start, with the
// server answering again, gives fldigi the server and the operator reads of no trouble. The
// operator's own "none" (the table above) stays.
TEST_F(FldigiEngineTest, NoSoundChosenForWantOfAServerGivesWayWhenTheServerAnswersAgain) {
    QLocalServer sound;
    const QByteArray live = DataFile(QStringLiteral("pulse.sock")).toUtf8();
    ASSERT_TRUE(sound.listen(QString::fromUtf8(live)));
    TestSupport::ScopedEnv runtime("XDG_RUNTIME_DIR", DataFile(QStringLiteral("run")).toUtf8());
    const QString dir = DataFile(QStringLiteral("fldigi-down-then-up"));
    const auto soundSystem = [&] {
        QFile defs(dir + QStringLiteral("/fldigi_def.xml"));
        return defs.open(QIODevice::ReadOnly) ? QString::fromUtf8(defs.readAll()).section(QStringLiteral("<AUDIOIO>"), 1).section(QLatin1Char('<'), 0, 0)
                                              : QString();
    };
    {
        TestSupport::ScopedEnv pulse("PULSE_SERVER", "unix:" + DataFile(QStringLiteral("no-pulse.sock")).toUtf8());
        ASSERT_TRUE(FldigiEngine::PrepareConfigDir(dir));
        EXPECT_NE(soundSystem(), QStringLiteral("2"));
    }
    for (int start = 0; start < 2; ++start) {
        TestSupport::ScopedEnv pulse("PULSE_SERVER", "unix:" + live);
        ASSERT_TRUE(FldigiEngine::PrepareConfigDir(dir));
        EXPECT_EQ(soundSystem(), QStringLiteral("2")) << "start " << start;
        EXPECT_EQ(FldigiEngine::SoundProblem(dir), QString()) << "start " << start;
    }
}

// The operator reads why fldigi will hear nothing: no sound system, a sound card the machine does
// not have, or a sound server that is not there.
TEST_F(FldigiEngineTest, TheOperatorIsToldWhenFldigiHasNoSound) {
    QLocalServer sound;
    const QString socket = DataFile(QStringLiteral("pulse.sock"));
    ASSERT_TRUE(sound.listen(socket));
    const QByteArray missing = DataFile(QStringLiteral("no-pulse.sock")).toUtf8();
    const bool card = !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System | QDir::Files).isEmpty();
    const char* const none = "Fldigi has no sound: no sound card or server here";
    const char* const gone = "Fldigi has no sound: its sound server does not answer";
    struct Case {
        QByteArray defs;
        QByteArray pulseEnv;
        const char* told;  // nullptr for none
    };
    const Case cases[] = {
        {"<FLDIGI_DEFS><AUDIOIO>3</AUDIOIO></FLDIGI_DEFS>", {}, card ? "Fldigi uses sound files, not the sound card" : none},
        // Files chosen in fldigi beside a sound server that answers: fldigi's choice, not the machine's lack.
        {"<FLDIGI_DEFS><AUDIOIO>3</AUDIOIO></FLDIGI_DEFS>", "unix:" + socket.toUtf8(), "Fldigi uses sound files, not the sound server"},
        {"<FLDIGI_DEFS></FLDIGI_DEFS>", {}, none},
        {"<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:" + missing + "</PULSESERVER></FLDIGI_DEFS>", {}, gone},
        {"<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:" + socket.toUtf8() + "</PULSESERVER></FLDIGI_DEFS>", {}, nullptr},
        {"<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>", "unix:" + socket.toUtf8(), nullptr},
        {"<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>", "unix:" + missing, gone},
        {"<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO></FLDIGI_DEFS>", "tcp:studio.local", nullptr},
        {"<FLDIGI_DEFS><AUDIOIO>1</AUDIOIO></FLDIGI_DEFS>", {}, card ? nullptr : none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defs.toStdString() + " / " + c.pulseEnv.toStdString());
        TestSupport::ScopedEnv pulse("PULSE_SERVER", c.pulseEnv.isEmpty() ? QByteArray("unix:" + missing) : c.pulseEnv);
        WriteDataFile(QStringLiteral("snd/fldigi_def.xml"), c.defs);
        EXPECT_EQ(FldigiEngine::SoundProblem(DataFile(QStringLiteral("snd"))), c.told ? QString::fromLatin1(c.told) : QString());
    }
}

}  // namespace

namespace {

// A test run leaves the machine's own fldigi ports alone: an operator's fldigi, or another run's,
// may answer there.
TEST(FldigiEngineTestPorts, ATestRunTalksToNoFldigiOnTheFixedPorts) {
    EXPECT_NE(FldigiEngine::PortFor(1), 7362);
    EXPECT_NE(FldigiEngine::PortFor(2), 7366);
    EXPECT_NE(FldigiEngine::PortFor(1), FldigiEngine::PortFor(2));
}

}  // namespace
