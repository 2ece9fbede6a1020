#include "tests/keying-program/keying_fixture.h"

namespace {

using KeyingTest::KeyingFixture;

std::vector<double> InUnits(const std::vector<qint64>& ns, qint64 unit) {
    std::vector<double> u;
    for (qint64 d : ns) u.push_back(std::round(static_cast<double>(d) / static_cast<double>(unit) * 100) / 100);
    return u;
}

TEST_F(KeyingFixture, CharacterAndWordTimingAtEvenWeight) {
    Send("C C", 25);
    const qint64 u = Unit(25);
    const auto d = line.Durations(clock.Now());
    // Every edge falls exactly on the unit grid: no drift from element to element.
    for (qint64 x : d) EXPECT_EQ(x % u, 0) << x;
    EXPECT_EQ(InUnits(d, u), (std::vector<double>{3, 1, 1, 1, 3, 1, 1, 7, 3, 1, 1, 1, 3, 1, 1, 3}));
    EXPECT_TRUE(line.edges.front().down);
    EXPECT_EQ(events, (std::vector<QString>{"StoppedSending", "MessageCompleted"}));
    EXPECT_FALSE(CW::IsRecordSending());
    EXPECT_EQ(CW::GetSentText(), "C C");
}

TEST_F(KeyingFixture, WeightAndWordSpacingChangeTheDurations) {
    cw->Setweight(0.6);
    cw->SetContestWordSpacing(6);
    Send("A E", 25);
    const auto d = InUnits(line.Durations(clock.Now()), Unit(25));
    // Dot 1.2, gap 0.8, dash 3.6, character end 2.8 plus the word space 6 - 3.
    EXPECT_EQ(d, (std::vector<double>{1.2, 0.8, 3.6, 5.8, 1.2, 2.8})) << ::testing::PrintToString(d);
}

TEST_F(KeyingFixture, SpeedMacrosChangeTheUnitAndTheRecord) {
    Send(">>E<E", 25);
    const auto d = line.Durations(clock.Now());
    EXPECT_EQ(d[0], Unit(21));
    EXPECT_EQ(d[2], Unit(23));
    // The record carries the last speed so later refreshes keep it; the held speed returns.
    EXPECT_EQ(CW::Record().speed, 23);
    cw->RetrieveFromFileMap(true);
    EXPECT_EQ(cw->wpm(), 25);
}

TEST_F(KeyingFixture, StopFromTheLoggerEndsTheSendAtTheNextElement) {
    line.onEdge = [](int n) {
        if (n != 3) return;  // inside the first character of "TEST"
        CW::SetBlockSide(CW::BlockSide::Logger);
        CW::SetCWControlString("K1ABC", "DL1ABC", 25, 7, true);
        CW::SetBlockSide(CW::BlockSide::KeyingProgram);
    };
    Send("HH TEST", 25);
    // The element under way ends and the line is let go; nothing more is keyed.
    EXPECT_EQ(line.edges.size(), 4u);
    EXPECT_FALSE(line.edges.back().down);
    EXPECT_EQ(events.back(), "MessageCompleted");
    EXPECT_FALSE(CW::IsRecordSending());
}

TEST_F(KeyingFixture, StopRequestedWhileTheFlagSaysSendingStillStops) {
    // The logger's stop lands, then a late write says "sending" again: the send still ends.
    line.onEdge = [](int n) {
        if (n != 2) return;
        CW::SetBlockSide(CW::BlockSide::Logger);
        CW::SetCWControlString("K1ABC", "DL1ABC", 25, 7, true);
        CW::SetBlockSide(CW::BlockSide::KeyingProgram);
        CW::UpdateRecord([](CW::ControlRecord& r) { r.stop = false; });
    };
    Send("TEST", 25);
    EXPECT_EQ(line.edges.size(), 2u);
}

TEST_F(KeyingFixture, CallAndSerialMacros) {
    struct Case { QString text; QString call; int number; bool fill; QString sent; std::vector<QString> events; };
    const Case cases[] = {
        {"!", "", 7, false, "", {"CallFinished", "StoppedSending", "MessageCompleted"}},
        {"! TU", "OK1XY", 7, false, "OK1XY TU", {"CallFinished", "StoppedSending", "MessageCompleted"}},
        {"#", "", 7, true, "007", {"StoppedSending", "MessageCompleted"}},
        {"*", "", 7, false, "K1ABC", {"StoppedSending", "MessageCompleted"}},
    };
    for (const auto& c : cases) {
        cw->SetIsLeadingZeroFilled(c.fill);
        CW::PutSentText("");
        Send(c.text, 30, c.call, c.number);
        EXPECT_EQ(events, c.events) << c.text.toStdString();
        EXPECT_EQ(CW::GetSentText(), c.sent) << c.text.toStdString();
        EXPECT_EQ(line.edges.empty(), c.sent.isEmpty());
    }
}

TEST_F(KeyingFixture, CharactersWithoutAPatternKeyOnlyTheCharacterGap) {
    EXPECT_EQ(Keylink::KeyingEngine::PatternOf('~'), "H");
    EXPECT_EQ(Keylink::KeyingEngine::PatternOf('%'), "");
    EXPECT_EQ(Keylink::KeyingEngine::PatternOf('c'), "-.-.");
    const qint64 start = clock.Now();
    Send("~%", 25);
    EXPECT_TRUE(line.edges.size() <= 1u && (line.edges.empty() || !line.edges[0].down));
    EXPECT_EQ(clock.Now() - start, 4 * Unit(25));
}

TEST_F(KeyingFixture, MissingSerialControlPassesTheTextThroughUntimed) {
    cw->SetHardware(nullptr);  // the object's own lines: COM1 with no control bound
    cw->SetCWPort(1);
    QString sent;
    QObject::connect(cw.get(), &Keylink::CWInt::MessageCompleted, [&] { sent = cw->SendString(); });
    const qint64 start = clock.Now();
    Send("TEST", 25);
    EXPECT_EQ(clock.Now(), start);
    EXPECT_EQ(events.back(), "MessageCompleted");
}

TEST_F(KeyingFixture, FootswitchStopsTheSendAndIsReportedOnRelease) {
    int polls = 0;
    line.footswitch = [&] { return ++polls >= 3 && polls < 6; };
    Send("TEST", 25);
    EXPECT_NE(std::find(events.begin(), events.end(), "FSOnDetected"), events.end());
    EXPECT_FALSE(CW::IsRecordSending());
    EXPECT_LE(line.edges.size(), 2u);
}

TEST_F(KeyingFixture, SpeedFloorAndInitialisation) {
    cw->Setwpm(5);
    EXPECT_EQ(cw->wpm(), 8);
    cw->Setweight(0);
    cw->SetWPMPrivate(0);
    cw->SetFSPortNumber("0");
    cw->Initialize(0);
    EXPECT_EQ(cw->weight(), 0.5);
    EXPECT_EQ(cw->wpm(), 30);
    EXPECT_EQ(cw->FSCommPort(), nullptr);
    cw->CWWindowOpen(true);
    cw->RaiseSentCharacter("X");
    EXPECT_EQ(cw->SentCharacters(), "");
    EXPECT_EQ(CW::GetSentText(), "");
}

}  // namespace

namespace {

using KeyingTest::KeyingFixture;

TEST_F(KeyingFixture, AFailureWhileKeyingLetsTheLineGoAndReportsTheStop) {
    int policy = 0;
    sched_param p{};
    pthread_getschedparam(pthread_self(), &policy, &p);
    line.onEdge = [](int n) {
        if (n == 3) throw std::runtime_error("port gone");
    };
    Send("TEST", 25);
    EXPECT_FALSE(line.edges.back().down);
    EXPECT_EQ(events, (std::vector<QString>{"StoppedSending", "MessageCompleted"}));
    EXPECT_FALSE(CW::IsRecordSending());
    int after = -1;
    pthread_getschedparam(pthread_self(), &after, &p);
    EXPECT_EQ(after, policy);
}

}  // namespace

#include <QElapsedTimer>
#include <atomic>
#include <future>

namespace {

using KeyingTest::KeyingFixture;

// Reads keyed edges back as text: marks of 1 and 3 units, gaps of 3 (character) and 7 (word).
QString Decode(const std::vector<KeyingTest::RecordingLine::Edge>& edges, qint64 unit) {
    static const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text, pattern;
    const auto flush = [&] {
        if (pattern.isEmpty()) return;
        QChar found('?');
        for (QChar c : alphabet)
            if (Keylink::KeyingEngine::PatternOf(c) == pattern) found = c;
        text += found;
        pattern.clear();
    };
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const qint64 units = std::llround(static_cast<double>(edges[i + 1].at - edges[i].at) / static_cast<double>(unit));
        if (edges[i].down) {
            pattern += units >= 3 ? '-' : '.';
        } else if (units >= 3) {
            flush();
            if (units >= 7) text += ' ';
        }
    }
    flush();
    return text;
}

// The operator stops a message and sends another at once (Esc then an F key, a send on the
// other radio, the dueling hand-over), on the real keying thread. The stopped message used to
// pick up the new text where it was and key it garbled, while the new send ended unkeyed.
TEST_F(KeyingFixture, AStopFollowedAtOnceByANewSendKeysTheNewTextWhole) {
    struct Case {
        const char* name;
        int stopAtEdge;  // 0: before the first message keyed anything
        QString oldKeyed;
    } cases[] = {{"while an element is keyed", 3, "TE"}, {"before keying began", 0, ""}};
    cw->SetSynchronousSending(false);
    std::atomic<int> completed{0}, stopped{0};
    QObject::connect(cw.get(), &Keylink::CWInt::MessageCompleted, [&] { ++completed; });
    QObject::connect(cw.get(), &Keylink::CWInt::StoppedSendingEvent, [&] { ++stopped; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completed = 0;
        stopped = 0;
        std::promise<void> reached, resume;
        std::shared_future<void> resumed = resume.get_future().share();
        line.edges.clear();
        bool held = false;
        line.onEdge = [&, resumed](int n) {
            if (n != c.stopAtEdge || std::exchange(held, true)) return;
            reached.set_value();
            resumed.wait();
        };
        const auto pump = [](const std::function<bool()>& done, int ms = 3000) {
            QElapsedTimer t;
            t.start();
            while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return done();
        };

        CW::SetCWControlString("K1ABC", "DL1ABC", 25, 7, false);
        CW::PutSendText("TEST TEST");
        cw->sendstr("TEST TEST", "CW", 0);
        if (c.stopAtEdge > 0) {
            auto at = reached.get_future();
            ASSERT_TRUE(pump([&] { return at.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        }
        // What the logger does: the stop, the new text and record, then sendstr.
        CW::SetBlockSide(CW::BlockSide::Logger);
        CW::SetCWControlString("K1ABC", "DL1ABC", 25, 7, true);
        CW::PutSendText("TU 5NN");
        CW::SetCWControlString("K1ABC", "DL1ABC", 25, 7, false);
        CW::SetBlockSide(CW::BlockSide::KeyingProgram);
        cw->sendstr("TU 5NN", "CW", 0);
        resume.set_value();
        if (c.stopAtEdge > 0) {
            // The stopped message ends before the new one's first element.
            cw->WaitUntilIdle();
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(stopped, 1);
            EXPECT_TRUE(cw->IsSending());
            EXPECT_TRUE(CW::IsRecordSending());
        }
        const auto old = line.edges;
        line.edges.clear();
        clock.Advance(1'000'000'000);

        ASSERT_TRUE(pump([&] { return completed == 2; }));
        cw->WaitUntilIdle();
        pump([] { return false; }, 50);  // nothing more may follow
        ASSERT_FALSE(line.edges.empty());
        const qint64 u = Unit(25);
        EXPECT_EQ(Decode(old, u), c.oldKeyed);
        EXPECT_EQ(Decode(line.edges, u), "TU 5NN");
        EXPECT_FALSE(line.edges.back().down);
        cw->WaitUntilIdle();
        EXPECT_EQ(completed, 2);
        EXPECT_EQ(stopped, 2);
        EXPECT_FALSE(CW::IsRecordSending());
        EXPECT_EQ(CW::GetSentText(), "TU 5NN");
        line.onEdge = nullptr;
    }
}

}  // namespace
