/*
 * Exercises TovoLoggerCTimer on real clocks: a test arms a timer, lets the event loop run or holds
 * it back, and looks at how often Timer was raised. Expiries reach the owner through its thread's
 * event queue, so QThread::msleep lets them pile up while QTest::qWait delivers them. That
 * difference is what the tests of queued, stale and overlapping expiries build on. Opening and
 * closing through TovoTimerGlobal affects the timers of the whole process, so the fixture opens
 * them around each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "timer-library/tovo_logger_timer.h"

namespace {

// The machines running these tests are shared and noisy: counts and times are checked with
// wide margins; exact lateness is measured by the benchmark instead.
class TimerLibraryTest : public ::testing::Test {
protected:
    // The open state outlives the temporary TovoTimerGlobal object. Opening on both sides keeps a
    // test that ended early, between closing and opening, from silencing the timers of later ones.
    void SetUp() override { TovoTimerGlobal().OpenTovoTimers(); }
    void TearDown() override { TovoTimerGlobal().OpenTovoTimers(); }

    // The timer comes back configured but stopped, so a test can attach its spy or handler before
    // the first expiry.
    static std::unique_ptr<TovoLoggerCTimer> Make(int interval, EEventTypes type = etPeriodic) {
        auto timer = std::make_unique<TovoLoggerCTimer>();
        timer->SetEventType(type);
        timer->SetInterval(interval);
        return timer;
    }
};

TEST_F(TimerLibraryTest, PropertiesStartAsDocumentedAndStoreWrites) {
    TovoLoggerCTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_EQ(timer.Resolution(), 1);
    EXPECT_EQ(timer.Tag(), "");
    EXPECT_EQ(timer.EventType(), etPeriodic);

    struct Case { int written; int read; };
    // Negative resolutions read back as 1, while 0 is kept as written: -5 gives 1, 0 gives 0.
    for (const Case c : {Case{-5, 1}, Case{-1, 1}, Case{0, 0}, Case{10, 10}}) {
        timer.SetResolution(c.written);
        EXPECT_EQ(timer.Resolution(), c.read) << c.written;
    }
    timer.SetTag("-1");
    timer.SetEventType(etOneShot);
    EXPECT_EQ(timer.Tag(), "-1");
    EXPECT_EQ(timer.EventType(), etOneShot);
    EXPECT_EQ(int(etOneShot), 0);
    EXPECT_EQ(int(etPeriodic), 1);
}

TEST_F(TimerLibraryTest, WithoutIntervalTheTimerCannotRun) {
    TovoLoggerCTimer timer;
    QSignalSpy spy(&timer, &TovoLoggerCTimer::Timer);
    // With the interval still 0 the request is ignored without an exception, and Enabled() is what
    // tells the caller.
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.Enabled());
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TimerLibraryTest, PeriodicTimerFiresOnTheOwnerThreadUntilStopped) {
    auto timer = Make(20);
    QSignalSpy spy(timer.get(), &TovoLoggerCTimer::Timer);
    std::vector<QThread*> threads;
    QObject::connect(timer.get(), &TovoLoggerCTimer::Timer, [&] { threads.push_back(QThread::currentThread()); });
    timer->SetEnabled(true);
    EXPECT_TRUE(timer->Enabled());
    // 500 ms at a 20 ms period is nominally 25 expiries; the bounds of 10 and 30 leave room for a
    // slow machine.
    QTest::qWait(500);
    EXPECT_GE(spy.count(), 10);
    EXPECT_LE(spy.count(), 30);
    for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
    EXPECT_TRUE(timer->Enabled());

    timer->SetEnabled(false);
    const auto stoppedAt = spy.count();
    QTest::qWait(100);
    EXPECT_EQ(spy.count(), stoppedAt);
}

TEST_F(TimerLibraryTest, ExpiriesQueuedWhileTheOwnerIsBusyAreDeliveredInTurn) {
    auto timer = Make(10);
    QSignalSpy spy(timer.get(), &TovoLoggerCTimer::Timer);
    timer->SetEnabled(true);
    // msleep runs no event loop, so about 200 / 10 = 20 expiries collect. The single
    // processEvents() call must then deliver them one by one, not merged into one.
    QThread::msleep(200);  // busy owner: expiries wait in its queue
    QCoreApplication::processEvents();
    EXPECT_GE(spy.count(), 10);
}

// Expiries already posted when the owner stops, re-arms or deletes the timer never raise Timer.
TEST_F(TimerLibraryTest, StaleExpiriesAreDropped) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<TovoLoggerCTimer>&)> change;
    };
    // The new periods of 1000 ms are far longer than the 60 ms waited afterwards, so a count above
    // 0 can come only from an expiry posted before the change.
    const Case cases[] = {
        {"stopped", [](auto& t) { t->SetEnabled(false); }},
        {"re-armed with a new period", [](auto& t) { t->SetInterval(1000); }},
        {"restarted", [](auto& t) { t->SetEnabled(false); t->SetInterval(1000); t->SetEnabled(true); }},
        {"interval 0", [](auto& t) { t->SetInterval(0); }},
        {"deleted", [](auto& t) { t.reset(); }},
    };
    for (const auto& c : cases) {
        auto timer = Make(2);
        int fired = 0;
        QObject::connect(timer.get(), &TovoLoggerCTimer::Timer, [&] { ++fired; });
        timer->SetEnabled(true);
        // Sleeping instead of qWait keeps the handler from running before the change is made; at 2
        // ms some 30 expiries are due in this time.
        QThread::msleep(60);  // expiries pile up in the queue
        c.change(timer);
        QTest::qWait(60);
        EXPECT_EQ(fired, 0) << c.name;
    }
}

TEST_F(TimerLibraryTest, OneShotFiresOnceAndCanBeRestartedFromItsHandler) {
    auto timer = Make(500, etOneShot);
    QElapsedTimer clock;
    std::vector<qint64> firedAt;
    std::vector<bool> enabledInHandler;
    QObject::connect(timer.get(), &TovoLoggerCTimer::Timer, [&] {
        firedAt.push_back(clock.elapsed());
        // Read before the restart on the next line: a one-shot already counts as stopped when its
        // handler runs, which is what lets SetEnabled(true) arm it anew.
        enabledInHandler.push_back(timer->Enabled());
        if (firedAt.size() == 1) timer->SetEnabled(true);
    });
    clock.start();
    timer->SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(firedAt.size(), size_t(2), 4000);
    // Longer than the 500 ms interval, so a third, unwanted expiry would show up before the count
    // is checked.
    QTest::qWait(700);
    ASSERT_EQ(firedAt.size(), 2u);
    EXPECT_GE(firedAt[0], 450);
    EXPECT_LE(firedAt[0], 1500);
    EXPECT_GE(firedAt[1] - firedAt[0], 450);
    EXPECT_EQ(enabledInHandler, (std::vector<bool>{false, false}));
    EXPECT_FALSE(timer->Enabled());
}

TEST_F(TimerLibraryTest, NewIntervalKeepsAPeriodicTimerRunningButStopsAOneShot) {
    struct Case { EEventTypes type; bool running; };
    for (const Case c : {Case{etPeriodic, true}, Case{etOneShot, false}}) {
        auto timer = Make(5000, c.type);
        QSignalSpy spy(timer.get(), &TovoLoggerCTimer::Timer);
        timer->SetEnabled(true);
        // The change comes long before the first 5000 ms are over. The periodic timer goes on at
        // 30 ms, nominally 10 expiries in the 300 ms below; the one-shot is disabled and stays
        // silent.
        timer->SetInterval(30);
        EXPECT_EQ(timer->Enabled(), c.running) << c.type;
        EXPECT_EQ(timer->Interval(), 30);
        QTest::qWait(300);
        if (c.running)
            EXPECT_GE(spy.count(), 3);
        else
            EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(TimerLibraryTest, NonPositiveIntervalStopsTheTimerAndKeepsTheOldOne) {
    for (int bad : {0, -5}) {
        auto timer = Make(30);
        QSignalSpy spy(timer.get(), &TovoLoggerCTimer::Timer);
        timer->SetEnabled(true);
        // The refused value does two things at once: it stops the timer and leaves 30 as the
        // stored interval.
        timer->SetInterval(bad);
        EXPECT_FALSE(timer->Enabled());
        EXPECT_EQ(timer->Interval(), 30);
        QTest::qWait(100);
        EXPECT_EQ(spy.count(), 0) << bad;

        // No interval is set again here, so the start succeeds only if the old 30 ms survived.
        timer->SetEnabled(true);
        EXPECT_TRUE(spy.wait(1000)) << bad;
    }
}

TEST_F(TimerLibraryTest, ClosedTimersRaiseNothingUntilOpenedAgain) {
    TovoTimerGlobal global;
    auto running = Make(20);
    QSignalSpy runningSpy(running.get(), &TovoLoggerCTimer::Timer);
    running->SetEnabled(true);
    ASSERT_TRUE(runningSpy.wait(1000));

    global.CloseTovoTimers();
    auto late = Make(20);
    QSignalSpy lateSpy(late.get(), &TovoLoggerCTimer::Timer);
    late->SetEnabled(true);
    // Enabled() reports the request, not whether expiries arrive: it is true even though the
    // timers are closed.
    EXPECT_TRUE(late->Enabled());
    // Forgets the expiries seen before closing, so the count below covers the closed time alone.
    runningSpy.clear();
    QTest::qWait(150);
    EXPECT_EQ(runningSpy.count(), 0);
    EXPECT_EQ(lateSpy.count(), 0);

    // Opening lets the running timer go on; the one started while closed never got going and
    // needs a stop and a start.
    global.OpenTovoTimers();
    QTest::qWait(150);
    EXPECT_GT(runningSpy.count(), 0);
    EXPECT_EQ(lateSpy.count(), 0);
    late->SetEnabled(false);
    late->SetEnabled(true);
    EXPECT_TRUE(lateSpy.wait(1000));
}

TEST_F(TimerLibraryTest, TwoTimersStayIndependent) {
    auto fast = Make(20);
    auto once = Make(100, etOneShot);
    QSignalSpy fastSpy(fast.get(), &TovoLoggerCTimer::Timer);
    QSignalSpy onceSpy(once.get(), &TovoLoggerCTimer::Timer);
    fast->SetEnabled(true);
    once->SetEnabled(true);
    QTest::qWait(400);
    EXPECT_GE(fastSpy.count(), 8);
    EXPECT_EQ(onceSpy.count(), 1);

    fast->SetEnabled(false);
    // The one-shot has disabled itself by firing, so it can be started again without a stop; the
    // spy then holds 1 + 1 = 2.
    once->SetEnabled(true);
    EXPECT_TRUE(onceSpy.wait(1000));
    EXPECT_EQ(onceSpy.count(), 2);
    EXPECT_FALSE(fast->Enabled());
}

// A handler that runs the event loop (as long loops do to stay responsive) is not re-entered
// by its own timer; the expiries meanwhile follow once it returns.
TEST_F(TimerLibraryTest, TimerEventsNeverOverlap) {
    auto timer = Make(5);
    int depth = 0, maxDepth = 0, fired = 0;
    QObject::connect(timer.get(), &TovoLoggerCTimer::Timer, [&] {
        // depth counts the handler calls now on the stack. A nested call would make it 2 and
        // maxDepth would keep that value.
        maxDepth = std::max(maxDepth, ++depth);
        // Only the first call spins. Its 60 ms cover about 12 periods of 5 ms, so there are
        // expiries that could re-enter the handler.
        if (++fired == 1) {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        --depth;
    });
    timer->SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(fired >= 5, 2000);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(TimerLibraryTest, AHandlerMayDeleteItsOwnTimer) {
    // The unique_ptr gives up ownership because the handler deletes the timer; a second delete at
    // the end of the test would be wrong.
    auto* timer = Make(5).release();
    int fired = 0;
    QObject::connect(timer, &TovoLoggerCTimer::Timer, [&] {
        ++fired;
        delete timer;
    });
    timer->SetEnabled(true);
    QTest::qWait(100);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerLibraryTest, TimerStartedOnAWorkerThreadFiresThere) {
    QThread worker;
    worker.start();
    QObject context;
    context.moveToThread(&worker);
    TovoLoggerCTimer* timer = nullptr;
    std::atomic<int> fired{0}, elsewhere{0};
    // The timer is created inside the worker so that it belongs to that thread. The blocking call
    // returns after the lambda has run, so timer is set and the captured locals are still alive.
    QMetaObject::invokeMethod(&context, [&] {
        timer = new TovoLoggerCTimer;
        timer->SetInterval(10);
        QObject::connect(timer, &TovoLoggerCTimer::Timer, [&] {
            if (QThread::currentThread() != &worker) ++elsewhere;
            ++fired;
        });
        timer->SetEnabled(true);
    }, Qt::BlockingQueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(fired >= 3, 2000);
    // Deleted on its own thread and before quit(), since the worker's event loop has to be running
    // to carry out the call.
    QMetaObject::invokeMethod(&context, [&] { delete timer; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    EXPECT_EQ(elsewhere, 0);
}

// A thread that runs no event loop could never receive its expiries.
TEST_F(TimerLibraryTest, StartingOnAThreadWithoutEventLoopRaisesError51) {
    int number = 0;
    QString source, description;
    bool enabledAfter = true;
    std::thread plain([&] {
        TovoLoggerCTimer timer;
        timer.SetInterval(10);
        // Caught inside the thread, because an exception leaving a std::thread's function ends the
        // process. The results go out through locals that are read only after join().
        try {
            timer.SetEnabled(true);
        } catch (const TovoLoggerTimerError& e) {
            number = e.Number();
            source = e.Source();
            description = e.Description();
        }
        enabledAfter = timer.Enabled();
    });
    plain.join();
    EXPECT_EQ(number, 51);
    EXPECT_EQ(source, "TovoLoggerMTimer::fRegister");
    EXPECT_EQ(description, "Unable to create timer control window");
    EXPECT_FALSE(enabledAfter);
}

}  // namespace
