// The programmable effect shader: draws the records of a built effect display list with the
// passes of a shader library, one pass per command type. It binds the soft-particle depth texture
// and the distortion scene copy to the types that sample them, separates strips through the
// stencil buffer, draws mesh particles instanced and uploads the scene's lights and fog. The game
// wraps it in the library's decorator (CreateEffectShader).
#pragma once

#include <cstdint>

#include "engine/effect/effect_draw_pass.h"
#include "engine/effect/effect_mesh.h"
#include "engine/scene/camera.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"

namespace vhgl {

class CDX9IndexStream;
class CDX9Texture;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CShaderFile;
template <class T>
class CShaderDecorator;

// The stencil-aware draw of a plain record whose texture and blend are bound (the alpha test as
// the plain draw): record stencil mode 0 draws plainly, 1 marks the range through the stencil
// reference, 2 and 3 draw the strip quad by quad against it. Returns the stencil reference for
// the next record.
std::uint32_t DrawStencilRecord(S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record,
                                std::uint32_t reference, std::uint32_t stencilMask);
// The reference that follows r inside the mask: r runs through the non-zero values of the mask.
[[nodiscard]] constexpr std::uint32_t NextStencilReference(std::uint32_t r, std::uint32_t mask) {
    return ((r == mask ? 0u : r) - mask) & mask;
}
// The first reference of a stencil mode.
[[nodiscard]] constexpr std::uint32_t FirstStencilReference(std::uint32_t mode) { return mode & ~(mode << 1); }

// How a command type draws through the programmable shader.
enum class EEffectDraw : std::uint8_t {
    Nothing,
    Plain,
    TwoFirstHalf,     // two textures, blend from the first half of the table
    TwoSecondHalf,    // two textures, blend from the second half
    Three,            // three textures
    OneNoState,       // distortion: one texture, blend and alpha as the type set them
    TwoNoState,       // the same with a second texture
    TwoNoStateFurther,  // the second texture at the further sampler
    TwoPass,          // passes 32 and 33
    InstancedOne,
    InstancedTwo,
    InstancedTwoFurther,
    InstancedThree,
};

struct S_EFFECT_COMMAND {
    EEffectDraw draw;
    std::uint8_t sceneCopy;   // refresh the scene copy and set the distortion blend first
    std::uint8_t secondHalf;  // blend words 7-13
    std::uint8_t alphaOff;    // instanced distortion: the alpha test stays off
};

inline constexpr std::uint32_t kEffectCommandTypes = 98;
// The command of a type (types from 98 on draw nothing).
[[nodiscard]] S_EFFECT_COMMAND EffectCommand(std::uint32_t commandType);

// The slots of the shader's own parameter block.
enum EEffectParameter : std::uint32_t {
    kEffectCameraWorld,      // the camera's world matrix
    kEffectIntensity,        // the option texture's intensity
    kEffectDepthDecode,      // the depth decoding constants
    kEffectProjectionRatio,  // far / (far - near), or (far + near) / (far - near)
    kEffectReversedDepth,    // the camera's reversed-depth flag
    kEffectDepthTransform,   // screen to depth texture
    kEffectSceneTransform,   // screen to scene texture
    kEffectTexelPair,        // (1, 0)
    kEffectSceneFlag,        // the scene-texture flag byte
    kEffectColorScale,
    kEffectParameterCount
};
[[nodiscard]] const S_PARAMETER_RANGE* EffectShaderDeclarations();

// The depth decoding constants of a depth mode for a camera (near n, far f) and, with `remap`, a
// viewport depth range.
void EffectDepthConstants(std::uint32_t depthMode, float n, float f, bool remap, float minZ, float maxZ, float out[4]);

// The light arrays of a pass, one behind the other in the order litDir, litPos, litCol, litAmb,
// litAtt, litCos: each group gives min(count, capacity) records and pads the rest of its capacity.
// The vectors written; counts[k] receives array k's length.
std::uint32_t AssembleEffectLights(const S_PASS_ENVIRONMENT& lights, const std::uint32_t capacities[kLightGroupCount],
                                   const float eye[4], float (*out)[4], std::uint32_t capacity,
                                   std::uint32_t counts[6]);

// Flag bits.
inline constexpr std::uint32_t kEffectSceneFresh = 0x1;
inline constexpr std::uint32_t kEffectDepthFixed = 0x2;
inline constexpr std::uint32_t kEffectDepthRemap = 0x4;
inline constexpr std::uint32_t kEffectSceneFixed = 0x8;
inline constexpr std::uint32_t kEffectLayout = 0x10;
inline constexpr std::uint32_t kEffectNoLights = 0x10000;

// Shader libraries older than "5300" are refused.
inline constexpr std::uint32_t kEffectShaderVersion = 0x30303335;

class CVHGLEffectShader : public IEffectShader, public CShader {
public:
    CVHGLEffectShader();
    ~CVHGLEffectShader() override;
    // The whole object back to the allocator (the shader part does not start the block).
    void OnLastRelease() override;

    // ---- the effect shader interface
    bool Begin(S_EFFECT_DRAW_CONTEXT* context, const S_CAMERA* camera, const void* fog, const CSceneContext* scene,
               int a, std::uint32_t stencilMode) override;
    void End(S_EFFECT_DRAW_CONTEXT* context) override;
    void SetCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t commandType) override;
    void EndCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t kindFilter) override;
    void AddRef() override { (void)CResource::AddRef(); }
    void Release() override { (void)CResource::Release(); }
    void OnStateChange() override;

    // ---- the shader
    bool Commit() override;  // begin the pass and upload
    bool Validate() override;
    void SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) override;

    // ---- game-facing settings: rectangles are (left, top, right, bottom)
    void SetDepthTexture(CDX9Texture* texture, std::uint32_t mode, const std::uint32_t* rectangle, bool fixed,
                         bool remap);
    void SetSceneTexture(CDX9Texture* texture, std::uint32_t mode, const std::uint32_t* rectangle, bool fixed);

    // Binds the record's textures: the first at stage 0, then `more` further ones of the list to
    // the second and third texture samplers (`further`: the second at the further sampler).
    void BindRecordTextures(const S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_DRAW_RECORD* record, std::uint32_t more,
                            bool further);
    [[nodiscard]] const S_DX9_GD_TEX_CTX* ListTexture(const void* list, std::uint32_t index) const;
    // Ends a refused Begin: the manager gets its light record back.
    bool Refuse();
    // The sampler stage of a sampler name of the current pass (16 when the shader has none).
    [[nodiscard]] std::uint32_t SamplerStage(const char* name) const;

    S_PASS_ENVIRONMENT lightRecord = {};
    S_CAMERA cameraCopy = {};
    const S_PASS_ENVIRONMENT* previousLights = nullptr;
    float lightScratch[120][4] = {};
    std::uint32_t lightCounts[6] = {};

    std::int32_t projectionKind = 2;
    std::uint32_t stencilMode = 0;
    std::uint32_t stencilReference = 0;
    CDX9Texture* depthTexture = nullptr;
    std::uint32_t depthMode = 1;
    std::uint32_t depthRect[4] = {0, 0, 1, 1};
    CDX9Texture* sceneTexture = nullptr;
    std::uint32_t sceneMode = 0;
    std::uint32_t sceneRect[4] = {0, 0, 1, 1};
    std::uint32_t flags = 0;
    float colorScale[4] = {1, 1, 1, 1};
    CDX9Texture* optionTexture = nullptr;
    float optionIntensity = 1.0f;

    S_EFFECT_DRAW_CONTEXT* drawContext = nullptr;  // between Begin and End
    const S_DX9_GD_TEX_CTX* defaultTexture = nullptr;
    std::uint32_t commandType = 0;
    const S_EFFECT_MESH* boundMesh = nullptr;
    // Passes whose programs read no block parameter (bit p of word p / 64), and the passes
    // uploaded since Begin: such a pass uploads once per Begin.
    std::uint64_t vertexPassMask[2] = {};
    std::uint64_t pixelPassMask[2] = {};
    std::uint64_t uploaded[2] = {};
    void ComputePassMasks();
    S_MATRIX cameraWorld = {};
    S_MATRIX matrixParameter = {};
};

// A decorated effect shader over a library, in one allocation; null when the library is refused.
[[nodiscard]] CShaderDecorator<CVHGLEffectShader>* CreateEffectShader(CDX9GraphicsDevice* device, CShaderFile* file,
                                                                      IMemoryAllocator* allocator);

}  // namespace vhgl
