// The game's executable.

#include <cstdio>

#include "app/app_main.h"
#include "app/static_init.h"
#include "platform/backend.h"

int main() {
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel: the platform layer cannot start\n");
        return 1;
    }
    int result = 0;
    {
        CStaticObjectsScope staticObjects;
        result = AppMain();
    }
    platform::ShutDown();
    return result;
}
