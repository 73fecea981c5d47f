// The outcome of an invitation visit: the approach and the debate, the fall of the target's
// attachment to his lord, the offer, and the due handler that plays it out.
#include "command/kanyuu_outcome.h"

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
#include "rules/random.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/bushou_behavior.h"
#include "turn/persuasion_figures.h"
#include "turn/persuasion_visits.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace kanyuu_outcome_test {

using W = World;

constexpr int kKanyuuRecord = 60;
constexpr int kLetter = 100;
constexpr int kFree = 255;

// The choice box and the menu pick their last answer (nothing comes of it); how many were
// offered is kept.
int g_offered = 0;
int LastChoice(const char* /*question*/, int kind, const char* const* /*answers*/) {
    g_offered = kind;
    return kind - 1;
}
int LastEntry(int count, const char* const* /*entries*/) {
    g_offered = count;
    return count - 1;
}

// Zhang of Shu invites Dian of Wei, whose son he is made to be (so that Dian takes up any
// proposal of his) and who holds to nothing (trait 0, gauge 0).
class KanyuuOutcomeTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12046; id <= 12086; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetDay(40);
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        world.SetParents(W::kDian, W::kZhang, TestWorld::kNone);
        world.Officer(W::kDian).profileCodeA = 0;
        world.Officer(W::kDian).SetGauge(0);
        world.Officer(W::kZhang).profileCodeA = 2;
        ClearMatchRequests();
        InstallChoiceBoxDouble(&LastChoice);
        InstallMenuSelectDouble(&LastEntry);
        g_offered = 0;
        (void)TakeMessageLog();
    }
    void TearDown() override {
        SetQuestionAnswers({});
        ClearMatchRequests();
        ResetPersuasionFigures();
        InstallChoiceBoxDouble(nullptr);
        InstallMenuSelectDouble(nullptr);
        StrategyLoopMode = savedLoopMode_;
        RulesMessageTest::TearDown();
    }
    // Zhang out on his letter about Dian, with the stored chance 0 (the approach always holds).
    void OnMission() {
        CNinmujou& n = world.GiveLetter(kLetter, 23, {W::kZhang});
        n.SetTargetWord(0, W::kDian);
        n.letterByte = 0;
        n.letterValue = 400;
        n.letterWordB = static_cast<std::int16_t>(W::kLiu);
        world.Officer(W::kZhang).missionValue.fill(-1);
        world.AddAction(kKanyuuRecord, 24, 30, 40, {W::kZhang, W::kDian});
    }
    static bool Has(const std::vector<std::string>& log, const std::string& what) {
        return std::any_of(log.begin(), log.end(), [&what](const std::string& l) { return l.find(what) != std::string::npos; });
    }
    int savedLoopMode_ = 0;
};

// The player's visitor talks Dian round; he declines the debate (result 1) or loses it (0).
TEST_F(KanyuuOutcomeTest, OnlyATalkWithoutADebateLowersTheGaugeWhenNotWon) {
    world.SetPlayer(W::kZhang);
    struct Case {
        const char* what;
        bool debate;
        bool visitorAble;
        int result;
    };
    for (const Case c : {Case{"declined", false, true, 1}, Case{"lost", true, false, 0}}) {
        SCOPED_TRACE(c.what);
        OnMission();
        world.Officer(W::kDian).SetGauge(50);
        SetQuestionAnswers({c.debate});
        MakeMatchAble(world.Officer(W::kZhang), c.visitorAble);
        MakeMatchAble(world.Officer(W::kDian), !c.visitorAble);
        SKanyuuOutcome block;
        block.Setup(W::kZhang, W::kDian);
        ASSERT_TRUE(RunKanyuuOutcome(block));
        EXPECT_EQ(block.result, c.result);
        const int low = 8 - 2;
        if (c.result == 1) {
            EXPECT_GE(block.gaugeLoss, low);
            EXPECT_LE(block.gaugeLoss, low + 2);
            EXPECT_EQ(GetBushouVisitMissionStage(W::kZhang), 1);
            EXPECT_EQ(GetBushouVisitMissionProgress(W::kZhang), block.gaugeLoss);
        } else {
            EXPECT_EQ(block.gaugeLoss, 0);
            EXPECT_EQ(GetBushouVisitMissionStage(W::kZhang), 0);
        }
        EXPECT_EQ(world.Officer(W::kDian).GetGauge(), 50 - block.gaugeLoss);
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_TRUE(Has(log, c.result == 0 ? "M12057" : "M12056"));
        EndBushouBehavior(kKanyuuRecord);
    }
}

TEST_F(KanyuuOutcomeTest, TheKeptOutOfficerIsOfferedNothing) {
    SetPersuasionFigures({world.Game().state.scenarioNo, W::kDian});
    SKanyuuOutcome block;
    block.Setup(W::kZhang, W::kDian);
    EXPECT_EQ(ChooseKanyuuOffer(block), 2);
    ResetPersuasionFigures();
    EXPECT_NE(ChooseKanyuuOffer(block), 2) << "anyone else is offered something";
}

TEST_F(KanyuuOutcomeTest, ThePlayerAsTheVisitorsRulerChoosesForHim) {
    world.SetPlayer(W::kLiu);
    OnMission();
    MakeMatchAble(world.Officer(W::kZhang), true);  // the unseen debate is won
    MakeMatchAble(world.Officer(W::kDian), false);
    SKanyuuOutcome block;
    block.Setup(W::kZhang, W::kDian);
    ASSERT_TRUE(RunKanyuuOutcome(block));
    EXPECT_EQ(block.visitorSide, 1);
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Has(log, "M12061")) << "the player is told and asked";
    EXPECT_GE(g_offered, 2);
    EXPECT_EQ(block.result, 6);
    EXPECT_GE(block.gaugeLoss, 12 - 2) << "the won debate moved him";
    EXPECT_LE(block.gaugeLoss, 15 - 2);
    EXPECT_EQ(g_CurrentDebateRequest.automatic, 1) << "a computer visitor's debate is settled unseen";
    EXPECT_EQ(DebateMatchResult().result, 0);
    EndBushouBehavior(kKanyuuRecord);
}

TEST_F(KanyuuOutcomeTest, TheDueHandlerEndsTheVisitAndSendsTheVisitorHome) {
    OnMission();
    SBushouBehaviorContext context{&world.Game().bushouBehaviors[kKanyuuRecord]};
    FinishKanyuuVisit(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kKanyuuRecord].kind, kFree);
    EXPECT_EQ(world.Officer(W::kZhang).behaviorId, -1);
    EXPECT_EQ(world.Officer(W::kDian).behaviorId, -1);
    EXPECT_TRUE(TakeMessageLog().empty()) << "between computer officers nothing is shown";

    OnMission();
    frame_services::RequestQuit();  // the debate is left
    FinishKanyuuVisit(context);
    frame_services::ClearQuitRequest();
    EXPECT_EQ(world.Game().bushouBehaviors[kKanyuuRecord].kind, 24) << "left to the next load";
    EndBushouBehavior(kKanyuuRecord);
}

}  // namespace kanyuu_outcome_test
}  // namespace zorel::test
