// The chain's draw callback: one segment written as a band, or as a grid of pieces when its ends
// turn, optionally cut along its node's spline; and the vector and colour interpolations it uses.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/effect/chain_element.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/key_spline.h"
#include "engine/effect/self_offset.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_vector.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using trail::Dot3;
using trail::Load;
using trail::V4;

constexpr float kPi = 3.14159265f;

V4 Lerp(V4 a, V4 b, float t) { return a + (b - a) * t; }

// The length comes from the first three components only, and a zero vector is returned as it is,
// which avoids a division by zero.
V4 Normalised(V4 v) {
    const float l2 = Dot3(v, v);
    return l2 > 0.0f ? v * (1.0f / std::sqrt(l2)) : v;
}

// The clamp keeps acos from returning NaN when rounding leaves the dot of two unit vectors just
// outside -1 to 1.
float ArcOf(float dot) { return std::acos(std::clamp(dot, -1.0f, 1.0f)); }

// Written as !(a > 0) so that NaN gives 0 as well as negatives; the rest is cut off, not rounded,
// so 254.9 gives 254.
std::uint32_t ClampedAlpha(float a) {
    if (!(a > 0.0f)) return 0;
    return a >= 255.0f ? 255u : static_cast<std::uint32_t>(a);
}
std::uint32_t WithAlpha(std::uint32_t colour, std::uint32_t alpha) { return (colour & 0xFFFFFFu) | alpha << 24; }

// The texture coordinate along the chain at a parameter, and the two across it.
struct S_CHAIN_UV {
    // base is the coordinate at parameter 0 and rate its change up to parameter 1; minus and plus
    // belong to the edges at end - side and end + side. With alongV the along coordinate goes to v
    // and the across one to u.
    float base, rate, minus, plus;
    bool alongV;
    [[nodiscard]] float Along(float t) const { return base + rate * t; }
};

// One band: its two ends.
struct S_BAND {
    V4 end[2];
    V4 side[2];
    float width[2];
    float t[2];
    std::uint32_t colour[2];
};

// The colour is not put in the vertex here: it goes to the draw type's list function, which gets
// the vertex before WriteVertex does, so the two calls must keep this order.
void Emit(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* header, V4 at, float w, std::uint32_t colour, float along,
          float across, bool alongV) {
    S_EFFECT_VERTEX v{at.x, at.y, at.z, w, 0, 0, alongV ? across : along, alongV ? along : across};
    c->header.drawTypeRow->list(c, &v, colour, header);
    WriteVertex(c, &v);
}

std::uint32_t PieceCount(std::uint32_t most, float arc) {
    if (most < 2) return 1;
    const float k = arc / kPi * static_cast<float>(most);
    return std::min(most, (k >= 0.0f && k < static_cast<float>(most) ? static_cast<std::uint32_t>(k) : most) + 1);
}

// Writes one band; false only when not even its quad could be reserved.
bool WriteSegment(S_EFFECT_DRAW_CONTEXT* c, const std::uint8_t* segment, S_PRIMITIVE_HEAD* header, const S_CHAIN_UV& uv,
                  S_BAND band) {
    const float half = Load<float>(reinterpret_cast<const std::uint8_t*>(header) + 0x14) * 0.5f;
    // d is the cosine between the line of sight and the side, so the fade is its sine: 1 when the
    // side lies square to the view, 0 when seen along it. A cosine of 0.6 keeps about 0.8 of the
    // alpha. The band is a copy, so the faded colours don't reach the next piece in DrawChain.
    if ((header->mode & kPrimFadeByAngle) != 0) {
        const V4 eye{c->header.eye.x, c->header.eye.y, c->header.eye.z, 0.0f};
        for (int k = 0; k < 2; ++k) {
            const float d = Dot3(Normalised(band.end[k] - eye), band.side[k]);
            const float fade = std::sqrt(std::max(0.0f, 1.0f - d * d));
            band.colour[k] = WithAlpha(band.colour[k], ClampedAlpha(static_cast<float>(band.colour[k] >> 24) * fade));
        }
    }
    V4 a[2], b[2];
    for (int k = 0; k < 2; ++k) {
        const float w = band.width[k] * half;
        a[k] = band.end[k] - band.side[k] * w;
        b[k] = band.end[k] + band.side[k] * w;
    }
    const float along0 = uv.Along(band.t[0]), along1 = uv.Along(band.t[1]);
    // The corners go out in strip order, a and b of the start, then a and b of the end. Nothing is
    // emitted when the reservation fails.
    const auto quad = [&] {
        if (!ReserveQuad(c)) return false;
        Emit(c, header, a[0], band.end[0].w, band.colour[0], along0, uv.minus, uv.alongV);
        Emit(c, header, b[0], band.end[0].w, band.colour[0], along0, uv.plus, uv.alongV);
        Emit(c, header, a[1], band.end[1].w, band.colour[1], along1, uv.minus, uv.alongV);
        Emit(c, header, b[1], band.end[1].w, band.colour[1], along1, uv.plus, uv.alongV);
        CommitPrimitive(c);
        return true;
    };
    // The cuts across follow the angle between the band's two edges, the cuts along the angle
    // between its two sides; bytes 0x2E and 0x2F are their limits. An edge of zero length has dot
    // 0 and so counts as a quarter turn, 5 pieces for a limit of 8.
    const std::uint32_t across = PieceCount(segment[0x2E], ArcOf(Dot3(Normalised(a[1] - a[0]), Normalised(b[1] - b[0]))));
    const std::uint32_t along = PieceCount(segment[0x2F], ArcOf(Dot3(band.side[0], band.side[1])));
    if (across == 1 && along == 1) return quad();
    // The smaller count becomes the rows, so the strip has the fewest joins between rows.
    const bool outerAlong = along <= across;
    const std::uint32_t rows = outerAlong ? along : across, columns = outerAlong ? across : along;
    // A strip longer than a record counts is refused as a grid is, and drawn as the quad.
    const std::uint32_t count = 2 * rows * (columns + 2) - 2;
    // The count must match the loop below: 2 * (columns + 1) vertices a row and 2 more for each
    // join. With 2 rows and 3 columns that is 8 + 8 + 2 = 18.
    if (!ReserveStrip(c, count)) return quad();
    const auto vertex = [&](float fAlong, float fAcross) {
        const V4 at = Lerp(Lerp(a[0], b[0], fAcross), Lerp(a[1], b[1], fAcross), fAlong);
        const float alongCoord = along0 + (along1 - along0) * fAlong;
        const float acrossCoord = uv.minus + (uv.plus - uv.minus) * fAcross;
        Emit(c, header, at, band.end[0].w, LerpColour(band.colour[0], band.colour[1], fAlong), alongCoord, acrossCoord,
             uv.alongV);
    };
    // Turns a grid place into fractions along and across, swapping them when the rows run across
    // the band.
    const auto at = [&](std::uint32_t outer, std::uint32_t inner) {
        const float fo = static_cast<float>(outer) / static_cast<float>(rows);
        const float fi = static_cast<float>(inner) / static_cast<float>(columns);
        if (outerAlong) {
            vertex(fo, fi);
        } else {
            vertex(fi, fo);
        }
    };
    // Each row zigzags between grid lines j and j + 1. Repeating the last vertex of a row and the
    // first of the next gives triangles without area, which join the rows into one strip.
    for (std::uint32_t j = 0; j < rows; ++j) {
        if (j > 0) at(j, 0);
        for (std::uint32_t i = 0; i <= columns; ++i) {
            at(j, i);
            at(j + 1, i);
        }
        if (j + 1 < rows) at(j + 1, columns);
    }
    CommitPrimitive(c);
    return true;
}

// Integer products over 255, cut off: alphas 200 and 128 give 100, and a scale of 1.5 then makes
// it 150. Only the alpha takes the scale.
std::uint32_t Modulated(std::uint32_t colour, std::uint32_t base, float scale) {
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t v = ((colour >> (8 * k)) & 0xFF) * ((base >> (8 * k)) & 0xFF) / 255;
        out |= v << (8 * k);
    }
    const std::uint32_t alpha = (colour >> 24) * (base >> 24) / 255;
    // The alpha scale of an instance matrix is held to a byte, as the trails hold it.
    return WithAlpha(out, ClampedAlpha(static_cast<float>(alpha) * scale));
}

}  // namespace

std::uint32_t LerpColour(std::uint32_t c0, std::uint32_t c1, float t) {
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const float v = static_cast<float>((c0 >> (8 * k)) & 0xFF) * (1.0f - t) + static_cast<float>((c1 >> (8 * k)) & 0xFF) * t;
        out |= ClampedAlpha(v) << (8 * k);
    }
    return out;
}

// Expects unit vectors, and the dot takes all four components. Nearly parallel or opposite inputs
// are blended linearly and divided by the blend's length, which for unit vectors is the root
// below; where that is 0 or NaN, a is returned.
void SlerpVectors(float* out, const float* a, const float* b, float t) {
    const float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (d <= -1.0f || d >= 0.9f) {
        const float norm = std::sqrt(1.0f - 2.0f * t * (1.0f - t) * (1.0f - d));
        for (int k = 0; k < 4; ++k) out[k] = norm > 0.0f ? (a[k] * (1.0f - t) + b[k] * t) / norm : a[k];
        return;
    }
    // h is the unit vector halfway between a and b, as |a + b| is the root of 2 + 2d. Working in
    // two halves keeps the sine polynomial's argument at or below a quarter turn.
    float h[4];
    const float hs = std::sqrt(2.0f * d + 2.0f);
    for (int k = 0; k < 4; ++k) h[k] = (a[k] + b[k]) / hs;
    const float d2 = d * d;
    // The angle between a and b, as pi / 2 less a polynomial for asin(d).
    const float theta = kPi / 2.0f - d * (1.0f + d2 * (1.0f / 6.0f + d2 * (0.075f + d2 * (0.04464286f + d2 * 0.041791946f))));
    const float t2 = theta * theta;
    const float r = 2.0f / ((t2 / 4.0f) * (t2 / 4.0f - 20.0f) + 120.0f);
    // w(x) approximates sin(x * theta) / sin(theta / 2), the slerp weight over half the arc. At t
    // = 0 a weighs 1 and h 0; at t = 0.5 both branches give h.
    const auto w = [&](float x) { return (x * x * t2 * (x * x * t2 - 20.0f) + 120.0f) * x * r; };
    if (t < 0.5f) {
        const float wa = w(0.5f - t), wh = w(t);
        for (int k = 0; k < 4; ++k) out[k] = a[k] * wa + h[k] * wh;
    } else {
        const float wh = w(1.0f - t), wb = w(t - 0.5f);
        for (int k = 0; k < 4; ++k) out[k] = h[k] * wh + b[k] * wb;
    }
}

bool DrawChain(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* c, const S_MATRIX* m) {
    // The item lies kParticleHead bytes into the segment's record, the address CullChain
    // registers, so stepping back finds the record.
    auto* q = reinterpret_cast<std::uint8_t*>(item) - kParticleHead;
    const auto* e = static_cast<const S_EFFECT_ELEMENT*>(item->element);
    std::uint8_t* node = Load<std::uint8_t*>(q + kChainNode);
    if (node == nullptr) return true;
    float s = m != nullptr ? InstanceAlphaScale(*m) : 1.0f;
    c->transform = m != nullptr ? *m : MatrixIdentity();
    auto* header = reinterpret_cast<S_PRIMITIVE_HEAD*>(node + kParticleHead);
    BindDrawItem(c, header);
    c->pending.alphaRef = 0;
    const std::uint32_t base = Load<std::uint32_t>(node + 0x30);
    std::uint32_t colour[2] = {Load<std::uint32_t>(q + 0x40), Load<std::uint32_t>(q + 0x44)};
    // The start colour's alpha moves into the reference: 200 at scale 1 gives 55. The scale then
    // becomes 255 / 200, which cancels that alpha in Modulated and leaves about the node's own. An
    // alpha of 0 makes the scale 0 instead of dividing by it.
    if ((header->mode & kPrimAlphaTest) != 0) {
        const float alpha = static_cast<float>(colour[0] >> 24);
        c->pending.alphaRef = static_cast<std::uint8_t>(~ClampedAlpha(alpha * s));
        s = alpha > 0.0f ? 255.0f / alpha : 0.0f;
    }
    const auto* tail = reinterpret_cast<const std::uint8_t*>(e);
    const std::uint16_t flags = Load<std::uint16_t>(tail + kChainFlags);
    S_FRAME_RECT rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (const auto* frames = FollowOffset<const S_TEXTURE_FRAMES>(*reinterpret_cast<const std::int32_t*>(tail + kChainAnimation))) {
        FrameModeOps(frames).frameRect(frames, &rect, Load<std::uint32_t>(node + 0x80), Load<float>(node + 0x8C));
    }
    S_CHAIN_UV uv{};
    uv.alongV = (flags & kChainAlongV) != 0;
    const float lo = uv.alongV ? rect.top : rect.left, hi = uv.alongV ? rect.bottom : rect.right;
    float span = hi - lo;
    const std::uint16_t repeat = Load<std::uint16_t>(tail + kChainRepeat);
    // The cull left the chain's record count at 0x2A: 12 records with a repeat of 4 run over the
    // frame's span 3 times.
    if ((flags & kChainRepeated) != 0 && repeat != 0) span *= static_cast<float>(Load<std::uint16_t>(q + 0x2A)) / repeat;
    uv.base = (flags & kChainReversed) != 0 ? hi : lo;
    uv.rate = (flags & kChainReversed) != 0 ? -span : span;
    uv.minus = uv.alongV ? rect.left : rect.top;
    uv.plus = uv.alongV ? rect.right : rect.bottom;
    for (std::uint32_t& k : colour) k = Modulated(k, base, s);
    S_BAND band{};
    // The positions, sides, parameters and end values are those CullChain wrote into this record,
    // so it must have run first.
    band.end[0] = Load<V4>(q + 0x80);
    band.end[1] = Load<V4>(q + 0x90);
    band.side[0] = Load<V4>(q + 0xA0);
    band.side[1] = Load<V4>(q + 0xB0);
    // The sides' fourth floats hold the texture parameters. They are cleared because SlerpVectors
    // takes a four-component dot, and the parameters are read from the record again below.
    band.side[0].w = band.side[1].w = 0.0f;
    band.width[0] = Load<float>(q + 0x48);
    band.width[1] = Load<float>(q + 0x4C);
    band.t[0] = Load<float>(q + 0xAC);
    band.t[1] = Load<float>(q + 0xBC);
    band.colour[0] = colour[0];
    band.colour[1] = colour[1];
    const std::uint32_t pieces = flags >> 8;
    const auto* spline = Load<const S_KEY_SPLINE*>(node + 0x38);
    const std::uint32_t segmentIndex = Load<std::uint16_t>(q + 0x28);
    // Segment i needs key i + 1, so with a keyCount2 of 5 only indices 0 to 3 are cut; the others
    // are drawn whole.
    if ((flags & kChainSubdivided) == 0 || pieces == 0 || spline == nullptr || segmentIndex + 1 >= spline->keyCount2) {
        return WriteSegment(c, q, header, uv, band);
    }
    // Pieces along the node's spline, each starting where the one before ended.
    const bool turning = Load<std::uint32_t>(q + 0xC0) <= 1;
    S_BAND piece = band;
    for (std::uint32_t j = 0; j < pieces; ++j) {
        const float f = static_cast<float>(j + 1) / static_cast<float>(pieces);
        float key[4];
        // The key's first three floats are the position and the fourth is the width.
        EvalKeySegment(spline, key, segmentIndex, f);
        piece.end[1] = {key[0], key[1], key[2], band.end[1].w};
        piece.width[1] = key[3];
        piece.colour[1] = LerpColour(band.colour[0], band.colour[1], f);
        // Modes 2 and 3 give both ends the same side, so only 0 and 1 need turning.
        if (turning) {
            SlerpVectors(&piece.side[1].x, &band.side[0].x, &band.side[1].x, f);
        }
        // Taken from the whole band, not the previous piece, so rounding doesn't build up.
        piece.t[1] = band.t[0] + (band.t[1] - band.t[0]) * f;
        if (!WriteSegment(c, q, header, uv, piece)) return false;
        piece.end[0] = piece.end[1];
        piece.width[0] = piece.width[1];
        piece.colour[0] = piece.colour[1];
        piece.side[0] = piece.side[1];
        piece.t[0] = piece.t[1];
    }
    return true;
}

}  // namespace vhgl
