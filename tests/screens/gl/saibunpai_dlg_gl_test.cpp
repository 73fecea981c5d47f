// The redistribution on the map as a player sees it, on SDL's offscreen driver at 1280 x 720: the
// tour's scripted player starts a plain new game and on the map the player's officer, the ruler,
// calls the redistribution from the supplies menu. The camera stands over his cities, whose plates
// show the planned gold and food; the map with the selection window's buttons and the pane of the
// pools is read back against its reference as it opens, once everything is pooled and once it is
// spread over every city again. The pools' pane must change between the reads, and the plates over
// the cities as well; decide then hands the amounts to the cities.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/saibunpai_dlg.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/select_move_order_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::saibunpai_scene {
namespace {

constexpr int kRdFrameLimit = 20000;
constexpr int kRdSettleFrames = 40;
constexpr int kRdWaitFrames = 300;
constexpr int kRdGridColumns = 40;
constexpr int kRdGridRows = 24;
constexpr int kRdGridTolerance = 8;
constexpr int kRdWidth = 1280;
constexpr int kRdHeight = 720;
constexpr int kRdCommand = 214;
constexpr int kRdZoom = 4;

struct RdShot {
    std::string name;
    int poolGold = -1;
    int poolFood = -1;
    int off = -1;
    std::string seen;
    std::string picture;
    mapgl::MapFrame frame;
};

struct RdScene {
    bool onMap = false;
    bool done = false;
    bool openAsked = false;
    int frames = 0;
    std::vector<RdShot> shots;
    SViewRect pane{};
    std::vector<int> cities;
    bool decided = false;
    std::vector<int> goldAfter;
    std::vector<int> foodAfter;
    std::string failure;
};
RdScene g_rd;

void RdFail(const std::string& why) {
    if (g_rd.failure.empty()) g_rd.failure = why;
    g_rd.done = true;
    RequestQuit();
}

CCmdSaibunpaiDlgBase* RdDialog() { return GetOpenSaibunpaiDlg(); }
CCmnSelectStageSaibunpaiWinBase* RdWindow() { return RdDialog() != nullptr ? RdDialog()->StageWindow() : nullptr; }
const CSaibunpaiCityList& RdPlan() { return GetStrategyWinMgr().m_SaibunpaiList; }

void RdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_rd.done) return true;
        if (condition()) {
            g_rd.frames = 0;
            return true;
        }
        if (++g_rd.frames > kRdWaitFrames) {
            g_rd.frames = 0;
            RdFail("waited in vain for " + what);
        }
        return g_rd.done;
    });
    player.QueueFrames(kRdSettleFrames);
}

void RdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_rd.done) next();
        return true;
    });
}

void RdClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        RdFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

// The whole presented frame against the reference, with the pools as they stood.
void RdShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        // The pointer off the buttons, so that no hover face stands in the picture.
        tour::GetScriptedPlayer().QueueMove(kRdWidth / 2, 8);
        return true;
    });
    player.QueueFrames(4);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_rd.done) return true;
        if (!mapgl::FrameRead() && ++g_rd.frames <= kRdWaitFrames) return false;
        g_rd.frames = 0;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, r, kRdGridColumns, kRdGridRows), kRdGridTolerance);
        RdShot shot{name, RdPlan().poolGold, RdPlan().poolFood, check.off, check.seen, "", frame};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        if (const CCmnSelectStageSaibunpaiWinBase* w = RdWindow()) g_rd.pane = w->pane.GetAbsoluteRect();
        g_rd.shots.push_back(std::move(shot));
        return true;
    });
}

// The camera over the middle of the cities in the plan, far enough out for all their plates.
void RdOverTheCities() {
    tour::GetScriptedPlayer().Queue([] {
        if (g_rd.done) return true;
        float sx = 0.0f;
        float sz = 0.0f;
        int n = 0;
        for (const SSaibunpaiCityEntry& e : RdPlan().cities) {
            const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(e.city));
            if (place == nullptr) continue;
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            place->GetWorldPosition(&x, &y, &z);
            sx += x;
            sz += z;
            ++n;
        }
        for (const SSaibunpaiCityEntry& e : RdPlan().cities) g_rd.cities.push_back(e.city);
        if (n == 0) {
            RdFail("no city in the redistribution");
            return true;
        }
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{sx / static_cast<float>(n), 0.0f, sz / static_cast<float>(n), 1.0f},
                                        GetZoomLevelDistance(kRdZoom), 0.0);
        return true;
    });
    tour::GetScriptedPlayer().QueueFrames(kRdSettleFrames);
}

void RdPhaseSpread() {
    RdClick(RdWindow() != nullptr ? &RdWindow()->pane.buttons[1] : nullptr, "spread-over-all button");
    RdWaitFor([] { return RdPlan().poolGold == 0 && RdPlan().poolFood == 0 && RdWindow() != nullptr &&
                          RdWindow()->buttonSet.buttons[0].IsEnabled(); },
              "the pools spread and decide open");
    RdShoot("saibunpai_spread");
    RdThen([] {
        RdClick(RdWindow() != nullptr ? &RdWindow()->buttonSet.buttons[0] : nullptr, "decide button");
        RdWaitFor([] { return RdDialog() == nullptr; }, "the redistribution to close");
    });
}

void RdPhasePool() {
    RdClick(RdWindow() != nullptr ? &RdWindow()->pane.buttons[0] : nullptr, "pool-everything button");
    RdWaitFor([] { return RdPlan().poolGold > 0 && RdPlan().poolFood > 0; }, "everything pooled");
    RdShoot("saibunpai_pooled");
    RdThen(&RdPhaseSpread);
}

void RdPhaseOpen() {
    RdWaitFor([] { return RdWindow() != nullptr && GetStrategyWinMgr().m_TargetPickActive; }, "the redistribution on the map");
    RdOverTheCities();
    RdShoot("saibunpai_open");
    RdThen(&RdPhasePool);
}

// The redistribution runs from the map's pass, as the supplies menu runs it.
void RdOpen() {
    g_rd.openAsked = false;
    g_rd.decided = RunForceCommand(kRdCommand) == EForceRun::kRan;
    for (const int id : g_rd.cities) {
        const CCity* city = FindCity(id);
        if (city == nullptr) continue;
        g_rd.goldAfter.push_back(city->kin);
        g_rd.foodAfter.push_back(city->hyourou);
    }
    if (g_rd.done) return;
    g_rd.done = true;
    RequestQuit();
}

void RdAfterPass() {
    if (g_rd.done) return;
    if (g_rd.openAsked) {
        RdOpen();
        return;
    }
    if (g_rd.onMap) return;
    g_rd.onMap = true;
    tour::GetScriptedPlayer().QueueFrames(kRdSettleFrames);
    tour::GetScriptedPlayer().Queue([] {
        g_rd.openAsked = true;
        return true;
    });
    RdThen(&RdPhaseOpen);
}

void RdCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kRdFrameLimit || g_rd.done) return;
    RdFail("the scene did not come to its end");
}

class SaibunpaiDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_rd = RdScene{};
        mapgl::MapGameOptions options;
        options.home = "saibunpai_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &RdAfterPass;
        options.everyFrame = &RdCheckFrameLimit;
        options.desktopWidth = kRdWidth;
        options.desktopHeight = kRdHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(SaibunpaiDlgGlTest, OnTheMapThePoolsFillAndEmptyOverTheCitiesThenDecideHandsOutTheAmounts) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_rd.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_rd.failure.empty()) << g_rd.failure;
    ASSERT_EQ(g_rd.shots.size(), 3u);
    for (const RdShot& s : g_rd.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    EXPECT_EQ(g_rd.shots[0].poolGold, 0);
    EXPECT_GT(g_rd.shots[1].poolGold, 0);
    EXPECT_GT(g_rd.shots[1].poolFood, 0);
    EXPECT_EQ(g_rd.shots[2].poolGold, 0);
    EXPECT_EQ(g_rd.shots[2].poolFood, 0);
    // The pools' pane shows what it holds: it changes as everything is pooled and again as it is
    // spread.
    ASSERT_GT(g_rd.pane.width, 0);
    const auto paneOf = [](const RdShot& s) { return mapgl::PixelsOf(s.frame, g_rd.pane); };
    EXPECT_GT(mapgl::ChangedShare(paneOf(g_rd.shots[0]), paneOf(g_rd.shots[1])), 0.0) << "the pane as everything is pooled";
    EXPECT_GT(mapgl::ChangedShare(paneOf(g_rd.shots[1]), paneOf(g_rd.shots[2])), 0.0) << "the pane as it is spread";
    // Off the pane, the plates over the cities change with their planned amounts.
    const SViewRect map{0, 0, kRdWidth, g_rd.pane.y};
    const auto mapOf = [&map](const RdShot& s) { return mapgl::PixelsOf(s.frame, map); };
    EXPECT_GT(mapgl::ChangedShare(mapOf(g_rd.shots[0]), mapOf(g_rd.shots[1])), 0.0) << "the plates as everything is pooled";
    EXPECT_TRUE(g_rd.decided) << "the redistribution was not decided";
    ASSERT_EQ(g_rd.goldAfter.size(), 3u);
    for (std::size_t i = 1; i < g_rd.goldAfter.size(); ++i) {
        EXPECT_EQ(g_rd.goldAfter[i], g_rd.goldAfter[0]) << "city " << i << " of the plan";
        EXPECT_EQ(g_rd.foodAfter[i], g_rd.foodAfter[0]) << "city " << i << " of the plan";
    }
    EXPECT_EQ(GetOpenSaibunpaiDlg(), nullptr);
}

}  // namespace
}  // namespace zorel::test::saibunpai_scene
