// The helpers of battles on the map: the alerts of reinforcement arrangements aimed from a city
// next to a new battle, the morale floor, the leaders' ability at a place, the forces' town
// value and the battle's tactic gauges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "app/game_heap.h"
#include "data/battle_base.h"
#include "data/town.h"
#include "data/town_kind.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "sound/sound_entry.h"
#include "stage/routes/battle_helpers.h"
#include "tests/march/march_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Cities 0, 1 and 2 on a straight road 10000 units apart, and gate 360 as far off city 0 on a
// road of its own: city 1 and the gate are one step from city 0, city 2 two steps. Every road
// between places is as long as the march's reach.
constexpr const char* kFieldRoad =
    "target 0 0 0\ntarget 1 10000 0\ntarget 2 20000 0\ntarget 360 0 10000\n"
    "point p 5000 0\npoint q 15000 0\npoint g 0 5000\n"
    "road 0 p 1\nroad 1 q 2\nroad 0 g 360\n";

constexpr const char* kAlertText = "the partner is called";

class BattleHelpersTest : public MarchTest {
protected:
    static constexpr std::size_t kHeapBytes = 4u << 20;

    void SetUp() override {
        ClearTowns();
        Build(kFieldRoad);
        CGame& game = GetGameData();
        game.forces[3].id = 3;
        game.forces[3].rulerId = 3;
        game.gates[0].id = 0;
        // Officers 0, 5 and 6 serve force 0: its ruler, its first key retainer and a plain one.
        for (const std::uint16_t officer : {0, 5, 6}) {
            game.bushous[officer].id = officer;
            game.bushous[officer].gundanId = 0;
        }
        game.forces[0].juushinId[0] = 5;
        heap_ = std::aligned_alloc(4096, kHeapBytes);
        ASSERT_NE(heap_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(heap_, kHeapBytes));
        LoadTestMessages({{12578, kAlertText}});
        StartMessageLog();
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        StopMessageLog();
        ReleaseMessageSet();
        GetGameHeap().Detach();
        std::free(heap_);
        frame_services::ResetFrameServices();
        ClearTowns();
        MarchTest::TearDown();
    }

    // The town records outlive a test.
    static void ClearTowns() {
        for (CTown& town : GetGameData().towns) town.Clear();
        for (CTownKind& kind : GetGameData().townKinds) kind.Clear();
    }

    // A battle base of the place with no units.
    static CBattleBase& Base(int place) {
        CBattleBase& base = GetGameData().battleBases[0];
        base.Clear();
        for (auto& side : base.butaiId) side.fill(-1);
        base.placeId = static_cast<std::int16_t>(place);
        return base;
    }

    void* heap_ = nullptr;
};

TEST_F(BattleHelpersTest, AnArrangementAimedFromACityNextToTheBattleIsTriggeredOnce) {
    const struct {
        const char* name;
        int player;        // -1 none
        int term;          // the periods the arrangement still runs
        int told;          // the mark before the call
        int city;          // the city it is aimed from
        int place;         // the battle's place
        bool quitting;
        bool marked, sound, message;
    } cases[] = {
        {"the ruler hears and reads of it", 0, 5, 0, 1, 0, false, true, true, true},
        {"so does the first key retainer", 5, 5, 0, 1, 0, false, true, true, true},
        {"another officer of the force is not told", 6, 5, 0, 1, 0, false, true, false, false},
        {"no player", -1, 5, 0, 1, 0, false, true, false, false},
        {"while the game quits: the message without the sound", 0, 5, 0, 1, 0, true, true, false, true},
        {"aimed from the battle's own city", 0, 5, 0, 0, 0, false, true, true, true},
        {"aimed at a battle at the gate", 0, 5, 0, 0, 360, false, true, true, true},
        {"a city two steps away", 0, 5, 0, 2, 0, false, false, false, false},
        {"no arrangement running", 0, 0, 0, 1, 0, false, false, false, false},
        {"told before", 0, 5, 1, 1, 0, false, true, false, false},
        {"no city", 0, 5, 0, 60, 0, false, false, false, false},
        {"a battle place of 2500", 0, 5, 0, 1, 2500, false, false, false, false},
    };
    CGame& game = GetGameData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CForce& force = game.forces[0];
        SetYouseiPartner(force, 1);
        SetYouseiFirstTarget(force, c.city);
        SetYouseiTerm(force, c.term);
        SetForceSupportState(force, c.told);
        game.player.bushouId = c.player >= 0 ? static_cast<std::uint16_t>(c.player) : kNoId16;
        frame_services::ResetFrameServices();
        if (c.quitting) frame_services::RequestQuit();
        (void)TakeSoundLog();
        (void)TakeMessageLog();
        GetMessageManager().ClearArgs();

        // Force 1, the partner itself, is not hostile to it; forces 2 and 3 both are.
        TriggerLinkedCityAlerts(&Base(c.place), {0}, {1, 2, 3});
        EXPECT_EQ(GetForceSupportState(force), c.marked ? 1 : 0);
        EXPECT_EQ(TakeSoundLog(), c.sound ? std::vector<std::string>{"Se 8"} : std::vector<std::string>{});
        const std::vector<std::string> told{std::string("Message ") + kAlertText, "Close"};
        EXPECT_EQ(TakeMessageLog(), c.message ? told : std::vector<std::string>{});
        if (c.message) {
            EXPECT_EQ(GetMessageManager().ReferenceArg(MessageArgKind::Force, 0), 1) << "the partner";
        }

        TriggerLinkedCityAlerts(&Base(c.place), {0}, {1, 2, 3});
        EXPECT_TRUE(TakeSoundLog().empty()) << "a triggered force stays quiet";
        EXPECT_TRUE(TakeMessageLog().empty());
    }
}

TEST_F(BattleHelpersTest, EachForceOfTheListIsTestedOnItsOwn) {
    CGame& game = GetGameData();
    game.player.bushouId = 0;
    // Force 0 has no arrangement; force 2's partner 3 is hostile to force 1 of the other side.
    SetYouseiTerm(game.forces[0], 0);
    SetYouseiPartner(game.forces[2], 3);
    SetYouseiFirstTarget(game.forces[2], 1);
    SetYouseiTerm(game.forces[2], 4);
    TriggerLinkedCityAlerts(&Base(0), {0, 2}, {1});
    EXPECT_EQ(GetForceSupportState(game.forces[0]), 0);
    EXPECT_EQ(GetForceSupportState(game.forces[2]), 1);
    EXPECT_TRUE(TakeSoundLog().empty()) << "not the player's force";
}

TEST_F(BattleHelpersTest, AThirdCountBelow2000IsLiftedByTheHoursDraw) {
    const struct {
        int before;
        int low, high;  // the range it ends in
    } cases[] = {
        {1999, 3999, 4899},
        {0, 2000, 2900},
        {2000, 2000, 2000},
        {15000, 15000, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        CButai unit;
        unit.thirdCount = static_cast<std::uint16_t>(c.before);
        EnsureMinimumThirdCount(&unit);
        EXPECT_GE(unit.thirdCount, c.low);
        EXPECT_LE(unit.thirdCount, c.high);
        EXPECT_EQ((unit.thirdCount - c.before) % 100, 0) << "lifted in steps of 100";
    }
    EnsureMinimumThirdCount(nullptr);
}

TEST_F(BattleHelpersTest, TheLeadersAbilityCountsTheArmiesInBattleAtThePlace) {
    CGame& game = GetGameData();
    // Armies 1 and 2 of force 0 and army 3 of force 1, each with a leader of its own.
    const STargetRef away = STargetRef::Place(GetPlaceFunc(2));
    CGunzeiFunc* armies[] = {Launch(1, 0, 1, away), Launch(2, 0, 1, away), Launch(3, 1, 1, away)};
    const struct {
        const char* name;
        int place;  // -1 none
        int force;
        int ability[3];
        int target[3];  // the place each army's battle aims at; -1 not in battle
        int journey;    // the army whose record is a journey (-1 none)
        int expected;
    } cases[] = {
        {"no place", -1, 0, {50, 60, 70}, {0, 0, 0}, -1, 1},
        {"the best of the force's armies at the city", 0, 0, {50, 60, 90}, {0, 0, 0}, -1, 60},
        {"force 60 counts every army", 0, 60, {50, 60, 90}, {0, 0, 0}, -1, 90},
        {"an army in battle elsewhere", 0, 0, {50, 60, 90}, {0, 1, 0}, -1, 50},
        {"an army not in battle", 0, 0, {50, 60, 90}, {0, -1, 0}, -1, 50},
        {"a journey counts for nothing", 0, 0, {50, 60, 90}, {0, 0, 0}, 1, 50},
        {"an ability of 0 counts as 1", 0, 0, {0, 0, 0}, {0, 0, 0}, -1, 1},
        {"one above 100 as 100", 0, 0, {150, 0, 0}, {0, 0, 0}, -1, 100},
        {"none in battle there", 0, 0, {50, 60, 90}, {1, 1, 0}, -1, 0},
        {"at the gate, the armies aimed at it", 360, 0, {50, 60, 90}, {360, 0, 360}, -1, 50},
        {"a town gives 0", 60, 0, {50, 60, 90}, {60, 60, 60}, -1, 0},
        {"so does a place of the fourth kind", 380, 0, {50, 60, 90}, {380, 380, 380}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int a = 0; a < 3; ++a) {
            CGunzeiFunc* army = armies[a];
            game.bushous[101 + a].ability[0] = static_cast<std::uint8_t>(c.ability[a]);
            game.gunzeis[1 + a].mode = c.journey == a ? 1 : 0;
            army->StateStack().Clear();
            if (c.target[a] < 0) continue;
            const STargetRef target = STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(c.target[a])));
            (void)army->StateStack().Push(kStateInBattle, army, &target, 0);
        }
        const CPlaceFunc* place = c.place >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(c.place)) : nullptr;
        EXPECT_EQ(GetBattlingLeaderAbility(c.force, place), c.expected);
    }
}

TEST_F(BattleHelpersTest, TheTownValueCountsTheForcesTownsOfKinds18To20) {
    CGame& game = GetGameData();
    auto town = [&](std::size_t t, int kind, int city) {
        game.towns[t].id = static_cast<std::uint16_t>(t);
        game.towns[t].scenarioCode = static_cast<std::uint8_t>(kind);
        game.towns[t].cityId = static_cast<std::uint8_t>(city);
    };
    const struct {
        const char* name;
        std::int32_t value18, value19, value20;
        int force;
        int expected;
    } cases[] = {
        {"a tenth of each kind's value per town", 1000, 55, 9, 0, 2 * 100 + 5 + 0},
        {"another force's towns", 1000, 55, 9, 1, 100},
        {"a value above 300000 counts as 300000", 400000, 0, 0, 0, 2 * 30000},
        {"a negative one as 0", -5000, 55, 0, 0, 5},
        {"a force without such towns", 1000, 55, 9, 2, 0},
        {"force 60", 1000, 55, 9, 60, 0},
        {"no force", 1000, 55, 9, -1, 0},
    };
    // Force 0's city 0 holds two towns of kind 18, one of 19, one of 20 and one of 17; force 1's
    // city 1 one of kind 18; a town of kind 18 belongs to no city, one of kind 30 is none.
    town(0, 18, 0);
    town(1, 18, 0);
    town(2, 19, 0);
    town(3, 20, 0);
    town(4, 17, 0);
    town(5, 18, 1);
    town(6, 18, 0xFF);
    town(7, 30, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 0; k < 30; ++k) game.townKinds[static_cast<std::size_t>(k)].id = static_cast<std::uint8_t>(k);
        game.townKinds[17].valueA = 777770;
        game.townKinds[18].valueA = static_cast<std::uint32_t>(c.value18);
        game.townKinds[19].valueA = static_cast<std::uint32_t>(c.value19);
        game.townKinds[20].valueA = static_cast<std::uint32_t>(c.value20);
        EXPECT_EQ(GetForceTownKindValue(c.force), c.expected);
    }
}

TEST_F(BattleHelpersTest, TheGaugesComeFromTheSidesForcesAndWhereThePlayerStands) {
    CGame& game = GetGameData();
    // Force 1 has a town value of 30 (gauge 80); forces 0 and 2 have none (gauge 20).
    game.towns[0].id = 0;
    game.towns[0].scenarioCode = 18;
    game.towns[0].cityId = 1;
    game.townKinds[18].id = 18;
    game.townKinds[18].valueA = 300;
    // A unit's force is its city's.
    auto unit = [&](int id, int city, int officer) {
        CButai& b = game.butais[static_cast<std::size_t>(id)];
        b.id = static_cast<std::uint16_t>(id);
        b.cityId = static_cast<std::uint8_t>(city);
        b.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
    };
    const struct {
        const char* name;
        int force;                  // the force the call is given
        int side0[2], side1[2];     // the cities of each side's two units (0xFF none)
        int playerSide;             // the side of the player's unit; 2 none
        int commander;              // the side the player commands; 2 none
        int preset0, preset1, presetPool;
        int gauge0, gauge1, pool;
    } cases[] = {
        {"no player: the sides' gauges and no pool", -1, {0, 0}, {1, 1}, 2, 2, 255, 255, 255, 20, 80, 255},
        {"a set pool goes without the player", 1, {0, 0}, {1, 1}, 2, 2, 255, 255, 70, 20, 80, 255},
        {"the player commands side 0: the pool stands for it", 1, {0, 0}, {1, 1}, 0, 0, 255, 255, 255, 255, 80, 80},
        {"the player commands side 1", 0, {0, 0}, {1, 1}, 1, 1, 255, 255, 255, 20, 255, 20},
        {"in a side-1 unit not as its commander: all three filled", 1, {0, 0}, {1, 1}, 1, 2, 255, 255, 255, 20, 80, 80},
        {"commanding the side he is not in", 1, {0, 0}, {1, 1}, 1, 0, 255, 255, 255, 20, 80, 80},
        {"set gauges keep their values", 1, {0, 0}, {1, 1}, 1, 2, 40, 50, 60, 40, 50, 60},
        {"the first unit of a force gives the side's", 0, {0xFF, 1}, {1, 0}, 0, 2, 255, 255, 255, 80, 80, 20},
        {"a side without a unit force gives 20", 0, {0xFF, 0xFF}, {1, 1}, 0, 2, 255, 255, 255, 20, 80, 20},
        {"a bad force gives the pool nothing", 60, {0, 0}, {1, 1}, 0, 2, 255, 255, 255, 20, 80, 255},
    };
    game.bushous[7].id = 7;
    game.bushous[7].gundanId = 2;
    game.player.bushouId = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBattleBase& base = Base(0);
        // Units 200 and 201 on side 0, 210 and 211 on side 1; the player is in the first unit
        // of his side.
        for (int n = 0; n < 2; ++n) {
            unit(200 + n, c.side0[n], n == 0 && c.playerSide == 0 ? 7 : 300);
            unit(210 + n, c.side1[n], n == 0 && c.playerSide == 1 ? 7 : 301);
            base.butaiId[0][static_cast<std::size_t>(n)] = static_cast<std::int16_t>(200 + n);
            base.butaiId[1][static_cast<std::size_t>(n)] = static_cast<std::int16_t>(210 + n);
        }
        base.commanderId = {static_cast<std::int16_t>(c.commander == 0 ? 7 : 300),
                            static_cast<std::int16_t>(c.commander == 1 ? 7 : 301)};
        base.sideValue = {static_cast<std::uint8_t>(c.preset0), static_cast<std::uint8_t>(c.preset1)};
        base.commonValue = static_cast<std::uint8_t>(c.presetPool);
        InitBattleGauges(&base, c.force);
        EXPECT_EQ(base.sideValue[0], c.gauge0);
        EXPECT_EQ(base.sideValue[1], c.gauge1);
        EXPECT_EQ(base.commonValue, c.pool);
    }
}

}  // namespace
}  // namespace zorel::test
