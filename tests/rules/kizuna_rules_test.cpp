// Bonds in play: which bond two officers form next, who may offer one, marriage, sworn groups
// joined by rule with their announcements, the announcements for the player's officer and the
// favour of an assistant after a joint work.
#include "rules/kizuna_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "rules/bonds.h"
#include "rules/bushou_relations.h"
#include "rules/random.h"
#include "sound/sound_entry.h"
#include "tests/rules/officer_life_fixture.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

// Runs the bond rules in a scripted world and checks what they leave in the officers' records, the
// player's table and the logs. The fixture writes a small table of bond records and replaces one
// frame callback with a counter, so a test can tell whether a cut-in ran with the front window up.
// The tests set closeness, slots and timers, call a rule and read the result back. The record
// indexes used throughout carry the kinds and levels that SetUp gives them.
constexpr int kBond = 30;   // kind 0, level 2
constexpr int kFirst = 40;  // kind 0, level 0
constexpr int kA = W::kWander;
constexpr int kB = 50;

// The frames run while the still-background manager's front window is up.
int g_frontFrames = 0;
// The step that was installed before SetUp put CountFrontFrame in its place; TearDown hands it
// back.
void (*g_chainedMessageStep)() = nullptr;
// Stands in for the installed message step: it counts the call if the front window is visible,
// then passes on to the saved step so that its work still happens. Without a manager nothing is
// counted.
void CountFrontFrame() {
    if (const CStillBgWinMgr* stills = GetStillBgWinMgr(); stills != nullptr && stills->frontWindow.visible != 0)
        ++g_frontFrames;
    if (g_chainedMessageStep != nullptr) g_chainedMessageStep();
}

class KizunaTest : public OfficerLifeTest {
protected:
    // The cut-ins' frames pace themselves on this clock, without waiting.
    ScopedManualClock clock_;
    void SetUp() override {
        OfficerLifeTest::SetUp();
        g_frontFrames = 0;
        frame_services::FrameServices services = frame_services::GetFrameServices();
        // Saved before the slot is overwritten. In the other order the counter would save its own
        // address and call itself without end.
        g_chainedMessageStep = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &CountFrontFrame;
        frame_services::InstallFrameServices(services);
        world.AddFree(kB, W::kLuoyang);
        SetRecord(kBond, 0, 2);
        SetRecord(kFirst, 0, 0);
        SetRecord(1, 0, 1);
        SetRecord(2, 0, 1);
        SetRecord(21, 0, 3);
        SetRecord(kKizunaSpouse, 1, 4);
        SetRecord(kKizunaSworn, 1, 4);
        SetRecord(60, 1, 3);
        Load({{13108, "o0 o1"}, {13110, "o0 o1"}, {13295, "o0 o1"}, {13033, "o0 o1"}, {13034, "o0 o1"},
              {13035, "o0 o1"}, {13048, "o0 o1"}});
        StartCallLog();
    }
    // Undoes SetUp in reverse and leaves the base fixture for last. The saved step has to go back,
    // or later tests would keep running the counter.
    void TearDown() override {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.handleOneWindowMessage = g_chainedMessageStep;
        frame_services::InstallFrameServices(services);
        StopCallLog();
        OfficerLifeTest::TearDown();
    }
    // Both values are narrowed to a byte, so they must lie in 0 to 255, and the index must be a
    // valid position in the table.
    void SetRecord(int index, int kind, int level) {
        world.Game().kizunas[static_cast<std::size_t>(index)].bondState = static_cast<std::uint8_t>(kind);
        world.Game().kizunas[static_cast<std::size_t>(index)].bondGrade = static_cast<std::uint8_t>(level);
    }
    // Enters the bond on both sides, in slot 0 each time, so one officer can hold only one bond
    // made this way.
    void Bond(int a, int b, int index) {
        world.SetBond(a, 0, b, index);
        world.SetBond(b, 0, a, index);
    }
};

TEST_F(KizunaTest, NextBondByKindLevelAndCloseness) {
    world.AddFree(610, W::kLuoyang);
    world.AddFree(283, W::kLuoyang);
    struct Row {
        const char* what;
        int a;
        int b;
        int bond;        // -1: none
        int closeness;   // b toward a
        // -1 leaves the choice to the rule. Another value asks for that record: in the second row
        // 60 comes back although the closeness is 0.
        int requested;
        int next;
    };
    const std::vector<Row> rows = {
        {"no bond", kA, kB, -1, 80, -1, -1},
        {"a requested record", kA, kB, kBond, 0, 60, 60},
        {"level 0 at its ceiling of 90", kA, kB, kFirst, 90, -1, 1},
        {"level 0 below its ceiling", kA, kB, kFirst, 89, -1, -1},
        {"level 2 at 100", kA, kB, kBond, 100, -1, 2},
        {"610 and 283", 610, 283, kBond, 100, -1, 21},
        {"283 and 610", 283, 610, kBond, 100, -1, 21},
        {"a bond of kind 1", kA, kB, 60, 100, -1, -1},
        {"record 2", kA, kB, 2, 100, -1, -1},
    };
    for (const Row& row : rows) {
        // Clears all four officers and not just the row's pair, because a bond left by an earlier
        // row would change the answer for this one.
        for (int id : {kA, kB, 610, 283}) world.Officer(id).kizunaId.fill(0xFF);
        if (row.bond >= 0) Bond(row.a, row.b, row.bond);
        // The mark runs from b to a, against the argument order of the call below. With kFirst, a
        // mark of 90 gives record 1 and a mark of 89 gives -1.
        world.SetIntimacyMark(row.b, row.a, row.closeness);
        EXPECT_EQ(GetNextKizunaKind(Rec(row.a), Rec(row.b), row.requested), row.next) << row.what;
    }
}

// The values 79 and 80 show that the bound is inclusive. The mark of 80 then stays set, so when kA
// is refused further down, closeness is not the cause.
TEST_F(KizunaTest, AFirstBondNeedsTheCeilingOf80) {
    world.SetIntimacyMark(kA, kB, 79);
    EXPECT_FALSE(CanFormKizunaWith(Rec(kA), Rec(kB)));
    world.SetIntimacyMark(kA, kB, 80);
    EXPECT_TRUE(CanFormKizunaWith(Rec(kA), Rec(kB)));
    // With the player's officer only while one of his timers runs for the other.
    world.SetPlayer(kB);
    EXPECT_FALSE(CanFormKizunaWith(Rec(kA), Rec(kB)));
    // Starts a timer between kA and the player's officer kB, after which the call that was just
    // refused succeeds.
    world.Game().player.SetDayStampA(kA, 10);
    EXPECT_TRUE(CanFormKizunaWith(Rec(kA), Rec(kB)));
    EXPECT_FALSE(CanFormKizunaWith(Rec(kB), Rec(kA))) << "never from the player's officer";
    // Full bond slots refuse.
    world.SetPlayer(-1);
    // Fills the six slots of kB with partners 60 to 65. One free slot would let the offer through.
    for (int slot = 0; slot < 6; ++slot) world.SetBond(kB, slot, 60 + slot, kBond);
    EXPECT_FALSE(CanFormKizunaWith(Rec(kA), Rec(kB)));
}

TEST_F(KizunaTest, MarriageRemovesTheBond) {
    world.SetSex(kB, 1);
    Bond(kA, kB, kBond);
    ApplyKizunaKind(Rec(kA), Rec(kB), kKizunaSpouse);
    EXPECT_TRUE(AreSpouses(Rec(kA), Rec(kB)));
    // Slot 0 is empty on both sides, yet the pair lookup below still reports the marriage, so that
    // answer cannot come from this slot.
    EXPECT_EQ(world.Officer(kA).GetKizunaPartnerId(0), -1);
    EXPECT_EQ(world.Officer(kB).GetKizunaPartnerId(0), -1);
    EXPECT_EQ(GetBushouKizunaId(Rec(kA), Rec(kB)), kKizunaSpouse);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// Two sworn groups of two in the player's force join by rule: one group of four under the
// eldest (here the lowest id), each new pair across them announced in the history.
TEST_F(KizunaTest, TwoGroupsOfTwoJoinAndEveryNewPairIsAnnounced) {
    world.SetPlayer(W::kXun);
    // Builds only the second group, Dian and Li. Xiahou and Cao Ren are already sworn in the
    // fixture's world.
    world.SetSwornGroup(W::kDian, W::kDian);
    world.SetSwornGroup(W::kLi, W::kDian);
    // Gives this one pair an earlier bond, which sets its history entry apart from the others.
    Bond(W::kXiahou, W::kDian, kBond);
    EXPECT_TRUE(TryFormBushouKizuna(Rec(W::kXiahou), Rec(W::kDian), kKizunaSworn, false, false, true));
    for (int id : {W::kXiahou, W::kCaoRen, W::kDian, W::kLi}) EXPECT_EQ(world.Officer(id).swornGroupId, W::kXiahou) << id;
    // Two times two makes four pairs across the groups. Officers 12 and 13 already had kBond and
    // get 13110; 12 with 15, 14 with 13 and 14 with 15 had no bond and get 13108. The order of the
    // entries is checked too.
    EXPECT_EQ(History(), (Log{"13110 12 13", "13108 12 15", "13108 14 13", "13108 14 15"}));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(KizunaTest, ANewSwornGroupRestoresTheBackgroundItFaded) {
    CStillBgWinMgr& stills = *GetStillBgWinMgr();
    stills.AttachToFrame();
    (void)stills.PushBackground(4, 0);
    // Hidden beforehand, so a window found visible afterwards must have been left up by the call.
    stills.frontWindow.SetVisible(false);
    FormBushouKizuna(Rec(kA), Rec(kB), kKizunaSworn, true, false);
    EXPECT_EQ(world.Officer(kA).swornGroupId, world.Officer(kB).swornGroupId);
    EXPECT_GE(world.Officer(kA).swornGroupId, 0);
    EXPECT_EQ(stills.frontWindow.visible, 0) << "the front window down again";
    // A background pushed for the cut-in and not taken off again would show up here as a second
    // entry.
    ASSERT_EQ(stills.stack.size(), 1u);
    EXPECT_EQ(stills.stack.back().id, 4);
    stills.DetachFromFrame();
}

TEST_F(KizunaTest, WithoutABackgroundOrACutInTheFrontWindowStaysDown) {
    CStillBgWinMgr& stills = *GetStillBgWinMgr();
    stills.AttachToFrame();
    stills.frontWindow.SetVisible(false);
    // The fourth argument asks for the cut-in, but the stack is still empty, so no frame may show
    // the front window.
    FormBushouKizuna(Rec(kA), Rec(kB), kBond, true, false);
    EXPECT_EQ(g_frontFrames, 0) << "a cut-in with no background";
    (void)stills.PushBackground(4, 0);
    // Uses a fresh pair, since the call above has already bonded kA and kB. The counter is not
    // cleared in between and must still be 0.
    FormBushouKizuna(Rec(W::kXun), Rec(W::kDian), kBond, false, false);
    EXPECT_EQ(g_frontFrames, 0) << "a background and no cut-in";
    stills.DetachFromFrame();
}

TEST_F(KizunaTest, TwoGroupsOfThreeAreRefused) {
    // Li brings Xiahou's group to three. Joined with the other three it would make six, where the
    // accepted case above makes four.
    world.SetSwornGroup(W::kLi, W::kWeiOath);
    Bond(W::kXiahou, W::kGuan, kBond);
    EXPECT_FALSE(TryFormBushouKizuna(Rec(W::kXiahou), Rec(W::kGuan), kKizunaSworn, false, false, true));
    // A refusal must leave no trace: both groups keep their ids and the history stays empty.
    EXPECT_EQ(world.Officer(W::kGuan).swornGroupId, W::kPeachOath);
    EXPECT_EQ(world.Officer(W::kLi).swornGroupId, W::kWeiOath);
    EXPECT_TRUE(History().empty());
}

TEST_F(KizunaTest, ANewBondWithThePlayersOfficer) {
    world.SetPlayer(W::kXun);
    CStillBgWinMgr& stills = *GetStillBgWinMgr();
    stills.AttachToFrame();
    (void)stills.PushBackground(4, 0);
    stills.frontWindow.SetVisible(false);
    // Cleared once the window is set up, so the count covers only what follows.
    g_frontFrames = 0;
    StartSoundLog();
    FormBushouKizuna(Rec(W::kXun), Rec(W::kDian), kBond, true, true);
    EXPECT_EQ(world.Game().player.GetKizunaWithPlayer(W::kDian), kBond);
    EXPECT_EQ(GetBushouKizunaId(Rec(W::kDian), Rec(W::kXun)), kBond);
    // The new bond's cut-in played (its sound), then the relationship screen.
    const std::vector<std::string> sounds = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("Se 138")), 1);
    // 11 and 13 are the two officers and 30 is kBond.
    EXPECT_EQ(TakeCallLog(), (Log{"OpenSocialWndOnPair 11 13 0 -1 30", "RunSocialWnd"}));
    EXPECT_GT(g_frontFrames, 0) << "the cut-in over the front window";
    EXPECT_EQ(stills.frontWindow.visible, 0);
    stills.DetachFromFrame();
    // Dian (13) comes before the player's officer (11), although the call named them the other way
    // round.
    EXPECT_EQ(History(), (Log{"13108 13 11"}));
    EXPECT_TRUE(world.Officer(W::kDian).KnowsBushou(W::kXun));
    // Raised later: the strengthening cut-in for the player's officer, 13110 in the history.
    world.SetIntimacyMark(W::kDian, W::kXun, 100);
    (void)TakeCallLog();
    // With -1 the pair moves on by rule: from kBond at closeness 100 to record 2, as in the table
    // of the first test.
    EXPECT_TRUE(TryFormBushouKizuna(Rec(W::kDian), Rec(W::kXun), -1, true, false, true));
    EXPECT_EQ(world.Game().player.GetKizunaWithPlayer(W::kDian), 2);
    EXPECT_TRUE(TakeCallLog().empty()) << "the other officer comes first: no cut-in";
    EXPECT_EQ(History().back(), "13110 13 11");
}

// Trait 4 always grants the favour. Trait 0 depends on a roll seeded by the day and the officer,
// so the test repeats the same roll and expects a favour below 20 of 100.
TEST_F(KizunaTest, AnAssistantGrowsFondByTrait) {
    world.SetPlayer(W::kXun);
    world.SetDay(40);
    for (int trait : {4, 0}) {
        int fond = 0;
        for (int id : {W::kDian, W::kCaoRen, W::kLi, W::kXiahou, W::kBian, W::kPi, W::kQing, W::kRui}) {
            world.Officer(id).profileCodeA = static_cast<std::uint8_t>(trait);
            const bool expected = trait == 4 || SeededRandomOfDay(100, id, 0, 0, 0, 0) < 20;
            EXPECT_EQ(RollAssistantFavour(Rec(id), Rec(W::kXun), false, 0), expected) << trait << " " << id;
            // A granted favour on day 40 sets the timer to 70, which is 30 days ahead; a failed
            // roll leaves it at 0.
            EXPECT_EQ(world.Game().player.GetDayStampA(static_cast<unsigned>(id)), expected ? 70 : 0) << id;
            // Cleared so that the second trait, and the shown favour at the end, start without a
            // running timer.
            world.Game().player.dayStampA[static_cast<std::size_t>(id)] = 0;
            fond += expected ? 1 : 0;
        }
        if (trait == 4) {
            EXPECT_EQ(fond, 8);
        }
    }
    // Shown: the voice, the speech and, for a first favour, the history entry.
    world.Officer(W::kDian).profileCodeA = 4;
    EXPECT_TRUE(RollAssistantFavour(Rec(W::kDian), Rec(W::kXun), true, 0));
    EXPECT_EQ(History(), (Log{"13035 13 11"}));
    EXPECT_FALSE(RollAssistantFavour(Rec(W::kXun), Rec(W::kDian), false, 0)) << "only with the player's officer as worker";
}

}  // namespace
}  // namespace zorel::test
