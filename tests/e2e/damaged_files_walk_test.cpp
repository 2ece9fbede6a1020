// Damaged files met in the running program, between two runs on one data folder: a log whose
// row was deleted from the database by hand, and a message file overwritten with binary junk.
// The operator is told, and nothing of either reaches the log or the function keys.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <csignal>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class DamagedFilesWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        ProgramWalk::SetUp();
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    // A later start: boxes other than the awaited one are answered with Enter; the texts of the
    // awaited boxes seen, once the entry window is up (the awaited ones are left to the test
    // when stopAtFirst is set).
    QStringList StartSeeing(ProgramDriver& program, const QString& awaited, bool stopAtFirst) {
        QStringList seen;
        EXPECT_TRUE(program.Start()) << program.Error().toStdString();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && program.IsRunning()) {
            const QJsonObject s = program.State();
            const QString text = ProgramDriver::ModalText(s);
            if (!ProgramDriver::ModalClass(s).isEmpty()) {
                if (text.contains(awaited)) {
                    seen << text;
                    if (stopAtFirst) return seen;
                }
                program.Key(QStringLiteral("Return"));
                program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
                continue;
            }
            if (ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") && EndToEnd::IsEntryWindowReady(s))
                return seen;
        }
        ADD_FAILURE() << "the entry window never came up";
        return seen;
    }

    // Call, Space, the zone, Enter, as an operator logs in CQ WW.
    static void TypeContact(ProgramDriver& program, const QString& call, const QString& zone) {
        program.Type(call.toLower());
        program.Key(QStringLiteral("Space"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CQZoneText"); }))
            << ProgramDriver::FocusName(program.LastState()).toStdString();
        program.Type(zone);
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == zone; }));
        program.Key(QStringLiteral("Return"));
    }

    static QString Caption(ProgramDriver& program, int key) {
        return program.Text(QStringLiteral("sendBtn%1#1").arg(key - 1)).value(QStringLiteral("text")).toString();
    }
    static QStringList Captions(ProgramDriver& program) {
        QStringList captions;
        for (int key = 1; key <= 12; ++key) captions << Caption(program, key);
        return captions;
    }
};

TEST_F(DamagedFilesWalk, ALogWhoseRowIsGoneIsToldAndTakesNoContact) {
    QString logNr;
    {
        ProgramDriver first(home.path());
        StartUntilReady(first);
        ASSERT_FALSE(HasFatalFailure());
        NewLog(first, QStringLiteral("CQWWCW"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(first.Signal(SIGTERM, 30000));
        logNr = Setting(QStringLiteral("Configurer"), QStringLiteral("Contest NR"));
        ASSERT_EQ(Sqlite("select ContestName from ContestInstance where ContestNR = " + logNr), "CQWWCW");
    }
    // The database is edited by hand between the runs: the open log's row goes.
    ASSERT_EQ(Sqlite("delete from ContestInstance where ContestNR = " + logNr), "");
    ASSERT_EQ(Sqlite("select count(*) from ContestInstance where ContestNR = " + logNr), "0");

    ProgramDriver program(home.path());
    const QStringList told = StartSeeing(program, QStringLiteral("is not in the log database"), true);
    ASSERT_EQ(told.size(), 1) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_TRUE(told[0].contains("The open log (log number " + logNr + ") is not in the log database "))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("No contact is stored until a log is open.")) << told[0].toStdString();
    // Enter: the log dialog opens on the logs of the database.
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }))
        << ProgramDriver::ModalClass(program.LastState()).toStdString() << ": "
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    // The operator closes it without choosing: the message is not repeated.
    program.Key(QStringLiteral("Escape"));
    for (int step = 0; step < 5 && !program.WaitFor(EndToEnd::IsEntryWindowReady, 3000); ++step) {
        EXPECT_FALSE(ProgramDriver::ModalText(program.LastState()).contains(QStringLiteral("is not in the log database")));
        program.Key(QStringLiteral("Return"));
    }
    ASSERT_TRUE(EndToEnd::IsEntryWindowReady(program.LastState()))
        << ProgramDriver::ModalText(program.LastState()).toStdString();

    // A contact typed now is refused with a box; no row is written.
    EnterCommand(program, QStringLiteral("14025"));
    EnterCommand(program, QStringLiteral("CW"));
    ASSERT_FALSE(HasFatalFailure());
    TypeContact(program, QStringLiteral("K9XYZ"), QStringLiteral("4"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return ProgramDriver::ModalText(s).contains(QStringLiteral("K9XYZ is not stored."));
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Key(QStringLiteral("Return"));
    for (int step = 0; step < 5 && !program.WaitFor(EndToEnd::IsEntryWindowReady, 3000); ++step)
        program.Key(QStringLiteral("Escape"));
    EXPECT_EQ(Sqlite("select count(*) from ZUZOR"), "0");

    // A new log from the File menu: the same contact is stored, under a log that has its row.
    NewLog(program, QStringLiteral("CQWWCW"));
    ASSERT_FALSE(HasFatalFailure());
    // The refused call is still in its field: the operator clears it and logs anew.
    program.Click(QStringLiteral("CallSign"));
    program.Key(QStringLiteral("End"));
    for (int i = 0; i < 8; ++i) program.Key(QStringLiteral("Backspace"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }))
        << ProgramDriver::FocusText(program.LastState()).toStdString();
    EnterCommand(program, QStringLiteral("14025"));
    EnterCommand(program, QStringLiteral("CW"));
    ASSERT_FALSE(HasFatalFailure());
    TypeContact(program, QStringLiteral("K9XYZ"), QStringLiteral("4"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(EndToEnd::Eventually([&] { return Sqlite("select count(*) from ZUZOR") == QLatin1String("1"); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_EQ(Sqlite("select z.Call from ZUZOR z join ContestInstance c on c.ContestNR = z.ContestNR"), "K9XYZ");
    EXPECT_EQ(Sqlite("select count(*) from ZUZOR where ContestNR not in (select ContestNR from ContestInstance)"), "0");
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

TEST_F(DamagedFilesWalk, ABinaryMessageFileIsRefusedAndTheKeysKeepTheirCaptions) {
    QStringList before;
    {
        ProgramDriver first(home.path());
        StartUntilReady(first);
        ASSERT_FALSE(HasFatalFailure());
        NewLog(first, QStringLiteral("CQWWCW"));
        ASSERT_FALSE(HasFatalFailure());
        EnterCommand(first, QStringLiteral("14025"));
        EnterCommand(first, QStringLiteral("CW"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(first.WaitFor([&](const QJsonObject&) {
            const QString f1 = Caption(first, 1);
            return f1 == QLatin1String("CQ") || f1 == QLatin1String("S&&P Call");
        })) << Caption(first, 1).toStdString();
        before = Captions(first);
        ASSERT_TRUE(first.Signal(SIGTERM, 30000));
    }
    const QString rows = "select Abbreviation || '|' || Key from Lookup where Type = 'CWBUTTON' order by AutoNR";
    const QString stored = Sqlite(rows);
    ASSERT_TRUE(stored.contains("\nCQ|CQ TEST * TEST\n")) << stored.toStdString();

    // 200 KB of binary junk over the shipped CW file.
    QByteArray junk(200 * 1024, '\0');
    quint32 seed = 99;
    for (char& b : junk) {
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
    const QString path = home.filePath(QStringLiteral("CW Default Messages.mc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();

    ProgramDriver program(home.path());
    const QStringList told = StartSeeing(program, QStringLiteral("Macro file refused"), false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(told.isEmpty()) << "no box about the message file";
    for (const QString& text : told) {
        EXPECT_TRUE(text.contains(QStringLiteral("CW Default Messages.mc"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\rLine ")) && text.contains(QStringLiteral(" is not text: column ")))
            << text.toStdString();
    }
    // The keys show the captions of the last good file, and the table holds its rows.
    EnterCommand(program, QStringLiteral("14025"));
    EnterCommand(program, QStringLiteral("CW"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) { return Captions(program) == before; }))
        << Captions(program).join(" | ").toStdString() << " were " << before.join(" | ").toStdString();
    EXPECT_EQ(Sqlite(rows), stored);
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
