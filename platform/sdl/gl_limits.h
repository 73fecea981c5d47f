// Inside the windowed back end: what the OpenGL driver can do, read once from a context, and the
// device caps that follow from it.
#pragma once

#include <cstdint>

#include "platform/gfx/types.h"

namespace platform::gfx::sdl {

struct GlLimits {
    std::uint32_t maxTextureSize = 0;
    std::uint32_t max3dTextureSize = 0;
    std::uint32_t drawBuffers = 0;
    std::uint32_t clipDistances = 0;
    std::uint32_t textureUnits = 0;
    std::uint32_t maxSamples = 0;
    float maxPointSize = 0.0f;
    float maxAnisotropy = 1.0f;
    // Samplers choose whether sRGB textures decode (else textures never decode sRGB).
    bool srgbDecode = false;
    // Queries count a pipeline's work (fragments shaded, primitives rasterized).
    bool pipelineStatistics = false;
    // Bit n: a target of the format with value n can be made.
    std::uint64_t renderableFormats = 0;
};

// Reads the limits of the context current on this thread.
[[nodiscard]] GlLimits ReadLimits();
// The limits of the driver: read on a hidden window of its own the first time, once the video
// subsystem is up; false before that (or when no context can be made).
[[nodiscard]] bool DriverLimits(GlLimits* limits);
// The limits once read, without reading them; false before.
[[nodiscard]] bool KnownLimits(GlLimits* limits);
// Remembers limits read from a device's context, for the system's answers.
void RememberLimits(const GlLimits& limits);

// The caps of the configuration cut to what the driver can do.
[[nodiscard]] Caps CapsWithin(Caps caps, const GlLimits& limits);
[[nodiscard]] bool Renderable(const GlLimits& limits, Format format);

}  // namespace platform::gfx::sdl
