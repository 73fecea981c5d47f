// A camera motion: keys of eye, target, field of view and roll at times in seconds, sampled
// between the keys and held at both ends.
//
// The image, little-endian: the word 'CMOT' (0x544F4D43), the key count (1-4096), then per key
// nine floats: time, eye x, y, z, target x, y, z, the vertical field of view (radians) and the
// roll (radians). The times do not fall, the first is at least 0, every value is finite and the
// field of view lies inside (0, pi). The image is exactly that long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/system/math_types.h"

namespace vhgl {

inline constexpr std::uint32_t kCameraMotionMagic = 0x544F4D43;
inline constexpr std::uint32_t kCameraMotionMaxKeys = 4096;
inline constexpr std::size_t kCameraMotionKeyFloats = 9;

struct S_CAMERA_MOTION_KEY {
    float time = 0.0f;
    S_VECTOR4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    S_VECTOR4 target{0.0f, 0.0f, 0.0f, 1.0f};
    float fieldOfView = 0.0f;
    float roll = 0.0f;
};

class CCameraMotion {
public:
    // Reads the image; false (the motion left empty) when it does not check.
    [[nodiscard]] bool Read(const void* bytes, std::size_t size);
    void Clear() { keys_.clear(); }
    [[nodiscard]] bool IsLoaded() const { return !keys_.empty(); }
    // The last key's time; 0 when empty.
    [[nodiscard]] float GetLength() const;
    // The motion at the time, clamped to 0 and to the length: eye, target (w 1), field of view and
    // roll, each taken linearly between the two keys around it. A default key when empty.
    [[nodiscard]] S_CAMERA_MOTION_KEY Sample(float time) const;
    [[nodiscard]] const std::vector<S_CAMERA_MOTION_KEY>& Keys() const { return keys_; }

private:
    std::vector<S_CAMERA_MOTION_KEY> keys_;
};

}  // namespace vhgl
