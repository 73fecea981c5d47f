/*
 * Runs a timed group of effects as one unit and serves as a frame that attachments can follow.
 * CopyFrom or ReadFromStream fills the effect array; Advance then moves the clock and passes steps
 * on once the start delay is over. Frame queries go through WorldMatrix, which brings in the
 * parent's node. Two flags record whether the array and the particle effects lie in storage the
 * caller supplied, and Clear reads them to choose how each is given up. The effect count rises
 * only after an effect is stored, so Clear also works after a failed fill.
 */
#include "engine/effect/effect_container.h"

#include "engine/effect/particle_effect.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Indexes 0 and 1 map to 4 and 3, in that swapped order; from index 2 on the id is the index plus
// 3.
constexpr std::uint32_t kParameterIds[kContainerParameterCount] = {4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// The smallest effect record: kind, matrix, timing and a block size.
constexpr std::uint64_t kMinEffectRecord = 88;

}  // namespace

std::uint32_t ContainerParameterId(int index) {
    return index >= 0 && index < kContainerParameterCount ? kParameterIds[index] : 0;
}

CEffectContainer::CEffectContainer() : matrix{} {}

void CEffectContainer::ResetSelfAttachment() {
    // Without the block there is nothing to reset, since GetAttachment then answers slot 0 with
    // the container anyway.
    if (moreAttachments_ != nullptr) moreAttachments_->slots[0] = this;
}

CEffectContainer::~CEffectContainer() {
    Clear();
    // Freed through the allocator kept in the block, because the block may have been taken before
    // a fill set the container's own.
    if (moreAttachments_ != nullptr) moreAttachments_->allocator->Free(moreAttachments_);
    moreAttachments_ = nullptr;
}

// With a parent the index is an offset: node 3 and index 2 ask for the parent's node 5. Without
// one it has no effect. A parent that is itself a container comes back here for its own matrix, so
// a chain of parents must not form a loop.
void CEffectContainer::WorldMatrix(int index, S_MATRIX* out) {
    if (parent != nullptr) {
        parent->MultiplyByNodeMatrix(node + index, out, &matrix);
    } else {
        *out = matrix;
    }
}

void CEffectContainer::GetNodeWorldMatrix(int index, S_MATRIX* out) { WorldMatrix(index, out); }

void CEffectContainer::GetNodeInverseMatrix(int index, S_MATRIX* out) {
    WorldMatrix(index, out);
    (void)InvertAffine(*out, *out);
}

void CEffectContainer::MultiplyByNodeMatrix(int index, S_MATRIX* out, const S_MATRIX* m) {
    // Built in a local so that out stays untouched until m has been read; both may be the same
    // matrix.
    S_MATRIX world;
    WorldMatrix(index, &world);
    *out = MatrixMultiply(*m, world);
}

void CEffectContainer::GetNodeMatrix(int index, S_MATRIX* out) { WorldMatrix(index, out); }

// With a parent the world matrix is computed on request and stored nowhere, so there is no address
// to give.
S_MATRIX* CEffectContainer::GetNodeMatrixPointer(int) { return parent == nullptr ? &matrix : nullptr; }

void CEffectContainer::ReleaseResources() {}

// The bit is set on the effects too, because IsFinished tests theirs as well as the container's.
// Time and the started bit stay, so switching back on resumes where the clock stopped.
void CEffectContainer::SetActive(bool on) {
    if (on) {
        timing.state |= kEffectEnabled;
    } else {
        timing.state &= ~kEffectEnabled;
    }
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        if (on) {
            effects[i]->timing.state |= kEffectEnabled;
        } else {
            effects[i]->timing.state &= ~kEffectEnabled;
        }
    }
}

void CEffectContainer::Restart() {
    timing.state &= ~kEffectStarted;
    timing.time = 0.0f;
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->Restart();
}

void CEffectContainer::WarmUp() {
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->WarmUp();
}

void CEffectContainer::Advance(float seconds) {
    if ((timing.state & kEffectEnabled) == 0) return;
    timing.time += seconds;
    // With a delay of 0.5 and steps of 0.3, the first step leaves the time at 0.3 and the effects
    // untouched. The second reaches 0.6, and the effects then get the full 0.3, not just the part
    // past the delay.
    if (timing.time >= timing.startDelay) timing.state |= kEffectStarted;
    if ((timing.state & kEffectStarted) == 0) return;
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->Advance(seconds);
}

bool CEffectContainer::IsFinished() {
    if ((timing.state & kEffectEnabled) == 0) return true;
    // The end time is measured on the same clock as the start delay: a delay of 1 and an end of 3
    // leave two seconds of play. A negative end time leaves the answer to the enabled effects, so
    // an empty container is finished at once.
    if (timing.endTime >= 0.0f) return timing.time >= timing.endTime;
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        if ((effects[i]->timing.state & kEffectEnabled) != 0 && effects[i]->IsBusy()) return false;
    }
    return true;
}

void CEffectContainer::FadeOut() {
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->FadeOut();
}

void CEffectContainer::SetFadeLevel(float level) {
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->SetFadeLevel(level);
}

void CEffectContainer::SetParameter(int index, float value) {
    if (index < 0 || index >= kContainerParameterCount) return;
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        // A fresh cell for each effect, so nothing one handler writes into it reaches the next. It
        // lives only for the call, and a handler must not keep its address.
        S_EFFECT_VALUE cell;
        cell.id = kParameterIds[index];
        cell.size = 4;
        cell.type = S_EFFECT_VALUE::kFloat;
        cell.value.real = value;
        (void)effects[i]->HandleMessage(kSetParameterMessage, reinterpret_cast<EffectArgument>(&cell), 0);
    }
}

void CEffectContainer::SendPartMessage(int effectIndex, int partIndex, int id, int value, void* context) {
    if (effectIndex < 0 || static_cast<std::uint32_t>(effectIndex) >= effectCount) return;
    S_PART_MESSAGE record{id, 0, value, context};
    // Effect 2 and part 5 give 0x05029308. A part index of -1 shifts to 0xFF in byte 3, which is
    // kMessageAllItems.
    const std::uint32_t code = kPartMessage + (static_cast<std::uint32_t>(effectIndex) << 16) +
                               (static_cast<std::uint32_t>(partIndex) << 24);
    (void)effects[effectIndex]->HandleMessage(code, reinterpret_cast<EffectArgument>(&record), 0);
}

void CEffectContainer::ResetPartsMessage(int value) {
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        std::int32_t argument[2] = {0, value};
        (void)effects[i]->HandleMessage(kResetPartsMessage, reinterpret_cast<EffectArgument>(argument), 0);
    }
}

void CEffectContainer::SetMeshContainer(CEffectMeshContainer* meshes) {
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->SetMeshContainer(meshes);
}

void CEffectContainer::RegisterDraw(IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    // The enabled bit is not tested, so a container switched off after it started still passes the
    // draw on.
    if ((timing.state & kEffectStarted) == 0 || (drawMask & 1) == 0) return;
    for (std::uint32_t i = 0; i < effectCount; ++i) effects[i]->RegisterDraw(displayList, camera);
}

bool CEffectContainer::HasAttachedElements() {
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        // The kind is tested first because static_cast makes no check of its own; the number is
        // what vouches for the type.
        if (effects[i]->kind == kParticleEffectKind &&
            static_cast<CParticleEffect*>(effects[i])->HasAttachedElements()) {
            return true;
        }
    }
    return false;
}

void CEffectContainer::SetAttachment(int index, IModelAttachment* attachment) {
    if (index < 0 || index >= kContainerAttachmentCount) return;
    if (index == kContainerCameraSlot) {
        cameraAttachment_ = attachment;
        return;
    }
    if (moreAttachments_ == nullptr) {
        // A slot keeps what it holds without the block (slot 0 the container, the others null).
        if (attachment == (index == 0 ? this : nullptr)) return;
        IMemoryAllocator* memory = ResolveAllocator(allocator);
        // When no memory can be had the write is dropped, and the slot goes on giving its default.
        if (memory == nullptr) return;
        moreAttachments_ = static_cast<S_MORE_ATTACHMENTS*>(
            memory->AllocZero(static_cast<std::int32_t>(sizeof(S_MORE_ATTACHMENTS)), kEffectTag));
        if (moreAttachments_ == nullptr) return;
        moreAttachments_->allocator = memory;
        // The zero fill already gives the other slots their default of null, so only slot 0 needs
        // a value.
        moreAttachments_->slots[0] = this;
    }
    moreAttachments_->slots[index] = attachment;
}

IModelAttachment* CEffectContainer::GetAttachment(int index) const {
    if (index < 0 || index >= kContainerAttachmentCount) return nullptr;
    if (index == kContainerCameraSlot) return cameraAttachment_;
    if (moreAttachments_ != nullptr) return moreAttachments_->slots[index];
    return index == 0 ? const_cast<CEffectContainer*>(this) : nullptr;
}

bool CEffectContainer::TakeEffectArray(std::uint32_t count) {
    if (count == 0) return true;
    // AllocZero takes a signed 32-bit byte count. With 8-byte pointers the largest count let
    // through is 268435455.
    if (count > static_cast<std::uint32_t>(INT32_MAX) / sizeof(CEffect*)) return false;
    effects = static_cast<CEffect**>(allocator->AllocZero(static_cast<std::int32_t>(count * sizeof(CEffect*)), kEffectTag));
    effectsInObject_ = false;
    return effects != nullptr;
}

// Expects an empty container, fresh or after Clear, since the array pointer and count are
// overwritten without releasing anything.
bool CEffectContainer::CopyFrom(const CEffectContainer& prototype, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool,
                                CEffect** storage, std::uint8_t** parts) {
    allocator = memory;
    ResetSelfAttachment();
    matrix = prototype.matrix;
    timing = prototype.timing;
    const std::uint32_t count = prototype.effectCount;
    effectCount = 0;
    if (storage != nullptr && count > 0) {
        effects = storage;
        effectsInObject_ = true;
    } else if (!TakeEffectArray(count)) {
        return false;
    }
    // Set before the loop so that Clear treats the copies rightly even when a later one fails.
    partsInObject_ = parts != nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        CEffect* from = prototype.effects[i];
        CEffect* copy = nullptr;
        if (parts != nullptr && from->kind == kParticleEffectKind) {
            auto* particles = static_cast<CParticleEffect*>(from);
            // The pointer then moves by the copy's size rounded up to 16, so 100 bytes advance it
            // by 112 and the next effect stays aligned.
            copy = particles->CloneInto(*parts, this, allocator, pool);
            *parts += RoundedPartBytes(particles->CopyBytes());
        } else {
            // Other kinds take their memory from the allocator even when parts is given, which is
            // why Clear checks the kind as well as the flag.
            copy = from->Clone(this, allocator, pool);
        }
        if (copy == nullptr) return false;
        effects[i] = copy;
        effectCount = i + 1;
    }
    return true;
}

bool CEffectContainer::ReadFromStream(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool) {
    allocator = memory;
    ResetSelfAttachment();
    std::uint32_t count = 0;
    if (stream->Read(&matrix, 0, sizeof matrix) != sizeof matrix) return false;
    if (stream->Read(&timing, 0, sizeof timing) != sizeof timing) return false;
    if (stream->Read(&count, 0, sizeof count) != sizeof count) return false;
    // A count the stream cannot hold is refused before anything is taken for it.
    const std::uint64_t remaining = stream->Remaining();
    // Ten effects need at least 880 bytes, so a stream with 800 left is refused. The product is 64
    // bits wide and cannot overflow for any 32-bit count. When the remaining size is unknown,
    // short reads have to catch the error.
    if (remaining != IInputStream::kUnknownRemaining && count * kMinEffectRecord > remaining) return false;
    if (!TakeEffectArray(count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        // The kind is consumed here, so CreateParticleEffect starts reading just after it. Any
        // other kind fails the whole record, as its length is not known.
        if (stream->Read(&kind, 0, sizeof kind) != sizeof kind || kind != kParticleEffectKind) return false;
        CEffect* effect = CreateParticleEffect(stream, allocator, this, pool);
        if (effect == nullptr) return false;
        effects[i] = effect;
        effectCount = i + 1;
    }
    return true;
}

void CEffectContainer::Clear() {
    for (std::uint32_t i = 0; i < effectCount; ++i) {
        if (partsInObject_ && effects[i]->kind == kParticleEffectKind) {
            // Only the destructor runs, because this memory is part of a larger allocation and
            // Release would try to give it back on its own.
            effects[i]->~CEffect();
        } else {
            effects[i]->Release();
        }
    }
    // Freed after the loop, which still reads the array. Storage from the caller is left for the
    // caller to free.
    if (effects != nullptr && !effectsInObject_) allocator->Free(effects);
    // Resetting the fields makes a second call harmless, as happens when the destructor follows an
    // explicit Clear. The parent, timing and attachments are kept.
    effects = nullptr;
    effectsInObject_ = false;
    partsInObject_ = false;
    effectCount = 0;
}

}  // namespace vhgl
