// Splitting armies, sending them into cities, forming an officer's own army, and the order
// letter of an army.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "rules/army_battle.h"
#include "rules/army_split.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/record_ids.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kSplitArmy = 5;
constexpr int kLetterBase = 2160;

class ArmySplitTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (CNinmujou& letter : world.Game().ninmujous) letter.Clear();
    }
    // Unit unitId in slot `slot` of the army, led by the first officer, who stand in it.
    CButai& AddUnit(int armyId, unsigned slot, int unitId, std::initializer_list<int> officers) {
        CButai& unit = world.Game().butais[static_cast<std::size_t>(unitId)];
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(unitId);
        unit.gunzeiId = static_cast<std::int16_t>(armyId);
        unit.troops = 500;
        unit.bushouId = {-1, -1, -1};
        std::size_t n = 0;
        for (int o : officers) {
            unit.bushouId[n++] = static_cast<std::int16_t>(o);
            world.Officer(o).locationKind = 4;
            world.Officer(o).gunzeiOrButaiId = static_cast<std::int16_t>(unitId);
            world.Officer(o).presentCityId = 0xFF;
        }
        world.Game().gunzeis[static_cast<std::size_t>(armyId)].butaiId[slot] = static_cast<std::uint16_t>(unitId);
        return unit;
    }
    CGunzei& Army(int id) { return world.Game().gunzeis[static_cast<std::size_t>(id)]; }
    CButai* Unit(int id) { return &world.Game().butais[static_cast<std::size_t>(id)]; }
    CNinmujou& Letter(int armyId) { return world.Game().ninmujous[static_cast<std::size_t>(kLetterBase + armyId)]; }
};

TEST_F(ArmySplitTest, TwelveListedUnitsMoveOnlyTheTenThatFindASlot) {
    // Army 5 holds ten units led by officers 50-59; army 7 holds units 17 and 18 (60, 61).
    for (int n = 0; n < 12; ++n) world.AddServing(50 + n, W::kWeiEast, W::kPuyang);
    world.AddArmy(kSplitArmy, 50);
    for (unsigned s = 1; s < 10; ++s) AddUnit(kSplitArmy, s, 100 + static_cast<int>(s), {50 + static_cast<int>(s)});
    world.AddArmy(7, 60);
    AddUnit(7, 1, 18, {61});
    std::vector<CButai*> listed{Unit(kSplitArmy)};
    for (int s = 1; s < 10; ++s) listed.push_back(Unit(100 + s));
    listed.push_back(Unit(7));
    listed.push_back(Unit(18));

    SplitGunzei(kSplitArmy, listed);

    const int n = 0;  // the lowest free army
    for (unsigned k = 0; k < 10; ++k) {
        EXPECT_EQ(Army(n).GetButaiId(k), ReadGunzeiId(listed[k]->id)) << k;
        EXPECT_EQ(listed[k]->gunzeiId, n) << k;
        EXPECT_EQ(Army(kSplitArmy).GetButaiId(k), -1) << k;
    }
    for (int u : {7, 18}) EXPECT_EQ(Unit(u)->gunzeiId, 7) << u;
    EXPECT_EQ(Army(7).GetButaiId(0), 7);
    EXPECT_EQ(Army(7).GetButaiId(1), 18);
    EXPECT_EQ(Army(7).GetLeaderId(), 60);
    // Every unit left: the old army has no leader.
    EXPECT_EQ(Army(kSplitArmy).GetLeaderId(), -1);
    EXPECT_GE(Army(n).GetLeaderId(), 50);
}

TEST_F(ArmySplitTest, SplitReselectsBothLeadersAndLettersThePlayerFirst) {
    // Xiahou leads corps kWeiEast, Dian is its first key retainer, Li a city key retainer.
    world.AddArmy(kSplitArmy, W::kXiahou);
    AddUnit(kSplitArmy, 1, 21 + 100, {W::kDian});
    AddUnit(kSplitArmy, 2, 22 + 100, {W::kLi, W::kCaoRen});
    Army(kSplitArmy).orderPost = 4;
    Letter(kSplitArmy).letterKind = 52;
    Letter(kSplitArmy).SetTargetWord(0, W::kPuyang);
    world.SetPlayer(W::kCaoRen);

    SplitGunzei(kSplitArmy, {Unit(kSplitArmy), Unit(122)});

    const int n = 0;
    EXPECT_EQ(Army(n).GetLeaderId(), W::kXiahou);
    EXPECT_EQ(Army(kSplitArmy).GetLeaderId(), W::kDian);
    EXPECT_EQ(Army(n).orderPost, 4);
    EXPECT_EQ(Letter(n).GetBushouId(0), W::kCaoRen);
    EXPECT_EQ(Letter(n).GetBushouId(1), W::kXiahou);
    EXPECT_EQ(Letter(n).GetBushouId(2), W::kLi);
    EXPECT_EQ(Letter(n).GetBushouId(3), -1);
    EXPECT_EQ(Letter(n).letterKind, 52);
    EXPECT_EQ(Letter(n).GetTargetWord(0), W::kPuyang);
    for (int o : {W::kCaoRen, W::kXiahou, W::kLi}) EXPECT_EQ(world.Officer(o).GetNinmujouId(), kLetterBase + n) << o;
}

TEST_F(ArmySplitTest, AnArmyGoesHomeToTheFirstOfEquallyNearCitiesInCorpsOrder) {
    // Every city stands at the same point without a map: the first city of the first corps of
    // the force's list wins, here kPuyang of kWeiEast listed first.
    CForce& wei = world.Force(W::kWei);
    wei.gundanList.Clear();
    (void)wei.gundanList.Add(W::kWeiEast);
    (void)wei.gundanList.Add(W::kWeiMain);
    for (int corps : {W::kWeiMain, W::kWeiEast}) world.Corps(corps).cityList.Clear();
    (void)world.Corps(W::kWeiMain).cityList.Add(W::kXuchang);
    (void)world.Corps(W::kWeiMain).cityList.Add(W::kChenliu);
    (void)world.Corps(W::kWeiEast).cityList.Add(W::kPuyang);
    world.AddArmy(kSplitArmy, W::kXiahou);
    CButai& unit = AddUnit(kSplitArmy, 1, 120, {W::kDian});
    unit.memberId[0] = static_cast<std::int16_t>(W::kLu);

    SendGunzeiToCity(kSplitArmy, 60, true, false);

    EXPECT_EQ(world.Officer(W::kLu).GetPresentCityId(), W::kPuyang);
    EXPECT_EQ(ReadCityId(world.Officer(W::kLu).cityId), W::kPuyang);
    EXPECT_EQ(Unit(kSplitArmy)->gunzeiId, -1);
    EXPECT_EQ(Unit(120)->gunzeiId, -1);
    EXPECT_EQ(Army(kSplitArmy).GetButaiId(0), -1);
    EXPECT_EQ(world.Officer(W::kXiahou).GetLocationKind(), 3) << "the unit's end sends him home in an army of his own";
}

TEST_F(ArmySplitTest, FormGunzeiForBushouReusesTheOfficersJourneyArmyOffTheMap) {
    world.AddArmy(3, W::kZhang);
    Army(3).mode = 1;
    EXPECT_EQ(FormGunzeiForBushou(W::kZhang, 0, 0, W::kXinye, false, -1), 3);
    EXPECT_EQ(Army(3).GetButaiId(0), 3);

    // An officer without one gets the lowest free army, on a journey.
    const int army = FormGunzeiForBushouToCity(W::kGuan, 0, 0, W::kXinye);
    EXPECT_EQ(army, 0);
    EXPECT_EQ(Army(0).mode, 1);
    EXPECT_EQ(Army(0).GetLeaderId(), W::kGuan);
    EXPECT_EQ(world.Officer(W::kGuan).GetLocationKind(), 3);
    EXPECT_EQ(world.Officer(W::kGuan).GetPresentCityId(), -1);
    EXPECT_EQ(FormGunzeiForBushouToCity(W::kGuan, 0, 0, 60), -1);
}

// The place an officer sets out from and the place he is sent to are nodes by their ids, whatever
// their order in the node file.
TEST_F(ArmySplitTest, FormGunzeiAtBushouFindsPlacesByNodeId) {
    // Town 60 and city 5 come first in the file: a node's place in the file is not its id.
    ASSERT_TRUE(LoadRoadGraph("target 60 100 100\ntarget 5 9000 7000\ntarget 3 4000 2000\ntarget 0 8000 8000\n"
                              "target 1 300 300\ntarget 2 600 600\npoint m 6500 4500\nroad 3 m 5\n"));
    ASSERT_EQ(world.Officer(W::kGuan).GetPresentCityId(), W::kXinye);
    const int army = FormGunzeiAtBushou(W::kGuan, 5, false, -1);
    ASSERT_GE(army, 0);
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army));
    ASSERT_NE(func, nullptr);
    EXPECT_EQ(func->Position().x, 4000);
    EXPECT_EQ(func->Position().z, 2000);
    // It heads for city 5, up and to the right of Xinye.
    EXPECT_GT(GunzeiHeadingX(Army(army)), 0);
    EXPECT_GT(GunzeiHeadingZ(Army(army)), 0);
    ClearRoadGraph();
}

TEST_F(ArmySplitTest, TheUnitOfAnOfficerIsTakenFromTheListAndRostersAreRead) {
    world.AddArmy(kSplitArmy, W::kXiahou);
    AddUnit(kSplitArmy, 1, 120, {W::kDian, W::kLi});
    AddUnit(kSplitArmy, 2, 121, {W::kLi});
    const struct {
        int officer;
        int taken;  // -1: none
        std::size_t left;
    } cases[] = {{W::kLi, 120, 2}, {W::kXiahou, kSplitArmy, 2}, {W::kCao, -1, 3}, {-1, -1, 3}, {1300, -1, 3}};
    for (const auto& c : cases) {
        std::vector<CButai*> units{Unit(kSplitArmy), Unit(120), Unit(121)};
        const CButai* taken = TakeButaiOfBushou(&units, c.officer);
        EXPECT_EQ(taken == nullptr ? -1 : static_cast<int>(taken->id), c.taken) << c.officer;
        EXPECT_EQ(units.size(), c.left) << c.officer;
    }
    CBattleBase& base = world.Game().battleBases[3];
    base.butaiId[1][9] = 121;
    EXPECT_TRUE(IsButaiInBattleBase(Unit(121), &base));
    EXPECT_FALSE(IsButaiInBattleBase(Unit(120), &base));
    EXPECT_FALSE(IsButaiInBattleBase(nullptr, &base));
    EXPECT_FALSE(IsButaiInBattleBase(Unit(121), nullptr));
    base.butaiId[1][9] = -1;
}

}  // namespace
}  // namespace zorel::test
