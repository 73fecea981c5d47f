// The battle's kept effects on the render manager's real slot rings: which kinds are kept, the
// duplicate check, the lifetime, a ring slot reused for another effect, the level markers, the
// line to a target, and the markers under the units as the selection and the cursor change.
#include "battle/war_effect_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "battle/war_field.h"
#include "battle/war_gates.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/effect_rings.h"
#include "tests/support/posed_view_module.h"

namespace zorel::test {
namespace {

// Builds a grid world with three units, marks a list of effect kinds as continuous and creates the
// battle's effect tables. The tests start or show an effect, advance it with Step or
// UpdateBattleMarkers, and read the result in two places: the table entry, which names its unit,
// group or camp, and the ring slot its handle points at, which holds the kind and the world
// matrix. A slot belongs to an entry only while it is owned by the address of that entry's handle.
class WarEffectSlotsTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        ASSERT_TRUE(rings_.Ready());
        // The flag decides whether a start leaves an entry in a table. Kinds 72, 201 and 248 are
        // left out because tests use them as effects that end by themselves, so adding one here
        // would turn those checks around. The flag is or-ed in, which leaves the kind's other
        // flags as they were.
        for (const int k : {14, 15, 16, 29, 59, 71, 75, 76, 77, 78, 79, 80, 83, 84, 121, 122, 123, 127, 128, 135, 143, 197, 217, 218, 247, 257, 258, 266, 267})
            rings_.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
        CreateWarEffectSlots();
        slots_ = GetWarEffectSlots();
        ASSERT_NE(slots_, nullptr);
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kXiahou);
        SetCommander(1, W::kLiu);
        // Several expected values rest on these places: a_ and b_ are on side 0, e_ is on side 1
        // and stands exactly 1000 along +z from a_. The first argument is the unit's number, so a
        // target of 2 in a record means e_. The player is a_'s officer and not b_'s, which is why
        // the two get different ground markers.
        a_ = &Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
        b_ = &Unit(1, W::kDian, 0, 11000.0f, 10000.0f);
        e_ = &Unit(2, W::kLiu, 1, 10000.0f, 11000.0f);
    }
    void TearDown() override {
        // The frame outlives the fixture, so a mode byte left set would carry over into the next
        // test.
        GetDefaultFrame().modeByte = 0;
        // The effect tables go before the world they point into, the reverse of the order in
        // SetUp.
        DestroyWarEffectSlots();
        WarGridTest::TearDown();
    }
    // The kinds kept on the unit, in table order.
    std::vector<int> Kept(const CWarUnit* unit) const {
        // Reads the table and not the rings, so an effect that is played without being kept
        // doesn't show up here. Duplicates are listed as often as they occur.
        std::vector<int> kinds;
        for (const auto& e : slots_->unitEffects)
            if (e.unit == unit) kinds.push_back(e.kind);
        return kinds;
    }
    // Slots of either ring that play the kind.
    int Playing(int kind) {
        // Both rings are counted because a kept kind and one that ends by itself need not play
        // from the same ring. The count goes by the slot's kind alone, whoever owns it.
        int n = 0;
        for (const CEffectSlot* s : rings_.Manager().persistentRing) n += s->kind == kind ? 1 : 0;
        for (const CEffectSlot* s : rings_.Manager().oneShotRing) n += s->kind == kind ? 1 : 0;
        return n;
    }

    EffectRings rings_;
    // Borrowed from GetWarEffectSlots and valid until TearDown destroys the tables.
    CWarEffectSlots* slots_ = nullptr;
    CWarUnit* a_ = nullptr;
    CWarUnit* b_ = nullptr;
    CWarUnit* e_ = nullptr;
};

TEST_F(WarEffectSlotsTest, OnlyContinuousKindsAreKeptAndADuplicateIsRefused) {
    // The last bool turns on the duplicate check, which compares kind and unit. Both calls pass
    // true, so the second adds nothing.
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    EXPECT_EQ(Kept(a_), std::vector<int>{71}) << "the duplicate check keeps one";
    ASSERT_NE(slots_->unitEffects[0].handle, nullptr);
    // Ownership is tied to the address of the handle field itself, so an entry can't be copied or
    // moved to another place and still own its slot.
    EXPECT_TRUE(slots_->unitEffects[0].handle->IsOwnedBy(&slots_->unitEffects[0].handle));
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, false);
    EXPECT_EQ(Kept(a_), (std::vector<int>{71, 71})) << "without the check a second one";
    slots_->StartUnitEffect(30.0f, 72, a_, 1.0f, true);
    EXPECT_EQ(Kept(a_).size(), 2u) << "a kind that ends by itself is played once, not kept";
    EXPECT_EQ(Playing(72), 1);
    // One stop takes out both entries of kind 71, not just the first one found.
    slots_->StopUnitEffect(71, a_, false);
    EXPECT_TRUE(Kept(a_).empty());
}

TEST_F(WarEffectSlotsTest, ALifetimeOfTwoSecondsEndsAfter120Steps) {
    // The lifetime is given in seconds and counted in steps at 60 a second: 2.0 becomes 120 steps.
    // The loop below runs 119 of them, so the entry must survive it and go with the next one.
    slots_->StartUnitEffect(350.0f, 29, a_, 1.0f, true, 2.0f);
    slots_->StartUnitEffect(30.0f, 71, b_, 1.0f, true, 0.0f);
    for (int step = 1; step < 120; ++step) slots_->Step(1);
    EXPECT_EQ(Kept(a_), std::vector<int>{29}) << "still there after 119 steps";
    slots_->Step(1);
    EXPECT_TRUE(Kept(a_).empty());
    for (int step = 0; step < 500; ++step) slots_->Step(1);
    EXPECT_EQ(Kept(b_), std::vector<int>{71}) << "lifetime 0 never ends by itself";
    // The record is what shows that the unit is still in the battle. Without it the next step
    // drops the entry, even though its lifetime of 0 has no end.
    b_->record = nullptr;
    slots_->Step(1);
    EXPECT_TRUE(Kept(b_).empty()) << "a unit without its record ends its effects";
}

TEST_F(WarEffectSlotsTest, ARingSlotReusedForAnotherEffectIsLeftAlone) {
    slots_->StartUnitEffect(30.0f, 71, a_, 1.0f, true);
    // The slot's address is kept apart from the entry, so the slot can still be looked at after
    // the entry has gone.
    CEffectSlot* slot = slots_->unitEffects[0].handle;
    ASSERT_NE(slot, nullptr);
    // The effect ends with the render manager, which gives the slot to the next play.
    rings_.FillPersistent();
    // With the rest of the ring filled, the slot reset here is the one the next play gets. The
    // assert on PlayEffectAt confirms it, and the test means nothing if another slot comes back.
    slot->Reset(true);
    CEffectSlot* other = nullptr;
    ASSERT_EQ(rings_.Manager().PlayEffectAt(5, {1.0f, 2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, &other, 0), slot);
    // Copied by value, since a move would write into the slot's matrix in place. The new effect
    // stands at x 1 and the unit at x 10000, so a wrong move can't be missed.
    const vhgl::S_MATRIX placed = slot->worldMatrix;
    slots_->Step(1);
    EXPECT_EQ(slot->worldMatrix.m[3][0], placed.m[3][0]) << "the unit's step does not move another's effect";
    slots_->StopUnitEffect(71, a_, false);
    EXPECT_TRUE(slot->IsOwnedBy(&other)) << "nor does its stop end it";
    EXPECT_EQ(slot->kind, 5);
    // The entry is freed although its former slot was left to the new owner.
    EXPECT_TRUE(Kept(a_).empty());
    rings_.EmptyPersistent();
}

TEST_F(WarEffectSlotsTest, ALevelMarkerOnlyMovesInItsVariantAndIsReplacedInTheOther) {
    const vhgl::S_VECTOR4 p{100.0f, 0.0f, 200.0f, 1.0f};
    // Key 4 gives kind 79 in the set variant and kind 16 in the other. A marker is looked up by
    // its unit, so the three calls for a_ all work on entry 0.
    slots_->ShowLevelMarker(a_, 4, true, p);
    CEffectSlot* first = slots_->levelMarkers[0].handle;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, 79);
    slots_->ShowLevelMarker(a_, 4, true, {300.0f, 0.0f, 400.0f, 1.0f});
    EXPECT_EQ(slots_->levelMarkers[0].handle, first) << "the same variant only moves";
    EXPECT_FLOAT_EQ(first->worldMatrix.m[3][0], 300.0f);
    // The two variants are different kinds, so a matrix update isn't enough: a new effect is
    // played in another slot, and its handle takes the place of the old one in the same entry.
    slots_->ShowLevelMarker(a_, 4, false, p);
    ASSERT_NE(slots_->levelMarkers[0].handle, nullptr);
    EXPECT_NE(slots_->levelMarkers[0].handle, first);
    EXPECT_EQ(slots_->levelMarkers[0].handle->kind, 16);
    // In this variant the kind is 75 plus the key held to 0 to 5. Key 9 is read as 5 and gives 80,
    // and key -3 is read as 0 and gives 75.
    const struct {
        int key;
        int kind;
    } keys[] = {{9, 80}, {-3, 75}, {0, 75}, {5, 80}};
    for (const auto& k : keys) {
        // Emptying the table first makes each key start its marker in entry 0, instead of finding
        // the marker of the key before.
        slots_->ReleaseLevelMarkers();
        slots_->ShowLevelMarker(b_, k.key, true, p);
        ASSERT_NE(slots_->levelMarkers[0].handle, nullptr);
        EXPECT_EQ(slots_->levelMarkers[0].handle->kind, k.kind) << "key " << k.key;
    }
}

TEST_F(WarEffectSlotsTest, TheLineToATargetStretchesToItAndEndsWithABadTarget) {
    // The target is a unit number in the record of the effect's own unit. It is read again at each
    // step, so changing it later takes hold on the next Step.
    battle_butai_field::SetTargetUnit(*a_->record, 2);
    slots_->StartUnitEffect(200.0f, 266, a_, 4.0f, true);
    slots_->Step(1);
    CEffectSlot* slot = slots_->unitEffects[0].handle;
    ASSERT_NE(slot, nullptr);
    // Row 2 is the effect's own z axis, and its length is the stretch: 1000 to the target over 500
    // gives 2. The target lies straight along +z, so the whole length is in m[2][2].
    const auto& m = slot->worldMatrix.m;
    EXPECT_NEAR(std::hypot(m[2][0], m[2][2]), 1000.0f / 500.0f, 1e-4) << "stretched over the 1000 to the target";
    EXPECT_NEAR(m[2][2], 2.0f, 1e-4) << "and pointing at it";
    EXPECT_NEAR(std::hypot(m[0][0], m[0][2]), 2.0f, 1e-4) << "its width the entry's scale (4 halved)";
    // Only the next step notices the bad number and drops the entry. Nothing ends at the moment
    // the record is changed.
    battle_butai_field::SetTargetUnit(*a_->record, 25);
    slots_->Step(1);
    EXPECT_TRUE(Kept(a_).empty()) << "a target outside 0-19 ends the line";
}

TEST_F(WarEffectSlotsTest, TheMarkerUnderEachUnitFollowsSideControlHoverAndSelection) {
    CWarField& root = *GetWarField();
    // Each row gives the marker expected under a_, b_ and e_. Hovering changes the marker of the
    // hovered unit alone: 217 becomes 14, 257 becomes 258 and 218 becomes 15.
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
        // Kind and unit are set together: 0 goes with a hovered unit and -1 with none.
        root.plates.hoveredKind = c.hovered != nullptr ? 0 : -1;
        root.plates.hoveredUnit = c.hovered;
        // The whole list of kinds is compared afterwards, so an update must take away the marker
        // of the previous row as well as set the new one.
        root.UpdateBattleMarkers();
        EXPECT_EQ(Kept(a_), c.a);
        EXPECT_EQ(Kept(b_), c.b);
        EXPECT_EQ(Kept(e_), c.e);
    }
    root.plates.ClearHover();
    root.AddToSelection(a_, true);
    root.UpdateBattleMarkers();
    EXPECT_EQ(Kept(a_), std::vector<int>{71}) << "a selected unit shows its ring alone";
    // Adding b_ with true also takes a_ out of the selection, so a_ changes from its ring back to
    // its ground marker in the same update.
    root.AddToSelection(b_, true);
    root.UpdateBattleMarkers();
    EXPECT_EQ(Kept(a_), std::vector<int>{217}) << "deselected, its ground marker is back";
    // b_ is still selected here and would otherwise wear its ring.
    root.cutInShowing = 1;
    root.UpdateBattleMarkers();
    EXPECT_TRUE(Kept(b_).empty()) << "a cut-in holds every marker back";
}

TEST_F(WarEffectSlotsTest, AGroupEffectIsKeptOncePerKindAndGroupAndFollowsItsGroup) {
    CBattle& battle = world_.Game().battle;
    battle.SetWarGroupPosition(3, 500.0f, 20.0f, 700.0f);
    slots_->StartGroupEffect(0.0f, 197, 3, 4.0f);
    slots_->StartGroupEffect(0.0f, 197, 3, 4.0f);
    // The second call for group 3 was refused, so group 4 lands in entry 1. A free entry has group
    // -1, which is what entry 2 still shows.
    slots_->StartGroupEffect(50.0f, 197, 4, 4.0f);
    ASSERT_EQ(slots_->groupEffects[0].group, 3);
    EXPECT_EQ(slots_->groupEffects[1].group, 4) << "one entry per kind and group";
    EXPECT_EQ(slots_->groupEffects[2].group, -1);
    // The entry stores half the scale passed in: 4 becomes 2.
    EXPECT_FLOAT_EQ(slots_->groupEffects[0].scale, 2.0f);
    CEffectSlot* slot = slots_->groupEffects[0].handle;
    ASSERT_NE(slot, nullptr);
    // Moving the group doesn't touch the effect by itself. Step reads the group's position again
    // and writes it into the matrix.
    battle.SetWarGroupPosition(3, 900.0f, 20.0f, 100.0f);
    slots_->Step(1);
    EXPECT_FLOAT_EQ(slot->worldMatrix.m[3][0], 900.0f) << "the effect follows its group";
    EXPECT_FLOAT_EQ(slot->worldMatrix.m[3][2], 100.0f);
    slots_->StartGroupEffect(0.0f, 201, 3, 3.0f);
    EXPECT_EQ(Playing(201), 1) << "a kind that ends by itself plays once";
    EXPECT_EQ(slots_->groupEffects[2].group, -1);
    // The stop goes by group alone. Entry 0 becomes free and entry 1 stays where it is, so the
    // table isn't closed up and indexes remain valid.
    slots_->StopGroupEffect(3);
    EXPECT_EQ(slots_->groupEffects[0].group, -1);
    EXPECT_FALSE(slot->IsOwnedBy(&slots_->groupEffects[0].handle)) << "its slot let go";
    EXPECT_EQ(slots_->groupEffects[1].group, 4) << "another group's is left";
}

TEST_F(WarEffectSlotsTest, PlacedAndAreaEffectsTakeTheirScalesAndAFullTableGivesMinusOne) {
    // A placed effect is given no scale by the caller, so these sizes depend on the kind. Across
    // is measured as the length of row 0 over x and z, which a turn about the upright axis doesn't
    // change.
    const struct {
        int kind;
        float across;
        float tall;
    } cases[] = {{135, 0.19444445f, 0.375f}, {59, 0.25f, 0.75f}};
    for (const auto& c : cases) {
        const int index = slots_->StartPlacedEffect(c.kind, {100.0f, 0.0f, 100.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
        ASSERT_GE(index, 0);
        const auto& m = slots_->placedEffects[static_cast<std::size_t>(index)]->worldMatrix.m;
        EXPECT_NEAR(std::hypot(m[0][0], m[0][2]), c.across, 1e-5) << c.kind;
        EXPECT_NEAR(m[1][1], c.tall, 1e-5) << c.kind;
    }
    // The entries are handed out in order from 0 to 31. Kind and position are the same each time,
    // so there is no duplicate check on area effects.
    for (int n = 0; n < CWarEffectSlots::kAreaEffects; ++n) EXPECT_EQ(slots_->StartAreaEffect(247, {0.0f, 0.0f, 0.0f, 1.0f}), n);
    EXPECT_EQ(slots_->StartAreaEffect(247, {0.0f, 0.0f, 0.0f, 1.0f}), -1) << "the 33rd finds no entry";
    EXPECT_EQ(slots_->StartAreaEffect(248, {0.0f, 0.0f, 0.0f, 1.0f}), -1) << "a kind that ends by itself is not kept";
    EXPECT_NEAR(slots_->areaEffects[0]->worldMatrix.m[1][1], 1.0f, 1e-5);
    slots_->Reset();
    EXPECT_EQ(slots_->areaEffects[0], nullptr) << "only the reset ends them";
}

TEST_F(WarEffectSlotsTest, CampMarkersSitOverTheirCampOrGatePartOncePerKind) {
    PlaceCamp(2, 12000.0f, 13000.0f, 1);
    CWarGateManager& gates = *GetWarGateManager();
    gates.parts[1].active = 1;
    // Camp number 9 lands on this gate part, number 1. The marker takes the part's position and
    // adds the call's height: 50 + 100 = 150.
    gates.parts[1].position = {4000.0f, 50.0f, 6000.0f, 1.0f};
    slots_->ShowCampMarker(100.0f, 127, 2, 0.45f);
    slots_->ShowCampMarker(100.0f, 127, 2, 0.45f);
    // Neither kind nor camp matches the first marker, so this one takes entry 1. The repeated call
    // above has not used it up.
    slots_->ShowCampMarker(100.0f, 128, 9, 0.45f);
    ASSERT_EQ(slots_->campMarkers[0].camp, 2);
    ASSERT_EQ(slots_->campMarkers[1].camp, 9) << "the same kind and camp is shown once";
    const auto& camp = slots_->campMarkers[0].handle->worldMatrix.m;
    EXPECT_FLOAT_EQ(camp[3][0], 12000.0f);
    EXPECT_FLOAT_EQ(camp[3][2], 13000.0f);
    EXPECT_FLOAT_EQ(camp[0][0], 0.225f) << "the scale halved";
    const auto& gate = slots_->campMarkers[1].handle->worldMatrix.m;
    EXPECT_FLOAT_EQ(gate[3][0], 4000.0f) << "a gate part at its bounds";
    EXPECT_FLOAT_EQ(gate[3][1], 150.0f);
    // A marker is found by kind and camp together. Its entry is freed in place and the gate's
    // marker keeps its index.
    slots_->HideCampMarker(127, 2);
    EXPECT_EQ(slots_->campMarkers[0].camp, -1);
    EXPECT_EQ(slots_->campMarkers[1].camp, 9);

    slots_->ShowCampPointMarker(2, 1);
    slots_->ShowCampPointMarker(2, 1);
    // The point is part of the key: point 1 twice and point 2 once make two effects playing.
    slots_->ShowCampPointMarker(2, 2);
    EXPECT_EQ(Playing(267), 2) << "once per camp and point";
    ASSERT_EQ(slots_->campPointMarkers[0].point, 1);
    // The height and scale aside, the marker stands on the point and not on the camp's centre:
    // 12000 + 90 = 12090.
    EXPECT_FLOAT_EQ(slots_->campPointMarkers[0].handle->worldMatrix.m[3][0], 12000.0f + 10.0f * 9.0f) << "the camp's point 1";
}

TEST_F(WarEffectSlotsTest, TheUnitAndDirectionMarkersStartOnceAndEveryDirectionMarkerIsHidden) {
    const vhgl::S_VECTOR4 east{1.0f, 0.0f, 0.0f, 0.0f};
    slots_->ShowUnitMarker(a_, false, east);
    CEffectSlot* marker = slots_->unitMarker.handle;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->kind, 83);
    // The call asks for the other variant and another unit, but the slot stays. Place, height and
    // scale are written anew, while the kind remains that of the first call until the marker is
    // hidden and shown again.
    slots_->ShowUnitMarker(e_, true, east);
    EXPECT_EQ(slots_->unitMarker.handle, marker) << "a taken marker is laid out again, not restarted";
    EXPECT_FLOAT_EQ(marker->worldMatrix.m[3][2], 11000.0f) << "over the unit of the call";
    EXPECT_FLOAT_EQ(marker->worldMatrix.m[3][1], 150.0f);
    EXPECT_NEAR(std::hypot(marker->worldMatrix.m[0][0], marker->worldMatrix.m[0][2]), 1.5f, 1e-5) << "the set variant's scale";
    slots_->HideUnitMarker();
    slots_->ShowUnitMarker(e_, true, east);
    ASSERT_NE(slots_->unitMarker.handle, nullptr);
    EXPECT_EQ(slots_->unitMarker.handle->kind, 123);

    // 24 units' arrows: the 17th to 24th go as the first 16 do.
    std::vector<CWarUnit> units(CWarEffectSlots::kDirectionMarkers);
    // The arrows are told apart by the unit's address, so all the units can share one record. The
    // vector is sized beforehand, because growing it would move the units and break the pointers
    // in the table.
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i].record = a_->record;
        slots_->ShowDirectionMarker(&units[i], i % 2 == 1, east);
        // This second call must find the arrow already there. For odd units it also asks for the
        // other variant, which is ignored: entry 1 still plays 122 from its first call.
        slots_->ShowDirectionMarker(&units[i], false, east);
    }
    EXPECT_EQ(Playing(121) + Playing(122), 24) << "one arrow per unit";
    EXPECT_EQ(slots_->directionMarkers[1].handle->kind, 122);
    slots_->HideDirectionMarker(&units[20]);
    EXPECT_EQ(slots_->directionMarkers[20].unit, nullptr);
    // The table still points at the local units, so it is emptied before they go out of scope.
    slots_->Reset();
    for (const auto& m : slots_->directionMarkers) EXPECT_EQ(m.unit, nullptr);
    EXPECT_EQ(slots_->unitMarker.owner, nullptr);
}

TEST_F(WarEffectSlotsTest, AForwardEffectIsCarriedAheadOfItsUnit) {
    a_->heading = 0.0f;
    // With heading 0 the unit looks along +z, so an effect carried ahead goes from z 10000 to
    // 10120. Kind 71, started the same way, stays on the unit and shows that the shift depends on
    // the kind.
    a_->stepDistance = 120.0f;
    slots_->StartUnitEffect(0.0f, 59, a_, 2.0f, true);
    slots_->StartUnitEffect(0.0f, 71, a_, 2.0f, true);
    slots_->Step(1);
    EXPECT_FLOAT_EQ(slots_->unitEffects[0].handle->worldMatrix.m[3][2], 10120.0f) << "ahead along the heading";
    EXPECT_FLOAT_EQ(slots_->unitEffects[1].handle->worldMatrix.m[3][2], 10000.0f);
    slots_->StartUnitEffectDir(59, b_, 2.0f, {1.0f, 0.0f, 0.0f, 0.0f}, 300.0f);
    slots_->StartUnitEffectDir(59, b_, 2.0f, {1.0f, 0.0f, 0.0f, 0.0f}, 300.0f);
    EXPECT_EQ(Kept(b_), std::vector<int>{59}) << "along a direction the duplicate check is always on";
    // Entries 0 and 1 belong to a_, so b_'s single entry is 2. A countdown of 0 means that it has
    // no lifetime to run out.
    EXPECT_EQ(slots_->unitEffects[2].countdown, 0);
}

TEST_F(WarEffectSlotsTest, TheHeadingEffectIsStretchedTwoAndAHalfTimesAcrossTheUnitsWay) {
    // Kind 1 is not in the fixture's list. Without the flag it would be played and not kept, and
    // the search below would find no entry.
    rings_.Manager().kinds[1].flags |= kEffectKindContinuous;
    a_->heading = 0.0f;
    b_->heading = 0.0f;
    slots_->StartUnitEffect(0.0f, 1, a_, 2.0f, true);
    slots_->StartUnitEffect(0.0f, 71, b_, 2.0f, true);
    slots_->Step(1);
    // Both effects start at scale 2, which is halved to 1. Kind 1 is then widened to 1 * 2.5 = 2.5
    // on the ground while its height stays 1, and kind 71 serves as the plain one to compare with.
    const struct {
        const CWarUnit* unit;
        float across;
    } cases[] = {{a_, 2.5f}, {b_, 1.0f}};
    for (const auto& c : cases) {
        const int n = slots_->FindUnitEffect(c.unit == a_ ? 1 : 71, c.unit);
        ASSERT_GE(n, 0);
        const auto& m = slots_->unitEffects[static_cast<std::size_t>(n)].handle->worldMatrix.m;
        EXPECT_NEAR(std::hypot(m[0][0], m[0][2]), c.across, 1e-5) << "across, the halved scale of 2";
        EXPECT_NEAR(m[1][1], 1.0f, 1e-5) << "upright at the halved scale";
        EXPECT_NEAR(std::hypot(m[2][0], m[2][2]), c.across, 1e-5) << "along the way as across";
    }
}

TEST_F(WarEffectSlotsTest, AFallenCampPlaysItsEffectOnceOrShowsItsPointMarkerWhenTheFrameAsks) {
    PlaceCamp(2, 12000.0f, 12000.0f, 3);
    CWarField& root = *GetWarField();
    // The third mode has all the bits that the marker's mode lacks. A test for any nonzero byte
    // would pass the first two rows and fail this one.
    const struct {
        std::uint8_t mode;
        int pointMarkerCamp;
    } cases[] = {{0, -1}, {kFrameModeCampPointMarker, 2}, {kFrameModeCampPointMarker ^ 0xFF, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        slots_->Reset();
        // The record of camps already handled is what keeps the effect to one play, so it is
        // cleared for each mode.
        root.fallenCamps = {};
        GetActiveFrame().modeByte = c.mode;
        for (int frame = 0; frame < 5; ++frame) root.UpdateBattleMarkers();
        // Both outcomes play kind 267, so the count is 1 in each row. Only the camp point table
        // tells which of them it was.
        EXPECT_EQ(Playing(267), 1) << "once, however many frames follow";
        EXPECT_EQ(root.fallenCamps[2], 1);
        EXPECT_EQ(slots_->campPointMarkers[0].camp, c.pointMarkerCamp);
        EXPECT_EQ(slots_->campPointMarkers[1].camp, -1);
        // An effect that was played without being kept has no entry, so the tables' Reset can't
        // end it. Left in its ring, it would make the next row count two.
        for (CEffectSlot* s : rings_.Manager().persistentRing) s->Reset(true);
        for (CEffectSlot* s : rings_.Manager().oneShotRing) s->Reset(true);
    }
}

TEST_F(WarEffectSlotsTest, TheFreeCameraPlaysItsEffectOnceAndFadesItWhenLeft) {
    CWarField& root = *GetWarField();
    ScopedPosedViewModule camera;
    root.UpdateBattleMarkers();
    EXPECT_EQ(root.freeCameraEffect, nullptr);
    ScopedPosedViewModule::Pose({.freeCamera = true});
    for (int frame = 0; frame < 3; ++frame) root.UpdateBattleMarkers();
    EXPECT_EQ(Playing(313), 1);
    ASSERT_NE(root.freeCameraEffect, nullptr);
    // The field is owned in the same way as a table entry: the slot knows the address of
    // freeCameraEffect and clears or loses it together with its owner.
    EXPECT_TRUE(root.freeCameraEffect->IsOwnedBy(&root.freeCameraEffect));
    // The default pose has no free camera, so the next update sees that it was left.
    ScopedPosedViewModule::Pose({});
    root.UpdateBattleMarkers();
    EXPECT_EQ(root.freeCameraEffect, nullptr);
    EXPECT_EQ(Playing(313), 0) << "let go with the camera";
}

TEST_F(WarEffectSlotsTest, TheUnitMarkerStandsOverTheUnitPointedBesideAndSkipsAFrameWhenItsVariantTurns) {
    CWarField& root = *GetWarField();
    root.plates.hoveredKind = 0;
    root.plates.hoveredUnit = e_;
    // Gives the kind or -1 for no marker, so that the absence of a marker can stand in the same
    // table as the kinds.
    const auto marker = [&]() { return slots_->unitMarker.handle != nullptr ? slots_->unitMarker.handle->kind : -1; };
    root.UpdateBattleMarkers();
    EXPECT_EQ(marker(), -1) << "no offset from the unit: no marker";
    // The offset runs from the unit to the cursor, here along +z. The marker points the other way,
    // so its z axis has a negative z.
    root.plates.pointerOffset = {0.0f, 0.0f, 300.0f, 0.0f};
    root.UpdateBattleMarkers();
    ASSERT_EQ(marker(), 83);
    EXPECT_LT(slots_->unitMarker.handle->worldMatrix.m[2][2], 0.0f) << "pointing from the cursor to the unit";
    // Two enemies close in: the variant turns, the marker is gone for one frame, then set.
    const struct {
        std::array<CWarUnit*, 2> contacts;
        int kind;
    } steps[] = {
        {{a_, b_}, -1}, {{a_, b_}, 123}, {{a_, nullptr}, 123}, {{nullptr, nullptr}, -1}, {{nullptr, nullptr}, 83},
    };
    for (const auto& step : steps) {
        // All the contacts are cleared first, so that only those of this row are counted.
        e_->contacts = {};
        e_->contacts[0] = step.contacts[0];
        e_->contacts[1] = step.contacts[1];
        root.UpdateBattleMarkers();
        EXPECT_EQ(marker(), step.kind) << CountMeleeOpponents(e_) << " close opponents";
    }
    root.plates.pointerOffset = {0.0f, 0.0f, 0.0000119f, 0.0f};
    root.UpdateBattleMarkers();
    EXPECT_EQ(marker(), -1) << "an offset of 0.0000119 is none";
    // Gives the marker a usable offset again, so that the last check depends on the hover alone.
    root.plates.pointerOffset = {0.0f, 0.0f, 300.0f, 0.0f};
    root.UpdateBattleMarkers();
    root.plates.ClearHover();
    root.UpdateBattleMarkers();
    EXPECT_EQ(marker(), -1) << "nothing hovered";
}

// While the player deploys, the picked units wear their selection rings and the others none,
// and a ring goes with its pick.
TEST_F(WarEffectSlotsTest, TheDeploymentScreenRingsThePickedUnits) {
    CWarField& root = *GetWarField();
    root.deployPhase = 1;
    // The pick is set on the unit itself and not through the selection. The deployment update
    // compares it with the ring the unit wears.
    a_->selected = 1;
    root.UpdateDeploymentScreen();
    EXPECT_GE(slots_->FindUnitEffect(71, a_), 0) << "the picked unit";
    EXPECT_LT(slots_->FindUnitEffect(71, b_), 0);
    a_->selected = 0;
    b_->selected = 1;
    root.UpdateDeploymentScreen();
    EXPECT_LT(slots_->FindUnitEffect(71, a_), 0) << "the ring goes with the pick";
    EXPECT_GE(slots_->FindUnitEffect(71, b_), 0);
    // b_ is no longer picked but still wears the ring of the update before. That it keeps the ring
    // proves that the update returned without touching anything.
    root.deployPhase = 0;
    b_->selected = 0;
    root.UpdateDeploymentScreen();
    EXPECT_GE(slots_->FindUnitEffect(71, b_), 0) << "outside the deployment the step does nothing";
}

}  // namespace
}  // namespace zorel::test
