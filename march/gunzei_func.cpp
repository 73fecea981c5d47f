// The marching army: its map-target operations, targets and waypoints, its place on the road
// graph, its battles, units and speed, its hourly decision and the end of its hour.
#include "march/gunzei_func.h"

#include <algorithm>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/heika.h"
#include "data/ninmujou.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/map_army_index.h"
#include "march/path_finder.h"
#include "march/figures/gunzei_manager.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "render/render_manager.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/gunzei_rules.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// City ids from this value up count as no city in GetPlace, Launch and UpdateSpeed, which guards
// their table lookups.
constexpr std::uint32_t kGunzeiCityCount = 60;
constexpr int kLostOrderMessage = 12573;
constexpr int kFacilitySlow = 15;
constexpr int kFacilityFast = 16;
constexpr int kLocationInUnit = 4;
// Each army has its own letter record, found by adding its index: army 5 uses record 2165.
constexpr int kMissionLetterBase = 2160;

bool IsPlaceOrArmy(const STargetRef& ref) { return ref.Kind() == TargetKind::Place || ref.Kind() == TargetKind::Army; }

// A place or army reference whose object is gone: null, not active, (armies) out of action or,
// with partiesFail, a travelling party.
bool IsLost(const STargetRef& ref, bool partiesFail) {
    // Army and place references replace this general lookup with their typed one; for an army that
    // also makes the cast below valid.
    const CTargetFunc* object = ref.GetMapTarget();
    if (ref.Kind() == TargetKind::Army) object = ref.GetArmy();
    if (ref.Kind() == TargetKind::Place) object = ref.GetPlace();
    if (object == nullptr || !object->IsActive()) return true;
    if (ref.Kind() != TargetKind::Army) return false;
    const auto* army = static_cast<const CGunzeiFunc*>(object);
    return army->IsOutOfAction() || (partiesFail && army->IsTravellingParty());
}

// References of other kinds, such as graph nodes, stay in the list untested.
void DropLost(TargetRefList& list, bool partiesFail) {
    list.remove_if([&](const STargetRef& ref) { return IsPlaceOrArmy(ref) && IsLost(ref, partiesFail); });
}

// Order does not matter. Both directions are tested because duplicates can hide a difference:
// every member of {A, A} is in {A, B}, but B is not in {A, A}.
bool SameMembers(const TargetRefList& a, const TargetRefList& b) {
    if (a.size() != b.size()) return false;
    auto has = [](const TargetRefList& list, const STargetRef& ref) {
        return std::any_of(list.begin(), list.end(), [&](const STargetRef& r) { return r.Equals(ref); });
    };
    return std::all_of(a.begin(), a.end(), [&](const STargetRef& r) { return has(b, r); }) &&
           std::all_of(b.begin(), b.end(), [&](const STargetRef& r) { return has(a, r); });
}

CForce* ForceById(int id) {
    return id >= 0 && id < static_cast<int>(CForce::kCount) ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}

// Gives null for an empty slot, so loops over the ten slots can step over gaps; the filled slots
// need not be adjacent.
const CButai* UnitAt(const CGunzei& record, unsigned slot) {
    const int id = record.GetButaiId(slot);
    return id >= 0 ? &GetGameData().butais[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

// ---- the table ----

CGunzeiFunc* GetGunzeiFunc(std::uint32_t index) { return GetGunzeiFuncTable(index); }

// The force is read through the leader, so an army without one gives -1 here. GetForce has a
// fallback for that case.
int GetGunzeiForceId(const CGunzei* record) {
    if (record == nullptr) return -1;
    const int leader = record->GetLeaderId();
    return leader >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(leader)) : -1;
}

// An army on a road link is at no place, even if standingNode is still set, as PlaceAt can leave
// it.
int GetGunzeiCurrentPlace(int armyId) {
    const CGunzeiFunc* army = armyId >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(armyId)) : nullptr;
    if (army == nullptr || army->route != nullptr || army->standingNode == nullptr) return -1;
    const CPlaceFunc* place = army->standingNode->GetTarget();
    return place != nullptr && place->GetIndex() < CPlaceFunc::kCount ? place->GetIndex() : -1;
}

// The first node left on the path is the next one to reach; callers take null as no path.
CNode* GetPathCursorNode(const CGunzei* record) { return record != nullptr ? record->path.First() : nullptr; }

void CGunzeiFunc::Reset() {
    CGunzei& record = *GetRecord();
    record.path.Release();
    record.states.Reset();
    hostileContacts.clear();
    friendlyContacts.clear();
    // A record that never marched keeps its fields as the scenario or the save gave them.
    if (IsActive()) {
        GunzeiX(record) = GunzeiZ(record) = -1;
        GunzeiHeadingX(record) = GunzeiHeadingZ(record) = -1;
        GunzeiCurrentNode(record) = 0xFFFF;
    }
    // Cleared only after the block above, since kActive is one of these flags and decides whether
    // the position is wiped.
    flags = 0;
    currentTarget.Clear();
    pendingTarget.Clear();
    obstacle.Clear();
    UpdateTargetIds(STargetRef());
    waypoints.clear();
    pendingWaypoints.clear();
    standingNode = nullptr;
    route = nullptr;
    haltNode = nullptr;
    figure = nullptr;
    hourStart = {-1, -1};
    placeToEnter = nullptr;
    homePlace = nullptr;
    blockingPartner = nullptr;
    haltSlot = 0;
    armiesMet.clear();
    plannedPath.Release();
    if (GetGunzeiMapIndex().IsSetUp()) GetGunzeiMapIndex().UnregisterNearNodes(this);
    rememberedForce = -1;
    speed = 0;
    treeCell = 0;
    effectHandles[0] = effectHandles[1] = nullptr;
}

// ---- the map target ----

CGunzei* CGunzeiFunc::GetRecord() const { return &GetGameData().gunzeis[GetIndex() < kCount ? GetIndex() : 0]; }

// GetRecord falls back to record 0 for an index out of range, so the reference is always bound to
// a real record.
CGunzeiStateStack& CGunzeiFunc::StateStack() { return GetRecord()->states; }
const CGunzeiStateStack& CGunzeiFunc::StateStack() const { return GetRecord()->states; }

bool CGunzeiFunc::IsTravellingParty() const { return GetRecord()->mode != 0; }

const char* CGunzeiFunc::GetName() const {
    const CBushou* leader = GetLeader();
    return leader != nullptr ? leader->GetFullName() : nullptr;
}

bool CGunzeiFunc::IsPlayerSide() const { return IsPlayerInGunzei(GetRecord()); }

// For a travelling party the leader alone decides; other armies go by the general control rule.
bool CGunzeiFunc::IsPlayerControlled() const {
    if (IsTravellingParty()) {
        const int leader = GetRecord()->GetLeaderId();
        return leader >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(leader));
    }
    return IsGunzeiPlayerControlled(static_cast<int>(GetIndex()), false, false);
}

// Holding a figure is not enough: AddToArmyTree acquires one, but it may not be shown yet.
bool CGunzeiFunc::IsOnMap() const { return figure != nullptr && IsFormationShown(figure); }

void CGunzeiFunc::GetPosition(std::int32_t* px, std::int32_t* pz) const {
    *px = GunzeiX(*GetRecord());
    *pz = GunzeiZ(*GetRecord());
}

SIntVector CGunzeiFunc::Position() const { return {GunzeiX(*GetRecord()), GunzeiZ(*GetRecord())}; }
SIntVector CGunzeiFunc::Heading() const { return {GunzeiHeadingX(*GetRecord()), GunzeiHeadingZ(*GetRecord())}; }

// Moves should come through here, because the tree manager has to hear of them once both
// coordinates are stored.
void CGunzeiFunc::SetPosition(std::int32_t x, std::int32_t z) {
    GunzeiX(*GetRecord()) = x;
    GunzeiZ(*GetRecord()) = z;
    GetGunzeiTreeManager().NoteMoved(this);
}

void CGunzeiFunc::SetHeading(SIntVector heading) {
    GunzeiHeadingX(*GetRecord()) = heading.x;
    GunzeiHeadingZ(*GetRecord()) = heading.z;
}

bool CGunzeiFunc::IsInBattleState() const {
    const std::int8_t s = CurrentState();
    return s == kStateEngage || s == kStateSiege || s == kStateInBattle;
}

// A node target stands for the place on it, so the result can be null even in a battle state.
CTargetFunc* CGunzeiFunc::GetBattleOpponent() const {
    if (!IsInBattleState()) return nullptr;
    const STargetRef target = GetCurrentStateTarget();
    if (target.Kind() == TargetKind::Army) return target.GetArmy();
    if (target.Kind() == TargetKind::Place) return target.GetPlace();
    if (target.Kind() == TargetKind::GraphNode && target.GetNodePtr() != nullptr) return target.GetNodePtr()->GetTarget();
    return nullptr;
}

int CGunzeiFunc::GetSoldiers() const { return GetGunzeiTroops(GetRecord()); }

// RefreshEngagement goes by IsActive and not by the army passed in, so the references held here
// drop out once that army is inactive.
void CGunzeiFunc::ForgetArmy(const CGunzeiFunc* army) {
    CTargetFunc::ForgetArmy(army);
    RefreshEngagement();
}

CBushou* CGunzeiFunc::GetLeader() const {
    const int leader = GetRecord()->GetLeaderId();
    return leader >= 0 ? &GetGameData().bushous[static_cast<std::size_t>(leader)] : nullptr;
}

// Once the leader is gone the force can no longer be derived, so the one Launch remembered is
// used.
CForce* CGunzeiFunc::GetForce() const {
    if (CForce* force = ForceById(GetGunzeiForceId(GetRecord()))) return force;
    return ForceById(rememberedForce);
}

// The home place fixed at launch wins over the leader's present city, which may change during the
// march.
CPlaceFunc* CGunzeiFunc::GetPlace() {
    if (homePlace != nullptr) return homePlace;
    const CBushou* leader = GetLeader();
    return leader != nullptr && leader->cityId < kGunzeiCityCount ? GetPlaceFunc(leader->cityId) : nullptr;
}

// This is the city at the standing node, not the army's home from GetPlace.
CCity* CGunzeiFunc::GetCity() const {
    const CPlaceFunc* place = standingNode != nullptr ? standingNode->GetTarget() : nullptr;
    return place != nullptr ? place->GetCity() : nullptr;
}

void CGunzeiFunc::FindContacts() {
    CTargetFunc::FindContacts();
    flags &= ~gunzei_flag::kHostileClose;
    // The base search has just refilled the contact lists; the flag is cleared first, so it holds
    // for this search only.
    const SIntVector p = Position();
    for (const CGunzeiFunc* other : hostileContacts) {
        if (other == nullptr) continue;
        const SIntVector q = other->Position();
        // The differences are taken in 64 bits because both they and their squares can overflow
        // 32.
        const std::int64_t dx = static_cast<std::int64_t>(q.x) - p.x;
        const std::int64_t dz = static_cast<std::int64_t>(q.z) - p.z;
        // For whole numbers this means closer than 128 units, as 128 * 128 is 16384. One such army
        // settles the flag.
        if (dx * dx + dz * dz <= 16383) {
            flags |= gunzei_flag::kHostileClose;
            break;
        }
    }
}

// The figure is borrowed from the manager for the time in the tree; RemoveFromArmyTree gives it
// back and drops the pointer.
void CGunzeiFunc::AddToArmyTree() {
    CTargetFunc::AddToArmyTree();
    figure = GetGunzeiManager().AcquireFormation(this);
}

void CGunzeiFunc::RemoveFromArmyTree() {
    CTargetFunc::RemoveFromArmyTree();
    if (figure != nullptr) GetGunzeiManager().ReleaseFormation(figure);
    figure = nullptr;
}

// ---- targets and waypoints ----

void CGunzeiFunc::SetTarget(const STargetRef& ref) {
    // An army cannot target itself, and a locked army ignores orders.
    if ((ref.Kind() == TargetKind::Army && ref.GetArmy() == this) || IsLocked()) return;
    flags &= ~(gunzei_flag::kMarkedOrder | gunzei_flag::kWaypointReached);
    CGunzei& record = *GetRecord();
    if (!IsPlayerControlled()) GunzeiRestrictions(record).clear();
    // The order only becomes pending. DecideHour makes it current, so the running state is not
    // disturbed in the middle of an hour.
    pendingTarget = ref;
    // The ids in the record follow the pending target, not the current one.
    UpdateTargetIds(ref);
    GunzeiRouteOption(record) = 0;
}

void CGunzeiFunc::SetTargetMarked(const STargetRef& ref) {
    if (IsLocked()) return;
    flags &= ~(gunzei_flag::kMarkedOrder | gunzei_flag::kWaypointReached);
    CGunzei& record = *GetRecord();
    if (IsPlayerControlled()) GunzeiRestrictions(record).clear();
    GunzeiRouteOption(record) = 0;
    pendingTarget = ref;
    UpdateTargetIds(ref);
    // Set last, because the same bit is cleared above along with the reached mark. DecideHour
    // compares it with IsEntering to see whether the order changed.
    flags |= gunzei_flag::kMarkedOrder;
}

// Goes through SetTarget, so it also drops a marked order and does nothing while the army is
// locked.
void CGunzeiFunc::TargetCurrentNode() { SetTarget(STargetRef::Node(GetCurrentNode())); }

// Leaves the target ids alone, since they describe the pending target; ClearPendingTarget is the
// one that resets them.
void CGunzeiFunc::ClearCurrentTarget() {
    currentTarget.Clear();
    waypoints.clear();
}

void CGunzeiFunc::ClearPendingTarget() {
    pendingTarget.Clear();
    pendingWaypoints.clear();
    UpdateTargetIds(STargetRef());
}

// Drops the pending target and takes the next waypoint. With no waypoints left, the army ends up
// without a pending target.
void CGunzeiFunc::AdvancePendingTarget() {
    if (!pendingTarget.IsNone()) {
        pendingTarget.Clear();
        UpdateTargetIds(pendingTarget);
    }
    if (!pendingWaypoints.empty()) {
        // The list is kept in reverse: the next stop is at the back. PlanRoute relies on the same
        // order when it appends the pending target.
        pendingTarget = pendingWaypoints.back();
        pendingWaypoints.pop_back();
        UpdateTargetIds(pendingTarget);
    }
}

void CGunzeiFunc::UpdateTargetIds(const STargetRef& ref) {
    CGunzei& record = *GetRecord();
    // At most one of the two ids is set below, and the other stays 0xFFFF. A node fills the place
    // id only if it is a target node with an id below kPlaceCount.
    std::uint16_t army = 0xFFFF;
    std::uint16_t place = 0xFFFF;
    if (ref.Kind() == TargetKind::Place) {
        const CPlaceFunc* p = ref.GetPlace();
        place = p != nullptr && p->GetIndex() < CGunzei::kPlaceCount ? p->GetIndex() : 0xFFFF;
    } else if (ref.Kind() == TargetKind::Army) {
        const CGunzeiFunc* a = ref.GetArmy();
        army = a != nullptr && a->GetIndex() < kCount ? a->GetIndex() : 0xFFFF;
    } else if (ref.Kind() == TargetKind::GraphNode && ref.GetNodePtr() != nullptr && ref.GetNodePtr()->IsTargetNode()) {
        const std::uint16_t id = ref.GetNodePtr()->id;
        place = id < CGunzei::kPlaceCount ? id : 0xFFFF;
    }
    GunzeiTargetArmy(record) = army;
    GunzeiTargetPlace(record) = place;
}

// Rebuilds a reference from the ids UpdateTargetIds wrote. The army id is tried first, and a place
// comes back as a node reference, not as a place.
STargetRef CGunzeiFunc::GetTargetIdRef() const {
    const CGunzei& record = *GetRecord();
    const std::int16_t army = GunzeiTargetArmy(record);
    if (army >= 0 && army < static_cast<int>(kCount)) return STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army)));
    if (GunzeiTargetPlace(record) < CGunzei::kPlaceCount) return STargetRef::Node(GetNode(GunzeiTargetPlace(record)));
    return STargetRef();
}

void CGunzeiFunc::ValidateTargets() {
    DropLost(waypoints, false);
    if (IsPlaceOrArmy(currentTarget) && IsLost(currentTarget, true)) {
        // The path led to the lost target, so it goes too, and the army's own node becomes the
        // target.
        GetRecord()->path.Release();
        currentTarget = STargetRef::Node(GetCurrentNode());
        // With an order pending, the ids already describe that order and must stay.
        if (pendingTarget.IsNone()) UpdateTargetIds(STargetRef());
    }
    DropLost(pendingWaypoints, true);
    if (IsPlaceOrArmy(pendingTarget) && IsLost(pendingTarget, true)) {
        pendingTarget.Clear();
        UpdateTargetIds(pendingTarget);
    }
    // Runs after the lost waypoints are dropped, so the next target taken from the list is one
    // that still exists.
    if (pendingTarget.IsNone()) AdvancePendingTarget();
}

void CGunzeiFunc::RefreshEngagement() {
    ValidateTargets();
    // The flag and the partner go together; a blocked flag without its partner would have nothing
    // left to release it here.
    if (blockingPartner != nullptr && !blockingPartner->IsActive()) {
        flags &= ~gunzei_flag::kBlocked;
        blockingPartner = nullptr;
    }
    if (obstacle.Kind() == TargetKind::Army && (obstacle.GetArmy() == nullptr || !obstacle.GetArmy()->IsActive())) obstacle.Clear();
    // Clears null entries as well as inactive armies.
    armiesMet.erase(std::remove_if(armiesMet.begin(), armiesMet.end(), [](const CGunzeiFunc* a) { return a == nullptr || !a->IsActive(); }),
                    armiesMet.end());
}

const STargetRef* CGunzeiFunc::GetFirstWaypoint() const { return waypoints.empty() ? nullptr : &waypoints.front(); }

// Fills plannedPath only; record.path, which the march follows, is left as it is. A pending order
// is planned afresh, otherwise the rest of the present path is copied and expanded.
void CGunzeiFunc::PlanRoute() {
    ValidateTargets();
    CGunzei& record = *GetRecord();
    if (!pendingTarget.IsNone()) {
        // A copy is extended, so planning does not alter the waypoints. The pending target goes to
        // the back as the first stop.
        TargetRefList working = pendingWaypoints;
        working.push_back(pendingTarget);
        SRouteOptions options;
        options.avoidArmies = !IsTravellingParty() && (IsEntering() || (flags & gunzei_flag::kMarkedOrder) != 0);
        options.placeMode = GunzeiRouteOption(record);
        // The restriction list binds only armies the player does not control.
        options.blocked = IsPlayerControlled() ? nullptr : &GunzeiRestrictions(record);
        options.travellingParty = IsTravellingParty();
        (void)GetRouteDays(&plannedPath, STargetRef::Army(this), working, options);
        const CNode* cursor = GetPathCursorNode(&record);
        // If the plan's second node is the one the army is already heading for, the first is
        // dropped; otherwise the plan would begin with a node the army has left.
        if (plannedPath.Count() > 1 && cursor != nullptr && plannedPath.At(1) == cursor) plannedPath.RemoveFirst();
        return;
    }
    // Released first, so an army with neither order nor path ends with an empty plan instead of an
    // old one.
    plannedPath.Release();
    CNode* cursor = GetPathCursorNode(&record);
    if (cursor == nullptr) return;
    CopyPath(&plannedPath, record.path);
    ExpandPath(cursor, &plannedPath, record.path.Last());
}

// ---- position and road graph ----

CNode* CGunzeiFunc::GetCurrentNode() const {
    // The record stores an element index, not a pointer; read as signed, 0xFFFF is -1 and means no
    // node.
    const std::int16_t element = GunzeiCurrentNode(*GetRecord());
    return element < 0 ? nullptr : GetNodeByElementIndex(static_cast<std::uint32_t>(element));
}

void CGunzeiFunc::SetCurrentNode(const CNode* node) {
    GunzeiCurrentNode(*GetRecord()) = node != nullptr ? static_cast<std::uint16_t>(GetNodeElementIndex(node)) : 0xFFFF;
}

// An army without a path has its current node as the next one, so a standing army still gives an
// answer.
CNode* CGunzeiFunc::GetNextNode() const {
    CNode* cursor = GetPathCursorNode(GetRecord());
    return cursor != nullptr ? cursor : GetCurrentNode();
}

// Ids from kPlaceCount up mean that no gathering node is set.
CNode* CGunzeiFunc::GetGatheringNode() const {
    const std::uint16_t id = GunzeiGatheringNode(*GetRecord());
    return id < CGunzei::kPlaceCount ? GetNode(id) : nullptr;
}

void CGunzeiFunc::Launch(std::int32_t x, std::int32_t z, std::int32_t headingX, std::int32_t headingZ) {
    flags |= gunzei_flag::kActive;
    const CBushou* leader = GetLeader();
    // Home place and force are fixed now, while the leader is known; GetPlace and GetForce rely on
    // them later.
    homePlace = leader != nullptr && leader->cityId < kGunzeiCityCount ? GetPlaceFunc(leader->cityId) : nullptr;
    rememberedForce = GetGunzeiForceId(GetRecord());
    SetPosition(x, z);
    SetHeading({headingX, headingZ});
    UpdateSpeed();
}

// Puts the army down at a point and brings the record, node lists, road link, halt and map index
// into line with it. A null standing node keeps the old one; a null node is worked out below.
void CGunzeiFunc::PlaceAt(SIntVector position, SIntVector heading, CNode* node, CNode* standing) {
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    hourStart = position;
    SetPosition(position.x, position.z);
    SetHeading(heading);
    if (standing != nullptr) {
        if (index.IsSetUp()) index.MoveToCity(this, standing);
        standingNode = standing;
    }
    // The fallbacks run from the standing node to the nearest node, which then becomes the
    // standing node too. The node can still be null if none is found.
    if (node == nullptr) {
        node = standingNode;
        if (node == nullptr) {
            node = FindNearestNode(position.x, position.z);
            standingNode = node;
            if (node != nullptr && index.IsSetUp()) index.MoveToCity(this, node);
        }
    }
    if (IsActive()) {
        // The army must leave the old node's list before SetCurrentNode overwrites the only record
        // of which node that was.
        RemoveArmyFromNodeList(GetCurrentNode(), this);
        SetCurrentNode(node);
        AddArmyToNodeList(node, this);
    }
    // At a target node the army is off the road and halts there, except for a travelling party. At
    // any other node it joins that node's road and holds no halt.
    if (node != nullptr && node->IsTargetNode()) {
        LeaveGunzeiRoadLink(this);
        route = nullptr;
        if (!IsTravellingParty()) SetGunzeiHaltNode(this, node);
    } else if (node != nullptr) {
        SetGunzeiRoadLink(this, node->GetRoute());
        ClearGunzeiHalt(this);
    } else {
        LeaveGunzeiRoadLink(this);
        route = nullptr;
        ClearGunzeiHalt(this);
    }
    // Registered last, when position, road and halt are settled.
    if (index.IsSetUp()) index.RegisterNearNodes(this, false);
    if (figure != nullptr) PlaceFormationAtArmy(figure, this);
}

// ---- battle ----

void CGunzeiFunc::EnterBattle(CGunzeiFunc* army) {
    CGunzeiStateStack& stack = StateStack();
    // An army already in battle keeps its first opponent; a second call changes nothing.
    if (stack.CurrentIndex() == kStateInBattle) return;
    const STargetRef target = STargetRef::Army(army);
    // Engage is put below the battle state if it is not on top already, so it is what remains when
    // the battle state is taken off.
    if (stack.CurrentIndex() != kStateEngage) (void)stack.Push(kStateEngage, this, &target, 0);
    (void)stack.Push(kStateInBattle, this, &target, 0);
}

bool CGunzeiFunc::IsInBattleWith(const CGunzeiFunc* army) const {
    return GetBattlefieldManager().FindBattlefieldOfPair(this, army) != nullptr;
}

void CGunzeiFunc::MarkBattleForWarMode() const {
    CBattlefieldManager& fields = GetBattlefieldManager();
    // If the army is in no battlefield, the one chosen earlier stays.
    if (CBattlefield* field = fields.FindBattlefield(this, false, false)) fields.SetWarBattlefield(field);
}

bool CGunzeiFunc::IsPlayerUnitInBattlefield() const {
    if (IsTravellingParty() || IsLocked() || CurrentState() != kStateInBattle) return false;
    const CBattlefield* field = GetBattlefieldManager().FindBattlefield(this, false, false);
    if (field == nullptr || !field->HasMembers()) return false;
    const int player = GetPlayerBushouId();
    const CGunzei& record = *GetRecord();
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = UnitAt(record, slot);
        // Only a unit's first officer counts. The test for player >= 0 keeps an empty officer slot
        // of -1 from matching when there is no player officer.
        if (unit != nullptr && player >= 0 && unit->GetBushouId(0) == player) return field->HasButai(unit->id);
    }
    return false;
}

// Armies must share the target's force, while travelling parties may be at anyone's place. A null
// target matches only an army that has no current node.
bool CGunzeiFunc::IsAtPlaceOf(const CTargetFunc* target) const {
    if (!IsTravellingParty() && target != nullptr && target->GetForce() != GetForce()) return false;
    if (target == nullptr) return GetCurrentNode() == nullptr;
    return GetTargetNode(target) == GetCurrentNode();
}

bool CGunzeiFunc::EnterPlaceAtCurrentNode() {
    CNode* node = GetCurrentNode();
    if (node == nullptr || !node->IsTargetInUse() || !node->IsTargetNode()) return false;
    CPlaceFunc* place = node->GetTarget();
    // IsAtPlaceOf is asked for its force test here, as the place was found through the current
    // node to begin with.
    if (place == nullptr || !place->IsActive() || !IsAtPlaceOf(place)) return false;
    GunzeiEnterPlace(this, place);
    return true;
}

// ---- units and officers ----

void CGunzeiFunc::UpdateSpeed() {
    const CGame& game = GetGameData();
    const CGunzei& record = *GetRecord();
    int factor = 100;
    int slowest = -1;
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = UnitAt(record, slot);
        if (unit == nullptr) continue;
        if (unit->heikaId < CHeika::kCount) {
            const int troop = std::clamp<int>(game.heikas[unit->heikaId].codeC, 0, 250);
            if (slowest < 0 || troop < slowest) slowest = troop;
        }
        const CCity* city = unit->cityId < kGunzeiCityCount ? &game.cities[unit->cityId] : nullptr;
        if (city != nullptr && HasCityFacility(city, kFacilitySlow)) {
            factor = 95;
            break;
        }
        if (city != nullptr && HasCityFacility(city, kFacilityFast)) {
            factor = 110;
            break;
        }
    }
    // Travelling parties ignore their troops' pace, and an army with no valid troop kind gets the
    // same 100.
    if (IsTravellingParty() || slowest < 0) slowest = 100;
    // A factor of 100 and a troop value of 100 give 10000, the plain pace in HourStep. The cap
    // equals 110 * 250, the largest product these ranges allow, and fits the 16-bit field.
    speed = static_cast<std::uint16_t>(std::min(factor * slowest, 27500));
}

// A speed of 10000 gives 200 units, or 280 for a travelling party; at 9500 an army covers 190. The
// fraction is dropped.
std::int32_t CGunzeiFunc::HourStep() const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(IsTravellingParty() ? 280 : 200) * speed / 10000);
}

int CGunzeiFunc::UsedUnitCount() const {
    int n = 0;
    for (unsigned slot = 0; slot < 10; ++slot) n += GetRecord()->GetButaiId(slot) >= 0 ? 1 : 0;
    return n;
}

// Counts units, not slot positions, so gaps in either army do not matter.
bool CGunzeiFunc::CanMergeWith(const CGunzeiFunc* army) const {
    return army != nullptr && UsedUnitCount() + army->UsedUnitCount() <= 10;
}

bool CGunzeiFunc::MergeArmy(CGunzeiFunc* other) {
    // All tests come before the first change, so a refused merge leaves both armies untouched.
    // CanMergeWith also ensures that every unit moved below finds a free slot.
    if (other == nullptr || !other->IsActive() || other->IsOutOfAction() || !CanMergeWith(other) || IsOutOfAction()) return false;
    CGame& game = GetGameData();
    CGunzei& mine = *GetRecord();
    CGunzei& theirs = *other->GetRecord();
    std::vector<CBushou*> leaders;
    for (const CGunzei* r : {&theirs, &mine}) {
        if (r->GetLeaderId() >= 0) leaders.push_back(&game.bushous[static_cast<std::size_t>(r->GetLeaderId())]);
    }
    const int player = GetPlayerBushouId();
    std::vector<int> officers;
    bool playerAmong = false;
    unsigned from = 0;
    for (unsigned slot = 0; slot < 10; ++slot) {
        // Fills the gaps in order: with slots 0 and 1 taken here and units in slots 0 and 3 there,
        // those units go to slots 2 and 3.
        if (mine.GetButaiId(slot) >= 0) continue;
        while (from < 10 && theirs.GetButaiId(from) < 0) ++from;
        if (from >= 10) break;
        const int unitId = theirs.GetButaiId(from);
        mine.butaiId[slot] = static_cast<std::uint16_t>(unitId);
        theirs.butaiId[from++] = kNoId16;
        CButai& unit = game.butais[static_cast<std::size_t>(unitId)];
        // The unit's link back to its army has to change with the slot, or the two would disagree.
        unit.gunzeiId = static_cast<std::int16_t>(GetIndex());
        for (std::int16_t officer : unit.bushouId) {
            if (officer < 0 || officer >= static_cast<int>(CBushou::kCount)) continue;
            if (officer == player) {
                playerAmong = true;
            } else {
                officers.push_back(officer);
            }
        }
    }
    // From here on DecideHour skips the emptied army.
    other->flags |= gunzei_flag::kMerged;
    // The leader is chosen anew from both former leaders, so the joining army's leader may take
    // command.
    const int top = SelectTopBushou(leaders);
    mine.leaderId = top >= 0 ? static_cast<std::uint16_t>(top) : kNoId16;
    // The player was held back above and is entered last, behind the other officers.
    if (playerAmong) officers.push_back(player);
    CNinmujou& letter = game.ninmujous[kMissionLetterBase + GetIndex()];
    for (int officer : officers) {
        // Takes the first free entry, marked -1. Officers already named are skipped, and when the
        // letter is full the rest are left out.
        auto slot = std::find(letter.bushouId.begin(), letter.bushouId.end(), static_cast<std::int16_t>(-1));
        if (std::find(letter.bushouId.begin(), letter.bushouId.end(), static_cast<std::int16_t>(officer)) != letter.bushouId.end()) continue;
        if (slot != letter.bushouId.end()) *slot = static_cast<std::int16_t>(officer);
    }
    return true;
}

bool CGunzeiFunc::HasOfficerAway() const {
    const CGame& game = GetGameData();
    const CGunzei& record = *GetRecord();
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = UnitAt(record, slot);
        if (unit == nullptr) continue;
        for (std::int16_t officer : unit->bushouId) {
            // The range test must come first, as empty officer slots hold a negative id. One
            // officer with another location kind is enough.
            if (officer >= 0 && officer < static_cast<int>(CBushou::kCount) &&
                game.bushous[static_cast<std::size_t>(officer)].GetLocationKind() != kLocationInUnit) {
                return true;
            }
        }
    }
    return false;
}

bool CGunzeiFunc::IsPlayerForceArmy() const {
    const CForce* force = GetForce();
    return force != nullptr && force->id == GetPlayerForceId();
}

// The corps is the leader's, so an army without a leader has none.
CGundan* CGunzeiFunc::GetCorps() const {
    const CBushou* leader = GetLeader();
    const int corps = leader != nullptr ? leader->GetGundanId() : -1;
    return corps >= 0 && corps < static_cast<int>(CGundan::kCount) ? &GetGameData().gundans[static_cast<std::size_t>(corps)] : nullptr;
}

int CGunzeiFunc::CountUnitsOfKind(int troopKind) const {
    int n = 0;
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = UnitAt(*GetRecord(), slot);
        // The bound on troopKind keeps units without a valid troop kind from being counted when a
        // caller passes such a value.
        if (unit != nullptr && troopKind < static_cast<int>(CHeika::kCount) && unit->heikaId == troopKind) ++n;
    }
    return n;
}

// ---- figure effects ----

bool CGunzeiFunc::PlayArmyEffect(int kind, int slot) {
    if (slot < 0 || slot > 1) return false;
    CEffectSlot*& handle = effectHandles[slot];
    // Effect slots can pass to another owner, so a stored pointer counts as playing only while the
    // slot still names this handle as its owner.
    if (handle != nullptr && handle->IsOwnedBy(&handle) && !handle->IsFree()) return false;
    handle = nullptr;
    CRenderManager* effects = GetRenderManager();
    if (effects == nullptr) return false;
    float x = 0;
    float y = 0;
    float z = 0;
    GetWorldPosition(&x, &y, &z);
    // The address of the handle serves as the owner mark, so the handle must stay at the same
    // address while the effect plays.
    handle = effects->PlayEffectAtPosition(kind, {x, y, z, 1.0f}, &handle, 0);
    return handle != nullptr;
}

bool CGunzeiFunc::PlayArmyEffectIfOnMap(int kind, int slot) { return IsOnMap() && PlayArmyEffect(kind, slot); }

void CGunzeiFunc::StopArmyEffects() {
    for (CEffectSlot*& handle : effectHandles) {
        // A slot that now belongs to someone else must not be stopped; its pointer is only
        // forgotten.
        if (handle != nullptr && handle->IsOwnedBy(&handle)) StopEffectSlot(handle, false, true);
        handle = nullptr;
    }
}

// ---- small tests ----

bool CGunzeiFunc::CanTakeOrders() const {
    // A marked order closes the army to further orders, as does a place it is about to enter at
    // the end of the hour.
    return !IsLocked() && !IsBlocked() && placeToEnter == nullptr && (flags & gunzei_flag::kMarkedOrder) == 0 && !IsInBattleState();
}

bool CGunzeiFunc::HasActiveOpponent() const {
    const CTargetFunc* opponent = GetBattleOpponent();
    return opponent != nullptr && opponent->IsActive();
}

bool CGunzeiFunc::HasMarkedOrder() const {
    return ((flags & gunzei_flag::kMarkedOrder) != 0 || IsEntering()) && !IsTravellingParty();
}

// ---- the hour ----

void CGunzeiFunc::DecideHour() {
    // Locked, wiped out and merged armies decide nothing, and their pending orders stay as they
    // are.
    if ((flags & (gunzei_flag::kLocked | gunzei_flag::kWipedOut | gunzei_flag::kMerged)) != 0) return;
    ValidateTargets();
    CGunzeiStateStack& stack = StateStack();
    const std::int8_t state = stack.CurrentIndex();
    CGunzei& record = *GetRecord();
    // The record's own target can be lost apart from the current and pending ones. The four states
    // listed are left to run on with theirs.
    if (state != kStateTakeCity && state != kStateEngage && state != kStateSiege && state != kStateInBattle && IsPlaceOrArmy(record.target) &&
        IsLost(record.target, false)) {
        record.target.Clear();
        // The whole order is dropped: states, waypoints and ids go, and the army's own node
        // becomes the target, so it does not march on toward something gone.
        stack.Clear();
        currentTarget = STargetRef::Node(GetCurrentNode());
        pendingTarget.Clear();
        waypoints.clear();
        UpdateTargetIds(STargetRef());
        // Only the player's armies report the lost order, with the army's index as the message
        // argument.
        if (IsPlayerControlled()) {
            CMessageManager& messages = GetMessageManager();
            messages.ClearArgs();
            messages.SetNumberArgs(static_cast<int>(GetIndex()), -1, -1, -1, -1);
            GetMessageWin().ShowMessage(GetMessage(kLostOrderMessage));
            GetMessageWin().CloseMessage(false);
        }
    }
    if (!pendingTarget.IsNone()) {
        // SetTarget refuses the army itself, but AdvancePendingTarget takes waypoints without that
        // test, so it is repeated here.
        if (pendingTarget.Kind() == TargetKind::Army && pendingTarget.GetArmy() == this) {
            ClearPendingTarget();
        } else if (stack.CurrentIndex() != kStateInBattle) {
            const bool marked = (flags & gunzei_flag::kMarkedOrder) != 0;
            // Repeating the same order keeps the running states; a change of target, waypoints or
            // mark starts the state stack afresh.
            const bool same = pendingTarget.Equals(currentTarget) && SameMembers(waypoints, pendingWaypoints) && marked == IsEntering();
            if (!same) stack.Clear();
            currentTarget = pendingTarget;
            pendingTarget.Clear();
            waypoints = pendingWaypoints;
            pendingWaypoints.clear();
        }
    }
    // The states run only now, so they see the target just taken over.
    stack.Run(*this);
    stack.Top()->Leave(*this);
    // The obstacle and the wait flags last for one hour and are dropped once the states have used
    // them.
    obstacle.Clear();
    flags &= ~(gunzei_flag::kWaitMarked | gunzei_flag::kWaitHeld);
}

void CGunzeiFunc::EndHour() {
    if (IsLocked()) return;
    CGunzei& record = *GetRecord();
    // An army out of action skips the checks below and goes straight to removal.
    if (!IsOutOfAction()) {
        if (placeToEnter != nullptr) {
            CTargetFunc* place = placeToEnter;
            // Cleared before the call, so the entry is not tried again next hour, and kEntering is
            // set only while the call runs.
            placeToEnter = nullptr;
            flags |= gunzei_flag::kEntering;
            if (place->IsPlace()) GunzeiEnterPlace(this, static_cast<CPlaceFunc*>(place));
            flags &= ~gunzei_flag::kEntering;
            return;
        }
        if ((flags & gunzei_flag::kDisband) != 0) {
            flags &= ~gunzei_flag::kDisband;
            RemoveGunzeiFromMap(this);
            return;
        }
        // A leader or a single filled slot is enough to keep the army on the map.
        if (record.GetLeaderId() >= 0 || UsedUnitCount() > 0) return;
    }
    RemoveGunzeiFromMap(this);
    // Cleared after the removal, so the army still counts as active while it is taken off the map.
    flags &= ~gunzei_flag::kActive;
}
