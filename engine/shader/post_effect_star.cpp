// The star, anamorphic star, lens-flare and hexagonal depth-of-field functors.
#include <cmath>
#include <cstring>

#include "engine/device/texture.h"
#include "engine/shader/post_effect_functors.h"
#include "engine/shader/post_effect_internal.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Draws glare, ghost and blur effects as runs of shader passes that read one texture and write the
// next. SetArguments turns pass arguments into texture keys, CreateResources uses a key to size
// the work textures, and only then can the drawing methods run, because they render into those
// textures. The two star effects compute sample offsets and weights and leave the drawing to
// LinePass, which moves the source and pingPong_ forward. The depth-of-field effect drives two
// targets at once and needs Prepare before Draw and Finish after it. The lens flare uses no work
// textures and draws plain rectangles through the device's 2D mode.
constexpr std::uint32_t kAddBlend = 0x111100;  // one, one, add
constexpr float kDegrees = 0.017453292f;
// A third of a turn in radians (120 degrees), the angle between neighbouring blur directions in
// the depth-of-field Draw.
constexpr float kThird = 2.0943952f;

// A present value must have the type; an absent one leaves the field.
bool ReadParam(CPostEffectParamContainer* container, const char* semantic, std::uint32_t type, void* field,
               std::uint32_t bytes) {
    // No container counts as success, so the effect runs with the values its fields already hold.
    if (container == nullptr) return true;
    std::uint32_t actual = 0;
    const void* p = container->GetValueBySemantic(semantic, nullptr, &actual, nullptr);
    if (p == nullptr) return true;
    // A type mismatch fails the caller's whole run instead of copying bytes of another type into
    // the field.
    if (actual != type) return false;
    // The length comes from the caller, not from the container, so bytes must match both the field
    // and the type code: 4 for one int or float, 16 for a float4.
    std::memcpy(field, p, bytes);
    return true;
}

// A scale is a fraction of the half-size of the target, and a negative one mirrors the ghost
// through the centre. Entries 6 to 11 repeat the sizes and tints of 0 to 5 mirrored, with a lower
// top byte in the colour. Order matters, since the ghosts are blended in table order.
const S_PE_LENS_GHOST kGhosts[kLensGhostCount] = {
    {0.7f, 0xFFFF6060u},    {0.4f, 0xFF60FF60u},    {0.325f, 0xFF6060FFu}, {0.25f, 0xFFFF6060u},
    {0.13f, 0xFF60FF60u},   {0.1f, 0xFF6060FFu},    {-0.7f, 0x80FF6060u},  {-0.4f, 0x8060FF60u},
    {-0.325f, 0x806060FFu}, {-0.25f, 0x80FF6060u},  {-0.13f, 0x8060FF60u}, {-0.1f, 0x806060FFu},
    {-6.0f, 0x60FFA4A4u},
};

}  // namespace

// An index past the table yields the first ghost, so the reference is valid for any input.
const S_PE_LENS_GHOST& LensGhost(std::uint32_t index) { return kGhosts[index < kLensGhostCount ? index : 0]; }

// Blends a tint per sample towards grey 0.63; the higher the row, the greyer the result. Row 2 has
// ratio 1 and gives 0.63 in all three channels. Row 0 has ratio 1/3, so sample 2 gets red 0.5 *
// (1.0 * 2/3 + 0.21) + 0.315 = 0.753 and green 0.487. Samples wrap at eight, and the fourth
// component is 0, which keeps the fourth component of the star weights at 0 too.
S_VECTOR4 StarColor(std::uint32_t row, std::uint32_t sample) {
    static constexpr float kBase[8][3] = {{0.5f, 0.5f, 0.5f}, {0.8f, 0.3f, 0.3f}, {1.0f, 0.2f, 0.2f},
                                          {0.5f, 0.2f, 0.6f}, {0.2f, 0.2f, 1.0f}, {0.2f, 0.3f, 0.7f},
                                          {0.2f, 0.6f, 0.2f}, {0.3f, 0.5f, 0.3f}};
    const float ratio = static_cast<float>(row + 1) / 3.0f;
    float c[3];
    for (int k = 0; k < 3; ++k) c[k] = 0.5f * (kBase[sample & 7][k] * (1.0f - ratio) + 0.63f * ratio) + 0.315f;
    return S_VECTOR4{c[0], c[1], c[2], 0.0f};
}

// --- shared star steps ---------------------------------------------------------------------

CPostEffectFunctorStarCommon::~CPostEffectFunctorStarCommon() {
    for (CDX9Texture*& t : work_) pe::Hold(t, nullptr);
}

bool CPostEffectFunctorStarCommon::FinishRun(CPostEffectParamContainer*, CPostEffectShader*) { return true; }

// The line index is ignored: all lines end in the one target of the functor's own pass, which is
// why LinePass must not clear it between lines. Null when there is no list.
CDX9Texture* CPostEffectFunctorStarCommon::GetFinalTarget(std::uint32_t, CPostEffectShader* shader) {
    return list_ != nullptr ? list_->Find(shader->GetPassTargetKey(technique, pass)) : nullptr;
}

std::uint32_t CPostEffectFunctorStarCommon::GetWorkTextureCount() { return 2; }

void CPostEffectFunctorStarCommon::SetBlendOverride(CPostEffectShader* shader, std::uint8_t alphaBlend,
                                                    std::uint32_t blendWord) {
    shader->SetBlendOverride(alphaBlend, blendWord);
}

// Makes work textures with the size, format and sRGB setting of the source, so a pass can read one
// while writing another. It must succeed before Run, which takes its first two targets from work_.
// A failure part way leaves the earlier slots filled, and the destructor goes over them.
bool CPostEffectFunctorStarCommon::CreateWorkTextures(std::int32_t sourceKey, IPostEffectTextureCreator* creator) {
    const CDX9Texture* source = list_ != nullptr ? list_->Find(sourceKey) : nullptr;
    if (source == nullptr || creator == nullptr) return false;
    // The cap of eight limits the loop whatever count GetWorkTextureCount gives.
    for (std::uint32_t i = 0; i < GetWorkTextureCount() && i < 8; ++i) {
        work_[i] = creator->Create(source->entry.width, source->entry.height, source->entry.FormatCode(),
                                   pe::FirstSurfaceSrgb(source), 1, 0, 3);
        if (work_[i] == nullptr) return false;
    }
    return true;
}

// Draws one of the three passes of a line. On success target becomes the source of the next pass
// and the work index flips; on failure neither changes, and the caller gives up the run.
bool CPostEffectFunctorStarCommon::LinePass(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                            CPostEffectShader* shader, std::uint32_t p, std::uint32_t line,
                                            CDX9Texture* target, CDX9Texture** currentSource,
                                            const S_VECTOR4* offsets, const S_VECTOR4* weights, float merge) {
    const bool clear = p != 2 || line == 0;
    SetBlendOverride(shader, 1, kAddBlend);
    if (!shader->BeginPassWithTarget(this, technique, pass, target, clear)) return false;
    // Four vectors carry eight (u, v) pairs, two to a vector, matching the eight weights set
    // below.
    if (CPostEffectVertexShader* vs = shader->CurrentVertexShader()) vs->SetSampleOffsets(offsets, 4);
    bool ok = shader->SetConstantByName("g_vStarWeight", weights, 8 * sizeof(S_VECTOR4)) &&
              shader->SetConstantByName("g_fStarMergeWeight", &merge, 4);
    if (ok) {
        shader->ApplyContainer(container);
        if (sourceKey_ >= 0 && static_cast<std::uint32_t>(sourceKey_) < shader->TextureCount() &&
            *currentSource != nullptr) {
            // Puts the output of the previous pass in place of the texture the key names. The
            // shader stores the pointer, not a copy, so the texture must outlive the draw. The
            // entry stays after the pass; pass 0 of the next line sets it back to the real source.
            shader->SetTextureBinding(static_cast<std::uint32_t>(sourceKey_), &(*currentSource)->entry);
        }
        shader->SetViewport(nullptr, nullptr);
        shader->Commit();
        const CPostEffectVertexShader* vs = shader->CurrentVertexShader();
        device->Draw(4, 0, vs != nullptr ? static_cast<std::uint32_t>(vs->VertexCount()) : 4u);
    }
    (void)shader->EndPass();
    // Checked after EndPass, so that a pass which began is also ended when a constant could not be
    // set.
    if (!ok) return false;
    *currentSource = target;
    // Flips after pass 2 as well, three times per line, so callers must reset the index to 0
    // before the next line.
    pingPong_ ^= 1;
    return true;
}

// --- star ------------------------------------------------------------------------------------

void CPostEffectFunctorRenderStarBase::SetArguments(const float* arguments) {
    const std::int32_t n = pe::Truncate(arguments[0]);
    // The argument sets both the line count and the ceiling that Run holds STAR_PARAM_LINE_NUM to.
    // Zero keeps the values already there.
    if (n != 0) lines = maxLines = static_cast<std::uint32_t>(n);
    sourceKey_ = pe::Truncate(arguments[1]);
}

bool CPostEffectFunctorRenderStarBase::CreateResources(CPostEffect*, CPostEffectShader*,
                                                       IPostEffectTextureCreator* creator, CDX9GraphicsDevice*) {
    return CreateWorkTextures(sourceKey_, creator);
}

// Draws the lines one after another, with three passes of eight taps for each. Pass 0 reads the
// source into work_[0], pass 1 reads that into work_[1], and pass 2 adds the result to the final
// target. With the step growing eightfold per pass, the taps combine to 8 * 8 * 8 = 512 evenly
// spaced positions from only 24 texture reads.
bool CPostEffectFunctorRenderStarBase::Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                           CPostEffectShader* shader) {
    if (!ReadParam(container, "STAR_PARAM_LINE_NUM", kPeTypeInt, &lines, 4) ||
        !ReadParam(container, "STAR_PARAM_LENGTH", kPeTypeFloat, &length, 4) ||
        !ReadParam(container, "STAR_PARAM_ATTENUATION", kPeTypeFloat, &attenuation, 4) ||
        !ReadParam(container, "STAR_PARAM_INCLINATION", kPeTypeFloat, &inclination, 4)) {
        return false;
    }
    // The float tests are written as negations so that NaN, which fails every ordered comparison,
    // is refused too. The limits on attenuation keep the powers below from growing along the line.
    if (lines > maxLines || !(length >= 0.0f) || !(attenuation >= 0.0f && attenuation <= 1.0f)) return false;
    CDX9Texture* source = list_->Find(sourceKey_);
    if (source == nullptr) return false;
    const float W = source->entry.width;
    const float H = source->entry.height;
    const float theta = inclination * kDegrees;
    // The base exponent, about 0.474. It grows with the step, to about 3.79 and 30.3 in passes 1
    // and 2, so brightness falls off with distance at one rate across the passes.
    const float a0 = std::atan(3.14159265f / 8.0f) + 0.1f;
    // Zero lines skip the loop, so nothing is drawn and the divisions by the line count are not
    // reached.
    for (std::uint32_t d = 0; d < lines; ++d) {
        // Spreads the lines over a full turn: six lines lie 60 degrees apart, all turned by the
        // inclination.
        const float angle = static_cast<float>(d) * 6.2831855f / static_cast<float>(lines) + theta;
        float sx = 0.0f;
        float cy = 0.0f;
        SinCos(angle, &sx, &cy);
        // Dividing by width and height separately turns a step in texels into texture coordinates,
        // so the lines keep their angles on a source that is not square.
        float stepU = sx * 0.3f / W * length;
        float stepV = cy * 0.3f / H * length;
        float a = a0;
        // Each line starts again from the untouched source and work_[0]; otherwise it would smear
        // the previous line's result.
        pingPong_ = 0;
        CDX9Texture* current = source;
        for (std::uint32_t p = 0; p < 3; ++p) {
            CDX9Texture* target = p == 2 ? GetFinalTarget(d, shader) : work_[pingPong_];
            S_VECTOR4 weights[8];
            float offsets[16];
            for (std::uint32_t i = 0; i < 8; ++i) {
                const float lum = std::pow(attenuation, static_cast<float>(i) * a);
                // The rows run backwards, so pass 0 uses the plain grey row and the tint is
                // strongest in pass 2.
                const S_VECTOR4 c = StarColor(2 - p, i);
                // The passes are scaled by 0.5, 1.0 and 1.5, on top of the falloff.
                const float k = lum * static_cast<float>(p + 1) * 0.5f;
                weights[i] = S_VECTOR4{c.x * k, c.y * k, c.z * k, c.w * k};
                offsets[2 * i] = static_cast<float>(i) * stepU;
                offsets[2 * i + 1] = static_cast<float>(i) * stepV;
                // A tap that lands 0.9 or more of the texture away is given zero weight, and its
                // offset is zeroed with it. The remaining weights are not raised to make up for
                // it.
                if (std::fabs(offsets[2 * i]) >= 0.9f || std::fabs(offsets[2 * i + 1]) >= 0.9f) {
                    offsets[2 * i] = offsets[2 * i + 1] = 0.0f;
                    weights[i] = S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
                }
            }
            S_VECTOR4 vectors[4];
            std::memcpy(vectors, offsets, sizeof vectors);
            // Keeps the offsets of the first line only, one set per pass.
            if (d == 0) std::memcpy(lastOffsets[p], vectors, sizeof vectors);
            // The merge weight of pass 2 shares the final target among the lines: with six lines
            // each adds 1/6.
            if (!LinePass(container, device, shader, p, d, target, &current, vectors, weights,
                          p == 2 ? 1.0f / static_cast<float>(lines) : 1.0f)) {
                return false;
            }
            stepU *= 8.0f;
            stepV *= 8.0f;
            a *= 8.0f;
        }
    }
    return FinishRun(container, shader);
}

// --- anamorphic star -------------------------------------------------------------------------

void CPostEffectFunctorRenderAnamorphicStarBase::SetArguments(const float* arguments) {
    sourceKey_ = pe::Truncate(arguments[0]);
}

bool CPostEffectFunctorRenderAnamorphicStarBase::CreateResources(CPostEffect*, CPostEffectShader*,
                                                                 IPostEffectTextureCreator* creator,
                                                                 CDX9GraphicsDevice*) {
    return CreateWorkTextures(sourceKey_, creator);
}

// Works like the star but with two horizontal streaks, one to each side, and a separate
// attenuation for each colour channel.
bool CPostEffectFunctorRenderAnamorphicStarBase::Run(CPostEffectParamContainer* container,
                                                     CDX9GraphicsDevice* device, CPostEffectShader* shader) {
    if (!ReadParam(container, "STAR_PARAM_ANAMORPHIC_LENGTH", kPeTypeFloat, &length, 4) ||
        !ReadParam(container, "STAR_PARAM_ANAMORPHIC_ATTENUATION", kPeTypeFloat4, attenuation, 16)) {
        return false;
    }
    if (!(length >= 0.0f)) return false;
    // All four components must be in range, although the weights below use only the first three.
    for (float v : attenuation) {
        if (!(v >= 0.0f && v <= 1.0f)) return false;
    }
    CDX9Texture* source = list_->Find(sourceKey_);
    if (source == nullptr) return false;
    const float k = 0.3f / static_cast<float>(source->entry.width);
    const float a0 = std::atan(3.14159265f / 8.0f) + 0.1f;
    for (std::uint32_t d = 0; d < 2; ++d) {
        // The sign sends streak 0 towards positive u and streak 1 towards negative u; v never
        // moves.
        float stepU = k * length * (d == 1 ? -1.0f : 1.0f);
        float a = a0;
        pingPong_ = 0;
        CDX9Texture* current = source;
        for (std::uint32_t p = 0; p < 3; ++p) {
            CDX9Texture* target = p == 2 ? GetFinalTarget(d, shader) : work_[pingPong_];
            S_VECTOR4 weights[8];
            float offsets[16];
            for (std::uint32_t i = 0; i < 8; ++i) {
                const float e = static_cast<float>(i) * a;
                // Tap 0 has exponent 0 and so weight 0.63 whatever the attenuation is. With
                // attenuation 0 the other taps vanish in that channel.
                weights[i] = S_VECTOR4{0.63f * std::pow(attenuation[0], e), 0.63f * std::pow(attenuation[1], e),
                                       0.63f * std::pow(attenuation[2], e), 0.0f};
                offsets[2 * i] = static_cast<float>(i) * stepU;
                offsets[2 * i + 1] = 0.0f;
                // For a source 256 wide and length 4 the step in pass 2 is 0.3 / 256 * 4 * 64 =
                // 0.3, so tap 4 at 1.2 is dropped while tap 2 at 0.6 stays.
                if (std::fabs(offsets[2 * i]) >= 0.9f) {
                    offsets[2 * i] = 0.0f;
                    weights[i] = S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
                }
            }
            S_VECTOR4 vectors[4];
            std::memcpy(vectors, offsets, sizeof vectors);
            // Two streaks share the final target, hence the merge weight of one half in pass 2.
            if (!LinePass(container, device, shader, p, d, target, &current, vectors, weights,
                          p == 2 ? 0.5f : 1.0f)) {
                return false;
            }
            stepU *= 8.0f;
            a *= 8.0f;
        }
    }
    return FinishRun(container, shader);
}

// --- lens flare ------------------------------------------------------------------------------

void CPostEffectFunctorRenderLensFlare::SetArguments(const float* arguments) {
    sourceKey = pe::Truncate(arguments[0]);
}

// Draws the source once per ghost over the pass target, scaled about its centre. The result tells
// whether 2D drawing could begin.
bool CPostEffectFunctorRenderLensFlare::Run(CPostEffectParamContainer*, CDX9GraphicsDevice* device,
                                            CPostEffectShader* shader) {
    CDX9Texture* source = list_ != nullptr ? list_->Find(sourceKey) : nullptr;
    CDX9Texture* target = list_ != nullptr ? list_->Find(shader->GetPassTargetKey(technique, pass)) : nullptr;
    if (source == nullptr || target == nullptr) return false;
    // Replaces the low byte of the address mode and keeps the high byte. This changes the
    // texture's own entry and is not put back here, so later users of that entry see it.
    source->entry.sampler.address = static_cast<std::uint16_t>((source->entry.sampler.address & 0xFF00u) | 0x33u);
    CDX9Surface* surface = target->GetSurface(0);
    if (surface == nullptr || !device->PushRenderTargets(&surface, 1, true, 15, 0)) return false;
    const float cx = static_cast<float>(target->entry.width) * 0.5f;
    const float cy = static_cast<float>(target->entry.height) * 0.5f;
    const bool begun = device->Begin2D();
    if (begun) {
        device->SetAlphaBlendEnable(0, 1);
        device->SetBlendMode(0x114400);
        device->SetAlphaTestEnable(0);
        device->SetTextureStageMode(3, nullptr);
        device->SetDevicePixelShader(nullptr);
        device->SetTexture(0, &source->entry);
        for (const S_PE_LENS_GHOST& g : kGhosts) {
            // On a target 640 wide cx is 320, so scale 0.4 spans x from 192 to 448. Scale -0.4
            // swaps the edges to 448 and 192 while the texture rectangle stays the same, which
            // turns the image by 180 degrees. Scale -6 reaches far past the target, so only its
            // middle part shows.
            device->DrawRect2D(S_DX9_RECT2D{cx - g.scale * cx, cy - g.scale * cy, cx + g.scale * cx, cy + g.scale * cy},
                               S_DX9_RECT2D{0.0f, 0.0f, 1.0f, 1.0f}, g.color, 0.0f);
        }
        device->End2D();
    }
    // Undoes the push above even when 2D drawing did not begin.
    device->PopRenderTargets();
    return begun;
}

// --- hexagonal depth of field ----------------------------------------------------------------

CPostEffectFunctorRenderHexDOFBase::~CPostEffectFunctorRenderHexDOFBase() {
    for (CDX9Texture*& t : work) pe::Hold(t, nullptr);
}

void CPostEffectFunctorRenderHexDOFBase::SetArguments(const float* arguments) {
    secondTarget = pe::Truncate(arguments[0]);
    sourceA = pe::Truncate(arguments[1]);
    sourceB = pe::Truncate(arguments[2]);
}

// Only the first source is needed here: both work textures copy its size and format, whatever the
// second source looks like.
bool CPostEffectFunctorRenderHexDOFBase::CreateResources(CPostEffect*, CPostEffectShader*,
                                                         IPostEffectTextureCreator* creator, CDX9GraphicsDevice*) {
    const CDX9Texture* a = list_ != nullptr ? list_->Find(sourceA) : nullptr;
    if (a == nullptr || creator == nullptr) return false;
    for (std::uint32_t i = 0; i < GetWorkTextureCount() && i < 8; ++i) {
        work[i] = creator->Create(a->entry.width, a->entry.height, a->entry.FormatCode(), pe::FirstSurfaceSrgb(a), 1, 0, 3);
        if (work[i] == nullptr) return false;
    }
    return true;
}

// Draw renders to two targets, so target 1 takes over the write masks of target 0 for its
// duration. The old masks are saved first, because Finish needs them.
bool CPostEffectFunctorRenderHexDOFBase::Prepare(CPostEffectParamContainer*, CDX9GraphicsDevice* device,
                                                 CPostEffectShader*) {
    const S_DX9_STATE_CACHE& s = device->States();
    saved[0] = s.colorWrite[0];
    saved[1] = s.alphaWrite[0];
    saved[2] = s.colorWrite[1];
    saved[3] = s.alphaWrite[1];
    device->SetColorWriteEnable(1, saved[0], saved[1]);
    return true;
}

bool CPostEffectFunctorRenderHexDOFBase::Finish(CPostEffectParamContainer*, CDX9GraphicsDevice* device,
                                                CPostEffectShader*) {
    // Only target 1 was changed, so only its saved masks are put back.
    device->SetColorWriteEnable(1, saved[2], saved[3]);
    return true;
}

bool CPostEffectFunctorRenderHexDOFBase::FinishRun(CPostEffectParamContainer*, CPostEffectShader*) { return true; }

CDX9Texture* CPostEffectFunctorRenderHexDOFBase::GetFinalTarget(std::uint32_t, CPostEffectShader* shader) {
    return list_ != nullptr ? list_->Find(shader->GetPassTargetKey(technique, pass)) : nullptr;
}

CDX9Texture* CPostEffectFunctorRenderHexDOFBase::GetSecondFinalTarget(std::uint32_t, CPostEffectShader*) {
    return list_ != nullptr ? list_->Find(secondTarget) : nullptr;
}

std::uint32_t CPostEffectFunctorRenderHexDOFBase::GetWorkTextureCount() { return 2; }

void CPostEffectFunctorRenderHexDOFBase::SetBlendOverride(CPostEffectShader* shader, std::uint8_t alphaBlend,
                                                          std::uint32_t blendWord) {
    shader->SetBlendOverride(alphaBlend, blendWord);
}

// Builds a hexagon from three rhombi. For each one a first pass blurs the sources along one
// direction into the work textures, and a second blurs that result along a direction 120 degrees
// further on. With inclination 0 the direction pairs are 0 and 120, 120 and 240, 240 and 360
// degrees, so the three shapes meet around the centre.
bool CPostEffectFunctorRenderHexDOFBase::Draw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                              CPostEffectShader* shader) {
    if (!ReadParam(container, "HEX_DOF_PARAM_INCLINATION", kPeTypeFloat, &inclination, 4) ||
        !ReadParam(container, "HEX_DOF_PARAM_SCALE", kPeTypeFloat, &scale, 4)) {
        return false;
    }
    CDX9Texture* a = list_->Find(sourceA);
    CDX9Texture* b = list_->Find(sourceB);
    // The second source may be missing; its binding is then left alone in the first pass.
    if (a == nullptr) return false;
    const float W = a->entry.width;
    const float H = a->entry.height;
    const float theta = inclination * kDegrees;
    // Tap distances in source texels before scaling. They all lie on one side of the pixel, which
    // is what makes two passes cover a rhombus rather than a cross-shaped spread around it.
    static constexpr float kSteps[8] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float base = static_cast<float>(i) * kThird + theta;
        // Each rhombus starts from the original sources, not from the targets of the one before.
        CDX9Texture* currentA = a;
        CDX9Texture* currentB = b;
        for (std::uint32_t e = 0; e < 2; ++e) {
            float sx = 0.0f;
            float cy = 0.0f;
            SinCos(static_cast<float>(e) * kThird + base, &sx, &cy);
            sx /= W;
            cy /= H;
            CDX9Texture* targets[2] = {e == 1 ? GetFinalTarget(i, shader) : work[0],
                                       e == 1 ? GetSecondFinalTarget(i, shader) : work[1]};
            S_VECTOR4 vectors[4];
            for (std::uint32_t k = 0; k < 4; ++k) {
                vectors[k] = S_VECTOR4{sx * kSteps[2 * k] * scale, cy * kSteps[2 * k] * scale,
                                       sx * kSteps[2 * k + 1] * scale, cy * kSteps[2 * k + 1] * scale};
            }
            std::memcpy(lastOffsets[i][e], vectors, sizeof vectors);
            // The final targets are cleared only for the first rhombus, because the next two are
            // added to it.
            const bool clear = e != 1 || i == 0;
            SetBlendOverride(shader, 1, kAddBlend);
            if (!shader->BeginPass(this, technique, pass, targets[0] != nullptr ? targets : nullptr, 2, clear)) {
                return false;
            }
            if (CPostEffectVertexShader* vs = shader->CurrentVertexShader()) vs->SetSampleOffsets(vectors, 4);
            // Three rhombi of weight 1/3 add up to full brightness; the intermediate pass keeps
            // its full value.
            const float weight = e == 1 ? 1.0f / 3.0f : 1.0f;
            if (!shader->SetConstantBySemantic("HEX_DOF_PARAM_RENDER_WEIGHT", &weight, 4)) {
                (void)shader->EndPass();
                return false;
            }
            shader->ApplyContainer(container);
            if (sourceA >= 0 && static_cast<std::uint32_t>(sourceA) < shader->TextureCount() && currentA != nullptr) {
                // In the second pass this points the source key at work[0], the output of the
                // first.
                shader->SetTextureBinding(static_cast<std::uint32_t>(sourceA), &currentA->entry);
            }
            if (sourceB >= 0 && static_cast<std::uint32_t>(sourceB) < shader->TextureCount() && currentB != nullptr) {
                shader->SetTextureBinding(static_cast<std::uint32_t>(sourceB), &currentB->entry);
            }
            shader->SetViewport(nullptr, nullptr);
            shader->Commit();
            const CPostEffectVertexShader* vs = shader->CurrentVertexShader();
            device->Draw(4, 0, vs != nullptr ? static_cast<std::uint32_t>(vs->VertexCount()) : 4u);
            (void)shader->EndPass();
            // Makes the outputs of the first pass the inputs of the second. After the second pass
            // the values are dropped, as the next rhombus sets them anew.
            currentA = targets[0];
            currentB = targets[1];
        }
    }
    return FinishRun(container, shader);
}

}  // namespace vhgl
