// The game's scene coordinators: what the stage's object coordinators, the unit figures, the
// shadow scene and the display lists collect a frame's models in and draw them from.
//
// A coordinator takes one draw node per model from the command area of its owner (14 words each,
// pointer-aligned, so that a full area draws nothing that frame) and hands the engine's depth sort
// (engine/scene/depth_sort_buckets.h) the model's primitive set in the node's bucket (a node's
// depth is bucket / (buckets - 1)): a model that hands its primitives (SSceneModelPrimitives) is
// sorted by them, each with its shader slot as its key, its opaque primitives first and its
// translucent ones after them; any other model is one primitive of key 0. The sort builds the
// frame's two runs of (node, primitive) items: both by key first, the opaque run through the
// buckets from the first up (the node added last first within a bucket), the translucent run from
// the last down (the node added first first), a node's primitives in their order. The coordinator
// draws the opaque run with alpha test and blending off and depth test on, then the translucent
// run with blending on and an alpha test that passes alpha above 100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/scene/depth_sort_buckets.h"
#include "engine/scene/scene_coordinator.h"

namespace vhgl {

class CScene;
class IMemoryAllocator;

// Node modes. An opaque node puts its model's opaque primitives into the opaque run and its
// translucent ones into the translucent run; a translucent node puts all of them into the
// translucent run. An instanced node is one copy of a model that draws many: its primitives go to
// their runs as an opaque node's do, each drawn together with the same primitive of every other
// instanced node of the model in that run.
inline constexpr std::uint32_t kDrawNodeOpaque = 0;
inline constexpr std::uint32_t kDrawNodeTranslucent = 1;
inline constexpr std::uint32_t kDrawNodeInstanced = 2;

struct S_SG_DRAW_NODE;

// The instanced nodes of one model in a run, for one of its primitives, in run order: one draw
// makes them all.
struct S_SG_INSTANCE_RUN {
    const S_SG_DRAW_NODE* const* nodes = nullptr;
    std::uint32_t count = 0;
};

// One collected model: 14 words of its coordinator's command area. `draw` draws one of its
// primitives (`item`: what the model gave the primitive to draw from, null for the whole model),
// given the model's instanced nodes for an instanced node, else none.
struct S_SG_DRAW_NODE {
    void* primitive = nullptr;  // the model
    S_SG_DRAW_NODE* next = nullptr;
    const float* colour = nullptr;  // null: white
    void (*draw)(void* primitive, CScene& scene, const S_SG_INSTANCE_RUN* instances, const void* item) = nullptr;
    float depth = 0.0f;
    std::uint32_t bucket = 0;
    std::uint32_t mode = kDrawNodeOpaque;
    std::uint32_t flags = 0;
    // What an instanced node's copy is drawn with (the primitive's kind says what it holds; the
    // adder keeps it for the frame); null for the other modes.
    const void* instance = nullptr;
};
inline constexpr std::uint32_t kDrawNodeWords = 14;
static_assert(sizeof(S_SG_DRAW_NODE) == kDrawNodeWords * 4);

// One place of a sorted run: the node and the primitive of its model drawn there.
struct S_SG_DRAW_ITEM {
    S_SG_DRAW_NODE* node = nullptr;
    const S_SG_PRIMITIVE* primitive = nullptr;
};

// What a model hands the coordinators: by default nothing, and the model is drawn whole with
// Draw(CScene&, const S_SG_INSTANCE_RUN*). A model type that hands its primitives specialises
// this with Of (its primitive group, all keys 0-255, or null to be drawn whole) and Draw (one
// primitive, by the item the primitive carries).
template <class T>
struct SSceneModelPrimitives {
    static const S_SG_PRIM_GROUP* Of(T& /*model*/) { return nullptr; }
    static void Draw(T& model, CScene& scene, const S_SG_INSTANCE_RUN* instances, const void* /*item*/) {
        model.Draw(scene, instances);
    }
};

// The command area a coordinator's nodes are taken from: 32-bit words.
struct S_SG_COMMAND_AREA {
    std::uint32_t* begin = nullptr;
    std::uint32_t* write = nullptr;
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;
};

class CSceneCoordinatorBase;

// The frame of a coordinator's nodes: the nodes counted per bucket for each run and the depth
// range of the frame, opened and sorted through the engine's depth sort.
struct CoordinatorSort {
    static constexpr std::uint32_t kCounters = 1024;
    std::uint32_t opaqueCounts[kCounters] = {};
    std::uint32_t translucentCounts[kCounters] = {};
    float depthMax = 0.0f;
    float depthMin = 0.0f;
    std::uint32_t counted = 0;

    // Both counters cleared, the range empty (the maximum at the least positive float, the
    // minimum at the largest) and a new collection of the engine's sort opened (one still open
    // is closed first, unsorted nodes and all).
    static void Reset(CSceneCoordinatorBase& coordinator);
    // The engine's sort of the collected nodes into the two runs; its buckets emptied.
    static void Sort(CSceneCoordinatorBase& coordinator);
};

class CSceneCoordinatorBase : public ISceneCoordinator {
public:
    CSceneCoordinatorBase() = default;
    ~CSceneCoordinatorBase() override;

    // The buffer of `primitives` sorted node places (allocation tag 7) and the engine's sort with
    // `primitives` pairs and `records` draw entries, from the allocator, previous ones freed first;
    // false, with neither, when they cannot be had. At most 1024 buckets (more count as 1024);
    // the depth step is 1 / (buckets - 1).
    bool Setup(IMemoryAllocator* allocator, std::uint32_t buckets, std::uint32_t primitives, std::uint32_t records);
    // The buffer given back.
    void ReleaseBuffers();

    // The opaque run, then the translucent one.
    void Draw(CScene& scene) override;
    // A run with the opaque or the translucent states. The instanced nodes of one model are drawn
    // once for each of its primitives, all together, where the first of them is in the run.
    static void DrawRun(CScene& scene, const S_SG_DRAW_ITEM* items, std::uint32_t count, bool translucent);
    // A run drawn with the states as they are (instanced nodes as DrawRun does).
    static void DrawNodes(CScene& scene, const S_SG_DRAW_ITEM* items, std::uint32_t count);

    [[nodiscard]] bool HasBuffers() const { return buffer_ != nullptr; }
    [[nodiscard]] std::uint32_t BucketCount() const { return bucketCount_; }
    [[nodiscard]] std::uint32_t PrimitiveCapacity() const { return primitiveCapacity_; }
    // How many draw entries the sort gives a frame: the nodes it can draw.
    [[nodiscard]] std::uint32_t RecordCapacity() const { return recordCapacity_; }
    // The engine's depth sort the nodes go through.
    [[nodiscard]] const DepthSortBuckets& DepthSort() const { return depthSort_; }
    [[nodiscard]] float DepthStep() const { return depthStep_; }
    [[nodiscard]] std::int32_t CurrentBucket() const { return currentBucket_; }
    // The runs of the last sort, each in drawing order.
    [[nodiscard]] const S_SG_DRAW_ITEM* OpaqueRun() const { return sorted_; }
    [[nodiscard]] std::uint32_t OpaqueCount() const { return opaqueCount_; }
    [[nodiscard]] const S_SG_DRAW_ITEM* TranslucentRun() const {
        return sorted_ == nullptr ? nullptr : sorted_ + (primitiveCapacity_ - translucentCount_);
    }
    [[nodiscard]] std::uint32_t TranslucentCount() const { return translucentCount_; }
    // The nodes waiting in the buckets.
    [[nodiscard]] std::uint32_t Collected() const { return sort.counted; }

    CoordinatorSort sort;

protected:
    // A node for the model in the bucket (clamped to the last), its primitive set (the group the
    // model hands, or the whole model) handed to the engine's sort; false without buffers, when
    // the command area lacks 14 words or when the sort has no room for it.
    bool AddNode(void* primitive, void (*draw)(void*, CScene&, const S_SG_INSTANCE_RUN*, const void*),
                 std::uint32_t bucket, std::uint32_t mode, const float* colour, const void* instance,
                 const S_SG_PRIM_GROUP* primitives = nullptr);
    // The derived coordinator's command area.
    S_SG_COMMAND_AREA* commands_ = nullptr;

private:
    friend struct CoordinatorSort;
    // A node's primitive set in the engine's sort, its model the node.
    struct SNodeSet {
        S_SG_PRIMSET_BASE set;
        S_SG_DRAW_NODE* node = nullptr;
    };
    // The next node's set (kept from frame to frame, so that their places hold while a frame is
    // collected).
    [[nodiscard]] SNodeSet& TakeNodeSet();
    void OpenCollection();

    IMemoryAllocator* allocator_ = nullptr;
    void* buffer_ = nullptr;
    S_SG_DRAW_ITEM* sorted_ = nullptr;
    DepthSortBuckets depthSort_;
    std::vector<std::uint8_t> arenaBytes_;
    S_SG_NODE_ARENA arena_;
    std::deque<SNodeSet> nodeSets_;
    std::size_t nodeSetsUsed_ = 0;
    std::uint32_t bucketCount_ = 0;
    std::uint32_t primitiveCapacity_ = 0;
    std::uint32_t recordCapacity_ = 0;
    std::uint32_t opaqueCount_ = 0;
    std::uint32_t translucentCount_ = 0;
    float depthStep_ = 0.0f;
    std::int32_t currentBucket_ = -1;
};

// The coordinator of one kind of model object, drawn as SSceneModelPrimitives says.
template <class P>
class CSceneCoordinatorTemplate : public CSceneCoordinatorBase {
public:
    using Object = typename P::Object;

    // Adds the model in the bucket with the mode (kDrawNodeOpaque, kDrawNodeTranslucent or
    // kDrawNodeInstanced), an optional colour and, for an instanced node, what its copy is drawn
    // with; false when it finds no room.
    bool AddPrimitive(Object* model, std::uint32_t bucket, std::uint32_t mode, const float* colour,
                      const void* instance = nullptr) {
        const S_SG_PRIM_GROUP* primitives = model != nullptr ? SSceneModelPrimitives<Object>::Of(*model) : nullptr;
        return AddNode(model, &DrawObject, bucket, mode, colour, instance, primitives);
    }

private:
    static void DrawObject(void* primitive, CScene& scene, const S_SG_INSTANCE_RUN* instances, const void* item) {
        SSceneModelPrimitives<Object>::Draw(*static_cast<Object*>(primitive), scene, instances, item);
    }
};

}  // namespace vhgl
