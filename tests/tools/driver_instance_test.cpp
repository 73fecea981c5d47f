// The headless driver refuses to run beside a running game and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "platform/instance.h"
#include "tests/support/test_env.h"

namespace {

// The driver's standard error and standard output together, and its exit code.
int RunDriver(const std::string& arguments, std::string* output) {
    const std::string command = std::string("'") + ZOREL_DRIVER + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DriverInstance, AnotherInstanceThatRunsIsNamedAndEndsTheDriverWithOne) {
    // The driver keeps its per-user folders, the lock's among them, under its home folder.
    const std::string home = zorel::test::TestPath("driver-home");
    const std::string runtime = home + "/runtime";
    std::filesystem::create_directories(runtime);
    ASSERT_EQ(::chmod(runtime.c_str(), 0700), 0);
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    platform::SingleInstance running;
    ASSERT_EQ(running.Acquire(kInstanceMutexName), platform::InstanceResult::First);
    std::string output;
    EXPECT_EQ(RunDriver("--home '" + home + "' --days 1", &output), 1);
    EXPECT_EQ(output, "zorel_driver: another instance of the game runs (it holds the single-instance lock)\n");
    running.Release();

    if (before != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
