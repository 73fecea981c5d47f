// Stand-in until the models hand the engine's primitive sets to the display lists: the least of
// the engine's scene coordinators and their depth sort that the stage's object coordinators, the
// shadow scene and the display lists stand on.
//
// A coordinator collects one draw node per primitive set into priority buckets (a node's depth is
// bucket / (buckets - 1)), sorts them once a frame into an opaque run (buckets from the first up)
// and a translucent run (buckets from the last down), and draws the opaque run with alpha test
// and blending off and depth test on, then the translucent run with blending on and an alpha test
// that passes alpha above 100. The nodes come from the command area of the coordinator that owns
// them: 14 words each (pointer-aligned), so a full area draws nothing that frame.
#pragma once

#include <cstdint>

#include "engine/scene/depth_sort_buckets.h"
#include "engine/scene/scene_coordinator.h"

namespace vhgl {

class CScene;
class IMemoryAllocator;

// Node modes. An instanced node is one copy of a primitive that draws many: it is drawn in the
// opaque run, together with every other instanced node of the same primitive in that run.
inline constexpr std::uint32_t kDrawNodeOpaque = 0;
inline constexpr std::uint32_t kDrawNodeTranslucent = 1;
inline constexpr std::uint32_t kDrawNodeInstanced = 2;

struct S_SG_DRAW_NODE;

// The instanced nodes of one primitive in a run, in run order: one draw makes them all.
struct S_SG_INSTANCE_RUN {
    const S_SG_DRAW_NODE* const* nodes = nullptr;
    std::uint32_t count = 0;
};

// One collected primitive: 14 words of its coordinator's command area. `draw` is given the
// primitive's instanced nodes for an instanced node, else none.
struct S_SG_DRAW_NODE {
    void* primitive = nullptr;
    S_SG_DRAW_NODE* next = nullptr;
    const float* colour = nullptr;  // null: white
    void (*draw)(void* primitive, CScene& scene, const S_SG_INSTANCE_RUN* instances) = nullptr;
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

// The command area a coordinator's nodes are taken from: 32-bit words.
struct S_SG_COMMAND_AREA {
    std::uint32_t* begin = nullptr;
    std::uint32_t* write = nullptr;
    std::uint32_t used = 0;
    std::uint32_t capacity = 0;
};

class CSceneCoordinatorBase;

// The depth sort of a coordinator's nodes: the nodes counted per bucket for each run and the
// depth range of the frame. It orders by bucket alone; the engine's sort by key and bucket over
// primitive sets (engine/scene/depth_sort_buckets.h) takes its place once the models hand their
// primitive groups and shader slots over.
struct CoordinatorSort {
    static constexpr std::uint32_t kCounters = 1024;
    std::uint32_t opaqueCounts[kCounters] = {};
    std::uint32_t translucentCounts[kCounters] = {};
    float depthMax = 0.0f;
    float depthMin = 0.0f;
    std::uint32_t counted = 0;

    // Both counters cleared, the range empty (the maximum at the least positive float, the
    // minimum at the largest) and the buckets emptied.
    static void Reset(CSceneCoordinatorBase& coordinator);
    // The collected nodes into the two runs; the buckets emptied.
    static void Sort(CSceneCoordinatorBase& coordinator);
};

class CSceneCoordinatorBase : public ISceneCoordinator {
public:
    CSceneCoordinatorBase() = default;
    ~CSceneCoordinatorBase() override;

    // The buffer of `buckets` bucket heads, `primitives` sorted node places and `records` draw
    // records (eleven words each), allocation tag 7, a previous one freed first; false, with no
    // buffer, when it cannot be had. Zeroed; the depth step is 1 / (buckets - 1).
    bool Setup(IMemoryAllocator* allocator, std::uint32_t buckets, std::uint32_t primitives, std::uint32_t records);
    // The buffer given back.
    void ReleaseBuffers();

    // The opaque run, then the translucent one.
    void Draw(CScene& scene) override;
    // A run of nodes with the opaque or the translucent states. The instanced nodes of one
    // primitive are drawn once, all together, where the first of them stands in the run.
    static void DrawRun(CScene& scene, S_SG_DRAW_NODE* const* nodes, std::uint32_t count, bool translucent);
    // The nodes of a run drawn with the states as they are (instanced nodes as DrawRun does).
    static void DrawNodes(CScene& scene, S_SG_DRAW_NODE* const* nodes, std::uint32_t count);

    [[nodiscard]] bool HasBuffers() const { return buffer_ != nullptr; }
    [[nodiscard]] std::uint32_t BucketCount() const { return bucketCount_; }
    [[nodiscard]] std::uint32_t PrimitiveCapacity() const { return primitiveCapacity_; }
    // The draw records' words (eleven a record) and how many records they hold.
    [[nodiscard]] std::uint32_t* Records() const { return records_; }
    [[nodiscard]] std::uint32_t RecordCapacity() const { return recordCapacity_; }
    [[nodiscard]] float DepthStep() const { return depthStep_; }
    [[nodiscard]] std::int32_t CurrentBucket() const { return currentBucket_; }
    // The runs of the last sort: opaque nodes in drawing order, translucent nodes in drawing order.
    [[nodiscard]] S_SG_DRAW_NODE* const* OpaqueRun() const { return sorted_; }
    [[nodiscard]] std::uint32_t OpaqueCount() const { return opaqueCount_; }
    [[nodiscard]] S_SG_DRAW_NODE* const* TranslucentRun() const {
        return sorted_ == nullptr ? nullptr : sorted_ + (primitiveCapacity_ - translucentCount_);
    }
    [[nodiscard]] std::uint32_t TranslucentCount() const { return translucentCount_; }
    // The nodes waiting in the buckets.
    [[nodiscard]] std::uint32_t Collected() const { return sort.counted; }

    CoordinatorSort sort;

protected:
    // A node for the primitive in the bucket (clamped to the last), counted for the sort; false
    // without buffers or when the command area lacks 14 words.
    bool AddNode(void* primitive, void (*draw)(void*, CScene&, const S_SG_INSTANCE_RUN*), std::uint32_t bucket,
                 std::uint32_t mode, const float* colour, const void* instance);
    // The derived coordinator's command area.
    S_SG_COMMAND_AREA* commands_ = nullptr;

private:
    friend struct CoordinatorSort;
    IMemoryAllocator* allocator_ = nullptr;
    void* buffer_ = nullptr;
    S_SG_DRAW_NODE** buckets_ = nullptr;
    S_SG_DRAW_NODE** sorted_ = nullptr;
    std::uint32_t* records_ = nullptr;
    std::uint32_t bucketCount_ = 0;
    std::uint32_t primitiveCapacity_ = 0;
    std::uint32_t recordCapacity_ = 0;
    std::uint32_t opaqueCount_ = 0;
    std::uint32_t translucentCount_ = 0;
    float depthStep_ = 0.0f;
    std::int32_t currentBucket_ = -1;
};

// The coordinator of one kind of model object; T draws itself with Draw(CScene&).
template <class P>
class CSceneCoordinatorTemplate : public CSceneCoordinatorBase {
public:
    using Object = typename P::Object;

    // Adds the model in the bucket with the mode (kDrawNodeOpaque, kDrawNodeTranslucent or
    // kDrawNodeInstanced), an optional colour and, for an instanced node, what its copy is drawn
    // with; false when it finds no room.
    bool AddPrimitive(Object* model, std::uint32_t bucket, std::uint32_t mode, const float* colour,
                      const void* instance = nullptr) {
        return AddNode(model, &DrawObject, bucket, mode, colour, instance);
    }

private:
    static void DrawObject(void* primitive, CScene& scene, const S_SG_INSTANCE_RUN* instances) {
        static_cast<Object*>(primitive)->Draw(scene, instances);
    }
};

}  // namespace vhgl
