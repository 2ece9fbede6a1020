// The poll cycle on a pseudo-terminal: each make's poll and rotation, the gaps between CAT
// commands as the far end sees them while the user-interface thread keeps answering a 10 ms
// timer, the lost-radio clock and message, and the radio trace.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "core/status_trace.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/radio/virtual_time.h"

namespace {

using RadioCodes::CatCode;

// The radio's side of the line with arrival times, and a 10 ms timer on the user-interface
// thread that records its longest wait.
class FarEnd {
public:
    explicit FarEnd(TestSupport::PtyPair& pty) : m_pty(pty) {
        m_clock.start();
        m_ui.setInterval(10);
        m_ui.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ui, &QTimer::timeout, [this] {
            const qint64 t = m_clock.elapsed();
            if (m_lastTick >= 0) maxUiGap = std::max(maxUiGap, t - m_lastTick);
            m_lastTick = t;
        });
        m_ui.start();
    }
    // Runs the event loop for ms, keeping every command that arrives with its time.
    void Run(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            m_pending += m_pty.Read(1, 2);
            for (qsizetype end; (end = m_pending.indexOf(m_separator)) >= 0;) {
                commands.push_back({m_clock.elapsed(), m_pending.left(end + 1)});
                m_pending.remove(0, end + 1);
            }
        }
    }
    struct Arrival {
        qint64 at;
        QByteArray command;
    };
    std::vector<Arrival> commands;
    qint64 maxUiGap = 0;

private:
    TestSupport::PtyPair& m_pty;
    QElapsedTimer m_clock;
    QTimer m_ui;
    qint64 m_lastTick = -1;
    QByteArray m_pending;
    char m_separator = ';';
};

class PollCycleTest : public TestSupport::RadioLineFixture {};

// The radios' clock and the schedulers' timers run on virtual time, so the gaps are the ones the
// program keeps, not the ones a busy machine lets the far end see.
class PollPacingTest : public TestSupport::RadioLineFixture {
protected:
    TestSupport::VirtualTime vt{station};
};

TEST_F(PollPacingTest, SlowKenwoodPollLeavesAsSeparateCommandsSpacedWithoutStoppingTheUserInterface) {
    BindLeft(101);
    // The start commands, each after its gap.
    vt.Advance(5000);
    pty.Read(1, 100);
    pty.Read(100000, 20);
    RadioCodes::Codes(1).PollCode = CatCode::FromText("IF;FA;FB;");
    left->TimerPop();
    // The tick writes the first command and holds the others for their gaps: nothing waits on
    // the user-interface thread.
    std::vector<std::pair<qint64, QByteArray>> commands;
    const qint64 start = vt.now;
    auto collect = [&] {
        for (QByteArray got = pty.Read(1, 20); !got.isEmpty(); got = pty.Read(1, 1)) {
            if (commands.empty() || commands.back().second.endsWith(';'))
                commands.emplace_back(vt.now - start, QByteArray());
            commands.back().second += got;
        }
    };
    collect();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].second, "IF;");
    EXPECT_EQ(left->Scheduler()->Pending(), 2) << "the tick returns at once";
    for (int ms = 0; ms < 500 && commands.size() < 3; ++ms) {
        vt.Advance(1);
        if (left->Scheduler()->Pending() < 3 - int(commands.size())) collect();
    }
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].second, "FA;");
    EXPECT_EQ(commands[2].second, "FB;");
    for (size_t i = 1; i < 3; ++i) {
        const qint64 gap = commands[i].first - commands[i - 1].first;
        EXPECT_GE(gap, 100) << i;
        EXPECT_LT(gap, 150) << i;
    }
}

TEST_F(PollCycleTest, FtdxFrequencyCommandWaitsASecondInANewMegahertzAndAFifthInTheSame) {
    BindLeft(290);
    Sent();
    FarEnd far(pty);
    left->SetVFOAFrequency(14025);
    left->Output(CatCode::FromText("FA00014025000;"));
    left->Output(CatCode::FromText("IF;"));
    left->SetVFOAFrequency(14030);  // the next FA goes out after the first IF, in the same MHz
    left->Output(CatCode::FromText("FA00014030000;"));
    left->Output(CatCode::FromText("IF;"));
    far.Run(1800);
    ASSERT_EQ(far.commands.size(), 4u);
    EXPECT_EQ(far.commands[2].command, "FA00014030000;");
    const qint64 newMHz = far.commands[1].at - far.commands[0].at;
    const qint64 afterIF = far.commands[2].at - far.commands[1].at;
    const qint64 sameMHz = far.commands[3].at - far.commands[2].at;
    EXPECT_GE(newMHz, 975);
    EXPECT_LT(newMHz, 1150);
    EXPECT_GE(afterIF, 120);
    EXPECT_GE(sameMHz, 175);
    EXPECT_LT(sameMHz, 350);
    EXPECT_LT(far.maxUiGap, 500) << "nothing waited on the user-interface thread (the first gap alone is 1000 ms)";
}

// Polls in virtual time: each tick's commands as the far end reads them.
class PollRotationTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        gTransceiverTimeout[1] = 0;  // nobody answers here
    }
    QByteArray Flush() {
        vt.Advance(5000);
        return pty.Read(1, 100) + pty.Read(100000, 20);
    }
    TestSupport::VirtualTime vt{station};
};

TEST_F(PollRotationTest, EachMakePollsItsWay) {
    struct Case {
        int type;
        const char* poll;
        std::vector<QByteArray> perTick;
    };
    const std::vector<Case> cases = {
        {290, "IF;FR;OI;FT;AG0;", {"IF;", "FR;", "OI;", "FT;", "AG0;", "IF;"}},
        {600, "?AF\r?BF\r?MD\r", {"?AF\r", "?BF\r", "?MD\r", "?AF\r"}},  // carriage-return rotation
        {510, "?AF\r?BF\r", {"?AF\r", "?BF\r", "?AF\r"}},
        {101, "IF;FA", {"IF;", "IF;"}},  // text after the last ";" is no command
        {101, "IF;FA;", {"IF;FA;", "IF;FA;"}},
        {145, "IF;", {"IF;", "IF;"}},  // every other make: the poll text whole
    };
    for (const Case& c : cases) {
        // A radio object keeps its place in a rotation across set-ups: each make gets a new one.
        left = std::make_shared<RadioInterface>(1);
        station.Setleftradio(left);
        station.SetActiveRadio(left);
        BindLeft(c.type);
        Flush();
        RadioCodes::Codes(1).PollCode = CatCode::FromText(QString::fromLatin1(c.poll));
        for (const QByteArray& expected : c.perTick) {
            left->TimerPop();
            EXPECT_EQ(Flush(), expected) << c.type << " " << c.poll;
        }
    }
}

TEST_F(PollRotationTest, TheSecondVfoWritesThroughRadioOne) {
    gSO2R = false;
    gSO2V = true;
    auto port = OpenPort(145);
    left->SetCommPort(port);
    left->SetRadioInterfaceType(2);
    right->SetCommPort(port);
    right->SetRadioInterfaceType(3);
    left->Initialize(1);
    right->Initialize(2);
    Flush();
    right->TimerPop();
    EXPECT_EQ(Flush(), "") << "the second VFO has no poll tick";
    right->Output(CatCode::FromText("FB00007000000;"));
    EXPECT_EQ(Flush(), "FB00007000000;");
}

// The lost-radio rule in virtual time, starting just below 2^32 ms so that a 32-bit tick
// would wrap on the way.
class LostRadioTest : public TestSupport::RadioLineFixture {
protected:
    struct FakeSetUp : RadioSetUpServices {
        int calls = 0;
        std::function<void()> then;
        void SetUpRadiosAndBandmaps() override {
            ++calls;
            if (then) then();
        }
    };
    void SetUp() override {
        RadioLineFixture::SetUp();
        gRadioSetUp = &setUp;
        Platform::MsgBoxRecorder::Clear();
        // Without the keying block CW counts as being sent, which keeps restarting the clock.
        ASSERT_TRUE(CW::OpenSharedMemory());
        CW::SetCWControlString("Tovo", "", 30, 1, true);
        BindLeft(145);
    }
    void TearDown() override {
        CW::CloseSharedMemory();
        gRadioSetUp = nullptr;
        Platform::MsgBoxRecorder::Clear();
        RadioLineFixture::TearDown();
    }
    // One poll tick after ms of silence; the boxes shown so far.
    size_t PollAfter(qint64 ms) {
        vt.Advance(ms);
        left->TimerPop();
        return Platform::MsgBoxRecorder::Boxes().size();
    }
    static void Answer() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TestSupport::VirtualTime vt{station, 4294967000LL};
    FakeSetUp setUp;
};

TEST_F(LostRadioTest, ASilentRadioIsReportedAtTheNextPollAndCancelLeavesItManual) {
    gTransceiverTimeout[1] = 14;
    EXPECT_EQ(PollAfter(14000), 0u) << "not longer than the limit yet";
    Platform::MsgBoxRecorder::QueueAnswer(vbCancel);
    ASSERT_EQ(PollAfter(200), 1u);
    const Platform::RecordedBox& box = Platform::MsgBoxRecorder::Boxes().front();
    EXPECT_EQ(box.title, "Tovo Logger Lost Communication with Radio 1");
    EXPECT_EQ(box.text,
              "Radio # 1 (Rig) on COM1 is not responding.\r\n\r\nRestore the connection and click Retry below, OR "
              "\r\n\r\nRight-click on that radio's bandmap and choose 'Reset Radios' to restart the connection.");
    EXPECT_EQ(box.style, vbRetryCancel | vbCritical | vbSystemModal);
    EXPECT_TRUE(left->IsLostRadioReportOpen());
    EXPECT_EQ(left->RadioInterfaceType(), 0);
    Answer();
    EXPECT_FALSE(left->IsLostRadioReportOpen());
    EXPECT_EQ(left->Description(), "Manual - A");
    EXPECT_EQ(left->Frequency(), 14200);
    EXPECT_EQ(setUp.calls, 0);
    EXPECT_EQ(PollAfter(60000), 1u) << "a manual radio is not polled";
}

TEST_F(LostRadioTest, RetrySetsTheRadiosUpAgainAndPollingGoesOn) {
    gTransceiverTimeout[1] = 14;
    setUp.then = [this] {
        left->SetRadioInterfaceType(1);
        left->Initialize(1);
    };
    Platform::MsgBoxRecorder::QueueAnswer(vbRetry);
    ASSERT_EQ(PollAfter(15000), 1u);
    EXPECT_EQ(PollAfter(100), 1u) << "no second box while the first waits";
    Answer();
    EXPECT_EQ(setUp.calls, 1);
    EXPECT_EQ(left->RadioInterfaceType(), 1);
    pty.Read(100000, 50);
    EXPECT_EQ(PollAfter(100), 1u);
    EXPECT_FALSE(pty.Read(1, 200).isEmpty()) << "polled again";
}

TEST_F(LostRadioTest, NoReportWithoutALimitWhileTransmittingOrWhileASuspensionLasts) {
    gTransceiverTimeout[1] = 0;
    EXPECT_EQ(PollAfter(1000000), 0u);
    gTransceiverTimeout[1] = 14;
    left->SetisRX(false);  // transmitting restarts the clock at every poll
    EXPECT_EQ(PollAfter(20000), 0u);
    EXPECT_EQ(PollAfter(20000), 0u);
    left->SetisRX(true);
    // A suspension makes this and the next 29 checks restarts; the 31st compares.
    gSuspendRadioTimeout = true;
    for (int call = 1; call <= 30; ++call) ASSERT_EQ(PollAfter(20000), 0u) << call;
    EXPECT_FALSE(gSuspendRadioTimeout);
    EXPECT_EQ(PollAfter(20000), 1u);
}

TEST(RadioTrace, FormatStringGivesNumbersTextsAndBytes) {
    struct Case {
        QVariant value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {QVariant(int(3)), "3"},
        {QVariant(QByteArray()), "Array with no elements"},
        {QVariant(QByteArray("\x03\xFE", 2)), " 3 FE"},
        {QVariant(QVariantList{}), "Array with no elements"},
        {QVariant(QVariantList{3, 254}), " 3 FE"},
        {QVariant(QString()), "Null"},
        {QVariant(QString("IF;")), " 49 46 3B"},
        {QVariant(2.5), "Unable to display value in FormatString()"},
    };
    for (const Case& c : cases) EXPECT_EQ(RadioInterface::FormatString(c.value), c.expected) << c.expected;
    EXPECT_EQ(RadioInterface::FormatString(CatCode::FromList({})), "Array with no elements");
    EXPECT_EQ(RadioInterface::FormatString(CatCode::FromBytes(QByteArray("\xFE\xFE", 2))), " FE FE");
}

TEST_F(PollRotationTest, TraceLinesCarryTheTimeSinceTheFirstAndTheRadiosState) {
    BindLeft(145);
    EXPECT_EQ(left->TraceRadioLog(QStringLiteral("off")), "");
    gTraceLevel = TovoLoggerCommon::kTraceRadioControl;
    gTraceFilePath = DataFile("trace.txt");
    const QString state = "         RadioInterfaceType:1  RadioNr/Type: 1/145  IsVFOA:True  IsSplit:False  IsRX:True\r\n";
    EXPECT_EQ(left->TraceRadioLog(QStringLiteral("first")), "Time: 0  first\r\n" + state);
    vt.Advance(1500);
    EXPECT_EQ(left->TraceRadioLog(CatCode::FromBytes(QByteArray("\xFE", 1))), "Time: 1.5   FE\r\n" + state);
    gTraceLevel = 0;
    gTraceFilePath.clear();
}

}  // namespace
