// The water shaders: a shader for water surfaces that turns the pass's lights, the water's colour
// and opacity and a refractive index into the constants of a simple underwater light model (sun
// light entering through the surface by Fresnel transmission and fading per colour channel with
// depth, ambient light entering with a fixed transmission) and the Fresnel reflection colours.
// Stream water scrolls its texture coordinates at a speed; calm water moves with a cyclic phase.
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/system/math_types.h"

namespace vhgl {

class CCamera;
class CDX9GraphicsDevice;
class CDX9TexContext;
struct S_CAMERA;
struct S_DX9_GD_TEX_CTX;

// The base parameters (15), the block every water shader shares (wtDRange), and the two
// subclasses' nodes after the base's (first index 15, two entries each).
extern const S_PARAMETER_RANGE kWaterDeclaration;
extern const S_PARAMETER_RANGE kWaterDRangeDeclaration;
extern const S_PARAMETER_RANGE kStreamWaterDeclaration;
extern const S_PARAMETER_RANGE kCalmWaterDeclaration;
// The texture-parameter kind of the water texture.
inline constexpr std::uint32_t kWaterTextureKind = 6;

// The float of a texture's tagged block 0 when its first word has bit 0 set, else 1.
[[nodiscard]] float GetTextureRgbScale(const CDX9GraphicsDevice* device, const CDX9TexContext* context);

class CWaterShaderBase : public CShader {
public:
    enum : std::uint32_t {
        kCol0 = 0, kCol1, kCol2, kFad, kFDif, kFAmb, kF0, kF1, kW2T, kW2E, kAmp, kRGBS, kRfIdx, kDep, kRfCol
    };
    ~CWaterShaderBase() override;
    // Unbinds device stages 0 and 1, then the base.
    void Deactivate() override;
    bool Commit() override;
    // Kind 6 takes the water texture; the others go to the base.
    void SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) override;
    // Joins (or makes) the shared wtDRange block and writes the defaults.
    bool Validate() override;
    // Words 0-2 equal, word 3 zero in both or in neither.
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;

    [[nodiscard]] std::int32_t Word(std::uint32_t i, const std::uint8_t* block = nullptr) const;
    void SetWord(std::uint32_t i, std::int32_t value);

    S_MATRIX worldToEye{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    S_MATRIX worldToTexture{};
    CDX9TexContext* waterTexture = nullptr;  // referenced
    const S_DX9_GD_TEX_CTX* waterContext = nullptr;
    CDX9TexContext* secondTexture = nullptr;  // referenced
    S_SHADER_PARAMETER_BLOCK* waterBlock = nullptr;  // referenced
    float rgbScale = 1.0f;

protected:
    // The water textures into elements r and r + 1, then the stream's or calm water's into r + 2
    // and r + 3 (r = the sampler register count).
    void AssignExtraStages(const S_DX9_GD_TEX_CTX* first, const S_DX9_GD_TEX_CTX* second);

private:
    void ComputeFresnel(S_SHADER_PARAMETER_BLOCK& block);
    void ComputeLightModel(S_SHADER_PARAMETER_BLOCK& block);
};

// The stream and calm water's texture pack: one context held twice, its entries 0 and 1.
struct S_WATER_PACK {
    CDX9TexContext* extraTexture0 = nullptr;
    CDX9TexContext* extraTexture1 = nullptr;
    const S_DX9_GD_TEX_CTX* extraContext0 = nullptr;
    const S_DX9_GD_TEX_CTX* extraContext1 = nullptr;
};

class CStreamWaterShader : public CWaterShaderBase {
public:
    enum : std::uint32_t { kTrs = 15, kSpd = 16 };
    ~CStreamWaterShader() override;
    bool Commit() override;
    bool Validate() override;
    S_WATER_PACK pack;
};

class CCalmWaterShader2 : public CWaterShaderBase {
public:
    enum : std::uint32_t { kTrs = 15, kCyc = 16 };
    ~CCalmWaterShader2() override;
    bool Commit() override;
    bool Validate() override;
    S_WATER_PACK pack;
};

// The game's setters: the water texture (null clears the context), and the pack of a stream or
// calm water shader (the second form also replaces the old pack entries among its stages).
void SetWaterTexture(CWaterShaderBase& shader, CDX9TexContext* texture);
void SetWaterPackTextures(CWaterShaderBase& shader, S_WATER_PACK& pack, CDX9TexContext* context);
void ReplaceWaterPackTextures(CWaterShaderBase& shader, S_WATER_PACK& pack, CDX9TexContext* context);
// A mirror camera for planar reflections about the plane y = waterHeight.
void SetReflectionCamera(CCamera& camera, const S_CAMERA& source, float waterHeight, float fovScale);

}  // namespace vhgl
