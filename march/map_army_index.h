// The map army index: which armies stand on each road link, halt at each graph node (with their
// halt slots: the order in which armies stand together at a node and who leads each side), are
// registered near each node and are in each city, without scanning all 1000 armies.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/allocator.h"
#include "march/indexed_list_pool.h"

class CGunzeiFunc;
class CNode;
class CPlaceFunc;

using ArmyListSet = CIndexedListPool<CGunzeiFunc*>;

// A node is near a position within 2048 map units.
inline constexpr std::int64_t kNearNodeSquared = 4194304;

class CGunzeiMapIndex {
public:
    static constexpr std::uint32_t kRouteCount = 2250;
    static constexpr std::uint32_t kNodeCount = 2500;
    static constexpr std::uint32_t kCityCount = 60;
    // The halt slot's high bits of an army outside the conflict at its node.
    static constexpr std::uint8_t kOutsideConflict = 0xF0;

    // Every list set and pool from the allocator; false at the first allocation that fails.
    [[nodiscard]] bool Init(vhgl::IMemoryAllocator* allocator);
    void Release();
    [[nodiscard]] bool IsSetUp() const { return links_.IsSetUp(); }

    [[nodiscard]] ArmyListSet& LinkLists() { return links_; }
    [[nodiscard]] ArmyListSet& HaltLists() { return halts_; }
    [[nodiscard]] ArmyListSet& NearLists() { return near_; }
    [[nodiscard]] ArmyListSet& CityLists() { return cities_; }
    [[nodiscard]] std::vector<CPlaceFunc*>& NearestPlaceOfRoutes() { return nearestPlaces_; }

    // Rebuilds the link lists from the armies in play.
    void RegisterOnLinks();
    // Rebuilds the halt lists and numbers every node.
    void RegisterHalted();
    // Sorts the node's halt list and gives its armies their halt slots.
    void AssignHaltSlots(std::uint32_t node);
    // Rebuilds the city lists; moves an army's city entry; adds and removes one.
    void RegisterInCities();
    void MoveToCity(CGunzeiFunc* army, const CNode* node);
    void AddToCity(CGunzeiFunc* army, std::uint32_t city);
    void RemoveFromCity(CGunzeiFunc* army);
    // Registers the army near the nodes it is close to (with limit, only where it has few friends).
    void RegisterNearNodes(CGunzeiFunc* army, bool limit);
    void UnregisterNearNodes(CGunzeiFunc* army);
    // The nodes an army is registered near.
    [[nodiscard]] const std::vector<std::uint32_t>& Registrations(const CGunzeiFunc* army) const;

private:
    ArmyListSet links_;
    ArmyListSet halts_;
    ArmyListSet near_;
    ArmyListSet cities_;
    std::vector<CPlaceFunc*> nearestPlaces_;
    std::vector<std::vector<std::uint32_t>> registrations_;
};

// The one index, built on first use.
[[nodiscard]] CGunzeiMapIndex& GetGunzeiMapIndex();
// The halt key: army index in bits 0-24, then its standing (see the rules).
[[nodiscard]] std::uint32_t GetGunzeiHaltKey(const CGunzeiFunc* army);
// Orders a node's halt list by descending halt key (equal keys keep their order).
void SortHaltedGunzei(ArmyListSet& lists, std::uint32_t node);
// The armies at the node that count with the given one (all active ones for null).
[[nodiscard]] int CountGunzeiAtNode(const CGunzeiFunc* army, std::uint32_t node);
[[nodiscard]] bool IsNearNode(std::int32_t x, std::int32_t z, const CNode* node);
[[nodiscard]] bool HasFewFriendsNearNode(const CGunzeiFunc* army, const CNode* node);
[[nodiscard]] bool IsGunzeiNearPlace(const CPlaceFunc* place, const CGunzeiFunc* army);
[[nodiscard]] CPlaceFunc* FindNearCityOrGatePlace(const CGunzeiFunc* army);
[[nodiscard]] CNode* FindHostileCityOrGateNear(const CGunzeiFunc* army, std::int32_t x, std::int32_t z);
[[nodiscard]] CNode* FindNearGunzeiCity(const CGunzeiFunc* army, std::int32_t x, std::int32_t z);
// Fills the nearest place of every route among the active places.
void FindNearestPlaceOfRoutes(std::vector<CPlaceFunc*>* slots);
