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

}  // namespace

// The result is a city id for an officer in a city and a road node's id for one with an army. An
// army id out of range, or an army standing on no node, gives -1.
int GetBushouPlaceIndex(const CBushou* officer) {
    if (officer == nullptr) return -1;
    if (officer->GetLocationKind() == kLocationInCity) return officer->GetPresentCityId();
    const int army = GetBushouGunzeiId(officer);
    if (army < 0 || army >= CGunzeiFunc::kCount) return -1;
    const CNode* node = GetGunzeiFunc(static_cast<std::uint32_t>(army))->GetCurrentNode();
    return node != nullptr ? node->id : -1;
}

void HandOverCaptive(CBushou* captive, const CBushou* captorRuler, int, int city, int, int) {
    if (captive == nullptr || captorRuler == nullptr) return;
    // Logged before the test for rulers and the player's officer, so the log also holds captives
    // whose post stays unchanged. Calls with a null captive or ruler leave no entry.
    GetProvisionalFallRuleLog().push_back("Captive " + std::to_string(captive->GetId()) + " " + std::to_string(captorRuler->GetId()) +
                                          " " + std::to_string(city));
    if (IsBushouRuler(captive) || captive->GetId() == GetPlayerBushouId()) return;
    // A city outside the valid range is passed on as 60, meaning no city.
    SetBushouPost(captive, 13, city >= 0 && city < CCity::kCount ? city : 60, false, false);
}

std::vector<std::string>& GetProvisionalFallRuleLog() {
    static std::vector<std::string> log;
    return log;
}
