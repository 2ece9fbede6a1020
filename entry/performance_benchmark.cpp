/*
 * Times typing, logging and band-map painting in an entry window and builds a text report from the
 * figures. A run clears the spots, describes the computer, reads the test calls from a table,
 * makes the three timed passes, shows the report and then deletes the contacts it logged. In each
 * pass TimeSince writes a line per measurement and returns its milliseconds, which the pass adds
 * up and hands to AppendSummary. A run starts only on a log that passes IsBenchmarkDatabase,
 * because it writes real contacts into that log.
 */
#include "entry/performance_benchmark.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QWidget>
#include <algorithm>

#include "contest/contest.h"
#include "contest/report_viewer.h"
#include "core/globals.h"
#include "windows/problem_report.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/version.h"
#include "entry/entry_window.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "windows/band_map.h"

namespace {

const QString kPerformanceBenchmarkCrLf = QStringLiteral("\r\n");

QString Average(qint64 sum, qsizetype count) {
    // No test calls: nothing to average.
    if (count == 0) return QStringLiteral("-");
    // The sum is made a double first to keep the fraction: 50 ms over 4 calls gives 12.5, where
    // whole-number division would give 12.
    return QString::number(double(sum) / double(count), 'f', 1);
}

void AppendSummary(QString& text, qint64 sum, qsizetype count, qint64 max) {
    text += QStringLiteral("Average time: ") + Average(sum, count) + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Max time: ") + QString::number(max) + kPerformanceBenchmarkCrLf + kPerformanceBenchmarkCrLf;
}

void ClearSpots() {
    if (gSpotManager) gSpotManager->DeleteOldSpots(0, false);
    if (gStation) gStation->RaiseSpotsCleared();
}

void ProcessEvents() { QCoreApplication::processEvents(); }

// An empty log has no highest rowid; ifnull turns that into 0, so that "rowid > 0" later covers
// each row the run wrote.
qint64 MaxRowid() {
    return DBInterface::gLogDatabase->Scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ZUZOR")).toLongLong();
}

}  // namespace

namespace PerformanceBenchmark {

// RunBenchmark uses gStation and the log database without further tests once this has returned
// true, so both must stay part of the condition.
bool IsBenchmarkDatabase() {
    return gStation && gStation->MyCall() == QLatin1String("QQ8BM") && DBInterface::gDatabaseName.contains(QLatin1String("QZX")) &&
           DBInterface::gLogDatabase;
}

qint64 TimeSince(QString& text, const QString& kind, const QElapsedTimer& start) {
    // The clock is read before the text is put together, which keeps the report's own string work
    // out of the figure.
    const qint64 ms = start.elapsed();
    if (kind == QLatin1String("1"))
        text += QStringLiteral("character entry msec: ") + QString::number(ms);
    else if (kind == QLatin1String("2"))
        text += QStringLiteral("log contact msec: ") + QString::number(ms);
    else if (kind == QLatin1String("4"))
        text += QStringLiteral("Paint bandmap msec: ") + QString::number(ms);
    text += kPerformanceBenchmarkCrLf;
    return ms;
}

// A row must lie after afterRowid and also hold one of the calls, so older contacts with the same
// stations stay in the log. Two calls give "IN (?,?)", and the parameters follow the order of the
// marks: the rowid first, then the calls.
int RemoveTestContacts(qint64 afterRowid, const QStringList& calls) {
    if (calls.isEmpty()) return 0;
    QStringList marks;
    QVariantList params{afterRowid};
    for (const QString& call : calls) {
        marks << QStringLiteral("?");
        params << call;
    }
    return DBInterface::OneTransaction(*DBInterface::gLogDatabase, [&] {
        return DBInterface::gLogDatabase->ExecuteStrict(
            QStringLiteral("DELETE FROM ZUZOR WHERE rowid > ? AND Call IN (") + marks.join(QLatin1Char(',')) +
                QStringLiteral(")"),
            params);
    });
}

QString RunBenchmark(EntryWindow& w, int waitMs) {
    if (!IsBenchmarkDatabase()) return {};
    ClearSpots();
    w.CallSign->setText(QStringLiteral("LOADSPOTS"));

    CWInt* keying = KeyingObject();
    int sendingErrors = 0;
    QMetaObject::Connection errors;
    if (keying) {
        keying->SetIsRaiseSendingError(true);
        // The handler counts into a local variable by reference, so the connection has to be cut
        // before this function returns.
        errors = QObject::connect(keying, &CWInt::SendingError, [&sendingErrors] { ++sendingErrors; });
    }

    const auto contest = gStation->CurrentContest();
    QString text = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                   QStringLiteral("Z") + kPerformanceBenchmarkCrLf;
    text += CommonWithVemb::RunTimeVersionDescription() + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("2.4 GHz Char Type Std = 24.5 ms.  Log Contact Std: 143 ms.  PaintBandmap Std: 4.4 ms") + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("400 MHz Char Type Std = 70.5 ms.  Log Contact Std: 339 ms.  PaintBandmap Std: 19.2 ms") + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Keylink Version: ") + (keying ? keying->Version() : QString()) + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Contest: ") + (contest ? contest->name() + QStringLiteral(" - ") + contest->Version() : QString()) +
            kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Keylink.exe speed measure: ") + QString::number(keying ? keying->waitUnits() : 0) +
            QStringLiteral(", (Pentium II 233 = 149137)") + kPerformanceBenchmarkCrLf + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Operating System: ") + SharedCode::OSVersionName() + kPerformanceBenchmarkCrLf + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("RAM: ") + QLocale(QLocale::English).toString(qulonglong(SharedCode::TotalPhysicalMemory())) +
            QStringLiteral(" bytes") + kPerformanceBenchmarkCrLf + kPerformanceBenchmarkCrLf;
    text += QStringLiteral("Processor speed compared to 2.4 GHz P4: ") +
            QString::number(SharedCode::ProcessorSpeedPercent(), 'f', 0) + QStringLiteral("%") + kPerformanceBenchmarkCrLf;

    QStringList calls;
    {
        // The inner block ends the recordset's life before the passes start to write to the same
        // database.
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(QStringLiteral("SELECT * FROM TestCalls"));
        for (; !rs.Eof(); rs.MoveNext()) calls << rs.Field(QStringLiteral("CallSign")).toString();
    }

    // Typing: the call field's change handling runs inside each measurement.
    qint64 sum = 0, max = 0;
    qsizetype characters = 0;
    for (const QString& call : calls) {
        // Each call is typed as its growing beginnings: "ABC" is set as "A", "AB" and "ABC", which
        // makes three measurements. The average is therefore per character, not per call.
        for (qsizetype i = 1; i <= call.size(); ++i) {
            QElapsedTimer start;
            start.start();
            w.CallSign->setText(call.left(i));
            text += call + QStringLiteral(" - ") + call.at(i - 1) + QStringLiteral(" - ");
            const qint64 ms = TimeSince(text, QStringLiteral("1"), start);
            sum += ms;
            max = std::max(max, ms);
            ++characters;
        }
    }
    AppendSummary(text, sum, characters, max);

    // Logging: only the rows these contacts write are removed afterwards.
    const qint64 lastRowBefore = MaxRowid();
    // Each pass starts its totals afresh; a maximum left from the typing pass would otherwise hide
    // the one of the logging pass.
    sum = max = 0;
    for (const QString& call : calls) {
        w.CallSign->setText(call);
        text += call + QStringLiteral(" - ");
        // The space key's work is done before the timer starts, so the figure covers LogContact
        // alone.
        w.SpacePressed();
        QElapsedTimer start;
        start.start();
        w.LogContact(false, true);
        const qint64 ms = TimeSince(text, QStringLiteral("2"), start);
        sum += ms;
        max = std::max(max, ms);
        // The pause comes after the figure is taken and so is not part of it.
        CW::Wait(waitMs);
    }
    AppendSummary(text, sum, calls.size(), max);

    // The band map of radio 1 painted on 14001 kHz; a run without one loaded times nothing
    // rather than leave a hidden map behind.
    if (const auto radio = gStation->leftradio()) radio->SetVFOAFrequency(14001);
    sum = max = 0;
    // Six rounds give five measurements: the last one only runs the events and the pause and then
    // leaves the loop. The summary below divides by a fixed 5, so the two numbers must change
    // together.
    for (int round = 1; round <= 6; ++round) {
        ProcessEvents();
        CW::Wait(waitMs);
        // Events that came up during the pause are handled here, before the timer starts, and do
        // not count as painting time.
        ProcessEvents();
        if (round == 6) break;
        QElapsedTimer start;
        start.start();
        if (GraphicalBandMap* map = BandMaps::Of(1)) map->PaintBandMap();
        const qint64 ms = TimeSince(text, QStringLiteral("4"), start);
        sum += ms;
        max = std::max(max, ms);
    }
    AppendSummary(text, sum, 5, max);
    for (qsizetype i = 0; i < calls.size(); ++i) text += kPerformanceBenchmarkCrLf;
    text += QStringLiteral("CW Sending errors: ") + QString::number(sendingErrors);

    LogCheck::ShowReportText(text, true);

    if (keying) {
        // After this no late error signal can reach the local counter, and the keying object stops
        // raising sending errors as it was asked to do at the start.
        QObject::disconnect(errors);
        keying->SetIsRaiseSendingError(false);
    }
    // The rowid noted before the logging pass marks where the test contacts begin. The report has
    // been handed to the viewer by now, so it does not depend on these rows.
    RemoveTestContacts(lastRowBefore, calls);
    ClearSpots();
    return text;
}

}  // namespace PerformanceBenchmark
