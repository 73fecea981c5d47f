/*
 * Follows the roads of the node graph to find where they end, which route record they belong to
 * and which end is nearest. ListNextTargets is the core: it walks a plain point's roads hop by hop
 * through WalkRoad, while a target node answers through GetNextTarget and GetRouteLength.
 * FindRouteBetween and FindNearestTargetNode build on it, and CollectFrontierTargets hands over to
 * it when there is nothing to filter. The graph and the route table are shared and only read here,
 * so both must be filled before these calls can find anything.
 */
#include "march/road_walk.h"

#include <algorithm>
#include <limits>

#include "data/city.h"
#include "data/force.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "rules/force_relations.h"

namespace {

// The graph holds only nodes within the records' bound, so no hop's square reaches 64 bits.
constexpr std::int64_t kWidestHop = 2 * std::int64_t{SNodeRecord::kMaxCoordinate};
// The limit is halved because SquaredHop adds two such squares, one for x and one for z.
static_assert(kWidestHop * kWidestHop <= std::numeric_limits<std::int64_t>::max() / 2);

// The operands are widened before the subtraction, so neither the difference nor its square is
// formed in a narrower type.
std::int64_t SquaredHop(const CNode& a, const CNode& b) {
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dz = static_cast<std::int64_t>(b.z) - a.z;
    return dx * dx + dz * dz;
}

// A walk's sum of squared hops, held at the largest value rather than carried past it: a walk
// may pass as many road points as the file gives.
std::int64_t AddHop(std::int64_t sum, std::int64_t hop) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // The test subtracts from the limit because sum + hop could itself overflow; it relies on hop
    // not being negative.
    return sum > kMost - hop ? kMost : sum + hop;
}

const CTargetNode* AsTargetNode(const CNode* node) {
    // The downcast is valid only after IsTargetNode has answered true.
    return node != nullptr && node->IsTargetNode() ? static_cast<const CTargetNode*>(node) : nullptr;
}

int WalkForceIdOf(const CTargetFunc* target) {
    const CForce* force = target != nullptr ? target->GetForce() : nullptr;
    return force != nullptr ? force->id : -1;
}

}  // namespace

// Two target nodes are looked up as they are. Otherwise one node stands for the road: a if it is a
// plain point or b is null, else b, and that node's first and last next targets become the ends to
// look for. With a plain a, b therefore plays no part in the result.
CRouteData* FindRouteBetween(const CNode* a, const CNode* b) {
    const CNode* c1 = a;
    const CNode* c2 = b;
    if (a == nullptr) return nullptr;
    if (!(a->IsTargetNode() && b != nullptr && b->IsTargetNode())) {
        const CNode* r = (!a->IsTargetNode() || b == nullptr) ? a : b;
        NodeList ends;
        ListNextTargets(r, &ends, false);
        if (ends.empty()) return nullptr;
        c1 = ends.front();
        c2 = ends.back();
    }
    CRouteAll& routes = GetRouteAll();
    for (std::uint32_t i = 0; i < CRouteAll::kCount; ++i) {
        CRouteData* route = routes.At(i);
        if (!route->HasEnds()) continue;
        const CNode* ea = GetLinkNodeA(route);
        const CNode* eb = GetLinkNodeB(route);
        // The ends match in either order, and the first matching record in table order wins.
        if ((ea == c1 || ea == c2) && (eb == c1 || eb == c2) && ea != nullptr && eb != nullptr) return route;
    }
    return nullptr;
}

int GetNextTargetDirection(const CTargetNode* t, const CNode* x) {
    if (t == nullptr) return -1;
    for (unsigned i = 0; i < t->neighbourCount; ++i) {
        if (t->GetNextTarget(i) == x) return static_cast<int>(i);
    }
    return -1;
}

void ListNextTargets(const CNode* node, NodeList* out, bool single) {
    out->clear();
    if (node == nullptr) return;
    if (const CTargetNode* t = AsTargetNode(node)) {
        if (!single) {
            for (unsigned i = 0; i < t->neighbourCount; ++i) {
                // Directions without a next target are skipped, so a position in the list is not a
                // direction number; GetNextTargetDirection gives that.
                if (CTargetNode* next = t->GetNextTarget(i)) out->push_back(next);
            }
            return;
        }
        int best = -1;
        for (unsigned i = 0; i < t->neighbourCount; ++i) {
            // Lengths are compared at ten times their stored value: 6553 gives 65530 and stays a
            // candidate, 6554 gives 65540 and is passed over.
            if (static_cast<std::uint32_t>(t->GetRouteLength(i)) * 10 >= 65535) continue;
            // The comparison is strict, so of two equal lengths the lower direction is kept.
            if (best < 0 || t->GetRouteLength(i) < t->GetRouteLength(static_cast<unsigned>(best))) best = static_cast<int>(i);
        }
        if (best >= 0 && t->GetNextTarget(static_cast<unsigned>(best)) != nullptr) {
            out->push_back(t->GetNextTarget(static_cast<unsigned>(best)));
        }
        return;
    }
    CNode* bestEnd = nullptr;
    std::int64_t bestSum = 0;
    for (unsigned i = 0; i < node->neighbourCount; ++i) {
        if (node->GetNeighbour(i) == nullptr) continue;
        std::int64_t sum = 0;
        const CNode* previous = node;
        CNode* last = nullptr;
        WalkRoad(node, i, [&](CNode* p) {
            // Squares are summed without taking roots, so this ranks walks by squared hops and not
            // by length: hops of 3 and 4 give 25, the same as a single hop of 5.
            sum = AddHop(sum, SquaredHop(*previous, *p));
            previous = p;
            last = p;
            return true;
        });
        if (last == nullptr) continue;
        if (!single) {
            // Dead ends are dropped here, and a target node that two roads reach is listed twice.
            // With single, the branch below accepts the end of a walk whatever its kind, so a
            // dead-end point can be the result, and FindNearestTargetNode passes it on.
            if (last->IsTargetNode()) out->push_back(last);
        } else if (bestEnd == nullptr || sum < bestSum) {
            bestEnd = last;
            bestSum = sum;
        }
    }
    if (single && bestEnd != nullptr) out->push_back(bestEnd);
}

CNode* FindNearestTargetNode(CNode* node) {
    if (node == nullptr) return nullptr;
    if (node->IsTargetNode()) return node;
    NodeList list;
    ListNextTargets(node, &list, true);
    return list.empty() ? nullptr : list.front();
}

// Tries each direction of a in turn. A walk ends at the first target node, so b is found only on a
// road that leaves a directly, either as a point along it or as its end. The caller's array needs
// room for kRoadChainLimit entries, and *count changes only on success.
bool CollectRoadChain(CNode* a, const CNode* b, CNode** out, std::uint32_t* count) {
    if (a == nullptr || out == nullptr || count == nullptr) return false;
    if (a == b) {
        if (*count >= kRoadChainLimit) return false;
        out[(*count)++] = a;
        return true;
    }
    for (unsigned i = 0; i < a->neighbourCount; ++i) {
        std::uint32_t n = 0;
        // Each direction starts again at out[0] and overwrites the previous try, so after a false
        // result the array may hold leftovers.
        out[n++] = a;
        bool found = false;
        bool overflow = false;
        WalkRoad(a, i, [&](CNode* p) {
            // Tested before the write, so a chain of exactly 1536 entries that ends in b still
            // succeeds; one more point sets overflow, which ends the whole search without trying
            // the remaining directions.
            if (n >= kRoadChainLimit) {
                overflow = true;
                return false;
            }
            out[n++] = p;
            if (p == b) {
                found = true;
                return false;
            }
            return true;
        });
        if (overflow) return false;
        if (found) {
            *count = n;
            return true;
        }
    }
    return false;
}

void CollectFrontierTargets(const CNode* node, NodeList* out, const CTargetFunc* army, bool stopAtArmies,
                            int placeMode, const CNode* goal) {
    // This return comes before out is cleared, so the list keeps what the caller had in it.
    if (node == nullptr || node->IsTargetNode()) return;
    if (army == nullptr || !army->IsActive() || (!stopAtArmies && placeMode == 0)) {
        ListNextTargets(node, out, false);
        return;
    }
    out->clear();
    CNodeManager& graph = GetNodeManager();
    const int armyForce = WalkForceIdOf(army);
    for (unsigned i = 0; i < node->neighbourCount; ++i) {
        if (node->GetNeighbour(i) == nullptr) continue;
        // Kept per direction: a blocked road does not affect the others.
        bool blocked = false;
        WalkRoad(node, i, [&](CNode* p) {
            if (stopAtArmies) {
                const std::uint32_t element = graph.GetElementIndex(p);
                graph.ArmiesPerElement().ForEach(element, [&](CGunzeiFunc* other) {
                    if (other != nullptr && other->IsActive() && army->IsActive() &&
                        AreForcesHostile(armyForce, WalkForceIdOf(other), false, false)) {
                        blocked = true;
                    }
                });
            }
            if (p->IsTargetNode()) {
                const bool checked = (placeMode == 2 && p->IsCityNode()) ||
                                     (placeMode == 1 && (p->IsCityNode() || p->IsGateNode()));
                if (checked && AreTargetsHostile(p->GetTarget(), army)) blocked = true;
                // Only target nodes are added, so a dead end gives nothing. The goal is added even
                // when its own place or an army on it is hostile.
                if (!blocked || p == goal) out->push_back(p);
                return false;
            }
            // The goal is exempt only at its own point. A hostile army on an earlier point ends
            // the walk there, before a goal further on is seen.
            return !(blocked && p != goal);
        });
    }
}

void ListNodeRoutes(const CNode* node, RouteList* out) {
    out->clear();
    if (node == nullptr) return;
    if (node->IsTargetNode()) {
        for (unsigned i = 0; i < node->neighbourCount; ++i) {
            // The neighbour is the first element of the road in that direction, so its route
            // stands for that road. It is added without a null test.
            if (CNode* n = node->GetNeighbour(i)) out->push_back(n->GetRoute());
        }
        return;
    }
    out->push_back(node->GetRoute());
}

CNode* GetOtherRouteEnd(const CNode* node, const CRouteData* route) {
    CNodeManager& graph = GetNodeManager();
    auto end = [&](std::uint16_t id) -> CNode* {
        CNode* n = graph.GetNodeById(id);
        return n;
    };
    if (route == nullptr) return nullptr;
    CNode* first = end(route->nodeA);
    // A node that is neither end of the link gets the first end.
    return first != node ? first : end(route->nodeB);
}

CNode* GetCityElement(const CCity* city) {
    if (city == nullptr) return nullptr;
    CNodeManager& graph = GetNodeManager();
    // Must come before the clamp below: with no elements, count - 1 would wrap to the largest
    // unsigned value.
    if (graph.GetElementCount() == 0) return nullptr;
    // An id past the end gives the last element: with 50 elements, id 80 gives element 49.
    return graph.GetElement(std::min<std::uint32_t>(city->id, graph.GetElementCount() - 1));
}

std::int32_t GetLongestRouteLength() {
    CNodeManager& graph = GetNodeManager();
    std::int32_t longest = 0;
    for (std::uint32_t i = 0; i < graph.GetTargetCount(); ++i) {
        const CTargetNode* t = graph.GetTargetNodeAt(i);
        for (unsigned d = 0; d < t->neighbourCount; ++d) {
            if (t->GetNextTarget(d) == nullptr) continue;
            // Uses the same factor of ten as ListNextTargets but without its 65535 cutoff, so
            // lengths passed over there still count here.
            longest = std::max<std::int32_t>(longest, static_cast<std::int32_t>(t->GetRouteLength(d)) * 10);
        }
    }
    return longest;
}
