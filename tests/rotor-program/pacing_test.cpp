// Controller commands keep their order and their gaps on the wire without stalling the
// program: a backlog of turns collapses to the newest, and a stop waits for at most the
// command already begun.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/msg_box.h"
#include "tests/rotor-program/rotor_test_support.h"

using namespace RotorTest;

namespace {

// Every write with the time it reached the port.
class TimedPort : public FakePort {
public:
    void Output(const QByteArray& bytes) override {
        FakePort::Output(bytes);
        writes.push_back({bytes, clock.elapsed()});
        if (closeAfterFirst) open = false;
    }
    struct Write {
        QByteArray bytes;
        qint64 at;
    };
    std::vector<Write> writes;
    QElapsedTimer clock;
    bool closeAfterFirst = false;
};

class PacingTest : public RotorStateTest {
protected:
    void SetUp() override {
        RotorStateTest::SetUp();
        RotorModule::ProsistelCDelay = 0.05;
        rotor.SetPortNumber(3);
        rotor.SetCommPort(&port);
        port.clock.start();
    }
    void WaitUntilSent() { ASSERT_TRUE(QTest::qWaitFor([this] { return rotor.IsSent(); }, 5000)); }
    TimedPort port;
    Rotor rotor;
};

enum class Act { Turn, Stop, Poll };

struct Expected {
    QByteArray bytes;
    int gapBefore;  // least milliseconds since the write before
};

TEST_F(PacingTest, CommandsKeepOrderAndGapsAndABacklogCollapses) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::pair<Act, double>> acts;  // given back to back, without the event loop
        std::vector<Expected> wire;
    } cases[] = {
        {"turns to a DCU-1: the first, then the newest",
         kRotorDCU1,
         {{Act::Turn, 10}, {Act::Turn, 20}, {Act::Turn, 30}},
         {{"AP1010;", 0}, {"AM1;", 200}, {"AP1030;", 0}, {"AM1;", 200}}},
        {"a stop replaces the turn still waiting",
         kRotorDCU1,
         {{Act::Turn, 10}, {Act::Turn, 20}, {Act::Stop, 0}},
         {{"AP1010;", 0}, {"AM1;", 200}, {";\r", 0}}},
        {"one poll waits, the second is dropped",
         kRotorEZ,
         {{Act::Turn, 10}, {Act::Poll, 0}, {Act::Poll, 0}, {Act::Turn, 20}},
         {{"AP1010;", 0}, {"AM1;", 200}, {"AI1;", 0}, {"AP1020;", 0}, {"AM1;", 200}}},
        {"a Prosistel C heading is never cut by the stop",
         kRotorProsistelC,
         {{Act::Turn, 123}, {Act::Stop, 0}},
         {{"\x02", 0}, {"1", 0}, {"2", 50}, {"3", 50}, {"\r", 50}, {"0", 0}}},
        {"commands without gaps go out as given",
         kRotorYaesu,
         {{Act::Turn, 10}, {Act::Turn, 20}, {Act::Stop, 0}},
         {{"M010\r", 0}, {"M020\r", 0}, {"S\r", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        port.writes.clear();
        rotor.SetRotorType(c.type);
        const qint64 start = port.clock.elapsed();
        for (const auto& [act, heading] : c.acts) {
            if (act == Act::Turn) rotor.GoAzi(heading, 0, false);
            if (act == Act::Stop) rotor.StopRotor();
            if (act == Act::Poll) rotor.Poll();
        }
        // Nothing waited inside those calls: only the parts before the first gap went out.
        EXPECT_LT(port.clock.elapsed() - start, 40);
        WaitUntilSent();
        ASSERT_EQ(port.writes.size(), c.wire.size());
        for (size_t i = 0; i < c.wire.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(port.writes[i].bytes, c.wire[i].bytes);
            if (i > 0) EXPECT_GE(port.writes[i].at - port.writes[i - 1].at, c.wire[i].gapBefore);
        }
        // A stop goes out once the command already begun is through, not after the backlog.
        if (c.acts.back().first == Act::Stop) EXPECT_LT(port.writes.back().at - start, 400);
    }
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(PacingTest, AClosedPortEndsTheCommandQuietly) {
    rotor.SetRotorType(kRotorDCU1);
    // Closed by the program: the rest of the command is forgotten.
    rotor.GoAzi(90, 0, false);
    rotor.ClosePort();
    EXPECT_TRUE(rotor.IsSent());
    QTest::qWait(300);
    ASSERT_EQ(port.writes.size(), 1u);

    // Gone underneath it: the failure of the later part reaches the status line, not a box.
    port.open = true;
    port.closeAfterFirst = true;
    port.writes.clear();
    rotor.GoAzi(90, 0, false);
    WaitUntilSent();
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(RotorModule::LastStatus().contains("Rotor.GoAZI")) << RotorModule::LastStatus().toStdString();
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

}  // namespace
