// The map-target selection runs driven by input frames over the small map: picks by clicks, the
// refusals and their sounds, the command controls, the end of the frame loop, the counted map
// selection with its saved camera, the sortie's markers, and the move pick of a journey.
#include "screens/map_target_selection.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "battle/figures/figure_action.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "command/move_pick.h"
#include "dialogs/sortie_dialog_link.h"
#include "march/army_sound_flag.h"
#include "march/target_func.h"
#include "platform/headless/input_feed.h"
#include "render/picking.h"
#include "render/view_set.h"
#include "screens/commands/select_idou_win.h"
#include "stage/overlay/selection_display.h"
#include "tests/battle/figure_arena.h"
#include "tests/screens/map_input_harness.h"
#include "tests/support/recording_view_module.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class SelectionRunTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        ResetStageSelectionDisplay();
        ResetSortieDialogLink();
        // The plates stand over their places at zoom level 3; a click on one picks its place.
        MapFixture::SetZoom(3);
        Screen().m_OnMapInfoShown = true;
        Screen().UpdateOnMapInfoWins();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        for (CCmnButton* button : {&command_, &cancel_}) Layers().RemoveView(button);
        ResetSortieDialogLink();
        ResetStageSelectionDisplay();
        MapScreenHarness::TearDown();
    }

    static STargetRef PlaceRef(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    // A left click on the plate of a city or a gate.
    static std::vector<PopupPass> ClickOn(int place) {
        CStrategyWinMgr& s = Screen();
        const CStrategyInfoWindow& plate = place < Map::kGatePlace
                                               ? static_cast<const CStrategyInfoWindow&>(s.m_CityInfoWins[static_cast<std::size_t>(place)])
                                               : s.m_GateInfoWins[static_cast<std::size_t>(place - Map::kGatePlace)];
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    static std::vector<PopupPass> EndOfFrames() { return {{{5, 5, 0}, true}}; }
    // The player asks to quit the game while the run waits.
    static std::vector<PopupPass> QuitAsked() { return {{{5, 5, 0}, false, [] { RequestQuit(); }}}; }

    // A command control of the selection's window on the top layer at the left edge; a left
    // click on it.
    std::vector<PopupPass> AddControl(CCmnButton& button, int id, int y) {
        button.id = id;
        button.layer = kSelectionRunControlLayer;
        button.x = 4;
        button.y = y;
        button.width = 40;
        button.height = 20;
        button.SetVisible(true);
        button.SetPressSound(-1);  // the run's own sounds alone
        Layers().AddView(&button);
        return LeftClick(24, y + 10);
    }

    // The run of the screen with the callbacks; the picks it left in result.
    bool Run(const SMapSelectionCallbacks& callbacks, std::vector<PopupPass> script) {
        Settle();
        Script(std::move(script));
        return RunMapTargetSelection(Screen(), &result_, callbacks);
    }

    // The input of the last frame let go: a run starts with one pass of map input, which would
    // take the click that ended the run before.
    void Settle() { UpdateInput({5, 5, 0}); }

    static constexpr int kSelectionRunControlLayer = 18;
    std::vector<STargetRef> result_;
    CCmnButton command_;
    CCmnButton cancel_;
};

TEST_F(SelectionRunTest, AClickedCityEndsTheRunAsItsResult) {
    std::uint8_t soundDuring = 1;
    std::uint8_t switchDuring = 0;
    SMapSelectionCallbacks callbacks;
    callbacks.isValid = [&](const std::vector<STargetRef>&) {
        soundDuring = ArmySoundFlag();
        switchDuring = GetStageSelectionDisplay().selectionSwitch;
        return true;
    };
    ASSERT_TRUE(Run(callbacks, ClickOn(World::kChenliu)));
    EXPECT_EQ(result_, std::vector<STargetRef>{PlaceRef(World::kChenliu)});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});
    EXPECT_EQ(soundDuring, 0) << "the armies' sounds fade while the player picks";
    EXPECT_EQ(switchDuring, 1);
    EXPECT_EQ(ArmySoundFlag(), 1);
    EXPECT_EQ(GetStageSelectionDisplay().selectionSwitch, 0) << "the switch restored";
    EXPECT_EQ(Screen().m_NextClickMode, 0);
    EXPECT_FALSE(Screen().m_TargetPickActive);
    EXPECT_EQ(GetStageSelectionDisplay().arrowClears, 1);
}

TEST_F(SelectionRunTest, RefusalsAndEndingsPlayTheirSounds) {
    const auto refuseChenliu = [](const std::vector<STargetRef>& picks) {
        return picks.empty() || !(picks.front() == PlaceRef(World::kChenliu));
    };
    const struct {
        const char* name;
        bool refuseEmpty;
        bool chooserDrops;
        std::vector<PopupPass> script;
        std::vector<STargetRef> result;
        std::vector<std::string> sounds;
    } cases[] = {
        {"a right click empties the picks", false, false, RightClick(), {}, {"Se 2"}},
        {"a refused pick sounds and the run goes on", false, false,
         Then(ClickOn(World::kChenliu), ClickOn(World::kXinye)), {PlaceRef(World::kXinye)}, {"Se 3", "Se 0"}},
        {"a refused empty list keeps the run going", true, false, Then(RightClick(), ClickOn(World::kXinye)),
         {PlaceRef(World::kXinye)}, {"Se 3", "Se 0"}},
        {"a pick the chooser drops goes quietly", false, true, Then(ClickOn(World::kChenliu), ClickOn(World::kXinye)),
         {PlaceRef(World::kXinye)}, {"Se 0"}},
        {"the end of the frames", false, false, EndOfFrames(), {}, {"Se 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMapSelectionCallbacks callbacks;
        if (c.chooserDrops) {
            callbacks.onChosen = refuseChenliu;
        } else {
            callbacks.isValid = [&c, refuseChenliu](const std::vector<STargetRef>& picks) {
                return picks.empty() ? !c.refuseEmpty : refuseChenliu(picks);
            };
        }
        EXPECT_EQ(Run(callbacks, c.script), !c.result.empty());
        EXPECT_EQ(result_, c.result);
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

TEST_F(SelectionRunTest, ACommandControlDecidesAndEndsTheRunSilently) {
    std::vector<int> hovered;
    std::vector<int> commands;
    SMapSelectionCallbacks callbacks;
    callbacks.onHover = [&](int id) { hovered.push_back(id); };
    callbacks.onCommand = [&](int id, const std::vector<STargetRef>& picks) {
        commands.push_back(id);
        EXPECT_TRUE(picks.empty());
        return id == 391;
    };
    // A control the command refuses, then the one it takes.
    const std::vector<PopupPass> refused = AddControl(command_, 390, 560);
    const std::vector<PopupPass> script = Then(refused, AddControl(cancel_, 391, 600));
    EXPECT_FALSE(Run(callbacks, script));
    EXPECT_EQ(commands, (std::vector<int>{390, 391}));
    EXPECT_FALSE(hovered.empty());
    EXPECT_TRUE(result_.empty());
    EXPECT_TRUE(Sounds().empty()) << "a run a command ends plays nothing of its own";
}

TEST_F(SelectionRunTest, TheSortieRunsSoundTheEndOfTheFramesDifferently) {
    std::vector<STargetRef> result;
    Settle();
    Script(EndOfFrames());
    EXPECT_FALSE(RunSortieTargetSelection(Screen(), &result, SSortieSelectionCallbacks{}));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    Script(EndOfFrames());
    EXPECT_FALSE(RunMusterPointSelection(Screen(), &result));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Screen().m_MapSelectState.depth, 0) << "each run closed its map selection";
}

// A quit asked while a run waits ends it at once; the map is left as before the run, the quit
// stays asked for the game's own loop, and only the sortie's target run sounds its end.
TEST_F(SelectionRunTest, AQuitEndsEachRunAndPutsTheMapBack) {
    enum class Kind { Target, Sortie, Muster };
    const struct {
        const char* name;
        Kind kind;
        std::vector<std::string> sounds;
    } cases[] = {
        {"map target", Kind::Target, {}},
        {"sortie target", Kind::Sortie, {"Se 2"}},
        {"muster point", Kind::Muster, {}},
    };
    CStrategyWinMgr& s = Screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.m_InfoPending = true;
        Settle();
        Script(QuitAsked());
        std::vector<STargetRef> result{PlaceRef(World::kXinye)};
        bool added = false;
        SMapSelectionCallbacks callbacks;
        callbacks.onChosen = [&](const std::vector<STargetRef>&) { return added = true; };
        SSortieSelectionCallbacks sortie;
        sortie.onAdded = [&](const std::vector<STargetRef>&) { added = true; };
        bool picked = true;
        switch (c.kind) {
            case Kind::Target: picked = RunMapTargetSelection(s, &result, callbacks); break;
            case Kind::Sortie: picked = RunSortieTargetSelection(s, &result, sortie); break;
            case Kind::Muster: picked = RunMusterPointSelection(s, &result); break;
        }
        EXPECT_FALSE(picked);
        EXPECT_TRUE(result.empty());
        EXPECT_FALSE(added);
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_TRUE(IsQuitRequested()) << "the run leaves the quit to the game's loop";
        EXPECT_FALSE(s.m_TargetPickActive);
        EXPECT_EQ(s.m_NextClickMode, 0);
        EXPECT_TRUE(s.m_PickList.empty());
        EXPECT_EQ(GetStageSelectionDisplay().selectionSwitch, 0) << "the switch restored";
        EXPECT_EQ(ArmySoundFlag(), 1);
        EXPECT_EQ(s.m_MapSelectState.depth, 0) << "no map selection left open";
        EXPECT_FALSE(s.m_SelectionOpen);
        EXPECT_TRUE(s.m_InfoPending) << "the info hold as before the run";
        frame_services::ClearQuitRequest();
        popup_.state = kFrameRunning;
    }
    s.m_InfoPending = false;
    // With the quit taken back, a run takes its pick again.
    Settle();
    Script(ClickOn(World::kChenliu));
    EXPECT_TRUE(RunMapTargetSelection(s, &result_, SMapSelectionCallbacks{}));
}

// The map camera keeps answering the player while each run waits: the current camera module
// reads the input once per pass, and a wheel turned over the map reaches it, so that a target out
// of view can be brought into it.
TEST_F(SelectionRunTest, TheCameraAnswersTheMouseWhileEachRunWaits) {
    enum class Kind { Target, Sortie, Muster };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"map target", Kind::Target}, {"sortie target", Kind::Sortie}, {"muster point", Kind::Muster}};
    ScopedRecordingViewModules modules;
    CStrategyWinMgr& s = Screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        ScopedRecordingViewModules::BuildCurrent();
        Script({{{5, 5, 0}},
                {{5, 5, 0}, false, [] { platform::HeadlessInput::PushMouseWheel(-120); }},
                {{5, 5, 0}},
                {{5, 5, 0}, false, [] { RequestQuit(); }}});
        std::vector<STargetRef> result;
        const int framesBefore = popup_.frames;
        switch (c.kind) {
            case Kind::Target: (void)RunMapTargetSelection(s, &result, SMapSelectionCallbacks{}); break;
            case Kind::Sortie: (void)RunSortieTargetSelection(s, &result, SSortieSelectionCallbacks{}); break;
            case Kind::Muster: (void)RunMusterPointSelection(s, &result); break;
        }
        EXPECT_EQ(RecordedViewModule().Count("HandleInput"), popup_.frames - framesBefore) << "one read of the input a pass";
        EXPECT_EQ(RecordedViewModule().Count("Wheel -120"), 1) << "the wheel turned over the map";
        frame_services::ClearQuitRequest();
        popup_.state = kFrameRunning;
    }
}

TEST_F(SelectionRunTest, TheSortieRunHandsEachPickOnAndTheMusterTestDecides) {
    std::vector<STargetRef> added;
    SSortieSelectionCallbacks callbacks;
    callbacks.onAdded = [&](const std::vector<STargetRef>& picks) { added.insert(added.end(), picks.begin(), picks.end()); };
    callbacks.onEmpty = [] { return true; };
    // The caption's system buttons as the dialog left them for the pick: all hidden, the set shown.
    ResetFilterWinMgr();
    CCmnSystemButtonSet& systemButtons = GetFilterWinMgr()->SystemButtons();
    systemButtons.ShowButtons(true);
    for (CImageButton& button : systemButtons.buttons) {
        button.SetVisible(false);
        button.SetEnabled(false);
    }
    std::vector<STargetRef> result;
    Script(Then(Then(ClickOn(World::kChenliu), ClickOn(World::kXinye)), RightClick()));
    EXPECT_FALSE(RunSortieTargetSelection(Screen(), &result, callbacks));
    EXPECT_EQ(added, (std::vector<STargetRef>{PlaceRef(World::kChenliu), PlaceRef(World::kXinye)}));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"}) << "the right click with onEmpty";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool relationships = i == 2;
        EXPECT_EQ(systemButtons.buttons[i].visible != 0, relationships) << "an added target brings back one button";
        EXPECT_EQ(systemButtons.buttons[i].IsEnabled(), relationships);
    }

    Settle();
    SSortieDialogLink& dialog = GetSortieDialogLink();
    dialog.acceptMusterPoint = [](const std::vector<STargetRef>& picks) { return !(picks.front() == PlaceRef(World::kChenliu)); };
    Script(Then(ClickOn(World::kChenliu), ClickOn(World::kXinye)));
    EXPECT_TRUE(RunMusterPointSelection(Screen(), &result));
    EXPECT_EQ(result, std::vector<STargetRef>{PlaceRef(World::kXinye)});
}

TEST_F(SelectionRunTest, TheGuideTextOfTheSortieFollowsTheWholeMap) {
    const struct {
        int index, zoom, text;
    } cases[] = {{22, 5, 87},  {23, 5, 88},  {25, 5, 90}, {101, 5, 102}, {109, 5, 110}, {22, 3, 22},
                 {22, 4, 22},  {24, 5, 24},  {500, 3, -1}, {499, 3, 499}, {87, 5, 87}};
    for (const auto& c : cases) EXPECT_EQ(SortieGuideText(c.index, c.zoom), c.text) << c.index << " at " << c.zoom;
}

// While the player holds one of the sortie dialog's map buttons (1092, 1093 or the minimap, 289)
// the guide line reads guide text 56; let go, it reads the dialog's own guide again.
TEST_F(SelectionRunTest, HoldingASortieMapButtonShowsGuideText56) {
    for (const int id : {1092, 1093, 289}) {
        SCOPED_TRACE(id);
        SSortieDialogLink& dialog = GetSortieDialogLink();
        dialog.guideIndex = 22;
        dialog.guideLine = -1;
        (void)AddControl(command_, id, 300);
        std::vector<int> held;
        const auto note = [&] { held.push_back(dialog.guideLine); };
        SSortieSelectionCallbacks callbacks;
        callbacks.onEmpty = [] { return true; };
        std::vector<STargetRef> result;
        Settle();
        // The button is held over four passes; the last two read the line its hold has set.
        Script(Then({{{24, 310, kMouseLeft}}, {{24, 310, kMouseLeft}}, {{24, 310, kMouseLeft}},
                     {{24, 310, kMouseLeft}, false, note}, {{24, 310, kMouseLeft}, false, note}, {{24, 310, 0}},
                     {{300, 5, 0}}},
                    RightClick()));
        EXPECT_FALSE(RunSortieTargetSelection(Screen(), &result, callbacks));
        EXPECT_EQ(held, (std::vector<int>{56, 56}));
        EXPECT_EQ(dialog.guideLine, 22) << "the dialog's guide once the button is let go";
        Layers().RemoveView(&command_);
    }
}

TEST_F(SelectionRunTest, NestedMapSelectionsSaveAndRestoreTheCameraOnce) {
    CStrategyWinMgr& s = Screen();
    CCameraCtrl& camera = GetStage().cameraCtrl;
    s.m_CityFocusOn = true;
    s.m_FocusTarget = GetPlaceFunc(World::kChenliu);
    s.m_MinimapWin.SetIgnoresMouse(true);
    MapFixture::SetZoom(1);
    camera.SnapToCurrent();
    const double before = camera.distance;

    BeginMapSelection(s);
    BeginMapSelection(s);
    EXPECT_EQ(s.m_MapSelectState.depth, 2);
    EXPECT_EQ(s.m_MapSelectState.cityAtBegin, World::kChenliu);
    EXPECT_FALSE(s.m_MinimapWin.IgnoresMouse()) << "the minimap takes clicks while selecting";
    EXPECT_TRUE(s.m_SelectionOpen);
    (void)camera.Update(GetMainView());
    EXPECT_DOUBLE_EQ(camera.distance, 24000.0) << "the region view";

    EndMapSelection(s);
    EXPECT_DOUBLE_EQ(camera.distance, 24000.0) << "the inner end keeps the region view";
    EXPECT_TRUE(s.m_SelectionOpen);
    EndMapSelection(s);
    EXPECT_DOUBLE_EQ(camera.distance, before) << "the outer end brings the saved camera back";
    EXPECT_FALSE(s.m_SelectionOpen);
    EXPECT_TRUE(s.m_MinimapWin.IgnoresMouse());
    EXPECT_EQ(s.m_MapSelectState.depth, 0);

    camera.SetDistance(48000.0);
    EndMapSelection(s);
    EXPECT_DOUBLE_EQ(camera.distance, 48000.0) << "an end without a begin does nothing";
}

TEST_F(SelectionRunTest, AMusterMarkerNeedsARoadNodeBelow2500) {
    FigureArena figureArena;
    ASSERT_TRUE(figureArena.Open());
    CStrategyWinMgr& s = Screen();
    ShowMusterTarget(s, 0, 7);
    ASSERT_GE(s.m_MusterFigure, 0);
    const int slot = s.m_MusterFigure;
    CUnitDataBase* marker = figures::GetUnitModelManager()->GetFigure(slot);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetStatusComponent()->figureKind, 7) << "a large flag";
    EXPECT_EQ(marker->GetStatusComponent()->modelId, 53);
    EXPECT_EQ(marker->GetActionComponent()->GetActionKind(), 7);
    EXPECT_TRUE(s.m_MusterTargetWin.IsVisible());

    ShowMusterTarget(s, 2500, 7);
    EXPECT_EQ(s.m_MusterFigure, -1) << "the node of 2500 only hid the old marker";
    EXPECT_EQ(figures::GetUnitModelManager()->GetFigure(slot), nullptr);
    EXPECT_FALSE(s.m_MusterTargetWin.IsVisible());

    ShowSortieTarget(s, STargetRef::Force(0), 3);
    EXPECT_EQ(s.m_SortieFigure, -1) << "a force is no place on the map";
    ShowSortieTarget(s, PlaceRef(World::kXinye), 3);
    EXPECT_GE(s.m_SortieFigure, 0);
    HideSortieTarget(s);
    EXPECT_EQ(s.m_SortieFigure, -1);
}

// A marker's window stands over its figure from the show on, with no pick running; the screen's
// update in the pick mode keeps it there.
TEST_F(SelectionRunTest, AMarkerWindowIsPlacedOverItsFigureWhenShown) {
    FigureArena figureArena;
    ASSERT_TRUE(figureArena.Open());
    CStrategyWinMgr& s = Screen();
    s.SetVisible(true);
    (void)GetStage().cameraCtrl.Update(GetMainView());
    const struct {
        const char* name;
        CCmnView* window;
        const std::array<float, 3>* position;
        std::function<void()> show;
    } cases[] = {
        {"muster", &s.m_MusterTargetWin, &s.m_MusterPos, [&s] { ShowMusterTarget(s, 0, 7); }},
        {"sortie", &s.m_SortieTargetWin, &s.m_SortiePos, [&s] { ShowSortieTarget(s, PlaceRef(World::kXinye), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->x = -5000;
        c.window->y = -5000;
        s.m_ClickMode = 0;
        c.show();
        ASSERT_TRUE(c.window->IsVisible());
        const SScreenRect rect{0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
        vhgl::S_VECTOR4 point{0.0f, 0.0f, 0.0f, 1.0f};
        const std::array<float, 3>& at = *c.position;
        ASSERT_TRUE(ProjectToScreen(GetMainView().worldToPixel, vhgl::S_VECTOR4{at[0], at[1], at[2], 1.0f}, rect, point));
        // Near the ground the window's bottom middle stands 70 pixels above the figure.
        EXPECT_EQ(c.window->x, static_cast<int>(point.x) - c.window->width / 2);
        EXPECT_EQ(c.window->y, static_cast<int>(point.y) - 70 - c.window->height);
        const int x = c.window->x;
        const int y = c.window->y;
        s.m_ClickMode = 2;
        s.Update();
        EXPECT_EQ(c.window->x, x);
        EXPECT_EQ(c.window->y, y);
    }
    s.m_ClickMode = 0;
    HideMusterTarget(s);
    HideSortieTarget(s);
}

TEST_F(SelectionRunTest, TheMovePickIsAnsweredByClicksOnTheMap) {
    std::vector<STargetRef> picked;
    // The gate is no destination: refused; the city is taken.
    Script(Then(ClickOn(Map::kGatePlace), ClickOn(World::kChenliu)));
    ASSERT_TRUE(RunIdouDestinationPick(&picked));
    EXPECT_EQ(picked, std::vector<STargetRef>{PlaceRef(World::kChenliu)});
    std::vector<std::string> sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "Se 0");
    EXPECT_TRUE(IsPlaceWindowUnlocked(Map::kGatePlace)) << "every plate unlocked after the pick";
    EXPECT_EQ(Screen().m_ScreenMode, 0);

    // The cancel button ends it without a target.
    Settle();
    Script(AddControl(cancel_, kIdouCancelControl, 600));
    EXPECT_FALSE(RunIdouDestinationPick(&picked));
    EXPECT_TRUE(picked.empty());
}

// The plate buttons a run handles by hand: pressed where the press began, clicked on a release
// over them, let go elsewhere; only the screen modes with plate buttons have any.
TEST_F(SelectionRunTest, PlateButtonsArePressedAndClickedByHand) {
    struct Counter {
        void Clicked() { ++clicks; }
        int clicks = 0;
    } counter;
    CStrategyWinMgr& s = Screen();
    COnMapCityInfoWinBase& plate = s.m_CityInfoWins[World::kXinye];
    std::array<CCmnControl*, 2> buttons{};
    ASSERT_EQ(plate.PlateButtons(8, &buttons), 2);
    CCmnControl& button = *buttons[0];
    CCmnView* const pane = button.parent;
    button.parent = nullptr;
    button.x = 300;
    button.y = 300;
    button.width = 40;
    button.height = 20;
    button.SetVisible(true);
    button.SetPressSound(-1);
    button.SetClickHandler(&counter, &Counter::Clicked);
    s.m_ShownCityWins[0] = &plate;
    s.m_ShownCityCount = 1;

    const struct {
        int mode;
        std::vector<ScriptPass> passes;
        int clicks;
        bool pressedAfter;
    } cases[] = {
        // Clicked, it shows pressed until the next pass lets it go.
        {8, {{310, 310, 0}, {310, 310, kMouseLeft}, {312, 310, 0}}, 1, true},
        {8, {{310, 310, 0}, {310, 310, kMouseLeft}, {310, 310, kMouseLeft}}, 0, true},
        {8, {{310, 310, 0}, {310, 310, kMouseLeft}, {500, 500, 0}}, 0, false},
        {8, {{500, 500, 0}, {500, 500, kMouseLeft}, {310, 310, 0}}, 0, false},
        {0, {{310, 310, 0}, {310, 310, kMouseLeft}, {310, 310, 0}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " released at " << c.passes.back().x);
        s.m_ScreenMode = c.mode;
        counter.clicks = 0;
        bool clicked = false;
        for (const ScriptPass& pass : c.passes) {
            UpdateInput(pass);
            clicked = HandlePlateButtons(s);
        }
        EXPECT_EQ(counter.clicks, c.clicks);
        EXPECT_EQ(clicked, c.clicks > 0);
        EXPECT_EQ(button.IsPressed(), c.pressedAfter);
        UpdateInput({600, 600, 0});
        EXPECT_FALSE(HandlePlateButtons(s));
        EXPECT_FALSE(button.IsPressed()) << "let go";
    }
    s.m_ScreenMode = 0;
    button.parent = pane;
}

}  // namespace
}  // namespace zorel::test
