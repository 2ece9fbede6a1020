#include "core/sort_strings.h"

namespace TovoLoggerCommon {

void SwapStrings(QStringList& list, int i, int j) { list.swapItemsAt(i, j); }

void QuickSortStrings(QStringList& list, int low, int high) {
    // Recursing into the smaller part only, so that a sorted or all-equal run cannot
    // exhaust the stack.
    while (low < high) {
        const QString pivot = list.at((low + high) / 2);
        int i = low, j = high;
        while (i <= j) {
            while (QString::compare(list.at(i), pivot, Qt::CaseSensitive) < 0) ++i;
            while (QString::compare(list.at(j), pivot, Qt::CaseSensitive) > 0) --j;
            if (i <= j) {
                SwapStrings(list, i, j);
                ++i;
                --j;
            }
        }
        if (j - low < high - i) {
            if (low < j) QuickSortStrings(list, low, j);
            low = i;
        } else {
            if (i < high) QuickSortStrings(list, i, high);
            high = j;
        }
    }
}

}  // namespace TovoLoggerCommon
