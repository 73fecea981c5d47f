/*
 * Draws effect records through the fixed-function pipeline, using texture stages and table fog in
 * place of shaders. Begin sets the transforms, the fog and the stencil mode, SetCommandType then
 * sets up the stages and picks the function that draws the records, and EndCommandType and End
 * switch stencil and fog off again. The shader object carries the fog colour, texture stage and
 * stencil seed between these calls. Begin has to run before SetCommandType, which reads the
 * stencil mode, and the draw functions bind their texture to the stage that SetCommandType chose.
 */
#include "engine/effect/effect_fixed_shader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_shader.h"
#include "engine/effect/float_truncate.h"
#include "engine/scene/camera.h"
#include "platform/gfx/device.h"

namespace vhgl {

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kGreaterEqual = 6;  // the library's comparison code
// These are the device's codes and differ from the modes of the fog block, where 1 is linear, 2
// exponential and 3 squared exponential. Begin translates between them.
constexpr std::uint32_t kFogTableNone = 0;
constexpr std::uint32_t kFogTableExp = 1;
constexpr std::uint32_t kFogTableExp2 = 2;
constexpr std::uint32_t kFogTableLinear = 3;

void State(gfx::Device* device, gfx::RenderState state, std::uint32_t value) {
    (void)device->SetRenderState(state, value);
}

void Stage(gfx::Device* device, std::uint32_t stage, gfx::StageState state, std::uint32_t value) {
    (void)device->SetTextureStageState(stage, state, value);
}

void StageOps(gfx::Device* device, std::uint32_t stage, gfx::TextureOp colour, std::uint32_t c1, std::uint32_t c2,
              gfx::TextureOp alpha, std::uint32_t a1, std::uint32_t a2) {
    Stage(device, stage, gfx::StageState::ColorOp, gfx::StateValue(colour));
    Stage(device, stage, gfx::StageState::ColorArg1, c1);
    Stage(device, stage, gfx::StageState::ColorArg2, c2);
    Stage(device, stage, gfx::StageState::AlphaOp, gfx::StateValue(alpha));
    Stage(device, stage, gfx::StageState::AlphaArg1, a1);
    Stage(device, stage, gfx::StageState::AlphaArg2, a2);
}

// Disabling the colour operation of a stage also ends the chain there, so later stages need no
// settings of their own.
void StageOff(gfx::Device* device, std::uint32_t stage) {
    Stage(device, stage, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Disable));
    Stage(device, stage, gfx::StageState::AlphaOp, gfx::StateValue(gfx::TextureOp::Disable));
}

gfx::Matrix4 ToMatrix(const S_MATRIX& m) {
    gfx::Matrix4 out;
    // A plain copy of the elements, which relies on both matrix types having the same layout.
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

// The texture of a record: its list entry when the list has it, else the default texture.
const S_DX9_GD_TEX_CTX* RecordTexture(const S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record) {
    const auto* list = static_cast<const S_DX9_GD_TEX_CTX_LIST*>(RecordSortKey(context->list, record));
    // Bits 8 to 19 of word0 are the texture index. An index past the end of the list falls back to
    // the default texture, and the result is null if that is absent too.
    const std::uint32_t index = record->word0 >> 8 & 0xFFFu;
    if (list != nullptr && index < list->entryCount) return &list->entries[index];
    return context->whiteTexture != nullptr ? &context->whiteTexture->entry : nullptr;
}

void DrawPlain(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record) {
    auto* shader = static_cast<CDX9FixedFuncEffectShader*>(base);
    CDX9GraphicsDevice* device = context->device;
    device->SetTexture(shader->textureStage, RecordTexture(context, record));
    const std::uint32_t blend = record->word0 >> 3 & 7u;
    if (context->blendTable != nullptr) device->SetBlendMode(context->blendTable[blend]);
    // With a reference of 0 every alpha passes a greater-or-equal test, so the test is switched
    // off for such records.
    device->SetAlphaTest(kGreaterEqual, record->alphaRef);
    device->SetAlphaTestEnable(record->alphaRef > 0 ? 1 : 0);
    // The rest of word0 is unpacked here. For 0x00401209 the low three bits give 1, the blend
    // index is 1, the texture index 18 and the top twelve bits 4.
    device->Draw(record->word0 & 7u, record->word1, record->word0 >> 20);
}

void DrawStencil(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record) {
    auto* shader = static_cast<CDX9FixedFuncEffectShader*>(base);
    context->device->SetTexture(shader->textureStage, RecordTexture(context, record));
    const std::uint32_t blend = record->word0 >> 3 & 7u;
    if (context->blendTable != nullptr) context->device->SetBlendMode(context->blendTable[blend]);
    // The seed returned for one record is the input for the next, so the result depends on the
    // order in which the records are drawn.
    shader->stencilSeed = DrawStencilRecord(context, record, shader->stencilSeed, shader->stencilMode);
}

void DrawNothing(IEffectShader*, S_EFFECT_DRAW_CONTEXT*, const S_EFFECT_DRAW_RECORD*) {}

}  // namespace

float EffectFogDensity(float start, float end) {
    // Chosen so that exponential fog leaves 5% of the original colour at a distance of end -
    // start, as -ln(0.05) is about 2.996. A start of 10 and an end of 110 give a density of about
    // 0.03. An empty or reversed range takes the largest float instead of dividing.
    static const float kLog = static_cast<float>(-std::log(static_cast<double>(0.05f)));
    return end > start ? kLog / (end - start) : std::numeric_limits<float>::max();
}

std::uint32_t PackFogColor(const float color[4]) {
    // Fractions are cut off and not rounded, so 0.5 becomes 127. The colour comes in as red,
    // green, blue, alpha and is packed with alpha on top: (1, 0.5, 0, 1) gives 0xFFFF7F00.
    auto byte = [](float c) { return static_cast<std::uint32_t>(TruncateToInt32(c * 255.0f)) & 0xFFu; };
    return byte(color[3]) << 24 | byte(color[0]) << 16 | byte(color[1]) << 8 | byte(color[2]);
}

CDX9FixedFuncEffectShader::CDX9FixedFuncEffectShader() : IEffectShader(&DrawPlain) {}

bool CDX9FixedFuncEffectShader::Begin(S_EFFECT_DRAW_CONTEXT* context, const S_CAMERA* camera, const void* fog,
                                      const CSceneContext*, int, std::uint32_t mode) {
    CDX9GraphicsDevice* device = context->device;
    gfx::Device* native = device->GetPlatformDevice();
    device->SetDevicePixelShader(nullptr);
    device->SetDeviceVertexShader(nullptr);
    device->SetAlphaTest(kGreaterEqual, 0);
    device->SetAlphaTestEnable(0);
    stencilMode = mode;
    stencilSeed = FirstStencilReference(mode);
    State(native, gfx::RenderState::Lighting, 0);
    // The white factor is an operand of the Lerp stage in SetCommandType, whose result depends on
    // it.
    State(native, gfx::RenderState::TextureFactor, 0xFFFFFFFFu);
    State(native, gfx::RenderState::IndexedVertexBlendEnable, 0);
    State(native, gfx::RenderState::VertexBlend, 0);
    // Setting the diagonal alone relies on Matrix4 starting out as zeroes. With an identity world
    // transform, vertices are taken to be in world space already.
    gfx::Matrix4 identity;
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    (void)native->SetTransform(gfx::TransformKind::View, ToMatrix(camera->view));
    (void)native->SetTransform(gfx::TransformKind::Projection, ToMatrix(camera->projection));
    (void)native->SetTransform(gfx::TransformKind::World, identity);
    std::uint32_t table = kFogTableNone;
    // The zeroed block makes a null fog pointer behave like mode 0, which leaves the fog disabled.
    S_EFFECT_FOG block{};
    if (fog != nullptr) std::memcpy(&block, fog, sizeof block);
    if (block.mode != 0) {
        fogColor = PackFogColor(block.color);
        State(native, gfx::RenderState::FogColor, fogColor);
        if (block.mode == 1) {
            // Render states take 32-bit integers, so floats are passed as their bit patterns and
            // not converted.
            State(native, gfx::RenderState::FogStart, gfx::FloatBits(block.start));
            State(native, gfx::RenderState::FogEnd, gfx::FloatBits(block.end));
            table = kFogTableLinear;
        } else if (block.mode == 2 || block.mode == 3) {
            State(native, gfx::RenderState::FogDensity, gfx::FloatBits(EffectFogDensity(block.start, block.end)));
            table = block.mode == 2 ? kFogTableExp : kFogTableExp2;
        }
    }
    device->SetVertexDeclaration(context->declarationA);
    device->SetDevicePixelShader(nullptr);
    device->SetDeviceVertexShader(nullptr);
    // Follows the table and not block.mode, so a mode outside 1 to 3 sets the colour but leaves
    // fog off.
    State(native, gfx::RenderState::FogEnable, table != kFogTableNone ? 1 : 0);
    State(native, gfx::RenderState::FogTableMode, table);
    textureStage = 0;
    return true;
}

void CDX9FixedFuncEffectShader::End(S_EFFECT_DRAW_CONTEXT* context) {
    context->device->SetVertexDeclaration(context->declarationB);
    gfx::Device* native = context->device->GetPlatformDevice();
    State(native, gfx::RenderState::FogEnable, 0);
    State(native, gfx::RenderState::FogTableMode, kFogTableNone);
}

void CDX9FixedFuncEffectShader::SetCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t type) {
    // Chosen afresh on every call, so a type that selected DrawNothing does not affect the next
    // one.
    drawRecord = stencilMode != 0 ? &DrawStencil : &DrawPlain;
    CDX9GraphicsDevice* device = context->device;
    gfx::Device* native = device->GetPlatformDevice();
    constexpr std::uint32_t kTex = gfx::kStageArgTexture;
    constexpr std::uint32_t kCur = gfx::kStageArgCurrent;
    using Op = gfx::TextureOp;
    switch (type) {
        case 0:
        case 7:
            // At stage 0 the current colour is the vertex diffuse, so the result is texture times
            // diffuse for both colour and alpha.
            StageOps(native, 0, Op::Modulate, kTex, kCur, Op::Modulate, kTex, kCur);
            StageOff(native, 1);
            device->SetTexture(1, nullptr);
            textureStage = 0;
            // Type 7 fades to black and not to the fog colour. The other types write fogColor
            // again, as the black would otherwise stay set.
            State(native, gfx::RenderState::FogColor, type == 7 ? 0u : fogColor);
            return;
        case 1:
            // Specular is added before texturing, giving (diffuse + specular) * texture: 0.25, 0.5
            // and a texel of 0.5 make 0.375. Alpha skips the specular and is just multiplied by
            // the texture's.
            StageOps(native, 0, Op::Add, gfx::kStageArgSpecular, kCur, Op::SelectArg1, kCur, kCur);
            StageOps(native, 1, Op::Modulate, kTex, kCur, Op::Modulate, kTex, kCur);
            // Stage 1 would by default read the second coordinate set, so it is pointed at the
            // first.
            Stage(native, 1, gfx::StageState::TexCoordIndex, 0);
            StageOff(native, 2);
            device->SetTexture(0, nullptr);
            device->SetTexture(2, nullptr);
            // Stage 0 samples nothing here, so the draw functions must bind the record's texture
            // to stage 1.
            textureStage = 1;
            State(native, gfx::RenderState::FogColor, fogColor);
            return;
        case 6:
        case 8:
            // Lerp weights Arg1 by Arg0 and Arg2 by the remainder. With a white factor this is
            // current + (1 - current) * texture, a screen blend: 0.5 and 0.5 give 0.75.
            Stage(native, 0, gfx::StageState::ColorOp, gfx::StateValue(Op::Lerp));
            Stage(native, 0, gfx::StageState::ColorArg0, kCur);
            Stage(native, 0, gfx::StageState::ColorArg1, gfx::kStageArgFactor);
            Stage(native, 0, gfx::StageState::ColorArg2, kTex);
            Stage(native, 0, gfx::StageState::AlphaOp, gfx::StateValue(Op::Modulate));
            Stage(native, 0, gfx::StageState::AlphaArg1, kTex);
            Stage(native, 0, gfx::StageState::AlphaArg2, kCur);
            StageOff(native, 1);
            device->SetTexture(1, nullptr);
            textureStage = 0;
            State(native, gfx::RenderState::FogColor, type == 8 ? 0u : fogColor);
            return;
        default:
            // Records of any other type are skipped, in stencil mode as well, because this
            // replaces the choice made at the top.
            drawRecord = &DrawNothing;
            State(native, gfx::RenderState::FogColor, fogColor);
            return;
    }
}

void CDX9FixedFuncEffectShader::EndCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t) {
    // Without a stencil mode DrawPlain was in use and there is no stencil state to reset.
    if (stencilMode == 0) return;
    context->device->SetStencilEnable(0);
    context->device->SetStencilOps(0, 0, 0);
}

}  // namespace vhgl
