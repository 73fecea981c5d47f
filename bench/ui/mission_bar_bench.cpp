// The mission-letter bar's rebuild of one frame: the player's block holds nine letters of one
// gauge rule (city work, action time, time since the start, a town, diplomacy, the two-phase
// visit), each carried by an officer on his scheduled action. Reported as the median and the
// worst rebuild against the 33 ms frame; the strategic map's whole CPU budget is 2 ms a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/frame_stack.h"
#include "bench/support/frame_report.h"
#include "data/game.h"
#include "rules/command_state.h"
#include "screens/mission_letter_bar.h"
#include "tests/rules/test_world.h"
#include "tests/screens/mission_fixture.h"

namespace {


struct SBarBenchRule {
    int kind;
    int actionKind;
};
// By rule: 0 city work, 1 action time, 2 time since the start, 4 a town, 5 diplomacy, 6 the visit.
constexpr SBarBenchRule kBarBenchRules[] = {{0, 0}, {20, 10}, {35, 31}, {25, 40}, {31, 32}, {21, 20}};

void BM_MissionBarRefresh(benchmark::State& state) {
    using zorel::test::Mission;
    ResetFrameStack();
    zorel::test::TestWorld world;
    world.BuildStandardScenario();
    zorel::test::BuildMissionWorld(world);
    world.SetPlayer(Mission::kForcePlayer);
    SetPlayerPrivilege(1);
    const SBarBenchRule rule = kBarBenchRules[state.range(0)];
    for (int k = 0; k < 9; ++k) {
        const int officer = Mission::kForceAssignees + k;
        CNinmujou& letter = world.GiveLetter(Mission::kForceBlock + k, rule.kind, {officer, Mission::kForceRetainerC});
        letter.letterValue = 150;
        letter.letterWordA = 60;
        letter.goalWord[0] = 200;
        letter.targetWord[0] = rule.kind == 25 ? 0 : static_cast<std::int16_t>(Mission::kTargetForce);
        letter.targetWord[1] = static_cast<std::int16_t>(zorel::test::World::kXuchang);
        letter.letterFlag = 1;
        world.Officer(officer).missionValue[1] = 40;
        world.AddAction(200 + k, rule.actionKind, 90, 130, {officer});
        if (rule.kind == 21) SetBushouVisitWaitDay(world.Officer(officer), 110 + k);
    }
    CNinmujouWinBase bar;
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar.RefreshSlots();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bar.slots);
        passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    (void)bench::ReportPasses(state, passes);
    ResetFrameStack();
}
BENCHMARK(BM_MissionBarRefresh)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
