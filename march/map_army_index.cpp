/*
 * Keeps armies in lists keyed by road link, halt node, nearby node and city, so that a lookup
 * walks one short list. The rebuild passes empty their lists and refill them from the active
 * armies, while the other calls patch single entries as an army moves. Patching a city entry
 * relies on the army's standingNode still naming the old place. Halt lists are also sorted and
 * numbered, and CountGunzeiAtNode reads that numbering back. The nearness queries further down
 * share one radius of 2048 units.
 */
#include "march/map_army_index.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/force_relations.h"

namespace {

// Gives -1 for a null target or one without a force. HasRuler and AssignHaltSlots both rely on
// that value falling outside the valid force ids.
int ForceIdOf(const CTargetFunc* target) {
    const CForce* force = target != nullptr ? target->GetForce() : nullptr;
    return force != nullptr ? force->id : -1;
}

template <class F>
void ForEachActiveArmy(F&& f) {
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        if (army->IsActive()) f(army);
    }
}

// The range test must come first because the id indexes the forces array. A rulerId at or above
// CBushou::kCount counts as having no ruler.
bool HasRuler(int force) {
    return force >= 0 && force < static_cast<int>(CForce::kCount) && GetGameData().forces[static_cast<std::size_t>(force)].rulerId < CBushou::kCount;
}

// A force conflicts with another in the list when both have rulers and both diplomacy values from
// f towards g are zero. One non-zero value is enough to keep the pair out of conflict.
bool InConflict(int f, const std::vector<int>& forces) {
    for (int g : forces) {
        if (g == f || !HasRuler(f) || !HasRuler(g)) continue;
        const CForce& force = GetGameData().forces[static_cast<std::size_t>(f)];
        if (force.GetDiploValue1(static_cast<unsigned>(g)) == 0 && force.GetDiploValue2(static_cast<unsigned>(g)) == 0) return true;
    }
    return false;
}

// Widens before subtracting, so neither the differences nor their squares overflow 32 bits on
// distant points.
std::int64_t SquaredTo(std::int32_t x, std::int32_t z, const CNode* node) {
    const std::int64_t dx = static_cast<std::int64_t>(node->x) - x;
    const std::int64_t dz = static_cast<std::int64_t>(node->z) - z;
    return dx * dx + dz * dz;
}

// The city of the place standing on the node wins; GetNodeCity is the fallback for a node with no
// place, or whose place has no city.
CCity* CityOfNode(const CNode* node) {
    if (node == nullptr) return nullptr;
    const CPlaceFunc* place = node->GetTarget();
    CCity* city = place != nullptr ? place->GetCity() : nullptr;
    return city != nullptr ? city : GetNodeCity(node);
}

// The candidate nodes near a position: a link's two ends, or the army's current node.
template <class F>
void ForEachCandidate(const CGunzeiFunc* army, std::int32_t x, std::int32_t z, bool inUseOnLink, F&& f) {
    // An army on a link is judged by the link's ends alone and never falls back to its current
    // node. End A is tried first, and f returning true stops the search, so A wins when both ends
    // qualify.
    if (army->route != nullptr) {
        for (CNode* end : {GetLinkNodeA(army->route), GetLinkNodeB(army->route)}) {
            if (end != nullptr && IsNearNode(x, z, end) && (!inUseOnLink || end->IsTargetInUse()) && f(end)) return;
        }
        return;
    }
    CNode* node = army->GetCurrentNode();
    if (node != nullptr && node->IsTargetInUse() && IsNearNode(x, z, node)) (void)f(node);
}

}  // namespace

bool CGunzeiMapIndex::Init(vhgl::IMemoryAllocator* allocator) {
    Release();
    // The chain stops at the first failure, so later members stay unmade. Release copes with that
    // state, and Init calls it first, which makes a repeated Init start from nothing.
    if (!links_.SetUp(kLinkEntries, kRouteCount, allocator) || !nearestPlaces_.Make(kRouteCount, allocator) ||
        !halts_.SetUp(kHaltEntries, kNodeCount, allocator) || !near_.SetUp(kNearEntries, kNodeCount, allocator) ||
        !cities_.SetUp(kCityEntries, kCityCount, allocator) || !spareA_.Make(kSpareWords, allocator) ||
        !spareB_.Make(kSpareWords, allocator)) {
        return false;
    }
    // Sized last, so until Init has succeeded the near-node calls find the army index out of range
    // and do nothing.
    registrations_.assign(CGunzeiFunc::kCount, {});
    return true;
}

// Frees in the reverse of the order in which Init allocates.
void CGunzeiMapIndex::Release() {
    spareB_.Free();
    spareA_.Free();
    cities_.Release();
    near_.Release();
    halts_.Release();
    nearestPlaces_.Free();
    links_.Release();
    registrations_.clear();
}

void CGunzeiMapIndex::GetLinkBucket(std::int32_t* head, std::uint32_t route) const {
    if (head != nullptr) *head = links_.Head(route);
}

void CGunzeiMapIndex::RemoveFromLink(CGunzeiFunc* army, std::uint32_t route) {
    (void)links_.RemoveValue(route, army);
}

void CGunzeiMapIndex::RemoveFromNode(CGunzeiFunc* army, std::uint32_t node) {
    (void)halts_.RemoveValue(node, army);
}

void CGunzeiMapIndex::RegisterOnLinks() {
    for (std::uint32_t i = 0; i < kRouteCount; ++i) links_.Empty(i);
    ForEachActiveArmy([&](CGunzeiFunc* army) {
        // The route must have its ends before it is turned into a list number; armies on other
        // routes get no link entry.
        if (army->route != nullptr && army->route->HasEnds()) {
            (void)links_.AddTail(static_cast<std::uint32_t>(GetRouteIndex(army->route)), army);
        }
    });
}

void CGunzeiMapIndex::RegisterHalted() {
    for (std::uint32_t i = 0; i < kNodeCount; ++i) halts_.Empty(i);
    ForEachActiveArmy([&](CGunzeiFunc* army) {
        if (army->haltNode != nullptr) (void)halts_.AddTail(army->haltNode->id, army);
    });
    // Numbering waits until every list is filled, because a slot depends on which other armies
    // halt at the same node.
    for (std::uint32_t i = 0; i < kNodeCount; ++i) AssignHaltSlots(i);
}

void CGunzeiMapIndex::AssignHaltSlots(std::uint32_t node) {
    if (halts_.Count(node) == 0) return;
    // The sorted order decides the slots: whoever comes first in a group gets number 0 and leads
    // it.
    if (halts_.Count(node) >= 2) SortHaltedGunzei(halts_, node);
    std::vector<CGunzeiFunc*> armies;
    halts_.ForEach(node, [&](CGunzeiFunc* a) {
        if (a != nullptr && a->IsActive()) armies.push_back(a);
    });
    std::vector<int> forces;
    for (const CGunzeiFunc* a : armies) {
        const int f = ForceIdOf(a);
        // Collects each force once. Armies without a force are left out here, so they can never be
        // in conflict and later fall into the outside group.
        if (f >= 0 && std::find(forces.begin(), forces.end(), f) == forces.end()) forces.push_back(f);
    }
    std::vector<int> conflict;
    for (int f : forces) {
        if (InConflict(f, forces)) conflict.push_back(f);
    }
    // Stores an army's place k in its group and sets or clears the leader flag, so a leader from
    // an earlier numbering loses it. Outside a conflict the high bits mark the slot: k = 3 gives
    // 0xF3.
    auto number = [](CGunzeiFunc* a, int k, std::uint8_t high) {
        a->haltSlot = static_cast<std::uint8_t>(high | (k & 0x0F));
        if (k == 0) {
            a->flags |= CGunzeiFunc::kHaltLeader;
        } else {
            a->flags &= ~CGunzeiFunc::kHaltLeader;
        }
        // Unmarked slots hold the whole number rather than its low four bits: k = 20 is stored as
        // 20, not 4.
        if (high == 0) a->haltSlot = static_cast<std::uint8_t>(std::min(k, 255));
    };
    // Splits the armies in conflict into two sides, judged against the first army in sorted order,
    // each side counting from 0. With A first, B hostile to A and C not hostile to A, the slots
    // are A 0, B 0, C 1, so A and B both lead.
    auto sides = [&](const std::vector<CGunzeiFunc*>& group) {
        if (group.empty()) return;
        const CGunzeiFunc* reference = group.front();
        int own = 0;
        int other = 0;
        for (CGunzeiFunc* a : group) {
            const bool sameSide = a == reference || !AreForcesHostile(ForceIdOf(reference), ForceIdOf(a), false, false);
            number(a, sameSide ? own++ : other++, 0);
        }
    };
    // Without a conflict the whole node is one group with a single leader.
    if (conflict.empty()) {
        int k = 0;
        for (CGunzeiFunc* a : armies) number(a, k++, 0);
        return;
    }
    std::vector<CGunzeiFunc*> outside;
    std::vector<CGunzeiFunc*> inside;
    for (CGunzeiFunc* a : armies) {
        const bool in = std::find(conflict.begin(), conflict.end(), ForceIdOf(a)) != conflict.end();
        (in ? inside : outside).push_back(a);
    }
    // Armies outside the conflict count separately, so a node can have up to three leaders: one
    // here and one for each side.
    int k = 0;
    for (CGunzeiFunc* a : outside) number(a, k++, kOutsideConflict);
    sides(inside);
}

// Higher bits outrank lower ones, so the order is: hostile node target, hostile contacts, active
// battle opponent, player control, then the larger index. A player's army 5 therefore sorts ahead
// of army 900 when nothing above bit 25 differs. Bits 28 and 31 are set for every army, which
// keeps its key above the 0 given for null.
std::uint32_t GetGunzeiHaltKey(const CGunzeiFunc* army) {
    if (army == nullptr) return 0;
    std::uint32_t key = army->GetIndex() & 0x1FFFFFFu;
    if (army->IsPlayerControlled()) key |= 1u << 25;
    const CTargetFunc* opponent = army->GetBattleOpponent();
    if (opponent != nullptr && opponent->IsActive()) key |= 1u << 26;
    key |= (1u << 28) | (1u << 31);
    if (!army->hostileContacts.empty()) key |= 1u << 29;
    if (army->haltNode != nullptr && army->haltNode->IsTargetInUse() && AreTargetsHostile(army->haltNode->GetTarget(), army)) {
        key |= 1u << 30;
    }
    return key;
}

void SortHaltedGunzei(ArmyListSet& lists, std::uint32_t node) {
    std::vector<CGunzeiFunc*> order;
    lists.ForEach(node, [&](CGunzeiFunc* a) { order.push_back(a); });
    // Insertion sort, descending; an element passes only smaller keys.
    for (std::size_t i = 1; i < order.size(); ++i) {
        CGunzeiFunc* a = order[i];
        const std::uint32_t key = GetGunzeiHaltKey(a);
        std::size_t j = i;
        while (j > 0 && GetGunzeiHaltKey(order[j - 1]) < key) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = a;
    }
    std::size_t i = 0;
    // Only the values are rewritten; the list's links stay where they are, so sorting takes no
    // entries from the shared pool.
    for (std::int32_t n = lists.Head(node); n != ArmyListSet::kNone; n = lists.Next(n)) lists.SetValue(n, order[i++]);
}

// The given army counts itself when it is in the list. The result depends on the halt slots, so
// AssignHaltSlots must have run for the node since its list last changed.
int CountGunzeiAtNode(const CGunzeiFunc* army, std::uint32_t node) {
    int count = 0;
    GetGunzeiMapIndex().HaltLists().ForEach(node, [&](const CGunzeiFunc* a) {
        if (a == nullptr || !a->IsActive()) return;
        if (army == nullptr || a == army) {
            ++count;
            return;
        }
        // Both armies must be marked as outside the conflict, or neither: 0xF2 and 0xF0 can count
        // together, 0xF2 and 0x01 cannot.
        const bool sameMark = ((a->haltSlot & 0xF0) == 0xF0) == ((army->haltSlot & 0xF0) == 0xF0);
        if (sameMark && !AreTargetsHostile(a, army)) ++count;
    });
    return count;
}

void CGunzeiMapIndex::RegisterInCities() {
    for (std::uint32_t i = 0; i < kCityCount; ++i) cities_.Empty(i);
    ForEachActiveArmy([&](CGunzeiFunc* army) {
        if (army->IsTravellingParty() || army->standingNode == nullptr) return;
        const CCity* city = CityOfNode(army->standingNode);
        if (city != nullptr && city->id < kCityCount && cities_.Find(city->id, army) == ArmyListSet::kNone) {
            (void)cities_.AddTail(city->id, army);
        }
    });
}

// Finds the old city through standingNode and does not update that field, so call this before
// standingNode changes; otherwise the old city's entry would remain. Moving within one city
// removes the entry and adds it again at the tail.
void CGunzeiMapIndex::MoveToCity(CGunzeiFunc* army, const CNode* node) {
    if (army == nullptr || army->IsTravellingParty()) return;
    if (const CCity* from = CityOfNode(army->standingNode); from != nullptr && from->id < kCityCount) {
        (void)cities_.RemoveValue(from->id, army);
    }
    if (const CCity* to = CityOfNode(node); to != nullptr && to->id < kCityCount) (void)cities_.AddTail(to->id, army);
}

void CGunzeiMapIndex::AddToCity(CGunzeiFunc* army, std::uint32_t city) {
    if (army != nullptr) (void)cities_.AddTail(city, army);
}

// Also looks the city up through standingNode, which must still be set to the node the army is
// leaving.
void CGunzeiMapIndex::RemoveFromCity(CGunzeiFunc* army) {
    if (army == nullptr) return;
    const CCity* city = CityOfNode(army->standingNode);
    if (city != nullptr && city->IsValid() && city->id < kCityCount) (void)cities_.RemoveValue(city->id, army);
}

void CGunzeiMapIndex::RegisterNearNodes(CGunzeiFunc* army, bool limit) {
    if (army == nullptr || army->GetIndex() >= registrations_.size()) return;
    // Old entries go first, so a moved army leaves none behind and does not count itself among the
    // friends that the limit checks.
    if (!registrations_[army->GetIndex()].empty()) UnregisterNearNodes(army);
    // Placed after the removal, so an army that has become a travelling party loses its old
    // entries and gains no new ones.
    if (army->IsTravellingParty()) return;
    auto registerAt = [&](const CNode* node) {
        if (node == nullptr || !IsNearNode(army->Position().x, army->Position().z, node)) return;
        if (limit && !HasFewFriendsNearNode(army, node)) return;
        // Remembers the node id, so that unregistering works from this record and not from the
        // army's position, which may have changed since. An army on a short link can be registered
        // at both ends.
        registrations_[army->GetIndex()].push_back(node->id);
        (void)near_.AddTail(node->id, army);
    };
    if (army->route != nullptr) {
        registerAt(GetLinkNodeA(army->route));
        registerAt(GetLinkNodeB(army->route));
    } else if (army->GetCurrentNode() != nullptr && army->GetCurrentNode()->IsTargetInUse()) {
        registerAt(army->GetCurrentNode());
    }
}

void CGunzeiMapIndex::UnregisterNearNodes(CGunzeiFunc* army) {
    if (army == nullptr || army->GetIndex() >= registrations_.size()) return;
    for (std::uint32_t node : registrations_[army->GetIndex()]) (void)near_.RemoveValue(node, army);
    registrations_[army->GetIndex()].clear();
}

const std::vector<std::uint32_t>& CGunzeiMapIndex::Registrations(const CGunzeiFunc* army) const {
    // A shared empty vector gives the returned reference something lasting to refer to when the
    // army is null or out of range.
    static const std::vector<std::uint32_t> none;
    return army != nullptr && army->GetIndex() < registrations_.size() ? registrations_[army->GetIndex()] : none;
}

CGunzeiMapIndex& GetGunzeiMapIndex() {
    static CGunzeiMapIndex index;
    return index;
}

// The limit is exclusive. Offsets of 1200 and 1600 give 4000000, below 4194304, so the node is
// near; a node exactly 2048 away is not.
bool IsNearNode(std::int32_t x, std::int32_t z, const CNode* node) {
    return node != nullptr && SquaredTo(x, z, node) < kNearNodeSquared;
}

// Only active hostile armies are left out of the count. With two others counted there is still
// room, with three there is not.
bool HasFewFriendsNearNode(const CGunzeiFunc* army, const CNode* node) {
    if (node == nullptr) return false;
    int friends = 0;
    GetGunzeiMapIndex().NearLists().ForEach(node->id, [&](const CGunzeiFunc* a) {
        if (a == nullptr || !a->IsActive() || !AreTargetsHostile(a, army)) ++friends;
    });
    return friends < 3;
}

bool IsGunzeiNearPlace(const CPlaceFunc* place, const CGunzeiFunc* army) {
    if (place == nullptr || army == nullptr) return false;
    const CNode* node = GetTargetNode(place);
    return node != nullptr && node->IsTargetInUse() && IsNearNode(army->Position().x, army->Position().z, node);
}

CPlaceFunc* FindNearCityOrGatePlace(const CGunzeiFunc* army) {
    if (army == nullptr) return nullptr;
    const CTargetNode* node = FindNearestNodeInRadius(army->Position().x, army->Position().z, 2048);
    if (node == nullptr) return nullptr;
    // The node's id doubles as the place index here: 0 to 59 and 360 to 379 pass, and other ids
    // give null even when that node is the nearest.
    const bool cityOrGate = node->id < 60 || (node->id >= 360 && node->id < 380);
    return cityOrGate ? GetPlaceFunc(node->id) : nullptr;
}

CNode* FindHostileCityOrGateNear(const CGunzeiFunc* army, std::int32_t x, std::int32_t z) {
    if (army == nullptr || army->IsTravellingParty()) return nullptr;
    CNode* found = nullptr;
    ForEachCandidate(army, x, z, false, [&](CNode* node) {
        const CPlaceFunc* place = node->GetTarget();
        if (place == nullptr || !place->IsActive()) return false;
        const std::uint32_t i = place->GetIndex();
        if (!(i < 60 || (i >= 360 && i < 380))) return false;
        // A place without a force qualifies even when it is not hostile; one held by a force must
        // be hostile to the army.
        if (!AreTargetsHostile(place, army) && place->GetForce() != nullptr) return false;
        found = node;
        return true;
    });
    return found;
}

// Accepts a city whoever holds it, since only activity and an index below 60 are tested.
CNode* FindNearGunzeiCity(const CGunzeiFunc* army, std::int32_t x, std::int32_t z) {
    if (army == nullptr) return nullptr;
    CNode* found = nullptr;
    ForEachCandidate(army, x, z, false, [&](CNode* node) {
        const CPlaceFunc* place = node->GetTarget();
        if (place == nullptr || !place->IsActive() || place->GetIndex() >= 60) return false;
        found = node;
        return true;
    });
    return found;
}

// Compares each route's own position with every active place. A route gets null when no place is
// active, and a span shorter than the route count limits how many are filled.
void FindNearestPlaceOfRoutes(std::span<CPlaceFunc*> slots) {
    CRouteAll& routes = GetRouteAll();
    for (std::uint32_t r = 0; r < CRouteAll::kCount && r < slots.size(); ++r) {
        const CRouteData* route = routes.At(r);
        CPlaceFunc* best = nullptr;
        std::int64_t bestDistance = 0;
        for (std::uint32_t p = 0; p < CPlaceFunc::kCount; ++p) {
            CPlaceFunc* place = GetPlaceFunc(p);
            if (!place->IsActive()) continue;
            std::int32_t x = 0;
            std::int32_t z = 0;
            place->GetPosition(&x, &z);
            const std::int64_t dx = static_cast<std::int64_t>(x) - route->x;
            const std::int64_t dz = static_cast<std::int64_t>(z) - route->z;
            const std::int64_t d = dx * dx + dz * dz;
            // The strict comparison keeps the place with the lower index when two are equally far.
            if (best == nullptr || d < bestDistance) {
                best = place;
                bestDistance = d;
            }
        }
        slots[r] = best;
    }
}
