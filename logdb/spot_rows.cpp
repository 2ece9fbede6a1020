/*
 * Stores cluster spots in PacketSpots, either at once or through a waiting list. Save writes
 * directly when nothing holds it back; during a batch or long work it queues a copy in
 * gPendingRows. The end of the outermost Batch, the end of the work or an explicit WritePending
 * then empties that list through WriteSpotRow, the same routine that direct saves use. The
 * counter, list and flag are plain globals without a lock, so calls must stay on one thread.
 */
#include "logdb/spot_rows.h"

#include <QDateTime>
#include <memory>
#include <vector>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/long_work.h"
#include "core/status_trace.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/packet_spot.h"
#include "logdb/recordset.h"

namespace TovoLoggerCommon {

// Works in whole MHz with both range ends included: 146520 kHz gives 146, falls in 144 to 147 and
// returns 148000. Outside the table the result is 1000 kHz above BandKHzFromFreq, which
// WriteSpotRow also uses as the lower edge of its search, so the two must describe the same band.
double BandTopKHz(double kHz) {
    const qint64 m = qint64(kHz / 1000);
    struct Range {
        qint64 from, to;
        double top;
    };
    static const Range kRanges[] = {{28, 29, 30000},
                                    {50, 53, 54000},
                                    {144, 147, 148000},
                                    {222, 225, 226000},
                                    {420, 450, 451000},
                                    {902, 928, 929000},
                                    {1240, 1300, 1300000},
                                    {2300, 2450, 2450000},
                                    {3300, 3500, 3500000},
                                    {5650, 5925, 5925000},
                                    {10000, 10500, 10500000},
                                    {24000, 24250, 24250000},
                                    {47000, 47200, 47200000},
                                    {75500, 81000, 81000000},
                                    {142000, 149000, 149000000},
                                    {241000, 250000, 250000000}};
    for (const Range& r : kRanges)
        if (m >= r.from && m <= r.to) return r.top;
    return BandKHzFromFreq(kHz) + 1000;
}

}  // namespace TovoLoggerCommon

namespace SpotRows {

namespace {

struct PendingRow {
    std::shared_ptr<PacketSpot> spot;
    QDateTime time;
    double kHz = 0;
    QString call;
};

int gOpenBatches = 0;
std::vector<PendingRow> gPendingRows;
bool gWaitingForWork = false;

// While long work runs the rows wait for its end: written into an import's transaction they
// would be lost with a Cancel.
void WaitForTheWork() {
    if (gWaitingForWork) return;
    gWaitingForWork = true;
    TovoLoggerCommon::LongWork::WhenIdle([] {
        // Cleared before WritePending, which may find new long work running and must then be able
        // to register again.
        gWaitingForWork = false;
        WritePending();
    });
}

// The spot's row: a new one, or the band's row of the call unless that one is newer.
void WriteSpotRow(DBInterface::Database& db, PacketSpot& spot, const QDateTime& given, double f, const QString& call) {
    try {
        const double lo = TovoLoggerCommon::BandKHzFromFreq(f);
        const double hi = TovoLoggerCommon::BandTopKHz(f);
        DBInterface::Recordset rs = db.OpenRecordset(
            QStringLiteral("select rowid as Row, TS from PacketSpots where Freq >= ? and Freq <= ? and Call = ? "
                           "order by Freq limit 1"),
            DBInterface::RecordsetKind::Snapshot, {lo, hi, call});
        // Stays 0 when the call has no row on this band, which asks ToRow for a new one.
        qint64 rowid = 0;
        if (!(rs.Bof() && rs.Eof())) {
            const QDateTime stored = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS")));
            // Only a strictly newer row is kept: one stored at 12:05 survives a spot of 12:03, but
            // a spot of 12:05 overwrites it. When either time is invalid the row is overwritten
            // too.
            if (stored.isValid() && given.isValid() && stored > given) return;
            rowid = rs.Field(QStringLiteral("Row")).toLongLong();
        }
        spot.ToRow(db, rowid);
    } catch (...) {
        // The error ends here so that one bad row does not break off the loop in WritePending, and
        // with it the transaction that holds the other rows.
        CommonWithVemb::ErrorHandler(QStringLiteral("Packet"), QStringLiteral("SaveSpotInDatabase - See problem spot in log"));
        CommonWithVemb::WriteErrorLog(QStringLiteral("Spot: ") + spot.FullDescription());
    }
}

// A cluster spot is a cache entry the cluster sends again: its rows need no sync of their
// own. The next contact's commit makes them durable with everything before it.
template <class Work>
void WithRelaxedSync(DBInterface::Database& db, Work&& work) {
    // SQLite refuses to change synchronous inside a transaction, so a caller's open transaction
    // keeps the setting it has.
    const bool relax = db.TransactionDepth() == 0;
    if (relax) db.Execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    struct Restore {
        DBInterface::Database& db;
        bool on;
        ~Restore() {
            // The destructor also runs while an exception from work unwinds; a throw escaping from
            // it would end the program.
            try {
                if (on) db.Execute(QStringLiteral("PRAGMA synchronous=FULL"));
            } catch (...) {
                CommonWithVemb::ErrorHandler(QStringLiteral("Packet"), QStringLiteral("SaveSpotInDatabase"));
            }
        }
    } restore{db, relax};
    work();
}

}  // namespace

void Save(PacketSpot& spot, const QDateTime& time, double f, const QString& call) {
    if (!DBInterface::gLogDatabase) return;
    if (TovoLoggerCommon::SubBandLowEdge(f, QString()) == 0) return;
    const bool working = TovoLoggerCommon::LongWork::Running();
    if (gOpenBatches > 0 || working) {
        // The row as the spot is now; the store may change its spot before the batch ends.
        gPendingRows.push_back({spot.copy(), time, f, call});
        // A batch alone needs no registration, because its own end writes the rows; with work
        // running, the batch may end too early for that.
        if (working) WaitForTheWork();
        return;
    }
    DBInterface::Database& db = *DBInterface::gLogDatabase;
    WithRelaxedSync(db, [&] { WriteSpotRow(db, spot, time, f, call); });
}

Batch::Batch() { ++gOpenBatches; }

Batch::~Batch() {
    // Batches nest: with two open, the inner one takes the count from 2 to 1 and writes nothing,
    // the outer one reaches 0 and writes for both.
    if (--gOpenBatches > 0) return;
    WritePending();
}

bool Batch::IsOpen() { return gOpenBatches > 0; }

int PendingCount() { return int(gPendingRows.size()); }

void WritePending() {
    if (gPendingRows.empty()) return;
    if (TovoLoggerCommon::LongWork::Running()) {
        WaitForTheWork();
        return;
    }
    std::vector<PendingRow> rows;
    // The list is emptied before any writing, so a spot saved meanwhile goes into a fresh list and
    // cannot disturb the loop. Rows taken here are not queued again, whether the write fails or no
    // log is open.
    rows.swap(gPendingRows);
    if (!DBInterface::gLogDatabase) return;
    DBInterface::Database& db = *DBInterface::gLogDatabase;
    const bool ok = CommonWithVemb::Guard(QStringLiteral("Packet"), "WritePendingSpotRows", [&] {
        WithRelaxedSync(db, [&] {
            DBInterface::OneTransaction(db, [&] {
                for (PendingRow& row : rows) WriteSpotRow(db, *row.spot, row.time, row.kHz, row.call);
            });
        });
    });
    if (!ok)
        TovoLoggerCommon::StatusBarMessage(QString::number(rows.size()) +
                                               QStringLiteral(" cluster spots could not be saved; see ErrorLog.txt"),
                                           true);
}

}  // namespace SpotRows
