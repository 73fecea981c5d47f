// A unit-figure manager of its own for tests whose world has no game heap large enough for the
// figures' pool: a region of address space mapped on demand, an arena over it, the manager and its
// pool in that arena, and the flag texture manager's slots. Close (or the destructor) takes it all
// down again; a manager already there is left alone and used.
#pragma once

#include <sys/mman.h>

#include <cstddef>

#include "app/work_arena.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"

namespace zorel::test {

class FigureArena {
public:
    FigureArena() = default;
    FigureArena(const FigureArena&) = delete;
    FigureArena& operator=(const FigureArena&) = delete;
    ~FigureArena() { Close(); }

    // The manager with its pool; false when the region, the arena or the pool cannot be made.
    [[nodiscard]] bool Open() {
        if (figures::GetUnitModelManager() != nullptr) return true;
        region_ = ::mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region_ == MAP_FAILED) {
            region_ = nullptr;
            return false;
        }
        if (!arena_.Init(region_, kRegion, true) || !figures::CreateUnitModelManager(arena_)) return false;
        owned_ = true;
        if (!figures::GetUnitModelManager()->InitFigurePool(arena_)) return false;
        if (GetFlagTextureManager() == nullptr) {
            CreateFlagTextureManager();
            GetFlagTextureManager()->InitSlots();
            ownFlags_ = true;
        }
        return true;
    }
    void Close() {
        // The figures go first: they give their flag slots back.
        if (owned_) figures::DestroyUnitModelManager();
        owned_ = false;
        if (ownFlags_) DestroyFlagTextureManager();
        ownFlags_ = false;
        arena_.Detach();
        if (region_ != nullptr) ::munmap(region_, kRegion);
        region_ = nullptr;
    }

private:
    static constexpr std::size_t kRegion = std::size_t{64} << 20;
    void* region_ = nullptr;
    CWorkArena arena_;
    bool owned_ = false;
    bool ownFlags_ = false;
};

}  // namespace zorel::test
