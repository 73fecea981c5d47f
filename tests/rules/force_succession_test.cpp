// The succession of a force's ruler over the standard world: the first candidate in kinship
// order, an excluded list that leaves nobody, the player's say, a successor given.
#include "rules/force_succession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using Log = std::vector<std::string>;
using W = World;

class SuccessionTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        // The texts hold nothing but officer slots, so a log line shows the message number and the
        // ids filled in: "Ask 13196 971 17" is text 13196 with o0 = 971 and o1 = 17.
        Load({{13195, "o0 o1"}, {13196, "o0 o1"}, {13197, "o0"}, {13198, "o0"}, {13199, "o0"}, {13200, "o0"},
              {13201, "o0 o1"}});
        // Queued answers and logged messages are cleared, so each test sees only what its own
        // calls produce.
        SetQuestionAnswers({});
        (void)TakeMessageLog();
    }
    std::vector<CBushou*> Candidates(const std::vector<CBushou*>* leaveOut = nullptr) {
        std::vector<CBushou*> list;
        (void)ListSuccessionCandidates(&world.Force(W::kWei), &list, leaveOut);
        return list;
    }
};

TEST_F(SuccessionTest, TheFirstCandidateIsSeated) {
    const std::vector<CBushou*> list = Candidates();
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0]->id, W::kPi) << "his eldest son";
    EXPECT_EQ(list[1]->id, W::kQing) << "then the next";
    EXPECT_TRUE(SucceedForceRulerById(W::kWei, W::kCao, -1, nullptr, false));
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kPi);
    EXPECT_EQ(History(), (Log{"13200 17"}));
    EXPECT_TRUE(TakeMessageLog().empty()) << "not announced";
    // An outgoing ruler id of 5000 makes the call return false.
    EXPECT_FALSE(SucceedForceRulerById(W::kWei, 5000, -1, nullptr, false));
}

TEST_F(SuccessionTest, AnExcludedListThatLeavesNobodyIsIgnored) {
    std::vector<CBushou*> all = Candidates();
    // Leaving out every candidate would empty the list, so the full order counts again and kPi is
    // seated. The last argument is true here, which adds the announcement missing in the test
    // above.
    EXPECT_TRUE(SucceedForceRulerById(W::kWei, W::kCao, -1, &all, true));
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kPi);
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13201 10 17", "Close"}));
}

TEST_F(SuccessionTest, ThePlayersOfficerMayDecline) {
    world.SetPlayer(W::kPi);
    // One refusal is queued, for kPi; the next candidate is not the player and is seated without a
    // question.
    SetQuestionAnswers({false});
    EXPECT_TRUE(SucceedForceRulerById(W::kWei, W::kCao, -1, nullptr, true));
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kQing) << "the second candidate";
    const Log log = TakeMessageLog();
    // Stops the test before the indexing below could run past the end of a short log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Speaker 971 13195 971 17");
    EXPECT_EQ(log[1], "Ask 13196 971 17");
    EXPECT_EQ(log[2], "Speaker 17 13198 17");
}

TEST_F(SuccessionTest, ThePlayersOfficerAccepts) {
    world.SetPlayer(W::kPi);
    // No answer is queued, and the question then counts as accepted.
    EXPECT_TRUE(SucceedForceRulerById(W::kWei, W::kCao, -1, nullptr, true));
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kPi);
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 971 13195 971 17", "Ask 13196 971 17", "Speaker 17 13197 17", "Close"}))
        << "no announcement for the player's own succession";
}

TEST_F(SuccessionTest, AGivenSuccessorIsSeatedWithoutQuestions) {
    world.SetPlayer(W::kXun);
    // kXun is the player, yet a successor named by the caller is not asked, and the announcement
    // is still made.
    EXPECT_TRUE(SucceedForceRulerById(W::kWei, W::kCao, W::kXun, nullptr, true));
    EXPECT_EQ(world.Force(W::kWei).rulerId, W::kXun);
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13201 10 11", "Close"}));
}

}  // namespace
}  // namespace zorel::test
