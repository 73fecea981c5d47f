/*
 * Plays a new game to a battle on the road, reads a frame, calls the scene's `shoot`, and some
 * passes later reads a second frame so the scene can compare the two pixel by pixel. Three hooks
 * share the one `g_shot`: the pass hook moves its phase along, the hour hook sends the armies out,
 * and the frame hook ends a run that takes too long. `StartScene` must come before `Play`, as it
 * resets that state and installs the hooks.
 */
#include "tests/screens/gl/battle_shot_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/app_main.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "data/game.h"
#include "render/view_set.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_shot {
namespace {

constexpr int kShotFrameLimit = 20000;
constexpr int kShotBattlePasses = 30;
constexpr int kShotSettleFrames = 5;
constexpr int kShotTroops = 3000;
constexpr int kShotEnemyOfficer = 8;

// Phases run in this order; a failure jumps straight to Done, where the hooks do nothing more.
enum class ShotPhase { ToMap, Marching, InBattle, Shot, Done };

struct SShotRun {
    SShotScene scene;
    ShotPhase phase = ShotPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int passes = 0;
    std::vector<std::uint32_t> before;
    SShotResult result;
};
SShotRun g_shot;

// Row by row, so equal indices in two frames of one size are the same point. The top byte is
// masked off, leaving the three colour channels.
std::vector<std::uint32_t> ShotPixels(const mapgl::MapFrame& frame) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < static_cast<int>(frame.height); ++y)
        for (int x = 0; x < static_cast<int>(frame.width); ++x) pixels.push_back(probe.At(x, y) & 0xFFFFFFu);
    return pixels;
}

void ShotFail(const std::string& why) {
    g_shot.result.failure = why;
    g_shot.phase = ShotPhase::Done;
    RequestQuit();
}

// Plans for the coming hour, since the current one has already begun: at hour 23 the launch falls
// on hour 0 of the next day. False means no launch could be planned.
bool ShotPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_shot.launches = BattleLaunchesOutOfPlayersCity(day, hour, kShotEnemyOfficer, kShotTroops);
    return !g_shot.launches.empty();
}

void ShotAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_shot.phase) {
    case ShotPhase::ToMap:
        if (!ShotPlanLaunches()) return ShotFail("the player's officer stands in no city with a neighbour");
        g_shot.phase = ShotPhase::Marching;
        return;
    case ShotPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_shot.phase = ShotPhase::InBattle;
        return;
    case ShotPhase::InBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return ShotFail("the battle ended on its own");
        // Counts up to the 30th pass in battle before the first frame is read; the counter is set
        // back to 0 below to time the flight.
        if (++g_shot.passes < kShotBattlePasses) return;
        if (!still::ReadStillFrame(kShotSettleFrames)) return ShotFail("the battle's frame was not read");
        // Has to be copied before `shoot` runs, or the shot could already be in the picture it is
        // compared with.
        g_shot.before = ShotPixels(mapgl::ShownFrame());
        g_shot.result.shot = g_shot.scene.shoot();
        g_shot.passes = 0;
        g_shot.phase = ShotPhase::Shot;
        return;
    case ShotPhase::Shot: {
        // The battle's clock stands until its speed is chosen; the flights go on all the same.
        if (CWarProjectileManager* projectiles = GetWarProjectileManager()) projectiles->Step(g_shot.scene.steps);
        if (++g_shot.passes < g_shot.scene.passes) return;
        g_shot.result.frames = still::ReadStillFrame(kShotSettleFrames);
        // A failed read leaves `failure` empty and `look` uncalled, so callers must check `frames`
        // too.
        if (g_shot.result.frames) {
            const mapgl::MapFrame& frame = mapgl::ShownFrame();
            const std::vector<std::uint32_t> after = ShotPixels(frame);
            for (std::size_t i = 0; i < after.size() && i < g_shot.before.size(); ++i)
                g_shot.scene.look(after[i], g_shot.before[i]);
            g_shot.result.picture = mapgl::KeepFrame(frame, g_shot.scene.picture);
        }
        g_shot.phase = ShotPhase::Done;
        RequestQuit();
        return;
    }
    case ShotPhase::Done:
        return;
    }
}

void ShotOnHour(int hour) {
    if (g_shot.phase == ShotPhase::Marching) RunMarchScriptHour(g_shot.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void ShotCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kShotFrameLimit || g_shot.phase == ShotPhase::Done) return;
    ShotFail("the scene did not come to its end");
}

}  // namespace

// The side vector is the level part of the view turned a quarter and scaled to length one. With a
// view of (0, -30, 40), length 50, and distance 100, the centre is the eye plus (0, -60, 80) and
// the side is (-1, 0).
bool LookAhead(float distance, SViewAhead* out) {
    const vhgl::S_CAMERA& view = GetMainView();
    const float fx = view.target.x - view.eye.x;
    const float fy = view.target.y - view.eye.y;
    const float fz = view.target.z - view.eye.z;
    const float len = std::sqrt(fx * fx + fy * fy + fz * fz);
    const float flat = std::hypot(fx, fz);
    // A view straight up or down has no level direction to divide by; `out` is then left
    // untouched.
    if (len < 1.0f || flat < 1.0f) return false;
    out->sideX = -fz / flat;
    out->sideZ = fx / flat;
    out->centre = {view.eye.x + distance * fx / len, view.eye.y + distance * fy / len, view.eye.z + distance * fz / len};
    return true;
}

int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// The widest channel gap decides: 0x10 against 0x30 in one channel is 32 and counts, 0x10 against
// 0x20 is 16 and does not.
bool ChangedFrom(std::uint32_t now, std::uint32_t was) {
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) gap = std::max(gap, std::abs(Channel(now, shift) - Channel(was, shift)));
    return gap >= 30;
}

void BattleShotGlTest::StartScene(const SShotScene& scene) {
    g_shot = SShotRun{};
    g_shot.scene = scene;
    mapgl::MapGameOptions options;
    options.home = scene.home;
    options.clockSpeed = 2;
    options.afterPass = &ShotAfterPass;
    options.onHour = &ShotOnHour;
    options.everyFrame = &ShotCheckFrameLimit;
    options.desktopWidth = 1280;
    options.desktopHeight = 720;
    ASSERT_TRUE(run_.Start(options));
}

void BattleShotGlTest::TearDown() { run_.Stop(); }

// The reference points into `g_shot`, so the next `StartScene` overwrites what it shows.
const SShotResult& BattleShotGlTest::Play() {
    mapgl::MapGameRun::Play();
    return g_shot.result;
}

}  // namespace zorel::test::battle_shot
