#pragma once
// In-place sort of a table of variants by one column (the visible dupe sheet).

#include <QList>
#include <QVariant>

namespace TovoLoggerCommon {

using VariantTable = QList<QVariantList>;  // rows of cells

// Sorts rows 0 .. rowCount - 1 ascending by the given column: texts by character codes,
// numbers by value, a number before a text. Swapping moves the cells of every column but
// the table's last, which stays with its row position. Equal keys keep no particular
// order. Throws SubscriptOutOfRangeError for a row count outside the table or a column
// that is not one of the moving ones.
void SortRowsByColumn(VariantTable& table, int rowCount, int column);

// The cell holds a number (or a Boolean), not a text.
bool IsNumberVariant(const QVariant& v);

}  // namespace TovoLoggerCommon
