// Shader accessories: optional material features that a shader entry asks for by name. Each
// accessory reserves a run of parameters in its shader's own block, writes their defaults, and
// recomputes them before each draw. Accessories are made by creators, one process-wide object per
// accessory name, kept in one list sorted by the name's hash.
//
// An accessory record (stored in the shader library) holds, little-endian: the 32-bit name hash,
// 32-bit flags (bit 1: required), a 32-bit option count N, N options of (32-bit key hash, 32-bit
// signed value), then the accessory's NUL-terminated name.
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_hash.h"

namespace vhgl {

class CShader;
class CDX9TexContext;
class IMemoryAllocator;

inline constexpr std::uint32_t kAccessoryRequired = 0x2;


// The fields of a record.
[[nodiscard]] std::uint32_t AccessoryRecordHash(const void* record);
[[nodiscard]] std::uint32_t AccessoryRecordFlags(const void* record);
[[nodiscard]] const char* AccessoryRecordName(const void* record);
// The value of the first option whose key hash is the key's; false when there is none.
[[nodiscard]] bool FindAccessoryOption(const void* record, const char* key, std::int32_t* value);

class CShaderAccessory {
public:
    CShaderAccessory() = default;
    // Releases what the accessory holds; its memory belongs to the shader.
    virtual ~CShaderAccessory() = default;
    CShaderAccessory(const CShaderAccessory&) = delete;
    CShaderAccessory& operator=(const CShaderAccessory&) = delete;

    // Fills the accessory's declaration node after `previous` and returns it; the base reserves
    // nothing and returns `previous`.
    virtual const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) { return previous; }
    // A further parameter block that the shader keeps; none by default.
    virtual S_SHADER_PARAMETER_BLOCK* CreateExtraParameterBlock(IMemoryAllocator* allocator) {
        (void)allocator;
        return nullptr;
    }
    // The defaults of the accessory's parameters, once the shader's block exists; false fails the
    // shader.
    virtual bool InitParameters(CShader& shader) {
        (void)shader;
        return true;
    }
    virtual bool OnActivate(CShader& shader) {
        (void)shader;
        return true;
    }
    virtual void OnDeactivate(CShader& shader) { (void)shader; }
    // Recomputes the accessory's parameters for the coming draw.
    virtual void UpdateParameters(CShader& shader) { (void)shader; }
    virtual void OnBindTextures(CShader& shader) { (void)shader; }
    virtual void SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader& shader) {
        (void)kind;
        (void)value;
        (void)texture;
        (void)shader;
    }
    // True when the record's stored hash is `hash` and its name is `name`.
    [[nodiscard]] bool IsNamed(const char* name, std::uint32_t hash) const;

    CShaderAccessory* next = nullptr;  // the next accessory of the same shader
    const void* record = nullptr;      // the record it was made from
};

class CShaderAccessoryCreator {
public:
    // Stores the name (not copied), its hash, and enters the creator in the list: before any
    // creator of an equal or greater hash.
    explicit CShaderAccessoryCreator(const char* name);
    // Leaves the list; a creator that is not in it changes nothing.
    virtual ~CShaderAccessoryCreator();
    CShaderAccessoryCreator(const CShaderAccessoryCreator&) = delete;
    CShaderAccessoryCreator& operator=(const CShaderAccessoryCreator&) = delete;

    // Parameters the accessory for this record reserves.
    [[nodiscard]] virtual std::uint32_t GetParameterCount(const void* record) const {
        (void)record;
        return 0;
    }
    // Bytes of the accessory object for this record.
    [[nodiscard]] virtual std::uint32_t GetSize(const void* record) const = 0;
    // Constructs the accessory in `memory` with its options read; null when a required option is
    // missing or out of range.
    [[nodiscard]] virtual CShaderAccessory* Create(void* memory, const void* record) const = 0;

    // Enters the creator in the list again when it is not in it (after ClearShaderAccessoryCreators);
    // nothing when it is. Each entry takes the next registration number.
    void Enter();
    // The registration number of the creator's last entry (1 for the first creator ever entered).
    [[nodiscard]] std::uint32_t RegistrationNumber() const { return registration_; }

    [[nodiscard]] std::uint32_t NameHash() const { return hash_; }
    [[nodiscard]] const char* Name() const { return name_; }
    [[nodiscard]] const CShaderAccessoryCreator* Next() const { return next_; }

private:
    friend void ClearShaderAccessoryCreators();
    std::uint32_t hash_;
    const char* name_;
    CShaderAccessoryCreator* next_ = nullptr;
    std::uint32_t registration_ = 0;
};

// The creator for a record's name: the list is walked in hash order, names compared only on equal
// hashes; null when none is registered.
[[nodiscard]] const CShaderAccessoryCreator* FindShaderAccessoryCreator(const void* record);
// Tests: empties the creator list (the creators stay alive and can Enter again).
void ClearShaderAccessoryCreators();
// The head of the creator list (tests and tools).
[[nodiscard]] const CShaderAccessoryCreator* FirstShaderAccessoryCreator();

}  // namespace vhgl
