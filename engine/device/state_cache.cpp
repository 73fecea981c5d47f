// The device's state cache: code tables, the cached setters (each calls the stand-in only for a
// changed value, and flushes the pending 2-D batch first), the sampler and binding caches, the
// start and default states, the re-application after a reset, and the draw calls.
#include <cstring>

#include "engine/device/device_internal.h"
#include "engine/device/draw2d.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::SamplerState;
using gfx::StageState;

namespace {

// Reads a code table with a bounds check. N comes from the array itself, so the check follows when
// a table grows. A code past the end gives 0: kAddressModes has four entries, so code 3 gives 4
// and code 4 gives 0.
template <std::size_t N>
std::uint32_t Lookup(const std::uint32_t (&table)[N], std::uint32_t code) {
    return code < N ? table[code] : 0;
}

// The position is the engine's code and the entry is the platform value, so entries must not be
// reordered. The two orders differ: code 6, destination colour, gives 9, while code 8, destination
// alpha, gives 7.
constexpr std::uint32_t kBlendFactors[] = {
    1,   // zero
    2,   // one
    3,   // source colour
    4,   // inverse source colour
    5,   // source alpha
    6,   // inverse source alpha
    9,   // destination colour
    10,  // inverse destination colour
    7,   // destination alpha
    8,   // inverse destination alpha
    11,  // source alpha saturated
};
// Indexed by code like the blend factors. Code 1 gives 3 and code 2 gives 2, which is why a plain
// code + 1 would not do.
constexpr std::uint32_t kAddressModes[] = {1, 3, 2, 4};
// The steps are not a doubling sequence: code 3 gives 6 and code 7, the last one, gives 16.
constexpr std::uint32_t kAnisotropy[] = {1, 2, 4, 6, 8, 10, 12, 16};

// Takes one 4-bit group, counted from the low end: for the word 0x654321 index 2 gives 3. The
// index must stay below 8, because shifting a 32-bit value by 32 or more is undefined.
std::uint32_t Field(std::uint32_t word, std::uint32_t index) { return (word >> (index * 4)) & 0xFu; }

// One colour flag drives three mask bits (7) and the alpha flag the fourth (8). Both set give 15,
// alpha alone gives 8, and any non-zero flag counts as set.
std::uint32_t WriteMask(std::uint8_t color, std::uint8_t alpha) {
    return (color != 0 ? 7u : 0u) | (alpha != 0 ? 8u : 0u);
}

// Target 0 shares the default case with any number outside 1 to 3.
RenderState ColorWriteState(std::uint32_t target) {
    switch (target) {
        case 1: return RenderState::ColorWriteEnable1;
        case 2: return RenderState::ColorWriteEnable2;
        case 3: return RenderState::ColorWriteEnable3;
        default: return RenderState::ColorWriteEnable;
    }
}

// Copies as many bytes as the platform matrix holds, so S_MATRIX must keep its elements in the
// same order and be at least as large. Nothing is transposed.
gfx::Matrix4 ToMatrix4(const S_MATRIX& m) {
    gfx::Matrix4 out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

gfx::Vector4 ToVector4(const S_VECTOR4& v) { return gfx::Vector4{v.x, v.y, v.z, v.w}; }

}  // namespace

// The engine's codes start at 0 and the platform's values at 1, so most conversions here add 1. A
// code out of range gives 0 and no error: compare code 7 gives 8, compare code 8 gives 0. The
// state cache keeps the codes, and the conversion is made when a value is sent.
std::uint32_t CompareFuncOfCode(std::uint32_t code) { return code < 8 ? code + 1 : 0; }
std::uint32_t StencilOpOfCode(std::uint32_t code) { return code < 6 ? code + 1 : 0; }
std::uint32_t BlendOpOfCode(std::uint32_t code) { return code < 5 ? code + 1 : 0; }
std::uint32_t BlendFactorOfCode(std::uint32_t code) { return Lookup(kBlendFactors, code); }
std::uint32_t PrimitiveTypeOfCode(std::uint32_t code) { return code < 6 ? code + 1 : 0; }
std::uint32_t AddressModeOfCode(std::uint32_t code) { return Lookup(kAddressModes, code); }
std::uint32_t FilterOfCode(std::uint32_t code) { return code < 3 ? code + 1 : 0; }
// Unlike FilterOfCode this passes the code through without adding 1, so 0 comes out both for code
// 0 and for a code above 2.
std::uint32_t MipFilterOfCode(std::uint32_t code) { return code < 3 ? code : 0; }
std::uint32_t AnisotropyOfCode(std::uint32_t code) { return Lookup(kAnisotropy, code); }

// Turns a vertex or index count into a primitive count for an engine type code. Ten of them give
// 10, 5, 9, 3, 8 and 8 for types 0 to 5; the integer division drops an incomplete last primitive.
// The guards keep the unsigned subtraction from wrapping, so a count of 0 gives 0 for type 2 and a
// count of 1 gives 0 for types 4 and 5.
std::uint32_t PrimitiveCountOf(std::uint32_t type, std::uint32_t count) {
    switch (type) {
        case 0: return count;
        case 1: return count / 2;
        case 2: return count > 0 ? count - 1 : 0;
        case 3: return count / 3;
        case 4:
        case 5: return count > 1 ? count - 2 : 0;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Raw stand-in calls (results of state calls are not used)

void CDX9GraphicsDevice::SetRS(RenderState state, std::uint32_t value) {
    // Without a platform device the call is dropped, but the setters still store their value in
    // the cache, where ApplyCachedStates finds it later.
    if (platformDevice_ != nullptr) (void)platformDevice_->SetRenderState(state, value);
}

void CDX9GraphicsDevice::SetSS(std::uint32_t sampler, SamplerState state, std::uint32_t value) {
    if (platformDevice_ != nullptr) (void)platformDevice_->SetSamplerState(sampler, state, value);
}

void CDX9GraphicsDevice::SetTSS(std::uint32_t stage, StageState state, std::uint32_t value) {
    if (platformDevice_ != nullptr) (void)platformDevice_->SetTextureStageState(stage, state, value);
}

// ---------------------------------------------------------------------------------------------
// Start values and their re-application

void CDX9GraphicsDevice::InitStateCache() {
    // Writes the cache alone and makes no device call. The platform device matches these values
    // only after ApplyCachedStates has sent them; before that, a setter given one of these values
    // would see no change and send nothing.
    S_DX9_STATE_CACHE& s = states_;
    const std::uint32_t stageMode = s.textureStageMode;  // kept across resets
    // Fields not assigned below keep the initial values of the struct itself.
    s = S_DX9_STATE_CACHE{};
    s.textureStageMode = stageMode;
    s.cullMode = gfx::StateValue(gfx::CullMode::None);
    s.fillMode = gfx::StateValue(gfx::FillMode::Solid);
    s.shadeMode = gfx::StateValue(gfx::ShadeMode::Gouraud);
    s.blendWord = kDefaultBlendWord;
    // Function fields hold engine codes and not platform values: this 7 reaches the device as 8,
    // through CompareFuncOfCode.
    s.stencilFunc = 7;
    s.stencilRef = 0;
    s.stencilMask = 0xFFFFFFFFu;
    s.stencilWriteMask = 0xFFFFFFFFu;
    s.alphaFunc = 7;
    s.alphaRef = 0;
    s.depthFunc = 7;
    s.minZ = 0.0f;
    s.maxZ = 1.0f;
    s.multisampleAntialias = 1;
    s.colorWrite[0] = 1;
    s.alphaWrite[0] = 1;
    s.depthWrite = 1;
    s.pointSize = 1.0f;
    // The entries can be overwritten without a Release, because SetTexture stores its texture and
    // entry pointers without taking a reference.
    for (S_DX9_SAMPLER_CACHE& sampler : samplers_) sampler = S_DX9_SAMPLER_CACHE{};
}

// Sends the cache to the platform device without comparing, since after a reset the device cannot
// be expected to hold what the cache says. It calls SetRS and SetSS directly, because the cached
// setters would return early on equal values. No reference count changes, as the bindings are the
// ones already held.
void CDX9GraphicsDevice::ApplyCachedStates() {
    if (platformDevice_ == nullptr) return;
    S_DX9_STATE_CACHE& s = states_;
    SetRS(RenderState::MultisampleAntialias, s.multisampleAntialias);
    SetRS(RenderState::SrgbWriteEnable, srgbWriteApplied_);

    // An empty binding is skipped and not sent as null, here and for the index buffer and the
    // streams below.
    if (vertexDeclaration_ != nullptr) (void)platformDevice_->SetVertexDeclaration(vertexDeclaration_->platformDeclaration);
    if (indexStream_ != nullptr) (void)platformDevice_->SetIndices(indexStream_->buffer);
    for (std::uint32_t i = 0; i < 16; ++i) {
        const S_DX9_STREAM_BINDING& b = streams_[i];
        if (b.stream != nullptr) (void)platformDevice_->SetStreamSource(i, b.stream->buffer, b.offset, b.stride);
    }
    // The bindings just sent are the 3-D ones, so Restore3DBindings has nothing to do until the
    // 2-D batch takes them over.
    bindingOwner_ = kBindings3D;
    if ((platformDevice_->CreationFlags() & gfx::kCreateMixedVertexProcessing) != 0 && maxVertexBlendMatrices_ < 4) {
        (void)platformDevice_->SetSoftwareVertexProcessing(softwareProcessing_ != 0);
    }

    for (std::uint32_t stage = 0; stage < 16; ++stage) {
        S_DX9_SAMPLER_CACHE& c = samplers_[stage];
        // A render-target texture made again after a reset has a new stand-in texture: the
        // entry holds it.
        if (c.entry != nullptr) c.texture = c.entry->platformTexture;
        (void)platformDevice_->SetTexture(stage, c.texture);
        // The address and filter words hold one code in each 4-bit group. An address word of 0x210
        // holds code 0 for U, 1 for V and 2 for W, which go out as 1, 3 and 2.
        const S_DX9_SAMPLER_DESC& d = c.desc;
        SetSS(stage, SamplerState::AddressU, AddressModeOfCode(d.address & 0xFu));
        SetSS(stage, SamplerState::AddressV, AddressModeOfCode((d.address >> 4) & 0xFu));
        SetSS(stage, SamplerState::AddressW, AddressModeOfCode((d.address >> 8) & 0xFu));
        SetSS(stage, SamplerState::MagFilter, FilterOfCode(d.filter & 0xFu));
        SetSS(stage, SamplerState::MinFilter, FilterOfCode((d.filter >> 4) & 0xFu));
        SetSS(stage, SamplerState::MipFilter, MipFilterOfCode(d.mipFilter & 0xFu));
        SetSS(stage, SamplerState::MaxMipLevel, d.maxMipLevel);
        SetSS(stage, SamplerState::MaxAnisotropy, AnisotropyOfCode(d.anisotropy));
        // Float values travel as their bit pattern in a 32-bit word: 1.0f is sent as 0x3F800000,
        // not as 1.
        SetSS(stage, SamplerState::MipMapLodBias, gfx::FloatBits(d.lodBias));
        SetSS(stage, SamplerState::SrgbTexture, d.srgb);
        SetSS(stage, SamplerState::BorderColor, 0);
    }
    (void)platformDevice_->SetVertexShader(vertexShader_ != nullptr ? vertexShader_->platformShader : nullptr);
    (void)platformDevice_->SetPixelShader(pixelShader_ != nullptr ? pixelShader_->platformShader : nullptr);

    SetRS(RenderState::CullMode, s.cullMode);
    SetRS(RenderState::FillMode, s.fillMode);
    SetRS(RenderState::ShadeMode, s.shadeMode);
    SetRS(RenderState::ScissorTestEnable, s.scissorTest);
    SetRS(RenderState::StencilFunc, CompareFuncOfCode(s.stencilFunc));
    SetRS(RenderState::StencilRef, s.stencilRef);
    SetRS(RenderState::StencilMask, s.stencilMask);
    SetRS(RenderState::StencilFail, StencilOpOfCode(s.stencilFail));
    SetRS(RenderState::StencilDepthFail, StencilOpOfCode(s.stencilDepthFail));
    SetRS(RenderState::StencilPass, StencilOpOfCode(s.stencilPass));
    SetRS(RenderState::StencilWriteMask, s.stencilWriteMask);
    SetRS(RenderState::StencilEnable, s.stencilEnable);
    SetRS(RenderState::AlphaFunc, CompareFuncOfCode(s.alphaFunc));
    SetRS(RenderState::AlphaRef, s.alphaRef);
    SetRS(RenderState::AlphaTestEnable, s.alphaTestEnable);
    SetRS(RenderState::DepthFunc, CompareFuncOfCode(s.depthFunc));
    SetRS(RenderState::DepthEnable, s.depthTest);
    // The applied copy records what the device holds. It can differ from the wanted value later,
    // when SetDepthTest is called with no depth surface bound.
    s.depthTestApplied = s.depthTest;
    SetRS(RenderState::AlphaBlendEnable, s.alphaBlend[0]);
    // Saved before the cached word is overwritten: SetBlendMode compares against the cache and
    // would return early on an equal word. It stores the real word again at its end.
    const std::uint32_t blendWord = s.blendWord;
    s.blendWord = 0xFFFFFFFFu;  // no field matches, so every field is set
    SetBlendMode(blendWord);
    SetRS(RenderState::DepthWriteEnable, s.depthWrite);
    s.depthWriteApplied = s.depthWrite;
    for (std::uint32_t t = 0; t < maxRenderTargets_; ++t) {
        // Without independent masks the one state belongs to target 0.
        if (t > 0 && independentWriteMasks_ == 0) break;
        SetRS(ColorWriteState(t), WriteMask(s.colorWrite[t], s.alphaWrite[t]));
    }
    for (std::uint32_t t = 0; t < 4; ++t) {
        s.colorWriteApplied[t] = s.colorWrite[t];
        s.alphaWriteApplied[t] = s.alphaWrite[t];
    }
    // A switched-off bias is sent as zero in both parts, the same form SetDepthBiasEnable uses, so
    // the device and the cache agree on what "off" looks like.
    SetRS(RenderState::SlopeScaleDepthBias, gfx::FloatBits(s.depthBiasEnable != 0 ? s.slopeScaleDepthBias : 0.0f));
    SetRS(RenderState::DepthBias, gfx::FloatBits(s.depthBiasEnable != 0 ? s.depthBias : 0.0f));
    SetRS(RenderState::ClipPlaneEnable, s.clipPlaneEnable);
    for (std::uint32_t i = 0; i < 6; ++i) (void)platformDevice_->SetClipPlane(i, s.clipPlanes[i]);
    SetRS(RenderState::PointSize, gfx::FloatBits(s.pointSize));
    SetRS(RenderState::PointSpriteEnable, s.pointSpriteEnable);
}

void CDX9GraphicsDevice::SetDefaultRenderStates() {
    // Works through the cached setters, so a state already at its default costs neither a flush
    // nor a device call. The defaults are not the start values of InitStateCache: the alpha test
    // is function 4 with reference 100 here and 7 with 0 there, and the depth function is 3 here
    // and 7 there.
    S_DX9_STATE_CACHE& s = states_;
    SetAlphaBlendEnable(0, 1);
    SetBlendMode(kDefaultBlendWord);
    SetAlphaTestEnable(0);
    SetAlphaTest(4, 100);
    SetDepthTest(1);
    SetDepthFunc(3);
    SetStencilEnable(0);
    SetFillMode(gfx::StateValue(gfx::FillMode::Solid));
    // SetCullMode does not flush the 2-D batch by itself, unlike the setters around it. The flush
    // is made here, and only when the mode is really going to change.
    if (s.cullMode != gfx::StateValue(gfx::CullMode::None)) {
        FlushIfLocked();
        SetCullMode(gfx::StateValue(gfx::CullMode::None));
    }
    SetShadeMode(gfx::StateValue(gfx::ShadeMode::Gouraud));
    SetColorWriteEnable(0, 1, 1);
    SetDepthWrite(1);
    SetTextureStageMode(4, nullptr);
    // Still needed after the line above, which unbinds the device's pixel shader only if a 2-D
    // pixel shader was set.
    SetDevicePixelShader(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Render states

void CDX9GraphicsDevice::SetBlendMode(std::uint32_t word) {
    // The word packs six 4-bit fields: 0 and 1 are the colour and alpha operations, 2 and 3 the
    // source factors, 4 and 5 the destination factors. Only fields that differ are sent. Going
    // from 0x000000 to 0x000100 changes field 2 alone, so SrcBlend is sent with the value for code
    // 1, which is 2.
    const std::uint32_t old = states_.blendWord;
    if (word == old) return;
    FlushIfLocked();
    if (Field(word, 0) != Field(old, 0)) SetRS(RenderState::BlendOp, BlendOpOfCode(Field(word, 0)));
    if (Field(word, 2) != Field(old, 2)) SetRS(RenderState::SrcBlend, BlendFactorOfCode(Field(word, 2)));
    if (Field(word, 4) != Field(old, 4)) SetRS(RenderState::DestBlend, BlendFactorOfCode(Field(word, 4)));
    // Without separate alpha blending the three alpha fields are stored with the word but not
    // sent.
    if (separateAlphaBlend_ != 0) {
        if (Field(word, 1) != Field(old, 1)) SetRS(RenderState::BlendOpAlpha, BlendOpOfCode(Field(word, 1)));
        if (Field(word, 3) != Field(old, 3)) SetRS(RenderState::SrcBlendAlpha, BlendFactorOfCode(Field(word, 3)));
        if (Field(word, 5) != Field(old, 5)) SetRS(RenderState::DestBlendAlpha, BlendFactorOfCode(Field(word, 5)));
    }
    states_.blendWord = word;
}

void CDX9GraphicsDevice::SetCullMode(std::uint32_t cullMode) {
    // The value is compared and sent as it is, with no code table, so callers pass a platform cull
    // mode. Fill and shade modes work the same way.
    if (states_.cullMode == cullMode) return;
    states_.cullMode = cullMode;
    SetRS(RenderState::CullMode, cullMode);
}

void CDX9GraphicsDevice::SetFillMode(std::uint32_t fillMode) {
    if (states_.fillMode == fillMode) return;
    // The flush must come before the device call: the batched 2-D geometry was collected under the
    // old mode and has to be drawn with it. The setters below keep the same order.
    FlushIfLocked();
    states_.fillMode = fillMode;
    SetRS(RenderState::FillMode, fillMode);
}

void CDX9GraphicsDevice::SetShadeMode(std::uint32_t shadeMode) {
    if (states_.shadeMode == shadeMode) return;
    FlushIfLocked();
    states_.shadeMode = shadeMode;
    SetRS(RenderState::ShadeMode, shadeMode);
}

void CDX9GraphicsDevice::SetStencilFunc(std::uint32_t funcCode, std::uint32_t reference, std::uint32_t readMask) {
    S_DX9_STATE_CACHE& s = states_;
    // The three values share one early exit and one flush, and after that each is sent only if it
    // differs. A new reference value alone therefore costs one device call.
    if (s.stencilFunc == funcCode && s.stencilRef == reference && s.stencilMask == readMask) return;
    FlushIfLocked();
    if (s.stencilFunc != funcCode) SetRS(RenderState::StencilFunc, CompareFuncOfCode(funcCode));
    if (s.stencilRef != reference) SetRS(RenderState::StencilRef, reference);
    if (s.stencilMask != readMask) SetRS(RenderState::StencilMask, readMask);
    s.stencilFunc = funcCode;
    s.stencilRef = reference;
    s.stencilMask = readMask;
}

void CDX9GraphicsDevice::SetStencilOps(std::uint32_t failCode, std::uint32_t depthFailCode, std::uint32_t passCode) {
    S_DX9_STATE_CACHE& s = states_;
    if (s.stencilFail == failCode && s.stencilDepthFail == depthFailCode && s.stencilPass == passCode) return;
    FlushIfLocked();
    // Compared as engine codes and converted only for the call, so the cache and the arguments
    // stay in the same terms.
    if (s.stencilFail != failCode) SetRS(RenderState::StencilFail, StencilOpOfCode(failCode));
    if (s.stencilDepthFail != depthFailCode) SetRS(RenderState::StencilDepthFail, StencilOpOfCode(depthFailCode));
    if (s.stencilPass != passCode) SetRS(RenderState::StencilPass, StencilOpOfCode(passCode));
    s.stencilFail = failCode;
    s.stencilDepthFail = depthFailCode;
    s.stencilPass = passCode;
}

void CDX9GraphicsDevice::SetStencilWriteMask(std::uint32_t mask) {
    if (states_.stencilWriteMask == mask) return;
    FlushIfLocked();
    states_.stencilWriteMask = mask;
    SetRS(RenderState::StencilWriteMask, mask);
}

void CDX9GraphicsDevice::SetAlphaTest(std::uint32_t funcCode, std::uint32_t reference) {
    S_DX9_STATE_CACHE& s = states_;
    if (s.alphaFunc == funcCode && s.alphaRef == reference) return;
    FlushIfLocked();
    if (s.alphaFunc != funcCode) SetRS(RenderState::AlphaFunc, CompareFuncOfCode(funcCode));
    if (s.alphaRef != reference) SetRS(RenderState::AlphaRef, reference);
    s.alphaFunc = funcCode;
    s.alphaRef = reference;
}

void CDX9GraphicsDevice::SetDepthFunc(std::uint32_t funcCode) {
    if (states_.depthFunc == funcCode) return;
    FlushIfLocked();
    states_.depthFunc = funcCode;
    SetRS(RenderState::DepthFunc, CompareFuncOfCode(funcCode));
}

void CDX9GraphicsDevice::SetAlphaBlendEnable(std::uint32_t target, std::uint8_t enable) {
    // The range test has to come first, as it guards the index into alphaBlend. A target of 4 or
    // more is ignored.
    if (target >= 4 || states_.alphaBlend[target] == enable) return;
    FlushIfLocked();
    states_.alphaBlend[target] = enable;
    SetRS(RenderState::AlphaBlendEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetColorWriteEnable(std::uint32_t target, std::uint8_t color, std::uint8_t alpha) {
    if (target >= 4) return;
    S_DX9_STATE_CACHE& s = states_;
    if (CurrentColorCount() == 0) {
        // Applied when a set with colour targets is bound.
        s.colorWrite[target] = color;
        s.alphaWrite[target] = alpha;
        return;
    }
    if (s.colorWrite[target] == color && s.alphaWrite[target] == alpha) return;
    FlushIfLocked();
    s.colorWrite[target] = color;
    s.alphaWrite[target] = alpha;
    // From here the device gets the new mask, so the applied copies move together with the wanted
    // values.
    s.colorWriteApplied[target] = color;
    s.alphaWriteApplied[target] = alpha;
    const RenderState state = independentWriteMasks_ != 0 ? ColorWriteState(target) : RenderState::ColorWriteEnable;
    SetRS(state, WriteMask(color, alpha));
}

void CDX9GraphicsDevice::SetStencilEnable(std::uint8_t enable) {
    // The comparison is on the raw byte while the device gets 0 or 1: a change from 1 to 2 flushes
    // and sends 1 again. The alpha-test and scissor enables behave alike.
    if (states_.stencilEnable == enable) return;
    FlushIfLocked();
    states_.stencilEnable = enable;
    SetRS(RenderState::StencilEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetAlphaTestEnable(std::uint8_t enable) {
    if (states_.alphaTestEnable == enable) return;
    FlushIfLocked();
    states_.alphaTestEnable = enable;
    SetRS(RenderState::AlphaTestEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetDepthTest(std::uint8_t enable) {
    S_DX9_STATE_CACHE& s = states_;
    // With no depth surface bound there is neither a flush nor a device call, and depthTestApplied
    // goes on saying what the device holds. SetDepthWrite follows the same rule with
    // depthWriteApplied.
    if (CurrentDepth() == nullptr) {
        s.depthTest = enable;  // applied when a set with depth is bound
        return;
    }
    if (s.depthTest == enable) return;
    FlushIfLocked();
    s.depthTest = enable;
    s.depthTestApplied = enable;
    SetRS(RenderState::DepthEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetDepthWrite(std::uint8_t enable) {
    S_DX9_STATE_CACHE& s = states_;
    if (CurrentDepth() == nullptr) {
        s.depthWrite = enable;
        return;
    }
    if (s.depthWrite == enable) return;
    FlushIfLocked();
    s.depthWrite = enable;
    s.depthWriteApplied = enable;
    SetRS(RenderState::DepthWriteEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetScissorTestEnable(std::uint8_t enable) {
    if (states_.scissorTest == enable) return;
    FlushIfLocked();
    states_.scissorTest = enable;
    SetRS(RenderState::ScissorTestEnable, enable != 0 ? 1 : 0);
}

void CDX9GraphicsDevice::SetDepthBias(float slopeScaleBias, float bias) {
    S_DX9_STATE_CACHE& s = states_;
    // Floats are compared by bit pattern. A NaN then equals itself and is not sent again on each
    // call, as it would be with ==, while 0.0f and -0.0f count as different.
    if (gfx::FloatBits(s.slopeScaleDepthBias) == gfx::FloatBits(slopeScaleBias) &&
        gfx::FloatBits(s.depthBias) == gfx::FloatBits(bias)) {
        return;
    }
    s.slopeScaleDepthBias = slopeScaleBias;
    s.depthBias = bias;
    // While the bias is off the device holds zeros, so new values are just stored. They go out
    // when SetDepthBiasEnable switches the bias on.
    if (s.depthBiasEnable != 0) {
        FlushIfLocked();
        SetRS(RenderState::SlopeScaleDepthBias, gfx::FloatBits(slopeScaleBias));
        SetRS(RenderState::DepthBias, gfx::FloatBits(bias));
    }
}

void CDX9GraphicsDevice::SetDepthBiasEnable(std::uint8_t enable) {
    S_DX9_STATE_CACHE& s = states_;
    if (s.depthBiasEnable == enable) return;
    FlushIfLocked();
    // Switching off sends zeros but keeps the cached values. With a bias of 0.5 stored, off sends
    // 0.0 and a later on sends 0.5 again, with no new call to SetDepthBias.
    s.depthBiasEnable = enable;
    SetRS(RenderState::SlopeScaleDepthBias, gfx::FloatBits(enable != 0 ? s.slopeScaleDepthBias : 0.0f));
    SetRS(RenderState::DepthBias, gfx::FloatBits(enable != 0 ? s.depthBias : 0.0f));
}

void CDX9GraphicsDevice::SetClipPlane0(const float plane[4]) {
    // A null plane leaves the held one in place; it does not switch clipping off, which is the
    // work of SetClipPlaneEnable.
    if (plane == nullptr) return;
    float* held = states_.clipPlanes[0];
    bool same = true;
    for (int i = 0; i < 4; ++i) same = same && gfx::FloatBits(held[i]) == gfx::FloatBits(plane[i]);
    if (same) return;
    FlushIfLocked();
    // The plane is copied into the cache, so the caller's array is not needed afterwards and
    // ApplyCachedStates can send the plane again.
    for (int i = 0; i < 4; ++i) held[i] = plane[i];
    if (platformDevice_ != nullptr) (void)platformDevice_->SetClipPlane(0, held);
}

void CDX9GraphicsDevice::SetClipPlaneEnable(std::uint32_t modeWord) {
    S_DX9_STATE_CACHE& s = states_;
    if (s.clipPlaneModes == modeWord) return;
    FlushIfLocked();
    s.clipPlaneModes = modeWord;
    // The mask derived from the mode word is stored even in 2-D mode, when it is not sent, so that
    // the right value is there once 2-D drawing ends.
    s.clipPlaneEnable = ClipPlaneEnableOfModes(modeWord);
    // 2-D drawing keeps clipping off; End2D puts the state back.
    if (batch_.mode2D == 0) SetRS(RenderState::ClipPlaneEnable, s.clipPlaneEnable);
}

// ---------------------------------------------------------------------------------------------
// Samplers

void CDX9GraphicsDevice::SetTexture(std::uint32_t stage, const S_DX9_GD_TEX_CTX* entry) {
    // Binds the entry's texture together with its sampler description and sends only the sampler
    // groups that changed. The entry pointer is kept without a reference, so the entry must stay
    // valid while it is bound: ApplyCachedStates reads the texture through it again. A stage of 16
    // or more is ignored.
    if (stage >= 16) return;
    S_DX9_SAMPLER_CACHE& c = samplers_[stage];
    if (entry == nullptr) {
        // Unbinding leaves the sampler states and their cached description alone, so the next
        // entry is compared with what was last sent for this stage.
        if (c.texture != nullptr) {
            FlushIfLocked();
            if (platformDevice_ != nullptr) (void)platformDevice_->SetTexture(stage, nullptr);
            c.texture = nullptr;
        }
        // Cleared even when no texture was bound, because an entry whose platformTexture is null
        // also leaves c.texture null.
        c.entry = nullptr;
        return;
    }
    gfx::BaseTexture* texture = entry->platformTexture;
    const bool sameDesc = SamplerDescEqual(entry->sampler, c.desc);
    if (texture == c.texture && sameDesc) {
        // Two entries can share a texture and an equal description. The device needs no call then,
        // but the pointer still moves on, so that a re-application reads the entry bound last.
        c.entry = entry;
        return;
    }
    FlushIfLocked();
    // Reached also when the description alone changed; the same texture is then sent once more.
    if (platformDevice_ != nullptr) (void)platformDevice_->SetTexture(stage, texture);
    if (!sameDesc) {
        const S_DX9_SAMPLER_DESC& n = entry->sampler;
        const S_DX9_SAMPLER_DESC& o = c.desc;
        if (n.address != o.address) {
            SetSS(stage, SamplerState::AddressU, AddressModeOfCode(n.address & 0xFu));
            SetSS(stage, SamplerState::AddressV, AddressModeOfCode((n.address >> 4) & 0xFu));
            if (TextureTypeOf(*entry) == 2) {
                SetSS(stage, SamplerState::AddressW, AddressModeOfCode((n.address >> 8) & 0xFu));
            }
        }
        // The three filters go out as one group when either field changes. The low 4 bits of
        // filter are the magnification code and the next 4 the minification code: 0x21 holds codes
        // 1 and 2, sent as 2 and 3.
        if (n.filter != o.filter || n.mipFilter != o.mipFilter) {
            SetSS(stage, SamplerState::MagFilter, FilterOfCode(n.filter & 0xFu));
            SetSS(stage, SamplerState::MinFilter, FilterOfCode((n.filter >> 4) & 0xFu));
            SetSS(stage, SamplerState::MipFilter, MipFilterOfCode(n.mipFilter & 0xFu));
        }
        if (n.maxMipLevel != o.maxMipLevel) SetSS(stage, SamplerState::MaxMipLevel, n.maxMipLevel);
        if (n.anisotropy != o.anisotropy) SetSS(stage, SamplerState::MaxAnisotropy, AnisotropyOfCode(n.anisotropy));
        if (gfx::FloatBits(n.lodBias) != gfx::FloatBits(o.lodBias)) {
            SetSS(stage, SamplerState::MipMapLodBias, gfx::FloatBits(n.lodBias));
        }
        if (n.srgb != o.srgb) SetSS(stage, SamplerState::SrgbTexture, n.srgb);
        c.desc = n;
    }
    c.texture = texture;
    c.entry = entry;
}

void CDX9GraphicsDevice::UnbindAllTextures() {
    for (std::uint32_t stage = 0; stage < 16; ++stage) {
        // Goes through SetTexture so that a pending batch is drawn while its texture is still
        // bound.
        if (samplers_[stage].texture != nullptr) SetTexture(stage, nullptr);
        samplers_[stage].entry = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Bindings

void CDX9GraphicsDevice::SetIndexStream(CDX9IndexStream* stream) {
    // The binding holds one reference to its stream. A null stream clears the cached pointer and
    // drops the old reference, but makes no device call and leaves the owner of the bindings as it
    // was.
    if (stream == indexStream_) return;
    CDX9IndexStream* old = indexStream_;
    indexStream_ = stream;
    if (stream != nullptr) {
        if (platformDevice_ != nullptr) (void)platformDevice_->SetIndices(stream->buffer);
        AsResource(stream)->AddRef();
        MarkBindings3D();
    }
    if (old != nullptr) AsResource(old)->Release();
}

void CDX9GraphicsDevice::SetVertexStream(std::uint32_t number, CDX9VertexStream* stream, std::uint32_t stride,
                                         std::uint32_t offset) {
    if (number >= 16) return;
    S_DX9_STREAM_BINDING& b = streams_[number];
    // The slot counts as unchanged only when stream, stride and offset all match. The same stream
    // at a new offset is sent again.
    if (b.stream == stream && b.stride == stride && b.offset == offset) return;
    CDX9VertexStream* old = b.stream;
    // The slot's bit is cleared first and set again only for a new stream with the 0x80 usage bit,
    // so the word describes the streams bound now. Slot 3 owns the bit 0x0008.
    // UpdateSoftwareProcessing reads the word before a draw.
    softwareStreamBits_ = static_cast<std::uint16_t>(softwareStreamBits_ & ~(1u << number));
    b.stream = stream;
    b.stride = stride;
    b.offset = offset;
    if (stream != nullptr) {
        if (platformDevice_ != nullptr) (void)platformDevice_->SetStreamSource(number, stream->buffer, offset, stride);
        AsResource(stream)->AddRef();
        // The stream also records the stride it was last bound with, as a 16-bit value.
        stream->stride = static_cast<std::uint16_t>(stride);
        if ((stream->usage & 0x80) != 0) {
            softwareStreamBits_ = static_cast<std::uint16_t>(softwareStreamBits_ | (1u << number));
        }
        // Slot 0 is the one vertex slot that Restore3DBindings puts back after 2-D drawing, so a
        // change in another slot leaves the owner of the bindings alone.
        if (number == 0) MarkBindings3D();
    }
    // Released after the new stream was referenced. When the same stream is bound again with
    // another offset, its count goes up by one and then down by one and cannot reach zero in
    // between.
    if (old != nullptr) AsResource(old)->Release();
}

void CDX9GraphicsDevice::SetVertexDeclaration(CDX9VertexDeclaration* declaration) {
    if (declaration == vertexDeclaration_) return;
    CDX9VertexDeclaration* old = vertexDeclaration_;
    // The member changes before the old declaration is released at the end, so it does not name a
    // declaration whose last reference may just have gone.
    vertexDeclaration_ = declaration;
    if (declaration != nullptr) {
        if (platformDevice_ != nullptr) (void)platformDevice_->SetVertexDeclaration(declaration->platformDeclaration);
        (void)AddRefDeviceResource(declaration);
        MarkBindings3D();
    }
    if (old != nullptr) (void)ReleaseDeviceResource(old);
}

void CDX9GraphicsDevice::SetDeviceVertexShader(CDX9HLVertexShader* shader) {
    if (shader == vertexShader_) return;
    // BindVertexShader neither compares nor flushes, so both are done here, before the device's
    // shader changes under a pending batch.
    FlushIfLocked();
    BindVertexShader(shader);
}

void CDX9GraphicsDevice::SetDevicePixelShader(CDX9HLPixelShader* shader) {
    if (shader == pixelShader_) return;
    FlushIfLocked();
    BindPixelShader(shader);
}

void CDX9GraphicsDevice::BindVertexShader(CDX9HLVertexShader* shader) {
    CDX9HLVertexShader* old = vertexShader_;
    // Cleared first, so that vertexShader_ names a shader only after the device has accepted it.
    // If the call fails, nothing is recorded or referenced, and setting the same shader again
    // makes a new attempt instead of returning early. The old shader's reference is given back in
    // either case.
    vertexShader_ = nullptr;
    const bool set = platformDevice_ != nullptr &&
                     gfx::Succeeded(platformDevice_->SetVertexShader(shader != nullptr ? shader->platformShader : nullptr));
    if (shader != nullptr && set) {
        vertexShader_ = shader;
        AsResource(shader)->AddRef();
    }
    if (old != nullptr) AsResource(old)->Release();
}

void CDX9GraphicsDevice::BindPixelShader(CDX9HLPixelShader* shader) {
    CDX9HLPixelShader* old = pixelShader_;
    // The same rule as in BindVertexShader: a failed call leaves the member null, and the constant
    // setters below then return false.
    pixelShader_ = nullptr;
    const bool set = platformDevice_ != nullptr &&
                     gfx::Succeeded(platformDevice_->SetPixelShader(shader != nullptr ? shader->platformShader : nullptr));
    if (shader != nullptr && set) {
        pixelShader_ = shader;
        AsResource(shader)->AddRef();
    }
    if (old != nullptr) AsResource(old)->Release();
}

void CDX9GraphicsDevice::Set2DVertexShader(CDX9HLVertexShader* shader) {
    if (shader == vertexShader2D_) return;
    // This member holds a reference of its own, apart from the one in vertexShader_. Releasing the
    // old 2-D shader therefore cannot destroy it while it is still the device's shader.
    CDX9HLVertexShader* old = vertexShader2D_;
    vertexShader2D_ = shader;
    if (shader != nullptr) AsResource(shader)->AddRef();
    if (old != nullptr) AsResource(old)->Release();
    // Outside 2-D mode the shader is just remembered. Inside it, the change takes effect at once:
    // with a shader the untransformed declaration is bound and transform2D becomes 0, and without
    // one transform2D goes back to 1.
    if (batch_.mode2D != 0) {
        SetDeviceVertexShader(shader);
        if (shader != nullptr) {
            if (platformDevice_ != nullptr) (void)platformDevice_->SetVertexDeclaration(decl2DUntransformed_);
            // The 2-D declaration has replaced the 3-D one on the device. Recording that makes
            // Restore3DBindings put the 3-D one back before the next 3-D draw.
            bindingOwner_ = kBindings2D;
            batch_.transform2D = 0;
        } else {
            batch_.transform2D = 1;
        }
    }
}

void CDX9GraphicsDevice::SetTextureStageMode(std::uint32_t mode, CDX9HLPixelShader* shader) {
    // Mode and shader are compared separately, so either can change alone, and a call that repeats
    // both does nothing.
    if (mode != states_.textureStageMode) {
        FlushIfLocked();
        states_.textureStageMode = mode;
    }
    if (shader != pixelShader2D_) {
        if (mode == kStageModePixelShader) FlushIfLocked();
        CDX9HLPixelShader* old = pixelShader2D_;
        pixelShader2D_ = shader;
        if (shader != nullptr) AsResource(shader)->AddRef();
        if (old != nullptr) {
            // Cleared before the Release that may destroy the shader, so the batch is not left
            // pointing at it.
            if (batch_.stagePixelShader == old) batch_.stagePixelShader = nullptr;
            AsResource(old)->Release();
        }
        SetDevicePixelShader(shader);
    }
}

void CDX9GraphicsDevice::SetScissorRect(const S_DX9_SURFACE_RECT& rect) {
    // The rectangle belongs to the surface that supplies the viewport and not to the state cache,
    // so without such a surface there is nowhere to keep it and the call does nothing.
    CDX9Surface* source = viewportSource_;
    if (source == nullptr) return;
    // While the viewport is clean the stand-in holds the source's scissor rectangle.
    if (viewportDirty_ == 0 && source->scissor == rect) return;
    FlushIfLocked();
    source->scissor = rect;
    source->viewportChanged = 1;
    // With a dirty viewport the surface alone is changed. The platform rectangle is given by its
    // edges and not by its size: x 10 with width 100 becomes left 10 and right 110.
    if (viewportDirty_ == 0 && platformDevice_ != nullptr) {
        const gfx::Rect r{static_cast<std::int32_t>(rect.x), static_cast<std::int32_t>(rect.y),
                          static_cast<std::int32_t>(rect.x + rect.width), static_cast<std::int32_t>(rect.y + rect.height)};
        (void)platformDevice_->SetScissorRect(r);
    }
}

bool CDX9GraphicsDevice::SetPixelShaderFloat(std::uint32_t handle, float value) {
    // Writes to the pixel shader bound at this moment, on the device that shader was made on. With
    // no shader or no table it returns false before any flush. The constant is not kept in the
    // state cache, so ApplyCachedStates does not bring it back. The other constant setters work
    // alike.
    if (pixelShader_ == nullptr || pixelShader_->constantTable == nullptr) return false;
    // A constant change is a state change: what is batched is drawn with the old value.
    FlushIfLocked();
    return pixelShader_->constantTable->SetFloat(pixelShader_->device, handle, value);
}

bool CDX9GraphicsDevice::SetPixelShaderBoolArray(std::uint32_t handle, const std::int32_t* values,
                                                 std::uint32_t count) {
    if (pixelShader_ == nullptr || pixelShader_->constantTable == nullptr) return false;
    // A constant change is a state change: what is batched is drawn with the old value.
    FlushIfLocked();
    return pixelShader_->constantTable->SetBoolArray(pixelShader_->device, handle, values, count);
}

bool CDX9GraphicsDevice::SetPixelShaderVector(std::uint32_t handle, const S_VECTOR4& value) {
    if (pixelShader_ == nullptr || pixelShader_->constantTable == nullptr) return false;
    // A constant change is a state change: what is batched is drawn with the old value.
    FlushIfLocked();
    return pixelShader_->constantTable->SetVector(pixelShader_->device, handle, ToVector4(value));
}

bool CDX9GraphicsDevice::SetVertexShaderMatrix(std::uint32_t handle, const S_MATRIX& value) {
    if (vertexShader_ == nullptr || vertexShader_->constantTable == nullptr) return false;
    // Flushed for the same reason as pixel constants: the batch may be drawing with this vertex
    // shader.
    FlushIfLocked();
    return vertexShader_->constantTable->SetMatrix(vertexShader_->device, handle, ToMatrix4(value));
}

bool CDX9GraphicsDevice::SetVertexShaderVectorArray(std::uint32_t handle, const S_VECTOR4* values,
                                                    std::uint32_t count) {
    if (vertexShader_ == nullptr || vertexShader_->constantTable == nullptr || values == nullptr) return false;
    gfx::Vector4 converted[256];
    // The converted vectors go into a fixed local array, so a larger count is refused as a whole
    // and not cut; 256 itself still fits. The test stands before the flush, so a refused call
    // changes nothing.
    if (count > 256) return false;
    FlushIfLocked();
    for (std::uint32_t i = 0; i < count; ++i) converted[i] = ToVector4(values[i]);
    return vertexShader_->constantTable->SetVectorArray(vertexShader_->device, handle, converted, count);
}

bool CDX9GraphicsDevice::ResetBindings() {
    // Drops the references held by the bindings and is refused while a scene is open. The 2-D
    // shaders and the device's shaders are cleared separately, because each of these members holds
    // its own reference.
    if (inScene_ != 0) return false;
    Set2DVertexShader(nullptr);
    SetTextureStageMode(0, nullptr);
    SetDevicePixelShader(nullptr);
    SetDeviceVertexShader(nullptr);
    SetIndexStream(nullptr);
    UnbindAllTextures();
    SetVertexDeclaration(nullptr);
    // The slots are emptied directly and not through SetVertexStream, so the software bits have to
    // be cleared by hand afterwards. Each slot is reset before its stream is released, so no
    // binding names a stream that may be gone.
    for (S_DX9_STREAM_BINDING& binding : streams_) {
        CDX9VertexStream* old = binding.stream;
        binding = S_DX9_STREAM_BINDING{};
        if (old != nullptr) AsResource(old)->Release();
    }
    softwareStreamBits_ = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Draw calls

void CDX9GraphicsDevice::MarkBindings3D() {
    // Runs after a new 3-D declaration, index buffer or stream 0 was sent. It only keeps the
    // record and makes no device call. If 3-D owned the bindings already, the batch is left as it
    // is.
    if (bindingOwner_ == kBindings2D) {
        // The batch binds its buffers and declaration again at its next flush.
        batch_.rebind = 1;
        batch_.transform2D = 1;
    }
    bindingOwner_ = kBindings3D;
}

void CDX9GraphicsDevice::Restore3DBindings() {
    // Declaration, stream 0 and index buffer are what the 2-D batch takes over, so these three are
    // sent again from the cache. The early exit keeps a run of 3-D draws from sending them each
    // time.
    if (bindingOwner_ == kBindings3D || platformDevice_ == nullptr) return;
    if (vertexDeclaration_ != nullptr) (void)platformDevice_->SetVertexDeclaration(vertexDeclaration_->platformDeclaration);
    const S_DX9_STREAM_BINDING& b = streams_[0];
    if (b.stream != nullptr) (void)platformDevice_->SetStreamSource(0, b.stream->buffer, b.offset, b.stride);
    if (indexStream_ != nullptr) (void)platformDevice_->SetIndices(indexStream_->buffer);
    batch_.rebind = 1;
    batch_.transform2D = 1;
    bindingOwner_ = kBindings3D;
}

void CDX9GraphicsDevice::PrepareDraw() {
    // The order matters: flushing can bind the batch's own buffers and declaration, so the 3-D
    // bindings are put back after it. The other way round, the coming draw could read the batch's
    // vertices.
    FlushIfLocked();
    Restore3DBindings();
    ApplyPendingTargets();
    UpdateSoftwareProcessing();
}

void CDX9GraphicsDevice::Draw(std::uint32_t primitiveType, std::uint32_t startVertex, std::uint32_t vertexCount) {
    // Without a declaration the draw is dropped and drawCalls_ does not rise. The device's own
    // result is ignored, so a draw it refuses is still counted. The count is given in vertices: 36
    // of type 3 become 12 primitives.
    if (vertexDeclaration_ == nullptr || platformDevice_ == nullptr) return;
    PrepareDraw();
    (void)platformDevice_->DrawPrimitive(static_cast<gfx::PrimitiveType>(PrimitiveTypeOfCode(primitiveType)), startVertex,
                                    PrimitiveCountOf(primitiveType, vertexCount));
    ++drawCalls_;
}

void CDX9GraphicsDevice::DrawIndexed(std::uint32_t primitiveType, std::uint32_t minIndex, std::uint32_t vertexRange,
                                     std::uint32_t startIndex, std::uint32_t indexCount) {
    // The count is given in indices and converted as in Draw: six indices of type 4 become 4
    // primitives.
    if (vertexDeclaration_ == nullptr || platformDevice_ == nullptr) return;
    PrepareDraw();
    (void)platformDevice_->DrawIndexedPrimitive(static_cast<gfx::PrimitiveType>(PrimitiveTypeOfCode(primitiveType)), 0,
                                           minIndex, vertexRange, startIndex,
                                           PrimitiveCountOf(primitiveType, indexCount));
    ++drawCalls_;
}

void CDX9GraphicsDevice::DrawIndexedInstanced(std::uint32_t primitiveType, std::uint32_t instanceCount) {
    // The index stream is required here, unlike in DrawIndexed, because the vertex range and the
    // index count are read from it. The draw always covers the whole stream.
    if (vertexDeclaration_ == nullptr || platformDevice_ == nullptr || indexStream_ == nullptr) return;
    PrepareDraw();
    // Set after PrepareDraw, so that a batch flushed there is not drawn with them. They are device
    // state that outlasts the draw and must be reset right after it, or the next plain draw would
    // use them too.
    ApplyStreamFrequencies(instanceCount);
    (void)platformDevice_->DrawIndexedPrimitive(static_cast<gfx::PrimitiveType>(PrimitiveTypeOfCode(primitiveType)), 0,
                                           indexStream_->minIndex, indexStream_->vertexRange, 0,
                                           PrimitiveCountOf(primitiveType, indexStream_->indexCount));
    ResetStreamFrequencies();
    ++drawCalls_;
}

void CDX9GraphicsDevice::ApplyStreamFrequencies(std::uint32_t instanceCount) {
    if (vertexDeclaration_ == nullptr || platformDevice_ == nullptr) return;
    for (std::uint8_t number : vertexDeclaration_->streams) {
        // A number of 16 or more ends the declaration's list, and the test also keeps the index
        // within streams_.
        if (number >= 16) break;
        const CDX9VertexStream* stream = streams_[number].stream;
        if (stream == nullptr) continue;
        // A geometry stream carries the instance count, and any other stream advances once per
        // instance. For 50 instances the geometry stream gets kStreamIndexedData | 50 and the
        // others kStreamInstanceData | 1.
        const std::uint32_t setting = stream->frequencyKind == kStreamGeometryData
                                          ? (gfx::kStreamIndexedData | instanceCount)
                                          : (gfx::kStreamInstanceData | 1u);
        (void)platformDevice_->SetStreamSourceFreq(number, setting);
    }
}

void CDX9GraphicsDevice::ResetStreamFrequencies() {
    if (vertexDeclaration_ == nullptr || platformDevice_ == nullptr) return;
    // Walks the same list with the same tests as ApplyStreamFrequencies. Each slot set there is
    // put back to 1, as long as the declaration and the streams do not change in between.
    for (std::uint8_t number : vertexDeclaration_->streams) {
        if (number >= 16) break;
        if (streams_[number].stream != nullptr) (void)platformDevice_->SetStreamSourceFreq(number, 1);
    }
}

void CDX9GraphicsDevice::UpdateSoftwareProcessing() {
    // Switching between hardware and software vertex processing is possible only on a device
    // created with mixed processing, so on another one there is nothing to do.
    if (platformDevice_ == nullptr || (platformDevice_->CreationFlags() & gfx::kCreateMixedVertexProcessing) == 0) return;
    // Both words have one bit per stream slot, and one common bit is enough. Declaration bits
    // 0x0003 with bound bits 0x0002 meet in slot 1 and give true; 0x0001 with 0x0002 give false.
    const bool software =
        vertexDeclaration_ != nullptr && (vertexDeclaration_->softwareStreams & softwareStreamBits_) != 0;
    if (software == (softwareProcessing_ != 0)) return;
    (void)platformDevice_->SetSoftwareVertexProcessing(software);
    softwareProcessing_ = software ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Render-state sets

void S_DX9_RENDER_STATE::Apply(CDX9GraphicsDevice* device) const {
    // Replays a saved set through the cached setters, so only differences reach the device. Depth
    // and colour-write values are just stored while no matching surface is bound. A null device is
    // ignored.
    if (device == nullptr) return;
    device->SetCullMode(cullMode);
    device->SetFillMode(fillMode);
    device->SetShadeMode(shadeMode);
    device->SetBlendMode(blendWord);
    device->SetStencilFunc(stencilFunc, stencilRef, stencilMask);
    device->SetStencilOps(stencilFail, stencilDepthFail, stencilPass);
    device->SetStencilWriteMask(stencilWriteMask);
    device->SetAlphaTest(alphaFunc, alphaRef);
    device->SetDepthFunc(depthFunc);
    for (std::uint32_t t = 0; t < 4; ++t) device->SetAlphaBlendEnable(t, alphaBlend[t]);
    for (std::uint32_t t = 0; t < 4; ++t) device->SetColorWriteEnable(t, colorWrite[t], alphaWrite[t]);
    device->SetStencilEnable(stencilEnable);
    device->SetAlphaTestEnable(alphaTestEnable);
    device->SetDepthTest(depthTest);
    device->SetDepthWrite(depthWrite);
    device->SetScissorTestEnable(scissorTest);
    // Has no setter and causes no device call here; it is carried along so that Assign reads back
    // what Apply stored.
    device->states_.extra = extra;
}

void S_DX9_RENDER_STATE::Assign(const CDX9GraphicsDevice* device) {
    // Reads the cache and not the device, so it takes the wanted values, including depth and
    // colour-write settings still waiting for a surface. Depth bias, clip planes and samplers are
    // not part of the set, so Apply does not restore them. With a null device the set keeps its
    // old contents.
    if (device == nullptr) return;
    const S_DX9_STATE_CACHE& s = device->states_;
    cullMode = s.cullMode;
    fillMode = s.fillMode;
    shadeMode = s.shadeMode;
    blendWord = s.blendWord;
    stencilFunc = s.stencilFunc;
    stencilRef = s.stencilRef;
    stencilMask = s.stencilMask;
    stencilFail = s.stencilFail;
    stencilDepthFail = s.stencilDepthFail;
    stencilPass = s.stencilPass;
    stencilWriteMask = s.stencilWriteMask;
    alphaFunc = s.alphaFunc;
    alphaRef = s.alphaRef;
    depthFunc = s.depthFunc;
    for (std::uint32_t t = 0; t < 4; ++t) {
        alphaBlend[t] = s.alphaBlend[t];
        colorWrite[t] = s.colorWrite[t];
        alphaWrite[t] = s.alphaWrite[t];
    }
    stencilEnable = s.stencilEnable;
    alphaTestEnable = s.alphaTestEnable;
    depthTest = s.depthTest;
    depthWrite = s.depthWrite;
    scissorTest = s.scissorTest;
    extra = s.extra;
}

}  // namespace vhgl
