/*
 * Mixes the game's key, the battle base id and the battle time into the state of one shared
 * xorshift generator. ReseedBattleRandom overwrites that state, so later draws depend only on
 * those three values and on the draws made since.
 */
#include "battle/battle_random.h"

#include "battle/battle_records.h"
#include "data/game.h"
#include "march/battlefield.h"

namespace {

CBattleRandom g_battleRandom;

// A 32-bit finaliser: every input bit reaches every output bit.
std::uint32_t MixBattleSeed(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

}  // namespace

std::uint32_t CBattleRandom::SeedFor(std::uint32_t key, int battleBase, int battleTime) {
    std::uint32_t v = MixBattleSeed(key ^ 0x9e3779b9u);
    // Mixing between the two values makes their order count; a plain XOR would seed base 3, time 5
    // like base 5, time 3.
    v = MixBattleSeed(v ^ static_cast<std::uint32_t>(battleBase));
    return MixBattleSeed(v ^ static_cast<std::uint32_t>(battleTime));
}

// A xorshift step over the state; a state of 0 is moved off the fixed point first.
std::uint32_t CBattleRandom::Next() {
    if (state_ == 0) state_ = 0x6d2b79f5u;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

int CBattleRandom::Below(int n) {
    if (n <= 1) return 0;
    return static_cast<int>(Next() % static_cast<std::uint32_t>(n));
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, never 1.
float CBattleRandom::Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

CBattleRandom& GetBattleRandom() { return g_battleRandom; }

void ReseedBattleRandom() {
    const CGame& game = GetGameData();
    g_battleRandom.Seed(CBattleRandom::SeedFor(game.state.randomKey, battle_field::GetBattleBaseId(game.battle),
                                               battle_field::GetBattleTime(game.battle)));
}

int NextBattleRandom(int n) { return g_battleRandom.Below(n); }
