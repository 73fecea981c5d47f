/*
 * Turns one effect of a source text into a prototype, plays instances of it and measures them
 * frame by frame. Load parses the text, writes the chosen effect to bytes in memory and reads them
 * back into prototype_; Start makes instance_ from that, and the playing methods work on instance_
 * and do nothing without one. Step advances and culls each container, then walks the particle
 * pages to count and hash the records in use. Prototype and instance are both built with pool_, so
 * the pool goes last.
 */
#include "tools/fxsim/fx_player.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/effect/attach_frame.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/chain_element.h"
#include "engine/effect/effect_container.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/group_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/io/input_stream.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/g1fx_writer.h"

namespace fxsim {

namespace {

constexpr std::uint32_t kPoolBytes = 1u << 22;
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Stands in for a display list during the cull: keeps no item, only the number of non-null ones.
struct CountingList final : vhgl::IEffectEngine {
    void Register(const void* item, float, std::uintptr_t) override { count += item != nullptr ? 1 : 0; }
    int count = 0;
};

// Whether byte i of a particle of the element is part of an address: the reference to its birth
// frame, the callback and element of the kinds that draw through a callback, a chain link's node,
// the matrix a group particle's frame follows, and a path group's spline.
bool AddressByte(const vhgl::S_EFFECT_ELEMENT* e, std::uint32_t i) {
    // True for the eight bytes of a 64-bit pointer at offset `at`: 0x60 covers 0x60 to 0x67. A
    // negative offset matches nothing.
    const auto in = [i](std::int64_t at) { return at >= 0 && i >= at && i < at + 8; };
    if (in(e->Attribute(vhgl::kSlotFrameRef))) return true;
    // The range test relies on the trail kinds being consecutive enumerators; the chain lies
    // outside it and is named apart.
    const bool callback = (e->kind >= vhgl::EK_FACING_TRAIL && e->kind <= vhgl::EK_RIBBON_TRAIL) || e->kind == vhgl::EK_CHAIN;
    if (callback && i >= 0x30 && i < 0x40) return true;
    constexpr std::int64_t kFrameHost = offsetof(vhgl::S_ATTACH_FRAME, hostA);
    switch (e->kind) {
        case vhgl::EK_CHAIN: return in(vhgl::kChainNode);
        case vhgl::EK_GROUP: return in(0x60 + kFrameHost);
        case vhgl::EK_PATH_GROUP: return in(vhgl::kPathSpline) || in(0x90 + kFrameHost);
        default: return false;
    }
}

void Digest(const vhgl::S_EFFECT_ELEMENT* e, const std::uint8_t* particle, std::uint64_t* h) {
    for (std::uint32_t i = vhgl::kParticleHead; i < e->RecordSize(); ++i) {
        // Addresses can change from run to run, so hashing them would make equal runs differ. A
        // skipped byte leaves the hash untouched, without even the multiplication.
        if (!AddressByte(e, i)) *h = (*h ^ particle[i]) * kFnvPrime;
    }
}

// Every record in use of the element and of a group's children.
void CountAndDigest(const vhgl::S_EFFECT_ELEMENT* e, bool digest, FxFrame* out) {
    // Free records can lie between used ones, so each page is scanned to its full capacity, not up
    // to a live count. The hash depends on order: pages, then records, then children.
    for (vhgl::S_PARTICLE_PAGE* page = e->pages; page != nullptr; page = page->NextPage()) {
        std::uint8_t* records = page->Records();
        for (std::uint32_t r = 0; r < page->capacity; ++r) {
            const std::uint8_t* p = records + static_cast<std::size_t>(r) * e->RecordSize();
            const auto* record = reinterpret_cast<const vhgl::S_PAGE_RECORD*>(p);
            if (record->state == vhgl::kRecordFree) continue;
            ++out->live;
            if (digest) Digest(e, p, &out->digest);
        }
    }
    if (e->kind == vhgl::EK_GROUP || e->kind == vhgl::EK_PATH_GROUP) {
        for (std::uint32_t i = 0; i < vhgl::GroupCount(e, vhgl::kGroupChildren); ++i) {
            CountAndDigest(vhgl::GroupChild(e, i), digest, out);
        }
    }
}

}  // namespace

// Stop comes first because the instance was made from the prototype, and the pool is destroyed
// only after both are released.
FxPlayer::~FxPlayer() {
    Stop();
    if (prototype_ != nullptr) (void)prototype_->Release();
    if (pool_ != nullptr) vhgl::DestroyBlockPool(pool_);
}

// `error` must point to a string, since the failure paths write through it.
bool FxPlayer::Load(const std::string& source, int index, std::string* error) {
    std::vector<databuild::G1fxFile> files;
    if (!databuild::ParseEffectSource(source, &files, error)) return false;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two effects,
    // 0 and 1 pass and 2 fails.
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) {
        *error = "the source has " + std::to_string(files.size()) + " effects";
        return false;
    }
    std::string bytes;
    if (!databuild::WriteG1fx(files[static_cast<std::size_t>(index)], &bytes)) {
        *error = "cannot write the effect file";
        return false;
    }
    // Created on the first load and kept for later ones.
    if (pool_ == nullptr) pool_ = vhgl::CreateBlockPool(nullptr, kPoolBytes);
    if (pool_ == nullptr) {
        *error = "no block pool";
        return false;
    }
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) {
        *error = "cannot read the effect file";
        return false;
    }
    prototype_ = vhgl::LoadEffectFile(&stream, nullptr, pool_);
    if (prototype_ == nullptr) *error = "the game refuses the effect";
    return prototype_ != nullptr;
}

void FxPlayer::Place(const float* matrix) {
    if (instance_ == nullptr) return;
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) {
        vhgl::CEffectContainer* container = instance_->GetContainer(c);
        std::memcpy(&container->matrix, matrix, sizeof container->matrix);
        // Restarted after the copy, so the container begins again with the new matrix already in
        // place. Start makes a new instance, so a placement has to follow it.
        container->Restart();
    }
}

bool FxPlayer::Start(std::uint32_t seed) {
    Stop();
    if (prototype_ == nullptr) return false;
    instance_ = vhgl::Instantiate(prototype_, nullptr, pool_);
    if (instance_ == nullptr) return false;
    // Seeded after Instantiate and before the first Restart, so random numbers drawn while the
    // instance is set up cannot shift the sequence played from `seed`.
    vhgl::test_hooks::SetEffectRandomState(seed);
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) {
        instance_->GetContainer(c)->Restart();
        instance_->GetContainer(c)->SetActive(true);
    }
    return true;
}

// Without an instance the frame is all zeros, digest included. With one but `digest` false, the
// digest stays at its starting value and says nothing about the particles.
FxFrame FxPlayer::Step(float dt, bool digest) {
    FxFrame out;
    if (instance_ == nullptr) return out;
    CountingList list;
    vhgl::S_EFFECT_CAMERA camera{};
    // Identity projection and cull matrices; the rest of the camera stays zero.
    for (int i = 0; i < 4; ++i) {
        camera.projection.m[i][i] = 1.0f;
        camera.cull.m[i][i] = 1.0f;
    }
    out.digest = kFnvBasis;
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) {
        vhgl::CEffectContainer* container = instance_->GetContainer(c);
        container->Advance(dt);
        container->RegisterDraw(&list, &camera);
        for (std::uint32_t i = 0; i < container->effectCount; ++i) {
            // The kind is checked first because the static_cast below is valid only for a particle
            // effect.
            if (container->effects[i]->kind != vhgl::kParticleEffectKind) continue;
            vhgl::S_PARTICLE_BLOCK* block = static_cast<vhgl::CParticleEffect*>(container->effects[i])->block;
            for (std::uint32_t k = 0; k < block->elementCount; ++k) {
                auto* e = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(
                    vhgl::ParticleListItem(block, vhgl::ParticleList::kElements, k));
                CountAndDigest(e, digest, &out);
            }
        }
    }
    out.registered = list.count;
    return out;
}

void FxPlayer::Draw(vhgl::IEffectEngine* displayList, vhgl::S_EFFECT_CAMERA* camera) {
    if (instance_ == nullptr) return;
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) {
        instance_->GetContainer(c)->RegisterDraw(displayList, camera);
    }
}

void FxPlayer::SetMeshes(vhgl::CEffectMeshContainer* meshes) {
    if (instance_ != nullptr) instance_->SetMeshContainer(meshes);
}

void FxPlayer::FadeOut() {
    if (instance_ == nullptr) return;
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) instance_->GetContainer(c)->FadeOut();
}

// True with no instance too, so a loop that steps until finished also ends after Stop or a failed
// Start.
bool FxPlayer::Finished() { return instance_ == nullptr || instance_->IsFinished(); }

void FxPlayer::Stop() {
    if (instance_ == nullptr) return;
    for (std::uint32_t c = 0; c < instance_->GetContainerCount(); ++c) instance_->GetContainer(c)->SetActive(false);
    (void)instance_->Release();
    // Cleared so that a second Stop, such as the destructor's, returns at once.
    instance_ = nullptr;
}

void FxPlayer::ReleasePrototypePools() { vhgl::ReleasePrototypePools(prototype_); }

}  // namespace fxsim
