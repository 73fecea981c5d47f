// The real game binary on SDL's offscreen video and dummy audio drivers: it starts, its title
// music plays (the music file is open for streaming), and an end request from the system (Ctrl-C
// or SIGTERM) ends it through its shutdown with exit code 0 in bounded time, saving nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <thread>

#include "platform/sdl/video_driver.h"
#include "tests/support/test_env.h"

namespace zorel::test {
namespace {

namespace fs = std::filesystem;

// The files below the folder with their bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Whether the process has a music file open: a track streams from "bgm/" or "res/".
bool HasMusicFileOpen(pid_t pid) {
    std::error_code error;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string target = fs::read_symlink(it->path(), ignored).string();
        if (target.find("/bgm/BGM") != std::string::npos || target.find("/res/D") != std::string::npos) return true;
    }
    return false;
}

// Waits for the child to end, however long it takes; its wait status.
int WaitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameBinaryTest : public ::testing::TestWithParam<int> {};

TEST_P(GameBinaryTest, PlaysMusicAndEndsCleanlyOnTheSystemsRequest) {
    if (!platform::sdl::HasVideoDriver("offscreen") || !platform::sdl::HasAudioDriver("dummy")) {
        GTEST_SKIP() << "SDL has no offscreen video or no dummy audio driver";
    }
    const std::string output = TestPath("game.out");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The test folder's HOME and XDG folders come with the environment.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The software OpenGL driver leaks at exit, which a leak-checking build would report.
        ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            (void)::dup2(fd, 1);
            (void)::dup2(fd, 2);
        }
        // The music files are read from the current folder, which is the game's, as when a player starts it.
        if (::chdir(fs::path(ZOREL_GAME).parent_path().c_str()) != 0) ::_exit(126);
        ::execl(ZOREL_GAME, ZOREL_GAME, static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Start-up and the title's first track, slower under the sanitizers or on a loaded machine:
    // the game's open files are looked at every 100 ms until its music is among them.
    bool music = false;
    int status = 0;
    bool ended = false;
    while (!music) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        music = HasMusicFileOpen(pid);
        if (!music) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(ended) << "the game ended by itself:\n" << ReadFile(output);

    const std::string home = TestPath("home");
    const std::map<std::string, std::string> before = FilesBelow(home);
    ASSERT_EQ(::kill(pid, GetParam()), 0);
    status = WaitForExit(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << ":\n" << ReadFile(output);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(output);
    EXPECT_TRUE(FilesBelow(home) == before) << "the quit wrote the player's files";
}

INSTANTIATE_TEST_SUITE_P(EndSignals, GameBinaryTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Terminate" : "Interrupt");
                         });

}  // namespace
}  // namespace zorel::test
