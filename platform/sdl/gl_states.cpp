/*
 * Remembers the last value sent for each piece of GL state and drops calls that would repeat it. A
 * setter compares its arguments with the stored copy, and on a difference updates the copy and
 * calls GL. This holds only while these states are changed through this object and the same
 * context stays current; otherwise the copy goes stale and needed calls are skipped until Forget.
 * Unknown is a value no valid call uses, or a separate flag where any value could be valid.
 */
#include "platform/sdl/gl_states.h"

namespace platform::gfx::sdl {
namespace {

GLenum CapOf(GlSwitch which) {
    switch (which) {
        case GlSwitch::Blend: return GL_BLEND;
        case GlSwitch::DepthTest: return GL_DEPTH_TEST;
        case GlSwitch::StencilTest: return GL_STENCIL_TEST;
        case GlSwitch::CullFace: return GL_CULL_FACE;
        case GlSwitch::ScissorTest: return GL_SCISSOR_TEST;
        case GlSwitch::PolygonOffsetFill: return GL_POLYGON_OFFSET_FILL;
        case GlSwitch::PolygonOffsetLine: return GL_POLYGON_OFFSET_LINE;
        case GlSwitch::PolygonOffsetPoint: return GL_POLYGON_OFFSET_POINT;
        case GlSwitch::ProgramPointSize: return GL_PROGRAM_POINT_SIZE;
        case GlSwitch::FramebufferSrgb: return GL_FRAMEBUFFER_SRGB;
        default: break;
    }
    // Clip distances have consecutive values in both enums, so the offset carries over:
    // ClipDistance0 + 3 gives GL_CLIP_DISTANCE0 + 3. Count is not a switch and must not be passed.
    return GL_CLIP_DISTANCE0 + (static_cast<GLenum>(which) - static_cast<GLenum>(GlSwitch::ClipDistance0));
}

void SetStencilSide(GLenum face, const GlStencilSide& s) {
    glStencilFuncSeparate(face, s.func, s.ref, s.mask);
    glStencilOpSeparate(face, s.fail, s.depthFail, s.pass);
}

}  // namespace

// Calls no GL itself; it makes the next use of each setter go through.
void GlStates::Forget() {
    // 2 matches neither off (0) nor on (1).
    switches_.fill(2);
    // A valid width or height is not negative, so a real viewport differs from this; the scissor
    // works the same way.
    viewport_.fill(-1);
    depthRange_.fill(-1.0f);
    scissor_.fill(-1);
    colorMasks_.fill(kUnknown);
    depthMask_ = kUnknown;
    // 0 is no comparison function, and likewise no cull face or polygon mode below.
    depthFunc_ = 0;
    blendKnown_ = false;
    // Any 32-bit colour can be asked for, 0xFFFFFFFF being opaque white, so no value is free to
    // mean unknown.
    blendColorKnown_ = false;
    cullFace_ = 0;
    polygonMode_ = 0;
    polygonOffsetKnown_ = false;
    stencilKnown_ = false;
    stencilWriteMasksKnown_ = false;
    // 0 would not do here, since glUseProgram(0) is a valid request for no program.
    program_ = kUnknown;
}

void GlStates::Switch(GlSwitch which, bool on) {
    std::uint8_t& known = switches_[static_cast<std::size_t>(which)];
    if (known == (on ? 1 : 0)) return;
    known = on ? 1 : 0;
    if (on) {
        glEnable(CapOf(which));
    } else {
        glDisable(CapOf(which));
    }
}

void GlStates::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> v{x, y, width, height};
    if (v == viewport_) return;
    viewport_ = v;
    glViewport(x, y, width, height);
}

void GlStates::DepthRange(float nearZ, float farZ) {
    const std::array<float, 2> r{nearZ, farZ};
    if (r == depthRange_) return;
    depthRange_ = r;
    glDepthRange(nearZ, farZ);
}

void GlStates::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const std::array<GLint, 4> s{x, y, width, height};
    if (s == scissor_) return;
    scissor_ = s;
    glScissor(x, y, width, height);
}

// An index past the four tracked targets is ignored. Bits 0x7 write red, green and blue and leave
// alpha alone.
void GlStates::ColorMask(std::uint32_t index, std::uint32_t bits) {
    if (index >= colorMasks_.size() || colorMasks_[index] == bits) return;
    colorMasks_[index] = bits;
    glColorMaski(index, (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0);
}

void GlStates::DepthMask(bool write) {
    if (depthMask_ == (write ? 1u : 0u)) return;
    depthMask_ = write ? 1 : 0;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlStates::DepthFunc(GLenum func) {
    if (depthFunc_ == func) return;
    depthFunc_ = func;
    glDepthFunc(func);
}

// Factors and equations are cached as one value, so a change in one field resends both calls.
// Turning blending on is separate, through Switch.
void GlStates::Blend(const GlBlend& blend) {
    if (blendKnown_ && blend == blend_) return;
    blendKnown_ = true;
    blend_ = blend;
    glBlendFuncSeparate(blend.srcRgb, blend.dstRgb, blend.srcAlpha, blend.dstAlpha);
    glBlendEquationSeparate(blend.opRgb, blend.opAlpha);
}

void GlStates::BlendColor(std::uint32_t argb) {
    if (blendColorKnown_ && blendColor_ == argb) return;
    blendColorKnown_ = true;
    blendColor_ = argb;
    const auto c = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    // GL takes alpha last, while it is the top byte of argb: 0x80FF0000 gives red 1.0, green and
    // blue 0, alpha 128/255, about 0.5.
    glBlendColor(c(16), c(8), c(0), c(24));
}

void GlStates::CullFace(GLenum face) {
    if (cullFace_ == face) return;
    cullFace_ = face;
    glCullFace(face);
}

void GlStates::PolygonMode(GLenum mode) {
    if (polygonMode_ == mode) return;
    polygonMode_ = mode;
    // Core profile contexts accept no other face argument than GL_FRONT_AND_BACK.
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStates::PolygonOffset(float factor, float units) {
    const std::array<float, 2> o{factor, units};
    if (polygonOffsetKnown_ && o == polygonOffset_) return;
    polygonOffsetKnown_ = true;
    polygonOffset_ = o;
    glPolygonOffset(factor, units);
}

void GlStates::Stencil(const GlStencilSide& front, const GlStencilSide& back) {
    if (stencilKnown_ && front == stencilFront_ && back == stencilBack_) return;
    if (!stencilKnown_ || !(front == stencilFront_)) SetStencilSide(GL_FRONT, front);
    if (!stencilKnown_ || !(back == stencilBack_)) SetStencilSide(GL_BACK, back);
    // Set after both comparisons: any earlier, and a side that happened to equal its stale copy
    // would not be sent after Forget.
    stencilKnown_ = true;
    stencilFront_ = front;
    stencilBack_ = back;
}

void GlStates::StencilWriteMask(GLuint front, GLuint back) {
    const std::array<GLuint, 2> masks{front, back};
    if (stencilWriteMasksKnown_ && masks == stencilWriteMasks_) return;
    if (front == back) {
        // glStencilMask sets both faces, which saves a call when they agree.
        glStencilMask(front);
    } else {
        glStencilMaskSeparate(GL_FRONT, front);
        glStencilMaskSeparate(GL_BACK, back);
    }
    stencilWriteMasksKnown_ = true;
    stencilWriteMasks_ = masks;
}

// GL clears obey these write masks. The changes go through the cache, so later setters see them
// and restore what a draw needs. The scissor, which also limits clears, is left alone.
void GlStates::WriteEverything() {
    for (std::uint32_t i = 0; i < colorMasks_.size(); ++i) ColorMask(i, 0xF);
    DepthMask(true);
    StencilWriteMask(0xFFFFFFFFu, 0xFFFFFFFFu);
}

void GlStates::UseProgram(GLuint program) {
    if (program_ == program) return;
    program_ = program;
    glUseProgram(program);
}

}  // namespace platform::gfx::sdl
