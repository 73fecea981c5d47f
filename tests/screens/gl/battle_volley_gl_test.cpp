// A volley of arrows in the player's battle as he sees it, on SDL's offscreen driver: once the
// battle runs (battle_shot_scene.h), a volley of forty arrows is loosed across the battle camera's
// view, close before its eye, and flies on as a paused battle's arrows do. The presented frame a
// few passes later shows the arrows' grey trails where the frame before the volley showed the
// field: grey pixels brighter than the grass, changed from the frame before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "tests/screens/gl/battle_shot_scene.h"

namespace zorel::test::battle_volley {
namespace {

using battle_shot::Channel;

constexpr int kBvlVolleyPasses = 4;
constexpr int kBvlArrows = 40;

int g_bvlLaunched = 0;
int g_bvlTrailPixels = 0;

// A trail's pixel: grey (its channels within 16 of each other), brighter than 120, and at least
// 30 off the frame before the volley.
bool BvlIsTrailPixel(std::uint32_t now, std::uint32_t was) {
    const int r = Channel(now, 16);
    const int g = Channel(now, 8);
    const int b = Channel(now, 0);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 16 || std::min({r, g, b}) < 120) return false;
    return battle_shot::ChangedFrom(now, was);
}

// Forty arrows across the view 300 in front of the eye, each from 150 on one side to 150 on the
// other, 6 apart in height.
bool BvlLoose() {
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    battle_shot::SViewAhead ahead;
    if (projectiles == nullptr || !battle_shot::LookAhead(300.0f, &ahead)) return false;
    const SProjectilePoint& centre = ahead.centre;
    const float sx = ahead.sideX;
    const float sz = ahead.sideZ;
    for (int k = 0; k < kBvlArrows; ++k) {
        // The trails are drawn 100 above their flight.
        const float h = 6.0f * static_cast<float>(k) - 120.0f - 100.0f;
        const SProjectilePoint from{centre.x - 150.0f * sx, centre.y + h, centre.z - 150.0f * sz};
        const SProjectilePoint to{centre.x + 150.0f * sx, centre.y + h, centre.z + 150.0f * sz};
        g_bvlLaunched += projectiles->Launch(from, to, 0.0f, false, -1, -1, -1.0f, 1.0f) ? 1 : 0;
    }
    return g_bvlLaunched > 0;
}

void BvlLook(std::uint32_t now, std::uint32_t was) { g_bvlTrailPixels += BvlIsTrailPixel(now, was) ? 1 : 0; }

class BattleVolleyGlTest : public battle_shot::BattleShotGlTest {
protected:
    void SetUp() override {
        g_bvlLaunched = g_bvlTrailPixels = 0;
        StartScene({.home = "battle_volley_home", .picture = "battle_volley", .passes = kBvlVolleyPasses, .steps = 0,
                    .shoot = &BvlLoose, .look = &BvlLook});
    }
};

TEST_F(BattleVolleyGlTest, AVolleyAcrossTheViewLeavesGreyTrailsInThePresentedFrame) {
    const battle_shot::SShotResult& seen = Play();
    ASSERT_TRUE(seen.failure.empty()) << seen.failure;
    EXPECT_EQ(g_bvlLaunched, kBvlArrows);
    ASSERT_TRUE(seen.frames);
    EXPECT_GE(g_bvlTrailPixels, 200) << "the trails in " << seen.picture;
}

}  // namespace
}  // namespace zorel::test::battle_volley
