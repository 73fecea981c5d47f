// The player's road through the bar: a click on the gate button opens the gate menu beside it,
// a click on its sortie entry runs the sortie for the player's officer and the focused city, and
// the command layers end where they started.
#include <gtest/gtest.h>

#include <vector>

#include "app/run_frame.h"
#include "march/target_func.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/player_dispatch.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "tests/screens/commands/city_buildings_in_area.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class PlaceMenuBarRun : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        sorties.clear();
        previousRunner_ = SetPlayerSortieRunner(&RecordSortie);
    }
    void TearDown() override {
        (void)SetPlayerSortieRunner(previousRunner_);
        Screen().m_FocusTarget = nullptr;
        MapScreenHarness::TearDown();
    }
    static bool RecordSortie(int officer, int city) {
        sorties.push_back({officer, city});
        return true;
    }
    static inline std::vector<std::pair<int, int>> sorties;

private:
    PlayerSortieRunner previousRunner_ = nullptr;
};

TEST_F(PlaceMenuBarRun, TheGateButtonOpensTheGateMenuAndItsSortieRunsForTheFocusedCity) {
    TestWorld& world = map_.world;
    for (int city = 0; city < Map::kCityCount; ++city) {
        world.City(city).heiJinkou = 5000;
        world.City(city).hyourou = 5000;
    }
    // An officer of Xuchang in a force key retainer's post, with no army, stands in Chenliu.
    world.SetPlayer(W::kPi);
    CBushou& pi = world.Officer(W::kPi);
    pi.post = 1;
    pi.presentCityId = static_cast<std::uint8_t>(W::kChenliu);
    Screen().m_FocusTarget = GetPlaceFunc(W::kChenliu);
    ASSERT_TRUE(IsCityButtonHighlighted(cmdid::kCityGate));

    // The city's model stands for its place, its buildings put inside the command area: the bar
    // floats its gate button there.
    const CityBuildingsInArea buildings(map_, W::kChenliu);
    ASSERT_TRUE(buildings.Placed());
    CBtnMainCmdBase& bar = Screen().m_MainCmdWin;
    bar.Open();
    bar.Show(true);
    bar.Layout(false);
    CCityCmdButton& gate = bar.CityButton(cmdid::kCityGate);
    ASSERT_NE(gate.visible, 0);
    const SViewRect button = gate.GetAbsoluteRect();
    const int gx = button.x + button.width / 2;
    const int gy = button.y + button.height / 2;

    // Where the sortie entry will stand: the menu opened once at the same place.
    int ex = 0;
    int ey = 0;
    {
        CBtnSubCmdJoumon probe;
        probe.parent = &bar;
        probe.SetIdAndRect(-1, SViewRect{gate.x + 53, gate.y + 6, 0, 0});
        probe.Open();
        ASSERT_NE(probe.entries[2].visible, 0);
        ASSERT_TRUE(probe.entries[2].IsEnabled());
        const SViewRect entry = probe.entries[2].GetAbsoluteRect();
        ex = entry.x + entry.width / 2;
        ey = entry.y + entry.height / 2;
        probe.Close();
    }
    const std::array<int, 2> before = {Layers().DisableCounter(7), Layers().DisableCounter(8)};

    // The player moves to the entry before he clicks it: the pass after the gate's click
    // dispatches nothing.
    const std::vector<PopupPass> move = {{{ex, ey, 0}}, {{ex, ey, 0}}};
    Script(Then(Then(LeftClick(gx, gy), move), LeftClick(ex, ey)));
    // The strategy loop's passes until the click decides on the gate button.
    for (int pass = 0; pass < 20 && Layers().GetActivatedControlId() != cmdid::kCityGate; ++pass) {
        Layers().UpdateMouse();
        if (Layers().GetActivatedControlId() == cmdid::kCityGate) break;
        ASSERT_EQ(RunFrame(), 0);
    }
    ASSERT_EQ(Layers().GetActivatedControlId(), cmdid::kCityGate);
    EXPECT_TRUE(OpenMainCommandMenu());
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(sorties.size(), 1u);
    EXPECT_EQ(sorties[0], (std::pair<int, int>{W::kPi, W::kChenliu}));
    EXPECT_EQ(Layers().DisableCounter(7), before[0]);
    EXPECT_EQ(Layers().DisableCounter(8), before[1]);
    bar.Close();
}

}  // namespace
}  // namespace zorel::test
