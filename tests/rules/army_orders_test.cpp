// The small army procedures: ordering an army (the commander's message, the leader's line),
// re-equipping its units, settling its officers into a forming army, dissolving its units, the
// battle base of an army, the cost of a troop type in a city, and the voice of a split.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_split.h"
#include "rules/city_economy.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;

// AddArmy gives an army a first unit with the army's own number, so Unit(kArmy) is the first unit
// of army 5. Units added by hand take numbers from 60 up to stay clear of it.
constexpr int kArmy = 5;
constexpr int kOtherArmy = 7;
constexpr int kCue = 812;

class ArmyOrdersTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{12566, "PLACE"}, {12567, "PLACE-OWN"}, {12568, "ARMY"}, {12569, "ARMY-OWN"}});
        SetOfficerVoiceCue(kCue);
    }
    void TearDown() override {
        // The cue and the text tables are set through free functions, not in the world, so they
        // are reset here to keep them out of the next test.
        SetOfficerVoiceCue(-1);
        ReleaseTextTables();
        RulesMessageTest::TearDown();
    }
    // Text tables in which the place names of Puyang and Xinye are set, every other row empty.
    void LoadPlaceNames() {
        std::vector<std::string> game(static_cast<std::size_t>(kGameTextCount));
        // The name of a place stands in row 210 plus its number. Luoyang's row stays empty, which
        // the last case of the first test relies on.
        game[210 + W::kPuyang] = "PUYANG";
        game[210 + W::kXinye] = "XINYE";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(game, std::vector<std::string>(kSystemTextCount),
                                                  std::vector<std::string>(kMapScreenTextCount), &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }
    CGunzei& Army(int id) { return world.Game().gunzeis[static_cast<std::size_t>(id)]; }
    CButai& Unit(int id) { return world.Game().butais[static_cast<std::size_t>(id)]; }
    // A second unit in slot `slot` of the army, led by the officer.
    CButai& AddUnit(int armyId, unsigned slot, int unitId, int officer, int troops) {
        // Ties three records together: the unit names its army and leader, the army's slot names
        // the unit, and the officer's record names the unit, with location kind 4 and no city
        // (0xFF).
        CButai& unit = Unit(unitId);
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(unitId);
        unit.gunzeiId = static_cast<std::int16_t>(armyId);
        unit.troops = static_cast<std::uint16_t>(troops);
        unit.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
        world.Officer(officer).locationKind = 4;
        world.Officer(officer).gunzeiOrButaiId = static_cast<std::int16_t>(unitId);
        world.Officer(officer).presentCityId = 0xFF;
        Army(armyId).butaiId[slot] = static_cast<std::uint16_t>(unitId);
        return unit;
    }
    static void SetHeika(int id, int kind, int cost) {
        CHeika& heika = GetGameData().heikas[static_cast<std::size_t>(id)];
        heika.id = static_cast<std::uint8_t>(id);
        heika.attr[0] = static_cast<std::uint8_t>(kind);
        heika.valueD = static_cast<std::uint16_t>(cost);
    }
};

// Xiahou is player and leader at once. The order post decides who speaks: post 0 finds Cao (10),
// posts 4 and 8 find Xiahou himself (12), whose own order uses the OWN texts.
TEST_F(ArmyOrdersTest, TheCommanderTellsThePlayerOfTheNewTargetByHisPost) {
    LoadPlaceNames();
    // Xiahou leads army 5 under Cao (ruler, post 0), himself (corps leader of Wei East, post 4,
    // and governor of his home city Puyang, post 8).
    world.AddArmy(kArmy, W::kXiahou);
    world.AddArmy(kOtherArmy, W::kLiu);
    const struct {
        const char* what;
        int post;
        bool toPlace;
        int place;
        const char* said;
    } cases[] = {
        {"the ruler names the place", 0, true, W::kPuyang, "Speaker 10 PLACE"},
        {"the leader names the place", 4, true, W::kXinye, "Speaker 12 PLACE-OWN"},
        {"the governor is the leader", 8, true, W::kPuyang, "Speaker 12 PLACE-OWN"},
        {"the ruler names the army", 0, false, -1, "Speaker 10 ARMY"},
        {"the leader names the army", 4, false, -1, "Speaker 12 ARMY-OWN"},
        {"a place without a name: the army is named when there is one", 0, true, W::kLuoyang, nullptr},
    };
    world.SetPlayer(W::kXiahou);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Army(kArmy).orderPost = static_cast<std::uint8_t>(c.post);
        const STargetRef target = c.toPlace ? STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(c.place)))
                                            : STargetRef::Army(GetGunzeiFunc(kOtherArmy));
        Army(kArmy).placeWordB = 3;
        OrderGunzeiTarget(kArmy, target, true, true);
        const std::vector<std::string> log = TakeMessageLog();
        // Luoyang has no name in the tables and the target holds no army to name instead, so no
        // message appears, though the order itself still goes through.
        if (c.said == nullptr) {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 2u);
            EXPECT_EQ(log[0], c.said);
            EXPECT_EQ(log[1], "Close");
        }
        EXPECT_EQ(Army(kArmy).placeWordB, 0xFFFF) << "the second place is dropped";
        // The last argument asks for a voice, yet the request for an announcement silences it,
        // even in the case where no text came out.
        EXPECT_TRUE(TakeSoundLog().empty()) << "an announced order says no line";
    }
    world.SetPlayer(W::kLiu);
    OrderGunzeiTarget(kArmy, STargetRef::Army(GetGunzeiFunc(kOtherArmy)), true, true);
    EXPECT_TRUE(TakeMessageLog().empty()) << "the player is not in the army";
}

// The voice set follows the player's relation to the leader: 8 when he is the leader, 7 from
// above, 38 from below. The log holds the cue first and then the voice it gave.
TEST_F(ArmyOrdersTest, TheLeadersLineFollowsHowThePlayerAddressesHim) {
    const struct {
        const char* what;
        int player;
        int leader;
        int kind;
    } cases[] = {
        {"the player leads: his own line", W::kXiahou, W::kXiahou, 8},
        {"from above (ruler to retainer)", W::kCao, W::kXun, 7},
        {"from below (retainer to ruler)", W::kXun, W::kCao, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.AddArmy(kArmy, c.leader);
        world.SetPlayer(c.player);
        OrderGunzeiTarget(kArmy, STargetRef::Place(GetPlaceFunc(W::kPuyang)), false, true);
        const std::vector<std::string> expected{"VoiceCue " + std::to_string(c.kind) + " " + std::to_string(c.leader),
                                                "PlayVoice 812"};
        EXPECT_EQ(TakeSoundLog(), expected);
        OrderGunzeiTarget(kArmy, STargetRef::Place(GetPlaceFunc(W::kPuyang)), false, false);
        EXPECT_TRUE(TakeSoundLog().empty()) << "no voice asked";
        EXPECT_TRUE(TakeMessageLog().empty());
        // Takes the army apart for the next case: Xun leads in the second case and is the player
        // in the third, where his record must no longer place him in a unit.
        Army(kArmy).Clear();
        Unit(kArmy).Clear();
        world.Officer(c.leader).locationKind = 0;
        world.Officer(c.leader).gunzeiOrButaiId = -1;
        world.Officer(c.leader).presentCityId = world.Officer(c.leader).cityId;
    }
}

// The main type is settled per hundred troops, rounded up, the second and third at a flat price;
// the old type is paid back and the new one charged. The ten list entries stand for the army's ten
// slots, so index 3 is unit 60.
TEST_F(ArmyOrdersTest, ReequippingTradesTypeCostsWithTheCityAndPaysTheFood) {
    SetHeika(0, 0, 100);
    SetHeika(1, 1, 200);
    SetHeika(6, 6, 300);
    SetHeika(22, 6, 40);
    world.AddArmy(kArmy, W::kXiahou, 1000);
    AddUnit(kArmy, 3, 60, W::kDian, 30500);  // read as 30000
    Unit(kArmy).counter = 10;
    Unit(60).counter = 175;
    Unit(60).heikaId = 1;
    Unit(60).heikaId2 = 6;
    CCity& city = world.City(W::kPuyang);
    city.kin = 100000;
    city.hyourou = 100000;
    std::vector<int> mains(10, 1);
    std::vector<int> seconds(10, 6);
    std::vector<int> thirds(10, 22);
    mains[0] = 1;    // unit 5: type 0 -> 1 over (1000 + 99) / 100 = 10 hundreds
    seconds[0] = 6;  // 255 -> 6: nothing back, 300 paid
    mains[3] = 0;    // unit 60: type 1 -> 0 over 300 hundreds
    seconds[3] = 6;  // unchanged
    thirds[3] = 0;   // 22 -> 0: 40 back, 100 paid
    ReequipGunzei(kArmy, W::kPuyang, mains, seconds, thirds, 10);
    // Unit 5 costs 2000 - 1000 + 300 = 1300 and unit 60 brings 60000 - 30000 + 40 - 100 = 29940,
    // so the city ends at 128640. Unit 5 keeps its third type, 22, and pays nothing for it.
    const int gold = 100000 + 10 * 100 - 10 * 200 - 300 + 300 * 200 - 300 * 100 + 40 - 100;
    EXPECT_EQ(city.kin, gold);
    // Food is charged for 31000 troops over the full ten days, although unit 60 rises only from
    // 175 to 180 and not to 185.
    EXPECT_EQ(city.hyourou, 100000 - GetFoodCostWithSkillDiscount(1000 + 30000, 1, 10, W::kPuyang));
    EXPECT_EQ(Unit(kArmy).heikaId, 1);
    EXPECT_EQ(Unit(kArmy).heikaId2, 6);
    EXPECT_EQ(Unit(60).heikaId, 0);
    EXPECT_EQ(Unit(60).kindId3, 0);
    EXPECT_EQ(Unit(kArmy).counter, 20);
    EXPECT_EQ(Unit(60).counter, 180) << "food days stay within 180";

    // Lists of unequal length, a bad city or army: nothing changes.
    ReequipGunzei(kArmy, W::kPuyang, mains, seconds, std::vector<int>(9, 0), 10);
    ReequipGunzei(kArmy, 60, mains, seconds, thirds, 10);
    ReequipGunzei(1000, W::kPuyang, mains, seconds, thirds, 10);
    EXPECT_EQ(city.kin, gold);
    EXPECT_EQ(Unit(kArmy).counter, 20);
}

// Xinye's finished tech takes 30 percent off kinds 0 to 5: 1000 * (100 - 30) / 100 = 700. Puyang
// has no such tech and 60 is no city, so both give the full 1000.
TEST_F(ArmyOrdersTest, TroopTypeCostsTakeTheCityDiscountForKindsZeroToFive) {
    SetHeika(3, 5, 1000);
    SetHeika(4, 6, 1000);
    SetHeika(5, 0, 9000);  // read as 5000
    SetHeika(7, 0, 0xFFFF);  // -1: none
    CGame& game = world.Game();
    game.cityTechs[1].effectKind = 19;
    game.cityTechs[1].effectValue = 30;
    world.City(W::kXinye).techId[0] = 1;
    world.City(W::kXinye).techDone[0] = 1;
    const struct {
        int heika;
        int city;
        int cost;
    } cases[] = {{3, W::kPuyang, 1000}, {3, W::kXinye, 700}, {4, W::kXinye, 1000}, {5, W::kPuyang, 5000},
                 {3, 60, 1000},         {7, W::kPuyang, -1},  {40, W::kPuyang, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetHeikaCostById(c.heika, c.city), c.cost) << c.heika << " in " << c.city;
    // 120 percent off would give 1000 * -20 / 100 = -200. The price stops at 0, which also keeps
    // it apart from the -1 of a type without a price.
    game.cityTechs[1].effectValue = 120;
    EXPECT_EQ(GetHeikaCostById(3, W::kXinye), 0) << "a discount above 100 leaves nothing to pay";
    EXPECT_EQ(GetHeikaCostById(4, W::kXinye), 1000) << "kind 6 takes no discount";
    EXPECT_EQ(GetHeikaCost(nullptr, W::kXinye), 0);
}

TEST_F(ArmyOrdersTest, BoardingSettlesOnlyWhenEveryOfficerStandsInHisUnit) {
    world.AddArmy(kArmy, W::kXiahou);
    Unit(kArmy).bushouId[1] = W::kDian;
    world.Officer(W::kDian).locationKind = 0;
    world.Officer(W::kDian).presentCityId = W::kPuyang;
    AddUnit(kArmy, 1, 61, W::kXun, 500);
    // Has to follow AddUnit, which puts Xun straight into the unit; here his record is taken out
    // again and placed in Xuchang.
    world.Officer(W::kXun).locationKind = 0;
    world.Officer(W::kXun).presentCityId = W::kXuchang;  // away from the origin city
    // Code 1 marks the army as forming, and the word below names its origin city, where an officer
    // must be present to be taken aboard.
    Army(kArmy).marchCodeA = 1;
    Army(kArmy).marchWordB = W::kPuyang;

    SettleGunzeiBoarding();
    EXPECT_EQ(world.Officer(W::kDian).GetLocationKind(), 4) << "waiting in the origin city: he joins";
    EXPECT_EQ(world.Officer(W::kDian).gunzeiOrButaiId, kArmy);
    EXPECT_EQ(world.Officer(W::kDian).GetPresentCityId(), -1);
    EXPECT_EQ(world.Officer(W::kXun).GetLocationKind(), 0);
    EXPECT_EQ(Army(kArmy).marchCodeA, 1) << "one officer is still away";

    world.Officer(W::kXun).presentCityId = W::kPuyang;
    // The second call finds Dian already in his unit and has only Xun to move; with nobody left
    // outside, the code falls to 0.
    SettleGunzeiBoarding();
    EXPECT_EQ(world.Officer(W::kXun).gunzeiOrButaiId, 61);
    EXPECT_EQ(Army(kArmy).marchCodeA, 0) << "formed";
}

TEST_F(ArmyOrdersTest, EveryUnitIsDissolvedAndTheBattleBaseIsThatOfTheFirstUnit) {
    world.AddArmy(kArmy, W::kXiahou);
    AddUnit(kArmy, 4, 64, W::kDian, 500);
    CBattleBase& base = world.Game().battleBases[3];
    base.butaiId[1][2] = kArmy;
    int side = -1;
    EXPECT_EQ(GetGunzeiBattleBaseById(kArmy, &side), 3);
    EXPECT_EQ(side, 1);
    Army(kArmy).butaiId[0] = 0xFFFF;  // the first valid unit is now unit 64, in no battle
    // Only the first valid unit is asked. Unit 5 is still entered in base 3, but slot 0 no longer
    // names it and unit 64 in slot 4 decides, so the side is reset to -1 too.
    EXPECT_EQ(GetGunzeiBattleBaseById(kArmy, &side), -1);
    EXPECT_EQ(side, -1);
    Army(kArmy).butaiId[0] = kArmy;
    base.butaiId[1][2] = -1;

    DisbandAllGunzeiButai(kArmy);
    EXPECT_EQ(CountGunzeiButai(&Army(kArmy)), 0);
    EXPECT_EQ(Unit(64).gunzeiId, -1);
    EXPECT_EQ(world.Officer(W::kDian).GetLocationKind(), 3) << "on his way home in an army of his own";
    EXPECT_EQ(GetGunzeiBattleBaseById(1000, &side), -1);
}

TEST_F(ArmyOrdersTest, TheNewLeaderOfASplitSpeaksAndAnArmySentHomeOnlyWhenAsked) {
    for (CNinmujou& letter : world.Game().ninmujous) letter.Clear();
    world.SetPlayer(W::kDian);
    world.AddArmy(kArmy, W::kXiahou);
    AddUnit(kArmy, 1, 61, W::kDian, 500);
    // Dian is the player and leads the unit split off, so the new army is his and the line comes
    // from set 8. The log shows RequestVoice here, but PlayVoice for the army sent home below.
    SplitGunzei(kArmy, {&Unit(61)});
    const int split = Unit(61).gunzeiId;
    ASSERT_GE(split, 0);
    EXPECT_EQ(Army(split).GetLeaderId(), W::kDian);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"VoiceCue 8 13", "RequestVoice 812"})) << "the player's own set";

    const struct {
        bool quiet;
        bool speak;
        bool said;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quiet);
        world.AddArmy(kOtherArmy, W::kXun);
        // The line needs speak to be true and quiet to be false; one of the two failing is enough
        // to keep the log empty.
        SendGunzeiToCity(kOtherArmy, W::kXuchang, c.quiet, c.speak);
        // Dian speaks to Xun as an equal: the second set.
        const std::vector<std::string> expected{"VoiceCue 7 11", "PlayVoice 812"};
        EXPECT_EQ(TakeSoundLog(), c.said ? expected : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace zorel::test
