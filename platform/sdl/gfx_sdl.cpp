// The windowed back end's graphics device: the headless device's state keeping, checks and
// resources, with an OpenGL 3.3 core context on the device window. For now only clears of the
// back buffer reach OpenGL, and a present swaps the window's buffers.
#include "platform/sdl/gfx_sdl.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/headless/gfx_headless_internal.h"
#include "platform/sdl/window_sdl.h"

namespace platform::gfx {
namespace sdl {
namespace {

// The few OpenGL entry points used so far, taken from the context's library.
struct GlFunctions {
    void(APIENTRY* Clear)(GLbitfield) = nullptr;
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
    void(APIENTRY* ClearDepth)(GLdouble) = nullptr;
    void(APIENTRY* ClearStencil)(GLint) = nullptr;
    void(APIENTRY* ColorMask)(GLboolean, GLboolean, GLboolean, GLboolean) = nullptr;
    void(APIENTRY* DepthMask)(GLboolean) = nullptr;
    void(APIENTRY* StencilMask)(GLuint) = nullptr;
    void(APIENTRY* Enable)(GLenum) = nullptr;
    void(APIENTRY* Disable)(GLenum) = nullptr;
    void(APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(APIENTRY* ReadBuffer)(GLenum) = nullptr;
    void(APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;

    [[nodiscard]] bool Load() {
        return Get(&Clear, "glClear") && Get(&ClearColor, "glClearColor") && Get(&ClearDepth, "glClearDepth") &&
               Get(&ClearStencil, "glClearStencil") && Get(&ColorMask, "glColorMask") &&
               Get(&DepthMask, "glDepthMask") && Get(&StencilMask, "glStencilMask") && Get(&Enable, "glEnable") &&
               Get(&Disable, "glDisable") && Get(&Scissor, "glScissor") && Get(&ReadBuffer, "glReadBuffer") &&
               Get(&ReadPixels, "glReadPixels");
    }

private:
    template <typename F>
    static bool Get(F* function, const char* name) {
        *function = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return *function != nullptr;
    }
};

int SwapIntervalOf(std::uint32_t presentInterval) {
    switch (presentInterval) {
        case kPresentIntervalImmediate: return 0;
        case kPresentIntervalTwo: return 2;
        case kPresentIntervalThree: return 3;
        case kPresentIntervalFour: return 4;
        default: return 1;  // the default interval and interval one wait for one refresh
    }
}

class GlDevice final : public hl::DeviceImpl {
public:
    GlDevice(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const hl::Config& config,
             const PresentParameters& params, SDL_Window* window, SDL_GLContext context, const GlFunctions& gl)
        : DeviceImpl(adapter, type, behaviour, config, params), window_(window), context_(context), gl_(gl) {}

    ~GlDevice() override { SDL_GL_DeleteContext(context_); }

    Result Clear(std::uint32_t count, const Rect* rects, std::uint32_t flags, std::uint32_t color, float depth,
                 std::uint32_t stencil) override {
        const Result result = DeviceImpl::Clear(count, rects, flags, color, depth, stencil);
        if (!Succeeded(result) || TestCooperativeLevel() != Result::Ok || !DrawsToBackBuffer()) return result;

        Viewport viewport;
        if (!Succeeded(GetViewport(&viewport))) return result;
        Rect base{static_cast<std::int32_t>(viewport.x), static_cast<std::int32_t>(viewport.y),
                  static_cast<std::int32_t>(viewport.x + viewport.width),
                  static_cast<std::int32_t>(viewport.y + viewport.height)};
        std::uint32_t scissorOn = 0;
        Rect scissor;
        if (Succeeded(GetRenderState(RenderState::ScissorTestEnable, &scissorOn)) && scissorOn != 0 &&
            Succeeded(GetScissorRect(&scissor))) {
            base = Intersect(base, scissor);
        }
        PresentParameters params;
        if (!Succeeded(GetPresentParameters(&params))) return result;

        std::lock_guard lock(glMutex_);
        if (SDL_GL_MakeCurrent(window_, context_) != 0) return result;
        GLbitfield mask = 0;
        if ((flags & kClearTarget) != 0) {
            gl_.ClearColor(static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f,
                           static_cast<float>((color >> 24) & 0xFF) / 255.0f);
            gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if ((flags & kClearDepth) != 0) {
            gl_.ClearDepth(depth);
            gl_.DepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & kClearStencil) != 0) {
            gl_.ClearStencil(static_cast<GLint>(stencil));
            gl_.StencilMask(0xFFFFFFFFu);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // Every area through the scissor box; OpenGL counts rows from the bottom.
        gl_.Enable(GL_SCISSOR_TEST);
        const std::uint32_t areas = count == 0 ? 1 : count;
        for (std::uint32_t i = 0; i < areas; ++i) {
            const Rect area = rects != nullptr ? Intersect(base, rects[i]) : base;
            if (area.right <= area.left || area.bottom <= area.top) continue;
            gl_.Scissor(area.left, static_cast<GLint>(params.backBufferHeight) - area.bottom, area.right - area.left,
                        area.bottom - area.top);
            gl_.Clear(mask);
        }
        gl_.Disable(GL_SCISSOR_TEST);
        return result;
    }

    Result Present(const Rect* source, const Rect* dest, Window* destWindow) override {
        const Result result = DeviceImpl::Present(source, dest, destWindow);
        if (!Succeeded(result)) return result;
        PresentParameters params;
        if (!Succeeded(GetPresentParameters(&params))) return result;
        std::lock_guard lock(glMutex_);
        if (SDL_GL_MakeCurrent(window_, context_) != 0) return result;
        const int interval = SwapIntervalOf(params.presentInterval);
        if (interval != swapInterval_) {
            // A driver that cannot wait that long keeps its own interval.
            SDL_GL_SetSwapInterval(interval);
            swapInterval_ = interval;
        }
        SDL_GL_SwapWindow(window_);
        return result;
    }

    bool ReadPixel(std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
        PresentParameters params;
        if (argb == nullptr || !Succeeded(GetPresentParameters(&params)) || x >= params.backBufferWidth ||
            y >= params.backBufferHeight) {
            return false;
        }
        std::lock_guard lock(glMutex_);
        if (SDL_GL_MakeCurrent(window_, context_) != 0) return false;
        unsigned char rgba[4] = {};
        gl_.ReadBuffer(GL_BACK);
        gl_.ReadPixels(static_cast<GLint>(x), static_cast<GLint>(params.backBufferHeight - 1 - y), 1, 1, GL_RGBA,
                       GL_UNSIGNED_BYTE, rgba);
        *argb = (static_cast<std::uint32_t>(rgba[3]) << 24) | (static_cast<std::uint32_t>(rgba[0]) << 16) |
                (static_cast<std::uint32_t>(rgba[1]) << 8) | rgba[2];
        return true;
    }

private:
    [[nodiscard]] static Rect Intersect(const Rect& a, const Rect& b) {
        return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    }

    // Only the first back buffer lives in the window so far; other targets stay in memory.
    bool DrawsToBackBuffer() {
        Ref<Surface> target = Ref<Surface>::Adopt(GetRenderTarget(0));
        Ref<Surface> back = Ref<Surface>::Adopt(GetBackBuffer(0));
        return target && target.Get() == back.Get();
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    GlFunctions gl_;
    std::mutex glMutex_;
    int swapInterval_ = -1;
};

hl::DeviceImpl* MakeGlDevice(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const hl::Config& config,
                             const PresentParameters& params, Window* focusWindow) {
    Window* window = params.deviceWindow != nullptr ? params.deviceWindow : focusWindow;
    SDL_Window* native = platform::sdl::NativeWindow(window);
    if (native == nullptr) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) return nullptr;
    GlFunctions gl;
    if (!gl.Load()) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return new GlDevice(adapter, type, behaviour, config, params, native, context, gl);
}

// The headless system with the device made on the window, whose client size a windowed device
// takes for zero back-buffer sizes.
class GlSystem final : public System {
public:
    explicit GlSystem(System* inner) : inner_(inner) {}
    ~GlSystem() override { inner_->Release(); }

    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    std::uint32_t AdapterCount() const override { return inner_->AdapterCount(); }
    Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const override {
        return inner_->GetAdapterDisplayMode(adapter, mode);
    }
    std::uint32_t AdapterModeCount(std::uint32_t adapter, Format format) const override {
        return inner_->AdapterModeCount(adapter, format);
    }
    Result EnumAdapterMode(std::uint32_t adapter, Format format, std::uint32_t index,
                           DisplayMode* mode) const override {
        return inner_->EnumAdapterMode(adapter, format, index, mode);
    }
    Result GetDeviceCaps(std::uint32_t adapter, DeviceType type, Caps* caps) const override {
        return inner_->GetDeviceCaps(adapter, type, caps);
    }
    Result CheckDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat, std::uint32_t usage,
                             ResourceType resource, Format format) const override {
        return inner_->CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
    }
    Result CheckDeviceMultisampleType(std::uint32_t adapter, DeviceType type, Format format, bool windowed,
                                      MultisampleType multisample, std::uint32_t* qualityLevels) const override {
        return inner_->CheckDeviceMultisampleType(adapter, type, format, windowed, multisample, qualityLevels);
    }
    Device* CreateDevice(std::uint32_t adapter, DeviceType type, Window* focusWindow, std::uint32_t behaviour,
                         PresentParameters* params) override {
        if (params == nullptr) return nullptr;
        PresentParameters wanted = *params;
        const Window* window = wanted.deviceWindow != nullptr ? wanted.deviceWindow : focusWindow;
        if (wanted.windowed && window != nullptr) {
            const WindowRect client = window->ClientRect();
            if (wanted.backBufferWidth == 0) wanted.backBufferWidth = static_cast<std::uint32_t>(client.right);
            if (wanted.backBufferHeight == 0) wanted.backBufferHeight = static_cast<std::uint32_t>(client.bottom);
        }
        Device* device = inner_->CreateDevice(adapter, type, focusWindow, behaviour, &wanted);
        if (device != nullptr) *params = wanted;
        return device;
    }

private:
    System* inner_;
    std::atomic<std::uint32_t> refs_{1};
};

}  // namespace

bool ReadBackBufferPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl != nullptr && gl->ReadPixel(x, y, argb);
}

}  // namespace sdl

System* CreateSystem() {
    if (hl::Failing(headless::Failure::CreateSystem)) return nullptr;
    return new sdl::GlSystem(hl::NewSystem(&sdl::MakeGlDevice));
}

}  // namespace platform::gfx
