// The tactic command on the field: the use of a tactic chosen from the list, its range marker,
// the previews of a hovered entry and of the pending tactic under the cursor, and the pick that
// starts it, on the render manager's real slot rings. The user (Cao, the player, side 0) stands
// 1000 from the enemy (side 1) and 1000 from an ally.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/unit_commands.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "data/game.h"
#include "data/kizuna.h"
#include "march/battle_record_fields.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "tests/battle/tactic_fixture.h"
#include "tests/support/effect_rings.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The ground point under the cursor; none while `targetingHasGround` is false.
float targetingGround[4] = {0.0f, 0.0f, 0.0f, 1.0f};
bool targetingHasGround = false;

// Screen space is the ground plane itself, world x and z passed through unchanged, so a distance
// on the screen equals one on the field.
bool TargetingProject(const float world[3], float screen[2]) {
    screen[0] = world[0];
    screen[1] = world[2];
    return true;
}
// The pixel is ignored: the answer is whatever Cursor() last stored. The point is written even
// when the result is false, so a caller that skips the result would see a stale position.
bool TargetingUnproject(int /*x*/, int /*y*/, float ground[4]) {
    for (int k = 0; k < 4; ++k) ground[k] = targetingGround[k];
    return targetingHasGround;
}
// SetWarTestCamera takes this by address, so it has static lifetime, and TearDown sets the camera
// back to nullptr.
const SWarTestCamera kTargetingCamera{&TargetingProject, &TargetingUnproject};

// Each test starts with the tactic command already pending for the selected user, with tactic 40
// at a reach of 2000. Hover() and Cursor() play the mouse, and Marked(), Playing() and Gauge()
// read back what the command showed or spent.
class WarTacticTargetingTest : public TacticFixture {
protected:
    void SetUp() override {
        // The render manager's rings lay the game heap the tactic tables then use.
        rings_.emplace();
        // This must follow the rings: the fixture's tactic tables live in the heap that they lay
        // out.
        TacticFixture::SetUp();
        ASSERT_TRUE(rings_->Ready());
        // The slots are created only once the rings are known to be ready, and fetched afterwards,
        // since the pointer is good only between this call and DestroyWarEffectSlots.
        CreateWarEffectSlots();
        slots_ = GetWarEffectSlots();
        ASSERT_NE(slots_, nullptr);
        root_ = GetWarField();
        ASSERT_NE(root_, nullptr);
        world_.SetPlayer(W::kCao);
        SetWarTestCamera(&kTargetingCamera);
        targetingHasGround = false;
        // 2000 takes in both the enemy and the ally, who stand at 1000, so a test that wants a
        // refusal has to lower the reach itself.
        Word(tactic_field::kReachLow, 2000);
        // Selection, command and parameter together make the pending state: a test can call the
        // preview or the pick directly, without going through the command window.
        root_->AddToSelection(user_, true);
        root_->command = kWarCommandTactics;
        root_->commandParam = kUseTactic;
    }
    // SetUp undone backwards: the effect slots go while the rings still stand, and the rings go
    // last because the fixture's tables use their heap.
    void TearDown() override {
        SetWarTestCamera(nullptr);
        DestroyWarEffectSlots();
        TacticFixture::TearDown();
        rings_.reset();
    }
    // Writes a 16-bit parameter low byte first: 2000 is 0x07D0, so 0xD0 goes to `low` and 0x07 to
    // the byte after it. Values must lie in 0 to 65535.
    void Word(tactic_field::Byte low, int v, int id = kUseTactic) {
        T(id).param[low] = static_cast<std::uint8_t>(v & 0xFF);
        T(id).param[low + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // Also switches the ground on; a test that wants it gone again clears `targetingHasGround`
    // afterwards.
    void Cursor(float x, float z) {
        targetingGround[0] = x;
        targetingGround[2] = z;
        targetingHasGround = true;
    }
    // Kind 0 stands for a unit and -1 for nothing hovered. Both fields are set together so that no
    // unit is left behind when the hover ends. The const_cast only lets callers pass units from
    // const lists.
    void Hover(const CWarUnit* unit) {
        root_->plates.hoveredKind = unit != nullptr ? 0 : -1;
        root_->plates.hoveredUnit = const_cast<CWarUnit*>(unit);
    }
    // The units carrying a target marker, in marker order.
    std::vector<const CWarUnit*> Marked() const {
        std::vector<const CWarUnit*> out;
        for (const auto& m : slots_->targetMarkers)
            if (m.owner != nullptr) out.push_back(static_cast<const CWarUnit*>(m.owner));
        return out;
    }
    // Both rings are counted, so a marker is found whichever of them it plays in, and one placed
    // twice shows as a higher number.
    int Playing(int kind) {
        int n = 0;
        for (const CEffectSlot* s : rings_->Manager().persistentRing) n += s->kind == kind ? 1 : 0;
        for (const CEffectSlot* s : rings_->Manager().oneShotRing) n += s->kind == kind ? 1 : 0;
        return n;
    }
    int Gauge() { return GetTacticPoints(user_); }

    // Optional so that SetUp and TearDown decide its lifetime: it has to be built before the base
    // fixture's SetUp and destroyed after its TearDown, which a plain member could not do.
    std::optional<EffectRings> rings_;
    // Neither this pointer nor `root_` owns anything; both are fetched anew in SetUp.
    CWarEffectSlots* slots_ = nullptr;
    CWarField* root_ = nullptr;
};

// UseTactic either spends the points and ends the command, or leaves it pending with the gauge
// untouched. Only the self tactic takes the first way, having nothing to pick.
TEST_F(WarTacticTargetingTest, AChosenTacticIsUsedAtOnceOnlyWithoutATarget) {
    const struct {
        int kind;
        bool pending;
        bool used;
    } cases[] = {
        {kTacticTargetSelf, false, true},   {kTacticTargetUnit, true, false}, {kTacticTargetCell, true, false},
        {kTacticTargetAround, true, false}, {kTacticTargetCamp, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The self case spends 30 points, so the gauge is refilled for each round: 100 before, 70
        // after a use.
        Points(100);
        Shape(c.kind, 0, 1);
        // The round before ended in CancelCommand, so selection and command are armed again.
        root_->AddToSelection(user_, true);
        root_->command = kWarCommandTactics;
        root_->commandParam = kUseTactic;
        root_->UseTactic(user_, kUseTactic);
        EXPECT_EQ(root_->command == kWarCommandTactics, c.pending);
        EXPECT_EQ(Gauge(), c.used ? 70 : 100);
        // A tactic that waits for its pick shows its reach (kind 13, 2000 across 2.0) around the user.
        const bool ranged = c.kind >= kTacticTargetUnit && c.kind <= kTacticTargetAround;
        // The camp tactic waits for a pick as well but gets no range marker, so pending and ranged
        // are not the same thing.
        EXPECT_EQ(slots_->tacticRange.owner, ranged ? user_ : nullptr);
        if (ranged) {
            ASSERT_NE(slots_->tacticRange.handle, nullptr);
            EXPECT_EQ(slots_->tacticRange.handle->kind, 13);
        }
        // Ends the pending command so that its range marker cannot pass for the next case's.
        root_->CancelCommand(false);
    }
    // A missing unit or a tactic id of 300 ends the command.
    root_->command = kWarCommandTactics;
    root_->UseTactic(nullptr, kUseTactic);
    EXPECT_EQ(root_->command, -1);
    root_->command = kWarCommandTactics;
    root_->UseTactic(user_, 300);
    EXPECT_EQ(root_->command, -1);
}

// Reach wins over area: with radius 3000 and reach 2000 the marker is kind 13, and kind 12 appears
// only when the reach is 0. A kind of -1 in the table means that no marker is expected.
TEST_F(WarTacticTargetingTest, TheRangeMarkerIsTheReachElseTheAreaCappedAt50000) {
    const struct {
        int radius;
        int reach;
        int kind;
        float across;
    } cases[] = {{0, 2000, 13, 2.0f}, {3000, 2000, 13, 2.0f}, {3000, 0, 12, 3.0f}, {0, 60000, 13, 50.0f}, {0, 0, -1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        Word(tactic_field::kRadiusLow, c.radius);
        Word(tactic_field::kReachLow, c.reach);
        // Marker and remembered entry are both cleared, so what is seen below comes from this
        // case's call and not from the one before.
        slots_->HideTacticRange();
        root_->previewTactic = -1;
        root_->ShowTacticRangeFor(kUseTactic, user_);
        if (c.kind < 0) {
            EXPECT_EQ(slots_->tacticRange.owner, nullptr) << "neither range shows nothing";
            continue;
        }
        ASSERT_NE(slots_->tacticRange.handle, nullptr);
        EXPECT_EQ(slots_->tacticRange.handle->kind, c.kind);
    }
    root_->ShowTacticRangeFor(300, user_);
    EXPECT_EQ(slots_->tacticRange.owner, nullptr) << "no tactic hides it";
}

TEST_F(WarTacticTargetingTest, AHoveredEntryMarksItsTargetsOnceAndAnotherEntryReleasesThemFirst) {
    // Tactic 40 reaches the units of the user's side within 1500 of him; tactic 41 the enemy.
    Shape(kTacticTargetSelf, 1, 1, 1500);
    world_.Officer(W::kCao).auxId = kUseTactic;
    // A full copy that differs only in its side filter, so the change of marked units below can
    // come from nothing else.
    T(kOtherTactic) = T(kUseTactic);
    T(kOtherTactic).param[tactic_field::kSideFilter] = 2;
    root_->PreviewHoveredTactic(user_, kUseTactic);
    EXPECT_EQ(Marked(), (std::vector<const CWarUnit*>{user_, ally_}));
    // Marker effects are counted as well as owners: placing a second effect on the same unit would
    // not show in Marked().
    const int markers = Playing(29);
    EXPECT_EQ(markers, 2);
    root_->PreviewHoveredTactic(user_, kUseTactic);
    EXPECT_EQ(Playing(29), markers) << "the same entry again places nothing";
    EXPECT_EQ(root_->previewTactic, kUseTactic);
    // The enemy, at 1000, is inside the 1500 too; only filter 2 selects him, and finding him alone
    // shows that the markers of the first entry were released.
    root_->PreviewHoveredTactic(user_, kOtherTactic);
    EXPECT_EQ(Marked(), std::vector<const CWarUnit*>{enemy_});
    // An id of 300 names no tactic, yet it counts as a change of entry and so releases the enemy's
    // marker.
    root_->PreviewHoveredTactic(user_, 300);
    EXPECT_TRUE(Marked().empty());
}

TEST_F(WarTacticTargetingTest, AHoveredEntryPreviewsTheBondedAllysAssistOnlyWhenTheEntryChanges) {
    // Xun's unit, 1000 from the user, holds Cao's bond of level 2 (Cao not the player here, whose
    // bonds are the player record's); tactic 40 is assisted, 41 not.
    world_.SetPlayer(W::kLiu);
    // The bond slot refers to record 12, whose grade is set to 2 below; that grade is the level
    // expected from the ally's mark.
    world_.SetBond(W::kCao, 0, W::kXun, 12);
    world_.Game().kizunas[12].id = 12;
    world_.Game().kizunas[12].bondGrade = 2;
    T(kOtherTactic) = T(kUseTactic);
    T(kUseTactic).param[tactic_field::kComboKind] = 2;
    T(kOtherTactic).param[tactic_field::kComboKind] = 0;
    // Starting values that differ from the expected 2, 2 and 15, so the outputs must really have
    // been written.
    int level = -1;
    int kind = -1;
    int bonus = 0;
    root_->PreviewHoveredTactic(user_, kUseTactic);
    ASSERT_TRUE(ally_->GetAssistMark(&level, &kind, &bonus));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(bonus, 15);
    // A mark set by hand on a unit that no bond would mark. It survives as long as nothing is
    // recomputed, which tells a skipped preview from one that repeats the same result.
    enemy_->assistMarked = 1;
    root_->PreviewHoveredTactic(user_, kUseTactic);
    EXPECT_EQ(enemy_->assistMarked, 1) << "the same entry again leaves the marks as they are";
    root_->PreviewHoveredTactic(user_, kOtherTactic);
    EXPECT_FALSE(ally_->GetAssistMark(&level, &kind, &bonus));
    EXPECT_EQ(enemy_->assistMarked, 0) << "another entry clears every mark first";
}

TEST_F(WarTacticTargetingTest, TheCampTacticPreviewTestsEachUnitItself) {
    // The user's main camp (0) at his place: the area of 1500 round it holds him and his ally.
    PlaceCamp(0, CentreX(100), CentreZ(100), 1);
    // The area is measured from the camp, and filter 1 then keeps the user's side. The enemy at
    // 1000 is inside the 1500, so it is the filter that leaves him out.
    Shape(kTacticTargetCamp, 1, 1, 1500);
    root_->PreviewHoveredTactic(user_, kUseTactic);
    EXPECT_EQ(Marked(), (std::vector<const CWarUnit*>{user_, ally_})) << "the enemy within the area is not of the user's side";
}

// With a single target, filters 1 and 2 both mark the enemy, and 1 does not mark the ally, unlike
// the area previews where 1 keeps the own side. The unit stands 1000 away, so a reach of 999 fails
// and 1001 passes; a reach of 0 marks nothing.
TEST_F(WarTacticTargetingTest, ThePendingUnitTacticMarksTheHoveredUnitWithinItsReachOnly) {
    const struct {
        int filter;
        int reach;
        bool enemy;
        bool marked;
    } cases[] = {
        {2, 2000, true, true}, {1, 2000, true, true},  {1, 2000, false, false}, {2, 0, true, false},
        {2, 999, true, false}, {2, 1001, true, true}, {3, 2000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.reach << " " << c.enemy);
        // Markers of the case before would otherwise still be there when a case expects none.
        slots_->ReleaseTargetMarkers();
        Shape(kTacticTargetUnit, 0, c.filter);
        Word(tactic_field::kReachLow, c.reach);
        Hover(c.enemy ? enemy_ : ally_);
        root_->PreviewPendingTactic();
        EXPECT_EQ(Marked(), c.marked ? std::vector<const CWarUnit*>{c.enemy ? enemy_ : ally_} : std::vector<const CWarUnit*>{});
    }
    Hover(nullptr);
    root_->PreviewPendingTactic();
    EXPECT_TRUE(Marked().empty()) << "no hovered unit releases the markers";
}

TEST_F(WarTacticTargetingTest, ThePendingAreaTacticMarksUpToItsRadiusFromTheHoveredUnit) {
    // The ally stands 1000 from the user and sqrt(2) x 1000 from the enemy.
    const struct {
        int radius;
        std::vector<const CWarUnit*> marked;
    } cases[] = {{999, {}}, {1000, {user_}}, {1414, {user_}}, {1415, {user_, ally_}}};
    Shape(kTacticTargetUnit, 1, 1);
    // The hovered enemy is the centre of the area, not the user. He lies within the reach of 2000,
    // so only the radius decides the cases.
    Hover(enemy_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        // The radii grow from case to case, so without this a marker left from a smaller one could
        // hide a failure. The ally at about 1414.2 is missed by 1414 and caught by 1415.
        slots_->ReleaseTargetMarkers();
        Word(tactic_field::kRadiusLow, c.radius);
        root_->PreviewPendingTactic();
        EXPECT_EQ(Marked(), c.marked) << "side filter 1 keeps the enemy out, the radius counts inclusive";
    }
}

TEST_F(WarTacticTargetingTest, ThePendingCellTacticShowsItsCircleOnlyWithARadiusAndWithinReach) {
    Shape(kTacticTargetCell, 1, 2, 0);
    // Four cells of 250 put the cursor 1000 from the user, well within reach, so the missing
    // circle can only be due to the radius of 0.
    Cursor(CentreX(104), CentreZ(100));
    root_->PreviewPendingTactic();
    EXPECT_EQ(slots_->rangeCircle.owner, nullptr) << "an area of 0 shows nothing";
    EXPECT_TRUE(Marked().empty());
    Word(tactic_field::kRadiusLow, 500);
    root_->PreviewPendingTactic();
    // The circle is drawn round the cursor's cell but belongs to the user, so the owner tells that
    // it is shown, not where.
    EXPECT_EQ(slots_->rangeCircle.owner, user_);
    EXPECT_EQ(Marked(), std::vector<const CWarUnit*>{enemy_});
    Cursor(CentreX(112), CentreZ(100));
    root_->PreviewPendingTactic();
    EXPECT_EQ(slots_->rangeCircle.owner, nullptr) << "3000 away lies beyond the reach of 2000";
    EXPECT_TRUE(Marked().empty());
    // Brings the circle back first, so that the loss of the ground has something to hide.
    Cursor(CentreX(104), CentreZ(100));
    root_->PreviewPendingTactic();
    // Only the flag changes; the last point is still stored and still in reach, so the preview has
    // to go by the failed lookup.
    targetingHasGround = false;
    root_->PreviewPendingTactic();
    EXPECT_EQ(slots_->rangeCircle.owner, nullptr) << "no ground under the cursor hides it";
}

// A refused pick returns false and costs nothing, leaving the player to pick again; an accepted
// one spends 30, gives the status and ends the command.
TEST_F(WarTacticTargetingTest, APickedEnemyTakesTheTacticAndTheOrderAsTheComputersCallGivesIt) {
    Shape(kTacticTargetUnit, 0, 2);
    // Out of reach: refused, still pending.
    Word(tactic_field::kReachLow, 900);
    Hover(enemy_);
    EXPECT_FALSE(root_->IssueTacticCommand());
    EXPECT_EQ(root_->command, kWarCommandTactics);
    // An ally is not an enemy.
    Word(tactic_field::kReachLow, 2000);
    Hover(ally_);
    EXPECT_FALSE(root_->IssueTacticCommand());
    EXPECT_EQ(Gauge(), 100);
    Hover(enemy_);
    // The accepted pick goes through the general entry point, which also shows that it passes a
    // pending tactic on.
    root_->IssueCommand();
    EXPECT_EQ(root_->command, -1) << "the pick ends the command";
    EXPECT_EQ(Gauge(), 70);
    EXPECT_GE(Slot(enemy_, kUseTactic), 0) << "the enemy carries the status";
    // Both values are saved before the orders are reset, as the second call writes to the same
    // record.
    const int command = battle_butai_field::GetCommand(*user_->record);
    const int target = GetOrderTargetIndex(user_, 0);
    // The computer's call for the same unit and target leaves its record alike.
    ResetOrdersKeepingKind24(user_->record);
    ASSERT_TRUE(ExecuteWarCommand(user_, kWarCommandTactics, kWarTargetUnit, Index(enemy_), -1, nullptr, true, true));
    EXPECT_EQ(battle_butai_field::GetCommand(*user_->record), command);
    EXPECT_EQ(GetOrderTargetIndex(user_, 0), target);
}

// A unit selected before a tactic took hold of it takes no order while the tactic lasts: neither
// the attack on a picked enemy nor a move to a picked cell.
TEST_F(WarTacticTargetingTest, AnOrderOnAUnitWhoseTacticHoldsItIsRefused) {
    // A tactic other than the pending one, so that its flags do not touch tactic 40.
    constexpr int kHold = kUseTactic + 1;
    // The first case is the control: a running tactic with some other flag set must not stop an
    // order, so the refusals come from the two holding flags and not from the occupied slot.
    const struct {
        const char* name;
        tactic_field::Byte flag;
        bool ordered;
    } cases[] = {
        {"no holding effect", tactic_field::kFlagD, true},
        {"holds the unit", tactic_field::kHoldsUnit, false},
        {"blocks its orders", tactic_field::kBlocksOrders, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three flags are cleared before one is set, as the parameters outlast the round.
        T(kHold).param[tactic_field::kHoldsUnit] = 0;
        T(kHold).param[tactic_field::kBlocksOrders] = 0;
        T(kHold).param[tactic_field::kFlagD] = 0;
        T(kHold).param[c.flag] = 1;
        for (const int command : {kWarCommandAttack, kWarCommandMove}) {
            ResetOrdersKeepingKind24(user_->record);
            // Selection comes before the tactic takes hold. The order matters: it makes the
            // refusal come when the order is issued, not when the unit is selected.
            root_->AddToSelection(user_, true);
            battle_butai_field::SetTactic(*user_->record, 0, kHold, 1);
            root_->command = command;
            root_->commandParam = 0;
            // A move must have no unit under the cursor, so that the pick falls through to the
            // cell set below.
            Hover(command == kWarCommandAttack ? enemy_ : nullptr);
            Cursor(CentreX(100), CentreZ(110));
            root_->IssueCommand();
            // The two commands leave different traces: an attack its target's index, a move its
            // cell. The reset at the head of the round keeps an earlier order from counting.
            const bool given = command == kWarCommandAttack ? GetOrderTargetIndex(user_, 0) == Index(enemy_)
                                                            : GetCurrentOrderCellIndex(user_) == WorldToCellIndex(CentreX(100), CentreZ(110));
            EXPECT_EQ(given, c.ordered) << "command " << command;
            // Tactic -1 empties the slot, so the next command starts with a free unit.
            battle_butai_field::SetTactic(*user_->record, 0, -1, 0);
            root_->CancelCommand(false);
        }
    }
}

TEST_F(WarTacticTargetingTest, ACellPickThatWouldHitNoUnitIsRefusedAndTheCommandStays) {
    Shape(kTacticTargetCell, 1, 2, 500);
    // Six cells make 1500, inside the reach of 2000, so the refusal is for the empty area and not
    // for the distance.
    Cursor(CentreX(100), CentreZ(106));
    EXPECT_FALSE(root_->IssueTacticCommand()) << "no enemy within 500 of the cell";
    EXPECT_EQ(root_->command, kWarCommandTactics);
    EXPECT_EQ(Gauge(), 100);
    Cursor(CentreX(104), CentreZ(100));
    EXPECT_TRUE(root_->IssueTacticCommand());
    EXPECT_EQ(root_->command, -1);
    EXPECT_EQ(Gauge(), 70);
    EXPECT_GE(Slot(enemy_, kUseTactic), 0);
    // Slot() gives -1 for a unit without the status: filter 2 keeps the area's effect off the
    // user's side.
    EXPECT_EQ(Slot(ally_, kUseTactic), -1);
}

// GetTacticAimAngle reports through its result whether an aim exists at all; missing ground is no
// failure, since the unit's facing then serves.
TEST_F(WarTacticTargetingTest, TheAimOfASelfTacticTurnsFromTheUserTowardTheCursor) {
    float angle = -1.0f;
    user_->facing = 1.0f;
    EXPECT_TRUE(root_->GetTacticAimAngle(angle, user_));
    EXPECT_FLOAT_EQ(angle, 1.0f) << "without ground the facing";
    Cursor(CentreX(104), CentreZ(100));
    EXPECT_TRUE(root_->GetTacticAimAngle(angle, user_));
    // From cell 100 to 104 is 1000 along x and 0 along z, the same offset given to
    // GetDirectionAngle here.
    EXPECT_FLOAT_EQ(angle, GetDirectionAngle(1000.0f, 0.0f));
    root_->command = kWarCommandAttack;
    EXPECT_FALSE(root_->GetTacticAimAngle(angle, user_)) << "only for the tactic command";
}

TEST_F(WarTacticTargetingTest, TheInputStepHandsAChosenTacticToItsUseAndPreviewsTheHoveredEntry) {
    const struct {
        int kind;
        bool pending;
        int filter;
        int gauge;
    } cases[] = {{kTacticTargetSelf, false, 1, 70}, {kTacticTargetUnit, true, 2, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Points(100);
        Shape(c.kind, 0, c.filter);
        root_->CancelCommand(false);
        root_->AddToSelection(user_, true);
        // The request is only noted here; the next input step opens the window.
        root_->cmdPending = 1;
        root_->UpdateInput();
        ASSERT_TRUE(root_->unitCmdWin.IsOpen());
        // The entry under the mouse: tactic 40 on the enemy, within reach.
        CBattleUnitCmdListWindow& list = root_->unitCmdWin.list;
        const auto shown = list.rows.begin() + list.rowCount;
        // Rows beyond rowCount are not shown, so the search stops there, and finding nothing gives
        // `shown`, which the assertion rejects.
        const auto row = std::find_if(list.rows.begin(), shown,
                                      [](const CBattleCommandButton& b) { return b.GetId() == kUnitCmdTacticIdFirst + kUseTactic; });
        ASSERT_NE(row, shown) << "the list shows the tactic";
        // Points into the window's own row, so it means something only while the window is open
        // and its list unchanged.
        GetWindowLayers().hovered = &*row;
        root_->UpdateInput();
        EXPECT_EQ(Marked(), std::vector<const CWarUnit*>{c.kind == kTacticTargetSelf ? user_ : enemy_});
        // Choosing only records the tactic; the step after it closes the window and hands the
        // tactic to UseTactic. The self tactic is then spent, while the unit tactic waits for a
        // pick.
        root_->unitCmdWin.list.Choose(kWarCommandTactics, kUseTactic);
        root_->UpdateInput();
        EXPECT_FALSE(root_->unitCmdWin.IsOpen());
        EXPECT_EQ(root_->command == kWarCommandTactics, c.pending);
        EXPECT_EQ(Gauge(), c.gauge);
        EXPECT_EQ(root_->tacticToUse, -1) << "used once";
    }
    // The pending tactic is previewed under the cursor by the next steps.
    slots_->ReleaseTargetMarkers();
    // This relies on the unit tactic being the last case: its command is still pending, and the
    // window is closed.
    Hover(enemy_);
    root_->UpdateInput();
    EXPECT_EQ(Marked(), std::vector<const CWarUnit*>{enemy_});
}

}  // namespace
}  // namespace zorel::test
