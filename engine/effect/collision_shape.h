// Effect collision shapes: bodies (a box, a sphere, two bodies along an axis, an empty kind) that
// the elements' shared service object takes for its collisions. A record keeps its kind and, once
// bound, its row of five operations; its body data, which the service receives, starts at byte 16.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_COLLISION_OPS;

inline constexpr int kCollisionKindCount = 5;

struct S_COLLISION_SHAPE {
    std::uint32_t size;
    std::uint32_t kind;  // 0 box, 1 sphere, 2 and 3 bodies along an axis, 4 empty
    const S_COLLISION_OPS* ops;
    float body[19];  // from byte 16, by kind
};
static_assert(offsetof(S_COLLISION_SHAPE, ops) == 8);
static_assert(offsetof(S_COLLISION_SHAPE, body) == 16);

struct S_COLLISION_OPS {
    using S = S_COLLISION_SHAPE;
    int (*paramCount)(const S*);
    float (*parameter)(const S*, int index);
    S_MATRIX* (*placement)(const S*, S_MATRIX* out);
    void (*placeFrom)(S*, const S_MATRIX* matrix);
    // Hands the body to the service object; 0 while none is installed.
    int (*registerBody)(S*);
};

extern const S_COLLISION_OPS g_CollisionShapeOps[kCollisionKindCount];

// The record's bytes that its kind reads (its body data included).
[[nodiscard]] std::uint32_t CollisionShapeSize(std::uint32_t kind);
// The collision record 16 bytes into `item` gets its kind's row.
void BindCollisionShapeOps(std::uint8_t* item);
// A record of `available` bytes: a kind of 0-4 and the bytes it reads.
[[nodiscard]] bool CheckCollisionShape(const std::uint8_t* record, std::size_t available);

}  // namespace vhgl
