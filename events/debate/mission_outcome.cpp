// The mission amounts.
#include "events/debate/mission_outcome.h"

#include <array>
#include <cstddef>

#include "data/ninmujou.h"

namespace {

constexpr int kMissionFirstKind = 30;
constexpr int kMissionGoodwillKind = 30;
constexpr std::array<int, 6> kMissionAmounts{1000, 3000, 5000, 4000, 3000, 5000};

}  // namespace

int GetMissionAmount(int kind) {
    const int n = kind - kMissionFirstKind;
    return n >= 0 && n < static_cast<int>(kMissionAmounts.size()) ? kMissionAmounts[static_cast<std::size_t>(n)] : 0;
}

int GetMissionThreshold(int kind) { return GetMissionAmount(kind) * 70 / 100; }

bool IsMissionValueNearAmount(int value, const CNinmujou* letter) {
    if (letter == nullptr || letter->letterKind == kMissionGoodwillKind) return false;
    const int amount = GetMissionAmount(letter->letterKind);
    return value >= GetMissionThreshold(letter->letterKind) && value < amount;
}
