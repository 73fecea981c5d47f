// The officer getters: portrait, age, force, service, rank class, scheduled action, items, rank
// level, abilities, aptitudes, army and place.
#include "rules/bushou_getters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "data/edit_data.h"
#include "data/bushou_kao.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_values.h"
#include "rules/item.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;
using GettersTest = RulesWorldTest;

// Values of locationKind, which also decide how gunzeiOrButaiId is read: with 4 it is the index of
// a unit, with 3 the index of an army. Kind 0 is an officer in a city.
constexpr int kInUnit = 4;
constexpr int kInArmy = 3;
constexpr int kNowhere = 5;

// A portrait is found in two steps: faceSetId picks a face set, and the variant picks one of its
// two portrait ids. A value out of range at either step gives -1.
TEST_F(GettersTest, Portraits) {
    CGame& game = world.Game();
    game.kaoSets[7].portraitId = {70, 71};
    game.kaoSets[8].portraitId = {80, 1400};
    Rec(W::kGuan)->faceSetId = 7;
    EXPECT_EQ(GetBushouKaoId(Rec(W::kGuan), 0), 70);
    EXPECT_EQ(GetBushouKaoId(Rec(W::kGuan), 1), 71);
    EXPECT_EQ(GetBushouKaoId(Rec(W::kGuan), 2), 71) << "by place: not in a unit";
    // Variant 2 leaves the choice to the officer's place, so the same call now returns the first
    // portrait instead of the second.
    Rec(W::kGuan)->locationKind = kInUnit;
    EXPECT_EQ(GetBushouKaoId(Rec(W::kGuan), 2), 70) << "by place: in a unit";
    EXPECT_EQ(GetBushouKaoId(Rec(W::kGuan), -1), 70) << "a negative variant also goes by place";
    Rec(W::kGuan)->locationKind = 0;
    Rec(W::kGuan)->faceSetId = 8;
    EXPECT_EQ(GetBushouKaoIdById(W::kGuan, 1), -1) << "portrait 1400 is none";
    // No face set has this number, so the lookup must stop before it reads the table.
    Rec(W::kGuan)->faceSetId = 1200;
    EXPECT_EQ(GetBushouKaoIdById(W::kGuan, 0), -1);
    EXPECT_EQ(GetBushouKaoIdById(1300, 0), -1);
    EXPECT_EQ(GetBushouKaoId(nullptr, 0), -1);

    // The editor's face wins for officers below 1000.
    Rec(W::kZhang)->faceSetId = 7;
    // The edited face is itself the portrait id and skips the face set: the answer is 123, not the
    // 70 that set 7 would give.
    GetEditData().GetBushouCustom(W::kZhang)->faceId = 123;
    EXPECT_EQ(GetBushouKaoIdById(W::kZhang, 0), 123);

    // Officer 994 shows officer 432's face set when 432 has no editor face.
    world.AddFree(432, W::kLuoyang);
    // His own set 8 would give 80; the expected 70 can only come from set 7 of officer 432.
    // Officers 995 and 374 form a second pair of this kind.
    world.AddFree(994, W::kLuoyang);
    Rec(432)->faceSetId = 7;
    Rec(994)->faceSetId = 8;
    EXPECT_EQ(GetBushouKaoIdById(994, 0), 70);
    world.AddFree(374, W::kLuoyang);
    world.AddFree(995, W::kLuoyang);
    Rec(374)->faceSetId = 8;
    EXPECT_EQ(GetBushouKaoIdById(995, 0), 80);
}

TEST_F(GettersTest, AgeAndServiceYears) {
    world.SetYear(210);
    // The birth year counts as the first year of age, which gives 56 here.
    EXPECT_EQ(GetBushouAge(Rec(W::kCao)), 210 - 155 + 1);
    // Only the birth year is limited, not the result: 210 - 350 + 1 is -139, so callers can get a
    // negative age.
    Rec(W::kYet)->birthYear = 400;
    EXPECT_EQ(GetBushouAge(Rec(W::kYet)), 210 - 350 + 1) << "birth years read at most 350";
    EXPECT_EQ(GetBushouAge(nullptr), 0);

    // The first year of service counts too, so 205 to 210 makes 6 years. The start year is read
    // within -400 to 300: -1000 gives 611 years, and 400 gives -89, which is not raised to 0.
    Rec(W::kXun)->serviceStartYear = 205;
    EXPECT_EQ(GetBushouServiceYears(Rec(W::kXun)), 6);
    Rec(W::kXun)->serviceStartYear = -1000;
    EXPECT_EQ(GetBushouServiceYears(Rec(W::kXun)), 210 + 400 + 1);
    Rec(W::kXun)->serviceStartYear = 400;
    EXPECT_EQ(GetBushouServiceYears(Rec(W::kXun)), 210 - 300 + 1);
    Rec(W::kWander)->serviceStartYear = 205;
    EXPECT_EQ(GetBushouServiceYears(Rec(W::kWander)), 0) << "not serving";
}

TEST_F(GettersTest, ForceColourAndRuler) {
    world.Force(W::kShu).colorId = 33;
    EXPECT_EQ(GetBushouForceId(Rec(W::kZhang)), W::kShu);
    EXPECT_EQ(GetBushouForceIdById(W::kDian), W::kWei);
    EXPECT_EQ(GetBushouForceIdById(W::kWander), -1);
    EXPECT_EQ(GetBushouForceIdById(1300), -1);
    EXPECT_EQ(GetBushouForceColorById(W::kZhang), 33);
    // A colour of 70 is out of range and reads as none, although the force itself is still found.
    world.Force(W::kShu).colorId = 70;
    EXPECT_EQ(GetBushouForceColor(Rec(W::kZhang)), -1);
    EXPECT_EQ(GetBushouRulerIdById(W::kDian), W::kCao);
    EXPECT_EQ(GetBushouRulerId(Rec(W::kLu)), -1);
    // A corps whose force is none leaves its officers without a force.
    world.Corps(W::kWeiEast).forceId = 60;
    EXPECT_EQ(GetBushouForceIdById(W::kDian), -1);
    world.Corps(W::kWeiEast).forceId = W::kWei;
}

TEST_F(GettersTest, TiedToRuler) {
    struct Case {
        int officer;
        bool tied;
    };
    // The answer is true unless there is a ruler to compare with and no tie to him. That is why an
    // officer without a force, a null record and a force without a ruler all count as tied further
    // down.
    const Case cases[] = {
        {W::kCao, true},                                          // the ruler himself
        {W::kPi, true},                                           // his son
        {W::kBian, true},                                         // his wife
        {W::kXun, false},   {W::kDian, false}, {W::kGuan, true},  // sworn brother of kLiu
        {W::kWander, true},                                       // not serving
    };
    for (const Case& c : cases) EXPECT_EQ(IsBushouTiedToRuler(Rec(c.officer)), c.tied) << c.officer;
    // Xun was not tied in the table; being the player's officer is enough to change that.
    world.SetPlayer(W::kXun);
    EXPECT_TRUE(IsBushouTiedToRuler(Rec(W::kXun)));
    EXPECT_TRUE(IsBushouTiedToRuler(nullptr));
    world.Force(W::kWei).rulerId = kNoId16;
    EXPECT_TRUE(IsBushouTiedToRuler(Rec(W::kDian))) << "no ruler";
    world.MakeRuler(W::kWei, W::kCao);
}

TEST_F(GettersTest, RankClassByMerit) {
    struct Case {
        int merit;
        int rankClass;
        int toNext;
    };
    // Classes run from 8 at the bottom to 0 at the top, and a threshold is reached at its exact
    // value. Merit 499 lacks 1 to the 500 of class 7; from 500 the next step is 1000 away, at
    // 1500. Class 0 has nothing above it, hence -1.
    const Case cases[] = {
        {0, 8, 500}, {499, 8, 1}, {500, 7, 1000}, {19999, 1, 1}, {20000, 0, -1}, {60000, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetKaikyuuByKouseki(c.merit), c.rankClass) << c.merit;
        EXPECT_EQ(GetMeritToNextKaikyuu(c.merit), c.toNext) << c.merit;
    }
    Rec(W::kDian)->merit = 7000;
    EXPECT_EQ(GetBushouKaikyuu(Rec(W::kDian)), 3);
    Rec(W::kCao)->merit = 60000;
    EXPECT_EQ(GetBushouKaikyuu(Rec(W::kCao)), -1) << "a ruler has no class";
    EXPECT_EQ(GetBushouKaikyuu(Rec(W::kWander)), -1) << "no force";
    // Thresholds read at most 60000; when every class needs more than 0, merit 0 reaches none.
    for (CKaikyuu& k : world.Game().kaikyuus) k.meritThreshold = static_cast<std::uint16_t>(k.meritThreshold + 100);
    // The lowest threshold has gone from 0 to 100, so merit 0 falls below the whole table.
    EXPECT_EQ(GetKaikyuuByKouseki(0), -1);
    // The stored 65000 is read as 60000, so merit 60000 still reaches class 0. Compared as stored
    // it would fall short.
    world.Game().kaikyuus[0].meritThreshold = 65000;
    EXPECT_EQ(GetKaikyuuByKouseki(60000), 0);
}

TEST_F(GettersTest, ScheduledActionProgress) {
    (void)world.AddAction(5, 3, 100, 110, {W::kXun});
    struct Case {
        int today;
        int elapsed;
    };
    // The action runs from day 100 to day 110, and the elapsed days are held between 0 and that
    // total: day 115 would give 15 and reads 10, day 90 would give -10 and reads 0.
    const Case cases[] = {{104, 4}, {110, 10}, {115, 10}, {90, 0}};
    for (const Case& c : cases) {
        world.SetDay(c.today);
        BushouBehaviorProgress p;
        EXPECT_TRUE(GetBushouBehaviorProgress(Rec(W::kXun), &p));
        EXPECT_EQ(p.behaviorId, 5);
        EXPECT_EQ(p.total, 10);
        EXPECT_EQ(p.elapsed, c.elapsed) << "day " << c.today;
    }
    BushouBehaviorProgress none;
    // A value left over from earlier use shows that the call resets the result even when it finds
    // no action and returns false.
    none.elapsed = 7;
    EXPECT_FALSE(GetBushouBehaviorProgress(Rec(W::kDian), &none));
    EXPECT_EQ(none.behaviorId, -1);
    EXPECT_EQ(none.elapsed, 0);
}

TEST_F(GettersTest, BondSlotsItemsAndRank) {
    EXPECT_EQ(GetBushouFreeKizunaSlot(Rec(W::kGuan)), 0);
    for (int slot = 0; slot < 3; ++slot) world.SetBond(W::kGuan, slot, W::kLiu, 10 + slot);
    // The slots fill from 0, so three bonds leave slot 3 as the first free one. With all six taken
    // the answer is 6, which is no valid slot, and a null officer gives the same; check for it
    // before using it as an index.
    EXPECT_EQ(GetBushouFreeKizunaSlot(Rec(W::kGuan)), 3);
    for (int slot = 3; slot < 6; ++slot) world.SetBond(W::kGuan, slot, W::kZhang, 20);
    EXPECT_EQ(GetBushouFreeKizunaSlot(Rec(W::kGuan)), 6);
    EXPECT_EQ(GetBushouFreeKizunaSlot(nullptr), 6);

    CGame& game = world.Game();
    auto give = [&](int item, int type, int value) {
        game.items[static_cast<std::size_t>(item)].ownerId = W::kGuan;
        game.items[static_cast<std::size_t>(item)].itemType = static_cast<std::uint8_t>(type);
        game.items[static_cast<std::size_t>(item)].itemValue = static_cast<std::int16_t>(value);
    };
    // Items 1 to 3 share type 2, so the best of 4, 7 and -5 is wanted. Item 4 is alone in type 1,
    // and its 30 exceeds the limit.
    give(1, 2, 4);
    give(2, 2, 7);
    give(3, 2, -5);
    give(4, 1, 30);
    EXPECT_EQ(GetBushouBestItemValue(Rec(W::kGuan), 2), 7);
    EXPECT_EQ(GetBushouBestItemValue(Rec(W::kGuan), 1), 10) << "held to 10";
    EXPECT_EQ(GetBushouBestItemValue(Rec(W::kGuan), 0), 0);
    EXPECT_EQ(GetBushouBestItemValue(Rec(W::kGuan), 4), 0) << "types above 3";
    EXPECT_EQ(GetBushouBestItemValue(Rec(W::kZhang), 2), 0);

    // The one-pass reading of all four types and of the effective abilities agrees with the
    // single readings, and follows an item that changes hands.
    Rec(W::kGuan)->ability = {30, 60, 90, 50};
    Rec(W::kGuan)->condition = 1;
    // Run again after each change of owner, so a total remembered from before the change would
    // show up as a difference. Both officers are compared because item 2 passes from one to the
    // other.
    auto expectAgree = [&](const char* when) {
        for (const int id : {W::kGuan, W::kZhang}) {
            const CBushou* o = Rec(id);
            const std::array<int, 4> best = GetBushouBestItemValues(o);
            const std::array<int, 4> halved = GetBushouEffectiveAbilities(o, true);
            const std::array<int, 4> whole = GetBushouEffectiveAbilities(o, false);
            for (int type = 0; type < 4; ++type) {
                const auto t = static_cast<std::size_t>(type);
                EXPECT_EQ(best[t], GetBushouBestItemValue(o, type)) << when << " " << id << " " << type;
                EXPECT_EQ(halved[t], GetBushouEffectiveAbility(o, type, true)) << when << " " << id << " " << type;
                EXPECT_EQ(whole[t], GetBushouEffectiveAbility(o, type, false)) << when << " " << id << " " << type;
            }
        }
    };
    expectAgree("held");
    EXPECT_EQ(GetBushouBestItemValues(Rec(W::kGuan)), (std::array<int, 4>{0, 10, 7, 0}));
    // Item 2 held Guan's best value of type 2. Once it is gone he falls back to the 4 of item 1,
    // while Zhang rises from 0 to 7.
    ChangeItemOwner(&game.items[2], W::kZhang, -1, -1, false, false);
    EXPECT_EQ(GetBushouBestItemValues(Rec(W::kGuan)), (std::array<int, 4>{0, 10, 4, 0}));
    EXPECT_EQ(GetBushouBestItemValues(Rec(W::kZhang)), (std::array<int, 4>{0, 0, 7, 0}));
    expectAgree("given");
    ReturnItemToMarket(&game.items[4]);
    EXPECT_EQ(GetBushouBestItemValues(Rec(W::kGuan)), (std::array<int, 4>{0, 0, 4, 0}));
    expectAgree("returned");
    EXPECT_EQ(GetBushouBestItemValues(nullptr), (std::array<int, 4>{}));
    // Abilities have a floor of 1, so a null officer reads 1 in each, whereas his item values read
    // 0.
    EXPECT_EQ(GetBushouEffectiveAbilities(nullptr, true), (std::array<int, 4>{1, 1, 1, 1}));

    CRank& rank = game.ranks[12];
    rank.rankKind = 2;
    rank.rankLevel = 12;
    Rec(W::kGuan)->rankId = 12;
    // A rank of kind 2 counts for categories 2 and 3 only, and its level 12 is held to 10. Kind 3,
    // set below, also counts for category 0.
    const int military[] = {0, 0, 10, 10, 0};
    for (int category = 0; category <= 4; ++category)
        EXPECT_EQ(GetBushouRankLevel(Rec(W::kGuan), category), military[category]) << category;
    rank.rankKind = 3;
    rank.rankLevel = 4;
    EXPECT_EQ(GetBushouRankLevel(Rec(W::kGuan), 0), 4) << "both kinds";
    Rec(W::kGuan)->rankId = 82;
    EXPECT_EQ(GetBushouRankLevel(Rec(W::kGuan), 2), 0);
}

TEST_F(GettersTest, AbilitiesAndAptitudes) {
    CBushou* guan = Rec(W::kGuan);
    // Abilities are read within 1 to 100, so the stored 0 counts as 1 and 120 as 100. The sum is
    // therefore 236, not the stored 255.
    guan->ability = {0, 120, 95, 40};
    EXPECT_EQ(GetBushouMaxAbility(guan), 100);
    EXPECT_EQ(GetBushouAbilitySum(guan), 1 + 100 + 95 + 40);
    EXPECT_EQ(GetBushouMaxAbilityById(1300), 0);
    EXPECT_EQ(GetBushouMaxAbilityById(W::kGuan), 100);

    guan->aptitude = {3, 255, 2};
    CCity& xinye = world.City(W::kXinye);
    EXPECT_EQ(GetBushouAptitude(guan, 0), 3);
    EXPECT_EQ(GetBushouAptitude(guan, 1), 0) << "none reads -1, held to 0";
    EXPECT_EQ(GetBushouAptitude(guan, 2), 2);
    // Facilities of the city he is in raise his aptitude, and both the ordinary and the extra
    // slots are searched. A slot counts only with a level above 0: class 2 stays at 2 until the
    // extra facility gets level 2.
    xinye.bunkaHouseId[1] = 14;  // built facility kind 14 betters class 0, 13 class 2
    xinye.bunkaHouseLevel[1] = 1;
    xinye.extraHouseId[0] = 13;
    xinye.extraHouseLevel[0] = 0;  // not built
    EXPECT_EQ(GetBushouAptitude(guan, 0), 3) << "held to 3";
    EXPECT_EQ(GetBushouAptitude(guan, 2), 2);
    xinye.extraHouseLevel[0] = 2;
    EXPECT_EQ(GetBushouAptitude(guan, 2), 3);
    // There are three aptitude classes, 0 to 2; a class past them reads 0.
    EXPECT_EQ(GetBushouAptitude(guan, 3), 0);
    EXPECT_EQ(GetBushouAptitude(nullptr, 0), 0);
}

TEST_F(GettersTest, ArmyAndPlace) {
    CGame& game = world.Game();
    CGunzei& army = game.gunzeis[40];
    army.leaderId = W::kGuan;
    // The army stands at the node of place 75, off any road.
    CTargetNode standing;
    standing.id = 75;
    // The army keeps a pointer to this local node, so it has to be unlinked before the test
    // returns.
    GetGunzeiFunc(40)->standingNode = &standing;
    CButai& unit = game.butais[300];
    // Army and unit must name each other. An officer's location leads from unit 300 up to army 40,
    // while the search by officer kind goes from the army down to its units.
    unit.gunzeiId = 40;
    unit.bushouId = {W::kGuan, W::kZhang, -1};
    army.butaiId.fill(kNoId16);
    army.butaiId[0] = 300;

    CBushou* zhang = Rec(W::kZhang);
    EXPECT_EQ(GetBushouGunzeiId(zhang), -1) << "in a city";
    EXPECT_EQ(GetBushouCurrentCityId(zhang), W::kXinye);
    EXPECT_EQ(GetBushouLocationCityId(zhang, false), W::kXinye);

    zhang->locationKind = kInUnit;
    zhang->gunzeiOrButaiId = 300;
    // With no present city recorded, the 75 must come from the node where the army stands. The
    // call with true passes over that node and still gives Xinye.
    zhang->presentCityId = 0xFF;
    EXPECT_EQ(GetBushouGunzeiIdById(W::kZhang), 40);
    EXPECT_EQ(GetBushouCurrentCityIdById(W::kZhang), 75);
    EXPECT_EQ(GetBushouLocationCityIdById(W::kZhang, false), 75);
    EXPECT_EQ(GetBushouLocationCityIdById(W::kZhang, true), W::kXinye);
    EXPECT_EQ(GetBushouRouteLengthToHome(zhang), 0) << "no road graph to measure on";

    zhang->locationKind = kInArmy;
    // The same field now holds an army index. The two place getters part here: the current city is
    // that of the army, 75, but the location city is Xinye. Index 1000 lies past the armies and
    // gives -1.
    zhang->gunzeiOrButaiId = 40;
    EXPECT_EQ(GetBushouGunzeiId(zhang), 40);
    EXPECT_EQ(GetBushouCurrentCityId(zhang), 75);
    EXPECT_EQ(GetBushouLocationCityId(zhang, false), W::kXinye);
    zhang->gunzeiOrButaiId = 1000;
    EXPECT_EQ(GetBushouGunzeiId(zhang), -1);

    zhang->locationKind = kNowhere;
    EXPECT_EQ(GetBushouCurrentCityId(zhang), -1);
    EXPECT_EQ(GetBushouLocationCityId(zhang, true), -1);

    // Officers of kind 6-10 are found by searching the armies: through the units of an army of
    // units, as the leader of a lone officer's army.
    zhang->kind = 7;
    // He is still placed nowhere, with the invalid army index 1000, so the 40 can only come from
    // the search through the units.
    EXPECT_EQ(GetBushouGunzeiId(zhang), 40);
    // In this mode the search looks at the leader alone. Zhang is only a member of the unit and is
    // no longer found; Guan, the leader, is found once his kind is 10.
    army.mode = 1;
    EXPECT_EQ(GetBushouGunzeiId(zhang), -1);
    EXPECT_EQ(GetBushouGunzeiId(Rec(W::kGuan)), -1) << "kind 0 goes by his location";
    Rec(W::kGuan)->kind = 10;
    EXPECT_EQ(GetBushouGunzeiIdById(W::kGuan), 40);
    GetGunzeiFunc(40)->standingNode = nullptr;
    army.leaderId = kNoId16;
    EXPECT_EQ(GetBushouGunzeiIdById(W::kGuan), -1) << "an army without a leader never counts";

    // Puts Zhang back in his city with an ordinary kind, so that no link to the army remains.
    zhang->kind = 0;
    zhang->locationKind = 0;
    zhang->presentCityId = W::kXinye;
    zhang->gunzeiOrButaiId = -1;
    EXPECT_EQ(GetBushouGunzeiId(nullptr), -1);
    EXPECT_EQ(GetBushouCurrentCityId(nullptr), -1);
    EXPECT_EQ(GetBushouRouteLengthToHome(nullptr), 0);
}

TEST_F(GettersTest, AnArmyOnTheMarch) {
    // An army formed round an officer and launched on the map: the officer is found in it, and
    // no map place holds it off the road graph.
    world.AddArmy(41, W::kZhang);
    CGunzeiFunc* army = world.LaunchArmy(41, 5000, 7000);
    // Stops the test on null, since the lines below read through the pointer.
    ASSERT_NE(army, nullptr);
    EXPECT_TRUE(army->IsActive());
    EXPECT_EQ(army->Position(), (SIntVector{5000, 7000}));
    EXPECT_EQ(GetBushouGunzeiIdById(W::kZhang), 41);
    // The army was launched at a point on the map and not set on a node, so there is no place to
    // report, unlike the 75 of the previous test.
    EXPECT_EQ(GetBushouCurrentCityIdById(W::kZhang), -1);
    EXPECT_EQ(world.LaunchArmy(41, 0, 0), army) << "a second launch moves nothing";
    EXPECT_EQ(army->Position(), (SIntVector{5000, 7000}));
}

TEST_F(GettersTest, AuxId) {
    Rec(W::kGuan)->auxId = 17;
    EXPECT_TRUE(IsBushouAuxId(Rec(W::kGuan), 17));
    EXPECT_FALSE(IsBushouAuxId(Rec(W::kGuan), 18));
    // The stored 300 is turned into -1 before the comparison. Asking for 300 therefore fails and
    // asking for -1 succeeds, while a null officer matches nothing, not even -1.
    Rec(W::kGuan)->auxId = 300;
    EXPECT_FALSE(IsBushouAuxId(Rec(W::kGuan), 300));
    EXPECT_TRUE(IsBushouAuxId(Rec(W::kGuan), -1)) << "a stored 300 reads as none";
    EXPECT_FALSE(IsBushouAuxId(nullptr, -1));
}

}  // namespace
}  // namespace zorel::test
