// G1FX effect files read from memory as the effect system reads a prototype (LoadEffectFile over
// the system's default allocator and one block pool), then played as the render manager plays
// them: an instance given the demo's effect meshes, started, stepped, culled, faded, given
// parameters and part messages, and released.
//
// Every input leaves the allocator with the blocks it had: a refused file releases everything it
// built, and a loaded one gives it all back with its last reference.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <string>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_mesh.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_primitive.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/effect_meshes.h"

namespace {

vhgl::S_EFFECT_BLOCK* g_pool = nullptr;
vhgl::CEffectMeshContainer* g_meshes = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_pool = vhgl::CreateBlockPool(nullptr, 0x200000);
    ZOREL_FUZZ_CHECK(g_pool != nullptr);
    vhgl::CDX9GraphicsDevice* device = zorel::fuzz::CreateFuzzGraphicsDevice();
    std::string bytes;
    ZOREL_FUZZ_CHECK(databuild::WriteG1em(databuild::DemoEffectMeshes(), &bytes));
    vhgl::CByteArrayInputStream stream;
    ZOREL_FUZZ_CHECK(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    g_meshes = vhgl::ReadEffectMeshFile(device, &stream, nullptr, nullptr);
    ZOREL_FUZZ_CHECK(g_meshes != nullptr);
}

// Takes every registration and draws it by its kind into a small vertex area, plain and as an
// instance whose matrix doubles its alpha.
struct CountingList final : vhgl::IEffectEngine {
    CountingList() {
        vhgl::InitDrawContext(&context);
        list.records = records;
        list.capacity = 8;
        instance = vhgl::MatrixIdentity();
        instance.m[1][3] = std::ldexp(2.0f, -112);
    }
    void Register(const void* item, float, std::uintptr_t) override {
        if (item == nullptr) return;
        ++count;
        auto* head = static_cast<vhgl::S_PRIMITIVE_HEAD*>(const_cast<void*>(item));
        vhgl::S_PRIM_INSTANCE wrapped{8, 0, head, &instance};
        for (vhgl::S_PRIMITIVE_HEAD* drawn : {head, reinterpret_cast<vhgl::S_PRIMITIVE_HEAD*>(&wrapped)}) {
            list.total = list.front = list.back = list.special = 0;
            vhgl::ResetDrawBudget(&context, vertices, sizeof vertices, &list);
            (void)vhgl::DrawPrimitive(&context, drawn);
        }
    }
    int count = 0;
    vhgl::S_EFFECT_DRAW_CONTEXT context{};
    vhgl::S_EFFECT_RECORD_LIST list{};
    vhgl::S_EFFECT_DRAW_RECORD records[8]{};
    alignas(16) std::uint8_t vertices[96 * sizeof(vhgl::S_EFFECT_VERTEX)]{};
    vhgl::S_MATRIX instance{};
};

// A particle in every element of the container's particle effects, filled from its template as
// a birth program would.
void PlaceParticles(vhgl::CEffectContainer* container) {
    for (std::uint32_t i = 0; i < container->effectCount; ++i) {
        if (container->effects[i]->kind != vhgl::kParticleEffectKind) continue;
        vhgl::S_PARTICLE_BLOCK* block = static_cast<vhgl::CParticleEffect*>(container->effects[i])->block;
        for (std::uint32_t k = 0; k < block->elementCount; ++k) {
            auto* e = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(
                vhgl::ParticleListItem(block, vhgl::ParticleList::kElements, k));
            std::uint8_t* particle = vhgl::TakeParticle(e);
            if (particle != nullptr) std::memcpy(particle + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
        }
    }
}

// Bursts asked for by message from every particle effect's burst emitters, their simple
// parameters read and written back.
void EmitBursts(vhgl::CEffectContainer* container) {
    static const float kAt[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 1, 2, 1};
    for (std::uint32_t i = 0; i < container->effectCount; ++i) {
        if (container->effects[i]->kind != vhgl::kParticleEffectKind) continue;
        auto* effect = static_cast<vhgl::CParticleEffect*>(container->effects[i]);
        for (const std::uint8_t flags : {1, 2 | 4, 1 | 8}) {
            const vhgl::S_EMIT_REQUEST request{2, flags, {}, kAt, kAt};
            effect->MessageOp5(reinterpret_cast<vhgl::EffectArgument>(&request));
        }
        vhgl::S_EMITTER_PARAMETERS parameters{};
        void* message = &parameters;
        const auto argument = reinterpret_cast<vhgl::EffectArgument>(&message);
        (void)effect->HandleMessage(0xFF00920F, argument, 0);
        (void)effect->HandleMessage(0xFF00920E, argument, 0);
        // The continuous emitters: requests, a count, the shape moved, mode and rate read and set.
        for (const std::uint8_t flags : {0, 1, 2 | 4, 2 | 8, 2}) {
            const vhgl::S_EMIT_REQUEST request{2, flags, {}, kAt, kAt};
            (void)effect->HandleMessage(0xFF009105, reinterpret_cast<vhgl::EffectArgument>(&request), 0);
        }
        (void)effect->HandleMessage(0xFF009104, 0x40400000u, 0);
        (void)effect->HandleMessage(0xFF009102, reinterpret_cast<vhgl::EffectArgument>(&kAt[12]), 0);
        std::uint32_t modeRate[2] = {0, 0};
        struct {
            void* first;
            std::uint32_t* words;
        } rates{nullptr, modeRate};
        (void)effect->HandleMessage(0xFF00910D, reinterpret_cast<vhgl::EffectArgument>(&rates), 0);
        (void)effect->HandleMessage(0xFF00910C, reinterpret_cast<vhgl::EffectArgument>(&rates), 0);
    }
}

void Play(vhgl::CEffectObject* object) {
    CountingList list;
    vhgl::S_EFFECT_CAMERA camera{};
    for (int i = 0; i < 4; ++i) {
        camera.projection.m[i][i] = 1.0f;
        camera.cull.m[i][i] = 1.0f;
    }
    const std::uint32_t count = object->GetContainerCount();
    for (std::uint32_t c = 0; c < count; ++c) {
        vhgl::CEffectContainer* container = object->GetContainer(c);
        container->Restart();
        container->SetActive(true);
        PlaceParticles(container);
    }
    for (int frame = 0; frame < 8; ++frame) {
        for (std::uint32_t c = 0; c < count; ++c) {
            vhgl::CEffectContainer* container = object->GetContainer(c);
            container->SetParameter(1, 0.5f);
            container->Advance(0.25f);
            container->RegisterDraw(&list, &camera);
            if (frame == 2) EmitBursts(container);
            if (frame == 3) container->FadeOut();
            if (frame == 5) container->SetFadeLevel(0.5f);
            if (frame == 6 && container->effectCount > 0) container->SendPartMessage(0, 0xFF, 1, 2, nullptr);
            (void)container->IsFinished();
        }
    }
    (void)object->IsFinished();
    for (std::uint32_t c = 0; c < count; ++c) {
        object->GetContainer(c)->SetActive(false);
        object->GetContainer(c)->Restart();
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    const std::int32_t blocks = allocator->GetUsedBlockCount();
    vhgl::CByteArrayInputStream stream;
    if (size <= UINT32_MAX && stream.Open(data, 0, static_cast<std::uint32_t>(size))) {
        if (vhgl::CEffectObject* prototype = vhgl::LoadEffectFile(&stream, nullptr, g_pool); prototype != nullptr) {
            ZOREL_FUZZ_CHECK(prototype->GetRefCount() == 1 && (prototype->flags & ~0x1A0u) <= 0xF);
            vhgl::CEffectObject* instance = vhgl::Instantiate(prototype, nullptr, g_pool);
            (void)prototype->Release();
            if (instance != nullptr) {
                instance->SetMeshContainer(g_meshes);
                Play(instance);
                (void)instance->Release();
            }
        }
    }
    ZOREL_FUZZ_CHECK(allocator->GetUsedBlockCount() == blocks);
    ZOREL_FUZZ_CHECK(g_meshes->GetRefCount() == 1);
    ZOREL_FUZZ_CHECK(g_pool->splits == 0 && g_pool->freeBytes == 0x200000);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(effect_file, SetUp, Run)
