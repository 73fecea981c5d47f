// The event scene's faces, map still and marks, and the screen commands that wait, switch layers
// and take the map camera, each over a bare frame whose passes are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "events/story/event_result.h"
#include "events/story/event_scene.h"
#include "app/frame_services.h"
#include "tests/events/command_desk.h"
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

}  // namespace
