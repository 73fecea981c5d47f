// The calls of the frames and the frame step that reach outside the frame stack: the window's
// message handling, the frame's own windows (its message window), the sound step, the
// application's pending screen mode and the graphics device's scene, presentation and viewport.
//
// Each is one function pointer, set by default to the game's own code; a null pointer is a call
// the frame step skips. The tools that play the game and the tests install their own through
// InstallFrameServices (a scripted player in place of the window's messages, a test that watches
// a message, a mode change or a scene fail), and the call log, which tests start, notes the frame
// step's calls in order.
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

// Every call set to the game's own.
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
