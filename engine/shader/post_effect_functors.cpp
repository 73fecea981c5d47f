// The plain functors, the depth-of-field merge, the five-level glare and the built-in creators.
#include "engine/shader/post_effect_functors.h"

#include <cmath>
#include <cstring>

#include "engine/device/texture.h"
#include "engine/shader/post_effect_internal.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"

namespace vhgl {

namespace {

// Registers the built-in functor creators and defines the pass functors that need more than the
// plain draw. A creator builds its functor in memory handed to it, after which CreateResources and
// SetArguments must supply the textures and keys that Run works with. The small functors override
// Prepare, Draw, Finish or DeriveValues around DefaultDraw, while the depth-of-field merge and the
// glare replace Run and call DefaultDraw themselves. They share the effect's texture list, the
// parameter container and the device state, so old write masks and list textures are kept aside to
// be put back.
CPostEffectFunctorCreator<CPostEffectFunctorDefault> g_default("PostEffectFunctorDefault");
CPostEffectFunctorCreator<CPostEffectFunctorDOFMerge> g_dofMerge("PostEffectFunctorDOFMerge");
CPostEffectFunctorCreator<CPostEffectFunctorMGF> g_mgf("PostEffectFunctorMGF");
CPostEffectFunctorCreator<CPostEffectFunctorOnce> g_once("PostEffectFunctorOnce");
CPostEffectFunctorCreator<CPostEffectFunctorSwitchTex> g_switchTex("PostEffectFunctorSwitchTex");
CPostEffectFunctorCreator<CPostEffectFunctorRenderStarBase> g_star("PostEffectFunctorRenderStar");
CPostEffectFunctorCreator<CBrightnessAndContrastFunctor> g_brightness("BrightnessAndContrast");
// The type name is spelt so in the data.
CPostEffectFunctorCreator<CImageBasedColorCorrectFunctor> g_colorCorrect("ImabeBasedColorCorrect");
CPostEffectFunctorCreator<CPostEffectFunctorMRT> g_mrt("PostEffectFunctorMRT");
CPostEffectFunctorCreator<CPostEffectFunctorRenderLensFlare> g_lensFlare("PostEffectFunctorRenderLensFlare");
CPostEffectFunctorCreator<CPostEffectFunctorRenderAnamorphicStarBase> g_anamorphic(
    "PostEffectFunctorRenderAnamorphicStar");
CPostEffectFunctorCreator<CPostEffectFunctorRenderHexDOFBase> g_hexDof("PostEffectFunctorRenderHexDOF");

}  // namespace

// The link to the next creator is stored inside each creator, so these objects can stand in only
// one chain at a time. Index 0 to 11 gives a creator and anything higher gives null. This table
// and the one in BuiltInFunctorTypeName must keep the same order, and both must grow together with
// kBuiltInFunctorCreators, or the added slots hold null.
IPostEffectFunctorCreator* BuiltInFunctorCreator(std::uint32_t index) {
    static IPostEffectFunctorCreator* const kCreators[kBuiltInFunctorCreators] = {
        &g_default, &g_dofMerge, &g_mgf, &g_once, &g_switchTex, &g_star,
        &g_brightness, &g_colorCorrect, &g_mrt, &g_lensFlare, &g_anamorphic, &g_hexDof};
    return index < kBuiltInFunctorCreators ? kCreators[index] : nullptr;
}

const char* BuiltInFunctorTypeName(std::uint32_t index) {
    // Filled at the first call from the pointers stored in the creators, so that call must come
    // after the globals above are constructed. The creator table holds only addresses and does not
    // depend on this.
    static const char* const kNames[kBuiltInFunctorCreators] = {
        g_default.TypeName(), g_dofMerge.TypeName(), g_mgf.TypeName(), g_once.TypeName(),
        g_switchTex.TypeName(), g_star.TypeName(), g_brightness.TypeName(), g_colorCorrect.TypeName(),
        g_mrt.TypeName(), g_lensFlare.TypeName(), g_anamorphic.TypeName(), g_hexDof.TypeName()};
    return index < kBuiltInFunctorCreators ? kNames[index] : nullptr;
}

// --- once, switch, several targets ---------------------------------------------------------

bool CPostEffectFunctorOnce::Prepare(CPostEffectParamContainer*, CDX9GraphicsDevice*, CPostEffectShader*) {
    // A false here stops Run before Draw, so the pass is drawn once and then skipped until Reset
    // clears done.
    return done == 0;
}

bool CPostEffectFunctorOnce::Finish(CPostEffectParamContainer*, CDX9GraphicsDevice*, CPostEffectShader*) {
    // Reached only after Draw succeeded, so a failed draw does not use up the single run.
    done = 1;
    return true;
}

void CPostEffectFunctorOnce::Reset() { done = 0; }

void CPostEffectFunctorSwitchTex::SetArguments(const float* arguments) {
    keyA = pe::Truncate(arguments[0]);
    keyB = pe::Truncate(arguments[1]);
}

// Swaps the two keys in the container after a successful draw, so that the next run finds the two
// textures exchanged. The parity flips even without a container: 0, 1, 0 and so on.
bool CPostEffectFunctorSwitchTex::Finish(CPostEffectParamContainer* container, CDX9GraphicsDevice*,
                                         CPostEffectShader*) {
    parity ^= 1;
    if (container != nullptr) {
        (void)container->SwapTextureKeys(static_cast<std::uint32_t>(keyA), static_cast<std::uint32_t>(keyB));
    }
    return true;
}

void CPostEffectFunctorSwitchTex::Reset() { parity = 0; }

void CPostEffectFunctorMRT::SetArguments(const float* arguments) {
    count = pe::Truncate(arguments[0]);
    // Argument 0 is the number of targets and the following ones are the keys of targets 1 to 3;
    // target 0 has no argument because it comes from the pass itself. Arguments 3, 7, 9 give count
    // 3, keys[0] = 7 and keys[1] = 9. The count is stored unclamped, and Prepare refuses a value
    // outside 0 to 4.
    for (std::int32_t i = 1; i < count && i <= 3; ++i) keys[i - 1] = pe::Truncate(arguments[i]);
}

bool CPostEffectFunctorMRT::Prepare(CPostEffectParamContainer*, CDX9GraphicsDevice* device, CPostEffectShader*) {
    if (count > 4 || count < 0) return false;
    const S_DX9_STATE_CACHE& s = device->States();
    // All masks are saved before the loop below changes any, since Finish restores from these
    // copies. A count of 0 saves and changes nothing.
    for (std::int32_t i = 0; i < count; ++i) {
        saved[i][0] = s.colorWrite[i];
        saved[i][1] = s.alphaWrite[i];
    }
    for (std::int32_t i = 1; i < count; ++i) {
        // The extra targets take the write mask of target 0, so one setting governs them all.
        device->SetColorWriteEnable(static_cast<std::uint32_t>(i), saved[0][0], saved[0][1]);
    }
    return true;
}

bool CPostEffectFunctorMRT::Draw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                 CPostEffectShader* shader) {
    CDX9Texture* targets[4] = {};
    // A count of 0 still draws to one target, the pass's own.
    const std::uint32_t n = count < 1 ? 1u : static_cast<std::uint32_t>(count);
    targets[0] = list_->Find(shader->GetPassTargetKey(technique, pass));
    for (std::uint32_t i = 1; i < n; ++i) targets[i] = list_->Find(keys[i - 1]);
    // The pass is begun here because the plain begin knows nothing of the extra targets; the true
    // given to DefaultDraw below keeps it from beginning the pass a second time. When target 0 is
    // not in the list, no target array is handed over at all.
    if (!shader->BeginPass(this, technique, pass, targets[0] != nullptr ? targets : nullptr, n, true)) return false;
    return DefaultDraw(container, device, shader, true);
}

bool CPostEffectFunctorMRT::Finish(CPostEffectParamContainer*, CDX9GraphicsDevice* device, CPostEffectShader*) {
    for (std::int32_t i = 0; i < count && i < 4; ++i) {
        device->SetColorWriteEnable(static_cast<std::uint32_t>(i), saved[i][0], saved[i][1]);
    }
    return true;
}

// --- derived values ------------------------------------------------------------------------

void CBrightnessAndContrastFunctor::DeriveValues(CPostEffectParamContainer* container) {
    if (container == nullptr) return;
    std::uint32_t size = 0;
    const void* pb = container->GetValueByName("cBrightness", &size, nullptr, nullptr);
    const void* pc = container->GetValueByName("cContrast", &size, nullptr, nullptr);
    const void* pm = container->GetValueByName("cAverage", &size, nullptr, nullptr);
    // With any of the three inputs absent, ccSc and ccOff keep whatever they held before.
    if (pb == nullptr || pc == nullptr || pm == nullptr) return;
    float b[3], c[3], m[3], scale[3], offset[3];
    std::memcpy(b, pb, sizeof b);
    std::memcpy(c, pc, sizeof c);
    std::memcpy(m, pm, sizeof m);
    for (int k = 0; k < 3; ++k) {
        if (c[k] > 0.0f) {
            // Scale and offset are chosen so that the average stays fixed when brightness is 0.
            // Contrast 0.5 and average 0.5 give scale 2 and offset -0.5, and 0.5 * 2 - 0.5 is 0.5
            // again. Zero contrast takes the other branch and gives scale 1 with the brightness as
            // offset.
            scale[k] = 1.0f / (1.0f - c[k]);
            offset[k] = (b[k] - c[k] * m[k]) / (1.0f - c[k]);
        } else {
            scale[k] = 1.0f - c[k];
            offset[k] = m[k] * c[k] + b[k];
        }
    }
    (void)container->SetValueByName("ccSc", scale, sizeof scale);
    (void)container->SetValueByName("ccOff", offset, sizeof offset);
}

void CImageBasedColorCorrectFunctor::DeriveValues(CPostEffectParamContainer* container) {
    if (container == nullptr) return;
    const void* p = container->GetValueByName("NearFar", nullptr, nullptr, nullptr);
    if (p == nullptr) return;
    float nf[2];
    std::memcpy(nf, p, sizeof nf);
    const float n = nf[0];
    const float f = nf[1];
    // Near 1 and far 11 give 11, 1.1, -10 and -0.1.
    const float z2w[4] = {f, f * n / (f - n), n - f, -n / (f - n)};
    (void)container->SetValueByName("z2w", z2w, sizeof z2w);
}

// --- depth-of-field merge ------------------------------------------------------------------

CPostEffectFunctorDOFMerge::~CPostEffectFunctorDOFMerge() {
    for (CDX9Texture*& t : weights) pe::Hold(t, nullptr);
}

bool CPostEffectFunctorDOFMerge::CreateResources(CPostEffect*, CPostEffectShader* shader, IPostEffectTextureCreator*,
                                                 CDX9GraphicsDevice* device) {
    S_PE_TARGET_INFO d;
    // A shader without texWeight is no error: both weight textures stay null and Run then skips
    // the table and draws the merge alone.
    if (!shader->GetTargetDescByTextureName("texWeight", &d)) return true;
    std::uint32_t format = d.format;
    if (format == 9) format = 0;
    else if (format == 10) format = 1;
    else if (format == 24) format = 15;
    if (d.width <= 0 || d.height <= 0) return false;
    for (CDX9Texture*& t : weights) {
        // The slot keeps the creation reference as it is, without Hold. If the second texture
        // fails, the first stays in its slot for the destructor to release.
        t = device->CreateTexture(static_cast<std::uint32_t>(d.width), static_cast<std::uint32_t>(d.height), 1, format, 1);
        if (t == nullptr) return false;
    }
    return true;
}

// Rebuilds a one-row table from depth to blur weight on the CPU, gives it to the shader as
// texWeight, then draws the merge into the INPUT_SCENE texture. The two weight textures take
// turns, so a run does not lock the one the previous successful run drew with.
bool CPostEffectFunctorDOFMerge::Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                     CPostEffectShader* shader) {
    CDX9Texture* weight = weights[current];
    if (weight != nullptr) {
        if (container == nullptr) return false;
        const char* const kSemantics[5] = {"CAMERA_PARAM_EYE_TO_AT_LENGTH", "CAMERA_PARAM_FOV",
                                           "CAMERA_PARAM_APERTURE", "CAMERA_PARAM_NEAR", "CAMERA_PARAM_FAR"};
        float v[5];
        for (int i = 0; i < 5; ++i) {
            std::uint32_t type = 0;
            const void* p = container->GetValueBySemantic(kSemantics[i], nullptr, &type, nullptr);
            // All five camera values must be present as floats, or the run fails before the
            // texture is locked or any device state is changed.
            if (p == nullptr || type != kPeTypeFloat) return false;
            std::memcpy(&v[i], p, 4);
        }
        const float F = v[0], A = v[2], n = v[3], f = v[4];
        // The field of view is in radians, and t is half the visible height at distance 1.
        const float t = std::tan(v[1] / 2.0f);
        std::uint32_t fw = 0;
        std::uint32_t fh = 0;
        // The blur is measured in pixels, so the height must be that of the image: the shader's
        // fixed size where it has one, otherwise the display's.
        const float H = shader->GetFixedSize(&fw, &fh) ? static_cast<float>(fh)
                                                        : static_cast<float>(device->DisplayParams().height);
        const std::uint32_t N = weights[0]->entry.width;
        // One texel wide: every texel takes depth 0.
        const float step = N >= 2 ? 1.0f / static_cast<float>(N - 1) : 0.0f;
        void* bits = nullptr;
        const std::int32_t pitch = weight->LockRect(&bits, 0, kTextureLockPlain);
        if (bits != nullptr && pitch > 0) {
            const std::uint32_t fmt = weight->entry.FormatCode();
            const std::uint32_t texel = fmt == 15 || fmt == 24 ? 1u : 4u;
            const float minZ = device->States().minZ;
            const float maxZ = device->States().maxZ;
            // a and b undo the viewport depth range, so minZ maps to the near plane and maxZ to
            // the far plane. Equal bounds would divide by zero and use 1 instead.
            const float a = maxZ != minZ ? 1.0f / (maxZ - minZ) : 1.0f;
            const float b = a * minZ;
            auto* row = static_cast<std::uint8_t*>(bits);
            for (std::uint32_t i = 0; i < N && i * texel < static_cast<std::uint32_t>(pitch); ++i) {
                const float depth = static_cast<float>(i) * step;
                // Turns stored depth back into view distance, which is linear in 1/z. With a depth
                // range of 0 to 1, near 1 and far 100, depth 0 gives 1, depth 1 gives 100 and
                // depth 0.5 gives 1 / 0.505, about 1.98. The small term added keeps z off zero.
                const float z = 1.0f / ((n - f) / (f * n) * a * depth + ((f - n) * b / f + 1.0f) / n) + 0.00001f;
                // The blur is the aperture's width on screen at the focus distance F, scaled by
                // how far z lies from F; it is 0 at z = F. F * 2 * t is the height visible at F,
                // so multiplying by H / (F * 2 * t) turns lengths there into pixels.
                const float blur = std::fabs(1.0f - F / z) * (H * A / (F * 2.0f * t));
                float w = 1.0f / (blur + 0.00001f);
                w = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
                const float s = z - F > 0.0f ? 1.0f : -1.0f;
                // One byte holds both the amount of blur and its side: about 127 is sharp, higher
                // is behind the focus and lower is in front. A blur of 4 pixels gives w = 0.25,
                // stored as 223 behind the focus and 31 in front. A blur under one pixel clamps w
                // to 1 and counts as sharp.
                float value = ((1.0f - w) * 0.5f * s + 0.5f) * 255.0f;
                value = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
                // Every byte of the texel gets the same value, so it can be read from any channel.
                std::memset(row + i * texel, static_cast<int>(static_cast<std::uint8_t>(value)), texel);
            }
            weight->UnlockRect(0);
        }
        if (!container->SetTextureByName("texWeight", &weight->entry)) return false;
    }
    const std::uint8_t color = device->States().colorWrite[0];
    const std::uint8_t alpha = device->States().alphaWrite[0];
    savedColor = color;
    savedAlpha = alpha;
    // Only alpha is written, so the merge leaves the scene's colour untouched while it draws into
    // that same texture.
    device->SetColorWriteEnable(0, 0, 1);
    CDX9Texture* input = list_ != nullptr ? list_->FindBySemantic(HashName("INPUT_SCENE")) : nullptr;
    const bool ok = shader->BeginPassWithTarget(this, technique, pass, input, false) &&
                    DefaultDraw(container, device, shader, true);
    if (ok) {
        // A failed run does not switch, so the next one refills the same texture.
        current = 1 - current;
        device->SetColorWriteEnable(0, savedColor, savedAlpha);
    }
    return ok;
}

// --- five-level glare ----------------------------------------------------------------------

CPostEffectFunctorMGF::~CPostEffectFunctorMGF() {
    for (S_PE_GLARE_LEVEL& level : levels) {
        // One texture may sit in several slots of a level and in the next level too, but each slot
        // has its own reference, so all of them are released without looking for duplicates.
        for (CDX9Texture*& t : level.textures) pe::Hold(t, nullptr);
    }
    pe::Hold(finalTarget, nullptr);
}

// Lays out four read and write pairs for each level: slots 0 and 1 for the functor's own pass, and
// 2 to 7 for the passes numbered in options[1] to options[3]. Level 0 borrows its textures from
// the list, and each lower level gets new ones at about half the size. All levels carry the same
// keys, since Run re-points those keys from level to level.
bool CPostEffectFunctorMGF::CreateResources(CPostEffect*, CPostEffectShader* shader,
                                            IPostEffectTextureCreator* creator, CDX9GraphicsDevice*) {
    std::int32_t keys[8];
    keys[0] = shader->GetPassSamplerTextureKey(0, technique, pass);
    keys[1] = shader->GetPassTargetKey(technique, pass);
    for (std::uint32_t j = 1; j <= 3; ++j) {
        keys[2 * j] = shader->GetPassSamplerTextureKey(0, technique, options[j]);
        keys[2 * j + 1] = shader->GetPassTargetKey(technique, options[j]);
    }
    for (S_PE_GLARE_LEVEL& level : levels) std::memcpy(level.keys, keys, sizeof keys);
    S_PE_GLARE_LEVEL& top = levels[0];
    // Slot 7 is left out because its key names the final target, where Run combines the levels;
    // level 0 gets an output texture of its own instead.
    for (int i = 0; i < 7; ++i) pe::Hold(top.textures[i], list_->Find(keys[i]));
    if (const CDX9Texture* t2 = top.textures[5]) {
        if (creator == nullptr) return false;
        top.textures[7] = creator->Create(t2->entry.width, t2->entry.height, t2->entry.FormatCode(), pe::FirstSurfaceSrgb(t2), 1,
                                          0, 3);
    }
    for (std::uint32_t i = 1; i < 5; ++i) {
        CDX9Texture* previous = levels[i - 1].textures[1];
        if (previous == nullptr || creator == nullptr) break;
        // The two border texels are taken off before halving and added back for b and c, while d
        // has no border. From a width of 130, level 1 gets b and c at 66 and d at 64, and the
        // following levels have b at 34, 18 and 10.
        const std::int32_t w = (static_cast<std::int32_t>(previous->entry.width) - 2) / 2;
        const std::int32_t h = (static_cast<std::int32_t>(previous->entry.height) - 2) / 2;
        if (w <= 0 || h <= 0) break;
        const CDX9Texture* source = levels[i - 1].textures[0] != nullptr ? levels[i - 1].textures[0] : previous;
        const std::uint32_t format = source->entry.FormatCode();
        const std::uint8_t srgb = pe::FirstSurfaceSrgb(source);
        const auto W = static_cast<std::uint32_t>(w);
        const auto H = static_cast<std::uint32_t>(h);
        CDX9Texture* b = creator->Create(W + 2, H + 2, format, srgb, 1, 0, 3);
        CDX9Texture* c = creator->Create(W + 2, H + 2, format, srgb, 1, 0, 3);
        CDX9Texture* d = creator->Create(W, H, format, srgb, 1, 0, 3);
        S_PE_GLARE_LEVEL& level = levels[i];
        // The slots chain the passes: the previous level's b is reduced into b, then b goes to c,
        // c back to b, and b to d, the finished image of this level.
        pe::Hold(level.textures[0], previous);
        level.textures[1] = b;  // creation references
        pe::Hold(level.textures[2], b);
        level.textures[3] = c;
        pe::Hold(level.textures[4], c);
        pe::Hold(level.textures[5], b);
        pe::Hold(level.textures[6], b);
        level.textures[7] = d;
        // Checked only after all slots are filled, so that whatever was created is released by the
        // destructor when this fails.
        if (b == nullptr || c == nullptr || d == nullptr) return false;
    }
    pe::Hold(finalTarget, list_->Find(keys[7]));
    return true;
}

bool CPostEffectFunctorMGF::Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                CPostEffectShader* shader) {
    const std::int32_t* keys = levels[0].keys;
    auto replace = [&](std::int32_t key, CDX9Texture* texture) {
        // A negative key stands for no texture and is left alone.
        if (key >= 0) (void)list_->ReplaceByKey(static_cast<std::uint32_t>(key), texture);
    };
    // The list's own textures are held across the re-pointing.
    CDX9Texture* kept[8] = {};
    for (int i = 0; i < 8; ++i) pe::Hold(kept[i], list_->Find(keys[i]));
    bool ok = true;
    // All levels are reduced before any other pass runs. Each lower level reads the b of the level
    // above, and the passes that follow draw over that b, so joining the two loops would feed
    // altered images downwards.
    for (S_PE_GLARE_LEVEL& level : levels) {
        replace(keys[0], level.textures[0]);
        replace(keys[1], level.textures[1]);
        if (!DefaultDraw(container, device, shader, false)) {
            ok = false;
            break;
        }
    }
    // Also reached after a failed draw, so the list gets its own textures back either way.
    replace(keys[0], kept[0]);
    replace(keys[1], kept[1]);
    const std::uint32_t own = pass;
    for (std::uint32_t l = 0; ok && l < 5; ++l) {
        for (std::uint32_t j = 1; ok && j <= 3; ++j) {
            replace(keys[2 * j], levels[l].textures[2 * j]);
            replace(keys[2 * j + 1], levels[l].textures[2 * j + 1]);
            // DefaultDraw takes no pass number and works from the member, so pass is changed for
            // each draw and put back after the loops, also on failure.
            pass = options[j];
            ok = DefaultDraw(container, device, shader, false);
            // Each pair goes back before the next is set, because one key may serve several
            // passes.
            replace(keys[2 * j], kept[2 * j]);
            replace(keys[2 * j + 1], kept[2 * j + 1]);
        }
    }
    pass = own;
    for (CDX9Texture*& t : kept) pe::Hold(t, nullptr);
    if (!ok) return false;
    if (finalTarget == nullptr) return false;
    CDX9Surface* surface = finalTarget->GetSurface(0);
    if (surface == nullptr || !device->PushRenderTargets(&surface, 1, true, 15, 0)) return false;
    const bool begun = device->Begin2D();
    if (begun) {
        device->SetAlphaBlendEnable(0, 1);
        device->SetBlendMode(0x111100);
        device->SetAlphaTestEnable(0);
        device->SetTextureStageMode(3, nullptr);
        device->SetDevicePixelShader(nullptr);
        for (const S_PE_GLARE_LEVEL& level : levels) {
            // A level 0 whose slot 5 was empty has no output texture and adds nothing.
            if (level.textures[7] == nullptr) continue;
            device->SetTexture(0, &level.textures[7]->entry);
            // Every level is stretched over the whole final target, whatever its own size, so the
            // smaller levels come out as the wider glow.
            device->DrawRect2DInt(S_DX9_RECT2D_INT{0, 0, finalTarget->entry.width, finalTarget->entry.height},
                                  S_DX9_RECT2D{0.0f, 0.0f, 1.0f, 1.0f}, 0xFFFFFFFFu, 0.0f);
        }
        device->End2D();
    }
    // Pairs with the push above and must run even when Begin2D failed.
    device->PopRenderTargets();
    return begun;
}

}  // namespace vhgl
