// Texture frame animation: the frames (rectangles of the texture) an element's particles are drawn
// with, and the five modes by which a particle moves through them. Each mode is a row of five
// operations in one constant table; the element code calls them through the record's mode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

struct S_FRAME_RECT {
    float left, top, right, bottom;
};
static_assert(sizeof(S_FRAME_RECT) == 16);

// The record as it lies in the particle block; frameCount rectangles follow it.
struct S_TEXTURE_FRAMES {
    std::uint32_t mode;  // 0 fixed, 1 looping by time, 2 over the lifetime, 3 stepping, 4 scrolling
    std::uint32_t word4;
    union {
        float speed;  // modes 1-3
        struct {
            std::int16_t scrollU, scrollV;  // mode 4: 1/1024 texture units a second
        } scroll;
    };
    std::uint32_t frameCount;  // at least 1 (the load check refuses 0)

    [[nodiscard]] const S_FRAME_RECT* Frames() const { return reinterpret_cast<const S_FRAME_RECT*>(this + 1); }
};
static_assert(sizeof(S_TEXTURE_FRAMES) == 16);

// A particle's frame state, four words in its record.
struct S_FRAME_STATE {
    std::uint32_t start;
    float current;
    float lifetime;
    float age;
};
static_assert(sizeof(S_FRAME_STATE) == 16);

struct S_FRAME_REFERENCE {
    std::uint32_t index;
    float value;
};

inline constexpr int kFrameModeCount = 5;

struct S_FRAME_MODE_OPS {
    void (*stepFrame)(const S_TEXTURE_FRAMES* frames, S_FRAME_STATE* state);
    float (*computeFrame)(const S_TEXTURE_FRAMES* frames, float current, std::uint32_t start, float age, float life);
    S_FRAME_REFERENCE* (*frameReference)(const S_TEXTURE_FRAMES* frames, S_FRAME_REFERENCE* out,
                                         std::uint32_t value);
    S_FRAME_RECT* (*frameRect)(const S_TEXTURE_FRAMES* frames, S_FRAME_RECT* out, std::uint32_t index, float time);
    std::uint32_t (*frameIndex)(const S_TEXTURE_FRAMES* frames, std::uint32_t value);
};

// The table, by mode.
extern const S_FRAME_MODE_OPS g_FrameModeOps[kFrameModeCount];

// The row of the record's mode (the load check keeps it to 0-4).
[[nodiscard]] inline const S_FRAME_MODE_OPS& FrameModeOps(const S_TEXTURE_FRAMES* frames) {
    return g_FrameModeOps[frames->mode];
}

// The reset hook the elements call when they are bound: it does nothing.
inline void ResetTextureFrames(const S_TEXTURE_FRAMES*) {}

// A record of `available` bytes: a mode of 0-4, at least one frame and every frame inside.
[[nodiscard]] bool CheckTextureFrames(const std::uint8_t* record, std::size_t available);

}  // namespace vhgl
