// The state a new game of the demo scenario starts in, as the rules read it from the built archive:
// its officers healthy and its towns in a state the town rules know.
#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "rules/bushou_lookups.h"
#include "tests/support/demo_game_fixture.h"

namespace zorel::test {
namespace {

class DemoStartStateTest : public DemoGameFixture {};

TEST_F(DemoStartStateTest, EveryOfficerStartsHealthy) {
    int officers = 0;
    for (const CBushou& o : GetGameData().bushous) {
        if (o.id >= CBushou::kCount || o.state == 0xFF) continue;
        ++officers;
        EXPECT_EQ(int{o.condition}, 0) << "officer " << o.id << " starts in a bad condition";
    }
    EXPECT_GT(officers, 50);
}

// A town is still to be discovered (0) or open (1); the towns of the first cities wait for a
// search, so that a survey of such a city finds something.
TEST_F(DemoStartStateTest, TheTownsStartUndiscoveredOrOpen) {
    std::vector<int> undiscovered;
    for (const CTown& t : GetGameData().towns) {
        if (!t.IsValid()) continue;
        EXPECT_LE(int{t.townCode}, 1) << "town " << t.id;
        if (t.townCode == 0 && t.cityId < CCity::kCount) undiscovered.push_back(t.id);
    }
    EXPECT_EQ(undiscovered, (std::vector<int>{0, 1, 2, 4, 5}));
    const CCity& city = GetGameData().cities[0];
    EXPECT_GT(GetChousaTownValue(city.GetTaishuId(), 0), 0) << "a survey of city 0 finds its town";
}

}  // namespace
}  // namespace zorel::test
