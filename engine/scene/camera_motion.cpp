// Camera motions (see camera_motion.h).
#include "engine/scene/camera_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace vhgl {

namespace {

constexpr float kCameraMotionPi = 3.14159265f;
constexpr std::size_t kCameraMotionHeader = 8;
constexpr std::size_t kCameraMotionKeyBytes = kCameraMotionKeyFloats * 4;

std::uint32_t CameraMotionWord(const std::uint8_t* p) {
    // Joining the bytes low end first gives the same word on any host and needs no alignment.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

float CameraMotionFloat(const std::uint8_t* p) {
    const std::uint32_t word = CameraMotionWord(p);
    float value = 0.0f;
    // Copies the bit pattern without reading the integer through a float pointer.
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Between two finite values, whatever their sizes: where the step from one to the other is too large
// for a float, the two are weighed apart instead.
float CameraMotionLerp(float a, float b, float t) {
    // From -3e38 to 3e38 the step of 6e38 overflows to infinity; weighing the ends at t = 0.5
    // gives 0.
    const float step = b - a;
    return std::isfinite(step) ? a + step * t : a * (1.0f - t) + b * t;
}

S_VECTOR4 CameraMotionLerp(const S_VECTOR4& a, const S_VECTOR4& b, float t) {
    return S_VECTOR4{CameraMotionLerp(a.x, b.x, t), CameraMotionLerp(a.y, b.y, t), CameraMotionLerp(a.z, b.z, t), 1.0f};
}

}  // namespace

bool CCameraMotion::Read(const void* bytes, std::size_t size) {
    // Clearing first means each failed check below leaves the motion empty. Keys are gathered in a
    // local vector and moved in at the end, so a half-read image never shows.
    keys_.clear();
    if (bytes == nullptr || size < kCameraMotionHeader) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (CameraMotionWord(p) != kCameraMotionMagic) return false;
    const std::uint32_t count = CameraMotionWord(p + 4);
    // The exact size is checked before the keys are read, which keeps the offsets below inside the
    // image; two keys need 8 + 2 x 36 = 80 bytes. The limit on count also keeps the product small.
    if (count == 0 || count > kCameraMotionMaxKeys || size != kCameraMotionHeader + count * kCameraMotionKeyBytes) return false;
    std::vector<S_CAMERA_MOTION_KEY> keys(count);
    float previous = 0.0f;
    for (std::uint32_t k = 0; k < count; ++k) {
        std::array<float, kCameraMotionKeyFloats> v{};
        for (std::size_t n = 0; n < v.size(); ++n) {
            v[n] = CameraMotionFloat(p + kCameraMotionHeader + k * kCameraMotionKeyBytes + n * 4);
            if (!std::isfinite(v[n])) return false;
        }
        // previous starts at 0, which rejects a negative first time. Equal times pass, so two keys
        // at one time make a cut.
        if (v[0] < previous || !(v[7] > 0.0f && v[7] < kCameraMotionPi)) return false;
        previous = v[0];
        keys[k] = S_CAMERA_MOTION_KEY{v[0], {v[1], v[2], v[3], 1.0f}, {v[4], v[5], v[6], 1.0f}, v[7], v[8]};
    }
    keys_ = std::move(keys);
    return true;
}

float CCameraMotion::GetLength() const { return keys_.empty() ? 0.0f : keys_.back().time; }

S_CAMERA_MOTION_KEY CCameraMotion::Sample(float time) const {
    if (keys_.empty()) return S_CAMERA_MOTION_KEY{};
    // A NaN would pass through clamp unchanged, so it becomes 0 first. Times do not fall from 0,
    // so the upper bound is not below the lower.
    const float t = std::clamp(std::isnan(time) ? 0.0f : time, 0.0f, GetLength());
    // The first key after the time; the time lies between it and the one before.
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float at, const S_CAMERA_MOTION_KEY& key) { return at < key.time; });
    // At either end the stored key is returned whole, with its own time instead of t.
    if (after == keys_.begin()) return keys_.front();
    if (after == keys_.end()) return keys_.back();
    const S_CAMERA_MOTION_KEY& a = *(after - 1);
    const S_CAMERA_MOTION_KEY& b = *after;
    const float span = b.time - a.time;
    // With keys at 1, 2, 2 and 4, a time of 2 starts from the later key at 2 with f = 0, and a
    // time of 3 gives f = 0.5.
    const float f = span > 0.0f ? (t - a.time) / span : 0.0f;
    return S_CAMERA_MOTION_KEY{t, CameraMotionLerp(a.eye, b.eye, f), CameraMotionLerp(a.target, b.target, f),
                               CameraMotionLerp(a.fieldOfView, b.fieldOfView, f), CameraMotionLerp(a.roll, b.roll, f)};
}

}  // namespace vhgl
