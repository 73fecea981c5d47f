// Model data: one G1M model read into one block. The block holds the CModelData object at its
// start; the readers fill it from both ends, small tables upward from the object and large arrays
// downward from the end. Device buffers are made while reading through a creation callback.
//
// Model data are shared by reference. The cloth and the worker channels read the skeleton sets,
// collider groups and cloth tables; the drawing code reads the geometry tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_cloth_records.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class IInputStream;
class IMemoryAllocator;
class ICreateModelDataCallBack;
struct S_DX9_VERTEX_ELEMENT;

// One bone of a skeleton's rest pose (48 bytes): scale and the parent index (-1: root; bit 31:
// a node of the linked skeleton), rotation quaternion (x, y, z, w), translation.
struct S_BIND_POSE_RECORD {
    float scale[3];
    std::int32_t parent;
    float rotation[4];
    float translation[3];
    float unused;
};
static_assert(sizeof(S_BIND_POSE_RECORD) == 48);

// A skeleton's head, followed in memory by idMapCount entries of the id map (global node id to
// local node index, -1: not in this skeleton) and groupTableCount entries of the group table.
struct S_SKELETON_HEAD {
    std::uint32_t skeletonFlags;  // bit 0: the rest pose has scale; bits 1-15: node groups - 1
    std::uint16_t nodeCount;
    std::int16_t idMapCount;
    std::int16_t groupTableCount;
    std::uint16_t paletteNodeCount;
    [[nodiscard]] const std::int16_t* IdMap() const { return reinterpret_cast<const std::int16_t*>(this + 1); }
    [[nodiscard]] const std::int16_t* GroupTable() const { return IdMap() + idMapCount; }
    [[nodiscard]] std::uint32_t GroupCount() const { return ((skeletonFlags >> 1) & 0x7FFF) + 1; }
};
static_assert(sizeof(S_SKELETON_HEAD) == 12);

// An entry of a skeleton set's list: kind 1 names a cloth that may run on the set.
struct S_SKELETON_SET_ENTRY {
    std::uint16_t kind;
    std::uint16_t id;
};

// A skeleton as the cloth reads it: the node-to-slot map (-1: the set has no bone for the node),
// the rest pose of its bones and its entry list (none from a model file).
struct S_MODEL_SKELETON_SET {
    std::uint16_t mapLength = 0;
    const std::int16_t* map = nullptr;
    std::uint32_t nodeCount = 0;
    const S_BIND_POSE_RECORD* bindPose = nullptr;
    std::uint32_t entryCount = 0;
    const S_SKELETON_SET_ENTRY* entries = nullptr;
    const S_SKELETON_HEAD* head = nullptr;  // the skeleton's head (null for a set built by hand)
};

inline constexpr std::uint32_t kMaxModelSkeletons = 8;
inline constexpr std::uint32_t kMaxMaterialTextures = 16;
inline constexpr std::uint32_t kMaxLayoutElements = 16;

// A render-state record (64 bytes); word 7 is the material flag word handed to the shader.
struct S_MESH_STATE_RECORD {
    std::uint32_t words[16];
};

// Materials are the shader's material records (engine/shader/shader.h): texture count, stage
// count, environment-map entry and sixteen texture entries, copied whole by the shader.
struct S_MATERIAL_RECORD;

// Binding kinds of a shader parameter.
inline constexpr std::uint16_t kParameterByHandle = 0;
inline constexpr std::uint16_t kParameterVector = 1;
inline constexpr std::uint16_t kParameterFromDrawState = 2;
inline constexpr std::uint16_t kParameterUnresolved = 0xFFFF;

struct S_MODEL_SHADER_PARAMETER {
    std::uint32_t valueSize;
    std::uint32_t nameLength;
    std::uint16_t kind;
    std::uint16_t handle;  // 0xFFFF until a shader resolves the set
    std::uint16_t type;
    std::uint16_t count;
    const char* name;  // null without a name
    void* value;       // null when the value is empty
};
struct S_MODEL_PARAMETER_SET {
    std::uint32_t count;
    S_MODEL_SHADER_PARAMETER* parameters;
};

struct S_MODEL_VERTEX_BUFFER {
    std::uint32_t stride;
    std::uint32_t offset;  // 0
    CDX9VertexStream* stream;
};
struct S_MODEL_INDEX_BUFFER {
    std::uint32_t baseIndex;  // 0
    CDX9IndexStream* stream;
};
// A vertex layout: its declaration and the vertex buffers that feed device streams 0, 1, ...
struct S_MODEL_VERTEX_LAYOUT {
    CDX9VertexDeclaration* declaration;
    std::uint32_t bufferCount;
    const std::uint32_t* buffers;
};

// A bone-map entry: the inverse-bind index (bit 31: into the linked model's) and two palette
// nodes (bit 31: of the linked skeleton).
struct S_BONE_MAP_ENTRY {
    std::uint32_t inverseBind;
    std::uint32_t paletteNodeA;
    std::uint32_t paletteNodeB;
};
struct S_MODEL_BONE_MAP {
    std::uint32_t count;
    const S_BONE_MAP_ENTRY* entries;
};

inline constexpr std::uint32_t kLinkedBit = 0x80000000u;

// Submesh flags.
inline constexpr std::uint32_t kSubmeshOwnState = 0x1;   // clear: the render state comes from the linked model
inline constexpr std::uint32_t kSubmeshNoPalette = 0x2;  // drawn without a skinning palette

struct S_MODEL_DRAW_CALL {
    std::uint32_t primitiveType;
    std::uint32_t minVertex;
    std::uint32_t vertexCount;
    std::uint32_t startIndex;
    std::uint32_t indexCount;
};
struct S_MODEL_SUBMESH {
    std::uint32_t submeshFlags;
    std::uint32_t vertexLayout;
    std::uint32_t boneMap;
    std::uint32_t meshState;
    std::uint32_t blendWeight;
    std::uint32_t parameterSet;
    std::uint32_t material;
    std::uint32_t indexBuffer;
    std::uint32_t drawCallCount;
    const S_MODEL_DRAW_CALL* drawCalls;
};

// A material binding of a mesh group: the shader name's hash, the shader the scene resolves it to
// (-1 until then), the binding's words, its palette offset and its submeshes.
struct S_MATERIAL_BINDING {
    std::uint32_t nameHash;
    std::int16_t shaderIndex;
    std::uint16_t bindingKind;
    std::uint8_t bindingByte0;
    std::uint8_t bindingSlot;
    std::uint16_t bindingWord;
    std::uint32_t paletteOffset;
    std::uint32_t submeshCount;
    const std::uint32_t* submeshes;
};
struct S_MESH_GROUP {
    const S_SKELETON_HEAD* skeleton;
    const S_BIND_POSE_RECORD* transforms;
    std::uint32_t skeletonIndex;
    std::uint32_t list;  // 0 or 1
    std::uint32_t flag;  // bit 31 of the file's list word
    std::uint32_t bindingCountA;
    std::uint32_t bindingCountB;
    std::uint32_t paletteSize;
    std::uint32_t ownRangeStart;
    std::uint32_t ownRangeSize;
    std::uint32_t linkedRangeStart;
    std::uint32_t linkedRangeSize;
    S_MATERIAL_BINDING* bindings;
    [[nodiscard]] std::uint32_t BindingCount() const { return bindingCountA + bindingCountB; }
};
struct S_MESH_GROUP_TABLE {
    std::uint32_t count;
    std::uint32_t listCount[2];
    std::uint32_t listFirst[2];
    S_MESH_GROUP* groups;
};

// Extra records (48 bytes each) and whether any has a negative first or second word.
struct S_MODEL_EXTRAS {
    std::uint32_t count;
    std::uint32_t anyNegative;
    const std::uint8_t* records;
};

// The model data (reference counted). A model read from a file lives in its block with every
// table; its last release frees the device buffers and the block. Model data built by hand
// (allocator null) own nothing and free nothing.
class CModelData : public CSafeResource {
public:
    CModelData() { SetRefCount(1); }
    ~CModelData() override;
    void OnLastRelease() override;

    IMemoryAllocator* allocator = nullptr;  // the block's allocator; null for data built by hand
    CModelData* source = nullptr;           // for a clone, the data it was cloned from
    CDX9GraphicsDevice* device = nullptr;   // the device that made its buffers and declarations
    S_VECTOR4 boundsMin{0.0f, 0.0f, 0.0f, 1.0f};
    S_VECTOR4 boundsMax{0.0f, 0.0f, 0.0f, 1.0f};

    const S_MESH_GROUP_TABLE* meshGroups = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_INDEX_BUFFER>* indexBuffers = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_BUFFER>* vertexBuffers = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_LAYOUT>* vertexLayouts = nullptr;
    const S_MODEL_RECORD_TABLE<S_MATRIX>* inverseBindMatrices = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_BONE_MAP>* boneMaps = nullptr;
    const S_MODEL_RECORD_TABLE<S_MESH_STATE_RECORD>* meshStates = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_PARAMETER_SET>* shaderParamSets = nullptr;
    const S_MODEL_RECORD_TABLE<S_MATERIAL_RECORD>* materials = nullptr;
    const S_MODEL_RECORD_TABLE<S_MODEL_SUBMESH>* submeshes = nullptr;
    const S_MODEL_EXTRAS* extras = nullptr;
    S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_LAYOUT>* instanceLayouts = nullptr;  // a clone's own, see SetupInstancing
    std::uint8_t instanceStreams[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::uint16_t instanceStrides[4] = {0, 0, 0, 0};
    std::uint16_t instanceCount = 1;
    std::uint8_t instanceStreamCount = 0;

    // Skeletons (G1MS, in file order), collision shapes (COLL) and the simulated parts: cloth
    // sheets and ponytails (NUNO kinds 1 and 2), verlet cloths (NUNV), skinned cloths (NUNS), hair.
    std::uint32_t skeletonSetCount = 0;
    const S_MODEL_SKELETON_SET* skeletonSets = nullptr;
    std::uint32_t colliderGroupCount = 0;
    const S_COLLIDER_GROUP* colliderGroups = nullptr;
    S_MODEL_RECORD_TABLE<S_CLOTH_SHEET_RECORD> sheets;
    S_MODEL_RECORD_TABLE<S_PONYTAIL_RECORD> ponytails;
    S_MODEL_RECORD_TABLE<S_VERLET_CLOTH_RECORD> verlets;
    S_MODEL_RECORD_TABLE<S_SKINNED_CLOTH_RECORD> skinned;
    S_MODEL_RECORD_TABLE<S_HAIR_RECORD> hair;
    // The bone lists of sheets and verlet cloths, which are the bone maps (each a u32 count, then
    // 12-byte entries: inverse-bind index, a second node, node), and the inverse bind matrices
    // they index.
    std::uint32_t boneListCount = 0;
    const std::uint8_t* const* boneLists = nullptr;
    std::uint32_t matrixCount = 0;
    const S_MATRIX* matrices = nullptr;

    // The skeleton set, or null outside the model's sets.
    [[nodiscard]] const S_MODEL_SKELETON_SET* SkeletonSet(std::uint32_t index) const {
        return index < skeletonSetCount ? &skeletonSets[index] : nullptr;
    }
    [[nodiscard]] std::size_t BlockSize() const { return blockSize_; }

private:
    friend class CModelReader;
    friend CModelData* CloneModelData(CModelData* model);
    friend CModelData* ReadModelDataChunks(IInputStream*, CDX9GraphicsDevice*, IMemoryAllocator*,
                                           ICreateModelDataCallBack*);
    std::size_t blockSize_ = 0;
    bool ownsBuffers_ = false;  // a read model or a clone: its last release gives buffers back
};

// Creates device buffers while a model is read; the defaults create, lock, fill and unlock
// streams on the device.
class ICreateModelDataCallBack {
public:
    virtual ~ICreateModelDataCallBack();
    // head: stride, vertex count, flag word. Fills the record; true when all bytes were read.
    virtual bool CreateVertexBuffer(S_MODEL_VERTEX_BUFFER* record, std::uint32_t* bytesRead, const std::uint32_t* head,
                                    IInputStream* stream, CDX9GraphicsDevice* device);
    // head: index count, bits per index, flag word.
    virtual bool CreateIndexBuffer(S_MODEL_INDEX_BUFFER* record, std::uint32_t* bytesRead, const std::uint32_t* head,
                                   IInputStream* stream, CDX9GraphicsDevice* device);
    virtual std::uint32_t HashName(const char* name, std::size_t maxLength);
    virtual bool NamesEqual(const char* a, const char* b);
};

// Reads one G1M model; allocator and callback may be null (the default allocator, the default
// callback). The model data with a reference count of 1, or null; a model that fails is released
// whole.
[[nodiscard]] CModelData* ReadModelDataChunks(IInputStream* stream, CDX9GraphicsDevice* device,
                                              IMemoryAllocator* allocator, ICreateModelDataCallBack* callback);
// A separate model data object sharing every table of its source (which gains a reference) and
// its device buffers (each gains a reference); not its hair or instancing. Null when out of memory.
[[nodiscard]] CModelData* CloneModelData(CModelData* model);
// The fewest instances any of the model's index streams can draw in one call (all bits set
// without index buffers): the game caps its instance counts with it before SetupInstancing.
[[nodiscard]] std::uint32_t GetMaxInstanceCount(const CModelData* model);
// Adds instance streams to the vertex layouts of a (cloned) model: see model_data.cpp.
[[nodiscard]] bool SetupInstancing(CModelData* model, CDX9GraphicsDevice* device, const S_DX9_VERTEX_ELEMENT* elements,
                                   std::uint32_t elementCount, std::uint32_t instanceCount);

// The block size a G1MF body announces (the body as 48 u32, zero beyond what the file holds), or
// 0 when the fields give no usable size.
[[nodiscard]] std::size_t ModelBlockSize(const std::uint32_t* body);

// The process's shader-name registry: every binding name a model brings, by hash (512 entries,
// under the global resource lock). Null when the hash was never seen.
[[nodiscard]] bool LookUpShaderName(std::uint32_t hash, char* name, std::size_t capacity);
[[nodiscard]] std::uint32_t ShaderNameRegistryCount();
void ResetShaderNameRegistry();

}  // namespace vhgl
