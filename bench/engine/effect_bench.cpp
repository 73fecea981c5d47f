// The effects' costs against the plain operations they stand for: making a playing instance of a
// 64 KiB effect (one allocation and one byte copy of its block, no fix-up) against copying its
// bytes, and taking and giving back particle pages from the block pool against malloc and free.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_object.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

constexpr std::size_t kSystemBytes = 64u << 20;
constexpr std::uint32_t kBlockBytes = 64u << 10;
constexpr int kInstances = 1000;

// The graphics library's system object over a block of its own, for the length of a benchmark.
class System {
public:
    System() : block_(std::aligned_alloc(64, kSystemBytes)) {
        if (block_ == nullptr) return;
        std::memset(block_.get(), 0, kSystemBytes);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_.get(), kSystemBytes, &params);
    }
    ~System() {
        if (system_ != nullptr) system_->Release();
    }
    [[nodiscard]] bool Ok() const { return system_ != nullptr; }

private:
    std::unique_ptr<void, FreeDeleter> block_;
    vhgl::CDX9System* system_ = nullptr;
};

// One container with one particle effect whose block is 64 KiB (its header and bytes after it).
std::string SixtyFourKiBEffect() {
    databuild::ParticleBlock block;
    block.fadeMode = 1;
    block.fadeDuration = 2.0f;
    databuild::G1fxEffect effect;
    (void)databuild::WriteParticleBlock(block, &effect.block);
    effect.block.resize(kBlockBytes, '\x5A');
    std::memcpy(effect.block.data(), &kBlockBytes, 4);
    databuild::G1fxFile file;
    file.containers.resize(1);
    file.containers[0].effects = {effect};
    std::string bytes;
    (void)databuild::WriteG1fx(file, &bytes);
    return bytes;
}

void BM_InstantiateVsCopy(benchmark::State& state) {
    const System system;
    if (!system.Ok()) {
        state.SkipWithError("no system object");
        return;
    }
    vhgl::S_EFFECT_BLOCK* pool = vhgl::CreateBlockPool(nullptr, 0x200000);
    const std::string file = SixtyFourKiBEffect();
    vhgl::CByteArrayInputStream stream;
    if (pool == nullptr || !stream.Open(file.data(), 0, static_cast<std::uint32_t>(file.size()))) {
        state.SkipWithError("no pool or stream");
        return;
    }
    vhgl::CEffectObject* prototype = vhgl::LoadEffectFile(&stream, nullptr, pool);
    if (prototype == nullptr) {
        state.SkipWithError("the effect does not load");
        return;
    }
    const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(file.data()) + file.size() - kBlockBytes;
    std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[kBlockBytes]);
    Clock::duration oursTime{};
    Clock::duration copyTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kInstances; ++i) {
            vhgl::CEffectObject* instance = vhgl::Instantiate(prototype, nullptr, pool);
            if (instance == nullptr) {
                state.SkipWithError("an instance failed");
                break;
            }
            benchmark::DoNotOptimize(instance);
            (void)instance->Release();
        }
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kInstances; ++i) {
            std::memcpy(target.get(), source, kBlockBytes);
            benchmark::DoNotOptimize(target.get());
            benchmark::ClobberMemory();
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        copyTime += end - middle;
    }
    (void)prototype->Release();
    vhgl::DestroyBlockPool(pool);
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double copy = std::chrono::duration<double>(copyTime).count();
    state.counters["instantiate_vs_copy"] = copy > 0 ? ours / copy : 0.0;
    state.counters["instantiate_us"] = ours * 1e6 / (kInstances * static_cast<double>(state.iterations()));
}

constexpr std::size_t kPagePairs = 1'000'000;
constexpr std::size_t kLivePages = 256;

void BM_PagesVsMalloc(benchmark::State& state) {
    const System system;
    vhgl::S_EFFECT_BLOCK* root = system.Ok() ? vhgl::CreateBlockPool(nullptr, 0x200000) : nullptr;
    if (root == nullptr) {
        state.SkipWithError("no pool");
        return;
    }
    std::mt19937 random(0xB0DDu);
    struct Step {
        std::uint32_t slot;
        int order;
    };
    std::vector<Step> steps(kPagePairs);
    for (Step& s : steps) {
        s.slot = static_cast<std::uint32_t>(random() % kLivePages);
        s.order = 10 + static_cast<int>(random() % 3);  // pages of 1, 2 and 4 KiB
    }
    vhgl::CDX9CriticalSection* lock = vhgl::PoolHeaderOf(root)->lock;
    std::vector<vhgl::S_EFFECT_BLOCK*> pages(kLivePages, nullptr);
    std::vector<void*> blocks(kLivePages, nullptr);
    Clock::duration oursTime{};
    Clock::duration mallocTime{};
    std::size_t failed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const Step& s : steps) {
            vhgl::S_EFFECT_BLOCK*& page = pages[s.slot];
            if (page != nullptr) vhgl::FreeBlock(page);
            // As the elements take a page: under the pool's lock.
            lock->Enter();
            page = vhgl::AllocBlock(root, s.order);
            lock->Leave();
            if (page == nullptr) ++failed;
        }
        for (vhgl::S_EFFECT_BLOCK*& page : pages) {
            if (page != nullptr) vhgl::FreeBlock(page);
            page = nullptr;
        }
        const Clock::time_point middle = Clock::now();
        for (const Step& s : steps) {
            void*& block = blocks[s.slot];
            std::free(block);
            block = std::malloc(std::size_t{1} << s.order);
            if (block == nullptr) ++failed;
            benchmark::DoNotOptimize(block);
        }
        for (void*& block : blocks) {
            std::free(block);
            block = nullptr;
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        mallocTime += end - middle;
    }
    const bool restored = root->splits == 0 && root->freeBytes == 0x200000;
    vhgl::DestroyBlockPool(root);
    if (failed != 0 || !restored) {
        state.SkipWithError("a page was refused or the pool did not empty");
        return;
    }
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double theirs = std::chrono::duration<double>(mallocTime).count();
    state.counters["pages_vs_malloc"] = theirs > 0 ? ours / theirs : 0.0;
    state.counters["page_ns_per_pair"] = ours * 1e9 / (kPagePairs * static_cast<double>(state.iterations()));
}

BENCHMARK(BM_InstantiateVsCopy)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesVsMalloc)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
