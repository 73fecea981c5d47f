/*
 * Answers both tests with a bool and an optional code, the first by passing on the visit rule's
 * answer, the second from the target's own record.
 */
#include "rules/approach_tests.h"

#include "data/bushou.h"
#include "data/game.h"
#include "rules/bushou_lookups.h"

bool IsBushouVisitable(int* code, int visitor, int visited) {
    int reason = -1;
    const bool ok = CanVisitBushou(&reason, visitor, visited);
    if (code != nullptr) *code = ok ? 0 : 4;
    return ok;
}

bool CanWinOverBushou(int* code, int officer, int target) {
    // Set before the tests, so each early return leaves 4 behind.
    if (code != nullptr) *code = 4;
    if (officer < 0 || target < 0 || officer >= CBushou::kCount || target >= CBushou::kCount || officer == target)
        return false;
    CGame& game = GetGameData();
    const CBushou& a = game.bushous[static_cast<std::size_t>(officer)];
    const CBushou& b = game.bushous[static_cast<std::size_t>(target)];
    if (!a.IsValid() || !b.IsValid() || b.GetIntimacy(officer) < 50) return false;
    if (code != nullptr) *code = 2;
    return true;
}
