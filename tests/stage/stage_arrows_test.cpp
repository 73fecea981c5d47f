// The route arrows of the map: the records (one an army, sixty at most, routes cut at 1016 nodes,
// searched from the army itself), stored routes that a running clock clears, routes planned from
// a place, the preview's states, the route type of a shown army, and the last leg's smoothing,
// thinning and target reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/stage_arrows.h"
#include "tests/march/march_fixture.h"

namespace stage_arrows_test {

using zorel::test::MarchTest;

// Road points of the long road between target nodes 3 and 4, 10 grid units apart.
constexpr int kArrowsLongRoadPoints = 1100;

// The march test's straight road of three cities (0 - p - 1 - q - 2, 10000 units a step), and a
// long road of 1100 points from node 3 to node 4 beside it.
std::string ArrowsRoads() {
    // Target 4 lies one step past the last road point, at 10 * 1101 = 11010. The five target nodes
    // and the two named points come before the long road's points, and the fixture's lookup of p
    // and q relies on that.
    std::string source =
        "target 0 0 0\ntarget 1 10000 0\ntarget 2 20000 0\n"
        "point p 5000 0\npoint q 15000 0\n"
        "target 3 0 20000\ntarget 4 " +
        std::to_string(10 * (kArrowsLongRoadPoints + 1)) + " 20000\n";
    std::string road = "road 3";
    for (int i = 1; i <= kArrowsLongRoadPoints; ++i) {
        source += "point l" + std::to_string(i) + " " + std::to_string(10 * i) + " 20000\n";
        road += " l" + std::to_string(i);
    }
    // The long road shares no node with the straight one. Routes from node 0 to node 4 therefore
    // do not exist, which the planned route test uses for its empty record.
    return source + "road 0 p 1\nroad 1 q 2\n" + road + " 4\n";
}

// The node ids along a record, road points as "p" / "q" / "l".
std::vector<std::string> ArrowsNames(const SRouteRecord& record) {
    // Target nodes give their id and road points are told apart by x alone, so the names hold for
    // routes on the straight road.
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < record.nodeCount; ++i) {
        const CNode* n = record.nodes[i];
        out.push_back(n->IsTargetNode() ? std::to_string(n->id) : (n->x == 5000 ? "p" : n->x == 15000 ? "q" : "l"));
    }
    return out;
}

// Plain nodes at grid positions, for routes laid by hand.
class ArrowsLegNodes {
public:
    // Each node is allocated on its own, so the pointers handed out stay valid while the list
    // grows. They end with this object, which must outlive the records and plans that hold them.
    const CNode* At(std::int32_t x, std::int32_t z) {
        nodes_.push_back(std::make_unique<CNoneTargetNode>());
        nodes_.back()->x = x;
        nodes_.back()->z = z;
        return nodes_.back().get();
    }
    // n nodes from (x, z) in steps of (dx, dz).
    std::vector<const CNode*> Line(std::int32_t x, std::int32_t z, std::int32_t dx, std::int32_t dz, int n) {
        std::vector<const CNode*> out;
        for (int i = 0; i < n; ++i) out.push_back(At(x + i * dx, z + i * dz));
        return out;
    }

private:
    std::vector<std::unique_ptr<CNoneTargetNode>> nodes_;
};

class StageArrowsTest : public MarchTest {
protected:
    // The loop mode is a global, saved here and put back in TearDown. Tests start with the clock
    // paused because a running one would clear stored routes at the next Update.
    void SetUp() override {
        Build(ArrowsRoads());
        savedMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopPaused;
        arrows_ = std::make_unique<CStageArrows>();
        arrows_->marker = &marker_;
    }
    void TearDown() override {
        // The arrows hold pointers to armies, nodes and the marker, so they go first, while the
        // march world is still there.
        arrows_.reset();
        StrategyLoopMode = savedMode_;
        MarchTest::TearDown();
    }

    // An army of force 0 launched at node 0 toward node 2.
    static CGunzeiFunc* ArmyAt(std::uint16_t army, std::uint32_t node = 0, std::uint8_t force = 0) {
        // The target is fixed at node 2; tests that want another destination set the army's
        // pending target or pass targets to ShowArmyRoute.
        return Launch(army, force, node, STargetRef::Node(GetNode(2)));
    }

    // Declared before the arrows that point to it, so it is also destroyed after them.
    CArrowTexMarker marker_;
    std::unique_ptr<CStageArrows> arrows_;
    int savedMode_ = kLoopPaused;
};

TEST_F(StageArrowsTest, ARouteIsSearchedFromTheArmyItselfAlongEveryRoadPoint) {
    // Army 1 stands at node 0; place 1 is node 1's. A start taken as a place of the army's index
    // would begin at node 1.
    CGunzeiFunc* army = ArmyAt(1, 0);
    ASSERT_NE(army, nullptr);
    ASSERT_EQ(army->GetCurrentNode(), GetNode(0));
    // The march's own paths live in the same store as the searched route: they stay.
    CNodePath& marching = army->GetRecord()->path;
    // An empty marching path would make the comparison after the search prove nothing, so one node
    // is put in if the launch left none.
    if (marching.IsEmpty()) {
        ASSERT_TRUE(marching.Append(GetNode(2)));
    }
    const std::uint32_t marchingNodes = marching.Count();
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    EXPECT_EQ(marching.Count(), marchingNodes) << "the army's marching path is left alone";
    const SRouteRecord* record = arrows_->data.FindRecord(army);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ArrowsNames(*record), (std::vector<std::string>{"0", "p", "1", "q", "2"}));
    EXPECT_EQ(record->targetCount, 0u) << "a searched route records no targets";
    EXPECT_EQ(arrows_->storedRouteArmies.size(), 1u);

    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(1))});
    EXPECT_EQ(arrows_->storedRouteArmies.size(), 1u) << "an army is listed once";
    record = arrows_->data.FindRecord(army);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ArrowsNames(*record), (std::vector<std::string>{"0", "p", "1"})) << "the new route replaces the old";
    // The marching path is the one path still holding links, so equal counts mean that both
    // searches gave back theirs.
    EXPECT_EQ(CNodePath::Store().TotalCount(), marching.Count()) << "the search's path is given back";
}

TEST_F(StageArrowsTest, ARouteLongerThanTheRecordIsCutAt1016Nodes) {
    CGunzeiFunc* army = Launch(1, 0, 3, STargetRef::Node(GetNode(4)));
    ASSERT_NE(army, nullptr);
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(4))});
    const SRouteRecord* record = arrows_->data.FindRecord(army);
    ASSERT_NE(record, nullptr);
    // The route has 1102 nodes, the 1100 road points and both ends, so 86 do not fit. Entry 0 is
    // node 3 and entry k is road point k, which puts entry 1015 at x = 10150.
    ASSERT_EQ(record->nodeCount, SRouteRecord::kMaxNodes);
    EXPECT_EQ(record->nodes[0], GetNode(3));
    EXPECT_EQ(record->nodes[1015]->x, 10 * 1015) << "the record keeps the first 1016 nodes in order";

    // The collection itself says that a node did not fit.
    CNodePath path;
    ASSERT_GE(FindNodePath(&path, STargetRef::Node(GetNode(3)), STargetRef::Node(GetNode(4)), false, 0, nullptr, false, false), 0);
    ASSERT_EQ(path.Count(), static_cast<std::uint32_t>(kArrowsLongRoadPoints + 2));
    std::vector<const CNode*> nodes(SRouteRecord::kMaxNodes);
    std::uint32_t count = 0;
    // False tells the caller that the path was cut. The count is still filled in, and the nodes
    // collected up to then are usable.
    EXPECT_FALSE(CollectPathNodes(nodes.data(), &count, path));
    EXPECT_EQ(count, SRouteRecord::kMaxNodes);
    // The path's links come from the store that all node paths share, and other tests count what
    // is left in it.
    path.Release();
    CNodePath shortPath;
    ASSERT_TRUE(shortPath.Append(GetNode(0)));
    count = 0;
    EXPECT_TRUE(CollectPathNodes(nodes.data(), &count, shortPath));
    EXPECT_EQ(count, 1u);
    shortPath.Release();
}

TEST_F(StageArrowsTest, SixtyArmiesHaveRecordsAndTheSixtyFirstIsNotStored) {
    std::vector<CGunzeiFunc*> armies;
    // Sixty-one armies, one more than there are records. The last call must fail quietly: no
    // record is overwritten to make room, as the loop below checks for the first sixty.
    for (std::uint16_t a = 1; a <= CStageArrowData::kRecords + 1; ++a) {
        CGunzeiFunc* army = ArmyAt(a);
        ASSERT_NE(army, nullptr);
        armies.push_back(army);
        arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(1))});
    }
    for (std::size_t i = 0; i < CStageArrowData::kRecords; ++i) EXPECT_NE(arrows_->data.FindRecord(armies[i]), nullptr) << i;
    EXPECT_EQ(arrows_->data.FindRecord(armies.back()), nullptr) << "no free record left";

    // A record given back takes the next army.
    arrows_->data.ClearRoute(armies[5]);
    EXPECT_EQ(arrows_->data.FindRecord(armies[5]), nullptr);
    arrows_->ShowArmyRoute(armies.back(), {STargetRef::Node(GetNode(1))});
    // Record 5 was the one free record, so the new army lands there; records are not moved up when
    // one is cleared.
    EXPECT_EQ(arrows_->data.FindRecord(armies.back()), &arrows_->data.records[5]);
    EXPECT_EQ(arrows_->data.FindRecord(nullptr), nullptr) << "a free record belongs to no army";
}

TEST_F(StageArrowsTest, ARunningClockClearsStoredRoutesEveryUpdateAndAPausedOneKeepsThem) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    ASSERT_NE(arrows_->data.FindRecord(army), nullptr);

    // Of the modes tried here, both the paused and the ended loop keep the record with its five
    // nodes untouched.
    for (const int mode : {kLoopPaused, kLoopEnd}) {
        StrategyLoopMode = mode;
        arrows_->Update();
        const SRouteRecord* kept = arrows_->data.FindRecord(army);
        ASSERT_NE(kept, nullptr) << "mode " << mode;
        EXPECT_EQ(kept->nodeCount, 5u) << "mode " << mode;
    }

    StrategyLoopMode = kLoopRun;
    // Set by hand so that there is something to clear; no preview is running in this test.
    arrows_->data.preview.nodeCount = 3;
    arrows_->Update();
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr);
    EXPECT_EQ(arrows_->data.preview.nodeCount, 0u) << "the preview record too";
    EXPECT_EQ(arrows_->storedRouteArmies.size(), 1u) << "the army stays listed; its route is gone";
    // The army is still on the list at this point, so storing a route for it again fills a record
    // without a second entry.
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    arrows_->Update();
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr) << "stored again, cleared again at the next update";

    StrategyLoopMode = kLoopPaused;
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    // Unlike the clock's clearing, this empties the list of armies as well as their records.
    arrows_->ClearArmyRoutes();
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr);
    EXPECT_TRUE(arrows_->storedRouteArmies.empty());
}

TEST_F(StageArrowsTest, AnArmyNotInUseGetsNoRoute) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    // The bit is cleared directly on an army that is otherwise valid, so the refusals below come
    // from the flag and not from its target.
    army->flags &= ~gunzei_flag::kActive;
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    EXPECT_TRUE(arrows_->storedRouteArmies.empty());
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr);
    EXPECT_EQ(arrows_->data.RecordPreviewRoute(army, STargetRef::Node(GetNode(2))), nullptr);
    army->flags |= gunzei_flag::kActive;
    EXPECT_EQ(arrows_->data.RecordPreviewRoute(army, STargetRef()), nullptr) << "a target without a kind";
    // The army is in use again here, so the missing record comes from the empty target list.
    arrows_->ShowArmyRoute(army, {});
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr) << "no targets, no route";
}

TEST_F(StageArrowsTest, AnArmysOwnRouteCarriesTheNodesOfItsWaypoints) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    // The route is planned from the army's pending orders: first through the waypoint at node 1,
    // then on to node 2. The record's targets hold the waypoint alone, not the final destination,
    // hence the count of 1.
    army->pendingTarget = STargetRef::Node(GetNode(2));
    army->pendingWaypoints = {STargetRef::Node(GetNode(1))};
    const std::uint32_t linksBefore = CNodePath::Store().TotalCount();
    arrows_->data.RecordArmyRoute(army);
    const SRouteRecord* record = arrows_->data.FindRecord(army);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ArrowsNames(*record), (std::vector<std::string>{"0", "p", "1", "q", "2"}));
    ASSERT_EQ(record->targetCount, 1u);
    EXPECT_EQ(record->targets[0], GetNode(1));
    EXPECT_TRUE(army->plannedPath.IsEmpty()) << "the planned path goes back to the march's store";
    EXPECT_EQ(CNodePath::Store().TotalCount(), linksBefore);

    // The preview to another target takes the same waypoints and leaves the army's record.
    const SRouteRecord* preview = arrows_->data.RecordPreviewRoute(army, STargetRef::Node(GetNode(1)));
    // The preview has a record of its own beside the armies' sixty. Target and waypoint are both
    // node 1 here, so the route stops there with three nodes, while the army's stored record still
    // has five.
    ASSERT_EQ(preview, &arrows_->data.preview);
    EXPECT_EQ(preview->army, army);
    EXPECT_EQ(ArrowsNames(*preview), (std::vector<std::string>{"0", "p", "1"}));
    EXPECT_EQ(preview->targetCount, 1u);
    EXPECT_EQ(arrows_->data.FindRecord(army)->nodeCount, 5u);
}

// ---- the preview ----

struct SPreviewCase {
    const char* name;
    // Copied into keepPreview. When set, the preview outlives the losses it is tried with; when
    // clear, each loss ends it at the next Update.
    bool keep;
    // What the source loses: 0 nothing, 1 its use, 2 the player's control, 3 the held flag, 4 the
    // source itself.
    int loses;
    // Whether the preview is still active after the one Update that follows the loss.
    bool staysActive;
};

class StageArrowsPreviewTest : public StageArrowsTest, public ::testing::WithParamInterface<SPreviewCase> {};

TEST_P(StageArrowsPreviewTest, APreviewGoesFromRequestedToActiveAndEndsWhenItsSourceStopsQualifying) {
    const SPreviewCase& c = GetParam();
    // The player leads army 1 as a travelling party: an army of his control.
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    army->GetRecord()->mode = 1;
    GetGameData().player.bushouId = army->GetRecord()->leaderId;
    ASSERT_TRUE(army->IsPlayerControlled());
    CGunzeiFunc* other = ArmyAt(2);
    // Gives Reset a stored route to drop; without it the check for an empty list would hold from
    // the start.
    arrows_->ShowArmyRoute(other, {STargetRef::Node(GetNode(1))});

    arrows_->Reset();
    EXPECT_TRUE(arrows_->storedRouteArmies.empty()) << "a reset drops the stored routes";
    arrows_->previewSource = army;
    arrows_->previewArmy = army;
    arrows_->keepPreview = c.keep ? 1 : 0;
    // A caller writes the wanted state and Update takes it over. The first Update moves the state
    // from idle to requested and asks for active by itself, and the second makes it active, so one
    // request needs two updates.
    arrows_->requestedState = CStageArrows::kPreviewRequested;
    EXPECT_EQ(arrows_->state, CStageArrows::kIdle);
    arrows_->Update();
    EXPECT_EQ(arrows_->state, CStageArrows::kPreviewRequested);
    EXPECT_EQ(arrows_->requestedState, CStageArrows::kPreviewActive);
    arrows_->Update();
    EXPECT_EQ(arrows_->state, CStageArrows::kPreviewActive);
    // Set once the preview is active, so that an ending preview can be seen to clear it.
    arrows_->previewTarget = STargetRef::Node(GetNode(2));

    // The loss happens between two updates, since the source is checked again in Update while the
    // preview is active.
    switch (c.loses) {
    case 1: army->flags &= ~gunzei_flag::kActive; break;
    case 2: GetGameData().player.bushouId = kNoId16; break;
    case 3: army->flags |= 0x2; break;
    case 4: arrows_->previewSource = nullptr; break;
    default: break;
    }
    arrows_->Update();
    // A preview that ends clears everything at once: both states, source, army and target. One
    // that stays keeps its army even when the source pointer itself is gone, as in the last kept
    // case.
    if (c.staysActive) {
        EXPECT_EQ(arrows_->state, CStageArrows::kPreviewActive);
        EXPECT_NE(arrows_->previewArmy, nullptr);
    } else {
        EXPECT_EQ(arrows_->state, CStageArrows::kIdle);
        EXPECT_EQ(arrows_->requestedState, CStageArrows::kIdle);
        EXPECT_EQ(arrows_->previewSource, nullptr);
        EXPECT_EQ(arrows_->previewArmy, nullptr);
        EXPECT_TRUE(arrows_->previewTarget.IsNone());
    }
    army->flags |= gunzei_flag::kActive;
}

// The first case loses nothing and shows that a qualifying source keeps its preview without the
// keep flag. Loss of the player's control is tried without the flag only.
INSTANTIATE_TEST_SUITE_P(Sources, StageArrowsPreviewTest,
                         ::testing::Values(SPreviewCase{"Qualifies", false, 0, true}, SPreviewCase{"NotInUse", false, 1, false},
                                           SPreviewCase{"NotPlayers", false, 2, false}, SPreviewCase{"Held", false, 3, false},
                                           SPreviewCase{"NoSource", false, 4, false}, SPreviewCase{"KeptNotInUse", true, 1, true},
                                           SPreviewCase{"KeptHeld", true, 3, true}, SPreviewCase{"KeptNoSource", true, 4, true}),
                         [](const ::testing::TestParamInfo<SPreviewCase>& info) { return std::string(info.param.name); });

TEST_F(StageArrowsTest, AShownArmysRouteTypeTellsThePlayersHostileAndOtherArmiesApartWhileATargetIsPicked) {
    // Force 0 is the player's; force 1 is at war with it, force 2 allied to it for a year (an
    // alliance about to end counts as none).
    CGunzeiFunc* own = ArmyAt(1, 0, 0);
    CGunzeiFunc* hostile = ArmyAt(2, 0, 1);
    CGunzeiFunc* allied = ArmyAt(3, 0, 2);
    ASSERT_TRUE(own != nullptr && hostile != nullptr && allied != nullptr);
    GetGameData().forces[2].diploValue1[0] = 12;
    GetGameData().player.bushouId = own->GetRecord()->leaderId;

    // The expected types by state: picked is with a target set and no preview running, active is
    // with the same target during a preview.
    struct {
        const CGunzeiFunc* army;
        int picked;
        int active;
    } const cases[] = {{own, 0, 0}, {hostile, 1, 0}, {allied, 2, 0}};
    for (const auto& c : cases) {
        arrows_->state = CStageArrows::kIdle;
        arrows_->previewTarget.Clear();
        EXPECT_EQ(arrows_->ShownArmyRouteType(c.army), CStageArrows::kTypeDefault) << "nothing picked";
        // The picked target is the hostile army for all three rows, so the differing types come
        // from the army shown and not from the target.
        arrows_->previewTarget = STargetRef::Army(hostile);
        EXPECT_EQ(arrows_->ShownArmyRouteType(c.army), c.picked) << "a target picked";
        arrows_->state = CStageArrows::kPreviewActive;
        EXPECT_EQ(arrows_->ShownArmyRouteType(c.army), c.active) << "during a preview";
    }
}

// ---- the last leg ----

TEST(StageArrowsLastLeg, TargetsReachedOnTheLegMixByTheShareOfItsLengthAndOthersMixFully) {
    ArrowsLegNodes nodes;
    // Five steps of 1024 grid units (500 world units) each.
    const std::vector<const CNode*> leg = nodes.Line(0, 0, 1024, 0, 6);
    // Lies far off the leg, and stands in the middle of the target list to test what a miss does
    // to the target after it.
    const CNode* elsewhere = nodes.At(0, 99999);
    const std::vector<const CNode*> targets = {leg[2], elsewhere, leg[4]};
    auto plan = std::make_unique<SLastLegPlan>();
    // A grid unit is 0.48828125 world units, so each step of 1024 is 500 and the leg is 2500 long.
    // The 1 is the thinning, which keeps all six nodes.
    PlanLastLeg(leg.data(), 6, targets.data(), 3, 1, plan.get());
    EXPECT_EQ(plan->keptCount, 6u);
    EXPECT_FLOAT_EQ(plan->length, 2500.0f);
    // A target's reach is the length run up before its step.
    EXPECT_FLOAT_EQ(plan->TargetMix(0), 500.0f / 2500.0f);
    EXPECT_FLOAT_EQ(plan->TargetMix(1), 1.0f) << "not on the leg";
    // Targets are matched in list order. The search for the second one finds nothing on the leg,
    // so the third is not matched either, although its node is there, and it gets the full mix.
    EXPECT_FLOAT_EQ(plan->TargetMix(2), 1.0f) << "expected only after the target before it";

    const std::vector<const CNode*> inOrder = {leg[2], leg[4]};
    // The same two nodes without the miss between them: the second target is reached at node 4,
    // with 1500 of 2500 run up before its step.
    PlanLastLeg(leg.data(), 6, inOrder.data(), 2, 1, plan.get());
    EXPECT_FLOAT_EQ(plan->TargetMix(0), 0.2f);
    EXPECT_FLOAT_EQ(plan->TargetMix(1), 0.6f);
}

TEST(StageArrowsLastLeg, ShortStepsAlongTheFinalHeadingAreSmoothedAwayButTargetsAndTurnsStay) {
    ArrowsLegNodes nodes;
    // 0 -> 1 grid unit on (0.49 world units, straight on) -> a turn of 1 unit sideways -> 2048 on.
    const CNode* a = nodes.At(0, 0);
    const CNode* b = nodes.At(0, 1);
    const CNode* c = nodes.At(1, 1);
    const CNode* d = nodes.At(1, 2049);
    const std::vector<const CNode*> leg = {a, b, c, d};
    auto plan = std::make_unique<SLastLegPlan>();
    PlanLastLeg(leg.data(), 4, nullptr, 0, 1, plan.get());
    // The leg ends heading along z. The step from a to b is short and runs the same way, so b is
    // dropped; the step from b to c is just as short but runs along x, so c stays.
    ASSERT_EQ(plan->keptCount, 3u);
    EXPECT_EQ(plan->kept[1], c) << "the short step straight on goes, the short turn stays";
    // The length at d is the step from b to c plus the 1000 from c to d. The dropped step adds
    // nothing, and c is not measured afresh from a, which would give 0.69 and not 0.49.
    EXPECT_FLOAT_EQ(plan->lengthAt[2], 0.48828125f + 1000.0f);

    const std::vector<const CNode*> targets = {b};
    PlanLastLeg(leg.data(), 4, targets.data(), 1, 1, plan.get());
    EXPECT_EQ(plan->keptCount, 4u) << "a target is never smoothed away";
}

TEST(StageArrowsLastLeg, ThinningStepsOverEverySecondOrThirdNode) {
    ArrowsLegNodes nodes;
    const std::vector<const CNode*> leg = nodes.Line(0, 0, 100, 0, 10);
    auto plan = std::make_unique<SLastLegPlan>();
    // Nodes 0 and 1 stay at each thinning, and from node 1 on every n-th node is kept. With 3 that
    // is 1, 4 and 7; the next would be 10, so the leg's last node, 9, is left out.
    struct {
        std::uint32_t thinning;
        std::vector<std::size_t> kept;
    } const cases[] = {{1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {2, {0, 1, 3, 5, 7, 9}}, {3, {0, 1, 4, 7}}};
    for (const auto& c : cases) {
        PlanLastLeg(leg.data(), 10, nullptr, 0, c.thinning, plan.get());
        std::vector<const CNode*> want;
        for (std::size_t i : c.kept) want.push_back(leg[i]);
        // The plan is used again for each case, and its array is larger than what it holds, so the
        // comparison stops at keptCount.
        EXPECT_EQ(std::vector<const CNode*>(plan->kept.begin(), plan->kept.begin() + plan->keptCount), want) << c.thinning;
    }
}

// ---- the frame's geometry, through the marker ----

// What one group of the marker holds, set B then set A.
struct SArrowsGroup {
    std::uint32_t discsB;
    std::uint32_t discsA;
    std::uint32_t quadsB;
    std::uint32_t quadsA;
    std::uint32_t headsB;
    std::uint32_t headsA;
    // Lets the tests compare whole lists of groups; the stream operator below makes a mismatch
    // readable in the failure message.
    bool operator==(const SArrowsGroup&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SArrowsGroup& g) {
    return out << "{discs " << g.discsB << "/" << g.discsA << ", quads " << g.quadsB << "/" << g.quadsA << ", heads " << g.headsB
               << "/" << g.headsA << "}";
}

class StageArrowsFrameTest : public StageArrowsTest {
protected:
    // Beyond the base fixture a frame needs the shared marker buffer, a fixed camera distance and
    // a view. All three are global, so TearDown puts them back. The eye starts 20000 above its
    // target, well within the 174000 at which arrows stop being drawn.
    void SetUp() override {
        StageArrowsTest::SetUp();
        ASSERT_NE(CreateArrowMarkerBuffer(), nullptr);
        savedDistance_ = GetStage().cameraCtrl.distance;
        GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
        LookFrom(20000.0f);
    }
    void TearDown() override {
        while (marker_.lockCount > 0) marker_.End();
        // Deleted after the loop above has ended the locks a failed test may have left open, since
        // the marker writes into this buffer.
        DeleteArrowMarkerBuffer();
        GetStage().cameraCtrl.distance = savedDistance_;
        ResetMainView();
        StageArrowsTest::TearDown();
    }

    // The view looks down on the roads' middle from `distance` above it.
    static void LookFrom(float distance) {
        // The eye is straight above its target, so the distance between the two is exactly the
        // argument.
        GetMainView().eye = vhgl::S_VECTOR4{5000.0f, distance, 5000.0f, 1.0f};
        GetMainView().target = vhgl::S_VECTOR4{5000.0f, 0.0f, 5000.0f, 1.0f};
    }

    // The road's nodes by name: target ids, or the road points p and q.
    static const CNode* Named(const std::string& name) {
        // Element indices 5 and 6 follow from ArrowsRoads, with its five target nodes and with p
        // and q named before the long road's points. A change to that network has to be followed
        // here.
        if (name == "p") return FindNodeByElementIndex(5);
        if (name == "q") return FindNodeByElementIndex(6);
        return GetNode(static_cast<std::uint32_t>(std::stoi(name)));
    }

    // The army's record holding the nodes (and target nodes), the army on the stored routes' list.
    void StoreNodes(CGunzeiFunc* army, const std::vector<const CNode*>& nodes, const std::vector<const CNode*>& targets = {}) {
        // Fills a record without going through a search, so a test can repeat nodes or use nodes
        // on no road. Storing replaces the army's earlier record. To be drawn, the army must also
        // be in storedRouteArmies or passed to AddShownArmy, which the callers do. The record's
        // arrays are not checked here, so at most 1016 nodes may be passed.
        auto record = std::make_unique<SRouteRecord>();
        for (const CNode* n : nodes) record->nodes[record->nodeCount++] = n;
        for (const CNode* t : targets) record->targets[record->targetCount++] = t;
        arrows_->data.StoreRoute(army, *record);
    }

    // The marker notes its fill counts where a group starts and ends, for each set; the
    // differences are what the group itself added.
    [[nodiscard]] SArrowsGroup Group(std::uint32_t g) const {
        const auto& sb = marker_.groupStartB[g];
        const auto& eb = marker_.groupEndB[g];
        const auto& sa = marker_.groupStartA[g];
        const auto& ea = marker_.groupEndA[g];
        return {eb.discs - sb.discs, ea.discs - sa.discs, eb.quads - sb.quads, ea.quads - sa.quads, eb.triangles - sb.triangles,
                ea.triangles - sa.triangles};
    }
    [[nodiscard]] std::vector<SArrowsGroup> Groups() const {
        std::vector<SArrowsGroup> out;
        for (std::uint32_t g = 0; g < marker_.groupCount; ++g) out.push_back(Group(g));
        return out;
    }

    double savedDistance_ = 0.0;
};

TEST_F(StageArrowsFrameTest, LegsBecomeGroupsWithStartDiscsOnlyAfterAStopAndHeadsOnlyOnLegsOfThreeNodes) {
    struct {
        const char* name;
        std::vector<std::string> nodes;
        std::vector<std::string> targets;
        std::vector<SArrowsGroup> groups;
    } const cases[] = {
        {"no stop", {"0", "p", "1", "q", "2"}, {}, {{0, 0, 4, 4, 1, 1}}},
        {"one stop", {"0", "p", "1", "1", "q", "2"}, {}, {{1, 1, 2, 2, 1, 1}, {0, 0, 2, 2, 1, 1}}},
        {"two stops", {"0", "p", "1", "1", "q", "2", "2", "q"}, {}, {{1, 1, 2, 2, 1, 1}, {0, 0, 2, 2, 1, 1}, {0, 0, 1, 1, 0, 0}}},
        {"two nodes", {"0", "p"}, {}, {{0, 0, 1, 1, 0, 0}}},
        {"stop after two nodes", {"0", "p", "p", "1", "q"}, {}, {{1, 1, 1, 1, 0, 0}, {0, 0, 2, 2, 1, 1}}},
        // Each target's disc goes into the outline set in both passes.
        {"targets", {"0", "p", "1", "q", "2"}, {"1", "2"}, {{4, 0, 4, 4, 1, 1}}},
    };
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    // Listed once for all cases, because each case replaces this army's record and would otherwise
    // be drawn several times over.
    arrows_->storedRouteArmies.push_back(army);
    // A node given twice in a row marks a stop and splits the route. For 0, p, 1, 1, q, 2 the legs
    // are 0-p-1 and 1-q-2, each with two quads and a head. The start disc goes to the first group,
    // and only when a stop follows; a leg of two nodes gets one quad and no head.
    for (const auto& c : cases) {
        std::vector<const CNode*> nodes;
        std::vector<const CNode*> targets;
        for (const std::string& n : c.nodes) nodes.push_back(Named(n));
        for (const std::string& t : c.targets) targets.push_back(Named(t));
        StoreNodes(army, nodes, targets);
        arrows_->Rebuild();
        EXPECT_EQ(Groups(), c.groups) << c.name;
        // Rebuild must leave the marker closed, whatever the shape of the route.
        EXPECT_EQ(marker_.lockCount, 0) << c.name;
    }
}

TEST_F(StageArrowsFrameTest, TheStartDiscsLieOnTheRoutesFirstNode) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    arrows_->storedRouteArmies.push_back(army);
    // The repeated node 2 is what makes the start disc appear: a route without a stop has none,
    // and there would be no vertex to look at.
    StoreNodes(army, {Named("1"), Named("q"), Named("2"), Named("2"), Named("q")});
    arrows_->Rebuild();
    ASSERT_EQ(Group(0).discsB, 1u);
    const SMarkerVertex* disc = GetArrowMarkerBuffer()->Copy(CArrowTexMarker::kSetA, EMarkerPrimitive::Discs);
    // Node 1 at 10000 grid units, moved by the default type's offset of -0.3.
    EXPECT_NEAR(disc[0].x, 10000 * 0.48828125f - 0.3f, 1e-2f);
    // Node 1 is at grid z = 0, so the offset is all that is left. In x the same offset brings
    // 4882.8125 to 4882.5125.
    EXPECT_NEAR(disc[0].z, -0.3f, 1e-2f);
}

TEST_F(StageArrowsFrameTest, ALastLegOfFiveUnitsOrLessDrawsNothingButCountsAGroup) {
    ArrowsLegNodes nodes;
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    arrows_->storedRouteArmies.push_back(army);
    // 10 grid units are 4.88 world units, 11 are 5.37.
    struct {
        std::int32_t step;
        SArrowsGroup group;
    } const cases[] = {{10, {0, 0, 0, 0, 0, 0}}, {11, {0, 0, 1, 1, 0, 0}}};
    for (const auto& c : cases) {
        // A route without a stop is a last leg as a whole, so two nodes are enough to test the
        // limit.
        StoreNodes(army, {nodes.At(10240, 10240), nodes.At(10240 + c.step, 10240)});
        arrows_->Rebuild();
        // At 4.88 units the group is there but empty, so the group count still matches the routes
        // shown; at 5.37 it holds one quad in each set.
        EXPECT_EQ(Groups(), std::vector<SArrowsGroup>{c.group}) << c.step;
    }
}

TEST_F(StageArrowsFrameTest, NothingIsDrawnWithTheEyeFartherThan174000FromItsTarget) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    struct {
        float distance;
        std::uint32_t groups;
    } const cases[] = {{173999.0f, 1}, {174000.0f, 1}, {174001.0f, 0}, {24000.0f, 1}};
    // The limit itself still draws: 174000 gives a group and 174001 none. The last row comes close
    // again, to show that a frame without arrows leaves the stored route in place.
    for (const auto& c : cases) {
        LookFrom(c.distance);
        arrows_->Rebuild();
        EXPECT_EQ(marker_.groupCount, c.groups) << c.distance;
    }
    arrows_->ClearArmyRoutes();
    arrows_->Rebuild();
    EXPECT_EQ(marker_.groupCount, 0u) << "nothing to show";
}

TEST_F(StageArrowsFrameTest, ManyDistinctNodesOnScreenThinTheLastLegs) {
    ArrowsLegNodes nodes;
    // Rows of nodes 20 grid units (9.8 world units) apart, each row an army's route of at most
    // 1016 nodes.
    struct {
        std::uint32_t distinct;
        std::uint32_t thinning;
    } const cases[] = {{2048, 1}, {2049, 2}, {4096, 2}, {4097, 3}};
    std::vector<CGunzeiFunc*> armies;
    // Five armies are enough for the largest case: 4097 nodes are four full records of 1016 and a
    // fifth of 33.
    for (std::uint16_t a = 1; a <= 5; ++a) armies.push_back(ArmyAt(a));
    for (const auto& c : cases) {
        // Without this, a row from the case before could stay in the records.
        arrows_->data.ClearAll();
        std::uint32_t left = c.distinct;
        std::vector<std::uint32_t> rows;
        for (std::size_t a = 0; left > 0; ++a) {
            ASSERT_LT(a, armies.size());
            const std::uint32_t n = std::min(left, SRouteRecord::kMaxNodes);
            // Rows lie 200 grid units apart in z, so no two armies share a position and the nodes
            // on screen number exactly c.distinct. At 9.8 world units a step, smoothing drops none
            // of them.
            StoreNodes(armies[a], nodes.Line(0, static_cast<std::int32_t>(a) * 200, 20, 0, static_cast<int>(n)));
            // Added again for each case, because Rebuild empties the list of shown armies.
            arrows_->AddShownArmy(armies[a]);
            rows.push_back(n);
            left -= n;
        }
        arrows_->Rebuild();
        EXPECT_EQ(arrows_->thinning, c.thinning) << c.distinct;
        ASSERT_EQ(marker_.groupCount, rows.size()) << c.distinct;
        for (std::size_t g = 0; g < rows.size(); ++g) {
            // Node 1 is kept and then every n-th one, so the steps are (n - 1) / thinning rounded
            // up. A full row of 1016 gives 1015, 508 or 339 quads for a thinning of 1, 2 or 3, and
            // the row of 33 gives 11 at 3.
            const std::uint32_t segments = (rows[g] - 1 + c.thinning - 1) / c.thinning;
            EXPECT_EQ(Group(static_cast<std::uint32_t>(g)).quadsA, segments) << c.distinct << " row " << g;
        }
        EXPECT_TRUE(arrows_->shownArmies.empty()) << "the shown armies are listed afresh each frame";
    }
}

TEST_F(StageArrowsFrameTest, AnActivePreviewDrawsTheRouteToItsTargetBesideTheOrderedArmysOwn) {
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    army->GetRecord()->mode = 1;
    GetGameData().player.bushouId = army->GetRecord()->leaderId;
    // The army's own order goes to node 1 and the preview to node 2, so the two routes differ in
    // length and can be told apart by their quads.
    army->pendingTarget = STargetRef::Node(GetNode(1));
    arrows_->Reset();
    arrows_->previewSource = army;
    arrows_->previewArmy = army;
    arrows_->requestedState = CStageArrows::kPreviewRequested;
    arrows_->previewTarget = STargetRef::Node(GetNode(2));
    // After this first update the state is requested, in which Rebuild draws neither the preview
    // nor the army's own route; the second update makes it active.
    arrows_->Update();
    arrows_->Rebuild();
    EXPECT_EQ(marker_.groupCount, 0u) << "requested: nothing yet";
    arrows_->Update();
    ASSERT_EQ(arrows_->state, CStageArrows::kPreviewActive);
    arrows_->Rebuild();
    // The army's own route to node 1, then the preview's to node 2.
    ASSERT_EQ(marker_.groupCount, 2u);
    // One quad a step: 0-p-1 has two, and 0-p-1-q-2 has four.
    EXPECT_EQ(Group(0).quadsA, 2u);
    EXPECT_EQ(Group(1).quadsA, 4u);
    EXPECT_EQ(arrows_->data.preview.nodeCount, 5u);
    const SMarkerVertex* quads = GetArrowMarkerBuffer()->Copy(CArrowTexMarker::kSetA, EMarkerPrimitive::Quads);
    // Quads of all groups lie one after the other with four vertices each, so the preview's first
    // quad starts at vertex 4 * first, here 8 after the two quads of the army's own route.
    const std::uint32_t first = marker_.groupStartA[1].quads;
    EXPECT_EQ(quads[4 * first + 2].colour, GetMarkerColor(CStageArrows::kTypePreview, 1.0f)) << "the preview's colour";
    EXPECT_EQ(quads[2].colour, GetMarkerColor(CStageArrows::kTypeDefault, 1.0f)) << "the army's own colour";
}

TEST_F(StageArrowsFrameTest, APlannedRouteFromAPlaceIsSearchedAlongItsReferencesAndDrawnUntilCleared) {
    const STargetRef home = STargetRef::Place(GetPlaceFunc(0));
    ASSERT_EQ(home.GetNode(), GetNode(0));
    // Out past node 1 to the waypoint at node 2, then back to node 1.
    arrows_->AddRouteArrow(home, {STargetRef::Node(GetNode(2)), STargetRef::Node(GetNode(1))});
    ASSERT_EQ(arrows_->plannedRoutes.size(), 1u);
    const SRouteRecord& record = arrows_->plannedRoutes[0].record;
    // The search runs from the place to each reference in turn. Node 2, where the two parts meet,
    // is recorded once, so it does not count as a stop and the seven nodes are drawn as one group
    // of six quads.
    EXPECT_EQ(ArrowsNames(record), (std::vector<std::string>{"0", "p", "1", "q", "2", "q", "1"}));
    EXPECT_EQ(CNodePath::Store().TotalCount(), 0u) << "the search's path is given back";
    // Drawn as a stored route is: a leg a group, in the default colour.
    arrows_->Rebuild();
    EXPECT_EQ(Groups(), (std::vector<SArrowsGroup>{{0, 0, 6, 6, 1, 1}}));
    const SMarkerVertex* quads = GetArrowMarkerBuffer()->Copy(CArrowTexMarker::kSetA, EMarkerPrimitive::Quads);
    EXPECT_EQ(quads[2].colour, GetMarkerColor(CStageArrows::kTypeDefault, 1.0f));

    // Roads that do not join keep the route with nothing to draw; an empty list adds none.
    arrows_->AddRouteArrow(home, {STargetRef::Node(GetNode(4))});
    arrows_->AddRouteArrow(home, {});
    ASSERT_EQ(arrows_->plannedRoutes.size(), 2u);
    // The failed search still takes up an entry, with its references kept and no nodes, and
    // Rebuild makes no group for it. That is why one group is drawn for two planned routes.
    EXPECT_EQ(arrows_->plannedRoutes[1].record.nodeCount, 0u);
    EXPECT_TRUE(arrows_->plannedRoutes[1].along == std::vector<STargetRef>{STargetRef::Node(GetNode(4))});
    arrows_->Rebuild();
    EXPECT_EQ(marker_.groupCount, 1u);

    // Sixty at most.
    while (arrows_->plannedRoutes.size() < CStageArrowData::kRecords) arrows_->AddRouteArrow(home, {STargetRef::Node(GetNode(1))});
    // The sixty-first route is refused and the list stays as it is. Its target, node 2, differs
    // from the one used to fill the list, so the check on the last entry would show a replacement.
    arrows_->AddRouteArrow(home, {STargetRef::Node(GetNode(2))});
    EXPECT_EQ(arrows_->plannedRoutes.size(), CStageArrowData::kRecords);
    EXPECT_EQ(arrows_->plannedRoutes.back().along.front(), STargetRef::Node(GetNode(1)));

    // The clock's mode leaves them: only a clear takes them away.
    for (const int mode : {kLoopPaused, kLoopRun}) {
        StrategyLoopMode = mode;
        arrows_->Update();
        // Army records are cleared by the running mode, but planned routes are kept in a list of
        // their own that Update leaves alone.
        EXPECT_EQ(arrows_->plannedRoutes.size(), CStageArrowData::kRecords) << mode;
    }
    StrategyLoopMode = kLoopPaused;

    // Clearing the route arrows takes the armies' stored routes with the planned ones.
    CGunzeiFunc* army = ArmyAt(1);
    ASSERT_NE(army, nullptr);
    arrows_->ShowArmyRoute(army, {STargetRef::Node(GetNode(2))});
    arrows_->AddRouteArrow(home, {STargetRef::Node(GetNode(2))});
    // Clears both kinds in one call, where ClearArmyRoutes is the call for the armies' routes. The
    // army's record has to be gone as well, or the Rebuild below would still draw a group.
    arrows_->ClearRouteArrows();
    EXPECT_TRUE(arrows_->plannedRoutes.empty());
    EXPECT_EQ(arrows_->data.FindRecord(army), nullptr);
    arrows_->Rebuild();
    EXPECT_EQ(marker_.groupCount, 0u);
}

}  // namespace stage_arrows_test
