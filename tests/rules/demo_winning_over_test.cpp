// The demo scenario's officers to win over, as a new game of it has them: two wanderers in the
// crossing city that no corps holds, one close to 韓烈 and one less so, and an officer of 蘇明
// bound to him with skills and a tactic to teach; none is spared a duel.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/city_work_services.h"
#include "tests/support/demo_game_fixture.h"

namespace zorel::test {
namespace {

constexpr int kRuler = 0;  // 韓烈, the player's officer of a new game
constexpr int kCrossing = 11;

class DemoWinningOverTest : public DemoGameFixture {
protected:
    static CBushou& Officer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }
};

TEST_F(DemoWinningOverTest, OfficersToWinOverLessonsAndRisingUp) {
    struct Case {
        int officer;
        int level;  // toward 韓烈
        int state;
        int city;
    };
    for (const Case c : {Case{52, 5, 2, kCrossing}, Case{53, 4, 2, kCrossing}, Case{54, 7, 3, 4}}) {
        SCOPED_TRACE(c.officer);
        const CBushou& o = Officer(c.officer);
        EXPECT_EQ(GetBushouRelationLevelById(static_cast<std::uint32_t>(c.officer), kRuler), c.level);
        EXPECT_TRUE(o.KnowsBushou(kRuler));
        EXPECT_EQ(o.GetState(), c.state);
        EXPECT_EQ(o.GetCityId(), c.city);
        EXPECT_FALSE(IsBushouDuelExempt(c.officer));
    }
    EXPECT_GT(Officer(52).GetAbility(1), 70) << "offered a duel";
    EXPECT_GT(Officer(53).GetAbility(2), 80) << "offered a debate";
    EXPECT_GE(GetBushouKizunaId(&Officer(54), &Officer(kRuler)), 0) << "bound to him";
    EXPECT_GT(Officer(54).GetSkillLevel(0), Officer(kRuler).GetSkillLevel(0)) << "a skill to teach";
    EXPECT_EQ(Officer(54).auxId, 10) << "and a tactic";
    EXPECT_EQ(GetGameData().cities[kCrossing].GetGundanId(), -1) << "no corps holds the crossing city";
}

}  // namespace
}  // namespace zorel::test
