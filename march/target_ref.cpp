// Target references: a kind and an index, every operation dispatched on the kind.
#include "march/target_ref.h"

#include <cstring>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/city_values.h"
#include "rules/town.h"

namespace {

// City ids 0 to 59 double as place indexes: SetCity hands the id straight to GetPlaceFunc. An
// officer whose city id is 60 or more has no force through kForce.
constexpr std::uint32_t kTargetRefCityCount = 60;

// The size of each kind's table: an index at or above it names nothing.
std::uint32_t TableSize(TargetKind kind) {
    // The graph node count is asked for at the time of the call, while the other sizes are
    // constants. Kind none has size 0, so no index passes for it.
    switch (kind) {
        case TargetKind::Officer: return CBushou::kCount;
        case TargetKind::Place: return CPlaceFunc::kCount;
        case TargetKind::Army: return CGunzeiFunc::kCount;
        case TargetKind::Force: return CForce::kCount;
        case TargetKind::GraphNode: return GetNodeManager().GetElementCount();
        case TargetKind::RoadLink: return CRouteAll::kCount;
        case TargetKind::None: break;
    }
    return 0;
}

// The officer is tested before the lookup, so a null or invalid one gives null. The force entry of
// kTargetFunc relies on this for its ruler.
CPlaceFunc* OfficerPlace(const CBushou* officer) {
    return officer != nullptr && officer->IsValid() ? GetBushouCityPlaceFunc(officer) : nullptr;
}

// The id is signed so that a negative answer from GetCityForceIdById can be passed in untested and
// gives null.
CForce* RefForceById(int id) {
    return id >= 0 && static_cast<std::uint32_t>(id) < CForce::kCount ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}

// The target node found for a graph node: itself or the nearest one along its road.
CNode* TargetNodeOf(CNode* node) { return node != nullptr ? FindNearestTargetNode(node) : nullptr; }

// ---- the seven-entry tables ----

using ValidFn = bool (*)(const STargetRef&);
using TargetFn = CTargetFunc* (*)(const STargetRef&);
using NodeFn = CNode* (*)(const STargetRef&);
using ForceFn = CForce* (*)(const STargetRef&);

// The entries of this and the next three tables stand in the order of the TargetKind values, so a
// new or moved kind must change all four. Kinds none, graph node and road link pass without a look
// at their object; their entries in the other tables must therefore cope with a null one. An army
// has to exist and be active.
constexpr ValidFn kIsValid[STargetRef::kKindCount] = {
    [](const STargetRef&) { return true; },
    [](const STargetRef& r) { return r.GetOfficerPtr() != nullptr && r.GetOfficerPtr()->IsValid(); },
    [](const STargetRef& r) { return r.GetPlace() != nullptr; },
    [](const STargetRef& r) { return r.GetArmy() != nullptr && r.GetArmy()->IsActive(); },
    [](const STargetRef& r) { return r.GetForcePtr() != nullptr && r.GetForcePtr()->IsValid(); },
    [](const STargetRef&) { return true; },
    [](const STargetRef&) { return true; },
};

// An officer stands for the place of his city and a force for the place of its ruler. An army
// gives null here although it is a target itself; GetMapTarget is the call that returns it.
constexpr TargetFn kTargetFunc[STargetRef::kKindCount] = {
    [](const STargetRef&) -> CTargetFunc* { return nullptr; },
    [](const STargetRef& r) -> CTargetFunc* { return OfficerPlace(r.GetOfficerPtr()); },
    [](const STargetRef& r) -> CTargetFunc* { return r.GetPlace(); },
    [](const STargetRef&) -> CTargetFunc* { return nullptr; },
    [](const STargetRef& r) -> CTargetFunc* {
        const CForce* force = r.GetForcePtr();
        // The ruler id is checked before it indexes the officer table, so a force without a ruler
        // in range has no place.
        if (force == nullptr || force->rulerId >= CBushou::kCount) return nullptr;
        return OfficerPlace(&GetGameData().bushous[force->rulerId]);
    },
    [](const STargetRef& r) -> CTargetFunc* {
        const CNode* node = r.GetNodePtr();
        // The node has to be a target node itself. The search along the road for the nearest one
        // is left to GetCity, GetTown and GetGate.
        return node != nullptr && node->IsTargetNode() ? node->GetTarget() : nullptr;
    },
    [](const STargetRef&) -> CTargetFunc* { return nullptr; },
};

// The army entry uses GetArmy() without a null test. That holds because GetNode runs IsValid
// first, so the table must not be called directly.
constexpr NodeFn kNode[STargetRef::kKindCount] = {
    [](const STargetRef&) -> CNode* { return nullptr; },
    [](const STargetRef&) -> CNode* { return nullptr; },
    [](const STargetRef& r) -> CNode* { return GetTargetNode(r.GetPlace()); },
    [](const STargetRef& r) -> CNode* { return r.GetArmy()->GetCurrentNode(); },
    [](const STargetRef&) -> CNode* { return nullptr; },
    [](const STargetRef& r) -> CNode* { return r.GetNodePtr(); },
    [](const STargetRef&) -> CNode* { return nullptr; },
};

CForce* PlaceOwner(const CPlaceFunc* place) { return GetPlaceForce(place); }

// As in kNode, the army entry depends on the IsValid test in GetForce.
constexpr ForceFn kForce[STargetRef::kKindCount] = {
    [](const STargetRef&) -> CForce* { return nullptr; },
    [](const STargetRef& r) -> CForce* {
        const CBushou* officer = r.GetOfficerPtr();
        // An officer's force is the owner of the city he is in, not a field of his own, so a city
        // id outside 0 to 59 leaves him without one.
        if (officer == nullptr || officer->cityId >= kTargetRefCityCount) return nullptr;
        return RefForceById(GetCityForceIdById(officer->cityId));
    },
    [](const STargetRef& r) -> CForce* { return PlaceOwner(r.GetPlace()); },
    [](const STargetRef& r) -> CForce* { return r.GetArmy()->GetForce(); },
    [](const STargetRef& r) -> CForce* { return r.GetForcePtr(); },
    [](const STargetRef& r) -> CForce* {
        const CNode* node = r.GetNodePtr();
        return node != nullptr ? PlaceOwner(node->GetTarget()) : nullptr;
    },
    [](const STargetRef&) -> CForce* { return nullptr; },
};

std::size_t Slot(TargetKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

// ---- making references ----

STargetRef STargetRef::Officer(std::uint16_t officerId) {
    return officerId < CBushou::kCount ? STargetRef(TargetKind::Officer, officerId) : STargetRef();
}

STargetRef STargetRef::Force(std::uint16_t forceId) {
    return forceId < CForce::kCount ? STargetRef(TargetKind::Force, forceId) : STargetRef();
}

STargetRef STargetRef::Place(const CPlaceFunc* place) {
    // The place is looked up again by its own index and must be the very same object. A pointer to
    // something outside the table gives none instead of a reference to whatever holds that index.
    if (place == nullptr || GetPlaceFunc(place->GetIndex()) != place) return STargetRef();
    return STargetRef(TargetKind::Place, place->GetIndex());
}

STargetRef STargetRef::Army(const CGunzeiFunc* army) {
    // The same round trip as in Place: the army must be the one the table holds at its index.
    if (army == nullptr || GetGunzeiFunc(army->GetIndex()) != army) return STargetRef();
    return STargetRef(TargetKind::Army, army->GetIndex());
}

STargetRef STargetRef::Node(const CNode* node) {
    if (node == nullptr) return STargetRef();
    const std::uint32_t element = GetNodeElementIndex(node);
    // The element index is 32 bits wide and is stored in 16. Without the bound, element 65536
    // would be cut to 0 and name another node, and 65535 would read as kNoIndex.
    if (FindNodeByElementIndex(element) != node || element >= kNoIndex) return STargetRef();
    return STargetRef(TargetKind::GraphNode, static_cast<std::uint16_t>(element));
}

STargetRef STargetRef::RoadLink(const CRouteData* route) {
    const int index = GetRouteIndex(route);
    // A negative index means the route was not found, and is tested before the cast could turn -1
    // into 65535.
    return index >= 0 ? STargetRef(TargetKind::RoadLink, static_cast<std::uint16_t>(index)) : STargetRef();
}

void STargetRef::SetCity(const CCity* city) {
    Clear();
    if (city != nullptr && city->id < kTargetRefCityCount) SetPlace(GetPlaceFunc(city->id));
}

void STargetRef::SetTown(const CTown* town) {
    Clear();
    // A null town takes the same -1 path as a town whose place lookup gives a negative index: the
    // reference stays none.
    const int place = town != nullptr ? GetTownPlace(town) : -1;
    if (place >= 0) SetPlace(GetPlaceFunc(static_cast<std::uint32_t>(place)));
}

void STargetRef::SetGate(const CGate* gate) {
    Clear();
    // Gates start at place index 360, so gate 0 is place 360 and gate 5 is place 365.
    if (gate != nullptr && gate->id < CGate::kCount) SetPlace(GetPlaceFunc(360u + gate->id));
}

void STargetRef::SetGunzei(const CGunzei* gunzei) {
    Clear();
    if (gunzei != nullptr && gunzei->id < CGunzeiFunc::kCount) SetArmy(GetGunzeiFunc(gunzei->id));
}

void STargetRef::SetTarget(const CTargetFunc* target) {
    // Unlike the other setters this one returns before anything is cleared, so the earlier target
    // survives a null argument.
    if (target == nullptr) return;
    // IsPlace decides which downcast is valid; whatever is not a place is taken to be an army.
    if (target->IsPlace()) {
        SetPlace(static_cast<const CPlaceFunc*>(target));
    } else {
        SetArmy(static_cast<const CGunzeiFunc*>(target));
    }
}

std::uint16_t STargetRef::Index() const {
    if (kind_ == TargetKind::None) return kNoIndex;
    // The constructor accepts an index beyond the table, so the range is tested here, at each
    // call. Equals and the save functions go through this and see 0xFFFF for such a reference.
    return index_ < TableSize(kind_) ? index_ : kNoIndex;
}

// ---- direct getters ----

CPlaceFunc* STargetRef::GetPlace() const { return kind_ == TargetKind::Place ? GetPlaceFunc(index_) : nullptr; }
CGunzeiFunc* STargetRef::GetArmy() const { return kind_ == TargetKind::Army ? GetGunzeiFunc(index_) : nullptr; }
CNode* STargetRef::GetNodePtr() const {
    return kind_ == TargetKind::GraphNode ? FindNodeByElementIndex(index_) : nullptr;
}
// Forces and officers are plain arrays, so the range test must come before the element is taken.
CForce* STargetRef::GetForcePtr() const {
    return kind_ == TargetKind::Force && index_ < CForce::kCount ? &GetGameData().forces[index_] : nullptr;
}
CBushou* STargetRef::GetOfficerPtr() const {
    return kind_ == TargetKind::Officer && index_ < CBushou::kCount ? &GetGameData().bushous[index_] : nullptr;
}
CRouteData* STargetRef::GetRoutePtr() const { return kind_ == TargetKind::RoadLink ? GetRouteAll().At(index_) : nullptr; }

CTargetFunc* STargetRef::GetMapTarget() const {
    // No validity test is made: an army that is no longer active is still returned, and a graph
    // node gives its target without being asked whether it is a target node. Officers, forces and
    // road links give null.
    switch (kind_) {
        case TargetKind::Place: return GetPlace();
        case TargetKind::Army: return GetArmy();
        case TargetKind::GraphNode: {
            const CNode* node = GetNodePtr();
            return node != nullptr ? node->GetTarget() : nullptr;
        }
        default: return nullptr;
    }
}

// ---- dispatched operations ----

bool STargetRef::IsValid() const { return Slot(kind_) < kKindCount && kIsValid[Slot(kind_)](*this); }

// IsValid also keeps the table access in bounds, as a kind above 6 fails there before it is used
// as a slot.
CTargetFunc* STargetRef::GetTargetFunc() const { return IsValid() ? kTargetFunc[Slot(kind_)](*this) : nullptr; }

CNode* STargetRef::GetNode() const { return IsValid() ? kNode[Slot(kind_)](*this) : nullptr; }

CForce* STargetRef::GetForce() const { return IsValid() ? kForce[Slot(kind_)](*this) : nullptr; }

CNode* STargetRef::GetNextNode() const {
    // An army skips the IsValid test that GetNode makes, so an inactive army still answers with
    // its next node.
    if (kind_ != TargetKind::Army) return GetNode();
    const CGunzeiFunc* army = GetArmy();
    if (army == nullptr) return nullptr;
    return army->GetNextNode();
}

CCity* STargetRef::GetCity() const {
    // Armies are handled apart because their kTargetFunc entry is null; going through
    // GetTargetFunc would lose their city.
    if (kind_ == TargetKind::Army) {
        const CGunzeiFunc* army = GetArmy();
        return army != nullptr ? army->GetCity() : nullptr;
    }
    if (kind_ == TargetKind::GraphNode) {
        // A node in the middle of a road is replaced by the nearest target node. If that one
        // carries no place, the city is asked of the node itself.
        const CNode* target = TargetNodeOf(GetNodePtr());
        if (target == nullptr) return nullptr;
        const CPlaceFunc* place = target->GetTarget();
        return place != nullptr ? place->GetCity() : GetNodeCity(target);
    }
    const CTargetFunc* target = GetTargetFunc();
    return target != nullptr ? target->GetCity() : nullptr;
}

namespace {
// Finds the place whose town or gate record is wanted. It follows the same road search as GetCity
// for graph nodes; an army has no place here.
const CPlaceFunc* PlaceForRecords(const STargetRef& ref) {
    if (ref.Kind() == TargetKind::GraphNode) {
        const CNode* target = TargetNodeOf(ref.GetNodePtr());
        return target != nullptr ? target->GetTarget() : nullptr;
    }
    const CTargetFunc* target = ref.GetTargetFunc();
    return target != nullptr && target->IsPlace() ? static_cast<const CPlaceFunc*>(target) : nullptr;
}
}  // namespace

CTown* STargetRef::GetTown() const { return GetPlaceTown(PlaceForRecords(*this)); }

CGate* STargetRef::GetGate() const { return GetPlaceGate(PlaceForRecords(*this)); }

bool STargetRef::Equals(const STargetRef& other) const {
    if (kind_ != other.kind_) return false;
    // Indexes are compared as Index() reports them, so two references of one kind that both lie
    // outside the table are equal at 0xFFFF.
    return kind_ == TargetKind::None || Index() == other.Index();
}

// ---- saves ----

bool STargetRef::Serialize(CArchive& archive) {
    std::uint32_t kind = static_cast<std::uint32_t>(kind_);
    // None is written with index 0, while a reference of another kind that names nothing is
    // written with 0xFFFF.
    std::uint16_t index = kind_ == TargetKind::None ? 0 : Index();
    archive.Transfer32(kind);
    archive.Transfer16(index);
    // Writing ends here. A read that failed also ends here, before Resolve, so the reference keeps
    // its old value.
    if (!archive.IsReading() || archive.Failed()) return !archive.Failed();
    return Resolve(archive, kind, index);
}

bool STargetRef::SerializeWithKindByte(CArchive& archive) {
    // The record takes 3 bytes in this form instead of 6, so the two forms cannot be read in place
    // of each other.
    std::uint8_t kind = static_cast<std::uint8_t>(kind_);
    std::uint16_t index = kind_ == TargetKind::None ? 0 : Index();
    archive.Transfer8(kind);
    archive.Transfer16(index);
    if (!archive.IsReading() || archive.Failed()) return !archive.Failed();
    return Resolve(archive, kind, index);
}

bool STargetRef::ReadInPlace(CArchive& archive, const std::uint8_t* bytes) {
    std::uint32_t kind = 0;
    std::uint16_t index = 0;
    // Copying byte by byte lets the record lie at an unaligned address. The caller must have 6
    // bytes available.
    std::memcpy(&kind, bytes, 4);
    std::memcpy(&index, bytes + 4, 2);
    return Resolve(archive, kind, index);
}

bool STargetRef::Resolve(CArchive& archive, std::uint32_t kind, std::uint16_t index) {
    Clear();
    // The full 32-bit value is tested before the cast, which would otherwise cut 256 to 0 and
    // accept it as none.
    if (kind >= kKindCount) {
        archive.Fail();
        return false;
    }
    const auto k = static_cast<TargetKind>(kind);
    // An index out of range leaves the reference none and still returns true: kind 2 with 0xFFFF
    // reads as none, kind 7 fails. Graph nodes are measured against the present node count, so the
    // road graph has to be filled before they are read.
    if (k != TargetKind::None && index != kNoIndex && index < TableSize(k)) *this = STargetRef(k, index);
    return true;
}
