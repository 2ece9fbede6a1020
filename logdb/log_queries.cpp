/*
 * Answers questions about the logged contacts: how long ago a station was worked, how many rows
 * meet a rule, what exchange came last and which QTCs are still open. Most functions join fixed
 * SQL with the condition text of the current contest or log, bind the caller's values and run the
 * query on gLogDatabase. The small accessors at the top throw ObjectNotSetError when the database,
 * contest or log is absent; IsRecentlyWorked and GetLastExchange turn that into a plain answer,
 * while elsewhere it reaches the caller. GetLastExchange also keeps its answer between calls until
 * ResetLastExchange clears it.
 */
#include "logdb/log_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/digital_window_active.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/aside_query.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_window_services.h"
#include "platform/msg_box.h"

namespace DBInterface {

namespace {

Database& LogQueriesLogDb() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

// A missing station and a missing contest end in the same error, so callers use the reference
// without a null check.
const Contest& LogQueriesCurrentContest() {
    const auto c = gStation ? gStation->CurrentContest() : nullptr;
    if (!c) throw ObjectNotSetError();
    return *c;
}

const ContestInstance& LogQueriesCurrentLog() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!log) throw ObjectNotSetError();
    return *log;
}

QString ModeCondition(int modeClass) {
    switch (modeClass) {
        case kModeCW:
            return QStringLiteral(" AND Mode = 'CW'");
        case kModePhone:
            // The parentheses matter: AND binds tighter than OR, so without them the conditions
            // before this one would apply to USB alone.
            return QStringLiteral(" AND (Mode = 'USB' OR Mode = 'LSB' OR Mode = 'FM')");
        case kModeRTTY:
            return QStringLiteral(" AND Mode = 'RTTY'");
        case kModePSK:
            return QStringLiteral(" AND (Mode = 'PSK31' OR Mode = 'PSK63' OR Mode = 'PSK125')");
        case kModeRTTYOrPSK:
            return QStringLiteral(" AND (Mode = 'RTTY' OR Mode = 'PSK31' OR Mode = 'PSK63' OR Mode = 'PSK125')");
        default:
            return {};
    }
}

// Adds up the matching rows for each item of a comma-separated list. With capPerItem 2, an item
// logged five times and one logged once give 2 + 1 = 3, and an overallCap of 2 then lowers that to
// 2. An item listed twice is counted twice. The column name goes into the SQL unbound, so it must
// come from code and not from input.
int CountWithListed(const QString& column, const QString& list, int modeClass, int overallCap, double kHz,
                    int capPerItem) {
    if (list.isEmpty()) return 0;
    // The LIMIT has to sit in an inner SELECT, because on the count itself it would limit the
    // single result row. The contest's condition text must bring its own blanks at both ends.
    QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM ZUZOR WHERE ") + column +
                  QStringLiteral(" = ? AND") + LogQueriesCurrentContest().SQLWhereString() + QStringLiteral("AND Points > 0") +
                  ModeCondition(modeClass);
    if (kHz > 0) sql += QStringLiteral(" AND Band = ?");
    if (capPerItem != 0) sql += QStringLiteral(" LIMIT ?");
    sql += QLatin1Char(')');
    int sum = 0;
    for (const QString& raw : list.split(QLatin1Char(','))) {
        // Parameters are bound by position, so item, band and cap must be added in the order of
        // their question marks.
        QVariantList params{raw.trimmed()};
        if (kHz > 0) params << TovoLoggerCommon::BandFromFreq(kHz);
        if (capPerItem != 0) params << capPerItem;
        sum += LogQueriesLogDb().Scalar(sql, params).toInt();
    }
    return (overallCap > 0 && overallCap < sum) ? overallCap : sum;
}

// Minutes since 1970 on whole minute boundaries.
qint64 MinuteIndex(const QDateTime& t) {
    const qint64 s = t.toSecsSinceEpoch();
    // Rounds down before 1970 too: -1 second gives minute -1, where plain division would give 0.
    return s >= 0 ? s / 60 : -((-s + 59) / 60);
}

// The six entry fields of the last received exchange, their log columns, and what each
// remembers from the contact before.
struct ExchangeField {
    const char* field;
    const char* column;
};
// The order counts: GetLastExchange lets a later visible field win and knows MiscText by its index
// 3. The number of entries must match gLastExchange and the loop there.
constexpr ExchangeField kExchangeFields[] = {
    {"RcvNrText", "NR"},     {"Exchange1Text", "Exchange1"}, {"SectionText", "Sect"},
    {"MiscText", "MiscText"}, {"CommentText", "Comment"},    {"PowerText", "Power"},
};
QString gLastExchange[6];

}  // namespace

// Finds the latest contact with the call strictly before time and tests whether it is less than
// the given minutes old. For 12:00:50 and 12:05:10 with a limit of 5, the fractional way gives 260
// / 60 = 4.33 and true; the other way compares clock minutes, gets 5 and returns false.
bool IsRecentlyWorked(const QString& call, const QString& frequencyText, const QDateTime& time, int minutes,
                      bool fractional, bool anyBand, bool show) {
    if (call.isEmpty()) return false;
    try {
        QString sql = QStringLiteral("SELECT TS FROM ZUZOR WHERE Call = ? AND ContestNR = ?");
        QVariantList params{call, LogQueriesCurrentLog().ContestNR()};
        if (!anyBand) {
            sql += QStringLiteral(" AND Band = ?");
            params << TovoLoggerCommon::BandFromFreq(VB::Val(frequencyText));
        }
        sql += QStringLiteral(" AND TS < ? ORDER BY TS DESC");
        params << DateTimeToSql(time);
        const QDateTime last = SqlToDateTime(LogQueriesLogDb().Scalar(sql, params));
        if (!last.isValid()) {
            if (show) TovoLoggerCommon::InfoWindowStatus(call + QStringLiteral(" Not worked before"));
            return false;
        }
        double d;
        if (fractional) {
            d = static_cast<float>(std::abs(last.secsTo(time)) / 60.0);
            if (show)
                TovoLoggerCommon::InfoWindowStatus(call + QStringLiteral(" worked ") + QString::number(d, 'f', 2) +
                                                   QStringLiteral(" minutes ago"));
        } else {
            d = static_cast<double>(std::llabs(MinuteIndex(time) - MinuteIndex(last)));
            if (show)
                TovoLoggerCommon::InfoWindowStatus(call + QStringLiteral(" worked ") +
                                                   QString::number(static_cast<qint64>(d)) +
                                                   QStringLiteral(" minutes ago"));
        }
        return d < minutes;
    } catch (...) {
        // A failure, such as no open log, reads as not recently worked.
        return false;
    }
}

// A value of 0 for overallCap, kHz or capPerItem switches that restriction off, and a mode class
// unknown to ModeCondition counts all modes.
int CountQSOsWithCalls(const QString& calls, int modeClass, int overallCap, double kHz, int capPerItem) {
    return CountWithListed(QStringLiteral("Call"), calls, modeClass, overallCap, kHz, capPerItem);
}

int CountQSOsWithExchange1(const QString& values, int modeClass, int overallCap, double kHz, int capPerItem) {
    return CountWithListed(QStringLiteral("Exchange1"), values, modeClass, overallCap, kHz, capPerItem);
}

// The bound is one second back and the comparison strict, so for 12:00:10 a contact at 12:00:09 is
// not counted. Rows whose CountryPrefix is NULL drop out, since NULL <> 'K' is not true.
int CountDXCountriesBefore(const QDateTime& time) {
    return LogQueriesLogDb()
        .Scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT CountryPrefix FROM ZUZOR WHERE") +
                    LogQueriesCurrentContest().SQLWhereString() +
                    QStringLiteral("AND Points > 0 AND CountryPrefix <> 'K' AND CountryPrefix <> 'VE' AND "
                                   "CountryPrefix <> 'KH6' AND CountryPrefix <> 'KL' AND TS < ?)"),
                {DateTimeToSql(time.addSecs(-1))})
        .toInt();
}

int CountRoverLocations(int minimum) {
    const QString where = LogQueriesCurrentContest().SQLWhereString();
    // A location that occurs has at least one row, so no HAVING is needed here. Counting the rows
    // of the subquery includes a NULL location, which count(DISTINCT ...) would leave out. For
    // rows A, A, B the answer is 2 here and 1 with a minimum of 2.
    if (minimum <= 1)
        return LogQueriesLogDb()
            .Scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT RoverLocation FROM ZUZOR WHERE") + where +
                    QStringLiteral("AND Points > 0)"))
            .toInt();
    // Each location's count; a missing location counts as one value of its own.
    return LogQueriesLogDb()
        .Scalar(QStringLiteral("SELECT count(*) FROM (SELECT RoverLocation FROM ZUZOR WHERE") + where +
                    QStringLiteral("AND Points > 0 GROUP BY RoverLocation HAVING count(*) >= ?)"),
                {minimum})
        .toInt();
}

QString GetContestOperators(int contestNr) {
    Recordset rs = LogQueriesLogDb().OpenRecordset(
        QStringLiteral("SELECT DISTINCT Operator FROM ZUZOR WHERE ContestNR = ? AND Operator IS NOT NULL "
                       "ORDER BY Operator"),
        RecordsetKind::Snapshot, {contestNr});
    QStringList ops;
    if (!(rs.Bof() && rs.Eof()))
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ops << rs.Field(0).toString();
    return ops.join(QStringLiteral(", "));
}

// QTC rows are kept out so that their SentNR cannot raise a band's maximum. A band without
// matching rows has no row in the result, so the caller must allow for a missing band.
Recordset GetMaxSentNrByBand() {
    // An aggregate over the whole log: aside while long work runs.
    return OpenRecordsetAside(LogQueriesLogDb(), QStringLiteral("SELECT Band, max(SentNR) AS maxnr FROM ZUZOR WHERE") +
                                     LogQueriesCurrentLog().SQLWhereString() +
                                     QStringLiteral("AND Exchange1 <> 'RQTC' AND Exchange1 <> 'SQTC' GROUP BY Band"),
                                 RecordsetKind::Snapshot);
}

// Counts the whole table across contests, unlike CountContestQSOs.
int CountLogRows() { return LogQueriesLogDb().Scalar(QStringLiteral("SELECT count(*) AS rowcnt FROM ZUZOR")).toInt(); }

int CountContestQSOs(int contestNr) {
    return LogQueriesLogDb()
        .Scalar(QStringLiteral("SELECT count(ContestNR) AS NumRows FROM ZUZOR WHERE ContestNR = ?"), {contestNr})
        .toInt();
}

// Moves a clone, not rs itself. It takes the first row as it stands, so rs must already be sorted
// by time; an empty rs gives the contest's start instead.
QDateTime FirstContactTime(const Recordset& rs) {
    Recordset copy = rs.Clone();
    if (copy.Bof() && copy.Eof()) return LogQueriesCurrentContest().StartOfContest(LogQueriesCurrentLog().StartDate());
    copy.MoveFirst();
    return SqlToDateTime(copy.Field(QStringLiteral("TS")));
}

// Without this, an empty field could still be filled with the exchange remembered from earlier
// contacts.
void ResetLastExchange() {
    for (QString& t : gLastExchange) t.clear();
}

QString GetLastExchange() {
    try {
        const QString contest = LogQueriesCurrentContest().name();
        static const QStringList kContests{QStringLiteral("ROPOCO"), QStringLiteral("LZOPEN"),
                                           QStringLiteral("LZFIELD60"), QStringLiteral("LZDOMESTIC"),
                                           QStringLiteral("NRRLFYLKE")};
        if (!kContests.contains(contest)) return {};
        const bool lz = contest == QLatin1String("LZOPEN") || contest == QLatin1String("LZFIELD60") ||
                        contest == QLatin1String("LZDOMESTIC");

        // The Log window's rows as it shows them; without the window, the log's by time.
        Recordset rs = gLogWindowServices
                           ? gLogWindowServices->LogRecordset()
                           : LogQueriesLogDb().OpenRecordset(QStringLiteral("SELECT * FROM ZUZOR WHERE") +
                                                       LogQueriesCurrentLog().SQLWhereString() + QStringLiteral("ORDER BY TS"),
                                                   RecordsetKind::Snapshot);
        QString r;
        if (rs.Bof() && rs.Eof()) {
            r = LogQueriesCurrentLog().SentExchange();
            // With no contact yet, the configured exchange stands in without its placeholder:
            // "{LASTEXCH} 001" becomes "001" and then "000".
            r = r.remove(QStringLiteral("{LASTEXCH}"), Qt::CaseInsensitive).trimmed();
            if (r == QLatin1String("001")) r = QStringLiteral("000");
        } else {
            rs.MoveLast();
            for (int i = 0; i < 6; ++i) {
                const ExchangeField& f = kExchangeFields[i];
                if (!(LogQueryHooks::IsEntryFieldVisible &&
                      LogQueryHooks::IsEntryFieldVisible(QLatin1String(f.field))))
                    continue;
                const QVariant v = rs.Field(QLatin1String(f.column));
                QString value = v.isNull() ? QString() : VB::CStr(v);
                // An empty column falls back on the answer of the previous call.
                if (value.isEmpty()) value = gLastExchange[i];
                // Index 3 is MiscText; for the LZ contests only its first three characters count,
                // so "123456" gives "123".
                if (lz && i == 3 && value.size() > 2) value = value.left(3);
                // Each visible field overwrites r, so the last visible one in table order is the
                // answer. If none is visible, r stays empty.
                r = value;
            }
        }
        // All six slots take the same answer, so the next call finds it whichever field is visible
        // then.
        for (QString& t : gLastExchange) t = r;
        return r;
    } catch (...) {
        return QStringLiteral("??");
    }
}

// Tells whether the QTC exchange with this station counts as complete, by comparing its logged QTC
// rows with gQTCColorLimit. In WAERTTY both directions share the limit: with 10, six sent and four
// received are enough, and a station on the own continent is complete at once.
bool IsQTCSntRcvd(ContactFields& object) {
    const QString call = object.CallSign();
    if (call.isEmpty()) return false;
    if (call.startsWith(QLatin1String("Busy"))) return true;
    const TovoLoggerCommon::TraceScope trace(QStringLiteral("IsQTCSntRcvd"), TovoLoggerCommon::kTracePerformance);
    const Contest& contest = LogQueriesCurrentContest();
    const bool waeRtty = contest.name().startsWith(QLatin1String("WAERTTY"));
    const auto myCountry = gStation ? gStation->MyCountry() : nullptr;
    // Without a known country this stays empty, which the "EU" test below treats as outside
    // Europe.
    const QString myContinent = myCountry ? myCountry->Continent() : QString();
    if (waeRtty) {
        const ::Country* theirs = object.CountryObject();
        if ((theirs ? theirs->Continent() : QString()) == myContinent) return true;
    }
    QString sql = QStringLiteral("SELECT count(*) FROM ZUZOR WHERE Call = ? AND") + contest.SQLWhereString();
    if (waeRtty)
        sql += QStringLiteral(" AND (Exchange1 = 'SQTC' OR Exchange1 = 'RQTC') ");
    else if (myContinent != QLatin1String("EU"))
        sql += QStringLiteral(" AND Exchange1 = 'SQTC'");  // stations outside Europe send QTCs
    else
        sql += QStringLiteral(" AND Exchange1 = 'RQTC'");  // European stations receive them
    // The added text must start with its own blank, because the Exchange1 conditions above do not
    // all end in one.
    sql += contest.DupeSqlString(object);
    return LogQueriesLogDb().Scalar(sql, {call}).toInt() >= gQTCColorLimit;
}

// Does more than count: each call also refreshes the QTC info text through its hook and may raise
// a message box.
int CountQTCsWithCall(const QString& call, const QString& unused) {
    Q_UNUSED(unused);
    const int n = LogQueriesLogDb()
                      .Scalar(QStringLiteral("SELECT count(*) AS NumQTCs FROM ZUZOR WHERE") +
                                  LogQueriesCurrentContest().SQLWhereString() + QStringLiteral("AND Exchange1 <> 'QSO' AND Call = ?"),
                              {call})
                      .toInt();
    const auto myCountry = gStation ? gStation->MyCountry() : nullptr;
    const bool european = myCountry && myCountry->Continent() == QLatin1String("EU");
    const bool digital = TovoLoggerCommon::IsDigitalWindowLoaded();
    QString info;
    // With 3 QTCs exchanged this shows "3/7". The other form, with 25 contacts still available,
    // shows "3/10/25", as the middle number is capped at 10.
    if (european && !digital)
        info = QStringLiteral("QTCs: ") + QString::number(n) + QLatin1Char('/') + QString::number(10 - n) +
               QStringLiteral(" (Exch/Unsent)");
    else
        info = QStringLiteral("QTCs: ") + QString::number(n) + QLatin1Char('/') +
               QString::number(std::min(10, gUnsentQTCCount)) + QLatin1Char('/') + QString::number(gUnsentQTCCount) +
               QStringLiteral(" (Exch/Unsent/Available)");
    if (LogQueryHooks::SetQTCInfo) LogQueryHooks::SetQTCInfo(info);
    // Without the hook the state counts as "QSO", so the warning below cannot appear.
    const QString state = ContactHooks::QTCState ? ContactHooks::QTCState() : QStringLiteral("QSO");
    if (state == QLatin1String("RQTC") && gStation && gQTCRadioNr != gStation->FocusWindowNr() && n > 10)
        MsgBox(QStringLiteral(" QTCs >= Limit"), vbCritical, QStringLiteral("Limit exceeded!"));
    return n;
}

Recordset GetUnsentQTCs(const Contact& contact) {
    // The self-join looks for a QTC row that carries a contact's SentNR as NR and its Call as RCV
    // in the same contest. Where there is none, the joined NR is NULL and the contact is still
    // unsent; a contact with SentNR 12 drops out once a row with NR 12 and its call as RCV exists.
    // Contacts with the given station itself are left out, and the oldest come first.
    Recordset rs = LogQueriesLogDb().OpenRecordset(
        QStringLiteral("SELECT CurrentContest.* FROM CurrentContest LEFT JOIN CurrentContest AS SentQTCs ON "
                       "CurrentContest.SentNR = SentQTCs.NR AND CurrentContest.Call = SentQTCs.RCV AND "
                       "CurrentContest.ContestNR = SentQTCs.ContestNR WHERE SentQTCs.NR IS NULL AND "
                       "CurrentContest.ContactType = '' AND CurrentContest.Exchange1 = 'QSO' AND "
                       "CurrentContest.Call <> ? ORDER BY CurrentContest.TS"),
        RecordsetKind::Snapshot, {contact.CallSign()});
    // The result may be empty, so the caller must test Bof and Eof before reading a row.
    if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
    return rs;
}

}  // namespace DBInterface
