// A computer force rearranges its officers: governors for the cities of each commander, strong
// officers to the cities that need them, the staff spread by quota over the cities by class,
// and the player's own city left as it is.

#include <gtest/gtest.h>

#include <vector>

#include "command/force_ai.h"
#include "rules/command_state.h"
#include "tests/command/force_personnel_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kStaff = 43;
constexpr int kTransferBond = 10;

class ForceTransfersTest : public ForcePersonnelTest {
protected:
    void SetUp() override {
        ForcePersonnelTest::SetUp();
        // Chenliu faces Shu: the front; Xuchang is the capital.
        LinkCities(world.City(W::kChenliu), world.City(W::kXinye));
        world.AddServing(kStaff, W::kWeiMain, W::kXuchang);
        // The staff of Xuchang in their order by ability sum.
        int sum = 100;
        for (const int id : {kStaff, W::kBian, W::kPi, W::kQing, W::kRui}) {
            SetAbilities(id, sum / 4, sum / 4, sum / 4, sum / 4);
            sum += 8;
        }
    }
    void Plan(bool direct = true, int variant = 0) {
        std::vector<int> officers;
        std::vector<int> cities;
        STransferQueue queue{officers, cities};
        PlanForceTransfers(Turn(W::kWei, direct, variant), queue);
        EXPECT_TRUE(officers.empty());
        EXPECT_TRUE(cities.empty());
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
    std::vector<int> Homes(std::initializer_list<int> ids) {
        std::vector<int> out;
        for (const int id : ids) out.push_back(world.Officer(id).GetCityId());
        return out;
    }
};

TEST_F(ForceTransfersTest, TheStaffGoByQuotaToTheFrontFirst) {
    // Five staff over Chenliu (class 0) and Xuchang (the capital): the first three in staff
    // order go to Chenliu, the other two stay.
    Plan();
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi}), (std::vector<int>(3, W::kChenliu)));
    EXPECT_EQ(Homes({W::kBian, kStaff}), (std::vector<int>(2, W::kXuchang)));
}

TEST_F(ForceTransfersTest, NothingOutsideTheForcesSlotUnlessDirect) {
    const int day = PersonnelDay(W::kWei, 400);
    world.SetDay(day + 3);
    Plan(false);
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi}), (std::vector<int>(3, W::kXuchang)));
    world.SetDay(day);
    Plan(false);
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi}), (std::vector<int>(3, W::kChenliu)));
}

TEST_F(ForceTransfersTest, ACommanderOfOneCityMakesNoPasses) {
    // Xiahou's corps holds Puyang alone; its staff stay there.
    for (const int id : {44, 45}) world.AddServing(id, W::kWeiEast, W::kPuyang);
    Plan();
    EXPECT_EQ(Homes({W::kXiahou, W::kDian, 44, 45}), (std::vector<int>(4, W::kPuyang)));
    EXPECT_EQ(world.City(W::kPuyang).GetTaishuId(), W::kXiahou);
}

TEST_F(ForceTransfersTest, ASittingGovernorKeepsHisCity) {
    world.Officer(W::kCaoRen).merit = 20000;
    Plan();
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCaoRen);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetCityId(), W::kChenliu);
}

TEST_F(ForceTransfersTest, ThePlayersCityBelowTheAverageNeitherGivesNorReceives) {
    // The staff officer 43 of Xuchang is the player's officer: seven serve there, fewer than
    // 11 / 2 + 3.
    world.SetPlayer(kStaff);
    Plan();
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi, W::kBian}), (std::vector<int>(4, W::kXuchang)));
    // With the caller's variant the city takes part: four staff, two to Chenliu.
    Plan(true, 1);
    EXPECT_EQ(Homes({W::kRui, W::kQing}), (std::vector<int>(2, W::kChenliu)));
    EXPECT_EQ(Homes({W::kPi, W::kBian, kStaff}), (std::vector<int>(3, W::kXuchang)));
}

TEST_F(ForceTransfersTest, AStaffOfficerBondedToThePlayerStaysInHisCity) {
    world.SetPlayer(kStaff);
    world.SetBond(W::kRui, 0, kStaff, kTransferBond);
    world.SetBond(kStaff, 0, W::kRui, kTransferBond);
    Plan(true, 1);
    EXPECT_EQ(world.Officer(W::kRui).GetCityId(), W::kXuchang);
    EXPECT_EQ(Homes({W::kQing, W::kPi}), (std::vector<int>(2, W::kChenliu)));
}

TEST_F(ForceTransfersTest, TheWalksDirectCallRunsThePlanAndLeavesItsListsEmpty) {
    CForceAi& ai = GetForceAi();
    ai.Reset();
    // Switched off by its story bit, the handler does nothing.
    SetAiSwitchBit(25, true);
    (void)ai.RunHandler(W::kWei, 13, 0, 1, 0, 0);
    SetAiSwitchBit(25, false);
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi}), (std::vector<int>(3, W::kXuchang)));
    (void)ai.RunHandler(W::kWei, 13, 0, 1, 0, 0);
    EXPECT_EQ(Homes({W::kRui, W::kQing, W::kPi}), (std::vector<int>(3, W::kChenliu)));
    EXPECT_TRUE(ai.transferOfficers.empty());
    EXPECT_TRUE(ai.transferCities.empty());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    ai.Reset();
}

TEST(TransferQueueTest, MovesToOneCityStandTogether) {
    TestWorld world;
    world.BuildStandardScenario();
    std::vector<int> officers;
    std::vector<int> cities;
    STransferQueue q{officers, cities};
    q.Queue(W::kPi, W::kChenliu);
    q.Queue(W::kQing, W::kPuyang);
    q.Queue(W::kRui, W::kChenliu);
    q.Queue(W::kBian, 60);
    EXPECT_EQ(officers, (std::vector<int>{W::kRui, W::kPi, W::kQing}));
    EXPECT_EQ(cities, (std::vector<int>{W::kChenliu, W::kChenliu, W::kPuyang}));
}

}  // namespace
}  // namespace zorel::test
