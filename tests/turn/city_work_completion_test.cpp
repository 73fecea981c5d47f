// The end of the city works: the daily ceiling check, the due handlers' gain, rewards and result
// window, the patrol's encounter and the barracks' new troop types.
#include "turn/city_work_completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "tests/support/match_outcome.h"
#include "rules/city_values.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/bushou_behavior.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kWorkLetter = 9;
constexpr int kRecord = 5;
constexpr int kToday = 300;

// Work sets up one letter and one matching record for Li, and a test then drives it through one of
// two entries: RunRecordPassHandlers for the daily ceiling check, RunDueRecordHandlers for the due
// day. Results are read from the city's values, the officer's merit, the logs and the windows
// collected in shown.
class CityWorkCompletionTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{13213, "HIST"}, {13214, "CEILING"}, {12182, "NEWTYPE"}, {12183, "TYPEHIST"},
                      {13215, "HIST"}, {13216, "PATROLCEIL"}, {12175, "DUEL"}, {12176, "HELPDUEL"}});
        world.SetDay(kToday);
        // The reference officer and the patrol's opponents, abilities as the leaders'.
        for (const int id : {kRewardReferenceBushou, 900, 992, 993}) world.AddFree(id, W::kLuoyang);
        CGame& game = world.Game();
        game.behaviorPlans[0].planByte[0] = 100;  // always succeeds
        // Plan 15 is the one Work gives to records of kind 3, the patrol; the other works use plan
        // 0.
        game.behaviorPlans[15].planByte[0] = 100;
        for (const int house : {30, 31, 32}) game.houses[static_cast<std::size_t>(house)].attr[2] = 50;
        game.houses[33].attr[2] = 10;
        CCity& chenliu = world.City(W::kChenliu);
        chenliu.hanei = 0;
        // The tests measure gains from this 100, for market and for minshin alike.
        chenliu.shougyou = 100;
        chenliu.minshin = 100;
        // The window's data is copied into shown, so it can still be examined after the handlers
        // have returned.
        InstallNaiseiKekkaWindowDouble([this](const SNaiseiKekkaData& data) { shown.push_back(data); });
        ClearMatchRequests();
    }
    void TearDown() override {
        InstallNaiseiKekkaWindowDouble(nullptr);
        // Takes back a quit request, which would otherwise reach the tests that run later.
        frame_services::ResetFrameServices();
        RulesMessageTest::TearDown();
    }
    // Li's letter of the kind for Chenliu and his work of the record's kind, due today.
    CBushouBehavior& Work(int letterKind, int kind, std::initializer_list<int> officers = {W::kLi}) {
        CNinmujou& letter = world.GiveLetter(kWorkLetter, letterKind, {W::kLi});
        letter.targetWord[1] = W::kChenliu;
        letter.goalWord[0] = 100;
        letter.letterWordB = W::kCaoRen;
        letter.letterValue = kToday + 30;
        // Progress starts from zero on each call, so a test that runs several works compares it
        // with the gain of the last one alone.
        world.Officer(W::kLi).missionValue[1] = 0;
        CBushouBehavior& record = world.AddAction(kRecord, kind, kToday - 20, kToday, officers);
        record.paramByte[0] = 0;                          // house
        record.paramByte[1] = kind == 3 ? 15 : 0;         // plan
        record.paramFlag = 255;                           // no combination
        return record;
    }
    // A place in the record table is free when its kind lies outside the valid kinds; there is no
    // separate flag.
    bool RecordFree() { return world.Game().bushouBehaviors[kRecord].kind >= CBushouBehavior::kKindCount; }
    std::vector<SNaiseiKekkaData> shown;
};

TEST_F(CityWorkCompletionTest, TheDailyCheckEndsAWorkAtItsCeilingWithNoGain) {
    world.SetPlayer(W::kCaoRen);  // he issued Li's letter
    Work(0, 0);
    // Moved five days ahead, so if the work ends today only the ceiling can be the cause.
    world.Game().bushouBehaviors[kRecord].dueDay = kToday + 5;
    CCity& chenliu = world.City(W::kChenliu);
    RunRecordPassHandlers();
    EXPECT_FALSE(RecordFree()) << "below the ceiling the work goes on";
    chenliu.shougyou = static_cast<std::uint16_t>(GetCityShougyouLimit(&chenliu));
    const int merit = world.Officer(W::kLi).GetMerit();
    // The market now stands at its limit and the same call ends the work: Li is released, but
    // earns no merit and the city gains nothing.
    RunRecordPassHandlers();
    EXPECT_TRUE(RecordFree());
    EXPECT_EQ(world.Officer(W::kLi).behaviorId, -1);
    EXPECT_EQ(world.Officer(W::kLi).GetMerit(), merit);
    EXPECT_EQ(chenliu.shougyou, GetCityShougyouLimit(&chenliu));
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Message CEILING"), log.end());
}

TEST_F(CityWorkCompletionTest, TheDueDayGainRewardsAgainstTheReferenceOfficer) {
    struct Case {
        const char* name;
        int player;
        int windows;
    };
    // Both rounds expect the same gain, progress and merit; only the window depends on whether the
    // player does the work.
    for (const Case& c : {Case{"the player's own work", W::kLi, 1}, Case{"another officer's", W::kCao, 0}}) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        shown.clear();
        Work(0, 0);
        CCity& chenliu = world.City(W::kChenliu);
        chenliu.shougyou = 100;
        CBushou& li = world.Officer(W::kLi);
        // Set back each round, since the first round already raised it to 600.
        li.merit = 500;
        RunDueRecordHandlers();
        EXPECT_TRUE(RecordFree());
        const int gain = chenliu.shougyou - 100;
        EXPECT_GT(gain, 0);
        EXPECT_EQ(li.missionValue[1], gain) << "the letter's progress";
        // Li works as the reference officer would (same abilities, plan 0, house 0): 100 points.
        EXPECT_EQ(li.GetMerit(), 600);
        ASSERT_EQ(static_cast<int>(shown.size()), c.windows);
        if (c.windows == 1) {
            EXPECT_EQ(shown[0].gain, gain);
            EXPECT_EQ(shown[0].kindConstant, 33);
            EXPECT_EQ(shown[0].actor, W::kLi);
            // The room is measured before the gain, from the starting value 100, and not from what
            // is left afterwards.
            EXPECT_EQ(shown[0].room, GetCityShougyouLimit(&chenliu) - 100);
        }
    }
}

TEST_F(CityWorkCompletionTest, WorksWithoutALeaderOrLetterEndWithNoGain) {
    // Li is the player, so a finished work would have opened a window. An empty shown therefore
    // proves that the work ended without a result.
    world.SetPlayer(W::kLi);
    Work(1, 0);  // a farmland letter for a market work
    RunDueRecordHandlers();
    EXPECT_TRUE(RecordFree());
    EXPECT_EQ(world.City(W::kChenliu).shougyou, 100);
    EXPECT_TRUE(shown.empty());

    // The first record has been freed, so the same place can take a proper market work. This time
    // the full market is what leaves it without a result.
    Work(0, 0);
    world.City(W::kChenliu).shougyou = static_cast<std::uint16_t>(GetCityShougyouLimit(&world.City(W::kChenliu)));
    RunDueRecordHandlers();
    EXPECT_TRUE(RecordFree()) << "the letter ended at the ceiling, and with it the work";
    EXPECT_TRUE(shown.empty());
}

TEST_F(CityWorkCompletionTest, MeritPastTheCapIsDroppedWhole) {
    struct Case {
        int merit;
        int points;
        int after;
    };
    // The sum is checked against 60000 and the points are taken whole or not at all. 59990 + 20 =
    // 60010 passes the cap, so the merit stays at 59990 and is not filled up to 60000; 59980 + 20
    // reaches the cap exactly and counts.
    for (const Case& c : {Case{59990, 20, 59990}, Case{59980, 20, 60000}, Case{100, 0, 100}}) {
        CBushou& li = world.Officer(W::kLi);
        li.merit = static_cast<std::uint16_t>(c.merit);
        AddWorkMerit(&li, c.points);
        EXPECT_EQ(li.GetMerit(), c.after) << c.merit << " + " << c.points;
    }
}

TEST_F(CityWorkCompletionTest, ANewTroopTypeIsAnnouncedOnlyWhenTrainingMeetsItsStep) {
    struct Case {
        int from;
        int gain;
        bool announced;
    };
    // The new total must land exactly on the step: 990 + 10 = 1000 and 1990 + 10 = 2000 are
    // announced, while 990 + 20 = 1010 jumps over 1000 and stays silent.
    for (const Case& c : {Case{990, 10, true}, Case{990, 20, false}, Case{1990, 10, true}, Case{990, 0, false}}) {
        SCOPED_TRACE(c.from + c.gain);
        CCity& chenliu = world.City(W::kChenliu);
        chenliu.yariJukuren = static_cast<std::uint16_t>(c.from);
        (void)TakeMessageLog();
        (void)TakeSoundLog();
        // Troop kind 0 trains yariJukuren. Both logs were emptied just before, so what they hold
        // afterwards comes from this call alone.
        ApplyHeishaTraining(W::kChenliu, 0, c.gain, true);
        EXPECT_EQ(chenliu.yariJukuren, c.from + c.gain);
        const std::vector<std::string> log = TakeMessageLog();
        const bool told = std::find(log.begin(), log.end(), "Wait NEWTYPE") != log.end();
        EXPECT_EQ(told, c.announced);
        const std::vector<std::string> sounds = TakeSoundLog();
        EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "Se 8") != sounds.end(), c.announced);
    }
    // Valid troop kinds are 0 to 2, so 3 is the first one out of range; 60 is a city number
    // without a city.
    ApplyHeishaTraining(W::kChenliu, 3, 10, true);
    ApplyHeishaTraining(60, 0, 10, true);
    EXPECT_TRUE(TakeMessageLog().empty()) << "a bad troop kind or city changes nothing";
}

TEST_F(CityWorkCompletionTest, TheBarracksResultScalesByTheTrainingRatePerMille) {
    struct Case {
        int troopKind;
        int training;
        int rate;
    };
    // The training rule's per-cent rate, per mille, as the barracks dialog showed it.
    for (const Case& c : {Case{0, 500, 1000}, Case{1, 1500, 500}, Case{2, 2500, 250}}) {
        SCOPED_TRACE(c.troopKind);
        world.SetPlayer(W::kLi);
        shown.clear();
        Work(11, 4);
        CNinmujou& letter = world.Game().ninmujous[kWorkLetter];
        // A barracks letter keeps the city in the first target word and the troop kind in the
        // second, where Work has put the city for the other works. Both have to be rewritten
        // before the handler runs.
        letter.targetWord[0] = W::kChenliu;
        letter.targetWord[1] = static_cast<std::int16_t>(c.troopKind);
        CCity& chenliu = world.City(W::kChenliu);
        const auto training = static_cast<std::uint16_t>(c.training);
        chenliu.yariJukuren = chenliu.kibaJukuren = chenliu.yumiJukuren = training;
        RunDueRecordHandlers();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kindConstant, 30);
        EXPECT_EQ(shown[0].rate, c.rate);
    }
}

TEST_F(CityWorkCompletionTest, AWonPatrolDuelUsesTheEncountersHouse) {
    world.SetPlayer(W::kLi);
    int gains[2] = {};
    // Round 0 is the duel Li wins, round 1 the one he loses.
    for (const int duel : {0, 1}) {
        shown.clear();
        // Both rounds must start from the same value, or the two gains could not be compared.
        world.City(W::kChenliu).minshin = 100;
        Work(12, 3);
        // Any of the three may be the one the patrol meets, so all are changed together. Made able
        // in round 1, they beat Li.
        for (const int encounter : {900, 992, 993}) MakeMatchAble(world.Officer(encounter), duel == 1);
        // Without this the request of round 0 would still be there in round 1 and satisfy the
        // check even if no duel had been asked for.
        ClearMatchRequests();
        RunDueRecordHandlers();
        EXPECT_TRUE(RecordFree());
        ASSERT_EQ(g_CurrentDuelRequest.first, W::kLi) << "the player's officer leads: he fights";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kindConstant, 31);
        EXPECT_EQ(shown[0].rate, 1000);
        gains[duel] = world.City(W::kChenliu).minshin - 100;
    }
    // Houses 30-32 give 50, house 33 (lost) 10: the won duel's gain is 40 higher.
    EXPECT_EQ(gains[0] - gains[1], 40);
}

TEST_F(CityWorkCompletionTest, ADuelLeftWhileQuittingStopsThePatrolAtOnce) {
    world.SetPlayer(W::kLi);
    Work(12, 3);
    // Requested before the handlers run, so the duel is broken off. The patrol then stops halfway:
    // the record stays, minshin does not move and no window opens.
    frame_services::RequestQuit();
    RunDueRecordHandlers();
    EXPECT_FALSE(RecordFree());
    EXPECT_EQ(world.City(W::kChenliu).minshin, 100);
    EXPECT_TRUE(shown.empty());
    // The broken-off patrol still holds its record and its officer, so the test ends it itself.
    EndBushouBehavior(kRecord);
}

}  // namespace
}  // namespace zorel::test
