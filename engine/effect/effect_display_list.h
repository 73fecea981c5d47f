// The effect display list: the drawable parts of every playing effect of one drawing layer for one
// frame, kept in depth buckets (the nearer part wins when the list is full), joined far to near,
// built into vertices and draw records through the draw context, and handed to the draw pass. A
// ring of buffers lets building and drawing overlap; the effect camera is rebuilt from the scene
// camera whenever a buffer opens.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/scene/camera.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9VertexStream;
class CEffectObject;
class CSceneContext;
class IMemoryAllocator;
class IEffectShader;

// The piecewise-linear base-2 logarithm of depths: 2m + e - 2 for x = m 2^e, m in [0.5, 1);
// -128 for x <= 0.
[[nodiscard]] float DepthLog2(float x);

// An item: a primitive record, its depth, and one link word: the next item in its bucket (or, once
// the buffer is closed, in the chain) as its index + 1 in the low 24 bits (0: none), and the place
// of the registering effect's texture list in the list's tag table in the top 8 bits.
struct S_EFFECT_LIST_ITEM {
    const void* data;
    float depth;
    std::uint32_t link;
};
static_assert(sizeof(S_EFFECT_LIST_ITEM) == 16);

inline constexpr std::uint32_t kListItemIndexBits = 24;
inline constexpr std::uint32_t kListItemIndexMask = (1u << kListItemIndexBits) - 1;
// The most items a list holds (an item's index + 1 fills the link's low bits).
inline constexpr std::uint32_t kMaxListItems = kListItemIndexMask - 1;
// The items name their texture lists by place in the open buffer's key table, which the buffer's
// draw records name their addresses by as well; a registration with a texture list beyond the
// table's room is dropped and counted as dropped (the game draws with one list).
static_assert(kRecordKeys <= 1u << (32 - kListItemIndexBits));

inline constexpr std::uint32_t kFogBlockSize = 88;
inline constexpr std::uint32_t kBlendTableSize = 14;

enum : std::uint32_t { kBufferFree = 0, kBufferBuilding = 1, kBufferBuilt = 2, kBufferDrawing = 3 };

struct S_EFFECT_LIST_BUFFER {
    CDX9VertexStream* stream;
    std::uint8_t* vertices;  // CPU vertex area
    S_EFFECT_RECORD_LIST records;
    volatile std::uint32_t state;
    std::uint32_t vertexCount;  // vertices asked for (used + refused)
    std::uint32_t drawSetting0;
    std::uint32_t drawSetting1;
    std::uint32_t vertexBytes;
    S_EFFECT_DRAW_HEADER header;
    S_CAMERA camera;
    std::uint8_t fog[kFogBlockSize];
};

// The effect camera: the camera with a depth-normalised projection and view x that projection
// (the part the effect parts read sits in `view`).
class CEffectCamera : public CCamera {
public:
    void Rebuild(const S_CAMERA& parameters);
    S_EFFECT_CAMERA view{};
};

class CDX9EffectDisplayList final : public CResource {
public:
    class CEffectRegister final : public IEffectEngine {
    public:
        explicit CEffectRegister(CDX9EffectDisplayList* list) : list_(list) {}
        void Register(const void* item, float depth, std::uintptr_t unused) override;

    private:
        CDX9EffectDisplayList* list_;
    };

    [[nodiscard]] bool BeginBuffer(std::uint32_t openCount, const S_CAMERA* camera, const void* fog,
                                   const CSceneContext* scene);
    void RegisterEffectObject(CEffectObject* object);
    void RegisterItem(const void* data, float depth, const void* tag);
    void EndBuffer(S_EFFECT_DRAW_CONTEXT* context);
    bool DrawBuffer(S_EFFECT_DRAW_CONTEXT* context, IEffectShader* shader, const CSceneContext* scene, int a,
                    const S_CAMERA* camera, bool opaque, bool blended, std::uint32_t kindFilter);
    void WaitForBuild();

    [[nodiscard]] IEffectEngine* Register() { return &register_; }
    [[nodiscard]] const S_EFFECT_CAMERA* Camera() const { return &camera_.view; }
    [[nodiscard]] S_EFFECT_CAMERA* Camera() { return &camera_.view; }
    [[nodiscard]] S_EFFECT_LIST_BUFFER* CurrentBuffer() { return &buffers_[currentBuffer_]; }
    [[nodiscard]] const std::uint32_t* BlendTable() const { return blendTable_; }
    [[nodiscard]] std::uint32_t ItemCount() const { return itemCount_; }
    [[nodiscard]] std::uint32_t DroppedCount() const { return droppedCount_; }
    [[nodiscard]] std::uint32_t PeakRequested() const { return peakRequested_; }
    [[nodiscard]] std::uint32_t PeakVertices() const { return peakVertices_; }
    [[nodiscard]] std::uint32_t TopBucket() const { return topBucket_; }
    [[nodiscard]] float DepthScale() const { return depthScale_; }
    [[nodiscard]] const S_EFFECT_LIST_ITEM* Bucket(std::uint32_t b) const { return ItemAt(bucketHeads_[b]); }
    // The first item of the joined chain after EndBuffer.
    [[nodiscard]] const S_EFFECT_LIST_ITEM* Chain() const { return ItemAt(chain_); }
    // The item after this one in its bucket or in the chain, or null.
    [[nodiscard]] const S_EFFECT_LIST_ITEM* Next(const S_EFFECT_LIST_ITEM* item) const {
        return ItemAt(item->link & kListItemIndexMask);
    }
    // The texture list the item's effect registered it with.
    [[nodiscard]] const void* Tag(const S_EFFECT_LIST_ITEM* item) const {
        return buffers_[currentBuffer_].records.keys[item->link >> kListItemIndexBits];
    }
    void SetFrameBlend(std::uint8_t on) { frameBlendByte_ = on; }

    void OnLastRelease() override;

private:
    friend CDX9EffectDisplayList* CreateEffectDisplayList(CDX9GraphicsDevice*, std::uint32_t, std::uint32_t,
                                                          std::uint32_t, std::uint32_t, IMemoryAllocator*,
                                                          std::uintptr_t);
    CDX9EffectDisplayList() : register_(this) {}
    void Build(S_EFFECT_LIST_BUFFER* buffer, S_EFFECT_DRAW_CONTEXT* context);
    // The item of a link's index + 1, or null for 0.
    [[nodiscard]] S_EFFECT_LIST_ITEM* ItemAt(std::uint32_t link) const {
        return link != 0 ? &items_[link - 1] : nullptr;
    }

    CEffectRegister register_;
    IMemoryAllocator* allocator_ = nullptr;
    CDX9GraphicsDevice* device_ = nullptr;
    S_EFFECT_LIST_ITEM* items_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t peakRequested_ = 0;
    std::uint32_t peakVertices_ = 0;
    std::uint32_t drawSetting0_ = 0;
    std::uint32_t drawSetting1_ = 255;
    std::uint32_t bufferCount_ = 0;
    std::uint32_t currentBuffer_ = 0;
    S_EFFECT_LIST_BUFFER* buffers_ = nullptr;
    std::uint32_t blendTable_[kBlendTableSize] = {0x554400, 0x114400, 0x111100, 0x114422, 0x111122,
                                                  0x1100,   0x1100,   0x551100, 0x111100, 0x111100,
                                                  0x111122, 0x111122, 0x1100,   0x1100};
    std::uint32_t* bucketHeads_ = nullptr;  // index + 1 of each bucket's first item
    std::uint32_t bucketCount_ = 0;
    std::uint32_t topBucket_ = 0;
    float depthScale_ = 0.0f;
    std::uint32_t itemCount_ = 0;
    std::uint32_t droppedCount_ = 0;
    std::uint32_t openCount_ = 0;
    const void* currentTag_ = nullptr;
    std::uint32_t chain_ = 0;
    CEffectCamera camera_;
    std::mutex lock_;
    std::uint32_t lockFlags_ = 0;
    std::uint8_t frameBlendByte_ = 1;
    std::uint8_t modeByte_ = 0;
};

// Null unless device, bucket count, item capacity (at most kMaxListItems), buffer count and
// allocator are given, or when the allocation or the vertex stream fails.
[[nodiscard]] CDX9EffectDisplayList* CreateEffectDisplayList(CDX9GraphicsDevice* device, std::uint32_t bucketCount,
                                                             std::uint32_t itemCapacity,
                                                             std::uint32_t vertexCapacity,
                                                             std::uint32_t bufferCount, IMemoryAllocator* allocator,
                                                             std::uintptr_t unused);

}  // namespace vhgl
