// Writes motion packs: the duration and flags, the table of each motion's track list, the track
// lists (node ids and track offsets), and per track its kind and curves (coefficient blocks
// a, b, c, d per segment, then the segments' end times), every part on a 16-byte boundary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct PackCurve {
    std::vector<std::array<float, 4>> segments;  // ((a t + b) t + c) t + d
    std::vector<float> ends;                     // end time of each segment
};
struct PackTrack {
    std::uint32_t node = 0;  // global node id
    std::uint32_t kind = 0;  // 0-8
    std::vector<PackCurve> curves;
};
struct MotionPack {
    float duration = 1.0f;
    std::uint8_t flags = 0;
    std::vector<std::vector<PackTrack>> motions;
};

// A constant curve over the whole duration.
[[nodiscard]] PackCurve ConstantPackCurve(float value, float duration);
[[nodiscard]] std::string WriteMotionPack(const MotionPack& pack);

}  // namespace databuild
