/*
 * Holds one set of hooks for the program; each call goes to its hook if set, and to the fallback
 * otherwise.
 */
#include "data/rule_hooks.h"

#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"

namespace {

DataRuleHooks g_hooks;

}  // namespace

const DataRuleHooks& GetDataRuleHooks() { return g_hooks; }

// Replaces the whole set, so a hook left null returns to its fallback.
void InstallDataRuleHooks(const DataRuleHooks& hooks) { g_hooks = hooks; }

bool DataIsKaoIdAvailable(int faceId, int officerId) {
    if (g_hooks.isKaoIdAvailable != nullptr) return g_hooks.isKaoIdAvailable(faceId, officerId);
    return faceId > 0 && faceId < CKaoSet::kPortraitCount;
}

bool DataSetPlayRecordUnlock(int n) {
    if (g_hooks.setPlayRecordUnlock != nullptr) return g_hooks.setPlayRecordUnlock(n);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return n >= 0 && !GetPlayRecord().SetUnlocked(static_cast<unsigned>(n));
}

CBushou* DataPlayerBushou() {
    if (g_hooks.playerBushou != nullptr) return g_hooks.playerBushou();
    CGame& game = GetGameData();
    const std::uint16_t id = game.player.bushouId;
    // An id outside the officer table gives null.
    return id < CBushou::kCount ? &game.bushous[id] : nullptr;
}
