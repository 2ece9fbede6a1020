// The grab list's own bookkeeping: order, moves, the shortened copy, the seventh entry and
// the selection after a removal.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>

#include "digital/window/grab_list.h"

namespace GrabListTest {

// Rows are read from top to bottom, so one comparison checks both content and order; an empty list
// gives an empty result.
QStringList GrabListEntries(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

// The calls in added go one by one into an empty list, and entries is the expected result from the
// top row down. Order 0 puts the newest call at the top, 1 at the bottom. A selected of -1 means
// no current row.
struct GrabListCase {
    const char* name;
    int order;
    QStringList added;
    QStringList entries;
    int selected;
};

TEST(DigitalGrabListTest, CallsAreOrderedMovedAndDroppedByTheSortOrder) {
    const GrabListCase cases[] = {
        {"last in first out", 0, {"K1A", "K2B", "K3C"}, {"K3C", "K2B", "K1A"}, 0},
        {"again moves to the top", 0, {"K1A", "K2B", "K3C", "K2B"}, {"K2B", "K3C", "K1A"}, 0},
        {"first in first out", 1, {"K1A", "K2B", "K3C"}, {"K1A", "K2B", "K3C"}, 0},
        {"again moves to the bottom", 1, {"K1A", "K2B", "K3C", "K1A"}, {"K2B", "K3C", "K1A"}, 0},
        {"eighth drops the bottom", 0, {"K1A", "K2A", "K3A", "K4A", "K5A", "K6A", "K7A", "K8A"},
         {"K8A", "K7A", "K6A", "K5A", "K4A", "K3A", "K2A"}, 0},
        {"eighth drops the top", 1, {"K1A", "K2A", "K3A", "K4A", "K5A", "K6A", "K7A", "K8A"},
         {"K2A", "K3A", "K4A", "K5A", "K6A", "K7A", "K8A"}, 0},
        {"the complete call replaces its short form", 0, {"K1AB", "W1AW", "K1ABC"}, {"K1ABC", "W1AW"}, 0},
        {"another order adds nothing", 2, {"K1A"}, {}, -1},
    };
    for (const GrabListCase& c : cases) {
        SCOPED_TRACE(c.name);
        QListWidget list;
        // Order matters here: with K1AB, W1AW, K1ABC and order 0, the third call takes out K1AB
        // and goes above W1AW, leaving two rows.
        for (const QString& call : c.added) DigitalGrabList::CalltextList(&list, call, c.order);
        EXPECT_EQ(GrabListEntries(list), c.entries);
        EXPECT_EQ(list.currentRow(), c.selected);
    }
}

TEST(DigitalGrabListTest, ClearingTheSelectedCallSelectsTheFirstAndRemovalTakesEveryCopy) {
    // Each starting row must end at row 0: with row 2 selected, K3C goes and the selection jumps
    // to K1A, not to the neighbouring K2B.
    for (int selected = 0; selected < 3; ++selected) {
        QListWidget list;
        list.addItems({"K1A", "K2B", "K3C"});
        list.setCurrentRow(selected);
        DigitalGrabList::ClearSelectedCall(&list);
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(list.currentRow(), 0) << selected;
    }
    QListWidget one;
    one.addItem("K1A");
    one.setCurrentRow(0);
    DigitalGrabList::ClearSelectedCall(&one);
    EXPECT_EQ(one.count(), 0);
    EXPECT_EQ(one.currentRow(), -1);

    QListWidget list;
    list.addItems({"K1A", "K2B", "K3C"});
    DigitalGrabList::RemoveCallfromList(&list, "K2B");
    EXPECT_EQ(GrabListEntries(list), QStringList({"K1A", "K3C"}));

    // An empty list gives -1, and index -1 on a filled list gives row 0. Index 0 gives 0 again,
    // while 1, 2 and 3 step on by one.
    const struct {
        int count, index, next;
    } next[] = {{0, 0, -1}, {1, -1, 0}, {3, -1, 0}, {3, 0, 0}, {3, 1, 2}, {5, 2, 2}, {5, 3, 4}};
    for (auto n : next) {
        QListWidget l;
        for (int i = 0; i < n.count; ++i) l.addItem(QString::number(i));
        EXPECT_EQ(DigitalGrabList::NextGrabIndex(&l, n.index), n.next) << n.count << " " << n.index;
    }
}

}  // namespace GrabListTest
