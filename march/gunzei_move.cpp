// An army's hourly move: its step along the record's path, the armies it meets, the stops short
// of armies and hostile places, the arrival at nodes, and the swap of a blocked pair.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "data/gunzei.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/map_math.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"

namespace {

// The back-track threshold: a goal whose onward direction turns back further is passed over.
constexpr std::int64_t kBackTrackDot = -1073742079;
// Stopping distance from a blocking node's point, used by ChooseObstacle. Armies are kept apart by
// their contact radii instead.
constexpr std::int32_t kNodeStop = 2080;

using Candidates = std::vector<std::pair<CGunzeiFunc*, int>>;

SIntVector Minus(SIntVector a, SIntVector b) { return {a.x - b.x, a.z - b.z}; }
SIntVector At(const CNode* node) { return {node->x, node->z}; }

// Each factor is widened to 64 bits before multiplying, since the square of a coordinate
// difference above 46340 no longer fits in 32 bits.
std::int64_t Squared(SIntVector v) { return static_cast<std::int64_t>(v.x) * v.x + static_cast<std::int64_t>(v.z) * v.z; }

bool Contains(const std::vector<CGunzeiFunc*>& list, const CGunzeiFunc* army) {
    return std::find(list.begin(), list.end(), army) != list.end();
}

bool IsCandidate(const Candidates& list, const CGunzeiFunc* army) {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.first == army; });
}

// Keeps the list free of duplicates and in ascending army index, which settles ties in
// FindBlockingPartner. Kind 1 is an army met on the step, kind 2 one from the near list of the
// blocking node. An army already listed keeps its first kind.
void AddCandidate(Candidates* list, CGunzeiFunc* army, int kind) {
    if (IsCandidate(*list, army)) return;
    const auto at = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.first->GetIndex() > army->GetIndex(); });
    list->insert(at, {army, kind});
}

// The point at the given distance from the obstacle on the line toward the point before the
// step; the point before the step when it is closer already.
SIntVector StopShortOf(SIntVector obstacle, SIntVector before, std::int32_t distance) {
    const SIntVector away = Minus(before, obstacle);
    const std::int32_t length = IntVectorLength(away);
    if (length <= distance) return before;
    SIntVector offset{};
    // With the obstacle at (0, 0), a point before the step at (3000, 0) and a distance of 2052,
    // the stop is about (2052, 0). From (1000, 0) the army would stay where it was, so it is never
    // pushed back from the obstacle.
    ScaleIntVector(&offset, away, distance, length);
    return {obstacle.x + offset.x, obstacle.z + offset.z};
}

// Sorted and without duplicates so that two results can be compared as sets. The order is by
// address and means nothing else.
std::vector<CNode*> PathTargets(const CNodePath& path, CNode* standing) {
    std::vector<CNode*> nodes;
    ListPathTargetNodes(path, &nodes);
    if (standing != nullptr) nodes.push_back(standing);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
}

// Null until the index is set up, so callers must test the result before using it.
CGunzeiMapIndex* Index() {
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    return index.IsSetUp() ? &index : nullptr;
}

}  // namespace

// Returns whether the caller may look for a blocking partner. Whatever it returns, the armies met
// are added to armiesMet, which ChooseObstacle reads next; a travelling party adds none.
bool CGunzeiFunc::CollectMetArmies(const void* found, CNode* blockingNode, SIntVector point, bool /*entering*/, Candidates* candidates) {
    bool result = !IsLocked() && !IsBlocked() && placeToEnter == nullptr && (flags & gunzei_flag::kMarkedOrder) == 0 && !IsInBattleState();
    if (IsTravellingParty()) return result;
    const auto* list = static_cast<const CQuadTreeResultList<CTargetFunc>*>(found);
    for (const auto* r = list != nullptr ? list->First() : nullptr; r != nullptr; r = r->next) {
        if (r->object == nullptr || r->object->IsPlace()) continue;
        auto* other = static_cast<CGunzeiFunc*>(r->object);
        if (!other->IsActive() || other->IsTravellingParty() || !CanGunzeiMeet(this, other, &point, nullptr)) continue;
        // MoveHour clears armiesMet once an hour, not at each step, so an army met on an earlier
        // step may already be listed.
        if (!Contains(armiesMet, other)) armiesMet.push_back(other);
        if (!result) continue;
        // One hostile army rules out a swap for this step, but the loop goes on so that armiesMet
        // is complete. Candidates gathered before it stay in the list, and the caller ignores them
        // on false.
        if (AreTargetsHostile(other, this)) {
            result = false;
        } else if (other->Position() != point && other->CanTakeOrders() &&
                   (other->IsWaitingAtOrder() || (!IsPlayerControlled() && !other->IsPlayerControlled()))) {
            // An army that waits at its order can be a candidate for anyone; one in another state
            // only when neither side is player controlled.
            AddCandidate(candidates, other, 1);
        }
    }
    return result;
}

// An army that is not marching only turns on the spot, unless it still has to walk to its node.
// Otherwise the hour's step is spent from node to node on a local point, until the budget is used
// up, an obstacle stops it or a partner is found. Position, heading and road link are written
// after the loop.
void CGunzeiFunc::MoveHour() {
    CGunzei& record = *GetRecord();
    const SIntVector start = Position();
    // Set before the early return, so a locked or blocked army also has this hour's start.
    hourStart = start;
    if (IsLocked() || IsBlocked()) return;
    armiesMet.clear();
    CNode* current = GetCurrentNode();
    // The path is used up but the army stands beside its current node's point. It then walks there
    // whatever its state.
    const bool offNode = GetPathCursorNode(&record) == nullptr && current != nullptr && At(current) != start;
    bool reachedTarget = false;
    if (CurrentState() != kStateMarch && !offNode) {
        if (standingNode == current && current != nullptr) {
            if (GetPathCursorNode(&record) == nullptr) {
                LeaveGunzeiRoadLink(this);
                route = nullptr;
                if (haltNode == nullptr && !IsTravellingParty()) SetGunzeiHaltNode(this, standingNode);
            }
            // Registers only when there are no registrations yet, so a standing army does not
            // repeat this every hour.
            if (CGunzeiMapIndex* index = Index(); index != nullptr && !IsTravellingParty() && index->Registrations(this).empty()) {
                index->RegisterNearNodes(this, false);
            }
        }
        // It turns toward its opponent, else toward a hostile place at its node; an army that
        // stands on the place's point has nowhere to turn, so the sides are compared only when
        // the place lies apart from it.
        const auto turnToward = [&](const CTargetFunc* target) {
            std::int32_t ox = 0;
            std::int32_t oz = 0;
            target->GetPosition(&ox, &oz);
            const SIntVector toward = Minus({ox, oz}, start);
            // Within 8 units (8 * 8 = 64) the direction is dropped. The zero vector means no turn
            // to the code below.
            return Squared(toward) > 64 ? toward : SIntVector{0, 0};
        };
        const CTargetFunc* opponent = GetBattleOpponent();
        SIntVector toward{0, 0};
        if (opponent != nullptr && opponent->IsActive()) {
            toward = turnToward(opponent);
        } else if (CPlaceFunc* place = current != nullptr ? current->GetTarget() : nullptr; place != nullptr && place->IsActive()) {
            toward = turnToward(place);
            if (toward != SIntVector{0, 0} && !AreTargetsHostile(this, place)) toward = {0, 0};
        }
        if (toward != SIntVector{0, 0}) SetHeading(NormalizeIntVector(toward));
        return;
    }
    if (route == nullptr && record.path.Count() > 1) SetGunzeiRoadLink(this, record.path.First()->GetRoute(record.path.At(1)));
    std::int32_t budget = HourStep();
    CGunzeiTreeManager& tree = GetGunzeiTreeManager();
    // The armies this one may meet on its step, asked for when it first needs them (a party on
    // a journey meets none, and the others stand still while it moves). Only armies of units are
    // met, each within both contact radii of a point of the step, and the points stay within
    // about twice the budget of the start (a reached node costs its rounded-down length): the
    // others are left out of the query.
    const std::int32_t farthest = 2 * kContactRadius + 3 * budget + 16;
    // With a budget of 500, the box is 1024 + 128 + 500 = 1652 and the farthest distance 2048 +
    // 1500 + 16 = 3564.
    const std::int32_t box = GetContactRadius() + 128 + budget;
    const CQuadTreeResultList<CTargetFunc>* found = nullptr;
    bool asked = false;
    // The query runs at most once an hour, around the start point, and its result serves all
    // steps. It stays null while the tree is not set up, and then no army is met.
    const auto met = [&]() {
        if (!asked && tree.IsSetUp()) found = &tree.QueryUnitsNear(start.x, start.z, box, farthest, this);
        asked = true;
        return found;
    };
    // Leading waypoints that name an army already in contact count as reached. The loop ends at
    // the first other one, which keeps the waypoints in order; node waypoints are removed in
    // ArriveAtNode.
    while (!waypoints.empty()) {
        const STargetRef& w = waypoints.front();
        const CGunzeiFunc* army = w.Kind() == TargetKind::Army ? w.GetArmy() : nullptr;
        if (army == nullptr || !(Contains(friendlyContacts, army) || Contains(hostileContacts, army))) break;
        waypoints.pop_front();
        flags |= gunzei_flag::kWaypointReached;
    }
    const bool entering = IsEntering();
    SIntVector point = start;
    while (budget > 0) {
        CNode* goal = GetPathCursorNode(&record);
        const bool fromPath = goal != nullptr;
        // With the path used up the goal is the current node, which brings an army standing beside
        // it back onto its point.
        if (goal == nullptr) goal = GetCurrentNode();
        if (goal == nullptr) break;
        const bool waypointGoal = !waypoints.empty() && waypoints.front().GetNode() == goal;
        if (fromPath && record.path.Count() > 1 && !waypointGoal) {
            const CNode* following = record.path.At(1);
            // A goal that is the next waypoint is never passed over. Dropping a goal costs no
            // budget, and the loop still ends because the path gets one node shorter each time.
            if (DotOfDirections(Minus(At(goal), point), Minus(At(following), At(goal))) < kBackTrackDot) {
                if (goal->IsTargetNode()) GunzeiLastNode(record) = goal->id < CGunzei::kPlaceCount ? goal->id : 0xFFFF;
                record.path.RemoveFirst();
                continue;
            }
        }
        const SIntVector before = point;
        const SIntVector toGoal = Minus(At(goal), point);
        const std::int32_t distance = IntVectorLength(toGoal);
        bool reached = false;
        // With a budget of 300 and a distance of 1000 the point moves 300 toward the goal and the
        // step ends. With a budget of 1500 it lands exactly on the node and 500 are left for the
        // next one.
        if (budget < distance) {
            SIntVector step{};
            ScaleIntVector(&step, toGoal, budget, distance);
            point = {point.x + step.x, point.z + step.z};
            budget = 0;
        } else {
            point = At(goal);
            // Off the path the goal would stay the same node at distance 0 and the budget would
            // never shrink, so it is set to 0 to end the loop.
            budget = fromPath ? budget - distance : 0;
            reached = true;
        }
        CNode* blocking = FindHostileCityOrGateNear(this, point.x, point.z);
        Candidates candidates;
        if (CollectMetArmies(IsTravellingParty() ? nullptr : met(), blocking, point, entering, &candidates)) {
            // The armies near the blocking node are considered only when none met on the step is a
            // candidate.
            if (blocking != nullptr && candidates.empty()) {
                if (CGunzeiMapIndex* index = Index()) {
                    index->NearLists().ForEach(blocking->id, [&](CGunzeiFunc* other) {
                        if (other == nullptr || other == this || IsCandidate(candidates, other) || other->Position() == point) return;
                        if (!other->CanTakeOrders()) return;
                        // An army that is entering may also pick one that is not waiting, even
                        // when a player controls either of them.
                        if (other->IsWaitingAtOrder() || entering || (!IsPlayerControlled() && !other->IsPlayerControlled())) {
                            AddCandidate(&candidates, other, 2);
                        }
                    });
                }
            }
            FindBlockingPartner(candidates, blocking, entering);
        }
        SIntVector stop{};
        // Checked before the arrival: a goal the army is stopped short of stays in the path and is
        // tried again later.
        if (ChooseObstacle(&stop, blocking, before)) {
            point = stop;
            break;
        }
        if (reached) {
            ArriveAtNode(goal, fromPath);
            if (goal->IsTargetNode()) reachedTarget = true;
        }
        if (IsBlocked() || !reached) break;
    }
    SIntVector headingTarget = Heading();
    // An army that did not move faces its next path node. One that moved faces along the whole way
    // from the hour's start, not along its last leg.
    if (point == start) {
        if (const CNode* cursor = GetPathCursorNode(&record)) headingTarget = Minus(At(cursor), start);
    } else {
        SetPosition(point.x, point.z);
        headingTarget = Minus(point, start);
        if (CGunzeiMapIndex* index = Index()) index->RegisterNearNodes(this, true);
    }
    if (headingTarget != Heading() && Squared(headingTarget) > 64) SetHeading(NormalizeIntVector(headingTarget));
    CNode* now = GetCurrentNode();
    CNode* cursor = GetPathCursorNode(&record);
    if (now != nullptr && now->IsTargetNode()) {
        // No link is set at a target node when the path is used up or its next node is this same
        // node.
        SetGunzeiRoadLink(this, cursor != nullptr && cursor != now ? now->GetRoute(cursor) : nullptr);
    } else if (haltNode != nullptr) {
        ClearGunzeiHalt(this);
    }
    if (point != start && reachedTarget && cursor != nullptr) RestorePath(&record.path);
}

// A marching candidate with a much shorter way left and other path targets is taken at once. The
// remaining rules apply only to an army that is entering, and pick the candidate of highest
// priority.
void CGunzeiFunc::FindBlockingPartner(const Candidates& candidates, CNode* blockingNode, bool entering) {
    const CGunzei& record = *GetRecord();
    // The margin is 3 * 1152 = 3456. With 10000 left to go, a candidate with 6000 left passes the
    // test (9456), one with 7000 does not (10456).
    const std::int64_t margin = 3 * static_cast<std::int64_t>(GetSearchRadius());
    const std::int64_t own = GetGunzeiRemainingPathLength(this);
    // The top bit holds entering and the lower 31 bits the length, so an entering army ranks above
    // any that is not, however long the ways are.
    const std::uint32_t ownKey = (static_cast<std::uint32_t>(own) & 0x7FFFFFFFu) | (entering ? 0x80000000u : 0u);
    CGunzeiFunc* best = nullptr;
    std::uint32_t bestPriority = 0;
    for (const auto& [candidate, kind] : candidates) {
        if (!PathMeetsArmy(record.path, candidate, false)) continue;
        if (kind == 2 && blockingNode == GetPathCursorNode(&record) && !entering) continue;
        const CGunzei& theirs = *candidate->GetRecord();
        const bool hasPath = GetPathCursorNode(&theirs) != nullptr;
        const std::int64_t remaining = hasPath ? GetGunzeiRemainingPathLength(candidate) : 0;
        if (hasPath && candidate->IsMarching() && remaining + margin < own) {
            const bool apart = record.path.Last() != theirs.path.Last() ||
                               PathTargets(record.path, standingNode) != PathTargets(theirs.path, candidate->standingNode);
            if (apart) {
                best = candidate;
                break;
            }
        }
        if (!entering) continue;
        // A candidate without a path counts as length 0, so it ranks below any army of the same
        // entering state that has some way left.
        const std::uint32_t key = (static_cast<std::uint32_t>(hasPath ? remaining + margin : 0) & 0x7FFFFFFFu) |
                                  (candidate->IsEntering() ? 0x80000000u : 0u);
        if (key >= ownKey) continue;
        // Not marching weighs 2 and kind 2 weighs 1, placed in the top two bits: a standing army
        // met on the step (2) beats a marching one near the node (1). On a tie the first stays,
        // which is the lower index.
        const std::uint32_t priority = ((candidate->CurrentState() != kStateMarch ? 2u : 0u) + (kind == 2 ? 1u : 0u)) << 30;
        if (best == nullptr || priority > bestPriority) {
            best = candidate;
            bestPriority = priority;
        }
    }
    if (best == nullptr) return;
    // Only this army stores the partner, but both get the flag, so the partner's own MoveHour
    // returns early while it is set.
    blockingPartner = best;
    flags |= gunzei_flag::kBlocked;
    best->flags |= gunzei_flag::kBlocked;
}

// Returns true when the step must end at the stop point. Armies met come before the blocking node,
// which counts only when none was met.
bool CGunzeiFunc::ChooseObstacle(SIntVector* stop, CNode* blockingNode, SIntVector before) {
    obstacle.Clear();
    auto nearestMet = [&](SIntVector from, const CGunzeiFunc* skip) {
        CGunzeiFunc* nearest = nullptr;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (CGunzeiFunc* met : armiesMet) {
            if (met == nullptr || met == skip) continue;
            const std::int64_t d = Squared(Minus(met->Position(), from));
            if (d < best) {
                best = d;
                nearest = met;
            }
        }
        return nearest;
    };
    if (blockingNode == nullptr || !armiesMet.empty()) {
        if (CGunzeiFunc* nearest = nearestMet(before, nullptr)) obstacle = STargetRef::Army(nearest);
    } else {
        obstacle = STargetRef::Node(blockingNode);
    }
    if (obstacle.IsNone()) return false;
    if (obstacle.Kind() == TargetKind::Army) {
        const CGunzeiFunc* army = obstacle.GetArmy();
        *stop = StopShortOf(army->Position(), before, army->GetContactRadius() + GetContactRadius() + 4);
        return true;
    }
    *stop = StopShortOf(At(blockingNode), before, kNodeStop);
    // The stop point stays the one before the node. The armies near it are added only to find a
    // more exact obstacle than the node itself.
    if (CGunzeiMapIndex* index = Index()) {
        index->NearLists().ForEach(blockingNode->id, [&](CGunzeiFunc* other) {
            if (other != nullptr && !other->IsTravellingParty() && !Contains(armiesMet, other)) armiesMet.push_back(other);
        });
    }
    // Position() is still the hour's start here, as MoveHour writes the new one after its loop.
    // This army is skipped because the near list may hold it too.
    CGunzeiFunc* nearest = nearestMet(Position(), this);
    if (nearest != nullptr && nearest->IsActive()) {
        obstacle = STargetRef::Army(nearest);
    } else if (blockingNode->IsTargetInUse()) {
        CPlaceFunc* place = blockingNode->GetTarget();
        if (place != nullptr && place->IsActive() && AreTargetsHostile(this, place)) obstacle = STargetRef::Place(place);
    }
    return true;
}

void CGunzeiFunc::ArriveAtNode(CNode* goal, bool fromPath) {
    CGunzei& record = *GetRecord();
    if (fromPath) {
        if (goal->IsTargetNode()) GunzeiLastNode(record) = goal->id < CGunzei::kPlaceCount ? goal->id : 0xFFFF;
        record.path.RemoveFirst();
    }
    if (IsActive()) {
        // The removal must come before SetCurrentNode, because it looks up the old node through
        // GetCurrentNode.
        RemoveArmyFromNodeList(GetCurrentNode(), this);
        SetCurrentNode(goal);
        AddArmyToNodeList(goal, this);
    }
    // A loop, not a single test, so that the same node listed twice in a row is used up by one
    // arrival.
    while (!waypoints.empty() && waypoints.front().GetNode() == goal) {
        waypoints.pop_front();
        flags |= gunzei_flag::kWaypointReached;
    }
    if (goal->IsTargetNode() && IsActive() && !IsTravellingParty()) SetGunzeiHaltNode(this, goal);
    // A plain road node changes only the link. standingNode stays at the last target node reached.
    if (!goal->IsTargetNode()) {
        if (goal->GetRoute() != route) SetGunzeiRoadLink(this, goal->GetRoute());
        return;
    }
    if (CGunzeiMapIndex* index = Index()) index->MoveToCity(this, goal);
    standingNode = goal;
    CNode* cursor = GetPathCursorNode(&record);
    if (cursor != nullptr) {
        CNode* after = record.path.Count() > 1 ? record.path.At(1) : nullptr;
        SetGunzeiRoadLink(this, after != nullptr ? cursor->GetRoute(after) : goal->GetRoute(cursor));
    } else {
        LeaveGunzeiRoadLink(this);
        route = nullptr;
    }
}

void CGunzeiFunc::SaveMoveState(SGunzeiMoveState* out) const {
    out->position = Position();
    out->heading = Heading();
    out->currentNode = GunzeiCurrentNode(*GetRecord());
    out->standingNode = standingNode;
    out->hourStart = hourStart;
    out->route = route;
    out->haltNode = haltNode;
}

// Takes over the other army's place on the map. The heading comes from the move itself, so the old
// position must be read before it is overwritten.
void CGunzeiFunc::LoadMoveState(const SGunzeiMoveState& in) {
    const SIntVector from = Position();
    SetPosition(in.position.x, in.position.z);
    SetHeading(DirectionBetween(from, in.position));
    RemoveArmyFromNodeList(GetCurrentNode(), this);
    // The node list entry is removed under the old node and added under the new one, so this line
    // must stay between the two calls. A node of -1 is stored as 0xFFFF.
    GunzeiCurrentNode(*GetRecord()) = static_cast<std::uint16_t>(in.currentNode);
    AddArmyToNodeList(GetCurrentNode(), this);
    if (CGunzeiMapIndex* index = Index()) index->MoveToCity(this, in.standingNode);
    standingNode = in.standingNode;
    hourStart = in.hourStart;
    SetGunzeiRoadLink(this, in.route);
    if (in.haltNode != nullptr) {
        SetGunzeiHaltNode(this, in.haltNode);
    } else {
        ClearGunzeiHalt(this);
    }
    if (CGunzeiMapIndex* index = Index()) {
        // The old registrations belong to the place just left, so they are dropped and made anew
        // at the new position.
        index->UnregisterNearNodes(this);
        index->RegisterNearNodes(this, false);
    }
}

void CGunzeiFunc::SwapWithBlocker() {
    CGunzeiFunc* partner = blockingPartner;
    if (partner != nullptr && partner->IsActive()) {
        SGunzeiMoveState mine;
        SGunzeiMoveState theirs;
        // Both states are saved before either is loaded; otherwise the partner would be given back
        // its own place. With an inactive partner nothing is swapped, but the pointer is still
        // cleared.
        SaveMoveState(&mine);
        partner->SaveMoveState(&theirs);
        LoadMoveState(theirs);
        partner->LoadMoveState(mine);
        // Each army is handed the node where it stood itself before the swap, as the target to
        // fall back on when it has no other.
        RetargetAfterSwap(mine.standingNode);
        partner->RetargetAfterSwap(theirs.standingNode);
    }
    blockingPartner = nullptr;
}

// Contacts, obstacle and armies met belong to the old place and are dropped. A pending order is
// kept; without one the current target becomes pending again with its waypoints, and without
// either the army heads for the given node.
void CGunzeiFunc::RetargetAfterSwap(CNode* node) {
    hostileContacts.clear();
    friendlyContacts.clear();
    obstacle.Clear();
    armiesMet.clear();
    if (pendingTarget.IsNone()) {
        if (!currentTarget.IsNone()) {
            pendingTarget = currentTarget;
            // While this flag is set, CollectMetArmies returns false, so the army does not look
            // for another partner.
            if (IsEntering()) flags |= gunzei_flag::kMarkedOrder;
            pendingWaypoints = waypoints;
        } else {
            pendingTarget = STargetRef::Node(node);
        }
    }
    UpdateTargetIds(pendingTarget);
    currentTarget.Clear();
    waypoints.clear();
}
