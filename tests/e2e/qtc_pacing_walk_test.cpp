// A station outside Europe sends its QTCs in the WAE contest as an operator paces them: a
// line-keyed CW port lent to the keying program keys every line at 20 WPM, and the operator
// steps through a group of seven with Enter: tapped (press and release together, as a quick
// tap or a press and release that both wait while the program is busy come from the window
// system) and held, before the previous line's CW has ended and after it. Each Enter sends and
// logs exactly one line. After the count box the keys go to the QTC time box, and a frequency
// typed while the lines still go out is not dropped in silence.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <functional>
#include <iostream>

#include "platform/ini_file.h"
#include "radio/cw/shared_block.h"
#include "tests/support/program_driver.h"
#include "tests/support/pty_pair.h"
#include "tests/support/road_table_runner.h"

namespace {

using EndToEnd::ProgramDriver;

class QtcPacingWalk : public TestSupport::RoadTableTest {};

// The keying block of the program on that data folder: whether CW is being keyed.
struct QtcKeyingBlock {
    explicit QtcKeyingBlock(const QString& home) {
        CW::SetSharedMemoryName(CW::StationBlockName(home));
        open = CW::OpenSharedMemory();
    }
    ~QtcKeyingBlock() { CW::CloseSharedMemory(); }
    bool Until(const std::function<bool()>& test, int ms) const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (test()) return true;
            QThread::usleep(500);
        }
        return false;
    }
    bool Sending() const { return CW::IsRecordSending(); }
    bool open = false;
};

TEST_F(QtcPacingWalk, EachEnterSendsAndLogsOneQtcLine) {
    TestSupport::PtyPair keyingLine;
    ASSERT_TRUE(keyingLine.IsOpen());
    {
        Platform::IniFile settings(QDir(home.path()).filePath("Tovo Logger.ini"));
        settings.Write("Ports", "IsOtherPort2", "True");
        settings.Write("Ports", "DTRFunction2", "CW");
        settings.Write("Ports", "PortDevice2", keyingLine.SlaveName());
        settings.Write("CW", "CW Speed 1", "20");
        settings.Write("Radio", "Log Mode Rule", "0");
    }
    TestSupport::RoadTableRunner road(home.path());
    // Twelve contacts with Europe, then Ctrl+Z towards DL9ABC: a group of seven; the keys go
    // to the time box of the QTC fields, not to a box that changes the CW speed.
    road.Run(R"(
clock 2026-08-08 12:00:00
me W1ABC cq=5 itu=8 section=CT state=CT
contest WAECW
qso 14025 | CW | DL1ABC | RcvNrText=1  | 1 | 100 |
qso 14025 | CW | DL2ABC | RcvNrText=2  | 1 | 000 |
qso 14025 | CW | F5ABC  | RcvNrText=3  | 1 | 100 |
qso 14025 | CW | G4ABC  | RcvNrText=4  | 1 | 100 |
qso 14025 | CW | I2ABC  | RcvNrText=5  | 1 | 100 |
qso 14025 | CW | OH2ABC | RcvNrText=6  | 1 | 100 |
qso 14025 | CW | SM5ABC | RcvNrText=7  | 1 | 100 |
qso 14025 | CW | UA3ABC | RcvNrText=8  | 1 | 100 |
qso 14025 | CW | ON4ABC | RcvNrText=9  | 1 | 100 |
qso 14025 | CW | PA3ABC | RcvNrText=10 | 1 | 100 |
qso 14025 | CW | DL9ABC | RcvNrText=11 | 1 | 000 |
answer 7
key Ctrl+Z
field CallSign DL9ABC
)");
    if (HasFailure()) return;
    ProgramDriver& program = road.Program();
    EXPECT_EQ(ProgramDriver::FocusName(program.State()), QStringLiteral("SNTText"))
        << QJsonDocument(program.LastState().value("focus").toObject()).toJson(QJsonDocument::Compact).toStdString();
    QtcKeyingBlock block(home.path());
    ASSERT_TRUE(block.open);
    const auto sent = [&] {
        return road.Sql(QStringLiteral("select count(*) from ZUZOR where Exchange1 = 'SQTC'")).toInt();
    };
    const auto settled = [&] { return program.WaitFor(ProgramDriver::InputsDone); };
    // The header goes out first.
    ASSERT_TRUE(block.Until([&] { return block.Sending(); }, 15000)) << "the QTC header was not keyed";

    QList<int> perEnter;
    const auto enter = [&](const std::function<void()>& keys) {
        const int before = sent();
        keys();
        EXPECT_TRUE(settled());
        perEnter << sent() - before;
    };
    const auto tap = [&] { program.Tap(QStringLiteral("Return")); };
    const auto hold = [&] {
        program.Press(QStringLiteral("Return"));
        EXPECT_TRUE(settled());
        program.Release(QStringLiteral("Return"));
    };
    // The line reporting that call has been keyed to its end, and nothing waits to follow it.
    const auto ended = [&](const char* call) {
        return block.Until([&] { return !block.Sending() && CW::GetSentText().contains(QLatin1String(call)); }, 60000);
    };
    // Early: while the header and the lines before are still keyed.
    enter(tap);
    enter(tap);
    enter(hold);
    enter(tap);
    // After each line's CW has ended (the lines go out in the order of the contacts).
    EXPECT_TRUE(ended("G4ABC"));
    enter(hold);
    EXPECT_TRUE(ended("I2ABC"));
    enter(tap);
    EXPECT_TRUE(ended("OH2ABC"));
    enter(tap);
    QStringList measured;
    for (int rows : perEnter) measured << QString::number(rows);
    std::cout << "[ measured ] rows per Enter: " << measured.join(QLatin1Char(',')).toStdString() << std::endl;
    EXPECT_EQ(perEnter, (QList<int>{1, 1, 1, 1, 1, 1, 1})) << road.Sql("select RCV from ZUZOR where Exchange1 = 'SQTC'").toStdString();

    // 40 m typed while the last line is still keyed: the operator is told, the radio stays
    // where it is; once the line has ended the same command goes through.
    const auto qsy = [&] {
        program.Click(QStringLiteral("CallSign"));
        program.Key(QStringLiteral("End"));
        for (int i = 0; i < 6; ++i) program.Key(QStringLiteral("Backspace"));
        program.Type(QStringLiteral("7025"));
        EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s) == QLatin1String("7025"); }));
        program.Key(QStringLiteral("Return"));
        EXPECT_TRUE(settled());
    };
    const auto status = [&] { return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString(); };
    const auto caption = [&] { return program.State().value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString(); };
    ASSERT_TRUE(block.Sending());
    qsy();
    // The refusal stays readable while the line goes on being keyed: the program echoes each
    // keyed character on the status line, and two more of them (or the line's end) give it
    // time to have written over the refusal.
    for (int more = 0; more < 2; ++more) {
        const QString keyed = CW::GetSentText();
        block.Until([&] { return CW::GetSentText() != keyed || !block.Sending(); }, 10000);
    }
    EXPECT_TRUE(settled());
    EXPECT_EQ(status().toStdString(), "Can't QSY while sending");
    EXPECT_TRUE(caption().startsWith(QLatin1String("14025.00"))) << caption().toStdString();
    EXPECT_TRUE(ended("SM5ABC"));
    qsy();
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return caption().startsWith(QLatin1String("7025.00")); }))
        << caption().toStdString() << " / " << status().toStdString();

    ASSERT_TRUE(road.Stop());
}

}  // namespace
