/*
 * Finds routes for armies on the road graph and ways between cities over their neighbour lists.
 * The node finder runs a lowest-cost-first search over stamped records: FindPathVia strings legs
 * together, a leg goes to SearchTargets or SearchGeneral, and these end in Search, which opens
 * elements through Expand, CanEnter and Relax. SetOptions must come before a search, since
 * options, army and blocked list are members of the one shared finder. The free functions at the
 * end set these from target references and turn lengths into days. SetUpPathFinders must run
 * first, as the node finder's records and path lists live in its memory block.
 */
#include "march/path_finder.h"

#include <algorithm>
#include <new>

#include "app/archive.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "march/map_army_index.h"
#include "march/road_graph.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/force_relations.h"
#include "rules/player.h"

namespace {

constexpr std::size_t kBlockSize = 2097152;
// As the largest 32-bit value this fails the tests against count_, so a null node is turned down
// as a start, goal or blocked element.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

struct FinderMemory {
    void* block = nullptr;
    vhgl::CMemoryAllocator allocator;
};

FinderMemory& Memory() {
    static FinderMemory memory;
    return memory;
}

CNodeManager& Graph() { return GetNodeManager(); }
CNode* Element(std::uint32_t i) { return Graph().GetElement(i); }
std::uint32_t IndexOf(const CNode* node) { return node != nullptr ? Graph().GetElementIndex(node) : kNone; }

const CTargetNode* AsTarget(const CNode* node) {
    return node != nullptr && node->IsTargetNode() ? static_cast<const CTargetNode*>(node) : nullptr;
}

int RouteForceIdOf(const CForce* force) { return force != nullptr ? force->id : -1; }
int RouteForceIdOf(const CTargetFunc* target) { return target != nullptr ? RouteForceIdOf(target->GetForce()) : -1; }

CIndexedListPool<CNode*>& PathPool() { return ConstructNodePathFinder().Pool(); }

// A path's elements copied out.
std::vector<CNode*> Elements(const CNodePath& path) {
    std::vector<CNode*> out;
    const CIndexedListPool<CNode*>& pool = PathPool();
    if (path.ListId() < 0) return out;
    for (std::int32_t n = pool.Head(static_cast<std::uint32_t>(path.ListId())); n != CIndexedListPool<CNode*>::kNone;
         n = pool.Next(n)) {
        out.push_back(pool.Value(n));
    }
    return out;
}

// When the pool runs out, the path keeps the elements that still fitted and the result is false.
bool Fill(CNodePath* path, const std::vector<CNode*>& elements) {
    path->Release();
    for (CNode* e : elements) {
        if (!path->Append(e)) return false;
    }
    return true;
}

// The plain points from a target node towards the next target e (excluded).
void AppendRoadBetween(const CTargetNode* from, const CNode* to, std::vector<CNode*>* out) {
    const int d = GetNextTargetDirection(from, to);
    if (d < 0) return;
    WalkRoad(from, static_cast<unsigned>(d), [&](CNode* p) {
        if (p->IsTargetNode()) return false;
        out->push_back(p);
        return true;
    });
}

// The chain from a to b without a; false when no road leads there.
bool AppendChain(CNode* a, const CNode* b, std::vector<CNode*>* out) {
    // The buffer is shared by all calls and overwritten each time; the points are copied out
    // before the next one.
    static CNode* chain[kRoadChainLimit];
    std::uint32_t count = 0;
    if (!CollectRoadChain(a, b, chain, &count)) return false;
    for (std::uint32_t i = 1; i < count; ++i) out->push_back(chain[i]);
    return true;
}

bool OnList(const TargetRefList* list, const CNode* node) {
    if (list == nullptr) return false;
    for (const STargetRef& ref : *list) {
        // An army is matched by its next node, anything else by its own node, as in MarkBlocked.
        if (ref.IsValid() && (ref.Kind() == TargetKind::Army ? ref.GetNextNode() : ref.GetNode()) == node) return true;
    }
    return false;
}

}  // namespace

void ClearPath(CNodePath* path) {
    if (path != nullptr) path->Release();
}

void CopyPath(CNodePath* destination, const CNodePath& source) {
    // The elements are read before the destination gives up its list, so copying a path onto
    // itself keeps them. A full pool leaves a shorter copy.
    const std::vector<CNode*> elements = Elements(source);
    destination->Release();
    for (CNode* e : elements) {
        if (!destination->Append(e)) return;
    }
}

void ExpandPath(const CNode* start, CNodePath* path, const CNode* goal) {
    const std::vector<CNode*> copy = Elements(*path);
    std::size_t first = 0;
    while (first < copy.size() && !copy[first]->IsTargetNode()) ++first;
    // A path without a target node is left as it is; otherwise the plain points before the first
    // target are dropped, and rebuilt from start when one is given.
    if (first == copy.size()) return;
    std::vector<CNode*> out;
    CNode* head = copy[first];
    if (start == nullptr || start == head) {
        out.push_back(head);
    } else {
        out.push_back(const_cast<CNode*>(start));
        if (!AppendChain(const_cast<CNode*>(start), head, &out)) out.push_back(head);
    }
    for (std::size_t i = first + 1; i < copy.size(); ++i) {
        const CNode* before = copy[i - 1];
        // Between neighbouring targets A and B with points p1 and p2 on the road, the path A, B
        // becomes A, p1, p2, B. Where a plain point already lies between two targets nothing is
        // added, so points are not doubled.
        if (before->IsTargetNode() && copy[i]->IsTargetNode()) AppendRoadBetween(AsTarget(before), copy[i], &out);
        out.push_back(copy[i]);
    }
    if (goal != nullptr && out.back() != goal) (void)AppendChain(out.back(), goal, &out);
    (void)Fill(path, out);
}

// Drops the plain points between the first and the last target and keeps those before and after,
// which no pair of targets could bring back: p1, A, p2, p3, B, p4 becomes p1, A, B, p4. A path
// without targets is left alone.
void CompactPath(const CNode* /*start*/, CNodePath* path, const CNode* /*goal*/) {
    const std::vector<CNode*> copy = Elements(*path);
    std::size_t first = copy.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (!copy[i]->IsTargetNode()) continue;
        first = std::min(first, i);
        last = i;
    }
    if (first == copy.size()) return;
    std::vector<CNode*> out(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i <= last; ++i) {
        if (copy[i]->IsTargetNode()) out.push_back(copy[i]);
    }
    out.insert(out.end(), copy.begin() + static_cast<std::ptrdiff_t>(last + 1), copy.end());
    (void)Fill(path, out);
}

void RestorePath(CNodePath* path) {
    const std::vector<CNode*> copy = Elements(*path);
    if (copy.size() < 2) return;
    std::vector<CNode*> out{copy[0]};
    if (copy.size() == 2) {
        if (!(copy[0]->IsTargetNode() && copy[1]->IsTargetNode()) || !AppendChain(copy[0], copy[1], &out)) out = copy;
        (void)Fill(path, out);
        return;
    }
    std::uint32_t passed = copy[0]->IsTargetNode() ? 1 : 0;
    std::size_t lastTarget = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        if (copy[i]->IsTargetNode()) lastTarget = i;
    }
    for (std::size_t i = 1; i < copy.size(); ++i) {
        CNode* e = copy[i];
        // The road is spelled out up to the third target. With five targets A to E, the points
        // from A to B and from B to C are filled in, while D and E follow C as bare targets.
        if (passed >= 3) {
            // Plain points after the last target are kept too, so a path ending on the open road
            // still ends there.
            if (e->IsTargetNode() || (i > lastTarget && !copy.back()->IsTargetNode())) out.push_back(e);
        } else if (copy[i - 1]->IsTargetNode() && e->IsTargetNode()) {
            if (!AppendChain(copy[i - 1], e, &out)) out.push_back(e);
        } else {
            out.push_back(e);
        }
        if (e->IsTargetNode()) ++passed;
    }
    (void)Fill(path, out);
}

std::uint32_t CountPathTargetNodes(const CNodePath& path) {
    std::uint32_t count = 0;
    for (const CNode* e : Elements(path)) count += e->IsTargetNode() ? 1 : 0;
    return count;
}

void ListPathTargetNodes(const CNodePath& path, std::vector<CNode*>* list) {
    list->clear();
    for (CNode* e : Elements(path)) {
        if (e->IsTargetNode()) list->push_back(e);
    }
}

bool IsOnPathOrBehind(const CNodePath& path, const CNode* element) {
    const std::vector<CNode*> e = Elements(path);
    if (std::find(e.begin(), e.end(), element) != e.end()) return true;
    // Searching behind the path needs a direction, which takes two elements, and a path ending on
    // a target node has no started road to go on along.
    if (e.size() < 2 || e.back()->IsTargetNode()) return false;
    const CNode* previous = e[e.size() - 2];
    const CNode* at = e.back();
    bool found = false;
    for (unsigned s = 0; s < at->GetMaxNeighbours() && !found; ++s) {
        if (at->GetNeighbour(s) == nullptr || at->GetNeighbour(s) == previous) continue;
        WalkRoad(at, s, [&](CNode* p) {
            found = p == element;
            return !found;
        });
    }
    return found;
}

bool PathMeetsArmy(const CNodePath& path, const CGunzeiFunc* army, bool stopAtFirstTarget) {
    if (army == nullptr) return false;
    for (const CNode* e : Elements(path)) {
        // The army is tested before the stop, so one standing at the first target still counts.
        // With stopAtFirstTarget, a path that starts on a target node tests that node alone.
        if (e == army->GetCurrentNode() || e == army->GetNextNode()) return true;
        if (stopAtFirstTarget && e->IsTargetNode()) return false;
    }
    return false;
}

std::int32_t GetPathLength(const CNodePath& path) {
    const std::vector<CNode*> e = Elements(path);
    std::int32_t sum = 0;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        const CNode* a = e[i];
        const CNode* b = e[i + 1];
        if (a->IsTargetNode() && b->IsTargetNode()) {
            const int d = GetNextTargetDirection(AsTarget(a), b);
            if (d >= 0) {
                // Route lengths are a tenth of the unit of link lengths, so a route length of 12
                // counts 120. Two targets without a direct road fall through to the link test, and
                // a pair with no link adds nothing.
                sum += 10 * AsTarget(a)->GetRouteLength(static_cast<unsigned>(d));
                continue;
            }
        }
        for (unsigned s = 0; s < a->GetMaxNeighbours(); ++s) {
            if (a->GetNeighbour(s) == b) {
                sum += a->GetLinkLength(s);
                break;
            }
        }
    }
    return sum;
}

// ---- restrictions ----

bool IsLinkClosedFor(const CRouteData* link, const CForce* force) {
    if (force == nullptr || link == nullptr || !force->IsValid()) return false;
    // Restriction binds the player's force alone; for another force a restricted link stays open.
    return (link->Flags() & CRouteData::kRestricted) != 0 && RouteForceIdOf(force) == GetPlayerForceId();
}

bool IsNodeClosedFor(const CNode* node, const CForce* force) {
    if (node == nullptr) return false;
    if (!node->IsTargetNode()) return IsLinkClosedFor(node->GetRoute(), force);
    // A target node is closed when all its ways are; one open way, or an empty neighbour slot,
    // makes it open.
    for (unsigned i = 0; i < node->neighbourCount; ++i) {
        const CNode* n = node->GetNeighbour(i);
        if (n == nullptr || !IsLinkClosedFor(n->GetRoute(node), force)) return false;
    }
    return true;
}

bool CanArmyReachTarget(const STargetRef& target, const CForce* force) {
    if (force == nullptr || !force->IsValid()) return true;
    return !IsNodeClosedFor(target.GetNode(), force);
}

// ---- the node path finder ----

bool CNodePathFinder::SetUp(vhgl::IMemoryAllocator* allocator) {
    // The old tables go first, while allocator_ still names the allocator they came from.
    ReleaseTables();
    count_ = Graph().GetElementCount();
    allocator_ = allocator;
    // Zeroed records carry stamp 0, and Search moves the stamp to at least 1, so none of them
    // passes for a record of the current search.
    records_ = static_cast<Record*>(allocator->AllocZero(static_cast<std::int32_t>(sizeof(Record) * (count_ + 1)), {}));
    if (records_ == nullptr || !pool_.SetUp(kNodePathNodes, kNodePathLists, allocator)) {
        ReleaseTables();
        return false;
    }
    return true;
}

void CNodePathFinder::ReleaseTables() {
    pool_.Release();
    if (allocator_ != nullptr) allocator_->Free(records_);
    records_ = nullptr;
    allocator_ = nullptr;
    count_ = 0;
}

std::uint32_t CNodePathFinder::RecordFlags(const CNode* node) const {
    const std::uint32_t i = IndexOf(node);
    if (records_ == nullptr || i >= count_ || (records_[i].flags >> kStampShift) != stamp_) return 0;
    return records_[i].flags & kFlagMask;
}

// The army and the blocked list are kept as pointers, so both must outlive the searches that
// follow. An inactive army gives no force, and CanEnter then leaves out the tests on hostile
// places and armies.
void CNodePathFinder::SetOptions(std::uint32_t options, const CTargetFunc* army, const TargetRefList* blocked,
                                 std::int32_t callerValue) {
    options_ = options;
    army_ = army;
    blocked_ = blocked;
    callerValue_ = callerValue;
    useCorridor_ = false;
    corridor_.clear();
    force_ = army != nullptr && army->IsActive() ? army->GetForce() : nullptr;
    searchFlags_ = 0;
}

// The open elements leave by the lowest cost, and of equal costs the first opened first: the
// open list is kept sorted by cost, then by the order they were opened in, the first to leave
// at the back. An element opened again takes a new number, and its older entry is dropped when
// it comes up. The list stays short (the search's frontier), so a sorted insert beats a heap.

void CNodePathFinder::InsertOpen(std::uint32_t n) {
    Record& r = At(n);
    r.flags |= kOpen;
    r.order = ++openOrder_;
    // The cost fills the upper 32 bits and the order the lower, so one comparison ranks both: cost
    // 5 opened ninth comes before cost 6 opened second, and after cost 5 opened eighth.
    const OpenEntry entry{(static_cast<std::uint64_t>(r.cost) << 32) | r.order, n};
    // The keys fall from front to back, so the lowest stands where FirstOpen can pop it without
    // moving the others.
    const auto at = std::upper_bound(open_.begin(), open_.end(), entry,
                                     [](const OpenEntry& a, const OpenEntry& b) { return a.key > b.key; });
    open_.insert(at, entry);
}

// Just the flag goes; the entry stays in open_ until FirstOpen meets it at the back and drops it.
void CNodePathFinder::RemoveOpen(std::uint32_t n) { records_[n].flags &= ~kOpen; }

std::int32_t CNodePathFinder::FirstOpen() {
    while (!open_.empty()) {
        const OpenEntry& top = open_.back();
        const Record& r = records_[top.element];
        // The lower half of the key is the order number. If the element was opened again, its
        // record has a newer number and this entry is outdated.
        if ((r.flags & kOpen) != 0 && r.order == static_cast<std::uint32_t>(top.key)) return static_cast<std::int32_t>(top.element);
        open_.pop_back();
    }
    return -1;
}

void CNodePathFinder::Relax(std::uint32_t s, std::uint32_t n, std::uint32_t edge) {
    // Added in 64 bits and capped, so a huge sum cannot wrap round to a small cost.
    const std::uint64_t sum = static_cast<std::uint64_t>(records_[s].cost) + edge;
    const std::uint32_t cost = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
    Record& r = At(n);
    if ((r.flags & (kOpen | kClosed)) != 0) {
        // At equal cost the first parent found stays. A dearer way is ignored, while a cheaper one
        // opens even a closed element again, so its neighbours are tried anew with the lower cost.
        if (cost >= r.cost) return;
        if ((r.flags & kOpen) != 0) RemoveOpen(n);
    }
    r.cost = cost;
    r.parent = static_cast<std::int32_t>(s);
    InsertOpen(n);
}

bool CNodePathFinder::CanEnter(std::uint32_t t, std::uint32_t f, std::uint32_t goal, const CNode* to, const CRouteData* link) {
    Record& rt = At(t);
    // Going straight back to the element that f was reached from cannot be shorter.
    if (records_[f].parent == static_cast<std::int32_t>(t)) return false;
    // The block does not hold for the goal, so a blocked element can still be a destination.
    if (t != goal && (rt.flags & kBlocked) != 0) return false;
    if (useCorridor_ && to->IsTargetNode() && (rt.flags & kInCorridor) == 0) return false;
    if ((rt.flags & (kOpen | kClosed)) != 0 && (searchFlags_ & kPathNoRevisit) != 0) return false;
    if (link == nullptr || (link->Flags() & CRouteData::kClosed) != 0) return false;
    if (restrictedClosed_ && (link->Flags() & CRouteData::kRestricted) != 0) return false;
    // From here on the tests concern elements passed through: a hostile city or army at the goal
    // does not stop the route to it. The link into the goal has still had to pass the tests above.
    if (t == goal || force_ == nullptr) return true;
    const int own = RouteForceIdOf(force_);
    if ((searchFlags_ & (kPathAvoidCities | kPathAvoidCitiesAndGates)) != 0 && to->IsTargetInUse()) {
        // The flag on the record holds the answer for the rest of this search, so the relation
        // between the forces is looked up once per hostile place.
        if ((rt.flags & kHostilePlace) != 0) return false;
        const bool counted = ((searchFlags_ & kPathAvoidCities) != 0 && to->IsCityNode()) ||
                             ((searchFlags_ & kPathAvoidCitiesAndGates) != 0 && (to->IsCityNode() || to->IsGateNode()));
        if (counted && AreForcesHostile(own, RouteForceIdOf(to->GetTarget()), false, false)) {
            rt.flags |= kHostilePlace;
            return false;
        }
    }
    if ((searchFlags_ & kPathAvoidArmies) != 0) {
        auto hostileOn = [&](auto&& forEach) {
            bool hostile = false;
            int lastForce = -2;
            forEach([&](const CGunzeiFunc* army) {
                const int force = RouteForceIdOf(army);
                // A run of armies of one force is asked about once. The start value -2 differs
                // from -1, the id of no force, so an army without a force is still tested.
                if (hostile || force == lastForce) return;
                lastForce = force;
                hostile = AreForcesHostile(own, force, false, false);
            });
            return hostile;
        };
        const int route = GetRouteIndex(link);
        const bool onLink = route >= 0 && hostileOn([&](auto&& f) {
            GetGunzeiMapIndex().LinkLists().ForEach(static_cast<std::uint32_t>(route), f);
        });
        if (onLink) return false;
        // Armies standing on an element are looked for at target nodes alone; on the road between
        // them the link's list is what counts. Either answer is kept in the record's flags, so an
        // element's list is walked once per search.
        if (to->IsTargetNode()) {
            if ((rt.flags & kHostileArmy) != 0) return false;
            if ((rt.flags & kFreeOfArmies) != 0) return true;
            if (hostileOn([&](auto&& f) { Graph().ArmiesPerElement().ForEach(t, f); })) {
                rt.flags |= kHostileArmy;
                return false;
            }
            rt.flags |= kFreeOfArmies;
        }
    }
    return true;
}

void CNodePathFinder::Expand(std::uint32_t s, std::uint32_t goal) {
    const CNodeManager& graph = Graph();
    const CNode* node = graph.GetElement(s);
    // In this mode the search jumps from target to target, with the route length times 10 as the
    // cost, so it matches the link lengths used below. Plain points are then not entered, which is
    // why SearchTargets wants targets at both ends.
    if ((searchFlags_ & kPathTargetsOnly) != 0) {
        const CTargetNode* t = AsTarget(node);
        if (t == nullptr) return;
        for (unsigned i = 0; i < t->neighbourCount; ++i) {
            const CTargetNode* next = t->GetNextTarget(i);
            if (next == nullptr) continue;
            const std::uint32_t n = graph.GetTargetElementIndex(next);
            if (CanEnter(n, s, goal, next, t->GetDirectionRoute(i))) Relax(s, n, 10u * t->GetRouteLength(i));
        }
        return;
    }
    for (unsigned i = 0; i < node->neighbourCount; ++i) {
        const CNode* next = node->GetNeighbour(i);
        if (next == nullptr) continue;
        const std::uint32_t n = graph.GetElementIndex(next);
        if (CanEnter(n, s, goal, next, node->GetRoute(next))) Relax(s, n, node->GetLinkLength(i));
    }
}

void CNodePathFinder::BuildEntries() {
    const CNodeManager& graph = Graph();
    const std::uint32_t count = graph.GetElementCount();
    // Counting first, then filling, so that each element's ways lie together in slot order.
    const auto build = [&](bool targets, std::vector<std::uint32_t>& start, std::vector<Entry>& out) {
        start.assign(count + 1, 0);
        out.clear();
        const auto each = [&](auto&& f) {
            for (std::uint32_t s = 0; s < count; ++s) {
                const CNode* node = graph.GetElement(s);
                if (node == nullptr) continue;
                if (targets) {
                    const CTargetNode* t = AsTarget(node);
                    if (t == nullptr) continue;
                    for (unsigned i = 0; i < t->neighbourCount; ++i) {
                        const CTargetNode* next = t->GetNextTarget(i);
                        if (next != nullptr) f(graph.GetTargetElementIndex(next), s, i);
                    }
                } else {
                    for (unsigned i = 0; i < node->neighbourCount; ++i) {
                        const CNode* next = node->GetNeighbour(i);
                        if (next != nullptr) f(graph.GetElementIndex(next), s, i);
                    }
                }
            }
        };
        // Each count goes one place up, so that the running sum turns it into a start. Ways
        // numbering 2, 0 and 1 into elements 0, 1 and 2 give 0, 2, 0, 1 and then 0, 2, 2, 3:
        // element 2 has its way at index 2.
        each([&](std::uint32_t n, std::uint32_t, unsigned) {
            if (n < count) ++start[n + 1];
        });
        for (std::uint32_t n = 0; n < count; ++n) start[n + 1] += start[n];
        out.resize(start[count]);
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        each([&](std::uint32_t n, std::uint32_t s, unsigned i) {
            if (n < count) out[fill[n]++] = Entry{s, i};
        });
    };
    build(false, entryStart_, entries_);
    build(true, targetEntryStart_, targetEntries_);
    // CanEverEnter builds the tables again when the graph's change count or element count has
    // moved from these.
    entriesBuiltAt_ = graph.Changes();
    entriesCount_ = count;
    entriesBuilt_ = true;
}

// Asks the ways into the goal before a search, which would otherwise run through everything within
// reach just to end with -1. True means that a way may exist; false is given only when each known
// way in is refused.
bool CNodePathFinder::CanEverEnter(std::uint32_t goal) {
    const CNodeManager& graph = Graph();
    if (!entriesBuilt_ || entriesBuiltAt_ != graph.Changes() || entriesCount_ != graph.GetElementCount()) BuildEntries();
    if (goal >= entriesCount_) return true;
    // As CanEnter sees the goal: these refusals hold through the whole search.
    const bool outsideCorridor = useCorridor_ && (At(goal).flags & kInCorridor) == 0;
    const bool targets = (searchFlags_ & kPathTargetsOnly) != 0;
    const std::vector<std::uint32_t>& start = targets ? targetEntryStart_ : entryStart_;
    const std::vector<Entry>& ways = targets ? targetEntries_ : entries_;
    for (std::uint32_t w = start[goal]; w < start[goal + 1]; ++w) {
        const CNode* node = graph.GetElement(ways[w].from);
        const CRouteData* link = nullptr;
        const CNode* next = nullptr;
        if (targets) {
            const CTargetNode* t = AsTarget(node);
            // A way that no longer leads here: the table is not to be trusted.
            if (t == nullptr || ways[w].slot >= t->neighbourCount || t->GetNextTarget(ways[w].slot) == nullptr ||
                graph.GetTargetElementIndex(t->GetNextTarget(ways[w].slot)) != goal) {
                return true;
            }
            next = t->GetNextTarget(ways[w].slot);
            link = t->GetDirectionRoute(ways[w].slot);
        } else {
            next = node != nullptr && ways[w].slot < node->neighbourCount ? node->GetNeighbour(ways[w].slot) : nullptr;
            if (next == nullptr || graph.GetElementIndex(next) != goal) return true;
            link = node->GetRoute(next);
        }
        if (outsideCorridor && next->IsTargetNode()) continue;
        if (link == nullptr || (link->Flags() & CRouteData::kClosed) != 0) continue;
        if (restrictedClosed_ && (link->Flags() & CRouteData::kRestricted) != 0) continue;
        return true;
    }
    return false;
}

void CNodePathFinder::MarkBlocked(const TargetRefList* list) {
    if (list == nullptr) return;
    for (const STargetRef& ref : *list) {
        if (!ref.IsValid()) continue;
        const std::uint32_t i = IndexOf(ref.Kind() == TargetKind::Army ? ref.GetNextNode() : ref.GetNode());
        if (i < count_) At(i).flags |= kBlocked;
    }
}

std::int32_t CNodePathFinder::Search(std::uint32_t start, std::uint32_t goal, CNodePath* path, bool append) {
    // Every record is stale once the stamp moves on; at the stamp's end they are all cleared.
    if (++stamp_ >= (1u << (32 - kStampShift))) {
        std::fill(records_, records_ + count_ + 1, Record());
        stamp_ = 1;
    }
    open_.clear();
    openOrder_ = 0;
    // The same test as in IsLinkClosedFor, made once per search so that CanEnter needs to look at
    // the link's flag alone.
    restrictedClosed_ = force_ != nullptr && force_->IsValid() && RouteForceIdOf(force_) == GetPlayerForceId();
    MarkBlocked(blocked_);
    MarkBlocked(extraBlocked_);
    if (useCorridor_) {
        for (std::uint32_t i = 0; i < Graph().GetTargetCount(); ++i) {
            const CCity* city = GetNodeCity(Graph().GetTargetNodeAt(i));
            if (city != nullptr && std::find(corridor_.begin(), corridor_.end(), city) != corridor_.end()) {
                // This uses the target's number as its element index, so it relies on the target
                // nodes coming first among the elements.
                At(i).flags |= kInCorridor;
            }
        }
    }
    if (start != goal && !CanEverEnter(goal)) return -1;
    At(start).cost = 0;
    InsertOpen(start);
    for (std::int32_t first = FirstOpen(); first >= 0; first = FirstOpen()) {
        const std::uint32_t s = static_cast<std::uint32_t>(first);
        // The goal counts when it leaves the open list, not when it is first reached, because
        // until then a cheaper way to it may still turn up.
        if (s == goal) {
            static std::vector<CNode*> leg;
            leg.clear();
            // The parents lead from the goal back to the start, so the elements are collected
            // backwards and appended in reverse. The start is part of the leg, so a path being
            // extended must not already end with it.
            for (std::int32_t at = static_cast<std::int32_t>(goal); at >= 0; at = records_[at].parent) {
                leg.push_back(Element(static_cast<std::uint32_t>(at)));
                if (static_cast<std::uint32_t>(at) == start) break;
            }
            if (!append) path->Release();
            for (auto it = leg.rbegin(); it != leg.rend(); ++it) {
                if (!path->Append(*it)) {
                    // The route cannot be stored: the pool is full.
                    path->Release();
                    return -1;
                }
            }
            // Costs are unsigned, while the result keeps negatives for failure, so a cost above
            // 0x7FFFFFFF is returned as that value.
            return static_cast<std::int32_t>(std::min<std::uint32_t>(records_[goal].cost, 0x7FFFFFFF));
        }
        RemoveOpen(s);
        records_[s].flags |= kClosed;
        Expand(s, goal);
    }
    return -1;
}

// Tries to stay on one road: the far ends that would lead away from it are put on a second blocked
// list and an ordinary search runs. It gives -1 when start and goal do not share a road, and
// SearchTargets then searches freely.
std::int32_t CNodePathFinder::SameRoadSearch(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append) {
    static TargetRefList extra;
    extra.clear();
    const CNode* start = Element(a);
    const CNode* goal = Element(b);
    RouteList routes;
    if (const CTargetNode* s = AsTarget(start); s != nullptr && goal->IsTargetNode()) {
        if (GetNextTargetDirection(s, goal) < 0) return -1;
        for (unsigned i = 0; i < s->neighbourCount; ++i) {
            const CTargetNode* next = s->GetNextTarget(i);
            if (next != nullptr && next != goal) extra.push_back(STargetRef::Node(next));
        }
    } else if (s != nullptr) {
        ListNodeRoutes(s, &routes);
        if (std::find(routes.begin(), routes.end(), goal->GetRoute()) == routes.end() || goal->GetRoute() == nullptr) return -1;
        // From a target to a point on one of its roads, the road's other end is blocked, so the
        // point is not approached from behind.
        extra.push_back(STargetRef::Node(GetOtherRouteEnd(s, goal->GetRoute())));
    } else if (!goal->IsTargetNode()) {
        const CRouteData* link = start->GetRoute();
        if (link == nullptr || link != goal->GetRoute()) return -1;
        // With both points on one link, blocking both its ends keeps the search between them.
        extra.push_back(STargetRef::Node(GetLinkNodeA(link)));
        extra.push_back(STargetRef::Node(GetLinkNodeB(link)));
    } else {
        ListNodeRoutes(goal, &routes);
        const CRouteData* link = start->GetRoute();
        if (link == nullptr || std::find(routes.begin(), routes.end(), link) == routes.end()) return -1;
        extra.push_back(STargetRef::Node(GetOtherRouteEnd(goal, link)));
    }
    extra.remove_if([](const STargetRef& r) { return r.IsNone(); });
    // With nothing to block, the search would be no different from the free one the caller makes
    // next.
    if (extra.empty()) return -1;
    extraBlocked_ = &extra;
    const std::int32_t result = Search(a, b, path, append);
    // The list is static and refilled by the next call, so a later free search must not find it
    // still set.
    extraBlocked_ = nullptr;
    return result;
}

std::int32_t CNodePathFinder::SearchTargets(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append) {
    if (a >= count_ || b >= count_) return -1;
    const bool armyActive = army_ != nullptr && army_->IsActive();
    if (armyActive && army_->GetForce() != nullptr && IsNodeClosedFor(Element(b), army_->GetForce())) return -1;
    // A working copy, so that dropping the corridor flag for one search leaves the options set by
    // the caller as they were.
    searchFlags_ = options_;
    corridor_.clear();
    useCorridor_ = false;
    if ((searchFlags_ & kPathCorridor) != 0) {
        if (armyActive && army_->IsPlayerControlled()) {
            searchFlags_ &= ~kPathCorridor;
        } else {
            // Target nodes outside the listed cities are refused during the search; if either end
            // has no city the list is empty, and no target node can be entered.
            ListCorridorCities(&corridor_, STargetRef::Node(Element(a)), STargetRef::Node(Element(b)));
            useCorridor_ = true;
        }
    }
    if ((searchFlags_ & kPathTargetsOnly) != 0 && !(Element(a)->IsTargetNode() && Element(b)->IsTargetNode())) return -1;
    append = append && path->Count() > 0;
    const std::int32_t same = SameRoadSearch(a, b, path, append);
    // The direct road wins whenever it is passable, even where a way round would be shorter.
    return same >= 0 ? same : Search(a, b, path, append);
}

std::int32_t CNodePathFinder::SearchAll(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append) {
    const std::uint32_t saved = options_;
    options_ &= ~kPathTargetsOnly;
    const std::int32_t result = SearchTargets(a, b, path, append);
    options_ = saved;
    return result;
}

std::int32_t CNodePathFinder::LegLength(std::uint32_t a, std::uint32_t b) {
    if (a == b) return 0;
    CNodePath temp;
    return SearchAll(a, b, &temp, false);
}

// Routes between target nodes first and joins ends on the open road afterwards. A point's frontier
// targets stand in for it, the search runs from target to target, and the stretches from the start
// and to the goal are added to the length; the path gets its plain points in ExpandPath.
std::int32_t CNodePathFinder::SearchGeneral(std::uint32_t a, std::uint32_t b, CNodePath* path, bool append) {
    if (a >= count_ || b >= count_) return -1;
    CNode* start = Element(a);
    CNode* goal = Element(b);
    const bool expand = (options_ & kPathKeepTargets) == 0;
    const std::uint32_t saved = options_;
    options_ |= kPathTargetsOnly;
    const int mode = (options_ & kPathAvoidCities) != 0 ? 2 : ((options_ & kPathAvoidCitiesAndGates) != 0 ? 1 : 0);
    const bool stop = (options_ & kPathAvoidArmies) != 0;
    auto ends = [&](const CNode* node) {
        NodeList out;
        CollectFrontierTargets(node, &out, army_, stop, mode, goal);
        return out;
    };
    auto contains = [](const NodeList& list, const CNode* node) {
        return std::find(list.begin(), list.end(), node) != list.end();
    };
    CNodePath leg;
    std::int32_t result = -1;
    const CNode* legStart = start;
    if (start->IsTargetNode() && goal->IsTargetNode()) {
        result = SearchTargets(a, b, &leg, false);
    } else if (start->IsTargetNode()) {
        const NodeList goalEnds = ends(goal);
        // If the start is itself a frontier target of the goal, no leg between targets is needed,
        // and the road to the point is searched directly.
        if (contains(goalEnds, start)) {
            result = SearchAll(a, b, &leg, false);
        } else {
            std::int32_t best = -1;
            const CNode* bestEnd = nullptr;
            for (const CNode* end : goalEnds) {
                CNodePath temp;
                const std::int32_t r = SearchTargets(a, IndexOf(end), &temp, false);
                // The end is chosen by the length up to it, and the last stretch is added
                // afterwards. Of two equal lengths the later end is taken.
                if (r >= 0 && (best < 0 || r <= best)) {
                    best = r;
                    bestEnd = end;
                    leg = std::move(temp);
                }
            }
            if (bestEnd != nullptr) {
                const std::int32_t last = LegLength(IndexOf(bestEnd), b);
                if (last >= 0) result = best + last;
            }
        }
    } else if (!goal->IsTargetNode() && start->GetRoute() != nullptr && start->GetRoute() == goal->GetRoute()) {
        result = SearchAll(a, b, &leg, false);
    } else if (!goal->IsTargetNode()) {
        const NodeList startEnds = ends(start);
        const NodeList goalEnds = ends(goal);
        std::int32_t best = -1;
        for (const CNode* ge : goalEnds) {
            for (const CNode* se : startEnds) {
                // A search does not test its own start against the blocked list, so blocked ends
                // are left out here.
                if (OnList(blocked_, se)) continue;
                CNodePath temp;
                const std::int32_t mid = SearchTargets(IndexOf(se), IndexOf(ge), &temp, false);
                if (mid < 0) continue;
                const std::int32_t head = LegLength(a, IndexOf(se));
                const std::int32_t tail = LegLength(IndexOf(ge), b);
                if (head < 0 || tail < 0) continue;
                // Here the whole length decides: a head of 20, a middle of 300 and a tail of 40
                // count as 360. Equal totals keep the pair found first.
                if (best < 0 || mid + head + tail < best) {
                    best = mid + head + tail;
                    leg = std::move(temp);
                }
            }
        }
        result = best;
    } else {
        const NodeList startEnds = ends(start);
        if (contains(startEnds, goal)) {
            result = SearchAll(a, b, &leg, false);
        } else {
            std::int32_t best = -1;
            const CNode* bestEnd = nullptr;
            for (const CNode* end : startEnds) {
                CNodePath temp;
                const std::int32_t r = SearchTargets(IndexOf(end), b, &temp, false);
                if (r >= 0 && (best < 0 || r <= best)) {
                    best = r;
                    bestEnd = end;
                    leg = std::move(temp);
                }
            }
            if (bestEnd != nullptr) {
                const std::int32_t head = LegLength(a, IndexOf(bestEnd));
                if (head >= 0) result = best + head;
            }
        }
    }
    options_ = saved;
    if (result < 0) return -1;
    // With kPathKeepTargets a leg found between targets stays as it is, although its length
    // already includes the stretches at both ends.
    if (expand && leg.Count() > 0) {
        options_ = (options_ | kPathTargetsFromStart) & ~kPathTargetsOnly;
        ExpandPath(legStart, &leg, goal);
        options_ = saved;
    }
    if (!append) path->Release();
    const std::vector<CNode*> elements = Elements(leg);
    for (CNode* e : elements) {
        if (!path->Append(e)) {
            path->Release();
            return -1;
        }
    }
    return result;
}

std::int32_t CNodePathFinder::FindPath(const CNode* from, const CNode* to, CNodePath* path) {
    if (!IsSetUp() || path == nullptr) return -1;
    const std::uint32_t a = IndexOf(from);
    const std::uint32_t b = IndexOf(to);
    if (from == nullptr || to == nullptr) return -1;
    if ((options_ & kPathTargetsFromStart) != 0) return SearchTargets(a, b, path, false);
    return SearchGeneral(a, b, path, false);
}

std::int32_t CNodePathFinder::ExtendPath(const CNode* to, CNodePath* path) {
    if (!IsSetUp() || path == nullptr || path->Count() == 0 || to == nullptr) return -1;
    const CNode* from = path->Last();
    // The search puts its start at the front of the new leg, so the last element is taken off
    // first or the joint would appear twice.
    path->RemoveLast();
    const std::uint32_t a = IndexOf(from);
    const std::uint32_t b = IndexOf(to);
    const std::int32_t r = (options_ & kPathTargetsFromStart) != 0 ? SearchTargets(a, b, path, true) : SearchGeneral(a, b, path, true);
    // A search that finds no way has not touched the rest, so this puts the path back as it was.
    if (r < 0) (void)path->Append(const_cast<CNode*>(from));
    return r;
}

std::int32_t CNodePathFinder::FindPathVia(const CNode* from, const TargetRefList& targets, CNodePath* path) {
    path->Release();
    if (targets.empty()) return -1;
    auto nodeOf = [](const STargetRef& ref) { return ref.Kind() == TargetKind::Army ? ref.GetNextNode() : ref.GetNode(); };
    const CNode* first = nodeOf(targets.front());
    if (first == nullptr) return -1;
    const std::uint32_t options = options_;
    std::int32_t sum = FindPath(from, first, path);
    if (sum < 0) return -1;
    if (path->Count() == 0) return 0;
    const CNode* last = first;
    for (auto it = std::next(targets.begin()); it != targets.end(); ++it) {
        options_ = options;
        last = nodeOf(*it);
        const std::int32_t r = ExtendPath(last, path);
        if (r < 0) {
            path->Release();
            return -1;
        }
        sum += r;
    }
    options_ = options;
    if (targets.size() > 1 && (options_ & kPathKeepTargets) == 0) ExpandPath(from, path, last);
    return sum;
}

// ---- the city path finder ----

bool CCityPathFinder::SetUp(vhgl::IMemoryAllocator* /*allocator*/) {
    ReleaseTables();
    return true;
}

void CCityPathFinder::ReleaseTables() {
    // Until BuildHopTables has run, two different cities count as far apart.
    for (auto& row : hops_) row.fill(kFar);
    built_ = false;
}

namespace {

CCity* CityAt(std::uint32_t id) { return id < CCityPathFinder::kCityCount ? &GetGameData().cities[id] : nullptr; }

// A search over the neighbour lists by hops; calls take(city, hops) in the order the cities
// leave the open list and expands only while hops < limit. The parents end in *parents.
template <class Take>
void HopSearch(std::uint32_t from, int limit, std::array<int, 60>* parents, Take take) {
    std::array<int, 60> hops{};
    hops.fill(-1);
    parents->fill(-1);
    // A city enters at most once, as hops is set when it is queued, so 60 places are enough.
    std::array<std::uint32_t, 60> queue{};
    std::size_t head = 0;
    std::size_t tail = 0;
    hops[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        const std::uint32_t c = queue[head++];
        if (!take(c, hops[c])) return;
        if (hops[c] >= limit) continue;
        for (std::uint8_t n : GetGameData().cities[c].neighbourCityId) {
            if (n >= 60 || hops[n] >= 0 || static_cast<int>(n) == (*parents)[c]) continue;
            hops[n] = hops[c] + 1;
            (*parents)[n] = static_cast<int>(c);
            queue[tail++] = n;
        }
    }
}

}  // namespace

void CCityPathFinder::BuildHopTables() {
    for (std::uint32_t c = 0; c < kCityCount; ++c) {
        hops_[c].fill(kFar);
        std::array<int, 60> parents{};
        // Distances are kept up to two hops; farther cities stay at kFar, which GetCityHops turns
        // into 0x7FFFFFFF.
        HopSearch(c, 2, &parents, [&](std::uint32_t city, int h) {
            hops_[c][city] = static_cast<std::uint8_t>(h);
            return true;
        });
    }
    built_ = true;
}

std::int32_t CCityPathFinder::FindCityPath(const CCity* a, const CCity* b, CityList* path) const {
    if (a == nullptr || b == nullptr || a->id >= kCityCount || b->id >= kCityCount) return -1;
    std::array<int, 60> parents{};
    int found = -1;
    HopSearch(a->id, 1000, &parents, [&](std::uint32_t city, int h) {
        if (city != b->id) return true;
        found = h;
        return false;
    });
    if (found < 0) return -1;
    if (path != nullptr) {
        path->clear();
        // The parents run from b back to a, whose parent is -1. Inserting at the front turns them
        // round, so two hops give three cities with a first.
        for (int c = b->id; c >= 0; c = parents[static_cast<std::size_t>(c)]) path->insert(path->begin(), CityAt(static_cast<std::uint32_t>(c)));
    }
    return found;
}

std::int32_t CCityPathFinder::GetCityHops(const CCity* a, const CCity* b) const {
    // Zero stands for the same city and also for a missing or out-of-range one.
    if (a == nullptr || b == nullptr || a == b || a->id >= kCityCount || b->id >= kCityCount) return 0;
    const std::uint8_t h = hops_[a->id][b->id];
    return h == kFar ? 0x7FFFFFFF : h;
}

void CCityPathFinder::ListCitiesWithinTwoHops(const CCity* city, std::vector<std::pair<CCity*, int>>* out) const {
    out->clear();
    if (city == nullptr || city->id >= kCityCount) return;
    std::array<int, 60> parents{};
    HopSearch(city->id, 2, &parents, [&](std::uint32_t c, int h) {
        out->emplace_back(CityAt(c), h);
        return true;
    });
}

std::int32_t GetCityHops(const CCity* a, const CCity* b) { return GetCityPathFinder().GetCityHops(a, b); }

void ListCorridorCities(CityList* list, const STargetRef& a, const STargetRef& b) {
    list->clear();
    CCity* ca = a.GetCity();
    CCity* cb = b.GetCity();
    if (ca == nullptr || cb == nullptr) return;
    CityList found;
    const std::int32_t hops = GetCityHops(ca, cb);
    if (hops == 0) {
        found = {ca};
    } else if (hops == 1) {
        found = {ca, cb};
    } else {
        (void)GetCityPathFinder().FindCityPath(ca, cb, &found);
    }
    auto addNeighbours = [&](const CCity* city) {
        for (std::uint8_t n : city->neighbourCityId) {
            CCity* c = CityAt(n);
            if (c != nullptr && std::find(list->begin(), list->end(), c) == list->end()) list->push_back(c);
        }
    };
    // A lone city is added by hand, as its neighbours' ids need not include its own. On a longer
    // way each city after the first comes in as a neighbour of the one before it.
    if (found.size() == 1) {
        addNeighbours(found.front());
        if (std::find(list->begin(), list->end(), found.front()) == list->end()) list->push_back(found.front());
        return;
    }
    for (const CCity* city : found) addNeighbours(city);
}

// ---- globals ----

CNodePathFinder& ConstructNodePathFinder() {
    static CNodePathFinder finder;
    return finder;
}

CCityPathFinder& GetCityPathFinder() {
    static CCityPathFinder finder;
    return finder;
}

bool SetUpPathFinders() {
    FinderMemory& memory = Memory();
    // The tables come from the block that InitHeap is about to lay out anew, so they must be given
    // up first. The block itself is kept from one set-up to the next.
    ConstructNodePathFinder().ReleaseTables();
    if (memory.block == nullptr) memory.block = ::operator new(kBlockSize, std::nothrow);
    if (memory.block == nullptr || !memory.allocator.InitHeap(memory.block, kBlockSize, 4, 4, 16)) return false;
    return GetCityPathFinder().SetUp(&memory.allocator) && ConstructNodePathFinder().SetUp(&memory.allocator);
}

void ReleasePathFinders() {
    FinderMemory& memory = Memory();
    GetCityPathFinder().ReleaseTables();
    ConstructNodePathFinder().ReleaseTables();
    // Tables first, then the heap, then its memory: freeing the tables still needs the allocator
    // working in the block.
    memory.allocator.DetachHeap();
    ::operator delete(memory.block);
    memory.block = nullptr;
}

void ResetNodePathFinder() {
    CIndexedListPool<CNode*>& pool = ConstructNodePathFinder().Pool();
    if (pool.IsSetUp()) pool.Reset();
}

void BuildCityHopTables() { GetCityPathFinder().BuildHopTables(); }

// ---- days ----

std::int32_t RouteLengthToDays(std::int32_t length, std::int32_t step) {
    if (length < 0) return -1;
    // Days are rounded up. At a step of 20 a day covers 480, so 480 is one day and 481 is two; a
    // step of 0 counts as 1.
    const std::int64_t day = 24 * static_cast<std::int64_t>(std::max(step, 1));
    return static_cast<std::int32_t>((length + day - 1) / day);
}

namespace {

// The search of GetRouteDays and FindNodePath: the route length in map units, -1 for none.
std::int32_t SearchRoute(CNodePath* path, const STargetRef& from, const TargetRefList& targets, const SRouteOptions& options) {
    const bool mapTarget = from.Kind() == TargetKind::Army || from.Kind() == TargetKind::Place;
    const CTargetFunc* army = mapTarget ? from.GetMapTarget() : nullptr;
    if (army != nullptr && army->IsActive() && army->GetForce() != nullptr && army->GetForce()->IsValid()) {
        for (const STargetRef& t : targets) {
            if (IsNodeClosedFor(t.GetNode(), army->GetForce())) return -1;
        }
    }
    std::uint32_t flags = 0;
    // The avoid flags are taken over when the route starts from an army or place; from another
    // kind of reference they are ignored.
    if (mapTarget) {
        if (options.avoidArmies) flags |= kPathAvoidArmies;
        if (options.placeMode == 2) flags |= kPathAvoidCities;
        if (options.placeMode == 1) flags |= kPathAvoidCitiesAndGates;
    }
    if (!options.expand) flags |= kPathKeepTargets;
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(flags, army, options.blocked, options.callerValue);
    CNodePath scratch;
    return finder.FindPathVia(from.GetNode(), targets, path != nullptr ? path : &scratch);
}

// Days of a route length from the reference at the rate and speed FindNodePath names.
std::int32_t RouteDaysFrom(std::int32_t length, const STargetRef& from, bool fastRate, std::int32_t callerSpeed) {
    if (length < 0) return -1;
    std::int32_t step = 0;
    if (from.Kind() == TargetKind::Army && from.GetArmy() != nullptr) {
        const CGunzeiFunc* g = from.GetArmy();
        // Speed works in ten-thousandths: 5000 gives a step of 140 at the fast rate and 100
        // otherwise. An army uses its own speed and kind, so fastRate and callerSpeed matter for
        // other references.
        step = (g->IsTravellingParty() ? 280 : 200) * g->speed / 10000;
    } else {
        step = (fastRate ? 280 : 200) * callerSpeed / 10000;
    }
    return RouteLengthToDays(length, step);
}

}  // namespace

std::int32_t GetRouteDays(CNodePath* path, const STargetRef& from, const TargetRefList& targets, const SRouteOptions& options) {
    const std::int32_t speed = ConstructNodePathFinder().TakeCallerSpeed();
    return RouteDaysFrom(SearchRoute(path, from, targets, options), from, options.travellingParty, speed);
}

std::int32_t FindNodePath(CNodePath* path, const STargetRef& from, const STargetRef& to, bool avoidArmies, int placeMode,
                          const TargetRefList* avoid, bool fastRate, bool keepTargets, std::int64_t bound) {
    const std::int32_t speed = ConstructNodePathFinder().TakeCallerSpeed();
    SRouteOptions options;
    options.avoidArmies = avoidArmies;
    options.placeMode = placeMode;
    options.blocked = avoid;
    options.expand = !keepTargets;
    CNodePath scratch;
    CNodePath* into = path != nullptr ? path : &scratch;
    const TargetRefList targets{to};
    const std::int32_t length = SearchRoute(into, from, targets, options);
    // The bound is a route length, not days, and a negative one sets no limit. A route of exactly
    // the bound is accepted.
    if (length < 0 || (bound >= 0 && length > bound)) {
        into->Release();
        return -1;
    }
    return RouteDaysFrom(length, from, fastRate, speed);
}

std::int32_t GetRouteDaysTo(CNodePath* path, const STargetRef& from, const STargetRef& to, const SRouteOptions& options) {
    return FindNodePath(path, from, to, options.avoidArmies, options.placeMode, options.blocked, options.travellingParty,
                        !options.expand);
}

bool IsWithinTargetSteps(const CNode* from, const CNode* to, std::uint32_t n, const CTargetFunc* army) {
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(kPathKeepTargets, army, nullptr, 0);
    CNodePath path;
    if (finder.FindPath(from, to, &path) < 0 || path.Count() == 0) return false;
    std::uint32_t c = CountPathTargetNodes(path);
    // A start on a target node is not a step: four targets on the path then make three steps, so n
    // must be 3 or more.
    if (from != nullptr && from->IsTargetNode()) c = c < 2 ? 0 : c - 1;
    return n >= c;
}

bool IsTargetWithinTargetSteps(const STargetRef& from, const CNode* to, std::uint32_t n) {
    const CNode* node = from.IsValid() ? from.GetNode() : nullptr;
    const bool mapTarget = from.Kind() == TargetKind::Army || from.Kind() == TargetKind::Place;
    return IsWithinTargetSteps(node, to, n, mapTarget ? from.GetMapTarget() : nullptr);
}
