// The game's executable.

#include <cstdio>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/static_init.h"
#include "platform/backend.h"
#include "platform/process.h"

int main() {
    // A Ctrl-C or SIGTERM ends the game through its shutdown, once it has started.
    platform::InstallEndSignalHandlers();
    // The data set lies beside the executable (a build folder) or in the installed data folder,
    // wherever the game is started from.
    SetDataArchiveFolder(DefaultDataFolder());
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
    platform::RemoveEndSignalHandlers();
    return result;
}
