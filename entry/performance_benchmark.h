#pragma once
// The hidden speed measurement of the entry window (Ctrl+Alt+Shift+T): typing, logging and
// band-map painting timed on a prepared database (own call QQ8BM, database path holding
// "QZX", table TestCalls with the calls to use), reported with a description of the computer.

#include <QString>
#include <QStringList>

class EntryWindow;
class QElapsedTimer;

namespace PerformanceBenchmark {

// Own call QQ8BM and a database path holding "QZX" (both case-sensitive).
bool IsBenchmarkDatabase();

// Appends the kind's timing ("1" character entry, "2" log contact, "4" band-map paint, any
// other nothing) and a line end; returns the milliseconds since start.
qint64 TimeSince(QString& text, const QString& kind, const QElapsedTimer& start);

// Deletes the rows of the calls logged after the row afterRowid: exactly what a run wrote.
int RemoveTestContacts(qint64 afterRowid, const QStringList& calls);

// The whole run, shown in the report viewer; returns the report ("" when the database is not
// a benchmark database). waitMs is the pause between logging and painting measurements.
QString RunBenchmark(EntryWindow& w, int waitMs = 1000);

}  // namespace PerformanceBenchmark
