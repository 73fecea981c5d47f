// The computer forces' winning over of towns: which cities take part (gold, threat), which town a
// city picks (the share limit in the force's own town, the player's stake), the order of the
// cities, and no order when nobody may give one.
#include "command/force_ai_kaijuu.h"

#include <gtest/gtest.h>

#include <vector>

#include "command/force_ai.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "tests/rules/town_fixture.h"
#include "rules/gundan_rules.h"
#include "rules/force_members.h"
#include "tests/command/stratagem_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Wei's Xuchang is rich; every other city has no gold. The game runs at the top level and the
// force's algorithm type never holds its cities back, so the daily chances pass.
class ForceAiKaijuuTest : public StratagemTest {
protected:
    void SetUp() override {
        StratagemTest::SetUp();
        for (CCity& c : world.Game().cities) c.kin = 0;
        world.City(W::kXuchang).kin = 1500;
        world.Game().state.option[0] = 2;
        world.Force(W::kWei).miscCodeA = 0;
        world.Game().algoTypes[0].valueB = 0;
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        for (const int corps : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&world.Corps(corps));
        for (const int id : {W::kCao, W::kXun, W::kPi, W::kQing, W::kBian, W::kRui}) SetAbilities(id, 50, 50, 50, 50);
        world.SetDay(400);
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        StratagemTest::TearDown();
    }
    // A town near Xuchang and the other city, held by the owner city, with Wei's share.
    void AddTown(int id, int other, int owner, int weiShare) {
        PlaceTestTown(world.Game(), id, W::kXuchang, other, owner, {{W::kWei, weiShare}});
    }
    void Run() {
        CForceAi& ai = GetForceAi();
        ai.SelectForce(W::kWei, 1);
        std::fill(ai.cityThreat.begin(), ai.cityThreat.end(), 0);
        ai.PlanKaijuu();
    }
    // The towns of the letters of kind 25 that Wei's officers carry, in officer order.
    std::vector<int> Orders() {
        std::vector<int> towns;
        for (const CBushou& o : world.Game().bushous) {
            if (o.ninmujouId < 0 || o.ninmujouId >= CNinmujou::kCount) continue;
            const CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(o.ninmujouId)];
            if (n.letterKind == 25 && n.GetBushouId(0) == o.id) towns.push_back(n.GetTargetWord(0));
        }
        return towns;
    }
    // Every letter taken back and Xuchang's gold paid back.
    void ClearOrders() {
        world.City(W::kXuchang).kin = 1500;
        for (CBushou& o : world.Game().bushous)
            if (o.ninmujouId >= 0 && o.ninmujouId < CNinmujou::kCount) {
                world.Game().ninmujous[static_cast<std::size_t>(o.ninmujouId)].Clear();
                o.ninmujouId = -1;
            }
    }
};

TEST_F(ForceAiKaijuuTest, ACityTakesPartFromFifteenHundredGoldWhenItIsQuiet) {
    AddTown(7, W::kLuoyang, W::kLuoyang, 60);
    world.City(W::kXuchang).kin = 1499;
    Run();
    EXPECT_TRUE(Orders().empty()) << "1499 gold is not enough";
    world.City(W::kXuchang).kin = 1500;
    CForceAi& ai = GetForceAi();
    ai.SelectForce(W::kWei, 1);
    std::fill(ai.cityThreat.begin(), ai.cityThreat.end(), 0);
    ai.cityThreat[W::kXuchang] = 1;
    ai.PlanKaijuu();
    EXPECT_TRUE(Orders().empty()) << "a threatened city keeps its gold";
    Run();
    EXPECT_EQ(Orders(), std::vector<int>{7});
    // The town is now worked on: the next call leaves it alone.
    Run();
    EXPECT_EQ(Orders(), std::vector<int>{7});
}

TEST_F(ForceAiKaijuuTest, ATownOfTheForcesOwnCityIsATargetUpToSixtyNine) {
    // Town 8, of ownerless Luoyang, makes Xuchang take part; town 7 is Xuchang's own.
    AddTown(8, W::kLuoyang, W::kLuoyang, 0);
    for (const int share : {69, 70}) {
        SCOPED_TRACE(share);
        AddTown(7, W::kLuoyang, W::kXuchang, share);
        Run();
        EXPECT_EQ(Orders(), std::vector<int>{share == 69 ? 7 : 8});
        ClearOrders();
    }
}

TEST_F(ForceAiKaijuuTest, ATownWhereThePlayersForceHasAStakeComesLast) {
    // Town 7: Wei 50 and a stake of Shu, the player's force; town 8: Wei 10.
    AddTown(7, W::kLuoyang, W::kLuoyang, 50);
    world.Game().towns[7].shareCityId[1] = W::kShu;
    world.Game().towns[7].share[1] = 20;
    AddTown(8, W::kLuoyang, W::kLuoyang, 10);
    Run();
    EXPECT_EQ(Orders(), std::vector<int>{7}) << "without a player the larger share wins";
    ClearOrders();
    world.SetPlayer(W::kZhang);
    Run();
    EXPECT_EQ(Orders(), std::vector<int>{8}) << "30000 points off for the player's stake";
}

TEST_F(ForceAiKaijuuTest, CitiesGoByTheirGovernorsThenById) {
    // Xuchang: Cao rules, leads its corps and governs; Puyang: Xiahou leads his corps and governs;
    // Chenliu: Cao Ren only governs.
    EXPECT_GT(GetKaijuuCityPriority(world.City(W::kXuchang)), GetKaijuuCityPriority(world.City(W::kPuyang)));
    EXPECT_GT(GetKaijuuCityPriority(world.City(W::kPuyang)), GetKaijuuCityPriority(world.City(W::kChenliu)));
    EXPECT_EQ(GetKaijuuCityPriority(world.City(W::kXuchang)), 2 * 60 - W::kXuchang + 60);
    EXPECT_EQ(GetKaijuuCityPriority(world.City(W::kChenliu)), 60 - W::kChenliu);
}

TEST_F(ForceAiKaijuuTest, NobodyToGiveTheOrderEndsTheHandler) {
    AddTown(7, W::kLuoyang, W::kLuoyang, 60);
    // Every officer of Wei is busy with a letter of his own.
    int letter = 2000;
    for (CBushou& o : world.Game().bushous)
        if (o.id < CBushou::kCount && GetBushouForceId(&o) == W::kWei) world.GiveLetter(letter++, 50, {o.id});
    Run();
    EXPECT_TRUE(Orders().empty());
}

}  // namespace
}  // namespace zorel::test
