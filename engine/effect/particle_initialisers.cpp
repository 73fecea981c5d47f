/*
 * Writes the layout-dependent first values of a new particle and rewinds them at a restart.
 * RunBirthInitialiser and RunRestartTimerReset index two parallel tables with the same layout
 * number. Birth functions copy from the element's template, scale or shift the values by what the
 * emitter's getters return, and start the frame state where the layout has one. Reset functions
 * take no emitter: they go back to start values that birth left in the particle, so birth has to
 * come first on a record. Offsets count bytes from the start of the particle record.
 */
#include "engine/effect/particle_initialisers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_element.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

struct SpriteLayout {
    std::int32_t state;  // the frame state
    bool keepsRotation;  // the float at 0x3C from the template when the word at 0x20 is 0
    std::int32_t end;    // the bytes the layout writes end here
};
// Indexed by layout 0 or 1. In both rows the extent is the state's offset plus 16 bytes: 0x60
// gives 0x70, 0x90 gives 0xA0.
constexpr SpriteLayout kSprites[2] = {{0x60, true, 0x70}, {0x90, false, 0xA0}};

constexpr std::int32_t kCommon = 0x20;
constexpr std::int32_t kPattern = 0x2C;
constexpr std::int32_t kColour = 0x30;
constexpr std::int32_t kRotation = 0x3C;
constexpr std::int32_t kRect = 0x40;
// The history ring of layout 2: an attachment frame at 0x60, a value, the count, the entries.
constexpr std::int32_t kHistoryFrame = 0x60;
constexpr std::int32_t kHistoryValue = 0x140;
constexpr std::int32_t kHistoryCount = 0x148;
constexpr std::int32_t kHistoryEntries = 0x14C;

// Turns a float frame position into a frame number without an out-of-range cast, which would be
// undefined. The negated test sends NaN to 0 together with negatives. 4294967040 is the largest
// float below 2^32, so anything from there up gives 0xFFFFFF00; 7.9 gives 7.
std::uint32_t FrameNumber(float current) {
    if (!(current >= 0.0f)) return 0;
    return current < 4294967040.0f ? static_cast<std::uint32_t>(current) : 0xFFFFFF00u;
}

// Asks the animation's mode for the rectangle of the current frame and stores it at 0x40. It reads
// nothing from the particle, so callers must have settled the frame state before passing current
// and age.
void Rect(const S_TEXTURE_FRAMES* anim, std::uint8_t* particle, float current, float age) {
    S_FRAME_RECT rect{};
    FrameModeOps(anim).frameRect(anim, &rect, FrameNumber(current), age);
    std::memcpy(particle + kRect, &rect, sizeof rect);
}

constexpr std::int32_t kSecondCommon = 0x30;

// Copies bytes instead of assigning through a cast pointer, so the offset needs no alignment for
// T. The width written is that of T, which is why callers spell out types such as
// std::uint16_t{0}.
template <typename T>
void Put(std::uint8_t* p, std::int32_t at, T v) {
    std::memcpy(p + at, &v, sizeof v);
}

std::uint8_t Clamp255(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

}  // namespace

// Colour bytes lie blue, green, red, alpha from the lowest address, while the getter's channels
// run red, green, blue, alpha; hence index 2 pairs with channel 0. A template byte of 200 gives
// 100 with a multiplier of 0.5 and 255 with 1.5. The getters need a running burst.
void StartColour(std::uint8_t* d, const std::uint8_t* s, const S_SPAWN_REQUEST& r) {
    const float red = GetColour(r.emitter, 0);
    const float green = GetColour(r.emitter, 1);
    const float blue = GetColour(r.emitter, 2);
    const float alpha = GetColour(r.emitter, 3);
    d[2] = Clamp255(static_cast<float>(s[2]) * red);
    d[1] = Clamp255(static_cast<float>(s[1]) * green);
    d[0] = Clamp255(static_cast<float>(s[0]) * blue);
    d[3] = Clamp255(static_cast<float>(s[3]) * alpha);
}

namespace {

// The 16 bytes at 0x20 (and at 0x30 when asked) from the template, then the pattern number.
void PatternNumber(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r, bool second) {
    const std::uint8_t* t = e->Template();
    // These 16 bytes cover 0x20 to 0x2F and so include the pattern number at 0x2C. The copy must
    // come before the adjusted number is stored, or it would put the template's value back.
    std::memcpy(p + kCommon, t + kCommon, 16);
    if (second) std::memcpy(p + kSecondCommon, t + kSecondCommon, 16);
    std::uint16_t pattern = 0;
    std::memcpy(&pattern, t + kPattern, sizeof pattern);
    // The sum wraps at 16 bits: 65535 plus an index of 2 gives 1. A negative index works through
    // the same wrap, so 5 plus -1 gives 4.
    pattern = static_cast<std::uint16_t>(pattern + static_cast<std::uint32_t>(GetPatternIndex(r.emitter)));
    std::memcpy(p + kPattern, &pattern, sizeof pattern);
}

// PatternNumber has to run first, because the draw type tested at the end is read from the
// particle and arrives with that copy. The rectangle comes after frameReference, since it is taken
// from the state's current frame. Without a frame animation both the state and the rectangle are
// left unwritten.
void SpriteStart(int layout, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const SpriteLayout& l = kSprites[layout];
    const std::uint8_t* t = e->Template();
    PatternNumber(e, p, r, false);
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) {
        const int offset = GetFrameOffset(r.emitter);
        auto* state = reinterpret_cast<S_FRAME_STATE*>(p + l.state);
        state->age = 0.0f;
        FrameModeOps(anim).frameReference(anim, reinterpret_cast<S_FRAME_REFERENCE*>(state),
                                          static_cast<std::uint32_t>(offset));
        Rect(anim, p, state->current, state->age);
    }
    StartColour(p + kColour, t + kColour, r);
    std::uint16_t drawType = 0;
    std::memcpy(&drawType, p + kCommon, sizeof drawType);
    if (l.keepsRotation && drawType == 0) std::memcpy(p + kRotation, t + kRotation, 4);
}

// The history entries a particle has room for: inside its record and short of its birth frame's
// reference, whatever its count says.
std::uint32_t HistoryRoom(const S_EFFECT_ELEMENT* e, std::uint32_t n) {
    // With a record of 512 bytes there is room for (512 - 332) / 12 = 15 entries; a birth-frame
    // reference at 496 lowers that to 13, so a count of 20 becomes 13.
    std::int64_t limit = e->RecordSize();
    const std::int32_t frameRef = e->Attribute(kSlotFrameRef);
    // A reference offset below the entries, negative ones included, does not limit the ring.
    if (frameRef >= kHistoryEntries) limit = std::min<std::int64_t>(limit, frameRef);
    // A record that ends at or before the first entry gives 0, which keeps the later cast to
    // unsigned from seeing a negative number.
    const std::int64_t room = limit > kHistoryEntries ? (limit - kHistoryEntries) / 12 : 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(n, room));
}

}  // namespace

// World and inverse both start as the identity, so they agree with each other from the first
// moment. The velocity is a matrix of zeros, not an identity.
void InitEmbeddedFrame(std::uint8_t* at) {
    // Field by field: the frame's later words may hold the particle's own data.
    Put(at, 0, std::uint32_t{224});
    Put(at, offsetof(S_ATTACH_FRAME, builder), std::int16_t{1});
    Put(at, offsetof(S_ATTACH_FRAME, refCount), std::uint32_t{1});
    Put(at, offsetof(S_ATTACH_FRAME, distance), 0.0f);
    Put(at, offsetof(S_ATTACH_FRAME, world), MatrixIdentity());
    Put(at, offsetof(S_ATTACH_FRAME, inverse), MatrixIdentity());
    Put(at, offsetof(S_ATTACH_FRAME, velocity), S_MATRIX{});
    Put(at, offsetof(S_ATTACH_FRAME, hostA), static_cast<void*>(nullptr));
}

// Touches just the world, inverse and velocity matrices; the reference count and host stay as they
// were. The stored inverse is read before anything else, so the frame must already have been
// through InitEmbeddedFrame or hold a usable inverse.
void InitFrameRecord(std::uint8_t* at, const S_MATRIX& m) {
    // A matrix without an inverse keeps the one the frame had.
    S_MATRIX inverse;
    std::memcpy(&inverse, at + offsetof(S_ATTACH_FRAME, inverse), sizeof inverse);
    InvertAffine(inverse, m);
    Put(at, offsetof(S_ATTACH_FRAME, world), m);
    Put(at, offsetof(S_ATTACH_FRAME, velocity), S_MATRIX{});
    Put(at, offsetof(S_ATTACH_FRAME, inverse), inverse);
}

int InitParticleHistory(S_EFFECT_ELEMENT* e, std::uint8_t* p, const std::uint8_t* t, float value) {
    Put(p, kHistoryValue, value);
    std::uint32_t n = 0;
    std::memcpy(&n, t + kHistoryCount, sizeof n);
    // The clipped count, not the template's, is stored in the particle. The same bound covers the
    // reads from the template in the loop, which use the same offsets.
    n = HistoryRoom(e, n);
    Put(p, kHistoryCount, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t at = kHistoryEntries + 12 * static_cast<std::int32_t>(i);
        float first = 0.0f;
        std::memcpy(&first, t + at, sizeof first);
        Put(p, at, first);
        // The second float is the working copy of the first; ResetHistory restores it from there,
        // so the first must stay unchanged for a restart to work.
        Put(p, at + 4, first);
        Put(p, at + 8, std::uint32_t{0});
    }
    InitEmbeddedFrame(p + kHistoryFrame);
    return 1;
}

// For a positive scale frexp gives f from 0.5 up to but not including 1, so the byte spans 0 to
// 254. A scale of 3 is 0.75 x 2^2: the byte is 0.5 x 255 cut to 127 and the word is 130. A scale
// of 1 is 0.5 x 2^1, giving 0 and 129.
void MeshScale(float s, std::uint8_t* mantissa, std::uint32_t* exponent) {
    int e = 0;
    float f = std::isfinite(s) ? std::frexp(s, &e) : 0.0f;
    if (f == 0.0f) e = 0;
    *mantissa = static_cast<std::uint8_t>(static_cast<int>((f * 2.0f - 1.0f) * 255.0f));
    *exponent = static_cast<std::uint32_t>(e + 128);
}

namespace {

using Birth = void (*)(S_EFFECT_ELEMENT*, std::uint8_t*, const S_SPAWN_REQUEST&);
using Reset = void (*)(S_EFFECT_ELEMENT*, std::uint8_t*);

template <int kLayout>
void BirthSprite(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    SpriteStart(kLayout, e, p, r);
}
// Layout 2 uses nothing from the request and starts its value at 0; the helper's constant return
// of 1 is dropped.
void BirthHistory(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST&) {
    (void)InitParticleHistory(e, p, e->Template(), 0.0f);
}
// Layouts 3 and 5: the frame state started (no rectangle), both frame bytes from the second
// animation, the colour.
struct TrailHeadLayout {
    std::int32_t state, frameBytes, colour;
};
// Row 0 serves layout 3 and row 1 layout 5. frameBytes is the first of two adjacent bytes, the
// start index and then the running one, and ResetTrailHead also clears the 16-bit word just before
// them.
constexpr TrailHeadLayout kTrailHeads[2] = {{0x60, 0x52, 0x54}, {0xA0, 0x82, 0x84}};

template <int kRibbon>
void BirthTrailHead(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const TrailHeadLayout& l = kTrailHeads[kRibbon];
    PatternNumber(e, p, r, true);
    // Evaluated once and used for both animations, so they start from the same offset.
    const auto offset = static_cast<std::uint32_t>(GetFrameOffset(r.emitter));
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) {
        auto* state = reinterpret_cast<S_FRAME_STATE*>(p + l.state);
        state->age = 0.0f;
        FrameModeOps(anim).frameReference(anim, reinterpret_cast<S_FRAME_REFERENCE*>(state), offset);
    }
    if (const S_TEXTURE_FRAMES* second = TrailAnimation(e)) {
        const std::uint32_t b = FrameModeOps(second).frameIndex(second, offset);
        // Only the low 8 bits of the index are kept. The first byte remembers the start, the
        // second can move on and is copied back from the first at restart.
        p[l.frameBytes] = p[l.frameBytes + 1] = static_cast<std::uint8_t>(b);
    }
    StartColour(p + l.colour, e->Template() + l.colour, r);
}
// Shares the colour offset 0x54 with layout 3, but keeps no frame state and so never asks for a
// frame offset.
void BirthTrail(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const std::uint8_t* t = e->Template();
    PatternNumber(e, p, r, true);
    Put(p, 0x6C, std::uint32_t{0});
    StartColour(p + 0x54, t + 0x54, r);
}
// The word at 0xDC is the last one this layout writes, which is where its extent of 0xE0 comes
// from. No reset function clears it: layout 8 has an empty entry in kResets.
void BirthChain(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const std::uint8_t* t = e->Template();
    PatternNumber(e, p, r, true);
    Put(p, 0xDC, std::uint32_t{0});
    StartColour(p + 0x40, t + 0x40, r);
    std::memcpy(p + 0xC0, t + 0xC0, 4);
}
// The draw types whose meshes take a scale (the mantissa in byte 0x2F, the exponent at 0x98).
bool ScaledMeshType(std::uint8_t m) {
    return (m >= 150 && m <= 153) || m == 156 || m == 157 || (m >= 161 && m <= 165) || m == 167;
}

// When this element flag is set, the template's scale is used alone; otherwise it is multiplied by
// the emitter's rate.
constexpr std::uint32_t kNoRateScale = 0x20000;

// Layout 6: a mesh particle, its scale and its mesh chosen from the element's weights.
void BirthMesh(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const std::uint8_t* t = e->Template();
    PatternNumber(e, p, r, false);
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) {
        auto* state = reinterpret_cast<S_FRAME_STATE*>(p + 0xA0);
        state->age = 0.0f;
        FrameModeOps(anim).frameReference(anim, reinterpret_cast<S_FRAME_REFERENCE*>(state),
                                          static_cast<std::uint32_t>(GetFrameOffset(r.emitter)));
        Rect(anim, p, state->current, state->age);
    }
    StartColour(p + kColour, t + kColour, r);
    // Byte 0x2A is already the template's, copied by PatternNumber. That call must also precede
    // the mantissa write below, because byte 0x2F lies in the same 16 bytes.
    if (ScaledMeshType(p[0x2A])) {
        float scale = 0.0f;
        std::memcpy(&scale, t + 0x98, sizeof scale);
        // A template scale of 2 with a rate of 1.5 gives 3, stored as byte 127 and word 130. The
        // template holds a float at 0x98, while the particle holds the exponent there.
        if ((e->elementFlags & kNoRateScale) == 0) scale *= GetRate(r.emitter);
        std::uint32_t exponent = 0;
        MeshScale(scale, &p[0x2F], &exponent);
        Put(p, 0x98, exponent);
    } else {
        std::memcpy(p + 0x98, t + 0x98, 4);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(e);
    std::uint16_t mode = 0, n = 0;
    std::memcpy(&mode, bytes + 0x240, sizeof mode);
    std::memcpy(&n, bytes + 0x242, sizeof n);
    // With other modes the word at 0x9C is left as it was.
    if (mode != 1 && mode != 3 && mode != 5) return;
    std::int32_t word = 0;
    std::memcpy(&word, bytes + 0x244, sizeof word);
    const auto* weights = reinterpret_cast<const float*>(bytes + 0x244 + word);
    // Drawn before the table is tested, so a birth in these modes takes one number whether or not
    // there are weights.
    const float u = EffectRandom();
    if (word == 0 || n == 0) {
        // The type of the word at 0x9C follows the mode: an integer index for mode 1, with -1 for
        // none, and a float for modes 3 and 5. A reader must check the mode first.
        if (mode == 1) Put(p, 0x9C, -1);
        else Put(p, 0x9C, 0.0f);
    } else if (mode == 1) {
        Put(p, 0x9C, PickWeightedIndex(weights, n, u));
    } else {
        Put(p, 0x9C, PickBucketValue(weights, n, u));
    }
}

// Layout 7: a path group's node, its emission slot from the template's start rate, its frame at
// rest, the second animation started on its frame state, its spline when the group keeps one.
void BirthNode(S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    const std::uint8_t* t = e->Template();
    Put(p, 0x8C, 0.0f);
    // The template's rate goes to two places: 0x170 keeps the start value and 0x174 is the working
    // copy that ResetNode refills from it.
    std::memcpy(p + 0x170, t + 0x170, 4);
    std::memcpy(p + 0x174, t + 0x170, 4);
    Put(p, 0x178, std::uint32_t{0});
    InitEmbeddedFrame(p + 0x90);
    PatternNumber(e, p, r, false);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(e);
    // The element bytes at 0x240 and 0x244 depend on the kind of element: BirthMesh reads a mode
    // and a weight table there, this function reads flags and an animation. A word of 0 means no
    // animation, and the frame state is then not written.
    std::int32_t word = 0;
    std::memcpy(&word, bytes + 0x244, sizeof word);
    if (word != 0) {
        const auto* anim = reinterpret_cast<const S_TEXTURE_FRAMES*>(bytes + 0x244 + word);
        auto* state = reinterpret_cast<S_FRAME_STATE*>(p + 0x80);
        state->age = 0.0f;
        FrameModeOps(anim).frameReference(anim, reinterpret_cast<S_FRAME_REFERENCE*>(state),
                                          static_cast<std::uint32_t>(GetFrameOffset(r.emitter)));
    }
    StartColour(p + kColour, t + kColour, r);
    std::uint16_t flags = 0;
    std::memcpy(&flags, bytes + 0x240, sizeof flags);
    if ((flags & 0x10) != 0) std::memcpy(p + 0x38, t + 0x38, 8);
}

// Layouts 9 and 10.
void BirthNothing(S_EFFECT_ELEMENT*, std::uint8_t*, const S_SPAWN_REQUEST&) {}

// Rewinds to the start frame kept in the state, so a restarted particle repeats its own first
// frame instead of getting a new offset. The rectangle must be recomputed, as it still belongs to
// the frame last shown.
template <int kLayout>
void ResetSprite(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    auto* state = reinterpret_cast<S_FRAME_STATE*>(p + kSprites[kLayout].state);
    state->current = static_cast<float>(state->start);
    state->age = 0.0f;
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) Rect(anim, p, state->current, 0.0f);
}
void ResetHistory(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    Put(p, kHistoryValue, 0.0f);
    std::uint32_t n = 0;
    std::memcpy(&n, p + kHistoryCount, sizeof n);
    // The count comes from the particle this time and is clipped again for the loop, without being
    // written back.
    n = HistoryRoom(e, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t at = kHistoryEntries + 12 * static_cast<std::int32_t>(i);
        std::memcpy(p + at + 4, p + at, 4);
        Put(p, at + 8, std::uint32_t{0});
    }
    // The ring's frame is set to the particle's matrix at 0x20 with no velocity, so that matrix
    // must be in place before the reset runs.
    S_MATRIX m;
    std::memcpy(&m, p + kCommon, sizeof m);
    InitFrameRecord(p + kHistoryFrame, m);
}
template <int kRibbon>
void ResetTrailHead(S_EFFECT_ELEMENT*, std::uint8_t* p) {
    const TrailHeadLayout& l = kTrailHeads[kRibbon];
    auto* state = reinterpret_cast<S_FRAME_STATE*>(p + l.state);
    state->current = static_cast<float>(state->start);
    state->age = 0.0f;
    p[l.frameBytes + 1] = p[l.frameBytes];
    Put(p, l.frameBytes - 2, std::uint16_t{0});
    // The first point's age sits past the frame state in both layouts, and its four bytes end
    // exactly at the extents 0xA4 and 0x114.
    Put(p, kRibbon != 0 ? 0x110 : 0xA0, -1.0f);
}
void ResetTrail(S_EFFECT_ELEMENT*, std::uint8_t* p) {
    Put(p, 0x50, std::uint16_t{0});
    Put(p, 0xA0, -1.0f);
}
// Only the animation is rewound; the scale and the mesh chosen at birth stay with the particle.
void ResetMesh(S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    auto* state = reinterpret_cast<S_FRAME_STATE*>(p + 0xA0);
    state->current = static_cast<float>(state->start);
    state->age = 0.0f;
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) Rect(anim, p, state->current, 0.0f);
}
// Restores the emission rate, drops the carry and moves the embedded frame at 0x90 to the matrix
// at 0x40. InitFrameRecord relies on the inverse that BirthNode put there.
void ResetNode(S_EFFECT_ELEMENT*, std::uint8_t* p) {
    auto* state = reinterpret_cast<S_FRAME_STATE*>(p + 0x80);
    state->current = static_cast<float>(state->start);
    state->age = 0.0f;
    std::memcpy(p + 0x174, p + 0x170, 4);
    Put(p, 0x178, std::uint32_t{0});
    S_MATRIX m;
    std::memcpy(&m, p + 0x40, sizeof m);
    InitFrameRecord(p + 0x90, m);
}
void ResetNothing(S_EFFECT_ELEMENT*, std::uint8_t*) {}

// By layout: sprite, sprite with a larger state, history ring, trail head, trail without
// animation, ribbon, mesh, attached particle, chain link; 9 and 10 do nothing.
constexpr Birth kBirths[kInitialiserCount] = {BirthSprite<0>, BirthSprite<1>,    BirthHistory, BirthTrailHead<0>,
                                              BirthTrail,     BirthTrailHead<1>, BirthMesh,    BirthNode,
                                              BirthChain,     BirthNothing,      BirthNothing};
// Must keep the order of kBirths, since one layout number selects from both tables.
constexpr Reset kResets[kInitialiserCount] = {ResetSprite<0>, ResetSprite<1>,    ResetHistory, ResetTrailHead<0>,
                                              ResetTrail,     ResetTrailHead<1>, ResetMesh,    ResetNode,
                                              ResetNothing,   ResetNothing,      ResetNothing};

}  // namespace

// The null test stands here for all layouts, because the birth functions hand the emitter to its
// getters unchecked. An out-of-range layout is ignored without a report.
void RunBirthInitialiser(int layout, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (r.emitter == nullptr || layout < 0 || layout >= kInitialiserCount) return;
    kBirths[layout](e, p, r);
}

void RunRestartTimerReset(int layout, S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    if (layout >= 0 && layout < kInitialiserCount) kResets[layout](e, p);
}

int PickWeightedIndex(const float* w, int n, float x) {
    for (int i = n - 1; i >= 0; --i) {
        if (w[i] > x) return i;
        x -= w[i];
    }
    return n - 1;
}

// Bucket k of n returns w[k - 1]. With n = 4, x = 0.6 scales to 2.4 and gives w[1], x = 0.1 gives
// 0, and x = 1 gives w[3]. The range test comes before the cast so that NaN or a huge x falls into
// bucket 0.
float PickBucketValue(const float* w, int n, float x) {
    const float scaled = static_cast<float>(n) * x;
    const int k = scaled >= 0.0f && scaled < static_cast<float>(n) + 1.0f ? static_cast<int>(scaled) : 0;
    return k <= 0 || k > n ? 0.0f : w[k - 1];
}

// Gives an end offset from the start of the record, covering what the restart writes as well as
// birth. A change to any offset written above has to be matched here.
std::int32_t InitialiserExtent(int layout) {
    switch (layout) {
        case 0:
        case 1:
            return kSprites[layout].end;
        case 2:
            // Each entry adds 12 bytes, so a count of 5 reaches 0x188.
            return kHistoryEntries;  // and the entries the count makes room for
        case 3:
        case 4:
            return 0xA4;  // the first point's age at 0xA0, which the restart clears
        case 5:
            return 0x114;  // the ribbon's first point's age at 0x110
        case 6:
            return 0xB0;  // the frame state at 0xA0
        case 7:
            return 0x17C;  // the emission slot's carry at 0x178
        case 8:
            return 0xE0;
        case 9:
        case 10:
            return -1;
        default:
            return 0;
    }
}

}  // namespace vhgl
