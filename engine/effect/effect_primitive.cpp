/*
 * Turns effect primitive records into vertices or mesh instance data at the draw context's write
 * pointer. DrawPrimitive picks a function from kDispatch by the record's kind; the quad and mesh
 * kinds then pass through DrawWithFrameBlend, which may run their emitter up to three times. An
 * emitter reserves room first, fills in the pending draw, computes its data, copies it out and
 * commits last. An instance record redirects to the slot nine places further on, which applies the
 * instance matrix. Several steps change the caller's record for the length of a draw and put it
 * back afterwards, so a record must not be read elsewhere meanwhile.
 */
#include "engine/effect/effect_primitive.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_draw_types.h"
#include "engine/effect/float_truncate.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Compared with a squared length in FaceCameraAboutAxis, not with a length.
constexpr float kZeroLength = 1.1920929e-5f;
// Slightly above 1, so a frame whose far edge lands on 1.0 with a little rounding error still
// counts as inside the atlas.
constexpr float kAtlasEnd = 1.0011921f;

struct Vec {
    float x, y, z, w;
};

Vec Row(const S_MATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; }
void SetRow(S_MATRIX& m, int r, Vec v) {
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
    m.m[r][3] = v.w;
}
Vec Of(const S_VECTOR4& v) { return {v.x, v.y, v.z, v.w}; }
Vec Plus(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec Times(Vec a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
// Uses x, y and z only; Length inherits this, so a w component does not affect lengths or angles.
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f}; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }

std::uint32_t AlphaOf(std::uint32_t colour) { return colour >> 24; }
// Keeps only the low 8 bits of alpha, so callers that scale an alpha have to stay within 0 to 255:
// 256 would be stored as 0.
void SetAlpha(std::uint32_t& colour, std::uint32_t alpha) { colour = (colour & 0xFFFFFFu) | (alpha & 0xFFu) << 24; }

// The reference of the alpha test: 255 - alpha when the record asks for it.
std::uint8_t AlphaReference(const S_PRIMITIVE_HEAD* record, std::uint32_t alpha) {
    // An alpha of 200 gives the reference 55, and a fully opaque 255 gives 0, the same value as
    // without the test.
    return (record->mode & kPrimAlphaTest) != 0 ? static_cast<std::uint8_t>(255u - alpha) : 0;
}

// Fills the four corners of a quad (positions, texture coordinates) in the written order.
void Corners(S_EFFECT_VERTEX* v, Vec c, Vec x, Vec y, float hw, float hh, const float* uv) {
    const Vec xs = Times(x, hw);
    const Vec ys = Times(y, hh);
    // The order is (-x, +y), (-x, -y), (+x, +y), (+x, -y), so 0-3 and 1-2 are the diagonals, which
    // FinishQuad relies on. The u and v arrays below follow the same order.
    const Vec k[4] = {Plus(Plus(c, Times(xs, -1.0f)), ys), Plus(c, Times(Plus(xs, ys), -1.0f)), Plus(Plus(c, xs), ys),
                      Plus(Plus(c, xs), Times(ys, -1.0f))};
    const float u[4] = {uv[0], uv[0], uv[2], uv[2]};
    const float t[4] = {uv[1], uv[3], uv[1], uv[3]};
    // The two zero fields are placeholders when the draw type's function receives the vertices.
    for (int i = 0; i < 4; ++i) v[i] = {k[i].x, k[i].y, k[i].z, k[i].w, 0, 0, u[i], t[i]};
}

// Writes the quad, across the light for the lit draw types, and commits it.
void FinishQuad(S_EFFECT_DRAW_CONTEXT* context, const S_PRIMITIVE_HEAD* record, S_EFFECT_VERTEX* v) {
    S_EFFECT_VERTEX out[4] = {v[0], v[1], v[2], v[3]};
    if (IsLitDrawType(record->drawType)) {
        const Vec l = Of(context->header.light);
        const Vec d03 = {v[3].x - v[0].x, v[3].y - v[0].y, v[3].z - v[0].z, 0};
        const Vec d12 = {v[2].x - v[1].x, v[2].y - v[1].y, v[2].z - v[1].z, 0};
        // After this, written vertices 1 and 2 hold the diagonal that extends less along the
        // light, and 0 and 3 the other. With projections of 0.5 for 0-3 and -2 for 1-2, 0.5 > 2
        // fails and the pairs are swapped. The negated test also swaps on a tie or a NaN. Whole
        // vertices move, so texture coordinates stay with their corners.
        if (!(std::fabs(Dot(d03, l)) > std::fabs(Dot(d12, l)))) {
            out[0] = v[1];
            out[1] = v[0];
            out[2] = v[3];
            out[3] = v[2];
        }
    }
    // The copy has to fall between the reservation made in BeginQuad and the commit.
    std::memcpy(context->writePointer, out, sizeof out);
    CommitPrimitive(context);
}

// Reservation and binding of a quad emitter; false when nothing is to be written.
bool BeginQuad(S_EFFECT_DRAW_CONTEXT* context, const S_PRIMITIVE_HEAD* record, std::uint32_t colour) {
    // Reservation comes first, so a refused quad leaves the pending draw as this function found
    // it.
    if (!ReserveQuad(context)) return false;
    BindDrawItem(context, record);
    // Taken from the record's own alpha, so the fade by angle that EmitOrientedQuad works out
    // later does not enter the reference.
    context->pending.alphaRef = AlphaReference(record, AlphaOf(colour));
    return true;
}

// Runs a stage with the alpha byte the stage must see (255 under the alpha test), then restores it.
template <typename Stage>
void WithStageAlpha(S_PRIMITIVE_HEAD* record, std::uint32_t alpha, Stage stage) {
    // The stage reads its colour from the record itself, so the alpha is handed over by changing
    // the record and restoring the whole colour word afterwards.
    std::uint32_t& colour = PrimitiveColour(record);
    const std::uint32_t saved = colour;
    // Under the alpha test the alpha has already gone into the reference, so the stage sees 255
    // and the alpha argument is ignored.
    SetAlpha(colour, (record->mode & kPrimAlphaTest) != 0 ? 255u : alpha);
    stage();
    colour = saved;
}

// The placement of an oriented quad or a mesh after the facing mode; false for both mode bits.
bool FacedPlacement(const S_EFFECT_DRAW_CONTEXT* context, const S_PRIMITIVE_HEAD* record, const S_MATRIX& in,
                    S_MATRIX* out) {
    const bool axis = (record->mode & kPrimAxisLocked) != 0;
    const bool view = (record->mode & kPrimViewSpace) != 0;
    if (axis && view) return false;
    if (axis) {
        FaceCameraAboutAxis(context, out, &in);
    } else if (view) {
        AlignToView(context, out, &in);
    } else {
        *out = in;
    }
    return true;
}

S_MATRIX Multiply4(const S_MATRIX& a, const S_MATRIX& b) { return MatrixMultiply(a, b); }

Vec PrimitiveTransform4(Vec p, const S_MATRIX& m) {
    // Treats p as a row vector, so row 3 is the translation and is weighted by p.w: a w of 1 moves
    // the point fully, a w of 0 not at all. There is no division by the resulting w.
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + p.w * m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + p.w * m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + p.w * m.m[3][2],
            p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + p.w * m.m[3][3]};
}

bool EmitVertexListWith(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* head, std::uint32_t topology,
                        const S_MATRIX& m, const float* alphaScale) {
    auto* record = reinterpret_cast<S_PRIM_VERTEX_LIST*>(head);
    const std::uint32_t n = record->count;
    if (!ReserveVertices(context, topology, n)) return false;
    BindDrawItem(context, head);
    // An empty list has no first vertex to read, so colour 0 stands in for it.
    const std::uint32_t firstColour = n > 0 ? record->vertices[0].colour : 0;
    context->pending.alphaRef = AlphaReference(head, AlphaOf(firstColour));
    std::uint32_t scaledColour = firstColour;
    // With a scale, the whole list is drawn in the first vertex's colour with its alpha scaled;
    // without one, each vertex keeps its own colour. An alpha of 128 with a scale of 0.5 becomes
    // 64; under the alpha test the scale applies to 255 instead.
    if (alphaScale != nullptr) {
        const float a = (head->mode & kPrimAlphaTest) != 0 ? 255.0f : static_cast<float>(AlphaOf(firstColour));
        SetAlpha(scaledColour, static_cast<std::uint32_t>(TruncateToInt32(a * *alphaScale)));
    }
    const S_DRAW_TYPE_ROW* row = context->header.drawTypeRow;
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_PRIM_SOURCE_VERTEX& s = record->vertices[i];
        const Vec p = PrimitiveTransform4({s.x, s.y, s.z, 1.0f}, m);
        S_EFFECT_VERTEX v{p.x, p.y, p.z, p.w, 0, 0, s.u, s.v};
        // The draw type's function works on one local vertex at a time, and the result is copied
        // out only after it has run. One commit after the loop covers the list.
        row->list(context, &v, alphaScale != nullptr ? scaledColour : s.colour, head);
        std::memcpy(context->writePointer + i * sizeof v, &v, sizeof v);
    }
    CommitPrimitive(context);
    return true;
}

// Kinds 0, 1, 2 and 6 and the size of their copied part.
using QuadEmitter = bool (*)(S_EFFECT_DRAW_CONTEXT*, S_PRIMITIVE_HEAD*);
QuadEmitter EmitterOfKind(int kind) {
    switch (kind) {
        case 0: return &EmitBillboard;
        case 1: return &EmitRotatedBillboard;
        case 2: return &EmitOrientedQuad;
        default: return &EmitMeshInstance;
    }
}
// Each size stops one 4-byte word short of the record's frame position, so that field lies at size
// + 4: 68, 116 and 132. DrawWithFrameBlend reads it there, so these sizes and the record layouts
// have to change together.
std::size_t CopiedBytes(int kind) { return kind <= 1 ? kBillboardCopy : kind == 2 ? kQuadCopy : kMeshCopy; }

void ScaleColour(std::uint32_t& colour, bool byColour, std::uint32_t weight) {
    // The weight runs from 0 to 255 but the division is by 256, so full weight dims slightly: 255
    // * 255 >> 8 is 254. By colour, the three low bytes are scaled one by one and alpha is kept;
    // otherwise only alpha is scaled.
    if (byColour) {
        std::uint32_t out = colour & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) out |= (((colour >> shift & 0xFFu) * weight) >> 8) << shift;
        colour = out;
    } else {
        SetAlpha(colour, (AlphaOf(colour) * weight) >> 8);
    }
}

// Draws a quad kind, cross-fading between two atlas frames when its flags ask for it.
bool DrawWithFrameBlend(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, int kind) {
    const QuadEmitter emit = EmitterOfKind(kind);
    if ((record->mode & (kPrimBlendByColour | kPrimFrameBlend)) == 0) return emit(context, record);
    // The passes below change mode, colour, blend index and texture coordinates, so they work on a
    // copy and the caller's record stays intact. The buffer fits the largest kind and is aligned
    // because it is used as a record.
    alignas(16) std::uint8_t copy[kMeshCopy];
    const std::size_t bytes = CopiedBytes(kind);
    std::memcpy(copy, record, bytes);
    // The billboard layout serves all four kinds here, since colour (offset 16) and uv (offset 32)
    // lie at the same place in each.
    auto* q = reinterpret_cast<S_PRIM_BILLBOARD*>(copy);
    q->head.mode = static_cast<std::uint16_t>(q->head.mode & ~(kPrimBlendByColour | kPrimFrameBlend));
    // With blending switched off in the context, the current frame is drawn once at its full
    // colour.
    if (context->frameBlend == 0) return emit(context, &q->head);
    const std::uint16_t cmd = record->blendIndex;
    const bool byColour = (record->mode & kPrimBlendByColour) != 0;
    const std::uint32_t colour = q->colour;
    // With blend index 0 and the frame blend flag, a black quad with the record's alpha goes down
    // before the two weighted frames. The copy still has index 0 for this pass.
    if (cmd == 0 && (record->mode & kPrimFrameBlend) != 0) {
        q->colour = colour & 0xFF000000u;
        if (!emit(context, &q->head)) return false;
    }
    float position = 0.0f;
    // Read from the original record, because the copy ends before this field.
    std::memcpy(&position, reinterpret_cast<const std::uint8_t*>(record) + bytes + 4, sizeof position);
    // Subtracting the floor keeps the fraction from 0 up to 1 for negative positions too. A
    // position of 3.2 gives w = 51 for the next frame and 255 - 51 = 204 for the current one.
    const float f = position - std::floor(position);
    const auto w = static_cast<std::uint32_t>(TruncateToInt32(f * 255.0f));
    const std::uint32_t wPrime = 255u - w;
    const std::uint16_t cmdOrOne = cmd == 0 ? 1 : cmd;
    // The current frame keeps index 0 only when blending by colour; in the other cases, and for
    // the next frame below, 0 is replaced by 1.
    q->head.blendIndex = byColour ? cmd : cmdOrOne;
    // Both weighted passes start again from the unscaled colour, as the pass before has
    // overwritten it.
    q->colour = colour;
    ScaleColour(q->colour, byColour, wPrime);
    if (!emit(context, &q->head)) return false;
    q->head.blendIndex = cmdOrOne;
    q->colour = colour;
    ScaleColour(q->colour, byColour, w);
    float* uv = q->uv;
    // Steps to the next atlas frame, left to right and then down. In a 4 by 4 atlas, u 0.5-0.75
    // moves to 0.75-1.0; from there the end would be 1.25, so u returns to 0-0.25 and v advances
    // by 0.25. After the last frame it starts again at the first.
    const float width = uv[2] - uv[0];
    const float height = uv[3] - uv[1];
    uv[0] = uv[2];
    uv[2] = uv[2] + width;
    if (uv[2] > kAtlasEnd) {
        uv[0] = 0.0f;
        uv[2] = width;
        uv[1] = uv[3];
        uv[3] = uv[3] + height;
        if (uv[3] > kAtlasEnd) {
            uv[1] = 0.0f;
            uv[3] = height;
        }
    }
    return emit(context, &q->head);
}

// Answers true so that the kinds without a drawing of their own do not look like failures.
bool DrawNothing(S_EFFECT_DRAW_CONTEXT*, S_PRIMITIVE_HEAD*, const S_MATRIX*) { return true; }
bool DrawBillboardKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return DrawWithFrameBlend(c, r, 0);
}
bool DrawRotatedKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return DrawWithFrameBlend(c, r, 1);
}
bool DrawQuadKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return DrawWithFrameBlend(c, r, 2);
}
bool DrawMeshKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return DrawWithFrameBlend(c, r, 6);
}
bool DrawStripKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return EmitVertexList(c, r, 4, &reinterpret_cast<S_PRIM_VERTEX_LIST*>(r)->matrix);
}
bool DrawLinesKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    return EmitVertexList(c, r, 1, &reinterpret_cast<S_PRIM_VERTEX_LIST*>(r)->matrix);
}
// Serves slot 5 with a null matrix and slot 14 with the instance's matrix, so a callback has to
// handle both.
bool DrawCallbackKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX* m) {
    auto* record = reinterpret_cast<S_PRIM_CALLBACK*>(r);
    // An item whose element was never bound has no callback yet.
    if (record->callback != nullptr) (void)record->callback(record, c, m);
    return true;
}
bool DrawInstanceKind(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX*) {
    const auto* instance = reinterpret_cast<const S_PRIM_INSTANCE*>(r);
    // The const is cast away because the matrix variants alter the target while drawing it; they
    // restore it, which lets several instances share one primitive.
    auto* target = const_cast<S_PRIMITIVE_HEAD*>(instance->primitive);
    // A target of kind 3 goes to slot 12. Kind 8 or above ends at slot 17, which draws nothing, so
    // instances do not nest.
    const int kind = target->kind <= 8 ? target->kind : 8;
    return PrimitiveDispatchTable()[9 + kind](c, target, instance->matrix);
}

// Kinds 0 and 1 with an instance matrix: the centre moved and the alpha scaled, then restored.
template <int Kind>
bool DrawBillboardWithMatrix(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX* m) {
    // Only the centre is transformed: the corners are built from the camera axes, so rotation and
    // scale in the matrix do not change the quad's own shape or size.
    auto* record = reinterpret_cast<S_PRIM_BILLBOARD*>(r);
    const S_VECTOR4 centre = record->centre;
    const std::uint32_t colour = record->colour;
    const Vec moved = PrimitiveTransform4(Of(centre), *m);
    record->centre = {moved.x, moved.y, moved.z, moved.w};
    // An alpha of 200 with an instance scale of 0.5 is drawn as 100.
    SetAlpha(record->colour, static_cast<std::uint32_t>(
                                 TruncateToInt32(static_cast<float>(AlphaOf(colour)) * InstanceAlphaScale(*m))));
    // The changed record must stay in place for the whole call, since the frame blend copies from
    // it.
    const bool drawn = DrawWithFrameBlend(c, r, Kind);
    record->centre = centre;
    record->colour = colour;
    return drawn;
}

// Kinds 2 and 6 with an instance matrix: the placement multiplied and the alpha scaled, then restored.
template <int Kind>
bool DrawPlacedWithMatrix(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX* m) {
    S_MATRIX& placement = Kind == 2 ? reinterpret_cast<S_PRIM_QUAD*>(r)->placement
                                    : reinterpret_cast<S_PRIM_MESH*>(r)->placement;
    std::uint32_t& colour = PrimitiveColour(r);
    const S_MATRIX saved = placement;
    const std::uint32_t savedColour = colour;
    // The product is stored before the emitter runs, so camera facing and the angle fade work from
    // the instanced position and axes.
    placement = Multiply4(saved, *m);
    SetAlpha(colour, static_cast<std::uint32_t>(
                         TruncateToInt32(static_cast<float>(AlphaOf(savedColour)) * InstanceAlphaScale(*m))));
    const bool drawn = DrawWithFrameBlend(c, r, Kind);
    placement = saved;
    colour = savedColour;
    return drawn;
}

template <std::uint32_t Topology>
bool DrawListWithMatrix(S_EFFECT_DRAW_CONTEXT* c, S_PRIMITIVE_HEAD* r, const S_MATRIX* m) {
    // The product goes into a local matrix, so the list record is left untouched. The alpha scale
    // comes from the instance matrix itself, not from the product.
    const S_MATRIX combined = Multiply4(reinterpret_cast<S_PRIM_VERTEX_LIST*>(r)->matrix, *m);
    return EmitVertexListScaled(c, r, Topology, &combined, InstanceAlphaScale(*m));
}

// Indexed by kind. Slot 9 + k must hold the instance matrix version of slot k, because
// DrawInstanceKind computes its index that way.
constexpr PrimitiveDispatch kDispatch[kPrimitiveKindCount] = {
    &DrawBillboardKind,          &DrawRotatedKind,         &DrawQuadKind,           &DrawStripKind,
    &DrawLinesKind,              &DrawCallbackKind,        &DrawMeshKind,           &DrawNothing,
    &DrawInstanceKind,           &DrawBillboardWithMatrix<0>, &DrawBillboardWithMatrix<1>, &DrawPlacedWithMatrix<2>,
    &DrawListWithMatrix<4>,      &DrawListWithMatrix<1>,   &DrawCallbackKind,       &DrawPlacedWithMatrix<6>,
    &DrawNothing,                &DrawNothing,
};

bool IsHalvedMeshType(std::uint32_t low) {
    // Looks at the low byte of the draw type only; EmitMeshInstance halves the intensity of these
    // types.
    return (low >= 146 && low <= 149) || low == 158 || (low >= 161 && low <= 163) || low == 166 || low == 167;
}

}  // namespace

// Multiplies by 2^112, so a stored 2^-113 means a scale of 0.5. Stored that small, the value
// disappears in rounding when a transform adds it to a w of 1.
float InstanceAlphaScale(const S_MATRIX& matrix) { return std::ldexp(matrix.m[1][3], 112); }

const PrimitiveDispatch* PrimitiveDispatchTable() { return kDispatch; }

bool DrawPrimitive(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record) {
    // Guards the table index. The matrix passed on is null, so a record given here must have a
    // kind that does not read it; slots 9 to 13 and 15 do.
    if (record->kind >= kPrimitiveKindCount) return false;
    return kDispatch[record->kind](context, record, nullptr);
}

bool EmitBillboard(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* head) {
    auto* record = reinterpret_cast<S_PRIM_BILLBOARD*>(head);
    if (!BeginQuad(context, head, record->colour)) return false;
    S_EFFECT_VERTEX v[4];
    // The quad lies along the camera's right and up vectors, which makes it face the view whatever
    // its position.
    Corners(v, Of(record->centre), Of(context->header.right), Of(context->header.up), record->width * 0.5f,
            record->height * 0.5f, record->uv);
    // The draw type's function sees the corners in the order Corners wrote them; FinishQuad
    // reorders only afterwards.
    WithStageAlpha(head, AlphaOf(record->colour), [&] { context->header.drawTypeRow->billboard(context, v, head); });
    FinishQuad(context, head, v);
    return true;
}

bool EmitRotatedBillboard(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* head) {
    auto* record = reinterpret_cast<S_PRIM_BILLBOARD*>(head);
    if (!BeginQuad(context, head, record->colour)) return false;
    float s = 0.0f;
    float k = 1.0f;
    SinCos(record->angle, &s, &k);
    const Vec a = Of(context->header.right);
    const Vec b = Of(context->header.up);
    S_EFFECT_VERTEX v[4];
    // Turns the camera axes within their own plane: angle 0 gives the plain billboard, and a
    // quarter turn makes the x axis point up and the y axis point left. The sine and cosine are
    // also passed to the draw type's function.
    Corners(v, Of(record->centre), Plus(Times(a, k), Times(b, s)), Plus(Times(b, k), Times(a, -s)),
            record->width * 0.5f, record->height * 0.5f, record->uv);
    WithStageAlpha(head, AlphaOf(record->colour),
                   [&] { context->header.drawTypeRow->rotated(context, v, head, s, k); });
    FinishQuad(context, head, v);
    return true;
}

bool EmitOrientedQuad(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* head) {
    auto* record = reinterpret_cast<S_PRIM_QUAD*>(head);
    if (!BeginQuad(context, head, record->colour)) return false;
    S_MATRIX m;
    if (!FacedPlacement(context, head, record->placement, &m)) return false;
    const Vec c = Row(m, 3);
    std::uint32_t alpha = AlphaOf(record->colour);
    // Scales alpha by the absolute cosine between the normal and the direction to the eye, so both
    // sides fade alike. At 60 degrees the cosine is 0.5 and an alpha of 200 becomes 100; seen
    // edge-on it reaches 0. A zero-length normal, or an eye at the centre, also counts as 0
    // instead of dividing by zero.
    if ((head->mode & kPrimFadeByAngle) != 0) {
        const Vec n = Row(m, 2);
        const Vec eye = Of(context->header.eye);
        const Vec e = {eye.x - c.x, eye.y - c.y, eye.z - c.z, 0.0f};
        const float ln = Length(n);
        const float le = Length(e);
        const float facing = ln > 0.0f && le > 0.0f ? std::fabs(Dot(n, e)) / (ln * le) : 0.0f;
        alpha = static_cast<std::uint32_t>(TruncateToInt32(facing * static_cast<float>(alpha)));
    }
    S_EFFECT_VERTEX v[4];
    // The axes are not normalised, so any scale in the placement multiplies the size: an axis of
    // length 2 and a width of 3 reach 3 units to each side.
    Corners(v, c, Row(m, 0), Row(m, 1), record->width * 0.5f, record->height * 0.5f, record->uv);
    WithStageAlpha(head, alpha, [&] { context->header.drawTypeRow->quad(context, v, head, &m); });
    FinishQuad(context, head, v);
    return true;
}

bool EmitVertexList(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, std::uint32_t topology,
                    const S_MATRIX* matrix) {
    return EmitVertexListWith(context, record, topology, *matrix, nullptr);
}

bool EmitVertexListScaled(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* record, std::uint32_t topology,
                          const S_MATRIX* matrix, float alphaScale) {
    // A scale of 1 is not the same as EmitVertexList, because any scale makes the list take the
    // first vertex's colour.
    return EmitVertexListWith(context, record, topology, *matrix, &alphaScale);
}

bool EmitMeshInstance(S_EFFECT_DRAW_CONTEXT* context, S_PRIMITIVE_HEAD* head) {
    auto* record = reinterpret_cast<S_PRIM_MESH*>(head);
    // The reserved room of two vertices takes the 64 bytes written below, 48 of matrix rows and 16
    // of packed words.
    if (!ReserveVertices(context, 8, 2)) return false;
    S_MATRIX m;
    if (!FacedPlacement(context, head, record->placement, &m)) return false;
    const std::uint32_t word = head->drawType;
    const std::uint32_t low = word & 0xFFu;
    S_EFFECT_PENDING_DRAW& p = context->pending;
    p.commandType = static_cast<std::uint16_t>(low - 70u);
    // This field carries the full draw type word for a mesh instance, not a number of vertices.
    p.vertexCount = word;
    p.blendIndex = head->blendIndex;
    p.textureIndex = head->textureIndex;
    // Replaces bit 0 with mode bit 7 and leaves the other flag bits as they were.
    p.flags = static_cast<std::uint8_t>((p.flags & ~1u) | ((head->mode >> 7) & 1u));
    p.alphaRef = AlphaReference(head, AlphaOf(record->colour));
    const float scale[3] = {record->width, record->height, record->depth};
    for (int r = 0; r < 3; ++r) SetRow(m, r, Times(Row(m, r), scale[r]));
    float rows[12];
    // Stores the matrix by columns and drops the fourth, so the translation ends up in rows[3],
    // rows[7] and rows[11].
    for (int axis = 0; axis < 3; ++axis) {
        for (int r = 0; r < 4; ++r) rows[axis * 4 + r] = m.m[r][axis];
    }
    std::uint32_t intensity = IsHalvedMeshType(low) ? head->intensity >> 1 : head->intensity;
    // A halved intensity is at most 127, which leaves bit 7 free for this flag: 200 becomes 100,
    // then 228. For the other types the sum wraps at 256, so 200 becomes 72.
    if ((head->mode & kPrimIntensitySign) != 0) intensity += 128;
    intensity &= 0xFFu;
    const std::uint32_t colour = record->colour;
    const std::uint32_t alpha = (head->mode & kPrimAlphaTest) != 0 ? 255u : AlphaOf(colour);
    // The first three words pair red, green and blue with another byte above them; the fourth
    // holds alpha with draw type bit 12 as bit 8. Texture coordinates are in steps of 1/4096: 0.25
    // becomes 1024. The start is cut to 12 bits, so 1.0 wraps to 0, while the extent is not, so a
    // full width stays 4096.
    const std::uint16_t words[8] = {
        static_cast<std::uint16_t>((colour >> 16 & 0xFF) | intensity << 8),
        static_cast<std::uint16_t>((colour >> 8 & 0xFF) | static_cast<std::uint32_t>(head->second) << 8),
        static_cast<std::uint16_t>((colour & 0xFF) | (record->pattern & 0xFFu) << 8),
        static_cast<std::uint16_t>(alpha | ((word >> 12) & 1u) << 8),
        static_cast<std::uint16_t>(TruncateToInt32(record->uv[0] * 4096.0f) & 0xFFF),
        static_cast<std::uint16_t>(TruncateToInt32(record->uv[1] * 4096.0f) & 0xFFF),
        static_cast<std::uint16_t>(TruncateToInt32((record->uv[2] - record->uv[0]) * 4096.0f)),
        static_cast<std::uint16_t>(TruncateToInt32((record->uv[3] - record->uv[1]) * 4096.0f)),
    };
    std::memcpy(context->writePointer, rows, sizeof rows);
    std::memcpy(context->writePointer + sizeof rows, words, sizeof words);
    CommitInstanceRecord(context, record->meshRecord);
    return true;
}

void FaceCameraAboutAxis(const S_EFFECT_DRAW_CONTEXT* context, S_MATRIX* out, const S_MATRIX* in) {
    const Vec row1 = Row(*in, 1);
    const Vec row3 = Row(*in, 3);
    const Vec eye = Of(context->header.eye);
    // Row 1 is the fixed axis; the new x axis is perpendicular to both it and the direction to the
    // eye. With the axis along +y and the eye along +z, row 0 becomes +x and row 2 becomes +z,
    // towards the eye. Rows 0 and 2 keep their former lengths, so the scale survives.
    Vec r0 = Cross(row1, {eye.x - row3.x, eye.y - row3.y, eye.z - row3.z, 0.0f});
    const float l0 = Length(r0);
    // With the eye on the axis, or almost, the cross product has no usable direction, so the
    // original x axis is kept.
    if (l0 * l0 < kZeroLength) {
        r0 = Row(*in, 0);
    } else {
        r0 = Times(r0, Length(Row(*in, 0)) / l0);
    }
    Vec r2 = Cross(r0, row1);
    const float l2 = Length(r2);
    if (l2 > 0.0f) r2 = Times(r2, Length(Row(*in, 2)) / l2);
    // Built locally and copied at the end, so out may be the same matrix as in; AlignToView does
    // likewise.
    S_MATRIX result;
    SetRow(result, 0, r0);
    SetRow(result, 1, row1);
    SetRow(result, 2, r2);
    SetRow(result, 3, row3);
    *out = result;
}

void AlignToView(const S_EFFECT_DRAW_CONTEXT* context, S_MATRIX* out, const S_MATRIX* in) {
    const Vec a = Of(context->header.right);
    const Vec b = Of(context->header.up);
    const Vec c = Of(context->header.forward);
    S_MATRIX result;
    for (int r = 0; r < 3; ++r) {
        // Reads each row as coordinates along the camera's right, up and forward, so an identity
        // placement takes on the camera axes themselves. The w is cleared so nothing from the
        // camera vectors' w remains, and the position in row 3 is kept.
        Vec v = Plus(Plus(Times(a, in->m[r][0]), Times(b, in->m[r][1])), Times(c, in->m[r][2]));
        v.w = 0.0f;
        SetRow(result, r, v);
    }
    SetRow(result, 3, Row(*in, 3));
    *out = result;
}

}  // namespace vhgl
