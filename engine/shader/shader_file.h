// The shader library file ("VSHL", bytes "LHSV", version "7110"): everything one material shader
// needs, read whole into a CShaderFile. The main part holds the header, the six variant tables
// (environment, feature, skinning, material, texture layout, code), the techniques' default
// blocks, the pass table, the sampler tables and the accessory records; the code part holds the
// programs, each one of our shader containers.
//
// The reader checks every table, every offset and every count against the part it lies in
// before anything is used, and refuses the whole file otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9HLPixelShader;
class CDX9HLVertexShader;
class IInputStream;
class IMemoryAllocator;

inline constexpr std::size_t kShaderLibraryHeaderSize = 184;
inline constexpr std::uint32_t kShaderLibraryCategory = 6;

// Header field offsets.
namespace vshl {
inline constexpr std::size_t kMagic = 0, kVersion = 4, kTotalSize = 8, kTarget = 14, kInlineDescription = 16,
                             kToolVersion = 48, kVsProfile = 52, kPsProfile = 56, kPassCount = 60, kCommonMask = 64,
                             kEnvironmentCount = 72, kFeatureCount = 76, kSkinningCount = 80, kMaterialCount = 84,
                             kTextureCount = 88, kCodeCount = 92, kTechniqueCount = 96, kTechniqueBlockSize = 100,
                             kVsCount = 104, kPsCount = 108, kAccessoryCount = 112, kDescriptionOffset = 116,
                             kEnvironmentTable = 120, kFeatureTable = 124, kSkinningTable = 128,
                             kMaterialTable = 132, kTextureTable = 136, kCodeTable = 140, kTechniqueBlocks = 144,
                             kPassTable = 148, kVsTable = 152, kPsTable = 156, kAccessoryTable = 160,
                             kMainSize = 176, kCodeSize = 180;
inline constexpr std::size_t kEnvironmentEntrySize = 48, kFeatureEntrySize = 4, kSkinningEntrySize = 16,
                             kMaterialEntrySize = 8, kTextureEntrySize = 40, kCodeEntrySize = 4, kPassEntrySize = 8,
                             kProgramEntrySize = 8, kSamplerEntrySize = 12, kSamplerTableHead = 4,
                             kInlineDescriptionSize = 32;
}  // namespace vshl

// The six variant dimensions and the technique, in the order of the pass index formula.
enum ShaderDimension : std::uint32_t {
    kDimensionEnvironment = 0,
    kDimensionFeature = 1,
    kDimensionSkinning = 2,
    kDimensionMaterial = 3,
    kDimensionTexture = 4,
    kDimensionCode = 5,
    kDimensionTechnique = 6,
};

struct S_SHADER_ENVIRONMENT {
    std::uint32_t flags;
    std::uint32_t lights[4];  // light groups 0 directional, 1 point, 2 spot, 3 hemisphere
    std::uint32_t mainLightGroup;  // 0 none, 1 directional, 2 point, 3 spot, 4 as none
    std::uint32_t fogKind;
    std::uint32_t fogMode;
    std::uint32_t shadowFlags;
    std::uint32_t shadowKind;
    std::uint32_t shadowMode;
    std::uint32_t reserved;
};
static_assert(sizeof(S_SHADER_ENVIRONMENT) == 48);

struct S_SHADER_SKINNING {
    std::uint32_t flags;    // bit 0 weights not compared, bit 2 palette not compared, bit 5, bits 6-7 mode
    std::uint32_t weights;  // highest blend-weight index read
    std::uint32_t bones;    // largest palette, 0 none
    std::uint32_t extra;    // largest count of extra matrices
};

struct S_SHADER_MATERIAL {
    std::uint32_t relaxMask;  // bit k: nibble k may differ
    std::uint32_t value;
};

struct S_SHADER_TEXTURE_LAYOUT {
    std::uint32_t flags;
    std::uint32_t stages;
    std::int16_t blend[8][2];  // (colour, alpha) blend mode per stage
};
static_assert(sizeof(S_SHADER_TEXTURE_LAYOUT) == 40);

struct S_SHADER_CODE {
    std::int8_t c[3];
    std::uint8_t reserved;
};

struct S_SHADER_PASS_ENTRY {
    std::int16_t vertexProgram;  // -1 none
    std::int16_t pixelProgram;   // -1 none
    std::uint32_t samplerTable;  // offset in the main part, 0 none
};

struct S_SHADER_SAMPLER_ENTRY {
    std::int16_t codeA;
    std::int16_t codeB;
    std::int16_t stage;
    std::int16_t coordinateRegister;
    const char* name;
};

class CShaderFile final : public CResource {
public:
    // The code buffer goes back to its allocator; the object to its own.
    void OnLastRelease() override;

    // Header words.
    [[nodiscard]] std::uint32_t Word(std::size_t offset) const;
    [[nodiscard]] std::uint64_t CommonMask() const;
    [[nodiscard]] std::uint32_t MainSize() const { return Word(vshl::kMainSize); }
    [[nodiscard]] std::uint32_t CodeSize() const { return Word(vshl::kCodeSize); }
    [[nodiscard]] std::uint32_t PassCount() const { return Word(vshl::kPassCount); }
    [[nodiscard]] std::uint32_t TechniqueCount() const { return Word(vshl::kTechniqueCount); }
    [[nodiscard]] std::uint32_t TechniqueBlockSize() const { return Word(vshl::kTechniqueBlockSize); }
    [[nodiscard]] std::uint32_t VsCount() const { return Word(vshl::kVsCount); }
    [[nodiscard]] std::uint32_t PsCount() const { return Word(vshl::kPsCount); }
    [[nodiscard]] std::uint32_t AccessoryCount() const { return Word(vshl::kAccessoryCount); }
    // The entry count of a dimension (techniques for kDimensionTechnique).
    [[nodiscard]] std::uint32_t DimensionCount(std::uint32_t dimension) const;

    // Entries (the index must be below the count).
    [[nodiscard]] S_SHADER_ENVIRONMENT Environment(std::uint32_t index) const;
    [[nodiscard]] std::uint32_t Feature(std::uint32_t index) const;
    [[nodiscard]] S_SHADER_SKINNING Skinning(std::uint32_t index) const;
    [[nodiscard]] S_SHADER_MATERIAL Material(std::uint32_t index) const;
    [[nodiscard]] S_SHADER_TEXTURE_LAYOUT TextureLayout(std::uint32_t index) const;
    [[nodiscard]] S_SHADER_CODE Code(std::uint32_t index) const;
    [[nodiscard]] const std::uint8_t* TechniqueBlock(std::uint32_t technique) const;
    // The description record (the inline one when its offset is 0).
    [[nodiscard]] const std::uint8_t* Description() const;

    // The index of the first pass entry of a combination (the index formula with pass 0).
    [[nodiscard]] std::uint32_t GetPassEntry(const std::uint32_t chosen[7]) const;
    [[nodiscard]] S_SHADER_PASS_ENTRY PassEntry(std::uint32_t index) const;
    // A sampler table: its entry count and extra register count; entries by index.
    [[nodiscard]] std::uint32_t SamplerCount(std::uint32_t table) const;
    [[nodiscard]] std::uint32_t SamplerExtraRegisters(std::uint32_t table) const;
    [[nodiscard]] S_SHADER_SAMPLER_ENTRY Sampler(std::uint32_t table, std::uint32_t index) const;

    // Accessory record `index`, or null.
    [[nodiscard]] const void* AccessoryRecord(std::uint32_t index) const;

    // The programs; null without a code buffer, for an index out of range or when the device
    // refuses the program.
    [[nodiscard]] CDX9HLVertexShader* CreateVertexProgram(CDX9GraphicsDevice* device, std::uint32_t index) const;
    [[nodiscard]] CDX9HLPixelShader* CreatePixelProgram(CDX9GraphicsDevice* device, std::uint32_t index) const;
    [[nodiscard]] bool HasCode() const { return code_ != nullptr; }
    void ReleaseCode();

    // The six matching rules; -1 (found false) for an empty table.
    [[nodiscard]] int MatchEnvironment(const S_SHADER_ENVIRONMENT& key, bool* found) const;
    [[nodiscard]] int MatchFeature(std::uint32_t key, bool* found) const;
    [[nodiscard]] int MatchSkinning(const S_SHADER_SKINNING& key, bool* found) const;
    [[nodiscard]] int MatchMaterial(const S_SHADER_MATERIAL& key, bool* found) const;
    [[nodiscard]] int MatchTexture(const S_SHADER_TEXTURE_LAYOUT& key, bool* found) const;
    [[nodiscard]] int MatchCode(const S_SHADER_CODE& key, bool* found) const;

    [[nodiscard]] const std::uint8_t* MainPart() const { return main_; }

private:
    friend CShaderFile* ReadShaderLibraryFile(IInputStream* stream, IMemoryAllocator* allocator);
    friend CShaderFile* CreateShaderFile(IInputStream* stream, IMemoryAllocator* allocator,
                                         IMemoryAllocator* codeAllocator);
    CShaderFile() = default;
    ~CShaderFile() override;

    [[nodiscard]] const std::uint8_t* At(std::size_t offset) const { return main_ + offset; }
    // One fixed-size record of the table whose offset lies at tableField.
    template <typename T>
    [[nodiscard]] T Entry(std::size_t tableField, std::uint32_t index) const {
        T e;
        std::memcpy(&e, At(Word(tableField) + std::size_t{index} * sizeof e), sizeof e);
        return e;
    }
    [[nodiscard]] const std::uint8_t* Program(std::size_t tableField, std::uint32_t index, std::uint32_t* size) const;

    IMemoryAllocator* allocator_ = nullptr;
    std::uint8_t* code_ = nullptr;
    IMemoryAllocator* codeAllocator_ = nullptr;
    std::uint8_t* main_ = nullptr;  // the main part, header first, right behind the object
};

// Reads the main part and checks it whole; the file with one reference, or null (nothing left
// allocated). A null allocator takes the system's current one.
[[nodiscard]] CShaderFile* ReadShaderLibraryFile(IInputStream* stream, IMemoryAllocator* allocator);
// Then the code part, into a buffer of codeAllocator (null: the system's current one).
[[nodiscard]] CShaderFile* CreateShaderFile(IInputStream* stream, IMemoryAllocator* allocator,
                                            IMemoryAllocator* codeAllocator);
// Whether the main part (mainSize bytes, the header first) and a code part of codeSize bytes
// hold together: every table, offset and count inside its part. The reader's check.
[[nodiscard]] bool CheckShaderLibrary(const std::uint8_t* main, std::size_t mainSize);

}  // namespace vhgl
