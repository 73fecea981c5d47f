// The four-float vector the trail code works in, and unaligned reads and writes of particle fields.
#pragma once

#include <cstdint>
#include <cstring>

namespace vhgl::trail {

struct V4 {
    float x, y, z, w;
};
inline V4 operator+(V4 a, V4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline V4 operator-(V4 a, V4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline V4 operator*(V4 a, float k) { return {a.x * k, a.y * k, a.z * k, a.w * k}; }
inline float Dot3(V4 a, V4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V4 Cross(V4 a, V4 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f}; }

template <typename T>
T Load(const std::uint8_t* at) {
    T v{};
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <typename T>
void Store(std::uint8_t* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

}  // namespace vhgl::trail
