/*
 * Works out the figures, colours and texts of the information display from the log and from values
 * passed in. The rate functions query the open log database under the current contest's own where
 * clause and share two filters: own contacts only in multi-operator mode, and real contacts only
 * in a WAE contest. Without a contest or database they answer 0 instead of failing. The current
 * time is a parameter throughout, so a result depends on the log and the arguments and not on the
 * clock.
 */
#include "windows/info_rates.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "network/globals.h"

namespace InfoRates {

namespace {

Contest* CurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

// This computer's number when contacts of other computers must be left out.
std::optional<int> OwnStationFilter() {
    if (!gMultiOpMode || !gMultiOpManager) return std::nullopt;
    return gMultiOpManager->MyStationNr();
}

bool IsWae(const Contest& contest) {
    try {
        return contest.IsWAE();
    } catch (...) {
        return false;
    }
}

struct RateRow {
    QDateTime ts;
    bool counts = true;
};

}  // namespace

// Counts changes of the clock minute, not elapsed minutes: 10:00:59 to 10:01:00 is 1, and 10:00:00
// to 10:00:59 is 0. The (s - 59) branch rounds down for times before 1970, where plain division
// would round towards zero.
qint64 MinuteBoundaries(const QDateTime& a, const QDateTime& b) {
    const auto minuteOf = [](const QDateTime& t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return minuteOf(b) - minuteOf(a);
}

double RateOfLastQsos(int n, const QDateTime& now) {
    Contest* contest = CurrentContest();
    if (!contest || !DBInterface::gLogDatabase) return 0;
    int offMinutes = 0;
    try {
        offMinutes = contest->MinimumOffTime();
    } catch (...) {
        offMinutes = 0;
    }
    const bool wae = IsWae(*contest);
    const std::optional<int> own = OwnStationFilter();

    // Newest first; the walk reads no further than it needs.
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select TS, NetworkedCompNr, Exchange1 from ZUZOR where ") + contest->SQLWhereString() +
            QStringLiteral(" order by TS desc"),
        QVariantList{});
    // Copies the row under the cursor and then moves on, so the recordset stands one row ahead of
    // current. At the end it returns false and leaves the row's old values in place.
    const auto read = [&](RateRow& row) {
        if (rs.Eof()) return false;
        row.ts = DBInterface::SqlToDateTime(rs.Field(0));
        row.counts = (!own || rs.Field(1).toInt() == *own) &&
                     (!wae || rs.Field(2).toString().compare(QLatin1String("QSO"), Qt::CaseInsensitive) == 0);
        rs.MoveNext();
        return true;
    };

    RateRow current;
    bool atBeginning = !read(current);
    if (atBeginning) return 0;
    QDateTime end = now;
    int i = 1;
    while (i <= n - 1) {
        if (atBeginning) break;
        QDateTime t = current.ts;
        // Rows that don't count are passed over without moving end, so the gap is still measured
        // from the last counted contact and they can't bridge an off time.
        while (!current.counts && !atBeginning) {
            if (MinuteBoundaries(t, end) > offMinutes) break;
            atBeginning = !read(current);
            if (!atBeginning) t = current.ts;
        }
        if (!atBeginning) {
            // A gap longer than the off time ends the walk. With 30 minutes and the newest contact
            // 31 minutes back, i drops from 1 to 0 and the rate is 0.
            if (MinuteBoundaries(t, end) > offMinutes) {
                --i;
                break;
            }
            end = t;
            atBeginning = !read(current);
        }
        ++i;
    }
    // The floor of one minute keeps the division away from zero or a negative span and damps short
    // bursts: i = 10 over 20 seconds gives 600 an hour, not 1800.
    const qint64 seconds = std::max<qint64>(60, end.secsTo(now));
    return double(i) * 3600.0 / double(seconds);
}

int QsosInLastMinutes(int k, const QDateTime& now) {
    Contest* contest = CurrentContest();
    if (!contest || !DBInterface::gLogDatabase) return 0;
    QString sql = QStringLiteral("select count(TS) as rowcount from ZUZOR where ") + contest->SQLWhereString() +
                  QStringLiteral(" and TS > ?");
    // Values bind in the order of the question marks, so the time comes first and the computer
    // number second. The comparison is strict: a contact exactly k minutes old is not counted.
    QVariantList params{DBInterface::DateTimeToSql(now.addSecs(-60LL * k))};
    if (const auto own = OwnStationFilter()) {
        sql += QStringLiteral(" and NetworkedCompNr = ?");
        params << *own;
    }
    if (IsWae(*contest)) sql += QStringLiteral(" and Exchange1 = 'QSO'");
    return DBInterface::gLogDatabase->Scalar(sql, params).toInt();
}

int ContestDayNumber(const QDateTime& now) {
    Contest* contest = CurrentContest();
    QDateTime start = now;
    if (contest) {
        try {
            start = contest->StartOfContest(now);
        } catch (...) {
            // With start equal to now the result is day 1, the same as without a contest.
            start = now;
        }
    }
    return now.date().dayOfYear() - (start.date().dayOfYear() - 1);
}

// Hours without a row of their own inherit the latest earlier goal: with rows 105 and 108, code
// 107 gets the goal of 105. The cast matters because as text "1005" would sort before "105".
std::optional<int> GoalAtOrBefore(int hourCode) {
    if (!DBInterface::gLogDatabase) return std::nullopt;
    auto rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select [Key] from Lookup where Type = 'Goal' and cast(Abbreviation as integer) <= ? "
                       "order by cast(Abbreviation as integer) desc"),
        QVariantList{hourCode});
    if (rs.Eof()) return std::nullopt;
    return int(std::lround(rs.Field(0).toDouble()));
}

QColor RateBoxColour(const QString& value, int target) {
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok || v == 0) return kBad;
    if (v >= target) return kGood;
    // Dividing by 2.0 keeps the half of an odd target: for 25 the limit is 12.5, so 12 is bad and
    // 13 a warning.
    if (v >= target / 2.0) return kWarning;
    return kBad;
}

// With a maximum of 10, a count of 8 is good, 9 warns that one change is left, and 10 is bad.
QColor BandChangesColour(int count, int max) {
    if (count < max - 1) return kGood;
    if (count == max - 1) return kWarning;
    return kBad;
}

BandTimer BandTimerFor(int durationMinutes, qint64 secondsOnBand) {
    const qint64 limit = 60LL * durationMinutes;
    if (secondsOnBand > limit) return {QStringLiteral("00:00"), kGood};
    // For 10 minutes and 545 seconds on the band, 600 - 545 leaves 55, shown as "00:55" in the
    // warning colour; from 60 seconds left upwards it is the bad colour.
    const qint64 left = limit - secondsOnBand;
    const QString text = QStringLiteral("%1:%2")
                             .arg((left / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(left % 60, 2, 10, QLatin1Char('0'));
    return {text, left == 0 ? kGood : left >= 60 ? kBad : kWarning};
}

QString CaptionText(const QString& myCall, bool rstContest, const QString& radioMode, const QString& sentExchange,
                    int nextNr) {
    QString text = QStringLiteral("Info - ") + myCall + QStringLiteral(" - Exch: ");
    if (rstContest) text += radioMode.startsWith(QLatin1String("CW")) ? QStringLiteral("599") : QStringLiteral("59");
    text += QLatin1Char(' ');
    // The exchange "001" stands for a running serial number, so the next number is shown in its
    // place: 7 gives "007" and 123 gives "0123".
    if (sentExchange == QLatin1String("001"))
        text += (QStringLiteral("00") + QString::number(nextNr)).right(4);
    else
        text += sentExchange;
    return text;
}

// Drops the WWV and WCY propagation announcements of the DX cluster; the match is case-sensitive
// and may be anywhere in the text.
bool IsListedMessage(const QString& text) {
    return !text.isEmpty() && !text.contains(QLatin1String("WWV DE")) && !text.contains(QLatin1String("WCY DE"));
}

}  // namespace InfoRates
