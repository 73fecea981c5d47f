// The provisional standing (see provisional_bushou_standing.h).
#include "rules/provisional_bushou_standing.h"

#include <algorithm>

#include "data/bushou.h"
#include "rules/bushou_getters.h"

namespace {
constexpr int kMaxStanding = 30000;
constexpr int kPerRankClass = 3000;
constexpr int kPerPost = 250;
constexpr int kLowestRankClass = 8;
constexpr int kLowestPost = 12;
}  // namespace

int GetBushouStanding(const CBushou* officer) {
    if (officer == nullptr || GetBushouForceId(officer) < 0) return 0;
    const int rankClass = std::clamp(GetBushouKaikyuu(officer), 0, kLowestRankClass);
    const int post = std::clamp(officer->GetPost(), 0, kLowestPost);
    // Lower class and post numbers score higher: class 2 with post 4 gives 6 * 3000 + 8 * 250 =
    // 20000. The whole post range is worth 3000, exactly one class step, so post never outweighs
    // class.
    return std::min((kLowestRankClass - rankClass) * kPerRankClass + (kLowestPost - post) * kPerPost, kMaxStanding);
}
