// A lesson's due day: the experience and the closeness it always gives, the skill or tactic
// picked up, the player's test by duel or debate, and the daily check of the two partners.
#include "turn/lesson_visit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "data/bushou_behavior.h"
#include "tests/support/match_outcome.h"
#include "rules/bushou_learning.h"
#include "rules/history.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/bushou_behavior.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace lesson_visit_test {

using W = World;

// Runs FinishLesson and CheckLessonPartners on a single lesson record that ties a learner to his
// teacher. The fixture loads messages whose texts are their own ids, so a test can tell from the
// log what was said, and it puts Choose in place of the choice box to count the questions and give
// a scripted answer. A test that needs a certain study result first calls DayOf, which leaves the
// world on a day that gives it, and then runs the lesson on that same day. The lesson's end shows
// in the record, whose kind turns from 21 to kLessonFree.
constexpr int kLessonRecord = 70;
constexpr int kLessonFree = 255;
constexpr int kSkill = 4;  // a skill of ability 1's group

int g_choices = 0;
// The answer that Choose gives to every question: SetUp puts it at 0, and a test that declines
// sets it to 1 before the lesson runs.
int g_pick = 0;
int Choose(const char* /*question*/, int /*kind*/, const char* const* /*answers*/) {
    ++g_choices;
    return g_pick;
}

// Xun learns under Xiahou, who is fond of him (the study always goes well).
class LessonVisitTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Message 12258 reads "M12258", so a search of the log for that text finds the message
        // whatever its real wording would be.
        for (int id = 12238; id <= 12272; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        // The loop mode is a global that outlives the fixture, so its value is kept here for
        // TearDown to put back.
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        world.Officer(W::kXiahou).intimacy[W::kXun] = 100;
        world.Officer(W::kXiahou).intimacyMark.Write()[W::kXun] = 100;
        InstallChoiceBoxDouble(&Choose);
        g_choices = 0;
        g_pick = 0;
        // Match requests and log lines left from earlier would otherwise count against NoMatchHeld
        // and the log checks of this test.
        zorel::test::ClearMatchRequests();
        (void)TakeMessageLog();
    }
    void TearDown() override {
        InstallChoiceBoxDouble(nullptr);
        SetQuestionAnswers({});
        StrategyLoopMode = savedLoopMode_;
        RulesMessageTest::TearDown();
    }
    // The variant is the ability studied and travels in paramWord[0]. The context points at the
    // world's own record, so the tests can read the outcome there after the lesson.
    SBushouBehaviorContext Lesson(int variant) {
        CBushouBehavior& b = world.AddAction(kLessonRecord, 21, 20, 40, {W::kXun, W::kXiahou});
        b.paramWord[0] = static_cast<std::int16_t>(variant);
        return SBushouBehaviorContext{&b};
    }
    // The first day from 40 on which the study of ability 1 gives the outcome.
    bool DayOf(int outcome) {
        // The world stays on the day that matched. Levels, abilities and tactics that bear on the
        // draw must be set before this search; false means that no day up to 399 gave the outcome.
        for (int day = 40; day < 400; ++day) {
            world.SetDay(day);
            int gain = 0;
            int skill = -1;
            if (TryLearnFromBushou(&gain, &skill, W::kXun, W::kXiahou, 1) == outcome) return true;
        }
        return false;
    }
    int savedLoopMode_ = 0;
};

TEST_F(LessonVisitTest, NothingToPickUpStillGivesTheExperienceAndTheCloseness) {
    // An ability point counts as 100 experience here, so the sum still grows if experience is
    // turned into a point: 95 plus 10 may become one point and 5, which is 105 against 95.
    const int before = world.Officer(W::kXun).abilityExp[1] + 100 * world.Officer(W::kXun).ability[1];
    const int fond = world.Officer(W::kXun).GetIntimacyRaw(W::kXiahou);
    SBushouBehaviorContext context = Lesson(1);
    FinishLesson(context);
    EXPECT_GT(world.Officer(W::kXun).abilityExp[1] + 100 * world.Officer(W::kXun).ability[1], before);
    EXPECT_GT(world.Officer(W::kXun).GetIntimacyRaw(W::kXiahou), fond);
    EXPECT_EQ(world.Game().bushouBehaviors[kLessonRecord].kind, kLessonFree);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(LessonVisitTest, AVariantOutsideTheFourAbilitiesEndsTheLessonWithoutEffect) {
    const CBushou before = world.Officer(W::kXun);
    // The four abilities are numbered 0 to 3, so 4 is the first variant past them.
    SBushouBehaviorContext context = Lesson(4);
    FinishLesson(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kLessonRecord].kind, kLessonFree);
    EXPECT_EQ(world.Officer(W::kXun).abilityExp, before.abilityExp);
    EXPECT_EQ(world.Officer(W::kXun).GetIntimacyRaw(W::kXiahou), before.GetIntimacyRaw(W::kXiahou));
}

TEST_F(LessonVisitTest, ADutyFreeLearnerFacingAWarriorTeacherGetsNoTestAndNoTactic) {
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).profileCodeG = 0;  // duel-exempt
    world.Officer(W::kXiahou).auxId = 7;
    // The learner starts without a tactic, so -1 after the lesson proves that the teacher's 7 was
    // not handed on.
    world.Officer(W::kXun).auxId = -1;
    world.Officer(W::kXiahou).ability = {50, 90, 70, 50};
    world.Officer(W::kXiahou).baseAbility = world.Officer(W::kXiahou).ability;
    ASSERT_TRUE(DayOf(kLearnTactic));
    SBushouBehaviorContext context = Lesson(1);
    FinishLesson(context);
    // The day would hand on a tactic, yet there is no question, no match and no tactic; what
    // remains is message M12264.
    EXPECT_EQ(g_choices, 0);
    EXPECT_TRUE(zorel::test::NoMatchHeld());
    EXPECT_EQ(world.Officer(W::kXun).auxId, -1);
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("M12264") != std::string::npos; }));
}

TEST_F(LessonVisitTest, DecliningTheTestStillRaisesTheDrawnSkillUpToNine) {
    world.SetPlayer(W::kXun);
    // One level lies between learner and teacher, so the lesson can raise the skill from 8 to 9,
    // the top level.
    world.Officer(W::kXun).skillLevel[kSkill] = 8;
    world.Officer(W::kXiahou).skillLevel[kSkill] = 9;
    world.Game().skills[kSkill].id = kSkill;
    ASSERT_TRUE(DayOf(kLearnSkill));
    g_pick = 1;  // declined
    SBushouBehaviorContext context = Lesson(1);
    FinishLesson(context);
    EXPECT_EQ(g_choices, 1);
    EXPECT_TRUE(zorel::test::NoMatchHeld());
    EXPECT_EQ(world.Officer(W::kXun).GetSkillLevel(kSkill), 9);
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("M12258") != std::string::npos; }));
}

// On a day the lesson would hand on the skill, a learner already at 9 keeps 9, even under a
// teacher whose stored level runs past it, and nothing is told or written into the history.
TEST_F(LessonVisitTest, SkillLevelsStopAtNine) {
    world.SetPlayer(W::kXun);
    world.Game().skills[kSkill].id = kSkill;
    // The day is searched with the levels at 9 and 8, where the skill can still be handed on. They
    // change to 12 and 9 afterwards, so the lesson meets a skill day with nothing left to gain;
    // copying the teacher's level would show as 12, adding one as 10.
    world.Officer(W::kXiahou).skillLevel[kSkill] = 9;
    world.Officer(W::kXun).skillLevel[kSkill] = 8;
    ASSERT_TRUE(DayOf(kLearnSkill));
    world.Officer(W::kXiahou).skillLevel[kSkill] = 12;
    world.Officer(W::kXun).skillLevel[kSkill] = 9;
    const int entries = world.Game().state.jishouCount;
    SBushouBehaviorContext context = Lesson(1);
    FinishLesson(context);
    EXPECT_EQ(world.Officer(W::kXun).skillLevel[kSkill], 9);
    // The lesson may write other history, so the test looks through the entries added since the
    // count was taken and rules out just M12272. With no new entry the loop does not run.
    for (int n = 0; n < world.Game().state.jishouCount - entries; ++n)
        EXPECT_STRNE(world.Game().jishous[static_cast<std::size_t>(GetJishouIndex(n))].text.data(), "M12272");
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("M12263") != std::string::npos || l.find("M12272") != std::string::npos;
    }));
    EXPECT_EQ(world.Game().bushouBehaviors[kLessonRecord].kind, kLessonFree);
}

TEST_F(LessonVisitTest, TheDailyCheckEndsTheLessonWhenAPartnerIsGone) {
    SBushouBehaviorContext context = Lesson(1);
    // With both partners in place the check must leave the lesson running, which shows that the
    // later end comes from the missing teacher.
    CheckLessonPartners(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kLessonRecord].kind, 21);
    // The learner is moved off location kind 0 so that the last expectation can show the check
    // bringing him back to it.
    world.Officer(W::kXun).SetLocationKind(2);
    // The tie is cut on both sides: the record names another id in the teacher's place, and the
    // teacher no longer refers to the record.
    world.Game().bushouBehaviors[kLessonRecord].bushouId[1] = 1400;
    world.Officer(W::kXiahou).behaviorId = -1;
    CheckLessonPartners(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kLessonRecord].kind, kLessonFree);
    EXPECT_EQ(world.Officer(W::kXun).GetLocationKind(), 0);
}

}  // namespace lesson_visit_test
}  // namespace zorel::test
