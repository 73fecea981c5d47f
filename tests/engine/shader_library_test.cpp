// The shader library file: the reader's checks against its writer's fixtures, the pass index
// formula, and the six matching rules.
#include "engine/shader/shader_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/system.h"
#include "tools/databuild/shader_library_writer.h"

namespace {

using databuild::ShaderLibrarySource;
using vhgl::CShaderFile;

// A system object for the allocator the files come from.
class ShaderLibraryTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlockSize = 2 * 1024 * 1024;

    void SetUp() override {
        block_ = std::aligned_alloc(64, kBlockSize);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(vhgl::GetDefaultAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory), 0);
        system_->Release();
        std::free(block_);
    }

    static std::string Write(const ShaderLibrarySource& source) {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(databuild::WriteShaderLibrary(source, &bytes, &error)) << error;
        return bytes;
    }

    // The file over the bytes, main and code part; null when refused.
    static CShaderFile* Load(const std::string& bytes) {
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return nullptr;
        return vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    }

    // A small library of every part: two environments, a feature, two skinnings, a material, a
    // texture layout, two techniques of 8 bytes, a sampler table, an accessory, one program of
    // each kind, one pass.
    static ShaderLibrarySource Full() {
        ShaderLibrarySource s;
        s.vsProfile = 32;
        s.psProfile = 0x10020;
        s.environments = {vhgl::S_SHADER_ENVIRONMENT{}, vhgl::S_SHADER_ENVIRONMENT{}};
        s.environments[1].fogKind = 1;
        s.features = {0};
        s.skinnings = {{1, 0, 0, 0}, {0, 3, 64, 0}};
        s.materials = {{0xF, 0}};
        s.textures = {vhgl::S_SHADER_TEXTURE_LAYOUT{0, 1, {}}};
        s.techniqueBlockSize = 8;
        s.techniqueBlocks = {std::vector<std::uint8_t>(8, 0), std::vector<std::uint8_t>(8, 1)};
        s.samplerTables = {{0, {{1, 0, 0, 0, "sStage0"}}}};
        s.accessories = {{"Rim", 2, {{"power", 4}}}};
        s.vertexPrograms = {std::string(40, 'v')};
        s.pixelPrograms = {std::string(24, 'p')};
        s.passes.assign(databuild::ShaderPassEntryCount(s), {0, 0, 0});
        return s;
    }

    static void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    static std::uint32_t Get32(const std::string& bytes, std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
};

TEST_F(ShaderLibraryTest, AWrittenLibraryReadsBackWhole) {
    const std::string bytes = Write(Full());
    CShaderFile* file = Load(bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetRefCount(), 1);
    EXPECT_EQ(file->DimensionCount(vhgl::kDimensionEnvironment), 2u);
    EXPECT_EQ(file->Environment(1).fogKind, 1u);
    EXPECT_EQ(file->Skinning(1).bones, 64u);
    EXPECT_EQ(file->TechniqueBlock(1)[7], 1u);
    const std::uint32_t table = file->PassEntry(0).samplerTable;
    ASSERT_EQ(file->SamplerCount(table), 1u);
    EXPECT_STREQ(file->Sampler(table, 0).name, "sStage0");
    const void* record = file->AccessoryRecord(0);
    ASSERT_NE(record, nullptr);
    std::uint32_t hash = 0;
    std::memcpy(&hash, record, 4);
    EXPECT_EQ(hash, vhgl::HashAccessoryName("Rim"));
    EXPECT_TRUE(file->HasCode());
    file->ReleaseCode();
    EXPECT_FALSE(file->HasCode());
    EXPECT_EQ(file->CreateVertexProgram(nullptr, 0), nullptr);
    EXPECT_EQ(file->Release(), 0);
}

// Every truncation of the file is refused without reading past the bytes (the stream knows its
// end; the sanitizer build watches the reads).
TEST_F(ShaderLibraryTest, EveryTruncationIsRefused) {
    const std::string bytes = Write(Full());
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const std::string cut = bytes.substr(0, size);
        EXPECT_EQ(Load(cut), nullptr) << size;
    }
}

// Fixtures that lie about their tables: each is refused whole.
TEST_F(ShaderLibraryTest, LyingFixturesAreRefused) {
    using namespace vhgl::vshl;
    const std::string good = Write(Full());
    const std::uint32_t mainSize = Get32(good, kMainSize);
    struct Case {
        const char* what;
        void (*edit)(std::string&, std::uint32_t mainSize);
    };
    const Case cases[] = {
        {"total size one more", [](std::string& b, std::uint32_t) { Put32(b, kTotalSize, Get32(b, kTotalSize) + 1); }},
        {"total size one less", [](std::string& b, std::uint32_t) { Put32(b, kTotalSize, Get32(b, kTotalSize) - 1); }},
        {"wrong version", [](std::string& b, std::uint32_t) { b[7] = '1'; }},
        {"main part of only the header",
         [](std::string& b, std::uint32_t m) {
             Put32(b, kMainSize, 184);
             Put32(b, kTotalSize, Get32(b, kTotalSize) - m + 184);
         }},
        {"environment table past the main part",
         [](std::string& b, std::uint32_t m) { Put32(b, kEnvironmentTable, m - 40); }},
        {"environment count too large", [](std::string& b, std::uint32_t) { Put32(b, kEnvironmentCount, 100000); }},
        {"table inside the header", [](std::string& b, std::uint32_t) { Put32(b, kFeatureTable, 8); }},
        {"technique blocks too large", [](std::string& b, std::uint32_t) { Put32(b, kTechniqueBlockSize, 1 << 20); }},
        {"pass count past the table", [](std::string& b, std::uint32_t) { Put32(b, kPassCount, 400); }},
        {"pass names a missing program",
         [](std::string& b, std::uint32_t) { b[Get32(b, kPassTable)] = 5; }},
        {"sampler table past the main part",
         [](std::string& b, std::uint32_t m) { Put32(b, Get32(b, kPassTable) + 4, m - 2); }},
        {"sampler name outside",
         [](std::string& b, std::uint32_t m) { Put32(b, Get32(b, Get32(b, kPassTable) + 4) + 4 + 8, m + 4); }},
        {"sampler count too large",
         [](std::string& b, std::uint32_t) { b[Get32(b, Get32(b, kPassTable) + 4)] = static_cast<char>(200); }},
        {"program past the code part", [](std::string& b, std::uint32_t) { Put32(b, Get32(b, kVsTable) + 4, 4096); }},
        {"program entry of no bytes", [](std::string& b, std::uint32_t) { Put32(b, Get32(b, kPsTable) + 4, 0); }},
        {"accessory record past the part", [](std::string& b, std::uint32_t m) {
             Put32(b, Get32(b, kAccessoryTable), m);
         }},
        {"accessory options past the part",
         [](std::string& b, std::uint32_t) {
             const std::uint32_t table = Get32(b, kAccessoryTable);
             Put32(b, table + Get32(b, table) + 8, 1000);
         }},
        {"accessory name without its end",
         [](std::string& b, std::uint32_t m) {
             for (std::uint32_t i = m - 4; i < m; ++i) b[i] = 'x';
         }},
        {"description past the part", [](std::string& b, std::uint32_t m) { Put32(b, kDescriptionOffset, m); }},
        {"target 1 with common parameter 35",
         [](std::string& b, std::uint32_t) {
             b[kTarget] = 1;
             Put32(b, kCommonMask + 4, 1u << 3);
         }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.edit(bytes, mainSize);
        EXPECT_EQ(Load(bytes), nullptr) << c.what;
    }
    // Target 1 alone, and common parameter 35 alone, read.
    std::string target = good;
    target[kTarget] = 1;
    CShaderFile* file = Load(target);
    ASSERT_NE(file, nullptr);
    file->Release();
}

TEST_F(ShaderLibraryTest, PassIndexFormula) {
    ShaderLibrarySource s = Full();
    s.codes = {{{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{2, 0, 0}, 0}};
    s.passCount = 2;
    s.passes.assign(databuild::ShaderPassEntryCount(s), {0, 0, 0});
    CShaderFile* file = Load(Write(s));
    ASSERT_NE(file, nullptr);
    // N1..N5 = 1, 2, 1, 1, 3; T = 2.
    const std::uint32_t chosen[7] = {1, 0, 1, 0, 0, 2, 1};
    const std::uint32_t expected = (((((1 * 1 + 0) * 2 + 1) * 1 + 0) * 1 + 0) * 3 + 2) * 2 + 1;
    EXPECT_EQ(file->GetPassEntry(chosen), expected * 2);
    file->Release();

    // Every count 0 and two passes: the only combination's passes are entries 0 and 1.
    ShaderLibrarySource empty;
    empty.passCount = 2;
    empty.vertexPrograms = {std::string(8, 'v')};
    empty.passes = {{0, -1, -1}, {-1, -1, -1}};
    file = Load(Write(empty));
    ASSERT_NE(file, nullptr);
    const std::uint32_t zero[7] = {};
    EXPECT_EQ(file->GetPassEntry(zero), 0u);
    EXPECT_EQ(file->PassEntry(0).vertexProgram, 0);
    EXPECT_EQ(file->PassEntry(1).vertexProgram, -1);
    bool found = true;
    EXPECT_EQ(file->MatchEnvironment(vhgl::S_SHADER_ENVIRONMENT{}, &found), -1);
    EXPECT_FALSE(found);
    file->Release();
}

// The matching rules over small tables: each case gives the table, the key, the index and found.
TEST_F(ShaderLibraryTest, MatchingRules) {
    using Env = vhgl::S_SHADER_ENVIRONMENT;
    ShaderLibrarySource s;
    Env exact{};
    exact.lights[0] = 1;
    exact.mainLightGroup = 1;
    Env extraLight = exact;  // tolerates more directional lights (bit 0): soft
    extraLight.flags = 0x1;
    extraLight.lights[0] = 3;
    Env fewer = exact;  // one light short: hard
    fewer.lights[0] = 0;
    Env fogged = exact;
    fogged.fogKind = 1;
    s.environments = {fewer, extraLight, fogged, exact};
    s.features = {0x12, 0x10};
    s.textures.resize(2);
    s.textures[0] = {0x1, 17, {}};
    s.textures[1] = {0x1, 16, {}};
    s.materials = {{0x1, 0x0001}, {0x0, 0x0010}};
    s.skinnings = {{0x0, 0, 32, 0}, {0x0, 3, 64, 0}};
    s.codes = {{{'a', 'b', 'c'}, 0}, {{'a', 'b', 'e'}, 0}};
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    CShaderFile* file = Load(Write(s));
    ASSERT_NE(file, nullptr);
    bool found = false;

    Env key = exact;
    EXPECT_EQ(file->MatchEnvironment(key, &found), 3);  // exact: hard 0, soft 0
    EXPECT_TRUE(found);
    key.lights[0] = 2;  // only the tolerant entry takes two lights: soft 1
    EXPECT_EQ(file->MatchEnvironment(key, &found), 1);
    EXPECT_TRUE(found);
    key.lights[0] = 4;  // nothing fits: the lowest hard, entry 1 with one light short
    EXPECT_EQ(file->MatchEnvironment(key, &found), 1);
    EXPECT_FALSE(found);
    key = exact;
    key.fogKind = 1;
    EXPECT_EQ(file->MatchEnvironment(key, &found), 2);
    EXPECT_TRUE(found);

    // Features: key bits outside 0xF1FF1 are dropped, every entry bit is compared.
    EXPECT_EQ(file->MatchFeature(0x10 | 0x2, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(file->MatchFeature(0x12 | 0x100000, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(file->MatchFeature(0x30, &found), 1);  // 0x30 ^ 0x10 below 0x30 ^ 0x12
    EXPECT_FALSE(found);

    // Textures: 16 stages over an entry of 17 scores 1, over one of 16 fits; one stage asked of
    // entries with bit 0 scores 16 and 15: 15 is found, 16 not.
    vhgl::S_SHADER_TEXTURE_LAYOUT tkey{0, 1, {}};
    EXPECT_EQ(file->MatchTexture(tkey, &found), 1);
    EXPECT_TRUE(found);  // 16 - 1 = 15
    ShaderLibrarySource t = s;
    t.textures = {{0x1, 17, {}}};
    t.passes.assign(databuild::ShaderPassEntryCount(t), {-1, -1, -1});
    CShaderFile* other = Load(Write(t));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->MatchTexture(tkey, &found), 0);
    EXPECT_FALSE(found);  // 17 - 1 = 16
    other->Release();
    tkey.stages = 16;
    EXPECT_EQ(file->MatchTexture(tkey, &found), 1);
    EXPECT_TRUE(found);

    // Materials: entry 0 relaxes nibble 0, so 0x0000 fits it with one relaxed nibble.
    EXPECT_EQ(file->MatchMaterial({0, 0x0010}, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(file->MatchMaterial({0, 0x0000}, &found), 0);
    EXPECT_TRUE(found);

    // Skinning: 40 bones go to the 64-bone palette, no bones to neither exactly.
    EXPECT_EQ(file->MatchSkinning({0, 3, 64, 0}, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(file->MatchSkinning({0, 0, 40, 0}, &found), 1);
    EXPECT_FALSE(found);

    // Codes: the nearest by the packed distance.
    EXPECT_EQ(file->MatchCode({{'a', 'b', 'd'}, 0}, &found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(file->MatchCode({{'a', 'b', 'e'}, 0}, &found), 1);
    EXPECT_TRUE(found);
    file->Release();
}

TEST(ShaderHashTest, NameHashes) {
    EXPECT_EQ(vhgl::HashName(nullptr), 0u);
    EXPECT_EQ(vhgl::HashName(""), 0u);
    EXPECT_EQ(vhgl::HashName("ab"), 97u + 31u * 97u + 961u * 98u);
    EXPECT_EQ(vhgl::HashName("ab", 0), 97u);
    // The bounded form adds the terminating zero, which changes nothing, and stops after 33.
    EXPECT_EQ(vhgl::HashName("ab", 33), vhgl::HashName("ab"));
    const std::string longName(40, 'x');
    EXPECT_NE(vhgl::HashName(longName.c_str(), vhgl::kShaderIdNameLength), vhgl::HashName(longName.c_str()));
    EXPECT_EQ(vhgl::HashName(longName.c_str(), 33), vhgl::HashName(longName.substr(0, 33).c_str(), 33));
    // Signed bytes: 0xE9 counts as -23.
    EXPECT_EQ(vhgl::HashName("\xE9"), static_cast<std::uint32_t>(-23 + 31 * -23));
    EXPECT_EQ(vhgl::HashAccessoryName("AB"), 65u * 27u + 66u);
    static_assert(vhgl::HashName("PostEffectFunctorSetVP") != 0);
}

}  // namespace
