// The fall of a place: who takes it, the officers captured and freed in it, what the player is
// shown, and a battle fought at it that decides it.
#include "march/place_fall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/force_ai.h"
#include "data/battle_base.h"
#include "dialogs/idou_meirei_dlg.h"
#include "march/battle_resolve.h"
#include "march/battlefield.h"
#include "march/figures/gunzei_manager.h"
#include "rules/diplomacy_records.h"
#include "rules/random.h"
#include "sound/jingle.h"
#include "stage/core/play_services.h"
#include "tests/march/march_fixture.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

namespace bf = battle_base_field;

// The computer-force handlers the fall set off, as "ForceAi <force> <handler>".
std::vector<std::string> ForceReactions() {
    // Handler ids are kept as plain numbers, so a test can compare both which forces reacted and
    // in what order, for example "ForceAi 0 13" before "ForceAi 1 13".
    std::vector<std::string> calls;
    for (const SForceAiStep& step : GetForceAi().TakeTrace())
        calls.push_back("ForceAi " + std::to_string(step.force) + " " + std::to_string(step.handler));
    return calls;
}

// Fixture in which force, corps, city and leading officer share the number 0, 1 or 2, so "city 1"
// in an expectation can be read as force 1's gain. An army n uses unit 100 + n, and unit 101 is
// led by officer 101. City 0 is the place that falls, with corps 0 as its usual owner.
class PlaceFallTest : public MarchTest {
protected:
    // The base set-up runs first and the officers, options and logs below are laid over it.
    // Battlefields, armies, battle results and the AI trace are reached through global accessors
    // and would otherwise carry over from the test before.
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetGunzeiManager();
        ResetBattleResolutions();
        CGame& game = GetGameData();
        // One test gives the first item to officer 40 as a protection, so it starts blank here to
        // keep it out of the capture draws of the other tests.
        game.items.front().Clear();
        for (std::uint16_t f = 0; f < 3; ++f) {
            Serve(f, static_cast<std::uint8_t>(f), f);
            game.gundans[f].leaderId = f;
        }
        game.state.scenarioNo = 0;
        // Option 1 is the neutral setting of the capture rule: it shifts the chance neither for
        // the player's officers nor for the computer's, so tests that don't set it get the plain
        // odds.
        game.state.option[0] = 1;
        // With no player officer the fall concerns computer forces alone. Tests about messages,
        // jingles or the transfer order set this id themselves.
        game.player.bushouId = kNoId16;
        GetForceAi().Reset();
        GetForceAi().StartTrace();
        GetOfficerActionLog().clear();
        SetQuestionAnswers({});
        // The transfer order offered to the player is noted and left.
        InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
    }
    void TearDown() override {
        // The dialog double and the after-fall switch belong to the process, not to the fixture
        // object, so they are put back here even when a test changed them.
        InstallIdouMeireiDialogDouble(nullptr);
        OfficerActionAfterFall() = false;
        GetForceAi().StopTrace();
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }

    // An officer of the corps serving in the city (state 3, there in person).
    static CBushou& Serve(std::uint16_t id, std::uint8_t corps, std::uint8_t city) {
        // Overwrites corps, home, state, place, condition and abilities, so a second call for the
        // same id puts a captured officer back into service. Post and merit are left as they were.
        // The city lists are not touched: call Rebuild() after the last Serve() and before the
        // fall.
        CBushou& b = GetGameData().bushous[id];
        b.id = id;
        b.kind = 4;
        b.gundanId = corps;
        b.cityId = city;
        b.state = 3;
        b.locationKind = 0;
        b.presentCityId = city;
        b.condition = 0;
        b.ability = {50, 50, 50, 50};
        return b;
    }
    // The cities' officer lists from the officers' states and home cities.
    static void Rebuild() {
        // The lists are emptied first because officers may have moved or changed state since the
        // last call. They are refilled in officer order from the home city, not the present one,
        // so an officer away on the march is still listed at home.
        CGame& game = GetGameData();
        for (CCity& city : game.cities) {
            for (std::size_t n = CCity::kServingOfficers; n <= CCity::kWaitingOfficers; ++n) city.officerLists[n].Clear();
        }
        for (const CBushou& b : game.bushous) {
            // Unused records carry an id outside the table, and an officer without a home has no
            // valid city index; both must be skipped before the city is looked up.
            if (b.id >= CBushou::kCount || b.cityId >= CCity::kCount) continue;
            CCity& city = game.cities[b.cityId];
            if (b.state == 3) (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
            if (b.state == 4) (void)city.officerLists[CCity::kCaptiveOfficers].Add(b.id);
        }
    }
    // An army of the force in state 9 at the city, with the troops.
    static CGunzeiFunc* Besieger(std::uint16_t army, std::uint8_t force, std::uint32_t city, int troops) {
        // The army is set on the city's own node and then given the siege state. That state is
        // what makes it a conqueror: an army merely launched at the same node is passed over. The
        // troops are narrowed to 16 bits, so pass at most 65535.
        CGunzei* record = Record(army, force);
        GetGameData().butais[100 + army].troops = static_cast<std::uint16_t>(troops);
        CGunzeiFunc* a = LaunchGunzeiAtNode(record, Element(city), STargetRef::Node(GetNode(city)));
        const STargetRef place = STargetRef::Place(GetPlaceFunc(city));
        (void)a->StateStack().Push(kStateSiege, a, &place, 0);
        return a;
    }
    // The officers handed over to the taker's ruler (officer 1): each now knows him.
    static std::vector<int> Captives() {
        // Capture is read from the acquaintance with officer 1, not from the officer's state, so
        // it still shows after he has been moved on. Officer 1 himself is left out. The result is
        // in id order, whatever the order of capture.
        std::vector<int> out;
        for (const CBushou& b : GetGameData().bushous)
            if (b.id != 1 && b.id < CBushou::kCount && b.KnowsBushou(1)) out.push_back(b.id);
        return out;
    }
    // The besiegers' units come from their forces' cities 1 and 2, whose councils aim to conquer
    // city 0.
    static void SendFromOwnCities() {
        // Both cities get the order, so whichever is cleared by the fall tells which sender was
        // credited. The fall resets policyKind, so a test that loops must call this again in each
        // round.
        for (std::size_t c : {1u, 2u}) {
            CCity& sender = GetGameData().cities[c];
            sender.policyKind = 1;
            sender.policyTarget = {0, -1, -1, -1, -1};
        }
    }
    // "city <corps of city 0> from <the sending city whose order the capture achieved>".
    static std::string Taken() {
        // A policyKind of 0 is read as an order achieved. This has meaning only after
        // SendFromOwnCities() has set both to 1; if neither was cleared the answer is "none".
        const CGame& game = GetGameData();
        std::string from = "none";
        for (std::size_t c : {1u, 2u})
            if (game.cities[c].policyKind == 0) from = std::to_string(c);
        return "city " + std::to_string(game.cities[0].gundanId) + " from " + from;
    }
};

// In the second case army 1 of force 2 and army 2 of force 1 both have 500 soldiers. Force 1 takes
// the city although its army number is higher, which shows that the force is compared before the
// army.
TEST_F(PlaceFallTest, TheBesiegersOfEveryForceAreRankedBySoldiersThenForceThenArmy) {
    const struct {
        const char* name;
        struct {
            std::uint16_t army;
            std::uint8_t force;
            int troops;
        } armies[2];
        const char* taken;
    } cases[] = {
        {"a third force's besieger with more soldiers leads", {{1, 1, 500}, {2, 2, 900}}, "city 2 from 2"},
        {"equal soldiers: the lower force id", {{1, 2, 500}, {2, 1, 500}}, "city 1 from 1"},
        {"one force: the lower army index", {{3, 1, 500}, {2, 1, 500}}, "city 1 from 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before gave the city to the conqueror, so it must go back to corps 0 or there
        // would be nothing left to take from force 0.
        GetGameData().cities[0].gundanId = 0;
        std::vector<CGunzeiFunc*> armies;
        for (const auto& a : c.armies) armies.push_back(Besieger(a.army, a.force, 0, a.troops));
        SendFromOwnCities();
        // An army of force 1 at the city that does not besiege it takes no part.
        CGunzeiFunc* passing = Launch(9, 1, 0, STargetRef::Place(GetPlaceFunc(2)));
        // Unit 109 belongs to the passing army 9. With 9000 soldiers it outnumbers both besiegers,
        // so if it were counted the first case would give "city 1" instead of "city 2".
        GetGameData().butais[109].troops = 9000;
        FallOfPlace(GetPlaceFunc(0), true);
        EXPECT_EQ(Taken(), c.taken);
        // Armies 1 and 2 are used again in the next round, so they must leave the map before they
        // are launched anew.
        for (CGunzeiFunc* a : armies) RemoveGunzeiFromMap(a);
        RemoveGunzeiFromMap(passing);
    }
}

TEST_F(PlaceFallTest, NothingFallsWithoutConquerorsOrOutsideCitiesAndGates) {
    // No army stands at the city yet, so the call has to return without changing the owner or
    // touching an officer.
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_TRUE(Captives().empty());
    EXPECT_EQ(GetGameData().cities[0].gundanId, 0);
    (void)Besieger(1, 1, 0, 500);
    // A besieger now stands at city 0, so these two calls show that the place argument itself is
    // checked: null and place 100, which is neither a city nor a gate, do nothing.
    FallOfPlace(nullptr, true);
    FallOfPlace(GetPlaceFunc(100), true);
    EXPECT_TRUE(Captives().empty());
}

// By soldiers alone force 2 would win, 900 against 500, and the result would be "city 2 from 2".
// Because its reinforcement target is this very city, the gain passes to partner force 1, whose
// own army and sending city are credited.
TEST_F(PlaceFallTest, AReinforcementAimedAtTheCityHandsItToThePartner) {
    CForce& helper = GetGameData().forces[2];
    SetYouseiPartner(helper, 1);
    SetYouseiFirstTarget(helper, 0);
    (void)Besieger(1, 2, 0, 900);
    (void)Besieger(2, 1, 0, 500);
    SendFromOwnCities();
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_EQ(Taken(), "city 1 from 1") << "the partner's army and corps";
    EXPECT_EQ(GetGameData().cities[0].gundanId, 1);
}

TEST_F(PlaceFallTest, ACityTakenFromAForceWithOtherCitiesCapturesByTheDrawAndTheOption) {
    CGame& game = GetGameData();
    // Holding a second city is what makes capture a matter of chance here; at a force's last city
    // everyone present is taken.
    game.cities[1].gundanId = 0;  // force 0 keeps city 1
    const int player = 30;
    // The chance starts from 30 for a healthy officer of ability 90. Options 0 and 2 move it by 10
    // in opposite directions: option 0 gives 40 for the computer's officer and 20 for the
    // player's, option 2 the reverse. Condition 1 adds 10, and the weak officer's total stops at
    // 100.
    const struct {
        const char* name;
        int rule;
        bool mine;
        int condition;
        int ability;
        int chance;
    } cases[] = {
        {"option 1 adds nothing", 1, false, 0, 90, 30},
        {"option 1, the player's officer", 1, true, 0, 90, 30},
        {"option 0 favours capturing the computer's officers", 0, false, 0, 90, 40},
        {"option 0 spares the player's officer", 0, true, 0, 90, 20},
        {"option 2 favours capturing the player's officer", 2, true, 0, 90, 40},
        {"option 2 spares the computer's officers", 2, false, 0, 90, 20},
        {"an ill officer", 1, false, 1, 90, 40},
        {"a weak officer: at most 100", 1, false, 2, 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round handed city 0 to corps 1. Both cities are set back so that force 0
        // again holds two of them and the draw still decides.
        for (auto& city : {0, 1}) game.cities[static_cast<std::size_t>(city)].gundanId = 0;
        const std::uint16_t id = c.mine ? player : 40;
        CBushou& x = Serve(id, 0, 0);
        x.condition = static_cast<std::uint8_t>(c.condition);
        x.ability[1] = static_cast<std::uint8_t>(c.ability);
        game.player.bushouId = c.mine ? player : kNoId16;
        game.state.option[0] = static_cast<std::uint8_t>(c.rule);
        // Serve() changed the officer's record only; without this step city 0's serving list would
        // not hold him and he could not be found by the fall.
        Rebuild();
        CGunzeiFunc* army = Besieger(1, 1, 0, 500);
        FallOfPlace(GetPlaceFunc(0), true);
        // The test repeats the draw with the same range, key, officer id and day, so it knows the
        // outcome without fixing the random numbers. Any change in the arguments on either side
        // gives a different draw.
        const int r = SeededRandom(100, 1, game.state.randomKey, id, game.GetDayCount(), 0, 0);
        // The comparison is strict: a chance of 30 takes the officer on a draw of 29 and lets him
        // go on 30.
        const bool captured = c.chance > r;
        const std::vector<int> expected = captured ? std::vector<int>{id} : std::vector<int>{};
        EXPECT_EQ(Captives(), expected) << "chance " << c.chance << ", draw " << r;
        RemoveGunzeiFromMap(army);
        x.Clear();
        // Ids 30 and 40 come back in later rounds, so the acquaintance is dropped from the ruler's
        // record as well as the officer's. Left in place, it could pass for a new capture.
        GetGameData().bushous[1].SetKnowsBushou(id, false);
    }
}

TEST_F(PlaceFallTest, AnItemOfKindZeroProtectsOnlyWhileTheForceKeepsOtherCities) {
    CGame& game = GetGameData();
    CBushou& x = Serve(40, 0, 0);
    x.ability[1] = 1;  // the draw always takes him
    game.items[0].id = 0;
    game.items[0].itemKind = 0;
    game.items[0].ownerId = 40;
    for (const bool lastCity : {false, true}) {
        SCOPED_TRACE(lastCity ? "the last city" : "one city of two");
        game.cities[0].gundanId = 0;
        // Giving city 1 to corps 1 leaves city 0 as force 0's last one; giving it to corps 0
        // leaves the force somewhere to go on. Nothing else about the item differs between the two
        // rounds.
        game.cities[1].gundanId = lastCity ? 1 : 0;
        // Serve() resets the abilities to 50, so the value 1 that makes the draw certain has to be
        // written again after each call.
        Serve(40, 0, 0).ability[1] = 1;
        Rebuild();
        CGunzeiFunc* army = Besieger(1, 1, 0, 500);
        FallOfPlace(GetPlaceFunc(0), true);
        EXPECT_EQ(Captives().size(), lastCity ? 1u : 0u);
        RemoveGunzeiFromMap(army);
    }
}

// City 1 stays with corps 1 here, so city 0 is all that force 0 has and no draw is made. Officers
// 41 and 42 have ability 100, which would give them good odds of escape in a draw, yet both are
// taken.
TEST_F(PlaceFallTest, AtTheLastCityEveryOfficerThereIsCapturedAndTheRulerHandedOverLast) {
    CGame& game = GetGameData();
    Serve(0, 0, 0).post = 0;        // the ruler of force 0, in his city
    Serve(41, 0, 0).ability[1] = 100;
    Serve(42, 0, 0).ability[1] = 100;
    // Officer 43 of city 0 marches with an army elsewhere: not taken.
    CGunzei* away = Record(3, 0);
    // Officer 103 has city 0 as his home and state 3, so Rebuild() puts him on its serving list.
    // Only his location kind 4, away with army 3, keeps him out of the captives.
    Serve(103, 0, 0).locationKind = 4;
    CGunzeiFunc* marching = LaunchGunzeiAtNode(away, Element(2), STargetRef::Place(GetPlaceFunc(1)));
    Rebuild();
    (void)Besieger(1, 1, 0, 500);
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_EQ(Captives(), (std::vector<int>{0, 41, 42}));
    // Known as ruler only until his city changes hands, he is held like his officers, handed over
    // after them; the city's captive list, as every list of a city, is in id order, as a load
    // lists it.
    for (const int id : {0, 41, 42}) {
        EXPECT_EQ(game.bushous[static_cast<std::size_t>(id)].GetState(), 4) << id << " held in the city";
        EXPECT_EQ(game.bushous[static_cast<std::size_t>(id)].post, 13) << id;
    }
    const auto& held = game.cities[0].officerLists[CCity::kCaptiveOfficers];
    EXPECT_EQ(std::vector<int>(held.begin(), held.end()), (std::vector<int>{0, 41, 42}));
    EXPECT_EQ(game.bushous[41].GetLocationKind(), 0);
    EXPECT_EQ(game.bushous[41].GetPresentCityId(), 0);
    EXPECT_EQ(game.cities[0].gundanId, 1);
    RemoveGunzeiFromMap(marching);
}

TEST_F(PlaceFallTest, CaptivesOfTheTakerAndOfItsAlliesAreFreed) {
    CGame& game = GetGameData();
    // City 1 goes to the losing force so that the fall is not that of its last city. Corps 1 and 2
    // get cities 5 and 6 below instead.
    game.cities[1].gundanId = 0;
    for (const std::uint8_t c : {5, 6}) {  // the taker and its ally hold a city each to go to
        game.cities[c].id = c;
        // Maps city 5 to corps 1 and city 6 to corps 2.
        game.cities[c].gundanId = static_cast<std::uint8_t>(c - 4);
    }
    // State 4 with home city 0 makes them captives there: Rebuild() then enters them in the
    // captive list, from which the fall has to release them. Officer 50 is of corps 1, the others
    // start in corps 2.
    for (const std::uint16_t id : {50, 51, 52}) Serve(id, static_cast<std::uint8_t>(id == 50 ? 1 : 2), 0).state = 4;
    Ally(2, 1);
    // The two entries are directional. The taker's own value toward force 2 is 0 and only the
    // ally's value toward the taker is 3, so freeing officer 51 must not depend on the taker's
    // entry.
    game.forces[1].diploValue1[2] = 0;
    game.forces[2].diploValue1[1] = 3;  // force 2 holds an alliance term toward the taker
    Serve(52, 0, 0).state = 4;          // a captive of force 0's own: stays
    Rebuild();
    (void)Besieger(1, 1, 0, 500);
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_NE(game.bushous[50].GetState(), 4) << "the taker's officer";
    EXPECT_NE(game.bushous[51].GetState(), 4) << "the ally's officer";
    EXPECT_EQ(game.bushous[52].GetState(), 4);
}

// With no corps in the city there is no one to capture, and the rewards are seen by themselves:
// the leader's merit reaches 50 and the unit's thirdCount grows by 30, from 10000 to 10030.
TEST_F(PlaceFallTest, AnEmptyCityGivesMeritTheUnitsExperienceAndTheCityGold) {
    CGame& game = GetGameData();
    game.cities[0].gundanId = kNoId8;
    // Starting at 0 makes the final amount equal to what the fall added, with no earlier balance
    // to subtract.
    game.cities[0].kin = 0;
    game.cities[0].shougyou = 20000;
    game.bushous[101].state = 3;
    game.butais[101].thirdCount = 10000;
    (void)Besieger(1, 1, 0, 500);
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_EQ(game.cities[0].gundanId, 1);
    EXPECT_EQ(game.bushous[101].GetMerit(), 50);
    EXPECT_EQ(game.butais[101].thirdCount, 10030);
    // The varying part repeats the day's seeded draw with the same arguments, so the expected sum
    // holds on whatever day the fixture sets.
    EXPECT_EQ(game.cities[0].kin, 1000 + SeededRandomOfDay(100, 9999, 0, 0, 0, 0));
    EXPECT_EQ(ForceReactions(), (std::vector<std::string>{"ForceAi 1 13"})) << "no old force";
}

TEST_F(PlaceFallTest, ThePlayerLosingHisCityHearsOfItAndBothForcesReact) {
    CGame& game = GetGameData();
    game.cities[1].gundanId = 0;
    // Officer 0 leads corps 0, the owner of the falling city, so the player is on the losing side.
    // City 1 keeps his force alive.
    game.player.bushouId = 0;
    OfficerActionAfterFall() = true;
    (void)Besieger(1, 1, 0, 500);
    // Cleared after the besieger is launched, so the first entry read below is a sound of the fall
    // itself.
    GetJingleLog().clear();
    FallOfPlace(GetPlaceFunc(0), true);
    EXPECT_EQ(GetJingleLog().front(), "Jingle 16");
    // The force that lost the city reacts first, then the one that took it, each through handler
    // 13.
    EXPECT_EQ(ForceReactions(), (std::vector<std::string>{"ForceAi 0 13", "ForceAi 1 13"}));
    EXPECT_EQ(GetOfficerActionLog(), (std::vector<std::string>{"OfficerAction 15 -1 -1 0 1 0 100"}));
}

TEST_F(PlaceFallTest, ABattleFoughtElsewhereMovesNoCameraAndAsksNoTransfer) {
    CGame& game = GetGameData();
    game.player.bushouId = 1;  // leads the taker's corps
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "a battle fought at city 2" : "no battle");
        game.cities[0].gundanId = 0;
        (void)GetForceAi().TakeTrace();
        GetBattlefieldManager().Reset();
        CBattlefield* other = nullptr;
        if (elsewhere) {
            // Record 3 describes a battle at city 2 between officers 1 and 2. The armies added
            // below stand at that city on sides 0 and 1, so the battlefield is a complete one that
            // has nothing to do with city 0.
            CBattleBase& base = game.battleBases[3];
            base.Clear();
            base.commanderId = {1, 2};
            bf::SetStageId(base, 2);
            base.placeId = 2;
            other = GetBattlefieldManager().OpenBattlefield(3);
            ASSERT_NE(other, nullptr);
            other->AddMember(Launch(5, 1, 2, STargetRef::Place(GetPlaceFunc(1))), 0);
            other->AddMember(Launch(6, 2, 2, STargetRef::Place(GetPlaceFunc(1))), 1);
        }
        // In the first round this passes null, meaning that no battle is being fought; in the
        // second it names the battle at city 2 as the current one.
        GetBattlefieldManager().SetWarBattlefield(other);
        CGunzeiFunc* army = Besieger(1, 1, 0, 500);
        // Logging starts once the armies are in place, so calls made while launching them cannot
        // be mistaken for calls made by the fall.
        StartCallLog();
        FallOfPlace(GetPlaceFunc(0), true);
        const std::vector<std::string> calls = TakeCallLog();
        StopCallLog();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveCameraForWindow") == 1, !elsewhere) << "the camera went to the place";
        const bool asked = std::find(calls.begin(), calls.end(), "Dialog CCmdIdouMeireiDlgBase") != calls.end();
        EXPECT_EQ(asked, !elsewhere) << "the player's transfer order runs";
        // The battlefield is detached before the next round's Reset(), or the one in TearDown(),
        // drops the battlefields it belongs to.
        GetBattlefieldManager().SetWarBattlefield(nullptr);
        RemoveGunzeiFromMap(army);
    }
}

TEST_F(PlaceFallTest, AWinnerWithoutACorpsHandsTheCityToItsRulersCorpsOrLeavesIt) {
    CGame& game = GetGameData();
    for (const bool rulerHasCorps : {true, false}) {
        SCOPED_TRACE(rulerHasCorps ? "the ruler leads corps 1" : "the ruler has no corps");
        game.cities[0].gundanId = 0;
        game.bushous[1].gundanId = rulerHasCorps ? 1 : kNoId8;
        CGunzeiFunc* army = Besieger(1, 1, 0, 500);
        // The leader loses his corps only after the launch. The army therefore still counts as
        // force 1's through rememberedForce, while the corps that would normally receive the city
        // is gone. The ruler's corps takes its place, and without one the owner stays corps 0.
        army->rememberedForce = 1;  // the army still marches for force 1
        game.bushous[101].gundanId = kNoId8;
        FallOfPlace(GetPlaceFunc(0), true);
        EXPECT_EQ(game.cities[0].gundanId, rulerHasCorps ? 1 : 0);
        RemoveGunzeiFromMap(army);
    }
}

// Adds a two-sided battle at the place. The side number must agree in three spots: the row of
// butaiId, the index in commanderId and the argument of AddMember().
class PlaceFallBattleTest : public PlaceFallTest {
protected:
    // A battle record at city 0: army 1 of force 0 defends on side 0, army 2 of force 1 attacks.
    CBattlefield* Open() {
        a_ = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
        b_ = Launch(2, 1, 0, STargetRef::Place(GetPlaceFunc(0)));
        // The defenders' unit comes from another city of force 0, so the fall leaves its side.
        CCity& home = GetGameData().cities[50];
        home.id = 50;
        home.gundanId = 0;
        GetGameData().butais[101].cityId = 50;
        CBattleBase& base = GetGameData().battleBases[0];
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        bf::SetStageId(base, 0);
        base.placeId = 0;
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(0);
        field->AddMember(a_, 0);
        field->AddMember(b_, 1);
        // Each army is put in battle with the other as its target. Resolving the battle has to
        // take both out of this state again.
        for (CGunzeiFunc* army : {a_, b_}) {
            const STargetRef other = STargetRef::Army(army == a_ ? b_ : a_);
            (void)army->StateStack().Push(kStateInBattle, army, &other, 0);
        }
        return field;
    }
    CGunzeiFunc* a_ = nullptr;
    CGunzeiFunc* b_ = nullptr;
};

TEST_F(PlaceFallBattleTest, ABattleModeSiegeWonByTheAttackersWithAMarkTakesThePlace) {
    // The fall needs all three: battle mode, side 1 as winner, and the mark. Only the second row
    // has them, and the city goes to corps 1. The first row has winner and mark but was won on the
    // map, so it brings one award of 10 merit and no change of owner.
    const struct {
        const char* name;
        int winner;
        bool battleMode;
        bool mark;
        int corps;
        int awards;
    } cases[] = {
        {"won on the map: rewards, no fall", 1, false, true, 0, 1},
        {"battle mode, side 1, marked: falls", 1, true, true, 1, 0},
        {"battle mode, side 1, no mark", 1, true, false, 0, 0},
        {"battle mode, side 0, marked", 0, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetGameData().cities[0].gundanId = 0;
        CBattlefield* field = Open();
        if (c.mark) bf::MarkPlaceTaken(*field->GetBattleBase());
        // The beaten unit has no soldiers left, so it does not withdraw and its army stays.
        GetGameData().butais[c.winner == 0 ? 102 : 101].troops = 0;
        const int winnerLeader = GetGameData().butais[c.winner == 0 ? 101 : 102].GetBushouId(0);
        // Merit builds up over the rounds, so only the difference made by this one battle is
        // compared.
        const int merit = GetGameData().bushous[static_cast<std::size_t>(winnerLeader)].merit;
        ResolveBattleSide(*field, c.winner, c.battleMode);
        EXPECT_EQ(GetGameData().cities[0].gundanId, c.corps);
        EXPECT_EQ(GetGameData().bushous[static_cast<std::size_t>(winnerLeader)].merit - merit, 10 * c.awards) << "the victory pay";
        EXPECT_NE(a_->CurrentState(), kStateInBattle);
        EXPECT_NE(b_->CurrentState(), kStateInBattle) << "both sides leave the battle";
        // The armies are members of the battlefield, so it is dropped before they are taken off
        // the map.
        GetBattlefieldManager().Reset();
        RemoveGunzeiFromMap(a_);
        RemoveGunzeiFromMap(b_);
    }
}

}  // namespace
}  // namespace zorel::test
