// A statement that long work cannot cut into breaths runs on a thread of its own with a
// connection of its own while the windows go on; what it reads comes back as the log
// database's own; with a transaction open it runs on the log's connection, which alone sees
// the transaction's rows; the operator's Cancel ends it in the middle.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/long_work.h"
#include "logdb/aside_query.h"
#include "logdb/database.h"
#include "logdb/recordset.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using TovoLoggerCommon::LongWork;
using TovoLoggerCommon::WorkCancelled;

class AsideQueryTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        savedBytes = DBInterface::gAsideFromBytes;
        savedDelay = LongWork::showDelayMs;
        savedBreath = LongWork::breathMs;
        // Every database goes aside here, and the bar shows at the first breath.
        DBInterface::gAsideFromBytes = 0;
        LongWork::showDelayMs = 0;
        LongWork::breathMs = 0;
        AddContact("2024-11-30 00:00:00", "DL1ABC", 14, 1);
        AddContact("2024-11-30 00:01:00", "K1XYZ", 7, 1);
    }
    void TearDown() override {
        DBInterface::gAsideFromBytes = savedBytes;
        LongWork::showDelayMs = savedDelay;
        LongWork::breathMs = savedBreath;
        LogDatabaseTest::TearDown();
    }

    qint64 savedBytes = 0;
    int savedDelay = 0, savedBreath = 0;
};

TEST_F(AsideQueryTest, TheWorkRunsElsewhereWhileTheWindowsAnswerAndItsRowsBelongToTheLog) {
    LongWork work(QStringLiteral("Test"), QStringLiteral("Reading"), true);
    // The job waits until the windows' thread has run a timer: it would wait in vain if that
    // thread waited for the job.
    std::atomic<bool> answered{false};
    QTimer::singleShot(0, [&] { answered = true; });
    Qt::HANDLE jobThread = nullptr;
    QString jobConnection;
    DBInterface::Recordset rs;
    std::shared_ptr<DBInterface::Database> home = db;
    DBInterface::RunAside(*db, [&](DBInterface::Database& on) {
        jobThread = QThread::currentThreadId();
        jobConnection = on.ConnectionName();
        for (int i = 0; i < 2000 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rs = on.OpenRecordset("select * from ZUZOR where ContestNR = 1 order by TS");
        rs.HandTo(home);
    });
    EXPECT_TRUE(answered);
    EXPECT_NE(jobThread, QThread::currentThreadId());
    EXPECT_NE(jobConnection, db->ConnectionName());
    ASSERT_EQ(rs.RecordCount(), 2);
    // Edited through the log's own connection, after the job's has closed.
    rs.MoveFirst();
    rs.Edit();
    rs.SetField("Name", "HANS");
    rs.Update();
    EXPECT_EQ(db->Scalar("select Name from ZUZOR where Call = 'DL1ABC'").toString(), "HANS");

    const auto aside = DBInterface::OpenRecordsetAside(*db, "select Call from ZUZOR order by Call desc");
    ASSERT_EQ(aside.RecordCount(), 2);
    EXPECT_EQ(aside.ReadValue(0, 0).toString(), "K1XYZ");
}

TEST_F(AsideQueryTest, WithATransactionOpenOrWithoutLongWorkItRunsOnTheLogsConnection) {
    const Qt::HANDLE here = QThread::currentThreadId();
    auto ranHere = [&] {
        bool same = false;
        DBInterface::RunAside(*db, [&](DBInterface::Database& on) {
            same = &on == db.get() && QThread::currentThreadId() == here;
        });
        return same;
    };
    EXPECT_TRUE(ranHere());  // no long work
    LongWork work(QStringLiteral("Test"), QStringLiteral("Reading"), true);
    DBInterface::Transaction t(*db);
    AddContact("2024-11-30 00:02:00", "G4ABC", 21, 1);
    EXPECT_TRUE(ranHere());
    // The transaction's own row is seen.
    EXPECT_EQ(DBInterface::OpenRecordsetAside(*db, "select * from ZUZOR where Call = 'G4ABC'").RecordCount(), 1);
}

TEST_F(AsideQueryTest, CancelEndsTheStatementInTheMiddle) {
    LongWork work(QStringLiteral("Test"), QStringLiteral("Counting"), true);
    // The bar's Cancel, pressed once the bar shows.
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* bar = qobject_cast<QProgressDialog*>(w); bar && bar->isVisible()) emit bar->canceled();
    });
    press.start();
    // Without the interruption this would count for hours.
    EXPECT_THROW(DBInterface::RunAside(*db,
                                       [](DBInterface::Database& on) {
                                           on.Scalar("with recursive n(i) as (select 1 union all select i + 1 "
                                                     "from n where i < 1000000000000) select count(*) from n");
                                       }),
                 WorkCancelled);
}

}  // namespace
