/*
 * Brings up the data archive, the platform, a window, the graphics device and the 2-D layers in a
 * fixed order, each step resting on the ones before it. Open stops at the first step that fails
 * and keeps what it has made in the members, so the destructor can take down a half-opened tool as
 * well as a complete one. ReadBackBuffer needs a successful Open; it leaves the copying to
 * ReadDeviceBackBuffer, which works on a bare platform device, and then checks the size.
 */
#include "tools/windowed_tool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/data_archive.h"
#include "engine/device/graphics_device.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/window.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"

namespace tools {

namespace gfx = platform::gfx;

// The name is kept as a pointer, not copied, so the string has to outlive the tool.
WindowedTool::WindowedTool(const char* name, std::uint32_t width, std::uint32_t height)
    : name_(name), width_(width), height_(height) {}

WindowedTool::~WindowedTool() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
    ReleaseRscStations();
    ReleasePrim2DContext();
    if (device_ != nullptr) device_->Release();
    if (system_ != nullptr) system_->Release();
    // Reset by hand because a member would otherwise be destroyed after this body, when the
    // platform has already been shut down.
    window_.reset();
    if (platform_) platform::ShutDown();
    if (archive_) ShutdownDataArchive();
}

bool WindowedTool::Fail(const std::string& why) const {
    std::fprintf(stderr, "%s: %s\n", name_, why.c_str());
    return false;
}

bool WindowedTool::Open(const std::string& dataFolder) {
    SetDataArchiveFolder(dataFolder);
    archive_ = InitDataArchive();
    if (!archive_) return Fail("cannot open the data archive in " + dataFolder);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL reads the driver name when its video part starts, so the variable has to be set before
    // this call. The final 0 of setenv keeps a value that the user has already given.
    platform_ = platform::StartUp();
    if (!platform_) return Fail("the windowed back end cannot start");
    platform::WindowDesc desc;
    desc.className = "main";
    desc.title = name_;
    desc.style = platform::kWindowStylePopup;
    desc.rect = {0, 0, static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_)};
    window_ = platform::Window::Create(desc);
    // Without a window no system is asked for, so the one null test below covers both failures.
    system_ = window_ != nullptr ? gfx::CreateSystem() : nullptr;
    if (system_ == nullptr) return Fail("no window or graphics system");
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = system_;
    create.focusWindow = window_.get();
    device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
    vhgl::S_DX9_GD_DISPLAY_PARAM display;
    display.width = display.depthWidth = width_;
    display.height = display.depthHeight = height_;
    display.backBufferCount = 1;
    display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
    display.depthFormat = vhgl::kFormatCodeD24S8;
    display.presentInterval = 0;
    display.srgb = 0;  // the atlases' bytes as they are
    if (device_ == nullptr || !device_->ApplyDisplayParams(display, true)) return Fail("no graphics device");
    if (!CreatePrim2DContext()) return Fail("no 2-D context");
    if (!CreateRscStations()) return Fail("the sprite stations cannot be loaded");
    return true;
}

// Copies the back buffer into a surface in system memory and reads the pixels there. The outputs
// are written after the last step that can fail, so on false they are unchanged.
bool ReadDeviceBackBuffer(gfx::Device* d, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                          std::uint32_t* height) {
    if (d == nullptr) return false;
    gfx::Ref<gfx::Surface> back = gfx::Ref<gfx::Surface>::Adopt(d->GetBackBuffer(0));
    gfx::SurfaceDesc desc;
    if (!back || back->GetDesc(&desc) != gfx::Result::Ok) return false;
    gfx::Ref<gfx::Surface> copy = gfx::Ref<gfx::Surface>::Adopt(
        d->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, gfx::Pool::SystemMemory));
    gfx::LockedRect locked;
    if (!copy || d->GetRenderTargetData(back.Get(), copy.Get()) != gfx::Result::Ok ||
        copy->LockRect(&locked, nullptr, gfx::kLockReadOnly) != gfx::Result::Ok) {
        return false;
    }
    pixels->resize(static_cast<std::size_t>(desc.width) * desc.height);
    for (std::uint32_t y = 0; y < desc.height; ++y) {
        // Rows lie pitch bytes apart, which may be more than width * 4: with a pitch of 2048, row
        // 2 starts at byte 4096.
        const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
        for (std::uint32_t x = 0; x < desc.width; ++x) {
            std::uint32_t word = 0;
            // Takes four bytes per pixel; 0x00123456 is stored as 0xFF123456.
            std::memcpy(&word, row + x * 4, 4);
            (*pixels)[static_cast<std::size_t>(y) * desc.width + x] = word | 0xFF000000u;
        }
    }
    (void)copy->UnlockRect();
    *width = desc.width;
    *height = desc.height;
    return true;
}

bool WindowedTool::ReadBackBuffer(std::vector<std::uint32_t>* pixels) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!ReadDeviceBackBuffer(device_->GetPlatformDevice(), pixels, &width, &height)) {
        return Fail("the back buffer cannot be read");
    }
    // The vector is already filled here, so after this failure it holds a picture of another size.
    if (width != width_ || height != height_) return Fail("no back buffer");
    return true;
}

}  // namespace tools
