// The windowed back end's system object and the making of its OpenGL device (gl_device.h).
#include "platform/sdl/gfx_sdl.h"

#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/headless/gfx_headless.h"
#include "platform/headless/gfx_headless_internal.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/gl_limits.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/window_sdl.h"

namespace platform::gfx {
namespace sdl {
namespace {

// The headless configuration's desktop and modes as they stood before a device of this back end
// took the display's into it (main thread only).
struct SavedDisplay {
    bool saved = false;
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
};
SavedDisplay g_savedDisplay;

hl::DeviceImpl* MakeGlDevice(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const hl::Config& config,
                             const PresentParameters& params, Window* focusWindow) {
    Window* window = params.deviceWindow != nullptr ? params.deviceWindow : focusWindow;
    SDL_Window* native = platform::sdl::NativeWindow(window);
    if (native == nullptr) {
        hl::SetDeviceCreateFailure("the device has no window to draw in");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(native);
    if (context == nullptr) {
        hl::SetDeviceCreateFailure(std::string("the driver makes no OpenGL 3.3 context: ") + SDL_GetError());
        return nullptr;
    }
    // The device's own context tells the limits when nothing asked the system for them yet.
    GlLimits limits;
    if (!KnownLimits(&limits)) {
        limits = ReadLimits();
        RememberLimits(limits);
    }
    auto* device = new GlDevice(adapter, type, behaviour, config, params, native, context, limits);
    device->SetCursorWindow(window);
    return device;
}

// The device format of a display's pixel format; Unknown for those a back buffer cannot take.
Format DisplayFormat(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888: return Format::X8R8G8B8;
        case SDL_PIXELFORMAT_RGB565: return Format::R5G6B5;
        default: return Format::Unknown;
    }
}

DisplayMode ModeOf(const SDL_DisplayMode& m) {
    return DisplayMode{static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                       static_cast<std::uint32_t>(m.refresh_rate), DisplayFormat(m.format)};
}

// The display's desktop mode and the modes it lists, read from the video subsystem. False when the
// subsystem is down or the display lists no mode a back buffer can take (a display without a
// screen, as the offscreen driver's): the configuration's modes answer then.
bool ReadDisplay(std::uint32_t adapter, DisplayMode* desktop, std::vector<DisplayMode>* modes) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const int display = static_cast<int>(adapter);
    if (display >= SDL_GetNumVideoDisplays()) return false;
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(display, &m) != 0) return false;
    *desktop = ModeOf(m);
    int w = 0;
    int h = 0;
    if (platform::sdl::OffscreenDesktop(&w, &h)) {
        // The display a test had the offscreen one stand for: its desktop is its one mode.
        desktop->width = static_cast<std::uint32_t>(w);
        desktop->height = static_cast<std::uint32_t>(h);
        *modes = {*desktop};
        return desktop->format != Format::Unknown;
    }
    modes->clear();
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        const DisplayMode mode = ModeOf(m);
        if (mode.width == 0 || mode.height == 0 || mode.format == Format::Unknown) continue;
        modes->push_back(mode);
    }
    return !modes->empty() && desktop->format != Format::Unknown;
}

// The headless system with the device made on the window, whose client size a windowed device
// takes for zero back-buffer sizes, and the display's modes where it lists some.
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
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        if (mode == nullptr || adapter >= AdapterCount() || !ReadDisplay(adapter, &desktop, &modes)) {
            return inner_->GetAdapterDisplayMode(adapter, mode);
        }
        *mode = desktop;
        return Result::Ok;
    }
    std::uint32_t AdapterModeCount(std::uint32_t adapter, Format format) const override {
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        if (adapter >= AdapterCount() || !ReadDisplay(adapter, &desktop, &modes)) {
            return inner_->AdapterModeCount(adapter, format);
        }
        std::uint32_t n = 0;
        for (const DisplayMode& m : modes) n += m.format == format ? 1 : 0;
        return n;
    }
    Result EnumAdapterMode(std::uint32_t adapter, Format format, std::uint32_t index,
                           DisplayMode* mode) const override {
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        if (mode == nullptr || adapter >= AdapterCount() || !ReadDisplay(adapter, &desktop, &modes)) {
            return inner_->EnumAdapterMode(adapter, format, index, mode);
        }
        for (const DisplayMode& m : modes) {
            if (m.format != format) continue;
            if (index-- == 0) {
                *mode = m;
                return Result::Ok;
            }
        }
        return Result::InvalidCall;
    }
    // The configuration's answers, within what the driver can do once it can be asked.
    Result GetDeviceCaps(std::uint32_t adapter, DeviceType type, Caps* caps) const override {
        const Result result = inner_->GetDeviceCaps(adapter, type, caps);
        GlLimits limits;
        if (Succeeded(result) && DriverLimits(&limits)) *caps = CapsWithin(*caps, limits);
        return result;
    }
    Result CheckDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat, std::uint32_t usage,
                             ResourceType resource, Format format) const override {
        const Result result = inner_->CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, format);
        GlLimits limits;
        if (Succeeded(result) && (usage & kUsageRenderTarget) != 0 && DriverLimits(&limits) &&
            !Renderable(limits, format)) {
            return Result::NotAvailable;
        }
        // sRGB reads need samplers that choose to decode.
        if (Succeeded(result) && (usage & kUsageQuerySrgbRead) != 0 && DriverLimits(&limits) && !limits.srgbDecode) {
            return Result::NotAvailable;
        }
        return result;
    }
    Result CheckDeviceMultisampleType(std::uint32_t adapter, DeviceType type, Format format, bool windowed,
                                      MultisampleType multisample, std::uint32_t* qualityLevels) const override {
        const Result result =
            inner_->CheckDeviceMultisampleType(adapter, type, format, windowed, multisample, qualityLevels);
        GlLimits limits;
        if (Succeeded(result) && DriverLimits(&limits) && static_cast<std::uint32_t>(multisample) > limits.maxSamples) {
            if (qualityLevels != nullptr) *qualityLevels = 0;
            return Result::NotAvailable;
        }
        return result;
    }
    Device* CreateDevice(std::uint32_t adapter, DeviceType type, Window* focusWindow, std::uint32_t behaviour,
                         PresentParameters* params) override {
        if (params == nullptr) return nullptr;
        // The device checks full-screen modes (now and at each reset) against the display's list.
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
        if (adapter < AdapterCount() && ReadDisplay(adapter, &desktop, &modes)) {
            if (!g_savedDisplay.saved) {
                const headless::Config config = headless::GetConfig();
                g_savedDisplay = SavedDisplay{true, config.desktopMode, config.modes};
            }
            headless::SetDisplayModes(modes);
            headless::SetDesktopMode(desktop);
        }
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

void RestoreDisplayModes() {
    if (!g_savedDisplay.saved) return;
    headless::SetDisplayModes(g_savedDisplay.modes);
    headless::SetDesktopMode(g_savedDisplay.desktop);
    g_savedDisplay = SavedDisplay{};
}

bool ReadBackBufferPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl != nullptr && gl->ReadBackBuffer(x, y, argb);
}

bool CountPasses(Device* device, bool on) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl != nullptr && gl->CountPasses(on);
}

std::vector<PassCounts> LastFramePasses(Device* device) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl != nullptr ? gl->LastFramePasses() : std::vector<PassCounts>{};
}

bool ReadWindowPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    auto* gl = dynamic_cast<GlDevice*>(device);
    return gl != nullptr && gl->ReadWindow(x, y, argb);
}

bool ReadSurfaceColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    auto* gl = surface != nullptr ? dynamic_cast<GlDevice*>(surface->GetDevice()) : nullptr;
    return gl != nullptr && gl->ReadColor(surface, x, y, argb);
}

bool ReadSurfaceDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth) {
    auto* gl = surface != nullptr ? dynamic_cast<GlDevice*>(surface->GetDevice()) : nullptr;
    return gl != nullptr && gl->ReadDepth(surface, x, y, depth);
}

bool ReadSurfaceStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil) {
    auto* gl = surface != nullptr ? dynamic_cast<GlDevice*>(surface->GetDevice()) : nullptr;
    return gl != nullptr && gl->ReadStencil(surface, x, y, stencil);
}

}  // namespace sdl

System* CreateSystem() {
    if (hl::Failing(headless::Failure::CreateSystem)) return nullptr;
    return new sdl::GlSystem(hl::NewSystem(&sdl::MakeGlDevice));
}

}  // namespace platform::gfx
