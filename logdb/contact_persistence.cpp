#include "logdb/contact_persistence.h"

#include <optional>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/date_utils.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/aside_query.h"
#include "logdb/contact.h"
#include "logdb/crc32.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_window_services.h"
#include "logdb/sql_internal.h"
#include "logdb/walked_rows.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "core/station_services.h"

namespace DBInterface {

namespace {

constexpr int kSliceSeconds = 10 * 60;

Database& LogDb() {
    if (!gLogDatabase) throw ObjectNotSetError();
    return *gLogDatabase;
}

const ContestInstance& CurrentLog() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!log) throw ObjectNotSetError();
    return *log;
}

QString CurrentContestName() {
    const auto c = gStation ? gStation->CurrentContest() : nullptr;
    return c ? c->name() : QString();
}

int MyStationNr() {
    return RunningNetworkStationNr().value_or(0);
}

QString StationCondition(bool networkFlag) {
    return networkFlag ? QStringLiteral(" AND NetworkedCompNr = ?") : QStringLiteral(" AND RadioNR = ?");
}

// The bounds of a slice as bound values.
QVariantList SliceBounds(const QDateTime& s) {
    return {DateTimeToSql(s), DateTimeToSql(s.addSecs(kSliceSeconds))};
}

// One form for every value on every computer: numbers in the C locale with a point and no
// grouping, whole numbers without a fraction.
QString ChecksumValueText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return QString::number(v.toLongLong());
        case QMetaType::QDateTime:
            return TovoLoggerCommon::FormatDateTime(v.toDateTime());
        default:
            return v.toString();
    }
}

// The walk's column numbers in the order the writer names them; the writer names the same
// columns in the same order for every row, by literals.
using WalkedColumnOrder = QVector<QPair<const char*, int>>;

// A rescored row written through the walk: only the fields whose stored value changes, and
// the walk keeps what was stored for the tests of the later rows.
class WalkedRowSink : public ContactRowSink {
public:
    // columns: the walk's column numbers, shared by its rows; changes: an empty list that the
    // walk's rows share, so it is not grown anew for each.
    WalkedRowSink(WalkedRows& walked, int position, WalkedColumnOrder& columns, QVector<WalkedRows::Change>& changes)
        : m_walked(walked), m_position(position), m_changes(changes), m_columns(columns) {
        m_changes.clear();
    }
    QVariant StoredTimestamp() override { return m_walked.Value(m_position, Column("TS")); }
    void SetField(const char* column, const QVariant& value) override {
        const int c = Column(column);
        Record(c, Internal::SameStoredValue(m_walked.Value(m_position, c), value), [&] { return value; });
    }
    // As SetField, compared as SameStoredValue compares: a text equals only a stored text,
    // a number any stored number of the same value.
    void SetText(const char* column, const QString& value) override {
        const int c = Column(column);
        const QVariant& stored = m_walked.Value(m_position, c);
        const bool same =
            stored.typeId() == QMetaType::QString && *static_cast<const QString*>(stored.constData()) == value;
        Record(c, same, [&] { return QVariant(value); });
    }
    void SetWhole(const char* column, int value) override {
        const int c = Column(column);
        Record(c, SameStoredNumber(m_walked.Value(m_position, c), value), [&] { return QVariant(value); });
    }
    // A time as its stored text compares: the text written straight into a buffer.
    void SetTime(const char* column, const QDateTime& value) override {
        const int c = Column(column);
        const QVariant& stored = m_walked.Value(m_position, c);
        char16_t text[19];
        if (stored.typeId() == QMetaType::QString && value.isValid() &&
            TovoLoggerCommon::WriteDateTime(value.toUTC(), text) &&
            QStringView(*static_cast<const QString*>(stored.constData())) == QStringView(text, 19)) {
            Record(c, true, [&] { return QVariant(value); });
            return;
        }
        Record(c, Internal::SameStoredValue(stored, QVariant(value)), [&] { return QVariant(value); });
    }
    void SetReal(const char* column, double value) override {
        const int c = Column(column);
        Record(c, SameStoredNumber(m_walked.Value(m_position, c), value), [&] { return QVariant(value); });
    }
    void Update() override {
        m_walked.Store(m_position, m_changes);
        m_changes.clear();
    }
    void CancelUpdate() override { m_changes.clear(); }

private:
    static bool SameStoredNumber(const QVariant& stored, double value) {
        switch (stored.typeId()) {
        case QMetaType::LongLong:
            return double(*static_cast<const qlonglong*>(stored.constData())) == value;
        case QMetaType::Double:
            return *static_cast<const double*>(stored.constData()) == value;
        default:
            return Internal::SameStoredValue(stored, QVariant(value));
        }
    }
    template <typename MakeValue>
    void Record(int c, bool same, MakeValue&& value) {
        for (qsizetype i = 0; i < m_changes.size(); ++i)
            if (m_changes[i].column == c) {
                if (same)
                    m_changes.remove(i);
                else
                    m_changes[i].value = value();
                return;
            }
        if (!same) m_changes.append({c, value()});
    }
    int Column(const char* name) {
        if (m_next < m_columns.size() && m_columns[m_next].first == name) return m_columns[m_next++].second;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].first == name) {
                m_next = i + 1;
                return m_columns[i].second;
            }
        const int c = m_walked.ColumnOf(QLatin1String(name));
        if (c < 0)
            throw DatabaseError(QStringLiteral("Item not found in this collection: %1").arg(QLatin1String(name)),
                                DbErrNumber::ItemNotFound);
        m_columns.append({name, c});
        m_next = m_columns.size();
        return c;
    }

    WalkedRows& m_walked;
    int m_position;
    QVector<WalkedRows::Change>& m_changes;
    WalkedColumnOrder& m_columns;
    qsizetype m_next = 0;
};

}  // namespace

void CreateCurrentContest() {
    CommonWithVemb::Guard("EntryWindow", "CreateCurrentContest", [] {
        Database& db = LogDb();
        try {
            db.DeleteSavedQuery(QStringLiteral("CurrentContest"));
        } catch (...) {
            // It may not exist yet.
        }
        db.CreateSavedQuery(QStringLiteral("CurrentContest"),
                            QStringLiteral("SELECT * FROM ZUZOR WHERE") + CurrentLog().SQLWhereString());
    });
}

std::shared_ptr<ContestInstance> GetContestInstance(const QString& contestName, const QString& startDate,
                                                    int contestNr) {
    Recordset rs;
    if (contestNr == -99999) {
        const QString day = TovoLoggerCommon::FormatDate(VB::CDate(startDate));
        rs = LogDb().OpenRecordset(QStringLiteral("SELECT * FROM ContestInstance WHERE ContestName = ? AND "
                                                  "datetime(StartDate) = datetime(?)"),
                                   RecordsetKind::Snapshot, {contestName, day});
    } else {
        rs = LogDb().OpenRecordset(QStringLiteral("SELECT * FROM ContestInstance WHERE ContestNr = ?"),
                                   RecordsetKind::Snapshot, {contestNr});
    }
    if (rs.Bof() && rs.Eof()) return nullptr;
    rs.MoveFirst();
    auto log = std::make_shared<ContestInstance>();
    log->FromRow(rs);
    return log;
}

void UnDeleteContact() {
    CommonWithVemb::Guard("EntryWindow", "UnDeleteContact", [] {
        Database& db = LogDb();
        const int focus = gStation ? gStation->FocusWindowNr() : 1;
        // The latest deleted row: by time stamp, and of rows with the same time the one stored last.
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT rowid AS DeletedRow, Call, TS FROM ZUZOR WHERE ContestNR = -1 AND RadioNR = ? "
                           "AND ContestName = ? ORDER BY TS DESC, rowid DESC LIMIT 1"),
            RecordsetKind::Snapshot, {focus, CurrentContestName()});
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            const QDateTime ts = SqlToDateTime(rs.Field(QStringLiteral("TS")));
            const QDateTime now = CW::UtcNow();
            if (ts.isValid() && ts.date().daysTo(now.date()) <= 1) {
                const QString call = rs.Field(QStringLiteral("Call")).toString();
                if (MsgBox(QStringLiteral("Undelete contact with ") + call + QStringLiteral(" at ") +
                               VB::FormatGeneralDate(ts) + QStringLiteral(" ?"),
                           vbYesNo, QStringLiteral("Undelete")) == vbYes) {
                    db.Execute(QStringLiteral("UPDATE ZUZOR SET ContestNR = ? WHERE rowid = ?"),
                               {CurrentLog().ContestNR(), rs.Field(QStringLiteral("DeletedRow"))});
                    if (gStation) emit gStation->ContactDeleted(QStringLiteral("IGNORE"), 1801);
                }
                return;
            }
        }
        MsgBox(QStringLiteral("No contacts to Undelete!"), vbInformation, QStringLiteral("Undelete Contact"));
    });
}

void ClearDXMultipliers(Contest& contest) {
    LogDb().Execute(QStringLiteral("UPDATE ZUZOR SET IsMultiplier1 = 0 WHERE") + contest.SQLWhereString() +
                    QStringLiteral("AND Exchange1 = 'DX'"));
}

namespace {

// The query of a log's rows. A log stored in one stretch of the table (the usual case: its
// rows were logged one after the other) is read along that stretch, in storage order, which
// is mostly time order; through the log's index each row would be looked up on its own, in
// call order.
QString LogRowsQuery(Database& db, const QString& where) {
    const QString whole = QStringLiteral("SELECT * FROM ZUZOR WHERE") + where;
    Recordset span = db.OpenRecordset(
        QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM ZUZOR WHERE") + where, RecordsetKind::Snapshot);
    if (span.Eof() || span.Field(0).isNull()) return whole;
    const qint64 first = span.Field(0).toLongLong(), last = span.Field(1).toLongLong(), rows = span.Field(2).toLongLong();
    if (rows == 0 || last - first + 1 > 2 * rows) return whole;
    // The unary plus keeps the log's condition from choosing its index over the stretch.
    return QStringLiteral("SELECT * FROM ZUZOR WHERE rowid >= ") + QString::number(first) +
           QStringLiteral(" AND rowid <= ") + QString::number(last) + QStringLiteral(" AND +(") + where +
           QLatin1Char(')');
}

}  // namespace

RescoreCount RescoreContacts(Contest& contest, int position, const QDateTime& time) {
    const ContestInstance& log = CurrentLog();
    if (log.ContestName() == QLatin1String("QSOPARTY") && log.SubType() == QLatin1String("7QP"))
        ClearDXMultipliers(contest);

    // The work and its bar from the start: reading a big log's rows and building the score
    // after the walk take seconds too. Cancel rolls the walk's transaction back: every row
    // keeps its old score.
    std::optional<TovoLoggerCommon::LongWork> work(std::in_place, QStringLiteral("Rescore"),
                                                   QStringLiteral("Rescoring contact # %1"), true);
    // In time order: put in order here rather than by the database, whose sort copies whole rows.
    // Read aside, the windows answering meanwhile.
    Recordset rs;
    const QString where = contest.SQLWhereString();
    const std::shared_ptr<Database> home = LogDb().shared_from_this();
    try {
        RunAside(*home, [&](Database& db) {
            rs = db.OpenRecordset(LogRowsQuery(db, where));
            rs.HandTo(home);
        });
    } catch (const TovoLoggerCommon::WorkCancelled&) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Rescore cancelled: every contact keeps its old score."));
        return RescoreCount{0, 0, true};
    }
    rs.OrderBy(QStringLiteral("TS"));
    work->SetTotal(rs.RecordCount());
    auto walk = [&](bool deferWrites) {
        RescoreCount count;
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            for (int i = 0; i < position && !rs.Eof(); ++i) rs.MoveNext();
        }
        // A bulk change: a failure half-way leaves every row as it was. The journal takes the
        // changed rows once they are committed, and the score is built once from the new rows.
        ContactStoreBatch batch;
        OneTransaction(LogDb(), [&] {
            // The rows walked so far answer the dupe and multiplier tests of the next one, and
            // take the rescored values as they are stored.
            WalkedRows walked(LogDb(), rs, contest.SQLWhereString(), deferWrites);
            WalkedColumnOrder columns;
            QVector<WalkedRows::Change> changes;
            Contact c;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QDateTime ts = SqlToDateTime(rs.Field(QStringLiteral("TS")));
                if (!(ts > time)) continue;
                const int position = rs.AbsolutePosition();
                walked.Current(position);
                c.FromRow(rs, false);
                c.Rescore();
                ++count.rescored;
                if (count.rescored % 25 == 0)
                    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Rescoring contact # ") +
                                                       QString::number(count.rescored));
                work->Check(position, count.rescored);
                if (c.IsChanged()) {
                    WalkedRowSink row(walked, position, columns, changes);
                    c.ToRow(row, false, false, false);
                    ++count.changed;
                }
            }
            walked.Flush();
        });
        work->Breath();
        batch.Flush();
        return count;
    };
    RescoreCount count;
    try {
        try {
            count = walk(true);
        } catch (const WalkedRows::DeferredWritesFailed&) {
            // Rolled back whole: the walk again, each row written as it is scored.
            count = walk(false);
        }
    } catch (const TovoLoggerCommon::WorkCancelled&) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Rescore cancelled: every contact keeps its old score."));
        return RescoreCount{0, 0, true};
    }
    // The score's aggregate runs aside under the same bar. The new scores are committed: a
    // Cancel now only ends the wait, and the score is then built here.
    bool rebuild = count.changed > 0 && ContactHooks::RebuildScore;
    if (rebuild) {
        try {
            ContactHooks::RebuildScore();
            rebuild = false;
        } catch (const TovoLoggerCommon::WorkCancelled&) {
        }
    }
    work.reset();
    if (rebuild) ContactHooks::RebuildScore();
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Rescored ") + QString::number(count.rescored) +
                                       QStringLiteral(" contacts, ") + QString::number(count.changed) +
                                       QStringLiteral(" changed."));
    return count;
}

void DeleteAllContacts(bool networkFlag) {
    Database& db = LogDb();
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Call, TS, NetworkedCompNr, RadioNR FROM ZUZOR WHERE") +
                                        CurrentLog().SQLWhereString(),
                                    RecordsetKind::Snapshot);
    if (!(rs.Bof() && rs.Eof())) {
        OneTransaction(db, [&] {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                Contact c;
                c.SetCallSign(rs.Field(QStringLiteral("Call")).toString());
                c.SetTimestamp(SqlToDateTime(rs.Field(QStringLiteral("TS"))));
                if (networkFlag)
                    c.SetContactNetworkedCompNr(rs.Field(QStringLiteral("NetworkedCompNr")).toDouble());
                else
                    c.SetRadioNr(rs.Field(QStringLiteral("RadioNR")).toDouble());
                c.DeleteContactNoPrompt(networkFlag);
            }
        });
    }
}

QDateTime FirstFreeSecond(const QDateTime& ts, int networkedCompNr) {
    if (!ts.isValid() || !gLogDatabase || !gStation || !gStation->CurrentContestInstance()) return ts;
    QDateTime free = ts;
    free.setTime(QTime(free.time().hour(), free.time().minute(), free.time().second()));
    // Left to itself the planner walks the whole log through its (ContestNR, Call) index, on
    // every contact logged; the time stamp's own index finds the one or two rows at once.
    const QString condition = QStringLiteral(" WHERE TS = ? AND NetworkedCompNr = ? AND (") +
                              CurrentLog().SQLWhereString() + QLatin1Char(')');
    QString taken = QStringLiteral("SELECT count(*) FROM ZUZOR INDEXED BY PrimaryKey") + condition;
    // A run of taken seconds is as long as the computer's burst of rows; an hour of them is
    // no burst, and the stamp is then left as it is.
    for (int step = 0; step < 3600; ++step) {
        QVariant count;
        try {
            count = LogDb().Scalar(taken, {DateTimeToSql(free), networkedCompNr});
        } catch (const DatabaseError&) {
            // A database whose key index is missing answers the plain query.
            if (!taken.contains(QLatin1String("INDEXED BY"))) throw;
            taken = QStringLiteral("SELECT count(*) FROM ZUZOR") + condition;
            continue;
        }
        if (count.toInt() == 0) return free;
        free = free.addSecs(1);
    }
    return ts;
}

QDateTime LastContactTime(int stationNr, bool networkFlag) {
    try {
        const QVariant ts = LogDb().Scalar(QStringLiteral("SELECT TS FROM ZUZOR WHERE (") +
                                               CurrentLog().SQLWhereString() + QStringLiteral(")") +
                                               StationCondition(networkFlag) + QStringLiteral(" ORDER BY TS DESC"),
                                           {stationNr});
        const QDateTime t = SqlToDateTime(ts);
        if (t.isValid()) return t;
    } catch (...) {
        // Any failure gives the default below.
    }
    return CW::UtcNow().addDays(stationNr == MyStationNr() ? -3 : -1);
}

Recordset OpenLogSlice(const QDateTime& sliceStart, int stationNr, bool networkFlag) {
    QVariantList params{CurrentContestName()};
    params += SliceBounds(sliceStart);
    params += stationNr;
    return LogDb().OpenRecordset(
        QStringLiteral("SELECT TS, Call, Freq, QSXFreq, Mode, ? AS ContestName, SNT, RCV, CountryPrefix, "
                       "StationPrefix, QTH, Name, Comment, NR, Sect, Prec, CK, Zn, SentNR, Points, IsMultiplier1, "
                       "IsMultiplier2, Power, Band, WPXPrefix, Exchange1, RadioNR, Operator, GridSquare, "
                       "ContestNR, IsMultiplier3, MiscText, ContactType, Run1Run2, Continent, RoverLocation, "
                       "RadioInterfaced, NetworkedCompNr FROM ZUZOR WHERE (TS >= ? AND TS < ?) AND (") +
            CurrentLog().SQLWhereString() + QStringLiteral(")") + StationCondition(networkFlag) +
            QStringLiteral(" ORDER BY TS, Call"),
        RecordsetKind::Snapshot, params);
}

QString LogChecksumText(const QDateTime& sliceStart, int stationNr, bool networkFlag) {
    Recordset rs = OpenLogSlice(sliceStart, stationNr, networkFlag);
    QString text;
    if (rs.Bof() && rs.Eof()) return text;
    const QStringList names = rs.FieldNames();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        text += TovoLoggerCommon::FormatDateTime(SqlToDateTime(rs.Field(0)));
        for (int i = 1; i < names.size(); ++i) {
            const QVariant v = rs.Field(i);
            const QString name = names[i].toUpper();
            if (name == QLatin1String("CONTESTNR")) {
                // Log numbers differ between computers; only "deleted" is common to all.
                if (!v.isNull() && v.toInt() == -1) text += QStringLiteral("-1");
            } else if (v.isNull()) {
                if (name == QLatin1String("ISMULTIPLIER3")) text += QLatin1Char('0');
            } else {
                text += ChecksumValueText(v);
            }
        }
    }
    return text;
}

std::int32_t ComputeLogChecksum(const QDateTime& sliceStart, int stationNr, bool networkFlag) {
    const QString text = LogChecksumText(sliceStart, stationNr, networkFlag);
    return text.isEmpty() ? 0 : CRC32Module::StringCRC32(text);
}

void SendResyncQSOs(const QDateTime& sliceStart, int otherStationNr, bool networkFlag) {
    Recordset rs = OpenLogSlice(sliceStart, MyStationNr(), networkFlag);
    if (otherStationNr > 0 && gLogResync) gLogResync->DeleteQsForStation(sliceStart, otherStationNr);
    if (rs.Bof() && rs.Eof()) return;
    const QDateTime none = DayNumber::ToDateTime(2);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        Contact c;
        c.FromRow(rs, true);
        if (gLogResync) gLogResync->SendReSyncQSO(c, otherStationNr, none);
    }
}

void DeleteQsFor(const QDateTime& sliceStart, int stationNr, bool networkFlag) {
    CommonWithVemb::Guard("EntryWindow", "DeleteQsFor", [&] {
        Database& db = LogDb();
        const QString where = CurrentLog().SQLWhereString();
        QVariantList params = SliceBounds(sliceStart);
        params += stationNr;
        // Both moves or neither: a half-done move would leave the slice in two states.
        OneTransaction(db, [&] {
            db.Execute(QStringLiteral("UPDATE ZUZOR SET TS = datetime(TS, '+1 second') WHERE TS >= ? AND TS < ? "
                                      "AND ContestNR = -1") +
                           StationCondition(networkFlag),
                       params);
            db.Execute(QStringLiteral("UPDATE ZUZOR SET ContestNR = -1, TS = datetime(TS, '+1 second') WHERE "
                                      "TS >= ? AND TS < ? AND") +
                           where + StationCondition(networkFlag),
                       params);
        });
        if (gLogWindowServices) gLogWindowServices->RefreshLogTable();
    });
}

}  // namespace DBInterface
