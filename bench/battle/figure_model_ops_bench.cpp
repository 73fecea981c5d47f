// The figures' model work of a frame with 800 near figures: each figure's skeleton, motion and
// hierarchy queued, flushed into the least loaded of the three model-object channels (the early
// submit after a fifth), and the frame's last submits that wait for the workers. Counters:
// encode_median_vs_frame and encode_worst_vs_frame, the main thread's wall time of the encoding
// and flushing as a ratio to the 1/60 s frame; wait_median_vs_frame, its wait for the workers at
// the frame's end; channel_idle_share, the part of three workers' 1/60 s left idle by the
// workers' processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "battle/figures/model_ops.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/motion_data.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/g2a_writer.h"

namespace {

// A small model and motion are written to memory, read back through the engine's readers and
// shared by all the figures. Each iteration passes the job list to DistributeModelJobs, where one
// job is four operations and a flush, and then closes the frame with SubmitAll. Wall clock
// readings around the two calls split encoding from waiting, while processor clocks separate the
// workers from the main thread. The job list has to outlive the submitted work, which is given
// pointers into it.
constexpr double kModelOpsBenchFrame = 1.0 / 60.0;
constexpr int kModelOpsBenchFigures = 800;
constexpr int kModelOpsBenchBones = 20;

// Takes the clock as an argument so that one function reads both the whole process and the calling
// thread; the difference of the two is what the other threads used.
double ModelOpsBenchCpu(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 300 samples yield index 150, the 151st smallest.
double ModelOpsBenchMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct ModelOpsBenchJobs final : IUnitModelJobList {
    vhgl::CModelData* model = nullptr;
    vhgl::CMotionData2* motion = nullptr;
    std::vector<vhgl::S_MATRIX> nodes;
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    float time = 0.0f;
    [[nodiscard]] int Count() const override { return kModelOpsBenchFigures; }
    std::uint32_t Enqueue(int i, int /*channel*/, CUnitModelOpQueue& queue) override {
        vhgl::S_MODEL_OBJECT_RECORD head;
        head.modelData = model;
        // Each figure owns 21 matrices and its target starts at the second: figure 0 at index 1,
        // figure 1 at index 22. Index -1 from that pointer still falls within the figure's own
        // stretch, and its 20 bones end just before the next one.
        head.nodeMatrices = nodes.data() + static_cast<std::size_t>(i) * (kModelOpsBenchBones + 1) + 1;
        // The target has to be set before its operations are appended. The i % 30 offset spreads
        // the figures over 30 motion times, from 0 to 0.29 apart from the common time.
        queue.SetTarget(head);
        (void)queue.Append(UnitOpDefaultMotion());
        (void)queue.Append(UnitOpApplyMotion(motion, time + 0.01f * static_cast<float>(i % 30)));
        (void)queue.Append(UnitOpApplySkeleton());
        (void)queue.Append(UnitOpCalcHierarchy(0, &root, nullptr));
        queue.Flush();
        return kModelOpsBenchBones;
    }
};

void BM_FigureModelWorkOf800NearFigures(benchmark::State& state) {
    // The system is created inside this block, so the block must outlive it.
    std::vector<std::uint8_t> block(64u << 20);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block.data(), block.size(), &params);
    databuild::G1mSkeleton skeleton;
    // Bone 0 gets parent -1 and each later bone hangs on the one before: a chain 20 deep, in which
    // parents precede their children.
    for (int b = 0; b < kModelOpsBenchBones; ++b) {
        skeleton.idMap.push_back(static_cast<std::int16_t>(b));
        databuild::G1mBone bone;
        bone.parent = b - 1;
        bone.translation = {0.0f, 10.0f, 0.0f};
        skeleton.bones.push_back(bone);
    }
    databuild::G1mFile file;
    file.chunks = {databuild::SkeletonChunk(skeleton)};
    const std::string modelBytes = databuild::WriteG1m(file);
    databuild::G2aMotion walk;
    walk.frameCount = 30;
    for (std::uint16_t n = 1; n < 6; ++n) {
        databuild::G2aChannel c;
        c.node = n;
        c.curves = {databuild::LinearG2aCurve(0, {0, 15, 30}, {{0.4f, 0, 0}, {-0.4f, 0, 0}, {0.4f, 0, 0}})};
        walk.channels.push_back(c);
    }
    const std::string motionBytes = databuild::WriteG2a(walk);
    ModelOpsBenchJobs jobs;
    vhgl::CByteArrayInputStream stream;
    // A failed open leaves the pointer null, which the check before the loop catches.
    if (stream.Open(modelBytes.data(), 0, static_cast<std::uint32_t>(modelBytes.size())))
        jobs.model = vhgl::ReadModelDataChunks(&stream, nullptr, nullptr, nullptr);
    stream.Reset();
    if (stream.Open(motionBytes.data(), 0, static_cast<std::uint32_t>(motionBytes.size())))
        jobs.motion = vhgl::ReadMotionData2(&stream, nullptr);
    stream.Reset();
    jobs.nodes.assign(static_cast<std::size_t>(kModelOpsBenchFigures) * (kModelOpsBenchBones + 1), vhgl::MatrixIdentity());
    CUnitModelOpQueue queue;
    if (jobs.model == nullptr || jobs.motion == nullptr || !queue.CreateChannels()) {
        state.SkipWithError("no model, motion or channels");
        return;
    }
    std::vector<double> encode;
    std::vector<double> wait;
    double workerCpu = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        // The processor clocks are read outside t0 to t2, so their own cost stays out of the wall
        // times.
        const double process0 = ModelOpsBenchCpu(CLOCK_PROCESS_CPUTIME_ID);
        const double thread0 = ModelOpsBenchCpu(CLOCK_THREAD_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        DistributeModelJobs(jobs, queue);
        const auto t1 = std::chrono::steady_clock::now();
        queue.SubmitAll();
        const auto t2 = std::chrono::steady_clock::now();
        // Process time less main-thread time is the workers' share: 14 ms for the process and 5 ms
        // for this thread leave 9 ms. Reading after SubmitAll's wait brings the whole frame's work
        // into the sum.
        workerCpu += (ModelOpsBenchCpu(CLOCK_PROCESS_CPUTIME_ID) - process0) - (ModelOpsBenchCpu(CLOCK_THREAD_CPUTIME_ID) - thread0);
        encode.push_back(std::chrono::duration<double>(t1 - t0).count());
        wait.push_back(std::chrono::duration<double>(t2 - t1).count());
        frames += 1.0;
        jobs.time += 1.0f / 60.0f;
    }
    state.counters["encode_median_vs_frame"] = ModelOpsBenchMedian(encode) / kModelOpsBenchFrame;
    state.counters["encode_worst_vs_frame"] = *std::max_element(encode.begin(), encode.end()) / kModelOpsBenchFrame;
    state.counters["wait_median_vs_frame"] = ModelOpsBenchMedian(wait) / kModelOpsBenchFrame;
    // Three workers offer 50 ms a frame, so 9 ms of work gives 1 - 9 / 50 = 0.82 idle.
    state.counters["channel_idle_share"] = 1.0 - workerCpu / frames / (3.0 * kModelOpsBenchFrame);
    // Enqueue discards the results of Append, so lost operations show up only here.
    state.counters["dropped_operations"] = static_cast<double>(queue.DroppedOperations());
    // The channels go first, while the model and motion their operations refer to still exist; the
    // system goes last.
    queue.ReleaseChannels();
    (void)jobs.motion->Release();
    (void)jobs.model->Release();
    system->Release();
}
BENCHMARK(BM_FigureModelWorkOf800NearFigures)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
