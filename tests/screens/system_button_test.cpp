// The map's system buttons: the scenario tasks only in hero-story games, the buttons' handlers
// and switches from real clicks, the zoom rules of 272, 274 and 276 with their remembered looks,
// the forced display over the four queries, and the hovered button's tooltip.
#include "screens/system_button_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/game_heap.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "march/figures/gunzei_manager.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "stage/core/stage.h"
#include "tests/support/map_camera.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/popup_harness.h"
#include "tests/ui/toolkit_harness.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/info_menu.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test {
namespace {

// The window under test is a member of the strategy window manager, so its switches and handlers
// outlive a single test. The scenario number, the camera distance and the stage's overlay are
// shared in the same way. SetUp and TearDown therefore both reset the map screen, and TearDown
// puts back the two saved values.
class SystemButtonTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetMapScreen();
        savedScenario_ = GetGameData().state.scenarioNo;
        // Read before the camera is put at level 0 below; saved any later, TearDown would restore
        // the test's own distance.
        savedDistance_ = MapCamera().distance;
        PutMapCameraAtZoomLevel(0);
        GetStage().mapOverlay = 0;
    }
    void TearDown() override {
        // Most tests leave the window open, and this takes its buttons off the layer before the
        // screen is reset. After a test that closed the window itself, this is a second Close in a
        // row, which must do no harm.
        Win().Close();
        GetGameData().state.scenarioNo = savedScenario_;
        MapCamera().distance = savedDistance_;
        GetStage().mapOverlay = 0;
        ResetMapScreen();
        ToolkitHarness::TearDown();
    }
    static CSystemButtonWinBase& Win() { return GetStrategyWinMgr().m_SystemButtonWin; }
    // The window opened as the screen opens it, and settled.
    void OpenWindow() {
        static_cast<CSystemButtonWinBase&>(Win()).Open();
        Win().Update();
    }
    // Looks for the control by address in the window's own layer, so a hidden button that is still
    // listed counts as present.
    [[nodiscard]] static bool OnLayer(const CCmnControl* control) {
        const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(kSystemButtonWinLayer);
        return std::find(list.begin(), list.end(), control) != list.end();
    }
    // A click on the middle of a button, pass by pass.
    void Click(int id) {
        // The script hovers over the middle, presses, releases there, then moves 300 pixels right
        // and down so that the pointer has left before the next click. For a 40 by 20 button at
        // (100, 50) the middle is (120, 60) and the last pass is at (420, 360).
        const SViewRect r = Win().Button(id).GetAbsoluteRect();
        const int px = r.x + r.width / 2;
        const int py = r.y + r.height / 2;
        (void)RunScript({{px, py, 0}, {px, py, kMouseLeft}, {px, py, 0}, {px + 300, py + 300, 0}});
    }
    // Moving the camera alone changes no button: the window looks at the zoom level in Update, so
    // the two belong together before a check.
    static void Zoom(int level) {
        PutMapCameraAtZoomLevel(level);
        Win().Update();
    }

    // A member, so it is built before SetUp runs and destroyed after TearDown, covering both.
    ScopedBareStations stations_;
    std::uint8_t savedScenario_ = 0;
    double savedDistance_ = 0.0;
};

TEST_F(SystemButtonTest, TheScenarioTasksButtonIsThereOnlyInHeroStoryGames) {
    const struct {
        int scenario;
        // 0xFF is a large number that is still no hero story, so a bare comparison with the first
        // hero scenario would fail the last row.
        bool shown;
    } cases[] = {{0, false}, {kFirstHeroScenario, true}, {0xFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Set before the window opens, and each case closes the window again, so the button's
        // state comes from a fresh opening and not from the case before.
        GetGameData().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        OpenWindow();
        const CImageButton& tasks = Win().Button(275);
        EXPECT_EQ(tasks.IsVisible(), c.shown);
        EXPECT_EQ(tasks.IsEnabled(), c.shown);
        EXPECT_EQ(OnLayer(&tasks), c.shown) << "never on the layer, so never hovered or clicked";
        EXPECT_TRUE(OnLayer(&Win().Button(269)));
        Win().Close();
        EXPECT_FALSE(OnLayer(&Win().Button(269)));
    }
}

TEST_F(SystemButtonTest, ClicksRunTheRegisteredHandlersAndFlipTheSwitches) {
    std::vector<int> calls;
    // Each handler logs the id of its button, so one list shows both which handlers ran and in
    // what order.
    Win().handlers[kSystemHandlerSystemMenu] = [&calls] { calls.push_back(269); };
    Win().handlers[kSystemHandlerStage] = [&calls] {
        calls.push_back(271);
        GetStage().mapOverlay = GetStage().mapOverlay != 0 ? 0 : 1;
    };
    OpenWindow();
    Click(269);
    EXPECT_EQ(calls, (std::vector<int>{269}));
    // No handler for the list views: the click does nothing.
    Click(268);
    EXPECT_EQ(calls, (std::vector<int>{269}));

    Click(271);
    EXPECT_EQ(calls, (std::vector<int>{269, 271}));
    // The handler above writes only the overlay, so the 1 in stageSwitch must come from the window
    // itself.
    EXPECT_EQ(Win().stageSwitch, 1);
    EXPECT_EQ(GetStage().mapOverlay, 1);

    const struct {
        int id;
        // A pointer to member pairs each button id with the switch it should flip, so one loop can
        // read the right field with Win().*s.flag.
        std::uint8_t CSystemButtonWinBase::*flag;
    } switches[] = {{272, &CSystemButtonWinBase::townSwitch},
                    {273, &CSystemButtonWinBase::switch273},
                    {274, &CSystemButtonWinBase::closeViewSwitch},
                    {276, &CSystemButtonWinBase::switch276}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.id);
        // The switches do not all start alike: those of 272 and 276 begin on, the others off. The
        // loop therefore compares with the value found here instead of a fixed one.
        const std::uint8_t before = Win().*s.flag;
        Click(s.id);
        EXPECT_NE(Win().*s.flag, before);
        // The pressed look is compared after an Update, so that the window has had a frame to
        // carry the switch over to its button.
        Win().Update();
        EXPECT_EQ(Win().Button(s.id).IsPressed(), Win().*s.flag != 0) << "the button shows its switch";
        Click(s.id);
        EXPECT_EQ(Win().*s.flag, before);
    }
}

TEST_F(SystemButtonTest, TheSystemMenuButtonIsGreyedWhileTheScreenIsBusy) {
    // Set before the window opens, so the Update in OpenWindow already sees the busy screen.
    GetStrategyWinMgr().m_SelectBusy = true;
    int calls = 0;
    Win().handlers[kSystemHandlerSystemMenu] = [&calls] { ++calls; };
    OpenWindow();
    EXPECT_FALSE(Win().Button(269).IsEnabled());
    Click(269);
    // The handler is registered, so a count of 0 means that the disabled button swallowed the
    // click.
    EXPECT_EQ(calls, 0);
}

TEST_F(SystemButtonTest, FarZoomsDisableTheTownCloseViewAndSwitch276Buttons) {
    OpenWindow();
    // Buttons 272 and 274 stop at level 4 and stay off beyond it. Button 276 is off at level 5
    // alone and usable again at 6, so its rule is no simple limit. The window stays open through
    // all rows, so each also checks the step from the level before.
    const struct {
        int zoom;
        bool town;
        bool closeView;
        bool b276;
    } cases[] = {{0, true, true, true}, {3, true, true, true}, {4, false, false, true}, {5, false, false, false},
                 {6, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        Zoom(c.zoom);
        EXPECT_EQ(Win().Button(272).IsEnabled(), c.town);
        EXPECT_EQ(Win().Button(274).IsEnabled(), c.closeView);
        EXPECT_EQ(Win().Button(276).IsEnabled(), c.b276);
    }
}

TEST_F(SystemButtonTest, ASwitchKeepsItsValueWhileZoomedOutAndItsButtonShowsItAgainOnTheWayBack) {
    OpenWindow();
    // The close view starts off; with it on, all three buttons begin pressed and the loops below
    // can treat them alike.
    Win().closeViewSwitch = 1;
    // Level 3 is the farthest at which all three buttons are usable.
    Zoom(3);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (int id : {272, 274, 276}) EXPECT_TRUE(Win().Button(id).IsPressed()) << id;
    EXPECT_TRUE(screen.IsTownDisplayOn());
    EXPECT_TRUE(IsMapCloseView());

    Zoom(5);
    for (int id : {272, 274, 276}) {
        EXPECT_FALSE(Win().Button(id).IsPressed()) << id;
        EXPECT_FALSE(Win().Button(id).IsEnabled()) << id;
    }
    EXPECT_EQ(Win().townSwitch, 1) << "the switches stay";
    EXPECT_EQ(Win().closeViewSwitch, 1);
    // The town query needs the switch on and the button enabled: townSwitch is still 1 here, yet
    // the answer is false.
    EXPECT_FALSE(screen.IsTownDisplayOn()) << "the town button is not usable";
    EXPECT_FALSE(IsMapCloseView());
    // Unlike the town query, this one follows the switch alone, so it stays true while button 276
    // is disabled.
    EXPECT_TRUE(screen.IsSwitch276On());

    // Level 4 gives 276 back at once; a second far frame changes nothing.
    Zoom(4);
    // The repeat matters: a window that noted the look on every far frame would now note the
    // unpressed button 272 and lose its pressed state for the way back.
    Zoom(4);
    EXPECT_TRUE(Win().Button(276).IsPressed());
    EXPECT_FALSE(Win().Button(272).IsPressed());

    Zoom(2);
    for (int id : {272, 274, 276}) {
        EXPECT_TRUE(Win().Button(id).IsPressed()) << id;
        EXPECT_TRUE(Win().Button(id).IsEnabled()) << id;
    }
    // Once a look has been given back its note must be cleared, or a later zoom could bring back a
    // stale one. The sum checks all three at once.
    EXPECT_EQ(Win().townRemembered + Win().closeViewRemembered + Win().remembered276, 0);
    EXPECT_TRUE(screen.IsTownDisplayOn());

    // A switch that was off comes back off.
    Win().townSwitch = 0;
    // The switch was written directly, without a click, so the button's look is brought into line
    // by hand before the zoom hides it.
    Win().Button(272).SetPressed(false);
    Zoom(4);
    Zoom(1);
    EXPECT_FALSE(Win().Button(272).IsPressed());
}

TEST_F(SystemButtonTest, TheForcedDisplayOverridesTheFourQueries) {
    OpenWindow();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // With forcedDisplay set, the town and 276 read on and the close view and 273 read off,
    // whatever the switches say: the last two rows differ in their switches but not in their
    // answers. Without it each query returns its switch. That holds for the town only because
    // SetUp left the camera at level 0, where button 272 is enabled.
    const struct {
        std::uint8_t on;
        std::uint8_t forced;
        bool closeView;
        bool town;
        bool b273;
        bool b276;
    } cases[] = {{1, 0, true, true, true, true},
                 {0, 0, false, false, false, false},
                 {1, 1, false, true, false, true},
                 {0, 1, false, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.on} << " forced " << int{c.forced});
        // No Update follows, so the queries must read these fields directly.
        Win().closeViewSwitch = Win().townSwitch = Win().switch273 = Win().switch276 = c.on;
        Win().forcedDisplay = c.forced;
        EXPECT_EQ(IsMapCloseView(), c.closeView);
        EXPECT_EQ(screen.IsTownDisplayOn(), c.town);
        EXPECT_EQ(screen.IsSwitch273On(), c.b273);
        EXPECT_EQ(screen.IsSwitch276On(), c.b276);
    }
}

TEST_F(SystemButtonTest, ANewGameResetsTheSwitchesAndTheButtons) {
    OpenWindow();
    // Each value set here is the opposite of what a new game starts with, so a field the reset
    // leaves out shows up below.
    Win().switch276 = Win().townSwitch = 0;
    Win().switch273 = Win().closeViewSwitch = Win().stageSwitch = 1;
    Win().townRemembered = 1;
    Win().Button(273).SetPressed(true);
    GetStage().mapOverlay = 1;
    Win().ResetSwitches();
    EXPECT_EQ(Win().switch276, 1);
    EXPECT_EQ(Win().townSwitch, 1);
    EXPECT_EQ(Win().switch273 + Win().closeViewSwitch + Win().stageSwitch + Win().townRemembered, 0);
    // Checked without an Update in between: ResetSwitches itself has to release the button, and
    // below to clear the stage's overlay too.
    EXPECT_FALSE(Win().Button(273).IsPressed());
    EXPECT_EQ(GetStage().mapOverlay, 0);
}

TEST_F(SystemButtonTest, AHoveredButtonPutsItsTooltipIntoTheNarrationLine) {
    OpenWindow();
    const SViewRect r = Win().Button(269).GetAbsoluteRect();
    (void)RunPass({r.x + r.width / 2, r.y + r.height / 2, 0});
    CFrame* frame = GetCurrentFrame();
    // The hover pass may already have written the line; clearing it means that the text checked
    // below comes from the next Update alone.
    frame->narration.Clear();
    Win().Update();
    EXPECT_TRUE(frame->narration.IsRequested());
    EXPECT_STREQ(frame->narration.Text(), GetSystemText(18));
}

// Each button's tooltip: the system texts of the table, and for 273 and 274 the two messages the
// window copied when it opened.
TEST_F(SystemButtonTest, EachButtonHasItsOwnTooltip) {
    // Tables whose system text N reads "s<N>", so that every row differs.
    std::vector<std::string> tables[3];
    // Counts and prefixes run parallel to the three tables: game, system and map screen texts.
    // System text 18, for example, reads "s18".
    const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
    const char* prefixes[3] = {"g", "s", "m"};
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < counts[t]; ++i) tables[t].push_back(prefixes[t] + std::to_string(i));
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
    // aligned_alloc wants a size that is a multiple of the alignment; 8 MiB is 2048 blocks of 4096
    // bytes.
    constexpr std::size_t kRegion = 8 << 20;
    void* region = std::aligned_alloc(4096, kRegion);
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(region, kRegion));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    // Opened only after the tables are attached, because the two copied messages are taken at this
    // moment.
    OpenWindow();
    struct Case {
        int id;
        int text;  // system text; -1 for the copied messages
    };
    for (const Case& c : {Case{268, 13}, Case{269, 18}, Case{270, 11}, Case{271, 19}, Case{272, 36}, Case{276, 92}}) {
        ASSERT_NE(Win().Tooltip(c.id), nullptr) << c.id;
        EXPECT_STREQ(Win().Tooltip(c.id), GetSystemText(c.text)) << c.id;
    }
    // This compares addresses, not text: the tooltip must be the window's own buffer.
    EXPECT_EQ(Win().Tooltip(273), Win().tip273.data());
    EXPECT_EQ(Win().Tooltip(274), Win().tip274.data());
    // 267 and 277 lie just outside the row of buttons 268 to 276, so they must give null and not a
    // neighbour's text.
    EXPECT_EQ(Win().Tooltip(267), nullptr);
    EXPECT_EQ(Win().Tooltip(277), nullptr);
    // Undone in reverse: the window goes first, then the tables, then the heap lets go of the
    // region, and only then is the memory freed.
    Win().Close();
    ReleaseTextTables();
    GetGameHeap().Detach();
    std::free(region);
}

// Button 268 as the strategy loop wires it: the information menu over the map, closed again by a
// right click, with or without the dimming filter's manager.
class SystemButtonMenuTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        ResetMapScreen();
    }
    void TearDown() override {
        GetStrategyWinMgr().m_SystemButtonWin.Close();
        ResetMapScreen();
        PopupHarness::TearDown();
    }
    // Searches every layer and returns the first visible control with the id, or null. The test
    // uses it both to find the menu's close button and to see that the menu has gone.
    [[nodiscard]] static const CCmnControl* FindShown(int id) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : GetWindowLayers().Layer(layer))
                if (control->GetId() == id && control->IsVisible()) return control;
        return nullptr;
    }
};

TEST_F(SystemButtonMenuTest, Button268OpensTheInformationMenuAndTheMapComesBack) {
    for (const bool withManager : {true, false}) {
        SCOPED_TRACE(withManager ? "with the filter's manager" : "without it");
        if (withManager) {
            // As a frame's entry puts it: its two windows on their layers.
            ResetFilterWinMgr();
            GetFilterWinMgr()->filterWindow.AttachToLayers();
            GetFilterWinMgr()->captionWindow.AttachToLayers();
        } else {
            ReleaseFilterWinMgr();
        }
        CFieldOperate control;
        // Puts the handler behind button 268; without it the click below would do nothing.
        control.RegisterMapScreenHandlers();
        CSystemButtonWinBase& win = GetStrategyWinMgr().m_SystemButtonWin;
        static_cast<CSystemButtonWinBase&>(win).Open();
        win.Update();
        const SViewRect r = win.Button(268).GetAbsoluteRect();
        bool shown = false;
        // Once the menu is up, a click on its close button.
        std::vector<PopupPass> script = LeftClick(r.x + r.width / 2, r.y + r.height / 2);
        // The close button's place is known only once the menu is up, so this step looks it up and
        // writes the second half of the script from inside the first. If the button is missing,
        // shown stays false and the test fails below.
        script.push_back({{5, 5, 0}, false, [this, &shown] {
                              const CCmnControl* close = FindShown(kInfoMenuCancelId + 1);
                              shown = FindShown(kInfoMenuFirstId) != nullptr && close != nullptr;
                              if (close == nullptr) return;
                              const SViewRect c = close->GetAbsoluteRect();
                              Script(Then(LeftClick(c.x + c.width / 2, c.y + c.height / 2), {{{5, 5, 0}}}));
                          }});
        Script(script);
        // The map loop's pass: the mouse to the layers, then a frame.
        while (!ScriptDone()) {
            GetWindowLayers().UpdateMouse();
            // The assertion also ends the loop if the script never finishes.
            ASSERT_EQ(RunFrame(), 0) << "the frames ran out";
        }
        EXPECT_TRUE(shown) << "the menu's entries were up";
        EXPECT_EQ(FindShown(kInfoMenuFirstId), nullptr) << "and gone again";
        EXPECT_EQ(ArmyMarkersShown, 1) << "the map's markers back";
        win.Close();
    }
}

}  // namespace
}  // namespace zorel::test
