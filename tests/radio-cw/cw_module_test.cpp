/*
 * Tests the CW helpers: cut numbers, port addresses, clocks and above all the shared memory block
 * in which the logger and the keying program exchange a control record and texts. The fixture
 * opens a uniquely named block as the logger; side, block name and tune flag are global to the
 * process, so set-up and tear-down put them in order. Two tests start this executable a second
 * time with a gtest filter and hand over the block's name in an environment variable. The
 * SharedBlockChild tests then play the keying program, and skip themselves when that variable is
 * empty.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>

#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "tests/support/program_state_fixture.h"

namespace {

// The process id separates runs going on at the same time and the counter separates the tests of
// one run, so no test attaches to another's block.
QString UniqueBlockName() {
    static int n = 0;
    return QStringLiteral("TovoTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

class SharedBlockTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        // Side and name have to be in place before the block is opened, since opening uses the
        // name set here.
        CW::SetBlockSide(CW::BlockSide::Logger);
        CW::SetSharedMemoryName(UniqueBlockName());
        ASSERT_TRUE(CW::OpenSharedMemory());
    }
    void TearDown() override {
        CW::CloseSharedMemory();
        CW::SetBlockSide(CW::BlockSide::Logger);
        // A tune flag left on would make IsSending true in later tests, whatever their record
        // says.
        CW::gTuneOn = false;
        ProgramStateTest::TearDown();
    }
    static QString ErrorLog() {
        QFile f("ErrorLog.txt");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

// Filling pads to three digits and the added zeros are cut like any others: 7 becomes TT7 with
// style 1, while style 0 changes no digit and gives 042 for 42. Style 9 turns 1290 into AUNT (1 A,
// 2 U, 9 N, 0 T). Style 12 returns 42 as it is, even with filling on.
TEST(CutNumber, Styles) {
    struct Case { int style; const char* text; bool fill; const char* expected; };
    const Case cases[] = {
        {1, "7", true, "TT7"},   {1, "7", false, "7"},      {3, "7", true, "TT7"},   {3, "105", false, "1T5"},
        {9, "1290", false, "AUNT"}, {0, "42", true, "042"}, {12, "42", true, "42"},  {2, "12", true, "O12"},
        {4, "100", false, "1OO"}, {5, "909", false, "NTN"}, {6, "90", true, "ONO"},  {7, "1009", false, "ATTN"},
        {8, "1595", false, "AENE"}, {9, "2580", false, "UEDT"}, {0, "1234", true, "1234"},
    };
    for (const auto& c : cases) EXPECT_EQ(CW::CutNumber(c.style, c.text, c.fill), c.expected) << c.style << " " << c.text;
}

TEST(CWTiming, BaseAddressesAndUtcNow) {
    EXPECT_EQ(CW::PortBaseAddress(1), 1016);
    EXPECT_EQ(CW::PortBaseAddress(9), 888);
    EXPECT_EQ(CW::PortBaseAddress(11), 956);
    EXPECT_FALSE(CW::PortBaseAddress(12).has_value());
    EXPECT_FALSE(CW::PortBaseAddress(0).has_value());

    // UtcNow drops the milliseconds and does not round: 9:05:07.950 reads as 9:05:07. Setting an
    // empty source goes back to the system clock, which must be done here because the source
    // outlives this test.
    CW::SetUtcNowSource([] { return QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7, 950), Qt::UTC); });
    EXPECT_EQ(CW::UtcNow(), QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7), Qt::UTC));
    CW::SetUtcNowSource({});
    EXPECT_LE(qAbs(CW::UtcNow().secsTo(QDateTime::currentDateTimeUtc())), 1);
}

TEST(CWTiming, MonotonicClockIsSixtyFourBit) {
    // A day count past 24.9 days in milliseconds must not turn negative.
    static_assert(sizeof(CW::Milliseconds()) == 8);
    const qint64 a = CW::Milliseconds();
    CW::Wait(20);
    EXPECT_GE(CW::Milliseconds() - a, 19);
    const double s = CW::Seconds();
    CW::BusyWait(0.01);
    EXPECT_GE(CW::Seconds() - s, 0.01);
}

// The exception leaves the block while the guard is alive, so only its destructor, run by stack
// unwinding, can restore the thread. The scheduling policy alone is compared; p is overwritten by
// the second query.
TEST(CWTiming, RaisedPriorityIsRestoredOnEveryExit) {
    int policy = 0;
    sched_param p{};
    pthread_getschedparam(pthread_self(), &policy, &p);
    try {
        CW::RaisedPriority raised;
        throw std::runtime_error("keying failed");
    } catch (const std::exception&) {
    }
    int after = -1;
    pthread_getschedparam(pthread_self(), &after, &p);
    EXPECT_EQ(after, policy);
}

TEST_F(SharedBlockTest, RecordLayoutAndClamping) {
    CW::SetCWControlString("MYCALL", "OTHER", 28, 123, true);
    const QByteArray r = CW::ReadRecord();
    // Fixed columns: two calls padded to 15 characters, speed in 3 digits, number in 5, then three
    // single characters, so 15 + 15 + 3 + 5 + 3 = 41. Readers find a field by its offset, hence a
    // value must never widen its column.
    EXPECT_EQ(r, QByteArray("MYCALL         OTHER          02800123YN0"));
    EXPECT_EQ(r.size(), 41);

    struct Case { int number; const char* field; };
    // Numbers are clamped to what five digits hold: -5 becomes 0 and 123456 becomes 99999. The
    // number column starts at offset 33, after the calls and the speed.
    for (const Case c : {Case{-5, "00000"}, Case{123456, "99999"}, Case{42, "00042"}}) {
        CW::SetCWControlString("Tovo", "", 30, c.number, true);
        EXPECT_EQ(CW::ReadRecord().mid(33, 5), c.field);
    }
    // A speed change rewrites the speed alone; the call and number 42 from the loop's last round
    // must survive it.
    CW::SetRecordSpeed(35);
    const CW::ControlRecord rec = CW::Record();
    EXPECT_EQ(rec.speed, 35);
    EXPECT_EQ(rec.myCall, "Tovo");
    EXPECT_EQ(rec.number, 42);
    EXPECT_TRUE(rec.stop);
}

TEST_F(SharedBlockTest, FreshBlockReadsAsSendingAndTuneCounts) {
    EXPECT_TRUE(CW::IsSending());
    EXPECT_TRUE(CW::IsRecordSending());
    CW::SetCWControlString("Tovo", "", 30, 1, true);
    EXPECT_FALSE(CW::IsSending());
    // Tune counts in IsSending but is no part of the record, so IsRecordSending stays false.
    CW::gTuneOn = true;
    EXPECT_TRUE(CW::IsSending());
    EXPECT_FALSE(CW::IsRecordSending());
}

TEST_F(SharedBlockTest, OnlyTheKeyingProgramSaysSendingAndLoggerStopsAreCounted) {
    CW::SetCWControlString("Tovo", "", 30, 1, true);
    // Taken after the first stop, so the comparison at the end counts just what follows: of the
    // later calls, only the logger's last one, with stop true, may add to it.
    const quint32 stops = CW::StopRequests();
    // A call change from the logger, with or without "not stopped", keeps the idle state.
    CW::SetCWControlString("Tovo", "DL1ABC", 30, 1);
    CW::SetCWControlString("Tovo", "DL1ABC", 30, 1, false);
    EXPECT_FALSE(CW::IsRecordSending());

    // The same arguments that left the record idle from the logger's side now mark it as sending,
    // so the side set here decides the outcome.
    CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    CW::SetCWControlString("Tovo", "DL1ABC", 30, 1, false);
    EXPECT_TRUE(CW::IsRecordSending());
    CW::SetBlockSide(CW::BlockSide::Logger);
    // The speed change that races the end of a send keeps whatever the keying program wrote.
    CW::SetRecordSpeed(32);
    EXPECT_TRUE(CW::IsRecordSending());
    CW::SetCWControlString("Tovo", "DL1ABC", 32, 1, true);
    EXPECT_FALSE(CW::IsRecordSending());
    EXPECT_EQ(CW::StopRequests(), stops + 1);
}

TEST_F(SharedBlockTest, TextsAndCallsAreBounded) {
    CW::PutSentText("CQ TEST");
    EXPECT_EQ(CW::GetSentText(), "CQ TEST");
    CW::PutSendText(QString(600, 'E'));
    EXPECT_EQ(CW::GetSendText().size(), CW::kSendTextMax);
    // The sent text keeps its tail: of 303 characters the oldest are dropped and END remains.
    CW::PutSentText(QString(300, 'A') + "END");
    EXPECT_EQ(CW::GetSentText().size(), CW::kSentTextMax);
    EXPECT_TRUE(CW::GetSentText().endsWith("END"));

    // The call has 20 characters and its column 15, so it is cut to VERYLONGCALLSIG and the full
    // call goes to the error log. Without the cut the speed and number behind it would shift.
    CW::SetCWControlString("Tovo", "VERYLONGCALLSIGN/QRP", 30, 1, true);
    EXPECT_EQ(CW::Record().callToSend, "VERYLONGCALLSIG");
    EXPECT_EQ(CW::ReadRecord().size(), 41);
    EXPECT_TRUE(ErrorLog().contains("VERYLONGCALLSIGN/QRP")) << ErrorLog().toStdString();
    EXPECT_EQ(CW::Record().number, 1);  // the fields behind the call are intact
}

TEST_F(SharedBlockTest, StaleBlockIsClearedAtStart) {
    CW::PutSendText("LEFT OVER");
    CW::SetCWControlString("Tovo", "", 30, 7, true);
    const QString name = CW::SharedMemoryName();
    // Still attached here, as a stale process would be: the contents are cleared.
    QSharedMemory stale(name);
    ASSERT_TRUE(stale.attach());
    // The extra attachment keeps the segment alive even when the logger's own handle lets go, so
    // reopening can meet the same memory. Only wiping the contents makes the text and the record
    // read as empty.
    CW::RemoveStaleSharedMemory();
    ASSERT_TRUE(CW::OpenSharedMemory());
    EXPECT_EQ(CW::GetSendText(), "");
    EXPECT_TRUE(CW::ReadRecord().isEmpty());
}

TEST_F(SharedBlockTest, WithoutABlockNothingCrashes) {
    // With no block, writes have no effect and reads give empty values. The fixture's tear-down
    // closes once more, so closing twice must be harmless too.
    CW::CloseSharedMemory();
    CW::SetCWControlString("Tovo", "X", 30, 1, true);
    CW::PutSendText("TEST");
    EXPECT_EQ(CW::GetSendText(), "");
    EXPECT_TRUE(CW::ReadRecord().isEmpty());
}

// Both sides change the record and the texts at once; each change is a read-modify-write of
// the serial number, so a lost update shows as a missing count.
constexpr int kStressRounds = 3000;

// Run by both processes at once. The increment holds only if reading and writing the record happen
// under one lock. The speed change touches the same record, so an unlocked one could put an old
// number back; speeds stay between 20 and 49.
void StressLoop() {
    for (int i = 0; i < kStressRounds; ++i) {
        CW::UpdateRecord([](CW::ControlRecord& r) { r.number += 1; });
        CW::SetRecordSpeed(20 + i % 30);
        CW::PutSentText(QString::number(i));
    }
}

TEST(SharedBlockChild, Stress) {
    const QByteArray name = qgetenv("TOVO_STRESS_BLOCK");
    if (name.isEmpty()) GTEST_SKIP() << "run by SharedBlockTest.TwoProcessesLoseNoUpdate";
    CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    CW::SetSharedMemoryName(QString::fromLatin1(name));
    ASSERT_TRUE(CW::OpenSharedMemory());
    StressLoop();
    CW::CloseSharedMemory();
}

TEST(SharedBlockChild, OpenAndNumber) {
    const QByteArray name = qgetenv("TOVO_OPENING_BLOCK");
    if (name.isEmpty()) GTEST_SKIP() << "run by SharedBlockTest.OpeningTheBlockWaitsForTheOtherProgramsLock";
    CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    CW::SetSharedMemoryName(QString::fromLatin1(name));
    ASSERT_TRUE(CW::OpenSharedMemory());
    CW::UpdateRecord([](CW::ControlRecord& r) { r.number = 99; });
    CW::CloseSharedMemory();
}

// The second program to open the block joins the first one's lock instead of taking it over:
// while the logger holds it, the keying program cannot even open the block.
TEST_F(SharedBlockTest, OpeningTheBlockWaitsForTheOtherProgramsLock) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOVO_OPENING_BLOCK", CW::SharedMemoryName());
    child.setProcessEnvironment(env);
    bool childWaited = false;
    // The child starts inside the callback, while this process holds the block's lock. It has to
    // be still running after 1.5 seconds, stuck in opening the block; the 7 is written and the
    // lock released once the callback returns.
    CW::UpdateRecord([&](CW::ControlRecord& r) {
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SharedBlockChild.OpenAndNumber"});
        childWaited = child.waitForStarted() && !child.waitForFinished(1500);
        r.number = 7;
    });
    EXPECT_TRUE(childWaited);
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    EXPECT_EQ(CW::Record().number, 99);  // written after the logger's change, not lost under it
}

TEST_F(SharedBlockTest, TwoProcessesLoseNoUpdate) {
    // The number starts at 0, so the final value is exactly the sum of both sides' increments.
    CW::SetCWControlString("Tovo", "K1ABC", 30, 0, true);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOVO_STRESS_BLOCK", CW::SharedMemoryName());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SharedBlockChild.Stress"});
    ASSERT_TRUE(child.waitForStarted());
    StressLoop();
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    const CW::ControlRecord r = CW::Record();
    // 3000 from each process gives 6000, which is well inside the five-digit column; a smaller
    // number means that one side overwrote the other's change.
    EXPECT_EQ(r.number, 2 * kStressRounds);
    EXPECT_EQ(r.callToSend, "K1ABC");
    EXPECT_FALSE(r.locked);
}

}  // namespace
