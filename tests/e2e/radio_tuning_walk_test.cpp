// The real program with radio 1 on hamlib's TS-2000 emulation: the operator types frequencies
// into the call field; the dummy radio is tuned, and the entry window's caption shows what
// the radio reports back.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"
#include "tests/support/ts2000_emulation.h"

namespace {

using EndToEnd::ProgramDriver;

QString TuningWalkCaption(const QJsonObject& s) {
    return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString();
}

class RadioTuningWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(home.isValid());
        QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    // Starts the program and takes the boxes of a first start until the entry window is up.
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
    bool CaptionShows(ProgramDriver& program, const QString& part, int ms = 15000) {
        return program.WaitFor([&](const QJsonObject& s) { return TuningWalkCaption(s).contains(part); }, ms);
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

    QTemporaryDir home;
};

TEST_F(RadioTuningWalk, FrequenciesTypedInTheCallFieldTuneTheRadio) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(21200, "USB")) << rig.Error().toStdString();
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    settings.Write("Ports", "RadioType0", "130");
    settings.Write("Ports", "RadioName0", "TS-2000");
    settings.Write("Ports", "PortSpeed0", "9600");
    settings.Write("Ports", "PortDevice0", rig.RadioDevice());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "21200.00 USB TS-2000")) << TuningWalkCaption(program.LastState()).toStdString();

    // The operator types a frequency and Enter: the radio goes there.
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("14025.12"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(DummyReads(rig, "f", "14025120")) << rig.Query({"f"}).toStdString();
    EXPECT_TRUE(CaptionShows(program, "14025.12")) << TuningWalkCaption(program.LastState()).toStdString();

    // Another band: the radio follows (no CW is being keyed).
    program.Type(QStringLiteral("7040.5"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(DummyReads(rig, "f", "7040500")) << rig.Query({"f"}).toStdString();
    EXPECT_TRUE(CaptionShows(program, "7040.50")) << TuningWalkCaption(program.LastState()).toStdString();
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
