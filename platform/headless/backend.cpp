#include "platform/backend.h"

#include "platform/clock.h"
#include "platform/gfx/device.h"
#include "platform/headless/frame_clock.h"

namespace platform {
namespace {
bool g_up = false;
// Whether StartUp installed the frame clock, which ShutDown then takes away again.
bool g_installedClock = false;
}  // namespace

bool StartUp() {
    // The program runs on the frame clock unless it chose a clock of its own before.
    if (!g_up && InstalledClockSource() == nullptr) {
        InstallFrameClock(MainThreadSleep::Yield);
        g_installedClock = true;
    }
    g_up = true;
    return true;
}

void ShutDown() {
    if (g_installedClock && InstalledClockSource() == &GetFrameClock()) SetClockSource(nullptr);
    g_installedClock = false;
    g_up = false;
}

bool IsUp() { return g_up; }

const char* BackendName() { return "headless"; }

// Here rather than beside the headless device, which the windowed back end builds on too.
gfx::System* gfx::CreateSystem() { return CreateHeadlessSystem(); }

}  // namespace platform
