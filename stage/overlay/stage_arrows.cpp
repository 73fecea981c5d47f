// The route arrows of the map (see stage_arrows.h).
#include "stage/overlay/stage_arrows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

#include "app/field_operate.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "render/view_set.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "stage/core/stage_base.h"
#include "stage/overlay/arrow_tex_marker.h"

namespace {

// Road nodes are in 1/512 of a 250-unit cell.
constexpr float kStageArrowsGridToWorld = 0.48828125f;
// Both components of a step within this: no heading (0).
constexpr float kStageArrowsHeadingEpsilon = 1.1920929e-5f;
constexpr float kStageArrowsPi = 3.14159265358979f;
// A step shorter than this that turns less than a quarter of a right angle off the final heading
// is smoothed away.
constexpr float kStageArrowsShortStep = 1.0f;
// In radians: 45 degrees, half a right angle.
constexpr float kStageArrowsSmoothTurn = 0.7853982f;
// The army flag that keeps a preview from showing its routes.
constexpr std::uint32_t kStageArrowsHeldFlag = 0x2;
// The field-operation mode in which the clock runs.
constexpr int kStageArrowsClockRuns = kLoopRun;

bool StageArrowsInUse(const CGunzeiFunc* army) { return army != nullptr && army->IsActive(); }

// atan2(dx, dz) wrapped into [-pi, pi); 0 for a step of no length.
float StageArrowsHeading(float dx, float dz) {
    if (std::fabs(dx) <= kStageArrowsHeadingEpsilon && std::fabs(dz) <= kStageArrowsHeadingEpsilon) return 0.0f;
    float a = std::atan2(dx, dz);
    // atan2 gives pi itself for a step straight down z: (0, -1) comes out as pi and is folded to
    // -pi, so that direction has a single value.
    if (a >= kStageArrowsPi) a -= 2.0f * kStageArrowsPi;
    return a;
}

// The step from a to b in world units.
void StageArrowsStep(const CNode* a, const CNode* b, float* dx, float* dz) {
    *dx = static_cast<float>(static_cast<std::int64_t>(b->x) - a->x) * kStageArrowsGridToWorld;
    *dz = static_cast<float>(static_cast<std::int64_t>(b->z) - a->z) * kStageArrowsGridToWorld;
}

// A record back to free. Only the nodes it held can be set: the rest are never read.
void StageArrowsZero(SRouteRecord* record) {
    // Capped at the array size, so that a count beyond it cannot send the fill past the end.
    const std::uint32_t held = std::min(record->nodeCount, SRouteRecord::kMaxNodes);
    std::fill(record->nodes.begin(), record->nodes.begin() + held, nullptr);
    record->targets.fill(nullptr);
    record->army = nullptr;
    record->nodeCount = 0;
    record->targetCount = 0;
}

void StageArrowsCopy(const SRouteRecord& from, SRouteRecord* to) {
    // The target is zeroed before it is filled, so copying a record onto itself would wipe it.
    if (&from == to) return;
    StageArrowsZero(to);
    to->nodeCount = std::min(from.nodeCount, SRouteRecord::kMaxNodes);
    to->targetCount = std::min(from.targetCount, SRouteRecord::kMaxTargets);
    std::copy(from.nodes.begin(), from.nodes.begin() + to->nodeCount, to->nodes.begin());
    to->targets = from.targets;
    to->army = from.army;
}

// The nodes of the army's waypoints, in the order it reaches them: those of the order it is
// about to take when it has some, else, when it has no such order, those of the one it follows.
void StageArrowsCollectTargets(const CGunzeiFunc* army, SRouteRecord* record) {
    const TargetRefList* list = nullptr;
    if (!army->pendingWaypoints.empty()) {
        list = &army->pendingWaypoints;
    } else if (army->pendingTarget.IsNone()) {
        list = &army->waypoints;
    }
    record->targetCount = 0;
    // An order is pending but has no waypoints: the record ends with no targets instead of showing
    // those of the order being replaced.
    if (list == nullptr) return;
    for (const STargetRef& ref : *list) {
        if (record->targetCount == SRouteRecord::kMaxTargets) break;
        record->targets[record->targetCount++] = ref.GetNode();
    }
}

// The road route from the army (its current node) through the targets in order, every road
// point on it; the path is left empty when there is none.
void StageArrowsSearch(CGunzeiFunc* army, const TargetRefList& targets, CNodePath* path) {
    SRouteOptions options;
    options.expand = true;
    options.callerValue = -1;
    (void)GetRouteDays(path, STargetRef::Army(army), targets, options);
}

// The marker refuses every further segment of the set this frame (a full set, or the groups used
// up): the route's remaining segments need not be offered.
bool StageArrowsSegmentsFull(const CArrowTexMarker& marker, int set) {
    // The group count is shared by the two sets while the quads are counted for each, so one set
    // can be full while the other still takes segments.
    const CArrowTexMarker::SCounts& count = set == CArrowTexMarker::kSetB ? marker.countB : marker.countA;
    return marker.groupCount >= CArrowTexMarker::kMaxGroups || count.quads >= CArrowTexMarker::kMaxQuads;
}

void StageArrowsAddOnce(std::list<CGunzeiFunc*>* list, CGunzeiFunc* army) {
    if (army != nullptr && std::find(list->begin(), list->end(), army) == list->end()) list->push_back(army);
}

}  // namespace

// ---- the records ----

void CStageArrowData::StoreRoute(CGunzeiFunc* army, const SRouteRecord& record) {
    // An army has at most one record: its own slot is reused, else the first free one is taken.
    // With no slot free the route is dropped without a sign, so callers must look the record up
    // again instead of assuming it is there.
    if (army == nullptr) return;
    SRouteRecord* slot = FindRecord(army);
    if (slot == nullptr) {
        for (SRouteRecord& r : records) {
            if (r.army == nullptr) {
                slot = &r;
                break;
            }
        }
    }
    if (slot == nullptr) return;
    StageArrowsCopy(record, slot);
    // The copy also brings over the source's army field, which the callers here do not fill. The
    // key is therefore written last; a slot left with a null army would count as free.
    slot->army = army;
}

void CStageArrowData::ClearRoute(const CGunzeiFunc* army) {
    if (SRouteRecord* record = FindRecord(army); record != nullptr) StageArrowsZero(record);
}

SRouteRecord* CStageArrowData::FindRecord(const CGunzeiFunc* army) {
    // A null army marks a free record, so searching for null would hand out an empty slot as if it
    // were a match.
    if (army == nullptr) return nullptr;
    for (SRouteRecord& r : records) {
        if (r.army == army) return &r;
    }
    return nullptr;
}

void CStageArrowData::RecordArmyRoute(CGunzeiFunc* army) {
    if (!StageArrowsInUse(army)) return;
    army->PlanRoute();
    // The planned path may hold only the places it passes: the record wants every road point.
    CNodePath route;
    // The expansion works on a copy, so the army's own planned path is not altered before it is
    // released below.
    CopyPath(&route, army->plannedPath);
    ExpandPath(route.First(), &route, route.Last());
    SRouteRecord fresh;
    (void)CollectPathNodes(fresh.nodes.data(), &fresh.nodeCount, route);
    route.Release();
    // The planned path's links go back to the march's store.
    army->plannedPath.Release();
    StageArrowsCollectTargets(army, &fresh);
    // The old record goes only after the new one is complete. Clearing frees its slot, and the
    // store then takes the first free one, which may be a different slot: a record pointer
    // obtained earlier must not be used after this call.
    ClearRoute(army);
    StoreRoute(army, fresh);
}

void CStageArrowData::RecordRouteTo(CGunzeiFunc* army, const std::vector<STargetRef>& targets) {
    if (!StageArrowsInUse(army) || targets.empty()) return;
    SRouteRecord fresh;
    // The old record is dropped before the search. If no route is found, a record without nodes is
    // stored for the army, and the rebuild passes over it because it draws from two nodes up.
    ClearRoute(army);
    const TargetRefList list(targets.begin(), targets.end());
    CNodePath path;
    StageArrowsSearch(army, list, &path);
    (void)CollectPathNodes(fresh.nodes.data(), &fresh.nodeCount, path);
    // The targets have steered the search but are not written into the record.
    StoreRoute(army, fresh);
    path.Release();
}

// There is one preview record, overwritten by each call. The returned pointer leads into it, so
// its contents last only until the next preview or ClearAll.
SRouteRecord* CStageArrowData::RecordPreviewRoute(CGunzeiFunc* army, const STargetRef& target) {
    if (!StageArrowsInUse(army) || target.IsNone()) return nullptr;
    const TargetRefList list{target};
    CNodePath path;
    StageArrowsSearch(army, list, &path);
    // CollectPathNodes appends at the present count, so without this the new nodes would follow
    // those of the previous preview.
    StageArrowsZero(&preview);
    (void)CollectPathNodes(preview.nodes.data(), &preview.nodeCount, path);
    path.Release();
    // These are the waypoints of the army's own orders; the previewed target is used for the
    // search alone.
    StageArrowsCollectTargets(army, &preview);
    preview.army = army;
    return &preview;
}

void CStageArrowData::ClearAll() {
    for (SRouteRecord& r : records) StageArrowsZero(&r);
    StageArrowsZero(&preview);
}

// Appends from *count onward, so the caller must start with a valid count. A path without a list
// is a success that adds nothing. False means the array filled up: the nodes up to the limit are
// kept and the rest of the route is cut off.
bool CollectPathNodes(const CNode** nodes, std::uint32_t* count, const CNodePath& path) {
    if (path.ListId() < 0) return true;
    const CNodePathStore& store = CNodePath::Store();
    for (std::int32_t n = store.Head(static_cast<std::uint32_t>(path.ListId())); n != CNodePathStore::kNone; n = store.Next(n)) {
        if (*count >= SRouteRecord::kMaxNodes) return false;
        nodes[(*count)++] = store.Value(n);
    }
    return true;
}

// ---- the last leg ----

float SLastLegPlan::TargetMix(std::uint32_t m) const {
    // The share of the leg covered when target m is met: a reach of 300 on a length of 1200 gives
    // 0.25. A target never met still holds FLT_MAX and comes out as 1, as does an index out of
    // range or a leg without length.
    if (m >= reach.size() || !(length > 0.0f)) return 1.0f;
    return std::min(reach[m] / length, 1.0f);
}

// Reduces the last leg to the nodes worth drawing, with the running length at each, and notes the
// length at which each target is met. The leg's first node is kept without a test; later ones are
// dropped by the thinning or the smoothing. A leg with no nodes leaves an empty plan of length 0.
void PlanLastLeg(const CNode* const* leg, std::uint32_t legCount, const CNode* const* targets, std::uint32_t targetCount,
                 std::uint32_t thinning, SLastLegPlan* plan) {
    plan->reach.fill(FLT_MAX);
    plan->keptCount = 0;
    plan->length = 0.0f;
    if (legCount == 0) return;
    legCount = std::min(legCount, SRouteRecord::kMaxNodes);
    targetCount = std::min(targetCount, SRouteRecord::kMaxTargets);
    // A thinning of 0 would keep the loop below from advancing.
    const std::uint32_t step = std::max<std::uint32_t>(thinning, 1);

    float hx = 0.0f;
    float hz = 0.0f;
    if (legCount >= 2 && leg[legCount - 2] != nullptr && leg[legCount - 1] != nullptr)
        StageArrowsStep(leg[legCount - 2], leg[legCount - 1], &hx, &hz);
    const float finalHeading = StageArrowsHeading(hx, hz);

    plan->kept[0] = leg[0];
    plan->lengthAt[0] = 0.0f;
    plan->keptCount = 1;
    std::uint32_t expected = 0;
    float length = 0.0f;
    // With thinning 3 and nine nodes, j takes 1, 4 and 7. Each adds just the step from j - 1 to j,
    // so the length is the sum of the visited steps, not that of the whole road. Shares taken from
    // it still reach 1 at the last kept node.
    for (std::uint32_t j = 1; j < legCount; j += step) {
        if (leg[j - 1] == nullptr || leg[j] == nullptr) continue;
        float dx = 0.0f;
        float dz = 0.0f;
        StageArrowsStep(leg[j - 1], leg[j], &dx, &dz);
        const float s = std::sqrt(dx * dx + dz * dz);
        bool isTarget = false;
        // Targets are matched in their given order: only the next expected one is compared, so a
        // later target that the road passes early is not taken before its turn.
        if (expected < targetCount && targets[expected] != nullptr && targets[expected] == leg[j]) {
            // Noted before this step is added. With steps of 100 and 300 and a target at the end
            // of the second, the reach is 100 of a length of 400, a mix of 0.25.
            plan->reach[expected] = length;
            ++expected;
            isTarget = true;
        }
        // A dropped step adds nothing to the length. Target nodes are exempt, so a matched target
        // stays in the plan however short its step.
        if (!isTarget && s < kStageArrowsShortStep && std::fabs(finalHeading - StageArrowsHeading(dx, dz)) < kStageArrowsSmoothTurn)
            continue;
        length += s;
        plan->kept[plan->keptCount] = leg[j];
        plan->lengthAt[plan->keptCount] = length;
        ++plan->keptCount;
    }
    plan->length = length;
}

// ---- the arrows ----

bool CStageArrows::Setup() {
    NoteStageStep("CStageArrows::Setup");
    // Reset leaves this list alone, so set-up and release each clear it themselves.
    shownArmies.clear();
    Reset();
    thinning = 1;
    return true;
}

void CStageArrows::Release() {
    // The marker pointer doubles as the sign of being in use: a second release finds it null and
    // does nothing. The marker itself is not destroyed here.
    if (marker == nullptr) return;
    shownArmies.clear();
    Reset();
    marker = nullptr;
    NoteStageStep("CStageArrows::Release");
}

void CStageArrows::Reset() {
    previewSource = nullptr;
    previewArmy = nullptr;
    previewTarget.Clear();
    // Both fields have to go back: Update copies the request into the state, so a request left
    // standing would revive the preview at the next update.
    requestedState = kIdle;
    state = kIdle;
    data.ClearAll();
    storedRouteArmies.clear();
    plannedRoutes.clear();
}

void CStageArrows::ShowArmyRoute(CGunzeiFunc* army, const std::vector<STargetRef>& targets) {
    if (!StageArrowsInUse(army)) return;
    // An army given with no targets is still listed. RecordRouteTo then returns early, and
    // whatever record the army already has is the one drawn.
    StageArrowsAddOnce(&storedRouteArmies, army);
    data.RecordRouteTo(army, targets);
}

void CStageArrows::ClearArmyRoutes() {
    // This empties the shared records, including the preview and those of shown armies; the
    // rebuild records a shown army's route afresh when it finds none.
    data.ClearAll();
    storedRouteArmies.clear();
}

void CStageArrows::AddRouteArrow(const STargetRef& from, const std::vector<STargetRef>& along) {
    if (along.empty() || plannedRoutes.size() >= CStageArrowData::kRecords) return;
    // Each route is a large record: room for all of them at the first, none moved after.
    if (plannedRoutes.capacity() < CStageArrowData::kRecords) plannedRoutes.reserve(CStageArrowData::kRecords);
    SPlannedRoute& route = plannedRoutes.emplace_back();
    route.from = from;
    route.along = along;
    // The entry stays without nodes and still counts towards the limit; the rebuild skips it. A
    // search that answers below 0 ends the same way.
    if (from.GetNode() == nullptr) return;
    const TargetRefList list(along.begin(), along.end());
    SRouteOptions options;
    options.expand = true;
    options.callerValue = -1;
    CNodePath path;
    if (GetRouteDays(&path, from, list, options) >= 0) (void)CollectPathNodes(route.record.nodes.data(), &route.record.nodeCount, path);
    path.Release();
}

void CStageArrows::ClearRouteArrows() {
    ClearArmyRoutes();
    plannedRoutes.clear();
}

// While the clock runs the records go but the names in storedRouteArmies stay; the rebuild passes
// over a listed army that has no record.
void CStageArrows::Update() {
    // Stored routes show only while play waits for orders or has ended.
    if (StrategyLoopMode == kStageArrowsClockRuns) data.ClearAll();
    // The state follows the request one update behind. After a preview request, the first update
    // sets the state to requested and the request to active; the second makes the state active and
    // starts checking the source. A source that fails the check resets everything, stored and
    // planned routes included.
    state = requestedState;
    if (state == kPreviewRequested) {
        requestedState = kPreviewActive;
    } else if (state == kPreviewActive) {
        if (!IsPreviewSourceValid()) Reset();
    }
}

bool CStageArrows::IsPreviewSourceValid() const {
    // This setting overrides the tests below, even for a null source, so users of previewSource
    // must check it again, as AddPreviewArmy does.
    if (keepPreview == 1) return true;
    if (previewSource == nullptr) return false;
    return StageArrowsInUse(previewSource) && previewSource->IsPlayerControlled() && (previewSource->flags & kStageArrowsHeldFlag) == 0;
}

// An active preview adds its source army; with no preview running, a picked target that is an army
// adds that army. In the requested state nothing is added.
void CStageArrows::AddPreviewArmy() {
    CGunzeiFunc* army = nullptr;
    if (state == kPreviewActive) {
        army = previewSource;
    } else if (state == kIdle && previewTarget.Kind() == TargetKind::Army) {
        army = previewTarget.GetArmy();
    }
    if (StageArrowsInUse(army)) AddShownArmy(army);
}

void CStageArrows::AddShownArmy(CGunzeiFunc* army) { StageArrowsAddOnce(&shownArmies, army); }

void CStageArrows::RemoveShownArmy(const CGunzeiFunc* army) {
    shownArmies.remove_if([army](const CGunzeiFunc* shown) { return shown == army; });
}

// Runs in three phases: decide whether there is anything to show, collect nodes to choose the
// thinning, then hand the routes to the marker between Begin and End. The thinning must be settled
// first, since building the arrows reads it.
void CStageArrows::Rebuild() {
    if (marker == nullptr) return;
    const CView& view = GetMainView();
    const float ex = view.eye.x - view.target.x;
    const float ey = view.eye.y - view.target.y;
    const float ez = view.eye.z - view.target.z;
    if (std::sqrt(ex * ex + ey * ey + ez * ez) > kFarthestDistance) {
        // The list of shown armies is not emptied on this path, so armies added meanwhile wait for
        // the next full rebuild.
        marker->groupCount = 0;
        return;
    }

    // Busy covers the requested state as well, so the preview's route is already searched and
    // counted for the thinning one step before it is drawn.
    const bool previewBusy = state == kPreviewRequested || state == kPreviewActive;
    const bool previewPick = state == kPreviewActive || (state == kIdle && !previewTarget.IsNone());
    if (previewPick) AddPreviewArmy();
    if (!previewBusy && !previewPick && shownArmies.empty() && storedRouteArmies.empty() && plannedRoutes.empty()) {
        marker->groupCount = 0;
        return;
    }

    // The thinning by the distinct nodes of the shown armies' routes and the preview's. A shown
    // army's route is its own path as its record holds it, recorded now when it has none.
    thinning = 1;
    distinctNodes_.clear();
    for (CGunzeiFunc* army : shownArmies) {
        if (!StageArrowsInUse(army)) continue;
        const SRouteRecord* record = data.FindRecord(army);
        if (record == nullptr || record->nodeCount == 0) {
            data.RecordArmyRoute(army);
            // Looked up again because recording can move the route to another slot, or find no
            // slot at all.
            record = data.FindRecord(army);
        }
        if (record != nullptr) distinctNodes_.insert(distinctNodes_.end(), record->nodes.begin(), record->nodes.begin() + record->nodeCount);
    }
    for (const SPlannedRoute& route : plannedRoutes)
        distinctNodes_.insert(distinctNodes_.end(), route.record.nodes.begin(), route.record.nodes.begin() + route.record.nodeCount);
    previewSearched_ = false;
    if (previewBusy && previewArmy != nullptr && !previewTarget.IsNone() && StageArrowsInUse(previewArmy)) {
        const SRouteRecord* record = data.RecordPreviewRoute(previewArmy, previewTarget);
        previewSearched_ = record != nullptr;
        if (record != nullptr) distinctNodes_.insert(distinctNodes_.end(), record->nodes.begin(), record->nodes.begin() + record->nodeCount);
    }
    // unique removes only neighbouring duplicates, so the nodes must be sorted for a road shared
    // by several routes to count once.
    std::sort(distinctNodes_.begin(), distinctNodes_.end());
    const auto distinct = static_cast<std::size_t>(std::unique(distinctNodes_.begin(), distinctNodes_.end()) - distinctNodes_.begin());
    // The thinning takes effect only in PlanLastLeg; legs that end at a stop are drawn with every
    // node.
    if (distinct > kThinThreeAbove) {
        thinning = 3;
    } else if (distinct > kThinTwoAbove) {
        thinning = 2;
    }

    marker->Begin();
    for (CGunzeiFunc* army : shownArmies) {
        if (StageArrowsInUse(army)) BuildShownArmyArrow(army);
    }
    for (CGunzeiFunc* army : storedRouteArmies) {
        if (!StageArrowsInUse(army)) continue;
        const SRouteRecord* record = data.FindRecord(army);
        if (record != nullptr && record->nodeCount >= 2)
            BuildRouteArrow(record->nodes.data(), record->nodeCount, record->targets.data(), record->targetCount, kTypeDefault);
    }
    for (const SPlannedRoute& route : plannedRoutes) {
        if (route.record.nodeCount >= 2)
            BuildRouteArrow(route.record.nodes.data(), route.record.nodeCount, route.record.targets.data(), route.record.targetCount,
                            kTypeDefault);
    }
    if (previewBusy) BuildPreviewArrow();
    previewSearched_ = false;
    marker->End();
    // The list serves one rebuild: an army to be shown again must be added again before the next
    // one.
    shownArmies.clear();
}

// Shown armies get distinct types only while a target is picked and no preview is running. The
// player's own army keeps the default type, and others are split by whether their force is hostile
// to the player's.
int CStageArrows::ShownArmyRouteType(const CGunzeiFunc* army) const {
    if (state != kIdle || previewTarget.IsNone()) return kTypeDefault;
    if (IsPlayerInGunzei(army->GetRecord())) return kTypeDefault;
    return AreForcesHostileForCity(army->GetForce(), GetPlayerForce(), true) ? kTypeHostile : kTypeOther;
}

void CStageArrows::BuildShownArmyArrow(CGunzeiFunc* army) {
    if (marker == nullptr || army == nullptr) return;
    const SRouteRecord* record = data.FindRecord(army);
    if (record == nullptr || record->nodeCount == 0) {
        data.RecordArmyRoute(army);
        record = data.FindRecord(army);
        if (record == nullptr) return;
    }
    if (record->nodeCount < 2) return;
    BuildRouteArrow(record->nodes.data(), record->nodeCount, record->targets.data(), record->targetCount, ShownArmyRouteType(army));
}

void CStageArrows::BuildPreviewArrow() {
    if (marker == nullptr) return;
    // In the requested state the route has been searched but is not yet drawn.
    if (state != kPreviewActive || previewTarget.IsNone() || !StageArrowsInUse(previewArmy)) return;
    // The rebuild searched this very route a moment ago for the thinning.
    const SRouteRecord* record = previewSearched_ && data.preview.army == previewArmy ? &data.preview
                                                                                       : data.RecordPreviewRoute(previewArmy, previewTarget);
    if (record != nullptr && record->nodeCount >= 2)
        BuildRouteArrow(record->nodes.data(), record->nodeCount, record->targets.data(), record->targetCount, kTypePreview);
}

// A node repeated directly after itself marks a stop and splits the route. A B C C D gives the leg
// A B C, drawn at full weight, and the last leg C D, which is planned, thinned and graded along
// its length. Each leg is a marker group of its own.
void CStageArrows::BuildRouteArrow(const CNode* const* nodes, std::uint32_t nodeCount, const CNode* const* targets,
                                   std::uint32_t targetCount, int type) {
    if (marker == nullptr || nodes == nullptr || nodeCount == 0) return;
    nodeCount = std::min(nodeCount, SRouteRecord::kMaxNodes);
    targetCount = targets != nullptr ? std::min(targetCount, SRouteRecord::kMaxTargets) : 0;

    // The node count plus one for each repeat: A B C C D gives 5 + 1 = 6.
    std::uint32_t total = nodeCount;
    for (std::uint32_t i = 1; i < nodeCount; ++i) {
        if (nodes[i] == nodes[i - 1]) ++total;
    }

    // A member used as scratch, so that this large array is not on the stack. Entries from
    // legCount on are left over from earlier legs and must not be read.
    std::array<const CNode*, SRouteRecord::kMaxNodes>& leg = legScratch_;
    std::uint32_t legCount = 1;
    leg[0] = nodes[0];
    std::uint32_t stopCount = 0;
    bool startDiscsDone = false;
    bool afterStop = false;

    for (std::uint32_t i = 1; i < nodeCount; ++i) {
        if (nodes[i] != nodes[i - 1]) {
            // Counted at the first new node after a stop, so a node repeated several times raises
            // the count once. Legs before and after the first stop thus carry index 0 and 1.
            if (afterStop) {
                ++stopCount;
                afterStop = false;
            }
            if (legCount < SRouteRecord::kMaxNodes) leg[legCount++] = nodes[i];
            continue;
        }
        // A stop: the leg so far is drawn whole, the next one starts here.
        afterStop = true;
        marker->BeginGroup();
        // The start discs belong to the first stop's group and are placed once; a route without a
        // stop does not place them.
        if (!startDiscsDone) {
            (void)marker->AddNodeDisc(nodes[0], type, CArrowTexMarker::kSetB, 1.0f);
            (void)marker->AddNodeDisc(nodes[0], type, CArrowTexMarker::kSetA, 1.0f);
            startDiscsDone = true;
        }
        for (const int set : {CArrowTexMarker::kSetB, CArrowTexMarker::kSetA}) {
            for (std::uint32_t k = 1; k < legCount && !StageArrowsSegmentsFull(*marker, set); ++k) {
                SRouteSegment segment;
                segment.first = leg[k - 1];
                segment.second = leg[k];
                segment.previous = k >= 2 ? leg[k - 2] : nullptr;
                segment.next = k + 1 < legCount ? leg[k + 1] : nullptr;
                segment.index = stopCount;
                segment.indexEnd = total;
                segment.type = type;
                segment.set = set;
                segment.weightColour = 1.0f;
                segment.weightTo = 1.0f;
                segment.weightFrom = -1.0f;
                (void)marker->AddRouteSegment(segment);
            }
            // Three nodes are the least for a head, so a leg of a single segment gets none.
            if (legCount >= 3) (void)marker->AddArrowHead(leg[legCount - 1], leg[legCount - 2], type, set);
        }
        marker->EndGroup();
        // The stop node opens the next leg too, so that the two legs meet there.
        leg[0] = nodes[i];
        legCount = 1;
    }

    // A route that ends on a stop leaves just the stop node here, and its legs are already drawn.
    if (legCount < 2) return;
    marker->BeginGroup();
    // With both sets refusing segments and no target discs to place, the leg adds nothing.
    if (targetCount == 0 && StageArrowsSegmentsFull(*marker, CArrowTexMarker::kSetB) &&
        StageArrowsSegmentsFull(*marker, CArrowTexMarker::kSetA)) {
        marker->EndGroup();
        return;
    }
    SLastLegPlan& plan = lastLegPlan_;
    PlanLastLeg(leg.data(), legCount, targets, targetCount, thinning, &plan);
    // A leg at or below this length adds neither segments nor target discs, but its group is still
    // closed below. The test also keeps the division by the length away from zero.
    if (plan.length > kShortestLastLeg) {
        for (const int set : {CArrowTexMarker::kSetB, CArrowTexMarker::kSetA}) {
            const CNode* lastFirst = nullptr;
            const CNode* lastSecond = nullptr;
            for (std::uint32_t k = 1; k < plan.keptCount && !StageArrowsSegmentsFull(*marker, set); ++k) {
                SRouteSegment segment;
                segment.first = plan.kept[k - 1];
                segment.second = plan.kept[k];
                segment.previous = k >= 2 ? plan.kept[k - 2] : nullptr;
                segment.next = k + 1 < plan.keptCount ? plan.kept[k + 1] : nullptr;
                segment.index = k;
                segment.indexEnd = plan.keptCount;
                segment.type = type;
                segment.set = set;
                // Steps of 100 and 300 give shares of 0.25 and 1, so the weight rises towards the
                // destination.
                segment.weightColour = plan.lengthAt[k] / plan.length;
                segment.weightTo = plan.lengthAt[k];
                segment.weightFrom = plan.lengthAt[k - 1];
                // The first listed target found at either end of the segment is the one passed on.
                for (std::uint32_t m = 0; m < targetCount; ++m) {
                    if (targets[m] != nullptr && (targets[m] == segment.first || targets[m] == segment.second)) {
                        segment.ignoreNode = targets[m];
                        break;
                    }
                }
                // Only accepted segments are remembered. When a set fills up midway, the head sits
                // on the last segment that was placed, not at the end of the planned leg.
                if (marker->AddRouteSegment(segment)) {
                    lastFirst = segment.first;
                    lastSecond = segment.second;
                }
            }
            // The target discs go into the outline set in both passes.
            for (std::uint32_t m = 0; m < targetCount; ++m) {
                if (targets[m] != nullptr) (void)marker->AddNodeDisc(targets[m], type, CArrowTexMarker::kSetB, plan.TargetMix(m));
            }
            if (legCount >= 3 && lastSecond != nullptr) (void)marker->AddArrowHead(lastSecond, lastFirst, type, set);
        }
    }
    marker->EndGroup();
}
