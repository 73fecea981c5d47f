// The computer forces' walk: which forces it takes, how the hours share out the handlers of a
// three-day cycle, where an hour resumes, and that direct calls leave the walk alone.
#include "command/force_ai.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/game.h"
#include "rules/command_state.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;

// Records the walk of the shared force AI object and compares the recorded steps. BuildForceOrder
// stores the order, the hourly budget and a zero handler in the game state; StepForces then spends
// one hour's budget from there. Taking the trace also empties it, so each check sees only the
// steps since the last take.
class ForceAiTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetForceAi().Reset();
        GetForceAi().StartTrace();
    }
    void TearDown() override { GetForceAi().Reset(); }

    // Forces 0 to n-1, each with a ruler (officer 100 + id) in a city of its own (city id = force
    // id, below 60) and one corps.
    void AddForces(int n) {
        // Force, corps and city f share one id, so a force id read from a trace also tells its
        // place in the order. Forces beyond the last city would put their ruler in city 0.
        for (int f = 0; f < n; ++f) {
            world.AddForce(f);
            world.AddCorps(f, f);
            if (f < CCity::kCount) world.AddCity(f, f);
            world.AddServing(100 + f, f, f < CCity::kCount ? f : 0);
            world.MakeRuler(f, 100 + f);
        }
    }
    GameStateBlock& State() { return world.Game().state; }
    void At(int day, int hour) {
        State().dayCount = static_cast<std::uint16_t>(day);
        State().hour = static_cast<std::uint8_t>(hour);
    }
    // Runs the hours of one three-day cycle from day `day`, as the clock does.
    std::vector<SForceAiStep> RunCycle(int day) {
        // The order is offered at the first hour of all three days, but only the day divisible by
        // 3 builds one, so `day` should be a multiple of 3 for a whole cycle of 72 hours.
        for (int d = day; d < day + 3; ++d) {
            for (int hour = 0; hour < 24; ++hour) {
                At(d, hour);
                if (hour == 0) GetForceAi().BuildForceOrder();
                GetForceAi().StepForces();
            }
        }
        return GetForceAi().TakeTrace();
    }

    // A new empty world in place of the old.
    void Fresh() {
        // The new world is built in the optional's own storage, so the reference `world` goes on
        // naming the current one. Anything a test took from the old world, such as a pointer to a
        // force, is dead after this. The force AI object is not reset here.
        world_.reset();
        world_.emplace();
    }

    // Must stand before `world`: members are initialised in the order of declaration, and the
    // reference is bound to what this one holds.
    std::optional<TestWorld> world_{std::in_place};
    TestWorld& world = *world_;
};

TEST(ForceAiTableTest, TheHandlersStandInTableOrderWithTheirSwitchBits) {
    // The position in this list is the handler's index in the table, and -1 marks a handler
    // without a switch. Tests that run a handler by index or turn one off by bit depend on both
    // staying as they are.
    const std::array<int, kForceAiHandlerCount> bits = {88, 33, 30, 87, 83, 85, 86, 14, 84, -1, 80, 20, 27, 25,
                                                        24, 34, 11, 12, 17, 18, 19, 36, 35, 38, 9,  6,  5,  37};
    for (std::size_t i = 0; i < g_ForceAiHandlers.size(); ++i) {
        EXPECT_NE(g_ForceAiHandlers[i].run, nullptr) << i;
        EXPECT_EQ(g_ForceAiHandlers[i].switchBit, bits[i]) << i;
        // Compares each handler with those before it, so no function may stand in the table twice.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(g_ForceAiHandlers[i].run, g_ForceAiHandlers[j].run) << i << " " << j;
    }
    EXPECT_EQ(g_ForceAiHandlers[1].run, &CForceAi::PlanSaibunpai);
    EXPECT_EQ(g_ForceAiHandlers[9].run, &CForceAi::PlanNothing);
    EXPECT_EQ(g_ForceAiHandlers[27].run, &CForceAi::PlanDevelopmentAll);
}

TEST_F(ForceAiTest, TheOrderTakesTheForcesWithARulerEveryThirdDay) {
    struct Case {
        int forces;
        int budget;
    };
    // The budget is the number of steps an hour needs to fit 28 handlers per force into 72 hours,
    // rounded up: 3 forces make 84 steps, so 2 an hour; 18 make 504, exactly 7; 60 make 1680, so
    // 24.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{18, 7}, Case{60, 24}}) {
        SCOPED_TRACE(c.forces);
        Fresh();
        AddForces(c.forces);
        At(0, 0);
        GetForceAi().BuildForceOrder();
        EXPECT_EQ(State().ForceWalkBudget, c.budget);
        EXPECT_EQ(State().ForceWalkHandler, 0);
        // The unused places hold 0xFF, which is how the end of the order can be told from force 0.
        for (int p = 0; p < 60; ++p) EXPECT_EQ(State().ForceWalkOrder[static_cast<std::size_t>(p)], p < c.forces ? p : 0xFF) << p;
    }
    // A force without a ruler, or whose ruler is not the ruler of a force of his own, does not
    // qualify; a day not divisible by 3 builds nothing.
    world.Force(1).rulerId = kNoId16;
    // Officer 150 was the ruler of force 50 (100 + 50). Making him free takes that force out as
    // well, so with forces 1 and 2 three of the 60 drop out and 57 remain.
    world.AddFree(150, 0);
    world.Force(2).rulerId = 150;
    At(4, 0);
    GetForceAi().BuildForceOrder();
    EXPECT_EQ(State().ForceWalkOrder[1], 1) << "day 4 keeps the old order";
    At(6, 0);
    GetForceAi().BuildForceOrder();
    EXPECT_EQ(State().ForceWalkOrder[0], 0);
    // The order closes up over the forces left out: force 3 moves to place 1.
    EXPECT_EQ(State().ForceWalkOrder[1], 3);
    EXPECT_EQ(State().ForceWalkBudget, (57 * 28 + 71) / 72);
}

TEST_F(ForceAiTest, ACycleRunsEveryHandlerOfEveryForceOnceInOrder) {
    // Only 60 uses most of its hours' steps; a small count is rounded up further, such as 5 forces
    // with 140 steps and a budget of 2, or 144 steps. The surplus must not start the order over,
    // hence the exact trace length below.
    for (const int n : {60, 37, 5, 1}) {
        SCOPED_TRACE(n);
        Fresh();
        AddForces(n);
        const std::vector<SForceAiStep> trace = RunCycle(0);
        ASSERT_EQ(trace.size(), static_cast<std::size_t>(n) * kForceAiHandlerCount);
        for (std::size_t i = 0; i < trace.size(); ++i) {
            // Step i belongs to force i / 28 and handler i % 28, so step 30 is handler 2 of force
            // 1. This holds only while a force finishes its handlers before the next one begins.
            EXPECT_EQ(trace[i].force, static_cast<int>(i) / kForceAiHandlerCount) << i;
            EXPECT_EQ(trace[i].handler, static_cast<int>(i) % kForceAiHandlerCount) << i;
            EXPECT_TRUE(trace[i].ran) << i;
        }
        EXPECT_EQ(State().ForceWalkBudget, 0) << "the cycle is over";
        EXPECT_TRUE(RunCycle(3).size() == trace.size()) << "and the next one runs the same";
    }
}

TEST_F(ForceAiTest, AnHourResumesAtTheStoredHandlerOfTheRecomputedPosition) {
    AddForces(60);
    At(0, 0);
    GetForceAi().BuildForceOrder();
    ASSERT_EQ(State().ForceWalkBudget, 24);
    // Hour 5 of the cycle's second day is slice 29: position 29 x 24 / 28 = 24.
    At(1, 5);
    // An undisturbed walk would have stored 24 here, as 29 x 24 = 24 x 28 + 24. Storing 0 shows
    // that the position comes from the clock and the handler from the game state.
    State().ForceWalkHandler = 0;
    GetForceAi().StepForces();
    std::vector<SForceAiStep> trace = GetForceAi().TakeTrace();
    ASSERT_EQ(trace.size(), 24u);
    EXPECT_EQ(trace.front(), (SForceAiStep{1, 5, 24, 0, true, true}));
    EXPECT_EQ(trace.back(), (SForceAiStep{1, 5, 24, 23, true, true}));
    EXPECT_EQ(State().ForceWalkHandler, 24);

    // Handler 27 stored: the hour begins with handler 27, then the next force from handler 0.
    State().ForceWalkHandler = 27;
    // The clock has not moved, so the position is 24 again. One step finishes force 24 and the
    // other 23 take handlers 0 to 22 of force 25, which leaves 23 stored.
    GetForceAi().StepForces();
    trace = GetForceAi().TakeTrace();
    ASSERT_EQ(trace.size(), 24u);
    EXPECT_EQ(trace[0], (SForceAiStep{1, 5, 24, 27, true, true}));
    EXPECT_EQ(trace[1], (SForceAiStep{1, 5, 25, 0, true, true}));
    EXPECT_EQ(State().ForceWalkHandler, 23);
}

TEST_F(ForceAiTest, NoQualifyingForceRunsNothing) {
    const std::vector<SForceAiStep> trace = RunCycle(0);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(State().ForceWalkBudget, 0);
}

TEST_F(ForceAiTest, AForceThatLosesItsRulerKeepsItsPlaceAndIdles) {
    AddForces(3);
    At(0, 0);
    GetForceAi().BuildForceOrder();
    world.Force(1).rulerId = kNoId16;  // after the order was built
    // The order is not offered again in this loop, unlike in RunCycle: building it at day 0, hour
    // 0 would drop force 1 and leave nothing to test.
    for (int d = 0; d < 3; ++d) {
        for (int hour = 0; hour < 24; ++hour) {
            At(d, hour);
            GetForceAi().StepForces();
        }
    }
    std::map<int, std::pair<int, int>> ranByForce;  // force: (steps, handlers run)
    for (const SForceAiStep& step : GetForceAi().TakeTrace()) {
        ++ranByForce[step.force].first;
        if (step.ran) ++ranByForce[step.force].second;
    }
    EXPECT_EQ(ranByForce[0], std::make_pair(28, 28));
    EXPECT_EQ(ranByForce[1], std::make_pair(28, 0)) << "its steps are spent idle";
    EXPECT_EQ(ranByForce[2], std::make_pair(28, 28));
}

TEST_F(ForceAiTest, ASwitchBitTurnsItsHandlerOffAndOnlyThatOne) {
    AddForces(1);
    SetAiSwitchBit(33, true);
    GetForceAi().RunForce(0, -1);
    // A switched-off handler still leaves a step in the trace, marked as not run.
    for (const SForceAiStep& step : GetForceAi().TakeTrace()) EXPECT_EQ(step.ran, step.handler != 1) << step.handler;
    SetAiSwitchBit(33, false);
    GetForceAi().RunHandler(0, 1, 0, 0, 0, 0);
    // Day 0, hour 0, force 0, handler 1, run. The sixth field, given as true for steps of the walk
    // above, is left at its default for a direct call.
    EXPECT_EQ(GetForceAi().TakeTrace(), (std::vector<SForceAiStep>{{0, 0, 0, 1, true}}));
}

TEST_F(ForceAiTest, ThePlayersNoticesClearOnlyAtHandlerZeroWithoutKeepNotices) {
    AddForces(2);
    world.Game().player.bushouId = 101;  // rules force 1
    struct Case {
        int force;
        int handlerIndex;
        int keepNotices;
        bool cleared;
    };
    // Clearing takes all three at once: the player's own force, handler 0 and no request to keep
    // the notices. Each later row breaks just one of them.
    for (const Case c : {Case{1, 0, 0, true}, Case{1, 0, 1, false}, Case{1, 5, 0, false}, Case{0, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.force << " " << c.handlerIndex << " " << c.keepNotices);
        SetPlayerNoticeFlag(4, true);
        // Set before the selection, because SelectForce reads the current handler index to decide
        // on the clearing.
        GetForceAi().handlerIndex = c.handlerIndex;
        GetForceAi().SelectForce(c.force, c.keepNotices);
        EXPECT_EQ(IsPlayerNoticeFlagSet(4), !c.cleared);
        EXPECT_EQ(GetForceAi().isPlayerForce, c.force == 1 ? 1 : 0);
    }
}

TEST_F(ForceAiTest, SelectingAForceBuildsItsListsAndTables) {
    AddForces(3);
    world.AddCity(10, 1);
    world.AddCorps(11, 1);
    CForceAi& ai = GetForceAi();
    ai.SelectForce(1, 0);
    ASSERT_NE(ai.force, nullptr);
    EXPECT_EQ(ai.force->id, 1);
    ASSERT_EQ(ai.cities.size(), 2u);
    EXPECT_EQ(ai.cities[0]->id, 1);
    EXPECT_EQ(ai.cities[1]->id, 10);
    ASSERT_EQ(ai.corps.size(), 2u);
    EXPECT_EQ(ai.corps[1]->id, 11);
    // The two tables have a place for each of the 60 cities and are indexed by city id, while the
    // city and corps lists hold only what belongs to the force.
    ASSERT_EQ(ai.cityThreat.size(), 60u);
    ASSERT_EQ(ai.cityFront.size(), 60u);
    EXPECT_EQ(ai.cityFront[30], -1) << "a city of no force keeps its first value";
    EXPECT_GE(ai.cityFront[10], 0);
    // An id past the last force does not keep the old selection: the force becomes null and its
    // lists are emptied.
    ai.SelectForce(60, 0);
    EXPECT_EQ(ai.force, nullptr);
    EXPECT_TRUE(ai.cities.empty());
    EXPECT_TRUE(ai.corps.empty());
}

TEST_F(ForceAiTest, DirectCallsLeaveTheWalkAsItWas) {
    AddForces(4);
    // Officer 102 rules force 2, while the walk at hour 3 stands at force 0 (3 x 2 / 28). A direct
    // call for force 2 therefore has to put back the player mark it changes.
    world.Game().player.bushouId = 102;
    At(0, 0);
    GetForceAi().BuildForceOrder();
    At(0, 3);
    GetForceAi().StepForces();
    (void)GetForceAi().TakeTrace();
    CForceAi& ai = GetForceAi();
    ai.letterArg = 5;
    // The tuple holds copies, the city and corps lists included, so a later change to the object
    // cannot alter the values kept for comparison.
    const auto snapshot = [&] {
        return std::make_tuple(ai.position, ai.stepBudget, ai.handlerIndex, ai.letterArg, ai.isPlayerForce, ai.force,
                               ai.cities, ai.direct, ai.variant, ai.targetOfficer, State().ForceWalkBudget,
                               State().ForceWalkHandler, State().ForceWalkOrder);
    };
    const auto before = snapshot();

    // The 7 differs from the letterArg of 5 set above, so a call that left its own value behind
    // would be noticed.
    EXPECT_FALSE(ai.RunForce(2, 7));
    EXPECT_EQ(ai.TakeTrace().size(), 28u);
    EXPECT_EQ(snapshot(), before) << "RunForce";
    EXPECT_FALSE(ai.RunHandler(3, 13, 0, 1, 0, 4));
    EXPECT_EQ(ai.TakeTrace(), (std::vector<SForceAiStep>{{0, 3, 3, 13, true}}));
    EXPECT_EQ(snapshot(), before) << "RunHandler";
    EXPECT_FALSE(ai.RunRedistribution(1, 101, 0));
    EXPECT_EQ(ai.TakeTrace(), (std::vector<SForceAiStep>{{0, 3, 1, 1, true}}));
    EXPECT_EQ(snapshot(), before) << "RunRedistribution";

    // Out of range: nothing runs and nothing changes.
    for (const auto& [forceId, index] : {std::pair{60, 1}, std::pair{0, 28}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_FALSE(ai.RunHandler(forceId, index, 0, 1, 0, 0));
    for (const int forceId : {60, -1, 255}) {
        EXPECT_FALSE(ai.RunForce(forceId, -1));
        EXPECT_FALSE(ai.RunRedistribution(forceId, 101, 0));
    }
    // The direct calls return false even when they run, so the return values above cannot prove
    // that nothing ran; the empty trace does.
    for (const SForceAiStep& step : ai.TakeTrace()) ADD_FAILURE() << "ran force " << step.force << " handler " << step.handler;
    EXPECT_EQ(snapshot(), before) << "out of range";
}

TEST_F(ForceAiTest, AStoredHandlerOutsideTheTableFinishesTheWalk) {
    AddForces(2);
    At(0, 0);
    GetForceAi().BuildForceOrder();
    for (const int stored : {28, 100, 101, 255}) {
        // Renewed for each value, since the step before has set it to 0 and an hour without budget
        // would do nothing for another reason. Handler 28 is the first index past the table.
        State().ForceWalkBudget = 1;
        State().ForceWalkHandler = static_cast<std::uint8_t>(stored);
        GetForceAi().StepForces();
        EXPECT_TRUE(GetForceAi().TakeTrace().empty()) << stored;
        EXPECT_EQ(State().ForceWalkBudget, 0) << stored;
    }
}

}  // namespace
