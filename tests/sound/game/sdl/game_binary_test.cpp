// The real game binary on SDL's offscreen video and dummy audio drivers: it starts, its title
// music plays (the music file is open for streaming), and an end request from the system (Ctrl-C
// or SIGTERM) ends it through its shutdown with exit code 0 in bounded time, saving nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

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

// Whether the process has a music file open: the title's track streams from "bgm/" (the sounds
// of "res/" that start-up loads are read whole and closed again).
bool HasMusicFileOpen(pid_t pid) {
    std::error_code error;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const std::string target = fs::read_symlink(it->path(), ignored).string();
        if (target.find("/bgm/BGM") != std::string::npos) return true;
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
    // The music folder is watched from before the start, so that no opening of a track, and no
    // read of the one that streams, is missed.
    const int opened = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(opened, 0);
    const fs::path bgm = fs::path(ZOREL_GAME).parent_path() / "bgm";
    ASSERT_GE(::inotify_add_watch(opened, bgm.c_str(), IN_OPEN | IN_ACCESS), 0) << "no music folder beside the game";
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
    // the game's open files are looked at whenever a file of the music folder is opened or read,
    // until its music is among them, or until the game has ended.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(ended, 0) << "pidfd_open: " << std::strerror(errno);
    bool music = HasMusicFileOpen(pid);
    bool gone = false;
    while (!music && !gone) {
        pollfd events[] = {{opened, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(events, 2, -1) < 0) {
            ASSERT_EQ(errno, EINTR);
            continue;
        }
        gone = (events[1].revents & POLLIN) != 0;
        if ((events[0].revents & POLLIN) != 0) {
            char buffer[4096];
            while (::read(opened, buffer, sizeof buffer) > 0) {
            }
            music = HasMusicFileOpen(pid);
        }
    }
    ::close(ended);
    ::close(opened);
    ASSERT_FALSE(gone) << "the game ended by itself:\n" << ReadFile(output);

    const std::string home = TestPath("home");
    const std::map<std::string, std::string> before = FilesBelow(home);
    ASSERT_EQ(::kill(pid, GetParam()), 0);
    const int status = WaitForExit(pid);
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
