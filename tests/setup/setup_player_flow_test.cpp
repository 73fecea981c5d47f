// The setup flow as a player goes through it on the headless back ends: the mouse moved and its
// button pressed and released through the headless window and input, one step per frame. Each
// click runs to its release before the script looks at the screen again, so that no button is
// left held into the next step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/environment.h"
#include "data/system_data.h"
#include "library/narration_win.h"
#include "lists/info_bushou_pane.h"
#include "lists/info_pane.h"
#include "platform/headless/input_feed.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/record_ids.h"
#include "setup/option_menu.h"
#include "setup/scenario_select.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/setup/officer_choice_path.h"
#include "tests/support/golden_file.h"
#include "tests/support/menu_player.h"
#include "tests/support/shown_controls.h"
#include "tests/ui/bare_stations.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

bool OnLayers(const CCmnControl* view) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : layers.Layer(layer)) {
            if (control == view && control->IsVisible()) return true;
        }
    }
    return false;
}

// A box's button takes clicks once the box has opened; it is clicked once, as the box closes
// over a few frames after the answer.
const CCmnWindow* g_answeredBox = nullptr;
bool Ready(const CCmnWindow& box, const CCmnControl& button) {
    if (&box == g_answeredBox || !box.IsActive() || !button.IsVisible() || !button.IsEnabled()) return false;
    g_answeredBox = &box;
    return true;
}
// The box answered last is forgotten once it has left the layers.
void ForgetClosedBox() {
    if (g_answeredBox != nullptr && !OnLayers(g_answeredBox)) g_answeredBox = nullptr;
}

class SetupFlowPlayerTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        ASSERT_TRUE(platform::CreateUserFolders());
        ASSERT_TRUE(window_.Open("setup"));
        g_player = MenuPlayer{};
        g_answeredBox = nullptr;
        g_player.mouse.window = window_.Get();
        g_player.beforeScript = &ForgetClosedBox;
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &StepMenuPlayer;
        frame_services::InstallFrameServices(services);
        // A first start: the notice has not been shown, and the home holds no save.
        GetEnvironment().playConfig[kFirstStartByte] = 0;
    }
    void TearDown() override {
        g_player = MenuPlayer{};
        TitlePending = false;
        GameDataDirty = false;
        SetOptionWindows({});
        window_.Close();
        PlayFixture::TearDown();
    }

    // The set-up run with the officer list answering the player's clicks, not the tests' standing
    // answer.
    static void RunSetupWithTheOfficerList() {
        const BushouListDouble standing = GetBushouListDouble();
        InstallBushouListDouble(nullptr);
        CSetupFlow flow;
        flow.Run();
        InstallBushouListDouble(standing);
    }

    static bool SystemDataWritten() {
        std::string path;
        struct stat info {};
        return SystemDataPath(path) && stat(path.c_str(), &info) == 0;
    }

private:
    HeadlessInputWindow window_;
    ScopedBareStations stations_;
};

// The title: a click while it still fades in does nothing; a click while the prompt blinks goes
// on to the start menu.
TEST_F(SetupFlowPlayerTest, TheTitleTakesAClickOnlyOnceThePromptBlinks) {
    int clicks = 0;
    bool earlyIgnored = false;
    bool passed = false;
    g_player.script = [&] {
        const CTitleControl* title = FindShown<CTitleControl>();
        if (clicks == 0 && title != nullptr && title->titleState == 3 && title->counter <= 4) {
            g_player.mouse.ClickAt(640, 360);
            ++clicks;
        } else if (clicks == 1 && title != nullptr && title->titleState == 4) {
            // The early click has come and gone; the title waits for another.
            earlyIgnored = title->counter > 30;
            if (earlyIgnored) {
                g_player.mouse.ClickAt(640, 360);
                ++clicks;
            }
        } else if (clicks == 2 && MenuButton(kStartChoiceQuit) != nullptr) {
            passed = true;
            RequestQuit();
        }
    };
    TitlePending = true;
    TitleCoverBlack = true;
    CSetupFlow flow;
    flow.Run();
    EXPECT_TRUE(earlyIgnored) << "the title left before the prompt showed";
    EXPECT_TRUE(passed) << "the click while the prompt blinks did not reach the start menu";
    EXPECT_FALSE(TitlePending);
}

// The start menu of a first start without a save: the notice once, the load button dimmed and
// telling why, quit answered no, then yes.
TEST_F(SetupFlowPlayerTest, AFirstStartWithoutASaveShowsTheNoticeOnceAndQuitsOnYes) {
    ASSERT_EQ(ScanSaveSlots(), 0);
    enum { kNotice, kHoverLoad, kQuitNo, kNo, kQuitYes, kYes, kDone } step = kNotice;
    int notices = 0;
    bool noticeUp = false;
    int loadAlpha = -1;
    bool narration = false;
    int menusAfterNo = 0;
    g_player.script = [&] {
        if (CCmnConfirmWinBase* box = FindShown<CCmnConfirmWinBase>(); box != nullptr) {
            if (!noticeUp) ++notices;
            noticeUp = true;
            if (Ready(*box, box->okButton)) g_player.mouse.ClickOn(box->okButton);
            return;
        }
        noticeUp = false;
        switch (step) {
            case kNotice:
                if (notices == 1 && MenuSettled()) step = kHoverLoad;
                return;
            case kHoverLoad: {
                CStartMenuButton* load = MenuButton(kStartChoiceLoad);
                const SViewRect r = load->GetAbsoluteRect();
                g_player.mouse.MoveTo(r.x + r.width / 2, r.y + r.height / 2);
                if (GetWindowLayers().hovered != load) return;
                load->Draw();
                // The frame that asked shows the hint at the cursor (and clears the request).
                const COneNarrationWin& hint = GetActiveFrame().narration;
                narration = hint.IsVisible() && hint.line.GetText() != nullptr && std::strlen(hint.line.GetText()) > 0;
                loadAlpha = static_cast<int>(load->sprite.colour >> 24);
                step = kQuitNo;
                return;
            }
            case kQuitNo:
            case kQuitYes:
                if (!MenuSettled()) return;
                if (step == kQuitYes) ++menusAfterNo;
                g_player.mouse.ClickOn(*MenuButton(kStartChoiceQuit));
                step = step == kQuitNo ? kNo : kYes;
                return;
            case kNo:
            case kYes: {
                CGameEndConfirm* box = FindShown<CGameEndConfirm>();
                if (box == nullptr) return;
                CImageButton& answer = step == kNo ? box->noButton : box->yesButton;
                if (!Ready(*box, answer)) return;
                g_player.mouse.ClickOn(answer);
                step = step == kNo ? kQuitYes : kDone;
                return;
            }
            default: return;
        }
    };
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(step, kDone) << "the script stopped after " << g_player.frames << " frames";
    EXPECT_EQ(notices, 1) << "the first start's notice shows once, not at the menu's second opening";
    EXPECT_EQ(GetEnvironment().playConfig[kFirstStartByte], 1);
    EXPECT_EQ(loadAlpha, 64) << "the load button is dimmed without a save";
    EXPECT_TRUE(narration) << "pointing at the dimmed load button tells why";
    EXPECT_EQ(menusAfterNo, 1) << "quit answered no comes back to the menu";
    EXPECT_EQ(flow.NextFlow(), kFlowQuit);
}

// The whole way a player first looks around: the title, the notice, a new game's scenario list
// and its second page, back to the menu, quit and yes.
TEST_F(SetupFlowPlayerTest, TheTitleTheScenarioListsPagesBackAndQuit) {
    enum { kTitle, kNewGame, kNextPage, kBack, kQuit, kYes, kDone } step = kTitle;
    int listedCount = -1;
    int pageCount = -1;
    int shownPage = -1;
    g_player.script = [&] {
        if (CCmnConfirmWinBase* box = FindShown<CCmnConfirmWinBase>(); box != nullptr) {
            if (Ready(*box, box->okButton)) g_player.mouse.ClickOn(box->okButton);
            return;
        }
        CScenarioSelDlg* list = g_OpenScenarioSelDlg;
        switch (step) {
            case kTitle: {
                const CTitleControl* title = FindShown<CTitleControl>();
                if (title == nullptr || title->titleState != 4) return;
                g_player.mouse.ClickAt(640, 360);
                step = kNewGame;
                return;
            }
            case kNewGame:
                if (!MenuSettled()) return;
                g_player.mouse.ClickOn(*MenuButton(kStartChoiceNewGame));
                step = kNextPage;
                return;
            case kNextPage:
                if (list == nullptr || !list->pageSelector.next.IsEnabled()) return;
                listedCount = list->listedCount;
                pageCount = list->pageSelector.pageCount;
                g_player.mouse.ClickOn(list->pageSelector.next);
                step = kBack;
                return;
            case kBack:
                if (list == nullptr) return;
                shownPage = list->shownPage;
                g_player.mouse.ClickOn(list->back);
                step = kQuit;
                return;
            case kQuit:
                if (!MenuSettled()) return;
                g_player.mouse.ClickOn(*MenuButton(kStartChoiceQuit));
                step = kYes;
                return;
            case kYes: {
                CGameEndConfirm* box = FindShown<CGameEndConfirm>();
                if (box == nullptr || !Ready(*box, box->yesButton)) return;
                g_player.mouse.ClickOn(box->yesButton);
                step = kDone;
                return;
            }
            default: return;
        }
    };
    TitlePending = true;
    TitleCoverBlack = true;
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(step, kDone) << "the script stopped after " << g_player.frames << " frames";
    EXPECT_EQ(listedCount, 10);
    EXPECT_EQ(pageCount, 2);
    EXPECT_EQ(shownPage, 1) << "the next-page button turned the page";
    EXPECT_EQ(flow.NextFlow(), kFlowQuit);
}

// The option menu writes the system data when a settings window is left with OK, never on cancel.
TEST_F(SetupFlowPlayerTest, TheOptionMenuSavesOnlyWhenASettingsWindowAnswersOk) {
    static int s_windows = 0;
    static bool s_writtenAfterCancel = true;
    s_windows = 0;
    SetOptionWindows({[] {
                          ++s_windows;
                          // The first run cancels; by then nothing may have been written.
                          if (s_windows == 1) return false;
                          s_writtenAfterCancel = SystemDataWritten();
                          return true;
                      },
                      nullptr});
    ASSERT_FALSE(SystemDataWritten());
    int presses = 0;
    g_player.script = [&] {
        COptionMenuSelDlg* menu = FindShown<COptionMenuSelDlg>();
        if (menu == nullptr || !menu->IsActive() || !menu->back.IsVisible()) return;
        if (presses < 2) {
            g_player.mouse.ClickOn(menu->commands[0]);
        } else {
            g_player.mouse.ClickOn(menu->back);
        }
        ++presses;
    };
    ScriptStartMenu({kStartChoiceOptions});
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowSetup) << "the menu was left, no game was loaded";
    EXPECT_EQ(s_windows, 2);
    EXPECT_FALSE(s_writtenAfterCancel) << "a cancelled settings window wrote the system data";
    EXPECT_TRUE(SystemDataWritten()) << "the settings confirmed with OK were not written";
}

// A click on a menu button gives its choice, unless the frame of the pass that takes the click
// ends: then the menu ends too (7). The pass that takes the click is the first after the release
// with nothing hovered (taking a choice clears the frame's focus).
TEST_F(SetupFlowPlayerTest, TheMenusClickCountsOnlyWhenItsPasssFrameGoesOn) {
    GetEnvironment().playConfig[kFirstStartByte] = 1;
    for (const bool endInTheClicksPass : {false, true}) {
        bool clicked = false;
        bool ended = false;
        platform::Window* window = g_player.mouse.window;
        g_player = MenuPlayer{};
        g_player.mouse.window = window;
        g_player.beforeScript = &ForgetClosedBox;
        g_player.script = [&] {
            if (!clicked && MenuSettled()) {
                g_player.mouse.ClickOn(*MenuButton(kStartChoiceOptions));
                clicked = true;
            }
        };
        g_player.watch = [&] {
            const bool released = clicked && (g_player.mouse.phase > 4 || !g_player.mouse.Busy());
            if (endInTheClicksPass && released && !ended && GetWindowLayers().hovered == nullptr) {
                RequestQuit();
                ended = true;
            }
        };
        const int choice = RunStartMenu();
        EXPECT_TRUE(clicked) << "the menu never settled";
        EXPECT_EQ(choice, endInTheClicksPass ? kStartChoiceEnded : kStartChoiceOptions)
            << (endInTheClicksPass ? "the frame ended in the click's pass" : "the frame went on");
        EXPECT_EQ(ended, endInTheClicksPass);
        frame_services::ClearQuitRequest();
    }
}

// A new game from the start menu to the officer list: the player selection's button opens the
// real list on the demo data, a click on a column header sorts it, and a click on the first line
// chooses the officer the set-up goes on with. The scene on the screen walks the same way and
// must see the same rows (tests/ui/gl/officer_list_sdl_test.cpp).
TEST_F(SetupFlowPlayerTest, ANewGameChoosesItsOfficerThroughTheOfficerList) {
    GetEnvironment().playConfig[kFirstStartByte] = 1;
    OfficerChoicePath path;
    g_player.script = [&] {
        if (const CCmnControl* next = path.Next()) g_player.mouse.ClickOn(*next);
    };
    ScriptStartMenu({kStartChoiceNewGame});
    SetNewGameSetupScript(&path.script);
    RunSetupWithTheOfficerList();
    ASSERT_EQ(path.step, OfficerChoicePath::kChosen) << "the script stopped after " << g_player.frames << " frames";
    EXPECT_EQ(path.lines, kIchiranLineCount) << "a full page of officers";
    EXPECT_GT(path.opened.size(), static_cast<std::size_t>(kIchiranLineCount)) << "more rows than lines: the bar scrolls";
    EXPECT_TRUE(std::is_permutation(path.opened.begin(), path.opened.end(), path.sorted.begin(), path.sorted.end()));
    EXPECT_NE(path.opened, path.sorted) << "the header's click sorted the rows";
    ASSERT_FALSE(path.sorted.empty());
    EXPECT_EQ(path.first, path.sorted.front());
    EXPECT_EQ(path.chosen, path.first) << "the first line's officer is the one played";
    // The scene on the screen must see the same.
    ExpectMatchesGolden(path.Seen(), OfficerChoicePath::kGolden);
}

// The officer the player is about to choose, as the set-up's officer list shows him on its
// abilities tab (a tap on the tab, pressed and released inside one frame), against his window and
// the encyclopaedia. A scenario's officers start healthy: the list shows his abilities with the
// bonus of his items and rank that his window shows beside them, in the row's own colour, and his
// window shows the base abilities that the encyclopaedia shows, none of them halved.
TEST_F(SetupFlowPlayerTest, TheChosenOfficersAbilitiesAgreeInTheListHisWindowAndTheEncyclopaedia) {
    GetEnvironment().playConfig[kFirstStartByte] = 1;
    OfficerChoicePath path;
    constexpr int kAbilityTab = 1;  // the set-up's second tab: the effective abilities first
    const CCmnControl* line = nullptr;
    bool tapped = false;
    struct Seen {
        int officer = -1;
        std::array<std::string, 4> shown;  // the cells of columns 30-33 on his line
        int colour = -1;
    } seen;
    g_player.script = [&] {
        if (line == nullptr) {
            line = path.Next();
            if (line == nullptr || path.step != OfficerChoicePath::kChosen) {
                if (line != nullptr) g_player.mouse.ClickOn(*line);
                line = nullptr;
            }
            return;
        }
        // The first line is the next to click: first the tab that shows his abilities.
        CIchiranBushouList* list = OfficerChoicePath::OpenList();
        if (list == nullptr) return;
        if (!tapped) {
            g_player.mouse.TapOn(list->tab.tabButtons[kAbilityTab]);
            tapped = true;
            return;
        }
        if (list->tab.selectedIndex != kAbilityTab) return;
        const CIchiranBushouListLine& first = list->lineObjects[0];
        if (seen.officer < 0 && first.row.record != nullptr) {
            seen.officer = first.row.record->id;
            seen.colour = first.CellColour();
            for (std::size_t i = 0; i < first.columnIds.size(); ++i) {
                const int column = first.columnIds[i];
                if (column >= 30 && column <= 33 && first.cells[i].IsVisible())
                    seen.shown[static_cast<std::size_t>(column - 30)] = first.cells[i].GetText();
            }
        }
        g_player.mouse.ClickOn(*line);
        g_player.script = nullptr;
    };
    ScriptStartMenu({kStartChoiceNewGame});
    SetNewGameSetupScript(&path.script);
    RunSetupWithTheOfficerList();
    ASSERT_EQ(path.step, OfficerChoicePath::kChosen) << "the script stopped after " << g_player.frames << " frames";
    ASSERT_TRUE(tapped) << "the list's tabs were never reached";
    ASSERT_EQ(seen.officer, path.first) << "the abilities tab shows the line that was to be clicked";
    EXPECT_EQ(path.chosen, seen.officer) << "the tap on the tab left the officer to choose";
    const CBushou* o = FindBushou(seen.officer);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->condition, 0) << "he starts healthy";
    EXPECT_EQ(seen.colour, 9) << "his line is not coloured as an officer in a bad condition";
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE("ability " + std::to_string(n));
        const int window = GetInfoShownAbility(o, n);
        EXPECT_EQ(seen.shown[static_cast<std::size_t>(n)], std::to_string(window + GetInfoAbilityBonus(o, n)))
            << "the list against his window's value and its bonus (+" << GetInfoAbilityBonus(o, n) << ")";
        EXPECT_EQ(window, o->GetBaseAbility(n)) << "his window against the encyclopaedia";
    }
}

// The officer to play, from the start menu: each of the six ways to him carries its caption;
// the first, the scenario's featured officers, lists each of them once, and a click on its first
// line chooses him for the set-up's confirmation.
TEST_F(SetupFlowPlayerTest, TheFeaturedOfficersAreListedOnceEachAndAClickChoosesOne) {
    GetEnvironment().playConfig[kFirstStartByte] = 1;
    NewGameSetupScript script;
    script.scenario = [] { return GetSetupScenario(); };
    script.entries = [] { return true; };
    script.options = [](int) { return true; };
    int chosen = -1;
    script.confirm = [&chosen](int, int officer) {
        chosen = officer;
        frame_services::RequestQuit();
        return false;
    };
    script.inlineJobs = true;
    enum { kMenu, kWays, kList, kChosen, kBackAtTheWays } step = kMenu;
    int menuButtonsShown = -1;
    std::vector<std::string> captions;
    std::vector<int> rows;
    int firstLine = -1;
    g_player.script = [&] {
        const CPlayerSelDlg* dialog = FindShown<CPlayerSelDlg>();
        switch (step) {
            case kMenu:
                if (!MenuSettled()) return;
                g_player.mouse.ClickOn(*MenuButton(kStartChoiceNewGame));
                step = kWays;
                return;
            case kWays:
                if (dialog == nullptr || dialog->mode != 0 || !dialog->mainButtons[0].IsEnabled()) return;
                menuButtonsShown = 0;
                for (int b = 0; b < kStartMenuButtons; ++b)
                    if (const CStartMenuButton* button = MenuButton(b); button != nullptr && OnLayers(button)) ++menuButtonsShown;
                for (const CSetupCmdButton& way : dialog->mainButtons) captions.emplace_back(way.label);
                g_player.mouse.ClickOn(dialog->mainButtons[0]);
                step = kList;
                return;
            case kList: {
                CIchiranBushouList* list = OfficerChoicePath::OpenList();
                if (list == nullptr) return;
                for (const auto& row : list->rows) rows.push_back(row.record != nullptr ? row.record->id : -1);
                const CBushou* first = list->lineObjects[0].row.record;
                firstLine = first != nullptr ? first->id : -1;
                g_player.mouse.ClickOn(list->lineObjects[0]);
                step = kChosen;
                return;
            }
            case kChosen:
                // A choice that did not take brings the ways back.
                if (dialog != nullptr && dialog->mode == 0) {
                    step = kBackAtTheWays;
                    RequestQuit();
                }
                return;
            default: return;
        }
    };
    SetNewGameSetupScript(&script);
    RunSetupWithTheOfficerList();
    ASSERT_EQ(captions.size(), static_cast<std::size_t>(kPlayerSelButtons)) << "the ways never showed";
    for (std::size_t i = 0; i < captions.size(); ++i) EXPECT_FALSE(captions[i].empty()) << "way " << i << " has no caption";
    EXPECT_EQ(menuButtonsShown, 0) << "the start menu's buttons stand under the set-up";
    ASSERT_FALSE(rows.empty()) << "the featured officers' list never opened";
    std::vector<int> once = rows;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::adjacent_find(once.begin(), once.end()), once.end()) << "an officer listed twice";
    EXPECT_NE(step, kBackAtTheWays) << "the click on the first line went back to the ways without choosing";
    EXPECT_GE(firstLine, 0);
    EXPECT_EQ(chosen, firstLine) << "the first line's officer is not the one the set-up goes on with";
}

}  // namespace
}  // namespace zorel::test
