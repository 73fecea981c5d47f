// The search of a city on its due day: the outcome drawn, what the player is told and how the
// searcher's mission books it.
#include "turn/city_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "rules/city_lists.h"
#include "stage/core/stage.h"
#include "tests/turn/quest_world.h"
#include "turn/bushou_behavior.h"

namespace {

using zorel::test::QuestWorldTest;

// Sets up an officer's search of Xuchang, completes it and checks what turned up and how it is
// booked. Search prepares the action record and, on request, a letter whose preset draw fixes the
// outcome; the functions under test then work on the returned context. Results are read from the
// world, the officer's mission values and the message log.
constexpr int kRecord = 50;
constexpr int kLetter = 9;
constexpr int kHidden = 60;
constexpr int kTown = 7;

class CitySearchTest : public QuestWorldTest {
protected:
    void TearDown() override {
        world.Game().bushouBehaviors[kRecord].Clear();
        world.Game().ninmujous[kLetter].Clear();
        world.Game().towns[kTown].Clear();
        world.Officer(kHidden).ClearWithId(kHidden);
        world.BuildStandardScenario();
        QuestWorldTest::TearDown();
    }
    // The officer searches Xuchang, with a search letter for it (preset draw, -1 none) when asked.
    SBushouBehaviorContext Search(int officer, bool letter, int preset = -1) {
        if (letter) {
            CNinmujou& l = world.GiveLetter(kLetter, 20, {officer});
            l.targetWord[0] = W::kXuchang;
            // The signed cast keeps -1 readable as no preset, while 0 is a real draw.
            l.letterByte = static_cast<std::int8_t>(preset);
            l.letterValue = 200;
            // Starts at -1 so that a booked 0, the code for money the player kept, can be told
            // from nothing booked.
            world.Officer(officer).missionValue.fill(-1);
        }
        CBushouBehavior& b = world.AddAction(kRecord, 10, 90, 100, {officer});
        // The context points at the record itself, so it is good only until that record is cleared
        // or reused.
        return SBushouBehaviorContext{&b};
    }
    void HideOfficer() {
        world.AddInState(kHidden, 1, W::kXuchang);
        // Adding the officer is not enough: the city's lists are rebuilt so that the search can
        // come upon him.
        RebuildCityLists(&world.Game().cities[W::kXuchang]);
    }
    int Gold() { return world.Game().cities[W::kXuchang].kin; }
    bool Logged(const std::string& line) {
        const std::vector<std::string> log = TakeMessageLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(CitySearchTest, APresetDrawOfZeroFindsTheHiddenOfficer) {
    HideOfficer();
    SBushouBehaviorContext context = Search(W::kXun, true, 0);
    FinishTansakuWork(context);
    EXPECT_EQ(world.Officer(kHidden).state, 2) << "found, he lives free in the city";
    // The first value is the code of the find: 0 for money kept, 1 for money given to the city, 2
    // for an officer, 3 for a town.
    EXPECT_EQ(world.Officer(W::kXun).missionValue[0], 2);
    EXPECT_EQ(world.Officer(W::kXun).missionValue[1], kHidden);
    EXPECT_TRUE(Logged("Speaker 11 M11907"));
    EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, 255) << "the search ends";
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, -1);
}

TEST_F(CitySearchTest, APresetDrawOfZeroFindsAnUndiscoveredTownWhenNobodyHides) {
    CTown& town = world.Game().towns[kTown];
    town.id = kTown;
    town.cityId = W::kXuchang;
    town.townCode = 0;
    // Two buildings of the town left off the map by the object load, one of another town.
    CBuildingObjectManager& buildings = GetStage().buildingObjects;
    // A town's buildings carry place index 60 plus its id, so 67 here, while 68 belongs to the
    // next town.
    buildings.pool[3].placeIndex = 60 + kTown;
    buildings.pool[4].placeIndex = 60 + kTown;
    buildings.pool[5].placeIndex = 61 + kTown;
    SBushouBehaviorContext context = Search(W::kXun, true, 0);
    FinishTansakuWork(context);
    EXPECT_EQ(town.townCode, 1);
    EXPECT_NE(buildings.pool[3].flags & CArtificialObject::kInUse, 0) << "the found town stands on the map";
    EXPECT_NE(buildings.pool[4].flags & CArtificialObject::kInUse, 0);
    EXPECT_EQ(buildings.pool[5].flags & CArtificialObject::kInUse, 0) << "another town's stays off";
    // The pool belongs to the stage, not to the world that TearDown rebuilds, so these entries are
    // put back by hand.
    for (const std::size_t i : {3u, 4u, 5u}) {
        buildings.pool[i].flags = 0;
        buildings.pool[i].placeIndex = CArtificialObject::kNoPlace;
    }
    EXPECT_EQ(world.Officer(W::kXun).missionValue[0], 3);
    EXPECT_TRUE(Logged("Speaker 11 M11911"));
}

TEST_F(CitySearchTest, WithNothingHiddenASearchFindsMoneyOrNothing) {
    // Without a letter the draw is not fixed, so twenty days sample it. Finds add up in the same
    // treasury, hence the fresh reading before each search.
    for (int day = 100; day < 120; ++day) {
        world.Game().state.dayCount = static_cast<std::uint16_t>(day);
        const int before = Gold();
        SBushouBehaviorContext context = Search(W::kPi, false);
        FinishTansakuWork(context);
        const int found = Gold() - before;
        EXPECT_TRUE(found == 0 || (found >= 100 && found < 500)) << found;
        EXPECT_EQ(world.Officer(W::kPi).behaviorId, -1);
    }
}

TEST_F(CitySearchTest, ThePlayerKeepsTheMoneyOrHandsItToTheCity) {
    struct Case {
        bool keep;
        int booked;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.keep);
        world.Game().player.money = 0;
        const int gold = Gold();
        SBushouBehaviorContext context = Search(W::kXun, true, 0);  // no one hides, no town: money
        // The answer has to be queued first, since finishing the search puts the question.
        SetQuestionAnswers({c.keep});
        FinishTansakuWork(context);
        const int sum = c.keep ? world.Game().player.money : Gold() - gold;
        EXPECT_GE(sum, 100);
        EXPECT_EQ(c.keep ? Gold() - gold : world.Game().player.money, 0);
        EXPECT_EQ(world.Officer(W::kXun).missionValue[0], c.booked);
        // A find of 250 handed over books 25; a kept one books 0.
        EXPECT_EQ(world.Officer(W::kXun).missionValue[2], c.keep ? 0 : sum / 10) << "the amount counts only for the city";
    }
}

TEST_F(CitySearchTest, ALaterMoneyFindLeavesABookedOfficer) {
    SBushouBehaviorContext context = Search(W::kXun, true);
    CBushou& xun = world.Officer(W::kXun);
    // Stands for an officer with id 33 booked earlier. The outcome is applied directly below, so
    // no draw plays a part.
    xun.missionValue[0] = 2;
    xun.missionValue[1] = 33;
    SetQuestionAnswers({false});  // the city takes it: grade 2, below the officer's 0
    ApplyTansakuOutcome(context, kTansakuMoney, 300, 30, false);
    EXPECT_EQ(xun.missionValue[0], 2);
    EXPECT_EQ(xun.missionValue[1], 33);
}

TEST_F(CitySearchTest, AMoneyFindWithoutAPresentCityGoesOnlyToThePlayersPurse) {
    world.Game().player.money = 0;
    std::vector<int> gold;
    for (const CCity& c : world.Game().cities) gold.push_back(c.kin);
    // Both officers find 300, but the purse ends at 300: Xun's find goes to the player, and Pi's
    // to nobody, as there is no city to take it.
    for (int officer : {W::kXun, W::kPi}) {
        SBushouBehaviorContext context = Search(officer, false);
        world.Officer(officer).presentCityId = 0xFF;
        ApplyTansakuOutcome(context, kTansakuMoney, 300, 30, false);
        // The city is given back and the record and the officer's link are cleared, so that the
        // next pass can reuse the record.
        world.Officer(officer).presentCityId = W::kXuchang;
        world.Game().bushouBehaviors[kRecord].Clear();
        world.Officer(officer).behaviorId = -1;
    }
    EXPECT_EQ(world.Game().player.money, 300);
    for (const CCity& c : world.Game().cities) EXPECT_EQ(c.kin, gold[c.id < gold.size() ? c.id : 0]);
}

}  // namespace
