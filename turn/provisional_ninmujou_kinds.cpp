#include "turn/provisional_ninmujou_kinds.h"

namespace {
constexpr int kWorkRate = 60;
}  // namespace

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
