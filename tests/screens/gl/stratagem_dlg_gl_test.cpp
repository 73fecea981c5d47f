// The stratagem family and the rumour's and the surrender advice's dialogs as a player sees them,
// on SDL's offscreen driver at 1280 x 720: the tour's scripted player starts a plain new game; on
// the map the player's officer enters his government office and clicks its stratagem button; the
// family menu is read back against its reference, then its rumour entry is clicked, the first
// target's card taken, and the dialog read back with the target chosen (the envoy side shown); the
// decline button closes it, the menu stays, and no letter is written. Then the office's diplomacy
// button switches the menu and its advice entry runs: the target force taken on the map, and the
// dialog read back with the adviser speaking; its decline button closes it, and a right click
// closes the menu and another leaves the office.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "march/target_func.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/office_player.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::stratagem_scene {
namespace {

// Backstop for the whole run, checked each frame against the player's total count. It also ends a
// run that never reaches the map, where no SdWaitFor has been queued yet to time out.
constexpr int kSdFrameLimit = 20000;
// Serves twice: the pause after each met wait, and the spacing between target picks in
// SdPhaseAdvice.
constexpr int kSdSettleFrames = 40;
constexpr int kSdWaitFrames = 300;
constexpr int kSdGridColumns = 34;
constexpr int kSdGridRows = 22;
constexpr int kSdGridTolerance = 8;
// The desktop size asked for in SetUp. SdDialogArea clamps to kSdHeight, so the height must stay
// the one the run is started with.
constexpr int kSdWidth = 1280;
constexpr int kSdHeight = 720;
constexpr int kSdRumourEntry = 187;
constexpr int kSdAdviceEntry = 195;
constexpr int kSdStratagemFamily = 171;
constexpr int kSdDiplomacyFamily = 172;

// One picture compared with its reference. `off` is the count of grid cells that differ, so 0
// passes and the initial -1 can't be taken for a match; `picture` stays empty unless the frame was
// kept.
struct SdShot {
    std::string name;
    int off = -1;
    std::string seen;
    std::string picture;
};

// What the queued steps, the two hooks and the test body share. The steps only record here; the
// test body judges the results after the game has ended.
struct SdScene {
    bool onMap = false;
    bool done = false;
    // Set by a queued step and taken up by SdAfterPass, so that the office is entered from the
    // map's pass and not from inside the scripted player.
    bool ask = false;
    // Frames spent in the wait now running. All waits share it, which works because they run one
    // after another and each resets it on its way out.
    int frames = 0;
    std::vector<SdShot> shots;
    // True once RunSeichouMainWindow has returned, that is, once the office has been left.
    bool ran = false;
    bool rumourClosed = false;
    bool adviceClosed = false;
    bool adviserSpoke = false;
    // Built up over three steps: set when the rumour is declined, then and-ed after the switch to
    // diplomacy and again after the advice is declined, so one miss anywhere keeps it false.
    bool menuStayed = false;
    bool officeLeft = false;
    int pickWait = 0;
    int lettersBefore = 0;
    int lettersAfter = 0;
    std::string failure;
};
// Global because the hooks and the phases are plain function pointers that can capture nothing;
// SetUp resets it.
SdScene g_sd;

// Keeps the first reason only, since later steps may fail merely as a result of it. With `done`
// set, the waits, shots and phases still queued finish at once instead of each running to its
// limit.
void SdFail(const std::string& why) {
    if (g_sd.failure.empty()) g_sd.failure = why;
    g_sd.done = true;
    RequestQuit();
}

// Queues a step that tests the condition once a frame: a false answer keeps the step for the next
// frame, and the 301st false answer in a row fails the scene. The condition runs long after this
// call returns, so it must look windows up afresh and not hold pointers to them.
void SdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_sd.done) return true;
        if (condition()) {
            g_sd.frames = 0;
            return true;
        }
        if (++g_sd.frames > kSdWaitFrames) {
            g_sd.frames = 0;
            SdFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kSdSettleFrames);
}

// Null when no dialog is open or when the one on top is of another class, so callers can poll
// these while dialogs come and go.
CCmdForceStratagemDlg* SdRumour() { return dynamic_cast<CCmdForceStratagemDlg*>(g_CmdDlgTop); }
CCmdKankokuDlgBase* SdAdvice() { return dynamic_cast<CCmdKankokuDlgBase*>(g_CmdDlgTop); }

// Finds the family's menu among the controls of the sub-menu layer. A hidden menu counts as none,
// so a null result also serves as the sign that the menu has closed.
CBtnSubCmdForce* SdMenu(EForceFamily family) {
    for (CCmnControl* control : GetWindowLayers().Layer(kSubMenuLayer)) {
        auto* menu = dynamic_cast<CBtnSubCmdForce*>(control);
        if (menu != nullptr && menu->Family() == family && menu->IsVisible()) return menu;
    }
    return nullptr;
}

// The dialog on top with a strip below it for its hint line; an empty rectangle when none is open.
SViewRect SdDialogArea() {
    const CCmnControl* dialog = g_CmdDlgTop;
    if (dialog == nullptr) return {};
    const SViewRect r = dialog->GetAbsoluteRect();
    // The strip is cut at the screen's bottom: a dialog at y 500 that is 200 high gives min(260,
    // 220) = 220 rows, not 260.
    return {r.x, r.y, r.width, std::min(r.height + 60, kSdHeight - r.y)};
}

// Queues two steps: one asks for a frame, the next waits for it and compares the area with the
// reference called `name`. `areaOf` is called only when the frame is compared, so it measures the
// window as it stands then and not when the shot was queued.
void SdShoot(const std::string& name, std::function<SViewRect()> areaOf = &SdDialogArea) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, areaOf] {
        if (g_sd.done) return true;
        if (!mapgl::FrameRead() && ++g_sd.frames <= kSdWaitFrames) return false;
        g_sd.frames = 0;
        const SViewRect area = areaOf();
        // An empty area means the window to be pictured is gone; the scene fails here by name
        // instead of comparing an empty grid.
        if (area.width <= 0 || area.height <= 0) {
            SdFail(name + ": nothing open to read back");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kSdGridColumns, kSdGridRows), kSdGridTolerance);
        SdShot shot{name, check.off, check.seen, ""};
        // The whole frame is kept only when it is needed: on a mismatch, to look at, or while
        // references are being written.
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_sd.shots.push_back(shot);
        return true;
    });
}

// Runs `next` when the queue reaches it, and skips it after a failure. Each phase ends with this
// call, so the following phase looks for its controls only once the steps before it have opened
// them.
void SdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_sd.done) next();
        return true;
    });
}

// Reads the control's place at once and queues the click on its centre: x 100 and width 60 give
// 130. It must therefore be called from a running step, when the control is already laid out. A
// null control is allowed and fails the scene by name, which lets callers pass the result of a
// lookup unchecked.
void SdClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        SdFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    // The pointer rests on the control for two frames before the click.
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

int SdLetterCount() {
    int n = 0;
    // The conditional binds weaker than ||, so a letter of either kind adds 1 and all others add
    // 0.
    for (const CNinmujou& l : GetGameData().ninmujous) n += l.letterKind == 23 || l.letterKind == 35 ? 1 : 0;
    return n;
}

// The menu's column of entries on its glass back, with its edges.
SViewRect SdMenuArea(EForceFamily family) {
    const CBtnSubCmdForce* menu = SdMenu(family);
    if (menu == nullptr) return {};
    const SViewRect r = menu->GetAbsoluteRect();
    // Leaves 8 pixels free on either side of the glass back. The height follows the number of
    // entries shown, so the grid covers the filled part of the column only.
    return {r.x + kSubMenuButtonX - 8, r.y, kSubMenuBackWidth + 16, kSubMenuButtonStep * menu->shownCount + 16};
}

const CCmnControl* SdOfficeButton(int family) {
    CSeichouMainWinBase* office = GetCurrentOfficeWin();
    if (office == nullptr) return nullptr;
    // The buttons are indexed by the distance from the first family's id, so `family` must be one
    // of kOfficeFamilies and the ids must run on in the order of the buttons.
    return &office->buttons[static_cast<std::size_t>(family - kOfficeFamilies.front().id)];
}

// Waits for the entry and not just for its menu, because the click that follows needs a visible
// button.
void SdWaitForMenuEntry(EForceFamily family, int entry, const std::string& what) {
    SdWaitFor(
        [family, entry] {
            CBtnSubCmdForce* menu = SdMenu(family);
            const CCmnControl* button = menu != nullptr ? menu->Button(entry) : nullptr;
            return button != nullptr && button->IsVisible();
        },
        what);
}

// Declines the advice, then backs out one level at a time. Each right click waits for the result
// of the one before, so the second reaches the office and not the menu.
void SdPhaseAdviceClose() {
    const CCmdKankokuDlgBase* d = SdAdvice();
    SdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "advice's decline button");
    SdWaitFor([] { return g_CmdDlgTop == nullptr; }, "the advice's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_sd.adviceClosed = true;
        // Must be read before the right clicks below, which close this very menu.
        g_sd.menuStayed = g_sd.menuStayed && SdMenu(EForceFamily::kGaikou) != nullptr;
        return true;
    });
    // A right click closes the menu, another leaves the office.
    tour::GetScriptedPlayer().QueueBack();
    SdWaitFor([] { return SdMenu(EForceFamily::kGaikou) == nullptr; }, "the diplomacy menu to close");
    tour::GetScriptedPlayer().QueueBack();
    // GetCurrentOfficeWin and the letters are read only after the office's own loop has returned.
    SdWaitFor([] { return g_sd.ran; }, "the office to be left");
    tour::GetScriptedPlayer().Queue([] {
        g_sd.officeLeft = GetCurrentOfficeWin() == nullptr;
        g_sd.lettersAfter = SdLetterCount();
        g_sd.done = true;
        RequestQuit();
        return true;
    });
}

// Polls for the dialog and, in the same condition, supplies the target that the command asks for
// on the map.
void SdPhaseAdvice() {
    SdWaitFor(
        [] {
            // With the office gone the dialog can't come any more, so the scene fails now with the
            // true reason and does not wait out its frames.
            if (g_sd.ran) {
                SdFail("the office closed before the advice's dialog");
                return true;
            }
            const CCmnSelectCityWinBase* window = g_SelectCityWin;
            // The count rises only while a pick is open and has candidates, since && stops at the
            // first false part. The first pick falls on the 40th such frame, and another on the
            // 80th if the pick is still open.
            if (window != nullptr && GetStrategyWinMgr().m_TargetPickActive && !window->candidates.empty() &&
                ++g_sd.pickWait % kSdSettleFrames == 0) {
                const int city = window->candidates.front()->id;
                // The target is handed straight to the window manager, without a click on the map,
                // so the step does not depend on where the camera stands.
                GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
            }
            const CCmdKankokuDlgBase* d = SdAdvice();
            return d != nullptr && d->IsVisible() && d->Step() >= 1;
        },
        "the advice's dialog with its target");
    tour::GetScriptedPlayer().Queue([] {
        const CCmdKankokuDlgBase* d = SdAdvice();
        // Only the presence of words is checked, visible and not empty; how they look is left to
        // the picture taken next.
        g_sd.adviserSpoke = d != nullptr && d->adviserWords.IsVisible() && d->adviserWords.GetText() != nullptr &&
                            d->adviserWords.GetText()[0] != '\0';
        return true;
    });
    SdShoot("stratagem_advice_adviser");
    SdThen(&SdPhaseAdviceClose);
}

void SdPhaseDiplomacy() {
    SdClick(SdOfficeButton(kSdDiplomacyFamily), "office's diplomacy button");
    SdWaitForMenuEntry(EForceFamily::kGaikou, kSdAdviceEntry, "the diplomacy menu");
    SdThen([] {
        // The diplomacy menu must have replaced the stratagem menu, not opened beside it.
        g_sd.menuStayed = g_sd.menuStayed && SdMenu(EForceFamily::kKeiryaku) == nullptr;
        CBtnSubCmdForce* menu = SdMenu(EForceFamily::kGaikou);
        SdClick(menu != nullptr ? menu->Button(kSdAdviceEntry) : nullptr, "advice's entry");
        SdThen(&SdPhaseAdvice);
    });
}

// Button 1 of the dialog's set is the decline button, as it is in the advice's dialog.
void SdPhaseRumourClose() {
    const CCmdForceStratagemDlg* d = SdRumour();
    SdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "rumour's decline button");
    SdWaitFor([] { return g_CmdDlgTop == nullptr; }, "the rumour's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_sd.rumourClosed = true;
        // Declined, the command is cancelled and its family's menu stays open.
        g_sd.menuStayed = SdMenu(EForceFamily::kKeiryaku) != nullptr;
        return true;
    });
    SdThen(&SdPhaseDiplomacy);
}

void SdPhaseRumour() {
    SdWaitFor([] { return SdRumour() != nullptr && SdRumour()->IsVisible(); }, "the rumour's dialog");
    SdThen([] {
        const CCmdForceStratagemDlg* d = SdRumour();
        SdClick(d != nullptr ? &d->targetList.buttons[CStratagemTargetList::kFirstShown] : nullptr, "first target card");
        // The picture must wait for step 1, which the dialog reaches once the card is taken;
        // before that it would show no target.
        SdWaitFor([] { return SdRumour() != nullptr && SdRumour()->Step() == 1; }, "the rumour's target chosen");
        SdShoot("stratagem_rumour_target");
        SdThen(&SdPhaseRumourClose);
    });
}

void SdPhaseOffice() {
    SdWaitFor(
        [] {
            const CSeichouMainWinBase* office = GetCurrentOfficeWin();
            const CCmnControl* button = SdOfficeButton(kSdStratagemFamily);
            // SdOfficeButton gives null only without an office, so testing `office` first also
            // guards the uses of `button`.
            return office != nullptr && office->layoutDone != 0 && button->IsVisible() && button->IsEnabled();
        },
        "the office's stratagem button");
    SdThen([] {
        SdClick(SdOfficeButton(kSdStratagemFamily), "office's stratagem button");
        SdWaitForMenuEntry(EForceFamily::kKeiryaku, kSdRumourEntry, "the stratagem menu");
        SdShoot("stratagem_family_menu", [] { return SdMenuArea(EForceFamily::kKeiryaku); });
        SdThen([] {
            CBtnSubCmdForce* menu = SdMenu(EForceFamily::kKeiryaku);
            SdClick(menu != nullptr ? menu->Button(kSdRumourEntry) : nullptr, "rumour's entry");
            SdThen(&SdPhaseRumour);
        });
    });
}

// Runs after the map's passes and has two jobs: on the first pass free of the opening's office it
// sets the scene up, and on a later one it enters the office when a step has asked for it.
void SdAfterPass() {
    if (g_sd.done) return;
    if (g_sd.ask) {
        // Cleared before the call, so that one request enters the office once. The call returns
        // only when the office is left; the phases queued below are played while it runs.
        g_sd.ask = false;
        (void)RunSeichouMainWindow();
        g_sd.ran = true;
        return;
    }
    if (g_sd.onMap) return;
    // The new game's opening plays in the office first, and the office player leaves it.
    if (GetCurrentOfficeWin() != nullptr) return;
    g_sd.onMap = true;
    // The office the scene enters now is its own to play and leave.
    ScopedOfficePlayer::Held() = true;
    g_sd.lettersBefore = SdLetterCount();
    tour::GetScriptedPlayer().QueueFrames(kSdSettleFrames);
    tour::GetScriptedPlayer().Queue([] {
        g_sd.ask = true;
        return true;
    });
    // Queued behind the request to enter, so the wait for the office's button starts only after
    // the office has been asked for.
    SdThen(&SdPhaseOffice);
}

void SdCheckFrameLimit() {
    // The office is the scene's own: the scripted player does not take it for the opening's.
    if (g_sd.onMap) tour::GetScriptedPlayer().keepOffice = true;
    if (tour::GetScriptedPlayer().Frames() <= kSdFrameLimit || g_sd.done) return;
    SdFail("the scene did not come to its end");
}

// Plays the scene once per test. The run's state lives in globals, so SetUp starts from a fresh
// SdScene and TearDown undoes what the hooks changed.
class StratagemDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sd = SdScene{};
        mapgl::MapGameOptions options;
        options.home = "stratagem_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &SdAfterPass;
        options.everyFrame = &SdCheckFrameLimit;
        options.desktopWidth = kSdWidth;
        options.desktopHeight = kSdHeight;
        started_ = run_.Start(options);
        // The two dialogs pictured here run for real.
        InstallEnvoyDialogDouble(nullptr);
        ASSERT_TRUE(started_);
    }
    // GoogleTest calls this even when an assertion in SetUp has failed, so the two flags, which
    // outlive the fixture, are put back in that case too.
    void TearDown() override {
        tour::GetScriptedPlayer().keepOffice = false;
        ScopedOfficePlayer::Held() = false;
        run_.Stop();
    }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(StratagemDlgGlTest, FromTheOfficeTheStratagemMenuTheRumourWithItsTargetAndTheAdviceWithTheAdviserSpeaking) {
    mapgl::MapGameRun::Play();
    // Asked first, because a run stopped by the frame limit before the map also sets `failure`,
    // and this message says more.
    ASSERT_TRUE(g_sd.onMap) << "the new game never reached the map";
    // Must stand before the checks of the flags: some queued steps still run after a failure and
    // set flags that then mean nothing.
    ASSERT_TRUE(g_sd.failure.empty()) << g_sd.failure;
    // The stratagem menu, the rumour with its target and the advice with its adviser. Without this
    // count the loop below would pass over a missing picture.
    ASSERT_EQ(g_sd.shots.size(), 3u);
    for (const SdShot& s : g_sd.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    EXPECT_TRUE(g_sd.rumourClosed);
    EXPECT_TRUE(g_sd.adviceClosed);
    EXPECT_TRUE(g_sd.menuStayed) << "a declined command keeps its family's menu; another family's button switches it";
    EXPECT_TRUE(g_sd.officeLeft);
    EXPECT_TRUE(g_sd.adviserSpoke) << "the adviser's words on the chosen force";
    EXPECT_EQ(g_sd.lettersAfter, g_sd.lettersBefore) << "declined: no letter";
}

}  // namespace
}  // namespace zorel::test::stratagem_scene
