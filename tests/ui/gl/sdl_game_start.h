// The game's own start-up of its window, memory blocks and graphics system on the sdl back end
// (after platform::StartUp), and the matching shutdown, for the tests that run game screens there.
#pragma once

#include "app/application.h"
#include "app/graphics_system.h"
#include "app/memory_blocks.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {

enum class SdlGameStart { kStarted, kNoWindow, kFailed };

// kNoWindow when the video driver gives no window here (the test skips).
[[nodiscard]] inline SdlGameStart StartSdlGameWindow() {
    if (!CreateApplication()) return SdlGameStart::kNoWindow;
    if (!ReserveMemoryBlocks()) return SdlGameStart::kFailed;
    return CGraphicsSystem::Create() ? SdlGameStart::kStarted : SdlGameStart::kFailed;
}

// Safe after a partial start.
inline void StopSdlGameWindow() {
    DestroyPadState();
    DestroyMouseState();
    DestroyGraphicsSystem();
    FreeMemoryBlocks();
    DestroyApplication();
}

}  // namespace zorel::test
