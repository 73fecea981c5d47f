// The height fog of the map and the battle field: two fog layers laid over the whole screen after
// the 3-D scene and before the post effect, each through a height-fog shader that reads the
// scene's colour and depth. Layer A's shader also reads an image of two scrolling cloud layers
// (the sea clouds); layer B's reads that image and a blurred mask of up to ten fog volumes,
// spheres drawn into a render texture of their own.
//
// The renderer lives inside the post-effect manager, which sets it up with its table heap and
// draws it once per frame. The stage writes the two fog records whenever it sets a scene look.
#pragma once

#include <cstdint>

#include "engine/shader/height_fog_shader.h"
#include "engine/system/math_types.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"

namespace vhgl {
class CDX9TexContext;
class CFigurePlane;
class CFigureSphere;
class IMemoryAllocator;
}  // namespace vhgl

// Archive entries of the three fog shader libraries and the cloud picture.
inline constexpr int kFogMiddleShaderEntry = 23;
inline constexpr int kFogMiddleMaskShaderEntry = 24;
inline constexpr int kFogMaskShaderEntry = 25;
inline constexpr int kSeaCloudEntry = 26;

// The scene's techniques the three shaders override.
inline constexpr std::int32_t kFogMiddleTechnique = 53;      // "HEIGHTFOG_MDL"
inline constexpr std::int32_t kFogMiddleMaskTechnique = 55;  // "HEIGHTFOG_MDL_MSK"
inline constexpr std::int32_t kFogMaskTechnique = 54;        // "HEIGHTFOG_MSK"

// The render textures of the set: the volume mask (then the cloud image) and the blurred mask.
inline constexpr int kFogCloudRenderTexture = 5;
inline constexpr int kFogBlurRenderTexture = 6;
// The sampler codes under which the fog shaders read those two.
inline constexpr std::int32_t kFogCloudSamplerCode = 130;
inline constexpr std::int32_t kFogMaskSamplerCode = 131;

inline constexpr int kFogVolumes = 10;
// The 2-D list's key under which the blur and cloud sprites are queued and flushed.
inline constexpr std::int32_t kFogDrawKey = 9;
// Alpha or band widths at most this small hide a layer.
inline constexpr float kFogEpsilon = 1.1920929e-5f;

// One fog layer (a row of the fog table): colour (0-1), the distance ramp and the height band.
struct SFogLayer {
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float distanceStart = 0.0f;
    float distanceEnd = 1.0f;
    float bandStart = 0.0f;
    float bandEnd = 0.0f;
};

// Fog layer B with the ten volumes whose mask it is drawn through.
struct SFogVolumeSet {
    SFogLayer fogLayerB;
    vhgl::S_VECTOR4 positions[kFogVolumes] = {};
    vhgl::S_VECTOR4 scales[kFogVolumes] = {};
};

struct SCloudLayer {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float speedX = 0.0f;
    float speedY = 0.0f;
};

struct SCloudParams {
    float speedX = 0.0f;
    float speedY = 0.0f;
    std::int32_t alpha = 0;  // the low byte is the sprite's alpha
    float size = 0.0f;       // texture-coordinate size of the picture on the screen
};

// The two fog shaders differ only in the library they are built from and the textures they get.
class CHeightFogShaderMiddle : public vhgl::CHeightFogShader {
public:
    ~CHeightFogShaderMiddle() override;
};
class CHeightFogShaderMiddleMask : public vhgl::CHeightFogShader {
public:
    ~CHeightFogShaderMiddleMask() override;
};

class CHeightFogRenderer {
public:
    CHeightFogRenderer() = default;
    ~CHeightFogRenderer();
    CHeightFogRenderer(const CHeightFogRenderer&) = delete;
    CHeightFogRenderer& operator=(const CHeightFogRenderer&) = delete;

    // Builds the figures, the three shaders (bound into the technique table) and the cloud picture,
    // and starts the clouds over. False at the first missing shader or picture; what was built
    // stays for the next Release.
    [[nodiscard]] bool Init(vhgl::IMemoryAllocator* heap);
    void Release();

    // Pass A the volume mask into render texture 5, pass B its blur into 6 (both only with the
    // mask shader, and only while layer B, the one layer that reads the blur, shows and has its
    // shader), pass C the clouds into 5, which then advance one frame.
    void DrawMasks();
    // True when the layer shows: its alpha and its band width are more than about 0.
    [[nodiscard]] static bool LayerShows(const SFogLayer& layer);
    // False when the layer is hidden (alpha or band width about 0); true otherwise, drawn or not.
    bool DrawFogLayer(const SFogLayer& layer);
    bool DrawMaskedFogLayer(const SFogLayer& layer);

    // The cloud layers' advance of one frame (part of pass C).
    void AdvanceClouds();

    vhgl::IMemoryAllocator* allocator = nullptr;
    vhgl::CFigurePlane* plane = nullptr;
    vhgl::CFigureSphere* sphere = nullptr;
    vhgl::CDX9TexContext* seaCloudTextures = nullptr;
    SCloudLayer cloudLayers[2];
    SCloudParams cloudParams[2];
    std::int32_t middleSlot = -1;
    std::int32_t middleMaskSlot = -1;
    std::int32_t maskSlot = -1;
    SFogLayer fogLayerA;
    SFogVolumeSet volumeSet;
    CPrimSprtGaussBlur blurSprite;
    CPrimSprt cloudSprites[2];

private:
    // True when the layer shows and the slot holds a shader to draw it with.
    [[nodiscard]] static bool LayerDraws(const SFogLayer& layer, std::int32_t slot);
    bool DrawLayer(const SFogLayer& layer, std::int32_t slot, bool masked);
    void DrawVolumeMask();
    void DrawBlurredMask();
    void DrawClouds();
};

// The scale-then-translate matrix of a fog volume (row vectors: the first three columns scaled,
// the translation in the last row).
[[nodiscard]] vhgl::S_MATRIX FogVolumeMatrix(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& scale);
