// One playing particle effect of the render manager: a kind, a world matrix, a layer and, while it
// plays, an instance of the kind's effect template. The manager holds 4096 slots for persistent
// effects (which start again whenever they come back into view until their owner lets them go)
// and 96 for one-shot effects (freed once they end or leave the view).
//
// Owner handles: an owner that keeps a slot passes the address of its own slot-pointer variable
// to the play call, stores the slot there and, before each later use, checks that the slot's
// `owner` is still that address; a freed slot has no owner and may already serve another.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "render/effect_kind_table.h"

namespace vhgl {
class CEffectObject;
class CEffectSystem;
struct S_CAMERA;
}  // namespace vhgl

inline constexpr int kFreeEffectKind = 423;
inline constexpr int kFreeEffectLayer = 14;
inline constexpr int kEffectLayerCount = 14;

// Bits of a slot's flag word.
inline constexpr std::uint32_t kEffectSlotSubmitted = 1u << 1;
inline constexpr std::uint32_t kEffectSlotReleaseRequested = 1u << 4;

// A message sent to one effect of the instance when the slot starts it.
struct SEffectStartMessage {
    std::uint8_t container = 0;
    std::uint8_t effect = 0;
    std::uint8_t code = 0;
    std::int32_t valueA = 0;
    std::int32_t valueB = 0;
};

struct SEffectOverride {
    bool enabled = false;
    float value = 0.0f;
};

class CEffectSlot {
public:
    // The free state.
    CEffectSlot();

    // Nothing for a kind above 422 or a slot that still holds an instance. A high-layer kind keeps
    // a layer above 7 (any other becomes 8); other kinds on a layer above 7 go to layer 0.
    void Setup(int newKind, const vhgl::S_MATRIX& matrix, int newLayer, bool isOneShot, bool isHighLayer,
               bool hasPreRoll, CEffectSlot** ownerHandle);
    // False for a null instance or when one is held; otherwise the slot takes it (and its
    // reference) and starts every container.
    bool Start(vhgl::CEffectObject* instance);
    void Reset(bool force);
    // Reset, only for a slot without an instance.
    void ResetIdle(bool force);
    // Every container deactivated and restarted; the instance stays.
    void Stop();
    // Every container ends its effects; the slot is marked fading.
    void FadeOut();
    void SetPosition(const vhgl::S_VECTOR4& position);
    void SetMatrix(const vhgl::S_MATRIX& matrix);
    void Update(float frameTime);
    // Decides `visible` against the camera's view-projection (either flag: always visible); true
    // when visible and no instance is held yet.
    bool TestVisibility(const vhgl::S_CAMERA& camera, bool noCullA, bool noCullB);
    [[nodiscard]] bool IsFinished() const;
    void Retire(int forLayer);
    void Submit(vhgl::CEffectSystem* system, int forLayer);
    void SendStartMessage();

    [[nodiscard]] bool IsFree() const { return kind == kFreeEffectKind; }
    [[nodiscard]] bool IsSubmitted() const { return (flags & kEffectSlotSubmitted) != 0; }
    [[nodiscard]] bool IsReleaseRequested() const { return (flags & kEffectSlotReleaseRequested) != 0; }
    void ClearSubmitted() { flags &= ~kEffectSlotSubmitted; }
    // Whether the slot is still the one the owner's handle took.
    [[nodiscard]] bool IsOwnedBy(CEffectSlot* const* handle) const { return handle != nullptr && owner == handle; }

    // Ordered, and the small fields sized, so that a slot takes 120 bytes (the whole rings are one
    // allocation of 4192 of them).
    vhgl::S_MATRIX worldMatrix;
    vhgl::CEffectObject* effect = nullptr;
    CEffectSlot** owner = nullptr;
    const SEffectStartMessage* startMessage = nullptr;
    // Effect parameters 6, 7 and 1.
    SEffectOverride overrideA{false, 0.0f};
    SEffectOverride overrideB{false, 0.0f};
    SEffectOverride overrideC{false, 1.0f};
    std::int16_t kind = kFreeEffectKind;
    std::int8_t layer = kFreeEffectLayer;
    std::int8_t detailLevel = 3;
    // Bits kEffectSlotSubmitted and kEffectSlotReleaseRequested; no other bit has a meaning.
    std::uint8_t flags = 0;
    bool visible : 1 = false;
    bool oneShot : 1 = true;
    bool highLayer : 1 = false;
    bool preRoll : 1 = false;
    bool fading : 1 = false;

private:
    void ClearOverrides();
    void Free();
    void ReleaseInstance();
};

// The owners' stop: with fade the effect fades out, else it stops (a slot being drawn is only
// marked, and freed after its draw); release frees the slot once the effect has gone. Nothing for
// a null slot.
void StopEffectSlot(CEffectSlot* slot, bool fade, bool release);

// Whether submits add slots already submitted again: a one-on-one scene is shown, or the still
// background has a show pending.
[[nodiscard]] bool EffectSlotsResubmit();

// Goes up whenever a slot takes a kind or is freed, so that a walk over the slots that are not
// free can tell whether the last one still holds.
[[nodiscard]] std::uint64_t EffectSlotChangeCount();
