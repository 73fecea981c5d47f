#include "rules/gundan_rules.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "tests/rules/test_world.h"
#include "tests/support/road_graph_fixture.h"

namespace {

using zorel::test::RulesWorldTest;
using zorel::test::World;
using W = World;

class GundanRulesTest : public RulesWorldTest {
protected:
    void TearDown() override {
        zorel::test::ClearRoadGraph();
        RulesWorldTest::TearDown();
    }
};

TEST_F(GundanRulesTest, NearestCityOfTheForceTiesAndExclusion) {
    // Xuchang and Puyang stand 5 from the origin (3-4-5 and 4-3-5), Chenliu 10; Xinye (Shu) at 1.
    ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 3 4\ntarget 1 10 0\ntarget 2 4 3\ntarget 3 1 0\n"));
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, -1, 0, 0), W::kXuchang) << "the lower id of a tie";
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, W::kXuchang, 0, 0), W::kPuyang);
    EXPECT_EQ(FindNearestForceCityById(W::kShuMain, W::kXinye, 0, 0), -1) << "the excluded city never returns";
    EXPECT_EQ(FindNearestForceCityById(W::kShuMain, -1, 0, 0), W::kXinye);
    EXPECT_EQ(FindNearestForceCityById(7, -1, 0, 0), -1) << "a corps without a force";
    EXPECT_EQ(FindNearestForceCityById(120, -1, 0, 0), -1);
    // Distances are whole: Xuchang's 5.83 ties with Puyang's 5.10.
    ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 5 3\ntarget 1 10 0\ntarget 2 5 1\n"));
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, -1, 0, 0), W::kXuchang);
}

TEST_F(GundanRulesTest, Getters) {
    EXPECT_TRUE(IsRulerGundanById(W::kWeiMain));
    EXPECT_FALSE(IsRulerGundanById(W::kWeiEast));
    EXPECT_FALSE(IsRulerGundanById(120));
    EXPECT_EQ(GetGundanForceIdById(W::kShuMain), W::kShu);
    EXPECT_EQ(GetGundanForceIdById(7), -1);
    world.Game().gates[3].forceId = W::kShu;
    EXPECT_EQ(GetGateForceId(3), W::kShu);
    EXPECT_EQ(GetGateForceId(4), -1);
    EXPECT_EQ(GetGateForceId(20), -1);

    CGundan& main = world.Corps(W::kWeiMain);
    RebuildGundanCityList(&main);
    ASSERT_EQ(main.cityList.Size(), 2U);
    EXPECT_EQ(main.cityList.At(0), W::kXuchang);
    EXPECT_EQ(main.cityList.At(1), W::kChenliu);
    world.City(W::kXuchang).hyourou = 1200000;  // read as 1000000
    world.City(W::kChenliu).hyourou = 500;
    EXPECT_EQ(GetGundanHyourou(&main), 1000500);
    EXPECT_EQ(GetGundanHyourou(nullptr), 0);
    EXPECT_EQ(GetGundanTotalTroops(nullptr), 0);
}

TEST_F(GundanRulesTest, AppointingALeader) {
    world.AddServing(60, W::kWeiEast, W::kPuyang);
    world.Officer(W::kXiahou).post = 8;
    world.Corps(W::kWeiEast).leaderId = 0xFFFF;
    AppointGundanLeader(W::kWeiEast, 60);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), 60);
    EXPECT_EQ(world.Officer(60).GetPost(), 4);
}

}  // namespace
