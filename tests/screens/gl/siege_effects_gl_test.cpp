// The siege weapons' demo effects in the player's battle as he sees it, on SDL's offscreen
// driver: the battle is reached as in the battle scene (the two armies meet on the road), and
// once it runs a thrower's stone of grade 1 is launched slowly across the battle camera's view,
// 250 before its eye, and a ram's blow of grade 1 raises its dust beside it. The battle's clock
// stands (no speed is chosen), so the test steps the flight itself. The presented frame a few
// passes later shows the stone as a burning orange ball and the blow as sandy dust, where the
// frame before showed the field.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/war_effect_slots.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "data/game.h"
#include "render/view_set.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::siege_effects {
namespace {

constexpr int kSefFrameLimit = 20000;
constexpr int kSefBattlePasses = 30;
constexpr int kSefShotPasses = 8;
constexpr int kSefSettleFrames = 5;
constexpr int kSefTroops = 3000;
constexpr int kSefEnemyOfficer = 8;
// A thrower's stone of grade 1 and a ram's blow of grade 1.
constexpr int kSefStone = 169;
constexpr int kSefBlow = 166;

enum class SefPhase { ToMap, Marching, InBattle, Shot, Done };

struct SefScene {
    SefPhase phase = SefPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int passes = 0;
    std::vector<std::uint32_t> before;
    bool launched = false;
    int burning = 0;
    int dusty = 0;
    bool frames = false;
    std::string picture;
    std::string failure;
};
SefScene g_sef;

std::vector<std::uint32_t> SefPixels(const mapgl::MapFrame& frame) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < static_cast<int>(frame.height); ++y)
        for (int x = 0; x < static_cast<int>(frame.width); ++x) pixels.push_back(probe.At(x, y) & 0xFFFFFFu);
    return pixels;
}

int SefChannel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

bool SefChanged(std::uint32_t now, std::uint32_t was) {
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) gap = std::max(gap, std::abs(SefChannel(now, shift) - SefChannel(was, shift)));
    return gap >= 30;
}

// The burning ball: strong red, green well below it, little blue.
bool SefIsBurning(std::uint32_t c) {
    const int r = SefChannel(c, 16);
    const int g = SefChannel(c, 8);
    const int b = SefChannel(c, 0);
    return r >= 180 && r - g >= 40 && r - b >= 110;
}

// The sandy dust: red above green above blue, none of them strong, and not the grass's green.
bool SefIsDusty(std::uint32_t c) {
    const int r = SefChannel(c, 16);
    const int g = SefChannel(c, 8);
    const int b = SefChannel(c, 0);
    return r >= 110 && r < 230 && r >= g + 8 && g >= b + 8 && r - b < 110;
}

void SefFail(const std::string& why) {
    g_sef.failure = why;
    g_sef.phase = SefPhase::Done;
    RequestQuit();
}

// The stone from 120 left of the view's centre line to 120 right, 250 before the eye, slowly and
// level, above the line; the dust of the blow as far before the eye, 60 to the right and below.
bool SefLaunch() {
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    if (projectiles == nullptr) return false;
    const vhgl::S_CAMERA& view = GetMainView();
    const float fx = view.target.x - view.eye.x;
    const float fy = view.target.y - view.eye.y;
    const float fz = view.target.z - view.eye.z;
    const float len = std::sqrt(fx * fx + fy * fy + fz * fz);
    const float flat = std::hypot(fx, fz);
    if (len < 1.0f || flat < 1.0f) return false;
    const float sx = -fz / flat;
    const float sz = fx / flat;
    const SProjectilePoint centre{view.eye.x + 250.0f * fx / len, view.eye.y + 250.0f * fy / len, view.eye.z + 250.0f * fz / len};
    const SProjectilePoint from{centre.x - 120.0f * sx, centre.y + 40.0f, centre.z - 120.0f * sz};
    const SProjectilePoint to{centre.x + 120.0f * sx, centre.y + 40.0f, centre.z + 120.0f * sz};
    if (!projectiles->Launch(from, to, 0.0f, true, kSefStone, -1, -1.0f, 0.25f)) return false;
    CWarEffectSlots::PlayEffectOnceOriented(kSefBlow, {centre.x + 60.0f * sx, centre.y - 120.0f, centre.z + 60.0f * sz, 1.0f},
                                            {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 1.0f);
    return true;
}

bool SefPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_sef.launches = BattleLaunchesOutOfPlayersCity(day, hour, kSefEnemyOfficer, kSefTroops);
    return !g_sef.launches.empty();
}

void SefAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_sef.phase) {
    case SefPhase::ToMap:
        if (!SefPlanLaunches()) return SefFail("the player's officer stands in no city with a neighbour");
        g_sef.phase = SefPhase::Marching;
        return;
    case SefPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_sef.phase = SefPhase::InBattle;
        return;
    case SefPhase::InBattle: {
        if (mode == nullptr || mode->state != kWarStateRun) return SefFail("the battle ended on its own");
        if (++g_sef.passes < kSefBattlePasses) return;
        if (!mapgl::ReadFrameAfter(kSefSettleFrames)) return SefFail("the battle's frame was not read");
        g_sef.before = SefPixels(mapgl::ShownFrame());
        g_sef.launched = SefLaunch();
        g_sef.passes = 0;
        g_sef.phase = SefPhase::Shot;
        return;
    }
    case SefPhase::Shot: {
        // The battle's clock stands until its speed is chosen: the stone is stepped a battle step
        // a pass.
        if (CWarProjectileManager* projectiles = GetWarProjectileManager()) projectiles->Step(1);
        if (++g_sef.passes < kSefShotPasses) return;
        g_sef.frames = mapgl::ReadFrameAfter(kSefSettleFrames);
        if (g_sef.frames) {
            const mapgl::MapFrame& frame = mapgl::ShownFrame();
            const std::vector<std::uint32_t> after = SefPixels(frame);
            for (std::size_t i = 0; i < after.size() && i < g_sef.before.size(); ++i) {
                if (!SefChanged(after[i], g_sef.before[i])) continue;
                g_sef.burning += SefIsBurning(after[i]) ? 1 : 0;
                g_sef.dusty += SefIsDusty(after[i]) ? 1 : 0;
            }
            g_sef.picture = mapgl::KeepFrame(frame, "siege_effects");
        }
        g_sef.phase = SefPhase::Done;
        RequestQuit();
        return;
    }
    case SefPhase::Done:
        return;
    }
}

void SefOnHour(int hour) {
    if (g_sef.phase == SefPhase::Marching) RunMarchScriptHour(g_sef.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void SefCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kSefFrameLimit || g_sef.phase == SefPhase::Done) return;
    SefFail("the scene did not come to its end");
}

class SiegeEffectsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sef = SefScene{};
        mapgl::MapGameOptions options;
        options.home = "siege_effects_home";
        options.clockSpeed = 2;
        options.afterPass = &SefAfterPass;
        options.onHour = &SefOnHour;
        options.everyFrame = &SefCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(SiegeEffectsGlTest, AStoneInFlightBurnsOrangeAndARamsBlowRaisesSandyDust) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sef.failure.empty()) << g_sef.failure;
    ASSERT_TRUE(g_sef.launched);
    ASSERT_TRUE(g_sef.frames);
    EXPECT_GE(g_sef.burning, 100) << "the burning stone in " << g_sef.picture;
    EXPECT_GE(g_sef.dusty, 100) << "the blow's dust in " << g_sef.picture;
}

}  // namespace
}  // namespace zorel::test::siege_effects
