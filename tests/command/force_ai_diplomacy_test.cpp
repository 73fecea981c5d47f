// The computer forces' diplomacy over the standard world with a third force, Wu, holding
// kLuoyang: Wei borders Shu and Wu. Wei's officers are able enough that every willingness
// draw passes.

#include <gtest/gtest.h>

#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_diplomacy.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;

// Wu's corps id is its force id plus one. The neighbours added in the last test keep the same
// spacing (force 3 with corps 4, force 5 with corps 6), so no id is used twice.
constexpr int kWu = 2;
constexpr int kWuCorps = 3;
constexpr int kWuRuler = 34;
constexpr int kWuSecond = 35;
// (0 + 600 / 3) mod 10 = 0, and long past the start's wait.
constexpr int kGaikouDay = 600;

// The cases a test loops over share one world, so whatever a case changes stays for the next one
// unless it is set again or cleared with ResetLetters.
class ForceAiDiplomacyTest : public ForceAiHandlerTest {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        world.AddForce(kWu);
        world.AddCorps(kWuCorps, kWu);
        world.AddCity(W::kLuoyang, kWuCorps);
        world.AddServing(kWuRuler, kWuCorps, W::kLuoyang);
        world.MakeRuler(kWu, kWuRuler);
        world.MakeGundanLeader(kWuCorps, kWuRuler);
        world.MakeTaishu(W::kLuoyang, kWuRuler);
        world.AddServing(kWuSecond, kWuCorps, W::kLuoyang);
        // Wei touches both rivals through Xuchang alone. These two links are what make Shu and Wu
        // its neighbours.
        LinkCities(world.City(W::kXuchang), world.City(W::kXinye));
        LinkCities(world.City(W::kXuchang), world.City(W::kLuoyang));
        for (const int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi}) SetAbilities(id, 100, 100, 100, 100);
        // Zhang serves Shu, which makes Shu the player's force until a case picks another officer.
        world.SetPlayer(W::kZhang);
        world.SetDay(kGaikouDay);
        // Option 0 is the difficulty. The player's force gets its special treatment below at 1,
        // and the last test lowers it to 0.
        world.Game().state.option[0] = 1;
    }
    // The diplomacy letters of a kind that Wei's officers carry, by target force.
    std::vector<int> WeiLetters(int kind) {
        // The search goes through the officers, not the letter table, so a letter nobody carries
        // is not counted. The range check must come before the id is used as an index, since an
        // officer without a letter holds -1.
        std::vector<int> targets;
        for (const CBushou& o : world.Game().bushous) {
            const int id = o.GetNinmujouId();
            if (!o.IsValid() || id < 0 || id >= CNinmujou::kCount) continue;
            const CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(id)];
            if (n.letterKind == kind && GetBushouForceId(&o) == W::kWei) targets.push_back(n.targetWord[0]);
        }
        return targets;
    }
    // Every letter and officer back to the start of the case.
    void ResetLetters() {
        for (CBushou& o : world.Game().bushous) {
            const int id = o.GetNinmujouId();
            if (!o.IsValid() || id < 0 || id >= CNinmujou::kCount) continue;
            world.Game().ninmujous[static_cast<std::size_t>(id)].Clear();
            o.ninmujouId = -1;
        }
    }
    // Kinds 30 and 32 are joined in one list, so a test that expects a single target also proves
    // that no second proposal of either kind went out.
    std::vector<int> WeiProposals() {
        std::vector<int> all = WeiLetters(30);
        for (const int t : WeiLetters(32)) all.push_back(t);
        return all;
    }
};

TEST(ForceAiDiplomacyRules, TheAllianceDaysComeThreeInThirtyByForce) {
    struct Case {
        int force, day;
        bool acts;
    };
    // A force acts when (force + day / 3) mod 10 is 0, with whole division. For force 0, days 30
    // to 32 all give 10 and pass, while day 33 gives 11. For force 1, day 27 gives 1 + 9 = 10.
    const Case cases[] = {{0, 30, true}, {0, 32, true}, {0, 33, false}, {0, 0, true}, {1, 27, true}, {1, 30, false}};
    for (const Case& c : cases) EXPECT_EQ(IsForceGaikouDay(c.force, c.day), c.acts) << c.force << " " << c.day;
}

TEST(ForceAiDiplomacyRules, TheEnvoyPenaltyFallsWithHisWorth) {
    struct Case {
        int worth, penalty;
    };
    // The penalty is 300 less the worth, held between 1 and 300: 250 gives 50, 300 and 420 stop at
    // 1, and -10 stops at 300.
    const Case cases[] = {{250, 50}, {300, 1}, {420, 1}, {299, 1}, {1, 299}, {0, 300}, {-10, 300}};
    for (const Case& c : cases) EXPECT_EQ(GetGaikouEnvoyPenalty(c.worth), c.penalty) << c.worth;
}

TEST(ForceAiDiplomacyRules, GoodwillComesFirstOnlyBelowSeventyPerCentAndTheRelation) {
    // Both conditions must hold: 10 is below the factor 20, and 3499 is just below the limit of
    // 3500. Each of the next two checks breaks one of them.
    EXPECT_TRUE(PrefersGoodwill(10, 20, 3499));
    EXPECT_FALSE(PrefersGoodwill(10, 20, 3500)) << "70 per cent of 5000 proposes the alliance";
    EXPECT_FALSE(PrefersGoodwill(20, 20, 0)) << "a closeness at the relation factor proposes the alliance";
}

// At difficulty 1 the player's force is left out unless it is 5000 troops stronger than Wei and
// no other neighbour of it is weaker than Wei.
TEST_F(ForceAiDiplomacyTest, TheAllianceOrGoodwillGoesToTheNeighbourThePlayersStrengthPoints) {
    struct Case {
        const char* what;
        int shuTroops, wuTroops;
        int target;
    };
    // Wu stays at 0 soldiers throughout, so only Shu's lead decides. Exactly 5000 is enough and
    // 4999 is not.
    const Case cases[] = {
        {"the player's force no stronger", 0, 0, kWu},
        {"the player's force 5000 stronger", 5000, 0, W::kShu},
        {"the player's force 4999 stronger", 4999, 0, kWu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the letter from the previous case would still be carried and would show up
        // in the list as a second target.
        ResetLetters();
        world.City(W::kXinye).heiJinkou = c.shuTroops;
        world.City(W::kLuoyang).heiJinkou = c.wuTroops;
        Run(&CForceAi::PlanGaikou);
        EXPECT_EQ(WeiProposals(), std::vector<int>{c.target});
    }
}

TEST_F(ForceAiDiplomacyTest, NothingIsProposedOutsideItsDaysOrUnderAnAlliance) {
    struct Case {
        const char* what;
        int day;
        int allianceWithWu;
    };
    // Day 603 gives 603 / 3 = 201, which leaves 1 when divided by 10. The second case returns to
    // the valid day 600, so only the alliance can hold Wei back.
    const Case cases[] = {{"day 603 is not Wei's", kGaikouDay + 3, 0}, {"an alliance with any force", kGaikouDay, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetDay(c.day);
        // Letters are not reset here because neither case may leave one behind.
        world.SetAgreement(W::kWei, kWu, c.allianceWithWu, 0);
        Run(&CForceAi::PlanGaikou);
        EXPECT_TRUE(WeiProposals().empty());
    }
}

// kPi, the ruler's son, stays in Shu's Xinye: Wei asks for him back, of the player's force alone.
TEST_F(ForceAiDiplomacyTest, DemandsGoOnlyToThePlayersForce) {
    struct Case {
        const char* what;
        int player;
        int noDemandDay;
        std::vector<int> demanded;
    };
    // The day is 600, so a no-demand day of 601 still lies ahead, while 0 holds nothing back. In
    // the last case kPi is still in Xinye, but Shu is no longer the player's force and gets no
    // demand.
    const Case cases[] = {
        {"the player serves Shu", W::kZhang, 0, {W::kShu}},
        {"before the player's no-demand day", W::kZhang, kGaikouDay + 1, {}},
        {"the player serves Wei itself", W::kXun, 0, {}},
    };
    // Only his present city changes, and he stays one of Wei's officers.
    world.Officer(W::kPi).presentCityId = W::kXinye;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLetters();
        world.SetPlayer(c.player);
        SetPlayerNoDemandDay(c.noDemandDay);
        Run(&CForceAi::PlanYoukyuu);
        EXPECT_EQ(WeiLetters(31), c.demanded);
    }
    SetPlayerNoDemandDay(0);
    world.Officer(W::kPi).presentCityId = W::kXuchang;
}

// Difficulty 0 and a ruler of standing 3: Wei opens talks with neighbours other than the
// player's force only once it has four of them.
TEST_F(ForceAiDiplomacyTest, AtDifficultyZeroABoldForceNeedsFourNeighbours) {
    world.Game().state.option[0] = 0;
    world.Officer(W::kCao).profileCodeE = 3;
    // The order follows SetUp: the force, its corps, the city, then the officer who takes all
    // three posts. The link to Xuchang at the end makes the newcomer a neighbour of Wei.
    const auto addNeighbour = [this](int forceId, int cityId, int rulerId) {
        world.AddForce(forceId);
        world.AddCorps(forceId + 1, forceId);
        world.AddCity(cityId, forceId + 1);
        world.AddServing(rulerId, forceId + 1, cityId);
        world.MakeRuler(forceId, rulerId);
        world.MakeGundanLeader(forceId + 1, rulerId);
        world.MakeTaishu(cityId, rulerId);
        LinkCities(world.City(W::kXuchang), world.City(cityId));
    };
    struct Case {
        const char* what;
        int forceId, cityId, rulerId;
        bool proposes;
    };
    // The cases build on each other and must run in this order: Yan joins Shu and Wu to make
    // three, and is still there when Qi makes four.
    const Case cases[] = {{"Shu, Wu and Yan: three neighbours", 3, 5, 36, false},
                          {"and Qi: four neighbours", 5, 6, 37, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLetters();
        addNeighbour(c.forceId, c.cityId, c.rulerId);
        Run(&CForceAi::PlanGaikou);
        // This checks only whether Wei proposes anything, not which neighbour it picks.
        EXPECT_EQ(WeiProposals().empty(), !c.proposes);
    }
}

}  // namespace
}  // namespace zorel::test
