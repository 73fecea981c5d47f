// The battle's fixed pointer tables: filling, removal that keeps order, and counting that stops
// at the first gap.
#include <gtest/gtest.h>

#include <array>

#include "battle/battle_tables.h"

namespace {

struct Item {
    int n = 0;
};

TEST(BattleTables, AddFillsTheFirstGapAndAFullTableRefuses) {
    std::array<Item, 21> items{};
    std::array<Item*, 21> table{};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(AddToTable20(table.data(), &items[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(AddToTable20(table.data(), &items[20]), 20) << "full";
    EXPECT_EQ(table[20], nullptr) << "the terminator stays empty";
    table[5] = nullptr;
    EXPECT_EQ(AddToTable20(table.data(), &items[20]), 5) << "the first gap";

    std::array<Item*, 10> small{};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(AddToTable10(small.data(), &items[0]), i);
    EXPECT_EQ(AddToTable10(small.data(), &items[1]), 10);
}

TEST(BattleTables, RemovingKeepsTheOrderAndLeavesAnEmptyLastPlace) {
    std::array<Item, 3> items{};
    std::array<Item*, 21> table{&items[0], &items[1], &items[2]};
    EXPECT_TRUE(RemoveFromTable20(table.data(), &items[0]));
    EXPECT_EQ(table[0], &items[1]);
    EXPECT_EQ(table[1], &items[2]);
    EXPECT_EQ(table[2], nullptr);
    EXPECT_FALSE(RemoveFromTable20(table.data(), &items[0])) << "absent: nothing happens";
    EXPECT_EQ(CountLeadingEntries20(table.data()), 2);

    // A full table: the last entry moves down and the terminator fills the last place.
    std::array<Item, 20> many{};
    std::array<Item*, 21> full{};
    for (std::size_t i = 0; i < 20; ++i) full[i] = &many[i];
    EXPECT_TRUE(RemoveFromTable20(full.data(), &many[0]));
    EXPECT_EQ(full[18], &many[19]);
    EXPECT_EQ(full[19], nullptr);
}

TEST(BattleTables, CountingStopsAtTheFirstGap) {
    Item a;
    std::array<Item*, 21> table{&a, &a, nullptr, &a};
    EXPECT_EQ(CountLeadingEntries20(table.data()), 2);
    table.fill(&a);
    EXPECT_EQ(CountLeadingEntries20(table.data()), 20) << "at most 20";
    std::array<Item*, 301> tactics{};
    tactics.fill(&a);
    EXPECT_EQ(CountLeadingEntries300(tactics.data()), 300);
    tactics[150] = nullptr;
    EXPECT_EQ(CountLeadingEntries300(tactics.data()), 150);
}

}  // namespace
