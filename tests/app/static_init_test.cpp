// The steps before the entry: the registry's order, the colour table and the constants.
#include "app/static_init.h"
#include "engine/cloth/cloth_base.h"
#include "engine/effect/effect_collision_callbacks.h"
#include "engine/shader/post_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/ui_colors.h"

namespace static_init_test {

// ---------------------------------------------------------------------------------------------
// The registry

std::vector<std::string> g_log;

// A step holds plain function pointers with no argument, so the letter is a template parameter:
// each letter gets a function of its own that can log who ran. Building logs "a+", undoing "a-".
template <char Name>
void Build() {
    g_log.push_back(std::string(1, Name) + "+");
}
template <char Name>
void Undo() {
    g_log.push_back(std::string(1, Name) + "-");
}

// The log is global, so it is emptied on both sides of each test to keep one test's entries out of
// the next.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override { g_log.clear(); }
};

TEST_F(RegistryTest, RunsTheRowsInOrderAndUndoesThemInReverse) {
    // One row with both halves, one that only builds, one that only arranges an exit step, one
    // with both again.
    const StaticInitStep steps[] = {
        {1, 1, "a", &Build<'a'>, &Undo<'a'>},
        {3, 5, "b", &Build<'b'>, nullptr},
        {9, 9, "c", nullptr, &Undo<'c'>},
        {19, 19, "d", &Build<'d'>, &Undo<'d'>},
        {318, 318, "e", &Build<'e'>, &Undo<'e'>},
    };
    // The rows leave gaps, such as 5 to 9, which is allowed; they need only ascend without
    // overlapping. The last row sits on 318, the highest step accepted.
    CStaticInitRegistry registry(steps);
    EXPECT_FALSE(registry.IsConstructed());
    registry.Destroy();  // nothing built yet: nothing to undo
    EXPECT_TRUE(g_log.empty());

    ASSERT_TRUE(registry.Construct());
    EXPECT_TRUE(registry.IsConstructed());
    // Row c has no build half, so it leaves no entry here, though the row still counts as done and
    // its undo runs later.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a+", "b+", "d+", "e+"}));
    // A repeated Construct reports success without running anything, so callers need not check
    // first.
    ASSERT_TRUE(registry.Construct());
    EXPECT_EQ(g_log.size(), 4u) << "constructed once only";

    g_log.clear();
    registry.Destroy();
    // Row b has nothing to undo and is skipped, while c appears although it built nothing. Reverse
    // order lets a later row rely on an earlier one until its own undo has run.
    EXPECT_EQ(g_log, (std::vector<std::string>{"e-", "d-", "c-", "a-"}));
    EXPECT_FALSE(registry.IsConstructed());
    registry.Destroy();
    EXPECT_EQ(g_log.size(), 4u) << "undone once only";

    g_log.clear();
    // Destroy returns the registry to its starting state, so a full second cycle must run as the
    // first did.
    ASSERT_TRUE(registry.Construct());
    registry.Destroy();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a+", "b+", "d+", "e+", "e-", "d-", "c-", "a-"}));
}

TEST_F(RegistryTest, ATableOutOfStepOrderRunsNothing) {
    struct Case {
        const char* why;
        StaticInitStep second;
    };
    // Each case spoils one rule in the second row. The overlap case shares step 4 with the first
    // row's 2-4, and 319 is one beyond the last step.
    const Case cases[] = {
        {"before the first row", {1, 1, "x", &Build<'x'>, nullptr}},
        {"overlapping the first row", {4, 6, "x", &Build<'x'>, nullptr}},
        {"first after last", {8, 7, "x", &Build<'x'>, nullptr}},
        {"past the last step", {300, 319, "x", &Build<'x'>, nullptr}},
        {"no description", {7, 7, "", &Build<'x'>, nullptr}},
        {"null description", {7, 7, nullptr, &Build<'x'>, nullptr}},
        {"neither half", {7, 7, "x", nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        // The first row is valid by itself, so a refusal can only come from the second.
        const StaticInitStep steps[] = {{2, 4, "a", &Build<'a'>, &Undo<'a'>}, c.second};
        EXPECT_FALSE(IsInStepOrder(steps)) << c.why;
        CStaticInitRegistry registry(steps);
        EXPECT_FALSE(registry.Construct()) << c.why;
        EXPECT_FALSE(registry.IsConstructed());
        registry.Destroy();
        // The log also lacks "a+", although the first row is valid: the whole table is checked
        // before any row runs, so a bad table cannot leave a half-built state. The refused
        // Construct leaves Destroy nothing to undo either.
        EXPECT_TRUE(g_log.empty()) << c.why;
    }
    const StaticInitStep zero[] = {{0, 0, "z", &Build<'z'>, nullptr}};
    EXPECT_FALSE(IsInStepOrder(zero)) << "steps count from 1";
}

// ---------------------------------------------------------------------------------------------
// The game's rows

class GameStepsTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // The registry and the tables are process-wide. The static objects are undone first, then the
    // colour table and the derived constants are emptied by their own resets, so that a test can
    // count on starting from empty values.
    static void Clear() {
        DestroyStaticObjects();
        ResetUiColorTable();
        ResetDerivedBattleConstants();
    }
};

TEST_F(GameStepsTest, TheTableIsInStepOrderAndHoldsTheBuiltRows) {
    const std::span<const StaticInitStep> steps = GetStaticInitSteps();
    EXPECT_TRUE(IsInStepOrder(steps));
    // The addresses are compared, not the contents: the registry must run this very table and not
    // a copy that could drift from it.
    EXPECT_EQ(GetStaticInitRegistry().Steps().data(), steps.data());
    std::vector<std::pair<int, int>> ranges;
    for (const StaticInitStep& step : steps) ranges.emplace_back(step.first, step.last);
    // Every row the start-up names an owner for; the zero triples of unnamed owners (3, 6-8, 18,
    // 20, 27, 248-249, 252, 254-255, 269 excepted, 274, 290-291, 294), the unnamed map and array
    // (257, 258), the run time's own (266-268, 318) and the engine's allocator (9) have none.
    const std::vector<std::pair<int, int>> expected = {
        {1, 1},     {2, 2},     {4, 4},     {5, 5},     {10, 12},   {13, 13},   {14, 14},   {15, 15},
        {16, 16},   {17, 17},   {19, 19},   {21, 21},   {22, 22},   {23, 26},   {28, 28},   {29, 171},
        {172, 172}, {173, 174}, {175, 176}, {177, 242}, {243, 243}, {244, 245}, {246, 247}, {250, 251},
        {253, 253}, {256, 256}, {259, 260}, {261, 263}, {264, 265}, {269, 269}, {270, 270}, {271, 273},
        {275, 277}, {278, 280}, {281, 284}, {285, 285}, {286, 286}, {287, 287}, {288, 288}, {289, 289},
        {292, 292}, {293, 293}, {295, 297}, {298, 298}, {299, 299}, {300, 301}, {302, 302}, {303, 304},
        {305, 316}, {317, 317},
    };
    // The whole list is compared, so adding, merging or splitting a row in the game's table means
    // changing the list above as well.
    EXPECT_EQ(ranges, expected);
}

TEST_F(GameStepsTest, TheEntrysScopeBuildsTheTablesAndUndoesThem) {
    EXPECT_EQ(g_UiColorTable[6], (UiColor{}));
    EXPECT_EQ(GetDerivedBattleConstants().product, 0);
    EXPECT_EQ(GetEditorScenarios(), nullptr);
    // A value that the steps would not produce, so the check inside the scope proves that the
    // clear colour was written and did not merely happen to match.
    SetPlainFrameClearColor(0x12345678u);
    {
        // The scope's constructor runs the steps and its destructor undoes them at the closing
        // brace. The undo also happens if an ASSERT inside leaves the test early.
        CStaticObjectsScope scope;
        EXPECT_TRUE(GetStaticInitRegistry().IsConstructed());
        EXPECT_EQ(g_UiColorTable[6], (UiColor{255, 178, 13, 255}));
        EXPECT_EQ(GetDerivedBattleConstants().product, 48);
        // Opaque black with alpha in the top byte, which is the source colour 0, 0, 0, 255 in
        // packed form.
        EXPECT_EQ(GetPlainFrameClearColor(), 0xFF000000u);
        EXPECT_NE(GetEditorScenarios(), nullptr);
        // Linear: sRGB 248, 240, 0 and 125, 251, 128; the army's grey 115 stores as 44.
        EXPECT_EQ(GetTroopCountColors().battle[1], (UiColor{239, 223, 0, 255}));
        EXPECT_EQ(GetTroopCountColors().battle[2], (UiColor{53, 246, 55, 255}));
        EXPECT_EQ(GetTroopCountColors().army[3], (UiColor{44, 44, 44, 255}));
        EXPECT_EQ(GetClothParameterBlock(), kClothParameters);
        // These two stop the test on null because the input callback is dereferenced just below.
        ASSERT_NE(vhgl::GetEffectCollisionInputCallback(), nullptr);
        ASSERT_NE(vhgl::GetEffectCollisionPairCallback(), nullptr);
        // The step only creates the callback object; connecting it to something is left to later
        // code.
        EXPECT_FALSE(vhgl::GetEffectCollisionInputCallback()->IsBound());
        // The cloth settings are filled from the parameter block, entry 0 giving the teleport
        // limit and entry 4 the speed limit.
        EXPECT_EQ(vhgl::g_ClothGlobalSettings.teleportLimit, kClothParameters[0]);
        EXPECT_EQ(vhgl::g_ClothGlobalSettings.speedLimit, kClothParameters[4]);
        const auto& creators = GetPostEffectFunctorCreators();
        for (std::size_t i = 0; i < creators.size(); ++i) {
            // A creator is keyed by the hash of the name at the same index, so the order of the
            // name list decides the order here.
            EXPECT_EQ(creators[i], (PostEffectFunctorCreator{vhgl::HashName(kPostEffectFunctorNames[i]), 0})) << i;
        }
    }
    EXPECT_FALSE(GetStaticInitRegistry().IsConstructed());
    EXPECT_EQ(GetEditorScenarios(), nullptr);
    EXPECT_EQ(GetTroopCountColors().army[0], (UiColor{}));
    EXPECT_EQ(GetClothParameterBlock()[0], 0.0f);
    EXPECT_EQ(vhgl::GetEffectCollisionPairCallback(), nullptr);
    EXPECT_EQ(vhgl::g_ClothGlobalSettings.angularSoftening, 0.0f);
    // Index 13 is the last of the fourteen creators, so the undo is seen to reach the end of the
    // array.
    EXPECT_EQ(GetPostEffectFunctorCreators()[13], (PostEffectFunctorCreator{}));
    // After the scope has ended the steps can be run again directly. Nothing in this test undoes
    // that run; the fixture's TearDown does.
    ASSERT_TRUE(RunStaticInitialisers());
    EXPECT_TRUE(GetStaticInitRegistry().IsConstructed());
}

// ---------------------------------------------------------------------------------------------
// The colour table

TEST(LinearColorTest, ConvertsEachChannelAndKeepsAlpha) {
    // The pairs fit a power of 2.2 with the fraction dropped. For 80, (80 / 255) to the power 2.2
    // times 255 is about 19.9, stored as 19; for 217 it is about 178.8, stored as 178. Dark inputs
    // such as 8 collapse to 0.
    const std::pair<int, int> channels[] = {{0, 0},    {8, 0},     {80, 19},   {255, 255}, {217, 178}, {66, 13},
                                            {134, 61}, {239, 221}, {188, 130}, {24, 1},    {96, 29},   {37, 3}};
    for (const auto& [srgb, linear] : channels) {
        EXPECT_EQ(LinearFromSrgb(static_cast<std::uint8_t>(srgb)), linear) << srgb;
    }
    // Starts at 1 because each value is compared with the one before it. The second check holds
    // because the curve lies on or below the straight line.
    for (int c = 1; c < 256; ++c) {
        const int now = LinearFromSrgb(static_cast<std::uint8_t>(c));
        ASSERT_GE(now, LinearFromSrgb(static_cast<std::uint8_t>(c - 1))) << "never darker for a brighter input: " << c;
        ASSERT_LE(now, c);
    }
    UiColor colour;
    // The alpha of 191 comes back unchanged; put through the curve like the colour channels it
    // would be smaller.
    MakeLinearColor(colour, 45, 86, 137, 191);
    EXPECT_EQ(colour, (UiColor{5, 23, 65, 191}));
}

class UiColorTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetUiColorTable(); }
    void TearDown() override { ResetUiColorTable(); }
};

TEST_F(UiColorTableTest, EverySlotIsStoredLinearInItsPlace) {
    // Both the given and the stored values are written out by hand, so a failure tells a wrong
    // source colour from a wrong conversion.
    struct Row {
        std::uint8_t sr, sg, sb, a;  // as given
        std::uint8_t r, g, b;        // as stored
    };
    const Row rows[kUiColorSlotCount] = {
        {0, 0, 8, 255, 0, 0, 0},           {134, 255, 239, 255, 61, 255, 221}, {255, 24, 96, 255, 255, 1, 29},
        {255, 0, 255, 255, 255, 0, 255},   {0, 188, 0, 255, 0, 130, 0},        {0, 255, 255, 255, 0, 255, 255},
        {255, 217, 66, 255, 255, 178, 13}, {240, 240, 240, 255, 223, 223, 223}, {80, 80, 80, 255, 19, 19, 19},
        {240, 240, 240, 255, 223, 223, 223}, {134, 255, 239, 255, 61, 255, 221}, {255, 56, 56, 255, 255, 9, 9},
        {115, 115, 115, 255, 44, 44, 44},  {240, 213, 105, 255, 223, 171, 36}, {255, 248, 189, 255, 255, 239, 131},
        {50, 0, 0, 255, 7, 0, 0},          {52, 49, 31, 255, 7, 6, 2},         {52, 49, 31, 255, 7, 6, 2},
        {8, 8, 8, 191, 0, 0, 0},           {188, 254, 255, 255, 130, 252, 255}, {45, 86, 137, 191, 5, 23, 65},
        {200, 255, 146, 255, 149, 255, 74}, {51, 156, 23, 191, 7, 86, 1},      {126, 103, 11, 191, 54, 34, 0},
        {214, 214, 214, 255, 173, 173, 173}, {178, 178, 178, 255, 115, 115, 115}, {255, 251, 206, 255, 255, 246, 159},
        {255, 231, 66, 255, 255, 205, 13}, {222, 170, 27, 255, 187, 104, 1},   {155, 155, 155, 255, 85, 85, 85},
        {200, 200, 200, 255, 149, 149, 149}, {179, 108, 45, 229, 117, 38, 5},  {0, 0, 8, 255, 0, 0, 0},
        {37, 7, 7, 255, 3, 0, 0},          {52, 49, 31, 255, 7, 6, 2},         {0, 0, 0, 0, 0, 0, 0},
        {52, 49, 31, 255, 7, 6, 2},        {255, 92, 92, 255, 255, 27, 27},    {113, 11, 11, 191, 42, 0, 0},
        {255, 103, 43, 255, 255, 34, 5},   {75, 238, 86, 191, 17, 219, 23},    {142, 142, 142, 128, 70, 70, 70},
        {179, 179, 179, 255, 117, 117, 117}, {8, 8, 8, 255, 0, 0, 0},
    };
    BuildUiColorTable();
    for (std::size_t slot = 0; slot < kUiColorSlotCount; ++slot) {
        const Row& row = rows[slot];
        const UiColorSource& source = kUiColorSources[slot];
        // Exactly one slot may be marked as unset. Its row above is all zeros, which is what the
        // reset leaves and the build does not touch.
        EXPECT_EQ(source.set, slot != kUiColorUnsetSlot) << slot;
        EXPECT_EQ(source.srgb.r, row.sr) << slot;
        EXPECT_EQ(source.srgb.g, row.sg) << slot;
        EXPECT_EQ(source.srgb.b, row.sb) << slot;
        EXPECT_EQ(source.srgb.a, row.a) << slot;
        if (source.set) {
            // A set slot with zero alpha would look just like the unset one once stored, so the
            // two must stay distinguishable.
            EXPECT_NE(source.srgb.a, 0) << "slot " << slot << " is empty";
        }
        EXPECT_EQ(g_UiColorTable[slot], (UiColor{row.r, row.g, row.b, row.a})) << slot;
    }
}

TEST_F(UiColorTableTest, Slot6IsStoredAs255_178_13AndSlot35StaysTransparentBlack) {
    EXPECT_EQ(kUiColorSources[6].srgb.g, 217) << "given as 255, 217, 66";
    BuildUiColorTable();
    EXPECT_EQ(g_UiColorTable[6], (UiColor{255, 178, 13, 255}));
    EXPECT_EQ(g_UiColorTable[kUiColorUnsetSlot], (UiColor{0, 0, 0, 0}));
    BuildUiColorTable();  // built again, the slot is still never written
    EXPECT_EQ(g_UiColorTable[kUiColorUnsetSlot], (UiColor{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Constants

TEST(DerivedBattleConstantsTest, AreEightSixAndTheirProduct) {
    // trunc(791.9616 / -60.0) is -13; division towards zero gives -6 and -4, where rounding down
    // would give -7 and -5.
    const DerivedBattleConstants constants = ComputeDerivedBattleConstants(kBattleConstantSource);
    EXPECT_EQ(constants.a, 8);
    EXPECT_EQ(constants.b, 6);
    EXPECT_EQ(constants.product, 48);
    // The checks above cover the pure computation; from here on the stored copy is emptied, built
    // and read back. It is emptied again at the end because other tests expect a product of 0
    // before the steps run.
    ResetDerivedBattleConstants();
    BuildDerivedBattleConstants();
    EXPECT_EQ(GetDerivedBattleConstants().a, 8);
    EXPECT_EQ(GetDerivedBattleConstants().b, 6);
    EXPECT_EQ(GetDerivedBattleConstants().product, 48);
    ResetDerivedBattleConstants();
}

TEST(StaticConstantsTest, FunctorNamesInConstructionOrder) {
    const char* const expected[] = {
        "PostEffectFunctorSetVP",           "PostEffectFunctorWorkTexTarget",        "BrightnessAndContrast",
        "PostEffectFunctorDOFMerge",        "PostEffectFunctorDefault",              "ImabeBasedColorCorrect",
        "PostEffectFunctorMGF",             "PostEffectFunctorMRT",                  "PostEffectFunctorOnce",
        "PostEffectFunctorRenderAnamorphicStar", "PostEffectFunctorRenderHexDOF", "PostEffectFunctorRenderLensFlare",
        "PostEffectFunctorRenderStar",      "PostEffectFunctorSwitchTex",
    };
    // The lengths must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(kPostEffectFunctorNames.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_NE(kPostEffectFunctorNames[i], nullptr);
        // The spelling matters to the letter, as in "ImabeBasedColorCorrect": the names are hashed
        // into keys and compared with the library's own strings, so tidying one up would break the
        // match.
        EXPECT_STREQ(kPostEffectFunctorNames[i], expected[i]) << i;
    }
    // The twelve after the game's own two are the graphics library's built-in creators.
    for (std::size_t i = 2; i < kPostEffectFunctorNames.size(); ++i) {
        int found = 0;
        for (std::uint32_t k = 0; k < vhgl::kBuiltInFunctorCreators; ++k) {
            if (std::strcmp(vhgl::BuiltInFunctorTypeName(k), kPostEffectFunctorNames[i]) != 0) continue;
            ++found;
            // The creator is asked with the hash, not the string; a nonzero size means it
            // recognises the key that the game will look it up by.
            EXPECT_NE(vhgl::BuiltInFunctorCreator(k)->GetSize(vhgl::HashName(kPostEffectFunctorNames[i])), 0u);
        }
        // Exactly one match rules out both a name the library does not have and one it registers
        // twice.
        EXPECT_EQ(found, 1) << kPostEffectFunctorNames[i];
    }
}

TEST(StaticConstantsTest, ColoursAndClothParametersAsGiven) {
    const auto same = [](const SrgbColor& c, int r, int g, int b, int a) {
        return c.r == r && c.g == g && c.b == b && c.a == a;
    };
    EXPECT_TRUE(same(kPlainFrameClearColor, 0, 0, 0, 255));
    ASSERT_EQ(kBattleTroopCountColors.size(), 3u);
    EXPECT_TRUE(same(kBattleTroopCountColors[0], 255, 255, 255, 255));
    EXPECT_TRUE(same(kBattleTroopCountColors[1], 248, 240, 0, 255));
    EXPECT_TRUE(same(kBattleTroopCountColors[2], 125, 251, 128, 255));
    ASSERT_EQ(kArmyTroopCountColors.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The army's first three colours repeat the battle's byte for byte, so a change to one
        // list has to be made in the other; only the fourth, grey, is the army's own.
        EXPECT_TRUE(std::memcmp(&kArmyTroopCountColors[i], &kBattleTroopCountColors[i], sizeof(SrgbColor)) == 0) << i;
    }
    EXPECT_TRUE(same(kArmyTroopCountColors[3], 115, 115, 115, 255));
    const float cloth[] = {129599995904.0f, 31977518.0f, 51840000.0f, 15791.368f, 3.5530581f};
    ASSERT_EQ(kClothParameters.size(), std::size(cloth));
    // Compared exactly, without a tolerance, because these are fixed constants. 129599995904 is a
    // multiple of 8192, the spacing of floats at that size, so the literal is held without
    // rounding.
    for (std::size_t i = 0; i < std::size(cloth); ++i) EXPECT_EQ(kClothParameters[i], cloth[i]) << i;
}

}  // namespace static_init_test
