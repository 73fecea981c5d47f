/*
 * Fills in the colours, fourth floats and folded texture coordinates of effect vertices according
 * to their draw type. Two tables indexed by draw type give the command type and a row of stage
 * functions, which are templates instantiated per draw class. A quad stage builds a Frame from the
 * camera axes or the quad's matrix, and QuadClass then combines it with the record's values into
 * four vertices; a list stage writes a single vertex. The emitter must have written positions and
 * texture coordinates first, because some classes read or rescale them, and the header's camera
 * vectors must already be packed.
 */
#include "engine/effect/effect_draw_types.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/effect/effect_primitive.h"
#include "engine/effect/float_truncate.h"

namespace vhgl {

namespace {

using enum DrawClass;

struct S_DRAW_TYPE_ENTRY {
    DrawClass drawClass;
    std::uint16_t commandType;
};

// The index is the draw type stored in the records, so the order of the entries matters. Draw
// types may share a command type yet write different vertices: types 2 and 17 both issue command
// 4, one as class B, the other as class D.
constexpr std::array<S_DRAW_TYPE_ENTRY, kDrawTypeCount> kDrawTypes = {{
    {A, 0},    {A, 2},    {B, 4},    {A3, 0},   {A, 3},    {B, 5},    {A, 6},    {A, 7},    {A, 8},
    {C, 9},    {C, 10},   {C, 11},   {C, 12},   {C, 13},   {C, 14},   {C, 15},   {C, 16},   {D, 4},
    {D, 5},    {E, 17},   {F, 19},   {F, 20},   {E, 21},   {G, 29},   {GN, 30},  {GP, 33},  {K, 22},
    {K, 24},   {K, 25},   {K, 26},   {K, 27},   {K, 28},   {L, 24},   {L, 25},   {E, 18},   {K, 23},
    {R, 46},   {R, 47},   {RU, 48},  {RU, 49},  {RS, 50},  {RS, 51},  {T, 52},   {T, 53},   {TU, 54},
    {TU, 55},  {TM, 56},  {TM, 57},  {GN, 31},  {GN, 34},  {GS, 35},  {GU, 36},  {GU, 37},  {M, 38},
    {P, 39},   {P, 40},   {GU, 41},  {P, 42},   {G, 43},   {GS, 44},  {M, 45},
}};

constexpr std::array<std::uint32_t, kDrawTypeCount> MakeCommandMap() {
    std::array<std::uint32_t, kDrawTypeCount> map{};
    for (std::uint32_t t = 0; t < kDrawTypeCount; ++t) map[t] = kDrawTypes[t].commandType;
    return map;
}
constexpr std::array<std::uint32_t, kDrawTypeCount> kCommandMap = MakeCommandMap();

struct V3 {
    float x, y, z, w;
};

V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
V3 Scale(V3 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
float Dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 FromVector(const S_VECTOR4& v) { return {v.x, v.y, v.z, v.w}; }
V3 FromRow(const S_MATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; }
// The length comes from x, y and z, but w is scaled along with them. A zero vector comes back
// unchanged, which avoids a division by zero.
V3 Normalised(V3 a) {
    const float length = std::sqrt(Dot3(a, a));
    return length > 0.0f ? Scale(a, 1.0f / length) : a;
}
std::uint32_t Pack(V3 v) { return PackVector(v.x, v.y, v.z); }
std::uint32_t WithAlpha(std::uint32_t rgb, std::uint32_t alpha) { return (rgb & 0xFFFFFFu) | (alpha & 0xFFu) << 24; }

// The record values every class reads.
struct Values {
    std::uint32_t colour;
    std::uint32_t alpha;
    std::uint32_t iPrime;  // I with bit 7 inverted by the sign flag
    std::uint32_t h;       // I >> 1 with bit 7 the sign flag
    std::uint32_t j;
    float n24;
    float size;
    std::uint32_t word28;
};

// Reads the record through S_PRIM_BILLBOARD, so each primitive kind that reaches a stage must keep
// its colour and width at those places and have at least 32 bytes. For intensity 0x40 with the
// sign flag set, iPrime is 0xC0 and h is 0xA0; without the flag they are 0x40 and 0x20.
Values ReadValues(const S_PRIMITIVE_HEAD* record) {
    const auto* quad = reinterpret_cast<const S_PRIM_BILLBOARD*>(record);
    Values v{};
    const bool sign = (record->mode & kPrimIntensitySign) != 0;
    v.colour = quad->colour;
    v.alpha = v.colour >> 24;
    v.iPrime = record->intensity ^ (sign ? 0x80u : 0u);
    v.h = (record->intensity >> 1) | (sign ? 0x80u : 0u);
    const std::uint32_t type = record->drawType;
    // These are draw types, not command types: one each of classes GN, GU and P, whose stages read
    // j. They keep the full intensity where the rest of their class gets the halved one.
    v.j = (type == 49 || type == 56 || type == 57) ? v.iPrime : v.h;
    // A float holds whole numbers up to 2^24 exactly, so the low 24 bits survive: 0x80FF0000 gives
    // 16711680, and 128 goes to alpha.
    v.n24 = static_cast<float>(v.colour & 0xFFFFFFu);
    v.size = quad->width;
    std::memcpy(&v.word28, reinterpret_cast<const std::uint8_t*>(record) + 28, 4);
    return v;
}

float Float28(const Values& v) { return std::bit_cast<float>(v.word28); }

// Halves u and adds k so that one float carries both: with u in [0, 1] and a whole k, the integer
// part is k. For u = 1 and k = 3 the result is 3.5. Callers must pass a whole k and fold a vertex
// once only.
void FoldU(S_EFFECT_VERTEX* vertices, float k) {
    for (int i = 0; i < 4; ++i) vertices[i].u = vertices[i].u * 0.5f + k;
}

void SetAll(S_EFFECT_VERTEX* vertices, std::uint32_t c0, std::uint32_t c1) {
    for (int i = 0; i < 4; ++i) {
        vertices[i].colour0 = c0;
        vertices[i].colour1 = c1;
    }
}

void SetF(S_EFFECT_VERTEX* vertices, float f) {
    for (int i = 0; i < 4; ++i) vertices[i].w = f;
}

// The frame of a quad: the axes that colours are made of, and the corner vectors.
struct Frame {
    V3 right;    // R, R' or X-hat
    V3 up;       // B, U' or Y-hat
    V3 normal;   // C for billboards, sigma N-hat for oriented quads
    V3 rawNormal;  // N-hat unsigned (oriented quads)
    float sigma;
    bool oriented;
    // Corner i direction before the normal term: the billboards' and rotated billboards' are in
    // world space already, with 0.6 C added; the oriented quad's q_i without its normal term.
    V3 corner[4];
};

constexpr float kD = 0.70710677f;

// Turns the camera axes by the angle whose sine and cosine are given; 0 and 1 leave them unturned.
// The corners run left-up, left-down, right-up, right-down, matching the vertex order.
Frame BillboardFrame(const S_EFFECT_DRAW_CONTEXT* context, float s, float c) {
    const S_EFFECT_DRAW_HEADER& h = context->header;
    const V3 a = FromVector(h.right);
    const V3 b = FromVector(h.up);
    const V3 f = FromVector(h.forward);
    Frame frame{};
    frame.right = Add(Scale(a, c), Scale(b, s));
    frame.up = Add(Scale(b, c), Scale(a, -s));
    frame.normal = f;
    frame.rawNormal = f;
    frame.sigma = 1.0f;
    const float e = (s + c) * kD;
    const float g = (c - s) * kD;
    // The diagonals of the turned axes, written out in the camera axes: corner 0 is (up - right) x
    // 0.7071. With the 0.6 C term a corner is about 1.17 long and is not normalised; PackVector
    // clamps components outside [-1, 1].
    const float dirs[4][2] = {{-e, g}, {-g, -e}, {g, e}, {e, -g}};
    for (int i = 0; i < 4; ++i) {
        frame.corner[i] = Add(Add(Scale(a, dirs[i][0]), Scale(b, dirs[i][1])), Scale(f, 0.6f));
        frame.corner[i].w = 0.0f;
    }
    return frame;
}

// Takes the axes from the matrix's first three rows and the centre from the fourth. The corners
// leave out the normal term because the classes add it with different signs.
Frame QuadFrame(const S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* m) {
    Frame frame{};
    frame.oriented = true;
    frame.right = Normalised(FromRow(*m, 0));
    frame.up = Normalised(FromRow(*m, 1));
    frame.rawNormal = Normalised(FromRow(*m, 2));
    const V3 eye = FromVector(context->header.eye);
    const V3 toEye = {eye.x - m->m[3][0], eye.y - m->m[3][1], eye.z - m->m[3][2], 0.0f};
    // Sigma turns the normal to the side the eye is on; an eye exactly in the quad's plane counts
    // as the front.
    frame.sigma = Dot3(frame.rawNormal, toEye) >= 0.0f ? 1.0f : -1.0f;
    frame.normal = Scale(frame.rawNormal, frame.sigma);
    const V3 x = frame.right;
    const V3 y = frame.up;
    frame.corner[0] = Scale(Add(Scale(x, -1.0f), y), kD);
    frame.corner[1] = Scale(Add(Scale(x, -1.0f), Scale(y, -1.0f)), kD);
    frame.corner[2] = Scale(Add(x, y), kD);
    frame.corner[3] = Scale(Add(x, Scale(y, -1.0f)), kD);
    return frame;
}

// The reflection of n in the plane normal to the camera forward axis.
V3 Reflect(const S_EFFECT_DRAW_CONTEXT* context, V3 n) {
    // Flips the part of n along the forward axis and keeps the rest, so 0.6 C becomes -0.6 C. This
    // needs the forward axis to have unit length.
    const V3 c = FromVector(context->header.forward);
    return Add(n, Scale(c, -2.0f * Dot3(c, n)));
}

// With w = 0 the alpha stays as it is. The sum wraps at 8 bits instead of clamping: 200 with w =
// 0.5 gives 263, stored as 7.
std::uint32_t AlphaPlusW(std::uint32_t alpha, float w) {
    return (alpha + static_cast<std::uint32_t>(TruncateToInt32(127.5f * w))) & 0xFFu;
}

// Class D's colour 1 (and the L and F classes after their fourth float).
void WriteCornerNormals(const S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, const Frame& frame, const Values& r,
                        bool camera) {
    for (int i = 0; i < 4; ++i) {
        v[i].colour0 = r.colour;
        // An unturned billboard can use the corner normals packed once in the header; a turned one
        // must pack its own, since its corners moved with the angle.
        if (camera) {
            v[i].colour1 = WithAlpha(context->header.cornerNormals[i], r.iPrime);
        } else if (!frame.oriented) {
            v[i].colour1 = WithAlpha(Pack(frame.corner[i]), r.iPrime);
        } else {
            const V3 n = Add(frame.corner[i], Scale(frame.normal, 0.6f));
            v[i].colour1 = WithAlpha(Pack(n), AlphaPlusW(r.iPrime, n.w));
        }
    }
}

// Class R: colour 0 the corner normal (towards the viewer), colour 1 its mirror image.
void WriteReflectedPair(const S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, const Frame& frame,
                        const Values& r, bool camera, float normalSign) {
    for (int i = 0; i < 4; ++i) {
        if (camera) {
            v[i].colour0 = WithAlpha(context->header.cornerNormals[i], r.alpha);
            v[i].colour1 = WithAlpha(context->header.reflectedNormals[i], r.iPrime);
        } else if (!frame.oriented) {
            v[i].colour0 = WithAlpha(Pack(frame.corner[i]), r.alpha);
            v[i].colour1 = WithAlpha(Pack(Reflect(context, frame.corner[i])), r.iPrime);
        } else {
            // RS passes sigma, so colour 0 holds the eye's side; R passes 1 and keeps the matrix's
            // own normal direction whichever side is seen.
            const V3 n = Scale(frame.rawNormal, 0.6f * normalSign);
            const V3 front = Add(frame.corner[i], n);
            const V3 back = Add(frame.corner[i], Scale(n, -1.0f));
            v[i].colour0 = WithAlpha(Pack(front), AlphaPlusW(r.alpha, front.w));
            v[i].colour1 = WithAlpha(Pack(back), AlphaPlusW(r.iPrime, back.w));
        }
    }
}

// Class G's tangent frame, the C1 alpha given.
void WriteTangents(const S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, const Frame& frame, const Values& r,
                   bool camera, std::uint32_t c1Alpha) {
    if (camera) {
        SetAll(v, WithAlpha(context->header.packedRight2, r.alpha), WithAlpha(context->header.packedDown, c1Alpha));
    } else {
        SetAll(v, WithAlpha(Pack(frame.right), r.alpha), WithAlpha(Pack(Scale(frame.up, -1.0f)), c1Alpha));
    }
}

// Every quad stage of one class: `camera` is the billboard stage (the draw context's packed
// vectors), otherwise the frame's own axes are packed.
template <DrawClass Cls>
void QuadClass(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, S_PRIMITIVE_HEAD* record, const Frame& frame,
               bool camera) {
    const Values r = ReadValues(record);
    const S_EFFECT_DRAW_HEADER& h = context->header;
    if constexpr (Cls == A) {
        SetAll(v, r.colour, WithAlpha(0, r.iPrime));
    } else if constexpr (Cls == A3) {
        std::uint32_t colour = r.colour;
        if (frame.oriented) {
            const float facing = std::fabs(Dot3(FromVector(h.forward), frame.rawNormal));
            // Divides alpha by the cosine between view axis and normal, so a slanted quad gets
            // denser: alpha 100 at 0.5 becomes 200. The test caps the result at 255 and also keeps
            // a cosine of 0 out of the division.
            const std::uint32_t alpha = static_cast<float>(r.alpha) >= 255.0f * facing
                                            ? 255u
                                            : static_cast<std::uint32_t>(TruncateToInt32(static_cast<float>(r.alpha) / facing));
            colour = WithAlpha(colour, alpha);
        }
        SetAll(v, colour, WithAlpha(0, r.iPrime));
    } else if constexpr (Cls == B) {
        SetAll(v, r.colour, WithAlpha(frame.oriented ? Pack(frame.normal) : h.packedForward, r.iPrime));
    } else if constexpr (Cls == C) {
        SetF(v, std::bit_cast<float>(r.word28));
        // The intensity goes into all three colour channels because the alpha is taken by the
        // record's second value.
        const std::uint32_t grey = r.iPrime | r.iPrime << 8 | r.iPrime << 16;
        SetAll(v, r.colour, WithAlpha(grey, record->second));
    } else if constexpr (Cls == D) {
        WriteCornerNormals(context, v, frame, r, camera);
    } else if constexpr (Cls == E) {
        SetF(v, r.size * 0.5f);
        SetAll(v, r.colour, WithAlpha(0, r.iPrime));
    } else if constexpr (Cls == F) {
        SetF(v, r.size * 0.5f);
        WriteCornerNormals(context, v, frame, r, camera);
    } else if constexpr (Cls == G) {
        WriteTangents(context, v, frame, r, camera, r.h);
    } else if constexpr (Cls == GN) {
        SetF(v, r.n24);
        WriteTangents(context, v, frame, r, camera, r.j);
    } else if constexpr (Cls == GP) {
        SetF(v, r.n24);
        WriteTangents(context, v, frame, r, camera, r.h);
        FoldU(v, static_cast<float>(record->second));
    } else if constexpr (Cls == GS) {
        SetF(v, r.size * 0.5f);
        WriteTangents(context, v, frame, r, camera, r.h);
    } else if constexpr (Cls == GU) {
        SetF(v, r.n24);
        WriteTangents(context, v, frame, r, camera, r.j);
        // Rounded up because the folded part must be whole: a width of 5 gives 3.
        FoldU(v, std::ceil(r.size * 0.5f));
    } else if constexpr (Cls == K) {
        SetF(v, std::bit_cast<float>(r.word28));
        SetAll(v, r.colour, WithAlpha(Pack(frame.normal), r.iPrime));
    } else if constexpr (Cls == L) {
        SetF(v, std::bit_cast<float>(r.word28));
        WriteCornerNormals(context, v, frame, r, false);
    } else if constexpr (Cls == M) {
        const std::uint32_t n = Pack(frame.normal);
        // The tangents fill both colours, so the packed normal travels in w as one 24-bit number
        // with x highest. A normal of (0, 0, 1) packs to 127, 127, 255 and gives 8355839.
        SetF(v, static_cast<float>((n >> 16 & 0xFF) * 65536u + (n >> 8 & 0xFF) * 256u + (n & 0xFF)));
        WriteTangents(context, v, frame, r, false, r.h);
        FoldU(v, std::ceil(Float28(r)));
    } else if constexpr (Cls == P) {
        SetF(v, r.n24);
        WriteTangents(context, v, frame, r, false, r.j);
        FoldU(v, std::ceil(Float28(r)));
        const V3 eye = FromVector(h.eye);
        for (int i = 0; i < 4; ++i) {
            // Worked out per corner from the position already in the vertex. The cosine between
            // eye direction and normal goes into v in 4096ths, rounded up: with v = 1, a cosine of
            // 1 gives 4096.5 and one of 0.5 gives 2048.5.
            const V3 toEye = Normalised({eye.x - v[i].x, eye.y - v[i].y, eye.z - v[i].z, 0.0f});
            v[i].v = v[i].v * 0.5f + std::ceil(4096.0f * std::fabs(Dot3(toEye, frame.rawNormal)));
        }
    } else if constexpr (Cls == R || Cls == RU) {
        SetF(v, r.n24);
        WriteReflectedPair(context, v, frame, r, camera, 1.0f);
        if constexpr (Cls == RU) FoldU(v, std::ceil(r.size * 0.5f));
    } else if constexpr (Cls == RS) {
        SetF(v, r.n24);
        WriteReflectedPair(context, v, frame, r, false, frame.sigma);
        FoldU(v, std::ceil(Float28(r)));
    } else if constexpr (Cls == T || Cls == TU || Cls == TM) {
        SetF(v, r.n24);
        if (camera) {
            SetAll(v, WithAlpha(h.packedForward, r.alpha), WithAlpha(h.packedRight, r.iPrime));
        } else if (!frame.oriented) {
            SetAll(v, WithAlpha(h.packedForward, r.alpha), WithAlpha(Pack(frame.right), r.iPrime));
        } else {
            // The right axis flips together with the normal, so the handedness of right, up and
            // normal is the same from both sides.
            SetAll(v, WithAlpha(Pack(frame.normal), r.alpha),
                   WithAlpha(Pack(Scale(frame.right, frame.sigma)), r.iPrime));
        }
        if constexpr (Cls == TU) FoldU(v, std::ceil(r.size * 0.5f));
        if constexpr (Cls == TM) FoldU(v, std::ceil(Float28(r)));
    }
}

// Which emitters each class writes for (the others leave the vertices as the emitter made them).
constexpr bool HasBillboard(DrawClass k) { return k != K && k != L && k != M && k != P && k != RS && k != TM; }
constexpr bool HasRotated(DrawClass k) { return HasBillboard(k) && k != C; }
// Apart from C, the classes left out here derive a value from the record's width. K, L, M, P, RS
// and TM, which have this stage but no billboard stage, read the float at byte 28 instead.
constexpr bool HasQuad(DrawClass k) {
    return k != C && k != E && k != F && k != GS && k != GU && k != RU && k != TU;
}

template <DrawClass Cls>
void BillboardStageOf(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, S_PRIMITIVE_HEAD* record) {
    // For a class without this stage the body is empty, so the row still holds a callable pointer
    // and needs no null test.
    if constexpr (HasBillboard(Cls)) QuadClass<Cls>(context, v, record, BillboardFrame(context, 0.0f, 1.0f), true);
}

template <DrawClass Cls>
void RotatedStageOf(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, S_PRIMITIVE_HEAD* record, float s, float c) {
    if constexpr (HasRotated(Cls)) QuadClass<Cls>(context, v, record, BillboardFrame(context, s, c), false);
}

template <DrawClass Cls>
void QuadStageOf(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, S_PRIMITIVE_HEAD* record, const S_MATRIX* m) {
    if constexpr (HasQuad(Cls)) QuadClass<Cls>(context, v, record, QuadFrame(context, m), false);
}

void NoQuadStage(S_EFFECT_DRAW_CONTEXT*, S_EFFECT_VERTEX*, S_PRIMITIVE_HEAD*, const S_MATRIX*) {}

template <DrawClass Cls>
void ListStageOf(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_VERTEX* v, std::uint32_t colour, S_PRIMITIVE_HEAD* record) {
    // `colour` is the vertex's own and replaces the record's, while the intensity still comes from
    // the record. Classes not named below leave the vertex untouched.
    const Values r = ReadValues(record);
    const S_EFFECT_DRAW_HEADER& h = context->header;
    if constexpr (Cls == A || Cls == A3 || Cls == B || Cls == D) {
        v->colour0 = colour;
        v->colour1 = WithAlpha(0, r.iPrime);
    } else if constexpr (Cls == G) {
        v->colour0 = WithAlpha(h.packedRight2, colour >> 24);
        v->colour1 = WithAlpha(h.packedDown, r.h);
    } else if constexpr (Cls == GN) {
        v->w = static_cast<float>(colour & 0xFFFFFFu);
        v->colour0 = WithAlpha(h.packedRight2, colour >> 24);
        v->colour1 = WithAlpha(h.packedDown, r.j);
    }
}

template <DrawClass Cls>
constexpr S_DRAW_TYPE_ROW RowOf() {
    return {&BillboardStageOf<Cls>, &RotatedStageOf<Cls>, &QuadStageOf<Cls>, &NoQuadStage, &ListStageOf<Cls>};
}

constexpr S_DRAW_TYPE_ROW RowOfClass(DrawClass k) {
    switch (k) {
        case A: return RowOf<A>();
        case A3: return RowOf<A3>();
        case B: return RowOf<B>();
        case C: return RowOf<C>();
        case D: return RowOf<D>();
        case E: return RowOf<E>();
        case F: return RowOf<F>();
        case G: return RowOf<G>();
        case GN: return RowOf<GN>();
        case GP: return RowOf<GP>();
        case GS: return RowOf<GS>();
        case GU: return RowOf<GU>();
        case K: return RowOf<K>();
        case L: return RowOf<L>();
        case M: return RowOf<M>();
        case P: return RowOf<P>();
        case R: return RowOf<R>();
        case RU: return RowOf<RU>();
        case RS: return RowOf<RS>();
        case T: return RowOf<T>();
        case TU: return RowOf<TU>();
        case TM: return RowOf<TM>();
    }
    return RowOf<A>();
}

constexpr std::array<S_DRAW_TYPE_ROW, kDrawTypeCount> MakeRows() {
    std::array<S_DRAW_TYPE_ROW, kDrawTypeCount> rows{};
    // Derived from kDrawTypes like the command map, so one entry there keeps both tables in step.
    for (std::uint32_t t = 0; t < kDrawTypeCount; ++t) rows[t] = RowOfClass(kDrawTypes[t].drawClass);
    return rows;
}
constexpr std::array<S_DRAW_TYPE_ROW, kDrawTypeCount> kRows = MakeRows();

}  // namespace

const S_DRAW_TYPE_ROW* DrawTypeTable() { return kRows.data(); }
const std::uint32_t* CommandTypeMap() { return kCommandMap.data(); }

DrawClass DrawTypeClass(std::uint32_t drawType) {
    return drawType < kDrawTypeCount ? kDrawTypes[drawType].drawClass : A;
}

// Exactly the draw types of classes D, F, L, R, RU and RS, whose quad stages write corner normals.
// The numbers are listed by hand, so reordering kDrawTypes means changing them too.
bool IsLitDrawType(std::uint32_t t) {
    return t == 17 || t == 18 || t == 20 || t == 21 || t == 32 || t == 33 || (t >= 36 && t <= 41);
}

}  // namespace vhgl
