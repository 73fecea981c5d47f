/*
 * Keeps one global stack of frame pointers and runs the enter and leave steps around each change
 * to it. A push saves the current frame and enters the new one; a pop leaves the current frame and
 * brings back the top saved one. The count of entered frames decides whether the filter windows
 * are opened and closed or only moved between frames. Leaving ends with a wait for the picture and
 * glyph loaders, which are polled from inside the wait.
 */
#include "app/frame_stack.h"

#include <array>

#include "app/background_jobs.h"
#include "platform/clock.h"
#include "text/font_big_glyphs.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// The frames are not owned, so each must stay alive while it is here. Slots from savedCount up are
// null. The entered count includes the saved frames: two saved and one current make 3.
struct FrameStack {
    CFrame* current = nullptr;
    std::array<CFrame*, kSavedFrameSlots> saved{};
    int savedCount = 0;
    int entered = 0;
};

FrameStack g_stack;

// Leaving waits this long at most once quit has been requested, in steps of this many ms.
constexpr int kQuitLoadWaitMs = 5000;
constexpr int kLoadWaitStepMs = 10;

void Call(void (*service)(CFrame&), CFrame& frame) {
    if (service != nullptr) service(frame);
}

// The picture caches' loaders and the glyph loader.
bool AnyLoadingJobRegistered() {
    for (BackgroundJob job : {&LoadPortraitJob, &LoadItemPictureJob, &LoadHelpPictureJob}) {
        if (IsBackgroundJobRegistered(job)) return true;
    }
    return IsBackgroundJobRegistered(&GlyphLoadJob);
}

// Time is counted in steps, not measured: 5000 ms are 500 sleeps, plus whatever the polls take.
// Steps made before the quit request count as well, so a quit that comes after 6000 counted ms
// ends the wait at the next pass.
void WaitForLoadingJobs() {
    int elapsedMs = 0;
    for (;;) {
        if (frame_services::IsQuitRequested() && elapsedMs >= kQuitLoadWaitMs) break;
        elapsedMs += kLoadWaitStepMs;
        if (!AnyLoadingJobRegistered()) break;
        // This loop holds the calling thread and no frame pass runs meanwhile, so the polling has
        // to be done here.
        PollBackgroundJobs();
        FinishPictureLoads();
        frame_services::RecordFrameCall("poll glyph load");
        PollGlyphLoadJob(true);
        platform::SleepMs(kLoadWaitStepMs);
    }
}

}  // namespace

void EnterCurrentFrame() {
    CFrame* frame = g_stack.current;
    if (frame == nullptr) return;
    const frame_services::FrameServices& s = frame_services::GetFrameServices();
    frame->state = kFrameRunning;
    frame->layers.Init();
    frame->layers.AddView(&frame->fade);
    frame->narration.Attach();
    Call(s.attachFrameWindows, *frame);
    frame->Enter();
    frame_services::RecordFrameCall("still backgrounds attach");
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) stills->AttachToFrame();
    CFilterWinMgr* filter = GetFilterWinMgr();
    // Tested before the count goes up, while leaving tests it after the count has gone down, so
    // the outermost frame gets both the open and the close. Two nested frames give open, move,
    // leave, close.
    if (g_stack.entered == 0) {
        frame_services::RecordFrameCall("filter open");
        if (filter != nullptr) filter->OpenForFrame();
    } else {
        frame_services::RecordFrameCall("filter move");
        if (filter != nullptr) (void)filter->EnterNestedFrame();
    }
    ++g_stack.entered;
}

void LeaveCurrentFrame(CFrame& frame) {
    const frame_services::FrameServices& s = frame_services::GetFrameServices();
    frame.Leave();
    if (g_stack.entered > 0) --g_stack.entered;
    CFilterWinMgr* filter = GetFilterWinMgr();
    if (g_stack.entered == 0) {
        frame_services::RecordFrameCall("filter close all");
        if (filter != nullptr) filter->CloseForFrame();
    } else {
        frame_services::RecordFrameCall("filter leave");
        if (filter != nullptr) (void)filter->LeaveNestedFrame();
    }
    frame_services::RecordFrameCall("still backgrounds detach");
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) stills->DetachFromFrame();
    Call(s.detachFrameWindows, frame);
    frame.layers.RemoveView(&frame.fade);
    frame_services::RecordFrameCall("clear layers");
    frame.layers.Clear();
    WaitForLoadingJobs();
}

int PushFrame(CFrame* frame) {
    if (frame == nullptr) return kFrameQuit;
    if (CFrame* previous = g_stack.current; previous != nullptr) {
        // With pushes in a row, the fifth finds three saved: frame 4 is left and dropped, frame 5
        // becomes current, and popping frame 5 brings back frame 3.
        if (g_stack.savedCount < kSavedFrameSlots) {
            g_stack.saved[g_stack.savedCount++] = previous;
        } else {
            // The stack is full: the current frame is dropped. It is left first, so that its
            // own leave step runs (while it is still current) and the entered count stays true.
            LeaveCurrentFrame(*previous);
        }
    }
    g_stack.current = frame;
    EnterCurrentFrame();
    frame->pacing = FramePacing{};
    return frame->state;
}

void PopFrame(CFrame* frame) {
    // Covers a dropped frame too: its owner's later pop finds another frame current and does not
    // leave it a second time.
    if (frame == nullptr || frame != g_stack.current) return;
    // Left while it is still current, since the detach calls for the still backgrounds and the
    // filter windows are given no frame.
    LeaveCurrentFrame(*frame);
    g_stack.current = nullptr;
    if (g_stack.savedCount > 0) {
        --g_stack.savedCount;
        g_stack.current = g_stack.saved[g_stack.savedCount];
        g_stack.saved[g_stack.savedCount] = nullptr;
    }
}

CFrame* GetCurrentFrame() { return g_stack.current; }

CFrame& GetActiveFrame() {
    if (g_stack.current != nullptr) return *g_stack.current;
    return GetDefaultFrame();
}

int GetSavedFrameCount() { return g_stack.savedCount; }

CFrame* GetSavedFrame(int index) {
    if (index < 0 || index >= g_stack.savedCount) return nullptr;
    return g_stack.saved[index];
}

int GetEnteredFrameCount() { return g_stack.entered; }

void ResetFrameStack() {
    g_stack = FrameStack{};
    // The default frame is static and outlives any reset of the stack, so its fields must be put
    // back one by one.
    CPlainFrame& plain = GetDefaultFrame();
    plain.state = kFrameRunning;
    plain.drawn = false;
    plain.layers.Clear();
    plain.layers.Init();
    plain.pacing = FramePacing{};
    // Clear, as in a new frame: a leave of the game fades the default frame out for good.
    plain.fade.direction = CFade::kFadeIn;
    plain.fade.counter = 0;
    plain.fade.duration = 1;
}
