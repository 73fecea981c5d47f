/*
 * Records, steps, culls, binds and load-checks the trails that particles leave. Each particle
 * record holds a ring of points; a step ages them, inserts new ones at fixed time intervals on a
 * curve from the newest point to the present position, pulls in the oldest and may smooth the
 * whole. Culling registers the draw item inside the record, and the callback stored there by the
 * binding reads the same ring back. The recording depends on the limits the load check sets for
 * ring length, segment time and record size.
 */
#include "engine/effect/trail_element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/key_spline.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/self_offset.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_vector.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;

constexpr float kTrailEpsilon = 1.1920929e-5f;
constexpr float kKeyLimit = 0.9988079f;
constexpr float kNearFactor = 1.0000119f;

using trail::V4;
using trail::Load;
using trail::Store;
using trail::Dot3;
using trail::Cross;

// Where a kind keeps its fields: kinds 4 and 5 record one edge, kind 6 two.
struct S_TRAIL_LAYOUT {
    // Byte offsets from the start of the particle record, except stride, the bytes per point, and
    // edges, their number. The index of the oldest point is the byte after head.
    std::uint32_t head, frameBytes, colour, fade, width, velocity, second, ring, stride, edges, frameBlock, age;
};
constexpr S_TRAIL_LAYOUT kTrail{0x50, 0x52, 0x54, 0x58, 0x5C, 0x70, 0x80, kTrailRing, kTrailPointSize, 1, 0x60, 0x6C};
constexpr S_TRAIL_LAYOUT kRibbon{0x80, 0x82, 0x84, 0x88, 0x8C, 0xB0, 0xD0, kRibbonRing, kRibbonPointSize, 2, 0xA0, 0xAC};

const S_TRAIL_LAYOUT& LayoutOf(const E* e) { return e->kind == EK_RIBBON_TRAIL ? kRibbon : kTrail; }

std::uint16_t TrailFlagsOf(const E* e) { return Load<std::uint16_t>(reinterpret_cast<const std::uint8_t*>(e) + kTrailFlags); }
std::uint32_t LengthOf(const E* e) { return Load<std::uint16_t>(reinterpret_cast<const std::uint8_t*>(e) + kTrailLength); }
float TailFloat(const E* e, std::uint32_t at) { return Load<float>(reinterpret_cast<const std::uint8_t*>(e) + at); }

// One point of the ring: its edges, then age, fade level, colour and key flag.
struct Point {
    std::uint8_t* at;
    std::uint32_t edges;
    [[nodiscard]] V4 Edge(std::uint32_t i) const { return Load<V4>(at + 16 * i); }
    void SetEdge(std::uint32_t i, V4 v) const { Store(at + 16 * i, v); }
    [[nodiscard]] std::uint8_t* Meta() const { return at + 16 * edges; }
    [[nodiscard]] float Age() const { return Load<float>(Meta()); }
    void SetAge(float a) const { Store(Meta(), a); }
    [[nodiscard]] float Fade() const { return Load<float>(Meta() + 4); }
    void SetFade(float f) const { Store(Meta() + 4, f); }
    [[nodiscard]] std::uint32_t Colour() const { return Load<std::uint32_t>(Meta() + 8); }
    void SetColour(std::uint32_t c) const { Store(Meta() + 8, c); }
    [[nodiscard]] std::uint32_t Key() const { return Load<std::uint32_t>(Meta() + 12); }
    void SetKey(std::uint32_t k) const { Store(Meta() + 12, k); }
};

// A particle's ring: N points, the newest at the head, the oldest at the tail, in ring order.
struct Ring {
    std::uint8_t* particle;
    const S_TRAIL_LAYOUT& l;
    std::uint32_t n;
    // The indices as kept, read inside the ring whatever an operator wrote there.
    [[nodiscard]] std::uint32_t Head() const { return particle[l.head] % n; }
    [[nodiscard]] std::uint32_t Tail() const { return particle[l.head + 1] % n; }
    void SetHead(std::uint32_t i) const { particle[l.head] = static_cast<std::uint8_t>(i); }
    void SetTail(std::uint32_t i) const { particle[l.head + 1] = static_cast<std::uint8_t>(i); }
    [[nodiscard]] Point At(std::uint32_t i) const { return {particle + l.ring + l.stride * i, l.edges}; }
    [[nodiscard]] std::uint32_t Older(std::uint32_t i) const { return (i + 1) % n; }
    // New points go in front of the head, toward lower slots; adding n first keeps the unsigned
    // step from wrapping, so slot 0 of 8 leads to 7.
    [[nodiscard]] std::uint32_t Newer(std::uint32_t i) const { return (i + n - 1) % n; }
    // At least 1, so the indices cannot show an empty ring; RecordTrail tells it by a negative age
    // in slot 0.
    [[nodiscard]] std::uint32_t InUse() const { return (Tail() + n - Head()) % n + 1; }
};

// The particle's present edges: its position (with the half-width as the fourth coordinate for
// kinds 4 and 5), and for kind 6 the position moved along the edge axis by the ribbon width.
V4 PresentEdge(const E* e, const std::uint8_t* p, std::uint32_t edge) {
    // For these kinds the fourth coordinate, at 0x4C, holds the half-width only while RecordTrail
    // runs, which sets it back to 1 afterwards.
    if (e->kind != EK_RIBBON_TRAIL) return Load<V4>(p + 0x40);
    const V4 position = Load<V4>(p + 0x70);
    if (edge == 0) return position;
    return position + Load<V4>(p + 0x50) * Load<float>(p + 0x8C);
}

// Rounds to nearest: fade 0.5 with c 1 gives 128. The negated test sends NaN to 0 as well.
std::uint8_t AlphaOfFade(float fade, float c) {
    const float a = fade * c * 255.0f + 0.5f;
    if (!(a > 0.0f)) return 0;
    return a >= 255.0f ? 255 : static_cast<std::uint8_t>(a);
}

// The alpha comes from the point's fade level, so that has to be set first; the alpha of the
// colour passed in is dropped.
void SetPointColour(const Point& q, std::uint32_t colour, float c) {
    q.SetColour((colour & 0xFFFFFFu) | std::uint32_t{AlphaOfFade(q.Fade(), c)} << 24);
}

// A ring point filled at an age from its edges.
void FillPoint(const Point& q, const V4* edges, float age, float f, float r, std::uint32_t colour, float c,
               std::uint32_t key) {
    for (std::uint32_t i = 0; i < q.edges; ++i) q.SetEdge(i, edges[i]);
    q.SetAge(age);
    q.SetFade(f / (age * r + 1.0f));
    SetPointColour(q, colour, c);
    q.SetKey(key);
}

// Step 5 of the recording: every point re-placed on a spline through the key points, the present
// position standing first, by its age between the keys around it.
void SmoothRing(const Ring& ring, const V4* present) {
    const std::uint32_t used = ring.InUse();
    std::uint32_t keys = 0;
    for (std::uint32_t i = ring.Head(), k = 0; k < used; ++k, i = ring.Older(i)) keys += ring.At(i).Key() != 0 ? 1 : 0;
    // With fewer than two keys no spline is fitted, and with every point a key there is nothing
    // between them to move.
    if (keys < 2 || keys == used) return;
    const std::uint32_t splineKeys = keys + 1;
    // One key more than the longest ring, as the present position is the first key at age 0.
    alignas(16) std::array<std::uint8_t, KeySplineSize(kMaxTrailLength + 1)> block;
    std::array<float, kMaxTrailLength + 1> keyAges{};
    for (std::uint32_t edge = 0; edge < ring.l.edges; ++edge) {
        InitKeySpline(block.data(), splineKeys);
        SetKey(block.data(), 0, &present[edge].x);
        keyAges[0] = 0.0f;
        std::uint32_t j = 1;
        for (std::uint32_t i = ring.Head(), k = 0; k < used; ++k, i = ring.Older(i)) {
            const Point q = ring.At(i);
            if (q.Key() == 0) continue;
            const V4 v = q.Edge(edge);
            SetKey(block.data(), j, &v.x);
            keyAges[j++] = q.Age();
        }
        SolveKeySpline(block.data());
        // The walk goes from new to old, so ages rise and seg only has to move forward.
        std::uint32_t seg = 0;
        for (std::uint32_t i = ring.Head(), k = 0; k < used; ++k, i = ring.Older(i)) {
            const Point q = ring.At(i);
            const float a = q.Age();
            while (seg + 2 < splineKeys && a > keyAges[seg + 1]) ++seg;
            const float span = keyAges[seg + 1] - keyAges[seg];
            // With key ages 0, 0.1 and 0.3, a point of age 0.2 falls in segment 1 at (0.2 - 0.1) /
            // 0.2 = 0.5. Keys of equal age give 0 instead of a division by zero.
            float x = span > 0.0f ? (a - keyAges[seg]) / span : 0.0f;
            x = std::clamp(x, 0.0f, 1.0f);
            V4 v{};
            EvalKeySegment(block.data(), &v.x, seg, x);
            q.SetEdge(edge, v);
        }
    }
}

}  // namespace

const S_TEXTURE_FRAMES* TrailAnimation(const E* e) {
    // The line kind has no trail animation. For the others the link is an offset counted from the
    // field's own address, as CheckTrailTail also reads it.
    if (e->kind != EK_FACING_TRAIL && e->kind != EK_RIBBON_TRAIL) return nullptr;
    return FollowOffset<const S_TEXTURE_FRAMES>(
        *reinterpret_cast<const std::int32_t*>(reinterpret_cast<const std::uint8_t*>(e) + kTrailAnimation));
}

// Advances the ring by dt. The order matters: the newest point's age after ageing decides how many
// points are inserted, trimming needs the tail the inserts leave, and smoothing works on the
// trimmed ages.
void RecordTrail(E* e, P p, float dt) {
    const S_TRAIL_LAYOUT& l = LayoutOf(e);
    const std::uint32_t n = LengthOf(e);
    if (n == 0) return;
    const Ring ring{p, l, n};
    const std::uint16_t flags = TrailFlagsOf(e);
    const float d = TailFloat(e, kTrailSegmentTime);
    const float r = TailFloat(e, kTrailWidthFade);
    const float k = TailFloat(e, kTrailStiffness);
    const S_PARTICLE_BLOCK* owner = e->Owner();
    // The effect's fade enters only the alpha bytes, not the stored fade levels, so it does not
    // compound from step to step.
    const float c = (flags & kTrailFadeWithEffect) != 0 && owner != nullptr ? owner->fadeLevel : 1.0f;
    const float f = Load<float>(p + l.fade);
    const std::uint32_t colour = Load<std::uint32_t>(p + l.colour);
    const bool ribbon = e->kind == EK_RIBBON_TRAIL;
    // The half-width rides along as the fourth coordinate of the points kinds 4 and 5 insert.
    if (!ribbon) Store(p + 0x4C, Load<float>(p + l.width));
    V4 present[2];
    for (std::uint32_t i = 0; i < l.edges; ++i) present[i] = PresentEdge(e, p, i);
    const Point first = ring.At(0);
    // A ring not yet begun has both indices 0 and a negative age in the first slot. Its first
    // point is filled as a key at age dt.
    if (ring.Head() == 0 && ring.Tail() == 0 && first.Age() < 0.0f) {
        FillPoint(first, present, dt, f, r, colour, c, 1);
    } else {
        // Every point in use ages once, the newest to the oldest.
        const float divisor = dt * r + 1.0f;
        const std::uint32_t used = ring.InUse();
        for (std::uint32_t i = ring.Head(), m = 0; m < used; ++m, i = ring.Older(i)) {
            const Point q = ring.At(i);
            q.SetAge(q.Age() + dt);
            q.SetFade(q.Fade() / divisor);
            SetPointColour(q, q.Colour(), c);
        }
    }
    const Point newest = ring.At(ring.Head());
    const float t = newest.Age();
    if (d > 0.0f && t > d) {
        const float count = std::floor(t / d);
        // Compared as a float before the cast, since a long dt can give a count no integer holds.
        // With n 4 and count 10, 4 points are written and 6 skipped: the first lies at 7 d, the
        // last at 10 d.
        const std::uint32_t inserted = count < static_cast<float>(n) ? static_cast<std::uint32_t>(count) : n;
        // Past a whole ring the earlier points would be overwritten: only the last N are written.
        const float skipped = count - static_cast<float>(inserted);
        // With a single point there is no earlier curve to continue, so the new points lie on a
        // straight line to the present position.
        const bool line = ring.Head() == ring.Tail();
        V4 base[2], v0[2], u[2], x[2];
        for (std::uint32_t edge = 0; edge < l.edges; ++edge) {
            // Copied out because the inserts can go round the ring and overwrite this slot.
            const V4 kp = newest.Edge(edge);
            const V4 pk = present[edge] - kp;
            const std::uint32_t vAt = l.velocity + 16 * edge, sAt = l.second + 16 * edge;
            base[edge] = kp;
            if (line) {
                v0[edge] = pk * (1.0f / t);
                u[edge] = x[edge] = V4{};
                Store(p + vAt, v0[edge]);
                Store(p + sAt, V4{});
                continue;
            }
            v0[edge] = Load<V4>(p + vAt);
            const V4 a0 = Load<V4>(p + sAt);
            const V4 m = pk * (1.0f / t);
            const V4 u0 = v0[edge] - m;
            const float back = t - dt;
            // How far the present position lies from where the kept motion, carried on for t - dt,
            // would have put it.
            const V4 q = pk - (v0[edge] + a0 * (back / 2.0f)) * back;
            const float qq = Dot3(q, q) / (t * t);
            // When that miss is zero, lambda is 1 / t^2 and the curve arrives with the mean
            // velocity m. A miss that is large against the stiffness term takes lambda toward 0,
            // which leaves a parabola.
            const float lambda = (1.0f - qq / (Dot3(u0, u0) * k + qq + kTrailEpsilon)) / (t * t);
            x[edge] = u0 * lambda;
            // Chosen so that the curve meets the present position at s = t: v0 t + u t^2 + x t^3
            // comes to m t, which is pk.
            u[edge] = u0 * (-1.0f / t) - x[edge] * t;
            const float span = count * d;
            // The slope of the cubic at the last inserted point, so that the next curve leaves it
            // in the direction this one arrived.
            Store(p + vAt, v0[edge] + u[edge] * (2.0f * span) + x[edge] * (3.0f * span * span));
            Store(p + sAt, u[edge] * 2.0f + x[edge] * (3.0f * span));
        }
        for (std::uint32_t i = 1; i <= inserted; ++i) {
            // With d 0.1 and t 0.25 two points are written, at s 0.1 and 0.2, and their ages are
            // 0.15 and 0.05.
            const float s = (skipped + static_cast<float>(i)) * d;
            const float age = t - s;
            V4 at[2];
            for (std::uint32_t edge = 0; edge < l.edges; ++edge) {
                at[edge] = line ? present[edge] - v0[edge] * age
                                : base[edge] + v0[edge] * s + u[edge] * (s * s) + x[edge] * (s * s * s);
            }
            const std::uint32_t head = ring.Newer(ring.Head());
            // A full ring gives up its oldest point: with n 4, head 1 and tail 0, the head goes to
            // 0 and the tail to 3.
            if (head == ring.Tail()) ring.SetTail(ring.Newer(ring.Tail()));
            ring.SetHead(head);
            FillPoint(ring.At(head), at, age, f, r, colour, c, !line && i == inserted ? 1 : 0);
        }
        // The smoothing needs the oldest point as a key, or points beyond the last key would all
        // be held at that key's place.
        ring.At(ring.Tail()).SetKey(1);
    }
    if (!ribbon) Store(p + 0x4C, 1.0f);
    // Trimming: the oldest point is pulled in to the ring's span.
    const float span = static_cast<float>(n - 1) * d;
    const Point tail = ring.At(ring.Tail());
    if (tail.Age() > span) {
        if (ring.Tail() != ring.Head()) {
            const Point next = ring.At(ring.Newer(ring.Tail()));
            const float an = next.Age();
            for (std::uint32_t edge = 0; edge < l.edges; ++edge) {
                if (span > an) {
                    // With n 5 and d 0.1 the span is 0.4; a tail of age 0.45 behind a point of
                    // 0.35 gives w 0.5 and moves halfway toward it. The divisor is above zero, as
                    // the tail's age exceeds span and span exceeds an.
                    const float w = (span - an) / (tail.Age() - an);
                    tail.SetEdge(edge, next.Edge(edge) + (tail.Edge(edge) - next.Edge(edge)) * w);
                } else {
                    tail.SetEdge(edge, next.Edge(edge));
                }
            }
        }
        tail.SetAge(span);
    }
    if ((flags & kTrailSmoothed) != 0) SmoothRing(ring, present);
    // The size counts from the start of the record, so a wrapped ring needs all its slots. For a
    // one-edge ring of 8, slot 0 alone gives 32 + 112 = 144; the first insert puts the head at 7,
    // and the size becomes 256 + 112 = 368.
    const std::uint32_t slots = ring.Tail() < ring.Head() ? n : ring.Tail() + 1;
    const std::uint32_t size = ribbon ? 48 * slots + 208 : 32 * slots + 112;
    Store(p + 0x24, size);
}

void StepTrailTail(E* e, P p, float dt) {
    if (e->kind != EK_LINE_TRAIL) {
        if (const S_TEXTURE_FRAMES* second = TrailAnimation(e)) {
            const S_TRAIL_LAYOUT& l = LayoutOf(e);
            const float age = Load<float>(p + l.age);
            const float life = Load<float>(p + l.age - 4);
            const float v = FrameModeOps(second).computeFrame(second, static_cast<float>(p[l.frameBytes + 1]),
                                                              p[l.frameBytes], age, life);
            // Kept as a byte, so the fraction is dropped each step; NaN or a value outside the
            // byte's range gives frame 0.
            p[l.frameBytes + 1] = v > 0.0f && v < 256.0f ? static_cast<std::uint8_t>(v) : 0;
        }
    }
    RecordTrail(e, p, dt);
}

// --- culling --------------------------------------------------------------------------------

void CullTrails(E* e, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    const S_TRAIL_LAYOUT& l = LayoutOf(e);
    const std::uint32_t n = LengthOf(e);
    const S_MATRIX cull = camera->cull;
    const S_MATRIX& proj = camera->projection;
    S_CAMERA view;
    std::memcpy(&view, camera->cameraFields, sizeof view);
    const float nearKey = view.farClip != 0.0f ? view.nearClip / view.farClip * kNearFactor : 0.0f;
    const bool killOutside = (e->layer.layerFlags & kLayerCullKill) != 0;
    const float ez0 = std::fabs(-proj.m[2][2] - proj.m[2][3]) * 0.5f;
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE* page, P p) {
        const Ring ring{p, l, n};
        const V4 pos = PresentEdge(e, p, 0);
        const V4 q = n > 0 ? ring.At(ring.Tail()).Edge(0) : pos;
        const V4 mid{(pos.x + q.x) * 0.5f, (pos.y + q.y) * 0.5f, (pos.z + q.z) * 0.5f, (pos.w + 1.0f) * 0.5f};
        const V4 d = pos - q;
        // The whole distance between the two ends, not half of it, plus the width: the sphere
        // around the middle reaches past both ends and leaves room for a bent trail.
        const float radius = std::sqrt(Dot3(d, d)) + Load<float>(p + l.width);
        float c[4];
        for (int j = 0; j < 4; ++j) {
            c[j] = mid.x * cull.m[0][j] + mid.y * cull.m[1][j] + mid.z * cull.m[2][j] + mid.w * cull.m[3][j];
        }
        const float w = std::fabs(c[3]);
        const float ex = proj.m[0][0] * 0.5f * radius, ey = proj.m[1][1] * 0.5f * radius, ez = ez0 * radius;
        const bool inside = c[2] + ez > -w && c[2] - ez < w && c[0] + ex > -w && c[0] - ex < w && c[1] + ey > -w &&
                            c[1] - ey < w;
        if (inside) {
            if ((reinterpret_cast<const S_PAGE_RECORD*>(p)->state & kParticleDrawable) != 0) {
                // The item is registered, not the record; the draw callbacks step back from it by
                // kParticleHead. The near key is applied last, so it wins over the upper limit.
                displayList->Register(p + kParticleHead, std::max(std::min(w, kKeyLimit), nearKey), 0);
            }
        } else if (killOutside) {
            KillParticle(e, page, p);
        }
    });
}

// --- binding --------------------------------------------------------------------------------

namespace {

PrimitiveCallback CallbackOf(const E* e) {
    switch (e->kind) {
        case EK_FACING_TRAIL:
            return DrawFacingTrail;
        case EK_LINE_TRAIL:
            return DrawLineTrail;
        default:
            return DrawRibbonTrail;
    }
}

void StoreCallback(E* e, std::uint8_t* item) { StoreDrawCallback(e, item, CallbackOf(e)); }

}  // namespace

void StoreDrawCallback(E* e, std::uint8_t* item, ElementDrawCallback callback) {
    const PrimitiveCallback stored = callback;
    std::memcpy(item + offsetof(S_PRIM_CALLBACK, callback), &stored, sizeof stored);
    void* context = e;
    std::memcpy(item + offsetof(S_PRIM_CALLBACK, element), &context, sizeof context);
}

bool IsEmptyCallbackItem(const std::uint8_t* item) {
    if (Load<std::uint16_t>(item) != 5) return false;
    for (std::uint32_t at = offsetof(S_PRIM_CALLBACK, callback); at < offsetof(S_PRIM_CALLBACK, element) + 8; ++at) {
        if (item[at] != 0) return false;
    }
    return true;
}

void BindTrail(E* e) {
    BindLayerElement(e);
    StoreCallback(e, e->Template() + kParticleHead);
}

// The array ends at a null pointer, and a null array counts as empty.
void SetTrailDrawCallback(E* e, void* drawNodes) {
    for (auto** node = static_cast<S_PRIM_CALLBACK**>(drawNodes); node != nullptr && *node != nullptr; ++node) {
        StoreCallback(e, reinterpret_cast<std::uint8_t*>(*node));
    }
}

void ClearTrailRuntime(E* e) {
    ClearElementRuntime(e);
    // A copy's template would still name the prototype's element until it is bound.
    std::memset(e->Template() + kParticleHead + offsetof(S_PRIM_CALLBACK, callback), 0, 16);
}

// The most a draw reserves, with a full ring: for n 10 a line takes 11 vertices, a strip 22, and
// the head sprite adds 4.
int TrailVerticesPerParticle(E* e) {
    const int n = static_cast<int>(LengthOf(e));
    if (e->kind == EK_LINE_TRAIL) return n + 1;
    return 2 * n + 2 + ((TrailFlagsOf(e) & kTrailHeadSprite) != 0 ? 4 : 0);
}

std::uint8_t* TrailBaseColour(E* e, P record) { return record + LayoutOf(e).colour; }

// --- the load check ---------------------------------------------------------------------------

bool CheckTrailTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, std::int64_t tmpl,
                    std::uint32_t recordSize) {
    const std::uint8_t* e = block + item;
    const std::uint32_t kind = Load<std::uint32_t>(e + 4);
    if (Load<std::uint32_t>(e) < kTrailElementSize || std::int64_t{item} + kTrailElementSize > size) return false;
    const std::uint32_t n = Load<std::uint16_t>(e + kTrailLength);
    const float d = Load<float>(e + kTrailSegmentTime);
    // The negated comparison makes NaN fail too. The upper length is what the smoothing's fixed
    // arrays are sized for, and a length of 0 would break the modulo steps.
    if (n == 0 || n > kMaxTrailLength || !(d > 0.0f) || !std::isfinite(d)) return false;
    if (recordSize < TrailRecordSize(kind, n)) return false;
    // The recording writes the whole ring: the birth frame's reference lies past it.
    const std::int32_t frameRef = Load<std::int32_t>(e + 0x20 + 4 * kSlotFrameRef);
    // A negative reference passes; one from 0 up must lie beyond the ring, or recording would
    // overwrite what it refers to.
    if (frameRef >= 0 && frameRef < static_cast<std::int32_t>(TrailRecordSize(kind, n))) return false;
    // Only the callback item draws a trail, with the callback and element the binding stores: the
    // file holds no address there.
    if (!IsEmptyCallbackItem(block + tmpl + kParticleHead)) return false;
    if (const std::int32_t link = Load<std::int32_t>(e + kTrailAnimation); link != 0) {
        if (kind == EK_LINE_TRAIL) return false;
        const std::int64_t at = std::int64_t{item} + kTrailAnimation + link;
        // Worked out in 64 bits so that a large or negative link cannot wrap back into range; the
        // frame check is told only the bytes left in the block.
        if (at < 0 || at % 4 != 0 || at >= size || !CheckTextureFrames(block + at, size - at)) return false;
    }
    return true;
}

}  // namespace vhgl
