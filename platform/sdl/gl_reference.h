// For the benchmarks: a frame of coloured screen rectangles drawn straight through OpenGL with the
// calls the windowed device makes for it (a target of its own, one buffer upload, one draw, the
// blit to the window and the swap), without the device around them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/shader_program.h"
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
    // The programs of the program frame, as the device composes and links them, with the vertex
    // registers they start with; false when they do not link.
    [[nodiscard]] virtual bool UsePrograms(const ShaderProgram& vertex, const ShaderProgram& pixel,
                                           const float* vertexRegisters, std::uint32_t registerCount) = 0;
    // Clears, draws each rectangle on its own with pixel register 0 set to its four floats, and
    // shows the frame.
    virtual void DrawProgramRectangles(const void* vertices, const float* registers, std::uint32_t count) = 0;
};

}  // namespace platform::gfx::sdl
