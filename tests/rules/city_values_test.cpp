// City values: owner and heads, development values with the towns' shares, their ceilings, the
// training steps, durability, technology sums, the facility tests and the soldier growth.
#include "rules/city_values.h"

#include "rules/city_lists.h"
#include "data/city_taikyuu.h"
#include "tests/rules/city_fixture.h"

namespace {

// The helpers write straight into the shared game tables, so the tests pick their own city, town
// and technology numbers. Tech fills both the table entry and the city's slot, since a slot holds
// only the id and the done flag. Town does not refresh any city's near-town list; a test must call
// RebuildCityNearTownList afterwards.
class CityValues : public zorel::test::CityRulesTest {
protected:
    // Technology t of effect kind k and value v, acquired in the city's slot s.
    static void Tech(int city, int slot, int t, int kind, int value, bool done = true) {
        CCityTech& tech = Game().cityTechs[static_cast<std::size_t>(t)];
        tech.effectKind = static_cast<std::uint8_t>(kind);
        tech.effectValue = static_cast<std::uint16_t>(value);
        City(city).techId[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(t);
        City(city).techDone[static_cast<std::size_t>(slot)] = done ? 1 : 0;
    }
    // Town t of kind k (effect kind e, value v), near the given cities and owned by one of them.
    static void Town(int t, int k, int e, int v, std::array<std::uint8_t, 4> near, int owner) {
        CTown& town = Game().towns[static_cast<std::size_t>(t)];
        town.scenarioCode = static_cast<std::uint8_t>(k);
        town.scenarioCityId = near;
        town.cityId = static_cast<std::uint8_t>(owner);
        // The guard lets a test give a town a kind outside the table, such as 30, without writing
        // past it. Effect and value belong to the kind and not to the town, so a second town of
        // the same kind would overwrite those of the first.
        if (k < CTownKind::kCount) {
            Game().townKinds[static_cast<std::size_t>(k)].codeA = static_cast<std::uint8_t>(e);
            Game().townKinds[static_cast<std::size_t>(k)].valueA = static_cast<std::uint32_t>(v);
        }
    }
};

// The two cities fail at different links of the chain from city to corps to force: city 1 names
// corps 120, which does not resolve, while city 2 has corps 30 under force 60, which is no force.
TEST_F(CityValues, UnownedCities) {
    City(1).gundanId = 120;
    Own(2, 30, 60);
    for (int c : {1, 2}) {
        EXPECT_EQ(GetCityForceIdById(c), -1) << c;
        EXPECT_TRUE(IsCityUnownedById(c));
        EXPECT_EQ(GetCityForceColorById(c), -1);
        EXPECT_EQ(GetCityRulerId(&City(c)), -1);
    }
    EXPECT_EQ(GetCityGundanLeaderIdById(1), -1);
    // City ids run from 0 to 59, so 60 is the first id past the end and must read as unowned.
    EXPECT_TRUE(IsCityUnownedById(60));
    EXPECT_EQ(GetCityForceId(nullptr), -1);
}

TEST_F(CityValues, OwnerAndHeads) {
    Own(3, 30, 12);
    Force(12).colorId = 69;
    Force(12).rulerId = 500;
    Gundan(30).leaderId = 501;
    EXPECT_EQ(GetCityForceIdById(3), 12);
    EXPECT_FALSE(IsCityUnownedById(3));
    EXPECT_EQ(GetCityForceColorById(3), 69);
    EXPECT_EQ(GetCityRulerId(&City(3)), 500);
    EXPECT_EQ(GetCityGundanLeaderIdById(3), 501);
    // The ownership stays intact and only the ids behind it go bad. Colour 69 was accepted above
    // and 70 is refused, which pins the upper bound; ruler 1300 and leader 0xFFFF name no officer.
    Force(12).colorId = 70;
    Force(12).rulerId = 1300;
    Gundan(30).leaderId = 0xFFFF;
    EXPECT_EQ(GetCityForceColorById(3), -1);
    EXPECT_EQ(GetCityRulerId(&City(3)), -1);
    EXPECT_EQ(GetCityGundanLeaderIdById(3), -1);
}

TEST_F(CityValues, TownsCountForTheirOwnerOnly) {
    Town(10, 0, 0, 300, {4, 5, 0xFF, 0xFF}, 4);      // commerce, near 4 and 5, owned by 4
    Town(11, 1, 1, 700, {5, 0xFF, 0xFF, 0xFF}, 5);   // agriculture
    Town(12, 2, 2, 500000, {5, 0xFF, 0xFF, 0xFF}, 5);  // population above the town cap
    Town(13, 30, 0, 0, {5, 0xFF, 0xFF, 0xFF}, 5);    // no such kind
    Town(14, 3, 3, 900, {5, 0xFF, 0xFF, 0xFF}, 5);   // adds nothing here
    // The bonuses are read through each city's near-town list, so both lists are rebuilt once the
    // towns are in place.
    RebuildCityNearTownList(&City(4));
    RebuildCityNearTownList(&City(5));
    EXPECT_EQ(GetCityTownShougyouBonus(&City(4)), 300);
    // Town 10 lies near city 5 as well, but city 4 owns it, so its 300 commerce does not reach
    // city 5.
    EXPECT_EQ(GetCityTownShougyouBonus(&City(5)), 0);
    EXPECT_EQ(GetCityTownNougyouBonus(&City(5)), 700);
    EXPECT_EQ(GetCityTownJinkouBonus(&City(5)), 300000);

    // The cap applies to the sum: 9800 of its own plus 300 from the town is 10100, read as 9999.
    City(4).shougyou = 9800;
    EXPECT_EQ(GetCityShougyouById(4), 9999);
    City(5).shougyou = 12000;
    EXPECT_EQ(GetCityShougyouById(5), 9999) << "an own value above 9999 reads as 9999";
    City(5).nougyou = 100;
    EXPECT_EQ(GetCityNougyou(&City(5)), 800);
    // Residents are 800000 plus the towns' 300000, cut to 1000000. The soldiers' 150000 count as
    // 100000, so the whole population is 1100000 and not 1150000.
    City(5).tamiJinkou = 800000;
    City(5).heiJinkou = 150000;
    EXPECT_EQ(GetCityTamiJinkou(&City(5)), 1000000);
    EXPECT_EQ(GetCityJinkou(&City(5)), 1100000);
}

TEST_F(CityValues, DevelopmentCeilingsByProsperity) {
    struct Case {
        std::uint8_t hanei;
        int table;
    };
    // With no town or technology yet, the ceiling is the bare table value. A prosperity outside 0
    // to 3 falls back to the 1000 of prosperity 0.
    for (const Case& c : {Case{0, 1000}, Case{1, 2000}, Case{2, 4000}, Case{3, 6000}, Case{4, 1000}, Case{0xFF, 1000}}) {
        City(8).hanei = c.hanei;
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(GetCityNaiseiLimitById(8, kind, true), c.table) << int{c.hanei};
        EXPECT_EQ(GetCityBunkaLimitById(8), c.table);
    }
    City(8).hanei = 3;
    Town(20, 0, 0, 500, {8, 0xFF, 0xFF, 0xFF}, 8);
    RebuildCityNearTownList(&City(8));
    Tech(8, 0, 40, 1, 6000);
    Tech(8, 1, 41, 2, 9000);
    // The technologies are left out here: 6000 from prosperity 3 plus the town's 500. The commerce
    // ceiling below takes them in and stops at 9999, while agriculture has neither a town nor a
    // technology and stays at 6000.
    EXPECT_EQ(GetCityNaiseiLimit(&City(8), 0, false), 6500);
    EXPECT_EQ(GetCityShougyouLimitById(8), 9999);
    EXPECT_EQ(GetCityNougyouLimitById(8), 6000);
    EXPECT_EQ(GetCityMinshinLimitById(8), 9999) << "the support ceiling may pass 5000";
    // The ceiling and the value have separate caps: even with a ceiling of 9999, popular support
    // itself never reads above 5000.
    City(8).minshin = 7000;
    EXPECT_EQ(GetCityMinshinById(8), 5000);
    // An unknown kind or city gives 0 instead of a default ceiling.
    EXPECT_EQ(GetCityNaiseiLimitById(8, 6, false), 0);
    EXPECT_EQ(GetCityNaiseiMaxById(8, 2), 9999);
    EXPECT_EQ(GetCityNaiseiMaxById(8, 3), 0);
    EXPECT_EQ(GetCityNaiseiMaxById(60, 0), 0);
}

TEST_F(CityValues, TrainingSteps) {
    struct Case {
        int training;
        int ceiling;
    };
    // The ceiling is the next full thousand above the current training, so reaching 1000 opens the
    // step to 2000. It stops at 3000, also for a stored value beyond that.
    for (const Case& c : {Case{0, 1000}, Case{999, 1000}, Case{1000, 2000}, Case{1999, 2000}, Case{2000, 3000},
                          Case{3000, 3000}, Case{4000, 3000}}) {
        City(9).kibaJukuren = static_cast<std::uint16_t>(c.training);
        EXPECT_EQ(GetCityJukurenLimitById(9, 1), c.ceiling) << c.training;
        // Kind 4 of the general ceiling is arm 1 of the training ceiling, so both calls must
        // agree.
        EXPECT_EQ(GetCityNaiseiLimitById(9, 4, false), c.ceiling);
    }
    // The last case left 4000 stored, which reads as 3000.
    EXPECT_EQ(GetCityJukuren(&City(9), 1), 3000);
    EXPECT_EQ(GetCityJukurenLimitById(9, 3), 0);
    EXPECT_EQ(GetJukurenStepLimit(3, 0), 0);
}

TEST_F(CityValues, DurabilityCeilingAndWeakestPart) {
    Game().battleStages[5].stageByte[2] = 7;  // more than four parts read as four
    City(10).battleStageId = 5;
    City(10).extraWord = 4800;
    // The technology adds 700 to the city's own 4800. The sum of 5500 is cut to 5000, or to 500
    // while prosperity is 0.
    Tech(10, 3, 50, 14, 700);
    City(10).hanei = 0;
    EXPECT_EQ(GetCityTaikyuuLimitById(10), 500);
    for (std::uint8_t level : {1, 3, 9}) {
        City(10).hanei = level;
        EXPECT_EQ(GetCityTaikyuuLimitById(10), 5000) << int{level};
    }
    City(10).hanei = 1;
    City(10).extraWord = 1000;
    EXPECT_EQ(GetCityTaikyuuLimit(&City(10)), 1700);
    // Part 0 holds more than the ceiling of 1700, so it cannot be the weakest; the minimum must
    // come from the other parts.
    City(10).taikyuu = {3000, 1200, 1500, 1600};
    EXPECT_EQ(GetCityTaikyuuCountById(10), 4);
    EXPECT_EQ(GetCityMinTaikyuuById(10), 1200);
    City(10).taikyuu[1] = 1800;
    EXPECT_EQ(GetCityMinTaikyuuById(10), 1500);
    // A stage number that does not exist gives no parts, and the minimum is then 0. The stage with
    // a part count of 0 below must end the same way.
    City(10).battleStageId = 90;
    EXPECT_EQ(GetCityMinTaikyuuById(10), 0);
    Game().battleStages[6].stageByte[2] = 0;
    City(10).battleStageId = 6;
    EXPECT_EQ(GetCityMinTaikyuuById(10), 0);
}

TEST_F(CityValues, TechnologySums) {
    Tech(11, 0, 1, 12, 10000);
    Tech(11, 1, 2, 12, 30000);   // each value counts at most 10000
    // Kind 19 is capped on its sum: 4000 + 4000 gives 5000. The levels of kind 27 are too: 4 + 5
    // gives 6.
    Tech(11, 2, 3, 19, 4000);
    Tech(11, 3, 4, 19, 4000);
    Tech(11, 4, 5, 27, 4);
    Tech(11, 5, 6, 27, 5);
    Tech(11, 6, 7, 13, 9000, false);  // not yet acquired
    Tech(11, 7, 8, 40, 9);
    // Id 100 is marked as acquired yet must count as no technology. It is set by hand because Tech
    // would also write to entry 100 of the technology table.
    City(11).techId[8] = 100;
    City(11).techDone[8] = 1;
    EXPECT_EQ(GetCityTechBonus12(&City(11)), 20000);
    EXPECT_EQ(GetCityTechBonus19ById(11), 5000);
    EXPECT_EQ(GetCityTechLevelById(11, 27), 6);
    EXPECT_EQ(GetCityTechLevelById(11, 40), 0) << "only kinds 26-28 are levels";
    EXPECT_EQ(GetCityTechBonus13(&City(11)), 0);
    EXPECT_TRUE(HasCityTech(&City(11), 5));
    EXPECT_FALSE(HasCityTech(&City(11), 7));
    EXPECT_FALSE(HasCityTech(&City(11), 100));
}

TEST_F(CityValues, FacilitiesAreBuiltSlots) {
    // The facility search has to cover the slots of every group used here, and a slot counts only
    // with a level above 0.
    City(12).nougyouHouseId[2] = 17;
    City(12).nougyouHouseLevel[2] = 1;
    City(12).extraHouseId[3] = 39;
    City(12).extraHouseLevel[3] = 2;
    City(12).bunkaHouseId[0] = 5;  // planned, not built
    EXPECT_TRUE(HasCityFacility(&City(12), 17));
    EXPECT_TRUE(HasCityFacility(&City(12), 39));
    EXPECT_FALSE(HasCityFacility(&City(12), 5));
    EXPECT_FALSE(HasCityFacility(&City(12), 40));
    EXPECT_FALSE(HasCityFacility(nullptr, 17));
}

TEST_F(CityValues, NodeLinks) {
    // Each target line gives a number and a position, and point a is a plain road point between
    // targets 14 and 15.
    zorel::test::LoadRoadGraph("target 13 0 0\ntarget 70 100 0\ntarget 14 0 100\ntarget 15 0 300\npoint a 0 200\n"
                               "road 13 70\nroad 13 14\nroad 14 a 15\n");
    EXPECT_TRUE(IsCityNodeLinkedTo(&City(13), 70));
    EXPECT_TRUE(IsCityNodeLinkedTo(&City(13), 14));
    // The way from 13 to 15 passes through target 14, and a link may not run through another
    // target.
    EXPECT_FALSE(IsCityNodeLinkedTo(&City(13), 15));
    EXPECT_FALSE(IsCityNodeLinkedTo(&City(13), 0xFFFF));
    EXPECT_TRUE(IsCityNodeLinkedTo(&City(14), 15)) << "along a road of plain points";
    EXPECT_FALSE(IsCityNodeLinkedTo(&City(15), 13));
    // The road graph outlives the test's own objects, so it is emptied here.
    zorel::test::ClearRoadGraph();
}

TEST_F(CityValues, TotalTroopsWithFieldUnits) {
    // The city alone has 100000 (the cap on 120000) + 500 + 1000 = 101500; the negative pool entry
    // takes nothing away.
    City(15).heiJinkou = 120000;
    City(15).fushouhei = 500;
    City(15).troopPool[0] = 1000;
    City(15).troopPool2[9] = -50;
    CButai& unit = Game().butais[7];
    unit.gunzeiId = 3;
    unit.cityId = 15;
    // The field unit adds at most 30000 troops plus its 200 wounded, which makes 131700.
    unit.troops = 40000;
    unit.wounded = 200;
    Game().butais[8].cityId = 15;  // not in an army
    Game().butais[8].troops = 900;
    EXPECT_EQ(GetCityTotalTroops(&City(15), false), 101500);
    EXPECT_EQ(GetCityTotalTroops(&City(15), true), 131700);
    // A city listed twice is counted twice: 2 x 101500, with nothing from city 16.
    EXPECT_EQ(SumCityListTotalTroops({&City(15), &City(16), &City(15)}, false), 203000);
}

TEST_F(CityValues, SoldierGrowthSlowsWithTheLandsTroops) {
    for (int c = 0; c < 60; ++c) City(c).tamiJinkou = 100000;  // soldier base 60000
    City(20).minshin = 4750;                                     // support sum 4750
    Tech(20, 0, 60, 12, 500);                                     // + 100
    std::uint32_t support = 0;
    std::uint32_t growth = 0;
    std::uint32_t soldiers = 0;
    GetLandJinkouTotals(&support, &growth, &soldiers);
    EXPECT_EQ(support, 4750u);
    EXPECT_EQ(growth, 312000u);
    EXPECT_EQ(soldiers, 60000u);
    // The figures fit a weight of support plus 250 for each city: 4750 + 250 = 5000 over 4750 + 60
    // x 250 = 19750. Integer division gives 15189, and the technology brings it to 15289.
    const int full = (5000 * 60000 / 19750) + 100;  // share 15189
    EXPECT_EQ(GetCityHeiJinkouGrowth(&City(20)), full);

    struct Case {
        int troopsPerCity;  // in 20 cities
        int rate;
    };
    // The rate per thousand falls with the troops of the whole land. Twenty cities of 99999 stay
    // just below 2000000 and keep the full rate; 100000 each reaches that mark and halves it. The
    // next steps are at 3000000 and 4000000.
    for (const Case& c : {Case{99999, 1000}, Case{100000, 500}, Case{150000, 300}, Case{199999, 300}, Case{200000, 100}}) {
        for (int city = 0; city < 20; ++city) {
            // Soldiers count only up to 100000 a city, so the rest goes into the other troop field
            // and the land total stays exact.
            City(city).heiJinkou = std::min(c.troopsPerCity, 100000);
            City(city).fushouhei = c.troopsPerCity - City(city).heiJinkou;
        }
        EXPECT_EQ(GetCityHeiJinkouGrowth(&City(20)), c.rate * full / 1000) << c.troopsPerCity;
    }

    for (int c = 0; c < 60; ++c) City(c).minshin = 0;
    // The outputs are optional: a null pointer skips that total.
    GetLandJinkouTotals(&support, nullptr, nullptr);
    EXPECT_EQ(support, 1u) << "no support anywhere counts as 1";
    EXPECT_EQ(GetCityHeiJinkouGrowth(nullptr), 0);
}

}  // namespace
