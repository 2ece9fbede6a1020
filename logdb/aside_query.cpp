/*
 * Runs a database job either directly on the caller's connection or, while long work is under way,
 * through LongWork::Aside on a second connection to the same file. The recordset opener builds on
 * that runner and hands its rows to the caller's database before the second connection closes. A
 * mutex guards the one pointer that the job and the Cancel callback share.
 */
#include "logdb/aside_query.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <memory>
#include <mutex>

#include "core/long_work.h"
#include "logdb/sql_internal.h"

namespace DBInterface {

namespace {

bool SmallDatabase(Database& db) {
    // At 4096 bytes a page, 2047 pages are still small, while 2048 make exactly 8 MiB and reach
    // the default limit.
    const qint64 pages = db.Scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = db.Scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    return pages * pageSize < gAsideFromBytes;
}

}  // namespace

void RunAside(Database& db, const std::function<void(Database&)>& job) {
    TovoLoggerCommon::LongWork* work = TovoLoggerCommon::LongWork::Current();
    if (!work || db.TransactionDepth() > 0 || !QCoreApplication::instance() || SmallDatabase(db)) {
        job(db);
        return;
    }
    const QString path = db.Path();
    const auto access = db.IsReadOnly() ? Database::Access::ReadOnly : Database::Access::ReadWrite;
    // The worker's connection while its job runs, for the operator's Cancel.
    std::mutex mutex;
    sqlite3* running = nullptr;
    work->Aside(
        [&] {
            // Opened, used and closed on the worker's thread: a connection belongs to its thread.
            std::shared_ptr<Database> own = Database::Open(path, access);
            {
                std::lock_guard lock(mutex);
                running = Internal::HandleOf(own->ConnectionName());
            }
            // Declared after own and so destroyed before it, even when job throws: the pointer is
            // cleared while the connection still exists.
            struct Done {
                std::mutex& mutex;
                sqlite3*& running;
                ~Done() {
                    std::lock_guard lock(mutex);
                    running = nullptr;
                }
            } done{mutex, running};
            job(*own);
        },
        [&] {
            std::lock_guard lock(mutex);
            // Interrupting under the lock keeps the worker from closing the connection meanwhile.
            if (running) sqlite3_interrupt(running);
        });
}

Recordset OpenRecordsetAside(Database& db, const QString& sql, RecordsetKind kind, const QVariantList& params) {
    Recordset rs;
    std::shared_ptr<Database> home = db.shared_from_this();
    RunAside(db, [&](Database& on) {
        rs = on.OpenRecordset(sql, kind, params);
        // Handed over before the worker's connection closes with its thread.
        rs.HandTo(home);
    });
    return rs;
}

}  // namespace DBInterface
