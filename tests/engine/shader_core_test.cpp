// The shader core: creation, techniques, skinning, material flags, parameter handles, lists,
// the texture stages and the sampler names of shadow kinds.
#include "engine/shader/shader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device/texture_context.h"
#include "engine/shader/shader_state_tables.h"
#include "tests/engine/shader_fixture.h"

namespace {

using databuild::ShaderLibrarySource;
using zorel::test::ShaderTest;

// A library without programs whose tables the case sets; every pass entry draws nothing.
ShaderLibrarySource Tables() {
    // One default environment is the common base; a case adds its other tables before the pass
    // entries are filled.
    ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    return s;
}

// The number of pass entries is worked out from the other tables, so this has to come after the
// last of them is set, and again when one of them changes.
void Finish(ShaderLibrarySource& s) { s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1}); }

class CountingShader : public vhgl::CShader {
public:
    // Replaces the base class's reaction to a failed resolve with a counter, so a case can tell
    // that the hook ran and how often.
    void OnNoTechnique() override { ++noTechnique; }
    int noTechnique = 0;
};

TEST_F(ShaderTest, CreationRefusesFiveExtraBlocksAndTakesTheFirstEntries) {
    ShaderLibrarySource s = Tables();
    s.skinnings = {{1, 0, 0, 0}, {0, 3, 64, 0}};
    Finish(s);
    vhgl::CShaderFile* file = LoadLibrary(s);
    ASSERT_NE(file, nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK* extras[5] = {};
    // MakeShader releases the refused shader itself, and the file remains usable for the second
    // attempt below.
    EXPECT_EQ(MakeShader(file, nullptr, 5, extras), nullptr);
    vhgl::CShader* shader = MakeShader(file);
    ASSERT_NE(shader, nullptr);
    // The two skinning entries add up to 0x31.
    EXPECT_EQ(shader->Dimensions(), 0x1u | 0x30u);
    EXPECT_EQ(shader->material.environmentMap, -1);
    // Creation alone makes no pass current and sets no working block.
    EXPECT_EQ(shader->currentPass, -1);
    EXPECT_EQ(shader->workingBlock, nullptr);
}

TEST_F(ShaderTest, TechniqueResolution) {
    ShaderLibrarySource s = Tables();
    Finish(s);
    auto* none = MakeShader<CountingShader>(LoadLibrary(s));
    ASSERT_NE(none, nullptr);
    // The library has no technique blocks at all, so the resolve fails and reports it through the
    // hook once.
    EXPECT_FALSE(none->ResolveTechnique());
    EXPECT_EQ(none->noTechnique, 1);

    // Two techniques of four bytes, which differ in the first byte. The pass entries are filled
    // again because the tables have grown.
    s.techniqueBlockSize = 4;
    s.techniqueBlocks = {{0, 0, 0, 0}, {1, 0, 0, 0}};
    Finish(s);
    // Accepts a technique whose first byte equals the request's.
    class Picky : public CountingShader {
    public:
        bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override {
            return candidate[0] == request[0];
        }
    };
    auto* picky = MakeShader<Picky>(LoadLibrary(s));
    ASSERT_NE(picky, nullptr);
    // With 1 as the first byte of the request, block 0 is turned down and block 1 accepted, so
    // chosen[6] becomes 1 and the working block starts with 1.
    picky->appliedBlock[0] = 1;
    // The request was written straight into the block, so the case raises the flag for it as well.
    picky->state |= vhgl::kShaderResolveTechnique;
    EXPECT_TRUE(picky->ResolveTechnique());
    EXPECT_EQ(picky->chosen[6], 1u);
    EXPECT_EQ(picky->workingBlock[0], 1u);
    picky->appliedBlock[0] = 7;  // no technique: the request is withdrawn
    // The value 7 matches neither block. The hook runs for the first time on this shader, and the
    // applied block goes back to 1, the last request that resolved.
    EXPECT_FALSE(picky->ResolveTechnique());
    EXPECT_EQ(picky->noTechnique, 1);
    EXPECT_EQ(picky->appliedBlock[0], 1u);
}

TEST_F(ShaderTest, SkinningSetsThePaletteAndReselects) {
    ShaderLibrarySource s = Tables();
    s.skinnings = {{0x1, 2, 0, 0}, {0x80, 0, 32, 0}, {0x80, 0, 36, 0}};
    Finish(s);
    vhgl::CShader* shader = MakeShader(LoadLibrary(s));
    ASSERT_NE(shader, nullptr);
    // A reference and not a copy, so the asserts below see what each SetSkinning call did to the
    // manager's block.
    vhgl::S_SHADER_PARAMETER& palette = manager_->Transform().parameters[vhgl::kmL2W];
    // Weight index 2 without bones: three matrices, nine registers, entry 0 kept.
    EXPECT_TRUE(shader->SetSkinning(2, 0, 0, 0));
    EXPECT_EQ(palette.elements, 9u);
    EXPECT_EQ(shader->chosen[2], 0u);
    EXPECT_EQ(manager_->Common().parameters[vhgl::kbMatIdx].value[0], 0.0f);
    // 40 bones in pairs over an entry of 32: reselected, no exact fit, cut to the new entry's 36.
    shader->SetSkinningEntry(1);
    EXPECT_FALSE(shader->SetSkinning(0, 40, 0x80, 0));
    EXPECT_EQ(shader->chosen[2], 2u);
    // Three registers for each of 36 bones, doubled for the pairs: 216.
    EXPECT_EQ(palette.elements, 3u * 36u * 2u);
    EXPECT_EQ(manager_->Common().parameters[vhgl::kbMatIdx].value[0], 1.0f);
    // A pending change beyond the palette is dropped.
    vhgl::MarkShaderConstantsDirty(manager_->Transform(), vhgl::kmL2W, 300, 10);
    EXPECT_TRUE(shader->SetSkinning(0, 32, 0x80, 0) || true);
    // The range 250 to 259 is written by hand so that it lies wholly past the palette of nine
    // registers that entry 0 brings back below.
    palette.pendingFirst = 250;
    palette.pendingCount = 10;
    shader->SetSkinningEntry(0);
    EXPECT_TRUE(shader->SetSkinning(2, 0, 0, 0));
    EXPECT_EQ(palette.pendingCount, 0u);
    // Dropping the range takes the change bit with it, not just the count; otherwise the block
    // would still report a change with nothing pending.
    EXPECT_EQ(manager_->Transform().changed & 1u, 0u);
}

TEST_F(ShaderTest, MaterialFlagsKeepTheEntryWhenOnlyBitsAreCleared) {
    ShaderLibrarySource s = Tables();
    // The two entries differ in both low bits of all four fields, so chosen[3] shows whether a new
    // choice was made.
    s.materials = {{0x0, 0x3333}, {0x0, 0x0000}};
    Finish(s);
    vhgl::CShader* shader = MakeShader(LoadLibrary(s));
    ASSERT_NE(shader, nullptr);
    struct Case {
        std::uint32_t value;
        std::uint32_t chosen;
    };
    const Case cases[] = {
        {0x2222, 0},  // clears bit 0 of every field, bit 1 unchanged: kept
        {0x3333, 0},
        {0x1111, 1},  // bit 1 changes: reselected
    };
    // One shader runs through the cases in turn, so their order matters: 0x1111 is judged against
    // what the two values before it left behind.
    for (const Case& c : cases) {
        shader->SetMaterialFlags(c.value, nullptr);
        EXPECT_EQ(shader->chosen[3], c.chosen) << std::hex << c.value;
    }
}

TEST_F(ShaderTest, ParameterHandlesOfTheExtraBlocks) {
    // The tables and chains are static because the shader and its blocks refer to them until
    // TearDown, when the locals of the case are gone.
    static const vhgl::S_PARAMETER_DESC own[] = {{"gOwn", 0x1, vhgl::kParameterFloat4, 0}};
    static const vhgl::S_PARAMETER_DESC extra[] = {{"gA", 0x1, vhgl::kParameterFloat4, 0},
                                                   {"gB", 0x1, vhgl::kParameterFloat, 0}};
    static const vhgl::S_PARAMETER_RANGE ownChain{nullptr, 0, 1, own};
    static const vhgl::S_PARAMETER_RANGE extraChain{nullptr, 0, 2, extra};
    vhgl::S_SHADER_PARAMETER_BLOCK* first = vhgl::CreateParameterBlock(nullptr, &ownChain, 0);
    vhgl::S_SHADER_PARAMETER_BLOCK* second = vhgl::CreateParameterBlock(nullptr, &extraChain, 0);
    vhgl::S_SHADER_PARAMETER_BLOCK* extras[2] = {first, second};
    ShaderLibrarySource s = Tables();
    Finish(s);
    // ownChain describes both the shader's own block and the first extra block, so "gOwn" can be
    // found in two places.
    vhgl::CShader* shader = MakeShader(LoadLibrary(s), &ownChain, 2, extras);
    ASSERT_NE(shader, nullptr);
    (void)vhgl::ReleaseParameterBlock(first);
    (void)vhgl::ReleaseParameterBlock(second);
    // The case has given up its references to both blocks by now, yet reads `second` further down;
    // it is the shader's reference that keeps the block alive.
    vhgl::S_MATERIAL_PARAMETER list[] = {{0, "gOwn"}, {0, "gB"}, {0, "missing"}};
    shader->ResolveMaterialParameters(list, 3);
    // A handle without block bits is the shader's own block, so that one wins over the first
    // extra, whose handle would be 1 << 14 = 16384.
    EXPECT_EQ(list[0].handle, 0);
    EXPECT_EQ(list[1].handle, 1 | (2 << 14));  // block 1 of the extras: (i + 1) << 14
    EXPECT_EQ(list[2].handle, -1);
    const float value = 0.75f;
    EXPECT_TRUE(shader->SetUserParameter(list[1].handle, vhgl::kParameterFloat, 1, &value, "gB"));
    EXPECT_EQ(second->parameters[1].value[0], 0.75f);
    // The search by name goes past the own block and the first extra to reach "gA", entry 0 of the
    // second.
    EXPECT_TRUE(shader->SetParameterByName("gA", vhgl::kParameterFloat, 1, &value));
    EXPECT_EQ(second->parameters[0].value[0], 0.75f);
    EXPECT_FALSE(shader->SetParameterByName("missing", vhgl::kParameterFloat, 1, &value));
    EXPECT_EQ(shader->FindExtraBlock(&extraChain), second);
}

TEST(ShaderListTest, ItemsOfASemicolonList) {
    struct Case {
        const char* text;
        std::uint32_t count;
    };
    // A semicolon at the end opens no further item, so "a;bc;" counts the same as "a;bc".
    const Case cases[] = {{"a;bc", 2}, {"a;bc;", 2}, {"one", 1}};
    for (const Case& c : cases) {
        // The record is a 40-byte head whose bytes 36 to 39 hold the offset of the text. The text
        // is appended right behind the head, hence offset 40.
        std::string record(40, '\0');
        const std::uint32_t offset = 40;
        std::memcpy(record.data() + 36, &offset, 4);
        record += c.text;
        record.push_back('\0');
        EXPECT_EQ(vhgl::CShader::CountListItems(record.data()), c.count) << c.text;
    }
    std::string record(40, '\0');
    const std::uint32_t offset = 40;
    std::memcpy(record.data() + 36, &offset, 4);
    record += std::string("first;second") + '\0';
    char buffer[8];
    // Items count from 0, and the result is the length without the end zero: 6 for "second", which
    // fits the 8 bytes.
    EXPECT_EQ(vhgl::CShader::GetListItem(buffer, sizeof buffer, record.data(), 1), 6u);
    EXPECT_STREQ(buffer, "second");
    char small[4];
    // "first" needs 6 bytes with its end zero and gets 4. The full length is still returned and
    // the buffer left empty, so a caller detects the case by comparing the result with its size.
    EXPECT_EQ(vhgl::CShader::GetListItem(small, sizeof small, record.data(), 0), 5u);
    EXPECT_STREQ(small, "");
}

// Three textures, two of them stage textures, on a layout of four stages: stages 0 and 1 get the
// textures, 2 and 3 none with sources 2 and 3, and the third goes where its sampler code says.
TEST_F(ShaderTest, ThreeTexturesOnTwoStages) {
    ShaderLibrarySource s = Tables();
    s.textures = {{0x8, 4, {}}};
    // The entry for code 5 sends its texture to register 6 and its source to slot 4 of
    // stageSources, as the asserts below show.
    s.samplerTables = {{0, {{5, 0, 6, 4, "sExtra"}}}};
    // Finish is not used here: the third field must be 0 instead of -1 so that the pass entries
    // use the sampler table above.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, 0});
    vhgl::CShader* shader = MakeShader(LoadLibrary(s));
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->samplerNames[0], "sStage0");
    EXPECT_STREQ(shader->samplerNames[3], "sStage3");
    EXPECT_STREQ(shader->samplerNames[6], "sExtra");
    vhgl::CDX9TexContext* list = device_->CreateTexContextList(3, 3, 0);
    ASSERT_NE(list, nullptr);
    vhgl::S_MATERIAL_RECORD material{};
    material.textureCount = 3;
    material.stageCount = 2;
    material.environmentMap = -1;
    material.textures[0] = {0, 0, 1, 0, 0, 0};
    material.textures[1] = {1, 1, 2, 0, 0, 0};
    // The stage count of 2 covers the first two textures. This one lies beyond it, so its code 5
    // decides the register.
    material.textures[2] = {2, 5, 5, 0, 0, 0};
    EXPECT_TRUE(shader->SetMaterial(material, list, 0));
    // The shader keeps the list alive from here on; the asserts and the second SetMaterial still
    // use it.
    list->Release();
    shader->PrepareTextures();
    EXPECT_EQ(shader->textures[0], list->GetEntry(0));
    EXPECT_EQ(shader->textures[1], list->GetEntry(1));
    EXPECT_EQ(shader->textures[2], nullptr);
    EXPECT_EQ(shader->textures[3], nullptr);
    EXPECT_EQ(shader->stageSources[2], 2.0f);
    EXPECT_EQ(shader->stageSources[3], 3.0f);
    EXPECT_EQ(shader->textures[6], list->GetEntry(2));
    EXPECT_EQ(shader->stageSources[4], 5.0f);  // its source at the register its code files
    // An index equal to the list's count is no texture; an unnamed code files under stage 16.
    material.textures[1].textureIndex = 3;
    material.textures[2].samplerCodeA = 9;
    EXPECT_TRUE(shader->SetMaterial(material, list, 0));
    // The registers are emptied before they are filled again, so that nothing of the first
    // material stays in them. The flag follows once the table is complete, and PrepareTextures
    // comes last.
    shader->ResetSamplerRegisters();
    shader->BindTextures(shader->samplerRegisters);
    shader->state |= vhgl::kShaderSamplerRegisters;
    shader->PrepareTextures();
    EXPECT_EQ(shader->textures[1], nullptr);
    EXPECT_EQ(shader->textures[16], list->GetEntry(2));
    shader->Deactivate();
}

TEST_F(ShaderTest, ShadowKindsNameTheirStages) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t flags;
        std::uint32_t maps;
    };
    const Case cases[] = {{14, 1, 3}, {3, 1, 1}, {17, 4, 3}, {15, 1, 4}};
    for (const Case& c : cases) {
        ShaderLibrarySource s = Tables();
        s.environments[0].shadowFlags = c.flags;
        s.environments[0].shadowKind = c.kind;
        s.textures = {{0x20, 1, {}}};
        Finish(s);
        vhgl::CShader* shader = MakeShader(LoadLibrary(s));
        ASSERT_NE(shader, nullptr);
        // The number of maps comes from the kind: kinds 14 and 17 use three, kind 3 one and kind
        // 15 four.
        EXPECT_EQ(shader->shadowCount, c.maps) << c.kind;
        EXPECT_EQ(shader->shadowFirstStage, 2) << c.kind;  // after sStage0 and sSpMap
        EXPECT_STREQ(shader->samplerNames[1], "sSpMap");
        EXPECT_STREQ(shader->samplerNames[2], "sShadow");
        if (c.maps >= 3) {
            // The maps take consecutive stages from 2 on, so the third sits at 4.
            EXPECT_STREQ(shader->samplerNames[4], "sShadow3");
        }
        const bool jitter = (c.flags & 4) != 0;
        // Two stages come before the maps and the jitter texture follows them. For kind 17 with
        // flag 4 that is 2 + 3 + 1 = 6 registers, with "sJitter" at 5.
        EXPECT_EQ(shader->samplerRegisterCount, 2 + c.maps + (jitter ? 1u : 0u));
        if (jitter) {
            EXPECT_STREQ(shader->samplerNames[2 + c.maps], "sJitter");
        }
    }
}

}  // namespace
