// The CI-V command queue: what a set command drops, how reads are kept single, which command
// an error report sends again, and the poll tick that writes one command per tick on a
// pseudo-terminal in virtual time.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <vector>

#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/radio/virtual_time.h"

namespace {

std::vector<int> Types(const RadioCommandManager& q) {
    std::vector<int> out;
    for (const auto& c : q) out.push_back(c->CommandType);
    return out;
}

QByteArray Frame(int n) { return QByteArray("\xFE\xFE\x7A\xE0", 4) + char(n) + '\xFD'; }

TEST(CivQueue, SetCommandsDropTheWaitingReadsAndKeepEarlierSets) {
    struct Case {
        std::vector<int> queued;
        int added;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{3, 4, 5}, 6, {5, 6}},                        // reads dropped, the earlier set stays first
        {{3, 8, 9, 10, 11, 12}, 13, {13}},             // every read type goes
        {{5, 3}, 4, {5, 3, 4}},                        // a read drops nothing
        {{7, 3, 15}, 16, {7, 15, 16}},
    };
    for (const Case& c : cases) {
        RadioCommandManager q;
        for (int t : c.queued) q.Add(t, Frame(t));
        q.Add(c.added, Frame(c.added));
        EXPECT_EQ(Types(q), c.expected) << "adding " << c.added;
        EXPECT_EQ(q.IsIcomSetCmdOnStack(),
                  std::any_of(c.expected.begin(), c.expected.end(), RadioCommandManager::IsSetType));
    }
}

TEST(CivQueue, AddNoDupeRemoveCmdAndKeys) {
    RadioCommandManager q;
    q.AddNoDupe(3, Frame(3));
    q.AddNoDupe(3, Frame(3));
    EXPECT_EQ(Types(q), std::vector<int>({3}));
    q.Add(3, Frame(3), "again");
    EXPECT_EQ(Types(q), std::vector<int>({3, 3}));
    EXPECT_EQ(q.item("again"), q.item(2));
    EXPECT_EQ(q.item(3), nullptr);

    // RemoveCmd takes only a first command of the named type; 0 names the frequency read.
    q.RemoveCmd(0);
    EXPECT_EQ(q.count(), 1);
    q.Add(4, Frame(4));
    q.RemoveCmd(4);  // 4 is not first
    EXPECT_EQ(Types(q), std::vector<int>({3, 4}));
    q.RemoveCmd(0);
    q.RemoveCmd(0);  // a first mode read is not a frequency read
    EXPECT_EQ(Types(q), std::vector<int>({4}));
    q.RemoveAll(4);
    EXPECT_EQ(q.count(), 0);
    q.RemoveCmd(0);   // empty: nothing
    q.GotBadResponse();  // nothing in flight: nothing
    EXPECT_EQ(q.count(), 0);
}

// Each command and error report, in order, with what the line carries.
TEST(CivQueue, AnErrorReportSendsTheFailedCommandAgainWhileItHasRetries) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort line;
    line.SetDeviceName(pty.SlaveName());
    line.SetPortOpen(true);
    struct Case {
        const char* what;
        int failingType;
        int writes;  // of the failing command, when every write of it is refused
    };
    for (const Case c : {Case{"set frequency", 5, 4}, Case{"set mode", 6, 4}, Case{"VFO select", 7, 2},
                         Case{"read mode", 4, 2}}) {
        RadioCommandManager q;
        q.Add(c.failingType, Frame(c.failingType));
        q.AddNoDupe(3, Frame(3));  // an innocent read behind it
        QByteArray sent;
        for (int tick = 0; tick < 8; ++tick) {
            if (!q.TimerPop(&line)) break;
            const QByteArray frame = pty.Read(6, 500);
            sent += frame;
            if (frame == Frame(c.failingType)) q.GotBadResponse();
        }
        EXPECT_EQ(sent.count(Frame(c.failingType)), c.writes) << c.what;
        EXPECT_EQ(sent.count(Frame(3)), 1) << c.what << ": the read is written once, never as a retry";
        EXPECT_EQ(q.count(), 0);
    }

    // The worked case: the set is refused once, goes again before the read, and is accepted.
    RadioCommandManager q;
    q.Add(5, Frame(5));
    q.Add(3, Frame(3));
    ASSERT_TRUE(q.TimerPop(&line));
    q.GotBadResponse();
    q.GotBadResponse();  // a second report of the same write charges nothing more
    EXPECT_EQ(Types(q), std::vector<int>({5, 3}));
    EXPECT_EQ(q.item(1)->RetryCount, 2);
    ASSERT_TRUE(q.TimerPop(&line));
    q.GotGoodResponse();
    q.GotBadResponse();  // answered already: nothing in flight
    ASSERT_TRUE(q.TimerPop(&line));
    EXPECT_EQ(pty.Read(18, 500), Frame(5) + Frame(5) + Frame(3));
}

TEST(CivQueue, AReadRefusedWhileASetWasQueuedIsNotSentAgain) {
    RadioCommandManager q;
    Platform::CommPort line;
    TestSupport::PtyPair pty;
    line.SetDeviceName(pty.SlaveName());
    line.SetPortOpen(true);
    q.Add(3, Frame(3));
    ASSERT_TRUE(q.TimerPop(&line));
    q.Add(5, Frame(5));  // the change goes first, a refused read must not come back before it
    q.GotBadResponse();
    EXPECT_EQ(Types(q), std::vector<int>({5}));
}

// The radio's poll tick on a CI-V radio in virtual time.
class CivPollTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        left->Settimer(&poll);
    }
    QByteArray ReadFrame() { return pty.Read(1, 300) + pty.Read(100, 20); }

    QTimer poll;
    TestSupport::VirtualTime vt{station};
};

TEST_F(CivPollTest, OneCommandPerTickAndTheFastIntervalLastsOneTickLonger) {
    BindLeft(394, "9600");  // IC-7600 class: 60 ms between commands, polled every 250 ms
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(1);
    ASSERT_EQ(left->OutputMinDelay(), 60);
    ASSERT_EQ(poll.interval(), 250);
    auto q = left->CmdManager();
    ASSERT_TRUE(q);
    ASSERT_GE(q->count(), 1);
    EXPECT_EQ(q->item(1)->CommandString, codes.SplitOffCode.Data()) << "the start-up command is queued";
    while (q->count() > 0) q->RemoveCmd(q->item(1)->CommandType);

    left->TimerPop();  // the tick queues a mode and a frequency read and writes the first
    EXPECT_EQ(ReadFrame(), codes.ReadModeCode.Data());
    EXPECT_EQ(Types(*q), std::vector<int>({3}));

    // Two sets arrive: the reads go, the sets leave one per tick at the fast interval.
    const QByteArray setFreq = Frame(0x05), setMode = Frame(0x06);
    q->Add(5, setFreq);
    q->Add(6, setMode);
    vt.Advance(250);
    left->TimerPop();
    EXPECT_EQ(ReadFrame(), setFreq);
    EXPECT_EQ(poll.interval(), 60) << "a set still waits";
    vt.Advance(60);
    left->TimerPop();
    EXPECT_EQ(ReadFrame(), setMode);
    EXPECT_EQ(poll.interval(), 60) << "one tick longer than the sets";
    vt.Advance(60);
    left->TimerPop();
    EXPECT_FALSE(ReadFrame().isEmpty());
    EXPECT_EQ(poll.interval(), 250);

    // A tick that comes before the gap is up holds its command; it goes when the gap is over.
    vt.Advance(10);
    left->TimerPop();
    EXPECT_TRUE(pty.Read(1, 50).isEmpty());
    vt.Advance(50);
    EXPECT_FALSE(ReadFrame().isEmpty());

    // A refused set is written again on the next tick, before the reads queued behind it.
    vt.Advance(250);
    while (q->count() > 0) q->RemoveCmd(q->item(1)->CommandType);
    q->Add(5, setFreq);
    left->TimerPop();
    EXPECT_EQ(ReadFrame(), setFreq);
    q->GotBadResponse();
    vt.Advance(60);
    left->TimerPop();
    EXPECT_EQ(ReadFrame(), setFreq);
}

TEST_F(CivPollTest, TheSecondVfoOfOneRadioSendsThroughRadioOnesQueueAndPort) {
    gSO2R = false;
    gSO2V = true;
    auto port = OpenPort(394, "9600");
    left->SetCommPort(port);
    left->SetRadioInterfaceType(2);
    right->SetCommPort(port);
    right->SetRadioInterfaceType(3);
    left->Initialize(1);
    right->Initialize(2);
    ASSERT_TRUE(left->CmdManager());
    EXPECT_EQ(right->CmdManager(), left->CmdManager());
    const int queued = left->CmdManager()->count();
    right->GetInformation();
    right->TimerPop();
    EXPECT_EQ(left->CmdManager()->count(), queued) << "the second VFO polls nothing";
    right->Output(RadioCodes::CatCode::FromBytes(Frame(0x07)));
    EXPECT_EQ(ReadFrame(), Frame(0x07));
}

}  // namespace
