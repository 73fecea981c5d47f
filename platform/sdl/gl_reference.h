// For the benchmarks: a frame of coloured screen rectangles drawn straight through OpenGL with the
// calls the windowed device makes for it (a target of its own, one buffer upload, one draw, the
// blit to the window and the swap), without the device around them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window.h"

namespace platform::gfx::sdl {

class ReferenceFrame {
public:
    // On the window; null without an OpenGL 3.3 core context.
    [[nodiscard]] static std::unique_ptr<ReferenceFrame> Create(Window* window, std::uint32_t width,
                                                                std::uint32_t height);
    virtual ~ReferenceFrame() = default;
    // Clears, draws count rectangles of 28-byte screen vertices (six each) and shows the frame.
    virtual void DrawRectangles(const void* vertices, std::uint32_t count) = 0;
};

}  // namespace platform::gfx::sdl
