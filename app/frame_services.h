// Stand-ins for the services that the frames and the frame step call before those parts of the
// game exist: the keyboard and mouse states, the glyph draw lists and glyph loads, the window's
// message handling, the views on a frame's window layers and the frame's own windows (fade,
// message and narration windows), the still-background and filter window managers, the picture
// caches, the sound step, one-time tips, the 2-D draw list and context, the application's pending
// screen mode, the quit flag and the game's play-time counter. The graphics device calls go
// through here as well (their defaults use the real device) so that tests can watch a scene fail.
//
// Each service is one function pointer; a null pointer means that the service does not exist
// (no keyboard state, no glyph table...), which the frame step skips as the real game does. The
// stand-in defaults do nothing but note their call in the call log, which tests read to check the
// order of the frame step. Each is replaced by the real service when that lands.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/background_jobs.h"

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
// A frame's window layers: the fields the frame stack sets (the views on them live with the
// interface toolkit and are reached through the view services below)

inline constexpr int kWindowLayerCount = 19;
inline constexpr int kCursorKindKeep = 6;

struct WindowLayerSet {
    const void* focus = nullptr;  // the focused control
    const void* hover = nullptr;  // the hovered control
    int cursorKind = kCursorKindKeep;
    std::array<int, kWindowLayerCount> layerState{};
    std::array<int, kWindowLayerCount> disableCounter{};
};

// ---------------------------------------------------------------------------------------------
// The services

// The four loading jobs that leaving a frame waits for.
inline constexpr int kLoadingJobCount = 4;

struct FrameServices {
    // Input states (each null while it does not exist).
    void (*updateKeyboardState)() = nullptr;
    void (*updateMouseState)() = nullptr;
    // Empties the glyph draw lists; null while there is no glyph table.
    void (*resetGlyphDrawLists)() = nullptr;
    // Removes the finished glyph-load job from the job table; null while there is no text renderer.
    void (*pollGlyphLoadJob)() = nullptr;
    // Takes at most one message from the thread's queue and translates and dispatches it; null
    // while there is no application object.
    void (*handleOneWindowMessage)() = nullptr;

    // The picture caches complete their finished loads.
    void (*finishPortraitLoads)() = nullptr;
    void (*finishItemPictureLoads)() = nullptr;
    void (*finishHelpPictureLoads)() = nullptr;
    // The loader jobs of the three picture caches and the glyph loader (null: none).
    std::array<BackgroundJob, kLoadingJobCount> loadingJobs{};

    // The views on a frame's 19 layers: per-frame update (each with its layer's transition
    // state), late update (layers 0 to 18 in list order), draw pass; and emptying the 19 lists
    // (the views stay).
    void (*updateViews)(CFrame& frame) = nullptr;
    void (*updateViewsLate)(CFrame& frame) = nullptr;
    void (*drawViews)(CFrame& frame) = nullptr;
    void (*clearWindowLayers)(CFrame& frame) = nullptr;
    // The frame's fade, message and narration windows join its layers; and are closed and
    // taken off again.
    void (*attachFrameWindows)(CFrame& frame) = nullptr;
    void (*detachFrameWindows)(CFrame& frame) = nullptr;

    // The still-background window manager.
    void (*attachStillBackgrounds)() = nullptr;
    void (*detachStillBackgrounds)() = nullptr;
    // The filter window manager: reset and opened on the first frame, moved to a nested frame
    // keeping its state, taken off a nested frame, closed with the last frame.
    void (*filterOpenOnFrame)() = nullptr;
    void (*filterMoveToFrame)() = nullptr;
    void (*filterLeaveFrame)() = nullptr;
    void (*filterCloseAll)() = nullptr;

    void (*showOneTimeTips)() = nullptr;
    void (*updateSound)() = nullptr;
    void (*applyPendingScreenMode)() = nullptr;

    // The 2-D draw list: draw and empty everything queued (key -1); after the frame, the draw
    // list emptied and the drawing state back to the defaults.
    void (*flushDrawList)() = nullptr;
    void (*resetDrawContext)() = nullptr;

    // The graphics device. Defaults: the process-wide device (nothing, and no scene, without one).
    bool (*deviceExists)() = nullptr;
    bool (*beginScene)(std::uint32_t clearFlags, std::uint32_t color, float depth, std::uint32_t stencil) = nullptr;
    void (*endScene)() = nullptr;
    void (*present)() = nullptr;
    // Flushes the pending 2-D batch, then sets the viewport.
    void (*setViewport)(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                        float maxZ) = nullptr;

    // Quit has been requested.
    bool (*isQuitRequested)() = nullptr;
    // The game data's play-time counter (1/60 s) and its strategy-loop flag. The game data
    // library sits above this one, so it installs these; the defaults are a stand-in counter.
    std::uint32_t* (*playTime)() = nullptr;
    bool (*isStrategyLoopRunning)() = nullptr;
};

// Every service set to its stand-in (the device ones to the real device).
[[nodiscard]] FrameServices DefaultFrameServices();
[[nodiscard]] const FrameServices& GetFrameServices();
void InstallFrameServices(const FrameServices& services);
// Back to the defaults, with the stand-in quit flag, counter and loop flag cleared and the log
// stopped and emptied.
void ResetFrameServices();

// ---------------------------------------------------------------------------------------------
// The stand-in quit flag and game counters behind the defaults

void RequestQuit();
[[nodiscard]] bool IsQuitRequested();
[[nodiscard]] std::uint32_t& StandInPlayTime();
void SetStandInStrategyLoopRunning(bool running);

}  // namespace frame_services
