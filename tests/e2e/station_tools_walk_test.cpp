// The station tools in the running program, on a benchmark database (own call QQ8BM, a path
// holding "QZX"): the operator changes the operator's call with Ctrl+O, adds a call to a
// country, rescores the last hours, and runs the hidden speed measurement; sqlite3 reads the
// database after each step.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>

#include "tests/support/program_driver.h"
#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

QString ToolsWalkSql(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

class StationToolsProgramWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        ProgramWalk::SetUp();
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    QString Sql(const QString& sql) const { return ToolsWalkSql(database, sql); }

    // An input box with that prompt whose text field holds `preset`, once every key sent
    // before has been taken: the box answered a moment ago shows the same prompt and text
    // until its Return is carried out, and keys sent then reach the entry window between the
    // two boxes (Ctrl+A there is Quick Edit).
    bool WaitForInput(ProgramDriver& program, const QString& prompt, const QString& preset) {
        return program.WaitFor([&](const QJsonObject& s) {
            return s.value(QStringLiteral("pending")).toInt() == 0 && ProgramDriver::ModalText(s).endsWith(prompt) &&
                   ProgramDriver::FocusText(s) == preset;
        });
    }
    // Replaces the box's text and takes it.
    static void Answer(ProgramDriver& program, const QString& text) {
        program.Key(QStringLiteral("Ctrl+A"));
        if (text.isEmpty())
            program.Key(QStringLiteral("Delete"));
        else
            program.Type(text);
        program.Key(QStringLiteral("Return"));
    }

    QString database;
};

TEST_F(StationToolsProgramWalk, OperatorCountryRescoreAndTheSpeedMeasurement) {
    {
        // The first start makes the database; it becomes the benchmark database.
        ProgramDriver first(home.path());
        StartUntilReady(first);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(first.Signal(SIGTERM, 30000));
    }
    database = home.filePath("QZXham.db");
    ASSERT_TRUE(QFile::copy(home.filePath("ham.db"), database));
    ASSERT_EQ(Sql("update Station set Call = 'QQ8BM'; update ContestInstance set ContestName = 'CQWWCW' where ContestNR = 0; "
                  "insert into TestCalls (CallSign) values ('DL1ABC'), ('W1AW'), ('JA1XYZ'), ('VE3AA'), ('G4BBB'); "
                  // Scrambled scores: one hour ago and five hours ago.
                  "insert into ZUZOR (TS, Call, Freq, Band, Mode, ZN, ContestNR, Points, IsMultiplier1, IsMultiplier2) "
                  "values (datetime('now', '-5 hours'), 'JA1AA', 14025, 14, 'CW', 25, 0, 99, 0, 0), "
                  "(datetime('now', '-1 hours'), 'JA1BB', 14025, 14, 'CW', 25, 0, 99, 0, 0);"),
              "");
    SetSetting("Configurer", "Database Name", database);

    ProgramDriver program(home.path());
    StartUntilReady(program);
    if (HasFatalFailure()) return;

    // Ctrl+O asks again after a call too short and one with a slash.
    program.Key(QStringLiteral("Ctrl+O"));
    const QString operatorPrompt = QStringLiteral("Enter Operator Call (Min 3 characters, no slash allowed)");
    ASSERT_TRUE(WaitForInput(program, operatorPrompt, ""));
    Answer(program, "AB");
    ASSERT_TRUE(WaitForInput(program, operatorPrompt, "AB")) << "a call of two characters is asked for again";
    Answer(program, "K1/AB");
    ASSERT_TRUE(WaitForInput(program, operatorPrompt, "K1/AB")) << "a call with a slash is asked for again";
    Answer(program, "k1ab");
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));
    // The window is back a moment before the answer is stored on a busy machine.
    program.WaitFor([&](const QJsonObject&) { return Setting("Configurer", "Operator", "<missing>") == "K1AB"; });
    EXPECT_EQ(Setting("Configurer", "Operator", "<missing>"), "K1AB");

    // Add call to country: the call's country is known at once.
    const QString prefixesBefore = Sql("select count(*) from Prefixes");
    program.Click(QStringLiteral("CallSign"));
    program.Type(QStringLiteral("xx9xx"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s) == QLatin1String("XX9XX"); }))
        << QJsonDocument(program.LastState()).toJson().toStdString();
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsAddCallToCountry"));
    ASSERT_TRUE(WaitForInput(program, "Enter country prefix for XX9XX", ""));
    Answer(program, "dl");
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));
    EXPECT_EQ(Sql("select count(*) from Prefixes").toInt(), prefixesBefore.toInt() + 1);
    EXPECT_EQ(Sql("select MasterPrefix from Prefixes where Prefix = 'XX9XX'"), "DL");
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("BearingInfo")).value(QStringLiteral("text")).toString().contains("Bearing");
    })) << program.Text(QStringLiteral("BearingInfo")).value(QStringLiteral("text")).toString().toStdString();

    // An unknown country prefix is asked for, and Yes adds its country row first.
    const QString countriesBefore = Sql("select count(*) from CTYDAT");
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsAddCallToCountry"));
    ASSERT_TRUE(WaitForInput(program, "Enter country prefix for XX9XX", ""));
    Answer(program, "q9q");
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return ProgramDriver::ModalText(s).endsWith(QLatin1String("Country prefix Q9Q does not exist in database. Add it?"));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Key(QStringLiteral("Y"));
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_EQ(Sql("select count(*) from CTYDAT").toInt(), countriesBefore.toInt() + 1);
    EXPECT_EQ(Sql("select IsStarred from CTYDAT where MasterPrefix = 'Q9Q'"), "0");

    // Rescore last N Hours: text and 0 change nothing; 2 hours rescore the newer contact.
    const QString scores = "select Call || ' ' || Points from ZUZOR where ContestNR = 0 order by TS";
    const QString scrambled = Sql(scores);
    ASSERT_EQ(scrambled, "JA1AA 99\nJA1BB 99");
    const QString rescorePrompt = QStringLiteral("Enter number of hours to rescore");
    for (const char* answer : {"abc", "0"}) {
        Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsRescoreLastNHours"));
        ASSERT_TRUE(WaitForInput(program, rescorePrompt, "4")) << answer;
        Answer(program, answer);
        ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));
        EXPECT_EQ(Sql(scores), scrambled) << answer;
    }
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsRescoreLastNHours"));
    ASSERT_TRUE(WaitForInput(program, rescorePrompt, "4"));
    Answer(program, "2");
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));
    const QString rescored = Sql(scores);
    EXPECT_TRUE(rescored.startsWith("JA1AA 99\nJA1BB ") && !rescored.endsWith(" 99")) << rescored.toStdString();
    // The window offers its last answer the next time.
    Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ToolsRescoreLastNHours"));
    EXPECT_TRUE(WaitForInput(program, rescorePrompt, "2"));
    program.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady));

    // The speed measurement: its report, and the log as it was.
    const QString rows = "select rowid || ' ' || Call || ' ' || TS || ' ' || Points from ZUZOR order by rowid";
    const QString before = Sql(rows);
    program.Key(QStringLiteral("Ctrl+Alt+Shift+T"));
    QString report;
    EXPECT_TRUE(program.WaitFor(
        [&](const QJsonObject&) {
            report = program.Text(QStringLiteral("MsgText")).value(QStringLiteral("text")).toString();
            return report.contains(QLatin1String("CW Sending errors: "));
        },
        60000))
        << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("character entry msec: ")), 6 + 4 + 6 + 5 + 5) << report.toStdString();
    EXPECT_EQ(report.count(QStringLiteral("log contact msec: ")), 5);
    EXPECT_EQ(report.count(QStringLiteral("Paint bandmap msec: ")), 5);
    EXPECT_EQ(Sql(rows), before);

    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
