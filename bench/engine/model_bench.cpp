// Models: posing 100 figures of 60 bones (rest pose, hierarchy update and matrix palette) in ms
// per frame, and loading a figure from memory against copying its bytes, as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/g1m_writer.h"

namespace {

namespace gfx = platform::gfx;
using namespace databuild;

// One frame poses 100 * 60 = 6000 bones.
constexpr int kBones = 60;
constexpr int kFigures = 100;

// 60 bones in two node groups of 30, two bone maps of 30 entries, a box per bone.
std::string Figure() {
    G1mSkeleton s;
    s.flags = (1u << 1) | 1u;
    s.groupTable = {29, 29};
    for (int i = 0; i < kBones; ++i) {
        s.idMap.push_back(static_cast<std::int16_t>(i));
        G1mBone b;
        // Bones 0 and 30 are roots, one for each group. The others hang from the bone before, or
        // from the one before that when the index divides by 7: bone 8 has parent 7, bone 7 has
        // parent 5, bone 35 has parent 33. A parent has a lower index than its child and lies in
        // the same group of 30.
        b.parent = i % 30 == 0 ? -1 : i - 1 - (i % 7 == 0 ? 1 : 0);
        // The sine and cosine of one angle make a quaternion of unit length, a turn of 2a about x,
        // which is 0.1 radian more for each bone index.
        const float a = 0.05f * static_cast<float>(i);
        b.rotation = {std::sin(a), 0.0f, 0.0f, std::cos(a)};
        b.translation = {0.0f, 0.1f, 0.02f * static_cast<float>(i % 5)};
        b.scale = {1.0f, 1.0f + 0.001f * static_cast<float>(i), 1.0f};
        s.bones.push_back(b);
    }
    // One identity matrix per bone.
    std::vector<std::array<float, 16>> binds(kBones, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    G1mGeometry g;
    g.version = "4400";
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{1, -1, {G1mTextureEntry{}}}};
    g.parameterSets = {{G1mParameter{"fBW", 0, 1, 1, std::string(4, '\0')}}};
    // Eight vertices of 20 bytes for each bone, 9600 bytes in all. They are zero, as the benches
    // pose and load the figure but do not draw it.
    g.vertexBuffers = {G1mVertexBuffer{20, 0, std::string(20 * 8 * kBones, '\0')}};
    g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, 2, 0, 0, 0}, G1mElement{0, 12, 1, 0, 1, 0}}}};
    std::vector<std::uint32_t> indices;
    // Four triangles per bone, two on each half of its eight vertices. Bone 59 uses vertices 472
    // to 479, the last of the 480, so the indices fit in 16 bits. The total is 720 indices.
    for (int i = 0; i < kBones; ++i) {
        for (int k : {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}) indices.push_back(static_cast<std::uint32_t>(8 * i + k));
    }
    g.indexBuffers = {G1mIndexBuffer{16, 0, indices}};
    g.boneMaps.resize(2);
    // Bones 0 to 29 go to map 0 and bones 30 to 59 to map 1. The entries hold indices over the
    // whole skeleton, not within the map: bone 30 is stored as {30, 29, 30}.
    for (std::uint32_t i = 0; i < kBones; ++i) g.boneMaps[i / 30].push_back(G1mBoneMapEntry{i, i == 0 ? 0 : i - 1, i});
    G1mSubmesh a;
    a.drawCalls = {G1mDrawCall{3, 0, 8 * 30, 0, 12 * 30}};
    G1mSubmesh b = a;
    b.boneMap = 1;
    // The two draw calls split the index buffer: the first takes indices 0 to 359, this one 360 to
    // 719. A change to kBones must be carried into these numbers and the group table.
    b.drawCalls = {G1mDrawCall{3, 0, 8 * 30, 12 * 30, 12 * 30}};
    g.submeshes = {a, b};
    G1mGroup group;
    group.bindingCountA = 1;
    group.bindings = {G1mBinding{"plain", 0, 0, 0, 0, {0, 1}}};
    g.groups = {group};
    G1mFile file;
    file.chunks = {SkeletonChunk(s), MatrixChunk(binds), GeometryChunk(g)};
    return WriteG1m(file);
}

// Owns the system, the headless device and the bytes of one figure. The constructor cannot report
// a failure; it shows up when Load returns null, so both benches test the model before they use
// it.
struct World {
    World() {
        block = std::aligned_alloc(64, 16u << 20);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, 16u << 20, &params);
        native = gfx::CreateHeadlessSystem();
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native;
        device = system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.presentInterval = 0;
        if (device != nullptr && !device->ApplyDisplayParams(display, true)) device = nullptr;
        bytes = Figure();
    }
    // The device goes before the native system it was created with. The block is freed last, since
    // the system was created inside it.
    ~World() {
        if (device != nullptr) device->Release();
        if (native != nullptr) native->Release();
        if (system != nullptr) system->Release();
        std::free(block);
    }
    // Reads the figure anew from the bytes in memory on each call. A model that is returned
    // belongs to the caller, who must Release it while this World still exists.
    vhgl::CModelData* Load() const {
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, static_cast<std::uint32_t>(bytes.size()))) return nullptr;
        return vhgl::ReadModelDataChunks(&stream, device, nullptr, nullptr);
    }
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* native = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    std::string bytes;
};

void BM_PoseAndPalettes(benchmark::State& state) {
    World world;
    vhgl::CModelData* model = world.Load();
    if (model == nullptr) {
        state.SkipWithError("the figure did not load");
        return;
    }
    std::vector<vhgl::CModelObject> figures(kFigures);
    // Each figure gets 61 matrices, one more than it has bones, and three vectors per bone for its
    // palette, 18,000 vectors in all. The buffers are sized once here, because the figures keep
    // raw pointers into them.
    std::vector<vhgl::S_MATRIX> nodes(static_cast<std::size_t>(kFigures) * (kBones + 1), vhgl::MatrixIdentity());
    std::vector<vhgl::S_VECTOR4> palettes(static_cast<std::size_t>(kFigures) * kBones * 3);
    std::vector<vhgl::S_MATRIX> roots(kFigures, vhgl::MatrixIdentity());
    for (int f = 0; f < kFigures; ++f) {
        figures[f].Attach(model, nullptr, nullptr, nullptr);
        // Skips the extra matrix, so that index -1 of a figure is still inside the buffer and
        // holds an identity. Figure 2 starts at element 2 * 61 + 1 = 123.
        figures[f].attach.first.nodeMatrices = nodes.data() + f * (kBones + 1) + 1;
        figures[f].paletteTarget = palettes.data() + f * kBones * 3;
        // Row 3 holds the translation, so figure f stands at x = f.
        roots[f].m[3][0] = static_cast<float>(f);
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFigures; ++f) {
            // The order matters: the rest pose is fetched first, the hierarchy is then updated
            // under the figure's root, and the palette is built last.
            figures[f].GetModelNodeMatrices();
            figures[f].UpdateSkeleton(&roots[f]);
            benchmark::DoNotOptimize(figures[f].BuildMatrixPalette());
        }
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms_per_frame"] = state.iterations() > 0 ? 1000.0 * seconds / static_cast<double>(state.iterations()) : 0.0;
    // The figures let go of the model before the bench gives up its own reference.
    for (auto& f : figures) f.ReleaseResources();
    (void)model->Release();
}
BENCHMARK(BM_PoseAndPalettes)->Unit(benchmark::kMillisecond);

// Loading the figure (device buffers included) against copying its bytes, timed in one run.
void BM_LoadAgainstBytes(benchmark::State& state) {
    World world;
    // Allocated before the loop, so the copy is timed without an allocation.
    std::vector<char> copy(world.bytes.size());
    double load = 0.0;
    double bytes = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        vhgl::CModelData* model = world.Load();
        const auto t1 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), world.bytes.data(), world.bytes.size());
        benchmark::DoNotOptimize(copy.data());
        const auto t2 = std::chrono::steady_clock::now();
        // Tested after the last clock reading, and the Release below also falls outside both
        // intervals: only the load and the copy are measured.
        if (model == nullptr) {
            state.SkipWithError("the figure did not load");
            return;
        }
        (void)model->Release();
        load += std::chrono::duration<double>(t1 - t0).count();
        bytes += std::chrono::duration<double>(t2 - t1).count();
    }
    // A load of 50 us against a copy of 0.5 us gives 100.
    state.counters["load_over_bytes"] = bytes > 0.0 ? load / bytes : 0.0;
    state.counters["file_bytes"] = static_cast<double>(world.bytes.size());
}
BENCHMARK(BM_LoadAgainstBytes);

}  // namespace
