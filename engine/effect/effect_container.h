// One placed, timed group of effects: the game's handle on a playing effect. An effect object
// holds one or more containers, and the game starts, steps, fades, stops and tests a playing
// effect through the operations here on every container in order. A container is itself a frame
// that effect parts can follow, and it can follow a parent attachment's node.
#pragma once

#include <cstdint>

#include "engine/effect/effect.h"
#include "engine/scene/model_attachment.h"

namespace vhgl {

inline constexpr int kContainerAttachmentCount = 12;
// Attachment slot 1 (the effect system's camera) lives in the container, and slot 0 is the
// container itself; a slot 0 set to anything else and the slots 2-11, which nothing but an
// effect's own data asks for, live in a block taken on the first such write.
inline constexpr int kContainerCameraSlot = 1;
inline constexpr int kContainerParameterCount = 12;
// Message codes the containers send.
inline constexpr std::uint32_t kSetParameterMessage = 0xFFFF9106;
inline constexpr std::uint32_t kResetPartsMessage = 0xFFFF950A;
inline constexpr std::uint32_t kPartMessage = 0x9308;

// The record of a part message.
struct S_PART_MESSAGE {
    std::int32_t id;
    std::uint32_t unused;
    std::int32_t value;
    void* context;
};

// The parameter id SetParameter sends for an index 0-11.
[[nodiscard]] std::uint32_t ContainerParameterId(int index);

class CEffectContainer final : public IModelAttachment {
public:
    // No parent, allocator or effects, timing (0, 0, -1, 1), draw mask 3, attachment 0 itself.
    CEffectContainer();
    CEffectContainer(const CEffectContainer&) = delete;
    CEffectContainer& operator=(const CEffectContainer&) = delete;
    // Releases the effects and the array.
    ~CEffectContainer() override;

    // Slot 1: matrix x the parent's node world matrix for node + index; without a parent, matrix.
    void GetNodeWorldMatrix(int index, S_MATRIX* out) override;
    // Slot 2: slot 1's matrix, affinely inverted.
    void GetNodeInverseMatrix(int index, S_MATRIX* out) override;
    // Slot 3: out = m x slot 1's matrix.
    void MultiplyByNodeMatrix(int index, S_MATRIX* out, const S_MATRIX* m) override;
    // Slot 4: as slot 1.
    void GetNodeMatrix(int index, S_MATRIX* out) override;
    // Slot 5: the matrix without a parent, null with one.
    [[nodiscard]] S_MATRIX* GetNodeMatrixPointer(int index) override;
    // Slot 6: nothing.
    void ReleaseResources() override;

    void SetActive(bool on);
    void Restart();
    void WarmUp();
    // Nothing while inactive; the time runs, the start delay is passed, and once started every
    // effect advances by the whole step.
    void Advance(float seconds);
    [[nodiscard]] bool IsFinished();
    void FadeOut();
    void SetFadeLevel(float level);
    // Sends the parameter of an index 0-11 as a float cell to every effect; other indexes send
    // nothing.
    void SetParameter(int index, float value);
    // To one effect of the container (another index sends nothing).
    void SendPartMessage(int effectIndex, int partIndex, int id, int value, void* context);
    void ResetPartsMessage(int value);
    void SetMeshContainer(CEffectMeshContainer* meshes);
    // Only while started and drawn (draw mask bit 0).
    void RegisterDraw(IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
    [[nodiscard]] bool HasAttachedElements();
    // Slots 0-11; outside them SetAttachment does nothing and GetAttachment gives null.
    void SetAttachment(int index, IModelAttachment* attachment);
    [[nodiscard]] IModelAttachment* GetAttachment(int index) const;
    [[nodiscard]] CEffect* GetEffect(int i) const { return effects[i]; }
    // A playing copy of a prototype's container: every effect cloned. On failure the container
    // keeps (and counts) the effects cloned so far. The effect array is taken from the allocator,
    // or is `storage` (zero-filled, room for the prototype's count) when the caller gives it, as
    // an instance does from its own allocation. So are the particle effects when the caller gives
    // `parts`: each is built at *parts (zero-filled, 16-byte aligned, room for its CopyBytes
    // rounded up to 16), which then moves past it; the container destroys them in place.
    [[nodiscard]] bool CopyFrom(const CEffectContainer& prototype, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool,
                                CEffect** storage = nullptr, std::uint8_t** parts = nullptr);
    // A container record of an effect file (matrix, timing, effect count, effect records). On
    // failure the container keeps (and counts) the effects made so far.
    [[nodiscard]] bool ReadFromStream(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool);
    // Every effect released in order, the array freed.
    void Clear();

    // Ordered so that the 64-bit build pads the fields as little as it can.
    IModelAttachment* parent = nullptr;
    IMemoryAllocator* allocator = nullptr;
    CEffect** effects = nullptr;

private:
    // The allocator of the block, then every slot (slot 1 unused: it stays in the container).
    struct S_MORE_ATTACHMENTS {
        IMemoryAllocator* allocator;
        IModelAttachment* slots[kContainerAttachmentCount];
    };
    S_MORE_ATTACHMENTS* moreAttachments_ = nullptr;

public:
    int node = 0;
    S_EFFECT_TIMING timing = kDefaultTiming;
    S_MATRIX matrix;
    std::uint32_t drawMask = 3;
    std::uint32_t effectCount = 0;

private:
    // Whether `effects` lies in the effect object's own allocation (and is not freed on its own).
    bool effectsInObject_ = false;
    // Whether the particle effects lie there too (and are destroyed in place).
    bool partsInObject_ = false;
    // Attachment slot 1.
    IModelAttachment* cameraAttachment_ = nullptr;

    // Slot 0 back to the container itself.
    void ResetSelfAttachment();
    // The world matrix for an index.
    void WorldMatrix(int index, S_MATRIX* out);
    [[nodiscard]] bool TakeEffectArray(std::uint32_t count);
};

}  // namespace vhgl
