// Who leads a sortie's next unit: the player's officer by right from most posts, else the best
// leader by score.
#include <gtest/gtest.h>

#include <vector>

#include "rules/bushou_identity.h"
#include "rules/city_lists.h"
#include "rules/sortie_leader.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// List keeps the order it is given and points at the world's own officers, so a test can compare
// the chosen leader by address.
class SortieLeaderTest : public RulesWorldTest {
protected:
    void Abilities(int officerId, int value) {
        for (int n = 0; n < 3; ++n) world.Officer(officerId).ability[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
    }
    std::vector<CBushou*> List(std::initializer_list<int> ids) {
        std::vector<CBushou*> list;
        for (const int id : ids) list.push_back(&world.Officer(id));
        return list;
    }
};

TEST_F(SortieLeaderTest, AptitudeRisesWithTheKindsKeyRetainerSkillUpToThree) {
    world.Officer(W::kXun).aptitude = {1, 3, 2};
    const int kinds[] = {0, 1, 2};
    for (const int kind : kinds) {
        // Without a key-retainer skill the aptitude is the officer's own: 1, 3 and 2.
        EXPECT_EQ(GetBushouTroopAptitude(&world.Officer(W::kXun), kind), world.Officer(W::kXun).aptitude[static_cast<std::size_t>(kind)]);
    }
    world.Officer(W::kCao).juushinSkillId = 12;  // cavalry, active in Xuchang through its head
    // The lists are derived from the officers, so they are rebuilt after each change of a skill.
    RebuildCityJuushinSkillLists();
    EXPECT_EQ(GetBushouTroopAptitude(&world.Officer(W::kXun), 1), 3) << "capped";
    world.Officer(W::kCao).juushinSkillId = 14;  // spear
    RebuildCityJuushinSkillLists();
    // The spear skill raises kind 0 from 1 to 2. Kind 3, checked next, has no aptitude and gives
    // 0.
    EXPECT_EQ(GetBushouTroopAptitude(&world.Officer(W::kXun), 0), 2);
    EXPECT_EQ(GetBushouTroopAptitude(&world.Officer(W::kXun), 3), 0);
    EXPECT_EQ(GetBushouTroopAptitude(nullptr, 0), 0);
    // The score is 0 when the last argument is 0, and also for city id 60 in the next check.
    EXPECT_EQ(GetBushouSortieLeaderScore(&world.Officer(W::kXun), W::kXuchang, 0), 0);
    EXPECT_EQ(GetBushouSortieLeaderScore(&world.Officer(W::kXun), 60, 1), 0);
}

TEST_F(SortieLeaderTest, ThePlayerLeadsByRightOnlyFromHisLeadingPosts) {
    const int kSecond = 50;
    world.MakeForceJuushin(W::kWei, 1, world.AddServing(kSecond, W::kWeiMain, W::kXuchang).id);
    ASSERT_EQ(GetBushouPositionIndexById(kSecond), 2);
    // kXun is far stronger than both others, so whenever one of them is chosen over him it is by
    // right and not by score.
    Abilities(kSecond, 1);
    Abilities(W::kXun, 90);
    Abilities(W::kCao, 1);

    world.SetPlayer(W::kCao);  // the ruler, post 0
    EXPECT_EQ(SelectSortieLeader(List({W::kXun, W::kCao}), 2), &world.Officer(W::kCao));
    world.SetPlayer(kSecond);
    // Confirms that kXun leads on score first; otherwise the choice below would prove nothing
    // about post 2.
    ASSERT_GT(GetBushouSortieLeaderScore(&world.Officer(W::kXun), W::kXuchang, 2),
              GetBushouSortieLeaderScore(&world.Officer(kSecond), W::kXuchang, 2));
    // The player's officer stands first in the list, so his place there does not help him either.
    EXPECT_EQ(SelectSortieLeader(List({kSecond, W::kXun}), 2), &world.Officer(W::kXun)) << "post 2 competes by score";

    EXPECT_EQ(SelectSortieLeader({}, 2), nullptr);
}

}  // namespace
}  // namespace zorel::test
