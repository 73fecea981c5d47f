// The map's two cloud layers: a drifting cloud plane close over the land, drawn only while the
// camera is near the ground, and one large quad high over the whole map, drawn only from the
// farthest distances.
//
// The plane is the engine's cloud plane: 32 x 32 cells of 25,000 units, two layers of the cloud
// texture (the second tiled eight times), tinted between two colours and centred on the map.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CCloudPlane;
class CDX9GraphicsDevice;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

inline constexpr int kCloudTextureEntry = 497;
// The plane's grid and extent.
inline constexpr std::uint32_t kCloudPlaneCells = 32;
inline constexpr float kCloudPlaneCellSize = 25000.0f;
inline constexpr float kCloudPlaneCorner = -400000.0f;
inline constexpr float kCloudLandDistance = 320000.0f;
inline constexpr float kCloudBattleDistance = 100000.0f;
inline constexpr float kCloudLandHeight = 9900.0f;
inline constexpr float kCloudBattleHeight = 2500.0f;
// The second layer's tiling over the plane (the first is tiled once).
inline constexpr float kCloudSecondLayerTiling = 8.0f;
// The farthest camera the plane is drawn for: the zoom distance on the map, the eye's distance to
// the point it looks at on a battle stage.
inline constexpr float kCloudLandDrawDistance = 48000.0f;
inline constexpr float kCloudBattleDrawDistance = 10000.0f;

// The twelve values the environment's current set gives the clouds every frame, in its order.
struct SCloudValues {
    float colorA[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float colorB[4] = {0.7f, 0.75f, 0.8f, 1.0f};
    float colorMix = 0.5f;
    float windSpeed = 0.3f;
    float spare = 0.3f;
    // 0 until the first update; then the plane's height for the map shown.
    float planeHeight = 0.0f;
};
static_assert(sizeof(SCloudValues) == 12 * sizeof(float));

// Whether the near cloud plane is drawn for the camera.
[[nodiscard]] bool CloudPlaneShown(bool battleStage, float zoomDistance, float eyeTargetDistance);

class CCloud : public CStageBase {
public:
    CCloud();
    virtual ~CCloud();

    // The pointers kept and the texture loaded. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // The cloud plane made again with the season's texture (nothing in a season above 3).
    void LoadTexture();
    void LoadTextureForSeason(int season);
    // The environment's twelve values.
    void SetValues(const std::array<float, 12>& values);
    // The stage's frame: the layers' drift, the plane's values and its own step.
    void Update(float step);
    // The plane's tint, cover, place on the map and height.
    void ApplyParameters();
    void Draw(vhgl::CDX9GraphicsDevice* device);
    // The plane given back (the device's loss, the stage's release).
    void ReleasePlane();
    void Release();

    CStageDesc* desc = nullptr;
    CStageResource* resources = nullptr;
    vhgl::CCloudPlane* plane = nullptr;
    SCloudValues values;

private:
    [[nodiscard]] bool BattleStage() const;

    bool setUp_ = false;
};

class CFarCloud : public CStageBase {
public:
    CFarCloud();
    virtual ~CFarCloud();

    // The pointers kept, the declaration and the stream made, visible. True.
    bool Create(CStageDesc& desc, CStageResource& resources);
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();

    // The quad's world matrix: over the whole map, deeper on a window no wider than 4:3.
    [[nodiscard]] vhgl::S_MATRIX WorldMatrix() const;

    CStageDesc* desc = nullptr;
    CStageResource* resources = nullptr;
    vhgl::CDX9VertexDeclaration* vertexDeclaration = nullptr;
    vhgl::CDX9VertexStream* vertexStream = nullptr;
    // Set every frame by the stage: the camera is far enough out.
    std::uint8_t visible = 0;

private:
    bool setUp_ = false;
};
