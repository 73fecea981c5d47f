// The post-effect system, rendering techniques, pass execution, containers, the texture creator
// and the functors, on the headless device with the demo post effect and small sources.
#include <cmath>
#include <cstring>

#include "tests/engine/post_effect_fixture.h"

namespace zorel::test {
namespace {

// The value is the technique's index that Render and Technique take, so the enumerators must stay
// in the order in which the demo effect lists its techniques, kCopy being 0 and kDepthOfField 6.
// The enum is unscoped so that it passes as a std::uint32_t without a cast.
enum DemoTechnique : std::uint32_t { kCopy, kBrightness, kGlare, kStar, kAnamorphic, kLensFlare, kDepthOfField };

// Reaches the functor object behind one pass so that a test can read its internal state. The cast
// gives null when the pass has a functor of another type, so callers assert the result before
// using it. The two indices are not checked here and must exist in the effect.
template <class T>
T* FunctorOf(vhgl::CPostEffect* effect, std::uint32_t technique, std::uint32_t pass) {
    return dynamic_cast<T*>(effect->Technique(technique)->Functors()[pass]);
}

TEST_F(PostEffectTest, TheSystemIsOneAndItsCreatorsComeInOrder) {
    // Creating the system a second time must hand back the same object. The count staying at 1
    // shows that this call adds no reference, so there is nothing extra to release.
    EXPECT_EQ(vhgl::CreatePostEffectSystem(nullptr, device_), system);
    EXPECT_EQ(system->GetRefCount(), 1);
    const char* const kNames[] = {"PostEffectFunctorDefault", "PostEffectFunctorDOFMerge", "PostEffectFunctorMGF",
                                  "PostEffectFunctorOnce", "PostEffectFunctorSwitchTex", "PostEffectFunctorRenderStar",
                                  "BrightnessAndContrast", "ImabeBasedColorCorrect", "PostEffectFunctorMRT",
                                  "PostEffectFunctorRenderLensFlare", "PostEffectFunctorRenderAnamorphicStar",
                                  "PostEffectFunctorRenderHexDOF"};
    std::uint32_t i = 0;
    for (vhgl::IPostEffectFunctorCreator* c = system->ChainHead(); c != nullptr; c = c->GetNext(), ++i) {
        // Stops the walk before kNames[i] is read past its twelve entries, should the chain be
        // longer than expected or loop back on itself.
        ASSERT_LT(i, 12u);
        EXPECT_EQ(c, vhgl::BuiltInFunctorCreator(i));
        EXPECT_STREQ(vhgl::BuiltInFunctorTypeName(i), kNames[i]);
        EXPECT_NE(c->GetSize(vhgl::HashName(kNames[i])), 0u) << kNames[i];
        // The size must be the same whether asked of the creator by hashed name or of the system
        // by plain name; the second way has to find the right creator in the chain first.
        EXPECT_EQ(system->GetFunctorSize(kNames[i]), c->GetSize(vhgl::HashName(kNames[i])));
    }
    EXPECT_EQ(i, 12u);
    // Registering one again changes nothing; a new one is appended once.
    system->RegisterFunctorCreator(vhgl::BuiltInFunctorCreator(5));
    // The creator lives on this function's stack and the chain links to the object itself, so it
    // has to be unlinked again before the test returns.
    vhgl::CPostEffectFunctorCreator<vhgl::CPostEffectFunctorDefault> extra("PostEffectFunctorWorkTexTarget");
    system->RegisterFunctorCreator(&extra);
    system->RegisterFunctorCreator(&extra);
    i = 0;
    for (vhgl::IPostEffectFunctorCreator* c = system->ChainHead(); c != nullptr; c = c->GetNext()) ++i;
    // Twelve built-in creators plus one: neither the repeated built-in nor the second registration
    // of the extra one may add a link.
    EXPECT_EQ(i, 13u);
    EXPECT_EQ(system->GetFunctorSize("PostEffectFunctorWorkTexTarget"), sizeof(vhgl::CPostEffectFunctorDefault));
    // Entry 11 is the last built-in, so cutting its link drops the extra creator. Otherwise the
    // chain would end in a pointer to a destroyed local.
    vhgl::BuiltInFunctorCreator(11)->SetNext(nullptr);
}

TEST_F(PostEffectTest, RenderNeedsAnInputAndATechniqueAndReusesTheLastInput) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(effect->LastTechnique(), vhgl::kPostEffectNoTechnique);
    struct Case {
        const char* what;
        vhgl::CDX9Texture* input;
        std::uint32_t technique;
        bool ok;
        std::uint32_t last;
    };
    // The rows share one effect and depend on their order: the third needs the input left by the
    // second, and the fourth expects the technique recorded by the third. A refused technique must
    // leave that record alone, hence kCopy and not 99.
    const Case cases[] = {
        {"the scene from the creator", nullptr, kCopy, true, kCopy},
        {"a given input", scene, kBrightness, true, kBrightness},
        {"no input reuses the last", nullptr, kCopy, true, kCopy},
        {"a technique past the count", scene, 99, false, kCopy},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(effect->Render(k.input, k.technique, c), k.ok) << k.what;
        EXPECT_EQ(effect->LastTechnique(), k.last) << k.what;
    }
    // Without any input texture nothing runs.
    databuild::PostEffectSource s =
        ParseOverDemoDeclarations("technique T\npass v0 copy functor=PostEffectFunctorDefault target=texResult\n");
    // Rewrites the first texture declaration so that the effect has no input texture left. The
    // change is made on the parsed source, before WritePe turns it into the bytes that are loaded.
    s.textures[0].kind = 3;
    s.textures[0].target = 0;
    s.textures[0].semantic = "";
    vhgl::CPostEffect* bare = Load(WritePe(s));
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->Render(nullptr, 0, nullptr));
    // Handing over a scene does not help, because the effect has no input texture to take it.
    EXPECT_FALSE(bare->Render(scene, 0, nullptr));
}

TEST_F(PostEffectTest, AFailingPassFailsTheRunButEveryPassRuns) {
    // The star refuses a line count above the file's; the composite after it still draws.
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    // A successful run first gives LastTechnique a known value, so the check after the failing
    // star run can tell "left unchanged" from "never set".
    ASSERT_TRUE(effect->Render(scene, kCopy, c));
    // The demo file allows four lines, so five is the smallest count that the star must refuse.
    // The container itself accepts it, since it checks the size of a value and not its meaning.
    const std::int32_t five = 5;
    ASSERT_TRUE(c->SetValueBySemantic("STAR_PARAM_LINE_NUM", &five, 4));
    hl::ClearCalls(PlatformDevice());
    EXPECT_FALSE(effect->Render(scene, kStar, c));
    EXPECT_EQ(effect->LastTechnique(), static_cast<std::uint32_t>(kCopy));
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 2u);  // the bright pass and the composite
    // Zero lines is a valid request and not an error: the draw count is the same as in the failing
    // run, but Render now returns true.
    const std::int32_t zero = 0;
    ASSERT_TRUE(c->SetValueBySemantic("STAR_PARAM_LINE_NUM", &zero, 4));
    hl::ClearCalls(PlatformDevice());
    EXPECT_TRUE(effect->Render(scene, kStar, c));
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 2u);  // no line drawn
}

TEST_F(PostEffectTest, ClearOnceClearsTheFirstRunOnly) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    // Each entry is the number of clears expected from one run of the same effect. The draw count
    // beside it shows that the later runs still draw and merely leave out the clear.
    for (std::size_t expected : {1u, 0u, 0u}) {
        hl::ClearCalls(PlatformDevice());
        ASSERT_TRUE(effect->Render(scene, kCopy, nullptr));
        EXPECT_EQ(CallCount(hl::CallKind::Clear), expected);
        EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 1u);
    }
}

TEST_F(PostEffectTest, InsetsScissorAndWidenTheTextureRectangle) {
    // Insets are stored negative for a rectangle inside the target.
    databuild::PostEffectSource s = ParseOverDemoDeclarations(
        "target square 1 256 256 0 0\ntexture texSquare - 3 square\n"
        "technique T\n"
        "pass v0 copy functor=PostEffectFunctorDefault target=texSquare dinset=-2,-2 samplers=sSrc\n"
        "pass v0 copy functor=PostEffectFunctorDefault samplers=sSrc\n");
    vhgl::CPostEffect* effect = Load(WritePe(s));
    ASSERT_NE(effect, nullptr);
    // Passes push and pop render targets on the device's stack; a push without its pop would show
    // up as a greater depth after the run.
    const std::uint32_t depthBefore = device_->GetRenderTargetDepth();
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, 0, nullptr));
    std::vector<hl::CallRecord> scissors;
    std::vector<hl::CallRecord> texParams;  // g_vTexParam, register 1
    std::size_t targets = 0;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetScissorRect) scissors.push_back(call);
        if (call.kind == hl::CallKind::SetRenderTarget) ++targets;
        // args[0] is the first register written, and the float data starts at args[2], stored as
        // raw bits. That is why the values go through FloatFromBits before they are compared.
        if (call.kind == hl::CallKind::SetVertexShaderConstantF && call.args[0] == 1) texParams.push_back(call);
    }
    ASSERT_FALSE(scissors.empty());
    EXPECT_EQ(scissors[0].args[0], 2u);
    EXPECT_EQ(scissors[0].args[1], 2u);
    // The recorded rectangle is left, top, right, bottom. Two texels are cut from each side, so it
    // runs from 2 to 254 and is 256 - 4 = 252 wide and high.
    EXPECT_EQ(scissors[0].args[2] - scissors[0].args[0], 252u);
    EXPECT_EQ(scissors[0].args[3] - scissors[0].args[1], 252u);
    ASSERT_FALSE(texParams.empty());
    const float t[4] = {FloatFromBits(texParams[0].args[2]), FloatFromBits(texParams[0].args[3]),
                        FloatFromBits(texParams[0].args[4]), FloatFromBits(texParams[0].args[5])};
    // The scale grows by the same four texels that the scissor takes away, 260 / 256 = 1.015625,
    // and the offset moves back by two texels, -2 / 256 = -0.0078125.
    EXPECT_FLOAT_EQ(t[0], 1.0f + 4.0f / 256.0f);
    EXPECT_FLOAT_EQ(t[1], 1.0f + 4.0f / 256.0f);
    EXPECT_FLOAT_EQ(t[2], -2.0f / 256.0f);
    EXPECT_FLOAT_EQ(t[3], -2.0f / 256.0f);
    // The second pass has no target key: it pushed nothing (one push and its pop for pass 1).
    EXPECT_EQ(targets, 2u);
    EXPECT_EQ(device_->GetRenderTargetDepth(), depthBefore);
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 2u);
}

TEST_F(PostEffectTest, PositionOffsetIsHalfATexelOfTheTarget) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, kCopy, nullptr));  // into texResult, 1280 x 720
    // The checks sit inside a filter, so without this flag the test would pass even if the run had
    // never written register 0.
    bool seen = false;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind != hl::CallKind::SetVertexShaderConstantF || call.args[0] != 0) continue;
        // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves, so a
        // full-screen quad has to shift by half a texel to sample texels exactly. For this target
        // that is about -0.00039 across and -0.00069 down.
        EXPECT_FLOAT_EQ(FloatFromBits(call.args[2]), -0.5f / 1280.0f);
        EXPECT_FLOAT_EQ(FloatFromBits(call.args[3]), -0.5f / 720.0f);
        EXPECT_EQ(FloatFromBits(call.args[4]), 0.0f);
        seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(PostEffectTest, ContainersCopyTheirDefaultsOnFirstUseAndCheckSizes) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectShader* shader = effect->Shader();
    vhgl::CPostEffectParamContainer* c = Container(effect);
    ASSERT_NE(c, nullptr);
    // Make the shader's own values differ from the defaults, then apply the new container.
    const float zero[4] = {};
    ASSERT_TRUE(shader->SetConstantByName("cTint", zero, 16));
    // A constant takes exactly its own size: cTint is four floats, 16 bytes, and a longer write is
    // refused outright and not cut short.
    EXPECT_FALSE(shader->SetConstantByName("cTint", zero, 20));
    shader->ApplyContainer(c);
    std::uint32_t size = 0;
    // Parameter 9 is cTint. The pointer leads into the shader's live values, which is why the
    // second memcpy below sees the newer value without asking for the address again.
    const std::uint8_t* place = shader->GetParamDefault(9, &size);
    ASSERT_EQ(size, 16u);
    float tint[4];
    std::memcpy(tint, place, sizeof tint);
    // The zeros written above are gone: a new container starts as a copy of the defaults with its
    // values marked for writing, so its first application puts 0.9 back in the second component.
    EXPECT_FLOAT_EQ(tint[1], 0.9f);
    // Applied values are unmarked: a second application leaves the shader's value.
    ASSERT_TRUE(shader->SetConstantByName("cTint", zero, 16));
    shader->ApplyContainer(c);
    std::memcpy(tint, place, sizeof tint);
    EXPECT_FLOAT_EQ(tint[1], 0.0f);
    std::uint32_t type = 0;
    // Starts at 9 so that the 0 expected below proves that the call wrote it.
    std::uint32_t count = 9;
    ASSERT_NE(c->GetValueByName("cTint", &size, &type, &count), nullptr);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(type, 25u);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(c->GetValueByName("gBlurX", &size, &type, &count), nullptr);  // not exposed
    // A failed lookup still writes the type, so the caller does not keep the one from the lookup
    // before.
    EXPECT_EQ(type, 0x7FFFFFFFu);
    const float value[4] = {1, 2, 3, 4};
    EXPECT_FALSE(c->SetValueByName("cTint", value, 12));
    EXPECT_TRUE(c->SetValueByName("cTint", value, 16));
    EXPECT_FALSE(c->SetValueByName("cMissing", value, 16));
    // Names of values and of textures are kept apart: cTint exists but holds a value, so it cannot
    // be given a texture, while texWeight can.
    EXPECT_FALSE(c->SetTextureByName("cTint", &scene->entry));
    EXPECT_TRUE(c->SetTextureByName("texWeight", &scene->entry));
    EXPECT_FALSE(c->SwapTextureKeys(1, 2));  // no private textures
}

TEST_F(PostEffectTest, WorkTexturesArePooledAcrossEffects) {
    vhgl::CPostEffect* first = Load(DemoPostEffect());
    ASSERT_NE(first, nullptr);
    vhgl::CPostEffectTextureList* a = first->TextureList();
    const std::int32_t result = 2;  // texResult and texWork: same size and format
    ASSERT_NE(a->Find(result), nullptr);
    // Two textures of one effect must not share a pool entry even when size and format agree,
    // since one pass may read the first while drawing into the second. Sharing happens only
    // between effects, as the next checks show.
    EXPECT_NE(a->Find(result), a->Find(result + 1));
    vhgl::CPostEffect* second = Load(DemoPostEffect());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TextureList()->Find(result), a->Find(result));
    EXPECT_EQ(second->TextureList()->Find(result + 1), a->Find(result + 1));
    // A full pool gives up its first slot; the effect that had it keeps its reference.
    vhgl::CPostEffectTextureCreator* small = vhgl::CreatePostEffectTextureCreator(nullptr, device_, 2);
    ASSERT_NE(small, nullptr);
    vhgl::CDX9Texture* made[3] = {};
    for (vhgl::CDX9Texture*& t : made) {
        t = small->Create(64, 64, vhgl::kFormatCodeA8R8G8B8, 0, 1, 0, 3);
        ASSERT_NE(t, nullptr);
    }
    // The third texture takes the slot that the first one had, and the second stays where it was.
    // The replaced texture is down to one reference, the one handed to the caller.
    EXPECT_EQ(small->Slot(3).texture, made[2]);
    EXPECT_EQ(small->Slot(4).texture, made[1]);
    EXPECT_EQ(made[0]->GetRefCount(), 1);
    // After the reset the slots may be handed out again, so an equal request gets the texture in
    // the first slot and makes no new one. That slot then counts as taken, so the Find that
    // follows moves on to made[1].
    small->ResetUsage();
    vhgl::CDX9Texture* again = small->Create(64, 64, vhgl::kFormatCodeA8R8G8B8, 0, 1, 0, 3);
    EXPECT_EQ(again, made[2]);
    EXPECT_EQ(small->Find(64, 64, vhgl::kFormatCodeA8R8G8B8, 0), made[1]);
    EXPECT_EQ(small->Create(64, 64, 0, 0, 1, 0, 9), nullptr);
    // Each successful Create gave the caller a reference. made[2] was handed out twice, so it is
    // released here once more than the others; the result of Find is not released.
    again->Release();
    for (vhgl::CDX9Texture* t : made) t->Release();
    small->Release();
}

TEST_F(PostEffectTest, BrightnessContrastAndColorCorrectDeriveTheirValues) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    const float contrast[3] = {0.5f, 0.0f, -0.5f};
    const float brightness[3] = {0.0f, 0.0f, 0.0f};
    const float average[3] = {0.5f, 0.5f, 0.5f};
    const float nearFar[2] = {1.0f, 101.0f};
    ASSERT_TRUE(c->SetValueByName("cContrast", contrast, 12));
    ASSERT_TRUE(c->SetValueByName("cBrightness", brightness, 12));
    ASSERT_TRUE(c->SetValueByName("cAverage", average, 12));
    ASSERT_TRUE(c->SetValueByName("NearFar", nearFar, 8));
    ASSERT_TRUE(effect->Render(scene, kBrightness, c));
    // The functor writes its results back into the container, so they can be read there after the
    // run. Null output pointers are allowed for whatever the caller does not need.
    const auto* sc = static_cast<const float*>(c->GetValueByName("ccSc", nullptr, nullptr, nullptr));
    const auto* off = static_cast<const float*>(c->GetValueByName("ccOff", nullptr, nullptr, nullptr));
    const auto* z2w = static_cast<const float*>(c->GetValueByName("z2w", nullptr, nullptr, nullptr));
    const float expectSc[3] = {2.0f, 1.0f, 1.5f};
    // With brightness at zero the offset is average * (1 - scale), which keeps the average colour
    // in place: 0.5 * (1 - 2) = -0.5 and 0.5 * (1 - 1.5) = -0.25.
    const float expectOff[3] = {-0.5f, 0.0f, -0.25f};
    // Near 1 and far 101 lie 100 apart, which gives easy numbers: 101 / 100 = 1.01 and 1 / -100 =
    // -0.01.
    const float expectZ2w[4] = {101.0f, 1.01f, -100.0f, -0.01f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(sc[k], expectSc[k]) << k;
        EXPECT_FLOAT_EQ(off[k], expectOff[k]) << k;
    }
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(z2w[k], expectZ2w[k]) << k;
}

TEST_F(PostEffectTest, DepthOfFieldWeightsAre127AtTheFocus) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    auto* merge = FunctorOf<vhgl::CPostEffectFunctorDOFMerge>(effect, kDepthOfField, 0);
    ASSERT_NE(merge, nullptr);
    ASSERT_NE(merge->weights[0], nullptr);
    EXPECT_EQ(merge->weights[0]->entry.FormatCode(), 15u);
    // The focus at the view distance of texel 200, worked out as the functor does.
    const float n = 1.0f, f = 101.0f;
    const float d = 200.0f * (1.0f / 255.0f);
    // Turns a depth of 200 / 255 back into a view distance of about 4.475. At depth 0 the formula
    // gives the near plane, 1, and at depth 1 the far plane, 101. The factors of one and zero look
    // idle, but they keep the expression, and so its rounding, in step with the functor's.
    const float focus = 1.0f / ((n - f) / (f * n) * 1.0f * d + ((f - n) * 0.0f / f + 1.0f) / n) + 0.00001f;
    ASSERT_TRUE(c->SetValueBySemantic("CAMERA_PARAM_EYE_TO_AT_LENGTH", &focus, 4));
    ASSERT_TRUE(effect->Render(scene, kDepthOfField, c));
    // The functor has two weight tables and moves on after filling one: this run wrote table 0,
    // which is the one read below, and current now names the other.
    EXPECT_EQ(merge->current, 1);
    void* bits = nullptr;
    ASSERT_GT(merge->weights[0]->LockRect(&bits, 0, vhgl::kTextureLockReadOnly), 0);
    const auto* w = static_cast<const std::uint8_t*>(bits);
    EXPECT_EQ(w[200], 127);
    EXPECT_LT(w[0], 10);     // far in front of the focus
    EXPECT_GT(w[255], 200);  // far behind it
    // Weights must not fall with depth, apart from one step of rounding. The bytes are promoted to
    // int, so adding 1 to 255 does not wrap to 0.
    for (int i = 1; i < 256; ++i) EXPECT_LE(w[i - 1], w[i] + 1) << i;
    merge->weights[0]->UnlockRect(0);
    // Without the camera values nothing is drawn.
    vhgl::CPostEffectParamContainer* none = nullptr;
    EXPECT_FALSE(effect->Render(scene, kDepthOfField, none));
}

TEST_F(PostEffectTest, OneTargetMrtDrawsAsDefault) {
    // Plain and Mrt differ only in the functor, with args=1 asking for a single target, so their
    // call logs can be compared entry by entry. Five asks for more than the four targets that
    // Direct3D 9 can bind at once.
    databuild::PostEffectSource s = ParseOverDemoDeclarations(
        "technique Plain\npass v0 copy functor=PostEffectFunctorDefault target=texResult samplers=sSrc\n"
        "technique Mrt\npass v0 copy functor=PostEffectFunctorMRT args=1 target=texResult samplers=sSrc\n"
        "technique Five\npass v0 copy functor=PostEffectFunctorMRT args=5 target=texResult samplers=sSrc\n");
    vhgl::CPostEffect* effect = Load(WritePe(s));
    ASSERT_NE(effect, nullptr);
    std::vector<std::vector<hl::CallRecord>> runs;
    for (std::uint32_t t = 0; t < 2; ++t) {
        // The first run fills the device's state caches, and redundant calls may then be left out.
        // Logging only the second run lets both techniques start from the same point.
        ASSERT_TRUE(effect->Render(scene, t, nullptr));  // both warm the caches alike
        hl::ClearCalls(PlatformDevice());
        ASSERT_TRUE(effect->Render(scene, t, nullptr));
        runs.push_back(Calls());
    }
    // Has to be an assertion, because the loop below indexes both logs by the length of the first.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].kind, runs[1][i].kind) << i;
        EXPECT_EQ(0, std::memcmp(runs[0][i].args, runs[1][i].args, sizeof runs[0][i].args)) << i;
    }
    hl::ClearCalls(PlatformDevice());
    // The refusal comes before any drawing, so the pass leaves the target untouched.
    EXPECT_FALSE(effect->Render(scene, 2, nullptr));
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 0u);
}

TEST_F(PostEffectTest, GlareLevelsHalveWithABorder) {
    const std::uint32_t fixed[2] = {512, 256};  // texGlare: a quarter plus 2, 130 x 66
    vhgl::CPostEffect* effect = Load(DemoPostEffect(), fixed);
    ASSERT_NE(effect, nullptr);
    auto* glare = FunctorOf<vhgl::CPostEffectFunctorMGF>(effect, kGlare, 1);
    ASSERT_NE(glare, nullptr);
    const auto size = [](const vhgl::CDX9Texture* t) {
        // A missing texture counts as 0 x 0, so it fails the comparison below and does not crash
        // the test.
        return t == nullptr ? std::pair<int, int>{0, 0} : std::pair<int, int>{t->entry.width, t->entry.height};
    };
    EXPECT_EQ(size(glare->levels[0].textures[1]), (std::pair<int, int>{130, 66}));
    // Each level halves the inside and then adds a border of one texel per side. 130 x 66 has an
    // inside of 128 x 64, which halves to 64 x 32 and gives 66 x 34. Level 4 arrives at 8 x 4
    // inside and 10 x 6 in all. Texture 7 has the size without the border.
    EXPECT_EQ(size(glare->levels[1].textures[1]), (std::pair<int, int>{66, 34}));
    EXPECT_EQ(size(glare->levels[1].textures[7]), (std::pair<int, int>{64, 32}));
    EXPECT_EQ(size(glare->levels[2].textures[1]), (std::pair<int, int>{34, 18}));
    EXPECT_EQ(size(glare->levels[4].textures[1]), (std::pair<int, int>{10, 6}));
    EXPECT_EQ(glare->options[1], 2);
    EXPECT_EQ(glare->options[3], 4);
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, kGlare, nullptr));
    // The bright pass, five downsamples, fifteen filters, the composite pass; the five levels as
    // 2-D rectangles, one batch each (every level binds its own texture).
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 1u + 5u + 15u + 1u);
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 5u);
    // The list is as before the run.
    EXPECT_EQ(effect->TextureList()->Find(5), glare->levels[0].textures[1]);
}

TEST_F(PostEffectTest, StarStepsGrowEightfoldPerPass) {
    const std::uint32_t fixed[2] = {1024, 1024};  // texBright: 512 x 512
    vhgl::CPostEffect* effect = Load(DemoPostEffect(), fixed);
    ASSERT_NE(effect, nullptr);
    auto* star = FunctorOf<vhgl::CPostEffectFunctorRenderStarBase>(effect, kStar, 1);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->maxLines, 4u);
    // Set directly on the functor, as this run has no container to supply it. At 90 degrees the
    // offsets have no v part, which leaves one number per sample to check.
    star->inclination = 90.0f;  // line 0 runs along u
    ASSERT_TRUE(effect->Render(scene, kStar, nullptr));
    for (std::uint32_t p = 0; p < 2; ++p) {
        // A pass takes eight samples, so steps eight times as wide let the second pass carry on
        // where the first stopped: two passes reach 64 positions, three reach 512.
        const float scale = p == 0 ? 1.0f : 8.0f;
        for (std::uint32_t i = 0; i < 8; ++i) {
            // One vector holds two samples, the first in x and y, the second in z and w. Sample 3
            // is therefore in vector 1, two floats further on.
            const float* o = &star->lastOffsets[p][i / 2].x + 2 * (i % 2);
            EXPECT_NEAR(o[0], static_cast<float>(i) * 0.3f / 512.0f * scale, 1e-6f) << p << " " << i;
            EXPECT_NEAR(o[1], 0.0f, 1e-6f);
        }
    }
    // The third pass: 64 times the step, samples at or beyond 0.9 dropped.
    const float* third = &star->lastOffsets[2][0].x;
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Sample 7 lies farthest out, at 7 * 0.3 / 512 * 64 = 0.2625, so with this target size
        // every sample is below the limit and keeps its offset.
        const float step = static_cast<float>(i) * 0.3f / 512.0f * 64.0f;
        EXPECT_NEAR(third[2 * i], step < 0.9f ? step : 0.0f, 1e-5f) << i;
    }
}

TEST_F(PostEffectTest, LensGhostsCoverTheirScaledRectangles) {
    const vhgl::S_PE_LENS_GHOST& first = vhgl::LensGhost(0);
    const float cx = 640.0f, cy = 360.0f;
    // The rectangle is scaled about the centre of a 1280 x 720 screen. A scale of 0.7 gives 640 -
    // 448 = 192 on the left and 640 + 448 = 1088 on the right.
    EXPECT_FLOAT_EQ(cx - first.scale * cx, 192.0f);
    EXPECT_FLOAT_EQ(cy - first.scale * cy, 108.0f);
    EXPECT_FLOAT_EQ(cx + first.scale * cx, 1088.0f);
    EXPECT_FLOAT_EQ(cy + first.scale * cy, 612.0f);
    // A negative scale swaps the left and right edges and the top and bottom ones, so this ghost
    // covers the same area as the first but is turned through the centre.
    EXPECT_FLOAT_EQ(vhgl::LensGhost(6).scale, -first.scale);
    EXPECT_EQ(vhgl::LensGhost(12).color, 0x60FFA4A4u);
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, kLensFlare, nullptr));
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 1u);  // thirteen ghosts, one batch
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 2u);
}

TEST_F(PostEffectTest, HexagonalOffsetsFollowScaleAndInclination) {
    vhgl::CPostEffect* effect = Load(DemoPostEffect());
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    const float scale = 2.0f;
    const float inclination = 30.0f;
    ASSERT_TRUE(c->SetValueBySemantic("HEX_DOF_PARAM_SCALE", &scale, 4));
    ASSERT_TRUE(c->SetValueBySemantic("HEX_DOF_PARAM_INCLINATION", &inclination, 4));
    ASSERT_TRUE(effect->Render(scene, kDepthOfField, c));
    auto* hex = FunctorOf<vhgl::CPostEffectFunctorRenderHexDOFBase>(effect, kDepthOfField, 1);
    ASSERT_NE(hex, nullptr);
    // The three blur directions are 120 degrees apart and all turn with the inclination, here 30.
    const float degrees[3] = {30.0f, 150.0f, 270.0f};
    for (int i = 0; i < 3; ++i) {
        const float a = degrees[i] * 3.14159265f / 180.0f;
        // The z and w of the fourth vector are the last of the eight samples. At scale 2 it lies
        // 15 texels out; for the first direction that is 7.5 texels across and about 12.99 down.
        const vhgl::S_VECTOR4& last = hex->lastOffsets[i][0][3];
        // Offsets are stored as fractions of the texture, so each axis is multiplied by its own
        // size to get texels. Sine goes with u and cosine with v, so an angle of zero points along
        // v.
        EXPECT_NEAR(last.z * 1280.0f, 15.0f * std::sin(a), 2e-3f) << i;
        EXPECT_NEAR(last.w * 720.0f, 15.0f * std::cos(a), 2e-3f) << i;
    }
}

TEST_F(PostEffectTest, AMixedTechniqueKeepsTheDeviceAsItWas) {
    databuild::PostEffectSource s = ParseOverDemoDeclarations(
        "texture texHistA - 4 full\ntexture texHistB - 4 full\n"
        "technique Mixed\n"
        "pass v0 copy functor=PostEffectFunctorDefault target=texResult clear=FF000000 samplers=sSrc\n"
        "pass v0 copy functor=PostEffectFunctorSwitchTex args=@texHistA,@texHistB target=texHistA samplers=sSrc\n"
        "pass v0 bright functor=PostEffectFunctorDefault target=texBright params=cThreshold samplers=sSrc\n"
        "pass v4 down4 functor=PostEffectFunctorMGF target=texGlare offsets=gDown4 options=255,4,5,6 "
        "samplers=sSrc@texBright\n"
        "pass v8 blur8 target=texGlareTmp offsets=gBlurX params=gBlurWeights samplers=sSrc@texGlare\n"
        "pass v8 blur8 target=texGlare offsets=gBlurY params=gBlurWeights samplers=sSrc@texGlareTmp\n"
        "pass v0 copy source=texGlare sinset=-1,-1 target=texGlareSum samplers=sSrc@texGlare\n"
        "pass v8 star functor=PostEffectFunctorRenderStar args=4,@texBright target=texStar "
        "params=g_vStarWeight,g_fStarMergeWeight samplers=sSrc@texBright\n"
        "pass v8 hexblur functor=PostEffectFunctorRenderHexDOF args=@texHex1,@texScene,@texScene target=texHex0 "
        "params=gHexWeight samplers=sA,sB\n");
    vhgl::CPostEffect* effect = Load(WritePe(s));
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->BindingCount(), 2u);
    // Taken by value on purpose: the comparison after the run needs the old states, while the
    // device goes on changing its own copy.
    const vhgl::S_DX9_STATE_CACHE before = device_->States();
    const std::uint32_t depthBefore = device_->GetRenderTargetDepth();
    const vhgl::CDX9Texture* histA = c->Binding(0).texture;
    hl::ClearCalls(PlatformDevice());
    ASSERT_TRUE(effect->Render(scene, 0, c));
    // Default 1, SwitchTex 1, bright 1, glare 5 + 15 (+ a 2-D batch), star 4 lines x 3, hexagon 6.
    EXPECT_EQ(CallCount(hl::CallKind::DrawPrimitive), 1u + 1u + 1u + 20u + 12u + 6u);
    EXPECT_EQ(device_->GetRenderTargetDepth(), depthBefore);
    const vhgl::S_DX9_STATE_CACHE& after = device_->States();
    // Only the blend, alpha test, depth, scissor and colour write states have to come back; other
    // members of the cache are not compared.
    EXPECT_EQ(0, std::memcmp(before.alphaBlend, after.alphaBlend, 4));
    EXPECT_EQ(before.blendWord, after.blendWord);
    EXPECT_EQ(before.alphaTestEnable, after.alphaTestEnable);
    EXPECT_EQ(before.alphaFunc, after.alphaFunc);
    EXPECT_EQ(before.alphaRef, after.alphaRef);
    EXPECT_EQ(before.depthWrite, after.depthWrite);
    EXPECT_EQ(before.depthTest, after.depthTest);
    EXPECT_EQ(before.depthFunc, after.depthFunc);
    EXPECT_EQ(before.scissorTest, after.scissorTest);
    EXPECT_EQ(0, std::memcmp(before.colorWrite, after.colorWrite, 4));
    // SwitchTex swapped the keys of the two private textures.
    EXPECT_EQ(c->Binding(0).texture, histA);
    // texHistB was declared last, so its key is the last index. Binding 0 keeps its texture and
    // now answers to that key, which means that what was drawn as A in this run is read as B in
    // the next.
    EXPECT_EQ(c->Binding(0).key, static_cast<std::uint32_t>(s.textures.size() - 1));
    EXPECT_EQ(effect->Shader()->CurrentPass(), -1);
}

TEST_F(PostEffectTest, SamplingProgramsAreSharedPerProfileRowAndKind) {
    // Same kind, two profiles: the program for profile 3 is kept in row 1 of the cache and the one
    // for profile 4 in row 0, both in column 2.
    const databuild::PostEffectVertexCode three = PeVertexProgram(2, 3);
    const databuild::PostEffectVertexCode four = PeVertexProgram(2, 4);
    const databuild::PostEffectVertexCode user = PeVertexProgram(vhgl::kPostEffectUserKind, 3);
    vhgl::S_PE_VERTEX_SHADER_CACHE cache;
    auto make = [&](const databuild::PostEffectVertexCode& c) {
        return vhgl::CreatePassVertexShader(&cache, c.profile, c.kind, c.code.data(),
                                            static_cast<std::uint32_t>(c.code.size()), device_,
                                            system_->GetCurrentAllocator(), system->Quad(), system->QuadDeclaration());
    };
    vhgl::CPostEffectVertexShader* a = make(three);
    vhgl::CPostEffectVertexShader* b = make(three);
    vhgl::CPostEffectVertexShader* c = make(four);
    vhgl::CPostEffectVertexShader* u1 = make(user);
    vhgl::CPostEffectVertexShader* u2 = make(user);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetRefCount(), 3);  // the cache's and two callers'
    EXPECT_NE(a, c);
    EXPECT_EQ(cache.shaders[1][2], a);
    EXPECT_EQ(cache.shaders[0][2], c);
    // Programs of the user kind are not shared: equal code still gives each caller an object of
    // its own.
    EXPECT_NE(u1, u2);
    EXPECT_NE(a->PosOffsetHandle(), 0u);
    // At most the kind's four vectors are taken.
    vhgl::S_VECTOR4 many[6];
    for (int i = 0; i < 6; ++i) many[i] = vhgl::S_VECTOR4{float(i), float(i), float(i), float(i)};
    a->SetSampleOffsets(many, 6);
    // Six vectors are offered and four are kept, so index 3 is the last that may be read.
    EXPECT_EQ(a->Offsets()[3].x, 3.0f);
    EXPECT_EQ(u1->Offsets(), nullptr);
    EXPECT_EQ(vhgl::CreatePassVertexShader(&cache, 3, 9, three.code.data(), 10, device_, system_->GetCurrentAllocator(),
                                           nullptr, nullptr),
              nullptr);
    // The callers' references go first. The cache is a local here and still holds one reference
    // per stored program, so the loop below releases those, and each must then be the last.
    for (vhgl::CPostEffectVertexShader* v : {a, b, c, u1, u2}) v->Release();
    for (auto& row : cache.shaders) {
        for (vhgl::CPostEffectVertexShader*& v : row) {
            if (v != nullptr) {
                EXPECT_EQ(v->Release(), 0);
            }
        }
    }
}

TEST_F(PostEffectTest, AOneTexelWeightTableTakesDepthZero) {
    databuild::PostEffectSource s = ParseOverDemoDeclarations(
        "technique D\npass v0 weights functor=PostEffectFunctorDOFMerge samplers=sDepth,sWeight\n");
    // Finds the weight table by its 256 x 1 size and shrinks it to a single texel. The usual step
    // between texels is 1 / (width - 1), as in the 1 / 255 for 256 texels, and would divide by
    // zero here.
    for (databuild::PostEffectTargetSource& t : s.targets) {
        if (t.width == 256 && t.height == 1) t.width = 1;
    }
    vhgl::CPostEffect* effect = Load(WritePe(s));
    ASSERT_NE(effect, nullptr);
    vhgl::CPostEffectParamContainer* c = Container(effect);
    ASSERT_TRUE(effect->Render(scene, 0, c));
    auto* merge = FunctorOf<vhgl::CPostEffectFunctorDOFMerge>(effect, 0, 0);
    ASSERT_NE(merge, nullptr);
    void* bits = nullptr;
    ASSERT_GT(merge->weights[0]->LockRect(&bits, 0, vhgl::kTextureLockReadOnly), 0);
    EXPECT_LT(*static_cast<const std::uint8_t*>(bits), 10);  // the near plane, far in front of the focus
    merge->weights[0]->UnlockRect(0);
}

TEST_F(PostEffectTest, EffectsAndContainersGiveTheirMemoryBack) {
    const std::int32_t before = PostEffectBytes();
    for (bool old : {false, true}) {
        vhgl::CByteArrayInputStream stream;
        const std::string bytes = DemoPostEffect(old);
        ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        // Made straight from the system, so the test holds the references itself and can check
        // that the last one really goes.
        vhgl::CPostEffect* effect = system->CreatePostEffect(&stream, nullptr);
        ASSERT_NE(effect, nullptr);
        vhgl::CPostEffectParamContainer* c = effect->CreateParamContainer(64);
        ASSERT_NE(c, nullptr);
        // The results do not matter here. Running every technique makes the effect and the
        // container allocate whatever they create only on use, so that the check at the end covers
        // that memory too.
        for (std::uint32_t t = 0; t < effect->TechniqueCount(); ++t) (void)effect->Render(scene, t, c);
        c->Release();
        // The container is released before its effect; a result of 0 shows that neither the
        // container nor any run has kept a reference to the effect.
        EXPECT_EQ(effect->Release(), 0);
    }
    // The shared vertex programs stay in the system's cache.
    EXPECT_NE(system->Cache().shaders[1][2], nullptr);
    // An exact match cannot be asked for, since the cached vertex programs outlive both effects.
    // The allowance covers them and is the bound on growth over the two rounds together.
    EXPECT_LE(PostEffectBytes(), before + 16384);
}

}  // namespace
}  // namespace zorel::test
