// A camera module that answers the view queries as a test poses it: zooming, the top view, the
// high view or the free camera. While a ScopedPosedViewModule lives, it is the current module;
// the holder is left without a module and without requests at both ends.
//
// For tests that link the game.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "render/view_module.h"
#include "render/view_module_events.h"

namespace zorel::test {

struct ViewPose {
    bool zooming = false;
    bool topView = false;
    bool highView = false;
    bool freeCamera = false;
};

inline ViewPose& PosedView() {
    static ViewPose pose;
    return pose;
}

class PosedViewModule : public CViewModulePassive {
public:
    [[nodiscard]] bool IsZooming() const override { return PosedView().zooming; }
    [[nodiscard]] bool IsTopView() const override { return PosedView().topView; }
    [[nodiscard]] bool IsHighView() const override { return PosedView().highView; }
    [[nodiscard]] bool IsFreeCamera() const override { return PosedView().freeCamera; }
};

class ScopedPosedViewModule {
public:
    explicit ScopedPosedViewModule(ViewPose pose = {}) {
        Clear();
        PosedView() = pose;
        SetViewModuleFactoryForTests(&Make);
        CreateViewModule(kViewModuleBattle);
    }
    ~ScopedPosedViewModule() {
        Clear();
        SetViewModuleFactoryForTests(nullptr);
        PosedView() = ViewPose{};
    }
    ScopedPosedViewModule(const ScopedPosedViewModule&) = delete;
    ScopedPosedViewModule& operator=(const ScopedPosedViewModule&) = delete;

    // The module answers as posed from now on.
    static void Pose(ViewPose pose) { PosedView() = pose; }

private:
    static void Clear() {
        DestroyViewModule();
        ViewModuleSlot* slot = GetViewModuleSlot();
        slot->previousKind = kViewModuleNone;
        slot->requestedKind = kViewModuleNone;
        slot->fresh = 1;
        slot->resetRequest = 0;
    }
    static CViewModuleBase* Make(std::int32_t /*kind*/, void* storage, std::size_t bytes) {
        if (bytes < sizeof(PosedViewModule)) {
            ADD_FAILURE() << "the posed module does not fit the holder's storage";
            return nullptr;
        }
        return ::new (storage) PosedViewModule();
    }
};

}  // namespace zorel::test
