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

class PosedViewModule : public CViewModuleBase {
public:
    void PreUpdate() override {}
    void Update() override {}
    void PostUpdate() override {}
    void Attach(bool /*fresh*/) override {}
    void Detach() override {}
    void SetTarget(const vhgl::S_VECTOR4& /*point*/) override {}
    void Reset() override {}
    [[nodiscard]] bool IsZooming() const override { return PosedView().zooming; }
    [[nodiscard]] bool IsTopView() const override { return PosedView().topView; }
    [[nodiscard]] bool IsHighView() const override { return PosedView().highView; }
    [[nodiscard]] bool IsFreeCamera() const override { return PosedView().freeCamera; }
    void OnLeftPress() override {}
    void OnLeftRelease() override {}
    void OnLeftDrag() override {}
    void OnRightPress() override {}
    void OnRightRelease() override {}
    void OnRightDrag() override {}
    void OnWheel(std::int32_t /*delta*/) override {}
    void OnKeyForward() override {}
    void OnKeyBack() override {}
    void OnKeyLeft() override {}
    void OnKeyRight() override {}
    void OnEdgeUp(std::int32_t /*speed*/) override {}
    void OnEdgeDown(std::int32_t /*speed*/) override {}
    void OnEdgeLeft(std::int32_t /*speed*/) override {}
    void OnEdgeRight(std::int32_t /*speed*/) override {}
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
