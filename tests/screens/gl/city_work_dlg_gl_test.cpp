// The player officer's city work as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game; on the map the player's officer is handed a
// market letter for the city he stands in, the city is put in focus, and a click on the bar's
// market button opens the market dialog. The dialog is read back at each of its three steps (a
// facility, a plan, the summary), each against its reference; three right clicks walk back out of
// it. Then the letter becomes a barracks letter and the barracks button opens the barracks
// dialog, read back against its own reference, and a right click cancels it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/facility_work_dlg.h"
#include "dialogs/heisha_dlg.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::city_work_scene {
namespace {

constexpr int kCwFrameLimit = 20000;
constexpr int kCwSettleFrames = 40;
constexpr int kCwWaitFrames = 300;
constexpr int kCwGridColumns = 34;
constexpr int kCwGridRows = 22;
constexpr int kCwGridTolerance = 8;
constexpr int kCwWidth = 1280;
constexpr int kCwHeight = 720;
constexpr int kCwLetter = 3100;

struct CwShot {
    std::string name;
    int step = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct CwScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<CwShot> shots;
    bool marketClosed = false;
    bool barracksClosed = false;
    std::string failure;
};
CwScene g_cw;

void CwFail(const std::string& why) {
    if (g_cw.failure.empty()) g_cw.failure = why;
    g_cw.done = true;
    RequestQuit();
}

// The player's letter of the kind for the city he stands in.
bool CwGiveLetter(int kind) {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    CGame& game = GetGameData();
    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(kCwLetter)];
    letter.id = static_cast<std::uint16_t>(kCwLetter);
    letter.Clear();
    letter.letterKind = static_cast<std::uint8_t>(kind);
    const int city = player->GetPresentCityId();
    letter.SetTargetWord(kind == 11 ? 0 : 1, city);
    if (kind == 11) letter.SetTargetWord(1, 0);
    letter.SetTargetWord(2, 500);
    letter.SetGoalWord(0, 100);
    letter.SetLetterValue(game.GetDayCount() + 60);
    letter.bushouId[0] = static_cast<std::int16_t>(GetPlayerBushouId());
    player->ninmujouId = static_cast<std::int16_t>(kCwLetter);
    game.player.money = std::max(game.player.money, 5000);
    GetStrategyWinMgr().m_MainCmdWin.RefreshEnabled();
    return true;
}

// Waits (up to a limit) for the condition, then for the dialog's animations to settle.
void CwWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_cw.done) return true;
        if (condition()) {
            g_cw.frames = 0;
            return true;
        }
        if (++g_cw.frames > kCwWaitFrames) {
            g_cw.frames = 0;
            CwFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kCwSettleFrames);
}

template <class Dialog>
Dialog* CwTopDialog() {
    return dynamic_cast<Dialog*>(g_CmdDlgTop);
}

// The open dialog's part of the frame (the dialog and its buttons below it) against its reference.
template <class Dialog>
void CwShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_cw.done) return true;
        if (!mapgl::FrameRead() && ++g_cw.frames <= kCwWaitFrames) return false;
        g_cw.frames = 0;
        const Dialog* dialog = CwTopDialog<Dialog>();
        if (dialog == nullptr) {
            CwFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kCwGridColumns, kCwGridRows), kCwGridTolerance);
        CwShot shot{name, dialog->WorkStep(), check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_cw.shots.push_back(shot);
        return true;
    });
}

// The phases queue their passes when the one before has run out, so that a click reads where the
// control stands at that moment.
void CwThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_cw.done) next();
        return true;
    });
}

template <class Dialog>
void CwClickControl(const CCmnControl* (*pick)(const Dialog&)) {
    const Dialog* dialog = CwTopDialog<Dialog>();
    const CCmnControl* control = dialog != nullptr ? pick(*dialog) : nullptr;
    if (control == nullptr) {
        CwFail("no control to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

void CwClickCityButton(int id) {
    CCityCmdButton& button = GetStrategyWinMgr().m_MainCmdWin.CityButton(id);
    if (!button.IsVisible() || !button.IsEnabled()) {
        CwFail("city button " + std::to_string(id) + " is not offered");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(button);
}

void CwRightClick() { tour::GetScriptedPlayer().QueueClickAt(kCwWidth / 2, 40, 1); }

void CwPhaseBarracks() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    CwClickCityButton(cmdid::kCityBarracks);
    CwWaitFor([] { return CwTopDialog<CCmdHeishaDlgBase>() != nullptr; }, "the barracks dialog");
    CwShoot<CCmdHeishaDlgBase>("city_work_barracks");
    CwThen([] {
        CwRightClick();
        CwWaitFor([] { return g_CmdDlgTop == nullptr; }, "the barracks dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_cw.barracksClosed = true;
            g_cw.done = true;
            RequestQuit();
            return true;
        });
    });
    (void)player;
}

void CwPhaseSummary() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    CwClickControl<CCmdShijouDlgBase>([](const CCmdShijouDlgBase& d) -> const CCmnControl* { return &d.planRows[0].button; });
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr && CwTopDialog<CCmdShijouDlgBase>()->WorkStep() == 2; },
              "the summary");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step2");
    for (int i = 0; i < 3; ++i) {
        CwThen([] {
            CwRightClick();
            tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
        });
    }
    CwThen([] {
        CwWaitFor([] { return g_CmdDlgTop == nullptr; }, "the market dialog to close");
        tour::GetScriptedPlayer().Queue([] {
            g_cw.marketClosed = true;
            if (!CwGiveLetter(11)) CwFail("no barracks letter");
            return true;
        });
        tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
        CwThen(&CwPhaseBarracks);
    });
    (void)player;
}

void CwPhasePlans() {
    CwClickControl<CCmdShijouDlgBase>([](const CCmdShijouDlgBase& d) -> const CCmnControl* { return &d.houseRows[0].button; });
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr && CwTopDialog<CCmdShijouDlgBase>()->WorkStep() == 1; },
              "the plan step");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step1");
    CwThen(&CwPhaseSummary);
}

void CwPhaseMarket() {
    CwClickCityButton(cmdid::kCityMarket);
    CwWaitFor([] { return CwTopDialog<CCmdShijouDlgBase>() != nullptr; }, "the market dialog");
    CwShoot<CCmdShijouDlgBase>("city_work_market_step0");
    CwThen(&CwPhasePlans);
}

void CwQueueTheScene() {
    tour::GetScriptedPlayer().QueueFrames(kCwSettleFrames);
    CwThen(&CwPhaseMarket);
}

void CwAfterPass() {
    if (g_cw.done || g_cw.onMap) return;
    g_cw.onMap = true;
    if (!CwGiveLetter(0)) {
        CwFail("no player officer");
        return;
    }
    (void)mapgl::FocusPlayersCity();
    CwQueueTheScene();
}

void CwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCwFrameLimit || g_cw.done) return;
    CwFail("the scene did not come to its end");
}

class CityWorkDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_cw = CwScene{};
        mapgl::MapGameOptions options;
        options.home = "city_work_home";
        options.clockSpeed = 0;
        options.afterPass = &CwAfterPass;
        options.everyFrame = &CwCheckFrameLimit;
        options.desktopWidth = kCwWidth;
        options.desktopHeight = kCwHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(CityWorkDlgGlTest, TheMarketDialogAtItsThreeStepsAndTheBarracksDialog) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_cw.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_cw.failure.empty()) << g_cw.failure;
    ASSERT_EQ(g_cw.shots.size(), 4u);
    const int steps[] = {0, 1, 2, 0};
    for (std::size_t i = 0; i < g_cw.shots.size(); ++i) {
        const CwShot& s = g_cw.shots[i];
        EXPECT_EQ(s.step, steps[i]) << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_cw.marketClosed) << "the right clicks did not walk out of the market dialog";
    EXPECT_TRUE(g_cw.barracksClosed) << "the right click did not cancel the barracks dialog";
}

}  // namespace
}  // namespace zorel::test::city_work_scene
