// The cloth kinds: microseconds per sub-step of a 64- and a 256-particle sheet, and 100 figures
// each wearing a sheet and a ponytail stepped over four cloth workers per frame, as a ratio to the
// 1/30 s frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/channel/channel_records.h"
#include "engine/channel/channel_wait.h"
#include "engine/channel/cloth_channel.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/system/system.h"
#include "tests/engine/cloth/cloth_rigs.h"

namespace cloth_bench {

// The memory and system that the cloth objects run on. It is declared before the figures and the
// channel, so it outlives them.
struct Arena {
    Arena() {
        block = static_cast<std::uint8_t*>(std::aligned_alloc(64, kSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, kSize, &params);
    }
    ~Arena() {
        // The shared scratch is destroyed while the system still exists, and the block is freed
        // only after both.
        vhgl::DestroySharedClothScratch();
        system->Release();
        std::free(block);
    }
    static constexpr std::size_t kSize = 64u << 20;
    std::uint8_t* block;
    vhgl::CDX9System* system;
};

// A figure wearing the rig's cloth.
struct Figure {
    // The rig's own sheet is kept at 3 by 4; another size, such as 8 by 8, has its grid and sheet
    // rebuilt. That must happen before the attach, which takes the rig's data as it then stands.
    explicit Figure(zorel::test::RigKinds kinds, int columns = 3, int rows = 4) : rig(kinds) {
        if (kinds.sheet && (columns != 3 || rows != 4)) {
            rig.BuildGrid(columns, rows, columns);
            rig.BuildSheet();
        }
        object.AttachWithCloth(nullptr, &rig.data, nullptr, nullptr, nullptr, 0, true, false);
        // The object is given the rig's own node matrices, so that a later Pose on the rig moves
        // the cloth's figure.
        object.attach.first.nodeMatrices = rig.Nodes();
    }
    // The object lets go of its resources while the rig it was attached to is still alive.
    ~Figure() { object.ReleaseResources(); }
    zorel::test::ClothRig rig;
    vhgl::CClothModelObject object;
};

// The argument is the side of a square sheet: 8 gives 64 particles and 16 gives 256.
void BM_SheetSubStep(benchmark::State& state) {
    Arena arena;
    const int side = static_cast<int>(state.range(0));
    {
        Figure figure({true, false, false, false}, side, side);
        vhgl::S_CLOTH_SET& set = *figure.object.clothSet;
        auto& sheet = *static_cast<vhgl::CClothObject*>(set.sheets[0]);
        // Run before the loop and before the step count is read, so the reset is neither timed nor
        // counted.
        vhgl::StepClothSetDirect(set, 1.0f / 60);  // the reset
        // Keep the sheet swaying: the root moves on a circle.
        vhgl::S_MATRIX root = vhgl::MatrixIdentity();
        float t = 0.0f;
        const std::uint32_t before = sheet.stepsRun;
        for (auto _ : state) {
            t += 1.0f / 60;
            // A circle of radius 10 at 3 radians a second: each iteration turns the root by 0.05,
            // so a full turn takes about 126 iterations.
            root.m[3][0] = 10.0f * std::cos(t * 3.0f);
            root.m[3][2] = 10.0f * std::sin(t * 3.0f);
            figure.rig.Pose(root, {0, 0, 100, 1});
            vhgl::StepClothSetDirect(set, 1.0f / 60);
        }
        state.counters["particles"] = static_cast<double>(side * side);
        // The reported time is for a whole iteration, posing included. Divide it by this counter
        // to get the cost of one sub-step.
        state.counters["sub_steps_per_iteration"] =
            static_cast<double>(sheet.stepsRun - before) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_SheetSubStep)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_HundredFiguresOverFourWorkers(benchmark::State& state) {
    Arena arena;
    {
        constexpr int kFigures = 100;
        std::vector<std::unique_ptr<Figure>> figures;
        // Sized once and never grown, because the jobs are given pointers to its elements.
        std::vector<vhgl::S_MODEL_OBJECT_RECORD> records(kFigures);
        for (int i = 0; i < kFigures; ++i) {
            // Each figure is allocated on its own, so its address holds when the vector grows. The
            // record below keeps a pointer into its rig.
            figures.push_back(std::make_unique<Figure>(zorel::test::RigKinds{true, true, false, false}));
            records[i].modelData = &figures.back()->rig.data;
            records[i].nodeMatrices = figures.back()->rig.Nodes();
        }
        vhgl::S_CLOTH_CHANNEL_DESC desc;
        vhgl::CClothChannel* channel = vhgl::CreateClothChannel(nullptr, 256, 256, desc);
        platform::Event done(platform::ResetMode::Auto);
        // One counter serves all the jobs of a frame. The wait below checks the count again after
        // each wake, so being woken is not by itself taken as the end of the frame.
        vhgl::S_CLOTH_JOB_COUNTER pending;
        pending.done = &done;
        double seconds = 0.0;
        std::int64_t frames = 0;
        float t = 0.0f;
        for (auto _ : state) {
            t += 1.0f / 30;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kFigures; ++i) {
                vhgl::S_MATRIX root = vhgl::MatrixIdentity();
                // The figure's number shifts the phase, so the figures sway out of step: figure 0
                // follows sin(2t) and figure 1 sin(2t + 1).
                root.m[3][0] = 5.0f * std::sin(t * 2.0f + static_cast<float>(i));
                figures[i]->rig.Pose(root, {0, 0, 100, 1});
                vhgl::S_CLOTH_SET& set = *figures[i]->object.clothSet;
                // Posing, snapshots and the flip all come before the post, since a worker may take
                // up the set as soon as it is queued. The next frame's posing waits until the
                // count is back to 0.
                vhgl::CaptureClothSnapshots(set);
                vhgl::FlipClothOutputs(set, true);
                channel->PostClothJob(&set, 1.0f / 30, &pending, &records[i], nullptr);
            }
            while (pending.count.load() != 0) vhgl::WaitForChannelEvent(done, "cloth bench");
            // Taken after the wait, so it covers both the main thread's preparation and the
            // workers' stepping.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["frame_ratio"] = frames > 0 ? seconds / static_cast<double>(frames) * 30.0 : 0.0;
        // Released inside the block, while the figures and records that its jobs pointed to still
        // exist.
        channel->Release();
    }
}
// Wall-clock time is used because the main thread spends part of the frame waiting, which its
// processor time would not show.
BENCHMARK(BM_HundredFiguresOverFourWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace cloth_bench
