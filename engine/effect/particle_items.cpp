/*
 * Routes each operation on an item of a particle block to the code for its kind: continuous
 * emitter, burst emitter, element or force field. Small adapters with one common shape cast the
 * item and forward the call, leaving the block argument unused. They are gathered in a table that
 * starts as a copy of one whose entries do nothing, and callers reach the live copy through
 * ParticleItemOps. The adapters do not check an item's kind, so the caller must pick the entry
 * that fits the list the item came from.
 */
#include "engine/effect/particle_items.h"

#include "engine/effect/continuous_emitter.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/force_field.h"
#include "engine/effect/motion_check.h"
#include "engine/effect/particle_emitter.h"

namespace vhgl {

namespace {

using Item = S_PARTICLE_ITEM_OPS::Item;

void Nothing(S_PARTICLE_BLOCK*, Item) {}
void NothingDt(S_PARTICLE_BLOCK*, Item, float) {}
void NothingEmit(S_PARTICLE_BLOCK*, Item, float, float) {}
// False here means not busy, not alive and without attachments, so an item behind the empty table
// looks finished.
bool No(S_PARTICLE_BLOCK*, Item) { return false; }
int NoAnswer(S_PARTICLE_BLOCK*, Item, std::uint32_t, EffectArgument, int) { return 0; }
void NothingRequest(S_PARTICLE_BLOCK*, Item, EffectArgument) {}
void NoMeshes(S_PARTICLE_BLOCK*, Item, CEffectMeshContainer*) {}
void NoDraw(S_PARTICLE_BLOCK*, Item, IEffectEngine*, S_EFFECT_CAMERA*) {}
void NoCount(S_PARTICLE_BLOCK*, Item, std::int32_t*, std::int32_t*) {}
// Answers true although nothing is made, so a caller that takes false for a failed setup can carry
// on with the empty table.
bool PoolMade(S_PARTICLE_BLOCK*, Item, S_EFFECT_BLOCK*, IMemoryAllocator*) { return true; }
void NoPool(S_PARTICLE_BLOCK*, Item, IMemoryAllocator*) {}
void NoUpdate(S_PARTICLE_BLOCK*, Item, float, int) {}
// Refuses whatever it is given: with the empty table no item passes its check.
bool UnknownKind(int, const std::uint8_t*, std::uint32_t, std::uint32_t) { return false; }

// Filled by position, so the entries must follow the member order of S_PARTICLE_ITEM_OPS. A member
// added at the end of the struct without an entry here would be a null pointer rather than a
// function that does nothing.
constexpr S_PARTICLE_ITEM_OPS kEmptyOps = {
    Nothing, NothingDt, NothingDt, NothingEmit, No, NoAnswer,
    Nothing, NothingRequest, NoAnswer,
    NoMeshes, NoDraw, NoCount, NoAnswer, Nothing, Nothing, PoolMade, NoPool, Nothing, NoUpdate, No, No,
    Nothing, NothingDt, NoAnswer,
    UnknownKind,
};

// --- continuous emitters -----------------------------------------------------------------------

S_CONTINUOUS_EMITTER* AsContinuous(Item item) { return reinterpret_cast<S_CONTINUOUS_EMITTER*>(item); }

void ContinuousReset(S_PARTICLE_BLOCK*, Item item) { ResetContinuousEmitter(AsContinuous(item)); }
void ContinuousFrame(S_PARTICLE_BLOCK*, Item item, float dt) { UpdateEmitterFrame(AsContinuous(item), dt); }
void ContinuousStep(S_PARTICLE_BLOCK*, Item item, float dt) { RunEmissionStep(AsContinuous(item), dt); }
void ContinuousCount(S_PARTICLE_BLOCK*, Item item, float count, float dt) { EmitCount(AsContinuous(item), count, dt); }
bool ContinuousBusy(S_PARTICLE_BLOCK*, Item item) { return IsEmitterBusy(AsContinuous(item)); }
// The extra argument is dropped, as emitters take just the code and the argument; elements and
// fields do receive it.
int ContinuousMessage(S_PARTICLE_BLOCK*, Item item, std::uint32_t code, EffectArgument argument, int) {
    return HandleContinuousEmitterMessage(AsContinuous(item), code, argument);
}

// --- burst emitters ---------------------------------------------------------------------------

S_PARTICLE_EMITTER* AsEmitter(Item item) { return reinterpret_cast<S_PARTICLE_EMITTER*>(item); }

void EmitterRestart(S_PARTICLE_BLOCK*, Item item) { RestartEmitter(AsEmitter(item)); }
// A request of 0 is ignored, because the argument is an address that is turned into a reference.
// Any other value must address an S_EMIT_REQUEST that lives until the call returns.
void EmitterRequest(S_PARTICLE_BLOCK*, Item item, EffectArgument request) {
    if (request != 0) EmitFromMessage(AsEmitter(item), *reinterpret_cast<const S_EMIT_REQUEST*>(request));
}
int EmitterMessage(S_PARTICLE_BLOCK*, Item item, std::uint32_t code, EffectArgument argument, int) {
    return HandleEmitterMessage(AsEmitter(item), code, argument);
}

// --- elements ---------------------------------------------------------------------------------

S_EFFECT_ELEMENT* AsElement(Item item) { return reinterpret_cast<S_EFFECT_ELEMENT*>(item); }

// Elements have a second level of dispatch: ElementFuncs picks the functions for this particular
// element. Counting, restarting, updating and releasing idle pages go to functions shared by all
// elements instead.
void ElementMeshes(S_PARTICLE_BLOCK*, Item item, CEffectMeshContainer* meshes) {
    ElementFuncs(AsElement(item)).setMeshContainer(AsElement(item), meshes);
}
void ElementCull(S_PARTICLE_BLOCK*, Item item, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    ElementFuncs(AsElement(item)).cullAndSubmit(AsElement(item), displayList, camera);
}
void ElementCount(S_PARTICLE_BLOCK*, Item item, std::int32_t* live, std::int32_t* bytes) {
    CountParticles(AsElement(item), live, bytes);
}
int ElementMessage(S_PARTICLE_BLOCK*, Item item, std::uint32_t code, EffectArgument argument, int extra) {
    return ElementFuncs(AsElement(item)).handleElementMessage(AsElement(item), code, argument, extra);
}
void ElementClear(S_PARTICLE_BLOCK*, Item item) { ElementFuncs(AsElement(item)).clearRuntime(AsElement(item)); }
void ElementRestart(S_PARTICLE_BLOCK*, Item item) { RestartElement(AsElement(item)); }
bool ElementSetUpPool(S_PARTICLE_BLOCK*, Item item, S_EFFECT_BLOCK* pool, IMemoryAllocator* allocator) {
    S_EFFECT_ELEMENT* e = AsElement(item);
    // Set before createPool, which is passed just the element and the allocator and so has no
    // other argument naming the pool block. When creation fails the pointer stays set until
    // ElementReleasePool clears it.
    e->poolManager = pool;
    return ElementFuncs(e).createPool(e, allocator);
}
void ElementReleasePool(S_PARTICLE_BLOCK*, Item item, IMemoryAllocator* allocator) {
    S_EFFECT_ELEMENT* e = AsElement(item);
    // Order matters: attachments are detached while the pool still exists, then the pool is
    // destroyed and the host dropped. poolManager is cleared last, so it is still set during the
    // earlier calls. The allocator should be the one that was given to ElementSetUpPool.
    DetachAll(e, true);
    ElementFuncs(e).destroyPool(e, allocator);
    ElementFuncs(e).setAttachmentHost(e, nullptr);
    e->poolManager = nullptr;
}
void ElementIdlePages(S_PARTICLE_BLOCK*, Item item) { ReleaseIdlePages(AsElement(item)); }
void ElementUpdate(S_PARTICLE_BLOCK*, Item item, float dt, int flags) { UpdateElement(AsElement(item), dt, flags); }
bool ElementAlive(S_PARTICLE_BLOCK*, Item item) { return ElementFuncs(AsElement(item)).isAlive(AsElement(item)); }
bool ElementAttached(S_PARTICLE_BLOCK*, Item item) {
    return ElementFuncs(AsElement(item)).hasAttachments(AsElement(item));
}
// --- force-field instances ----------------------------------------------------------------------

S_FORCE_FIELD* AsField(Item item) { return reinterpret_cast<S_FORCE_FIELD*>(item); }

void FieldReset(S_PARTICLE_BLOCK*, Item item) { ResetFieldInstance(AsField(item)); }
void FieldStep(S_PARTICLE_BLOCK*, Item item, float dt) { StepFieldInstance(AsField(item), dt); }
int FieldMessage(S_PARTICLE_BLOCK*, Item item, std::uint32_t code, EffectArgument argument, int extra) {
    return HandleFieldMessage(AsField(item), code, argument, extra);
}

// List numbers are 0 continuous emitters, 1 burst emitters, 2 elements and 3 force fields; any
// other number is refused. A new list needs a case here as well as its own entries in the table.
bool CheckItem(int list, const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    if (list == 0) return CheckContinuousEmitter(block, size, item);
    if (list == 1) return CheckBurstEmitter(block, size, item);
    if (list == 3) return CheckFieldInstance(block, size, item);
    return list == 2 && CheckElement(block, size, item);
}

// Assigns by member name, so the order of these lines is free. A member not assigned here would
// keep its version from kEmptyOps, which still can be called but does nothing.
constexpr S_PARTICLE_ITEM_OPS LibraryOps() {
    S_PARTICLE_ITEM_OPS ops = kEmptyOps;
    ops.resetContinuousEmitter = ContinuousReset;
    ops.updateEmitterFrame = ContinuousFrame;
    ops.runEmissionStep = ContinuousStep;
    ops.emitCount = ContinuousCount;
    ops.isEmitterBusy = ContinuousBusy;
    ops.continuousEmitterMessage = ContinuousMessage;
    ops.restartEmitter = EmitterRestart;
    ops.emitFromMessage = EmitterRequest;
    ops.emitterMessage = EmitterMessage;
    ops.setMeshContainer = ElementMeshes;
    ops.cullAndSubmit = ElementCull;
    ops.countParticles = ElementCount;
    ops.elementMessage = ElementMessage;
    ops.clearRuntime = ElementClear;
    ops.restartElement = ElementRestart;
    ops.setUpPool = ElementSetUpPool;
    ops.releasePool = ElementReleasePool;
    ops.releaseIdlePages = ElementIdlePages;
    ops.updateElement = ElementUpdate;
    ops.isAlive = ElementAlive;
    ops.hasAttachments = ElementAttached;
    ops.resetFieldInstance = FieldReset;
    ops.stepField = FieldStep;
    ops.fieldMessage = FieldMessage;
    ops.checkItem = CheckItem;
    return ops;
}
constexpr S_PARTICLE_ITEM_OPS kLibraryOps = LibraryOps();

// Initialised from a constant expression, so the table is complete before any dynamic initialiser
// in the program runs.
S_PARTICLE_ITEM_OPS g_ops = kLibraryOps;

}  // namespace

// Returns a reference to the live table, not a copy: a reference held across SetParticleItemOps
// sees the new entries.
const S_PARTICLE_ITEM_OPS& ParticleItemOps() { return g_ops; }

const S_PARTICLE_ITEM_OPS& EmptyParticleItemOps() { return kEmptyOps; }

namespace test_hooks {

// Copies the table, so the caller's struct may go away afterwards, though its functions must stay
// valid. Null brings the library's table back. The assignment is a plain write without a lock, so
// no other thread may be using the table meanwhile.
void SetParticleItemOps(const S_PARTICLE_ITEM_OPS* ops) { g_ops = ops != nullptr ? *ops : kLibraryOps; }

}  // namespace test_hooks

}  // namespace vhgl
