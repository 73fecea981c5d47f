// The shadow mapper: one shadow map with what it takes to draw casters into it and to let other
// shaders read it. It holds the shadow-map targets, the viewer's camera and the light of the frame,
// the focus state of the three focus modes (shadow_focus.h), the light view-projection they give,
// and its own small parameter block `sbias` with the depth-bias values.
//
// A scene attaches the mapper as its pass target: the first attachment opens the shadow pass
// (BeginShadowPass), the last detachment closes it (EndShadowPass), and while it is open the one
// shadow-pass cell names it, which the shadow-map shader reads. As the listener of a scene's pass it
// prepares every shadow-receiving shader in its Activate (SetupReceiver) and gives it the maps.
#pragma once

#include <cstdint>

#include "engine/scene/scene.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shadow_focus.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9Surface;
class CDX9Texture;
class CShader;
class CShaderStateManager;
class IMemoryAllocator;
struct S_DX9_GD_TEX_CTX;

// The format class of a texture's format code: 0, 1, 2, 3, 5 (a depth texture) or 0x7FFFFFFF.
inline constexpr std::int32_t kShadowFormatDepth = 5;
inline constexpr std::int32_t kShadowFormatOther = 0x7FFFFFFF;
[[nodiscard]] std::int32_t GetTargetFormatClass(std::uint32_t formatCode);
[[nodiscard]] std::int32_t GetTargetFormatClass(const CDX9Texture* texture);

// The cell that names the mapper whose shadow pass is open; one for all mappers.
[[nodiscard]] S_PASS_TARGET_OWNER& ShadowPassCell();

// The one-parameter declaration of the mapper's own block.
extern const S_PARAMETER_RANGE kShadowMapperDeclaration;
inline constexpr std::uint32_t kShadowBiasIndex = 0;  // sbias

class CShadowMapper final : public IScenePassTarget, public S_SHADOW_STATE {
public:
    CShadowMapper(IMemoryAllocator* creator, S_SHADER_PARAMETER_BLOCK* block);
    ~CShadowMapper() override;
    CShadowMapper(const CShadowMapper&) = delete;
    CShadowMapper& operator=(const CShadowMapper&) = delete;

    [[nodiscard]] bool IsThreadSafe() const override { return false; }
    // Destroys the mapper and frees its block through the allocator that made it.
    void OnLastRelease() override;

    // A colour map takes its depth surface; a depth texture map takes a colour surface of its size
    // in that place, drawn with its writes off (without one the bound back buffer bounds the pass).
    bool SetTargets(CDX9Texture* texture, CDX9Surface* depthSurface, std::uintptr_t ignored = 0);
    // As SetTargets, keeping the split masks.
    bool ReplaceTargets(CDX9Texture* texture, CDX9Surface* depthSurface, std::uintptr_t ignored = 0);

    // The focus slots (shadow_focus.h).
    bool ComputeFocusSlot() { return ComputeFocus(*this); }
    void BuildLightMatrixSlot() { BuildLightMatrix(*this); }
    [[nodiscard]] ShadowBoxTest GetCasterTestSlot(std::int32_t kind) const { return GetCasterTest(*this, kind); }
    [[nodiscard]] ShadowBoxTest GetReceiverTestSlot(std::int32_t kind) const { return GetReceiverTest(kind); }
    bool ResetFocusSlot() { return ResetFocus(*this); }

    // True when the caller must draw casters into the split now.
    bool BeginShadowPass(CDX9GraphicsDevice* device, std::uint32_t split);
    void EndShadowPass(CDX9GraphicsDevice* device);
    // Prepares a shadow-receiving shader (from its Activate).
    void SetupReceiver(CShader& shader);

    void SetLightBasis(float scale);
    // The light-view depth from a point 1000 above the viewer per shadow-texture coordinate.
    void ComputeSunPlane(float out[8], const S_MATRIX& textureMatrix) const;

    // ---- the pass-target and listener operations a scene calls
    bool BeginTarget(CDX9GraphicsDevice* device, std::uint32_t argument) override {
        return BeginShadowPass(device, argument);
    }
    void EndTarget(CDX9GraphicsDevice* device) override { EndShadowPass(device); }
    [[nodiscard]] const S_CAMERA& TargetCamera() const override { return setup.viewerCamera; }
    void OnPassBegin(CScene& scene) override { (void)scene; }
    void OnPassEnd(CScene& scene) override { (void)scene; }
    void SetupReceiverShader(CShader& shader) override { SetupReceiver(shader); }
    [[nodiscard]] const S_DX9_GD_TEX_CTX* ShadowMapContext(std::uint32_t i) const override {
        return i < 4 ? shadowMapContexts[i] : nullptr;
    }
    [[nodiscard]] const S_DX9_GD_TEX_CTX* JitterContext() const override;

    std::uint32_t clearFlags = 63;
    std::uint32_t splitCount = 1;
    std::uint32_t popFlags = 0;  // kept: the pushes and pops of this device take no flags
    std::int32_t formatClass = kShadowFormatOther;
    float receiverRegisters[3][4] = {};
    S_VECTOR4 axisA{1, 0, 0, 0};
    S_VECTOR4 axisB{0, 0, 1, 0};
    S_VECTOR4 lightVector{0, 1, 0, 0};
    float basisScale = 1.0f;
    float filterRadius = 1.0f;
    float lightVectorW = 1000.0f;
    std::int32_t sampleCount = 12;
    std::uint8_t depthParamsDirty = 0;
    S_SHADER_PARAMETER_BLOCK* shadowParams = nullptr;
    CDX9Texture* jitterTexture = nullptr;  // referenced; set by its owner
    IMemoryAllocator* allocator = nullptr;
    const S_DX9_GD_TEX_CTX* shadowMapContexts[4] = {};
    CDX9Surface* depthSurfaces[4] = {};
    CDX9Texture* shadowTextures[4] = {};
    CDX9Texture* heldTextures[4] = {};
    CDX9Texture* extraTargets[4] = {};
    std::uint32_t extraTargetCount = 0;
    std::uint32_t clearMask = 0;
    float savedSlopeBias = 0.0f;
    float savedDepthBias = 0.0f;
    std::uint32_t savedAlphaRef = 0;
    std::uint32_t savedAlphaFunc = 0;
    std::uint8_t savedBiasEnable = 0;
    std::uint8_t savedWriteMask = 0;
    std::uint8_t savedAlphaWriteMask = 0;
    std::uint8_t depthTextureMode = 0;
    float slopeScale = 0.0f;
    float depthBias = 0.0f;
    float biasDistance = -1.0f;

private:
    void InstallTargets(CDX9Texture* texture, CDX9Surface* depthSurface);
    bool BeginDepthTexturePass(CDX9GraphicsDevice* device, CDX9Surface* const* targets, std::uint32_t count,
                               bool clearDue, bool drawDue);
    bool BeginColorPass(CDX9GraphicsDevice* device, CDX9Surface* const* targets, std::uint32_t count, bool clearDue,
                        bool drawDue);
};

// The mapper and its parameter block in one allocation (null allocator: the system's default
// one); null when the allocation fails.
[[nodiscard]] CShadowMapper* CreateShadowMapper(IMemoryAllocator* allocator, const S_PARAMETER_RANGE* declaration);
// slopeScale and depthBias stored, the distance bias off, sbias = (slopeScale / 2, depthBias, z, w).
void SetDepthBias(CShadowMapper& mapper, float slopeScale, float depthBias);
// mW2S = T; mP2S element i = inverse(view) x T for i < count.
void SetShadowTextureMatrices(CShaderStateManager& manager, const S_MATRIX& textureMatrix, std::uint32_t count);
void SetShadowSampleCount(CShaderStateManager& manager, std::int32_t count);

}  // namespace vhgl
