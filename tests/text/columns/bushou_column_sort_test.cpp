// Sorting a full officer table of random records by every column: the list sort gives a
// permutation of its input, and keeps the order of elements that the ordering does not separate.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class RandomColumnSortTest : public ColumnTest {
protected:
    // The fixed seed gives the same records on each run. All fields draw from the one generator,
    // so adding, dropping or moving a draw changes each value drawn after it.
    void FillRandomOfficers() {
        std::mt19937 draw(1234);
        // Yields 0 to limit - 1. Small limits make ties plentiful, which the order check needs:
        // byte(3) spreads the officers over just three values.
        auto byte = [&draw](int limit) { return static_cast<std::uint8_t>(draw() % static_cast<unsigned>(limit)); };
        for (int id = 100; id < CBushou::kCount; ++id) {
            CBushou& o = world.Officer(id);
            o.ClearWithId(id);
            o.kind = byte(12);
            o.sex = byte(3);
            o.state = byte(8);
            o.post = byte(21);
            o.birthplace = byte(50);
            o.birthYear = static_cast<std::uint16_t>(draw() % 400);
            for (std::size_t a = 0; a < 4; ++a) {
                o.ability[a] = byte(110);
                o.baseAbility[a] = byte(110);
            }
            for (std::uint8_t& level : o.skillLevel) level = byte(4);
            o.merit2 = static_cast<std::uint16_t>(draw() % 5 * 100);
            // The draw becomes an int before 50 is taken off, since unsigned arithmetic would wrap
            // below zero. The range is -50 to 1349, so negative ids occur too.
            o.fatherId = static_cast<std::int16_t>(static_cast<int>(draw() % 1400) - 50);
            o.spouseId[0] = static_cast<std::int16_t>(static_cast<int>(draw() % 1400) - 50);
            o.rankId = byte(90);
            o.gundanId = byte(130);
            o.cityId = byte(70);
            o.presentCityId = byte(70);
            o.locationKind = byte(9);
            o.gunzeiOrButaiId = static_cast<std::int16_t>(static_cast<int>(draw() % 1100) - 50);
            o.ninmujouId = static_cast<std::int16_t>(static_cast<int>(draw() % 4000) - 400);
            o.auxId = static_cast<std::int16_t>(static_cast<int>(draw() % 400) - 50);
            o.repute[0] = static_cast<std::int16_t>(static_cast<int>(draw() % 12000) - 6000);
        }
    }
};

TEST_F(RandomColumnSortTest, EveryColumnPermutesAndKeepsTheOrderOfWhatItCannotSeparate) {
    FillRandomOfficers();
    world.SetPlayer(W::kXun);
    // Runs after the records are filled, because the places are worked out from their merit2.
    BuildBushouPlaceTables();
    std::vector<CBushou*> input;
    for (CBushou& o : world.Game().bushous) input.push_back(&o);
    // Shuffled, so that keeping the input's order cannot be mistaken for falling back to the order
    // of ids.
    std::shuffle(input.begin(), input.end(), std::mt19937(99));
    std::vector<std::size_t> position(CBushou::kCount);
    for (std::size_t n = 0; n < input.size(); ++n) position[input[n]->GetId()] = n;

    // The bound is inclusive: the last round sorts by a number one past the last column.
    for (int column = 0; column <= kBushouColumnCount; ++column) {
        for (int ascending : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " ascending " << ascending);
            std::vector<CBushou*> list = input;
            SetBushouSortState(column, ascending, -1);
            SortRecordList(list, CompareBushouByColumn);
            std::vector<CBushou*> a = list;
            std::vector<CBushou*> b = input;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            ASSERT_EQ(a, b) << "not a permutation";
            // Two neighbours in the opposite order of the input were put so by the ordering.
            for (std::size_t n = 1; n < list.size(); ++n) {
                const CBushou* first = list[n - 1];
                const CBushou* second = list[n];
                // For input A, B that tie, an output of B, A has position 1 before position 0. The
                // comparator then returns false for (B, A) and the case fails. Neighbours still in
                // input order need no check.
                if (position[first->GetId()] > position[second->GetId()]) {
                    ASSERT_TRUE(CompareBushouByColumn(first, second)) << first->GetId() << " before " << second->GetId();
                }
            }
        }
    }
}

}  // namespace
}  // namespace zorel::test
