// Inside the windowed back end: what the context holds of the fixed-function states, so that only
// a change reaches OpenGL. Every state the device sets goes through here; the values start as
// unknown, so the first use of each sets it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sdl/gl.h"

namespace platform::gfx::sdl {

// The switches kept here, by index.
enum class GlSwitch : std::uint8_t {
    Blend,
    DepthTest,
    StencilTest,
    CullFace,
    ScissorTest,
    PolygonOffsetFill,
    PolygonOffsetLine,
    PolygonOffsetPoint,
    ProgramPointSize,
    FramebufferSrgb,
    ClipDistance0,  // 0-5 follow
    Count = ClipDistance0 + 6,
};

struct GlStencilSide {
    GLenum func = GL_ALWAYS;
    GLint ref = 0;
    GLuint mask = 0xFFFFFFFFu;
    GLenum fail = GL_KEEP;
    GLenum depthFail = GL_KEEP;
    GLenum pass = GL_KEEP;
    bool operator==(const GlStencilSide&) const = default;
};

struct GlBlend {
    GLenum srcRgb = GL_ONE;
    GLenum dstRgb = GL_ZERO;
    GLenum srcAlpha = GL_ONE;
    GLenum dstAlpha = GL_ZERO;
    GLenum opRgb = GL_FUNC_ADD;
    GLenum opAlpha = GL_FUNC_ADD;
    bool operator==(const GlBlend&) const = default;
};

class GlStates {
public:
    GlStates() { Forget(); }
    // After a context change nothing is known.
    void Forget();

    void Switch(GlSwitch which, bool on);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void DepthRange(float nearZ, float farZ);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    // Bits 0-3: red, green, blue, alpha of colour target index.
    void ColorMask(std::uint32_t index, std::uint32_t bits);
    void DepthMask(bool write);
    void DepthFunc(GLenum func);
    void Blend(const GlBlend& blend);
    void BlendColor(std::uint32_t argb);
    void CullFace(GLenum face);
    void PolygonMode(GLenum mode);
    void PolygonOffset(float factor, float units);
    void Stencil(const GlStencilSide& front, const GlStencilSide& back);
    void StencilWriteMask(GLuint front, GLuint back);
    // Every colour, depth and stencil bit writable, as a clear writes them.
    void WriteEverything();
    void UseProgram(GLuint program);

private:
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    std::array<std::uint8_t, static_cast<std::size_t>(GlSwitch::Count)> switches_{};  // 0 off, 1 on, 2 unknown
    std::array<GLint, 4> viewport_{};
    std::array<float, 2> depthRange_{};
    std::array<GLint, 4> scissor_{};
    std::array<std::uint32_t, 4> colorMasks_{};
    std::uint32_t depthMask_ = kUnknown;
    GLenum depthFunc_ = 0;
    GlBlend blend_{};
    bool blendKnown_ = false;
    std::uint32_t blendColor_ = 0;
    bool blendColorKnown_ = false;
    GLenum cullFace_ = 0;
    GLenum polygonMode_ = 0;
    std::array<float, 2> polygonOffset_{};
    bool polygonOffsetKnown_ = false;
    GlStencilSide stencilFront_{};
    GlStencilSide stencilBack_{};
    bool stencilKnown_ = false;
    std::array<GLuint, 2> stencilWriteMasks_{};
    bool stencilWriteMasksKnown_ = false;
    GLuint program_ = kUnknown;
};

}  // namespace platform::gfx::sdl
