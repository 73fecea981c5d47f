// Whether a computer force may make a city its target, and whether it seeks support before
// attacking it: wanting the city, being free to attack it, and lacking the strength on the way.
#include <gtest/gtest.h>

#include <functional>

#include "data/game.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "rules/force_support_need.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Wei (no player unless a case sets one) against Shu's Xinye, a neighbour of Wei's Puyang; Shu
// holds that one city. Option 0 is 2 unless a case sets it.
struct SScene {
    TestWorld& world;
    void Option0(int v) { world.Game().state.option[0] = static_cast<std::uint8_t>(v); }
    // Written in both directions, Wei's entry for Shu and Shu's for Wei, so that the two records
    // agree. diploValue1 holds the alliance and diploValue2 the truce.
    void Agreement(bool alliance) {
        auto& a = alliance ? world.Force(W::kWei).diploValue1 : world.Force(W::kWei).diploValue2;
        auto& b = alliance ? world.Force(W::kShu).diploValue1 : world.Force(W::kShu).diploValue2;
        a[W::kShu] = 12;
        b[W::kWei] = 12;
    }
    // Read after setUp has run: the loop links Puyang and Xinye unless a case has cleared this.
    bool linked = true;
};

// One change to the standard world and the answer it must give. setUp runs on a fresh world before
// the cities are linked; strict is handed on as the last argument of the call.
struct SCase {
    const char* name;
    std::function<void(SScene&)> setUp;
    bool strict;
    bool expected;
};

TEST(ForceSupportNeedTest, WantFreedomAndStrength) {
    // The first case is the base and gives true. Most others change a few records from there, so a
    // different answer can be traced to those records.
    const SCase cases[] = {
        {"a hostile neighbour, nothing on the way", [](SScene&) {}, false, true},
        {"strict: option 2 and a neighbour of the force", [](SScene&) {}, true, true},
        {"allied with the owner", [](SScene& s) { s.Agreement(true); }, false, false},
        {"at truce with the owner", [](SScene& s) { s.Agreement(false); }, false, false},
        {"not a neighbour", [](SScene& s) { s.linked = false; }, false, false},
        {"not a neighbour, but the support pact's city",
         [](SScene& s) {
             s.linked = false;
             // The pact's target replaces the missing link here. The next case repeats this set-up
             // with strict on, and there it is not enough.
             SetYouseiFirstTarget(s.world.Force(W::kWei), W::kXinye);
         },
         false, true},
        {"strict needs a neighbour even with the pact",
         [](SScene& s) {
             s.linked = false;
             SetYouseiFirstTarget(s.world.Force(W::kWei), W::kXinye);
         },
         true, false},
        {"not a neighbour, but the coalition's target",
         [](SScene& s) {
             s.linked = false;
             // The coalition route is built from three records: Wei's membership, Shu as the
             // common target and a counter above zero.
             SetCoalitionMember(s.world.Force(W::kWei), true);
             s.world.Game().state.coalitionTargetForce = W::kShu;
             s.world.Game().state.coalitionCounter = 10;
         },
         false, true},
        {"war policy against another force",
         [](SScene& s) {
             // Policy 1 aims at a force and policy 2 at marked cities. Force 7 does not own Xinye,
             // so the policy rules the city out even though it is a neighbour.
             SetForceWarPolicy(s.world.Force(W::kWei), 1);
             SetForcePolicyForce(s.world.Force(W::kWei), 7);
         },
         false, false},
        {"war policy against the owner",
         [](SScene& s) {
             SetForceWarPolicy(s.world.Force(W::kWei), 1);
             SetForcePolicyForce(s.world.Force(W::kWei), W::kShu);
         },
         false, true},
        {"war policy on other cities", [](SScene& s) { SetForceWarPolicy(s.world.Force(W::kWei), 2); }, false, false},
        {"war policy on this city",
         [](SScene& s) {
             SetForceWarPolicy(s.world.Force(W::kWei), 2);
             // Policy 2 without any marked city gives false in the case before; marking Xinye is
             // the one difference.
             SetForcePolicyCity(s.world.Force(W::kWei), W::kXinye, true);
         },
         false, true},
        {"free history overrides the policy",
         [](SScene& s) {
             SetForceWarPolicy(s.world.Force(W::kWei), 2);
             // Policy 2 with no marked city would give false, as shown above; this option alone
             // turns the answer round.
             s.world.Game().state.option[6] = 1;
         },
         false, true},
        {"a coalition victory leaves it to the policy",
         [](SScene& s) {
             s.linked = false;
             SetCoalitionMember(s.world.Force(W::kWei), true);
             // The coalition records are those that gave true above. With the victory flag set
             // they no longer count, and policy 2 without a marked city decides.
             SetForceCoalitionVictory(s.world.Force(W::kWei), true);
             s.world.Game().state.coalitionTargetForce = W::kShu;
             s.world.Game().state.coalitionCounter = 10;
             SetForceWarPolicy(s.world.Force(W::kWei), 2);
         },
         false, false},
        {"an envoy seeks goodwill with the owner",
         [](SScene& s) { s.world.GiveLetter(540, 30, {W::kXun}).targetWord[0] = W::kShu; }, false, false},
        {"an envoy seeks goodwill elsewhere",
         [](SScene& s) { s.world.GiveLetter(540, 30, {W::kXun}).targetWord[0] = 9; }, false, true},
        {"the player's last city at option 0",
         [](SScene& s) {
             // Shu has one city, so making its ruler the player turns Xinye into the player's last
             // city.
             s.world.SetPlayer(W::kLiu);
             s.Option0(0);
         },
         false, false},
        {"the player's last city at option 1 after a year",
         [](SScene& s) {
             s.world.SetPlayer(W::kLiu);
             s.Option0(1);
             s.world.SetDay(400);
             SetForceWarPolicy(s.world.Force(W::kWei), 1);  // its goal, force 7, has no ruler
             SetForcePolicyForce(s.world.Force(W::kWei), 7);
         },
         false, true},
        {"the player's city within the first year",
         [](SScene& s) {
             // Differs from the case before only in the day, which is left at the scenario's start
             // instead of 400.
             s.world.SetPlayer(W::kLiu);
             s.Option0(1);
             SetForceWarPolicy(s.world.Force(W::kWei), 1);
             SetForcePolicyForce(s.world.Force(W::kWei), 7);
         },
         false, false},
        {"the player's force without an order", [](SScene& s) { s.world.SetPlayer(W::kCao); }, false, false},
        {"the player's force orders the city taken",
         [](SScene& s) {
             s.world.SetPlayer(W::kCao);
             // Wei is now the player's own force and needs an order, since the case before has
             // none and gives false. Xinye fills the first city slot and -1 leaves the other four
             // empty.
             s.world.Force(W::kWei).SetPolicy(1, {W::kXinye, -1, -1, -1, -1}, 0, 0, 0);
         },
         false, true},
        {"the player's corps orders war on the owner",
         [](SScene& s) {
             s.world.SetPlayer(W::kCao);
             // The force itself has no order here; a corps order of kind 4 with Shu in its third
             // target slot is enough.
             s.world.Corps(W::kWeiEast).policyKind = 4;
             s.world.Corps(W::kWeiEast).policyTarget[2] = W::kShu;
         },
         false, true},
    };
    for (const SCase& c : cases) {
        TestWorld world;
        world.BuildStandardScenario();
        // Set before setUp, so that a case can replace it through Option0.
        world.Game().state.option[0] = 2;
        SScene scene{world};
        c.setUp(scene);
        // Has to come after setUp, which may have cleared linked.
        if (scene.linked) LinkCities(world.City(W::kPuyang), world.City(W::kXinye));
        EXPECT_EQ(NeedsSupportAgainstCity(&world.Force(W::kWei), &world.City(W::kXinye), c.strict), c.expected) << c.name;
    }
}

TEST(ForceSupportNeedTest, AnUnownedCityNeedsAHostileNeighbourAndNullsAreFalse) {
    TestWorld world;
    world.BuildStandardScenario();
    world.Game().state.option[0] = 2;
    // Luoyang has no owner. The link made next is all that changes between this answer and the
    // opposite one below.
    EXPECT_FALSE(NeedsSupportAgainstCity(&world.Force(W::kWei), &world.City(W::kLuoyang), false)) << "no neighbour";
    LinkCities(world.City(W::kPuyang), world.City(W::kLuoyang));
    EXPECT_TRUE(NeedsSupportAgainstCity(&world.Force(W::kWei), &world.City(W::kLuoyang), false));
    EXPECT_FALSE(NeedsSupportAgainstCity(nullptr, &world.City(W::kLuoyang), false));
    EXPECT_FALSE(NeedsSupportAgainstCity(&world.Force(W::kWei), nullptr, false));
}

// The target test shares the wanting and the freedom to attack, but not the strength on the way:
// a force strong enough may still attack; and only an army in the field waits for the player's
// grace day, which a campaign weighs itself.
TEST(ForceSupportNeedTest, TargetTestKeepsTheWantButNotTheStrength) {
    // campaign is the answer wanted with a last argument of 0 and army the one with 1. The two
    // differ only while the player's grace day lies ahead.
    struct STargetCase {
        const char* name;
        std::function<void(SScene&)> setUp;
        bool campaign;
        bool army;
    };
    const STargetCase cases[] = {
        {"a hostile neighbour", [](SScene&) {}, true, true},
        {"allied with the owner", [](SScene& s) { s.Agreement(true); }, false, false},
        {"not a neighbour", [](SScene& s) { s.linked = false; }, false, false},
        {"an envoy seeks goodwill with the owner",
         [](SScene& s) { s.world.GiveLetter(540, 30, {W::kXun}).targetWord[0] = W::kShu; }, false, false},
        {"the player's city before his grace day",
         [](SScene& s) {
             s.world.SetPlayer(W::kLiu);
             s.Option0(1);
             s.world.SetDay(400);
             SetForceWarPolicy(s.world.Force(W::kWei), 1);
             SetForcePolicyForce(s.world.Force(W::kWei), 7);
             // The day is 400, so the grace day is one day off: the army must wait, but the
             // campaign is allowed.
             SetPlayerGraceDay(401);
         },
         true, false},
        {"the player's city on his grace day",
         [](SScene& s) {
             s.world.SetPlayer(W::kLiu);
             s.Option0(1);
             s.world.SetDay(400);
             SetForceWarPolicy(s.world.Force(W::kWei), 1);
             SetForcePolicyForce(s.world.Force(W::kWei), 7);
             // The grace day itself already counts as reached: 400 against 400 lets the army
             // attack.
             SetPlayerGraceDay(400);
         },
         true, true},
        {"the hardest setting keeps no grace day",
         [](SScene& s) {
             s.world.SetPlayer(W::kLiu);
             s.world.SetDay(400);
             // Option 0 stays at 2 here, so a grace day 600 days ahead holds nothing back.
             SetPlayerGraceDay(1000);
         },
         true, true},
    };
    for (const STargetCase& c : cases) {
        TestWorld world;
        world.BuildStandardScenario();
        world.Game().state.option[0] = 2;
        SScene scene{world};
        c.setUp(scene);
        if (scene.linked) LinkCities(world.City(W::kPuyang), world.City(W::kXinye));
        EXPECT_EQ(CanForceAttackCity(&world.Force(W::kWei), &world.City(W::kXinye), 0), c.campaign) << c.name;
        EXPECT_EQ(CanForceAttackCity(&world.Force(W::kWei), &world.City(W::kXinye), 1), c.army) << c.name;
    }
}

TEST(ForceSupportNeedTest, NoTargetInTheForcesOwnCityOrWithoutRecords) {
    TestWorld world;
    world.BuildStandardScenario();
    world.Game().state.option[0] = 2;
    // Puyang belongs to Wei itself, so it can never be Wei's target.
    EXPECT_FALSE(CanForceAttackCity(&world.Force(W::kWei), &world.City(W::kPuyang), 0));
    EXPECT_FALSE(CanForceAttackCity(nullptr, &world.City(W::kXinye), 0));
    EXPECT_FALSE(CanForceAttackCity(&world.Force(W::kWei), nullptr, 1));
}

TEST(ForceSupportNeedTest, PolicyFieldsReadBack) {
    // A record fresh from its constructor must read as having no target force and a free policy.
    CForce f;
    EXPECT_EQ(GetForcePolicyForce(f), -1);
    EXPECT_EQ(GetForceWarPolicy(f), 0);
    SetForcePolicyForce(f, 12);
    SetForceWarPolicy(f, 2);
    SetForcePolicyCity(f, 59, true);
    EXPECT_EQ(GetForcePolicyForce(f), 12);
    EXPECT_EQ(GetForceWarPolicy(f), 2);
    EXPECT_TRUE(IsForcePolicyCity(f, 59));
    EXPECT_FALSE(IsForcePolicyCity(f, 60));
    SetForcePolicyForce(f, -1);
    // No force is stored as 0xFF in cityRefA and read back as -1, so code that reads the raw field
    // must not take it for a force id.
    EXPECT_EQ(f.cityRefA, 0xFF);
    // Policy 2 was set before, so reading 0 shows that an unknown value does not leave the old
    // policy in place.
    SetForceWarPolicy(f, 7);
    EXPECT_EQ(GetForceWarPolicy(f), 0) << "an unknown policy is free";
}

}  // namespace
}  // namespace zorel::test
