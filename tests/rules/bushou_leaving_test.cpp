// Leaving a scheduled action and leaving service.
#include "rules/bushou_leaving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_post.h"
#include "screens/mapinfo/main_line_navi.h"
#include "screens/strategy_screen.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using W = World;

class LeavingTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{13003, "PAIR21"}, {13004, "PAIR20"}, {13005, "LED"}, {13335, "RELEASED"}});
        GetStrategyWinMgr().m_MainCmdWin.ResetPlates();
        savedScreen_ = g_StrategyScreen;
        g_StrategyScreen = &GetStrategyWinMgr();
        MarkGuidance();
        saved_ = StrategyLoopMode;
        FocusMapScreenCity(0);
        (void)TakePause();
    }
    void TearDown() override {
        StrategyLoopMode = saved_;
        GetStrategyWinMgr().m_LineNaviWin.SetVisible(false);
        g_StrategyScreen = savedScreen_;
        RulesMessageTest::TearDown();
    }
    // The map's guidance line shown with a text no hint has, to see it worked out again.
    static void MarkGuidance() {
        CMainLineNaviWinBase& navi = GetStrategyWinMgr().m_LineNaviWin;
        navi.SetVisible(true);
        std::strcpy(navi.text, "-");
    }
    // The loop was paused and the city information shown; both are set back.
    static bool TakePause() {
        const bool paused = StrategyLoopMode == kLoopPaused && GetStrategyWinMgr().m_CityInfoWin.IsVisible();
        StrategyLoopMode = kLoopRun;
        GetStrategyWinMgr().ShowCityInfoWin(false);
        return paused;
    }
    int saved_ = kLoopRun;
    CStrategyWinMgr* savedScreen_ = nullptr;
    // A speech plate of the officer in slot 2 of the main bar.
    static SNinmujouSerifuInfo& PlateOf(int officer) {
        SNinmujouSerifuInfo& plate = GetStrategyWinMgr().m_MainCmdWin.records[2];
        plate.active = 1;
        plate.officer = officer;
        plate.endDay = 99;
        return plate;
    }
    // Action 7 of the kind with the officers, the first leading.
    CBushouBehavior& StartAction(int kind, std::vector<int> officers, int marker = 0) {
        CBushouBehavior& action = world.Game().bushouBehaviors[7];
        action.id = 7;
        action.kind = static_cast<std::uint8_t>(kind);
        action.paramWord[1] = static_cast<std::int16_t>(marker);
        for (std::size_t n = 0; n < officers.size(); ++n) {
            action.bushouId[n] = static_cast<std::int16_t>(officers[n]);
            world.Officer(officers[n]).behaviorId = 7;
            world.Officer(officers[n]).workKind = 3;
        }
        world.Game().player.actionMarker = 1;
        return action;
    }
};

TEST_F(LeavingTest, TheLeaderTakesEveryoneWithHim) {
    CBushouBehavior& action = StartAction(3, {W::kZhang, W::kGuan, W::kLiu});
    const SNinmujouSerifuInfo& plate = PlateOf(W::kZhang);
    LeaveBushouBehavior(Rec(W::kZhang), true, 1);
    EXPECT_GE(action.kind, CBushouBehavior::kKindCount) << "the action record is free again";
    for (int id : {W::kZhang, W::kGuan, W::kLiu}) {
        EXPECT_EQ(world.Officer(id).behaviorId, -1) << id;
        EXPECT_EQ(world.Officer(id).workKind, 0) << id;
    }
    EXPECT_EQ(world.Game().player.actionMarker, 0);
    EXPECT_EQ(plate.active, 0) << "the leader's speech plate goes";
    EXPECT_TRUE(TakeMessageLog().empty()) << "the player's officer took no part";
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(LeavingTest, AMemberLeavesAndTheRestMoveUp) {
    CBushouBehavior& action = StartAction(3, {W::kZhang, W::kGuan, W::kLiu}, 600);
    const SNinmujouSerifuInfo& plate = PlateOf(W::kGuan);
    LeaveBushouBehavior(Rec(W::kGuan), true, 0);
    EXPECT_EQ(action.kind, 3);
    EXPECT_EQ(action.GetBushouId(0), W::kZhang);
    EXPECT_EQ(action.GetBushouId(1), W::kLiu);
    EXPECT_EQ(action.GetBushouId(2), -1);
    EXPECT_EQ(Rec(W::kGuan)->behaviorId, -1);
    EXPECT_EQ(Rec(W::kZhang)->behaviorId, 7);
    EXPECT_EQ(world.Game().player.actionMarker, 1);
    EXPECT_EQ(plate.active, 1) << "a member who does not lead keeps his plate";
    EXPECT_FALSE(TakePause()) << "mode 0 for another officer";
    // The last two leave: the action ends with the last, but the marker of a high action stays.
    LeaveBushouBehavior(Rec(W::kLiu), false, 3);
    EXPECT_TRUE(TakePause());
    LeaveBushouBehavior(Rec(W::kZhang), false, 3);
    EXPECT_TRUE(TakePause());
    EXPECT_GE(action.kind, CBushouBehavior::kKindCount);
    EXPECT_EQ(world.Game().player.actionMarker, 1);
    LeaveBushouBehavior(Rec(W::kZhang), false, 3);  // no action any more: nothing
    EXPECT_FALSE(TakePause());
}

TEST_F(LeavingTest, ASyncDropsMembersWhoseActionIsAnotherAndClearsAnEmptyRecord) {
    CBushouBehavior& action = StartAction(3, {W::kZhang, W::kGuan, W::kLiu});
    world.Officer(W::kZhang).behaviorId = 9;   // taken up another action
    world.Officer(W::kLiu).behaviorId = -1;    // in none
    SyncBushouBehaviorMembers(7);
    EXPECT_EQ(action.GetBushouId(0), W::kGuan) << "the one left moves up";
    EXPECT_EQ(action.GetBushouId(1), -1);
    EXPECT_EQ(action.GetBushouId(2), -1);
    EXPECT_EQ(action.kind, 3);
    world.Officer(W::kGuan).behaviorId = -1;
    SyncBushouBehaviorMembers(7);
    EXPECT_GE(action.kind, CBushouBehavior::kKindCount) << "nobody left: the record is free";
    SyncBushouBehaviorMembers(-1);
    SyncBushouBehaviorMembers(CBushouBehavior::kCount);
    world.Officer(W::kZhang).behaviorId = -1;  // the other action was never there
}

TEST_F(LeavingTest, PairActionsEndWithOneLeftAndTellThePlayer) {
    const struct {
        int kind;
        const char* message;
    } cases[] = {{21, "Message PAIR21"}, {20, "Message PAIR20"}};
    for (const auto& c : cases) {
        world.SetPlayer(W::kZhang);
        Rec(W::kGuan)->locationKind = 2;
        CBushouBehavior& action = StartAction(c.kind, {W::kZhang, W::kGuan});
        LeaveBushouBehavior(Rec(W::kGuan), true, 0);
        EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{c.message, "Close"})) << c.kind;
        EXPECT_EQ(world.Game().player.actionMarker, 0) << c.kind;
        if (c.kind == 21) {
            EXPECT_GE(action.kind, CBushouBehavior::kKindCount);
            EXPECT_EQ(Rec(W::kZhang)->behaviorId, -1);
            EXPECT_TRUE(TakePause()) << "ended with the player in it";
        } else {
            EXPECT_EQ(action.kind, 20) << "kind 20 goes on with one";
            EXPECT_EQ(Rec(W::kZhang)->behaviorId, 7);
            LeaveBushouBehavior(Rec(W::kZhang), true, 0);
            EXPECT_STRNE(GetStrategyWinMgr().m_LineNaviWin.text, "-") << "the guidance is worked out again";
        }
        Rec(W::kGuan)->locationKind = 0;
        (void)TakePause();
        MarkGuidance();
    }
    // In a field battle nothing is said.
    world.Game().state.sceneMode = 2;
    StartAction(21, {W::kZhang, W::kGuan});
    LeaveBushouBehavior(Rec(W::kGuan), true, 0);
    EXPECT_TRUE(TakeMessageLog().empty());
    world.Game().state.sceneMode = 0;
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(LeavingTest, ReleaseMakesAServingOfficerFree) {
    CGame& game = world.Game();
    CBushou* zhang = Rec(W::kZhang);
    world.GiveLetter(12, 1, {W::kZhang});
    ReleaseBushou(zhang, W::kGuan, true, true);
    EXPECT_EQ(zhang->state, 2);
    EXPECT_EQ(zhang->post, 14);
    EXPECT_EQ(zhang->GetGundanId(), -1);
    EXPECT_EQ(zhang->GetCityId(), W::kXinye);
    EXPECT_EQ(zhang->GetPartnerId(), W::kGuan);
    EXPECT_EQ(zhang->GetNinmujouId(), -1);
    EXPECT_EQ(game.ninmujous[12].GetBushouId(0), -1);
    EXPECT_TRUE(TakeMessageLog().empty()) << "only the player's officer is told";
    EXPECT_TRUE(WorldIsConsistent(game));

    // The governor Guan is the player's officer: his city passes to the leader of its corps.
    world.SetPlayer(W::kGuan);
    ReleaseBushouById(W::kGuan, 1300, true, true);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message RELEASED", "Close"}));
    EXPECT_EQ(Rec(W::kGuan)->GetPartnerId(), -1) << "a partner of 1300 is none";
    EXPECT_EQ(world.City(W::kXinye).taishuId, W::kLiu);
    EXPECT_TRUE(WorldIsConsistent(game));
}

// An officer can hold more than the post his post byte names; leaving service empties every slot
// that names him, not only that one.
TEST_F(LeavingTest, LeavingServiceEmptiesEveryPostHeHeld) {
    struct Case {
        const char* what;
        int post;  // the new post: free, captive or dead
    };
    const Case cases[] = {{"released", 14}, {"taken captive", 13}, {"dead", 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld fresh;
        fresh.BuildStandardScenario();
        CGame& game = fresh.Game();
        // Cao Ren governs Chenliu and is the second key retainer of the main corps; his post byte
        // names the corps post.
        CBushou& caoRen = fresh.Officer(W::kCaoRen);
        caoRen.post = 6;
        fresh.Corps(W::kWeiMain).juushinId[1] = W::kCaoRen;
        ASSERT_TRUE(WorldIsConsistent(game));
        if (c.post == 14) {
            ReleaseBushou(&caoRen, -1, false, false);
        } else {
            SetBushouPost(&caoRen, c.post, W::kChenliu, false, false);
            // The dead leave their corps afterwards, as the death procedure does.
            if (c.post == 17) UpdateBushouGundan(W::kCaoRen, -1, false);
        }
        // The ruler, who leads the city's corps, governs it himself now, and the city's own key
        // retainer is dismissed.
        EXPECT_EQ(fresh.City(W::kChenliu).taishuId, W::kCao);
        EXPECT_EQ(fresh.Corps(W::kWeiMain).juushinId[1], 0xFFFF);
        EXPECT_EQ(fresh.City(W::kChenliu).juushinId[0], -1);
        EXPECT_EQ(int{fresh.Officer(W::kLi).post}, 12);
        EXPECT_EQ(int{fresh.Officer(W::kCao).post}, 0) << "the one who takes the city keeps his post";
        EXPECT_TRUE(WorldIsConsistent(game));
    }
}

}  // namespace
}  // namespace zorel::test
