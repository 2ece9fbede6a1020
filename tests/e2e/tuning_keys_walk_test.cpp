// The real program with radio 1 on hamlib's TS-2000 emulation: the operator's arrow, band,
// last-frequency, reverse-CW and CW-speed keys act on the radio and the window, read back with rigctl and
// from the window.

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

class TuningKeysWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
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
    static QString Caption(const QJsonObject& s) {
        return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString();
    }
    bool Shows(ProgramDriver& program, const QString& name, const QString& text, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (program.Text(name).value(QStringLiteral("text")).toString() == text) return true;
            QThread::msleep(100);
        }
        return false;
    }
    static bool RigReads(TestSupport::Ts2000Emulation& rig, const QString& read, const QString& value) {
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

TEST_F(TuningKeysWalk, ArrowBandLastFrequencyReverseCWAndSpeedKeys) {
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    settings.Write("Ports", "RadioType0", "130");
    settings.Write("Ports", "RadioName0", "TS-2000");
    settings.Write("Ports", "PortSpeed0", "9600");
    settings.Write("Ports", "PortDevice0", rig.RadioDevice());

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return Caption(s).contains("14025.00"); }))
        << Caption(program.LastState()).toStdString();
    program.Click(QStringLiteral("CallSign"));

    // Up tunes down and Down tunes up, by the mode's small step.
    program.Key(QStringLiteral("Up"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return Caption(s).contains("14024.98"); }))
        << Caption(program.LastState()).toStdString();
    program.Key(QStringLiteral("Down"));
    program.Key(QStringLiteral("Down"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return Caption(s).contains("14025.02"); }))
        << Caption(program.LastState()).toStdString();
    // Ctrl+Page Up and Down change the band.
    static const QRegularExpression on20m(QStringLiteral("\\b14\\d{3}\\.\\d\\d"));
    program.Key(QStringLiteral("Ctrl+PgUp"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return !Caption(s).contains(on20m); }))
        << Caption(program.LastState()).toStdString();
    program.Key(QStringLiteral("Ctrl+PgDown"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return Caption(s).contains(on20m); }))
        << Caption(program.LastState()).toStdString();

    // Two frequencies typed in the call field, then Alt+F8: back to the first. Alt+F8 goes back to
    // the frequency the program last saw polled, so each typed one is given time to be polled.
    for (const char* typedKHz : {"14030", "14040"}) {
        program.Type(QString::fromLatin1(typedKHz));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(RigReads(rig, "f", QString::fromLatin1(typedKHz) + QStringLiteral("000"))) << rig.Query({"f"}).toStdString();
        const QString caption = QString::fromLatin1(typedKHz) + QStringLiteral(".00");
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return Caption(s).contains(caption); }));
        QThread::msleep(1500);
    }
    program.Key(QStringLiteral("Alt+F8"));
    EXPECT_TRUE(RigReads(rig, "f", "14030000")) << rig.Query({"f"}).toStdString();

    // Reverse CW: the radio in CW and the status line says which.
    program.Key(QStringLiteral("Ctrl+Alt+R"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("Reverse CW Selected")))
        << program.Text(QStringLiteral("StatusPanel1")).value("text").toString().toStdString();
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return Caption(s).contains(" CW"); }))
        << Caption(program.LastState()).toStdString();

    // Page Up and Page Down change the CW speed and stop at 98 and 8.
    for (int i = 0; i < 50; ++i) program.Key(QStringLiteral("PgUp"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("CW Speed = 98")));
    for (int i = 0; i < 50; ++i) program.Key(QStringLiteral("PgDown"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("CW Speed = 8")));

    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
