// What the game map's frame asks of the software OpenGL of SDL's offscreen driver at 1280 x 720
// and picture quality 0, pass by pass: the game map of bench/gl/game_map_rig.h (60 armies round
// the middle of scenario 1's whole map, the strategic-map screen open over it) along the
// pan-and-zoom script. The script runs once to build what the view asks for, then once measured:
// a frame's processor time across all of the process's threads (the rasterizer's included) and
// on the drawing thread alone. Then the device counts the passes of three frames of the script
// (the far zoom at its start, a middle zoom and the nearest zoom at its middle) and the bench
// prints each pass: its targets, draw calls, clears and copies with their pixels, and the
// driver's counts of its draws (samples that passed the depth test, fragments shaded, vertices
// shaded, primitives sent and primitives rasterized), the fragments also per pixel of the screen, and the processor time the
// pass took (the device finishes each pass's draws at its ends while it counts).
//
//   SDL_VIDEODRIVER=offscreen build/release/bin/gl_bench --benchmark_filter=MapFramePasses
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/gl/game_map_rig.h"
#include "bench/gl/pan_zoom_script.h"
#include "platform/sdl/gfx_sdl.h"

namespace {

namespace sdl = platform::gfx::sdl;
using pan_zoom::kFrames;
using pan_zoom::kHeight;
using pan_zoom::kWidth;

constexpr double kScreenPixels = static_cast<double>(kWidth) * kHeight;

std::string TargetsOf(const sdl::PassCounts& pass) {
    char text[96];
    if (pass.window) {
        std::snprintf(text, sizeof text, "window %ux%u", pass.width, pass.height);
    } else {
        std::snprintf(text, sizeof text, "%s%ux%u %uc%s%s", pass.backBuffer ? "back " : "", pass.width, pass.height,
                      pass.colourTargets, pass.depth ? "+d" : "", pass.samples > 1 ? " ms" : "");
    }
    return text;
}

// Prints the passes of one frame and their sums; adds the sums to the state's counters under
// the prefix.
void PrintPasses(benchmark::State& state, const char* what, const std::vector<sdl::PassCounts>& passes) {
    std::printf("%s: %zu passes\n", what, passes.size());
    std::printf("  %4s %6s %-22s %6s %6s %8s %6s %8s %10s %10s %8s %8s %8s %8s\n", "pass", "target", "targets",
                "draws", "clears", "clear/px", "copies", "copy/px", "samples/px", "frags/px", "verts", "sent", "prims",
                "cpu ms");
    sdl::PassCounts sum;
    std::uint32_t switches = 0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const sdl::PassCounts& p = passes[i];
        if (i > 0) ++switches;
        std::printf("  %4zu %6u %-22s %6u %6u %8.2f %6u %8.2f %10.3f %10.3f %8llu %8llu %8llu %8.2f\n", i, p.target,
                    TargetsOf(p).c_str(), p.draws, p.clears, static_cast<double>(p.clearedPixels) / kScreenPixels,
                    p.copies, static_cast<double>(p.copiedPixels) / kScreenPixels,
                    static_cast<double>(p.samplesPassed) / kScreenPixels,
                    static_cast<double>(p.fragmentsShaded) / kScreenPixels,
                    static_cast<unsigned long long>(p.verticesShaded),
                    static_cast<unsigned long long>(p.primitivesSubmitted),
                    static_cast<unsigned long long>(p.primitives), p.cpuMs);
        sum.draws += p.draws;
        sum.clears += p.clears;
        sum.clearedPixels += p.clearedPixels;
        sum.copies += p.copies;
        sum.copiedPixels += p.copiedPixels;
        sum.samplesPassed += p.samplesPassed;
        sum.fragmentsShaded += p.fragmentsShaded;
        sum.primitives += p.primitives;
        sum.verticesShaded += p.verticesShaded;
        sum.primitivesSubmitted += p.primitivesSubmitted;
        sum.cpuMs += p.cpuMs;
    }
    const bool known = !passes.empty() && passes.front().fragmentsKnown;
    std::printf("  all: %u target switches, %u draws, %u clears (%.2f screens), %u copies (%.2f screens), "
                "%.3f samples and %s fragments shaded a screen pixel, %llu vertices shaded, %llu primitives sent and "
                "%llu rasterized, %.1f ms of processor time\n",
                switches, sum.draws, sum.clears, static_cast<double>(sum.clearedPixels) / kScreenPixels, sum.copies,
                static_cast<double>(sum.copiedPixels) / kScreenPixels,
                static_cast<double>(sum.samplesPassed) / kScreenPixels,
                known ? std::to_string(static_cast<double>(sum.fragmentsShaded) / kScreenPixels).c_str() : "(unknown)",
                static_cast<unsigned long long>(sum.verticesShaded),
                static_cast<unsigned long long>(sum.primitivesSubmitted),
                static_cast<unsigned long long>(sum.primitives), sum.cpuMs);
    const std::string prefix = what;
    state.counters[prefix + "_passes"] = static_cast<double>(passes.size());
    state.counters[prefix + "_draws"] = sum.draws;
    state.counters[prefix + "_frags_px"] = static_cast<double>(sum.fragmentsShaded) / kScreenPixels;
}

void BM_MapFramePasses1280x720Quality0(benchmark::State& state) {
    GlGameMap rig;
    std::string why;
    if (!rig.Start(&why)) {
        rig.Stop();
        state.SkipWithError(why.c_str());
        return;
    }
    pan_zoom::Measure(state, "game map's frame at quality 0", [&rig](int i) { rig.Frame(i); });
    if (!sdl::CountPasses(rig.device->GetPlatformDevice(), true)) {
        rig.Stop();
        state.SkipWithError("the device cannot count its passes");
        return;
    }
    struct Counted {
        const char* what;
        int frame;
    };
    for (const Counted& c : {Counted{"far", 0}, Counted{"middle", kFrames / 4}, Counted{"near", kFrames / 2}}) {
        rig.Frame(c.frame);
        PrintPasses(state, c.what, sdl::LastFramePasses(rig.device->GetPlatformDevice()));
    }
    (void)sdl::CountPasses(rig.device->GetPlatformDevice(), false);
    rig.Stop();
}
BENCHMARK(BM_MapFramePasses1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
