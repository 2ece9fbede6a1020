// The real program fills table Lookup from the section files of its data folder at the first
// start and leaves the lists alone at the next.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "tests/support/program_process.h"
#include "logdb/section_lists.h"
#include "tests/support/program_state_fixture.h"

namespace {

class SectionListsStart : public TestSupport::ProgramStateTest {
protected:
    // Starts the logger, lets it open its database and ends it the ordinary way.
    void RunLogger() {
        const QString program = QCoreApplication::applicationDirPath() + "/tovo-logger";
        ASSERT_TRUE(QFileInfo(program).isExecutable());
        const QProcessEnvironment env = TestSupport::ProgramEnvironment(DataDir());  // boxes recorded
        QProcess logger;
        logger.setProcessEnvironment(env);
        logger.start(program, {});
        ASSERT_TRUE(logger.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && logger.state() == QProcess::Running &&
               !QFileInfo::exists(DataFile("ham.db.lock")))
            QThread::msleep(50);
        ASSERT_EQ(logger.state(), QProcess::Running) << logger.readAllStandardError().toStdString();
        // The request to end is handled once the start is through.
        logger.terminate();
        EXPECT_TRUE(logger.waitForFinished(60000));
        TestSupport::KillProgram(logger, DataDir());
    }
    QString Sql(const QString& statement) {
        QProcess p;
        p.start(sqlite3, {DataFile("ham.db"), statement});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
};

TEST_F(SectionListsStart, EveryListIsInTheDatabaseAfterTheFirstStartAndUntouchedByTheNext) {
    ASSERT_FALSE(sqlite3.isEmpty());
    QMap<QString, QByteArray> files;
    for (const auto& step : DBInterface::SectionListSteps()) {
        if (!*step.file) continue;
        const QByteArray type = *step.type ? QByteArray(step.type) : QByteArray(step.checkType);
        QByteArray& f = files[step.file];  // one list per file: a second type line would replace it
        if (f.isEmpty()) f = "TYPE=" + type + " SUBTYPE=" + step.checkGroup + "\r\n";
        f += QByteArray(step.checkAbbreviation) + " " + step.checkAbbreviation + "\r\n";
    }
    for (auto it = files.begin(); it != files.end(); ++it) WriteDataFile(it.key(), it.value());
    WriteDataFile("ARRL Sections.txt", "TYPE=SECTION\r\nGTA\r\n");

    RunLogger();
    for (const auto& step : DBInterface::SectionListSteps()) {
        if (!*step.checkType) continue;
        EXPECT_EQ(Sql(QStringLiteral("select count(*) from Lookup where Type = '%1' and Abbreviation = '%2'")
                          .arg(step.checkType, step.checkAbbreviation)),
                  "1")
            << step.name;
    }
    EXPECT_EQ(Sql("select Key from Lookup where Type = 'SECTION' and Abbreviation = 'GTA'"), "GTA");
    EXPECT_EQ(Sql("select count(*) from Lookup where Type = 'CQWWRTTYS'"), "14");

    const QString first = Sql(".dump Lookup");
    RunLogger();
    EXPECT_EQ(Sql(".dump Lookup"), first);
}

}  // namespace
