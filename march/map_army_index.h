// The map army index: which armies stand on each road link, halt at each graph node (with their
// halt slots: the order in which armies stand together at a node and who leads each side), are
// registered near each node and are in each city, without scanning all 1000 armies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/system/allocator.h"
#include "march/indexed_list_pool.h"

class CGunzeiFunc;
class CNode;
class CPlaceFunc;

using ArmyListSet = CIndexedListPool<CGunzeiFunc*>;

// A node is near a position within 2048 map units.
inline constexpr std::int64_t kNearNodeSquared = 4194304;

// A fixed run of words taken from an allocator: the count in use, the capacity, the memory
// (one word more than the capacity) and the allocator that takes it back. All zero while it
// holds no memory.
template <class T>
struct SWordArray {
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;
    T* words = nullptr;
    vhgl::IMemoryAllocator* allocator = nullptr;

    SWordArray() = default;
    SWordArray(const SWordArray&) = delete;
    SWordArray& operator=(const SWordArray&) = delete;
    ~SWordArray() { Free(); }

    // n words in use, zeroed; false (holding nothing) when the allocator has no room.
    [[nodiscard]] bool Make(std::uint32_t n, vhgl::IMemoryAllocator* from) {
        Free();
        if (from == nullptr) return false;
        words = static_cast<T*>(from->AllocZero(static_cast<std::int32_t>(sizeof(T) * (n + 1)), {}));
        if (words == nullptr) return false;
        allocator = from;
        count = capacity = n;
        return true;
    }
    // Gives the memory back when there is some and an allocator to take it.
    void Free() {
        if (words != nullptr && allocator != nullptr) allocator->Free(words);
        count = capacity = 0;
        words = nullptr;
        allocator = nullptr;
    }
    [[nodiscard]] std::span<T> Words() const { return {words, count}; }
};

class CGunzeiMapIndex {
public:
    static constexpr std::uint32_t kRouteCount = 2250;
    static constexpr std::uint32_t kNodeCount = 2500;
    static constexpr std::uint32_t kCityCount = 60;
    // The entries each list set shares among its lists.
    static constexpr std::uint32_t kLinkEntries = 1000;
    static constexpr std::uint32_t kHaltEntries = 500;
    static constexpr std::uint32_t kNearEntries = 1000;
    static constexpr std::uint32_t kCityEntries = 700;
    // The words of each of the two spare arrays.
    static constexpr std::uint32_t kSpareWords = 113;
    // The halt slot's high bits of an army outside the conflict at its node.
    static constexpr std::uint8_t kOutsideConflict = 0xF0;

    CGunzeiMapIndex() = default;
    CGunzeiMapIndex(const CGunzeiMapIndex&) = delete;
    CGunzeiMapIndex& operator=(const CGunzeiMapIndex&) = delete;

    // From the allocator (the stage's heap), in this order: the link lists, the nearest place of
    // every route, the halt lists, the near lists, the city lists and the two spare arrays;
    // false at the first allocation that fails (what was made before stays).
    [[nodiscard]] bool Init(vhgl::IMemoryAllocator* allocator);
    void Release();
    [[nodiscard]] bool IsSetUp() const { return links_.IsSetUp(); }

    [[nodiscard]] ArmyListSet& LinkLists() { return links_; }
    [[nodiscard]] ArmyListSet& HaltLists() { return halts_; }
    [[nodiscard]] ArmyListSet& NearLists() { return near_; }
    [[nodiscard]] ArmyListSet& CityLists() { return cities_; }
    // One place per route (empty before Init).
    [[nodiscard]] std::span<CPlaceFunc*> NearestPlaceOfRoutes() { return nearestPlaces_.Words(); }
    [[nodiscard]] const SWordArray<CPlaceFunc*>& NearestPlaceArray() const { return nearestPlaces_; }
    [[nodiscard]] const SWordArray<std::uint32_t>& SpareWords(unsigned which) const { return which == 0 ? spareA_ : spareB_; }

    // The first link of the route's list of armies on the link, -1 when the lists are not made or
    // the route is not below their count.
    void GetLinkBucket(std::int32_t* head, std::uint32_t route) const;
    // Takes the first entry of the army off the route's list, or off the list of the node
    // (numbered by its id) it halts at; nothing when the list does not hold it or the number is
    // out of range.
    void RemoveFromLink(CGunzeiFunc* army, std::uint32_t route);
    void RemoveFromNode(CGunzeiFunc* army, std::uint32_t node);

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
    SWordArray<CPlaceFunc*> nearestPlaces_;
    SWordArray<std::uint32_t> spareA_;
    SWordArray<std::uint32_t> spareB_;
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
void FindNearestPlaceOfRoutes(std::span<CPlaceFunc*> slots);
