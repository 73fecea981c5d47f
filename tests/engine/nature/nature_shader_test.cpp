// The grass shader's defaults, dummy block and setters; the cloud shader's validation and its
// parameters from a plane; the plane's grid, fade, drift and draw.
#include <limits>
#include <vector>

#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/nature/wind.h"
#include "tests/engine/nature/nature_shader_fixture.h"
#include "tools/databuild/nature_textures.h"

namespace {

using zorel::test::NatureShaderTest;
namespace hl = platform::gfx::headless;

// Points into the shader's own block rather than at a copy, so the floats read are whatever the
// latest setter left there.
const float* Value(vhgl::CShader* s, std::uint32_t i) { return s->GetOwnBlock()->parameters[i].value; }
// The shift binds tighter than the mask, so this tests bit i: with changed at 0b100, index 2 gives
// true and index 1 false.
bool Changed(vhgl::CShader* s, std::uint32_t i) { return (s->GetOwnBlock()->changed >> i & 1) != 0; }

// No setter runs between building the decorator and the checks, so the values and marks read here
// come from making the shader.
TEST_F(NatureShaderTest, GrassValidateWritesTheDefaultsAndMakesTheDummyBlock) {
    auto* shader = MakeNature<vhgl::CGrassShader>(GrassLibrary(), vhgl::GrassShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    struct Case {
        std::uint32_t index;
        float value[4];
    };
    const Case cases[] = {
        {vhgl::kGrassWindCurrentDir, {1, 0, 0, 0}}, {vhgl::kGrassWindCurrentPower, {1}},
        {vhgl::kGrassEyePosition, {0, 0, 0, 0}},    {vhgl::kGrassFarClipBegin, {10000}},
        {vhgl::kGrassFarClipEnd, {20000}},          {vhgl::kGrassNearClip, {1000}},
        {vhgl::kGrassNearThinOut, {1000}},          {vhgl::kGrassFarScaleBegin, {1000}},
        {vhgl::kGrassFarScaleEnd, {2000}},          {vhgl::kGrassWidthScale, {0}},
        {vhgl::kGrassHeightScale, {0}},             {vhgl::kGrassPhase, {0}},
        {vhgl::kGrassOscPhase, {0}},                {vhgl::kGrassAttribute, {10, 0.7f, 6, 0.5f}},
        {vhgl::kGrassAttCache0, {7, 0, 60, 0}},     {vhgl::kGrassAttCache1, {0.5f}},
        {vhgl::kGrassFieldRange, {0, 0, 0, 0}},     {vhgl::kGrassPigmentMapScale, {1, 1}},
    };
    for (const Case& c : cases) {
        // A case that lists fewer than four floats has zeros for the rest, so a one-float
        // parameter such as the far clip must also read 0 in its three trailing floats.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Value(shader, c.index)[k], c.value[k]) << c.index << " " << k;
        // The mark is expected for zero defaults as well, so it cannot depend on a value differing
        // from zero.
        EXPECT_TRUE(Changed(shader, c.index));
    }
    ASSERT_NE(shader->dummyBlock, nullptr);
    EXPECT_EQ(shader->FindExtraBlock(vhgl::GrassDummyDeclarations()), shader->dummyBlock);
    EXPECT_EQ(shader->dummyBlock->refCount, 2) << "the extra slot's and the shader's";
}

TEST_F(NatureShaderTest, AGivenDummyBlockIsTaken) {
    vhgl::S_SHADER_PARAMETER_BLOCK* dummy =
        vhgl::CreateParameterBlock(system_->GetCurrentAllocator(), vhgl::GrassDummyDeclarations(), 16);
    ASSERT_NE(dummy, nullptr);
    auto* shader = MakeNature<vhgl::CGrassShader>(GrassLibrary(), vhgl::GrassShaderDeclarations(), 1, &dummy);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->dummyBlock, dummy);
    // Three references: the test's own from creating the block, the extra slot's and the shader's.
    // The release below gives back the test's alone.
    EXPECT_EQ(dummy->refCount, 3);
    (void)vhgl::ReleaseParameterBlock(dummy);
}

TEST_F(NatureShaderTest, FarScaleAndTheCameraTable) {
    auto* shader = MakeNature<vhgl::CGrassShader>(GrassLibrary(), vhgl::GrassShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    struct Case {
        float width, height, widthScale, heightScale;
    };
    constexpr float kMax = std::numeric_limits<float>::max();
    // The setter stores max(scale, 0) - 1, the excess over full size, so 0 means unchanged and -1
    // means shrunk to nothing. Thus 3 gives 2, 0.5 gives -0.5, and -3 is raised to 0 first and
    // gives -1. At the largest float the subtraction is lost in rounding and the value stays the
    // same.
    const Case cases[] = {{1, 1, 0, 0}, {-3, 0.5f, -1, -0.5f}, {0, -0.0f, -1, -1}, {1.25f, 3, 0.25f, 2},
                          {kMax, kMax, kMax, kMax}};
    for (const Case& c : cases) {
        shader->SetFarScale(1, 1, c.width, c.height);
        EXPECT_EQ(Value(shader, vhgl::kGrassWidthScale)[0], c.widthScale) << c.width;
        EXPECT_EQ(Value(shader, vhgl::kGrassHeightScale)[0], c.heightScale) << c.height;
        EXPECT_EQ(Value(shader, vhgl::kGrassFarScaleBegin)[0], 1.0f);
    }
    struct Distance {
        float s, g;
    };
    // The expected factor is 1 + (s - 8000) / 8000 on a ramp, and 1 away from it. For 10000 that
    // is 1 + 2000 / 8000 = 1.25, and just below 16000 it nears 2. It does not hold at 2 further
    // out: 20000 is back to 1.
    for (const Distance& d : {Distance{10000, 1.25f}, Distance{1000, 1}, Distance{20000, 1}, Distance{5000, 1},
                              Distance{16000 - 1, 1 + 7999.0f / 8000.0f}}) {
        EXPECT_FLOAT_EQ(vhgl::GrassFarScaleFactor(d.s), d.g) << d.s;
    }
}

// The wind goes in whole; a second identical wind marks nothing; the cache reads what the block
// holds, so it follows a direction written just before it and a power written earlier.
TEST_F(NatureShaderTest, SetWindAndTheAttributeCache) {
    auto* shader = MakeNature<vhgl::CGrassShader>(GrassLibrary(), vhgl::GrassShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    vhgl::grass::CWind* wind = vhgl::grass::CWind::Create(nullptr);
    ASSERT_NE(wind, nullptr);
    wind->attribute = {10.0f, 1.3f, 0.8f, 0.5f};
    wind->direction = {0.6f, 0, 0.8f, 0};
    wind->power = 1.5f;
    wind->phase = 2.0f;
    shader->SetWind(*wind);
    const float* cache = Value(shader, vhgl::kGrassAttCache0);
    // The first pair is attribute 10 x 1.3 = 13, times power 1.5, along the direction's x and z:
    // 11.7 and 15.6. The second pair is 10 x 0.8 = 8 along the direction turned a quarter, (z,
    // -x), and leaves the power out: 6.4 and -4.8.
    EXPECT_FLOAT_EQ(cache[0], 13.0f * 1.5f * 0.6f);
    EXPECT_FLOAT_EQ(cache[1], 13.0f * 1.5f * 0.8f);
    EXPECT_FLOAT_EQ(cache[2], 10.0f * 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(cache[3], -10.0f * 0.8f * 0.6f);
    EXPECT_EQ(Value(shader, vhgl::kGrassAttCache1)[0], 0.5f);
    // One wind phase feeds two parameters, so both must read 2.
    EXPECT_EQ(Value(shader, vhgl::kGrassPhase)[0], 2.0f);
    EXPECT_EQ(Value(shader, vhgl::kGrassOscPhase)[0], 2.0f);
    // Clearing the marks by hand makes the next check see just what the second SetWind does.
    shader->GetOwnBlock()->changed = 0;
    shader->SetWind(*wind);
    EXPECT_EQ(shader->GetOwnBlock()->changed, 0u) << "the same wind changes nothing";
    // The mask is compared whole, so each setter must mark its own parameter and no other. The
    // values have to differ from those already held, since writing an equal value leaves the mark
    // clear.
    shader->SetEyePosition(1, 2, 3, 1);
    shader->SetFarClipBegin(5000);
    shader->SetFarClipEnd(9000);
    shader->SetNearClip(125);
    EXPECT_EQ(shader->GetOwnBlock()->changed,
              (1u << vhgl::kGrassEyePosition) | (1u << vhgl::kGrassFarClipBegin) | (1u << vhgl::kGrassFarClipEnd) |
                  (1u << vhgl::kGrassNearClip));
    wind->Release();
}

TEST_F(NatureShaderTest, TechniqueBlocksMatchOnTheirFirstFourWords) {
    auto* grass = MakeNature<vhgl::CGrassShader>(GrassLibrary(), vhgl::GrassShaderDeclarations());
    ASSERT_NE(grass, nullptr);
    std::uint8_t a[20] = {};
    std::uint8_t b[20] = {};
    // Four 32-bit words are bytes 0 to 15. Byte 16 is the first one past them and may differ; byte
    // 12, set below, begins the fourth word and may not.
    b[16] = 1;
    EXPECT_TRUE(grass->AcceptTechniqueBlock(a, b));
    b[12] = 1;
    EXPECT_FALSE(grass->AcceptTechniqueBlock(a, b));
    auto* cloud = MakeNature<vhgl::CCloudPlaneShader>(CloudLibrary(), vhgl::CloudShaderDeclarations());
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->AcceptTechniqueBlock(a, b));
    // Byte 16 still differs here, so the cloud shader must ignore it just as the grass shader
    // does.
    b[12] = 0;
    EXPECT_TRUE(cloud->AcceptTechniqueBlock(a, b));
}

// Holds one cloud texture and at most one plane. A test keeps its plane in plane_, so that
// TearDown releases it even when an ASSERT leaves the test early; a test that releases the plane
// itself must set plane_ back to null.
class CloudTest : public NatureShaderTest {
protected:
    void SetUp() override {
        NatureShaderTest::SetUp();
        std::string atlas;
        std::string clouds;
        std::string error;
        // A fatal failure here skips the test body but still runs TearDown, which is why TearDown
        // checks both pointers for null.
        ASSERT_TRUE(databuild::BuildDemoNatureTextures(zorel::test::DemoFolder(), &atlas, &clouds, &error)) << error;
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(clouds.data(), 0, static_cast<std::uint32_t>(clouds.size())));
        texture_ = device_->LoadTexture(&stream, 0, 12);
        ASSERT_NE(texture_, nullptr);
    }
    void TearDown() override {
        if (plane_ != nullptr) plane_->Release();
        if (texture_ != nullptr) texture_->Release();
        NatureShaderTest::TearDown();
    }
    // With cells of 25000 units, 32 x 32 cells span 800000, so a grid starting at -400000 is
    // centred on zero. Other sizes start at the same corner and are not centred.
    static vhgl::S_CLOUD_PLANE_PARAMS Params(std::uint32_t columns, std::uint32_t rows, std::uint32_t layers = 2) {
        return {columns, rows, layers, 100000.0f, -400000.0f, -400000.0f, 25000.0f, 25000.0f};
    }
    // Needs a live plane_. A failed lock is reported and leaves the result as zeros of the right
    // length.
    std::vector<std::uint16_t> Indices() {
        std::vector<std::uint16_t> out(plane_->indexStream->indexCount);
        const void* bits = plane_->indexStream->Lock(0, 0, 0);
        EXPECT_NE(bits, nullptr);
        if (bits != nullptr) std::memcpy(out.data(), bits, out.size() * 2);
        (void)plane_->indexStream->Unlock();
        return out;
    }
    vhgl::CDX9TexContext* texture_ = nullptr;
    vhgl::CCloudPlane* plane_ = nullptr;
};

TEST_F(CloudTest, GridsAndTheirStrips) {
    struct Case {
        std::uint32_t columns, rows;
        std::vector<std::uint16_t> indices;
    };
    // Each row of cells runs from the last column to the first, pairing a vertex with the one in
    // the next row. In the 2 x 2 grid, with three vertices a row, the first row is 2, 5, 1, 4, 0,
    // 3. The extra 3, 5 repeats the last index and the next row's first, giving triangles without
    // area that join the rows in one strip.
    const Case cases[] = {
        {1, 1, {1, 3, 0, 2}},
        {2, 2, {2, 5, 1, 4, 0, 3, 3, 5, 5, 8, 4, 7, 3, 6}},
    };
    for (const Case& c : cases) {
        plane_ = vhgl::CCloudPlane::Create(Params(c.columns, c.rows), texture_, device_, nullptr);
        ASSERT_NE(plane_, nullptr);
        EXPECT_EQ(Indices(), c.indices);
        // Eight bytes a vertex, with one more vertex than cells each way: 32 bytes for 1 x 1 and
        // 72 for 2 x 2.
        EXPECT_EQ(plane_->vertexStream->size, (c.columns + 1) * (c.rows + 1) * 8);
        plane_->Release();
        plane_ = nullptr;
    }
    // 255 x 255 cells are 65536 vertices, the most 16-bit indices reach; one more row is refused,
    // as are a layer count outside 1..2 and an empty grid.
    plane_ = vhgl::CCloudPlane::Create(Params(255, 255), texture_, device_, nullptr);
    ASSERT_NE(plane_, nullptr);
    const std::vector<std::uint16_t> big = Indices();
    EXPECT_EQ(big.size(), vhgl::CloudIndexCount(255, 255));
    EXPECT_EQ(*std::max_element(big.begin(), big.end()), 65535);
    // 255 x 256 would need 65792 vertices and 65535 x 1 would need 131072. The second count is 0
    // when cut to 16 bits, so the limit has to be tested on a wider product.
    for (const vhgl::S_CLOUD_PLANE_PARAMS& p :
         {Params(255, 256), Params(1, 1, 0), Params(1, 1, 3), Params(0, 1), Params(1, 0), Params(65535, 1)}) {
        EXPECT_EQ(vhgl::CCloudPlane::Create(p, texture_, device_, nullptr), nullptr) << p.columns << " x " << p.rows;
    }
    // The two references are the fixture's and that of the 255 x 255 plane still alive.
    EXPECT_EQ(texture_->GetRefCount(), 2) << "refused planes keep no reference";
}

TEST_F(CloudTest, FadeDriftAndHeight) {
    plane_ = vhgl::CCloudPlane::Create(Params(32, 32), texture_, device_, nullptr);
    ASSERT_NE(plane_, nullptr);
    EXPECT_EQ(plane_->heightTerm, 0.12f * 100000.0f);
    EXPECT_EQ(plane_->slopeTerm, -0.1f / 100000.0f);
    EXPECT_EQ(plane_->layers[1].sampler, 129);
    EXPECT_EQ(plane_->layers[1].textureIndex, 1);
    plane_->alpha = 0.9f;
    // An Update of 1 moves alpha by 0.2 towards its target. From 0.9 that would reach 1.1, so it
    // stops at 1; the next one, with target 0.5, falls to 0.8.
    plane_->Update(1.0f);
    EXPECT_EQ(plane_->alpha, 1.0f) << "not past the target";
    plane_->targetAlpha = 0.5f;
    plane_->Update(1.0f);
    EXPECT_FLOAT_EQ(plane_->alpha, 0.8f);
    struct Wrap {
        float offset, speed, after;
    };
    // The speed is subtracted, and a result beyond 1 or -1 is brought back by a whole unit: -1 -
    // 0.25 = -1.25 becomes -0.25. Exactly 1 or -1 is left alone, so -0.5 - 1.5 = -2 ends at -1,
    // not 0.
    for (const Wrap& w : {Wrap{-1.0f, 0.25f, -0.25f}, Wrap{1.0f, -0.5f, 0.5f}, Wrap{0, 1.0f, -1.0f}, Wrap{0, -1.0f, 1.0f},
                          Wrap{-0.5f, 1.5f, -1.0f}}) {
        plane_->alpha = 1.0f;
        plane_->targetAlpha = 1.0f;
        plane_->layers[0].offsetU = w.offset;
        plane_->layers[0].speedU = w.speed;
        plane_->Update(1.0f);
        EXPECT_FLOAT_EQ(plane_->layers[0].offsetU, w.after) << w.offset << " by " << w.speed;
    }
    // The target is zeroed too, so that the fade does not raise alpha during the Update.
    plane_->alpha = 0.0f;
    plane_->targetAlpha = 0.0f;
    plane_->layers[1].offsetV = 0.3f;
    plane_->layers[1].speedV = 0.1f;
    plane_->Update(1.0f);
    EXPECT_EQ(plane_->layers[1].offsetV, 0.3f) << "no movement while transparent";
    plane_->SetHeight(2500.0f);
    // The height is added to the base term, 12000 + 2500 = 14500, and the slope grows by the same
    // ratio, 14500 / 12000.
    EXPECT_EQ(plane_->heightTerm, 12000.0f + 2500.0f);
    EXPECT_FLOAT_EQ(plane_->slopeTerm, -(2500.0f / 12000.0f + 1.0f) * 0.1f / 100000.0f);
    // Going back to 0 must restore the starting terms exactly, so each call works from the base
    // and heights do not add up.
    plane_->SetHeight(0.0f);
    EXPECT_EQ(plane_->heightTerm, 0.12f * 100000.0f);
    EXPECT_EQ(plane_->slopeTerm, -0.1f / 100000.0f);
}

TEST_F(CloudTest, TheShaderTakesThePlane) {
    auto* shader = MakeNature<vhgl::CCloudPlaneShader>(CloudLibrary(), vhgl::CloudShaderDeclarations());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Value(shader, vhgl::kCloudDif)[0], 1.0f);
    // This parameter is bound to outside data, so its contents are checked below in
    // shader->texOffsets and not through Value.
    EXPECT_EQ(shader->GetOwnBlock()->parameters[vhgl::kCloudTexOf].storage, vhgl::kParameterBoundData);
    std::uint32_t word = 0;
    std::memcpy(&word, shader->appliedBlock, 4);
    EXPECT_EQ(word, 1u);
    plane_ = vhgl::CCloudPlane::Create(Params(32, 32), texture_, device_, nullptr);
    ASSERT_NE(plane_, nullptr);
    // Layer 1 repeats 8 times across the grid while layer 0 keeps 1, so swapped layers would show
    // in the checks below.
    plane_->SetLayer(1, 8, 8, 1, 129);
    plane_->layers[0].offsetU = 0.25f;
    plane_->layers[1].offsetV = -0.5f;
    plane_->color[1] = 0.5f;
    plane_->noiseScale = 0.75f;
    // Setting the plane and drawing both happen between this call and EndCloudShader, after which
    // no pass is current.
    ASSERT_TRUE(vhgl::BeginCloudShader(*shader));
    (void)shader->SetCloudPlane(*plane_);
    const float width = 32 * 25000.0f;
    struct Case {
        std::uint32_t index;
        float value[4];
    };
    // The expected numbers follow from the plane: the grid is 800000 wide, so the trace deltas are
    // 1 / 800000 for layer 0 and 8 / 800000 for layer 1.
    const Case cases[] = {
        {vhgl::kCloudPosOf, {width, width, -400000.0f, -400000.0f}},
        {vhgl::kCloudRange, {1.0f / (100000.0f * 100000.0f), 1.0f, -0.1f / 100000.0f, 12000.0f}},
        {vhgl::kCloudDif, {1, 0.5f, 1, 1}},
        {vhgl::kCloudNoiseScale, {0.75f}},
        {vhgl::kCloudAttScale, {0}},
        {vhgl::kCloudTraceParams, {10000.0f, 0.02f, 1.0f / 5000.0f, 1.0f}},
        {vhgl::kCloudTraceDeltaScale, {1 / width, 1 / width, 8 / width, 8 / width}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Value(shader, c.index)[k], c.value[k]) << c.index << " " << k;
    }
    // The first four floats are the repeats of layers 0 and 1, the next four their u and v
    // offsets. The comparison is by bytes, so even a negative zero would fail.
    const float offsets[2][4] = {{1, 1, 8, 8}, {0.25f, 0, 0, -0.5f}};
    EXPECT_EQ(std::memcmp(shader->texOffsets, offsets, sizeof offsets), 0);
    EXPECT_EQ(shader->material.textureCount, 2);
    EXPECT_EQ(shader->material.environmentMap, -1);
    EXPECT_EQ(shader->material.textures[1].samplerCodeA, 129);
    EXPECT_EQ(shader->material.textures[1].textureIndex, 1);
    // Unchanged values are not marked again; the bound offsets always are.
    shader->GetOwnBlock()->changed = 0;
    (void)shader->SetCloudPlane(*plane_);
    EXPECT_EQ(shader->GetOwnBlock()->changed & ~(1ull << vhgl::kCloudTexOf), 0u);
    // The draw: a strip over the whole grid; nothing when transparent.
    hl::ClearCalls(PlatformDevice());
    plane_->Draw(*shader);
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 1u);
    plane_->alpha = 0.0f;
    plane_->Draw(*shader);
    // The count runs on from the first draw, so staying at 1 shows that the transparent plane
    // issued no call.
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 1u);
    vhgl::EndCloudShader(*shader);
    EXPECT_EQ(shader->currentPass, -1);
}

}  // namespace
