// One frame of the strategic map's camera input, headless, over the demo ground: the camera
// module's input step (the base dispatch, the keyboard zoom keys) and its per-frame update (the
// key moves, the glide step, the camera control's step that writes view 0 with its terrain
// clearance, the view's matrices, the close-up test), with the left button dragging the map
// back and forth and two movement keys held (W and D, then S and A every 120 frames). The camera
// stands at zoom level 1, where the control samples the terrain along the line of sight.
//
// The input states are read once a frame by the frame step, not by the module: their refresh and
// the window's messages are fed and drained outside the timed part. The one-time help is a
// stand-in that shows nothing (the real one would open its dialog on the first drag).
//
// Reported: the median and the worst frame, each as a ratio to the 33 ms frame and to the
// strategic map's 2 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "bench/support/frame_report.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/view_module.h"
#include "render/view_module_normal.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "ui/system/help_once.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr std::size_t kHeapRegion = std::size_t{256} << 20;
// The drag: 6 pixels a frame, turning back every 80 frames; the keys change every 120.
constexpr int kDragStep = 6;
constexpr int kDragTurn = 80;
constexpr int kKeyTurn = 120;

// The game window and the input system the states read.
struct SInputRig {
    std::unique_ptr<platform::Window> window;
    platform::InputSystem input;
};
SInputRig* g_rig = nullptr;

InputHost RigHost() {
    InputHost host;
    if (g_rig != nullptr) {
        host.window = g_rig->window.get();
        host.input = &g_rig->input;
        host.mouseInside = true;
    }
    return host;
}

void NoHelp(int /*topic*/) {}

void DrainMessages(platform::Window& window) {
    platform::Message message;
    while (window.Peek(&message, platform::PeekMode::Remove)) {
    }
}

void BM_MapCameraInputFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    if (!bench::SetUpDemoStage(device)) {
        state.SkipWithError("the stage does not set up the demo ground on the headless device");
        return;
    }
    CStage& stage = GetStage();
    stage.cameraCtrl.JumpToZoomLevel(1, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
    (void)stage.cameraCtrl.Update(GetMainView());

    // The window, active, and the devices read through it.
    platform::HeadlessInput::Reset();
    SInputRig rig;
    platform::WindowDesc desc;
    desc.className = "map camera";
    desc.style = platform::kWindowStylePopup;
    desc.rect = {0, 0, GetScreenWidth(), GetScreenHeight()};
    rig.window = platform::Window::Create(desc);
    if (rig.window == nullptr) {
        state.SkipWithError("no headless window");
        return;
    }
    rig.window->Show(platform::ShowState::Normal);
    platform::WindowFeed::Activated(*rig.window, true);
    g_rig = &rig;
    SetInputHostSource(&RigHost);
    (void)GetPadState();
    (void)GetMouseState();
    RefreshInputStates();
    const HelpOnceDouble help = GetHelpOnceDouble();
    InstallHelpOnceDouble(&NoHelp);

    const auto tearDown = [&rig, help] {
        ReleaseViewModuleSlot();
        InstallHelpOnceDouble(help);
        DestroyPadState();
        DestroyMouseState();
        SetInputHostSource(nullptr);
        g_rig = nullptr;
        rig.window.reset();
        platform::HeadlessInput::Reset();
        CStage::ResetForTests();
        ResetPlayRender();
    };

    // The map module, made current as the strategy frame makes it.
    (void)CreateViewModuleSlot();
    RequestViewModule(kViewModuleMap, true);
    SwitchViewModule();

    // The press, then the drag under way.
    int x = GetScreenWidth() / 2 - kDragStep * kDragTurn / 2;
    const int y = GetScreenHeight() / 2;
    platform::WindowFeed::MouseMoved(*rig.window, x, y);
    platform::HeadlessInput::PushMouseButton(0, true);
    platform::HeadlessInput::PushKey(platform::kKeyW, true);
    platform::HeadlessInput::PushKey(platform::kKeyD, true);
    for (int f = 0; f < 4; ++f) {
        x += kDragStep;
        platform::WindowFeed::MouseMoved(*rig.window, x, y);
        RefreshInputStates();
        HandleCurrentModuleInput();
        StepViewModule();
    }

    const auto* module = static_cast<const CViewModuleNormal*>(GetCurrentViewModule());
    const double startX = stage.cameraCtrl.lookAt.x;
    if (module == nullptr || module->leftDragging == 0) {
        state.SkipWithError("the left drag did not start");
        tearDown();
        return;
    }

    std::vector<double> frames;
    frames.reserve(1u << 20);
    int frame = 0;
    bool forward = true;
    for (auto _ : state) {
        x += (frame / kDragTurn) % 2 == 0 ? -kDragStep : kDragStep;
        platform::WindowFeed::MouseMoved(*rig.window, x, y);
        if (frame > 0 && frame % kKeyTurn == 0) {
            platform::HeadlessInput::PushKey(forward ? platform::kKeyW : platform::kKeyS, false);
            platform::HeadlessInput::PushKey(forward ? platform::kKeyD : platform::kKeyA, false);
            forward = !forward;
            platform::HeadlessInput::PushKey(forward ? platform::kKeyW : platform::kKeyS, true);
            platform::HeadlessInput::PushKey(forward ? platform::kKeyD : platform::kKeyA, true);
        }
        RefreshInputStates();
        DrainMessages(*rig.window);

        const auto start = std::chrono::steady_clock::now();
        HandleCurrentModuleInput();
        StepViewModule();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000.0);
        ++frame;
    }
    benchmark::DoNotOptimize(stage.cameraCtrl.lookAt);
    if (stage.cameraCtrl.lookAt.x == startX) state.SkipWithError("the camera did not move");

    (void)bench::ReportPasses(state, frames, "map_cpu", bench::kReportMapBudgetMs);

    tearDown();
}
BENCHMARK(BM_MapCameraInputFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
