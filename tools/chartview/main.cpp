// zorel_chartview: draws the hero-story chart of the demo data on the windowed device as a player
// meets it after the first story was cleared: the cleared card with its seal, the card it opened
// with its caption, a closed card, a story entry still locked, the lines between them, the row
// headers and, for the cleared card under the pointer, the information panel with the portrait,
// the texts and the minimap. Probes a few pixels of the back buffer and each part of the panel at its
// place in the panel's layout, and writes the picture as a PNG.
//
//   zorel_chartview [--data <folder>] <picture.png>
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program, else the
// installed data folder). With no SDL_VIDEODRIVER set the offscreen driver is used: the window is never shown.
//
// Exit status: 0 when the picture was written and the probes hold, 1 when the data, the device,
// the file or a probe fail, 2 for a command line that cannot be used.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/background_jobs.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/system_data.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/kernel.h"
#include "platform/sdl/gfx_sdl.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "setup/hero_chart_draw.h"
#include "text/text_getters.h"
#include "tools/databuild/png_file.h"
#include "tools/tool_startup.h"
#include "tools/tour/window_probes.h"
#include "tools/windowed_tool.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/system/fade_filter.h"

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;
constexpr std::uint32_t kBackground = 0xFF283038u;  // A8R8G8B8
constexpr int kFrames = 40;

int Usage() {
    std::fprintf(stderr, "usage: zorel_chartview [--data <folder>] <picture.png>\n");
    return 2;
}

constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFFu); }
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

class ChartView {
public:
    ~ChartView() {
        chart_.reset();
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleasePortraitCache();
        ResetBackgroundJobTable();
        StopBackgroundReader();
        ReleaseTextTables();
        ReleaseFadeFilter();
        ReleaseGlyphTable();
    }

    bool Open(const std::string& folder) {
        if (!tool_.Open(folder)) return false;
        device_ = tool_.Device();
        ResetScreenSettings();
        BuildUiColorTable();
        if (!InitGlyphTable()) return Fail("no text layout");
        if (!LoadTextTables()) return Fail("no text tables");
        if (!BackdropPrim::MakeTexture(device_)) return Fail("no capture target");
        if (!StartBackgroundReader()) return Fail("no background reader");
        if (!CreatePortraitCache()) return Fail("no portrait cache");
        ResetSystemData();
        (void)InitHeroStoryProgress();
        return true;
    }

    // The chart after 50 was cleared and 51 opened, both already shown, with 50 under the pointer.
    bool Build() {
        chart_ = std::make_unique<CHeroChartWin>();
        CHeroChartWin& win = *chart_;
        win.chartState = 0;
        LoadHeroChartJob();
        win.SetActive(true);
        win.Update();
        if (win.buttonCount == 0 || win.parts.pack == nullptr) return Fail("the chart's data did not load");
        MarkHeroScenarioOpened(50);
        MarkHeroScenarioCleared(50);
        ClearHeroClearedMarks();
        ClearHeroOpenedMarks();
        for (int k = 0; k < win.buttonCount; ++k) {
            CHeroChartButton& b = win.buttons[static_cast<std::size_t>(k)];
            b.SetEnabled(IsHeroScenarioOpened(b.scenario, true));
            if (b.scenario == 50) win.chosen = &b;
        }
        if (win.chosen == nullptr) return Fail("no card of scenario 50");
        win.previousState = 2;
        StartHeroChartFade(win.bodyFade, true);
        StartHeroChartFade(win.frameFade, true);
        return true;
    }

    // Frames until the fades have run in and the portraits have come.
    bool Draw() {
        for (int frame = 0; frame < kFrames; ++frame) {
            PollBackgroundJobs();
            PollPortraitCache();
            ResetGlyphDrawLists();
            if (!device_->BeginScene(gfx::kClearTarget * 8 | gfx::kClearDepth * 8, Abgr(kBackground), 1.0f, 0)) {
                return Fail("no scene");
            }
            chart_->Draw();
            g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
            device_->FlushPrimitiveBatch();
            device_->EndScene();
            g_Prim2DContext->EmptyDrawList();
            chart_->frameCounter += 2;
            platform::SleepMs(5);
        }
        if (g_Prim2DContext->DroppedRanges() != 0) return Fail("the draw list dropped prims");
        return true;
    }

    // The probes: the cleared card's frame and seal, and the row headers, stand out of the ground.
    bool Probe(std::string* report) {
        gfx::Device* d = device_->GetPlatformDevice();
        const CHeroChartButton& card = *chart_->chosen;
        struct Spot {
            const char* what;
            int x, y;
        } spots[] = {
            {"card frame", card.x + 53, card.y + 60},
            {"seal", card.x + 153, card.y + 90},
            {"caption", card.x + 12, card.y + 132},
            {"row header", 60, CurrentHeroChartGeometry().CardY(1) + 70},
            {"minimap", static_cast<int>(kWidth) - 350 + 10, static_cast<int>(kHeight) - 220 + 140},
        };
        std::string line;
        bool all = true;
        for (const Spot& s : spots) {
            std::uint32_t p = 0;
            if (!gfx::sdl::ReadBackBufferPixel(d, static_cast<std::uint32_t>(s.x), static_cast<std::uint32_t>(s.y), &p)) {
                return Fail("no back buffer");
            }
            const bool shows = !Near(p, kBackground, 12);
            all = all && shows;
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %06X %s", line.empty() ? "" : "; ", s.what, p & 0xFFFFFFu,
                          shows ? "shows" : "missing");
            line += part;
        }
        *report = line;
        return all;
    }

    bool Picture(std::vector<std::uint32_t>* pixels) { return tool_.ReadBackBuffer(pixels); }

    // The information panel of the card under the pointer, at the places of the panel's layout:
    // the portrait (down to the screen's foot), the start date, the title, the officer, the rule
    // under them, the explanation when the story has one, and the minimap. The misses, by part.
    [[nodiscard]] std::string ProbePanel(const std::vector<std::uint32_t>& pixels) const {
        zorel::probes::SPictureProbe probe{pixels, static_cast<int>(kWidth), static_cast<int>(kHeight), {}};
        const SHeroPanelLayout layout = HeroPanelLayout(static_cast<int>(kWidth), static_cast<int>(kHeight));
        const int px = static_cast<int>(layout.portraitX);
        const int py = static_cast<int>(layout.portraitY);
        probe.ExpectAgainst("portrait",
                            SViewRect{px, py, static_cast<int>(layout.portraitWidth),
                                      std::min(static_cast<int>(layout.portraitHeight), static_cast<int>(kHeight) - py)},
                            kBackground, zorel::probes::kFilled);
        const int tx = layout.textX;
        const int ty = layout.textY;
        // The date from right of the portrait, whose frame its first figure overlaps.
        const int portraitRight = px + static_cast<int>(layout.portraitWidth);
        probe.ExpectAgainst("date", SViewRect{portraitRight + 2, ty, tx + 130 - portraitRight - 2, 28}, kBackground, 8, 15);
        probe.ExpectAgainst("title", SViewRect{tx + 144, ty, 112, 28}, kBackground, 8, 15);
        probe.ExpectAgainst("officer", SViewRect{tx + 420, ty, 112, 28}, kBackground, 8, 15);
        probe.ExpectAgainst("rule", SViewRect{tx, ty + 29, 537, 5}, kBackground, zorel::probes::kFilled);
        probe.ExpectAgainst("explanation", SViewRect{tx + 32, ty + 36, 500, 48}, kBackground, 8, 15);
        probe.ExpectAgainst("minimap", SViewRect{layout.minimapX, layout.minimapY, 220, 152}, kBackground,
                            zorel::probes::kFilled);
        // The card 50's clear opened: its caption's date begins with the hundreds of its year (a
        // card without a header reads "  0", its first figures bare), against its caption bar.
        for (int k = 0; k < chart_->buttonCount; ++k) {
            const CHeroChartButton& b = chart_->buttons[static_cast<std::size_t>(k)];
            if (b.scenario != 51) continue;
            probe.ExpectMarks("51's date", SViewRect{b.x + 20, b.y + 122, 10, 20}, b.x + 14, 3);
        }
        // Every opened card's caption bar shows whole, with no other card drawn over it (rows lie
        // 130 apart, and a bar hangs to 144 under its card's top): its ground runs the bar's width
        // in the rows above and below its glyphs.
        for (int k = 0; k < chart_->buttonCount; ++k) {
            const CHeroChartButton& b = chart_->buttons[static_cast<std::size_t>(k)];
            if (!b.IsVisible() || !IsHeroScenarioOpened(b.scenario, true)) continue;
            const std::uint32_t ground = probe.At(b.x + 12, b.y + 132);
            for (const int row : {120, 142}) {
                const SViewRect band{b.x + 10, b.y + row, 200, 2};
                const int bare = zorel::probes::ShareOfPixels(
                    probe, band, [ground](std::uint32_t p) { return zorel::probes::SPictureProbe::Distance(p, ground) <= 16; });
                if (bare < 95)
                    probe.misses += "the caption bar of " + std::to_string(b.scenario) + " covered (" + std::to_string(bare) +
                                    "% of its ground at " + std::to_string(band.y) + "); ";
            }
        }
        return probe.misses;
    }

private:
    bool Fail(const std::string& why) const { return tool_.Fail(why); }

    tools::WindowedTool tool_{"zorel_chartview", kWidth, kHeight};
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    std::unique_ptr<CHeroChartWin> chart_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    if (argc - i != 1) return Usage();
    const std::string out = argv[i];

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_chartview: not enough memory\n");
        return 1;
    }
    int status = 1;
    {
        ChartView view;
        std::vector<std::uint32_t> pixels;
        std::string report;
        if (view.Open(folder) && view.Build() && view.Draw()) {
            const bool probes = view.Probe(&report);
            if (!view.Picture(&pixels) || !databuild::WritePng(out, kWidth, kHeight, pixels)) {
                std::fprintf(stderr, "zorel_chartview: cannot write %s\n", out.c_str());
            } else {
                const std::string panel = view.ProbePanel(pixels);
                if (!panel.empty()) std::fprintf(stderr, "zorel_chartview: the information panel misses %s\n", panel.c_str());
                std::printf("chartview: %s; panel %s; %u x %u written to %s\n", report.c_str(),
                            panel.empty() ? "shows" : "misses parts", kWidth, kHeight, out.c_str());
                status = probes && panel.empty() ? 0 : 1;
            }
        }
    }
    GetGameHeap().Detach();
    memory.Release();
    return status;
}
