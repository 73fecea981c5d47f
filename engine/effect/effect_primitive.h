// The primitive records that visible particles become in a display list, by kind, and the
// dispatch that turns one into vertices and a draw record through the draw context.
//
// Kinds 0-8 are the primitive kinds; 9-17 the same drawn with an instance matrix; kind 8 draws
// another primitive with an instance matrix whose row 1, column 3 carries an alpha scale x 2^-112.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect_draw_context.h"
#include "engine/system/math_types.h"

namespace vhgl {

// Mode-word flag bits (its low byte).
inline constexpr std::uint16_t kPrimAxisLocked = 0x01;
inline constexpr std::uint16_t kPrimFadeByAngle = 0x02;
inline constexpr std::uint16_t kPrimBlendByColour = 0x04;
inline constexpr std::uint16_t kPrimAlphaTest = 0x08;
inline constexpr std::uint16_t kPrimFrameBlend = 0x10;
inline constexpr std::uint16_t kPrimIntensitySign = 0x20;
inline constexpr std::uint16_t kPrimViewSpace = 0x40;
inline constexpr std::uint16_t kPrimRecordFlag = 0x80;

struct S_PRIMITIVE_HEAD {
    std::uint16_t kind;
    std::uint16_t mode;
    std::uint8_t reserved[4];
    std::uint16_t blendIndex;
    std::uint16_t drawType;
    std::uint16_t textureIndex;
    std::uint8_t intensity;
    std::uint8_t second;
};
static_assert(sizeof(S_PRIMITIVE_HEAD) == 16);

// Kinds 0 and 1 (and 2 and 6 share the colour and sizes).
struct S_PRIM_BILLBOARD {
    S_PRIMITIVE_HEAD head;
    std::uint32_t colour;  // bytes blue, green, red, alpha
    float width;
    float height;
    float angle;  // kind 1
    float uv[4];  // u0, v0, u1, v1
    S_VECTOR4 centre;
    std::uint32_t reserved;
    float framePosition;
};
static_assert(offsetof(S_PRIM_BILLBOARD, centre) == 48 && offsetof(S_PRIM_BILLBOARD, framePosition) == 68);

// Kind 2.
struct S_PRIM_QUAD {
    S_PRIMITIVE_HEAD head;
    std::uint32_t colour;
    float width;
    float height;
    std::uint32_t word28;
    float uv[4];
    S_MATRIX placement;  // row 0 x axis, row 1 y axis, row 2 normal, row 3 centre
    std::uint32_t reserved;
    float framePosition;
};
static_assert(offsetof(S_PRIM_QUAD, placement) == 48 && offsetof(S_PRIM_QUAD, framePosition) == 116);

// Kinds 3 (strip) and 4 (lines).
struct S_PRIM_SOURCE_VERTEX {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
    std::uint8_t unused[8];
};
static_assert(sizeof(S_PRIM_SOURCE_VERTEX) == 32);
struct S_PRIM_VERTEX_LIST {
    S_PRIMITIVE_HEAD head;
    S_MATRIX matrix;
    std::uint32_t count;
    std::uint8_t reserved[12];
    S_PRIM_SOURCE_VERTEX vertices[1];  // `count` of them
};
static_assert(offsetof(S_PRIM_VERTEX_LIST, count) == 80 && offsetof(S_PRIM_VERTEX_LIST, vertices) == 96);

// Kind 5: a draw callback (record, context, instance matrix or null) and the element it draws for;
// the dispatch answers true whatever the callback answers.
struct S_PRIM_CALLBACK;
using PrimitiveCallback = bool (*)(S_PRIM_CALLBACK* record, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);
struct S_PRIM_CALLBACK {
    S_PRIMITIVE_HEAD head;
    PrimitiveCallback callback;
    void* element;
};
static_assert(offsetof(S_PRIM_CALLBACK, callback) == 16 && offsetof(S_PRIM_CALLBACK, element) == 24);

// Kind 6.
struct S_PRIM_MESH {
    S_PRIMITIVE_HEAD head;
    std::uint32_t colour;
    float width;
    float height;
    float depth;
    float uv[4];
    S_MATRIX placement;
    const void* meshRecord;  // 16-byte aligned
    std::uint16_t pattern;
    std::uint8_t reserved[10];
    float framePosition;
};
static_assert(offsetof(S_PRIM_MESH, meshRecord) == 112 && offsetof(S_PRIM_MESH, framePosition) == 132);

// Kind 8.
struct S_PRIM_INSTANCE {
    std::uint16_t kind;
    std::uint16_t mode;
    const S_PRIMITIVE_HEAD* primitive;  // kind 0-8
    const S_MATRIX* matrix;
};

// The bytes of a record that the frame blend copies.
inline constexpr std::size_t kBillboardCopy = 64;
inline constexpr std::size_t kQuadCopy = 112;
inline constexpr std::size_t kMeshCopy = 128;

// The alpha scale an instance matrix carries.
[[nodiscard]] float InstanceAlphaScale(const S_MATRIX& matrix);

// Draws one record by its kind; true when drawn.
bool DrawPrimitive(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record);
using PrimitiveDispatch = bool (*)(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, const S_MATRIX* matrix);
inline constexpr int kPrimitiveKindCount = 18;
[[nodiscard]] const PrimitiveDispatch* PrimitiveDispatchTable();

// The emitters.
bool EmitBillboard(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record);
bool EmitRotatedBillboard(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record);
bool EmitOrientedQuad(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record);
bool EmitVertexList(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, std::uint32_t topology,
                    const S_MATRIX* matrix);
bool EmitVertexListScaled(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, std::uint32_t topology,
                          const S_MATRIX* matrix, float alphaScale);
bool EmitMeshInstance(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record);
void FaceCameraAboutAxis(const S_EFFECT_DRAW_CONTEXT* context, S_MATRIX* out, const S_MATRIX* in);
void AlignToView(const S_EFFECT_DRAW_CONTEXT* context, S_MATRIX* out, const S_MATRIX* in);

// The record's colour word (kinds 0, 1, 2 and 6).
[[nodiscard]] inline std::uint32_t& PrimitiveColour(S_PRIMITIVE_HEAD* record) {
    return reinterpret_cast<S_PRIM_BILLBOARD*>(record)->colour;
}

}  // namespace vhgl
