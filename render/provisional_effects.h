// Stand-in until the game-side rendering is built.
// The effects the march starts on the map (the smoke over a place under attack,
// an army's own effects). Until the game-side rendering plays them, each start is recorded and
// handed a handle of its own; a handle runs until it is stopped.
#pragma once

#include <cstdint>
#include <vector>

// The handle of the effect kind started at the world point (never 0).
std::int32_t PlayEffectAt(int kind, float x, float y, float z, float scale);
[[nodiscard]] bool IsEffectRunning(std::int32_t handle);
void StopEffect(std::int32_t handle);

struct SProvisionalEffect {
    int kind = 0;
    std::int32_t handle = 0;
    bool running = false;
};
// The effects started since the last reset, in order.
[[nodiscard]] std::vector<SProvisionalEffect>& ProvisionalEffects();
