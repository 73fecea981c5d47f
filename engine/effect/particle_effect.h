// Effect kind 1, the particle effect: the effect base plus one relocatable particle block that
// holds the whole definition of the effect as read from the effect file and all of its run-time
// state. The block is a list of lists (continuous emitters, burst emitters, elements, force-field
// instances); every operation walks them from item 0 up and calls the items' own operations. The
// effect itself owns the fade-out.
//
// References inside the block are 32-bit self-relative offsets, so a playing copy is a byte copy.
// The one native pointer, the owning effect at byte 56, takes 8 bytes (the bytes 60-63 of the file
// form are its upper half).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect.h"

namespace vhgl {

class CParticleEffect;

struct S_PARTICLE_BLOCK {
    std::uint32_t size;  // the whole block, this header included
    std::uint32_t word4;
    std::uint32_t emitterCount;
    std::uint32_t burstCount;
    std::uint32_t elementCount;
    std::uint32_t fieldCount;
    std::int32_t emitterTable;  // self-relative
    std::int32_t burstTable;
    std::int32_t elementTable;
    std::int32_t fieldTable;
    std::uint16_t fading;
    std::uint16_t fadeMode;  // 0 none, 1 linear, other exponential
    float fadeDuration;
    float fadeTime;
    float fadeLevel;
    CParticleEffect* effect;
    std::uint32_t warmUpSteps;
    float warmUpStep;
};
static_assert(offsetof(S_PARTICLE_BLOCK, fading) == 40);
static_assert(offsetof(S_PARTICLE_BLOCK, effect) == 56);
static_assert(offsetof(S_PARTICLE_BLOCK, warmUpSteps) == 64);
static_assert(sizeof(S_PARTICLE_BLOCK) == 72);

inline constexpr std::uint32_t kParticleBlockHeaderSize = 72;
// Where the effect and its block lie in their one allocation.
inline constexpr std::uint32_t kParticleBlockOffset = 128;

// The room a playing copy of CopyBytes() bytes takes inside an effect object's allocation: each
// copy starts 16-byte aligned there, as an allocation of its own would.
[[nodiscard]] constexpr std::uint32_t RoundedPartBytes(std::uint32_t bytes) { return (bytes + 15u) & ~15u; }

// The four lists of a block, in block order.
enum class ParticleList { kEmitters = 0, kBursts = 1, kElements = 2, kFields = 3 };

[[nodiscard]] std::uint32_t ParticleListCount(const S_PARTICLE_BLOCK* block, ParticleList list);
// Item i of a list (not checked against the count).
[[nodiscard]] std::uint8_t* ParticleListItem(S_PARTICLE_BLOCK* block, ParticleList list, std::uint32_t i);
// Whether `at` is the block offset of an item of the list (the block's layout has passed).
[[nodiscard]] bool IsItemOf(const std::uint8_t* block, ParticleList list, std::int64_t at);

// The shape of a block image: size at least the header and as given, every item table and every
// item start inside the block and aligned (tables to 4 bytes, items to 8), and every element and
// field instance with its size and kind words inside the block and its size reaching no further.
[[nodiscard]] bool CheckParticleBlockLayout(const std::uint8_t* block, std::uint32_t size);
// What a loaded block must pass before use: the layout, and every item passing its kind's check
// (S_PARTICLE_ITEM_OPS::checkItem: the kind known, its expression streams sound).
[[nodiscard]] bool CheckParticleBlock(const std::uint8_t* block, std::uint32_t size);

class CParticleEffect final : public CEffect {
public:
    explicit CParticleEffect(CEffectContainer* container) : CEffect(kParticleEffectKind, container) {}
    CParticleEffect(const CParticleEffect&) = default;

    ~CParticleEffect() override;
    void Restart() override;
    void WarmUp() override;
    void SetMeshContainer(CEffectMeshContainer* meshes) override;
    void Release() override;
    void Advance(float seconds) override;
    void RegisterDraw(IEffectEngine* displayList, S_EFFECT_CAMERA* camera) override;
    void CountParticles(std::int32_t* live, std::int32_t* bytes) override;
    int HandleMessage(std::uint32_t code, EffectArgument argument, int extra) override;
    void MessageOp4(float count) override;
    void MessageOp5(EffectArgument request) override;
    void FadeOut() override;
    void SetFadeLevel(float level) override;
    [[nodiscard]] bool IsBusy() override;
    [[nodiscard]] bool Reserved19() override;
    [[nodiscard]] CEffect* Clone(CEffectContainer* container, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool) override;
    // The bytes a playing copy takes: the effect and its block behind it.
    [[nodiscard]] std::uint32_t CopyBytes() const { return kParticleBlockOffset + block->size; }
    // A playing copy built in `storage` (CopyBytes() bytes, zero-filled, aligned as an allocation
    // of the allocator is), which the caller owns: the copy is destroyed in place, never
    // released. Null with nothing left built when its pools cannot be set up.
    [[nodiscard]] CParticleEffect* CloneInto(void* storage, CEffectContainer* container, IMemoryAllocator* memory,
                                             S_EFFECT_BLOCK* pool);

    // Whether any element follows attachments.
    [[nodiscard]] bool HasAttachedElements();
    // Every element's particle pool given back as the destructor gives it (its pages, a path
    // group's key spline, its attachments and its block pool), for an effect that is only ever
    // copied: a copy sets up pools of its own.
    void ReleasePools();
    // Emitters reset, elements restarted, fields reset, the fade back at level 1.
    void ResetBlock();
    // One step: fade, emitter frames, fields, elements, emission.
    void StepBlock(float dt);

    S_PARTICLE_BLOCK* block = nullptr;

private:
    friend CParticleEffect* CreateParticleEffect(IInputStream* stream, IMemoryAllocator* memory,
                                                 CEffectContainer* container, S_EFFECT_BLOCK* pool, bool checkBlock);
    // Stores the pool in every element and makes its particle pool; false at the first element
    // that fails.
    [[nodiscard]] bool SetUpPools(S_EFFECT_BLOCK* pool);
    void ResetLists(bool clearRuntime);
};
static_assert(sizeof(CParticleEffect) <= kParticleBlockOffset);

// The kind-1 entry of the effect file reader, after the kind word: the effect's matrix and timing
// block, then its particle block (size word first). The block is checked (CheckParticleBlock)
// before use unless checkBlock is false, which only tests use for blocks with items of their own
// making. Null on a short read, a refused block, missing memory or a failing pool set-up, with
// nothing left allocated.
[[nodiscard]] CParticleEffect* CreateParticleEffect(IInputStream* stream, IMemoryAllocator* memory,
                                                    CEffectContainer* container, S_EFFECT_BLOCK* pool,
                                                    bool checkBlock = true);

}  // namespace vhgl
