// The two route searches of the strategic map. The node path finder searches the road graph for
// the shortest road between two elements, avoiding hostile places and armies and blocked targets
// on request; its routes are node paths. The city path finder searches the cities by their
// neighbour lists and keeps the hop counts of the cities within two hops of each city. Both are
// single objects whose tables live in one 2 MiB block taken with the stage's node file.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "engine/system/allocator.h"
#include "march/indexed_list_pool.h"
#include "march/node_path.h"
#include "march/target_ref.h"

class CCity;
class CForce;
class CGunzeiFunc;
class CNode;
class CRouteData;
class CTargetFunc;

using TargetRefList = std::list<STargetRef>;
using CityList = std::vector<CCity*>;

// Search options of the node path finder.
inline constexpr std::uint32_t kPathTargetsOnly = 0x01;
inline constexpr std::uint32_t kPathCorridor = 0x02;
inline constexpr std::uint32_t kPathKeepTargets = 0x04;
inline constexpr std::uint32_t kPathTargetsFromStart = 0x08;
inline constexpr std::uint32_t kPathNoRevisit = 0x10;
inline constexpr std::uint32_t kPathAvoidCities = 0x8000;
inline constexpr std::uint32_t kPathAvoidCitiesAndGates = 0x10000;
inline constexpr std::uint32_t kPathAvoidArmies = 0x20000;

// The node paths' pool: two paths for each of the 1000 armies and 512 more for the map's route
// queries.
inline constexpr std::uint32_t kNodePathNodes = 87040;
inline constexpr std::uint32_t kNodePathLists = 2 * 1000 + 512;

class CNodePathFinder {
public:
    // Search record flags.
    static constexpr std::uint32_t kOpen = 0x01;
    static constexpr std::uint32_t kClosed = 0x02;
    static constexpr std::uint32_t kBlocked = 0x04;
    static constexpr std::uint32_t kHostileArmy = 0x08;
    static constexpr std::uint32_t kFreeOfArmies = 0x10;
    static constexpr std::uint32_t kHostilePlace = 0x20;
    static constexpr std::uint32_t kInCorridor = 0x40;

    CNodePathFinder() = default;
    CNodePathFinder(const CNodePathFinder&) = delete;
    CNodePathFinder& operator=(const CNodePathFinder&) = delete;

    // Tables for every graph element and the path pool; false when an allocation fails.
    [[nodiscard]] bool SetUp(vhgl::IMemoryAllocator* allocator);
    void ReleaseTables();
    [[nodiscard]] bool IsSetUp() const { return records_ != nullptr; }
    [[nodiscard]] CIndexedListPool<CNode*>& Pool() { return pool_; }

    // Stores the options, the searching target (its force when active) and the blocked list.
    void SetOptions(std::uint32_t options, const CTargetFunc* army, const TargetRefList* blocked, std::int32_t callerValue);
    // The route between two elements into the path (replaced); its length in world units, or -1.
    std::int32_t FindPath(const CNode* from, const CNode* to, CNodePath* path);
    // Removes the path's last element and appends the route from it to the element; -1 for an
    // empty path.
    std::int32_t ExtendPath(const CNode* to, CNodePath* path);
    // The route from the element that visits the targets' nodes in list order.
    std::int32_t FindPathVia(const CNode* from, const TargetRefList& targets, CNodePath* path);

    // The speed setting (ten-thousandths, 10000 normal): the next route request's speed. Taking
    // it gives it to that request and sets it back to normal, whether or not a search follows.
    void SetCallerSpeed(std::int32_t speed) { callerSpeed_ = speed; }
    [[nodiscard]] std::int32_t CallerSpeed() const { return callerSpeed_; }
    [[nodiscard]] std::int32_t TakeCallerSpeed() {
        const std::int32_t speed = callerSpeed_;
        callerSpeed_ = 10000;
        return speed;
    }
    [[nodiscard]] std::uint32_t RecordFlags(const CNode* node) const;

    // An element on the open heap: its cost when it was opened (high half) and its opening number.
    struct OpenEntry {
        std::uint64_t key;
        std::uint32_t element;
    };

private:
    // The record flags' low byte; the rest holds the stamp of the search that wrote the record.
    static constexpr std::uint32_t kFlagMask = 0xFF;
    static constexpr std::uint32_t kStampShift = 8;

    struct Record {
        std::uint32_t flags = 0;
        std::uint32_t cost = 0;
        std::int32_t parent = -1;
        std::uint32_t order = 0;  // the opening number of its live heap entry
    };

    std::int32_t SearchTargets(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append);
    std::int32_t SearchGeneral(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append);
    std::int32_t SameRoadSearch(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append);
    std::int32_t Search(std::uint32_t start, std::uint32_t goal, CNodePath* path, bool append);
    void Expand(std::uint32_t s, std::uint32_t goal);
    void Relax(std::uint32_t s, std::uint32_t n, std::uint32_t edge);
    void InsertOpen(std::uint32_t n);
    // The element's record, reset first when an earlier search wrote it.
    Record& At(std::uint32_t i) {
        Record& r = records_[i];
        if ((r.flags >> kStampShift) != stamp_) r = Record{stamp_ << kStampShift, 0, -1, 0};
        return r;
    }
    void RemoveOpen(std::uint32_t n);
    // The open element of the lowest cost, first opened first; -1 when none is open.
    [[nodiscard]] std::int32_t FirstOpen();
    [[nodiscard]] bool CanEnter(std::uint32_t t, std::uint32_t f, std::uint32_t goal, const CNode* to, const CRouteData* link);
    void MarkBlocked(const TargetRefList* list);
    // False when no link the search may take leads into the goal: every road into it closed
    // (to the searching force) or the goal outside the corridor. Such a search would open every
    // element it can reach before failing, and the marches ask for such goals every hour.
    [[nodiscard]] bool CanEverEnter(std::uint32_t goal);
    void BuildEntries();
    // A search over all elements directly (the target-node option cleared).
    std::int32_t SearchAll(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append);
    // The best of searches from each start to each goal; -1 when none succeeds.
    std::int32_t LegLength(std::uint32_t a, std::uint32_t b);

    vhgl::IMemoryAllocator* allocator_ = nullptr;
    Record* records_ = nullptr;
    std::uint32_t count_ = 0;
    std::vector<OpenEntry> open_;
    std::uint32_t openOrder_ = 0;
    // The ways into each element, as (element, neighbour slot) pairs from which Expand reaches
    // it: over every neighbour, and over the next target nodes for the target-node searches.
    // Built from the graph as its change count gave it.
    struct Entry {
        std::uint32_t from;
        std::uint32_t slot;
    };
    std::vector<std::uint32_t> entryStart_;  // per element, into entries_, then the target ways
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> targetEntryStart_;
    std::vector<Entry> targetEntries_;
    std::uint32_t entriesBuiltAt_ = 0;
    std::uint32_t entriesCount_ = 0;
    bool entriesBuilt_ = false;
    std::uint32_t stamp_ = 0;
    bool restrictedClosed_ = false;  // restricted links are closed to the searching force
    CIndexedListPool<CNode*> pool_;

    std::uint32_t options_ = 0;
    const CTargetFunc* army_ = nullptr;
    const TargetRefList* blocked_ = nullptr;
    const TargetRefList* extraBlocked_ = nullptr;
    std::int32_t callerValue_ = 0;
    const CForce* force_ = nullptr;
    CityList corridor_;
    bool useCorridor_ = false;
    std::uint32_t searchFlags_ = 0;
    std::int32_t callerSpeed_ = 10000;
};

class CCityPathFinder {
public:
    static constexpr std::uint32_t kCityCount = 60;
    static constexpr std::uint8_t kFar = 0xFF;

    // The hop tables empty; true (the tables are fixed arrays).
    [[nodiscard]] bool SetUp(vhgl::IMemoryAllocator* allocator);
    void ReleaseTables();
    // Every city's hops to the cities within two hops.
    void BuildHopTables();
    // The cities from a to b by the fewest hops into the list; the hop count, or -1.
    std::int32_t FindCityPath(const CCity* a, const CCity* b, CityList* path) const;
    // 0 for the same city or a bad id; the hops within two, else 0x7FFFFFFF.
    [[nodiscard]] std::int32_t GetCityHops(const CCity* a, const CCity* b) const;
    // The city itself (0), its neighbours (1) and theirs (2), in the order the search takes them.
    void ListCitiesWithinTwoHops(const CCity* city, std::vector<std::pair<CCity*, int>>* out) const;

private:
    std::array<std::array<std::uint8_t, kCityCount>, kCityCount> hops_{};
    bool built_ = false;
};

// The global finders, built on first use.
[[nodiscard]] CNodePathFinder& ConstructNodePathFinder();
[[nodiscard]] CCityPathFinder& GetCityPathFinder();
// The 2 MiB block (unless held) and both finders' tables over it.
[[nodiscard]] bool SetUpPathFinders();
void ReleasePathFinders();
// Drops every stored path: the pool's lists all free again (a new game or a load).
void ResetNodePathFinder();
void BuildCityHopTables();

// Path operations.
void ClearPath(CNodePath* path);
void CopyPath(CNodePath* destination, const CNodePath& source);
// Rewrites a path of target nodes as the whole chain of elements (start and goal optional).
void ExpandPath(const CNode* start, CNodePath* path, const CNode* goal);
// Keeps the chain to the first target node, the target nodes and the chain after the last one.
void CompactPath(const CNode* start, CNodePath* path, const CNode* goal);
// Re-expands the first legs of a path read back.
void RestorePath(CNodePath* path);
[[nodiscard]] std::uint32_t CountPathTargetNodes(const CNodePath& path);
// The path's target nodes in order (the list emptied first).
void ListPathTargetNodes(const CNodePath& path, std::vector<CNode*>* list);
// The element is on the path, or on the road that goes on from a path ending on a road point,
// away from the element before it, up to the next target node.
[[nodiscard]] bool IsOnPathOrBehind(const CNodePath& path, const CNode* element);
// The path holds the army's current element or the next one of its own route (with
// stopAtFirstTarget, only up to and including the path's first target node).
[[nodiscard]] bool PathMeetsArmy(const CNodePath& path, const CGunzeiFunc* army, bool stopAtFirstTarget);
[[nodiscard]] std::int32_t GetPathLength(const CNodePath& path);

// Restrictions of links and nodes for a force.
[[nodiscard]] bool IsLinkClosedFor(const CRouteData* link, const CForce* force);
[[nodiscard]] bool IsNodeClosedFor(const CNode* node, const CForce* force);
[[nodiscard]] bool CanArmyReachTarget(const STargetRef& target, const CForce* force);

// The cities around the city route between the cities of two references.
void ListCorridorCities(CityList* list, const STargetRef& a, const STargetRef& b);
[[nodiscard]] std::int32_t GetCityHops(const CCity* a, const CCity* b);

// A day's march in map units at the normal rate (24 hours at 200 units an hour) and its square,
// for the straight-distance tests of the route queries.
inline constexpr std::int64_t kMarchDayLength = 4800;
inline constexpr std::int64_t kMarchDayLengthSquared = kMarchDayLength * kMarchDayLength;

// The road-graph search between two targets (an army's target node is the node it walks to
// next). Fills the path (emptied when nothing is found) and gives the march in whole days,
// rounded up: the route's length over 24 hours at 200 units an hour, 280 at the fast rate, times
// the speed over 10000. The fast rate and the speed are the army's own for an army start, else
// the fast-rate flag and the finder's speed setting (taken by this search). avoidArmies keeps off
// the links and nodes held by hostile armies and placeMode off hostile places (0 none, 1 cities
// and gates, 2 cities), both for army and place starts; the avoid list's nodes are never
// entered; keepTargets leaves the route as its target nodes (else every road point is in it).
// -1 when there is no route, or none of at most bound map units (-1 for no bound).
std::int32_t FindNodePath(CNodePath* path, const STargetRef& from, const STargetRef& to, bool avoidArmies, int placeMode,
                          const TargetRefList* avoid, bool fastRate, bool keepTargets, std::int64_t bound = -1);

// The march time in whole days (rounded up) along the route from the reference through the
// targets in order, as FindNodePath counts it; -1 when there is none. Hostile-place mode 0 none,
// 1 cities and gates, 2 cities.
struct SRouteOptions {
    bool avoidArmies = false;
    int placeMode = 0;
    const TargetRefList* blocked = nullptr;
    bool travellingParty = false;
    bool expand = false;
    std::int32_t callerValue = 0;
};
std::int32_t GetRouteDays(CNodePath* path, const STargetRef& from, const TargetRefList& targets,
                          const SRouteOptions& options = {});
// FindNodePath with the options, unbounded.
std::int32_t GetRouteDaysTo(CNodePath* path, const STargetRef& from, const STargetRef& to,
                            const SRouteOptions& options = {});
// Days from a route length and an hourly step (at least 1).
[[nodiscard]] std::int32_t RouteLengthToDays(std::int32_t length, std::int32_t step);

// Reach tests through the node path finder (at most n target nodes along the way).
[[nodiscard]] bool IsWithinTargetSteps(const CNode* from, const CNode* to, std::uint32_t n, const CTargetFunc* army);
[[nodiscard]] bool IsTargetWithinTargetSteps(const STargetRef& from, const CNode* to, std::uint32_t n);
