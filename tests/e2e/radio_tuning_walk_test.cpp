// The real program with radio 1 on hamlib's TS-2000 emulation: the operator types frequencies
// into the call field; the dummy radio is tuned, and the entry window's caption shows what
// the radio reports back.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

class RadioTuningWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
    }
    // What the dummy answers to a rigctl read, first line.
    static bool DummyReads(TestSupport::Ts2000Emulation& rig, const QString& read, const QString& value) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            const QStringList lines =
                rig.Query({read}).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
            if (!lines.isEmpty() && lines.first().trimmed() == value) return true;
            QThread::msleep(200);
        }
        return false;
    }
};

TEST_F(RadioTuningWalk, FrequenciesTypedInTheCallFieldTuneTheRadio) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(21200, "USB")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "21200.00 USB TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // The operator types a frequency and Enter: the radio goes there.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("14025.12"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(DummyReads(rig, "f", "14025120")) << rig.Query({"f"}).toStdString();
    EXPECT_TRUE(CaptionShows(program, "14025.12")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // Another band: the radio follows (no CW is being keyed).
    program.Type(QStringLiteral("7040.5"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(DummyReads(rig, "f", "7040500")) << rig.Query({"f"}).toStdString();
    EXPECT_TRUE(CaptionShows(program, "7040.50")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
