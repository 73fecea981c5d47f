// The body objects of the unit figures: a figure drawn as a model takes a model object from the
// figure manager's pool of 8000 for as long as it is drawn so, and a figure carrying a weapon
// takes a second one for the weapon. An object keeps, per display buffer, the entry of the rim
// colour it is drawn with, and takes its node matrices each frame from the frame's linear block
// (the worker channels write them there). The pool makes its objects on first use and keeps them
// for reuse. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/channel/channel_records.h"
#include "engine/scene/model_data.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "render/unit_figure_primitives.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class CMotionData2;
class IMemoryAllocator;
struct S_CLOTH_SET;
}  // namespace vhgl
struct SScratchBlock;

inline constexpr int kUnitModelObjectPoolSize = 8000;

// A run of an object's records (its node matrices) in the allocator of the
// object's section (the system's own without one), kept while its length stays. Records of
// plain data only.
template <class T>
class CUnitNodeBuffer {
public:
    CUnitNodeBuffer() = default;
    ~CUnitNodeBuffer() { clear(); }
    CUnitNodeBuffer(const CUnitNodeBuffer&) = delete;
    CUnitNodeBuffer& operator=(const CUnitNodeBuffer&) = delete;

    // Where the records come from from now on (the run held stays where it is until it is let
    // go or changes length).
    void SetAllocator(vhgl::IMemoryAllocator* allocator) { allocator_ = allocator; }
    // n records of v (a run of another length taken anew); false, and none, when the
    // allocator has no room.
    bool assign(std::size_t n, const T& v) {
        if (!resize(n)) return false;
        for (std::size_t i = 0; i < n; ++i) data_[i] = v;
        return true;
    }
    // n records (those there were kept when the length stays, else unset); false, and none,
    // when the allocator has no room.
    bool resize(std::size_t n) {
        if (n == size_) return true;
        clear();
        if (n == 0) return true;
        vhgl::IMemoryAllocator* from = vhgl::ResolveAllocator(allocator_);
        const std::size_t bytes = n * sizeof(T);
        if (from == nullptr || bytes > 0x7FFFFFF0u) return false;
        data_ = static_cast<T*>(from->AllocAligned(static_cast<std::int32_t>(bytes), 16, vhgl::S_ALLOC_TAG{vhgl::kAllocCategoryScene, 0}));
        if (data_ == nullptr) return false;
        from_ = from;
        size_ = n;
        return true;
    }
    // The run back to the allocator it came from.
    void clear() {
        if (data_ != nullptr) from_->Free(data_);
        data_ = nullptr;
        from_ = nullptr;
        size_ = 0;
    }
    [[nodiscard]] T* data() { return data_; }
    [[nodiscard]] const T* data() const { return data_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    vhgl::IMemoryAllocator* allocator_ = nullptr;
    vhgl::IMemoryAllocator* from_ = nullptr;
};
inline constexpr std::uint16_t kNoRimSlot = 0xFFFF;

class CUnitMainModelObject final : public CStageModelObject {
public:
    CUnitMainModelObject() = default;
    ~CUnitMainModelObject() override;
    CUnitMainModelObject(const CUnitMainModelObject&) = delete;
    CUnitMainModelObject& operator=(const CUnitMainModelObject&) = delete;
    // Holds the model and its textures; the cloth stays while the model does (a new texture
    // alone keeps it), and goes with any other model.
    void Attach(vhgl::CModelData* model, vhgl::CDX9TexContext* textures);
    // The allocator of the section the object serves (the figures' model section, or the
    // crowds' for a group's object): its own node store (ReserveNodes) and its cloth come from
    // there from now on (the system's own allocator for null).
    void UseSectionAllocator(vhgl::IMemoryAllocator* allocator);
    [[nodiscard]] vhgl::IMemoryAllocator* SectionAllocator() const { return sectionAllocator_; }
    // The cloth of the model's cloth chunks, built once for the model held in the section's
    // allocator and starting from rest; false when the model has none.
    bool WearCloth();
    [[nodiscard]] bool HasCloth() const { return clothSet != nullptr; }
    // The rim colour entries of every buffer back to none.
    void ClearRimSlots() { rimSlots.fill(kNoRimSlot); }
    // The model's node matrices at rest under the root, in its own store (ReserveNodes); false
    // without a model or a skeleton.
    bool PoseAtRest(const vhgl::S_MATRIX& root);
    // The model's node matrices in the motion at the time (in seconds) under the root, worked as
    // the worker channels work them: the rest transforms, the motion sampled into them, the node
    // matrices from them, then the hierarchy. Without a motion the rest pose the same way. False
    // without a model, a skeleton or a node store reserved for it. With a node scale record (four
    // floats a node) the hierarchy scales each node by its entry, as the scaled hierarchy command
    // does.
    bool PoseInMotion(const vhgl::S_MATRIX& root, const vhgl::CMotionData2* motion, float seconds,
                      const float* nodeScales = nullptr);
    // A store of the object's own for the model's node matrices, one slot before them held at
    // the identity (for the nodes the model's map lacks), kept while the model stays: the sprite
    // quads, posed once. False without a model or a skeleton.
    bool ReserveNodes();
    // The frame's store for the node matrices from the frame's linear block (one slot before them
    // at the identity, as above), followed by `paletteRows` rows of four floats that become the
    // palette target; the store of the frame before is forgotten. A model without a skeleton
    // needs none and takes nothing. False, with no store and no palette target, when the block
    // has no room.
    bool ReserveFrameNodes(SScratchBlock& block, std::uint32_t paletteRows = 0);
    // No node store (and no palette target taken with one) for this frame.
    void DropNodeStore();
    [[nodiscard]] bool HasNodeStore() const { return store_ != nullptr; }
    // Whether the object has what its nodes need this frame: a store, or a model without a
    // skeleton.
    [[nodiscard]] bool NodesReserved() const { return reserved_; }
    // The store in use, the leading identity slot first; empty without one.
    [[nodiscard]] std::span<vhgl::S_MATRIX> NodeStore() const { return {store_, storeCount_}; }
    // The skeleton's node count; 0 without a model or a skeleton.
    [[nodiscard]] std::uint32_t SkeletonNodeCount() const;
    // The head of the worker channels' records of the object's model work.
    [[nodiscard]] vhgl::S_MODEL_OBJECT_RECORD RecordHead() const;
    // The node matrix of a posed node; null before the pose or past the nodes.
    [[nodiscard]] const vhgl::S_MATRIX* PosedNode(int node) const;
    [[nodiscard]] int PosedNodeCount() const { return storeCount_ == 0 ? 0 : static_cast<int>(storeCount_) - 1; }
    void ReleaseResources() override;
    // The body it hangs under and that body's node (null and -1 when free). A change re-binds
    // its cloth to the new parent's nodes, or unbinds it when the body is let go, and the cloth
    // starts again from rest where the body now hangs.
    void HangUnder(const CUnitMainModelObject* parent, int node);
    // Drawn by the figures' coordinators. A sprite quad draws its copies of the buffer being read
    // through the sprites' replace-colour shader, a crowd group's object its copies through the
    // instanced form of each item's technique; a body object draws as a stage object does.
    void Draw(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances = nullptr);
    // Before each of a body object's draw items: its rim colour of the buffer being read onto the
    // shader (a shader with the rim but no colour for the object gets none, not the last one's).
    void PrepareShader(vhgl::CShader& shader) override;

    // A sprite quad's or a crowd group's copies in its batch's instance buffer, per display
    // buffer.
    struct SCopies {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // The cloth built for the model (null without one).
    vhgl::S_CLOTH_SET* clothSet = nullptr;
    const CUnitMainModelObject* parentBody = nullptr;
    int parentNode = -1;
    bool spriteQuad = false;
    bool crowdCopies = false;
    std::array<SCopies, 3> copies{};
    std::array<std::uint16_t, 3> rimSlots{kNoRimSlot, kNoRimSlot, kNoRimSlot};
    // The object's own node store (ReserveNodes).
    CUnitNodeBuffer<vhgl::S_MATRIX> nodes;

private:
    vhgl::IMemoryAllocator* sectionAllocator_ = nullptr;
    // The node store in use: the object's own or the frame's, the leading slot counted.
    vhgl::S_MATRIX* store_ = nullptr;
    std::uint32_t storeCount_ = 0;
    bool reserved_ = false;
    // The palette target the frame's store was taken with (null: none).
    void* framePalette_ = nullptr;
};

class CWorkArena;

// The figures' model objects: one block of the game heap with a slot for each object, made in
// its slot on first use and kept for reuse; the free objects wait on a list of their own.
class CUnitModelObjectPool {
public:
    explicit CUnitModelObjectPool(int capacity = kUnitModelObjectPoolSize) : capacity_(capacity) {}
    ~CUnitModelObjectPool() { Release(); }
    CUnitModelObjectPool(const CUnitModelObjectPool&) = delete;
    CUnitModelObjectPool& operator=(const CUnitModelObjectPool&) = delete;
    // The block of the pool's slots from the arena (16-byte aligned); false when it has no room,
    // and then the pool gives nothing.
    [[nodiscard]] bool Init(CWorkArena& arena);
    // Every object made destroyed and the block back to its arena.
    void Release();
    [[nodiscard]] bool HasBlock() const { return block_ != nullptr; }
    // A free object (its resources let go), its own node store and cloth from the section's
    // allocator; null when all are taken or the pool has no block.
    [[nodiscard]] CUnitMainModelObject* Take(vhgl::IMemoryAllocator* section);
    // The object's resources let go and the object free again; nothing for null.
    void Give(CUnitMainModelObject* object);
    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] int InUse() const { return made_ - static_cast<int>(free_.size()); }
    // Fewer objects from now on (for tests of a spent pool); objects in use stay theirs.
    void SetCapacity(int capacity) { capacity_ = capacity; }
    // The bytes of one slot: the object rounded up to 16.
    static constexpr std::size_t kSlotBytes = (sizeof(CUnitMainModelObject) + 15u) & ~std::size_t{15};

private:
    [[nodiscard]] CUnitMainModelObject* Slot(int i) const {
        return reinterpret_cast<CUnitMainModelObject*>(static_cast<std::uint8_t*>(block_) + kSlotBytes * static_cast<std::size_t>(i));
    }

    int capacity_;
    // The slots the block holds, and how many of them hold an object made.
    int slots_ = 0;
    int made_ = 0;
    void* block_ = nullptr;
    CWorkArena* arena_ = nullptr;
    std::vector<CUnitMainModelObject*> free_;
};
