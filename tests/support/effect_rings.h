// The render manager's two rings of effect slots for tests that play effects without a graphics
// device: the manager made with its heaps and slots but nothing that draws, so a play call takes
// a real slot and leaves it set up (no kind has a template, so no effect starts). A game heap is
// laid for the manager when the test has none. Everything goes again at the end of the scope.
#pragma once

#include <sys/mman.h>

#include <cstddef>

#include "app/game_heap.h"
#include "render/render_manager.h"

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
        ReleaseRenderManager();
        DestroyRenderManager();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            ::munmap(region_, kRegion);
        }
    }
    EffectRings(const EffectRings&) = delete;
    EffectRings& operator=(const EffectRings&) = delete;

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
    static constexpr std::size_t kRegion = std::size_t{24} << 20;
    void* region_ = nullptr;
    CRenderManager* manager_ = nullptr;
};

}  // namespace zorel::test
