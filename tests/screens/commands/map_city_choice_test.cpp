// The list views' map choice through the real city selection window over the small map: a
// candidate clicked is the choice, the window's button back to the list asks for the list, and
// a right click leaves without a choice; the window takes the list views' kind.
#include <gtest/gtest.h>

#include <vector>

#include "data/city.h"
#include "lists/map_city_choice.h"
#include "screens/commands/select_city_win.h"
#include "tests/screens/commands/select_harness.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class MapCityChoiceTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        (void)GetMapFocus().FocusPlace(nullptr, 0);
        SettleCamera();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        Layers().RemoveView(&control_);
        SelectionHarness::TearDown();
    }
    static std::vector<PopupPass> ClickOnCity(int city) {
        const CStrategyInfoWindow& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(city)];
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    // A button with the control id at the left edge on the top layer, and a click on it.
    std::vector<PopupPass> Control(int id) {
        control_.id = id;
        control_.layer = 18;
        control_.x = 4;
        control_.y = 300;
        control_.width = 40;
        control_.height = 20;
        control_.SetVisible(true);
        control_.SetPressSound(-1);
        Layers().AddView(&control_);
        return LeftClick(24, 310);
    }
    CCmnButton control_;
};

TEST_F(MapCityChoiceTest, ThePickTheListButtonAndARightClickGiveTheThreeOutcomes) {
    enum class Act { City, ListButton, RightClick };
    struct Case {
        const char* name;
        Act act;
        EMapCityChoice outcome;
        int city;
    };
    const Case cases[] = {
        {"a candidate", Act::City, EMapCityChoice::Chosen, World::kXinye},
        {"back to the list", Act::ListButton, EMapCityChoice::BackToList, -1},
        {"a right click", Act::RightClick, EMapCityChoice::Left, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PopupPass> act = c.act == Act::City         ? ClickOnCity(World::kXinye)
                                           : c.act == Act::ListButton ? Control(kSelectListId)
                                                                      : RightClick();
        int kind = -1;
        bool listButton = false;
        std::vector<PopupPass> script = {{{5, 5, 0}, false, [&] {
                                              if (g_SelectCityWin == nullptr) return;
                                              kind = g_SelectCityWin->selectionKind;
                                              listButton = g_SelectCityWin->listButtons.buttons[0].visible != 0;
                                          }}};
        script.insert(script.end(), act.begin(), act.end());
        Script(script);
        const SMapCityPick pick = RunMapCitySelectionWindow({City(World::kChenliu), City(World::kXinye)}, kMapChoiceCityKind);
        EXPECT_EQ(pick.outcome, c.outcome);
        EXPECT_EQ(pick.cityId, c.city);
        EXPECT_EQ(kind, kMapChoiceCityKind);
        EXPECT_TRUE(listButton);
        EXPECT_EQ(g_SelectCityWin, nullptr);
        Layers().RemoveView(&control_);
        SettleCamera();
    }
}

}  // namespace
}  // namespace zorel::test
