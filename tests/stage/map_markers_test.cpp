// The map's markers: the cursor marker on the map pointer, the hover and selection markers under
// the pointed and selected targets, and the road-node plates.
#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/device/texture_context.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/figure_manager.h"
#include "stage/overlay/node_marker.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/effect_rings.h"
#include "tests/support/map_camera.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/support/test_terrain.h"
#include "ui/toolkit/window_layers.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::ClearRoadGraph;
using zorel::test::EffectRings;
using zorel::test::LoadRoadGraph;
using zorel::test::MapCamera;
using zorel::test::PutMapCameraAtZoomLevel;
using zorel::test::ResetMapCamera;

// City 0, town 0 (place 60), gate 0 (place 360), a place of the fourth range (380) and two plain
// junctions (500, 501, the second with an info byte), joined by open roads.
constexpr const char* kMarkersMap =
    "target 0 20000 20000\ntarget 60 24000 20000\ntarget 360 28000 20000\ntarget 380 32000 20000\n"
    "target 500 20000 24000\ntarget 501 24000 24000 kind=1\n"
    "road 0 60\nroad 60 360\nroad 360 380\nroad 0 500\nroad 500 501\n";

// These numbers serve both as an index into the game data's tables and as the id written into the
// record found there, so MakeForces has to use the same constant for both.
constexpr std::uint16_t kMarkersPlayer = 5;
constexpr std::uint8_t kMarkersPlayerForce = 2;
constexpr std::uint8_t kMarkersOtherForce = 3;

// A start gives the slot a fresh record; a move leaves it. The stamp, a detail level the manager
// never gives, tells the two apart (the render manager may give a stopped slot straight to the
// next start).
void MarkersStamp(CEffectSlot* slot) { slot->detailLevel = -1; }
// The stamp holds across a move because moving a marker leaves detailLevel alone. Comparing slot
// pointers would not be enough, as a restart may be given the same slot again.
bool MarkersStamped(const CEffectSlot* slot) { return slot->detailLevel == -1; }
// Let go: freed, or asked to be freed once its effect has gone.
bool MarkersLetGo(const CEffectSlot* slot) { return slot->IsFree() || slot->IsReleaseRequested(); }

// City 0 can be named in two ways, as place 0 or as road node 0, and the marker code has to treat
// both alike. The ids given to MarkersNode below are ones that the loaded map text names.
STargetRef MarkersPlace(std::uint32_t i) { return STargetRef::Place(GetPlaceFunc(i)); }
STargetRef MarkersNode(std::uint32_t id) { return STargetRef::Node(GetNode(id)); }

// Shared ground for the marker tests. The balloon manager, the render manager, the game data, the
// map screen and the camera are reached through global accessors, so state left by one test would
// show in the next unless it is reset on both sides.
class MapMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        rings_.emplace();
        // A fatal assertion here ends SetUp and makes googletest skip the test body, but TearDown
        // still runs, so TearDown has to cope with a half-built fixture.
        ASSERT_TRUE(rings_->Ready());
        ResetGameData();
        ResetPlayRender();
        ResetBalloonManager();
        ResetMapScreen();
        ResetMapCamera();
        // Level 1 lies below level 4, from which RefreshMarkers lets both markers go, so a test
        // starts with the camera where markers are shown.
        PutMapCameraAtZoomLevel(1);
        MapCursorPoint() = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        ASSERT_TRUE(LoadRoadGraph(kMarkersMap));
    }
    // The balloon manager holds pointers to effect slots, so it is reset before the render manager
    // that gave them out.
    void TearDown() override {
        ResetBalloonManager();
        ResetPlayRender();
        // Tests leave node pointers in armies, through SetCurrentNode and standingNode. The
        // targets are reset while the road graph those pointers lead into still stands.
        ResetMapTargets();
        ClearRoadGraph();
        ResetMapScreen();
        ResetMapCamera();
        MapCursorPoint() = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        ResetGameData();
        // The rings go last, once the resets above have dealt with whatever a test started through
        // Playing.
        rings_.reset();
    }
    // Held in an optional so that SetUp and TearDown decide when the rings are built and
    // destroyed, instead of leaving it to the fixture's constructor and destructor.
    std::optional<EffectRings> rings_;
    // The marker plays: an instance of the demo's first effect, as the update step would start.
    void Playing(CEffectSlot* slot) {
        // The template for the slot's kind has to be there before an instance of it can start. A
        // failed assertion returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(rings_->GiveTemplate(slot->kind));
        ASSERT_TRUE(rings_->StartInstance(slot));
    }

    // City 0 belongs to force 2 (through corps 0); the player's officer serves force 2 when
    // `playerInForce`, else force 3.
    static void MakeForces(bool playerInForce) {
        // Ownership is followed in steps: city to corps to force on one side, player to officer to
        // corps to force on the other. With playerInForce the officer gets corps 0, whose force is
        // 2, the same as the city's; without it he gets corps 1, whose force is 3.
        CGame& game = GetGameData();
        game.forces[kMarkersPlayerForce].id = kMarkersPlayerForce;
        game.forces[kMarkersOtherForce].id = kMarkersOtherForce;
        game.gundans[0].id = 0;
        game.gundans[0].forceId = kMarkersPlayerForce;
        game.gundans[1].id = 1;
        game.gundans[1].forceId = kMarkersOtherForce;
        game.cities[0].gundanId = 0;
        game.bushous[kMarkersPlayer].id = kMarkersPlayer;
        // This is the one value that depends on the argument. Both forces and both corps are
        // filled in either way, so the two set-ups differ in nothing but the officer's corps.
        game.bushous[kMarkersPlayer].gundanId = playerInForce ? 0 : 1;
        game.player.bushouId = kMarkersPlayer;
    }

    static CBalloonManager& Balloons() { return GetBalloonManager(); }
};

TEST_F(MapMarkersTest, MarkerScalesByTargetKind) {
    GetGameData().gunzeis[7].id = 7;
    // The army's record gets its id and its active flag before a target is made from it.
    GetGunzeiFunc(7)->flags |= gunzei_flag::kActive;
    const STargetRef army = STargetRef::Army(GetGunzeiFunc(7));
    struct Case {
        STargetRef target;
        float scale;
    };
    const Case cases[] = {
        {MarkersPlace(0), 1.2f},   {MarkersPlace(59), 1.2f},  {MarkersPlace(60), 0.5f},  {MarkersPlace(359), 0.5f},
        {MarkersPlace(360), 0.5f}, {MarkersPlace(459), 0.5f}, {MarkersPlace(460), 2.0f}, {MarkersPlace(2499), 2.0f},
        {army, 0.5f},              {MarkersNode(500), 0.5f},  {STargetRef(), 0.5f},
    };
    // The index in the message tells which row failed, since the rows have no names.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetTargetMarkerScale(c.target), c.scale) << c.target.Index();
    // The target made earlier is used again after the mode changes. It now gives 0.3 instead of
    // 0.5, so the scale is worked out from the army's present record and not kept in the target.
    GetGameData().gunzeis[7].mode = 1;
    EXPECT_FLOAT_EQ(GetTargetMarkerScale(army), 0.3f) << "an officer alone";
}

// Three states of a slot lead to three ways out: an effect that can be stopped, an effect whose
// draw is still under way, and no effect at all. In each of them the manager's pointer is null
// straight after ReleaseMarker, whatever still has to happen to the slot.
TEST_F(MapMarkersTest, ReleasingStopsAPlayingMarkerOnlyMarksABusyOneAndResetsAnEndedOne) {
    CBalloonManager& balloons = Balloons();

    balloons.UpdateHoverMarker(MarkersNode(500));
    // ReleaseMarker clears the pointer it is handed, so the test keeps its own copy to look at the
    // slot afterwards.
    CEffectSlot* playing = balloons.hoverMarker;
    ASSERT_NE(playing, nullptr);
    // A freshly started marker has no effect instance yet. Playing gives it one, which is what
    // separates this case from the ended one further down.
    Playing(playing);
    CBalloonManager::ReleaseMarker(balloons.hoverMarker);
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_TRUE(playing->IsReleaseRequested()) << "stopped, and freed once retired";
    // Stopping does not free the slot at once. It stays taken, with its release requested, until
    // its effect is retired, and that step is made by hand here.
    playing->Retire(playing->layer);
    EXPECT_TRUE(playing->IsFree());

    balloons.UpdateHoverMarker(MarkersNode(500));
    CEffectSlot* busy = balloons.hoverMarker;
    ASSERT_NE(busy, nullptr);
    Playing(busy);
    // The submitted flag marks a slot as handed to the draw. While it is set the effect has to
    // stay in place, so the release is merely noted on the slot.
    busy->flags |= kEffectSlotSubmitted;
    CBalloonManager::ReleaseMarker(balloons.hoverMarker);
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_NE(busy->effect, nullptr) << "a busy slot is never forced";
    EXPECT_TRUE(busy->IsReleaseRequested());
    // The order matters: the draw is finished first, then the effect is retired, and that frees
    // the slot because the release request has been waiting on it.
    busy->ClearSubmitted();
    busy->Retire(busy->layer);
    EXPECT_TRUE(busy->IsFree()) << "freed after its draw";

    // Playing is left out on purpose, so the slot has a kind and an owner but no effect. There is
    // nothing to wait for, and the release resets the slot directly without leaving a request
    // behind.
    balloons.UpdateHoverMarker(MarkersNode(501));
    CEffectSlot* ended = balloons.hoverMarker;
    ASSERT_NE(ended, nullptr);
    ASSERT_EQ(ended->effect, nullptr) << "its effect has ended";
    CBalloonManager::ReleaseMarker(balloons.hoverMarker);
    EXPECT_EQ(ended->kind, kFreeEffectKind);
    EXPECT_EQ(ended->owner, nullptr);
    EXPECT_FALSE(ended->IsReleaseRequested()) << "back to the empty state";

    // A slot that now carries another effect is that effect's: letting the marker go leaves it.
    CEffectSlot* other = nullptr;
    other = GetRenderManager()->PlayEffectAt(300, {1.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, &other, 0);
    ASSERT_NE(other, nullptr);
    // The hover pointer is made to lead to a slot started elsewhere, with kind 300 and the address
    // of another variable. Both differ from what a hover marker has, so this test does not show
    // which of the two ReleaseMarker goes by.
    balloons.hoverMarker = other;
    CBalloonManager::ReleaseMarker(balloons.hoverMarker);
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_FALSE(other->IsFree());
    EXPECT_FALSE(other->IsReleaseRequested());
}

// The marker takes its own-force kind when the city and the player's officer lead to the same
// force. Without a player officer there is nothing to compare with, and the ordinary kind is used.
TEST_F(MapMarkersTest, HoverMarkerKindFollowsThePlayersForce) {
    struct Case {
        const char* name;
        bool player;
        bool inForce;
        int kind;
    };
    const Case cases[] = {
        {"own city", true, true, CBalloonManager::kOwnHoverMarkerKind},
        {"another force's city", true, false, CBalloonManager::kHoverMarkerKind},
        {"no player officer", false, false, CBalloonManager::kHoverMarkerKind},
    };
    for (const Case& c : cases) {
        // City 0 is given once as a place and once as its road node. Both have to find the same
        // owner, so both must yield the same kind.
        for (const STargetRef& target : {MarkersPlace(0), MarkersNode(0)}) {
            // The forces of the previous turn are wiped first, so MakeForces has to follow the
            // reset. The row without a player relies on the reset alone.
            ResetGameData();
            ResetBalloonManager();
            ResetPlayRender();
            if (c.player) MakeForces(c.inForce);
            Balloons().UpdateHoverMarker(target);
            ASSERT_NE(Balloons().hoverMarker, nullptr) << c.name;
            EXPECT_EQ(Balloons().hoverMarker->kind, c.kind) << c.name << ", kind " << static_cast<int>(target.Kind());
        }
    }
}

// A change of kind ends the old slot and starts another; a change of target within one kind keeps
// the slot and moves it. The targets are picked to go through both paths in turn.
TEST_F(MapMarkersTest, HoverMarkerStandsOnTheCityOrNodeAndMovesOrRestarts) {
    // City 0 must belong to the player's force here. That gives its marker the own-force kind, so
    // going on to the ownerless node 500 is a change of kind and forces a restart.
    MakeForces(true);
    CBalloonManager& balloons = Balloons();

    balloons.UpdateHoverMarker(MarkersPlace(0));
    ASSERT_NE(balloons.hoverMarker, nullptr);
    const auto [cx, cz] = GetCityMapPosition(0);
    // Row 3 of the world matrix holds the position and the diagonal holds the scale, which is how
    // the marker tests read both from a slot.
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][0], static_cast<float>(cx)) << "a city's marker stands at its fixed place";
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][2], static_cast<float>(cz));
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[0][0], 1.2f);
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[1][1], 1.2f);
    MarkersStamp(balloons.hoverMarker);

    // Node 500 has no owner: another kind, so the city's marker goes and a new one starts.
    balloons.UpdateHoverMarker(MarkersNode(500));
    ASSERT_NE(balloons.hoverMarker, nullptr);
    EXPECT_EQ(balloons.hoverMarker->kind, CBalloonManager::kHoverMarkerKind);
    EXPECT_FALSE(MarkersStamped(balloons.hoverMarker)) << "started afresh";
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[0][0], 0.5f);
    vhgl::S_VECTOR4 node{};
    // The grid point repeats node 500's coordinates from kMarkersMap, so the two have to be
    // changed together.
    GridToWorldPosition(&node, SGridPoint{20000, 24000});
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][0], node.x);
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][2], node.z);
    MarkersStamp(balloons.hoverMarker);

    // Node 501, the same kind: the same slot moves there.
    CEffectSlot* moving = balloons.hoverMarker;
    // The pointer and the stamp are both checked afterwards: the pointer shows that the slot is
    // the same one, the stamp that it was not started again in between.
    balloons.UpdateHoverMarker(MarkersNode(501));
    EXPECT_EQ(balloons.hoverMarker, moving);
    EXPECT_TRUE(MarkersStamped(moving)) << "moved, not restarted";
    GridToWorldPosition(&node, SGridPoint{24000, 24000});
    EXPECT_FLOAT_EQ(moving->worldMatrix.m[3][0], node.x);

    // A target without a marker lets it go.
    balloons.UpdateHoverMarker(STargetRef::Force(kMarkersPlayerForce));
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_TRUE(MarkersLetGo(moving));
}

// The two markers would otherwise lie on top of each other. Hovering the selected target therefore
// removes the hover marker, even one that stood on a different target before.
TEST_F(MapMarkersTest, HoveringTheSelectedTargetShowsOnlyTheSelectionMarker) {
    CBalloonManager& balloons = Balloons();
    balloons.UpdateHoverMarker(MarkersNode(500));
    CEffectSlot* hover = balloons.hoverMarker;
    ASSERT_NE(hover, nullptr);

    // The selected target and its marker are both in place before the hover update runs, so that
    // update meets a finished selection.
    balloons.selected = MarkersPlace(0);
    balloons.UpdateSelectionMarker(balloons.selected);
    balloons.UpdateHoverMarker(MarkersPlace(0));
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_TRUE(MarkersLetGo(hover)) << "the old hover marker went";
    ASSERT_NE(balloons.selectionMarker, nullptr);
    EXPECT_EQ(balloons.selectionMarker->kind, CBalloonManager::kSelectionMarkerKind);
    EXPECT_FLOAT_EQ(balloons.selectionMarker->worldMatrix.m[0][0], 1.2f);
    // Index 0 is a real place, city 0, so an empty index has to be -1. The place index and the
    // army index exclude each other: setting one puts the other at -1.
    EXPECT_EQ(balloons.selectedPlaceIndex, 0);
    EXPECT_EQ(balloons.selectedArmyIndex, -1);
}

// Unlike the hover marker, which restarts on a change of kind, the selection marker restarts when
// its target's index changes. Nodes 500 and 501 show this, since a hover marker would just move
// between them.
TEST_F(MapMarkersTest, SelectionMarkerMovesOnTheSameIndexAndRestartsOnAnother) {
    CBalloonManager& balloons = Balloons();
    balloons.UpdateSelectionMarker(MarkersNode(500));
    ASSERT_NE(balloons.selectionMarker, nullptr);
    EXPECT_EQ(balloons.selectedPlaceIndex, 500);
    MarkersStamp(balloons.selectionMarker);
    // This x is put there to be overwritten. A slot that was kept but not moved would still show
    // -1 after the next update.
    balloons.selectionMarker->worldMatrix.m[3][0] = -1.0f;

    balloons.UpdateSelectionMarker(MarkersNode(500));
    ASSERT_NE(balloons.selectionMarker, nullptr);
    EXPECT_TRUE(MarkersStamped(balloons.selectionMarker)) << "the same node: moved";
    EXPECT_NE(balloons.selectionMarker->worldMatrix.m[3][0], -1.0f);

    balloons.UpdateSelectionMarker(MarkersNode(501));
    ASSERT_NE(balloons.selectionMarker, nullptr);
    EXPECT_FALSE(MarkersStamped(balloons.selectionMarker)) << "another node: restarted";
    EXPECT_EQ(balloons.selectedPlaceIndex, 501);
    EXPECT_EQ(balloons.selectedArmyIndex, -1);
    // The new slot is stamped again so that the step to the army can be told from a move.
    MarkersStamp(balloons.selectionMarker);

    // An army on city 0's node stands at the city's fixed place; its index is kept apart, so an
    // army of the same number as the marked node is still another target.
    GetGameData().gunzeis[501 % 1000].id = 501;
    // The record is filled under 501 % 1000, which is 501 here, while GetGunzeiFunc takes the
    // army's number itself.
    CGunzeiFunc* army = GetGunzeiFunc(501);
    army->flags |= gunzei_flag::kActive;
    army->SetCurrentNode(GetNode(0));
    balloons.UpdateSelectionMarker(STargetRef::Army(army));
    ASSERT_NE(balloons.selectionMarker, nullptr);
    EXPECT_FALSE(MarkersStamped(balloons.selectionMarker)) << "restarted for the army";
    // Node 501 was marked before and army 501 is marked now. Comparing bare numbers would see no
    // change; keeping two indexes lets the update notice it and restart.
    EXPECT_EQ(balloons.selectedArmyIndex, 501);
    EXPECT_EQ(balloons.selectedPlaceIndex, -1);
    const auto [cx, cz] = GetCityMapPosition(0);
    EXPECT_FLOAT_EQ(balloons.selectionMarker->worldMatrix.m[3][0], static_cast<float>(cx));
    EXPECT_FLOAT_EQ(balloons.selectionMarker->worldMatrix.m[3][2], static_cast<float>(cz));
    // Place and size come from different sources: the position is that of the city the army stands
    // on, but the scale is the army's 0.5 and not the city's 1.2.
    EXPECT_FLOAT_EQ(balloons.selectionMarker->worldMatrix.m[0][0], 0.5f);

    // The update clears the manager's pointer, so the slot is remembered here to check that it was
    // really let go.
    CEffectSlot* last = balloons.selectionMarker;
    balloons.UpdateSelectionMarker(STargetRef());
    EXPECT_EQ(balloons.selectionMarker, nullptr);
    EXPECT_TRUE(MarkersLetGo(last));
    EXPECT_EQ(balloons.selectedArmyIndex, -1);
    EXPECT_EQ(balloons.selectedPlaceIndex, -1);
}

// Towns, gates and the places of the fourth range are marked only as the map screen allows;
// where it does not, the marker stays as it was.
TEST_F(MapMarkersTest, MapScreenFiltersLeaveTownAndGateMarkersAsTheyWere) {
    // `screen` says whether the map screen is initialised, `overlay` goes into forcedDisplay and
    // `mode` into m_ScreenMode. `playerThere` puts the player's army on the place, and `marked` is
    // the expected outcome for both markers.
    struct Case {
        const char* name;
        std::uint32_t place;
        bool screen;
        std::uint8_t overlay;
        std::int32_t mode;
        bool playerThere;
        bool marked;
    };
    const Case cases[] = {
        {"town, no map screen", 60, false, 0, 0, false, true},
        {"town, a selection in progress", 60, true, 1, 0, false, true},
        {"town, elsewhere", 60, true, 0, 0, false, false},
        {"town, the player's place", 60, true, 0, 0, true, true},
        {"gate, no map screen", 360, false, 0, 0, false, true},
        {"gate, mode 9", 360, true, 0, 9, false, true},
        {"gate, mode 11", 360, true, 0, 11, false, true},
        {"gate, mode 0", 360, true, 0, 0, false, false},
        {"fourth range, mode 0", 380, true, 0, 0, false, false},
        {"fourth range, mode 9", 380, true, 0, 9, false, true},
    };
    for (const Case& c : cases) {
        ResetBalloonManager();
        ResetPlayRender();
        ResetMapScreen();
        ResetGameData();
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        // Without Init the filters do not apply, and towns and gates are marked freely. The rows
        // without a screen cover that, with overlay and mode left at 0.
        if (c.screen) screen.Init();
        screen.m_SystemButtonWin.forcedDisplay = c.overlay;
        screen.m_ScreenMode = c.mode;
        // The player's whereabouts are found through several records: the player's officer, his
        // location kind 3 with army 7, and that army's standing node. All of them must be filled
        // for the place to count as the player's.
        if (c.playerThere) {
            GetGameData().player.bushouId = kMarkersPlayer;
            CBushou& officer = GetGameData().bushous[kMarkersPlayer];
            officer.id = kMarkersPlayer;
            officer.locationKind = 3;
            officer.gunzeiOrButaiId = 7;
            GetGameData().gunzeis[7].id = 7;
            GetGunzeiFunc(7)->flags |= gunzei_flag::kActive;
            // The place number is used as a node id here, because a place and its road node share
            // one number in the test map.
            GetGunzeiFunc(7)->standingNode = GetNode(c.place);
        }
        CBalloonManager& balloons = Balloons();
        // A hover marker is first put on node 500, which the filters let through. Without it an
        // unchanged marker could not be told from one that was never there.
        balloons.UpdateHoverMarker(MarkersNode(500));
        CEffectSlot* before = balloons.hoverMarker;
        balloons.UpdateHoverMarker(MarkersPlace(c.place));
        balloons.UpdateSelectionMarker(MarkersPlace(c.place));
        if (c.marked) {
            EXPECT_NE(balloons.selectionMarker, nullptr) << c.name;
            ASSERT_NE(balloons.hoverMarker, nullptr) << c.name;
            float x = 0.0f;
            // Comparing x is enough to show that the marker left node 500: that node has grid x
            // 20000, while places 60, 360 and 380 have 24000, 28000 and 32000.
            GetPlaceFunc(c.place)->GetWorldPosition(&x, nullptr, nullptr);
            EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][0], x) << c.name;
        } else {
            EXPECT_EQ(balloons.hoverMarker, before) << c.name << ": the hover marker is not changed";
            EXPECT_FALSE(MarkersLetGo(before)) << c.name;
            // No selection marker existed before the call, so staying as it was means null for the
            // pointer and -1 for the index.
            EXPECT_EQ(balloons.selectionMarker, nullptr) << c.name;
            EXPECT_EQ(balloons.selectedPlaceIndex, -1) << c.name;
        }
    }
}

// A letter of kind 25 carried by the player's officer lets its target town be marked although the
// map screen would filter it out. Kind 24 with the same target does not.
TEST_F(MapMarkersTest, TownOfThePlayersWinningOverLetterIsMarked) {
    CGame& game = GetGameData();
    // The screen has to be initialised for this test to say anything, because without one a town
    // is marked whether or not there is a letter.
    GetStrategyWinMgr().Init();
    game.player.bushouId = kMarkersPlayer;
    game.bushous[kMarkersPlayer].id = kMarkersPlayer;
    game.bushous[kMarkersPlayer].ninmujouId = 12;
    game.ninmujous[12].id = 12;
    game.ninmujous[12].letterKind = 25;
    // The letter holds the town's own number, not its place number: town 0 is place 60, so the
    // hover update below uses 60.
    game.ninmujous[12].targetWord[0] = 0;
    Balloons().UpdateHoverMarker(MarkersPlace(60));
    EXPECT_NE(Balloons().hoverMarker, nullptr) << "town 0 is the letter's target";

    // A filtered target leaves the present marker as it was, so the marker from the first half
    // would stay. The manager is reset to start the second half with none.
    ResetBalloonManager();
    game.ninmujous[12].letterKind = 24;
    Balloons().UpdateHoverMarker(MarkersPlace(60));
    EXPECT_EQ(Balloons().hoverMarker, nullptr) << "a letter of another kind";
}

// Levels 3 and 4 are the two sides of the limit: at 3 both markers keep their slots, at 4 both are
// released. Levels 0 and 5 check the ends beyond them.
TEST_F(MapMarkersTest, RefreshReleasesBothMarkersFromZoomLevelFour) {
    for (const int level : {0, 3, 4, 5}) {
        ResetBalloonManager();
        ResetPlayRender();
        // Both markers are made at level 1 in every turn, so that the refresh has something to
        // keep or to let go. The level under test is set afterwards.
        PutMapCameraAtZoomLevel(1);
        CBalloonManager& balloons = Balloons();
        // RefreshMarkers takes no target, so the pointed and selected ones have to be in these two
        // fields before it is called.
        balloons.current = MarkersNode(500);
        balloons.selected = MarkersNode(501);
        balloons.UpdateHoverMarker(balloons.current);
        balloons.UpdateSelectionMarker(balloons.selected);
        CEffectSlot* hover = balloons.hoverMarker;
        CEffectSlot* selection = balloons.selectionMarker;
        ASSERT_NE(hover, nullptr);
        ASSERT_NE(selection, nullptr);

        PutMapCameraAtZoomLevel(level);
        balloons.RefreshMarkers();
        if (level >= 4) {
            EXPECT_EQ(balloons.hoverMarker, nullptr) << "level " << level;
            EXPECT_EQ(balloons.selectionMarker, nullptr) << "level " << level;
            EXPECT_TRUE(MarkersLetGo(hover));
            EXPECT_TRUE(MarkersLetGo(selection));
        } else {
            EXPECT_EQ(balloons.hoverMarker, hover) << "level " << level << ": followed, not restarted";
            EXPECT_EQ(balloons.selectionMarker, selection) << "level " << level;
        }
    }
}

// Three ways to end a selection: ResetSelection(true) hands it over to the pointed target,
// ResetSelection(false) drops both markers, and ClearSelection drops the selection but marks the
// pointed target again.
TEST_F(MapMarkersTest, ResetAndClearSelection) {
    CBalloonManager& balloons = Balloons();
    // Puts the hover marker on node 500 and the selection on 501. It is called again before each
    // step because the step before it changed the targets and the markers.
    const auto markBoth = [&balloons] {
        balloons.current = MarkersNode(500);
        balloons.selected = MarkersNode(501);
        balloons.UpdateHoverMarker(balloons.current);
        balloons.UpdateSelectionMarker(balloons.selected);
    };

    markBoth();
    balloons.ResetSelection(true);
    EXPECT_TRUE(balloons.selected.Equals(MarkersNode(500))) << "kept: the pointed target becomes the selection";
    EXPECT_NE(balloons.hoverMarker, nullptr);
    EXPECT_NE(balloons.selectionMarker, nullptr);

    markBoth();
    balloons.ResetSelection(false);
    EXPECT_TRUE(balloons.selected.IsNone());
    EXPECT_EQ(balloons.hoverMarker, nullptr);
    EXPECT_EQ(balloons.selectionMarker, nullptr);
    EXPECT_EQ(balloons.selectedPlaceIndex, -1);

    // Clearing lets the selection go and marks the pointed target again below level 4.
    markBoth();
    balloons.current = MarkersNode(501);
    // The pointed target is now node 501, which is also the selection, while the hover marker
    // still stands on 500. The selection has to be gone before the hover marker is updated;
    // otherwise 501 would count as selected and get no hover marker.
    balloons.ClearSelection();
    EXPECT_TRUE(balloons.selected.IsNone());
    EXPECT_EQ(balloons.selectionMarker, nullptr);
    EXPECT_EQ(balloons.selectedPlaceIndex, -1);
    ASSERT_NE(balloons.hoverMarker, nullptr) << "node 501 is no longer the selection";
    vhgl::S_VECTOR4 node{};
    GridToWorldPosition(&node, SGridPoint{24000, 24000});
    // Node 501 has grid x 24000 and node 500 has 20000, so this also shows that the marker moved
    // and is not the old one left behind.
    EXPECT_FLOAT_EQ(balloons.hoverMarker->worldMatrix.m[3][0], node.x);
}

// Flat ground two height steps up, looked at from above (8000, 2000) towards (8000, 8000).
class MapCursorMarkerTest : public MapMarkersTest {
protected:
    // The base fixture runs first because it resets shared state; the terrain and the view built
    // here have to come after it.
    void SetUp() override {
        MapMarkersTest::SetUp();
        terrain_ = std::make_unique<zorel::test::TestTerrain>(64, 64, 2);
        // The terrain is built two height steps high and ground_ repeats that in world units, so
        // the 2 in the line above and the 2.0f here belong together.
        ground_ = 2.0f * TerrainHeightStep();
        CView& view = GetMainView();
        view.SetClipPlanes(200.0f, 4190000.0f);  // the map camera's
        view.SetEye(vhgl::S_VECTOR4{8000.0f, 6000.0f, 2000.0f, 1.0f});
        view.SetTarget(vhgl::S_VECTOR4{8000.0f, ground_, 8000.0f, 1.0f});
        // The matrices are worked out from the planes, eye and target, so this call has to follow
        // the three setters.
        view.UpdateMatrices();
    }
    // Undone in the opposite order to SetUp, with the base fixture last.
    void TearDown() override {
        ResetMainView();
        terrain_.reset();
        MapMarkersTest::TearDown();
    }

    // The marker grows in step with its distance from the eye, measured to a spot 10 units above
    // the point. A distance of 11000 gives 2 and 5500 gives 1. The bounds of 0.01 and 100 are left
    // out, so this holds between them.
    static float ExpectedScale(const vhgl::S_VECTOR4& at) {
        const vhgl::S_VECTOR4& eye = GetMainView().eye;
        const float dx = at.x - eye.x;
        const float dy = at.y + 10.0f - eye.y;
        const float dz = at.z - eye.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) / 11000.0f * 2.0f;
    }

    std::unique_ptr<zorel::test::TestTerrain> terrain_;
    float ground_ = 0.0f;
};

// A cursor point on the screen is used as it is. One outside the view is replaced by the ground
// under the screen centre, and the new point is written back to the cursor point and to the
// pointed point.
TEST_F(MapCursorMarkerTest, StartsOnTheCursorPointOrTheGroundUnderTheScreenCentre) {
    struct Case {
        const char* name;
        vhgl::S_VECTOR4 cursor;
        bool onScreen;
    };
    // The eye is at z 2000 and looks towards z 8000. The second point lies far off to the side at
    // x -90000; the third, at z -20000, is behind the eye and must not count as visible even if
    // its projection falls within the screen.
    const Case cases[] = {
        {"on the screen", {7000.0f, 66.0f, 9000.0f, 1.0f}, true},
        {"far to the left", {-90000.0f, 66.0f, 9000.0f, 1.0f}, false},
        {"behind the eye", {8000.0f, 66.0f, -20000.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        ResetBalloonManager();
        CBalloonManager& balloons = Balloons();
        MapCursorPoint() = c.cursor;
        balloons.UpdateMarkerEffect(true);
        ASSERT_NE(balloons.cursorMarker, nullptr) << c.name;
        // Read after the update on purpose, because the update may have replaced the cursor point.
        // The checks below compare the marker with this value and not with the one put in.
        const vhgl::S_VECTOR4 at = MapCursorPoint();
        if (c.onScreen) {
            EXPECT_FLOAT_EQ(at.x, c.cursor.x) << c.name << ": the point stays";
            EXPECT_FLOAT_EQ(at.z, c.cursor.z) << c.name;
        } else {
            // The screen centre looks at the view's target.
            EXPECT_NEAR(at.x, 8000.0f, 30.0f) << c.name;
            // The ground is flat, so its height is known closely, while the spot where the line of
            // sight meets it is given 30 units of play in x and z.
            EXPECT_NEAR(at.y, ground_, 1.0f) << c.name;
            EXPECT_NEAR(at.z, 8000.0f, 30.0f) << c.name;
            EXPECT_FLOAT_EQ(balloons.pointedPoint.x, at.x) << c.name << ": the pointed point follows";
            EXPECT_FLOAT_EQ(balloons.pointedPoint.z, at.z) << c.name;
        }
        EXPECT_EQ(balloons.cursorMarker->kind, CBalloonManager::kCursorMarkerKind);
        EXPECT_FLOAT_EQ(balloons.cursorMarker->worldMatrix.m[3][0], at.x) << c.name;
        EXPECT_FLOAT_EQ(balloons.cursorMarker->worldMatrix.m[3][2], at.z) << c.name;
        EXPECT_NEAR(balloons.cursorMarker->worldMatrix.m[0][0], ExpectedScale(at), 1e-4f) << c.name;
        CBalloonManager::ReleaseMarker(balloons.cursorMarker);
    }
}

// The scale is held between 0.01 and 100, whatever the distance.
TEST_F(MapCursorMarkerTest, ScaleIsKeptWithinItsBounds) {
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const vhgl::S_VECTOR4 target = GetMainView().target;
    // Gives the point at t on the line of sight, with the eye at 0 and the target at 1. Points on
    // that line stay in the middle of the screen, so the update does not replace them.
    const auto along = [&eye, &target](float t) {
        return vhgl::S_VECTOR4{eye.x + (target.x - eye.x) * t, eye.y + (target.y - eye.y) * t,
                               eye.z + (target.z - eye.z) * t, 1.0f};
    };
    // Far out along the line of sight: the scale would be above 100.
    MapCursorPoint() = along(80.0f);
    // Taking the ground as height 0, eye and target are about 8485 apart. At t = 80 that makes
    // about 679000, and 679000 / 11000 * 2 is about 123, which is cut to 100. The point is still
    // nearer than the far plane at 4190000.
    Balloons().UpdateMarkerEffect(true);
    ASSERT_NE(Balloons().cursorMarker, nullptr);
    EXPECT_FLOAT_EQ(Balloons().cursorMarker->worldMatrix.m[0][0], 100.0f);
    EXPECT_FLOAT_EQ(Balloons().cursorMarker->worldMatrix.m[1][1], 100.0f);
    CBalloonManager::ReleaseMarker(Balloons().cursorMarker);

    // Right at the eye, with no ground to pick instead: the scale would be near 0.
    terrain_.reset();
    // The 10 units taken off here cancel the 10 that the scale adds to the point's height. The
    // distance becomes 0, and the scale is raised from 0 to the lower bound.
    MapCursorPoint() = vhgl::S_VECTOR4{eye.x, eye.y - 10.0f, eye.z, 1.0f};
    Balloons().UpdateMarkerEffect(true);
    ASSERT_NE(Balloons().cursorMarker, nullptr);
    EXPECT_FLOAT_EQ(Balloons().cursorMarker->worldMatrix.m[0][0], 0.01f);
}

// UpdateMarkerEffect(false) treats a busy slot differently from ReleaseMarker. It keeps the
// pointer and sets markerReleasePending, and the map screen's draw pass repeats the attempt until
// the slot is no longer busy.
TEST_F(MapCursorMarkerTest, BusyCursorMarkerIsReleasedOnALaterFrame) {
    CBalloonManager& balloons = Balloons();
    MapCursorPoint() = vhgl::S_VECTOR4{7000.0f, 0.0f, 9000.0f, 1.0f};
    balloons.UpdateMarkerEffect(true);
    CEffectSlot* slot = balloons.cursorMarker;
    ASSERT_NE(slot, nullptr);
    balloons.UpdateMarkerEffect(true);
    EXPECT_EQ(balloons.cursorMarker, slot) << "one cursor marker at a time";

    // An effect instance together with the submitted flag makes the slot busy, so hiding the
    // marker cannot let it go at once.
    Playing(slot);
    slot->flags |= kEffectSlotSubmitted;
    balloons.UpdateMarkerEffect(false);
    EXPECT_EQ(balloons.cursorMarker, slot) << "busy: only marked for a later frame";
    EXPECT_EQ(balloons.markerReleasePending, 1);
    EXPECT_NE(slot->effect, nullptr);

    // The map screen's draw pass tries again while the slot is busy, and lets it go once it is not.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The map screen has not been initialised in this test. The pending release is handled by its
    // draw pass all the same.
    screen.DrawPass();
    EXPECT_EQ(balloons.cursorMarker, slot);
    EXPECT_EQ(balloons.markerReleasePending, 1);
    // Once the draw is done the next pass succeeds, which clears the pointer and the pending flag
    // together.
    slot->ClearSubmitted();
    screen.DrawPass();
    EXPECT_EQ(balloons.cursorMarker, nullptr);
    EXPECT_EQ(balloons.markerReleasePending, 0);
    EXPECT_TRUE(MarkersLetGo(slot));

    // Showing it again drops a pending release.
    balloons.markerReleasePending = 1;
    // If the flag stayed set, the next draw pass would take away the marker that has just been
    // shown.
    balloons.UpdateMarkerEffect(true);
    EXPECT_EQ(balloons.markerReleasePending, 0);
    EXPECT_NE(balloons.cursorMarker, nullptr);
}

// The layer set is a local object, yet changing its focus reaches the global balloon manager. Both
// SetFocus, even with null, and ClearFocus have this effect.
TEST_F(MapCursorMarkerTest, MovingTheWindowFocusLetsTheCursorMarkerGo) {
    CBalloonManager& balloons = Balloons();
    MapCursorPoint() = vhgl::S_VECTOR4{7000.0f, 0.0f, 9000.0f, 1.0f};
    balloons.UpdateMarkerEffect(true);
    ASSERT_NE(balloons.cursorMarker, nullptr);
    CWindowLayerSet layers;
    layers.SetFocus(nullptr);
    EXPECT_EQ(balloons.cursorMarker, nullptr);

    // The first focus change removed the marker, so it is shown again to give ClearFocus something
    // to let go.
    balloons.UpdateMarkerEffect(true);
    ASSERT_NE(balloons.cursorMarker, nullptr);
    layers.ClearFocus();
    EXPECT_EQ(balloons.cursorMarker, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The road-node plates

// Five nodes of their own: 600 and 601 (with info bytes) joined by a closed road, 601 and 602 by
// an open one, 603 and 604 by a road closed to the player's force.
constexpr const char* kPlatesMap =
    "target 600 3000 5000 kind=1\ntarget 601 5000 5000 kind=1\ntarget 602 7000 5000\n"
    "target 603 3000 7000 kind=1\ntarget 604 5000 7000 kind=1\n"
    "point a 4000 5000\npoint b 6000 5000\npoint c 4000 7000\n"
    "road 600 a 601 flags=0x10\nroad 601 b 602\nroad 603 c 604 flags=0x02\n";

// A ramp along x (twelve height steps a grid point) over 16 x 16 cells, every cell seen; the
// stage's node plates drawing into a figure table of the test's own.
class NodePlatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBalloonManager();
        ResetMapCamera();
        terrain_ = std::make_unique<zorel::test::TestTerrain>(16, 16);
        // 16 cells need 17 points a side, hence the <=. The highest point is 16 * 12 = 192, which
        // fits the 8-bit height; a step of 16 would reach 256 and wrap to 0.
        for (std::uint32_t i = 0; i <= 16; ++i) {
            for (std::uint32_t j = 0; j <= 16; ++j) terrain_->Point(i, j).height = static_cast<std::uint8_t>(i * 12);
        }
        mask_.assign(201600, 0xFF);
        // The terrain description gets a bare pointer into mask_. The vector must stay alive and
        // keep its buffer while the pointer is set; a later assign of the same size reuses that
        // buffer.
        terrain_->Desc().cellVisibilityMask = mask_.data();
        ASSERT_TRUE(LoadRoadGraph(kPlatesMap));
        // The plates belong to the global stage, so they are lent this fixture's terrain and
        // figure table for the length of one test.
        CNodeMarker& plates = GetStage().nodeMarker;
        plates.terrain = &terrain_->Desc();
        plates.figures = &figures_;
    }
    void TearDown() override {
        // The stage outlives the fixture, so the pointers into the fixture's members are taken
        // back before those members are destroyed.
        CNodeMarker& plates = GetStage().nodeMarker;
        plates.terrain = nullptr;
        plates.figures = nullptr;
        plates.texture = nullptr;
        // UpdateSize leaves the size alone when the camera is far away, so a size left by one test
        // could carry over into the next. It is put back to 300 here.
        plates.size = 300.0f;
        ResetBalloonManager();
        ResetMapTargets();
        ClearRoadGraph();
        terrain_->Desc().cellVisibilityMask = nullptr;
        terrain_.reset();
        ResetMapCamera();
    }

    static CNodeMarker& Plates() { return GetStage().nodeMarker; }
    // The surface is the higher of the ground's height and the cell's own height, so where water
    // stands above the ground it is the water that counts.
    static float Surface(float x, float z) {
        return std::max(GetTerrainHeightAt(x, z), GetTerrainCellHeight(GetStageDesc(), x, z));
    }

    std::unique_ptr<zorel::test::TestTerrain> terrain_;
    std::vector<std::uint8_t> mask_;
    CFigureManager figures_;
};

TEST_F(NodePlatesTest, PlateGrowsWithTheCameraDistanceUpToLevelTwo) {
    struct Case {
        float distance;
        float size;
    };
    // The size runs in two straight stretches: 150 to 300 between distances 3700 and 11000, then
    // 300 to 600 up to 24000. The rows at 7350 and 17500 are the midpoints, giving 225 and 450.
    const Case cases[] = {{3700.0f, 150.0f}, {7350.0f, 225.0f}, {11000.0f, 300.0f}, {17500.0f, 450.0f}, {24000.0f, 600.0f}};
    for (const Case& c : cases) {
        MapCamera().distance = c.distance;
        Plates().UpdateSize();
        EXPECT_FLOAT_EQ(Plates().size, c.size) << c.distance;
        EXPECT_FLOAT_EQ(Plates().cameraDistance, c.distance);
    }
    // Beyond level 2 the plate keeps the size it had.
    for (const float far : {48000.0f, 300000.0f}) {
        // The 600 expected here is what the last row above left behind, so that row has to remain
        // the last one.
        MapCamera().distance = far;
        Plates().UpdateSize();
        EXPECT_FLOAT_EQ(Plates().size, 600.0f) << far;
    }
}

TEST_F(NodePlatesTest, PlateRisesFromTheNodesGroundToTheHighestGroundNextToIt) {
    // Node 601 lies on the ramp: its ground 1.5 units further along x is the highest of the nine.
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{5000, 5000});
    // The plate is lifted 0.1 above the surface, and both expected heights include that.
    const float h0 = Surface(at.x, at.z) + 0.1f;
    const float hmax = Surface(at.x + 1.5f, at.z) + 0.1f;
    // Makes sure that the ramp is steep enough at this node; with nearly equal heights the rows
    // below could not tell one from the other.
    ASSERT_GT(hmax, h0 + 1.0f);
    struct Case {
        float distance;
        float y;
    };
    // The height moves from h0 at distance 3700 to hmax at 11000 and is held at the ends. For 7350
    // the share is (7350 - 3700) / (11000 - 3700) = 0.5, halfway between the two.
    const Case cases[] = {{2000.0f, h0}, {3700.0f, h0}, {7350.0f, (h0 + hmax) / 2.0f}, {11000.0f, hmax}, {60000.0f, hmax}};
    for (const Case& c : cases) {
        // Emptying the table by its count makes the next plate land at index 0, where the checks
        // look for it.
        figures_.count = 0;
        MapCamera().distance = c.distance;
        Plates().AddMarker(GetNode(601), false, false);
        ASSERT_EQ(figures_.count, 1u) << c.distance;
        EXPECT_NEAR(figures_.figures[0].position.y, c.y, 1e-3f) << c.distance;
        EXPECT_FLOAT_EQ(figures_.figures[0].position.x, at.x);
        EXPECT_FLOAT_EQ(figures_.figures[0].position.z, at.z);
    }

    // Water over the ground: the plate lies on the water.
    terrain_->Coarse(5000 / 512 / 4, 5000 / 512 / 4) = 200;
    // The line above works in whole numbers: 5000 / 512 is 9 and 9 / 4 is 2, so it raises the
    // coarse cell 2, 2 in which node 601 lies.
    figures_.count = 0;
    // At 3700 the plate takes the height at the node itself with no share of its neighbours, so
    // the expected value is simply the water height there plus 0.1.
    MapCamera().distance = 3700.0f;
    Plates().AddMarker(GetNode(601), false, false);
    ASSERT_EQ(figures_.count, 1u);
    EXPECT_NEAR(figures_.figures[0].position.y, GetTerrainCellHeight(GetStageDesc(), at.x, at.z) + 0.1f, 1e-3f);
}

TEST_F(NodePlatesTest, PlateIsAFlatWhiteFigureOfTheMarkerSize) {
    // 11000 is the distance that gives a size of 300. TearDown also restores 300, so this test
    // does not tell whether AddMarker worked the size out itself.
    MapCamera().distance = 11000.0f;
    Plates().AddMarker(GetNode(601), false, false);
    ASSERT_EQ(figures_.count, 1u);
    const SFigureRecordEx& plate = figures_.figures[0];
    EXPECT_FLOAT_EQ(plate.scale.x, 300.0f);
    EXPECT_FLOAT_EQ(plate.scale.y, 300.0f);
    EXPECT_FLOAT_EQ(plate.scale.z, 300.0f);
    EXPECT_FLOAT_EQ(plate.scale.w, 1.0f);
    // With components of at most 1, a sum of 4 means that each of them is 1: opaque white.
    EXPECT_FLOAT_EQ(plate.color.x + plate.color.y + plate.color.z + plate.color.w, 4.0f);
    EXPECT_EQ(plate.pulseMode, -1);
    EXPECT_EQ(plate.blendSelect, 0);
    // Turned a quarter back about x, so that the plane lies flat on the ground.
    EXPECT_NEAR(plate.rotation.m[1][2], -1.0f, 1e-6f);
    EXPECT_NEAR(plate.rotation.m[2][1], 1.0f, 1e-6f);
    // The light is set on the figure table and not on the single plate, so it applies to the pass
    // as a whole.
    EXPECT_FLOAT_EQ(figures_.passLightVector.y, -1.0f);
    EXPECT_FLOAT_EQ(figures_.passLightVector.w, 1.0f);
    EXPECT_FLOAT_EQ(figures_.passLightScale, 1.0f);
}

TEST_F(NodePlatesTest, PlateOnlyOverACellInSight) {
    MapCamera().distance = 11000.0f;
    // The mask keeps its size, so the terrain description still points at the same bytes.
    mask_.assign(mask_.size(), 0);
    Plates().AddMarker(GetNode(601), false, false);
    EXPECT_EQ(figures_.count, 0u) << "the node's cell is not in sight";
    mask_.assign(mask_.size(), 0xFF);
    Plates().AddMarker(GetNode(601), false, false);
    EXPECT_EQ(figures_.count, 1u);
    // A node far beyond the map's cells is never drawn, whatever the mask says.
    CNode* node = GetNode(602);
    const std::int32_t x = node->x;
    // About a thousand million units along x is far outside the 16 cells. The mask is all 0xFF at
    // this point, so the node has to be turned down by its position before the mask is consulted.
    node->x = 1 << 30;
    Plates().AddMarker(node, false, false);
    // The node belongs to the loaded road graph, so its x is put back before anything else uses
    // it.
    node->x = x;
    EXPECT_EQ(figures_.count, 1u);
}

TEST_F(NodePlatesTest, PlateStyleByInfoByteCurrentAndHighlight) {
    struct Case {
        std::uint32_t node;
        bool highlightAll;
        bool isCurrent;
        std::int32_t style;
    };
    // The rows show an order of precedence: a node without an info byte gets style 0 whatever else
    // is asked, then the current node gets 2, and then highlighting gives 1.
    const Case cases[] = {
        {602, true, true, 0},    // no info byte: always the normal plate
        {601, false, true, 2},   // the current node
        {601, true, true, 2},    //
        {601, true, false, 1},   // every node highlighted
        {601, false, false, 0},  //
    };
    // The test needs some non-null address that it can recognise again. It compares the pointer
    // and does not use what it leads to, and TearDown sets it back to null.
    vhgl::CDX9TexContext* const texture = reinterpret_cast<vhgl::CDX9TexContext*>(&mask_);
    Plates().texture = texture;
    for (const Case& c : cases) {
        figures_.count = 0;
        Plates().AddMarker(GetNode(c.node), c.highlightAll, c.isCurrent);
        ASSERT_EQ(figures_.count, 1u);
        EXPECT_EQ(figures_.figures[0].textureIndex, c.style) << c.node << " " << c.highlightAll << c.isCurrent;
        EXPECT_EQ(figures_.figures[0].texture, texture);
    }
}

// A node gets a plate when a road open to the player's force leads to it. Of the three roads in
// kPlatesMap that is the one between 601 and 602, so two plates are expected.
TEST_F(NodePlatesTest, DrawnForNodesWithAnOpenRoadOnlyAndWithoutATexture) {
    CBalloonManager& balloons = GetBalloonManager();
    balloons.current = MarkersNode(601);
    balloons.DrawNodeMarkers();
    EXPECT_EQ(figures_.count, 0u) << "only while a selection asks for them";

    // The current node is set in both calls; this flag is the single change between drawing
    // nothing and drawing two plates.
    balloons.showNodeMarkers = 1;
    balloons.DrawNodeMarkers();
    ASSERT_EQ(figures_.count, 2u) << "600 has only a closed road, 603 and 604 one closed to the player";
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{5000, 5000});
    EXPECT_FLOAT_EQ(figures_.figures[0].position.x, at.x) << "601";
    // Node 601 has an info byte and is the current one, hence style 2. Node 602 has no info byte
    // and gets the normal plate, style 0.
    EXPECT_EQ(figures_.figures[0].textureIndex, 2) << "the current node";
    GridToWorldPosition(&at, SGridPoint{7000, 5000});
    EXPECT_FLOAT_EQ(figures_.figures[1].position.x, at.x) << "602";
    EXPECT_EQ(figures_.figures[1].textureIndex, 0);
    for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(figures_.figures[i].texture, nullptr) << "drawn plain";
}

// The plate texture pack read whole from the data archive, through a headless device.
class NodePlateTextureTest : public zorel::test::StageFixture {};

TEST_F(NodePlateTextureTest, LoadsTheThreePlatesOrNone) {
    OpenArchive({{CNodeMarker::kTextureEntry, zorel::test::TexturePack(3)}});
    MakeDevice();
    // Measured after the device is made and before the texture is loaded, so the comparison at the
    // end covers the texture alone.
    const std::int32_t before = DeviceMemory();
    // A marker object of the test's own, so the stage's plates are left untouched.
    CNodeMarker plates;
    ASSERT_TRUE(plates.LoadTexture());
    ASSERT_NE(plates.texture, nullptr);
    EXPECT_EQ(plates.texture->GetCount(), 3u) << "normal, highlighted and current";
    plates.Release();
    EXPECT_EQ(plates.texture, nullptr);
    EXPECT_EQ(DeviceMemory(), before) << "the texture went back with the release";
}

TEST_F(NodePlateTextureTest, MissingPackLeavesNoTexture) {
    // The archive itself opens, but it holds just entry 1 and no plate pack. This tests a missing
    // entry, not a missing archive.
    OpenArchive({{1, "x"}});
    MakeDevice();
    CNodeMarker plates;
    EXPECT_FALSE(plates.LoadTexture());
    EXPECT_EQ(plates.texture, nullptr);
}

// The demo's markers: the effects of kinds 14, 15, 16 and 71 and the three plates.
TEST_F(NodePlateTextureTest, TheDemoHoldsTheMarkersEffectsAndPlates) {
    std::string error;
    // The demo archive has to be in the test's folder before InitDataArchive opens it.
    ASSERT_TRUE(zorel::test::CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    constexpr int kMarkersEffectsEntry = 1070;
    const std::uint32_t size = GetArchiveEntrySize(kMarkersEffectsEntry);
    // A size of 0 means there is no such entry, and loading is then skipped. The assertion below
    // reports both cases in the same way.
    void* loaded = size != 0 ? LoadArchiveEntry(kMarkersEffectsEntry, nullptr, 0, 0) : nullptr;
    ASSERT_NE(loaded, nullptr);
    // The entry is copied into a string and its heap block is freed at once, so the assertions
    // further down can leave the test early without leaking it.
    const std::string pack(static_cast<const char*>(loaded), size);
    GameHeapFree(loaded);
    // Reads a 32-bit word, copying it so that alignment does not matter. Past the end of the pack
    // it gives 0, so a pack that is too short yields an empty effect and fails the size check
    // instead of reading outside the string.
    const auto word = [&pack](std::size_t at) {
        std::uint32_t v = 0;
        if (at + 4 <= pack.size()) std::memcpy(&v, pack.data() + at, 4);
        return v;
    };
    for (const int kind : {14, 15, 16, 71}) {
        // The pack starts with 4 bytes, followed by 8 bytes for each kind: the effect's offset and
        // then its size. For kind 14 the offset is read at 4 + 8 * 14 = 116 and the size at 120.
        const std::string effect = pack.substr(word(4 + 8 * std::size_t(kind)), word(8 + 8 * std::size_t(kind)));
        ASSERT_GE(effect.size(), 4u) << kind;
        EXPECT_EQ(effect.substr(0, 4), "XF1G") << kind;
    }

    MakeDevice();
    // The archive opened above is still in use, so the plates come from the demo's own data and
    // not from a pack made for the test.
    CNodeMarker plates;
    ASSERT_TRUE(plates.LoadTexture());
    EXPECT_EQ(plates.texture->GetCount(), 3u);
    plates.Release();
}

}  // namespace
