/*
 * Draws many copies of a few models through instance buffers, while a whole group of figures
 * shares one posed skeleton. A resource ties a model to its instanced copy, its batches hold the
 * instance buffers, and a group is one texture, figure class and motion within a batch. Each frame
 * the skeletons are queued first and the hierarchies after them on the worker channels, or both
 * are done at once by PoseGroupsNow. For drawing, BindInstanceBuffers clears the marks, PlaceCopy
 * collects copies, WriteInstanceBuffers writes them as one run per group, and ResetInstanceBuffers
 * cuts the ties to parents, in that order. Batches and groups refer to each other by array index,
 * so entries stay in their slots.
 */
#include "battle/figures/instanced_crowds.h"

#include <algorithm>
#include <cstdint>

#include "app/game_heap.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/model_ops.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/system/matrix.h"
#include "platform/gfx/types.h"
#include "render/scratch_block.h"

namespace {

// The copies' records: their matrix columns in texture coordinates 3-5, their colour as colour 1.
constexpr std::uint16_t kCrowdInstanceStream = kFigureInstanceStream;
// WriteInstanceBuffers wraps the display buffer index by this number to choose the set it writes.
constexpr std::uint32_t kCrowdInstanceSets = kFigureInstanceSets;

// The model's copy set up to draw up to n copies at once; null, nothing kept, when the device
// cannot make it.
vhgl::CModelData* MakeCrowdCopy(vhgl::CModelData* model, std::uint32_t n) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || model == nullptr || n == 0) return nullptr;
    vhgl::S_DX9_VERTEX_ELEMENT elements[4];
    const std::uint32_t count = vhgl::MakeInstanceElements4(elements, kCrowdInstanceStream, vhgl::kUsageTexCoord, 3, vhgl::kUsageTexCoord, 4,
                                                            vhgl::kUsageTexCoord, 5, vhgl::kUsageColor, 1);
    // The instancing is set up on a clone, so the model in the resource set stays as it is. The
    // caller owns the clone that is returned.
    vhgl::CModelData* copy = vhgl::CloneModelData(model);
    if (copy != nullptr && vhgl::SetupInstancing(copy, device, elements, count, n)) return copy;
    // Reached with null when cloning failed, or with a clone that could not be set up, whose
    // reference must be given back here because the caller only sees null.
    ReleaseFigureRef(copy);
    return nullptr;
}

// An index outside 0-2 is pulled to the nearest end, so 3 uses entry 2 and -1 uses entry 0. A
// group's per-buffer arrays have exactly three entries.
std::size_t CrowdBuffer(int buffer) { return static_cast<std::size_t>(std::clamp(buffer, 0, 2)); }

}  // namespace

// The references are released before the records are overwritten, since the fill would lose the
// pointers to them. ReleaseResourceObjects finds a resource's buffers through batches_, so
// batches_ has to be intact until that loop is done.
void CInstancedSection::InitInstancedSection() {
    for (SCrowdResource& r : resources_) ReleaseResourceObjects(r);
    resources_.fill(SCrowdResource{});
    resourceCount_ = 0;
    batches_.fill(SCrowdBatch{});
    batchCount_ = 0;
    groups_.fill(SCrowdGroup{});
    inUse_.Clear();
    free_.Clear();
}

// Both lists hold addresses into groups_. They are cleared first so that loading again does not
// list a group twice.
bool CInstancedSection::LoadInstancedSection() {
    inUse_.Clear();
    free_.Clear();
    for (SCrowdGroup& g : groups_) (void)free_.Add(&g);
    return heap_.Create(GetGameHeap(), kCrowdHeapBytes);
}

void CInstancedSection::ReleaseInstancedSection() {
    // The groups' objects go back to the pool, their buffers out of the heap, before it goes.
    ReleaseAllGroups();
    heap_.Release();
    inUse_.Clear();
    free_.Clear();
    // The instance buffers and the instanced copies go with the section's device resources.
    for (SCrowdResource& r : resources_) ReleaseResourceObjects(r);
}

// Finds the resource's batches by comparing addresses, so the argument must be an element of
// resources_ and not a copy of one. The walk covers the whole array; batches that were never taken
// have resource -1 and are passed over. The instance contexts go before the instanced model they
// were made from.
void CInstancedSection::ReleaseResourceObjects(SCrowdResource& resource) {
    for (SCrowdBatch& b : batches_) {
        if (b.resource < 0 || &resources_[static_cast<std::size_t>(b.resource)] != &resource) continue;
        ReleaseFigureRef(b.instances);
        b.copies.clear();
        // clear alone keeps the vector's storage; this asks for it to be given back.
        b.copies.shrink_to_fit();
    }
    ReleaseFigureRef(resource.instanced);
}

// The index returned is what the batches store in their resource field, so a resource may not
// change its slot while batches name it.
int CInstancedSection::ResourceOf(int modelId) const {
    for (int i = 0; i < resourceCount_; ++i) {
        if (resources_[static_cast<std::size_t>(i)].modelId == modelId) return i;
    }
    return -1;
}

bool CInstancedSection::LoadInstanceResource(int modelId) {
    if (ResourceOf(modelId) >= 0) return true;
    const CFigureResourceSet* set = GetFigureResourceSet();
    const vhgl::CModelData* model = set != nullptr ? set->GetModel(modelId) : nullptr;
    if (model == nullptr) return false;
    // A model that allows 250 copies gets batches of 250, and one that allows 4000 is held to
    // 1000.
    const std::uint32_t limit = std::min<std::uint32_t>(vhgl::GetMaxInstanceCount(model), kCrowdInstances);
    // Tested before the copy is made, so that no model is cloned for a resource that could not be
    // stored. AddInstanceResource tests the room again for callers that come to it directly.
    if (resourceCount_ >= kCrowdResources || batchCount_ >= kCrowdBatches || limit == 0) return false;
    vhgl::CModelData* copy = MakeCrowdCopy(set->GetModel(modelId), limit);
    // The copy may be null here and the resource is still added, with batches that have no
    // instance buffers. Once this succeeds the resource owns the copy; otherwise it is still ours
    // to release.
    if (AddInstanceResource(modelId, static_cast<int>(limit), copy)) return true;
    ReleaseFigureRef(copy);
    return false;
}

bool CInstancedSection::AddInstanceResource(int modelId, int instanceLimit, vhgl::CModelData* instanced) {
    if (ResourceOf(modelId) >= 0) return true;
    if (modelId < 0 || resourceCount_ >= kCrowdResources || batchCount_ >= kCrowdBatches || instanceLimit <= 0) return false;
    const int resource = resourceCount_++;
    const int capacity = std::min(instanceLimit, kCrowdInstances);
    resources_[static_cast<std::size_t>(resource)] = {modelId, capacity, instanced};
    // Rounds up so the batches together hold at least kCrowdInstances copies: a capacity of 300
    // gives 1299 / 300 = 4 batches, room for 1200.
    const int wanted = (kCrowdInstances + capacity - 1) / capacity;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (int n = 0; n < wanted && batchCount_ < kCrowdBatches; ++n) {
        SCrowdBatch& b = batches_[static_cast<std::size_t>(batchCount_++)];
        b = SCrowdBatch{};
        b.resource = resource;
        b.capacity = capacity;
        // A batch without buffers still counts with its capacity, so groups can be acquired on it,
        // but PlaceCopy refuses their copies.
        if (instanced == nullptr || device == nullptr) continue;
        b.instances = vhgl::CreateModelInstanceContext(instanced, device, 0, kCrowdInstanceSets, nullptr, 0);
        // The space reserved here is also a limit in PlaceCopy, which does not push beyond it, so
        // the vector does not grow during a frame.
        if (b.instances != nullptr) b.copies.reserve(static_cast<std::size_t>(capacity));
    }
    return true;
}

// The slot and its batches stay in the arrays, which keeps the indexes of the other resources and
// batches valid. A capacity of 0 makes BatchServes turn the batches down, and the model id of -1
// ends the lookup by model.
void CInstancedSection::ReleaseInstanceResource(int modelId) {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return;
    ReleaseResourceObjects(resources_[static_cast<std::size_t>(resource)]);
    for (int i = 0; i < batchCount_; ++i) {
        SCrowdBatch& b = batches_[static_cast<std::size_t>(i)];
        if (b.resource != resource) continue;
        b.placed = 0;
        b.capacity = 0;
        b.key = nullptr;
    }
    resources_[static_cast<std::size_t>(resource)].modelId = -1;
}

int CInstancedSection::BatchesOf(int modelId) const {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return 0;
    int n = 0;
    for (int i = 0; i < batchCount_; ++i) n += batches_[static_cast<std::size_t>(i)].resource == resource ? 1 : 0;
    return n;
}

// An index out of range gives the nearest entry instead of reading outside the array. Entries from
// BatchCount() on are blank records.
const SCrowdBatch& CInstancedSection::Batch(int i) const {
    return batches_[static_cast<std::size_t>(std::clamp(i, 0, kCrowdBatches - 1))];
}

// placed counts the figures of all the batch's groups together: with a capacity of 250, groups of
// 200 and 50 figures fill it. Keys are compared by address, and a batch with a null key takes any
// motion.
bool CInstancedSection::BatchServes(const SCrowdBatch& batch, int resource, const void* key) const {
    return batch.resource == resource && batch.placed < batch.capacity && (batch.key == nullptr || batch.key == key);
}

// Looks first for a group in use to join, then opens a new one on the first batch that serves. Two
// figures with the same model, class and motion but textures 5 and 6 get two groups, which may sit
// in one batch with placed at 2. Each success adds one user and one placed copy, which
// DropInstanceGroup must take back once.
SCrowdGroup* CInstancedSection::AcquireInstanceGroup(int modelId, int textureId, const void* key, int paramIndex) {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return nullptr;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        // The value of -1 and state of 0 are what a new group is given below, so a group that
        // differs in either is not shared.
        if (g->textureId != textureId || g->paramIndex != paramIndex || g->value != -1 || g->state != 0 || g->batch < 0) continue;
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(g->batch)];
        if (!BatchServes(batch, resource, key)) continue;
        ++g->inUse;
        ++batch.placed;
        return g;
    }
    // Blocking stops new groups only; joining a group in use has already been tried above.
    if (blockNewGroups_) return nullptr;
    const CFigureResourceSet* set = GetFigureResourceSet();
    if (set == nullptr || set->GetTexture(textureId) == nullptr) return nullptr;
    for (int b = 0; b < batchCount_; ++b) {
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(b)];
        if (!BatchServes(batch, resource, key)) continue;
        SCrowdGroup* g = free_.At(0);
        // Any later batch would need a free group as well, so the search ends here.
        if (g == nullptr) return nullptr;
        (void)free_.Remove(g);
        *g = SCrowdGroup{};
        g->batch = b;
        g->textureId = textureId;
        g->paramIndex = paramIndex;
        g->state = 0;
        g->value = -1;
        // The first figure claims the batch for its motion. From then on BatchServes turns down
        // other keys, unless the key given was null.
        if (batch.placed == 0) batch.key = key;
        ++g->inUse;
        ++batch.placed;
        (void)inUse_.Add(g);
        return g;
    }
    return nullptr;
}

// Only the counts change. A group that reaches 0 users stays in the list with its objects, and
// AcquireInstanceGroup can hand it out again until ReleaseUnusedGroups frees it.
void CInstancedSection::DropInstanceGroup(SCrowdGroup* group) {
    if (group == nullptr) return;
    if (group->inUse > 0) --group->inUse;
    if (group->batch >= 0) {
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(group->batch)];
        if (batch.placed > 0) --batch.placed;
    }
}

// The object is made on the first request for a buffer and kept until the group is freed, so the
// model argument matters only on that first call, and then only when the batch cannot draw
// instanced.
CUnitMainModelObject* CInstancedSection::GroupObject(SCrowdGroup& group, int buffer, vhgl::CModelData* model) {
    const std::size_t b = CrowdBuffer(buffer);
    if (group.objects[b] != nullptr) return group.objects[b];
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    // The group's objects keep their node buffers in the section's own heap.
    if (manager == nullptr || heap_.Allocator() == nullptr) return nullptr;
    CUnitMainModelObject* object = manager->ObjectPool().Take(heap_.Allocator());
    if (object == nullptr) return nullptr;
    const CFigureResourceSet* set = GetFigureResourceSet();
    // The object draws the model's instanced copy, its copies from the batch's buffers.
    const SCrowdBatch* batch = group.batch >= 0 ? &batches_[static_cast<std::size_t>(group.batch)] : nullptr;
    vhgl::CModelData* instanced = batch != nullptr ? resources_[static_cast<std::size_t>(batch->resource)].instanced : nullptr;
    // The instanced copy is attached only together with instance buffers; if either is missing,
    // the object gets the plain model.
    object->Attach(instanced != nullptr && batch->instances != nullptr ? instanced : model,
                   set != nullptr ? set->GetTexture(group.textureId) : nullptr);
    // Its cloth on, in the section's heap (the crowds' models wear none today).
    (void)object->WearCloth();
    if (instanced != nullptr && batch->instances != nullptr) {
        object->ReplaceInstanceData(batch->instances);
        object->crowdCopies = true;
    }
    // Kept on the group so that FreeGroup can return the objects without asking for the manager.
    group.pool = &manager->ObjectPool();
    group.objects[b] = object;
    return object;
}

void CInstancedSection::FreeGroup(SCrowdGroup* group) {
    // Taken by reference, so that setting it to null clears the group's own entry and the object
    // cannot be given back twice.
    for (CUnitMainModelObject*& object : group->objects) {
        if (object != nullptr && group->pool != nullptr) group->pool->Give(object);
        object = nullptr;
    }
    (void)inUse_.Remove(group);
    (void)free_.Add(group);
}

void CInstancedSection::ReleaseUnusedGroups() {
    // Freeing a group takes it out of the list and the next one moves up to index i, so i advances
    // only past a group that is kept.
    for (int i = 0; SCrowdGroup* g = inUse_.At(i);) {
        if (g->inUse == 0) {
            FreeGroup(g);
        } else {
            ++i;
        }
    }
}

// Frees from the front whether or not figures still use the groups, so group pointers held by
// figures must not be used afterwards.
void CInstancedSection::ReleaseAllGroups() {
    while (SCrowdGroup* g = inUse_.At(0)) FreeGroup(g);
    inUse_.Clear();
}

// ---- the frame's copies ----

void CInstancedSection::BindInstanceBuffers(int buffer) {
    const std::size_t b = CrowdBuffer(buffer);
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        // Cleared before the tests below, for every group in use. A mark left from an earlier
        // frame would make PlaceCopy report the group as listed already, and its object would be
        // missing from the draw list.
        g->listed[b] = false;
        g->drawn[b] = nullptr;
        CUnitMainModelObject* object = g->objects[b];
        if (g->inUse <= 0 || object == nullptr || g->batch < 0) continue;
        vhgl::CModelInstanceContext* instances = batches_[static_cast<std::size_t>(g->batch)].instances;
        // Replaced only when the object holds another context, so in a steady state nothing
        // changes here.
        if (instances != nullptr && object->instanceContext != instances) object->ReplaceInstanceData(instances);
        object->copies[b] = {};
    }
    // Also drops copies that WriteInstanceBuffers passed over, for example when a lock failed.
    // Their matrix pointers belong to an earlier frame.
    for (int i = 0; i < batchCount_; ++i) batches_[static_cast<std::size_t>(i)].copies.clear();
}

// False can mean that the copy was refused, or that it was taken but the group is listed already;
// either way the caller adds nothing to the draw list. The matrix is kept by address, so it must
// stay alive until WriteInstanceBuffers has run.
bool CInstancedSection::PlaceCopy(SCrowdGroup& group, int buffer, CUnitMainModelObject& object, const vhgl::S_MATRIX* matrix,
                                  const vhgl::S_VECTOR4* colour) {
    if (group.batch < 0 || object.instanceContext == nullptr || matrix == nullptr) return false;
    SCrowdBatch& batch = batches_[static_cast<std::size_t>(group.batch)];
    // The smaller of the reserved space and the context's instance count is the limit: with both
    // at 250, the 251st copy is refused.
    if (batch.instances == nullptr || batch.copies.size() >= std::min<std::size_t>(batch.copies.capacity(), batch.instances->instanceCount))
        return false;
    batch.copies.push_back({&group, matrix, colour != nullptr ? *colour : vhgl::S_VECTOR4{1.0f, 1.0f, 1.0f, 1.0f}});
    const std::size_t b = CrowdBuffer(buffer);
    if (group.listed[b]) return false;
    group.listed[b] = true;
    group.drawn[b] = &object;
    // The run stays empty until WriteInstanceBuffers knows where the group's copies begin and how
    // many fit.
    object.copies[b] = {};
    return true;
}

// Copies arrive with the groups mixed, but an object draws one contiguous run, so the batch's list
// is scanned once for each listed group. With copies placed in the order A, B, A and group A first
// in use, A's two go to slots 0 and 1 and B's to slot 2; A's object gets the run {0, 2} and B's
// gets {2, 1}.
void CInstancedSection::WriteInstanceBuffers(int buffer) {
    const std::size_t b = CrowdBuffer(buffer);
    for (int i = 0; i < batchCount_; ++i) {
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(i)];
        vhgl::CModelInstanceContext* context = batch.instances;
        if (context == nullptr || batch.copies.empty() || context->streamCount == 0) continue;
        vhgl::CDX9VertexStream* stream = context->streams[b % kCrowdInstanceSets][0];
        // With a stride smaller than one record, neighbouring copies would overwrite each other.
        if (stream == nullptr || stream->stride < vhgl::kInstanceMatrixColorBytes) continue;
        // Whole records that fit: a stream of 6400 bytes with a stride of 64 has room for 100,
        // even if the context allows more.
        const std::uint32_t room = std::min<std::uint32_t>(context->instanceCount, stream->size / stream->stride);
        const auto count = std::min<std::uint32_t>(room, static_cast<std::uint32_t>(batch.copies.size()));
        // Discarding lets the driver hand out fresh memory instead of waiting for the GPU. The old
        // contents are lost, which does no harm since the records are written again from slot 0.
        const std::uint32_t flags = stream->IsDynamic() ? platform::gfx::kLockDiscard : 0u;
        auto* out = static_cast<std::uint8_t*>(stream->Lock(0, count * stream->stride, flags));
        if (out == nullptr) continue;
        // The groups' runs one after the other, in the order the groups are in use.
        std::uint32_t written = 0;
        for (int k = 0; SCrowdGroup* g = inUse_.At(k); ++k) {
            if (g->batch != i || !g->listed[b]) continue;
            const std::uint32_t first = written;
            for (const SCrowdCopy& copy : batch.copies) {
                if (copy.group != g || written >= count) continue;
                vhgl::WriteInstanceMatrixColor(out + std::size_t{written} * stream->stride, *copy.matrix, &copy.colour);
                ++written;
            }
            // When the room ran out before this group's turn, its count is 0 and its object draws
            // no copies.
            if (CUnitMainModelObject* object = g->drawn[b]) object->copies[b] = {first, written - first};
        }
        (void)stream->Unlock();
        batch.copies.clear();
    }
}

void CInstancedSection::ResetInstanceBuffers(int buffer) {
    const std::size_t b = CrowdBuffer(buffer);
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        CUnitMainModelObject* object = g->objects[b];
        if (g->inUse <= 0 || object == nullptr) continue;
        // These nodes belong to the parent's store, which is reserved anew from each frame's
        // block, so they must not be carried into the next frame.
        object->attach.second = {};
        object->linkNode = -1;
    }
}

// Gives 0 until WriteInstanceBuffers has filled in the run, even if copies have been placed.
int CInstancedSection::PlacedCopies(const SCrowdGroup& group, int buffer) const {
    const std::size_t b = CrowdBuffer(buffer);
    const CUnitMainModelObject* object = group.drawn[b];
    return object != nullptr && group.listed[b] ? static_cast<int>(object->copies[b].count) : 0;
}

// ---- the groups' skeletons ----

namespace {

// The root the groups without a parent are posed under (it outlives the channels' work).
const vhgl::S_MATRIX& CrowdRoot() {
    static const vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    return root;
}

// Only looks the object up. Null means GroupObject has not made one for this buffer.
CUnitMainModelObject* CrowdObject(const SCrowdGroup& group, int buffer) {
    return group.objects[static_cast<std::size_t>(std::clamp(buffer, 0, 2))];
}

// The node scale record of the group's figures' class (none without a manager).
const float* CrowdNodeScales(const SCrowdGroup& group) {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr ? manager->GetNodeParams(group.paramIndex)[0].data() : nullptr;
}

// The group at the top of the group's chain of parents.
const SCrowdGroup& CrowdRootGroup(const SCrowdGroup& group) {
    const SCrowdGroup* g = &group;
    // The bound ends the walk if parents ever form a ring; a proper chain cannot be longer than
    // the number of groups.
    for (int depth = 0; g->parent != nullptr && depth < kCrowdGroups; ++depth) g = g->parent;
    return *g;
}

}  // namespace

// The key is the address of a motion pointer, not of the motion itself. It is read through on each
// call, so a motion that is loaded or replaced later is picked up without touching the batch.
const vhgl::CMotionData2* CInstancedSection::GroupMotion(const SCrowdGroup& group) const {
    if (group.batch < 0 || group.batch >= batchCount_) return nullptr;
    const auto* handle = static_cast<vhgl::CMotionData2* const*>(batches_[static_cast<std::size_t>(group.batch)].key);
    if (handle == nullptr || !FigureMotionHasData(*handle)) return nullptr;
    return *handle;
}

int CInstancedSection::EnqueueGroupSkeletons(CUnitModelOpQueue& queue, int buffer, SScratchBlock& block) {
    int turn = 0;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        if (object == nullptr || !object->ReserveFrameNodes(block)) continue;
        // Only groups that got their nodes take a turn, so the queued work is spread evenly over
        // the channels.
        g->channel = turn++ % kUnitModelChannels;
        queue.SetChannel(g->channel);
        queue.SetTarget(object->RecordHead());
        (void)queue.Append(UnitOpDefaultMotion());
        // Goes over the rest pose queued just before it, so a group without a motion stays in the
        // rest pose.
        if (const vhgl::CMotionData2* motion = GroupMotion(*g)) (void)queue.Append(UnitOpApplyMotion(motion, InstancedMotionSeconds(motion, 0.0f)));
        (void)queue.Append(UnitOpApplySkeleton());
        queue.Flush();
        // This index has no sink, so ops flushed before a channel is chosen again are dropped and
        // counted instead of landing on this group's channel.
        queue.SetChannel(kUnitModelChannels);
    }
    return turn;
}

void CInstancedSection::SubmitInstancedModels(CUnitModelOpQueue& queue, int buffer) {
    int turn = 0;
    std::array<SCrowdGroup*, kCrowdGroups> children{};
    std::size_t childCount = 0;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        if (g->parent != nullptr) {
            if (childCount < children.size()) children[childCount++] = g;
            continue;
        }
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        // Set before the object is tested, because children read the channel through
        // CrowdRootGroup even when the root itself queues nothing.
        g->channel = turn++ % kUnitModelChannels;
        if (object == nullptr || object->attach.first.nodeMatrices == nullptr) continue;
        queue.SetChannel(g->channel);
        queue.SetTarget(object->RecordHead());
        (void)queue.Append(UnitOpCalcHierarchy(object->updatePath, &CrowdRoot(), CrowdNodeScales(*g)));
        AppendDrawPalette(queue, *object);
        queue.Flush();
        queue.SetChannel(kUnitModelChannels);
    }
    // A child follows its root on the root's worker, after the roots: its object takes its
    // parent's nodes of the buffer as the nodes it hangs under (from the model's own link node),
    // and its palette, when it draws through one, is drawn there.
    for (std::size_t i = 0; i < childCount; ++i) {
        SCrowdGroup& child = *children[i];
        child.channel = CrowdRootGroup(child).channel;
        CUnitMainModelObject* object = CrowdObject(child, buffer);
        // The nodes come from the direct parent but the channel from the top of the chain: with C
        // under B under A, C takes B's nodes on A's channel.
        const CUnitMainModelObject* parent = CrowdObject(*child.parent, buffer);
        if (object == nullptr || parent == nullptr || object->attach.first.nodeMatrices == nullptr) continue;
        object->attach.second = parent->attach.first;
        object->linkNode = -1;
        queue.SetChannel(child.channel);
        queue.SetTarget(object->RecordHead());
        AppendDrawPalette(queue, *object);
        queue.Flush();
        queue.SetChannel(kUnitModelChannels);
    }
}

void CInstancedSection::PoseGroupsNow(int buffer, SScratchBlock& block) {
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        // The reservation is tested last, so a group that has a parent takes no room from the
        // block.
        if (object == nullptr || g->parent != nullptr || !object->ReserveFrameNodes(block)) continue;
        const vhgl::CMotionData2* motion = GroupMotion(*g);
        if (object->PoseInMotion(CrowdRoot(), motion, InstancedMotionSeconds(motion, 0.0f), CrowdNodeScales(*g)))
            (void)object->BuildMatrixPalette();
    }
}
