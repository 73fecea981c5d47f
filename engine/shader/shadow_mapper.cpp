/*
 * Opens and closes the device passes that draw casters into a light's shadow map, then gives
 * receivers the matrices and constants to sample it. Targets are installed first; BeginShadowPass
 * clears and opens a split, returning true only when its draw bit is set, and EndShadowPass then
 * restores the saved device states and the viewer's matrix. SetupReceiver turns
 * lightViewProjection into a texture matrix and fills the common block; for kinds of 4 and up it
 * also uses what SetLightBasis stored. Mappers share one global cell that names the mapper whose
 * pass is open.
 */
#include "engine/shader/shadow_mapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {
namespace {

constexpr S_ALLOC_TAG kMapperTag{kAllocCategoryScene, 0};
constexpr float kDefaultBias[4] = {0.5f, 0.0f, 1.0f, 0.8f};
constexpr std::uint32_t kColorClearBits = 0xF;
constexpr std::uint32_t kAlphaGreater = 4;

const S_PARAMETER_DESC kShadowMapperParameters[] = {{"sbias", kParameterPixelStage, kParameterFloat4, 0}};

S_PASS_TARGET_OWNER g_shadowPassCell;

// The new value is referenced before the old one is released, so storing the same object again
// can't drop its last reference on the way.
template <class T>
void Hold(T*& slot, T* value) {
    if (value != nullptr) (void)value->AddRef();
    if (slot != nullptr) (void)slot->Release();
    slot = value;
}

bool SameMatrix(const float* a, const float* b) {
    for (int i = 0; i < 16; ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

// Copies a matrix into a parameter's bound storage, marking it only when it differs.
void WriteMatrixIfDiffers(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const S_MATRIX& m) {
    if (index >= block.count) return;
    S_SHADER_PARAMETER& p = block.parameters[index];
    if (p.data == nullptr || p.dataBytes < 64) return;
    if (SameMatrix(static_cast<const float*>(p.data), &m.m[0][0])) return;
    std::memcpy(p.data, &m, 64);
    MarkParameterChanged(block, index);
}

void WriteVectorIfDiffers(S_SHADER_PARAMETER_BLOCK& block, int index, float x, float y, float z, float w) {
    if (index < 0) return;
    const float v[4] = {x, y, z, w};
    (void)UpdateShaderVectorParameter(block, static_cast<std::uint32_t>(index), v);
}

void WriteFloatIfDiffers(S_SHADER_PARAMETER_BLOCK& block, int index, float value) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= block.count) return;
    const S_SHADER_PARAMETER& p = block.parameters[index];
    // An equal value counts as unchanged just when it is held inline; a parameter with other
    // storage is written anyway and switched to inline.
    if (p.storage == kParameterInline && p.value[0] == value) return;
    (void)SetFloatParameter(block, static_cast<std::uint32_t>(index), value);
    block.parameters[index].storage = kParameterInline;
}

S_VECTOR4 RowTimes(const S_VECTOR4& v, const S_MATRIX& m) { return Vec4Transform(v, m); }

// Keeps the colour and alpha write enables of the first count targets as bit masks, then
// switches them all on.
void OpenWriteMasks(CDX9GraphicsDevice* device, std::uint32_t count, std::uint8_t* colour, std::uint8_t* alpha) {
    const S_DX9_STATE_CACHE& s = device->States();
    *colour = 0;
    *alpha = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each target's enables are kept before the call below overwrites them. With colour writes
        // on for targets 0 and 2 alone, the mask is 1 | 4 = 5.
        if (s.colorWrite[i] != 0) *colour = static_cast<std::uint8_t>(*colour | 1u << i);
        if (s.alphaWrite[i] != 0) *alpha = static_cast<std::uint8_t>(*alpha | 1u << i);
        device->SetColorWriteEnable(i, 1, 1);
    }
}

}  // namespace

const S_PARAMETER_RANGE kShadowMapperDeclaration{nullptr, 0, 1, kShadowMapperParameters};

S_PASS_TARGET_OWNER& ShadowPassCell() { return g_shadowPassCell; }

std::int32_t GetTargetFormatClass(std::uint32_t formatCode) {
    switch (formatCode & 0xFFu) {
        case 0: case 1: case 9: case 10: case 33: case 34:
            return 0;
        case 25: case 28: case 52: case 59:
            return 1;
        case 26: case 29: case 53: case 60:
            return 2;
        case 2: case 3: case 4: case 11: case 12: case 13: case 14: case 22: case 23: case 35: case 36: case 42:
        case 70: case 76: case 77:
            return 3;
        case 5: case 19: case 20: case 21: case 31: case 32: case 78: case 79: case 108: case 109: case 110:
            return kShadowFormatDepth;
        default:
            return kShadowFormatOther;
    }
}

std::int32_t GetTargetFormatClass(const CDX9Texture* texture) {
    return texture != nullptr ? GetTargetFormatClass(texture->entry.FormatCode()) : kShadowFormatOther;
}

CShadowMapper::CShadowMapper(IMemoryAllocator* creator, S_SHADER_PARAMETER_BLOCK* block) {
    SetRefCount(1);
    allocator = creator;
    shadowParams = block;
    owner = &g_shadowPassCell;
    if (shadowParams != nullptr && shadowParams->count > kShadowBiasIndex) {
        (void)UpdateShaderVectorParameter(*shadowParams, kShadowBiasIndex, kDefaultBias);
    }
}

CShadowMapper::~CShadowMapper() {
    Hold(jitterTexture, static_cast<CDX9Texture*>(nullptr));
    for (CDX9Texture*& t : extraTargets) Hold(t, static_cast<CDX9Texture*>(nullptr));
    for (int i = 0; i < 4; ++i) {
        Hold(depthSurfaces[i], static_cast<CDX9Surface*>(nullptr));
        Hold(shadowTextures[i], static_cast<CDX9Texture*>(nullptr));
        Hold(heldTextures[i], static_cast<CDX9Texture*>(nullptr));
    }
    // The cell holds no reference, so it is emptied here; otherwise it would go on pointing at a
    // destroyed mapper.
    if (owner != nullptr && owner->currentTarget == this) owner->currentTarget = nullptr;
}

void CShadowMapper::OnLastRelease() {
    // The allocator is copied out because the member is gone once the destructor has run.
    // CreateShadowMapper puts the parameter block in the same allocation, so one Free returns
    // both.
    IMemoryAllocator* a = allocator;
    this->~CShadowMapper();
    if (a != nullptr) a->Free(this);
}

const S_DX9_GD_TEX_CTX* CShadowMapper::JitterContext() const {
    return jitterTexture != nullptr ? &jitterTexture->entry : nullptr;
}

// Shared by SetTargets and ReplaceTargets. A null texture empties slot 0 but keeps the previous
// format class, depth mode and map size. The sampler is changed on the texture itself, so other
// users of that texture see the change too.
void CShadowMapper::InstallTargets(CDX9Texture* texture, CDX9Surface* depthSurface) {
    if (texture != nullptr) {
        formatClass = GetTargetFormatClass(texture);
        depthTextureMode = formatClass == kShadowFormatDepth ? 1 : 0;
        S_DX9_SAMPLER_DESC& s = texture->entry.sampler;
        s.address = static_cast<std::uint16_t>((s.address & ~0xFFu) | kAddressCodeClamp | kAddressCodeClamp << 4);
        const std::uint8_t filter = depthTextureMode != 0 ? kFilterCodeLinear : 0;
        s.filter = static_cast<std::uint8_t>(filter | filter << 4);
        s.mipFilter = kMipFilterCodeNone;
    }
    Hold(shadowTextures[0], texture);
    Hold(depthSurfaces[0], depthSurface);
    // One bit per split, marking each for a clear: three splits give (1 << 3) - 1 = 7. The draw
    // bits start at zero, so a pass clears but draws nothing until a draw bit is set.
    clearMask = (1u << splitCount) - 1;
    drawMask = 0;
    if (texture != nullptr) {
        focus1.mapWidth = texture->entry.width;
        focus1.mapHeight = texture->entry.height;
    }
    shadowMapContexts[0] = texture != nullptr ? &texture->entry : nullptr;
    Hold(heldTextures[0], texture);
}

bool CShadowMapper::SetTargets(CDX9Texture* texture, CDX9Surface* depthSurface, std::uintptr_t ignored) {
    (void)ignored;
    InstallTargets(texture, depthSurface);
    return true;
}

bool CShadowMapper::ReplaceTargets(CDX9Texture* texture, CDX9Surface* depthSurface, std::uintptr_t ignored) {
    (void)ignored;
    // InstallTargets resets both masks; they are put back so that swapping the map doesn't lose
    // pending clears and draws.
    const std::uint32_t clear = clearMask;
    const std::uint32_t draw = drawMask;
    InstallTargets(texture, depthSurface);
    clearMask = clear;
    drawMask = draw;
    return true;
}

// False covers failure, an idle split and a split that just needed clearing. In none of these is a
// target set left pushed, so EndShadowPass must follow a true result alone.
bool CShadowMapper::BeginShadowPass(CDX9GraphicsDevice* device, std::uint32_t split) {
    CShaderStateManager* manager = PeekShaderStateManager();
    if (device == nullptr || split >= splitCount || split >= 32 || shadowTextures[0] == nullptr ||
        manager == nullptr) {
        return false;
    }
    CDX9Surface* surface = shadowTextures[0]->GetSurface(0);
    if (surface == nullptr) return false;
    const std::uint32_t bit = 1u << split;
    const bool clearDue = (clearMask & bit) != 0;
    const bool drawDue = (drawMask & bit) != 0;
    // A drawn split needs clearing again, so its clear bit follows its draw bit. With clear 1 and
    // draw 0 the split is cleared once and the bit drops to 0, so the next call returns early;
    // with draw 1 the clear bit is set for the next pass.
    clearMask = (clearMask & ~bit) | (drawMask & bit);
    if (!clearDue && !drawDue) return false;
    // A texture can't be sampled and rendered to at once, so the map must not stay bound in any of
    // these 16 slots.
    for (std::uint32_t i = 0; i < 16; ++i) device->SetTexture(i, nullptr);

    CDX9Surface* targets[4] = {};
    std::uint32_t count = 0;
    if (depthTextureMode != 0) {
        if (depthSurfaces[0] != nullptr) targets[count++] = depthSurfaces[0];
    } else {
        targets[count++] = surface;
    }
    for (std::uint32_t i = 0; i < extraTargetCount && i < 4 && count < 4; ++i) {
        CDX9Surface* extra = extraTargets[i] != nullptr ? extraTargets[i]->GetSurface(0) : nullptr;
        if (extra != nullptr) targets[count++] = extra;
    }

    // The distance bias: a fraction of the light's depth range.
    const float range = depthParams[2];
    if (biasDistance > 0.0f && std::fabs(range) > kFocusEpsilon && shadowParams != nullptr) {
        const S_SHADER_PARAMETER& p = shadowParams->parameters[kShadowBiasIndex];
        // The values are copied first since the update writes the same parameter. depthBias is a
        // lower limit: distance 0.5 over a range of 100 gives -0.005, which wins over a depthBias
        // of -0.01 but gives way to one of -0.001.
        const float v[4] = {p.value[0], std::max(-(biasDistance / range), depthBias), p.value[2], p.value[3]};
        (void)UpdateShaderVectorParameter(*shadowParams, kShadowBiasIndex, v);
    }

    const bool begun = depthTextureMode != 0 ? BeginDepthTexturePass(device, targets, count, clearDue, drawDue)
                                             : BeginColorPass(device, targets, count, clearDue, drawDue);
    if (!begun) return false;

    // The border texel ring is never drawn and keeps the cleared value.
    if (device->States().scissorTest == 0) device->SetScissorTestEnable(1);
    const std::uint32_t w = shadowTextures[0]->entry.width;
    const std::uint32_t h = shadowTextures[0]->entry.height;
    device->SetScissorRect(S_DX9_SURFACE_RECT{1, 1, w > 2 ? w - 2 : 0, h > 2 ? h - 2 : 0});
    WriteMatrixIfDiffers(manager->Transform(), kmW2P, lightViewProjection);
    return true;
}

bool CShadowMapper::BeginDepthTexturePass(CDX9GraphicsDevice* device, CDX9Surface* const* targets,
                                          std::uint32_t count, bool clearDue, bool drawDue) {
    CDX9Surface* depth = shadowTextures[0]->GetSurface(0);
    bool pushed;
    if (count > 0) {
        pushed = device->PushRenderTargetsWithDepth(targets, depth, count, true, clearDue ? clearFlags : 0, 0, 1.0f,
                                                    0);
    } else {
        // Without a colour target the colour bits are taken out of the clear: flags of 0x1F become
        // 0x10.
        pushed = device->PushDepthTarget(depth, true, clearDue ? clearFlags & ~kColorClearBits : 0, 1.0f, 0);
    }
    if (!pushed) return false;
    // The push carried the clear, so a split with nothing to draw is finished, and none of the
    // states below have been touched yet.
    if (!drawDue) {
        device->PopRenderTargets();
        return false;
    }
    const S_DX9_STATE_CACHE& s = device->States();
    savedSlopeBias = s.slopeScaleDepthBias;
    savedDepthBias = s.depthBias;
    savedAlphaRef = s.alphaRef;
    savedAlphaFunc = s.alphaFunc;
    savedBiasEnable = s.depthBiasEnable;
    const float* bias = shadowParams != nullptr ? shadowParams->parameters[kShadowBiasIndex].value : kDefaultBias;
    device->SetDepthBiasEnable(1);
    // sbias holds half the slope scale, so doubling restores it: the default 0.5 gives a slope
    // scale of 1.
    device->SetDepthBias(2.0f * bias[0], bias[1]);
    device->SetAlphaTest(kAlphaGreater, static_cast<std::uint32_t>(bias[3] * 255.0f));
    if (extraTargetCount != 0) {
        OpenWriteMasks(device, count, &savedWriteMask, &savedAlphaWriteMask);
    } else {
        savedWriteMask = s.colorWrite[0];
        savedAlphaWriteMask = s.alphaWrite[0];
        device->SetColorWriteEnable(0, 0, 0);
    }
    return true;
}

bool CShadowMapper::BeginColorPass(CDX9GraphicsDevice* device, CDX9Surface* const* targets, std::uint32_t count,
                                   bool clearDue, bool drawDue) {
    std::uint32_t flags = clearFlags;
    // One clear has one colour, but the first target needs 0x00FFFFFF and the others 0. Each is
    // therefore pushed, cleared and popped alone, and the colour bits are removed so that the
    // joint push doesn't clear them again to one value.
    if (count >= 2 && clearDue && (flags & kColorClearBits) != 0) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (device->PushRenderTargets(&targets[i], 1, true, kColorClearBits, i == 0 ? 0x00FFFFFFu : 0u)) {
                device->PopRenderTargets();
            }
        }
        flags &= ~kColorClearBits;
    }
    if (!device->PushRenderTargetsWithDepth(targets, depthSurfaces[0], count, true, clearDue ? flags : 0,
                                            0x00FFFFFFu, 1.0f, 0)) {
        return false;
    }
    OpenWriteMasks(device, count, &savedWriteMask, &savedAlphaWriteMask);
    if (!drawDue) {
        device->PopRenderTargets();
        return false;
    }
    return true;
}

void CShadowMapper::EndShadowPass(CDX9GraphicsDevice* device) {
    if (device == nullptr) return;
    if (CShaderStateManager* manager = PeekShaderStateManager(); manager != nullptr) {
        WriteMatrixIfDiffers(manager->Transform(), kmW2P, setup.viewerCamera.viewProjection);
    }
    // Read before the pop, as the count belongs to the pass's own targets. Zero means a depth-only
    // set, where the plain enables of target 0 were saved, not bit masks.
    const std::uint32_t targets = device->CurrentColorCount();
    if (targets != 0) {
        for (std::uint32_t i = 0; i < targets && i < 4; ++i) {
            device->SetColorWriteEnable(i, static_cast<std::uint8_t>(savedWriteMask >> i & 1),
                                        static_cast<std::uint8_t>(savedAlphaWriteMask >> i & 1));
        }
    } else {
        device->SetColorWriteEnable(0, savedWriteMask, savedAlphaWriteMask);
    }
    // The colour pass doesn't save these states, so restoring them after it would write stale
    // values.
    if (depthTextureMode != 0) {
        device->SetDepthBias(savedSlopeBias, savedDepthBias);
        device->SetDepthBiasEnable(savedBiasEnable);
        device->SetAlphaTest(savedAlphaFunc, savedAlphaRef);
    }
    if (device->States().scissorTest != 0) device->SetScissorTestEnable(0);
    // The pop flags select nothing on this device: a pop takes back the whole set.
    device->PopRenderTargets();
}

// Constants are set in stages by kind: below 4 gets the matrices and map sizes, 9 adds the sun
// plane, and the rest add the light axes and a jitter vector. A parameter whose lookup gives a
// negative index is skipped.
void CShadowMapper::SetupReceiver(CShader& shader) {
    CShaderStateManager* manager = shader.stateManager;
    if (manager == nullptr) return;
    S_SHADER_PARAMETER_BLOCK& common = manager->Common();
    float ox = 0.5f;
    float oy = 0.5f;
    if (shadowTextures[0] != nullptr) {
        const float w = shadowTextures[0]->entry.width;
        const float h = shadowTextures[0]->entry.height;
        WriteVectorIfDiffers(common, FindCommonParameter("scSM"), 1.0f / w, 1.0f / h, w, h);
        WriteVectorIfDiffers(common, FindCommonParameter("scSM2"), -1.5f / w, -1.5f / h, 2.0f / w, 2.0f / h);
        ox = 0.5f + 0.5f / w;
        oy = 0.5f + 0.5f / h;
    }
    // Maps clip space to texture space for row vectors: x from -1..1 to 0..1, y flipped, both
    // moved by half a texel to suit Direct3D 9 texel centres. For a 1024 map ox is 0.5 + 0.5 /
    // 1024, about 0.50049.
    const S_MATRIX s{{{0.5f, 0, 0, 0}, {0, -0.5f, 0, 0}, {0, 0, 1, 0}, {ox, oy, 0, 1}}};
    const S_MATRIX t = MatrixMultiply(lightViewProjection, s);
    SetShadowTextureMatrices(*manager, t, 1);
    // A shader without a library has a cleared environment entry: kind 0.
    const std::uint32_t kind = shader.EnvironmentEntry().shadowFlags;
    if (kind < 4) return;
    if (kind == 9) {
        if (depthParamsDirty != 0) {
            ComputeSunPlane(depthParams, t);
            depthParamsDirty = 0;
        }
        if (const int index = FindCommonParameter("vS2LZ"); index >= 0) {
            (void)BindParameterData(common, static_cast<std::uint32_t>(index), depthParams, 32);
            MarkShaderConstantsDirty(common, static_cast<std::uint32_t>(index), 0, 2);
        }
        WriteFloatIfDiffers(common, FindCommonParameter("fLSize"), basisScale * 0.003f);
    } else {
        const int plane = FindCommonParameter("vLPlane");
        if (plane >= 0) {
            const auto index = static_cast<std::uint32_t>(plane);
            (void)BindParameterData(common, index, receiverRegisters, 48);
            const S_VECTOR4 a = RowTimes(axisA, t);
            const S_VECTOR4 b = RowTimes(axisB, t);
            std::memcpy(receiverRegisters[0], &a, 16);
            std::memcpy(receiverRegisters[1], &b, 16);
            MarkShaderConstantsDirty(common, index, 0, 2);
        }
        const int jitterIndex = kjitter;
        const S_SHADER_PARAMETER& current = common.parameters[jitterIndex];
        S_VECTOR4 v{current.value[0], current.value[1], current.value[2], current.value[3]};
        // Kinds with the value-4 bit set, such as 4 to 7, take a radius scaled by 1/32: a
        // filterRadius of 2 gives 0.0625. Kind 8 takes the transformed light vector instead, and
        // other kinds keep the current vector, so the write below changes nothing.
        if ((kind & 4) != 0) {
            v = {filterRadius * 0.03125f, filterRadius * 0.03125f, current.value[2], 1.0f};
        } else if (kind == 8) {
            if (plane >= 0) {
                S_VECTOR4 l;
                if (setup.lightKind == kShadowLightSpot) {
                    l = {depthParams[4], depthParams[5], depthParams[6], depthParams[7]};
                } else {
                    S_MATRIX inverse;
                    // A plane goes through a matrix by its inverse transpose, so the light vector
                    // is taken that way; if t can't be inverted, the vector is used as it is. w is
                    // replaced in both cases.
                    if (MatrixInverse(inverse, t)) l = RowTimes(lightVector, MatrixTranspose(inverse));
                    else l = lightVector;
                    l.w = lightVectorW;
                }
                std::memcpy(receiverRegisters[2], &l, 16);
                MarkShaderConstantsDirty(common, static_cast<std::uint32_t>(plane), 2, 1);
            }
            SetShadowSampleCount(*manager, sampleCount);
            v = RowTimes(lightVector, t);
        }
        WriteVectorIfDiffers(common, jitterIndex, v.x, v.y, v.z, v.w);
    }
    if ((shader.EnvironmentEntry().flags & 0x400u) != 0) manager->SetShadowPlane();
}

// Builds two axes at right angles to the light and to each other, each of length scale. A light
// that is neither directional nor spot uses straight down.
void CShadowMapper::SetLightBasis(float scale) {
    basisScale = scale;
    S_VECTOR4 l{0, -1, 0, 0};
    if (setup.lightKind == kShadowLightDirectional) l = setup.LightPosition();
    else if (setup.lightKind == kShadowLightSpot) l = setup.SpotDirection();
    const float ax = std::fabs(l.x);
    const float ay = std::fabs(l.y);
    const float az = std::fabs(l.z);
    S_VECTOR4 a;
    S_VECTOR4 b;
    // The smallest component is left out of s, which keeps the divisor away from zero for a
    // non-zero light vector. For l = (0, -1, 0), x is left out, s = 1, a = (0, 0, 1) and b = (-1,
    // 0, 0).
    if (ax < ay && ax <= az) {
        const float s = l.y * l.y + l.z * l.z;
        const float ra = 1.0f / std::sqrt(s);
        const float rb = 1.0f / std::sqrt((l.x * l.x + s) * s);
        a = {0, l.z * ra, -l.y * ra, 0};
        b = {-s * rb, l.x * l.y * rb, l.x * l.z * rb, 0};
    } else if (ax >= ay && ay < az) {
        const float s = l.z * l.z + l.x * l.x;
        const float ra = 1.0f / std::sqrt(s);
        const float rb = 1.0f / std::sqrt((l.y * l.y + s) * s);
        a = {-l.z * ra, 0, l.x * ra, 0};
        b = {l.x * l.y * rb, -s * rb, l.z * l.y * rb, 0};
    } else {
        const float s = l.x * l.x + l.y * l.y;
        const float ra = 1.0f / std::sqrt(s);
        const float rb = 1.0f / std::sqrt((l.z * l.z + s) * s);
        a = {l.y * ra, -l.x * ra, 0, 0};
        b = {l.z * l.x * rb, l.z * l.y * rb, -s * rb, 0};
    }
    axisA = {a.x * scale, a.y * scale, a.z * scale, 0};
    axisB = {b.x * scale, b.y * scale, b.z * scale, 0};
    lightVector = l;
}

// Gives the z and w columns of the matrix from shadow texture space to a view along the sun, so a
// row vector's dot product with out[0..3] is its view z and with out[4..7] its w. The view starts
// 1000 above the viewer's eye. If textureMatrix has no inverse, out keeps its old values.
void CShadowMapper::ComputeSunPlane(float out[8], const S_MATRIX& textureMatrix) const {
    const S_VECTOR4 l = setup.LightPosition();
    const S_VECTOR4& eye = setup.viewerCamera.eye;
    const S_VECTOR3 e{eye.x, eye.y + 1000.0f, eye.z};
    const S_VECTOR3 at{e.x + l.x, e.y + l.y, e.z + l.z};
    const S_VECTOR4 up4 = LightUpVector(l);
    const S_MATRIX v = MatrixLookAtRH(e, at, S_VECTOR3{up4.x, up4.y, up4.z});
    S_MATRIX inverse;
    if (!MatrixInverse(inverse, textureMatrix)) return;
    const S_MATRIX p = MatrixMultiply(inverse, v);
    for (int r = 0; r < 4; ++r) {
        out[r] = p.m[r][2];
        out[4 + r] = p.m[r][3];
    }
}

CShadowMapper* CreateShadowMapper(IMemoryAllocator* allocator, const S_PARAMETER_RANGE* declaration) {
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    if (declaration == nullptr) declaration = &kShadowMapperDeclaration;
    // Rounded up to 16 so that the block behind the mapper is aligned too: 200 bytes would take
    // 208.
    constexpr std::size_t mapperBytes = (sizeof(CShadowMapper) + 15) & ~std::size_t{15};
    const std::size_t blockBytes = ParameterBlockBytes(ChainParameterCount(declaration));
    void* memory = allocator->AllocAlignedZero(static_cast<std::int32_t>(mapperBytes + blockBytes), 16, kMapperTag);
    if (memory == nullptr) return nullptr;
    // The block has to be set up before the constructor runs, since that writes the default bias
    // into it.
    S_SHADER_PARAMETER_BLOCK* block =
        InitParameterBlock(static_cast<std::uint8_t*>(memory) + mapperBytes, blockBytes, declaration);
    return new (memory) CShadowMapper(allocator, block);
}

void SetDepthBias(CShadowMapper& mapper, float slopeScale, float depthBias) {
    mapper.slopeScale = slopeScale;
    mapper.depthBias = depthBias;
    // A negative distance switches off the range-based bias in BeginShadowPass, which would
    // otherwise overwrite the value set here.
    mapper.biasDistance = -1.0f;
    if (mapper.shadowParams == nullptr) return;
    const float* old = mapper.shadowParams->parameters[kShadowBiasIndex].value;
    const float v[4] = {slopeScale * 0.5f, depthBias, old[2], old[3]};
    (void)UpdateShaderVectorParameter(*mapper.shadowParams, kShadowBiasIndex, v);
}

void SetShadowTextureMatrices(CShaderStateManager& manager, const S_MATRIX& textureMatrix, std::uint32_t count) {
    S_SHADER_PARAMETER_BLOCK& transform = manager.Transform();
    S_SHADER_PARAMETER& w2s = transform.parameters[kmW2S];
    if (w2s.data != nullptr && w2s.dataBytes >= 64) {
        std::memcpy(w2s.data, &textureMatrix, 64);
        MarkShaderConstantsDirty(transform, kmW2S, 0, 1);
    }
    S_SHADER_PARAMETER& p2s = transform.parameters[kmP2S];
    if (p2s.data == nullptr) return;
    // Whole matrices that fit: 128 bytes hold 2, so a count of 4 writes and marks 2.
    const std::uint32_t room = p2s.dataBytes / 64;
    S_MATRIX inverseView;
    const S_MATRIX& view = manager.CurrentCamera().rolledView;
    if (!MatrixInverse(inverseView, view)) inverseView = MatrixIdentity();
    const S_MATRIX product = MatrixMultiply(inverseView, textureMatrix);
    auto* out = static_cast<S_MATRIX*>(p2s.data);
    for (std::uint32_t i = 0; i < count && i < room; ++i) out[i] = product;
    MarkShaderConstantsDirty(transform, kmP2S, 0, std::min(count, room));
}

void SetShadowSampleCount(CShaderStateManager& manager, std::int32_t count) {
    S_SHADER_PARAMETER_BLOCK& common = manager.Common();
    S_SHADER_PARAMETER& p = common.parameters[knSSLoop];
    std::int32_t held = 0;
    // The integer's bits live in float storage, so they are copied, not converted; an equal count
    // skips the update.
    std::memcpy(&held, &p.value[0], sizeof held);
    if (held == count) return;
    (void)SetIntParameter(common, knSSLoop, count);
}

}  // namespace vhgl
