/*
 * Reads the reward table behind index checks, with two shortcuts into grade 0 that differ in what
 * they return when there is no rate.
 */
#include "rules/ninmu_reward_rates.h"

#include <cstddef>

bool GetNinmuRewardRate(int kind, int grade, int row, int* rate) {
    if (kind < 0 || kind >= 60 || grade < 0 || grade >= 3 || row < 0 || row >= 4) return false;
    const SNinmuRewardRate& r =
        NinmuRewardRateTable[static_cast<std::size_t>(kind)][static_cast<std::size_t>(grade)][static_cast<std::size_t>(row)];
    if (!r.has) return false;
    if (rate != nullptr) *rate = r.rate;
    return true;
}

int GetNinmujouKindRewardRate(int letterKind) {
    int rate = -1;
    // -1 is free to mean no rate because no table entry holds it.
    return GetNinmuRewardRate(letterKind, 0, 0, &rate) ? rate : -1;
}

int GetNinmujouKindReward(int letterKind, int entry) {
    int rate = 0;
    if (entry != 0 && entry != 1) return 0;
    return GetNinmuRewardRate(letterKind, 0, entry, &rate) ? rate : 0;
}
