// The vector, matrix, angle-pair, statement and object-reference tables of the expressions.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/effect/effect_expression.h"
#include "engine/effect/expression_words.h"
#include "engine/system/matrix.h"

namespace vhgl {

using namespace expr;

namespace {

// These bounds apply to the squared length in Rotation, so an axis whose squared length is within
// about 0.0000119 of 1 is used as it stands and skips the divisions.
constexpr float kUnitLow = 0.9999881f;
constexpr float kUnitHigh = 1.0000119f;
constexpr float kTurn = 6.2831855f;

float* Register(int i) { return Registers() + 4 * i; }       // V0-V3
// The 16 floats of V0-V3 come first, then the two matrices, at floats 16 and 32. VRegister<4> to
// VRegister<11> therefore read the rows of these matrices, and moving either block would break
// them.
float* MatrixRegister(int i) { return Registers() + 16 + 16 * i; }

// The rotation matrix about an axis by the pair (c, s), row-vector form; an axis that is not of
// unit length is normalised in the products.
void Rotation(float* out, const float* axis, float c, float s) {
    float x = axis[0];
    float y = axis[1];
    float z = axis[2];
    float xx = x * x;
    float yy = y * y;
    float zz = z * z;
    float xy = x * y;
    float xz = x * z;
    float yz = y * z;
    const float l2 = xx + yy + zz;
    if (l2 < kUnitLow || l2 > kUnitHigh) {
        // The products hold two axis factors and are divided by the squared length, while x, y and
        // z hold one and take the reciprocal root. For the axis (0, 0, 2), l2 is 4, zz goes from 4
        // to 1 and z from 2 to 1.
        xx /= l2;
        yy /= l2;
        zz /= l2;
        xy /= l2;
        xz /= l2;
        yz /= l2;
        const float r = 1.0f / std::sqrt(l2);
        x *= r;
        y *= r;
        z *= r;
    }
    const float k = 1.0f - c;
    const float m[16] = {
        xx * k + c,     xy * k + z * s, xz * k - y * s, 0.0f,
        xy * k - z * s, yy * k + c,     yz * k + x * s, 0.0f,
        xz * k + y * s, yz * k - x * s, zz * k + c,     0.0f,
        0.0f,           0.0f,           0.0f,           1.0f,
    };
    std::memcpy(out, m, sizeof m);
}

void Multiply(float* out, const float* a, const float* b) {
    // The product is built in r because out may be the same buffer as a or b: MMultiply and
    // MRotate evaluate their first matrix into out and then pass out as the target.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
        }
    }
    std::memcpy(out, r, sizeof r);
}

// V rotated about the axis by Rodrigues' formula, w of V.
void RotateVector(float* out, const float* v, const float* axis, float c, float s) {
    // The axis is taken as unit length, since nothing here normalises it as Rotation does. Turning
    // (0, 0, 1) about (0, 1, 0) with c = 0 and s = 1 makes d 0 and cross (1, 0, 0), so the result
    // is (1, 0, 0), the same direction of turn as in Rotation.
    const float d = Dot3(axis, v) * (1.0f - c);
    const float cross[3] = {axis[1] * v[2] - axis[2] * v[1], axis[2] * v[0] - axis[0] * v[2],
                            axis[0] * v[1] - axis[1] * v[0]};
    const float r[4] = {v[0] * c + axis[0] * d + cross[0] * s, v[1] * c + axis[1] * d + cross[1] * s,
                        v[2] * c + axis[2] * d + cross[2] * s, v[3]};
    std::memcpy(out, r, sizeof r);
}

// --- vectors ---------------------------------------------------------------------------------

const float* VCopy(ExprCursor& c, ExprContext x, float* out) {
    // The operand may return a reference that leaves out unwritten. Copying from the returned
    // pointer puts the value in out in either case, which SVector, SMatrix and MRows need, as they
    // ignore that pointer.
    Copy4(out, EvalVector(c, x, out));
    return out;
}
// Returns a pointer and leaves out untouched, so a caller must read the result through the
// returned pointer and not through its own buffer.
const float* VInline(ExprCursor& c, ExprContext, float*) { return Displaced(c); }
// The word is a byte offset into the context. The result refers to the context's own data, so
// nothing is copied.
const float* VVariable(ExprCursor& c, ExprContext x, float*) {
    return reinterpret_cast<const float*>(x + Word(c));
}
// The length is that of x, y and z, and w passes through undivided: (3, 0, 4, 7) has length 5 and
// becomes (0.6, 0, 0.8, 7).
const float* VNormalise(ExprCursor& c, ExprContext x, float* out) {
    const float* v = EvalVector(c, x, out);
    const float length = std::sqrt(Dot3(v, v));
    const float r[4] = {v[0] / length, v[1] / length, v[2] / length, v[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VAdd(ExprCursor& c, ExprContext x, float* out) {
    // The second operand has a buffer of its own because the first may already lie in out, and
    // evaluating both into out would overwrite it. The other operations with several operands
    // follow the same pattern.
    float t[4];
    const float* a = EvalVector(c, x, out);
    const float* b = EvalVector(c, x, t);
    const float r[4] = {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VSubtract(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* a = EvalVector(c, x, out);
    const float* b = EvalVector(c, x, t);
    const float r[4] = {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
// The stream holds a count, then a vector and its weight for every term. The flag decides whether
// the weight is a nested scalar expression or a literal word, and a wrong choice would leave the
// cursor out of step.
template <bool kScalarWeights>
const float* VWeightedSum(ExprCursor& c, ExprContext x, float* out) {
    const std::uint32_t n = Word(c);
    float sum[4] = {};
    float t[4];
    // A count of 0 is handled as 1, so at least one term is always read from the stream.
    for (std::uint32_t i = 0; i < (n > 1 ? n : 1); ++i) {
        const float* v = EvalVector(c, x, t);
        const float k = kScalarWeights ? EvalScalar(c, x) : Literal(c);
        if (i == 0) {
            // The first term is assigned and not added to the zeroes, which keeps the sign of a
            // negative zero: 0 + -0 would give +0.
            for (int j = 0; j < 4; ++j) sum[j] = v[j] * k;
        } else {
            for (int j = 0; j < 4; ++j) sum[j] += v[j] * k;
        }
    }
    std::memcpy(out, sum, sizeof sum);
    return out;
}
const float* VScale(ExprCursor& c, ExprContext x, float* out) {
    // All four components are scaled, w included, unlike VNormalise, which leaves w alone.
    const float* v = EvalVector(c, x, out);
    const float k = EvalScalar(c, x);
    const float r[4] = {v[0] * k, v[1] * k, v[2] * k, v[3] * k};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VScaleLiteral(ExprCursor& c, ExprContext x, float* out) {
    const float* v = EvalVector(c, x, out);
    const float k = Literal(c);
    const float r[4] = {v[0] * k, v[1] * k, v[2] * k, v[3] * k};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VCross(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* a = EvalVector(c, x, out);
    const float* b = EvalVector(c, x, t);
    // Every component needs two others of a, which may lie in out, so the result is finished in r
    // before out is written. The w is set to 0 whatever the operands hold.
    const float r[4] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], 0.0f};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VTransform(ExprCursor& c, ExprContext x, float* out) {
    float t[16];
    const float* v = EvalVector(c, x, out);
    const float* m = EvalMatrix(c, x, t);
    float r[4];
    // The vector is a row on the left of the matrix, so row 3 is added in proportion to w: a w of
    // 1 takes the translation and a w of 0 leaves it out.
    for (int j = 0; j < 4; ++j) r[j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + v[3] * m[12 + j];
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VProject(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* v1 = EvalVector(c, x, out);
    const float* v2 = EvalVector(c, x, t);
    // V2 is taken as unit length, as the dot product is not divided by its squared length.
    // Projecting (3, 4, 0) on (1, 0, 0) gives d = 3 and the result (3, 0, 0), with w from V1.
    const float d = Dot3(v1, v2);
    const float r[4] = {v2[0] * d, v2[1] * d, v2[2] * d, v1[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
// Projection onto (13) or rejection from (15) the line through V3 along V2.
template <bool kReject>
const float* VAboutPoint(ExprCursor& c, ExprContext x, float* out) {
    float t2[4];
    float t3[4];
    const float* v1 = EvalVector(c, x, out);
    const float* v2 = EvalVector(c, x, t2);
    const float* v3 = EvalVector(c, x, t3);
    // Working relative to V3 turns the line into one through the origin. With V1 = (5, 4, 0), V2 =
    // (1, 0, 0) and V3 = (2, 1, 0), d is (3, 3, 0) and k is 3, so projection gives (5, 1, 0) and
    // rejection (2, 4, 0).
    const float d[3] = {v1[0] - v3[0], v1[1] - v3[1], v1[2] - v3[2]};
    const float k = Dot3(d, v2);
    float r[4];
    for (int j = 0; j < 3; ++j) r[j] = kReject ? (d[j] - v2[j] * k) + v3[j] : v3[j] + v2[j] * k;
    // The w takes the same subtraction and addition as the other components, so rounding can make
    // it differ slightly from the w of V1.
    r[3] = (v1[3] - v3[3]) + v3[3];
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VReject(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* v1 = EvalVector(c, x, out);
    const float* v2 = EvalVector(c, x, t);
    // Takes away the part along V2 that VProject would return, again with V2 as a unit vector: (3,
    // 4, 0) against (1, 0, 0) leaves (0, 4, 0).
    const float d = Dot3(v1, v2);
    const float r[4] = {v1[0] - v2[0] * d, v1[1] - v2[1] * d, v1[2] - v2[2] * d, v1[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VComponentProduct(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* a = EvalVector(c, x, out);
    const float* b = EvalVector(c, x, t);
    const float r[4] = {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VRotate(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* v = EvalVector(c, x, out);
    const float* axis = EvalVector(c, x, t);
    float co = 1.0f;
    float s = 0.0f;
    // The pair comes last in the stream, after the vector and the axis. RotateVector may be given
    // v and out as the same buffer, since it completes its result before writing.
    EvalPair(c, x, &co, &s);
    RotateVector(out, v, axis, co, s);
    return out;
}
const float* VRotateAboutPoint(ExprCursor& c, ExprContext x, float* out) {
    float t2[4];
    float t3[4];
    const float* v1 = EvalVector(c, x, out);
    const float* axis = EvalVector(c, x, t2);
    const float* v3 = EvalVector(c, x, t3);
    float co = 1.0f;
    float s = 0.0f;
    EvalPair(c, x, &co, &s);
    // The difference includes w. RotateVector passes it through unturned, and the loop below adds
    // the w of the centre back along with the rest.
    const float d[4] = {v1[0] - v3[0], v1[1] - v3[1], v1[2] - v3[2], v1[3] - v3[3]};
    float r[4];
    RotateVector(r, d, axis, co, s);
    for (int j = 0; j < 4; ++j) r[j] += v3[j];
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* VComponents(ExprCursor& c, ExprContext x, float* out) {
    const float a = EvalScalar(c, x);
    const float b = EvalScalar(c, x);
    const float z = EvalScalar(c, x);
    // The last word is stored as w bit for bit, with no conversion from integer to float:
    // 0x3F800000 gives a w of 1.0.
    const std::uint32_t w = Word(c);
    out[0] = a;
    out[1] = b;
    out[2] = z;
    std::memcpy(out + 3, &w, sizeof w);
    return out;
}
const float* VPolar(ExprCursor& c, ExprContext x, float* out) {
    float c1 = 1.0f;
    float s1 = 0.0f;
    float c2 = 1.0f;
    float s2 = 0.0f;
    EvalPair(c, x, &c1, &s1);
    EvalPair(c, x, &c2, &s2);
    const float a = EvalScalar(c, x);
    const std::uint32_t w = Word(c);
    // The second pair is the angle from the y axis and the first the turn about it, starting from
    // z. With (c2, s2) = (1, 0) the result is (0, a, 0); with (0, 1) and (c1, s1) = (1, 0) it is
    // (0, 0, a).
    out[0] = a * s1 * s2;
    out[1] = a * c2;
    out[2] = a * c1 * s2;
    std::memcpy(out + 3, &w, sizeof w);
    return out;
}
const float* VCylinder(ExprCursor& c, ExprContext x, float* out) {
    float co = 1.0f;
    float s = 0.0f;
    EvalPair(c, x, &co, &s);
    // The height along y comes before the radius in the stream. A pair of c = 0 and s = 1, then 2
    // and 3, gives (3, 2, 0).
    const float b = EvalScalar(c, x);
    const float a = EvalScalar(c, x);
    const std::uint32_t w = Word(c);
    out[0] = a * s;
    out[1] = b;
    out[2] = a * co;
    std::memcpy(out + 3, &w, sizeof w);
    return out;
}
// The vector and matrix selections, as the scalar ones with values of their type.
template <bool kLimitExpressions, const float* (*kEval)(ExprCursor&, ExprContext, float*)>
const float* Select(ExprCursor& c, ExprContext x, float* out) {
    const float a = EvalScalar(c, x);
    // The chosen value is evaluated through a cursor of its own, so c stays where SelectedValue
    // left it, however many words the value takes up.
    ExprCursor value = SelectedValue<kLimitExpressions>(c, x, a);
    return kEval(value, x, out);
}
template <int kIndex>
const float* VRegister(ExprCursor&, ExprContext, float*) {
    // Returns the live register and no copy, so a statement evaluated before the caller reads the
    // pointer changes what it sees.
    return Registers() + 4 * kIndex;
}
const float* VStatement(ExprCursor& c, ExprContext x, float* out) {
    // The statement must run first, so that the vector after it can read the registers it has just
    // set.
    EvalStatement(c, x);
    return EvalVector(c, x, out);
}
const float* VSelfRelative(ExprCursor& c, ExprContext x, float* out) {
    // The new context applies to the nested expression alone. The cursor is shared, so the operand
    // is still read from the same stream and c ends up after it.
    const ExprContext inner = SelfRelative(x, Word(c));
    return EvalVector(c, inner, out);
}
// A vector source: its row of operations at +8 (a native pointer); the third writes the vector.
using VectorSourceOp = void (*)(const void* source, float* out);
const float* VSource(ExprCursor& c, ExprContext x, float* out) {
    const std::uint8_t* source = EvalObject(c, x);
    const VectorSourceOp* row = nullptr;
    // The pointer is copied out bytewise because source is a plain byte pointer, which avoids
    // reading it through an unrelated type.
    std::memcpy(&row, source + 8, sizeof row);
    row[2](source, out);
    return out;
}
const float* VPointerField(ExprCursor& c, ExprContext x, float* out) {
    const ExprContext inner = PointerField(x, Word(c));
    return EvalVector(c, inner, out);
}

// The opcode is the index into this array, so the order is part of the expression format:
// inserting or moving an entry changes the meaning of existing streams. VAboutPoint<false> must
// stay at 13, for example, and the registers at 24 to 35.
constexpr std::array<VectorOp, kVectorOpcodeCount> kVectorOps = {
    VCopy,           VInline,           VVariable,         VNormalise,
    VAdd,            VSubtract,         VWeightedSum<false>, VWeightedSum<true>,
    VScale,          VScaleLiteral,     VCross,            VTransform,
    VProject,        VAboutPoint<false>, VReject,          VAboutPoint<true>,
    VComponentProduct, VRotate,         VRotateAboutPoint, VComponents,
    VPolar,          VCylinder,         Select<false, EvalVector>, Select<true, EvalVector>,
    VRegister<0>,    VRegister<1>,      VRegister<2>,      VRegister<3>,
    VRegister<4>,    VRegister<5>,      VRegister<6>,      VRegister<7>,
    VRegister<8>,    VRegister<9>,      VRegister<10>,     VRegister<11>,
    VStatement,      VSelfRelative,     VSource,           VPointerField,
};

// --- matrices --------------------------------------------------------------------------------

const float* MCopy(ExprCursor& c, ExprContext x, float* out) {
    // Turns a reference into a copy in out, as VCopy does for vectors.
    Copy16(out, EvalMatrix(c, x, out));
    return out;
}
const float* MInline(ExprCursor& c, ExprContext, float*) { return Displaced(c); }
const float* MVariable(ExprCursor& c, ExprContext x, float*) {
    return reinterpret_cast<const float*>(x + Word(c));
}
const float* MIdentity(ExprCursor&, ExprContext, float* out) {
    const S_MATRIX identity = MatrixIdentity();
    std::memcpy(out, &identity, sizeof identity);
    return out;
}
const float* MMultiply(ExprCursor& c, ExprContext x, float* out) {
    float t[16];
    const float* a = EvalMatrix(c, x, out);
    const float* b = EvalMatrix(c, x, t);
    // With row vectors the first matrix in the stream acts first and the second after it.
    Multiply(out, a, b);
    return out;
}
const float* MScaleColumns(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* m = EvalMatrix(c, x, out);
    const float* v = EvalVector(c, x, t);
    float r[16];
    // Index i % 4 is the column, so this equals multiplying by a diagonal matrix on the right, and
    // the scale acts after m. The fourth column takes the w of v, whereas MDiagonal ignores w and
    // puts 1 there.
    for (int i = 0; i < 16; ++i) r[i] = m[i] * v[i % 4];
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* MRotate(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* m = EvalMatrix(c, x, out);
    const float* axis = EvalVector(c, x, t);
    float co = 1.0f;
    float s = 0.0f;
    EvalPair(c, x, &co, &s);
    float rotation[16];
    Rotation(rotation, axis, co, s);
    // The rotation stands on the right and so acts after m, which also turns the translation in
    // row 3 about the origin.
    Multiply(out, m, rotation);
    return out;
}
const float* MTranslate(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* m = EvalMatrix(c, x, out);
    const float* v = EvalVector(c, x, t);
    float r[16];
    for (int i = 0; i < 4; ++i) {
        // Equals m times a translation matrix, without the full product. A row with 0 in its
        // fourth column is unchanged, while a row 3 of (5, 0, 0, 1) moved by (1, 2, 3) becomes (6,
        // 2, 3, 1).
        for (int j = 0; j < 3; ++j) r[4 * i + j] = m[4 * i + j] + m[4 * i + 3] * v[j];
        r[4 * i + 3] = m[4 * i + 3];
    }
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* MDiagonal(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* v = EvalVector(c, x, t);
    const float r[16] = {v[0], 0, 0, 0, 0, v[1], 0, 0, 0, 0, v[2], 0, 0, 0, 0, 1.0f};
    std::memcpy(out, r, sizeof r);
    return out;
}
const float* MRotation(ExprCursor& c, ExprContext x, float* out) {
    float t[4];
    const float* axis = EvalVector(c, x, t);
    float co = 1.0f;
    float s = 0.0f;
    EvalPair(c, x, &co, &s);
    Rotation(out, axis, co, s);
    return out;
}
const float* MInverse(ExprCursor& c, ExprContext x, float* out) {
    const float* m = EvalMatrix(c, x, out);
    S_MATRIX in;
    S_MATRIX result;
    std::memcpy(&in, m, sizeof in);
    // The result starts with the bytes already in out, so if InvertAffine leaves it unwritten, the
    // copy back leaves out as it was.
    std::memcpy(&result, out, sizeof result);
    (void)InvertAffine(result, in);
    std::memcpy(out, &result, sizeof result);
    return out;
}
const float* MTranspose(ExprCursor& c, ExprContext x, float* out) {
    const float* m = EvalMatrix(c, x, out);
    // The matrix may lie in out, where swapping in place by this loop would overwrite elements
    // that are still to be read.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r[4 * j + i] = m[4 * i + j];
    }
    std::memcpy(out, r, sizeof r);
    return out;
}
// Each row evaluated into its own row of the buffer: a row that yields a reference leaves it.
const float* MRows(ExprCursor& c, ExprContext x, float* out) {
    for (int i = 0; i < 4; ++i) (void)EvalVector(c, x, out + 4 * i);
    return out;
}
template <int kIndex>
const float* MRegister(ExprCursor&, ExprContext, float*) {
    // Like VRegister, this hands out the register itself, which a later SMatrix can change.
    return MatrixRegister(kIndex);
}
const float* MStatement(ExprCursor& c, ExprContext x, float* out) {
    EvalStatement(c, x);
    return EvalMatrix(c, x, out);
}
const float* MSelfRelative(ExprCursor& c, ExprContext x, float* out) {
    const ExprContext inner = SelfRelative(x, Word(c));
    return EvalMatrix(c, inner, out);
}
const float* MPointerField(ExprCursor& c, ExprContext x, float* out) {
    const ExprContext inner = PointerField(x, Word(c));
    return EvalMatrix(c, inner, out);
}

// As with the vectors, the position is the opcode. Both Select entries share the vector template
// and differ in the evaluator they pass on.
constexpr std::array<MatrixOp, kMatrixOpcodeCount> kMatrixOps = {
    MCopy,        MInline,       MVariable,     MIdentity,    MMultiply,
    MScaleColumns, MRotate,      MTranslate,    MDiagonal,    MRotation,
    MInverse,     MTranspose,    MRows,         Select<false, EvalMatrix>, Select<true, EvalMatrix>,
    MRegister<0>, MRegister<1>,  MStatement,    MSelfRelative, MPointerField,
};

// --- angle pairs -----------------------------------------------------------------------------

void PWords(ExprCursor& c, ExprContext, float* co, float* s) {
    *co = Literal(c);
    *s = Literal(c);
}
void PAngle(ExprCursor& c, ExprContext x, float* co, float* s) {
    float a = EvalScalar(c, x);
    // Angles beyond one turn are reduced in double precision, and fmod keeps the sign: 7.0 becomes
    // about 0.7168 and -7.0 about -0.7168. Angles up to a full turn go to SinCos unchanged.
    if (std::fabs(a) > kTurn) a = static_cast<float>(std::fmod(static_cast<double>(a), 6.2831854820251465));
    SinCos(a, s, co);
}
void PBetween(ExprCursor& c, ExprContext x, float* co, float* s) {
    float t1[4];
    float t2[4];
    const float* a = EvalVector(c, x, t1);
    const float* b = EvalVector(c, x, t2);
    // One root covers both lengths, so neither vector has to be normalised: (1, 0, 0) and (0, 2,
    // 0) give a cosine of 0 and a sine of 1. The sine is the positive root, so the pair tells the
    // size of the angle but not its direction.
    const float cosine = Dot3(a, b) / std::sqrt(Dot3(a, a) * Dot3(b, b));
    *co = cosine;
    *s = std::sqrt(1.0f - cosine * cosine);
}
void PBetweenUnit(ExprCursor& c, ExprContext x, float* co, float* s) {
    float t1[4];
    float t2[4];
    const float* a = EvalVector(c, x, t1);
    const float* b = EvalVector(c, x, t2);
    // As PBetween but without dividing by the lengths, so both operands have to be unit vectors
    // for the dot product to be the cosine.
    const float cosine = Dot3(a, b);
    *co = cosine;
    *s = std::sqrt(1.0f - cosine * cosine);
}

constexpr std::array<PairOp, kPairOpcodeCount> kPairOps = {PWords, PAngle, PBetween, PBetweenUnit};

// --- statements ------------------------------------------------------------------------------

template <int kIndex>
void SVector(ExprCursor& c, ExprContext x) {
    (void)EvalVector(c, x, Register(kIndex));
}
// The returned pointer is dropped, so the register changes when the operation writes its buffer. A
// value that comes as a reference, such as MVariable, has to be wrapped in MCopy to reach it; the
// same holds for SVector and VCopy.
template <int kIndex>
void SMatrix(ExprCursor& c, ExprContext x) {
    (void)EvalMatrix(c, x, MatrixRegister(kIndex));
}

// Opcodes 0 to 3 set the vector registers and 4 and 5 the matrix registers, so the matrix index is
// the opcode less 4.
constexpr std::array<StatementOp, kStatementOpcodeCount> kStatementOps = {
    SVector<0>, SVector<1>, SVector<2>, SVector<3>, SMatrix<0>, SMatrix<1>,
};

// --- object references -----------------------------------------------------------------------

const std::uint8_t* RStored(ExprCursor& c, ExprContext x) { return PointerField(x, Word(c)); }
// Gives the address at the offset itself, where the entry before it goes through PointerField.
const std::uint8_t* RAddress(ExprCursor& c, ExprContext x) { return x + Word(c); }
// Changes the context and then evaluates a further object reference in it, so references can be
// chained. RSelfRelative is the end of such a chain and returns the place it reaches.
const std::uint8_t* RSelfRelativeContext(ExprCursor& c, ExprContext x) {
    const ExprContext inner = SelfRelative(x, Word(c));
    return EvalObject(c, inner);
}
const std::uint8_t* RPointerContext(ExprCursor& c, ExprContext x) {
    const ExprContext inner = PointerField(x, Word(c));
    return EvalObject(c, inner);
}
const std::uint8_t* RSelfRelative(ExprCursor& c, ExprContext x) { return SelfRelative(x, Word(c)); }

constexpr std::array<ObjectOp, kObjectOpcodeCount> kObjectOps = {
    RStored, RAddress, RSelfRelativeContext, RPointerContext, RSelfRelative,
};

}  // namespace

// The spans view constant arrays with static storage, so they stay valid for the whole run.
std::span<const VectorOp> VectorOpcodes() { return kVectorOps; }
std::span<const MatrixOp> MatrixOpcodes() { return kMatrixOps; }
std::span<const PairOp> PairOpcodes() { return kPairOps; }
std::span<const StatementOp> StatementOpcodes() { return kStatementOps; }
std::span<const ObjectOp> ObjectOpcodes() { return kObjectOps; }

// Reads the opcode and lets its operation take the operands from the same cursor, which nested
// calls move on in turn. The result is the returned pointer, which may be out, a register or
// context data, so out must not be assumed to hold it.
const float* EvalVector(ExprCursor& cursor, ExprContext context, float* out) {
    const std::uint32_t op = *cursor++;
    if (op >= kVectorOps.size()) {
        // An opcode beyond the table yields a zero vector. Just the opcode word has been consumed
        // by then, so any operands are still ahead of the cursor.
        std::fill_n(out, 4, 0.0f);
        return out;
    }
    return kVectorOps[op](cursor, context, out);
}

const float* EvalMatrix(ExprCursor& cursor, ExprContext context, float* out) {
    const std::uint32_t op = *cursor++;
    if (op >= kMatrixOps.size()) {
        // An unknown opcode gives all zeroes here, not the identity.
        std::fill_n(out, 16, 0.0f);
        return out;
    }
    return kMatrixOps[op](cursor, context, out);
}

// The result comes back through the two pointers, cosine first, and not as a reference like a
// vector or matrix.
void EvalPair(ExprCursor& cursor, ExprContext context, float* cosine, float* sine) {
    const std::uint32_t op = *cursor++;
    kPairOps[op](cursor, context, cosine, sine);
}

void EvalStatement(ExprCursor& cursor, ExprContext context) {
    const std::uint32_t op = *cursor++;
    kStatementOps[op](cursor, context);
}

const std::uint8_t* EvalObject(ExprCursor& cursor, ExprContext context) {
    const std::uint32_t op = *cursor++;
    return kObjectOps[op](cursor, context);
}

}  // namespace vhgl
