// zorel_atlasview: draws every sprite of one sprite station through the 2-D draw list on the
// windowed device, in a grid of cells each sprite fills without losing its shape, and writes the
// picture as a PNG.
//
//   zorel_atlasview [--data <folder>] <station 0-9> <picture.png>
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program). With
// no SDL_VIDEODRIVER set the offscreen driver is used: the window is never shown.
//
// Exit status: 0 when the picture was written, 1 when the data, the device or the file fail,
// 2 for a command line that cannot be used.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/window.h"
#include "tools/databuild/png_file.h"
#include "tools/tool_startup.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;
constexpr std::uint32_t kBackground = 0xFF303840u;  // A8R8G8B8
constexpr float kGap = 2.0f;

int Usage() {
    std::fprintf(stderr, "usage: zorel_atlasview [--data <folder>] <station 0-9> <picture.png>\n");
    return 2;
}

// The engine's colour words hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// The grid's cells: as square as the picture's shape allows, and enough for every sprite.
struct Grid {
    int columns = 1;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
};

Grid GridFor(int count) {
    Grid g;
    g.columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * static_cast<double>(kWidth) / kHeight))));
    const int rows = (count + g.columns - 1) / g.columns;
    g.cellWidth = static_cast<float>(kWidth) / static_cast<float>(g.columns);
    g.cellHeight = static_cast<float>(kHeight) / static_cast<float>(std::max(rows, 1));
    return g;
}

// The device, the 2-D context and the stations for one run, taken down in reverse.
class Viewer {
public:
    ~Viewer() {
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseRscStations();
        ReleasePrim2DContext();
        if (device_ != nullptr) device_->Release();
        if (system_ != nullptr) system_->Release();
        window_.reset();
        if (platform_) platform::ShutDown();
        if (archive_) ShutdownDataArchive();
    }

    bool Open(const std::string& folder) {
        SetDataArchiveFolder(folder);
        archive_ = InitDataArchive();
        if (!archive_) return Fail("cannot open the data archive in " + folder);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform_ = platform::StartUp();
        if (!platform_) return Fail("the windowed back end cannot start");
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "atlas view";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)};
        window_ = platform::Window::Create(desc);
        system_ = window_ != nullptr ? gfx::CreateSystem() : nullptr;
        if (system_ == nullptr) return Fail("no window or graphics system");
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = system_;
        create.focusWindow = window_.get();
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = display.depthWidth = kWidth;
        display.height = display.depthHeight = kHeight;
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

    // Every sprite of the station in the grid, drawn and flushed.
    bool Draw(int slot) {
        const SRscStationInfo& info = GetRscStationInfo(slot);
        const Grid grid = GridFor(info.spriteCount);
        sprites_.resize(static_cast<std::size_t>(info.spriteCount));
        for (int i = 0; i < info.spriteCount; ++i) {
            const SRscSpriteRect& row = info.rects[i];
            const float scale =
                std::min({(grid.cellWidth - kGap) / row.width, (grid.cellHeight - kGap) / row.height, 1.0f});
            const SPrimPoint size{row.width * scale, row.height * scale};
            const SPrimPoint at{static_cast<float>(i % grid.columns) * grid.cellWidth + (grid.cellWidth - size.x) / 2,
                                static_cast<float>(i / grid.columns) * grid.cellHeight + (grid.cellHeight - size.y) / 2};
            SetPrimSpriteRect(g_RscStationTable, &sprites_[static_cast<std::size_t>(i)], info.firstId + i, at, size);
        }
        if (!device_->BeginScene(gfx::kClearTarget * 8, Abgr(kBackground), 1.0f, 0)) return Fail("no scene");
        for (CPrimSprt& sprite : sprites_) g_Prim2DContext->QueuePrims(&sprite, sizeof sprite, kDrawKeyDefault);
        g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        g_Prim2DContext->EmptyDrawList();
        if (g_Prim2DContext->DroppedRanges() != 0) return Fail("the draw list dropped sprites");
        return true;
    }

    // The back buffer as words, rows from the top, through a system-memory copy.
    bool Picture(std::vector<std::uint32_t>* pixels) {
        gfx::Device* d = device_->GetPlatformDevice();
        gfx::Ref<gfx::Surface> back = gfx::Ref<gfx::Surface>::Adopt(d->GetBackBuffer(0));
        gfx::SurfaceDesc desc;
        if (!back || back->GetDesc(&desc) != gfx::Result::Ok || desc.width != kWidth || desc.height != kHeight) {
            return Fail("no back buffer");
        }
        gfx::Ref<gfx::Surface> copy = gfx::Ref<gfx::Surface>::Adopt(
            d->CreateOffscreenPlainSurface(kWidth, kHeight, desc.format, gfx::Pool::SystemMemory));
        gfx::LockedRect locked;
        if (!copy || d->GetRenderTargetData(back.Get(), copy.Get()) != gfx::Result::Ok ||
            copy->LockRect(&locked, nullptr, gfx::kLockReadOnly) != gfx::Result::Ok) {
            return Fail("the back buffer cannot be read");
        }
        pixels->resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(y) * locked.pitch;
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                std::uint32_t word = 0;
                std::memcpy(&word, row + x * 4, 4);
                (*pixels)[static_cast<std::size_t>(y) * kWidth + x] = word | 0xFF000000u;
            }
        }
        (void)copy->UnlockRect();
        return true;
    }

private:
    static bool Fail(const std::string& why) {
        std::fprintf(stderr, "zorel_atlasview: %s\n", why.c_str());
        return false;
    }

    bool archive_ = false;
    bool platform_ = false;
    std::unique_ptr<platform::Window> window_;
    gfx::System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    std::vector<CPrimSprt> sprites_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder = tools::FolderOf(argv[0]);
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    if (argc - i != 2 || std::strlen(argv[i]) != 1 || argv[i][0] < '0' || argv[i][0] > '9') return Usage();
    const int slot = argv[i][0] - '0';
    const std::string out = argv[i + 1];

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_atlasview: not enough memory\n");
        return 1;
    }
    int status = 1;
    {
        Viewer viewer;
        std::vector<std::uint32_t> pixels;
        if (viewer.Open(folder) && viewer.Draw(slot) && viewer.Picture(&pixels)) {
            const auto drawn = static_cast<std::size_t>(
                std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != kBackground; }));
            if (!databuild::WritePng(out, kWidth, kHeight, pixels)) {
                std::fprintf(stderr, "zorel_atlasview: cannot write %s\n", out.c_str());
            } else {
                const SRscStationInfo& info = GetRscStationInfo(slot);
                std::printf("station %d (%s): %d sprites, %zu pixels drawn, %u x %u written to %s\n", slot,
                            info.name, info.spriteCount, drawn, kWidth, kHeight, out.c_str());
                status = drawn > 0 ? 0 : 1;
            }
        }
    }
    GetGameHeap().Detach();
    memory.Release();
    return status;
}
