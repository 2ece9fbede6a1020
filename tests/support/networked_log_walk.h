/*
 * Drives the three programs through their menus and entry fields, and checks the result by
 * querying each one's ham.db with the sqlite3 command-line tool. A derived test supplies the row
 * query and must prepare and start the stations itself, since SetUp only looks for the tool. The
 * steps act on a running station and wait for the state they need before the next input. The
 * readers go to the database file, so they tell what has been stored, not what a window shows.
 */
#pragma once
// A walk of three logging computers of one station, each a real tovo-logger on its own data
// folder: their logs as sqlite3 reads them and the operator's steps every such walk takes.

#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include "tests/support/wait_until.h"
#include "tests/support/networked_programs.h"

namespace TestSupport {

class NetworkedLogWalk : public ::testing::Test {
protected:
    // rowsQuery: the live rows as every computer must hold them, in a fixed order.
    explicit NetworkedLogWalk(const char* rowsQuery) : m_rowsQuery(rowsQuery) {}

    void SetUp() override {
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    // Standard error is appended to the answer, so a failing query shows up as text in a
    // comparison or message instead of passing for an empty result.
    static QString Sqlite(const QString& database, const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
        if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
    }

    QString Db(int n) const { return QDir(net.Home(n)).filePath(QStringLiteral("ham.db")); }
    QString Rows(int n) const { return Sqlite(Db(n), QLatin1String(m_rowsQuery)); }
    // An answer that is not a number, such as an error text, gives -1. WaitForRows then sees no
    // match and keeps polling.
    int RowCount(int n) const {
        bool ok = false;
        const int rows = Sqlite(Db(n), QStringLiteral("select count(*) from ZUZOR where ContestNR <> -1")).toInt(&ok);
        return ok ? rows : -1;
    }
    // Rows of the same (TS, Call, NetworkedCompNr) more than once.
    int Doubled(int n) const {
        return Sqlite(Db(n), QStringLiteral("select count(*) from (select 1 from ZUZOR where ContestNR <> -1 "
                                            "group by TS, Call, NetworkedCompNr having count(*) > 1)"))
            .toInt();
    }
    // Each poll starts one sqlite3 process per station, up to the first station whose count
    // differs.
    bool WaitForRows(const QList<int>& stations, int rows, int ms) {
        return TestSupport::WaitUntil(
            [&] { return std::all_of(stations.begin(), stations.end(), [&](int n) { return RowCount(n) == rows; }); }, ms);
    }
    QString AllRows() const {
        QString text;
        for (int n = 0; n < net.Count(); ++n) text += QStringLiteral("-- station %1:\n").arg(n) + Rows(n) + QLatin1Char('\n');
        return text;
    }

    void Menu(int n, const QString& menu, const QString& item) {
        EndToEnd::ProgramDriver& p = net.Program(n);
        p.Click(menu);
        // The item can be clicked only once the popup is up. EXPECT lets the step go on after a
        // failure, so the click is still tried.
        EXPECT_TRUE(p.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        })) << "menu " << menu.toStdString();
        p.Click(item);
    }

    // File > New: a CQ WW CW log.
    void NewCqWwLog(int n) {
        using EndToEnd::ProgramDriver;
        ProgramDriver& p = net.Program(n);
        Menu(n, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) {
            return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog");
        })) << ProgramDriver::ModalText(p.LastState()).toStdString();
        ASSERT_TRUE(p.ChooseContest(QStringLiteral("CQWWCW"))) << p.Error().toStdString();
        p.Click(QStringLiteral("OkButton"));
        ASSERT_TRUE(net.WaitForEntryWindow(n)) << net.Error().toStdString();
    }

    // Puts the caret into the call field.
    void ToCall(int n) {
        using EndToEnd::ProgramDriver;
        ProgramDriver& p = net.Program(n);
        ASSERT_TRUE(net.WaitForEntryWindow(n)) << net.Error().toStdString();
        // No click when the caret is there already.
        if (ProgramDriver::FocusName(p.State()) != QLatin1String("CallSign")) p.Click(QStringLiteral("CallSign"));
        ASSERT_TRUE(p.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CallSign"); }));
    }

    void Tune(int n, const QString& kHz) {
        ToCall(n);
        net.Program(n).Type(kHz);
        net.Program(n).Key(QStringLiteral("Return"));
    }

    // Stations 0 to 2. googletest builds a new fixture for each test, so folders and programs are
    // not shared between tests.
    NetworkedPrograms net{3};

private:
    // Only the pointer is kept, so the query text must outlive the fixture, as a string literal
    // does.
    const char* m_rowsQuery;
};

}  // namespace TestSupport
