/*
 * Counts a frame's drawing work by pass, using GL queries and the process's processor time. Draw,
 * Clear and Copy go through PassFor, which keeps adding to the last pass while the framebuffer
 * stays the same and otherwise closes it and opens a new one. frame_ and frameQueries_ grow
 * together, so the same index in both is one pass. EndFrame reads the queries into the passes,
 * publishes them as the last frame and returns the query names to free_ for reuse.
 */
#include "platform/sdl/gl_passes.h"

#include <ctime>

namespace platform::gfx::sdl {

namespace {

// Processor time of all the process's threads together, not elapsed time, so it can grow faster
// than the clock on the wall.
double ProcessCpuMs() {
    timespec t{};
    (void)::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Name 0 marks a statistic that was not asked for and counts as 0. For a real query,
// GL_QUERY_RESULT waits until the result is ready.
std::uint64_t Result(GLuint query) {
    if (query == 0) return 0;
    GLuint64 value = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &value);
    return value;
}

}  // namespace

void GlPassCounter::Enable(bool on, bool statistics) {
    // A call that does not change on is ignored, even with another value of statistics. To change
    // that, counting must be turned off and on again.
    if (on == enabled_) return;
    if (!on) {
        Release();
        return;
    }
    enabled_ = true;
    statistics_ = statistics;
}

void GlPassCounter::Release() {
    // Running queries are ended before their names are deleted. A set of names is in frameQueries_
    // or in free_, so the two lists cover them all.
    EndQueries();
    for (const std::vector<Queries>* list : {&frameQueries_, &free_}) {
        for (const Queries& q : *list) {
            for (GLuint name : {q.samples, q.fragments, q.primitives, q.vertices, q.submitted}) {
                if (name != 0) glDeleteQueries(1, &name);
            }
        }
    }
    frameQueries_.clear();
    free_.clear();
    frame_.clear();
    lastFrame_.clear();
    enabled_ = false;
}

// Reused sets fit statistics_, because it changes only after Release has emptied free_.
GlPassCounter::Queries GlPassCounter::TakeQueries() {
    if (!free_.empty()) {
        const Queries q = free_.back();
        free_.pop_back();
        return q;
    }
    Queries q;
    glGenQueries(1, &q.samples);
    if (statistics_) {
        glGenQueries(1, &q.fragments);
        glGenQueries(1, &q.primitives);
        glGenQueries(1, &q.vertices);
        glGenQueries(1, &q.submitted);
    }
    return q;
}

void GlPassCounter::EndQueries() {
    if (!open_) return;
    open_ = false;
    glEndQuery(GL_SAMPLES_PASSED);
    if (statistics_) {
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB);
        glEndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_PRIMITIVES_SUBMITTED_ARB);
    }
    // Waits for the pass's draws so that processor time the driver spends on them is charged to
    // this pass and not to the next.
    glFinish();
    if (!frame_.empty()) frame_.back().cpuMs = ProcessCpuMs() - passStart_;
}

PassCounts& GlPassCounter::PassFor(GLuint framebuffer, const PassCounts& desc) {
    // After EndFrame frame_ is empty, so the first work of a frame opens a new pass even on the
    // same framebuffer. The reference returned is good only until the next pass is added.
    if (!frame_.empty() && framebuffer == framebuffer_) return frame_.back();
    EndQueries();
    framebuffer_ = framebuffer;
    PassCounts pass = desc;
    pass.target = framebuffer;
    pass.window = framebuffer == 0;
    pass.fragmentsKnown = statistics_;
    frame_.push_back(pass);
    const Queries q = TakeQueries();
    frameQueries_.push_back(q);
    // Finishes earlier work before the clock is read, so it does not count towards the new pass.
    glFinish();
    passStart_ = ProcessCpuMs();
    glBeginQuery(GL_SAMPLES_PASSED, q.samples);
    if (statistics_) {
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q.fragments);
        glBeginQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB, q.primitives);
        glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, q.vertices);
        glBeginQuery(GL_PRIMITIVES_SUBMITTED_ARB, q.submitted);
    }
    open_ = true;
    return frame_.back();
}

void GlPassCounter::Draw(GLuint framebuffer, const PassCounts& desc) {
    if (enabled_) ++PassFor(framebuffer, desc).draws;
}

void GlPassCounter::Clear(GLuint framebuffer, const PassCounts& desc, std::uint64_t pixels) {
    if (!enabled_) return;
    PassCounts& pass = PassFor(framebuffer, desc);
    ++pass.clears;
    pass.clearedPixels += pixels;
}

void GlPassCounter::Copy(GLuint framebuffer, const PassCounts& desc, std::uint64_t pixels) {
    if (!enabled_) return;
    PassCounts& pass = PassFor(framebuffer, desc);
    ++pass.copies;
    pass.copiedPixels += pixels;
}

void GlPassCounter::EndFrame() {
    if (!enabled_) return;
    EndQueries();
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        frame_[i].samplesPassed = Result(frameQueries_[i].samples);
        frame_[i].fragmentsShaded = Result(frameQueries_[i].fragments);
        frame_[i].primitives = Result(frameQueries_[i].primitives);
        frame_[i].verticesShaded = Result(frameQueries_[i].vertices);
        frame_[i].primitivesSubmitted = Result(frameQueries_[i].submitted);
        free_.push_back(frameQueries_[i]);
    }
    frameQueries_.clear();
    // The swap lets the two vectors trade storage; the clear then drops the frame before last.
    lastFrame_.swap(frame_);
    frame_.clear();
}

}  // namespace platform::gfx::sdl
