// The post-effect parameter manager.
#include "render/pfx_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/shader/tone_map.h"
#include "render/post_effect_functors.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "ui/texture_pack.h"

namespace {

// Floor for the exposure: BeginScene, Render and ResetAdaptation fall back on it, so the tone
// map's average stays above 0.
constexpr float kPfxMinExposure = 0.01f;
constexpr float kPfxFocalEpsilon = 1.1920929e-5f;
// Stands in for a focal scale within kPfxFocalEpsilon of 0, because SetToneParameters divides by
// that scale.
constexpr float kPfxMinFocalScale = 0.0001f;
// Negative because the turned light vector is multiplied by it: the point lands on the side the
// light comes from.
constexpr float kPfxSunDistance = -500000.0f;
// Sent as the third part of vLightViewPos in place of the projected z, whatever the sun's computed
// depth.
constexpr float kPfxSunDepth = 0.9985f;
constexpr float kPfxDegrees = 0.01745329f;
// Below this w the sun lies in the eye's plane or behind it: no shafts.
constexpr float kPfxSunEpsilon = 1.1920929e-7f;
constexpr int kPfxShaftZoomLevel = 4;

template <class T>
void PfxDrop(T*& resource) {
    // Nulling the pointer after giving back the reference lets Release run again on a half-built
    // or already emptied manager.
    if (resource != nullptr) resource->Release();
    resource = nullptr;
}

// The count is in floats and is turned into bytes here, so 4 floats are sent as 16 bytes. A null
// container counts as a refusal.
bool PfxSetFloats(vhgl::CPostEffectParamContainer* c, const char* name, const float* values, std::uint32_t count) {
    return c != nullptr && c->SetValueByName(name, values, count * static_cast<std::uint32_t>(sizeof(float)));
}

bool PfxSetFloat(vhgl::CPostEffectParamContainer* c, const char* name, float value) {
    return PfxSetFloats(c, name, &value, 1);
}

// A null entry leaves the name's present binding alone, so callers can pass on the result of a
// lookup that found nothing.
void PfxSetTexture(vhgl::CPostEffectParamContainer* c, const char* name, const vhgl::S_DX9_GD_TEX_CTX* entry) {
    if (c != nullptr && entry != nullptr) (void)c->SetTextureByName(name, entry);
}

const vhgl::S_DX9_GD_TEX_CTX* PfxPackTexture(vhgl::CDX9TexContext* pack, std::uint32_t index) {
    return pack != nullptr ? pack->GetEntry(index) : nullptr;
}

// The glow's light shafts are left out while their power is nothing, yet the software rasterizer
// still reads their taps for every pixel (it runs a part its pixels leave out and throws the
// result away). Meanwhile the light scene and the noise are the depth image, read texel for
// texel: one plain read a tap in place of the float scene's four filtered ones. What the glow
// writes is the same either way. With power (or a power that is not a number) they are the
// scene and the noise picture again.
void PfxBindShaftSources(vhgl::CPostEffectParamContainer* c, vhgl::CDX9Texture* scene, vhgl::CDX9Texture* depth,
                         vhgl::CDX9TexContext* noise) {
    // Without a noise pack the two names keep whatever they have; InitFromFile does not bind them
    // in that case either.
    if (c == nullptr || scene == nullptr || depth == nullptr || noise == nullptr) return;
    std::uint32_t bytes = 0;
    // The power is read back from the container, not from a member, so it counts whether
    // SetLightShaftParameters or PutBackLookValues wrote it last.
    const void* value = c->GetValueByName("vLightShaftPower", &bytes, nullptr, nullptr);
    float power[3] = {};
    // Three floats (12 bytes) are needed. The fourth power value plays no part in the choice
    // below.
    if (value == nullptr || bytes < sizeof power) return;
    std::memcpy(power, value, sizeof power);
    const bool on = power[0] != 0.0f || power[1] != 0.0f || power[2] != 0.0f;
    PfxSetTexture(c, "texLightScene", on ? &scene->entry : &depth->entry);
    PfxSetTexture(c, "texShaftNoise", on ? PfxPackTexture(noise, 0) : &depth->entry);
}

// The row vector (x, y, z, 1) times the matrix.
void PfxTransform(const vhgl::S_MATRIX& m, const float in[3], float out[4]) {
    // The fourth input is taken as 1, so the translation in row 3 is added whole; out[3] is the w
    // that the caller must test before dividing by it.
    for (int c = 0; c < 4; ++c) {
        out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + m.m[3][c];
    }
}

// The names a look sets on container 0.
constexpr const char* kPfxLookNames[SPfxLookValues::kNames] = {
    "fGamma",     "fSaturate",   "fValue",   "fExposure",   "fBloomWeight",  "fMaxLum",
    "fEdgeSharpness", "fPixelRange", "vExposureRange", "fPlaneDist", "fFocalPlane", "vCamRange",
    "fBokehWidth", "vLightViewPos", "vLightShaftPower", "vLightShaftNoizeParams"};

}  // namespace

std::uint32_t PfxTechniqueIndex(std::uint16_t selector) {
    // The position in the selector table is the technique number: 0xE0, for example, gives 2.
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (kPfxTechniqueSelectors[i] == selector) return i;
    }
    // This value is a marker, not an index, so callers have to compare against it before using the
    // result, as Render does.
    return kPfxNoTechnique;
}

void PfxLightShaftBlurWeights(float (&weights)[kPfxShaftBlurTaps]) {
    float sum = 0.0f;
    // Tap 0 weighs 1 before the division, tap 5 about 0.607 and tap 15 about 0.011.
    for (int i = 0; i < kPfxShaftBlurTaps; ++i) {
        weights[i] = std::exp(-0.02f * static_cast<float>(i * i));
        sum += weights[i];
    }
    // Dividing by the sum makes the sixteen weights add up to 1, so a blur using them keeps the
    // overall brightness.
    for (float& w : weights) w /= sum;
}

// The subtracted constant is close to 0.002 / 0.06, the fraction's value at 0, so black comes out
// at about 0. For a white of 4.2 the fraction is 4.0088 / 5.2008, about 0.7708, and the result
// about 0.7375.
float PfxWhiteTone(float white) {
    return ((0.22f * white + 0.03f) * white + 0.002f) / ((0.22f * white + 0.3f) * white + 0.06f) - 0.0333333f;
}

CVHGLPfxManager::~CVHGLPfxManager() { Release(); }

vhgl::CDX9TexContext* CVHGLPfxManager::LoadTexturePackEntry(std::uint32_t entry) {
    // An absent entry gives null without a load being tried. InitFromFile goes on without the
    // pack.
    if (!ArchiveEntryExists(static_cast<int>(entry))) return nullptr;
    return LoadTexturePackFromArchive(static_cast<int>(entry));
}

bool CVHGLPfxManager::Init() {
    Release();
    if (!ArchiveEntryExists(static_cast<int>(kPfxEffectFileEntry))) return false;
    std::uint32_t size = 0;
    void* file = LoadArchiveData(static_cast<int>(kPfxEffectFileEntry), &size);
    if (file == nullptr) return false;
    const bool ok = InitFromFile(file, size);
    // The buffer belongs to this method and is freed whether or not InitFromFile succeeded; by
    // then the streams opened over it are gone.
    GameHeapFree(file);
    return ok;
}

// A false return part way leaves the pieces built so far in their members with `initialised`
// false; the next Release, from another Init or the destructor, drops them.
bool CVHGLPfxManager::InitFromFile(const void* file, std::uint32_t size) {
    Release();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || file == nullptr || size == 0) return false;

    // The system is one per process: one made elsewhere gets a reference of ours.
    if (vhgl::CPostEffectSystem* existing = vhgl::GetPostEffectSystem()) {
        // The extra reference lets Release drop the system in the same way whether it was found
        // here or created below.
        existing->AddRef();
        system = existing;
    } else {
        system = vhgl::CreatePostEffectSystem(allocator, device);
    }
    if (system == nullptr) return false;
    textureCreator = vhgl::CreatePostEffectTextureCreator(allocator, device, 32);
    if (textureCreator == nullptr) return false;

    sceneTexture = RenderTextureOfSetTexture(kPfxSceneRenderTexture);
    depthTexture = RenderTextureOfSetTexture(kPfxDepthRenderTexture);
    // Release gives back one reference on each of these textures, so one is taken here. A missing
    // texture does not fail the set-up; later uses test for null.
    if (sceneTexture != nullptr) sceneTexture->AddRef();
    if (depthTexture != nullptr) {
        depthTexture->AddRef();
        // Depth is read texel for texel.
        depthTexture->entry.sampler.filter = 0;
        depthTexture->entry.sampler.mipFilter = 0;
    }
    // A device that cannot draw into two targets at once draws the scene alone.
    singleTarget = device->GetMaxRenderTargets() < 2;
    if (sceneTexture != nullptr) textureCreator->SetSlotTexture(sceneTexture, 0);
    system->SetTextureCreator(textureCreator);

    if (!RegisterGamePostEffectFunctors(system)) return false;

    for (int i = 0; i < 2; ++i) {
        // A new stream for each pass makes the second post effect read the same bytes from the
        // start again.
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(file, 0, size)) return false;
        effects[i] = system->CreatePostEffect(&stream, nullptr);
        if (effects[i] == nullptr) return false;
        params[i] = effects[i]->CreateParamContainer(0);
        if (params[i] == nullptr) return false;
    }

    // None of the three packs is required: a null pack gives a null entry, and PfxSetTexture then
    // skips the binding.
    blurWeightTextures = LoadTexturePackEntry(kPfxBlurWeightsEntry);
    effectTextures = LoadTexturePackEntry(kPfxEffectTexturesEntry);
    noiseTextures = LoadTexturePackEntry(kPfxNoiseTexturesEntry);

    const float white = whitePoint[0];
    // Both g and its reciprocal go to the shader, so the white point must not make g 0. With the
    // default 4.2, g is about 0.737 and 1 / g about 1.356.
    const float g = PfxWhiteTone(white);
    float simHdr[2] = {};
    vhgl::ToneMapSimHdrParams(vhgl::ToneMapType(), white, simHdr);
    for (vhgl::CPostEffectParamContainer* c : params) {
        (void)c->SetValueBySemantic("SIMHDR_PARAMS", simHdr, sizeof simHdr);
        PfxSetTexture(c, "texAnimation", PfxPackTexture(effectTextures, 0));
        PfxSetTexture(c, "texDark", PfxPackTexture(effectTextures, 1));
        if (depthTexture != nullptr) PfxSetTexture(c, "texZ", &depthTexture->entry);
        PfxSetTexture(c, "texBackUp", RenderTextureOfSet(kPfxBackUpRenderTexture));
        // Both shaft textures depend on the noise pack, the same condition under which
        // PfxBindShaftSources later switches them.
        if (noiseTextures != nullptr) {
            if (sceneTexture != nullptr) PfxSetTexture(c, "texLightScene", &sceneTexture->entry);
            PfxSetTexture(c, "texShaftNoise", PfxPackTexture(noiseTextures, 0));
        }
        (void)PfxSetFloat(c, "fWhiteTone", 1.0f / g);
        (void)PfxSetFloat(c, "fWhiteToneInverce", g);
        (void)PfxSetFloat(c, "fExposure", 3.0f);
    }

    if (vhgl::CToneMapParameter* tone = vhgl::GetCurrentToneMapParameter()) {
        tone->white = white;
        tone->fixedExposure = 1.0f / g;
        tone->key = 1.0f;
        tone->minExposure = 0.1f;
        tone->maxExposure = 3.0f;
        // Marks the parameter as changed, as BeginScene does when it alters the average.
        tone->dirty = 1;
    }

    // The default 0xE4 is the last entry of the selector table, so technique 3 is drawn until a
    // look picks another.
    techniqueSelector = kPfxDefaultSelector;
    // Has to follow the creation of the effects and containers, since ResetAdaptation returns
    // without doing anything when they are missing.
    ResetAdaptation(0, 0.1f);
    ResetAdaptation(1, 0.1f);

    float weights[kPfxShaftBlurTaps];
    PfxLightShaftBlurWeights(weights);
    for (vhgl::CPostEffectParamContainer* c : params) {
        (void)PfxSetFloats(c, "vLightShaftBlurWeights", weights, kPfxShaftBlurTaps);
    }

    // Set last, so each early return above leaves it false and Render falls back to the plain copy
    // of the scene.
    initialised = true;
    return true;
}

void CVHGLPfxManager::Release() {
    PfxDrop(blurWeightTextures);
    PfxDrop(effectTextures);
    PfxDrop(noiseTextures);
    // Goes backwards through the pairs and drops each container before the effect that made it.
    for (int i = 1; i >= 0; --i) {
        PfxDrop(params[i]);
        PfxDrop(effects[i]);
    }
    PfxDrop(sceneTexture);
    PfxDrop(depthTexture);
    // The system is shared and may outlive this manager, so it must not keep a pointer to a
    // creator about to be dropped. A creator that someone else has set since is left in place.
    // This has to come before both drops below.
    if (system != nullptr && system->TextureCreator() == textureCreator) system->SetTextureCreator(nullptr);
    PfxDrop(system);
    PfxDrop(textureCreator);
    initialised = false;
}

bool CVHGLPfxManager::BeginScene() {
    if (vhgl::CToneMapParameter* tone = vhgl::GetCurrentToneMapParameter()) {
        // The exposure is the one Render read back after the previous frame; a value of 0.004
        // would be raised to 0.01.
        const float adapted = std::max(exposure, kPfxMinExposure);
        // The parameter is marked changed only when the average really differs, so a steady
        // exposure leaves the flag untouched.
        if (tone->average != adapted) {
            tone->average = adapted;
            tone->dirty = 1;
        }
    }
    if (effects[0] != nullptr) (void)PfxSetFloat(params[0], "fFrameTime", 0.5f);
    bool pushed = false;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CDX9Surface* scene = sceneTexture != nullptr ? sceneTexture->GetSurface(0) : nullptr;
    vhgl::CDX9Surface* depth = depthTexture != nullptr ? depthTexture->GetSurface(0) : nullptr;
    pushedTargets_ = 0;
    if (device != nullptr && scene != nullptr) {
        const std::uint32_t all = vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil;
        // Depth becomes a second target only after a successful Init and on a device with at least
        // two targets; otherwise the scene is drawn alone, still with the back buffer's depth
        // surface.
        if (initialised && !singleTarget && depth != nullptr) {
            vhgl::CDX9Surface* both[2] = {scene, depth};
            pushed = device->PushRenderTargetsWithDepth(both, device->GetBackBufferDepth(), 2, true, all, 0xFFFFFFFFu,
                                                        1.0f, 0);
            if (pushed) device->SetColorWriteEnable(1, 1, 1);
        } else {
            pushed = device->PushRenderTargetsWithDepth(&scene, device->GetBackBufferDepth(), 1, true, all,
                                                        0xFFFFFFFFu, 1.0f, 0);
        }
        // Remembered only for a push that succeeded, so that Render does not pop targets that were
        // never pushed.
        if (pushed) pushedTargets_ = 1;
    }
    // Comes after the push because Direct3D 9 resets the viewport to the whole surface when the
    // first render target changes. It is applied even when nothing was pushed.
    GetViewSet().ApplyViewport();
    return pushed;
}

bool CVHGLPfxManager::Render() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The scene texture must stop being a render target before the technique or the copy reads it.
    if (device != nullptr && pushedTargets_ != 0) device->PopRenderTargets();
    pushedTargets_ = 0;
    if (device == nullptr) return false;
    if (initialised && effects[0] != nullptr) {
        // Records the selector used for this frame; a look may change techniqueSelector
        // afterwards.
        selector = techniqueSelector;
        std::uint32_t t = PfxTechniqueIndex(selector);
        if (t != kPfxNoTechnique) {
            const std::uint32_t n = effects[0]->TechniqueCount();
            std::int32_t& request = GetStage().postEffectVariantRequest;
            // A request of 1 moves this one frame to the matching technique in the second half of
            // the list, and 2 marks it as served. With 8 techniques, 3 becomes 7; with 6, 3 + 3 is
            // past the end and technique 0 is taken.
            if (request == 1) {
                t = t + n / 2 < n ? t + n / 2 : 0;
                request = 2;
            }
            // Done each frame just before drawing, because the shaft power may have changed since
            // the last one.
            PfxBindShaftSources(params[0], sceneTexture, depthTexture, noiseTextures);
            const bool ok = effects[0]->Render(sceneTexture, t, params[0]);
            // The copy and the exposure reading below take place even when the technique reported
            // failure; its result is returned afterwards.
            if (vhgl::CDX9Texture* copy = RenderTextureOfSetTexture(kPfxFrameCopyRenderTexture)) {
                if (vhgl::CDX9Surface* dest = copy->GetSurface(0)) device->StretchRect(0, nullptr, dest, nullptr);
            }
            std::uint32_t bytes = 0;
            const void* value = params[0]->GetValueByName("fExposure", &bytes, nullptr, nullptr);
            float read = 0.0f;
            if (value != nullptr && bytes >= sizeof read) std::memcpy(&read, value, sizeof read);
            // A missing value, 0, a negative number or one that is not a number all fail this test
            // and give 0.01. BeginScene hands the result to the tone map next frame.
            exposure = read > 0.0f ? read : kPfxMinExposure;
            return ok;
        }
        // A selector outside the table has no technique: the scene goes to the screen unchanged.
    }
    return CopySceneToScreen();
}

bool CVHGLPfxManager::CopySceneToScreen() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // Begin2D is tested last, so once it has succeeded the method runs through to End2D.
    if (device == nullptr || sceneTexture == nullptr || !device->Begin2D()) return false;
    // With blending off, the scene's alpha cannot let the old screen contents show through.
    device->SetAlphaBlendEnable(0, 0);
    device->SetDevicePixelShader(nullptr);
    device->SetTexture(0, &sceneTexture->entry);
    const vhgl::S_DX9_RECT2D rect{0.0f, 0.0f, static_cast<float>(GetScreenWidth()),
                                  static_cast<float>(GetScreenHeight())};
    const vhgl::S_DX9_RECT2D uv{0.0f, 0.0f, 1.0f, 1.0f};
    device->DrawRect2D(rect, uv, 0xFFFFFFFFu, 0.0f);
    // Flushed before End2D, while the states and the texture set above are still in force.
    device->FlushPrimitiveBatch();
    device->End2D();
    return true;
}

bool CVHGLPfxManager::SetToneParameters(const SToneRecord& r) {
    vhgl::CPostEffectParamContainer* c = params[0];
    if (c == nullptr) return false;
    // A gamma of 0 leaves the picture's gamma as it is.
    const float gamma = r[0] != 0.0f ? 1.0f / r[0] : 1.0f;
    bool ok = PfxSetFloat(c, "fGamma", gamma);
    // The call stands before `&& ok`, so the remaining values are still sent after one has been
    // refused.
    ok = PfxSetFloat(c, "fSaturate", r[2]) && ok;
    ok = PfxSetFloat(c, "fValue", r[3]) && ok;
    ok = PfxSetFloat(c, "fExposure", r[8]) && ok;
    ok = PfxSetFloat(c, "fBloomWeight", r[14]) && ok;
    ok = PfxSetFloat(c, "fMaxLum", r[15]) && ok;
    ok = PfxSetFloat(c, "fEdgeSharpness", r[28]) && ok;
    ok = PfxSetFloat(c, "fPixelRange", r[29]) && ok;
    const float range[2] = {r[10], r[11]};
    ok = PfxSetFloats(c, "vExposureRange", range, 2) && ok;

    const vhgl::S_CAMERA& camera = GetMainView();
    const float focal = std::fabs(r[27]) <= kPfxFocalEpsilon ? kPfxMinFocalScale : r[27];
    const float dx = camera.eye.x - camera.target.x;
    const float dy = camera.eye.y - camera.target.y;
    const float dz = camera.eye.z - camera.target.z;
    // The plane distance follows the camera: with the eye 100 from its target and a scale of 1.2
    // it is 120.
    const float planeDist = std::sqrt(dx * dx + dy * dy + dz * dz) * r[26];
    (void)PfxSetFloat(c, "fPlaneDist", planeDist);
    // Window heights outside 720 to 1200 are treated as the nearer limit, so 1440 counts as 1200.
    // In the focal plane below, a 90 degree field of view, height 1080, plane distance 120, user
    // scale 1 and focal scale 0.5 give 540 / 120 * 2 = 9.
    const float height = static_cast<float>(std::clamp(GetWindowHeight(), 720, 1200));
    // No focal plane at a plane distance of 0.
    const float focalPlane = planeDist != 0.0f ? std::tan(camera.fieldOfView / 2.0f) * (height / 2.0f) / planeDist *
                                                     (camera.userScale / focal)
                                               : 0.0f;
    (void)PfxSetFloat(c, "fFocalPlane", focalPlane);
    // With these values, first / (depth * second - third) turns a depth of 0 to 1 into a distance.
    // For near 1 and far 101 they start -101, 100, 101: depth 0 gives 1 and depth 1 gives 101.
    const float camRange[4] = {-camera.nearClip * camera.farClip, camera.farClip - camera.nearClip, camera.farClip,
                               camera.nearClip};
    (void)PfxSetFloats(c, "vCamRange", camRange, 4);
    (void)PfxSetFloat(c, "fBokehWidth", r[25]);
    // Reports on the values up to vExposureRange; the depth-of-field values after it do not affect
    // the result.
    return ok;
}

bool PfxLightShaftsOn() {
    CStage& stage = GetStage();
    if (stage.IsBattleMap()) {
        const CViewModuleBase* module = GetCurrentViewModule();
        // A battle map without a current view module counts as showing the shafts.
        return module == nullptr || !(module->IsHighView() || module->IsTopView());
    }
    return GetZoomLevel(stage.cameraCtrl.distance) < kPfxShaftZoomLevel;
}

void CVHGLPfxManager::SetLightShaftParameters(const SLightShaftRecord& s) {
    const bool on = PfxLightShaftsOn();
    CStage& stage = GetStage();
    const CStageEnvironment& environment = GetStageEnvironment();
    const vhgl::S_CAMERA& camera = GetMainView();
    SStageLightSet sun{};
    environment.GetSunLightSet(CurrentStageEnvironmentFrame(), sun);
    const float* d = sun.light0Direction;

    // The sun far out against the light's direction, over the middle of the stage: (0, 0, 1)
    // turned about x by the elevation and about y by the light's heading (row vectors), pushed
    // out by -500000.
    const float azimuth = std::atan2(d[0], d[2]);
    const float elevation = environment.currentSun.elevation * kPfxDegrees;
    const float turned[3] = {std::cos(elevation) * std::sin(azimuth), -std::sin(elevation),
                             std::cos(elevation) * std::cos(azimuth)};
    // At elevation 30 and azimuth 0 the turned vector is (0, -0.5, 0.866), which puts the sun at y
    // = 250000 and about 433013 towards -z from the stage's middle.
    const float p[3] = {
        turned[0] * kPfxSunDistance + static_cast<float>(stage.desc.cellsX) * CStageDesc::kCellSize / 2.0f,
        turned[1] * kPfxSunDistance,
        turned[2] * kPfxSunDistance + static_cast<float>(stage.desc.cellsZ) * CStageDesc::kCellSize / 2.0f};
    float clip[4];
    PfxTransform(camera.viewProjection, p, clip);
    const bool sunInFront = clip[3] > kPfxSunEpsilon;
    vhgl::CPostEffectParamContainer* c = params[0];
    // With the sun behind the eye the old position stays in the container; the power is then sent
    // as 0, so the stale position does not matter.
    if (effects[0] != nullptr && sunInFront) {
        const float viewPos[3] = {clip[0] / clip[3], clip[1] / clip[3], kPfxSunDepth};
        (void)PfxSetFloats(c, "vLightViewPos", viewPos, 3);
    }

    // Starts at zero and is sent in every case, so shafts from an earlier look go out when they
    // are off or the sun is behind the eye.
    float power[4] = {};
    if (on && sunInFront) {
        // Points from the target to the eye. The dot product with the light's direction is
        // greatest when the camera looks straight into the sun.
        float v[3] = {camera.eye.x - camera.target.x, camera.eye.y - camera.target.y, camera.eye.z - camera.target.z};
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Stays 0 when eye and target coincide, which also avoids a division by a zero length.
        float a = 0.0f;
        if (length > 0.0f) {
            const float dot = (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / length;
            // The cube keeps the sign, so looking away from the sun is cut to 0, and it narrows
            // the effect: 0.5 becomes 0.125.
            a = std::max(dot * dot * dot, 0.0f);
        }
        power[0] = s[0] * a;
        power[1] = s[1] * a;
        power[2] = s[2] * a;
        // The fourth value is passed on without the view-angle factor.
        power[3] = s[3];
    }
    (void)PfxSetFloats(c, "vLightShaftPower", power, 4);
    const float noise[3] = {s[4], s[5], s[6]};
    (void)PfxSetFloats(c, "vLightShaftNoizeParams", noise, 3);
}

void CVHGLPfxManager::ResetAdaptation(std::uint32_t container, float value) {
    if (effects[0] == nullptr || container > 1 || params[container] == nullptr) return;
    // A start value of 0 or less is raised to the same floor that BeginScene applies to the
    // exposure.
    if (value <= 0.0f) value = kPfxMinExposure;
    vhgl::CPostEffectParamContainer* c = params[container];
    for (std::uint32_t i = 0; i < c->BindingCount(); ++i) {
        vhgl::CDX9Texture* texture = c->Binding(i).texture;
        // The work textures are recognised by their single-float format among the container's
        // bindings; other bindings are passed over.
        if (texture == nullptr || texture->entry.FormatCode() != vhgl::kFormatCodeR32F) continue;
        void* bits = nullptr;
        if (texture->LockRect(&bits, 0, vhgl::kTextureLockWrite) == 0 || bits == nullptr) continue;
        auto* row = static_cast<float*>(bits);
        // Writes `width` floats from the start of the locked memory. Staying within the first row
        // means the row pitch is not needed.
        std::fill_n(row, texture->entry.width, value);
        texture->UnlockRect(0);
    }
}

void CVHGLPfxManager::KeepLookValues(SPfxLookValues& kept) const {
    // Clearing first gives size 0 to each name skipped below, which is how PutBackLookValues knows
    // to leave it alone.
    kept = SPfxLookValues{};
    kept.selector = techniqueSelector;
    vhgl::CPostEffectParamContainer* c = params[0];
    if (c == nullptr) return;
    for (int n = 0; n < SPfxLookValues::kNames; ++n) {
        std::uint32_t bytes = 0;
        const void* value = c->GetValueByName(kPfxLookNames[n], &bytes, nullptr, nullptr);
        // A value larger than its 16-byte slot is skipped, not cut short; four floats, as in
        // vLightShaftPower, just fit.
        if (value == nullptr || bytes == 0 || bytes > SPfxLookValues::kValueBytes) continue;
        std::memcpy(kept.values[n], value, bytes);
        kept.sizes[n] = bytes;
    }
}

void CVHGLPfxManager::PutBackLookValues(const SPfxLookValues& kept) {
    // Pass a record filled by KeepLookValues: an untouched one carries selector 0, which is not in
    // the table, and Render would then copy the scene unchanged.
    techniqueSelector = kept.selector;
    vhgl::CPostEffectParamContainer* c = params[0];
    if (c == nullptr) return;
    // Names are matched by their position in kPfxLookNames, so both methods must walk the same
    // list; each value goes back with the byte size it was read with.
    for (int n = 0; n < SPfxLookValues::kNames; ++n)
        if (kept.sizes[n] != 0) (void)c->SetValueByName(kPfxLookNames[n], kept.values[n], kept.sizes[n]);
}
