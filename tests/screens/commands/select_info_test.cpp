// The information and council selections over the small map: a click on a city opens its on-map
// menu without ending the run, the decide button ends it with an empty result, a right click
// leaves, the camera's steps over the first frames (only a zoom without a focus; none for the
// council), the open window forgotten at close and at destruction, and the information button of
// the caption running it with the caption given back.
#include "screens/commands/select_info_win.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/frame.h"
#include "data/game.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "tests/screens/commands/select_harness.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/caption_bar.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class SelectInfoTest : public SelectionHarness {
protected:
    static std::vector<CCity*> Cities() {
        std::vector<CCity*> cities;
        for (int id = 0; id < Map::kCityCount; ++id) cities.push_back(&GetGameData().cities[static_cast<std::size_t>(id)]);
        return cities;
    }
    static std::vector<PopupPass> ClickOnCity(int city) {
        const CStrategyInfoWindow& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(city)];
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    static std::vector<PopupPass> ClickOnControl(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        return LeftClick(r.x + r.width / 2, r.y + r.height / 2);
    }
    static std::vector<PopupPass> EndOfFrames() { return {{{5, 5, 0}, true}}; }
    // The input of the last frame let go before a run.
    void Settle() { UpdateInput({5, 5, 0}); }

    // One frame of the window and the camera after it.
    static void Step(CCmnSelectInfoWinBase& window) {
        window.Update();
        (void)Camera().Update(GetMainView());
    }
};

TEST_F(SelectInfoTest, AClickOnACityOpensItsMenuWithoutEndingAndDecideEndsWithAnEmptyResult) {
    CCmnSelectInfoWinBase window;
    window.Open();
    window.SetCandidates(Cities(), 1);
    EXPECT_EQ(g_SelectInfoWin, &window);
    EXPECT_TRUE(window.listButtons.buttons[0].visible) << "the list button marked shown with candidates";
    EXPECT_FALSE(window.listButtons.buttons[0].IsVisible()) << "under its set, which stays hidden";
    const CDlgButton& decide = window.decideButtons.buttons[1];
    ASSERT_EQ(decide.GetId(), 391);
    ASSERT_TRUE(decide.IsVisible());

    std::vector<int> shownAfterClick;
    bool runningAfterClick = false;
    std::vector<PopupPass> script = ClickOnCity(World::kChenliu);
    script.push_back({{5, 5, 0}, false, [&] {
                          shownAfterClick = ShownCommandWindows();
                          runningAfterClick = Screen().m_TargetPickActive;
                      }});
    Settle();
    Script(Then(script, ClickOnControl(decide)));
    EXPECT_FALSE(window.Run());
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(shownAfterClick, std::vector<int>{2}) << "the city's command window opened";
    EXPECT_TRUE(runningAfterClick) << "and the selection ran on";
    EXPECT_TRUE(window.results.empty());
    window.Close();
    EXPECT_EQ(g_SelectInfoWin, nullptr);
}

TEST_F(SelectInfoTest, EveryWayOutEndsWithoutAResult) {
    const struct {
        const char* name;
        bool decide;
        std::vector<PopupPass> script;
        std::vector<std::string> sounds;
    } cases[] = {
        {"the decide button", true, {}, {"(its own click)"}},
        {"a right click", false, RightClick(), {"Se 2"}},
        {"the end of the frames", false, EndOfFrames(), {"Se 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectInfoWinBase window;
        window.Open();
        window.SetCandidates({}, 0);
        popup_.frames = 0;
        EXPECT_FALSE(window.listButtons.buttons[0].visible) << "no candidate, no list button";
        // A chosen city the caller left is what decide hands back; this window adds none.
        Settle();
        Script(c.decide ? ClickOnControl(window.decideButtons.buttons[1]) : c.script);
        (void)TakeSoundLog();
        EXPECT_FALSE(window.Run());
        EXPECT_TRUE(ScriptDone());
        // A run a control ends plays nothing of its own; the button plays its click.
        if (!c.decide) {
            EXPECT_EQ(Sounds(), c.sounds);
        }
        EXPECT_LT(popup_.frames, 100) << "ended by the way out, not by the idle frames";
        EXPECT_TRUE(window.results.empty());
        window.Close();
        popup_.state = kFrameRunning;
    }
}

TEST_F(SelectInfoTest, MapPicksAreRefusedAndTheOpenWindowIsForgottenAtCloseAndDestruction) {
    {
        CCmnSelectInfoWinBase window;
        window.Open();
        window.SetCandidates(Cities(), 1);
        const std::vector<STargetRef> picks{STargetRef::Place(GetPlaceFunc(World::kChenliu))};
        EXPECT_FALSE(window.pick.isValid(picks)) << "the selection takes no pick of its own";
        const auto onCommand = window.pick.onCommand;
        EXPECT_FALSE(onCommand(393, {}));
        EXPECT_TRUE(onCommand(391, {}));
        window.Close();
        // A callback that comes late finds no window and does nothing.
        window.results.push_back(&GetGameData().cities[0]);
        EXPECT_FALSE(onCommand(391, {}));
        EXPECT_EQ(window.results.size(), 1u);
    }
    {
        CCmnSelectInfoWinBase window;
        window.Open();
        ASSERT_EQ(g_SelectInfoWin, &window);
        // A second one while it is open neither opens nor takes its place.
        CCmnSelectHyoujouWinBase second;
        second.Open();
        EXPECT_EQ(g_SelectInfoWin, &window);
        EXPECT_FALSE(second.IsSelectionOpen());
        second.Close();
        EXPECT_EQ(g_SelectInfoWin, &window);
        EXPECT_TRUE(window.IsSelectionOpen());
    }
    EXPECT_EQ(g_SelectInfoWin, nullptr) << "destroyed while open";
    {
        CCmnSelectHyoujouWin council;
        council.selectionKind = kSelectKindCouncil;
        council.Open();
        ASSERT_EQ(g_SelectInfoWin, &council);
    }
    EXPECT_EQ(g_SelectInfoWin, nullptr) << "the council's window destroyed while open";
    EXPECT_EQ(Screen().m_ScreenMode, 0);
    EXPECT_FALSE(Screen().m_InSelection);
}

// The camera's four steps: the zoom to 24000 (with the zoomed-out mark from beyond level 3),
// the overview let go, the glide to the focused object, then nothing.
TEST_F(SelectInfoTest, TheCameraStepsZoomThenFocusAndOnlyZoomWithoutAFocus) {
    const vhgl::S_VECTOR4 chenliu = [] {
        vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
        GetPlaceFunc(World::kChenliu)->GetWorldPosition(&at.x, &at.y, &at.z);
        return at;
    }();
    const struct {
        const char* name;
        int startLevel;
        int focusCity;
        bool zoomedOutAtFirst;
    } cases[] = {
        {"no focus from level 3", 3, -1, false},
        {"no focus from level 4", 4, -1, true},
        {"no focus from the overview", 5, -1, true},
        {"a focused city", 2, World::kChenliu, false},
    };
    // The small map's places lie inside the camera's box.
    const vhgl::S_VECTOR4 savedMin = Camera().boundsMin;
    const vhgl::S_VECTOR4 savedMax = Camera().boundsMax;
    Camera().boundsMin = {0.0f, 0.0f, 0.0f, 1.0f};
    Camera().boundsMax = {400000.0f, 10000.0f, 400000.0f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapFixture::SetZoom(c.startLevel);
        Camera().overview = c.startLevel == kOverviewZoomLevel;
        Camera().SnapToCurrent();
        const SCameraPoint lookAt = Camera().lookAt;
        const double yaw = Camera().yaw;
        CCmnSelectInfoWinBase window;
        window.Open();
        window.focusCity = c.focusCity;
        ASSERT_EQ(window.cameraStep, 0);

        Step(window);
        EXPECT_EQ(window.cameraStep, 1);
        EXPECT_EQ(window.zoomedOut != 0, c.zoomedOutAtFirst);
        EXPECT_DOUBLE_EQ(Camera().distance, 24000.0);
        EXPECT_DOUBLE_EQ(Camera().yaw, yaw);
        Step(window);
        EXPECT_EQ(window.cameraStep, 2);
        EXPECT_EQ(window.zoomedOut, 0);
        EXPECT_FALSE(Camera().overview);
        Step(window);
        EXPECT_EQ(window.cameraStep, 3);
        if (c.focusCity < 0) {
            EXPECT_EQ(Camera().step, Camera().steps) << "nothing moves";
            EXPECT_DOUBLE_EQ(Camera().lookAt.x, lookAt.x);
            EXPECT_DOUBLE_EQ(Camera().lookAt.z, lookAt.z);
        } else {
            EXPECT_DOUBLE_EQ(Camera().moveToLookAt.x, chenliu.x) << "the glide goes to the city";
            EXPECT_DOUBLE_EQ(Camera().moveToLookAt.z, chenliu.z);
            EXPECT_DOUBLE_EQ(Camera().moveToDistance, 24000.0);
        }
        const SCameraState before = [] {
            SCameraState s;
            Camera().GetState(s);
            return s;
        }();
        window.Update();
        EXPECT_EQ(window.cameraStep, 3);
        EXPECT_DOUBLE_EQ(Camera().moveToLookAt.x, before.moveToLookAt.x) << "step 3 does nothing";
        window.Close();
        Camera().SnapToCurrent();
    }
    Camera().boundsMin = savedMin;
    Camera().boundsMax = savedMax;
}

TEST_F(SelectInfoTest, TheCouncilSelectionStartsAtTheLastStepAndNeverMovesTheCamera) {
    CCmnSelectHyoujouWin window;
    window.selectionKind = kSelectKindCouncil;
    window.zoomLevel = 4;
    EXPECT_EQ(window.cameraStep, 3);
    EXPECT_EQ(window.focusCity, -1);
    EXPECT_EQ(window.focusNode, -1);
    MapFixture::SetZoom(3);
    Camera().SnapToCurrent();
    window.Open();
    window.SetCandidates({}, 0);
    EXPECT_EQ(Screen().m_ScreenMode, kSelectKindCouncil);
    window.focusCity = World::kChenliu;
    const SCameraPoint lookAt = Camera().lookAt;
    const double distance = Camera().distance;
    for (int i = 0; i < 4; ++i) {
        window.CCmnSelectHyoujouWinBase::UpdateCamera();
        (void)Camera().Update(GetMainView());
    }
    EXPECT_EQ(window.cameraStep, 3);
    EXPECT_DOUBLE_EQ(Camera().distance, distance);
    EXPECT_DOUBLE_EQ(Camera().lookAt.x, lookAt.x);
    // Its run is the template's: the map layers round the pick, left with a right click.
    Settle();
    Script(RightClick());
    EXPECT_FALSE(window.RunModal(true));
    EXPECT_TRUE(ScriptDone());
    window.Close();
    EXPECT_EQ(Screen().m_ScreenMode, 0);
}

// The caption's information button: the window over every city, brought to the set's
// remembered map object, and the caption with its system buttons as they were afterwards.
TEST_F(SelectInfoTest, TheCaptionsInformationButtonRunsItAndGivesTheCaptionBack) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->Caption().captionImage = 12;
    manager->SystemButtons().Setup();
    manager->SystemButtons().ShowButtons(true);
    manager->SystemButtons().buttons[1].SetVisible(false);
    std::array<int, kWindowLayerCount> before{};
    for (int layer = 0; layer < kWindowLayerCount; ++layer) before[static_cast<std::size_t>(layer)] = Layers().DisableCounter(layer);

    CCmnSystemButtonSet set;
    set.remembered[0] = World::kChenliu;
    CCmnSelectInfoWinBase* seen = nullptr;
    std::size_t candidates = 0;
    std::int32_t focus = -1;
    bool running = false;
    Settle();
    Script({{{5, 5, 0}, false, [&] {
                 seen = g_SelectInfoWin;
                 if (seen != nullptr) {
                     candidates = seen->candidates.size();
                     focus = seen->focusCity;
                 }
                 running = Screen().selectInfoRunning;
             }},
            {{5, 5, 0}, true}});
    set.OnInformation();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(candidates, GetGameData().cities.size());
    EXPECT_EQ(focus, World::kChenliu);
    EXPECT_TRUE(running);
    EXPECT_EQ(g_SelectInfoWin, nullptr);
    EXPECT_FALSE(Screen().selectInfoRunning);
    EXPECT_EQ(manager->Caption().captionImage, 12);
    EXPECT_TRUE(manager->SystemButtons().buttons[0].visible);
    EXPECT_FALSE(manager->SystemButtons().buttons[1].visible);
    EXPECT_TRUE(manager->SystemButtons().buttons[2].visible) << "the caption's buttons as before the run";
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        EXPECT_EQ(Layers().DisableCounter(layer), before[static_cast<std::size_t>(layer)]) << layer;
    }
    popup_.state = kFrameRunning;
}

}  // namespace
}  // namespace zorel::test
