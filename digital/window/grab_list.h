#pragma once
// The grab list of a digital window: the calls recently recognised in received text, at most
// seven, newest on top (last in, first out) or at the bottom (first in, first out). What may be
// offered at all (own call, dupes, transmitting ...) is the window's decision; these operations
// keep the list itself.

#include <QString>

class QListWidget;

namespace DigitalGrabList {

inline constexpr int kMaxEntries = 7;

// Adds a call: an earlier copy short by its last character is dropped, a call already listed
// moves to the top (order 0) or bottom (order 1), a full list loses its oldest entry; entry 0
// is selected. Any other order adds nothing.
void CalltextList(QListWidget* list, const QString& call, int order);
// Removes every entry equal to the call.
void RemoveCallfromList(QListWidget* list, const QString& sCall);
// The selection after an entry was removed (index: the selection left by the removal).
int NextGrabIndex(const QListWidget* list, int index);
// "Clear Selected Call": removes the selected entry and selects the next one.
void ClearSelectedCall(QListWidget* list);

}  // namespace DigitalGrabList
