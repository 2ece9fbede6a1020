// Three logging computers of one station keep one log: a contact typed on any of them lands
// in all three databases once, with the sender's score, and a computer that was dead while the
// others logged catches up by itself when it comes back.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "tests/support/networked_programs.h"

namespace networksync {

using EndToEnd::ProgramDriver;
using TestSupport::NetworkedPrograms;

QString SyncSqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// The log's live rows as every computer must hold them: key, sender's points and flags.
const char* kSyncRows =
    "select TS, Call, NetworkedCompNr, Points, IsMultiplier1, IsMultiplier2 from ZUZOR where ContestNR <> -1 "
    "order by TS, Call, NetworkedCompNr";

class NetworkSyncWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    QString Db(int n) const { return QDir(net.Home(n)).filePath(QStringLiteral("ham.db")); }
    QString Rows(int n) const { return SyncSqlite(Db(n), QLatin1String(kSyncRows)); }
    int RowCount(int n) const {
        bool ok = false;
        const int rows = SyncSqlite(Db(n), QStringLiteral("select count(*) from ZUZOR where ContestNR <> -1")).toInt(&ok);
        return ok ? rows : -1;
    }
    // Rows of the same (TS, Call, NetworkedCompNr) more than once.
    int Doubled(int n) const {
        return SyncSqlite(Db(n), QStringLiteral("select count(*) from (select 1 from ZUZOR where ContestNR <> -1 "
                                                "group by TS, Call, NetworkedCompNr having count(*) > 1)"))
            .toInt();
    }

    bool WaitForRows(const QList<int>& stations, int rows, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            bool all = true;
            for (int n : stations) all = all && RowCount(n) == rows;
            if (all) return true;
            QThread::msleep(300);
        }
        return false;
    }

    void Menu(int n, const QString& menu, const QString& item) {
        ProgramDriver& p = net.Program(n);
        p.Click(menu);
        EXPECT_TRUE(p.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        })) << "menu " << menu.toStdString();
        p.Click(item);
    }

    // File > New: a CQ WW CW log.
    void NewCqWwLog(int n) {
        ProgramDriver& p = net.Program(n);
        Menu(n, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) {
            return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog");
        })) << ProgramDriver::ModalText(p.LastState()).toStdString();
        p.Click(QStringLiteral("LogTypeCombo"));
        p.Type(QStringLiteral("CQWWCW"));
        p.Key(QStringLiteral("Return"));
        p.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); });
        ASSERT_EQ(p.Text(QStringLiteral("LogTypeCombo")).value(QStringLiteral("text")).toString(), QStringLiteral("CQWWCW"));
        p.Click(QStringLiteral("OkButton"));
        ASSERT_TRUE(net.WaitForEntryWindow(n)) << net.Error().toStdString();
    }

    // Puts the caret into the call field.
    void ToCall(int n) {
        ProgramDriver& p = net.Program(n);
        ASSERT_TRUE(net.WaitForEntryWindow(n)) << net.Error().toStdString();
        if (ProgramDriver::FocusName(p.State()) != QLatin1String("CallSign")) p.Click(QStringLiteral("CallSign"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CallSign"); }));
    }

    void Tune(int n, const QString& kHz) {
        ToCall(n);
        net.Program(n).Type(kHz);
        net.Program(n).Key(QStringLiteral("Return"));
    }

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

    NetworkedPrograms net{3};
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
    EXPECT_EQ(SyncSqlite(Db(0), QStringLiteral("select group_concat(NetworkedCompNr) from (select NetworkedCompNr from "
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

    // Back on its data folder it asks for what it missed, by itself.
    ASSERT_TRUE(net.Start(1)) << net.Error().toStdString();
    EXPECT_TRUE(WaitForRows({0, 1, 2}, 33, 150000)) << "station 1 holds " << RowCount(1);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Doubled(n), 0) << "station " << n;
    EXPECT_EQ(Rows(1), Rows(0));
    EXPECT_EQ(Rows(2), Rows(0));

    // Station 2's log loses two of station 0's contacts behind its back; "Resync Last n
    // Hours" (the proposed 4) brings them back.
    const QString full = Rows(0);
    SyncSqlite(Db(2), QStringLiteral("delete from ZUZOR where Call in ('DL3AA', 'DL9AA')"));
    ASSERT_EQ(RowCount(2), 31);
    ASSERT_TRUE(net.WaitForEntryWindow(2));
    Menu(2, QStringLiteral("mnu_Config"), QStringLiteral("mnu_ToolsMultiOp"));
    net.Program(2).WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() ==
               QLatin1String("mnu_ToolsMultiOp");
    }, 5000);
    net.Program(2).Click(QStringLiteral("mnu_MultiResyncLastHours"));
    ASSERT_TRUE(net.Program(2).WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }));
    EXPECT_TRUE(ProgramDriver::ModalText(net.Program(2).LastState()).contains(QStringLiteral("Enter number of hours to resync")));
    ASSERT_TRUE(net.WaitForEntryWindow(2));
    EXPECT_TRUE(WaitForRows({2}, 33, 60000)) << "station 2 holds " << RowCount(2);
    EXPECT_EQ(Rows(2), full);
    EXPECT_EQ(Doubled(2), 0);
}

}  // namespace networksync
