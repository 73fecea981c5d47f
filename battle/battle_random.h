// The battle's own random draws. One generator serves every chance decision of a battle fought
// in battle mode; the root's frame update reseeds it at every battle frame from the game's key,
// the battle base and the battle time, so that the same key and the same orders give the same
// battle, and a saved battle needs nothing of its own to draw the same again. Main thread only.
#pragma once

#include <cstdint>

class CBattleRandom {
public:
    // The state for a frame: a mix of the game's key, the battle base id and the battle time.
    [[nodiscard]] static std::uint32_t SeedFor(std::uint32_t key, int battleBase, int battleTime);

    void Seed(std::uint32_t seed) { state_ = seed; }
    [[nodiscard]] std::uint32_t State() const { return state_; }
    // The next 32 bits.
    [[nodiscard]] std::uint32_t Next();
    // A number in [0, n); 0 when n is 1 or less.
    [[nodiscard]] int Below(int n);
    // A number in [0, 1).
    [[nodiscard]] float Unit();

private:
    std::uint32_t state_ = 0;
};

[[nodiscard]] CBattleRandom& GetBattleRandom();
// Seeds the battle generator for the current frame from the game data (its key, the battle
// record's base and time).
void ReseedBattleRandom();
// The battle generator's draw in [0, n); what the battle's rules use instead of the run time's
// generator.
[[nodiscard]] int NextBattleRandom(int n);
