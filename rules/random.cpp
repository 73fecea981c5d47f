/*
 * Hashes the date, the game's key and the caller's keys into a seed, then steps a 32-bit linear
 * congruential generator from it; no state is kept between calls.
 */
#include "rules/random.h"

#include <cstdint>

#include "data/game.h"

namespace {

constexpr std::uint32_t kMultiplier = 69069;

}  // namespace

int SeededRandom(int n, int period, int k1, int k2, int k3, int k4, int k5) {
    if (n <= 1) return 0;
    if (period <= 0) period = 1;
    const CGame& game = GetGameData();
    // With a period of 30, days 0 to 29 share quotient 0 and day 30 starts a new draw.
    const std::uint32_t q = static_cast<std::uint32_t>(game.state.dayCount) / static_cast<std::uint32_t>(period);

    // Every product keeps its low 32 bits; a key of -1 makes its factor 0.
    std::uint32_t x = q + 1;
    x *= static_cast<std::uint32_t>(game.state.randomKey) + 1;
    x *= static_cast<std::uint32_t>(k1) + 1;
    x *= static_cast<std::uint32_t>(k2) + 1;
    x *= static_cast<std::uint32_t>(k3) + 1;
    x *= static_cast<std::uint32_t>(k4) + 1;
    // Added after the product, so k5 still counts when another key is -1.
    x += static_cast<std::uint32_t>(k5);

    std::uint32_t s = x * kMultiplier + 69070;
    const std::uint32_t skips = (s >> 16) % 100;
    for (std::uint32_t i = 0; i < skips; ++i) s = s * kMultiplier + 1;
    const std::uint32_t s1 = s * kMultiplier + 1;
    const std::uint32_t s2 = s1 * kMultiplier + 1;
    // Joins the high halves of two steps, as the low bits of such a generator repeat quickly.
    const std::uint32_t v = (s1 & 0xFFFF0000u) | (s2 >> 16);
    return static_cast<int>(v % static_cast<std::uint32_t>(n));
}

int SeededRandomOfDay(int n, int k1, int k2, int k3, int k4, int k5) {
    return SeededRandom(n, 1, k1, k2, k3, k4, k5);
}
