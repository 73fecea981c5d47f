// Inside the windowed back end: the count of a frame's drawing work, pass by pass, for the
// benches that ask where a frame's pixels go. A pass is the work done on one set of targets
// between a switch to them and the next switch: its draws, clears and copies, and what the
// driver's queries count of its draws (the samples that passed the depth and stencil tests, the
// fragments shaded, the primitives that reached the rasterizer). Nothing is counted, and no query
// made, until counting is turned on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/gl.h"

namespace platform::gfx::sdl {

class GlPassCounter {
public:
    // On the drawing thread with the context current; statistics: the driver's queries count
    // fragments and primitives. Turning it off drops what was counted.
    void Enable(bool on, bool statistics);
    [[nodiscard]] bool Enabled() const { return enabled_; }

    // Work going to the framebuffer of that name (0: the window); a new pass starts when it is
    // not the framebuffer of the pass open now. desc gives the targets (its counts are ignored).
    void Draw(GLuint framebuffer, const PassCounts& desc);
    void Clear(GLuint framebuffer, const PassCounts& desc, std::uint64_t pixels);
    void Copy(GLuint framebuffer, const PassCounts& desc, std::uint64_t pixels);
    // The frame presented: the open pass closes, the queries are read (this waits for the
    // frame's draws) and the passes become the last frame's.
    void EndFrame();
    [[nodiscard]] const std::vector<PassCounts>& LastFrame() const { return lastFrame_; }
    // Gives back the query names (the context current); counting stops.
    void Release();

private:
    struct Queries {
        GLuint samples = 0;
        GLuint fragments = 0;
        GLuint primitives = 0;
        GLuint vertices = 0;
        GLuint submitted = 0;
    };
    // The pass of that framebuffer open, starting a new one when it is another's.
    PassCounts& PassFor(GLuint framebuffer, const PassCounts& desc);
    // Ends the open pass's queries and its time, once its draws are finished.
    void EndQueries();
    Queries TakeQueries();

    bool enabled_ = false;
    bool statistics_ = false;  // the driver counts fragments and primitives
    bool open_ = false;        // the last pass's queries are running
    double passStart_ = 0.0;   // the process's processor time when the open pass started
    GLuint framebuffer_ = 0;
    std::vector<PassCounts> frame_;
    std::vector<Queries> frameQueries_;
    std::vector<Queries> free_;
    std::vector<PassCounts> lastFrame_;
};

}  // namespace platform::gfx::sdl
