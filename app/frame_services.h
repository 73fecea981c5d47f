// Stand-ins for the services that the frames and the frame step call before those parts of the
// game exist: the frame's own windows, the still-background window manager and the sound step.
// The window's message handling, the application's pending screen mode and the graphics device
// calls go through here as well (their defaults are the real ones) so that tests can watch a
// message, a mode change or a scene fail.
//
// Each service is one function pointer; a null pointer means that the service does not exist
// (no picture caches, no sound...), which the frame step skips as the real game does. The
// stand-in defaults do nothing but note their call in the call log, which tests read to check the
// order of the frame step. Each is replaced by the real service when that lands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFrame;

namespace frame_services {

// ---------------------------------------------------------------------------------------------
// The call log (off unless a test starts it)

void StartFrameCallLog();
void StopFrameCallLog();
// Notes a call while the log runs.
void RecordFrameCall(std::string_view name);
// The calls noted since the log started (or since the last take); the log keeps running.
[[nodiscard]] std::vector<std::string> TakeFrameCallLog();

// ---------------------------------------------------------------------------------------------
// The services

struct FrameServices {
    // Takes at most one message from the thread's queue and translates and dispatches it.
    // Default: the application's, nothing without one.
    void (*handleOneWindowMessage)() = nullptr;

    // The frame's own windows (its message window) join its layers; and are closed and taken off
    // again.
    void (*attachFrameWindows)(CFrame& frame) = nullptr;
    void (*detachFrameWindows)(CFrame& frame) = nullptr;

    void (*updateSound)() = nullptr;
    // Default: the application's pending screen mode.
    void (*applyPendingScreenMode)() = nullptr;

    // The graphics device. Defaults: the process-wide device (nothing, and no scene, without one).
    bool (*deviceExists)() = nullptr;
    bool (*beginScene)(std::uint32_t clearFlags, std::uint32_t color, float depth, std::uint32_t stencil) = nullptr;
    void (*endScene)() = nullptr;
    void (*present)() = nullptr;
    // Flushes the pending 2-D batch, then sets the viewport.
    void (*setViewport)(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                        float maxZ) = nullptr;
};

// Every service set to its stand-in (the message, screen-mode and device ones to the real ones).
[[nodiscard]] FrameServices DefaultFrameServices();
[[nodiscard]] const FrameServices& GetFrameServices();
void InstallFrameServices(const FrameServices& services);
// Back to the defaults, with the quit flag cleared and the log stopped and emptied.
void ResetFrameServices();

// ---------------------------------------------------------------------------------------------
// The quit flag of the whole game (set only by the quit confirmation)

void RequestQuit();
[[nodiscard]] bool IsQuitRequested();
// Takes a quit request back: InitGame does, so that a start after a run that quit begins afresh,
// and tests that ask for a quit and go on.
void ClearQuitRequest();

}  // namespace frame_services
