/*
 * Turns a constexpr table of rows into start-up and shutdown work: a row pairs a construct
 * function with a destroy function, and either may be null. CStaticObjectsScope drives it, its
 * constructor running the registry forwards through the table and its destructor walking back over
 * the rows counted so far. The build functions fill globals kept here or call into other modules,
 * and the getters hand those globals out by reference. The getters do not trigger construction, so
 * before the rows have run they give zeroed values, or null for the scenarios.
 */
#include "app/static_init.h"

#include <new>

#include "app/background_jobs.h"
#include "app/frame.h"
#include "app/ui_colors.h"
#include "data/scenario.h"
#include "engine/cloth/cloth_base.h"
#include "engine/effect/effect_collision_callbacks.h"
#include "text/message_manager.h"
#include "text/text_tables.h"

// ---------------------------------------------------------------------------------------------
// Derived battle constants

namespace {

// Zero from its default member values until its row runs. That row has no destroy half, so the
// values outlive DestroyStaticObjects and only ResetDerivedBattleConstants clears them.
DerivedBattleConstants g_derivedBattleConstants;

}  // namespace

const DerivedBattleConstants& GetDerivedBattleConstants() { return g_derivedBattleConstants; }

void BuildDerivedBattleConstants() {
    // With the source 791.9616, dividing by -60 gives about -13.2, truncated to q = -13. Then a =
    // 2 - (-6) = 8, b = 2 - (-4) = 6 and the product is 48. The input is a constant, so a repeated
    // call stores the same numbers.
    g_derivedBattleConstants = ComputeDerivedBattleConstants(kBattleConstantSource);
}

void ResetDerivedBattleConstants() { g_derivedBattleConstants = DerivedBattleConstants{}; }

// ---------------------------------------------------------------------------------------------
// Constants copied into their owners' objects

namespace {

TroopCountColors g_troopCountColors;
std::array<float, kClothParameters.size()> g_clothParameters{};
// Entry i belongs to name i of kPostEffectFunctorNames; the two rows that fill the array rely on
// that shared index.
std::array<PostEffectFunctorCreator, kPostEffectFunctorNames.size()> g_postEffectFunctorCreators{};

void BuildTroopCountColors() {
    // The two tables are converted separately because their lengths differ: three battle colours
    // against four army colours. The destination arrays take their sizes from the source tables,
    // so a colour added there needs no change here.
    for (std::size_t i = 0; i < kBattleTroopCountColors.size(); ++i) {
        g_troopCountColors.battle[i] = MakeLinearColor(kBattleTroopCountColors[i]);
    }
    for (std::size_t i = 0; i < kArmyTroopCountColors.size(); ++i) {
        g_troopCountColors.army[i] = MakeLinearColor(kArmyTroopCountColors[i]);
    }
}
void ResetTroopCountColors() { g_troopCountColors = TroopCountColors{}; }

// The block and the graphics library's cloth settings.
void BuildClothParameters() {
    g_clothParameters = kClothParameters;
    vhgl::SetClothGlobalLimits(kClothParameters.data());
}
void ResetClothParameters() {
    // The block is zeroed before the call below, because that call passes this same array and must
    // hand the library zeros, not the old constants.
    g_clothParameters.fill(0.0f);
    vhgl::SetClothGlobalLimits(g_clothParameters.data());
}

// Both ends are inclusive, and last must stay below the number of names since nothing checks the
// index. The second field of the record is written as 0.
void BuildPostEffectFunctorCreators(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i) g_postEffectFunctorCreators[i] = {vhgl::HashName(kPostEffectFunctorNames[i]), 0};
}
void ResetPostEffectFunctorCreators(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i) g_postEffectFunctorCreators[i] = {};
}
void BuildFirstPostEffectFunctorCreators() { BuildPostEffectFunctorCreators(0, 1); }
void ResetFirstPostEffectFunctorCreators() { ResetPostEffectFunctorCreators(0, 1); }
// Starts at 2, directly after the pair 0-1 of the first row. With 14 names the last index is 13,
// which makes twelve entries; a name appended to the list would fall into this range.
void BuildFurtherPostEffectFunctorCreators() { BuildPostEffectFunctorCreators(2, kPostEffectFunctorNames.size() - 1); }
void ResetFurtherPostEffectFunctorCreators() { ResetPostEffectFunctorCreators(2, kPostEffectFunctorNames.size() - 1); }

// The plain frame exists before anything asks for the current frame; its clear colour is black
// stored linear.
void BuildDefaultFrame() { (void)GetDefaultFrame(); }
void BuildPlainFrameClearColor() {
    const UiColor c = MakeLinearColor(kPlainFrameClearColor);
    // Packs the colour with alpha in the top byte, then red, green and blue in the lowest. The
    // casts come before the shifts so that a high alpha is shifted as an unsigned 32-bit value and
    // cannot overflow a signed int.
    SetPlainFrameClearColor(static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
                            static_cast<std::uint32_t>(c.g) << 8 | c.b);
}

// The one message manager, empty: no message set is loaded before the start-up loads one.
void BuildMessageManager() { (void)GetMessageManager(); }

// The officer editor's six scenario objects, built in place and destroyed at exit.
alignas(CScenario) unsigned char g_editorScenarioStorage[kEditorScenarioCount * sizeof(CScenario)];
// Tells whether the raw storage above holds live objects. The build, the destruction and
// GetEditorScenarios all test it, so a second build or destroy does nothing.
bool g_editorScenariosBuilt = false;

// Valid only for i below kEditorScenarioCount and while the objects are alive. The launder is
// needed because the address comes from a byte array, not from the pointer that placement new
// returned.
CScenario* EditorScenarioAt(std::size_t i) {
    return std::launder(reinterpret_cast<CScenario*>(g_editorScenarioStorage + i * sizeof(CScenario)));
}
void BuildEditorScenarios() {
    if (g_editorScenariosBuilt) return;
    // Placement new constructs into the static array, so the six objects' own storage is never
    // allocated or freed. The flag is set after the loop, once all six exist.
    for (std::size_t i = 0; i < kEditorScenarioCount; ++i) new (g_editorScenarioStorage + i * sizeof(CScenario)) CScenario();
    g_editorScenariosBuilt = true;
}
void DestroyEditorScenarios() {
    if (!g_editorScenariosBuilt) return;
    // Counts down from 5 to 0, the reverse of construction. The test compares before it
    // decrements, so the unsigned index stops correctly at zero.
    for (std::size_t i = kEditorScenarioCount; i-- > 0;) EditorScenarioAt(i)->~CScenario();
    g_editorScenariosBuilt = false;
}

// The rows whose records their owners' own definitions start (the initialisers of their globals,
// in their files): the row keeps its place in the order and runs nothing.
void StartedByItsOwner() {}

}  // namespace

const TroopCountColors& GetTroopCountColors() { return g_troopCountColors; }
// The written-out length 5, like the 14 in the next getter, must equal the size of the constant
// table; otherwise the reference would not bind and the build fails.
const std::array<float, 5>& GetClothParameterBlock() { return g_clothParameters; }
const std::array<PostEffectFunctorCreator, 14>& GetPostEffectFunctorCreators() { return g_postEffectFunctorCreators; }
// Points at the first of six adjacent objects, so callers may index 0-5 from it. The pointer is
// dead once the row's destroy half has run.
CScenario* GetEditorScenarios() { return g_editorScenariosBuilt ? EditorScenarioAt(0) : nullptr; }

// ---------------------------------------------------------------------------------------------
// The game's rows

namespace {

// One line per row of the start-up steps, in step order. The steps that only copy the shared
// zero triple into a record of an owner that is not named, the empty map and the growable array
// of unnamed owners (257, 258), the run time's error categories and lock set (266-268, 318) and
// the engine's default allocator (9: the engine builds it with its system object) have no row.
constexpr auto kOwners = &StartedByItsOwner;
// A row runs once however many step numbers it spans: 29-171 is a single call. Gaps between rows
// are allowed, but a new row must begin above the previous row's last number. Position also
// decides shutdown, so a row placed later is undone earlier; the text tables in the second row are
// therefore released after all other exit steps.
constexpr StaticInitStep kGameSteps[] = {
    {1, 1, "the message manager, empty", &BuildMessageManager, nullptr},
    {2, 2, "the text-table holder, not loaded; its views and buffer released at exit", nullptr, &ReleaseTextTables},
    {4, 4, "60 empty lists of the game rules", kOwners, nullptr},
    {5, 5, "a cleared record and block of the march logic", kOwners, nullptr},
    {10, 12, "the story events' three archive pack views, empty", kOwners, nullptr},
    {13, 13, "the story-event still picture control and the event scenes' five face slots", kOwners, nullptr},
    {14, 14, "the event scenes' texture-context pointer", kOwners, nullptr},
    {15, 15, "the background jobs' worker, stopped at exit", nullptr, &StopBackgroundReader},
    {16, 16, "the plain frame, the default frame", &BuildDefaultFrame, nullptr},
    {17, 17, "the plain frame's clear colour", &BuildPlainFrameClearColor, nullptr},
    {19, 19, "the interface colour table", &BuildUiColorTable, nullptr},
    {21, 21, "the strategic-map screen object", kOwners, nullptr},
    {22, 22, "the static animated window of the left-hand variant", kOwners, nullptr},
    {23, 26, "the new-game set-up objects", kOwners, nullptr},
    {28, 28, "the request prototype of an effect from an animal unit", kOwners, nullptr},
    {29, 171, "143 timed request prototypes", kOwners, nullptr},
    {172, 172, "34 timing records", kOwners, nullptr},
    {173, 174, "two timing records from the five-word constant", kOwners, nullptr},
    {175, 176, "the start values of the debate scene's managers", kOwners, nullptr},
    {177, 242, "66 further timed request prototypes", kOwners, nullptr},
    {243, 243, "46 timing records", kOwners, nullptr},
    {244, 245, "two more timing records from the five-word constant", kOwners, nullptr},
    {246, 247, "the start values of the one-on-one match framework and the debate windows", kOwners, nullptr},
    {250, 251, "the first two post-effect functor creators", &BuildFirstPostEffectFunctorCreators,
     &ResetFirstPostEffectFunctorCreators},
    {253, 253, "the display-list manager's 64 free slots", kOwners, nullptr},
    {256, 256, "a record of the map stage", kOwners, nullptr},
    {259, 260, "the two static balloon windows of the map", kOwners, nullptr},
    {261, 263, "the march logic's lists", kOwners, nullptr},
    {264, 265, "the allocators of the march logic and the map stage", kOwners, nullptr},
    {269, 269, "a cleared record of the map stage", kOwners, nullptr},
    {270, 270, "the static key-guide control", kOwners, nullptr},
    {271, 273, "three empty maps of the development and military dialogs", kOwners, nullptr},
    {275, 277, "the start values of the portrait, menu and number-input caches", kOwners, nullptr},
    {278, 280, "the relationship screen's three arrays of per-officer objects", kOwners, nullptr},
    {281, 284, "the relationship screen's four empty lists", kOwners, nullptr},
    {285, 285, "the relationship screen's camera control and state", kOwners, nullptr},
    {286, 286, "the officer editor's six scenario objects", &BuildEditorScenarios, &DestroyEditorScenarios},
    {287, 287, "an empty list of the strategic-map screen", kOwners, nullptr},
    {288, 288, "the start values of the screen-layout anchors", kOwners, nullptr},
    {289, 289, "the battle figures' cloth-object holder, emptied", kOwners, nullptr},
    {292, 292, "the start values of the memory-block code", kOwners, nullptr},
    {293, 293, "an empty list of the development and military dialogs", kOwners, nullptr},
    {295, 297, "the derived battle constants", &BuildDerivedBattleConstants, nullptr},
    {298, 298, "the battle AI's 300 records", kOwners, nullptr},
    {299, 299, "the battle AI's 50 planning objects", kOwners, nullptr},
    {300, 301, "the troop-count colours", &BuildTroopCountColors, &ResetTroopCountColors},
    {302, 302, "the cloth constants", &BuildClothParameters, &ResetClothParameters},
    {303, 304, "the effect collision handler's two lazy functoid objects, empty", &vhgl::BuildEffectCollisionCallbacks,
     &vhgl::DestroyEffectCollisionCallbacks},
    {305, 316, "the twelve further post-effect functor creators", &BuildFurtherPostEffectFunctorCreators,
     &ResetFurtherPostEffectFunctorCreators},
    {317, 317, "the G-buffer accumulation options", kOwners, nullptr},
};
// Stops the build on a misnumbered or undescribed row. Rows with two null halves are not covered
// here; IsInStepOrder looks for those at run time.
static_assert(AreStepNumbersInOrder(kGameSteps));

// constinit guarantees that the registry is set up without run-time code, so it is usable before
// dynamic initialisers run. It keeps a view of the table, not a copy.
constinit CStaticInitRegistry g_registry{kGameSteps};

}  // namespace

std::span<const StaticInitStep> GetStaticInitSteps() { return kGameSteps; }
CStaticInitRegistry& GetStaticInitRegistry() { return g_registry; }

// ---------------------------------------------------------------------------------------------
// The registry

bool IsInStepOrder(std::span<const StaticInitStep> steps) {
    // An empty table passes both checks and counts as in order.
    if (!AreStepNumbersInOrder(steps)) return false;
    for (const StaticInitStep& step : steps) {
        if (step.construct == nullptr && step.destroy == nullptr) return false;
    }
    return true;
}

bool CStaticInitRegistry::Construct() {
    if (constructed_) return true;
    // Checked before the first row runs, so a refusal leaves the count at zero and a later Destroy
    // has nothing to undo.
    if (!IsInStepOrder(steps_)) return false;
    for (const StaticInitStep& step : steps_) {
        if (step.construct != nullptr) step.construct();
        // Counted after the call, so a row is due for destruction only once its construct half has
        // returned. Rows without a construct half are counted too; otherwise their destroy half,
        // such as stopping the background reader, would never run.
        ++registered_;
    }
    constructed_ = true;
    return true;
}

void CStaticInitRegistry::Destroy() {
    while (registered_ > 0) {
        // Decrementing first turns the count into the index of the last constructed row: with 3
        // rows counted, the first one undone is steps_[2]. With a count of zero the loop is
        // skipped, so calling this before Construct is harmless.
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
// Runs when the scope object is destroyed, so locals declared after it in the same block are
// already gone by then.
CStaticObjectsScope::~CStaticObjectsScope() { DestroyStaticObjects(); }
