// The shader commit on the headless device: 200 draws that each change 20 parameters of the
// shader's own block against 200 draws that change nothing, in one run. Prints the device calls
// and the time per draw of both, and their ratio. The changed draws upload 20 registers each; the
// unchanged ones must upload none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_library_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace shader_commit_bench {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using Clock = std::chrono::steady_clock;

// A changed round writes 200 * 20 = 4000 parameters.
constexpr int kDraws = 200;
constexpr int kParameters = 20;

// The names must match the ones BenchLibrary generates, "p" followed by the index. The position in
// this table is also the index that Draws passes when it writes a parameter, so a new kParameters
// needs new rows here.
const vhgl::S_PARAMETER_DESC kOwn[kParameters] = {
    {"p0", 1, 4, 0},  {"p1", 1, 4, 0},  {"p2", 1, 4, 0},  {"p3", 1, 4, 0},  {"p4", 1, 4, 0},
    {"p5", 1, 4, 0},  {"p6", 1, 4, 0},  {"p7", 1, 4, 0},  {"p8", 1, 4, 0},  {"p9", 1, 4, 0},
    {"p10", 1, 4, 0}, {"p11", 1, 4, 0}, {"p12", 1, 4, 0}, {"p13", 1, 4, 0}, {"p14", 1, 4, 0},
    {"p15", 1, 4, 0}, {"p16", 1, 4, 0}, {"p17", 1, 4, 0}, {"p18", 1, 4, 0}, {"p19", 1, 4, 0},
};
const vhgl::S_PARAMETER_RANGE kOwnChain{nullptr, 0, kParameters, kOwn};

// One vertex program reading the transforms, the material colour and the 20 parameters.
bool BenchLibrary(std::string* bytes) {
    // The "//@" lines declare the inputs, and the loop adds p0 to p19. The body uses only p0 of
    // them; the other 19 are there to be committed.
    std::string text = "//@ matrix mW2P\n//@ float4 cDiff\n";
    for (int i = 0; i < kParameters; ++i) text += "//@ float4 p" + std::to_string(i) + "\n";
    text += "void main() { gl_Position = a_position * mW2P; v_color0 = cDiff + p0; }\n";
    gfx::ShaderProgram program;
    std::string error;
    std::string container;
    // Each step feeds the next: text to program, program to container, container to library. A
    // failure at any of them returns false, and the error text is dropped.
    if (!databuild::MakeLibraryProgram(text, gfx::ShaderStage::Vertex, {}, &program, &error)) return false;
    if (!databuild::WriteShaderProgram(program, &container)) return false;
    databuild::ShaderLibrarySource s;
    s.vsProfile = 32;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    s.vertexPrograms = {container};
    s.passes = {{0, -1, -1}};
    return databuild::WriteShaderLibrary(s, bytes, &error);
}

// Owns the device and one shader with a single pass. As in a partly failed Make, null members are
// skipped on destruction.
struct World {
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* native = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    vhgl::CShaderFile* file = nullptr;
    vhgl::CShader* shader = nullptr;
    // Storage handed to the shader for its own parameters. It is part of this object, so a World
    // must stay where it is while the shader lives; the destructor releases the shader before this
    // memory goes.
    alignas(16) std::uint8_t own[4096];
    vhgl::S_BINDING_TABLE* vs[1] = {};
    vhgl::S_BINDING_TABLE* ps[1] = {};

    bool Make() {
        hl::ResetConfig();
        // Applies to devices created later, so it has to precede CreateGraphicsDevice. The call
        // counts are taken from this log.
        hl::SetCallLogForNewDevices(true);
        block = std::aligned_alloc(64, 8u << 20);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(block, 8u << 20, &params);
        native = gfx::CreateHeadlessSystem();
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native;
        device = system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.presentInterval = 0;
        if (device == nullptr || !device->ApplyDisplayParams(display, true)) return false;
        std::string bytes;
        vhgl::CByteArrayInputStream stream;
        if (!BenchLibrary(&bytes) || !stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return false;
        file = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
        if (file == nullptr) return false;
        // The shader is constructed in memory from the system's allocator, and the next line
        // records that same allocator in it. The two must agree.
        shader = new (system->GetCurrentAllocator()->Alloc(sizeof(vhgl::CShader), vhgl::S_ALLOC_TAG{7, 0})) vhgl::CShader();
        shader->allocator = system->GetCurrentAllocator();
        std::uint8_t techniques[1] = {};
        // The steps depend on one another and stop at the first failure. The first Commit is made
        // here, before the bench clears the log, so its calls stay out of the counts.
        return shader->Create(device, nullptr, file, own, sizeof own, &kOwnChain, 0, nullptr, vs, ps, techniques,
                              nullptr) &&
               shader->Activate() && shader->BeginPass(0) && shader->Commit();
    }

    ~World() {
        // The shader goes first, as it was created from the file and the device. The memory block
        // is freed last, after the system that lives in it.
        if (shader != nullptr) shader->Release();
        if (file != nullptr) file->Release();
        if (device != nullptr) device->Release();
        if (native != nullptr) native->Release();
        if (system != nullptr) system->Release();
        std::free(block);
    }

    // kDraws commits; with change, each first writes new values into the 20 parameters.
    void Draws(bool change, int round) {
        // This name hides the member of the same name, the system's memory; inside this method it
        // means the shader's parameter block.
        vhgl::S_SHADER_PARAMETER_BLOCK& block = *shader->GetOwnBlock();
        for (int d = 0; d < kDraws; ++d) {
            if (change) {
                for (int p = 0; p < kParameters; ++p) {
                    // The draw number is one of the components, so every parameter differs from
                    // what the draw before committed. Round 2, draw 5, parameter 3 gives (2, 5, 3,
                    // 1). Equal values could let a commit skip the upload.
                    const float v[4] = {static_cast<float>(round), static_cast<float>(d), static_cast<float>(p), 1.0f};
                    (void)vhgl::UpdateShaderVectorParameter(block, static_cast<std::uint32_t>(p), v);
                }
            }
            (void)shader->Commit();
        }
    }

    // The size of the device's log since it was last cleared, meaningful only while the log is on.
    std::size_t Calls() const { return hl::Calls(device->GetPlatformDevice()).size(); }
};

void BM_CommitChangedAgainstUnchanged(benchmark::State& state) {
    World world;
    if (!world.Make()) {
        state.SkipWithError("the bench shader cannot be made");
        return;
    }
    gfx::Device* native = world.device->GetPlatformDevice();
    // Device calls per draw, counted with the log on.
    hl::ClearCalls(native);
    world.Draws(true, 1);
    const double changedCalls = static_cast<double>(world.Calls()) / kDraws;
    hl::ClearCalls(native);
    // Every change of the round before was followed by its own Commit, so nothing is pending when
    // these draws start.
    world.Draws(false, 1);
    const double unchangedCalls = static_cast<double>(world.Calls()) / kDraws;
    // The exact comparison is sound: no calls give 0 / 200 = 0.0, and a single call already gives
    // 0.005. A nonzero count ends the bench, because the unchanged case would no longer measure
    // what it claims.
    if (unchangedCalls != 0.0) {
        state.SkipWithError("an unchanged draw called the device");
        return;
    }
    // Both counts are taken by now; recording calls would add its cost to the changed draws.
    hl::SetCallLogEnabled(native, false);
    Clock::duration changed{};
    Clock::duration unchanged{};
    // Round 1 was used for counting, so timing starts with values not yet written.
    int round = 2;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        world.Draws(true, round++);
        const Clock::time_point b = Clock::now();
        // The round number has no effect here, since nothing is written when change is false.
        world.Draws(false, round);
        const Clock::time_point c = Clock::now();
        changed += b - a;
        unchanged += c - b;
    }
    // 200 draws in each of 200 iterations make 40,000 draws of each kind.
    const double draws = static_cast<double>(kDraws) * static_cast<double>(state.iterations());
    const double changedNs = std::chrono::duration<double, std::nano>(changed).count() / draws;
    const double unchangedNs = std::chrono::duration<double, std::nano>(unchanged).count() / draws;
    state.counters["changed_calls_per_draw"] = changedCalls;
    state.counters["unchanged_calls_per_draw"] = unchangedCalls;
    state.counters["changed_ns_per_draw"] = changedNs;
    state.counters["unchanged_ns_per_draw"] = unchangedNs;
    state.counters["changed_vs_unchanged"] = unchangedNs > 0 ? changedNs / unchangedNs : 0.0;
}

BENCHMARK(BM_CommitChangedAgainstUnchanged)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace shader_commit_bench
