// The band maps in the running program. Without a radio: the operator opens Window > Bandmap,
// reads the hand-worked radios' frequencies on them, zooms with the numeric pad in the entry
// window (the scale is kept in the settings), and at the next start the map opens again by
// itself. With hamlib's TS-2000 emulation as radio 1: one click on the map's scale tunes it.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <csignal>
#include <cstdlib>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

bool BandMapWalkHasMap(const QJsonObject& s) {
    for (const auto& w : s.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(QLatin1String("GraphicalBandMap:"))) return true;
    return false;
}

class BandMapWalk : public EndToEnd::ProgramWalk {
protected:
    void OpenBandMaps(ProgramDriver& program) {
        program.Click(QStringLiteral("mnu_Window"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        }));
        program.Click(QStringLiteral("mnu_WindowBandmap"));
        ASSERT_TRUE(program.WaitFor(BandMapWalkHasMap)) << QJsonDocument(program.LastState()).toJson().toStdString();
    }
    QString StepSize() const { return Setting("Configurer", "Bandmap Step Size"); }
    bool WaitForStepSize(const QString& value) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (StepSize() == value) return true;
            QThread::msleep(200);
        }
        return false;
    }
};

TEST_F(BandMapWalk, OpenedFromTheWindowMenuZoomedFromTheKeypadAndReopened) {
    {
        ProgramDriver program(home.path());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        OpenBandMaps(program);
        ASSERT_FALSE(HasFailure());
        // The hand-worked radios stand on their default frequencies (radio 2's map opens too).
        EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
            const QString f = program.Text(QStringLiteral("lbl_Frequency")).value(QStringLiteral("text")).toString();
            return f == QLatin1String("14200.00") || f == QLatin1String("21200.00");
        })) << program.Text(QStringLiteral("lbl_Frequency")).value(QStringLiteral("text")).toString().toStdString();

        // Back in the entry window the numeric pad zooms the map: 50 → 62, then 62 → 46.
        program.Click(QStringLiteral("CallSign"));
        program.Key(QStringLiteral("Num++"));
        EXPECT_TRUE(WaitForStepSize("62")) << StepSize().toStdString();
        program.Key(QStringLiteral("Num+-"));
        EXPECT_TRUE(WaitForStepSize("46")) << StepSize().toStdString();
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    EXPECT_EQ(Setting("GraphicalBandMap 1", "IsOpen"), "True");
    // The next start opens the map again.
    ProgramDriver again(home.path());
    StartUntilReady(again);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(again.WaitFor(BandMapWalkHasMap));
    ASSERT_TRUE(again.Signal(SIGTERM, 30000));
}

TEST_F(BandMapWalk, OneClickOnTheScaleTunesTheRadio) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "14025.00 CW TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    OpenBandMaps(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("lbl_Frequency#1")).value(QStringLiteral("text")).toString() == "14025.00";
    })) << program.Text(QStringLiteral("lbl_Frequency#1")).value(QStringLiteral("text")).toString().toStdString();

    // Radio 1's map shows where its scale lies; the operator clicks on the line 150 twips (ten
    // pixels) below its top, which at the map's scale is a few kHz above the top's frequency.
    QJsonObject map;
    program.WaitFor([&](const QJsonObject&) {
        map = program.Text(QStringLiteral("GraphicalBandMap#1"));
        return map.value(QStringLiteral("ScaleStep")).toInt() > 0;
    });
    const double low = map.value(QStringLiteral("ScaleLow")).toDouble();
    const int scale = map.value(QStringLiteral("ScaleStep")).toInt();
    const int lineX = map.value(QStringLiteral("LineX")).toInt();
    const int lineTop = map.value(QStringLiteral("LineTop")).toInt();
    ASSERT_GT(scale, 0) << QJsonDocument(map).toJson().toStdString();
    const int y = (lineTop + 150 + 7) / 15;
    const qint64 hz = qRound64((low + double(y * 15 - lineTop) / scale) * 1000);
    ASSERT_GT(hz, 14000000);
    ASSERT_LT(hz, 14350000);
    ASSERT_GT(std::llabs(hz - 14025000), 1000) << "the click must move the radio";
    program.ClickAt(QStringLiteral("GraphicalBandMap#1"), lineX / 15, y);

    // hamlib's dummy behind the emulation is there now, and the map's panel follows it.
    qint64 now = 0;
    EXPECT_TRUE(EndToEnd::Eventually([&] {
        now = rig.Query({"f"}).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong();
        return std::llabs(now - hz) <= 1;
    })) << "clicked for " << hz << " Hz, the dummy is on " << now;
    const QString shown = QString::number(double(hz) / 1000, 'f', 2);
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("lbl_Frequency#1")).value(QStringLiteral("text")).toString() == shown;
    })) << shown.toStdString() << " / "
        << program.Text(QStringLiteral("lbl_Frequency#1")).value(QStringLiteral("text")).toString().toStdString();
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
