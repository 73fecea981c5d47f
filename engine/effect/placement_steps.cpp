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

constexpr int kPosition = 6;
constexpr int kLocal = 9;
constexpr int kVelocity = 10;
constexpr int kOffset = 11;
constexpr int kPlacement = 12;

std::uint8_t* Field(S_EFFECT_ELEMENT* e, std::uint8_t* p, int field) {
    const std::int32_t offset = e->Attribute(field);
    return offset >= 0 ? p + offset : nullptr;
}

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

S_VECTOR4 WorldPosition(const S_VECTOR4& position, const S_ATTACH_FRAME* frame) {
    return frame != nullptr ? Vec4Transform(position, frame->world) : position;
}

S_VECTOR4 Rotate(const S_VECTOR4& v, const S_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], v.w};
}

// (v . r0, v . r1, v . r2) over x, y, z, the fourth component kept.
S_VECTOR4 Directions(const S_VECTOR4& v, const S_MATRIX& m) {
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
        const float length = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        for (int j = 0; j < 3; ++j) out.m[i][j] = m.m[i][j] / length;
    }
    return out;
}

}  // namespace

void PlaceAtBirth(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.position == nullptr || r.placement == nullptr) return;
    const S_VECTOR4& at = *r.position;
    const S_MATRIX& m = *r.placement;
    switch (variant) {
        case 0:
        case 1:
        case 5:
        case 6:
        case 7:
            Write(e, p, kPosition, WorldPosition(at, r.frame));
            break;
        default:
            return;  // the matrix variants
    }
    switch (variant) {
        case 1:
            Write(e, p, kLocal, at);
            break;
        case 5:
            Write(e, p, kLocal, S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f});
            Write(e, p, kPlacement, WithRowThree(m, at));
            break;
        case 6: {
            const S_VECTOR4 t{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
            const S_VECTOR4 d{at.x - at.w * t.x, at.y - at.w * t.y, at.z - at.w * t.z, at.w};
            Write(e, p, kPlacement, m);
            Write(e, p, kLocal, Directions(d, m));
            break;
        }
        case 7:
            Write(e, p, kPlacement, WithRowThree(m, S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}));
            Write(e, p, kLocal, Directions(at, m));
            break;
        default:
            break;
    }
}

void PlaceAtRestart(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    const S_ATTACH_FRAME* frame = FrameOf(e, p);
    S_VECTOR4 local{};
    S_MATRIX placement{};
    if (variant == 1) {
        if (frame != nullptr && Read(e, p, kLocal, &local)) Write(e, p, kPosition, Vec4Transform(local, frame->world));
    } else if (variant >= 5 && variant <= 7) {
        if (!Read(e, p, kLocal, &local) || !Read(e, p, kPlacement, &placement)) return;
        Write(e, p, kPosition, WorldPosition(Vec4Transform(local, placement), frame));
    }
}

void StartVelocity(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.emitter == nullptr || r.placement == nullptr || variant < 0 || variant > 2) return;
    S_VECTOR4 v = SampleDirection(r.emitter, *r.placement);
    if (variant == 0 && r.frame != nullptr) v = Rotate(v, r.frame->world);
    if (variant == 2) v = Directions(v, *r.placement);
    Write(e, p, kVelocity, v);
}

void StartOffset(int variant, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.emitter == nullptr || r.placement == nullptr || variant < 0 || variant > 2) return;
    S_VECTOR4 o = SampleOffset(r.emitter);
    if (variant <= 1) o = Rotate(o, *r.placement);
    if (variant == 0 && r.frame != nullptr) o = Rotate(o, Unscaled(r.frame->world));
    Write(e, p, kOffset, o);
}

S_PLACEMENT_FIELDS PlacementFields(int variant) {
    switch (variant) {
        case 0:
            return {{kPosition, -1, -1}};
        case 1:
            return {{kPosition, kLocal, -1}};
        case 5:
        case 6:
        case 7:
            return {{kPosition, kLocal, kPlacement}};
        default:
            return {{-1, -1, -1}};
    }
}

}  // namespace vhgl
