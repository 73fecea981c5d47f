// The meeting of two officers: they get to know each other, and only the meeting by which a
// pledged officer goes over moves the second one into the first one's corps.
#include "rules/officer_meetings.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

TEST(OfficerMeetingTest, OnlyTheGoingOverMeetingMovesTheSecondOfficer) {
    struct Case {
        const char* name;
        int mode;
        int flag;
        bool goesOver;
    };
    const Case cases[] = {
        {"mode 1, flag 0: he goes over", 1, 0, true},
        {"mode 1, flag 1: a meeting only", 1, 1, false},
        {"mode 0: a meeting only", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        world.BuildStandardScenario();
        world.Officer(W::kCao).SetKnowsBushou(W::kZhang, false);
        world.Officer(W::kZhang).SetKnowsBushou(W::kCao, false);
        RunBushouMeeting(W::kCao, W::kZhang, c.mode, c.flag);
        EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kZhang));
        EXPECT_TRUE(world.Officer(W::kZhang).KnowsBushou(W::kCao));
        EXPECT_EQ(world.Officer(W::kZhang).gundanId, c.goesOver ? W::kWeiMain : W::kShuMain);
        EXPECT_EQ(world.Officer(W::kZhang).cityId, c.goesOver ? W::kXuchang : W::kXinye);
    }
}

TEST(OfficerMeetingTest, ABadOrARepeatedOfficerHoldsNoMeeting) {
    TestWorld world;
    world.BuildStandardScenario();
    world.Officer(W::kCao).SetKnowsBushou(W::kZhang, false);
    RunBushouMeeting(W::kCao, 1400, 1, 0);
    RunBushouMeeting(1400, W::kZhang, 1, 0);
    RunBushouMeeting(W::kZhang, W::kZhang, 1, 0);
    EXPECT_FALSE(world.Officer(W::kCao).KnowsBushou(W::kZhang));
    EXPECT_EQ(world.Officer(W::kZhang).gundanId, W::kShuMain);
}

}  // namespace
}  // namespace zorel::test
