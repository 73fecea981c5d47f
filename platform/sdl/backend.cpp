#include "platform/backend.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdlib>

#include "platform/clock.h"
#include "platform/film.h"
#include "platform/film_file.h"
#include "platform/headless/frame_clock.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/test_events.h"

namespace platform {
namespace {
bool g_up = false;
// See sdl::SetFramesStepped; whether StartUp installed the frame clock, which ShutDown then takes
// away again.
bool g_framesStepped = false;
bool g_installedClock = false;
}  // namespace

void sdl::SetFramesStepped(bool stepped) { g_framesStepped = stepped; }

bool StartUp() {
    if (g_up) return true;
    // The window, input and audio come up with their own subsystems when they are opened. The
    // end signals are the program's own (platform/process.h), not turned into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software OpenGL driver allocates and frees large blocks on every frame: with the
    // allocator's default thresholds each one is a fresh mapping or a heap trim, and the page
    // faults cost more than the drawing. Large blocks stay in the heap and its top is kept.
    (void)mallopt(M_MMAP_THRESHOLD, 64 << 20);
    (void)mallopt(M_TRIM_THRESHOLD, 256 << 20);
    (void)mallopt(M_TOP_PAD, 16 << 20);
    // ... and it rasterises on the drawing thread unless the environment says otherwise: its own
    // threads can let a finished batch's lock go after the drawing thread has freed the batch,
    // which corrupts the heap (platform_gl_threads_tests shows it).
    ::setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return false;
    // Films are decoded and shown (the headless back end keeps the null player).
    SetFilmPlayerFactory(&CreateDecodingFilmPlayer);
    if (g_framesStepped && InstalledClockSource() == nullptr) {
        InstallFrameClock(MainThreadSleep::Whole);
        GetFrameClock().SetSettling(true);
        g_installedClock = true;
    }
    g_up = true;
    return true;
}

void ShutDown() {
    if (!g_up) return;
    SDL_Quit();
    gfx::sdl::RestoreDisplayModes();
    SetFilmPlayerFactory(nullptr);
    if (g_installedClock && InstalledClockSource() == &GetFrameClock()) SetClockSource(nullptr);
    if (g_installedClock) GetFrameClock().SetSettling(false);
    g_installedClock = false;
    g_up = false;
}

bool IsUp() { return g_up; }

const char* BackendName() { return "sdl"; }

}  // namespace platform
