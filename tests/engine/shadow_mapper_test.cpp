// The shadow mapper on the headless device: targets and format classes, the pass in depth-texture
// and colour mode (splits, clears, the game's bias and alpha reference, the device states put back
// exactly), the scene's pass target, receiver set-up and the light basis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/channel/shadow_result.h"
#include "engine/device/texture.h"
#include "engine/scene/scene.h"
#include "engine/shader/shadow_mapper.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/matrix.h"
#include "tests/engine/math_expect.h"
#include "tests/engine/shader_fixture.h"

namespace zorel::test {
namespace {

using vhgl::CShadowMapper;

// Runs a shadow mapper on the headless device and checks the recorded calls, the device's cached
// states and the mapper's own fields. A test gives the mapper its textures with SetTargets, sets
// drawMask for a split to draw, and opens the pass with BeginShadowPass inside a device scene. A
// pass that opened has to be closed with EndShadowPass, while a refused one leaves no targets
// pushed and needs no closing. The later tests go round the pass and check receiver constants,
// light basis, bias block, light description and worker result. The fixture owns the mapper and
// what Texture and Depth create, and TearDown lets go of them before the device goes.
class ShadowMapperTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        mapper_ = vhgl::CreateShadowMapper(nullptr, nullptr);
        ASSERT_NE(mapper_, nullptr);
    }
    // A test may end with its scene still open, also when an ASSERT returns early, so the scene is
    // closed here first. The mapper goes before the textures and surfaces it was given, and all of
    // them before the base fixture takes the device down.
    void TearDown() override {
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        if (mapper_ != nullptr) mapper_->Release();
        for (vhgl::CDX9Texture* t : textures_) t->Release();
        for (vhgl::CDX9Surface* s : surfaces_) s->Release();
        ShaderTest::TearDown();
    }
    // The caller borrows the pointer: the creation reference sits in textures_ until TearDown. A
    // failed creation is reported, returned as null and left out of the list, so the release loop
    // needs no null check.
    vhgl::CDX9Texture* Texture(std::uint32_t size, std::uint32_t format) {
        vhgl::CDX9Texture* t = device_->CreateTextureWithSurfaces(size, size, 1, format, 0, 0);
        EXPECT_NE(t, nullptr);
        if (t != nullptr) textures_.push_back(t);
        return t;
    }
    // The separate depth surface for a colour-format map. A D24S8 map is its own depth target, and
    // the tests pass null for it instead. Ownership is the same as for Texture.
    vhgl::CDX9Surface* Depth(std::uint32_t size) {
        vhgl::CDX9Surface* s = MakeTarget(size, size, vhgl::kFormatCodeD24S8);
        EXPECT_NE(s, nullptr);
        if (s != nullptr) surfaces_.push_back(s);
        return s;
    }
    // The game's set-up: slope 1.0, bias 0.0015, alpha reference 100/255.
    void GameBias() {
        // SetDepthBias fills the bias and slope components but not the alpha reference in the
        // fourth. So the vector is read back, its last component replaced and the whole written
        // again. 0.39215687 * 255 gives 100.
        vhgl::SetDepthBias(*mapper_, 1.0f, 0.0015f);
        float v[4];
        std::memcpy(v, mapper_->shadowParams->parameters[vhgl::kShadowBiasIndex].value, sizeof v);
        v[3] = 0.39215687f;
        (void)vhgl::UpdateShaderVectorParameter(*mapper_->shadowParams, vhgl::kShadowBiasIndex, v);
    }
    // Points into the manager's live table, so a value read through it follows later set-ups. The
    // name must be a known one, because the index found is used directly.
    [[nodiscard]] const float* Common(const char* name) const {
        return manager_->Common().parameters[vhgl::FindCommonParameter(name)].value;
    }

    CShadowMapper* mapper_ = nullptr;
    // One reference for each entry. A test that stores a texture in the mapper by hand has to add
    // another.
    std::vector<vhgl::CDX9Texture*> textures_;
    std::vector<vhgl::CDX9Surface*> surfaces_;
};

TEST_F(ShadowMapperTest, FormatClassesAndTargets) {
    // Code 6 falls in no class and yields 0x7FFFFFFF. 0x105 shares class 5 with code 5, so the bit
    // above the low byte makes no difference there.
    struct Case {
        std::uint32_t code;
        std::int32_t cls;
    } const cases[] = {{0, 0},  {34, 0}, {25, 1}, {59, 1},  {26, 2},  {60, 2},   {2, 3},
                       {77, 3}, {5, 5},  {20, 5}, {110, 5}, {6, 0x7FFFFFFF}, {0x105, 5}};
    for (const Case& c : cases) EXPECT_EQ(vhgl::GetTargetFormatClass(c.code), c.cls) << c.code;

    vhgl::CDX9Texture* depth = Texture(512, vhgl::kFormatCodeD24S8);
    ASSERT_TRUE(mapper_->SetTargets(depth, nullptr));
    EXPECT_EQ(mapper_->formatClass, 5);
    EXPECT_EQ(mapper_->depthTextureMode, 1);
    EXPECT_EQ(depth->entry.sampler.filter, 0x11) << "linear for comparison filtering";
    // The low byte holds the U and V address modes, one hex digit each. The W digit above it is
    // masked off, since a 2-D map has no use for it.
    EXPECT_EQ(depth->entry.sampler.address & 0xFF, 0x11);
    // One split, so bit 0 alone: new targets hold nothing usable and are marked for a clear.
    EXPECT_EQ(mapper_->clearMask, 1u);
    EXPECT_EQ(mapper_->focus1.mapWidth, 512);
    // The very entry of the texture and not a copy, so later changes to its sampler words are seen
    // by whoever binds it.
    EXPECT_EQ(mapper_->ShadowMapContext(0), &depth->entry);

    vhgl::CDX9Texture* color = Texture(256, vhgl::kFormatCodeR32F);
    // SetTargets left clearMask at 1, so a 0 that is still there afterwards shows that
    // ReplaceTargets did not go through the same reset.
    mapper_->drawMask = 1;
    mapper_->clearMask = 0;
    ASSERT_TRUE(mapper_->ReplaceTargets(color, Depth(256)));
    EXPECT_EQ(mapper_->formatClass, 3);
    EXPECT_EQ(mapper_->depthTextureMode, 0);
    EXPECT_EQ(color->entry.sampler.filter, 0x00) << "point sampling for a colour map";
    EXPECT_EQ(mapper_->drawMask, 1u) << "ReplaceTargets keeps the split masks";
    EXPECT_EQ(mapper_->clearMask, 0u);

    // Null is accepted and returns true. The class stays at the 3 of the R32F map, but there is no
    // context left to bind.
    ASSERT_TRUE(mapper_->SetTargets(nullptr, nullptr));
    EXPECT_EQ(mapper_->formatClass, 3) << "a null texture keeps the class";
    EXPECT_EQ(mapper_->ShadowMapContext(0), nullptr);
}

TEST_F(ShadowMapperTest, ASplitOutOfRangeOrWithoutATexturePushesNothing) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // The depth of the render-target stack. An equal value afterwards shows that a refused pass
    // left nothing pushed.
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    EXPECT_FALSE(mapper_->BeginShadowPass(device_, 0)) << "no texture";
    ASSERT_TRUE(mapper_->SetTargets(Texture(256, vhgl::kFormatCodeD24S8), nullptr));
    // With split 0 marked for drawing, the refusals below come from the index and not from a lack
    // of work. splitCount itself is the first index out of range.
    mapper_->drawMask = 1;
    EXPECT_FALSE(mapper_->BeginShadowPass(device_, mapper_->splitCount));
    EXPECT_FALSE(mapper_->BeginShadowPass(device_, 31));
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    EXPECT_EQ(CallCount(hl::CallKind::Clear), 0u);
}

TEST_F(ShadowMapperTest, AClearOnlySplitIsClearedOnceInBothModes) {
    // A colour of 0 means that the clear colour is not compared, as the depth-texture mode has no
    // colour map.
    struct Case {
        const char* name;
        std::uint32_t format;
        bool depthSurface;
        std::uint32_t color;
    } const cases[] = {{"depth texture", vhgl::kFormatCodeD24S8, false, 0}, {"R32F", vhgl::kFormatCodeR32F, true, 0x00FFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        const std::uint32_t depth = device_->GetRenderTargetDepth();
        // Fresh targets set the clear bit again, so the second case starts like the first.
        // drawMask is still 0 from creation, which leaves the clear as the split's one piece of
        // work.
        ASSERT_TRUE(mapper_->SetTargets(Texture(128, c.format), c.depthSurface ? Depth(128) : nullptr));
        hl::ClearCalls(PlatformDevice());
        EXPECT_FALSE(mapper_->BeginShadowPass(device_, 0)) << "nothing to draw";
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth) << "the targets were popped again";
        const std::vector<hl::CallRecord> calls = Calls();
        std::size_t clears = 0;
        for (const hl::CallRecord& call : calls) {
            if (call.kind != hl::CallKind::Clear) continue;
            ++clears;
            float cleared = 0.0f;
            // The log keeps arguments as integers, so the depth value is copied out bit by bit; a
            // plain conversion would give a huge number in place of 1.0.
            std::memcpy(&cleared, &call.args[3], 4);
            EXPECT_FLOAT_EQ(cleared, 1.0f);
            if (c.color != 0) {
                EXPECT_EQ(call.args[2] & 0x00FFFFFF, c.color);
            }
        }
        EXPECT_EQ(clears, 1u);
        hl::ClearCalls(PlatformDevice());
        // The first call used up the split's clear bit. With neither a clear nor a draw pending,
        // this one returns false without touching the device.
        EXPECT_FALSE(mapper_->BeginShadowPass(device_, 0));
        EXPECT_EQ(CallCount(hl::CallKind::Clear), 0u) << "cleared once, then left alone";
        device_->EndScene();
    }
}

TEST_F(ShadowMapperTest, TheDepthTexturePassUsesTheGamesBiasAndPutsEveryStateBack) {
    GameBias();
    vhgl::CDX9Texture* map = Texture(1024, vhgl::kFormatCodeD24S8);
    ASSERT_TRUE(mapper_->SetTargets(map, nullptr));
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // Values unlike the pass's own 4 and 100, so a state that is not put back shows in the
    // comparison at the end.
    device_->SetAlphaTest(7, 3);
    device_->ApplyRenderTargets();  // the device's own copies follow the set when it is applied
    // A copy, taken before the pass. The reference named during, further down, follows the live
    // cache and has to be read before EndShadowPass.
    const vhgl::S_DX9_STATE_CACHE before = device_->States();
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    mapper_->drawMask = 1;
    ASSERT_TRUE(mapper_->BeginShadowPass(device_, 0));
    const vhgl::S_DX9_STATE_CACHE& during = device_->States();
    EXPECT_FLOAT_EQ(during.slopeScaleDepthBias, 1.0f);
    EXPECT_FLOAT_EQ(during.depthBias, 0.0015f);
    EXPECT_EQ(during.depthBiasEnable, 1);
    EXPECT_EQ(during.alphaFunc, 4u) << "greater";
    // The fourth component of the bias block, 0.39215687, scaled to the 0 to 255 range.
    EXPECT_EQ(during.alphaRef, 100u);
    EXPECT_EQ(during.colorWrite[0], 0) << "depth only";
    EXPECT_EQ(during.scissorTest, 1);
    // 1022 is the map's 1024 less one texel at each side. Texels in the ring keep their cleared
    // depth, so a lookup clamped to the edge finds no caster there.
    EXPECT_EQ(device_->GetViewportSource()->scissor, (vhgl::S_DX9_SURFACE_RECT{1, 1, 1022, 1022}))
        << "the border texel ring is never drawn";
    mapper_->EndShadowPass(device_);
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    // The popped targets have to be applied again, or the cache would still describe the shadow
    // map's set and the comparison would fail.
    device_->ApplyRenderTargets();
    EXPECT_EQ(std::memcmp(&before, &device_->States(), sizeof before), 0) << "every cached state as before";
}

TEST_F(ShadowMapperTest, TheColourPassWithAnExtraTargetPutsEveryStateBack) {
    ASSERT_TRUE(mapper_->SetTargets(Texture(256, vhgl::kFormatCodeR32F), Depth(256)));
    vhgl::CDX9Texture* extra = Texture(256, vhgl::kFormatCodeA8R8G8B8);
    // TearDown drops the creation reference; this second one goes with the pointer stored in
    // extraTargets.
    extra->AddRef();
    mapper_->extraTargets[0] = extra;
    mapper_->extraTargetCount = 1;
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // Alpha writes are off for target 0 here, while the pass turns them on for both targets, so
    // the restore has something to undo.
    device_->SetColorWriteEnable(0, 1, 0);
    device_->ApplyRenderTargets();  // the device's own copies follow the set when it is applied
    const vhgl::S_DX9_STATE_CACHE before = device_->States();
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    mapper_->drawMask = 1;
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(mapper_->BeginShadowPass(device_, 0));
    // The map itself plus one extra target.
    EXPECT_EQ(device_->CurrentColorCount(), 2u);
    EXPECT_EQ(CallCount(hl::CallKind::Clear), 3u) << "each target alone, then depth with both";
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(device_->States().colorWrite[i], 1) << i;
        EXPECT_EQ(device_->States().alphaWrite[i], 1) << i;
    }
    mapper_->EndShadowPass(device_);
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    device_->ApplyRenderTargets();
    EXPECT_EQ(std::memcmp(&before, &device_->States(), sizeof before), 0) << "every cached state as before";
}

TEST_F(ShadowMapperTest, AScenePassTargetOpensThePassAndNamesTheMapperInTheCell) {
    ASSERT_TRUE(mapper_->SetTargets(Texture(256, vhgl::kFormatCodeD24S8), nullptr));
    mapper_->drawMask = 1;
    mapper_->lightViewProjection = vhgl::MatrixIdentity();
    // A marker in the translation row. Row 3, column 0 is float 3 * 4 + 0 = 12 of the flat matrix
    // read below.
    mapper_->lightViewProjection.m[3][0] = 7.0f;
    vhgl::CScene* scene = vhgl::CreateScene(device_, nullptr);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(scene->AttachPassTarget(mapper_, nullptr, 0, 0));
    EXPECT_EQ(vhgl::ShadowPassCell().currentTarget, mapper_);
    // The pointer is fetched once and read again after the detach, so it relies on the parameter
    // keeping its storage while the contents change.
    const auto* w2p = static_cast<const float*>(manager_->Transform().parameters[vhgl::kmW2P].data);
    ASSERT_NE(w2p, nullptr);
    EXPECT_FLOAT_EQ(w2p[12], 7.0f) << "the light's view-projection while the pass is open";
    scene->DetachPassTarget();
    EXPECT_EQ(vhgl::ShadowPassCell().currentTarget, nullptr);
    // Detaching hands the transform back to the viewer, so drawing that follows the pass in the
    // scene does not use the light's matrix.
    EXPECT_FLOAT_EQ(w2p[12], mapper_->setup.viewerCamera.viewProjection.m[3][0]);
    // With nothing left to draw the split is cleared once and the attachment refused.
    mapper_->drawMask = 0;
    EXPECT_FALSE(scene->AttachPassTarget(mapper_, nullptr, 0, 0));
    EXPECT_EQ(vhgl::ShadowPassCell().currentTarget, nullptr);
    scene->Release();
}

TEST_F(ShadowMapperTest, SetupReceiverForA1024MapAndItsKinds) {
    vhgl::CDX9Texture* map = Texture(1024, vhgl::kFormatCodeD24S8);
    ASSERT_TRUE(mapper_->SetTargets(map, nullptr));
    // With an identity light matrix the W2S result is the clip-to-texture step alone, which makes
    // its terms readable one by one.
    mapper_->lightViewProjection = vhgl::MatrixIdentity();
    vhgl::CShader shader;
    (void)vhgl::CSafeResource::LockedAddRef(*manager_);
    // The shader's pointer is backed by the reference added just above and returned by the Release
    // at the end.
    shader.stateManager = manager_;
    mapper_->SetupReceiver(shader);
    const float* sc = Common("scSM");
    EXPECT_FLOAT_EQ(sc[0], 1.0f / 1024);
    EXPECT_FLOAT_EQ(sc[1], 1.0f / 1024);
    EXPECT_FLOAT_EQ(sc[2], 1024.0f);
    EXPECT_FLOAT_EQ(sc[3], 1024.0f);
    const float* sc2 = Common("scSM2");
    // In texels the offset is -1.5 and the step 2; dividing by the map width turns both into
    // texture coordinates.
    EXPECT_FLOAT_EQ(sc2[0], -1.5f / 1024);
    EXPECT_FLOAT_EQ(sc2[1], -1.5f / 1024);
    EXPECT_FLOAT_EQ(sc2[2], 2.0f / 1024);
    EXPECT_FLOAT_EQ(sc2[3], 2.0f / 1024);
    const auto* w2s = static_cast<const float*>(manager_->Transform().parameters[vhgl::kmW2S].data);
    ASSERT_NE(w2s, nullptr);
    EXPECT_FLOAT_EQ(w2s[12], 0.5f + 0.5f / 1024) << "the texture offset in x";
    EXPECT_FLOAT_EQ(w2s[13], 0.5f + 0.5f / 1024) << "and in y";
    // Negative because texture v runs downwards: clip y = 1 gives -0.5 + 0.5 plus half a texel,
    // the top row.
    EXPECT_FLOAT_EQ(w2s[5], -0.5f);
    // A second set-up changes nothing.
    manager_->Common().changed = 0;
    mapper_->SetupReceiver(shader);
    // Bit n of changed stands for common parameter n. An equal value must leave its bit clear, or
    // it would be uploaded again for nothing.
    EXPECT_EQ(manager_->Common().changed & (1ull << vhgl::FindCommonParameter("scSM")), 0u);

    // Kinds: 5 (bit 2) gives the filter radius in jitter; 9 binds the sun plane and fLSize.
    shader.environment.shadowFlags = 5;
    // The expected jitter is 2.0 * 0.03125 = 0.0625, so the radius is scaled by 1/32.
    mapper_->filterRadius = 2.0f;
    mapper_->SetupReceiver(shader);
    EXPECT_FLOAT_EQ(Common("jitter")[0], 2.0f * 0.03125f);
    EXPECT_FLOAT_EQ(Common("jitter")[3], 1.0f);
    shader.environment.shadowFlags = 9;
    mapper_->basisScale = 10.0f;
    mapper_->SetupReceiver(shader);
    EXPECT_FLOAT_EQ(Common("fLSize")[0], 0.03f);
    // The parameter points at the mapper's own array instead of holding a copy, so the mapper has
    // to live as long as the binding is used.
    EXPECT_EQ(manager_->Common().parameters[vhgl::FindCommonParameter("vS2LZ")].data, mapper_->depthParams);
    shader.environment.shadowFlags = 8;
    mapper_->SetupReceiver(shader);
    EXPECT_EQ(manager_->Common().parameters[vhgl::FindCommonParameter("vLPlane")].data, mapper_->receiverRegisters);
    std::int32_t loops = 0;
    // An integer constant kept in a float slot. Its bytes are copied out, since reading it as a
    // float would give a tiny number.
    std::memcpy(&loops, Common("nSSLoop"), 4);
    EXPECT_EQ(loops, 12);
    EXPECT_FLOAT_EQ(mapper_->receiverRegisters[2][3], 1000.0f) << "the light vector's w";
    // Cleared first, so that the shader no longer holds the manager when its own lifetime ends
    // after the Release.
    shader.stateManager = nullptr;
    manager_->Release();
}

TEST_F(ShadowMapperTest, TheLightBasisIsPerpendicularToTheLight) {
    // The scale is the length of both axes, here 3. The light vector itself stays at unit length.
    mapper_->SetLightBasis(3.0f);  // kind 0: (0, -1, 0)
    ExpectVec4Near(mapper_->axisA, {0, 0, 3, 0}, 1e-6f);
    ExpectVec4Near(mapper_->axisB, {-3, 0, 0, 0}, 1e-6f);
    ExpectVec4Near(mapper_->lightVector, {0, -1, 0, 0}, 0.0f);
    // Each is of unit length, such as 0.28 * 0.28 + 0.96 * 0.96 = 1. The two along a coordinate
    // axis are the hard ones: a cross product with that same axis vanishes.
    const vhgl::S_VECTOR4 lights[] = {{0, -1, 0, 0}, {0.6f, -0.8f, 0, 0}, {0, 0.28f, -0.96f, 0}, {1, 0, 0, 0}};
    for (const vhgl::S_VECTOR4& l : lights) {
        mapper_->setup.lightKind = vhgl::kShadowLightDirectional;
        // Writes the direction straight into the set-up, so SetLightBasis is tested without
        // SetShadowLight.
        std::memcpy(mapper_->setup.light, &l, 16);
        mapper_->SetLightBasis(1.0f);
        const vhgl::S_VECTOR4& a = mapper_->axisA;
        const vhgl::S_VECTOR4& b = mapper_->axisB;
        EXPECT_NEAR(a.x * l.x + a.y * l.y + a.z * l.z, 0.0f, 1e-6f);
        EXPECT_NEAR(b.x * l.x + b.y * l.y + b.z * l.z, 0.0f, 1e-6f);
        EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, 0.0f, 1e-6f);
        EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z, 1.0f, 1e-5f);
        EXPECT_NEAR(b.x * b.x + b.y * b.y + b.z * b.z, 1.0f, 1e-5f);
    }
}

TEST_F(ShadowMapperTest, TheBiasBlockStartsAtItsDefaultAndSetDepthBiasWritesIt) {
    const float* sbias = mapper_->shadowParams->parameters[vhgl::kShadowBiasIndex].value;
    EXPECT_FLOAT_EQ(sbias[0], 0.5f);
    EXPECT_FLOAT_EQ(sbias[3], 0.8f);
    // A marker that SetDepthBias must replace with -1, which switches the distance bias off and
    // lets the plain bias stand.
    mapper_->biasDistance = 5.0f;
    vhgl::SetDepthBias(*mapper_, 1.0f, 0.0015f);
    EXPECT_FLOAT_EQ(sbias[0], 0.5f);
    EXPECT_FLOAT_EQ(sbias[1], 0.0015f);
    EXPECT_FLOAT_EQ(sbias[2], 1.0f);
    EXPECT_FLOAT_EQ(mapper_->biasDistance, -1.0f);
    // The distance bias: a fraction of the light's depth range, at least the depth bias.
    ASSERT_TRUE(mapper_->SetTargets(Texture(64, vhgl::kFormatCodeD24S8), nullptr));
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    mapper_->biasDistance = 2.0f;
    // The range is 400, so the fraction is 2 / 400 = 0.005, above the plain 0.0015. A distance of
    // 0.2 would give 0.0005 and fall back to 0.0015.
    mapper_->depthParams[2] = -400.0f;
    mapper_->drawMask = 1;
    ASSERT_TRUE(mapper_->BeginShadowPass(device_, 0));
    EXPECT_FLOAT_EQ(sbias[1], 0.005f);
    mapper_->EndShadowPass(device_);
}

TEST_F(ShadowMapperTest, TheLightDescriptionByKind) {
    vhgl::S_SHADOW_LIGHT_DESC light;
    // Each float holds its index plus one, so a copied value tells which slot it came from.
    for (int i = 0; i < 24; ++i) light.record[i] = static_cast<float>(i + 1);
    struct Case {
        std::int32_t kind;
        int copied;        // floats taken from the record
        float positionW;   // the fourth component of the position or direction
    } const cases[] = {{1, 8, 0.0f}, {2, 16, 1.0f}, {3, 24, 1.0f}};
    for (const Case& c : cases) {
        // A new set-up for each kind, because floats left by an earlier, longer copy would spoil
        // the check for zeros.
        vhgl::S_SHADOW_SETUP setup;
        light.kind = c.kind;
        vhgl::SetShadowLight(setup, light);
        EXPECT_EQ(setup.lightKind, c.kind);
        // The record holds 4 here; it is overwritten with 0 for a direction and 1 for a position.
        EXPECT_FLOAT_EQ(setup.light[3], c.positionW);
        EXPECT_FLOAT_EQ(setup.light[c.copied - 1], c.kind == 1 || c.kind == 2 ? float(c.copied) : 24.0f);
        if (c.kind == 3) {
            // Kind 3 takes the whole record, so there is no slot past it to check. Slot 7 would
            // hold 8 if it were copied as it stands.
            EXPECT_FLOAT_EQ(setup.light[7], 0.0f) << "the spot direction's w";
        } else {
            EXPECT_FLOAT_EQ(setup.light[c.copied], 0.0f) << "nothing past the record's part";
        }
    }
    vhgl::S_SHADOW_SETUP setup;
    setup.lightKind = 2;
    light.kind = 4;
    vhgl::SetShadowLight(setup, light);
    EXPECT_EQ(setup.lightKind, 2) << "another kind changes nothing";
    EXPECT_FLOAT_EQ(setup.light[0], 0.0f);
}

TEST_F(ShadowMapperTest, AWorkerResultComputedOnACopyReachesTheMapper) {
    // The worker's copy: the mapper's state with a sun and a viewer, focused there.
    vhgl::S_SHADOW_STATE copy = *mapper_;
    vhgl::S_SHADOW_LIGHT_DESC sun;
    sun.kind = 1;
    sun.record[0] = 0.6f;
    sun.record[1] = -0.8f;
    vhgl::SetShadowLight(copy.setup, sun);
    vhgl::CCamera camera;
    // The viewer stands 100 up and 200 back and looks at the origin, so ground and caster are both
    // in front of it.
    camera.SetLookAt({0, 100, -200, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0, 1.0f, 1.0f, 400.0f, 1.0f, 1.0f);
    copy.setup.viewerCamera = camera;
    const vhgl::S_MATRIX ground{{{500, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 500, 0}, {0, 0, 0, 1}}};
    const vhgl::S_MATRIX caster{{{5, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 5, 0}, {0, 20, 0, 1}}};
    ASSERT_TRUE(vhgl::ResetFocus(copy));
    // A borrowed pointer to a local matrix. It is set after ResetFocus and before ComputeFocus,
    // which reads the boxes.
    copy.receiverBoxes = &ground;
    copy.setup.receiverBoxCount = 1;
    ASSERT_TRUE(vhgl::ComputeFocus(copy));
    // The test is chosen for the state and then called with it. The caster found here is what
    // makes split 0 worth drawing, as the drawMask of 1 below shows.
    ASSERT_TRUE(vhgl::GetCasterTest(copy, 1)(copy, caster));
    vhgl::BuildLightMatrix(copy);
    ASSERT_EQ(copy.drawMask, 1u);
    EXPECT_EQ(mapper_->drawMask, 0u) << "the mapper itself is untouched until the result is applied";
    // Changed after the copy was taken, so an axis of length 2 can come only from the mapper's own
    // scale and not from the worker's state.
    mapper_->basisScale = 2.0f;
    vhgl::ApplyShadowResult(*mapper_, copy.lightViewProjection, copy.lightView, copy.drawMask, copy.depthParams, 1,
                            sun);
    EXPECT_EQ(std::memcmp(&mapper_->lightViewProjection, &copy.lightViewProjection, 64), 0);
    EXPECT_EQ(std::memcmp(&mapper_->lightView, &copy.lightView, 64), 0);
    EXPECT_EQ(mapper_->drawMask, 1u);
    // The depth parameters were replaced, so they are flagged for whoever uploads them.
    EXPECT_EQ(mapper_->depthParamsDirty, 1);
    EXPECT_EQ(mapper_->setup.lightKind, 1);
    ExpectVec4Near(mapper_->lightVector, {0.6f, -0.8f, 0, 0}, 0.0f);
    const vhgl::S_VECTOR4& a = mapper_->axisA;
    EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 2.0f, 1e-5f) << "the basis at the mapper's scale";
}

}  // namespace
}  // namespace zorel::test
