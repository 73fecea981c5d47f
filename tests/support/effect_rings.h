// The render manager's two rings of effect slots for tests that play effects without a graphics
// device: the manager made with its heaps and slots but nothing that draws, so a play call takes
// a real slot and leaves it set up (no kind has a template unless a test gives one, and only a
// test starts an instance). A game heap is
// laid for the manager when the test has none. Everything goes again at the end of the scope.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_system.h"
#include "engine/io/input_stream.h"
#include "platform/file.h"
#include "render/render_manager.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_source.h"

namespace zorel::test {

class EffectRings {
public:
    EffectRings() {
        if (!GetGameHeap().HasRegion()) {
            region_ = ::mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (region_ == MAP_FAILED || !GetGameHeap().Init(region_, kRegion, true)) {
                if (region_ != MAP_FAILED) ::munmap(region_, kRegion);
                region_ = nullptr;
            }
        }
        manager_ = CreateRenderManager();
        if (manager_ != nullptr && manager_->TakeHeaps() && manager_->CreateSlots()) manager_->initialised = true;
    }
    ~EffectRings() {
        if (manager_ != nullptr) {
            // The slots first: their instances take particle pages from the pool.
            for (CEffectSlot* slot : manager_->persistentRing) slot->Reset(true);
            for (CEffectSlot* slot : manager_->oneShotRing) slot->Reset(true);
            for (vhgl::CEffectObject*& t : manager_->templates) {
                if (t != nullptr) (void)t->Release();
                t = nullptr;
            }
        }
        if (pool_ != nullptr) vhgl::DestroyBlockPool(pool_);
        ReleaseRenderManager();
        DestroyRenderManager();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            ::munmap(region_, kRegion);
        }
    }
    EffectRings(const EffectRings&) = delete;
    EffectRings& operator=(const EffectRings&) = delete;

    // The kind plays the demo's first effect (its template loaded from the demo source).
    [[nodiscard]] bool GiveTemplate(int kind) {
        std::string source;
        return platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "effects/first.txt"), source) &&
               GiveTemplateFrom(kind, source);
    }
    // The kind plays the given effect of an effect source in the demo's form, its template written
    // as the data builder writes it and loaded as the game loads it.
    [[nodiscard]] bool GiveTemplateFrom(int kind, const std::string& source, std::size_t effect = 0) {
        if (!Ready() || kind < 0 || kind >= kEffectKindCount) return false;
        std::vector<databuild::G1fxFile> files;
        std::string error;
        std::string bytes;
        if (!databuild::ParseEffectSource(source, &files, &error) || effect >= files.size() ||
            !databuild::WriteG1fx(files[effect], &bytes)) {
            return false;
        }
        return GiveTemplate(kind, bytes);
    }
    // The kind plays the G1FX file.
    [[nodiscard]] bool GiveTemplate(int kind, const std::string& bytes) {
        if (!Ready() || kind < 0 || kind >= kEffectKindCount) return false;
        vhgl::S_EFFECT_BLOCK* pool = Pool();
        vhgl::CByteArrayInputStream in;
        if (!in.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return false;
        vhgl::CEffectObject*& t = manager_->templates[static_cast<std::size_t>(kind)];
        if (t == nullptr) {
            // Kept as the manager keeps its own templates: without particle pages of their own.
            t = vhgl::LoadEffectFile(&in, &manager_->effectHeap, pool);
            vhgl::ReleasePrototypePools(t);
        }
        in.Reset();
        return t != nullptr;
    }
    // The slot starts an instance of its kind's template, as the update step does when it is in view.
    [[nodiscard]] bool StartInstance(CEffectSlot* slot) {
        if (slot == nullptr || slot->kind < 0 || slot->kind >= kEffectKindCount) return false;
        vhgl::CEffectObject* t = manager_->templates[static_cast<std::size_t>(slot->kind)];
        vhgl::CEffectObject* instance = t != nullptr ? vhgl::Instantiate(t, &manager_->effectHeap, Pool()) : nullptr;
        if (instance == nullptr) return false;
        if (slot->Start(instance)) return true;
        (void)instance->Release();
        return false;
    }

    [[nodiscard]] bool Ready() const { return manager_ != nullptr && manager_->initialised; }
    [[nodiscard]] CRenderManager& Manager() { return *manager_; }
    // The slot the last persistent play took (null when none was taken).
    [[nodiscard]] CEffectSlot* LastPersistent() {
        const std::uint32_t c = manager_->persistentCounter;
        CEffectSlot* slot = manager_->persistentRing[(c + kPersistentEffectSlots - 1) % kPersistentEffectSlots];
        return slot != nullptr && !slot->IsFree() ? slot : nullptr;
    }
    // Every slot of the persistent ring in use takes the kind (a full ring refuses every play).
    void FillPersistent() {
        for (CEffectSlot* slot : manager_->persistentRing) {
            if (slot->IsFree()) slot->kind = 0;
        }
    }
    void EmptyPersistent() {
        for (CEffectSlot* slot : manager_->persistentRing) {
            if (slot->owner == nullptr && slot->kind == 0) slot->kind = kFreeEffectKind;
        }
    }

private:
    // The block pool particles grow into: the effect system's when the manager has one (as the
    // game loads and plays), else one of the rings' own from the effect heap.
    vhgl::S_EFFECT_BLOCK* Pool() {
        if (manager_->effectSystem != nullptr && manager_->effectSystem->BlockPool() != nullptr) {
            return manager_->effectSystem->BlockPool();
        }
        if (pool_ == nullptr) pool_ = vhgl::CreateBlockPool(&manager_->effectHeap, 1u << 18);
        return pool_;
    }

    static constexpr std::size_t kRegion = std::size_t{24} << 20;
    void* region_ = nullptr;
    CRenderManager* manager_ = nullptr;
    vhgl::S_EFFECT_BLOCK* pool_ = nullptr;
};

}  // namespace zorel::test
