#include "app/static_init.h"

#include "app/background_jobs.h"
#include "app/ui_colors.h"

// ---------------------------------------------------------------------------------------------
// Derived battle constants

namespace {

DerivedBattleConstants g_derivedBattleConstants;

}  // namespace

const DerivedBattleConstants& GetDerivedBattleConstants() { return g_derivedBattleConstants; }

void BuildDerivedBattleConstants() {
    g_derivedBattleConstants = ComputeDerivedBattleConstants(kBattleConstantSource);
}

void ResetDerivedBattleConstants() { g_derivedBattleConstants = DerivedBattleConstants{}; }

// ---------------------------------------------------------------------------------------------
// The game's rows

namespace {

// One line per row of the start-up steps, in step order. The rows of the parts that are not in
// the game yet join here when those parts land.
constexpr StaticInitStep kGameSteps[] = {
    {15, 15, "the background jobs' worker, stopped at exit", nullptr, &StopBackgroundReader},
    {19, 19, "the interface colour table", &BuildUiColorTable, nullptr},
    {295, 297, "the derived battle constants", &BuildDerivedBattleConstants, nullptr},
};
static_assert(AreStepNumbersInOrder(kGameSteps));

constinit CStaticInitRegistry g_registry{kGameSteps};

}  // namespace

std::span<const StaticInitStep> GetStaticInitSteps() { return kGameSteps; }
CStaticInitRegistry& GetStaticInitRegistry() { return g_registry; }

// ---------------------------------------------------------------------------------------------
// The registry

bool IsInStepOrder(std::span<const StaticInitStep> steps) {
    if (!AreStepNumbersInOrder(steps)) return false;
    for (const StaticInitStep& step : steps) {
        if (step.construct == nullptr && step.destroy == nullptr) return false;
    }
    return true;
}

bool CStaticInitRegistry::Construct() {
    if (constructed_) return true;
    if (!IsInStepOrder(steps_)) return false;
    for (const StaticInitStep& step : steps_) {
        if (step.construct != nullptr) step.construct();
        ++registered_;
    }
    constructed_ = true;
    return true;
}

void CStaticInitRegistry::Destroy() {
    while (registered_ > 0) {
        --registered_;
        if (void (*destroy)() = steps_[registered_].destroy; destroy != nullptr) destroy();
    }
    constructed_ = false;
}

bool RunStaticInitialisers() { return g_registry.Construct(); }
void DestroyStaticObjects() { g_registry.Destroy(); }

// The game's table is checked when it is compiled (and its halves by the tests), so its
// construction is not refused.
CStaticObjectsScope::CStaticObjectsScope() { (void)RunStaticInitialisers(); }
CStaticObjectsScope::~CStaticObjectsScope() { DestroyStaticObjects(); }
