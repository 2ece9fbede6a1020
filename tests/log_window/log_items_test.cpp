// The column lists that contests fill.

#include <gtest/gtest.h>

#include "contest/log_items.h"
#include "core/errors.h"

namespace {

TEST(LogItems, KeepsItemsInOrderWithTheirNames) {
    LogItems items;
    EXPECT_EQ(items.count(), 0);
    items.Add(1, 800);
    // Add returns the new entry, so its width can still be changed: 1000 becomes 1100.
    items.Add(0, 1000).SetItemWidth(1100);
    items.Add(1, 800);  // the same code twice is two entries
    ASSERT_EQ(items.count(), 3);
    // Entries are counted from 1, unlike the codes, where 0 is TS.
    EXPECT_EQ(items.item(1).ItemNameText(), QStringLiteral("Callsign"));
    EXPECT_EQ(items.item(1).ItemWidth(), 800);
    EXPECT_EQ(items.item(2).ItemNameText(), QStringLiteral("TS"));
    EXPECT_EQ(items.item(2).ItemWidth(), 1100);

    QStringList walked;
    for (const LogItem& item : items) walked << item.ItemNameText();
    EXPECT_EQ(walked, (QStringList{"Callsign", "TS", "Callsign"}));

    // Removing the first entry moves the others down. TS is now number 1 and two entries are left,
    // so 3 is out of range, as 0 is.
    items.Remove(1);
    EXPECT_EQ(items.item(1).ItemName(), 0);
    EXPECT_THROW(items.item(0), SubscriptOutOfRangeError);
    EXPECT_THROW(items.item(3), SubscriptOutOfRangeError);
    EXPECT_THROW(items.Remove(5), SubscriptOutOfRangeError);
}

TEST(LogItems, NamesOfTheCodeTable) {
    const std::vector<std::pair<int, QString>> names = {
        {37, "SNTText"}, {30, "NetworkedCompNr"}, {48, "IsMultiplier3"}, {51, "RoverLocation"}};
    for (const auto& [code, name] : names) EXPECT_EQ(LogItem(code, 0).ItemNameText(), name);
    // The name table ends at code 51; 52 and -1 lie just outside it and must throw instead of
    // giving an empty name.
    EXPECT_THROW(LogItem(52, 0).ItemNameText(), SubscriptOutOfRangeError);
    EXPECT_THROW(LogItem(-1, 0).ItemNameText(), SubscriptOutOfRangeError);
}

}  // namespace
