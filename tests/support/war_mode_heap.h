// A game heap for the battle mode's objects, for tests that run the battle mode's controller
// with its root and objects: the heap is laid over a region of its own, and the battle mode is
// torn down before the region goes.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "app/game_heap.h"
#include "battle/war_mode.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class WarModeHeap {
public:
    static constexpr std::size_t kRegion = 64u << 20;

    WarModeHeap() {
        region_ = std::aligned_alloc(4096, kRegion);
        ok_ = region_ != nullptr && GetGameHeap().Init(region_, kRegion);
    }
    ~WarModeHeap() {
        ResetWarModeState();
        ForgetControlsInTheRegion();
        GetGameHeap().Detach();
        std::free(region_);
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
