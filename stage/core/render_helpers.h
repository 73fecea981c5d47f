// Small helpers of the stage's draw code: matrix utilities (row-major, row vectors), the random
// scatter of a point about a centre, the turn of a ring of vertex-buffer sets, the oriented-box
// list that shadow casters are added to, and a placed object's cell in map-grid steps.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_position.h"

namespace vhgl {
class CDX9VertexStream;
}  // namespace vhgl

// The diagonal (v.x, v.y, v.z, 1), zeros elsewhere.
void MatrixScaling(vhgl::S_MATRIX* out, const vhgl::S_VECTOR4& v);
// True when all sixteen floats are equal; a NaN anywhere makes them differ (from itself too).
[[nodiscard]] bool CompareMatrix(const vhgl::S_MATRIX& a, const vhgl::S_MATRIX& b);
// The rotation part of b x a (the 3 x 3 product), no translation, (0, 0, 0, 1) in the last row
// and column.
void MatrixRotationMultiply(vhgl::S_MATRIX* out, const vhgl::S_MATRIX& a, const vhgl::S_MATRIX& b);
// Every row (x, y, z, w) of m becomes (x, y c - z s, y s + z c, w): m turned about x by angle.
void MatrixRotateX(vhgl::S_MATRIX* out, const vhgl::S_MATRIX& m, float angle);

// A point about the centre (two floats) within the radius: a distance in hundredths of the
// radius and a heading in hundredths of a turn, two draws of the program's shared generator.
void RandomScatter(float out[2], const float centre[2], float radius);

// ---------------------------------------------------------------------------------------------
// A ring of vertex-buffer sets: the draw code writes the current set while the set before it is
// drawn. With lockable buffers a set stays locked while it is current (its write pointers kept).

inline constexpr std::uint32_t kBufferSetStreams = 4;

struct SVertexBufferSet {
    std::uint32_t streamCount = 0;  // up to kBufferSetStreams
    vhgl::CDX9VertexStream* streams[kBufferSetStreams] = {};
    void* writes[kBufferSetStreams] = {};  // while locked
};

struct SVertexBufferRing {
    SVertexBufferSet* sets = nullptr;
    std::uint32_t setCount = 0;
    std::uint32_t current = 0;
    std::uint32_t next = 0;
    bool lockable = false;
    bool swapPending = false;
};

// current := next, next := the one after (0 after the last); with lockable buffers and a swap
// pending the old set is unlocked and the new one locked (the pending mark is cleared).
void RotateBufferRing(SVertexBufferRing* ring);

// ---------------------------------------------------------------------------------------------
// Oriented boxes

// An axis-aligned box, optionally turned and placed by an orientation matrix.
struct SBoundingBox {
    vhgl::S_VECTOR4 min{};
    vhgl::S_VECTOR4 max{};
    const vhgl::S_MATRIX* orientation = nullptr;
};

// Rows 0-2: the half extents along the box's axes (the orientation's rows, or x, y, z); row 3:
// its centre (carried by the orientation when there is one), w 1.
void MakeOrientedBox(vhgl::S_MATRIX* out, const SBoundingBox& box);

struct SOrientedBoxEntry {
    vhgl::S_MATRIX box{};
    std::uint8_t flags = 0;
};

struct SOrientedBoxList {
    SOrientedBoxEntry* entries = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
};

// Writes the box into the list's next entry with its flags cleared; false when the list is full.
bool AddBoundingBox(SOrientedBoxList* list, const SBoundingBox& box);

// ---------------------------------------------------------------------------------------------
// Placed objects

// What a placed object answers about where it stands: its cell by its index byte.
class ICellPlaced {
public:
    virtual ~ICellPlaced() = default;
    [[nodiscard]] virtual SCellPoint CellOf(std::uint8_t index) const = 0;
    std::uint8_t cellIndex = 0;
};

// The object's cell with both coordinates times 32 (placement steps).
[[nodiscard]] SCellPoint ScaledCellOf(const ICellPlaced& object);
