// Punishment: renown, the named officer, goodwill toward the captives' forces and the treasures of
// the dead, through the dialog and the computer's road.
#include "command/shobatsu_command.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "rules/bushou_getters.h"
#include "rules/gundan_rules.h"
#include "rules/player.h"
#include "tests/rules/command_fixture.h"
#include "dialogs/shobatsu_dlg.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Fixture for punishment. Decide() and DecideInDialog() both fill a CCmdShobatsuParam, copy it
// into a CCmdShobatsuExec and run that; they differ in who makes the choice, the caller beforehand
// or the dialog double during the run. Decision 0 is death, 1 is release and 2 cancels; group 0 is
// the captives and 1 the force's own officers.
class ShobatsuTest : public CommandRulesTest {
protected:
    static constexpr int kPlain = 60;    // 60-62 serve Wei in Xuchang without a post
    static constexpr int kCaptive = 63;  // 63-66 are held in Xuchang, of no force

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11500; id <= 11517; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[11517] = "M11517 {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        for (const int corps : {W::kWeiMain, W::kWeiEast, W::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        for (int id = kPlain; id < kPlain + 3; ++id) (void)world.AddServing(id, W::kWeiMain, W::kXuchang);
        for (int id = kCaptive; id < kCaptive + 4; ++id) (void)world.AddInState(id, 4, W::kXuchang);
        // A round starting renown, so that the expected 700 and 1080 can be read as a loss of 300
        // and a gain of 80.
        world.Officer(W::kCao).repute[0] = 1000;
        (void)TakeMessageLog();
    }
    void TearDown() override {
        // The tests give a corps to no other captives than these two. One still held at the end
        // goes back to 255 before the base class cleans up.
        for (const int id : {static_cast<int>(W::kLu), static_cast<int>(kCaptive)})
            if (world.Officer(id).GetState() == 4) world.Officer(id).gundanId = 255;
        InstallShobatsuDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    // Lu, held in Xuchang, as a captive of Shu's main corps (until he is freed or the test ends).
    void MakeLuShus() { world.Officer(W::kLu).gundanId = W::kShuMain; }

    // The computer's road: the chosen officers, the decision and the group.
    bool Decide(int ruler, std::initializer_list<int> chosen, int decision, int group) {
        CCmdShobatsuParam a;
        a.actorId = ruler;
        for (const int id : chosen) (void)a.chosenList.push_back(&world.Officer(id));
        a.punishKind = decision;
        a.listKind = group;
        // Refresh must follow the chosen officers: for an actor who is not the player, an empty
        // list resets the candidate and its actor becomes -1.
        a.Refresh();
        CCmdShobatsuExec b;
        b.CopyFrom(a);
        return b.Run();
    }
    // The player's road: the dialog marks the officers and presses the decision.
    bool DecideInDialog(std::vector<int> chosen, int decision, int group) {
        CCmdShobatsuParam a;
        a.actorId = GetPlayerBushouId();
        // Nobody is chosen yet. That is allowed here because the actor is the player, and the
        // double adds the officers during Run().
        a.Refresh();
        CCmdShobatsuExec b;
        b.CopyFrom(a);
        // The values are captured by copy because the double stays installed after this function
        // returns, and references to its arguments would then dangle.
        InstallShobatsuDialogDouble([this, chosen, decision, group](CCmdShobatsuParam& c) {
            for (const int id : chosen) (void)c.chosenList.push_back(&world.Officer(id));
            c.punishKind = decision;
            c.listKind = group;
            return decision != 2;
        });
        return b.Run();
    }
    // Keeps the spoken lines and notices in their order and drops other log lines, such as
    // questions. rfind at position 0 tests how a line begins.
    [[nodiscard]] static std::vector<std::string> Speeches(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("Speaker ", 0) == 0 || line.rfind("Message ", 0) == 0) out.push_back(line);
        return out;
    }
    // The hold state decides what happens when the owner dies: 1 passes to the force, 2 does not.
    // The place starts as 255, so finding Wei there later shows that the treasure moved.
    CItem& Item(int id, int state, int owner) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.itemKind = 4;
        item.holdState = static_cast<std::uint8_t>(state);
        item.ownerId = static_cast<std::uint16_t>(owner);
        item.holderPlace = 255;
        return item;
    }
};

TEST_F(ShobatsuTest, RenownByDecisionAndGroup) {
    const struct {
        const char* what;
        std::vector<int> chosen;
        int decision;
        int group;
        int renown;
    } cases[] = {
        {"three officers put to death", {kPlain, kPlain + 1, kPlain + 2}, 0, 1, 700},
        {"four captives set free", {kCaptive, kCaptive + 1, kCaptive + 2, kCaptive + 3}, 1, 0, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, since the first one leaves 700 behind.
        world.Officer(W::kCao).repute[0] = 1000;
        CCmdShobatsuParam k;
        k.actorId = W::kCao;
        for (const int id : c.chosen) (void)k.chosenList.push_back(&world.Officer(id));
        k.punishKind = c.decision;
        k.listKind = c.group;
        // Apply() is called directly, without Refresh() or Run(). Each death costs 100 renown,
        // 1000 - 3 * 100 = 700, and each release brings 20, 1000 + 4 * 20 = 1080.
        k.Apply();
        EXPECT_EQ(world.Officer(W::kCao).repute[0], c.renown);
        for (const int id : c.chosen) EXPECT_NE(world.Officer(id).GetState(), c.decision == 0 ? 3 : 4);
    }
}

// However many are chosen, one officer speaks. In the first two cases he is the second in the
// list, so the order of choosing does not decide it. Each case takes other officers, as those
// released before have already left.
TEST_F(ShobatsuTest, TheNamedOfficer) {
    world.SetPlayer(W::kCao);
    const struct {
        const char* what;
        std::vector<int> chosen;
        int group;
        std::vector<std::string> said;
    } cases[] = {
        {"the lowest post of the force", {kPlain, W::kXun}, 1, {"Speaker 11 "}},
        {"a captive of no force after the force's officers", {kCaptive, kPlain + 1}, 0, {"Speaker 61 "}},
        {"a captive alone", {kCaptive + 1}, 0, {"Speaker 64 M11512"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (void)TakeMessageLog();
        ASSERT_TRUE(DecideInDialog(c.chosen, 1, c.group));
        const std::vector<std::string> said = Speeches(TakeMessageLog());
        ASSERT_EQ(said.size(), c.said.size());
        // The blank after the number belongs to the expected start, so that "Speaker 11 " cannot
        // match a speaker 110.
        for (std::size_t i = 0; i < said.size(); ++i) EXPECT_EQ(said[i].rfind(c.said[i], 0), 0u) << said[i];
    }
}

TEST_F(ShobatsuTest, AnOfficerWithoutAPostIsNeverNamedButStillLeaves) {
    world.SetPlayer(W::kCao);
    // 255 stands for no post. He gets no speech and no history entry, yet he must still lose his
    // force and have Cao as his partner.
    world.Officer(kPlain).post = 255;
    const int before = world.Game().state.jishouCount;
    ASSERT_TRUE(DecideInDialog({kPlain}, 1, 1));
    EXPECT_TRUE(Speeches(TakeMessageLog()).empty());
    EXPECT_EQ(world.Game().state.jishouCount, before);
    EXPECT_EQ(GetBushouForceIdById(kPlain), -1);
    EXPECT_EQ(world.Officer(kPlain).partnerId, W::kCao);
}

TEST_F(ShobatsuTest, ABondedCaptiveFreedRaisesTheGoodwill) {
    CForce& wei = world.Force(W::kWei);
    // The cast makes both tuples the same type, which the list in the loop needs. The first case
    // adds one point, 5 to 6; the second shows that goodwill stops at 10. It uses another captive,
    // because Lu is already free.
    for (const auto& [captive, before, after] : {std::tuple{static_cast<int>(W::kLu), 5, 6}, std::tuple{kCaptive, 10, 10}}) {
        SCOPED_TRACE(before);
        world.Officer(captive).gundanId = W::kShuMain;
        world.SetSwornGroup(captive, W::kPeachOath);
        (void)wei.SetDiploValue3(W::kShu, before);
        ASSERT_TRUE(Decide(W::kCao, {captive}, 1, 0));
        EXPECT_EQ(wei.GetDiploValue3(W::kShu), after);
        EXPECT_EQ(GetBushouForceIdById(static_cast<std::uint32_t>(captive)), W::kShu);  // back in his force
    }
}

TEST_F(ShobatsuTest, GoodwillWithoutABondStaysAndTheRulerStillWarms) {
    MakeLuShus();
    CForce& wei = world.Force(W::kWei);
    (void)wei.SetDiploValue3(W::kShu, 5);
    // Set to 0 so that any rise shows. Without the sworn group the goodwill between the forces
    // stays at 5, but Liu himself still thinks better of Cao.
    world.Officer(W::kLiu).intimacy[W::kCao] = 0;
    ASSERT_TRUE(Decide(W::kCao, {W::kLu}, 1, 0));
    EXPECT_EQ(wei.GetDiploValue3(W::kShu), 5);
    EXPECT_GT(world.Officer(W::kLiu).intimacy[W::kCao], 0);
}

TEST_F(ShobatsuTest, ABondedCaptivesDeathEndsTheGoodwill) {
    MakeLuShus();
    world.SetSwornGroup(W::kLu, W::kPeachOath);
    CForce& wei = world.Force(W::kWei);
    (void)wei.SetDiploValue3(W::kShu, 5);
    ASSERT_TRUE(Decide(W::kCao, {W::kLu}, 0, 0));
    // The death of a sworn captive does not take off a single point but drops the goodwill from 5
    // straight to 0.
    EXPECT_EQ(wei.GetDiploValue3(W::kShu), 0);
}

TEST_F(ShobatsuTest, TheTreasuresOfTheDeadReachTheForce) {
    Item(0, 1, kPlain);
    Item(1, 1, kPlain);
    Item(2, 2, kPlain);  // never changes hands
    // With Liu as the player, Cao's decision is the computer's, so the treasures move without a
    // notice.
    world.SetPlayer(W::kLiu);
    ASSERT_TRUE(Decide(W::kCao, {kPlain}, 0, 1));
    EXPECT_EQ(world.Officer(kPlain).GetState(), 5);
    EXPECT_EQ(world.Game().items[0].holderPlace, W::kWei);
    EXPECT_EQ(world.Game().items[1].holderPlace, W::kWei);
    EXPECT_NE(world.Game().items[2].holderPlace, W::kWei);
    EXPECT_TRUE(Speeches(TakeMessageLog()).empty());  // no dialog: no notice

    world.SetPlayer(W::kCao);
    Item(3, 1, kPlain + 1);
    Item(4, 2, kPlain + 1);
    (void)TakeMessageLog();
    ASSERT_TRUE(DecideInDialog({kPlain + 1}, 0, 1));
    const std::vector<std::string> said = Speeches(TakeMessageLog());
    // Asserted and not just expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(said.empty());
    // Officer 61 owns two treasures, but the notice counts only item 3; item 4 is in state 2. It
    // comes last, after the other speeches.
    EXPECT_EQ(said.back(), "Message M11517 1");  // the one that moves
    EXPECT_EQ(world.Game().items[3].holderPlace, W::kWei);
}

TEST_F(ShobatsuTest, CandidateModesAndNothingToDo) {
    world.SetPlayer(W::kXun);
    CCmdShobatsuParam a;
    a.actorId = W::kCao;
    a.Refresh();
    EXPECT_EQ(a.mode, 3);  // no chosen officers: reset
    EXPECT_EQ(a.actorId, -1);
    (void)a.chosenList.push_back(&world.Officer(W::kXun));
    // The reset above wiped the actor, so he has to be set again. With the player's own officer
    // among the chosen the mode is 1.
    a.actorId = W::kCao;
    a.Refresh();
    EXPECT_EQ(a.mode, 1);
    EXPECT_EQ(a.step, 2);
    // Only the list changes here: without the player's officer in it, the same actor gives mode 2.
    a.chosenList.clear();
    (void)a.chosenList.push_back(&world.Officer(kPlain));
    a.Refresh();
    EXPECT_EQ(a.mode, 2);

    world.SetPlayer(W::kCao);
    CCmdShobatsuParam p;
    p.actorId = W::kCao;
    p.Refresh();
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.captiveList.size(), 5u);  // Lu and the four
    EXPECT_FALSE(p.retainerList.empty());
    // The ruler must not be offered as one of his own officers to punish.
    for (const CBushou* o : p.retainerList) EXPECT_NE(o->id, W::kCao);

    // A reset candidate and a cancelled dialog change nothing.
    CCmdShobatsuParam reset;
    // Doing nothing has two results: true for the reset candidate, false for the cancelled dialog.
    EXPECT_TRUE(reset.Run());
    EXPECT_FALSE(DecideInDialog({kPlain}, 2, 1));
    EXPECT_EQ(GetBushouForceIdById(kPlain), W::kWei);
    EXPECT_EQ(world.Officer(W::kCao).repute[0], 1000);

    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(CCmdShobatsuExec::CanExecute(W::kCao, reason));
    EXPECT_FALSE(CCmdShobatsuExec::CanExecute(W::kWander, reason));
    EXPECT_STREQ(reason, "M11500");
}

}  // namespace
}  // namespace zorel::test
