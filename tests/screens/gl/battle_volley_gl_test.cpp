// A volley of arrows in the player's battle as he sees it, on SDL's offscreen driver: the battle is
// reached as in the battle scene (the two armies meet on the road), and once it runs a volley of
// forty arrows is loosed across the battle camera's view, close before its eye.
// The battle's clock stands (no speed is chosen), so the test steps the flights, as a paused
// battle's arrows fly on. The presented frame a few passes later shows the arrows' grey trails where the frame before the
// volley showed the field: grey pixels brighter than the grass, changed from the frame before.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "data/game.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_volley {
namespace {

constexpr int kBvlFrameLimit = 20000;
constexpr int kBvlBattlePasses = 30;
constexpr int kBvlVolleyPasses = 4;
constexpr int kBvlSettleFrames = 5;
constexpr int kBvlTroops = 3000;
constexpr int kBvlEnemyOfficer = 8;
constexpr int kBvlArrows = 40;

enum class BvlPhase { ToMap, Marching, InBattle, Volley, Done };

struct BvlScene {
    BvlPhase phase = BvlPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int passes = 0;
    std::vector<std::uint32_t> before;
    int width = 0;
    int height = 0;
    int launched = 0;
    int trailPixels = 0;
    bool frames = false;
    std::string picture;
    std::string failure;
};
BvlScene g_bvl;

std::vector<std::uint32_t> BvlPixels(const mapgl::MapFrame& frame) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < static_cast<int>(frame.height); ++y)
        for (int x = 0; x < static_cast<int>(frame.width); ++x) pixels.push_back(probe.At(x, y) & 0xFFFFFFu);
    return pixels;
}

int BvlChannel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A trail's pixel: grey (its channels within 16 of each other), brighter than 120, and at least
// 30 off the frame before the volley.
bool BvlIsTrailPixel(std::uint32_t now, std::uint32_t was) {
    const int r = BvlChannel(now, 16);
    const int g = BvlChannel(now, 8);
    const int b = BvlChannel(now, 0);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 16 || std::min({r, g, b}) < 120) return false;
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) gap = std::max(gap, std::abs(BvlChannel(now, shift) - BvlChannel(was, shift)));
    return gap >= 30;
}

void BvlFail(const std::string& why) {
    g_bvl.failure = why;
    g_bvl.phase = BvlPhase::Done;
    RequestQuit();
}

// Forty arrows across the view 300 in front of the eye, each from 150 on one side to 150 on the
// other, 6 apart in height.
int BvlLoose() {
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    if (projectiles == nullptr) return 0;
    const vhgl::S_CAMERA& view = GetMainView();
    const float fx = view.target.x - view.eye.x;
    const float fy = view.target.y - view.eye.y;
    const float fz = view.target.z - view.eye.z;
    const float len = std::sqrt(fx * fx + fy * fy + fz * fz);
    const float flat = std::hypot(fx, fz);
    if (len < 1.0f || flat < 1.0f) return 0;
    const float sx = -fz / flat;
    const float sz = fx / flat;
    const SProjectilePoint centre{view.eye.x + 300.0f * fx / len, view.eye.y + 300.0f * fy / len, view.eye.z + 300.0f * fz / len};
    int n = 0;
    for (int k = 0; k < kBvlArrows; ++k) {
        // The trails are drawn 100 above their flight.
        const float h = 6.0f * static_cast<float>(k) - 120.0f - 100.0f;
        const SProjectilePoint from{centre.x - 150.0f * sx, centre.y + h, centre.z - 150.0f * sz};
        const SProjectilePoint to{centre.x + 150.0f * sx, centre.y + h, centre.z + 150.0f * sz};
        n += projectiles->Launch(from, to, 0.0f, false, -1, -1, -1.0f, 1.0f) ? 1 : 0;
    }
    return n;
}

bool BvlPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_bvl.launches = BattleLaunchesOutOfPlayersCity(day, hour, kBvlEnemyOfficer, kBvlTroops);
    return !g_bvl.launches.empty();
}

void BvlAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_bvl.phase) {
    case BvlPhase::ToMap:
        if (!BvlPlanLaunches()) return BvlFail("the player's officer stands in no city with a neighbour");
        g_bvl.phase = BvlPhase::Marching;
        return;
    case BvlPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_bvl.phase = BvlPhase::InBattle;
        return;
    case BvlPhase::InBattle: {
        if (mode == nullptr || mode->state != kWarStateRun) return BvlFail("the battle ended on its own");
        if (++g_bvl.passes < kBvlBattlePasses) return;
        if (!mapgl::ReadFrameAfter(kBvlSettleFrames)) return BvlFail("the battle's frame was not read");
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        g_bvl.before = BvlPixels(frame);
        g_bvl.width = static_cast<int>(frame.width);
        g_bvl.height = static_cast<int>(frame.height);
        g_bvl.launched = BvlLoose();
        g_bvl.passes = 0;
        g_bvl.phase = BvlPhase::Volley;
        return;
    }
    case BvlPhase::Volley: {
        // The battle's clock stands until its speed is chosen; the arrows fly on all the same, a
        // step a pass.
        if (CWarProjectileManager* projectiles = GetWarProjectileManager()) projectiles->Step(0);
        if (++g_bvl.passes < kBvlVolleyPasses) return;
        g_bvl.frames = mapgl::ReadFrameAfter(kBvlSettleFrames);
        if (g_bvl.frames) {
            const mapgl::MapFrame& frame = mapgl::ShownFrame();
            const std::vector<std::uint32_t> after = BvlPixels(frame);
            for (std::size_t i = 0; i < after.size() && i < g_bvl.before.size(); ++i)
                g_bvl.trailPixels += BvlIsTrailPixel(after[i], g_bvl.before[i]) ? 1 : 0;
            g_bvl.picture = mapgl::KeepFrame(frame, "battle_volley");
        }
        g_bvl.phase = BvlPhase::Done;
        RequestQuit();
        return;
    }
    case BvlPhase::Done:
        return;
    }
}

void BvlOnHour(int hour) {
    if (g_bvl.phase == BvlPhase::Marching) RunMarchScriptHour(g_bvl.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void BvlCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBvlFrameLimit || g_bvl.phase == BvlPhase::Done) return;
    BvlFail("the scene did not come to its end");
}

class BattleVolleyGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bvl = BvlScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_volley_home";
        options.clockSpeed = 2;
        options.afterPass = &BvlAfterPass;
        options.onHour = &BvlOnHour;
        options.everyFrame = &BvlCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleVolleyGlTest, AVolleyAcrossTheViewLeavesGreyTrailsInThePresentedFrame) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_bvl.failure.empty()) << g_bvl.failure;
    EXPECT_EQ(g_bvl.launched, kBvlArrows);
    ASSERT_TRUE(g_bvl.frames);
    EXPECT_GE(g_bvl.trailPixels, 200) << "the trails in " << g_bvl.picture;
}

}  // namespace
}  // namespace zorel::test::battle_volley
