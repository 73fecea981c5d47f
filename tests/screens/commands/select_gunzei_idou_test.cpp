// The army move target selection over the small map: which pointed targets a click takes (a
// place, a node, another force's army) and which it refuses (a moving army, an officer's own
// journey), the right click and the cancel button that give up, and the cursor over a hostile
// target.
#include "screens/commands/select_gunzei_idou_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/screens/commands/select_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class ArmyMoveSelectTest : public SelectionHarness {
protected:
    static STargetRef ArmyRef(int army) { return STargetRef::Army(MapFixture::Army(army)); }
    static STargetRef PlaceRef(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    // The passes with the balloons pointing at the target throughout.
    static std::vector<PopupPass> Pointing(const STargetRef& target, std::vector<PopupPass> passes) {
        for (PopupPass& p : passes) p.action = [target] { GetBalloonManager().current = target; };
        return passes;
    }
    static std::vector<PopupPass> ClickAt(const STargetRef& target) { return Pointing(target, LeftClick(640, 400)); }
    static std::vector<PopupPass> Nothing(std::vector<PopupPass> passes) { return Pointing(STargetRef{}, std::move(passes)); }

    bool Run(CCmnSelectGunzeiIdouWin& window, int army, std::vector<PopupPass> script) {
        window.Open();
        window.army = army;
        UpdateInput({5, 5, 0});
        Script(std::move(script));
        return window.RunSelection();
    }
};

TEST_F(ArmyMoveSelectTest, AClickTakesAPlaceOrAnotherForcesArmyButNotAMovingArmyOrAJourney) {
    struct Case {
        const char* name;
        STargetRef target;
        bool taken;
    };
    const Case cases[] = {
        {"a city", PlaceRef(World::kChenliu), true},
        {"another force's army", ArmyRef(Map::kHostileArmyA), true},
        {"the moving army itself", ArmyRef(Map::kFriendlyArmyA), false},
        {"an officer's own journey", ArmyRef(Map::kTravellingParty), false},
        {"nothing", STargetRef{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectGunzeiIdouWin window;
        // A refused click leaves the selection running: the right click then gives up.
        const bool taken = Run(window, Map::kFriendlyArmyA, Then(ClickAt(c.target), Nothing(RightClick())));
        EXPECT_EQ(taken, c.taken);
        if (c.taken) {
            EXPECT_EQ(window.GetResult().Kind(), c.target.Kind());
            EXPECT_EQ(window.GetResult().Object(), c.target.Object());
            EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});
        } else {
            EXPECT_EQ(window.GetResult().Kind(), TargetKind::None);
            EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
        }
        window.Close();
    }
}

TEST_F(ArmyMoveSelectTest, AGroupsOwnArmiesCannotBeTakenAndAnArmyAbove999RunsNothing) {
    const std::vector<int> group = {Map::kFriendlyArmyA, Map::kFriendlyArmyB};
    CCmnSelectGunzeiIdouWin window;
    window.Open();
    window.army = Map::kFriendlyArmyA;
    window.armyList = &group;
    EXPECT_TRUE(window.IsMovingArmy(Map::kFriendlyArmyB));
    EXPECT_FALSE(window.IsMovingArmy(Map::kHostileArmyA));
    window.army = 1000;
    EXPECT_FALSE(window.RunSelection());
    window.Close();
}

TEST_F(ArmyMoveSelectTest, TheCursorShowsAHostileTargetAndChangesOnlyOnAChange) {
    CCmnSelectGunzeiIdouWin window;
    std::vector<int> kinds;
    const auto seen = [&kinds] { kinds.push_back(GetWindowLayers().defaultCursorKind); };
    std::vector<PopupPass> script = Pointing(ArmyRef(Map::kHostileArmyA), {{{5, 5, 0}}, {{5, 5, 0}}, {{5, 5, 0}}});
    std::vector<PopupPass> friendly = Pointing(ArmyRef(Map::kFriendlyArmyB), {{{5, 5, 0}}, {{5, 5, 0}}});
    for (PopupPass& p : script) p.action = [a = p.action, seen] { seen(); a(); };
    for (PopupPass& p : friendly) p.action = [a = p.action, seen] { seen(); a(); };
    script = Then(Then(script, friendly), Nothing(RightClick()));
    EXPECT_FALSE(Run(window, Map::kFriendlyArmyA, script));
    ASSERT_GE(kinds.size(), 5u);
    EXPECT_EQ(kinds[2], kSelectHostileCursor) << "over the hostile army";
    EXPECT_EQ(kinds[4], 0) << "over a friendly army";
    // Nothing pointed, the hostile army, a friendly one, nothing again: one change each.
    EXPECT_LE(window.cursorChanges, 4);
    window.Close();
    EXPECT_EQ(GetWindowLayers().defaultCursorKind, 0) << "the close gives the normal cursor back";
}

TEST_F(ArmyMoveSelectTest, TheCancelButtonGivesUp) {
    CCmnSelectGunzeiIdouWin window;
    window.Open();
    window.army = Map::kFriendlyArmyA;
    Layers().activated = &window.cancelButton;
    window.running = 1;
    window.OnButtonClick();
    EXPECT_EQ(window.running, 0);
    Layers().activated = nullptr;
    window.Close();
}

}  // namespace
}  // namespace zorel::test
