// The event scene's faces, map still and marks, and the screen commands that wait, switch layers
// and take the map camera, each over a bare frame whose passes are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "events/story/event_result.h"
#include "events/story/event_scene.h"
#include "app/frame_services.h"
#include "app/film_playback.h"
#include "battle/war_duels.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "render/effect_slot.h"
#include "screens/city_panel_page.h"
#include "tests/events/command_desk.h"
#include "tests/support/effect_rings.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/window_layers.h"

namespace {

class SceneFrameCounter : public CCmnControl {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

class EventSceneTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        counter_.layer = 0;
        GetWindowLayers().AddView(&counter_);
        OpenEventScene();
    }
    void TearDown() override {
        CloseEventScene();
        GetWindowLayers().RemoveView(&counter_);
        ToolkitHarness::TearDown();
    }
    void Run(std::initializer_list<std::int32_t> words) { desk_.Run(words); }
    static COpEventFace& Face(int slot) { return *GetEventFace(slot); }
    static void Step(COpEventFace& f, int frames) {
        for (int i = 0; i < frames; ++i) f.Update();
    }

    SceneFrameCounter counter_;
    zorel::test::CommandDesk desk_;
};

TEST_F(EventSceneTest, FacesFadeInOnceAndOutOverThirtyFrames) {
    Run({1220, 0, 10, 100, 50, 200, 200});
    COpEventFace& f = Face(0);
    EXPECT_EQ(f.fade, kEventFadeFrames);
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.width, 200);
    Step(f, 10);
    Run({1220, 0, 10, -1, 5, 0, 0});  // the same officer: the fade runs on, the place stays
    EXPECT_EQ(f.fade, kEventFadeFrames - 10);
    EXPECT_EQ(f.x, 100);
    Step(f, 20);
    EXPECT_EQ(f.state, COpEventFace::kShown);
    EXPECT_EQ(f.alpha, 255);
    Run({1230, 0});
    for (int i = 0; i < kEventFadeFrames - 1; ++i) {
        f.Update();
        EXPECT_NE(f.state, COpEventFace::kHidden) << i;
    }
    f.Update();
    EXPECT_EQ(f.state, COpEventFace::kHidden);
    EXPECT_EQ(f.face, -1);
    Run({1220, 9, 10, 0, 0, 1, 1});  // slot 5 and above: nothing
}

TEST_F(EventSceneTest, MovesAndResizesRunFromTheCurrentPlace) {
    COpEventFace& f = Face(1);
    Run({1240, 1, 300, 300, 10});  // hidden: no move
    EXPECT_EQ(f.state, COpEventFace::kHidden);
    Run({1220, 1, 10, 100, 100, 200, 100});
    Step(f, kEventFadeFrames);
    Run({1240, 1, 100, 100, 10});  // its own place: nothing
    EXPECT_EQ(f.state, COpEventFace::kShown);
    Run({1240, 1, 200, 0, 4});
    Step(f, 2);  // the first step stands at the start
    EXPECT_EQ(f.x, 125);
    EXPECT_EQ(f.y, 75);
    Step(f, 3);
    EXPECT_EQ(f.x, 200);
    EXPECT_EQ(f.state, COpEventFace::kShown);
    Run({1260, 1, 100, 50, 2});
    Step(f, 3);
    EXPECT_EQ(f.width, 100);
    EXPECT_EQ(f.x, 250);  // the centre (300, 50) kept
    EXPECT_EQ(f.y, 25);
    Run({1270, 1, 2});
    EXPECT_FALSE(f.flashing);
    Run({1270, 1, 1});
    EXPECT_TRUE(f.flashing);
}

TEST_F(EventSceneTest, MarksTakeColoursBelowSeventyAndTheStillFadesWhileFramesRun) {
    Run({1450, 3, 70, 10});
    EXPECT_EQ(GetEventScene().marks[3].fade.state, 0);
    Run({1450, 3, 69, 10});
    EXPECT_EQ(GetEventScene().marks[3].fade.state, 1);
    EXPECT_EQ(GetEventScene().marks[3].colour, 69);
    const int before = counter_.frames;
    Run({1350, 12});
    EXPECT_EQ(GetEventScene().still.fade.state, 2);
    EXPECT_GE(counter_.frames - before, 12);
    Run({1360, 6});
    EXPECT_EQ(GetEventScene().still.fade.state, 0);
}

// With the scene closed nothing steps the still: its fade asked for by a script returns at once
// instead of running frames for ever.
TEST_F(EventSceneTest, AStillFadeWithTheSceneClosedDoesNotWait) {
    CloseEventScene();
    const int before = counter_.frames;
    Run({1350, 12});
    EXPECT_EQ(counter_.frames, before) << "no frame runs for a scene that is not shown";
    OpenEventScene();
}

TEST_F(EventSceneTest, WaitsPumpOneFrameForTwoSixtiethsUpToTwoAndAHalfSeconds) {
    struct Case {
        int duration;
        int frames;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{1000, 75}, Case{0, 0}}) {
        const int before = counter_.frames;
        Run({210, c.duration});
        EXPECT_EQ(counter_.frames - before, c.frames) << c.duration;
    }
}

TEST_F(EventSceneTest, LayerSwitchesGoTogetherInTheirOrder) {
    CWindowLayerSet& layers = GetWindowLayers();
    const int before8 = layers.LayerState(8);
    Run({220, 1, 5, 5, 5});
    EXPECT_EQ(layers.LayerState(7), kLayerOffAnimated);
    EXPECT_EQ(layers.LayerState(8), before8) << "5 leaves a layer alone";
    const int before1 = layers.LayerState(1);
    Run({220, 5, 5, 1, 5});
    EXPECT_EQ(layers.LayerState(3), kLayerOffAnimated);
    EXPECT_EQ(layers.LayerState(2), kLayerOffAnimated);
    Run({220, 5, 5, 0, 5});
    EXPECT_EQ(layers.LayerState(3), kLayerOnAnimated);
    EXPECT_EQ(layers.LayerState(2), kLayerOnAnimated);
    EXPECT_EQ(layers.LayerState(1), before1);
}

TEST_F(EventSceneTest, TheResultDialogEndsAtOnceOnAQuit) {
    frame_services::RequestQuit();
    const int before = counter_.frames;
    (void)ShowEventResult("caption", "body");
    frame_services::ClearQuitRequest();
    // One frame each for the open, the loop and the close: none waits on.
    EXPECT_LE(counter_.frames - before, 3) << "no wait for the open animation or the player";
}

// The map still's effect follows the still: started once it is in, replaced when it comes in
// again, gone before it fades out. A face's flash starts its effect at the face's centre in effect
// space; asked with any other switch than 1 it plays nothing. Closing the scene lets both go.
TEST_F(EventSceneTest, TheStillAndTheFlashesStartTheirEffectsAndTheSceneLetsThemGo) {
    std::optional<zorel::test::EffectRings> rings;
    rings.emplace();
    ASSERT_TRUE(rings->Ready());
    SEventScene& scene = GetEventScene();
    Run({1350, 4});
    ASSERT_NE(scene.mapEffect, nullptr);
    EXPECT_EQ(scene.mapEffect->kind, kEventMapEffect);
    CEffectSlot* first = scene.mapEffect;
    Run({1350, 4});
    EXPECT_TRUE(first->IsFree() || first->IsReleaseRequested()) << "the running effect gives way";
    ASSERT_NE(scene.mapEffect, nullptr);
    CEffectSlot* second = scene.mapEffect;
    Run({1360, 4});
    EXPECT_EQ(scene.mapEffect, nullptr);
    EXPECT_TRUE(second->IsFree() || second->IsReleaseRequested());

    COpEventFace& f = Face(2);
    Run({1270, 2, 1});
    EXPECT_EQ(f.flashEffect, nullptr) << "a hidden face does not flash";
    Run({1220, 2, 10, 540, 260, 200, 200});
    Step(f, kEventFadeFrames);
    Run({1270, 2, 2});
    EXPECT_EQ(f.flashEffect, nullptr) << "only 1 flashes";
    EXPECT_FALSE(f.flashing);
    Run({1270, 2, 1});
    ASSERT_NE(f.flashEffect, nullptr);
    EXPECT_EQ(f.flashEffect->kind, kEventFlashEffect);
    EXPECT_TRUE(f.flashing);
    const std::array<float, 2> centre = EventFlashPoint(640, 360);
    EXPECT_FLOAT_EQ(centre[0], 0.0f);
    EXPECT_FLOAT_EQ(centre[1], 0.0f);
    const std::array<float, 2> corner = EventFlashPoint(1280, 0);
    EXPECT_FLOAT_EQ(corner[0], 23.425f);
    EXPECT_FLOAT_EQ(corner[1], 13.19f);

    Run({1350, 2});
    CEffectSlot* flash = f.flashEffect;
    CEffectSlot* map = scene.mapEffect;
    CloseEventScene();
    EXPECT_EQ(f.flashEffect, nullptr);
    EXPECT_EQ(scene.mapEffect, nullptr);
    EXPECT_TRUE(flash->IsFree() || flash->IsReleaseRequested());
    EXPECT_TRUE(map->IsFree() || map->IsReleaseRequested());
    OpenEventScene();
}

// A face that fades out to nobody ends its flash with it.
TEST_F(EventSceneTest, AFaceFadingToNobodyEndsItsFlash) {
    std::optional<zorel::test::EffectRings> rings;
    rings.emplace();
    ASSERT_TRUE(rings->Ready());
    COpEventFace& f = Face(0);
    Run({1220, 0, 10, 0, 0, 100, 100});
    Step(f, kEventFadeFrames);
    Run({1270, 0, 1});
    ASSERT_NE(f.flashEffect, nullptr);
    Run({1230, 0});
    Step(f, kEventFadeFrames);
    EXPECT_EQ(f.state, COpEventFace::kHidden);
    EXPECT_EQ(f.flashEffect, nullptr);
    EXPECT_FALSE(f.flashing);
}

// Films: a skipped event marks the film seen without playing it; 2020 marks it seen; films past
// 34 do nothing.
TEST_F(EventSceneTest, FilmCommandsMarkFilmsSeen) {
    CPlayRecord& record = GetPlayRecord();
    const auto seen = [&record](int film) { return record.recordBytesE[static_cast<std::size_t>(film)] != 0; };
    record.recordBytesE[4] = record.recordBytesE[5] = 0;
    desk_.context.flags2 |= EventContext::kSkipBit;
    Run({710, 4});
    desk_.context.flags2 &= ~EventContext::kSkipBit;
    EXPECT_TRUE(seen(4));
    Run({2020, 5});
    EXPECT_TRUE(seen(5));
    Run({2020, 35});
    Run({710, -1});
    record.recordBytesE[4] = record.recordBytesE[5] = 0;
}

// Hiding layer 7 while the map camera rests counts as one more level of the main layers' hiding,
// and showing it again gives the level back; other operands leave the count alone.
TEST_F(EventSceneTest, HidingLayerSevenCountsInTheMainLayersHiding) {
    SetBattleLayerHideDepth(0);
    SetBattleLayersHidden(false);
    Run({220, 5, 1, 5, 5});
    EXPECT_EQ(GetBattleLayerHideDepth(), 0);
    Run({220, 1, 5, 5, 5});
    EXPECT_EQ(GetBattleLayerHideDepth(), 1);
    EXPECT_TRUE(AreBattleLayersHidden());
    Run({220, 0, 5, 5, 5});
    EXPECT_EQ(GetBattleLayerHideDepth(), 0);
    EXPECT_FALSE(AreBattleLayersHidden());
    Run({220, 0, 5, 5, 5});
    EXPECT_EQ(GetBattleLayerHideDepth(), 0) << "never below 0";
}

// Code 460 turns the main city panel to the page of an event's page number, only below 15 and
// only while the player's officer stands in a city.
TEST_F(EventSceneTest, TheCityPanelTurnsToItsPageWhileThePlayerIsInACity) {
    CGame& game = GetGameData();
    const std::uint16_t savedPlayer = game.player.bushouId;
    CBushou& officer = game.bushous[0];
    const std::uint8_t savedKind = officer.locationKind;
    game.player.bushouId = 0;
    struct Case {
        int locationKind;
        int page;
        int shown;  // -1: left as it was
    };
    for (const Case c : {Case{0, 0, 0}, Case{0, 5, 5}, Case{0, 6, 10}, Case{0, 9, 15}, Case{0, 14, 22},
                         Case{0, 15, -1}, Case{0, -1, -1}, Case{1, 3, -1}}) {
        ResetCityPanelPage();
        officer.SetLocationKind(c.locationKind);
        Run({460, c.page});
        EXPECT_EQ(GetSelectedCityPanelPage(), c.shown) << c.locationKind << " " << c.page;
    }
    ResetCityPanelPage();
    officer.locationKind = savedKind;
    game.player.bushouId = savedPlayer;
}

}  // namespace
