/*
 * Keeps one row of operations for each collision kind, so that a caller can read the dimensions of
 * a body, turn it into a matrix or place it from one without knowing its layout.
 * CheckCollisionShape has to accept a record before BindCollisionShapeOps gives it its row, since
 * the binding indexes the table by the stored kind with no test of its own. Placing a body writes
 * position and rotation at most; its dimensions stay as the data had them.
 */
#include "engine/effect/collision_shape.h"

#include <cstring>

#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

using S = S_COLLISION_SHAPE;

// Body layouts, in floats from byte 16.
constexpr int kPosition = 0;
// The rows start at float 4 and must end before the half sizes at 16, which fill the last three of
// the body's 19 floats.
constexpr int kBoxRows = 4;
constexpr int kBoxHalf = 16;
constexpr int kSphereRadius = 4;
constexpr int kAxis = 4;
constexpr int kAxisRadius = 8;
constexpr int kAxisLength = 9;

S_VECTOR3 PositionOf(const S* s) { return {s->body[kPosition], s->body[kPosition + 1], s->body[kPosition + 2]}; }

void SetPosition(S* s, const S_MATRIX& m, bool withW) {
    s->body[kPosition] = m.m[3][0];
    s->body[kPosition + 1] = m.m[3][1];
    s->body[kPosition + 2] = m.m[3][2];
    // The box and axis kinds clear the float after the position; a sphere keeps what stands there.
    if (withW) s->body[kPosition + 3] = 0.0f;
}

S_QUATERNION RotationOf(const S_MATRIX& m) { return QuaternionNormalize(QuaternionFromMatrix(m)); }

int Three(const S*) { return 3; }
int One(const S*) { return 1; }
int Two(const S*) { return 2; }

// Half sizes are stored and full sizes reported: 1.5 in the body reads back as 3. An index outside
// 0 to 2 gives 0.
float BoxParameter(const S* s, int i) { return i >= 0 && i < 3 ? 2.0f * s->body[kBoxHalf + i] : 0.0f; }
float SphereParameter(const S* s, int) { return s->body[kSphereRadius]; }
float AxisParameter(const S* s, int i) {
    return i == 0 ? 2.0f * s->body[kAxisRadius] : i == 1 ? s->body[kAxisLength] : 0.0f;
}
float EmptyParameter(const S* s, int) { return s->body[0]; }

S_MATRIX* BoxPlacement(const S* s, S_MATRIX* out) {
    S_ROTATION_ROWS rows;
    std::memcpy(&rows, &s->body[kBoxRows], sizeof rows);
    S_QUATERNION q;
    QuaternionFromRotationRows(q, rows);
    MatrixFromQuaternionTranslation(*out, q, PositionOf(s));
    return out;
}
S_MATRIX* SpherePlacement(const S* s, S_MATRIX* out) {
    *out = MatrixIdentity();
    const S_VECTOR3 p = PositionOf(s);
    out->m[3][0] = p.x;
    out->m[3][1] = p.y;
    out->m[3][2] = p.z;
    return out;
}
S_MATRIX* AxisPlacement(const S* s, S_MATRIX* out) {
    S_QUATERNION q;
    QuaternionFromUpTo(q, {s->body[kAxis], s->body[kAxis + 1], s->body[kAxis + 2]});
    MatrixFromQuaternionTranslation(*out, q, PositionOf(s));
    return out;
}
S_MATRIX* EmptyPlacement(const S*, S_MATRIX* out) {
    *out = MatrixIdentity();
    return out;
}

void BoxFrom(S* s, const S_MATRIX* m) {
    S_ROTATION_ROWS rows;
    RotationRowsFromQuaternion(rows, RotationOf(*m));
    std::memcpy(&s->body[kBoxRows], &rows, sizeof rows);
    SetPosition(s, *m, true);
}
void SphereFrom(S* s, const S_MATRIX* m) { SetPosition(s, *m, false); }
void AxisFrom(S* s, const S_MATRIX* m) {
    S_VECTOR4 axis;
    DirectionFromQuaternion(axis, RotationOf(*m));
    // Four floats are written, 4 to 7, so the radius at 8 and the length at 9 survive.
    std::memcpy(&s->body[kAxis], &axis, sizeof axis);
    SetPosition(s, *m, true);
}
// An empty body is a single float, with no room for a position, so nothing may be written.
void EmptyFrom(S*, const S_MATRIX*) {}

// No service object is installed, so nothing takes the bodies.
int NoService(S*) { return 0; }

}  // namespace

// The kind is the index, so the rows must stay in kind order; kinds 2 and 3 share one set of
// functions.
constexpr S_COLLISION_OPS g_CollisionShapeOps[kCollisionKindCount] = {
    {Three, BoxParameter, BoxPlacement, BoxFrom, NoService},
    {One, SphereParameter, SpherePlacement, SphereFrom, NoService},
    {Two, AxisParameter, AxisPlacement, AxisFrom, NoService},
    {Two, AxisParameter, AxisPlacement, AxisFrom, NoService},
    {One, EmptyParameter, EmptyPlacement, EmptyFrom, NoService},
};

std::uint32_t CollisionShapeSize(std::uint32_t kind) {
    constexpr std::uint32_t kSizes[kCollisionKindCount] = {16 + 76, 16 + 20, 16 + 40, 16 + 40, 16 + 4};
    return kind < kCollisionKindCount ? kSizes[kind] : 0;
}

void BindCollisionShapeOps(std::uint8_t* item) {
    auto* shape = reinterpret_cast<S_COLLISION_SHAPE*>(item + 16);
    shape->ops = &g_CollisionShapeOps[shape->kind];
}

bool CheckCollisionShape(const std::uint8_t* record, std::size_t available) {
    // The kind stands at byte 4, so the length is tested before it is read.
    if (available < 16) return false;
    std::uint32_t kind = 0;
    std::memcpy(&kind, record + 4, sizeof kind);
    return kind < kCollisionKindCount && CollisionShapeSize(kind) <= available;
}

}  // namespace vhgl
