/*
 * Renders rectangles into a texture-backed framebuffer, then blits that upside down onto the
 * window and swaps. Create makes the context and the constructor builds nearly all GL state once,
 * so the draws rely on bindings left in force and on the context still being current on the
 * calling thread. DrawRectangles runs on the fixed program linked at construction.
 * DrawProgramRectangles needs a successful UsePrograms first, and shares the vertex buffer, its
 * layout and the target with the other path.
 */
#include "platform/sdl/gl_reference.h"

#include <SDL.h>

#include "platform/gfx/shader_program_gl.h"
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
        // glUniform writes to the program in use, so glUseProgram has to come first. The scale
        // makes the whole target span 2, the width of clip space: at 800 pixels wide it is 0.0025,
        // and 800 * 0.0025 = 2.
        glUniform4f(glGetUniformLocation(program_, kUniformScreen), 2.0f / static_cast<float>(width),
                    2.0f / static_cast<float>(height), 0.0f, 0.0f);
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        // The null pointer allocates storage without uploading; the texels are undefined until a
        // draw method clears them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
        glGenVertexArrays(1, &vertexArray_);
        glBindVertexArray(vertexArray_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        // A vertex is 28 bytes: four position floats at 0, a packed colour at 16 and two texture
        // coordinates at 20 (16 + 4 + 8). The draw methods size their uploads by the same 28.
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 4, GL_FLOAT, GL_FALSE, 28, nullptr);
        glEnableVertexAttribArray(kAttribColor0);
        // GL_BGRA as the size reads the bytes blue first, and GL accepts it only with normalising
        // on, which turns 255 into 1.0.
        glVertexAttribPointer(kAttribColor0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 28, reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(kAttribTexCoord0);
        glVertexAttribPointer(kAttribTexCoord0, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(20));
        glViewport(0, 0, width_, height_);
        // Asks for swaps that do not wait for the display's refresh, which would otherwise cap the
        // frame rate.
        SDL_GL_SetSwapInterval(0);
        // The system block the fixed path reads.
        const GlSystemBlock system;
        glGenBuffers(1, &systemBuffer_);
        glBindBuffer(GL_UNIFORM_BUFFER, systemBuffer_);
        glBufferData(GL_UNIFORM_BUFFER, sizeof system, &system, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, kGlSystemBinding, systemBuffer_);
        // The buffer and the program's block meet at the same binding point; without this call the
        // block would stay on its default one.
        glUniformBlockBinding(program_, glGetUniformBlockIndex(program_, "ZSystem"), kGlSystemBinding);
    }
    // Deletes no GL object by name and leaves that to the context's deletion. The SDL window is
    // not destroyed here, but it must still exist for the MakeCurrent call.
    ~GlReferenceFrame() override {
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_DeleteContext(context_);
    }

    void DrawRectangles(const void* vertices, std::uint32_t count) override {
        glUseProgram(program_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Goes to buffer_, still bound from the constructor. Respecifying the whole store lets the
        // driver supply fresh memory instead of waiting for the last frame's draw. 100 rectangles
        // are 600 vertices, 16800 bytes.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 6 * 28, vertices, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count * 6));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The destination's y runs from height_ down to 0, so row 0 of the target lands at the top
        // of the window, whose GL rows count from the bottom.
        glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window_);
    }

    bool UsePrograms(const ShaderProgram& vertex, const ShaderProgram& pixel, const float* vertexRegisters,
                     std::uint32_t registerCount) override {
        std::string vs;
        std::string fs;
        std::string error;
        // The pixel program is not composed once the vertex program has failed. Failing here
        // leaves programs_ as it was, while a failed link below sets it to 0.
        if (!ComposeGlProgram(vertex, false, &vs, &error) || !ComposeGlProgram(pixel, false, &fs, &error)) return false;
        programs_ = LinkProgram(vs, fs);
        if (programs_ == 0) return false;
        for (const GlBlock& block : kGlBlocks) {
            const GLuint index = glGetUniformBlockIndex(programs_, block.name);
            // A block the linked program does not use has no index and is skipped.
            if (index != GL_INVALID_INDEX) glUniformBlockBinding(programs_, index, block.binding);
        }
        GlSystemBlock system;
        system.viewport[0] = 1.0f / static_cast<float>(width_);
        system.viewport[1] = 1.0f / static_cast<float>(height_);
        glBindBuffer(GL_UNIFORM_BUFFER, systemBuffer_);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof system, &system);
        for (std::uint32_t f = 0; f < kGlFileCount; ++f) {
            // A register is four floats, 16 bytes, so 256 registers would take 4096. The file's
            // number doubles as its binding point below.
            const auto size = static_cast<GLsizeiptr>(GlFileRegisters(static_cast<GlFile>(f))) * 16;
            glGenBuffers(1, &files_[f]);
            glBindBuffer(GL_UNIFORM_BUFFER, files_[f]);
            glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
            glBindBufferBase(GL_UNIFORM_BUFFER, f, files_[f]);
        }
        glBindBuffer(GL_UNIFORM_BUFFER, files_[static_cast<std::size_t>(GlFile::VertexFloat)]);
        // registerCount must fit the store allocated above: GL rejects an overlong write as a
        // whole.
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(registerCount) * 16, vertexRegisters);
        return true;
    }

    void DrawProgramRectangles(const void* vertices, const float* registers, std::uint32_t count) override {
        glUseProgram(programs_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 6 * 28, vertices, GL_STREAM_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, files_[static_cast<std::size_t>(GlFile::PixelFloat)]);
        // Rectangle i takes floats i*4 to i*4+3 and vertices from i*6: for i = 2, floats 8 to 11
        // and vertices 12 to 17. GL keeps command order, so a draw sees the register written just
        // before it.
        for (std::uint32_t i = 0; i < count; ++i) {
            glBufferSubData(GL_UNIFORM_BUFFER, 0, 16, registers + static_cast<std::size_t>(i) * 4);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), 6);
        }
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
    GLuint systemBuffer_ = 0;
    // Linked by UsePrograms and 0 until then; program_ is the constructor's fixed program.
    GLuint programs_ = 0;
    // One uniform buffer per register file, indexed by GlFile.
    GLuint files_[kGlFileCount] = {};
};

}  // namespace

std::unique_ptr<ReferenceFrame> ReferenceFrame::Create(Window* window, std::uint32_t width, std::uint32_t height) {
    SDL_Window* native = platform::sdl::NativeWindow(window);
    if (native == nullptr) return nullptr;
    // SDL makes the new context current as it creates it, which the constructor's GL calls depend
    // on.
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) return nullptr;
    return std::make_unique<GlReferenceFrame>(native, context, width, height);
}

}  // namespace platform::gfx::sdl
