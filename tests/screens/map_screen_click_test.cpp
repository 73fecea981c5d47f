// The map screen in the strategy loop's passes: a click on a city's plate opens the city's
// information window and its command window, and the info hold keeps both up.
#include <gtest/gtest.h>

#include "screens/strategy_screen.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class MapScreenClickTest : public MapScreenHarness {
protected:
    // The strategy loop's passes: the dispatch (the screen's input among it), then the frame.
    void RunLoopPasses(int passes) {
        for (int i = 0; i < passes && !ScriptDone(); ++i) {
            GetWindowLayers().UpdateMouse();
            if (RunFrame() != 0) break;
        }
    }
};

TEST_F(MapScreenClickTest, APlateClickOpensTheCitysInformationAndCommandWindows) {
    CStrategyWinMgr& s = Screen();
    s.Open();
    MapFixture::SetZoom(3);
    s.UpdateOnMapInfoWins();
    const COnMapCityInfoWinBase& plate = s.m_CityInfoWins[World::kChenliu];
    ASSERT_TRUE(plate.IsVisible());
    const int x = plate.x + plate.width / 2;
    const int y = plate.y + plate.height / 2;
    bool held = false;
    bool info = false;
    bool command = false;
    Script({{{x, y, 0}},
            {{x, y, kMouseLeft}},
            {{x, y, 0}},
            {{x, y, 0}},
            {{x, y, 0}, false, [&] {
                 held = s.m_InfoPending;
                 info = s.m_CityInfoWin.IsVisible();
                 command = s.m_CityCmdWin.IsVisible();
             }},
            {{x, y, 0}, true}});
    RunLoopPasses(40);
    EXPECT_TRUE(held) << "the click holds the screen";
    EXPECT_TRUE(info) << "the city's information window";
    EXPECT_TRUE(command) << "the city's command window";
    s.Close();
}

}  // namespace
}  // namespace zorel::test
