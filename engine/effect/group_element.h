// The group elements (kinds 3 and 8): they draw nothing; their particles are moving frames that
// fire sub-emitters into child elements, and a path group (kind 8) can keep a key spline through
// its particles, along which the chain children born from them draw.
//
// Tail at +0x200 (S_GROUP_TAIL), then +0x218-+0x224 the counts of sub-emitters, burst items, child
// elements and force fields, +0x228-+0x234 their tables (self-relative offsets of tables of
// self-relative offsets), +0x238 the attachment descriptor; kind 8: +0x240 flags (bit 4 keep a
// spline), +0x242 the spline's key count, +0x244 a self-relative link to the frame animation.
// Template +0x38 of kind 8 holds the spline (run time, 8 bytes).
//
// Kind 3 particle: placement +0x20, attachment frame +0x60, age +0x140, lifetime +0x144, slot count
// +0x148, emission slots of 12 bytes (start rate, rate, carry) from +0x14C. Kind 8 particle: draw
// item +0x20, colour +0x30, width +0x34, spline +0x38, placement +0x40, frame state +0x80 (its
// lifetime +0x88 and age +0x8C the particle's), attachment frame +0x90, one emission slot +0x170.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect_element.h"
#include "engine/system/math_types.h"

namespace vhgl {

inline constexpr std::uint32_t kGroupElementSize = 0x240;
inline constexpr std::uint32_t kPathGroupElementSize = 0x248;
inline constexpr std::uint32_t kGroupSubEmitters = 0x218, kGroupBursts = 0x21C, kGroupChildren = 0x220,
                               kGroupFields = 0x224;
inline constexpr std::uint32_t kPathFlags = 0x240, kPathKeyCount = 0x242, kPathAnimation = 0x244;
inline constexpr std::uint16_t kPathKeepsSpline = 0x10;
inline constexpr std::uint32_t kPathSpline = 0x38;

// layerFlags of the group kinds beyond the single-layer ones.
inline constexpr std::uint32_t kGroupRetireIdle = 0x20;

// Particle records the group kinds read: kind 3's first slot, kind 8's single one.
inline constexpr std::uint32_t kGroupParticleSize = 0x158;
inline constexpr std::uint32_t kPathParticleSize = 0x180;
inline constexpr std::uint32_t kGroupSlotCount = 0x148, kGroupSlots = 0x14C, kGroupAlternativeSlot = 0x170;

// Sub-emitter flags.
inline constexpr std::uint32_t kSubRateMode = 7, kSubByFade = 0x20, kSubSpread = 0x40, kSubOrientByShape = 0x80,
                               kSubStepTime = 0x100, kSubPathParent = 0x200, kSubBound = 8;

struct S_SUB_EMITTER {
    std::uint32_t size;
    std::uint32_t flags;
    std::uint32_t recordCount;
    std::uint32_t slotIndex;
    std::int32_t shape;    // self-relative
    std::int32_t records;  // a table of recordCount self-relative offsets to burst items
    std::uint32_t word24;
    std::int32_t owner;      // self-relative: the group
    std::uint8_t* parent;    // run time: the parent being served
};
static_assert(offsetof(S_SUB_EMITTER, parent) == 32);
static_assert(sizeof(S_SUB_EMITTER) == 40);

// The tables of a group: count and entry i of sub-emitters, bursts, children and fields.
[[nodiscard]] std::uint32_t GroupCount(const S_EFFECT_ELEMENT* group, std::uint32_t countField);
[[nodiscard]] std::uint8_t* GroupEntry(const S_EFFECT_ELEMENT* group, std::uint32_t countField, std::uint32_t i);
[[nodiscard]] inline S_EFFECT_ELEMENT* GroupChild(const S_EFFECT_ELEMENT* group, std::uint32_t i) {
    return reinterpret_cast<S_EFFECT_ELEMENT*>(GroupEntry(group, kGroupChildren, i));
}

// The group kinds' own slots (kind 8 with the path offsets).
template <bool kPath>
void StepGroupParticle(S_EFFECT_ELEMENT* group, std::uint8_t* particle, float dt);
int HandleGroupMessage(S_EFFECT_ELEMENT* group, std::uint32_t code, EffectArgument argument, int extra);
void BindGroup(S_EFFECT_ELEMENT* group);
template <bool kPath>
void StepAllGroup(S_EFFECT_ELEMENT* group, float dt, int frameFlag);
void CullGroup(S_EFFECT_ELEMENT* group, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
void DropGroupOrphans(S_EFFECT_ELEMENT* group);
template <bool kPath>
void RestartGroupParticle(S_EFFECT_ELEMENT* group, std::uint8_t* particle);
template <bool kPath>
void MarkGroupParticle(S_EFFECT_ELEMENT* group, std::uint8_t* particle);
bool IsGroupAlive(S_EFFECT_ELEMENT* group);
bool CreateGroupPool(S_EFFECT_ELEMENT* group, IMemoryAllocator* allocator);
void DestroyGroupPool(S_EFFECT_ELEMENT* group, IMemoryAllocator* allocator);
void UpdateGroupVolumeTestFrame(S_EFFECT_ELEMENT* group, float dt);
void SetGroupMeshes(S_EFFECT_ELEMENT* group, CEffectMeshContainer* meshes);
void ClearGroupRuntime(S_EFFECT_ELEMENT* group);
void SetGroupAttachmentHost(S_EFFECT_ELEMENT* group, IAttachmentHost* host);
bool GroupHasAttachments(S_EFFECT_ELEMENT* group);
void SetGroupAttachmentVolume(S_EFFECT_ELEMENT* group, std::uint32_t value);
void SetGroupAttachmentPitch(S_EFFECT_ELEMENT* group, std::uint32_t value);

// Before a group's pages are freed from `first` on: the children born from the parents there
// dropped, then the children's own idle pages released.
void ReleaseIdleChildPages(S_EFFECT_ELEMENT* group, S_PARTICLE_PAGE* first);

// A sub-emitter fired for one parent over dt, at most `most` bursts (events times the bursts
// each fires; what is left kept in the slot's carry); the bursts fired.
int RunSubEmitter(S_SUB_EMITTER* sub, std::uint8_t* parent, float dt, int most);

// The load check of a group's tail: sub-emitters lying in the group's record past its tail, their
// shapes and burst items sound and aimed at the group's children; bursts of the block's list;
// children elements of their own (checked in turn, `depth` deep at most); no force fields; kind 8's
// spline and animation.
[[nodiscard]] bool CheckGroupTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item,
                                  std::uint32_t recordSize, int depth);
// Whether `at` is an element of the block: one of its list or a child of one of its groups.
[[nodiscard]] bool IsBlockElement(const std::uint8_t* block, std::uint32_t size, std::int64_t at);

}  // namespace vhgl
