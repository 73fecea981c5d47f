// The battle screen's fixed windows as the player sees them, on SDL's offscreen driver at 1280 x
// 720: the battle of the road (as in battle_scene_gl_test.cpp) is reached, and once it has run a
// while the presented frame is read with the windows, then with the windows closed. Inside each
// window's box the picture differs: the clock, the army window (commanders, totals, both sides'
// spirit and troop gauges), the minimap with its dots, camps and view outline, the player's
// face, the key guide and the system buttons, all over the battle's figures. The two pictures are written beside the test's
// output on a mismatch. Then the player clicks his face, the minimap and the plate-style button
// (tests/screens/battle/battle_windows_script.h), and what the clicks left must be what the
// headless twin of the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/screen/battle_sys_buttons.h"
#include "battle/war_field.h"
#include "tests/screens/battle/battle_windows_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::battle_windows {
namespace {

constexpr int kBwFrameLimit = 20000;
constexpr int kBwSettleFrames = 4;
constexpr int kBwWidth = 1280;
constexpr int kBwHeight = 720;

struct BwBox {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int changed = 0;
};

struct BwScene {
    test::CBattleFromMap run;
    test::SBattleWindowsScript script;
    bool looked = false;
    bool read = false;
    std::vector<BwBox> boxes;
    std::string pictures;
};
BwScene g_bw;

int BwChanged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const BwBox& box) {
    int n = 0;
    for (int py = std::max(box.y, 0); py < std::min(box.y + box.h, kBwHeight); ++py) {
        for (int px = std::max(box.x, 0); px < std::min(box.x + box.w, kBwWidth); ++px) {
            const std::size_t i = static_cast<std::size_t>(py) * kBwWidth + static_cast<std::size_t>(px);
            if (i < a.size() && i < b.size() && zorel::probes::SPictureProbe::Distance(a[i], b[i]) > 24) ++n;
        }
    }
    return n;
}

BwBox BwBoxOf(const std::string& name, const CCmnView& view) {
    const SViewPoint at = GetAbsolutePosition(view);
    return BwBox{name, at.x, at.y, view.width, view.height, 0};
}

void BwLookAtTheWindows() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    g_bw.boxes.push_back(BwBoxOf("clock", root->headerWin));
    g_bw.boxes.push_back(BwBoxOf("army window", root->gunzeiInfoWin));
    g_bw.boxes.push_back(BwBoxOf("own gauge", root->gunzeiInfoWin.playerGauge));
    g_bw.boxes.push_back(BwBoxOf("other gauge", root->gunzeiInfoWin.otherGauge));
    g_bw.boxes.push_back(BwBoxOf("own troop gauge", root->gunzeiInfoWin.troopGauges[0]));
    g_bw.boxes.push_back(BwBoxOf("other troop gauge", root->gunzeiInfoWin.troopGauges[1]));
    g_bw.boxes.push_back(BwBoxOf("minimap", root->minimapWin));
    g_bw.boxes.push_back(BwBoxOf("own face", root->userButaiInfoWin.leader));
    g_bw.boxes.push_back(BwBoxOf("key guide", root->keyGuideWin));
    // The system buttons stand on the same layer and go with the others.
    CBattleSystemButtonWin* buttons = test::FindBattleSystemButtons();
    if (buttons != nullptr) g_bw.boxes.push_back(BwBoxOf("system buttons", *buttons));
    if (!mapgl::ReadFrameAfter(1)) return;
    const std::vector<std::uint32_t> with = mapgl::ShownFrame().pixels;
    const std::string withName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_windows_with");
    // The windows taken off their layer, the picture read again, and the windows back.
    root->CloseBattleWindows();
    if (buttons != nullptr) buttons->Close();
    const bool read = mapgl::ReadFrameAfter(kBwSettleFrames);
    const std::vector<std::uint32_t> without = mapgl::ShownFrame().pixels;
    const std::string withoutName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_windows_without");
    root->OpenBattleWindows();
    if (buttons != nullptr) buttons->Open();
    if (!read) return;
    g_bw.read = true;
    for (BwBox& box : g_bw.boxes) box.changed = BwChanged(with, without, box);
    g_bw.pictures = withName + ", " + withoutName;
}

void BwAfterPass() {
    if (!g_bw.run.AfterPass() || g_bw.run.battlePasses < test::SBattleWindowsScript::kWarmUpPasses) return;
    if (!g_bw.looked) {
        g_bw.looked = true;
        BwLookAtTheWindows();
        g_bw.script.NoteWindows();
        return;
    }
    if (g_bw.script.Pass([](int x, int y) { tour::GetScriptedPlayer().QueueClickAt(x, y, 0); })) g_bw.run.End();
}

void BwOnHour(int hour) { g_bw.run.OnHour(hour); }

void BwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBwFrameLimit || g_bw.run.phase == test::CBattleFromMap::Phase::Done) return;
    g_bw.run.Fail("the scene did not come to its end");
}

class BattleWindowsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bw = BwScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_windows_home";
        options.clockSpeed = 2;
        options.afterPass = &BwAfterPass;
        options.onHour = &BwOnHour;
        options.everyFrame = &BwCheckFrameLimit;
        options.desktopWidth = kBwWidth;
        options.desktopHeight = kBwHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleWindowsGlTest, TheFixedWindowsShowOverTheBattle) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bw.run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bw.run.failure.empty()) << g_bw.run.failure;
    ASSERT_TRUE(g_bw.read);
    ASSERT_EQ(g_bw.boxes.size(), 10u);
    for (const BwBox& box : g_bw.boxes) {
        ASSERT_GT(box.w * box.h, 0) << box.name;
        EXPECT_GE(10 * box.changed, box.w * box.h) << box.name << " at " << box.x << ", " << box.y << " in " << g_bw.pictures;
    }
    EXPECT_TRUE(g_bw.script.Finished()) << "the clicks stopped at step " << g_bw.script.step;
    test::ExpectMatchesGolden(g_bw.script.seen, test::kBattleWindowsClicksGolden);
}

}  // namespace
}  // namespace zorel::test::battle_windows
