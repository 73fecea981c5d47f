/*
 * Two switches turn a letter kind into fixed reward values; they keep no state, and a kind outside
 * the lists falls to the default.
 */
#include "turn/provisional_ninmujou_kinds.h"

namespace {
constexpr int kWorkRate = 60;
}  // namespace

// Kind 20 has no rate here (-1), although GetNinmujouKindReward gives it 60 for entry 0.
int GetNinmujouKindRewardRate(int letterKind) {
    switch (letterKind) {
        case 0:
        case 1:
        case 2:
        case 11:
        case 12:
            return kWorkRate;
        default:
            return -1;
    }
}

// Kind 21 gives -30 for entry 0 and 300 for entry 1, while kind 0 gives 60 and then 0.
int GetNinmujouKindReward(int letterKind, int entry) {
    if (entry == 0) {
        switch (letterKind) {
            case 0: case 1: case 2: case 11: case 12: case 20: return kWorkRate;
            case 21: case 22: case 23: return -30;
            case 25: case 30: case 31: case 32: case 33: case 34: case 35: return -20;
            default: return 0;
        }
    }
    if (entry != 1) return 0;
    switch (letterKind) {
        case 20: return 60;
        case 21: return 300;
        case 22: return 500;
        case 23: return 200;
        case 25: return 200;
        case 30: return 300;
        case 31: return 1300;
        case 32: return 2000;
        case 33: return 500;
        case 34: return 1000;
        case 35: return 2000;
        default: return 0;
    }
}
