// The battle's kept effects on the render manager's real slot rings: which kinds are kept, the
// duplicate check, the lifetime, a ring slot reused for another effect, the level markers, the
// line to a target, and the markers under the units as the selection and the cursor change.
#include "battle/war_effect_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

class WarEffectSlotsTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        ASSERT_TRUE(rings_.Ready());
        for (const int k : {14, 15, 16, 29, 71, 75, 76, 77, 78, 79, 80, 84, 217, 218, 257, 258, 266})
            rings_.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
        CreateWarEffectSlots();
        slots_ = GetWarEffectSlots();
        ASSERT_NE(slots_, nullptr);
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kXiahou);
        SetCommander(1, W::kLiu);
        a_ = &Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
        b_ = &Unit(1, W::kDian, 0, 11000.0f, 10000.0f);
        e_ = &Unit(2, W::kLiu, 1, 10000.0f, 11000.0f);
    }
    void TearDown() override {
        DestroyWarEffectSlots();
        WarGridTest::TearDown();
    }
    // The kinds kept on the unit, in table order.
    std::vector<int> Kept(const CWarUnit* unit) const {
        std::vector<int> kinds;
        for (const auto& e : slots_->unitEffects)
            if (e.unit == unit) kinds.push_back(e.kind);
        return kinds;
    }
    // Slots of either ring that play the kind.
    int Playing(int kind) {
        int n = 0;
        for (const CEffectSlot* s : rings_.Manager().persistentRing) n += s->kind == kind ? 1 : 0;
        for (const CEffectSlot* s : rings_.Manager().oneShotRing) n += s->kind == kind ? 1 : 0;
        return n;
    }

    EffectRings rings_;
    CWarEffectSlots* slots_ = nullptr;
    CWarUnit* a_ = nullptr;
    CWarUnit* b_ = nullptr;
    CWarUnit* e_ = nullptr;
};

TEST_F(WarEffectSlotsTest, OnlyContinuousKindsAreKeptAndADuplicateIsRefused) {
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    EXPECT_EQ(Kept(a_), std::vector<int>{71}) << "the duplicate check keeps one";
    ASSERT_NE(slots_->unitEffects[0].handle, nullptr);
    EXPECT_TRUE(slots_->unitEffects[0].handle->IsOwnedBy(&slots_->unitEffects[0].handle));
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, false);
    EXPECT_EQ(Kept(a_), (std::vector<int>{71, 71})) << "without the check a second one";
    slots_->StartUnitEffect(30.0f, 72, a_, 1.0f, true);
    EXPECT_EQ(Kept(a_).size(), 2u) << "a kind that ends by itself is played once, not kept";
    EXPECT_EQ(Playing(72), 1);
    slots_->StopUnitEffect(71, a_, false);
    EXPECT_TRUE(Kept(a_).empty());
}

TEST_F(WarEffectSlotsTest, ALifetimeOfTwoSecondsEndsAfter120Steps) {
    slots_->StartUnitEffect(350.0f, 29, a_, 1.0f, true, 2.0f);
    slots_->StartUnitEffect(30.0f, 71, b_, 1.0f, true, 0.0f);
    for (int step = 1; step < 120; ++step) slots_->Step(1);
    EXPECT_EQ(Kept(a_), std::vector<int>{29}) << "still there after 119 steps";
    slots_->Step(1);
    EXPECT_TRUE(Kept(a_).empty());
    for (int step = 0; step < 500; ++step) slots_->Step(1);
    EXPECT_EQ(Kept(b_), std::vector<int>{71}) << "lifetime 0 never ends by itself";
    b_->record = nullptr;
    slots_->Step(1);
    EXPECT_TRUE(Kept(b_).empty()) << "a unit without its record ends its effects";
}

TEST_F(WarEffectSlotsTest, ARingSlotReusedForAnotherEffectIsLeftAlone) {
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    CEffectSlot* slot = slots_->unitEffects[0].handle;
    ASSERT_NE(slot, nullptr);
    // The effect ends with the render manager, which gives the slot to the next play.
    rings_.FillPersistent();
    slot->Reset(true);
    CEffectSlot* other = nullptr;
    ASSERT_EQ(rings_.Manager().PlayEffectAt(5, {1.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, &other, 0), slot);
    const vhgl::S_MATRIX placed = slot->worldMatrix;
    slots_->Step(1);
    EXPECT_EQ(slot->worldMatrix.m[3][0], placed.m[3][0]) << "the unit's step does not move another's effect";
    slots_->StopUnitEffect(71, a_, false);
    EXPECT_TRUE(slot->IsOwnedBy(&other)) << "nor does its stop end it";
    EXPECT_EQ(slot->kind, 5);
    EXPECT_TRUE(Kept(a_).empty());
    rings_.EmptyPersistent();
}

TEST_F(WarEffectSlotsTest, ALevelMarkerOnlyMovesInItsVariantAndIsReplacedInTheOther) {
    const vhgl::S_VECTOR4 p{100.0f, 0.0f, 200.0f, 1.0f};
    slots_->ShowLevelMarker(a_, 4, true, p);
    CEffectSlot* first = slots_->levelMarkers[0].handle;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 79);
    slots_->ShowLevelMarker(a_, 4, true, {300.0f, 0.0f, 400.0f, 1.0f});
    EXPECT_EQ(slots_->levelMarkers[0].handle, first) << "the same variant only moves";
    EXPECT_FLOAT_EQ(first->worldMatrix.m[3][0], 300.0f);
    slots_->ShowLevelMarker(a_, 4, false, p);
    ASSERT_NE(slots_->levelMarkers[0].handle, nullptr);
    EXPECT_NE(slots_->levelMarkers[0].handle, first);
    EXPECT_EQ(slots_->levelMarkers[0].handle->kind, 16);
    const struct {
        int key;
        int kind;
    } keys[] = {{9, 80}, {-3, 75}, {0, 75}, {5, 80}};
    for (const auto& k : keys) {
        slots_->ReleaseLevelMarkers();
        slots_->ShowLevelMarker(b_, k.key, true, p);
        ASSERT_NE(slots_->levelMarkers[0].handle, nullptr);
        EXPECT_EQ(slots_->levelMarkers[0].handle->kind, k.kind) << "key " << k.key;
    }
}

TEST_F(WarEffectSlotsTest, TheLineToATargetStretchesToItAndEndsWithABadTarget) {
    battle_butai_field::SetTargetUnit(*a_->record, 2);
    slots_->StartUnitEffect(200.0f, 266, a_, 4.0f, true);
    slots_->Step(1);
    CEffectSlot* slot = slots_->unitEffects[0].handle;
    ASSERT_NE(slot, nullptr);
    const auto& m = slot->worldMatrix.m;
    EXPECT_NEAR(std::hypot(m[2][0], m[2][2]), 1000.0f / 500.0f, 1e-4) << "stretched over the 1000 to the target";
    EXPECT_NEAR(m[2][2], 2.0f, 1e-4) << "and pointing at it";
    EXPECT_NEAR(std::hypot(m[0][0], m[0][2]), 2.0f, 1e-4) << "its width the entry's scale (4 halved)";
    battle_butai_field::SetTargetUnit(*a_->record, 25);
    slots_->Step(1);
    EXPECT_TRUE(Kept(a_).empty()) << "a target outside 0-19 ends the line";
}

TEST_F(WarEffectSlotsTest, TheMarkerUnderEachUnitFollowsSideControlHoverAndSelection) {
    CWarField& root = *GetWarField();
    const struct {
        CWarUnit* hovered;
        std::vector<int> a;
        std::vector<int> b;
        std::vector<int> e;
    } cases[] = {
        {nullptr, {217}, {257}, {218}},
        {a_, {14}, {257}, {218}},
        {b_, {217}, {258}, {218}},
        {e_, {217}, {257}, {15}},
    };
    for (const auto& c : cases) {
        root.plates.hoveredKind = c.hovered != nullptr ? 0 : -1;
        root.plates.hoveredUnit = c.hovered;
        root.UpdateBattleMarkers();
        EXPECT_EQ(Kept(a_), c.a);
        EXPECT_EQ(Kept(b_), c.b);
        EXPECT_EQ(Kept(e_), c.e);
    }
    root.plates.ClearHover();
    root.AddToSelection(a_, true);
    root.UpdateBattleMarkers();
    EXPECT_EQ(Kept(a_), std::vector<int>{71}) << "a selected unit shows its ring alone";
    root.AddToSelection(b_, true);
    root.UpdateBattleMarkers();
    EXPECT_EQ(Kept(a_), std::vector<int>{217}) << "deselected, its ground marker is back";
    root.cutInShowing = 1;
    root.UpdateBattleMarkers();
    EXPECT_TRUE(Kept(b_).empty()) << "a cut-in holds every marker back";
}

TEST_F(WarEffectSlotsTest, AFallenCampPlaysItsEffectOnce) {
    PlaceCamp(2, 12000.0f, 12000.0f, 3);
    CWarField& root = *GetWarField();
    for (int frame = 0; frame < 5; ++frame) root.UpdateBattleMarkers();
    EXPECT_EQ(Playing(267), 1);
    EXPECT_EQ(root.fallenCamps[2], 1);
}

}  // namespace
}  // namespace zorel::test
