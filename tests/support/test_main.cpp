#include <gtest/gtest.h>

#include "platform/headless/frame_clock.h"

namespace zorel::test {
void InstallTestFolderListener();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zorel::test::InstallTestFolderListener();
    // Tests run on the frame clock, as the headless programs do: frames, fades and films take no
    // real time. Their sleeps on the main thread still take it, since the tests' own waits for
    // other threads count real milliseconds. A test that needs another clock installs it for its
    // own scope.
    platform::InstallFrameClock(platform::MainThreadSleep::Whole);
    return RUN_ALL_TESTS();
}
