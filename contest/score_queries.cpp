#include "contest/score_queries.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "contest/contest.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/aside_query.h"
#include "logdb/globals.h"

namespace {

const Contest& ScoreQueriesCurrentContest() {
    if (!gStation || !gStation->CurrentContest()) throw ObjectNotSetError();
    return *gStation->CurrentContest();
}

DBInterface::Database& ScoreQueriesLogDatabase() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// The log's counted contacts. A contact row without a type is a normal contact: only "D"
// (moved aside) is left out.
QString LogFilter(const Contest& contest) {
    return contest.SQLWhereString() + QStringLiteral(" and coalesce(ContactType, '') <> 'D' ");
}

}  // namespace

namespace DBInterface {

QString BuildScoreSql(bool totalOnly) {
    const Contest& contest = ScoreQueriesCurrentContest();
    const int n = contest.Nummults();
    // A WAE log groups by contact type and keys its total row "All" whatever its multipliers.
    const bool wae = contest.IsWAE();
    const QString from = QStringLiteral(" from ZUZOR where ") + LogFilter(contest);

    // A multiplier column over the log's rows, and the same over the groups' rows (the total
    // row adds up the groups).
    struct Column {
        QString ofRows;
        QString ofGroups;
    };
    auto counted = [](int kind) {
        const QString k = QString::number(kind);
        return Column{QStringLiteral("sum(IsMultiplier") + k + QLatin1Char(')'), QStringLiteral("sum(m") + k + QLatin1Char(')')};
    };
    auto fixed = [](const QString& value) { return Column{value, value}; };

    // The inner query always offers m1, m2, m3 and Mults2, so the rules' expression can
    // name any of them; the kinds the shape does not count are 0 (Mults2 then 1).
    Column m1 = counted(1);
    Column m2 = fixed(QStringLiteral("0"));
    Column m3 = fixed(QStringLiteral("0"));
    Column mults2 = fixed(QStringLiteral("1"));
    QString outerMults;  // the multiplier columns of the result
    const QString rulesScore = contest.ScoreSqlString();
    QString score = QStringLiteral(", ") + rulesScore;
    QString totalScore = score;
    if (n == 3) {
        m2 = counted(2);
        m3 = counted(3);
        auto atLeastOne = [](const QString& sum) {
            return QStringLiteral("case when coalesce(") + sum + QStringLiteral(", 0) = 0 then 1 else ") + sum +
                   QStringLiteral(" end");
        };
        mults2 = Column{atLeastOne(m3.ofRows), atLeastOne(m3.ofGroups)};
        outerMults = QStringLiteral(", m3, Mults2, m2, m1");
    } else if (n == 2) {
        m2 = counted(2);
        outerMults = QStringLiteral(", m2, m1");
    } else if (n == 1) {
        outerMults = QStringLiteral(", m1");
    } else if (n == 0) {
        m1 = fixed(QStringLiteral("0"));
        outerMults = QStringLiteral(", m1");
        // Without multipliers the score is the points, unless the rules weigh them (by power).
        if (rulesScore.trimmed().isEmpty()) score = totalScore = QStringLiteral(", TotalPoints as TotalScore");
    } else {
        // A fixed multiplier: -n for every row, and the rules' expression is not used.
        const QString c = QString::number(-qint64(n));
        m1 = fixed(c);
        outerMults = QStringLiteral(", m1");
        score = QStringLiteral(", ") + c + QStringLiteral(" * TotalPoints as TotalScore");
        totalScore = score;
    }

    auto multColumns = [&](QString Column::*form) {
        return m1.*form + QStringLiteral(" as m1, ") + m2.*form + QStringLiteral(" as m2, ") + m3.*form +
               QStringLiteral(" as m3, ") + mults2.*form + QStringLiteral(" as Mults2");
    };
    const QString ofRows = QStringLiteral(" sum(Points) as TotalPoints, count(Points) as TotalContacts, ") +
                           multColumns(&Column::ofRows) + from;
    const QString exchange = wae ? QStringLiteral(", Exchange1") : QString();
    const QString outer = QStringLiteral("select band, strBand, mode") + exchange +
                          QStringLiteral(", TotalPoints, TotalContacts") + outerMults;
    const QString totalKeys = QStringLiteral(" from (select 999999 as band, 'Total' as strBand, 'Both' as mode") +
                              (wae ? QStringLiteral(", 'All' as Exchange1") : QString()) + QStringLiteral(",");
    const QString order = QStringLiteral(" order by 1, 3") + (wae ? QStringLiteral(", 4") : QString());
    if (totalOnly) return outer + totalScore + totalKeys + ofRows + QStringLiteral(")") + order;

    // The log is read once: the total row adds up the groups. Every counted row is in exactly
    // one group, so the sums (of whole numbers, in any order) are the rows' own; over no group
    // a sum is null as over no row, and the count is 0.
    const QString ofGroups =
        QStringLiteral(" sum(TotalPoints) as TotalPoints, coalesce(sum(TotalContacts), 0) as TotalContacts, ") +
        multColumns(&Column::ofGroups) + QStringLiteral(" from ScoreGroups");
    return QStringLiteral("with ScoreGroups as (select Band as band, Band as strBand, Mode as mode") + exchange +
           QStringLiteral(",") + ofRows + QStringLiteral(" group by Band, Mode") + exchange + QStringLiteral(") ") +
           outer + score + QStringLiteral(" from ScoreGroups union all ") + outer + totalScore + totalKeys + ofGroups +
           QStringLiteral(")") + order;
}

Recordset OpenScoreRecordset(bool totalOnly) {
    // One aggregate over the whole log: aside while long work runs (a rescore, an export).
    return OpenRecordsetAside(ScoreQueriesLogDatabase(), BuildScoreSql(totalOnly), RecordsetKind::Snapshot);
}

}  // namespace DBInterface

namespace CommonWithVemb {

int StatisticsTable::ColumnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

struct RowChoice {
    QStringList names;    // the row columns of the result
    QStringList exprs;    // their expressions, also the grouping
    QString notNull;      // the field of the not-null test
};

struct ColumnChoice {
    QString expr;
    QString notNull;
};

QString YesNo(const QString& column) {
    return QStringLiteral("case when ") + column + QStringLiteral(" <> 0 then 'True' else 'False' end");
}

// A band written as the log writes it: 14 rather than 14.0.
const QString kBandText =
    QStringLiteral("case when Band = cast(Band as integer) then cast(cast(Band as integer) as text) else "
                   "cast(Band as text) end");

RowChoice RowChoiceFor(const QString& choice) {
    static const QStringList plain = {"Band",      "Operator",  "RadioNr",     "Mode",      "CountryPrefix", "CK",
                                      "Prec",      "Points",    "WPXPrefix",   "Run1Run2",  "MiscText",
                                      "ContactType", "Exchange1", "Call",      "RoverLocation", "NetworkedCompNr"};
    const QString date = QStringLiteral("strftime('%Y-%m-%d', TS)");
    if (choice == QLatin1String("Hour"))
        return {{"Date", "Hour"}, {date, QStringLiteral("cast(strftime('%H', TS) as integer)")}, "TS"};
    if (choice == QLatin1String("Day")) return {{"Date"}, {date}, "TS"};
    if (choice == QLatin1String("Mode & Band")) return {{"Mode", "Band"}, {"Mode", "Band"}, "Mode"};
    if (choice == QLatin1String("GridSquare")) return {{"Grid"}, {"substr(GridSquare, 1, 4)"}, "GridSquare"};
    for (int k = 1; k <= 3; ++k) {
        const QString name = QStringLiteral("Mult") + QString::number(k);
        const QString column = QStringLiteral("IsMultiplier") + QString::number(k);
        if (choice == name) return {{name}, {YesNo(column)}, column};
    }
    if (choice == QLatin1String("Zone")) return {{"Zn"}, {"ZN"}, "ZN"};
    if (choice == QLatin1String("Section")) return {{"Sect"}, {"Sect"}, "Sect"};
    for (const QString& p : plain)
        if (choice.compare(p, Qt::CaseInsensitive) == 0) return {{p}, {p}, p};
    throw InvalidCallError(QStringLiteral("Unknown statistics row: ") + choice);
}

ColumnChoice ColumnChoiceFor(const QString& choice) {
    static const QStringList plain = {"Band",     "Operator",    "RadioNr",   "Mode",          "Prec",
                                      "Points",   "Run1Run2",    "ContactType", "Exchange1", "RoverLocation",
                                      "NetworkedCompNr"};
    if (choice == QLatin1String("Day")) return {QStringLiteral("strftime('%Y-%m-%d', TS)"), "TS"};
    if (choice == QLatin1String("Mode & Band")) return {QStringLiteral("Mode || ' ' || ") + kBandText, "Mode"};
    if (choice == QLatin1String("GridSquare")) return {"substr(GridSquare, 1, 4)", "GridSquare"};
    if (choice == QLatin1String("Zone")) return {"ZN", "ZN"};
    if (choice == QLatin1String("Section")) return {"Sect", "Sect"};
    for (int k = 1; k <= 3; ++k) {
        const QString column = QStringLiteral("IsMultiplier") + QString::number(k);
        if (choice == QStringLiteral("Mult") + QString::number(k)) return {YesNo(column), column};
    }
    for (const QString& p : plain)
        if (choice.compare(p, Qt::CaseInsensitive) == 0) return {p, p};
    throw InvalidCallError(QStringLiteral("Unknown statistics column: ") + choice);
}

// A pivot value as a column name.
QString HeadingOf(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("<>");
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

bool PivotLess(const QVariant& a, const QVariant& b) {
    if (a.isNull() != b.isNull()) return a.isNull();
    const bool an = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int;
    const bool bn = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Int;
    if (an && bn) return a.toDouble() < b.toDouble();
    if (an != bn) return an;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
}

}  // namespace

StatisticsTable BuildStatisticsQueries(const QString& rowChoice, const QString& columnChoice) {
    const Contest& contest = ScoreQueriesCurrentContest();
    const RowChoice r = RowChoiceFor(rowChoice);
    const ColumnChoice c = ColumnChoiceFor(columnChoice);
    DBInterface::Database& db = ScoreQueriesLogDatabase();
    const QString where = QStringLiteral(" from ZUZOR where ") + LogFilter(contest);

    // The crosstab's rows before pivoting: one row per row heading and pivot value.
    QString select;
    for (int i = 0; i < r.names.size(); ++i)
        select += r.exprs[i] + QStringLiteral(" as [") + r.names[i] + QStringLiteral("], ");
    const QString groupBy = r.exprs.join(QStringLiteral(", "));
    db.CreateSavedQuery(QStringLiteral("ColQuery"),
                        QStringLiteral("select ") + select + c.expr + QStringLiteral(" as Pivot, count(*) as cnt") +
                            where + QStringLiteral(" and ((") + r.notNull + QStringLiteral(" is not null) or (") +
                            c.notNull + QStringLiteral(" is not null)) group by ContestNR, ") + groupBy +
                            QStringLiteral(", ") + c.expr);
    db.CreateSavedQuery(QStringLiteral("TotQuery"),
                        QStringLiteral("select ") + c.expr + QStringLiteral(" as Pivot, count(*) as cnt") + where +
                            QStringLiteral(" and ((") + c.notNull + QStringLiteral(" is not null) or (") + r.notNull +
                            QStringLiteral(" is not null)) group by ContestNR, ") + c.expr);

    QList<QVariant> pivots;
    auto addPivot = [&](const QVariant& v) {
        for (const QVariant& p : pivots)
            if (p.isNull() == v.isNull() && HeadingOf(p).compare(HeadingOf(v), Qt::CaseInsensitive) == 0) return;
        pivots << v;
    };
    const int nr = r.names.size();
    QString order;
    for (int i = 1; i <= nr; ++i) order += (i > 1 ? QStringLiteral(", ") : QString()) + QString::number(i);
    auto cols = db.OpenRecordset(QStringLiteral("select * from ColQuery order by ") + order,
                                 DBInterface::RecordsetKind::Snapshot);
    auto tot = db.OpenRecordset(QStringLiteral("select * from TotQuery"), DBInterface::RecordsetKind::Snapshot);
    for (; !cols.Eof(); cols.MoveNext()) addPivot(cols.Field(nr));
    for (; !tot.Eof(); tot.MoveNext()) addPivot(tot.Field(0));
    std::sort(pivots.begin(), pivots.end(), PivotLess);

    StatisticsTable table;
    table.columns = r.names;
    table.columns << QStringLiteral("Total");
    QHash<QString, int> pivotColumn;
    for (const QVariant& p : pivots) {
        pivotColumn.insert(HeadingOf(p).toUpper(), table.columns.size());
        table.columns << HeadingOf(p);
    }
    const int width = table.columns.size();

    // Pivot: one result row per distinct row heading, in the query's order.
    QVector<QVariant> current;
    QVector<QVariant> key;
    auto flush = [&] {
        if (!current.isEmpty()) table.rows << current;
        current.clear();
    };
    if (cols.RecordCount() > 0) cols.MoveFirst();
    for (; !cols.Eof(); cols.MoveNext()) {
        QVector<QVariant> k;
        for (int i = 0; i < nr; ++i) k << cols.Field(i);
        if (current.isEmpty() || k != key) {
            flush();
            key = k;
            current = QVector<QVariant>(width);
            for (int i = 0; i < nr; ++i) current[i] = k[i];
            current[nr] = 0;
        }
        const qint64 n = cols.Field(nr + 1).toLongLong();
        current[nr] = current[nr].toLongLong() + n;
        QVariant& cell = current[pivotColumn.value(HeadingOf(cols.Field(nr)).toUpper())];
        cell = cell.toLongLong() + n;
    }
    flush();

    // The total row lines up with the crosstab rows: as many row columns.
    QVector<QVariant> total(width);
    total[0] = QStringLiteral("Total");
    if (rowChoice == QLatin1String("Hour")) total[1] = QStringLiteral("All Hours");
    if (rowChoice == QLatin1String("Mode & Band")) total[1] = QStringLiteral("All ");
    if (tot.RecordCount() > 0) {
        total[nr] = 0;
        for (tot.MoveFirst(); !tot.Eof(); tot.MoveNext()) {
            const qint64 n = tot.Field(1).toLongLong();
            total[nr] = total[nr].toLongLong() + n;
            QVariant& cell = total[pivotColumn.value(HeadingOf(tot.Field(0)).toUpper())];
            cell = cell.toLongLong() + n;
        }
        table.rows << total;
    }
    return table;
}

}  // namespace CommonWithVemb
