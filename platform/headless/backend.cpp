#include "platform/backend.h"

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

}  // namespace platform
