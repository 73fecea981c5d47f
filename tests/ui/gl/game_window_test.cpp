// The real game binary in a real window: under a virtual X server of the test's own, on SDL's x11
// driver, as a player starts it. The test reads the window's pixels as the server holds them and
// finds the title, the first start's notice and the start menu at their layout places, then
// closes the window as a window manager's close button does and answers the game's question (or
// the system ends the game while it asks). The window is found from the server's map events and
// the game's end is seen on its process descriptor; the pixels are read each time the server tells
// that the window's picture changed (a frame the game presented), so that the test counts frames and
// never the wall clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_window.h"

namespace zorel::test {
namespace {

// The layout's places at the window's size (the game's screen fills its window).
struct Places {
    int w;
    int h;
    // The start menu's buttons: x 128, 512 wide, rows 64 high from y 145 on, 65 apart.
    [[nodiscard]] static std::pair<int, int> Button(int row) { return {128 + 256, 145 + 65 * row + 32}; }
    // The boxes that ask: 448 x 180 in the middle; their buttons 128 below their top.
    [[nodiscard]] int BoxX() const { return (w - 448) / 2; }
    [[nodiscard]] int BoxY() const { return (h - 180) / 2; }
    [[nodiscard]] std::pair<int, int> BoxButton(int left) const { return {BoxX() + left + 40, BoxY() + 128 + 16}; }
    [[nodiscard]] std::pair<int, int> BoxInside() const { return {BoxX() + 224, BoxY() + 40}; }
};

enum class Answer { Yes, Terminate };

class GameWindowCloseTest : public GameWindowTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(GameWindowCloseTest, TheTitleAndTheMenuReachTheWindowAndItsCloseAsksAndEndsTheGame) {
    StartServer();
    ASSERT_FALSE(HasFatalFailure());
    StartGame();
    FindWindow();
    ASSERT_NE(window_, 0u) << "no window shown:\n" << Output();
    // A window manager gives the window it shows the focus.
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    const Places at{width_, height_};
    const int w = at.w;
    const int h = at.h;
    std::string why;

    ASSERT_TRUE(WaitForTheTitle(&why)) << "no title: " << why << "\n" << Output();

    // A click dismisses the title once its prompt blinks (clicks before it are not taken: one
    // more now and then). The first start then shows its notice over the start menu.
    // Every button but the third, the load button, which is dim without a save.
    std::vector<Probe> menu;
    for (const int row : {0, 1, 3, 4, 5, 6}) menu.push_back({"a start menu button", {Places::Button(row)}});
    const std::vector<Probe> notice = {
        {"the notice", {at.BoxInside()}},
        {"its OK button", {at.BoxButton(162)}},
    };
    const auto menuShown = [&](const Shot& shot) {
        // The buttons alike, which the title's logo and picture around them are not.
        const Rgb first = shot.At(Places::Button(0).first, Places::Button(0).second);
        for (const Probe& probe : menu) {
            if (!shot.At(probe.points[0].first, probe.points[0].second).Near(first)) {
                why = "the buttons differ";
                return false;
            }
        }
        return Shows(shot, menu, &why);
    };
    const bool noticed = WaitFor(
        [&](const Shot& shot) {
            return menuShown(shot) && Shows(shot, notice, &why) &&
                   !shot.At(at.BoxButton(162).first, at.BoxButton(162).second)
                        .Near(shot.At(at.BoxInside().first, at.BoxInside().second));
        },
        [&] { Click(w * 3 / 4, h / 2); });
    ASSERT_TRUE(noticed) << "no first-start notice over the start menu: " << why << "\n" << Output();

    // Its OK button closes it: the menu alone, the box's place shows the film again.
    Rgb noticeInside;
    {
        const Shot shot(display_, window_, width_, height_);
        noticeInside = shot.At(at.BoxInside().first, at.BoxInside().second);
    }
    const bool menuAlone = WaitFor(
        [&](const Shot& shot) {
            return menuShown(shot) && !shot.At(at.BoxInside().first, at.BoxInside().second).Near(noticeInside);
        },
        [&] { Click(at.BoxButton(162).first, at.BoxButton(162).second); });
    ASSERT_TRUE(menuAlone) << "the notice stays: " << why << "\n" << Output();
    Rgb before;
    {
        const Shot shot(display_, window_, width_, height_);
        before = shot.At(at.BoxInside().first, at.BoxInside().second);
    }

    // The close button: the game asks, in a box with its yes and no buttons.
    RequestClose();
    const auto askShown = [&](const Shot& shot) {
        const Rgb yes = shot.At(at.BoxButton(86).first, at.BoxButton(86).second);
        const Rgb no = shot.At(at.BoxButton(218).first, at.BoxButton(218).second);
        const Rgb inside = shot.At(at.BoxInside().first, at.BoxInside().second);
        why = "the box is not there";
        return !yes.Dark() && !no.Dark() && !inside.Dark() && !yes.Near(no) && !yes.Near(inside) &&
               !inside.Near(before);
    };
    ASSERT_TRUE(WaitFor(askShown)) << "no quit confirmation after the close request: " << why << "\n"
                                                << Output();

    // Yes ends the game (clicked again while the box still asks: a click within one slow frame
    // can go unseen); so does the system's request while the box asks.
    // On a busy machine the box can stand for a while after a click that was taken: a click goes
    // again only while the box still asks, until the game ends.
    bool stillAsks = false;
    if (GetParam() == Answer::Yes) {
        (void)WaitFor(
            [&](const Shot& shot) {
                stillAsks = askShown(shot);
                return false;
            },
            [&] {
                if (!stillAsks) return;
                Click(at.BoxButton(86).first, at.BoxButton(86).second);
            });
    } else {
        ASSERT_EQ(::kill(game_, SIGTERM), 0);
    }
    WaitForTheGameToEnd();
    ASSERT_TRUE(WIFEXITED(status_)) << "status " << status_ << ":\n" << Output();
    EXPECT_EQ(WEXITSTATUS(status_), 0) << Output();

    // Without a sound card the game says so once, and the audio library says nothing.
    const std::string out = Output();
    EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
    std::size_t lines = 0;
    for (const char c : out) lines += c == '\n' ? 1 : 0;
    EXPECT_LE(lines, 1u) << out;
}

INSTANTIATE_TEST_SUITE_P(Answers, GameWindowCloseTest, ::testing::Values(Answer::Yes, Answer::Terminate),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param == Answer::Yes ? "Yes" : "Terminate");
                         });

// A program run to its end, its output in a file, with the environment's variables set as given;
// its exit status, or -1 when it did not exit.
int RunToEnd(const std::vector<std::string>& command, const std::string& output,
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            (void)::dup2(fd, 1);
            (void)::dup2(fd, 2);
        }
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Installed as a player installs it, under a prefix of the test's own: the programs in its bin,
// the data in its data folder and none beside them, the desktop entry and the icon; the game
// started from there finds its data, shows its title and ends with 0 when the system asks; the
// installed tour plays offscreen from the film to the title, whose presented frames it reads.
TEST_F(GameWindowTest, TheInstalledGameFindsItsDataAndShowsItsTitle) {
    const std::string prefix = TestPath("prefix");
    const std::string log = TestPath("install.out");
    ASSERT_EQ(RunToEnd({ZOREL_CMAKE, "--install", ZOREL_BUILD_FOLDER, "--prefix", prefix}, log), 0) << ReadFile(log);
    const std::string game = prefix + "/bin/zorel";
    for (const std::string& file : {game, prefix + "/bin/zorel_driver", prefix + "/share/zorel/DATA0.ZRL",
                                    prefix + "/share/zorel/DATA1.ZRL", prefix + "/share/applications/zorel.desktop",
                                    prefix + "/share/icons/hicolor/128x128/apps/zorel.png"}) {
        EXPECT_EQ(::access(file.c_str(), R_OK), 0) << file << " is not installed:\n" << ReadFile(log);
    }
    EXPECT_NE(::access((prefix + "/bin/DATA0.ZRL").c_str(), F_OK), 0) << "the data lies beside the programs";
    const std::string entry = ReadFile(prefix + "/share/applications/zorel.desktop");
    for (const char* line : {"\nExec=zorel\n", "\nIcon=zorel\n", "\nType=Application\n"}) {
        EXPECT_NE(entry.find(line), std::string::npos) << line << " is not in the desktop entry:\n" << entry;
    }

    StartServer();
    ASSERT_FALSE(HasFatalFailure());
    StartGame({}, game);
    FindWindow();
    ASSERT_NE(window_, 0u) << "no window shown:\n" << Output();
    std::string why;
    ASSERT_TRUE(WaitForTheTitle(&why)) << "no title: " << why << "\n" << Output();
    ASSERT_EQ(::kill(game_, SIGTERM), 0);
    WaitForTheGameToEnd();
    ASSERT_TRUE(WIFEXITED(status_)) << "status " << status_ << ":\n" << Output();
    EXPECT_EQ(WEXITSTATUS(status_), 0) << Output();

    // The system's video and sound libraries keep what they allocate to the process's end: the
    // leak check is off for the tour, as it is for the game the harness starts.
    const std::string tourLog = TestPath("tour.out");
    EXPECT_EQ(RunToEnd({prefix + "/bin/zorel_tour", "--out", TestPath("tour"), "--from", "film", "--to", "title"}, tourLog,
                       {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", "detect_leaks=0"}}),
              0)
        << ReadFile(tourLog);
    EXPECT_NE(ReadFile(tourLog).find("2 of 2 screens pictured"), std::string::npos) << ReadFile(tourLog);
}

}  // namespace
}  // namespace zorel::test
