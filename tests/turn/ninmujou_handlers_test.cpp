// The mission letters' daily checks: which letters are withdrawn, which go on, and what the
// player is told.
#include "turn/ninmujou_handlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;
using zorel::test::WorldIsConsistent;

constexpr int kCityLetter = 9;
constexpr int kForceLetter = 545;

class NinmujouHandlersTest : public ::testing::Test {
protected:
    void SetUp() override { world.BuildStandardScenario(); }
    void TearDown() override { EXPECT_TRUE(WorldIsConsistent(world.Game())); }

    // A letter of the kind held by Li, for the city Chenliu, with a goal of 100 that he has not
    // reached.
    CNinmujou& CityLetter(int kind) {
        CNinmujou& letter = world.GiveLetter(kCityLetter, kind, {World::kLi});
        letter.targetWord[1] = World::kChenliu;
        letter.goalWord[0] = 100;
        letter.letterWordB = World::kCaoRen;
        world.Officer(World::kLi).missionValue[1] = 0;
        return letter;
    }
    bool Holds(int officer, int letter) { return world.Officer(officer).ninmujouId == letter; }

    TestWorld world;
};

TEST_F(NinmujouHandlersTest, ACityWorkLetterEndsOnceTheCityIsAtItsCeiling) {
    CCity& city = world.City(World::kChenliu);
    city.hanei = 0;  // a commerce ceiling of 1000
    city.shougyou = 999;
    CityLetter(0);
    RunNinmujouHandlers();
    EXPECT_TRUE(Holds(World::kLi, kCityLetter)) << "below the ceiling";
    city.shougyou = 1000;
    city.hanei = 1;  // a higher prosperity raises the ceiling
    RunNinmujouHandlers();
    EXPECT_TRUE(Holds(World::kLi, kCityLetter));
    city.hanei = 0;
    RunNinmujouHandlers();
    EXPECT_EQ(world.Officer(World::kLi).ninmujouId, -1) << "withdrawn the day the ceiling is reached";
    EXPECT_EQ(world.Game().ninmujous[kCityLetter].letterKind, 0xFF);
}

TEST_F(NinmujouHandlersTest, AnAchievedLetterIsNeverWithdrawn) {
    CCity& city = world.City(World::kChenliu);
    city.shougyou = city.nougyou = city.bunka = 9999;
    city.minshin = 100;
    for (int kind : {0, 1, 2, 11, 12, 25}) {
        CNinmujou& letter = CityLetter(kind);
        letter.targetWord[0] = kind == 25 ? 299 : 0;  // a town nobody can court, or spearmen
        world.Officer(World::kLi).missionValue[1] = 100;
        RunNinmujouHandlers();
        EXPECT_TRUE(Holds(World::kLi, kCityLetter)) << "kind " << kind;
        if (kind == 11 || kind == 12) continue;
        world.Officer(World::kLi).missionValue[1] = 0;
        RunNinmujouHandlers();
        EXPECT_FALSE(Holds(World::kLi, kCityLetter)) << "kind " << kind << " not achieved";
    }
}

TEST_F(NinmujouHandlersTest, TheHistoryTellsThePlayerOfHisWithdrawnLetter) {
    world.SetPlayer(World::kLi);
    CCity& city = world.City(World::kChenliu);
    city.hanei = 0;
    city.shougyou = 1000;
    CityLetter(0);
    const int before = world.Game().state.jishouCount;
    RunNinmujouHandlers();
    EXPECT_FALSE(Holds(World::kLi, kCityLetter));
    EXPECT_EQ(world.Game().state.jishouCount, before + 1);
}

TEST_F(NinmujouHandlersTest, AGoldDemandEndsWhenTheTargetCannotPay) {
    for (CCity& c : world.Game().cities) c.kin = 0;
    struct Case {
        int gold;
        bool holds;
    };
    for (const Case& c : {Case{5000, true}, Case{4999, false}}) {
        world.City(World::kXinye).kin = c.gold;
        CNinmujou& letter = world.GiveLetter(kForceLetter, 31, {World::kXun});
        letter.targetWord = {World::kShu, -1, 0, 50};  // 50 hundreds of gold
        world.Officer(World::kXun).missionValue[0] = -1;
        RunNinmujouHandlers();
        EXPECT_EQ(Holds(World::kXun, kForceLetter), c.holds) << c.gold << " gold";
        if (Holds(World::kXun, kForceLetter)) world.Officer(World::kXun).ninmujouId = -1;
    }
}

// Wei asks Shu to give back Pi, a Wei officer staying in Shu's Xinye: the letter holds while he
// is there and ends once he is home.
TEST_F(NinmujouHandlersTest, AnOfficerDemandHoldsWhileTheTargetForceKeepsHim) {
    struct Case {
        const char* what;
        int piCity;
        bool holds;
    };
    const Case cases[] = {{"Pi in Xinye", World::kXinye, true}, {"Pi back in Xuchang", World::kXuchang, false}};
    for (const Case& c : cases) {
        world.Officer(World::kPi).presentCityId = c.piCity;
        CNinmujou& letter = world.GiveLetter(kForceLetter, 31, {World::kXun});
        letter.targetWord = {World::kShu, -1, 2, World::kPi};
        world.Officer(World::kXun).missionValue[0] = -1;
        RunNinmujouHandlers();
        EXPECT_EQ(Holds(World::kXun, kForceLetter), c.holds) << c.what;
        if (Holds(World::kXun, kForceLetter)) world.Officer(World::kXun).ninmujouId = -1;
    }
    world.Officer(World::kPi).presentCityId = World::kXuchang;
}

// Xun carries Wei's request that its ally Shu march on a city: the letter holds while Shu could
// still be asked to attack that city (Luoyang, of force 2, next to Shu's Xinye), and ends when
// the city named is one Shu cannot be sent against (Wei's own Puyang and Chenliu).
TEST_F(NinmujouHandlersTest, AReinforcementRequestHoldsWhileItsCityMayStillBeAttacked) {
    world.AddForce(2);
    world.AddCorps(5, 2);
    world.AddCity(World::kLuoyang, 5);
    world.AddServing(50, 5, World::kLuoyang);
    world.MakeRuler(2, 50);
    world.City(World::kXinye).neighbourCityId[0] = World::kLuoyang;
    world.City(World::kXinye).heiJinkou = 5000;
    world.City(World::kXinye).hyourou = 10000;
    world.SetAgreement(World::kWei, World::kShu, 12, 0);
    struct Case {
        const char* what;
        int attackCity;
        bool holds;
    };
    const Case cases[] = {
        {"Luoyang, which Shu can reach", World::kLuoyang, true},
        {"Puyang, Wei's own", World::kPuyang, false},
        {"Chenliu, Wei's own", World::kChenliu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNinmujou& letter = world.GiveLetter(kForceLetter, 33, {World::kXun});
        letter.targetWord = {World::kShu, -1, static_cast<std::int16_t>(c.attackCity), -1};
        world.Officer(World::kXun).missionValue[0] = -1;
        RunNinmujouHandlers();
        EXPECT_EQ(Holds(World::kXun, kForceLetter), c.holds);
        if (Holds(World::kXun, kForceLetter)) world.Officer(World::kXun).ninmujouId = -1;
    }
}

TEST_F(NinmujouHandlersTest, OneLetterAtATimeAndBadIdsDoNothing) {
    StartCallLog();
    RunNinmujouHandler(3160);
    RunNinmujouHandler(-1);
    RunBushouNinmujouHandler(1300);
    RunBushouNinmujouHandler(World::kLi);  // holds none
    EXPECT_TRUE(TakeCallLog().empty());
    CityLetter(0).targetWord[1] = 200;  // a city that cannot be
    RunBushouNinmujouHandler(World::kLi);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::string>{"RunNinmujouHandler 9"}));
    EXPECT_TRUE(Holds(World::kLi, kCityLetter));
    StopCallLog();
}

TEST_F(NinmujouHandlersTest, ThePlayerIsConcernedAsIssuerSuperiorHolderOrHelper) {
    CNinmujou& letter = CityLetter(0);
    EXPECT_FALSE(IsNinmujouPlayerConcerned(letter)) << "no player";
    world.SetPlayer(World::kLi);
    EXPECT_TRUE(IsNinmujouPlayerConcerned(letter)) << "the holder";
    world.SetPlayer(World::kCaoRen);
    EXPECT_TRUE(IsNinmujouPlayerConcerned(letter)) << "the issuer";
    world.SetPlayer(World::kXun);
    EXPECT_FALSE(IsNinmujouPlayerConcerned(letter));
    world.AddAction(20, 0, 0, 30, {World::kLi, World::kXun});
    EXPECT_TRUE(IsNinmujouPlayerConcerned(letter)) << "he works on the letter's market work";
    world.Game().bushouBehaviors[20].kind = 1;  // a farmland work does not carry a commerce letter
    EXPECT_FALSE(IsNinmujouPlayerConcerned(letter));
    world.Game().bushouBehaviors[20].kind = 0;
}

}  // namespace
