// Emitter shapes: small regions of a particle block (volumes, surfaces, curves and points), each
// placed by its own matrix. Emitters draw uniformly distributed start positions from them; volume
// tests ask whether a particle lies inside and fold particles that left back in. Twelve kinds,
// each a row of eleven operations; the row is bound into the record when its owner is reset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class CDX9Texture;
struct S_SHAPE_OPS;

inline constexpr int kShapeKindCount = 12;
inline constexpr int kShapeSlotCount = 11;
inline constexpr std::uint32_t kShapeHeadSize = 80;
inline constexpr std::uint32_t kPointShapeKind = 10;
inline constexpr std::uint32_t kSourcesShapeKind = 11;

struct S_EMITTER_SHAPE {
    std::uint32_t size;
    std::uint32_t kind;  // 0-11
    const S_SHAPE_OPS* ops;  // bound by BindShapeOps (the file's value is overwritten)
    S_MATRIX matrix;     // shape space to owner space, row vectors
    float params[11];    // as many as the kind has: the author's, then the derived ones
};
static_assert(offsetof(S_EMITTER_SHAPE, ops) == 8);
static_assert(offsetof(S_EMITTER_SHAPE, matrix) == 16);
static_assert(offsetof(S_EMITTER_SHAPE, params) == kShapeHeadSize);

// Kind 11's fields after the matrix.
struct S_SHAPE_SOURCES {
    CDX9Texture* sourceA;
    CDX9Texture* sourceB;
    std::uint32_t valueA;
    std::uint32_t word100;
    std::uint32_t valueB;
    std::uint32_t sourceFlags;
    std::int32_t sourceRect[4];  // left, top, width, height
    std::uint32_t viewport[6];   // width, height, two words, near and far depth (floats)
};
static_assert(sizeof(S_SHAPE_SOURCES) == 72);
inline constexpr std::uint32_t kSourcesShapeSize = kShapeHeadSize + sizeof(S_SHAPE_SOURCES);

struct S_SHAPE_OPS {
    using S = S_EMITTER_SHAPE;
    int (*getDimension)(const S*);
    float (*getMeasure)(const S*);
    S_VECTOR4* (*samplePoint)(const S*, S_VECTOR4* out);
    void (*samplePoints)(const S*, int count, S_VECTOR4* out);
    bool (*contains)(const S*, const S_VECTOR4* local);
    void (*precompute)(S*);
    int (*getParamCount)(const S*);
    int (*getInputParamCount)(const S*);
    S_VECTOR4* (*wrap)(const S*, S_VECTOR4* out, const S_VECTOR4* local);
    void (*addRefSources)(S*);
    void (*releaseSources)(S*);
};

extern const S_SHAPE_OPS g_EmitterShapeOps[kShapeKindCount];

// The parameters a kind has after the matrix, and how many of them its author sets.
[[nodiscard]] int ShapeParamCount(std::uint32_t kind);
[[nodiscard]] int ShapeInputParamCount(std::uint32_t kind);
// The record size of a kind: 80 + 4 a parameter, the sources' record for kind 11.
[[nodiscard]] std::uint32_t ShapeRecordSize(std::uint32_t kind);

void BindShapeOps(S_EMITTER_SHAPE* shape);
// A temporary point shape (the matrix is the caller's to set).
void InitPointShape(S_EMITTER_SHAPE* shape);
[[nodiscard]] S_SHAPE_SOURCES* ShapeSources(S_EMITTER_SHAPE* shape);

// Kind 11: the two sources (each referenced before the old one is released), the values, the
// rectangle (left, top, right, bottom) or the size source's, the viewport record or the device's.
void SetShapeSources(S_EMITTER_SHAPE* shape, CDX9Texture* sourceA, CDX9Texture* sourceB, std::uint32_t valueA,
                     std::uint32_t valueB, const std::int32_t* rect, const std::uint32_t* viewport, bool flag0,
                     bool flag1);

// A shape record of `available` bytes: a kind of 0-11 and the size the kind gives.
[[nodiscard]] bool CheckEmitterShape(const std::uint8_t* record, std::size_t available);

}  // namespace vhgl
