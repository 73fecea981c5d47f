/*
 * Keeps the node matrices, cloth and per-buffer draw data of the figures' models, and hands the
 * objects out from a pool. An object first attaches a model, then reserves a node store, its own
 * or the frame's, and only then is posed or described to the worker channels through its record
 * head. Posing, drawing and the record all reach the matrices through the attached model's node
 * pointer, which is set and cleared together with the store. Taking from the pool sets the section
 * allocator, and giving back releases what the object held.
 */
#include "battle/figures/unit_main_model.h"

#include <new>
#include <utility>

#include "app/work_arena.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/unit_model_system.h"
#include "engine/cloth/cloth_set.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/motion_data.h"
#include "engine/system/matrix.h"
#include "render/display_list_mgr.h"
#include "render/view_passes.h"

namespace {

// The modulo keeps the result within the three entries of the per-buffer arrays: a read buffer of
// 4 gives 1. Without a reading display list manager entry 0 is used.
std::uint32_t UnitReadBuffer() {
    const CDisplayListMgr* lists = ReadingDisplayListMgr();
    return lists != nullptr ? lists->ReadBuffer() % 3 : 0;
}

// The local transforms the main thread works a pose in (main thread only).
std::vector<vhgl::S_BIND_POSE_RECORD>& MainThreadPoseWork() {
    static std::vector<vhgl::S_BIND_POSE_RECORD> work;
    return work;
}

}  // namespace

CUnitMainModelObject::~CUnitMainModelObject() {
    vhgl::ReleaseClothSet(clothSet);
    clothSet = nullptr;
}

// For the same model the cloth pointer is emptied before the base class attaches, so the release
// finds nothing to free, and is put back afterwards. For another model it stays set and the
// release frees that cloth.
void CUnitMainModelObject::Attach(vhgl::CModelData* model, vhgl::CDX9TexContext* textures) {
    // The release that attaching starts with must not take the cloth of the model kept.
    vhgl::S_CLOTH_SET* kept = model != nullptr && model == attach.first.modelData ? std::exchange(clothSet, nullptr) : nullptr;
    CStageModelObject::Attach(model, textures);
    clothSet = kept;
}

void CUnitMainModelObject::UseSectionAllocator(vhgl::IMemoryAllocator* allocator) {
    sectionAllocator_ = allocator;
    nodes.SetAllocator(allocator);
}

bool CUnitMainModelObject::WearCloth() {
    if (clothSet == nullptr) clothSet = vhgl::CreateClothSet(attach, this, sectionAllocator_, 0, true, false);
    if (clothSet == nullptr) return false;
    // Asked for on every call, so a cloth that was already built also starts again from rest.
    vhgl::RequestClothReset(*clothSet);
    return true;
}

// The old store is dropped first, so a failure leaves the object without one. A skeleton of 20
// nodes takes 21 matrices; when the buffer already has that length, its matrices keep their values
// and only the leading identity is written again.
bool CUnitMainModelObject::ReserveNodes() {
    DropNodeStore();
    const vhgl::CModelData* data = attach.first.modelData;
    const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(attach.first.skeletonSet) : nullptr;
    if (skeleton == nullptr) return false;
    if (nodes.size() != std::size_t{skeleton->nodeCount} + 1 && !nodes.assign(std::size_t{skeleton->nodeCount} + 1, vhgl::MatrixIdentity()))
        return false;
    nodes[0] = vhgl::MatrixIdentity();
    store_ = nodes.data();
    storeCount_ = static_cast<std::uint32_t>(nodes.size());
    reserved_ = true;
    // The model sees its node 0 at the second matrix, so index -1 lands on the identity slot.
    attach.first.nodeMatrices = store_ + 1;
    return true;
}

bool CUnitMainModelObject::ReserveFrameNodes(SScratchBlock& block, std::uint32_t paletteRows) {
    DropNodeStore();
    const std::uint32_t count = SkeletonNodeCount();
    // Without nodes the object counts as reserved although it has no store, and no palette target
    // is set even when rows were asked for.
    if (count == 0) {
        reserved_ = true;
        return true;
    }
    // One matrix a node and the leading slot, then the palette's rows of four floats.
    const std::uint64_t bytes = (std::uint64_t{count} + 1) * sizeof(vhgl::S_MATRIX) + std::uint64_t{paletteRows} * 16;
    // The sum is worked in 64 bits because the block takes a 32-bit size; a larger one would be
    // cut short by the cast.
    if (bytes > 0xFFFFFFFFu) return false;
    auto* taken = static_cast<vhgl::S_MATRIX*>(ScratchAlloc(block, static_cast<std::uint32_t>(bytes)));
    if (taken == nullptr) return false;
    // Only the leading slot is filled here; the other matrices hold nothing usable until the
    // hierarchy has been computed.
    taken[0] = vhgl::MatrixIdentity();
    store_ = taken;
    storeCount_ = count + 1;
    reserved_ = true;
    attach.first.nodeMatrices = store_ + 1;
    if (paletteRows > 0) {
        // The palette starts right behind the last matrix: with 20 nodes and 60 rows, 960 bytes
        // from the 22nd matrix position on.
        framePalette_ = store_ + storeCount_;
        paletteTarget = framePalette_;
    }
    return true;
}

// Forgets the pointers without freeing memory: the object's own buffer stays for the next
// ReserveNodes, and the frame's memory belongs to its block.
void CUnitMainModelObject::DropNodeStore() {
    store_ = nullptr;
    storeCount_ = 0;
    reserved_ = false;
    attach.first.nodeMatrices = nullptr;
    // Only the palette target the frame's store brought goes with it.
    if (framePalette_ != nullptr && paletteTarget == framePalette_) paletteTarget = nullptr;
    framePalette_ = nullptr;
}


std::uint32_t CUnitMainModelObject::SkeletonNodeCount() const {
    const vhgl::CModelData* data = attach.first.modelData;
    const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(attach.first.skeletonSet) : nullptr;
    return skeleton != nullptr ? skeleton->nodeCount : 0;
}

// Copies the node pointer as it stands, so the store has to be reserved before the record is
// built. The second model goes in only when it has both data and matrices.
vhgl::S_MODEL_OBJECT_RECORD CUnitMainModelObject::RecordHead() const {
    vhgl::S_MODEL_OBJECT_RECORD head;
    head.modelData = attach.first.modelData;
    head.nodeMatrices = attach.first.nodeMatrices;
    head.skeletonSet = static_cast<std::uint16_t>(attach.first.skeletonSet);
    if (attach.second.modelData != nullptr && attach.second.nodeMatrices != nullptr) {
        head.secondModelData = attach.second.modelData;
        head.secondNodeMatrices = attach.second.nodeMatrices;
        head.secondSkeletonSet = static_cast<std::uint16_t>(attach.second.skeletonSet);
    }
    head.secondWord = secondWord;
    return head;
}

bool CUnitMainModelObject::PoseAtRest(const vhgl::S_MATRIX& root) {
    if (!ReserveNodes()) return false;
    GetModelNodeMatrices();
    UpdateSkeleton(&root);
    return true;
}

bool CUnitMainModelObject::PoseInMotion(const vhgl::S_MATRIX& root, const vhgl::CMotionData2* motion, float seconds,
                                        const float* nodeScales) {
    const vhgl::CModelData* data = attach.first.modelData;
    const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(attach.first.skeletonSet) : nullptr;
    // The store must match the present skeleton exactly, leading slot included, as the hierarchy
    // writes one matrix for each node.
    if (skeleton == nullptr || store_ == nullptr || storeCount_ != skeleton->nodeCount + 1) return false;
    // One transform a bone: the rest pose and the motion's samplers write no more. Every pose
    // is worked in one buffer, kept at the largest skeleton posed so far.
    std::vector<vhgl::S_BIND_POSE_RECORD>& work = MainThreadPoseWork();
    if (work.size() < skeleton->nodeCount) work.resize(skeleton->nodeCount);
    // The shared buffer still holds the last pose worked in it, so the rest transforms have to be
    // written before the motion is sampled over them.
    CopyRestTransforms(work.data(), false);
    if (motion != nullptr) vhgl::SampleToQuaternionTransforms(*skeleton, work.data(), *motion, seconds);
    TransformsToMatrices(work.data());
    UpdateSkeletonScaled(&root, nodeScales);
    return true;
}

// Skips the leading slot: with 21 matrices stored, nodes 0 to 19 are valid and node 0 is the
// second matrix.
const vhgl::S_MATRIX* CUnitMainModelObject::PosedNode(int node) const {
    return node >= 0 && node < PosedNodeCount() ? &store_[static_cast<std::size_t>(node) + 1] : nullptr;
}

void CUnitMainModelObject::HangUnder(const CUnitMainModelObject* parent, int node) {
    // Any node given without a parent becomes -1, so letting go of a body twice compares equal
    // below and leaves the cloth alone.
    if (parent == nullptr) node = -1;
    if (parent == parentBody && node == parentNode) return;
    parentBody = parent;
    parentNode = node;
    if (clothSet == nullptr) return;
    if (parent != nullptr) {
        vhgl::BindClothToNodes(*clothSet, *parent);
    } else {
        vhgl::UnbindCloth(*clothSet);
    }
}

void CUnitMainModelObject::ReleaseResources() {
    vhgl::ReleaseClothSet(clothSet);
    clothSet = nullptr;
    parentBody = nullptr;
    parentNode = -1;
    // The store may point into the object's own buffer, so it is dropped before that buffer is
    // cleared.
    DropNodeStore();
    CStageModelObject::ReleaseResources();
    nodes.clear();
    spriteQuad = false;
    crowdCopies = false;
    copies = {};
}

void CUnitMainModelObject::Draw(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances) {
    if (!spriteQuad && !crowdCopies) {
        CStageModelObject::Draw(scene, instances);
        return;
    }
    vhgl::CShader* shader = nullptr;
    if (spriteQuad) {
        const CClothDrawSection* cloth = GetClothDrawSection();
        shader = cloth != nullptr ? cloth->ReplaceShader() : nullptr;
        // A sprite quad without its shader draws nothing, while a crowd group's object goes on
        // with a null shader.
        if (shader == nullptr) return;
    }
    if (instanceContext == nullptr) return;
    const std::uint32_t b = UnitReadBuffer();
    // The ring reads the set the buffer's late update wrote.
    instanceContext->drawSet = static_cast<std::uint8_t>(b);
    const SCopies& run = copies[b];
    DrawStageModelCopies(scene, *this, shader, run.first, run.count);
}

void CUnitMainModelObject::PrepareShader(vhgl::CShader& shader) {
    const CClothDrawSection* cloth = GetClothDrawSection();
    // Sprite quads are left out, as they are drawn through the replace-colour shader.
    if (cloth != nullptr && !spriteQuad) cloth->DrawRimColour(shader, *this, static_cast<int>(UnitReadBuffer()));
}

bool CUnitModelObjectPool::Init(CWorkArena& arena) {
    Release();
    const int slots = kUnitModelObjectPoolSize;
    block_ = arena.ArenaAllocAligned(16, kSlotBytes * static_cast<std::size_t>(slots));
    if (block_ == nullptr) return false;
    arena_ = &arena;
    slots_ = slots;
    // The free list can hold at most one entry for each slot, so giving objects back does not make
    // it grow.
    free_.reserve(static_cast<std::size_t>(slots));
    return true;
}

void CUnitModelObjectPool::Release() {
    // Objects are built by placement in the block, so their destructors are run by hand before the
    // block goes. This covers objects still in use, and pointers to them are dead afterwards.
    for (int i = 0; i < made_; ++i) Slot(i)->~CUnitMainModelObject();
    if (arena_ != nullptr && block_ != nullptr) arena_->ArenaFree(block_);
    block_ = nullptr;
    arena_ = nullptr;
    slots_ = 0;
    made_ = 0;
    free_.clear();
}

// Reuses the object given back last before making a new one. With 5 made and 2 free, 3 are in use,
// and a capacity of 3 already refuses the next.
CUnitMainModelObject* CUnitModelObjectPool::Take(vhgl::IMemoryAllocator* section) {
    if (block_ == nullptr || InUse() >= capacity_) return nullptr;
    CUnitMainModelObject* object = nullptr;
    if (!free_.empty()) {
        object = free_.back();
        free_.pop_back();
    } else {
        if (made_ >= slots_) return nullptr;
        object = ::new (Slot(made_++)) CUnitMainModelObject();
    }
    object->UseSectionAllocator(section);
    return object;
}

// An object is given back once for each Take, since the list does not look for duplicates and the
// count in use is made from its length. The rim entries are cleared here because releasing the
// resources leaves them.
void CUnitModelObjectPool::Give(CUnitMainModelObject* object) {
    if (object == nullptr) return;
    object->ReleaseResources();
    object->ClearRimSlots();
    free_.push_back(object);
}
