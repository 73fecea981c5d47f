// The editor's windows through their own loops: the top window, stepping aside for the
// registered officers' menu and back, the menu's count and commands, and the end of the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/bushou_edit_win.h"
#include "editor/edit_anime_win.h"
#include "editor/edit_windows.h"
#include "editor/entry_menu_win.h"
#include "editor/heika_page.h"
#include "tests/rules/test_world.h"
#include "tests/ui/popup_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {
namespace {

// Runs the editor's windows inside their own loops, fed by passes scripted beforehand, and checks
// what stays on the window layers afterwards. A test queues clicks and idle passes with Script,
// calls RunBushouEdit, which returns once the windows have been left, and compares the layers with
// the snapshot taken in SetUp. What holds only while a window is up is noted from a pass's action,
// which runs inside that call. The script must therefore be complete before the run and must lead
// back out, by clicks or by the end of the frame.
class EditorWindowsTest : public PopupHarness {
protected:
    // The centre of a 348 x 48 command button at (326, y) of the centred dialog.
    static std::vector<PopupPass> ClickCommand(int y) {
        // 174 and 24 are half the button's width and height. On a 1280 x 720 screen the command at
        // y 298 is clicked at x 140 + 326 + 174 = 640 and y 89 - 11 + 298 + 24 = 400.
        const int x = (GetScreenWidth() - 1000) / 2 + 326 + 174;
        const int top = (GetScreenHeight() - 542) / 2 - 11 + y + 24;
        return LeftClick(x, top);
    }
    // Takes the first control of the type, lowest layer first, without asking whether it is
    // visible. A null result thus means the window has left the layers, not that it is merely
    // hidden.
    template <class View>
    static View* FindOnLayers() {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (auto* view = dynamic_cast<View*>(control)) return view;
        return nullptr;
    }
    static const CCmnControl* FindId(int id) {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (control->id == id) return control;
        return nullptr;
    }
    // Every control on the layers, to tell what a run leaves behind.
    static std::vector<const CCmnControl*> OnLayers() {
        std::vector<const CCmnControl*> all;
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : layers.Layer(layer)) all.push_back(control);
        return all;
    }
    // Empty means the same controls in the same order as before the test, so whatever the harness
    // itself keeps on the layers does not count.
    [[nodiscard]] bool LayersEmpty() const { return OnLayers() == before_; }
    void SetUp() override {
        PopupHarness::SetUp();
        // Taken after the harness's own SetUp, or controls put up there would later pass for
        // something the editor left behind.
        before_ = OnLayers();
    }

    std::vector<const CCmnControl*> before_;
    TestWorld world;
};

TEST_F(EditorWindowsTest, BackRightClickOrEscapeLeavesTheTopWindow) {
    const int back = 438 + (GetScreenWidth() - 1000) / 2 + 10;
    const int backY = 568 + (GetScreenHeight() - 542) / 2 - 11 + 10;
    const std::vector<PopupPass> ways[] = {RightClick(), Keys({41}), LeftClick(back, backY)};
    for (const std::vector<PopupPass>& way : ways) {
        // The script is given anew for each way out, as each one is a whole run of the editor; the
        // layers must be back to the snapshot before the next run starts.
        Script(way);
        EXPECT_FALSE(RunBushouEdit());
        EXPECT_TRUE(LayersEmpty()) << "the editor leaves nothing on the layers";
    }
}

TEST_F(EditorWindowsTest, TheInformationWindowStandsAtTheSystemButtonsWithItsButtonInside) {
    CEditInformationWin window;
    window.Open();
    const SAnchor at = GetSystemButtonWinAnchor(186);
    EXPECT_EQ(window.x, at.x);
    EXPECT_EQ(window.y, at.y);
    EXPECT_EQ(window.width, 186);
    EXPECT_EQ(window.height, 48);
    EXPECT_FALSE(window.IsActive()) << "the window itself takes no input";
    // Only the difference of the two absolute positions is checked, so the result does not depend
    // on where the anchor puts the window.
    const SViewPoint corner = GetAbsolutePosition(window);
    const SViewPoint button = GetAbsolutePosition(window.button);
    EXPECT_EQ(button.x - corner.x, 154);
    EXPECT_EQ(button.y - corner.y, 24);
    EXPECT_EQ(window.button.GetId(), 2976);
    window.Close();
    EXPECT_TRUE(LayersEmpty());
}

TEST_F(EditorWindowsTest, TheMenuRunsWhileTheTopWindowStepsAsideAndCounts) {
    for (int id = 700; id < 703; ++id) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.SetFamilyName("Li");
        e.SetGivenName("Wu");
    }
    GetEditData().GetEntryBushou(703)->SetFamilyName("Li");
    // The starting values are ones the checks reject, so a look that never ran cannot pass; -1
    // means it did not run, -2 that it ran without finding the count's window.
    int seenCount = -1;
    bool topShownUnderMenu = true;
    bool menuIdle = false;
    bool topBackAfter = false;
    PopupPass look{{5, 5, 0}};
    look.action = [&] {
        const auto* plate = FindOnLayers<CRegistrationBushouNumWindow>();
        seenCount = plate != nullptr ? plate->count : -2;
        topShownUnderMenu = FindId(kEditTopRegisteredButton) != nullptr;
        const auto* menu = FindOnLayers<CBushouEditAnimeWin<CRegistrationBushouEditMenuWin>>();
        menuIdle = menu != nullptr && !menu->IsAnimationRunning();
    };
    PopupPass after{{5, 5, 0}};
    // The action has to be set before the script is put together, because the braces below copy
    // the pass.
    after.action = [&] { topBackAfter = FindId(kEditTopRegisteredButton) != nullptr && FindId(kEntryMenuBackButton) == nullptr; };
    // Idle passes let the step aside and the menu's open run before the look.
    const std::vector<PopupPass> idle(3, PopupPass{{5, 5, 0}});
    // In order: open the menu, wait, look, leave the menu by a right click, wait, look again,
    // leave the top window by the second right click.
    Script(Then(Then(Then(Then(Then(Then(ClickCommand(298), idle), {look}), RightClick()), idle), {after}), RightClick()));
    (void)RunBushouEdit();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(seenCount, 3) << "a slot with only a family name is free";
    EXPECT_FALSE(topShownUnderMenu) << "the top window steps aside";
    EXPECT_TRUE(menuIdle) << "the menu's loop starts once its open has ended";
    EXPECT_TRUE(topBackAfter);
    EXPECT_TRUE(LayersEmpty());
}

TEST_F(EditorWindowsTest, TheEndOfTheFrameClosesEveryWindow) {
    PopupPass end{{5, 5, 0}};
    end.endFrame = true;
    // The frame ends right after the click that calls for the menu, with no right click to follow,
    // so the end alone has to bring down whatever is open.
    Script(Then(ClickCommand(298), {end}));
    (void)RunBushouEdit();
    EXPECT_TRUE(LayersEmpty());
}

TEST_F(EditorWindowsTest, TheFilterIsShownOnceForTheWholeChain) {
    void* region = std::aligned_alloc(4096, 8u << 20);
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(region, 8u << 20));
    ASSERT_TRUE(CreateFilterWinMgr());
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->OpenForFrame();
    manager->SetVisible(false);
    std::vector<bool> shown;
    const auto note = [&] {
        const bool on = manager->IsVisible();
        // Only changes are kept, however many passes run. A filter hidden for a moment while the
        // menu replaces the top window would give false, true, false, true, false if a pass saw
        // it.
        if (shown.empty() || shown.back() != on) shown.push_back(on);
    };
    std::vector<PopupPass> script = Then(Then(ClickCommand(298), std::vector<PopupPass>(3, PopupPass{{5, 5, 0}})), RightClick());
    script = Then(Then(script, std::vector<PopupPass>(3, PopupPass{{5, 5, 0}})), RightClick());
    for (PopupPass& pass : script) pass.action = note;
    note();
    Script(script);
    (void)RunBushouEdit();
    note();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false})) << "shown by the top window's run, hidden when it ends";
    manager->CloseForFrame();
    // Taken down in the reverse of the setup: the manager goes while the heap is still attached,
    // and the region is freed only after the heap has let go of it.
    ReleaseFilterWinMgr();
    GetGameHeap().Detach();
    std::free(region);
}

TEST_F(EditorWindowsTest, OpenAndWaitReturnsOnceTheOpenHasEnded) {
    CBushouEditAnimeWin<CRegistrationBushouEditMenuWin> menu;
    // No script is set: the call itself has to see the opening animation through, and CloseAndWait
    // the closing one.
    menu.OpenAndWait();
    EXPECT_FALSE(menu.IsAnimationRunning());
    EXPECT_TRUE(menu.IsVisible());
    menu.CloseAndWait();
    EXPECT_FALSE(menu.IsAnimationRunning());
    EXPECT_TRUE(LayersEmpty());
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST(EditorWaitsTest, FourteenWindowsRunOverTheFilterAndSevenStepAside) {
    int modal = 0;
    int stepping = 0;
    for (const SEditWindowHolder& row : kEditWindowHolders) {
        modal += row.runsModal ? 1 : 0;
        stepping += row.stepsAside ? 1 : 0;
        EXPECT_EQ(row.runsModal, row.held == EEditWindowHeld::kStack) << row.window;
        // Reads as an implication: a row that does not step aside passes whatever else it says.
        EXPECT_TRUE(!row.stepsAside || row.runsModal) << row.window << ": only a window run on a stack steps aside";
    }
    EXPECT_EQ(modal, 14);
    EXPECT_EQ(stepping, 7);
}

}  // namespace
}  // namespace zorel::test
