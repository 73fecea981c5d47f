/*
 * Runs the works an officer can start in a city by letter, from the availability check to the
 * record of the work under way. Init fills the parameters, Run lets the player's dialog complete
 * them, and Apply pays and writes a behavior record that its participants point to. The letter
 * ties the parts together: it names the city, the officers and the budget, so a case issues one
 * before it runs a command. Player and computer share this path but differ in dialog, payment and
 * request check.
 */
#include "command/city_works.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "screens/commands/player_dispatch.h"
#include "data/ninmujou.h"
#include "rules/city_values.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/screens/selection_frames.h"
#include "turn/officer_action.h"
#include "turn/bushou_behavior.h"
#include "dialogs/facility_work_dlg.h"

namespace zorel::test {
namespace {

using W = World;

// The letter's place in the letter table, and also the id its officers carry.
constexpr int kLetter = 100;
// Passed to Init as the actor in the player's cases. The finished record names Cao, so for the
// player's work the acting officer comes from the player and not from this argument.
constexpr int kPlayerStandIn = 1300;

// Keeps the figures the cases calculate with: 1000 money, day 300, a letter budget of 500 and a
// work priced at 150.
class CityWorkTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // The member-absent text is too long for the reason buffer and ends in a two-byte character.
        LoadMessages({{12528, "LOCKED"},   {11877, "NOTIN"},    {11880, "CEIL"},
                      {11878, std::string(62, 'a') + "\xE4\xB8\x80" + "b"},
                      {11881, "CEIL2"},    {11882, "MONEY{i0}"}, {11879, "FORCE"},     {11896, "CEIL"},
                      {11897, "CEIL2"},    {11898, "MONEY{i0}"}, {11895, "FORCE"},     {11900, "CEIL"},
                      {11902, "MONEY{i0}"}, {11899, "FORCE"},    {12177, "CEIL"},      {12178, "MONEY{i0}"},
                      {12179, "FORCE"},    {12151, "CEIL"},     {12152, "MONEY{i0}"}, {12153, "FORCE"}});
        world.SetPlayer(W::kCao);
        world.Game().player.money = 1000;
        world.Game().state.dayCount = 300;
        // Plan 0 costs 50, which with the base of 100 makes the 150 seen throughout the cases.
        world.Game().behaviorPlans[0].planValue = 50;
        // The request log outlives a single case, so it is emptied here; the request check case
        // expects it to hold exactly one line.
        GetOfficerActionLog().clear();
    }
    void TearDown() override {
        InstallCityWorkDialogDouble(nullptr);
        RulesMessageTest::TearDown();
    }
    // The player's letter for the work in Xuchang, with Xun as its second officer.
    CNinmujou& Letter(ECityWork work) {
        // Indexed by the numeric value of the work, so the order must follow ECityWork. These are
        // letter kinds and differ from the kinds in the behavior records: a patrol's record has
        // kind 3.
        static constexpr int kKinds[] = {0, 1, 2, 11, 12};
        CNinmujou& letter = world.GiveLetter(kLetter, kKinds[static_cast<int>(work)], {W::kCao, W::kXun});
        // The city sits in word 0 for the barracks and in word 1 for the other works. The barracks
        // letter has its word 1 set to 1 instead, and word 2 holds the budget for all of them.
        letter.SetTargetWord(work == ECityWork::kBarracks ? 0 : 1, W::kXuchang);
        if (work == ECityWork::kBarracks) letter.SetTargetWord(1, 1);
        letter.SetTargetWord(2, 500);
        return letter;
    }
    // The dialog answers OK with plan 0 priced 100 + its cost.
    static void AnswerOk() {
        InstallCityWorkDialogDouble([](ECityWork, SCityWorkParams& p) {
            p.plan = 0;
            p.house = 3;
            // A duration already worked out by the command is kept; 20 days are filled in only
            // when there is none.
            p.duration = p.duration == 0 ? 20 : p.duration;
            p.cost = 150;
            return true;
        });
    }
};

// Where two conditions fail together, the reason text shows which is tested first. Each obstacle
// is taken away again before the next one is set up, so a later refusal cannot come from an
// earlier cause.
TEST_F(CityWorkTest, MarketAvailabilityRefusesInItsOrder) {
    CCmdShijouExec market;
    char reason[kCommandReasonSize];
    Letter(ECityWork::kMarket);
    CCity& xuchang = world.City(W::kXuchang);
    const int limit = GetCityShougyouLimit(&xuchang);
    // With a limit of zero even an undeveloped city would stand at its ceiling, and the first
    // positive check would mean nothing.
    ASSERT_GT(limit, 0);
    xuchang.shougyou = 0;
    EXPECT_TRUE(market.CanExecute(reason)) << reason;

    world.SetLock(40, true);
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "LOCKED");
    world.SetLock(40, false);

    xuchang.shougyou = 9999;
    world.Game().player.money = 0;
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "CEIL") << "the ceiling comes before the money";
    xuchang.shougyou = 0;
    // The smallest sum is 100: 99 is refused with that figure put into the text, and exactly 100
    // is enough.
    world.Game().player.money = 99;
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "MONEY100");
    world.Game().player.money = 100;
    EXPECT_TRUE(market.CanExecute(reason));

    world.Officer(W::kCao).presentCityId = W::kChenliu;
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "NOTIN");
    world.Officer(W::kCao).presentCityId = W::kXuchang;

    // Kind 1 is the farmland letter, which does not entitle its holder to market work.
    world.Game().ninmujous[kLetter].letterKind = 1;
    // The buffer is filled beforehand to tell two refusals apart. A wrong letter overwrites it
    // with an empty text, while a missing player returns before touching it, so a caller must not
    // show the buffer in that case.
    std::strcpy(reason, "stale");
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "") << "a letter of another work: no explanation";

    world.SetPlayer(TestWorld::kNone);
    std::strcpy(reason, "stale");
    EXPECT_FALSE(market.CanExecute(reason));
    EXPECT_STREQ(reason, "stale") << "no player's officer: the buffer is untouched";
}

TEST_F(CityWorkTest, FarmlandLooksAtFiveLetterOfficersAndMarketAtOneWithALongReason) {
    char reason[kCommandReasonSize];
    for (const ECityWork work : {ECityWork::kMarket, ECityWork::kFarmland}) {
        CNinmujou& letter = Letter(work);
        letter.bushouId[1] = W::kXiahou;  // second officer stands elsewhere
        // Letter and officer point at each other, so both sides are set here and both are put back
        // at the end of the round.
        world.Officer(W::kXiahou).ninmujouId = kLetter;
        CCmdCityWorkExec command(work);
        // Both values are zeroed so that no ceiling interferes and the absent officer is the only
        // possible obstacle for either work.
        world.City(W::kXuchang).shougyou = world.City(W::kXuchang).nougyou = 0;
        const bool ok = command.CanExecute(reason);
        if (work == ECityWork::kMarket) {
            EXPECT_TRUE(ok) << reason;
        } else {
            EXPECT_FALSE(ok);
            // Exactly the 62 letters remain: neither a broken piece of the character after them
            // nor the "b" behind it.
            EXPECT_EQ(std::string(reason), std::string(62, 'a'))
                << "the long reason is cut before the two-byte character that does not fit whole";
        }
        letter.bushouId[1] = W::kXun;
        world.Officer(W::kXiahou).ninmujouId = -1;
    }
}

TEST_F(CityWorkTest, ThePlayersMarketWorkPaysAndRecordsTheWork) {
    Letter(ECityWork::kMarket);
    AnswerOk();
    CCmdShijouExec market;
    // The order is Reset, Init, Run, Apply. Run brings in the dialog's plan, house and cost, and
    // Apply acts on them, so Apply without a Run would lack the player's choice.
    market.Reset();
    market.Init(kPlayerStandIn, -1, -1, -1);
    ASSERT_TRUE(market.Run());
    ASSERT_TRUE(market.Apply());
    // The cost of 150 is taken twice, once from the player's money (1000 to 850) and once from the
    // letter's budget (500 to 350).
    EXPECT_EQ(world.Game().player.money, 850);
    EXPECT_EQ(world.Game().ninmujous[kLetter].GetTargetWord(2), 350);
    EXPECT_EQ(world.Game().state.playerCommandFlag, 1);
    // The officer holds the index of his record, with -1 for none, so the check must come before
    // it is used as an index.
    const int record = world.Officer(W::kCao).behaviorId;
    ASSERT_GE(record, 0);
    const CBushouBehavior& work = world.Game().bushouBehaviors[static_cast<std::size_t>(record)];
    EXPECT_EQ(work.kind, 0);
    EXPECT_EQ(work.startDay, 300);
    // Start day 300 plus the 20 days of the dialog.
    EXPECT_EQ(work.dueDay, 320);
    EXPECT_EQ(work.paramByte[1], 0);
    EXPECT_EQ(work.paramByte[0], 3);
    EXPECT_EQ(work.bushouId[0], W::kCao);
    EXPECT_EQ(work.bushouId[1], W::kXun) << "the letter's other officer joins";
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, record);
}

TEST_F(CityWorkTest, AWorkEndedAtItsCeilingGivesNothingBack) {
    Letter(ECityWork::kMarket);
    AnswerOk();
    CCmdShijouExec market;
    market.Reset();
    market.Init(kPlayerStandIn, -1, -1, -1);
    ASSERT_TRUE(market.Run());
    ASSERT_TRUE(market.Apply());
    const int record = world.Officer(W::kCao).behaviorId;
    ASSERT_GE(record, 0);
    CCity& xuchang = world.City(W::kXuchang);
    // The ceiling is reached after Apply, when the work is already paid for and recorded, so the
    // handlers meet a work in progress that has nothing left to improve.
    xuchang.shougyou = static_cast<std::uint16_t>(GetCityShougyouLimit(&xuchang));
    RunRecordPassHandlers();
    // An ended record gets kind 0xFF and its officers go back to -1. Both have to happen, or an
    // officer would keep pointing at a record that the next work may take.
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(record)].kind, 0xFF) << "the work ended";
    EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, -1);
    EXPECT_EQ(world.Game().player.money, 850) << "the money stays spent";
    EXPECT_EQ(world.Game().ninmujous[kLetter].GetTargetWord(2), 350);
}

TEST_F(CityWorkTest, ThePlayersPatrolMakesItsOfficersAcquainted) {
    struct Case {
        const char* name;
        int player;
        bool acquainted;
    };
    for (const Case& c : {Case{"the player's patrol", W::kCao, true}, Case{"a computer's", W::kLiu, false}}) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        for (const int id : {W::kCao, W::kXun, W::kDian}) {
            // Acquaintance is cleared in every direction, since both rounds use the same officers
            // and the player's round has just introduced them.
            CBushou& o = world.Officer(id);
            o.SetKnowsBushou(W::kCao, false);
            o.SetKnowsBushou(W::kXun, false);
            o.SetKnowsBushou(W::kDian, false);
        }
        Letter(ECityWork::kPatrol);
        world.Officer(W::kDian).presentCityId = W::kXuchang;
        SCityWorkParams block;
        block.actor = W::kCao;
        block.helper = W::kDian;
        block.plan = 15;
        CCmdJunsatsuExec patrol;
        patrol.Reset();
        patrol.Init(block);
        // Set by hand after Init because this case goes straight to Apply, without the Run that
        // would involve the dialog. The flag is what separates the two rounds' expectations.
        patrol.params.isPlayer = c.player == W::kCao ? 1 : 0;
        patrol.params.helper = W::kDian;
        ASSERT_TRUE(patrol.Apply());
        // Xun comes in through the letter and Dian as the helper, and each must know Cao and be
        // known by him. Whether the two know each other is not checked.
        for (const int other : {W::kXun, W::kDian}) {
            EXPECT_EQ(world.Officer(W::kCao).KnowsBushou(other), c.acquainted) << other;
            EXPECT_EQ(world.Officer(other).KnowsBushou(W::kCao), c.acquainted) << other;
        }
        // Ends the patrol so that its officers are free when the second round starts the same one.
        EndBushouBehavior(world.Officer(W::kCao).behaviorId);
    }
}

TEST_F(CityWorkTest, TheComputersWorkWritesTheSameRecordAtNoCost) {
    world.SetPlayer(W::kLiu);
    Letter(ECityWork::kMarket);
    CCmdShijouExec market;
    market.Reset();
    // The actor is named directly, and plan 0 and house 3 are passed in where the player would
    // choose them in the dialog. They return below as paramByte[1] and paramByte[0].
    market.Init(W::kCao, -1, 0, 3);
    ASSERT_TRUE(market.Run());
    ASSERT_TRUE(market.Apply());
    EXPECT_EQ(world.Game().player.money, 1000);
    EXPECT_EQ(world.Game().ninmujous[kLetter].GetTargetWord(2), 500);
    const CBushouBehavior& work =
        world.Game().bushouBehaviors[static_cast<std::size_t>(world.Officer(W::kCao).behaviorId)];
    EXPECT_EQ(work.kind, 0);
    EXPECT_EQ(work.dueDay, 320);
    EXPECT_EQ(work.paramByte[1], 0);
    EXPECT_EQ(work.paramByte[0], 3);
    EXPECT_TRUE(GetOfficerActionLog().empty()) << "no request check for the computer";
}

// The days depend on more than the work: house 27 shortens the barracks from 20 to 17, and a 9 in
// the city's first house place shortens the patrol from 20 to 15. The rows run with a computer's
// actor, yet barracks and patrol still lower the letter's budget.
TEST_F(CityWorkTest, DurationsCostsAndKindsPerWork) {
    struct Case {
        ECityWork work;
        int house;
        bool facility9;
        int kind, days;
    } cases[] = {
        {ECityWork::kFarmland, 3, false, 1, 20}, {ECityWork::kScholar, 3, false, 2, 20},
        {ECityWork::kBarracks, 27, false, 4, 17}, {ECityWork::kBarracks, 3, false, 4, 20},
        {ECityWork::kPatrol, -1, true, 3, 15},   {ECityWork::kPatrol, -1, false, 3, 20},
    };
    world.SetPlayer(W::kLiu);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.work));
        CNinmujou& letter = Letter(c.work);
        // 255 marks the place as empty, so a row without the facility also removes the 9 that an
        // earlier row may have left.
        world.City(W::kXuchang).shougyouHouseId[0] = static_cast<std::uint8_t>(c.facility9 ? 9 : 255);
        SCityWorkParams block;
        block.actor = W::kCao;
        block.plan = 0;
        block.house = c.house;
        int days = 0;
        int cost = 0;
        if (c.work == ECityWork::kBarracks) {
            CCmdHeishaExec barracks;
            // Init with a block already works out duration and cost, here 100 + 50 for plan 0, so
            // both can be read before anything runs.
            barracks.Init(block);
            days = barracks.params.duration;
            cost = barracks.params.cost;
            ASSERT_TRUE(barracks.Run() && barracks.Apply());
        } else if (c.work == ECityWork::kPatrol) {
            CCmdJunsatsuExec patrol;
            patrol.Init(block);
            days = patrol.params.duration;
            cost = patrol.params.cost;
            ASSERT_TRUE(patrol.Run() && patrol.Apply());
        } else {
            CCmdCityWorkExec work(c.work);
            // The reference to the base class picks its Init with four arguments, which takes
            // actor, plan and house directly instead of a block.
            static_cast<CCmdNaiseiWorkExec&>(work).Init(W::kCao, -1, 0, c.house);
            days = work.params.duration;
            ASSERT_TRUE(work.Run() && work.Apply());
        }
        EXPECT_EQ(days, c.days);
        if (c.work == ECityWork::kBarracks || c.work == ECityWork::kPatrol) {
            EXPECT_EQ(cost, 150);
        }
        ASSERT_GE(world.Officer(W::kCao).behaviorId, 0);
        const CBushouBehavior& work =
            world.Game().bushouBehaviors[static_cast<std::size_t>(world.Officer(W::kCao).behaviorId)];
        EXPECT_EQ(work.kind, c.kind);
        EXPECT_EQ(work.dueDay, 300 + c.days);
        if (c.work == ECityWork::kBarracks || c.work == ECityWork::kPatrol) {
            EXPECT_EQ(letter.GetTargetWord(2), 350) << "the priced block lowers the budget";
        } else {
            EXPECT_EQ(letter.GetTargetWord(2), 500) << "the computer's work costs nothing";
        }
    }
}

TEST_F(CityWorkTest, ANoneBudgetStaysNoneButThePatrolsBecomesZero) {
    world.SetPlayer(W::kLiu);
    for (const ECityWork work : {ECityWork::kMarket, ECityWork::kPatrol}) {
        CNinmujou& letter = Letter(work);
        // A budget of -1 means none was set. The market leaves it alone because the computer pays
        // nothing, while the patrol subtracts its price and stops at 0 instead of going further
        // below.
        letter.SetTargetWord(2, -1);
        SCityWorkParams block;
        block.actor = W::kCao;
        if (work == ECityWork::kPatrol) {
            CCmdJunsatsuExec patrol;
            patrol.Init(block);
            ASSERT_TRUE(patrol.Run() && patrol.Apply());
            EXPECT_EQ(letter.GetTargetWord(2), 0);
        } else {
            CCmdShijouExec market;
            market.Init(W::kCao, -1, -1, -1);
            ASSERT_TRUE(market.Run() && market.Apply());
            EXPECT_EQ(letter.GetTargetWord(2), -1);
        }
    }
}

TEST_F(CityWorkTest, WithNoFreeRecordNothingIsPaidOrWritten) {
    Letter(ECityWork::kMarket);
    // Kind 7 makes every record look taken, so Apply finds no place for a new work. The cost is
    // set by hand below because no dialog runs, which makes a wrongly taken payment visible.
    for (CBushouBehavior& record : world.Game().bushouBehaviors) record.kind = 7;
    CCmdShijouExec market;
    market.Init(kPlayerStandIn, -1, 0, -1);
    market.params.cost = 150;
    // The search for a free record has to come before the payment. Otherwise money and budget
    // would be gone with no work to show for them.
    EXPECT_FALSE(market.Apply());
    EXPECT_EQ(world.Game().player.money, 1000);
    EXPECT_EQ(world.Game().ninmujous[kLetter].GetTargetWord(2), 500);
    EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
    // Gives all records back as free, so the rest of the case's life does not run on a table full
    // of invented works.
    for (CBushouBehavior& record : world.Game().bushouBehaviors) record.kind = 255;
}

// Day 65530 plus 20 would be 65550. The field holds 16 bits, so without the stop the due day would
// wrap to 14 and lie far in the past.
TEST_F(CityWorkTest, TheDueDayStopsAtTheLastDay) {
    world.Game().state.dayCount = 65530;
    world.SetPlayer(W::kLiu);
    Letter(ECityWork::kMarket);
    CCmdShijouExec market;
    market.Init(W::kCao, -1, -1, -1);
    ASSERT_TRUE(market.Run() && market.Apply());
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(world.Officer(W::kCao).behaviorId)].dueDay,
              65535);
}

TEST_F(CityWorkTest, AParticipantLeavesHisEarlierActionFirst) {
    world.SetPlayer(W::kLiu);
    Letter(ECityWork::kMarket);
    // Record 5 is an action of Xun from day 290 to 310, still running on day 300 when the letter
    // calls him to the market.
    world.AddAction(5, 7, 290, 310, {W::kXun});
    CCmdShijouExec market;
    market.Init(W::kCao, -1, -1, -1);
    ASSERT_TRUE(market.Run() && market.Apply());
    // Any kind from kKindCount upwards counts as ended. Xun must then share Cao's record, since an
    // officer has only one behaviorId.
    EXPECT_GE(world.Game().bushouBehaviors[5].kind, CBushouBehavior::kKindCount) << "his old action ended";
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, world.Officer(W::kCao).behaviorId);
}

TEST_F(CityWorkTest, TheRequestCheckRunsFromTheSecondConfirmedWork) {
    Letter(ECityWork::kMarket);
    AnswerOk();
    CCmdShijouExec market;
    market.Init(kPlayerStandIn, -1, -1, -1);
    // Run is called twice with no Apply in between. The first confirmed run leaves the request log
    // empty and the second adds its single line, so the count goes by confirmed runs and not by
    // works begun.
    ASSERT_TRUE(market.Run());
    EXPECT_TRUE(GetOfficerActionLog().empty());
    ASSERT_TRUE(market.Run());
    EXPECT_EQ(GetOfficerActionLog(), std::vector<std::string>{"OfficerAction 1 -1 -1 0 1 0 100"});
}

// A false answer means the command was carried out or begun, true that nothing came of it, as with
// the cancelled market dialog and the unknown type 999. The expected column holds that answer as 0
// or 1.
TEST_F(CityWorkTest, TheDispatcherAnswersTheMenu) {
    struct Case {
        int type;
        int expected;
    } cases[] = {{236, 0}, {238, 0}, {226, 1}, {242, 1}, {241, 1}, {279, 1},
                 {288, 1}, {243, 1}, {245, 0}, {232, 1}, {999, 1}};  // 245: the search, asked and begun
    // The move's pick on the map (226) gets no click: its frame ends and so does the pick.
    // The office (235) opens its own window, whose loop ends with a frame that has quit.
    {
        CPlainFrame ended;
        ASSERT_EQ(PushFrame(&ended), 0);
        // This must follow PushFrame, which would otherwise overwrite the state and leave the
        // office window's loop with no frame telling it to end.
        ended.state = kFrameQuit;  // entering a frame sets it running
        EXPECT_FALSE(RunPlayerCommand(235)) << 235;
        PopFrame(&ended);
    }
    SelectionFrames frames;
    // Started with an empty list, so selections opened by the commands below get no input and
    // finish by themselves.
    frames.Start({});
    for (const Case& c : cases) EXPECT_EQ(RunPlayerCommand(c.type) ? 1 : 0, c.expected) << c.type;
    frames.Stop();
    Letter(ECityWork::kMarket);
    InstallCityWorkDialogDouble([](ECityWork, SCityWorkParams&) { return false; });
    EXPECT_TRUE(RunPlayerCommand(228)) << "the dialog is cancelled";
    AnswerOk();
    EXPECT_FALSE(RunPlayerCommand(228));
    // One payment of 150 after two calls of 228: the cancelled one cost nothing.
    EXPECT_EQ(world.Game().player.money, 850);
}

}  // namespace
}  // namespace zorel::test
