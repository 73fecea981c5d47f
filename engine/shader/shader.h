// The material shader: one object per material kind, made over a shader library. For every draw
// it chooses which of the library's programs fit the situation (lights, fog, shadows, skinning,
// material flags, texture layout, a three-letter code and the technique), binds the textures of
// the pass and keeps the parameters that the shader state manager uploads. Special shaders derive
// from it and replace its virtual operations as they need.
//
// Use: Activate when it becomes the shader in use; SetSkinning and SetMaterialFlags for the
// object; then for each pass BeginPass, parameter writes, Commit, the draw, EndPass; EndPasses.
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9TexContext;
class CShaderAccessory;
class CShaderStateManager;
class IMemoryAllocator;
struct S_BINDING_TABLE;
struct S_DX9_GD_TEX_CTX;

// A texture entry of a material: the texture's index in the texture list, its coordinate source,
// the two sampler codes (entry 0's code B is also the first texture's encoding kind: 0, 1, 2 or 4)
// and its colour and alpha blend modes.
struct S_MATERIAL_TEXTURE {
    std::uint16_t textureIndex;
    std::uint16_t coordinateSource;
    std::uint16_t samplerCodeA;
    std::uint16_t samplerCodeB;
    std::uint16_t colorBlend;
    std::uint16_t alphaBlend;
};

// The material record a model gives its shader (200 bytes): how many textures, how many of them
// are stage textures (the others are bound through their sampler codes), the texture used as the
// environment map (negative: none) and the texture entries.
struct S_MATERIAL_RECORD {
    std::uint16_t textureCount;
    std::uint16_t stageCount;
    std::int16_t environmentMap;
    std::uint16_t reserved;
    S_MATERIAL_TEXTURE textures[16];
};
static_assert(sizeof(S_MATERIAL_RECORD) == 200);

// Where each sampler code's texture goes: half A by code A, half B by code B, the entry of a code
// x numbered (x AND 0x7F) + 56 x (x >> 7).
struct S_SAMPLER_REGISTER {
    std::int32_t stage;               // 16 = none
    std::int32_t coordinateRegister;  // 8 = none
    std::int32_t materialEntry;
    const char* name;
};

struct S_SAMPLER_REGISTERS {
    S_SAMPLER_REGISTER a[64];
    S_SAMPLER_REGISTER b[64];
    std::uint16_t highestRegister;
    std::uint16_t mark;
};

// The entry of a code, or null when it has none (a lookup then reads stage 16, register 8).
[[nodiscard]] S_SAMPLER_REGISTER* SamplerRegisterEntry(S_SAMPLER_REGISTER* half, std::int32_t code);

// Whether two records draw alike: counts, environment map, the first entry's encoding kind, and
// entry by entry the source, both sampler codes and both blend modes.
[[nodiscard]] bool CompareMaterialRecords(const S_MATERIAL_RECORD& record, const S_MATERIAL_RECORD& held);

// A shader parameter of a model: its handle word (an earlier search's handle, replaced by
// ResolveMaterialParameters) and its name.
struct S_MATERIAL_PARAMETER {
    std::int32_t handle;
    const char* name;
};

// State bits.
inline constexpr std::uint32_t kShaderAlternateTextures = 0x2;
inline constexpr std::uint32_t kShaderApplyPrograms = 0x8;
inline constexpr std::uint32_t kShaderPassEntries = 0x10;
inline constexpr std::uint32_t kShaderResolveTechnique = 0x20;
inline constexpr std::uint32_t kShaderAssignTextures = 0x40;
inline constexpr std::uint32_t kShaderMaterialMismatch = 0x80;
inline constexpr std::uint32_t kShaderSamplerRegisters = 0x100;
inline constexpr std::uint32_t kShaderStageSources = 0x200;
inline constexpr std::uint32_t kShaderShadowTextures = 0x400;
inline constexpr std::uint32_t kShaderDecoratorCommit = 0x800;
inline constexpr std::uint32_t kShaderPreviousBones = 0x1000;

// Input bits: how the shader's variant follows the vertex-input description it is handed.
// kShaderInputReselects: a changed description re-chooses its programs; kShaderInputSelectsVariant:
// a new description is compared with the one held.
inline constexpr std::uint32_t kShaderInputReselects = 0x100;
inline constexpr std::uint32_t kShaderInputSelectsVariant = 0x200;

// A texture element that the shader leaves as it is on the device.
inline const S_DX9_GD_TEX_CTX* const kTextureUnchanged = reinterpret_cast<const S_DX9_GD_TEX_CTX*>(1);

class CShader : public CResource {
public:
    CShader();
    // Releases the programs, the file, the extra blocks, the texture list, the manager and the
    // device; frees nothing.
    ~CShader() override;
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Destroys the shader and frees it through its allocator.
    void OnLastRelease() override;

    // Fills a constructed shader; false for more than four extra blocks,
    // a device without the library's profiles, or a failing Validate.
    bool Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CShaderFile* file, void* ownBlockMemory,
                std::size_t ownBlockSize, const S_PARAMETER_RANGE* declarations, std::uint32_t extraCount,
                S_SHADER_PARAMETER_BLOCK* const* extraBlocks, S_BINDING_TABLE** vsBindings,
                S_BINDING_TABLE** psBindings, std::uint8_t* blockMemory, CShaderStateManager* manager);

    // ---- the virtual operations
    virtual void ReleasePrograms();
    virtual bool SelectEnvironment(const S_SHADER_ENVIRONMENT& key);
    virtual bool SelectFeature(std::uint32_t key);
    virtual bool SelectSkinning(const S_SHADER_SKINNING& key);
    virtual bool SelectMaterial(const S_SHADER_MATERIAL& key);
    virtual bool SelectTexture(const S_SHADER_TEXTURE_LAYOUT& key);
    virtual bool SelectCode(const S_SHADER_CODE& key);
    virtual bool Activate();
    virtual void Deactivate();
    [[nodiscard]] virtual std::uint32_t GetPassCount() const;
    virtual void EndPasses() {}
    virtual bool BeginPass(std::uint32_t pass);
    virtual void EndPass() { currentPass = -1; }
    virtual bool Commit();
    virtual bool SetCustomParameter(std::int32_t handle, const void* value, const char* name);
    [[nodiscard]] virtual bool WantsPreviousBones() const { return (state & kShaderPreviousBones) != 0; }
    [[nodiscard]] virtual CShaderAccessory* FindAccessory(const char* name) const;
    [[nodiscard]] virtual const void* GetDescription() const;
    virtual void ResolveMaterialParameters(S_MATERIAL_PARAMETER* list, std::uint32_t count);
    virtual void SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) {
        (void)kind;
        (void)value;
        (void)texture;
    }
    virtual bool Validate() { return true; }
    virtual void BindTextures(S_SAMPLER_REGISTERS& table);
    virtual void OnNoTechnique() {}
    virtual bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
        (void)candidate;
        (void)request;
        return true;
    }
    virtual void SetEnvironmentEntry(std::uint32_t n);
    virtual void SetFeatureEntry(std::uint32_t n);
    virtual void SetSkinningEntry(std::uint32_t n);
    virtual void SetMaterialEntry(std::uint32_t n);
    virtual void SetTextureEntry(std::uint32_t n);
    virtual void SetCodeEntry(std::uint32_t n);
    virtual bool SetTechnique(std::uint32_t technique);

    // ---- programs and passes
    bool LoadAllPrograms();
    bool LoadPassPrograms();
    bool ApplyPass(std::uint32_t pass);
    void RefreshVariant();
    // The variant of index in the environment table (SelectVariant) or in the feature table
    // (SelectSubVariant): false without that table or for an index out of its range; true when
    // it is current already or once it is chosen.
    bool SelectVariant(std::uint32_t index);
    bool SelectSubVariant(std::uint32_t index);
    // After a new vertex-input description: when it differs from the last one the shader chose by
    // (inputChanged), its programs are chosen again; nothing while the variant is locked.
    void ReselectByInput();
    // When pass entry `pass`'s sampler table is not the shader's: takes it, rebuilds the names,
    // resets the sampler registers and binds them again (state bit 0x100).
    void RefreshPassSamplers(std::uint32_t pass);
    // Every texture element back to "unchanged".
    void MarkAllTexturesDirty();
    bool ResolveTechnique();
    [[nodiscard]] std::uint32_t VertexSlotCount() const;
    [[nodiscard]] std::uint32_t PixelSlotCount() const;

    // ---- the object's situation
    bool SetSkinning(std::uint32_t weightIndex, std::uint32_t boneCount, std::uint32_t mode, std::uint32_t extraCount);
    bool SetMaterialFlags(std::uint32_t value, const float transforms[4][4]);
    bool SetFeatureFlags(std::uint32_t value);

    // ---- parameters
    bool AddExtraBlock(S_SHADER_PARAMETER_BLOCK* block);
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK* FindExtraBlock(const S_PARAMETER_RANGE* node) const;
    bool SetParameterByName(const char* name, std::uint32_t kind, std::uint32_t count, const void* data);
    bool SetUserParameter(std::int32_t handle, std::uint32_t kind, std::uint32_t count, const void* data,
                          const char* name);
    bool SetExtraParameter(std::int32_t handle, std::uint32_t kind, std::uint32_t count, const void* data,
                           const char* name);

    // ---- textures (shader_textures.cpp)
    void BuildSamplerNames();
    void ResetSamplerRegisters();
    bool SetMaterial(const S_MATERIAL_RECORD& record, CDX9TexContext* list, std::uint32_t indexBase);
    void PrepareTextures();

    // ---- ";" lists of a record (the u32 at byte 36 is the text's offset from the record)
    [[nodiscard]] static std::uint32_t CountListItems(const void* record);
    static std::uint32_t GetListItem(char* buffer, std::uint32_t size, const void* record, std::uint32_t n);

    // ---- what the manager and the accessories read
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK* GetOwnBlock() const { return ownBlock; }
    void SetOwnBlock(S_SHADER_PARAMETER_BLOCK* block) { ownBlock = block; }
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK* GetExtraBlock(std::uint32_t i) const { return i < 4 ? extraBlocks[i] : nullptr; }
    [[nodiscard]] const CShaderFile* GetFile() const { return file; }
    [[nodiscard]] std::uint32_t Dimensions() const { return dimensions; }
    [[nodiscard]] const S_SHADER_ENVIRONMENT& EnvironmentEntry() const { return environment; }
    [[nodiscard]] bool HasDimension(std::uint32_t k) const { return (dimensions >> (2 * k) & 1) != 0; }
    [[nodiscard]] bool HasSeveral(std::uint32_t k) const { return (dimensions >> (2 * k + 1) & 1) != 0; }

    CDX9GraphicsDevice* device = nullptr;
    IMemoryAllocator* allocator = nullptr;
    CShaderFile* file = nullptr;
    CShaderStateManager* stateManager = nullptr;
    S_SHADER_PARAMETER_BLOCK* ownBlock = nullptr;
    S_SHADER_PARAMETER_BLOCK* extraBlocks[4] = {};
    S_BINDING_TABLE** vsBindings = nullptr;
    S_BINDING_TABLE** psBindings = nullptr;
    const S_DX9_GD_TEX_CTX* textures[17] = {};
    const char* samplerNames[17] = {};
    S_SAMPLER_REGISTERS samplerRegisters = {};
    float stageSources[16] = {};
    S_MATERIAL_RECORD material = {};
    std::uint32_t materialSourceCount = 0;
    std::uint32_t samplerTable = 0;  // offset in the file, 0 none
    CDX9TexContext* textureList = nullptr;
    std::uint32_t dimensions = 0;
    S_SHADER_ENVIRONMENT environment = {};
    std::uint32_t feature = 0;
    S_SHADER_SKINNING skinning = {};
    S_SHADER_MATERIAL materialEntry = {};
    S_SHADER_TEXTURE_LAYOUT textureLayout = {};
    S_SHADER_CODE code = {};
    std::uint8_t* workingBlock = nullptr;
    std::uint8_t* appliedBlock = nullptr;
    std::uint32_t sourceCount = 0;
    std::int32_t shadowFirstStage = -1;
    std::uint32_t shadowCount = 0;
    std::uint32_t samplerRegisterCount = 0;
    std::uint32_t chosen[7] = {};
    std::uint32_t passEntries = 0;
    std::int32_t currentPass = -1;
    std::uint32_t state = 0;
    // The vertex-input description last handed over, the input bits, whether a description
    // different from the one chosen by waits, and whether the variant stays as it is.
    S_VERTEX_INPUT vertexInput = {};
    std::uint32_t inputFlags = 0;
    bool inputChanged = false;
    bool variantLocked = false;

protected:
    // The texture-layout reselection and the parameter updates after it (shader_textures.cpp).
    bool UpdateTextureLayout();
    void AssignStageTextures();
    void AssignAlternateTextures();
    void BindExtraTextures();
    void WriteStageSources();
    void WriteTexBlend();
    [[nodiscard]] bool LoadProgram(std::uint32_t index, bool pixel);
};

}  // namespace vhgl
