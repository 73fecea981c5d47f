// The relationship graph: trees around the centre, the unattached rulers and the notables, built
// by a fixed order of relations (bonds, closeness, force and gauge), and the closeness rings.
#include <algorithm>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_wnd.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"

namespace {

// The test against this value is strict: an intimacy total of exactly 2000 keeps an officer among
// the waiting, 2001 makes him a notable with a tree of his own.
constexpr int kSocialGraphNotableStanding = 2000;

using SocialGraphList = std::vector<std::int16_t>;

// Guards the arrays indexed by officer id. A centre of -1 fails here, which is how a graph without
// a centre passes through the code.
bool SocialGraphValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

const CBushou& SocialGraphOfficer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

// Only bond ids 0 to 99 tie two officers together; a negative id or one from 100 up counts as no
// bond. BuildRings applies the same range.
bool SocialGraphBond(int a, int b) {
    if (!SocialGraphValid(a) || !SocialGraphValid(b)) return false;
    const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
    return bond >= 0 && bond < 100;
}

// Gives -1 for an invalid id. Callers test for force >= 0 before comparing, so two officers
// without a force never match each other.
int SocialGraphForce(int id) { return SocialGraphValid(id) ? GetBushouForceId(&SocialGraphOfficer(id)) : -1; }

// Does no range check, so the id must already be valid; the callers pass ids from the waiting
// list, which ClassifyBushou has checked.
int SocialGraphGauge(int id) { return SocialGraphOfficer(id).GetGauge(); }

// Erasing shifts the elements behind the one removed, so loops that call this walk a copy of the
// list.
void SocialGraphRemove(SocialGraphList& list, int id) { std::erase(list, static_cast<std::int16_t>(id)); }

}  // namespace

// One bit per officer: id 10 is bit 2 of byte 1. The id is not checked here, so test it with
// SocialGraphValid first.
bool CSocialWnd::InPlaced(int id) const {
    return (placed_[static_cast<std::size_t>(id) / 8] & (1u << (id % 8))) != 0;
}

void CSocialWnd::MarkPlaced(int id) {
    if (!SocialGraphValid(id)) return;
    placed_[static_cast<std::size_t>(id) / 8] = static_cast<std::uint8_t>(placed_[static_cast<std::size_t>(id) / 8] | (1u << (id % 8)));
}

// Hangs b under a and marks b as placed. It returns false, changing nothing, when an id is invalid
// or the parent may only be a leaf; callers take b off the waiting list only on true, which keeps
// each officer under one parent.
bool CSocialWnd::AddEdge(int a, int b) {
    if (!SocialGraphValid(a) || !SocialGraphValid(b)) return false;
    CSocialButton& parentNode = nodes[static_cast<std::size_t>(a)];
    if ((parentNode.flags & kSocNodeLeafOnly) != 0) return false;
    // A leaf-only child goes into the child list but is left out of countedChildren, so the two
    // can differ.
    if ((nodes[static_cast<std::size_t>(b)].flags & kSocNodeLeafOnly) == 0) ++parentNode.countedChildren;
    children[static_cast<std::size_t>(a)].push_back(static_cast<std::int16_t>(b));
    MarkPlaced(b);
    return true;
}

void CSocialWnd::ClassifyBushou(int centre, SocialGraphList& rulers, SocialGraphList& waiting) {
    const auto classify = [&](int c) {
        if (!SocialGraphValid(c) || InPlaced(c)) return;
        const CBushou& officer = SocialGraphOfficer(c);
        // Officers who may not appear are marked as placed, so a repeated id in officerSet is
        // dropped by the first test.
        if (!officer.IsValid() || !IsSocialNodeShown(c) || !IsSocialNodeEligible(&officer)) {
            MarkPlaced(c);
            return;
        }
        // The centre has first claim, ahead of the ruler test: a ruler bonded to the centre, or
        // with closeness 70 or more, becomes its child and not a root. If the edge is refused, he
        // is sorted like the others.
        if (SocialGraphValid(centre) && (SocialGraphBond(centre, c) || GetBushouCloseness(c, centre) >= 70) &&
            AddEdge(centre, c))
            return;
        if (IsBushouRuler(&officer)) rulers.push_back(static_cast<std::int16_t>(c));
        else waiting.push_back(static_cast<std::int16_t>(c));
    };
    // An empty officerSet means no restriction, so the whole officer range is classified.
    if (officerSet.empty()) {
        for (int c = 0; c < kSocialOfficerCount; ++c) classify(c);
    } else {
        for (const std::int16_t c : officerSet) classify(c);
    }
}

namespace {

// The tree's nodes in breadth-first order from the roots; levels limits the depth below them.
void SocialGraphWalk(const CSocialWnd& wnd, const SocialGraphList& roots, bool includeRoots, int levels,
                     SocialGraphList& out) {
    out.clear();
    SocialGraphList frontier(roots.begin(), roots.end());
    SocialGraphList next;
    if (includeRoots) out.insert(out.end(), frontier.begin(), frontier.end());
    // A negative levels means no limit. The walk then ends only because the trees hold no cycle:
    // an officer is attached once, and the centre and the other roots never wait for a parent.
    for (int level = 0; (levels < 0 || level < levels) && !frontier.empty(); ++level) {
        next.clear();
        for (const std::int16_t f : frontier) {
            const auto& list = wnd.children[static_cast<std::size_t>(f)];
            next.insert(next.end(), list.begin(), list.end());
        }
        out.insert(out.end(), next.begin(), next.end());
        frontier.swap(next);
    }
}

// The centre comes first, then the other roots. The order matters, because the attach passes that
// take the first match favour nodes met earlier in the walk.
SocialGraphList SocialGraphRoots(const CSocialWnd& wnd) {
    SocialGraphList roots;
    if (SocialGraphValid(wnd.state.centre)) roots.push_back(static_cast<std::int16_t>(wnd.state.centre));
    roots.insert(roots.end(), wnd.otherRoots.begin(), wnd.otherRoots.end());
    return roots;
}

}  // namespace

// Attaches at most one officer per call, to a child or grandchild of root but not to root itself.
// The caller repeats it until it returns false, so each new child is a possible parent in the next
// walk.
bool CSocialWnd::AttachNear(SocialGraphList& waiting, int root) {
    if (!SocialGraphValid(root)) return false;
    SocialGraphList visited;
    SocialGraphWalk(*this, SocialGraphList{static_cast<std::int16_t>(root)}, false, 2, visited);
    for (const std::int16_t w : SocialGraphList(waiting)) {
        int parentId = -1;
        int best = 0;
        for (const std::int16_t d : visited) {
            // A bond ends the search and beats any closeness. Without one, the highest closeness
            // from 70 up wins and a tie goes to the earlier node: with 72, 85 and 85 the first 85
            // becomes the parent.
            if (SocialGraphBond(w, d)) {
                parentId = d;
                break;
            }
            const int closeness = GetBushouCloseness(w, d);
            if (closeness >= 70 && (parentId < 0 || closeness > best)) {
                parentId = d;
                best = closeness;
            }
        }
        if (parentId >= 0 && AddEdge(parentId, w)) {
            SocialGraphRemove(waiting, w);
            return true;
        }
    }
    return false;
}

// Searches every tree to its full depth. Breadth-first order puts an officer under the bonded node
// met first, level by level from the roots.
bool CSocialWnd::AttachByBond(SocialGraphList& waiting) {
    SocialGraphList visited;
    SocialGraphWalk(*this, SocialGraphRoots(*this), true, -1, visited);
    for (const std::int16_t w : SocialGraphList(waiting)) {
        for (const std::int16_t d : visited) {
            if (!SocialGraphBond(w, d)) continue;
            if (AddEdge(d, w)) {
                SocialGraphRemove(waiting, w);
                return true;
            }
            // Only the first bonded node is tried; if it refuses the child, the search goes on
            // with the next waiting officer.
            break;
        }
    }
    return false;
}

// Takes the first node that reaches the threshold, not the closest one: at threshold 50, a node
// with 55 met before one with 90 gets the child.
bool CSocialWnd::AttachByCloseness(SocialGraphList& waiting, int threshold) {
    SocialGraphList visited;
    SocialGraphWalk(*this, SocialGraphRoots(*this), true, -1, visited);
    for (const std::int16_t w : SocialGraphList(waiting)) {
        for (const std::int16_t d : visited) {
            if (GetBushouCloseness(w, d) < threshold) continue;
            if (AddEdge(d, w)) {
                SocialGraphRemove(waiting, w);
                return true;
            }
            break;
        }
    }
    return false;
}

// The last resort, with no minimum: the first usable node is accepted even at closeness 0 and then
// replaced only by a higher value. An officer stays waiting only if no node in the walk can take a
// child.
bool CSocialWnd::AttachBest(SocialGraphList& waiting) {
    SocialGraphList visited;
    SocialGraphWalk(*this, SocialGraphRoots(*this), true, -1, visited);
    for (const std::int16_t w : SocialGraphList(waiting)) {
        int parentId = -1;
        int best = 0;
        for (const std::int16_t d : visited) {
            // Leaf-only nodes must be passed over here, or the best match could be one that
            // AddEdge refuses.
            if ((nodes[static_cast<std::size_t>(d)].flags & kSocNodeLeafOnly) != 0) continue;
            const int closeness = GetBushouCloseness(w, d);
            if (parentId < 0 || closeness > best) {
                parentId = d;
                best = closeness;
            }
        }
        if (parentId >= 0 && AddEdge(parentId, w)) {
            SocialGraphRemove(waiting, w);
            return true;
        }
    }
    return false;
}

// The passes run from strong ties to weak ones, and an officer leaves the waiting list at the
// first that takes him. Changing their order changes the graph.
void CSocialWnd::BuildGraph(int centre) {
    state.centre = centre;
    for (int i = 0; i < kSocialOfficerCount; ++i) {
        children[static_cast<std::size_t>(i)].clear();
        CSocialButton& node = nodes[static_cast<std::size_t>(i)];
        node.RetireNode();
        if ((node.flags & kSocNodeKnown) == 0 && i < CBushou::kRelationCount && IsBushouMarkedByPlayer(i))
            node.flags |= kSocNodeKnown;
    }
    otherRoots.clear();
    leftovers.clear();
    SocialGraphList rulers;
    SocialGraphList notables;
    SocialGraphList waiting;
    placed_.fill(0);
    const bool centreRuler = SocialGraphValid(centre) && IsBushouRuler(&SocialGraphOfficer(centre));
    const int centreForce = SocialGraphForce(centre);
    // Must follow the clearing of placed_ and precede ClassifyBushou, or the centre would be
    // classified like any other officer and could turn up a second time in the graph.
    MarkPlaced(centre);

    ClassifyBushou(centre, rulers, waiting);

    // Under the rulers: their bonds, and their own force's most devoted.
    for (const std::int16_t g : rulers) {
        const int force = SocialGraphForce(g);
        for (const std::int16_t c : SocialGraphList(waiting)) {
            const bool attach = SocialGraphBond(g, c) || (force >= 0 && SocialGraphForce(c) == force && SocialGraphGauge(c) >= 100);
            if (attach && AddEdge(g, c)) SocialGraphRemove(waiting, c);
        }
    }
    // Runs after the rulers' first pass, so an officer already under a ruler does not become a
    // notable, however high his total.
    for (const std::int16_t c : SocialGraphList(waiting)) {
        if (SocialGraphOfficer(c).GetIntimacyTotal() > kSocialGraphNotableStanding) {
            notables.push_back(c);
            SocialGraphRemove(waiting, c);
        }
    }
    for (const std::int16_t m : notables)
        for (const std::int16_t c : SocialGraphList(waiting))
            if (SocialGraphBond(m, c) && AddEdge(m, c)) SocialGraphRemove(waiting, c);
    // The loop ends because each success shortens the waiting list. With an invalid centre the
    // first call returns false.
    while (AttachNear(waiting, centre)) {
    }
    // The first ruler in the list with closeness 70 or more takes the officer, even if a later one
    // is closer.
    for (const std::int16_t u : rulers)
        for (const std::int16_t c : SocialGraphList(waiting))
            if (GetBushouCloseness(c, u) >= 70 && AddEdge(u, c)) SocialGraphRemove(waiting, c);
    for (const std::int16_t t : rulers) {
        while (AttachNear(waiting, t)) {
        }
        // The gauge needed within the force drops from 100 to 90, but only after closeness has had
        // its turn: an officer at 95 may already hang below someone else in the ruler's tree.
        const int force = SocialGraphForce(t);
        for (const std::int16_t c : SocialGraphList(waiting))
            if (force >= 0 && SocialGraphForce(c) == force && SocialGraphGauge(c) >= 90 && AddEdge(t, c))
                SocialGraphRemove(waiting, c);
    }
    for (const std::int16_t u : notables)
        for (const std::int16_t c : SocialGraphList(waiting))
            if (GetBushouCloseness(c, u) >= 70 && AddEdge(u, c)) SocialGraphRemove(waiting, c);
    for (const std::int16_t r : notables) {
        while (AttachNear(waiting, r)) {
        }
    }
    // Until this point SocialGraphRoots would give the centre alone. The passes over all trees
    // need the rulers and notables in place first.
    otherRoots = rulers;
    otherRoots.insert(otherRoots.end(), notables.begin(), notables.end());
    while (AttachByBond(waiting)) {
    }
    while (AttachByCloseness(waiting, 50)) {
    }
    // A ruling centre was marked as placed and so is missing from rulers; this gives it the pass
    // for its own force, though only after bonds and closeness of 50.
    if (centreRuler) {
        for (const std::int16_t c : SocialGraphList(waiting))
            if (centreForce >= 0 && SocialGraphForce(c) == centreForce && SocialGraphGauge(c) >= 100 &&
                AddEdge(centre, c))
                SocialGraphRemove(waiting, c);
    }
    // Whoever is still waiting hangs on as a leaf from here on.
    for (const std::int16_t c : waiting) nodes[static_cast<std::size_t>(c)].flags |= kSocNodeLeafOnly;
    // The officers attached from here on carry the leaf flag, so none of them can become a parent.
    while (AttachByCloseness(waiting, 20)) {
    }
    SocialGraphList roots = SocialGraphRoots(*this);
    for (const std::int16_t r : roots) {
        const int force = SocialGraphForce(r);
        if (force < 0) continue;
        for (const std::int16_t c : SocialGraphList(waiting))
            if (SocialGraphForce(c) == force && SocialGraphGauge(c) >= 1 && AddEdge(r, c)) SocialGraphRemove(waiting, c);
    }
    while (AttachBest(waiting)) {
    }
    leftovers = waiting;
    // Sorting comes last because the order of the children steers the breadth-first walks, and
    // with them the choice of parents.
    for (auto& list : children)
        if (!list.empty()) std::stable_sort(list.begin(), list.end(), [](std::int16_t a, std::int16_t b) { return IsIntLess(a, b); });
}

// Works from state.centre, which must be set beforehand, and uses neither the trees nor the placed
// marks.
void CSocialWnd::BuildRings() {
    for (auto& ring : rings) ring.clear();
    for (CSocialButton& node : nodes) node.RetireNode();
    const int centre = state.centre;
    const auto place = [&](int b) {
        if (!SocialGraphValid(b) || b == centre) return;
        const CBushou& officer = SocialGraphOfficer(b);
        if (!officer.IsValid() || !IsSocialNodeShown(b) || !IsSocialNodeEligible(&officer)) return;
        const int d = GetBushouCloseness(b, centre);
        const int k = SocialGraphValid(centre)
                          ? GetBushouKizunaIdById(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(centre))
                          : -1;
        // Ring 0 is the closest. Without a bond, closeness 80 gives ring 0, 79 ring 1, 49 ring 2
        // and 19 ring 3; a bond gives ring 0 whatever the closeness.
        int ring = 3;
        if ((k >= 0 && k < 100) || d >= 80) ring = 0;
        else if (d >= 50) ring = 1;
        else if (d >= 20) ring = 2;
        rings[static_cast<std::size_t>(ring)].push_back(static_cast<std::int16_t>(b));
    };
    if (officerSet.empty()) {
        for (int b = 0; b < kSocialOfficerCount; ++b) place(b);
    } else {
        for (const std::int16_t b : officerSet) place(b);
    }
    for (auto& ring : rings)
        std::stable_sort(ring.begin(), ring.end(), [](std::int16_t a, std::int16_t b) { return CompareSocialRingOrder(a, b); });
}
