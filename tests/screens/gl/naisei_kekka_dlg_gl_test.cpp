// The work-result dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: the tour's
// scripted player starts a plain new game; on the map a market work of the player's officer in
// his city is finished and its result shown. The dialog is read back while its last row counts
// and again after a click has completed every row, each against its reference; a right click
// then ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::work_result_scene {
namespace {

constexpr int kWrFrameLimit = 20000;
constexpr int kWrSettleFrames = 40;
constexpr int kWrWaitFrames = 600;
constexpr int kWrGridColumns = 34;
constexpr int kWrGridRows = 18;
constexpr int kWrGridTolerance = 8;
constexpr int kWrWidth = 1280;
constexpr int kWrHeight = 720;

struct WrShot {
    std::string name;
    bool complete = false;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct WrScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<WrShot> shots;
    bool ran = false;
    std::string failure;
};
WrScene g_wr;

void WrFail(const std::string& why) {
    if (g_wr.failure.empty()) g_wr.failure = why;
    g_wr.done = true;
    // The dialog waits on its player: the end of the program ends its run.
    RequestQuit();
}

CNaiseiKekkaDlgBase* WrDialog() { return dynamic_cast<CNaiseiKekkaDlgBase*>(g_CmdDlgTop); }

void WrWaitFor(std::function<bool()> condition, const std::string& what, int settle) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_wr.done) return true;
        if (condition()) {
            g_wr.frames = 0;
            return true;
        }
        if (++g_wr.frames > kWrWaitFrames) {
            g_wr.frames = 0;
            WrFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    if (settle > 0) player.QueueFrames(settle);
}

void WrShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_wr.done) return true;
        if (!mapgl::FrameRead() && ++g_wr.frames <= kWrWaitFrames) return false;
        g_wr.frames = 0;
        const CNaiseiKekkaDlgBase* dialog = WrDialog();
        if (dialog == nullptr) {
            WrFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect area{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kWrGridColumns, kWrGridRows), kWrGridTolerance);
        WrShot shot{name, dialog->IsComplete(), check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_wr.shots.push_back(shot);
        return true;
    });
}

void WrThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_wr.done) next();
        return true;
    });
}

// A market work of the player's officer in his present city, due and finished: the record and
// the result it brought.
SNaiseiKekkaData WrFinishedWork() {
    SNaiseiKekkaData data;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || FindCity(player->GetPresentCityId()) == nullptr) return data;
    CGame& game = GetGameData();
    for (std::size_t i = 0; i < CBushouBehavior::kCount; ++i) {
        CBushouBehavior& record = game.bushouBehaviors[i];
        if (record.kind < CBushouBehavior::kKindCount) continue;
        record.kind = 4;
        record.bushouId = {static_cast<std::int16_t>(player->id), -1, -1};
        record.paramByte = {255, 255};
        data.record = static_cast<int>(i);
        break;
    }
    data.city = player->GetPresentCityId();
    data.kindConstant = 33;
    data.workType = 0;
    data.room = 500;
    data.gain = 60;
    data.plainGain = 45;
    data.goal = 100;
    data.rate = 1000;
    data.actor = player->id;
    return data;
}

void WrPhaseComplete() {
    tour::GetScriptedPlayer().QueueClickAt(kWrWidth / 4, kWrHeight / 2, 0);
    WrWaitFor([] { return WrDialog() != nullptr && WrDialog()->IsComplete(); }, "every row complete", kWrSettleFrames);
    WrShoot("work_result_complete");
    WrThen([] { tour::GetScriptedPlayer().QueueBack(); });
}

void WrAfterPass() {
    if (g_wr.done || g_wr.onMap) return;
    g_wr.onMap = true;
    const SNaiseiKekkaData data = WrFinishedWork();
    if (data.record < 0) {
        WrFail("no player officer in a city, or no free record");
        RequestQuit();
        return;
    }
    still::QueueUntilStill(tour::GetScriptedPlayer(), kWrSettleFrames);
    // The last row's count: every row above it has completed.
    WrWaitFor([] { return WrDialog() != nullptr && WrDialog()->total.IsComplete() && WrDialog()->progress.IsStarted(); },
              "the last row's count", 2);
    WrShoot("work_result_counting");
    WrThen(&WrPhaseComplete);
    // The due handler's run, as the player meets it.
    RunNaiseiKekkaWindow(data);
    GetGameData().bushouBehaviors[static_cast<std::size_t>(data.record)].kind = 255;
    g_wr.ran = true;
    g_wr.done = true;
    RequestQuit();
}

void WrCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kWrFrameLimit || g_wr.done) return;
    WrFail("the scene did not come to its end");
    RequestQuit();
}

class NaiseiKekkaDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_wr = WrScene{};
        mapgl::MapGameOptions options;
        options.home = "work_result_home";
        options.clockSpeed = 0;
        options.afterPass = &WrAfterPass;
        options.everyFrame = &WrCheckFrameLimit;
        options.desktopWidth = kWrWidth;
        options.desktopHeight = kWrHeight;
        started_ = run_.Start(options);
        // The work result is the window pictured here: it runs for real.
        InstallNaiseiKekkaWindowDouble(nullptr);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(NaiseiKekkaDlgGlTest, TheResultCountsAndAClickCompletesIt) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_wr.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_wr.failure.empty()) << g_wr.failure;
    ASSERT_EQ(g_wr.shots.size(), 2u);
    EXPECT_FALSE(g_wr.shots[0].complete) << "read while the last row counts";
    EXPECT_TRUE(g_wr.shots[1].complete);
    for (const WrShot& s : g_wr.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    EXPECT_TRUE(g_wr.ran) << "the right click ended the dialog";
}

}  // namespace
}  // namespace zorel::test::work_result_scene
