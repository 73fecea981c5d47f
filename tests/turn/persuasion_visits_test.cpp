// The due day of a visit to win an officer over: the draw against the chance, the player's duel
// or debate when it fails, and what success and failure book.
#include "turn/persuasion_visits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "command/visit_missions.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "app/frame_services.h"
#include "tests/support/match_outcome.h"
#include "rules/bushou_recruit.h"
#include "rules/officer_meetings.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace persuasion_visits_test {

using W = World;

// Cao of Wei visits Lu, held captive in Xuchang (a captive of the force lies within its reach).

constexpr int kRecord = 50;
// The tests place the visit's letter and its action record at fixed numbers, so that each of them
// can look the record up again after the handler has run.
constexpr int kVisitLetter = 100;
constexpr int kFreeRecord = 255;  // a cleared record

class PersuasionVisitsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each message is given its own number as text, such as "M11984", so a test can tell which
        // one was shown by looking for that number in the log.
        for (int id = 11980; id <= 12029; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetDay(40);
        // The loop mode is a global that outlives the fixture, so the old value is kept here and
        // put back in TearDown.
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        zorel::test::ClearMatchRequests();
        (void)TakeMessageLog();
    }
    void TearDown() override {
        // Answers and the quit request are global too. The test of the left contest raises a quit
        // request, and without this reset the next test would start with it.
        SetQuestionAnswers({});
        frame_services::ClearQuitRequest();
        StrategyLoopMode = savedLoopMode_;
        RulesMessageTest::TearDown();
    }
    int savedLoopMode_ = 0;
    // The visitor's letter of the kind about the target with its preset draw, and the visit.
    SBushouBehaviorContext Visit(int kind, int visitor, int target, int preset) {
        // A visit of kind 20 goes with a letter of kind 21, and the other visit, kind 23, with one
        // of kind 22.
        CNinmujou& n = world.GiveLetter(kVisitLetter, kind == 20 ? 21 : 22, {visitor});
        n.SetTargetWord(0, target);
        n.letterByte = static_cast<std::int8_t>(preset);
        n.letterValue = 400;
        n.letterWordB = static_cast<std::int16_t>(visitor);  // his own ruler's letter
        // Set back to -1 on each call, so that what one case of a loop booked does not linger into
        // the next.
        world.Officer(visitor).missionValue.fill(-1);
        // The visitor stands first and the target second. The handlers get a pointer to the record
        // in the world, so a test can still change the record after this call, as the test of the
        // missing target does.
        CBushouBehavior& b = world.AddAction(kRecord, kind, 30, 40, {visitor, target});
        return SBushouBehaviorContext{&b};
    }
    int Chance(int v, int t) {
        int reason = -1;
        // GetTouyouChance also gives a reason through its first argument. The tests need only the
        // chance, so the reason is dropped.
        return GetTouyouChance(&reason, v, t);
    }
    void SetAbility(int id, int n, int value) {
        world.Officer(id).ability[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
        // The base abilities are made equal to the current ones, so the value holds whichever of
        // the two is read.
        world.Officer(id).baseAbility = world.Officer(id).ability;
    }
    static bool Has(const std::vector<std::string>& log, const std::string& what) {
        return std::any_of(log.begin(), log.end(), [&what](const std::string& l) { return l.find(what) != std::string::npos; });
    }
};

TEST_F(PersuasionVisitsTest, APresetDrawOfZeroSucceedsWheneverThereIsAChance) {
    // The draw succeeds when it lies below the chance, so a draw of 0 wins at any chance from 1
    // up, but not at 0.
    ASSERT_GT(Chance(W::kCao, W::kLu), 0);
    for (const int kind : {20, 23}) {
        SCOPED_TRACE(kind);
        // The pass with kind 20 makes the two officers acquainted, so these three lines restore
        // the start for each kind. Otherwise the check that they have met could pass without the
        // visit.
        world.Officer(W::kCao).SetPresentCityId(W::kChenliu);
        world.Officer(W::kCao).SetKnowsBushou(W::kLu, false);
        world.Officer(W::kLu).SetKnowsBushou(W::kCao, false);
        SBushouBehaviorContext context = Visit(kind, W::kCao, W::kLu, 0);
        (kind == 20 ? FinishTouyouVisit : FinishChousaVisit)(context);
        EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, kFreeRecord) << "the visit is over";
        EXPECT_EQ(world.Officer(W::kCao).behaviorId, -1);
        EXPECT_EQ(world.Officer(W::kLu).behaviorId, -1);
        EXPECT_TRUE(TakeMessageLog().empty()) << "a computer visitor is decided by the draw alone";
        EXPECT_TRUE(zorel::test::NoMatchHeld());
        if (kind == 20) {
            EXPECT_TRUE(world.Officer(W::kLu).KnowsBushou(W::kCao) && world.Officer(W::kCao).KnowsBushou(W::kLu))
                << "won over, he meets the visitor";
            EXPECT_EQ(world.Officer(W::kLu).GetPresentCityId(), W::kChenliu) << "he comes to the visitor's city";
            // Lu goes back to the city of his captivity, because the pass with kind 23 needs him
            // there.
            world.Officer(W::kLu).SetPresentCityId(W::kXuchang);
        } else {
            // Kind 23 does not move him. It books a pledge to the visitor's force, here Wei, for
            // 12 months.
            EXPECT_EQ(GetBushouPledgeForce(W::kLu), W::kWei);
            EXPECT_EQ(GetBushouPledgeMonths(W::kLu), 12);
        }
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

// The player's visitor fails the draw (a preset draw of 100 lies above any chance).
TEST_F(PersuasionVisitsTest, ThePlayersFailedDrawOffersADuelOrADebate) {
    world.SetPlayer(W::kCao);
    ASSERT_GT(Chance(W::kCao, W::kLu), 5) << "the fixture needs a chance above 5 for a contest";
    struct Case {
        const char* what;
        int ability1;
        int ability2;
        bool answer;
        bool visitorAble;  // the visitor far abler than the target in the contest, or far weaker
        const char* shown;
        bool success;
        bool contest;
    };
    // The cases sit on both sides of the limits. Ability 1 at 71 brings a duel and at 70 does not;
    // ability 2 at 81 then brings a debate and at 80 does not. In the last case the answer is yes,
    // yet no contest is held.
    const Case cases[] = {
        {"declined duel", 71, 50, false, true, "M11984", false, false},
        {"won duel", 71, 50, true, true, "M11986", true, true},
        {"lost duel", 71, 50, true, false, "M11990", false, true},
        {"ability 70 debates", 70, 81, true, true, "M11997", true, true},
        {"no contest for the unlearned", 70, 80, true, true, "M12003", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAbility(W::kLu, 1, c.ability1);
        SetAbility(W::kLu, 2, c.ability2);
        SBushouBehaviorContext context = Visit(20, W::kCao, W::kLu, 100);
        SetQuestionAnswers({c.answer});
        zorel::test::MakeMatchAble(world.Officer(W::kCao), c.visitorAble);
        zorel::test::ClearMatchRequests();
        FinishTouyouVisit(context);
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_TRUE(Has(log, c.shown));
        EXPECT_EQ(!zorel::test::NoMatchHeld(), c.contest);
        // Stage 1 books a success and stage 0 a failure. Declining the duel is booked as a failure
        // just like losing it.
        EXPECT_EQ(GetBushouVisitMissionStage(W::kCao), c.success ? 1 : 0);
        if (!c.success) {
            EXPECT_EQ(GetBushouVisitMissionProgress(W::kCao), 1) << "the failure booking";
        }
        // Only the debate case has ability 2 above 80, so the duels skip this block.
        if (c.ability2 > 80 && c.contest) {
            const DebateRequest& r = g_CurrentDebateRequest;
            EXPECT_EQ(r.first, W::kCao);
            EXPECT_EQ(r.second, W::kLu);
            // The lower the chance, the larger the advantage, within 0 to 5. A chance of 8 gives
            // (20 - 8) / 3 = 4, and a chance of 20 or more gives 0. The chance is worked out after
            // MakeMatchAble has changed the visitor.
            EXPECT_EQ(r.advantage, std::min(std::max((20 - Chance(W::kCao, W::kLu)) / 3, 0), 5));
        }
        // The record is freed whether he wins or loses, which lets the next case use the same
        // number again.
        EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, kFreeRecord);
    }
}

TEST_F(PersuasionVisitsTest, ALeftContestStopsTheHandlerWithTheRecordKept) {
    world.SetPlayer(W::kCao);
    ASSERT_GT(Chance(W::kCao, W::kLu), 5);
    // An ability 1 of 90 is above the limit of 70, so the failed draw leads to the offer of a
    // duel.
    SetAbility(W::kLu, 1, 90);
    SBushouBehaviorContext context = Visit(23, W::kCao, W::kLu, 100);
    SetQuestionAnswers({true});
    frame_services::RequestQuit();  // the duel is left
    FinishChousaVisit(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, 23) << "left to the next load";
    // Neither the mission nor the pledge is booked, so the visit can be decided afresh from the
    // record that was kept.
    EXPECT_EQ(GetBushouVisitMissionStage(W::kCao), -1);
    EXPECT_EQ(GetBushouPledgeForce(W::kLu), -1);
    // The handler left the record in place, so the test ends it itself.
    EndBushouBehavior(kRecord);
}

TEST_F(PersuasionVisitsTest, AMissingTargetEndsTheRecordWithoutEffect) {
    // The draw of 0 wins at any chance above 0, so a lack of effect cannot be put down to a lost
    // draw.
    SBushouBehaviorContext context = Visit(20, W::kLiu, W::kLu, 0);
    // The target is swapped for a number that has no officer. Lu's own link to the record is cut
    // as well, since the record no longer names him.
    world.Game().bushouBehaviors[kRecord].bushouId[1] = 1400;
    world.Officer(W::kLu).behaviorId = -1;
    world.Officer(W::kLiu).SetKnowsBushou(W::kLu, false);
    FinishTouyouVisit(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, kFreeRecord);
    EXPECT_EQ(GetBushouVisitMissionStage(W::kLiu), -1);
    EXPECT_FALSE(world.Officer(W::kLiu).KnowsBushou(W::kLu)) << "no meeting";
}

}  // namespace persuasion_visits_test
}  // namespace zorel::test
