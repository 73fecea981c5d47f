// The march's save sections, the reset of the march and the lists in play.
#include "march/march_save.h"

#include <array>
#include <vector>

#include "app/archive.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/map_army_index.h"
#include "march/map_math.h"
#include "march/march_hour.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"

namespace {

constexpr std::uint32_t kMaxArmyList = 1000;

// The route travels as its 16-bit index, with 0xFFFF for no route. Writing leaves the pointer
// alone; reading replaces it, and a value that is not below kCount becomes null.
bool TransferRouteRef(CArchive& archive, CRouteData*& route) {
    const int index = GetRouteIndex(route);
    std::uint16_t value = index >= 0 ? static_cast<std::uint16_t>(index) : 0xFFFF;
    archive.Transfer16(value);
    if (archive.IsReading()) route = value < CRouteAll::kCount ? GetRouteAll().At(value) : nullptr;
    return !archive.Failed();
}

bool TransferPlace(CArchive& archive, CPlaceFunc& place) {
    if (!TransferArmyList(archive, place.hostileContacts)) return false;
    archive.Transfer32(place.flags);
    archive.Transfer16(place.nodeIndex);
    return !archive.Failed();
}

// The registrations an army entry derives, in either direction; the reading side also takes
// the values a save does not carry.
void RebuildArmy(CGunzeiFunc& army, bool reading) {
    // This also runs after an entry is written, so an army in a game that has just saved goes on
    // from the same hourStart as the army loaded from that save.
    army.hourStart = army.Position();
    if (!reading) return;
    if (army.IsActive() && army.GetCurrentNode() != nullptr) {
        // Removing comes before adding, so the army stands on the node's list once even if it was
        // already there. The node is held in a local while the army's node is set anew.
        CNode* node = army.GetCurrentNode();
        RemoveArmyFromNodeList(node, &army);
        army.SetCurrentNode(node);
        AddArmyToNodeList(node, &army);
    }
    // The field is cleared first, so SetGunzeiRoadLink sees an army without a link taking up a new
    // one, not one that already has it. The halt node below is handled the same way.
    CRouteData* link = army.route;
    army.route = nullptr;
    SetGunzeiRoadLink(&army, link);
    if (army.IsActive() && !army.IsTravellingParty()) {
        CNode* halt = army.haltNode;
        army.haltNode = nullptr;
        SetGunzeiHaltNode(&army, halt);
    }
    if (const CBushou* leader = army.GetLeader()) {
        // City ids from 60 up have no home place: 59 gives place 59, 60 gives null. An army
        // without a leader keeps both fields as they were.
        army.homePlace = leader->cityId < 60 ? GetPlaceFunc(leader->cityId) : nullptr;
        army.rememberedForce = GetGunzeiForceId(army.GetRecord());
    }
    army.UpdateSpeed();
}

// What reading the sections changes, kept for a load that fails.
struct ArmyCopy {
    // KeepMarchSaveState fills this struct from a brace list by position, so a field added or
    // moved here must be added or moved there too. The pointers refer to armies, nodes and routes
    // that the copy does not own.
    std::vector<CGunzeiFunc*> hostile;
    std::uint32_t flags = 0;
    STargetRef current;
    STargetRef pending;
    STargetRef obstacle;
    TargetRefList waypoints;
    TargetRefList pendingWaypoints;
    CNode* standing = nullptr;
    CRouteData* route = nullptr;
    CNode* halt = nullptr;
};

struct PlaceCopy {
    std::vector<CGunzeiFunc*> hostile;
    std::uint32_t flags = 0;
    std::int16_t nodeIndex = -1;
};

struct MarchCopy {
    std::array<ArmyCopy, CGunzeiFunc::kCount> armies;
    std::array<PlaceCopy, CPlaceFunc::kCount> places;
    std::vector<std::uint8_t> battlefields;  // as the save section holds them
};

// There is one copy for the whole program. KeepMarchSaveState overwrites it, and
// RestoreMarchSaveState reads it without using it up; restoring before anything was kept would
// write the default values into the armies and places.
MarchCopy& Kept() {
    static MarchCopy copy;
    return copy;
}

}  // namespace

bool TransferArmyList(CArchive& archive, std::vector<CGunzeiFunc*>& list) {
    std::uint32_t count = static_cast<std::uint32_t>(list.size());
    archive.Transfer32(count);
    if (archive.IsReading()) {
        list.clear();
        // An index takes two bytes, so 10 armies need 20 bytes left. Dividing the remaining bytes
        // rather than doubling the count rules out an overflow on a huge count.
        if (archive.Failed() || count > kMaxArmyList || count > archive.Remaining() / 2) {
            archive.Fail();
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t index = 0xFFFF;
            archive.Transfer16(index);
            list.push_back(GetGunzeiFunc(index));
        }
        return !archive.Failed();
    }
    for (const CGunzeiFunc* army : list) {
        std::uint16_t index = army != nullptr ? army->GetIndex() : 0xFFFF;
        archive.Transfer16(index);
    }
    return !archive.Failed();
}

bool SerializeGunzeiFunc(CArchive& archive, CGunzeiFunc& army) {
    const bool reading = archive.IsReading();
    if (!TransferArmyList(archive, army.hostileContacts)) return false;
    archive.Transfer32(army.flags);
    if (!army.currentTarget.Serialize(archive) || !army.pendingTarget.Serialize(archive) || !army.obstacle.Serialize(archive)) return false;
    if (!TransferTargetRefList(archive, army.waypoints) || !TransferTargetRefList(archive, army.pendingWaypoints)) return false;
    if (reading) {
        // With both cleared, an archive that fails at the standing node or the route leaves no old
        // halt node behind.
        army.standingNode = nullptr;
        army.haltNode = nullptr;
    }
    if (!SerializeNodeRef(archive, army.standingNode) || !TransferRouteRef(archive, army.route) ||
        !SerializeNodeRef(archive, army.haltNode)) {
        return false;
    }
    RebuildArmy(army, reading);
    return !archive.Failed();
}

bool SerializePlaceFuncSection(CArchive& archive) {
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) {
        if (!TransferPlace(archive, *GetPlaceFunc(i))) return false;
    }
    return !archive.Failed();
}

bool SerializeGunzeiFuncSection(CArchive& archive) {
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        // Armies read before a failed one stay changed and registered, which is why a load needs
        // KeepMarchSaveState first and RestoreMarchSaveState after a failure.
        if (!SerializeGunzeiFunc(archive, *GetGunzeiFunc(i))) return false;
    }
    return !archive.Failed();
}

bool SerializeBattlefieldManager(CArchive& archive) { return GetBattlefieldManager().Serialize(archive); }

void ClearActiveTargetLists() {
    ActivePlaces().clear();
    GunzeiInPlay().clear();
    for (int f = 0; f < 60; ++f) ForceGunzeiList(f).clear();
    ResetMarchHourState();
}

// Places are appended without clearing, so the list must be empty beforehand or places appear
// twice. Place indexes run in blocks: cities from 0 to 59, towns from 60, gates from 360 to 379,
// so town 5 is place 65 and gate 3 is place 363.
void BuildActivePlaceList() {
    CGame& game = GetGameData();
    std::vector<CPlaceFunc*>& places = ActivePlaces();
    for (const CCity& city : game.cities) {
        if (city.IsValid() && city.id < 60) places.push_back(GetPlaceFunc(city.id));
    }
    for (const CTown& town : game.towns) {
        if (town.IsValid()) places.push_back(GetPlaceFunc(60u + town.id));
    }
    for (const CGate& gate : game.gates) {
        if (gate.IsValid() && gate.id < 20) places.push_back(GetPlaceFunc(360u + gate.id));
    }
    ResetMarchHourState();
}

void RebuildMarchState() {
    CGunzeiTreeManager& trees = GetGunzeiTreeManager();
    if (trees.IsSetUp()) {
        // The trees are left before the lists are cleared, because the lists tell which armies and
        // places to take out.
        for (CGunzeiFunc* army : GunzeiInPlay()) army->RemoveFromArmyTree();
        for (CPlaceFunc* place : ActivePlaces()) place->RemoveFromArmyTree();
    }
    ClearActiveTargetLists();
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        // The army leaves the near-node index before Reset, while it still has the position it was
        // registered with.
        if (index.IsSetUp()) index.UnregisterNearNodes(army);
        army->Reset();
    }
    if (index.IsSetUp()) {
        // With every army reset these only empty the link, halt and city lists.
        index.RegisterOnLinks();
        index.RegisterHalted();
        index.RegisterInCities();
    }
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) {
        CPlaceFunc* place = GetPlaceFunc(i);
        place->nodeIndex = -1;
        place->flags = 0;
        place->mapObjectIndex = -1;
        place->hostileContacts.clear();
        place->friendlyContacts.clear();
    }
    GetBattlefieldManager().Reset();
    CNodeManager& graph = GetNodeManager();
    for (std::uint32_t e = 0; e < graph.GetElementCount(); ++e) graph.ArmiesPerElement().Empty(e);
}

void KeepMarchSaveState() {
    MarchCopy& copy = Kept();
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        const CGunzeiFunc& a = *GetGunzeiFunc(i);
        copy.armies[i] = {a.hostileContacts, a.flags, a.currentTarget, a.pendingTarget, a.obstacle, a.waypoints, a.pendingWaypoints,
                          a.standingNode, a.route, a.haltNode};
    }
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) {
        const CPlaceFunc& p = *GetPlaceFunc(i);
        copy.places[i] = {p.hostileContacts, p.flags, p.nodeIndex};
    }
    CBattlefieldManager& fields = GetBattlefieldManager();
    constexpr std::uint32_t kMemberBytes = 3;
    // This is the most the section can take: 4 bytes for the count, then per active battlefield 10
    // bytes and 3 for each possible member. With none active that is 4 bytes; the buffer is cut to
    // the written length afterwards.
    copy.battlefields.assign(4 + static_cast<std::size_t>(fields.GetActiveCount()) * (10 + CBattlefield::kMaxMembers * kMemberBytes), 0);
    CArchive out;
    if (out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(copy.battlefields.size()), copy.battlefields.data()) && fields.Serialize(out)) {
        copy.battlefields.resize(out.Position());
    } else {
        // An empty buffer marks that the battlefields could not be kept; restoring then leaves
        // them discarded.
        copy.battlefields.clear();
    }
}

void RestoreMarchSaveState() {
    const MarchCopy& copy = Kept();
    // What a failed read left goes without touching the records or the armies put back below.
    GetBattlefieldManager().Discard();
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    CNodeManager& graph = GetNodeManager();
    for (std::uint32_t e = 0; e < graph.GetElementCount(); ++e) graph.ArmiesPerElement().Empty(e);
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc& a = *GetGunzeiFunc(i);
        const ArmyCopy& c = copy.armies[i];
        // Unregistering comes before the fields are overwritten, since afterwards the army no
        // longer shows where the failed read had put it.
        if (index.IsSetUp()) index.UnregisterNearNodes(&a);
        a.hostileContacts = c.hostile;
        a.flags = c.flags;
        a.currentTarget = c.current;
        a.pendingTarget = c.pending;
        a.obstacle = c.obstacle;
        a.waypoints = c.waypoints;
        a.pendingWaypoints = c.pendingWaypoints;
        a.standingNode = c.standing;
        a.route = c.route;
        a.haltNode = c.halt;
        // The element lists were all emptied above, so adding each active army once rebuilds them
        // without duplicates.
        if (a.IsActive()) AddArmyToNodeList(a.GetCurrentNode(), &a);
    }
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) {
        CPlaceFunc& p = *GetPlaceFunc(i);
        p.hostileContacts = copy.places[i].hostile;
        p.flags = copy.places[i].flags;
        p.nodeIndex = copy.places[i].nodeIndex;
    }
    if (index.IsSetUp()) {
        index.RegisterOnLinks();
        index.RegisterHalted();
    }
    CBattlefieldManager& fields = GetBattlefieldManager();
    CArchive in;
    if (!copy.battlefields.empty() &&
        in.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(copy.battlefields.size()), copy.battlefields.data())) {
        (void)fields.Serialize(in);
    }
}
