#include "platform/sdl/gl_reference.h"

#include <SDL.h>

#include "platform/sdl/gl.h"
#include "platform/sdl/gl_fixed.h"
#include "platform/sdl/window_sdl.h"

namespace platform::gfx::sdl {
namespace {

class GlReferenceFrame final : public ReferenceFrame {
public:
    GlReferenceFrame(SDL_Window* window, SDL_GLContext context, std::uint32_t width, std::uint32_t height)
        : window_(window), context_(context), width_(static_cast<GLsizei>(width)), height_(static_cast<GLsizei>(height)) {
        FixedVertexKey vertex;
        vertex.pretransformed = true;
        FixedPixelKey pixel;
        pixel.colorOp = 1;  // the vertex colour alone
        program_ = LinkProgram(FixedVertexSource(vertex), FixedPixelSource(pixel));
        glUseProgram(program_);
        glUniform4f(glGetUniformLocation(program_, kUniformScreen), 2.0f / static_cast<float>(width),
                    2.0f / static_cast<float>(height), 0.0f, 0.0f);
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 4, GL_FLOAT, GL_FALSE, 28, nullptr);
        glEnableVertexAttribArray(kAttribColor0);
        glVertexAttribPointer(kAttribColor0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 28, reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(kAttribTexCoord0);
        glVertexAttribPointer(kAttribTexCoord0, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(20));
        glViewport(0, 0, width_, height_);
        SDL_GL_SetSwapInterval(0);
    }
    ~GlReferenceFrame() override {
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_DeleteContext(context_);
    }

    void DrawRectangles(const void* vertices, std::uint32_t count) override {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 6 * 28, vertices, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window_);
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    GLsizei width_;
    GLsizei height_;
    GLuint program_ = 0;
    GLuint target_ = 0;
    GLuint framebuffer_ = 0;
    GLuint vertexArray_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace

std::unique_ptr<ReferenceFrame> ReferenceFrame::Create(Window* window, std::uint32_t width, std::uint32_t height) {
    SDL_Window* native = platform::sdl::NativeWindow(window);
    if (native == nullptr) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) return nullptr;
    return std::make_unique<GlReferenceFrame>(native, context, width, height);
}

}  // namespace platform::gfx::sdl
