// The scenes that shoot into the player's battle as he sees it, on SDL's offscreen driver: the
// battle is reached as in the battle scene (an enemy army meets the player's on the road out of
// his city), and thirty passes after it runs the case shoots across the battle camera's view. The
// battle's clock stands (no speed is chosen), so the scene steps the flights itself, a pass at a
// time; a few passes later it reads the presented frame and hands the case each of its pixels
// beside the one the frame before the shot showed there.
//
// A scene runs the whole game once: a process of its own (as ctest runs it).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/war_projectiles.h"
#include "tests/screens/gl/map_game_fixture.h"

namespace zorel::test::battle_shot {

// The point `distance` before the battle camera's eye along its view, and the level direction
// to the view's right (x, z).
struct SViewAhead {
    SProjectilePoint centre;
    float sideX = 0.0f;
    float sideZ = 0.0f;
};
// False while the view has no length or looks straight down.
[[nodiscard]] bool LookAhead(float distance, SViewAhead* out);

// A colour channel (shift 0 blue, 8 green, 16 red).
[[nodiscard]] int Channel(std::uint32_t c, int shift);
// At least 30 off the pixel before in some channel.
[[nodiscard]] bool ChangedFrom(std::uint32_t now, std::uint32_t was);

struct SShotScene {
    // The case's folders and the name its frame is kept under.
    const char* home = "";
    const char* picture = "";
    // The passes after the shot before the frame is read, and the flights' battle steps a pass.
    int passes = 0;
    std::uint32_t steps = 0;
    // The shot, once the battle has run thirty passes: false when it did not fly.
    bool (*shoot)() = nullptr;
    // Each pixel of the frame read after the shot, with the one before it.
    void (*look)(std::uint32_t now, std::uint32_t was) = nullptr;
};

struct SShotResult {
    bool shot = false;
    // The frame after the shot was read.
    bool frames = false;
    std::string picture;
    std::string failure;
};

class BattleShotGlTest : public ::testing::Test {
protected:
    // Starts the game for the scene at 1280 x 720.
    void StartScene(const SShotScene& scene);
    void TearDown() override;
    // Plays the game until the scene ends; what it saw.
    [[nodiscard]] static const SShotResult& Play();

private:
    mapgl::MapGameRun run_;
};

}  // namespace zorel::test::battle_shot
