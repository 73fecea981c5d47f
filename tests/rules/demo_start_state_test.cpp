// The state a new game of the demo scenario starts in, as the rules read it from the built archive:
// its officers healthy, so that no list shows them ill and no screen halves their abilities.
#include <gtest/gtest.h>

#include "data/game.h"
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

}  // namespace
}  // namespace zorel::test
