// The squads and soldiers of the army figures: the soldier operations, the squad's anchors and
// block, the scripts, the pools and the screen test of a soldier, and the stage's day table.
#include "march/figures/gunzei_squad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/screen_settings.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "engine/system/allocator.h"
#include "march/figures/gunzei_formation.h"
#include "march/gunzei_func.h"
#include "march/map_math.h"
#include "march/state_stack.h"
#include "stage/objects/model_resource.h"
#include "tests/march/march_fixture.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

// The squad and soldier pools and the soldier pattern on a block of their own.
class SquadPoolTest : public ::testing::Test {
protected:
    // The heap comes first because both pools and the offset table are cut from it, and the table
    // must exist before AddSoldierOffset fills it. Squad Init then reads the pattern, so a squad
    // made before the last line here would not get the layout the tests expect.
    void SetUp() override {
        ASSERT_TRUE(allocator_.InitHeap(block_.data(), block_.size(), 4, 4, 16));
        ASSERT_TRUE(CreateSoldierPool(&allocator_));
        ASSERT_TRUE(CreateSquadPool(&allocator_));
        ASSERT_TRUE(CreateSoldierOffsetTable(&allocator_));
        // The order of insertion matters: the tests compare soldier k of a squad with
        // kSoldierOffsets[k].
        for (const SIntVector& o : kSoldierOffsets) AddSoldierOffset(o);
    }
    // Releases run in the reverse order of creation and before DetachHeap, so the used size of 0
    // shows that a whole test, with all its squads, leaked nothing from the heap.
    void TearDown() override {
        ReleaseSoldierOffsetTable();
        ReleaseSquadPool();
        ReleaseSoldierPool();
        EXPECT_EQ(allocator_.GetUsedSize(), 0) << "the pools give back every block";
        allocator_.DetachHeap();
    }

    // A squad of the slot at position `position` with a fresh soldier list, laid out at the point.
    static CGunzeiSquad* MakeSquad(std::uint32_t slot, SIntVector point, std::uint8_t position = 0) {
        // Null comes back when the slot number is 60 or more or when all 256 squads are taken, so
        // callers check the result before using it.
        CGunzeiSquad* squad = AcquireSquad(slot);
        if (squad == nullptr) return nullptr;
        // The position is set before Init because Init reads it: at position 5 it marks the first
        // soldier.
        squad->squadPosition = position;
        const std::int32_t list = TakeSoldierListId();
        // TakeSoldierListId gives -1 when no list is free. Cast straight to 16 bits that would be
        // 65535, so it is turned into 512, the id for which Init takes no soldiers. The null
        // formation means that no army steers this squad.
        squad->Init(nullptr, point, {0, kDirectionLength}, static_cast<std::uint16_t>(list < 0 ? 512 : list));
        return squad;
    }
    // Copies the points in list order, which is also the pattern's order, so a caller can keep the
    // result and compare it after the soldiers have moved.
    static std::vector<SIntVector> SoldierPoints(const CGunzeiSquad& squad) {
        std::vector<SIntVector> out;
        for (const CGunzeiSoldier* s = squad.FirstSoldier(); s != nullptr; s = s->next) out.push_back(s->position);
        return out;
    }

    // Declared before the allocator, so the memory outlives the allocator that works on it.
    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(1 << 20);
    vhgl::CMemoryAllocator allocator_;
};

// Runs one operation per row on a fresh soldier and then compares all six fields, so a row also
// fails when an operation touches something it should leave alone. The sectors are 30 degrees
// wide: 3 is +x, 6 is +z and 9 is -x; a diagonal falls on the lower number, as 45 degrees gives 1
// and 315 gives 10.
TEST(SoldierTest, OperationsByCase) {
    // Ground at 0 everywhere; the coarse square (0, 0) (map 0..2047 on both axes) under water.
    TestTerrain terrain(8, 8, 0);
    terrain.Coarse(0, 0) = 10;
    const SIntVector dry{3000, 3000};
    // 1000 lies inside the flooded 0..2047 on both axes, while the 3000 of the dry point lies
    // outside it.
    const SIntVector wet{1000, 1000};
    // Elapsed time 50 of a period of 100, and a phase step of 0x10007. The phase has 16 bits, so
    // 100 + 0x10007 ends as 107: the high part drops out.
    const SFigureTime half{50, 100, 0x10007};

    struct Case {
        const char* name;
        std::uint8_t flagsBefore;
        std::function<void(CGunzeiSoldier&)> run;
        SIntVector position, previous, display;
        std::uint8_t flags;
        std::uint8_t sector;
        std::uint16_t phase;
    };
    // Every case starts from a soldier standing at `dry` (all three points), facing sector 0, with
    // phase 100 and the given flags.
    const Case cases[] = {
        {"retarget to its own point clears moving", soldier_flag::kMoving | soldier_flag::kAfloat,
         [&](CGunzeiSoldier& s) { s.Retarget(dry); }, dry, dry, dry, soldier_flag::kAfloat, 0, 100},
        {"retarget along +x moves it, sector 3", 0, [&](CGunzeiSoldier& s) { s.Retarget({3100, 3000}); },
         {3100, 3000}, dry, dry, soldier_flag::kMoving, 3, 100},
        {"retarget along -x, sector 9", 0, [&](CGunzeiSoldier& s) { s.Retarget({2900, 3000}); }, {2900, 3000}, dry,
         dry, soldier_flag::kMoving, 9, 100},
        {"retarget into the water sets afloat", 0, [&](CGunzeiSoldier& s) { s.Retarget(wet); }, wet, dry, dry,
         soldier_flag::kMoving | soldier_flag::kAfloat, 10, 100},
        {"retarget onto land clears afloat", soldier_flag::kAfloat, [&](CGunzeiSoldier& s) { s.Retarget({3000, 3100}); },
         {3000, 3100}, dry, dry, soldier_flag::kMoving, 6, 100},
        {"place sets all three points and the sector of the heading", soldier_flag::kMoving,
         [&](CGunzeiSoldier& s) { s.Place(wet, {-kDirectionLength, 0}); }, wet, wet, wet,
         soldier_flag::kMoving | soldier_flag::kAfloat, 9, 100},
        {"update halfway through the period", 0,
         [&](CGunzeiSoldier& s) {
             // From (3000, 3000) half of the way to (3100, 2900) is (3050, 2950). The phase stays
             // at 100 although the time carries a step, since this soldier is not held.
             s.Retarget({3100, 2900});
             s.Update(false, half);
         },
         {3100, 2900}, dry, {3050, 2950}, soldier_flag::kMoving, 1, 100},
        {"update past the period stops at the position", 0,
         [&](CGunzeiSoldier& s) {
             // 250 of 100 would carry the figure on to 3250; the elapsed time is capped at the
             // period, so it stops at 3100.
             s.Retarget({3100, 3000});
             s.Update(true, SFigureTime{250, 100, 0});
         },
         {3100, 3000}, dry, {3100, 3000}, soldier_flag::kMoving, 3, 100},
        {"a long jump interpolates without overflowing", 0,
         [&](CGunzeiSoldier& s) {
             // The distance of 300000 times the elapsed 10000 is 3,000,000,000, more than a signed
             // 32-bit integer holds. The product needs a wider type to give 3000 + 150000 =
             // 153000.
             s.Retarget({303000, 3000});
             s.Update(false, SFigureTime{10000, 20000, 0});
         },
         {303000, 3000}, dry, {153000, 3000}, soldier_flag::kMoving, 3, 100},
        {"a held soldier ticked stays at its position and steps its phase", soldier_flag::kHeld,
         [&](CGunzeiSoldier& s) {
             // The position is written directly, not through Retarget, so the previous and display
             // points stay behind at the dry point and the moving flag stays clear. The tick must
             // then pull both points along by itself.
             s.position = {3100, 3000};
             s.Update(true, half);
         },
         {3100, 3000}, {3100, 3000}, {3100, 3000}, soldier_flag::kHeld, 0, 107},
        {"a held soldier between ticks is not interpolated", soldier_flag::kHeld,
         [&](CGunzeiSoldier& s) {
             // The same start without a tick: both points stay where they were, yet the phase
             // still steps to 107.
             s.position = {3100, 3000};
             s.Update(false, half);
         },
         {3100, 3000}, dry, dry, soldier_flag::kHeld, 0, 107},
    };
    for (const Case& c : cases) {
        CGunzeiSoldier s;
        // headingSector is not set here, so the rows that expect sector 0 also rely on a new
        // soldier starting with 0.
        s.position = s.previousPosition = s.displayPosition = dry;
        s.flags = c.flagsBefore;
        s.phase = 100;
        c.run(s);
        EXPECT_EQ(s.position, c.position) << c.name;
        EXPECT_EQ(s.previousPosition, c.previous) << c.name;
        EXPECT_EQ(s.displayPosition, c.display) << c.name;
        EXPECT_EQ(s.flags, c.flags) << c.name;
        EXPECT_EQ(s.headingSector, c.sector) << c.name;
        EXPECT_EQ(s.phase, c.phase) << c.name;
    }
}

// The yaw is the angle of position minus previousPosition measured from +z toward +x, as atan2(x,
// z) gives it: (50, 0) is a quarter turn and (0, -50) a half turn. A soldier that has not moved
// gets 0.
TEST(SoldierTest, YawOfTheLastMovement) {
    const struct {
        SIntVector move;
        float yaw;
    } cases[] = {
        {{0, 0}, 0.0f}, {{0, 50}, 0.0f}, {{50, 0}, 1.5707964f}, {{-50, 0}, -1.5707964f}, {{0, -50}, 3.1415927f},
        {{-50, 50}, -0.7853982f},
    };
    for (const auto& c : cases) {
        CGunzeiSoldier s;
        // A start away from the origin shows that the yaw depends on the difference of the two
        // points and not on where they lie.
        s.previousPosition = {1000, 1000};
        s.position = {1000 + c.move.x, 1000 + c.move.z};
        EXPECT_NEAR(s.GetYaw(), c.yaw, 1e-5f) << c.move.x << ", " << c.move.z;
    }
}

// The rows cover the edges of the tables too. Position 4 of shape 0 and position 6 of shape 1 give
// no offset; in shape 2 position 9 is read as the last one, 7; and shape 3 is read as shape 2. On
// water positions 4 and 7 share the offset (132, 0).
TEST(SquadOffsetTest, TablesByShapeAndWater) {
    const struct {
        std::int32_t position, shape;
        bool afloat;
        SIntVector offset;
    } cases[] = {
        {0, 0, false, {-66, 0}},     {3, 0, false, {66, -132}},   {4, 0, false, {0, 0}},
        {2, 1, false, {132, 0}},     {4, 1, false, {0, -132}},    {6, 1, false, {0, 0}},
        {0, 2, false, {-198, 0}},    {7, 2, false, {198, -132}},  {9, 2, false, {198, -132}},
        {1, 0, true, {0, 264}},      {5, 2, true, {-132, -264}},  {4, 1, true, {132, 0}},
        {7, 1, true, {132, 0}},      {0, 3, false, {-198, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSquadOffset(c.position, c.shape, c.afloat), c.offset)
            << "position " << c.position << " shape " << c.shape << (c.afloat ? " afloat" : "");
    }
}

TEST_F(SquadPoolTest, InitLaysOutFifteenSoldiersAroundThePoint) {
    CGunzeiSquad* squad = MakeSquad(0, {5000, 6000}, 5);
    ASSERT_NE(squad, nullptr);
    const std::vector<SIntVector> points = SoldierPoints(*squad);
    ASSERT_EQ(points.size(), 15u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i], (SIntVector{5000 + kSoldierOffsets[i].x, 6000 + kSoldierOffsets[i].z})) << i;
    }
    // Phases are drawn modulo 4095, so 4094 is the highest one. Position 5 was chosen for this
    // squad because its first soldier carries the mark; the others start with no flags.
    std::uint32_t k = 0;
    for (const CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next, ++k) {
        EXPECT_LT(s->phase, 4095) << k;
        EXPECT_EQ(s->flags, k == 0 ? soldier_flag::kMarked : 0) << "the first soldier at position 5 is marked";
    }
    // The marked soldier starts at phase 0, whereas the first soldier of a squad at position 0 is
    // expected to carry the generator's value in InitStepsTheFigureGeneratorOncePerSoldier.
    EXPECT_EQ(squad->FirstSoldier()->phase, 0);
    EXPECT_EQ(squad->script, kSquadScriptNull);
    // With the anchors on the squad's own point the soldiers have nothing to trail, so a new squad
    // does not drift.
    EXPECT_EQ(squad->anchorA, squad->position);
    EXPECT_EQ(GetSoldiersInUse(), 15u);
}

TEST_F(SquadPoolTest, ExhaustedPoolsGiveFewerSoldiersOrNoSquad) {
    // 255 squads of 15 take 3825 of the 3840 soldiers: the next squad gets the last 15, the one
    // after none; a list id of 512 gets none either.
    for (std::uint32_t i = 0; i < 255; ++i) {
        // The squads are spread over the 60 slots by i % 60, so slot 7 receives the squads 7, 67,
        // 127, 187 and 247. The list ids run from 0 to 254, one per squad.
        CGunzeiSquad* squad = AcquireSquad(i % kFormationSlotCount);
        ASSERT_NE(squad, nullptr) << i;
        squad->Init(nullptr, {0, 0}, {0, kDirectionLength}, static_cast<std::uint16_t>(i % 512));
    }
    EXPECT_EQ(GetSoldiersInUse(), 3825u);
    CGunzeiSquad* last = AcquireSquad(7);
    ASSERT_NE(last, nullptr);
    // List 300 is unused by the loop above, so its count of 15 is made up of the pool's last
    // soldiers alone.
    last->Init(nullptr, {0, 0}, {0, kDirectionLength}, 300);
    EXPECT_EQ(GetSoldierList(300)->count, 15u);
    EXPECT_EQ(GetSoldiersInUse(), 3840u);
    EXPECT_EQ(AcquireSquad(8), nullptr) << "all 256 squads are taken";
    EXPECT_EQ(GetSquadsInUse(), 256u);

    // Slot 7 holds six squads by now, five from the loop and the last one, so releasing it frees
    // 90 soldiers as well as the squads. Both are needed for the two acquisitions that follow.
    ReleaseFormationSlot(7);
    CGunzeiSquad* late = AcquireSquad(7);
    ASSERT_NE(late, nullptr);
    late->Init(nullptr, {0, 0}, {0, kDirectionLength}, 511);
    EXPECT_EQ(GetSoldierList(511)->count, 15u) << "the released slot's soldiers are free again";
    CGunzeiSquad* none = AcquireSquad(7);
    ASSERT_NE(none, nullptr);
    none->Init(nullptr, {0, 0}, {0, kDirectionLength}, 512);
    EXPECT_EQ(none->FirstSoldier(), nullptr) << "a list id of 512 takes no soldier";
    EXPECT_EQ(AcquireSquad(kFormationSlotCount), nullptr) << "no slot 60";
    // Soldier lists are numbered 0 to 511, so 512 is refused here directly, just as Init ends up
    // with no soldier for it.
    EXPECT_EQ(AcquireSoldier(512), nullptr);
}

// Both id stores hand out ascending numbers until they are empty and then give -1. An empty store
// is a normal answer that the caller has to handle.
TEST_F(SquadPoolTest, SlotAndListIdsComeInOrderAndReturn) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kFormationSlotCount); ++i) EXPECT_EQ(TakeFormationSlotId(), i);
    EXPECT_EQ(TakeFormationSlotId(), -1);
    ReturnFormationSlotId(12);
    // The second return of the same id must change nothing. If it were stored twice, two
    // formations could be given slot 12 and would share their squads.
    ReturnFormationSlotId(12);
    EXPECT_EQ(TakeFormationSlotId(), 12);
    EXPECT_EQ(TakeFormationSlotId(), -1) << "an id returned twice is free once";

    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kSoldierListCount); ++i) EXPECT_EQ(TakeSoldierListId(), i);
    EXPECT_EQ(TakeSoldierListId(), -1);
    ReturnSoldierListId(40);
    EXPECT_EQ(TakeSoldierListId(), 40);
}

// One call to ReleaseFormationSlot undoes everything taken for a slot: its squads, their soldiers,
// their list ids and the slot id. A caller that releases a slot therefore has no need to return
// the ids itself.
TEST_F(SquadPoolTest, ReleasingASlotReturnsItsSquadsSoldiersAndIds) {
    const std::int32_t slot = TakeFormationSlotId();
    ASSERT_EQ(slot, 0);
    // The four squads take the lists 0 to 3 and 4 x 15 = 60 soldiers.
    for (std::uint8_t i = 0; i < 4; ++i) ASSERT_NE(MakeSquad(0, {1000 * i, 0}, i), nullptr);
    EXPECT_EQ(GetFormationSlotByIndex(0)->count, 4u);
    EXPECT_EQ(GetSoldiersInUse(), 60u);
    ReleaseFormationSlot(0);
    EXPECT_EQ(GetFormationSlotByIndex(0)->count, 0u);
    EXPECT_EQ(GetFormationSlotByIndex(0)->head, nullptr);
    EXPECT_EQ(GetSquadsInUse(), 0u);
    EXPECT_EQ(GetSoldiersInUse(), 0u);
    // Returned ids are queued behind the ones not used yet, so slot 1 comes before slot 0 is given
    // again, and list 4 before lists 0 to 3.
    EXPECT_EQ(TakeFormationSlotId(), 1) << "slot 0 went back to the end of the free ids";
    EXPECT_EQ(TakeSoldierListId(), 4) << "the squads' lists went back to the end";
    CGunzeiSquad* again = AcquireSquad(0);
    ASSERT_NE(again, nullptr);
    // A recycled squad must not keep the list id of its former life, or it would reach soldiers
    // that now belong to another squad.
    EXPECT_EQ(again->soldierList, kNoSoldierList) << "a returned squad starts as new";
}

TEST_F(SquadPoolTest, PoolsRefuseAFullAllocator) {
    // The pools are shared by the whole program and SetUp has already made them, so they are given
    // up before they are created on the small heap.
    ReleaseSquadPool();
    ReleaseSoldierPool();
    std::vector<std::uint8_t> small(16 * 1024);
    vhgl::CMemoryAllocator tight;
    ASSERT_TRUE(tight.InitHeap(small.data(), small.size(), 4, 4, 16));
    EXPECT_FALSE(CreateSoldierPool(&tight)) << "3840 soldiers do not fit in 16 KiB";
    EXPECT_FALSE(CreateSquadPool(&tight)) << "256 squads do not fit in 16 KiB";
    // The releases are called although both creations were refused: they must cope with that and
    // leave no block on the small heap.
    ReleaseSoldierPool();
    ReleaseSquadPool();
    EXPECT_EQ(tight.GetUsedSize(), 0);
    tight.DetachHeap();
    // TearDown releases the pools and then expects the fixture's heap to be empty, so they are put
    // back on that heap, not on the local one that is about to go.
    ASSERT_TRUE(CreateSoldierPool(&allocator_));
    ASSERT_TRUE(CreateSquadPool(&allocator_));
}

// On a tick anchor A moves a third of the way to B, and B a third of the way to the squad. In
// whole numbers such a step can be lost: for A = 9 and B = 10, (2 x 9 + 10) / 3 is 9 again. An
// anchor that did not change therefore jumps to its goal, or it would stay one short for good.
TEST_F(SquadPoolTest, AnchorsConvergeOnASquadAtRest) {
    // Starting anchors, some a step that rounding toward zero would never close.
    const struct {
        SIntVector squad, a, b;
    } cases[] = {
        {{10, 10}, {9, 9}, {10, 10}},
        {{-10, -10}, {-9, -11}, {-10, -10}},
        {{3000, 3000}, {2000, 2600}, {2500, 2900}},
        {{-3000, 500}, {0, 0}, {-1, 1}},
        {{7, -7}, {8, -6}, {6, -8}},
    };
    for (const auto& c : cases) {
        CGunzeiSquad* squad = MakeSquad(1, c.squad);
        ASSERT_NE(squad, nullptr);
        squad->anchorA = c.a;
        squad->anchorB = c.b;
        int ticks = 0;
        // The limit of 40 ticks turns an anchor that never arrives into a failed check instead of
        // an endless loop.
        while ((!(squad->anchorA == squad->position) || !(squad->anchorB == squad->position)) && ticks < 40) {
            squad->Step(true, false);
            ++ticks;
        }
        EXPECT_EQ(squad->anchorA, c.squad) << c.squad.x << ", " << c.squad.z;
        EXPECT_EQ(squad->anchorB, c.squad) << c.squad.x << ", " << c.squad.z;
        EXPECT_LT(ticks, 40);
        // One tick more lays the soldiers out on the settled anchors; after it they are all
        // flagged at rest and stand exactly on the pattern.
        squad->Step(true, false);
        std::uint32_t k = 0;
        for (const CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next, ++k) {
            EXPECT_NE(s->flags & soldier_flag::kAtRest, 0) << k;
            EXPECT_EQ(s->position, (SIntVector{c.squad.x + kSoldierOffsets[k].x, c.squad.z + kSoldierOffsets[k].z})) << k;
        }
        // The squad goes back after each row, so the next one starts with a fresh squad in an
        // empty slot.
        ReleaseFormationSlot(1);
    }
}

// Soldiers with an even place in the list follow anchor A and those with an odd place anchor B, so
// the block stretches out behind a moving squad before it closes up again.
TEST_F(SquadPoolTest, StepTrailsTheSoldiersOnTheTwoAnchors) {
    CGunzeiSquad* squad = MakeSquad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    squad->position = {300, 0};
    squad->Step(true, false);
    // A = (2 x 0 + 0) / 3 = 0, unchanged: jumps to B (0, 0) -- still 0; B = (0 + 300) / 3 = 100.
    EXPECT_EQ(squad->anchorA, (SIntVector{0, 0}));
    EXPECT_EQ(squad->anchorB, (SIntVector{100, 0}));
    std::uint32_t k = 0;
    for (const CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next, ++k) {
        const SIntVector anchor = k % 2 == 0 ? squad->anchorA : squad->anchorB;
        EXPECT_EQ(s->position, (SIntVector{anchor.x + kSoldierOffsets[k].x, anchor.z + kSoldierOffsets[k].z})) << k;
        // Both anchors are still away from the squad at (300, 0), so no soldier may count as being
        // at rest.
        EXPECT_EQ(s->flags & soldier_flag::kAtRest, 0) << k;
    }
    // Between ticks the soldiers keep their points.
    const std::vector<SIntVector> before = SoldierPoints(*squad);
    squad->position = {900, 0};
    // The squad has jumped to 900, but without a tick the soldiers get no new points; between
    // ticks only their display may move.
    squad->Step(false, false);
    EXPECT_EQ(SoldierPoints(*squad), before);
}

TEST_F(SquadPoolTest, OpenOrderDoublesTheBlock) {
    // Measures the box around the points. It needs at least one point: with none the limits would
    // keep their start values and their difference would overflow.
    auto extent = [](const std::vector<SIntVector>& points) {
        std::int32_t minX = INT32_MAX, maxX = INT32_MIN, minZ = INT32_MAX, maxZ = INT32_MIN;
        for (const SIntVector& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        return SIntVector{maxX - minX, maxZ - minZ};
    };
    CGunzeiSquad* squad = MakeSquad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    squad->Place({4000, 4000}, {kDirectionLength, 0}, false);
    EXPECT_EQ(extent(SoldierPoints(*squad)), (SIntVector{78, 44}));
    squad->Place({4000, 4000}, {kDirectionLength, 0}, true);
    EXPECT_EQ(extent(SoldierPoints(*squad)), (SIntVector{156, 88}));
    // Place puts soldiers down without a glide: the previous point is set equal to the new one, so
    // no later frame draws them on the way from their old place.
    for (const CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next) {
        EXPECT_EQ(s->previousPosition, s->position);
        EXPECT_EQ(s->headingSector, 3) << "placed facing +x";
    }
    // Stepping at rest in open order keeps the doubled block.
    squad->Step(true, true);
    EXPECT_EQ(extent(SoldierPoints(*squad)), (SIntVector{156, 88}));
}

// The display point is interpolated from the time, 400 x 25 / 100 = 100 and -200 x 25 / 100 = -50.
// The display heading is instead carried from one update to the next, so repeated updates at the
// same elapsed time go on turning it.
TEST_F(SquadPoolTest, FrameUpdateGlidesAndTurnsAtMost512) {
    CGunzeiSquad* squad = MakeSquad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    squad->previousPosition = {0, 0};
    squad->position = {400, -200};
    squad->heading = {-kDirectionLength, 0};
    squad->displayHeading = {0, kDirectionLength};
    squad->Update(false, SFigureTime{25, 100, 16});
    EXPECT_EQ(squad->displayPosition, (SIntVector{100, -50}));
    // Rounding to whole numbers allows a difference of 1 in the length of the heading, and
    // likewise 513 instead of 512 for the turn.
    EXPECT_NEAR(IntVectorLength(squad->displayHeading), kDirectionLength, 1);
    EXPECT_LT(squad->displayHeading.x, 0);
    EXPECT_LE(IntVectorLength({squad->displayHeading.x, squad->displayHeading.z - kDirectionLength}), 513);
    // After enough updates the heading must be met exactly; a turn that kept stepping past its
    // goal would fail the next check.
    for (int i = 0; i < 200; ++i) squad->Update(false, SFigureTime{25, 100, 16});
    EXPECT_EQ(squad->displayHeading, squad->heading);
}

// Without an army a squad walks 200 a step. A goal farther off than that turns the squad in the
// direction of travel, while a step that reaches the goal takes the arrival heading if there is
// one.
TEST_F(SquadPoolTest, MoveStepsAtSquadSpeedWithoutAnArmy) {
    CGunzeiSquad* squad = MakeSquad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    const SIntVector arrival{0, -kDirectionLength};
    MoveGunzeiSquadToward(squad, {1000, 0}, &arrival);
    EXPECT_EQ(squad->position, (SIntVector{200, 0}));
    EXPECT_EQ(squad->previousPosition, (SIntVector{0, 0}));
    EXPECT_EQ(squad->heading, (SIntVector{kDirectionLength, 0}));
    // 150 are left, less than a full step, so the squad lands on 350 and does not overshoot.
    MoveGunzeiSquadToward(squad, {350, 0}, &arrival);
    EXPECT_EQ(squad->position, (SIntVector{350, 0}));
    EXPECT_EQ(squad->heading, arrival);
    MoveGunzeiSquadToward(squad, {350, 100}, nullptr);
    EXPECT_EQ(squad->heading, arrival) << "no arrival heading keeps the heading";

    // The Move script walks to its stored point and ends there.
    squad->moveScript.target = {350, 500};
    // An unknown script number must not be stored, since RunScript would later act on it.
    squad->SelectScript(7);
    EXPECT_EQ(squad->script, kSquadScriptNull) << "no script 7";
    squad->SelectScript(kSquadScriptMove);
    squad->RunScript();
    EXPECT_EQ(squad->position, (SIntVector{350, 300}));
    squad->RunScript();
    EXPECT_EQ(squad->position, (SIntVector{350, 500}));
    EXPECT_EQ(squad->heading, (SIntVector{0, kDirectionLength}));
    EXPECT_EQ(squad->script, kSquadScriptMove);
    // From z = 100 the two runs above reach 300 and 500. Arriving does not end the script in the
    // same run: the next run finds the squad at its point, sets Null and remembers Move as the
    // previous script.
    squad->RunScript();
    EXPECT_EQ(squad->script, kSquadScriptNull) << "at its point the script ends";
    EXPECT_EQ(squad->previousScript, kSquadScriptMove);
}

// Squads of a formation that follows army 1 of the small march world.
class SquadFormationTest : public MarchTest {
protected:
    // The world is built first because Launch needs it. The army is then set marching with no
    // route, so that no road scales its step and squads move 200 a tick unless a test changes
    // this.
    void SetUp() override {
        MarchTest::SetUp();
        ASSERT_TRUE(figureAllocator_.InitHeap(figureBlock_.data(), figureBlock_.size(), 4, 4, 16));
        ASSERT_TRUE(CreateSoldierPool(&figureAllocator_));
        ASSERT_TRUE(CreateSquadPool(&figureAllocator_));
        ASSERT_TRUE(CreateSoldierOffsetTable(&figureAllocator_));
        for (const SIntVector& o : kSoldierOffsets) AddSoldierOffset(o);
        army_ = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        ASSERT_NE(army_, nullptr);
        army_->hourStart = {army_->Position().x - 500, army_->Position().z};  // on the move
        army_->route = nullptr;
        formation_.army = army_;
        formation_.position = {8000, 8000};
        // The offset tables are laid out for a squad facing +x, so with this heading the offsets
        // apply without being turned, which keeps the expected points easy to read.
        formation_.heading = {kDirectionLength, 0};
        formation_.shape = 2;
        slot_ = static_cast<std::uint32_t>(TakeFormationSlotId());
    }
    void TearDown() override {
        // The formation is a member and lives on after MarchTest::TearDown, so its pointer to the
        // army is cleared before the world goes.
        formation_.army = nullptr;
        ReleaseSoldierOffsetTable();
        ReleaseSquadPool();
        ReleaseSoldierPool();
        figureAllocator_.DetachHeap();
        MarchTest::TearDown();
    }
    void InState(std::int8_t state, const STargetRef* target = nullptr) {
        (void)army_->StateStack().Push(state, army_, target, 0);
        // The result of Push is ignored and the state itself is checked. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_EQ(army_->CurrentState(), state);
    }
    CGunzeiSquad* Squad(std::uint8_t position, SIntVector point) {
        CGunzeiSquad* squad = AcquireSquad(slot_);
        if (squad == nullptr) return nullptr;
        squad->squadPosition = position;
        squad->Init(&formation_, point, formation_.heading, static_cast<std::uint16_t>(TakeSoldierListId()));
        return squad;
    }

    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(1 << 20);
    vhgl::CMemoryAllocator figureAllocator_;
    CGunzeiFunc* army_ = nullptr;
    CGunzeiFormation formation_;
    std::uint32_t slot_ = 0;
};

// The squad's table offset is shaped by the army's state. Marching divides the depth by 4, -132 /
// 4 = -33; facing an opponent takes two thirds of the width, -44, and twice the depth, -264. A
// heading of +z turns (x, z) into (-z, x), so (-66, -132) becomes (132, -66).
TEST_F(SquadFormationTest, SlotOffsetFollowsTheArmysState) {
    // Squad position 5 of the 8-squad block: (-66, -132) before the army's state is looked at.
    CGunzeiFunc* enemy = Launch(2, 1, 2, STargetRef::Place(GetPlaceFunc(0)));
    ASSERT_NE(enemy, nullptr);
    const STargetRef enemyRef = STargetRef::Army(enemy);
    CGunzeiSquad* squad = Squad(5, formation_.position);
    ASSERT_NE(squad, nullptr);
    const struct {
        const char* name;
        std::int8_t state;  // -1: no valid army
        bool afloat;
        SIntVector heading;
        SIntVector offset;
    } cases[] = {
        {"no valid army", -1, false, {kDirectionLength, 0}, {-66, -132}},
        {"marching: a quarter of the depth", kStateMarch, false, {kDirectionLength, 0}, {-66, -33}},
        {"marching afloat: the water's table, a quarter deep", kStateMarch, true, {kDirectionLength, 0}, {-132, -66}},
        {"standing afloat: the water's table doubled", kStateStandingOrder, true, {kDirectionLength, 0}, {-264, -528}},
        {"facing an opponent: narrower and twice as deep", kStateEngage, false, {kDirectionLength, 0}, {-44, -264}},
        {"standing", kStateStandingOrder, false, {kDirectionLength, 0}, {-66, -132}},
        {"standing, turned a quarter", kStateStandingOrder, false, {0, kDirectionLength}, {132, -66}},
    };
    for (const auto& c : cases) {
        // The stack is emptied for each row, so that no state pushed by an earlier one lies
        // beneath the new state.
        army_->StateStack().Reset();
        if (c.state < 0) {
            // Clearing the active flag makes the army invalid although the formation still points
            // to it; the offset then falls back to the plain table value.
            army_->flags &= ~gunzei_flag::kActive;
        } else {
            army_->flags |= gunzei_flag::kActive;
            InState(c.state, c.state == kStateEngage ? &enemyRef : nullptr);
        }
        formation_.flags = c.afloat ? formation_flag::kAfloat : 0;
        EXPECT_EQ(squad->GetSlotOffset(c.heading), c.offset) << c.name;
    }
    army_->flags |= gunzei_flag::kActive;
}

// The base step is 200. A party takes 7/5 of it, 280, and standing still two thirds, 133 or 186. A
// road multiplies by speed / 10000. Each result is cut to a whole number before the road is
// applied: 186 x 15000 / 10000 = 279, where the uncut value would give 280.
TEST_F(SquadFormationTest, StepSpeedFollowsTheArmy) {
    CRouteData* road = GetNode(0)->GetRoute(GetNode(1));
    ASSERT_NE(road, nullptr);
    const SIntVector here = army_->Position();
    const struct {
        const char* name;
        bool party, still, onRoad;
        std::uint16_t speed;
        std::int32_t step;
    } cases[] = {
        {"marching army", false, false, false, 10000, 200},
        {"marching party", true, false, false, 10000, 280},
        {"army standing still", false, true, false, 10000, 133},
        {"party standing still", true, true, false, 10000, 186},
        {"army on a road at half speed", false, false, true, 5000, 100},
        {"party still on a road at 15000", true, true, true, 15000, 279},
    };
    CGunzeiSquad* squad = Squad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    for (const auto& c : cases) {
        GetGameData().gunzeis[1].mode = c.party ? 1 : 0;
        // An army counts as standing still when its position equals the one at the start of the
        // hour.
        army_->hourStart = c.still ? here : SIntVector{here.x - 500, here.z};
        army_->route = c.onRoad ? road : nullptr;
        army_->speed = c.speed;
        squad->position = {0, 0};
        // The goal is 5000 away, farther than any step in the table, so the position after one
        // call is the step itself.
        MoveGunzeiSquadToward(squad, {0, 5000}, nullptr);
        EXPECT_EQ(squad->position, (SIntVector{0, c.step})) << c.name;
    }
    // The mode is kept in the shared game data, so it is set back for the code that runs after
    // this.
    GetGameData().gunzeis[1].mode = 0;
    army_->route = nullptr;
}

TEST_F(SquadFormationTest, FollowOnTheMarchKeeps132BehindItsLeader) {
    InState(kStateMarch);
    CGunzeiSquad* leader = Squad(0, {0, 0});
    CGunzeiSquad* follower = Squad(4, {1000, 0});
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(follower, nullptr);
    follower->SetFollowLeader(leader);
    follower->SelectScript(kSquadScriptFollow);
    // 868 have to be closed at 200 a tick, which takes five ticks; the other five show that the
    // follower then holds its distance.
    for (int tick = 0; tick < 10; ++tick) follower->RunScript();
    EXPECT_EQ(follower->position, (SIntVector{132, 0})) << "it closes up to 132 behind";
    EXPECT_EQ(follower->heading, leader->heading) << "and takes the leader's heading";

    // Within 132 it stands still.
    for (const SIntVector within : {SIntVector{132, 0}, SIntVector{0, 100}, SIntVector{-93, 93}}) {
        follower->position = within;
        follower->previousPosition = {7, 7};
        follower->RunScript();
        EXPECT_EQ(follower->position, within);
        EXPECT_EQ(follower->previousPosition, within);
    }

    // The leader walks off along -x: the follower keeps 132 behind it.
    follower->position = {132, 0};
    for (int tick = 0; tick < 20; ++tick) {
        // The leader's 150 a tick stay below the follower's 200, so the gap returns to 132 within
        // the same tick.
        leader->position.x -= 150;
        follower->RunScript();
    }
    EXPECT_EQ(follower->position.z, 0);
    EXPECT_EQ(follower->position.x - leader->position.x, 132);
    EXPECT_EQ(follower->script, kSquadScriptFollow) << "the Follow script never ends on the march";
}

TEST_F(SquadFormationTest, FollowOffTheMarchTakesItsPlaceBesideTheLeader) {
    InState(kStateStandingOrder);
    CGunzeiSquad* leader = Squad(0, {1000, 1000});
    CGunzeiSquad* follower = Squad(4, {1000, 1000});
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(follower, nullptr);
    follower->SetFollowLeader(leader);
    follower->SelectScript(kSquadScriptFollow);
    // Own offset of position 4 in the 8-block, (-198, -132), turned by the formation's heading.
    for (int tick = 0; tick < 3; ++tick) follower->RunScript();
    // The place is 238 from the leader, two steps of at most 200. The third run finds the follower
    // there and ends the script.
    EXPECT_EQ(follower->position, (SIntVector{1000 - 198, 1000 - 132}));
    EXPECT_EQ(follower->script, kSquadScriptNull) << "at its place beside a leader whose script is Null it ends";
    EXPECT_EQ(follower->previousScript, kSquadScriptFollow);

    // A Follow script without a leader takes the squad's own place in the formation's block.
    follower->SetFollowLeader(nullptr);
    follower->SelectScript(kSquadScriptFollow);
    // Put 100 short of its place in z, so that one run arrives and takes the formation's heading.
    follower->position = {8000 - 198, 8000 - 132 - 100};
    follower->heading = {0, kDirectionLength};
    follower->RunScript();
    EXPECT_EQ(follower->position, (SIntVector{8000 - 198, 8000 - 132}));
    EXPECT_EQ(follower->heading, formation_.heading);
}

// The shared point follows from the water table, where positions 4 and 7 have the same offset. The
// overlap is expected here, and the final loop makes sure that no other pair meets.
TEST_F(SquadFormationTest, AfloatEightSquadsPutSquadsFourAndSevenOnOnePoint) {
    InState(kStateStandingOrder);
    formation_.flags = formation_flag::kAfloat;
    std::vector<CGunzeiSquad*> squads;
    for (std::uint8_t i = 0; i < 8; ++i) {
        squads.push_back(Squad(i, formation_.position));
        ASSERT_NE(squads.back(), nullptr);
        squads.back()->SelectScript(kSquadScriptMoveFixedPosition);
    }
    // The squad at position 5 goes to (-264, -528) from the centre, 590 away and so three steps;
    // ten ticks leave room to spare.
    for (int tick = 0; tick < 10; ++tick) {
        for (CGunzeiSquad* s : squads) s->RunScript();
    }
    for (std::size_t i = 0; i < squads.size(); ++i) {
        const SIntVector goal{formation_.position.x + 2 * GetSquadOffset(static_cast<std::int32_t>(i), 2, true).x,
                              formation_.position.z + 2 * GetSquadOffset(static_cast<std::int32_t>(i), 2, true).z};
        EXPECT_EQ(squads[i]->position, goal) << i;
        EXPECT_EQ(squads[i]->previousPosition, goal) << "arrived squads stand: " << i;
    }
    EXPECT_EQ(squads[4]->position, squads[7]->position);
    for (std::size_t i = 0; i < squads.size(); ++i) {
        for (std::size_t j = i + 1; j < squads.size(); ++j) {
            if (i == 4 && j == 7) continue;
            EXPECT_FALSE(squads[i]->position == squads[j]->position) << i << " and " << j;
        }
    }
}

// Init draws one number for each soldier in list order, and the phase is the upper half of the
// seed modulo 4095. Changing the number or order of the draws changes the phases of all later
// squads.
TEST_F(SquadFormationTest, InitStepsTheFigureGeneratorOncePerSoldier) {
    SetFigureRandomSeed(12345);
    std::uint32_t seed = 12345;
    CGunzeiSquad* squad = Squad(0, {0, 0});
    ASSERT_NE(squad, nullptr);
    std::uint32_t k = 0;
    for (const CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next, ++k) {
        seed = seed * 1103515245u + 12345u;
        EXPECT_EQ(s->phase, (seed >> 16) % 4095u) << k;
    }
    EXPECT_EQ(k, 15u);
    // Equal seeds at the end prove that Init drew nothing beyond the 15 numbers.
    EXPECT_EQ(GetFigureRandomSeed(), seed);
}

TEST_F(SquadFormationTest, HitTestFindsASoldierUnderThePixel) {
    CGunzeiSquad* squad = Squad(0, {2048, 2048});
    ASSERT_NE(squad, nullptr);
    squad->Place({2048, 2048}, {0, kDirectionLength}, false);
    // A soldier at map (2048, 2048) + (0, 22) stands at world (1000, 0, 1010.7).
    vhgl::CCamera camera;
    camera.SetLookAt({1000.0f, 600.0f, 400.0f, 1.0f}, {1000.0f, 0.0f, 1000.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                     0.8f, 1.0f, 10000.0f, static_cast<float>(GetScreenWidth()) / static_cast<float>(GetScreenHeight()),
                     1.0f);
    // Projects a ground point to a pixel. The division by w gives -1..1, which is scaled to half
    // the screen; y changes sign because pixels count downward.
    auto pixelOf = [&](float x, float z) {
        const vhgl::S_VECTOR4 h = vhgl::Vec4Transform({x, 0.0f, z, 1.0f}, camera.viewProjection);
        const float hw = static_cast<float>(GetScreenWidth()) * 0.5f;
        const float hh = static_cast<float>(GetScreenHeight()) * 0.5f;
        return std::pair<std::int32_t, std::int32_t>{static_cast<std::int32_t>(std::lround(h.x / h.w * hw + hw)),
                                                     static_cast<std::int32_t>(std::lround(-h.y / h.w * hh + hh))};
    };
    const auto onSoldier = pixelOf(1000.0f, 1000.0f + 22.0f * kGridUnit);
    // 300 world units are over 600 map units, far outside a block 78 wide.
    const auto offBlock = pixelOf(1300.0f, 1000.0f);
    EXPECT_TRUE(squad->HitTest(camera, onSoldier.first, onSoldier.second));
    EXPECT_FALSE(squad->HitTest(camera, offBlock.first, offBlock.second));

    // Afloat, soldiers of odd phase are not tested.
    formation_.flags = formation_flag::kAfloat;
    // With all phases odd nothing is left to test, so the same pixel misses. One even phase is
    // enough to bring the hit back.
    for (CGunzeiSoldier* s = squad->FirstSoldier(); s != nullptr; s = s->next) s->phase = 1;
    EXPECT_FALSE(squad->HitTest(camera, onSoldier.first, onSoldier.second));
    squad->FirstSoldier()->phase = 2;
    EXPECT_TRUE(squad->HitTest(camera, onSoldier.first, onSoldier.second));
}

// The size of 20 is half a side. Unturned, the square ends 20 from its centre and misses a point
// 25 aside; turned by 45 degrees its corner reaches 20 x 1.414 = 28.3 and covers it, while 60
// stays outside.
TEST(ProjectedSquareTest, PixelsInsideTheTurnedSquare) {
    // Looking at the origin from above and behind: the origin falls on the screen's centre.
    vhgl::CCamera camera;
    camera.SetLookAt({0.0f, 600.0f, -600.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.8f,
                     1.0f, 10000.0f, 1280.0f / 720.0f, 1.0f);
    const float halfWidth = static_cast<float>(GetScreenWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(GetScreenHeight()) * 0.5f;
    auto pixelOf = [&](float x, float z) {
        const vhgl::S_VECTOR4 h = vhgl::Vec4Transform({x, 0.0f, z, 1.0f}, camera.viewProjection);
        return std::pair<std::int32_t, std::int32_t>{
            static_cast<std::int32_t>(std::lround(h.x / h.w * halfWidth + halfWidth)),
            static_cast<std::int32_t>(std::lround(-h.y / h.w * halfHeight + halfHeight))};
    };
    const vhgl::S_VECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    const vhgl::S_VECTOR4 aside{500.0f, 0.0f, 0.0f, 1.0f};
    const auto centre = pixelOf(0.0f, 0.0f);
    const auto beside = pixelOf(25.0f, 0.0f);
    const auto far = pixelOf(60.0f, 0.0f);
    const auto asidePixel = pixelOf(500.0f, 0.0f);
    const struct {
        const char* name;
        std::pair<std::int32_t, std::int32_t> pixel;
        const vhgl::S_VECTOR4* centre;
        float yaw;
        bool inside;
    } cases[] = {
        {"the centre", centre, &origin, 0.0f, true},
        {"25 aside, square not turned", beside, &origin, 0.0f, false},
        {"25 aside, square turned by 45 degrees", beside, &origin, 0.7853982f, true},
        {"60 aside", far, &origin, 0.7853982f, false},
        {"a square moved aside", asidePixel, &aside, 0.0f, true},
        {"the centre against the square aside", centre, &aside, 0.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPointInProjectedSquare(c.pixel.first, c.pixel.second, *c.centre, c.yaw, 20.0f, camera), c.inside)
            << c.name;
    }
}

// Days are the indices 0 to 364. Without a registry, outside that range or where no model is
// loaded the answer is null, so callers must check for it.
TEST(DayEntryTest, DaysOfTheModelRegistry) {
    EXPECT_EQ(GetDayEntry(0), nullptr) << "no registry";
    auto registry = std::make_unique<CModelResource>();
    // Stand-in model addresses, compared only.
    alignas(16) static unsigned char first[16], last[16];
    registry->models[0] = reinterpret_cast<vhgl::CModelData*>(first);
    registry->models[364] = reinterpret_cast<vhgl::CModelData*>(last);
    SetModelResource(registry.get());
    EXPECT_EQ(GetDayEntry(0), registry->models[0]);
    EXPECT_EQ(GetDayEntry(364), registry->models[364]);
    EXPECT_EQ(GetDayEntry(365), nullptr);
    EXPECT_EQ(GetDayEntry(-1), nullptr);
    EXPECT_EQ(GetDayEntry(100), nullptr) << "a model not loaded";
    // The two entries point to plain byte arrays and not to models, so they are cleared before the
    // registry is destroyed.
    registry->models[0] = registry->models[364] = nullptr;
    // The registry belongs to this test and goes at its end; unset here, the shared pointer does
    // not outlive it.
    SetModelResource(nullptr);
}

}  // namespace
}  // namespace zorel::test
