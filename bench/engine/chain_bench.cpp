// Chains per frame: 200 chain elements of eight links each (links placed along waving curves under
// a node of the bench's own, as a path group would give them), culled every frame (texture
// parameters, sides facing the camera) into an effect display list, built into bands through their
// draw callback and drawn through the fixed-function effect shader on the headless device. Prints
// the frame's time as a ratio of the 1/30 s frame, and the vertices and records built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/effect_rig.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/chain_element.h"
#include "engine/effect/effect_container.h"
#include "engine/effect/particle_effect.h"
#include "engine/io/input_stream.h"
#include "tools/databuild/element_writer.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSystemBytes = 64u << 20;
constexpr int kChains = 200;
constexpr int kLinks = 8;

// The effect file's particle entry: identity matrix, timing, state, then the block of chains.
std::string ChainEffect() {
    std::string bytes(80, '\0');
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(&bytes[0], identity, sizeof identity);
    const float timing[3] = {0.0f, 0.0f, -1.0f};
    std::memcpy(&bytes[64], timing, sizeof timing);
    const std::uint32_t state = 1;
    std::memcpy(&bytes[76], &state, 4);
    databuild::ParticleBlock block;
    databuild::ElementItem chain;
    chain.kind = 9;
    chain.rows = 1;
    chain.columns = kLinks;
    chain.particleTemplate.assign(vhgl::kChainParticleSize, '\0');
    chain.particleTemplate[0x20] = 5;
    for (int i = 0; i < kChains; ++i) {
        std::string item;
        if (!databuild::WriteElementItem(chain, &item)) return {};
        block.lists[2].push_back(item);
    }
    std::string blockBytes;
    if (!databuild::WriteParticleBlock(block, &blockBytes)) return {};
    return bytes + blockBytes;
}

void BM_ChainFrame(benchmark::State& state) {
    const zorel::bench::EffectRig rig(kSystemBytes, kChains * kLinks, 0);
    if (!rig.Ready()) {
        state.SkipWithError("no effect display list");
        return;
    }
    vhgl::CEffectSystem* effects = rig.Effects();
    vhgl::CDX9EffectDisplayList* list = rig.List();
    vhgl::S_EFFECT_BLOCK* pool = vhgl::CreateBlockPool(nullptr, 4u << 20);
    const std::string bytes = ChainEffect();
    vhgl::CEffectContainer container;
    container.allocator = vhgl::GetDefaultAllocator();
    vhgl::CByteArrayInputStream stream;
    vhgl::CParticleEffect* effect = nullptr;
    if (pool != nullptr && stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) {
        effect = vhgl::CreateParticleEffect(&stream, container.allocator, &container, pool);
    }
    if (effect == nullptr) {
        if (pool != nullptr) vhgl::DestroyBlockPool(pool);
        state.SkipWithError("no chains");
        return;
    }
    // The node every link hangs from: a plain draw item, white, a band 0.2 wide.
    alignas(16) std::uint8_t node[0x100] = {};
    const std::uint32_t white = 0xFFFFFFFFu;
    const float width = 0.2f;
    std::memcpy(node + 0x30, &white, 4);
    std::memcpy(node + 0x34, &width, 4);
    std::vector<std::uint8_t*> links;
    for (int c = 0; c < kChains; ++c) {
        auto* e = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kElements, c));
        vhgl::ElementFuncs(e).bindElement(e);
        for (int k = 0; k < kLinks; ++k) {
            std::uint8_t* p = vhgl::TakeParticle(e);
            if (p == nullptr) break;
            std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
            const std::uint32_t colour = 0xFFC08040u;
            const float one = 1.0f;
            std::memcpy(p + 0x40, &colour, 4);
            std::memcpy(p + 0x48, &one, 4);
            std::uint8_t* at = node;
            std::memcpy(p + vhgl::kChainNode, &at, sizeof at);
            links.push_back(p);
        }
    }
    vhgl::CCamera camera;
    camera.SetLookAt({0, 5, -30, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f, 1.333f, 1.0f);
    Clock::duration spent{};
    int frames = 0;
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 30;
        const Clock::time_point start = Clock::now();
        // The links wave: new places every frame, as their motion would give them.
        for (std::size_t i = 0; i < links.size(); ++i) {
            const float c = static_cast<float>(i / kLinks), k = static_cast<float>(i % kLinks);
            const float pos[4] = {std::fmod(c, 20.0f) - 10.0f + 0.1f * std::sin(time + k), k * 0.5f - 2.0f,
                                  std::floor(c / 20.0f) - 5.0f, 1.0f};
            std::memcpy(links[i] + 0x80, pos, sizeof pos);
        }
        if (!effects->BeginDisplayList(list, &camera, nullptr, nullptr)) break;
        for (int c = 0; c < kChains; ++c) {
            auto* e = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(
                vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kElements, c));
            vhgl::ElementFuncs(e).cullAndSubmit(e, list->Register(), list->Camera());
        }
        effects->EndDisplayList();
        (void)effects->DrawDisplayList(list, nullptr, nullptr, 0, nullptr);
        spent += Clock::now() - start;
        ++frames;
    }
    const vhgl::S_EFFECT_LIST_BUFFER* buffer = list->CurrentBuffer();
    const double perFrame = std::chrono::duration<double>(spent).count() / (frames > 0 ? frames : 1);
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["vs_frame_of_1_30_s"] = perFrame * 30.0;
    state.counters["links"] = static_cast<double>(links.size());
    state.counters["vertices"] = buffer->vertexCount;
    state.counters["records"] = buffer->records.total;
    effect->Release();
    vhgl::DestroyBlockPool(pool);
}

BENCHMARK(BM_ChainFrame)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
