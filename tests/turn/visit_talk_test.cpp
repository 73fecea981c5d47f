// The talk of a visit: its topic, what the player sees and what it changes.
#include "turn/visit_talk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/random.h"
#include "tests/turn/quest_world.h"

namespace {

using zorel::test::QuestWorldTest;

class VisitTalkTest : public QuestWorldTest {
protected:
    // Both civil abilities at 80 and the second skill grade at 3; military the same on 2, 3.
    void Talents(int id, bool civil, bool military) {
        // Abilities 0 and 1 form the civil pair, 2 and 3 the military pair; a pair gets 80 when
        // its flag is set and 40 otherwise. Current and base values are kept equal, so the outcome
        // is the same whichever of them the talent check reads.
        CBushou& o = world.Officer(id);
        for (int a = 0; a < 4; ++a) {
            const bool high = a < 2 ? civil : military;
            o.ability[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(high ? 80 : 40);
            o.baseAbility[static_cast<std::size_t>(a)] = o.ability[static_cast<std::size_t>(a)];
        }
        o.reputeCode[1] = civil ? 3 : 0;
        o.reputeCode[2] = military ? 4 : 0;
    }
    // Any nonzero day marks the host as stamped; without it a talk with the player ends as
    // kNoStamp.
    void Stamp(int id) { world.Game().player.dayStampA[static_cast<std::size_t>(id)] = 60000; }
    // Intimacy is kept per direction: this is what a thinks of b.
    int Intimacy(int a, int b) { return world.Officer(a).GetIntimacyRaw(b); }
};

TEST_F(VisitTalkTest, TalentsNeedTheSkillGradeAndTheLeadingAbilities) {
    Talents(W::kPi, true, false);
    EXPECT_TRUE(HasCivilTalent(&world.Officer(W::kPi)));
    EXPECT_FALSE(HasMilitaryTalent(&world.Officer(W::kPi)));
    // The abilities stay at 80, so the grade alone makes the difference: 3 passes and 2 does not.
    world.Officer(W::kPi).reputeCode[1] = 2;
    EXPECT_FALSE(HasCivilTalent(&world.Officer(W::kPi))) << "grade 2 has no talent";
    // 65 in each of the two, a higher military ability: no civil talent.
    Talents(W::kPi, true, false);
    // The third ability of 70 stands above both civil ones. Lowered to 60 below, with the same
    // 65s, it lets the talent through, so it is the comparison that decides and not the 65.
    world.Officer(W::kPi).ability = {65, 65, 70, 40};
    world.Officer(W::kPi).baseAbility = world.Officer(W::kPi).ability;
    EXPECT_FALSE(HasCivilTalent(&world.Officer(W::kPi)));
    world.Officer(W::kPi).ability = {65, 65, 60, 40};
    world.Officer(W::kPi).baseAbility = world.Officer(W::kPi).ability;
    EXPECT_TRUE(HasCivilTalent(&world.Officer(W::kPi)));
    EXPECT_FALSE(HasCivilTalent(nullptr));
}

TEST_F(VisitTalkTest, AHostWithoutADayStampTalksOfNothingButTheyMeet) {
    // Cleared first, so that knowing each other afterwards can only come from the talk.
    world.Officer(W::kPi).SetKnowsBushou(W::kXun, false);
    const int before = Intimacy(W::kXun, W::kPi);
    VisitTalk talk;
    // A visitor of -1 stands for the player's own officer, here Xun, as the next check confirms.
    talk.InitTalk(W::kPi, -1);
    EXPECT_TRUE(talk.visitorIsPlayer);
    EXPECT_TRUE(talk.RunTalk());
    EXPECT_EQ(talk.outcome, VisitTalk::kNoStamp);
    EXPECT_EQ(talk.talkMode, 0);
    EXPECT_EQ(Intimacy(W::kXun, W::kPi), before);
    EXPECT_TRUE(world.Officer(W::kPi).KnowsBushou(W::kXun));
    // The whole log is compared, so a second announcement would fail the test too.
    EXPECT_EQ(GetOfficerActionLog(), std::vector<std::string>{"OfficerAction 9 17 -1 0 1 0 100"});
    const std::vector<std::string> log = TakeMessageLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Speaker 17 M11946") << "the host speaks";
}

TEST_F(VisitTalkTest, TwoComputerOfficersSeeNothingAndGainIntimacy) {
    Stamp(W::kPi);
    // Dian is the visitor and Pi the host; the gain is read from the visitor's side.
    const int before = Intimacy(W::kDian, W::kPi);
    VisitTalk talk;
    talk.InitTalk(W::kPi, W::kDian);
    EXPECT_TRUE(talk.RunTalk());
    EXPECT_EQ(talk.talkMode, 1);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_GT(Intimacy(W::kDian, W::kPi), before);
    // The talk uses the stamp up: 60000 goes back to 0.
    EXPECT_EQ(world.Game().player.dayStampA[W::kPi], 0) << "the host's first stamps are cleared";
    EXPECT_TRUE(GetOfficerActionLog().empty()) << "only the player's officer announces his talks";
}

TEST_F(VisitTalkTest, TheTopicIsDrawnAmongWhatBothShare) {
    Stamp(W::kPi);
    Talents(W::kPi, true, true);
    // Pi has both talents but Dian only the civil one, so government is the one subject they
    // share, and the draw lies between it and small talk.
    Talents(W::kDian, true, false);
    VisitTalk talk;
    talk.InitTalk(W::kPi, W::kDian);
    talk.DecideTalk();
    // The expected topic is worked out with the same seeded draw instead of a fixed constant. This
    // relies on a repeated call with the same arguments giving the same number.
    EXPECT_EQ(talk.outcome, SeededRandom(2, 2, 0, 0, 0, 0, 0) == 0 ? VisitTalk::kSmallTalk : VisitTalk::kGovernment);
    // The player's officer as host talks as host, whatever the stamps.
    VisitTalk hosted;
    // No stamp was set for Xun, yet the outcome is not kNoStamp: the check for the player as host
    // comes before the stamp matters.
    hosted.InitTalk(W::kXun, W::kDian);
    hosted.DecideTalk();
    EXPECT_EQ(hosted.outcome, VisitTalk::kPlayerHosts);
}

TEST_F(VisitTalkTest, AnOutcomeOutOfRangeIsSmallTalk) {
    Stamp(W::kPi);
    VisitTalk talk;
    talk.InitTalk(W::kPi, -1);
    // Set after InitTalk and without DecideTalk, so ShowTalk meets the bad value itself. It must
    // both show the small talk and write the corrected outcome back.
    talk.outcome = 7;
    talk.ShowTalk();
    const std::vector<std::string> log = TakeMessageLog();
    // Two lines at least, so that the opening and the closing line can be different entries.
    ASSERT_GE(log.size(), 2U);
    EXPECT_EQ(log.front(), "Speaker 11 M11957");
    EXPECT_EQ(talk.outcome, VisitTalk::kSmallTalk);
    EXPECT_NE(std::find(log.begin(), log.end(), "Speaker 17 M11962"), log.end()) << "the first stamp's closing line";
}

}  // namespace
