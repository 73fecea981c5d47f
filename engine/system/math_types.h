// Plain vector, quaternion, plane, box and matrix records of the graphics library.
//
// Matrices work on row vectors: a point p maps to p x M, and the translation sits in the fourth
// row. m[i][j] is row i, column j, both counted from 0. Everything is single precision; the records
// are plain data with the exact layouts that the engine's files and shader constants use.
#pragma once

namespace vhgl {

struct S_VECTOR3 {
    float x, y, z;
};

struct S_VECTOR4 {
    float x, y, z, w;
};

// A rotation quaternion: vector part (x, y, z), scalar part w. The identity is (0, 0, 0, 1).
struct S_QUATERNION {
    float x, y, z, w;
};

// The plane a x + b y + c z + d = 0. A point lies on the positive side when the sum is above 0.
struct S_PLANE {
    float a, b, c, d;
};

// Four rows of four floats; a point p maps to p x M.
struct S_MATRIX {
    float m[4][4];
};

// An axis-aligned box kept as two corners padded to four floats: the high corner first (largest
// x, y, z), then the low corner (smallest x, y, z).
struct S_BOX {
    S_VECTOR4 high;
    S_VECTOR4 low;
};

// The three rows of a rotation matrix, each with a fourth float of 0.
struct S_ROTATION_ROWS {
    S_VECTOR4 row[3];
};

static_assert(sizeof(S_VECTOR3) == 12);
static_assert(sizeof(S_VECTOR4) == 16);
static_assert(sizeof(S_QUATERNION) == 16);
static_assert(sizeof(S_PLANE) == 16);
static_assert(sizeof(S_MATRIX) == 64);
static_assert(sizeof(S_BOX) == 32);
static_assert(sizeof(S_ROTATION_ROWS) == 48);

}  // namespace vhgl
