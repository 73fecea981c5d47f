// The harness of the map screen's input and click tests: the pop-up harness (a headless window,
// scripted input passes and the sound log) over the small strategic map, with the screen set up
// and its HUD shown. A pass feeds the input of one frame and runs the screen's map input once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/scenery/city_view.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/screens/map_fixture.h"
#include "tests/ui/popup_harness.h"
#include "tests/support/map_camera.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {

// The map fixture driven from inside another harness.
class HeldMapFixture : public MapFixture {
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void TestBody() override {}
};

class MapScreenHarness : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        ResetMapScreen();
        ResetBalloonManager();
        ResetMapFocus();
        // A camera as the stage builds it: a selection run by an earlier case leaves its bounds,
        // its saved view and its moves behind.
        ResetMapCamera();
        GetStage().cameraCtrl.SnapToCurrent();
        // No city close-up is left on the stage by an earlier test.
        GetStage().cityView.SetCity(static_cast<unsigned>(CCityView::kNoCity));
        map_.Start();
        CStrategyWinMgr& s = Screen();
        s.Init();
        for (COnMapCommandWinBase* window : CommandWindows()) (void)window->Init();
        (void)s.m_CityInfoWin.Init();
        (void)s.m_GunzeiInfoWin.Init();
        s.m_HudShownB = true;
        s.m_HudShownC = true;
        s.m_MainCmdWin.Show(true);
        (void)TakeSoundLog();
    }
    void TearDown() override {
        Screen().Clear();
        map_.Stop();
        PopupHarness::TearDown();
        ResetMapScreen();
        ResetBalloonManager();
        ResetMapFocus();
        ResetMapCamera();
    }

    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }

    // The eight command windows in the order the pointer test tries them.
    static std::vector<COnMapCommandWinBase*> CommandWindows() {
        CStrategyWinMgr& s = Screen();
        return {&s.m_CitySubCmdWin, &s.m_CitySonotaCmdWin,   &s.m_CityCmdWin,        &s.m_TownCmdWin,
                &s.m_GunzeiCmdWin,  &s.m_GunzeiSonotaCmdWin, &s.m_GunzeiGroupCmdWin, &s.m_PlayerCmdWin};
    }
    // The command windows shown, by their place in CommandWindows.
    static std::vector<int> ShownCommandWindows() {
        std::vector<int> shown;
        const std::vector<COnMapCommandWinBase*> windows = CommandWindows();
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (windows[i]->IsVisible()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    // One frame: the input of the pass, then the screen's map input.
    void Frame(const ScriptPass& pass) {
        UpdateInput(pass);
        Screen().HandleMapInput();
    }
    // A left or right click at a point over three frames (press, release, still).
    void Click(MapPixel at, int button) {
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        Frame({x, y, button});
        Frame({x, y, 0});
        Frame({x, y, 0});
    }

    HeldMapFixture map_;
};

}  // namespace zorel::test
