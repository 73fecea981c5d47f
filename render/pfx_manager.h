// The post-effect parameter manager: it loads the post-effect file twice (two post effects, each
// with its first parameter container), binds the render textures of the set and the noise and
// gradient textures to them, sends the 3-D scene into the scene texture at the start of a frame,
// runs the look's technique at the end and turns the scene looks into the shader parameters of
// tone mapping, bloom, edge sharpening, depth of field and light shafts.
//
// The post-effect manager embeds one. `initialised` is set by Init alone, on success, and cleared
// by Release: the embedding manager never marks it itself, so a failed Init leaves it false.
#pragma once

#include <cstdint>

namespace vhgl {
class CDX9TexContext;
class CDX9Texture;
class CPostEffect;
class CPostEffectParamContainer;
class CPostEffectSystem;
class CPostEffectTextureCreator;
class IMemoryAllocator;
}  // namespace vhgl

// One row of the tone table as the parameter manager reads it (30 floats): 0 gamma, 2 saturation,
// 3 value, 8 exposure, 10 and 11 the exposure range, 14 bloom weight, 15 maximum luminance, 25
// bokeh width, 26 focus-distance scale, 27 focal scale, 28 edge sharpness, 29 pixel range.
struct SToneRecord {
    static constexpr int kSize = 30;
    float values[kSize] = {};
    float& operator[](int i) { return values[i]; }
    const float& operator[](int i) const { return values[i]; }
};

// One row of the light-shaft table (8 floats): 0-3 the shaft power colour and its fourth value,
// 4-6 the noise parameters.
struct SLightShaftRecord {
    static constexpr int kSize = 8;
    float values[kSize] = {};
    float& operator[](int i) { return values[i]; }
    const float& operator[](int i) const { return values[i]; }
};

// The render textures of the set the post effects read and write.
inline constexpr int kPfxDepthRenderTexture = 1;
inline constexpr int kPfxSceneRenderTexture = 2;
inline constexpr int kPfxFrameCopyRenderTexture = 3;
inline constexpr int kPfxBackUpRenderTexture = 8;

// The archive entries of the post-effect file and its texture packs.
inline constexpr std::uint32_t kPfxEffectFileEntry = 20;
inline constexpr std::uint32_t kPfxEffectTexturesEntry = 21;
inline constexpr std::uint32_t kPfxNoiseTexturesEntry = 22;
inline constexpr std::uint32_t kPfxBlurWeightsEntry = 27;

// The look's technique selectors, technique 0 to 3 of the post effect in this order.
inline constexpr std::uint16_t kPfxTechniqueSelectors[4] = {0x84, 0xC4, 0xE0, 0xE4};
inline constexpr std::uint16_t kPfxDefaultSelector = 0xE4;
// The technique index of a selector outside the table: the post effect has no such technique.
inline constexpr std::uint32_t kPfxNoTechnique = 228;
[[nodiscard]] std::uint32_t PfxTechniqueIndex(std::uint16_t selector);

// The light-shaft blur weights: exp(-0.02 i^2) for i = 0..15, divided by their sum.
inline constexpr int kPfxShaftBlurTaps = 16;
void PfxLightShaftBlurWeights(float (&weights)[kPfxShaftBlurTaps]);

// The tone curve's value at the white point W:
// ((0.22 W + 0.03) W + 0.002) / ((0.22 W + 0.3) W + 0.06) - 0.0333333.
[[nodiscard]] float PfxWhiteTone(float white);

// Whether the light shafts show: not on a battle map seen from high up or from the top, not on the
// land map from the region's zoom level (4) out.
[[nodiscard]] bool PfxLightShaftsOn();

// What a look writes on the rendered container (the tone, depth-of-field and light-shaft values)
// and the selector, kept by a scene that sets a look of its own, to be put back when it ends.
struct SPfxLookValues {
    static constexpr int kNames = 16;
    static constexpr std::uint32_t kValueBytes = 16;
    std::uint16_t selector = 0;
    std::uint32_t sizes[kNames] = {};
    std::uint8_t values[kNames][kValueBytes] = {};
};

class CVHGLPfxManager {
public:
    CVHGLPfxManager() = default;
    virtual ~CVHGLPfxManager();
    CVHGLPfxManager(const CVHGLPfxManager&) = delete;
    CVHGLPfxManager& operator=(const CVHGLPfxManager&) = delete;

    // Builds everything from the graphics device in being; false at the first missing piece
    // (system, texture creator, post-effect file, post effect or container), `initialised`
    // then false. Releases what an earlier Init built first.
    [[nodiscard]] bool Init();
    // Init over a post-effect file already in memory (Init reads it from the archive).
    [[nodiscard]] bool InitFromFile(const void* file, std::uint32_t size);
    // Drops every reference Init took and clears `initialised`.
    void Release();
    // Before the 3-D scene: the scene (and its depth) go into the scene texture.
    [[nodiscard]] bool BeginScene();
    // After the 3-D scene: the look's technique over the scene texture, or the scene copied to the
    // screen unchanged when the selector is none of the table's or nothing was set up.
    [[nodiscard]] bool Render();
    // False when one of the tone parameters was refused.
    [[nodiscard]] bool SetToneParameters(const SToneRecord& record);
    void SetLightShaftParameters(const SLightShaftRecord& record);
    // The look's values of container 0 and the selector into `kept` (sizes 0 for names the
    // container lacks), and back from it.
    void KeepLookValues(SPfxLookValues& kept) const;
    void PutBackLookValues(const SPfxLookValues& kept);
    // The first row of every single-float work texture of container `container` (0 or 1) filled
    // with `value` (0.01 for 0 or less); a texture the processor cannot write is left as it is.
    void ResetAdaptation(std::uint32_t container, float value);
    // A texture pack of the archive (every texture of it), or null.
    [[nodiscard]] static vhgl::CDX9TexContext* LoadTexturePackEntry(std::uint32_t entry);

    [[nodiscard]] bool IsInitialised() const { return initialised; }

    vhgl::CPostEffectSystem* system = nullptr;
    vhgl::CPostEffectTextureCreator* textureCreator = nullptr;
    vhgl::CPostEffect* effects[2] = {};
    vhgl::CPostEffectParamContainer* params[2] = {};
    vhgl::CDX9Texture* sceneTexture = nullptr;
    vhgl::CDX9Texture* depthTexture = nullptr;
    vhgl::CDX9TexContext* blurWeightTextures = nullptr;
    vhgl::CDX9TexContext* effectTextures = nullptr;
    vhgl::CDX9TexContext* noiseTextures = nullptr;
    bool singleTarget = false;
    // The heap the post-effect manager gives; null: the library's default allocator.
    vhgl::IMemoryAllocator* allocator = nullptr;
    float whitePoint[2] = {4.2f, 4.2f};
    std::uint16_t selector = 0;
    bool initialised = false;
    float exposure = 0.01f;
    std::uint16_t techniqueSelector = 0;

private:
    // The scene texture drawn over the whole screen as it is.
    bool CopySceneToScreen();
    // BeginScene's push is in force until Render pops it.
    std::uint8_t pushedTargets_ = 0;
};
