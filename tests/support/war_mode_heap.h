// A game heap for the battle mode's objects, for tests that run the battle mode's controller
// with its root and objects: the heap is laid over a region of its own, and the battle mode is
// torn down before the region goes.
#pragma once

#include <sys/mman.h>

#include <cstddef>

#include "app/game_heap.h"
#include "battle/war_mode.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class WarModeHeap {
public:
    static constexpr std::size_t kRegion = 64u << 20;

    // The region is mapped fresh, so that it reads as zero without being cleared: a case touches
    // the few pages its battle takes, not all 64 MB (clearing them was most of a battle case's time).
    WarModeHeap() {
        region_ = ::mmap(nullptr, kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region_ == MAP_FAILED) region_ = nullptr;
        ok_ = region_ != nullptr && GetGameHeap().Init(region_, kRegion, true);
    }
    ~WarModeHeap() {
        ResetWarModeState();
        ForgetControlsInTheRegion();
        GetGameHeap().Detach();
        if (region_ != nullptr) ::munmap(region_, kRegion);
    }
    WarModeHeap(const WarModeHeap&) = delete;
    WarModeHeap& operator=(const WarModeHeap&) = delete;

    [[nodiscard]] bool Ok() const { return ok_; }

private:
    // A battle stopped in its middle leaves its windows on the frame's layers: whatever control
    // lives in the region goes off them with it, so that the next case's mouse dispatch never
    // reaches into memory that another heap has taken over.
    void ForgetControlsInTheRegion() {
        if (region_ != nullptr) GetWindowLayers().RemoveViewsWithin(region_, kRegion);
    }

    void* region_ = nullptr;
    bool ok_ = false;
};

}  // namespace zorel::test
