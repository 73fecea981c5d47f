/*
 * Reads what the current OpenGL context can do and cuts the device's caps to it. ReadLimits
 * queries the context, RememberLimits stores the result in a process-wide copy, and KnownLimits
 * hands that copy out. DriverLimits answers from the copy if there is one, and otherwise makes a
 * throwaway context to fill it. CapsWithin and Renderable only work on the limits passed to them
 * and need no context.
 */
#include "platform/sdl/gl_limits.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/sdl/gl.h"
#include "platform/sdl/gl_formats.h"

namespace platform::gfx::sdl {
namespace {

// Guards g_known and g_limits. It is not recursive, so a function that holds it must not call
// KnownLimits or RememberLimits.
std::mutex g_mutex;
bool g_known = false;
GlLimits g_limits;

// A query that fails leaves value at 0, and a negative answer also becomes 0, so the cast cannot
// turn it into a huge limit.
std::uint32_t Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

// Extensions are asked for one by one by index, since a core profile context no longer gives them
// as a single string.
bool HasExtension(const char* wanted) {
    const std::uint32_t count = Integer(GL_NUM_EXTENSIONS);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (name != nullptr && std::strcmp(name, wanted) == 0) return true;
    }
    return false;
}

// Whether a one-texel target of the format makes a complete framebuffer.
bool CanRender(Format format) {
    const GlFormat f = GlFormatOf(format);
    // Depth formats cannot be a colour attachment, and block formats are expanded on upload, so
    // both are refused before any GL object is made.
    if (f.internal == 0 || f.depth || f.decodeOnUpload) return false;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer allocates the texel without uploading anything; the completeness check
    // needs only the storage.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), 1, 1, 0, f.format, f.type, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, and deleting the bound texture resets that binding to 0 too. A
    // caller that had its own objects bound must bind them again after ReadLimits.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return complete;
}

}  // namespace

GlLimits ReadLimits() {
    GlLimits l;
    l.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE);
    l.max3dTextureSize = Integer(GL_MAX_3D_TEXTURE_SIZE);
    // A render target needs both a draw buffer and an attachment point, so the smaller count
    // decides.
    l.drawBuffers = std::min(Integer(GL_MAX_DRAW_BUFFERS), Integer(GL_MAX_COLOR_ATTACHMENTS));
    l.clipDistances = Integer(GL_MAX_CLIP_DISTANCES);
    l.textureUnits = Integer(GL_MAX_TEXTURE_IMAGE_UNITS);
    l.maxSamples = Integer(GL_MAX_SAMPLES);
    GLfloat points[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, points);
    l.maxPointSize = points[1];
    // The anisotropy query is valid only when one of these extensions is there; without them
    // maxAnisotropy keeps its default of 1.
    if (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        l.maxAnisotropy = most;
    }
    l.srgbDecode = HasExtension("GL_EXT_texture_sRGB_decode");
    l.pipelineStatistics = HasExtension("GL_ARB_pipeline_statistics_query");
    for (std::uint32_t n = 1; n <= static_cast<std::uint32_t>(Format::A32B32G32R32F); ++n) {
        // A format with value 5 sets bit 5, which is 32. The mask has 64 bits, so the last format
        // tried must have a value below 64.
        if (CanRender(static_cast<Format>(n))) l.renderableFormats |= std::uint64_t{1} << n;
    }
    return l;
}

void RememberLimits(const GlLimits& limits) {
    std::lock_guard lock(g_mutex);
    g_limits = limits;
    g_known = true;
}

// When nothing has been remembered yet, *limits is left untouched.
bool KnownLimits(GlLimits* limits) {
    std::lock_guard lock(g_mutex);
    if (g_known) *limits = g_limits;
    return g_known;
}

bool DriverLimits(GlLimits* limits) {
    if (KnownLimits(limits)) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // A hidden window of its own, so that the device window's context is left as it is.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    // SDL_GL_CreateContext makes the new context current, so the old window and context have to be
    // noted first and put back at the end.
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    bool read = false;
    if (context != nullptr) {
        RememberLimits(ReadLimits());
        SDL_GL_DeleteContext(context);
        read = true;
    }
    SDL_DestroyWindow(window);
    // This also runs when no context could be made, so the caller's context is current again on
    // both outcomes.
    if (previous != nullptr) SDL_GL_MakeCurrent(previousWindow, previous);
    if (!read) return false;
    // RememberLimits has already let go of the lock by now, so it can be taken again here.
    std::lock_guard lock(g_mutex);
    *limits = g_limits;
    return true;
}

Caps CapsWithin(Caps caps, const GlLimits& l) {
    caps.maxTextureWidth = std::min(caps.maxTextureWidth, l.maxTextureSize);
    caps.maxTextureHeight = std::min(caps.maxTextureHeight, l.maxTextureSize);
    caps.maxTextureAspectRatio = std::min(caps.maxTextureAspectRatio, l.maxTextureSize);
    caps.maxVolumeExtent = std::min(caps.maxVolumeExtent, l.max3dTextureSize);
    caps.numSimultaneousRenderTargets =
        std::min({caps.numSimultaneousRenderTargets, l.drawBuffers, std::uint32_t{kMaxRenderTargets}});
    caps.maxUserClipPlanes = std::min(caps.maxUserClipPlanes, l.clipDistances);
    caps.maxSimultaneousTextures = std::min(caps.maxSimultaneousTextures, l.textureUnits);
    caps.maxPointSize = std::min(caps.maxPointSize, l.maxPointSize);
    // The cast drops the fraction, so a driver limit of 16.0 gives 16. A result of 0 is raised to
    // 1 below, which means no anisotropic filtering.
    caps.maxAnisotropy = std::min(caps.maxAnisotropy, static_cast<std::uint32_t>(l.maxAnisotropy));
    if (caps.maxAnisotropy == 0) caps.maxAnisotropy = 1;
    return caps;
}

bool Renderable(const GlLimits& limits, Format format) {
    const auto n = static_cast<std::uint32_t>(format);
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined.
    return n < 64 && (limits.renderableFormats & (std::uint64_t{1} << n)) != 0;
}

}  // namespace platform::gfx::sdl
