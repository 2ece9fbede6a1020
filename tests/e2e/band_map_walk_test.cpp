// The band maps in the running program, without a radio: the operator opens Window > Bandmap,
// reads the hand-worked radios' frequencies on them, zooms with the numeric pad in the entry
// window (the scale is kept in the settings), and at the next start the map opens again by
// itself.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

bool BandMapWalkHasMap(const QJsonObject& s) {
    for (const auto& w : s.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(QLatin1String("GraphicalBandMap:"))) return true;
    return false;
}

class BandMapWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    void StartUntilReady(ProgramDriver& program) {
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && program.IsRunning()) {
            const QJsonObject s = program.State();
            const QString text = ProgramDriver::ModalText(s);
            if (!ProgramDriver::ModalClass(s).isEmpty()) {
                program.Key(QStringLiteral("Return"));
                program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
                continue;
            }
            if (ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow")) return;
        }
        FAIL() << "the entry window never came up";
    }
    QString StepSize() const {
        return Platform::IniFile(home.filePath("Tovo Logger.ini")).Read("Configurer", "Bandmap Step Size");
    }
    bool WaitForStepSize(const QString& value) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (StepSize() == value) return true;
            QThread::msleep(200);
        }
        return false;
    }
    QTemporaryDir home;
};

TEST_F(BandMapWalk, OpenedFromTheWindowMenuZoomedFromTheKeypadAndReopened) {
    {
        ProgramDriver program(home.path());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        program.Click(QStringLiteral("mnu_Window"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        }));
        program.Click(QStringLiteral("mnu_WindowBandmap"));
        ASSERT_TRUE(program.WaitFor(BandMapWalkHasMap)) << QJsonDocument(program.LastState()).toJson().toStdString();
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
    EXPECT_EQ(Platform::IniFile(home.filePath("Tovo Logger.ini")).Read("GraphicalBandMap 1", "IsOpen"), "True");
    // The next start opens the map again.
    ProgramDriver again(home.path());
    StartUntilReady(again);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(again.WaitFor(BandMapWalkHasMap));
    ASSERT_TRUE(again.Signal(SIGTERM, 30000));
}

}  // namespace
