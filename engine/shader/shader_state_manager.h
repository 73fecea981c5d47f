// The shader state manager: the one holder of the shader constants every shader shares
// (transforms, material colours, lights, fog, camera and the 44 common parameters). Shaders tell
// it which shader is current and which programs a pass uses; the scene hands it the pass
// environment; model drawing writes transforms and colours. It binds its blocks to each program
// the device switches to, derives light arrays, fog vectors and combined matrices, and uploads
// what changed before each draw. There is one per process.
#pragma once

#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CShader;
class CShaderFile;
class IScenePassListener;
class IMemoryAllocator;
struct S_BINDING_TABLE;

// The fog description a scene pass carries (88 bytes).
struct S_FOG_PARAM {
    float color[4];
    std::int32_t mode;  // 0 no fog
    float start;
    float end;
    float params[9];  // scattering terms
    float middle;
    float blend;
    float color2[4];
};
static_assert(sizeof(S_FOG_PARAM) == 88);

// Light groups and their record sizes: directional (direction at 0, colour at 16), point
// (position 0, colour 16, ambient 32, attenuation 48), spot (position 0, direction 16, colour 32,
// ambient 48, attenuation 64, cone 80), hemisphere (direction 0, colour 16, ambient 32).
inline constexpr std::uint32_t kLightGroupCount = 4;
inline constexpr std::uint32_t kLightRecordBytes[kLightGroupCount] = {32, 64, 96, 48};

// What the scene hands over for a pass.
struct S_PASS_ENVIRONMENT {
    std::uint32_t lightCounts[kLightGroupCount] = {};
    const void* lights[kLightGroupCount] = {};
    float ambient[4] = {};
    S_FOG_PARAM fog = {};
    const S_CAMERA* camera = nullptr;
    IScenePassListener* listener = nullptr;  // the shadow mapper of the pass, or null
};

// The drawn item the accessories read: the object's world matrix as three rows of four (row r
// gives output coordinate r; columns 0 to 2 are the local axes in world space, column 3 the
// position) and the view-projection of the pass being drawn (the light's in a shadow pass).
struct S_SHADER_DRAW_ITEM {
    float world[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    S_MATRIX passMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

class CShaderStateManager final : public CSafeResource {
public:
    // Drops the device reference, clears the process-wide pointer when it is this one and frees
    // the manager.
    void OnLastRelease() override;

    // The blocks by slot: 0 transform, 1 material, 2 lighting, 3 eye, 4 common, 5 light arrays,
    // 6 the current shader's own block, 7-10 its extra blocks.
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK* Block(std::uint32_t slot) const;
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& Transform() const { return *blocks_[0]; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& Material() const { return *blocks_[1]; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& Lighting() const { return *blocks_[2]; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& Eye() const { return *blocks_[3]; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& Common() const { return *blocks_[4]; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK& LightArrays() const { return *blocks_[5]; }

    [[nodiscard]] CDX9GraphicsDevice* GetDevice() const { return device_; }
    [[nodiscard]] CShader* GetCurrentShader() const { return currentShader_; }
    [[nodiscard]] const S_PASS_ENVIRONMENT* GetPassEnvironment() const { return passEnvironment_; }
    // Whether a pass set its environment (GetPassEnvironment gives the manager's own otherwise).
    [[nodiscard]] bool HasPassEnvironment() const { return passEnvironment_ != &defaultEnvironment_; }
    // The camera of the current pass (a cleared one before any pass).
    [[nodiscard]] const S_CAMERA& CurrentCamera() const {
        return passEnvironment_ != nullptr && passEnvironment_->camera != nullptr ? *passEnvironment_->camera
                                                                                : defaultCamera_;
    }
    // The item being drawn (the caller keeps it alive while it is current); an identity item
    // when none is set.
    void SetDrawItem(const S_SHADER_DRAW_ITEM* item) { drawItem_ = item; }
    [[nodiscard]] const S_SHADER_DRAW_ITEM& GetDrawItem() const {
        return drawItem_ != nullptr ? *drawItem_ : defaultDrawItem_;
    }
    [[nodiscard]] std::uint32_t GetMainLightGroup() const { return mainLightGroup_; }
    [[nodiscard]] std::uint32_t GetFogKind() const { return fogKind_; }
    [[nodiscard]] std::uint32_t GetFogMode() const { return fogMode_; }
    void SetFogKindAndMode(std::uint32_t kind, std::uint32_t mode) {
        fogKind_ = kind;
        fogMode_ = mode;
    }
    [[nodiscard]] const std::uint8_t* LightTotals() const { return lightTotals_; }
    [[nodiscard]] std::int16_t (*BlendCache())[2] { return blendCache_; }
    // The value store's bone palette (384 float4).
    [[nodiscard]] float (*Palette())[4] { return mL2W_; }

    void SetCurrentShader(CShader* shader);
    void SetUserBlock(std::uint32_t slot, S_SHADER_PARAMETER_BLOCK* block);
    void SetMainLightGroup(std::uint32_t group);
    void SetBlendWeightCount(std::uint32_t n);
    // value: four 4-bit fields (diffuse, ambient, specular, emissive); colors: four float4.
    void ApplyMaterialFlags(std::uint32_t value, const float colors[4][4]);
    // cDiff = baseColour x colour when it changed.
    void SetMaterialColorScale(const float color[4]);
    void SetAmbientScale(const float color[4]);
    void SetPassEnvironment(const S_PASS_ENVIRONMENT* environment);
    void SetSecondLights(std::uint32_t group, std::uint32_t count, const void* records);
    void SetShaderContextFog(const S_FOG_PARAM& fog);
    // The context's fog switch (on at first): off, no draw is fogged whatever the pass's fog; the
    // pass's fog is applied again at once.
    void SetFogAllowed(bool on);
    [[nodiscard]] bool IsFogAllowed() const { return fogAllowed_ != 0; }
    void RequestShadowSampling(std::uint32_t mode);
    void ApplyShadowSampling();
    void RequestShadowPlane(float nearDistance, float farDistance);
    void SetShadowPlane();
    // Palette entry `index` (three float4) from the matrix's upper 4 x 3, marked changed.
    void SetShaderMatrixParameter(std::uint32_t index, const S_MATRIX& matrix);
    // The previous frame's palette (three float4 per bone, at most 128) copied into the manager's
    // own rows and bound as mL2WPrev, changed over its 3 x bones registers.
    void SetPreviousPalette(const float* rows, std::uint32_t bones);
    // Rows of the bone palette (four floats each, at most its 384) written from row 0 on and
    // marked changed.
    void SetPaletteRows(const float (*rows)[4], std::uint32_t rowCount);

    // The programs of a pass: binds the blocks (unless nothing changed) and sets the device's
    // program.
    void SetVertexProgram(const S_BINDING_TABLE* binding);
    void SetPixelProgram(const S_BINDING_TABLE* binding);
    [[nodiscard]] const S_BINDING_TABLE* VertexBinding() const { return vertexBinding_; }
    [[nodiscard]] const S_BINDING_TABLE* PixelBinding() const { return pixelBinding_; }
    // The slots a program of that library needs for the manager's blocks.
    [[nodiscard]] std::uint32_t VertexSlotCount(const CShaderFile* file) const;
    [[nodiscard]] std::uint32_t PixelSlotCount(const CShaderFile* file) const;
    // Enters the transform, material, lighting, eye and common blocks into a new binding table.
    bool BindBlocks(S_BINDING_TABLE& binding, bool isPixel, const CShaderFile* file) const;

    // Packs the pass and second lights into litDir .. litCos, each group up to its capacity,
    // and writes them to both programs.
    void PackLights(const std::uint32_t capacities[kLightGroupCount]);
    void CommitAll();
    void CommitVertexTables();
    void CommitPixelTables();

private:
    friend CShaderStateManager* GetShaderStateManager(CDX9GraphicsDevice* device, IMemoryAllocator* allocator);
    CShaderStateManager() = default;
    ~CShaderStateManager() override;
    bool Build();
    void SetCountParameter(std::uint32_t group);
    void UpdateDerivedMatrices();
    void UpdateScattering();
    void SetProgram(const S_BINDING_TABLE* binding, bool pixel);

    CDX9GraphicsDevice* device_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    CShader* currentShader_ = nullptr;
    const S_BINDING_TABLE* vertexBinding_ = nullptr;
    const S_BINDING_TABLE* pixelBinding_ = nullptr;
    const S_PASS_ENVIRONMENT* passEnvironment_ = nullptr;
    S_SHADER_PARAMETER_BLOCK* blocks_[6] = {};
    S_SHADER_PARAMETER_BLOCK* userBlocks_[5] = {};
    std::uint32_t mainLightGroup_ = 0;
    std::uint32_t shadowSampling_ = 0;
    std::uint32_t reserved32_ = 32;
    float shadowNear_ = 0.0f;
    float shadowFar_ = 0.0f;
    std::uint32_t secondCounts_[kLightGroupCount] = {};
    const void* secondLights_[kLightGroupCount] = {};
    std::uint8_t fogAllowed_ = 1;
    std::uint8_t scatterDirty_ = 0;
    std::uint8_t skyFromHemisphere_ = 1;
    std::uint8_t rebindVertex_ = 1;
    std::uint8_t rebindPixel_ = 1;
    std::uint32_t fogKind_ = 0;
    std::uint32_t fogMode_ = 1;
    S_FOG_PARAM fog_ = {};
    std::uint32_t materialFlags_ = 0;
    std::uint8_t lightTotals_[kLightGroupCount] = {};
    std::int16_t blendCache_[7][2] = {};
    S_CAMERA defaultCamera_ = {};
    S_PASS_ENVIRONMENT defaultEnvironment_ = {};
    const S_SHADER_DRAW_ITEM* drawItem_ = nullptr;
    S_SHADER_DRAW_ITEM defaultDrawItem_ = {};
    // The value store.
    float mL2W_[384][4] = {};
    float mL2WPrev_[384][4] = {};
    float mW2P_[16] = {};
    float mW2S_[4][16] = {};
    float mP2S_[4][16] = {};
    float mL2P_[16] = {};
    float mL2WT_[16] = {};
    float mWV_[16] = {};
    float texIdx_[8] = {};
    float texBlend_[21][4] = {};
    float scat_[4][4] = {};
    float wmask_[8] = {};
    float baseColour_[4] = {1, 1, 1, 1};
    float diffuseScale_[4] = {1, 1, 1, 1};
    float ambientScale_[4] = {1, 1, 1, 1};
    alignas(16) std::uint8_t storage_[6][ParameterBlockBytes(kCommonParameterCount)] = {};
};

// The process-wide manager with one more reference, made on first use (null allocator: the
// system's current one); null when it cannot be made.
[[nodiscard]] CShaderStateManager* GetShaderStateManager(CDX9GraphicsDevice* device, IMemoryAllocator* allocator);
// The process-wide manager without a reference, or null.
[[nodiscard]] CShaderStateManager* PeekShaderStateManager();
// Tests: destroys the process-wide manager whatever its references, so that a test that kept one
// leaves the next a fresh start.
void ResetShaderStateManager();
// Palette entry `index` of a staging area of 384 float4 as the three columns of the matrix's
// upper 4 x 3: (m00, m10, m20, m30), (m01, ...), (m02, ...). Nothing is marked.
void WritePaletteMatrix(float (*palette)[4], std::uint32_t index, const S_MATRIX& matrix);

}  // namespace vhgl
