/*
 * Computes a scalar weight for a point by walking a tree of records in place. Each call dispatches
 * on the record's kind: combiners recurse into their children, and leaves turn a distance or a
 * scalar difference into a weight through an embedded falloff. Binding and updating copy values
 * from the source into the leaves, and evaluation reads only those stored values, so a tree must
 * be bound before it is evaluated and updated whenever the source changes. The stored row marks a
 * record as bound; evaluation itself does not use it. CheckWeightTerm establishes the ranges the
 * other functions index by without testing.
 */
#include "engine/effect/field_weight.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_expression.h"
#include "engine/effect/particle_values.h"

namespace vhgl {

namespace {

using Bytes = std::uint8_t*;
using CBytes = const std::uint8_t*;

std::uint32_t Kind(CBytes record) { return LoadWord(record + 4); }
// Copied bytewise because the slot is raw record memory, not a typed pointer object.
void StoreRow(Bytes record, const void* row) {
    std::memcpy(record + kBoundRow, &row, sizeof row);
}
const void* RowOf(CBytes record) {
    const void* row = nullptr;
    std::memcpy(&row, record + kBoundRow, sizeof row);
    return row;
}
void ClearRow(Bytes record) { std::memset(record + kBoundRow, 0, 8); }
// Table entries are offsets from the entry's own address, not from the term or the start of the
// table.
CBytes Child(CBytes term, std::uint32_t i) {
    CBytes entry = term + kCombinerTable + 4 * i;
    return entry + LoadOffset(entry);
}
Bytes Child(Bytes term, std::uint32_t i) { return const_cast<Bytes>(Child(static_cast<CBytes>(term), i)); }
std::uint32_t ChildCount(CBytes term) { return LoadWord(term + kCombinerCount); }
S_MATRIX ShapeMatrix(CBytes term) {
    S_MATRIX m{};
    std::memcpy(&m, term + kShapeMatrix, sizeof m);
    return m;
}

// --- falloffs -------------------------------------------------------------------------------

float A(CBytes f) { return LoadFloat(f + kFalloffA); }
float B(CBytes f) { return LoadFloat(f + kFalloffB); }
float Step(CBytes f, float x) { return x < A(f) ? 1.0f : 0.0f; }
// Falls from 1 at A to 0 at A + B. With A = 2 and B = 4, x = 3 gives 1 - 1/4 = 0.75. A zero B
// never reaches the division, since u is then not below B.
float Linear(CBytes f, float x) {
    if (x < A(f)) return 1.0f;
    const float u = x - A(f);
    return u < B(f) ? 1.0f - u / B(f) : 0.0f;
}
// B is the decay length: at x = A + B the weight is 1/e, about 0.37, and it approaches zero
// without a cutoff.
float Exponential(CBytes f, float x) { return x < A(f) ? 1.0f : std::exp(-(x - A(f)) / B(f)); }
float Smooth(CBytes f, float x) {
    if (x < A(f)) return 1.0f;
    const float u = x - A(f);
    // Written as a negated test so that a NaN distance also ends here with 0.
    if (!(u < B(f))) return 0.0f;
    // s runs from 1 down to 0, and the cubic has zero slope at both ends. With A = 2 and B = 4, x
    // = 3 gives s = 0.75 and a weight of 1.5 * 0.5625 = 0.84375.
    const float s = 1.0f - u / B(f);
    return (3.0f - 2.0f * s) * s * s;
}
// Half weight is reached at x = A + B: with A = 2 and B = 4, x = 6 gives 4 / 8.
float Inverse(CBytes f, float x) { return x < A(f) ? 1.0f : B(f) / (x - A(f) + B(f)); }
// The address of x serves as the whole expression context, so an expression may read just the four
// bytes at offset 0; CheckFalloff passes that size to its check.
float FalloffExpression(CBytes f, float x) { return EvaluateScalar(f + kFalloffExpression, &x); }
void FalloffNothing(Bytes) {}

// --- terms ----------------------------------------------------------------------------------

float Product(CBytes t, const S_VECTOR4& p) {
    const std::uint32_t n = ChildCount(t);
    float w = n > 0 ? EvaluateWeight(Child(t, 0), p) : 0.0f;
    // Stops at the first zero, as further factors could not change the result; cheap, often-zero
    // children are best placed first.
    for (std::uint32_t i = 1; i < n && w != 0.0f; ++i) w *= EvaluateWeight(Child(t, i), p);
    return w;
}
// Compares magnitudes but returns the signed value: children of 0.5 and -0.8 give -0.8. On a tie
// the earlier child wins.
float Largest(CBytes t, const S_VECTOR4& p) {
    const std::uint32_t n = ChildCount(t);
    float w = n > 0 ? EvaluateWeight(Child(t, 0), p) : 0.0f;
    for (std::uint32_t i = 1; i < n; ++i) {
        const float c = EvaluateWeight(Child(t, i), p);
        if (std::fabs(c) > std::fabs(w)) w = c;
    }
    return w;
}
float Smallest(CBytes t, const S_VECTOR4& p) {
    const std::uint32_t n = ChildCount(t);
    float w = n > 0 ? EvaluateWeight(Child(t, 0), p) : 0.0f;
    // Nothing has a smaller magnitude than zero, so the remaining children are skipped once it is
    // found.
    for (std::uint32_t i = 1; i < n && w != 0.0f; ++i) {
        const float c = EvaluateWeight(Child(t, i), p);
        if (std::fabs(c) < std::fabs(w)) w = c;
    }
    return w;
}
// Needs at least one child, because the sum is divided by the count; CheckWeightTerm rejects an
// empty combiner.
float Average(CBytes t, const S_VECTOR4& p) {
    const std::uint32_t n = ChildCount(t);
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) sum += EvaluateWeight(Child(t, i), p);
    return sum / static_cast<float>(n);
}
void CombinerUpdate(Bytes t, CBytes source) {
    for (std::uint32_t i = 0; i < ChildCount(t); ++i) UpdateWeight(Child(t, i), source);
}
void CombinerBind(Bytes t, CBytes source) {
    for (std::uint32_t i = 0; i < ChildCount(t); ++i) BindWeightTerm(Child(t, i), source);
}
void CombinerUnbind(Bytes t) {
    for (std::uint32_t i = 0; i < ChildCount(t); ++i) UnbindWeightTerm(Child(t, i));
}

// Does nothing when a row is already stored, so binding a term again refreshes its source values
// without binding the falloff twice.
void BindFalloff(Bytes f) {
    if (RowOf(f) != nullptr) return;
    g_FalloffOps[Kind(f)].bind(f);
    StoreRow(f, &g_FalloffOps[Kind(f)]);
}
void UnbindFalloff(Bytes f) {
    if (RowOf(f) != nullptr) g_FalloffOps[Kind(f)].unbind(f);
    ClearRow(f);
}

float PointEvaluate(CBytes t, const S_VECTOR4& p) {
    const S_VECTOR4 d = Sub4(p, Load4(t + kPointCentre));
    return EvaluateFalloff(t + kPointFalloff, std::sqrt(Dot3(d, d)));
}
// A source offset of zero or below means a fixed point, whose centre stays as PointBind set it.
// Otherwise the offset vector is added to the source's: (10, 0, 0) with offset (0, 2, 0) gives
// (10, 2, 0).
void PointUpdate(Bytes t, CBytes source) {
    const std::int32_t at = LoadOffset(t + kPointSource);
    if (at > 0) Store4(t + kPointCentre, Add4(Load4(source + at), Load4(t + kPointOffset)));
}
void PointBind(Bytes t, CBytes source) {
    if (LoadOffset(t + kPointSource) > 0) {
        PointUpdate(t, source);
    } else {
        std::memcpy(t + kPointCentre, t + kPointOffset, 16);
    }
    BindFalloff(t + kPointFalloff);
}
// Puts the centre back to the bare offset, so nothing taken from the source remains in the record.
void PointUnbind(Bytes t) {
    std::memcpy(t + kPointCentre, t + kPointOffset, 16);
    UnbindFalloff(t + kPointFalloff);
}

// Removes the part of d along the line and measures the rest, which requires a unit direction. For
// a line through the origin along Y, the point (3, 5, 4) leaves (3, 0, 4), a distance of 5.
float LineEvaluate(CBytes t, const S_VECTOR4& p) {
    const S_VECTOR4 d = Sub4(p, Load4(t + kShapePoint));
    const S_VECTOR4 dir = Load4(t + kShapeDirection);
    const float u = Dot3(d, dir);
    const S_VECTOR4 r{d.x - dir.x * u, d.y - dir.y * u, d.z - dir.z * u, 0.0f};
    return EvaluateFalloff(t + kShapeFalloff, std::sqrt(Dot3(r, r)));
}
// The distance is signed, so with A at zero or above, points behind the plane get full weight from
// the falloffs that return 1 below A. The direction must have unit length for it to be a true
// distance.
float PlaneEvaluate(CBytes t, const S_VECTOR4& p) {
    return EvaluateFalloff(t + kShapeFalloff, Dot3(Sub4(p, Load4(t + kShapePoint)), Load4(t + kShapeDirection)));
}
// Point and direction have separate sources, and either may be absent. The direction is only
// turned, since the matrix's translation must not affect it.
void ShapeUpdate(Bytes t, CBytes source) {
    const S_MATRIX m = ShapeMatrix(t);
    if (const std::int32_t at = LoadOffset(t + kShapePointSource); at > 0) {
        Store4(t + kShapePoint, Transform4(Load4(source + at), m));
    }
    if (const std::int32_t at = LoadOffset(t + kShapeDirectionSource); at > 0) {
        Store4(t + kShapeDirection, Turn3(Load4(source + at), m));
    }
}
// Byte 48 is the matrix's row 3, its translation, and byte 16 is row 1, the image of the Y axis.
// Without sources the shape thus sits at the matrix's origin and points along its Y axis.
void ShapeFromMatrix(Bytes t, bool point, bool direction) {
    if (point) std::memcpy(t + kShapePoint, t + kShapeMatrix + 48, 16);
    if (direction) std::memcpy(t + kShapeDirection, t + kShapeMatrix + 16, 16);
}
void ShapeBind(Bytes t, CBytes source) {
    ShapeUpdate(t, source);
    // These tests are the exact complement of those in ShapeUpdate, so each vector is filled from
    // one place: the source or the matrix.
    ShapeFromMatrix(t, LoadOffset(t + kShapePointSource) <= 0, LoadOffset(t + kShapeDirectionSource) <= 0);
    BindFalloff(t + kShapeFalloff);
}
void ShapeUnbind(Bytes t) {
    ShapeFromMatrix(t, true, true);
    UnbindFalloff(t + kShapeFalloff);
}

// The weight does not depend on the point, so ScalarUpdate works it out once and each evaluation
// just reads it back.
float ScalarEvaluate(CBytes t, const S_VECTOR4&) { return LoadFloat(t + kScalarWeight); }
void ScalarUpdate(Bytes t, CBytes source) {
    const float w = EvaluateFalloff(t + kScalarFalloff, std::fabs(LoadFloat(source + 16) - LoadFloat(t + kScalarReference)));
    std::memcpy(t + kScalarWeight, &w, sizeof w);
}
void ScalarBind(Bytes t, CBytes source) {
    BindFalloff(t + kScalarFalloff);
    ScalarUpdate(t, source);
}
void ScalarUnbind(Bytes t) { UnbindFalloff(t + kScalarFalloff); }

// The size a record of each kind needs (combiners: before their table).
constexpr std::uint32_t kTermBytes[kWeightTermKindCount] = {20, 20, 20, 20, 64, 128, 128, 32};
constexpr std::uint32_t kFalloffBytes = 24;

// The size test comes first, as the kind can be read only once the record is known to fit. Kind 5
// reaches past these 24 bytes, and its remainder is left to the expression checks.
bool CheckFalloff(CBytes begin, CBytes end, CBytes f) {
    if (end - f < static_cast<std::ptrdiff_t>(kFalloffBytes) || Kind(f) >= kFalloffKindCount) return false;
    if (Kind(f) != 5) return true;
    // The expression reads the one float it is given.
    return CheckParameterRecord(ExprType::kScalar, begin, end, f + 16) &&
           CheckExpression(ExprType::kScalar, begin, end, f + kFalloffExpression, nullptr, 4);
}
// Zero or negative means no source and passes. The sum is made in 64 bits so it cannot wrap: with
// 32 source bytes and a width of 16, offset 16 passes and 20 fails.
bool SourceInside(std::int32_t at, std::uint32_t width, std::uint32_t sourceBytes) {
    return at <= 0 || (at % 4 == 0 && std::uint64_t{static_cast<std::uint32_t>(at)} + width <= sourceBytes);
}

}  // namespace

// Indexed by kind. CheckWeightTerm relies on this order through its literal kinds: below 4 are
// combiners, 4 is the point and 7 the scalar.
const S_WEIGHT_TERM_OPS g_WeightTermOps[kWeightTermKindCount] = {
    {Product, CombinerUpdate, CombinerBind, CombinerUnbind},
    {Largest, CombinerUpdate, CombinerBind, CombinerUnbind},
    {Smallest, CombinerUpdate, CombinerBind, CombinerUnbind},
    {Average, CombinerUpdate, CombinerBind, CombinerUnbind},
    {PointEvaluate, PointUpdate, PointBind, PointUnbind},
    {LineEvaluate, ShapeUpdate, ShapeBind, ShapeUnbind},
    {PlaneEvaluate, ShapeUpdate, ShapeBind, ShapeUnbind},
    {ScalarEvaluate, ScalarUpdate, ScalarBind, ScalarUnbind},
};

const S_FALLOFF_OPS g_FalloffOps[kFalloffKindCount] = {
    {Step, FalloffNothing, FalloffNothing},        {Linear, FalloffNothing, FalloffNothing},
    {Exponential, FalloffNothing, FalloffNothing}, {Smooth, FalloffNothing, FalloffNothing},
    {Inverse, FalloffNothing, FalloffNothing},     {FalloffExpression, FalloffNothing, FalloffNothing},
};

void BindWeightTerm(std::uint8_t* term, const std::uint8_t* source) {
    const S_WEIGHT_TERM_OPS& row = g_WeightTermOps[Kind(term)];
    row.bind(term, source);
    StoreRow(term, &row);
}

// A term without a stored row is skipped along with its children, which makes a second unbind
// harmless.
void UnbindWeightTerm(std::uint8_t* term) {
    if (RowOf(term) == nullptr) return;
    g_WeightTermOps[Kind(term)].unbind(term);
    ClearRow(term);
}

float EvaluateWeight(const std::uint8_t* term, const S_VECTOR4& point) {
    return g_WeightTermOps[Kind(term)].evaluate(term, point);
}

void UpdateWeight(std::uint8_t* term, const std::uint8_t* source) { g_WeightTermOps[Kind(term)].update(term, source); }

float EvaluateFalloff(const std::uint8_t* falloff, float x) { return g_FalloffOps[Kind(falloff)].evaluate(falloff, x); }

bool CheckWeightTerm(const std::uint8_t* begin, const std::uint8_t* end, const std::uint8_t* term,
                     std::uint32_t sourceBytes, int depth) {
    // The 24 bytes cover the header and, for a combiner, the count and one table entry, so the
    // reads below stay inside. The depth also ends the recursion when children refer back to an
    // ancestor.
    if (depth <= 0 || term < begin || end - term < 24 || (term - begin) % 8 != 0) return false;
    const std::uint32_t kind = Kind(term);
    if (kind >= kWeightTermKindCount || end - term < static_cast<std::ptrdiff_t>(kTermBytes[kind])) return false;
    if (kind < 4) {
        const std::uint32_t n = ChildCount(term);
        // Dividing the space left, rather than multiplying n, keeps a huge count from overflowing.
        // With 32 bytes left, (32 - 20) / 4 allows three children.
        if (n == 0 || n > static_cast<std::uint32_t>((end - term - kCombinerTable) / 4)) return false;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t* entry = term + kCombinerTable + 4 * i;
            // Computed as a 64-bit position from begin, so an offset pointing outside is rejected
            // before a pointer is formed from it.
            const std::int64_t at = (entry - begin) + std::int64_t{LoadOffset(entry)};
            if (at < 0 || at >= end - begin || at == term - begin) return false;
            if (!CheckWeightTerm(begin, end, begin + at, sourceBytes, depth - 1)) return false;
        }
        return true;
    }
    if (kind == 4) {
        return SourceInside(LoadOffset(term + kPointSource), 16, sourceBytes) &&
               CheckFalloff(begin, end, term + kPointFalloff);
    }
    // ScalarUpdate reads a float at source byte 16, hence at least 20 source bytes.
    if (kind == 7) return sourceBytes >= 20 && CheckFalloff(begin, end, term + kScalarFalloff);
    return SourceInside(LoadOffset(term + kShapePointSource), 16, sourceBytes) &&
           SourceInside(LoadOffset(term + kShapeDirectionSource), 16, sourceBytes) &&
           CheckFalloff(begin, end, term + kShapeFalloff);
}

}  // namespace vhgl
