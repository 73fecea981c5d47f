#include "rules/provisional_battle_loss.h"

#include <cstdint>
#include <string>

#include "data/battle_base.h"
#include "data/butai.h"
#include "march/battlefield.h"
#include "rules/provisional_move_rules.h"
#include "rules/record_ids.h"
#include "text/text_getters.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;

}  // namespace

void ResolveButaiBattleLoss(CBattleBase* base, CButai* unit) {
    if (base == nullptr || unit == nullptr) return;
    const int id = ReadGunzeiId(unit->id);
    if (id < 0) return;
    if (g_logging) g_log.push_back("Retreat " + std::to_string(id));
    for (auto& side : base->butaiId)
        for (std::int16_t& slot : side)
            if (slot == id) slot = -1;
    DestroyButai(id, true);
}

const char* GetPlaceLabel(int placeIndex, int /*kind*/) { return GetPlaceName(placeIndex); }

void StartBattleLossLog() {
    g_log.clear();
    g_logging = true;
}

std::vector<std::string> TakeBattleLossLog() {
    std::vector<std::string> log;
    log.swap(g_log);
    g_logging = false;
    return log;
}
