// Duels and debates staged by the commands: who meets whom, the request the scene receives and
// the variable that keeps the outcome.
#include <gtest/gtest.h>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "events/match/match_entry.h"
#include "tests/events/command_desk.h"
#include "tests/support/manual_clock.h"

namespace {

using W = zorel::test::World;

class EventCommandContestTest : public zorel::test::CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        g_CurrentDuelRequest = DuelRequest{};
        g_CurrentDebateRequest = DebateRequest{};
        desk.context.officerSlots[0] = W::kCao;
        desk.context.variables.fill(-5);
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
    }
    int Var(int n) const { return desk.context.variables[static_cast<std::size_t>(n)]; }
    // The frames the matches run pace themselves on this clock, without waiting.
    zorel::test::ScopedManualClock clock_;
};

TEST_F(EventCommandContestTest, DuelMeetsTheResolvedOfficers) {
    struct Case {
        int a;
        int b;
        int first;  // the first officer of the duel, -1 no duel
        int second;
    };
    const Case cases[] = {
        {1300, 1310, W::kCao, W::kXun},   // slot 0 against the player's officer
        {1310, W::kLiu, W::kXun, W::kLiu},  // the player's officer first
        {W::kLiu, W::kGuan, W::kLiu, W::kGuan},
        {1301, W::kGuan, -1, -1},  // an empty slot cancels it
        {W::kLiu, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        desk.context.variables[3] = -5;
        g_CurrentDuelRequest = DuelRequest{};
        desk.Run({840, c.a, c.b, 3});
        const DuelRequest& d = g_CurrentDuelRequest;
        EXPECT_EQ(d.first, c.first);
        EXPECT_EQ(d.second, c.second);
        if (c.first < 0) {
            EXPECT_EQ(Var(3), -5);
            continue;
        }
        // A story event's duel: no opening blow, not on a battlefield.
        EXPECT_EQ(d.oneBlow, 0);
        EXPECT_EQ(d.fieldBattle, 0);
        EXPECT_EQ(d.battleRecord, -1);
        EXPECT_EQ(DuelMatchResult().valid, 1);
        EXPECT_EQ(Var(3), DuelMatchResult().result);
    }
}

TEST_F(EventCommandContestTest, DebateRequests) {
    desk.Run({850, W::kLiu, W::kGuan, 40});
    ASSERT_EQ(g_CurrentDebateRequest.first, W::kLiu) << "a variable of 40 still runs the debate";
    EXPECT_EQ(g_CurrentDebateRequest.kind, 3);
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
        g_CurrentDebateRequest = DebateRequest{};
        desk.Run({1560, W::kLiu, W::kGuan, c.flag, c.topic, c.side, c.kind, 6});
        const DebateRequest& d = g_CurrentDebateRequest;
        EXPECT_EQ(d.first, W::kLiu);
        EXPECT_EQ(d.second, W::kGuan);
        EXPECT_EQ(d.kind, c.expectKind);
        EXPECT_EQ(d.flagB, c.expectFlagB);
        EXPECT_EQ(d.automatic, 0);
        EXPECT_EQ(d.advantage, c.expectAdvantage);
        EXPECT_EQ(d.advantaged, c.expectAdvantaged);
        EXPECT_EQ(Var(6), DebateMatchResult().result);
    }
}

TEST_F(EventCommandContestTest, QuittingStartsNoContest) {
    frame_services::RequestQuit();
    desk.Run({840, W::kLiu, W::kGuan, 3});
    EXPECT_EQ(g_CurrentDuelRequest.first, -1) << "nothing shown";
    EXPECT_EQ(Var(3), -5) << "the duel's result is not valid";
    desk.Run({850, W::kLiu, W::kGuan, 3});
    EXPECT_EQ(g_CurrentDebateRequest.first, -1);
    EXPECT_EQ(Var(3), 2) << "the debate's result is stored as it comes: even";
}

}  // namespace
