// The relationship graph on the plane: the centre's tree spread radially around the origin,
// the other roots on a ring outside it with their own trees, the leftovers on the outermost
// ring, or the closeness rings; and the two transitions between layouts. Integer pixels; angles
// in degrees; every length the integer vector length of the march.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "library/social/social_camera.h"
#include "library/social/social_wnd.h"
#include "march/map_math.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"

namespace {

// Guards the indexing of nodes, children and the game's officers; the -1 of an empty link fails
// it.
bool SocialLayoutValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

double SocialLayoutSin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double SocialLayoutCos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }

int SocialLayoutLength(int x, int y) { return IntVectorLength(SIntVector{x, y}); }

// The point at the distance and angle from (x, y): 0 degrees straight up (negative y).
SIntVector SocialLayoutAround(int x, int y, int distance, double degrees) {
    // The y comes back in the vector's z, and both coordinates are cut toward zero. From the
    // origin, distance 100 gives (0, -100) at 0 degrees and (100, 0) at 90, so angles grow
    // clockwise with y pointing down.
    return {static_cast<int>(x + distance * SocialLayoutSin(degrees)), static_cast<int>(y - distance * SocialLayoutCos(degrees))};
}

// An officer already placed whose children are still to be spread: x and y are the middle of his
// node, while its slot keeps the corner.
struct SSocialLayoutRecord {
    std::int16_t officer = -1;
    int x = 0;
    int y = 0;
    int size = 0;
    // Direction from the parent to this node; its own children fan out around it.
    double angle = 0.0;
};

}  // namespace

// Side of the square node, stepped by total intimacy: 999 gives 72, 1000 gives 96. An id out of
// range gets the smallest size. The results are even, so halving them in the layouts loses
// nothing.
int GetSocialNodeSize(int officerId) {
    if (!SocialLayoutValid(officerId)) return 40;
    const int s = GetGameData().bushous[static_cast<std::size_t>(officerId)].GetIntimacyTotal();
    if (s >= 2000) return 128;
    if (s >= 1000) return 96;
    if (s >= 500) return 72;
    if (s >= 200) return 56;
    return 40;
}

// Gap between two nodes, shorter the closer the officers are, worked out in hundredths of a pixel:
// closeness 100 gives 20 * 200 = 4000, so 40 pixels; 0 gives 170; -100 gives 20950, cut to 209.
int GetSocialEdgeLength(int parent, int child, int level) {
    const int d = GetBushouCloseness(child, parent);
    int v = 0;
    if (d >= 80) v = (120 - d) * 200;
    else if (d >= 50) v = 20000 - 150 * d;
    else if (d >= 20) v = (175 - d) * 100;
    else if (d >= -19) v = 17000 - 75 * d;
    else if (d >= -49) v = (350 - d) * 50;
    else if (d >= -79) v = (750 - d) * 25;
    else v = (1995 - d) * 10;
    // Levels up to 6 keep the full length and each further one multiplies it by 0.8: 170 pixels
    // become 136 at level 7 and 108 at level 8.
    const double scale = std::pow(0.8, std::max(0, level - 6));
    return static_cast<int>(static_cast<double>(v / 100) * scale);
}

// Slot 0 is also the live rectangle; slot 1 is only recorded, as the goal StepRecentre moves
// toward. The shown list is appended to, so a layout must clear it first and place a node once.
void CSocialWnd::PlaceNode(CSocialButton* node, const SSocialSlot& rect, int level, int slotIndex, bool marks) {
    node->slot[static_cast<std::size_t>(slotIndex)] = rect;
    node->slotLevel[static_cast<std::size_t>(slotIndex)] = level;
    if (slotIndex == 0) {
        node->SetRect(rect);
        if (marks) RefreshTimerMarks(node);
    }
    // Ends what an earlier transition or ring layout left on the node; a caller wanting the
    // outer-ring flag sets it after this call.
    node->flags &= ~(kSocNodeCustomAlpha | kSocNodeFading | kSocNodeOuterRing);
    node->SetVisible(true);
    state.shown.push_back(node);
}

void CSocialWnd::LightRoot(CSocialButton* node) {
    if (hoverCooldown == 0 && hoveredNode != nullptr && hoveredNode->root == node->OfficerId()) {
        node->flags |= kSocNodeLit | kSocNodeHoverTarget;
    } else {
        node->flags &= ~kSocNodeHoverTarget;
        node->flags |= kSocNodeLit;
    }
}

// Makes the officer the head of his own tree; the link of -1 stops the climb in MarkLineage. The
// id must be valid, as it is used as an index unchecked.
CSocialButton* CSocialWnd::BeginRoot(int officerId) {
    CSocialButton* node = &nodes[static_cast<std::size_t>(officerId)];
    node->link = -1;
    node->branch = -1;
    node->root = officerId;
    node->flags |= kSocNodePlaced;
    LightRoot(node);
    return node;
}

void CSocialWnd::MarkLineage(CSocialButton* node) {
    const auto lit = [node] {
        node->flags &= ~kSocNodeHoverTarget;
        node->flags |= kSocNodeLit;
    };
    if ((node->flags & kSocNodeLeafOnly) != 0) {
        if (hoveredNode != nullptr && hoveredNode->root == node->root) node->flags |= kSocNodeLit | kSocNodeHoverTarget;
        else lit();
        return;
    }
    if (hoverBranch < 0 || hoveredNode == nullptr) {
        lit();
        return;
    }
    // Climbs the parent links; -1 ends the climb, and the guard ends it if links ever form a loop.
    const auto descends = [this](int from, int ancestor) {
        int at = from;
        for (int guard = 0; guard < kSocialOfficerCount && SocialLayoutValid(at); ++guard) {
            at = nodes[static_cast<std::size_t>(at)].link;
            if (at == ancestor) return true;
        }
        return false;
    };
    const int hovered = hoveredNode->OfficerId();
    bool on = node == hoveredNode;
    // On the hovered branch the hovered node's ancestors and descendants stay lit and its siblings
    // go dark. A node on branchBefore or branchAfter goes dark too, unless it is the hovered node
    // itself.
    if (!on && node->branch == hoverBranch && node->branch != branchBefore && node->branch != branchAfter)
        on = descends(node->OfficerId(), hovered) || descends(hovered, node->OfficerId());
    if (on) node->flags |= kSocNodeLit | kSocNodeHoverTarget;
    else node->flags &= ~(kSocNodeLit | kSocNodeHoverTarget);
}

// The order matters: the centre's tree sets graphRadius from zero, the other roots go outside it
// and raise it, and the leftovers go outside the result.
void CSocialWnd::Layout(int slotIndex) {
    graphRadius = 0;
    state.shown.clear();
    LayoutCentreTree(slotIndex);
    LayoutOtherRoots(slotIndex);
    LayoutLeftovers(slotIndex);
}

void CSocialWnd::LayoutCentreTree(int slotIndex) {
    const int r = state.centre;
    if (!SocialLayoutValid(r)) return;
    CSocialButton* node = BeginRoot(r);
    const int s = GetSocialNodeSize(r);
    PlaceNode(node, SSocialSlot{-s / 2, -s / 2, s, s}, 0, slotIndex);
    LayoutTree(r, 0, 0, s, slotIndex);
}

// Spreads a tree level by level around a root already placed with its middle at (rx, ry). The
// children lists must form a tree, since no record of visited officers is kept. Leaf-only officers
// wait until the tree's radius is known.
void CSocialWnd::LayoutTree(int root, int rx, int ry, int rsize, int slotIndex) {
    std::vector<SSocialLayoutRecord> frontier{SSocialLayoutRecord{static_cast<std::int16_t>(root), rx, ry, rsize, 0.0}};
    std::vector<SSocialLayoutRecord> next;
    std::vector<std::int16_t> leaves;
    int treeRadius = 0;
    for (int j = 0; !frontier.empty(); ++j) {
        next.clear();
        for (const SSocialLayoutRecord& f : frontier) {
            const CSocialButton& fnode = nodes[static_cast<std::size_t>(f.officer)];
            // Fan open to one parent's children: 160 degrees at depth 1, 140 at depth 2, and 90
            // from depth 5 on. The root has the full circle instead.
            const double span = std::max(90, 180 - 20 * j);
            const int k = fnode.countedChildren;
            // The minimum of 1 avoids a division by zero at the root; the minimum of 2 deeper down
            // sets an only child to one side of its parent's direction.
            const int n = j == 0 ? std::max(k, 1) : std::max(k, 2);
            const double total = j == 0 ? 360.0 : span;
            const double step = total / n;
            const double start = span / 2.0 - step / 2.0;
            int i = 0;
            for (const std::int16_t m : children[static_cast<std::size_t>(f.officer)]) {
                CSocialButton* node = &nodes[static_cast<std::size_t>(m)];
                if ((node->flags & kSocNodeLeafOnly) != 0) {
                    leaves.push_back(m);
                    continue;
                }
                node->link = f.officer;
                // A child of the root opens a branch under his own id; deeper nodes inherit it.
                node->branch = j == 0 ? m : fnode.branch;
                node->root = root;
                MarkLineage(node);
                const int size = GetSocialNodeSize(m);
                // Both half sizes are added to leave the edge length as the gap: parent 128, child
                // 40 and closeness 0 at depth 0 give 170 + 20 + 64 = 254.
                const int distance = GetSocialEdgeLength(f.officer, m, j) + size / 2 + f.size / 2;
                double a = 0.0;
                if (j == 0) {
                    a = i * step;
                } else {
                    // Children are set in pairs from the edges of the fan inward. Four children at
                    // depth 1 have step 40 and start 60, so their offsets from the parent's angle
                    // are -60, +60, -20, +20.
                    const int u = i / 2;
                    a = (i % 2 != 0) ? f.angle + start - u * step : f.angle - start + u * step;
                }
                const SIntVector at = SocialLayoutAround(f.x, f.y, distance, a);
                const int cx = at.x;
                const int cy = at.z;
                if ((node->flags & kSocNodeNewlyActionable) != 0) node->flags |= kSocNodeWasActionable;
                else node->flags &= ~kSocNodeWasActionable;
                node->flags |= kSocNodePlaced;
                PlaceNode(node, SSocialSlot{cx - size / 2, cy - size / 2, size, size}, j + 1, slotIndex);
                next.push_back(SSocialLayoutRecord{m, cx, cy, size, a});
                ++i;
                // graphRadius is measured from the origin for the rings around the graph,
                // treeRadius from this tree's root for its leaves; both reach to node middles.
                graphRadius = std::max(graphRadius, SocialLayoutLength(cx, cy));
                treeRadius = std::max(treeRadius, SocialLayoutLength(cx - rx, cy - ry));
            }
        }
        frontier.swap(next);
    }
    if (leaves.empty()) return;
    const double step = 360.0 / static_cast<double>(leaves.size());
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        const int o = leaves[k];
        CSocialButton* node = BeginRoot(o);
        const int size = GetSocialNodeSize(o);
        // The leaves stand beyond the tree's farthest node at even angles, each at a distance of
        // its own because the edge length follows closeness.
        const int r = treeRadius + size / 2 + GetSocialEdgeLength(root, o, 0);
        const double a = static_cast<double>(k) * step;
        const SIntVector at = SocialLayoutAround(rx, ry, r, a);
        const int cx = at.x;
        const int cy = at.z;
        PlaceNode(node, SSocialSlot{cx - size / 2, cy - size / 2, size, size}, 0, slotIndex);
    }
}

// Estimates a tree's reach without placing it, adding edge length and full child size to what the
// parent carries. With rootSize 128, one child of size 40 and closeness 0 give 64 + 170 + 40 =
// 274; a root without children gives 0.
int CSocialWnd::MeasureTree(int root, int rootSize) {
    if (!SocialLayoutValid(root)) return 0;
    std::vector<std::pair<std::int16_t, int>> frontier{{static_cast<std::int16_t>(root), rootSize / 2}};
    std::vector<std::pair<std::int16_t, int>> next;
    int radius = 0;
    int q = 0;
    while (!frontier.empty()) {
        next.clear();
        for (const auto& [p, value] : frontier) {
            for (const std::int16_t c : children[static_cast<std::size_t>(p)]) {
                const int v = GetSocialEdgeLength(p, c, q) + GetSocialNodeSize(c) + value;
                radius = std::max(radius, v);
                next.emplace_back(c, radius);
            }
            ++q;
        }
        frontier.swap(next);
    }
    return radius;
}

void CSocialWnd::LayoutOtherRoots(int slotIndex) {
    const int centre = state.centre;
    if (otherRoots.empty() || !SocialLayoutValid(centre)) return;
    const CSocialButton& centreNode = nodes[static_cast<std::size_t>(centre)];
    const SSocialSlot& ring = centreNode.slot[static_cast<std::size_t>(slotIndex)];
    const int centreSize = GetSocialNodeSize(centre);
    int widest = 0;
    for (const std::int16_t r : otherRoots) widest = std::max(widest, MeasureTree(r, centreSize));
    // Taken before the loop because graphRadius grows as roots are placed, which would push later
    // roots further out than earlier ones.
    const int g = graphRadius;
    const double step = 360.0 / static_cast<double>(otherRoots.size());
    CGame& game = GetGameData();
    const int centreForce = GetBushouForceId(&game.bushous[static_cast<std::size_t>(centre)]);
    for (std::size_t k = 0; k < otherRoots.size(); ++k) {
        const int r = otherRoots[k];
        CSocialButton* node = BeginRoot(r);
        const CBushou& officer = game.bushous[static_cast<std::size_t>(r)];
        const int force = GetBushouForceId(&officer);
        const int closeness = GetBushouCloseness(r, centre);
        bool far = closeness < 50;
        // A ruler is also judged by his force: a non-zero diplomatic value with the centre's
        // force, or sharing that force, brings him near at any closeness. For other officers
        // closeness 50 is the limit.
        if (IsBushouRuler(&officer)) {
            if (force >= 0 && centreForce >= 0 &&
                game.forces[static_cast<std::size_t>(force)].GetDiploValue1(static_cast<unsigned>(centreForce)) != 0)
                far = false;
            else
                far = closeness < 50 && force != centreForce;
        }
        // With g 500 and widest 274, closeness 50 gives 128 + 274 + 500 + 125 = 1027. A far root
        // at closeness 0 gets 628 more and an edge of 170, so 1700.
        const int radius = 128 + (far ? g + 128 : 0) + widest + g + GetSocialEdgeLength(centre, r, 0);
        const double a = static_cast<double>(k) * step;
        const SIntVector at = SocialLayoutAround(ring.x, ring.y, radius, a);
        const int px = at.x;
        const int py = at.z;
        const int size = GetSocialNodeSize(r);
        PlaceNode(node, SSocialSlot{px - node->width / 2, py - node->height / 2, size, size}, 0, slotIndex);
        graphRadius = std::max(graphRadius, SocialLayoutLength(px, py));
        LayoutTree(r, px, py, node->width, slotIndex);
    }
}

// Reads the final graphRadius, so it runs last: 1700 with a centre of 128 gives 1700 + 64 + 150 =
// 1914. An empty list returns before the division by its size.
void CSocialWnd::LayoutLeftovers(int slotIndex) {
    const int centre = state.centre;
    if (leftovers.empty() || !SocialLayoutValid(centre)) return;
    const SSocialSlot& ring = nodes[static_cast<std::size_t>(centre)].slot[static_cast<std::size_t>(slotIndex)];
    const int radius = graphRadius + ring.width / 2 + 150;
    const double step = 360.0 / static_cast<double>(leftovers.size());
    for (std::size_t k = 0; k < leftovers.size(); ++k) {
        const int l = leftovers[k];
        CSocialButton* node = BeginRoot(l);
        const double a = static_cast<double>(k) * step;
        const SIntVector at = SocialLayoutAround(ring.x, ring.y, radius, a);
        const int px = at.x;
        const int py = at.z;
        const int size = GetSocialNodeSize(l);
        PlaceNode(node, SSocialSlot{px - node->width / 2, py - node->height / 2, size, size}, 0, slotIndex);
    }
}

void CSocialWnd::LayoutRings(int slotIndex) {
    state.shown.clear();
    const int centre = state.centre;
    if (!SocialLayoutValid(centre)) return;
    const auto put = [&](CSocialButton* node, const SSocialSlot& rect, int level) {
        node->flags |= kSocNodePlaced;
        PlaceNode(node, rect, level, slotIndex, false);
    };
    CSocialButton* centreNode = &nodes[static_cast<std::size_t>(centre)];
    centreNode->link = -1;
    centreNode->branch = -1;
    centreNode->root = centre;
    LightRoot(centreNode);
    const int s = GetSocialNodeSize(centre);
    put(centreNode, SSocialSlot{-s / 2, -s / 2, s, s}, 0);

    int h = 0;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        // Leaves one circle empty after the first list: if that holds 5 officers they stand at
        // radius 160, and the second list starts at 480.
        if (i == 1) ++h;
        const auto& list = rings[i];
        int radius = 160 * (h + 1);
        // One place per 128 pixels of circumference, the largest node size: 7 at radius 160, 23 at
        // 480.
        int capacity = static_cast<int>(radius * 2.0 * std::numbers::pi / 128.0);
        int divisor = capacity;
        int k = 0;
        for (std::size_t pos = 0; pos < list.size(); ++pos) {
            const int o = list[pos];
            CSocialButton* node = &nodes[static_cast<std::size_t>(o)];
            if (hoverBranch >= 0 && hoveredNode != nullptr && hoveredNode->OfficerId() == o) {
                node->flags |= kSocNodeLit | kSocNodeHoverTarget;
            } else {
                node->flags &= ~kSocNodeHoverTarget;
                node->flags |= kSocNodeLit;
            }
            // Fixed at the start of a circle so that a last, partly filled one is still spread
            // evenly: of ten officers in the first list 7 fill a circle and 3 stand 120 degrees
            // apart.
            if (k == 0) {
                const int remaining = static_cast<int>(list.size() - pos);
                divisor = remaining < capacity ? remaining : capacity;
            }
            const double a = k * 360.0 / divisor + 22.5;
            const SIntVector at = SocialLayoutAround(0, 0, radius, a);
            const int cx = at.x;
            const int cy = at.z;
            const int size = GetSocialNodeSize(o);
            node->link = centre;
            node->branch = centre;
            node->root = centre;
            put(node, SSocialSlot{cx - size / 2, cy - size / 2, size, size}, h + 1);
            // Set after put, because PlaceNode clears this flag.
            if (h > 0) node->flags |= kSocNodeOuterRing;
            if (++k >= capacity) {
                ++h;
                radius += 160;
                capacity = static_cast<int>(radius * 2.0 * std::numbers::pi / 128.0);
                k = 0;
            }
        }
        // Closes a partly filled circle; one that came out exactly full has been counted already.
        if (k > 0) ++h;
    }
}

// Moves the nodes from slot 0 toward slot 1 over six calls, steps 0 to 10. The first call builds
// the new graph and lays it out in slot 1, leaving slot 0 as the start.
void CSocialWnd::StepRecentre() {
    constexpr int kLength = 12;
    if (transitionStep == 0) {
        state.centre = recentreTarget;
        GetSocCameraCtrl().SetTarget(0.0f, 0.0f, 0.0f, 1.0f);
        if (previousMode == kSocModeRings) {
            BuildRings();
            LayoutRings(1);
        } else {
            BuildGraph(recentreTarget);
            Layout(1);
        }
    }
    // Starts slowly and speeds up: 0 at step 0, about 0.29 at step 6 and 0.74 at step 10.
    const double f = 1.0 - std::cos(static_cast<double>(transitionStep) / kLength * std::numbers::pi / 2.0);
    for (CSocialButton* node : state.shown) {
        const SSocialSlot& a = node->slot[0];
        const SSocialSlot& b = node->slot[1];
        node->x = static_cast<int>(a.x + (b.x - a.x) * f);
        node->y = static_cast<int>(a.y + (b.y - a.y) * f);
        node->width = static_cast<int>(a.width + (b.width - a.width) * f);
        node->height = static_cast<int>(a.height + (b.height - a.height) * f);
    }
    transitionStep = std::min(transitionStep + 2, kLength);
    if (transitionStep >= kLength) {
        transitionLength = 0;
        const int before = previousMode;
        previousMode = kSocModeRecentre;
        pendingMode = before;
        recentreTarget = -1;
    }
}

// Runs steps 0 to 98 by twos: the shown nodes fade out, then at 50 the picture is switched and the
// newly actionable ones fade in. The stepping must land on 50 exactly, because the switch tests
// for that value.
void CSocialWnd::StepChangeAnimation() {
    constexpr int kLength = 100;
    constexpr int kHalf = 50;
    const int t = transitionStep;
    const auto reshow = [this](bool clearFade) {
        state.shown.clear();
        for (CSocialButton& node : nodes) {
            if ((node.flags & kSocNodePlaced) == 0) {
                if (clearFade) node.flags &= ~(kSocNodeCustomAlpha | kSocNodeFading);
                node.SetVisible(false);
                continue;
            }
            node.SetVisible(true);
            state.shown.push_back(&node);
        }
    };
    if (t == 0) {
        for (CSocialButton& node : nodes) {
            // These start from a default rectangle and take their slot 0 at step 50.
            if ((node.flags & kSocNodeWasActionable) != 0) {
                node.flags |= kSocNodeNewlyActionable | kSocNodeCustomAlpha | kSocNodeFading;
                node.SetRect(SSocialSlot{});
                node.customAlpha = 255;
            } else if ((node.flags & kSocNodePlaced) != 0) {
                node.SetRect(node.slot[0]);
                node.customAlpha = 255;
                node.flags &= ~(kSocNodeCustomAlpha | kSocNodeFading);
            }
        }
        reshow(false);
    } else if (t < kHalf) {
        for (CSocialButton* node : state.shown) node->customAlpha = static_cast<std::uint8_t>(255 - t * 255 / kHalf);
    }
    if (t == kHalf) {
        for (CSocialButton& node : nodes) {
            if ((node.flags & kSocNodePlaced) == 0) continue;
            node.SetRect(node.slot[0]);
            node.flags &= ~kSocNodeFading;
            node.flags |= kSocNodeCustomAlpha;
        }
        reshow(true);
    }
    if (t >= kHalf && t < kLength) {
        // Step 50 comes here as well, after reshow has rebuilt the list, so the fade-in begins at
        // 0 and reaches 244 at step 98.
        for (CSocialButton* node : state.shown)
            node->customAlpha = static_cast<std::uint8_t>(
                (node->flags & kSocNodeNewlyActionable) != 0 ? (t - kHalf) * 255 / kHalf : 255);
    }
    transitionStep = std::min(t + 2, kLength);
    if (transitionStep >= kLength) {
        ShowControls(true);
        transitionLength = 0;
        const int before = previousMode;
        previousMode = kSocModeChange;
        pendingMode = before;
    }
}
