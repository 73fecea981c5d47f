// zorel_atlasview: draws every sprite of one sprite station through the 2-D draw list on the
// windowed device, in a grid of cells each sprite fills without losing its shape, and writes the
// picture as a PNG.
//
//   zorel_atlasview [--data <folder>] <station 0-9> <picture.png>
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program, else the
// installed data folder). With no SDL_VIDEODRIVER set the offscreen driver is used: the window is never shown.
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

#include "app/data_folder.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "tools/databuild/png_file.h"
#include "tools/tool_startup.h"
#include "tools/windowed_tool.h"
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

// The windowed device, the 2-D context and the stations for one run.
class Viewer {
public:
    bool Open(const std::string& folder) {
        if (!tool_.Open(folder)) return false;
        device_ = tool_.Device();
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

    bool Picture(std::vector<std::uint32_t>* pixels) { return tool_.ReadBackBuffer(pixels); }

private:
    bool Fail(const std::string& why) const { return tool_.Fail(why); }

    tools::WindowedTool tool_{"zorel_atlasview", kWidth, kHeight};
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    std::vector<CPrimSprt> sprites_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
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
