/*
 * Builds and evaluates a natural cubic spline inside a block the caller owns. InitKeySpline lays
 * out the arrays, SetKey fills the keys, and SolveKeySpline turns them into one cubic per segment,
 * which both evaluators read. A key changed later takes full effect only after another solve.
 */
#include "engine/effect/key_spline.h"

#include <cmath>
#include <cstring>

namespace vhgl {

namespace {

S_KEY_SPLINE* Header(void* block) { return static_cast<S_KEY_SPLINE*>(block); }
const S_KEY_SPLINE* Header(const void* block) { return static_cast<const S_KEY_SPLINE*>(block); }

}  // namespace

void InitKeySpline(void* block, std::uint32_t n) {
    S_KEY_SPLINE* s = Header(block);
    s->keyCount = n;
    s->keyCount2 = n;
    const auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(S_KEY_SPLINE);
    // The header keeps absolute pointers, so a block copied elsewhere would still point into the
    // old one.
    auto* at = reinterpret_cast<float*>((start + 15) & ~std::uintptr_t{15});
    s->keys = at;
    s->linear = s->keys + 4 * n;
    s->curvature = s->linear + 4 * (n - 1);
    s->cubic = s->curvature + 4 * n;
    s->scratch = s->cubic + 4 * (n - 1);
}

void SetKey(void* block, std::uint32_t i, const float* key) { std::memcpy(Header(block)->keys + 4 * i, key, 16); }

void SolveKeySpline(void* block) {
    S_KEY_SPLINE* s = Header(block);
    const std::uint32_t n = s->keyCount2;
    const float* k = s->keys;
    float* c = s->curvature;
    float* f = s->scratch;
    for (int j = 0; j < 4; ++j) {
        c[j] = 0.0f;
        c[4 * (n - 1) + j] = 0.0f;
    }
    // Inner keys satisfy c[i-1] + 4 c[i] + c[i+1] = 3 (k[i-1] - 2 k[i] + k[i+1]), with c zero at
    // both ends. For keys 0, 1, 0 the right side is -6 and f[1] is 0.25, so c[1] becomes -1.5.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        for (int j = 0; j < 4; ++j) c[4 * i + j] = 3.0f * (k[4 * (i - 1) + j] - 2.0f * k[4 * i + j] + k[4 * (i + 1) + j]);
    }
    f[0] = 0.0f;
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        f[i] = 1.0f / (4.0f - f[i - 1]);
        for (int j = 0; j < 4; ++j) c[4 * i + j] = (c[4 * i + j] - c[4 * (i - 1) + j]) * f[i];
    }
    // Back substitution. With n = 2 there is no inner key, and the segment stays a straight line.
    for (std::uint32_t i = n - 2; i >= 1; --i) {
        for (int j = 0; j < 4; ++j) c[4 * i + j] -= c[4 * (i + 1) + j] * f[i];
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float d = (c[4 * (i + 1) + j] - c[4 * i + j]) * 0.33333334f;
            s->cubic[4 * i + j] = d;
            // Makes the three coefficients add up to the key difference, so x = 1 lands on the
            // next key.
            s->linear[4 * i + j] = k[4 * (i + 1) + j] - k[4 * i + j] - c[4 * i + j] - d;
        }
    }
}

void EvalKeySegment(const void* block, float* out, std::uint32_t i, float x) {
    const S_KEY_SPLINE* s = Header(block);
    for (int j = 0; j < 4; ++j) {
        const std::uint32_t at = 4 * i + static_cast<std::uint32_t>(j);
        out[j] = ((s->cubic[at] * x + s->curvature[at]) * x + s->linear[at]) * x + s->keys[at];
    }
}

void EvalKeySpline(const void* block, float* out, float u) {
    const std::uint32_t n = Header(block)->keyCount2;
    // The segment index taken as unsigned: below 0, past the keys or not a number, the last one.
    const float whole = std::floor(u);
    std::uint32_t i = n - 2;
    // Tested as floats before the cast, because converting a negative or oversized float to
    // unsigned is undefined.
    if (whole >= 0.0f && whole < static_cast<float>(n - 2)) i = static_cast<std::uint32_t>(whole);
    EvalKeySegment(block, out, i, u - static_cast<float>(i));
}

}  // namespace vhgl
