#pragma once
// The score of the current log as the log database computes it, and the crosstab behind the
// statistics window.
//
// The score query groups the log's contacts by band and mode (and by contact type in a WAE
// contest with one multiplier kind), sums their points and multiplier flags and adds one
// total row (band 999999, mode 'Both'). The contest's rules take part through
// Contest::Nummults (the shape of the query), Contest::ScoreSqlString (the select-list
// expression that gives TotalScore) and Contest::SQLWhereString (the log's contacts).
// The rules' expression names aggregate columns (m1, TotalPoints ...) by their aliases,
// which SQLite cannot do inside the same select list: the aggregates are computed in an
// inner query and the expression is applied outside it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "logdb/recordset.h"

namespace DBInterface {

// The score query of the current log. totalOnly gives the total row alone.
QString BuildScoreSql(bool totalOnly);

// The score query opened on the log database, ready for Score::init.
Recordset OpenScoreRecordset(bool totalOnly);

}  // namespace DBInterface

namespace CommonWithVemb {

// A crosstab: the row columns, "Total", then one column per distinct value of the column
// choice (in ascending order, "<>" for a missing value). The last row is the total row.
// An empty cell (no contacts there) is a null QVariant.
struct StatisticsTable {
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int ColumnIndex(const QString& name) const;
};

// Contact counts of the current log by a row choice and a column choice of the statistics
// window ("Hour", "Day", "Mode & Band", "GridSquare", "Mult1"..."Mult3", "Zone", "Section",
// or a column of the log). Also (re)saves the two queries "ColQuery" and "TotQuery" in the
// log database. Choices outside the window's lists are refused (they become SQL).
StatisticsTable BuildStatisticsQueries(const QString& rowChoice, const QString& columnChoice);

}  // namespace CommonWithVemb
