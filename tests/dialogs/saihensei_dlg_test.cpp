// The army re-organisation: the working copies and their provisions offer, the cost and food
// checks behind OK, the result the caller applies (and that the city then pays exactly what the
// dialog showed), the rows of cleared copies, the row of a clicked control, and the questions of
// cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "dialogs/saihensei_dlg.h"
#include "tests/support/army_choice_script.h"
#include "ui/toolkit/window_layers.h"
#include "rules/gunzei_orders.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

using W = World;

// Puts army 5 in Puyang with known types, troops and days, opens the re-organisation dialog on it
// with Init and drives it by direct calls instead of input. Init fills the working copies;
// ChooseKind, ApplySliderPos and Recalc then rework target days, cost and shown stocks, and
// GetResult hands the plan to ReequipGunzeiButai, which writes the units and charges the city.
// Army, units and hovered control are shared state, so a test that loops over armies clears them
// and one that hovers resets the pointer.
constexpr int kArmy = 5;

class ReorganisationTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadTestTexts({});
        LoadMessages({{13638, "FOOD-SHORT"}, {13639, "GOLD-SHORT"}, {13636, "CANCEL?"}});
        // Types 0 and 1 share kind 0 at costs 100 and 40, and type 2 is of kind 1 at 300. From
        // type 0 a change to 2 is therefore dearer and one to 1 cheaper.
        SetHeika(0, 0, 100);
        SetHeika(1, 0, 40);
        SetHeika(2, 1, 300);
        CCity& city = world.City(W::kPuyang);
        // Stocks this large keep OK enabled unless a test lowers them itself.
        city.kin = 100000;
        city.hyourou = 100000;
    }

    CGunzei& Army(int id) { return world.Game().gunzeis[static_cast<std::size_t>(id)]; }
    CButai& Unit(int id) { return world.Game().butais[static_cast<std::size_t>(id)]; }
    CButai& AddUnit(unsigned slot, int unitId, int officer, int troops) {
        CButai& unit = Unit(unitId);
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(unitId);
        unit.gunzeiId = kArmy;
        unit.troops = static_cast<std::uint16_t>(troops);
        // A leader and no deputies; the balloon test needs the second face to be empty.
        unit.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
        unit.cityId = static_cast<std::uint8_t>(W::kPuyang);
        // The caller picks the slot, so an army can hold a gap between its units.
        Army(kArmy).butaiId[slot] = static_cast<std::uint16_t>(unitId);
        return unit;
    }
    static void SetHeika(int id, int kind, int cost) {
        CHeika& heika = GetGameData().heikas[static_cast<std::size_t>(id)];
        heika.id = static_cast<std::uint8_t>(id);
        heika.attr[0] = static_cast<std::uint8_t>(kind);
        // The cost counts per 100 soldiers: 1000 soldiers going from 100 to 300 pay (300 - 100) *
        // 10 = 2000 gold.
        heika.valueD = static_cast<std::uint16_t>(cost);
    }
    // An army of one unit of 1000 soldiers at the days, and a second of 500 in slot 3 (a gap).
    void MakeArmy(int days, bool gap) {
        // The army's first unit carries the army's own number, which is why Unit(kArmy) is the
        // unit in slot 0. Its counter holds the days of provisions.
        world.AddArmy(kArmy, W::kXiahou, 1000);
        Unit(kArmy).counter = static_cast<std::uint8_t>(days);
        Unit(kArmy).cityId = static_cast<std::uint8_t>(W::kPuyang);
        if (gap) AddUnit(3, 60, W::kDian, 500).counter = static_cast<std::uint8_t>(days);
    }
};

TEST_F(ReorganisationTest, TheOfferAndTheCostFollowTheArmysDaysAndKinds) {
    struct Case {
        const char* name;
        int days;
        bool gap;
        int newType;  // for the first copy, -1 unchanged
        int slider;   // a drag to this position, -1 none
        int units;
        int target;
        int sliderPos;
        int cost;
        bool modified;
    };
    // The offer rounds the days up to a step of 30: 45 becomes 60 and 170 becomes 180, while 60
    // and 150 already stand on a step and gain nothing. A drag to a mark below the days held keeps
    // those days, so provisions are never handed back.
    const Case cases[] = {
        {"no days: the first step", 0, false, -1, -1, 1, 30, 0, 0, true},
        {"45 days offer 60", 45, false, -1, -1, 1, 60, 1, 0, true},
        {"140 days offer 150", 140, false, -1, -1, 1, 150, 4, 0, true},
        {"150 days: nothing to add", 150, false, -1, -1, 1, 150, 4, 0, false},
        {"170 days offer 180 at the last mark", 170, false, -1, -1, 1, 180, 4, 0, true},
        {"170 days dragged back: no refund", 170, false, -1, 4, 1, 170, 4, 0, false},
        {"45 days dragged to 30: kept", 45, false, -1, 0, 1, 45, 0, 0, false},
        {"a dearer type", 60, false, 2, -1, 1, 60, 1, (300 - 100) * 10, true},
        {"a cheaper type costs less than nothing", 60, false, 1, -1, 1, 60, 1, (40 - 100) * 10, true},
        {"a gap in the slots", 60, true, -1, -1, 2, 60, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeArmy(c.days, c.gap);
        CCmdSaihenseiDlgBase dlg;
        dlg.Init(kArmy, W::kPuyang);
        if (c.slider >= 0) dlg.ApplySliderPos(c.slider);
        if (c.newType >= 0) dlg.ChooseKind(0, 0, c.newType);
        dlg.Recalc(5);
        EXPECT_EQ(dlg.unitCount, c.units);
        EXPECT_EQ(dlg.totalTroops, c.gap ? 1500 : 1000);
        EXPECT_EQ(dlg.targetDays, c.target);
        EXPECT_EQ(dlg.sliderPos, c.sliderPos);
        // The marks 0 to 4 stand for 30 to 150 days, so 180 has no mark of its own and shares the
        // last one.
        EXPECT_LE(dlg.sliderPos, 4) << "the slider has five marks";
        EXPECT_EQ(dlg.cost, c.cost);
        EXPECT_EQ(dlg.modified, c.modified);
        // Only the added days are charged: 45 days raised to 60 cost the food of 15 days for all
        // the soldiers.
        EXPECT_EQ(dlg.shownFood, 100000 - GetReequipFoodCost(dlg.totalTroops, c.target - std::min(c.days, 180), W::kPuyang));
        EXPECT_TRUE(dlg.IsOkEnabled());
        if (c.gap) {
            EXPECT_EQ(dlg.Copy(1).troops, 500) << "the copies follow the valid units";
            EXPECT_EQ(dlg.Copy(1).id, 1);
        }
        // The next case builds the same army again, and a unit 60 left in slot 3 would be counted
        // in a case without a gap.
        Army(kArmy).Clear();
        Unit(kArmy).Clear();
        Unit(60).Clear();
    }
}

TEST_F(ReorganisationTest, ChangingATypeBackLeavesNothingToAsk) {
    MakeArmy(60, false);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    dlg.ChooseKind(0, 0, 2);
    EXPECT_TRUE(dlg.modified);
    // The plan is compared with the unit as it stands, not flagged on the first click, so going
    // back to type 0 counts as no change. The 60 days matter here: they leave no provisions offer
    // that would keep the plan modified.
    dlg.ChooseKind(0, 0, 0);
    EXPECT_FALSE(dlg.modified);
    EXPECT_EQ(dlg.cost, 0);
}

TEST_F(ReorganisationTest, ShortGoldOrFoodRefusesOkWithItsReason) {
    MakeArmy(0, false);
    CCity& city = world.City(W::kPuyang);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    // Lowered after Init and still noticed, because each recalculation reads the city's present
    // gold.
    city.kin = 100;
    dlg.ChooseKind(0, 0, 2);
    EXPECT_EQ(dlg.state, ESaihenseiState::kGoldShort);
    EXPECT_FALSE(dlg.okButton.IsEnabled());
    EXPECT_STREQ(dlg.okReason.data(), "GOLD-SHORT");
    // 100 gold less the 2000 for the dearer type shows as -1900; the figure is not held at 0.
    EXPECT_LT(dlg.shownGold, 0);
    EXPECT_EQ(dlg.goldField.value.colourSlot, 2);

    // The gold is still short at this point, so the changed reason proves the order of the two
    // checks.
    city.hyourou = 10;
    dlg.Recalc(-1);
    EXPECT_EQ(dlg.state, ESaihenseiState::kFoodShort) << "food is checked first";
    EXPECT_STREQ(dlg.okReason.data(), "FOOD-SHORT");
}

TEST_F(ReorganisationTest, TheLowestStepIsCutToWhatTheFoodPays) {
    MakeArmy(10, false);
    CCity& city = world.City(W::kPuyang);
    const int perDay = GetReequipFoodCost(1000, 1, W::kPuyang);
    // Food for seven days and one unit over, which must not round up to an eighth day.
    city.hyourou = perDay * 7 + 1;
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    // Moves the slider away first, so that the return to 0 is a real change of position.
    dlg.ApplySliderPos(1);
    dlg.ApplySliderPos(0);
    // Mark 0 asks for 30 days, 20 more than the army has, but the food covers only 7, so the
    // target becomes 17 and OK stays enabled.
    EXPECT_EQ(dlg.targetDays, 10 + 7);
    dlg.Recalc(-1);
    EXPECT_TRUE(dlg.IsOkEnabled());
}

TEST_F(ReorganisationTest, TheCityPaysWhatTheDialogShowedAndTheGapArmyKeepsItsOwnUnits) {
    MakeArmy(45, true);
    Unit(60).heikaId = 1;
    Unit(60).troops = 30500;  // read as 30000
    CCity& city = world.City(W::kPuyang);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    dlg.ChooseKind(0, 0, 2);  // slot 0: 0 -> 2
    // The first argument counts copies, not army slots: copy 1 is the unit in slot 3. The second
    // picks which of the unit's types is set.
    dlg.ChooseKind(1, 1, 2);  // slot 3: a second kind of type 2
    dlg.Recalc(5);
    // Kept before the order runs, since the order changes the city these figures are compared
    // with.
    const int shownGold = dlg.shownGold;
    const int shownFood = dlg.shownFood;
    std::vector<int> l1, l2, l3, units;
    int added = 0;
    dlg.GetResult(&l1, &l2, &l3, &added, &units);
    ASSERT_EQ(l1.size(), 10u);
    // 45 days raised to the offered 60.
    EXPECT_EQ(added, 15);
    EXPECT_EQ(units[0], kArmy);
    // The unit ids are packed like the copies and end in -1. Without them the order would have to
    // match copy 1 to the empty slot 1 instead of slot 3.
    EXPECT_EQ(units[1], 60);
    EXPECT_EQ(units[2], -1);
    ReequipGunzeiButai(kArmy, W::kPuyang, units, l1, l2, l3, added);
    EXPECT_EQ(city.kin, shownGold);
    EXPECT_EQ(city.hyourou, shownFood);
    EXPECT_EQ(Unit(kArmy).heikaId, 2);
    EXPECT_EQ(Unit(60).heikaId, 1) << "slot 3's unit keeps its own type";
    EXPECT_EQ(Unit(60).heikaId2, 2);
    EXPECT_EQ(Unit(kArmy).counter, 60);
    EXPECT_EQ(Unit(60).counter, 60);
}

TEST_F(ReorganisationTest, ProvisionsStopAt180AndTheSlotOrderedFormKeepsItsResult) {
    MakeArmy(170, false);
    std::vector<int> mains(10, 0), seconds(10, 0xFF), thirds(10, 22);
    const int food = world.City(W::kPuyang).hyourou;
    // This form takes its types by army slot and gets no unit ids. From 170 days the 30 added ones
    // stop at 180, yet the city is charged for all 30.
    ReequipGunzei(kArmy, W::kPuyang, mains, seconds, thirds, 30);
    EXPECT_EQ(Unit(kArmy).counter, 180);
    EXPECT_EQ(world.City(W::kPuyang).hyourou, food - GetReequipFoodCost(1000, 30, W::kPuyang));
}

TEST_F(ReorganisationTest, ClearedCopiesShowBlankRowsAndARowIsFoundFromItsIds) {
    MakeArmy(30, false);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    dlg.Recalc(5);
    // The army has one unit, so rows 1 to 4 stand for cleared copies.
    for (int r = 1; r < 5; ++r) {
        const CSaihenseiButaiPanel& row = dlg.rows[static_cast<std::size_t>(r)];
        EXPECT_STREQ(row.values[0].label.text, GetSystemText(1535));
        for (std::size_t b = 0; b < row.values.size(); ++b) {
            EXPECT_FALSE(row.values[b].IsEnabled());
            if (b > 0) {
                EXPECT_STREQ(row.values[b].label.text, GetSystemText(1734));
            }
        }
        for (const CParamString& n : row.numbers) EXPECT_STREQ(n.value.text, GetSystemText(1734));
        for (const CCmnString& m : row.markers) EXPECT_STREQ(m.label.text, "");
        EXPECT_EQ(row.OfficerOf(0), -1) << "no faces";
    }
    EXPECT_TRUE(dlg.rows[0].values[1].IsEnabled());
    EXPECT_EQ(dlg.rows[0].OfficerOf(0), W::kXiahou);
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // is a test for a prefix.
    EXPECT_EQ(std::string(dlg.rows[0].markers[1].label.text).rfind(GetGameText(17343), 0), 0u)
        << "the troop class's name before the leader's aptitude";
    EXPECT_EQ(dlg.scrollRange, 1);
    EXPECT_EQ(dlg.scrollPos, 0);
    // Each row owns 23 ids from 556 on: row 0 ends at 578, row 1 starts at 579 and row 4 covers
    // 648 to 670. An id on either side of that range gives -1.
    for (const auto& [id, row] : std::vector<std::pair<int, int>>{{556, 0}, {578, 0}, {579, 1}, {648 + 22, 4}, {671, -1}, {555, -1}})
        EXPECT_EQ(SaihenseiRowOfId(id), row) << id;
}

TEST_F(ReorganisationTest, AHoveredFaceShowsItsBalloonBelowTheUpperRowsAndAboveTheLower) {
    MakeArmy(30, false);
    // Slots 1 and 2 are filled so that row 2 has a leader whose face can be hovered.
    for (unsigned slot = 1; slot < 3; ++slot) AddUnit(slot, 60 + static_cast<int>(slot), W::kDian, 500);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    for (int r = 0; r < 5; ++r) dlg.rows[static_cast<std::size_t>(r)].Setup(&dlg, r, 556 + 23 * r);
    dlg.Recalc(5);
    for (const int r : {0, 2}) {
        SCOPED_TRACE(r);
        CSaihenseiButaiPanel& row = dlg.rows[static_cast<std::size_t>(r)];
        GetWindowLayers().hovered = &row.faceAreas[0];
        row.PlaceBalloon();
        EXPECT_TRUE(row.balloon.IsVisible());
        EXPECT_EQ(row.balloon.x, row.faceAreas[0].x);
        // In row 0 the balloon starts 70 below the top of the face; in row 2 it starts 162 above
        // it.
        EXPECT_EQ(row.balloon.y, r == 0 ? row.faceAreas[0].y + 60 + 10 : row.faceAreas[0].y - 162);
        GetWindowLayers().hovered = &row.faceAreas[1];
        row.PlaceBalloon();
        EXPECT_FALSE(row.balloon.IsVisible()) << "no deputy in the unit";
    }
    // The layers outlive this test while the hovered face belongs to the local dialog, so the
    // pointer must not be left behind.
    GetWindowLayers().hovered = nullptr;
}

TEST_F(ReorganisationTest, TheListsWriteTheCopiesOnly) {
    ScopedArmyChoiceScript script;
    MakeArmy(30, true);
    CCmdSaihenseiDlgBase dlg;
    dlg.Init(kArmy, W::kPuyang);
    dlg.ChooseKindForAll(1, 2);
    EXPECT_EQ(dlg.Copy(0).heikaId2, 2);
    EXPECT_EQ(dlg.Copy(1).heikaId2, 2);
    EXPECT_EQ(Unit(kArmy).heikaId2, 0xFF) << "the game's unit is untouched";
    // Sets the record that the next list run returns; 39 is the none record, stored in the copy as
    // 0xFF rather than as 39.
    ScopedArmyChoiceScript::Heika(39);
    dlg.RunKindChoice(1, 1);
    EXPECT_EQ(dlg.Copy(1).heikaId2, 0xFF) << "the none record stores none";
    EXPECT_EQ(dlg.Copy(0).heikaId2, 2);
    ScopedArmyChoiceScript::Heika(kHeikaListNoneMarked);
    // A copy index of -1 applies the choice to all copies.
    dlg.RunKindChoice(-1, 1);
    EXPECT_EQ(dlg.Copy(0).heikaId2, 0xFF) << "confirmed with no row marked: none for all";
    dlg.RunKindChoice(0, 0);  // closed without a choice
    EXPECT_EQ(dlg.Copy(0).heikaId, 0);
}

TEST_F(ReorganisationTest, ABadArmyOrCityLeavesTheDialogEmpty) {
    MakeArmy(30, false);
    // One bad value at a time, the other being good, so each check is proved by itself.
    for (const auto& [army, city] : std::vector<std::pair<int, int>>{{1000, W::kPuyang}, {kArmy, 60}}) {
        CCmdSaihenseiDlgBase dlg;
        dlg.Init(army, city);
        EXPECT_EQ(dlg.unitCount, 0);
        EXPECT_EQ(dlg.cityId, -1);
        // With no army loaded a slider move must do nothing, instead of offering days to an empty
        // plan.
        dlg.ApplySliderPos(0);
        EXPECT_EQ(dlg.targetDays, 0);
    }
}

}  // namespace
}  // namespace zorel::test
