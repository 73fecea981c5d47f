// The scene coordinators' buffers and nodes, their frames in the engine's depth sort, and their draw.
#include "render/scene_coordinator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/system/allocator.h"

namespace vhgl {

namespace {

// Gathers a frame's draw nodes, orders them by depth bucket and draws them in two passes, opaque
// before translucent. Nodes are built in place in the command buffer and handed to the depth sort.
// Sorting copies the result into one array, with the opaque run growing from the front and the
// translucent run packed against the end. Setup must succeed before nodes are accepted; a frame is
// then reset, filled, sorted and drawn in that order. Sorted items only point at nodes and
// primitives, so the command buffer and the callers' primitives, colours and instance data must
// stay untouched until drawing is done.
constexpr S_ALLOC_TAG kCoordinatorTag{7, 0};
// The engine's comparison code for "greater" and the translucent run's alpha reference.
constexpr std::uint32_t kAlphaGreater = 4;
// With the greater comparison, alpha 101 passes and alpha 100 is rejected.
constexpr std::uint32_t kTranslucentAlphaReference = 100;

}  // namespace

void CoordinatorSort::Reset(CSceneCoordinatorBase& coordinator) {
    CoordinatorSort& s = coordinator.sort;
    std::memset(s.opaqueCounts, 0, sizeof s.opaqueCounts);
    std::memset(s.translucentCounts, 0, sizeof s.translucentCounts);
    s.depthMax = std::numeric_limits<float>::min();
    s.depthMin = std::numeric_limits<float>::max();
    s.counted = 0;
    coordinator.currentBucket_ = -1;
    if (!coordinator.depthSort_.HasBuffer()) return;
    // A frame that was never sorted is closed, its nodes dropped with its arena.
    if (coordinator.depthSort_.State() != kSortStateIdle) coordinator.depthSort_.Sort();
    coordinator.OpenCollection();
}

// The counts are zeroed before the early exits, so a call with nothing collected leaves two empty
// runs instead of last frame's items.
void CoordinatorSort::Sort(CSceneCoordinatorBase& coordinator) {
    coordinator.opaqueCount_ = 0;
    coordinator.translucentCount_ = 0;
    coordinator.sort.counted = 0;
    if (coordinator.sorted_ == nullptr || !coordinator.depthSort_.HasBuffer()) return;
    DepthSortBuckets& engine = coordinator.depthSort_;
    if (engine.State() == kSortStateIdle) return;
    engine.Sort();
    // The runs as the engine ordered them, each pair back to the node its set was made for; a
    // node the sort found no draw entry for is left out.
    const auto itemOf = [](const DrawPair& pair) -> S_SG_DRAW_ITEM {
        // The set's model field holds the node that AddNode stored there, which makes the cast
        // back valid. An empty item, with a null node, marks a pair to skip.
        if (pair.entry == nullptr || pair.entry->set == nullptr || pair.primitive == nullptr) return {};
        return {static_cast<S_SG_DRAW_NODE*>(pair.entry->set->model), pair.primitive};
    };
    const std::uint32_t capacity = coordinator.primitiveCapacity_;
    const DrawPair* opaque = engine.OpaqueRun();
    for (std::uint32_t i = 0; i < engine.OpaqueTotal() && coordinator.opaqueCount_ < capacity; ++i) {
        if (const S_SG_DRAW_ITEM item = itemOf(opaque[i]); item.node != nullptr) {
            coordinator.sorted_[coordinator.opaqueCount_++] = item;
        }
    }
    const DrawPair* translucent = engine.TranslucentRun();
    std::uint32_t kept = 0;
    // The translucent items are counted first because their starting place depends on how many are
    // kept.
    for (std::uint32_t i = 0; i < engine.TranslucentTotal(); ++i) {
        if (itemOf(translucent[i]).node != nullptr) ++kept;
    }
    // Opaque items have first claim on the array. With capacity 10, 7 opaque and 5 translucent
    // items, kept is 3: places 7 to 9 take the first three in drawing order and the other two are
    // dropped.
    kept = std::min(kept, capacity - coordinator.opaqueCount_);
    // The translucent run fills the places from the end, in drawing order.
    S_SG_DRAW_ITEM* out = coordinator.sorted_ + (capacity - kept);
    for (std::uint32_t i = 0; i < engine.TranslucentTotal() && coordinator.translucentCount_ < kept; ++i) {
        if (const S_SG_DRAW_ITEM item = itemOf(translucent[i]); item.node != nullptr) {
            out[coordinator.translucentCount_++] = item;
        }
    }
    // The pairs and their sets are read up to this point, so the arena and the node sets may be
    // reused only after both runs are copied.
    coordinator.arena_.Clear();
    coordinator.nodeSetsUsed_ = 0;
}

CSceneCoordinatorBase::~CSceneCoordinatorBase() { ReleaseBuffers(); }

// Old buffers go first, so a failed call leaves the coordinator empty, not with its earlier setup.
// The members are assigned only once both the array and the depth sort have their memory. The
// allocator is kept for the later release and must outlive the buffers.
bool CSceneCoordinatorBase::Setup(IMemoryAllocator* allocator, std::uint32_t buckets, std::uint32_t primitives,
                                  std::uint32_t records) {
    ReleaseBuffers();
    if (allocator == nullptr || buckets == 0) return false;
    buckets = std::min(buckets, kSortBucketCount);
    const std::size_t bytes = sizeof(S_SG_DRAW_ITEM) * std::size_t{primitives};
    // The allocator takes a signed 32-bit size, so a larger request is refused before the cast
    // could change it.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    void* block = allocator->AllocAlignedZero(static_cast<std::int32_t>(std::max<std::size_t>(bytes, 16)), 16,
                                              kCoordinatorTag);
    if (block == nullptr) return false;
    if (!depthSort_.Init(allocator, primitives, records)) {
        allocator->Free(block);
        return false;
    }
    allocator_ = allocator;
    buffer_ = block;
    sorted_ = static_cast<S_SG_DRAW_ITEM*>(block);
    bucketCount_ = buckets;
    primitiveCapacity_ = primitives;
    recordCapacity_ = records;
    // Spreads the buckets over depths 0 to 1: 5 buckets give a step of 0.25, so bucket 4 has depth
    // 1. A single bucket gets step 0, which avoids dividing by zero.
    depthStep_ = buckets > 1 ? 1.0f / static_cast<float>(buckets - 1) : 0.0f;
    opaqueCount_ = 0;
    translucentCount_ = 0;
    currentBucket_ = -1;
    // The engine's nodes of a frame: one for each draw entry the sort can give.
    arenaBytes_.assign(sizeof(DrawNode) * (std::size_t{records} + 1), 0);
    arena_ = {arenaBytes_.data(), arenaBytes_.size(), 0};
    nodeSetsUsed_ = 0;
    OpenCollection();
    return true;
}

// May be called repeatedly or before any Setup, since the buffer pointer is cleared once freed. A
// null buffer also makes AddNode refuse nodes.
void CSceneCoordinatorBase::ReleaseBuffers() {
    depthSort_.Release();
    if (buffer_ != nullptr && allocator_ != nullptr) allocator_->Free(buffer_);
    allocator_ = nullptr;
    buffer_ = nullptr;
    sorted_ = nullptr;
    bucketCount_ = 0;
    primitiveCapacity_ = 0;
    recordCapacity_ = 0;
    opaqueCount_ = 0;
    translucentCount_ = 0;
    sort.counted = 0;
    arenaBytes_.clear();
    arenaBytes_.shrink_to_fit();
    arena_ = {};
    nodeSets_.clear();
    nodeSetsUsed_ = 0;
}

void CSceneCoordinatorBase::OpenCollection() {
    arena_.Clear();
    nodeSetsUsed_ = 0;
    (void)depthSort_.Reset(arena_);
}

// The depth sort hands back pointers to these sets, so sets already taken must stay in place while
// the pool grows. Entries are reused from frame to frame.
CSceneCoordinatorBase::SNodeSet& CSceneCoordinatorBase::TakeNodeSet() {
    if (nodeSetsUsed_ == nodeSets_.size()) nodeSets_.emplace_back();
    return nodeSets_[nodeSetsUsed_++];
}

bool CSceneCoordinatorBase::AddNode(void* primitive,
                                    void (*draw)(void*, CScene&, const S_SG_INSTANCE_RUN*, const void*),
                                    std::uint32_t bucket, std::uint32_t mode, const float* colour,
                                    const void* instance, const S_SG_PRIM_GROUP* primitives) {
    if (buffer_ == nullptr || commands_ == nullptr || commands_->write == nullptr) return false;
    // A node is pointer-aligned: one word of padding when the write position is not.
    const std::uint32_t pad = (reinterpret_cast<std::uintptr_t>(commands_->write) % alignof(S_SG_DRAW_NODE)) != 0 ? 1 : 0;
    // The space check counts the padding too, and nothing is written when the node does not fit.
    if (commands_->used + pad + kDrawNodeWords > commands_->capacity) return false;
    // A sort left idle (sorted, and no frame opened since) takes its nodes in a new collection.
    if (depthSort_.State() == kSortStateIdle) OpenCollection();
    auto* node = reinterpret_cast<S_SG_DRAW_NODE*>(commands_->write + pad);
    // A bucket past the end goes into the last one: with 8 buckets, 12 becomes 7. The count is at
    // least 1 here because Setup refuses 0.
    if (bucket >= bucketCount_) bucket = bucketCount_ - 1;
    node = new (node) S_SG_DRAW_NODE();
    node->primitive = primitive;
    node->draw = draw;
    node->colour = colour;
    node->bucket = bucket;
    node->mode = mode;
    node->instance = mode == kDrawNodeInstanced ? instance : nullptr;
    node->depth = static_cast<float>(bucket) * depthStep_;

    // A model that hands no primitives is one opaque primitive of key 0, drawn whole.
    static constexpr S_SG_PRIMITIVE kWholeModel{};
    // Both are static because the sorted items keep a pointer to the primitive long after this
    // call returns.
    static constexpr S_SG_PRIM_GROUP kWholeModelGroup{1, 0, &kWholeModel};
    SNodeSet& held = TakeNodeSet();
    held.set = S_SG_PRIMSET_BASE();
    held.set.model = node;
    held.set.groups[0][0] = primitives != nullptr ? *primitives : kWholeModelGroup;
    held.node = node;
    // Instanced nodes share the pass of plain opaque ones; just the translucent mode differs.
    const std::uint16_t pass = mode == kDrawNodeTranslucent ? kPassTranslucent : kPassSplit;
    if (!depthSort_.AddNodeAt(held.set, 0, bucket, pass, colour)) {
        // The set is given back, and since the write position has not moved yet, the next node
        // overwrites this one.
        --nodeSetsUsed_;
        return false;
    }
    commands_->write += pad + kDrawNodeWords;
    commands_->used += pad + kDrawNodeWords;
    currentBucket_ = static_cast<std::int32_t>(bucket);
    CoordinatorSort& s = sort;
    // The last counter also collects the buckets beyond the counter range.
    const std::uint32_t counter = bucket < CoordinatorSort::kCounters ? bucket : CoordinatorSort::kCounters - 1;
    ++(mode == kDrawNodeTranslucent ? s.translucentCounts : s.opaqueCounts)[counter];
    if (node->depth > s.depthMax) s.depthMax = node->depth;
    if (node->depth < s.depthMin) s.depthMin = node->depth;
    ++s.counted;
    return true;
}

void CSceneCoordinatorBase::DrawRun(CScene& scene, const S_SG_DRAW_ITEM* items, std::uint32_t count,
                                    bool translucent) {
    CDX9GraphicsDevice* device = scene.device;
    if (device != nullptr) {
        // Primitives already batched go out before the states below change, so they keep the
        // states they were queued under.
        device->FlushPrimitiveBatch();
        if (translucent) {
            device->SetAlphaTestEnable(1);
            device->SetAlphaTest(kAlphaGreater, kTranslucentAlphaReference);
            device->SetAlphaBlendEnable(0, 1);
        } else {
            device->SetAlphaTestEnable(0);
            device->SetAlphaBlendEnable(0, 0);
        }
        device->SetDepthTest(1);
    }
    DrawNodes(scene, items, count);
}

// Two passes over the run: the first gathers instanced nodes into batches, the second draws. A
// batch is drawn whole at its first item's place. For a run of instanced A, plain B, instanced A,
// the calls are A with two nodes, then B; the third item draws nothing.
void CSceneCoordinatorBase::DrawNodes(CScene& scene, const S_SG_DRAW_ITEM* items, std::uint32_t count) {
    if (items == nullptr) return;
    const auto itemData = [](const S_SG_DRAW_ITEM& item) { return item.primitive != nullptr ? item.primitive->data : nullptr; };
    // The instanced nodes gathered by model and primitive, in run order within each.
    struct Batch {
        const void* model;
        const void* data;
        std::vector<const S_SG_DRAW_NODE*> nodes;
        const S_SG_DRAW_ITEM* first;
    };
    std::vector<Batch> batches;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SG_DRAW_ITEM& item = items[i];
        const S_SG_DRAW_NODE* node = item.node;
        if (node == nullptr || node->draw == nullptr || node->mode != kDrawNodeInstanced) continue;
        const void* data = itemData(item);
        auto found = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) {
            return b.model == node->primitive && b.data == data;
        });
        // The iterator is taken from the insertion, as growing the vector invalidates the earlier
        // one.
        if (found == batches.end()) found = batches.insert(batches.end(), Batch{node->primitive, data, {}, &item});
        found->nodes.push_back(node);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SG_DRAW_ITEM& item = items[i];
        const S_SG_DRAW_NODE* node = item.node;
        if (node == nullptr || node->draw == nullptr) continue;
        if (node->mode != kDrawNodeInstanced) {
            node->draw(node->primitive, scene, nullptr, itemData(item));
            continue;
        }
        // Matching by item address finds a batch at its first item alone; later members find none
        // and are skipped.
        const auto batch = std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.first == &item; });
        if (batch == batches.end() || batch->nodes.empty()) continue;
        // The run points into the local batch, so the draw function may use it only during the
        // call.
        const S_SG_INSTANCE_RUN run{batch->nodes.data(), static_cast<std::uint32_t>(batch->nodes.size())};
        node->draw(node->primitive, scene, &run, itemData(item));
    }
}

void CSceneCoordinatorBase::Draw(CScene& scene) {
    DrawRun(scene, OpaqueRun(), OpaqueCount(), false);
    DrawRun(scene, TranslucentRun(), TranslucentCount(), true);
}

}  // namespace vhgl
