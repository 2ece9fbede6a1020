#pragma once
// Sorting a run of texts in place, as the counting windows do with the values they gather.

#include <QStringList>

namespace TovoLoggerCommon {

// Sorts list[low..high] ascending by binary text comparison (quicksort on the middle
// element); positions are 0-based.
void QuickSortStrings(QStringList& list, int low, int high);
void SwapStrings(QStringList& list, int i, int j);

}  // namespace TovoLoggerCommon
