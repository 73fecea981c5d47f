// Word readers and context changes shared by the expression tables' sources.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/effect/effect_expression.h"

namespace vhgl::expr {

inline std::uint32_t Word(ExprCursor& cursor) { return *cursor++; }
inline float Literal(ExprCursor& cursor) { return std::bit_cast<float>(*cursor++); }

inline float ContextFloat(ExprContext context, std::uint32_t offset) {
    float v = 0.0f;
    std::memcpy(&v, context + offset, sizeof v);
    return v;
}

// The address of the 32-bit signed value at context + offset plus that value.
inline ExprContext SelfRelative(ExprContext context, std::uint32_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, context + offset, sizeof v);
    return context + offset + v;
}

// The native pointer stored in the 8-byte slot at context + offset.
inline ExprContext PointerField(ExprContext context, std::uint32_t offset) {
    const std::uint8_t* p = nullptr;
    std::memcpy(&p, context + offset, sizeof p);
    return p;
}

// Inline data after a displacement word: the word's own address plus its signed value in bytes.
inline const float* Displaced(ExprCursor& cursor) {
    const std::uint32_t* at = cursor++;
    return reinterpret_cast<const float*>(reinterpret_cast<const std::uint8_t*>(at) +
                                          static_cast<std::int32_t>(*at));
}

inline float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void Copy4(float* out, const float* in) {
    if (out != in) std::memcpy(out, in, 16);
}
inline void Copy16(float* out, const float* in) {
    if (out != in) std::memcpy(out, in, 64);
}

// A selection after its value A: the count and total are read, the caller's cursor is set past the
// whole construct, and a private cursor walks the entries (each a limit, a length and a value
// expression) to the first whose limit is above A; the cursor of that value, or of the default.
template <bool kLimitExpressions>
ExprCursor SelectedValue(ExprCursor& cursor, ExprContext context, float a) {
    const std::uint32_t n = Word(cursor);
    const std::uint32_t total = Word(cursor);
    ExprCursor entry = cursor;
    cursor += total;
    for (std::uint32_t i = 0; i < n; ++i) {
        const float limit = kLimitExpressions ? EvalScalar(entry, context) : Literal(entry);
        const std::uint32_t length = Word(entry);
        if (limit > a) return entry;
        entry += length;
    }
    return entry;
}

// The register file, V0-V3 then M0 and M1.
float* Registers();

}  // namespace vhgl::expr
