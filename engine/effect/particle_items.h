// The operations the particle effect calls on the items of its block: continuous emitters, burst
// emitters, elements and force-field instances. Each item kind brings its own (the elements' are
// the element table's); until a kind's operations exist here the entries do nothing (and a block
// check refuses items of that list),
// so the effect's walks, routing and fades stand on their own. Entries are never null.
#pragma once

#include <cstdint>

#include "engine/effect/effect.h"

namespace vhgl {

struct S_PARTICLE_BLOCK;

struct S_PARTICLE_ITEM_OPS {
    using Item = std::uint8_t*;
    // Continuous emitters.
    void (*resetContinuousEmitter)(S_PARTICLE_BLOCK* block, Item item);
    void (*updateEmitterFrame)(S_PARTICLE_BLOCK* block, Item item, float dt);
    void (*runEmissionStep)(S_PARTICLE_BLOCK* block, Item item, float dt);
    void (*emitCount)(S_PARTICLE_BLOCK* block, Item item, float count, float dt);
    bool (*isEmitterBusy)(S_PARTICLE_BLOCK* block, Item item);
    int (*continuousEmitterMessage)(S_PARTICLE_BLOCK* block, Item item, std::uint32_t code, EffectArgument argument,
                                    int extra);
    // Burst emitters.
    void (*restartEmitter)(S_PARTICLE_BLOCK* block, Item item);
    void (*emitFromMessage)(S_PARTICLE_BLOCK* block, Item item, EffectArgument request);
    int (*emitterMessage)(S_PARTICLE_BLOCK* block, Item item, std::uint32_t code, EffectArgument argument, int extra);
    // Elements.
    void (*setMeshContainer)(S_PARTICLE_BLOCK* block, Item item, CEffectMeshContainer* meshes);
    void (*cullAndSubmit)(S_PARTICLE_BLOCK* block, Item item, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
    void (*countParticles)(S_PARTICLE_BLOCK* block, Item item, std::int32_t* live, std::int32_t* bytes);
    int (*elementMessage)(S_PARTICLE_BLOCK* block, Item item, std::uint32_t code, EffectArgument argument, int extra);
    void (*clearRuntime)(S_PARTICLE_BLOCK* block, Item item);
    void (*restartElement)(S_PARTICLE_BLOCK* block, Item item);
    // Stores the pool in the element and makes its particle pool; false stops the set-up.
    bool (*setUpPool)(S_PARTICLE_BLOCK* block, Item item, S_EFFECT_BLOCK* pool, IMemoryAllocator* allocator);
    // Detaches everything, destroys the element's pool and forgets the block pool.
    void (*releasePool)(S_PARTICLE_BLOCK* block, Item item, IMemoryAllocator* allocator);
    void (*releaseIdlePages)(S_PARTICLE_BLOCK* block, Item item);
    void (*updateElement)(S_PARTICLE_BLOCK* block, Item item, float dt, int flags);
    bool (*isAlive)(S_PARTICLE_BLOCK* block, Item item);
    bool (*hasAttachments)(S_PARTICLE_BLOCK* block, Item item);
    // Force-field instances.
    void (*resetFieldInstance)(S_PARTICLE_BLOCK* block, Item item);
    void (*stepField)(S_PARTICLE_BLOCK* block, Item item, float dt);
    int (*fieldMessage)(S_PARTICLE_BLOCK* block, Item item, std::uint32_t code, EffectArgument argument, int extra);
    // The load check of one item of a list (0-3, block order) at its offset in a block whose layout
    // has passed: its kind known and every expression stream it holds sound (CheckParameterRecord).
    // Refuses while the list's kind has no operations.
    bool (*checkItem)(int list, const std::uint8_t* block, std::uint32_t size, std::uint32_t item);
};

[[nodiscard]] const S_PARTICLE_ITEM_OPS& ParticleItemOps();
// The entries that do nothing (false, 0; a pool set-up that succeeds; an item check that refuses).
[[nodiscard]] const S_PARTICLE_ITEM_OPS& EmptyParticleItemOps();

namespace test_hooks {
// Replaces the operations (copied); null puts back the library's own.
void SetParticleItemOps(const S_PARTICLE_ITEM_OPS* ops);
}  // namespace test_hooks

}  // namespace vhgl
