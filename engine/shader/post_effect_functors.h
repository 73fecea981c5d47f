// The built-in post-effect functors: plain passes (once, texture switching, several targets,
// brightness and contrast, colour correction, the depth-of-field merge), the five-level glare,
// the star and anamorphic star, the lens flare and the hexagonal depth of field.
#pragma once

#include <cstdint>

#include "engine/shader/post_effect.h"

namespace vhgl {

// Declares the functors that drive the built-in effects, together with the state each one keeps
// from call to call. The simple ones derive from CPostEffectFunctorDefault and replace single
// steps such as Prepare, Draw, Finish or DeriveValues, while the glare and depth-of-field merge
// replace the whole Run and create textures of their own. The star family derives from
// CPostEffectFunctor through a shared base that supplies work textures and a line pass. Non-final
// bases expose virtual hooks for the final target, the work texture count and the blend override,
// so a subclass can redirect output without rewriting the passes.
class CPostEffectFunctorOnce final : public CPostEffectFunctorDefault {
public:
    bool Prepare(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool Finish(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    void Reset() override;
    std::uint8_t done = 0;
};

class CPostEffectFunctorSwitchTex final : public CPostEffectFunctorDefault {
public:
    void SetArguments(const float* arguments) override;
    bool Finish(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    void Reset() override;
    // Texture keys in the shader tables are indices below a 16-bit count, so this initial value
    // lies outside the range such a key can take.
    std::int32_t keyA = 0x7FFFFFFF;
    std::int32_t keyB = 0x7FFFFFFF;
    std::uint8_t parity = 0;
};

class CPostEffectFunctorMRT final : public CPostEffectFunctorDefault {
public:
    void SetArguments(const float* arguments) override;
    bool Draw(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool Prepare(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool Finish(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    std::int32_t count = 0;
    // BeginPass refuses more than four targets at once, which bounds how many targets a Draw here
    // can hand over.
    std::int32_t keys[3] = {0x7FFFFFFF, 0, 0};
    std::uint8_t saved[4][2] = {};
};

class CBrightnessAndContrastFunctor final : public CPostEffectFunctorDefault {
protected:
    // ApplyContainer copies a value only while its changed flag is set, so a value derived here
    // reaches the program only if it is marked as changed in the container.
    void DeriveValues(CPostEffectParamContainer* container) override;
};

class CImageBasedColorCorrectFunctor final : public CPostEffectFunctorDefault {
protected:
    void DeriveValues(CPostEffectParamContainer* container) override;
};

class CPostEffectFunctorDOFMerge final : public CPostEffectFunctorDefault {
public:
    ~CPostEffectFunctorDOFMerge() override;
    bool Run(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool CreateResources(CPostEffect* effect, CPostEffectShader* shader, IPostEffectTextureCreator* creator,
                         CDX9GraphicsDevice* device) override;
    std::int32_t current = 0;
    // Raw pointers release nothing by themselves; a reference stored here has to be dropped
    // explicitly, and the destructor is the last chance to do so.
    CDX9Texture* weights[2] = {};
    std::uint8_t savedColor = 0;
    std::uint8_t savedAlpha = 0;
};

// The eight slots form four pairs: 0 and 1 are the source and target of the downsample, 2 and 3
// those of filter 1, and so on up to 6 and 7 for filter 3. The struct has no destructor, so any
// reference held in it has to be released by the class that owns the level.
struct S_PE_GLARE_LEVEL {
    CDX9Texture* textures[8] = {};  // (source, target) of the downsample and of filters 1-3
    std::int32_t keys[8] = {};
};

class CPostEffectFunctorMGF final : public CPostEffectFunctorDefault {
public:
    ~CPostEffectFunctorMGF() override;
    bool Run(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool CreateResources(CPostEffect* effect, CPostEffectShader* shader, IPostEffectTextureCreator* creator,
                         CDX9GraphicsDevice* device) override;
    // Five levels of eight slots give 40 texture pointers, all null until resources exist, so code
    // that walks them must accept null.
    S_PE_GLARE_LEVEL levels[5];
    CDX9Texture* finalTarget = nullptr;
};

// What the star, anamorphic star and hexagonal functors share: two pooled work textures.
class CPostEffectFunctorStarCommon : public CPostEffectFunctor {
public:
    ~CPostEffectFunctorStarCommon() override;
    [[nodiscard]] virtual bool FinishRun(CPostEffectParamContainer* container, CPostEffectShader* shader);
    // The base and its subclasses meet in this hook: a subclass can choose a different final
    // texture per line while the three passes of the line stay the same.
    [[nodiscard]] virtual CDX9Texture* GetFinalTarget(std::uint32_t line, CPostEffectShader* shader);
    [[nodiscard]] virtual std::uint32_t GetWorkTextureCount();
    // The shader drops its blend override in EndPass, so one meant for several passes has to be
    // set again for each of them.
    virtual void SetBlendOverride(CPostEffectShader* shader, std::uint8_t alphaBlend, std::uint32_t blendWord);

protected:
    bool CreateWorkTextures(std::int32_t sourceKey, IPostEffectTextureCreator* creator);
    // One of the three passes of a line: eight offsets and weights, the merge weight.
    bool LinePass(CPostEffectParamContainer* container, CDX9GraphicsDevice* device, CPostEffectShader* shader,
                  std::uint32_t p, std::uint32_t line, CDX9Texture* target, CDX9Texture** currentSource,
                  const S_VECTOR4* offsets, const S_VECTOR4* weights, float merge);
    // Eight slots are available although the base itself works with two, so a subclass that
    // reports more work textures has to stay within eight.
    CDX9Texture* work_[8] = {};
    std::int32_t sourceKey_ = 0;
    std::int32_t pingPong_ = 0;
};

class CPostEffectFunctorRenderStarBase : public CPostEffectFunctorStarCommon {
public:
    bool Run(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool CreateResources(CPostEffect* effect, CPostEffectShader* shader, IPostEffectTextureCreator* creator,
                         CDX9GraphicsDevice* device) override;
    void SetArguments(const float* arguments) override;
    std::uint32_t maxLines = 4;
    std::uint32_t lines = 4;
    float length = 1.0f;
    float attenuation = 0.95f;
    float inclination = 25.0f;
    // The first line's offsets of each pass, kept for inspection.
    S_VECTOR4 lastOffsets[3][4] = {};
};

class CPostEffectFunctorRenderAnamorphicStarBase : public CPostEffectFunctorStarCommon {
public:
    bool Run(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool CreateResources(CPostEffect* effect, CPostEffectShader* shader, IPostEffectTextureCreator* creator,
                         CDX9GraphicsDevice* device) override;
    void SetArguments(const float* arguments) override;
    float length = 1.0f;
    float attenuation[4] = {0.95f, 0.95f, 0.95f, 1.0f};
};

class CPostEffectFunctorRenderLensFlare final : public CPostEffectFunctor {
public:
    bool Run(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    void SetArguments(const float* arguments) override;
    std::int32_t sourceKey = 0;
};

// Unlike the star functors, which replace Run, this one keeps the default functor's Run and plugs
// into its Prepare, Draw and Finish steps. A subclass that overrides one of these three must
// therefore call the base version or take over its work.
class CPostEffectFunctorRenderHexDOFBase : public CPostEffectFunctorDefault {
public:
    ~CPostEffectFunctorRenderHexDOFBase() override;
    bool CreateResources(CPostEffect* effect, CPostEffectShader* shader, IPostEffectTextureCreator* creator,
                         CDX9GraphicsDevice* device) override;
    void SetArguments(const float* arguments) override;
    bool Draw(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool Prepare(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    bool Finish(CPostEffectParamContainer* c, CDX9GraphicsDevice* d, CPostEffectShader* s) override;
    [[nodiscard]] virtual bool FinishRun(CPostEffectParamContainer* container, CPostEffectShader* shader);
    [[nodiscard]] virtual CDX9Texture* GetFinalTarget(std::uint32_t direction, CPostEffectShader* shader);
    [[nodiscard]] virtual CDX9Texture* GetSecondFinalTarget(std::uint32_t direction, CPostEffectShader* shader);
    [[nodiscard]] virtual std::uint32_t GetWorkTextureCount();
    virtual void SetBlendOverride(CPostEffectShader* shader, std::uint8_t alphaBlend, std::uint32_t blendWord);

    // Same limit as in the star base: a work texture count above eight would not fit.
    CDX9Texture* work[8] = {};
    float inclination = 0.0f;
    float scale = 1.0f;
    std::int32_t sourceA = 0;
    std::int32_t sourceB = 0;
    std::int32_t secondTarget = 0;
    std::uint8_t saved[4] = {};
    // The offsets of each sub-draw's last Draw (direction x sub-pass), kept for inspection.
    S_VECTOR4 lastOffsets[3][2][4] = {};
};

// The bright-spot ghosts of the lens flare: scale and ARGB colour, in drawing order.
struct S_PE_LENS_GHOST {
    float scale;
    std::uint32_t color;
};
// Valid ghost indices run from 0 to 12. The constant is inline, so every source that includes the
// header shares one definition.
inline constexpr std::uint32_t kLensGhostCount = 13;
[[nodiscard]] const S_PE_LENS_GHOST& LensGhost(std::uint32_t index);
// The star colour of row r (0-2) and sample i (0-7).
[[nodiscard]] S_VECTOR4 StarColor(std::uint32_t row, std::uint32_t sample);

}  // namespace vhgl
