/*
 * Fills the fields of a new particle from the spawn request and rebuilds its world position or
 * matrix when it restarts. PlaceAtBirth and PlaceAtRestart pick a row of one table by variant, so
 * the fields a birth leaves behind match what the paired restart reads. Fields are reached through
 * the element's attribute offsets, and one the element lacks is skipped; ClearTimers uses fixed
 * offsets instead. Order matters at birth: StoreScaledTemplate moves the world matrix that
 * placement has written, and ScaleByFrame variants 2 and 3 copy scalars that StoreScaledTemplate
 * stores. Matrices act on row vectors, so in a product the left factor applies first and row 3 is
 * the translation.
 */
#include "engine/effect/placement_steps.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/particle_emitter.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// These index the same attribute table as the kSlot constants of particle_values.h, where some
// slots carry another name: 11 is kSlotAngularVelocity, 28 kSlotMass, 33 and 34 kSlotSizeOutA and
// B, 61 and 62 kSlotSizeInA and B. A change of meaning has to suit both sets of users.
constexpr int kWorldMatrix = 5;
constexpr int kPosition = 6;
constexpr int kUnframed = 7;
constexpr int kLocal = 9;
constexpr int kVelocity = 10;
constexpr int kOffset = 11;
constexpr int kPlacement = 12;
constexpr int kRateVector = 14;
constexpr int kDisplacement = 15;
constexpr int kAcceleration = 16;
constexpr int kBasis = 18;
constexpr int kParameterAField = 28;
constexpr int kFirstRateScalar = 33;
constexpr int kFirstFrameScale = 61;
// A set bit puts the factor 1 in place of the rate. This one covers the stored scalars, the rate
// vector and the acceleration; the displacement has its own bit below.
constexpr std::uint32_t kUnscaledByRate = 0x20000;
constexpr std::uint32_t kDisplacementUnscaled = 0x40000;

// A negative offset means the element does not carry the field; offset 0 is a valid field at the
// start of the particle.
std::uint8_t* Field(S_EFFECT_ELEMENT* e, std::uint8_t* p, int field) {
    const std::int32_t offset = e->Attribute(field);
    return offset >= 0 ? p + offset : nullptr;
}

// Leaves *out untouched when the field is absent, so the value the caller put there acts as the
// default: null in FrameOf, the identity in MatrixOf.
template <typename T>
bool Read(S_EFFECT_ELEMENT* e, std::uint8_t* p, int field, T* out) {
    const std::uint8_t* at = Field(e, p, field);
    if (at != nullptr) std::memcpy(out, at, sizeof *out);
    return at != nullptr;
}

template <typename T>
void Write(S_EFFECT_ELEMENT* e, std::uint8_t* p, int field, const T& v) {
    if (std::uint8_t* at = Field(e, p, field)) std::memcpy(at, &v, sizeof v);
}

// The frame a particle was born in, or null.
const S_ATTACH_FRAME* FrameOf(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    const S_ATTACH_FRAME* frame = nullptr;
    (void)Read(e, p, kSlotFrameRef, &frame);
    return frame;
}

// Without a frame the spawn position already counts as the world position.
S_VECTOR4 WorldPosition(const S_VECTOR4& position, const S_ATTACH_FRAME* frame) {
    return frame != nullptr ? Vec4Transform(position, frame->world) : position;
}

// Uses the rows at their full length, so a scaled matrix scales the vector too; row 3 is ignored.
S_VECTOR4 Rotate(const S_VECTOR4& v, const S_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], v.w};
}

// (v . r0, v . r1, v . r2) over x, y, z, the fourth component kept.
S_VECTOR4 Directions(const S_VECTOR4& v, const S_MATRIX& m) {
    // Dotting with the rows multiplies by the transpose, which undoes Rotate when the rows are
    // unit length and perpendicular. With r0 = (0, 1, 0) and r1 = (-1, 0, 0), Rotate takes (1, 0,
    // 0) to (0, 1, 0) and this takes it back to (1, 0, 0).
    auto dot = [&v](const float* r) { return v.x * r[0] + v.y * r[1] + v.z * r[2]; };
    return {dot(m.m[0]), dot(m.m[1]), dot(m.m[2]), v.w};
}

S_MATRIX WithRowThree(S_MATRIX m, const S_VECTOR4& row) {
    std::memcpy(m.m[3], &row, sizeof row);
    return m;
}

// A frame's rotation with the length of each row taken out.
S_MATRIX Unscaled(const S_MATRIX& m) {
    S_MATRIX out = m;
    for (int i = 0; i < 3; ++i) {
        // The row (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). The fourth column and row 3
        // stay as copied from m.
        const float length = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        for (int j = 0; j < 3; ++j) out.m[i][j] = m.m[i][j] / length;
    }
    return out;
}

// An absent field reads as the identity, which drops out of the products the callers build. The
// const_cast serves Field's signature; the element is not written.
S_MATRIX MatrixOf(const S_EFFECT_ELEMENT* e, std::uint8_t* p, int field) {
    S_MATRIX m = MatrixIdentity();
    (void)Read(const_cast<S_EFFECT_ELEMENT*>(e), p, field, &m);
    return m;
}

// The spawn rotation times M, at P.
S_MATRIX SpawnMatrix(const S_SPAWN_REQUEST& r) {
    const S_MATRIX rotation = r.emitter != nullptr ? GetSpawnRotation(r.emitter) : MatrixIdentity();
    // Row 3 is replaced after the multiplication, so any translation the product carried is
    // dropped and the matrix stands exactly at the spawn position. Both pointers are dereferenced
    // unchecked here; PlaceAtBirth has tested them.
    return WithRowThree(MatrixMultiply(rotation, *r.placement), *r.position);
}

// Slots 5 and 7 may share one offset. Writing them separately would then overwrite one matrix with
// the other, so callers skip the field 7 write.
bool HasSeparateUnframed(const S_EFFECT_ELEMENT* e) {
    return e->Attribute(kUnframed) >= 0 && e->Attribute(kUnframed) != e->Attribute(kWorldMatrix);
}

// Variants 10-15: the spawn rotation alone in field 7, the spawn matrix in the frame in field 5.
void SpawnWorld(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    // The rotation is kept without placement or frame because RestartSpawnWorld multiplies field
    // 12 back in, and the frame with it.
    if (HasSeparateUnframed(e)) {
        Write(e, p, kUnframed, r.emitter != nullptr ? GetSpawnRotation(r.emitter) : MatrixIdentity());
    }
    S_MATRIX x = SpawnMatrix(r);
    if (r.frame != nullptr) x = MatrixMultiply(x, r.frame->world);
    Write(e, p, kWorldMatrix, x);
}

// The placement and local fields of variants 5-7 (forms 0-2), and form 3: the placement alone.
void LocalPlacement(int form, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_MATRIX& m, const S_VECTOR4& at) {
    // Forms 0 to 2 split the spawn position so that local times placement gives it back. Form 0
    // puts all of it in the placement's row 3, leaving the local point at the origin.
    if (form == 0 || form == 3) {
        // Form 3 is the placement alone.
        Write(e, p, kPlacement, WithRowThree(m, at));
        if (form == 0) Write(e, p, kLocal, S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f});
    } else if (form == 1) {
        // The local point is taken relative to the placement's own translation. With unturned
        // axes, row 3 = (10, 0, 0) and at = (12, 0, 0, 1), d is (2, 0, 0, 1), and transforming it
        // by m returns 12. Scaling by at.w leaves a direction (w = 0) unshifted.
        const S_VECTOR4 d{at.x - at.w * m.m[3][0], at.y - at.w * m.m[3][1], at.z - at.w * m.m[3][2], at.w};
        Write(e, p, kPlacement, m);
        Write(e, p, kLocal, Directions(d, m));
    } else {
        // Form 2 drops the translation, so the local value carries the whole position, expressed
        // in the placement's axes.
        Write(e, p, kPlacement, WithRowThree(m, S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}));
        Write(e, p, kLocal, Directions(at, m));
    }
}

// Reads back what LocalPlacement has just stored, so it has to run after it. The frame's pose at
// birth is thereby fixed into field 12, and the matching restart must not apply the frame again.
void FramePlacement(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_ATTACH_FRAME* frame) {
    if (frame != nullptr) Write(e, p, kPlacement, MatrixMultiply(MatrixOf(e, p, kPlacement), frame->world));
}

// The rotation of m's upper 3 x 3 with every row made unit length.
S_MATRIX UnitRotation(const S_MATRIX& m) {
    S_MATRIX out = Unscaled(m);
    // StoreBasis transposes the result. A translation left in row 3 would end up in the fourth
    // column, so both are reset to those of a pure rotation.
    for (int i = 0; i < 3; ++i) out.m[i][3] = 0.0f;
    out.m[3][0] = out.m[3][1] = out.m[3][2] = 0.0f;
    out.m[3][3] = 1.0f;
    return out;
}

// A field of the template: past the gap it lies the gap's size lower. False when it would lie
// outside the template's record.
template <typename T>
bool TemplateField(const S_EFFECT_ELEMENT* e, int field, T* out) {
    // Widened to 64 bits so that the subtraction and the bounds test below cannot wrap.
    std::int64_t at = e->Attribute(field);
    if (at < 0) return false;
    // With a gap start of 100 and size of 16, offset 120 is read at 104, while offset 100 itself
    // is not moved.
    if (at > std::int64_t{e->word150[0]}) at -= e->word150[1];
    if (at < 0 || at + static_cast<std::int64_t>(sizeof(T)) > e->RecordSize()) return false;
    std::memcpy(out, e->Template() + at, sizeof *out);
    return true;
}

// Returns the factor to multiply by, not a scaled value.
float ScaledByRate(const S_EFFECT_ELEMENT* e, float rate) { return (e->elementFlags & kUnscaledByRate) != 0 ? 1.0f : rate; }

}  // namespace

namespace {

using Request = S_SPAWN_REQUEST;

// Variants 0 and 1: the world position, and for 1 the local one.
template <bool kLocalToo>
void BirthAtPoint(S_EFFECT_ELEMENT* e, std::uint8_t* p, const Request& r) {
    Write(e, p, kPosition, WorldPosition(*r.position, r.frame));
    if (kLocalToo) Write(e, p, kLocal, *r.position);
}
// Variants 2-7: the world position and the placement's local fields; 2-4 place the placement in
// the frame.
template <int kForm, bool kInFrame>
void BirthPlaced(S_EFFECT_ELEMENT* e, std::uint8_t* p, const Request& r) {
    Write(e, p, kPosition, WorldPosition(*r.position, r.frame));
    LocalPlacement(kForm, e, p, *r.placement, *r.position);
    if (kInFrame) FramePlacement(e, p, r.frame);
}
// Variant 8: the framed spawn matrix in field 5 and (beside it) in field 7.
void BirthFramedMatrix(S_EFFECT_ELEMENT* e, std::uint8_t* p, const Request& r) {
    S_MATRIX x = SpawnMatrix(r);
    if (r.frame != nullptr) x = MatrixMultiply(x, r.frame->world);
    Write(e, p, kWorldMatrix, x);
    // Both fields get the framed matrix, and the variant's restart does nothing, so the particle
    // keeps the pose the frame had at birth.
    if (HasSeparateUnframed(e)) Write(e, p, kUnframed, x);
}
// Variant 9: the spawn matrix in field 7, framed in field 5.
void BirthUnframedMatrix(S_EFFECT_ELEMENT* e, std::uint8_t* p, const Request& r) {
    const S_MATRIX x = SpawnMatrix(r);
    // Kept free of the frame so that RestartUnframed can apply the frame's later pose to it.
    Write(e, p, kUnframed, x);
    Write(e, p, kWorldMatrix, r.frame != nullptr ? MatrixMultiply(x, r.frame->world) : x);
}
// Variants 10-15: the spawn world, then the placement (form 3 alone, 1 with the local position, 2
// with the direction); 10-12 place it in the frame.
template <int kForm, bool kInFrame>
void BirthSpawnWorld(S_EFFECT_ELEMENT* e, std::uint8_t* p, const Request& r) {
    SpawnWorld(e, p, r);
    LocalPlacement(kForm, e, p, *r.placement, *r.position);
    if (kInFrame) FramePlacement(e, p, r.frame);
}

void RestartNothing(S_EFFECT_ELEMENT*, std::uint8_t*) {}
// A particle without a frame keeps the position it has: there is no pose to derive a new one from.
void RestartFromLocal(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    const S_ATTACH_FRAME* frame = FrameOf(e, p);
    S_VECTOR4 local{};
    if (frame != nullptr && Read(e, p, kLocal, &local)) Write(e, p, kPosition, Vec4Transform(local, frame->world));
}
// Field 6 from field 9 in field 12, then in the particle's frame for 5-7.
template <bool kInFrame>
void RestartPlaced(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    S_VECTOR4 local{};
    S_MATRIX placement{};
    // Both fields are needed; if either is absent the old position stays.
    if (!Read(e, p, kLocal, &local) || !Read(e, p, kPlacement, &placement)) return;
    const S_VECTOR4 placed = Vec4Transform(local, placement);
    Write(e, p, kPosition, kInFrame ? WorldPosition(placed, FrameOf(e, p)) : placed);
}
void RestartUnframed(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    if (const S_ATTACH_FRAME* frame = FrameOf(e, p)) {
        Write(e, p, kWorldMatrix, MatrixMultiply(MatrixOf(e, p, kUnframed), frame->world));
    }
}
// Field 5 from field 7 in field 12, then in the particle's frame for 13-15.
template <bool kInFrame>
void RestartSpawnWorld(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    S_MATRIX placement{};
    if (!Read(e, p, kPlacement, &placement)) return;
    // Rotation first, then placement, then the frame, the same order as at birth. Field 12 already
    // has the spawn position in row 3 for form 3, so the product lands there again.
    S_MATRIX x = MatrixMultiply(MatrixOf(e, p, kUnframed), placement);
    const S_ATTACH_FRAME* frame = FrameOf(e, p);
    if (kInFrame && frame != nullptr) x = MatrixMultiply(x, frame->world);
    Write(e, p, kWorldMatrix, x);
}

// Birth and restart are chosen together because the restart relies on which spaces the birth
// stored its values in.
struct S_PLACEMENT_VARIANT {
    void (*birth)(S_EFFECT_ELEMENT*, std::uint8_t*, const Request&);
    void (*restart)(S_EFFECT_ELEMENT*, std::uint8_t*);
    S_PLACEMENT_FIELDS fields;
};

constexpr S_PLACEMENT_FIELDS kPointFields{{kPosition, -1, -1, -1}};
constexpr S_PLACEMENT_FIELDS kLocalFields{{kPosition, kLocal, -1, -1}};
constexpr S_PLACEMENT_FIELDS kPlacedFields{{kPosition, kLocal, kPlacement, -1}};
constexpr S_PLACEMENT_FIELDS kMatrixFields{{kWorldMatrix, kUnframed, -1, -1}};
constexpr S_PLACEMENT_FIELDS kSpawnFields{{kWorldMatrix, kUnframed, kPlacement, -1}};
// This list fills all four entries and has no closing -1, so a reader must also stop after the
// fourth.
constexpr S_PLACEMENT_FIELDS kSpawnLocalFields{{kWorldMatrix, kUnframed, kPlacement, kLocal}};

// The row's position is the variant number. Where a placement is stored, the two kInFrame flags
// are opposite, so the frame enters once: variants 2-4 and 10-12 take it at birth and stay put,
// 5-7 and 13-15 take it at restart and follow the frame's current pose. Variant 6, for instance,
// stores form 1 unframed and frames it at restart.
constexpr S_PLACEMENT_VARIANT kPlacementVariants[kPlacementVariantCount] = {
    {BirthAtPoint<false>, RestartNothing, kPointFields},
    {BirthAtPoint<true>, RestartFromLocal, kLocalFields},
    {BirthPlaced<0, true>, RestartPlaced<false>, kPlacedFields},
    {BirthPlaced<1, true>, RestartPlaced<false>, kPlacedFields},
    {BirthPlaced<2, true>, RestartPlaced<false>, kPlacedFields},
    {BirthPlaced<0, false>, RestartPlaced<true>, kPlacedFields},
    {BirthPlaced<1, false>, RestartPlaced<true>, kPlacedFields},
    {BirthPlaced<2, false>, RestartPlaced<true>, kPlacedFields},
    {BirthFramedMatrix, RestartNothing, kMatrixFields},
    {BirthUnframedMatrix, RestartUnframed, kMatrixFields},
    {BirthSpawnWorld<3, true>, RestartSpawnWorld<false>, kSpawnFields},
    {BirthSpawnWorld<1, true>, RestartSpawnWorld<false>, kSpawnLocalFields},
    {BirthSpawnWorld<2, true>, RestartSpawnWorld<false>, kSpawnLocalFields},
    {BirthSpawnWorld<3, false>, RestartSpawnWorld<true>, kSpawnFields},
    {BirthSpawnWorld<1, false>, RestartSpawnWorld<true>, kSpawnLocalFields},
    {BirthSpawnWorld<2, false>, RestartSpawnWorld<true>, kSpawnLocalFields},
};

}  // namespace

void PlaceAtBirth(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    // The null tests here serve the whole table, so variants 0 and 1 also need a placement
    // although they do not use it. On failure the particle is left unwritten.
    if (r.position == nullptr || r.placement == nullptr || variant < 0 || variant >= kPlacementVariantCount) return;
    kPlacementVariants[variant].birth(e, p, r);
}

void PlaceAtRestart(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    if (variant >= 0 && variant < kPlacementVariantCount) kPlacementVariants[variant].restart(e, p);
}

void StartVelocity(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.emitter == nullptr || r.placement == nullptr || variant < 0 || variant > 2) return;
    S_VECTOR4 v = SampleDirection(r.emitter, *r.placement);
    // The frame's scale is kept here: with a first row of (2, 0, 0), the velocity (1, 0, 0)
    // becomes (2, 0, 0). Variant 1 skips the frame, and variant 2 expresses the vector in the
    // placement's axes instead.
    if (variant == 0 && r.frame != nullptr) v = Rotate(v, r.frame->world);
    if (variant == 2) v = Directions(v, *r.placement);
    Write(e, p, kVelocity, v);
}

void StartOffset(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.emitter == nullptr || r.placement == nullptr || variant < 0 || variant > 2) return;
    S_VECTOR4 o = SampleOffset(r.emitter);
    if (variant <= 1) o = Rotate(o, *r.placement);
    // Unlike the velocity, the offset takes the frame's turn without its scale. Variant 1 stops
    // after the placement and variant 2 stores the sample as drawn.
    if (variant == 0 && r.frame != nullptr) o = Rotate(o, Unscaled(r.frame->world));
    Write(e, p, kOffset, o);
}

void StoreScaledTemplate(int kind, int store, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    // Without an emitter the rate is 0, so scaled values are stored as zero unless their flag
    // replaces the rate by 1.
    const float rate = r.emitter != nullptr ? GetRate(r.emitter) : 0.0f;
    const float x = ScaledByRate(e, rate);
    // A store of 1 to 3 is a count of scalars from slot 33 on; 4 selects the vector instead, and
    // other values store nothing.
    if (store >= 1 && store <= 3) {
        for (int k = 0; k < store; ++k) {
            float v = 0.0f;
            if (TemplateField(e, kFirstRateScalar + k, &v)) Write(e, p, kFirstRateScalar + k, v * x);
        }
    } else if (store == 4) {
        S_VECTOR4 v{};
        if (TemplateField(e, kRateVector, &v)) Write(e, p, kRateVector, S_VECTOR4{v.x * x, v.y * x, v.z * x, v.w});
    }
    if (kind == 7 || kind == 9) {
        // The displacement, and the world matrix moved by it in its own axes.
        const float s = (e->elementFlags & kDisplacementUnscaled) != 0 ? 1.0f : rate;
        S_VECTOR4 d{};
        if (TemplateField(e, kDisplacement, &d)) {
            d = {d.x * s, d.y * s, d.z * s, d.w};
            Write(e, p, kDisplacement, d);
            S_MATRIX w{};
            if (Read(e, p, kWorldMatrix, &w)) {
                // The displacement runs along the matrix's own rows: with row 0 = (0, 1, 0), d =
                // (2, 0, 0) moves the translation (5, 5, 5) to (5, 7, 5).
                for (int j = 0; j < 3; ++j) w.m[3][j] += d.x * w.m[0][j] + d.y * w.m[1][j] + d.z * w.m[2][j];
                w.m[3][3] += d.w;
                Write(e, p, kWorldMatrix, w);
            }
        }
    }
    if (kind == 8 || kind == 9) {
        float c = 0.0f;
        // The particle's own value takes precedence over the emitter's parameter, even when it is
        // 0.
        if (!Read(e, p, kParameterAField, &c)) c = r.emitter != nullptr ? GetParameterA(r.emitter) : 0.0f;
        // The rate enters squared here, against once for the stored scalars: rate 2 and c 0.5 give
        // 2 x 2 x 0.5 = 2.
        if ((e->elementFlags & kUnscaledByRate) == 0) c = rate * rate * c;
        S_VECTOR4 a{};
        if (TemplateField(e, kAcceleration, &a)) Write(e, p, kAcceleration, S_VECTOR4{a.x * c, a.y * c, a.z * c, a.w});
    }
}

// The offsets are fixed by variant and not looked up, so the particle's record must reach 0xA4,
// 0x114 or 0xD0 bytes for variants 0, 1 and 2. The zero is 16 bits wide and leaves the bytes after
// it alone.
void ClearTimers(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    constexpr float kNone = -1.0f;
    constexpr std::uint16_t kZero = 0;
    if (variant == 0) {
        std::memcpy(p + 0x50, &kZero, sizeof kZero);
        std::memcpy(p + 0xA0, &kNone, sizeof kNone);
    } else if (variant == 1) {
        std::memcpy(p + 0x80, &kZero, sizeof kZero);
        std::memcpy(p + 0x110, &kNone, sizeof kNone);
    } else if (variant == 2) {
        // The node slot is an address: all of it.
        std::memcpy(p + 0xC8, reinterpret_cast<const std::uint8_t*>(e) + 0x238, 8);
    }
}

void ScaleByFrame(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (variant <= 1) {
        if (r.frame == nullptr) return;
        // Scales slot 61 by the length of the frame's row 0 and, for variant 1, slot 62 by that of
        // row 1. A row (3, 0, 4) turns 2 into 10. The values are changed in place, so a second
        // call would scale them again.
        for (int k = 0; k <= variant; ++k) {
            float v = 0.0f;
            if (!Read(e, p, kFirstFrameScale + k, &v)) continue;
            const float* row = r.frame->world.m[k];
            Write(e, p, kFirstFrameScale + k, v * std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]));
        }
    } else if (variant <= 3) {
        // Variants 2 and 3 copy one or two scalars from slot 33 on to slot 61 on and ignore the
        // frame.
        for (int k = 0; k <= variant - 2; ++k) {
            float v = 0.0f;
            if (Read(e, p, kFirstRateScalar + k, &v)) Write(e, p, kFirstFrameScale + k, v);
        }
    }
}

void StoreBasis(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.placement == nullptr) return;
    S_MATRIX b = UnitRotation(*r.placement);
    if (variant == 0 && r.frame != nullptr) b = MatrixMultiply(b, UnitRotation(r.frame->world));
    // For unit, perpendicular rows the transpose is the inverse, so field 18 turns world
    // directions into the particle's axes; for variant 1 the frame is left out.
    Write(e, p, kBasis, MatrixTranspose(b));
}

S_PLACEMENT_FIELDS PlacementFields(int variant) {
    if (variant < 0 || variant >= kPlacementVariantCount) return {{-1, -1, -1, -1}};
    return kPlacementVariants[variant].fields;
}

}  // namespace vhgl
