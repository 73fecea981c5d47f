// The G1FX effect file and its loaded form, the effect object: one reference-counted allocation
// holding the object's fields and then its containers in file order (a playing instance holds its
// containers' effect arrays and its particle effects in it too). The game loads every effect
// kind once as a prototype and makes a playing instance of it each time it shows the effect;
// instances share only the texture list (by reference) and the block pool with their prototype.
//
// The file, little-endian: "XF1G", "5200" (no other version), two words not read, a 16-bit flag
// word at 14 whose low four bits the object keeps, the container count N at 16 and the data offset
// D at 20 (at least 24); from D on, N container records: a 64-byte matrix, a 16-byte timing block,
// an effect count E and E effect records (kind 1 only, a 64-byte local matrix, a 16-byte timing
// block, then the particle block from its size word on).
#pragma once

#include <cstdint>

#include "engine/effect/effect_container.h"
#include "engine/system/resource.h"

namespace vhgl {

struct S_DX9_GD_TEX_CTX_LIST;

inline constexpr std::uint32_t kG1fxMagic = 0x47314658;    // "XF1G"
inline constexpr std::uint32_t kG1fxVersion = 0x30303235;  // "5200"
inline constexpr std::uint32_t kG1fxHeaderSize = 24;        // with the data offset
inline constexpr std::uint32_t kG1fxContainerHead = 84;     // matrix, timing, effect count

// Flag bits of an effect object beyond the file's four.
inline constexpr std::uint32_t kEffectFlagAttached = 1u << 5;
inline constexpr std::uint32_t kEffectFlagCountA = 1u << 7;
inline constexpr std::uint32_t kEffectFlagCountB = 1u << 8;

class CEffectObject final : public CResource {
public:
    void OnLastRelease() override;

    // Replaces the texture list, dropping the old reference and taking one on the new.
    void SetTextures(S_DX9_GD_TEX_CTX_LIST* list);
    // SetMeshContainer on every container.
    void SetMeshContainer(CEffectMeshContainer* meshes);
    [[nodiscard]] CEffectContainer* GetContainer(std::uint32_t i);
    [[nodiscard]] std::uint32_t GetContainerCount() const { return containerCount; }
    // Whether every container is finished the way the game asks: the first one inactive, or no
    // container unfinished.
    [[nodiscard]] bool IsFinished();

    CEffectObject* prev = nullptr;
    CEffectObject* next = nullptr;
    IMemoryAllocator* allocator = nullptr;
    S_DX9_GD_TEX_CTX_LIST* textures = nullptr;
    std::uint32_t containerCount = 0;
    std::uint32_t flags = 0;

private:
    friend CEffectObject* LoadEffectFile(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
    friend CEffectObject* Instantiate(CEffectObject* prototype, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
    // With room for effectSlots effect pointers after the containers and, when partBytes is not
    // 0, for that many bytes of particle effects after them, from a 16-byte boundary on.
    static CEffectObject* Make(IMemoryAllocator* memory, std::uint32_t count, std::uint64_t effectSlots = 0,
                               std::uint64_t partBytes = 0);
    CEffectObject(IMemoryAllocator* memory, std::uint32_t count);
    // The teardown: meshes detached, unlinked, every container's parts reset and effects released,
    // the textures dropped, the containers destroyed.
    ~CEffectObject() override;
};

// A prototype from a stream (the system's default allocator when none is given), or null with
// everything it built released. The block pool is handed to every effect read.
[[nodiscard]] CEffectObject* LoadEffectFile(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
// A playing copy of a prototype, or null with everything it built released.
[[nodiscard]] CEffectObject* Instantiate(CEffectObject* prototype, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
// A prototype that is only ever copied never plays, and every copy sets up particle pools of its
// own: the prototype's particle effects give their pools back (their pages return to the allocator).
void ReleasePrototypePools(CEffectObject* prototype);

}  // namespace vhgl
