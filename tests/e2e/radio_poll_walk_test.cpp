// The real program with a CAT radio on a pseudo-terminal that never answers: the program polls
// it, and when the radio has been silent longer than "Transceiver 1 Timeout" the lost-radio
// message comes up while the program stays responsive. Cancel leaves the radio worked by hand;
// the operator tunes it by typing, and the band memories are in the log database after the
// end, read with sqlite3, and again after a second run. The band map's "Reset Radios" takes
// a radio worked by hand after such a loss back under control.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

QString PollWalkSqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool IsEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow");
}

class RadioPollWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
        QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    }
    // Starts the program and takes the boxes of a first start until the entry window is up;
    // a lost-radio message met on the way is kept, not answered.
    void StartUntilReady(ProgramDriver& program, TestSupport::PtyPair* cat) {
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && program.IsRunning()) {
            if (cat) heard += cat->Read(1, 10);
            const QJsonObject s = program.State();
            const QString text = ProgramDriver::ModalText(s);
            if (text.contains(QLatin1String("is not responding"))) return;
            if (!ProgramDriver::ModalClass(s).isEmpty()) {
                program.Key(QStringLiteral("Return"));
                program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
                continue;
            }
            if (IsEntryReady(s)) return;
        }
        FAIL() << "the entry window never came up";
    }
    void TypeLine(ProgramDriver& program, const QString& text) {
        program.Type(text);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }))
            << text.toStdString();
    }
    // The program's TS-2000 on the pseudo-terminal, silent, reported lost after 3 s.
    void BindSilentTs2000(const TestSupport::PtyPair& cat) {
        Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
        settings.Write("Ports", "RadioType0", "130");
        settings.Write("Ports", "RadioName0", "TS-2000");
        settings.Write("Ports", "PortSpeed0", "9600");
        settings.Write("Ports", "PortDevice0", cat.SlaveName());
        settings.Write("Radio", "Transceiver 1 Timeout", "3");
    }
    // Polls the program until the lost-radio message is up; what the radio heard meanwhile.
    bool WaitForLostRadio(ProgramDriver& program, TestSupport::PtyPair& cat) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            heard += cat.Read(1, 20);
            if (ProgramDriver::ModalText(program.State()).contains(QLatin1String("is not responding"))) return true;
        }
        return false;
    }
    QString Memories() {
        return PollWalkSqlite(home.filePath("ham.db"),
                      "select RadioNr, Mode, Frequency from BandModeFrequency order by RadioNr, Frequency");
    }

    QTemporaryDir home;
    QByteArray heard;
};

TEST_F(RadioPollWalk, ASilentRadioIsReportedAndTheHandTunedBandMemoriesSurviveARestart) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    BindSilentTs2000(cat);
    Platform::IniFile settings(home.filePath("Tovo Logger.ini"));
    {
        ProgramDriver program(home.path());
        StartUntilReady(program, &cat);
        ASSERT_FALSE(HasFailure());
        // The radio is polled until the limit is over, then the message comes.
        QElapsedTimer t;
        t.start();
        QJsonObject s;
        while (t.elapsed() < 20000) {
            heard += cat.Read(1, 20);
            s = program.State();
            if (ProgramDriver::ModalText(s).contains(QLatin1String("is not responding"))) break;
        }
        ASSERT_EQ(ProgramDriver::ModalClass(s), "QMessageBox") << heard.toStdString();
        const QString box = ProgramDriver::ModalText(s);
        for (const char* part : {"Tovo Logger Lost Communication with Radio 1", "Radio # 1 (TS-2000) on COM1 is not responding.",
                                 "Restore the connection and click Retry below, OR ",
                                 "Right-click on that radio's bandmap and choose 'Reset Radios' to restart the connection."})
            EXPECT_TRUE(box.contains(QLatin1String(part))) << box.toStdString();
        EXPECT_GE(heard.count("IF;"), 3) << "polled while it waited: " << heard.toStdString();
        // While the message waits the program goes on answering (this state came from it).
        EXPECT_TRUE(program.IsRunning());

        program.Key(QStringLiteral("Escape"));  // Cancel
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& now) { return ProgramDriver::ModalClass(now).isEmpty(); }));
        cat.Read(100000, 300);
        EXPECT_TRUE(cat.Read(1, 1500).isEmpty()) << "a radio worked by hand is not polled";

        ASSERT_TRUE(program.WaitFor(IsEntryReady));
        program.Click(QStringLiteral("CallSign"));
        TypeLine(program, QStringLiteral("CW"));
        TypeLine(program, QStringLiteral("7025"));
        TypeLine(program, QStringLiteral("6000"));  // off every band: kept for this run only
        TypeLine(program, QStringLiteral("USB"));
        TypeLine(program, QStringLiteral("14250"));
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    // The radio worked by hand starts on 14200, where "CW" was typed first.
    EXPECT_EQ(Memories(), "1|CW|7025.0\n1|CW|14200.0\n1|USB|14250.0");

    // Without the radio: the memories are read at the start and written back at the end.
    settings.Write("Ports", "RadioType0", "0");
    {
        ProgramDriver program(home.path());
        StartUntilReady(program, nullptr);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(program.Signal(SIGTERM, 30000));
    }
    EXPECT_EQ(Memories(), "1|CW|7025.0\n1|CW|14200.0\n1|USB|14250.0");
}

TEST_F(RadioPollWalk, ResetRadiosOnTheBandMapInitialisesAndPollsALostRadioAgain) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    BindSilentTs2000(cat);
    ProgramDriver program(home.path());
    StartUntilReady(program, &cat);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(WaitForLostRadio(program, cat)) << heard.toStdString();
    program.Key(QStringLiteral("Escape"));  // Cancel: the radio is worked by hand, not polled
    ASSERT_TRUE(program.WaitFor(IsEntryReady));

    program.Click(QStringLiteral("mnu_Window"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
    }));
    program.Click(QStringLiteral("mnu_WindowBandmap"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        for (const auto& w : s.value(QStringLiteral("windows")).toArray())
            if (w.toString().startsWith(QLatin1String("GraphicalBandMap:"))) return true;
        return false;
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    cat.Read(100000, 300);
    ASSERT_TRUE(cat.Read(1, 1500).isEmpty()) << "a radio worked by hand is not polled";

    program.RightClick(QStringLiteral("GraphicalBandMap#1"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("menu")).toArray().contains(QStringLiteral("mnu_ResetRadios_Click=Reset Radios"));
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    program.Click(QStringLiteral("Reset Radios"));

    // The radio is opened anew: its initialisation, then the polls of a radio under control,
    // until it is found silent again.
    heard.clear();
    const QByteArray init = "FR1;IF;FR0;AI0;";
    ASSERT_TRUE(WaitForLostRadio(program, cat)) << "after the reset the radio heard: " << heard.toStdString();
    ASSERT_TRUE(heard.contains(init)) << heard.toStdString();
    EXPECT_GE(heard.mid(heard.indexOf(init) + init.size()).count("IF;"), 3) << heard.toStdString();
    program.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.WaitFor(IsEntryReady));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
