#pragma once
// A keying object on a block of its own, keying a recording line in virtual time.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "keying-program/cw_int.h"
#include "keying-program/key_timing.h"
#include "keying-program/keying_engine.h"
#include "radio/cw/shared_block.h"
#include "tests/support/program_state_fixture.h"

namespace KeyingTest {

inline QString UniqueBlockName() {
    static int n = 0;
    return QStringLiteral("TovoKeyTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
}

// Records each edge with its time; the footswitch reads from a script.
class RecordingLine : public Keylink::KeyingHardware {
public:
    explicit RecordingLine(Keylink::KeyClock& clock) : m_clock(clock) {}
    struct Edge {
        qint64 at;
        bool down;
    };
    bool KeyDown() override { return Edge_(true); }
    bool KeyUp() override { return Edge_(false); }
    bool FootswitchPressed() override { return footswitch && footswitch(); }

    // Mark and space lengths in order, ending with the space up to `end`.
    std::vector<qint64> Durations(qint64 end) const {
        std::vector<qint64> d;
        for (size_t i = 0; i < edges.size(); ++i) d.push_back((i + 1 < edges.size() ? edges[i + 1].at : end) - edges[i].at);
        return d;
    }
    std::vector<Edge> edges;
    std::function<void(int edgeCount)> onEdge;
    std::function<bool()> footswitch;

private:
    bool Edge_(bool down) {
        // Repeated key-ups (a character end after an element end) are one edge.
        if (!edges.empty() && edges.back().down == down) return true;
        edges.push_back({m_clock.Now(), down});
        if (onEdge) onEdge(static_cast<int>(edges.size()));
        return true;
    }
    Keylink::KeyClock& m_clock;
};

class KeyingFixture : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        CW::SetBlockSide(CW::BlockSide::KeyingProgram);
        CW::SetSharedMemoryName(UniqueBlockName());
        ASSERT_TRUE(CW::OpenSharedMemory());
        cw = std::make_unique<Keylink::CWInt>(nullptr);
        cw->SetSynchronousSending(true);
        cw->SetClock(&clock);
        cw->SetHardware(&line);
        cw->Setweight(0.5);
        cw->SetContestWordSpacing(7);
        QObject::connect(cw.get(), &Keylink::CWInt::StoppedSendingEvent, [this] { events.push_back("StoppedSending"); });
        QObject::connect(cw.get(), &Keylink::CWInt::MessageCompleted, [this] { events.push_back("MessageCompleted"); });
        QObject::connect(cw.get(), &Keylink::CWInt::CallFinished, [this] { events.push_back("CallFinished"); });
        QObject::connect(cw.get(), &Keylink::CWInt::FSOnDetected, [this] { events.push_back("FSOnDetected"); });
        events.clear();
    }
    void TearDown() override {
        cw.reset();
        CW::CloseSharedMemory();
        CW::SetBlockSide(CW::BlockSide::Logger);
        ProgramStateTest::TearDown();
    }
    // What the logger does before sendstr: the record and the text.
    void Send(const QString& text, int wpm, const QString& call = "DL1ABC", int number = 7) {
        CW::SetCWControlString("K1ABC", call, wpm, number, false);
        CW::PutSendText(text);
        events.clear();
        line.edges.clear();
        cw->sendstr(text, "CW", 0);
    }
    qint64 Unit(int wpm) const { return Keylink::KeyingEngine::UnitNs(cw->waitUnits(), wpm); }

    Keylink::VirtualKeyClock clock;
    RecordingLine line{clock};
    std::unique_ptr<Keylink::CWInt> cw;
    std::vector<QString> events;
};

}  // namespace KeyingTest
