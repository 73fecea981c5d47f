// The route arrows of the map while orders are given: the route a selected army would take to the
// target under the cursor (the preview), the routes a command window asks to show, the route
// of an army picked as a target, and the routes of armies still being planned (from a place along
// references, as the sortie's plan sends them). The records keep each army's route as road-graph nodes; every
// frame the arrows turn the routes into marker geometry, one group per leg, thinning the last legs
// when many nodes are shown. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "march/target_ref.h"
#include "stage/core/stage_base.h"

class CArrowTexMarker;
class CGunzeiFunc;
class CNode;
class CNodePath;

// One army's route: the nodes from its position onwards (a node repeating the one before it ends a
// leg) and the nodes of its targets in the order it reaches them. Zeroed when free.
struct SRouteRecord {
    static constexpr std::uint32_t kMaxNodes = 1016;
    static constexpr std::uint32_t kMaxTargets = 8;

    CGunzeiFunc* army = nullptr;
    std::array<const CNode*, kMaxNodes> nodes{};
    std::array<const CNode*, kMaxTargets> targets{};
    std::uint32_t nodeCount = 0;
    std::uint32_t targetCount = 0;
};

class CStageArrowData : public CStageBase {
public:
    static constexpr std::uint32_t kRecords = 60;

    CStageArrowData() = default;
    virtual ~CStageArrowData() = default;

    // Into the army's record, or the first free one; nothing without a free record.
    void StoreRoute(CGunzeiFunc* army, const SRouteRecord& record);
    void ClearRoute(const CGunzeiFunc* army);
    // The army's record, or null.
    [[nodiscard]] SRouteRecord* FindRecord(const CGunzeiFunc* army);
    // The army's own path with the nodes of its targets.
    void RecordArmyRoute(CGunzeiFunc* army);
    // A route search from the army to the targets (no targets recorded).
    void RecordRouteTo(CGunzeiFunc* army, const std::vector<STargetRef>& targets);
    // The route to one target into the preview record; null when the army is not in use or the
    // target has no kind.
    SRouteRecord* RecordPreviewRoute(CGunzeiFunc* army, const STargetRef& target);
    // Every record and the preview zeroed.
    void ClearAll();

    std::array<SRouteRecord, kRecords> records{};
    SRouteRecord preview{};
};

// Appends each node of the path to the array while the count is below 1016; false when a node
// did not fit.
bool CollectPathNodes(const CNode** nodes, std::uint32_t* count, const CNodePath& path);

// What a route's last leg draws: the nodes kept (every `thinning`-th step, short steps that keep
// the final heading smoothed away, targets always kept) with the length run up to each, and how
// far along the leg each target is reached (the largest float when it is not on the leg).
struct SLastLegPlan {
    std::array<const CNode*, SRouteRecord::kMaxNodes> kept{};
    std::array<float, SRouteRecord::kMaxNodes> lengthAt{};
    std::array<float, SRouteRecord::kMaxTargets> reach{};
    std::uint32_t keptCount = 0;
    float length = 0.0f;

    // The share of the leg's length at which target m is reached, at most 1.
    [[nodiscard]] float TargetMix(std::uint32_t m) const;
};
void PlanLastLeg(const CNode* const* leg, std::uint32_t legCount, const CNode* const* targets, std::uint32_t targetCount,
                 std::uint32_t thinning, SLastLegPlan* plan);

class CStageArrows {
public:
    static constexpr std::int32_t kIdle = -1;
    static constexpr std::int32_t kPreviewRequested = 1;
    static constexpr std::int32_t kPreviewActive = 2;
    // Beyond this distance of the view's eye from its target no route is drawn.
    static constexpr float kFarthestDistance = 174000.0f;
    // More distinct route nodes on screen than these: every second, then every third node of the
    // routes' last legs is used.
    static constexpr std::uint32_t kThinTwoAbove = 2048;
    static constexpr std::uint32_t kThinThreeAbove = 4096;
    // A last leg no longer than this draws nothing (its group still counts).
    static constexpr float kShortestLastLeg = 5.0f;
    // Route types: the default, an army hostile to the player, another army, the preview.
    static constexpr int kTypeDefault = 0;
    static constexpr int kTypeHostile = 1;
    static constexpr int kTypeOther = 2;
    static constexpr int kTypePreview = 3;

    // The stage's set-up and release: the tables cleared; true.
    bool Setup();
    void Release();

    // Back to no preview and no stored route.
    void Reset();
    // Stores the army's route to the targets (when the army is in use).
    void ShowArmyRoute(CGunzeiFunc* army, const std::vector<STargetRef>& targets);
    void ClearArmyRoutes();
    // A route of an army not yet on the map: searched on the roads from the start through the
    // references in order and kept (at most kRecords of them; nothing for an empty list). A route
    // the roads do not join is kept with no nodes and draws nothing. Drawn as the stored routes
    // are, but kept while the clock runs too (a plan is made in a dialog that holds the clock,
    // whatever the loop's mode): they go only when cleared.
    void AddRouteArrow(const STargetRef& from, const std::vector<STargetRef>& along);
    // Every route arrow of the map: the stored routes and the planned ones.
    void ClearRouteArrows();
    // Per frame on the land map: stored routes dropped while time runs, the preview's state.
    void Update();
    // Per frame in the draw preparation: this frame's marker geometry.
    void Rebuild();
    [[nodiscard]] bool IsPreviewSourceValid() const;
    void AddPreviewArmy();
    void BuildShownArmyArrow(CGunzeiFunc* army);
    void BuildPreviewArrow();
    // One route into marker groups, one a leg.
    void BuildRouteArrow(const CNode* const* nodes, std::uint32_t nodeCount, const CNode* const* targets,
                         std::uint32_t targetCount, int type);
    // An army added to (once) or taken from the armies shown this frame.
    void AddShownArmy(CGunzeiFunc* army);
    void RemoveShownArmy(const CGunzeiFunc* army);
    // The route type of a shown army: 0, or while a target is picked without a preview, 0 for the
    // player's own army, 1 for an army hostile to the player's force, else 2.
    [[nodiscard]] int ShownArmyRouteType(const CGunzeiFunc* army) const;

    CArrowTexMarker* marker = nullptr;
    CStageArrowData data;
    std::int32_t state = kIdle;
    std::int32_t requestedState = kIdle;
    std::uint32_t thinning = 1;
    std::list<CGunzeiFunc*> shownArmies;
    std::list<CGunzeiFunc*> storedRouteArmies;
    // The routes added from a place, each with where it starts and the references it follows.
    struct SPlannedRoute {
        STargetRef from;
        std::vector<STargetRef> along;
        SRouteRecord record;
    };
    std::vector<SPlannedRoute> plannedRoutes;
    CGunzeiFunc* previewSource = nullptr;
    CGunzeiFunc* previewArmy = nullptr;
    STargetRef previewTarget;
    std::int32_t keepPreview = 0;

private:
    // The distinct nodes of this frame's routes, gathered for the thinning.
    std::vector<const CNode*> distinctNodes_;
    // The preview route was searched this frame (the draw uses that record).
    bool previewSearched_ = false;
    // The leg being drawn and the plan of a last leg.
    std::array<const CNode*, SRouteRecord::kMaxNodes> legScratch_{};
    SLastLegPlan lastLegPlan_;
};
