// The main army panel: the state word of an army on the map, the figures of its units, and the
// panel's closed flag and preview of one drawn frame.
#include "screens/mapinfo/main_army_panel.h"

#include <gtest/gtest.h>

#include "data/butai.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Each test puts its own army into the fixture's world under the same id, then reads it through
// the free functions or through a real panel.
class ArmyPanelTest : public PlatePaneTest {
protected:
    // The id after this one is used as an army that is not on the map, so a test that adds a
    // second army must leave it free.
    static constexpr int kPanelArmy = 7;
};

TEST_F(ArmyPanelTest, TheStateWordFollowsTheArmysState) {
    world.AddArmy(kPanelArmy, World::kXun, 3000);
    CGunzeiFunc* army = world.LaunchArmy(kPanelArmy, 20000, 0);
    ASSERT_NE(army, nullptr);
    struct Case {
        int state;
        int text;
    };
    // The states are pushed one over another without a pop, so each reading must come from the top
    // entry. 9 and 13 share text 1406, while 2 has no text and gives -1 although the army is on
    // the map.
    const Case cases[] = {{9, 1406}, {13, 1406}, {10, 1320}, {2, -1}};
    for (const Case& c : cases) {
        army->StateStack().Push(static_cast<std::int8_t>(c.state), army, nullptr, 0);
        EXPECT_EQ(GetGunzeiStateTextId(kPanelArmy), c.text) << c.state;
    }
    EXPECT_EQ(GetGunzeiStateTextId(kPanelArmy + 1), -1) << "an army not on the map";
    EXPECT_EQ(GetGunzeiStateTextId(1000), -1);
}

TEST_F(ArmyPanelTest, TheFiguresAverageTheUnitsAndAnArmyWithoutUnitsGivesZeros) {
    CGunzei& army = world.AddArmy(kPanelArmy, World::kXun, 3000);
    CButai* unit = FindButai(army.butaiId[0]);
    ASSERT_NE(unit, nullptr);
    // The value lies above the limit on purpose: 200 must read as 180, which an uncapped average
    // of a single unit would not give.
    unit->counter = 200;
    const SGunzeiPanelFigures one = GetGunzeiPanelFigures(&army);
    EXPECT_EQ(one.units, 1);
    EXPECT_EQ(one.provisions, 180) << "held at 180 days";
    EXPECT_EQ(one.attack, GetButaiAttackPower(unit, 0));
    EXPECT_EQ(one.heika, GetButaiHeikaValue(unit, 0));
    // 0xFFFF marks an empty unit slot. The army record itself stays valid, so the zeros below come
    // from having no units to average, not from a missing army.
    army.butaiId.fill(0xFFFF);
    const SGunzeiPanelFigures none = GetGunzeiPanelFigures(&army);
    EXPECT_EQ(none.units, 0);
    EXPECT_EQ(none.provisions, 0);
    EXPECT_EQ(none.attack, 0);
    EXPECT_EQ(none.heika, 0);
    EXPECT_EQ(GetGunzeiPanelFigures(nullptr).units, 0);
}

TEST_F(ArmyPanelTest, AClosedPanelStaysHiddenAndAPreviewLastsOneDrawnFrame) {
    world.AddArmy(kPanelArmy, World::kXun, 3000);
    CMainGunzeiInfoWin panel;
    ASSERT_TRUE(panel.Init());
    EXPECT_EQ(panel.width, 186);
    EXPECT_EQ(panel.height, 364);
    GunzeiInfoRef ref;
    ref.armyId = kPanelArmy;
    panel.SetArmy(ref);
    EXPECT_EQ(panel.closed, 0);
    panel.Open();
    panel.SetPreviewArmy(ref);
    // The draw uses up the preview: it was set just before and its flag is back at 0 afterwards,
    // while the panel itself stays visible.
    panel.Draw();
    EXPECT_EQ(panel.preview, 0);
    EXPECT_TRUE(panel.IsVisible());
    panel.Close();
    // Making the panel visible does not clear the closed flag, so the next draw hides it again.
    panel.SetVisible(true);
    panel.Draw();
    EXPECT_FALSE(panel.IsVisible()) << "the closed flag hides it again";
    panel.Relayout();
    EXPECT_EQ(panel.width, 186) << "a new layout keeps the size";
    // The panel is a local object, so its address is taken out of the window layers before it is
    // destroyed.
    GetWindowLayers().RemoveView(&panel);
}

}  // namespace
}  // namespace zorel::test
