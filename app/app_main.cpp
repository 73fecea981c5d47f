// The program's life from the application object to its shutdown, the flow loop and the flags
// that the whole game watches.

#include "app/app_main.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/application_services.h"
#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_steps.h"
#include "app/graphics_system.h"
#include "app/memory_blocks.h"
#include "platform/process.h"
#include "setup/setup_frame.h"
#include "sound/game_sound.h"
#include "ui/computer_control.h"

namespace {

bool g_closeAllowed = true;
bool g_endedAsSecondInstance = false;

// Start-up and the requests to end that come before the game can end.
struct EndRequests {
    bool startingUp = false;
    bool subsystemsBuilt = false;  // InitGame has succeeded
    bool pending = false;          // a close of the window during start-up
    bool signalled = false;        // an end signal
    bool polling = false;
    bool closeHeld = false;        // a close of the window while closing was held off
};
EndRequests g_end;

void ReportStartUpFailure(const char* step, const std::string& why) {
    if (why.empty()) {
        std::fprintf(stderr, "zorel: start-up failed at %s\n", step);
    } else {
        std::fprintf(stderr, "zorel: start-up failed at %s: %s\n", step, why.c_str());
    }
}

std::unique_ptr<CGameflow> MakeFlow(int index) {
    switch (index) {
        case kFlowOpening:
            return std::make_unique<COpeningFlow>();
        case kFlowSetup:
            return std::make_unique<CSetupFlow>();
        case kFlowResume:
            return std::make_unique<CResumeFlow>();
        case kFlowMain:
            return std::make_unique<CMainFlow>();
        default:
            return nullptr;
    }
}

}  // namespace

int AppMain() {
    const char* failed = nullptr;
    std::string why;
    int result = 0;
    bool secondInstance = false;
    g_end = EndRequests{};
    g_end.startingUp = true;
    if (!CreateApplication()) {
        // A second start has brought the running game to the front: not a failure.
        secondInstance = AnotherInstanceRuns();
        if (!secondInstance) {
            failed = "CreateApplication";
            why = GetApplicationFailure();
        }
    } else if (!ReserveMemoryBlocks()) {
        failed = "ReserveMemoryBlocks";
    } else if (!CGraphicsSystem::Create()) {
        failed = "CGraphicsSystem::Create";
    } else {
        // Without the block allocator the loads that need it fail and say so themselves.
        (void)InitBlockAllocators(GetMemoryBlocks().blocks[2]);
        ApplyScreenSettings();
        if (InitGame()) {
            g_end.subsystemsBuilt = true;
            PollEndRequests();
            result = RunGameFlows();
        } else {
            failed = GetInitGameFailure();
            // The data archive says which of its files it missed, and where it looked.
            if (std::string_view(failed) == "InitDataArchive") why = GetDataArchiveFailure();
        }
    }
    g_end = EndRequests{};
    ShutdownGame();
    ReleaseBlockAllocators();
    DestroyGraphicsSystem();
    FreeMemoryBlocks();
    DestroyApplication();
    g_endedAsSecondInstance = secondInstance;
    if (failed != nullptr) {
        ReportStartUpFailure(failed, why);
        return 1;
    }
    return result;
}

bool EndedAsSecondInstance() { return g_endedAsSecondInstance; }

bool IsStartingUp() { return g_end.startingUp; }
void RememberEndRequest() { g_end.pending = true; }
bool IsEndRequestPending() { return g_end.pending || g_end.signalled; }

void HoldCloseRequest() { g_end.closeHeld = true; }
bool IsCloseRequestHeld() { return g_end.closeHeld; }
void DropHeldCloseRequest() { g_end.closeHeld = false; }

bool TakeHeldCloseRequest(bool askNow) {
    if (!g_end.closeHeld || !askNow || g_end.startingUp) return false;
    g_end.closeHeld = false;
    return true;
}

void PollEndRequests() {
    // The pump below calls back here.
    if (g_end.polling) return;
    g_end.polling = true;
    if (platform::TakeEndSignal()) g_end.signalled = true;
    if (g_end.startingUp && g_end.subsystemsBuilt && !IsArchiveLoadBusy() && !IsBackgroundJobRunning()) {
        // A close still queued from start-up belongs to it.
        if (CApplication* application = GetApplication()) application->PumpMessages();
        g_end.startingUp = false;
    }
    // What holds a close off (a film, a save, the quit confirmation itself) never holds off the
    // system: an end signal waits only for a load or a job to finish.
    const bool closeNow = g_end.pending && IsCloseAllowed();
    const bool signalNow = g_end.signalled && !IsArchiveLoadBusy() && !IsBackgroundJobRunning();
    if ((closeNow || signalNow) && !g_end.startingUp && !IsQuitRequested()) {
        g_end.pending = false;
        g_end.signalled = false;
        SilenceSound();
        if (auto silence = application_services::GetApplicationServices().silenceSound) silence();
        RequestQuit();
    }
    g_end.polling = false;
}

int RunGameFlows() {
    int index = kFlowOpening;
    for (;;) {
        std::unique_ptr<CGameflow> flow = MakeFlow(index);
        if (flow == nullptr) return 0;
        if (index == kFlowOpening) TitleCoverBlack = true;
        SetComputerControlOn(false);
        flow->Run();
        const int next = ObserveFlow(index, flow->NextFlow());
        flow.reset();
        if (IsQuitRequested()) return 0;
        index = next;
    }
}

// One flag for the whole game: the frame step reads the same one.
bool IsQuitRequested() { return frame_services::IsQuitRequested(); }
void RequestQuit() { frame_services::RequestQuit(); }

bool IsCloseAllowed() { return g_closeAllowed && !IsArchiveLoadBusy() && !IsBackgroundJobRunning(); }
void SetCloseAllowed(bool allowed) { g_closeAllowed = allowed; }

