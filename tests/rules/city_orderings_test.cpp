// The old force's cities that take in the officers of a city leaving with a breakaway.
#include "rules/city_orderings.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "rules/list_sort.h"
#include "tests/rules/test_world.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

// CompareCitiesByNearness is built around the leaving city. It puts the cities in that city's
// corps before the others, then sorts each group by road distance from it.
TEST(CityOrderingsTest, TheLeavingCitysCorpsFirstThenTheNearest) {
    TestWorld world;
    // Cities 0-4 on a line: 0 at x 0, 1 at 4000, 2 at 1000, 3 at 9000, 4 at 2000.
    ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4000 0\ntarget 2 1000 0\ntarget 3 9000 0\ntarget 4 2000 0\n"));
    struct Case {
        const char* what;
        int leavingCorps;          // -1: none
        std::vector<int> corps;    // of cities 1-4, -1 none
        std::vector<int> sorted;
    };
    // From city 0 the distances are 1000 to city 2, 2000 to city 4, 4000 to city 1 and 9000 to
    // city 3. In the third case cities 1 and 3 share corps 1 with the leaving city, so even 9000
    // comes before 1000.
    const Case cases[] = {
        {"one corps: by distance", 0, {0, 0, 0, 0}, {2, 4, 1, 3}},
        {"the leaving city's corps first", 0, {1, 0, 1, 0}, {2, 4, 1, 3}},
        {"the leaving city's corps first, far or near", 1, {1, 0, 1, 0}, {1, 3, 2, 4}},
        {"no corps counts as one corps", -1, {-1, 0, -1, 0}, {1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id = 0; id < 5; ++id) world.Game().cities[static_cast<std::size_t>(id)].id = static_cast<std::uint8_t>(id);
        // The cast turns -1 into 0xFF, the byte of a city without a corps.
        world.City(0).gundanId = static_cast<std::uint8_t>(c.leavingCorps);
        for (int id = 1; id < 5; ++id) world.City(id).gundanId = static_cast<std::uint8_t>(c.corps[static_cast<std::size_t>(id - 1)]);
        // The starting order 4, 3, 2, 1 matches no expected result, so a sort that moves nothing
        // fails each case.
        std::vector<CCity*> list = {&world.City(4), &world.City(3), &world.City(2), &world.City(1)};
        SortRecordList(list, CompareCitiesByNearness{&world.City(0)});
        std::vector<int> ids;
        for (const CCity* city : list) ids.push_back(city->id);
        EXPECT_EQ(ids, c.sorted);
    }
    EXPECT_FALSE((CompareCitiesByNearness{&world.City(0)}(nullptr, &world.City(1))));
    ClearRoadGraph();
}

}  // namespace
}  // namespace zorel::test
