/*
 * Computes an attach frame's world matrix, its inverse and its velocity matrix, from two model
 * nodes or from a matrix in memory. A step first resolves the host slots through the container; a
 * changed host rebuilds the frame with zero velocity, otherwise it is rebuilt over dt. An update
 * inverts the new matrix and derives the velocity while world still holds the previous one, and
 * only then replaces world. hostA has two roles: a model attachment for the two-node builder, the
 * address of a matrix for the copying one.
 */
#include "engine/effect/attach_frame.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_container.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Limit for a squared distance: nodes closer than about 0.00345 units count as being in one place.
constexpr float kNearZero = 1.1920929e-05f;
// Limit on the cosine's gap to 1 or -1, about 2.8 degrees.
constexpr float kAligned = 0.0011920929f;

S_VECTOR4& Row(S_MATRIX& m, int i) { return reinterpret_cast<S_VECTOR4&>(m.m[i][0]); }
const S_VECTOR4& Row(const S_MATRIX& m, int i) { return reinterpret_cast<const S_VECTOR4&>(m.m[i][0]); }
S_VECTOR3 Xyz(const S_VECTOR4& v) { return {v.x, v.y, v.z}; }

S_VECTOR4 Unit(const S_VECTOR4& v) {
    S_VECTOR4 out;
    Vec3Normalize(out, v);
    return out;
}

void UnitRows(S_MATRIX& out, const S_MATRIX& from) {
    for (int i = 0; i < 3; ++i) Row(out, i) = Unit(Row(from, i));
}

void NodeMatrix(IModelAttachment* host, int node, S_MATRIX* out) {
    if (host == nullptr) {
        *out = MatrixIdentity();
        return;
    }
    host->GetNodeWorldMatrix(node, out);
}

// Builder 0: axes, scale and position from the frame's two nodes.
void BuildTwoNode(S_ATTACH_FRAME* f, S_MATRIX* out) {
    // Three 4-bit selectors: scale source, axis rule and position source. 0x241 gives s = 1, r =
    // 4, p = 2: scale from node A, axes by rule 4, position from node B.
    const int s = f->modeWord & 0xF;
    const int r = (f->modeWord >> 4) & 0xF;
    const int p = (f->modeWord >> 8) & 0xF;
    S_MATRIX a;
    NodeMatrix(f->hostA, f->nodeA, &a);
    S_MATRIX b = MatrixIdentity();
    if ((p == 2 || (r >= 2 && r <= 4) || s == 2) && f->hostB != nullptr) f->hostB->GetNodeWorldMatrix(f->nodeB, &b);
    const bool sameNode = f->hostA == f->hostB && f->nodeA == f->nodeB;
    S_MATRIX m = MatrixIdentity();
    bool scale = true;
    switch (r) {
        case 1:
        case 2: {
            const S_MATRIX& from = r == 1 ? a : b;
            // With axes and scale from the same node the rows keep their lengths, and the scaling
            // step further down is skipped so that the scale is not applied twice.
            if (s == r) {
                for (int i = 0; i < 3; ++i) Row(m, i) = Row(from, i);
                scale = false;
            } else {
                UnitRows(m, from);
            }
            break;
        }
        // Turns node A's axes by the shortest rotation that points its z axis at node B.
        case 3: {
            if (sameNode) {
                f->distance = 0.0f;
                UnitRows(m, a);
                break;
            }
            const S_VECTOR3 z = Xyz(Unit(Row(a, 2)));
            const S_VECTOR3 d = Vec3Subtract(Xyz(Row(b, 3)), Xyz(Row(a, 3)));
            const float q = Vec3Dot(d, d);
            if (q < kNearZero) {
                f->distance = q;
                Row(m, 0) = Unit(Row(a, 0));
                Row(m, 1) = Unit(Row(a, 1));
                Row(m, 2) = {z.x, z.y, z.z, Row(a, 2).w};
                break;
            }
            const float length = std::sqrt(q);
            f->distance = length;
            const S_VECTOR3 u = Vec3Scale(d, 1.0f / length);
            const float c = Vec3Dot(u, z);
            // The cross product of z and u shrinks to nothing when the two line up, so both
            // aligned cases are settled without a rotation axis. Facing straight back, negating x
            // and z makes a half turn about y.
            if (1.0f - c < kAligned) {
                UnitRows(m, a);
            } else if (c + 1.0f < kAligned) {
                for (int i = 0; i < 3; i += 2) {
                    const S_VECTOR4& v = Row(a, i);
                    Row(m, i) = Unit({-v.x, -v.y, -v.z, -v.w});
                }
                Row(m, 1) = Unit(Row(a, 1));
            } else {
                S_VECTOR3 axis = Vec3Cross(z, u);
                const float sine = Vec3Length(axis);
                axis = Vec3Scale(axis, 1.0f / sine);
                const S_MATRIX rot = MatrixRotationAxisSinCos(axis, sine, c);
                for (int i = 0; i < 3; ++i) {
                    const S_VECTOR3 turned = TransformVector(Xyz(Row(a, i)), rot);
                    Row(m, i) = {turned.x, turned.y, turned.z, Row(a, i).w};
                }
            }
            break;
        }
        case 4: {
            if (sameNode) {
                f->distance = 0.0f;
                UnitRows(m, a);
                break;
            }
            const S_VECTOR3 d = Vec3Subtract(Xyz(Row(b, 3)), Xyz(Row(a, 3)));
            if (Vec3Dot(d, d) < kNearZero) {
                f->distance = d.z;
                UnitRows(m, a);
                break;
            }
            // Rule 4 keeps node A's y axis and only turns about it towards node B. With y = (0, 1,
            // 0) and d = (3, 7, 4), x is (0.8, 0, -0.6), z is (0.6, 0, 0.8) and the distance 5:
            // the height of 7 drops out.
            const S_VECTOR4 y = Unit(Row(a, 1));
            const S_VECTOR3 x = Vec3Normalize(Vec3Cross(Xyz(y), d));
            const S_VECTOR3 z = Vec3Cross(x, Xyz(y));
            Row(m, 0) = {x.x, x.y, x.z, 0.0f};
            Row(m, 1) = y;
            Row(m, 2) = {z.x, z.y, z.z, 0.0f};
            f->distance = Vec3Dot(d, z);
            break;
        }
        default:
            break;
    }
    if (scale && (s == 1 || s == 2)) {
        const S_MATRIX& from = s == 1 ? a : b;
        for (int i = 0; i < 3; ++i) {
            const float k = Vec3Length(Xyz(Row(from, i)));
            m.m[i][0] *= k;
            m.m[i][1] *= k;
            m.m[i][2] *= k;
        }
    }
    // Any other selector leaves the identity's last row, so the frame sits at the origin.
    if (p == 1) {
        Row(m, 3) = Row(a, 3);
    } else if (p == 2) {
        Row(m, 3) = Row(b, 3);
    }
    *out = m;
}

// Builder 1: the matrix at hostA, else the world matrix as it is.
void BuildMatrixCopy(S_ATTACH_FRAME* f, S_MATRIX* out) {
    // The matrix is read anew on each build, so changing it in place moves the frame.
    if (f->hostA != nullptr) {
        std::memcpy(out, reinterpret_cast<const void*>(f->hostA), sizeof *out);
    } else {
        *out = f->world;
    }
}

using Builder = void (*)(S_ATTACH_FRAME*, S_MATRIX*);
constexpr Builder kBuilders[2] = {BuildTwoNode, BuildMatrixCopy};

// velocity = (I - old x new inverse) / dt, zero unless dt > 0.
void SetVelocity(S_ATTACH_FRAME* f, const S_MATRIX& oldWorld, float dt) {
    // Written as a negation so that a NaN dt gives zero velocity too.
    if (!(dt > 0.0f)) {
        f->velocity = S_MATRIX{};
        return;
    }
    // A move from x = 10 to x = 12 in dt = 0.5 leaves -2 in the product, and k = -2 turns it into
    // 4 per unit of time.
    S_MATRIX v = MatrixMultiply(oldWorld, f->inverse);
    for (int i = 0; i < 4; ++i) v.m[i][i] -= 1.0f;
    const float k = -1.0f / dt;
    for (auto& row : v.m) {
        for (float& e : row) e *= k;
    }
    f->velocity = v;
}

}  // namespace

// Builds the rotation for row vectors: axis (0, 0, 1) with s = 1 and c = 0 makes row 0 (0, 1, 0),
// so x turns into y.
S_MATRIX MatrixRotationAxisSinCos(const S_VECTOR3& axis, float s, float c) {
    const float x = axis.x, y = axis.y, z = axis.z, t = 1.0f - c;
    // An axis that is not of unit length is made so inside the products: the quadratic terms by
    // 1/length squared, those scaled by the sine by 1/length.
    float q = 1.0f, l = 1.0f;
    const float lengthSquared = x * x + y * y + z * z;
    if ((lengthSquared < 0.99998808f || lengthSquared > 1.0000119f) && lengthSquared > 0.0f) {
        q = 1.0f / lengthSquared;
        l = 1.0f / std::sqrt(lengthSquared);
    }
    const float ts = t * q, ss = s * l;
    S_MATRIX m = MatrixIdentity();
    m.m[0][0] = x * x * ts + c;
    m.m[0][1] = x * y * ts + z * ss;
    m.m[0][2] = x * z * ts - y * ss;
    m.m[1][0] = x * y * ts - z * ss;
    m.m[1][1] = y * y * ts + c;
    m.m[1][2] = y * z * ts + x * ss;
    m.m[2][0] = x * z * ts + y * ss;
    m.m[2][1] = y * z * ts - x * ss;
    m.m[2][2] = z * z * ts + c;
    return m;
}

// A negative slot means no host, and the node then reads as the identity. True means the frame has
// already been updated here.
bool RefreshAttachHosts(S_ATTACH_FRAME* frame, const CEffectContainer* container) {
    IModelAttachment* a = frame->hostSlotA >= 0 ? container->GetAttachment(frame->hostSlotA) : nullptr;
    IModelAttachment* b = frame->hostSlotB >= 0 ? container->GetAttachment(frame->hostSlotB) : nullptr;
    if (a == frame->hostA && b == frame->hostB) return false;
    frame->hostA = a;
    frame->hostB = b;
    // A dt of 0 gives zero velocity, so the jump to another host does not read as motion.
    UpdateAttachFrame(frame, 0.0f);
    return true;
}

void UpdateAttachFrame(S_ATTACH_FRAME* frame, float dt) {
    S_MATRIX next;
    // Only the two builders exist; any other word builds as the matrix copy does not: two nodes.
    kBuilders[frame->builder == 1 ? 1 : 0](frame, &next);
    InvertAffine(frame->inverse, next);
    SetVelocity(frame, frame->world, dt);
    frame->world = next;
}

// When the address is stored, the matrix must stay alive for as long as the frame may be rebuilt
// from it, since BuildMatrixCopy reads through hostA.
void SetAttachMatrix(S_ATTACH_FRAME* frame, const S_MATRIX* matrix, float dt) {
    InvertAffine(frame->inverse, *matrix);
    if (frame->hostA != nullptr && dt > 0.0f) {
        SetVelocity(frame, frame->world, dt);
    } else {
        frame->velocity = S_MATRIX{};
        frame->hostA = reinterpret_cast<IModelAttachment*>(const_cast<S_MATRIX*>(matrix));
    }
    frame->world = *matrix;
}

// Without a container the hosts stay as they are and the frame is only updated.
void StepAttachFrame(S_ATTACH_FRAME* frame, const CEffectContainer* container, float dt) {
    if (container == nullptr || !RefreshAttachHosts(frame, container)) UpdateAttachFrame(frame, dt);
}

}  // namespace vhgl
