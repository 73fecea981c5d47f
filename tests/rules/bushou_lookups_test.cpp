// Officer tests and lookups: idleness, the free scheduled action, route lengths from where an
// officer stands, the overall ability, the visit test with its reasons, sorting by value, the
// note of the player as target, the investigation values and the panel focus.
#include "rules/bushou_lookups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "rules/record_ids.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using LookupsTest = CommandRulesTest;

// Each row gives a visitor, a visited officer and the expected answer. A refusal can also carry
// reason -1, as for a captive elsewhere, the same officer or a bad id, so the return value and the
// reason are checked separately.
TEST_F(LookupsTest, VisitReasons) {
    struct Case {
        const char* name;
        int visitor;
        int visited;
        std::function<void(TestWorld&)> setUp;
        bool allowed;
        int reason;
    };
    // Builds a set-up step that only chooses the player. The id is captured by value because the
    // step runs after this call has returned.
    const auto playerIs = [](int id) { return [id](TestWorld& w) { w.SetPlayer(id); }; };
    const Case cases[] = {
        {"a captive in a city of the visitor's force", W::kXun, W::kLu, {}, true, -1},
        {"a captive in another force's city", W::kGuan, W::kLu, {}, false, -1},
        {"the visited officer's linked officer is the visitor", W::kZhang, W::kGuan,
         [](TestWorld& w) { w.SetGrudge(W::kGuan, W::kZhang); }, false, kVisitReasonLinked},
        {"deep hostility", W::kXun, W::kLi, [](TestWorld& w) { w.SetIntimacyMark(W::kLi, W::kXun, -90); }, false,
         kVisitReasonHostile},
        {"the player visits a force that stands against him", W::kZhang, W::kXun,
         [](TestWorld& w) {
             w.SetPlayer(W::kZhang);
             SetPlayerForceState(W::kWei, 2);
         },
         false, kVisitReasonVisitedForce},
        {"his letter names the officer of that force", W::kZhang, W::kXun,
         [](TestWorld& w) {
             // Zhang is the player here, so a letter alone would not show the effect: Xun is also
             // made to know him, or the stranger test at closeness 0 could refuse the visit
             // instead.
             w.SetPlayer(W::kZhang);
             SetPlayerForceState(W::kWei, 3);
             w.GiveLetter(2200, 20, {W::kZhang}).SetTargetWord(1, W::kXun);
             w.Officer(W::kXun).SetKnowsBushou(W::kZhang, true);
         },
         true, -1},
        {"an officer of a force against the player visits him", W::kXun, W::kZhang,
         [](TestWorld& w) {
             // The roles are turned round: the player is now the one visited, and the reason names
             // the visitor's force.
             w.SetPlayer(W::kZhang);
             SetPlayerForceState(W::kWei, 2);
         },
         false, kVisitReasonVisitorForce},
        {"a stranger at closeness 0 does not receive the player", W::kZhang, W::kLi, playerIs(W::kZhang), false,
         kVisitReasonNotReceived},
        {"a stranger at closeness 20 receives him", W::kZhang, W::kLi,
         [](TestWorld& w) {
             // Closeness 20 is enough without acquaintance. The next row shows the reverse,
             // acquaintance without any closeness being set.
             w.SetPlayer(W::kZhang);
             w.SetIntimacyMark(W::kLi, W::kZhang, 20);
         },
         true, -1},
        {"an acquaintance receives him", W::kZhang, W::kLi,
         [](TestWorld& w) {
             w.SetPlayer(W::kZhang);
             w.Officer(W::kLi).SetKnowsBushou(W::kZhang, true);
         },
         true, -1},
        {"the visited officer is on the visitor's grudge list", W::kXun, W::kLi,
         [](TestWorld& w) { w.Officer(W::kXun).memberId[2] = W::kLi; }, false, kVisitReasonGrudge},
        {"the visitor is on the visited officer's grudge list", W::kXun, W::kLi,
         [](TestWorld& w) { w.Officer(W::kLi).memberId[4] = W::kXun; }, false, kVisitReasonGrudge},
        {"an officer who is not the player's visits a stranger", W::kXun, W::kGuan, {}, true, -1},
        {"the same officer", W::kXun, W::kXun, {}, false, -1},
        {"a bad id", W::kXun, 1300, {}, false, -1},
    };
    for (const Case& c : cases) {
        // Every row gets its own world, so players, letters and grudges set by one row cannot
        // decide the next.
        TestWorld fresh;
        fresh.BuildStandardScenario();
        // Rows with {} hold an empty std::function, and calling one would throw.
        if (c.setUp) c.setUp(fresh);
        // 99 is no expected reason, so rows that want -1 prove that the reason is written even
        // when the visit is allowed.
        int reason = 99;
        EXPECT_EQ(CanVisitBushou(&reason, c.visitor, c.visited), c.allowed) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_TRUE(WorldIsConsistent(fresh.Game())) << c.name;
    }
}

TEST_F(LookupsTest, OverallAbilityTakesTheBestSquaredWhenItIsLarger) {
    struct Case {
        int a[4];
        int overall;
    };
    // The result is the larger of the average and the best value squared over 100. For 90, 40, 40,
    // 30 the average is 50 and 90 x 90 / 100 is 81, so 81 wins. Four times 50 gives 50 against 25,
    // so the average wins.
    const Case cases[] = {{{90, 40, 40, 30}, 81}, {{50, 50, 50, 50}, 50}, {{100, 100, 100, 100}, 100}, {{60, 10, 10, 10}, 36}};
    for (const Case& c : cases) {
        SetAbilities(W::kZhang, c.a[0], c.a[1], c.a[2], c.a[3]);
        EXPECT_EQ(GetBushouOverallAbility(W::kZhang), c.overall) << c.a[0];
    }
    EXPECT_EQ(GetBushouOverallAbility(1300), 0);
}

TEST_F(LookupsTest, FreeScheduledActionIsTheFirstUnused) {
    CGame& game = world.Game();
    EXPECT_EQ(AllocBushouBehavior(), 0);
    // Kind 0 is a real action, so zeroing the kind marks a record as used, not as free.
    for (CBushouBehavior& b : game.bushouBehaviors) b.kind = 0;
    EXPECT_EQ(AllocBushouBehavior(), -1) << "all 1000 in use";
    // Kinds 50 and 255 both count as unused. Of the two free records the lower index is returned.
    game.bushouBehaviors[777].kind = 50;
    game.bushouBehaviors[900].kind = 255;
    EXPECT_EQ(AllocBushouBehavior(), 777);
}

// Two failures are kept apart: a valid officer with no place to start from gives -1, while an
// officer, city, army or node id out of range gives 0.
TEST_F(LookupsTest, IdleAndRouteLengthsFromNowhere) {
    EXPECT_TRUE(IsBushouIdle(W::kZhang));
    world.Officer(W::kZhang).behaviorId = 5;
    EXPECT_FALSE(IsBushouIdle(W::kZhang)) << "a scheduled action";
    // The action is taken away again so that the next refusal can come only from the location
    // kind.
    world.Officer(W::kZhang).behaviorId = -1;
    world.Officer(W::kZhang).SetLocationKind(4);
    EXPECT_FALSE(IsBushouIdle(W::kZhang)) << "serving in a unit";
    EXPECT_EQ(GetBushouRouteLengthToCity(W::kZhang, W::kXuchang), -1) << "in the field without an army";
    EXPECT_EQ(GetBushouRouteLengthToNode(W::kZhang, 7), -1);
    world.Officer(W::kZhang).SetLocationKind(5);
    EXPECT_EQ(GetBushouRouteLengthToCity(W::kZhang, W::kXuchang), -1) << "nowhere on the map";
    EXPECT_EQ(GetBushouRouteLengthToGunzei(W::kZhang, 3), -1);
    EXPECT_EQ(GetBushouRouteLengthToCity(1300, W::kXuchang), 0);
    EXPECT_EQ(GetBushouRouteLengthToCity(W::kZhang, 60), 0);
    EXPECT_EQ(GetBushouRouteLengthToGunzei(W::kZhang, 1000), 0);
    EXPECT_EQ(GetBushouRouteLengthToNode(W::kZhang, 2500), 0);
    EXPECT_FALSE(IsBushouIdle(1300));
}

TEST_F(LookupsTest, SortByValueIsStableUnlessTheReadingBreaksTies) {
    // Two officers with equal values, listed so that the reading order is the reverse.
    int first = W::kXun;
    int second = W::kLi;
    // Puts the officer with the later reading first, so that keeping the list order and sorting by
    // reading give different results.
    if (std::strcmp(Rec(first)->GetFullReading(), Rec(second)->GetFullReading()) < 0) std::swap(first, second);
    // Equal readings would make the two modes look the same, so the test stops here in that case.
    ASSERT_GT(std::strcmp(Rec(first)->GetFullReading(), Rec(second)->GetFullReading()), 0);

    std::vector<CBushou*> list = {Rec(W::kGuan), Rec(first), Rec(second), Rec(W::kZhang)};
    const std::vector<int> values = {5, 7, 7, 9};
    // Values belong to the list by position and the order is descending: 9, 7, 7, 5. The two
    // officers at 7 keep their places.
    SortBushouListByValue(list, values, false);
    EXPECT_EQ(list, (std::vector<CBushou*>{Rec(W::kZhang), Rec(first), Rec(second), Rec(W::kGuan)}));

    // The list was reordered in place while the values were not, so it is built again before the
    // second sort to make the positions match.
    list = {Rec(W::kGuan), Rec(first), Rec(second), Rec(W::kZhang)};
    SortBushouListByValue(list, values, true);
    EXPECT_EQ(list, (std::vector<CBushou*>{Rec(W::kZhang), Rec(second), Rec(first), Rec(W::kGuan)}));
}

// Three calls are refused first: with the last argument false, with the player as his own target,
// and with a target who is not the player. No flag may be set by then, so the one found later
// comes from the accepted call.
TEST_F(LookupsTest, PlayerTargetNoteSetsTheNoticeFlagOfTheLetter) {
    world.SetPlayer(W::kZhang);
    EXPECT_FALSE(NotePlayerBushouTarget(W::kXun, W::kZhang, false));
    EXPECT_FALSE(NotePlayerBushouTarget(W::kZhang, W::kZhang, true));
    EXPECT_FALSE(NotePlayerBushouTarget(W::kXun, W::kGuan, true));
    EXPECT_FALSE(IsAnyPlayerNoticeFlagSet());
    // Xun, the force's first key retainer, would fill letter 543 of his force's block.
    EXPECT_TRUE(NotePlayerBushouTarget(W::kXun, W::kZhang, true));
    // 543 is 60 x 9 + 3, so the notice flag is number 3.
    EXPECT_TRUE(IsPlayerNoticeFlagSet(543 % 9));
}

TEST_F(LookupsTest, InvestigationValues) {
    CGame& game = world.Game();
    for (int t = 0; t < 6; ++t) {
        CTown& town = game.towns[static_cast<std::size_t>(t)];
        town.id = static_cast<std::uint16_t>(t);
        // Towns 0 to 4 belong to Xinye and town 5 to Xuchang. Town 4 is on the map already, which
        // leaves four to be found in Xinye.
        town.cityId = t < 5 ? W::kXinye : W::kXuchang;
        town.scenarioCityId[0] = town.cityId;
        town.townCode = t == 4 ? 1 : 0;  // one of them stands on the map
    }
    // The third ability alone is 60, and 3600 in the expected values is its square. Any of the
    // others would give 2500.
    SetAbilities(W::kZhang, 50, 50, 60, 50);
    EXPECT_EQ(GetChousaTownValue(W::kZhang, W::kXinye), 24) << "sqrt(4) x 3600 / 300";
    EXPECT_EQ(GetChousaTownValue(W::kZhang, W::kLuoyang), 0);
    EXPECT_EQ(GetChousaBushouValue(W::kZhang, W::kXinye), 0) << "nobody waits there";
    world.AddInState(50, 1, W::kXinye);
    world.AddInState(51, 1, W::kXinye);
    // 1.414 x 3600 / 150 is 33.9, cut to 33.
    EXPECT_EQ(GetChousaBushouValue(W::kZhang, W::kXinye), 33) << "sqrt(2) x 3600 / 150, truncated";
    EXPECT_EQ(GetChousaBushouValue(1300, W::kXinye), 0);
    EXPECT_EQ(GetChousaTownValue(W::kZhang, 60), 0);
}

// The focus walks over panels 0 to 10 and skips hidden ones. With nothing visible the answer is 0,
// the same number as the first panel.
TEST_F(LookupsTest, PanelFocusMovesToTheNextVisiblePanel) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    EXPECT_EQ(CycleStrategyPanelFocus(false), 0) << "no panel is visible";
    screen.panelVisible[3] = true;
    screen.panelVisible[7] = true;
    EXPECT_EQ(CycleStrategyPanelFocus(false), 3);
    EXPECT_EQ(CycleStrategyPanelFocus(false), 7);
    screen.focusedControl = 12;
    // From 7 the search passes 8, 9 and 10, starts again at 0 and stops at 3.
    EXPECT_EQ(CycleStrategyPanelFocus(true), 3) << "wraps from 10 to 0";
    EXPECT_EQ(screen.m_CursorGuide.step, -1) << "no panel control for the guide to fly to";
    screen.panelVisible[7] = false;
    // Only panel 3 is left, so the search goes all the way round and ends where it began.
    EXPECT_EQ(CycleStrategyPanelFocus(false), 3) << "back at the start: the focus stays";
}

}  // namespace
}  // namespace zorel::test
