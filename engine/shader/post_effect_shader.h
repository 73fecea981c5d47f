// The post-effect shader file ("_SPV", the magic VPS_ as a little-endian word; versions "3100"
// and "4100") and the object a loaded file becomes. A file is the 100-byte header, the table
// block (string area, parameters, extra records, default values, textures, target
// descriptions, samplers, techniques, usage masks, passes, pass descriptions, pass states), then
// the pixel-program records and the vertex-program records, which the post effect reads.
//
// The loader checks every count, offset and index the tables hold before anything is used and
// refuses the whole file otherwise; "3100" files are widened in place to the "4100" mask form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9HLPixelShader;
class CDX9Texture;
class CPostEffectFunctor;
class CPostEffectParamContainer;
class CPostEffectTextureList;
class CPostEffectVertexShader;
class IInputStream;
class IMemoryAllocator;
struct S_DX9_GD_TEX_CTX;
struct S_DX9_SURFACE_RECT;

inline constexpr std::uint32_t kPostEffectMagic = 0x5F535056u;  // "VPS_" read as a word: bytes "_SPV"
inline constexpr std::uint32_t kPostEffectVersionOld = 0x30303133u;  // "3100"
inline constexpr std::uint32_t kPostEffectVersion = 0x30303134u;     // "4100"
inline constexpr std::uint32_t kPostEffectHeaderSize = 100;
inline constexpr std::uint32_t kPostEffectNone = 0x7FFFFFFFu;
inline constexpr std::uint32_t kPostEffectMaxOffsetsBytes = 256;

// Header field offsets.
namespace vps {
inline constexpr std::size_t kMagic = 0, kVersion = 4, kHeaderSize = 16, kParamCount = 52, kTextureCount = 54,
                             kSamplerCount = 56, kPassCount = 58, kTechniqueCount = 60, kExtraCount = 62,
                             kTargetCount = 64, kDescriptionCount = 66, kStateCount = 70, kVertexCount = 76,
                             kPixelCount = 80, kEndOfTables = 84, kStringSize = 88, kDefaultSize = 92,
                             kLargestCode = 96;
inline constexpr std::size_t kParamSize = 44, kExtraSize = 68, kTextureSize = 24, kTargetSize = 24,
                             kSamplerNameSize = 20, kSamplerStateSize = 20, kTechniqueSize = 12, kOldMaskSize = 8,
                             kMaskSize = 16, kPassSize = 28, kDescriptionSize = 48, kStateSize = 12,
                             kVertexHeadSize = 12;
}  // namespace vps

// Parameter type codes: four groups of 21 shapes (0-20 and 21-41 float, 42-62 int, 63-83 bool);
// 85 marks a texture value of a parameter container.
inline constexpr std::uint32_t kPeTypeFloat = 21;
inline constexpr std::uint32_t kPeTypeFloat4 = 25;
inline constexpr std::uint32_t kPeTypeMatrix = 41;
inline constexpr std::uint32_t kPeTypeInt = 42;
inline constexpr std::uint32_t kPeTypeTexture = 85;
// Rows and columns of a code (0 and 0 for codes 84 and above); the element size is their
// product times 4.
void PeTypeShape(std::uint32_t code, std::uint32_t* rows, std::uint32_t* columns);
[[nodiscard]] std::uint32_t PeTypeElementSize(std::uint32_t code);

#pragma pack(push, 1)
struct S_PE_PARAM_RECORD {
    std::uint32_t name, semantic, nameHash, semanticHash, reported, type;
    std::uint8_t reportedA, reportedB, elementCount, reportedC, exposed, reserved;
    std::uint16_t pad0;
    std::int16_t annotation;
    std::uint16_t pad1;
    std::uint32_t size, defaultOffset;
};
struct S_PE_TEXTURE_RECORD {
    std::uint32_t name, semantic, nameHash, semanticHash, kind;
    std::uint16_t target;  // 0xFFFF none
    std::uint16_t pad;
};
struct S_PE_TARGET_DESC {
    std::uint32_t format;
    std::int32_t width, height;
    float widthScale, heightScale;
    std::uint8_t renderTarget, plain, linear, pad;
};
struct S_PE_SAMPLER_STATE {
    std::uint32_t texture, minFilter, magFilter, addressU, addressV;
};
struct S_PE_TECHNIQUE_RECORD {
    std::uint32_t name, reserved;
    std::uint16_t firstPass, passCount;
};
struct S_PE_PASS_RECORD {
    std::uint8_t reserved[12];
    std::uint32_t vertexShader, pixelShader;
    std::uint16_t reserved2, link;
    std::uint32_t reserved3;
};
struct S_PE_PASS_DESC {
    std::uint32_t typeName;
    float arguments[4];
    std::uint16_t targetKey;  // 0xFFFF none
    std::int16_t sourceKey;   // -1 none
    std::uint32_t clearColor;
    std::uint8_t clear, clearOnce;
    std::uint16_t pad;
    std::int16_t destInsetX, destInsetY, sourceInsetX, sourceInsetY;
    std::uint32_t offsetsParam;  // kPostEffectNone: none
    std::uint8_t options[4];
};
struct S_PE_PASS_STATE {
    std::uint8_t alphaBlend, alphaTest, alphaRef, pad;
    std::uint32_t blendWord;
    std::int32_t alphaFunc;
};
#pragma pack(pop)
static_assert(sizeof(S_PE_PARAM_RECORD) == vps::kParamSize && sizeof(S_PE_TEXTURE_RECORD) == vps::kTextureSize &&
              sizeof(S_PE_TARGET_DESC) == vps::kTargetSize && sizeof(S_PE_SAMPLER_STATE) == vps::kSamplerStateSize &&
              sizeof(S_PE_TECHNIQUE_RECORD) == vps::kTechniqueSize && sizeof(S_PE_PASS_RECORD) == vps::kPassSize &&
              sizeof(S_PE_PASS_DESC) == vps::kDescriptionSize && sizeof(S_PE_PASS_STATE) == vps::kStateSize);

struct S_PE_PARAM_BINDING {
    std::uint16_t param = 0;
    std::uint16_t elements = 0;
    std::uint32_t type = 0;
    std::uint32_t pixelHandle = 0;
    std::uint32_t vertexHandle = 0;
};
struct S_PE_SAMPLER_BINDING {
    std::uint16_t sampler = 0;
    std::uint8_t found = 0;
    std::uint32_t stage = 0;
};
struct S_PE_PASS_ENTRY {
    CDX9HLPixelShader* pixelShader = nullptr;
    std::uint32_t paramCount = 0;
    std::uint32_t samplerCount = 0;
    S_PE_PARAM_BINDING* params = nullptr;
    S_PE_SAMPLER_BINDING* samplers = nullptr;
    CPostEffectVertexShader* vertexShader = nullptr;
};

struct S_PE_PARAM_DESC {
    const char* name = nullptr;
    const char* semantic = nullptr;
    std::uint32_t reported = 0;
    std::uint32_t type = 0;
    std::uint8_t bytes[4] = {};
    bool annotated = false;
    std::uint32_t size = 0;
};
struct S_PE_TEXTURE_DESC {
    const char* name = nullptr;
    const char* semantic = nullptr;
    bool hasTarget = false;
};
struct S_PE_TARGET_INFO {
    std::uint32_t format = 0;
    std::int32_t width = 0, height = 0;
    float widthScale = 0.0f, heightScale = 0.0f;
    std::uint8_t renderTarget = 0;
};
struct S_PE_TECHNIQUE_DESC {
    const char* name = nullptr;
    std::uint32_t passCount = 0;
};

class CPostEffectShader final : public CResource {
public:
    void OnLastRelease() override;

    [[nodiscard]] bool ReadPostEffectShaderFile(IInputStream* stream);
    void SetFixedSize(std::uint32_t width, std::uint32_t height);
    [[nodiscard]] bool GetFixedSize(std::uint32_t* width, std::uint32_t* height) const;

    // The getters answer false or null for an index out of range.
    [[nodiscard]] bool GetParamDesc(std::uint32_t index, S_PE_PARAM_DESC* desc) const;
    [[nodiscard]] std::uint8_t* GetParamDefault(std::uint32_t index, std::uint32_t* size) const;
    [[nodiscard]] bool GetTextureDesc(std::uint32_t index, S_PE_TEXTURE_DESC* desc) const;
    [[nodiscard]] bool GetTargetDescByTextureName(const char* name, S_PE_TARGET_INFO* desc) const;
    [[nodiscard]] bool GetTechniqueDesc(std::uint32_t index, S_PE_TECHNIQUE_DESC* desc) const;
    [[nodiscard]] S_PE_PASS_DESC* GetPassDescription(std::uint32_t globalPass) const;
    [[nodiscard]] std::int32_t GetPassTargetKey(std::uint32_t technique, std::uint32_t pass) const;
    [[nodiscard]] std::int32_t GetPassSamplerTextureKey(std::uint32_t k, std::uint32_t technique,
                                                        std::uint32_t pass) const;

    // Takes the programs of the passes from the loaded arrays (references added) and resolves
    // the constant handles of every binding.
    void BindPassShaders(CPostEffectVertexShader* const* vertexShaders, CDX9HLPixelShader* const* pixelShaders);
    [[nodiscard]] bool ResolveConstantHandles();

    // Strings of the area: null for an offset at or past its end.
    [[nodiscard]] const char* String(std::uint32_t offset) const;

    // The tables.
    [[nodiscard]] std::uint32_t ParamCount() const { return paramCount_; }
    [[nodiscard]] std::uint32_t TextureCount() const { return textureCount_; }
    [[nodiscard]] std::uint32_t SamplerCount() const { return samplerCount_; }
    [[nodiscard]] std::uint32_t PassCount() const { return passCount_; }
    [[nodiscard]] std::uint32_t DescriptionCount() const { return descriptionCount_; }
    [[nodiscard]] std::uint32_t TechniqueCount() const { return techniqueCount_; }
    [[nodiscard]] std::uint32_t VertexCodeCount() const { return vertexCount_; }
    [[nodiscard]] std::uint32_t PixelCodeCount() const { return pixelCount_; }
    [[nodiscard]] std::uint32_t LargestCodeSize() const { return largestCode_; }
    [[nodiscard]] bool IsOld() const { return old_; }
    [[nodiscard]] const S_PE_PARAM_RECORD& Param(std::uint32_t i) const { return params_[i]; }
    [[nodiscard]] const S_PE_TEXTURE_RECORD& Texture(std::uint32_t i) const { return textures_[i]; }
    [[nodiscard]] const S_PE_TARGET_DESC& Target(std::uint32_t i) const { return targets_[i]; }
    [[nodiscard]] std::uint32_t SamplerName(std::uint32_t i) const;
    [[nodiscard]] const S_PE_SAMPLER_STATE& SamplerState(std::uint32_t i) const { return samplerStates_[i]; }
    [[nodiscard]] const S_PE_TECHNIQUE_RECORD& Technique(std::uint32_t i) const { return techniques_[i]; }
    [[nodiscard]] const S_PE_PASS_RECORD& Pass(std::uint32_t i) const { return passes_[i]; }
    [[nodiscard]] S_PE_PASS_DESC& Description(std::uint32_t i) const { return descriptions_[i]; }
    [[nodiscard]] const S_PE_PASS_STATE& State(std::uint32_t i) const { return states_[i]; }
    [[nodiscard]] const S_PE_PASS_ENTRY& PassEntry(std::uint32_t i) const { return entries_[i]; }
    [[nodiscard]] std::uint8_t* DefaultArea() const { return defaults_; }
    [[nodiscard]] const S_DX9_GD_TEX_CTX* TextureBinding(std::uint32_t i) const { return bindings_[i]; }
    void SetTextureBinding(std::uint32_t i, const S_DX9_GD_TEX_CTX* entry) { bindings_[i] = entry; }
    // The 16-byte mask entries: parameter p (or sampler s) of technique t.
    [[nodiscard]] const std::uint8_t* ParamMask(std::uint32_t t, std::uint32_t p) const;
    [[nodiscard]] const std::uint8_t* SamplerMask(std::uint32_t t, std::uint32_t s) const;
    // A technique's first pass entry index (the sum of the earlier pass counts).
    [[nodiscard]] std::uint32_t TechniqueFirstEntry(std::uint32_t t) const;
    [[nodiscard]] CDX9GraphicsDevice* Device() const { return device_; }

    // Pass execution.
    [[nodiscard]] bool BeginPass(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass,
                                 CDX9Texture* const* targets, std::uint32_t count, bool clearAllowed);
    [[nodiscard]] bool BeginPassForFunctor(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass);
    [[nodiscard]] bool BeginPassWithTarget(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass,
                                           CDX9Texture* target, bool clearAllowed);
    void ApplySampleOffsets(std::uint32_t width, std::uint32_t height);
    void ApplyContainer(CPostEffectParamContainer* container);
    bool BindTextures(const CPostEffectTextureList* list);
    // Rectangles as (left, top, right, bottom).
    void SetViewport(const std::int32_t* source, const std::int32_t* destination);
    void Commit();
    bool EndPass();
    [[nodiscard]] bool SetConstantByName(const char* name, const void* data, std::uint32_t size);
    [[nodiscard]] bool SetConstantBySemantic(const char* semantic, const void* data, std::uint32_t size);
    void SetBlendOverride(std::uint8_t alphaBlend, std::uint32_t blendWord);

    [[nodiscard]] std::int32_t CurrentPass() const { return currentPass_; }
    [[nodiscard]] CPostEffectVertexShader* CurrentVertexShader() const;
    [[nodiscard]] bool ScissorSet() const { return scissor_ != 0; }

private:
    friend CPostEffectShader* LoadPostEffectShader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                                   IInputStream* stream);
    CPostEffectShader() = default;
    ~CPostEffectShader() override = default;
    bool Layout(std::uint32_t bytesRead);
    bool CheckTables() const;
    bool BuildRuntime();
    bool SetConstantByHash(std::uint32_t hash, bool semantic, const void* data, std::uint32_t size);

    IMemoryAllocator* allocator_ = nullptr;
    CDX9GraphicsDevice* device_ = nullptr;
    std::uint8_t* file_ = nullptr;
    std::uint8_t* runtime_ = nullptr;
    std::uint8_t header_[kPostEffectHeaderSize] = {};
    bool old_ = false;
    std::uint32_t stringSize_ = 0;
    std::uint32_t defaultSize_ = 0;
    std::uint32_t largestCode_ = 0;
    std::uint32_t vertexCount_ = 0, pixelCount_ = 0;
    std::uint32_t paramCount_ = 0, extraCount_ = 0, textureCount_ = 0, targetCount_ = 0, samplerCount_ = 0;
    std::uint32_t passCount_ = 0, descriptionCount_ = 0, stateCount_ = 0, techniqueCount_ = 0;
    S_PE_PARAM_RECORD* params_ = nullptr;
    std::uint8_t* defaults_ = nullptr;
    S_PE_TEXTURE_RECORD* textures_ = nullptr;
    S_PE_TARGET_DESC* targets_ = nullptr;
    const S_DX9_GD_TEX_CTX** bindings_ = nullptr;
    std::uint8_t* samplerNames_ = nullptr;
    S_PE_SAMPLER_STATE* samplerStates_ = nullptr;
    S_PE_TECHNIQUE_RECORD* techniques_ = nullptr;
    std::uint8_t* paramMasks_ = nullptr;
    std::uint8_t* samplerMasks_ = nullptr;
    S_PE_PASS_ENTRY* entries_ = nullptr;
    S_PE_PASS_RECORD* passes_ = nullptr;
    S_PE_PASS_DESC* descriptions_ = nullptr;
    S_PE_PASS_STATE* states_ = nullptr;

    std::int32_t currentPass_ = -1;
    CDX9Texture* bound_[4] = {};
    std::uint32_t boundCount_ = 0;
    CPostEffectFunctor* functor_ = nullptr;
    std::uint8_t scissor_ = 0;
    std::uint8_t fixed_ = 0;
    std::uint32_t fixedWidth_ = 0, fixedHeight_ = 0;
    std::uint8_t overrideOn_ = 0;
    std::uint8_t overrideBlend_ = 0;
    std::uint32_t overrideWord_ = 0x554400;
};

// Allocates the shader (category 25), takes a device reference and reads the file's header and
// tables; null (and everything freed) when the file is refused.
[[nodiscard]] CPostEffectShader* LoadPostEffectShader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                                      IInputStream* stream);

}  // namespace vhgl
