/*
 * Sorts by comparing rows a gap apart and swapping their cells until a whole pass swaps nothing,
 * then halves the gap. Greater decides each comparison and relies on IsNumberVariant to tell
 * numbers from texts. Row count and column are checked before the first swap, so a throw leaves
 * the table as it was.
 */
#include "core/table_sort.h"

#include <utility>

#include "core/errors.h"

namespace TovoLoggerCommon {

namespace {

// Empty counts as 0 against a number and as "" against a text.
bool Greater(const QVariant& a, const QVariant& b) {
    const bool aEmpty = !a.isValid() || a.isNull(), bEmpty = !b.isValid() || b.isNull();
    // An empty cell takes the kind of its partner: beside 5 it compares as 0, beside "A" as "".
    const bool aNum = IsNumberVariant(a) || (aEmpty && IsNumberVariant(b));
    const bool bNum = IsNumberVariant(b) || (bEmpty && IsNumberVariant(a));
    if (aNum && bNum) return (aEmpty ? 0.0 : a.toDouble()) > (bEmpty ? 0.0 : b.toDouble());
    if (aNum != bNum) return bNum;  // a number sorts before a text
    return QString::compare(aEmpty ? QString() : a.toString(), bEmpty ? QString() : b.toString(),
                            Qt::CaseSensitive) > 0;
}

}  // namespace

bool IsNumberVariant(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

void SortRowsByColumn(VariantTable& table, int rowCount, int column) {
    if (rowCount <= 1) return;
    if (rowCount > table.size() || column < 0) throw SubscriptOutOfRangeError();
    // The last column never moves, so sorting by it could never finish.
    for (int r = 0; r < rowCount; ++r)
        if (column >= table[r].size() - 1) throw SubscriptOutOfRangeError();
    // Ten rows use the gaps 5, 2 and 1; the last compares neighbours until no pair is out of
    // order.
    for (int gap = rowCount / 2; gap >= 1; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 0; i + gap < rowCount; ++i) {
                if (!Greater(table[i][column], table[i + gap][column])) continue;
                QVariantList& a = table[i];
                QVariantList& b = table[i + gap];
                // With four cells in each row this is 3, so cells 0 to 2 move. The check above
                // keeps column below this count, so the sort key always moves along.
                const qsizetype moved = qMin(a.size(), b.size()) - 1;
                for (qsizetype c = 0; c < moved; ++c) std::swap(a[c], b[c]);
                swapped = true;
            }
        }
    }
}

}  // namespace TovoLoggerCommon
