// Places and armies on the map.
#include "march/target_func.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "data/bushou.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/army_tree.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/town.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/core/play_services.h"

namespace {

// Each base is the first index of its range and the end of the range before it, so a record number
// is the place index minus the base: place 75 is town 15, place 365 is gate 5.
constexpr std::uint32_t kTargetCityCount = 60;
constexpr std::uint32_t kTownBase = 60;
constexpr std::uint32_t kGateBase = 360;
constexpr std::uint32_t kOtherBase = 380;
constexpr std::uint32_t kBoundLimit = 460;

}  // namespace

// Each object at its own index.
template <class T>
struct TargetTable {
    // The template stands outside the unnamed namespaces because CTargetFunc befriends the global
    // TargetTable; without that friendship the private index_ could not be set here.
    TargetTable() {
        for (std::size_t i = 0; i < T::kCount; ++i) items[i].index_ = static_cast<std::uint16_t>(i);
    }
    std::array<T, T::kCount> items;
};

namespace {

// Built on first use.
template <class T>
std::array<T, T::kCount>& Table() {
    // One table per element type for the whole run. The elements never move, so pointers to them
    // can be kept in contact lists and compared by address.
    static TargetTable<T> table;
    return table.items;
}

// Ids outside the force table give null, so a getter's -1 for "no force" can be passed straight
// in.
CForce* ForceById(int id) {
    return id >= 0 && static_cast<std::uint32_t>(id) < CForce::kCount ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}

// The reverse of ForceById: no force becomes -1, the form in which owners are compared and handed
// to AreForcesHostile.
int TargetForceIdOf(const CForce* force) { return force != nullptr ? force->id : -1; }

bool IsDroppable(const CGunzeiFunc* army) { return army == nullptr || !army->IsActive(); }

// Removes in one pass the null and inactive armies and, when given, one more army. The others keep
// their order. A null second argument means prune only.
void Drop(ArmyContactList& list, const CGunzeiFunc* also) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const CGunzeiFunc* a) { return IsDroppable(a) || (also != nullptr && a == also); }),
               list.end());
}

bool Contains(const ArmyContactList& list, const CGunzeiFunc* army) {
    return std::find(list.begin(), list.end(), army) != list.end();
}

}  // namespace

// ---- the common base ----

bool CTargetFunc::HasFlag40Or80() const { return (flags & (kFlag40 | kFlag80)) != 0; }

void CTargetFunc::PruneContacts() { Drop(hostileContacts, nullptr); }

// Takes the grid position from the virtual GetPosition and converts it to a stage point. A caller
// may pass null for a coordinate it does not need.
void CTargetFunc::GetWorldPosition(float* x, float* y, float* z) const {
    std::int32_t px = 0;
    std::int32_t pz = 0;
    GetPosition(&px, &pz);
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{px, pz});
    if (x != nullptr) *x = at.x;
    if (y != nullptr) *y = at.y;
    if (z != nullptr) *z = at.z;
}

// The sums are made in 64 bits so that a large margin cannot overflow before the conversion to
// float. Position (100, 50) with margin 8 gives 92, 42, 108, 58.
void CTargetFunc::GetBounds(float out[4], std::int32_t margin) const {
    std::int32_t x = 0;
    std::int32_t z = 0;
    GetPosition(&x, &z);
    out[0] = static_cast<float>(static_cast<std::int64_t>(x) - margin);
    out[1] = static_cast<float>(static_cast<std::int64_t>(z) - margin);
    out[2] = static_cast<float>(static_cast<std::int64_t>(x) + margin);
    out[3] = static_cast<float>(static_cast<std::int64_t>(z) + margin);
}

void CTargetFunc::ForgetArmy(const CGunzeiFunc* army) {
    Drop(hostileContacts, army);
    Drop(friendlyContacts, army);
}

// The general search by distance; places replace it with a search of their own node. It adds to
// the lists without emptying them, so BeginHour has to come first in the hour.
void CTargetFunc::FindContacts() {
    std::int32_t x = 0;
    std::int32_t z = 0;
    GetPosition(&x, &z);
    const std::int32_t radius = GetSearchRadius();
    const bool active = IsActive();
    // The own force is looked up only once an army within reach needs it: most armies have none.
    bool forceKnown = false;
    int ownForce = -1;
    // Every army asks this each hour: the armies are visited in the order of the tree's query
    // without building its result list, and only the armies of units that can be within reach
    // (the parties on a journey, which crowd the cities, are never contacts; the army tree files
    // armies only, places have a tree of their own).
    const auto within = [&](const CTargetFunc* object) {
        const auto* army = static_cast<const CGunzeiFunc*>(object);
        // The army's record as CGunzeiFunc::GetRecord gives it, read here without the call.
        const std::uint16_t index = army->GetIndex();
        // An index outside the table, such as kNoIndex, falls back to record 0 instead of reading
        // past the array.
        const CGunzei& record = GetGameData().gunzeis[index < CGunzeiFunc::kCount ? index : 0];
        if (record.mode != 0) return false;
        // Its position, as GetPosition reads it from the same record.
        const std::int64_t dx = static_cast<std::int64_t>(GunzeiX(record)) - x;
        const std::int64_t dz = static_cast<std::int64_t>(GunzeiZ(record)) - z;
        // Both radii count, so an army with a wide contact radius is met from farther away.
        // Squares are compared in 64 bits, which avoids a root and overflow. The limit itself is
        // outside: with radii 1 and 1 the reach is 2, and an army 2 units away gives 4 < 4 and is
        // no contact.
        const std::int64_t reach = static_cast<std::int64_t>(radius) + army->GetContactRadius();
        return dx * dx + dz * dz < reach * reach;
    };
    GetGunzeiTreeManager().VisitNear(x, z, radius + 128, radius + CGunzeiFunc::kContactRadius, true, this, within, [&](CTargetFunc* object) {
        auto* army = static_cast<CGunzeiFunc*>(object);
        // Hostility is asked only when both sides are active. An army that fails this test or is
        // not hostile goes to the friendly list, which therefore means "not hostile" rather than
        // "allied".
        if (active && army->IsActive()) {
            if (!forceKnown) {
                ownForce = TargetForceIdOf(GetForce());
                forceKnown = true;
            }
            if (AreForcesHostile(ownForce, TargetForceIdOf(army->GetForce()), false, false)) {
                hostileContacts.push_back(army);
                return;
            }
        }
        if (!Contains(friendlyContacts, army)) friendlyContacts.push_back(army);
    });
}

void CTargetFunc::AddToArmyTree() { (void)GetGunzeiTreeManager().Insert(this); }

void CTargetFunc::RemoveFromArmyTree() { GetGunzeiTreeManager().Remove(this); }

// A place keeps its hostile contacts because its FindContacts compares them with the armies now on
// the node and so preserves their order from hour to hour.
void CTargetFunc::BeginHour() {
    friendlyContacts.clear();
    if (!IsPlace()) hostileContacts.clear();
}

// ---- places ----

const char* CPlaceFunc::GetName() const {
    if (const CCity* city = GetCity(); city != nullptr && GetIndex() < kTargetCityCount) return city->GetName();
    if (const CTown* town = GetPlaceTown(this)) return town->GetName();
    if (const CGate* gate = GetPlaceGate(this)) return gate->GetName();
    return nullptr;
}

// A city counts as active even while nodeIndex is -1, since its node can be found from its index
// alone.
bool CPlaceFunc::IsActive() const { return GetIndex() < kTargetCityCount || nodeIndex >= 0; }

bool CPlaceFunc::IsPlayerSide() const {
    const int player = GetPlayerForceId();
    // The range test on the player's force is needed because a place without a force yields -1,
    // which would otherwise equal a missing player force of -1.
    return player >= 0 && player < static_cast<int>(CForce::kCount) && TargetForceIdOf(GetForce()) == player;
}

// Narrower than IsPlayerSide: only cities qualify, and the city's force is compared with the force
// of the player's officer.
bool CPlaceFunc::IsPlayerControlled() const {
    if (GetIndex() >= kTargetCityCount) return false;
    return GetCityForceIdById(GetIndex()) == GetBushouForceIdById(static_cast<std::uint32_t>(GetPlayerBushouId()));
}

bool CPlaceFunc::IsOnMap() const {
    if (GetIndex() < kTargetCityCount || GetIndex() >= kGateBase) return true;
    // A town is on the map while a city holds it.
    const CTown* town = GetPlaceTown(this);
    return town != nullptr && town->cityId < kTargetCityCount;
}

// IsWallBroken is false for towns and the other places, so for them the kOwnerless flag alone
// decides.
bool CPlaceFunc::IsFallen() const { return IsWallBroken(this) || (flags & kOwnerless) != 0; }

void CPlaceFunc::GetPosition(std::int32_t* x, std::int32_t* z) const {
    const CNode* node = nodeIndex >= 0 ? GetNode(static_cast<std::uint32_t>(nodeIndex)) : nullptr;
    // An unbound city still has a position, because the node with the city's own index serves as
    // fallback. Other unbound places end up at (-1, -1).
    if (node == nullptr && GetIndex() < kTargetCityCount) node = GetNode(GetIndex());
    *x = node != nullptr ? node->x : -1;
    *z = node != nullptr ? node->z : -1;
}

int CPlaceFunc::GetSoldiers() const {
    if (GetIndex() >= kTargetCityCount) return 0;
    // The stored figure is held within 0 and 100000 for the caller; the city record itself is not
    // changed.
    return std::clamp(GetGameData().cities[GetIndex()].heiJinkou, 0, 100000);
}

void CPlaceFunc::ForgetArmy(const CGunzeiFunc* army) {
    // The contacts go first, then the flags are worked out again, so that kFighting and
    // kOpponentAtNode do not wait for EndHour to follow the change.
    CTargetFunc::ForgetArmy(army);
    CheckBattlefield();
    CheckOpponents();
}

// Only a city has a leader, its governor. An id outside the officer table means the post is empty
// and gives null.
CBushou* CPlaceFunc::GetLeader() const {
    if (GetIndex() >= kTargetCityCount) return nullptr;
    const int governor = GetGameData().cities[GetIndex()].taishuId;
    return governor >= 0 && governor < static_cast<int>(CBushou::kCount) ? &GetGameData().bushous[static_cast<std::size_t>(governor)]
                                                                         : nullptr;
}

CForce* CPlaceFunc::GetForce() const { return GetPlaceForce(this); }

// The city a place belongs to: a city is its own, a town follows its record, and gates and other
// bound places take the city stored in their target node. A town held by no city, an unbound place
// and a node that is no target node give null.
CCity* CPlaceFunc::GetCity() const {
    CGame& game = GetGameData();
    const std::uint32_t index = GetIndex();
    if (index < kTargetCityCount) return &game.cities[index];
    if (const CTown* town = GetPlaceTown(this)) {
        return town->cityId < kTargetCityCount ? &game.cities[town->cityId] : nullptr;
    }
    if (index >= kGateBase && index < kBoundLimit) {
        const CNode* node = nodeIndex >= 0 ? GetNode(static_cast<std::uint32_t>(nodeIndex)) : nullptr;
        if (node == nullptr || !node->IsTargetNode()) return nullptr;
        const auto* t = static_cast<const CTargetNode*>(node);
        return t->city >= 0 && static_cast<std::uint32_t>(t->city) < kTargetCityCount ? &game.cities[static_cast<std::size_t>(t->city)]
                                                                                 : nullptr;
    }
    return nullptr;
}

// Reads the list of armies registered on the place's node instead of searching by distance.
// Without a node it returns early and both lists stay as they are.
void CPlaceFunc::FindContacts() {
    CNode* node = GetTargetNode(this);
    if (node == nullptr) return;
    CNodeManager& graph = GetNodeManager();
    CIndexedListPool<CGunzeiFunc*>& armies = graph.ArmiesPerElement();
    const std::uint32_t element = graph.GetElementIndex(node);
    // Static so that its storage is reused from call to call; it has to be cleared first because
    // it still holds the armies of the place handled before.
    static ArmyContactList hostile;
    hostile.clear();
    // The place's own side, looked up once for all the armies standing there.
    const bool active = IsActive();
    const int own = active ? TargetForceIdOf(GetForce()) : -1;
    for (std::int32_t n = armies.Head(element); n != CIndexedListPool<CGunzeiFunc*>::kNone;) {
        // Fetched before the entry can be removed below, since the removed entry's own link can no
        // longer be relied on.
        const std::int32_t next = armies.Next(n);
        CGunzeiFunc* army = armies.Value(n);
        if (army == nullptr || !army->IsActive()) {
            // The walk also tidies the node's list: null and inactive armies are taken out of the
            // graph here, not just skipped.
            armies.Remove(element, n);
        } else if (active && AreForcesHostile(own, TargetForceIdOf(army->GetForce()), false, false)) {
            hostile.push_back(army);
        } else {
            friendlyContacts.push_back(army);
        }
        n = next;
    }
    // Old contacts that are still on the node keep their order and newcomers go to the end. With
    // A, B, C kept from before and D, C, A found now, B is dropped and D appended, giving A, C, D.
    hostileContacts.erase(std::remove_if(hostileContacts.begin(), hostileContacts.end(),
                                         [&](const CGunzeiFunc* a) { return IsDroppable(a) || !Contains(hostile, a); }),
                          hostileContacts.end());
    for (CGunzeiFunc* army : hostile) {
        if (!Contains(hostileContacts, army)) hostileContacts.push_back(army);
    }
}

void CPlaceFunc::EndHour() {
    CheckBattlefield();
    CheckOpponents();
}

void CPlaceFunc::CheckBattlefield() {
    // Remembered before kFighting is rewritten, because the last step must tell a fight that has
    // just ended from a place that was quiet all along.
    const bool before = (flags & (kFighting | kBesieged)) != 0;
    const CBattlefield* field = GetBattlefieldManager().FindBattlefield(this, true, true);
    if (field != nullptr && field->HasMembers() && !field->IsEnded()) {
        flags |= kFighting;
    } else {
        flags &= ~kFighting;
    }
    // kOwnerless lasts as long as the place is fought over or besieged. Flags 0x21 with no live
    // battlefield become 0x20 and then 0; flags 0x23 become 0x22 and stay, as kBesieged still
    // holds.
    if (before && (flags & (kFighting | kBesieged)) == 0) flags &= ~(kBesieged | kOwnerless);
}

// Rebuilds kOpponentAtNode from nothing on each call, so it is also cleared when the place is
// unbound. The bit has the same value as kFlag40, so HasFlag40Or80 is true for a place while it is
// set.
void CPlaceFunc::CheckOpponents() {
    flags &= ~kOpponentAtNode;
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(kCount)) return;
    CNode* node = GetNode(static_cast<std::uint32_t>(nodeIndex));
    if (node == nullptr) return;
    CNodeManager& graph = GetNodeManager();
    bool found = false;
    graph.ArmiesPerElement().ForEach(graph.GetElementIndex(node), [&](const CGunzeiFunc* army) {
        // It is enough that one army on the node has an active battle opponent; that opponent need
        // not be this place.
        const CTargetFunc* opponent = army != nullptr ? army->GetBattleOpponent() : nullptr;
        if (opponent != nullptr && opponent->IsActive()) found = true;
    });
    if (found) flags |= kOpponentAtNode;
}

// Links both directions: the place stores the node's id, and a target node gets the place as its
// target. A plain node has no target to set, so only the place's side is written.
void CPlaceFunc::BindNode(CNode* node) {
    if (node == nullptr) {
        nodeIndex = -1;
        return;
    }
    nodeIndex = static_cast<std::int16_t>(node->id);
    if (node->IsTargetNode()) static_cast<CTargetNode*>(node)->target.SetPlace(this);
}

// ---- lookups ----

bool IsMapObjectShown(const CPlaceFunc* place) {
    if (place == nullptr || place->mapObjectIndex < 0) return false;
    CStage& stage = GetStage();
    const auto i = static_cast<std::uint32_t>(place->mapObjectIndex);
    const CArtificialObject* object = nullptr;
    // mapObjectIndex counts in one of two pools, cities in cityObjects and the rest in
    // buildingObjects, so the place's kind must be known first. An index beyond the pool's
    // capacity counts as not shown.
    if (place->GetIndex() < kTargetCityCount) {
        if (i < stage.cityObjects.capacity) object = &stage.cityObjects.pool[i];
    } else if (i < stage.buildingObjects.capacity) {
        object = &stage.buildingObjects.pool[i];
    }
    return object != nullptr && (object->flags & CArtificialObject::kVisible) != 0;
}

CPlaceFunc* GetPlaceFunc(std::uint32_t index) {
    return index < CPlaceFunc::kCount ? &Table<CPlaceFunc>()[index] : nullptr;
}

CGunzeiFunc* GetGunzeiFuncTable(std::uint32_t index) {
    return index < CGunzeiFunc::kCount ? &Table<CGunzeiFunc>()[index] : nullptr;
}

CTown* GetPlaceTown(const CPlaceFunc* place) {
    if (place == nullptr || place->GetIndex() < kTownBase || place->GetIndex() >= kGateBase) return nullptr;
    return &GetGameData().towns[place->GetIndex() - kTownBase];
}

CGate* GetPlaceGate(const CPlaceFunc* place) {
    if (place == nullptr || place->GetIndex() < kGateBase || place->GetIndex() >= kOtherBase) return nullptr;
    return &GetGameData().gates[place->GetIndex() - kGateBase];
}

CPlaceFunc* GetCityPlaceFunc(const CCity* city) {
    // The id is tested against the city range as well, since a larger one would land on a town's
    // or gate's place.
    return city != nullptr && city->IsValid() && city->id < kTargetCityCount ? GetPlaceFunc(city->id) : nullptr;
}

CPlaceFunc* GetTownPlaceFunc(const CTown* town) {
    // Town ids start at 0 while their places start at 60, so town 5 has place 65.
    return town != nullptr && town->IsValid() ? GetPlaceFunc(town->id + kTownBase) : nullptr;
}

CPlaceFunc* GetBushouCityPlaceFunc(const CBushou* officer) {
    return officer != nullptr && officer->IsValid() && officer->cityId < kTargetCityCount ? GetPlaceFunc(officer->cityId) : nullptr;
}

// A city's node comes from its index and ignores nodeIndex, so it is found even before BindNode
// has run. An army answers with the node it is on.
CNode* GetTargetNode(const CTargetFunc* target) {
    if (target == nullptr) return nullptr;
    if (!target->IsPlace()) return static_cast<const CGunzeiFunc*>(target)->GetCurrentNode();
    const auto* place = static_cast<const CPlaceFunc*>(target);
    if (place->GetIndex() < kTargetCityCount) return GetNode(place->GetIndex());
    return place->nodeIndex >= 0 ? GetNode(static_cast<std::uint32_t>(place->nodeIndex)) : nullptr;
}

// An inactive place has no owner here, even if its town or gate record names one. Places from 380
// up have none either.
CForce* GetPlaceForce(const CPlaceFunc* place) {
    if (place == nullptr || !place->IsActive()) return nullptr;
    const std::uint32_t index = place->GetIndex();
    if (index < kTargetCityCount) return ForceById(GetCityForceIdById(static_cast<int>(index)));
    if (index < kGateBase) return ForceById(GetTownForceIdById(static_cast<int>(index - kTownBase)));
    if (const CGate* gate = GetPlaceGate(place)) return gate->forceId < CForce::kCount ? ForceById(gate->forceId) : nullptr;
    return nullptr;
}

CForce* GetCityForce(const CCity* city) { return ForceById(GetCityForceId(city)); }

// The hour is part of the seed, so repeated calls with the same n agree within the hour instead of
// giving fresh draws.
int DrawHourRandom(int n) { return SeededRandom(n, 1, GetGameData().state.hour, 0, 0, 0, 0); }

bool AreTargetsHostile(const CTargetFunc* a, const CTargetFunc* b) {
    if (a == nullptr || b == nullptr || !a->IsActive() || !b->IsActive()) return false;
    return AreForcesHostile(TargetForceIdOf(a->GetForce()), TargetForceIdOf(b->GetForce()), false, false);
}

// For a city the lowest durability among its parts decides, so a single part at 0 breaks the wall.
// Towns and other places have no wall to break.
bool IsWallBroken(const CPlaceFunc* place) {
    if (place == nullptr) return false;
    const std::uint32_t index = place->GetIndex();
    if (index < kTargetCityCount) return GetCityMinTaikyuu(&GetGameData().cities[index]) == 0;
    if (const CGate* gate = GetPlaceGate(place)) return gate->GetDurability() == 0;
    return false;
}

void ApplyWallDamage(CPlaceFunc* place, int amount) {
    if (place == nullptr) return;
    const std::uint32_t index = place->GetIndex();
    if (index < kTargetCityCount) {
        CCity& city = GetGameData().cities[index];
        // The city's own count of parts is capped at the number of slots in the record, so the
        // loop cannot run past them.
        const int parts = std::min(GetCityTaikyuuCount(&city), static_cast<int>(CCity::kTaikyuuSlots));
        // The full amount hits every part, not a share of it. A part at 30 struck for 50 is
        // clamped from -20 to 0.
        for (int i = 0; i < parts; ++i) {
            const auto part = static_cast<unsigned>(i);
            (void)city.SetTaikyuu(part, std::clamp(city.GetTaikyuu(part) - amount, 0, CCity::kTaikyuuMax));
        }
    } else if (CGate* gate = GetPlaceGate(place)) {
        (void)gate->ReduceDurability(amount);
    }
}

// Clears the elements in place, so their indices and addresses stay valid. Afterwards cities are
// still active, while all other places stay inactive until BindNode is called for them.
void ResetMapTargets() {
    for (CPlaceFunc& place : Table<CPlaceFunc>()) {
        place.flags = 0;
        place.nodeIndex = -1;
        place.mapObjectIndex = -1;
        place.hostileContacts.clear();
        place.friendlyContacts.clear();
    }
    for (CGunzeiFunc& army : Table<CGunzeiFunc>()) army.Reset();
}
