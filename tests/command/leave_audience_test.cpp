// Leaving the force and the audience with the ruler: what leaving costs and who hears of it, the
// ruler's ruling and what an audience changes.
#include "command/leave_audience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "screens/commands/player_dispatch.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/officer_meetings.h"
#include "tests/rules/command_fixture.h"
#include "text/message_manager.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Shared ground for both commands: CCmdShupponExec, by which an officer leaves his force, and
// CCmdEkkenExec, the audience. Each test names the player's officer itself, since who the player
// is decides whether questions and messages appear.
class LeaveAudienceTest : public CommandRulesTest {
protected:
    static constexpr int kApplicant = 50;
    static constexpr int kOtherCity = 5;

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        // Every id in the range gets its own number as text, so a test can tell from the message
        // log which message was shown. The ids have five digits each, so none can be found inside
        // another.
        for (int id = 12353; id <= 12508; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // Has to follow the loop, which also covers 12498 and would overwrite this text.
        messages[12498] = "AWAY";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        // Shu with six officers to its one city is not short of officers.
        for (int id = 60; id < 63; ++id) (void)world.AddServing(id, W::kShuMain, W::kXinye);
        (void)world.AddFree(kApplicant, W::kXinye);
        zorel::test::BeginStillWatchCase();
        // Begins without scripted answers; a test that expects a question supplies its own. The
        // logs are then started and emptied, so that nothing from the set-up counts in a test.
        SetQuestionAnswers({});
        StartCallLog();
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        StopCallLog();
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }

    // A running total, so tests compare it before and after a command instead of expecting a fixed
    // value. The cast is needed because world is const inside this const method; the count is just
    // read.
    [[nodiscard]] int HistoryCount() const { return const_cast<TestWorld&>(world).Game().state.jishouCount; }
    // A partial match in any line is enough. An empty log gives false.
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& text) {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Init takes the applicant from the current player's officer, so SetPlayer must come before
    // this call. Without a player the applicant is -1.
    CCmdEkkenExec Audience() {
        CCmdEkkenExec e;
        e.Init();
        return e;
    }
};

// ---------------------------------------------------------------------------------------------
// Leaving

TEST_F(LeaveAudienceTest, RenownLossFollowsTheFirstValue) {
    // The loss is the distance from the first value down to -500, held between 0 and 500: -200
    // loses 300 and 0 loses 500, while 3000 stops at 500 and anything at or below -500 loses
    // nothing.
    const struct {
        int renown;
        int loss;
    } cases[] = {{-200, 300}, {-600, 0}, {-500, 0}, {0, 500}, {3000, 500}, {-6000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renown);
        EXPECT_EQ(GetShupponRenownLoss(c.renown), c.loss);
    }
    CBushou& li = world.Officer(W::kLi);
    // The first value alone sets the loss, here 300, and the same amount then comes off all three:
    // -200 becomes -500, 1000 becomes 700, and -4900 would reach -5200 but stops at the floor of
    // -5000.
    li.repute = {-200, 1000, -4900};
    CCmdShupponExec leave(W::kLi);
    ASSERT_TRUE(leave.Confirm());
    EXPECT_TRUE(leave.Run());
    EXPECT_EQ(li.repute[0], -500);
    EXPECT_EQ(li.repute[1], 700);
    EXPECT_EQ(li.repute[2], -5000);
}

TEST_F(LeaveAudienceTest, AComputerOfficerLeavesAnotherForceSilently) {
    world.SetPlayer(W::kGuan);
    // The player's Guan serves a different force than Li, so no message or sound is due in any
    // case. What varies is whether the departure enters the history: being prominent or being
    // close to the player's officer is enough by itself.
    const struct {
        const char* what;
        bool prominent;
        bool close;
        bool history;
    } cases[] = {
        {"unknown to the player", false, false, false},
        {"prominent", true, false, true},
        {"close to the player's officer", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBushou& li = world.Officer(W::kLi);
        li.baseAbility[0] = c.prominent ? 100 : 50;
        world.SetIntimacyMark(W::kLi, W::kGuan, c.close ? 90 : 0);
        // Read anew for each case, because the cases share one world and the entries of earlier
        // ones remain.
        const int before = HistoryCount();
        CCmdShupponExec leave(W::kLi);
        EXPECT_EQ(leave.asked, 0);
        ASSERT_TRUE(leave.Confirm());
        EXPECT_TRUE(leave.Run());
        EXPECT_EQ(GetBushouForceIdById(W::kLi), -1);
        EXPECT_EQ(li.partnerId, W::kCao);
        EXPECT_EQ(HistoryCount() - before, c.history ? 1 : 0);
        EXPECT_TRUE(TakeMessageLog().empty());
        EXPECT_TRUE(TakeSoundLog().empty());
        // Puts Li back into service for the next case; an officer without a force would already
        // fail at Confirm.
        world.AddServing(W::kLi, W::kWeiMain, W::kChenliu);
    }
}

// Zhang belongs to the player's force but is not the player's own officer. M12354 is therefore
// shown without M12355, which appears in the next test, where the player's officer himself leaves.
TEST_F(LeaveAudienceTest, AnOfficerOfThePlayersForceLeavesWithARefusalSound) {
    world.SetPlayer(W::kGuan);
    const int before = HistoryCount();
    CCmdShupponExec leave(W::kZhang);
    ASSERT_TRUE(leave.Confirm());
    EXPECT_TRUE(leave.Run());
    EXPECT_EQ(HistoryCount() - before, 1);
    const std::vector<std::string> messages = TakeMessageLog();
    EXPECT_TRUE(Logged(messages, "M12354"));
    EXPECT_FALSE(Logged(messages, "M12355"));
    EXPECT_TRUE(Logged(TakeSoundLog(), "10"));
}

TEST_F(LeaveAudienceTest, ThePlayersOfficerIsAskedThroughTheDispatcher) {
    world.SetPlayer(W::kZhang);
    // Starts from 0, so that the ruler's cooling towards Zhang shows as a negative value at the
    // end.
    world.Officer(W::kLiu).intimacy[W::kZhang] = 0;
    SetQuestionAnswers({false});
    // The dispatcher's result is true when the player says no and nothing happens, and false once
    // the command was carried out. The audience, command 240, answers in the same way.
    EXPECT_TRUE(RunPlayerCommand(244));
    EXPECT_EQ(GetBushouForceIdById(W::kZhang), W::kShu);

    SetQuestionAnswers({true});
    (void)TakeMessageLog();
    EXPECT_FALSE(RunPlayerCommand(244));
    EXPECT_EQ(GetBushouForceIdById(W::kZhang), -1);
    const std::vector<std::string> messages = TakeMessageLog();
    EXPECT_TRUE(Logged(messages, "M12355"));
    EXPECT_TRUE(Logged(messages, "M12354"));
    EXPECT_LT(world.Officer(W::kLiu).intimacy[W::kZhang], 0);
}

// Two separate gates: Confirm turns away an officer who has no force, while CanExecute looks at
// the lock and supplies the reason text.
TEST_F(LeaveAudienceTest, NoForceNoLeavingAndTheLockBars) {
    CCmdShupponExec wanderer(W::kWander);
    EXPECT_FALSE(wanderer.Confirm());
    // The buffer starts non-empty, so the check for "" proves that CanExecute clears it when the
    // command is allowed.
    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(CCmdShupponExec::CanExecute(reason));
    EXPECT_STREQ(reason, "");
    world.SetLock(command_lock::kLeaveForce, true);
    EXPECT_FALSE(CCmdShupponExec::CanExecute(reason));
    EXPECT_STREQ(reason, "LOCKED");
}

// ---------------------------------------------------------------------------------------------
// The audience

TEST_F(LeaveAudienceTest, TheRulerMustLiveInTheApplicantsCity) {
    world.SetPlayer(kApplicant);
    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(Audience().CanExecute(reason));
    EXPECT_STREQ(reason, "");

    (void)world.AddCity(kOtherCity, W::kShuMain);
    // The applicant moves away while the ruler stays in Xinye. The refusal also fills the message
    // arguments with the ruler and his city, so the text can tell the player where to go.
    world.Officer(kApplicant).presentCityId = kOtherCity;
    EXPECT_FALSE(Audience().CanExecute(reason));
    EXPECT_STREQ(reason, "AWAY");
    EXPECT_EQ(GetMessageManager().ReferenceArg(MessageArgKind::Bushou, 0), W::kLiu);
    EXPECT_EQ(GetMessageManager().ReferenceArg(MessageArgKind::City, 0), W::kXinye);

    // The applicant is still in the wrong city here, so getting LOCKED and not AWAY shows that the
    // lock is looked at first.
    world.SetLock(command_lock::kAudience, true);
    EXPECT_FALSE(Audience().CanExecute(reason));
    EXPECT_STREQ(reason, "LOCKED");
}

TEST_F(LeaveAudienceTest, TheRulersRuling) {
    world.SetPlayer(kApplicant);
    // At distance 30 the ruler refuses by default, so an accepted case there is owed to the one
    // favourable value in its row. At distance 0 he accepts by default, so a refusal is owed to
    // the one adverse value. The threshold rows come in pairs on either side of the limit: 85 and
    // 84, 70 and 69, -31 and -30.
    const struct {
        const char* what;
        int distance;
        int ability;  // every ability, unless best is set
        int best;
        bool shortOfOfficers;
        bool bonded;
        bool linked;
        int intimacy;
        int forceState;
        bool accepted;
    } cases[] = {
        {"alike", 0, 50, 0, false, false, false, 0, 0, true},
        {"too far apart", 30, 50, 0, false, false, false, 0, 0, false},
        {"distance 20 is near enough", 20, 50, 0, false, false, false, 0, 0, true},
        {"round the circle", 140, 50, 0, false, false, false, 0, 0, true},
        {"one ability of 85", 30, 50, 85, false, false, false, 0, 0, true},
        {"one ability of 84", 30, 50, 84, false, false, false, 0, 0, false},
        {"a mean of 70", 30, 70, 0, false, false, false, 0, 0, true},
        {"a mean of 69", 30, 69, 0, false, false, false, 0, 0, false},
        {"a force short of officers", 30, 50, 0, true, false, false, 0, 0, true},
        {"sworn brothers", 30, 50, 0, false, true, false, 0, 0, true},
        {"the ruler's linked officer", 0, 50, 0, false, false, true, 0, 0, false},
        {"intimacy -31", 0, 50, 0, false, false, false, -31, 0, false},
        {"intimacy -30", 0, 50, 0, false, false, false, -30, 0, true},
        {"the player's standing 2", 0, 50, 0, false, false, false, 0, 2, false},
        {"the player's standing 4", 0, 50, 0, false, false, false, 0, 4, false},
        {"the player's standing 1", 0, 50, 0, false, false, false, 0, 1, true},
    };
    // Each pass sets all the inputs again, the neutral ones included, so that no case inherits a
    // bond, link or standing from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBushou& liu = world.Officer(W::kLiu);
        CBushou& a = world.Officer(kApplicant);
        liu.compatibility = 0;
        // With the ruler at 0, this value is the distance itself. 140 still counts as near,
        // because compatibility is measured round a circle and the shorter way is taken.
        a.compatibility = static_cast<std::uint8_t>(c.distance);
        // A best value raises one ability only: 85, 50, 50, 50 has a mean of 58.75, well under 70,
        // so the single ability has to carry the acceptance.
        SetAbilities(kApplicant, c.best > 0 ? c.best : c.ability, c.ability, c.ability, c.ability);
        // A second city for the same number of officers makes the force short of them. It is taken
        // away again at the end of the pass; otherwise the later cases would be accepted for this
        // reason.
        if (c.shortOfOfficers) (void)world.AddCity(kOtherCity, W::kShuMain);
        world.SetSwornGroup(kApplicant, c.bonded ? W::kPeachOath : -1);
        liu.linkedId4 = static_cast<std::int16_t>(c.linked ? kApplicant : -1);
        // The ruler's feeling towards the applicant, indexed by the applicant's id. The opposite
        // direction is what the audience itself changes in the tests below.
        liu.intimacy[kApplicant] = static_cast<std::int8_t>(c.intimacy);
        SetPlayerForceState(W::kShu, c.forceState);
        const CCmdEkkenExec e = Audience();
        EXPECT_EQ(e.asked, 1);
        EXPECT_EQ(e.rulerId, W::kLiu);
        EXPECT_EQ(e.Ruling(), c.accepted);
        if (c.shortOfOfficers) (void)world.AddCity(kOtherCity, TestWorld::kNone);
    }
}

TEST_F(LeaveAudienceTest, AnAcceptedAudienceMeetsTheRuler) {
    world.SetPlayer(kApplicant);
    world.Officer(kApplicant).intimacy[W::kLiu] = 0;
    SetQuestionAnswers({true});
    // Acquaintance is stored separately on each officer, so both sides are cleared here and both
    // are checked after the audience.
    world.Officer(kApplicant).SetKnowsBushou(W::kLiu, false);
    world.Officer(W::kLiu).SetKnowsBushou(kApplicant, false);
    StartSoundLog();
    EXPECT_FALSE(RunPlayerCommand(240));
    const std::vector<std::string> sound = TakeSoundLog();
    StopSoundLog();
    EXPECT_TRUE(Logged(sound, "Bgm 33")) << "the office's music";
    EXPECT_GT(world.Officer(kApplicant).intimacy[W::kLiu], 0);
    EXPECT_TRUE(world.Officer(kApplicant).KnowsBushou(W::kLiu) && world.Officer(W::kLiu).KnowsBushou(kApplicant))
        << "the two meet";
    const std::vector<std::string> messages = TakeMessageLog();
    EXPECT_TRUE(Logged(messages, "M12499"));
    EXPECT_TRUE(Logged(messages, "M12500"));
    EXPECT_FALSE(Logged(messages, "M12501"));  // the ruler receives him himself
    EXPECT_TRUE(Logged(messages, "M12506"));
    // The whole sequence is compared, so an additional, absent or reordered still fails the test
    // too.
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"none x1", "still 2 x8"}))
        << "the audience in Xinye's office";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
}

TEST_F(LeaveAudienceTest, ARefusedAudienceCools) {
    world.SetPlayer(kApplicant);
    world.Officer(kApplicant).intimacy[W::kLiu] = 0;
    // The link makes the ruler refuse although nothing else speaks against the applicant.
    world.Officer(W::kLiu).linkedId4 = kApplicant;
    SetQuestionAnswers({true});
    // False again: a refused audience has still taken place. The result tells whether the command
    // was carried out, not how the ruler decided.
    EXPECT_FALSE(RunPlayerCommand(240));
    EXPECT_LT(world.Officer(kApplicant).intimacy[W::kLiu], 0);
    EXPECT_TRUE(TakeCallLog().empty());
    const std::vector<std::string> messages = TakeMessageLog();
    EXPECT_TRUE(Logged(messages, "M12507"));
    EXPECT_TRUE(Logged(messages, "M12508"));

    // A no to the question ends it.
    SetQuestionAnswers({false});
    world.Officer(kApplicant).intimacy[W::kLiu] = 0;
    EXPECT_TRUE(RunPlayerCommand(240));
    // Declining the question costs nothing, unlike a refusal by the ruler.
    EXPECT_EQ(world.Officer(kApplicant).intimacy[W::kLiu], 0);
}

TEST_F(LeaveAudienceTest, TheFixedOfficersGroupsClear) {
    // The union of the officers named in both cases, so each run also checks those who must stay
    // untouched. The two lists of a case differ: with applicant 283, officer 610 loses his slots
    // but keeps his flag, and officer 277 the reverse.
    const int everyone[] = {283, 610, 94, 418, 277, 654, 354, 653};
    const struct {
        int applicant;
        std::vector<int> slotsCleared;
        std::vector<int> byteCleared;
    } cases[] = {
        {283, {283, 610, 94, 418}, {283, 277, 654}},
        {94, {610, 94, 418, 653}, {610, 94, 418, 653, 354}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applicant);
        for (const int id : everyone) {
            if (!world.Officer(id).IsValid()) (void)world.AddFree(id, W::kLuoyang);
            // Marker values are written again before each case, so a field cleared by the first
            // applicant cannot pass for one cleared by the second.
            world.Officer(id).memberId.fill(7);
            world.Officer(id).scenarioFlag = 1;
        }
        // The applicant has to be in the ruler's city for the command to be available, and equal
        // compatibility gives distance 0, which gets him accepted.
        world.Officer(c.applicant).presentCityId = W::kXinye;
        world.Officer(c.applicant).compatibility = world.Officer(W::kLiu).compatibility;
        world.SetPlayer(c.applicant);
        SetQuestionAnswers({true});
        EXPECT_FALSE(RunPlayerCommand(240));
        for (const int id : everyone) {
            SCOPED_TRACE(id);
            const bool slots = std::find(c.slotsCleared.begin(), c.slotsCleared.end(), id) != c.slotsCleared.end();
            const bool flag = std::find(c.byteCleared.begin(), c.byteCleared.end(), id) != c.byteCleared.end();
            EXPECT_EQ(world.Officer(id).memberId[0], slots ? -1 : 7);
            EXPECT_EQ(world.Officer(id).memberId[4], slots ? -1 : 7);
            EXPECT_EQ(world.Officer(id).scenarioFlag, flag ? 0 : 1);
        }
        // Sends the applicant back to where the officers added here started, so the next case
        // finds him away from the ruler's city.
        world.Officer(c.applicant).presentCityId = W::kLuoyang;
    }
}

TEST_F(LeaveAudienceTest, OutOfRangeRunsNothing) {
    CCmdEkkenExec e;
    e.Init();  // no player officer
    EXPECT_EQ(e.applicantId, -1);
    // With no applicant, Run gives up before showing any message.
    EXPECT_FALSE(e.Run());
    EXPECT_TRUE(TakeMessageLog().empty());
}

}  // namespace
}  // namespace zorel::test
