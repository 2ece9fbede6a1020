#include "windows/reverse_lookup.h"

#include <QStringList>
#include <QVariantList>

#include "contest/contest.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/globals.h"

namespace DBInterface {

namespace {

enum Field { kExchange, kSection, kName, kGrid, kOther, kFieldCount };

// The columns of the fields in each part of the query: the log, the call history, the
// call history by State (when a section is typed), by Locator2 (when a grid is typed).
const char* const kColumns[4][kFieldCount] = {
    {"Exchange1", "Sect", "Name", "GridSquare", "MiscText"},
    {"Exchange1", "Sect", "Name", "Locator1", "MiscText"},
    {"Exchange1", "State", "Name", "Locator1", "MiscText"},
    {"Exchange1", "Sect", "Name", "Locator2", "MiscText"},
};

// The other fields shown as columns, in order, for each typed field.
const Field kExtraOrder[kFieldCount][4] = {
    {kGrid, kSection, kOther, kName},      // exchange typed
    {kExchange, kGrid, kOther, kName},     // section typed
    {kExchange, kGrid, kSection, kOther},  // name typed
    {kExchange, kSection, kOther, kName},  // grid typed
    {kExchange, kGrid, kSection, kName},   // other text typed
};

// Conditions are written in this order.
const Field kConditionOrder[] = {kExchange, kSection, kName, kGrid, kOther};

Field TypedField(const QString& name) {
    static const char* const kNames[kFieldCount] = {"Exchange1", "Sect", "Name", "GridSquare", "MiscText"};
    for (int f = 0; f < kFieldCount; ++f)
        if (name.compare(QLatin1String(kNames[f]), Qt::CaseInsensitive) == 0) return static_cast<Field>(f);
    throw InvalidCallError(QStringLiteral("ReverseLookup: no exchange field ") + name);
}

// The text as a LIKE pattern that matches itself only.
QString LikeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace

Recordset ReverseLookup(bool noLeadingWildcard, bool callHistory, const QString& call, const ReverseLookupTexts& texts,
                        const QString& typedField) {
    if (!gLogDatabase) throw ObjectNotSetError();
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (!contest) throw ObjectNotSetError();
    const Field typed = TypedField(typedField);
    const QString text[kFieldCount] = {texts.exchange1, texts.sect, texts.name, texts.gridSquare, texts.miscText};
    const QString callPattern =
        (noLeadingWildcard ? QString() : QStringLiteral("%")) + LikeLiteral(call) + QLatin1Char('%');

    QString sql;
    QVariantList params;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && !callHistory) break;
        if (part == 2 && text[kSection].isEmpty()) continue;
        if (part == 3 && text[kGrid].isEmpty()) continue;
        const auto column = [&](Field f) { return QLatin1String(kColumns[part][f]); };
        QString select = part == 0 ? QStringLiteral("SELECT DISTINCT Call, ") : QStringLiteral("SELECT Call, ");
        for (const Field f : kExtraOrder[typed])
            if (!text[f].isEmpty()) select += column(f) + QStringLiteral(", ");
        select += column(typed) + QStringLiteral(" AS ExchData FROM ");
        if (part == 0)
            select += QStringLiteral("ZUZOR WHERE (") + contest->SQLWhereString() + QStringLiteral(") AND ");
        else
            select += QStringLiteral("CallHist WHERE ");
        select += QStringLiteral("Call LIKE ? ESCAPE '\\'");
        params << callPattern;
        for (const Field f : kConditionOrder) {
            if (text[f].isEmpty()) continue;
            select += QStringLiteral(" AND ") + column(f) + QStringLiteral(" LIKE ? ESCAPE '\\'");
            params << QStringLiteral("%") + LikeLiteral(text[f]) + QLatin1Char('%');
        }
        // Each part gives at most 100 rows; the union leaves each row once.
        if (part > 0) sql += QStringLiteral(" UNION ");
        sql += QStringLiteral("SELECT * FROM (") + select + QStringLiteral(" LIMIT 100)");
    }
    return gLogDatabase->OpenRecordset(sql, RecordsetKind::Snapshot, params);
}

}  // namespace DBInterface
