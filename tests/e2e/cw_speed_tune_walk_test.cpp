// The real program with radio 1 on hamlib's TS-2000 emulation in USB and a Winkey keyer on COM3
// (the test plays the keyer on a pseudo-terminal). Page Up raises the speed to its limit and
// the keyer and the shared keying record are told; the keyer's speed knob sets the speed once
// for a jittering knob; Tools > Tune puts the radio in CW and starts the keyer's tune while the
// program keeps answering, and Esc ends Tune and brings USB back.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <csignal>
#include <iostream>

#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_winkeyer.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

class CWSpeedTuneWalk : public EndToEnd::ProgramWalk {
protected:
    QString Status(ProgramDriver& program) {
        return program.Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString();
    }
};

TEST_F(CWSpeedTuneWalk, SpeedKeysTheKnobAndTuneFromUSB) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig;
    rig.RecordCommands();
    ASSERT_TRUE(rig.Start(14250, "USB")) << rig.Error().toStdString();
    TestSupport::PtyPair keyerLine;
    ASSERT_TRUE(keyerLine.IsOpen());
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());
    SetSetting("Ports", "IsOtherPort2", "True");
    SetSetting("Ports", "IsWinKey2", "True");
    SetSetting("Ports", "PortDevice2", keyerLine.SlaveName());
    SetSetting("CW", "CW Speed 1", "97");

    ProgramDriver program(home.path());
    TestSupport::ScriptedWinkeyer keyer(keyerLine, false);
    const auto wait = [&](const std::function<bool()>& test, int ms = 15000) {
        return program.WaitFor(
            [&](const QJsonObject&) {
                keyer.Serve();
                return test();
            },
            ms);
    };
    // The start, with the keyer answering its host open meanwhile.
    StartUntilReady(program, [&] { keyer.Serve(); });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(wait([&] { return EndToEnd::IsEntryWindowReady(program.LastState()); }));
    ASSERT_TRUE(wait([&] { return EndToEnd::ActiveCaption(program.LastState()).contains("14250.00 USB"); }))
        << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    ASSERT_TRUE(wait([&] { return keyer.opens > 0; })) << "the keyer was never opened";
    program.Click(QStringLiteral("CallSign"));

    // Page Up at 97: 98, and the keyer and the keying record hear it.
    const QByteArray speed98("\x02\x62", 2);
    program.Key(QStringLiteral("PgUp"));
    EXPECT_TRUE(wait([&] { return Status(program) == QLatin1String("CW Speed = 98"); })) << Status(program).toStdString();
    EXPECT_TRUE(wait([&] { return keyer.Count(speed98) == 1; })) << keyer.received.toHex(' ').toStdString();
    EXPECT_TRUE(wait([&] { return KeyingRecordSpeed() == 98; })) << KeyingRecordSpeed();

    // The knob (status bytes 0x80 + speed - 10): the keyer's answer to the program's pot
    // request arms the knob; then 24, 25, 24 set 24 once.
    const QByteArray speed24("\x02\x18", 2), speed25("\x02\x19", 2);
    for (int knob : {40, 24, 25, 24}) {
        keyerLine.Write(QByteArray(1, char(0x80 | (knob - 10))));
        wait([] { return false; }, 400);
    }
    EXPECT_TRUE(wait([&] { return Status(program) == QLatin1String("CW Speed = 24"); })) << Status(program).toStdString();
    EXPECT_TRUE(wait([&] { return KeyingRecordSpeed() == 24; })) << KeyingRecordSpeed();
    QThread::msleep(300);
    keyer.Serve();
    EXPECT_EQ(keyer.Count(speed24), 1) << keyer.received.toHex(' ').toStdString();
    EXPECT_EQ(keyer.Count(speed25), 0) << keyer.received.toHex(' ').toStdString();

    // Tools > Tune: the radio is told CW, the program answers at once, and the keyer's tune
    // command comes after the radio's settling time.
    const QByteArray tune("\x0B\x01", 2);
    const int modesBefore = int(rig.CommandsHeard().filter(QStringLiteral("MD")).size());
    program.Click(QStringLiteral("Tools"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
    }));
    QElapsedTimer clock;
    clock.start();
    program.Click(QStringLiteral("mnuToolTune"));
    program.State();
    const qint64 answered = clock.elapsed();
    EXPECT_EQ(keyer.Count(tune), 0) << "the program answered before the carrier";
    EXPECT_TRUE(wait([&] { return keyer.Count(tune) == 1; })) << keyer.received.toHex(' ').toStdString();
    const qint64 carrier = clock.elapsed();
    EXPECT_LT(answered, carrier);
    EXPECT_GE(carrier, 600);
    QStringList heard;
    EXPECT_TRUE(wait([&] {
        heard = rig.CommandsHeard().filter(QStringLiteral("MD"));
        return heard.size() > modesBefore && heard.last() == QLatin1String("MD3;");
    })) << heard.join(' ').toStdString();
    // Hamlib's emulation keeps the mode command to itself: the dummy is not asked.
    const QString dummyMode = rig.Query({"m"}).section('\n', 0, 0).trimmed();

    // Esc ends Tune as the operator's stop: the keyer stops (clear buffer), and USB comes back.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return EndToEnd::IsEntryWindowReady(s); }));
    keyer.received.clear();
    program.Key(QStringLiteral("Escape"));
    EXPECT_TRUE(wait([&] { return keyer.received.contains(char(0x0A)); })) << keyer.received.toHex(' ').toStdString();
    EXPECT_TRUE(wait([&] {
        heard = rig.CommandsHeard().filter(QStringLiteral("MD"));
        return heard.last() == QLatin1String("MD2;");
    })) << heard.join(' ').toStdString() << " | " << rig.CommandsHeard().mid(rig.CommandsHeard().size() - 30).join(' ').toStdString()
        << " | " << [&] { QFile f(home.filePath("ErrorLog.txt")); f.open(QIODevice::ReadOnly); return f.readAll().toStdString(); }();
    EXPECT_TRUE(wait([&] { return EndToEnd::ActiveCaption(program.LastState()).contains("14250.00 USB"); }))
        << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    std::cout << "dummy mode read during Tune: " << dummyMode.toStdString() << "\n";

    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
