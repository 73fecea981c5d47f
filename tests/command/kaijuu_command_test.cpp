// Winning over a town: the visits an envoy needs and what they cost, the town picked when only
// one offers itself, the letter and the payment (into the purse when the player's officer goes),
// the refusals of the check, and no letter or payment for a refused proposal or a declined order.
#include "command/kaijuu_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ninmujou.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/command/stratagem_fixture.h"
#include "tests/rules/town_fixture.h"
#include "text/message_manager.h"
#include "dialogs/envoy_dlg.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kTown = 7;

class KaijuuTest : public StratagemTest {
protected:
    void SetUp() override {
        StratagemTest::SetUp();
        AddTown(kTown, 60);
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 10000;
        SetAbilities(W::kDian, 50, 50, 16, 50);  // a gain of 8
    }
    void TearDown() override {
        InstallEnvoyDialogDouble(nullptr);
        StratagemTest::TearDown();
    }
    // A town near Xuchang that belongs to ownerless Luoyang, with Wei's share.
    void AddTown(int id, int weiShare) { PlaceTestTown(world.Game(), id, W::kXuchang, W::kLuoyang, W::kLuoyang, {{W::kWei, weiShare}}); }
    // The caller's sequence: a first candidate refreshed, copied into the driver, Init, Run, and
    // the letter when Run says so.
    bool Call(int actor, int envoy, int town, bool answer) {
        InstallEnvoyDialogDouble([answer](std::string_view, void*) { return answer; });
        CCmdKaijuuParam first;
        first.actorId = actor;
        first.envoyId = envoy;
        first.targetTownId = town;
        first.Refresh();
        CCmdKaijuuExec run;
        run.CopyFrom(first);
        run.Init();
        mode = run.mode;
        const bool go = run.Run();
        if (go) run.IssueLetter();
        return go;
    }
    int mode = -1;
};

TEST_F(KaijuuTest, VisitsGainAndCost) {
    world.SetPlayer(W::kGuan);
    struct Case {
        int ability2, share, visits;
    };
    // The gain is half ability 2, at least 5 and at most what is left to win (at least 1).
    const Case cases[] = {{16, 60, 5}, {6, 60, 8}, {100, 80, 1}, {16, 0, 13}, {16, 100, 0}, {30, 99, 1}};
    for (const Case& c : cases) {
        world.Game().towns[kTown].share[0] = static_cast<std::uint8_t>(c.share);
        SetAbilities(W::kDian, 50, 50, c.ability2, 50);
        CCmdKaijuuParam p;
        p.actorId = W::kXiahou;
        p.envoyId = W::kDian;
        p.targetTownId = kTown;
        p.Refresh();
        EXPECT_EQ(p.GetVisits(W::kDian), c.visits) << c.ability2 << " " << c.share;
        EXPECT_EQ(p.visits, c.visits);
        EXPECT_EQ(p.remainingShare, 100 - c.share);
        EXPECT_EQ(p.GetDays(W::kDian), 2 * (0 + 10 * c.visits) + 30);
        const int gold = world.City(W::kPuyang).kin;
        const int letter = FindBushouNinmujou(W::kXiahou);
        CCmdKaijuuExec run;
        run.CopyFrom(p);
        run.IssueLetter();
        EXPECT_EQ(world.City(W::kPuyang).kin, gold - 300 * c.visits);
        EXPECT_EQ(Letter(letter).targetWord[2], 300 * c.visits);
        world.Officer(W::kDian).ninmujouId = -1;
        Letter(letter).Clear();
    }
    CCmdKaijuuParam none;
    EXPECT_EQ(none.GetVisits(W::kDian), 1) << "without a town";
}

TEST_F(KaijuuTest, TheComputersLetterForSixtyShareAndAGainOfEight) {
    world.SetPlayer(W::kGuan);
    const int letter = FindBushouNinmujou(W::kXiahou);
    StartCommandTrace();
    EXPECT_TRUE(Call(W::kXiahou, W::kDian, kTown, true));
    EXPECT_EQ(mode, 5);
    EXPECT_TRUE(Said(TakeCommandTrace()).empty());
    const CNinmujou& n = Letter(letter);
    EXPECT_EQ(n.letterKind, 25);
    EXPECT_EQ(n.targetWord[0], kTown);
    EXPECT_EQ(n.targetWord[2], 1500) << "5 visits";
    EXPECT_EQ(n.letterValue, kToday + 130) << "2 x (route + 50) + 30";
    EXPECT_EQ(n.letterWordA, 130);
    EXPECT_EQ(n.goalWord[0], 40);
    EXPECT_EQ(n.letterWordB, W::kXiahou);
    EXPECT_EQ(n.bushouId[0], W::kDian);
    EXPECT_EQ(world.Officer(W::kDian).ninmujouId, letter);
    EXPECT_EQ(world.City(W::kPuyang).kin, 10000 - 1500);
}

TEST_F(KaijuuTest, TheOnlyTownIsPickedBeforeTheDialog) {
    world.SetPlayer(W::kCao);
    int picked = -1;
    int step = -1;
    InstallEnvoyDialogDouble([&](std::string_view, void* candidate) {
        auto* c = static_cast<CCmdKaijuuExec*>(candidate);
        picked = c->targetTownId;
        step = c->step;
        c->envoyId = W::kXun;
        return true;
    });
    CCmdKaijuuParam first;
    first.actorId = W::kCao;
    first.Refresh();
    CCmdKaijuuExec run;
    run.CopyFrom(first);
    run.Init();
    EXPECT_EQ(run.mode, 8);
    EXPECT_EQ(run.townCount, 1);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(picked, kTown);
    EXPECT_EQ(step, 1);
    // With two towns nothing is chosen for the player.
    AddTown(8, 0);
    CCmdKaijuuExec two;
    two.actorId = W::kCao;
    two.Init();
    EXPECT_EQ(two.townCount, 2);
    two.PickTown();
    EXPECT_EQ(two.targetTownId, -1);
    EXPECT_EQ(two.step, 0);
}

TEST_F(KaijuuTest, ThePlayersOfficerSentPaysFromHisHomeCityIntoHisPurse) {
    // Xiahou orders Dian, the player's officer, who is away in Xuchang and accepts.
    world.SetPlayer(W::kDian);
    world.Officer(W::kDian).presentCityId = W::kXuchang;
    world.Game().player.money = 1000;
    EXPECT_TRUE(Call(W::kXiahou, W::kDian, kTown, true));
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(world.City(W::kPuyang).kin, 10000 - 1500);
    EXPECT_EQ(world.Game().player.money, 1000 + 1500);
    // A city short of gold pays what it has, and the purse and the letter take that.
    world.Officer(W::kDian).ninmujouId = -1;
    world.City(W::kPuyang).kin = 400;
    const int letter = FindBushouNinmujou(W::kXiahou);
    EXPECT_TRUE(Call(W::kXiahou, W::kDian, kTown, true));
    EXPECT_EQ(world.City(W::kPuyang).kin, 0);
    EXPECT_EQ(world.Game().player.money, 2500 + 400);
    EXPECT_EQ(Letter(letter).targetWord[2], 400);
}

TEST_F(KaijuuTest, TheRefusalsOfTheCheck) {
    world.SetPlayer(W::kGuan);
    char reason[64];
    EXPECT_TRUE(CCmdKaijuuExec::CanExecute(W::kCao, reason));
    for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 299;
    EXPECT_FALSE(CCmdKaijuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M10980 300");
    world.City(W::kChenliu).kin = 300;
    world.GiveLetter(600, 50, {W::kCaoRen});
    world.GiveLetter(601, 50, {W::kLi});
    EXPECT_FALSE(CCmdKaijuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M10981") << "gold, but nobody free to send";
    world.Game().towns[kTown].share[0] = 100;
    EXPECT_FALSE(CCmdKaijuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M10979") << "no town left to win";
    world.SetLock(11, true);
    EXPECT_FALSE(CCmdKaijuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M12528");
}

TEST_F(KaijuuTest, ARefusedProposalAndADeclinedOrderWriteNothingAndPayNothing) {
    // Li proposes to Cao Ren, his governor, while his own pause day lies ahead.
    world.SetPlayer(W::kLi);
    world.SetPlayerPauseDay(kToday + 10);
    SetAbilities(W::kLi, 50, 50, 16, 50);
    const int letter = FindBushouNinmujou(W::kLi);
    InstallEnvoyDialogDouble([](std::string_view, void* candidate) {
        auto* c = static_cast<CCmdKaijuuExec*>(candidate);
        c->targetTownId = kTown;
        c->envoyId = W::kLi;
        return true;
    });
    CCmdKaijuuParam first;
    first.actorId = W::kLi;
    first.Refresh();
    CCmdKaijuuExec run;
    run.CopyFrom(first);
    run.Init();
    EXPECT_EQ(run.mode, 3);
    StartCommandTrace();
    const bool go = run.Run();
    const std::vector<std::string> said = Said(TakeCommandTrace());
    StopCommandTrace();
    EXPECT_FALSE(go);
    EXPECT_NE(std::find(said.begin(), said.end(), "Speaker 14 M11000 1"), said.end());
    EXPECT_EQ(world.Officer(W::kLi).ninmujouId, -1);
    EXPECT_EQ(Letter(letter).letterKind, 0xFF) << "the free letter stays free";
    EXPECT_EQ(world.City(W::kChenliu).kin, 10000);

    // Dian, the player's officer, declines Xiahou's order.
    world.SetPlayer(W::kDian);
    world.Officer(W::kDian).presentCityId = W::kXuchang;
    EXPECT_FALSE(Call(W::kXiahou, W::kDian, kTown, false));
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(world.Officer(W::kDian).ninmujouId, -1);
    EXPECT_EQ(world.City(W::kPuyang).kin, 10000);
    EXPECT_EQ(GetPlayerNextMissionDay(), kToday + 30);

    // And no officer sent: nothing paid, nothing written.
    CCmdKaijuuExec nobody;
    nobody.actorId = W::kXiahou;
    nobody.targetTownId = kTown;
    nobody.visits = 3;
    const int xiahouLetter = FindBushouNinmujou(W::kXiahou);
    nobody.IssueLetter();
    EXPECT_EQ(world.City(W::kPuyang).kin, 10000);
    EXPECT_EQ(Letter(xiahouLetter).letterKind, 0xFF);
}

}  // namespace
}  // namespace zorel::test
