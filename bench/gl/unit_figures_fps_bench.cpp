// The strategy frame's frame rate with the figure system's soldiers on the land, on the software
// OpenGL of SDL's offscreen driver at 1280 x 720 and picture quality 0: the frame of
// strategy_frame_rig.h with two lines of 1200 foot soldiers of the figure manager (one a side)
// standing across the middle of the pan-and-zoom script's way, the camera at the nearest zoom
// walking along the lines for the script's frames, measured as the other frame-rate benches
// measure. The near soldiers are drawn as models in the figures' pass; the rest are far figures.
// Before each line stand a mounted officer and a flag of the side, the flag's texture painted.
//
//   SDL_VIDEODRIVER=offscreen build/release/bin/gl_bench --benchmark_filter=UnitFigures
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "bench/gl/strategy_frame_rig.h"
#include "bench/support/gl_window_rig.h"

namespace {

constexpr int kUnitFiguresBenchPerSide = 1200;
constexpr float kUnitFiguresBenchSpacing = 12.0f;
// The most soldiers drawn as models in one frame of the run.
int g_unitFiguresBenchPeakModels = 0;

struct GlStrategyFrameWithFigures : GlStrategyFrame {
    vhgl::S_VECTOR4 middle{};
    bool Start(std::string* why) {
        if (!GlStrategyFrame::Start(why)) return false;
        figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        if (manager == nullptr || !manager->HasPool()) return Fail(why, "no figure manager");
        double distance = 0.0;
        pan_zoom::PlaceCamera(pan_zoom::kFrames / 2, &middle, &distance);
        // A mounted officer and a flag of each side before its line (after the soldiers' slots):
        // the horse (model 40) carries an officer model of the side's colour on its body, the
        // flag shows its force's colour and the commander's character.
        int slot = 2 * kUnitFiguresBenchPerSide;
        for (int side = 0; side < 2; ++side) {
            const float z = middle.z + (side == 0 ? -450.0f : 450.0f);
            const float yaw = side == 0 ? 0.0f : 3.14159265f;
            const vhgl::S_VECTOR4 at{middle.x, GetStage().desc.GetTerrainHeightAt(middle.x, z), z, 1.0f};
            const vhgl::S_VECTOR4 pole{middle.x - 300.0f, GetStage().desc.GetTerrainHeightAt(middle.x - 300.0f, z), z, 1.0f};
            const int horse = slot;
            for (const auto& [kind, model, place] : {std::tuple{3, 40, at}, std::tuple{2, side == 0 ? 13 : 0, at}, std::tuple{7, 53, pole}}) {
                SUnitFigureDesc desc;
                desc.kind = kind;
                desc.slot = slot++;
                desc.modelId = model;
                desc.textureId = model;
                desc.side = side;
                desc.position = place;
                desc.angles = {0.0f, yaw, 0.0f, 0.0f};
                if (manager->CreateFigure(desc) == nullptr) return Fail(why, "an officer or flag finds no slot");
            }
            figures::AttachFigure(horse, horse + 1, 0);
            figures::SetFlagFigureDesign(horse + 2, 1 - side, 0, 1);
        }
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < kUnitFiguresBenchPerSide; ++i) {
                SUnitFigureDesc desc;
                desc.kind = 0;
                desc.slot = side * kUnitFiguresBenchPerSide + i;
                desc.modelId = 38;
                desc.textureId = 38;
                desc.side = side;
                const float x = middle.x + (static_cast<float>(i) - kUnitFiguresBenchPerSide / 2.0f) * kUnitFiguresBenchSpacing;
                const float z = middle.z + (side == 0 ? -150.0f : 150.0f);
                desc.position = {x, GetStage().desc.GetTerrainHeightAt(x, z), z, 1.0f};
                desc.angles = {0.0f, side == 0 ? 0.0f : 3.14159265f, 0.0f, 0.0f};
                if (manager->CreateFigure(desc) == nullptr) return Fail(why, "a soldier finds no slot");
            }
        }
        return true;
    }
    // The script's frame, but the camera at the nearest zoom walking along the soldiers' lines.
    void Frame(int i) {
        (void)PlaceScriptCamera(i);
        const float t = static_cast<float>(i) / static_cast<float>(pan_zoom::kFrames - 1);
        const vhgl::S_VECTOR4 at{middle.x + (t - 0.5f) * 6000.0f, 0.0f, middle.z, 1.0f};
        GetStage().cameraCtrl.MoveToNow(at, GetZoomLevelDistance(0), 0.0);
        DrawFrame();
        if (figures::CUnitModelManager* manager = figures::GetUnitModelManager())
            g_unitFiguresBenchPeakModels = std::max(g_unitFiguresBenchPeakModels, manager->ModelDrawList().CountLeading());
    }
};

void BM_UnitFiguresWalkAtZoom0_1280x720Quality0(benchmark::State& state) {
    g_unitFiguresBenchPeakModels = 0;
    RunPanAndZoom<GlStrategyFrameWithFigures>(state, "strategy frame at zoom 0 along 2 x 1200 soldiers at quality 0");
    state.counters["peak_models"] = g_unitFiguresBenchPeakModels;
}
BENCHMARK(BM_UnitFiguresWalkAtZoom0_1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
