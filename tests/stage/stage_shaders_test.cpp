// The stage's shaders over the demo link file on the headless device: the link table's checks,
// the eighteen kinds registered under passes 29-46 with their fixed parameters and variants, the
// water shaders' per-frame parameters, the release, and the loaders' refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/water_shader.h"
#include "march/stage_shader_loaders.h"
#include "platform/file.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/shader_input.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/engine/shader_fixture.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"
#include "tests/support/lent_shader.h"
#include "tools/databuild/shader_link_writer.h"

namespace zorel::test {
namespace {

// Builds a shader link file of 18 libraries from the demo folder, feeds good and damaged copies to
// the stage's shader loading, and checks what lands in the slots and in the shared technique
// table. A slot holds an index into that table, so the tests follow a shader from link entry to
// slot to table entry and back through its release. Damage is done by overwriting single words of
// the link table. The technique table and the stage environment outlive a test, so the fixtures
// clear them before and after each one. A second fixture runs the same link file through the
// stage's whole set-up from an archive.
constexpr std::uint32_t kKinds = kStageShaderKinds;

// Built once for the program: the libraries take a while to check.
const std::string& DemoLinkFile() {
    static std::string bytes;
    // Emptiness doubles as the "not built yet" mark, so a build that failed and left no bytes is
    // tried again by the next caller.
    if (!bytes.empty()) return bytes;
    std::string error;
    // The position in this list is the kind number the tests use: 6 is the stream water, 10 the
    // calm water, 9 and 12 the constant colours, 13 to 17 the effects. Moving a name breaks the
    // kind numbers written out below.
    const std::vector<std::string> kinds = {"terrain", "terrain", "terrain",        "terrain", "terrain", "terrain",
                                            "stream_water", "terrain", "grass",   "constant_color", "calm_water",
                                            "cloud",   "constant_color", "effect",  "effect",  "effect",  "effect",
                                            "effect"};
    EXPECT_TRUE(databuild::BuildStageShadersEntry(DemoFolder(), kinds, &bytes, &error)) << error;
    return bytes;
}

// Writes v low byte first, so 17 becomes 11 00 00 00 in hex. The string is not grown: at + 3 must
// lie inside it.
void PutWord(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// A zero-filled set would not do as an empty one, because 0 is itself an index into the technique
// table.
StageShaderSlots EmptySlots() {
    StageShaderSlots slots;
    slots.fill(kNoStageShader);
    return slots;
}

TEST(ShaderLinkTable, CountAndEntriesAreChecked) {
    // Word 0 is the count. Entry i then takes 8 bytes, its offset at 4 + 8 * i and its size at 8 +
    // 8 * i; the tests below patch words by these two formulas.
    const std::string good = databuild::WriteShaderLink(std::vector<std::string>(18, std::string(8, 'x')));
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
        int invalidEntry;  // -1: every entry valid
    };
    std::string shortCount = good;
    PutWord(shortCount, 0, 17);
    std::string pastEnd = good;
    // The entry's size stays 8, so it now ends at file size - 4 + 8, which is 4 past the end. The
    // table as a whole is still read and just this entry loses its valid flag.
    PutWord(pastEnd, 4 + 8 * 5, static_cast<std::uint32_t>(good.size()) - 4);  // entry 5 runs 4 bytes over
    std::string wraps = good;
    PutWord(wraps, 4 + 8 * 7, 0xFFFFFFF0u);  // an offset whose end wraps in 32 bits
    std::string empty = good;
    // This is the size word of entry 2. A size of 0 counts as valid: a kind may have no library,
    // and later tests build link files that way.
    PutWord(empty, 8 + 8 * 2, 0);
    std::string hugeCount = good;
    // The count alone would ask for 2 GiB of entries, so it has to be held against the file's size
    // before any entry is read.
    PutWord(hugeCount, 0, 0x10000000u);
    const Case cases[] = {
        {"good", good, true, -1},
        {"count below 18", shortCount, false, -1},
        {"count beyond the file", hugeCount, false, -1},
        {"table cut short", good.substr(0, 4 + 8 * 17), false, -1},
        {"entry past the end", pastEnd, true, 5},
        {"entry wrapping", wraps, true, 7},
        {"empty entry", empty, true, -1},
    };
    for (const Case& c : cases) {
        ShaderLinkTable table;
        const bool read = ReadShaderLinkTable(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                              static_cast<std::uint32_t>(c.bytes.size()), &table);
        EXPECT_EQ(read, c.accepted) << c.name;
        // A refused table has no entries worth checking, so its contents are left alone.
        if (!read) continue;
        for (std::uint32_t i = 0; i < kKinds; ++i) {
            // With invalidEntry at -1 the comparison holds for each i, so the whole table is
            // expected valid; with 5 just entry 5 must be invalid.
            EXPECT_EQ(table[i].valid, static_cast<int>(i) != c.invalidEntry) << c.name << " entry " << i;
        }
    }
}

TEST(ShaderLinkTable, DepthVectors) {
    float calm[4];
    float stream[4];
    WaterDepthVector(kCalmWaterDepth, calm);
    WaterDepthVector(kStreamWaterDepth, stream);
    // Both expected vectors have the form -1/depth, 1, -depth, depth: a depth of 20 gives -0.05,
    // 1, -20, 20 and a depth of 10 gives -0.1, 1, -10, 10.
    const float expectCalm[4] = {-0.05f, 1.0f, -20.0f, 20.0f};
    const float expectStream[4] = {-0.1f, 1.0f, -10.0f, 10.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(calm[i], expectCalm[i]) << i;
        EXPECT_FLOAT_EQ(stream[i], expectStream[i]) << i;
    }
}

class StageShadersTest : public ShaderTest {
protected:
    // The base comes first because it makes the device the shaders are created on. The table is
    // then emptied, so that slot numbers and the full-table count do not depend on the test that
    // ran before.
    void SetUp() override {
        ShaderTest::SetUp();
        ReleaseTechniqueShaders();
        ResetStageEnvironment();
        link_ = DemoLinkFile();
        slots_ = EmptySlots();
    }
    // The stage gives its slots back before the table is cleared, and both happen while the device
    // still exists. Tests may end with slots_ already released, since releasing an empty set does
    // nothing.
    void TearDown() override {
        ReleaseStageShaders(slots_);
        ReleaseTechniqueShaders();
        ResetStageEnvironment();
        ShaderTest::TearDown();
    }

    // A false result does not mean that nothing was created: one bad entry fails the call while
    // the good entries keep their slots. Release slots_ before calling again, or the old indices
    // are lost.
    bool Create(const std::string& bytes) {
        return CreateStageShadersFrom(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      static_cast<std::uint32_t>(bytes.size()), slots_, nullptr);
    }
    // Bytes now held under the shader library tag. Tests compare the figure before and after, so a
    // library reference that was not dropped shows as a difference.
    [[nodiscard]] std::int32_t LibraryMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
    }

    std::string link_;
    StageShaderSlots slots_{};
};

TEST_F(StageShadersTest, EveryKindIsRegisteredUnderItsTechnique) {
    ASSERT_TRUE(Create(link_));
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    for (std::uint32_t i = 0; i < kKinds; ++i) {
        // These two checks stop the test on failure because the value indexes the table next. The
        // empty mark fails the upper bound, as the table has 64 entries.
        ASSERT_GE(slots_[i], 0) << i;
        ASSERT_LT(slots_[i], 64) << "kind " << i << " has no shader";
        const auto slot = static_cast<std::size_t>(slots_[i]);
        // Kind i sits under technique i + 29, so kind 0 is 29 and kind 17 is 46.
        EXPECT_EQ(table.techniqueIndex[slot], static_cast<std::int32_t>(i + 29)) << i;
        EXPECT_NE(table.shader[slot], nullptr) << i;
        EXPECT_EQ(table.shader[slot], StageShaderOf(slots_[i])) << i;
    }
    // The static casts to the water base class in the tests below rest on kinds 6 and 10 really
    // being these classes.
    EXPECT_NE(dynamic_cast<vhgl::CStreamWaterShader*>(StageShaderOf(slots_[6])), nullptr);
    EXPECT_NE(dynamic_cast<vhgl::CCalmWaterShader2*>(StageShaderOf(slots_[10])), nullptr);
}

TEST_F(StageShadersTest, FixedParametersAndVariants) {
    ASSERT_TRUE(Create(link_));
    // Kinds 0-4 have no ambient or emission; kind 5 keeps the class's default ambient.
    for (std::uint32_t kind : {0u, 1u, 2u, 3u, 4u, 5u}) {
        vhgl::CShader* shader = StageShaderOf(slots_[kind]);
        ASSERT_NE(shader, nullptr);
        // Read from the shader's own parameter block, so the value is the one left by creation,
        // before anything has been drawn.
        const vhgl::S_SHADER_PARAMETER& am = shader->GetOwnBlock()->parameters[vhgl::CStaticIlluminationShader::kAm];
        EXPECT_FLOAT_EQ(am.value[0], kind == 5 ? 0.15f : 0.0f) << kind;
    }
    // The terrain library has three environments: the terrain kinds take the third, kinds 5 and 7
    // the first; the constant colour of kind 9 takes its second, kind 12 keeps its first.
    for (std::uint32_t kind : {0u, 1u, 2u, 3u, 4u}) EXPECT_EQ(StageShaderOf(slots_[kind])->chosen[0], 2u) << kind;
    for (std::uint32_t kind : {5u, 7u}) EXPECT_EQ(StageShaderOf(slots_[kind])->chosen[0], 0u) << kind;
    EXPECT_EQ(StageShaderOf(slots_[9])->chosen[0], 1u);
    EXPECT_EQ(StageShaderOf(slots_[12])->chosen[0], 0u);
    // The water shaders are prepared for drawing: technique 1, the whole water column (word 1 = 0)
    // of the stream or the calm water (word 2), and the wave amplitude 0.6.
    for (std::uint32_t kind : {6u, 10u}) {
        auto* water = static_cast<vhgl::CWaterShaderBase*>(StageShaderOf(slots_[kind]));
        EXPECT_EQ(water->chosen[6], 1u) << kind;
        EXPECT_EQ(water->Word(0), 3) << kind;
        EXPECT_EQ(water->Word(1), 0) << kind;
        EXPECT_EQ(water->Word(2), kind == 10 ? 1 : 0) << kind;
        EXPECT_FLOAT_EQ(water->GetOwnBlock()->parameters[vhgl::CWaterShaderBase::kAmp].value[0], 0.6f) << kind;
    }
}

TEST_F(StageShadersTest, WaterParametersTakeTheEnvironment) {
    ASSERT_TRUE(Create(link_));
    CStageEnvironment& environment = GetStageEnvironment();
    // The environment has to be filled before the two update calls, which carry its values into
    // the shaders. Index 0 is the stream and 1 the calm water; the values differ, so reading the
    // wrong one shows.
    environment.currentWater[0].values[4] = 1.25f;   // the stream's refraction triple
    environment.currentWater[0].values[16] = 3.0f;   // and its flow
    environment.currentWater[1].values[20] = 0.5f;   // the calm water's refraction colour
    environment.currentWater[1].values[16] = 7.0f;   // and its wave cycle
    UpdateStageCalmWaterParameters(slots_);
    UpdateStageStreamWaterParameters(slots_);

    struct Case {
        std::uint32_t kind;
        float depth;
        float vector[4];
    };
    // Kind 10 is the calm water with depth 20 and kind 6 the stream with depth 10; the vectors are
    // those of the DepthVectors test.
    const Case cases[] = {{10, 20.0f, {-0.05f, 1.0f, -20.0f, 20.0f}}, {6, 10.0f, {-0.1f, 1.0f, -10.0f, 10.0f}}};
    for (const Case& c : cases) {
        auto* water = static_cast<vhgl::CWaterShaderBase*>(StageShaderOf(slots_[c.kind]));
        ASSERT_NE(water->waterBlock, nullptr) << c.kind;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(water->waterBlock->parameters[0].value[i], c.vector[i]) << c.kind;
        const vhgl::S_SHADER_PARAMETER* own = water->GetOwnBlock()->parameters;
        EXPECT_FLOAT_EQ(own[vhgl::CWaterShaderBase::kDep].value[0], c.depth) << c.kind;
        EXPECT_FLOAT_EQ(own[vhgl::CWaterShaderBase::kRfIdx].value[3], 1.0f) << c.kind;
    }
    const vhgl::S_SHADER_PARAMETER* stream = StageShaderOf(slots_[6])->GetOwnBlock()->parameters;
    EXPECT_FLOAT_EQ(stream[vhgl::CWaterShaderBase::kRfIdx].value[0], 1.25f);
    // Value 16 means something different for each water: the stream's 3 goes to its kSpd
    // parameter, while the calm water's 7 goes to its kCyc.
    EXPECT_FLOAT_EQ(stream[vhgl::CStreamWaterShader::kSpd].value[0], 3.0f);
    const vhgl::S_SHADER_PARAMETER* calm = StageShaderOf(slots_[10])->GetOwnBlock()->parameters;
    EXPECT_FLOAT_EQ(calm[vhgl::CWaterShaderBase::kRfCol].value[0], 0.5f);
    EXPECT_FLOAT_EQ(calm[vhgl::CCalmWaterShader2::kCyc].value[0], 7.0f);
}

// The effect library with five environments: 0 land, disabled; 1 battle, disabled; 2 land; 3
// battle; 4 land.
std::string EffectLibraryOfFiveVariants() {
    // Takes the demo's effect source as text, swaps its one environment for five and builds a
    // library from the result. On a failed search it returns an empty string, so callers must
    // check for that before using it.
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(DemoFolder() + "/shaders/effect.txt", text));
    // The line has to match the demo source exactly, line end included. If the demo's environment
    // is edited, this search fails and the text here must follow.
    const std::string plain = "environment ambient flags 0 lights 0 0 0 0 main 0 fog 0 mode 0\n";
    const std::size_t at = text.find(plain);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return {};
    // In the flags 0x200 marks an environment as enabled and 0x100 as one for battle maps. The
    // first enabled match is therefore 2 on land and 3 in battle. Number 4 also fits land, so a
    // search that took the last match would be caught.
    text.replace(at, plain.size(),
                 "environment a flags 0x000 lights 0 0 0 0 main 0 fog 0 mode 0\n"
                 "environment b flags 0x100 lights 0 0 0 0 main 0 fog 0 mode 0\n"
                 "environment c flags 0x200 lights 0 0 0 0 main 0 fog 0 mode 0\n"
                 "environment d flags 0x300 lights 0 0 0 0 main 0 fog 0 mode 0\n"
                 "environment e flags 0x200 lights 0 0 0 0 main 0 fog 0 mode 0\n");
    // Searched for after the first replacement, because that one changes the text's length and
    // would make an earlier position stale.
    const std::size_t pass = text.find("pass ambient");
    EXPECT_NE(pass, std::string::npos);
    if (pass == std::string::npos) return {};
    // The pass named the environment that has just been replaced. 12 is the length of "pass
    // ambient".
    text.replace(pass, 12, "pass *");
    databuild::ShaderLibrarySource source;
    std::string error;
    EXPECT_TRUE(databuild::ParseShaderLibrarySource(text, DemoFolder() + "/shaders", &source, &error)) << error;
    std::string effect;
    EXPECT_TRUE(databuild::WriteShaderLibrary(source, &effect, &error)) << error;
    return effect;
}

// The effect kinds pick the first enabled environment for the map they are on.
TEST_F(StageShadersTest, EffectVariantsFollowTheBattleField) {
    const std::string effect = EffectLibraryOfFiveVariants();
    ASSERT_FALSE(effect.empty());
    std::vector<std::string> libraries(kKinds);
    // Kinds 0 to 12 keep empty libraries, and the link file is still accepted with them.
    for (std::uint32_t i = 13; i < kKinds; ++i) libraries[i] = effect;
    ASSERT_TRUE(Create(databuild::WriteShaderLink(libraries)));
    // Going to battle, to land and back shows that the choice follows the map in both directions
    // and does not stick to the first one made.
    for (bool battle : {true, false, true}) {
        SelectStageEffectVariants(slots_, battle);
        for (std::uint32_t kind : {14u, 15u, 16u}) {
            EXPECT_EQ(StageShaderOf(slots_[kind])->chosen[0], battle ? 3u : 2u) << kind << (battle ? " battle" : " land");
        }
        EXPECT_EQ(StageShaderOf(slots_[13])->chosen[0], 0u) << "kind 13 keeps its variant";
    }
}

// A stage shader drawn on either map takes that map's first enabled variant; the variant
// selection refuses an index past its table and keeps the one already current.
TEST_F(StageShadersTest, AStageShaderTakesTheFirstEnabledVariantOfItsMap) {
    const std::string effect = EffectLibraryOfFiveVariants();
    ASSERT_FALSE(effect.empty());
    std::vector<std::string> libraries(kKinds);
    libraries[13] = effect;
    ASSERT_TRUE(Create(databuild::WriteShaderLink(libraries)));
    vhgl::CShader* shader = StageShaderOf(slots_[13]);
    ASSERT_NE(shader, nullptr);
    // Starts and ends on land, so variant 2 is the current one when the direct selections below
    // begin.
    for (bool battle : {false, true, false}) {
        EXPECT_EQ(SelectStageShaderVariant(shader, battle), shader);
        EXPECT_EQ(shader->chosen[0], battle ? 3u : 2u) << (battle ? "battle" : "land");
    }
    // A missing shader is handed back as null, so a caller can pass on what it looked up without a
    // check of its own.
    EXPECT_EQ(SelectStageShaderVariant(nullptr, true), nullptr);

    // Both bits are cleared first so that a new selection would show by setting them again.
    // Variant 2 is already current, so the call below must succeed and leave them at 0.
    shader->state &= ~0x18u;
    EXPECT_TRUE(shader->SelectVariant(2)) << "current already";
    EXPECT_EQ(shader->state & 0x18u, 0u) << "nothing chosen again";
    EXPECT_TRUE(shader->SelectVariant(4));
    EXPECT_EQ(shader->chosen[0], 4u);
    // The five variants are numbered 0 to 4, so 5 is the first index refused, and variant 4 stays
    // chosen.
    EXPECT_FALSE(shader->SelectVariant(5)) << "past the table";
    EXPECT_EQ(shader->chosen[0], 4u);
    const std::uint32_t features = shader->file->DimensionCount(vhgl::kDimensionFeature);
    // A count of 0 would make features - 1 below wrap to the largest 32-bit value.
    ASSERT_GT(features, 0u);
    EXPECT_FALSE(shader->SelectSubVariant(features));
    EXPECT_TRUE(shader->SelectSubVariant(features - 1));
    EXPECT_EQ(shader->chosen[1], features - 1);
    vhgl::CShader bare;
    EXPECT_FALSE(bare.SelectVariant(0)) << "no table at all";
}

TEST_F(StageShadersTest, ReleasingTwiceGivesTheSlotsBackOnce) {
    // Taken before anything is created, so that the release can be measured against it.
    const std::int32_t before = LibraryMemory();
    ASSERT_TRUE(Create(link_));
    // The release overwrites slots_ with the empty mark, so the old indices are copied to look up
    // their table entries afterwards.
    const StageShaderSlots used = slots_;
    const std::int32_t first = slots_[0];
    ReleaseStageShaders(slots_);
    for (std::uint32_t i = 0; i < kKinds; ++i) EXPECT_EQ(slots_[i], kNoStageShader) << i;
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    // The whole table can be expected empty because SetUp cleared it and the stage was its one
    // user since.
    for (const vhgl::CShader* shader : table.shader) EXPECT_EQ(shader, nullptr);
    for (const std::int32_t slot : used) EXPECT_EQ(table.techniqueIndex[static_cast<std::size_t>(slot)], kNoTechnique);
    EXPECT_EQ(LibraryMemory(), before) << "the table dropped the one reference the stage handed over";

    // The freed slot goes to the next user; a second release of the stage leaves it alone.
    vhgl::CShader other;
    // Declared after other and so destroyed before it. The table holds other's address, and the
    // fixture's TearDown runs when this stack object is already gone.
    const TechniqueTableRelease release;
    // The new user must get the very index that kind 0 had, otherwise the second release below
    // would prove nothing.
    ASSERT_EQ(LendTechniqueShader(50, other), first);
    // slots_ holds empty marks by now. Had the first release left the old indices in it, this call
    // would take the new user's shader out of the table.
    ReleaseStageShaders(slots_);
    EXPECT_EQ(table.shader[static_cast<std::size_t>(first)], &other);
}

TEST_F(StageShadersTest, ABadEntryLeavesItsSlotEmptyAndFails) {
    std::string bytes = link_;
    // The size word of entry 2 becomes the size of the whole file, and as the entry does not start
    // at 0 it ends past the end.
    PutWord(bytes, 8 + 8 * 2, static_cast<std::uint32_t>(bytes.size()));  // entry 2 runs past the end
    EXPECT_FALSE(Create(bytes));
    EXPECT_EQ(slots_[2], kNoStageShader);
    // Kinds on both sides of the bad one still have their shaders, so loading went on after the
    // failure.
    for (std::uint32_t i : {0u, 3u, 6u, 9u, 17u}) EXPECT_LT(slots_[i], 64) << i;
    // The variants stop at the missing kind 2, the first of the terrain group: kind 9 keeps its
    // first variant.
    EXPECT_EQ(StageShaderOf(slots_[9])->chosen[0], 0u);

    // The partly filled set is given back first, so that the slots checked below can be empty only
    // because nothing was loaded.
    ReleaseStageShaders(slots_);
    std::string shortCount = link_;
    // A count one short of the 18 kinds refuses the file as a whole, unlike the bad entry above,
    // which cost one kind.
    PutWord(shortCount, 0, 17);
    EXPECT_FALSE(Create(shortCount));
    for (std::uint32_t i = 0; i < kKinds; ++i) EXPECT_EQ(slots_[i], kNoStageShader) << i;
}

TEST_F(StageShadersTest, AFullRegistryLeavesKindsWithoutShaders) {
    ASSERT_TRUE(Create(link_));
    // The first set's indices move to a local, which leaves slots_ free for the fourth set and for
    // TearDown to release.
    StageShaderSlots first = slots_;
    slots_ = EmptySlots();
    // Three sets take 54 of the 64 entries: the fourth finds ten.
    StageShaderSlots second = EmptySlots();
    StageShaderSlots third = EmptySlots();
    ASSERT_TRUE(CreateStageShadersFrom(reinterpret_cast<const std::uint8_t*>(link_.data()),
                                       static_cast<std::uint32_t>(link_.size()), second, nullptr));
    ASSERT_TRUE(CreateStageShadersFrom(reinterpret_cast<const std::uint8_t*>(link_.data()),
                                       static_cast<std::uint32_t>(link_.size()), third, nullptr));
    // Running out of table entries is not a failure: the call still returns true, and the kinds
    // without room are told by their empty slots.
    ASSERT_TRUE(Create(link_));
    // 3 * 18 = 54 entries are taken and 64 - 54 = 10 are left, which go to kinds 0 to 9 in order.
    for (std::uint32_t i = 0; i < kKinds; ++i) EXPECT_EQ(slots_[i] == kNoStageShader, i >= 10) << i;
    ReleaseStageShaders(first);
    ReleaseStageShaders(second);
    ReleaseStageShaders(third);
}

TEST_F(StageShadersTest, ALibraryWithoutItsMagicGivesNothing) {
    std::string library;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoShaderLibrary(DemoFolder(), "terrain.txt", &library, &error)) << error;
    // A copy is spoiled, so that the intact library can serve for the cut-short case and for the
    // successful load at the end.
    std::string wrong = library;
    std::memcpy(wrong.data(), "XXXX", 4);
    const std::int32_t before = LibraryMemory();
    using Loader = vhgl::CShader* (*)(const void*, std::uint32_t);
    for (Loader load : {&LoadStaticIlluminationShader, &LoadConstantColorShader, &LoadCloudPlaneShader,
                        &LoadStreamWaterShader, &LoadCalmWaterShader, &LoadGrassShader}) {
        EXPECT_EQ(load(wrong.data(), static_cast<std::uint32_t>(wrong.size())), nullptr);
        // These bytes start with the right magic, so here it is the length of 16 that has to be
        // refused.
        EXPECT_EQ(load(library.data(), 16), nullptr) << "a cut library";
        EXPECT_EQ(load(nullptr, 0), nullptr);
        EXPECT_EQ(LibraryMemory(), before) << "a refused library kept memory";
    }
    // The same bytes with their magic make a shader, which holds the library until released.
    vhgl::CShader* shader = LoadStaticIlluminationShader(library.data(), static_cast<std::uint32_t>(library.size()));
    ASSERT_NE(shader, nullptr);
    // Shows that the memory figure does move for an accepted library; without this the equal
    // figures in the loop could mean that nothing was being counted.
    EXPECT_GT(LibraryMemory(), before);
    (void)shader->Release();
    EXPECT_EQ(LibraryMemory(), before);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The stage's set-up on a device: the link file's faults fail it, and its release empties the slots.
class StageSetupShadersTest : public StageFixture {
protected:
    // The fixture's base is set up before the device is made, and the shared table is emptied so
    // that leftovers of other tests are not taken for this stage's shaders.
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        ReleaseTechniqueShaders();
        stage().desc.Init();  // as start-up leaves it
    }
    void TearDown() override {
        // The stage goes first, then the view set, then the table, and the base last, so that
        // users of the device's objects are gone before the fixture is taken down.
        CStage::ResetForTests();
        // The registry's models bound their shaders in the view set's scene, made for the device.
        GetViewSet().Release();
        ReleaseTechniqueShaders();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
};

TEST_F(StageSetupShadersTest, TheLinkFileDecidesTheSetUp) {
    // A copy, because DemoLinkFile hands out the one string shared by the whole program and
    // patching that would spoil the other tests.
    std::string badEntry = DemoLinkFile();
    // The size word of entry 4, made as large as the file, so that kind 4 alone is bad.
    PutWord(badEntry, 8 + 8 * 4, static_cast<std::uint32_t>(badEntry.size()));
    struct Case {
        const char* name;
        const std::string* link;  // null: no entry 505
        bool setUp;
    };
    const Case cases[] = {{"the demo's", &DemoLinkFile(), true}, {"an entry past the end", &badEntry, false},
                          {"none", nullptr, false}};
    for (const Case& c : cases) {
        // Built anew for each case, so that the link entry of an earlier case cannot remain in the
        // one that has none.
        std::map<int, std::string> entries = StageTextureEntries();
        entries.merge(StageModelEntries());
        if (c.link != nullptr) entries[kStageShaderLinkEntry] = *c.link;
        // The archive of the case before is closed first, so that the set-up reads the entries
        // just put together.
        ShutdownDataArchive();
        OpenArchive(entries);
        EXPECT_EQ(stage().Setup(), c.setUp) << c.name;
        // A reference into the stage, not a copy: the loop after the release reads the same array
        // and sees it emptied.
        const auto& slots = stage().resources.shaderSlots;
        if (c.link != nullptr) {
            for (std::uint32_t i = 0; i < kKinds; ++i) {
                // The bad entry must leave kind 4 empty and the other 17 filled, although the
                // set-up reports failure; with the good file no kind may be empty.
                EXPECT_EQ(slots[i] == kNoStageShader, !c.setUp && i == 4) << c.name << " kind " << i;
            }
            EXPECT_NE(SlotOf(stage().resources.waterTextures, 2), nullptr) << c.name << ": the reflection is bound";
        }
        // Called after failed set-ups too, since those can leave shaders registered. The slots and
        // the table must end empty in each of the three cases.
        stage().Release();
        for (std::uint32_t i = 0; i < kKinds; ++i) EXPECT_EQ(slots[i], kNoStageShader) << c.name << " kind " << i;
        for (const vhgl::CShader* shader : GetTechniqueShaderTable().shader) EXPECT_EQ(shader, nullptr) << c.name;
    }
}

}  // namespace
}  // namespace zorel::test
