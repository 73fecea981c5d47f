/*
 * Checks the ids and the pending introductions before the relation levels, so the officer table is
 * indexed only with an id already known to be in range.
 */
#include "rules/provisional_bushou_introduce.h"

#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/command_state.h"

namespace {

constexpr int kIntroduceOfficerCount = 1300;

bool IntroduceValid(int id) { return id >= 0 && id < kIntroduceOfficerCount; }

int IntroduceLevel(int from, int to) {
    return GetBushouRelationLevelById(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
}

}  // namespace

bool CanBushouIntroduce(int a, int b, int x) {
    if (!IntroduceValid(a) || !IntroduceValid(b) || !IntroduceValid(x) || x == a || x == b) return false;
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (GetPlayerIntroducedId(slot) == x) return false;
    // Levels are read per direction: x needs 3 towards a, while x and b need 5 towards each other;
    // a's level towards x is not asked.
    if (IntroduceLevel(x, a) < 3 || IntroduceLevel(x, b) < 5 || IntroduceLevel(b, x) < 5) return false;
    return GetGameData().bushous[static_cast<std::size_t>(b)].KnowsBushou(x);
}
