/*
 * Turns effect primitives into vertices and compact draw records. ResetDrawBudget points the
 * context at a vertex area and a record list; then, for a primitive, BindDrawItem fills the
 * pending draw, a reserve call claims vertex room, WriteVertex fills it, and a commit call packs
 * the pending draw into a record. Running out of vertices or records drops the primitive but does
 * not stop the build. Records refer to sort keys and meshes by their place in the list's key
 * table. The remaining functions create and release the device objects and pack the camera vectors
 * into bytes.
 */
#include "engine/effect/effect_draw_context.h"

#include <cstring>
#include <initializer_list>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "engine/effect/effect_draw_types.h"
#include "engine/effect/effect_primitive.h"

namespace vhgl {

// Maps -1..1 to 0..255 and truncates, so 0 gives 127 and 1 gives 255. Values beyond the range are
// clamped, and NaN fails the first test and gives 0.
std::uint8_t PackChannel(float c) {
    const float v = (c + 1.0f) * 127.5f;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// The layout is 0x00XXYYZZ: (0, 0, 1) packs to 0x007F7FFF.
std::uint32_t PackVector(float x, float y, float z) {
    return static_cast<std::uint32_t>(PackChannel(z)) | static_cast<std::uint32_t>(PackChannel(y)) << 8 |
           static_cast<std::uint32_t>(PackChannel(x)) << 16;
}

// The place found last is tried before the linear search; comparing it with keyCount keeps a stale
// place from matching after the table is emptied. False means that the key is new and the table
// full. A null key takes a place like any other.
bool KeyPlace(S_EFFECT_RECORD_LIST* list, const void* key, std::uint32_t* place) {
    if (list->lastKey < list->keyCount && list->keys[list->lastKey] == key) {
        *place = list->lastKey;
        return true;
    }
    for (std::uint32_t k = 0; k < list->keyCount; ++k) {
        if (list->keys[k] == key) {
            *place = list->lastKey = k;
            return true;
        }
    }
    if (list->keyCount == kRecordKeys) return false;
    list->keys[list->keyCount] = key;
    *place = list->lastKey = list->keyCount++;
    return true;
}

namespace {

const void* Named(const S_EFFECT_RECORD_LIST* list, std::uint32_t named) {
    if (named == 0 || list == nullptr || named > list->keyCount) return nullptr;
    return list->keys[named - 1];
}

// A name is the place + 1, leaving 0 for none. A null key and a full table both give 0, which
// Named turns back into null.
std::uint8_t Naming(S_EFFECT_RECORD_LIST* list, const void* key) {
    std::uint32_t place = 0;
    return key != nullptr && list != nullptr && KeyPlace(list, key, &place) ? static_cast<std::uint8_t>(place + 1) : 0;
}

}  // namespace

const void* RecordSortKey(const S_EFFECT_RECORD_LIST* list, const S_EFFECT_DRAW_RECORD* record) {
    return Named(list, record->sortKeyPlace);
}

const void* RecordMesh(const S_EFFECT_RECORD_LIST* list, const S_EFFECT_DRAW_RECORD* record) {
    return Named(list, record->meshPlace);
}

void SetRecordSortKey(S_EFFECT_RECORD_LIST* list, S_EFFECT_DRAW_RECORD* record, const void* key) {
    record->sortKeyPlace = Naming(list, key) & 0x7Fu;
}

void SetRecordMesh(S_EFFECT_RECORD_LIST* list, S_EFFECT_DRAW_RECORD* record, const void* meshRecord) {
    record->meshPlace = Naming(list, meshRecord);
}

// Also run on the display list's own buffer headers: Build copies such a header over the
// context's, and the table pointers would be lost if it did not carry them.
void InitDrawHeader(S_EFFECT_DRAW_HEADER* header) {
    header->drawTypeRow = nullptr;
    header->drawTypes = DrawTypeTable();
    header->commandTypeMap = CommandTypeMap();
}

void InitDrawContext(S_EFFECT_DRAW_CONTEXT* context) {
    InitDrawHeader(&context->header);
    context->device = nullptr;
    context->whiteTexture = nullptr;
    context->keysOn = 1;
    context->frameBlend = 1;
    context->modeByte = 0;
    context->refusedVertices = 0;
    context->blendTable = nullptr;
    context->currentSortKey = nullptr;
}

// Takes a device reference that ReleaseDrawContext gives back; it is held after a false result
// too.
bool BindDrawContext(S_EFFECT_DRAW_CONTEXT* context, CDX9GraphicsDevice* device) {
    device->AddRef();
    context->device = device;
    if (context->whiteTexture == nullptr) {
        CDX9Texture* texture = device->CreateTexture(1, 1, 1, kFormatCodeA8R8G8B8, 0);
        if (texture == nullptr) return false;
        void* bits = nullptr;
        if (texture->LockRect(&bits, 0, kTextureLockPlain) > 0 && bits != nullptr) {
            std::memset(bits, 0xFF, 4);
            texture->UnlockRect(0);
        }
        context->whiteTexture = texture;
    }
    // Both layouts span 32 bytes and differ in the first 16 alone: three position floats and a
    // weight, or four position floats. Colours and texture coordinates keep their offsets.
    const S_DX9_VERTEX_ELEMENT a[5] = {{0, 0, kElementFloat3, 0, kUsagePosition, 0},
                                       {0, 12, kElementFloat1, 0, kUsageBlendWeight, 0},
                                       {0, 16, kElementColor, 0, kUsageColor, 0},
                                       {0, 20, kElementColor, 0, kUsageColor, 1},
                                       {0, 24, kElementFloat2, 0, kUsageTexCoord, 0}};
    const S_DX9_VERTEX_ELEMENT b[4] = {{0, 0, kElementFloat4, 0, kUsagePosition, 0},
                                       {0, 16, kElementColor, 0, kUsageColor, 0},
                                       {0, 20, kElementColor, 0, kUsageColor, 1},
                                       {0, 24, kElementFloat2, 0, kUsageTexCoord, 0}};
    context->declarationA = device->GetVertexDeclaration(a, 5);
    context->declarationB = device->GetVertexDeclaration(b, 4);
    return context->declarationA != nullptr && context->declarationB != nullptr;
}

void ReleaseDrawContext(S_EFFECT_DRAW_CONTEXT* context) {
    if (context->device != nullptr) {
        for (CDX9VertexDeclaration** declaration : {&context->declarationA, &context->declarationB}) {
            if (*declaration == nullptr) continue;
            // A declaration that is still bound is unbound before its release, and both go before
            // the device reference because they are released through the device.
            if (context->device->GetBoundVertexDeclaration() == *declaration) {
                context->device->SetVertexDeclaration(nullptr);
            }
            context->device->ReleaseDeviceResource(*declaration);
            *declaration = nullptr;
        }
        context->device->Release();
        context->device = nullptr;
    }
    if (context->whiteTexture != nullptr) {
        context->whiteTexture->Release();
        context->whiteTexture = nullptr;
    }
}

void EncodeCameraVectors(S_EFFECT_DRAW_HEADER* header) {
    const S_VECTOR4& a = header->right;
    const S_VECTOR4& b = header->up;
    const S_VECTOR4& c = header->forward;
    header->packedForward = PackVector(c.x, c.y, c.z);
    header->packedRight = PackVector(a.x, a.y, a.z);
    constexpr float kD = 0.70710677f;
    constexpr float kCorners[4][2] = {{-kD, kD}, {-kD, -kD}, {kD, kD}, {kD, -kD}};
    for (int i = 0; i < 4; ++i) {
        const float dx = kCorners[i][0];
        const float dy = kCorners[i][1];
        // A corner vector is a diagonal of right and up plus 0.6 of forward, in the order upper
        // left, lower left, upper right, lower right; its length is about 1.17, not 1. Subtracting
        // cn times forward mirrors it: with a unit forward, cn is 1.2 and the forward part goes
        // from 0.6 to -0.6.
        const float nx = dx * a.x + dy * b.x + 0.6f * c.x;
        const float ny = dx * a.y + dy * b.y + 0.6f * c.y;
        const float nz = dx * a.z + dy * b.z + 0.6f * c.z;
        const float cn = 2.0f * (c.x * nx + c.y * ny + c.z * nz);
        header->cornerNormals[i] = PackVector(nx, ny, nz);
        header->reflectedNormals[i] = PackVector(nx - cn * c.x, ny - cn * c.y, nz - cn * c.z);
    }
    header->packedRight2 = PackVector(a.x, a.y, a.z);
    header->packedDown = PackVector(-b.x, -b.y, -b.z);
}

void ResetDrawBudget(S_EFFECT_DRAW_CONTEXT* context, std::uint8_t* vertices, std::uint32_t bytes,
                     S_EFFECT_RECORD_LIST* list) {
    context->vertexCapacity = bytes / sizeof(S_EFFECT_VERTEX);
    context->verticesUsed = 0;
    context->refusedVertices = 0;
    context->pending = S_EFFECT_PENDING_DRAW{};
    context->currentSortKey = nullptr;
    context->keysOn = 1;
    context->writePointer = vertices;
    context->reservedEnd = vertices;
    context->list = list;
}

void BindDrawItem(S_EFFECT_DRAW_CONTEXT* context, const S_PRIMITIVE_HEAD* header) {
    context->pending.textureIndex = header->textureIndex;
    context->pending.blendIndex = header->blendIndex;
    // A draw type outside the table falls back to row 0, which keeps both lookups below in range.
    const std::uint32_t type = header->drawType < kDrawTypeCount ? header->drawType : 0;
    context->header.drawTypeRow = &context->header.drawTypes[type];
    context->pending.commandType = static_cast<std::uint16_t>(context->header.commandTypeMap[type] & 0xFFFF);
    // Bit 7 of the mode becomes flag bit 0 and the other flags stay: flags 0x02 with mode 0x80
    // give 0x03.
    context->pending.flags = static_cast<std::uint8_t>((context->pending.flags & ~1u) | ((header->mode >> 7) & 1u));
}

// Moves reservedEnd but leaves writePointer at the start of the claimed room for WriteVertex. With
// 100 vertices used, a request for 4 sets startVertex to 100 and verticesUsed to 104. A refusal
// changes just the refused count, so a smaller primitive may still fit later.
bool ReserveVertices(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t topology, std::uint32_t count) {
    // A record keeps 12 bits of vertex count: a longer primitive is refused.
    if (count > kMaxRecordIndex || context->verticesUsed + count > context->vertexCapacity) {
        context->refusedVertices += count;
        return false;
    }
    context->pending.topology = topology;
    context->pending.startVertex = context->verticesUsed;
    // Topology 8 keeps the vertexCount already in the pending draw; CommitInstanceRecord reads
    // that field as separate bits, not as a count.
    if (topology != 8) context->pending.vertexCount = count;
    context->verticesUsed += count;
    if (context->reservedEnd != nullptr) context->reservedEnd += count * sizeof(S_EFFECT_VERTEX);
    return context->writePointer != nullptr;
}

bool ReserveQuad(S_EFFECT_DRAW_CONTEXT* context) { return ReserveVertices(context, 4, 4); }

bool ReserveStrip(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t count) {
    return ReserveVertices(context, 4, count);
}

bool ReserveStripWithStencil(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t count) {
    if (context->list != nullptr) context->pending.stencilField = context->list->stencilField;
    return ReserveStrip(context, count);
}

// Call this after a reservation that returned true, and no more often than the vertices it
// claimed. The position alone is transformed, as a row vector with the translation in row 3; the
// other fields are copied.
void WriteVertex(S_EFFECT_DRAW_CONTEXT* context, const S_EFFECT_VERTEX* source) {
    const S_MATRIX& m = context->transform;
    S_EFFECT_VERTEX out = *source;
    out.x = source->x * m.m[0][0] + source->y * m.m[1][0] + source->z * m.m[2][0] + m.m[3][0];
    out.y = source->x * m.m[0][1] + source->y * m.m[1][1] + source->z * m.m[2][1] + m.m[3][1];
    out.z = source->x * m.m[0][2] + source->y * m.m[1][2] + source->z * m.m[2][2] + m.m[3][2];
    std::memcpy(context->writePointer, &out, sizeof out);
    context->writePointer += sizeof out;
}

namespace {

// The slot of the next record: blend index 6 from the back, the others from the front; null when
// the list is full.
S_EFFECT_DRAW_RECORD* TakeRecordSlot(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t blendIndex,
                                     std::uint32_t commandType) {
    S_EFFECT_RECORD_LIST* list = context->list;
    if (list == nullptr || list->front + list->back >= list->capacity) return nullptr;
    ++list->total;
    if (blendIndex == 6) {
        // Both ends share one array and grow towards each other. With a capacity of 100 the back
        // slots go 99, 98, 97, so these records lie in reverse order of commit.
        S_EFFECT_DRAW_RECORD* slot = &list->records[list->capacity - list->back - 1];
        ++list->back;
        if (IsSpecialCommandType(commandType)) ++list->special;
        return slot;
    }
    return &list->records[list->front++];
}

}  // namespace

void CommitPrimitive(S_EFFECT_DRAW_CONTEXT* context) {
    // Done before a slot is sought, so the write position moves past the reserved vertices even
    // when the record is dropped or fewer were written, and stays in step with the next
    // startVertex.
    context->writePointer = context->reservedEnd;
    const S_EFFECT_PENDING_DRAW& p = context->pending;
    S_EFFECT_DRAW_RECORD* slot = TakeRecordSlot(context, p.blendIndex, p.commandType);
    if (slot == nullptr) return;
    const std::uint32_t texture = p.textureIndex > kMaxRecordIndex ? kMaxRecordIndex : p.textureIndex;
    // From the low bit up: 3 bits of topology, 3 of blend, 2 of stencil, 12 of texture, 12 of
    // vertex count. Topology 4, blend 2, stencil 0, texture 5 and 4 vertices give 0x00400514.
    slot->word0 = (p.topology & 7u) | (p.blendIndex & 7u) << 3 | (p.stencilField & 3u) << 6 | texture << 8 |
                  (p.vertexCount & 0xFFFu) << 20;
    slot->word1 = p.startVertex;
    SetRecordSortKey(context->list, slot, p.sortKey);
    slot->commandType = p.commandType;
    slot->alphaRef = p.alphaRef;
    slot->flags = p.flags;
}

void CommitInstanceRecord(S_EFFECT_DRAW_CONTEXT* context, const void* meshRecord) {
    context->writePointer = context->reservedEnd;
    const S_EFFECT_PENDING_DRAW& p = context->pending;
    S_EFFECT_DRAW_RECORD* slot = TakeRecordSlot(context, p.blendIndex, p.commandType);
    if (slot == nullptr) return;
    const std::uint32_t texture = p.textureIndex > kMaxRecordIndex ? kMaxRecordIndex : p.textureIndex;
    // An instance record has its own layout, and bits outside the masks keep what the slot held.
    // Blend 2 and a vertexCount of 0x8100 set the top four bits of word0 to 0xA; with texture 5,
    // the low bits of word1 become 1 + (5 << 2) = 21.
    slot->word0 = (slot->word0 & 0x0FFFFFFFu) | (p.blendIndex & 7u) << 28 | ((p.vertexCount >> 15) & 1u) << 31;
    slot->word1 = (slot->word1 & ~0x3FFFu) | ((p.vertexCount >> 8) & 3u) | texture << 2;
    slot->word2 = (slot->word2 & ~0x3FFFFFu) | (p.startVertex & 0x3FFFFFu);
    SetRecordSortKey(context->list, slot, p.sortKey);
    // Meshes and sort keys share one key table, so both use up its places.
    SetRecordMesh(context->list, slot, meshRecord);
    slot->commandType = p.commandType;
    slot->alphaRef = p.alphaRef;
    slot->flags = p.flags;
}

}  // namespace vhgl
