/*
 * Walks the records of a loaded particle block by recursive descent and returns false at the first
 * broken rule. The walk starts at a compound field or at a motion controller, which leads on to
 * terms, samplers, fields, operators and torques. Each checker bounds its record with Record
 * before it reads the kind, then tests the words and particle values which that kind uses. A
 * nested record gets its owner's end as its limit, a linked one the end of the block. The depth
 * grows with each step down, so a ring of links ends in a refusal.
 */
#include "engine/effect/motion_check.h"

#include <cstring>
#include <initializer_list>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/field_weight.h"
#include "engine/effect/force_field.h"
#include "engine/effect/motion_operator.h"
#include "engine/effect/motion_terms.h"
#include "engine/effect/field_sampler.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/particle_values.h"

namespace vhgl {

namespace {

// Depth 12 still passes and 13 is refused, so a chain holds at most 13 records. Nothing else stops
// a ring of several records, such as two compound fields that name each other.
constexpr int kMaxDepth = 12;
constexpr std::uint32_t kMaxOctaves = 16;

// What the records of one element (or of a field instance) are checked against.
struct S_SCOPE {
    const std::uint8_t* block;
    // Signed and 64 bits wide, so that a position plus a 32-bit size or link cannot wrap, and a
    // link leading before the block shows as negative.
    std::int64_t size;
    // Field and FieldOperators never call Uses, which would index this pointer.
    const std::int32_t* offsets;  // null for fields
    std::uint32_t recordSize;
};

std::uint32_t U32(const S_SCOPE& s, std::int64_t at) { return LoadWord(s.block + at); }
std::int32_t I32(const S_SCOPE& s, std::int64_t at) { return LoadOffset(s.block + at); }

// A record at `at` whose size word reaches no further than `limit` and covers `needs` bytes.
bool Record(const S_SCOPE& s, std::int64_t at, std::int64_t limit, std::uint32_t needs) {
    // The position is tested before the size word is read. For a record at 32 with limit 64, a
    // size of 32 passes, as 32 + 32 = 64, and a size of 40 is refused, as 72 > 64. The -1 that
    // stands for no link fails here too.
    if (at < 0 || at % 8 != 0 || at + 16 > limit || limit > s.size) return false;
    const std::uint32_t bytes = U32(s, at);
    return bytes >= needs && bytes >= 16 && at + bytes <= limit;
}
std::int64_t End(const S_SCOPE& s, std::int64_t at) { return at + U32(s, at); }
// The record a self-relative word designates (-1 for 0).
std::int64_t LinkAt(const S_SCOPE& s, std::int64_t word) {
    // A link counts from its own word: at byte 40 the value 24 leads to 64, and -40 to the block's
    // first byte. A bad link can give a negative result as well, so callers that need a record
    // refuse everything below zero.
    const std::int32_t v = I32(s, word);
    return v == 0 ? -1 : word + v;
}
// A link that may be 0: `at` is -1 then, else the record it designates, which must lie inside
// the block (a link leading outside is refused, never taken for none).
bool OptionalLink(const S_SCOPE& s, std::int64_t word, std::int64_t& at) {
    // The word itself decides whether there is a link, since a bad one can also come out as -1:
    // the value -61 at byte 60 does, and is refused. Only the record's first byte is placed here;
    // its extent is left to the caller.
    at = LinkAt(s, word);
    return I32(s, word) == 0 || (at >= 0 && at < s.size);
}
// A table of `count` words at `at` inside the record ending at `end`.
bool Table(std::int64_t at, std::uint64_t count, std::int64_t end) { return at + 4 * static_cast<std::int64_t>(count) <= end && count < (1u << 20); }

// The particle values a kind uses: present, past the pool's bytes (the element check has put each
// inside the record and off the birth-frame reference).
bool Uses(const S_SCOPE& s, std::initializer_list<int> slots) {
    for (int slot : slots) {
        const std::int32_t at = s.offsets[slot];
        // Compared as signed numbers, so that the negative offset of an absent value fails here
        // too. As an unsigned number it would be huge and pass.
        if (at < static_cast<std::int32_t>(kParticleHead)) return false;
    }
    return true;
}
bool Expression(const S_SCOPE& s, std::int64_t at, ExprType type) {
    const std::uint8_t* r = s.block + at;
    return U32(s, at) >= 32 && CheckParameterRecord(type, r, r + U32(s, at), r + 16) &&
           CheckExpression(type, r, r + U32(s, at), r + 28, nullptr, s.recordSize);
}

// The least record size for each base kind. Entry 0 reaches past the sub-field count at +44,
// entries 7 and 8 past the octave count at +104, so Field may read those words once the size has
// passed.
constexpr std::uint32_t kFieldBytes[10] = {48, 64, 80, 112, 112, 144, 112, 120, 120, 128};

bool Field(const S_SCOPE& s, std::int64_t at, bool compound, std::uint32_t sourceBytes, int depth);

bool FieldOperators(const S_SCOPE& s, std::int64_t at, std::uint32_t sourceBytes, std::int32_t head,
                    std::int32_t guarded, std::uint32_t ownBytes) {
    const std::uint32_t count = U32(s, at + 20);
    if (count == 0) return true;
    const std::int64_t table = LinkAt(s, at + 24);
    if (table < 0 || table % 4 != 0 || !Table(table, count, s.size)) return false;
    S_OPERATOR_SCOPE scope{ownBytes, sourceBytes, -1, false, guarded};
    // Operators may write from here on: from byte 32 in a plain field, and past the sub-field
    // table in a compound, which for 3 sub-fields is 48 + 4 * 3 = 60. The links and counts checked
    // in Field lie before it.
    scope.firstWritable = head;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t op = LinkAt(s, table + 4 * i);
        if (op < 0 || op % 8 != 0 || op + 16 > s.size) return false;
        if (!CheckOperator(s.block + op, static_cast<std::size_t>(s.size - op), scope)) return false;
    }
    return true;
}

bool Field(const S_SCOPE& s, std::int64_t at, bool compound, std::uint32_t sourceBytes, int depth) {
    if (depth > kMaxDepth || !Record(s, at, s.size, 32)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    // Kinds ten apart share a layout: kind 13, if it is under the kind count, needs kFieldBytes[3]
    // = 112 bytes.
    if (kind >= kForceFieldKindCount || U32(s, at) < kFieldBytes[kind % 10]) return false;
    const std::uint32_t base = kind % 10;
    if (compound && base != 0) return false;
    const std::uint32_t bytes = U32(s, at);
    std::int64_t weight = -1;
    if (!OptionalLink(s, at + 28, weight)) return false;
    if (weight >= 0 && !CheckWeightTerm(s.block, s.block + s.size, s.block + weight, bytes)) return false;
    std::int32_t head = 32;
    std::int32_t guarded = -1;
    // The bytes the field's operators may write: its record, up to the first sub-field a compound
    // holds inside it (whose header they would rewrite).
    std::uint32_t ownBytes = bytes;
    if (base == 7 || base == 8) {
        // The tested count holds only as long as no operator of the field rewrites it, so its
        // offset goes on to the operator check as `guarded`.
        const std::uint32_t octaves = U32(s, at + 104);
        if (octaves < 1 || octaves > kMaxOctaves) return false;
        guarded = 104;
    }
    if (base == 0) {
        // The frame follows hosts given at run time, never ones from the file.
        std::int64_t frame = -1;
        if (!OptionalLink(s, at + 32, frame)) return false;
        if (frame >= 0) {
            if (frame % 8 != 0 || frame + static_cast<std::int64_t>(sizeof(S_ATTACH_FRAME)) > s.size) return false;
            S_ATTACH_FRAME f;
            std::memcpy(&f, s.block + frame, sizeof f);
            if (f.builder != 0 || f.hostA != nullptr || f.hostB != nullptr) return false;
        }
        // The word at +36 is either 0 or a link to the block's first byte: for a field at 64 it
        // lies at 100 and must hold -100.
        if (const std::int32_t owner = I32(s, at + 36); owner != 0 && at + 36 + owner != 0) return false;
        const std::uint32_t count = U32(s, at + 44);
        if (!Table(at + 48, count, End(s, at))) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int64_t sub = LinkAt(s, at + 48 + 4 * i);
            // The sub-field's operators get this compound's size as their source bytes, whereas a
            // field read by a sampler gets its own size.
            if (sub == at || !Field(s, sub, false, bytes, depth + 1)) return false;
            // Keeps the distance to the nearest sub-field inside the record: with 256 bytes and
            // sub-fields at +128 and then +64, it falls to 128 and then to 64.
            if (sub > at && sub < at + ownBytes) ownBytes = static_cast<std::uint32_t>(sub - at);
            // Each sub-field stands apart from its compound's head and sub-field table and from
            // the other sub-fields: the operators of one would rewrite another's links.
            const std::int64_t subEnd = sub + U32(s, sub);
            if (sub < at + 48 + 4 * std::int64_t{count} && at < subEnd) return false;
            // The earlier sub-fields have passed Field, so their size words can be read. A
            // sub-field named twice overlaps itself and is refused.
            for (std::uint32_t j = 0; j < i; ++j) {
                const std::int64_t other = LinkAt(s, at + 48 + 4 * j);
                if (sub < other + U32(s, other) && other < subEnd) return false;
            }
            // The frame's step rewrites its whole record: no sub-field lies under it.
            if (frame >= 0 && sub < frame + static_cast<std::int64_t>(sizeof(S_ATTACH_FRAME)) && frame < subEnd) return false;
        }
        if (frame >= 0 && frame < at + 48 + 4 * std::int64_t{count} &&
            at < frame + static_cast<std::int64_t>(sizeof(S_ATTACH_FRAME))) {
            return false;
        }
        head = static_cast<std::int32_t>(48 + 4 * count);
    }
    // The operators come last, because `ownBytes` and `head` are final only once the sub-fields
    // are known.
    return FieldOperators(s, at, sourceBytes, head, guarded, ownBytes);
}

// The noise term, a torque and an acceleration kind alike.
bool NoiseTerm(const S_SCOPE& s, std::int64_t at, std::int64_t end) {
    // The length is tested first: Record has vouched for 16 bytes only, and the octave count lies
    // at +16.
    return end >= at + 28 && U32(s, at + 16) >= 1 && U32(s, at + 16) <= kMaxOctaves && Uses(s, {kSlotNoiseTime});
}

bool Sampler(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth);
bool Term(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth);
bool Torque(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth);
bool Operator(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth);
bool Controller(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth);

// A field a sampler reads: its own source is itself.
bool SampledField(const S_SCOPE& s, std::int64_t word, bool compound, int depth) {
    const std::int64_t at = LinkAt(s, word);
    return at >= 0 && Record(s, at, s.size, 32) && Field(s, at, compound, U32(s, at), depth + 1);
}

bool Sampler(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth) {
    if (depth > kMaxDepth || !Record(s, at, limit, 20)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    const std::int64_t end = End(s, at);
    const int L = kSlotLocalPosition, W = kSlotAttachmentPosition, G = kSlotSamplingMatrix;
    switch (kind) {
        case 0: return Uses(s, {L}) && SampledField(s, at + 16, false, depth);
        case 1: return Uses(s, {W}) && SampledField(s, at + 16, false, depth);
        case 2: case 3: case 9: return Uses(s, {W, G}) && SampledField(s, at + 16, false, depth);
        case 7: return Uses(s, {L}) && SampledField(s, at + 16, true, depth);
        case 8: return Uses(s, {W, G}) && SampledField(s, at + 16, true, depth);
        case 13: case 14: case 15: case 16:
            return U32(s, at + 16) < 4 && Uses(s, {W}) && (kind < 15 || Uses(s, {G}));
        case 17: case 18: case 19: case 20:
            return U32(s, at + 16) < 4 && Uses(s, {W}) && (kind < 19 || Uses(s, {G})) &&
                   Sampler(s, at + 32, end, depth + 1);
        default: break;
    }
    if (kind >= kSamplerKindCount || end < at + 28) return false;
    // The kinds that come here hold a table of n field links at +28. Kind 10 keeps n at +20, the
    // others at +24; kinds 11 and 12 have a second bound m at +20. With k <= m <= n, both bounds
    // are valid limits into the table.
    const std::uint32_t k = U32(s, at + 16);
    const std::uint32_t n = U32(s, at + (kind == 10 ? 20 : 24));
    const std::uint32_t m = kind == 11 || kind == 12 ? U32(s, at + 20) : k;
    if (k > m || m > n || !Table(at + 28, n, end)) return false;
    // Kind 10 reads only the local position; the others the world one too, turned by the
    // sampling matrix in kinds 5, 6, 11 and 12.
    if (!Uses(s, {L}) || (kind != 10 && !Uses(s, {W})) || (kind != 4 && kind != 10 && !Uses(s, {G}))) return false;
    std::uint32_t framedFrom = n, framedTo = n;
    if (kind == 10) {
        if (n == 0) return false;
        framedFrom = k;
    } else if (kind == 11 || kind == 12) {
        // The field at k must be a compound even when m equals k, hence k has to be below n. For k
        // = 1 and m = 1 the range is just field 1; for k = 1 and m = 3 it is fields 1 and 2.
        if (k >= n) return false;
        framedFrom = k;
        framedTo = m > k + 1 ? m : k + 1;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!SampledField(s, at + 28 + 4 * i, i >= framedFrom && i < framedTo, depth)) return false;
    }
    return true;
}

bool Term(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth) {
    // Only a 16-byte head is certain here, so kinds with plain parameters test `end` for them,
    // while a nested sampler bounds itself against it.
    if (depth > kMaxDepth || !Record(s, at, limit, 16)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    const std::int64_t end = End(s, at);
    const int V = kSlotVelocity, M = kSlotMass, K = kSlotDrag, S = kSlotSpin, R = kSlotRotation,
              Q = kSlotRotationInverse;
    const auto sampler = [&](std::int64_t where) { return Sampler(s, at + where, end, depth + 1); };
    switch (kind) {
        case 0: return end >= at + 32 && Uses(s, {M});
        case 1: return end >= at + 32;
        case 2: case 10: return Uses(s, {V, K, M});
        case 3: case 11: return Uses(s, {V, K, M}) && sampler(16);
        case 4: return Uses(s, {M}) && sampler(16);
        case 5: return Uses(s, {S}) && sampler(16);
        case 6: return Uses(s, {V, S}) && sampler(16);
        case 7: return Uses(s, {V, M, S}) && sampler(16);
        case 8: return sampler(16);
        case 9: return NoiseTerm(s, at, end);
        case 12: return end >= at + 20 && Uses(s, {V, M, K});
        case 13: return end >= at + 20 && Uses(s, {V, M, K}) && sampler(32);
        case 14: return end >= at + 28 && Uses(s, {V, M, K, R, Q});
        case 15: return Expression(s, at, ExprType::kVector);
        case 16: return end >= at + 28 && Uses(s, {V, M, K, R, Q}) && sampler(32);
        default: return false;
    }
}

// Torque kinds as acceleration kinds 9 and 15 read them: the noise and expression terms.
bool Torque(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth) {
    if (depth > kMaxDepth || !Record(s, at, limit, 16)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    const std::int64_t end = End(s, at);
    const int R = kSlotRotation, Q = kSlotRotationInverse, O = kSlotAngularVelocity;
    const auto sampler = [&] { return Sampler(s, at + 32, end, depth + 1); };
    switch (kind) {
        case 0: return end >= at + 32;
        case 1: return end >= at + 32 && Uses(s, {R});
        case 2: return end >= at + 32 && Uses(s, {R, Q, O});
        case 3: case 5: return sampler();
        case 4: return Uses(s, {R, Q, O}) && sampler();
        case 6: case 11: return Uses(s, {R}) && sampler();
        case 7: return NoiseTerm(s, at, end);
        case 8: return Expression(s, at, ExprType::kVector);
        case 9: {
            // The list names acceleration terms, which may lie anywhere in the block but not on
            // this torque record itself.
            const std::uint32_t count = end >= at + 36 ? U32(s, at + 32) : 0;
            if (end < at + 36 || !Table(at + 36, count, end) || !Uses(s, {R})) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::int64_t t = LinkAt(s, at + 36 + 4 * i);
                if (t < 0 || t == at || !Term(s, t, s.size, depth + 1)) return false;
            }
            return true;
        }
        case 10: {
            // A byte offset into the particle at which an aligned float must fit: with 176-byte
            // particles 172 is the last that passes. Unlike in operator kinds 2 and 14, a negative
            // one is refused.
            const std::int32_t scale = I32(s, at + 16);
            return scale >= 0 && static_cast<std::uint32_t>(scale) + 4 <= s.recordSize && scale % 4 == 0 &&
                   Torque(s, at + 32, end, depth + 1);
        }
        default: return false;
    }
}

bool Operator(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth) {
    if (depth > kMaxDepth || !Record(s, at, limit, 16)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    const std::int64_t end = End(s, at);
    const int R = kSlotRotation, Q = kSlotRotationInverse, O = kSlotAngularVelocity, A = kSlotAttachmentMatrix;
    const auto nested = [&] { return Operator(s, at + 16, end, depth + 1); };
    const auto sampler = [&] { return Sampler(s, at + 32, end, depth + 1); };
    switch (kind) {
        case 0: return true;
        case 1: case 13: {
            const std::uint32_t count = U32(s, at + 16);
            // The rigid-body step reads these four values and writes back all but the inertia. It
            // follows the torque links without a test of its own, so each one is checked here.
            if (end < at + 20 || !Table(at + 20, count, end) || !Uses(s, {R, Q, O, kSlotInertia})) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::int64_t t = LinkAt(s, at + 20 + 4 * i);
                if (t < 0 || !Torque(s, t, s.size, depth + 1)) return false;
            }
            return true;
        }
        case 2: case 14: {
            const std::int32_t scale = I32(s, at + 16);
            // A negative offset means no factor: Scale in motion_operator.cpp then returns 1. Any
            // other must name a whole float inside the particle.
            if (scale >= 0 && (scale % 4 != 0 || static_cast<std::uint32_t>(scale) + 4 > s.recordSize)) return false;
            return Uses(s, {R}) && sampler();
        }
        case 3: case 15: return end >= at + 28 && Uses(s, {R}) && sampler();
        case 4: return Uses(s, {R}) && Expression(s, at, ExprType::kVector);
        case 5: return Uses(s, {R}) && Expression(s, at, ExprType::kMatrix);
        case 6: case 7: {
            if (end < at + 19) return false;
            const std::uint8_t* axes = s.block + at + 16;
            return axes[0] < 3 && axes[1] < 3 && axes[2] < 3 && Uses(s, {R, kSlotVelocity});
        }
        // Kind 9 asks for no particle matrix, since it multiplies by the birth frame's world
        // matrix instead; kinds 8 and 10 read both the rotation and the particle matrix.
        case 8: case 10: return Uses(s, {A, R, kSlotParticleMatrix}) && nested();
        case 9: case 16: return Uses(s, {A, R}) && nested();
        case 11: case 12: return Uses(s, {A, kSlotOffsetPoint}) && nested();
        case 17: case 18: return Uses(s, {A, kSlotFurtherMatrix}) && nested();
        default: return false;
    }
}

bool Controller(const S_SCOPE& s, std::int64_t at, std::int64_t limit, int depth) {
    if (depth > kMaxDepth || !Record(s, at, limit, 16)) return false;
    const std::uint32_t kind = U32(s, at + 4);
    const std::int64_t end = End(s, at);
    const int L = kSlotLocalPosition, W = kSlotAttachmentPosition;
    const auto nested = [&](std::int64_t where) { return Controller(s, at + where, end, depth + 1); };
    switch (kind) {
        case 0: {
            const std::uint32_t count = end >= at + 20 ? U32(s, at + 16) : 0;
            if (end < at + 20 || !Table(at + 20, count, end) || !Uses(s, {L, kSlotVelocity, kSlotMass})) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::int64_t t = LinkAt(s, at + 20 + 4 * i);
                if (t < 0 || !Term(s, t, s.size, depth + 1)) return false;
            }
            return true;
        }
        case 1: return Uses(s, {L}) && Sampler(s, at + 16, end, depth + 1);
        case 2: case 4: return Uses(s, {L}) && Expression(s, at, ExprType::kVector);
        case 3: return true;
        case 5: case 7: return Uses(s, {L, W, kSlotParticleMatrix}) && nested(16);
        case 6: return Uses(s, {L, W}) && nested(16);
        case 8: return Uses(s, {L, kSlotVelocity}) && nested(16);
        // The one way from a controller to the motion operators: the operator is linked and may
        // lie anywhere in the block, the nested controller sits at +32 inside this record.
        case 9: {
            const std::int64_t op = LinkAt(s, at + 16);
            return end >= at + 32 && op >= 0 && Operator(s, op, s.size, depth + 1) && nested(32);
        }
        case 10: return Uses(s, {kSlotRotation, kSlotRotationInverse}) && nested(16);
        default: return false;
    }
}

}  // namespace

bool CheckFieldInstance(const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    const S_SCOPE s{block, size, nullptr, 0};
    // The 48 bytes are a compound's head. They are vouched for before the instance's size is read
    // as its source size.
    if (!Record(s, item, size, 48)) return false;
    return Field(s, item, true, U32(s, item), 0);
}

bool CheckMotionController(const std::uint8_t* block, std::uint32_t size, std::int64_t at,
                           const std::int32_t* offsets, std::uint32_t recordSize, std::uint32_t elementFlags) {
    const S_SCOPE s{block, size, offsets, recordSize};
    if (!Controller(s, at, size, 0)) return false;
    // Sizes written by the placing kinds: both words past the pool's bytes.
    if ((elementFlags & kElementWritesSizes) != 0) {
        // Uses cannot serve here, because it refuses an absent value. These two may be absent: a
        // negative offset passes, and so does one from kParticleHead on.
        for (int slot : {kSlotSizeOutA, kSlotSizeOutB}) {
            if (offsets[slot] >= 0 && offsets[slot] < static_cast<std::int32_t>(kParticleHead)) return false;
        }
    }
    return true;
}

}  // namespace vhgl
