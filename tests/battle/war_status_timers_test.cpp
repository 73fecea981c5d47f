// The struck status of a rolling weapon's hit: the strike's countdown and third-count drop, its
// spread down a formation's column and to touching units, the ticks of troop and third-count
// loss, and the entries a resumed battle finds again in its records.
#include "battle/war_objects.h"

#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <cmath>
#include <string>

#include "battle/battle_records.h"
#include "battle/screen/damage_numbers.h"
#include "battle/screen/effect_popups.h"
#include "battle/war_field.h"
#include "battle/war_effect_slots.h"
#include "render/effect_kind_table.h"
#include "render/render_manager.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/unit_strength.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/effect_rings.h"
#include "tests/support/war_figure_manager.h"

namespace zorel::test {
namespace {

namespace sbf = battle_butai_field;

// The timers come from a global accessor and are not freed here, so each test has to start from
// Reset or it would inherit the entries of the one before. StrikeUnit and AddStruckUnit only queue
// an entry as pending, StrikePending applies the countdown and the drop, and Step then runs the
// time. The tests call them in that order.
class WarStatusTimersTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        timers_ = GetWarStatusTimers();
        ASSERT_NE(timers_, nullptr);
        timers_->Reset();
        ASSERT_TRUE(rings_.Ready());
        // The flag is put into the rings' own kind table before the effect slots are created, and
        // so before a test can start a struck effect.
        rings_.Manager().kinds[kStruckKind].flags |= kEffectKindContinuous;
        CreateWarEffectSlots();
        ASSERT_NE(GetWarEffectSlots(), nullptr);
    }
    void TearDown() override {
        // Taken down in reverse of SetUp: the slots go before the battle they were created in.
        DestroyWarEffectSlots();
        WarGridTest::TearDown();
    }
    static constexpr std::size_t kStruckKind = 197;
    // The struck unit's lasting effect on battle unit `index`.
    [[nodiscard]] static bool StruckEffectShown(int index) {
        // FindUnitEffect answers with a negative value when the unit carries no effect of this
        // kind.
        return GetWarEffectSlots()->FindUnitEffect(static_cast<int>(kStruckKind), GetWarUnitObject(index)) >= 0;
    }
    EffectRings rings_;
    // Battle unit `index` on side 0, standing alone unless placed near another.
    CWarUnit& Unit(int index, float x, float z) {
        // The index picks the officer without a range check, so a test can place units 0 to 5
        // only.
        static constexpr std::array<int, 6> kOfficers{W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi};
        CWarUnit& unit = Join(index, kOfficers[static_cast<std::size_t>(index)], 0, x, z, 5000);
        // The radius feeds both distance rules tested below: which units touch, and how near a
        // rolling weapon must come.
        unit.radius = 400.0f;
        (void)unit.record->AddThirdCount(15000);
        return unit;
    }
    [[nodiscard]] const CWarStatusTimers::Entry* EntryOf(int unit) const {
        // Stops at the first match, so it cannot reveal a second entry for the same unit. Look the
        // entry up again after a Step, which may have removed it.
        for (const auto& e : timers_->entries)
            if (e.unit == unit) return &e;
        return nullptr;
    }
    static int Countdown(const CWarUnit& unit) { return sbf::GetStruckCountdown(*unit.record); }

    CWarStatusTimers* timers_ = nullptr;
};

TEST_F(WarStatusTimersTest, EachStrikeAddsNineHundredFramesAndItsThirdCountDrop) {
    CWarUnit& unit = Unit(0, 10000.0f, 10000.0f);
    // Read as a baseline because the starting count is the fixture's business; the checks compare
    // drops only.
    const int third = unit.record->GetThirdCount();
    ASSERT_TRUE(timers_->StrikeUnit(0));
    timers_->StrikePending(3000);
    EXPECT_EQ(Countdown(unit), 900);
    EXPECT_EQ(unit.record->GetThirdCount(), third - 3000);
    ASSERT_NE(EntryOf(0), nullptr);
    EXPECT_EQ(EntryOf(0)->pending, 0);
    // Struck again while the first status runs: one entry, 900 more and another drop.
    ASSERT_TRUE(timers_->StrikeUnit(0));
    timers_->StrikePending(4000);
    EXPECT_EQ(Countdown(unit), 1800);
    // Both drops are taken in full, 3000 + 4000 = 7000, just as the countdown adds up to 900 +
    // 900.
    EXPECT_EQ(unit.record->GetThirdCount(), third - 7000);
    int entries = 0;
    // Counted by hand, since EntryOf would hide a duplicate behind the first match.
    for (const auto& e : timers_->entries) entries += e.unit == 0 ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // Only unit 0 was placed and -1 is no index at all: both calls must refuse with false.
    EXPECT_FALSE(timers_->StrikeUnit(20));
    EXPECT_FALSE(timers_->AddStruckUnit(-1, 0));
}

TEST_F(WarStatusTimersTest, TheStatusSpreadsThirtyFramesAStepDownTheColumnAndToTouchingUnits) {
    // A column of four far apart (3 -> 2 -> 1 -> 0: each names the one before it as next), a unit
    // touching unit 1, and one touching only that one: the spread from the pending units takes
    // one step, from the units pending before it.
    for (int i = 0; i < 4; ++i) Unit(i, 5000.0f + 5000.0f * static_cast<float>(i), 5000.0f);
    for (int i = 0; i < 4; ++i) {
        sbf::SetFormationLeader(*GetWarUnitObject(i)->record, 3);
        // Unit 0 gets -1, which names no unit and so ends the column.
        sbf::SetFormationNext(*GetWarUnitObject(i)->record, i - 1);
    }
    // Unit 4 stands 700 from unit 1, which counts as touching with radii of 400 each. Unit 5 is
    // 700 from unit 4 but 1400 from unit 1.
    Unit(4, 10000.0f, 5700.0f);
    Unit(5, 10000.0f, 6400.0f);
    ASSERT_TRUE(timers_->StrikeUnit(0));
    const struct {
        int unit;
        // Frames before the effect may show. The column adds 30 a place: 0, 30, 60, 90. Unit 4
        // takes unit 1's 30 plus another 30, which makes 60.
        int delay;
    } cases[] = {{0, 0}, {1, 30}, {2, 60}, {3, 90}, {4, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit));
        const CWarStatusTimers::Entry* e = EntryOf(c.unit);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->delay, c.delay);
        EXPECT_EQ(e->pending, 1);
    }
    // Unit 4 was itself added by this spread, so it does not pass the status on to unit 5 in the
    // same strike.
    EXPECT_EQ(EntryOf(5), nullptr);
    // The strike itself reaches every one at once; only the effect and sound wait.
    timers_->StrikePending(3000);
    for (const auto& c : cases) EXPECT_EQ(Countdown(*GetWarUnitObject(c.unit)), 900) << c.unit;
}

TEST_F(WarStatusTimersTest, ALongStepTicksOnceAndTheThirdCountTickFollowsTheSecondAbility) {
    CWarUnit& unit = Unit(0, 10000.0f, 10000.0f);
    ASSERT_TRUE(timers_->StrikeUnit(0));
    // Each loss rises over the unit as the number taken.
    const auto numbersOn = [&unit] {
        int n = 0;
        const CBattleEffectAnimeUIManager& numbers = GetWarField()->effectAnimeUi;
        for (std::size_t i = 0; i < numbers.entries.size(); ++i) {
            // entries and popups run in parallel: the same index gives the owner in one and the
            // number shown in the other.
            if (numbers.entries[i].inUse == 0 || numbers.entries[i].unit != &unit) continue;
            EXPECT_EQ(numbers.popups[i].mode, C2DEffectAnimeUI::kDigits);
            ++n;
        }
        return n;
    };
    timers_->StrikePending(3000);
    EXPECT_EQ(numbersOn(), 1) << "-3000";
    const int troops = unit.record->GetTroops();
    const int wounded = unit.record->GetWounded();
    timers_->Step(120);
    EXPECT_EQ(numbersOn(), 2) << "-3000 and -20";
    EXPECT_EQ(unit.record->GetTroops(), troops - 20) << "one tick however long the step";
    // Of the 20 troops lost, 15 are counted as wounded.
    EXPECT_EQ(unit.record->GetWounded(), wounded + 15);
    // The counter gathers frames and a tick takes 60 of them: 0 + 120 - 60 leaves 60.
    EXPECT_EQ(EntryOf(0)->troopCounter, 60) << "the rest is kept";
    EXPECT_EQ(Countdown(unit), 780);
    const struct {
        int ability;
        // The loss shrinks as the ability grows, from 74 at 1 to 44 at 100. It is a whole number,
        // so neighbours such as 80 and 81 can share one.
        int drop;
    } cases[] = {{1, 74}, {50, 59}, {80, 50}, {81, 50}, {100, 44}};
    for (const auto& c : cases) {
        SCOPED_TRACE("ability " + std::to_string(c.ability));
        world_.Officer(W::kCao).ability[2] = static_cast<std::uint8_t>(c.ability);
        // Makes sure the value written to the officer is the one the unit reports, or the drops
        // below would prove nothing.
        ASSERT_EQ(GetWarUnitValue(unit.record, 2), c.ability);
        // Taken anew for each case, as the tick before has already lowered it. The five steps use
        // 300 of the 780 frames left, so the status outlasts the table.
        const int third = unit.record->GetThirdCount();
        timers_->Step(60);
        EXPECT_EQ(unit.record->GetThirdCount(), third - c.drop);
    }
}

TEST_F(WarStatusTimersTest, TheEffectWaitsForTheDelayShowsOnShipsOnlyAndEndsWithTheStatus) {
    // 22 has to come first: that pass places the unit and the later ones reuse it. 22 and 25 are
    // the ends of the ship range, 21 and 26 lie just outside it.
    for (const int kind : {22, 25, 21, 26}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        timers_->Reset();
        GetWarEffectSlots()->Reset();
        CWarUnit& unit = kind == 22 ? Unit(0, 10000.0f, 10000.0f) : *GetWarUnitObject(0);
        unit.GetButai()->kindId3 = static_cast<std::uint8_t>(kind);
        // A strike adds to whatever countdown is there, so it starts from zero to keep the status
        // within 900 frames.
        sbf::SetStruckCountdown(*unit.record, 0);
        ASSERT_TRUE(timers_->AddStruckUnit(0, 30));
        timers_->StrikePending(3000);
        timers_->Step(20);
        EXPECT_FALSE(StruckEffectShown(0)) << "still waiting";
        // 20 + 10 frames reach the delay of 30 exactly, and that is enough for the effect to
        // start.
        timers_->Step(10);
        const bool ship = kind >= 22 && kind <= 25;
        EXPECT_EQ(StruckEffectShown(0), ship);
        // At most 900 frames remain, so this step uses them up; the countdown stops at 0 and does
        // not go negative.
        timers_->Step(900);
        EXPECT_EQ(Countdown(unit), 0);
        EXPECT_FALSE(StruckEffectShown(0));
        timers_->Step(1);
        EXPECT_EQ(EntryOf(0), nullptr) << "the entry goes with the status";
    }
}

TEST_F(WarStatusTimersTest, APendingEntryOfAGoneUnitIsPassedOverAndTheOthersAreStillStruck) {
    Unit(0, 5000.0f, 5000.0f);
    CWarUnit& later = Unit(1, 20000.0f, 5000.0f);
    ASSERT_TRUE(timers_->AddStruckUnit(0, 0));
    // Queued after the unit that will be gone, so a loop that gave up at the first failed lookup
    // would never reach this one.
    ASSERT_TRUE(timers_->AddStruckUnit(1, 0));
    world_.Game().battleButais[0].id = 20;  // unit 0 is no longer found
    timers_->StrikePending(3000);
    EXPECT_EQ(Countdown(later), 900);
    EXPECT_EQ(EntryOf(1)->pending, 0);
    // The next step lets the gone unit's entry go.
    timers_->Step(1);
    EXPECT_EQ(EntryOf(0), nullptr);
    EXPECT_NE(EntryOf(1), nullptr);
}

TEST_F(WarStatusTimersTest, AResumedBattleFindsItsStruckUnitsInTheRecords) {
    CWarUnit& struck = Unit(0, 5000.0f, 5000.0f);
    Unit(1, 20000.0f, 5000.0f);
    // A kind within the ship range 22 to 25; otherwise no effect would be shown for the restored
    // entry.
    struck.GetButai()->kindId3 = 23;
    // The countdown in the record is all that marks a unit as struck here. Unit 1 has none and
    // must get no entry.
    sbf::SetStruckCountdown(*struck.record, 400);
    timers_->RestoreFromRecords();
    const CWarStatusTimers::Entry* e = EntryOf(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->delay, 0);
    EXPECT_EQ(e->troopCounter, 60);
    EXPECT_EQ(e->thirdCounter, 60);
    // Not pending: the unit was struck before the battle was resumed, and a later StrikePending
    // must not add another 900 frames and a drop.
    EXPECT_EQ(e->pending, 0);
    EXPECT_EQ(EntryOf(1), nullptr);
    EXPECT_TRUE(StruckEffectShown(0));
    // Its ticks fall due on the first step.
    const int troops = struck.record->GetTroops();
    timers_->Step(1);
    EXPECT_EQ(struck.record->GetTroops(), troops - 20);
}

TEST_F(WarStatusTimersTest, ARollingWeaponReachesAUnitAndStrikesHarderFromBehind) {
    constexpr float kDegree = 3.14159265f / 180.0f;
    Build();
    const float at[3] = {10000.0f, 0.0f, 10000.0f};
    // The reach is the unit's radius plus 300, here 700, so 699 is inside and 701 outside.
    const float near[3] = {10000.0f, 0.0f, 10699.0f};
    const float far[3] = {10000.0f, 0.0f, 10701.0f};
    EXPECT_TRUE(IsInRollingReach(400.0f, at, near));
    EXPECT_FALSE(IsInRollingReach(400.0f, at, far));
    CWarUnit& unit = Unit(0, at[0], at[2]);
    const struct {
        const char* name;
        // In radians. The weapon lies toward greater z, which is facing 0, so a facing of pi turns
        // the unit's back to it.
        float facing;
        int drop;
    } cases[] = {{"facing the weapon", 0.0f, 3000},
                 {"the weapon behind", 3.14159265f, 4000},
                 {"at its side", 1.5707964f, 3000},
                 // The window behind runs from 120 to 240 degrees of its facing.
                 {"119.8 degrees", 119.8f * kDegree, 3000},
                 {"120.2 degrees", 120.2f * kDegree, 4000},
                 {"239.8 degrees", 239.8f * kDegree, 4000},
                 {"240.2 degrees", 240.2f * kDegree, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timers_->Reset();
        timers_->rolling[0] = 7;
        unit.facing = c.facing;
        // Refilled for each case; otherwise the seven hits would take 24000 from one count.
        unit.GetButai()->thirdCount = 10000;
        const int third = unit.record->GetThirdCount();
        timers_->ApplyRollingHit(&unit, 7, at, near);
        EXPECT_EQ(unit.record->GetThirdCount(), third - c.drop);
        EXPECT_EQ(timers_->rolling[0], -1) << "the weapon has stopped";
    }
}

// A rolling weapon launched at a unit 10000 to the south rolls 10 a frame over the open grid
// and strikes it at its first contact; one whose target has left the field is gone at once.
class RollingWeaponTest : public WarStatusTimersTest {
protected:
    void SetUp() override {
        WarStatusTimersTest::SetUp();
        figures_.emplace();
        ASSERT_TRUE(figures_->Ok());
        Build();
        weapons_ = GetWarHeikiManager();
        ASSERT_NE(weapons_, nullptr);
        weapons_->Reset();
        target_ = &Unit(0, 10000.0f, 10000.0f);
        caster_ = &Join(1, W::kLiu, 1, 10000.0f, 20000.0f, 5000);
        caster_->radius = 400.0f;
    }
    void TearDown() override {
        // The weapons are released while the figure manager still exists.
        weapons_->Release();
        figures_.reset();
        WarStatusTimersTest::TearDown();
    }
    [[nodiscard]] static float Facing(int b) { return GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(b)); }

    CWarHeikiManager* weapons_ = nullptr;
    CWarUnit* target_ = nullptr;
    CWarUnit* caster_ = nullptr;
    std::optional<WarFigureManager> figures_;
};

TEST_F(RollingWeaponTest, ItStartsBeforeTheCasterAndStrikesTheTargetAtTheFirstContact) {
    ASSERT_TRUE(weapons_->AttachRollingWeapon(10, caster_, target_->record));
    EXPECT_EQ(sbf::GetLaunchedWeapon(*caster_->record), 10);
    SWarVec4 at{};
    ASSERT_TRUE(weapons_->GetPosition(10, &at));
    // 20000 - (400 + 500) = 19100, on the side toward the target.
    EXPECT_NEAR(at.z, 20000.0f - 900.0f, 0.5f) << "the caster's radius + 500 ahead";
    EXPECT_NEAR(Facing(10), 3.1415927f, 1e-4f);
    EXPECT_FALSE(weapons_->StepRolling(0, 10)) << "no frame, no move";
    // The step that strikes returns true and is not counted. The cap of 2000 keeps a weapon that
    // never arrives from hanging the test.
    int frames = 0;
    while (frames < 2000 && !weapons_->StepRolling(1, 10)) ++frames;
    // 8400 to roll before the weapon lies within the target's radius + 300.
    EXPECT_NEAR(frames, 840, 5);
    EXPECT_FALSE(weapons_->IsInUse(10));
    EXPECT_EQ(sbf::GetLaunchedWeapon(*caster_->record), -1);
    EXPECT_EQ(Countdown(*target_), 900) << "struck from the front";
}

TEST_F(RollingWeaponTest, AWeaponPlacedFacingAwayTurnsHalfADegreeAFrame) {
    // The position and target are written into the record first, because PlaceRollingWeapon is
    // given nothing but the weapon's number.
    GetBattleRecord().SetWarGroupPosition(10, 10000.0f, 0.0f, 19000.0f);
    GetBattleRecord().entries[10].target = 0;
    ASSERT_TRUE(weapons_->PlaceRollingWeapon(10));
    (void)weapons_->StepRolling(1, 10);
    // The target lies straight behind, so either way round is as short; only the size of the turn
    // is compared.
    EXPECT_NEAR(std::fabs(Facing(10)), 0.5f * 3.1415927f / 180.0f, 1e-4f);
    (void)weapons_->StepRolling(2, 10);
    // Two frames in one step turn twice as far: 0.5 + 2 * 0.5 = 1.5 degrees.
    EXPECT_NEAR(std::fabs(Facing(10)), 1.5f * 3.1415927f / 180.0f, 1e-4f);
}

TEST_F(RollingWeaponTest, ItIsGoneOnceItsTargetHasLeftTheField) {
    ASSERT_TRUE(weapons_->AttachRollingWeapon(10, caster_, target_->record));
    // A unit without a record counts as having left the field.
    target_->record = nullptr;
    // True means the weapon is finished, whether it struck or lost its target.
    EXPECT_TRUE(weapons_->StepRolling(1, 10));
    EXPECT_FALSE(weapons_->IsInUse(10));
    EXPECT_FALSE(weapons_->AttachRollingWeapon(10, caster_, nullptr));
}

}  // namespace
}  // namespace zorel::test
