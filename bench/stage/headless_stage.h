// What the stage's benchmarks share: the headless graphics device the stage's buffers are made
// on, the stage set up on the demo ground, and the pan of the most blocks the detail selection changes in one frame.
#pragma once

#include <cstdint>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/display_list_mgr.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_render.h"

namespace bench {

// The most blocks the detail selection changes in one frame.
inline constexpr std::uint32_t kPanBlocks = 1150;

class HeadlessDevice {
public:
    HeadlessDevice() {
        platform::gfx::headless::ResetConfig();
        system_ = platform::gfx::CreateHeadlessSystem();
        if (system_ == nullptr) return;
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = system_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        if (device_ != nullptr && !device_->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true)) {
            device_->Release();
            device_ = nullptr;
        }
    }
    ~HeadlessDevice() {
        if (device_ != nullptr) device_->Release();
        if (system_ != nullptr) system_->Release();
    }
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;
    [[nodiscard]] bool Ready() const { return device_ != nullptr; }
    [[nodiscard]] vhgl::CDX9GraphicsDevice* Get() const { return device_; }

private:
    platform::gfx::System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

// The stage set up on the demo ground over the device (with the whole scenery: the placed
// objects, the rivers and the roads' first build, as the strategy frame's set-up job reads them);
// false, with the stage and the render side reset, when it cannot be.
[[nodiscard]] inline bool SetUpDemoStage(const HeadlessDevice& device, bool scenery = false) {
    CStage::ResetForTests();
    CStage& stage = GetStage();
    if (device.Ready() && InitStage() && stage.Setup() && stage.LoadGround()) {
        if (!scenery) return true;
        if (stage.LoadObjects() && stage.LoadRivers()) {
            stage.roadRender.InitialBuild();
            return true;
        }
    }
    CStage::ResetForTests();
    ResetPlayRender();
    return false;
}

// The display-list manager over the game heap while the object lives, released with it.
class DisplayLists {
public:
    DisplayLists() { ready_ = CreateDisplayListMgr() && GetDisplayListMgr()->Init(); }
    ~DisplayLists() { ReleaseDisplayListMgr(); }
    DisplayLists(const DisplayLists&) = delete;
    DisplayLists& operator=(const DisplayLists&) = delete;
    [[nodiscard]] bool Ready() const { return ready_; }

private:
    bool ready_ = false;
};

// The stage's preparation into a display-list buffer taken for writing, then that buffer taken
// for reading, as the strategy frame hands it over; false when there is none to draw.
[[nodiscard]] inline bool PrepareStageFrame(CStage& stage) {
    CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr) return false;
    if (lists->BeginWrite()) {
        stage.PrepareDraw();
        lists->StoreViewState(lists->writeIndex);
        lists->EndWrite();
    }
    return lists->BeginRead();
}
// The read given back after the frame's drawing.
inline void EndStageFrame() {
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr && lists->IsReading()) lists->EndRead();
}

// Each of the first 1,150 blocks in row order built at the nearest level and released again.
inline void PanBlocks(CStageRender& render, std::uint32_t blocksX) {
    for (std::uint32_t n = 0; n < kPanBlocks; ++n) {
        const auto col = static_cast<std::int32_t>(n % blocksX);
        const auto row = static_cast<std::int32_t>(n / blocksX);
        render.ReleaseBlockLevel(col, row, true);
        render.BuildBlockLevel(col, row, 0);
        render.ReleaseBlockLevel(col, row, false);
    }
}

}  // namespace bench
