// The two-dimensional command scenes from a scene table built with the table writer: the pages
// shown in order with their jumps, the message base of the scenario, the auto and skip buttons,
// the skip carried into the next scene, and a table too long to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "events/story/two_d_scene.h"
#include "app/frame_stack.h"
#include "render/effect_slot.h"
#include "sound/sound_entry.h"
#include "tests/support/effect_rings.h"
#include "tests/ui/toolkit_harness.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/scene_table_writer.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/window_layers.h"
#include "text/text_tables.h"
#include "app/screen_settings.h"

namespace {

// Page rows as (column, value) pairs over the defaults: no background, speakers, text or commands.
using TwoDRow = std::map<int, int>;

std::vector<std::uint8_t> TwoDTable(const std::vector<TwoDRow>& rows) {
    std::vector<databuild::ScenePageSource> pages(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& [column, value] : rows[r]) pages[r].cols[static_cast<std::size_t>(column)] = static_cast<std::int16_t>(value);
    std::vector<std::uint8_t> image;
    EXPECT_TRUE(databuild::WriteSceneTable(pages, &image));
    return image;
}

// A scene pack of the tables, as entry 888 holds it.
std::vector<std::uint8_t> TwoDPack(const std::vector<std::vector<std::uint8_t>>& tables) {
    return databuild::WriteScenePack(tables);
}

class TwoDSceneTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetEventManager();
        savedAuto_ = GetEnvironment().playConfig[1];
        GetEnvironment().playConfig[1] = 3;  // pages read on after two frames
        StartMessageLog();
        Set2DSceneAutoMode(false);
    }
    void TearDown() override {
        Set2DSceneAutoMode(false);
        StopMessageLog();
        GetEnvironment().playConfig[1] = savedAuto_;
        GetGameData().state.scenarioNo = 0;
        ResetEventManager();
        ToolkitHarness::TearDown();
    }
    std::uint8_t savedAuto_ = 0;
};

TEST_F(TwoDSceneTest, PagesShowInOrderWithTheirJumps) {
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes,
                                 TwoDPack({TwoDTable({{{8, 0}, {9, 19}, {14, 3}}, {{8, 1}}, {{8, 2}}, {{8, 4}}})})));
    GetGameData().state.scenarioNo = 1;
    Start2DSceneLog();
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_EQ(Take2DSceneLog(), (std::vector<std::string>{"Page 0 30001", "Page 3 30005"}));
    EXPECT_FALSE(Run2DCommandScene(1)) << "no such scene";
}

TEST_F(TwoDSceneTest, AdditionalScenariosTakeTheirTextsFromSixtyThousand) {
    EXPECT_EQ(Get2DSceneMessageBase(61), 60000);
    EXPECT_EQ(Get2DSceneMessageBase(1), 30000);
    EXPECT_EQ(Get2DSceneMessageBase(86), 30000);
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, TwoDPack({TwoDTable({{{8, 4}}})})));
    GetGameData().state.scenarioNo = 61;
    Start2DSceneLog();
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_EQ(Take2DSceneLog(), (std::vector<std::string>{"Page 0 60005"}));
}

// Every scenario's message base: the additional-content scenarios 60-62, 68-70, 80-82, 84, 85 and
// 87-95 on 60000, every other on 30000.
TEST_F(TwoDSceneTest, TheAdditionalScenariosOnSixtyThousandAreExactlyTheListedOnes) {
    const std::vector<int> listed = {60, 61, 62, 68, 69, 70, 80, 81, 82, 84, 85, 87, 88, 89, 90, 91, 92, 93, 94, 95};
    for (int scenario = 0; scenario < 100; ++scenario) {
        const bool additional = std::find(listed.begin(), listed.end(), scenario) != listed.end();
        EXPECT_EQ(Get2DSceneMessageBase(scenario), additional ? 60000 : 30000) << "scenario " << scenario;
    }
}

// The text-speed setting gives the delay after which a text page reads on by itself: 1 is 360
// frames, 2 is 180, 3 and above 2, and 0 never (the page waits for the player). The delay counts
// down by two a step.
TEST_F(TwoDSceneTest, TheAutoAdvanceDelayFollowsTheTextSpeed) {
    struct Case {
        std::uint8_t option;
        int delay;
    };
    for (const Case c : {Case{0, 0}, Case{1, 360}, Case{2, 180}, Case{3, 2}, Case{4, 2}}) {
        GetEnvironment().playConfig[1] = c.option;
        C2DCommandData scene;
        scene.pages = Load2DScenePages(TwoDTable({{{8, 0}}, {{8, 1}}}));
        scene.Step();
        EXPECT_EQ(scene.autoDelay, c.delay) << "option " << int{c.option};
        EXPECT_EQ(scene.current, 1);
        if (c.option == 0) {
            for (int i = 0; i < 400; ++i) scene.Step();
            EXPECT_EQ(scene.current, 1) << "with no auto-advance the page waits for the player";
            continue;
        }
        // The next page shows on the step that takes the delay to 0, not one step before.
        for (int i = 1; i < c.delay / 2; ++i) scene.Step();
        EXPECT_EQ(scene.current, 1) << "option " << int{c.option};
        scene.Step();
        EXPECT_EQ(scene.current, 2) << "option " << int{c.option};
    }
}

// A message window still busy (opening or paging) holds the next page back, whatever the delay.
TEST_F(TwoDSceneTest, ABusyMessageWindowHoldsTheNextPage) {
    C2DCommandData scene;
    scene.pages = Load2DScenePages(TwoDTable({{{8, 0}}, {{8, 1}}}));
    scene.Step();
    ASSERT_EQ(scene.current, 1);
    CMessageWin& win = GetMessageWin();
    win.SetBusy(true);
    for (int i = 0; i < 5; ++i) scene.Step();
    EXPECT_EQ(scene.current, 1);
    win.SetBusy(false);
    scene.Step();
    EXPECT_EQ(scene.current, 2);
}

// A text page shows the page marker while it waits; the next page puts the previous text away
// first, and the scene's end takes the marker away.
TEST_F(TwoDSceneTest, ATextPageWaitsUnderThePageMarker) {
    CMessageWin& win = GetMessageWin();
    C2DCommandData scene;
    scene.pages = Load2DScenePages(TwoDTable({{{8, 0}}, {{8, -1}}}));
    scene.Step();
    EXPECT_TRUE(win.marker.IsVisible());
    EXPECT_TRUE(win.IsActive());
    scene.Step();
    ASSERT_EQ(scene.current, 2);
    EXPECT_FALSE(win.marker.IsVisible()) << "the next page has no text";
    EXPECT_FALSE(win.IsActive()) << "the previous text was put away";

    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, TwoDPack({TwoDTable({{{8, 0}}})})));
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_FALSE(win.marker.IsVisible());
}

// Over the backgrounds the scene began with a page's background comes on top as the next one;
// over the scene's own it takes the top's place.
TEST_F(TwoDSceneTest, APagesBackgroundIsTheNextOneOverTheStartListElseATransition) {
    ResetStillBgWinMgr();
    CStillBgWinMgr* stills = GetStillBgWinMgr();
    ASSERT_NE(stills, nullptr);
    stills->stack.push_back(SStillBgEntry{3, 0});
    C2DCommandData scene;
    scene.pages = Load2DScenePages(TwoDTable({{{0, 5}, {8, 0}}, {{0, 6}, {8, 1}}, {{0, 6}, {8, 2}}}));
    scene.RememberStartBackgrounds(*stills);
    const auto ids = [stills] {
        std::vector<int> v;
        for (const SStillBgEntry& e : stills->stack) v.push_back(e.id);
        return v;
    };
    scene.Step();
    EXPECT_EQ(ids(), (std::vector<int>{3, 5})) << "the first page's background comes next";
    scene.Step();
    EXPECT_EQ(ids(), (std::vector<int>{3, 6})) << "the second takes the first one's place";
    scene.Step();
    EXPECT_EQ(ids(), (std::vector<int>{3, 6})) << "the same background again changes nothing";
    ReleaseStillBgWinMgr();
}

// While the rest of a scene is skipped only jumps 19, 20 and 22 take their page, unconditionally,
// and 24 goes on three pages; 21 and 23 do nothing.
TEST_F(TwoDSceneTest, SkippingTakesTheJumpsOfCommands19To22ButNot21) {
    struct Case {
        int code;
        int next;
    };
    for (const Case c : {Case{19, 5}, Case{20, 5}, Case{21, -1}, Case{22, 5}, Case{23, -1}, Case{24, 3}, Case{7, -1}}) {
        C2DCommandData scene;
        scene.RunSkippingCommand(c.code, 5);
        EXPECT_EQ(scene.nextOverride, c.next) << "command " << c.code;
        EXPECT_EQ(scene.choiceFlags, 0u) << "command " << c.code;
    }
}

// The answer of a page's two-way choice sets choice flag 1 (the first answer) or 2 (the second);
// commands 20 and 21 jump on their own flag only, and clear it.
TEST_F(TwoDSceneTest, AChoicesAnswerSetsTheFlagThatItsJumpTakes) {
    struct Case {
        int answer;
        std::uint32_t flags;
        int jumpsOn;  // the command whose jump is taken, 0 for none
    };
    static int answer = 0;
    InstallChoiceBoxDouble([](const char*, int, const char* const*) { return answer; });
    for (const Case c : {Case{0, 1u << 1, 20}, Case{1, 1u << 2, 21}, Case{-1, 0u, 0}}) {
        answer = c.answer;
        C2DCommandData scene;
        scene.pages = Load2DScenePages(TwoDTable({{{8, 0}, {9, 25}, {14, 0}}, {{8, 1}}}));
        scene.Step();
        EXPECT_EQ(scene.choiceFlags, c.flags) << "answer " << c.answer;
        for (const int code : {21, 20}) {
            scene.nextOverride = -1;
            scene.RunCommand(code, 9);
            EXPECT_EQ(scene.nextOverride, code == c.jumpsOn ? 9 : -1) << "answer " << c.answer << " command " << code;
        }
        EXPECT_EQ(scene.choiceFlags, 0u) << "a jump taken clears its flag";
    }
    InstallChoiceBoxDouble(nullptr);
}

// Command 1 plays the remapped track: the scene's own tracks below 200 and those of 200 and above.
TEST_F(TwoDSceneTest, MusicCommandPlaysTracksOnBothSidesOf200) {
    C2DCommandData scene;
    StartSoundLog();
    scene.RunCommand(1, 150);
    scene.RunCommand(1, 250);
    scene.RunCommand(1, -1);
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(log, (std::vector<std::string>{"Bgm 150", "Bgm 250"}));
}

// The auto button's mode is the event's: switched on in one scene, a following scene's text pages
// read on every tenth step by themselves, though the text-speed setting asks for no auto-advance.
TEST_F(TwoDSceneTest, TheAutoModeLastsIntoTheNextSceneAndReadsOnEveryTenthStep) {
    GetEnvironment().playConfig[1] = 0;
    {
        C2DCommandData first;
        first.PressButton(k2DSceneAutoButton);
    }
    for (const bool on : {true, false}) {
        Set2DSceneAutoMode(on);
        C2DCommandData scene;
        scene.pages = Load2DScenePages(TwoDTable({{{8, 0}}, {{8, 1}}}));
        scene.Step();
        ASSERT_EQ(scene.current, 1);
        for (int i = 1; i < 10; ++i) scene.Step();
        EXPECT_EQ(scene.current, 1) << "nine steps wait, auto " << on;
        scene.Step();
        EXPECT_EQ(scene.current, on ? 2 : 1) << "the tenth reads on only in auto mode";
    }
}

TEST_F(TwoDSceneTest, ASkipRunsOnlyTheJumpsAndCarriesIntoTheNextScene) {
    C2DCommandData scene;
    scene.pages = Load2DScenePages(TwoDTable({{{8, 0}, {9, 19}, {14, 2}}, {{8, 1}, {9, 6}, {14, 1}}, {{8, 2}}}));
    ASSERT_EQ(scene.pages.size(), 3u);
    scene.PressButton(k2DSceneAutoButton);
    EXPECT_TRUE(Is2DSceneAutoMode());
    scene.PressButton(k2DSceneAutoButton);
    EXPECT_FALSE(Is2DSceneAutoMode());
    SetQuestionAnswers({true});
    scene.PressButton(k2DSceneSkipButton);
    EXPECT_TRUE(scene.skipMode);
    EXPECT_TRUE(IsEventSkipBitSet());
    Start2DSceneLog();
    scene.Step();
    EXPECT_TRUE(scene.done);
    EXPECT_TRUE(Take2DSceneLog().empty()) << "no text while skipping";
    EXPECT_EQ(scene.current, 3) << "page 0 jumped to page 2, the last";

    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, TwoDPack({TwoDTable({{{8, 0}}})})));
    Start2DSceneLog();
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_TRUE(Take2DSceneLog().empty()) << "the skip bit ends the next scene at once";
    SetEventSkipBit(false);
}

// The scene's parts stand on its layer while it runs: the auto and skip buttons at the screen's
// lower right and the key guide with its text of the game text table just left of them, foot to
// foot; the scene's end takes all three away.
TEST_F(TwoDSceneTest, TheKeyGuideStandsLeftOfTheButtonsWhileTheSceneRuns) {
    const int w = std::clamp(GetScreenWidth(), 1024, 1920);
    const int h = std::clamp(GetScreenHeight(), 720, 1200);
    const std::vector<CCmnControl*>& layer = GetWindowLayers().Layer(k2DSceneLayer);
    const auto on = [&layer](const CCmnControl* c) { return std::find(layer.begin(), layer.end(), c) != layer.end(); };
    C2DCommandData scene;
    scene.OpenParts();
    EXPECT_TRUE(on(&scene.keyGuide));
    EXPECT_TRUE(on(&scene.autoButton));
    EXPECT_TRUE(on(&scene.skipButton));
    EXPECT_STREQ(scene.keyGuide.GetText(), GetGameText(k2DSceneKeyGuideText));
    EXPECT_TRUE(scene.keyGuide.IsVisible());
    EXPECT_EQ(scene.autoButton.x, w - 184 + 8);
    EXPECT_EQ(scene.skipButton.x, w - 184 + 48);
    EXPECT_EQ(scene.autoButton.y, h - 49);
    EXPECT_EQ(scene.keyGuide.x + scene.keyGuide.width + 8, w - 184);
    EXPECT_EQ(scene.keyGuide.y + scene.keyGuide.height, h - 49 + 24);
    scene.CloseParts();
    EXPECT_FALSE(on(&scene.keyGuide));
    EXPECT_FALSE(on(&scene.autoButton));
    EXPECT_FALSE(on(&scene.skipButton));

    // A whole scene leaves none of them on the layer.
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, TwoDPack({TwoDTable({{{8, 0}}})})));
    const std::size_t before = layer.size();
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_EQ(layer.size(), before);
}

TEST_F(TwoDSceneTest, ATableOfMoreThan256RowsStaysUnloaded) {
    std::vector<TwoDRow> rows(257, TwoDRow{{8, 0}});
    EXPECT_TRUE(Load2DScenePages(TwoDTable(rows)).empty());
    rows.resize(256);
    EXPECT_EQ(Load2DScenePages(TwoDTable(rows)).size(), 256u);
}

// Command 26 sets the frame's display value for the scene (a negative operand changes nothing);
// the scene's end puts it back to 0.
TEST_F(TwoDSceneTest, APagesDisplayValueLastsUntilTheSceneEnds) {
    CFrame* frame = GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    C2DCommandData scene;
    scene.RunCommand(26, 7);
    EXPECT_EQ(frame->displayValue, 7);
    scene.RunCommand(26, -1);
    EXPECT_EQ(frame->displayValue, 7);

    // A page's command sets it as the page shows; the end of a scene clears it.
    scene.pages = Load2DScenePages(TwoDTable({{{8, 0}, {9, 26}, {14, 3}}, {{8, 1}}}));
    scene.Step();
    EXPECT_EQ(frame->displayValue, 3);
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, TwoDPack({TwoDTable({{{8, 0}}})})));
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_EQ(frame->displayValue, 0);
}

// Commands 16-18 show a picture part of the message window for an id in its range and fade it out
// for any other.
TEST_F(TwoDSceneTest, PageCommandsShowAndHideTheMessageWindowsPictures) {
    C2DCommandData scene;
    CMessageWin& win = GetMessageWin();
    struct Case {
        int code;
        int shown;
        int hidden;
        CCmnTransparency* group;
    };
    for (const Case c : {Case{16, 150, 151, &win.stillFade}, Case{17, 255, 256, &win.itemFade},
                         Case{18, 10, 11, &win.smallStillFade}}) {
        c.group->prim.speed = 0.1f;
        scene.RunCommand(c.code, c.shown);
        EXPECT_EQ(c.group->prim.state, CPrimTransparencyAnime::kFadingIn) << c.code;
        scene.RunCommand(c.code, c.hidden);
        EXPECT_EQ(c.group->prim.state, CPrimTransparencyAnime::kFadingOut) << c.code;
        scene.RunCommand(c.code, -1);
        EXPECT_EQ(c.group->prim.state, CPrimTransparencyAnime::kFadingOut) << c.code;
    }
    EXPECT_EQ(win.still.stillId, 150);
    EXPECT_EQ(win.item.itemId, 255);
    EXPECT_EQ(win.smallStill.stillId, 10);
    win.still.SetStill(-1);
    win.smallStill.SetStill(-1);
}

// Commands 27-29 start effect 320 + operand in slots 0-2, each in place of what its slot ran;
// 30-32 stop a slot; the scene's end stops all three.
TEST_F(TwoDSceneTest, PageEffectsKeepOneEffectASlot) {
    std::optional<zorel::test::EffectRings> rings;
    rings.emplace();
    ASSERT_TRUE(rings->Ready());
    C2DCommandData scene;
    scene.RunCommand(27, 2);
    ASSERT_NE(scene.effects[0], nullptr);
    EXPECT_EQ(scene.effects[0]->kind, k2DSceneEffectBase + 2);
    CEffectSlot* first = scene.effects[0];
    scene.RunCommand(27, 3);
    ASSERT_NE(scene.effects[0], nullptr);
    EXPECT_EQ(scene.effects[0]->kind, k2DSceneEffectBase + 3);
    EXPECT_TRUE(first->IsFree() || first->IsReleaseRequested());
    scene.RunCommand(29, 0);
    ASSERT_NE(scene.effects[2], nullptr);
    scene.RunCommand(31, 0);
    EXPECT_NE(scene.effects[0], nullptr) << "slot 1 held nothing";
    scene.RunCommand(30, 0);
    EXPECT_EQ(scene.effects[0], nullptr);
    scene.StopEffects();
    EXPECT_EQ(scene.effects[2], nullptr);
}

// While the rest of a scene is skipped (its skip bit set) the skipping handler still stops the
// music and the sounds.
TEST_F(TwoDSceneTest, SkippingStillStopsTheMusic) {
    C2DCommandData scene;
    SetEventSkipBit(true);
    ASSERT_TRUE(IsEventSkipBitSet());
    StartSoundLog();
    scene.RunSkippingCommand(3, 0);
    scene.RunCommand(3, 0);
    const std::vector<std::string> log = TakeSoundLog();
    StopSoundLog();
    SetEventSkipBit(false);
    EXPECT_EQ(log, (std::vector<std::string>{"StopBgm 1000"})) << "the normal handler does nothing while skipping";
}

// The demo's common scene 0, built from its source and loaded as the game loads entry 888: three
// narrated pages over the message window's two stills, which are put away on the last page.
TEST_F(TwoDSceneTest, TheDemosCommonSceneNarratesOverItsStills) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoEntry("scene_tables", zorel::test::DemoFolder(), {"events/common_scenes.txt"}, &bytes,
                                          &error))
        << error;
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_EQ(CountCommonScenes(), 1);
    GetGameData().state.scenarioNo = 0;
    CMessageWin& win = GetMessageWin();
    win.stillFade.prim.speed = 0.1f;
    Start2DSceneLog();
    EXPECT_TRUE(Run2DCommandScene(0));
    EXPECT_EQ(Take2DSceneLog(), (std::vector<std::string>{"Page 0 30001", "Page 1 30002", "Page 2 30003"}));
    EXPECT_EQ(win.still.stillId, 1) << "the second still was the last one shown";
    EXPECT_EQ(win.stillFade.prim.state, CPrimTransparencyAnime::kFadingOut) << "the last page puts the stills away";
    win.still.SetStill(-1);
}

}  // namespace
