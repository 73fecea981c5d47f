// City economy: incomes with the population root, seniority pay, gain rates, the food cost of
// troops and the three daily upkeep steps.
#include "rules/city_economy.h"

#include "rules/city_lists.h"
#include "tests/rules/city_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace {

using CityEconomy = zorel::test::CityRulesTest;

// Checks, by exact integers, how city records turn into income, pay, costs and daily changes.
// Tests write fields of the global game data, which the fixture resets, and call rules that read
// them back. Population and development give the income, from which the officers' pay is taken for
// the net. Returning troops flow into the soldiers or the wounded, and the wounded heal into
// soldiers, up to 100000. Officer and skill lists are rebuilt after the records behind them
// change, and repair reaches only cities entered in cityList.
TEST_F(CityEconomy, IncomeOfAnEmptyCity) {
    // With no population the root is 0 and a base of 1000 remains: 1000 x (0 + 1200) x 11 / 10000
    // = 1320, and 1560 with 13.
    EXPECT_EQ(GetCityKinIncome(&City(0)), 1320);
    EXPECT_EQ(GetCityHyourouIncome(&City(0)), 1560);
    EXPECT_EQ(GetCityKinIncome(nullptr), 0);
}

TEST_F(CityEconomy, IncomeTakesTheTruncatedRoot) {
    struct Case {
        int civil;
        int soldiers;
        int root;
    };
    // 1048 x 1048 = 1098304: the root steps from 1047 to 1048 there; the caps give 1100000.
    for (const Case& c : {Case{998303, 100000, 1047}, Case{998304, 100000, 1048}, Case{2000000, 300000, 1048},
                          Case{3, 1, 2}}) {
        City(1).tamiJinkou = c.civil;
        City(1).heiJinkou = c.soldiers;
        City(1).shougyou = 2000;
        City(1).nougyou = 500;
        // The base of 1000 is added to shougyou, hence 3000. Roots 1047 and 1048 give 7415 and
        // 7418, so a root that is off by one survives the division.
        EXPECT_EQ(GetCityKinIncome(&City(1)), 3000 * (c.root + 1200) * 11 / 10000) << c.civil;
        EXPECT_EQ(GetCityHyourouIncome(&City(1)), 1500 * (c.root + 1200) * 13 / 10000) << c.civil;
    }
}

TEST_F(CityEconomy, SeniorityPayOfTheCitysOfficers) {
    Game().kaikyuus[0].meritThreshold = 50000;
    Game().kaikyuus[1].meritThreshold = 20000;
    // Thresholds have to fall as the class number rises and stay above 0, or merit 0 would reach a
    // class.
    for (std::size_t k = 2; k < CKaikyuu::kCount; ++k) Game().kaikyuus[k].meritThreshold = static_cast<std::uint16_t>(9000 - k * 1000);
    Own(2, 4, 9);
    Force(9).rulerId = 10;
    Place(10, 4, 2, 3, 0);                       // post 0: 1000
    Place(11, 4, 2, 3, 12).merit = 20000;        // class 1: 800
    Place(12, 4, 2, 3, 12).merit = 0;            // below every threshold: -1
    Place(13, 4, 2, 3, 8).merit = 65000;         // read as 60000, class 0: 900
    Place(14, 255, 2, 3, 12);                    // without a corps: -1
    RebuildCityLists(&City(2));
    EXPECT_EQ(GetCityBushouScoreSum(&City(2)), 1000 + 800 - 1 + 900 - 1);
    // Pay may exceed income: the net is -1378 here and is not held at 0.
    EXPECT_EQ(GetCityNetKinIncomeById(2), 1320 - 2698);
    EXPECT_EQ(GetCityNetKinIncomeById(60), 0);

    // No list is rebuilt after this change, so the post must be read from the officer's record at
    // each call.
    Bushou(10).post = 12;  // the ruler outside post 0 is paid nothing
    EXPECT_EQ(GetCityBushouScoreSum(&City(2)), -1 + 800 - 1 + 900 - 1);
    EXPECT_EQ(GetKaikyuuSeniorityScore(8), 100);
    EXPECT_EQ(GetKaikyuuSeniorityScore(9), -1);
    EXPECT_EQ(GetKaikyuuSeniorityScore(-1), -1);
}

TEST_F(CityEconomy, GainRatesSlowNearTheTop) {
    struct Case {
        int training;
        int rate;
    };
    // The rate changes exactly at 1000 and 2000, so both sides of the first step and the start of
    // the last are tried.
    for (const Case& c : {Case{0, 100}, Case{999, 100}, Case{1000, 50}, Case{1999, 50}, Case{2000, 25}, Case{3000, 25}}) {
        City(3).yumiJukuren = static_cast<std::uint16_t>(c.training);
        EXPECT_EQ(GetCityJukurenGainRateById(3, 2), c.rate) << c.training;
    }
    // An index or city outside the table answers 1000, not 0 as the incomes do.
    EXPECT_EQ(GetCityJukurenGainRateById(3, 3), 1000);
    EXPECT_EQ(GetCityJukurenGainRateById(60, 0), 1000);
    for (const auto& [level, rate] : {std::pair{0, 1000}, std::pair{1, 1000}, std::pair{2, 500}, std::pair{3, 250}}) {
        City(3).hanei = static_cast<std::uint8_t>(level);
        EXPECT_EQ(GetCityHaneiGainRateById(3), rate) << level;
    }
    EXPECT_EQ(GetCityHaneiGainRateById(60), 1000);
}

TEST_F(CityEconomy, FoodCostWithTheDiscountSkill) {
    Own(4, 6, 2);
    Force(2).rulerId = 30;
    // Officer 30 is never placed in city 4. The skill reaches it through corps 6 and force 2,
    // whose ruler he is, and only once the lists are rebuilt.
    Bushou(30).juushinSkillId = 8;
    RebuildCityJuushinSkillLists();
    ASSERT_TRUE(HasCityJuushinSkillById(4, 8));
    struct Case {
        int a, b, c, city, cost;
    };
    // The first two numbers are added and counted in started units of 90, times the third; the
    // skill takes a fifth off, truncated. For 1000 and 30 in city 4: 12 units x 30 = 360, less a
    // fifth = 288. 89 and 1 together make one unit, not two.
    for (const Case& k : {
             Case{90, 0, 150, 5, 150}, Case{90, 0, 150, 4, 120},   // one unit still eats with the skill
             Case{450, 0, 150, 5, 750}, Case{450, 0, 150, 4, 600},
             Case{1, 0, 1, 4, 0}, Case{91, 0, 10, 5, 20}, Case{89, 1, 30, 5, 30},
             Case{1000, 0, 30, 4, 288}, Case{90, 0, 150, 60, 150}, Case{0, 0, 150, 4, 0},
         }) {
        EXPECT_EQ(GetFoodCostWithSkillDiscount(k.a, k.b, k.c, k.city), k.cost) << k.a << " " << k.c << " " << k.city;
    }
}

TEST_F(CityEconomy, CityPositionOfItsPlace) {
    zorel::test::LoadRoadGraph("target 7 1234 -56\n");
    // Starting from 1 shows that an unknown city writes zeros rather than leaving the outputs
    // untouched.
    int x = 1;
    int z = 1;
    GetCityPositionById(7, &x, &z);
    EXPECT_EQ(x, 1234);
    EXPECT_EQ(z, -56);
    GetCityPositionById(60, &x, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 0);
    // TearDown does not empty the road graph, so the test does it itself.
    zorel::test::ClearRoadGraph();
}

TEST_F(CityEconomy, ReturningTroopsArriveWhenTheirCountdownEnds) {
    CCity& city = City(5);
    city.heiJinkou = 1000;
    city.troopPool[0] = 300;
    city.troopPoolTimer[0] = 1;
    city.troopPool[1] = 400;
    city.troopPoolTimer[1] = 2;
    city.troopPool[2] = 500;       // countdown 0: never arrives
    city.troopPool2[4] = 70;
    city.troopPool2Timer[4] = 255;  // counts as 250
    SettleCityTroopPools();
    EXPECT_EQ(city.heiJinkou, 1300);
    EXPECT_EQ(city.troopPool[0], 0);
    EXPECT_EQ(city.troopPoolTimer[1], 1);
    EXPECT_EQ(city.troopPool2Timer[4], 249);
    SettleCityTroopPools();
    EXPECT_EQ(city.heiJinkou, 1700);
    // The second pool has 248 days left and ends in fushouhei, not among the soldiers. The days
    // beyond that show that a countdown of 0 does not wrap round.
    for (int day = 0; day < 300; ++day) SettleCityTroopPools();
    EXPECT_EQ(city.heiJinkou, 1700);
    EXPECT_EQ(city.troopPool[2], 500);
    EXPECT_EQ(city.fushouhei, 70);

    // A full city loses what does not fit, and the pool is emptied all the same.
    city.heiJinkou = 99900;
    city.troopPool[3] = 5000;
    city.troopPoolTimer[3] = 1;
    SettleCityTroopPools();
    EXPECT_EQ(city.heiJinkou, 100000);
    EXPECT_EQ(city.troopPool[3], 0);
}

TEST_F(CityEconomy, WoundedRecover) {
    struct Case {
        int wounded, soldiers, bonus13;
        int healedSoldiers, leftWounded;
    };
    // Healed per day: wounded x (300 + bonus) / 10000 + 50, at most the wounded. In the fourth row
    // 650 leave the wounded but only 500 fit among the soldiers.
    for (const Case& c : {
             Case{40, 0, 0, 40, 0},                  // 40 x 300 / 10000 + 50 = 51, at most 40
             Case{10000, 500, 0, 850, 9650},          // 300 + 50
             Case{10000, 500, 700, 1550, 8950},       // 1000 + 50
             Case{20000, 99500, 0, 100000, 19350},    // the overflow is lost
             Case{0, 7, 0, 7, 0},
         }) {
        // The reset also drops the ids given in SetUp, so city 6 gets its id again.
        ResetGameData();
        CCity& city = Game().cities[6];
        city.id = 6;
        city.fushouhei = c.wounded;
        city.heiJinkou = c.soldiers;
        Game().cityTechs[9].effectKind = 13;
        Game().cityTechs[9].effectValue = static_cast<std::uint16_t>(c.bonus13);
        city.techId[0] = 9;
        city.techDone[0] = 1;
        HealCityFushouhei();
        EXPECT_EQ(city.heiJinkou, c.healedSoldiers) << c.wounded;
        EXPECT_EQ(city.fushouhei, c.leftWounded) << c.wounded;
    }
}

TEST_F(CityEconomy, NoRecoveryOrRepairWhileABattleStands) {
    City(7).fushouhei = 40;
    GetPlaceFunc(7)->flags = 0x2;
    HealCityFushouhei();
    EXPECT_EQ(City(7).fushouhei, 40);

    Game().battleStages[1].stageByte[2] = 1;
    City(7).battleStageId = 1;
    City(7).hanei = 1;
    City(7).extraWord = 3000;
    City(7).taikyuu[0] = 100;
    // Repair needs this entry; healing does not, as WoundedRecover heals city 6 without one.
    static_cast<void>(Game().cityList.Add(7));
    Game().gates[2].maxDurability = 800;
    Game().gates[2].durability = 100;
    static_cast<void>(Game().gateList.Add(2));
    // Place 362 stands for gate 2, whose repair stops separately from the city's.
    GetPlaceFunc(362)->flags = 0x1;
    RepairTaikyuuDaily();
    EXPECT_EQ(City(7).taikyuu[0], 100);
    EXPECT_EQ(Game().gates[2].durability, 100);

    GetPlaceFunc(7)->flags = 0x4;  // other marks do not stop the work
    GetPlaceFunc(362)->flags = 0;
    HealCityFushouhei();
    RepairTaikyuuDaily();
    EXPECT_EQ(City(7).fushouhei, 0);
    EXPECT_EQ(City(7).taikyuu[0], 110);
    EXPECT_EQ(Game().gates[2].durability, 110);
}

TEST_F(CityEconomy, RepairStopsAtTheCeiling) {
    Game().battleStages[2].stageByte[2] = 3;
    CCity& city = City(8);
    city.battleStageId = 2;
    city.hanei = 0;  // ceiling 500
    city.extraWord = 4000;
    // A day adds 10: 495 would reach 505 and is cut to 500, 700 is brought down to 500, and 20
    // becomes 30.
    city.taikyuu = {495, 700, 20, 900};  // the fourth part does not exist
    static_cast<void>(Game().cityList.Add(8));
    Game().gates[0].maxDurability = 6000;  // read as 5000
    Game().gates[0].durability = 4995;
    Game().gates[1].maxDurability = 300;
    Game().gates[1].durability = 1000;
    static_cast<void>(Game().gateList.Add(0));
    static_cast<void>(Game().gateList.Add(1));
    RepairTaikyuuDaily();
    EXPECT_EQ(city.taikyuu[0], 500);
    EXPECT_EQ(city.taikyuu[1], 500);
    EXPECT_EQ(city.taikyuu[2], 30);
    EXPECT_EQ(city.taikyuu[3], 900);
    EXPECT_EQ(Game().gates[0].durability, 5000);
    EXPECT_EQ(Game().gates[1].durability, 300);

    // A city outside the list of cities in use is not repaired.
    City(9).battleStageId = 2;
    // Part 2 exists in this stage and is far below its ceiling, so only the missing list entry can
    // hold it at 20.
    City(9).hanei = 1;
    City(9).extraWord = 4000;
    City(9).taikyuu[2] = 20;
    RepairTaikyuuDaily();
    EXPECT_EQ(City(9).taikyuu[2], 20);
}

}  // namespace
