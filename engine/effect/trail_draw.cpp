// The draw callbacks of the trail kinds: the facing strip, the line strip and the ribbon, written
// through the draw context from a particle's ring.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_vector.h"
#include "engine/effect/trail_element.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Compared against squared lengths: a cross product shorter than about 0.0035 half-widths is too
// close to zero to give a direction.
constexpr float kEpsilon = 1.1920929e-5f;

using trail::V4;
using trail::Load;
using trail::Store;
using trail::Dot3;
using trail::Cross;

// What a callback reads of its particle and element.
struct S_TRAIL_VIEW {
    S_EFFECT_ELEMENT* e;
    // The start of the whole particle record, not of the draw item inside it; the offsets below
    // count from here.
    std::uint8_t* p;
    std::uint32_t n;
    std::uint16_t flags;
    std::uint32_t head, tail, ring, stride, meta;

    [[nodiscard]] std::uint8_t* Point(std::uint32_t i) const { return p + ring + stride * i; }
    // The next slot holds the next older point, wrapping at n, so a walk from head to tail runs
    // from new to old.
    [[nodiscard]] std::uint32_t Older(std::uint32_t i) const { return (i + 1) % n; }
    // At least 1, as head equal to tail means one point. With n 8, head 6 and tail 1 it is (1 + 8
    // - 6) % 8 + 1 = 4: slots 6, 7, 0 and 1.
    [[nodiscard]] std::uint32_t InUse() const { return (tail + n - head) % n + 1; }
    [[nodiscard]] float Age(std::uint32_t i) const { return Load<float>(Point(i) + meta); }
    [[nodiscard]] std::uint32_t Colour(std::uint32_t i) const { return Load<std::uint32_t>(Point(i) + meta + 8); }
};

// The item sits kParticleHead bytes into its particle record, so stepping back from it finds the
// record. The ribbon keeps its indices, ring and wider points at other offsets than the one-edge
// kinds.
S_TRAIL_VIEW ViewOf(S_PRIM_CALLBACK* item) {
    auto* e = static_cast<S_EFFECT_ELEMENT*>(item->element);
    auto* p = reinterpret_cast<std::uint8_t*>(item) - kParticleHead;
    const auto* tail = reinterpret_cast<const std::uint8_t*>(e);
    const bool ribbon = e->kind == EK_RIBBON_TRAIL;
    const std::uint32_t headAt = ribbon ? 0x80 : 0x50;
    // At least 1, because the ring indices are taken modulo n.
    const std::uint32_t n = std::max<std::uint32_t>(1, Load<std::uint16_t>(tail + kTrailLength));
    return {e,
            p,
            n,
            Load<std::uint16_t>(tail + kTrailFlags),
            p[headAt] % n,
            p[headAt + 1] % n,
            ribbon ? kRibbonRing : kTrailRing,
            ribbon ? kRibbonPointSize : kTrailPointSize,
            ribbon ? 0x20u : 0x10u};
}

std::uint32_t WithAlpha(std::uint32_t colour, float alpha) {
    // NaN falls to 0 along with negatives; the fraction is cut, so 127.9 becomes 127, and 300 is
    // held at 255 before the shift.
    const float a = alpha > 0.0f ? std::min(alpha, 255.0f) : 0.0f;
    return (colour & 0xFFFFFFu) | static_cast<std::uint32_t>(a) << 24;
}

// The common preparation: the alpha scale and transform of the instance matrix, the item bound,
// and under the alpha test the reference and the scale that undoes the fade.
float Prepare(S_EFFECT_DRAW_CONTEXT* c, S_PRIM_CALLBACK* item, const S_MATRIX* m, std::uint32_t colour) {
    float s = m != nullptr ? InstanceAlphaScale(*m) : 1.0f;
    c->transform = m != nullptr ? *m : MatrixIdentity();
    BindDrawItem(c, &item->head);
    c->pending.alphaRef = 0;
    if ((item->head.mode & kPrimAlphaTest) != 0) {
        const float alpha = static_cast<float>(colour >> 24);
        // Example: alpha 128 under an instance scale of 0.5 gives 64, so the reference is 255 - 64
        // = 191. The returned scale is then 255 / 128, which lifts a point still at alpha 128 to
        // 255 and one faded to 64 to 127.
        const std::uint32_t scaled = WithAlpha(0, alpha * s) >> 24;
        c->pending.alphaRef = static_cast<std::uint8_t>(~scaled);
        s = alpha > 0.0f ? 255.0f / alpha : 0.0f;
    }
    return s;
}

// The texture coordinates along the trail and across it.
struct S_TRAIL_UV {
    float base, rate, across0, across1;
    bool alongV;
};

// Gives the terms that turn a point's age into a texture coordinate, base + rate * age. With n 5
// and a segment time of 0.1 the span is 0.4, so a 0 to 1 frame gives rate 2.5 and age 0.2 lands at
// 0.5. Reversed, the base is 1 and the rate -2.5.
S_TRAIL_UV TrailUv(const S_TRAIL_VIEW& t, std::uint32_t frameBytes, std::uint32_t ageAt) {
    S_FRAME_RECT rect{0.0f, 0.0f, 1.0f, 1.0f};
    const auto* tail = reinterpret_cast<const std::uint8_t*>(t.e);
    if (const S_TEXTURE_FRAMES* frames = TrailAnimation(t.e)) {
        FrameModeOps(frames).frameRect(frames, &rect, t.p[frameBytes + 1], Load<float>(t.p + ageAt));
    }
    const float span = static_cast<float>(t.n - 1) * Load<float>(tail + kTrailSegmentTime);
    S_TRAIL_UV uv{};
    uv.alongV = (t.flags & kTrailAlongV) != 0;
    const float lo = uv.alongV ? rect.top : rect.left;
    const float hi = uv.alongV ? rect.bottom : rect.right;
    // A ring of one point has no span; a rate of 0 avoids the division.
    uv.rate = span > 0.0f ? (hi - lo) / span : 0.0f;
    uv.base = lo;
    if ((t.flags & kTrailReversed) != 0) {
        uv.base = hi;
        uv.rate = -uv.rate;
    }
    uv.across0 = uv.alongV ? rect.left : rect.top;
    uv.across1 = uv.alongV ? rect.right : rect.bottom;
    return uv;
}

void Emit(S_EFFECT_DRAW_CONTEXT* c, S_PRIM_CALLBACK* item, V4 at, std::uint32_t colour, float u, float v) {
    S_EFFECT_VERTEX vertex{at.x, at.y, at.z, 1.0f, 0, 0, u, v};
    c->header.drawTypeRow->list(c, &vertex, colour, &item->head);
    WriteVertex(c, &vertex);
}

// One pair of a strip: the first vertex at a, the second at b, at the age given.
void EmitPair(S_EFFECT_DRAW_CONTEXT* c, S_PRIM_CALLBACK* item, const S_TRAIL_UV& uv, V4 a, V4 b, float age,
              std::uint32_t colour) {
    const float along = uv.base + uv.rate * age;
    if (uv.alongV) {
        Emit(c, item, a, colour, uv.across0, along);
        Emit(c, item, b, colour, uv.across1, along);
    } else {
        Emit(c, item, a, colour, along, uv.across0);
        Emit(c, item, b, colour, along, uv.across1);
    }
}

S_FRAME_RECT FrameBlockRect(const S_EFFECT_ELEMENT* e, const std::uint8_t* p, std::uint32_t block) {
    S_FRAME_RECT rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (const S_TEXTURE_FRAMES* frames = e->FrameAnimation()) {
        const float current = Load<float>(p + block + 4);
        // NaN or a float outside the unsigned range has no defined conversion in C++, so it reads
        // as frame 0.
        const std::uint32_t index = current >= 0.0f && current < 4294967296.0f ? static_cast<std::uint32_t>(current) : 0;
        FrameModeOps(frames).frameRect(frames, &rect, index, Load<float>(p + block + 12));
    }
    return rect;
}

}  // namespace

bool DrawLineTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* c, const S_MATRIX* m) {
    const S_TRAIL_VIEW t = ViewOf(item);
    const std::uint32_t colour = Load<std::uint32_t>(t.p + 0x54);
    const float s = Prepare(c, item, m, colour);
    const std::uint32_t used = t.InUse();
    // A line strip carries no sort key.
    c->keysOn = 0;
    // Keys stay off for this strip and are restored at the end, also when no vertices could be
    // reserved, since the context outlives this call.
    c->pending.sortKey = nullptr;
    if (ReserveVertices(c, 2, used + 1)) {
        Emit(c, item, Load<V4>(t.p + 0x40), WithAlpha(colour, static_cast<float>(colour >> 24) * s), 0.0f, 0.0f);
        for (std::uint32_t i = t.head, k = 0; k < used; ++k, i = t.Older(i)) {
            const std::uint32_t pc = t.Colour(i);
            Emit(c, item, Load<V4>(t.Point(i)), WithAlpha(pc, static_cast<float>(pc >> 24) * s), 0.0f, 0.0f);
        }
        CommitPrimitive(c);
    }
    c->pending.sortKey = c->currentSortKey;
    c->keysOn = 1;
    return true;
}

bool DrawFacingTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* c, const S_MATRIX* m) {
    const S_TRAIL_VIEW t = ViewOf(item);
    const std::uint32_t colour = Load<std::uint32_t>(t.p + 0x54);
    const float h = Load<float>(t.p + 0x5C);
    const V4 position = Load<V4>(t.p + 0x40);
    if ((t.flags & kTrailHeadSprite) != 0) {
        S_PRIM_BILLBOARD sprite{};
        sprite.head = item->head;
        sprite.head.kind = 0;
        sprite.colour = colour;
        sprite.width = sprite.height = 2.0f * h;
        const S_FRAME_RECT rect = FrameBlockRect(t.e, t.p, 0x60);
        std::memcpy(sprite.uv, &rect, sizeof sprite.uv);
        sprite.centre = {position.x, position.y, position.z, 1.0f};
        const bool drawn = m != nullptr ? PrimitiveDispatchTable()[9](c, &sprite.head, m) : DrawPrimitive(c, &sprite.head);
        if (!drawn) return false;
    }
    // With one point in the ring only the sprite, if asked for, is drawn. RecordTrail leaves a new
    // trail like this until the newest point's age passes the segment time.
    if (t.head == t.tail) return true;
    const float s = Prepare(c, item, m, colour);
    // The camera in the trail's space.
    const S_VECTOR4& eye = c->header.eye;
    V4 camera{eye.x, eye.y, eye.z, 1.0f};
    if (m != nullptr) {
        S_MATRIX inverse = MatrixIdentity();
        // The sides are worked out in the trail's own coordinates, so the eye is brought there
        // through the inverse. Vectors are rows here: the translation is in row 3.
        InvertAffine(inverse, *m);
        camera = {eye.x * inverse.m[0][0] + eye.y * inverse.m[1][0] + eye.z * inverse.m[2][0] + inverse.m[3][0],
                  eye.x * inverse.m[0][1] + eye.y * inverse.m[1][1] + eye.z * inverse.m[2][1] + inverse.m[3][1],
                  eye.x * inverse.m[0][2] + eye.y * inverse.m[1][2] + eye.z * inverse.m[2][2] + inverse.m[3][2], 1.0f};
    }
    const std::uint32_t used = t.InUse();
    // Two vertices for the present position and two for each point. When nothing can be reserved
    // the item still counts as drawn, and the stencil field is cleared as on the normal way out.
    if (!ReserveStripWithStencil(c, 2 * used + 2)) {
        c->pending.stencilField = 0;
        return true;
    }
    const S_TRAIL_UV uv = TrailUv(t, 0x52, 0x6C);
    // The present position's side: across the first point far enough off the view line.
    V4 cross{};
    for (std::uint32_t i = t.head, k = 0; k < used; ++k, i = t.Older(i)) {
        cross = Cross(camera - position, Load<V4>(t.Point(i)) - position);
        // The test is on squares: the cross product must be longer than h / 2, so with h 0.2 its
        // squared length must pass 0.01. If no point qualifies, the last product is kept and
        // judged below.
        if (Dot3(cross, cross) > h * h / 4.0f) break;
    }
    const float crossLength2 = Dot3(cross, cross);
    const S_VECTOR4& axis = c->header.right;
    // Too short a product has no usable direction, so the header's right axis takes its place;
    // otherwise side becomes a unit vector.
    V4 side = crossLength2 <= h * h * kEpsilon ? V4{axis.x, axis.y, axis.z, 0.0f} : cross * (1.0f / std::sqrt(crossLength2));
    EmitPair(c, item, uv, position + side * h, position - side * h, 0.0f,
             WithAlpha(colour, static_cast<float>(colour >> 24) * s));
    V4 previous = position;
    for (std::uint32_t i = t.head, k = 0; k < used; ++k, i = t.Older(i)) {
        const V4 at = Load<V4>(t.Point(i));
        const float w = at.w;
        // The oldest point has no older neighbour and keeps the side of the one before it.
        if (i != t.tail) {
            const V4 next = Load<V4>(t.Point(t.Older(i)));
            // The direction at this point runs from the previous to the next one; crossed with the
            // view line it gives a side that turns the strip's face to the camera.
            const V4 turn = Cross(camera - next, next - previous);
            const float l2 = Dot3(turn, turn);
            if (l2 > w * w * kEpsilon) {
                V4 fresh = turn * (1.0f / std::sqrt(l2));
                // A side pointing against the last one would swap the two edges and twist the
                // strip, so it is flipped.
                if (Dot3(fresh, side) < 0.0f) fresh = fresh * -1.0f;
                side = fresh;
            }
        }
        const std::uint32_t pc = t.Colour(i);
        EmitPair(c, item, uv, at + side * w, at - side * w, t.Age(i), WithAlpha(pc, static_cast<float>(pc >> 24) * s));
        previous = at;
    }
    CommitPrimitive(c);
    c->pending.stencilField = 0;
    return true;
}

bool DrawRibbonTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* c, const S_MATRIX* m) {
    const S_TRAIL_VIEW t = ViewOf(item);
    const std::uint32_t colour = Load<std::uint32_t>(t.p + 0x84);
    const float width = Load<float>(t.p + 0x8C);
    S_MATRIX placement;
    std::memcpy(&placement, t.p + 0x40, sizeof placement);
    const V4 axis{placement.m[1][0], placement.m[1][1], placement.m[1][2], placement.m[1][3]};
    const V4 position{placement.m[3][0], placement.m[3][1], placement.m[3][2], placement.m[3][3]};
    float s = m != nullptr ? InstanceAlphaScale(*m) : 1.0f;
    if ((t.flags & kTrailHeadSprite) != 0) {
        S_PRIM_QUAD quad{};
        quad.head = item->head;
        quad.head.kind = 2;
        quad.head.mode = 1;
        quad.colour = WithAlpha(colour, static_cast<float>(colour >> 24) * s);
        quad.width = Load<float>(t.p + 0x90);
        quad.height = width;
        const S_FRAME_RECT rect = FrameBlockRect(t.e, t.p, 0xA0);
        std::memcpy(quad.uv, &rect, sizeof quad.uv);
        // The ribbon reaches from position to position + axis * width, so the quad's centre lies
        // half a width along the axis.
        const V4 centre = position + axis * (width * 0.5f);
        quad.placement = placement;
        quad.placement.m[3][0] = centre.x;
        quad.placement.m[3][1] = centre.y;
        quad.placement.m[3][2] = centre.z;
        quad.placement.m[3][3] = centre.w;
        // The quad goes out without a matrix, so the instance is multiplied into its placement
        // here, just as its alpha scale went into the colour above.
        if (m != nullptr) quad.placement = MatrixMultiply(quad.placement, *m);
        if (!DrawPrimitive(c, &quad.head)) return false;
    }
    s = Prepare(c, item, m, colour);
    const std::uint32_t used = t.InUse();
    if (!ReserveStripWithStencil(c, 2 * used + 2)) {
        c->pending.stencilField = 0;
        return true;
    }
    const S_TRAIL_UV uv = TrailUv(t, 0x82, 0xAC);
    EmitPair(c, item, uv, position, position + axis * width, 0.0f, WithAlpha(colour, static_cast<float>(colour >> 24) * s));
    for (std::uint32_t i = t.head, k = 0; k < used; ++k, i = t.Older(i)) {
        const std::uint32_t pc = t.Colour(i);
        EmitPair(c, item, uv, Load<V4>(t.Point(i)), Load<V4>(t.Point(i) + 16), t.Age(i),
                 WithAlpha(pc, static_cast<float>(pc >> 24) * s));
    }
    CommitPrimitive(c);
    c->pending.stencilField = 0;
    return true;
}

}  // namespace vhgl
