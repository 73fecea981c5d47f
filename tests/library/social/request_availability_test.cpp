// The request window's two availability tests over the player's officer and the target.
#include "editor/request_availability.h"

#include <gtest/gtest.h>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Checks two yes-or-no rules about what the player's officer may do: one for a target in his own
// city, one for a target or place elsewhere. The tables start each case from the same standard
// scenario with kXun as the player, apply one change and ask the rule once. Neither rule is handed
// the world, so the TestWorld built just before the call is what it reads. A case that expects
// false therefore differs from an allowed one by as little as possible.
TEST(RequestAvailabilityTest, InTheCity) {
    const struct {
        const char* what;
        void (*change)(TestWorld&);
        int target;
        bool able;
    } cases[] = {
        {"no target", [](TestWorld&) {}, 1300, false},
        {"no player", [](TestWorld& w) { w.SetPlayer(TestWorld::kNone); }, W::kCao, false},
        {"a scheduled action", [](TestWorld& w) { w.AddAction(0, 1, 0, 10, {W::kXun}); }, W::kCao, false},
        {"a captive held by his own force", [](TestWorld&) {}, W::kLu, true},
        {"the player with an officer", [](TestWorld& w) { w.Officer(W::kXun).locationKind = 2; }, W::kCao, false},
        {"a target with an officer", [](TestWorld& w) { w.Officer(W::kCao).locationKind = 2; }, W::kCao, true},
        {"a target leading an army", [](TestWorld& w) { w.Officer(W::kCao).locationKind = 3; }, W::kCao, false},
        {"a target in another city", [](TestWorld&) {}, W::kLiu, false},
    };
    for (const auto& c : cases) {
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.SetPlayer(W::kXun);
        // The change comes after SetPlayer, so a case can take the player away again.
        c.change(fresh);
        EXPECT_EQ(CanActOnRequestInCity(c.target), c.able) << c.what;
    }
}

TEST(RequestAvailabilityTest, ACaptiveHeldByAnotherForceIsOutOfReach) {
    TestWorld world;
    world.BuildStandardScenario();
    world.SetPlayer(W::kXun);
    EXPECT_TRUE(CanActOnRequestInCity(W::kCao)) << "the ruler in the player's own city";
    // Both officers move to the same city, so distance cannot be the reason for the refusal. The
    // first table allows the same captive while he is in his starting city.
    world.Officer(W::kLu).cityId = W::kXinye;
    world.Officer(W::kXun).cityId = W::kXinye;
    EXPECT_FALSE(CanActOnRequestInCity(W::kLu));
}

TEST(RequestAvailabilityTest, Elsewhere) {
    const struct {
        const char* what;
        void (*change)(TestWorld&);
        // The officer is looked at before the place: kXinye is allowed with target 1300, yet
        // refused with kCao, who is in the player's own city. With 1300 the place alone decides.
        int target, place;
        bool able;
    } cases[] = {
        {"neither officer nor place", [](TestWorld&) {}, 1300, 2500, false},
        {"no player", [](TestWorld& w) { w.SetPlayer(TestWorld::kNone); }, W::kLiu, 2500, false},
        {"a scheduled action", [](TestWorld& w) { w.AddAction(0, 1, 0, 10, {W::kXun}); }, W::kLiu, 2500, false},
        {"the player with an officer", [](TestWorld& w) { w.Officer(W::kXun).locationKind = 2; }, W::kLiu, 2500, false},
        {"the player held", [](TestWorld& w) { w.Officer(W::kXun).locationKind = 4; }, W::kLiu, 2500, false},
        {"an officer in the player's own city", [](TestWorld&) {}, W::kCao, W::kXinye, false},
        {"an officer elsewhere", [](TestWorld&) {}, W::kLiu, 2500, true},
        {"the player's own city as the place", [](TestWorld&) {}, 1300, W::kXuchang, false},
        {"another city", [](TestWorld&) {}, 1300, W::kXinye, true},
        {"a place that is no city", [](TestWorld&) {}, 1300, 100, true},
        {"leading an army of units", [](TestWorld& w) { w.Officer(W::kXun).locationKind = 3; }, 1300, W::kXuchang, true},
    };
    // The last case shows that locationKind 3 lifts the own-city refusal: kXuchang gives false for
    // the player in his city and true once he leads an army.
    for (const auto& c : cases) {
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.SetPlayer(W::kXun);
        c.change(fresh);
        EXPECT_EQ(CanActOnRequestElsewhere(c.target, c.place), c.able) << c.what;
    }
}

}  // namespace
}  // namespace zorel::test
