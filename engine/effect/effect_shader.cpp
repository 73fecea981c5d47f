/*
 * Turns effect draw records into device calls, with the command type choosing both the shader pass
 * and the function that draws the records. A table built at compile time maps a type to its kind
 * of draw and its state flags. Begin installs a light record and uploads the camera, depth, scene
 * and light constants; SetCommandType then opens a pass and picks the draw function, records are
 * drawn through it, EndCommandType closes the pass, and End puts the manager's lights back. These
 * steps share the stencil reference, the bound mesh and the upload masks held in the shader, so
 * they must run in that order. A single allocation holds the shader object and its tables.
 */
#include "engine/effect/effect_shader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_shader_sets.h"
#include "engine/scene/scene.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/allocator.h"
#include "platform/gfx/types.h"

namespace vhgl {

namespace {

// The library's comparison codes (0 never .. 7 always) and stencil operations (0 keep).
constexpr std::uint32_t kNever = 0;
constexpr std::uint32_t kEqual = 2;
constexpr std::uint32_t kNotEqual = 5;
constexpr std::uint32_t kGreaterEqual = 6;
constexpr std::uint32_t kKeep = 0;
constexpr std::uint32_t kZero = 1;
constexpr std::uint32_t kReplace = 2;
constexpr std::uint32_t kTriangleStrip = 4;
constexpr std::uint32_t kCullNone = static_cast<std::uint32_t>(platform::gfx::CullMode::None);
constexpr std::uint32_t kCullClockwise = static_cast<std::uint32_t>(platform::gfx::CullMode::Clockwise);
constexpr std::uint32_t kCullCounterClockwise = static_cast<std::uint32_t>(platform::gfx::CullMode::CounterClockwise);
constexpr std::uint32_t kDistortionBlend = 0x554400;
constexpr std::uint32_t kSecondPassBlend = 0x114400;
// One past the last stage SamplerStage accepts (0-15), so it cannot be mistaken for a real stage.
constexpr std::uint32_t kNoSampler = 16;

// Sampler names the library's effect passes give their further textures.
constexpr const char* kSecondSampler = "sTex1";
constexpr const char* kThirdSampler = "sTex2";
// Takes the place of sTex1 for the command types whose draw kind ends in Further; the texture
// index bound to it is the same.
constexpr const char* kFurtherSampler = "sTexEx";
constexpr const char* kDepthSampler = "sDepth";
constexpr const char* kSceneSampler = "sScene";
constexpr const char* kOptionSampler = "sOption";

// The ranges do not overlap, so their order is free; the order inside a range matters, because the
// single numbers are picked out before the range's general answer. Type 62 and types from 98 up
// match no range and draw nothing.
constexpr S_EFFECT_COMMAND MakeCommand(std::uint32_t t) {
    using D = EEffectDraw;
    const bool in = [&] {
        return t <= 8 || (t >= 17 && t <= 28) || t == 32 || (t >= 46 && t <= 51);
    }();
    if (in) return {D::Plain, 0, 0, 0};
    if (t == 9 || t == 10) return {D::TwoFirstHalf, 0, 0, 0};
    if (t >= 11 && t <= 16) return {D::TwoSecondHalf, 0, 1, 0};
    // Type 32 is missing here because the first test has already made it Plain. Of this group, 29,
    // 30, 35, 36, 38 and 39 reach the last return and bind one texture.
    if ((t >= 29 && t <= 31) || (t >= 33 && t <= 45)) {
        if (t == 33) return {D::TwoPass, 1, 0, 0};
        if (t == 31 || t == 34 || t == 37 || (t >= 40 && t <= 42)) return {D::TwoNoState, 1, 0, 0};
        if (t >= 43) return {D::TwoNoStateFurther, 1, 0, 0};
        return {D::OneNoState, 1, 0, 0};
    }
    if (t >= 52 && t <= 57) return {D::Three, 0, 0, 0};
    if ((t >= 58 && t <= 61) || t == 63 || t == 64 || (t >= 80 && t <= 83)) return {D::InstancedOne, 0, 0, 0};
    if (t >= 65 && t <= 71) return {D::InstancedOne, 0, 1, 0};
    if (t >= 72 && t <= 75) return {D::InstancedTwo, 0, 1, 0};
    // After the two inner tests, 76-79, 89, 91, 92 and 94 are left with one texture.
    if ((t >= 76 && t <= 79) || (t >= 88 && t <= 97)) {
        if (t == 88 || t == 90 || t == 93 || t == 95) return {D::InstancedTwo, 1, 0, 1};
        if (t == 96 || t == 97) return {D::InstancedTwoFurther, 1, 0, 1};
        return {D::InstancedOne, 1, 0, 1};
    }
    if (t >= 84 && t <= 87) return {D::InstancedThree, 0, 0, 0};
    return {D::Nothing, 0, 0, 0};
}

// A struct around the array, because a function cannot return a bare array by value.
struct CommandTable {
    S_EFFECT_COMMAND rows[kEffectCommandTypes];
};

constexpr CommandTable MakeCommandTable() {
    CommandTable table{};
    for (std::uint32_t t = 0; t < kEffectCommandTypes; ++t) table.rows[t] = MakeCommand(t);
    return table;
}

constexpr CommandTable kCommands = MakeCommandTable();
// Pins two single-number exceptions, so that a careless edit of the ranges above stops the build.
static_assert(kCommands.rows[62].draw == EEffectDraw::Nothing);
static_assert(kCommands.rows[33].draw == EEffectDraw::TwoPass);

// The code below addresses these rows by position through the kEffect index constants, so a row
// that is added or moved needs its constant changed with it.
const S_PARAMETER_DESC kEffectParameters[kEffectParameterCount] = {
    {"effCamW", 0x03, kParameterMatrix, 0},      {"effIntensity", 0x03, kParameterFloat4, 0},
    {"effDepth", 0x03, kParameterFloat4, 0},     {"effProj", 0x03, kParameterFloat4, 0},
    {"effRevZ", 0x03, kParameterInt, 0},         {"effDepthTx", 0x03, kParameterFloat4, 0},
    {"effSceneTx", 0x03, kParameterFloat4, 0},   {"effTexel", 0x03, kParameterFloat2, 0},
    {"effScene", 0x03, kParameterInt, 0},        {"effColScale", 0x03, kParameterFloat4, 0},
};
const S_PARAMETER_RANGE kEffectChain{nullptr, 0, kEffectParameterCount, kEffectParameters};

// Light arrays: for each of litDir .. litCos, the runs (group, vector) and the pad vector.
struct LightRun {
    // A negative group ends an array's run list early. The vector counts 16-byte steps into one
    // light record of that group.
    std::int8_t group;
    std::int8_t vector;
};
// An array is its runs laid end to end. Slots without a light take pad, or the eye position when
// eyePad is set.
struct LightArray {
    LightRun runs[4];
    float pad[4];
    bool eyePad;
};
// The rows must stay in the order of the constants from litDir to litCos, since Begin pairs row k
// with constant klitDir + k. The first row, for example, takes vector 0 of group 0, then vector 1
// of group 2, then vector 0 of group 3, and pads with (0, 1, 0, 0).
constexpr LightArray kLightArrays[6] = {
    {{{0, 0}, {2, 1}, {3, 0}, {-1, 0}}, {0, 1, 0, 0}, false},
    {{{1, 0}, {2, 0}, {-1, 0}, {-1, 0}}, {0, 0, 0, 0}, true},
    {{{0, 1}, {1, 1}, {2, 2}, {3, 1}}, {0, 0, 0, 0}, false},
    {{{1, 2}, {2, 3}, {3, 2}, {-1, 0}}, {0, 0, 0, 0}, false},
    {{{1, 3}, {2, 4}, {-1, 0}, {-1, 0}}, {1, 0, 0, 0}, false},
    {{{2, 5}, {-1, 0}, {-1, 0}, {-1, 0}}, {0, 0, 0, 0}, false},
};

// The texture a plain record binds at stage 0.
const S_DX9_GD_TEX_CTX* RecordTexture(const S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record,
                                      std::uint32_t index) {
    const auto* list = static_cast<const S_DX9_GD_TEX_CTX_LIST*>(RecordSortKey(context->list, record));
    if (list != nullptr && index < list->entryCount) return &list->entries[index];
    // A missing list or an index past its end falls back to the white texture, and to null if the
    // context has none.
    return context->whiteTexture != nullptr ? &context->whiteTexture->entry : nullptr;
}

// The callers pass a three-bit field, plus 7 for the second half, so the index can reach 14 and a
// table must cover the numbers its records use. Without a table the blend word is 0.
std::uint32_t BlendWord(const S_EFFECT_DRAW_CONTEXT* context, std::uint32_t index) {
    return context->blendTable != nullptr ? context->blendTable[index] : 0;
}

void AlphaFromRecord(CDX9GraphicsDevice* device, std::uint8_t reference) {
    device->SetAlphaTest(kGreaterEqual, reference);
    // With reference 0 the greater-or-equal test would pass for every pixel, so the test is
    // switched off instead.
    device->SetAlphaTestEnable(reference != 0 ? 1 : 0);
}

void SetVector(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t index, const float v[4]) {
    if (block != nullptr) (void)UpdateShaderVectorParameter(*block, index, v);
}

void SetInt(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t index, std::int32_t value) {
    if (block == nullptr || index >= block->count) return;
    S_SHADER_PARAMETER& p = block->parameters[index];
    std::int32_t held = 0;
    // The bytes are copied out because the value's storage is not declared as an integer; reading
    // it through a cast pointer would break the aliasing rules.
    std::memcpy(&held, p.value, sizeof held);
    // An unchanged value is not written again. The comparison counts only for inline storage,
    // since otherwise the value lies elsewhere and the inline bytes say nothing about it.
    if (p.storage == kParameterInline && held == value) return;
    (void)SetIntParameter(*block, index, value);
}

// An unchecked downcast: the draw functions in this namespace may be installed only on a
// CVHGLEffectShader.
CVHGLEffectShader* Self(IEffectShader* shader) { return static_cast<CVHGLEffectShader*>(shader); }

// ---- draw functions

void DrawNothing(IEffectShader*, S_EFFECT_DRAW_CONTEXT*, const S_EFFECT_DRAW_RECORD*) {}

// Word 0 of a plain record holds the primitive type in bits 0-2, the blend number in 3-5, the
// stencil mode in 6-7, the texture index in 8-19 and the vertex count in 20-31; word 1 is the
// first vertex. Word 0 = 0x00600004 thus draws six vertices as a triangle strip.
void DrawRange(CDX9GraphicsDevice* device, const S_EFFECT_DRAW_RECORD* r) {
    device->Draw(r->word0 & 7u, r->word1, r->word0 >> 20);
}

// Common body of the plain, two-texture and three-texture draws. `more` is the number of textures
// beyond the first, and `half` is added to the record's blend number to reach the second half of
// the blend table.
void DrawTextured(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r,
                  std::uint32_t more, std::uint32_t half) {
    CVHGLEffectShader* shader = Self(base);
    shader->BindRecordTextures(context, r, more, false);
    context->device->SetBlendMode(BlendWord(context, (r->word0 >> 3 & 7u) + half));
    AlphaFromRecord(context->device, r->alphaRef);
    DrawRange(context->device, r);
}

void DrawPlain(IEffectShader* s, S_EFFECT_DRAW_CONTEXT* c, const S_EFFECT_DRAW_RECORD* r) { DrawTextured(s, c, r, 0, 0); }
void DrawTwoFirst(IEffectShader* s, S_EFFECT_DRAW_CONTEXT* c, const S_EFFECT_DRAW_RECORD* r) {
    DrawTextured(s, c, r, 1, 0);
}
void DrawTwoSecond(IEffectShader* s, S_EFFECT_DRAW_CONTEXT* c, const S_EFFECT_DRAW_RECORD* r) {
    DrawTextured(s, c, r, 1, 7);
}
void DrawThree(IEffectShader* s, S_EFFECT_DRAW_CONTEXT* c, const S_EFFECT_DRAW_RECORD* r) { DrawTextured(s, c, r, 2, 0); }

void DrawStencilPlain(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    CVHGLEffectShader* shader = Self(base);
    shader->BindRecordTextures(context, r, 0, false);
    context->device->SetBlendMode(BlendWord(context, r->word0 >> 3 & 7u));
    // The reference is kept in the shader because a mode 1 record uses it up: the next such record
    // must test against a new value, or it would be rejected where the two overlap.
    shader->stencilReference = DrawStencilRecord(context, r, shader->stencilReference, shader->stencilMode);
}

// Sets neither blending nor the alpha test: both stay as SetCommandType left them for the types
// that read the scene copy. The two functions after this one do the same.
void DrawOneNoState(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    Self(base)->BindRecordTextures(context, r, 0, false);
    DrawRange(context->device, r);
}
void DrawTwoNoState(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    Self(base)->BindRecordTextures(context, r, 1, false);
    DrawRange(context->device, r);
}
void DrawTwoNoStateFurther(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    Self(base)->BindRecordTextures(context, r, 1, true);
    DrawRange(context->device, r);
}

// Draws the record twice, through passes 32 and 33 with different blend words. Each round closes
// the pass that is open, at first the one SetCommandType began. The last pass stays open for the
// next record or EndCommandType to close.
void DrawTwoPass(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    CVHGLEffectShader* shader = Self(base);
    const std::uint32_t blends[2] = {kDistortionBlend, kSecondPassBlend};
    for (std::uint32_t k = 0; k < 2; ++k) {
        shader->EndPass();
        // A pass that cannot begin is left out, and the other one is still drawn.
        if (!shader->BeginPass(32 + k)) continue;
        (void)shader->Commit();
        context->device->SetTexture(0, RecordTexture(context, r, r->word0 >> 8 & 0xFFFu));
        context->device->SetBlendMode(blends[k]);
        DrawRange(context->device, r);
    }
}

void DrawInstanced(IEffectShader* base, S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* r) {
    CVHGLEffectShader* shader = Self(base);
    CDX9GraphicsDevice* device = context->device;
    const S_EFFECT_COMMAND command = EffectCommand(shader->commandType);
    // Instanced records keep their texture index in word 1 bits 2-13, the list in the address field.
    S_EFFECT_DRAW_RECORD plain = *r;
    // Moves the index to bits 8-19 of word 0, where BindRecordTextures looks for it. Word 1 = 0x15
    // has cull code 1 and index 5, which gives word 0 = 0x500. The real word 0 has other fields in
    // those places, so the copy must not be used for anything but textures.
    plain.word0 = (r->word1 >> 2 & 0xFFFu) << 8;
    std::uint32_t more = 0;
    if (command.draw == EEffectDraw::InstancedTwo || command.draw == EEffectDraw::InstancedTwoFurther) more = 1;
    if (command.draw == EEffectDraw::InstancedThree) more = 2;
    shader->BindRecordTextures(context, &plain, more, command.draw == EEffectDraw::InstancedTwoFurther);
    // Bit 31 of an instanced record's word 0 is the depth-write switch; bits 28-30 below are its
    // blend number.
    device->SetDepthWrite(static_cast<std::uint8_t>(r->word0 >> 31));
    // These types keep the blend word SetCommandType set, so the record's blend number and alpha
    // reference are ignored.
    if (command.alphaOff != 0) {
        device->SetAlphaTest(kGreaterEqual, 0);
        device->SetAlphaTestEnable(0);
    } else {
        device->SetBlendMode(BlendWord(context, (r->word0 >> 28 & 7u) + (command.secondHalf != 0 ? 7u : 0u)));
        AlphaFromRecord(device, r->alphaRef);
    }
    const auto* record = static_cast<const S_EFFECT_MESH_RECORD*>(RecordMesh(context->list, r));
    if (record == nullptr || record->mesh == nullptr) return;
    const S_EFFECT_MESH* mesh = record->mesh;
    // Consecutive records often share a mesh, so its declaration and streams are bound only on a
    // change. The pointer is valid as a cache only while nobody else rebinds them, which is why
    // EndCommandType clears it.
    if (mesh != shader->boundMesh) {
        device->SetVertexDeclaration(mesh->declaration);
        device->SetIndexStream(mesh->indexStream);
        device->SetVertexStream(0, mesh->vertexStream, mesh->stride, 0);
        shader->boundMesh = mesh;
    }
    const std::uint32_t cull = r->word1 & 3u;
    // Code 1 culls clockwise faces, and 0 and 3 cull nothing. Code 2 draws the mesh twice, first
    // with counter-clockwise faces culled and then with clockwise ones, so that one side is
    // blended over the other.
    const std::uint32_t modes[2] = {cull == 2 ? kCullCounterClockwise : cull == 1 ? kCullClockwise : kCullNone,
                                    kCullClockwise};
    // The instance stream has to be bound to slot 1 before the records are drawn; here just its
    // offset moves.
    CDX9VertexStream* instances = device->GetVertexStream(1).stream;
    for (std::uint32_t k = 0; k < (cull == 2 ? 2u : 1u); ++k) {
        device->SetCullMode(modes[k]);
        // The low 22 bits of word 2 count in steps of 32 bytes, although the stride is 64: a value
        // of 3 starts the instance at byte 96.
        device->SetVertexStream(1, instances, 64, (r->word2 & 0x3FFFFFu) * 32);
        device->DrawIndexed(record->primitiveType, record->minVertex, record->vertexCount, record->firstIndex,
                            record->indexCount);
    }
}

// Just Plain has a stencil form; the other kinds draw the same way whatever the stencil mode. The
// instanced kinds share one function, which looks the command up again to learn its texture count.
IEffectShader::DrawRecordFunction DrawFunction(EEffectDraw draw, bool stencil) {
    switch (draw) {
        case EEffectDraw::Plain: return stencil ? &DrawStencilPlain : &DrawPlain;
        case EEffectDraw::TwoFirstHalf: return &DrawTwoFirst;
        case EEffectDraw::TwoSecondHalf: return &DrawTwoSecond;
        case EEffectDraw::Three: return &DrawThree;
        case EEffectDraw::OneNoState: return &DrawOneNoState;
        case EEffectDraw::TwoNoState: return &DrawTwoNoState;
        case EEffectDraw::TwoNoStateFurther: return &DrawTwoNoStateFurther;
        case EEffectDraw::TwoPass: return &DrawTwoPass;
        case EEffectDraw::InstancedOne:
        case EEffectDraw::InstancedTwo:
        case EEffectDraw::InstancedTwoFurther:
        case EEffectDraw::InstancedThree: return &DrawInstanced;
        case EEffectDraw::Nothing: break;
    }
    return &DrawNothing;
}

void ReplaceTexture(CDX9Texture*& held, CDX9Texture* texture) {
    // The new reference is taken before the old one is dropped. If both are the same texture and
    // this is its last holder, the other order would destroy it.
    if (texture != nullptr) (void)texture->AddRef();
    if (held != nullptr) (void)held->Release();
    held = texture;
}

// Takes left, top, right, bottom and keeps x, y, width, height: {16, 8, 272, 136} becomes {16, 8,
// 256, 128}. The subtraction is unsigned, so right and bottom must not be smaller than left and
// top. Without a rectangle the texture's size at this moment is used.
void StoreRectangle(std::uint32_t out[4], const CDX9Texture* texture, const std::uint32_t* rectangle) {
    if (rectangle != nullptr) {
        out[0] = rectangle[0];
        out[1] = rectangle[1];
        out[2] = rectangle[2] - rectangle[0];
        out[3] = rectangle[3] - rectangle[1];
    } else {
        out[0] = out[1] = 0;
        out[2] = texture != nullptr ? texture->entry.width : 1;
        out[3] = texture != nullptr ? texture->entry.height : 1;
    }
}

// Screen to texture: the base of the target and viewport, then the texture's own rectangle.
void TextureTransform(const float base[4], const CDX9Texture* texture, const std::uint32_t rect[4], float out[4]) {
    // Guards the divisions below; a shader given no texture gets a transform of zeros.
    if (texture == nullptr || texture->entry.width == 0 || texture->entry.height == 0) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const float tw = texture->entry.width;
    const float th = texture->entry.height;
    const float rx = static_cast<float>(rect[0]), ry = static_cast<float>(rect[1]);
    const float rw = static_cast<float>(rect[2]), rh = static_cast<float>(rect[3]);
    // The base is ordered x scale, x offset, y offset, y scale, while the output is x scale, x
    // offset, y scale, y offset, hence the crossed indices 3 and 2. The added 0.5 is half a texel.
    // For the base (0.5, 0.5, 0.5, -0.5) and a whole 256 x 128 texture the result is 0.5, 128.5 /
    // 256, -0.5, 64.5 / 128.
    out[0] = base[0] * rw / tw;
    out[1] = (0.5f + base[1] * rw + rx) / tw;
    out[2] = base[3] * rh / th;
    out[3] = (0.5f + base[2] * rh + ry) / th;
}

}  // namespace

S_EFFECT_COMMAND EffectCommand(std::uint32_t commandType) {
    return commandType < kEffectCommandTypes ? kCommands.rows[commandType] : S_EFFECT_COMMAND{};
}

const S_PARAMETER_RANGE* EffectShaderDeclarations() { return &kEffectChain; }

// Mode 0 draws without stencil, mode 1 lets a record touch a pixel once, and the other two modes
// draw a strip quad by quad. Returns the reference the next record must use.
std::uint32_t DrawStencilRecord(S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record,
                                std::uint32_t reference, std::uint32_t mask) {
    CDX9GraphicsDevice* device = context->device;
    AlphaFromRecord(device, record->alphaRef);
    const std::uint32_t mode = record->word0 >> 6 & 3u;
    device->SetStencilEnable(mode != 0 ? 1 : 0);
    if (mode == 0) {
        DrawRange(device, record);
        return reference;
    }
    if (mode == 1) {
        // The first triangle to pass at a pixel writes the reference there, so later triangles of
        // the same record fail the test and overlaps are not blended twice. Moving on to another
        // reference then lets the next record draw over this one without clearing the stencil.
        device->SetStencilFunc(kNotEqual, reference, mask);
        device->SetStencilOps(kKeep, kKeep, kReplace);
        DrawRange(device, record);
        return NextStencilReference(reference, mask);
    }
    device->SetStencilFunc(kEqual, reference, mask);
    const std::uint32_t first = record->word1;
    const std::uint32_t count = record->word0 >> 20;
    // Read before the loop, which overrides it; the second half of each step puts it back, so the
    // caller's depth test is in force again at the end.
    const std::uint32_t depthFunc = device->States().depthFunc;
    // Each quad shares two vertices with the one before: first 10 and count 6 give quads at 10 and
    // 12. The test for count >= 2 keeps the unsigned subtraction from wrapping.
    for (std::uint32_t v = first; count >= 2 && v < first + count - 2; v += 2) {
        // With a depth test that cannot pass, this draw writes no colour and just marks the
        // stencil. A pixel that already holds the reference goes to zero, so places where the
        // quad's two triangles overlap cancel out.
        device->SetDepthFunc(kNever);
        device->SetStencilOps(kReplace, kZero, kZero);
        device->Draw(kTriangleStrip, v, 4);
        device->SetDepthFunc(depthFunc);
        // The second draw colours the marked pixels under the real depth test and sets the stencil
        // to zero whatever the outcome, so the next quad starts from zero and the reference can
        // stay the same.
        device->SetStencilOps(kZero, kZero, kZero);
        device->Draw(kTriangleStrip, v, 4);
    }
    return reference;
}

// In modes 1 to 4, scale x depth + offset gives the reciprocal of the view distance. With n = 1
// and f = 100 the scale is -0.99 and the offset 1, so depth 0 gives 1 and depth 1 gives 0.01. Both
// distances must be non-zero, and n is the distance that depth 0 stands for.
void EffectDepthConstants(std::uint32_t mode, float n, float f, bool remap, float minZ, float maxZ, float out[4]) {
    float H = 1.0f / f;
    float I = 1.0f / n;
    float K = H - I;
    float L = f - n;
    // Undoes a viewport depth range; an empty range is ignored because it would divide by zero. L
    // has to be divided first, since the new offset uses the divided value. For n = 1, f = 100 and
    // a range of 0.5 to 1 the scale becomes -1.98 and the offset 1.99, so depth 0.5 gives 1 and
    // depth 1 gives 0.01.
    if (remap && maxZ != minZ) {
        L = L / (maxZ - minZ);
        K = K / (maxZ - minZ);
        I = (1.0f + minZ * L * H) * I;
    }
    switch (mode) {
        case 1:
        // The scale is spread over three channels of a packed depth, the highest first; modes 3
        // and 4 read a single channel.
        case 2: out[0] = K * 255.0f / 256.0f, out[1] = K * 255.0f / 65536.0f, out[2] = K / 65536.0f, out[3] = I; return;
        case 3:
        case 4: out[0] = K, out[1] = 0.0f, out[2] = 0.0f, out[3] = I; return;
        case 5:
        case 6: out[0] = L * 255.0f / 256.0f, out[1] = L * 255.0f / 65536.0f, out[2] = L / 65536.0f, out[3] = H; return;
        case 7:
        case 8: out[0] = L, out[1] = 0.0f, out[2] = 0.0f, out[3] = H; return;
        default: out[0] = out[1] = out[2] = out[3] = 0.0f; return;
    }
}

// Writes the six arrays one after another into `out` and returns the number of vectors written. An
// array's length follows from the capacities and not from the lights present, so a group's slots
// stay at a fixed place for the shader. Once `capacity` is reached nothing more is written and the
// counts show the shortened lengths.
std::uint32_t AssembleEffectLights(const S_PASS_ENVIRONMENT& lights, const std::uint32_t capacities[kLightGroupCount],
                                   const float eye[4], float (*out)[4], std::uint32_t capacity,
                                   std::uint32_t counts[6]) {
    std::uint32_t written = 0;
    for (std::uint32_t a = 0; a < 6; ++a) {
        const LightArray& array = kLightArrays[a];
        std::uint32_t length = 0;
        for (const LightRun& run : array.runs) {
            if (run.group < 0) break;
            const auto g = static_cast<std::uint32_t>(run.group);
            const auto* records = static_cast<const std::uint8_t*>(lights.lights[g]);
            // Lights beyond a group's capacity are dropped, and a group without records is all
            // padding.
            const std::uint32_t used = records != nullptr ? std::min(lights.lightCounts[g], capacities[g]) : 0;
            // With capacities of 2, 1 and 1 for groups 0, 2 and 3, the first array is 4 long. If
            // group 0 has a single light, slot 1 is padding and group 2 still starts at slot 2.
            for (std::uint32_t i = 0; i < capacities[g] && written < capacity; ++i, ++length, ++written) {
                const float* pad = array.eyePad ? eye : array.pad;
                if (i < used) {
                    std::memcpy(out[written], records + std::size_t{i} * kLightRecordBytes[g] + 16 * run.vector, 16);
                } else {
                    std::memcpy(out[written], pad, 16);
                }
            }
        }
        counts[a] = length;
    }
    return written;
}

// ---- the shader

CVHGLEffectShader::CVHGLEffectShader() : IEffectShader(&DrawNothing) {}

CVHGLEffectShader::~CVHGLEffectShader() {
    // The manager may still point at the light record inside this object, for instance when End
    // had no earlier lights to put back. It has to be cleared before the memory goes.
    if (stateManager != nullptr && stateManager->GetPassEnvironment() == &lightRecord) {
        stateManager->SetPassEnvironment(nullptr);
    }
    ReplaceTexture(depthTexture, nullptr);
    ReplaceTexture(sceneTexture, nullptr);
    ReplaceTexture(optionTexture, nullptr);
}

// The allocator and the block address are taken before the destructor runs, because neither may be
// read from the object afterwards. The cast to void gives the start of the most derived object,
// the decorator that CreateEffectShader placed in the block, which can differ from `this`.
void CVHGLEffectShader::OnLastRelease() {
    IMemoryAllocator* from = allocator;
    void* block = dynamic_cast<void*>(static_cast<CShader*>(this));
    this->~CVHGLEffectShader();
    if (from != nullptr) from->Free(block);
}

bool CVHGLEffectShader::Validate() {
    // The library keeps its version last character first; the number is that of the characters
    // in their own order.
    if (file != nullptr) {
        const std::uint32_t w = file->Word(vshl::kToolVersion);
        // Swaps the four bytes so that versions compare by their first character: 0x00030201
        // becomes 0x01020300. Compared unswapped, the last character would weigh most.
        const std::uint32_t version = w >> 24 | (w >> 8 & 0xFF00u) | (w << 8 & 0xFF0000u) | w << 24;
        if (version < kEffectShaderVersion) return false;
    }
    if (!CShader::Validate()) return false;
    // Without a block of its own the shader has no effect parameters to prepare, and this is not a
    // failure.
    if (ownBlock == nullptr) return true;
    // The matrix and the option intensity live in the shader.
    (void)BindParameterData(*ownBlock, kEffectCameraWorld, &matrixParameter, sizeof matrixParameter);
    // The block refers to matrixParameter and does not hold a copy, so a write to the member has
    // to be followed by this mark, here and in Begin.
    MarkParameterChanged(*ownBlock, kEffectCameraWorld);
    (void)SetFloat2Parameter(*ownBlock, kEffectTexelPair, 1.0f, 0.0f);
    const float one[4] = {optionIntensity, optionIntensity, optionIntensity, optionIntensity};
    SetVector(ownBlock, kEffectIntensity, one);
    return true;
}

void CVHGLEffectShader::SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) {
    CShader::SetTextureParameter(kind, value, texture);
    // Kind 6 is the option texture, which this class also keeps itself so that Commit can bind it
    // by sampler name. Setting it puts the intensity back to 1.
    if (kind != 6) return;
    ReplaceTexture(optionTexture, static_cast<CDX9Texture*>(texture));
    optionIntensity = 1.0f;
    const float v[4] = {optionIntensity, optionIntensity, optionIntensity, optionIntensity};
    SetVector(ownBlock, kEffectIntensity, v);
}

// Holds a reference to the texture until it is replaced or the shader is destroyed. The decode
// constants and the transform are computed in Begin, so a change made after Begin shows in them
// from the next one.
void CVHGLEffectShader::SetDepthTexture(CDX9Texture* texture, std::uint32_t mode, const std::uint32_t* rectangle,
                                        bool fixed, bool remap) {
    ReplaceTexture(depthTexture, texture);
    depthMode = mode;
    StoreRectangle(depthRect, texture, rectangle);
    flags = (flags & ~(kEffectDepthFixed | kEffectDepthRemap)) | (fixed ? kEffectDepthFixed : 0) |
            (remap ? kEffectDepthRemap : 0);
}

// Mode 0 means the texture is not refreshed from the render target; for the other modes
// SetCommandType decides when to copy. The rectangle is both the area copied into and the area
// sampled.
void CVHGLEffectShader::SetSceneTexture(CDX9Texture* texture, std::uint32_t mode, const std::uint32_t* rectangle,
                                        bool fixed) {
    ReplaceTexture(sceneTexture, texture);
    sceneMode = mode;
    StoreRectangle(sceneRect, texture, rectangle);
    flags = (flags & ~kEffectSceneFixed) | (fixed ? kEffectSceneFixed : 0);
}

// Finds a stage by sampler name in the current sampler table. No file, no table, an unknown name
// and a stage outside 0-15 all give kNoSampler, which callers take to mean that there is nothing
// to bind.
std::uint32_t CVHGLEffectShader::SamplerStage(const char* name) const {
    if (file == nullptr || samplerTable == 0) return kNoSampler;
    for (std::uint32_t i = 0; i < file->SamplerCount(samplerTable); ++i) {
        const S_SHADER_SAMPLER_ENTRY e = file->Sampler(samplerTable, i);
        if (e.name != nullptr && std::strcmp(e.name, name) == 0 && e.stage >= 0 && e.stage < 16) {
            return static_cast<std::uint32_t>(e.stage);
        }
    }
    return kNoSampler;
}

const S_DX9_GD_TEX_CTX* CVHGLEffectShader::ListTexture(const void* list, std::uint32_t index) const {
    const auto* l = static_cast<const S_DX9_GD_TEX_CTX_LIST*>(list);
    if (l != nullptr && index < l->entryCount) return &l->entries[index];
    return defaultTexture;
}

// The further textures follow the first in the record's list: with index 5 and `more` = 2, stage 0
// gets entry 5, the second sampler entry 6 and the third entry 7. A sampler the shader does not
// have is skipped without shifting the others.
void CVHGLEffectShader::BindRecordTextures(const S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record,
                                           std::uint32_t more, bool further) {
    const std::uint32_t index = record->word0 >> 8 & 0xFFFu;
    const void* sortKey = RecordSortKey(context->list, record);
    device->SetTexture(0, ListTexture(sortKey, index));
    const char* names[2] = {further ? kFurtherSampler : kSecondSampler, kThirdSampler};
    for (std::uint32_t k = 0; k < more && k < 2; ++k) {
        const std::uint32_t stage = SamplerStage(names[k]);
        if (stage == kNoSampler) continue;
        device->SetTexture(stage, ListTexture(sortKey, index + 1 + k));
    }
}

// On false the shader is not begun and End must not be called. A null scene, camera or fog is
// allowed; without a camera the copy from an earlier Begin stays in use.
bool CVHGLEffectShader::Begin(S_EFFECT_DRAW_CONTEXT* context, const S_CAMERA* camera, const void* fog,
                              const CSceneContext* scene, int a, std::uint32_t mode) {
    CDX9GraphicsDevice* dev = context->device;
    dev->SetAlphaTest(kGreaterEqual, 0);
    dev->SetAlphaTestEnable(0);
    // Clearing the fresh flag makes the first command type that needs the scene copy it again.
    flags &= ~(kEffectSceneFresh | kEffectNoLights);
    // The pass's lights: the scene's, else the manager's current ones, else none.
    const S_PASS_ENVIRONMENT* current = stateManager->GetPassEnvironment();
    previousLights = current;
    // Built in a local and stored afterwards, since the manager's current record may be
    // lightRecord itself.
    S_PASS_ENVIRONMENT record{};
    if (scene != nullptr) {
        scene->GetLights(record);
    } else if (current != nullptr) {
        record = *current;
    } else {
        for (float& c : record.ambient) c = 1.0f;
        flags |= kEffectNoLights;
    }
    if (fog != nullptr) std::memcpy(&record.fog, fog, sizeof record.fog);
    if (camera != nullptr) cameraCopy = *camera;
    // Points at the member copy because the record outlives this call; the caller's camera need
    // not.
    record.camera = &cameraCopy;
    // The pass's shadow listener stays the current one: the game's argument is a number, not a
    // listener the manager could call.
    (void)a;
    record.listener = current != nullptr ? current->listener : nullptr;
    lightRecord = record;
    stateManager->SetPassEnvironment(&lightRecord);
    if (!Activate()) return Refuse();
    ComputePassMasks();
    // Forgets which passes have uploaded, so that each pass uploads its constants again at its
    // first Commit after this.
    uploaded[0] = uploaded[1] = 0;
    (void)SetSkinning(0, 0, 0, 0);
    (void)SetMaterialFlags(0, nullptr);
    stateManager->SetShaderMatrixParameter(0, S_MATRIX{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    defaultTexture = context->whiteTexture != nullptr ? &context->whiteTexture->entry : nullptr;
    RefreshVariant();
    drawContext = context;
    stencilMode = mode;
    stencilReference = FirstStencilReference(mode);
    // The camera's world matrix from its rolled view.
    const S_MATRIX& v = cameraCopy.rolledView;
    S_MATRIX world{};
    // The inverse of the view matrix, by transposing the rotation and turning the translation back
    // through it. This holds only for a rotation without scale. A view with no rotation and
    // translation (0, 0, 5) gives a camera at (0, 0, -5).
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) world.m[r][c] = v.m[c][r];
    }
    for (int c = 0; c < 3; ++c) {
        world.m[3][c] = -(v.m[3][0] * v.m[c][0] + v.m[3][1] * v.m[c][1] + v.m[3][2] * v.m[c][2]);
    }
    world.m[3][3] = 1.0f;
    if (ownBlock != nullptr && std::memcmp(&world, &matrixParameter, sizeof world) != 0) {
        matrixParameter = world;
        MarkParameterChanged(*ownBlock, kEffectCameraWorld);
    }
    float n = cameraCopy.nearClip;
    float f = cameraCopy.farClip;
    const bool reversed = (cameraCopy.flags & 2u) != 0;
    // With reversed depth, 0 lies at the far plane, so the distances change places before the
    // decode constants are computed. The projection ratio below uses the unswapped ones.
    if (reversed) std::swap(n, f);
    if (depthTexture != nullptr) {
        float constants[4];
        EffectDepthConstants(depthMode, n, f, (flags & kEffectDepthRemap) != 0, dev->States().minZ, dev->States().maxZ,
                             constants);
        SetVector(ownBlock, kEffectDepthDecode, constants);
    }
    const float nearClip = cameraCopy.nearClip;
    const float farClip = cameraCopy.farClip;
    // For near 1 and far 100 this is 100 / 99 with a non-zero projection kind and 101 / 99
    // otherwise. The clip distances must differ.
    const float ratio = projectionKind != 0 ? farClip / (farClip - nearClip) : (farClip + nearClip) / (farClip - nearClip);
    const float ratios[4] = {ratio, ratio, ratio, ratio};
    SetVector(ownBlock, kEffectProjectionRatio, ratios);
    SetInt(ownBlock, kEffectReversedDepth, reversed ? 1 : 0);
    // Screen to texture, only with a render target.
    const CDX9Surface* target = dev->CurrentColor(0);
    if (target == nullptr || target->width == 0 || target->height == 0) return Refuse();
    const S_DX9_SURFACE_RECT& vp = target->viewport;
    const float W = static_cast<float>(target->width);
    const float Ht = static_cast<float>(target->height);
    // Maps clip coordinates to a place on the target; y is negative because clip y points up and
    // texture rows run down. A viewport that fills the target gives the same numbers as fixedBase.
    // One over the left 640 pixels of a 1280 x 720 target gives 0.25, 0.25, 0.5, -0.5.
    const float base[4] = {0.5f * vp.width / W, (0.5f * vp.width + vp.x) / W, (0.5f * vp.height + vp.y) / Ht,
                           -0.5f * vp.height / Ht};
    const float fixedBase[4] = {0.5f, 0.5f, 0.5f, -0.5f};
    float transform[4];
    TextureTransform((flags & kEffectDepthFixed) != 0 ? fixedBase : base, depthTexture, depthRect, transform);
    SetVector(ownBlock, kEffectDepthTransform, transform);
    TextureTransform((flags & kEffectSceneFixed) != 0 ? fixedBase : base, sceneTexture, sceneRect, transform);
    SetVector(ownBlock, kEffectSceneTransform, transform);
    SetInt(ownBlock, kEffectSceneFlag, static_cast<std::int32_t>(flags & 0xFFu));
    SetVector(ownBlock, kEffectColorScale, colorScale);
    // The light upload: the ambient vector, then the six arrays, each padded to its capacity.
    S_SHADER_PARAMETER_BLOCK& lighting = stateManager->Lighting();
    (void)UpdateShaderVectorParameter(lighting, kambLit, lightRecord.ambient);
    // The eye position serves as padding for the second light array.
    const float* eye = &stateManager->Eye().parameters[kvEye].value[0];
    (void)AssembleEffectLights(lightRecord, environment.lights, eye, lightScratch, 120, lightCounts);
    std::uint32_t at = 0;
    for (std::uint32_t k = 0; k < 6; ++k) {
        // Relies on the six constants having consecutive indices. `at` walks through the scratch
        // in the same order in which AssembleEffectLights filled it; an empty array passes null
        // and no bytes.
        const std::uint32_t index = klitDir + k;
        const std::uint32_t count = lightCounts[k];
        if (WriteShaderConstants(lighting, index, count != 0 ? lightScratch[at] : nullptr, count * 16) && count != 0) {
            MarkShaderConstantsDirty(lighting, index, 0, count);
        }
        at += count;
    }
    return true;
}

bool CVHGLEffectShader::Refuse() {
    // A refused Begin is not ended: the manager must not keep this shader's light record.
    if (stateManager->GetPassEnvironment() == &lightRecord) stateManager->SetPassEnvironment(previousLights);
    previousLights = nullptr;
    drawContext = nullptr;
    return false;
}

// Pairs with a Begin that returned true. The light arrays are detached first, so that the
// manager's block no longer describes this shader's padded layout when other shaders use it.
void CVHGLEffectShader::End(S_EFFECT_DRAW_CONTEXT* context) {
    // The light arrays go back to the manager's own form.
    S_SHADER_PARAMETER_BLOCK& lighting = stateManager->Lighting();
    for (std::uint32_t index = klitDir; index <= klitCos; ++index) {
        S_SHADER_PARAMETER& p = lighting.parameters[index];
        p.storage = kParameterOutside;
        p.data = nullptr;
        p.dataBytes = 0;
        p.elements = kLightingParameters[index].count;
    }
    EndPasses();
    Deactivate();
    // If Begin found no earlier lights, this shader's record stays the current one and the
    // destructor removes it later.
    if (previousLights != nullptr && previousLights != &lightRecord) stateManager->SetPassEnvironment(previousLights);
    previousLights = nullptr;
    CDX9GraphicsDevice* dev = context->device;
    // Instanced draws leave the instance stream on slot 1; it is taken off so that later draws do
    // not read from it.
    if (dev->GetVertexStream(1).stream != nullptr) dev->SetVertexStream(1, nullptr, 0, 0);
    stateManager->SetVertexProgram(nullptr);
    stateManager->SetPixelProgram(nullptr);
    drawContext = nullptr;
}

// The type is also the number of the pass to begin. It is stored first because Commit reads it to
// decide which textures to bind. When the pass does not exist or cannot begin, the records of this
// type go to DrawNothing.
void CVHGLEffectShader::SetCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t type) {
    commandType = type;
    if (type >= GetPassCount() || !BeginPass(type)) {
        drawRecord = &DrawNothing;
        return;
    }
    const S_EFFECT_COMMAND command = EffectCommand(type);
    drawRecord = DrawFunction(command.draw, stencilMode != 0);
    if (command.sceneCopy != 0) {
        // Scene copy refresh.
        CDX9GraphicsDevice* dev = context->device;
        // Mode 3 copies for each command type that needs the scene. Mode 2 copies again after
        // OnStateChange has cleared the flag, and any other non-zero mode copies once per Begin.
        if (sceneTexture != nullptr && sceneMode != 0 && ((flags & kEffectSceneFresh) == 0 || sceneMode == 3)) {
            const CDX9Surface* target = dev->CurrentColor(0);
            CDX9Surface* copy = sceneTexture->GetSurface(0);
            // Without a target or a copy surface the flag stays unset, so the next type tries
            // again.
            if (target != nullptr && copy != nullptr) {
                const S_DX9_SURFACE_RECT& vp = target->viewport;
                const platform::gfx::Rect source{static_cast<std::int32_t>(vp.x), static_cast<std::int32_t>(vp.y),
                                                 static_cast<std::int32_t>(vp.x + vp.width),
                                                 static_cast<std::int32_t>(vp.y + vp.height)};
                const platform::gfx::Rect dest{static_cast<std::int32_t>(sceneRect[0]),
                                               static_cast<std::int32_t>(sceneRect[1]),
                                               static_cast<std::int32_t>(sceneRect[0] + sceneRect[2]),
                                               static_cast<std::int32_t>(sceneRect[1] + sceneRect[3])};
                dev->StretchRect(0, &source, copy, &dest);
                flags |= kEffectSceneFresh;
            }
        }
        // The draw functions that set no state of their own depend on this blend word.
        dev->SetBlendMode(kDistortionBlend);
        // Depends on the non-instanced kinds standing before InstancedOne in the enumeration.
        // Instanced draws set the alpha test for each record.
        if (command.draw < EEffectDraw::InstancedOne) {
            dev->SetAlphaTest(kNotEqual, 0);
            dev->SetAlphaTestEnable(0);
        }
    }
    (void)Commit();
}

// Marks, for vertex and pixel programs separately, the passes whose program is absent or has a
// binding table with no slot in use. Commit lets such passes upload once per Begin.
void CVHGLEffectShader::ComputePassMasks() {
    const auto reads = [](const S_BINDING_TABLE* table) {
        if (table == nullptr) return false;
        for (std::uint32_t i = 0; i < table->slotCount; ++i) {
            if (table->slots[i].handle != 0 || (table->slots[i].code & 0xFFFFu) != kNoRegisterCode) return true;
        }
        return false;
    };
    vertexPassMask[0] = vertexPassMask[1] = pixelPassMask[0] = pixelPassMask[1] = 0;
    const std::uint32_t passes = file != nullptr ? std::min(file->PassCount(), 128u) : 0;
    for (std::uint32_t p = 0; p < passes; ++p) {
        const S_SHADER_PASS_ENTRY entry = file->PassEntry(passEntries + p);
        // The masks are pairs of 64-bit words, which is why passes stop at 128: pass 70 is bit 6
        // of word 1.
        const std::uint64_t bit = std::uint64_t{1} << (p & 63);
        if (entry.vertexProgram < 0 || !reads(vsBindings[entry.vertexProgram])) vertexPassMask[p >> 6] |= bit;
        if (entry.pixelProgram < 0 || !reads(psBindings[entry.pixelProgram])) pixelPassMask[p >> 6] |= bit;
    }
}

// Outside Begin and End there is no draw context, and this is the base class's Commit alone.
bool CVHGLEffectShader::Commit() {
    if (drawContext != nullptr) {
        const auto bind = [&](const char* name, const CDX9Texture* texture) {
            const std::uint32_t stage = SamplerStage(name);
            // The sampler gets the default texture if none was set, so it does not keep one from
            // an earlier draw.
            if (stage != kNoSampler) device->SetTexture(stage, texture != nullptr ? &texture->entry : defaultTexture);
        };
        if (InTypeSet(DepthTextureTypes(), commandType)) bind(kDepthSampler, depthTexture);
        if (InTypeSet(SceneTextureTypes(), commandType)) bind(kSceneSampler, sceneTexture);
        if (optionTexture != nullptr) bind(kOptionSampler, optionTexture);
        // A pass that reads no block parameter uploads once per Begin.
        if (currentPass >= 0 && currentPass < 128) {
            const auto p = static_cast<std::uint32_t>(currentPass);
            const std::uint64_t bit = std::uint64_t{1} << (p & 63);
            // Both programs have to be free of block parameters; one that reads them forces the
            // full upload each time.
            const bool masked = (vertexPassMask[p >> 6] & pixelPassMask[p >> 6] & bit) != 0;
            if (masked && (uploaded[p >> 6] & bit) != 0) {
                // The short path leaves out just the constants: the technique, the textures and
                // the programs are still brought up to date.
                if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
                PrepareTextures();
                if ((state & kShaderApplyPrograms) != 0) (void)ApplyPass(p);
                return true;
            }
            if (masked) uploaded[p >> 6] |= bit;
        }
    }
    return CShader::Commit();
}

void CVHGLEffectShader::EndCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t) {
    if (stencilMode != 0) {
        context->device->SetStencilEnable(0);
        context->device->SetStencilOps(kKeep, kKeep, kKeep);
    }
    boundMesh = nullptr;
    // No pass is open if SetCommandType failed to begin one.
    if (currentPass >= 0) EndPass();
}

void CVHGLEffectShader::OnStateChange() {
    // In mode 2 a state change makes the scene copy stale, and the next command type that reads it
    // copies again.
    if (sceneMode == 2) flags &= ~kEffectSceneFresh;
}

// Returns null if an argument is null, the accessories cannot be measured, memory runs out or
// Create fails. Otherwise the caller holds the shader's reference, and the last Release frees the
// whole block.
CShaderDecorator<CVHGLEffectShader>* CreateEffectShader(CDX9GraphicsDevice* device, CShaderFile* file,
                                                        IMemoryAllocator* allocator) {
    using Shader = CShaderDecorator<CVHGLEffectShader>;
    if (device == nullptr || file == nullptr || allocator == nullptr) return nullptr;
    std::uint32_t accessories = 0;
    std::uint32_t accessoryBytes = 0;
    if (!MeasureShaderAccessories(*file, &accessories, &accessoryBytes)) return nullptr;
    // Rounds up to a multiple of 16, so 17 becomes 32 and 16 stays 16.
    const auto round = [](std::size_t n) { return (n + 15) & ~std::size_t{15}; };
    const std::size_t head = round(sizeof(Shader));
    // One spare pointer for each of the two program lists: with 3 vertex and 2 pixel programs
    // there are 7 pointers, and the pixel list starts at index 4.
    const std::size_t bindings = round((file->VsCount() + file->PsCount() + 2) * sizeof(S_BINDING_TABLE*));
    const std::size_t blocks = round(2 * std::size_t{file->TechniqueBlockSize()} + 1);
    // The own block: the effect parameters and those of the accessories.
    const std::size_t own = round(ParameterBlockBytes(kEffectParameterCount + 64 * accessories));
    const std::size_t total = head + accessoryBytes + bindings + blocks + own;
    auto* memory = static_cast<std::uint8_t*>(allocator->AllocAligned(static_cast<std::int32_t>(total), 16,
                                                                      S_ALLOC_TAG{9, 0}));
    if (memory == nullptr) return nullptr;
    // Has to come before the constructor, which it would otherwise overwrite. The binding pointers
    // and parameter blocks thus start as zeros.
    std::memset(memory, 0, total);
    auto* shader = new (memory) Shader();
    // Set before the first step that can fail, because the Release on those paths frees the block
    // through it.
    shader->allocator = allocator;
    // With no accessory bytes, a false result means just that there are no accessories, and
    // creation goes on.
    if (!CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories) && accessoryBytes != 0) {
        shader->Release();
        return nullptr;
    }
    const S_PARAMETER_RANGE* chain = ApplyAccessoryChainSizes(shader->accessories, EffectShaderDeclarations());
    // The parts follow the object in the order they were summed: accessories, binding pointers,
    // technique blocks, own block. A change to one size above must be matched here.
    std::uint8_t* at = memory + head + accessoryBytes;
    auto** vs = reinterpret_cast<S_BINDING_TABLE**>(at);
    auto** ps = vs + file->VsCount() + 1;
    std::uint8_t* blockMemory = at + bindings;
    std::uint8_t* ownMemory = blockMemory + blocks;
    if (!shader->Create(device, allocator, file, ownMemory, own, chain, 0, nullptr, vs, ps, blockMemory, nullptr)) {
        shader->Release();
        return nullptr;
    }
    return shader;
}

}  // namespace vhgl
