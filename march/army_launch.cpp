// Armies on and off the map: the lists in play, the road-link and halt registrations, the
// launches, the entry into a place, the removal and the set-up of the march with the stage.
#include "march/army_launch.h"

#include <algorithm>
#include <array>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/army_tree.h"
#include "march/gunzei_fields.h"
#include "march/map_army_index.h"
#include "march/map_math.h"
#include "march/march_hour.h"
#include "march/march_save.h"
#include "march/path_finder.h"
#include "march/figures/gunzei_manager.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/city_arrival.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"

namespace {

// Force ids 0 to 59 each have a list; an id of 60 or more is handled as having no force.
constexpr std::uint32_t kForceCount = 60;
constexpr std::int64_t kNearDistance = 4800;

// The lists hold plain pointers and own nothing, so an army or place has to be taken out before
// its object stops being usable.
struct MarchLists {
    std::vector<CGunzeiFunc*> inPlay;
    std::array<std::vector<CGunzeiFunc*>, kForceCount> forces;
    std::vector<CPlaceFunc*> places;
    SMarchDistances distances;
};

// Built at the first call, so it does not matter which part of the program asks for the lists
// first.
MarchLists& Lists() {
    static MarchLists lists;
    return lists;
}

// Keeps the order of the remaining armies, and does nothing when the army is not in the list.
void Erase(std::vector<CGunzeiFunc*>& list, const CGunzeiFunc* army) {
    list.erase(std::remove(list.begin(), list.end(), army), list.end());
}

// Gives -1 for no force or an id outside 0-59. Callers test for a negative result before using it
// as an index.
int ForceIdOf(const CGunzeiFunc* army) {
    const CForce* force = army->GetForce();
    return force != nullptr && force->id < kForceCount ? force->id : -1;
}

// Null until the index is set up. Callers then skip the index part but still change the army's own
// fields.
CGunzeiMapIndex* Index() {
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    return index.IsSetUp() ? &index : nullptr;
}

}  // namespace

std::vector<CGunzeiFunc*>& GunzeiInPlay() { return Lists().inPlay; }

// An id outside 0-59 gets one shared empty list. It is emptied at every call, so whatever a caller
// adds to it is gone at the next one.
std::vector<CGunzeiFunc*>& ForceGunzeiList(int forceId) {
    static std::vector<CGunzeiFunc*> none;
    none.clear();
    return forceId >= 0 && forceId < static_cast<int>(kForceCount) ? Lists().forces[static_cast<std::size_t>(forceId)] : none;
}

std::vector<CPlaceFunc*>& ActivePlaces() { return Lists().places; }

const SMarchDistances& GetMarchDistances() { return Lists().distances; }

std::uint8_t& FollowCameraByte() { return GetGameData().state.miscBytes[2]; }

// ---- the lists ----

void RegisterGunzeiInPlay(CGunzeiFunc* army) {
    if (army == nullptr || !army->IsActive()) return;
    std::vector<CGunzeiFunc*>& inPlay = GunzeiInPlay();
    // A second registration is ignored, which keeps an army from standing twice in either list.
    if (std::find(inPlay.begin(), inPlay.end(), army) != inPlay.end()) return;
    inPlay.push_back(army);
    // A travelling party is in play but belongs to no force list; the removal below leaves the
    // force lists alone for the same reason.
    if (army->IsTravellingParty()) return;
    const int force = ForceIdOf(army);
    if (force >= 0) Lists().forces[static_cast<std::size_t>(force)].push_back(army);
}

void UnregisterGunzeiFromPlay(CGunzeiFunc* army) {
    if (army == nullptr) return;
    Erase(GunzeiInPlay(), army);
    if (army->IsTravellingParty()) return;
    // The force is read now, so the army must be unregistered while its record still names that
    // force.
    const int force = ForceIdOf(army);
    if (force >= 0) {
        Erase(Lists().forces[static_cast<std::size_t>(force)], army);
        return;
    }
    // Without a usable force the right list is unknown, so all sixty are swept of null and
    // inactive entries.
    for (std::vector<CGunzeiFunc*>& list : Lists().forces) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const CGunzeiFunc* a) { return a == nullptr || !a->IsActive(); }),
                   list.end());
    }
}

// ---- road link and halt ----

void LeaveGunzeiRoadLink(CGunzeiFunc* army) {
    if (army == nullptr || !army->IsActive() || army->route == nullptr) return;
    const int r = GetRouteIndex(army->route);
    // Takes the army out of the link's list but leaves army->route as it is; SetGunzeiRoadLink
    // overwrites the field afterwards.
    if (CGunzeiMapIndex* index = Index(); index != nullptr && r >= 0) index->RemoveFromLink(army, static_cast<std::uint32_t>(r));
}

void SetGunzeiRoadLink(CGunzeiFunc* army, CRouteData* link) {
    if (army == nullptr || !army->IsActive()) return;
    // The old list is found through army->route, so this must come before the field changes.
    // Otherwise the army would stay listed on the link it left.
    LeaveGunzeiRoadLink(army);
    army->route = link;
    const int r = GetRouteIndex(link);
    if (CGunzeiMapIndex* index = Index(); index != nullptr && r >= 0) (void)index->LinkLists().AddTail(static_cast<std::uint32_t>(r), army);
}

void RegisterGunzeiHalt(CGunzeiFunc* army) {
    if (army == nullptr || !army->IsActive()) return;
    // An army that halts at no node is its own leader in slot 0 and enters no list.
    if (army->haltNode == nullptr) {
        army->flags |= gunzei_flag::kHaltLeader;
        army->haltSlot = 0;
        return;
    }
    if (CGunzeiMapIndex* index = Index()) {
        (void)index->HaltLists().AddTail(army->haltNode->id, army);
        // The slots of the whole node are dealt out again, since the newcomer changes the list
        // they come from.
        index->AssignHaltSlots(army->haltNode->id);
    }
}

void ClearGunzeiHalt(CGunzeiFunc* army) {
    if (army == nullptr || !army->IsActive() || army->IsTravellingParty()) return;
    if (army->haltNode != nullptr) {
        const std::uint32_t node = army->haltNode->id;
        if (CGunzeiMapIndex* index = Index()) {
            // The army leaves the list before the slots are assigned again, so it does not take
            // one of them.
            index->RemoveFromNode(army, node);
            index->AssignHaltSlots(node);
        }
    }
    // The same state RegisterGunzeiHalt gives an army without a halt node.
    army->flags |= gunzei_flag::kHaltLeader;
    army->haltSlot = 0;
    army->haltNode = nullptr;
}

void SetGunzeiHaltNode(CGunzeiFunc* army, CNode* node) {
    if (army == nullptr || !army->IsActive() || army->IsTravellingParty()) return;
    // Clearing works on the old node and sets haltNode to null, so the new node is stored after
    // it. A null node is allowed and ends as a leader in slot 0.
    ClearGunzeiHalt(army);
    army->haltNode = node;
    RegisterGunzeiHalt(army);
}

// ---- launching ----

CGunzeiFunc* LaunchGunzei(CGunzei* record, std::int32_t x, std::int32_t z) {
    if (record == nullptr || !record->IsValid()) return nullptr;
    CGunzeiFunc* army = GetGunzeiFunc(record->id);
    // An army already on the map is returned where it stands; x and z are then unused.
    if (!army->IsActive()) {
        army->Launch(x, z, kDirectionLength, 0);
        // Launch can leave the army inactive. That counts as failure, and nothing has been
        // registered yet.
        if (!army->IsActive()) return nullptr;
        // The army is put into its own friendly contacts, so walks over that list also meet the
        // army itself.
        army->friendlyContacts.push_back(army);
        army->AddToArmyTree();
        army->PlaceAt({x, z}, {kDirectionLength, 0}, nullptr, nullptr);
        // Comes after Launch because an inactive army is refused registration.
        RegisterGunzeiInPlay(army);
    }
    if (army->IsPlayerSide()) FollowCameraByte() = 1;
    return army;
}

CGunzeiFunc* LaunchGunzeiToward(CGunzei* record, std::int32_t x, std::int32_t z, const STargetRef& target) {
    CGunzeiFunc* army = LaunchGunzei(record, x, z);
    if (army == nullptr) return nullptr;
    const CNode* aim = nullptr;
    if (target.Kind() == TargetKind::Army) {
        // A target army is headed for by way of its next node; any other valid target by way of
        // its own node.
        aim = target.GetArmy() != nullptr ? target.GetArmy()->GetNextNode() : nullptr;
    } else if (target.IsValid()) {
        aim = target.GetNode();
    }
    if (aim != nullptr) {
        SIntVector heading{};
        // Scales the line from the start to the aim to kDirectionLength. Without an aim the
        // heading given at the launch, along positive x, stays.
        ScaleIntVector(&heading, {aim->x - x, aim->z - z}, kDirectionLength, IntVectorLength({aim->x - x, aim->z - z}));
        army->SetHeading(heading);
    }
    if (army->IsTravellingParty()) {
        army->SetTargetMarked(target);
    } else {
        army->SetTarget(target);
    }
    return army;
}

CGunzeiFunc* LaunchGunzeiAtNode(CGunzei* record, std::uint32_t element, const STargetRef& target) {
    // Element indices run from 0 to 2499.
    if (record == nullptr || element > 2499 || target.IsNone()) return nullptr;
    const CNode* node = FindNodeByElementIndex(element);
    // An element that has no node starts the army at (0, 0).
    const SIntVector p = node != nullptr ? SIntVector{node->x, node->z} : SIntVector{};
    CGunzeiFunc* army = LaunchGunzei(record, p.x, p.z);
    if (army == nullptr) return nullptr;
    if (const CNode* next = target.GetNextNode()) army->SetHeading(DirectionBetween(p, {next->x, next->z}));
    const bool isNode = target.Kind() == TargetKind::GraphNode;
    if (army->IsTravellingParty()) {
        // A travelling party takes the order here when the target is a graph node; for other
        // targets it just gets its heading.
        if (isNode) army->SetTargetMarked(target);
    } else {
        const CNode* goal = isNode ? target.GetNodePtr() : nullptr;
        // A target node that is the starting node itself is not set as a target: launched at
        // element 12 toward the place node of element 12, the army is left without this order.
        if (!(goal != nullptr && goal->IsTargetNode() && GetNodeElementIndex(goal) == element)) army->SetTarget(target);
    }
    return army;
}

// ---- entering and leaving ----

void GunzeiEnterPlace(CGunzeiFunc* army, CPlaceFunc* place) {
    if (army == nullptr || place == nullptr) return;
    CGunzei* record = army->GetRecord();
    if (army->IsTravellingParty()) {
        const CCity* city = place->GetCity();
        // A refused arrival leaves the party on the map with its record untouched. A place without
        // a city is passed on as -1.
        if (!ArriveBushouAtCity(record->GetLeaderId(), city != nullptr ? city->id : -1)) return;
    } else {
        // Uses the record's id, so the units are disbanded before the removal below clears the
        // record.
        DisbandAllGunzeiButai(record->id);
    }
    RemoveGunzeiFromMap(army);
}

// The order matters. The link and halt steps return at once for an inactive army, and the force
// list is found through the record, so all of them come before the record is cleared and the army
// reset.
void RemoveGunzeiFromMap(CGunzeiFunc* army) {
    if (army == nullptr) return;
    army->RemoveFromArmyTree();
    if (CGunzeiMapIndex* index = Index()) {
        index->RemoveFromCity(army);
        index->UnregisterNearNodes(army);
    }
    if (army->IsActive()) RemoveArmyFromNodeList(army->GetCurrentNode(), army);
    LeaveGunzeiRoadLink(army);
    ClearGunzeiHalt(army);
    if (CPlaceFunc* home = army->GetPlace()) {
        home->friendlyContacts.erase(std::remove(home->friendlyContacts.begin(), home->friendlyContacts.end(), army),
                                     home->friendlyContacts.end());
    }
    UnregisterGunzeiFromPlay(army);
    CGunzei* record = army->GetRecord();
    // Clear would lose the id, and a later launch finds the army object through record->id.
    const std::uint16_t id = record->id;
    record->Clear();
    record->id = id;
    army->Reset();
    // Walks a copy, so the loop does not depend on the in-play list staying unchanged while the
    // others forget this army.
    const std::vector<CGunzeiFunc*> armies = GunzeiInPlay();
    for (CGunzeiFunc* other : armies) {
        if (other != nullptr && other->IsActive()) other->ForgetArmy(army);
    }
    for (CPlaceFunc* place : ActivePlaces()) {
        if (place != nullptr && place->IsActive()) place->ForgetArmy(army);
    }
}

// ---- the stage ----

void SetUpMarchOnStage() {
    ReleaseSiegeEffects();
    ClearActiveTargetLists();
    BuildActivePlaceList();
    // Every army is offered; registration itself turns away the inactive ones and those already
    // listed.
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) RegisterGunzeiInPlay(GetGunzeiFunc(i));
    const bool trees = GetGunzeiTreeManager().IsSetUp();
    if (trees) {
        for (CGunzeiFunc* army : GunzeiInPlay()) army->AddToArmyTree();
        for (CPlaceFunc* place : ActivePlaces()) place->AddToArmyTree();
    }
    GetGunzeiManager().RebuildFormations();
    CNodeManager& graph = GetNodeManager();
    // The graph is prepared and its routes linked before the index registers armies on links and
    // nodes.
    graph.PrepareGraph();
    graph.LinkRoutes();
    if (CGunzeiMapIndex* index = Index()) {
        FindNearestPlaceOfRoutes(index->NearestPlaceOfRoutes());
        index->RegisterOnLinks();
        index->RegisterHalted();
        // The near lists are emptied first, so that the loop below builds them from the current
        // positions alone.
        for (std::uint32_t n = 0; n < CGunzeiMapIndex::kNodeCount; ++n) index->NearLists().Empty(n);
        for (CGunzeiFunc* army : GunzeiInPlay()) {
            index->UnregisterNearNodes(army);
            index->RegisterNearNodes(army, false);
        }
        index->RegisterInCities();
    }
    BuildCityHopTables();
    SMarchDistances& d = Lists().distances;
    d.near = kNearDistance;
    d.nearSquared = kNearDistance * kNearDistance;
    const std::int64_t longest = GetLongestRouteLength();
    // Squared in 64 bits, as a route of 100000 already gives 10000000000.
    d.longestRouteSquared = longest * longest;
    ReleaseSiegeEffects();
}

void TearDownMarchOnStage() {
    for (CGunzeiFunc* army : GunzeiInPlay()) army->RemoveFromArmyTree();
    for (CPlaceFunc* place : ActivePlaces()) place->RemoveFromArmyTree();
    ClearActiveTargetLists();
    ReleaseSiegeEffects();
}

// ---- tests of the move ----

bool IsWithinContactRange(std::int32_t qx, std::int32_t qz, std::int32_t r1, const CGunzeiFunc* b, std::int32_t r2) {
    // Compares squares, so no root is needed, and the limit itself is outside. With radii 300 and
    // 200 the reach is 500: an offset of (300, 400) gives 250000 and fails, (300, 399) gives
    // 249201 and passes.
    const SIntVector p = b->Position();
    const std::int64_t dx = static_cast<std::int64_t>(qx) - p.x;
    const std::int64_t dz = static_cast<std::int64_t>(qz) - p.z;
    const std::int64_t reach = static_cast<std::uint32_t>(r1 + r2);
    return dx * dx + dz * dz < reach * reach;
}

bool CanGunzeiMeet(const CGunzeiFunc* a, const CGunzeiFunc* b, const SIntVector* point, bool* out) {
    if (out != nullptr) *out = false;
    if (a == b) return false;
    // Without a point the distance is not tested.
    if (point != nullptr && !IsWithinContactRange(point->x, point->z, a->GetContactRadius(), b, b->GetContactRadius())) return false;
    if (!AreTargetsHostile(a, b)) return false;
    const CGunzei* record = a->GetRecord();
    // While army a still has a path, that path must meet b; the links are compared just for an
    // army without one.
    if (GetPathCursorNode(record) != nullptr) {
        if (!PathMeetsArmy(record->path, b, true)) return false;
    } else if (a->route != nullptr && b->route != nullptr && a->route != b->route) {
        const std::uint16_t a1 = a->route->nodeA;
        const std::uint16_t a2 = a->route->nodeB;
        const std::uint16_t b1 = b->route->nodeA;
        const std::uint16_t b2 = b->route->nodeB;
        // Two different links must share an end node. Links 3-7 and 7-9 pass, 3-7 and 8-9 do not;
        // an army on no link passes too.
        if (a1 != b1 && a1 != b2 && a2 != b1 && a2 != b2) return false;
    }
    if (out != nullptr) *out = true;
    return true;
}

std::int64_t GetGunzeiRemainingPathLength(const CGunzeiFunc* army) {
    const SIntVector p = army->Position();
    const CGunzei* record = army->GetRecord();
    if (const CNode* cursor = GetPathCursorNode(record)) {
        // The straight line to the cursor node plus the path's length. At an offset of (300, 400)
        // and a path of 2000 this gives 2500.
        return IntVectorLength({cursor->x - p.x, cursor->z - p.z}) + static_cast<std::int64_t>(GetPathLength(record->path));
    }
    const CNode* node = army->GetCurrentNode();
    // Without a path, the distance back to the current node, or 0 when there is none.
    return node != nullptr ? IntVectorLength({node->x - p.x, node->z - p.z}) : 0;
}
