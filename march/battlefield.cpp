// The battlefield manager: the least the game needs until the march logic lands.
#include "march/battlefield.h"

#include <algorithm>

#include "march/target_func.h"

bool CBattlefield::HasMember(const CTargetFunc* target) const {
    return target != nullptr && std::find(members.begin(), members.end(), target) != members.end();
}

void CBattlefield::ListSideArmies(std::vector<CGunzeiFunc*>* first, std::vector<CGunzeiFunc*>* second) const {
    first->clear();
    second->clear();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i] == nullptr || members[i]->IsPlace()) continue;
        auto* army = const_cast<CGunzeiFunc*>(static_cast<const CGunzeiFunc*>(members[i]));
        (i < sides.size() && sides[i] == 1 ? second : first)->push_back(army);
    }
}

bool CBattlefield::CanArmyJoin(const CGunzeiFunc* /*army*/) const { return false; }

void CBattlefield::AddMember(CGunzeiFunc* army, int side) {
    if (army == nullptr || HasMember(army)) return;
    members.push_back(army);
    sides.push_back(side == 1 ? 1 : 0);
}

bool CBattlefield::HasButai(int /*unitId*/) const { return !members.empty(); }

CBattlefield* CBattlefieldManager::CreateBattlefield(CGunzeiFunc* /*a*/, CGunzeiFunc* /*b*/) { return nullptr; }

CBattlefield* CBattlefieldManager::CreateTownBattlefield(CGunzeiFunc* /*army*/, CPlaceFunc* /*town*/) { return nullptr; }

CBattlefield* CBattlefieldManager::FindTownBattlefieldAtNode(const CNode* /*node*/) const { return nullptr; }

CBattlefield* CBattlefieldManager::FindBattlefieldOfPair(const CGunzeiFunc* a, const CGunzeiFunc* b) const {
    for (const auto& battlefield : battlefields_) {
        if (battlefield->HasMember(a) && battlefield->HasMember(b)) return battlefield.get();
    }
    return nullptr;
}

void CBattlefieldManager::CollectPlaceBattleArmies(const CTargetFunc* target, std::vector<CGunzeiFunc*>* list) const {
    for (const auto& battlefield : battlefields_) {
        if (!battlefield->HasMember(target)) continue;
        for (const CTargetFunc* member : battlefield->members) {
            if (member != nullptr && !member->IsPlace()) list->push_back(const_cast<CGunzeiFunc*>(static_cast<const CGunzeiFunc*>(member)));
        }
    }
}

CBattlefield* CBattlefieldManager::FindBattlefield(const CTargetFunc* target, bool /*restrictPlaces*/,
                                                   bool /*includeMarked*/) const {
    for (const auto& battlefield : battlefields_) {
        if (battlefield->HasMember(target)) return battlefield.get();
    }
    return nullptr;
}

CBattlefield& CBattlefieldManager::AddBattlefield(std::uint16_t battleBase) {
    return *battlefields_.emplace_back(std::make_unique<CBattlefield>(battleBase));
}

void CBattlefieldManager::Clear() {
    pendingPlayerBattle_ = nullptr;
    battlefields_.clear();
}

CBattlefieldManager& GetBattlefieldManager() {
    static CBattlefieldManager manager;
    return manager;
}
