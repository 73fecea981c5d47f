// Capture and death in battle, the fate of captives, the loss of a unit beaten on the map, the
// rout and the units' daily food.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "lists/info_horyo_list.h"
#include "rules/address_forms.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_identity.h"
#include "rules/butai_defeat.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// The player's answers in the captive's window, and the captives it was shown for.
struct SDefeatCaptiveAnswers {
    // True frees the captive and false has him executed; a test sets it before the call that asks.
    bool release = true;
    std::vector<int> runs;
};
// The answer function is installed by its address and gets nothing but the captive's id, so it
// cannot reach the fixture. The answers therefore live in one static object, which SetUp resets
// for each test.
SDefeatCaptiveAnswers& DefeatCaptiveAnswers() {
    static SDefeatCaptiveAnswers answers;
    return answers;
}
bool DefeatAnswerCaptive(int captiveId) {
    DefeatCaptiveAnswers().runs.push_back(captiveId);
    return DefeatCaptiveAnswers().release;
}

// Each test runs with the captive's window replaced by a prepared answer, the message log
// recording and the war mode state reset. Form sets up an army and its first unit under the same
// number, so a test can reach both records with one id.
class ButaiDefeatTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        ResetWarModeState();
        DefeatCaptiveAnswers() = SDefeatCaptiveAnswers{};
        // The double found here is put back in TearDown, so an answer installed elsewhere survives
        // these tests.
        savedCaptiveAnswer_ = GetCaptiveTreatmentDouble();
        InstallCaptiveTreatmentDouble(&DefeatAnswerCaptive);
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        InstallCaptiveTreatmentDouble(savedCaptiveAnswer_);
        ResetWarModeState();
        RulesWorldTest::TearDown();
    }
    CaptiveTreatmentDouble savedCaptiveAnswer_ = nullptr;
    CButai& Unit(int id) { return world.Game().butais[static_cast<std::size_t>(id)]; }
    CButai& Form(int id, int leader, int troops = 1000) {
        static_cast<void>(world.AddArmy(id, leader, troops));
        return Unit(id);
    }
    // A second unit in the army's slot 1, led by the officer.
    CButai& AddUnit(int army, int unitId, int leader, int troops) {
        // The links have to agree in both directions: the unit names its army and leader, the
        // army's slot 1 names the unit, and the officer names the unit he is in. Slot 1 is
        // overwritten, so a second call for the same army would replace the first unit there.
        CButai& unit = Unit(unitId);
        unit.Clear();
        unit.id = static_cast<std::uint16_t>(unitId);
        unit.gunzeiId = static_cast<std::int16_t>(army);
        unit.cityId = world.Officer(leader).cityId;
        unit.troops = static_cast<std::uint16_t>(troops);
        unit.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
        world.Game().gunzeis[static_cast<std::size_t>(army)].butaiId[1] = static_cast<std::uint16_t>(unitId);
        CBushou& officer = world.Officer(leader);
        // Location kind 4 makes the next field a unit id, and 0xFF says that he is in no city.
        officer.locationKind = 4;
        officer.gunzeiOrButaiId = static_cast<std::int16_t>(unitId);
        officer.presentCityId = 0xFF;
        return unit;
    }
    // Searching backwards from position 0 can match at the start alone, so this counts the entries
    // that begin with the prefix.
    static int Count(const std::vector<std::string>& log, const std::string& prefix) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(ButaiDefeatTest, CaptureAndDeathChances) {
    struct Case {
        std::string name;
        int condition;
        int option0;
        int option2;
        int profileI;
        bool noFollowUp;
        bool playersForce;
        int capture;
        int death;
    };
    // Ability 1 is 50: capture (w - 50 + 120) / 2; death ((4 - I - n) x 2 + c) x ((1 - n) x o0 / 2 + 1).
    const std::vector<Case> cases = {
        {"healthy, of neither side", 0, 0, 0, 0, false, false, 40, 6},
        {"ill", 1, 0, 0, 0, false, false, 45, 100},
        {"deaths forbidden", 0, 0, 1, 0, false, false, 40, 0},
        {"of the player's force", 0, 0, 0, 0, false, true, 30, 8},
        {"of the player's force, option 2", 0, 2, 0, 0, false, true, 40, 16},
        {"of another force, option 2", 0, 2, 0, 0, false, false, 30, 6},
        {"option 1", 0, 1, 0, 0, false, false, 35, 6},
        {"no follow-up", 0, 0, 0, 0, true, false, 45, 6},
        {"profile code 1", 0, 0, 0, 1, false, false, 35, 4},
        {"profile code 2", 0, 0, 0, 2, false, false, 30, 2},
        {"profile code 3", 0, 0, 0, 3, false, false, 25, 0},
    };
    CBushou& xun = world.Officer(W::kXun);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xun.condition = static_cast<std::uint8_t>(c.condition);
        xun.profileCodeI = static_cast<std::uint8_t>(c.profileI);
        world.Game().state.option[0] = static_cast<std::uint8_t>(c.option0);
        world.Game().state.option[2] = static_cast<std::uint8_t>(c.option2);
        world.SetPlayer(c.playersForce ? W::kCao : TestWorld::kNone);
        EXPECT_EQ(GetCaptureChance(&xun, c.noFollowUp), c.capture);
        EXPECT_EQ(GetBattleDeathChance(nullptr, &xun, false), c.death);
    }
    // The last row leaves profile code 3 behind, which would bring the chance to 0; with it
    // cleared the result is 6 + 20.
    world.Game().state.option = {};
    xun.condition = 0;
    xun.profileCodeI = 0;
    EXPECT_EQ(GetBattleDeathChance(nullptr, &xun, true), 26) << "noDeath adds 20 after the cap";
}

TEST_F(ButaiDefeatTest, TenCaptivesBlockACapture) {
    CButai& captor = Form(100, W::kLiu);
    // The draw is fixed by the day and the ids, so the test looks for a day on which it falls
    // below this chance. Both attempts below then meet the same favourable draw, and the captor's
    // slots alone make the difference.
    const int p = GetCaptureChance(&world.Officer(W::kXun), false);
    // A day on which the draw takes him.
    int day = 0;
    while (SeededRandom(100, 1, 0, 2, W::kXun, 0, 0) >= p) world.SetDay(++day);
    // One officer may fill every slot, because the capture looks for a free place and not at who
    // holds the others.
    for (std::size_t n = 0; n < captor.memberId.size(); ++n) captor.memberId[n] = static_cast<std::int16_t>(W::kWander);
    EXPECT_FALSE(TryCaptureBushou(&captor, W::kXun, false, 1));
    captor.memberId.fill(-1);
    EXPECT_TRUE(TryCaptureBushou(&captor, W::kXun, false, 1));
    EXPECT_EQ(captor.memberId[0], W::kXun);
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kXun)), kBushouCaptive);
    EXPECT_EQ(world.Officer(W::kXun).gunzeiOrButaiId, 100);
}

// Being ill brings the chance to 100, so luck plays no part and the other conditions show. The
// killer's profile code F picks the outcome: with 0 the victim is taken captive, which needs a
// free slot in the captor, and with 1 he dies.
TEST_F(ButaiDefeatTest, AKillWithoutAKillerOrASlotIsNoFall) {
    world.Officer(W::kXun).condition = 1;  // chance 100
    EXPECT_FALSE(TryKillBushouInBattle(-1, W::kXun, false, true, nullptr)) << "no killer: nothing happens";
    CButai& captor = Form(100, W::kLiu);
    world.Officer(W::kLiu).profileCodeF = 0;
    captor.memberId.fill(static_cast<std::int16_t>(W::kWander));
    EXPECT_FALSE(TryKillBushouInBattle(W::kLiu, W::kXun, false, true, &captor)) << "a full captor takes nobody";
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kXun)), kBushouServing);
    captor.memberId.fill(-1);
    EXPECT_TRUE(TryKillBushouInBattle(W::kLiu, W::kXun, false, true, &captor));
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kXun)), kBushouCaptive);
    world.Officer(W::kLiu).profileCodeF = 1;
    world.Officer(W::kDian).condition = 1;
    EXPECT_FALSE(TryKillBushouInBattle(W::kLiu, W::kDian, true, true, &captor)) << "noDeath spares him";
    EXPECT_TRUE(TryKillBushouInBattle(W::kLiu, W::kDian, false, true, &captor));
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kDian)), kBushouDead);
}

// The captive is a ruler, and the answer given in the window is carried out as it stands. Release
// leaves him alive, so the same officer can be judged again with the opposite answer.
TEST_F(ButaiDefeatTest, TheFateOfACapturedRuler) {
    // The player's officer is the captor's ruler: the treatment window decides.
    world.SetPlayer(W::kCao);
    DefeatCaptiveAnswers().release = true;
    DecideCaptiveFate(&world.Officer(W::kLiu), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_EQ(DefeatCaptiveAnswers().runs, std::vector<int>{W::kLiu});
    EXPECT_EQ(Count(TakeMessageLog(), "Message"), 1) << "message 12586";
    EXPECT_NE(ReadBushouState(&world.Officer(W::kLiu)), kBushouDead);
    DefeatCaptiveAnswers().release = false;
    DecideCaptiveFate(&world.Officer(W::kLiu), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kLiu)), kBushouDead);
}

// The window belongs to a player who is himself the captor's ruler. Here the player first merely
// serves that ruler, so the captive ruler is freed without a question; later the player is the
// captive, and his relation to the captor decides.
TEST_F(ButaiDefeatTest, AComputerRulerOfThePlayersForceReleasesAndTheCapturedPlayerIsJudged) {
    world.SetPlayer(W::kXun);
    DecideCaptiveFate(&world.Officer(W::kLiu), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_NE(ReadBushouState(&world.Officer(W::kLiu)), kBushouDead) << "always released";
    EXPECT_TRUE(DefeatCaptiveAnswers().runs.empty());
    DecideCaptiveFate(&world.Officer(W::kGuan), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_NE(ReadBushouState(&world.Officer(W::kGuan)), kBushouDead) << "neither ruler nor player: nothing";
    // The player's officer: level 4 and option 0 at 0 release him; a grudge (level 0) executes.
    world.SetPlayer(W::kZhang);
    DecideCaptiveFate(&world.Officer(W::kZhang), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_NE(ReadBushouState(&world.Officer(W::kZhang)), kBushouDead);
    world.SetGrudge(W::kZhang, W::kCao);
    // The execution below rests on level 0, so the test stops here if the grudge did not bring it
    // about.
    ASSERT_EQ(GetBushouRelationLevel(&world.Officer(W::kZhang), &world.Officer(W::kCao)), 0);
    DecideCaptiveFate(&world.Officer(W::kZhang), &world.Officer(W::kCao), nullptr, 0);
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kZhang)), kBushouDead);
}

// The two units face each other as sides 0 and 1 of one battle base. The factor compares their
// strengths and the loss is then taken from the soldiers on the whole war field, all in whole
// numbers, so small values drop to 0.
TEST_F(ButaiDefeatTest, BattleLossFactorsAndLosses) {
    CButai& loser = Form(100, W::kCao, 1000);
    CButai& winner = Form(101, W::kLiu, 2000);
    CBattleBase& base = world.Game().battleBases[4];
    base.butaiId[0][0] = 100;
    base.butaiId[1][0] = 101;
    world.Officer(W::kCao).ability[0] = 100;
    world.Officer(W::kLiu).ability[0] = 50;
    // Ability 100: (g + 100) / 200 is 0 for g of 0 or 1, so the factor is 0 and counts as 1.
    EXPECT_EQ(GetButaiBattleLossFactor(4, &loser), 0u);
    EXPECT_EQ(GetButaiBattleLossFactor(4, &Unit(102)), 0u) << "on neither side";
    SetWarFieldPresent(true);
    // The field's total is summed over the table of war units, so each unit needs a battle record
    // that names it and an entry in that table.
    for (int i = 0; i < 2; ++i) {
        world.Game().battleButais[static_cast<std::size_t>(i)].butaiId = static_cast<std::uint16_t>(100 + i);
        CWarUnit* unit = GetWarUnitObject(i);
        unit->record = &world.Game().battleButais[static_cast<std::size_t>(i)];
        unit->side = i;
        ASSERT_TRUE(AddWarUnitToTable(unit));
    }
    EXPECT_EQ(GetWarFieldTotalTroops(), 3000u);
    // ((3000 / 50) x 100 / 100 / 10) x 1 / 100 = 0; with factor 500: 6 x 500 / 100 = 30.
    EXPECT_EQ(GetButaiBattleLoss(&loser, 0), 0u);
    EXPECT_EQ(GetButaiBattleLoss(&loser, 500), 30u);
    // Zero divisors: a side without soldiers and a leaderless loser take the largest factor.
    loser.troops = 0;
    // This is 10,000,000, and even with g at 99 the product is 1,990,000,000, which still fits in
    // 32 bits.
    const unsigned c = 2000u * 50u * 100u;  // enemy strength x 100 over an own strength of 1
    const int key = 0;
    loser.bushouId[0] = -1;
    const unsigned g = static_cast<unsigned>(SeededRandom(100, 1, key, 0, 0, 0, 0));
    EXPECT_EQ(GetButaiBattleLossFactor(4, &loser), c * (g + 100));
    loser.bushouId[0] = W::kCao;
    // The units are still in the table, but without a war field the total is 0.
    SetWarFieldPresent(false);
    EXPECT_EQ(GetWarFieldTotalTroops(), 0u);
    for (int i = 0; i < 2; ++i) world.Game().battleButais[static_cast<std::size_t>(i)].Clear();
    static_cast<void>(winner);
}

TEST_F(ButaiDefeatTest, WithoutABattleRootTheLoserWithdrawsWhole) {
    world.SetPlayer(W::kCao);
    Form(100, W::kCao, 1000);
    Form(101, W::kLiu, 2000);
    CBattleBase& base = world.Game().battleBases[4];
    base.butaiId[0][0] = 100;
    base.butaiId[1][0] = 101;
    base.SetSideAmount(1, 2000);
    // The charge is taken off the renown he already has, so the starting value must be read before
    // the loss is resolved.
    const int renown = world.Officer(W::kCao).repute[1];
    ResolveButaiBattleLoss(4, &Unit(100));
    EXPECT_EQ(world.Officer(W::kCao).repute[1], renown - 49) << "charged with all its 1000 soldiers against 2000";
    EXPECT_EQ(Count(TakeMessageLog(), "Message"), 2) << "message 13322 (withdrawn), then 13222 (his army dissolved)";
    EXPECT_TRUE(IsButaiFree(&Unit(100)));
    EXPECT_EQ(ReadBushouState(&world.Officer(W::kCao)), kBushouServing);
    EXPECT_EQ(world.City(W::kXuchang).troopPool[0], 1000) << "its soldiers go home";
}

// The score is 7000 + 3000 - 7500 = 2500. The recovery would lift the winner's count from 5000 to
// 6250, but the limit applies to the result and not to the gain, so the count ends below where it
// began.
TEST_F(ButaiDefeatTest, ARoutLetsSkilledWinnersRecoverUpToTheSideScore) {
    Form(100, W::kCao, 0);
    CButai& winner = Form(101, W::kLiu, 2000);
    world.Officer(W::kLiu).skillLevel[12] = 2;
    winner.thirdCount = 5000;
    CBattleBase& base = world.Game().battleBases[4];
    base.butaiId[0][0] = 100;
    base.butaiId[1][0] = 101;
    winner.counter = 0;  // no food: the side score is 7000 + 3000 (the ruler's class) - 7500
    RoutButai(&winner, &Unit(100), 4);
    EXPECT_EQ(winner.thirdCount, 2500) << "5000 + 5 x 250 held to the score";
    EXPECT_TRUE(IsButaiFree(&Unit(100)));
    EXPECT_EQ(base.GetSideFlag2(0), 1) << "the side's routed count";
}

// The loss is 100 soldiers even where a smaller share would be due, so a unit of 80 is wiped out.
// Alone in its battle it keeps one man: 79 are lost, and 79 x 75 / 100 = 59 of them count as
// wounded.
TEST_F(ButaiDefeatTest, UnitsWithoutFoodLoseSoldiers) {
    struct Case {
        std::string name;
        int troops;
        bool aloneInBattle;
        int left;
    };
    const std::vector<Case> cases = {
        {"1000 lose 100, not 50", 1000, false, 900},
        {"80 lose all", 80, false, 0},
        {"79 alone in its battle keep one", 80, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CButai& unit = Form(100, W::kZhang, c.troops);
        unit.counter = 0;
        if (c.aloneInBattle) world.Game().battleBases[2].butaiId[0][0] = 100;
        StepButaiSupply(&world.Game().gunzeis[100], 100, nullptr);
        EXPECT_EQ(unit.troops, c.left);
        // The else pairs with this if although the check is a macro, because GoogleTest builds its
        // macros to be used in an unbraced if.
        if (c.left == 0) EXPECT_TRUE(IsButaiFree(&unit)) << "destroyed";
        else EXPECT_EQ(unit.wounded, (c.troops - c.left) * 75 / 100);
        // The next case uses the same army, unit, officer and possibly battle base, so what this
        // one left is cleared first.
        world.Game().battleBases[2].Clear();
        unit.Clear();
        world.Game().gunzeis[100].Clear();
        world.Officer(W::kZhang).locationKind = 0;
    }
}

// Both units of each of the ten armies run out in the same step, which makes twenty empty units
// but ten notices. The eleventh army goes from 5 to 4 and stays silent.
TEST_F(ButaiDefeatTest, TenArmiesOutOfFoodGiveOneNoticeEach) {
    world.SetPlayer(W::kCao);
    for (int n = 0; n < 10; ++n) {
        const int leader = 100 + n;
        const int deputy = 200 + n;
        world.AddServing(leader, W::kWeiMain, W::kXuchang);
        world.AddServing(deputy, W::kWeiMain, W::kXuchang);
        Form(n, leader).counter = 1;
        AddUnit(n, 500 + n, deputy, 500).counter = 1;
        world.Game().gunzeis[static_cast<std::size_t>(n)].orderPost = 0;
    }
    // One more army of the player's force with food left.
    world.AddServing(120, W::kWeiMain, W::kXuchang);
    Form(20, 120).counter = 5;
    // Taking the log empties it, so messages from the set-up are not counted with the notices.
    static_cast<void>(TakeMessageLog());
    StepButaiHourly();
    EXPECT_EQ(Count(TakeMessageLog(), "Message"), 10);
    EXPECT_EQ(Unit(0).counter, 0);
    EXPECT_EQ(Unit(500).counter, 0);
    EXPECT_EQ(Unit(20).counter, 4);
    // The notice belongs to the step in which the food reaches 0. After both steps unit 0 has lost
    // 100 soldiers once, not twice.
    StepButaiHourly();
    EXPECT_EQ(Count(TakeMessageLog(), "Message"), 0) << "no notice once out of food";
    EXPECT_EQ(Unit(0).troops, 900);
}

}  // namespace
}  // namespace zorel::test
