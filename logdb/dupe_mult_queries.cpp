#include "logdb/dupe_mult_queries.h"

#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/number_utils.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/globals.h"
#include "logdb/off_land_rows.h"
#include "logdb/walked_rows.h"

namespace DBInterface {

namespace {

using TovoLoggerCommon::kTracePerformance;

// Whether each multiplier kind already reported an empty quoted value in this run.
bool gMultSearchReported[3] = {false, false, false};

const QString kPhoneModes = QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB' or Mode = 'FM')");

Contest* CurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }

ContestInstance* DupeMultQueriesCurrentLog() { return gStation ? gStation->CurrentContestInstanceObject() : nullptr; }

// The columns that multiplier conditions compare, each indexed within its log so that a
// test reads only the rows of that one value.
const char* const kMultiplierColumns[] = {"CountryPrefix", "Sect", "WPXPrefix", "Exchange1", "GridSquare"};

void EnsureQueryIndexes(Database& db) {
    if (db.IsReadOnly()) return;
    for (const char* column : kMultiplierColumns) {
        try {
            db.ExecuteStrict(QStringLiteral("CREATE INDEX IF NOT EXISTS ZUZORLog%1 ON ZUZOR (ContestNR, %1)")
                                 .arg(QLatin1String(column)));
        } catch (const std::exception&) {
            // An older log without the column, or one locked by another program: the
            // queries still answer, only slower.
        }
    }
}

Database& DupeMultQueriesLogDatabase() {
    const std::shared_ptr<Database>& shared = gLogDatabaseRef ? gLogDatabaseRef : gLogDatabase;
    if (!shared) throw DatabaseError(QStringLiteral("No log database is open."), ErrNumber::ObjectNotSet);
    // Asked for every test: the database last indexed is known by its address while it lives,
    // without taking a reference each time.
    static std::weak_ptr<Database> indexed;
    static const Database* indexedAt = nullptr;
    if (indexedAt != shared.get() || indexed.expired()) {
        indexed = shared;
        indexedAt = shared.get();
        EnsureQueryIndexes(*shared);
    }
    return *shared;
}

bool IsContact(const ContactFields& o) { return o.FieldsKind() == ContactFields::Kind::Contact; }

// The object's band as the column holds it, written with two decimals and a point. The tests
// of one contact ask for it several times.
QString BandText(const ContactFields& o) {
    thread_local double lastBand = -1;
    thread_local QString lastText;
    const double band = TovoLoggerCommon::BandFromFreq(o.Freq());
    if (band != lastBand || lastText.isNull() || (band == 0 && std::signbit(band) != std::signbit(lastBand))) {
        lastText = TovoLoggerCommon::DotDecimal(band);
        lastBand = band;
    }
    return lastText;
}

// The time a stored contact is compared below: one second before its own.
QDateTime BeforeOwnTime(const ContactFields& o) { return o.Timestamp().addSecs(-1); }

// The contact the operator is entering: a radio's contact of the station, not a stored row
// opened for quick edit. Every contact of the log counts against it whatever its stamp, its
// own row aside once stored: a contact another computer stamped ahead of this one's clock
// has been worked all the same. A stored contact (rescored, edited, received) looks only
// backwards, so that of two contacts the earlier one counts.
bool IsBeingEntered(const ContactFields& o) {
    if (!gStation || !IsContact(o)) return false;
    for (const int radio : {1, 2}) {
        const Contact* c = gStation->CurrentContact(radio).get();
        if (c && static_cast<const ContactFields*>(c) == &o) return c->rs() == nullptr;
    }
    return false;
}

// The time condition of a contact's multiplier question: the rows before it, or for the
// contact being entered every row but its own.
void AppendOwnTimeCondition(const ContactFields& o, LogQuery* q) {
    if (IsBeingEntered(o)) {
        q->sql += QStringLiteral(" and not (TS = ? and Call = ?) ");
        q->params << o.Timestamp() << o.CallSign();
    } else {
        q->sql += QStringLiteral(" and TS < ? ");
        q->params << BeforeOwnTime(o);
    }
}

// Rows of the query, counted up to `limit`; fromWalk tells whether the walk in progress
// answered (the database did otherwise).
int CountRows(const LogQuery& q, int limit, bool* fromWalk = nullptr) {
    if (fromWalk) *fromWalk = false;
    if (WalkedRows* walk = WalkedRows::Active())
        if (const auto n = walk->CountRows(DupeMultQueriesLogDatabase(), q, limit)) {
            if (fromWalk) *fromWalk = true;
            return *n;
        }
    if (limit == 1)
        return DupeMultQueriesLogDatabase()
            .Scalar(QStringLiteral("SELECT EXISTS (") + q.sql + QLatin1Char(')'), q.params)
            .toInt();
    return DupeMultQueriesLogDatabase()
        .Scalar(QStringLiteral("SELECT count(*) FROM (") + q.sql + QStringLiteral(" LIMIT ") + QString::number(limit) +
                    QLatin1Char(')'),
                q.params)
        .toInt();
}

bool HasRows(const LogQuery& q, bool* fromWalk = nullptr) { return CountRows(q, 1, fromWalk) > 0; }

// Everything a dupe question reads of the object, its contest and the station: equal inputs
// make the same question.
struct DupeInputs {
    QString call;
    QString otherOrder;  // the call with its country prefix on the other side; "" for none
    QString condition;  // the contest's own fragment, or its own query after "SqlStr= "
    bool waeContacts = false;
    QString band;        // null: not compared per band
    QString modePart;    // the mode fragment; with modeBound, " and Mode = ?"
    bool modeBound = false;
    QString mode;
    bool roverBound = false;
    QString rover;
    bool isContact = false;
    bool entered = false;  // the contact being entered: every row but its own counts
    QDateTime before;      // entered: its own time; otherwise one second before it
    int sessionBounds = 0;  // 0: none, 1: after sessionFrom, 2: between sessionFrom and sessionTo
    QDateTime sessionFrom, sessionTo;

    bool operator==(const DupeInputs&) const = default;
};

// The dupe-reset session's window for the object.
void ReadSessionWindow(const ContactFields& o, DupeInputs* in) {
    if (!gResetDupesTimeSource) return;
    const QDateTime r = gResetDupesTimeSource();
    static const QDateTime kNoSession(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    if (!r.isValid() || r == kNoSession) return;
    if (!IsContact(o) || in->entered || o.Timestamp() > r) {
        in->sessionBounds = 1;
        in->sessionFrom = r;
        return;
    }
    // An older contact (edited or rescored) is compared within the session it fell in: the
    // sessions run back from the current one's start in steps of the session length.
    const int minutes = gTourDurationMinSource ? gTourDurationMinSource() : 0;
    if (minutes <= 0) return;  // sessions of no length: the whole log counts
    const qint64 length = qint64(minutes) * 60000;
    const qint64 behind = o.Timestamp().msecsTo(r);
    const qint64 steps = behind <= 0 ? 0 : (behind + length - 1) / length;
    const QDateTime t = r.addMSecs(-steps * length);
    in->sessionBounds = 2;
    in->sessionFrom = t;
    in->sessionTo = steps == 0 ? r : t.addMSecs(length);
}

struct MultKind {
    const char* selectText;
    const char* diagnosticText;
    const char* traceName;
    const char* traceEndName;
};

const MultKind kMultKinds[3] = {
    {"select ts from ZUZor where ", ": IsMultiplier search string - ", "IsMultiplier", "IsMultiplier"},
    {"Select Call from ZUZor where ", ": IsMultiplierTwo search string - ", "IsMultiplierTwo", "IsMultiplierTwo"},
    {"Select Call from ZUZor where ", ": IsMultiplierThree search string - ", "IsMultiplierThree",
     "End isMultiplierThree"},
};

// Whether a condition holds two quotes in a row: an empty quoted value (or a doubled quote).
// Asked for every multiplier question: a plain scan.
bool HasEmptyQuotedValue(QStringView condition) {
    for (qsizetype i = 1; i < condition.size(); ++i)
        if (condition[i] == u'\'' && condition[i - 1] == u'\'') return true;
    return false;
}

// The last answer of one kind of question while a walk scores one contact. A contact is asked
// the same question several times (for its points, whether it may be worked, the row it
// writes), and the rows before it stay as they are meanwhile.
template <typename Inputs>
class RememberedAnswer {
public:
    // The answer kept for the same inputs on the walk's current step, if any.
    const bool* Find(const WalkedRows* walk, const Inputs& inputs) const {
        return walk && m_step == walk->Step() && m_inputs == inputs ? &m_answer : nullptr;
    }
    // Only the walk's own answers are kept: a question it leaves to the database may look
    // at rows that change while the contact is scored.
    void Keep(const WalkedRows* walk, bool fromWalk, Inputs inputs, bool answer) {
        if (!walk || !fromWalk) {
            m_step = 0;
            return;
        }
        m_step = walk->Step();
        m_inputs = std::move(inputs);
        m_answer = answer;
    }

private:
    quint64 m_step = 0;  // WalkedRows::Step() of the answer; 0: none
    Inputs m_inputs;
    bool m_answer = false;
};

// What a multiplier question reads of the object besides its contest.
struct MultiplierInputs {
    QString condition;
    bool isContact = false;
    bool entered = false;
    QDateTime time;
    QString band;
    QString mode;

    bool operator==(const MultiplierInputs&) const = default;
};
RememberedAnswer<MultiplierInputs> gRememberedMultipliers[3];

bool IsNewMultiplier(ContactFields& o, int kind) {
    if (const bool* known = o.KnownMultiplier(kind)) return *known;
    const MultKind& k = kMultKinds[kind - 1];
    // The trace names are made only while the trace is on: this runs for every contact of a
    // rescore, several times.
    const bool traced = (gTraceLevel & kTracePerformance) != 0;
    if (traced) TovoLoggerCommon::TraceStart(QLatin1String(k.traceName), kTracePerformance);
    Contest* contest = CurrentContest();
    if (!contest) {
        if (traced) TovoLoggerCommon::TraceEnd(QLatin1String(k.traceName), kTracePerformance);
        return false;
    }
    // A contact on a band or in a mode the contest does not count is logged, but stands for nothing.
    if (!contest->NotCounted(o.Freq(), o.Mode()).isEmpty()) {
        if (traced) TovoLoggerCommon::TraceEnd(QLatin1String(k.traceName), kTracePerformance);
        return false;
    }
    const int per = contest->IsMultPer(kind);
    const QString f = kind == 1 ? contest->MultSqlString(o)
                                : (kind == 2 ? contest->MultSqlString2(o) : contest->MultSqlString3(o));
    if (!gMultSearchReported[kind - 1] && HasEmptyQuotedValue(f)) {
        CommonWithVemb::WriteErrorLog(contest->name() + QLatin1String(k.diagnosticText) + f);
        gMultSearchReported[kind - 1] = true;
    }
    if (f == QLatin1String("EXIT") || f.isEmpty() || per == 0) {
        if (traced) TovoLoggerCommon::TraceEnd(QLatin1String(k.traceName), kTracePerformance);
        return false;
    }
    MultiplierInputs in;
    in.condition = f;
    in.isContact = IsContact(o);
    if (in.isContact) in.time = o.Timestamp();
    in.entered = IsBeingEntered(o);
    if (per == 1 || per == 3) in.band = BandText(o);
    // The mode condition is a fragment of its own: its value is quoted there.
    if (per == 2 || per == 3) in.mode = ModeSqlString(o);

    bool isNew;
    WalkedRows* walk = WalkedRows::Active();
    RememberedAnswer<MultiplierInputs>& remembered = gRememberedMultipliers[kind - 1];
    if (const bool* known = remembered.Find(walk, in)) {
        isNew = *known;
    } else {
        LogQuery q;
        // Room for the conditions added below, so the text is not copied as it grows.
        q.sql.reserve(256 + f.size());
        q.sql += QLatin1String(k.selectText);
        q.sql += CountedStations(f, o.CallSign());
        // A row that is in the log but not in the contest (a station the contest does not
        // allow, a dupe) stands for nothing.
        q.sql += QLatin1String(" and ");
        q.sql += QLatin1String(kCountsNothingFunction);
        q.sql += QLatin1String("(ContactType) = 0 and ");
        q.sql += contest->SQLWhereString();
        if (in.isContact) AppendOwnTimeCondition(o, &q);
        if (!in.band.isNull()) {
            q.sql += QLatin1String(" and band = ");
            q.sql += in.band;
        } else {
            // Across bands, a row logged on a band the contest does not count stands for nothing.
            q.sql += contest->CountedBandsClause();
        }
        // Nor does a row logged in a mode the contest does not count.
        q.sql += contest->CountedModesClause();
        q.sql += in.mode;

        bool fromWalk = false;
        const ContestInstance* log = DupeMultQueriesCurrentLog();
        if (kind == 1 && log && log->ContestName() == QLatin1String("RSGBBERU")) {
            // A multiplier of this contest counts until it has been worked three times.
            isNew = CountRows(q, 3, &fromWalk) < 3;
        } else {
            isNew = !HasRows(q, &fromWalk);
        }
        remembered.Keep(walk, fromWalk, std::move(in), isNew);
    }
    if (traced) TovoLoggerCommon::TraceEnd(QLatin1String(k.traceEndName), kTracePerformance);
    if (kind == 1 && (gTraceLevel & TovoLoggerCommon::kTraceGeneral) != 0) {
        const Database::ReadCounters reads = DupeMultQueriesLogDatabase().ReadStatistics();
        TovoLoggerCommon::TraceLine(QStringLiteral("IsMultiplier reads: %1 from disk, %2 from cache")
                                        .arg(reads.diskReads)
                                        .arg(reads.cacheReads),
                                    TovoLoggerCommon::kTraceGeneral);
    }
    TovoLoggerCommon::CheckEscapeWhileSending();
    return isNew;
}

}  // namespace

namespace {

// The inputs of the object's dupe question; false when the answer needs no question, and
// then answer holds it.
bool ReadDupeInputs(ContactFields& o, DupeInputs* in, bool* answer) {
    *answer = false;
    in->call = o.CallSign();
    if (in->call.isEmpty()) return false;
    in->otherOrder = TovoLoggerCommon::OtherWrittenOrder(in->call);
    in->isContact = IsContact(o);
    if (in->isContact && (o.Exchange1() == QLatin1String("SQTC") || o.Exchange1() == QLatin1String("RQTC"))) return false;
    if (in->call.startsWith(QLatin1String("Busy"))) {
        *answer = true;
        return false;
    }
    Contest* contest = CurrentContest();
    if (!contest || contest->IsAllDupesAllowed()) return false;

    in->condition = contest->DupeSqlString(o);
    if (!in->condition.startsWith(QLatin1String("SqlStr= "))) {
        in->waeContacts = contest->name().startsWith(QLatin1String("WAE"));
        if (contest->IsEachBand()) {
            in->band = BandText(o);
        } else if (contest->IsEachBandMode()) {
            in->band = BandText(o);
            if (TovoLoggerCommon::IsMultiModeContest()) {
                const QString mode = o.Mode();
                const QString digital = contest->DigitalModeSqlString(o);
                if (mode == QLatin1String("FM") || mode.endsWith(QLatin1String("SB"))) {
                    in->modePart = kPhoneModes;
                } else if (!digital.isEmpty()) {
                    in->modePart = digital;
                } else {
                    in->modeBound = true;
                    in->mode = mode;
                }
            }
        }
    }
    const ContestInstance* log = DupeMultQueriesCurrentLog();
    if (log && log->IsRoverMode() && gStation && !gStation->RoverQTH().isEmpty()) {
        in->roverBound = true;
        in->rover = in->isContact ? o.RoverLocation() : gStation->RoverQTH();
    }
    if (in->isContact) {
        in->entered = IsBeingEntered(o);
        in->before = in->entered ? o.Timestamp() : BeforeOwnTime(o);
    }
    ReadSessionWindow(o, in);
    return true;
}

LogQuery DupeQueryOf(const DupeInputs& in) {
    LogQuery q;
    q.params.reserve(6);
    q.params << in.call;
    q.sql.reserve(400 + in.condition.size());
    // The same station written with its country prefix on the other side of the call.
    if (in.otherOrder.isEmpty()) {
        q.sql += QLatin1String("select ts from ZUZor where Call = ? and ");
    } else {
        q.sql += QLatin1String("select ts from ZUZor where (Call = ? or Call = ?) and ");
        q.params << in.otherOrder;
    }
    const Contest* contest = CurrentContest();
    q.sql += contest->SQLWhereString();
    if (in.condition.startsWith(QLatin1String("SqlStr= "))) {
        // The contest's own query, or the call anywhere in the log.
        if (in.condition.size() >= 9) q = {in.condition.mid(8), {}};
    } else {
        // A row that is in the log but not in the contest (a dupe, a station the contest does
        // not allow, a band or mode outside it) makes no later contact a dupe.
        q.sql += QLatin1String(" and ");
        q.sql += QLatin1String(kCountsNothingFunction);
        q.sql += QLatin1String("(ContactType) = 0");
        if (in.band.isNull()) q.sql += contest->CountedBandsClause();
        q.sql += contest->CountedModesClause();
        if (in.waeContacts) q.sql += QLatin1String(" and Exchange1 = 'QSO'");
        if (!in.band.isNull()) {
            q.sql += QLatin1String(" and band = ");
            q.sql += in.band;
        }
        if (in.modeBound) {
            q.sql += QLatin1String(" and Mode = ?");
            q.params << in.mode;
        } else {
            q.sql += in.modePart;
        }
        q.sql += in.condition;
    }
    if (in.roverBound) {
        q.sql += QLatin1String(" and RoverLocation = ?");
        q.params << in.rover;
    }
    if (in.isContact) {
        // The call is bound above: the contact's own row, once stored, is the one at its time.
        q.sql += in.entered ? QLatin1String(" and TS <> ?") : QLatin1String(" and TS < ?");
        q.params << in.before;
    }
    if (in.sessionBounds == 1) {
        q.sql += QLatin1String(" and TS > ?");
        q.params << in.sessionFrom;
    } else if (in.sessionBounds == 2) {
        q.sql += QLatin1String(" and TS > ? and TS < ?");
        q.params << in.sessionFrom << in.sessionTo;
    }
    return q;
}

RememberedAnswer<DupeInputs> gRememberedDupe;

}  // namespace

LogQuery DupeQuery(ContactFields& o, bool* answer) {
    DupeInputs in;
    if (!ReadDupeInputs(o, &in, answer)) return {};
    return DupeQueryOf(in);
}

bool IsDuplicate(ContactFields& o) {
    const QString name = QStringLiteral("IsDuplicate");
    bool answer = false;
    // The quick answers come before the trace starts.
    const QString call = o.CallSign();
    if (call.isEmpty() ||
        (IsContact(o) && (o.Exchange1() == QLatin1String("SQTC") || o.Exchange1() == QLatin1String("RQTC"))))
        return false;
    TovoLoggerCommon::TraceScope trace(name, kTracePerformance);
    DupeInputs in;
    if (!ReadDupeInputs(o, &in, &answer)) return answer;
    WalkedRows* walk = WalkedRows::Active();
    if (const bool* known = gRememberedDupe.Find(walk, in)) return *known;
    bool fromWalk = false;
    const bool isDupe = HasRows(DupeQueryOf(in), &fromWalk);
    gRememberedDupe.Keep(walk, fromWalk, std::move(in), isDupe);
    return isDupe;
}

bool IsMultiplier(ContactFields& o) { return IsNewMultiplier(o, 1); }

bool IsMultiplierTwo(ContactFields& o) { return IsNewMultiplier(o, 2); }

bool IsMultiplierThree(ContactFields& o) { return IsNewMultiplier(o, 3); }

QString ModeSqlString(ContactFields& o) {
    const QString mode = o.Mode();
    if (mode == QLatin1String("USB") || mode == QLatin1String("LSB") || mode == QLatin1String("FM")) return kPhoneModes;
    static const QStringList kDigitalAndCW = {QStringLiteral("RTTY"), QStringLiteral("PSK31"), QStringLiteral("PSK63"),
                                              QStringLiteral("PSK125"), QStringLiteral("CW")};
    if (kDigitalAndCW.contains(mode)) {
        if (Contest* contest = CurrentContest()) {
            const QString digital = contest->DigitalModeSqlString(o);
            if (!digital.isEmpty()) return digital;
        }
    }
    return QStringLiteral(" and Mode = ") + SqlText(mode);
}

bool IsNewSectMult(ContactFields& o, const QString& section, const QString& section2, const QString& countryPrefix) {
    Contest* contest = CurrentContest();
    if (!contest) return false;
    const int per = contest->IsMultPer(1);
    LogQuery q{QStringLiteral("select ts from ZUZor where ") + contest->SQLWhereString(), {}};
    // A row in the log but not in the contest stands for no section.
    q.sql += QStringLiteral(" and ") + QLatin1String(kCountsNothingFunction) + QStringLiteral("(ContactType) = 0");
    if (per != 1 && per != 3) q.sql += contest->CountedBandsClause();
    q.sql += contest->CountedModesClause();
    if (section2.isEmpty()) {
        q.sql += QStringLiteral(" and Sect = ?");
        q.params << section;
    } else {
        // Either section of the state counts as the state worked.
        q.sql += QStringLiteral(" and (Sect = ? or Sect = ?)");
        q.params << section << section2;
    }
    if (!countryPrefix.isEmpty()) {
        q.sql += QStringLiteral(" and CountryPrefix = ?");
        q.params << countryPrefix;
    }
    // A station at sea or in the air stands for no section of a station on land.
    if (!TovoLoggerCommon::IsMobileOffLand(o.CallSign()))
        q.sql += QStringLiteral(" and ") + QLatin1String(TovoLoggerCommon::kMobileOffLandFunction) + QStringLiteral("(Call) = 0");
    if (IsContact(o)) AppendOwnTimeCondition(o, &q);
    if (per == 1) {
        q.sql += QStringLiteral(" and band = ") + BandText(o);
    } else if (per == 2) {
        q.sql += ModeSqlString(o);
    } else if (per == 3) {
        q.sql += QStringLiteral(" and band = ") + BandText(o);
        if (o.Mode().right(2) == QLatin1String("SB")) {
            q.sql += QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB')");
        } else {
            q.sql += QStringLiteral(" and Mode = ?");
            q.params << o.Mode();
        }
    }
    const bool isNew = !HasRows(q);
    TovoLoggerCommon::CheckEscapeWhileSending();
    return isNew;
}

Recordset GetWorkedBandModes(const QString& condition, const QString& askingCall) {
    Contest* contest = CurrentContest();
    const ContestInstance* log = DupeMultQueriesCurrentLog();
    const QString where = contest ? contest->SQLWhereString() : (log ? log->SQLWhereString() : QString());
    const bool withCall = log && log->ContestName() == QLatin1String("RSGBBERU");
    const QString sql = (withCall ? QStringLiteral("SELECT DISTINCT Band, mode, Call from ZUZOR ")
                                  : QStringLiteral("SELECT DISTINCT Band, mode from ZUZOR ")) +
                        QStringLiteral("Where") + where + QStringLiteral(" and ") + CountedStations(condition, askingCall) +
                        // A row in the log but not in the contest has worked nothing.
                        QStringLiteral(" and ") + QLatin1String(kCountsNothingFunction) +
                        QStringLiteral("(ContactType) = 0") +
                        (contest ? contest->CountedBandsClause() + contest->CountedModesClause() : QString());
    Database& db = DupeMultQueriesLogDatabase();
    return db.OpenRecordset(sql, RecordsetKind::Snapshot);
}

void ResetMultiplierDiagnostics() {
    for (bool& reported : gMultSearchReported) reported = false;
}

}  // namespace DBInterface
