// The running process: the executable's folder whatever the current folder is, and the end
// signals turned into a mark taken once.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

TEST(ProcessTest, TheExecutablesFolderDoesNotFollowTheCurrentFolder) {
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/platform_tests"));

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path("/");
    EXPECT_EQ(platform::ExecutableFolder(), folder);
    std::filesystem::current_path(before);
}

TEST(ProcessTest, EndSignalsSetAMarkThatIsTakenOnce) {
    platform::InstallEndSignalHandlers();
    platform::InstallEndSignalHandlers();  // a second call changes nothing
    EXPECT_FALSE(platform::TakeEndSignal());
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::raise(signal);
        std::raise(signal);
        EXPECT_TRUE(platform::TakeEndSignal());
        EXPECT_FALSE(platform::TakeEndSignal());
    }
    platform::RemoveEndSignalHandlers();

    // The handlers in place before come back.
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
