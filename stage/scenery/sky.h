// What lies behind the map: the sky dome turned toward the sun, a haze dome over the horizon, the
// screen's background in two bands and the sun's three sprites.
//
// The dome is a unit sphere of 73 rings of 37 vertices from the zenith down to 60 degrees below
// the horizon, scaled by the stage's dome size and kept near the map's middle while the eye moves
// over it. Its texture (one of the nature-sky pack's, by the sky state) runs five times round and
// fades from the horizon's row to the zenith's over the first ten degrees. The haze dome is the
// same mesh a little smaller, untextured and fogged, opaque at and below the horizon and clear
// from two degrees up. The sun's sprites sit on the dome at the environment's sun elevation, in
// the direction the main light comes from.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
struct SStageSunParams;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

inline constexpr std::uint32_t kSkyDomeRings = 73;
inline constexpr std::uint32_t kSkyDomeColumns = 37;
inline constexpr std::uint32_t kSkyDomeVertexCount = kSkyDomeRings * kSkyDomeColumns;  // 2,701
inline constexpr std::uint32_t kSkyDomeIndexCount = 10510;
inline constexpr std::int32_t kSkyStateCount = 8;
// A sky state's texture index that names no texture.
inline constexpr std::int32_t kSkyNoTexture = 0x7FFFFFFF;
inline constexpr std::uint32_t kSunSprites = 3;
// Above this camera distance the land map shows no dome; a battle map none beyond this distance
// from the eye to the point it looks at.
inline constexpr float kSkyLandDomeDistance = 173990.0f;
inline constexpr float kSkyBattleDomeDistance = 10000.0f;
inline constexpr std::uint32_t kSkyBackgroundVertices = 8;
// The texture packs of the sun (sprite 0) and of its two companions.
inline constexpr int kSunEntry = 502;
inline constexpr int kSunSubEntry = 503;

// A vertex of the dome and of the sun's sprites: the position on the unit sphere and the texture
// coordinate in half floats.
struct SSkyVertex {
    float position[3];
    std::uint16_t uv[2];
};
static_assert(sizeof(SSkyVertex) == 16);

// What the dome is drawn with: its colour and the nature-sky texture (kSkyNoTexture: none).
struct SSkyState {
    std::array<float, 4> color{};
    std::int32_t texture = 0;
};

// A sky state's dome colour and texture, and its haze colour; an index outside 0-7 gives state 0.
[[nodiscard]] SSkyState SkyStateDome(std::int32_t index);
[[nodiscard]] std::array<float, 4> SkyStateHaze(std::int32_t index);

// The elevation of ring i (0 the zenith, 72 sixty degrees down), radians.
[[nodiscard]] float SkyDomeElevation(std::uint32_t ring);
// The dome's 2,701 vertices and their horizon colours (white, the haze's alpha in the top byte).
void BuildSkyDomeVertices(SSkyVertex* vertices, std::uint32_t* horizonColors);
// The dome's one triangle strip; the count written (10,510).
std::uint32_t BuildSkyDomeIndices(std::uint16_t* indices);

// A sun sprite's height in degrees: its size, sprite 1 squeezed as the view looks down and as the
// sun climbs; 0 to 80.
[[nodiscard]] float SunSpriteHeight(std::uint32_t sprite, const SStageSunParams& sun, const vhgl::S_VECTOR4& eye,
                                    const vhgl::S_VECTOR4& target);
// A sprite's four corners on the unit sphere (rows top and bottom, columns left and right), w and h
// wide and high in degrees, centred on the elevation (degrees) straight ahead (+z).
void BuildSunSpriteVertices(SSkyVertex out[4], float width, float height, float elevation);

class CSky : public CStageBase {
public:
    CSky();
    virtual ~CSky();

    // The dome, the background and the sun built (the sun's textures loaded). True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // One of the eight sky states blended in (an index above 7 is ignored).
    void SetSkyState(int index);
    // The stage's frame: a pending blend advanced, the background placed.
    void Update();
    // The dome, the haze and the sun, in the reflection's variant or the main pass's.
    void Draw(vhgl::CDX9GraphicsDevice* device, bool reflection);
    // The main pass only, after Draw.
    void DrawBackground(vhgl::CDX9GraphicsDevice* device);
    void Release();
    // The device's loss and reset: the streams dropped and made again (the sun's textures kept);
    // false when the dome's or the background's cannot be made.
    void ReleaseDeviceResources();
    bool RecreateDeviceResources();

    // Whether the dome is drawn for the camera as it is now.
    [[nodiscard]] bool DomeInView() const;
    // The background's eight vertices as the last update placed them.
    struct SBackgroundVertex {
        float position[3];
        std::uint32_t color;
    };
    [[nodiscard]] const std::array<SBackgroundVertex, kSkyBackgroundVertices>& BackgroundVertices() const {
        return background_;
    }

    // The dome's size: the land map's or a battle map's, set by the stage.
    float horizontalScale = 0.0f;
    float verticalScale = 0.0f;
    float domeHeight = 0.0f;

    std::int32_t currentIndex = 0;
    std::int32_t targetIndex = -1;
    float blend = 0.0f;
    SSkyState current{};
    SSkyState target{};

    std::uint32_t domeVertexCount = 0;
    std::uint32_t domeIndexCount = 0;
    std::uint32_t backgroundVertexCount = 0;
    std::array<vhgl::CDX9TexContext*, kSunSprites> sunPacks{};
    // Written by each dome draw: the sprites' world matrices.
    std::array<vhgl::S_MATRIX, kSunSprites> sunMatrices{};

private:
    bool BuildDome();
    bool BuildDomeIndices();
    bool CreateBackgroundStream();
    bool BuildSun(bool load);
    void ReleaseSun();
    void ReleaseStreams();
    void UpdateBackground();
    void DrawDome(vhgl::CDX9GraphicsDevice* device, const SSkyState& state, bool haze);
    void DrawSun(vhgl::CDX9GraphicsDevice* device, bool reflection);
    void WriteSunSprite(std::uint32_t sprite, float width, float height, float elevation);

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    vhgl::CDX9VertexDeclaration* domeDeclaration_ = nullptr;
    vhgl::CDX9VertexStream* domeVertices_ = nullptr;
    vhgl::CDX9VertexStream* plainColors_ = nullptr;
    vhgl::CDX9VertexStream* horizonColors_ = nullptr;
    vhgl::CDX9IndexStream* domeIndices_ = nullptr;
    vhgl::CDX9VertexDeclaration* backgroundDeclaration_ = nullptr;
    vhgl::CDX9VertexStream* backgroundStream_ = nullptr;
    std::array<SBackgroundVertex, kSkyBackgroundVertices> background_{};
    std::array<vhgl::CDX9VertexStream*, kSunSprites> sunVertices_{};
    std::array<vhgl::CDX9VertexStream*, kSunSprites> sunColors_{};
    std::array<vhgl::CDX9IndexStream*, kSunSprites> sunIndices_{};
    bool setUp_ = false;
};

// The stage's dome size: 380,000 across and 450,000 high on the land map, 100,000 and 120,000 on a
// battle map.
void SetSkyScales(CSky& sky, bool battleMap);
