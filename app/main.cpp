// The game's executable.

#include <cstdio>

#include "platform/backend.h"

int main() {
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel: the platform layer cannot start\n");
        return 1;
    }
    platform::ShutDown();
    return 0;
}
