#include <gtest/gtest.h>

#include <cstdlib>

namespace zorel::test {
void InstallTestFolderListener();
}

int main(int argc, char** argv) {
    // The programs that open windows run with no display: unless the environment names a video
    // driver (as ctest's runs do), they draw through SDL's offscreen one.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    zorel::test::InstallTestFolderListener();
    return RUN_ALL_TESTS();
}
