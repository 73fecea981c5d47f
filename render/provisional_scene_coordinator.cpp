// Stand-in until the models hand the engine's primitive sets to the display lists: the scene
// coordinators' buffers, nodes, depth sort and draw.
#include "render/provisional_scene_coordinator.h"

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

constexpr S_ALLOC_TAG kCoordinatorTag{7, 0};
constexpr std::uint32_t kRecordWords = 11;
// The engine's comparison code for "greater" and the translucent run's alpha reference.
constexpr std::uint32_t kAlphaGreater = 4;
constexpr std::uint32_t kTranslucentAlphaReference = 100;

}  // namespace

// Starts a new collection. The nodes live in the command area, so dropping the bucket heads frees
// nothing, and the runs of the last sort stay as they are.
void CoordinatorSort::Reset(CSceneCoordinatorBase& coordinator) {
    CoordinatorSort& s = coordinator.sort;
    std::memset(s.opaqueCounts, 0, sizeof s.opaqueCounts);
    std::memset(s.translucentCounts, 0, sizeof s.translucentCounts);
    s.depthMax = std::numeric_limits<float>::min();
    s.depthMin = std::numeric_limits<float>::max();
    s.counted = 0;
    if (coordinator.buckets_ != nullptr) {
        std::memset(static_cast<void*>(coordinator.buckets_), 0, sizeof(S_SG_DRAW_NODE*) * coordinator.bucketCount_);
    }
    coordinator.currentBucket_ = -1;
}

// Both runs share one array, opaque nodes from the front and translucent ones from the back. With
// capacity 8, an opaque node in bucket 0 goes to place 0, translucent ones in buckets 1 and 3 to
// places 7 and 6; TranslucentRun starts at 8 - 2 = 6, so bucket 3 is drawn first.
void CoordinatorSort::Sort(CSceneCoordinatorBase& coordinator) {
    coordinator.opaqueCount_ = 0;
    coordinator.translucentCount_ = 0;
    if (coordinator.buckets_ == nullptr || coordinator.sorted_ == nullptr) return;
    const std::uint32_t capacity = coordinator.primitiveCapacity_;
    for (std::uint32_t b = 0; b < coordinator.bucketCount_; ++b) {
        for (S_SG_DRAW_NODE* node = coordinator.buckets_[b]; node != nullptr; node = node->next) {
            // Keeps the two ends from crossing. Only the inner loop stops: the outer one still
            // empties the remaining buckets, whose nodes are dropped for this frame.
            if (coordinator.opaqueCount_ + coordinator.translucentCount_ >= capacity) break;
            if (node->mode == kDrawNodeTranslucent) {
                // From the end down: the last bucket comes first in the run.
                ++coordinator.translucentCount_;
                coordinator.sorted_[capacity - coordinator.translucentCount_] = node;
            } else {
                coordinator.sorted_[coordinator.opaqueCount_++] = node;
            }
        }
        coordinator.buckets_[b] = nullptr;
    }
    coordinator.sort.counted = 0;
}

CSceneCoordinatorBase::~CSceneCoordinatorBase() { ReleaseBuffers(); }

bool CSceneCoordinatorBase::Setup(IMemoryAllocator* allocator, std::uint32_t buckets, std::uint32_t primitives,
                                  std::uint32_t records) {
    ReleaseBuffers();
    if (allocator == nullptr || buckets == 0) return false;
    // One block holds the bucket heads, the sorted places and the records, pointers first so that
    // they stay aligned. With 8-byte pointers, 64 buckets, 100 primitives and 10 records take 8 *
    // 164 + 4 * 11 * 10 = 1752 bytes.
    const std::size_t bytes = sizeof(S_SG_DRAW_NODE*) * (std::size_t{buckets} + primitives) +
                              sizeof(std::uint32_t) * kRecordWords * std::size_t{records};
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    void* block = allocator->AllocAlignedZero(static_cast<std::int32_t>(bytes), 16, kCoordinatorTag);
    if (block == nullptr) return false;
    allocator_ = allocator;
    buffer_ = block;
    buckets_ = static_cast<S_SG_DRAW_NODE**>(block);
    sorted_ = buckets_ + buckets;
    records_ = reinterpret_cast<std::uint32_t*>(sorted_ + primitives);
    bucketCount_ = buckets;
    primitiveCapacity_ = primitives;
    recordCapacity_ = records;
    // Five buckets give a step of 0.25, so bucket 3 lies at depth 0.75. A single bucket gets 0,
    // which avoids a division by zero.
    depthStep_ = buckets > 1 ? 1.0f / static_cast<float>(buckets - 1) : 0.0f;
    opaqueCount_ = 0;
    translucentCount_ = 0;
    currentBucket_ = -1;
    return true;
}

// The block goes back to the allocator it came from, which must therefore outlive the coordinator
// or an explicit release.
void CSceneCoordinatorBase::ReleaseBuffers() {
    if (buffer_ != nullptr && allocator_ != nullptr) allocator_->Free(buffer_);
    buffer_ = nullptr;
    buckets_ = nullptr;
    sorted_ = nullptr;
    records_ = nullptr;
    bucketCount_ = 0;
    primitiveCapacity_ = 0;
    recordCapacity_ = 0;
    opaqueCount_ = 0;
    translucentCount_ = 0;
    sort.counted = 0;
}

bool CSceneCoordinatorBase::AddNode(void* primitive, void (*draw)(void*, CScene&, const S_SG_INSTANCE_RUN*),
                                    std::uint32_t bucket, std::uint32_t mode, const float* colour,
                                    const void* instance) {
    if (buckets_ == nullptr || commands_ == nullptr || commands_->write == nullptr) return false;
    // A node is pointer-aligned: one word of padding when the write position is not.
    const std::uint32_t pad = (reinterpret_cast<std::uintptr_t>(commands_->write) % alignof(S_SG_DRAW_NODE)) != 0 ? 1 : 0;
    // Tested with the padding included and before anything is written, so a refused node leaves
    // the area and the buckets unchanged.
    if (commands_->used + pad + kDrawNodeWords > commands_->capacity) return false;
    auto* node = reinterpret_cast<S_SG_DRAW_NODE*>(commands_->write + pad);
    commands_->write += pad + kDrawNodeWords;
    commands_->used += pad + kDrawNodeWords;
    // Setup refuses zero buckets, so the subtraction cannot wrap.
    if (bucket >= bucketCount_) bucket = bucketCount_ - 1;
    // The words may still hold older data, so the node is constructed in place. It is never
    // destroyed; its space is simply reused.
    node = new (node) S_SG_DRAW_NODE();
    node->primitive = primitive;
    node->draw = draw;
    node->colour = colour;
    node->bucket = bucket;
    node->mode = mode;
    node->instance = mode == kDrawNodeInstanced ? instance : nullptr;
    node->depth = static_cast<float>(bucket) * depthStep_;
    // Added at the head, so a bucket lists its newest node first. After the sort, opaque nodes of
    // one bucket are drawn newest first and translucent ones in the order they were added.
    node->next = buckets_[bucket];
    buckets_[bucket] = node;
    currentBucket_ = static_cast<std::int32_t>(bucket);
    CoordinatorSort& s = sort;
    // The counters are fixed at 1024, so higher buckets share the last one: bucket 2000 is counted
    // in 1023.
    const std::uint32_t counter = bucket < CoordinatorSort::kCounters ? bucket : CoordinatorSort::kCounters - 1;
    ++(mode == kDrawNodeTranslucent ? s.translucentCounts : s.opaqueCounts)[counter];
    if (node->depth > s.depthMax) s.depthMax = node->depth;
    if (node->depth < s.depthMin) s.depthMin = node->depth;
    ++s.counted;
    return true;
}

void CSceneCoordinatorBase::DrawRun(CScene& scene, S_SG_DRAW_NODE* const* nodes, std::uint32_t count,
                                    bool translucent) {
    CDX9GraphicsDevice* device = scene.device;
    if (device != nullptr) {
        // Flushed before the states change, so primitives batched earlier are not drawn with this
        // run's states.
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
    DrawNodes(scene, nodes, count);
}

// Works in two passes: the first gathers the instanced nodes of each primitive, the second draws
// in run order. For a run of P, Q, P with P instanced and Q not, the first P draws both copies,
// then Q is drawn, and the second P is skipped.
void CSceneCoordinatorBase::DrawNodes(CScene& scene, S_SG_DRAW_NODE* const* nodes, std::uint32_t count) {
    if (nodes == nullptr) return;
    // The instanced nodes gathered by primitive, in run order within each.
    struct Batch {
        const void* primitive;
        std::vector<const S_SG_DRAW_NODE*> nodes;
    };
    std::vector<Batch> batches;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SG_DRAW_NODE* node = nodes[i];
        if (node == nullptr || node->draw == nullptr || node->mode != kDrawNodeInstanced) continue;
        auto found = std::find_if(batches.begin(), batches.end(),
                                  [node](const Batch& b) { return b.primitive == node->primitive; });
        if (found == batches.end()) found = batches.insert(batches.end(), Batch{node->primitive, {}});
        found->nodes.push_back(node);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SG_DRAW_NODE* node = nodes[i];
        if (node == nullptr || node->draw == nullptr) continue;
        if (node->mode != kDrawNodeInstanced) {
            node->draw(node->primitive, scene, nullptr);
            continue;
        }
        const auto batch = std::find_if(batches.begin(), batches.end(),
                                        [node](const Batch& b) { return b.primitive == node->primitive; });
        if (batch == batches.end() || batch->nodes.empty() || batch->nodes.front() != node) continue;
        // Points into the batch's own vector, so a draw function must not keep it after returning.
        const S_SG_INSTANCE_RUN run{batch->nodes.data(), static_cast<std::uint32_t>(batch->nodes.size())};
        node->draw(node->primitive, scene, &run);
    }
}

// Opaque nodes go first so that the translucent ones blend over them. The translucent states
// remain set on the device afterwards, even when that run is empty.
void CSceneCoordinatorBase::Draw(CScene& scene) {
    DrawRun(scene, OpaqueRun(), OpaqueCount(), false);
    DrawRun(scene, TranslucentRun(), TranslucentCount(), true);
}

}  // namespace vhgl
