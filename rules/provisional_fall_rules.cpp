// Provisional rules of the fall of a place (see provisional_fall_rules.h).
#include "rules/provisional_fall_rules.h"

#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLocationInCity = 0;

const CButai* UnitOf(const CGunzei& army, unsigned slot) {
    const int id = army.butaiId[slot];
    if (id >= CButai::kCount) return nullptr;
    const CButai& unit = GetGameData().butais[static_cast<std::size_t>(id)];
    return unit.IsValid() ? &unit : nullptr;
}

}  // namespace

void ListGunzeiBushou(const CGunzei* army, std::vector<CBushou*>* out) {
    if (army == nullptr || out == nullptr) return;
    CGame& game = GetGameData();
    for (unsigned slot = 0; slot < army->butaiId.size(); ++slot) {
        const CButai* unit = UnitOf(*army, slot);
        if (unit == nullptr) continue;
        for (unsigned n = 0; n < 3; ++n) {
            const int id = unit->GetBushouId(n);
            if (id >= 0 && id < CBushou::kCount) out->push_back(&game.bushous[static_cast<std::size_t>(id)]);
        }
    }
}

int FindBushouInGunzeiById(int armyId, int officerId) {
    if (armyId < 0 || armyId >= CGunzei::kCount || officerId < 0) return -1;
    const CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(armyId)];
    for (unsigned slot = 0; slot < army.butaiId.size(); ++slot) {
        const CButai* unit = UnitOf(army, slot);
        if (unit == nullptr) continue;
        for (unsigned n = 0; n < 3; ++n) {
            if (unit->GetBushouId(n) == officerId) return unit->id;
        }
    }
    return -1;
}

int GetBushouPlaceIndex(const CBushou* officer) {
    if (officer == nullptr) return -1;
    if (officer->GetLocationKind() == kLocationInCity) return officer->GetPresentCityId();
    const int army = GetBushouGunzeiId(officer);
    if (army < 0 || army >= CGunzeiFunc::kCount) return -1;
    const CNode* node = GetGunzeiFunc(static_cast<std::uint32_t>(army))->GetCurrentNode();
    return node != nullptr ? node->id : -1;
}

int FindPlayerGunzei(bool travellingOnly) {
    const int player = GetPlayerBushouId();
    if (player < 0) return -1;
    const CGame& game = GetGameData();
    for (const CGunzei& army : game.gunzeis) {
        if (!army.IsValid() || (travellingOnly && army.mode == 0)) continue;
        if (army.GetLeaderId() == player || FindBushouInGunzeiById(army.id, player) >= 0) return army.id;
    }
    return -1;
}

void ChangeCityGundan(int city, int corps, int armyIndex, int, int, int) {
    if (city < 0 || city >= CCity::kCount || corps < 0 || corps >= CGundan::kCount) return;
    GetProvisionalFallRuleLog().push_back("CityGundan " + std::to_string(city) + " " + std::to_string(corps) + " " +
                                          std::to_string(armyIndex));
    CCity& record = GetGameData().cities[static_cast<std::size_t>(city)];
    const int old = ReadGundanId(record.gundanId);
    record.gundanId = static_cast<std::uint8_t>(corps);
    const CGundan& from = GetGameData().gundans[static_cast<std::size_t>(old >= 0 ? old : corps)];
    if (old >= 0 && from.forceId != GetGameData().gundans[static_cast<std::size_t>(corps)].forceId) EvacuateCityBushou(city, old);
}

void HandOverCaptive(CBushou* captive, const CBushou* captorRuler, int, int city, int, int) {
    if (captive == nullptr || captorRuler == nullptr) return;
    GetProvisionalFallRuleLog().push_back("Captive " + std::to_string(captive->GetId()) + " " + std::to_string(captorRuler->GetId()) +
                                          " " + std::to_string(city));
    if (IsBushouRuler(captive) || captive->GetId() == GetPlayerBushouId()) return;
    SetBushouPost(captive, 13, city >= 0 && city < CCity::kCount ? city : 60, false, false);
}

std::vector<std::string>& GetProvisionalFallRuleLog() {
    static std::vector<std::string> log;
    return log;
}
