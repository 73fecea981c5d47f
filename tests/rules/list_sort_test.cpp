// The stable list sort of the record lists: it agrees with a stable sort for strict orderings of
// every length, keeps the order of elements that its ordering does not separate, and asks the
// ordering about the later element first, which the non-strict orderings rely on.
#include "rules/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zorel::test {
namespace {

struct Item {
    int key;
    int order;  // position before the sort
};

std::vector<Item> Scrambled(int count, int keys) {
    std::vector<Item> items;
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(count);
    for (int n = 0; n < count; ++n) {
        seed = seed * 1103515245u + 12345u;
        items.push_back({static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(keys)), n});
    }
    return items;
}

TEST(ListSortTest, AgreesWithAStableSortAtEveryLength) {
    const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
    for (int count : {0, 1, 2, 3, 7, 8, 9, 31, 64, 100, 257, 1300}) {
        std::vector<Item> got = Scrambled(count, 10);
        std::vector<Item> want = got;
        SortRecordList(got, byKey);
        std::stable_sort(want.begin(), want.end(), byKey);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].key, want[n].key) << count << " at " << n;
            EXPECT_EQ(got[n].order, want[n].order) << count << " at " << n << ": equal keys keep their order";
        }
    }
}

TEST(ListSortTest, ElementsTheOrderingDoesNotSeparateKeepTheirOrder) {
    // Nothing ever goes first: the list stays as it is.
    std::vector<Item> items = Scrambled(50, 5);
    const std::vector<Item> before = items;
    SortRecordList(items, [](const Item&, const Item&) { return false; });
    for (std::size_t n = 0; n < items.size(); ++n) EXPECT_EQ(items[n].order, before[n].order);
}

TEST(ListSortTest, AsksAboutTheLaterElementFirst) {
    // An ordering that calls both elements the first: the later one always moves in front, so
    // the list comes out reversed.
    std::vector<int> items = {0, 1, 2, 3, 4, 5, 6};
    std::vector<std::pair<int, int>> asked;
    SortRecordList(items, [&](int a, int b) {
        asked.emplace_back(a, b);
        return true;
    });
    EXPECT_EQ(items, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::make_pair(1, 0)) << "the later element is the first argument";
}

}  // namespace
}  // namespace zorel::test
