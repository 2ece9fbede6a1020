/*
 * Builds the text reports that check the current contest log: off times, rates, runs, notes,
 * passes, doubtful calls and zones, and cross-checks of exchanges and grids. Some reports walk a
 * clone of a recordset handed to them, others open their own snapshot of ZUZOR limited by the
 * current log's SQL condition. Station, contest and log come from global state, and the accessors
 * throw when it is not set. Call look-ups go through a replaceable source object with a built-in
 * fallback. The time-based reports rely on rows in time order, the grouping ones on rows sorted by
 * call or grid.
 */
#include "contest/log_check_reports.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/call_sign.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/recordset.h"
#include "radio/cw/cw_timing.h"

namespace DBInterface {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMasterChars = 12000;

// Holds the installed sources, null until some are set. It returns a reference to the pointer so
// that the setter can assign through it, and the local static exists from the first call on,
// whatever the start-up order.
LogCheckCallSources*& InstalledSources() {
    static LogCheckCallSources* sources = nullptr;
    return sources;
}

// Throws instead of returning null, so the reports can use the result directly. TimeOff turns such
// an exception into report text; the other reports let it reach their caller.
Database& LogCheckReportsDb() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

const Contest& TheContest() {
    if (!gStation || !gStation->CurrentContest()) throw ObjectNotSetError();
    return *gStation->CurrentContest();
}

const ContestInstance& TheLog() {
    if (!gStation || !gStation->CurrentContestInstance()) throw ObjectNotSetError();
    return *gStation->CurrentContestInstance();
}

QString MyCall() { return gStation ? gStation->MyCall() : QString(); }

// The bare condition that selects the current log, without the word "where". Callers put it after
// their own "where" and join further conditions with "and".
QString Where() { return TheLog().SQLWhereString(); }

QDateTime TimeOf(const Recordset& rs) { return SqlToDateTime(rs.Field(QStringLiteral("TS"))).toUTC(); }

QString Text(const Recordset& rs, const char* field) { return VB::CStr(rs.Field(QString::fromLatin1(field))); }

// A time as the reports print it, always in UTC.
QString Format(const QDateTime& t, const char* pattern) { return t.toUTC().toString(QString::fromLatin1(pattern)); }

// The time rounded to its second, then cut to its minute.
QDateTime RoundedMinute(const QDateTime& t) {
    // Half a second is added before the seconds are dropped, so 12:34:59.600 becomes 12:35 while
    // 12:34:59.400 stays 12:34. The off-time sums use this form so that a stored fraction just
    // below a full minute does not shift a gap by one.
    QDateTime s = t.addMSecs(500);
    s.setTime(QTime(s.time().hour(), s.time().minute(), 0));
    return s;
}

// The time with its seconds dropped.
QDateTime CutMinute(const QDateTime& t) {
    // Unlike RoundedMinute nothing is added first: 12:34:59.600 stays 12:34. The rate windows and
    // the current time use this form.
    QDateTime s = t;
    s.setTime(QTime(t.time().hour(), t.time().minute(), 0));
    return s;
}

// Fractions are kept and the result is negative when "to" lies before "from"; callers round it
// themselves.
double MinutesBetween(const QDateTime& from, const QDateTime& to) { return from.msecsTo(to) / 60000.0; }

// The title follows the callsign directly, so callers start it with a space. Needs a current
// contest, as the description comes from its rules.
QString Header(const QDateTime& firstTime, int count, const QString& title) {
    return TheContest().Description(firstTime, count) + kCrLf + MyCall() + title + kCrLf + kCrLf;
}

// Text that is too long loses its left end, so the column width holds in either case: "12345" in
// width 3 gives "345", "7" gives two spaces and "7".
QString RightAligned(const QString& text, int width) {
    return text.size() >= width ? text.right(width) : QString(width - text.size(), QLatin1Char(' ')) + text;
}

// Only positions divisible by 25 reach the status bar, which keeps long logs from updating it on
// each row. Position 0 counts too, so a message appears at once.
void ShowProgress(const QString& label, int position) {
    if (position % 25 == 0) TovoLoggerCommon::StatusBarMessage(label + QString::number(position));
}

int LogCount() {
    return LogCheckReportsDb().Scalar(QStringLiteral("select count(*) from ZUZOR where ") + Where()).toInt();
}

// Zones the way the reports print them: at least two digits.
QString Zone(const QVariant& value) { return VB::FormatZeros(VB::CDbl(value), 2); }

}  // namespace

// ---------------------------------------------------------------- call sources

QString LogCheckCallSources::ReadMasterDTA(const QString&, bool, int) { return QStringLiteral("N/A"); }
// An empty message is below the length SuspectCallsReport takes as a complaint, so with the
// fallback that report has a heading and no lines.
QString LogCheckCallSources::Checkcallsign(const QString&, double, const QString&) { return {}; }
void LogCheckCallSources::SetCopiedCall(const QString&) {}
QStringList LogCheckCallSources::NearLoggedCalls() { return {}; }
QStringList LogCheckCallSources::PartialMatchCalls() { return {}; }

// Only the pointer is kept and nothing here deletes the object, so it must live as long as reports
// may run. Passing null brings the fallback back.
void SetLogCheckCallSources(LogCheckCallSources* sources) { InstalledSources() = sources; }

// The fallback's master look-up answers "N/A", which is not empty. UniqueCallsReport takes any
// answer as "known", so without installed sources it lists no calls instead of doubting all of
// them.
LogCheckCallSources& CallSources() {
    static LogCheckCallSources fallback;
    return InstalledSources() ? *InstalledSources() : fallback;
}

// The order by TS matters: off times, rates and runs compare neighbouring rows and take the first
// and last row as the ends of the log.
Recordset LogInTimeOrder() {
    return LogCheckReportsDb().OpenRecordset(QStringLiteral("select * from ZUZOR where ") + Where() + QStringLiteral(" order by TS"),
                              RecordsetKind::Snapshot);
}

// Hours do not wrap at a day: 125 gives "02:05" and 2880 gives "48:00".
QString HoursAndMinutes(int minutes) {
    return VB::FormatZeros(minutes / 60, 2) + QLatin1Char(':') + VB::FormatZeros(minutes % 60, 2);
}

// ---------------------------------------------------------------- Off Times

TimeOffResult TimeOff(const Recordset& log) {
    // The result is filled step by step: late start, gaps between contacts, then the end or the
    // idle time so far, with total adding up the minutes listed. The time on is what remains of
    // the span from the contest start.
    TimeOffResult result;
    try {
        Recordset rs = log.Clone();
        if (rs.Eof()) {
            result.text = kNoContactsText;
            return result;
        }
        const Contest& contest = TheContest();
        // The shortest gap in minutes that counts as off time. It applies to gaps between contacts
        // and to a contest still running, but not to a late start or an early end.
        const int a = contest.MinimumOffTime();
        rs.MoveLast();
        const QDateTime lastTime = TimeOf(rs);
        const int count = rs.RecordCount();
        rs.MoveFirst();
        const QDateTime firstTime = TimeOf(rs);
        QString text = Header(firstTime, count, QStringLiteral(" - Off Times >= ") + QString::number(a) +
                                                    QStringLiteral(" Minutes"));

        // Both limits come from the first contact, so one that belongs to an earlier running of
        // the contest moves the whole calculation. E2 is the end computed from the last contact
        // and serves only to detect that.
        const QDateTime S = contest.StartOfContest(firstTime).toUTC();
        const QDateTime E = contest.EndOfContest(firstTime).toUTC();
        const QDateTime E2 = contest.EndOfContest(lastTime).toUTC();
        // A log within one contest gives the same end for both contacts. If the span to E is 2880
        // minutes and the last contact leads to an end a week later, the span to E2 is 12960 and
        // the warning is printed.
        if (MinutesBetween(S, E2) > MinutesBetween(S, E))
            text += QStringLiteral("Warning: The computed contest start date shown above does not match the log. "
                                   "This will cause the calculations below to be incorrect.") +
                    kCrLf +
                    QStringLiteral("  Remove contacts from the log entered before the contest start and after the "
                                   "contest end.") +
                    kCrLf + kCrLf;

        const char* kMinute = "yyyy-MM-dd HH:mm";
        int total = 0;
        // Late start.
        const QDateTime F = RoundedMinute(firstTime);
        // Start 00:00 and first contact 00:07 give 7 minutes, printed as 00:00 to 00:06 because
        // the minute of the contact itself is time on. A first contact before the start gives a
        // negative value and no line.
        const int m = VB::CInt(MinutesBetween(S, F));
        if (m > 0) {
            text += Format(S, kMinute) + QStringLiteral("Z - ") + Format(F.addSecs(-60), kMinute) +
                    QStringLiteral("Z     ") + HoursAndMinutes(m) + QStringLiteral("  (") + QString::number(m) +
                    QStringLiteral(" mins)   (Start late)") + kCrLf;
            total += m;
        }
        // Gaps between contacts.
        QDateTime P = F;
        int walked = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDateTime C = RoundedMinute(TimeOf(rs));
            // The minutes of both contacts count as time on, hence the minus one: contacts at
            // 10:00 and 10:31 leave 30 minutes, 10:01 to 10:30. On the first pass the first
            // contact is compared with itself, which gives -1.
            const int g = VB::CInt(MinutesBetween(P, C) - 1);
            if (g >= a) {
                text += Format(P.addSecs(60), kMinute) + QStringLiteral("Z - ") + Format(C.addSecs(-60), kMinute) +
                        QStringLiteral("Z     ") + HoursAndMinutes(g) + QStringLiteral("  (") + QString::number(g) +
                        QStringLiteral(" mins)") + kCrLf;
                total += g;
            }
            // Moves on for short gaps too, since each gap is measured from the directly preceding
            // contact.
            P = C;
            if (++walked % 100 == 0) TovoLoggerCommon::CheckEscapeWhileSending();
        }
        // Early end, or the idle time of a contest still running.
        const QDateTime L = RoundedMinute(lastTime);
        const QDateTime N = CutMinute(CW::UtcNow().toUTC());
        // A finished contest is measured up to its end, a running one only up to now, so the time
        // still to come is not counted as off.
        const QDateTime M = std::min(N, E);
        const int f = VB::CInt(L.secsTo(M) / 60.0 - 2);
        if (f >= 0) {
            // While the contest runs, idle time must reach the minimum to count, as the operator
            // may still log the next contact. After the end any value from 0 up is listed and
            // labelled as an early end.
            const bool running = E > N;
            const int threshold = running ? a : 0;
            const QString label = running ? QString() : QStringLiteral("End early");
            if (f >= threshold) {
                text += Format(L.addSecs(60), kMinute) + QStringLiteral("Z - ") + Format(M.addSecs(-60), kMinute) +
                        QStringLiteral("Z     ") + HoursAndMinutes(f) + QStringLiteral("  (") + QString::number(f) +
                        QStringLiteral(" mins)   ") + label + kCrLf;
                total += f;
            }
        }
        // Above 2880 minutes, 48 hours, the line is left out and totalTimeOff stays empty, so a
        // caller must expect an empty text there.
        if (total <= 2880) {
            result.totalTimeOff = HoursAndMinutes(total);
            text += kCrLf + QStringLiteral("Total Time Off ") + result.totalTimeOff + QStringLiteral("  (") +
                    QString::number(total) + QStringLiteral(" mins)") + kCrLf;
        }
        // The span from the start to M less the off time: 2880 minutes with 720 off give 2160,
        // shown as "36:00". A negative result, as when now lies before the start, leaves
        // totalTimeOn empty.
        const int timeOn = VB::CInt(S.secsTo(M) / 60.0 - total);
        if (timeOn >= 0) {
            result.totalTimeOn = HoursAndMinutes(timeOn);
            text += QStringLiteral("Total Time On ") + result.totalTimeOn + QStringLiteral("  (") +
                    QString::number(timeOn) + QStringLiteral(" mins)") + kCrLf;
        }
        result.text = text;
    } catch (...) {
        // No exception leaves this function: it is passed to the error handler and the report text
        // is replaced by the error. Totals set before the throw keep their values.
        const ErrorInfo info = DescribeError(std::current_exception());
        CommonWithVemb::ErrorHandler(kEntryWindowName, QStringLiteral("DBInterface.TimeOff"), {},
                                     std::current_exception());
        result.text = QStringLiteral("Error ") + QString::number(info.number) + QStringLiteral(" - ") +
                      info.description + QStringLiteral(" in DBInterface.TimeOff");
    }
    return result;
}

// ---------------------------------------------------------------- Max Rates

QString BestRateLine(const Recordset& log, short periodMinutes) {
    // The contacts' minutes and operators, read once: W and X are two positions in them.
    struct Row {
        // Cut to the minute, so contacts of the same minute compare equal and windows start on
        // whole minutes.
        QDateTime minute;
        QString op;
    };
    std::vector<Row> rows;
    for (Recordset rs = log.Clone(); !rs.Eof(); rs.MoveNext()) {
        const QVariant op = rs.Field(QStringLiteral("Operator"));
        rows.push_back({CutMinute(TimeOf(rs)), op.isNull() ? QStringLiteral("unknown operator") : op.toString()});
    }
    // Without rows there is no best window to print, and a period of zero would divide by zero in
    // the rate below.
    if (rows.empty() || periodMinutes <= 0) return {};
    int n = 0, best = 0;
    QDateTime bestTime;
    QString bestOperator;
    size_t x = 0;
    // Sliding window: n counts the rows from w up to but not including x. Each step of w admits
    // the rows that start before the window's end and then drops row w itself. Both positions only
    // move forward, so the walk is linear, and it stops once x has passed the last row because
    // later windows can only shrink. Rows must be in time order.
    for (size_t w = 0; w < rows.size() && x < rows.size(); ++w) {
        const QDateTime end = rows[w].minute.addSecs(60LL * periodMinutes);
        while (x < rows.size() && rows[x].minute < end) {
            // The strict comparison keeps the earliest of equally good windows. With contacts at
            // 10:00, 10:00, 10:01 and 10:05 and a period of 10, best becomes 4 and bestTime 10:05,
            // the last contact of the window, while the operator is that of its first contact.
            if (++n > best) {
                best = n;
                bestTime = rows[x].minute;
                bestOperator = rows[w].op;
            }
            ++x;
        }
        --n;
    }
    // 45 contacts in 10 minutes give 4.5 per minute and 270 per hour. The division is by the full
    // period, even if the log is shorter than that.
    const double perMinute = double(best) / periodMinutes;
    return Format(bestTime, "yyyy-MM-dd HHmm") + QStringLiteral("Z - ") + VB::FormatFixed(perMinute, 1) +
           QStringLiteral(" per minute  (") + QString::number(periodMinutes) + QStringLiteral(" minute(s)), ") +
           VB::NumberText(perMinute * 60) + QStringLiteral(" per hour by ") + bestOperator;
}

QString MaxRatesReport(Recordset& log) {
    // The recordset is rewound here, which is why it is not const. A closed one, or one already
    // past its end, gets the no-contacts text, so it has to be passed in standing on a row.
    if (log.IsOpen() && !log.Eof()) log.MoveFirst();
    if (!log.IsOpen() || log.Eof()) return kNoContactsText;
    // The count is taken on a clone so that log stays on its first row, whose time the header
    // needs.
    Recordset rs = log.Clone();
    rs.MoveLast();
    const int count = rs.RecordCount();
    QString text = Header(TimeOf(log), count, QStringLiteral(" Max Rates:"));
    for (short p : {short(1), short(10), short(60)}) text += BestRateLine(log, p) + kCrLf;
    return text + kCrLf;
}

// ---------------------------------------------------------------- Runs and Notes

QString RunsReport(const Recordset& log) {
    Recordset rs = log.Clone();
    if (rs.Eof()) return kNoContactsText;
    // A separate clone goes to the last row for the count; rs must stay on the first row for the
    // header and the walk.
    Recordset counter = log.Clone();
    counter.MoveLast();
    QString text = Header(TimeOf(rs), counter.RecordCount(), QStringLiteral(" Runs >10 QSOs:"));

    // Keeps the last five digits of the whole kHz and pads to seven: 14025 is printed in full,
    // 144300 as 44300.
    auto frequencyField = [](double kHz) { return RightAligned(QString::number(qint64(kHz)).right(5), 7); };
    QDateTime R, Q;
    double frequency = 0;
    int i = 0;
    // Contacts per hour between the first and last contact of the run: 21 contacts over 30 minutes
    // give 42. A run whose contacts share one time has no length and gives 0 instead of dividing
    // by zero.
    auto rate = [&] {
        const qint64 ms = R.msecsTo(Q);
        return ms == 0 ? 0.0 : i / (ms / 3600000.0);
    };
    bool first = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const double kHz = VB::Round(VB::CDbl(rs.Field(QStringLiteral("QSXFreq"))));
        const QDateTime t = TimeOf(rs);
        // A run lasts while the rounded kHz value stays the same; one row on another frequency
        // ends it, and a return starts a new one. The first flag is needed because a first row at
        // 0 kHz would equal the initial frequency and leave the start time unset.
        if (first || kHz != frequency) {
            if (!first && i > 10)
                text += Format(R, "yyyy-MM-dd HHmm") + QStringLiteral(" - ") + Format(Q, "HHmm") +
                        QStringLiteral("Z, ") + frequencyField(frequency) + QStringLiteral(" kHz, ") +
                        QString::number(i) + QStringLiteral(" Qs, ") + VB::FormatFixed(rate(), 1) +
                        QStringLiteral("/hr ") + Text(rs, "Operator") + kCrLf;
            first = false;
            R = t;
            frequency = kHz;
            i = 0;
        }
        Q = t;
        ++i;
    }
    // The last run has no following row to close it, so it is written here. The cursor is past the
    // end by now, and this line names no operator.
    if (i > 10)
        text += Format(R, "yyyy-MM-dd HHmm") + QStringLiteral("Z - ") + Format(Q, "HH:mm") + QStringLiteral(", ") +
                frequencyField(frequency) + QStringLiteral(" kHz, ") + QString::number(i) + QStringLiteral(" Qs, ") +
                VB::FormatFixed(rate(), 1) + QStringLiteral("/hr") + kCrLf;
    return text;
}

QString NotesReport(const Recordset& log) {
    Recordset rs = log.Clone();
    if (rs.Eof()) return kNoContactsText;
    Recordset counter = log.Clone();
    counter.MoveLast();
    QString text = Header(TimeOf(rs), counter.RecordCount(), QStringLiteral(" Notes:"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString comment = Text(rs, "Comment");
        // Contacts without a comment are skipped, so a log without notes yields only the heading.
        if (comment.isEmpty()) continue;
        text += Text(rs, "Operator") + QLatin1Char(' ') + Format(TimeOf(rs), "yyyy-MM-dd HHmm") + QStringLiteral("Z ") +
                Text(rs, "Freq") + QLatin1Char(' ') + Text(rs, "Call") + QStringLiteral(" - ") + comment + kCrLf;
    }
    return text;
}

// ---------------------------------------------------------------- Passed QSOs

QString PassedQSOsReport() {
    // The query joins the log to itself: a call worked at 12:00 on one band and at 12:03 on
    // another is one pass, counted for the first contact's band and operator. Requiring B to be
    // later keeps a pair from being counted twice. "A." is glued to the log condition, which is
    // why that is trimmed and has to begin with a column name.
    if (LogCount() == 0) return kNoContactsText;
    // A pass: the same call worked again on another band within 299.8 seconds.
    const QString sql =
        QStringLiteral("SELECT a.operator AS Operator, a.band AS [Pass From Band], count(*) AS [Completed Passes],"
                       " sum(b.ismultiplier1) as [Mults]"
                       " FROM ZUZOR AS A, ZUZOR AS B where A.") +
        VB::Trim(Where()) +
        QStringLiteral(" and A.contestnr = B.contestnr"
                       " and A.call = b.Call"
                       " and a.band  <> b.band"
                       " and B.ts > A.ts"
                       " and B.ts < datetime(A.ts, '+299.8 seconds')"
                       " GROUP BY a.band, a.operator");
    QString text = QStringLiteral("Passed QSOs\rOperator\t   Band\tQSOs\tMults") + kCrLf;
    // The fields are read by position, so the order of the select list and of these columns must
    // change together.
    for (Recordset rs = LogCheckReportsDb().OpenRecordset(sql, RecordsetKind::Snapshot); !rs.Eof(); rs.MoveNext())
        text += VB::CStr(rs.Field(0)).left(10) + QLatin1Char('\t') + RightAligned(VB::CStr(rs.Field(1)), 10) +
                QLatin1Char('\t') + RightAligned(VB::CStr(rs.Field(2)), 5) + QLatin1Char('\t') +
                RightAligned(VB::CStr(rs.Field(3)), 5) + kCrLf;
    return text;
}

// ---------------------------------------------------------------- Unique and Suspect Calls

Recordset OpenCandidateCalls(const QString& call) {
    // The two source lists take no argument and depend on the call handed to SetCopiedCall
    // beforehand, so that has to come first. The call itself is in the list, which keeps the "in"
    // clause from being empty.
    QStringList items{call};
    items += CallSources().PartialMatchCalls();
    items += CallSources().NearLoggedCalls();
    // One placeholder per call, with the values bound in the same order, so a quote in a call
    // cannot end the SQL text.
    QStringList marks;
    QVariantList params;
    for (const QString& item : items) {
        marks << QStringLiteral("?");
        params << item;
    }
    // "distinct" gives one row per call, band and mode, so repeated contacts on the same band and
    // mode count once. The order by call is needed by the caller, which counts neighbouring rows.
    return LogCheckReportsDb().OpenRecordset(QStringLiteral("Select distinct call, band, mode from zuzor where call in (") +
                                  marks.join(QLatin1Char(',')) + QStringLiteral(") and ") + Where() +
                                  QStringLiteral(" Order by Call, Band "),
                              RecordsetKind::Snapshot, params);
}

QString UniqueCallsReport() {
    LogCheckCallSources& sources = CallSources();
    // Sorted by call so that the contacts of one call are neighbours and a group of one can be
    // recognised during a single pass.
    Recordset rs = LogCheckReportsDb().OpenRecordset(QStringLiteral("Select * from  zuzor where ") + Where() +
                                          QStringLiteral(" Order by Call "),
                                      RecordsetKind::Snapshot);
    if (rs.Eof()) return kNoContactsText;
    Recordset counter = rs.Clone();
    counter.MoveLast();
    QString text = TheContest().Description(TimeOf(rs), counter.RecordCount()) + kCrLf +
                   QStringLiteral("Contest Callsign: ") + MyCall() + kCrLf +
                   QStringLiteral("Callsigns logged once that are not in the master callsign database.") + kCrLf +
                   QStringLiteral("Possible calls from the log and the master callsign database are listed. If from") +
                   kCrLf + QStringLiteral("the log, the number of times logged is shown in parenthesis.") + kCrLf;

    auto examine = [&](const QString& x) {
        // Must precede OpenCandidateCalls, whose partial and near matches refer to the call set
        // here.
        sources.SetCopiedCall(x);
        // Any answer from the master look-up means the call is known, and a known call needs no
        // line even if it was logged once.
        if (!sources.ReadMasterDTA(x, true, kMasterChars).isEmpty()) return;
        // Ten spaces are added and the result is cut to ten, so short calls are padded and longer
        // ones shortened to keep the column.
        QString line = (x + QString(10, QLatin1Char(' '))).left(10) + QStringLiteral(" - ");
        // Each near call from the log with the number of its band-and-mode rows.
        QStringList calls;
        QList<int> counts;
        for (Recordset c = OpenCandidateCalls(x); !c.Eof(); c.MoveNext()) {
            const QString call = Text(c, "call");
            // Works only on sorted rows: a call on two bands in one mode yields two neighbouring
            // rows and is shown with "(2)".
            if (!calls.isEmpty() && calls.last() == call)
                ++counts.last();
            else {
                calls << call;
                counts << 1;
            }
        }
        for (qsizetype k = 0; k < calls.size(); ++k)
            if (calls[k] != x) line += QStringLiteral("  ") + calls[k] + QLatin1Char('(') + QString::number(counts[k]) + QLatin1Char(')');
        // The same source is asked again with the flag false; its answer is split into lines and
        // the empty ones are dropped.
        const QString master = sources.ReadMasterDTA(x, false, kMasterChars);
        for (const QString& m : master.split(kCrLf, Qt::SkipEmptyParts)) line += QStringLiteral("  ") + m;
        text += line + kCrLf;
    };

    QString groupCall;
    int groupSize = 0;
    int position = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++position) {
        const QString call = Text(rs, "Call");
        // A change of call closes the previous group. For the sorted calls A, A, B, group A ends
        // with size 2 and is passed over. The initial size 0 keeps the empty starting group from
        // being examined.
        if (call != groupCall) {
            if (groupSize == 1) examine(groupCall);
            groupCall = call;
            groupSize = 0;
        }
        ++groupSize;
        ShowProgress(QStringLiteral("Log Check QSO # "), position);
    }
    // The last group sees no change of call, so it is judged after the loop; in A, A, B this is
    // where B is examined.
    if (groupSize == 1) examine(groupCall);
    return text;
}

QString SuspectCallsReport(const Recordset& log) {
    LogCheckCallSources& sources = CallSources();
    Recordset rs = log.Clone();
    if (rs.Eof()) return kNoContactsText;
    Recordset counter = log.Clone();
    counter.MoveLast();
    QString text = Header(TimeOf(rs), counter.RecordCount(), QStringLiteral(" Suspect Calls:"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString call = Text(rs, "Call");
        QString checked = TovoLoggerCommon::NormalizedCall(call);
        if (checked.contains(QLatin1Char('/'))) {
            // Only the first two parts are considered and the longer is taken as the call:
            // "DL/XX1YY/P" and "XX1YY/P" both give "XX1YY". At equal length the second part wins.
            const QStringList parts = checked.split(QLatin1Char('/'));
            checked = parts[0].size() > parts.value(1).size() ? parts[0] : parts.value(1);
        }
        const QString message =
            sources.Checkcallsign(checked, VB::CDbl(rs.Field(QStringLiteral("Band"))), Text(rs, "Mode"));
        // A message of two characters or fewer does not count as a complaint.
        if (message.size() <= 2) continue;
        const QString master = sources.ReadMasterDTA(call, true, kMasterChars);
        // Line ends are put around both texts so that only a whole line matches: "XX1Y" is not
        // found in a list that holds just "XX1YY". The call is compared as logged, not in its
        // shortened form.
        if ((kCrLf + master + kCrLf).contains(kCrLf + call + kCrLf)) continue;
        text += Text(rs, "Operator") + QLatin1Char(' ') + Format(TimeOf(rs), "yyyy-MM-dd HHmm") + QStringLiteral("Z ") +
                Text(rs, "Freq") + QLatin1Char(' ') + call + QLatin1Char(' ') + message + kCrLf;
    }
    return text;
}

// ---------------------------------------------------------------- zones

QString VaryingZonesReport() {
    if (LogCount() == 0) return kNoContactsText;
    // Pairs a row of this log with rows of the same call in any log of the same contest name.
    // Asking for A's zone to be the lower one excludes equal zones and lists two differing rows of
    // this log once, not twice.
    const QString sql = QStringLiteral("SELECT A.ZN, A.TS, A.Call, A.ZN, B.ZN, A.Operator"
                                       " FROM ZUZOR as A INNER JOIN ZUZOR AS B ON A.Call = B.Call"
                                       " WHERE A.ZN < B.ZN and A.ContestNr=") +
                        QString::number(TheLog().ContestNR()) + QStringLiteral(" and A.ContestName = b.ContestName");
    QString text = QStringLiteral("Varying Zones\rFirst zone is zone from this contest, second zone is zone from any "
                                  "other contest or this contest.\r\r");
    // Fields 3 and 4 are the two zones. Both columns are called ZN, so they are told apart by
    // position.
    for (Recordset rs = LogCheckReportsDb().OpenRecordset(sql, RecordsetKind::Snapshot); !rs.Eof(); rs.MoveNext())
        text += Zone(rs.Field(3)) + QLatin1Char(' ') + Zone(rs.Field(4)) + QLatin1Char(' ') +
                Format(SqlToDateTime(rs.Field(1)), "yyyy-MM-dd HH:mm:ss") + QLatin1Char(' ') + VB::CStr(rs.Field(2)) +
                QStringLiteral(" logged by ") + VB::CStr(rs.Field(5)) + kCrLf;
    return text;
}

// The last filter of both passes in SuspectZonesReport: it picks the logged zone and the expected
// one by the contest's zone type, and adds a line only if they differ. A contest with another zone
// type adds nothing.
void AppendSuspectZoneLine(const Recordset& row, int cqZone, int iaruZone, QString& text) {
    const Contest& contest = TheContest();
    const QString kind = contest.ZoneType();
    // These two contests keep the zone in the section field, so it is text there and may hold
    // something other than a number.
    const bool sectionZones =
        contest.name() == QLatin1String("IARU") || contest.name() == QLatin1String("NAURYZDX");
    double logged = 0;
    int expected = 0;
    if (kind == QLatin1String("CQ")) {
        logged = VB::CDbl(row.Field(QStringLiteral("ZN")));
        expected = cqZone;
    } else if (kind == QLatin1String("IARU") && sectionZones) {
        const QString sect = Text(row, "Sect");
        if (!VB::IsNumeric(sect)) return;  // a society abbreviation
        logged = VB::Val(sect);
        expected = iaruZone;
    } else if (kind == QLatin1String("IARU")) {
        logged = VB::CDbl(row.Field(QStringLiteral("ZN")));
        expected = iaruZone;
    } else {
        return;
    }
    // The comparison is numeric, so a section of "05" agrees with an expected zone of 5.
    if (logged == expected) return;
    text += VB::FormatZeros(logged, 2) + QLatin1Char(' ') + VB::FormatZeros(expected, 2) + QLatin1Char(' ') +
            Format(TimeOf(row), "yyyy-MM-dd HH:mm:ss") + QLatin1Char(' ') + Text(row, "Freq") + QLatin1Char(' ') +
            Text(row, "Call") + QStringLiteral(" logged by ") + Text(row, "Operator") + kCrLf;
}

// Works in two passes. Countries in the severalZones list are looked up row by row, since their
// zone depends on the part of the country; for the rest a join with the country table first
// reduces the rows to those that differ. The first pass comes out complete before the second, so
// the report is in time order only within each.
QString SuspectZonesReport() {
    if (LogCount() == 0) return kNoContactsText;
    const Contest& contest = TheContest();
    const QString kind = contest.ZoneType();
    const TovoLoggerCommon::Hourglass hourglass;
    QString text = QStringLiteral("Suspect Zones\rFirst zone is zone from this contest, second zone is zone from "
                                  "cty.dat loaded ") +
                   GetCountryFileDate() +
                   QStringLiteral("\r\rDo not change zones just because it appears on this list!  These are "
                                  "SUSPECTS.\r");
    QString zoneColumn, mismatch, severalZones;
    if (kind == QLatin1String("CQ")) {
        zoneColumn = QStringLiteral("ZN");
        mismatch = QStringLiteral("(A.ZN <> B.CQZone)");
        severalZones = QStringLiteral("('BY','CE9','K','UA9','VE','VK')");
    } else if (kind == QLatin1String("IARU")) {
        const bool sectionZones =
            contest.name() == QLatin1String("IARU") || contest.name() == QLatin1String("NAURYZDX");
        zoneColumn = sectionZones ? QStringLiteral("Sect") : QStringLiteral("ZN");
        mismatch = QStringLiteral("(Val(A.Sect) <> B.IARUZone)");
        severalZones = QStringLiteral(
            "('BY','CE','CE9','CP','E5/n','E5/s','EX','JD','JT','JW','K','KH5','KL7','LU','OX','PY','R1FJ','UA','UA9',"
            "'UN','V6','VE','VK','YB')");
    } else {
        // A contest without CQ or IARU zones has nothing to compare.
        return text + QStringLiteral("This contest has no zones to check.") + kCrLf;
    }
    // Both queries are limited to this log number; it is a number turned into text, so it goes
    // into the SQL without quotes.
    const QString log = QString::number(TheLog().ContestNR());

    // Countries with several zones: the zones of the call's own part of the country.
    Recordset rs = LogCheckReportsDb().OpenRecordset(QStringLiteral("SELECT TS, Call, Freq, ") + zoneColumn +
                                          QStringLiteral(", Sect, WPXPrefix, CountryPrefix, Operator"
                                                         " FROM ZUZOR WHERE CountryPrefix IN ") +
                                          severalZones + QStringLiteral(" and ContestNr=") + log +
                                          QStringLiteral(" ORDER by TS"),
                                      RecordsetKind::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        int cq = 0, iaru = 0;
        // The look-ups run from the general to the specific: country, prefix, then the call
        // itself. They share cq and iaru, so a later one can replace what an earlier one found,
        // and changing the order would change which one wins.
        GetCountryZones(rs, cq, iaru);
        const QString country = Text(rs, "CountryPrefix");
        // The prefix zones need the row's WPX prefix; a row without one keeps its country's zones.
        if ((country == QLatin1String("CE9") || country == QLatin1String("UA") || country == QLatin1String("VE")) &&
            !Text(rs, "WPXPrefix").isEmpty())
            GetPrefixZones(rs, cq, iaru);
        if (QStringList{"BY", "K", "UA9", "RA9", "VE", "VK"}.contains(country)) GetCtyPrefixZones(rs, cq, iaru);
        GetCallZones(rs, cq, iaru);
        // For K in a contest with CQ zones the logged section decides in the end, replacing the
        // zone found from the call, since a callsign need not show where the station is. Rows
        // without a section keep the earlier result.
        if (country == QLatin1String("K") && kind == QLatin1String("CQ") && !Text(rs, "Sect").isEmpty())
            cq = TovoLoggerCommon::CQZoneFromState(Text(rs, "Sect"));
        AppendSuspectZoneLine(rs, cq, iaru, text);
    }

    // The other countries: the database join keeps only the rows that differ from the list.
    rs = LogCheckReportsDb().OpenRecordset(QStringLiteral("SELECT A.TS, A.Call, A.Freq, A.") + zoneColumn +
                                QStringLiteral(", A.CountryPrefix, A.WPXPrefix, A.Operator"
                                               " FROM ZUZOR AS A INNER JOIN CTYDAT AS B ON A.CountryPrefix = "
                                               "B.MasterPrefix WHERE  CountryPrefix NOT IN ") +
                                severalZones + QStringLiteral(" AND ") + mismatch + QStringLiteral(" AND A.ContestNr=") +
                                log + QStringLiteral(" ORDER BY A.TS"),
                            RecordsetKind::Snapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        int cq = 0, iaru = 0;
        // The join compared with the country's zone only. The zone for the call itself may differ
        // from it, so the expected values are worked out again, and a row that agrees with them is
        // dropped by AppendSuspectZoneLine.
        GetCountryZones(rs, cq, iaru);
        GetCallZones(rs, cq, iaru);
        AppendSuspectZoneLine(rs, cq, iaru, text);
    }
    return text;
}

// ---------------------------------------------------------------- cross-check

namespace {

// The extra text is appended straight after the log condition, so it must begin with a space; it
// may be a sort order or a further "and" condition.
Recordset OpenLog(const QString& more) {
    return LogCheckReportsDb().OpenRecordset(QStringLiteral("Select * from  zuzor where ") + Where() + more, RecordsetKind::Snapshot);
}

// The normalized call is the key for grouping, so rows whose calls differ only in what normalizing
// removes count as one station.
QString LogCheckStation(const Recordset& rs) { return TovoLoggerCommon::NormalizedCall(Text(rs, "Call")); }

// Loads the row into a temporary Contact so that the line has the same layout as the contest's own
// print text. The cursor stays where it is.
QString PrintLine(Recordset& rs, bool findCountry) {
    Contact contact;
    contact.FromRow(rs, findCountry);
    return contact.GenericPrintString();
}

// Counts on a clone so that rs keeps its row, which callers go on to use. They check for an empty
// recordset first, as MoveLast needs a row.
int CountOf(const Recordset& rs) {
    Recordset counter = rs.Clone();
    counter.MoveLast();
    return counter.RecordCount();
}

}  // namespace

// Expects rs on the first row of a station and leaves it on the last one, so that the caller's
// MoveNext reaches the next station. The lines are collected while walking and returned only if
// some contact differs from the one before it; otherwise the text is empty.
QString CrossCheckCallGroup(Recordset& rs) {
    QString text = kCrLf;
    const QString station = LogCheckStation(rs);
    bool differs = false;
    std::unique_ptr<Contact> previous;
    for (; !rs.Eof() && LogCheckStation(rs) == station; rs.MoveNext()) {
        auto contact = std::make_unique<Contact>();
        contact->FromRow(rs, true);
        // Comparing neighbours is enough to find out whether the group is uniform. One difference
        // marks the whole group, so the agreeing contacts are printed as well and the reader can
        // see which value is the odd one.
        if (previous && !contact->IsEqual(*previous)) differs = true;
        text += contact->GenericPrintString() + QLatin1Char(' ') + Text(rs, "Operator") + kCrLf;
        previous = std::move(contact);
    }
    // Back onto the group's last row.
    if (rs.Eof())
        rs.MoveLast();
    else
        rs.MovePrevious();
    return differs ? text : QString();
}

QString CrossCheckExchanges() {
    Recordset rs = OpenLog(QStringLiteral(" Order by Call "));
    if (rs.Eof()) return kNoContactsText;
    QString text = TheContest().Description(TimeOf(rs), CountOf(rs)) + kCrLf + MyCall() +
                   QStringLiteral(" Cross Check:") + kCrLf;
    QString previousStation;
    bool first = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString station = LogCheckStation(rs);
        // The call consumes the whole group and steps back onto its last row. The station is read
        // again afterwards, so the next pass compares with the row the cursor really stands on.
        if (first || station != previousStation) text += CrossCheckCallGroup(rs);
        first = false;
        previousStation = LogCheckStation(rs);
        ShowProgress(QStringLiteral("Log Check QSO # "), rs.AbsolutePosition());
    }
    return text;
}

QString LongDistanceQsos() {
    // Takes points as kilometres: points are whole numbers, so "more than 699" is the same as the
    // 700 in the heading. Sorted by band and then upwards, the longest distance ends each band.
    Recordset rs = OpenLog(QStringLiteral(" and Points > 699  Order by band, points "));
    // An empty text leaves the whole section, heading included, out of the combined report.
    if (rs.Eof()) return {};
    QString text = kCrLf + QStringLiteral("QSOs >= 700 km by band ") + kCrLf + kCrLf;
    for (; !rs.Eof(); rs.MoveNext())
        text += PrintLine(rs, true) + QStringLiteral(" Op: ") + Text(rs, "Operator") + kCrLf;
    return text;
}

QString CrossCheckGrids() {
    Recordset rs = OpenLog(QStringLiteral(" Order by Call "));
    if (rs.Eof()) return {};
    QString text = TheContest().Description(TimeOf(rs), CountOf(rs)) + kCrLf + kCrLf + MyCall() +
                   QStringLiteral(" Cross Check Grid (only consecutive rows with differences shown):") + kCrLf;
    QString previousStation, previousLine;
    QVariant previousGrid;
    for (bool first = true; !rs.Eof(); rs.MoveNext(), first = false) {
        const QString station = LogCheckStation(rs);
        const QVariant grid = rs.Field(QStringLiteral("GridSquare"));
        const QString line = PrintLine(rs, true);
        // Only a row and its direct predecessor are compared: grids X, X, Y for one station print
        // the second and third rows. A missing grid is no difference, and since it becomes the
        // previous value, the row after it is not compared either.
        if (!first && station == previousStation && !grid.isNull() && !previousGrid.isNull() &&
            grid.toString() != previousGrid.toString())
            text += kCrLf + previousLine + kCrLf + line + kCrLf;
        previousStation = station;
        previousGrid = grid;
        previousLine = line;
    }
    return text + kCrLf;
}

QString GridsWithSeveralCalls() {
    // Sorted by grid first, so the stations that share a grid are neighbours and one look back is
    // enough.
    Recordset rs = OpenLog(QStringLiteral(" Order by GridSquare, Call "));
    if (rs.Eof()) return {};
    QString text = TheContest().Description(TimeOf(rs), CountOf(rs)) + kCrLf + kCrLf + MyCall() +
                   QStringLiteral(" GridSquares logged with multiple calls:") + kCrLf;
    QString previousStation, previousCall, previousLine, lastListed;
    QVariant previousGrid;
    for (bool first = true; !rs.Eof(); rs.MoveNext(), first = false) {
        const QString station = LogCheckStation(rs);
        const QString call = Text(rs, "Call");
        const QVariant grid = rs.Field(QStringLiteral("GridSquare"));
        const QString line = PrintLine(rs, true);
        if (!first && station != previousStation && !grid.isNull() && !previousGrid.isNull() &&
            grid.toString() == previousGrid.toString()) {
            // Keeps a row from being printed twice when more than two calls share a grid. For
            // calls A, B, C the first hit prints A and B, the second finds B already listed and
            // adds only C.
            if (previousCall != lastListed) text += kCrLf + previousLine + kCrLf;
            text += line + kCrLf;
            lastListed = call;
        }
        previousStation = station;
        previousCall = call;
        previousGrid = grid;
        previousLine = line;
    }
    return text + kCrLf;
}

QString CheckGridsAgainstCallHistory() {
    Recordset rs = OpenLog(QStringLiteral(" Order by band, Call "));
    if (rs.Eof()) return {};
    QString text = kCrLf + QStringLiteral("Suspect Calls & Grids ") + kCrLf + kCrLf;
    for (int position = 0; !rs.Eof(); rs.MoveNext(), ++position) {
        ShowProgress(QStringLiteral("Call History Check QSO # "), position);
        Contact contact;
        contact.FromRow(rs, false);
        const QVariant gridValue = rs.Field(QStringLiteral("GridSquare"));
        // Looked up by the call as the Contact holds it after loading the row. Calls without a
        // history row, and contacts without a grid, have nothing to compare and are passed over.
        Recordset history = OpenCallHistRow(contact.CallSign());
        if (!history.IsOpen() || history.Eof() || gridValue.isNull()) continue;
        const QVariant l1 = history.Field(QStringLiteral("Locator1"));
        const QVariant l2 = history.Field(QStringLiteral("Locator2"));
        // A missing locator on either side is no evidence of a wrong one.
        if (l1.isNull() || l2.isNull()) continue;
        const QString grid = gridValue.toString();
        // One matching locator is enough, as a station may be known from two places. The texts
        // must agree exactly, including case and length.
        if (l1.toString() == grid || l2.toString() == grid) continue;
        text += QStringLiteral("Warning, locator does not match either locator in call history") + kCrLf;
        text += contact.GenericPrintString() + QStringLiteral(" Op: ") + Text(rs, "Operator") + kCrLf;
        text += QStringLiteral("History Call: ") + Text(history, "Call") + QStringLiteral(" -> ") + l1.toString() +
                QLatin1Char(' ') + l2.toString() + kCrLf;
        text += QStringLiteral("Calls matching locator ") + grid + QStringLiteral(" from call history") + kCrLf;
        const QString trimmed = VB::Trim(grid);
        // Lists who else is known at the logged locator, which can point to a miscopied call
        // rather than a wrong grid. The same value is bound twice, once for each locator column.
        Recordset matches = LogCheckReportsDb().OpenRecordset(
            QStringLiteral("Select * from CallHist where Locator1 = ? or Locator2 = ? order by call"),
            RecordsetKind::Snapshot, {trimmed, trimmed});
        if (matches.Eof()) text += QStringLiteral("None") + kCrLf;
        for (; !matches.Eof(); matches.MoveNext())
            text += QStringLiteral("History Call: ") + Text(matches, "Call") + QStringLiteral(" -> ") +
                    Text(matches, "Locator1") + QLatin1Char(' ') + Text(matches, "Locator2") + kCrLf;
        text += kCrLf;
    }
    return text;
}

// The exchange check comes first and gives the no-contacts text for an empty log. The other parts
// return an empty text in that case, so the message stands alone. The distance and grid parts are
// added only for VHF and UHF contests, the history check only when the grid field is shown.
QString CrossCheckReport(bool gridFieldShown) {
    QString text = CrossCheckExchanges();
    if (TheContest().IsVhfUhf()) text += LongDistanceQsos() + CrossCheckGrids() + GridsWithSeveralCalls();
    if (gridFieldShown) text += CheckGridsAgainstCallHistory();
    return text;
}

}  // namespace DBInterface
