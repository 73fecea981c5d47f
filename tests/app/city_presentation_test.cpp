// The camera's visit of a city on the map and the switch of the season's lighting: nothing in a
// battle, the camera and its follow flag as they were, the close-up shown before the visit shown
// again after it, and frame loops that stop when a frame reports the end.
#include "app/city_presentation.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "stage/camera/map_focus.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/stage_objects.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/effect_rings.h"
#include "tests/support/manual_clock.h"
#include "tests/support/map_camera.h"

namespace zorel::test {
namespace {

// The place index and the object index differ, so code that takes one for the other finds the
// wrong record.
constexpr int kCity = 7;
constexpr int kObject = 12;
// Where the city's facility places stand: slot s of the commerce district is part 3 + s.
constexpr float kPlaceX = 4400.0f;

// Whether the facility-built effect started, at the commerce place of the slot.
std::optional<EffectRings> g_presentationRings;

// False while no effect has started. The exact float comparison holds because both sides come from
// the same sum: slot 1 gives 4401.
bool FacilityEffectAt(int slot) {
    const CEffectSlot* effect = g_presentationRings->LastPersistent();
    return effect != nullptr && effect->kind == 317 && effect->worldMatrix.m[3][0] == kPlaceX + static_cast<float>(slot);
}

// Counts its passes, notes each change of the map focus's close-up city that a pass sees, and
// reports the end from the given pass on (never when 0).
class CountingFrame : public CPlainFrame {
public:
    // Repeated sightings collapse: passes that see 7, 7 and then no close-up leave {7, -1}.
    void Update() override {
        ++passes;
        const int city = GetMapFocus().closeUpActive ? GetMapFocus().closeUpCity : -1;
        if (closeUps.empty() || closeUps.back() != city) closeUps.push_back(city);
        // Every pass from quitAt on sets the state, not just that one, so a later loop over the
        // same frame is stopped too.
        if (quitAt > 0 && passes >= quitAt) state = kFrameQuit;
    }
    int passes = 0;
    int quitAt = 0;
    std::vector<int> closeUps;
};

// The table-driven cases call SetUp and TearDown themselves, inside the framework's own pair. Both
// must therefore bear running twice in a row. The members, frame_ among them, live through all
// cases of one test.
class CityPresentationTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        g_presentationRings.emplace();
        ASSERT_TRUE(g_presentationRings->Ready());
        ResetGameData();
        for (std::uint8_t id = 0; id < CCity::kCount; ++id) GetGameData().cities[id].id = id;
        ResetPlayStage();
        CStage::ResetForTests();
        ResetStageEnvironment();
        GetPlaceFunc(kCity)->mapObjectIndex = kObject;
        // Parts 3 to 6 get x from 4400 to 4403, so x alone tells at which slot an effect stands.
        for (int slot = 0; slot < 4; ++slot) Object().matrices[static_cast<std::size_t>(3 + slot)].m[3][0] = kPlaceX + static_cast<float>(slot);
        ResetPlayRender();
        ASSERT_EQ(PushFrame(&frame_), 0);
    }
    void TearDown() override {
        // Undoes SetUp roughly backwards: the frame leaves the stack before the state its passes
        // read is reset.
        PopFrame(&frame_);
        GetPlaceFunc(kCity)->mapObjectIndex = -1;
        CStage::ResetForTests();
        ResetStageEnvironment();
        ResetPlayStage();
        ResetGameData();
        g_presentationRings.reset();
        FrameFixture::TearDown();
    }
    static CCityObject& Object() { return *GetCityObject(kObject); }

    ScopedManualClock clock_;
    CountingFrame frame_;
};

TEST_F(CityPresentationTest, AVisitShowsTheChangeAndPutsTheCameraBack) {
    CCameraCtrl& camera = MapCamera();
    // Values that a reset would hardly leave, so a camera put back to its defaults fails the
    // checks below.
    camera.distance = 174000.0f;
    camera.yaw = 1.25;
    camera.overview = true;
    GetGameData().player.cameraFollow = 1;
    ShowCityOnMap(kCity, 3, 1);
    EXPECT_NE(GetStage().presenting, 0);
    // Both of the visit's frame loops run to their end here: 5 and 30 passes, 35 together.
    EXPECT_EQ(frame_.passes, 5 + 30);
    EXPECT_TRUE(FacilityEffectAt(1)) << "the new facility's effect at its place";
    // The camera itself is back by now, so the trip shows only in what the map focus saved on the
    // way.
    EXPECT_EQ(GetMapFocus().savedCamera.lookAt.x, GetCityMapPosition(kCity).first) << "the camera went to the city";
    EXPECT_FALSE(IsCityCloseUpShown()) << "and left its close-up again";
    EXPECT_EQ(camera.distance, 174000.0f) << "the camera's state is the one from before";
    EXPECT_EQ(camera.yaw, 1.25);
    EXPECT_TRUE(camera.overview);
    EXPECT_EQ(camera.step, camera.steps) << "no move left running";
    EXPECT_EQ(GetGameData().player.cameraFollow, 1) << "the follow flag is back";
}

TEST_F(CityPresentationTest, WhatAVisitDoesNotDo) {
    struct Case {
        const char* what;
        int place;
        bool battle;
        bool object;
        bool presenting;
    };
    // Cities are places 0 to 59, so 60 is the first place past them. Only the battle leaves the
    // presenting flag unset; the other refusals still set it.
    const Case cases[] = {
        {"a field battle runs", kCity, true, true, false},
        {"a town's place", 60, false, true, true},
        {"a city without a model", kCity, false, false, true},
        {"no place", -1, false, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.battle) GetGameData().state.sceneMode = kSceneFieldBattle;
        if (!c.object) GetPlaceFunc(kCity)->mapObjectIndex = -1;
        const int closeUpBefore = GetMapFocus().closeUpCity;
        ShowCityOnMap(c.place, 3, 1);
        EXPECT_EQ(GetStage().presenting != 0, c.presenting) << c.what;
        // The count is not cleared between cases, so one unwanted pass also fails the cases after
        // it.
        EXPECT_EQ(frame_.passes, 0) << c.what;
        EXPECT_EQ(g_presentationRings->LastPersistent(), nullptr) << c.what;
        EXPECT_EQ(GetMapFocus().closeUpCity, closeUpBefore) << c.what << ": no close-up";
        EXPECT_FALSE(IsCityCloseUpShown()) << c.what;
        TearDown();
    }
}

TEST_F(CityPresentationTest, AVisitGoesBackToTheCloseUpShownBeforeIt) {
    struct Case {
        const char* what;
        int shown;
        int endCity;
    };
    const Case cases[] = {
        {"another city's close-up shown", 3, 3},
        {"no close-up shown", -1, -1},
        {"the same city's close-up shown", kCity, kCity},
    };
    for (const Case& c : cases) {
        SetUp();
        CMapFocus& focus = GetMapFocus();
        if (c.shown >= 0) {
            ASSERT_TRUE(focus.FocusCity(c.shown, 0)) << c.what;
            (void)MapCamera().Update(GetMainView());
        }
        // Without this the {7} left by the first case would let the second pass even if its visit
        // showed no close-up.
        frame_.closeUps.clear();
        ShowCityOnMap(kCity, 1, 0);
        // The list holds the visited city alone, so no pass may see the earlier close-up, or none
        // at all: the way back comes after the last pass.
        EXPECT_EQ(frame_.closeUps, std::vector<int>{kCity}) << c.what << ": the visited city's close-up while it shows";
        EXPECT_EQ(focus.closeUpCity, c.endCity) << c.what;
        // An index outside 0 to 59 counts as no city and becomes -1, to compare with endCity.
        EXPECT_EQ(GetStage().cityView.cityIndex >= 0 && GetStage().cityView.cityIndex < 60 ? GetStage().cityView.cityIndex : -1, c.endCity)
            << c.what;
        EXPECT_TRUE(FacilityEffectAt(0)) << c.what;
        TearDown();
    }
}

TEST_F(CityPresentationTest, EachFrameLoopStopsWhenAFrameReportsTheEnd) {
    // The first loop's early end must not skip the second loop or the effect, hence two passes and
    // not one.
    frame_.quitAt = 1;
    GetGameData().player.cameraFollow = 1;
    ShowCityOnMap(kCity, 2, 0);
    EXPECT_EQ(frame_.passes, 2) << "one pass of each loop";
    EXPECT_TRUE(FacilityEffectAt(0)) << "the visit still shows the new facility";
    EXPECT_EQ(GetGameData().player.cameraFollow, 1);
}

TEST_F(CityPresentationTest, TheSeasonsLightingFollowsTheGamesSeason) {
    // One month from each quarter: 0, 4, 7 and 11 divided by 3 give sets 0, 1, 2 and 3. Nothing is
    // reset in between, so each later month must replace the set before it.
    for (int month : {0, 4, 7, 11}) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(month);
        ApplySeasonEnvironment();
        EXPECT_EQ(GetStageEnvironment().currentSet, month / 3) << month;
    }
}

}  // namespace
}  // namespace zorel::test
