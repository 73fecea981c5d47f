// The depth-bucket sort of a view's draw nodes, shared by every scene coordinator.
//
// Each frame a coordinator collects one draw node per primitive set of its visible models into
// 1024 depth buckets, then sorts them into two runs of (primitive, draw entry) pairs. Both runs
// are ordered by key first (the primitive's shader slot plus the node's key base, 0-255), so that
// the primitives of one shader lie together. Within a key the opaque run goes through the buckets
// from the first up (inside a bucket the node added last first), the translucent run from the last
// down (inside a bucket the node added first first); a node's primitives keep their array order.
//
// The buffer (bucket heads, pairs, entries) comes from the graphics system's allocator once; the
// nodes come from a frame arena the caller hands to Reset. Nothing is allocated while a frame is
// collected, sorted or drawn. The pair and entry capacities are hard limits: a node whose
// primitives no longer fit in the pairs is dropped when it is counted, a node that finds no draw
// entry left is dropped when it is sorted (its places stay, with no entry, and are skipped), and
// both are counted in `dropped`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/scene_coordinator.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CScene;
class CShader;
class IMemoryAllocator;
struct DrawNode;
struct DrawEntry;
struct S_SG_PRIMSET_BASE;

// ---- primitive sets

// Primitive kinds.
inline constexpr std::uint8_t kPrimitivePlain = 0;
inline constexpr std::uint8_t kPrimitiveSkinned = 1;
inline constexpr std::uint8_t kPrimitivePlainToo = 2;

// One primitive of a mesh group: the shader slot that orders and draws it, its kind and its cull
// mode (0: the view's own).
struct S_SG_PRIMITIVE {
    std::int16_t shaderSlot = 0;
    std::uint8_t kind = kPrimitivePlain;
    std::uint8_t cull = 0;
    const void* data = nullptr;  // what the model draws it from
};

// A primitive group of a mesh: `opaque` opaque primitives, then `translucent` translucent ones.
struct S_SG_PRIM_GROUP {
    std::uint16_t opaque = 0;
    std::uint16_t translucent = 0;
    const S_SG_PRIMITIVE* primitives = nullptr;
};

inline constexpr std::uint32_t kPrimGroupCount = 2;
inline constexpr std::uint32_t kPrimSubgroupCount = 8;
inline constexpr std::uint32_t kMaterialGroupSlots = kPrimGroupCount * kPrimSubgroupCount;
inline constexpr std::uint16_t kMaterialGroupUnprepared = 0xFFFF;

struct S_SG_MATERIAL;

// The counters of one material under one sort object, for a material that draws several nodes
// in one batch. Slots are group x 8 + subgroup.
struct S_SG_MATERIAL_GROUP {
    std::uint16_t nodeCounts[kMaterialGroupSlots] = {};
    std::uint16_t offsets[kMaterialGroupSlots] = {};  // offsets[0] is 0xFFFF until prepared
    std::uint16_t seen[kMaterialGroupSlots] = {};
    std::uint16_t spare[8] = {};
    std::uint16_t remaining = 0;  // nodes still to come in this pass
    const void* key = nullptr;  // the sort object
    S_SG_MATERIAL_GROUP* next = nullptr;
};

// A material as the sort sees it. With a batch hook, its nodes are gathered into batches: the
// hook answers, for each node in sort order, whether a batch ends there.
struct S_SG_MATERIAL {
    bool (*batchHook)(const S_SG_PRIMSET_BASE& set, const DrawNode& node) = nullptr;
    std::uint16_t count = 0;  // what a node without a group record carries in its counters
    // Lays out a fresh group record's running offsets (null: all start at 0).
    void (*prepareGroup)(S_SG_MATERIAL& material, S_SG_MATERIAL_GROUP& record) = nullptr;
    // Told when the last node of a record in a pass has been sorted (after the record has left
    // the material's list).
    void (*handBack)(S_SG_MATERIAL& material, S_SG_MATERIAL_GROUP& record) = nullptr;
    void* user = nullptr;
    S_SG_MATERIAL_GROUP* attachments = nullptr;  // one record per sort object, while a pass runs
};

// The group record of the material under the key, or null.
[[nodiscard]] S_SG_MATERIAL_GROUP* FindModelAttachment(const S_SG_MATERIAL& material, const void* key);
// Links the record (its key set) at the front of the material's list.
void AddModelAttachment(S_SG_MATERIAL& material, S_SG_MATERIAL_GROUP& record, const void* key);
// Unlinks the record from the material's list (nothing when it is not there).
void RemoveModelAttachment(S_SG_MATERIAL& material, const S_SG_MATERIAL_GROUP& record);

// A model's materials: its material records and the table from material slots to them.
struct S_SG_MODEL_MATERIALS {
    S_SG_MATERIAL* records = nullptr;
    std::uint32_t recordCount = 0;
    const std::int32_t* table = nullptr;
    std::uint32_t tableCount = 0;
};

// What the sort records while it draws a set's primitives.
struct S_SG_PRIMSET_DRAW_STATE {
    const S_SG_PRIMITIVE* previous = nullptr;
    const S_SG_PRIMITIVE* current = nullptr;
};

// A model's primitive set as the sort and the draw use it.
struct S_SG_PRIMSET_BASE {
    void* model = nullptr;  // null: the set has no model
    std::uint8_t index = 0;  // the subgroup of its mesh's primitive groups
    std::uint8_t modes[4] = {};  // the first two decide the draw kind
    std::int32_t materialSlot = 0;  // negative: the mesh part names the material
    S_SG_MATERIAL* material = nullptr;  // the cached material, or null
    const S_SG_MODEL_MATERIALS* materials = nullptr;
    std::int32_t meshMaterialIndex = -1;  // the mesh part's own material, or negative
    std::int32_t attribute = 0;  // of the sub-mesh record
    std::uint32_t meshWords[4] = {};
    const void* shaderSet = nullptr;  // null: the view's default set
    S_SG_PRIM_GROUP groups[kPrimGroupCount][kPrimSubgroupCount] = {};
    S_SG_PRIMSET_DRAW_STATE drawState;
    // How the model draws one primitive and loads a skinned primitive's bone matrices.
    void (*drawPrimitive)(S_SG_PRIMSET_BASE& set, const S_SG_PRIMITIVE& primitive, CShader* shader,
                          const DrawEntry& entry) = nullptr;
    void (*loadBones)(S_SG_PRIMSET_BASE& set, const S_SG_PRIMITIVE& primitive, CShader* shader) = nullptr;
};

// A primitive set of model objects of type T. T draws a primitive with
// DrawPrimitive(const S_SG_PRIMITIVE&, CShader*, const DrawEntry&) and loads a skinned one's
// bones with LoadBoneMatrices(const S_SG_PRIMITIVE&, CShader*).
template <class T, class S>
struct S_SG_PRIMSET : S_SG_PRIMSET_BASE {
    using Object = T;
    using DrawState = S;

    void SetModel(T* object) {
        model = object;
        drawPrimitive = &DrawObjectPrimitive;
        loadBones = &LoadObjectBones;
    }
    [[nodiscard]] T* Model() const { return static_cast<T*>(model); }

private:
    static void DrawObjectPrimitive(S_SG_PRIMSET_BASE& set, const S_SG_PRIMITIVE& primitive, CShader* shader,
                                    const DrawEntry& entry) {
        static_cast<T*>(set.model)->DrawPrimitive(primitive, shader, entry);
    }
    static void LoadObjectBones(S_SG_PRIMSET_BASE& set, const S_SG_PRIMITIVE& primitive, CShader* shader) {
        static_cast<T*>(set.model)->LoadBoneMatrices(primitive, shader);
    }
};

// 6 when the set's first two mode bytes are both 1, else 3.
[[nodiscard]] std::uint8_t GetPrimitiveDrawKind(const S_SG_PRIMSET_BASE& set);
// The material index the mesh part names: its own when not negative, else the model's table
// entry at the slot's low 31 bits when inside the table; -1 otherwise.
[[nodiscard]] std::int32_t GetMeshMaterialIndex(const S_SG_PRIMSET_BASE& set);

// ---- nodes, pairs and entries

// Pass kinds of a node.
inline constexpr std::uint16_t kPassSplit = 0;        // the first A opaque, the next B translucent
inline constexpr std::uint16_t kPassTranslucent = 1;  // all translucent
inline constexpr std::uint16_t kPassOpaque = 2;       // all opaque

// Draw flags of a node.
inline constexpr std::uint16_t kDrawFlagModeMask = 0x0F;  // the shader context's mode
inline constexpr std::uint16_t kDrawFlagNoFog = 0x10;
inline constexpr std::uint16_t kDrawFlagNoCullOpaque = 0x20;
inline constexpr std::uint16_t kDrawFlagNoCullTranslucent = 0x40;

// A frame's bump arena for nodes and material group records; the caller empties it after Sort.
struct S_SG_NODE_ARENA {
    std::uint8_t* begin = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;

    // size bytes at the alignment, or null when the arena is full.
    [[nodiscard]] void* Take(std::size_t size, std::size_t alignment);
    void Clear() { used = 0; }
};

class DepthSortBuckets;

struct DrawNode {
    std::int32_t attribute = 0;
    std::uint8_t drawKind = 3;
    std::uint8_t modes[3] = {};
    std::uint8_t group = 0;
    std::uint8_t subgroup = 0;
    std::uint16_t passKind = kPassSplit;
    std::uint16_t drawFlags = 0;
    std::int16_t keyBase = 0;
    const float* colour = nullptr;  // null: white
    S_SG_MATERIAL_GROUP* materialGroup = nullptr;
    S_SG_MATERIAL* material = nullptr;
    std::uint32_t meshWords[4] = {};
    S_SG_PRIMSET_BASE* set = nullptr;
    DrawNode* next = nullptr;

    // Fills the node from the set; with a batching material, finds or makes (from the arena) the
    // material's group record under the sort object and counts the node in it. False when the
    // arena has no room for a new record.
    [[nodiscard]] bool Init(S_SG_PRIMSET_BASE& primset, std::uint16_t flags, std::uint16_t pass,
                            DepthSortBuckets& sort, S_SG_NODE_ARENA& arena);
    // Takes the node back out of its group record (a node that was not kept).
    void Withdraw();
    // The node's primitive group, or null when the set has none there.
    [[nodiscard]] const S_SG_PRIM_GROUP* Group() const;
    // The material of the set: the cached one, else the model's record for its material slot.
    [[nodiscard]] static S_SG_MATERIAL* GetMaterial(const S_SG_PRIMSET_BASE& primset);
};

struct DrawEntry {
    std::uint32_t meshWords[4] = {};
    const float* colour = nullptr;
    std::uint16_t drawFlags = 0;
    std::uint16_t keyBase = 0;
    std::uint16_t batchSize = 0;
    std::uint16_t batchFirst = 0;
    std::uint16_t batchSizeAgain = 0;
    std::uint16_t batchFirstAgain = 0;
    std::uint8_t drawKind = 0;
    std::uint8_t modes[3] = {};
    std::int32_t attribute = 0;
    S_SG_PRIMSET_BASE* set = nullptr;
};

struct DrawPair {
    const S_SG_PRIMITIVE* primitive = nullptr;
    DrawEntry* entry = nullptr;  // null: drawn by a later node's batch, or dropped
};

// ---- drawing

// What the caller has fixed for a view's draw, so that the pairs do not change it.
inline constexpr std::uint32_t kDrawFixShaders = 0x1;
inline constexpr std::uint32_t kDrawFixColour = 0x2;
inline constexpr std::uint32_t kDrawFixFog = 0x4;

// A shader state bit: every primitive is drawn in all the shader's passes before the next.
inline constexpr std::uint32_t kShaderPassesPerPrimitive = 0x1;

// The engine's comparison code for "greater" and the translucent run's alpha reference.
inline constexpr std::uint32_t kSortAlphaGreater = 4;
inline constexpr std::uint32_t kSortAlphaReference = 100;

// A view's draw of sorted pairs: the scene's shader table and device, what is fixed, the fog,
// the shader context's state, and the hooks that bind a set's shaders and the model colour.
struct S_SG_DRAW_CONTEXT {
    CScene* scene = nullptr;
    std::uint32_t fixed = 0;
    bool fog = false;  // the view draws with fog
    bool shaderFog = false;  // the shader context's fog as last set
    std::uint32_t shaderMode = 0;
    const void* defaultShaderSet = nullptr;
    void (*bindShaderSet)(const void* shaderSet, void* user) = nullptr;
    void (*setModelColour)(const float* rgba, void* user) = nullptr;
    void (*setShaderFog)(bool on, void* user) = nullptr;
    void* user = nullptr;
};

// Draws the pairs with the device's states as they are (the opaque or the translucent cull
// rule); the device's cull mode is put back afterwards.
void DrawSortedPairs(S_SG_DRAW_CONTEXT& context, const DrawPair* pairs, std::uint32_t count, bool translucent);

// ---- the sort

inline constexpr std::uint32_t kSortBucketCount = 1024;
inline constexpr std::uint32_t kSortKeyCount = 256;
inline constexpr std::int32_t kSortStateIdle = -1;  // between frames; else the nodes counted

// The capacities of the one-on-one models' sort, and its buffer.
inline constexpr std::uint32_t kDuelSortPairs = 20;
inline constexpr std::uint32_t kDuelSortEntries = 10;

[[nodiscard]] constexpr std::size_t DepthSortBufferBytes(std::uint32_t pairs, std::uint32_t entries) {
    return sizeof(DrawNode*) * kSortBucketCount + sizeof(DrawPair) * pairs + sizeof(DrawEntry) * entries;
}

class DepthSortBuckets {
public:
    DepthSortBuckets() = default;
    ~DepthSortBuckets();
    DepthSortBuckets(const DepthSortBuckets&) = delete;
    DepthSortBuckets& operator=(const DepthSortBuckets&) = delete;

    // Frees an earlier buffer, takes a zeroed one for the bucket heads, pairs and entries (tag
    // (7, 0)) and sets the draw windows to the whole runs; false, with no buffer, when the
    // allocator gives none.
    [[nodiscard]] bool Init(IMemoryAllocator* allocator, std::uint32_t pairCapacity, std::uint32_t entryCapacity);
    // Gives the buffer back.
    void Release();
    // Opens a frame's collection with the node arena: only between frames and with a buffer;
    // false (nothing changed) otherwise.
    [[nodiscard]] bool Reset(S_SG_NODE_ARENA& arena);
    // A node for the set in bucket 0 with pass kind 0 (the one-on-one models' form).
    [[nodiscard]] bool AddNode(S_SG_PRIMSET_BASE& set, std::uint16_t drawFlags);
    // A node for the set in the bucket (the last one for a larger index), with the pass kind and
    // a colour; false when the node was dropped or no collection is open.
    [[nodiscard]] bool AddNodeAt(S_SG_PRIMSET_BASE& set, std::uint16_t drawFlags, std::uint32_t bucket,
                                 std::uint16_t passKind, const float* colour);
    // Counts the node's primitives per key; false, counting nothing but the drop, when its
    // primitives do not fit in the pairs left, its group is missing or a key lies outside 0-255.
    [[nodiscard]] bool CountNode(const DrawNode& node);
    // Builds the two runs and empties the buckets; nothing when no collection is open.
    void Sort();
    // The two windows with the opaque and the translucent states.
    void Draw(S_SG_DRAW_CONTEXT& context);

    [[nodiscard]] bool HasBuffer() const { return buffer_ != nullptr; }
    [[nodiscard]] std::int32_t State() const { return state_; }
    [[nodiscard]] std::uint32_t OpaqueTotal() const { return opaqueTotal_; }
    [[nodiscard]] std::uint32_t TranslucentTotal() const { return translucentTotal_; }
    [[nodiscard]] std::uint32_t OpaqueKeyCount(std::uint32_t key) const { return opaqueKeys_[key & 255]; }
    [[nodiscard]] std::uint32_t TranslucentKeyCount(std::uint32_t key) const { return translucentKeys_[key & 255]; }
    [[nodiscard]] std::uint32_t PairCapacity() const { return pairCapacity_; }
    [[nodiscard]] std::uint32_t EntryCapacity() const { return entryCapacity_; }
    [[nodiscard]] std::uint32_t EntriesUsed() const { return entriesUsed_; }
    [[nodiscard]] std::uint32_t Dropped() const { return dropped_; }
    // The runs of the last sort, in drawing order.
    [[nodiscard]] const DrawPair* OpaqueRun() const { return pairs_; }
    [[nodiscard]] const DrawPair* TranslucentRun() const {
        return pairs_ == nullptr ? nullptr : pairs_ + opaqueTotal_;
    }
    [[nodiscard]] const DrawEntry* Entries() const { return entries_; }

    // The windows of the runs that Draw draws: first index and most pairs.
    std::uint32_t opaqueFirst = 0;
    std::uint32_t opaqueMaximum = 0;
    std::uint32_t translucentFirst = 0;
    std::uint32_t translucentMaximum = 0;

private:
    void SortNode(DrawNode& node, std::uint32_t* opaqueNext, std::uint32_t* translucentNext);
    [[nodiscard]] DrawEntry* FillEntry(const DrawNode& node, std::uint16_t size, std::uint16_t first);

    IMemoryAllocator* allocator_ = nullptr;
    void* buffer_ = nullptr;
    DrawNode** buckets_ = nullptr;
    std::int32_t state_ = kSortStateIdle;
    std::uint32_t opaqueKeys_[kSortKeyCount] = {};
    std::uint32_t translucentKeys_[kSortKeyCount] = {};
    std::uint32_t opaqueTotal_ = 0;
    std::uint32_t translucentTotal_ = 0;
    std::uint32_t pairCapacity_ = 0;
    DrawPair* pairs_ = nullptr;
    DrawEntry* entries_ = nullptr;
    std::uint32_t entriesUsed_ = 0;
    std::uint32_t entryCapacity_ = 0;
    std::uint32_t dropped_ = 0;
    S_SG_NODE_ARENA* arena_ = nullptr;
};

// A scene coordinator over the sort, for primitive sets P (an S_SG_PRIMSET): one per view. Its
// owner opens each frame with Reset, adds the visible models' sets, sorts, and later draws it
// through the scene; the buffer goes back to the allocator with the coordinator.
template <class P>
class CDepthSortCoordinator : public ISceneCoordinator {
public:
    using Object = typename P::Object;

    ~CDepthSortCoordinator() override { sort.Release(); }

    // The windows of both runs over the scene's shader table and device.
    void Draw(CScene& scene) override {
        drawContext.scene = &scene;
        sort.Draw(drawContext);
    }

    DepthSortBuckets sort;
    S_SG_DRAW_CONTEXT drawContext;
};

}  // namespace vhgl
