// The guided battles' advice: the queue's order, which scenarios are guided, the triggers that
// exclude each other, the lines each advice kind shows with their speakers, and the missions the
// advice starts.
#include "battle/war_advice.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/ai/war_missions.h"
#include "battle/unit_commands.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "march/battle_record_fields.h"
#include "tests/battle/war_grid_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Kept outside the fixture because the observer is a bare function with no object to write to.
// Each entry is a line's id and its speaker, in the order they were said.
std::vector<std::pair<int, int>> g_adviceLines;

void NoteAdviceLine(int /*kind*/, int id, int speaker) { g_adviceLines.emplace_back(id, speaker); }

// Scenario 51: the player's Xun with the advisor 432 and the listener 333 on side 0, the enemy
// commanders 57 and 153 on side 1.
class WarAdviceTest : public WarGridTest {
protected:
    static constexpr int kAdvisor = 432;
    static constexpr int kListener = 333;
    static constexpr int kEnemyA = 57;
    static constexpr int kEnemyB = 153;

    // The mission slots are emptied so that whatever a test later finds in slot 0 was started by
    // that test. The observer is set last, after the list of lines is cleared.
    void SetUp() override {
        WarGridTest::SetUp();
        StartMessageLog();
        world_.SetPlayer(W::kXun);
        Guide(51, 0);
        Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        Unit(1, kAdvisor, 0, 11000.0f, 10000.0f);
        Unit(2, kEnemyA, 1, 20000.0f, 10000.0f);
        Unit(3, kEnemyB, 1, 21000.0f, 10000.0f);
        for (int s = 0; s < kWarMissionSlots; ++s) ClearMissionRecord(s);
        Advice().Reset();
        Advice().targetUnit = -1;
        g_adviceLines.clear();
        SetAdviceLineObserver(&NoteAdviceLine);
    }
    // The observer is global and would go on recording in later tests, so it is taken off first.
    // Scenario 0 leaves the game state unguided.
    void TearDown() override {
        SetAdviceLineObserver(nullptr);
        StopMessageLog();
        Guide(0, 0);
        WarGridTest::TearDown();
    }
    static CWarAdvice& Advice() { return *GetWarAdvice(); }
    // Scenario and guidance bits are set together because both decide whether a battle is guided.
    // A test may call this again after SetUp() to move to scenario 53.
    void Guide(int scenario, int flags) {
        world_.Game().state.scenarioNo = static_cast<std::uint8_t>(scenario);
        SetBattleGuidance(world_.Game().state, flags);
    }
    // The lines of the kind as the step presents it.
    static std::vector<std::pair<int, int>> Present(int kind) {
        // The old lines are dropped first, so the result holds just what this Step() said. Callers
        // reset the advice beforehand: a kind left in the queue would be heard as well, and a
        // related kind already shown can silence this one.
        g_adviceLines.clear();
        Advice().Insert(kind);
        Advice().Step();
        return g_adviceLines;
    }
    // Copies the queue without its empty places, which hold values outside the range of kinds. The
    // order is kept, so a test can compare the result with a plain list.
    static std::vector<int> Queued() {
        std::vector<int> q;
        for (const int k : Advice().queue)
            if (k >= 0 && k < kWarAdviceKinds) q.push_back(k);
        return q;
    }
};

TEST_F(WarAdviceTest, TheQueueKeepsItsOrderAndDropsTheLargestWhenFull) {
    Advice().Insert(5);
    Advice().Insert(9);
    Advice().Insert(3);
    EXPECT_EQ(Queued(), (std::vector<int>{3, 5, 9}));
    Advice().Reset();
    // Inserting from 9 down to 0 fills all ten places in the reverse of the order expected, so the
    // sorting is tested too. Then 12 is larger than everything queued and is itself the one
    // dropped.
    for (int k = 9; k >= 0; --k) Advice().Insert(k);
    Advice().Insert(12);
    EXPECT_EQ(Queued(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Advice().Insert(27);
    EXPECT_EQ(Queued().size(), 10u) << "a kind above 26 is ignored";
}

TEST_F(WarAdviceTest, OnlyScenario51AndScenario53WithItsGuidanceBitsAreGuided) {
    // Scenario 51 is guided with either flag value. Scenario 53 needs bit 2 set and bit 4 clear: 2
    // passes, while 0, 4 and 6 do not. Scenarios 52 and 0 stay unguided even with the flags that
    // suit 53.
    const struct {
        int scenario;
        int flags;
        bool guided;
    } cases[] = {{51, 0, true}, {51, 4, true}, {53, 0, false}, {53, 2, true}, {53, 6, false}, {53, 4, false},
                 {52, 2, false}, {0, 2, false}};
    for (const auto& c : cases) {
        Guide(c.scenario, c.flags);
        EXPECT_EQ(IsGuidedScenario(), c.guided) << c.scenario << " " << c.flags;
    }
    // An unguided battle queues nothing.
    Guide(53, 6);
    // OnFrame() would queue advice 0 at the start of scenario 51, so an empty queue shows that the
    // guidance check stops it.
    Advice().OnFrame();
    EXPECT_TRUE(Queued().empty());
}

// The advice hears of a unit beaten with its cues (officer 57's unit while 153's still stands:
// advice 9), and of none beaten without them.
TEST_F(WarAdviceTest, AUnitBeatenWithItsCuesIsHeardByTheAdvice) {
    // The silent defeat runs first. The same unit is used for both passes, so its field state is
    // put back to 0 each time before it is beaten.
    for (const bool cues : {false, true}) {
        SCOPED_TRACE(cues);
        Advice().Reset();
        CWarUnit& beaten = *GetWarUnitObject(2);
        battle_butai_field::SetFieldState(*beaten.record, 0);
        (void)beaten.record->SubTroops(100000);
        beaten.Defeat(cues);
        EXPECT_EQ(Queued(), cues ? std::vector<int>{9} : std::vector<int>{});
    }
}

TEST_F(WarAdviceTest, TheTriggersOfAGroupGiveWayOnceOneOfItWasShown) {
    Advice().OnUnitStruck(GetWarUnitObject(2));
    EXPECT_EQ(Queued(), (std::vector<int>{3}));
    Advice().Reset();
    // Marks advice 3 as shown without presenting it, which is enough to turn the next strike on an
    // enemy commander to advice 8.
    Advice().shown[3] = 1;
    Advice().OnUnitStruck(GetWarUnitObject(3));
    EXPECT_EQ(Queued(), (std::vector<int>{8})) << "advice 8 takes the place of 4";
    Advice().Reset();
    Advice().shown[11] = 1;
    PlaceCamp(4, 15000.0f, 15000.0f, 2);
    Advice().OnCampStruck(4);
    EXPECT_TRUE(Queued().empty()) << "10-13 exclude each other";
    // Advice 11 is still marked as shown from the step above, and it now holds back advice 9
    // although the unit is beaten.
    GetWarUnitObject(2)->record->SubTroops(100000);
    Advice().OnUnitBeaten(GetWarUnitObject(2));
    EXPECT_TRUE(Queued().empty()) << "any of 10-13 shown blocks 9";
    // Reset() clears the shown marks as well as the queue, so the same call that was silent a
    // moment ago now queues advice 9.
    Advice().Reset();
    Advice().OnUnitBeaten(GetWarUnitObject(2));
    EXPECT_EQ(Queued(), (std::vector<int>{9})) << "153's unit still stands";
    // Scenario 53's groups 18-21 and 22-24.
    Guide(53, 2);
    Advice().Reset();
    // One mark is enough for the whole group: with 19 shown, a fallen camp, a beaten unit and a
    // struck gate all stay silent.
    Advice().shown[19] = 1;
    Advice().OnCampFallen(4);
    Advice().OnUnitBeaten(GetWarUnitObject(2));
    Advice().OnGateStruck();
    EXPECT_TRUE(Queued().empty());
    Advice().shown[23] = 1;
    Advice().OnConstructionPlaced();
    Advice().OnSiegeWeaponHit(GetWarUnitObject(0), 27);
    EXPECT_TRUE(Queued().empty());
    // With the marks gone each group gives one advice. The construction comes first here, yet 18
    // stands before 22 because the queue sorts by kind and not by arrival.
    Advice().Reset();
    Advice().OnConstructionPlaced();
    Advice().OnCampFallen(4);
    EXPECT_EQ(Queued(), (std::vector<int>{18, 22}));
}

// The construct command tells the advice of the order, whatever its target: in scenario 53 a
// battering-ram unit of the player's side ordered to build brings advice 19.
TEST_F(WarAdviceTest, TheConstructCommandTellsTheAdviceOfTheBuildOrder) {
    Guide(53, 2);
    CWarUnit* own = GetWarUnitObject(0);
    // The kind is written to the unit's data and read back through its record, which the assertion
    // below confirms before any order is given.
    own->GetButai()->heikaId2 = 19;
    ASSERT_EQ(own->record->GetKindId2(), 19);
    Advice().Reset();
    // The order has no cell to build on, but the command still returns true and the advice is
    // still told.
    EXPECT_TRUE(ExecuteWarCommand(own, kWarCommandConstruct, kWarTargetNone, -1, -1, nullptr, false, false));
    EXPECT_EQ(Queued(), (std::vector<int>{19})) << "a command without a cell still tells it";
    Advice().Reset();
    // The cell travels as one number: 40 + 40 * 256 = 10280.
    EXPECT_TRUE(ExecuteWarCommand(own, kWarCommandConstruct, kWarTargetCell, 40 + 40 * 256, -1, nullptr, false, false));
    EXPECT_EQ(Queued(), (std::vector<int>{19}));
    Advice().Reset();
    // The enemy unit gets the same kind and the same order, so the side is the one thing that can
    // keep the queue empty.
    GetWarUnitObject(2)->GetButai()->heikaId2 = 19;
    EXPECT_TRUE(ExecuteWarCommand(GetWarUnitObject(2), kWarCommandConstruct, kWarTargetCell, 40 + 40 * 256, -1, nullptr, false, false));
    EXPECT_TRUE(Queued().empty()) << "an enemy's build order";
}

using Lines = std::vector<std::pair<int, int>>;

TEST_F(WarAdviceTest, EachKindOfScenario51SaysItsLinesInOrder) {
    const int a = kAdvisor;
    const int l = kListener;
    // Kinds 3, 4 and 5 open differently and share 32047 and 32048, and 10 to 13 each close with
    // 32061. Only kind 14 gives a line to the listener.
    const std::vector<std::pair<int, Lines>> cases = {
        {1, {{32042, a}}},
        {3, {{32044, a}, {32047, a}, {32048, a}}},
        {4, {{32046, a}, {32047, a}, {32048, a}, {32055, a}}},
        {5, {{32045, a}, {32047, a}, {32048, a}}},
        {6, {{32049, a}, {32051, a}, {32052, a}}},
        {7, {{32050, a}, {32051, a}, {32053, a}}},
        {8, {{32054, a}, {32055, a}}},
        {9, {{32056, a}}},
        {10, {{32057, a}, {32061, a}}},
        {11, {{32058, a}, {32061, a}}},
        {12, {{32059, a}, {32061, a}}},
        {13, {{32060, a}, {32061, a}}},
        {14, {{32062, a}, {32063, l}, {32064, a}}},
        {15, {{32065, a}}},
        {16, {{32066, a}}},
    };
    for (const auto& [kind, lines] : cases) {
        // Without the reset, showing kind 3 would silence kinds 4 and 5 in the passes that follow.
        Advice().Reset();
        EXPECT_EQ(Present(kind), lines) << kind;
        EXPECT_TRUE(Advice().IsShown(kind)) << kind;
    }
    // 3, 4 and 5 are shown only while none of them was.
    Advice().Reset();
    // A kind held back by its group says nothing and is not marked as shown either.
    Advice().shown[5] = 1;
    EXPECT_TRUE(Present(4).empty());
    EXPECT_FALSE(Advice().IsShown(4));
}

TEST_F(WarAdviceTest, EachKindOfScenario53SaysItsLinesInOrder) {
    Guide(53, 2);
    const int g = 983;
    const int h = 355;
    const int t = 453;
    const Lines a = {{32076, g}, {32077, h}, {32079, g}, {32080, g}, {32082, g}, {32084, g}, {32085, g}, {32086, g}, {32087, h}};
    // Used by kind 20 alone. It has nine lines like the list above, but 32085 comes before 32081
    // and 32082, so the ids do not simply rise.
    const Lines b = {{32076, g}, {32078, h}, {32079, g}, {32083, g}, {32085, g}, {32081, g}, {32082, g}, {32086, g}, {32087, h}};
    // The opening line is taken by value and extended, so every row gets its own list and the
    // shared ones stay unchanged.
    auto then = [](Lines first, const Lines& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    const std::vector<std::pair<int, Lines>> cases = {
        {17, {{32067, g}, {32068, h}, {32069, h}, {32070, g}, {32071, h}}},
        {18, then({{32072, g}}, a)},
        {19, then({{32073, g}}, a)},
        {20, then({{32074, g}}, b)},
        {21, then({{32075, g}}, a)},
        {22, {{32088, g}, {32091, g}, {32092, g}}},
        {23, {{32089, g}, {32091, g}, {32093, g}}},
        {24, {{32090, g}, {32091, g}, {32093, g}}},
        {25, {{32094, h}, {32095, t}, {32096, h}, {32097, t}, {32098, -1}, {32099, t}, {32100, h}}},
        {26, {{32101, h}, {32102, t}, {32103, h}}},
    };
    for (const auto& [kind, lines] : cases) {
        Advice().Reset();
        EXPECT_EQ(Present(kind), lines) << kind;
        EXPECT_TRUE(Advice().IsShown(kind)) << kind;
    }
    // Each pass reset the marks, so at this point 26 is the only kind shown, and that alone
    // finishes the guidance of scenario 53.
    EXPECT_TRUE(Advice().IsGuidanceFinished(53));
}

TEST_F(WarAdviceTest, TheFirstAdviceHandsARoutMissionAndTheNextAdviceThirtyStepsLater) {
    // Adds an officer to each side. Xiahou on the player's side becomes the giver of the mission
    // in place of the advisor, while Guan on the enemy side is not chosen as the target.
    Unit(4, W::kXiahou, 0, 12000.0f, 10000.0f);
    Unit(5, W::kGuan, 1, 22000.0f, 10000.0f);
    Advice().OnFrame();
    EXPECT_EQ(Queued().front(), 0);
    g_adviceLines.clear();
    Advice().Step();
    ASSERT_FALSE(g_adviceLines.empty());
    EXPECT_EQ(g_adviceLines.front(), std::make_pair(32041, kAdvisor));
    EXPECT_TRUE(Advice().IsShown(0));
    EXPECT_FALSE(Advice().IsShown(2)) << "no tactic can be paid for yet";
    const SWarMission m = GetWarMission(0);
    EXPECT_EQ(m.state, MISSION_ACTIVE);
    EXPECT_EQ(m.kind, MISSION_ROUT_UNIT);
    EXPECT_EQ(m.targetUnit, 2) << "officer 57's unit";
    EXPECT_EQ(m.giver, W::kXiahou) << "the advisor gives way to the leading officer of the player's force";
    // The first Step() has already presented advice 0. These 29 leave advice 1 waiting, and the
    // thirtieth, after the loop, presents it.
    for (int step = 1; step < 30; ++step) Advice().Step();
    EXPECT_FALSE(Advice().IsShown(1));
    Advice().Step();
    EXPECT_TRUE(Advice().IsShown(1));
}

TEST_F(WarAdviceTest, TheAdviceOnARoutedCommanderAimsADefeatMissionAtTheFirstRoutedOfTheTwo) {
    Unit(4, W::kXiahou, 0, 12000.0f, 10000.0f);
    const struct {
        int routedA;
        int routedB;
        int target;
    } cases[] = {{0, 0, -1}, {5, 0, 2}, {0, 5, 3}, {5, 5, 2}};
    // With both commanders routed (5, 5) the target is unit 2, the first of the two; with only the
    // second routed (0, 5) it is unit 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.routedA << " " << c.routedB);
        // A mission left in slot 0 by the case before would otherwise be read as this one's.
        for (int s = 0; s < kWarMissionSlots; ++s) ClearMissionRecord(s);
        Advice().Reset();
        battle_butai_field::SetRoutTimer(*FindWarUnitByIndex(2)->record, c.routedA);
        battle_butai_field::SetRoutTimer(*FindWarUnitByIndex(3)->record, c.routedB);
        // The three lines are said whether or not anyone is routed; only the mission depends on
        // the timers.
        EXPECT_EQ(Present(6).size(), 3u);
        EXPECT_TRUE(Advice().IsShown(6));
        const SWarMission m = GetWarMission(0);
        if (c.target < 0) {
            EXPECT_NE(m.state, MISSION_ACTIVE) << "no commander routed, no mission";
            continue;
        }
        EXPECT_EQ(m.state, MISSION_ACTIVE);
        EXPECT_EQ(m.kind, MISSION_DEFEAT_UNIT);
        EXPECT_EQ(m.targetUnit, c.target);
    }
}

TEST_F(WarAdviceTest, TheTakeCampAdviceOfScenario53AimsAtTheLowestEnemyCamp) {
    Guide(53, 2);
    // Of camps 2 to 7 only 4 and 6 are placed with the value 2, and the mission must pick 4, the
    // lower of them.
    for (int c = 2; c < 8; ++c) PlaceCamp(c, 5000.0f + 1000.0f * static_cast<float>(c), 5000.0f, c == 4 || c == 6 ? 2 : 1);
    (void)Present(17);
    const SWarMission m = GetWarMission(0);
    EXPECT_EQ(m.state, MISSION_ACTIVE);
    EXPECT_EQ(m.kind, MISSION_TAKE_CAMP);
    EXPECT_EQ(m.camp, 4);
    EXPECT_EQ(m.giver, 355);
}

// A message shown inside the advice runs frames of its own; a step of the battle input in those
// frames finds the advice already being presented and presents nothing again.
TEST_F(WarAdviceTest, AStepInsideAMessageDoesNotPresentTheAdviceAgain) {
    // The observer cannot capture anything, so the count is static. It keeps its value between
    // runs of the test, hence the explicit zero.
    static int s_nested = 0;
    s_nested = 0;
    SetAdviceLineObserver([](int kind, int id, int speaker) {
        NoteAdviceLine(kind, id, speaker);
        ++s_nested;
        EXPECT_TRUE(IsAdviceMessageRunning());
        // Stands in for the battle input stepping during a message. If this call presented
        // anything, the observer would run again from inside itself and the count would pass 2.
        GetWarAdvice()->Step();
    });
    // Inserted in falling order, yet 15 speaks before 16, and the single outer Step() presents
    // both.
    Advice().Insert(16);
    Advice().Insert(15);
    g_adviceLines.clear();
    Advice().Step();
    EXPECT_EQ(g_adviceLines, (Lines{{32065, kAdvisor}, {32066, kAdvisor}}));
    EXPECT_EQ(s_nested, 2);
    EXPECT_FALSE(IsAdviceMessageRunning());
}

}  // namespace
}  // namespace zorel::test
