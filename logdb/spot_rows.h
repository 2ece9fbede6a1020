#pragma once
// The rows of table PacketSpots that spots write. The cluster window takes the lines of one
// turn as one batch: while a batch is open the spots' rows wait and are written together, in
// one transaction and in the order the spots came, when the last batch ends. Whatever reads or
// deletes spot rows writes the waiting ones first (WritePending), so that a delete in the same
// turn as the batch takes its rows and a query sees them. While long work runs (an import, a
// rescore) the rows wait for its end instead, even past WritePending: the work's transaction
// may yet be rolled back, and the spots with it.

#include <QDateTime>
#include <QString>

class PacketSpot;

namespace SpotRows {

// Writes the spot's row: a new row, or the band's row of the call unless that one is newer
// than time (the spot's time as announced). While a Batch is open the row waits for the
// batch's end.
void Save(PacketSpot& spot, const QDateTime& time, double kHz, const QString& call);

class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    static bool IsOpen();
};

// Writes the rows waiting now. A row that cannot be written is reported on the status line
// and in the error log; the others are kept.
void WritePending();
// Rows waiting for their batch's end.
int PendingCount();

}  // namespace SpotRows

namespace TovoLoggerCommon {

// The upper edge of the band of kHz, for the spots table search.
double BandTopKHz(double kHz);

}  // namespace TovoLoggerCommon
