// The accessories' per-draw update: a chain of five accessories (environment map, emissive pulse,
// rim light, texture animation and a camera-facing billboard) run before each of 1000 draws whose
// inputs change (refractive index, emissive range, rim sharpness, scroll rate and the camera
// each draw) against 1000 draws whose inputs stay as they were, in one run. Prints the time per
// draw of both, their ratio, and the parameters the unchanged draws marked (none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/device/graphics_device.h"
#include "engine/scene/camera.h"
#include "engine/shader/accessory_registry.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using Clock = std::chrono::steady_clock;

// Draws uses this both as its loop length and as the step between rounds, so the values of one
// round carry on where the last round stopped.
constexpr int kDraws = 1000;

// Builds the bytes of one accessory record: the name's hash, a zero word, the option count, a hash
// and value for each option, then the name with its terminator. "Rim" with one option takes 12 + 8
// + 4 = 24 bytes.
std::string Record(const char* name, std::initializer_list<std::pair<const char*, std::int32_t>> options) {
    std::string out;
    auto put = [&out](std::uint32_t v) {
        // The low byte goes first whatever the host's byte order: 0x01020304 is stored as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(vhgl::HashAccessoryName(name));
    put(0);
    put(static_cast<std::uint32_t>(options.size()));
    for (const auto& [key, value] : options) {
        put(vhgl::HashAccessoryName(key));
        put(static_cast<std::uint32_t>(value));
    }
    out += name;
    // The terminator must be added by hand, since appending a C string leaves it out.
    out += '\0';
    return out;
}

// Holds everything the measured chain needs. The pointers start as null and the destructor tests
// the ones it releases, so a Make that stopped half way can still be torn down.
struct World {
    void* memory = nullptr;
    vhgl::CDX9System* system = nullptr;
    gfx::System* native = nullptr;
    vhgl::CDX9GraphicsDevice* device = nullptr;
    vhgl::CShaderStateManager* manager = nullptr;
    // Each accessory's record field points into these strings, so they must not be changed or
    // moved while the chain lives. Members go only after the destructor's body has destroyed the
    // chain.
    std::string records[5];
    alignas(16) std::uint8_t accessoryMemory[5][1024];
    alignas(16) std::uint8_t blockMemory[8192];
    vhgl::CShader shader;
    vhgl::CShaderAccessory* head = nullptr;
    vhgl::CCamera camera;
    vhgl::S_PASS_ENVIRONMENT environment;
    vhgl::S_SHADER_DRAW_ITEM item;
    // The index of each accessory's first parameter in the shader's own block. Draws adds a small
    // offset to reach one input.
    std::uint32_t first[5] = {};

    // Each step uses what the one before it made, and the first failure returns false. After that
    // only the destructor may be run, as Update and Draws need the whole chain and its block.
    bool Make() {
        hl::ResetConfig();
        memory = std::aligned_alloc(64, 8u << 20);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system = vhgl::CreateSystem(memory, 8u << 20, &params);
        native = gfx::CreateHeadlessSystem();
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = native;
        // A missing system or native system also ends as a null device, so the one test below
        // covers all three.
        device = system != nullptr && native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
        if (device == nullptr) return false;
        manager = vhgl::GetShaderStateManager(device, nullptr);
        if (manager == nullptr) return false;
        // The loop below looks up a creator for each record, so the creators are registered first.
        vhgl::RegisterLibraryShaderAccessories();
        records[0] = Record("EnvMap", {{"MapType", 0}, {"Reflection", 0}, {"Transform", 0}, {"RGBS", 0}});
        records[1] = Record("EmiMap", {});
        records[2] = Record("Rim", {{"Target", 0}});
        records[3] = Record("TexAnimationColor0", {});
        records[4] = Record("Billboard", {{"Type", 1}, {"Switch", 1}, {"S3D", 0}});
        const vhgl::S_PARAMETER_RANGE* chain = nullptr;
        vhgl::CShaderAccessory* last = nullptr;
        // Two lists grow together here: the accessories, linked from head in the order they will
        // be updated, and the parameter ranges, where each reservation is handed the one before
        // it.
        for (int i = 0; i < 5; ++i) {
            const vhgl::CShaderAccessoryCreator* c = vhgl::FindShaderAccessoryCreator(records[i].data());
            vhgl::CShaderAccessory* a = c != nullptr ? c->Create(accessoryMemory[i], records[i].data()) : nullptr;
            if (a == nullptr) return false;
            a->record = records[i].data();
            (last == nullptr ? head : last->next) = a;
            last = a;
            const vhgl::S_PARAMETER_RANGE* before = chain;
            chain = a->ReserveParameters(chain);
            // An accessory's parameters begin where the previous range ends: after a range with
            // first 3 and count 5, the next one starts at 8. The first accessory starts at 0.
            first[i] = before == nullptr ? 0 : before->first + before->count;
        }
        // The block is laid out only now, because the chain of ranges is complete only after the
        // fifth reservation. The accessories then set their parameters through the shader, which
        // must already own the block.
        vhgl::S_SHADER_PARAMETER_BLOCK* block = vhgl::InitParameterBlock(blockMemory, sizeof blockMemory, chain);
        if (block == nullptr) return false;
        shader.SetOwnBlock(block);
        shader.ResetSamplerRegisters();
        shader.stateManager = manager;
        for (vhgl::CShaderAccessory* a = head; a != nullptr; a = a->next) (void)a->InitParameters(shader);
        block->active = ~std::uint64_t{0};
        manager->Common().active |= std::uint64_t{1} << 14;
        // The eye's x of 3 is the value that Draws moves away from.
        camera.SetLookAt({3, 2, 5, 1}, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
        environment.camera = &camera;
        manager->SetPassEnvironment(&environment);
        manager->SetDrawItem(&item);
        return true;
    }

    // Undoes Make from the end: the accessories go while their shader is still whole, and the
    // manager lets go of the item and environment before its release. The memory is freed last,
    // because the system was created in it.
    ~World() {
        vhgl::DestroyAccessoryChain(head);
        if (manager != nullptr) {
            manager->SetDrawItem(nullptr);
            manager->SetPassEnvironment(nullptr);
            manager->Release();
        }
        // The shader is a member and is destroyed after this body, so it must not keep a pointer
        // to the released manager.
        shader.stateManager = nullptr;
        if (device != nullptr) device->Release();
        if (native != nullptr) native->Release();
        if (system != nullptr) system->Release();
        std::free(memory);
    }

    void Update() {
        for (vhgl::CShaderAccessory* a = head; a != nullptr; a = a->next) a->UpdateParameters(shader);
    }

    // kDraws updates; with change, the inputs of all five move first.
    void Draws(bool change, int round) {
        vhgl::S_SHADER_PARAMETER_BLOCK& block = *shader.GetOwnBlock();
        for (int d = 0; d < kDraws; ++d) {
            if (change) {
                // Grows by 0.0001 a draw and never repeats within a run: round 1 goes from 0.1 to
                // 0.1999 and round 2 starts at 0.2. Each changed draw so differs from the one
                // before it. The time spent writing these inputs counts towards the changed draws.
                const float t = static_cast<float>(round * kDraws + d) * 1e-4f;
                const float index[4] = {1.4f + t, 1.4f, 1.4f, 1.0f};
                (void)vhgl::UpdateShaderVectorParameter(block, first[0] + 4, index);
                const float range[4] = {0.0f, 1.0f + t, 0.0f, 0.0f};
                (void)vhgl::UpdateShaderVectorParameter(block, first[1] + 2, range);
                const float sharp[4] = {2.0f + t, 0.0f, 0.0f, 0.0f};
                (void)vhgl::UpdateShaderVectorParameter(block, first[2] + 1, sharp);
                const float scroll[4] = {0.5f + t, 0.25f, 0.0f, 0.0f};
                (void)vhgl::UpdateShaderVectorParameter(block, first[3], scroll);
                camera.eye.x = 3.0f + t;
                // The clock goes to the manager's common block and not to the shader's own, which
                // is why both blocks have their marks cleared below.
                const float clock[4] = {t, 0.0f, 3600.0f, 0.0f};
                (void)vhgl::UpdateShaderVectorParameter(manager->Common(), vhgl::kvTimer, clock);
            }
            Update();
            // Without this the marks would pile up from draw to draw, and a later draw would no
            // longer start with none.
            block.changed = 0;
            manager->Common().changed = 0;
        }
    }
};

void BM_AccessoryChainChangedAgainstUnchanged(benchmark::State& state) {
    World world;
    if (!world.Make()) {
        state.SkipWithError("the accessory chain cannot be made");
        return;
    }
    // The first update settles the values Make left behind. With the marks cleared, a second
    // update with the same inputs shows what the chain marks needlessly.
    world.Update();
    vhgl::S_SHADER_PARAMETER_BLOCK& block = *world.shader.GetOwnBlock();
    block.changed = 0;
    world.manager->Common().changed = 0;
    world.Update();
    const double unchangedMarks = static_cast<double>(__builtin_popcountll(block.changed));
    Clock::duration changed{};
    Clock::duration unchanged{};
    int round = 1;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        // Rounds start at 1, so that even the very first draw has t = 0.1 and differs from the
        // values set in Make.
        world.Draws(true, round++);
        const Clock::time_point b = Clock::now();
        // The last changed draw has already been updated, so even the first draw here finds its
        // inputs unmoved. The round is not used without change.
        world.Draws(false, round);
        const Clock::time_point c = Clock::now();
        changed += b - a;
        unchanged += c - b;
    }
    const double draws = static_cast<double>(kDraws) * static_cast<double>(state.iterations());
    const double changedNs = std::chrono::duration<double, std::nano>(changed).count() / draws;
    const double unchangedNs = std::chrono::duration<double, std::nano>(unchanged).count() / draws;
    state.counters["unchanged_marks"] = unchangedMarks;
    state.counters["changed_ns_per_draw"] = changedNs;
    state.counters["unchanged_ns_per_draw"] = unchangedNs;
    state.counters["changed_vs_unchanged"] = unchangedNs > 0 ? changedNs / unchangedNs : 0.0;
}

// A fixed 100 iterations give 100,000 draws of each sort.
BENCHMARK(BM_AccessoryChainChangedAgainstUnchanged)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
