#include "app/run_frame.h"

#include <algorithm>
#include <utility>

#include "app/background_jobs.h"
#include "app/frame_stack.h"
#include "app/graphics_services.h"
#include "app/screen_settings.h"
#include "app/step_profile.h"
#include "data/game.h"
#include "engine/system/system.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "rules/achievement.h"
#include "text/font_big_glyphs.h"
#include "text/font_draw_list.h"
#include "ui/pictures/picture_caches.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace {

using frame_services::FrameServices;
using frame_services::GetFrameServices;
using frame_services::RecordFrameCall;

void Call(void (*service)()) {
    if (service != nullptr) service();
}

// The glyph draw lists emptied, and the finished glyph load taken off the job table.
void ResetGlyphLists() {
    RecordFrameCall("reset glyph lists");
    ResetGlyphDrawLists();
}
void PollGlyphLoad() {
    RecordFrameCall("poll glyph load");
    PollGlyphLoadJob(true);
}

bool BeginScene(std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) {
    auto begin = GetFrameServices().beginScene;
    return begin != nullptr && begin(flags, color, depth, stencil);
}

// Holds the graphics lock, when there is one, for the drawing of a pass: the device's lock
// first, in the one order every holder of both keeps (LockGraphicsSystem).
class GraphicsLockGuard {
public:
    GraphicsLockGuard()
        : device_(graphics_services::GetGraphicsServices().deviceLock),
          lock_(graphics_services::GetGraphicsServices().lock) {
        if (lock_ != nullptr) {
            RecordFrameCall("lock");
            if (device_ != nullptr) device_->Enter();
            lock_->Enter();
        }
    }
    ~GraphicsLockGuard() {
        if (lock_ != nullptr) {
            lock_->Leave();
            if (device_ != nullptr) device_->Leave();
            RecordFrameCall("unlock");
        }
    }
    GraphicsLockGuard(const GraphicsLockGuard&) = delete;
    GraphicsLockGuard& operator=(const GraphicsLockGuard&) = delete;

private:
    platform::CriticalSection* device_;
    platform::CriticalSection* lock_;
};

// See SetFramesUnseen.
bool g_framesUnseen = false;
// See AwaitBackgroundJobThisFrame.
BackgroundJob g_awaitedJob = nullptr;

// The game's play time, while the strategy loop runs.
void CountPlayTime() {
    // A background job rewrites the records: the frames under its notice are not play.
    if (AreGameRecordsOwnedByJob()) return;
    GameStateBlock& state = GetGameData().state;
    if (state.isPlaying == 0) return;
    state.playTime =
        std::min(std::min(state.playTime, kMaxPlayTime) + static_cast<std::uint32_t>(GetFrameTicks()), kMaxPlayTime);
}

}  // namespace

void SetFramesUnseen(bool unseen) { g_framesUnseen = unseen; }
bool AreFramesUnseen() { return g_framesUnseen; }

void SetScreenViewport() {
    if (auto viewport = GetFrameServices().setViewport; viewport != nullptr) {
        viewport(0, 0, static_cast<std::uint32_t>(GetScreenWidth()),
                 static_cast<std::uint32_t>(GetScreenHeight()), 0.0f, 1.0f);
    }
}

void AwaitBackgroundJobThisFrame(BackgroundJob job) { g_awaitedJob = job; }

void PaceFrame(FramePacing& record, int frames) {
    const BackgroundJob awaited = std::exchange(g_awaitedJob, nullptr);
    const std::uint64_t frequency = vhgl::GetSystemTickFrequency();
    std::uint64_t now = vhgl::GetSystemTicks();
    // A clock that stands behind the last frame's end is another clock than the one that timed it
    // (a clock source replaced between frames): the frame starts its pacing afresh instead of
    // waiting for the old clock's time to come round.
    if (record.paced && frames > 0 && now >= record.lastTick) {
        const auto delta = static_cast<std::uint64_t>(static_cast<double>(frequency) * frames / 60.0);
        const std::uint64_t target = record.lastTick + delta;
        // A frame that waits for a job sleeps on the job rather than on the time alone. A clock
        // that the frames move never gets to the target by itself: such a frame waits up to its
        // own length of real time for the job before the clock is moved, instead of running the
        // next frame at once and drawing the same loading screen again and again.
        if (awaited != nullptr && now < target) {
            const auto ms = static_cast<std::uint32_t>(static_cast<double>(target - now) * 1000.0 /
                                                       static_cast<double>(frequency));
            (void)WaitForBackgroundJobEnd(awaited, std::max<std::uint32_t>(ms, 1));
            now = vhgl::GetSystemTicks();
        }
        // A clock that the frames themselves move (the headless one) is moved to the target.
        if (now < target && vhgl::AdvanceSystemTicksTo(target)) now = vhgl::GetSystemTicks();
        while (now < target) {
            auto ms = static_cast<std::uint32_t>(static_cast<double>(target - now) * 1000.0 /
                                                 static_cast<double>(frequency));
            // The last fraction of a millisecond is slept whole rather than spun away.
            if (ms == 0) ms = 1;
            platform::SleepMs(ms);
            now = vhgl::GetSystemTicks();
        }
    }
    record.lastTick = now;
    record.paced = true;
}

void UpdateCurrentFrame(CFrame& frame) {
    FinishPictureLoads();
    ResetGlyphLists();
    PollGlyphLoad();
    frame.Update();
    RecordFrameCall("views update");
    frame.layers.UpdateViews();
    RecordFrameCall("pending achievement");
    ShowPendingAchievement();
}

int RunFrame() {
    CFrame& frame = GetActiveFrame();
    const FrameServices& s = GetFrameServices();

    StepScope update(ProfileStep::kFrameUpdate);
    RecordFrameCall("keyboard state");
    if (CPadState* pad = FindPadState(); pad != nullptr) pad->Update();
    RecordFrameCall("mouse state");
    if (CMouseState* mouse = FindMouseState(); mouse != nullptr) mouse->Update();
    ResetGlyphLists();
    RecordFrameCall("poll jobs");
    PollBackgroundJobs();
    Call(s.handleOneWindowMessage);

    UpdateCurrentFrame(frame);
    frame.SecondUpdate();
    Call(s.updateSound);
    Call(s.applyPendingScreenMode);

    StepScope draw(ProfileStep::kFrameDraw);
    if (g_framesUnseen) {
        frame.drawn = false;
    } else {
        GraphicsLockGuard lock;
        if (BeginScene(frame.GetClearFlags(), frame.GetClearColor(), frame.GetClearDepth(),
                       frame.GetClearStencil())) {
            SetScreenViewport();
            frame.Draw();
            RecordFrameCall("views draw");
            frame.layers.DrawViews();
            FlushFrameDrawList();
            frame.drawn = false;
            Call(s.endScene);
        }
    }
    if (!g_framesUnseen) Call(s.present);

    RecordFrameCall("pace");
    PaceFrame(frame.pacing, GetFrameTicks());
    if (frame_services::IsQuitRequested()) frame.state = kFrameQuit;
    if (frame.state == kFrameRunning) CountPlayTime();
    // Whatever is left undrawn goes with the frame.
    RecordFrameCall("reset 2-D context");
    ResetPrim2DContext();
    return frame.state;
}

int RunFrameLight(int count) {
    StepScope draw(ProfileStep::kFrameDraw);
    const FrameServices& s = GetFrameServices();
    Call(s.present);
    Call(s.applyPendingScreenMode);
    for (int i = 0; i < count; ++i) {
        if (frame_services::IsQuitRequested()) return kFrameQuit;
        GraphicsLockGuard lock;
        if (s.deviceExists != nullptr && s.deviceExists()) {
            if (BeginScene(kFrameClearAll, kFrameClearBlack, 1.0f, 0)) Call(s.endScene);
        }
        Call(s.present);
        Call(s.applyPendingScreenMode);
    }
    return 1;
}
