#include "engine/effect/particle_items.h"

namespace vhgl {

namespace {

using Item = S_PARTICLE_ITEM_OPS::Item;

void Nothing(S_PARTICLE_BLOCK*, Item) {}
void NothingDt(S_PARTICLE_BLOCK*, Item, float) {}
void NothingEmit(S_PARTICLE_BLOCK*, Item, float, float) {}
bool No(S_PARTICLE_BLOCK*, Item) { return false; }
int NoAnswer(S_PARTICLE_BLOCK*, Item, std::uint32_t, EffectArgument, int) { return 0; }
void NothingRequest(S_PARTICLE_BLOCK*, Item, EffectArgument) {}
void NoMeshes(S_PARTICLE_BLOCK*, Item, CEffectMeshContainer*) {}
void NoDraw(S_PARTICLE_BLOCK*, Item, IEffectEngine*, S_EFFECT_CAMERA*) {}
void NoCount(S_PARTICLE_BLOCK*, Item, std::int32_t*, std::int32_t*) {}
bool PoolMade(S_PARTICLE_BLOCK*, Item, S_EFFECT_BLOCK*, IMemoryAllocator*) { return true; }
void NoPool(S_PARTICLE_BLOCK*, Item, IMemoryAllocator*) {}
void NoUpdate(S_PARTICLE_BLOCK*, Item, float, int) {}
bool UnknownKind(int, const std::uint8_t*, std::uint32_t, std::uint32_t) { return false; }

constexpr S_PARTICLE_ITEM_OPS kEmptyOps = {
    Nothing, NothingDt, NothingDt, NothingEmit, No, NoAnswer,
    Nothing, NothingRequest, NoAnswer,
    NoMeshes, NoDraw, NoCount, NoAnswer, Nothing, Nothing, PoolMade, NoPool, Nothing, NoUpdate, No, No,
    Nothing, NothingDt, NoAnswer,
    UnknownKind,
};

S_PARTICLE_ITEM_OPS g_ops = kEmptyOps;

}  // namespace

const S_PARTICLE_ITEM_OPS& ParticleItemOps() { return g_ops; }

const S_PARTICLE_ITEM_OPS& EmptyParticleItemOps() { return kEmptyOps; }

namespace test_hooks {

void SetParticleItemOps(const S_PARTICLE_ITEM_OPS* ops) { g_ops = ops != nullptr ? *ops : kEmptyOps; }

}  // namespace test_hooks

}  // namespace vhgl
