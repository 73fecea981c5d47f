// The city plate's sortie pane: the preview of the army a city gives, the remove button of an
// entry that may still change, the preview zone that opens the army's composition, and the drawn
// byte the plate's input reads.
#include "screens/mapinfo/city_pane_sortie.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/screens/mapinfo/city_pane_fixture.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

// Runs the sortie pane against an open dialog whose plan holds two cities. The pane takes its
// preview from the plan when it is given a city, so the tests change the dialog first and place
// the pane afterwards; button presses and clicks are then checked by what they leave in the
// dialog's plan and edits.
class PlatePaneSortie : public PlatePaneTest {
protected:
    // The base set-up has to come first, since it creates the sortie link that the next lines use.
    void SetUp() override {
        PlatePaneTest::SetUp();
        sortie->SetOpen(true);
        // kChenliu gives 1500 under kLi; kPuyang 800 with no leader named (its governor leads).
        sortie->plan.push_back(SortiePlanEntry{World::kChenliu, 1500, World::kLi, true, false});
        sortie->plan.push_back(SortiePlanEntry{World::kPuyang, 800, -1, false, true});
    }
    SortiePlanLink& Dialog() { return *sortie; }
};

// A preview needs an open dialog and an entry for the city; the lock takes away only the button.
// Without a preview the fields fall back to leader -1, 0 troops and force -1.
TEST_F(PlatePaneSortie, APlannedCityPreviewsItsArmyAndOffersItsRemovalWhileThePlanMayChange) {
    struct Case {
        const char* name;
        bool open, locked;
        int city;
        bool valid, button;
        int leader, troops, force;
    };
    const Case cases[] = {
        {"a planned city", true, false, World::kChenliu, true, true, World::kLi, 1500, World::kWei},
        {"no leader named: the governor", true, false, World::kPuyang, true, true, World::kXiahou, 800, World::kWei},
        {"a locked plan keeps its preview", true, true, World::kChenliu, true, false, World::kLi, 1500, World::kWei},
        {"a city the plan does not hold", true, false, World::kXinye, false, false, -1, 0, -1},
        {"the dialog closed", false, false, World::kChenliu, false, false, -1, 0, -1},
        {"no city", true, false, -1, false, false, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing the dialog leaves the plan's entries in place, so in that row the closed dialog
        // alone makes the preview invalid.
        Dialog().SetOpen(c.open);
        Dialog().locked = c.locked;
        CInfoCityShutsugekiWin pane;
        Place(pane, c.city, 0, -36);
        EXPECT_EQ(pane.valid != 0, c.valid);
        EXPECT_EQ(pane.removeButton.IsVisible(), c.button);
        EXPECT_EQ(pane.preview.commanderId, c.leader);
        EXPECT_EQ(pane.preview.soldiers, c.troops);
        EXPECT_EQ(pane.preview.forceId, c.force);
        // The pane's own army plate shows the preview, kept visible at (44, 0).
        EXPECT_EQ(pane.armyPlate.ref.armyId, -1) << "an army that does not exist yet";
        EXPECT_EQ(pane.armyPlate.ref.record, nullptr);
        // With no army id and no record to look up, leader, troops and force must be carried by
        // the reference itself.
        EXPECT_EQ(pane.armyPlate.ref.leaderId, c.leader);
        EXPECT_EQ(pane.armyPlate.ref.troops, c.troops);
        EXPECT_EQ(pane.armyPlate.ref.forceId, c.force);
        // The qualified call skips any override and reads the base view's own answer, which stays
        // true even in the rows without a preview.
        EXPECT_TRUE(pane.armyPlate.CCmnView::IsVisible());
        EXPECT_EQ(pane.armyPlate.x, 44);
        EXPECT_EQ(pane.armyPlate.parent, &pane);
        pane.Draw();
        EXPECT_EQ(pane.drawnThisFrame != 0, c.valid) << "drawn only with a preview";
    }
}

// The handler is called directly, so the lock must be respected there too and not only by hiding
// the button.
TEST_F(PlatePaneSortie, TheRemoveButtonDropsTheEntryUnlessThePlanIsLocked) {
    CInfoCityShutsugekiWin pane;
    Place(pane, World::kChenliu, 0, -36);
    Dialog().locked = true;
    pane.OnRemoveButton();
    EXPECT_EQ(Dialog().plan.size(), 2u);
    Dialog().locked = false;
    pane.OnRemoveButton();
    ASSERT_EQ(Dialog().plan.size(), 1u);
    EXPECT_EQ(Dialog().plan[0].city, World::kPuyang);
    // Giving the same city again makes the pane look at the plan afresh; with the entry gone the
    // preview and the button go too, without a separate Refresh.
    pane.SetCity(World::kChenliu);
    EXPECT_EQ(pane.valid, 0);
    EXPECT_FALSE(pane.removeButton.IsVisible());
}

// The left edge is the plate's 300 plus the army plate's 44, and the top is 200 - 36. The edges
// themselves are outside: x 344 and 392 miss, 345 and 391 hit.
TEST_F(PlatePaneSortie, ALeftPressStrictlyInsideThePreviewOpensTheArmysComposition) {
    CInfoCityShutsugekiWin pane;
    Place(pane, World::kChenliu, 0, -36);  // at (300, 164): the zone is 344 < x < 392, 164 < y < 213
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{345, 165, true}, {391, 212, true}, {344, 180, false}, {392, 180, false},
                          {360, 164, false}, {360, 213, false}, {320, 180, false}};
    // The mouse state is shared and nothing here resets it between passes, so each row sets and
    // clears pressed and held itself.
    CMouseState* mouse = GetMouseState();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(pane.IsInPreview(c.x, c.y), c.inside);
        Dialog().edits.clear();
        mouse->x = static_cast<float>(c.x);
        mouse->y = static_cast<float>(c.y);
        mouse->pressed = kMouseLeft;
        pane.Input();
        // The edits receive the pane's city, once for one press.
        EXPECT_EQ(Dialog().edits, c.inside ? std::vector<int>{World::kChenliu} : std::vector<int>{});
        // Held, not pressed: nothing.
        Dialog().edits.clear();
        mouse->pressed = 0;
        mouse->held = kMouseLeft;
        pane.Input();
        EXPECT_TRUE(Dialog().edits.empty());
        mouse->held = 0;
    }
}

}  // namespace
}  // namespace zorel::test
