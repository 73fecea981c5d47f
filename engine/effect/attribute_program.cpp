/*
 * Turns an element's compact list of kind and argument pairs into calls that fill or repair a raw
 * particle record. Birth and restart each index a table of functions by kind, and nearly every
 * function reaches its data through Field, which looks up the byte offset of a slot in the element
 * and gives null for a missing one. Entries share nothing but the record itself, so one that reads
 * a field depends on those run before it. CheckAttributeProgram applies the same kind numbers at
 * load time, so the tables, its limits and its switch must change together.
 */
#include "engine/effect/attribute_program.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_initialisers.h"
#include "engine/effect/placement_steps.h"

namespace vhgl {

namespace {

using Particle = std::uint8_t*;
using BirthOp = void (*)(S_EFFECT_ELEMENT*, Particle, const S_SPAWN_REQUEST&, int);
using RestartOp = void (*)(S_EFFECT_ELEMENT*, Particle, int);

constexpr std::int32_t kRecordHead = 0x20;  // the pool's links and flags
// The numbers here and below are attribute slots, not byte offsets; where a slot lies in a record
// differs from element to element.
constexpr int kFrameField = 27;
constexpr int kColourField = 1;
constexpr int kFirstChannelField = 36;
constexpr int kHandleField = 58;

// Builds the source slot for each copy. Slots start at -1 because 0 is a real slot number and
// would read as a partner.
constexpr std::array<int, kAttributeSlotCount> MakePartners() {
    std::array<int, kAttributeSlotCount> p{};
    for (int& v : p) v = -1;
    auto pair = [&p](int a, int b) {
        p[static_cast<std::size_t>(a)] = b;
        p[static_cast<std::size_t>(b)] = a;
    };
    // Pairs work both ways: a copy into 7 reads 19 and a copy into 19 reads 7. The argument always
    // names the destination.
    pair(7, 19);
    pair(9, 20);
    pair(10, 21);
    pair(11, 22);
    pair(14, 23);
    pair(15, 24);
    pair(16, 25);
    pair(17, 26);
    // Gives 28 with 43 up to 41 with 56; the next loop gives 63 with 68 up to 67 with 72.
    for (int k = 28; k <= 41; ++k) pair(k, k + 15);
    for (int k = 63; k <= 67; ++k) pair(k, k + 5);
    // These last four are one-way. Slot 8 reads 7, but 7 still reads 19, and 61 reads 48 while 48
    // keeps 33 from the loop above. They must stay plain assignments, since pair() would overwrite
    // the earlier partner.
    p[8] = 7;
    p[13] = 12;
    p[61] = 48;
    p[62] = 49;
    return p;
}
constexpr std::array<int, kAttributeSlotCount> kPartners = MakePartners();

// Birth kind 5: the field each entry fills, and its getter.
struct ScalarEntry {
    int field;
    float (*get)(const S_PARTICLE_EMITTER*);
};
float One(const S_PARTICLE_EMITTER*) { return 1.0f; }
// The position in this table is the argument stored in program data, so the order is fixed:
// argument 0 fills slot 4 from GetParameterB and argument 5 fills slot 41 with 1.
constexpr ScalarEntry kScalarEntries[8] = {
    {4, GetParameterB}, {28, GetParameterA}, {29, GetParameterC}, {30, GetParameterD},
    {40, GetAngle},     {41, One},           {31, GetParameterE}, {32, GetParameterF},
};
// Kind 10: the colour byte each channel float pairs with (blue, green, red, alpha in memory).
constexpr int kChannelByte[4] = {2, 1, 0, 3};

// A negative offset means the element's particles lack the field. Callers test for null and skip
// the work, which lets one program function serve elements with different layouts.
std::uint8_t* Field(S_EFFECT_ELEMENT* e, Particle p, int field) {
    if (field < 0 || field >= kAttributeSlotCount) return nullptr;
    const std::int32_t offset = e->Attribute(field);
    return offset >= 0 ? p + offset : nullptr;
}

void PutFloat(S_EFFECT_ELEMENT* e, Particle p, int field, float v) {
    if (std::uint8_t* at = Field(e, p, field)) std::memcpy(at, &v, sizeof v);
}

// Moves kBytes from the partner slot into slot a, doing nothing if either is missing. With no
// partner, PartnerField gives -1 and Field turns that into null.
template <std::size_t kBytes>
void CopyPartner(S_EFFECT_ELEMENT* e, Particle p, int a) {
    std::uint8_t* to = Field(e, p, a);
    const std::uint8_t* from = Field(e, p, PartnerField(a));
    if (to != nullptr && from != nullptr) std::memmove(to, from, kBytes);
}

// Transposes the 3x3 part and carries the negated translation through it, which inverts a matrix
// only when its rows are unit length and perpendicular; scale would not be undone. With no
// rotation, a translation of (1, 2, 3) becomes (-1, -2, -3). Working on local copies keeps the
// source whole until the result is complete.
void RigidInverse(S_EFFECT_ELEMENT* e, Particle p, int a) {
    std::uint8_t* to = Field(e, p, a);
    const std::uint8_t* from = Field(e, p, PartnerField(a));
    if (to == nullptr || from == nullptr) return;
    S_MATRIX r;
    std::memcpy(&r, from, sizeof r);
    S_MATRIX out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out.m[i][j] = r.m[j][i];
        out.m[3][i] = -(r.m[3][0] * r.m[i][0] + r.m[3][1] * r.m[i][1] + r.m[3][2] * r.m[i][2]);
    }
    out.m[3][3] = 1.0f;
    std::memcpy(to, &out, sizeof out);
}

// --- birth kinds ---


void BirthInitialiser(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { RunBirthInitialiser(a, e, p, r); }

void BirthPlacement(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { PlaceAtBirth(a, e, p, r); }
void BirthVelocity(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { StartVelocity(a, e, p, r); }
void BirthOffset(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { StartOffset(a, e, p, r); }
template <int kKind>
void BirthScaled(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { StoreScaledTemplate(kKind, a, e, p, r); }
void BirthTimers(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST&, int a) { ClearTimers(a, e, p); }
void BirthFrameScale(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { ScaleByFrame(a, e, p, r); }
void BirthBasis(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) { StoreBasis(a, e, p, r); }

// Stores the frame pointer itself in the record and counts the particle as a user of the frame.
// The slot is tested first, so a particle with nowhere to remember the frame never raises its
// count.
void BirthFrame(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int) {
    std::uint8_t* slot = Field(e, p, kFrameField);
    if (slot == nullptr) return;
    // A spawn without a frame leaves the particle born in none, so its kill gives nothing back.
    S_ATTACH_FRAME* frame = r.frame;
    if (frame != nullptr) ++frame->refCount;
    std::memcpy(slot, &frame, sizeof frame);
}

void BirthScalar(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) {
    if (a < 0 || a > 7 || r.emitter == nullptr) return;
    PutFloat(e, p, kScalarEntries[a].field, kScalarEntries[a].get(r.emitter));
}

// Reads the colour as it stands at this point of the program, so the entry that sets the colour
// has to come earlier in the list.
void BirthChannel(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST&, int a) {
    const std::uint8_t* colour = Field(e, p, kColourField);
    if (a < 0 || a > 3 || colour == nullptr) return;
    PutFloat(e, p, kFirstChannelField + a, ColourByteToFloat(colour[kChannelByte[a]]));
}

// Fills the same four slots as BirthChannel, but from the emitter's colour values instead of the
// particle's colour bytes. If a program has both for one channel, the later entry wins.
void BirthMultiplier(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST& r, int a) {
    if (a < 0 || a > 3 || r.emitter == nullptr) return;
    PutFloat(e, p, kFirstChannelField + a, GetColour(r.emitter, a));
}

template <void (*kCopy)(S_EFFECT_ELEMENT*, Particle, int)>
void BirthCopy(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST&, int a) {
    kCopy(e, p, a);
}

// Records are reused, so the handle is cleared before CreateAttachment runs; otherwise the slot
// could still hold the handle of the particle that used the record before.
void BirthAttachment(S_EFFECT_ELEMENT* e, Particle p, const S_SPAWN_REQUEST&, int) {
    if (e->attachmentHost == nullptr) return;
    if (std::uint8_t* handle = Field(e, p, kHandleField)) std::memset(handle, 0, 4);
    CreateAttachment(e, p);
}

// Indexed by kind. Kinds 6 to 9 share one function with the kind passed on as a template argument,
// and 13 to 15 differ only in bytes copied: 64, 16 and 4.
constexpr BirthOp kBirthOps[kBirthKindCount] = {
    BirthInitialiser, BirthPlacement, BirthVelocity, BirthOffset, BirthFrame, BirthScalar, BirthScaled<6>,
    BirthScaled<7>, BirthScaled<8>, BirthScaled<9>, BirthChannel, BirthMultiplier, BirthCopy<RigidInverse>,
    BirthCopy<CopyPartner<64>>, BirthCopy<CopyPartner<16>>, BirthCopy<CopyPartner<4>>, BirthTimers, BirthAttachment,
    BirthFrameScale, BirthBasis,
};

// --- restart kinds ---

void RestartNothing(S_EFFECT_ELEMENT*, Particle, int) {}
void RestartTimers(S_EFFECT_ELEMENT* e, Particle p, int a) { RunRestartTimerReset(a, e, p); }
void RestartPlacement(S_EFFECT_ELEMENT* e, Particle p, int a) { PlaceAtRestart(a, e, p); }

// Runs the opposite way to the birth function of the same kind: the channel float is the source
// and the colour byte is rebuilt from it, so the colour slot must be writable even though birth
// only reads it.
void RestartChannel(S_EFFECT_ELEMENT* e, Particle p, int a) {
    std::uint8_t* colour = Field(e, p, kColourField);
    const std::uint8_t* channel = Field(e, p, kFirstChannelField + a);
    if (a < 0 || a > 3 || colour == nullptr || channel == nullptr) return;
    float f = 0.0f;
    std::memcpy(&f, channel, sizeof f);
    colour[kChannelByte[a]] = ColourFloatToByte(f);
}

// Indexed by the same kinds as the birth table, though two entries short: kinds 18 and 19 fall
// outside it and are skipped at restart. Kinds 12 to 15 reuse the birth copies in the same
// direction.
constexpr RestartOp kRestartOps[kRestartKindCount] = {
    RestartTimers,  RestartPlacement, RestartNothing, RestartNothing, RestartNothing, RestartNothing,
    RestartNothing, RestartNothing, RestartNothing, RestartNothing, RestartChannel, RestartNothing,
    RigidInverse,   CopyPartner<64>, CopyPartner<16>, CopyPartner<4>, RestartNothing, RestartNothing,
};

// Skips the count word; one entry is as wide as one 32-bit word, so entry i sits at word 1 + i.
S_PROGRAM_ENTRY EntryAt(const std::uint32_t* program, std::uint32_t i) {
    S_PROGRAM_ENTRY entry{};
    std::memcpy(&entry, program + 1 + i, sizeof entry);
    return entry;
}

}  // namespace

// The stored value is a byte distance measured from the attributeProgram word itself, so it holds
// only while the element and its program keep their relative places.
const std::uint32_t* AttributeProgramOf(const S_EFFECT_ELEMENT* e) {
    if (e->attributeProgram == 0) return nullptr;
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(&e->attributeProgram) +
                                                  e->attributeProgram);
}

void RunBirthProgram(const std::uint32_t* program, S_EFFECT_ELEMENT* e, std::uint8_t* particle,
                     const S_SPAWN_REQUEST& request) {
    if (program == nullptr) return;
    for (std::uint32_t i = 0; i < program[0]; ++i) {
        const S_PROGRAM_ENTRY entry = EntryAt(program, i);
        if (entry.kind >= 0 && entry.kind < kBirthKindCount) kBirthOps[entry.kind](e, particle, request, entry.argument);
    }
}

void RunRestartProgram(const std::uint32_t* program, S_EFFECT_ELEMENT* e, std::uint8_t* particle) {
    if (program == nullptr) return;
    // The test comes before the decrement, so an unsigned index can count down to 0 without
    // wrapping: a count of 3 visits 2, 1, 0 and a count of 0 visits nothing.
    for (std::uint32_t i = program[0]; i-- > 0;) {
        const S_PROGRAM_ENTRY entry = EntryAt(program, i);
        if (entry.kind >= 0 && entry.kind < kRestartKindCount) kRestartOps[entry.kind](e, particle, entry.argument);
    }
}

int PartnerField(int field) {
    return field >= 0 && field < kAttributeSlotCount ? kPartners[static_cast<std::size_t>(field)] : -1;
}

// Rounds up to the next 1/4096, so the ends are exact and each byte survives the way back. 0 gives
// 0, 255 gives 4096/4096 = 1, and 128 gives 2057/4096, about 0.5022, which ColourFloatToByte
// scales to 128.56 and cuts to 128.
float ColourByteToFloat(std::uint8_t b) {
    return static_cast<float>((std::uint32_t{b} * 4096u + 254u) / 255u) * (1.0f / 4096.0f);
}

std::uint8_t ColourFloatToByte(float f) {
    const float scaled = f * 255.0f + 0.5f;
    // Both tests are negated so that NaN enters the first one and becomes 0. They also keep the
    // cast below in range, since converting a float that does not fit an int is undefined.
    if (!(scaled < 256.0f)) return std::isnan(scaled) ? 0 : 255;
    if (!(scaled >= 1.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<int>(scaled));
}

// Here entries points at the first pair, past the count word that the run functions expect. The
// offsets array must cover every attribute slot, because some slots are indexed without a further
// test.
bool CheckAttributeProgram(const std::uint8_t* entries, std::uint32_t count, const std::int32_t* offsets,
                           std::uint32_t recordSize, std::uint32_t elementBytes, std::uint32_t elementKind) {
    const std::int32_t frameRef = offsets[kFrameField];
    // Trails and chains draw through a callback item: the binding stores its callback and element
    // in each particle's head, and nothing a program writes may lie over them.
    const bool callbackItem = elementKind == EK_FACING_TRAIL || elementKind == EK_LINE_TRAIL ||
                              elementKind == EK_RIBBON_TRAIL || elementKind == EK_CHAIN;
    // Both ranges are half open, so a write may end exactly where the callback data starts or
    // begin exactly where it ends. Other element kinds pass at once.
    auto offCallback = [&](std::int64_t at, std::int64_t width) {
        constexpr std::int64_t kFrom = kParticleHead + offsetof(S_PRIM_CALLBACK, callback);
        constexpr std::int64_t kTo = kParticleHead + sizeof(S_PRIM_CALLBACK);
        return !callbackItem || at + width <= kFrom || kTo <= at;
    };
    // A field a kind writes: present, whole inside the record past its head, off the frame's slot.
    auto writable = [&](int field, std::int64_t width) {
        // The frame slot holds an 8-byte pointer. With it at 0x60, a 16-byte field at 0x50 ends at
        // 0x60 and passes, while one at 0x58 would overwrite it and is refused. The 64-bit sums
        // cannot overflow.
        if (field < 0 || field >= kAttributeSlotCount) return false;
        const std::int64_t at = offsets[field];
        if (at < kRecordHead || at % 4 != 0 || at + width > recordSize || !offCallback(at, width)) return false;
        return frameRef < 0 || at + width <= frameRef || frameRef + 8 <= at;
    };
    // Reading is harmless to the pool's links, so unlike a written field this one may lie inside
    // the record head.
    auto readable = [&](int field, std::int64_t width) {
        if (field < 0 || field >= kAttributeSlotCount) return false;
        const std::int64_t at = offsets[field];
        return at >= 0 && at % 4 == 0 && at + width <= recordSize;
    };
    // Fixed bytes of a particle: past its head, inside it, off the frame's slot.
    auto fixed = [&](std::int64_t at, std::int64_t width) {
        return at >= kRecordHead && at + width <= recordSize && offCallback(at, width) &&
               (frameRef < 0 || at + width <= frameRef || frameRef + 8 <= at);
    };
    // A field written only when the particle has it.
    auto optional = [&](int field, std::int64_t width) { return offsets[field] < 0 || writable(field, width); };
    // Exclusive upper limits of the argument by kind; -1 sets none here. Kinds 4 and 17 ignore
    // their argument, and 12 to 15 use it as a slot number, which writable() bounds.
    static constexpr int kArguments[kBirthKindCount] = {11, 16, 3, 3, -1, 8, 5, 5, 5, 5,
                                                        4,  4,  -1, -1, -1, -1, 3, -1, 4, 2};
    static constexpr std::int64_t kCopyWidth[4] = {64, 64, 16, 4};
    for (std::uint32_t i = 0; i < count; ++i) {
        S_PROGRAM_ENTRY entry{};
        std::memcpy(&entry, entries + 4 * std::size_t{i}, sizeof entry);
        const int kind = entry.kind;
        const int a = entry.argument;
        if (kind < 0 || kind >= kBirthKindCount || a < 0) return false;
        if (kArguments[kind] >= 0 && a >= kArguments[kind]) return false;
        bool sound = true;
        switch (kind) {
            case 0: {
                // The layout's fixed fields: a layout still to come is refused.
                const std::int32_t extent = InitialiserExtent(a);
                // The mesh layout reads the mesh element's weights, the node layout the path
                // group's animation and spline.
                if ((a == 6 && elementKind != EK_MESH) || (a == 7 && elementKind != EK_PATH_GROUP)) return false;
                // The sprite layouts write a sprite item's pattern, colour and rectangle.
                if (a <= 1 && callbackItem) return false;
                // A negative extent asks for no fixed bytes, 0 is refused, and a positive one must
                // end within the record and before the frame slot: extent 0xA0 with the slot at
                // 0x98 fails.
                sound = extent < 0 || (extent > 0 && extent <= static_cast<std::int64_t>(recordSize) &&
                                       (frameRef < 0 || frameRef >= extent));
                break;
            }
            case 1:
                for (const int field : PlacementFields(a).fields) {
                    if (field < 0) continue;
                    // Slots 5, 7 and 12 take a 64-byte matrix here; the others take four floats.
                    const std::int64_t width = field == 5 || field == 7 || field == 12 ? 64 : 16;
                    // Field 7 beside the world matrix only when the particle has it, but for variant 9.
                    sound = sound && (field == 7 && a != 9 ? optional(field, width) : writable(field, width));
                }
                break;
            case 2:
                sound = writable(10, 16);
                break;
            case 3:
                sound = writable(11, 16);
                break;
            case 4:
                sound = frameRef >= kRecordHead;
                break;
            case 5:
                sound = writable(kScalarEntries[a].field, 4);
                break;
            case 10:
                sound = writable(kFirstChannelField + a, 4) && writable(kColourField, 4);
                break;
            case 11:
                sound = writable(kFirstChannelField + a, 4);
                break;
            case 12: case 13: case 14: case 15:
                // For kind 14 with argument 9 this asks for 16 writable bytes at slot 9 and 16
                // readable bytes at its partner, slot 20.
                sound = writable(a, kCopyWidth[kind - 12]) && readable(PartnerField(a), kCopyWidth[kind - 12]);
                break;
            case 6: case 7: case 8: case 9:
                // Arguments 1 to 3 need that many scalar slots from 33 on, so 2 needs 33 and 34.
                // Argument 4 needs the 16-byte slot 14 instead, and 0 needs neither.
                for (int k = 0; k < (a <= 3 ? a : 0); ++k) sound = sound && writable(33 + k, 4);
                if (a == 4) sound = writable(14, 16);
                if (kind == 7 || kind == 9) sound = sound && writable(15, 16) && optional(5, 64);
                if (kind == 8 || kind == 9) sound = sound && writable(16, 16) && (offsets[28] < 0 || readable(28, 4));
                break;
            case 16:
                // These timers sit at fixed byte offsets instead of attribute slots. Argument 2
                // also needs an element of at least 0x240 bytes, so it fails with the default
                // elementBytes of 0.
                sound = a == 0   ? fixed(0x50, 2) && fixed(0xA0, 4)
                        : a == 1 ? fixed(0x80, 2) && fixed(0x110, 4)
                                 : fixed(0xC8, 8) && elementBytes >= 0x240;
                break;
            case 18:
                // Odd arguments also write slot 62. Arguments 2 and 3 read slot 33 as well, and 3
                // reads slot 34 too.
                sound = writable(61, 4) && (a % 2 == 0 || writable(62, 4));
                if (a >= 2) sound = sound && readable(33, 4) && (a == 2 || readable(34, 4));
                break;
            case 19:
                sound = writable(18, 64);
                break;
            case 17:
                sound = offsets[kHandleField] < 0 || writable(kHandleField, 4);
                break;
            default:
                break;
        }
        if (!sound) return false;
    }
    return true;
}

}  // namespace vhgl
