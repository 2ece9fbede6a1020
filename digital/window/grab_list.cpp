/*
 * Edits the rows of a caller's QListWidget, which holds all the state; entries match by exact
 * text. CalltextList removes rows first, then GrabListInsert adds the call and selects row 0.
 * ClearSelectedCall gets its new selection from NextGrabIndex.
 */
#include "digital/window/grab_list.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <algorithm>

namespace DigitalGrabList {

namespace {

void GrabListInsert(QListWidget* list, const QString& call, int order) {
    if (order == 0)
        list->insertItem(0, call);
    else
        list->addItem(call);
    list->setCurrentRow(0);
}

}  // namespace

void CalltextList(QListWidget* list, const QString& call, int order) {
    if (!list || call.isEmpty() || (order != 0 && order != 1)) return;
    const QString partial = call.left(call.size() - 1);
    const int count = list->count();
    for (int i = 0; i < count && i < list->count(); ++i) {
        if (list->item(i)->text() == partial) delete list->takeItem(i);
        // A removal above slides the next entry into row i, so the bound is tested again before
        // that entry is compared.
        if (i < list->count() && list->item(i)->text() == call) {
            delete list->takeItem(i);
            GrabListInsert(list, call, order);
            return;
        }
    }
    // Trimming before the insert keeps seven entries at seven.
    if (list->count() >= kMaxEntries) delete list->takeItem(order == 0 ? list->count() - 1 : 0);
    GrabListInsert(list, call, order);
}

void RemoveCallfromList(QListWidget* list, const QString& sCall) {
    if (!list) return;
    const int count = list->count();
    for (int i = 0; i < count && i < list->count(); ++i)
        if (list->item(i)->text() == sCall) delete list->takeItem(i);
}

int NextGrabIndex(const QListWidget* list, int index) {
    const int count = list ? list->count() : 0;
    if (count == 0) return -1;
    // With three entries, index 1 gives 2, 0 stays 0 and -1 becomes 0.
    if (index + 1 >= count - 1) return count - 1;
    return std::max(index, 0);
}

void ClearSelectedCall(QListWidget* list) {
    if (!list || list->count() == 0 || list->currentRow() < 0) return;
    // takeItem gives up ownership, hence the delete.
    delete list->takeItem(list->currentRow());
    list->setCurrentRow(-1);
    list->setCurrentRow(NextGrabIndex(list, -1));
}

}  // namespace DigitalGrabList
