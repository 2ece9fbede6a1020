// Three real logging computers of one station (each its own tovo-logger process, data folder and
// loop-back address, a CQ WW CW log, networked-computer mode) keep one log whatever happens
// between them: two contacts a computer logs in one second stay two contacts everywhere, a
// computer killed while the others log catches up, a computer cut off from the others long
// enough that its connections fail is caught up with, both ways, once the link is back, and
// after a cut of seconds or of a minute the logs meet again within seconds of the link's return.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <algorithm>
#include <iostream>
#include <QProcess>
#include <QJsonDocument>
#include <QThread>

#include "platform/ini_file.h"
#include "tests/support/wait_until.h"
#include "tests/support/networked_log_walk.h"

namespace networkwalks {

using EndToEnd::ProgramDriver;
using TestSupport::NetworkedPrograms;
using TestSupport::NetworkRelay;

// Every column a computer keeps of a live contact, row by row.
const char* kAllRows =
    "select TS, Call, NetworkedCompNr, RadioNR, Freq, Band, Mode, SNT, RCV, ZN, CountryPrefix, WPXPrefix, Points, "
    "IsMultiplier1, IsMultiplier2, Operator, Exchange1 from ZUZOR where ContestNR <> -1 order by TS, Call, "
    "NetworkedCompNr";

class NetworkLogWalk : public TestSupport::NetworkedLogWalk {
protected:
    NetworkLogWalk() : NetworkedLogWalk(kAllRows) {}

    // Call, Space, the zone, Enter. With an instant, the program's clock is set to it just
    // before the Enter, so that contacts can be logged in one second on purpose.
    void LogContact(int n, const QString& call, const QString& zone, const QString& at = {}) {
        ProgramDriver& p = net.Program(n);
        ToCall(n);
        p.Type(call.toLower());
        p.Key(QStringLiteral("Space"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CQZoneText"); }))
            << call.toStdString();
        p.Type(zone);
        ASSERT_TRUE(p.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == zone; }));
        if (!at.isEmpty()) {
            ASSERT_TRUE(p.MoveClock(at));
        }
        p.Key(QStringLiteral("Return"));
        // Logged: the entry window is empty again.
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) {
            return ProgramDriver::FocusName(s) == QLatin1String("CallSign") && ProgramDriver::FocusText(s).isEmpty();
        })) << call.toStdString();
    }

    // Each computer gets its CQ WW CW log alone, then all run together on the test clock.
    void StartMesh(const QString& clock, const std::function<void(int)>& prepared = {}) {
        for (int n = 0; n < net.Count(); ++n) {
            ASSERT_TRUE(net.Prepare(n)) << net.Error().toStdString();
            if (prepared) prepared(n);
        }
        for (int n = 0; n < net.Count(); ++n) {
            ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
            NewCqWwLog(n);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(net.Stop(n)) << net.Error().toStdString();
        }
        net.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), clock);
        for (int n = 0; n < net.Count(); ++n) ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
        for (int n = 0; n < net.Count(); ++n) ASSERT_TRUE(WaitForMesh(n)) << "station " << n;
        const QStringList kHz = {QStringLiteral("14025"), QStringLiteral("7025"), QStringLiteral("21025")};
        for (int n = 0; n < net.Count(); ++n) Tune(n, kHz[n]);
    }

    bool WaitForMesh(int n) {
        QString last;
        const bool mesh = net.WaitForConnections(
            n,
            [this, n](const QString& text) {
                for (int other = 0; other < net.Count(); ++other)
                    if (other != n &&
                        !NetworkedPrograms::StationLine(text, other).contains(QStringLiteral("Status: Connected")))
                        return false;
                return true;
            },
            90000, &last);
        if (!mesh) ADD_FAILURE() << "station " << n << ":\n" << last.toStdString();
        return mesh;
    }

    // Time passes alike on the running computers: their clocks are set to one instant.
    void SetClocks(const QString& instant) {
        for (int n = 0; n < net.Count(); ++n)
            if (net.Program(n).IsRunning()) ASSERT_TRUE(net.Program(n).MoveClock(instant)) << "station " << n;
    }

    QString TracePath(int n) const { return QDir(net.Home(n)).filePath(QStringLiteral("net.TRC")); }
    QString Trace(int n) const {
        QFile file(TracePath(n));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The lines of every computer's trace that hold one of the marks, each after its number.
    QString TraceLines(const QStringList& marks) const {
        QString lines;
        for (int n = 0; n < net.Count(); ++n)
            for (const QString& line : Trace(n).split(QStringLiteral("\r\n")))
                if (std::any_of(marks.begin(), marks.end(), [&](const QString& mark) { return line.contains(mark); }))
                    lines += QString::number(n) + QStringLiteral(": ") + line + QLatin1Char('\n');
        return lines;
    }
    // Connections the computers took from each other so far, as their traces tell.
    int AcceptedConnections() const {
        int accepted = 0;
        for (int n = 0; n < net.Count(); ++n) accepted += int(Trace(n).count(QStringLiteral("Accept: stn #")));
        return accepted;
    }

    // The rows of every computer are those of station 0, row by row, none twice.
    void ExpectOneLog(int rows) {
        EXPECT_TRUE(WaitForRows({0, 1, 2}, rows, 150000)) << AllRows().toStdString();
        for (int n = 0; n < 3; ++n) EXPECT_EQ(Doubled(n), 0) << "station " << n;
        for (int n = 1; n < 3; ++n) EXPECT_EQ(Rows(n), Rows(0)) << "station " << n << "\n" << AllRows().toStdString();
    }

};

TEST_F(NetworkLogWalk, ContactsOfOneSecondStayTwoAndAKilledComputerCatchesUp) {
    // Station 2 works two radios (SO2R): two entry windows.
    StartMesh(QStringLiteral("2026-06-01 12:00:00"), [this](int n) {
        if (n != 2) return;
        Platform::IniFile ini(QDir(net.Home(n)).filePath(QStringLiteral("Tovo Logger.ini")));
        ini.Write(QStringLiteral("Configurer"), QStringLiteral("IsNeverShow2ndWindow"), QStringLiteral("False"));
        ini.Write(QStringLiteral("Configurer"), QStringLiteral("TwoWindow"), QStringLiteral("True"));
    });
    if (HasFatalFailure()) return;

    // Station 0 logs five contacts, two of them in one second.
    SetClocks(QStringLiteral("2026-06-01 12:30:00"));
    LogContact(0, QStringLiteral("G3AAA"), QStringLiteral("14"), QStringLiteral("2026-06-01 12:30:00"));
    LogContact(0, QStringLiteral("F5BBB"), QStringLiteral("14"), QStringLiteral("2026-06-01 12:30:00"));
    for (const char* call : {"DL1CCC", "OK1DDD", "SP1EEE"}) LogContact(0, QLatin1String(call), QStringLiteral("15"));
    // Station 2 logs on both radios in one second: radio 2 (Ctrl+Right brings its window to
    // the keyboard), then radio 1 (Ctrl+Left).
    ProgramDriver& so2r = net.Program(2);
    so2r.Key(QStringLiteral("Ctrl+Right"));
    ASSERT_TRUE(so2r.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("RadioNr")).toString() == QLatin1String("2");
    })) << QJsonDocument(so2r.LastState()).toJson().toStdString();
    Tune(2, QStringLiteral("28025"));
    LogContact(2, QStringLiteral("JA1LLL"), QStringLiteral("25"), QStringLiteral("2026-06-01 12:31:00"));
    so2r.Key(QStringLiteral("Ctrl+Left"));
    ASSERT_TRUE(so2r.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("RadioNr")).toString() == QLatin1String("1");
    }));
    LogContact(2, QStringLiteral("VK2MMM"), QStringLiteral("30"), QStringLiteral("2026-06-01 12:31:00"));
    ExpectOneLog(7);
    EXPECT_EQ(Sqlite(Db(0), QStringLiteral("select group_concat(TS || ' ' || Call || ' ' || RadioNR, ',') from (select * "
                                               "from ZUZOR where Call in ('G3AAA', 'F5BBB', 'JA1LLL', 'VK2MMM') order by TS)")),
              QStringLiteral("2026-06-01 12:30:00 G3AAA 1,2026-06-01 12:30:01 F5BBB 1,"
                             "2026-06-01 12:31:00 JA1LLL 2,2026-06-01 12:31:01 VK2MMM 1"))
        << "the second contact of a second takes the next one";

    // Station 1 dies; station 0 logs five more (again two in one second), station 2 three.
    ASSERT_TRUE(net.Kill(1));
    SetClocks(QStringLiteral("2026-06-01 12:40:00"));
    LogContact(0, QStringLiteral("G4GGG"), QStringLiteral("14"), QStringLiteral("2026-06-01 12:40:00"));
    LogContact(0, QStringLiteral("F6HHH"), QStringLiteral("14"), QStringLiteral("2026-06-01 12:40:00"));
    for (const char* call : {"DL2III", "OK2JJJ", "SP2KKK"}) LogContact(0, QLatin1String(call), QStringLiteral("15"));
    for (const char* call : {"JA2NNN", "VK3OOO", "ZS1PPP"}) LogContact(2, QLatin1String(call), QStringLiteral("25"));
    ASSERT_TRUE(WaitForRows({0, 2}, 15, 30000)) << AllRows().toStdString();
    EXPECT_EQ(RowCount(1), 7);

    // Back on its data folder some minutes later it asks for what it missed, by itself.
    SetClocks(QStringLiteral("2026-06-01 12:45:00"));
    net.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), QStringLiteral("2026-06-01 12:45:00"));
    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    ExpectOneLog(15);
}

TEST_F(NetworkLogWalk, AComputerCutOffUntilItsConnectionsFailIsCaughtUpBothWaysAfterTheHeal) {
    net.UseRelay();
    NetworkRelay relay(net);
    ASSERT_TRUE(relay.Start()) << relay.Error().toStdString();
    StartMesh(QStringLiteral("2026-06-01 12:00:00"));
    if (HasFatalFailure()) return;

    // Window > Info on station 0: its list of computers.
    Menu(0, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowInfo"));
    ASSERT_TRUE(net.Program(0).WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); }));
    const auto statusColour = [&](int other) {
        return net.Program(0).Text(QStringLiteral("NetStatus%1").arg(other)).value(QStringLiteral("color")).toString();
    };
    const auto waitForColour = [&](int other, const std::function<bool(const QString&)>& test) {
        return TestSupport::WaitUntil([&] { return test(statusColour(other)); }, 60000);
    };
    const QString green = QStringLiteral("#00ff00");
    for (int other : {1, 2})
        EXPECT_TRUE(waitForColour(other, [&](const QString& c) { return c == green; })) << statusColour(other).toStdString();

    LogContact(0, QStringLiteral("DL1AA"), QStringLiteral("14"));
    ExpectOneLog(1);

    // Station 0 is cut off. Both sides log on; nothing crosses.
    relay.Cut(0);
    LogContact(0, QStringLiteral("DL2AA"), QStringLiteral("14"));
    LogContact(0, QStringLiteral("DL3AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK1AA"), QStringLiteral("15"));
    ASSERT_TRUE(WaitForRows({0}, 3, 20000)) << AllRows().toStdString();
    ASSERT_TRUE(WaitForRows({1, 2}, 2, 20000)) << AllRows().toStdString();

    // Two minutes pass without a word from the other computers: station 0 shows them as gone.
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.Program(n).MoveClock(QStringLiteral("+130")));
    for (int other : {1, 2})
        EXPECT_TRUE(waitForColour(other, [&](const QString& c) { return c != green; }))
            << "station " << other << " still shown working: " << statusColour(other).toStdString();
    EXPECT_GT(relay.Dropped(), 0);

    // The connections give up; then the link is back. Every log ends whole, on every computer.
    relay.Fail();
    relay.Heal();
    ExpectOneLog(4);
    for (int other : {1, 2})
        EXPECT_TRUE(waitForColour(other, [&](const QString& c) { return c == green; })) << statusColour(other).toStdString();
}

// Station 0 is cut off twice while the computers on both sides log on: for a few seconds, and
// for a minute of the programs' clocks, after which the connections that outlived the cut stay
// silent as TCP's retransmission back-off keeps them. Each time every log is whole, with no
// contact twice, within 10 s of the link's return; the short cut needs no new connection and
// the long one one per pair that was cut.
TEST_F(NetworkLogWalk, LogsMeetWithinSecondsAfterACutOfSecondsOrOfAMinute) {
    net.UseRelay();
    NetworkRelay relay(net);
    ASSERT_TRUE(relay.Start()) << relay.Error().toStdString();
    StartMesh(QStringLiteral("2026-06-01 12:00:00"));
    if (HasFatalFailure()) return;
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.StartTrace(n, TracePath(n))) << net.Error().toStdString();
    LogContact(0, QStringLiteral("DL1AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK1AA"), QStringLiteral("15"));
    LogContact(2, QStringLiteral("SP1AA"), QStringLiteral("15"));
    ExpectOneLog(3);
    const auto healedWithin10s = [&](int rows) {
        QElapsedTimer heal;
        heal.start();
        const bool met = WaitForRows({0, 1, 2}, rows, 10000);
        const QString connecting = TraceLines({QStringLiteral("OpenConnection"), QStringLiteral("ConnectionRequest"),
                                               QStringLiteral("WHOAREU")});
        EXPECT_TRUE(met) << "not whole 10 s after the heal at "
                         << QDateTime::currentDateTimeUtc().addMSecs(-heal.elapsed()).toString("HH:mm:ss.zzz").toStdString()
                         << ":\n" << AllRows().toStdString() << "\n-- connecting:\n" << connecting.right(8000).toStdString();
        if (!met) ExpectOneLog(rows);
        std::cout << "whole " << heal.elapsed() << " ms after the heal" << std::endl;
    };

    // A cut of seconds: the connections carry on by themselves afterwards, and nothing is
    // connected anew (a cut longer than the stall rule's 25 s, on a slow machine, may make
    // one new connection per pair, never more).
    int accepted = AcceptedConnections();
    QElapsedTimer shortCut;
    shortCut.start();
    relay.Cut(0);
    LogContact(0, QStringLiteral("DL2AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK2AA"), QStringLiteral("15"));
    ASSERT_TRUE(WaitForRows({0, 1, 2}, 4, 20000)) << AllRows().toStdString();
    relay.Heal();
    const bool wasShort = shortCut.elapsed() < 20000;
    healedWithin10s(5);
    ExpectOneLog(5);
    EXPECT_LE(AcceptedConnections() - accepted, wasShort ? 0 : 2) << "cut of " << shortCut.elapsed() << " ms";

    // A minute's cut.
    accepted = AcceptedConnections();
    QElapsedTimer cut;
    cut.start();
    relay.Cut(0);
    LogContact(0, QStringLiteral("DL3AA"), QStringLiteral("14"));
    LogContact(0, QStringLiteral("DL4AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK3AA"), QStringLiteral("15"));
    LogContact(2, QStringLiteral("SP2AA"), QStringLiteral("15"));
    ASSERT_TRUE(WaitForRows({0, 1, 2}, 7, 20000)) << AllRows().toStdString();
    const qint64 rest = std::max<qint64>(0, 60 - cut.elapsed() / 1000);
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.Program(n).MoveClock(QStringLiteral("+%1").arg(rest)));
    // Station 0's echo ticks find the others silent and try them anew; the cut refuses.
    for (int other : {1, 2})
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return Trace(0).contains(QStringLiteral("Reaching again failed %1").arg(other)); }, 40000))
            << Trace(0).right(3000).toStdString();
    relay.HealKeepingOldConnectionsStalled();
    healedWithin10s(9);
    ExpectOneLog(9);
    // Station 0 heard the others' wake-up datagrams and reached them at once.
    EXPECT_TRUE(Trace(0).contains(QStringLiteral("Woken up by "))) << Trace(0).right(3000).toStdString();
    EXPECT_EQ(AcceptedConnections() - accepted, 2)
        << "one new connection per pair that was cut; the pair of stations 1 and 2 was never cut:\n"
        << TraceLines({QStringLiteral("Accept: stn #"), QStringLiteral("Reach"), QStringLiteral("Woken up by ")}).toStdString();
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(WaitForMesh(n));
}

}  // namespace networkwalks
