// The army figure manager over the march's small world: its pools, the visibility pass (scale,
// fades, the map figures switched off), the far markers, the pick and the disbanding of armies.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/scene/camera.h"
#include "engine/system/allocator.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage_position.h"
#include "tests/march/march_fixture.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

class FigureManagerTest : public MarchTest {
protected:
    void SetUp() override {
        ResetGunzeiManager();
        ResetMapScreen();
        MarchTest::SetUp();
        ASSERT_TRUE(figureHeap_.InitHeap(figureBlock_.data(), figureBlock_.size(), 4, 4, 16));
        ASSERT_TRUE(Figures().Init(&figureHeap_));
    }
    void TearDown() override {
        ResetGunzeiManager();
        MarchTest::TearDown();
        figureHeap_.DetachHeap();
        ResetMapScreen();
    }

    static CGunzeiManager& Figures() { return GetGunzeiManager(); }

    // The army's world point, as the manager finds it.
    static vhgl::S_VECTOR4 WorldOf(const CGunzeiFunc& army) {
        SGridPoint p;
        army.GetPosition(&p.x, &p.z);
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, p);
        return world;
    }
    // A camera straight above the point at the distance, looking down on it.
    void LookDownOn(const vhgl::S_VECTOR4& point, float distance) {
        camera_.SetLookAt({point.x, point.y + distance, point.z, 1.0f}, point, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f,
                          0.6f, 1.0f, 1000000.0f, 16.0f / 9.0f, 1.0f);
    }
    // An army of force 0 launched at city 0 toward city 1, with its formation.
    CGunzeiFunc* MarchingArmy(std::uint16_t index = 1) {
        CGunzeiFunc* army = Launch(index, 0, 0, STargetRef::Place(GetPlaceFunc(1)));
        if (army != nullptr && army->figure == nullptr) army->figure = Figures().AcquireFormation(army);
        return army;
    }

    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(24u << 20);
    vhgl::CMemoryAllocator figureHeap_;
    vhgl::CCamera camera_;
};

TEST_F(FigureManagerTest, InitFailsOnASmallHeapAndReleaseGivesEverythingBack) {
    std::vector<std::uint8_t> small(64u << 10);
    vhgl::CMemoryAllocator tiny;
    ASSERT_TRUE(tiny.InitHeap(small.data(), small.size(), 4, 4, 16));
    EXPECT_FALSE(Figures().Init(&tiny));
    Figures().Release();
    EXPECT_EQ(tiny.GetUsedSize(), 0);
    tiny.DetachHeap();

    ASSERT_TRUE(Figures().Init(&figureHeap_));
    EXPECT_GT(figureHeap_.GetUsedSize(), 0);
    Figures().Release();
    EXPECT_EQ(figureHeap_.GetUsedSize(), 0);
    EXPECT_EQ(Figures().AcquireFormation(GetGunzeiFunc(3)), nullptr) << "no formations without the pools";
}

// 700 formations; an army beyond them shows nothing until one comes back.
TEST_F(FigureManagerTest, ThePoolHoldsSevenHundredFormations) {
    for (std::uint32_t i = 0; i < kGunzeiFormationCapacity; ++i) {
        ASSERT_NE(Figures().AcquireFormation(GetGunzeiFunc(i)), nullptr) << i;
    }
    EXPECT_EQ(Figures().FormationCount(), kGunzeiFormationCapacity);
    EXPECT_EQ(Figures().AcquireFormation(GetGunzeiFunc(700)), nullptr);

    CGunzeiFormation* back = Figures().FirstFormation()->next;
    EXPECT_EQ(back->army, GetGunzeiFunc(1));
    Figures().ReleaseFormation(back);
    EXPECT_EQ(back->army, nullptr);
    EXPECT_EQ(Figures().FormationCount(), kGunzeiFormationCapacity - 1);
    CGunzeiFormation* again = Figures().AcquireFormation(GetGunzeiFunc(700));
    EXPECT_EQ(again, back) << "the freed formation is the next one given";
    EXPECT_EQ(Figures().FormationCount(), kGunzeiFormationCapacity);
}

// An army that already has a formation gives it back before it takes another.
TEST_F(FigureManagerTest, AcquiringAgainReleasesTheOldFormation) {
    CGunzeiFunc* army = GetGunzeiFunc(4);
    army->figure = Figures().AcquireFormation(army);
    ASSERT_NE(army->figure, nullptr);
    CGunzeiFormation* second = Figures().AcquireFormation(army);
    ASSERT_NE(second, nullptr);
    army->figure = second;
    EXPECT_EQ(Figures().FormationCount(), 1u);
    EXPECT_EQ(second->army, army);
}

// Scale 0.5 + (clamp(d, 30, 300) - 30) x 3.8 / 270 for a valid army.
TEST_F(FigureManagerTest, ScaleFollowsTheCameraDistance) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->figure, nullptr);
    const struct {
        float distance;
        float scale;
    } cases[] = {{20.0f, 0.5f}, {30.0f, 0.5f}, {165.0f, 2.4f}, {300.0f, 4.3f}, {3000.0f, 4.3f}};
    for (const auto& c : cases) {
        LookDownOn(WorldOf(*army), c.distance);
        Figures().UpdateVisibility(&camera_);
        ASSERT_EQ(Figures().VisibleCount(), 1u) << c.distance;
        EXPECT_NEAR(army->figure->scale, c.scale, 1e-4f) << c.distance;
        EXPECT_NEAR(army->figure->cameraDistance, c.distance, 0.01f);
    }
}

TEST_F(FigureManagerTest, TheFormationOfALostArmyShrinksTwoPercentAFrame) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    LookDownOn(WorldOf(*army), 300.0f);
    Figures().UpdateVisibility(&camera_);
    CGunzeiFormation* formation = army->figure;
    ASSERT_NEAR(formation->scale, 4.3f, 1e-4f);

    army->flags &= ~gunzei_flag::kActive;
    Figures().UpdateVisibility(&camera_);
    EXPECT_NE(formation->flags & formation_flag::kFading, 0) << "a lost army's formation fades out";
    ASSERT_EQ(Figures().VisibleCount(), 1u);
    EXPECT_NEAR(formation->scale, 4.3f * 0.98f, 1e-4f);
    Figures().UpdateVisibility(&camera_);
    EXPECT_NEAR(formation->scale, 4.3f * 0.98f * 0.98f, 1e-4f);
}

// Visible in view and within reach; hidden behind the camera, on restricted roads only, and while
// the map figures are off.
TEST_F(FigureManagerTest, VisibilityByViewReachAndSwitch) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    CGunzeiFormation* formation = army->figure;
    const vhgl::S_VECTOR4 p = WorldOf(*army);

    LookDownOn(p, 1000.0f);
    Figures().UpdateVisibility(&camera_);
    EXPECT_NE(formation->flags & formation_flag::kVisible, 0);
    EXPECT_NE(formation->flags & formation_flag::kShown, 0);
    EXPECT_EQ(formation->flags & formation_flag::kFar, 0);
    EXPECT_EQ(formation->detail, 1);

    // Looking away: the formation starts its fade-out and stays while it is not finished.
    LookDownOn({p.x + 20000.0f, p.y, p.z, 1.0f}, 1000.0f);
    Figures().UpdateVisibility(&camera_);
    EXPECT_EQ(formation->flags & formation_flag::kVisible, 0);
    EXPECT_NE(formation->flags & formation_flag::kFading, 0);

    // The far zoom: every army in view at any distance, flagged far, drawn as a marker.
    LookDownOn(p, 100000.0f);
    Figures().UpdateVisibility(&camera_);
    EXPECT_NE(formation->flags & formation_flag::kVisible, 0);
    EXPECT_NE(formation->flags & formation_flag::kFar, 0);
    EXPECT_EQ(formation->detail, 0);
    EXPECT_EQ(formation->flags & formation_flag::kFading, 0) << "coming back it fades in";

    ArmyMarkersShown = 0;
    Figures().UpdateVisibility(&camera_);
    EXPECT_EQ(formation->flags & formation_flag::kVisible, 0);
    ArmyMarkersShown = 1;
}

TEST_F(FigureManagerTest, AnArmyOnRestrictedRoadsOnlyIsHidden) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    LookDownOn(WorldOf(*army), 1000.0f);
    RouteList routes;
    ListNodeRoutes(army->GetCurrentNode(), &routes);
    ASSERT_FALSE(routes.empty());
    for (CRouteData* route : routes) route->bytes[0] |= CRouteData::kRestricted;
    Figures().UpdateVisibility(&camera_);
    EXPECT_EQ(army->figure->flags & formation_flag::kVisible, 0);
    EXPECT_EQ(Figures().VisibleCount(), 0u);
}

// While the system menu covers the map every figure goes; closing it the formations fade back in.
TEST_F(FigureManagerTest, TheSystemMenuDestroysEveryFigureAndTheyFadeBackIn) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    CGunzeiFormation* formation = army->figure;
    LookDownOn(WorldOf(*army), 1000.0f);
    Figures().UpdateVisibility(&camera_);
    ASSERT_NE(formation->flags & formation_flag::kShown, 0);

    ArmyMarkersShown = 0;
    Figures().PruneFormations();
    for (const std::int32_t id : formation->soldierFigures) EXPECT_EQ(id, -1);
    EXPECT_EQ(formation->pairedFigure, -1);
    Figures().UpdateVisibility(&camera_);
    EXPECT_EQ(formation->flags & formation_flag::kVisible, 0);
    EXPECT_NE(formation->flags & formation_flag::kFading, 0) << "it fades out";
    // The fade-out ran out while the menu was open.
    formation->fadeTimer = formation->fadeLength;
    Figures().PruneFormations();
    Figures().UpdateVisibility(&camera_);
    EXPECT_EQ(formation->flags & formation_flag::kShown, 0);
    EXPECT_EQ(formation->formationSlot, kNoFormationSlot) << "its squads went back";
    EXPECT_EQ(Figures().VisibleCount(), 0u);
    EXPECT_EQ(Figures().FormationCount(), 1u) << "the formation itself stays";

    ArmyMarkersShown = 1;
    Figures().PruneFormations();
    Figures().UpdateVisibility(&camera_);
    EXPECT_NE(formation->flags & formation_flag::kVisible, 0);
    EXPECT_EQ(formation->flags & formation_flag::kFading, 0);
    EXPECT_EQ(formation->fadeLength, CGunzeiFormation::kFadeMs) << "a 500 ms fade-in";
    EXPECT_EQ(formation->fadeTimer, 0);
}

// On screen the disbanded army's formation fades out over 500 ms before it returns to the pool;
// off screen it goes at once.
TEST_F(FigureManagerTest, ADisbandedArmyFadesOnScreenAndGoesAtOnceOffScreen) {
    CGunzeiFunc* shown = MarchingArmy(1);
    CGunzeiFunc* away = MarchingArmy(2);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(away, nullptr);
    LookDownOn(WorldOf(*shown), 1000.0f);
    Figures().UpdateVisibility(&camera_);
    away->figure->flags &= static_cast<std::uint16_t>(~formation_flag::kVisible);
    ASSERT_EQ(Figures().FormationCount(), 2u);

    DismissGunzeiFormation(away);
    EXPECT_EQ(away->figure, nullptr);
    EXPECT_EQ(Figures().FormationCount(), 1u) << "off screen: back to the pool at once";

    CGunzeiFormation* formation = shown->figure;
    DismissGunzeiFormation(shown);
    EXPECT_EQ(shown->figure, formation);
    EXPECT_EQ(formation->flags & (formation_flag::kDismissed | formation_flag::kFading),
              formation_flag::kDismissed | formation_flag::kFading);
    EXPECT_EQ(formation->fadeLength, CGunzeiFormation::kFadeMs);
    EXPECT_EQ(formation->pendingEffect, CGunzeiFormation::kNoEffect) << "the disband effect was played";

    // 400 ms on it is still there; at 500 ms its fade has ended and the next update frees it.
    for (int frame = 0; frame < 25; ++frame) (void)Figures().Update(16, &camera_);
    EXPECT_EQ(Figures().FormationCount(), 1u);
    for (int frame = 0; frame < 8; ++frame) (void)Figures().Update(16, &camera_);
    EXPECT_EQ(Figures().FormationCount(), 0u);
    EXPECT_EQ(shown->figure, nullptr);
}

// Formations close together (Manhattan below 410) are numbered 1, 2, ... after the first.
TEST_F(FigureManagerTest, NeighboursAreNumberedAfterTheFirst) {
    std::vector<CGunzeiFormation*> formations;
    const SIntVector points[] = {{0, 0}, {200, 200}, {100, 0}, {5000, 0}, {5100, 100}, {409, 1}};
    for (std::uint16_t i = 0; i < 6; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(10 + i);
        army->flags |= gunzei_flag::kActive;
        CGunzeiFormation* f = Figures().AcquireFormation(army);
        ASSERT_NE(f, nullptr);
        f->position = points[i];
        f->formationSlot = 0;
        formations.push_back(f);
    }
    formations[5]->flags |= formation_flag::kHidden;
    Figures().NumberNeighbourFormations();
    const int want[] = {0, 1, 2, 0, 1, 0};
    for (std::size_t i = 0; i < formations.size(); ++i) EXPECT_EQ(formations[i]->neighbourNumber, want[i]) << i;
    for (std::uint16_t i = 0; i < 6; ++i) GetGunzeiFunc(10 + i)->flags = 0;
}

TEST_F(FigureManagerTest, AtMostAThousandMarkersAFrame) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    LookDownOn(WorldOf(*army), 100000.0f);
    Figures().UpdateVisibility(&camera_);
    Figures().markerCount = 0;
    for (int i = 0; i < 1200; ++i) Figures().DrawGunzeiMarker(army);
    EXPECT_EQ(Figures().markerCount, kGunzeiMarkerCapacity);

    // Only in selection modes 0 and 9.
    Figures().markerCount = 0;
    GetStrategyWinMgr().m_ScreenMode = 5;
    Figures().DrawGunzeiMarker(army);
    EXPECT_EQ(Figures().markerCount, 0u);
    GetStrategyWinMgr().m_ScreenMode = 9;
    Figures().DrawGunzeiMarker(army);
    EXPECT_EQ(Figures().markerCount, 1u);
    GetStrategyWinMgr().m_ScreenMode = 0;

    // Once the game has ended the count starts again at every marker.
    Figures().markersSuspended = 1;
    for (int i = 0; i < 5; ++i) Figures().DrawGunzeiMarker(army);
    EXPECT_EQ(Figures().markerCount, 1u);
    Figures().FlushArmyMarkers();
    EXPECT_EQ(Figures().markerCount, 1u) << "suspended markers are not queued";
    Figures().markersSuspended = 0;
    Figures().FlushArmyMarkers();
    EXPECT_EQ(Figures().markerCount, 0u);

    // Near the ground there are no markers.
    LookDownOn(WorldOf(*army), 1000.0f);
    Figures().UpdateVisibility(&camera_);
    Figures().DrawGunzeiMarker(army);
    Figures().FlushArmyMarkers();
    EXPECT_EQ(Figures().markerCount, 0u);
}

// Armies under the point: the player's first, then the nearest; a tie goes to the lower index.
TEST_F(FigureManagerTest, APickTakesTheNearestAndATieTheLowestIndex) {
    CGunzeiFunc* later = MarchingArmy(6);
    CGunzeiFunc* lower = MarchingArmy(3);
    ASSERT_NE(later, nullptr);
    ASSERT_NE(lower, nullptr);
    LookDownOn(WorldOf(*lower), 1000.0f);
    Figures().UpdateVisibility(&camera_);
    ASSERT_EQ(Figures().VisibleCount(), 2u);
    // Both stand on the same point with every soldier under the screen centre.
    later->figure->worldPosition = lower->figure->worldPosition;
    SGridPoint centre;
    lower->GetPosition(&centre.x, &centre.z);
    for (const CGunzeiFunc* army : {later, lower}) {
        const SFormationSlot* slot = GetFormationSlot(army->figure);
        ASSERT_NE(slot, nullptr);
        for (CGunzeiSquad* squad = slot->head; squad != nullptr; squad = squad->next) {
            for (CGunzeiSoldier* soldier = squad->FirstSoldier(); soldier != nullptr; soldier = soldier->next) {
                soldier->position = soldier->previousPosition = soldier->displayPosition = {centre.x, centre.z};
            }
        }
    }
    const int cx = GetScreenWidth() / 2;
    const int cy = GetScreenHeight() / 2;
    CGunzeiFunc* picked = Figures().PickArmy(cx, cy);
    EXPECT_EQ(picked, lower);
    EXPECT_EQ(Figures().pickedArmy, lower);

    later->figure->worldPosition.y -= 50.0f;
    EXPECT_EQ(Figures().PickArmy(cx, cy), lower) << "farther from the eye";
    later->figure->worldPosition.y += 100.0f;
    EXPECT_EQ(Figures().PickArmy(cx, cy), later) << "nearer to the eye";
    EXPECT_EQ(Figures().PickArmy(-500, -500), nullptr);
    EXPECT_EQ(Figures().pickedArmy, nullptr);
}

// The shadow boxes: one per visible formation with an active army, 1.5 s across and 5.25 s high
// for s = scale x 0.9016666, while the running counter is below 100.
TEST_F(FigureManagerTest, EachVisibleFormationGivesOneBoxWhileTheCounterAllows) {
    CGunzeiFunc* army = MarchingArmy();
    ASSERT_NE(army, nullptr);
    LookDownOn(WorldOf(*army), 300.0f);
    Figures().UpdateVisibility(&camera_);
    ASSERT_EQ(Figures().VisibleCount(), 1u);
    std::vector<SOrientedBoxEntry> entries(4);
    SOrientedBoxList list{entries.data(), static_cast<std::uint32_t>(entries.size()), 0};
    int counter = 0;
    Figures().CollectFormationBounds(&list, &counter);
    EXPECT_EQ(counter, 1);
    ASSERT_EQ(list.count, 1u);
    const float s = 4.3f * 0.9016666f;
    const vhgl::S_MATRIX& box = entries[0].box;
    EXPECT_NEAR(box.m[0][0], 1.5f * s, 1e-3f) << "half its width";
    EXPECT_NEAR(box.m[1][1], 2.625f * s, 1e-3f) << "half its height";
    EXPECT_NEAR(box.m[3][1], army->figure->worldPosition.y + 2.625f * s, 1e-3f);

    counter = kGunzeiBoundsLimit;
    Figures().CollectFormationBounds(&list, &counter);
    EXPECT_EQ(list.count, 1u) << "no box past the hundredth";
}

}  // namespace
}  // namespace zorel::test
