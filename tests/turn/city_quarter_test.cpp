// The quarter steps of the cities: gold income and pay, food income, population growth.
#include "turn/city_quarter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/city_economy.h"
#include "tests/rules/rules_message_fixture.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::World;

// Exercises the quarter steps for gold, food and population. CollectQuarterKin adds a city's
// income to its treasury and pays the officers from the sum one after another, so the gauges set
// by the fixture decide who meets an empty treasury. Tests read the expected income first and
// choose the starting gold to hit an exact sum. The food and growth tests need the world alone,
// without messages.
constexpr int kCareKind = 1;
// Merit that puts an officer in rank class 0 (pay 900); merit 0 gives class 8 (pay 100).
constexpr int kTopMerit = 20000;
constexpr int kExtra = 50;

class CityQuarterTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{10201, "unpaid"}, {10202, "short"}, {10205, "care history"}, {10208, "care shown"}});
        // Chenliu: its governor, his key retainer and one more officer, highest gauge first.
        world.AddServing(kExtra, World::kWeiMain, World::kChenliu);
        Gauges(90, 80, 70);
    }

    void Gauges(int caoRen, int li, int extra) {
        world.Officer(World::kCaoRen).gauge = static_cast<std::uint8_t>(caoRen);
        world.Officer(World::kLi).gauge = static_cast<std::uint8_t>(li);
        world.Officer(kExtra).gauge = static_cast<std::uint8_t>(extra);
    }
    CCity& Chenliu() { return world.City(World::kChenliu); }
    int Income() { return GetCityKinIncome(&Chenliu()); }
};

TEST_F(CityQuarterTest, TheRemainderRefillsEveryPaymentUnderTheCap) {
    Chenliu().kin = CCity::kStockMax;
    // Three payments of 100 come out of stock plus income before the limit is applied. With more
    // than 300 coming in, the treasury still ends at the limit; cutting first would leave it 300
    // short.
    ASSERT_GT(Income(), 300);  // three officers of pay 100
    CollectQuarterKin();
    EXPECT_EQ(Chenliu().kin, CCity::kStockMax);
    EXPECT_EQ(world.Officer(kExtra).gauge, 70) << "paid in full";
}

TEST_F(CityQuarterTest, PayEqualToTheTreasuryIsPaidAndTheNextMeetsNothing) {
    world.Officer(World::kCaoRen).merit = kTopMerit;
    world.Officer(World::kLi).merit = kTopMerit;
    // Income brings the treasury to 1800, just two payments of 900, so the third officer finds
    // nothing.
    Chenliu().kin = 1800 - Income();
    world.Officer(kExtra).reputeCode[0] = 1;
    CollectQuarterKin();
    EXPECT_EQ(Chenliu().kin, 0);
    EXPECT_EQ(world.Officer(World::kLi).gauge, 80) << "paid exactly";
    EXPECT_EQ(world.Officer(kExtra).gauge, 70 - 5) << "unpaid: 6 less his first valuation";
    EXPECT_TRUE(TakeMessageLog().empty()) << "nobody of the player's concern";
}

TEST_F(CityQuarterTest, TheUnpaidPlayerTakesWhatIsLeftAndIsTold) {
    // In Xuchang the ruler and his kin go first, the higher gauge first: the ruler's pay of 1000
    // leaves less than the player's 900.
    world.SetPlayer(World::kPi);
    CCity& xuchang = world.City(World::kXuchang);
    world.Officer(World::kCao).gauge = 90;
    CBushou& pi = world.Officer(World::kPi);
    pi.gauge = 80;
    pi.merit = kTopMerit;
    pi.reputeCode[0] = 9;  // no valuation: no loss
    xuchang.kin = 0;
    const int left = GetCityKinIncome(&xuchang) - 1000;
    // These bounds keep the case real: something must be left after the ruler, but less than the
    // 900 due, or the player would get nothing or be paid in full.
    ASSERT_GT(left, 0);
    ASSERT_LT(left, 900);
    world.Game().player.money = 0;
    CollectQuarterKin();
    EXPECT_EQ(world.Game().player.money, left);
    EXPECT_EQ(pi.gauge, 80);
    const std::vector<std::string> expected = {"Message unpaid", "Close", "Message short", "Close"};
    EXPECT_EQ(TakeMessageLog(), expected);
}

TEST_F(CityQuarterTest, OfficersWithoutPayAreNeverUnpaid) {
    CBushou& extra = world.Officer(kExtra);
    // He comes after two officers due 900 each from an empty treasury and its income, yet keeps
    // his gauge: no pay due is not the same as going unpaid. Li, with valuation 0, loses the full
    // 6.
    extra.gundanId = 0xFF;  // no corps: pay -1
    Chenliu().kin = 0;
    world.Officer(World::kCaoRen).merit = kTopMerit;
    world.Officer(World::kLi).merit = kTopMerit;
    world.Officer(World::kLi).reputeCode[0] = 0;
    CollectQuarterKin();
    EXPECT_EQ(extra.gauge, 70);
    EXPECT_EQ(world.Officer(World::kLi).gauge, 80 - 6);
    extra.gundanId = World::kWeiMain;
}

TEST_F(CityQuarterTest, TheGaugeCareIsAnnouncedOnlyFromThePlayersHomeCity) {
    world.SetPlayer(World::kLi);
    world.Officer(World::kCaoRen).juushinSkillId = 1;  // the city level's speaker
    // A full treasury keeps pay from failing in Chenliu, so gauge changes there come from the care
    // alone.
    Chenliu().kin = CCity::kStockMax;
    world.City(World::kPuyang).extraHouseId[0] = kCareKind;
    world.Officer(World::kDian).gauge = 10;
    const int historyBefore = world.Game().state.jishouCount;
    CollectQuarterKin();
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(world.Officer(World::kDian).gauge, 11) << "the rise goes on city by city";

    Chenliu().extraHouseId[1] = kCareKind;
    CollectQuarterKin();
    const std::vector<std::string> expected = {"Message care shown", "Close"};
    EXPECT_EQ(TakeMessageLog(), expected);
    // Counted across both collections, so Puyang's care left no record in either.
    EXPECT_EQ(world.Game().state.jishouCount, historyBefore + 1);
    EXPECT_EQ(world.Officer(kExtra).gauge, 71);
}

class CityGrowthTest : public zorel::test::RulesWorldTest {};

TEST_F(CityGrowthTest, FoodIsBookedOnlyInHeldCitiesFromNoLessThanNothing) {
    CCity& chenliu = world.City(World::kChenliu);
    CCity& luoyang = world.City(World::kLuoyang);
    // A debt is lifted to 0 before the income is added; otherwise the result would be 500 below
    // the income.
    chenliu.hyourou = -500;
    luoyang.hyourou = 70;
    world.City(World::kXuchang).hyourou = CCity::kStockMax;
    CollectQuarterHyourou();
    EXPECT_EQ(chenliu.hyourou, GetCityHyourouIncome(&chenliu));
    EXPECT_EQ(luoyang.hyourou, 70) << "no corps holds it";
    EXPECT_EQ(world.City(World::kXuchang).hyourou, CCity::kStockMax);
}

TEST_F(CityGrowthTest, NoSupportAnywhereCountsAsOne) {
    for (CCity& city : world.Game().cities) city.minshin = 0;
    world.City(World::kXuchang).tamiJinkou = 400000;
    world.City(World::kLuoyang).tamiJinkou = 0;
    world.City(World::kLuoyang).heiJinkou = 99990;
    // 400000 people bring 20800 to share out. Each of 60 cities weighs 250 without support, 15000
    // in all, and the missing support adds 1: 250 x 20800 / 15001 = 346. Xuchang keeps 950 in 1000
    // of its people and ends at 380346; empty Luoyang gets 346.
    const long long base = 400000LL * 52 / 1000;
    UpdateCityPopulation();
    EXPECT_EQ(world.City(World::kXuchang).tamiJinkou, 250 * base / 15001 + 400000 * 950 / 1000);
    EXPECT_EQ(world.City(World::kLuoyang).tamiJinkou, 250 * base / 15001) << "an unheld city still grows";
    EXPECT_EQ(world.City(World::kLuoyang).heiJinkou, CCity::kSoldierMax);
}

TEST_F(CityGrowthTest, AFullLandNeedsSixtyFourBitsForTheSupportShare) {
    // Equal cities get equal shares, one sixtieth of the pool each. Soldiers start at 0 so that
    // the end value is the growth itself.
    for (CCity& city : world.Game().cities) {
        city.tamiJinkou = CCity::kStockMax;
        city.minshin = CCity::kMinshinMax;
        city.heiJinkou = 0;
    }
    UpdateCityPopulation();
    // 5250 x 3120000 / 315000 = 52000 on top of 950000: capped. Wrapped in 32 bits it would have
    // been 11095 and the cities would shrink to 961095.
    for (const CCity& city : world.Game().cities) {
        EXPECT_EQ(city.tamiJinkou, CCity::kStockMax);
        // 5250 x 600000 / 315000 at the full rate.
        EXPECT_EQ(city.heiJinkou, 10000);
    }
}

}  // namespace
