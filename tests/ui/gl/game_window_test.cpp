// The real game binary in a real window: under a virtual X server of the test's own, on SDL's x11
// driver, as a player starts it. The test reads the window's pixels as the server holds them and
// finds the title, the first start's notice and the start menu at their layout places, then
// closes the window as a window manager's close button does and answers the game's question (or
// the system ends the game while it asks). The window is found from the server's map events and
// the game's end is seen on its process descriptor; the pixels are read each time the server tells
// that the window's picture changed (a frame the game presented), so that the test counts frames and
// never the wall clock.
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_env.h"

// Last: the X headers' macros (None, Bool, Status...) would meet the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace zorel::test {
namespace {

// Every how many reads of the window's pixels (each after a frame the game presented) a nudge (a
// click) goes.
constexpr int kReadsANudge = 15;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    // The clear colour, give or take the rounding of a blend.
    [[nodiscard]] bool Dark() const { return r < 12 && g < 12 && b < 12; }
    [[nodiscard]] bool Near(const Rgb& o) const {
        return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b) < 24;
    }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// The window's picture as the server holds it.
class Shot {
public:
    Shot(Display* display, Window window, int width, int height) : width_(width), height_(height) {
        image_ = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           AllPlanes, ZPixmap);
    }
    ~Shot() {
        if (image_ != nullptr) XDestroyImage(image_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    [[nodiscard]] bool Taken() const { return image_ != nullptr; }
    [[nodiscard]] Rgb At(int x, int y) const {
        if (image_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
        const unsigned long p = XGetPixel(image_, x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    XImage* image_ = nullptr;
    int width_;
    int height_;
};

// The game may make its window again (a new screen mode): a request about the old one fails, and
// the window is looked for again.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A part of a screen: points inside it, which must all show it.
struct Probe {
    const char* what;
    std::vector<std::pair<int, int>> points;
};

class GameWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (game_ > 0) {
            (void)::kill(game_, SIGKILL);
            (void)::waitpid(game_, nullptr, 0);
        }
        if (gameFd_ >= 0) ::close(gameFd_);
        if (display_ != nullptr) XCloseDisplay(display_);
        if (server_ > 0) {
            (void)::kill(server_, SIGTERM);
            (void)::waitpid(server_, nullptr, 0);
        }
    }

    // A server on a display number it picks itself, so that it meets no other.
    void StartServer() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server_ = ::fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            // The server and the game end with the test, however it ends.
            (void)::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                (void)::dup2(null, 1);
                (void)::dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The server writes its display number once it takes connections, or ends.
        while (::poll(&p, 1, -1) >= 0) {
            if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "the virtual X server did not start (is Xvfb installed?)";
        displayName_ = ":" + number;
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << displayName_;
        XSetErrorHandler(&IgnoreXError);
        int damageError = 0;
        ASSERT_TRUE(XDamageQueryExtension(display_, &damageEvent_, &damageError))
            << "the virtual X server tells no window's changes";
        // Every window mapped on the root from now on comes as an event (FindWindow).
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    // The game from the build folder, or the one at the path given.
    void StartGame(const std::string& game = ZOREL_GAME) {
        output_ = TestPath("game.out");
        game_ = ::fork();
        ASSERT_GE(game_, 0);
        if (game_ == 0) {
            (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The test folder's HOME and XDG folders come with the environment; the sound is
            // the game's own choice, as for a player.
            ::setenv("DISPLAY", displayName_.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            ::unsetenv("SDL_AUDIODRIVER");
            ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
            const int fd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                (void)::dup2(fd, 1);
                (void)::dup2(fd, 2);
            }
            ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Readable once the game has ended.
        gameFd_ = static_cast<int>(::syscall(SYS_pidfd_open, game_, 0));
        ASSERT_GE(gameFd_, 0) << "no process descriptor for the game";
    }

    // The server, the game, and its window found and given the focus, as a window manager gives it
    // to the window it shows.
    void StartGameInItsWindow() {
        StartServer();
        ASSERT_FALSE(HasFatalFailure());
        StartGame();
        FindWindow();
        ASSERT_NE(window_, 0u) << "no window shown:\n" << Output();
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

    // Until the game has ended, however long it takes.
    void WaitForTheGameToEnd() {
        if (game_ <= 0) return;
        int status = 0;
        if (::waitpid(game_, &status, 0) == game_) status_ = status;
        game_ = 0;
    }

    [[nodiscard]] bool GameRuns() {
        if (game_ <= 0) return false;
        int status = 0;
        if (::waitpid(game_, &status, WNOHANG) != game_) return true;
        status_ = status;
        game_ = 0;
        return false;
    }

    // Whether the window is the game's (by the process the window names) and shown; if so it is
    // taken, with its size.
    bool TakeIfTheGames(Window candidate) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XWindowAttributes attributes{};
        const bool ours = XGetWindowProperty(display_, candidate, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data) == Success &&
                          data != nullptr && items == 1 &&
                          *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(game_);
        if (data != nullptr) XFree(data);
        if (!ours || XGetWindowAttributes(display_, candidate, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return false;
        window_ = candidate;
        width_ = attributes.width;
        height_ = attributes.height;
        // One event each time the picture changes after the test last looked (WaitForAFrame).
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        damage_ = XDamageCreate(display_, window_, XDamageReportNonEmpty);
        return true;
    }

    // Sleeps until the server has an event for the test or the game has ended; false once the game
    // has ended.
    bool WaitForServerOrEnd() {
        XFlush(display_);
        if (XPending(display_) > 0) return GameRuns();
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {gameFd_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        return GameRuns();
    }

    // Until the game has presented a frame into its window since the last call (or ended: then
    // false). Other events the server sends meanwhile are dropped.
    bool WaitForAFrame() {
        bool presented = false;
        while (!presented) {
            if (!WaitForServerOrEnd()) return false;
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) presented = true;
            }
        }
        XDamageSubtract(display_, damage_, None, None);
        return true;
    }

    // The game's top-level window, once it is shown, or none once the game has ended: the windows
    // the server holds now, then each window mapped after (the game may make its window again,
    // for a new screen mode).
    void FindWindow() {
        window_ = 0;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && window_ == 0; ++i) (void)TakeIfTheGames(children[i]);
            if (children != nullptr) XFree(children);
        }
        while (window_ == 0 && WaitForServerOrEnd()) {
            while (window_ == 0 && XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == MapNotify) (void)TakeIfTheGames(event.xmap.window);
            }
        }
    }

    // Whether every point of every probe shows its part: not the clear colour, and not the colour
    // of the place the screen leaves bare beside it.
    [[nodiscard]] static bool Shows(const Shot& shot, const std::vector<Probe>& probes, std::string* why) {
        for (const Probe& probe : probes) {
            for (const auto& [x, y] : probe.points) {
                const Rgb c = shot.At(x, y);
                if (c.Dark()) {
                    std::ostringstream out;
                    out << probe.what << " at " << x << "," << y << " is " << c;
                    *why = out.str();
                    return false;
                }
            }
        }
        return true;
    }

    // Reads the window at each frame the game presents until the test holds, or the game ended: a
    // slow machine makes it wait longer, never fail (a game that never gets there is ctest's time
    // limit to end). A window mapped anew is looked for when the old one can no longer be read.
    bool WaitFor(const std::function<bool(const Shot&)>& test, const std::function<void()>& meanwhile = nullptr) {
        for (int reads = 0; GameRuns(); ++reads) {
            const Shot shot(display_, window_, width_, height_);
            if (!shot.Taken()) {
                FindWindow();
                continue;
            }
            if (test(shot)) return true;
            if (meanwhile && reads % kReadsANudge == 0) meanwhile();
            (void)WaitForAFrame();
        }
        return false;
    }

    // Until the title over its film shows: the logo, the credit line and the picture around them,
    // the logo and the credit each in a colour of its own (the film before fills the window with
    // one). False, with what was missing, when the game ended first.
    bool WaitForTheTitle(std::string* why) {
        const int w = width_;
        const int h = height_;
        const int logoY = h * 290 / 720;
        const std::vector<Probe> title = {
            {"the logo", {{w / 2, logoY}, {w / 2 - 350, logoY - 100}, {w / 2 + 350, logoY + 100}}},
            {"the credit", {{w / 2, h - 42}, {w / 2 - 380, h - 42}}},
            {"the picture", {{24, h / 2}, {w - 24, 24}}},
        };
        return WaitFor([&](const Shot& shot) {
            const Rgb logo = shot.At(w / 2, logoY);
            return Shows(shot, title, why) && !logo.Near(shot.At(24, h / 2)) && !logo.Near(shot.At(w / 2, h - 42));
        });
    }

    // A left click at a point of the window: the pointer moves there, the button goes down and
    // straight up again (the game queues the button's changes, so a click inside one frame counts).
    void Click(int x, int y) {
        XWarpPointer(display_, None, window_, 0, 0, 0, 0, x, y);
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.display = display_;
            event.xbutton.window = window_;
            event.xbutton.root = DefaultRootWindow(display_);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.same_screen = True;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.time = CurrentTime;
            XSendEvent(display_, window_, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XSync(display_, False);
    }

    // What a window manager sends when its close button is pressed.
    void RequestClose() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XSync(display_, False);
    }

    [[nodiscard]] std::string Output() const { return ReadFile(output_); }

    pid_t server_ = 0;
    pid_t game_ = 0;
    int gameFd_ = -1;
    int status_ = -1;
    std::string displayName_;
    std::string output_;
    Display* display_ = nullptr;
    Window window_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    int width_ = 0;
    int height_ = 0;
};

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
    StartGameInItsWindow();
    ASSERT_FALSE(HasFatalFailure());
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

// A close while the opening film plays, which holds closing off, is asked as soon as the film has
// made way: the question stands within a few frames, and the system's request still ends the game.
TEST_F(GameWindowTest, ACloseDuringTheOpeningFilmIsAskedAtOnce) {
    StartGameInItsWindow();
    ASSERT_FALSE(HasFatalFailure());
    const Places at{width_, height_};
    // The film's first picture: the window no longer black.
    ASSERT_TRUE(WaitFor([&](const Shot& shot) { return !shot.At(at.w / 4, at.h / 4).Dark(); })) << Output();

    RequestClose();
    constexpr int kFramesToAsk = 600;
    bool asked = false;
    for (int frame = 0; frame < kFramesToAsk && !asked && GameRuns(); ++frame) {
        const Shot shot(display_, window_, width_, height_);
        if (shot.Taken()) {
            const Rgb yes = shot.At(at.BoxButton(86).first, at.BoxButton(86).second);
            const Rgb no = shot.At(at.BoxButton(218).first, at.BoxButton(218).second);
            const Rgb inside = shot.At(at.BoxInside().first, at.BoxInside().second);
            asked = !yes.Dark() && !no.Dark() && !inside.Dark() && !yes.Near(no) && !yes.Near(inside);
        }
        if (!asked) (void)WaitForAFrame();
    }
    EXPECT_TRUE(asked) << "no quit confirmation within " << kFramesToAsk << " frames of the close:\n" << Output();

    ASSERT_EQ(::kill(game_, SIGTERM), 0);
    WaitForTheGameToEnd();
    ASSERT_TRUE(WIFEXITED(status_)) << "status " << status_ << ":\n" << Output();
    EXPECT_EQ(WEXITSTATUS(status_), 0) << Output();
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
    StartGame(game);
    FindWindow();
    ASSERT_NE(window_, 0u) << "no window shown:\n" << Output();
    std::string why;
    ASSERT_TRUE(WaitForTheTitle(&why)) << "no title: " << why << "\n" << Output();
    ASSERT_EQ(::kill(game_, SIGTERM), 0);
    WaitForTheGameToEnd();
    ASSERT_TRUE(WIFEXITED(status_)) << "status " << status_ << ":\n" << Output();
    EXPECT_EQ(WEXITSTATUS(status_), 0) << Output();

    const std::string tourLog = TestPath("tour.out");
    EXPECT_EQ(RunToEnd({prefix + "/bin/zorel_tour", "--out", TestPath("tour"), "--from", "film", "--to", "title"},
                       tourLog, {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}}),
              0)
        << ReadFile(tourLog);
    EXPECT_NE(ReadFile(tourLog).find("2 of 2 screens pictured"), std::string::npos) << ReadFile(tourLog);
}

}  // namespace
}  // namespace zorel::test
