// A refused contact's reason stays on the entry window's status line until the operator's next
// key, whatever the program shows there meanwhile (the sent exchange a serial-number contest
// announces each second), and the second Enter asks whether to log it anyway. Walked on the
// started program from an empty data folder, contest by contest, the program's clock moved on
// between the two Enters.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "tests/support/program_driver.h"
#include "tests/support/road_table_runner.h"

namespace {

using EndToEnd::ProgramDriver;

class RefusalHoldWalkTest : public TestSupport::RoadTableTest {};

struct RefusalHoldCase {
    const char* setup;  // the road table that makes the log and tunes the radio with one contact
    const char* call;
    const char* box;
    const char* value;
    const char* refusal;
    const char* after;  // the start of what the line shows a tick after the next key ("" unchecked)
};

QString RefusalHoldStatus(ProgramDriver& program) {
    return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString().trimmed();
}

// The time since the last contact, which the entry window's one-second tick writes into the
// exchange frame's tip: so many hours once a tick ran after the clock moved on by them.
bool RefusalHoldTickedHoursOn(ProgramDriver& program, int hours) {
    return program.Text(QStringLiteral("ZUZORFrame"))
        .value(QStringLiteral("toolTip"))
        .toString()
        .startsWith(QStringLiteral("Time since last QSO: %1:").arg(hours, 2, 10, QLatin1Char('0')));
}

TEST_F(RefusalHoldWalkTest, ARefusalStaysUntilTheNextKeyAndTheSecondEnterAsks) {
    const RefusalHoldCase cases[] = {
        // The exchange of one character makes the sent-number box announce the sent exchange.
        {R"(
me UA3AA cq=16 itu=29
contest RFCHAMPCW proposed=2
qso 14025 | CW | UA1AA | Exchange1Text=1001 | 112 | 110 |
)",
         "UA1AB", "Exchange1Text", "3", "Missing Zone/Serial Number", "Sent Exchange will be: 2002"},
        // The Bulgarian contests announce the sent exchange whatever the boxes hold.
        {R"(
me LZ1ABC cq=20 itu=28
contest LZFIELD60 proposed=001
qso 3520 | CW | LZ2AA | MiscText=001012 | 1 | 000 |
)",
         "LZ2CC", "MiscText", "12", "4 to 6 character Exch needed", ""},
        {R"(
contest LZOPEN proposed=001
qso 3520 | CW | LZ3CC | MiscText=001012 | 1 | 000 |
)",
         "LZ3DD", "MiscText", "12", "4 to 6 character Exch needed", ""},
        {R"(
contest LZDOMESTIC proposed=001
qso 3520 | CW | LZ4EE | MiscText=005PDV | 1 | 000 |
)",
         "LZ4FF", "MiscText", "ABCDEFG", "Exchange must begin with 3 numbers", ""},
        {R"(
me DL1ABC cq=14 itu=28
contest CQWWCW proposed=14
qso 14025 | CW | JA1AA | CQZoneText=25 | 3 | 110 |
)",
         "PY1AA", "CQZoneText", "41", "Missing/Invalid Zone", ""},
        {R"(
contest CQWPXCW proposed=001
qso 14025 | CW | JA1AA | RcvNrText=1 | 3 | 100 |
)",
         "PY1AA", "RcvNrText", "0", "Missing/Invalid Serial Number", ""},
    };
    TestSupport::RoadTableRunner road(home.path());
    road.Run(QStringLiteral("clock 2026-11-29 10:00:00\n"));
    ProgramDriver* program = nullptr;
    for (const RefusalHoldCase& c : cases) {
        SCOPED_TRACE(c.refusal);
        road.Run(QString::fromLatin1(c.setup));
        if (::testing::Test::HasFatalFailure()) return;
        program = &road.Program();
        program->Type(QString::fromLatin1(c.call).toLower());
        program->Key(QStringLiteral("Space"));
        program->Click(QString::fromLatin1(c.box));
        program->Key(QStringLiteral("End"));
        program->Key(QStringLiteral("Shift+Home"));
        program->Type(QString::fromLatin1(c.value));
        program->Key(QStringLiteral("Return"));
        const QString refusal = QString::fromLatin1(c.refusal);
        ASSERT_TRUE(program->WaitFor([&](const QJsonObject&) { return RefusalHoldStatus(*program) == refusal; }))
            << "status line: " << RefusalHoldStatus(*program).toStdString();
        // The clock moves on, and the program's one-second tick runs while the operator reads.
        ASSERT_TRUE(program->MoveClock(QStringLiteral("+3600")));
        EXPECT_TRUE(program->WaitFor([&](const QJsonObject&) { return RefusalHoldTickedHoursOn(*program, 1); }))
            << "no tick: " << program->Text(QStringLiteral("ZUZORFrame")).value(QStringLiteral("toolTip")).toString().toStdString();
        EXPECT_EQ(RefusalHoldStatus(*program), refusal) << "the refusal gave way before the operator acted";
        // The second Enter asks; No keeps the contact and its reason in sight.
        program->Key(QStringLiteral("Return"));
        EXPECT_TRUE(program->WaitFor([](const QJsonObject& s) {
            return ProgramDriver::ModalText(s).contains(QLatin1String("Do you want to log this invalid QSO anyway?"));
        }, 5000)) << "the second Enter did not ask: " << ProgramDriver::ModalText(program->LastState()).toStdString();
        program->Key(QStringLiteral("n"));
        EXPECT_TRUE(program->WaitFor([&](const QJsonObject& s) {
            return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::FocusName(s) == QLatin1String(c.box);
        }));
        EXPECT_EQ(RefusalHoldStatus(*program), refusal);
        // The next key lets the line go: the program's own text comes back with the next tick.
        program->Key(QStringLiteral("End"));
        ASSERT_TRUE(program->MoveClock(QStringLiteral("+3600")));
        EXPECT_TRUE(program->WaitFor([&](const QJsonObject&) { return RefusalHoldTickedHoursOn(*program, 2); }));
        if (*c.after)
            EXPECT_TRUE(program->WaitFor([&](const QJsonObject&) {
                return RefusalHoldStatus(*program).startsWith(QLatin1String(c.after));
            }, 3000)) << "status line: " << RefusalHoldStatus(*program).toStdString();
        // The operator wipes the contact and starts again.
        program->Key(QStringLiteral("Ctrl+W"));
        EXPECT_TRUE(program->WaitFor([](const QJsonObject& s) {
            return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::FocusName(s) == QLatin1String("CallSign") &&
                   ProgramDriver::FocusText(s).isEmpty();
        })) << ProgramDriver::FocusName(program->LastState()).toStdString() << " holds "
            << ProgramDriver::FocusText(program->LastState()).toStdString();
    }
    EXPECT_TRUE(road.Stop());
}

}  // namespace
