// The end of a unit: food, gold and soldiers home, captives free, the army shrunk or dissolved
// with a new leader, the officers on their way home and the notices of a dissolved army.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "render/render_manager.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage_position.h"
#include "stage/core/play_services.h"
#include "tests/rules/test_world.h"
#include "tests/support/effect_rings.h"
#include "tests/support/map_camera.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

class ButaiDestroyTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        CHeika& kind = world.Game().heikas[0];
        kind.id = 0;
        kind.valueD = 10;  // the price
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        RulesWorldTest::TearDown();
    }
    CButai& Unit(int id) { return world.Game().butais[static_cast<std::size_t>(id)]; }
    CGunzei& Army(int id) { return world.Game().gunzeis[static_cast<std::size_t>(id)]; }
    // A further unit of the army in the slot, led by the officer.
    CButai& AddUnit(int army, unsigned slot, int unitId, int leader, int troops) {
        CButai& unit = Unit(unitId);
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(unitId);
        unit.gunzeiId = static_cast<std::int16_t>(army);
        unit.cityId = world.Officer(leader).cityId;
        unit.troops = static_cast<std::uint16_t>(troops);
        unit.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
        Army(army).butaiId[slot] = static_cast<std::uint16_t>(unitId);
        CBushou& officer = world.Officer(leader);
        officer.locationKind = 4;
        officer.gunzeiOrButaiId = static_cast<std::int16_t>(unitId);
        officer.presentCityId = 0xFF;
        return unit;
    }
};

TEST_F(ButaiDestroyTest, OneSoldierReturnsTheFoodAndOnePrice) {
    CCity& home = world.City(W::kXuchang);
    home.kin = 500;
    home.hyourou = 700;
    CButai& unit = Unit(0);
    static_cast<void>(world.AddArmy(0, W::kXun, 1));
    unit.counter = 30;
    DestroyButai(0, false);
    EXPECT_EQ(home.hyourou, 700 + 30) << "F x ((1 + 89) / 90) x 100 / 100";
    EXPECT_EQ(home.kin, 500 + 10) << "price x ((1 + 99) / 100)";
    EXPECT_EQ(home.troopPool[0], 1);
    EXPECT_EQ(home.troopPoolTimer[0], 1) << "no route: the shortest countdown";
    EXPECT_TRUE(IsButaiFree(&unit));
}

TEST_F(ButaiDestroyTest, TheHomeCitysTechnologyDiscountLowersThePricesPaidBack) {
    CGame& game = world.Game();
    game.cityTechs[1].effectKind = 19;
    game.cityTechs[1].effectValue = 30;
    CCity& home = world.City(W::kXuchang);
    home.techId[0] = 1;
    home.techDone[0] = 1;
    home.kin = 500;
    game.heikas[0].attr[0] = 0;  // spears take the discount
    CHeika& engine = game.heikas[18];
    engine.id = 18;
    engine.attr[0] = 6;  // a class that takes no discount
    engine.valueD = 100;
    static_cast<void>(world.AddArmy(0, W::kXun, 250));
    Unit(0).heikaId2 = 18;
    DestroyButai(0, false);
    EXPECT_EQ(home.kin, 500 + 7 * 3 + 100) << "the main kind at 10 x 70 / 100 for each hundred; the class-6 kind in full";
}

TEST_F(ButaiDestroyTest, WithEveryPoolBusyTheSoldiersJoinPoolZero) {
    CCity& home = world.City(W::kXuchang);
    for (std::size_t n = 0; n < home.troopPool.size(); ++n) {
        home.troopPool[n] = 100;
        home.troopPoolTimer[n] = static_cast<std::uint8_t>(10 + n);
    }
    static_cast<void>(world.AddArmy(0, W::kXun, 400));
    Unit(0).wounded = 30;
    DestroyButai(0, false);
    EXPECT_EQ(home.troopPool[0], 500);
    EXPECT_EQ(home.troopPoolTimer[0], 10) << "pool 0 keeps its countdown";
    EXPECT_EQ(home.troopPool2[0], 30) << "the wounded find a free pool";
    EXPECT_EQ(home.troopPool2Timer[0], 1);
}

TEST_F(ButaiDestroyTest, TheArmyShrinksThenDissolvesWithANewLeaderBetween) {
    world.SetPlayer(W::kCao);
    static_cast<void>(world.AddArmy(0, W::kXun, 1000));
    AddUnit(0, 1, 1, W::kCao, 800);
    AddUnit(0, 2, 2, W::kLi, 600);
    Unit(0).memberId[0] = static_cast<std::int16_t>(W::kLu);
    // The army leader's unit goes: the best remaining leader, the ruler, takes the army.
    DestroyButai(0, true);
    EXPECT_EQ(Army(0).GetLeaderId(), W::kCao);
    EXPECT_EQ(Army(0).GetButaiId(0), -1);
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kLu)), kBushouFree) << "the captive goes free (he has no force)";
    EXPECT_EQ(world.Officer(W::kXun).GetLocationKind(), 3) << "on his way home in an army of his own";
    EXPECT_EQ(GetGunzeiFunc(0)->flags & gunzei_flag::kWipedOut, 0u);
    const int entries = world.Game().state.jishouCount;
    DestroyButai(2, true);
    EXPECT_EQ(Army(0).GetLeaderId(), W::kCao);
    std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Message", 0) == 0; }));
    // The last unit dissolves the army, with the history entry and the player's message.
    DestroyButai(1, true);
    EXPECT_NE(GetGunzeiFunc(0)->flags & gunzei_flag::kWipedOut, 0u);
    EXPECT_EQ(Army(0).GetLeaderId(), -1);
    EXPECT_EQ(world.Game().state.jishouCount, entries + 1) << "entry 13221";
    log = TakeMessageLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Message", 0) == 0; }), 1)
        << "message 13222";
}

TEST_F(ButaiDestroyTest, ANewArmyLeaderTakesAStandingOrderUnlessHeIsThePlayer) {
    struct Case {
        int army;
        int leader;
        int heir;    // leads the army's other unit
        int player;
        int plan;    // the march plan the army is left with
    };
    // Each army marches on Xinye, a city of a hostile force: the rules choose plan 1 toward it.
    for (const Case c : {Case{0, W::kXun, W::kDian, W::kCao, 1}, Case{2, W::kLi, W::kBian, W::kBian, 7}}) {
        SCOPED_TRACE(c.army);
        world.SetPlayer(c.player);
        static_cast<void>(world.AddArmy(c.army, c.leader, 1000));
        AddUnit(c.army, 1, c.army + 1, c.heir, 500);
        CGunzei& army = Army(c.army);
        army.placeWordA = kNoId16;
        army.placeIndex = static_cast<std::uint16_t>(W::kXinye);
        army.stateCode = 7;
        DestroyButai(c.army, false);
        ASSERT_EQ(army.GetLeaderId(), c.heir);
        EXPECT_EQ(army.GetStateCode(), c.plan);
        if (c.plan == 1) {
            EXPECT_EQ(army.target.Kind(), TargetKind::Place);
        }
    }
}

TEST_F(ButaiDestroyTest, TheDissolvedArmysFigureFadesOrGoesAndThePlayerSeesWhereItFell) {
    struct Case {
        int army;
        int officer;  // the player, who leads it
        std::uint32_t flags;
        bool fades;   // else released at once
        int zoom;     // the whole map (5) takes no focus
    };
    CGunzeiFormation formations[3];
    int n = 0;
    for (const Case c : {Case{0, W::kCao, formation_flag::kVisible, true, 2}, Case{2, W::kXun, 0, false, 0},
                         Case{4, W::kDian, formation_flag::kVisible | formation_flag::kHidden, false, 5}}) {
        SCOPED_TRACE(c.army);
        world.SetPlayer(c.officer);
        static_cast<void>(world.AddArmy(c.army, c.officer, 1000));
        CGunzeiFunc* func = world.LaunchArmy(c.army, 1000 + c.army, 2048);
        ASSERT_NE(func, nullptr);
        CGunzeiFormation& formation = formations[n++];
        formation.flags = c.flags;
        formation.army = func;
        formation.scale = 2.0f;
        func->figure = &formation;
        EffectRings rings;
        ASSERT_TRUE(rings.Ready());
        ResetMapFocus();
        PutMapCameraAtZoomLevel(c.zoom);
        // Wide bounds, so that the look-at point is not held inside the map's box.
        MapCamera().boundsMin = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
        MapCamera().boundsMax = vhgl::S_VECTOR4{kMapExtentX, 10000.0f, kMapExtentZ, 1.0f};
        MapCamera().lookAt = SCameraPoint{7.0, 0.0, 9.0, 1.0};
        DestroyButai(c.army, true);
        EXPECT_NE(func->flags & gunzei_flag::kWipedOut, 0u);
        EXPECT_EQ(formation.pendingEffect, c.fades ? CGunzeiFormation::kNoEffect : CGunzeiFormation::kDisbandEffect);
        const auto& ring = rings.Manager().persistentRing;
        EXPECT_EQ(std::count_if(ring.begin(), ring.end(), [](const CEffectSlot* s) { return s->kind == 242; }),
                  c.fades ? 1 : 0);
        if (c.fades) {
            EXPECT_EQ(func->figure, &formation) << "it stays with the army until the fade is over";
            EXPECT_EQ(formation.flags & (formation_flag::kDismissed | formation_flag::kFading),
                      formation_flag::kDismissed | formation_flag::kFading);
            EXPECT_EQ(formation.fadeTimer, 0);
            EXPECT_EQ(formation.fadeLength, 500);
            func->figure = nullptr;
        } else {
            EXPECT_EQ(func->figure, nullptr);
            EXPECT_EQ(formation.army, nullptr);
        }
        // The player's army: the map looks at where it fell, then message 13222.
        // (At zoom level 5 the camera stays where it was.)
        EXPECT_FLOAT_EQ(static_cast<float>(MapCamera().lookAt.x), c.zoom != 5 ? static_cast<float>(1000 + c.army) * 0.48828125f : 7.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(MapCamera().lookAt.z), c.zoom != 5 ? 2048 * 0.48828125f : 9.0f);
        EXPECT_EQ(MapCamera().step, MapCamera().steps) << "no move started";
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Message", 0) == 0; }), 1);
        func->StopArmyEffects();
    }
    ResetMapCamera();
}

TEST_F(ButaiDestroyTest, TheOfficersSetOffHomeAndTheRulerIsAskedAboutHisLetter) {
    static_cast<void>(world.AddArmy(0, W::kXun, 1000));
    Army(0).marchWordB = 1;  // the army set out from Chenliu
    CButai& unit = Unit(0);
    unit.bushouId = {static_cast<std::int16_t>(W::kXun), static_cast<std::int16_t>(W::kDian), static_cast<std::int16_t>(W::kCao)};
    // Dian travels alone in an army of his own; the ruler travels alone toward the army, under a
    // campaign letter against Xinye.
    const auto travelling = [&](int armyId, int officer) {
        CGunzei& army = Army(armyId);
        army.Clear();
        army.id = static_cast<std::uint16_t>(armyId);
        army.mode = 1;
        army.leaderId = static_cast<std::uint16_t>(officer);
        CBushou& o = world.Officer(officer);
        o.locationKind = 3;
        o.presentCityId = 0xFF;
        o.gunzeiOrButaiId = static_cast<std::int16_t>(armyId);
        return &army;
    };
    travelling(9, W::kDian);
    travelling(7, W::kCao)->placeWordA = 0;
    CNinmujou& letter = world.GiveLetter(40, 31, {W::kCao});
    letter.targetWord = {W::kShu, W::kXinye, -1, -1};
    SetQuestionAnswers({true});
    DestroyButai(0, true);

    // The unit's own officer sets off in a journey army of his own, from where the army set out.
    const int xunArmy = GetBushouGunzeiIdById(W::kXun);
    ASSERT_GE(xunArmy, 0);
    const CGunzei& xun = Army(xunArmy);
    EXPECT_EQ(xun.GetLeaderId(), W::kXun);
    EXPECT_NE(xun.mode, 0);
    EXPECT_EQ(xun.marchWordB, 1);
    // Those travelling alone are sent home in the armies they have.
    EXPECT_EQ(GetBushouGunzeiIdById(W::kDian), 9);
    EXPECT_EQ(GetBushouGunzeiIdById(W::kCao), 7);
    // The ruler is asked about his letter once, and the letter is taken back.
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("YesNo", 0) == 0; }), 1);
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, -1);
    EXPECT_EQ(letter.bushouId[0], -1);
}

TEST_F(ButaiDestroyTest, WithoutNoticeADissolvedArmyLeavesNoTrace) {
    world.SetPlayer(W::kCao);
    static_cast<void>(world.AddArmy(0, W::kCao, 1000));
    const int entries = world.Game().state.jishouCount;
    DestroyButai(0, false);
    EXPECT_EQ(world.Game().state.jishouCount, entries);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_NE(GetGunzeiFunc(0)->flags & gunzei_flag::kWipedOut, 0u);
    DestroyButai(1000, true);
    DestroyButai(0, true);  // a free unit does nothing
}

TEST_F(ButaiDestroyTest, AForceLosesEveryUnit) {
    static_cast<void>(world.AddArmy(0, W::kXun, 1000));
    AddUnit(0, 1, 1, W::kDian, 500);
    static_cast<void>(world.AddArmy(2, W::kGuan, 700));
    DestroyForceButai(W::kWei);
    EXPECT_TRUE(IsButaiFree(&Unit(0)));
    EXPECT_TRUE(IsButaiFree(&Unit(1)));
    EXPECT_FALSE(IsButaiFree(&Unit(2))) << "another force's unit stays";
    DestroyForceButai(60);
}

}  // namespace
}  // namespace zorel::test
