// The library's accessory creators and the single-feature accessories: the registry and its
// order, required options, the chain of a decorated shader, and each family's worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/device/texture_context.h"
#include "engine/shader/material_accessories.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/tex_animation_accessory.h"
#include "engine/system/matrix.h"
#include "tools/databuild/accessory_textures.h"
#include "tests/engine/accessory_fixture.h"

namespace {

using zorel::test::AccessoryRecord;
using zorel::test::AccessoryTest;
using zorel::test::Options;

// The four options EnvMap refuses to do without; dropping RGBS alone makes creation fail in the
// required-options test. The Fresnel test copies the list and appends OldFresnel to it, so keep
// OldFresnel out of this list: options take their first occurrence, and an entry here would win
// over the appended one.
const Options kEnvOptions = {{"MapType", 0}, {"Reflection", 1}, {"Transform", 0}, {"RGBS", 0}};

TEST_F(AccessoryTest, LibraryCreatorsAreRegisteredInOrderAndFoundByName) {
    // Starts at 0 and is compared with a strict greater-than, so the first creator must have a
    // number of at least 1 and two creators can't share one.
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < vhgl::kLibraryAccessoryCount; ++i) {
        const char* name = vhgl::LibraryAccessoryName(i);
        const std::string record = AccessoryRecord(name);
        // The lookup takes the bytes of a whole accessory record, not a bare name, so a record is
        // built for each name first. The later tests pass an accessory's own record the same way.
        const vhgl::CShaderAccessoryCreator* c = vhgl::FindShaderAccessoryCreator(record.data());
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->Name(), name);
        EXPECT_GT(c->RegistrationNumber(), last) << name << " registered out of order";
        last = c->RegistrationNumber();
    }
    EXPECT_STREQ(vhgl::LibraryAccessoryName(0), "EnvMap");
    EXPECT_STREQ(vhgl::LibraryAccessoryName(5), "TexAnimationColor0");
    EXPECT_STREQ(vhgl::LibraryAccessoryName(16), "TexAnimationOcclusionMap");
    EXPECT_STREQ(vhgl::LibraryAccessoryName(20), "Rim");

    // A creator that left the list (or never was in it) changes nothing when it goes.
    std::vector<const vhgl::CShaderAccessoryCreator*> before;
    for (const auto* c = vhgl::FirstShaderAccessoryCreator(); c != nullptr; c = c->Next()) before.push_back(c);
    {
        // The stray is built first and then outlives the clearing and the fresh registration, so
        // its destructor runs at the closing brace while the list holds the library creators. The
        // second walk has to come after that brace, or it would not see what the destructor did to
        // the list.
        vhgl::CRimLightingAccessoryCreator stray;
        vhgl::ClearShaderAccessoryCreators();
        vhgl::RegisterLibraryShaderAccessories();
    }
    std::vector<const vhgl::CShaderAccessoryCreator*> after;
    for (const auto* c = vhgl::FirstShaderAccessoryCreator(); c != nullptr; c = c->Next()) after.push_back(c);
    // The vectors hold pointers, so equality asks for the same creator objects in the same order,
    // not just for equal names.
    EXPECT_EQ(after, before);
}

// Each row says whether a creator accepts its options; a refusal shows as a null rig. Neighbouring
// rows mostly differ in one option, which pins the cause: NormalMapBlend is refused without
// SpecularMap and made once it is added. Billboard with Type 12 or -1 is refused although S3D is
// present, so there it is the value of Type that counts.
TEST_F(AccessoryTest, RequiredOptionsAndTheirAbsence) {
    struct Case {
        const char* name;
        Options options;
        bool made;
    };
    const Case cases[] = {
        {"EnvMap", kEnvOptions, true},
        {"EnvMap", {{"MapType", 0}, {"Reflection", 1}, {"Transform", 0}}, false},
        {"PatternMap", {{"MapType", 5}}, true},
        {"PatternMap", {}, false},
        {"Rim", {{"Target", 1}}, true},
        {"Rim", {}, false},
        {"DetailMap", {{"Mirror", 1}, {"TexCoord", 1}}, false},
        {"NormalMapBlend", {{"Mirror", 0}, {"TexCoord", 0}, {"Compress", 0}}, false},
        {"NormalMapBlend", {{"Mirror", 0}, {"TexCoord", 0}, {"SpecularMap", 1}, {"Compress", 0}}, true},
        {"Billboard", {}, false},
        {"Billboard", {{"Type", 12}, {"S3D", 0}}, false},
        {"Billboard", {{"Type", -1}, {"S3D", 0}}, false},
        {"Billboard", {{"Type", 1}, {"Switch", 1}}, false},  // S3D is read once Switch is there
        {"Billboard", {{"Type", 0}}, true},                  // no Switch: no S3D needed
        {"Billboard", {{"Type", 4}}, false},                 // from Type 3 on, S3D is always read
        {"BillboardShadow", {{"Type", 9}, {"S3D", 1}}, true},
        {"EmiMap", {}, true},
        {"TexAnimationShader2", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rig = Make(c.name, c.options);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. Accessory names
        // repeat between rows, so the traced name alone does not single out a row.
        EXPECT_EQ(rig != nullptr, c.made);
    }
}

TEST_F(AccessoryTest, OptionsTakeTheirFirstOccurrence) {
    // Mirror is given twice, 1 first and 0 last. The flags checked below belong to the leading 1;
    // the trailing 0 must have no effect.
    auto* rig = Make("DetailMap", {{"Mirror", 1}, {"TexCoord", 1}, {"Compress", 4}, {"Mirror", 0}});
    ASSERT_NE(rig, nullptr);
    // The cast is unchecked and holds because the rig was made under the name DetailMap.
    EXPECT_EQ(static_cast<vhgl::CDetailMapAccessory*>(rig->accessory)->flags, 0x25u);
    EXPECT_EQ(rig->Value(0)[0], 1.0f);
    EXPECT_EQ(rig->block->parameters[0].storage, vhgl::kParameterInline);
    // A material write that keeps the value inline passes through untouched.
    (void)vhgl::StoreX(*rig->block, 0, 4.0f);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(0)[0], 4.0f);
    // A NaN scale is made inline again and stays marked.
    rig->block->changed = 0;
    (void)vhgl::StoreX(*rig->block, 0, std::numeric_limits<float>::quiet_NaN());
    // Exactly bit 0, the bit of parameter 0, is set before the update, so the mark seen afterwards
    // does not depend on what the store did to the mask. The check looks at the mark and not at
    // the value because NaN compares unequal even to itself.
    rig->block->changed = 1;
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_TRUE(rig->Changed(0));
}

// One record of every creator: measured, built, chained from index 0 (the plain shader has no
// node of its own) in record order, each node after the one before.
TEST_F(AccessoryTest, ADecoratedShaderChainsOneAccessoryOfEachCreator) {
    // The source gets one environment and twenty records: eight required ones with options, then
    // twelve texture animations without the required flag. The same object is reused at the end
    // with a single record that its creator refuses.
    databuild::ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    const std::vector<std::pair<std::string, Options>> records = {
        {"EnvMap", {{"MapType", 0}, {"Reflection", 0}, {"Transform", 1}, {"RGBS", 1}}},
        {"PatternMap", {{"MapType", 0}}},
        {"DetailMap", {{"Mirror", 0}, {"TexCoord", 0}, {"Compress", 0}}},
        {"Billboard", {{"Type", 1}, {"Switch", 4}, {"S3D", 0}}},
        {"BillboardShadow", {{"Type", 4}, {"Switch", 4}, {"S3D", 0}}},
        {"EmiMap", {}},
        {"NormalMapBlend", {{"Mirror", 0}, {"TexCoord", 0}, {"SpecularMap", 0}, {"Compress", 0}}},
        {"Rim", {{"Target", 0}}},
    };
    std::uint32_t expectedCount = 0;
    for (const auto& [name, options] : records) {
        databuild::ShaderAccessorySource a{name, vhgl::kAccessoryRequired, {}};
        for (const auto& [key, value] : options) a.options.emplace_back(key, value);
        s.accessories.push_back(a);
    }
    for (std::uint32_t k = 0; k < vhgl::kTexAnimationKindCount; ++k) {
        s.accessories.push_back({vhgl::TexAnimationName(k), 0, {}});
    }
    // The entry count is worked out from the source itself, so the environments and accessories
    // have to be filled in before this line.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    vhgl::CShaderFile* file = LoadLibrary(s);
    ASSERT_NE(file, nullptr);
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;
    // Measuring comes before building: bytes sizes the allocation below, and count is what the
    // sizing pass reserves in parameters, which can be more than the chain ends up using.
    ASSERT_TRUE(vhgl::MeasureShaderAccessories(*file, &count, &bytes));
    // 7 + 4 + 1 + (2 + 2) + (2 + 2: Switch counted for Type 4 too) + 5 + 2 + 3 + 12 x 2
    expectedCount = 7 + 4 + 1 + 4 + 4 + 5 + 2 + 3 + 24;
    // The sum is 54. The built chain further down comes to 52, so this figure is an upper bound
    // for the chain and not its length.
    EXPECT_EQ(count, expectedCount);

    using Shader = vhgl::CShaderDecorator<vhgl::CShader>;
    vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
    // Rounds the shader's size up to a multiple of 16; a size of 100 would become 115 & ~15 = 112.
    // As the block itself is 16-byte aligned, the first accessory placed at memory + head is
    // aligned too.
    const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
    // One allocation holds the shader and, behind it, its accessories. That is why the shader is
    // constructed in place and is handed the allocator the block came from before anything else is
    // done with it.
    auto* memory = static_cast<std::uint8_t*>(
        allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
    auto* shader = new (memory) Shader();
    shader->allocator = allocator;
    // Builds the accessories in place behind the shader and stores the head of their list in it.
    // The ranges can be chained only after this, since the next call walks that list.
    ASSERT_TRUE(vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories));
    // Null as the starting point means no range comes before the accessories, so numbering begins
    // at 0. The result is the last node, and the others are reached through previous.
    const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader->accessories, nullptr);
    // Walk back to the first node: it starts at 0 and has no node before it.
    const vhgl::S_PARAMETER_RANGE* node = chain;
    // Counts the last node up front, because the loop adds one for each step back and stops on the
    // first node without counting it.
    std::uint32_t nodes = 1;
    while (node->previous != nullptr) {
        // Each range must start where the one before it ends, which rules out gaps and overlaps: a
        // node at 7 with 4 parameters puts the next one at 11.
        EXPECT_EQ(node->first, node->previous->first + node->previous->count);
        node = node->previous;
        ++nodes;
    }
    EXPECT_EQ(node->first, 0u);
    // The three lookups start from the last node and must reach back to the first ones. EnvMap has
    // seven parameters, so cRl sits at 0 and mW2E at 6, and mW2Pt of the next record follows at 7.
    EXPECT_EQ(vhgl::FindParameter(chain, "cRl"), 0);
    EXPECT_EQ(vhgl::FindParameter(chain, "mW2E"), 6);
    EXPECT_EQ(vhgl::FindParameter(chain, "mW2Pt"), 7);
    // Eight listed records plus twelve texture animations give 20 accessories; EnvMap adds a
    // second node because it was made with Transform 1.
    EXPECT_EQ(nodes, 20u + 1u) << "the transform form has two nodes";
    // The Type 4 billboard reserves two where the sizing counted four.
    EXPECT_EQ(vhgl::ChainParameterCount(chain), expectedCount - 2);
    // The accessories lie at 16-byte steps in record order.
    std::uint8_t* at = memory + head;
    std::uint32_t i = 0;
    for (vhgl::CShaderAccessory* a = shader->accessories; a != nullptr; a = a->next, ++i) {
        EXPECT_EQ(reinterpret_cast<std::uint8_t*>(a), at);
        const vhgl::CShaderAccessoryCreator* c = vhgl::FindShaderAccessoryCreator(a->record);
        // Advances by the creator's own size for this record, rounded up to 16, which must agree
        // with the step the builder used. An accessory whose reported size differs from the space
        // it was given shows up as a wrong address at the next one.
        at += (c->GetSize(a->record) + 15) & ~15u;
    }
    EXPECT_EQ(i, 20u);
    // Static storage keeps the 8 KB off the stack and valid for longer than the shader that is
    // created on it.
    alignas(16) static std::uint8_t own[8192];
    vhgl::S_BINDING_TABLE* none[1] = {};
    ASSERT_TRUE(shader->Create(device_, allocator, file, own, sizeof own, chain, 0, nullptr, none, none, nullptr, nullptr));
    EXPECT_NE(shader->FindAccessory("Rim"), nullptr);
    EXPECT_NE(shader->FindAccessory("TexAnimationOcclusionMap"), nullptr);
    shader->Release();

    // A required record whose creator refuses it fails the build.
    s.accessories = {{"Rim", vhgl::kAccessoryRequired, {}}};
    // Loading still succeeds, as the library file does not judge the options. The refusal comes
    // when the accessories are created, and since the record is marked required it fails the whole
    // call instead of being skipped.
    vhgl::CShaderFile* refused = LoadLibrary(s);
    ASSERT_NE(refused, nullptr);
    alignas(16) std::uint8_t scratch[256];
    vhgl::CShaderAccessory* chainHead = nullptr;
    EXPECT_FALSE(vhgl::CreateShaderAccessories(scratch, *refused, 0, nullptr, &chainHead));
}

// ---------------------------------------------------------------------------------------------
// EnvMap

TEST_F(AccessoryTest, EnvMapFresnelTerms) {
    // The f0 column is ((n - 1) / (n + 1)) squared, or unsquared with OldFresnel, and its fourth
    // component is 1 / n. Here n is the index's fourth component: 1.5 gives (0.5 / 2.5)^2 = 0.04.
    // In the rows where that component is 1 the expected values follow from 1.4, the index of the
    // other three: 0.4 / 2.4 = 0.1666667, squared 0.0277778. The reciprocal's first three
    // components are taken one by one, and its fourth is again 1 / n.
    struct Case {
        float index[4];
        bool oldFresnel;
        float f0[4];
        float reciprocal[4];
    };
    const Case cases[] = {
        {{1.4f, 1.4f, 1.4f, 1.0f}, false, {0.0277778f, 0.0277778f, 0.0277778f, 0.7142857f},
         {0.7142857f, 0.7142857f, 0.7142857f, 0.7142857f}},
        {{1.4f, 1.4f, 1.4f, 1.0f}, true, {0.1666667f, 0.1666667f, 0.1666667f, 0.7142857f},
         {0.7142857f, 0.7142857f, 0.7142857f, 0.7142857f}},
        {{2.0f, 3.0f, 4.0f, 1.5f}, false, {0.04f, 0.04f, 0.04f, 0.6666667f}, {0.5f, 0.3333333f, 0.25f, 0.6666667f}},
    };
    for (const Case& c : cases) {
        Options options = kEnvOptions;
        options.emplace_back("OldFresnel", c.oldFresnel ? 1 : 0);
        auto* rig = Make("EnvMap", options);
        ASSERT_NE(rig, nullptr);
        (void)vhgl::StoreXYZW(*rig->block, vhgl::CEnvMapAccessory::kRefIdx, c.index[0], c.index[1], c.index[2],
                              c.index[3]);
        // Sets the index's changed bit by hand, as the terms are recomputed only when it is set.
        // The second half of the loop relies on the same rule from the other side.
        rig->block->changed |= 1u << vhgl::CEnvMapAccessory::kRefIdx;
        rig->accessory->UpdateParameters(rig->shader);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(rig->Value(vhgl::CEnvMapAccessory::kF0)[k], c.f0[k], 1e-6f) << k;
            EXPECT_NEAR(rig->Value(vhgl::CEnvMapAccessory::kRRefIdx)[k], c.reciprocal[k], 1e-6f) << k;
        }
        // An unchanged index is not looked at again, whatever cF0 holds now.
        rig->block->changed = 0;
        (void)vhgl::StoreXYZW(*rig->block, vhgl::CEnvMapAccessory::kF0, 9.0f, 9.0f, 9.0f, 9.0f);
        // The mask is cleared again after the store, so the update starts with nothing marked. The
        // 9 left in cF0 and the mask still at 0 then show that the update neither recomputed nor
        // wrote anything.
        rig->block->changed = 0;
        rig->accessory->UpdateParameters(rig->shader);
        EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kF0)[0], 9.0f);
        EXPECT_EQ(rig->block->changed, 0u);
    }
}

TEST_F(AccessoryTest, EnvMapReflectionTakesTheTexturesScale) {
    auto* rig = Make("EnvMap", kEnvOptions);
    ASSERT_NE(rig, nullptr);
    // The list starts with one reference, the test's own. The tagged block written into its area
    // takes 12 bytes: four of header, the flag at 4 and the scale at 8.
    vhgl::CDX9TexContext* list = device_->CreateTexContextList(1, 1, 12);
    ASSERT_NE(list, nullptr);
    vhgl::S_DX9_GD_TEX_CTX_LIST* entries = list->GetList();
    std::uint8_t* area = entries->area;
    const float scale = 2.5f;
    const std::uint32_t flag = 1;
    area[0] = 0, area[1] = 0, area[2] = 2, area[3] = 1;  // key 0, two words, the last block
    std::memcpy(area + 4, &flag, 4);
    std::memcpy(area + 8, &scale, 4);
    entries->entries[0].parameters = area;
    // Routes sampler code 6, the environment texture, to stage 3, which is why textures[3] is the
    // slot watched below.
    rig->shader.samplerRegisters.a[6].stage = 3;
    (void)vhgl::StoreXYZW(*rig->block, vhgl::CEnvMapAccessory::kRefl, 0.5f, 0.25f, 1.0f, 1.0f);

    // No texture at all: cRl stays, the environment stage gets nothing.
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[0], 1.4f);

    // The entry is passed as null with a valid list, and the list's first entry ends up on the
    // stage. The accessory takes its own reference, hence the count of 2; the following call with
    // code 7 must neither replace the texture nor drop that reference.
    rig->accessory->SetTexture(6, list, nullptr, rig->shader);
    rig->accessory->SetTexture(7, nullptr, nullptr, rig->shader);  // not its kind
    EXPECT_EQ(list->GetRefCount(), 2);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->shader.textures[3], list->GetEntry(0));
    // cRl takes its first component from cRefl and its fourth from the texture's scale: (0.5, ...,
    // 2.5).
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[0], 0.5f);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[3], 2.5f);

    // The flag clear: scale 1.
    const std::uint32_t off = 0;
    std::memcpy(area + 4, &off, 4);
    // The 2.5 is still in the block, but with the flag word at 0 it is ignored.
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[3], 1.0f);

    // A material environment texture wins: the own texture is neither placed nor read.
    rig->shader.textures[3] = nullptr;
    rig->shader.material.textureCount = 1;
    // The same sampler code in the material is enough to make the own texture step aside, even
    // though the index leads to no texture.
    rig->shader.material.textures[0].samplerCodeA = 6;
    rig->shader.material.textures[0].textureIndex = 5;  // outside the (absent) list: no texture
    (void)vhgl::StoreXYZW(*rig->block, vhgl::CEnvMapAccessory::kRl, 7.0f, 7.0f, 7.0f, 7.0f);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->shader.textures[3], nullptr);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[3], 7.0f) << "no texture: cRl not updated";
    // The destructor is called directly, so the pointer is cleared at once to keep the dead object
    // from being reached through the rig. The test's own reference is the last one and goes with
    // Release.
    rig->accessory->~CShaderAccessory();
    rig->accessory = nullptr;
    EXPECT_EQ(list->GetRefCount(), 1) << "the accessory gave its reference back";
    list->Release();
}

// ---------------------------------------------------------------------------------------------
// PatternMap

TEST_F(AccessoryTest, PatternProjectionRows) {
    struct Case {
        float p[4];
        float row2[4];
    };
    const Case cases[] = {{{0, 0, 1, 0}, {0, 0, 1, 0}}, {{0, 0, -1, 0}, {0, 0, -1, 0}}};
    for (const Case& c : cases) {
        vhgl::S_MATRIX m = {};
        // A pattern 2 by 2 in size without offset scales by -1/2 and shifts by 0.5. A point at x =
        // 1 lands on 1 * -0.5 + 0.5 = 0 and one at x = -1 on 1, so the area around the origin
        // covers 0 to 1 with both axes flipped. The plane appears only in the third row, where its
        // sign carries over.
        vhgl::BuildPatternProjection(m, c.p, vhgl::MatrixIdentity(), 2.0f, 2.0f, 0.0f, 0.0f);
        const float expected[4][4] = {{-0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {c.row2[0], c.row2[1], c.row2[2], c.row2[3]},
                                      {0.5f, 0.5f, 0, 1}};
        for (int r = 0; r < 4; ++r) {
            // EXPECT_FLOAT_EQ treats 0 and -0 as equal, so the sign of a zero produced by the
            // negative scale does not matter.
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m.m[r][k], expected[r][k]) << r << "," << k;
        }
    }
}

TEST_F(AccessoryTest, PatternMapPlacesItsTextureAndFollowsThePlaneRows) {
    auto* rig = Make("PatternMap", {{"MapType", 0}});
    ASSERT_NE(rig, nullptr);
    auto* pattern = static_cast<vhgl::CPatternMapAccessory*>(rig->accessory);
    EXPECT_EQ(rig->Value(vhgl::CPatternMapAccessory::kPtn)[0], 1.0f);
    // The parameter points straight at the accessory's own matrix instead of holding a copy, so
    // the accessory has to stay alive and in place as long as the block is used.
    EXPECT_EQ(rig->block->parameters[vhgl::CPatternMapAccessory::kW2Pt].data, &pattern->worldToPattern);
    rig->shader.samplerRegisters.a[7].stage = 2;
    // A made-up non-null pointer that must not be dereferenced. It is there so that the null found
    // afterwards has to come from the update.
    rig->shader.textures[2] = reinterpret_cast<const vhgl::S_DX9_GD_TEX_CTX*>(1);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->shader.textures[2], nullptr) << "no pattern given: null is written";
    pattern->planes[0][0] = 0.25f;
    pattern->planes[0][1] = 0.75f;
    // The planes were written directly, behind the block's back, so the change has to be marked by
    // hand before the update can carry the first row's values over to the derived parameter.
    vhgl::MarkShaderConstantsDirty(*rig->block, vhgl::CPatternMapAccessory::kPtnPlSub, 0, 2);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(vhgl::CPatternMapAccessory::kPtn1)[0], 0.25f);
    EXPECT_EQ(rig->Value(vhgl::CPatternMapAccessory::kPtn1)[1], 0.75f);
}

// ---------------------------------------------------------------------------------------------
// EmiMap and Rim

TEST_F(AccessoryTest, EmissivePhases) {
    struct Case {
        float range[2];
        float start;
        float frequency;
        float clock;  // seconds into the period
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        {{1, 1}, 0.0f, 1.0f, 0.3f, 1.0f, 0.0f},     // defaults: always 1
        {{0, 2}, 0.0f, 1.0f, 0.0f, 2.0f, 0.0f},     // phase 0: the cosine is exactly 1
        {{0, 2}, 0.0f, 1.0f, 0.5f, 0.0f, 2e-3f},    // phase 0.5: about 0
        {{0, 2}, 0.25f, 1.0f, 0.0f, 1.0f, 2e-3f},   // a quarter cycle on: the mean
        {{0, 2}, 0.0f, -1.0f, 0.25f, 1.0f, 2e-3f},  // backwards
    };
    for (const Case& c : cases) {
        auto* rig = Make("EmiMap");
        ASSERT_NE(rig, nullptr);
        // The clock lives in the manager's common block, shared by all shaders, not in the rig's
        // own; each case overwrites it before updating.
        vhgl::S_SHADER_PARAMETER_BLOCK& common = manager_->Common();
        (void)vhgl::StoreXYZW(common, vhgl::kvTimer, c.clock, 0.0f, 3600.0f, 0.0f);
        (void)vhgl::StoreXY(*rig->block, vhgl::CEmissiveMapAccessory::kRange, c.range[0], c.range[1]);
        (void)vhgl::StoreX(*rig->block, vhgl::CEmissiveMapAccessory::kStart, c.start);
        (void)vhgl::StoreX(*rig->block, vhgl::CEmissiveMapAccessory::kFrq, c.frequency);
        rig->accessory->UpdateParameters(rig->shader);
        EXPECT_NEAR(rig->Value(vhgl::CEmissiveMapAccessory::kScl)[0], c.expected, c.tolerance)
            << c.range[1] << " " << c.start << " " << c.clock;
    }
}

TEST_F(AccessoryTest, RimPacksItsInputsUnlessTargetTwo) {
    // Each of these targets has the packed parameter built from the separate inputs, whose
    // defaults make all four components 2.
    for (std::int32_t target : {0, 1, 3}) {
        auto* rig = Make("Rim", {{"Target", target}});
        ASSERT_NE(rig, nullptr);
        rig->accessory->UpdateParameters(rig->shader);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(rig->Value(vhgl::CRimLightingAccessory::kRim)[k], 2.0f);
        rig->block->changed = 0;
        (void)vhgl::StoreX(*rig->block, vhgl::CRimLightingAccessory::kSharp, 5.0f);
        rig->accessory->UpdateParameters(rig->shader);
        // The sharpness goes into the fourth component, and the first keeps its earlier value, so
        // changing one input does not disturb the rest.
        EXPECT_EQ(rig->Value(vhgl::CRimLightingAccessory::kRim)[3], 5.0f);
        EXPECT_EQ(rig->Value(vhgl::CRimLightingAccessory::kRim)[0], 2.0f);
    }
    auto* external = Make("Rim", {{"Target", 2}});
    ASSERT_NE(external, nullptr);
    (void)vhgl::StoreXYZW(*external->block, vhgl::CRimLightingAccessory::kRim, 0.5f, 0.5f, 0.5f, 0.5f);
    // With Target 2 the update must leave the packed parameter alone. Packing the default inputs
    // would replace the 0.5 with 2, so the check tells the two apart.
    external->accessory->UpdateParameters(external->shader);
    EXPECT_EQ(external->Value(vhgl::CRimLightingAccessory::kRim)[3], 0.5f) << "left to others";
}

// ---------------------------------------------------------------------------------------------
// NormalMapBlend

TEST_F(AccessoryTest, NormalBlendPlacesTheFirstTwoNormalMapsUnlessABlendTextureExists) {
    const Options options = {{"Mirror", 0}, {"TexCoord", 0}, {"SpecularMap", 0}, {"Compress", 0}};
    auto* rig = Make("NormalMapBlend", options);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->block->parameters[0].dataBytes, 256u);
    EXPECT_TRUE(rig->Changed(0));
    vhgl::CDX9TexContext* list = device_->CreateTexContextList(3, 3, 0);
    ASSERT_NE(list, nullptr);
    rig->shader.textureList = list;
    // Code 3 is filed under stage 5, and the two maps are expected on 4 and 5: the first goes one
    // stage below the register, the second on the register itself.
    rig->shader.samplerRegisters.a[3].stage = 5;
    rig->shader.material.textureCount = 4;
    const std::uint16_t kinds[4] = {1, 3, 3, 3};
    for (std::uint16_t i = 0; i < 4; ++i) {
        rig->shader.material.textures[i].samplerCodeA = kinds[i];
        // The list has three entries, so the fourth material texture reuses index 2 instead of
        // pointing past the end. The first two textures of code 3 are therefore list entries 1 and
        // 2.
        rig->shader.material.textures[i].textureIndex = static_cast<std::uint16_t>(i < 3 ? i : 2);
    }
    rig->shader.textures[6] = nullptr;
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->shader.textures[4], list->GetEntry(1));
    EXPECT_EQ(rig->shader.textures[5], list->GetEntry(2));
    EXPECT_EQ(rig->shader.textures[6], nullptr) << "the third normal map is not placed";

    rig->shader.textures[4] = rig->shader.textures[5] = nullptr;
    // Recoding the last texture as 21 leaves two normal maps in the material, yet neither is
    // placed: one texture of that code turns the placement off. The stages were cleared just
    // before so that a placement would show.
    rig->shader.material.textures[3].samplerCodeA = 21;
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->shader.textures[4], nullptr);
    EXPECT_EQ(rig->shader.textures[5], nullptr);
    // The pointer was set without taking a reference, so it is removed before the list is released
    // and the shader is not left pointing at it.
    rig->shader.textureList = nullptr;
    list->Release();
}

}  // namespace

namespace {

// Fifty decorated shaders of the demo library, each with a chain of accessories: after one
// frame has set everything, a second unchanged frame uploads no constant.
TEST_F(AccessoryTest, AnUnchangedFrameOfFiftyDecoratedShadersUploadsNothing) {
    std::string source;
    {
        std::ifstream in(zorel::test::DemoFolder() + "/shaders/material.txt");
        std::stringstream text;
        text << in.rdbuf();
        source = text.str();
    }
    databuild::ShaderLibrarySource s;
    std::string error;
    ASSERT_TRUE(databuild::ParseShaderLibrarySource(source, zorel::test::DemoFolder() + "/shaders", &s, &error)) << error;
    s.accessories = {
        {"EnvMap", 0, {{"MapType", 0}, {"Reflection", 0}, {"Transform", 1}, {"RGBS", 0}}},
        {"EmiMap", 0, {}},
        {"Rim", 0, {{"Target", 0}}},
        {"TexAnimationColor0", 0, {}},
        {"Billboard", 0, {{"Type", 1}, {"Switch", 4}, {"S3D", 0}}},
        {"NormalMapBlend", 0, {{"Mirror", 0}, {"TexCoord", 0}, {"SpecularMap", 0}, {"Compress", 0}}},
    };
    // The accessories read from the demo source were replaced by the list above, so this has to
    // follow the assignment. All fifty shaders are built from this one file.
    vhgl::CShaderFile* file = LoadLibrary(s);
    ASSERT_NE(file, nullptr);

    vhgl::CCamera camera;
    camera.SetLookAt({0, 1, 5, 1}, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
    vhgl::S_PASS_ENVIRONMENT environment;
    environment.camera = &camera;
    // The manager receives the address of a local, which in turn points at the local camera. Both
    // must outlive the frames, and the environment is taken out again at the end of the test
    // before they go out of scope.
    manager_->SetPassEnvironment(&environment);

    using Shader = vhgl::CShaderDecorator<vhgl::CShader>;
    std::vector<Shader*> shaders;
    for (int i = 0; i < 50; ++i) {
        Shader* shader = MakeDecorated(file);
        ASSERT_NE(shader, nullptr);
        shaders.push_back(shader);
    }
    // A failed ASSERT in here leaves only the lambda, not the test. The calls follow the order a
    // pass needs: activate, begin, commit the constants, end, deactivate.
    auto frame = [&] {
        for (Shader* shader : shaders) {
            ASSERT_TRUE(shader->Activate());
            ASSERT_TRUE(shader->BeginPass(0));
            ASSERT_TRUE(shader->Commit());
            shader->EndPass();
            shader->Deactivate();
        }
    };
    platform::gfx::headless::ClearCalls(PlatformDevice());
    frame();
    EXPECT_GT(ConstantWrites(), 0u) << "the first frame sets the constants";
    // Drops the first frame's calls so that the count below covers the second frame alone. Nothing
    // moves the clock in between, so time-driven values such as the emissive scale come out the
    // same, and switching through the other 49 shaders must not make a shader send its constants
    // again.
    platform::gfx::headless::ClearCalls(PlatformDevice());
    frame();
    EXPECT_EQ(ConstantWrites(), 0u);
    manager_->SetPassEnvironment(nullptr);
}

}  // namespace

namespace {

// The demo accessory kinds: every record made (all are required), and the shader-texture
// animations take the coordinate sets their sampler codes are filed under.
TEST_F(AccessoryTest, TheDemoKindsLibraryBuildsEveryRecordAndFindsTheAnimatedSets) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoAccessoryKindsLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    vhgl::CShaderFile* file = LoadLibrary(bytes);
    ASSERT_NE(file, nullptr);
    auto* shader = MakeDecorated(file);
    ASSERT_NE(shader, nullptr);
    std::uint32_t made = 0;
    for (vhgl::CShaderAccessory* a = shader->accessories; a != nullptr; a = a->next) ++made;
    EXPECT_EQ(made, file->AccessoryCount());
    ASSERT_NE(shader->samplerTable, 0u);
    // The sets are compared after the textures have been bound, so keep this call ahead of the
    // loop.
    shader->BindTextures(shader->samplerRegisters);
    struct Case {
        const char* name;
        std::int32_t set;
    };
    const Case cases[] = {
        {"TexAnimationNormalMap", 1},     {"TexAnimationEmissiveMap", 3},
        {"TexAnimationGlossinessMap", 4}, {"TexAnimationOcclusionMap", 5},  // filed under code 11
        {"TexAnimationShader0", 6},                                         // as a vertex code
        {"TexAnimationShader1", vhgl::CShaderTexAnimationAccessory::kNoSet},
    };
    for (const Case& c : cases) {
        // A null result stays null through the cast, so checking the pointer afterwards is enough.
        // The cast itself relies on every name in the table being a shader-texture animation.
        auto* a = static_cast<vhgl::CShaderTexAnimationAccessory*>(shader->FindAccessory(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->set, c.set) << c.name;
    }
}

// The demo textures through the real reader: the sky's tagged block 0 gives the environment
// map's intensity, the ramp without one leaves it at 1.
TEST_F(AccessoryTest, TheDemoSkyTextureScalesTheReflection) {
    std::string pack;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoAccessoryTextures(zorel::test::DemoFolder(), &pack, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    // The stream reads from the string's memory, so pack must stay alive and unmodified while the
    // texture is loaded.
    ASSERT_TRUE(stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size())));
    vhgl::CDX9TexContext* textures = device_->LoadTexture(&stream, 0, 12);
    ASSERT_NE(textures, nullptr);
    ASSERT_EQ(textures->GetCount(), 3u);
    auto* rig = Make("EnvMap", kEnvOptions);
    ASSERT_NE(rig, nullptr);
    rig->accessory->SetTexture(6, textures, textures->GetEntry(0), rig->shader);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[3], 2.0f);
    // Same list, other entry: the second call has to replace the first texture, and the scale must
    // fall back from 2 to 1 instead of keeping the sky's value.
    rig->accessory->SetTexture(6, textures, textures->GetEntry(1), rig->shader);
    rig->accessory->UpdateParameters(rig->shader);
    EXPECT_EQ(rig->Value(vhgl::CEnvMapAccessory::kRl)[3], 1.0f);
    // Gives back the test's own reference; the accessory holds a separate one for as long as it
    // keeps the texture.
    textures->Release();
}

}  // namespace
