// The elements of a particle effect: one visual layer each, with its pool of particles. Behaviour
// that varies by kind goes through one row of g_EffectElementFuncs (29 slots a kind); every
// element record carries its kind. The record lies in the particle block as read from the file,
// its references self-relative; the run-time words the file leaves zero are native pointers in
// 8-byte slots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect.h"
#include "engine/system/resource.h"

namespace vhgl {

struct S_PARTICLE_BLOCK;
struct S_PARTICLE_PAGE;
struct S_TEXTURE_FRAMES;
struct S_ATTACH_FRAME;
struct S_VOLUME_TEST;
class IEffectEngine;

inline constexpr int kElementKindCount = 12;
inline constexpr int kElementSlotCount = 29;
inline constexpr int kAttributeSlotCount = 76;

enum ElementKind : std::uint32_t {
    EK_BILLBOARD = 0,
    EK_ROTATED_BILLBOARD = 1,
    EK_ORIENTED_QUAD = 2,
    EK_GROUP = 3,
    EK_FACING_TRAIL = 4,
    EK_LINE_TRAIL = 5,
    EK_RIBBON_TRAIL = 6,
    EK_MESH = 7,
    EK_PATH_GROUP = 8,
    EK_CHAIN = 9,
    EK_PARAMETER_A = 10,
    EK_PARAMETER_B = 11,
};

// elementFlags.
inline constexpr std::uint32_t kElementModeBits = 0xF;
inline constexpr std::uint32_t kElementStarted = 0x10;
inline constexpr std::uint32_t kElementEnabled = 0x20;
inline constexpr std::uint32_t kElementNoPool = 0x40;
inline constexpr std::uint32_t kElementGrowOwnPages = 0x80;
inline constexpr std::uint32_t kElementGrowFromPool = 0x100;

// layerFlags of the single-layer kinds.
inline constexpr std::uint32_t kLayerLifetimeKill = 1;
inline constexpr std::uint32_t kLayerAlphaKill = 2;
inline constexpr std::uint32_t kLayerCullKill = 8;
inline constexpr std::uint32_t kLayerOrphanTest = 0x10;

// A particle's first bytes are the pool's (links and flags); its fields start after them.
inline constexpr std::uint32_t kParticleHead = 0x20;

// Particle flags (the u16 at byte 6).
inline constexpr std::uint16_t kParticleMarked = 1;
inline constexpr std::uint16_t kParticleDrawable = 2;
inline constexpr std::uint16_t kParticleAlive = 4;
inline constexpr std::uint16_t kParticleNoMotion = 0x10;
inline constexpr std::uint16_t kParticleDetach = 0x20;

// Attribute slots named by the element code.
inline constexpr int kSlotAttachmentMatrix = 5;
inline constexpr int kSlotAttachmentPosition = 6;
inline constexpr int kSlotFrameRef = 27;
inline constexpr int kSlotRed = 36;
inline constexpr int kSlotAlpha = 39;
inline constexpr int kSlotSecondRed = 51;
inline constexpr int kSlotShuffle = 57;
inline constexpr int kSlotAttachmentHandle = 58;
inline constexpr int kSlotAttachmentWordA = 59;
inline constexpr int kSlotAttachmentWordB = 60;

// The attachment host an element's particles are given to: a counted resource with two slots of
// its own after the resource slots.
class IAttachmentHost : public CResource {
public:
    // Slot 3.
    virtual void AddInstance(std::uint32_t handle) = 0;
    // Slot 4.
    virtual void RemoveInstance(std::uint32_t handle) = 0;
};

// The tail of the single-layer kinds (0-2, 4-7, 9) at +0x200.
struct S_LAYER_TAIL {
    std::int32_t frameAnimation;  // self-relative, 0 none
    std::int32_t motionController;
    std::uint32_t operatorCount;
    std::int32_t operators;  // a table of operatorCount self-relative offsets
    std::uint32_t layerFlags;
    std::uint32_t hookCount;
    std::int32_t hooks;
    std::int32_t volumeTest;
    std::int32_t attachmentDescriptor;
};

// The tail of the group kinds 3 and 8 and the parameter kinds 10 and 11 at +0x200.
struct S_GROUP_TAIL {
    std::int32_t motionController;
    std::uint32_t operatorCount;
    std::int32_t operators;
    std::uint32_t layerFlags;
    std::int32_t volumeTest;
};

struct S_EFFECT_ELEMENT {
    std::uint32_t size;
    std::uint32_t kind;
    std::uint32_t elementFlags;
    std::uint32_t pageRows;
    std::uint32_t pageColumns;
    std::int32_t particleTemplate;
    std::int32_t ownerBlock;
    std::int32_t attributeProgram;
    // The byte offset of each attribute slot inside a particle, -1 when the particle lacks it.
    std::int32_t attributeOffsets[kAttributeSlotCount];
    std::uint32_t word150[2];
    std::int32_t registrySlot;
    std::uint32_t word15C;
    // Run time.
    S_EFFECT_BLOCK* poolManager;
    S_PARTICLE_PAGE* pages;
    S_PARTICLE_PAGE* pageCursor;
    std::uint64_t restartCounter;
    std::uint32_t motionControllerMode;
    std::uint32_t word184;
    std::uint32_t motionA, motionB;
    std::uint32_t motionParamA, word194;
    std::uint32_t motionParamB, motionParamC;
    IAttachmentHost* attachmentHost;
    std::uint64_t attachmentVolume;
    std::uint64_t attachmentPitch;
    std::uint64_t runtime1B8[3];
    std::uint32_t word1D0[4];
    std::uint32_t runtime1E0[4];
    std::uint32_t word1F0[4];
    union {
        S_LAYER_TAIL layer;
        S_GROUP_TAIL group;
    };

    [[nodiscard]] std::int32_t Attribute(int slot) const { return attributeOffsets[slot]; }
    [[nodiscard]] std::uint8_t* Template() const;
    [[nodiscard]] std::uint32_t RecordSize() const;
    [[nodiscard]] S_PARTICLE_BLOCK* Owner() const;
    [[nodiscard]] bool IsSingleLayer() const { return kind != EK_GROUP && kind != EK_PATH_GROUP && kind < 10; }
    [[nodiscard]] std::uint32_t OperatorCount() const;
    // Operator i of the kind's operator list.
    [[nodiscard]] std::uint8_t* Operator(std::uint32_t i) const;
    [[nodiscard]] S_TEXTURE_FRAMES* FrameAnimation() const;
    [[nodiscard]] S_VOLUME_TEST* VolumeTest() const;
    // The container of the effect that owns the element's block.
    [[nodiscard]] const CEffectContainer* Container() const;
};
static_assert(offsetof(S_EFFECT_ELEMENT, attributeOffsets) == 0x20);
static_assert(offsetof(S_EFFECT_ELEMENT, registrySlot) == 0x158);
static_assert(offsetof(S_EFFECT_ELEMENT, poolManager) == 0x160);
static_assert(offsetof(S_EFFECT_ELEMENT, pages) == 0x168);
static_assert(offsetof(S_EFFECT_ELEMENT, pageCursor) == 0x170);
static_assert(offsetof(S_EFFECT_ELEMENT, restartCounter) == 0x178);
static_assert(offsetof(S_EFFECT_ELEMENT, motionControllerMode) == 0x180);
static_assert(offsetof(S_EFFECT_ELEMENT, motionA) == 0x188);
static_assert(offsetof(S_EFFECT_ELEMENT, motionParamA) == 0x190);
static_assert(offsetof(S_EFFECT_ELEMENT, motionParamB) == 0x198);
static_assert(offsetof(S_EFFECT_ELEMENT, attachmentHost) == 0x1A0);
static_assert(offsetof(S_EFFECT_ELEMENT, attachmentVolume) == 0x1A8);
static_assert(offsetof(S_EFFECT_ELEMENT, attachmentPitch) == 0x1B0);
static_assert(offsetof(S_EFFECT_ELEMENT, runtime1B8) == 0x1B8);
static_assert(offsetof(S_EFFECT_ELEMENT, runtime1E0) == 0x1E0);
static_assert(offsetof(S_EFFECT_ELEMENT, layer) == 0x200);
static_assert(sizeof(S_EFFECT_ELEMENT) == 0x228);

// Record sizes the load check asks for: the single-layer head and tail, and the parameter kinds'.
inline constexpr std::uint32_t kLayerElementSize = 0x230;
inline constexpr std::uint32_t kParameterElementSize = 0x20C;

// The 29 slots of a kind's row, in slot order.
struct S_ELEMENT_FUNCS {
    using E = S_EFFECT_ELEMENT;
    using P = std::uint8_t*;
    void (*stepParticle)(E*, P particle, float dt);
    int (*handleElementMessage)(E*, std::uint32_t code, EffectArgument cell, int extra);
    void (*bindElement)(E*);
    void (*stepAll)(E*, float dt, int frameFlag);
    void (*cullAndSubmit)(E*, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
    void (*dropOrphans)(E*);
    void (*reselectMotionController)(E*);
    void (*restartParticle)(E*, P particle);
    void (*markParticle)(E*, P particle);
    bool (*isAlive)(E*);
    int (*verticesPerParticle)(E*);
    std::uint8_t* (*getBaseColour)(E*, P particleOrTemplate);
    std::uint8_t* (*getVolumeTest)(E*);
    std::uint8_t* (*getAttachmentDescriptor)(E*);
    int (*getAttachmentDescriptorIndex)(E*);
    bool (*createPool)(E*, IMemoryAllocator* allocator);
    void (*destroyPool)(E*, IMemoryAllocator* allocator);
    void (*setDrawCallback)(E*, void* drawNodes);
    void (*updateVolumeTestFrame)(E*, float dt);
    void (*setMeshContainer)(E*, CEffectMeshContainer* meshes);
    void (*clearRuntime)(E*);
    void (*setAttachmentHost)(E*, IAttachmentHost* host);
    bool (*hasAttachments)(E*);
    void (*setAttachmentVolume)(E*, std::uint32_t value);
    void (*setAttachmentPitch)(E*, std::uint32_t value);
    bool (*queryA)(E*, std::uintptr_t);
    bool (*queryB)(E*, std::uintptr_t);
    void (*unused27)(E*, std::uintptr_t);
    void (*unused28)(E*, std::uintptr_t, std::uintptr_t);
};
static_assert(sizeof(S_ELEMENT_FUNCS) == kElementSlotCount * sizeof(void*));

extern const S_ELEMENT_FUNCS g_EffectElementFuncs[kElementKindCount];

[[nodiscard]] inline const S_ELEMENT_FUNCS& ElementFuncs(const S_EFFECT_ELEMENT* element) {
    return g_EffectElementFuncs[element->kind];
}

// --- the particle pool (particle_pool.cpp) ---------------------------------------------------

// A free particle made live (flags 7) in the first page that has one, a new page made when all
// are full and a growth bit allows it; null when none can be had.
[[nodiscard]] std::uint8_t* TakeParticle(S_EFFECT_ELEMENT* element);
// A particle for an emitter: taken, filled from the template, given its first values by the
// element's birth program (the spawn argument is the frame it is born in, or 0), its shuffle value
// set, stepped once by t.
[[nodiscard]] std::uint8_t* SpawnParticle(S_EFFECT_ELEMENT* element, const void* emitter, const S_MATRIX* placement,
                                          const S_VECTOR4* position, std::uintptr_t spawnArgument, float t);
// The kill sequence: the birth frame's reference given back, the attachment removed, the record
// returned to the page being walked (or to the page given).
void KillParticle(S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void KillParticle(S_EFFECT_ELEMENT* element, S_PARTICLE_PAGE* page, std::uint8_t* particle);
void CreateAttachment(S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void PlaceAttachment(S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void DetachAll(S_EFFECT_ELEMENT* element, bool unregister);
void RestartElement(S_EFFECT_ELEMENT* element);
void UpdateElement(S_EFFECT_ELEMENT* element, float dt, int frameFlag);
void ReleaseIdlePages(S_EFFECT_ELEMENT* element);
void CountParticles(S_EFFECT_ELEMENT* element, std::int32_t* liveTotal, std::int32_t* byteTotal);
// At most one empty page freed (the rule run after each update).
void ReleaseEmptyPage(S_EFFECT_ELEMENT* element);
// The page of a live particle.
[[nodiscard]] S_PARTICLE_PAGE* PageOfParticle(const S_EFFECT_ELEMENT* element, const std::uint8_t* particle);

// --- the load check (element_check.cpp) ------------------------------------------------------

// An element at `item` of a block whose layout has passed: a kind whose operations exist, its
// sizes and tail inside the block, template, attribute offsets, pages, operators and frame
// animation sound.
// A group's children are checked in turn, `depth` counting the groups above.
[[nodiscard]] bool CheckElement(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, int depth = 0);

}  // namespace vhgl
