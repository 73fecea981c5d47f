// The evening's passes: the council objectives of cities, corps and forces counted down and
// settled, and the councils held from their letters in order of rank, with the player's officer
// told of his and asked whether he attends.
#include "command/force_objectives.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "command/council_sessions.h"
#include "data/ninmujou.h"
#include "rules/force_members.h"
#include "screens/strategy_screen.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kTop = 4;  // the order level whose rewards the tests read

// An objective leaves its outcome in two places, the record's policyKind and the head's merit.
// Every head therefore starts from the same merit, and the cities get identical values so that
// sums over a corps or a force are easy to predict.
class ObjectivePassTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({});
        RebuildForceGundanList(&world.Force(W::kWei));
        RebuildForceGundanList(&world.Force(W::kShu));
        world.SetDay(200);
        // 5500 is the baseline that Result compares with, so a head with another starting merit
        // would show a false outcome.
        for (int id : {W::kCao, W::kCaoRen, W::kXiahou, W::kGuan, W::kLiu}) world.Officer(id).merit = 5500;
        // These values decide which targets count as met. One city gives shougyou 500, nougyou
        // 600, bunka 300, minshin 400 and 1000 in the three Jukuren fields; the two cities of
        // Wei's main corps give 1000, 1200 and 600 for the first three.
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye}) {
            CCity& city = world.City(c);
            city.hanei = 1;
            city.shougyou = 500;
            city.nougyou = 600;
            city.bunka = 300;
            city.minshin = 400;
            city.yariJukuren = city.kibaJukuren = city.yumiJukuren = 1000;
        }
    }
    // Works on cities, corps and forces alike, since the three records share the policy field
    // names. The day count must fit 16 bits.
    template <class Record>
    static void SetObjective(Record& r, int kind, std::array<std::int32_t, 5> targets, int days) {
        r.policyKind = static_cast<std::uint8_t>(kind);
        r.policyTarget = targets;
        r.policyAmount = static_cast<std::uint16_t>(days);
        // The level stays the same in all these tests, so a change of merit depends on the outcome
        // alone.
        r.policySubKind = kTop;
    }
    // The result the head's merit shows: 1 reached, 0 ran out, 2 settled without a reward, -1
    // still running.
    template <class Record>
    int Result(const Record& r, int head) {
        // Merit means something only once policyKind is 0; before that the objective is still
        // running, whatever the merit. The head must stand at exactly 5500 before the pass,
        // because a gain or loss from an earlier pass would be read as this one's result.
        const int merit = world.Officer(head).merit;
        if (r.policyKind != 0) return -1;
        return merit > 5500 ? 1 : merit < 5500 ? 0 : 2;
    }
};

TEST_F(ObjectivePassTest, CityObjectivesByKind) {
    constexpr std::int32_t N = -1;
    struct Case {
        const char* what;
        int kind;
        // Kind 2 compares shougyou, nougyou and bunka in that order, kind 3 the three Jukuren
        // values and then minshin, and kind 1 takes city ids. -1 leaves a place unused.
        std::array<std::int32_t, 5> targets;
        int days;
        int result;
        // The 0 given for settled cases is not compared with anything.
        int daysAfter;  // while still running
    };
    // Reaching a target exactly is enough: 500, 600, 300 is met, while 601 against 600 costs a day
    // and leaves 29 of 30. With 1 day left the same kind of shortfall ends the objective and
    // lowers the merit. 1081 days leave 1079, where plain counting down would leave 1080.
    const Case cases[] = {
        {"development reached", 2, {500, 600, 300, N, N}, 30, 1, 0},
        {"development one short, days left", 2, {500, 601, 300, N, N}, 30, -1, 29},
        {"development short on its last day", 2, {501, 600, 300, N, N}, 1, 0, 0},
        {"more than the cap counts from 1079", 2, {501, 600, 300, N, N}, 1081, -1, 1079},
        {"military reached", 3, {1000, 1000, 1000, 400, N}, 30, 1, 0},
        {"military support short", 3, {1000, 1000, 1000, 401, N}, 30, -1, 29},
        {"take an own city", 1, {W::kPuyang, N, N, N, N}, 30, 2, 0},
        {"take a city of no one", 1, {W::kLuoyang, N, N, N, N}, 30, -1, 29},
        {"take a hostile city", 1, {W::kXinye, N, N, N, N}, 1, 0, 0},
        {"no target city", 1, {60, N, N, N, N}, 30, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one head, so the merit moved by the case before must be put back.
        world.Officer(W::kCaoRen).merit = 5500;
        CCity& chenliu = world.City(W::kChenliu);
        SetObjective(chenliu, c.kind, c.targets, c.days);
        RunObjectivePass();
        EXPECT_EQ(Result(chenliu, W::kCaoRen), c.result);
        if (c.result < 0) {
            EXPECT_EQ(chenliu.policyAmount, c.daysAfter);
        }
    }
}

// Xinye counts as hostile in the table above. After the agreement with Shu the objective ends at
// once with 30 days left, and the head neither gains nor loses merit.
TEST_F(ObjectivePassTest, AnAllyIsNoLongerToBeTaken) {
    SetObjective(world.City(W::kChenliu), 1, {W::kXinye, -1, -1, -1, -1}, 30);
    world.SetAgreement(W::kWei, W::kShu, 0, 6);
    RunObjectivePass();
    EXPECT_EQ(Result(world.City(W::kChenliu), W::kCaoRen), 2);
}

TEST_F(ObjectivePassTest, CorpsAndForcesCountTheirCitiesTogether) {
    // Wei's main corps holds Xuchang and Chenliu: 1000 commerce together, 2000 spear training.
    CGundan& main = world.Corps(W::kWeiMain);
    // Two cities give exactly these sums: 2 x 500, 2 x 600 and 2 x 300. Neither city would reach
    // them alone.
    SetObjective(main, 2, {1000, 1200, 600, -1, -1}, 30);
    CGundan& east = world.Corps(W::kWeiEast);
    // Xuchang and Chenliu belong to the main corps, yet they count as taken for this one, because
    // what matters is that the force owns them. The -1 and the 60 name no city and do not hold the
    // objective open.
    SetObjective(east, 1, {W::kPuyang, W::kXuchang, W::kChenliu, -1, 60}, 30);
    CForce& wei = world.Force(W::kWei);
    // Three cities give 3000 in each training and 3 x 400 = 1200 minshin, so the third target
    // alone misses, by one.
    SetObjective(wei, 3, {3000, 3000, 3001, 1200, -1}, 30);
    RunObjectivePass();
    EXPECT_EQ(Result(main, W::kCao), 1) << "reached by the corps' sum";
    EXPECT_EQ(east.policyKind, 0) << "all five targets are its own cities: taken";
    EXPECT_EQ(wei.policyKind, 3) << "bow training 3000 of 3001";
    EXPECT_EQ(wei.policyAmount, 29);

    // Kind 4 has no target that could be reached, so two days take two passes and the end always
    // counts as run out.
    SetObjective(east, 4, {-1, -1, -1, -1, -1}, 2);
    RunObjectivePass();
    EXPECT_EQ(east.policyKind, 4) << "time only: one day left";
    RunObjectivePass();
    EXPECT_EQ(Result(east, W::kXiahou), 0) << "and then it runs out";

    // One open target is enough to keep the objective running, even though Puyang is already held.
    SetObjective(east, 1, {W::kPuyang, W::kLuoyang, -1, -1, -1}, 30);
    RunObjectivePass();
    EXPECT_EQ(east.policyAmount, 29) << "a city of no one is still to be taken";
}

// ---------------------------------------------------------------------------------------------

constexpr int kForceLetter = 540;   // force 0's first letter
constexpr int kCorpsLetter = 1089;  // corps 1's first letter
// Letters lie in blocks by seat: Chenliu's starts at 9 and Puyang's at 18.
constexpr int kCityLetter = 18;     // Puyang's first letter

// The council texts are replaced by short marks, so a test can tell from the log what the player
// was told. The number filled into SOON is the days left; the one in ATTEND is the action the
// officer is busy with, or -1.
class CouncilSessionTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 10218; id <= 10310; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[10316] = "SOON{i0}";
        messages[10318] = "TODAY";
        messages[10319] = "ATTEND{i0}";
        LoadMessages(messages);
        RebuildForceGundanList(&world.Force(W::kWei));
        world.AddReservedSpeakers();
        world.SetDay(300);
        world.Game().state.hour = 23;
    }
    // Word 0 is the city where the members must gather and word 1 the force, corps or city whose
    // council it is. Word 3 starts at 0, meaning the player has not been told yet. The letter
    // value is the day of the council.
    CNinmujou& Council(int letterId, int kind, int city, int day, std::initializer_list<int> members) {
        CNinmujou& letter = world.GiveLetter(letterId, kind, members);
        letter.SetTargetWord(0, city);
        letter.SetTargetWord(1, kind == 40 ? W::kWei : kind == 41 ? W::kWeiEast : city);
        letter.SetTargetWord(2, 0);
        letter.SetTargetWord(3, 0);
        letter.SetLetterValue(day);
        return letter;
    }
    void Present(int officer, int city) { world.Officer(officer).presentCityId = static_cast<std::uint8_t>(city); }
    // Taking the log also empties it, so a second call shows just what was said since the first.
    // Other messages are dropped.
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (const std::string& line : TakeMessageLog()) {
            if (line.find("SOON") != std::string::npos || line.find("TODAY") != std::string::npos ||
                line.find("ATTEND") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
};

// The letters are handed out from the lowest rank up, so the expected order cannot come from the
// order of giving. The player declines, and his council stays in the queue and is held without
// him.
TEST_F(CouncilSessionTest, ForceCouncilsComeFirstWhateverThePlayer) {
    world.SetPlayer(W::kDian);
    Council(kCityLetter, 42, W::kPuyang, 300, {W::kXiahou, W::kDian});
    Council(kCorpsLetter, 41, W::kXuchang, 300, {W::kCaoRen});
    Council(kForceLetter, 40, W::kXuchang, 300, {W::kCao, W::kXun});
    Council(kCityLetter + 2, 42, W::kPuyang, 300, {W::kLi});  // not a council seat of its block
    SetQuestionAnswers({false});
    EXPECT_EQ(QueueEveningCouncils(), (std::vector<int>{kForceLetter, kCorpsLetter, kCityLetter}));
    EXPECT_EQ(Told(), (std::vector<std::string>{"Speaker 971 TODAY", "YesNo ATTEND-1"}));
    EXPECT_EQ(world.Game().ninmujous[kCityLetter].GetTargetWord(3), 1) << "told";
}

// Councils of equal priority are held in the order of their letters, whatever order they came in.
TEST_F(CouncilSessionTest, EqualPrioritiesKeepTheOrderOfTheLetters) {
    constexpr int kChenliuLetter = 9;  // Chenliu's first letter
    Council(kCityLetter, 42, W::kPuyang, 300, {W::kXiahou});
    Council(kChenliuLetter, 42, W::kChenliu, 300, {W::kCaoRen});
    EXPECT_EQ(QueueEveningCouncils(), (std::vector<int>{kChenliuLetter, kCityLetter}));
}

TEST_F(CouncilSessionTest, APlayerWhoAttendsLeavesHisWorkAndTheCouncilToTheScreen) {
    world.SetPlayer(W::kDian);
    world.AddAction(7, 3, 290, 310, {W::kDian});
    Council(kCityLetter, 42, W::kPuyang, 300, {W::kXiahou, W::kDian});
    // The window manager is not part of the test world, so its mode is cleared before the test and
    // again at the end; otherwise 13 would carry over into later tests.
    GetStrategyWinMgr().pendingMode = 0;
    SetQuestionAnswers({true});
    // Once he agrees, the council is left out of the queue and mode 13 hands it to the screen. His
    // action 7 is given up, which shows as behaviorId -1.
    EXPECT_TRUE(QueueEveningCouncils().empty());
    EXPECT_EQ(Told(), (std::vector<std::string>{"Speaker 971 TODAY", "YesNo ATTEND7"}));
    EXPECT_EQ(world.Officer(W::kDian).behaviorId, -1);
    EXPECT_EQ(GetStrategyWinMgr().pendingMode, 13);
    GetStrategyWinMgr().pendingMode = 0;
}

TEST_F(CouncilSessionTest, EarlyCouncilsOnlyWithoutThePlayer) {
    Council(kForceLetter, 40, W::kXuchang, 310, {W::kCao, W::kXun});
    // Queueing does not use up the letter, so the same council can be asked for again below under
    // other conditions.
    EXPECT_EQ(QueueEveningCouncils(), std::vector<int>{kForceLetter}) << "everybody is there";
    Present(W::kXun, W::kChenliu);
    EXPECT_TRUE(QueueEveningCouncils().empty()) << "one is on the way";
    world.SetDay(310);
    EXPECT_EQ(QueueEveningCouncils(), std::vector<int>{kForceLetter}) << "held on its day all the same";

    world.SetDay(300);
    world.SetPlayer(W::kXun);
    // Xun is back in the council's city, so absence cannot be what holds the council back here;
    // his being the player is.
    Present(W::kXun, W::kXuchang);
    EXPECT_TRUE(QueueEveningCouncils().empty()) << "with the player never before the day";
    EXPECT_EQ(Told(), std::vector<std::string>{"Speaker 971 SOON10"});
    // The letter's word 3 remembers the notice, so the next evening stays silent.
    EXPECT_TRUE(QueueEveningCouncils().empty());
    EXPECT_TRUE(Told().empty()) << "told once";
}

TEST_F(CouncilSessionTest, TheEveningHoldsTheQueuedCouncils) {
    Council(kForceLetter, 40, W::kXuchang, 300, {W::kCao, W::kXun});
    world.Game().state.hour = 22;
    // An hour too early the call does nothing, and the members keep their letters.
    RunCouncilSessions();
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, kForceLetter) << "only at hour 23";
    world.Game().state.hour = 23;
    RunCouncilSessions();
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, -1);
    EXPECT_EQ(world.Officer(W::kXun).ninmujouId, -1);
    // The due day lies 120 days after the council: 300 + 120.
    EXPECT_EQ(world.Force(W::kWei).policyDueDay, 420) << "the objective was set";
}

}  // namespace
}  // namespace zorel::test
