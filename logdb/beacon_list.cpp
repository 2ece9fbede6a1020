/*
 * Puts spots into table PacketSpots from two sources: a text file of beacons, and the prepared
 * rows of table PacketSpotTest. Both paths call SpotRows::WritePending first, do their changes in
 * one transaction and refresh the spot manager once that has ended. The beacon import tells its
 * errors in a message box and returns -1, while the test spots let theirs go on to the caller.
 */
#include "logdb/beacon_list.h"

#include <QDateTime>
#include <cmath>

#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/number_utils.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "logdb/globals.h"
#include "logdb/section_lists.h"
#include "logdb/spot_rows.h"
#include "platform/msg_box.h"

namespace DBInterface {

namespace {

// Serves as both the insert list and the select list when test spots are copied, so the two orders
// cannot drift apart. Each name must be a column of PacketSpots and of PacketSpotTest.
const QString kSpotColumns = QStringLiteral(
    "Call, TS, Freq, QSXFreq, Comment, Spotter, Bearing, CountryPrefix, Sect, ZN, Exchange1, GridSquare, MiscText, "
    "Continent, Name, NR, SunRise, SunSet");

// Thrown to leave the transaction from inside the line loop. It carries nothing, because the
// handler reads the line from lineNr.
struct BadLine {};

Database& LogDatabase() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

// Hours of the offset line; a line that is no number gives no offset.
double OffsetHours(const QString& line) {
    try {
        return SharedCode::LocaleVal(line.trimmed());
    } catch (const std::exception&) {
        return 0;
    }
}

// The frequency with two decimals; Null for a text that is no number.
QVariant BeaconFrequency(const QString& text) {
    try {
        // Scales to hundredths, rounds and scales back: 14100.126 becomes 1410012.6, then 1410013,
        // then 14100.13.
        return std::round(SharedCode::LocaleVal(text) * 100) / 100;
    } catch (const std::exception&) {
        return QVariant(QMetaType(QMetaType::Double));
    }
}

void RefreshSpots() {
    if (gSpotManager) gSpotManager->Refresh(true);
}

}  // namespace

int ImportBeacons(const QString& path) {
    // Stands outside the try, so a missing station reaches the caller as an exception, whereas a
    // missing log database is told in the box and gives -1.
    if (!gStation) throw ObjectNotSetError();
    const QString spotter = gStation->MyCall() + QStringLiteral("/B");
    const QString ownGrid = gStation->GridSquare();
    int lineNr = 0;
    int added = 0;
    try {
        const QStringList lines = TovoLoggerCommon::ReadAnsiLines(path);
        Database& db = LogDatabase();
        SpotRows::WritePending();
        OneTransaction(db, [&] {
            // Deleting inside the transaction means that a bad line further down brings the
            // earlier beacons back.
            db.ExecuteStrict(QStringLiteral("delete from PacketSpots where Spotter = ?"), {spotter});
            bool haveOffset = false;
            QString timeStamp;
            for (const QString& raw : lines) {
                // Counted before the skips, so that the number in the message is the line's place
                // in the file, empty and "#" lines included.
                ++lineNr;
                if (raw.isEmpty() || raw.startsWith(QLatin1Char('#'))) continue;
                if (!haveOffset) {
                    haveOffset = true;
                    // Fractions of an hour count: 1.5 gives 5400 seconds, -0.25 gives -900. The
                    // time stamp is made once and shared by the beacons that follow.
                    const qint64 seconds = std::llround(OffsetHours(raw) * 3600);
                    timeStamp = TovoLoggerCommon::FormatDateTime(QDateTime::currentDateTimeUtc().addSecs(seconds));
                    continue;
                }
                const QString line = raw.toUpper();
                // One "=" anywhere decides for the whole line, so a line separated by ";" must not
                // have a "=" in its comment.
                const QChar separator = line.contains(QLatin1Char('=')) ? QLatin1Char('=') : QLatin1Char(';');
                const QStringList fields = line.split(separator);
                // More than four fields are accepted and the extra ones dropped: a comment
                // "text=more" is kept as "text".
                if (fields.size() < 4) throw BadLine{};
                const QString call = fields[0].trimmed();
                const QString frequency = fields[1].trimmed();
                const QString grid = fields[2].trimmed();
                const QString comment = fields[3].trimmed();
                // A bearing needs a whole square or subsquare; a beacon without one is left out.
                if (grid.size() != 4 && grid.size() != 6) continue;
                // Left out without a message, and not in the number returned.
                if (call.isEmpty() || frequency.isEmpty()) continue;
                const float bearing = TovoLoggerCommon::GridBearing(ownGrid, grid);
                try {
                    // The bearing goes in as text of up to seven significant digits, about what a
                    // float holds: 123.45678 is stored as 123.4568.
                    db.Execute(QStringLiteral("insert into PacketSpots (Spotter, Call, Freq, GridSquare, Bearing, "
                                              "Comment, TS) values (?, ?, ?, ?, ?, ?, ?)"),
                               {spotter, call, BeaconFrequency(frequency), grid,
                                QString::number(static_cast<double>(bearing), 'g', 7), comment, timeStamp});
                    ++added;
                } catch (const DatabaseError&) {
                    // One beacon that does not fit does not stop the others.
                }
            }
        });
    } catch (const BadLine&) {
        MsgBox(QStringLiteral("No delimiter found in one of the lines to import.") + QStringLiteral("\r\n") +
                   QStringLiteral("Please update the file to import and try again.") + QStringLiteral("\r\n") +
                   TovoLoggerCommon::ImportStoppedAt(path, lineNr),
               vbCritical);
        return -1;
    } catch (const std::exception&) {
        const ErrorInfo info = DescribeError(std::current_exception());
        MsgBox(QString::number(info.number) + QStringLiteral(" - ") + info.description, vbCritical);
        return -1;
    }
    TovoLoggerCommon::StatusBarMessage(QString::number(added) + QStringLiteral(" beacons imported"));
    RefreshSpots();
    return added;
}

void ImportBeaconsFile() {
    TovoLoggerCommon::StatusBarMessage(QString());
    Platform::FileDialogRequest request;
    request.title = QStringLiteral("Open Beacons File");
    request.filter = QStringLiteral("Beacons file (*.txt)|*.txt|All files (*.*)|*.*");
    request.fileName = QStringLiteral("Beacons.txt");
    const QString path = TovoLoggerCommon::FileDialog(request);
    if (path.isEmpty()) return;
    ImportBeacons(path);
}

void LoadTestSpots() {
    Database& db = LogDatabase();
    SpotRows::WritePending();
    OneTransaction(db, [&] {
        // Stamps the test table itself, so the copy below takes the new time over with the other
        // columns.
        db.ExecuteStrict(QStringLiteral("update PacketSpotTest set TS = ?"),
                         {TovoLoggerCommon::FormatDateTime(QDateTime::currentDateTimeUtc())});
        if (gSpotManager) {
            gSpotManager->DeleteOldSpots(gPacketTimeout, false);
        } else {
            // No spot collection yet: the table's expired rows go.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // The timeout is in minutes: 30 removes rows older than 1800 seconds. Rows stamped
            // more than 60 days ahead go too, since they would otherwise not expire for a long
            // time.
            db.ExecuteStrict(QStringLiteral("delete from PacketSpots where TS < ? or TS > ?"),
                             {TovoLoggerCommon::FormatDateTime(now.addSecs(-60LL * gPacketTimeout)),
                              TovoLoggerCommon::FormatDateTime(now.addDays(60))});
        }
        db.ExecuteStrict(QStringLiteral("insert into PacketSpots (") + kSpotColumns + QStringLiteral(") select ") +
                         kSpotColumns + QStringLiteral(" from PacketSpotTest"));
    });
    RefreshSpots();
}

}  // namespace DBInterface
