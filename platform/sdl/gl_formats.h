// Inside the windowed back end: how each texel format of the device is kept in OpenGL.
//
// Levels keep the device's row order: row 0 of a level is the first row OpenGL stores, so uploads
// go in as they are and the screen is turned over once, when it is shown. Channels a format lacks
// read as 1 (A8 reads (0, 0, 0, a)), X formats read alpha 1; the swizzle does that when sampling.
#pragma once

#include <cstdint>

#include "platform/gfx/types.h"
#include "platform/sdl/gl.h"

namespace platform::gfx::sdl {

struct GlFormat {
    GLenum internal = 0;  // 0: the format has no OpenGL form
    GLenum format = 0;    // the layout of the device's bytes for uploads and reads
    GLenum type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool decodeOnUpload = false;  // block formats: expanded to R8G8B8A8 bytes before upload
    bool depth = false;
    bool stencil = false;
};

[[nodiscard]] GlFormat GlFormatOf(Format format);

}  // namespace platform::gfx::sdl
