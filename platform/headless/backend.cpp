#include "platform/backend.h"

#include "platform/gfx/device.h"

namespace platform {
namespace {
bool g_up = false;
}

bool StartUp() {
    g_up = true;
    return true;
}

void ShutDown() { g_up = false; }

bool IsUp() { return g_up; }

const char* BackendName() { return "headless"; }

// Here rather than beside the headless device, which the windowed back end builds on too.
gfx::System* gfx::CreateSystem() { return CreateHeadlessSystem(); }

}  // namespace platform
