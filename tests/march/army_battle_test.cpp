// Armies around a battle on the map: units withdrawn from it in their order, the question of
// joining it in person, and the route searches and intercept places of the threat rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/game_heap.h"
#include "data/battle_base.h"
#include "march/battlefield.h"
#include "march/node_path.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "rules/army_battle.h"
#include "rules/butai_destroy.h"
#include "rules/city_threat.h"
#include "rules/gunzei_orders.h"
#include "rules/player.h"
#include "screens/commands/army_menus.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/routes/map_routes.h"
#include "tests/march/march_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

constexpr int kBase = 4;
constexpr int kRuler = 0;  // force 0's ruler

// Sets up two armies on the map, army 1 with unit 101 and army 2 with unit 102. The tests add what
// they need on top: OpenBattle puts both armies on a battlefield, AddUnit gives army 1 more units,
// and SetPlayer decides whose officer the player is. Results are read back from the message and
// sound logs, from the armies' flags and targets, and from the game data.
class ArmyBattleTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        // The battlefields, armies and battle results live in managers outside the fixture, so
        // what an earlier test left there is cleared before the new armies are launched.
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // The short texts print just their arguments, which lets the tests compare whole log
        // lines. Text 13322 gives L with a unit and an army, such as "L113 -1"; text 12574 gives J
        // with two officers and two numbers, such as "J101 102 1000 3000".
        LoadTestMessages({{13322, "L{set i8 u0}{i8} {set i9 a0}{i9}"},
                      {12574, "J{set i8 o0}{i8} {set i9 o1}{i9} {i0} {i1}"}});
        StartMessageLog();
        StartSoundLog();
        CGame& game = GetGameData();
        for (std::uint8_t f = 0; f < 3; ++f) {
            game.bushous[f].id = f;
            game.bushous[f].gundanId = f;
        }
        // In OpenBattle a_ joins side 0 and b_ side 1.
        a_ = Launch(1, 0, 0, STargetRef::Node(GetNode(1)));
        b_ = Launch(2, 1, 2, STargetRef::Node(GetNode(0)));
        ASSERT_NE(a_, nullptr);
        ASSERT_NE(b_, nullptr);
    }
    // The logs and the battlefields go first, then the message set, and only then the heap and the
    // memory under it, the reverse of the order in SetUp.
    void TearDown() override {
        StopMessageLog();
        StopSoundLog();
        GetBattlefieldManager().Reset();
        ReleaseMessageSet();
        GetGameHeap().Detach();
        std::free(region_);
        MarchTest::TearDown();
    }
    // Unit `id` in slot `slot` of army 1, led by officer `id` (or the ruler), of force 0.
    static CButai* AddUnit(int id, unsigned slot, int officer = -1) {
        // The officer, the unit and the army refer to one another, so all three are written
        // together: the officer names the unit, the unit names its leader and army 1, and the
        // army's slot names the unit.
        CGame& game = GetGameData();
        const int leader = officer < 0 ? id : officer;
        CBushou& o = game.bushous[static_cast<std::size_t>(leader)];
        o.id = static_cast<std::uint16_t>(leader);
        o.gundanId = 0;
        o.locationKind = 4;
        o.gunzeiOrButaiId = static_cast<std::int16_t>(id);
        CButai& unit = game.butais[static_cast<std::size_t>(id)];
        unit.id = static_cast<std::uint16_t>(id);
        unit.gunzeiId = 1;
        unit.troops = 500;
        unit.cityId = 0;  // of the player's force: each withdrawal is told
        unit.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
        game.gunzeis[1].butaiId[slot] = static_cast<std::uint16_t>(id);
        return &unit;
    }
    // Units 101 (the leader's) and 102 face each other on base 4; side 0 also holds the ruler's
    // unit 110 and units 111 and 113; unit 112 of army 1 stands on neither roster.
    CBattlefield* OpenBattle() {
        // The rosters, the commanders and the stage are written to the base record before the
        // battlefield is opened on it. The two armies join afterwards, since AddMember needs the
        // opened field.
        CBattleBase& base = GetGameData().battleBases[kBase];
        base.Clear();
        // Each side has ten places, and -1 marks an empty one. Unit 112 is left out on purpose,
        // although AddUnit can make it part of army 1.
        base.butaiId[0] = {101, 110, 111, 113, -1, -1, -1, -1, -1, -1};
        base.butaiId[1] = {102, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        base.commanderId = {101, 102};
        battle_base_field::SetStageId(base, 65);
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(kBase);
        EXPECT_NE(field, nullptr);
        field->AddMember(a_, 0);
        field->AddMember(b_, 1);
        return field;
    }
    // The list order 113, 101, 110, 111, 112 differs from the slot order 101, 110, 111, 112, 113,
    // so the expected withdrawals show which units are deliberately moved back.
    std::vector<CButai*> Listed() {
        return {AddUnit(113, 4), AddUnit(101, 0), AddUnit(110, 1, kRuler), AddUnit(111, 2), AddUnit(112, 3)};
    }
public:
    // The battlefield must be open before the withdrawal, which does nothing without one. This is
    // public because ExpectWithdrawal is a free function and not part of the fixture.
    void Withdraw(bool byComputer) {
        SetPlayer(113);
        OpenBattle();
        WithdrawButaiFromBattle(Listed(), 1, byComputer);
    }
    // A dissolved unit keeps its record but belongs to no army, which a negative gunzeiId shows.
    static bool Dissolved(int unit) { return GetGameData().butais[static_cast<std::size_t>(unit)].gunzeiId < 0; }

    // Passing -1 stores 65535 in the 16-bit field, a number that none of the officers set up here
    // has.
    static void SetPlayer(int officer) { GetGameData().player.bushouId = static_cast<std::uint16_t>(officer); }

    static constexpr std::size_t kHeapRegion = 4u << 20;
    void* region_ = nullptr;
    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
};

// The withdrawal order of the listed units 113, 101 (the leader's), 110 (the ruler's), 111 and
// 112 (on no roster), with the player's officer leading 113: each unit that leaves the battle
// with soldiers left is told with the opposing leader's army (officer 102 leads none here), a dissolved one with none.
// Returns the messages told.
std::vector<std::string> ExpectWithdrawal(ArmyBattleTest& test, bool byComputer, const std::vector<std::string>& order) {
    test.Withdraw(byComputer);
    std::vector<std::string> told;
    // Taking the log also keeps other kinds of entry, so the withdrawal lines are picked out by
    // their beginning. Their order is left as logged, because the order is what is tested.
    for (const std::string& m : TakeMessageLog())
        if (m.rfind("Message L", 0) == 0) told.push_back(m);
    EXPECT_EQ(told, order);
    // Unit 112 is dissolved in both kinds of withdrawal, but only the player's tells of it, so it
    // is checked here apart from the messages.
    EXPECT_TRUE(ArmyBattleTest::Dissolved(112)) << "on neither roster";
    for (const int unit : {113, 111, 110, 101}) EXPECT_TRUE(ArmyBattleTest::Dissolved(unit)) << unit;
    return told;
}

TEST_F(ArmyBattleTest, TheComputersWithdrawalTakesTheRulersAndTheLeadersUnitsLast) {
    (void)ExpectWithdrawal(*this, true, {"Message L113 -1", "Message L111 -1", "Message L110 -1", "Message L101 -1"});
    // A withdrawal by the computer is silent, while the player's below begins with a voice.
    EXPECT_TRUE(TakeSoundLog().empty());
}

// Unit 112 is in no battle and is told first. Then comes 111, the only fighting unit with no
// special leader, then 113 under the player's officer, then the ruler's 110 and at the end the
// army leader's 101.
TEST_F(ArmyBattleTest, ThePlayersWithdrawalTellsOfDissolvedUnitsAndTakesHisOwnAfterTheRest) {
    const std::vector<std::string> messages =
        ExpectWithdrawal(*this, false, {"Message L112 -1", "Message L111 -1", "Message L113 -1", "Message L110 -1", "Message L101 -1"});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Message L112 -1") << "no unit in the running battle: no army named";
    const std::vector<std::string> sound = TakeSoundLog();
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound[0].rfind("VoiceCue ", 0), 0u);
    // The last four characters are the blank and the number 101. The blank keeps a longer number
    // that merely ends in 101 from passing.
    EXPECT_EQ(sound[0].substr(sound[0].size() - 4), " 101") << "the leader was listed: he speaks";
}

TEST_F(ArmyBattleTest, WithdrawalNeedsTheArmysBattlefield) {
    // Army 1 is on the map, but no battlefield was opened for it. The second call uses the index
    // 1000 instead. In both cases the listed units must stay as they are, with nothing told.
    WithdrawButaiFromBattle(Listed(), 1, true);
    WithdrawButaiFromBattle(Listed(), 1000, false);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_FALSE(Dissolved(112));
}

TEST_F(ArmyBattleTest, AnArmyChasingADissolvedArmyDropsItAtOnce) {
    // The target is copied into a variable while army 1 still stands, so the comparisons after its
    // fall use the same value.
    const STargetRef chased = STargetRef::Army(a_);
    b_->SetTarget(chased);
    // A new target waits in pendingTarget first. Without this check the test could pass on an
    // order that was never taken.
    ASSERT_TRUE(b_->pendingTarget.Equals(chased));
    DestroyButai(101, false);  // army 1's last unit
    ASSERT_TRUE(a_->IsFallen());
    // Both targets are checked, since the chase could survive in the pending one as well as in the
    // one being followed.
    EXPECT_FALSE(b_->pendingTarget.Equals(chased));
    EXPECT_FALSE(b_->currentTarget.Equals(chased));
}

TEST_F(ArmyBattleTest, ThePlayerIsAskedWithHisSideFirstAndYesSetsTheClockRunning) {
    // The strength of side 1 is made different from the 1000 of side 0, so a question with the
    // sides swapped cannot read the same.
    GetGameData().butais[102].troops = 3000;
    const std::uint8_t sideForces[] = {0, 1};
    for (const std::uint8_t playerForce : sideForces) {
        SCOPED_TRACE(static_cast<int>(playerForce));
        // A requested battle locks its armies: each side asks over a battlefield of its own.
        GetBattlefieldManager().Reset();
        // Resetting the battlefields does not undo the flags on the armies. The two that a
        // requested battle leaves behind are cleared by hand before the next round.
        for (CGunzeiFunc* army : {a_, b_}) army->flags &= ~(gunzei_flag::kLocked | gunzei_flag::kChoseToFight);
        OpenBattle();
        CGunzeiFunc* army = playerForce == 0 ? a_ : b_;
        SetPlayer(playerForce == 0 ? 101 : 102);
        (void)army->StateStack().Push(kStateInBattle, army, nullptr, 0);
        StrategyLoopMode = kLoopPaused;
        GetGameData().state.speed = 1;
        // One answer is scripted, a no. The second question below finds none left and is taken as
        // a yes.
        SetQuestionAnswers({false});
        AskJoinBattle(army->GetIndex());
        // The officers and the troops change places together: the player's side comes first in
        // both pairs.
        const std::string asked = playerForce == 0 ? "YesNo J101 102 1000 3000" : "YesNo J102 101 3000 1000";
        EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{asked});
        EXPECT_EQ(StrategyLoopMode, kLoopPaused) << "no: nothing changes";
        // After a no the army must not be marked as having chosen to fight, so that the same
        // question can be asked again right away.
        EXPECT_EQ(army->flags & gunzei_flag::kChoseToFight, 0u);
        AskJoinBattle(army->GetIndex());
        (void)TakeMessageLog();
        EXPECT_NE(army->flags & gunzei_flag::kChoseToFight, 0u);
        EXPECT_EQ(StrategyLoopMode, kLoopRun);
        EXPECT_EQ(GetStrategyWinMgr().m_HeaderWin.ClockCode(), 92);
        EXPECT_NE(GetBattlefieldManager().GetWarBattlefield(), nullptr) << "the battle is requested";
    }
    SetPlayer(-1);
    // Army 1 still stands, but no unit in it is led by the player's officer any more, so no
    // question is put.
    AskJoinBattle(1);
    EXPECT_TRUE(TakeMessageLog().empty()) << "the player is in none of its units";
}

// The army menu's battle command, shown for the player's army in battle, asks the join question
// over the two sides; only a yes starts the battle.
TEST_F(ArmyBattleTest, TheArmyMenusBattleCommandAsksAndOnlyAYesStartsTheBattle) {
    GetGameData().butais[102].troops = 3000;
    SetPlayer(101);
    COnMapGunzeiCommandWin& menu = GetStrategyWinMgr().m_GunzeiCmdWin;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        GetBattlefieldManager().Reset();
        for (CGunzeiFunc* army : {a_, b_}) army->flags &= ~(gunzei_flag::kLocked | gunzei_flag::kChoseToFight);
        OpenBattle();
        (void)a_->StateStack().Push(kStateInBattle, a_, nullptr, 0);
        StrategyLoopMode = kLoopPaused;
        GunzeiInfoRef ref;
        ref.armyId = static_cast<int>(a_->GetIndex());
        // The menu is set after the army was put into the battle state, because the battle button
        // is shown for an army that is in battle.
        menu.SetGunzei(ref);
        const CCmnControl* battle = nullptr;
        // The button is looked up by its id and not by its place, so the test does not depend on
        // the order of the menu.
        for (int i = 0; i < COnMapGunzeiCommandWin::kButtons; ++i)
            if (menu.Button(i).GetId() == 1519) battle = &menu.Button(i);
        ASSERT_NE(battle, nullptr);
        EXPECT_NE(battle->visible, 0) << "the player's army in battle";
        // Button returns a const control while activated takes a changeable one, hence the cast.
        // OnCommand acts on the control named here, and it is cleared right after.
        GetWindowLayers().activated = const_cast<CCmnControl*>(battle);
        SetQuestionAnswers({yes});
        menu.OnCommand();
        GetWindowLayers().activated = nullptr;
        EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{"YesNo J101 102 1000 3000"});
        // The flag has to follow the answer in both directions, and the clock runs only after the
        // yes.
        EXPECT_EQ((a_->flags & gunzei_flag::kChoseToFight) != 0, yes);
        EXPECT_EQ(StrategyLoopMode, yes ? kLoopRun : kLoopPaused);
        (void)TakeSoundLog();
    }
    SetPlayer(-1);
}

TEST_F(ArmyBattleTest, AnOrderedArmyLeavesItsBattlefieldAndAHaltedOneStopsWhereItStands) {
    CBattlefield* field = OpenBattle();
    // The order takes army 1 off the battlefield during the call itself, while army 2 stays a
    // member.
    OrderGunzeiTarget(1, STargetRef::Node(GetNode(2)), false, false);
    EXPECT_FALSE(field->FindMember(a_));
    EXPECT_TRUE(field->FindMember(b_));
    HaltGunzei(2, false);
    // Halting is done by giving the army the node where it stands as its new target.
    EXPECT_EQ(b_->pendingTarget.GetNode(), b_->GetCurrentNode());
    HaltGunzei(3, false);  // not on the map: nothing
}

TEST_F(ArmyBattleTest, RouteCostsStopAtTheDayBudget) {
    const STargetRef from = STargetRef::Node(GetNode(0));
    const STargetRef to = STargetRef::Node(GetNode(2));
    // Four days make 19200, which is 4800 a day. Five days make 24000 and so reach the 20000
    // between the two nodes.
    EXPECT_TRUE(IsTargetBeyondDays(from, to, 4)) << "20000 apart, four days make 19200";
    EXPECT_FALSE(IsTargetBeyondDays(from, to, 5));
    // A result of -1 means that no route was found within the days allowed; a route that is found
    // has a cost above 0.
    EXPECT_EQ(FindRouteCost(from, to, 4, 0, nullptr, nullptr), -1);
    EXPECT_GT(FindRouteCost(from, to, 60, 0, nullptr, nullptr), 0);
    // The search fills the path when one is passed in. The caller then owns it and releases it.
    CNodePath path;
    EXPECT_GT(FindRouteCost(from, to, 60, 0, nullptr, &path), 0);
    EXPECT_GT(path.Count(), 0u) << "the path is left for the caller";
    path.Release();
    // The search bound: 5 days at troop type 0's speed 100 is 12000 of road, short of 20000.
    EXPECT_EQ(FindRouteCost(from, to, 5, 0, nullptr, nullptr), -1);
}

TEST_F(ArmyBattleTest, AForceAvoidsTheRoadsRoundHostileCitiesButNotIntoItsGoal) {
    // Collects the nodes to avoid between two nodes and returns their ids in the order of the
    // list, so a test can compare them with plain numbers.
    const auto avoided = [](const CForce* force, int from, int to) {
        std::list<STargetRef> avoid;
        CollectRouteAvoidNodes(force, &avoid, STargetRef::Node(GetNode(static_cast<std::uint32_t>(from))),
                               STargetRef::Node(GetNode(static_cast<std::uint32_t>(to))));
        std::vector<int> ids;
        for (const STargetRef& ref : avoid) ids.push_back(ref.GetNode()->id);
        return ids;
    };
    CGame& game = GetGameData();
    // The value 0xFF marks a place without a neighbour. All links are wiped first, so that the
    // chain 0-1-2 set below, with each link entered on both sides, is the only road.
    for (CCity& city : game.cities) city.neighbourCityId.fill(0xFF);
    game.cities[0].neighbourCityId[0] = 1;
    game.cities[1].neighbourCityId[0] = 0;
    game.cities[1].neighbourCityId[1] = 2;
    game.cities[2].neighbourCityId[0] = 1;
    const CForce* force = &game.forces[0];
    // Without a force there is no one to be hostile to, so nothing is avoided.
    EXPECT_TRUE(avoided(nullptr, 0, 2).empty());
    // On the way 0-1-2 the hostile city 1's neighbours 0 and 2 are avoided; node 0 is the force's
    // own city and stays open.
    EXPECT_EQ(avoided(force, 0, 2), std::vector<int>{2});
    EXPECT_TRUE(avoided(force, 0, 1).empty()) << "into the goal city every way is open";
    // The alliance is made last because it changes city 1 for good; the checks above need it
    // hostile.
    Ally(0, 1);
    EXPECT_TRUE(avoided(force, 0, 2).empty()) << "an allied city on the way";
}

TEST_F(ArmyBattleTest, AnInterceptPlaceIsNeverACity) {
    const CCity* city = &GetGameData().cities[1];
    // None of these refusals may depend on the strict flag, so each one is tried with both values.
    for (const bool strict : {true, false}) {
        // City 0's node meets the condition of being linked to city 1, yet it is refused because
        // it is a city itself.
        EXPECT_FALSE(IsCityInterceptPlace(city, 0, strict, nullptr)) << "city 0's node is linked to city 1's";
        EXPECT_FALSE(IsCityInterceptPlace(city, 2, strict, nullptr));
        EXPECT_FALSE(IsCityInterceptPlace(city, 2500, strict, nullptr));
        // A missing city is answered with false and not followed, whatever the node.
        EXPECT_FALSE(IsCityInterceptPlace(nullptr, 70, strict, nullptr));
    }
}

}  // namespace
}  // namespace zorel::test
