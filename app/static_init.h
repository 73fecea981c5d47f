// The steps that run before the program entry: building the global objects with work to do at
// construction and filling a few global tables, in one fixed order, and undoing them at exit in
// the reverse order, after the game's shutdown has already released the subsystems.
//
// The language leaves the order of construction across files open, so the steps do not live in
// the constructors of namespace-scope objects: they are rows of one registry table, numbered as
// the game's start-up steps 1-318, run at the top of the entry and destroyed after shutdown.
// Every row that has an exit step registers it when its construction has run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/ui_colors.h"
#include "engine/shader/shader_hash.h"

// ---------------------------------------------------------------------------------------------
// The registry

inline constexpr int kStaticInitStepCount = 318;

// One row: the start-up steps first-last (a single step when they are equal), what it sets up,
// and its two halves. Either half may be null, not both: a row may only arrange that an object
// built at load time is destroyed at exit.
struct StaticInitStep {
    int first;
    int last;
    const char* what;
    void (*construct)();
    void (*destroy)();
};

// True when every row lies in 1-318 with first <= last and a description, and starts after the
// previous row ends. Usable in a static_assert over a table.
[[nodiscard]] constexpr bool AreStepNumbersInOrder(std::span<const StaticInitStep> steps) {
    int previousLast = 0;
    for (const StaticInitStep& step : steps) {
        if (step.first <= previousLast || step.first > step.last || step.last > kStaticInitStepCount) return false;
        if (step.what == nullptr || step.what[0] == '\0') return false;
        previousLast = step.last;
    }
    return true;
}

// AreStepNumbersInOrder, and every row has at least one half.
[[nodiscard]] bool IsInStepOrder(std::span<const StaticInitStep> steps);

class CStaticInitRegistry {
public:
    constexpr explicit CStaticInitRegistry(std::span<const StaticInitStep> steps) : steps_(steps) {}
    CStaticInitRegistry(const CStaticInitRegistry&) = delete;
    CStaticInitRegistry& operator=(const CStaticInitRegistry&) = delete;

    // Runs every row in table order. False, with nothing run, for a table out of step order.
    // Once constructed, a further call does nothing until Destroy.
    [[nodiscard]] bool Construct();
    // The exit steps of the constructed rows in the reverse order; afterwards nothing is
    // constructed and Construct may run again.
    void Destroy();

    [[nodiscard]] bool IsConstructed() const { return constructed_; }
    [[nodiscard]] std::span<const StaticInitStep> Steps() const { return steps_; }

private:
    std::span<const StaticInitStep> steps_;
    std::size_t registered_ = 0;  // rows whose construction has run, in table order
    bool constructed_ = false;
};

// The game's rows, in step order.
[[nodiscard]] std::span<const StaticInitStep> GetStaticInitSteps();
// The registry over the game's rows.
[[nodiscard]] CStaticInitRegistry& GetStaticInitRegistry();

// The first thing the entry does, and the last after the game's shutdown.
[[nodiscard]] bool RunStaticInitialisers();
void DestroyStaticObjects();

// Runs the initialisers for its lifetime: the entry holds one around everything else.
class CStaticObjectsScope {
public:
    CStaticObjectsScope();
    ~CStaticObjectsScope();
    CStaticObjectsScope(const CStaticObjectsScope&) = delete;
    CStaticObjectsScope& operator=(const CStaticObjectsScope&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Derived battle constants (steps 295-297), read by the battle reward formulas and the field
// battle's unit behaviour

// The fixed value they come from.
inline constexpr float kBattleConstantSource = 791.9616f;

struct DerivedBattleConstants {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t product = 0;
};

// q = trunc(X / -60.0); a = 2 - q / 2 and b = 2 - q / 3 with division towards zero.
[[nodiscard]] constexpr DerivedBattleConstants ComputeDerivedBattleConstants(float x) {
    const auto q = static_cast<std::int32_t>(static_cast<double>(x) / -60.0);
    DerivedBattleConstants constants;
    constants.a = 2 - q / 2;
    constants.b = 2 - q / 3;
    constants.product = constants.a * constants.b;
    return constants;
}

// All zero until BuildDerivedBattleConstants has run.
[[nodiscard]] const DerivedBattleConstants& GetDerivedBattleConstants();
void BuildDerivedBattleConstants();
void ResetDerivedBattleConstants();

// ---------------------------------------------------------------------------------------------
// Constants that further rows copy into their owners' objects

// The plain frame's clear colour, given in sRGB and stored linear.
inline constexpr SrgbColor kPlainFrameClearColor = {0, 0, 0, 255};

// The troop-count colours of the battle's and the army's troop-number windows (sRGB).
inline constexpr std::array<SrgbColor, 3> kBattleTroopCountColors = {{
    {255, 255, 255, 255},
    {248, 240, 0, 255},
    {125, 251, 128, 255},
}};
inline constexpr std::array<SrgbColor, 4> kArmyTroopCountColors = {{
    {255, 255, 255, 255},
    {248, 240, 0, 255},
    {125, 251, 128, 255},
    {115, 115, 115, 255},
}};

// The five floats of the cloth simulation's parameter block.
inline constexpr std::array<float, 5> kClothParameters = {129599995904.0f, 31977518.0f, 51840000.0f, 15791.368f,
                                                          3.5530581f};

// The post-effect functor creators' names in construction order: the first two at steps 250 and
// 251, the other twelve at steps 305-316. The spelling is the engine's own.
inline constexpr std::array<const char*, 14> kPostEffectFunctorNames = {
    "PostEffectFunctorSetVP",
    "PostEffectFunctorWorkTexTarget",
    "BrightnessAndContrast",
    "PostEffectFunctorDOFMerge",
    "PostEffectFunctorDefault",
    "ImabeBasedColorCorrect",
    "PostEffectFunctorMGF",
    "PostEffectFunctorMRT",
    "PostEffectFunctorOnce",
    "PostEffectFunctorRenderAnamorphicStar",
    "PostEffectFunctorRenderHexDOF",
    "PostEffectFunctorRenderLensFlare",
    "PostEffectFunctorRenderStar",
    "PostEffectFunctorSwitchTex",
};

// What the rows of those constants have filled (all zero outside the registry's life): the
// troop-count colours stored linear, the cloth simulation's parameter block, and each post-effect
// functor creator's record (its name's hash and a second field 0), until their owners take them.
struct TroopCountColors {
    std::array<UiColor, kBattleTroopCountColors.size()> battle{};
    std::array<UiColor, kArmyTroopCountColors.size()> army{};
};
[[nodiscard]] const TroopCountColors& GetTroopCountColors();
[[nodiscard]] const std::array<float, kClothParameters.size()>& GetClothParameterBlock();
struct PostEffectFunctorCreator {
    std::uint32_t nameHash = 0;
    std::uint32_t second = 0;
    friend bool operator==(const PostEffectFunctorCreator&, const PostEffectFunctorCreator&) = default;
};
[[nodiscard]] const std::array<PostEffectFunctorCreator, kPostEffectFunctorNames.size()>& GetPostEffectFunctorCreators();

// The officer editor's six scenario objects (step 286); null outside the registry's life.
inline constexpr std::size_t kEditorScenarioCount = 6;
class CScenario;
[[nodiscard]] CScenario* GetEditorScenarios();

