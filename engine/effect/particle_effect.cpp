/*
 * Loads, copies, steps and frees a particle effect whose data is one relocatable block stored
 * behind the object in the same allocation. The block holds four lists (emitters, bursts, elements
 * and fields), and nearly all work on an item goes through the function table from
 * ParticleItemOps. Creation and cloning follow the same order: place the object, fill the block,
 * point it back at its owner, reset the lists, then set up the element pools. The fade state lives
 * in the block too, and StepBlock uses it to switch the effect off once nothing is alive.
 */
#include "engine/effect/particle_effect.h"

#include <cstring>
#include <new>

#include "engine/effect/particle_items.h"
#include "engine/effect/self_offset.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"

namespace vhgl {

namespace {

// The first limit ends a fade and the second, about a hundred times higher, makes IsBusy ignore
// emitters. A fade low enough to end is therefore held up by live elements alone.
constexpr float kFadeGone = 1.1920929e-05f;
constexpr float kFadeIdle = 0.0011920929f;

// The four table fields lie next to each other in the order of the enum, so the list number is the
// step from the first one.
const std::int32_t* TableField(const S_PARTICLE_BLOCK* block, ParticleList list) {
    return &block->emitterTable + static_cast<int>(list);
}

std::uint32_t ReadWord(const std::uint8_t* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

std::int32_t ReadOffset(const std::uint8_t* at) {
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}

}  // namespace

std::uint32_t ParticleListCount(const S_PARTICLE_BLOCK* block, ParticleList list) {
    return (&block->emitterCount)[static_cast<int>(list)];
}

// Follows two offsets, each relative to the field that holds it, so they must be read in place and
// not from a copy. A table field at byte 24 holding 104 puts the table at byte 128. The index is
// not checked here; callers keep it below the list's count.
std::uint8_t* ParticleListItem(S_PARTICLE_BLOCK* block, ParticleList list, std::uint32_t i) {
    const std::int32_t* table = FollowOffset<const std::int32_t>(*TableField(block, list));
    return FollowOffset<std::uint8_t>(table[i]);
}

// Proves that the offsets can be followed before anything does so. Positions are computed in 64
// bits, so a huge count or a negative offset cannot wrap round into the valid range.
bool CheckParticleBlockLayout(const std::uint8_t* block, std::uint32_t size) {
    if (block == nullptr || size < kParticleBlockHeaderSize || ReadWord(block) != size) return false;
    for (int list = 0; list < 4; ++list) {
        const std::uint32_t count = ReadWord(block + 8 + 4 * list);
        // An empty list may hold any table offset, since it is never followed.
        if (count == 0) continue;
        const std::int64_t field = 24 + 4 * list;
        const std::int64_t table = field + ReadOffset(block + field);
        if (table < kParticleBlockHeaderSize || table % 4 != 0 || table + 4 * std::int64_t{count} > size) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int64_t entry = table + 4 * std::int64_t{i};
            const std::int64_t item = entry + ReadOffset(block + entry);
            // The lower bound keeps items out of the header and is tested first, so the remainder
            // is taken of a positive number.
            if (item < kParticleBlockHeaderSize || item % 8 != 0 || item >= size) return false;
            const bool sized = list == static_cast<int>(ParticleList::kElements) ||
                               list == static_cast<int>(ParticleList::kFields);
            if (!sized) continue;
            // The item must have room for its first eight bytes before its size word is read.
            if (item + 8 > size) return false;
            const std::uint32_t itemSize = ReadWord(block + item);
            if (itemSize < 8 || item + itemSize > size) return false;
        }
    }
    return true;
}

// The layout check has to pass first, because this second walk reads tables and offsets without
// testing them again.
bool CheckParticleBlock(const std::uint8_t* block, std::uint32_t size) {
    if (!CheckParticleBlockLayout(block, size)) return false;
    // Every item by its kind's own check (which refuses while the kind has no operations).
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (int list = 0; list < 4; ++list) {
        const std::uint32_t count = ReadWord(block + 8 + 4 * list);
        const std::int64_t table = 24 + 4 * list + std::int64_t{ReadOffset(block + 24 + 4 * list)};
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int64_t entry = table + 4 * std::int64_t{i};
            const std::int64_t item = entry + ReadOffset(block + entry);
            if (!ops.checkItem(list, block, size, static_cast<std::uint32_t>(item))) return false;
        }
    }
    return true;
}

// Returns null on each failure and frees what was allocated by then. Until the block pointer is
// set, freeing the raw memory is enough; after that, Release must run so that element pools are
// given back too.
CParticleEffect* CreateParticleEffect(IInputStream* stream, IMemoryAllocator* memory, CEffectContainer* container,
                                      S_EFFECT_BLOCK* pool, bool checkBlock) {
    // Header data is read into a stack object first, so a bad stream fails before memory is
    // allocated.
    CParticleEffect temporary(container);
    if (!temporary.ReadFromStream(stream, memory, pool)) return nullptr;
    std::uint32_t size = 0;
    if (stream->Read(&size, 0, sizeof size) != sizeof size) return nullptr;
    // The block holds at least its header, and its bytes must be there to read.
    if (size < kParticleBlockHeaderSize || size > static_cast<std::uint32_t>(INT32_MAX) - kParticleBlockOffset) {
        return nullptr;
    }
    // The size word has already been consumed, so size - 4 bytes are still needed. This stops a
    // false size from causing a large allocation, unless the stream cannot tell how much remains.
    const std::uint64_t remaining = stream->Remaining();
    if (remaining != IInputStream::kUnknownRemaining && size - 4 > remaining) return nullptr;
    void* memoryBlock = memory->AllocZero(static_cast<std::int32_t>(size + kParticleBlockOffset), kEffectTag);
    if (memoryBlock == nullptr) return nullptr;
    auto* effect = ::new (memoryBlock) CParticleEffect(temporary);
    auto* bytes = static_cast<std::uint8_t*>(memoryBlock) + kParticleBlockOffset;
    if (stream->Read(bytes, 4, size - 4) != size - 4) {
        memory->Free(memoryBlock);
        return nullptr;
    }
    // The stream read filled the block from byte 4 on. The size word is put back because the
    // layout check compares it and CloneInto copies that many bytes.
    std::memcpy(bytes, &size, sizeof size);
    if (checkBlock && !CheckParticleBlock(bytes, size)) {
        memory->Free(memoryBlock);
        return nullptr;
    }
    effect->block = reinterpret_cast<S_PARTICLE_BLOCK*>(bytes);
    // StepBlock reaches the effect's timing state through this pointer, so it must be set before
    // the first step.
    effect->block->effect = effect;
    effect->ResetBlock();
    if (!effect->SetUpPools(pool)) {
        effect->Release();
        return nullptr;
    }
    return effect;
}

CParticleEffect::~CParticleEffect() { ReleasePools(); }

// A null block means that creation never got as far as the pools, so there is nothing to release.
// After a failed SetUpPools this also visits elements whose pool was never set up.
void CParticleEffect::ReleasePools() {
    if (block == nullptr) return;
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        ops.releasePool(block, ParticleListItem(block, ParticleList::kElements, i), allocator);
    }
}

// Stops at the first failure and leaves the pools already made in place; the caller must destroy
// the effect to release them.
bool CParticleEffect::SetUpPools(S_EFFECT_BLOCK* pool) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        if (!ops.setUpPool(block, ParticleListItem(block, ParticleList::kElements, i), pool, allocator)) return false;
    }
    return true;
}

// Puts every item back to its starting state and ends any fade at full level. The flag is for a
// copied block, whose elements still carry the runtime data of the source.
void CParticleEffect::ResetLists(bool clearRuntime) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->emitterCount; ++i) {
        ops.resetContinuousEmitter(block, ParticleListItem(block, ParticleList::kEmitters, i));
    }
    for (std::uint32_t i = 0; i < block->burstCount; ++i) {
        ops.restartEmitter(block, ParticleListItem(block, ParticleList::kBursts, i));
    }
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        std::uint8_t* element = ParticleListItem(block, ParticleList::kElements, i);
        if (clearRuntime) ops.clearRuntime(block, element);
        ops.restartElement(block, element);
    }
    for (std::uint32_t i = 0; i < block->fieldCount; ++i) {
        ops.resetFieldInstance(block, ParticleListItem(block, ParticleList::kFields, i));
    }
    block->fading = 0;
    block->fadeTime = 0.0f;
    block->fadeLevel = 1.0f;
}

// Used for a freshly loaded block and for a restart. Both keep the elements' runtime data, which
// in a restart belongs to this same effect.
void CParticleEffect::ResetBlock() {
    if (block->word4 == 0) block->word4 = 1;
    ResetLists(false);
}

// This function owns the memory: CloneInto destroys a failed copy but leaves the storage to be
// freed here.
CEffect* CParticleEffect::Clone(CEffectContainer* container, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool) {
    void* memoryBlock = memory->AllocZero(static_cast<std::int32_t>(CopyBytes()), kEffectTag);
    if (memoryBlock == nullptr) return nullptr;
    CParticleEffect* copy = CloneInto(memoryBlock, container, memory, pool);
    if (copy == nullptr) memory->Free(memoryBlock);
    return copy;
}

// Builds the copy in storage supplied by the caller, which must hold CopyBytes bytes.
CParticleEffect* CParticleEffect::CloneInto(void* storage, CEffectContainer* container, IMemoryAllocator* memory,
                                            S_EFFECT_BLOCK* pool) {
    CParticleEffect temporary(container);
    temporary.allocator = memory;
    temporary.localMatrix = localMatrix;
    temporary.timing = timing;
    auto* copy = ::new (storage) CParticleEffect(temporary);
    auto* bytes = static_cast<std::uint8_t*>(storage) + kParticleBlockOffset;
    // A plain byte copy works because list offsets are relative to their own fields and stay valid
    // at the new address. Absolute pointers do not, hence the new owner and the runtime reset that
    // follow.
    std::memcpy(bytes, block, block->size);
    copy->block = reinterpret_cast<S_PARTICLE_BLOCK*>(bytes);
    // Writing the owner writes all eight bytes of its slot (the file form's bytes 56-63).
    copy->block->effect = copy;
    // The runtime data must be cleared before SetUpPools, otherwise the copy would start from what
    // the source's elements held.
    copy->ResetLists(true);
    if (!copy->SetUpPools(pool)) {
        copy->~CParticleEffect();
        return nullptr;
    }
    return copy;
}

void CParticleEffect::Restart() {
    CEffect::Restart();
    ResetBlock();
    block->effect = this;
}

// Runs the simulation ahead in fixed steps: 10 steps of 0.1 leave the effect as if one second had
// passed.
void CParticleEffect::WarmUp() {
    CEffect::WarmUp();
    for (std::uint32_t i = 0; i < block->warmUpSteps; ++i) StepBlock(block->warmUpStep);
}

void CParticleEffect::SetMeshContainer(CEffectMeshContainer* meshes) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        ops.setMeshContainer(block, ParticleListItem(block, ParticleList::kElements, i), meshes);
    }
}

// The allocator is a member, so it is saved before the destructor ends the object's lifetime. The
// object must not be used after this call.
void CParticleEffect::Release() {
    IMemoryAllocator* memory = allocator;
    this->~CParticleEffect();
    memory->Free(this);
}

void CParticleEffect::Advance(float seconds) { StepBlock(seconds); }

// Order matters here: the fade is settled first, then emitters, fields and elements advance, and
// emission runs last, after the elements have had their update for this step.
void CParticleEffect::StepBlock(float dt) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    if (block->fading == 1) {
        block->fadeTime += dt;
        // Mode 1 falls in a straight line, so 0.5 seconds into a 2 second fade the level is 0.75.
        // Reaching the duration gives exactly 0, which also avoids a negative level.
        if (block->fadeMode == 1) {
            block->fadeLevel = block->fadeTime < block->fadeDuration
                                   ? (block->fadeDuration - block->fadeTime) / block->fadeDuration
                                   : 0.0f;
        } else {
            // The other mode removes a share of what is left: with duration 3 and dt 0.1 a level
            // of 1 becomes 0.9, then 0.81. With small steps about 5 percent remains after one full
            // duration, so the fade lasts longer than its nominal time.
            block->fadeLevel = block->fadeLevel - block->fadeLevel * 3.0f * dt / block->fadeDuration;
        }
        // The fade ends only when the level is negligible and no element is alive. Idle pages are
        // then released and the enabled bit is cleared, but the rest of this step still runs.
        if (block->fadeLevel < kFadeGone && !IsBusy()) {
            for (std::uint32_t i = 0; i < block->elementCount; ++i) {
                ops.releaseIdlePages(block, ParticleListItem(block, ParticleList::kElements, i));
            }
            block->effect->timing.state &= ~kEffectEnabled;
            block->fading = 0;
        }
    }
    for (std::uint32_t i = 0; i < block->emitterCount; ++i) {
        ops.updateEmitterFrame(block, ParticleListItem(block, ParticleList::kEmitters, i), dt);
    }
    for (std::uint32_t i = 0; i < block->fieldCount; ++i) {
        ops.stepField(block, ParticleListItem(block, ParticleList::kFields, i), dt);
    }
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        ops.updateElement(block, ParticleListItem(block, ParticleList::kElements, i), dt, 1);
    }
    for (std::uint32_t i = 0; i < block->emitterCount; ++i) {
        ops.runEmissionStep(block, ParticleListItem(block, ParticleList::kEmitters, i), dt);
    }
}

void CParticleEffect::RegisterDraw(IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        ops.cullAndSubmit(block, ParticleListItem(block, ParticleList::kElements, i), displayList, camera);
    }
}

void CParticleEffect::CountParticles(std::int32_t* live, std::int32_t* bytes) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        ops.countParticles(block, ParticleListItem(block, ParticleList::kElements, i), live, bytes);
    }
}

// The addressee part of the code picks a list and the item part picks one entry or all of them.
// Messages to the effect itself go to the base class, and unknown addressees return 0.
int CParticleEffect::HandleMessage(std::uint32_t code, EffectArgument argument, int extra) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    using Handler = int (*)(S_PARTICLE_BLOCK*, S_PARTICLE_ITEM_OPS::Item, std::uint32_t, EffectArgument, int);
    Handler handler = nullptr;
    ParticleList list = ParticleList::kEmitters;
    switch (MessageAddressee(code)) {
        case kMessageToEffect:
            return CEffect::HandleMessage(code, argument, extra);
        case 0x91:
            handler = ops.continuousEmitterMessage;
            list = ParticleList::kEmitters;
            break;
        case 0x92:
            handler = ops.emitterMessage;
            list = ParticleList::kBursts;
            break;
        // Both addressees reach the element handler, which gets the full code and can tell them
        // apart.
        case 0x93:
        case 0x95:
            handler = ops.elementMessage;
            list = ParticleList::kElements;
            break;
        case 0x94:
            handler = ops.fieldMessage;
            list = ParticleList::kFields;
            break;
        default:
            return 0;
    }
    const std::uint32_t count = ParticleListCount(block, list);
    const std::uint32_t item = MessageItem(code);
    // When all items are addressed, the result is the last item's answer; earlier answers are
    // dropped and an empty list gives 0.
    if (item == kMessageAllItems) {
        int result = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            result = handler(block, ParticleListItem(block, list, i), code, argument, extra);
        }
        return result;
    }
    // An index the list does not have reaches nobody.
    if (item >= count) return 0;
    return handler(block, ParticleListItem(block, list, item), code, argument, extra);
}

// Zero, negative and NaN counts all fail this test and emit nothing.
void CParticleEffect::MessageOp4(float count) {
    if (!(count > 0.0f)) return;
    // Drops the fraction, so 3.7 becomes 3 and 0.5 becomes 0, which is still passed on. Floats
    // from 2^31 up have no fraction and skip the integer cast, which very large values would
    // overflow.
    const float whole = count < 2147483648.0f ? static_cast<float>(static_cast<std::int64_t>(count)) : count;
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->emitterCount; ++i) {
        ops.emitCount(block, ParticleListItem(block, ParticleList::kEmitters, i), whole, 0.0f);
    }
}

void CParticleEffect::MessageOp5(EffectArgument request) {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->burstCount; ++i) {
        ops.emitFromMessage(block, ParticleListItem(block, ParticleList::kBursts, i), request);
    }
}

// Does nothing when the block has no fade mode or a fade is already running, so repeated calls do
// not restart it.
void CParticleEffect::FadeOut() {
    if (block->fadeMode == 0 || block->fading == 1) return;
    block->fading = 1;
    // A linear fade starts at the time that matches the present level, which avoids a jump:
    // duration 2 at level 0.25 starts at 1.5, and (2 - 1.5) / 2 is 0.25 again.
    block->fadeTime = block->fadeMode == 1 ? block->fadeDuration - block->fadeLevel * block->fadeDuration : 0.0f;
}

// During a linear fade the level is recomputed from the time at each step, so the time has to move
// along or the new level would be lost. In the other mode the next step continues from the level
// itself.
void CParticleEffect::SetFadeLevel(float level) {
    if ((block->fading & 0xFF) != 0 && block->fadeMode == 1) {
        block->fadeLevel = level;
        block->fadeTime = block->fadeDuration - block->fadeDuration * level;
        return;
    }
    block->fadeLevel = level;
}

// Live elements count at any fade level, because their particles still have to finish. Emitters
// count only while the level is high enough.
bool CParticleEffect::IsBusy() {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        if (ops.isAlive(block, ParticleListItem(block, ParticleList::kElements, i))) return true;
    }
    if (block->fadeLevel < kFadeIdle) return false;
    for (std::uint32_t i = 0; i < block->emitterCount; ++i) {
        if (ops.isEmitterBusy(block, ParticleListItem(block, ParticleList::kEmitters, i))) return true;
    }
    return false;
}

bool CParticleEffect::Reserved19() { return false; }

bool CParticleEffect::HasAttachedElements() {
    const S_PARTICLE_ITEM_OPS& ops = ParticleItemOps();
    for (std::uint32_t i = 0; i < block->elementCount; ++i) {
        if (ops.hasAttachments(block, ParticleListItem(block, ParticleList::kElements, i))) return true;
    }
    return false;
}

}  // namespace vhgl
