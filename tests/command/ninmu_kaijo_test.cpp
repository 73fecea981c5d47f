// The release from a mission over the standard world: the decision modes, the player's officer
// asking to be released himself, the pause of the letter's issuer's proposals, and a computer
// head releasing the player's officer without a dialog.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "command/ninmu_kaijo.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "rules/command_state.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

// An officer on this mission holds 5 in ninmujouId, and a release shows as that field going to -1.
constexpr int kKaijoLetter = 5;

// The dialog double counts its calls and returns answer, so a test can script the choice and also
// prove whether a dialog opened.
class NinmuKaijoTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // 11749 and 11750 share one text, so a test accepts either as the approval.
        LoadMessages({{11739, "NEWS"}, {11740, "HEARD"}, {11744, "RELEASED"}, {11749, "APPROVED"}, {11750, "APPROVED"}});
        world.SetDay(100);
        InstallNinmuKaijoDialogDouble([this](CCmdNinmuKaijoParam&) {
            ++dialogs;
            return answer;
        });
    }
    void TearDown() override {
        // The double captures this, so it has to be removed before the fixture object is
        // destroyed.
        InstallNinmuKaijoDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    // Set the player before calling this, because Refresh takes the mode from him as well as from
    // the two ids: Cao releasing Dian gives mode 0 while Cao is the player and mode 4 while Xun
    // is. Refresh comes last, once both ids are in place.
    CCmdNinmuKaijoParam Candidate(int actor, int target) {
        CCmdNinmuKaijoParam c;
        c.Reset();
        c.actorId = actor;
        c.targetBushouId = target;
        c.Refresh();
        return c;
    }
    int dialogs = 0;
    bool answer = true;
};

TEST_F(NinmuKaijoTest, TheModeFollowsWhoThePlayersOfficerIs) {
    struct Case {
        const char* name;
        int player;
        int actor;
        int target;
        int mode;
    };
    const Case cases[] = {
        {"no actor", World::kXun, -1, World::kDian, -1},
        {"the player as head releases", World::kCao, World::kCao, World::kDian, 0},
        {"the player in another post asks", World::kXun, World::kXun, World::kXun, 1},
        {"a computer officer asks the player", World::kXiahou, World::kDian, World::kDian, 2},
        {"a computer head releases the player", World::kXun, World::kCao, World::kXun, 3},
        {"a computer head releases another", World::kXun, World::kCao, World::kDian, 4},
        {"a computer actor without a target", World::kXun, World::kCao, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        const CCmdNinmuKaijoParam p = Candidate(c.actor, c.target);
        EXPECT_EQ(p.mode, c.mode);
        // The candidate list is checked just where the player himself acts, and the size is
        // asserted first so that index 0 exists.
        if (c.mode >= 0 && c.actor == c.player) {
            ASSERT_EQ(p.bushouList.size(), 1u);
            EXPECT_EQ(p.bushouList[0], &world.Officer(c.target));
        }
    }
}

TEST_F(NinmuKaijoTest, ThePlayersOfficerReleasedAtHisRequestLosesMerit) {
    world.SetPlayer(World::kXun);
    world.GiveLetter(kKaijoLetter, 0, {World::kXun});
    // The known starting merit makes the cost of asking visible: 1000 falls to 900.
    world.Officer(World::kXun).merit = 1000;
    CCmdNinmuKaijoExec exec(Candidate(World::kXun, World::kXun));
    ASSERT_EQ(exec.mode, 1);
    EXPECT_TRUE(exec.Run());
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(TakeShownMessages().find("APPROVED"), std::string::npos);
    EXPECT_EQ(world.Officer(World::kXun).ninmujouId, -1);
    EXPECT_EQ(world.Officer(World::kXun).merit, 900);
}

TEST_F(NinmuKaijoTest, ACancelledReleaseChangesNothing) {
    world.SetPlayer(World::kCao);
    world.GiveLetter(kKaijoLetter, 0, {World::kDian});
    // With a declined dialog Run returns false and Dian keeps letter 5.
    answer = false;
    CCmdNinmuKaijoExec exec(Candidate(World::kCao, World::kDian));
    EXPECT_FALSE(exec.Run());
    EXPECT_EQ(world.Officer(World::kDian).ninmujouId, kKaijoLetter);
}

TEST_F(NinmuKaijoTest, TheHeadsReleasePausesTheIssuersProposals) {
    struct Case {
        const char* name;
        int issuer;
        int pause;
    };
    // The day is 100, so a pause of 90 days from Xun's letter gives 190. Cao's own letter sets no
    // pause and leaves the day at 0.
    const Case cases[] = {{"a first key retainer", World::kXun, 190}, {"a ruler", World::kCao, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(World::kCao);
        // Without this reset the 190 of the first case would still stand when the ruler's case
        // expects 0.
        SetPlayerNextLetterDay(0, 0);
        // The release finds the issuer in letterWordB, so changing this one field switches between
        // the two cases.
        world.GiveLetter(kKaijoLetter, 0, {World::kDian}).letterWordB = static_cast<std::int16_t>(c.issuer);
        CCmdNinmuKaijoExec exec(Candidate(World::kCao, World::kDian));
        ASSERT_EQ(exec.mode, 0);
        EXPECT_TRUE(exec.Run());
        EXPECT_EQ(world.Officer(World::kDian).ninmujouId, -1);
        EXPECT_EQ(GetPlayerNextLetterDay(0), c.pause);
    }
}

TEST_F(NinmuKaijoTest, AComputerHeadTellsThePlayersOfficerAndReleasesHim) {
    world.SetPlayer(World::kXun);
    world.GiveLetter(kKaijoLetter, 0, {World::kXun});
    (void)TakeShownMessages();
    CCmdNinmuKaijoExec exec(Candidate(World::kCao, World::kXun));
    ASSERT_EQ(exec.mode, 3);
    EXPECT_TRUE(exec.Run());
    // Mode 3 informs the player without asking him, so the double must not have been called.
    EXPECT_EQ(dialogs, 0);
    const std::string shown = TakeShownMessages();
    // The news has to come before the line that answers it.
    EXPECT_LT(shown.find("NEWS"), shown.find("HEARD"));
    EXPECT_EQ(world.Officer(World::kXun).ninmujouId, -1);
}

}  // namespace
}  // namespace zorel::test
