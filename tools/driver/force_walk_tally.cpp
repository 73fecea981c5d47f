// The driver's count of the computer forces' walk (see force_walk_tally.h).
#include "tools/driver/force_walk_tally.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "command/force_ai.h"
#include "data/game.h"

namespace {

// Sorts the trace of computer-force steps into three-day cycles and judges a cycle when the next
// one begins. TallyForceWalkHour adds walk steps to the run totals and to the current cycle's
// record; the first step with a different cycle number has CloseCycle judge the old record before
// it is replaced. PrintForceWalkTally only reads g_tally, so steps of the open cycle are in the
// step totals but not in the cycle counts.
constexpr int kCycleDays = 3;
constexpr std::uint32_t kAllHandlers = (1u << kForceAiHandlerCount) - 1;

struct Cycle {
    int index = -1;
    std::array<std::uint8_t, 60> order{};  // the walk order at the cycle's start
    std::array<std::uint32_t, 60> handlers{};
    std::array<int, 60> steps{};
};

struct Tally {
    Cycle current;
    int cycles = 0;
    int wholeCycles = 0;
    // Starts at the array size, so that the first closed cycle can only lower it; printed as 0
    // while no cycle has closed.
    int minForces = 60;
    int maxForces = 0;
    std::uint64_t steps = 0;
    std::uint64_t ran = 0;
    std::uint64_t directSteps = 0;
    std::array<std::uint64_t, kForceAiHandlerCount> ranByHandler{};
};

Tally g_tally;

void CloseCycle() {
    Cycle& c = g_tally.current;
    // Index -1 is the blank record before the first walk step, which is no cycle to count.
    if (c.index < 0) return;
    bool whole = true;
    int forces = 0;
    for (std::size_t f = 0; f < c.handlers.size(); ++f) {
        const bool walked = std::find(c.order.begin(), c.order.end(), static_cast<std::uint8_t>(f)) != c.order.end();
        if (walked) ++forces;
        // The mask shows that no handler was missed, the step count that none came twice: with 28
        // handlers, one repeat gives a full mask but 29 steps. A force outside the order must have
        // no steps.
        if (walked ? c.handlers[f] != kAllHandlers || c.steps[f] != kForceAiHandlerCount : c.steps[f] != 0) whole = false;
    }
    ++g_tally.cycles;
    if (whole) ++g_tally.wholeCycles;
    if (forces < g_tally.minForces) g_tally.minForces = forces;
    if (forces > g_tally.maxForces) g_tally.maxForces = forces;
}

}  // namespace

void TallyForceWalkHour() {
    for (const SForceAiStep& step : GetForceAi().TakeTrace()) {
        // Direct calls of one handler or one force are not part of the walk's slices.
        if (!step.walk) {
            ++g_tally.directSteps;
            continue;
        }
        // Days 0 to 2 give cycle 0, day 3 opens cycle 1.
        const int cycle = step.day / kCycleDays;
        if (cycle != g_tally.current.index) {
            CloseCycle();
            g_tally.current = Cycle{};
            g_tally.current.index = cycle;
            // A copy, so that CloseCycle judges by this cycle's order and not by the one in force
            // once the next has begun.
            g_tally.current.order = GetGameData().state.ForceWalkOrder;
        }
        ++g_tally.steps;
        if (step.ran) {
            ++g_tally.ran;
            ++g_tally.ranByHandler[static_cast<std::size_t>(step.handler)];
        }
        // Such a step stays in the totals above but has no slot in the per-force arrays.
        if (step.force < 0 || step.force >= 60) continue;
        const auto f = static_cast<std::size_t>(step.force);
        g_tally.current.handlers[f] |= 1u << step.handler;
        ++g_tally.current.steps[f];
    }
}

void PrintForceWalkTally() {
    std::printf("computer forces: %d whole cycles of %d (every walked force stepped each of its 28 handlers once), "
                "%d to %d forces a cycle\n",
                g_tally.wholeCycles, g_tally.cycles, g_tally.cycles > 0 ? g_tally.minForces : 0, g_tally.maxForces);
    std::printf("computer-force handler steps: %" PRIu64 ", run %" PRIu64 "; run by handler:", g_tally.steps, g_tally.ran);
    for (std::uint64_t n : g_tally.ranByHandler) std::printf(" %" PRIu64, n);
    std::printf("\ncomputer-force handlers run by direct calls: %" PRIu64 "\n", g_tally.directSteps);
}
