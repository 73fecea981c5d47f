// The natural cubic spline through evenly spaced keys of four floats that trails and path groups
// pass through their recorded points. It lives in one block the caller provides (8-byte aligned):
// the header below, then the five arrays, the first on a 16-byte boundary, each following the one
// before. Use: KeySplineSize, reserve that many bytes, InitKeySpline, SetKey for every key,
// SolveKeySpline, then any number of evaluations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

struct S_KEY_SPLINE {
    std::uint32_t keyCount;   // n, at least 2
    std::uint32_t keyCount2;  // n again: the solve and the evaluation read this copy
    float* keys;              // n x 4
    float* linear;            // (n - 1) x 4, first order per segment
    float* curvature;         // n x 4, half the second derivative per key
    float* cubic;             // (n - 1) x 4, third order per segment
    float* scratch;           // n - 1 elimination factors of the solve
};

// Bytes for n keys: the header, up to 15 bytes of alignment and the five arrays.
[[nodiscard]] constexpr std::size_t KeySplineSize(std::uint32_t n) { return 68 * std::size_t{n} + sizeof(S_KEY_SPLINE) - 20; }

void InitKeySpline(void* block, std::uint32_t n);
void SetKey(void* block, std::uint32_t i, const float* key);
void SolveKeySpline(void* block);
// Segment i at x in [0, 1].
void EvalKeySegment(const void* block, float* out, std::uint32_t i, float x);
// The value at u, key i sitting at u = i; outside the keys the end segments extrapolate (a negative u
// uses the last one).
void EvalKeySpline(const void* block, float* out, float u);

}  // namespace vhgl
