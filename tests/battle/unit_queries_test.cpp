// What the battle passes ask about a unit: its partners of the tick, the attackers that press it
// and the way away from them, the weakest enemy in reach, the enemies touching it ahead or within
// two levels, and its morale as it fights.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_camps.h"
#include "battle/side_score.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

// Sets units around unit 0 and checks what the battle queries answer about it. Two kinds of input
// feed them: the struck and attacker lists, which the tests fill by hand, and the contacts, which
// Contacts gathers from where the units stand. A test that moves a unit or alters the ground
// therefore has to call Contacts again before it asks. Every circle has radius 450, so two units
// touch while their centres are less than 900 apart.
class UnitQueriesTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        Build();
    }
    // Unit index on side, at (x, z) with the troops; every unit a circle of 450.
    CWarUnit& At(int index, int side, float x, float z, int troops = 1000) {
        static constexpr int kOfficers[] = {World::kCao, World::kLiu, World::kGuan, World::kZhang};
        return Unit(index, kOfficers[index % 4], side, x, z, troops);
    }
    // Clears before building, since the tests call it again for each case and a contact of the
    // case before must not linger.
    static void Contacts(CWarUnit& unit) {
        ClearWarUnitContacts(&unit);
        BuildWarUnitContacts(&unit);
    }
};

TEST_F(UnitQueriesTest, ACombatPartnerThatBothStruckAndWasStruckIsListedOnce) {
    CWarUnit& u = At(0, 0, 10000.0f, 10000.0f);
    CWarUnit& a = At(1, 1, 10800.0f, 10000.0f);
    CWarUnit& b = At(2, 1, 10000.0f, 10800.0f);
    u.struckUnits[0] = &a;
    u.attackers[0] = {&b, 10, 0};
    // a now stands in both lists while b is only an attacker, so a plain joining of the two would
    // give three partners. The last value is the close flag, set for a and not for b.
    u.attackers[1] = {&a, 5, 1};
    WarUnitList partners{};
    EXPECT_EQ(ListCombatPartners(&u, partners), 2);
    EXPECT_EQ(partners[0], &a) << "the units it struck first";
    EXPECT_EQ(partners[1], &b);
    EXPECT_EQ(partners[2], nullptr);
    EXPECT_TRUE(HasCloseAttacker(&u)) << "a struck from within reach";
    // Both attackers stay listed; with neither flagged close the answer turns to false, so being
    // struck is not enough.
    u.attackers[1].close = 0;
    EXPECT_FALSE(HasCloseAttacker(&u));
}

TEST_F(UnitQueriesTest, TheAttackersThatPressAUnitGiveTheWayAwayFromThem) {
    CWarUnit& u = At(0, 0, 10000.0f, 10000.0f);
    CWarUnit& north = At(1, 1, 10000.0f, 10800.0f);
    CWarUnit& east = At(2, 1, 10800.0f, 10000.0f);
    u.attackers[0] = {&north, 10, 1};
    u.attackers[1] = {&east, 10, 1};
    // Both press from +x and +z: a direction toward -z has them square or behind it.
    EXPECT_TRUE(IsWarUnitPressedFrom(&u, 0.0f, -1.0f)) << "the east one stands square to -z";
    // The offsets to the attackers are (0, 800) and (800, 0); along (1, 1) both come out positive,
    // so neither is square or behind.
    EXPECT_FALSE(IsWarUnitPressedFrom(&u, 1.0f, 1.0f)) << "both lie ahead of +x+z";
    EXPECT_TRUE(IsWarUnitPressedFrom(&u, -1.0f, -1.0f));
    float away[4];
    ASSERT_TRUE(GetWarUnitPushAwayDirection(&u, away));
    // The ways from the two attackers to the unit are (0, -1) and (-1, 0). Their sum (-1, -1)
    // scaled to length 1 gives -0.7071 on x and on z.
    EXPECT_NEAR(away[0], -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(away[2], -std::sqrt(0.5f), 1e-5f);
    // An attacker that holds a camp or is itself encircled does not press; an encircled unit is
    // pressed by nobody.
    const struct {
        const char* name;
        bool eastHolds;
        bool eastEncircled;
        bool unitEncircled;
        bool pushed;
        float awayX;
    } cases[] = {
        {"the east one holds a camp", true, false, false, true, 0.0f},
        {"the east one is encircled", false, true, false, true, 0.0f},
        {"the unit is encircled", false, false, true, false, 0.0f},
    };
    // With the east attacker out of account only the north one presses, so the way is straight
    // along -z and its x part is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every state is written in each pass, on or off, so no case inherits the one before it.
        battle_butai_field::SetFieldState(*east.record, c.eastHolds ? kGarrisonedState : 0);
        east.encircled = c.eastEncircled ? 1 : 0;
        u.encircled = c.unitEncircled ? 1 : 0;
        EXPECT_EQ(GetWarUnitPushAwayDirection(&u, away), c.pushed);
        EXPECT_NEAR(away[0], c.awayX, 1e-5f);
        // In the last case away still holds -1 from the case before, so the expected 0 shows that
        // a refusal also clears the direction.
        EXPECT_NEAR(away[2], c.pushed ? -1.0f : 0.0f, 1e-5f);
        EXPECT_EQ(IsWarUnitPressedFrom(&u, 0.0f, -1.0f), c.pushed);
    }
}

TEST_F(UnitQueriesTest, OfTheEnemiesInReachTheWeakestIsTakenAndTheEarlierOnATie) {
    CWarUnit& u = At(0, 0, 10000.0f, 10000.0f);
    CWarUnit& first = At(1, 1, 10850.0f, 10000.0f, 800);
    CWarUnit& second = At(2, 1, 10000.0f, 10850.0f, 800);
    (void)At(3, 1, 9150.0f, 10000.0f, 900);
    // All three enemies stand 850 away, inside the 900 at which circles touch, so only their
    // troops decide: 800, 800 and 900.
    Contacts(u);
    EXPECT_EQ(FindWeakestEnemyInReach(&u), &first) << "a tie keeps the one listed first";
    (void)second.record->SubTroops(1);
    EXPECT_EQ(FindWeakestEnemyInReach(&u), &second) << "one soldier fewer wins";
}

TEST_F(UnitQueriesTest, AnEnemyTouchingAheadLiesWithin75DegreesOfTheHeading) {
    CWarUnit& u = At(0, 0, 10000.0f, 10000.0f);
    CWarUnit& e = At(1, 1, 10000.0f, 10800.0f);
    u.heading = 0.0f;
    const struct {
        float degrees;
        bool ahead;
    } cases[] = {{0.0f, true}, {74.5f, true}, {-74.5f, true}, {75.5f, false}, {-75.5f, false}, {180.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float a = c.degrees / 57.29578f;
        // Puts the enemy on a circle of 800 around the unit. Heading 0 looks along +z, so the sine
        // goes to x and the cosine to z: 75.5 degrees gives about (10774, 10200).
        battle_butai_field::SetPosition(*e.record, 10000.0f + 800.0f * std::sin(a), 0.0f, 10000.0f + 800.0f * std::cos(a));
        Contacts(u);
        EXPECT_EQ(FindEnemyAhead(&u, nullptr) == &e, c.ahead);
    }
    // Seen from a point on the far side the same enemy lies behind.
    battle_butai_field::SetPosition(*e.record, 10000.0f, 0.0f, 10800.0f);
    Contacts(u);
    // The heading is still 0, but from z 12000 the enemy at 10800 lies 1200 behind. It still
    // touches the unit, so only the viewpoint changes the answer.
    const float beyond[3] = {10000.0f, 0.0f, 12000.0f};
    EXPECT_EQ(FindEnemyAhead(&u, beyond), nullptr);
}

TEST_F(UnitQueriesTest, TheWeakestTouchingEnemyStandsWithinTwoLevelsOfTheUnit) {
    CWarUnit& u = At(0, 0, CentreX(100), CentreZ(100));
    CWarUnit& weak = At(1, 1, CentreX(100) + 850.0f, CentreZ(100), 500);
    CWarUnit& strong = At(2, 1, CentreX(100) - 850.0f, CentreZ(100), 900);
    (void)At(3, 1, CentreX(100), CentreZ(100) + 950.0f, 100);  // near but not touching
    // Only the cell under the weak enemy is raised. At level 2 it is still found; at 3 it drops
    // out and the 900 strong one is taken.
    CWarGrid& grid = *GetWarGrid();
    const SWarCellXZ w = WorldToCell(CentreX(100) + 850.0f, CentreZ(100));
    const struct {
        int level;
        const CWarUnit* found;
    } cases[] = {{0, &weak}, {2, &weak}, {3, &strong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        grid.Cell(w.x, w.z).level = c.level;
        Contacts(u);
        EXPECT_EQ(FindWeakestTouchingEnemy(&u), c.found);
    }
    grid.Cell(w.x, w.z).level = 0;
    (void)strong;
}

TEST_F(UnitQueriesTest, TheMoraleAUnitFightsWithIsItsOwnWithinItsSidesCeiling) {
    CWarUnit& u = At(0, 0, 10000.0f, 10000.0f);
    const int ceiling = ScoreWarUnit(&u);
    // Keeps the value of ceiling - 100 set below above zero.
    ASSERT_GT(ceiling, 100);
    (void)u.record->SubThirdCount(u.record->GetThirdCount());
    (void)u.record->RaiseThirdCount(ceiling - 100, 30000);
    EXPECT_EQ(GetWarUnitCappedMorale(&u), ceiling - 100);
    (void)u.record->RaiseThirdCount(200, 30000);
    // The record now holds ceiling + 100, as the raise was limited only by 30000; the cut to the
    // ceiling comes when the morale is read.
    EXPECT_EQ(GetWarUnitCappedMorale(&u), ceiling) << "never above the side's ceiling";
    EXPECT_EQ(GetWarUnitCappedMorale(nullptr), 0);
}

}  // namespace
}  // namespace zorel::test
