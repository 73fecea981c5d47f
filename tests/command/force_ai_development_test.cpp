// The computer forces' development orders: which city comes first, which order a city gets from
// its outstanding objectives and its needs, one order per governor's group, and the notice a
// giver under the player's officer raises instead of ordering.
#include "command/force_ai_development.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command/force_ai.h"
#include "command/force_sort_context.h"
#include "data/ninmujou.h"
#include "dialogs/dev_order_dlg.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Shu develops Xinye: Guan governs it, Zhang serves without a post, 60, 61 and 62 are its second,
// third and first key retainers, all of them able and willing. The game runs at the top level,
// so the force's daily chances always pass.
class ForceAiDevelopmentTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        LoadMessages({});
        for (int id : {60, 61, 62}) world.AddServing(id, W::kShuMain, W::kXinye);
        world.MakeCityJuushin(W::kXinye, 1, 60);
        world.MakeCityJuushin(W::kXinye, 2, 61);
        world.MakeCityJuushin(W::kXinye, 0, 62);
        for (int id : {60, 61, 62, W::kZhang, W::kGuan}) Able(id);
        CCity& xinye = world.City(W::kXinye);
        xinye.hanei = 1;
        xinye.kin = 5000;
        xinye.hyourou = 100000;
        xinye.minshin = 500;
        world.Game().state.option[0] = 2;
        RebuildForceGundanList(&world.Force(W::kShu));
        RebuildGundanCityList(&world.Corps(W::kShuMain));
        GetForceAi().Reset();
        world.SetDay(30);
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    void Able(int id) {
        SetAbilities(id, 100, 100, 100, 100);
        for (int s = 0; s < 5; ++s) world.Officer(id).skillLevel[static_cast<std::size_t>(s)] = 5;
        world.SetIntimacyMark(id, W::kGuan, 100);
        world.SetIntimacyMark(id, W::kLiu, 100);
    }
    void Run(int handler) { (void)GetForceAi().RunHandler(W::kShu, handler, 0, 0, 1, 0); }
    // The kinds of the development letters the officers carry (0-2 commerce, farming and culture,
    // 11 training, 12 popular support), in officer order.
    std::vector<int> Orders() {
        std::vector<int> kinds;
        for (const CBushou& o : world.Game().bushous) {
            if (o.ninmujouId < 0 || o.ninmujouId >= CNinmujou::kCount) continue;
            const int kind = world.Game().ninmujous[static_cast<std::size_t>(o.ninmujouId)].letterKind;
            if (kind <= 2 || kind == 11 || kind == 12) kinds.push_back(kind);
        }
        return kinds;
    }
    // Every development letter taken back, as if the works were done.
    void ClearOrders() {
        for (CBushou& o : world.Game().bushous) {
            if (o.ninmujouId < 0 || o.ninmujouId >= CNinmujou::kCount) continue;
            CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(o.ninmujouId)];
            if (n.letterKind > 2 && n.letterKind != 11 && n.letterKind != 12) continue;
            const int id = o.ninmujouId;
            for (CBushou& b : world.Game().bushous)
                if (b.ninmujouId == id) b.ninmujouId = -1;
            n.Clear();
            n.id = static_cast<std::uint16_t>(id);
        }
    }
};

TEST_F(ForceAiDevelopmentTest, CityOrderThreatGradeRearThenId) {
    std::vector<CCity*> cities;
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) cities.push_back(&world.City(c));
    for (CCity* c : cities) c->hanei = 1;
    world.City(W::kChenliu).hanei = 0;
    std::vector<int> threat(60, 0);
    std::vector<int> front(60, 0);
    threat[W::kPuyang] = 2;
    front[W::kXuchang] = 1;
    front[W::kXinye] = 3;
    front[W::kLuoyang] = 3;
    SSortContext& context = GetSortContext();
    context.sortieClass = CSortTable(threat);
    context.frontierClass = CSortTable(front);
    SortRecordList(cities, CompareDevelopmentCities);
    ClearSortContext();
    std::vector<int> ids;
    for (const CCity* c : cities) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<int>{W::kPuyang, W::kXinye, W::kLuoyang, W::kXuchang, W::kChenliu}));
    EXPECT_FALSE(CompareDevelopmentCities(nullptr, cities[0]));
    EXPECT_FALSE(CompareDevelopmentCities(cities[0], nullptr));
}

TEST_F(ForceAiDevelopmentTest, CityOrdersGoToTheLargestShortfall) {
    CCity& xinye = world.City(W::kXinye);
    struct Case {
        int commerceShort, farmingShort, expected;
    };
    // Scores (shortfall x 30 - kind) x 2 + 59: ten of each is 659 for commerce against 657.
    const Case cases[] = {{10, 10, 0}, {10, 11, 1}, {0, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commerceShort * 100 + c.farmingShort);
        xinye.policyKind = 2;
        xinye.policyTarget = {GetCityShougyou(&xinye) + c.commerceShort, GetCityNougyou(&xinye) + c.farmingShort, -1, -1,
                              -1};
        Run(22);
        EXPECT_EQ(Orders(), std::vector<int>{c.expected});
        ClearOrders();
    }
    xinye.policyKind = 0;
    Run(22);
    EXPECT_TRUE(Orders().empty()) << "no objective, no order";
}

TEST_F(ForceAiDevelopmentTest, MilitaryOrdersByTrainingAndSupportShortfall) {
    CCity& xinye = world.City(W::kXinye);
    xinye.policyKind = 3;
    xinye.policyTarget = {-1, GetCityJukuren(&xinye, 1) + 10, -1, GetCityMinshin(&xinye) + 10, -1};
    Run(23);
    ASSERT_EQ(Orders(), std::vector<int>{11}) << "training 10 short scores 85 against support's 81";
    ClearOrders();
    // Popular support is the fourth target of a domestic objective.
    xinye.policyKind = 2;
    xinye.policyTarget = {-1, -1, -1, GetCityMinshin(&xinye) + 10, -1};
    Run(23);
    EXPECT_EQ(Orders(), std::vector<int>{12});
}

// Only commerce (room 900), culture (room 1000) and popular support can be ordered in Xinye; on
// the chosen day the weights put culture first, so commerce and support come first only when
// they are urgent.
TEST_F(ForceAiDevelopmentTest, UrgentMoneyAndSupportComeFirst) {
    CCity& xinye = world.City(W::kXinye);
    xinye.hanei = 0;
    xinye.shougyou = 100;
    xinye.nougyou = 1000;
    xinye.bunka = 0;
    xinye.yariJukuren = xinye.kibaJukuren = xinye.yumiJukuren = 3000;
    xinye.tamiJinkou = 0;
    int day = 30;
    while (SeededRandom(2, 10, W::kXinye, 1, 0, 0, 0) != 0) world.SetDay(day += 10);
    struct Case {
        int money;  // income + gold / 4 - pay
        int support;
        int expected;
    };
    const Case cases[] = {
        {1499, 500, 0}, {1500, 500, 2}, {1500, 199, 12}, {1500, 200, 2}, {1499, 199, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money * 1000 + c.support);
        xinye.minshin = static_cast<std::uint16_t>(c.support);
        xinye.kin = 4 * (c.money - GetCityKinIncome(&xinye) + GetCityBushouScoreSum(&xinye));
        ASSERT_GE(xinye.kin, 1250);
        Run(27);
        EXPECT_EQ(Orders(), std::vector<int>{c.expected});
        ClearOrders();
    }
}

TEST_F(ForceAiDevelopmentTest, OneOrderPerGovernorsGroup) {
    // Luoyang joins Shu's corps with an officer of its own; it has no governor.
    CCity& luoyang = world.City(W::kLuoyang);
    luoyang.gundanId = W::kShuMain;
    luoyang.hanei = 1;
    luoyang.kin = 5000;
    luoyang.hyourou = 100000;
    world.AddServing(63, W::kShuMain, W::kLuoyang);
    Able(63);
    RebuildGundanCityList(&world.Corps(W::kShuMain));
    Run(21);
    EXPECT_EQ(Orders().size(), 2u) << "two governors, an order each";
    ClearOrders();
    // Under one governor the two cities are one group.
    luoyang.taishuId = static_cast<std::int16_t>(W::kGuan);
    Run(21);
    EXPECT_EQ(Orders().size(), 1u);
    ClearOrders();
    luoyang.taishuId = -1;
}

TEST_F(ForceAiDevelopmentTest, AGiverUnderThePlayerTellsHimInstead) {
    world.SetPlayer(W::kGuan);
    // No council to summon anyone meanwhile.
    world.City(W::kXinye).policyDueDay = 1000;
    world.Force(W::kShu).policyDueDay = 1000;
    const int letter = FindBushouNinmujou(W::kZhang);
    ASSERT_GE(letter, 0);
    ClearPlayerOrderNotices();
    Run(21);
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(IsPlayerNoticeFlagSet(letter % 9)) << "Zhang answers to the player's officer";
    // The order goes to the player's dialog, where he agrees.
    InstallDevelopmentDialogDouble([](std::string_view, CCmdDevelopmentParam&) { return true; });
    (void)GetForceAi().RunForce(W::kShu, letter);
    InstallDevelopmentDialogDouble(nullptr);
    EXPECT_EQ(Orders().size(), 1u) << "the letter the player handed over is given";
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, letter);
}

}  // namespace
}  // namespace zorel::test
