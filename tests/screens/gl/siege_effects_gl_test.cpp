// The siege weapons' demo effects in the player's battle as he sees it, on SDL's offscreen
// driver: once the battle runs (battle_shot_scene.h), a thrower's stone of grade 1 is launched
// slowly across the battle camera's view, 250 before its eye, and a ram's blow of grade 1 raises
// its dust beside it. The presented frame a few passes later shows the stone as a burning orange
// ball and the blow as sandy dust, where the frame before showed the field.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/war_effect_slots.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "tests/screens/gl/battle_shot_scene.h"

namespace zorel::test::siege_effects {
namespace {

using battle_shot::Channel;

constexpr int kSefShotPasses = 8;
// A thrower's stone of grade 1 and a ram's blow of grade 1.
constexpr int kSefStone = 169;
constexpr int kSefBlow = 166;

int g_sefBurning = 0;
int g_sefDusty = 0;

// The burning ball: strong red, green well below it, little blue.
bool SefIsBurning(std::uint32_t c) {
    const int r = Channel(c, 16);
    const int g = Channel(c, 8);
    const int b = Channel(c, 0);
    return r >= 180 && r - g >= 40 && r - b >= 110;
}

// The sandy dust: red above green above blue, none of them strong, and not the grass's green.
bool SefIsDusty(std::uint32_t c) {
    const int r = Channel(c, 16);
    const int g = Channel(c, 8);
    const int b = Channel(c, 0);
    return r >= 110 && r < 230 && r >= g + 8 && g >= b + 8 && r - b < 110;
}

// The stone from 120 left of the view's centre line to 120 right, 250 before the eye, slowly and
// level, above the line; the dust of the blow as far before the eye, 60 to the right and below.
bool SefLaunch() {
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    battle_shot::SViewAhead ahead;
    if (projectiles == nullptr || !battle_shot::LookAhead(250.0f, &ahead)) return false;
    const SProjectilePoint& centre = ahead.centre;
    const float sx = ahead.sideX;
    const float sz = ahead.sideZ;
    const SProjectilePoint from{centre.x - 120.0f * sx, centre.y + 40.0f, centre.z - 120.0f * sz};
    const SProjectilePoint to{centre.x + 120.0f * sx, centre.y + 40.0f, centre.z + 120.0f * sz};
    if (!projectiles->Launch(from, to, 0.0f, true, kSefStone, -1, -1.0f, 0.25f)) return false;
    CWarEffectSlots::PlayEffectOnceOriented(kSefBlow, {centre.x + 60.0f * sx, centre.y - 120.0f, centre.z + 60.0f * sz, 1.0f},
                                            {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 1.0f);
    return true;
}

void SefLook(std::uint32_t now, std::uint32_t was) {
    if (!battle_shot::ChangedFrom(now, was)) return;
    g_sefBurning += SefIsBurning(now) ? 1 : 0;
    g_sefDusty += SefIsDusty(now) ? 1 : 0;
}

class SiegeEffectsGlTest : public battle_shot::BattleShotGlTest {
protected:
    void SetUp() override {
        g_sefBurning = g_sefDusty = 0;
        // The stone is stepped a battle step a pass.
        StartScene({.home = "siege_effects_home", .picture = "siege_effects", .passes = kSefShotPasses, .steps = 1,
                    .shoot = &SefLaunch, .look = &SefLook});
    }
};

TEST_F(SiegeEffectsGlTest, AStoneInFlightBurnsOrangeAndARamsBlowRaisesSandyDust) {
    const battle_shot::SShotResult& seen = Play();
    ASSERT_TRUE(seen.failure.empty()) << seen.failure;
    ASSERT_TRUE(seen.shot);
    ASSERT_TRUE(seen.frames);
    EXPECT_GE(g_sefBurning, 100) << "the burning stone in " << seen.picture;
    EXPECT_GE(g_sefDusty, 100) << "the blow's dust in " << seen.picture;
}

}  // namespace
}  // namespace zorel::test::siege_effects
