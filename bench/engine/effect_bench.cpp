// The effects' costs against the plain operations they stand for: making a playing instance of a
// 64 KiB effect (one allocation and one byte copy of its block, no fix-up) against copying its
// bytes, and taking and giving back particle pages from the block pool against malloc and free;
// and the step and cull of 10000 live billboards with two operators against the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_container.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/particle_effect.h"
#include "engine/system/matrix.h"
#include "tools/databuild/element_writer.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "tools/databuild/g1fx_writer.h"
#include "tools/databuild/motion_source.h"

namespace effect_bench {

using Clock = std::chrono::steady_clock;

// Memory from std::aligned_alloc has to go back through std::free, and the default deleter does
// not compile for void. unique_ptr skips the call when it holds null.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// aligned_alloc wants a size that is a multiple of the alignment. 64 MiB is a multiple of 64, and
// any new value has to stay one.
constexpr std::size_t kSystemBytes = 64u << 20;
constexpr std::uint32_t kBlockBytes = 64u << 10;
constexpr int kInstances = 1000;

// The graphics library's system object over a block of its own, for the length of a benchmark.
class System {
public:
    // A failed allocation or a refused CreateSystem leaves system_ null, which Ok() reports, so
    // callers test it before they use the library. The fileSystem entries are all zero; the
    // benchmarks here read their effects from memory through a CByteArrayInputStream.
    System() : block_(std::aligned_alloc(64, kSystemBytes)) {
        if (block_ == nullptr) return;
        std::memset(block_.get(), 0, kSystemBytes);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_.get(), kSystemBytes, &params);
    }
    // Releases the system while its memory still exists: members are destroyed after this body, so
    // block_ is freed last. The unique_ptr also makes the class uncopyable, so one system is never
    // released by two owners.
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
    // WriteParticleBlock ran before the padding, so the first four bytes are overwritten to give
    // the padded size, 65536.
    std::memcpy(effect.block.data(), &kBlockBytes, 4);
    databuild::G1fxFile file;
    file.containers.resize(1);
    file.containers[0].effects = {effect};
    std::string bytes;
    (void)databuild::WriteG1fx(file, &bytes);
    return bytes;
}

// Each iteration makes and releases 1000 instances, then copies the 64 KiB block 1000 times, and
// clocks the two halves apart. The library's own time covers both halves together, so the counters
// are the figures to compare. Loading the prototype stays outside the loop.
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
    // The source of the copies is the last 65536 bytes of the file, so both halves handle blocks
    // of the same size.
    const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(file.data()) + file.size() - kBlockBytes;
    std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[kBlockBytes]);
    Clock::duration oursTime{};
    Clock::duration copyTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kInstances; ++i) {
            // Each instance is released before the next is made, so this loop holds one at a time
            // however large kInstances is. The release is part of the measured time.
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
            // Nothing reads the copied bytes, so the compiler could drop the copies; handing out
            // the pointer and clobbering memory makes each of them happen.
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
    // Five iterations of 1000 instances make the divisor 5000: a total of 0.05 s comes out as 10
    // microseconds per instance.
    state.counters["instantiate_us"] = ours * 1e6 / (kInstances * static_cast<double>(state.iterations()));
}

constexpr std::size_t kPagePairs = 1'000'000;
// The number of slots bounds the live pages: 256 pages of at most 4 KiB are 1 MiB, half of the 2
// MiB pool. Raising it past 512 could ask for more than the pool has.
constexpr std::size_t kLivePages = 256;

// Replays one list of random steps against the pool and then against malloc. A step empties its
// slot and fills it again, so a page is given back either by a later step on the same slot or by
// the drain that ends the half.
void BM_PagesVsMalloc(benchmark::State& state) {
    const System system;
    vhgl::S_EFFECT_BLOCK* root = system.Ok() ? vhgl::CreateBlockPool(nullptr, 0x200000) : nullptr;
    if (root == nullptr) {
        state.SkipWithError("no pool");
        return;
    }
    // The fixed seed gives the same steps on every run, and drawing them beforehand keeps the
    // generator out of both timed halves.
    std::mt19937 random(0xB0DDu);
    struct Step {
        std::uint32_t slot;
        int order;
    };
    std::vector<Step> steps(kPagePairs);
    for (Step& s : steps) {
        s.slot = static_cast<std::uint32_t>(random() % kLivePages);
        // The order is the exponent of the size: 10 stands for 1 << 10 = 1024 bytes. The malloc
        // half shifts by the same number, so both sides serve equal sizes.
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
            // A reference, so that the new page lands in the slot itself. After a refusal the slot
            // holds null, and the next step on it skips the free.
            vhgl::S_EFFECT_BLOCK*& page = pages[s.slot];
            if (page != nullptr) vhgl::FreeBlock(page);
            // As the elements take a page: under the pool's lock.
            lock->Enter();
            page = vhgl::AllocBlock(root, s.order);
            lock->Leave();
            if (page == nullptr) ++failed;
        }
        // The drain is timed too: it completes the pairs that the steps left open and lets the
        // next iteration start with empty slots.
        for (vhgl::S_EFFECT_BLOCK*& page : pages) {
            if (page != nullptr) vhgl::FreeBlock(page);
            page = nullptr;
        }
        const Clock::time_point middle = Clock::now();
        for (const Step& s : steps) {
            void*& block = blocks[s.slot];
            // std::free accepts null, so a slot's first use needs no test here.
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
    // Has to be read before DestroyBlockPool. With all pages back, the root shows no splits and
    // the full 2 MiB free; any other state turns the run into an error instead of a figure.
    const bool restored = root->splits == 0 && root->freeBytes == 0x200000;
    vhgl::DestroyBlockPool(root);
    if (failed != 0 || !restored) {
        state.SkipWithError("a page was refused or the pool did not empty");
        return;
    }
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double theirs = std::chrono::duration<double>(mallocTime).count();
    state.counters["pages_vs_malloc"] = theirs > 0 ? ours / theirs : 0.0;
    // A pair is one take and one give back. Three iterations make 3 million pairs, so 0.3 s in
    // total is 100 ns per pair.
    state.counters["page_ns_per_pair"] = ours * 1e9 / (kPagePairs * static_cast<double>(state.iterations()));
}

// --- the particle frame ------------------------------------------------------------------------

constexpr int kBillboards = 10000;

// Takes the place of a display list in RegisterDraw and keeps only the number of calls, so the
// frame's time holds no building of vertices.
struct CountingList final : vhgl::IEffectEngine {
    void Register(const void*, float, std::uintptr_t) override { ++count; }
    int count = 0;
};

// A billboard element of 128-byte particles on pages of 1024 made on their own, whose size grows
// and whose alpha falls over the life; the effect bytes as the reader takes them.
// With motion words, the particles (then 0xA0 bytes) carry a velocity at 0x80, a mass at 0x90 and
// a drag coefficient at 0x94, and integrate their position at 0x50.
std::string BillboardEffect(const std::vector<std::string>& motion = {}) {
    using databuild::AnimatorBytes;
    using databuild::AnimatorOperator;
    databuild::ElementItem e;
    e.flags = 0xA0;
    e.rows = 32;
    e.columns = 32;
    // The floats at 0x90 and 0x94 lie beyond a 0x80-byte record, so the longer template has to be
    // in place before they are copied in.
    e.particleTemplate.assign(motion.empty() ? 0x80 : 0xA0, '\0');
    e.attributes[39] = 0x70;
    if (!motion.empty()) {
        const float mass = 1.0f, drag = 0.5f;
        std::memcpy(&e.particleTemplate[0x90], &mass, 4);
        std::memcpy(&e.particleTemplate[0x94], &drag, 4);
        // These entries are byte offsets into the particle. They have to agree with the template
        // above and with the offsets that RunBillboardFrames writes, such as the position at 0x50.
        e.attributes[6] = 0x50;
        e.attributes[9] = 0x50;
        e.attributes[10] = 0x80;
        e.attributes[28] = 0x90;
        e.attributes[29] = 0x94;
        std::string why;
        (void)databuild::ParseMotionController(motion, &e.motionController, &why);
    }
    e.layerFlags = 3;
    // Both operators name 0x6C and 0x68, where RunBillboardFrames puts the age and the life. The
    // first works on the size at 0x34, the second on the alpha at 0x70.
    e.operators = {
        AnimatorOperator(1, 0x34, 0x6C, 0x68, 0, 0.0f, AnimatorBytes(0, {0.0f, 1.0f, 1.0f, 2.0f})),
        databuild::WrapperOperator(8, 0x33, AnimatorOperator(1, 0x70, 0x6C, 0x68, 0, 0.0f,
                                                             AnimatorBytes(0, {0.0f, 1.0f, 1.0f, -0.5f}))),
    };
    databuild::ParticleBlock block;
    block.lists[2].emplace_back();
    (void)databuild::WriteElementItem(e, &block.lists[2][0]);
    // Eighty bytes go before the particle block: the identity matrix fills the first 64, the end
    // time sits at 72, and the rest stays zero.
    std::string bytes(80, '\0');
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(bytes.data(), identity, sizeof identity);
    const float endTime = -1.0f;
    std::memcpy(bytes.data() + 72, &endTime, 4);
    std::string blockBytes;
    (void)databuild::WriteParticleBlock(block, &blockBytes);
    return bytes + blockBytes;
}

// Loads the effect, fills its element by hand with 10000 particles, and times Advance and
// RegisterDraw together. The particles are counted before and after the frames, because a figure
// for fewer of them would not compare.
void RunBillboardFrames(benchmark::State& state, const std::string& file) {
    System system;
    vhgl::CEffectContainer container;
    vhgl::CByteArrayInputStream stream;
    vhgl::CParticleEffect* effect = nullptr;
    if (system.Ok() && stream.Open(file.data(), 0, static_cast<std::uint32_t>(file.size()))) {
        effect = vhgl::CreateParticleEffect(&stream, vhgl::GetDefaultAllocator(), &container, nullptr);
    }
    if (effect == nullptr) {
        state.SkipWithError("the effect was refused");
        return;
    }
    // BillboardEffect writes a single element, so item 0 is the one to fill.
    auto* element = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(
        vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kElements, 0));
    std::mt19937 random(0xB111u);
    // Gives values from -range/2 up to just below range/2: for 40, a remainder of 0 gives -20 and
    // 9999 gives 19.996.
    const auto spread = [&random](float range) { return (static_cast<float>(random() % 10000) / 10000.0f - 0.5f) * range; };
    for (int i = 0; i < kBillboards; ++i) {
        // Running out of particles only ends the filling; the comparison with kBillboards after
        // the frames then reports it.
        std::uint8_t* p = vhgl::TakeParticle(element);
        if (p == nullptr) break;
        // The template goes in first, since it would overwrite the fields set below. The first
        // 0x20 bytes of the record stay as TakeParticle left them.
        std::memcpy(p + 0x20, element->Template() + 0x20, element->RecordSize() - 0x20);
        const float fields[] = {1.0f, 1.0f};
        std::memcpy(p + 0x34, fields, sizeof fields);
        const float position[4] = {spread(40.0f), spread(30.0f), spread(40.0f), 1.0f};
        std::memcpy(p + 0x50, position, sizeof position);
        // The run advances 300 / 30 = 10 s against a life of 1e6, so no particle reaches its end
        // and the load is the same in each frame.
        const float life = 1e6f, age = 0.0f, alpha = 1.0f;
        std::memcpy(p + 0x68, &life, 4);
        std::memcpy(p + 0x6C, &age, 4);
        std::memcpy(p + 0x70, &alpha, 4);
    }
    vhgl::S_EFFECT_CAMERA camera{};
    // A right-handed perspective with a 60 degree vertical field and a 4:3 aspect, with each term
    // divided by f. The scale cancels in x/w and leaves w as distance over 100: w is 0.01 at the
    // near plane and 1 at the far one.
    const float n = 1.0f, f = 100.0f, e = 0.5773503f * f;
    camera.projection.m[0][0] = 0.75f / e;
    camera.projection.m[1][1] = 1.0f / e;
    camera.projection.m[2][2] = -(n + f) / ((f - n) * f);
    camera.projection.m[2][3] = -1.0f / f;
    camera.projection.m[3][2] = -2.0f * n / (f - n);
    // From z = -40 the particles are 20 to 60 units away, between the planes. At 20 units the half
    // height is 20 x 0.577 = 11.5 while y reaches 15, so the cull has particles to reject.
    camera.cull = vhgl::MatrixMultiply(vhgl::MatrixLookAtRH({0, 0, -40}, {0, 0, 0}, {0, 1, 0}), camera.projection);
    std::int32_t live = 0, bytes = 0;
    effect->CountParticles(&live, &bytes);
    Clock::duration spent{};
    int frames = 0;
    int registered = 0;
    for (auto _ : state) {
        // A new list for each frame, so the count kept after the loop is that of the last frame
        // and not a sum.
        CountingList list;
        const Clock::time_point start = Clock::now();
        effect->Advance(1.0f / 30.0f);
        effect->RegisterDraw(&list, &camera);
        spent += Clock::now() - start;
        ++frames;
        registered = list.count;
    }
    // The second count has to come before Release, while the effect still exists.
    std::int32_t liveAfter = 0;
    effect->CountParticles(&liveAfter, &bytes);
    effect->Release();
    if (live != kBillboards || liveAfter != kBillboards) {
        state.SkipWithError("the billboards did not all live");
        return;
    }
    const double perFrame = std::chrono::duration<double>(spent).count() / frames;
    // For example, 5 ms a frame gives 0.15 of the 1/30 s frame and 2000 particles per ms.
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
    state.counters["particles_per_ms"] = kBillboards / (perFrame * 1e3);
    state.counters["registered"] = registered;
}

void BM_BillboardFrame(benchmark::State& state) { RunBillboardFrames(state, BillboardEffect()); }

// The same billboards under the force-integrating controller: gravity, implicit drag and the force
// of a sampler over a vortex and a point field.
void BM_MotionFrame(benchmark::State& state) {
    // Passing motion words makes BillboardEffect use the 0xA0-byte record, with mass 1 and drag
    // 0.5. The velocity bytes of the template are zero, so the particles start at rest.
    const std::vector<std::string> motion = {
        "motion", "newtonian", "3", "gravity", "0", "-9.8", "0", "implicit-drag", "fields-force", "2",
        "vortex", "0", "0", "0", "0", "1", "0", "0.25", "4", "point", "0", "0", "0", "1", "-2"};
    RunBillboardFrames(state, BillboardEffect(motion));
}

// The iteration counts are fixed, so that the simulated time, and with it the particles' age, does
// not depend on the machine's speed.
BENCHMARK(BM_BillboardFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateVsCopy)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagesVsMalloc)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace effect_bench
