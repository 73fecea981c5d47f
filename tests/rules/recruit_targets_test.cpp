// Whom a force may recruit or scout, the forecasts of recruiting and investigation, and the
// towns it may court.
#include "rules/recruit_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/command_previews.h"
#include "rules/force_members.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

std::vector<int> Ids(const std::vector<CBushou*>& list) {
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    return ids;
}

class RecruitTargetsTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        // Xinye (Shu) borders Xuchang; ownerless Luoyang borders Chenliu.
        world.City(W::kXinye).neighbourCityId[0] = W::kXuchang;
        world.City(W::kLuoyang).neighbourCityId[0] = W::kChenliu;
    }
    std::vector<int> Targets(bool includeBusy = false) {
        std::vector<CBushou*> out{&world.Officer(W::kCao)};
        ListTouyouTargets(out, W::kCao, includeBusy);
        return Ids(out);
    }
};

TEST_F(RecruitTargetsTest, RecruitingTargetsLieOutsideTheForcesOwnStructure) {
    // Wei's captive Lu, Shu's Guan and Zhang next door (not its ruler), the free Wander of
    // ownerless Luoyang; never an officer serving Wei.
    EXPECT_EQ(Targets(), (std::vector<int>{W::kLu, W::kGuan, W::kZhang, W::kWander}));
    std::vector<CBushou*> serving;
    ListTouyouTargetsInForces(serving, W::kCao, false);
    EXPECT_EQ(Ids(serving), (std::vector<int>{W::kGuan, W::kZhang})) << "only those who serve a force";
    world.Officer(W::kZhang).auxCityId = W::kWei;  // he will not serve Wei
    world.Officer(W::kGuan).locationKind = 4;      // serving in a unit
    EXPECT_EQ(Targets(), (std::vector<int>{W::kLu, W::kWander}));
    EXPECT_EQ(Targets(true), (std::vector<int>{W::kLu, W::kGuan, W::kWander}));
    world.Force(W::kWei).diploValue2[W::kShu] = 6;  // a truce
    EXPECT_EQ(Targets(true), (std::vector<int>{W::kLu, W::kWander}));

    std::vector<CBushou*> scouted;
    ListSakutekiTargets(scouted, W::kCao, true);
    EXPECT_TRUE(scouted.empty()) << "no hostile neighbour";
    world.Force(W::kWei).diploValue2[W::kShu] = 0;
    ListSakutekiTargets(scouted, W::kCao, true);
    EXPECT_EQ(Ids(scouted), (std::vector<int>{W::kGuan}));
    ListTouyouTargets(scouted, 1300, true);
    EXPECT_TRUE(scouted.empty());
}

TEST_F(RecruitTargetsTest, ForecastsHoldForThirtyDaysAndErrOnlyAboveTheInsight) {
    // Xun (insight 60) forecasts whether each of many agents would win Lu over.
    std::vector<CBushou*> agents;
    for (int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian, W::kPi, W::kQing, W::kRui})
        agents.push_back(&world.Officer(id));
    world.Officer(W::kXun).ability[2] = 40;
    int wrong = 0;
    for (int day : {30, 59, 60, 95, 200}) {
        world.SetDay(day);
        std::vector<bool> forecasts;
        std::vector<int> draws;
        std::vector<bool> outcomes;
        ForecastTouyou(W::kXun, W::kLu, agents, forecasts, &draws, &outcomes);
        ASSERT_EQ(forecasts.size(), agents.size());
        for (std::size_t k = 0; k < agents.size(); ++k) {
            const bool err = forecasts[k] != outcomes[k];
            EXPECT_EQ(err, draws[k] > 60) << "day " << day << " agent " << agents[k]->id << " draw " << draws[k];
            wrong += err ? 1 : 0;
        }
        world.SetDay(day - day % 30 + 29);  // the same period
        std::vector<bool> again;
        ForecastTouyou(W::kXun, W::kLu, agents, again);
        EXPECT_EQ(again, forecasts) << "day " << day;
    }
    EXPECT_GT(wrong, 0) << "some draws lie above the insight";
    // A chance of 0 is never forecast as success.
    std::vector<bool> forecasts;
    ForecastSakuteki(W::kXun, 1300, agents, forecasts);
    EXPECT_TRUE(std::none_of(forecasts.begin(), forecasts.end(), [](bool f) { return f; }));
}

TEST_F(RecruitTargetsTest, InvestigationSucceedsOnlyForTheOwnersOfficersOrInAnOwnerlessCity) {
    // One hidden (waiting) officer each in Shu's Xinye and in ownerless Luoyang; the candidates of
    // ability 100 find him when their value 66 beats the draw. The forecaster's insight of 100
    // never errs.
    world.AddInState(70, 1, W::kXinye);
    world.AddInState(71, 1, W::kLuoyang);
    for (int id : {W::kGuan, W::kXun, W::kCao}) world.Officer(id).ability[2] = 100;
    const std::vector<CBushou*> candidates{&world.Officer(W::kGuan), &world.Officer(W::kXun)};
    struct Case {
        int city;
        bool guanMay;
        bool xunMay;
    };
    for (const Case& c : {Case{W::kXinye, true, false}, Case{W::kLuoyang, true, true}}) {
        std::vector<CBushou*> succeeding;
        std::vector<bool> forecasts;
        std::vector<int> draws;
        std::vector<bool> reliable;
        ForecastChousa(W::kCao, c.city, candidates, succeeding, &forecasts, &draws, &reliable);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(forecasts[0], c.guanMay && draws[0] < 66) << c.city << " draw " << draws[0];
        EXPECT_EQ(forecasts[1], c.xunMay && draws[1] < 66) << c.city << " draw " << draws[1];
        EXPECT_EQ(reliable, (std::vector<bool>{true, true}));
        EXPECT_EQ(succeeding.size(), static_cast<std::size_t>(forecasts[0] + forecasts[1]));
    }
    std::vector<CBushou*> untouched{&world.Officer(W::kCao)};
    ForecastChousa(W::kCao, -1, candidates, untouched);
    EXPECT_EQ(untouched.size(), 1u) << "nothing at all for no city";
}

TEST_F(RecruitTargetsTest, TownsToCourt) {
    struct Town {
        int id;
        int near0;
        int near1;
        int city;
        int code;
        int weiShare;
        int day;
    };
    // Wei holds Xuchang, Chenliu and Puyang; Xinye is Shu's, Luoyang nobody's.
    const Town towns[] = {
        {0, W::kXuchang, W::kChenliu, W::kLuoyang, 1, 0, 0},  // an ownerless city's, reached twice
        {1, W::kXuchang, 0xFF, W::kXuchang, 1, 0, 0},         // Wei's own
        {2, W::kPuyang, 0xFF, W::kXinye, 1, 0, 0},            // a hostile force's
        {3, W::kPuyang, 0xFF, W::kLuoyang, 1, 100, 0},        // Wei's whole
        {4, W::kPuyang, 0xFF, W::kLuoyang, 1, 0, 500},        // not yet
        {5, W::kPuyang, 0xFF, W::kLuoyang, 0, 0, 0},          // off the map
    };
    world.SetDay(100);
    for (const Town& t : towns) {
        CTown& town = world.Game().towns[static_cast<std::size_t>(t.id)];
        town.id = static_cast<std::uint16_t>(t.id);
        // The town also lies near the city it belongs to.
        town.scenarioCityId = {static_cast<std::uint8_t>(t.near0), static_cast<std::uint8_t>(t.near1),
                               static_cast<std::uint8_t>(t.city), 0xFF};
        town.cityId = static_cast<std::uint8_t>(t.city);
        town.townCode = static_cast<std::uint8_t>(t.code);
        town.shareCityId = {W::kWei, 0xFF, 0xFF, 0xFF};
        town.share = {static_cast<std::uint8_t>(t.weiShare), 0, 0, 0};
        town.townValue = static_cast<std::uint16_t>(t.day);
    }
    for (CCity& c : world.Game().cities) RebuildCityNearTownList(&c);
    std::vector<CCity*> cities;
    ListForceCitiesById(W::kWei, &cities);
    cities.push_back(&world.City(W::kLuoyang));  // Wei still holds most of the list
    const auto listed = [&](bool ownSide) {
        std::vector<CTown*> out;
        ListKaijuuTargets(out, cities, ownSide);
        std::vector<int> ids;
        for (const CTown* t : out) ids.push_back(t->id);
        return ids;
    };
    EXPECT_EQ(listed(false), (std::vector<int>{0, 2}));
    EXPECT_EQ(listed(true), (std::vector<int>{0, 1, 2}));
    world.Force(W::kWei).diploValue1[W::kShu] = 6;  // an alliance
    EXPECT_EQ(listed(false), (std::vector<int>{0}));
}

}  // namespace
}  // namespace zorel::test
