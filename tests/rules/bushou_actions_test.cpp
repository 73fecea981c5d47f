// The officers' own actions: the order list and its slices over a three-day cycle, the turn
// a busy letter holder loses to his letter, going home, the action switches, the scholar's plan
// and a visit the player refuses.
#include "rules/bushou_actions.h"
#include "rules/bushou_leaving.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/city_works.h"
#include "march/gunzei_func.h"
#include "rules/command_state.h"
#include "rules/bushou_getters.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/road_graph_fixture.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

class BushouActionTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // The five cities on a line, so that a journey keeps its destination.
        ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 14400 0\ntarget 4 19200 0\n"
                                  "road 0 1\nroad 1 2\nroad 2 3\nroad 3 4\n"));
        GetOfficerActionLog().clear();
        SetQuestionAnswers({});
    }
    void TearDown() override {
        GetOfficerActionLog().clear();
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }
    // The place the officer's journey or army is headed for; -1 when he is in no army.
    // The city work the officer is busy with: the scheduled action's kind, -1 when idle.
    int WorkOf(int officerId) {
        const int record = world.Officer(officerId).behaviorId;
        return record < 0 ? -1 : world.Game().bushouBehaviors[static_cast<std::size_t>(record)].kind;
    }
    // The plan of the officer's scheduled action.
    int PlanOf(int officerId) {
        const int record = world.Officer(officerId).behaviorId;
        return record < 0 ? -1 : world.Game().bushouBehaviors[static_cast<std::size_t>(record)].paramByte[1];
    }
    int HeadedFor(int officerId) {
        const CBushou& officer = world.Officer(officerId);
        const int army = officer.gunzeiOrButaiId;
        if (officer.GetLocationKind() != 3 || army < 0 || army >= CGunzei::kCount) return -1;
        return world.Game().gunzeis[static_cast<std::size_t>(army)].GetPlaceIndex();
    }
    // Back in the city, without the journey armies he leads.
    void PutBack(int officerId, int cityId) {
        CBushou& officer = world.Officer(officerId);
        officer.locationKind = 0;
        officer.presentCityId = static_cast<std::uint8_t>(cityId);
        officer.gunzeiOrButaiId = -1;
        for (CGunzei& army : world.Game().gunzeis)
            if (army.IsValid() && army.leaderId == officerId) army.Clear();
    }
    // The officers from id 100 on who are on a journey.
    int Travelling() {
        int n = 0;
        for (int id = 100; id < CBushou::kCount; ++id) n += world.Officer(id).GetLocationKind() == 3 ? 1 : 0;
        return n;
    }
    // The runtime officer list: the officers of the world from the first id on, in id order.
    void ListOfficers(int first = 0) {
        CGame& game = world.Game();
        game.officerList.Clear();
        for (const CBushou& o : game.bushous)
            if (o.IsValid() && o.id >= first) (void)game.officerList.Add(o.id);
    }
    void At(int day, int hour) {
        world.SetDay(day);
        world.Game().state.hour = static_cast<std::uint8_t>(hour);
    }
    // One officer offered to the handlers as the slice would.
    void Offer(int id) {
        SBushouActionContext& context = GetBushouActionContext();
        SetBushouActionOfficer(context, id);
        for (int h = 0; h < kBushouActionHandlerCount; ++h) {
            const BushouActionHandlerEntry& e = GetBushouActionHandlers()[h];
            if (IsGameRuleFlagSet(e.switchBit)) continue;
            if (e.handler(context)) return;
        }
    }
    void SetSwitch(int bit) { world.Game().state.scenarioFlagBits[static_cast<std::size_t>(bit / 8)] |= 1 << (bit % 8); }
    CNinmujou& Letter(int letterId, int kind, int officer, int first, int second) {
        CNinmujou& letter = world.GiveLetter(letterId, kind, {officer});
        letter.targetWord[0] = static_cast<std::int16_t>(first);
        letter.targetWord[1] = static_cast<std::int16_t>(second);
        letter.goalWord[0] = 100;
        return letter;
    }
    // Xun back in Xuchang, fresh from the hand-out of Wei's envoy letter of the kind to Shu (every
    // mission counter -1).
    CBushou& FreshEnvoy(int kind) {
        PutBack(W::kXun, W::kXuchang);
        CNinmujou& letter = Letter(540, kind, W::kXun, W::kShu, -1);
        letter.targetWord[2] = letter.targetWord[3] = -1;
        CBushou& xun = world.Officer(W::kXun);
        xun.missionValue.fill(-1);
        xun.missionProgress = 0;
        return xun;
    }
    CBehaviorPlan& Plan(int p, int workKind, int rating, int bonus) {
        CBehaviorPlan& plan = world.Game().behaviorPlans[static_cast<std::size_t>(p)];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = static_cast<std::uint8_t>(workKind);
        plan.planValue = 0;
        plan.planByte = {static_cast<std::uint8_t>(rating), static_cast<std::uint8_t>(bonus)};
        plan.planCode = 255;
        return plan;
    }
    static int CountPrefix(const std::vector<std::string>& log, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : log) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(BushouActionTest, AThousandOfficersAreOfferedInTwentySevenSlices) {
    // 1000 serving officers of Xuchang who stand in Chenliu (ids past the world's own, less the
    // registered officers' block, which has no names here): each one offered goes home.
    for (int id = 100; id < 1250; ++id) {
        if (id >= 700 && id < 850) continue;
        world.AddServing(id, W::kWeiMain, W::kXuchang);
        world.Officer(id).presentCityId = W::kChenliu;
    }
    ListOfficers(100);
    At(0, 0);
    BuildBushouActionOrder();
    EXPECT_EQ(world.Game().state.actionSliceSize, 38);
    std::vector<int> offered;
    for (int day = 0; day < 3; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            At(day, hour);
            const int before = Travelling();
            RunBushouActionSlice(GetBushouActionContext());
            offered.push_back(Travelling() - before);
        }
    }
    for (int slice = 0; slice < 26; ++slice) EXPECT_EQ(offered[static_cast<std::size_t>(slice)], 38) << slice;
    EXPECT_EQ(offered[26], 1000 - 26 * 38) << "the 27th slice, hour 2 of the second day, spends the list";
    for (std::size_t slice = 27; slice < offered.size(); ++slice) EXPECT_EQ(offered[slice], 0) << slice;
    EXPECT_EQ(world.Game().state.actionSliceSize, 0);
    At(1, 0);
    BuildBushouActionOrder();
    EXPECT_EQ(world.Game().state.actionSliceSize, 0) << "no rebuild on a day not divisible by 3";
}

TEST_F(BushouActionTest, OrderListLeavesOutThePlayerAndTheInactive) {
    world.SetPlayer(W::kZhang);
    world.Officer(W::kGuan).kind = 7;
    ListOfficers();
    At(3, 0);
    BuildBushouActionOrder();
    std::vector<int> order;
    for (const std::uint16_t id : world.Game().state.actionOrder) {
        if (id == 0xFFFF) break;
        order.push_back(id);
    }
    EXPECT_EQ(std::count(order.begin(), order.end(), W::kZhang), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), W::kGuan), 0) << "kinds 6-10 take no own actions";
    EXPECT_EQ(std::count(order.begin(), order.end(), W::kLu), 0) << "a captive is in state 4";
    EXPECT_EQ(std::count(order.begin(), order.end(), W::kWander), 1) << "a free officer acts";
    EXPECT_EQ(std::count(order.begin(), order.end(), W::kCao), 1);
}

TEST_F(BushouActionTest, AServingOfficerAwayFromHomeGoesHome) {
    struct Case {
        const char* what;
        int present;
        bool busy;
        bool withArmy;
        bool headedHome;
        int moves;
    } cases[] = {
        {"at home: passed on", W::kChenliu, false, false, false, 0},
        {"elsewhere, idle", W::kXinye, false, false, false, 1},
        {"elsewhere, busy: taken without a move", W::kXinye, true, false, false, 0},
        {"with his army", W::kXinye, false, true, false, 1},
        {"with his army already headed home", W::kXinye, false, true, true, 0},
    };
    for (const Case& c : cases) {
        CBushou& li = world.Officer(W::kLi);
        li.presentCityId = static_cast<std::uint8_t>(c.present);
        li.behaviorId = c.busy ? 5 : -1;
        li.locationKind = c.withArmy ? 3 : 0;
        li.gunzeiOrButaiId = c.withArmy ? 7 : -1;
        CGunzei& army = world.Game().gunzeis[7];
        army.id = 7;
        army.leaderId = W::kLi;
        army.target = c.headedHome ? STargetRef(TargetKind::Place, W::kChenliu) : STargetRef();
        army.placeIndex = 0xFFFF;
        SBushouActionContext& context = GetBushouActionContext();
        SetBushouActionOfficer(context, W::kLi);
        EXPECT_EQ(TryBushouReturnHome(context), c.present != W::kChenliu) << c.what;
        EXPECT_EQ(HeadedFor(W::kLi) == W::kChenliu ? 1 : 0, c.moves) << c.what;
        if (c.moves == 1) {
            EXPECT_EQ(world.Officer(W::kLi).gunzeiOrButaiId == 7, c.withArmy) << c.what;
        }
        PutBack(W::kLi, W::kChenliu);
    }
    world.Officer(W::kLi).behaviorId = -1;
}

TEST_F(BushouActionTest, ABusyLetterHolderIsTakenByHisLetter) {
    // Li carries a market letter for Chenliu and would also be sent home if offered further.
    world.Officer(W::kLi).presentCityId = W::kXinye;
    Letter(40, 0, W::kLi, -1, W::kChenliu);
    world.Officer(W::kLi).behaviorId = 5;
    Offer(W::kLi);
    EXPECT_EQ(HeadedFor(W::kLi), -1);
    EXPECT_EQ(world.Officer(W::kLi).behaviorId, 5) << "still at his action";
    world.Officer(W::kLi).behaviorId = -1;
    Offer(W::kLi);
    EXPECT_EQ(HeadedFor(W::kLi), W::kChenliu) << "idle, he travels to the letter's city";
    PutBack(W::kLi, W::kChenliu);
    Offer(W::kLi);
    EXPECT_EQ(WorkOf(W::kLi), CityWorkBehaviorKind(ECityWork::kMarket)) << "at the city he works";
}

TEST_F(BushouActionTest, SwitchBit45StopsOnlyTheMarketWorks) {
    Letter(40, 0, W::kLi, -1, W::kChenliu);
    Letter(41, 1, W::kCaoRen, -1, W::kChenliu);
    Letter(42, 2, W::kXun, -1, W::kXuchang);
    SetSwitch(45);
    for (const int id : {W::kLi, W::kCaoRen, W::kXun}) Offer(id);
    EXPECT_EQ(WorkOf(W::kLi), -1);
    EXPECT_EQ(WorkOf(W::kCaoRen), CityWorkBehaviorKind(ECityWork::kFarmland));
    EXPECT_EQ(WorkOf(W::kXun), CityWorkBehaviorKind(ECityWork::kScholar));
}

TEST_F(BushouActionTest, AScholarPrefersPlan14) {
    Letter(42, 2, W::kXun, -1, W::kXuchang);
    Plan(10, 2, 0, 1);
    Plan(12, 2, 0, 90);
    Plan(14, 2, 0, 0);
    world.Officer(W::kXun).intimacyTotal = 1501;  // enough achievements for the rare plan
    int drawnDay = -1;
    int missedDay = -1;
    for (int day = 0; day < 200 && (drawnDay < 0 || missedDay < 0); ++day) {
        At(day, 0);
        (SeededRandom(100, 1, W::kXun, 2, 0, 0, 0) < 50 ? drawnDay : missedDay) = day;
    }
    ASSERT_GE(drawnDay, 0);
    ASSERT_GE(missedDay, 0);
    At(drawnDay, 0);
    Offer(W::kXun);
    EXPECT_EQ(PlanOf(W::kXun), 14);
    LeaveBushouBehavior(Rec(W::kXun), false, 1);  // the first work started: free him again
    At(missedDay, 0);
    Offer(W::kXun);
    EXPECT_EQ(PlanOf(W::kXun), 12) << "without it the best bonus";
}

TEST_F(BushouActionTest, ARefusedVisitorWaitsAndNoVisitComesForThirtyDays) {
    world.SetPlayer(W::kZhang);
    CGame& game = world.Game();
    At(10, 0);
    SetQuestionAnswers({false});
    RunBushouVisit(W::kZhang, W::kGuan, 1, -1);
    const int wait = world.Officer(W::kGuan).behaviorId;
    ASSERT_GE(wait, 0);
    EXPECT_EQ(game.bushouBehaviors[static_cast<std::size_t>(wait)].kind, 29);
    EXPECT_EQ(game.bushouBehaviors[static_cast<std::size_t>(wait)].dueDay, 11);
    EXPECT_TRUE(GetOfficerActionLog().empty()) << "no visit is announced";
    world.Officer(W::kGuan).behaviorId = -1;
    game.bushouBehaviors[static_cast<std::size_t>(wait)].Clear();
    // With timer D running Guan would call about one day in ten.
    game.player.dayStampD[W::kGuan] = 1000;
    SBushouActionContext& context = GetBushouActionContext();
    SetBushouActionOfficer(context, W::kGuan);
    for (int day = 10; day < 40; ++day) {
        At(day, 0);
        EXPECT_FALSE(TryBushouVisitPlayer(context)) << day;
    }
    int visitDay = -1;
    for (int day = 40; day < 400 && visitDay < 0; ++day) {
        At(day, 0);
        if (TryBushouVisitPlayer(context)) visitDay = day;
    }
    EXPECT_GE(visitDay, 40);
    EXPECT_EQ(CountPrefix(GetOfficerActionLog(), "OfficerAction 8 21 1 "), 1) << "announced as his visit";
}

TEST_F(BushouActionTest, LeavingTheForce) {
    // Li's turn in the leaving cycle comes on day 585, in his second year of service, month 8.
    constexpr int kTurn = 585;
    struct Case {
        const char* what;
        int day;
        int loyalty;
        bool blocked;
        bool bonded;
        int location;
        int post;
        bool leaves;
    } cases[] = {
        {"disloyal on his day", kTurn, 30, false, false, 0, 12, true},
        {"another day", kTurn + 3, 30, false, false, 0, 12, false},
        {"before day 180", 105, 30, false, false, 0, 12, false},
        {"his leave is blocked", kTurn, 30, true, false, 0, 12, false},
        {"bonded with his ruler", kTurn, 30, false, true, 0, 12, false},
        {"with an army", kTurn, 30, false, false, 3, 12, false},
        {"loyalty 85", kTurn, 85, false, false, 0, 12, false},
        {"a governor never leaves", kTurn, 30, false, false, 0, 8, false},
        {"the draw fails at loyalty 84", kTurn, 84, false, false, 0, 12, SeededRandom(100, 1, W::kLi, 0, 0, 0, 0) < 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBushou& li = world.Officer(W::kLi);
        At(c.day, 0);
        li.gauge = static_cast<std::uint8_t>(c.loyalty);
        li.scenarioFlag = c.blocked ? 1 : 0;
        li.locationKind = static_cast<std::uint8_t>(c.location);
        li.post = static_cast<std::uint8_t>(c.post);
        li.profileCodeA = 0;
        li.compatibility = world.Officer(W::kCao).compatibility;
        if (c.bonded) world.SetBond(W::kLi, 0, W::kCao, 20);
        SBushouActionContext& context = GetBushouActionContext();
        SetBushouActionOfficer(context, W::kLi);
        EXPECT_EQ(TryBushouLeaveForce(context), c.leaves);
        EXPECT_EQ(GetBushouForceIdById(W::kLi), c.leaves ? -1 : W::kWei);
        if (c.leaves) {
            // Back into service for the next case.
            EXPECT_EQ(li.partnerId, W::kCao);
            world.AddServing(W::kLi, W::kWeiMain, W::kChenliu);
            world.MakeCityJuushin(W::kChenliu, 0, W::kLi);
        }
        li.post = 12;
        li.locationKind = 0;
        li.kizunaPartnerId.fill(-1);
        li.kizunaId.fill(255);
    }
}

TEST_F(BushouActionTest, ALetterVisitToAStrangerWaitsThirtyDays) {
    // Li carries a visit letter (kind 23) to Guan, whom he does not know, in Guan's city.
    world.Officer(W::kLi).presentCityId = W::kXinye;
    Letter(40, 23, W::kLi, W::kGuan, -1);
    world.Officer(W::kLi).missionValue[0] = -1;  // not achieved
    At(10, 0);
    Offer(W::kLi);
    EXPECT_FALSE(world.Officer(W::kLi).KnowsBushou(W::kGuan)) << "the wait starts";
    EXPECT_EQ(GetBushouVisitWaitDay(world.Officer(W::kLi)), 40);
    At(39, 0);
    Offer(W::kLi);
    EXPECT_FALSE(world.Officer(W::kLi).KnowsBushou(W::kGuan));
    At(40, 0);
    Offer(W::kLi);
    EXPECT_TRUE(world.Officer(W::kLi).KnowsBushou(W::kGuan));
    EXPECT_TRUE(world.Officer(W::kGuan).KnowsBushou(W::kLi));
    world.Officer(W::kLi).presentCityId = W::kChenliu;
}

// Xun carries Wei's alliance letter to Shu, whose ruler Liu sits in Xinye. Fresh from the hand-out
// (every mission counter -1) he sets out for Xinye; once Liu has refused him (stage 1) he stays.
TEST_F(BushouActionTest, AnEnvoyWithAFreshLetterSetsOutForTheTargetRuler) {
    struct Case {
        const char* what;
        int stage;
        int headedFor;
    };
    const Case cases[] = {{"before the first meeting", -1, W::kXinye}, {"after a refusal", 1, -1}};
    for (const Case& c : cases) {
        CBushou& xun = FreshEnvoy(32);
        SetBushouMissionStage(xun, c.stage);
        At(10, 0);
        Offer(W::kXun);
        EXPECT_EQ(HeadedFor(W::kXun), c.headedFor) << c.what;
        world.Game().ninmujous[540].Clear();
        xun.ninmujouId = -1;
    }
    PutBack(W::kXun, W::kXuchang);
}

// Liu takes the field in a unit of his army 11: Xun's alliance letter is presented to the army, so
// Xun sets out after it; a goodwill letter (kind 30) still goes to Liu's home city.
TEST_F(BushouActionTest, AnEnvoyGoesAfterATargetRulerInTheField) {
    CBushou& liu = world.Officer(W::kLiu);
    (void)world.AddArmy(11, W::kLiu);
    liu.SetLocationKind(4);
    liu.gunzeiOrButaiId = 11;
    struct Case {
        int kind;
        int army;
        int place;
    };
    const Case cases[] = {{32, 11, -1}, {30, -1, W::kXinye}};
    for (const Case& c : cases) {
        CBushou& xun = FreshEnvoy(c.kind);
        At(10, 0);
        Offer(W::kXun);
        ASSERT_EQ(xun.GetLocationKind(), 3) << "kind " << c.kind << ": he sets out";
        const CGunzei& party = world.Game().gunzeis[static_cast<std::size_t>(xun.gunzeiOrButaiId)];
        EXPECT_EQ(party.GetPlaceIndex(), c.place) << "kind " << c.kind;
        EXPECT_EQ(party.placeWordA, c.army == 11 ? 11 : 0xFFFF) << "kind " << c.kind << ": the army he goes to";
        world.Game().ninmujous[540].Clear();
        xun.ninmujouId = -1;
    }
    PutBack(W::kXun, W::kXuchang);
    liu.SetLocationKind(0);
    liu.gunzeiOrButaiId = -1;
}

// Xun is on his way to Liu, at home in Xinye or in the field with army 11, when his turn comes round
// again three days later: his party keeps the road it is on. Sending it again would turn it back
// to the last node it passed, and on a road longer than three days' march he would never arrive.
TEST_F(BushouActionTest, AnEnvoyOnHisWayIsNotSentAgain) {
    CBushou& liu = world.Officer(W::kLiu);
    (void)world.AddArmy(11, W::kLiu);
    const bool inTheField[] = {false, true};
    for (const bool field : inTheField) {
        const char* what = field ? "after Liu's army" : "to Xinye";
        liu.SetLocationKind(field ? 4 : 0);
        liu.gunzeiOrButaiId = static_cast<std::int16_t>(field ? 11 : -1);
        CBushou& xun = FreshEnvoy(32);
        At(10, 0);
        Offer(W::kXun);
        ASSERT_EQ(xun.GetLocationKind(), 3) << what << ": he sets out";
        CGunzeiFunc* party = GetGunzeiFunc(static_cast<std::uint32_t>(xun.gunzeiOrButaiId));
        ASSERT_NE(party, nullptr) << what;
        // The hour's march takes the order and sets off on the road.
        ASSERT_FALSE(party->pendingTarget.IsNone()) << what;
        party->currentTarget = party->pendingTarget;
        party->pendingTarget.Clear();
        const CGunzei& record = world.Game().gunzeis[static_cast<std::size_t>(xun.gunzeiOrButaiId)];
        const int place = record.GetPlaceIndex();
        const int army = record.placeWordA;
        At(13, 0);
        Offer(W::kXun);
        EXPECT_TRUE(party->pendingTarget.IsNone()) << what << ": no new order";
        EXPECT_EQ(record.GetPlaceIndex(), place) << what;
        EXPECT_EQ(record.placeWordA, army) << what;
        world.Game().ninmujous[540].Clear();
        xun.ninmujouId = -1;
    }
    PutBack(W::kXun, W::kXuchang);
    liu.SetLocationKind(0);
    liu.gunzeiOrButaiId = -1;
}

TEST_F(BushouActionTest, AnOfficerJoiningThePlayersActionTakesItsFreeSlot) {
    // Cao, the player, works with a letter that asks for help; Xun serves in his city.
    world.SetPlayer(W::kCao);
    world.Officer(W::kXun).presentCityId = world.Officer(W::kCao).presentCityId;
    world.Game().player.dayStampD[W::kXun] = 1000;  // favoured: the bar of the draw is 310
    CNinmujou& letter = world.GiveLetter(60, 0, {W::kCao});
    letter.letterFlag = 1;
    CBushouBehavior& action = world.AddAction(7, 0, 0, 30, {W::kCao});
    SBushouActionContext& context = GetBushouActionContext();
    SetBushouActionOfficer(context, W::kXun);
    int joinedDay = -1;
    for (int day = 0; day < 200 && joinedDay < 0; ++day) {
        At(day, 0);
        const bool drawn = SeededRandom(1000, 1, W::kXun, 60, 0, 0, 0) < 310;
        const bool joined = TryBushouJoinPlayerAction(context);
        EXPECT_EQ(joined, drawn) << day;
        if (joined) joinedDay = day;
    }
    ASSERT_GE(joinedDay, 0);
    EXPECT_EQ(action.GetBushouId(0), W::kCao);
    EXPECT_EQ(action.GetBushouId(1), W::kXun);
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, 7);
    EXPECT_FALSE(TryBushouJoinPlayerAction(context)) << "busy now, he does not join twice";
}

}  // namespace
}  // namespace zorel::test
