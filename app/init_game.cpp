// The start-up and shutdown of the game's subsystems over the two step tables.

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/shared_services.h"
#include "engine/effect/effect_random.h"
#include "engine/nature/wind.h"

namespace {

const char* g_failure = nullptr;

bool RunStep(const GameStep& step) {
    if (GameStepProbe probe = GetGameStepProbe()) {
        const int decided = probe(step);
        if (decided >= 0) return decided != 0;
    }
    return step.init();
}

}  // namespace

bool InitGame() {
    g_failure = nullptr;
    // A start-up begins with no quit asked: one left from an earlier run in the same process
    // would have every read give up, the archive's index first.
    frame_services::ClearQuitRequest();
    // The strategy loop's mode as a fresh program has it: a quit asked while an earlier run's
    // clock ran leaves the mode at running, and the next game's map would then open with its
    // clock shown running where a first start shows it held.
    StrategyLoopMode = kLoopPaused;
    // The shared random numbers start from the beginning of their sequence, as in a fresh
    // program: a run after another in the same process would otherwise draw on where the last
    // one stopped, and its new game would not be the one a fresh start makes.
    SetRandomSeed(0);
    // So do the engine's own generators of the effects and of the wind's gusts, which the
    // effects, the grass and the trees draw on: a game after another in the same process would
    // otherwise sway and scatter them as that one left them.
    vhgl::ResetEffectRandom();
    vhgl::ResetGustRandom();
    const std::span<const GameStep> steps = GetGameSteps();
    for (std::size_t row = 0; row < steps.size(); ++row) {
        const GameStep& step = steps[row];
        RecordGameStep(step.name);
        if (RunStep(step)) {
            SetBuiltGameSteps(GetBuiltGameSteps() | (GameStepMask{1} << row));
        } else if (step.stops) {
            g_failure = step.name;
            return false;
        }
    }
    return true;
}

const char* GetInitGameFailure() { return g_failure; }

void ShutdownGame() {
    // Several rows may release parts of what one start-up row built (the view set and its
    // techniques), so each decides on what stood when shutdown began.
    const GameStepMask built = GetBuiltGameSteps();
    for (const ReleaseStep& step : GetReleaseSteps()) {
        if (step.releases != kReleaseAlways && (built & step.releases) == 0) continue;
        RecordGameStep(step.name);
        step.release();
    }
    // Whatever has no release row of its own (the settings, the game records) lives on to exit
    // and is rebuilt by the next start-up.
    SetBuiltGameSteps(0);
}
