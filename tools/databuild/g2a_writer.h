// Writes G2A motions: the header of each version ("0100" to "0400"), the channel entries, the
// curve headers with their key frames and the key blocks, each coefficient quantised to three
// signed 20-bit values under one exponent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

inline constexpr std::string_view kG2aVersions[] = {"0100", "0200", "0300", "0400"};

// One segment: the coefficients c0..c3 of c0 + c1 t + c2 t^2 + c3 t^3, three components each.
using G2aSegment = std::array<std::array<float, 3>, 4>;

struct G2aCurve {
    std::uint16_t kind = 0;  // 0 rotation (a rotation vector), 1 translation, 2 scale
    std::vector<std::uint16_t> keyFrames;
    std::vector<G2aSegment> segments;  // one per key frame (one for no key frames)
};
struct G2aChannel {
    std::uint16_t node = 0;  // 12 bits
    std::vector<G2aCurve> curves;  // rotation, translation, scale, each optional
};
struct G2aMotion {
    std::string version = "0300";
    float framesPerSecond = 30.0f;
    std::uint16_t frameCount = 0;
    std::uint8_t channelFlags = 1;  // "0300" and later: not 0 means the nodes are global ids
    std::uint8_t headerFlag = 0;    // "0400"
    std::vector<G2aChannel> channels;
};

// A curve through values at key frames, straight between them and flat after the last.
[[nodiscard]] G2aCurve LinearG2aCurve(std::uint16_t kind, const std::vector<std::uint16_t>& frames,
                                      const std::vector<std::array<float, 3>>& values);

// The coefficient word of three components (what the reader turns back into values).
[[nodiscard]] std::uint64_t QuantiseG2aCoefficient(const std::array<float, 3>& value);

[[nodiscard]] std::string WriteG2a(const G2aMotion& motion);

}  // namespace databuild
