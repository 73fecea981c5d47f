// The effect draw context: what turns the primitive records of a built display-list buffer into
// effect vertices and draw records. It holds the buffer's draw header (light, camera axes and eye,
// packed camera vectors, the draw-type tables), the vertex budget and write position, the pending
// draw command of the primitive being emitted and the record list being filled.
//
// Draw records keep the 32-bit words of the shaders' record and carry the two addresses they name
// (the sort key, a texture list, and a mesh record) as pointer fields behind them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9Texture;
class CDX9VertexDeclaration;
class IEffectShader;
struct S_EFFECT_DRAW_CONTEXT;

// One vertex as every emitter writes it: colours are bytes blue, green, red, alpha.
struct S_EFFECT_VERTEX {
    float x, y, z, w;
    std::uint32_t colour0;
    std::uint32_t colour1;
    float u, v;
};
static_assert(sizeof(S_EFFECT_VERTEX) == 32);

// A draw record. `word0` and `word1` are the record's first two words (for quads: topology, blend
// index, stencil field, texture index and vertex count; the start vertex); `word2` is the third
// word of a mesh instance's record (its start vertex). The record's two addresses, the sort key
// (the texture list of the record's effect) and a mesh instance's mesh record, are named by their
// places in the record list's key table (RecordSortKey, RecordMesh).
struct S_EFFECT_DRAW_RECORD {
    std::uint32_t word0;
    std::uint32_t word1;
    std::uint32_t word2;
    // The command types are below 98; a mesh draw type below 70 gives one above 185 here, which
    // stays an unknown type as the 16-bit one of the pending draw does.
    std::uint8_t commandType;
    std::uint8_t alphaRef;
    std::uint8_t flags : 1;         // the shader's state changes before this record
    std::uint8_t sortKeyPlace : 7;  // place + 1 in the key table; 0 for none
    std::uint8_t meshPlace;         // place + 1 in the key table; 0 for none
};
static_assert(sizeof(S_EFFECT_DRAW_RECORD) == 16);

// The most addresses one buffer's records (and items) name.
inline constexpr std::uint32_t kRecordKeys = 127;

// The records of one buffer: filled from the front, blend index 6 from the back; and the
// addresses they name, in order of first use.
struct S_EFFECT_RECORD_LIST {
    S_EFFECT_DRAW_RECORD* records = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t total = 0;    // committed records
    std::uint32_t back = 0;     // records taken from the back
    std::uint32_t special = 0;  // back records of command types 0x34-0x39 and 0x54-0x57
    std::uint32_t front = 0;    // records taken from the front
    std::uint32_t stencilField = 0;
    std::uint32_t keyCount = 0;
    std::uint32_t lastKey = 0;
    const void* keys[kRecordKeys] = {};
};

// The place of an address in the list's key table (added when new), or false when the table is
// full. Null has a place like any other address.
[[nodiscard]] bool KeyPlace(S_EFFECT_RECORD_LIST* list, const void* key, std::uint32_t* place);
// The record's sort key and mesh record, read from the list its records are in.
[[nodiscard]] const void* RecordSortKey(const S_EFFECT_RECORD_LIST* list, const S_EFFECT_DRAW_RECORD* record);
[[nodiscard]] const void* RecordMesh(const S_EFFECT_RECORD_LIST* list, const S_EFFECT_DRAW_RECORD* record);
// Name the address in the record through the list's table (none when the table is full).
void SetRecordSortKey(S_EFFECT_RECORD_LIST* list, S_EFFECT_DRAW_RECORD* record, const void* key);
void SetRecordMesh(S_EFFECT_RECORD_LIST* list, S_EFFECT_DRAW_RECORD* record, const void* meshRecord);

// The five vertex-writer stages of one draw type.
struct S_PRIMITIVE_HEAD;
using BillboardStage = void (*)(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* vertices, S_PRIMITIVE_HEAD* record);
using RotatedStage = void (*)(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* vertices, S_PRIMITIVE_HEAD* record,
                              float sine, float cosine);
using QuadStage = void (*)(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* vertices, S_PRIMITIVE_HEAD* record,
                           const S_MATRIX* matrix);
using ListStage = void (*)(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* vertex, std::uint32_t colour,
                           S_PRIMITIVE_HEAD* record);
struct S_DRAW_TYPE_ROW {
    BillboardStage billboard;
    RotatedStage rotated;
    QuadStage quad;
    QuadStage unused;  // filled for some rows, called by no emitter
    ListStage list;
};

struct S_EFFECT_DRAW_HEADER {
    S_VECTOR4 light;
    S_VECTOR4 right;    // A
    S_VECTOR4 up;       // B
    S_VECTOR4 forward;  // C
    S_VECTOR4 eye;
    const S_DRAW_TYPE_ROW* drawTypeRow;
    std::uint32_t packedForward;
    std::uint32_t packedRight;
    std::uint32_t cornerNormals[4];
    std::uint32_t reflectedNormals[4];
    std::uint32_t packedRight2;
    std::uint32_t packedDown;
    const S_DRAW_TYPE_ROW* drawTypes;     // 61 rows
    const std::uint32_t* commandTypeMap;  // 61 words
};

// The pending draw command of the primitive being emitted.
struct S_EFFECT_PENDING_DRAW {
    std::uint32_t topology;  // 0-5, 8 a mesh instance
    std::uint32_t blendIndex;
    std::uint32_t stencilField;
    std::uint32_t textureIndex;
    std::uint32_t vertexCount;
    std::uint32_t startVertex;
    std::uint16_t commandType;
    std::uint8_t alphaRef;
    std::uint8_t flags;
    const void* sortKey;
};

struct S_EFFECT_DRAW_CONTEXT {
    S_EFFECT_DRAW_HEADER header;
    // Device binding.
    CDX9GraphicsDevice* device;
    CDX9Texture* whiteTexture;
    CDX9VertexDeclaration* declarationA;  // position 3, blend weight, two colours, uv
    CDX9VertexDeclaration* declarationB;  // position 4, two colours, uv
    const std::uint32_t* blendTable;      // the list's 14 words while a buffer is drawn
    S_EFFECT_PENDING_DRAW pending;
    S_EFFECT_RECORD_LIST* list;
    std::uint32_t vertexCapacity;
    std::uint32_t verticesUsed;
    std::uint32_t refusedVertices;
    S_MATRIX transform;
    const void* currentSortKey;
    std::uint8_t* writePointer;
    std::uint8_t* reservedEnd;
    std::uint8_t keysOn;
    std::uint8_t frameBlend;
    std::uint8_t modeByte;
    IEffectShader* fixedFunction;  // the built-in shader of the pass
};

// Texture and material indexes of a record keep 12 bits; a larger index is stored as this one,
// which draws with the default texture.
inline constexpr std::uint32_t kMaxRecordIndex = 4095;

// Packs a unit vector into a colour: red x, green y, blue z, each (c + 1) x 127.5 clamped to
// [0, 255] and truncated; alpha 0.
[[nodiscard]] std::uint32_t PackVector(float x, float y, float z);
[[nodiscard]] std::uint8_t PackChannel(float c);

void InitDrawHeader(S_EFFECT_DRAW_HEADER* header);
void InitDrawContext(S_EFFECT_DRAW_CONTEXT* context);
// Binds the context to the device: a counted device reference, the white 1 x 1 default texture
// (unless the context has one) and declarations A and B. False when a part is missing.
[[nodiscard]] bool BindDrawContext(S_EFFECT_DRAW_CONTEXT* context, CDX9GraphicsDevice* device);
// Drops the device binding (declarations, device) and the white texture.
void ReleaseDrawContext(S_EFFECT_DRAW_CONTEXT* context);
void EncodeCameraVectors(S_EFFECT_DRAW_HEADER* header);
// Resets the budget and the pending command for a buffer whose vertex area is `vertices` bytes
// of `bytes` (null: no vertex memory) and whose records go to `list`.
void ResetDrawBudget(S_EFFECT_DRAW_CONTEXT* context, std::uint8_t* vertices, std::uint32_t bytes,
                     S_EFFECT_RECORD_LIST* list);

// The operations of primitives that write their own vertices.
void BindDrawItem(S_EFFECT_DRAW_CONTEXT* context, const S_PRIMITIVE_HEAD* header);
[[nodiscard]] bool ReserveQuad(S_EFFECT_DRAW_CONTEXT* context);
[[nodiscard]] bool ReserveStrip(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t count);
[[nodiscard]] bool ReserveStripWithStencil(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t count);
// Reserves `count` vertices of a topology (2 for a mesh instance, whose vertex count stays).
[[nodiscard]] bool ReserveVertices(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t topology, std::uint32_t count);
void WriteVertex(S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_VERTEX* source);
void CommitPrimitive(S_EFFECT_DRAW_CONTEXT* context);
void CommitInstanceRecord(S_EFFECT_DRAW_CONTEXT* context, const void* meshRecord);

// True for the command types whose back-filled records are counted apart.
[[nodiscard]] constexpr bool IsSpecialCommandType(std::uint32_t type) {
    return (type >= 0x34 && type <= 0x39) || (type >= 0x54 && type <= 0x57);
}

}  // namespace vhgl
