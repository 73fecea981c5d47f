// Duels and debates staged by the commands: who meets whom, the request the scene receives and
// the variable that keeps the outcome.
#include <gtest/gtest.h>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "events/provisional_contests.h"
#include "tests/events/command_desk.h"

namespace {

using W = zorel::test::World;

class EventCommandContestTest : public zorel::test::CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        SetContestResults({});
        desk.context.officerSlots[0] = W::kCao;
        desk.context.variables.fill(-5);
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
        SetContestResults({});
    }
    int Var(int n) const { return desk.context.variables[static_cast<std::size_t>(n)]; }
};

TEST_F(EventCommandContestTest, DuelMeetsTheResolvedOfficers) {
    struct Case {
        int a;
        int b;
        int scripted;  // below 0: the duel is left
        int first;     // the officer recorded, -1 no duel
        int var;
    };
    const Case cases[] = {
        {1300, 1310, 0, W::kCao, 0},     // slot 0 against the player's officer
        {1310, W::kLiu, 1, W::kXun, 1},  // the player's officer first
        {W::kLiu, W::kGuan, 1, W::kLiu, 1},
        {W::kLiu, W::kGuan, 2, W::kLiu, 2},
        {W::kLiu, W::kGuan, -1, W::kLiu, -5},  // not valid: the variable keeps its value
        {1301, W::kGuan, 0, -1, -5},     // an empty slot cancels it
        {W::kLiu, -1, 0, -1, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.scripted);
        desk.context.variables[3] = -5;
        SetContestResults({c.scripted});
        desk.Run({840, c.a, c.b, 3});
        if (c.first < 0) {
            EXPECT_TRUE(GetProvisionalContests().empty());
        } else {
            ASSERT_EQ(GetProvisionalContests().size(), 1u);
            EXPECT_EQ(GetProvisionalContests()[0].second, c.first);
        }
        EXPECT_EQ(Var(3), c.var);
    }
}

TEST_F(EventCommandContestTest, DebateRequests) {
    SetContestResults({1});
    desk.Run({850, W::kLiu, W::kGuan, 40});
    ASSERT_EQ(GetProvisionalDebateRequests().size(), 1u) << "a variable of 40 still runs the debate";
    EXPECT_EQ(GetProvisionalDebateRequests()[0].kind, 3);
    for (int v : desk.context.variables) EXPECT_EQ(v, -5) << "and stores nothing";

    struct Case {
        int flag, topic, side, kind;
        int expectKind, expectFlagB, expectAdvantage, expectAdvantaged;
    };
    const Case cases[] = {
        {0, 0, 0, 7, 3, 1, 0, -1},          // kind 7 runs kind 3; topic 0 keeps the defaults
        {1, 4, 0, 2, 2, 0, 4, W::kLiu},      // the advantage for A
        {0, 4, 1, 0, 0, 1, 4, W::kGuan},     // for B
        {0, 0, 0, -1, 3, 1, 0, -1},         // a negative kind counts as huge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << " " << c.topic << " " << c.side << " " << c.kind);
        SetContestResults({0});
        desk.Run({1560, W::kLiu, W::kGuan, c.flag, c.topic, c.side, c.kind, 6});
        ASSERT_EQ(GetProvisionalDebateRequests().size(), 1u);
        const DebateRequest& d = GetProvisionalDebateRequests()[0];
        EXPECT_EQ(d.first, W::kLiu);
        EXPECT_EQ(d.second, W::kGuan);
        EXPECT_EQ(d.kind, c.expectKind);
        EXPECT_EQ(d.flagB, c.expectFlagB);
        EXPECT_EQ(d.automatic, 0);
        EXPECT_EQ(d.advantage, c.expectAdvantage);
        EXPECT_EQ(d.advantaged, c.expectAdvantaged);
        EXPECT_EQ(Var(6), 0);
    }
}

TEST_F(EventCommandContestTest, QuittingStartsNoContest) {
    frame_services::RequestQuit();
    SetContestResults({0, 0});
    desk.Run({840, W::kLiu, W::kGuan, 3});
    EXPECT_TRUE(GetProvisionalContests().empty()) << "nothing shown";
    EXPECT_EQ(Var(3), -5) << "the duel's result is not valid";
    desk.Run({850, W::kLiu, W::kGuan, 3});
    EXPECT_TRUE(GetProvisionalContests().empty());
    EXPECT_EQ(Var(3), 2) << "the debate's result is stored as it comes: even";
}

}  // namespace
