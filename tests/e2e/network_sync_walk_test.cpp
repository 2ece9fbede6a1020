// Three logging computers of one station keep one log: a contact typed on any of them lands
// in all three databases once, with the sender's score, and a computer that was dead while the
// others logged catches up by itself when it comes back.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QThread>

#include "tests/support/wait_until.h"
#include "tests/support/networked_log_walk.h"

namespace networksync {

using EndToEnd::ProgramDriver;
using TestSupport::NetworkedPrograms;

// The log's live rows as every computer must hold them: key, sender's points and flags.
const char* kSyncRows =
    "select TS, Call, NetworkedCompNr, Points, IsMultiplier1, IsMultiplier2 from ZUZOR where ContestNR <> -1 "
    "order by TS, Call, NetworkedCompNr";

class NetworkSyncWalk : public TestSupport::NetworkedLogWalk {
protected:
    NetworkSyncWalk() : NetworkedLogWalk(kSyncRows) {}

    // Call, Space, the zone, Enter, at an operator's pace.
    void LogContact(int n, const QString& call, const QString& zone) {
        ProgramDriver& p = net.Program(n);
        ToCall(n);
        QThread::msleep(1100);
        p.Type(call.toLower());
        p.Key(QStringLiteral("Space"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CQZoneText"); }))
            << call.toStdString();
        p.Type(zone);
        ASSERT_TRUE(p.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == zone; }));
        p.Key(QStringLiteral("Return"));
    }

    // Window > Info on station n; the entry window keeps the keyboard.
    void OpenInfo(int n) {
        ASSERT_TRUE(net.WaitForEntryWindow(n));
        Menu(n, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowInfo"));
        ASSERT_TRUE(net.Program(n).WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().isEmpty();
        }));
        ASSERT_TRUE(net.Program(n).WaitFor([](const QJsonObject&) { return true; }));
        ToCall(n);
    }
    QString InfoText(int n) { return net.Program(n).Text(QStringLiteral("MsgTextBox")).value(QStringLiteral("text")).toString(); }
    bool WaitForMessage(int n, const QString& text) {
        return TestSupport::WaitUntil([&] { return InfoText(n).contains(text); }, 30000);
    }
    bool WaitForCellText(int n, const QString& name, const QString& text) {
        return TestSupport::WaitUntil(
            [&] { return net.Program(n).Text(name).value(QStringLiteral("text")).toString().contains(text); }, 30000);
    }
    bool WaitForSql(int n, const QString& sql, const QString& expected) {
        if (TestSupport::WaitUntil([&] { return Sqlite(Db(n), sql) == expected; }, 30000)) return true;
        ADD_FAILURE() << "station " << n << ": " << Sqlite(Db(n), sql).toStdString() << " instead of "
                      << expected.toStdString();
        return false;
    }

};

TEST_F(NetworkSyncWalk, ContactsReachEveryLogAndADeadComputerCatchesUp) {
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.Prepare(n)) << net.Error().toStdString();
    // Each computer gets its CQ WW CW log alone, then all three run together.
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
        NewCqWwLog(n);
        ASSERT_TRUE(net.Stop(n)) << net.Error().toStdString();
    }
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
    for (int n = 0; n < 3; ++n) {
        QString last;
        const bool mesh = net.WaitForConnections(
            n,
            [n](const QString& text) {
                for (int other = 0; other < 3; ++other)
                    if (other != n &&
                        !NetworkedPrograms::StationLine(text, other).contains(QStringLiteral("Status: Connected")))
                        return false;
                return true;
            },
            90000, &last);
        ASSERT_TRUE(mesh) << "station " << n << ":\n" << last.toStdString();
    }
    const QStringList kHz = {QStringLiteral("14025"), QStringLiteral("7025"), QStringLiteral("21025")};
    for (int n = 0; n < 3; ++n) Tune(n, kHz[n]);

    // One contact typed on each computer.
    const QStringList first = {QStringLiteral("DL1ABC"), QStringLiteral("OK1ABC"), QStringLiteral("JA1ABC")};
    const QStringList firstZone = {QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("25")};
    for (int n = 0; n < 3; ++n) LogContact(n, first[n], firstZone[n]);
    ASSERT_TRUE(WaitForRows({0, 1, 2}, 3, 30000))
        << Rows(0).toStdString() << "\n--\n" << Rows(1).toStdString() << "\n--\n" << Rows(2).toStdString();
    for (int n = 1; n < 3; ++n) EXPECT_EQ(Rows(n), Rows(0)) << "station " << n;
    EXPECT_EQ(Sqlite(Db(0), QStringLiteral("select group_concat(NetworkedCompNr) from (select NetworkedCompNr from "
                                               "ZUZOR where ContestNR <> -1 order by NetworkedCompNr)")),
              QStringLiteral("0,1,2"));

    // Station 1 dies; the other two log on.
    ASSERT_TRUE(net.Kill(1));
    for (int i = 0; i < 15; ++i) {
        LogContact(0, QStringLiteral("DL%1AA").arg(i + 2), QStringLiteral("14"));
        LogContact(2, QStringLiteral("UA%1AA").arg(i + 2), QStringLiteral("16"));
    }
    ASSERT_TRUE(WaitForRows({0, 2}, 33, 30000)) << RowCount(0) << " / " << RowCount(2);
    EXPECT_EQ(RowCount(1), 3);

    // Back on its data folder it asks for what it missed, by itself; killed again as soon as
    // it is connected, in the middle of that walk, it holds each peer's part whole or not at all.
    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    ASSERT_TRUE(net.WaitForConnections(
        1, [](const QString& text) { return NetworkedPrograms::StationLine(text, 0).contains(QStringLiteral("Status: Connected")); },
        90000));
    ASSERT_TRUE(net.Kill(1));
    // Each peer's part comes as one whole: none or all 15 of station 0's and of station 2's rows.
    const int kept = RowCount(1);
    for (const char* part : {"DL%AA", "UA%AA"}) {
        const int n = Sqlite(Db(1), QStringLiteral("select count(*) from ZUZOR where ContestNR <> -1 and Call like '%1'")
                                            .arg(QLatin1String(part)))
                          .trimmed()
                          .toInt();
        EXPECT_TRUE(n == 0 || n == 15) << "a broken walk left " << n << " rows of " << part << ", " << kept << " in all";
    }
    EXPECT_EQ(Doubled(1), 0);
    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    EXPECT_TRUE(WaitForRows({0, 1, 2}, 33, 150000)) << "station 1 holds " << RowCount(1);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Doubled(n), 0) << "station " << n;
    EXPECT_EQ(Rows(1), Rows(0));
    EXPECT_EQ(Rows(2), Rows(0));

    // Station 2's log loses two of station 0's contacts behind its back; "Resync Last n
    // Hours" (the proposed 4) brings them back.
    const QString full = Rows(0);
    Sqlite(Db(2), QStringLiteral("delete from ZUZOR where Call in ('DL3AA', 'DL9AA')"));
    ASSERT_EQ(RowCount(2), 31);
    // The info windows show the messages between the computers.
    for (int n : {1, 2}) OpenInfo(n);
    ASSERT_TRUE(net.WaitForEntryWindow(2));
    net.OpenNetworkTools(2);
    net.Program(2).Click(QStringLiteral("mnu_MultiResyncLastHours"));
    ASSERT_TRUE(net.Program(2).WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }));
    EXPECT_TRUE(ProgramDriver::ModalText(net.Program(2).LastState()).contains(QStringLiteral("Enter number of hours to resync")));
    ASSERT_TRUE(net.WaitForEntryWindow(2));
    EXPECT_TRUE(WaitForRows({2}, 33, 60000)) << "station 2 holds " << RowCount(2);
    EXPECT_EQ(Rows(2), full);
    EXPECT_EQ(Doubled(2), 0);
    EXPECT_TRUE(WaitForMessage(2, QStringLiteral("Resync complete, stn: 0"))) << InfoText(2).toStdString();

    // Station 2 moves its last contact half a minute on with the edit dialog (Ctrl+Y): the
    // row is re-keyed in every log. Then it deletes it: every log moves it to the deleted ones.
    const QString movedRow = [&] {
        ToCall(2);
        ProgramDriver& p = net.Program(2);
        p.Key(QStringLiteral("Ctrl+Y"));
        if (!p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("EditContact"); }))
            return QStringLiteral("no edit dialog");
        const QString shown = p.Text(QStringLiteral("Timestamp")).value(QStringLiteral("text")).toString();
        // The box shows the time as the log window does: "14 Dec 2026 19:35:25".
        const QString shownFormat = QStringLiteral("d MMM yyyy HH:mm:ss");
        const QDateTime old = QLocale::c().toDateTime(shown, shownFormat);
        if (!old.isValid()) return QStringLiteral("the time box shows ") + shown;
        const QString typed = QLocale::c().toString(old.addSecs(30), shownFormat);
        p.Click(QStringLiteral("Timestamp"));
        p.Key(QStringLiteral("End"));
        for (qsizetype i = 0; i < shown.size(); ++i) p.Key(QStringLiteral("Backspace"));
        p.Type(typed);
        p.WaitFor([&](const QJsonObject&) { return p.Text(QStringLiteral("Timestamp")).value(QStringLiteral("text")).toString() == typed; });
        p.Click(QStringLiteral("UpdateBtn"));
        p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); });
        return old.addSecs(30).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }();
    const QString movedKey = movedRow + QStringLiteral("|UA16AA|2");
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(WaitForSql(n, QStringLiteral("select TS || '|' || Call || '|' || NetworkedCompNr from ZUZOR where "
                                                 "Call = 'UA16AA' and ContestNR <> -1"),
                               movedKey))
            << "station " << n << " (moved to " << movedRow.toStdString() << ")";
    }
    {
        ProgramDriver& p = net.Program(2);
        ToCall(2);
        p.Key(QStringLiteral("Ctrl+Y"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("EditContact"); }));
        EXPECT_EQ(p.Text(QStringLiteral("CallSign")).value(QStringLiteral("text")).toString(), QStringLiteral("UA16AA"));
        p.Click(QStringLiteral("DeleteBtn"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalText(s).contains(QStringLiteral("DELETEDQS")); }))
            << ProgramDriver::ModalText(p.LastState()).toStdString();
        p.Key(QStringLiteral("Return"));
        ASSERT_TRUE(net.WaitForEntryWindow(2));
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(WaitForSql(n, QStringLiteral("select count(*) || '|' || min(ContestNR) from ZUZOR where Call = 'UA16AA'"),
                               QStringLiteral("1|-1")))
            << "station " << n;
    EXPECT_TRUE(WaitForRows({0, 1, 2}, 32, 20000));

    // A call typed on station 0 is offered to station 1, its call-stack target on the same
    // frequency, in its entry window.
    Tune(1, QStringLiteral("14025"));
    OpenInfo(0);
    ProgramDriver& zero = net.Program(0);
    EXPECT_TRUE(WaitForCellText(0, QStringLiteral("StationFreq1"), QStringLiteral("14025")))
        << zero.Text(QStringLiteral("StationFreq1")).value(QStringLiteral("text")).toString().toStdString();
    zero.RightClick(QStringLiteral("NetStatus1"));
    ASSERT_TRUE(zero.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }));
    zero.Click(QStringLiteral("Target for Call Stacking"));
    ToCall(0);
    zero.Type(QStringLiteral("ea1xyz"));
    EXPECT_TRUE(WaitForCellText(1, QStringLiteral("CallFrame"), QStringLiteral("EA1XYZ")))
        << net.Program(1).Text(QStringLiteral("CallFrame")).value(QStringLiteral("text")).toString().toStdString();
    zero.Key(QStringLiteral("Ctrl+W"));

    // Ctrl+E: a line to every computer, shown in their info windows.
    zero.Key(QStringLiteral("Ctrl+E"));
    ASSERT_TRUE(zero.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("txtMessage"); }));
    zero.Type(QStringLiteral("hello from run"));
    zero.Key(QStringLiteral("Return"));
    for (int n : {1, 2}) EXPECT_TRUE(WaitForMessage(n, QStringLiteral("hello from run"))) << InfoText(n).toStdString();
    // The next line goes to every computer again.
    const QString next = zero.Text(QStringLiteral("txtMessage")).value(QStringLiteral("text")).toString();
    EXPECT_TRUE(next.startsWith(QLatin1String("* ")) && next.trimmed() == QLatin1String("*")) << next.toStdString();
}

// "Resync Logs by Date" between two computers whose log spans two contest days three days
// apart: a period begun on the later day repairs that day only; the proposed start, the log's
// first day, repairs the rest.
TEST_F(NetworkSyncWalk, ResyncLogsByDateRepairsTheFortyEightHoursFromTheDateEntered) {
    const auto connect = [&] {
        for (int n = 0; n < 2; ++n)
            if (!net.WaitForConnections(
                    n, [n](const QString& text) {
                        return NetworkedPrograms::StationLine(text, 1 - n).contains(QStringLiteral("Status: Connected"));
                    },
                    90000))
                return false;
        return true;
    };
    const auto startBoth = [&](const QString& clock) {
        net.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), clock);
        for (int n = 0; n < 2; ++n)
            if (!net.Start(n)) return false;
        return connect();
    };
    const auto resyncByDate = [&](const QString& typed) {
        ProgramDriver& p = net.Program(1);
        if (!net.WaitForEntryWindow(1)) return QStringLiteral("no entry window");
        net.OpenNetworkTools(1);
        p.Click(QStringLiteral("mnu_MultiResyncByDate"));
        if (!p.WaitFor([](const QJsonObject& s) {
                return ProgramDriver::ModalText(s).contains(QStringLiteral("Enter start of 48 hour period for resync process"));
            }))
            return QStringLiteral("no input box: ") + ProgramDriver::ModalText(p.LastState());
        const QString proposed = ProgramDriver::FocusText(p.LastState());
        if (!typed.isEmpty()) {
            p.Key(QStringLiteral("End"));
            for (qsizetype i = 0; i < proposed.size(); ++i) p.Key(QStringLiteral("Backspace"));
            p.Type(typed);
            p.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == typed; });
        }
        p.Key(QStringLiteral("Return"));
        net.WaitForEntryWindow(1);
        return proposed;
    };
    const QString ofStation0 = QStringLiteral(
        "select group_concat(Call) from (select Call from ZUZOR where ContestNR <> -1 and NetworkedCompNr = 0 order by TS)");

    net.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), QStringLiteral("2026-03-01 12:00:00"));
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(net.Prepare(n)) << net.Error().toStdString();
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(net.Start(n)) << net.Error().toStdString();
        NewCqWwLog(n);
        ASSERT_TRUE(net.Stop(n)) << net.Error().toStdString();
    }
    // The first day: two contacts on station 0, one on station 1.
    ASSERT_TRUE(startBoth(QStringLiteral("2026-03-01 12:00:00"))) << net.Error().toStdString();
    Tune(0, QStringLiteral("14025"));
    Tune(1, QStringLiteral("7025"));
    LogContact(0, QStringLiteral("DL1AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK1AA"), QStringLiteral("15"));
    LogContact(0, QStringLiteral("DL2AA"), QStringLiteral("14"));
    ASSERT_TRUE(WaitForRows({0, 1}, 3, 30000)) << Rows(0).toStdString() << "\n--\n" << Rows(1).toStdString();
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(net.Stop(n)) << net.Error().toStdString();
    // Three days on, the same again.
    ASSERT_TRUE(startBoth(QStringLiteral("2026-03-04 12:00:00"))) << net.Error().toStdString();
    Tune(0, QStringLiteral("14025"));
    Tune(1, QStringLiteral("7025"));
    LogContact(0, QStringLiteral("DL3AA"), QStringLiteral("14"));
    LogContact(1, QStringLiteral("OK2AA"), QStringLiteral("15"));
    LogContact(0, QStringLiteral("DL4AA"), QStringLiteral("14"));
    ASSERT_TRUE(WaitForRows({0, 1}, 6, 30000)) << Rows(0).toStdString() << "\n--\n" << Rows(1).toStdString();
    ASSERT_EQ(Sqlite(Db(0), QStringLiteral("select substr(TS, 1, 10), count(*) from ZUZOR where ContestNR <> -1 "
                                               "group by 1 order by 1")),
              QStringLiteral("2026-03-01|3\n2026-03-04|3"));
    const QString full = Rows(0);
    EXPECT_EQ(Rows(1), full);

    // Station 1 loses one of station 0's contacts of each day behind its back.
    Sqlite(Db(1), QStringLiteral("delete from ZUZOR where Call in ('DL1AA', 'DL3AA')"));
    ASSERT_EQ(Sqlite(Db(1), ofStation0), QStringLiteral("DL2AA,DL4AA"));
    OpenInfo(1);

    // From the later day: 4 March 00:00 to 6 March 00:00, so only that day comes back.
    EXPECT_EQ(resyncByDate(QStringLiteral("2026-03-04")), QStringLiteral("2026-03-01 00:00:00"));
    EXPECT_TRUE(WaitForMessage(1, QStringLiteral("Resync period: 2026-03-04 00:00:00  to  2026-03-06 00:00:00")))
        << InfoText(1).toStdString();
    EXPECT_TRUE(WaitForMessage(1, QStringLiteral("Resync complete, stn: 0"))) << InfoText(1).toStdString();
    EXPECT_TRUE(WaitForSql(1, ofStation0, QStringLiteral("DL2AA,DL3AA,DL4AA")));

    // The proposed start, the log's first day at midnight, taken as it stands.
    EXPECT_EQ(resyncByDate(QString()), QStringLiteral("2026-03-01 00:00:00"));
    EXPECT_TRUE(WaitForMessage(1, QStringLiteral("Resync period: 2026-03-01 00:00:00  to  2026-03-03 00:00:00")))
        << InfoText(1).toStdString();
    EXPECT_TRUE(WaitForSql(1, ofStation0, QStringLiteral("DL1AA,DL2AA,DL3AA,DL4AA")));
    EXPECT_EQ(Rows(1), full);
    EXPECT_EQ(Doubled(1), 0);
    EXPECT_EQ(Rows(0), full);
}

}  // namespace networksync
